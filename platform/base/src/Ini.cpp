// Ini files with the private-profile semantics.
//
// One line classifier serves both the document (which keeps every line so a write changes only
// what it must) and the free read functions (which scan the decoded text once and stop at the
// first match, without building a document).
#include <platform/Ini.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace fs = std::filesystem;

namespace platform {
namespace {

enum class LineKind : uint8_t { Blank, Comment, Garbage, Section, Entry };

struct LineView {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // value, trimmed, quotes kept
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

inline std::string_view Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Next line of `text` from `pos`, without its end (CR LF, LF or CR alone). False at the end.
inline bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    const std::size_t n = text.size();
    if (pos >= n) return false;
    const char* begin = text.data() + pos;
    const std::size_t left = n - pos;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
    const char* end = lf ? lf : begin + left;
    // A CR before the LF ends the line too (CR LF, or a CR-only line end).
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
    std::size_t length, skip;
    if (cr) {
        length = static_cast<std::size_t>(cr - begin);
        skip = (cr + 1 == lf) ? 2 : 1;
    } else {
        length = static_cast<std::size_t>(end - begin);
        skip = lf ? 1 : 0;
    }
    line = std::string_view(begin, length);
    pos += length + skip;
    return true;
}

// True when the line is a section header candidate (first non-blank character '[').
inline bool MaybeSection(std::string_view line)
{
    std::size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    return b < line.size() && line[b] == '[';
}

inline LineView Classify(std::string_view line)
{
    LineView view;
    std::size_t b = 0;
    while (b < line.size() && IsBlank(line[b])) ++b;
    if (b == line.size()) return view;  // blank
    const char first = line[b];
    if (first == ';') {
        view.kind = LineKind::Comment;
        return view;
    }
    if (first == '[') {
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > b) {
            view.kind = LineKind::Section;
            view.name = Trim(line.substr(b + 1, close - b - 1));
            return view;
        }
        // No closing bracket: read it like any other line.
    }
    const std::size_t eq = line.find('=', b);
    if (eq == std::string_view::npos) {
        view.kind = LineKind::Garbage;
        return view;
    }
    view.name = Trim(line.substr(b, eq - b));
    if (view.name.empty()) {
        view.kind = LineKind::Garbage;
        return view;
    }
    view.kind = LineKind::Entry;
    view.value = Trim(line.substr(eq + 1));
    return view;
}

// Simple lower-case mapping of the two-byte UTF-8 letters that have case (Latin-1, Latin
// Extended-A, Greek, Cyrillic), so names match whatever their letter case the way Windows
// compared them. Anything else maps to itself.
inline char32_t FoldLetter(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;  // no simple pair
        if (c == 0x178) return 0xFF;
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddUpper ? ((c & 1) ? c + 1 : c) : ((c & 1) ? c : c + 1);
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c == 0x3C2) return 0x3C3;  // final sigma
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c & 1) ? c : c + 1;
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
    return c;
}

// Next unit of a name for comparison: a folded letter, or a raw byte (tagged above the
// Unicode range) for anything that is not a one- or two-byte UTF-8 character.
inline char32_t NextNameUnit(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return (b0 >= 'A' && b0 <= 'Z') ? b0 + 32u : b0;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < s.size()) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if ((b1 & 0xC0) == 0x80) {
            i += 2;
            return FoldLetter((static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F));
        }
    }
    ++i;
    return 0x110000u + b0;
}

// Section and key names are equal whatever their letter case.
inline bool NamesEqual(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80) {  // the common case
            if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
            ++i;
            ++j;
            continue;
        }
        if (NextNameUnit(a, i) != NextNameUnit(b, j)) return false;
    }
    return i == a.size() && j == b.size();
}

// A name in one form for every letter case (for sets of names).
std::string FoldKey(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t u = NextNameUnit(s, i);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x110000) {  // folded letters above U+07FF do not occur; keep it total
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(u - 0x110000u));
        }
    }
    return out;
}

// A value in matching single or double quotes loses them.
inline std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// GetPrivateProfileInt's reading of a value: leading blanks, a sign, decimal digits up to the
// first non-digit. The digits accumulate in 32 bits and wrap, as the original's did.
int ParseProfileInt(std::string_view v)
{
    std::size_t i = 0;
    while (i < v.size() && static_cast<unsigned char>(v[i]) <= ' ') ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
    }
    uint32_t result = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) result = result * 10u + static_cast<uint32_t>(v[i] - '0');
    return static_cast<int>(negative ? 0u - result : result);
}

