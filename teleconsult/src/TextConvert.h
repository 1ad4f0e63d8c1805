// The six text conversions of the client, over the platform's converters.
//
// "Wide" text is UTF-16; "ANSI" text is the legacy code page of the installation (GB18030 unless
// configured otherwise). Characters the legacy code page lacks become '?', its default character.
// Each conversion stops at the first zero unit of its input and never throws; a failed conversion
// gives the empty result.
#pragma once

#include <string>
#include <string_view>

namespace teleconsult {

std::u16string Utf8ToWString(std::string_view utf8);
std::string WideToUtf8String(std::u16string_view wide);
std::u16string AnsiToWString(std::string_view ansi);
std::string WideToAnsiString(std::u16string_view wide);
std::string AnsiToUtf8String(std::string_view ansi);
std::string Utf8ToAnsiString(std::string_view utf8);

// Copies a text into a fixed UTF-16 field of `capacity` units: at most capacity - 1 units (never
// splitting a surrogate pair) and a terminator; the rest of the field is zeroed.
void CopyToField(std::u16string_view text, char16_t* field, std::size_t capacity);

// The text of a fixed UTF-16 field, up to its terminator or its end.
std::u16string_view FieldText(const char16_t* field, std::size_t capacity);

}  // namespace teleconsult
