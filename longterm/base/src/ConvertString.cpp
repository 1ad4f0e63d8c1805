// Display names of leads, templates, events and recorders.
#include <HolterBase/ConvertString.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>

#include <map>
#include <utility>

namespace {

// The text that ConvertTemplateSimpleType falls back to for a type that is neither in the
// short-name table nor in the user range.
constexpr unsigned kNoTypeText = 3500;

const std::map<int, std::string>& LeadNames(int leadSystem) {
    // Built on first use; static initialisation of locals is thread-safe.
    static const std::map<int, std::string> three = {{-1, "WAVE_ERR"}, {0, "CH1"}, {1, "CH2"}, {2, "CH3"}};
    static const std::map<int, std::string> twelve = {
        {-1, "WAVE_ERR"}, {0, "I"},   {1, "II"},  {2, "III"}, {3, "aVR"}, {4, "aVL"}, {5, "aVF"},
        {6, "V1"},        {7, "V2"},  {8, "V3"},  {9, "V4"},  {10, "V5"}, {11, "V6"}};
    return leadSystem == 3 ? three : twelve;
}

const std::map<int, std::string>& ShortNames() {
    static const std::map<int, std::string> names = {
        {0, "N"},   {1, "V"},    {2, "S"},    {3, "X"},   {4, "A"},   {5, "J"},    {6, "VE"},  {7, "SE"},  {8, "JE"},
        {9, "ABE"}, {10, "BBB"}, {11, "AP"},  {12, "VP"}, {13, "AVP"}, {14, "PF"}, {15, "PVF"}, {16, "DF"}, {17, "DVF"}};
    return names;
}

std::string Text(unsigned id) { return CLoadStringFromRc::LoadRcString(id); }

}  // namespace

std::string CConvertString::ConvertWaveType(EWaveType lead, int leadSystem) {
    // LeadNames tests only for 3 and gives the twelve-lead table for every other number, so other
    // lead systems must be turned away here.
    if (leadSystem != 3 && leadSystem != 12) return {};
    const auto& names = LeadNames(leadSystem);
    const auto it = names.find(lead);
    // A lead outside the chosen table gives an empty text: code 3 is "aVR" with twelve leads but
    // has no name with three.
    return it == names.end() ? std::string() : it->second;
}

std::string CConvertString::ConvertTemplateSimpleType(ETemplateType type) {
    // Each ShortNames call returns the same static map, so the iterator of one call may be
    // compared with the end() of another.
    const auto it = ShortNames().find(type);
    if (it != ShortNames().end()) return it->second;
    // User templates are numbered from 0 within their range: TEMPLATE_USER_FIRST itself gives
    // "U0", the next code "U1".
    if (type >= TEMPLATE_USER_FIRST && type <= TEMPLATE_USER_LAST) return "U" + std::to_string(type - TEMPLATE_USER_FIRST);
    return Text(kNoTypeText);
}

// Answers 0 for a type without a built-in text; ConvertTemplateName takes that 0 as the sign to
// look among the custom names, so no entry may use 0 as its id.
unsigned CConvertString::TemplateTextId(ETemplateType type) {
    static const std::map<int, unsigned> ids = {
        {-1, 12553}, {0, 12554},  {1, 12555},  {2, 12556},  {3, 49671},  {4, 12562},  {5, 49670},
        {6, 15559},  {7, 15560},  {8, 15561},  {9, 12560},  {10, 12561}, {11, 12557}, {12, 12558},
        {13, 12559}, {14, 12563}, {15, 15567}, {16, 15568}, {17, 15569}};
    const auto it = ids.find(type);
    return it == ids.end() ? 0u : it->second;
}

// The event codes have gaps (5 is followed by 10); a code in a gap answers 0 and is then looked up
// by ConvertEventType as a custom event.
unsigned CConvertString::EventTextId(EEventType type) {
    static const std::map<int, unsigned> ids = {
        {1, 12522},   {2, 12523},   {3, 12524},   {4, 12525},   {5, 12526},   {10, 12528},  {11, 12529},
        {12, 12530},  {13, 12531},  {14, 12532},  {15, 12533},  {16, 12534},  {20, 15550},  {21, 15551},
        {30, 12550},  {31, 12551},  {40, 12535},  {41, 12536},  {50, 12537},  {51, 12538},  {60, 12545},
        {61, 12546},  {62, 12547},  {63, 12548},  {64, 15552},  {65, 15553},  {66, 15554},  {70, 12520},
        {71, 12519},  {80, 12541},  {81, 12542},  {82, 12543},  {83, 12544},  {90, 12549},  {100, 12552},
        {101, 15555}, {102, 15556}, {103, 15557}, {104, 15558}, {110, 15570}, {111, 15571}, {112, 15572},
        {120, 15562}, {121, 15563}, {122, 15564}, {123, 15565}, {124, 15566}};
    const auto it = ids.find(type);
    return it == ids.end() ? 0u : it->second;
}

std::string CConvertString::ConvertTemplateName(ETemplateType type) {
    if (const unsigned id = TemplateTextId(type)) return Text(id);
    CEnvSingleton::NameMap names;
    CEnvSingleton::Instance()->GetCustomTemplate(names);
    // Custom names are keyed by the offset from TEMPLATE_USER_FIRST, the same number that
    // ConvertTemplateSimpleType prints after "U". A type without a custom name gives an empty
    // text.
    const auto it = names.find(static_cast<int>(type) - TEMPLATE_USER_FIRST);
    return it == names.end() ? std::string() : it->second;
}

std::string CConvertString::ConvertEventType(EEventType type) {
    if (const unsigned id = EventTextId(type)) return Text(id);
    CEnvSingleton::NameMap names;
    CEnvSingleton::Instance()->GetCustomEvent(names);
    const auto it = names.find(static_cast<int>(type) - EVENT_USER_FIRST);
    return it == names.end() ? std::string() : it->second;
}

std::string CConvertString::ConvertRecordName(ERecordType type) {
    // The four texts have consecutive ids, so the type is added to the first one: type 2 gives
    // 12566.
    if (type >= 0 && type <= 3) return Text(12564 + static_cast<unsigned>(type));
    if (type == RECORD_TYPE_ZELO3) return "Zelo 3";
    return {};
}

// The argument is ignored: every recorder type gets 328.
int CConvertString::ConvertRecordAD(int) { return 328; }