// A name or value written into the file must stay on its line.
std::string OneLine(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

enum class ReadResult { Ok, Missing, Error };

void ReportOversizedFile(const fs::path& file, uint64_t size)
{
    std::fprintf(stderr, "ini: %s holds %llu bytes or more, beyond the %llu an ini file may hold; not read\n",
                 file.c_str(), static_cast<unsigned long long>(size),
                 static_cast<unsigned long long>(kIniMaxFileBytes));
}

// Reads a regular file whole. A file beyond kIniMaxFileBytes (when opened, or grown past it
// while being read) is refused as unreadable before it fills memory.
ReadResult ReadWholeFile(const fs::path& file, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block us
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Error;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Error;
    }
    if (static_cast<uint64_t>(st.st_size) > kIniMaxFileBytes) {
        ::close(fd);
        ReportOversizedFile(file, static_cast<uint64_t>(st.st_size));
        return ReadResult::Error;
    }
    // Ask for one byte more than the size: a read that returns exactly the size has met the
    // end without another call; a file that grew meanwhile is read to its new end.
    const std::size_t expected = static_cast<std::size_t>(st.st_size);
    bytes.resize(expected + 1);
    std::size_t used = 0;
    while (true) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes.clear();
            return ReadResult::Error;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > kIniMaxFileBytes) {
            ::close(fd);
            bytes.clear();
            ReportOversizedFile(file, used);
            return ReadResult::Error;
        }
        if (used == expected && expected > 0 && used < bytes.size()) break;
    }
    ::close(fd);
    bytes.resize(used);
    return ReadResult::Ok;
}

// Turns file bytes into UTF-8 text and tells the encoding they were in.
IniEncoding Decode(std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        std::u16string units((bytes.size() - 2) / 2, u'\0');
        std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
        std::string text = Utf16ToUtf8(units);
        if ((bytes.size() - 2) % 2 != 0) text += "\xEF\xBF\xBD";  // a lone last byte
        bytes = std::move(text);
        return IniEncoding::Utf16LE;
    }
    if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        bytes.erase(0, 3);
        return IniEncoding::Utf8Bom;
    }
    if (IsValidUtf8(bytes)) return IniEncoding::Utf8;
    bytes = LegacyToUtf8(bytes);
    return IniEncoding::Legacy;
}

std::string Encode(const std::string& text, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Utf8:
        return text;
    case IniEncoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text;
    case IniEncoding::Utf16LE: {
        const std::u16string units = Utf8ToUtf16(text);
        std::string out(2 + units.size() * 2, '\0');
        out[0] = static_cast<char>(0xFF);
        out[1] = static_cast<char>(0xFE);
        std::memcpy(out.data() + 2, units.data(), units.size() * 2);
        return out;
    }
    case IniEncoding::Legacy:
        return Utf8ToLegacy(text);
    }
    return text;
}

// Reads and decodes a file for the free read functions.
bool LoadText(const fs::path& file, std::string& text)
{
    if (ReadWholeFile(file, text) != ReadResult::Ok) return false;
    Decode(text);
    return true;
}

// Scans decoded text for the first section called `section`; calls `onEntry(view)` for each
// line of it until `onEntry` returns false. Returns false when the section is missing.
template <typename OnLine>
bool ScanSection(std::string_view text, std::string_view section, OnLine onLine)
{
    std::size_t pos = 0;
    std::string_view line;
    bool inside = false;
    while (NextLine(text, pos, line)) {
        // Outside the section only headers matter, and they are cheap to spot.
        if (!inside && !MaybeSection(line)) continue;
        const LineView view = Classify(line);
        if (view.kind == LineKind::Section) {
            if (inside) return true;
            inside = NamesEqual(view.name, section);
            continue;
        }
        if (inside && !onLine(view)) return true;
    }
    return inside;
}

