// General helpers of the long-term libraries (texts, code pages, dates, paths, small
// statistics, a millisecond tick, sample index <-> clock time) and the scoped lock.
//
// Texts are UTF-8 std::string; "wide" texts are UTF-16 (char16_t); multibyte texts are in
// the legacy code page (platform/Text.h). Paths accept '/' and '\\' as separators.
#pragma once

#include <HolterBase/Export.h>

#include <platform/Threads.h>

#include <cstdint>
#include <string>
#include <vector>

class CVelmoraDateTime;

// The re-entrant lock the long-term singletons and containers use.
using CCriticalSection = platform::RecursiveMutex;

class HOLTERBASE_EXPORT CGlobe {
public:
    // --- texts ---
    // Appends every part between separators, trimmed of white space, empty parts dropped;
    // returns the number appended.
    static int StringPartition(std::vector<std::string>& pieces, const std::string& text, const std::string& separator);
    // Replaces `array` by the parts between separators, untrimmed, empty parts dropped.
    static void SplitString(const std::string& text, std::vector<std::string>& array, const std::string& separator);
    // `result` = the elements joined with the separator between them.
    static void CombineStrings(const std::vector<std::string>& array, std::string& result, const std::string& separator);
    // 1 when the text read as a decimal number lies outside [-0.0001, 0.0001], else 0.
    static int IsDigit(const std::string& text, int unused = 0);

    // --- code pages (none of these throws) ---
    // Legacy text into a UTF-16 buffer of `size` units (terminated, cut on a character boundary).
    static char16_t* Char2Tchar(char16_t* buffer, const char* multibyte, int size);
    // Legacy text to UTF-8; null gives "".
    static std::string Char2Tchar(const char* multibyte);
    // UTF-16 text into a legacy buffer of `size` bytes (terminated, cut on a character boundary).
    static char* Tchar2Char(char* buffer, const char16_t* wide, int size);
    // UTF-8 text to the legacy code page.
    static std::string Tchar2Char(const std::string& text);
    // Characters without a form in the target are replaced (U+FFFD, or '?' in legacy text).
    static std::u16string mbcs_to_unicode(const std::string& multibyte);
    static std::string unicode_to_mbcs(const std::u16string& wide);
    static std::u16string UTF8ToUnicode(const std::string& utf8);
    static std::string UnicodeToUTF8(const std::u16string& wide);
    static std::string mbcs_to_utf8(const std::string& multibyte);
    static std::string utf8_to_mbcs(const std::string& utf8);
    // New arrays (freed by the caller with delete[]); a null input leaves `out` unchanged.
    static void MChar2WChar(const char* multibyte, char16_t** out);
    static void WChar2MChar(const char16_t* wide, char** out);

    // --- dates (local time; packed date = year<<16 | month<<8 | day) ---
    static int GetAge(uint32_t packedBirth);
    // Today's month and day `age` years ago; 0xFFFFFFFF when that date does not exist.
    static uint32_t GetBirthDay(int age);
    // Age from "year-month-day": years, else months, else days (no unit); "" when the text
    // does not hold three parts.
    static std::string CalAge(const std::string& birth);
    static std::string GetBirthdayStr(int64_t seconds);  // "%04d-%02d-%02d"
    static std::string GetTimeStr(int64_t seconds);      // "%04d-%02d-%02d %02d:%02d:%02d"
    // Seconds since 1970 of a local time (daylight saving decided by the system); kInvalidTime
    // (-1) for a date or time of day that does not exist.
    static constexpr int64_t kInvalidTime = -1;
    static int64_t GetTimeTimeT(int year, int month, int day, int hour, int minute, int second);
    // "%04d-%02d-%02d" into a packed date; 0 unless all three numbers are there.
    static uint32_t SetDate(const std::string& text);
    // Seconds since 1970 to a file time (100 ns units since 1601 UTC).
    static bool CTimeToFileTime(int64_t seconds, uint64_t& fileTime);
    // Sets the last-write time of an existing file (opened for reading and writing).
    static bool SetFileLastWriteTime(const std::string& path, int64_t seconds);
    // Milliseconds of a monotonic clock that never wraps.
    static int64_t GetTickCount();

    // --- paths and files ---
    static std::string GetCurPathName();       // program folder with a trailing separator
    static std::string GetModuleFileNameEx();  // program folder without a trailing separator
    static std::string GetFilePath(const std::string& path);     // up to and including the last separator
    static std::string GetFileName(const std::string& path);     // after the last separator
    static std::string GetFileExtName(const std::string& path);  // after the last "."
    static std::string GetAppDataPath();       // <data home>/VelmoraEcgLab/
    static bool FileExist(const std::string& path);
    // Appends the full paths of all files below the folder; sub-folders whose names begin
    // with "." are skipped. false only when the folder cannot be listed.
    static bool EnumAllFiles(const std::string& folder, std::vector<std::string>& files);
    // Creates every folder of a file path (the last part is the file name). false only for
    // a path with no parts.
    static bool CreateRelativeDirectorys(const std::string& path);
    // A new random GUID, 36 upper-case characters without braces.
    static std::string NewGuid();
    static void WriteLog(const std::string& text);

    // --- numbers and colours ---
    static float GetMean(const std::vector<int>& values);  // 0 for no values
    static float GetSTD(const std::vector<int>& values);   // sample deviation; 0 below 2 values
    static int CalcuCommonDivisor(int a, int b);           // gcd of |a| and |b|
    static uint32_t ColorNegation(uint32_t colour);        // COLORREF 0x00BBGGRR

    // --- sample index <-> clock time (rate in samples per second) ---
    static void Point2Time(std::string& text, const CVelmoraDateTime& begin, int index, int rate, const char* format);
    static void Point2Time(int64_t& value, const CVelmoraDateTime& begin, int index, int rate);
    static void Point2Time(int64_t& value, std::string& text, const CVelmoraDateTime& begin, int index, int rate);
    static void Time2Point(int& index, int64_t value, const CVelmoraDateTime& begin, int rate);
    // Whether two samples fall into the same hour of the day (dates are not compared).
    static bool RPointInSameHour(const CVelmoraDateTime& begin, int rate, int first, int second);
    // Milliseconds from the recording start to a sample.
    static int64_t SampleOffsetMs(int index, int rate);
};

// Scoped lock over a CCriticalSection; a null section makes it do nothing.
class HOLTERBASE_EXPORT CAutoLock {
public:
    explicit CAutoLock(CCriticalSection& section, bool tryOnly = false);
    explicit CAutoLock(CCriticalSection* section, bool tryOnly = false);
    ~CAutoLock();
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

    int DoLock(int = 0);          // waits when not held; 1
    int DoUnLock(int = 0);        // leaves when held; 1
    int IsLock(int = 0) const;    // non-zero while held

private:
    CCriticalSection* m_section = nullptr;
    int m_locked = 0;
};
