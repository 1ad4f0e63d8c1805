// Text conversion between UTF-8, UTF-16 and the legacy (multibyte) code page.
//
// Non-UI code holds text as UTF-8. UTF-16 is used where the bytes matter (records, files).
// The legacy code page is the multibyte encoding the original installations used: GB18030
// by default, overridden by the environment variable QUENTA_CODEPAGE (for example "CP1251").
//
// Conversions never throw. Invalid input (a truncated UTF-16 surrogate, an invalid UTF-8 or
// multibyte sequence) is replaced: by U+FFFD in Unicode output, by '?' in legacy output.
// Each function can report through `ok` whether the input converted without replacement.
#pragma once

#include <platform/Export.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Name of the legacy code page in iconv's terms ("GB18030" unless QUENTA_CODEPAGE is set).
PLATFORM_BASE_EXPORT std::string LegacyCodePage();

PLATFORM_BASE_EXPORT std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok = nullptr);
PLATFORM_BASE_EXPORT std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok = nullptr);

PLATFORM_BASE_EXPORT std::string Utf8ToLegacy(std::string_view utf8, bool* ok = nullptr);
PLATFORM_BASE_EXPORT std::string LegacyToUtf8(std::string_view legacy, bool* ok = nullptr);

PLATFORM_BASE_EXPORT std::string Utf16ToLegacy(std::u16string_view utf16, bool* ok = nullptr);
PLATFORM_BASE_EXPORT std::u16string LegacyToUtf16(std::string_view legacy, bool* ok = nullptr);

// Conversion between two arbitrary iconv encodings, with the same replacement rules.
// Returns false (and an empty result) when iconv does not know one of the encodings.
PLATFORM_BASE_EXPORT bool ConvertEncoding(std::string_view from, std::string_view to,
                                          std::string_view input, std::string& output);

// True when `bytes` is well-formed UTF-8.
PLATFORM_BASE_EXPORT bool IsValidUtf8(std::string_view bytes);

// Length of a NUL-terminated UTF-16 text inside a fixed field of `capacity` units
// (the field may lack the terminator; the result never exceeds `capacity`).
PLATFORM_BASE_EXPORT std::size_t FieldLength(const char16_t* field, std::size_t capacity);
PLATFORM_BASE_EXPORT std::size_t FieldLength(const char* field, std::size_t capacity);
// Text of a caller's UTF-16 buffer of `capacity` units: the first `length` units when `length`
// is above 0, else up to the terminator; never more than `capacity` units and never past a
// terminator. Empty for a null buffer or a capacity of 0 or less.
PLATFORM_BASE_EXPORT std::u16string BufferText(const char16_t* buffer, int32_t length, int32_t capacity);

// Read a fixed UTF-16 field (terminator optional) as UTF-8.
PLATFORM_BASE_EXPORT std::string FieldToUtf8(const char16_t* field, std::size_t capacity);
// Write UTF-8 text into a fixed UTF-16 field: truncated to capacity-1 units on a code point
// boundary, NUL-terminated, the rest of the field zero-filled. Returns false when truncated.
PLATFORM_BASE_EXPORT bool Utf8ToField(std::string_view utf8, char16_t* field, std::size_t capacity);
// The same for legacy-code-page char fields.
PLATFORM_BASE_EXPORT std::string LegacyFieldToUtf8(const char* field, std::size_t capacity);
PLATFORM_BASE_EXPORT bool Utf8ToLegacyField(std::string_view utf8, char* field, std::size_t capacity);

// ASCII-only case folding and comparison (what Windows does for ini names and file endings
// in practice for our texts; non-ASCII bytes compare exactly).
PLATFORM_BASE_EXPORT bool EqualsNoCase(std::string_view a, std::string_view b);
PLATFORM_BASE_EXPORT std::string ToLowerAscii(std::string_view s);
PLATFORM_BASE_EXPORT std::string TrimWhitespace(std::string_view s);

}  // namespace platform
