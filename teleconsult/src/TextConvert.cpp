/*
 * Wraps the platform's text converters so that each conversion sees its input only up to the first
 * zero unit, and moves texts in and out of fixed UTF-16 fields. CopyToField always leaves a
 * terminator in a usable field, while FieldText also accepts a field filled to its last unit.
 */
#include "TextConvert.h"

#include <platform/Text.h>

#include <algorithm>
#include <cstring>

namespace teleconsult {
namespace {

// The inputs are zero-terminated texts in the original: stop at the first zero.
template <typename Char>
std::basic_string_view<Char> UpToZero(std::basic_string_view<Char> text)
{
    const auto zero = text.find(Char{0});
    return zero == std::basic_string_view<Char>::npos ? text : text.substr(0, zero);
}

}  // namespace

std::u16string Utf8ToWString(std::string_view utf8)
{
    return platform::Utf8ToUtf16(UpToZero(utf8));
}

std::string WideToUtf8String(std::u16string_view wide)
{
    return platform::Utf16ToUtf8(UpToZero(wide));
}

std::u16string AnsiToWString(std::string_view ansi)
{
    return platform::LegacyToUtf16(UpToZero(ansi));
}

std::string WideToAnsiString(std::u16string_view wide)
{
    return platform::Utf16ToLegacy(UpToZero(wide));
}

std::string AnsiToUtf8String(std::string_view ansi)
{
    return platform::LegacyToUtf8(UpToZero(ansi));
}

std::string Utf8ToAnsiString(std::string_view utf8)
{
    return platform::Utf8ToLegacy(UpToZero(utf8));
}

void CopyToField(std::u16string_view text, char16_t* field, std::size_t capacity)
{
    if (field == nullptr || capacity == 0)
        return;
    text = UpToZero(text);
    // One unit is kept for the terminator. With capacity 3, "a" plus a surrogate pair gives n = 2,
    // which would end on the high half, so the check below lowers it to 1.
    std::size_t n = std::min(text.size(), capacity - 1);
    // Do not keep half of a surrogate pair at the cut.
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    std::copy_n(text.data(), n, field);
    // This fill also writes the terminator, as n is at most capacity - 1.
    std::fill(field + n, field + capacity, u'\0');
}

std::u16string_view FieldText(const char16_t* field, std::size_t capacity)
{
    if (field == nullptr)
        return {};
    std::size_t n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return {field, n};
}

}  // namespace teleconsult
