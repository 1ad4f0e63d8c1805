// Helpers shared by the sources of HolterBase; not part of its interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace holterbase {

// The user's data home: $XDG_DATA_HOME, else $HOME/.local/share (the place of the
// Windows application-data folder). Never created here.
std::filesystem::path DataHome();

// Length of UTF-8 text in UTF-16 units (what the original counted as characters).
std::size_t Utf16Length(std::string_view utf8);
// Cuts UTF-8 text to at most `maxUnits` UTF-16 units, on a code point boundary.
std::string CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

// Floor division and the matching non-negative remainder.
inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

}  // namespace holterbase

namespace holterbase {

// Reads integers from `text` the way sscanf reads a pattern made of "%d", blanks and
// literal characters: "%d" skips blanks and takes an optional sign and digits (clamped to
// the int range), a blank matches any run of blanks, other characters must match. Stops at
// the first mismatch; returns the number of integers read into `out` (at most `max`).
int ScanInts(std::string_view text, std::string_view pattern, int* out, int max);

// Formats one integer with a printf-style pattern holding at most one integer conversion
// (flags, width, precision, length modifiers h/l/ll/I64, conversions d i u x X o); "%%" is a
// percent sign; anything else is copied. Never reads a missing argument.
std::string FormatOneInt(std::string_view pattern, long long value);

// OLE date <-> linear seconds/milliseconds (see OleDateTime.cpp).
bool OleToLinearSeconds(double date, int64_t& seconds);
double LinearMsToOle(int64_t days, int64_t msOfDay);
bool FieldsToOle(int year, int month, int day, int hour, int minute, int second, double& date);

}  // namespace holterbase
