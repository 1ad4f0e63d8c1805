// Text conversion: UTF-8 <-> UTF-16 by hand (hot path), everything else through iconv.
#include <platform/Text.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Stands in for whatever cannot be decoded; three bytes in UTF-8 and one unit in UTF-16, which the
// buffer sizes below rely on.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `p` (n bytes available). Returns the code point and sets `len` to the
// bytes used; on an invalid sequence returns kInvalid and `len` is the length of the maximal
// invalid subpart (at least 1), so one U+FFFD replaces it.
constexpr char32_t kInvalid = 0xFFFFFFFFu;

// Needs at least one byte. The lead byte gives the number of following bytes and the top bits;
// each following byte adds six bits. For E2 82 AC, cp goes from 2 to 2*64 + 2 = 130 and then
// 130*64 + 44 = 8364, which is U+20AC.
inline char32_t DecodeUtf8(const unsigned char* p, std::size_t n, std::size_t& len)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        len = 1;
        return b0;
    }
    std::size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // E0 followed by a byte below A0 would encode a value under U+0800, which has a shorter
        // form. The F0 limit below does the same for values under U+10000.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // at most U+10FFFF
    } else {
        len = 1;
        return kInvalid;
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        // The input ends inside a sequence. The bytes seen so far are used up together, so a lone
        // E2 82 at the end costs one replacement, not two.
        if (i >= n) {
            len = i;
            return kInvalid;
        }
        const unsigned char b = p[i];
        const unsigned char l = (i == 1) ? lo : 0x80;
        const unsigned char h = (i == 1) ? hi : 0xBF;
        if (b < l || b > h) {
            // The offending byte is not counted, because it may start a character of its own: in
            // E2 41 only E2 is replaced and the "A" survives.
            len = i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    len = i;
    return cp;
}

// Writes one to four bytes depending on the size of cp. It does not check cp, so callers must pass
// a valid code point.
inline void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Goes by the start of the name alone, so "utf-8" and "UCS-2LE" both count.
bool IsUnicodeEncoding(std::string_view name)
{
    return StartsWithNoCase(name, "UTF") || StartsWithNoCase(name, "UCS");
}

// Bytes to skip in the input when iconv meets an invalid or unconvertible sequence.
std::size_t SkipLength(std::string_view from, const char* p, std::size_t n)
{
    // The step follows the source encoding's unit size, so that the next iconv call starts on a
    // unit boundary. Encodings not recognised here advance byte by byte.
    std::size_t unit = 1;
    if (StartsWithNoCase(from, "UTF-8") || StartsWithNoCase(from, "UTF8")) {
        std::size_t len = 1;
        // The decoder serves for its length only. A valid character that the target lacks is
        // skipped whole, and a broken one by its invalid part.
        DecodeUtf8(reinterpret_cast<const unsigned char*>(p), n, len);
        unit = len;
    } else if (StartsWithNoCase(from, "UTF-16") || StartsWithNoCase(from, "UCS-2") ||
               StartsWithNoCase(from, "UTF16")) {
        unit = 2;
    } else if (StartsWithNoCase(from, "UTF-32") || StartsWithNoCase(from, "UCS-4") ||
               StartsWithNoCase(from, "UTF32")) {
        unit = 4;
    }
    // Never steps past the end when fewer bytes than one unit remain.
    return unit < n ? unit : n;
}

// An iconv conversion descriptor, closed on scope exit.
class Iconv {
public:
    Iconv(std::string_view to, std::string_view from)
    {
        // iconv_open needs terminated strings, which a string_view does not promise, hence the
        // copies.
        cd_ = iconv_open(std::string(to).c_str(), std::string(from).c_str());
    }
    ~Iconv()
    {
        if (valid()) iconv_close(cd_);
    }
    // Two copies would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null. Check this before passing get() to
    // iconv.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// The replacement character in the target encoding: U+FFFD for Unicode targets, '?' otherwise.
std::string ReplacementFor(std::string_view to)
{
    const bool unicode = IsUnicodeEncoding(to);
    const char* candidates[2] = {unicode ? "\xEF\xBF\xBD" : "?", "?"};
    for (const char* c : candidates) {
        Iconv cd(to, "UTF-8");
        if (!cd.valid()) return {};
        char buffer[16];
        char* in = const_cast<char*>(c);
        std::size_t inLeft = std::strlen(c);
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            // Flush any shift state.
            iconv(cd.get(), nullptr, nullptr, &out, &outLeft);
            return std::string(buffer, out);
        }
    }
    return {};
}

// Converts with replacement. False when an encoding is unknown. `clean` tells whether no
// replacement was needed.
bool Convert(std::string_view from, std::string_view to, std::string_view input, std::string& output, bool& clean)
{
    output.clear();
    clean = true;
    Iconv cd(to, from);
    if (!cd.valid()) return false;
    // Comes after the descriptor check, so an unknown encoding is reported even for empty input.
    if (input.empty()) return true;

    std::string replacement;
    bool haveReplacement = false;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (true) {
        // Worked out anew each round, since a resize may have moved the buffer.
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        // Once the input is used up, a further round only writes the closing shift sequence; this
        // happens when the output was full at that point.
        const std::size_t r = inLeft ? iconv(cd.get(), &in, &inLeft, &out, &outLeft)
                                     : iconv(cd.get(), nullptr, nullptr, &out, &outLeft);
        // Updated before the result is checked, because iconv also writes output in calls that end
        // in an error.
        used = output.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Reset the shift state (stateful encodings) and stop.
                char* o2 = output.data() + used;
                std::size_t l2 = output.size() - used;
                if (iconv(cd.get(), nullptr, nullptr, &o2, &l2) == static_cast<std::size_t>(-1) && errno == E2BIG) {
                    output.resize(output.size() * 2);
                    continue;
                }
                used = output.size() - l2;
                break;
            }
            continue;
        }
        // The output is full. iconv has already moved in and inLeft past what it converted, so the
        // next round goes on from there with a larger buffer.
        if (errno == E2BIG) {
            output.resize(output.size() * 2 + 16);
            continue;
        }
        // EILSEQ (invalid or unconvertible) or EINVAL (truncated at the end): replace.
        clean = false;
        // Built on first need and then reused, so clean input does not pay for a second
        // descriptor.
        if (!haveReplacement) {
            replacement = ReplacementFor(to);
            haveReplacement = true;
        }
        const std::size_t skip = (errno == EINVAL) ? inLeft : SkipLength(from, in, inLeft);
        in += skip;
        inLeft -= skip;
        // Makes room before the copy; doubling and adding the replacement's length is enough even
        // when no free space was left.
        if (output.size() - used < replacement.size()) output.resize(output.size() * 2 + replacement.size());
        std::memcpy(output.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        if (inLeft == 0) {
            char* o2 = output.data() + used;
            std::size_t l2 = output.size() - used;
            iconv(cd.get(), nullptr, nullptr, &o2, &l2);
            used = output.size() - l2;
            break;
        }
    }
    output.resize(used);
    return true;
}

