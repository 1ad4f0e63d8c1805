// Helpers shared by the sources of HolterBase.
#include "Internal.h"

#include <cstdlib>

namespace holterbase {

// Supplies the data folder, text measuring in UTF-16 units and small replacements for scanf and
// printf with integers. Utf16Length and CutToUtf16Units walk UTF-8 text by its lead bytes through
// the same helper, so their counts agree. ScanInts and FormatOneInt interpret their patterns
// themselves, so a pattern that does not match its arguments cannot make them read or write
// arguments that are not there. No state is kept between calls.
std::filesystem::path DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset; without HOME the result is /.local/share.
    return std::filesystem::path(home && *home ? home : "/") / ".local" / "share";
}

namespace {
// Byte length of the UTF-8 sequence starting with `lead` (1 for stray bytes) and its
// UTF-16 unit count.
void SequenceOf(unsigned char lead, std::size_t& bytes, std::size_t& units) {
    // Four-byte sequences lie beyond the 16-bit range and take a surrogate pair, hence two units.
    // Continuation bytes are not checked.
    if (lead < 0x80) { bytes = 1; units = 1; }
    else if ((lead & 0xE0) == 0xC0) { bytes = 2; units = 1; }
    else if ((lead & 0xF0) == 0xE0) { bytes = 3; units = 1; }
    else if ((lead & 0xF8) == 0xF0) { bytes = 4; units = 2; }
    else { bytes = 1; units = 1; }
}
}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t b, u;
        SequenceOf(static_cast<unsigned char>(utf8[i]), b, u);
        // A sequence cut off at the end may carry i past the size; the loop then simply stops,
        // with the sequence counted in full.
        i += b;
        units += u;
    }
    return units;
}

std::string CutToUtf16Units(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0, i = 0;
    while (i < utf8.size()) {
        std::size_t b, u;
        SequenceOf(static_cast<unsigned char>(utf8[i]), b, u);
        // A character that would only half fit is left out: one ASCII letter followed by a
        // four-byte character, cut to 2 units, keeps just the letter.
        if (units + u > maxUnits) break;
        if (i + b > utf8.size()) b = utf8.size() - i;
        i += b;
        units += u;
    }
    return std::string(utf8.substr(0, i));
}

}  // namespace holterbase

#include <cctype>
#include <cstring>
#include <climits>
#include <cstdio>

namespace holterbase {

// For example, "12:-3" read with "%d:%d" stores 12 and -3 and returns 2. After a mismatch the
// integers already stored remain valid.
int ScanInts(std::string_view text, std::string_view pattern, int* out, int max) {
    std::size_t t = 0;
    int count = 0;
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        const char pc = pattern[p];
        if (pc == '%' && p + 1 < pattern.size() && pattern[p + 1] == 'd') {
            ++p;
            while (t < text.size() && isBlank(text[t])) ++t;
            bool negative = false;
            std::size_t start = t;
            if (t < text.size() && (text[t] == '+' || text[t] == '-')) negative = text[t++] == '-';
            // A sign without a digit after it is no number and ends the scan.
            if (t >= text.size() || !std::isdigit(static_cast<unsigned char>(text[t]))) {
                (void)start;
                return count;
            }
            long long v = 0;
            while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) {
                // Once v is above INT_MAX it stops growing, which keeps long long from
                // overflowing, while the remaining digits are still consumed.
                if (v <= INT_MAX) v = v * 10 + (text[t] - '0');
                ++t;
            }
            // Negated before clamping, so -2147483648 is read exactly.
            if (negative) v = -v;
            if (v > INT_MAX) v = INT_MAX;
            if (v < INT_MIN) v = INT_MIN;
            if (count < max) out[count] = static_cast<int>(v);
            ++count;
            if (count >= max) return count;
        } else if (isBlank(pc)) {
            while (t < text.size() && isBlank(text[t])) ++t;
        } else {
            if (t >= text.size() || text[t] != pc) return count;
            ++t;
        }
    }
    return count;
}

// For example, "%03d%%" with 7 gives "007%".
std::string FormatOneInt(std::string_view pattern, long long value) {
    std::string result;
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') { result += c; continue; }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') { result += '%'; ++i; continue; }
        // %[flags][width][.precision][length]conversion
        std::size_t j = i + 1;
        std::string spec = "%";
        while (j < pattern.size() && std::strchr("-+ #0", pattern[j]) && pattern[j] != '\0') spec += pattern[j++];
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) spec += pattern[j++];
        if (j < pattern.size() && pattern[j] == '.') {
            spec += pattern[j++];
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) spec += pattern[j++];
        }
        // Length modifiers are dropped and replaced by "ll" below, because the argument is a long
        // long whatever the pattern says.
        if (pattern.substr(j, 3) == "I64") j += 3;
        while (j < pattern.size() && (pattern[j] == 'h' || pattern[j] == 'l' || pattern[j] == 'q' ||
                                      pattern[j] == 'j' || pattern[j] == 'z' || pattern[j] == 't')) ++j;
        // Only the first conversion gets the value: "%d/%d" with 5 gives "5/%d". An overlong
        // specification is also copied as text.
        if (j < pattern.size() && std::strchr("diuxXo", pattern[j]) && !used && spec.size() < 24) {
            spec += "ll";
            spec += pattern[j];
            char buffer[64];
            // At most 63 characters are kept, so a huge width cannot overrun the buffer.
            std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
            result += buffer;
            used = true;
            i = j;
        } else {
            // Not an integer conversion (or a second one): keep the text as it stands.
            result.append(pattern.substr(i, (j < pattern.size() ? j + 1 : j) - i));
            i = j < pattern.size() ? j : pattern.size();
        }
    }
    return result;
}

}  // namespace holterbase
