// Names of the user-defined template and event types.
#include <HolterBase/EnvSingleton.h>

#include <HolterBase/IniReadWrite.h>

#include "EnvSingletonImpl.h"

#include <cctype>
#include <climits>

namespace {

// Maps numeric ids to user-defined names, separately for templates and events. Each kind has a
// known map, loaded from its ini section, and a pending map held in memory. The id is not assigned
// here but parsed out of the name by CustomNameId when a section is loaded. Merge adds pending
// names to the known map and the file, while SortOut removes pending names whose id is not known
// and reports them as type numbers. One mutex guards all four maps.
constexpr const char* kTemplateSection = "CustomTemplate";
constexpr const char* kEventSection = "CustomEvent";
constexpr long kSectionBuffer = 32767;
constexpr std::size_t kPartLimit = 1023;  // longest part the name scan takes

// The cast is needed because isdigit is undefined for negative char values, which non-ASCII
// letters in a name can have.
bool IsDigitChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Takes 1..kPartLimit characters from `pos` while `accept` holds; false when none.
template <typename Accept>
bool TakePart(const std::string& text, std::size_t& pos, Accept accept, std::string* part = nullptr) {
    // pos is left behind the last character taken, where the next part starts. A run longer than
    // the limit is cut, not refused: after 1100 leading letters the digit part would meet letter
    // 1024 and fail there.
    const std::size_t start = pos;
    while (pos < text.size() && pos - start < kPartLimit && accept(text[pos])) ++pos;
    if (pos == start) return false;
    if (part) *part = text.substr(start, pos - start);
    return true;
}

// The limit is tested after each digit, so the long long cannot overflow however long the text is.
// "2147483647" is accepted, "2147483648" is refused at its last digit and id stays unset; leading
// zeros do no harm.
bool DigitsToId(const std::string& digits, int& id) {
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return false;
    }
    id = static_cast<int>(value);
    return true;
}

void Load(CEnvSingleton::NameMap& map, std::mutex& mutex, const char* section) {
    std::vector<std::string> keys;
    // The section is read before the mutex is taken, so users of the maps do not wait for the
    // file.
    CIniReadWrite::GetSection(keys, section, kSectionBuffer, INI_LAB);
    std::lock_guard lock(mutex);
    map.clear();
    for (const auto& key : keys) {
        int id;
        // The id is parsed from the text itself; a line without a usable number is left out of the
        // map.
        if (key.empty() || !CEnvSingleton::CustomNameId(key, id)) continue;
        map.emplace(id, key);  // the first line with a given id wins
    }
}

void Merge(CEnvSingleton::NameMap& pending, CEnvSingleton::NameMap& known, std::mutex& mutex,
           const CEnvSingleton::NameMap& names, const char* section) {
    std::lock_guard lock(mutex);
    // Replaces the pending map as a whole. The test allows the caller to pass the pending map
    // itself.
    if (&names != &pending) pending = names;
    for (const auto& [id, name] : pending) {
        // A known id keeps its present name, in the map and in the file, so a pending name cannot
        // rename it. Pending entries are not removed here.
        if (known.count(id)) continue;
        known.emplace(id, name);
        CIniReadWrite::SaveInt(section, name, id, INI_LAB);
    }
}

template <typename Type>
void SortOut(std::vector<Type>& unknown, CEnvSingleton::NameMap& pending, const CEnvSingleton::NameMap& known,
             std::mutex& mutex, const CEnvSingleton::NameMap& names, int offset) {
    std::lock_guard lock(mutex);
    if (&names != &pending) pending = names;
    unknown.clear();
    for (auto it = pending.begin(); it != pending.end();) {
        if (known.count(it->first)) {
            ++it;
            continue;
        }
        // Ids count from the first user type: id 3 of a template is reported as
        // TEMPLATE_USER_FIRST + 3.
        unknown.push_back(static_cast<Type>(offset + it->first));
        // erase hands back the following entry, so this branch must not advance the iterator
        // again.
        it = pending.erase(it);
    }
}

}  // namespace

