// Ini access by file kind over the platform ini engine.
#include <HolterBase/IniReadWrite.h>

#include <HolterBase/LanguageLocale.h>

#include "Internal.h"

#include <platform/Ini.h>
#include <platform/Text.h>

#include <filesystem>
#include <mutex>
#include <optional>

namespace {

// Reads and writes single ini values in one of four files chosen by kind. Each call asks
// GetIniFile for the path and goes to the platform ini engine, so no file content is kept between
// calls. The overloads taking ids first turn them into names through the language texts and then
// forward to the overloads taking names, where the real work is done. The one piece of shared
// state is the custom path, which SetPath must set before the custom kind leads to a file. A
// failed load leaves the caller's value as it was.
constexpr std::size_t kIniReadWriteStringBufferUnits = 10240;  // read buffer of a string value
// Applies to the whole "key=value" line, not to the key alone.
constexpr std::size_t kSectionLineUnits = 255;     // line buffer of a section listing
// Doubles as default and as marker: a stored value of "error" in any letter case cannot be told
// from a missing one.
constexpr const char* kIniReadWriteMissingText = "ERROR";
// The same holds for integers: a -1 written by SaveInt comes back from LoadInt as
// ERR_VALUE_MISSING.
constexpr int kMissingInt = -1;

std::mutex& CustomPathMutex() {
    static std::mutex m;
    return m;
}
// Use only with CustomPathMutex held, since a reference to the shared string is returned. It is
// empty until SetPath is called.
std::string& CustomPath() {
    static std::string path;
    return path;
}

// The folder of the long-term ini files; rebuilt on every call and never created.
std::filesystem::path IniFolder() { return holterbase::DataHome() / "TavrinNET"; }

// A write must not create the folder: the file's folder has to exist already.
bool FolderExists(const std::string& file) {
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    const auto parent = std::filesystem::path(file).parent_path();
    // An empty path or a bare file name has no parent and is refused, so a write to the custom
    // kind before SetPath ends in ERR_WRITE.
    return !parent.empty() && std::filesystem::is_directory(parent, ec);
}

// A missing value is not the same as an empty one: ClearItem passes nullopt, while SaveString with
// empty text passes a present, zero-length value.
int WriteValue(const std::string& file, const std::string& section, const std::string& key,
               std::optional<std::string_view> value) {
    if (!FolderExists(file)) return ERR_WRITE;
    return platform::IniWriteString(file, section, std::string_view(key), value) ? ERR_SUCCESS : ERR_WRITE;
}

// Turns ids into names; 11002 when an id has no text.
int NameOf(unsigned id, std::string& name);

}  // namespace

int CIniReadWrite::LoadStringFromResource(unsigned id, std::string& text) {
    // The text goes through a local first, so the caller's string survives an id that has no text.
    // An empty text counts as no text.
    std::string found = CLanguageLocale::GetInstance()->gGetString(id);
    if (found.empty()) return ERR_NO_RESOURCE;
    text = std::move(found);
    return ERR_SUCCESS;
}

namespace {
int NameOf(unsigned id, std::string& name) {
    // The local derived struct lets this free function call LoadStringFromResource even where that
    // is a protected member.
    struct Access : CIniReadWrite {
        static int Load(unsigned i, std::string& t) { return LoadStringFromResource(i, t); }
    };
    return Access::Load(id, name);
}
}  // namespace

// Success means the kind is known, not that the file exists. For INI_CUSTOM the path may even be
// empty, which the loads treat as a missing value; an unknown kind clears the path.
int CIniReadWrite::GetIniFile(std::string& path, EIniType type) {
    switch (type) {
    case INI_LAB: path = (IniFolder() / "VelmoraEcgLab.ini").string(); return ERR_SUCCESS;
    case INI_REPORT: path = (IniFolder() / "VelmoraReport.ini").string(); return ERR_SUCCESS;
    case INI_CUSTOM: {
        // The path is copied under the lock, so a SetPath on another thread cannot change it
        // during the copy.
        std::lock_guard lock(CustomPathMutex());
        path = CustomPath();
        return ERR_SUCCESS;
    }
    case INI_SYSTEM: path = (IniFolder() / "SystemSet.ini").string(); return ERR_SUCCESS;
    }
    path.clear();
    return ERR_INI_TYPE;
}

void CIniReadWrite::SetPath(const std::string& path) {
    std::lock_guard lock(CustomPathMutex());
    CustomPath() = path;
}

int CIniReadWrite::LoadStringW(const std::string& section, const std::string& key, std::string& value,
                               EIniType type) {
    std::string file;
    if (int rc = GetIniFile(file, type); rc != ERR_SUCCESS) return rc;
    std::string text = file.empty() ? std::string(kIniReadWriteMissingText)
                                    : platform::IniGetString(file, section, key, kIniReadWriteMissingText);
    // Keeps at most 10239 units, leaving one of the 10240 for the terminator a buffer would need.
    // The marker is far shorter, so the cut never hides it from the comparison below.
    text = holterbase::CutToUtf16Units(text, kIniReadWriteStringBufferUnits - 1);
    if (platform::EqualsNoCase(text, kIniReadWriteMissingText)) return ERR_VALUE_MISSING;
    value = std::move(text);
    return ERR_SUCCESS;
}

