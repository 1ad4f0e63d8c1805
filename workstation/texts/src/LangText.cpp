// Look-ups in the interface-text table.
#include "WorkstationTexts/LangText.h"

#include "LangTextTable.h"

namespace {

// Texts that read the same in every language, numbers 524 to 539.
constexpr int kFixedFirst = 524;
// The position in this list fixes the number: the first entry answers to 524 and the sixteenth to
// 539. Append new texts at the end, because inserting one in the middle renumbers every text after
// it.
constexpr const char* kFixedTexts[] = {
    "RV5", "SV1", "SQL", "  VS  ", "Cabrera", "<<<<", ">>>>", ".ECG",
    ".RR", ".VCG", ".VLP", ".HRV", "1mv", "HP", "LP", "Notch",
};
// Taken from the array itself, so the upper bound in GetText follows when a text is appended.
constexpr int kFixedCount = static_cast<int>(sizeof(kFixedTexts) / sizeof(kFixedTexts[0]));

// Indexed by unit kind, in the same order as kUnitsRussian; a change of order in one list must be
// made in the other. The bound is kUnitCount, so an entry too many does not compile, while one too
// few leaves a null pointer at the end.
constexpr const char* kUnits[CLangText::kUnitCount] = {
    "bpm", "ms", "s", "mm/s", "mm/mV", "mm", "cm", "mV", "uV", "Hz", "Notch", "kg",
};
// Cyrillic forms of the same kinds, position by position: kind 0 is "bpm" above and "уд/мин" here.
constexpr const char* kUnitsRussian[CLangText::kUnitCount] = {
    "уд/мин", "мс", "с", "мм/с", "мм/мВ", "мм", "см", "мВ", "мкВ", "Гц", "Фильтр", "кг",
};

}  // namespace

// The object is built on the first call and the same one is returned afterwards; the language
// guarantees that concurrent first calls still construct it once.
CLangText& CLangText::GetInstance() {
    static CLangText instance;
    return instance;
}

// Reads the current language at each call, so a text fetched earlier does not change when the
// language does; fetch it again after a switch.
const char* CLangText::GetText(int number) const { return GetText(number, GetLanguage()); }

// Tries the translated rows first, then the fixed texts, and gives an empty string for a number in
// neither range. The returned pointers refer to string literals, so they stay valid for the whole
// run and must not be freed.
const char* CLangText::GetText(int number, int language) {
    if (number >= 0 && number < kRowCount) {
        // The language is checked only for translated rows, where it is a column index. Fixed
        // texts ignore it, so number 524 gives "RV5" even with a language that is out of range.
        if (language < 0 || language >= kLanguageCount) return "";
        return g_langTexts[number][language];
    }
    // The upper bound is exclusive: 524 + 16 = 540, so 539 is the last number accepted. Number 531
    // gives index 7, which is ".ECG".
    if (number >= kFixedFirst && number < kFixedFirst + kFixedCount) return kFixedTexts[number - kFixedFirst];
    return "";
}

// Unlike GetText, an out-of-range kind gives a null pointer and not an empty string, so callers
// must test the result before using it as text.
const char* CLangText::GetUnitText(int kind) const {
    if (kind < 0 || kind >= kUnitCount) return nullptr;
    // Russian alone has its own unit list; every other language, Chinese included, shares the
    // Latin symbols.
    return GetLanguage() == LANG_RUSSIAN ? kUnitsRussian[kind] : kUnits[kind];
}
