// The statement catalogue object and the library's export.
#include "AnaResult.h"

#include "EcgStatement/EcgStatement.h"

namespace ecgstatement {

// Owns one language object per language number and answers text queries through them. GetCodeText
// and FormatMonitorText first turn their language argument into an object with Language, store it
// in selected_, and then read from it. GetInstance creates the single shared object on first use.
CAnaResult::CAnaResult()
{
    // Every slot has to be filled, because Language and CheckTables use the entries without a null
    // test.
    languages_[kLangChinese] = std::make_unique<CChineseStrategy>();
    languages_[kLangEnglish] = std::make_unique<CEnglishStrategy>();
    languages_[kLangRussian] = std::make_unique<CRussianStrategy>();
    languages_[kLangFrench] = std::make_unique<CFranceStrategy>();
    languages_[kLangGerman] = std::make_unique<CGermanStrategy>();
    languages_[kLangSpanish] = std::make_unique<CSpanishStrategy>();
    languages_[kLangItalian] = std::make_unique<CItalianStrategy>();
    languages_[kLangPortuguese] = std::make_unique<CPortugalStrategy>();
    languages_[kLangPolish] = std::make_unique<CPolishStrategy>();
    languages_[kLangCzech] = std::make_unique<CCzechStrategy>();
    selected_ = languages_[kLangEnglish].get();
}

CAnaResult::~CAnaResult() = default;

const ILangStrategy& CAnaResult::Language(int language) const
{
    // Relies on kLangCzech being the highest language number; a language added after it has to
    // move this bound.
    if (language < 0 || language > kLangCzech) {
        language = kLangEnglish;
    }
    return *languages_[language];
}

// Returns 1 when the entry counts agree and 0 at the first difference. The pairs link all ten
// languages, so equal neighbours mean that all are equal.
int CAnaResult::CheckTables()
{
    // Compared in a chain that closes on Chinese.
    const int chain[][2] = {
        {kLangChinese, kLangCzech},     {kLangEnglish, kLangCzech},    {kLangGerman, kLangEnglish},
        {kLangRussian, kLangGerman},    {kLangItalian, kLangRussian},  {kLangPolish, kLangItalian},
        {kLangPortuguese, kLangPolish}, {kLangFrench, kLangPortuguese}, {kLangSpanish, kLangFrench},
        {kLangSpanish, kLangChinese},
    };
    for (const auto& pair : chain) {
        if (languages_[pair[0]]->GetEntryCount() != languages_[pair[1]]->GetEntryCount()) {
            return 0;
        }
    }
    return 1;
}

const char16_t* CAnaResult::GetCodeText(int language, uint32_t code, uint32_t* grade)
{
    selected_ = &Language(language);
    return selected_->Lookup(code, grade);
}

void CAnaResult::FormatMonitorText(std::u16string& text, int english, uint32_t rhythmBits, uint32_t eventBits)
{
    selected_ = &Language(english == 0 ? kLangChinese : kLangEnglish);
    std::u16string result;
    // The map is sorted by bit value, so the lowest bit comes first: 0x80000001 in English gives
    // "Uncertain Rhythm", then "Sinus Rhythm".
    for (const auto& [bit, line] : selected_->RhythmTexts()) {
        if ((rhythmBits & bit) != 0) {
            result += line;
            result += u"\r\n";
        }
    }
    for (const auto& [bit, line] : selected_->EventTexts()) {
        if ((eventBits & bit) != 0) {
            result += line;
            result += u"\r\n";
        }
    }
    // The caller's string is replaced, not extended; with no known bit set it becomes empty.
    text = std::move(result);
}

}  // namespace ecgstatement

IECGResult* GetInstance()
{
    try {
        // Built once, even when several threads make the first call together. If the constructor
        // throws, the caller gets null and the next call tries again.
        static ecgstatement::CAnaResult instance;
        return &instance;
    } catch (...) {
        return nullptr;
    }
}
