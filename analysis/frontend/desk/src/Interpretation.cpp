// Statement texts with their lead lists, the grade line and the verdict.
#include "Interpretation.h"

#include <StatementCatalog/CatalogTables.h>

#include <EcgStatementCatalog.h>
#include <platform/Text.h>

namespace desk {

namespace {

// Turns statement codes into the report text and a verdict number, then fits the text into a byte
// limit. Each code is looked up in the parallel catalogue tables, which yield its text and grade;
// a mask beside the code names the leads concerned. The grades gathered on the way decide the
// closing line and the verdict.
const char16_t* const kLeadNames[25] = {
    u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3", u"V4", u"V5", u"V6", u"V7",
    u"V8", u"V9", u"V3R", u"V4R", u"V5R", u"V6R", u"V7R", u"V8R", u"V9R", u"X", u"Y", u"Z"};

// Returns null for an unknown code and then leaves *grade as it was.
const char16_t* Lookup(uint32_t code, uint32_t* grade)
{
    for (int i = 0; i < ecgstatement::kCatalogEntryCount; ++i)
        if (ecgstatement::kCatalogCodes[i] == code) {
            *grade = ecgstatement::kCatalogGrades[i];
            return ecgstatement::kChineseTexts[i];
        }
    return nullptr;
}

}  // namespace

Interpretation BuildInterpretation(const EcgStatementPair* pairs, int count, int leadCount, const uint8_t* extraLeads)
{
    Interpretation out;
    uint32_t highest = 0;
    bool found = false;
    bool listed[5] = {};  // grade statements 1010..1014 named in the list
    bool anyGrade[5] = {};
    for (int k = 0; k < count && pairs[k].Code != 0; ++k) {
        const uint32_t code = static_cast<uint32_t>(pairs[k].Code);
        uint32_t grade = 0;
        const char16_t* text = Lookup(code, &grade);
        // An unknown code adds neither text nor grade, and the list goes on.
        if (text == nullptr) continue;
        found = true;
        if (grade > highest) highest = grade;
        if (grade >= kGradeNormal && grade <= kGradeAbnormal) anyGrade[grade - kGradeNormal] = true;
        if (code >= kGradeNormal && code <= kGradeAbnormal) listed[code - kGradeNormal] = true;
        out.text += text;
        const uint32_t mask = static_cast<uint32_t>(pairs[k].Value);
        if (mask != 0) {
            out.text += u"(";
            // Bit i stands for lead i: 0x0C41 has bits 0, 6, 10 and 11, giving (I,V1,V5,V6). The
            // limit of 32 keeps the shift within the mask.
            for (int i = 0; i < leadCount && i < 32; ++i) {
                if ((mask & (1u << i)) == 0) continue;
                const int number = i < 12 ? i : extraLeads[i - 12];
                if (number > 24) continue;  // checked when the file was read
                out.text += kLeadNames[number];
                out.text += u",";
            }
            while (!out.text.empty() && out.text.back() == u',') out.text.pop_back();
            out.text += u")";
        }
        out.text += u"\r\n";
    }
    if (found) {
        // If the list already names the highest grade, only the last line break goes; otherwise
        // that grade's text is added as the closing line.
        if (highest >= kGradeNormal && highest <= kGradeAbnormal && listed[highest - kGradeNormal]) {
            while (!out.text.empty() && (out.text.back() == u'\r' || out.text.back() == u'\n')) out.text.pop_back();
        } else {
            uint32_t ignored = 0;
            if (const char16_t* line = Lookup(highest, &ignored)) out.text += line;
        }
    }
    // The first match wins, so the order ranks the grades; the verdict numbers themselves are not
    // ranked. An empty list gives 1.
    if (anyGrade[kGradeAbnormal - kGradeNormal]) out.verdict = 4;
    else if (anyGrade[kGradeAbnormalRhythm - kGradeNormal]) out.verdict = 3;
    else if (anyGrade[kGradeAtypical - kGradeNormal]) out.verdict = 2;
    else if (anyGrade[kGradeBorderline - kGradeNormal]) out.verdict = 0;
    else out.verdict = 1;
    return out;
}

std::string ToSystemText(const std::u16string& text, std::size_t capacity)
{
    std::u16string t = text;
    for (;;) {
        std::string s = platform::Utf16ToLegacy(t);
        if (s.size() < capacity) return s;
        // Too long: drop whole characters from the end until it fits.
        const std::size_t excess = s.size() - (capacity - 1);
        // Assumes about two bytes per character and then measures again. With capacity 3072, 3100
        // bytes are 29 over, so 14 units go, and another pass follows if needed.
        std::size_t drop = excess > 1 ? excess / 2 : 1;
        if (drop > t.size()) drop = t.size();
        t.resize(t.size() - drop);
        // The cut may split a surrogate pair; the leftover first half is removed too.
        if (!t.empty() && t.back() >= 0xD800 && t.back() < 0xDC00) t.pop_back();
        if (t.empty()) return {};
    }
}

}  // namespace desk
