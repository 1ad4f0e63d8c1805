// Interface texts by number in the ten interface languages, the language-independent texts and
// the unit names of scales and measurements.
#pragma once

#include <atomic>

// Interface languages, one order for the Language setting, the texts and the translators.
enum ELanguage : int {
    LANG_CHINESE = 0,
    LANG_ENGLISH = 1,
    LANG_RUSSIAN = 2,
    LANG_FRENCH = 3,
    LANG_GERMAN = 4,
    LANG_SPANISH = 5,
    LANG_ITALIAN = 6,
    LANG_PORTUGUESE = 7,
    LANG_POLISH = 8,
    LANG_CZECH = 9,
};

class CLangText {
public:
    // Numbered texts 0..kRowCount-1 exist in every language; 524..539 are language-independent.
    static constexpr int kRowCount = 522;
    static constexpr int kLanguageCount = 10;
    static constexpr int kUnitCount = 12;

    // The one table object, created on first use.
    static CLangText& GetInstance();

    // Current language, 0..9 (initially 0, Chinese). Another value is kept as given: the numbered
    // texts then read as empty texts. Safe to read from any thread.
    void SetLanguage(int language) { m_language.store(language, std::memory_order_relaxed); }
    int GetLanguage() const { return m_language.load(std::memory_order_relaxed); }

    // Text of a number in the current language, UTF-8, never null and never to be freed: rows
    // 0..521 from the table, 524..539 the fixed texts, "" for any other number or an unknown language.
    const char* GetText(int number) const;

    // The same text in a given language (the current language is not consulted).
    static const char* GetText(int number, int language);

    // Unit name of kind 0..11 (bpm, ms, s, mm/s, mm/mV, mm, cm, mV, uV, Hz, Notch, kg), in
    // Russian when the current language is 2; null for any other kind.
    const char* GetUnitText(int kind) const;

private:
    CLangText() = default;
    std::atomic<int> m_language{LANG_CHINESE};
};