// Finds the id in a name of two forms: "Event7" gives 7 and "Custom(Type12)" gives 12. At least
// one non-digit must come before the digits, within the brackets too, so "7" and "A(12)" are
// refused. On false, id is not changed.
bool CEnvSingleton::CustomNameId(const std::string& name, int& id) {
    std::size_t pos = 0;
    std::string digits;
    const bool bracketed = name.find('(') != std::string::npos && name.find(')') != std::string::npos;
    if (bracketed) {
        // text before "(", "(", non-digits, digits
        if (!TakePart(name, pos, [](char c) { return c != '('; })) return false;
        if (pos >= name.size() || name[pos] != '(') return false;
        ++pos;
        if (!TakePart(name, pos, [](char c) { return !IsDigitChar(c); })) return false;
    } else {
        // leading non-digits, digits
        if (!TakePart(name, pos, [](char c) { return !IsDigitChar(c); })) return false;
    }
    // Only the first run of digits counts and whatever follows is ignored, so "Event7b" also gives
    // 7.
    if (!TakePart(name, pos, IsDigitChar, &digits)) return false;
    return DigitsToId(digits, id);
}

void CEnvSingleton::InitCustomTemplate() { Load(d->customTemplate, d->customMutex, kTemplateSection); }
void CEnvSingleton::InitCutomEvent() { Load(d->customEvent, d->customMutex, kEventSection); }
// Reads the section again and replaces the known map, dropping names that were set in memory only.
void CEnvSingleton::UpdateCustomTmp() { InitCustomTemplate(); }
void CEnvSingleton::UpdateCustomEvt() { InitCutomEvent(); }

void CEnvSingleton::GetCustomTemplate(NameMap& names) {
    std::lock_guard lock(d->customMutex);
    names = d->customTemplate;
}

void CEnvSingleton::GetCustomEvent(NameMap& names) {
    std::lock_guard lock(d->customMutex);
    names = d->customEvent;
}

void CEnvSingleton::SetCustomTemplate(const NameMap& names) {
    std::lock_guard lock(d->customMutex);
    if (&names != &d->customTemplate) d->customTemplate = names;
}

void CEnvSingleton::SetCustomEvent(const NameMap& names) {
    std::lock_guard lock(d->customMutex);
    if (&names != &d->customEvent) d->customEvent = names;
}

void CEnvSingleton::GetUserDefCustomTemplate(NameMap& names) {
    std::lock_guard lock(d->customMutex);
    names = d->pendingTemplate;
}

void CEnvSingleton::GetUserDefCustomEvent(NameMap& names) {
    std::lock_guard lock(d->customMutex);
    names = d->pendingEvent;
}

void CEnvSingleton::SaveUserDefCstTmp(int id, const std::string& name) {
    std::lock_guard lock(d->customMutex);
    // emplace does not overwrite: the first pending name for an id stays, and a later one with the
    // same id is ignored. Nothing is written to the file until the names are merged.
    d->pendingTemplate.emplace(id, name);
}

void CEnvSingleton::SaveUserDefEvtTmp(int id, const std::string& name) {
    std::lock_guard lock(d->customMutex);
    d->pendingEvent.emplace(id, name);
}

void CEnvSingleton::SetUserDefCustomTemplate(const NameMap& names) {
    Merge(d->pendingTemplate, d->customTemplate, d->customMutex, names, kTemplateSection);
}

void CEnvSingleton::SetUserDefCustomEvent(const NameMap& names) {
    Merge(d->pendingEvent, d->customEvent, d->customMutex, names, kEventSection);
}

void CEnvSingleton::SetUserDefCustomTemplate(std::vector<ETemplateType>& unknown, const NameMap& names) {
    // Unlike the overload without a vector, this one writes no file and leaves the known map
    // alone; it only trims the pending names.
    SortOut(unknown, d->pendingTemplate, d->customTemplate, d->customMutex, names, TEMPLATE_USER_FIRST);
}

void CEnvSingleton::SetUserDefCustomEvent(std::vector<EEventType>& unknown, const NameMap& names) {
    SortOut(unknown, d->pendingEvent, d->customEvent, d->customMutex, names, EVENT_USER_FIRST);
}
