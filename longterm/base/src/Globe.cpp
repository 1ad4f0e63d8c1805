// General helpers and the scoped lock.
#include <HolterBase/Globe.h>

#include <HolterBase/VelmoraDateTime.h>

#include "Internal.h"

#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/Time.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Splits at every occurrence of `separator` (an empty separator gives the whole text).
std::vector<std::string> RawParts(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // Without this exit the loop would never end: an empty separator is found at `start` each time
    // and moves it on by nothing.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    // Gives one part more than there are separators, empty ones included: "a;;b;" yields "a", "",
    // "b" and "". The callers decide what to do with the empty parts.
    while (true) {
        const std::size_t pos = text.find(separator, start);
        if (pos == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
    return parts;
}

// Both slash styles count, so paths written with backslashes can be taken apart as well.
std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

platform::SystemTime Today() { return platform::LocalNow(); }

// Uses the re-entrant localtime_r, so threads do not share a result buffer. False means the time
// cannot be expressed as a calendar date, and the callers then return an empty text.
bool LocalTm(int64_t seconds, std::tm& tm) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &tm) != nullptr;
}

}  // namespace

// Appends to `pieces` without clearing it and returns only the number added by this call. Parts
// are trimmed before the test for emptiness, so " 1; ;2;" adds "1" and "2".
int CGlobe::StringPartition(std::vector<std::string>& pieces, const std::string& text, const std::string& separator) {
    int added = 0;
    for (const auto& part : RawParts(text, separator)) {
        std::string trimmed = platform::TrimWhitespace(part);
        if (trimmed.empty()) continue;
        pieces.push_back(std::move(trimmed));
        ++added;
    }
    return added;
}

// Unlike StringPartition it replaces the old content and keeps blanks: a part of spaces only is
// not empty here and stays.
void CGlobe::SplitString(const std::string& text, std::vector<std::string>& array, const std::string& separator) {
    array.clear();
    for (auto& part : RawParts(text, separator))
        if (!part.empty()) array.push_back(std::move(part));
}

void CGlobe::CombineStrings(const std::vector<std::string>& array, std::string& result, const std::string& separator) {
    result.clear();
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i) result += separator;
        result += array[i];
    }
}

// Tells whether the text starts with a number that differs from zero by more than 0.0001, not
// whether it consists of digits: "12abc" gives 1, while "0" and "abc" give 0.
int CGlobe::IsDigit(const std::string& text, int) {
    // Read like atof: leading blanks, an optional sign, the longest number; else 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // from_chars accepts a leading minus but no plus, so the plus has to be skipped by hand.
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc()) value = 0.0;
    return (value < -0.0001 || value > 0.0001) ? 1 : 0;
}

char16_t* CGlobe::Char2Tchar(char16_t* buffer, const char* multibyte, int size) {
    // An unusable buffer is handed back untouched. A null source is not an error; it is converted
    // as an empty text.
    if (!buffer || size <= 0) return buffer;
    platform::Utf8ToField(multibyte ? platform::LegacyToUtf8(multibyte) : std::string(), buffer,
                          static_cast<std::size_t>(size));
    return buffer;
}

std::string CGlobe::Char2Tchar(const char* multibyte) { return multibyte ? platform::LegacyToUtf8(multibyte) : std::string(); }

char* CGlobe::Tchar2Char(char* buffer, const char16_t* wide, int size) {
    if (!buffer || size <= 0) return buffer;
    platform::Utf8ToLegacyField(wide ? platform::Utf16ToUtf8(wide) : std::string(), buffer,
                                static_cast<std::size_t>(size));
    return buffer;
}

std::string CGlobe::Tchar2Char(const std::string& text) { return platform::Utf8ToLegacy(text); }

std::u16string CGlobe::mbcs_to_unicode(const std::string& multibyte) {
    return multibyte.empty() ? std::u16string() : platform::LegacyToUtf16(multibyte);
}

std::string CGlobe::unicode_to_mbcs(const std::u16string& wide) {
    return wide.empty() ? std::string() : platform::Utf16ToLegacy(wide);
}

std::u16string CGlobe::UTF8ToUnicode(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }
std::string CGlobe::UnicodeToUTF8(const std::u16string& wide) { return platform::Utf16ToUtf8(wide); }
std::string CGlobe::mbcs_to_utf8(const std::string& multibyte) { return platform::LegacyToUtf8(multibyte); }
std::string CGlobe::utf8_to_mbcs(const std::string& utf8) { return platform::Utf8ToLegacy(utf8); }