// An exclusive advisory lock on a folder, held for the scope.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
    {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

std::mutex& WriteLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

// --- IniDocument -------------------------------------------------------------------------

struct IniDocument::Impl {
    struct Line {
        std::string raw;
        LineKind kind = LineKind::Blank;
        uint32_t nameOffset = 0, nameLength = 0, valueOffset = 0, valueLength = 0;

        std::string_view Name() const { return std::string_view(raw).substr(nameOffset, nameLength); }
        std::string_view Value() const { return std::string_view(raw).substr(valueOffset, valueLength); }
    };

    std::vector<Line> lines;
    IniEncoding encoding = IniEncoding::Utf8;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static Line MakeLine(std::string raw)
    {
        Line line;
        line.raw = std::move(raw);
        const LineView view = Classify(line.raw);
        line.kind = view.kind;
        const char* base = line.raw.data();
        if (view.kind == LineKind::Section || view.kind == LineKind::Entry) {
            line.nameOffset = static_cast<uint32_t>(view.name.data() - base);
            line.nameLength = static_cast<uint32_t>(view.name.size());
        }
        if (view.kind == LineKind::Entry) {
            line.valueOffset = static_cast<uint32_t>(view.value.data() - base);
            line.valueLength = static_cast<uint32_t>(view.value.size());
        }
        return line;
    }

    void Parse(std::string_view text)
    {
        lines.clear();
        std::size_t pos = 0;
        std::string_view line;
        while (NextLine(text, pos, line)) lines.push_back(MakeLine(std::string(line)));
    }

    std::size_t FindSection(std::string_view name) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Section && NamesEqual(lines[i].Name(), name)) return i;
        return npos;
    }

    // Index of the next section header after `header`, or the line count.
    std::size_t SectionEnd(std::size_t header) const
    {
        std::size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != LineKind::Section) ++i;
        return i;
    }

    std::size_t FindKey(std::size_t header, std::string_view key) const
    {
        for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::Section; ++i)
            if (lines[i].kind == LineKind::Entry && NamesEqual(lines[i].Name(), key)) return i;
        return npos;
    }

    bool SetValue(std::string_view section, std::string_view key, std::string_view value)
    {
        const std::string sectionName = OneLine(Trim(section));
        const std::string keyName = OneLine(Trim(key));
        const std::string text = OneLine(value);
        if (keyName.empty()) return false;
        const std::size_t header = FindSection(sectionName);
        if (header == npos) {
            lines.push_back(MakeLine("[" + sectionName + "]"));
            lines.push_back(MakeLine(keyName + "=" + text));
            return true;
        }
        const std::size_t at = FindKey(header, keyName);
        if (at != npos) {
            if (lines[at].Value() == Trim(text)) return false;
            lines[at] = MakeLine(std::string(lines[at].Name()) + "=" + text);
            return true;
        }
        // A new key goes after the last non-blank line of the section.
        std::size_t insert = SectionEnd(header);
        while (insert > header + 1 && lines[insert - 1].kind == LineKind::Blank) --insert;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), MakeLine(keyName + "=" + text));
        return true;
    }

    // Deletes the key (every copy of it in the section that reads use). True when changed.
    bool DeleteKey(std::string_view section, std::string_view key)
    {
        const std::size_t header = FindSection(Trim(section));
        if (header == npos) return false;
        const std::string_view keyName = Trim(key);
        bool changed = false;
        for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::Section;) {
            if (lines[i].kind == LineKind::Entry && NamesEqual(lines[i].Name(), keyName)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
        return changed;
    }

    // Deletes every section of that name with all its lines. True when changed.
    bool DeleteSection(std::string_view section)
    {
        const std::string_view name = Trim(section);
        bool changed = false;
        std::vector<Line> kept;
        kept.reserve(lines.size());
        bool dropping = false;
        for (Line& line : lines) {
            if (line.kind == LineKind::Section) dropping = NamesEqual(line.Name(), name);
            if (dropping)
                changed = true;
            else
                kept.push_back(std::move(line));
        }
        lines = std::move(kept);
        return changed;
    }
};

IniDocument::IniDocument() : d(std::make_unique<Impl>()) {}
IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;
// A moved-from document copies as an empty one.
IniDocument::IniDocument(const IniDocument& other)
    : d(other.d ? std::make_unique<Impl>(*other.d) : std::make_unique<Impl>())
{
}
IniDocument& IniDocument::operator=(const IniDocument& other)
{
    if (this != &other) d = other.d ? std::make_unique<Impl>(*other.d) : std::make_unique<Impl>();
    return *this;
}

bool IniDocument::Load(const fs::path& file)
{
    if (!d) d = std::make_unique<Impl>();
    std::string bytes;
    if (ReadWholeFile(file, bytes) != ReadResult::Ok) {
        d->lines.clear();
        d->encoding = IniEncoding::Utf8;
        return false;
    }
    d->encoding = Decode(bytes);
    d->Parse(bytes);
    return true;
}

void IniDocument::Parse(std::string_view utf8Text)
{
    if (!d) d = std::make_unique<Impl>();
    d->Parse(utf8Text);
}

bool IniDocument::Save(const fs::path& file) const
{
    return WriteFileAtomically(file, Encode(ToText(), Encoding()));
}

std::string IniDocument::ToText() const
{
    std::string text;
    if (!d) return text;
    std::size_t size = 0;
    for (const auto& line : d->lines) size += line.raw.size() + 2;
    text.reserve(size);
    for (const auto& line : d->lines) {
        text += line.raw;
        text += "\r\n";
    }
    return text;
}

IniEncoding IniDocument::Encoding() const { return d ? d->encoding : IniEncoding::Utf8; }

