// Ini files with the semantics of the Windows private-profile functions.
//
// - Sections and keys match whatever their letter case (ASCII, and the Latin, Greek and
//   Cyrillic letters of two-byte UTF-8); names and values are trimmed.
// - A value in matching quotes ("..." or '...') loses them when read by key; section
//   listings give values as stored, quotes included (as GetPrivateProfileSection did).
// - The first of duplicate sections/keys wins for reads.
// - A missing file, section or key gives the default.
// - Writing creates the file and the section; a null value deletes the key; a null key
//   deletes the section.
// - Section enumeration keeps file order.
// - Lines may end in CR LF, LF or CR alone. Garbage lines (no '=' and not a section header)
//   are kept on write and ignored on read. Comment lines start with ';'.
// - Files are read as UTF-16LE (with BOM), UTF-8 (BOM, or valid UTF-8) or the legacy code
//   page, and written back in the encoding they were read in. New files are UTF-8.
// - No cache: each free function reads the file anew, as the original did. Code that reads
//   many keys at once may load an IniDocument once.
#pragma once

#include <platform/Export.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Largest ini file read: a file beyond it is refused as unreadable (reads give their defaults, a
// write fails and leaves the file alone) before it is read, with a line on stderr naming it.
inline constexpr uint64_t kIniMaxFileBytes = 16ull * 1024 * 1024;

enum class IniEncoding { Utf8, Utf8Bom, Utf16LE, Legacy };

// One ini file in memory. Keeps every line (comments, garbage) so a write changes only
// what it must.
class PLATFORM_BASE_EXPORT IniDocument {
public:
    IniDocument();
    ~IniDocument();
    IniDocument(IniDocument&&) noexcept;
    IniDocument& operator=(IniDocument&&) noexcept;
    IniDocument(const IniDocument&);
    IniDocument& operator=(const IniDocument&);

    // Loads a file. A missing file gives an empty document and returns false.
    bool Load(const std::filesystem::path& file);
    // Parses text already decoded to UTF-8.
    void Parse(std::string_view utf8Text);
    // Writes the whole document to `file` in its encoding, through a temporary file and
    // a rename, so a failed write never leaves a half-written file. Returns false on failure.
    bool Save(const std::filesystem::path& file) const;
    std::string ToText() const;  // UTF-8 text with CR LF line ends

    IniEncoding Encoding() const;
    void SetEncoding(IniEncoding encoding);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // GetPrivateProfileInt: leading blanks, optional sign, decimal digits up to the first
    // non-digit; text without digits gives 0; missing or empty gives the default.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Null value deletes the key.
    void Set(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    void RemoveSection(std::string_view section);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    // Every key=value of a section in file order (first duplicate only, values as stored), or
    // nullopt when the section is missing.
    std::optional<std::vector<std::pair<std::string, std::string>>> Section(std::string_view section) const;
    bool HasSection(std::string_view section) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// GetPrivateProfileString: missing file/section/key gives defaultValue.
PLATFORM_BASE_EXPORT std::string IniGetString(const std::filesystem::path& file, std::string_view section,
                                              std::string_view key, std::string_view defaultValue);
// Like IniGetString but tells a missing key apart.
PLATFORM_BASE_EXPORT std::optional<std::string> IniGet(const std::filesystem::path& file, std::string_view section,
                                                       std::string_view key);
// GetPrivateProfileInt.
PLATFORM_BASE_EXPORT int IniGetInt(const std::filesystem::path& file, std::string_view section,
                                   std::string_view key, int defaultValue);
// WritePrivateProfileString: null value deletes the key, null key deletes the section.
// Returns false when the file cannot be read or written (an unreadable file is never replaced).
// Line breaks in the written text become spaces so a value cannot add lines.
PLATFORM_BASE_EXPORT bool IniWriteString(const std::filesystem::path& file, std::string_view section,
                                         std::optional<std::string_view> key,
                                         std::optional<std::string_view> value);
PLATFORM_BASE_EXPORT std::vector<std::string> IniSectionNames(const std::filesystem::path& file);
// GetPrivateProfileSection: key=value pairs of the section in file order; nullopt when missing.
PLATFORM_BASE_EXPORT std::optional<std::vector<std::pair<std::string, std::string>>>
IniGetSection(const std::filesystem::path& file, std::string_view section);

}  // namespace platform