void CGlobe::MChar2WChar(const char* multibyte, char16_t** out) {
    if (!multibyte || !out) return;
    const std::u16string wide = platform::LegacyToUtf16(multibyte);
    // The array belongs to the caller, who must release it with delete[]. The extra element holds
    // the terminator. On a null argument the method has already returned and `*out` keeps its old
    // value.
    auto* array = new char16_t[wide.size() + 1];
    std::memcpy(array, wide.data(), wide.size() * sizeof(char16_t));
    array[wide.size()] = u'\0';
    *out = array;
}

void CGlobe::WChar2MChar(const char16_t* wide, char** out) {
    if (!wide || !out) return;
    const std::string multibyte = platform::Utf16ToLegacy(wide);
    // As in MChar2WChar, the caller owns this array and frees it with delete[].
    auto* array = new char[multibyte.size() + 1];
    std::memcpy(array, multibyte.data(), multibyte.size());
    array[multibyte.size()] = '\0';
    *out = array;
}

// The packed date holds the year in its upper 16 bits; the month and day below it do not enter the
// result.
int CGlobe::GetAge(uint32_t packedBirth) { return Today().year - static_cast<int>(packedBirth >> 16); }

uint32_t CGlobe::GetBirthDay(int age) {
    const platform::SystemTime now = Today();
    const int year = now.year - age;
    // Today's month and day may not exist in the birth year: on 29 February an age of 1 leads to a
    // year without that day. Such a date, or a year outside 100..9999, gives 0xFFFFFFFF.
    if (year < 100 || year > 9999 || !platform::IsValidDate(year, now.month, now.day)) return 0xFFFFFFFFu;
    // Year in the upper 16 bits, then one byte each for month and day: 1980-06-15 becomes
    // 0x07BC060F. SetDate packs the same way.
    return static_cast<uint32_t>(year) << 16 | static_cast<uint32_t>(now.month) << 8 | static_cast<uint32_t>(now.day);
}

std::string CGlobe::CalAge(const std::string& birth) {
    std::vector<std::string> parts;
    // Fewer than three non-empty parts give an empty text, which a caller can tell from the "0"
    // returned further down.
    if (StringPartition(parts, birth, "-") < 3) return {};
    int f[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) holterbase::ScanInts(parts[i], "%d", &f[i], 1);
    const platform::SystemTime now = Today();
    int diff = now.year - f[0];
    if (diff >= 1) return std::to_string(diff);
    diff = now.month - f[1];
    if (diff >= 1) return std::to_string(diff);
    diff = now.day - f[2];
    if (diff >= 1) return std::to_string(diff);
    return "0";
}

