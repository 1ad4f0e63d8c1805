// One language of the statement catalogue: the lookup of a code's text and grade, and the two maps
// from the arrhythmia monitor's rhythm and event bits to their texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ecgstatement {

using MonitorTextMap = std::map<uint32_t, std::u16string>;

class ILangStrategy {
public:
    virtual ~ILangStrategy() = default;
    // Text and grade of a code in this language; null when the code is not in the catalogue
    // (the grade is then left as it was).
    virtual const char16_t* Lookup(uint32_t code, uint32_t* grade) const = 0;
    // Four times the number of entries.
    virtual int GetEntryCount() const = 0;

    const MonitorTextMap& RhythmTexts() const { return rhythm_; }
    const MonitorTextMap& EventTexts() const { return events_; }

protected:
    MonitorTextMap rhythm_;
    MonitorTextMap events_;
};

// A language over one text column of the catalogue; the monitor maps hold the Chinese texts
// unless `englishMonitorTexts` is set.
class CTableStrategy : public ILangStrategy {
public:
    CTableStrategy(const char16_t* const* texts, bool englishMonitorTexts);
    const char16_t* Lookup(uint32_t code, uint32_t* grade) const override;
    int GetEntryCount() const override;

private:
    const char16_t* const* texts_;
};

class CChineseStrategy final : public CTableStrategy {
public:
    CChineseStrategy();
};
class CEnglishStrategy final : public CTableStrategy {
public:
    CEnglishStrategy();
};
class CRussianStrategy final : public CTableStrategy {
public:
    CRussianStrategy();
};
class CFranceStrategy final : public CTableStrategy {
public:
    CFranceStrategy();
};
class CGermanStrategy final : public CTableStrategy {
public:
    CGermanStrategy();
};
class CSpanishStrategy final : public CTableStrategy {
public:
    CSpanishStrategy();
};
class CItalianStrategy final : public CTableStrategy {
public:
    CItalianStrategy();
};
class CPortugalStrategy final : public CTableStrategy {
public:
    CPortugalStrategy();
};
class CPolishStrategy final : public CTableStrategy {
public:
    CPolishStrategy();
};
class CCzechStrategy final : public CTableStrategy {
public:
    CCzechStrategy();
};

}  // namespace ecgstatement