void IniDocument::SetEncoding(IniEncoding encoding)
{
    if (!d) d = std::make_unique<Impl>();
    d->encoding = encoding;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const
{
    if (!d) return std::nullopt;
    const std::size_t header = d->FindSection(Trim(section));
    if (header == Impl::npos) return std::nullopt;
    const std::size_t at = d->FindKey(header, Trim(key));
    if (at == Impl::npos) return std::nullopt;
    return std::string(Unquote(d->lines[at].Value()));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    std::optional<std::string> value = Get(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int IniDocument::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Get(section, key);
    if (!value || value->empty()) return defaultValue;
    return ParseProfileInt(*value);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    if (!d) d = std::make_unique<Impl>();
    if (value)
        d->SetValue(section, key, *value);
    else
        d->DeleteKey(section, key);
}

void IniDocument::RemoveSection(std::string_view section)
{
    if (d) d->DeleteSection(section);
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    if (!d) return names;
    std::unordered_set<std::string> seen;
    for (const auto& line : d->lines) {
        if (line.kind != LineKind::Section) continue;
        if (seen.insert(FoldKey(line.Name())).second) names.emplace_back(line.Name());
    }
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    auto entries = Section(section);
    if (!entries) return names;
    names.reserve(entries->size());
    for (auto& entry : *entries) names.push_back(std::move(entry.first));
    return names;
}

std::optional<std::vector<std::pair<std::string, std::string>>> IniDocument::Section(std::string_view section) const
{
    if (!d) return std::nullopt;
    const std::size_t header = d->FindSection(Trim(section));
    if (header == Impl::npos) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_set<std::string> seen;
    for (std::size_t i = header + 1; i < d->lines.size() && d->lines[i].kind != LineKind::Section; ++i) {
        const auto& line = d->lines[i];
        if (line.kind != LineKind::Entry) continue;
        if (seen.insert(FoldKey(line.Name())).second) entries.emplace_back(line.Name(), line.Value());
    }
    return entries;
}

bool IniDocument::HasSection(std::string_view section) const
{
    return d && d->FindSection(Trim(section)) != Impl::npos;
}

// --- Free functions ----------------------------------------------------------------------

std::optional<std::string> IniGet(const fs::path& file, std::string_view section, std::string_view key)
{
    std::string text;
    if (!LoadText(file, text)) return std::nullopt;
    const std::string_view sectionName = Trim(section);
    const std::string_view keyName = Trim(key);
    std::optional<std::string> result;
    ScanSection(text, sectionName, [&](const LineView& view) {
        if (view.kind == LineKind::Entry && NamesEqual(view.name, keyName)) {
            result.emplace(Unquote(view.value));
            return false;
        }
        return true;
    });
    return result;
}

std::string IniGetString(const fs::path& file, std::string_view section, std::string_view key,
                         std::string_view defaultValue)
{
    std::optional<std::string> value = IniGet(file, section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int IniGetInt(const fs::path& file, std::string_view section, std::string_view key, int defaultValue)
{
    const std::optional<std::string> value = IniGet(file, section, key);
    if (!value || value->empty()) return defaultValue;
    return ParseProfileInt(*value);
}

bool IniWriteString(const fs::path& file, std::string_view section, std::optional<std::string_view> key,
                    std::optional<std::string_view> value)
{
    // Read-modify-write of a file must not interleave with another writer's: threads of this
    // process hold the write lock, other processes are kept out by a lock on the folder (the
    // file itself is replaced by each write, so it cannot carry the lock).
    std::lock_guard lock(WriteLock());
    FolderLock folderLock(file.has_parent_path() ? file.parent_path() : fs::path("."));
    std::string bytes;
    const ReadResult read = ReadWholeFile(file, bytes);
    if (read == ReadResult::Error) return false;  // never replace a file we could not read
    IniDocument document;
    if (read == ReadResult::Ok) {
        document.SetEncoding(Decode(bytes));
        document.Parse(bytes);
    }
    const std::string before = document.ToText();
    if (!key)
        document.RemoveSection(section);
    else
        document.Set(section, *key, value);
    // Nothing changed: leave the file (and a missing file) alone.
    if (document.ToText() == before) return true;
    return document.Save(file);
}

std::vector<std::string> IniSectionNames(const fs::path& file)
{
    std::vector<std::string> names;
    std::string text;
    if (!LoadText(file, text)) return names;
    std::unordered_set<std::string> seen;
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(text, pos, line)) {
        const LineView view = Classify(line);
        if (view.kind == LineKind::Section && seen.insert(FoldKey(view.name)).second) names.emplace_back(view.name);
    }
    return names;
}

std::optional<std::vector<std::pair<std::string, std::string>>> IniGetSection(const fs::path& file,
                                                                             std::string_view section)
{
    std::string text;
    if (!LoadText(file, text)) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_set<std::string> seen;
    const bool found = ScanSection(text, Trim(section), [&](const LineView& view) {
        if (view.kind == LineKind::Entry && seen.insert(FoldKey(view.name)).second)
            entries.emplace_back(view.name, view.value);
        return true;
    });
    if (!found) return std::nullopt;
    return entries;
}

}  // namespace platform
