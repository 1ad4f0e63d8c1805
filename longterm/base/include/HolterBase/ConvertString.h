// Display names of the long-term kinds: lead names, short and long template names, event
// names and recorder names. Long names come from the language texts, user-defined names
// from the settings object.
#pragma once

#include <HolterBase/Export.h>
#include <HolterBase/Kinds.h>

#include <string>

class HOLTERBASE_EXPORT CConvertString {
public:
    CConvertString() = default;
    virtual ~CConvertString() = default;

    // Lead name for lead system 3 ("CH1".."CH3") or 12 ("I".."V6"); "" otherwise.
    static std::string ConvertWaveType(EWaveType lead, int leadSystem);
    // "N" … "DVF", "U0" … "U100" for 18..118, else language text 3500.
    static std::string ConvertTemplateSimpleType(ETemplateType type);
    // Language text of -1..17; else the user-defined template name of id type - 18, or "".
    static std::string ConvertTemplateName(ETemplateType type);
    // Language text of a built-in event; else the user-defined event name of id type - 200, or "".
    static std::string ConvertEventType(EEventType type);
    // Language texts 12564..12567 for 0..3, "Zelo 3" for 4, "" otherwise.
    static std::string ConvertRecordName(ERecordType type);
    // Amplitude resolution of a recorder type: 328 for every type.
    static int ConvertRecordAD(int recorderType);

    // The language text id of a built-in template (-1..17) or event type; 0 when none.
    static unsigned TemplateTextId(ETemplateType type);
    static unsigned EventTextId(EEventType type);
};