int CIniReadWrite::LoadStringW(const std::string& section, unsigned keyId, std::string& value, EIniType type) {
    std::string key;
    if (int rc = NameOf(keyId, key); rc != ERR_SUCCESS) return rc;
    return LoadStringW(section, key, value, type);
}

// The section id is resolved before the key id, and a failure of either returns before any file is
// touched.
int CIniReadWrite::LoadStringW(unsigned sectionId, unsigned keyId, std::string& value, EIniType type) {
    std::string section;
    if (int rc = NameOf(sectionId, section); rc != ERR_SUCCESS) return rc;
    return LoadStringW(section, keyId, value, type);
}

int CIniReadWrite::SaveString(const std::string& section, const std::string& key, const std::string& value,
                              EIniType type) {
    std::string file;
    if (int rc = GetIniFile(file, type); rc != ERR_SUCCESS) return rc;
    return WriteValue(file, section, key, std::string_view(value));
}

int CIniReadWrite::SaveString(const std::string& section, unsigned keyId, const std::string& value,
                              EIniType type) {
    std::string key;
    if (int rc = NameOf(keyId, key); rc != ERR_SUCCESS) return rc;
    return SaveString(section, key, value, type);
}

int CIniReadWrite::SaveString(unsigned sectionId, unsigned keyId, const std::string& value, EIniType type) {
    std::string section;
    if (int rc = NameOf(sectionId, section); rc != ERR_SUCCESS) return rc;
    return SaveString(section, keyId, value, type);
}

int CIniReadWrite::LoadInt(const std::string& section, const std::string& key, int& value, EIniType type) {
    std::string file;
    if (int rc = GetIniFile(file, type); rc != ERR_SUCCESS) return rc;
    const int read = file.empty() ? kMissingInt : platform::IniGetInt(file, section, key, kMissingInt);
    if (read == kMissingInt) return ERR_VALUE_MISSING;
    value = read;
    return ERR_SUCCESS;
}

int CIniReadWrite::LoadInt(const std::string& section, unsigned keyId, int& value, EIniType type) {
    std::string key;
    if (int rc = NameOf(keyId, key); rc != ERR_SUCCESS) return rc;
    return LoadInt(section, key, value, type);
}

int CIniReadWrite::LoadInt(unsigned sectionId, unsigned keyId, int& value, EIniType type) {
    std::string section;
    if (int rc = NameOf(sectionId, section); rc != ERR_SUCCESS) return rc;
    return LoadInt(section, keyId, value, type);
}

int CIniReadWrite::SaveInt(const std::string& section, const std::string& key, int value, EIniType type) {
    return SaveString(section, key, std::to_string(value), type);
}

int CIniReadWrite::SaveInt(const std::string& section, unsigned keyId, int value, EIniType type) {
    return SaveString(section, keyId, std::to_string(value), type);
}

int CIniReadWrite::SaveInt(unsigned sectionId, unsigned keyId, int value, EIniType type) {
    return SaveString(sectionId, keyId, std::to_string(value), type);
}

int CIniReadWrite::ClearItem(const std::string& section, const std::string& key, EIniType type) {
    std::string file;
    if (int rc = GetIniFile(file, type); rc != ERR_SUCCESS) return rc;
    return WriteValue(file, section, key, std::nullopt);
}

// Appends the key names of a section to the list, keeping what is already there; on failure the
// list is unchanged.
int CIniReadWrite::GetSection(std::vector<std::string>& names, const std::string& section, long bufferSize,
                              EIniType type) {
    std::string file;
    if (int rc = GetIniFile(file, type); rc != ERR_SUCCESS) return rc;
    // Below 2, the unsigned size - 2 further down would wrap to a huge number.
    if (bufferSize < 2) return ERR_WRITE;
    const auto size = static_cast<std::size_t>(bufferSize);

    // The listing as the original buffer would hold it: every line "key=value" followed by
    // a zero. It fits when the lines and the final zero fit; a listing that does not fit
    // is reported as size - 2 characters, and so is one that is exactly that long.
    std::vector<std::string> lines;
    std::size_t total = 0;
    if (!file.empty()) {
        if (auto pairs = platform::IniGetSection(file, section)) {
            for (auto& [key, value] : *pairs) {
                lines.push_back(key + "=" + value);
                // Counted in UTF-16 units plus one for the zero that ends each line.
                total += holterbase::Utf16Length(lines.back()) + 1;
            }
        }
    }
    // With the lines "a=1" and "b=22" the total is 4 + 5 = 9. Size 10 succeeds, size 9 is too
    // small and yields 7, and size 11 fails as well because 9 equals 11 - 2.
    const std::size_t read = (total + 1 <= size) ? total : size - 2;
    if (read == size - 2) return ERR_WRITE;

    std::vector<std::string> found;
    for (const auto& line : lines) {
        // The cut comes before the search for '=', so a key that fills all 255 units gives an
        // empty name.
        const std::string cut = holterbase::CutToUtf16Units(line, kSectionLineUnits);
        const auto eq = cut.find('=');
        found.push_back(eq == std::string::npos ? std::string() : cut.substr(0, eq));
    }
    // An empty listing still passes its terminating zero once: one empty name.
    if (lines.empty()) found.emplace_back();
    names.insert(names.end(), found.begin(), found.end());
    return ERR_SUCCESS;
}
