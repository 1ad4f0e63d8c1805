// The statement catalogue interface: texts and grades of the resting interpretation's statement
// codes in ten languages, and the texts of the arrhythmia monitor's rhythm and event bits.
// The object comes from the library EcgStatement through GetInstance and lives until the library
// unloads; callers never release it.
#pragma once

#include <cstdint>
#include <string>

#include "QuentaExport.h"

// Statement grades; a higher grade is the worse verdict. The grade statements 1010..1014 are
// themselves catalogue entries (with grade 0).
enum EcgStatementGrade : uint32_t {
    kGradeNormal = 1010,
    kGradeBorderline = 1011,
    kGradeAtypical = 1012,
    kGradeAbnormalRhythm = 1013,
    kGradeAbnormal = 1014,
};

// Language numbers; any other number selects English.
enum EcgStatementLanguage : int {
    kLangChinese = 0,
    kLangEnglish = 1,
    kLangRussian = 2,
    kLangFrench = 3,
    kLangGerman = 4,
    kLangSpanish = 5,
    kLangItalian = 6,
    kLangPortuguese = 7,
    kLangPolish = 8,
    kLangCzech = 9,
};

class IECGResult {
public:
    // 1 when every language holds the same number of entries, else 0.
    virtual int CheckTables() = 0;
    // The constant UTF-16 text of a statement code in a language, and its grade through `grade`
    // (may be null). Null when the code is not in the catalogue; the grade is then left as it was.
    // The text belongs to the library.
    virtual const char16_t* GetCodeText(int language, uint32_t code, uint32_t* grade) = 0;
    // Replaces `text` with the monitor texts of the set rhythm bits, then of the set event bits,
    // each followed by "\r\n", lowest bit first; Chinese when `english` is 0, else English.
    virtual void FormatMonitorText(std::u16string& text, int english, uint32_t rhythmBits, uint32_t eventBits) = 0;

protected:
    ~IECGResult() = default;
};

// Export of EcgStatement: the library's one catalogue object (never null once loaded).
using GetInstanceFn = IECGResult* (*)();
