// Text conversion between UTF-8, UTF-16 and the legacy multibyte code page, and small folder
// helpers, used where the workstation's UTF-16 texts meet multibyte interfaces (consultation
// client, file transfer, long-term module, device records, the warning log).
//
// "Wide" text is UTF-16 (char16_t). "Ansi" text is the legacy code page of platform/Text.h
// (GB18030 unless QUENTA_CODEPAGE says otherwise). Invalid input is replaced (U+FFFD in
// Unicode output, '?' in legacy output), as the platform conversions do; nothing throws.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workstation {

// Raw converters: a new zero-terminated buffer owned by the caller (freed by the unique_ptr
// with the array form of delete). Null for a null input. The buffer may be larger than the text.
std::unique_ptr<char16_t[]> Utf8ToWideNew(const char* text);
std::unique_ptr<char[]> WideToUtf8New(const char16_t* text);
std::unique_ptr<char16_t[]> AnsiToWideNew(const char* text);
std::unique_ptr<char[]> WideToAnsiNew(const char16_t* text);

// String converters; a failure gives the empty string.
std::u16string Utf8ToWString(std::string_view text);
std::string WideToUtf8String(std::u16string_view text);
std::u16string AnsiToWString(std::string_view text);
std::string WideToAnsiString(std::u16string_view text);
std::string AnsiToUtf8String(std::string_view text);
std::string Utf8ToAnsiString(std::string_view text);

// Appends the full path (folder, '/', name) of every entry of `folder` that is not a directory,
// in the order the file system gives them; subfolders are not searched. Returns 1 after
// listing, 0 when the folder cannot be searched (the list is then unchanged).
int ListFolderFiles(std::u16string_view folder, std::vector<std::u16string>& files);

// Results of DropFirstCharacter.
inline constexpr int kCharacterDropped = 0;
inline constexpr int kNothingToDrop = -1;  // a null or empty text, left as it was

// Removes the first character (UTF-16 unit) of a zero-terminated text in place; nothing beyond
// the old terminator is touched.
[[nodiscard]] int DropFirstCharacter(char16_t* text);
[[nodiscard]] int DropFirstCharacter(std::u16string* text);

// Capacity of the program-folder buffer, in UTF-16 units including the terminator.
inline constexpr std::size_t kProgramFolderChars = 260;

// The folder of the program's own file with a trailing '/'. When the path cannot be taken or
// does not fit the buffer, the folder is ".//" (the current folder).
void GetProgramFolder(char16_t (&folder)[kProgramFolderChars]);
std::u16string GetProgramFolder();

}  // namespace workstation