// Lets callers pass null when they do not care whether the text was converted without loss.
void SetOk(bool* ok, bool value)
{
    if (ok) *ok = value;
}

}  // namespace

// Read from the environment on each call. The name is not checked here; an unknown one shows up
// when Convert fails, and its callers then fall back to plain ASCII.
std::string LegacyCodePage()
{
    const char* env = std::getenv("QUENTA_CODEPAGE");
    if (env && *env) return env;
    return "GB18030";
}

// Does not fail on bad input: each invalid part becomes one U+FFFD and ok is set to false.
std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok)
{
    // Never more units than bytes: write into a buffer of that size, then trim.
    std::u16string out(utf8.size(), u'\0');
    char16_t* o = out.data();
    bool clean = true;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            *o++ = p[i++];
            continue;
        }
        std::size_t len = 1;
        char32_t cp = DecodeUtf8(p + i, n - i, len);
        // This test must come before the size test below, since kInvalid is larger than any code
        // point and would otherwise be split into surrogates.
        if (cp == kInvalid) {
            clean = false;
            cp = kReplacement;
        }
        if (cp < 0x10000) {
            *o++ = static_cast<char16_t>(cp);
        } else {
            // Twenty bits remain, ten for each surrogate. U+1F600 leaves 0xF600: the high part
            // 0x3D gives D83D and the low part 0x200 gives DE00.
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += len;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    SetOk(ok, clean);
    return out;
}

