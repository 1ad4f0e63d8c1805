// The languages of the statement catalogue and the monitor bit texts.
#include "LangStrategy.h"

#include <StatementCatalog/CatalogTables.h>

namespace ecgstatement {
namespace {

// Supplies the texts behind each language object. Statement texts stay in the catalogue's static
// tables and are found by position, while the monitor texts below are copied into two sorted maps
// when a language object is constructed. The language classes differ only in the text column and
// the monitor language they pass to CTableStrategy.
struct BitText {
    uint32_t bit;
    const char16_t* chinese;
    const char16_t* english;
};

// Row order has no effect on output, since the maps sort by bit. Each bit may appear only once:
// emplace keeps the first row and ignores a later one with the same bit.
constexpr BitText kRhythmBits[] = {
    {0x80000000u, u"窦性节律", u"Sinus Rhythm"},
    {0x40000000u, u"心动过速（窦性）", u"Tachycardia"},
    {0x20000000u, u"心动过缓（窦性）", u"Bradycardia"},
    {0x10000000u, u"不规则节律", u"Irregular Rhythm"},
    {0x00800000u, u"室性节律", u"Ventricular Rhythm"},
    {0x00400000u, u"室性二联律", u"With frequent ventricular premature complexes in a pattern of bigeminy"},
    {0x00200000u, u"室性三联律", u"With frequent ventricular premature complexes in a pattern of trigeminy"},
    {0x00100000u, u"非持续性室速", u"Non-Sustained VT"},
    {0x00080000u, u"持续性室速", u"Sustained VT"},
    {0x00040000u, u"室性心动过缓", u"Ventricular Bradycardia"},
    {0x00020000u, u"室颤", u"VFib"},
    {0x00008000u, u"室上性节律", u"Supra-VR"},
    {0x00004000u, u"室上性二联律", u"With frequent supraventricular premature complexes in a pattern of bigeminy"},
    {0x00002000u, u"室上性三联律", u"With frequent supraventricular premature complexes in a pattern of trigeminy"},
    {0x00001000u, u"室上性心动过速", u"Supra-VT"},
    {0x00000800u, u"室上性心动过缓", u"Supra-VB"},
    {0x00000400u, u"房颤/房扑", u"AFib/Flut"},
    {0x00000080u, u"起搏节律", u"Pacing Rhythm"},
    {0x00000008u, u"信号弱", u"Signal Poor"},
    {0x00000004u, u"信号干扰大", u"Signal Interfered"},
    {0x00000002u, u"停搏", u"Asystole"},
    {0x00000001u, u"不确定节律", u"Uncertain Rhythm"},
};

// Uses the same bit values as the rhythm table with other meanings: 0x80000000 is sinus rhythm
// there and a run of PVCs here. The two words and their maps must therefore never be mixed.
constexpr BitText kEventBits[] = {
    {0x80000000u, u"多连发室早", u"Run PVCs>2"},
    {0x40000000u, u"成对室早", u"Couplet PVCs"},
    {0x20000000u, u"R on T", u"R on T"},
    {0x10000000u, u"PVC>xx/min", u"PVC>xx/min"},
    {0x08000000u, u"多形态室早", u"Multiform PVCs"},
    {0x04000000u, u"单个室早", u"PVC"},
    {0x00800000u, u"连发室上早（大于5个）", u"Run PVCs>5"},
    {0x00400000u, u"1-5个室上早", u"1-5 PVC (PVCs)"},
    {0x00200000u, u"成对室上早", u"Couplet PVCs"},
    {0x00100000u, u"单发室上早", u"PVC"},
    {0x00008000u, u"起搏器未起搏", u"Pacemaker Not Pace"},
    {0x00004000u, u"起搏器未俘获", u"Pacemaker Not Capture"},
    {0x00000080u, u"心搏暂停", u"HeartBeat Pause"},
    {0x00000040u, u"漏博两拍", u"Two Missed Beats"},
    {0x00000020u, u"漏博一拍", u"One Missed Beat"},
    {0x00000010u, u"极端过速", u"Extreme VT"},
    {0x00000008u, u"极端过缓", u"Extreme VB"},
};

}  // namespace

// Keeps the pointer to the text column without copying it, so the column has to outlive the
// object. It needs kCatalogEntryCount texts in the same order as kCatalogCodes.
CTableStrategy::CTableStrategy(const char16_t* const* texts, bool englishMonitorTexts) : texts_(texts)
{
    for (const BitText& b : kRhythmBits) {
        rhythm_.emplace(b.bit, englishMonitorTexts ? b.english : b.chinese);
    }
    for (const BitText& b : kEventBits) {
        events_.emplace(b.bit, englishMonitorTexts ? b.english : b.chinese);
    }
}

const char16_t* CTableStrategy::Lookup(uint32_t code, uint32_t* grade) const
{
    // A linear search in which one index serves codes, grades and texts; inserting a code in only
    // one of these tables would shift the others against it. If a code occurred twice, the first
    // entry would win.
    for (int i = 0; i < kCatalogEntryCount; ++i) {
        if (kCatalogCodes[i] == code) {
            // Callers that need only the text may pass null for the grade.
            if (grade != nullptr) {
                *grade = kCatalogGrades[i];
            }
            return texts_[i];
        }
    }
    return nullptr;
}

// Depends only on the shared entry count, not on the text column: 100 entries would be reported as
// 400.
int CTableStrategy::GetEntryCount() const { return 4 * kCatalogEntryCount; }

CChineseStrategy::CChineseStrategy() : CTableStrategy(kChineseTexts, false) {}
// The one language with English monitor texts; the others carry the Chinese ones.
// FormatMonitorText selects only Chinese or English, so it does not read the maps of the remaining
// languages.
CEnglishStrategy::CEnglishStrategy() : CTableStrategy(kEnglishTexts, true) {}
CRussianStrategy::CRussianStrategy() : CTableStrategy(kRussianTexts, false) {}
CFranceStrategy::CFranceStrategy() : CTableStrategy(kFrenchTexts, false) {}
CGermanStrategy::CGermanStrategy() : CTableStrategy(kGermanTexts, false) {}
CSpanishStrategy::CSpanishStrategy() : CTableStrategy(kSpanishTexts, false) {}
CItalianStrategy::CItalianStrategy() : CTableStrategy(kItalianTexts, false) {}
CPortugalStrategy::CPortugalStrategy() : CTableStrategy(kPortugueseTexts, false) {}
CPolishStrategy::CPolishStrategy() : CTableStrategy(kPolishTexts, false) {}
CCzechStrategy::CCzechStrategy() : CTableStrategy(kCzechTexts, false) {}

}  // namespace ecgstatement