std::string CGlobe::GetBirthdayStr(int64_t seconds) {
    std::tm tm{};
    if (!LocalTm(seconds, tm)) return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

std::string CGlobe::GetTimeStr(int64_t seconds) {
    std::tm tm{};
    if (!LocalTm(seconds, tm)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

int64_t CGlobe::GetTimeTimeT(int year, int month, int day, int hour, int minute, int second) {
    // Checked beforehand because mktime would not refuse such fields but normalise them, turning
    // 31 April into 1 May.
    if (!platform::IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return kInvalidTime;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies at that local
    // time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Returns the packed date, or 0 when a number or a "-" is missing. Text after the day is ignored.
uint32_t CGlobe::SetDate(const std::string& text) {
    // "%04d-%02d-%02d": each number at most as wide as its field.
    std::size_t i = 0;
    auto number = [&](int width, int& out) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            negative = text[i] == '-';
            ++i;
            // The sign uses up one place of the field, as in scanf, so a field of width 2 holds a
            // sign and one digit.
            --width;
        }
        int digits = 0, value = 0;
        while (digits < width && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        out = negative ? -value : value;
        return digits > 0;
    };
    int y, m, d;
    if (!number(4, y)) return 0;
    // The "-" must be consumed here, or number() would take it for the sign of the month.
    if (i >= text.size() || text[i++] != '-') return 0;
    if (!number(2, m)) return 0;
    if (i >= text.size() || text[i++] != '-') return 0;
    if (!number(2, d)) return 0;
    // The masks keep month and day within their own bytes, so they cannot spill into their
    // neighbours. "2024-05-06" becomes 0x07E80506.
    return static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(m) & 0xFF) << 8 | (static_cast<uint32_t>(d) & 0xFF);
}

bool CGlobe::CTimeToFileTime(int64_t seconds, uint64_t& fileTime) {
    constexpr int64_t kFrom1601 = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
    // The lower limit keeps the sum below from going negative; the upper one keeps the product
    // within the signed 64-bit range.
    if (seconds < -kFrom1601 || seconds > (INT64_MAX / 10000000) - kFrom1601) return false;
    // File times count steps of 100 nanoseconds, ten million to the second. Second 0 of 1970
    // becomes 116444736000000000.
    fileTime = static_cast<uint64_t>(seconds + kFrom1601) * 10000000ULL;
    return true;
}

bool CGlobe::SetFileLastWriteTime(const std::string& path, int64_t seconds) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; only the modification time, the second entry, is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    const bool ok = ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

int64_t CGlobe::GetTickCount() { return static_cast<int64_t>(platform::TickCount64()); }

std::string CGlobe::GetCurPathName() { return platform::ProgramFolder().string() + "/"; }

// Returns the program's folder, not a file name. Trailing slashes are removed, unlike in
// GetCurPathName, which ends with one; a lone "/" stays.
std::string CGlobe::GetModuleFileNameEx() {
    std::string folder = platform::ProgramFolder().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Keeps the last separator, so this result followed by GetFileName gives the whole path again.
// Without a separator the folder part is empty.
std::string CGlobe::GetFilePath(const std::string& path) {
    const std::size_t pos = LastSeparator(path);
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string CGlobe::GetFileName(const std::string& path) {
    const std::size_t pos = LastSeparator(path);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// The extension comes without its dot: "a.tar.gz" gives "gz". A path without a dot is returned
// whole, not as an empty text.
std::string CGlobe::GetFileExtName(const std::string& path) {
    const std::size_t pos = path.rfind('.');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string CGlobe::GetAppDataPath() { return (holterbase::DataHome() / "VelmoraEcgLab").string() + "/"; }

// True for folders too, since stat succeeds on anything that exists; a symbolic link counts only
// if its target exists.
bool CGlobe::FileExist(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Appends to `files` without clearing it, which lets the recursion gather everything in one list.
// False means that `folder` itself could not be opened.
bool CGlobe::EnumAllFiles(const std::string& folder, std::vector<std::string>& files) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    std::string base = folder;
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        const std::string full = base + "/" + name;
        // Symbolic links to folders are not followed, so a link loop cannot recurse for ever.
        const auto status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            // Folders whose name starts with a dot are not entered, though files named that way
            // are listed. The result is ignored, so a subfolder that cannot be opened does not end
            // the search.
            if (!name.empty() && name[0] != '.') EnumAllFiles(full, files);
        } else {
            files.push_back(full);
        }
    }
    return true;
}

bool CGlobe::CreateRelativeDirectorys(const std::string& path) {
    std::vector<std::string> parts;
    SplitString(path, parts, "/");
    std::vector<std::string> all;
    for (const auto& p : parts) {
        std::vector<std::string> sub;
        SplitString(p, sub, "\\");
        all.insert(all.end(), sub.begin(), sub.end());
    }
    if (all.empty()) return false;
    // Splitting drops the empty part before a leading separator, so the root is put back here;
    // otherwise an absolute path would be created below the current folder.
    std::string folder = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ? "/" : "";
    // The last part is taken as a file name and not created: "a/b/c.txt" creates "a" and "a/b". A
    // trailing slash does not change that, so "a/b/" creates only "a".
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        folder += all[i];
        std::error_code ec;
        fs::create_directory(folder, ec);  // an existing folder is no error
        folder += "/";
    }
    return true;
}

std::string CGlobe::NewGuid() {
    unsigned char b[16];
    // random_device may throw when no random source is available; the caller then gets an empty
    // text.
    try {
        std::random_device device;
        for (int i = 0; i < 16; i += 4) {
            const uint32_t r = device();
            std::memcpy(b + i, &r, 4);
        }
    } catch (...) {
        return {};
    }
    // Six bits are fixed: these four mark version 4, the two in byte 8 the standard variant. The
    // other 122 stay random.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // random GUID
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

void CGlobe::WriteLog(const std::string&) {}

float CGlobe::GetMean(const std::vector<int>& values) {
    if (values.empty()) return 0.0f;
    double sum = 0.0;
    // Summing in double avoids the overflow an int sum would reach with many large values.
    for (int v : values) sum += v;
    return static_cast<float>(sum / static_cast<double>(values.size()));
}

// The sample standard deviation, divided by n - 1, which is why fewer than two values give 0. For
// 800, 820 and 840 the squares add up to 800, half of that is 400, and the result is 20.
float CGlobe::GetSTD(const std::vector<int>& values) {
    if (values.size() < 2) return 0.0f;
    const double mean = GetMean(values);
    double squares = 0.0;
    for (int v : values) squares += (v - mean) * (v - mean);
    return static_cast<float>(std::sqrt(squares / static_cast<double>(values.size() - 1)));
}

// Euclid's algorithm on the absolute values: 12 and 18 go through (18, 12) and (12, 6) to 6. If
// one number is 0 the other is returned, and two zeros give 0.
int CGlobe::CalcuCommonDivisor(int a, int b) {
    // Widened before the sign changes, because the smallest int has no positive counterpart in
    // int.
    long long x = a < 0 ? -static_cast<long long>(a) : a;
    long long y = b < 0 ? -static_cast<long long>(b) : b;
    while (y != 0) {
        const long long r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int>(x);
}

// Inverts each colour byte and clears the top byte: 0x3B4AFE becomes 0xC4B501.
uint32_t CGlobe::ColorNegation(uint32_t colour) {
    const uint32_t r = 255 - (colour & 0xFF), g = 255 - ((colour >> 8) & 0xFF), b = 255 - ((colour >> 16) & 0xFF);
    return r | g << 8 | b << 16;
}

int64_t CGlobe::SampleOffsetMs(int index, int rate) {
    if (rate <= 0) return 0;
    // Whole seconds are computed in integers and only the rest goes through float, so a large
    // index loses no precision. Index 1000 at rate 256 is 3 s plus 232 samples, 906.25 ms, cut to
    // 3906 ms.
    const int64_t whole = static_cast<int64_t>(index / rate) * 1000;
    const float fraction = static_cast<float>(index % rate) * 1000.0f / static_cast<float>(rate);
    return whole + static_cast<int64_t>(fraction);
}

void CGlobe::Point2Time(std::string& text, const CVelmoraDateTime& begin, int index, int rate, const char* format) {
    int64_t value;
    // The text variants take their time from the int64_t overload, so text and number agree for
    // the same sample.
    Point2Time(value, begin, index, rate);
    text = CVelmoraDateTime(value, 0).Format(format, nullptr);
}

void CGlobe::Point2Time(int64_t& value, const CVelmoraDateTime& begin, int index, int rate) {
    value = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), SampleOffsetMs(index, rate));
}

void CGlobe::Point2Time(int64_t& value, std::string& text, const CVelmoraDateTime& begin, int index, int rate) {
    Point2Time(value, begin, index, rate);
    text = CVelmoraDateTime(value, 0).Format("%H:%M:%S", nullptr);
}

void CGlobe::Time2Point(int& index, int64_t value, const CVelmoraDateTime& begin, int rate) {
    int64_t offset = CVelmoraDateTime::SpanTime(begin.GetDateTime(), value);
    if (offset < 0) offset += CVelmoraDateTime::kMsPerDay;  // a time of day before the begin is the next day
    // `offset` makes the product 64 bits wide; a day of milliseconds times a rate of 200 would not
    // fit in 32. An offset of 1500 ms at that rate is index 300.
    index = static_cast<int>(offset * rate / 1000);
}

// Compares hours on the clock, not the distance between the samples: with a begin of 10:59:50 and
// a rate of 200, indexes 0 and 4000 are 20 s apart and in different hours.
bool CGlobe::RPointInSameHour(const CVelmoraDateTime& begin, int rate, int first, int second) {
    int64_t a, b;
    Point2Time(a, begin, first, rate);
    Point2Time(b, begin, second, rate);
    return CVelmoraDateTime::MsOf(a) / 3600000 == CVelmoraDateTime::MsOf(b) / 3600000;
}

CAutoLock::CAutoLock(CCriticalSection& section, bool tryOnly) : CAutoLock(&section, tryOnly) {}

CAutoLock::CAutoLock(CCriticalSection* section, bool tryOnly) : m_section(section) {
    if (!m_section) return;
    if (tryOnly) {
        // A failed try leaves the object without the lock and reports nothing, so a caller passing
        // `tryOnly` has to ask IsLock before touching the guarded data.
        m_locked = m_section->try_lock() ? 1 : 0;
    } else {
        m_section->lock();
        m_locked = 1;
    }
}

// Releases only what this object still holds, so an earlier DoUnLock or a failed try is not
// unlocked again. The section must outlive this object.
CAutoLock::~CAutoLock() { DoUnLock(); }

// Does nothing when the lock is already held here, so one DoUnLock is enough however often this is
// called. After a failed try it waits for the section. The result is 1 even without a section.
int CAutoLock::DoLock(int) {
    if (!m_locked && m_section) {
        m_section->lock();
        m_locked = 1;
    }
    return 1;
}

int CAutoLock::DoUnLock(int) {
    if (m_locked) {
        m_section->unlock();
        m_locked = 0;
    }
    return 1;
}

int CAutoLock::IsLock(int) const { return m_locked; }