// Surrogate pairs are joined into one code point; a surrogate without its partner becomes U+FFFD
// and sets ok to false.
std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok)
{
    // At most three bytes per unit (a pair of units makes four bytes).
    std::string out(utf16.size() * 3, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    bool clean = true;
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = utf16[i];
        if (cp < 0x80) {
            *o++ = static_cast<unsigned char>(cp);
            continue;
        }
        if (cp < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // The bound is tested before the next unit is read, so a high surrogate at the very
            // end counts as lone.
            if (cp <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The index then moves
                // past the low half, so that it is not taken for a lone surrogate.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                ++i;
                *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
                *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                continue;
            }
            cp = kReplacement;  // a lone or reversed surrogate
            clean = false;
        }
        *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
    SetOk(ok, clean);
    return out;
}

// ok turns false when a character had to be replaced, or when the code page is unknown and the
// text is not pure ASCII.
std::string Utf8ToLegacy(std::string_view utf8, bool* ok)
{
    // Every legacy code page we support is a superset of ASCII.
    if (IsAscii(utf8)) {
        SetOk(ok, true);
        return std::string(utf8);
    }
    std::string out;
    bool clean = true;
    if (!Convert("UTF-8", LegacyCodePage(), utf8, out, clean)) {
        // Unknown code page: keep ASCII, replace the rest.
        out.clear();
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        std::size_t i = 0;
        while (i < utf8.size()) {
            std::size_t len = 1;
            // Used for the length, so one character gives one "?" however many bytes it has: a
            // three-byte character becomes a single mark.
            DecodeUtf8(p + i, utf8.size() - i, len);
            out.push_back(p[i] < 0x80 ? static_cast<char>(p[i]) : '?');
            i += len;
        }
        clean = false;
    }
    SetOk(ok, clean);
    return out;
}

std::string LegacyToUtf8(std::string_view legacy, bool* ok)
{
    if (IsAscii(legacy)) {
        SetOk(ok, true);
        return std::string(legacy);
    }
    std::string out;
    bool clean = true;
    if (!Convert(LegacyCodePage(), "UTF-8", legacy, out, clean)) {
        out.clear();
        // Without a known code page there is no telling which bytes belong together, so each byte
        // above 7F gets its own U+FFFD; a two-byte character gives two.
        for (unsigned char c : legacy) {
            if (c < 0x80)
                out.push_back(static_cast<char>(c));
            else
                AppendUtf8(out, kReplacement);
        }
        clean = false;
    }
    SetOk(ok, clean);
    return out;
}

// Goes through UTF-8, so a loss can happen in either step; ok is true only when both were clean.
std::string Utf16ToLegacy(std::u16string_view utf16, bool* ok)
{
    bool ok1 = true, ok2 = true;
    std::string out = Utf8ToLegacy(Utf16ToUtf8(utf16, &ok1), &ok2);
    SetOk(ok, ok1 && ok2);
    return out;
}

std::u16string LegacyToUtf16(std::string_view legacy, bool* ok)
{
    bool ok1 = true, ok2 = true;
    // The inner call runs first and fills ok1 before the flags are combined below.
    std::u16string out = Utf8ToUtf16(LegacyToUtf8(legacy, &ok1), &ok2);
    SetOk(ok, ok1 && ok2);
    return out;
}

// True means that both encodings are known, not that the text came through whole: replacements are
// made without notice. On false the output is empty.
bool ConvertEncoding(std::string_view from, std::string_view to, std::string_view input, std::string& output)
{
    bool clean = true;
    if (!Convert(from, to, input, output, clean)) {
        output.clear();
        return false;
    }
    return true;
}

// Applies the same rules as DecodeUtf8 but stops at the first error and builds no code points.
// Empty input is valid.
bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Skip ASCII eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            // Copied because p + i may not be aligned for a 64-bit read. The mask tests the top
            // bit of all eight bytes, so byte order does not matter.
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        // Refuses continuation bytes in lead position, and C0 and C1, which only start overlong
        // forms.
        if (b0 < 0xC2) return false;
        if (b0 < 0xE0) {
            if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
            continue;
        }
        if (b0 < 0xF0) {
            if (i + 2 >= n) return false;
            const unsigned char b1 = p[i + 1];
            if ((b1 & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
            if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return false;  // overlong, surrogate
            i += 3;
            continue;
        }
        if (b0 < 0xF5) {
            if (i + 3 >= n) return false;
            const unsigned char b1 = p[i + 1];
            if ((b1 & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80) return false;
            if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return false;  // overlong, too large
            i += 4;
            continue;
        }
        return false;
    }
    return true;
}

// Length of the text in a fixed field that need not be terminated: a full field without a zero
// gives its capacity. Null gives 0.
std::size_t FieldLength(const char16_t* field, std::size_t capacity)
{
    if (!field) return 0;
    std::size_t n = 0;
    while (n < capacity && field[n] != 0) ++n;
    return n;
}

std::size_t FieldLength(const char* field, std::size_t capacity)
{
    if (!field) return 0;
    const void* nul = std::memchr(field, 0, capacity);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : capacity;
}

// A length of 0 or less means "not given", and the whole capacity is searched for the terminator.
// A positive length is capped at the capacity, and the text still ends at an earlier zero: length
// 10, capacity 8 and "abc" followed by a zero give "abc".
std::u16string BufferText(const char16_t* buffer, int32_t length, int32_t capacity)
{
    if (buffer == nullptr || capacity <= 0) return {};
    const int32_t limit = length > 0 ? std::min(length, capacity) : capacity;
    return std::u16string(buffer, FieldLength(buffer, static_cast<std::size_t>(limit)));
}

std::string FieldToUtf8(const char16_t* field, std::size_t capacity)
{
    return Utf16ToUtf8(std::u16string_view(field, FieldLength(field, capacity)));
}

// Fills the whole field: the text, cut if need be, then zeros up to the capacity, so it ends in at
// least one zero and keeps no old content. False means that text was cut; replaced bad bytes do
// not count. With no field to write to, only empty text is a success.
bool Utf8ToField(std::string_view utf8, char16_t* field, std::size_t capacity)
{
    if (!field || capacity == 0) return utf8.empty();
    const std::u16string text = Utf8ToUtf16(utf8);
    std::size_t n = text.size();
    bool complete = true;
    if (n > capacity - 1) {
        n = capacity - 1;
        complete = false;
        // Do not split a surrogate pair.
        if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    }
    std::memcpy(field, text.data(), n * sizeof(char16_t));
    std::fill(field + n, field + capacity, char16_t(0));
    return complete;
}

std::string LegacyFieldToUtf8(const char* field, std::size_t capacity)
{
    return LegacyToUtf8(std::string_view(field, FieldLength(field, capacity)));
}

// Follows the contract of Utf8ToField, with the capacity counted in legacy bytes. The text is
// converted in one go, and the slower conversion by character runs only when it does not fit.
bool Utf8ToLegacyField(std::string_view utf8, char* field, std::size_t capacity)
{
    if (!field || capacity == 0) return utf8.empty();
    std::string text = Utf8ToLegacy(utf8);
    bool complete = true;
    if (text.size() > capacity - 1) {
        complete = false;
        // Cut on a character boundary: convert code point by code point until the field is full.
        std::string cut;
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        std::size_t i = 0;
        while (i < utf8.size()) {
            std::size_t len = 1;
            DecodeUtf8(p + i, utf8.size() - i, len);
            const std::string piece = Utf8ToLegacy(utf8.substr(i, len));
            // Stops before the first character that does not fit. In GB18030 with capacity 4, "a"
            // and one two-byte character fill the three usable bytes, and a second such character
            // is left out.
            if (cut.size() + piece.size() > capacity - 1) break;
            cut += piece;
            i += len;
        }
        text = std::move(cut);
    }
    std::memcpy(field, text.data(), text.size());
    // The text is at most capacity - 1 bytes on both paths, so at least one zero is written.
    std::memset(field + text.size(), 0, capacity - text.size());
    return complete;
}

// Folds only A-Z, whatever the locale; bytes above 7F must match exactly. This suits encoding
// names, which StartsWithNoCase compares with it.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Changes A-Z alone, so multi-byte UTF-8 characters pass through unaltered.
std::string ToLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Removes ASCII blanks at both ends and keeps those inside. For text of blanks only, the two ends
// meet and the result is empty.
std::string TrimWhitespace(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace platform
