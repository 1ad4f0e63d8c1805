// The activity diary of a long-term case: the file ".Act" beside the case (found by the case-folder
// rule, one file for all days of a case). The file has no header; it is a sequence of 7-byte
// periods, oldest first, and only ever grows: periods are appended, never rewritten.
//
//   offset 0..2  start hour, minute, second (unsigned bytes)
//   offset 3..5  end hour, minute, second
//   offset 6     activity index 0..7 (position in the list of activity names)
//
// A time byte is 0xFF when no valid time was entered. Periods carry times of day only.
#pragma once

#include <HolterCaseWindow/HolterCaseWindowExport.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kActivityRecordBytes = 7;
inline constexpr uint8_t kActivityNoTime = 0xFF;
inline constexpr int kActivityCount = 8;

struct SActivityPeriod {
    uint8_t StartHour = kActivityNoTime;
    uint8_t StartMinute = kActivityNoTime;
    uint8_t StartSecond = kActivityNoTime;
    uint8_t EndHour = kActivityNoTime;
    uint8_t EndMinute = kActivityNoTime;
    uint8_t EndSecond = kActivityNoTime;
    uint8_t Activity = 0;  // index into the activity names

    // The stored form and back (explicit bytes, no cast over a buffer).
    std::array<uint8_t, kActivityRecordBytes> ToBytes() const;
    static SActivityPeriod FromBytes(const uint8_t* bytes);

    friend bool operator==(const SActivityPeriod&, const SActivityPeriod&) = default;
};

// The periods of a whole file image: every complete 7-byte record in order; a short tail (a
// file cut in the middle of a record) is not a period and is left out.
HOLTERVIEW_EXPORT std::vector<SActivityPeriod> ParseActivityPeriods(const uint8_t* bytes, size_t length);

// A list line: "hh:mm:ss--hh:mm:ss", three blanks, the activity name. Each number is written
// with a leading 0 below 10 (so 0xFF shows as 255). `activityName` is the name of the period's
// activity (empty for an index without a name).
HOLTERVIEW_EXPORT std::string ActivityLine(const SActivityPeriod& period, std::string_view activityName);

// The activity file of the open case: the case folder + case name + ".Act" of a data-file path
// (see HolterCaseSideFile); empty when the path names no case folder.
HOLTERVIEW_EXPORT std::filesystem::path ActivityFilePath(std::string_view dataFilePath, int dayCount);

// The open activity file: opened for reading and appending, created empty when missing. Not
// copyable; the file is closed when the object goes.
class HOLTERVIEW_EXPORT CActivityFile {
public:
    CActivityFile() = default;
    ~CActivityFile();
    CActivityFile(const CActivityFile&) = delete;
    CActivityFile& operator=(const CActivityFile&) = delete;

    // Opens `path` for reading and writing, creating an empty file when there is none. False
    // (closed) for an empty path or a file that cannot be opened or created.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_file != nullptr; }
    void Close();

    // Every stored period, read from the start of the file; bounded by the file's real length.
    std::vector<SActivityPeriod> ReadAll();
    // Appends the periods at the end of the file in one write and flushes. True when nothing
    // was to be written or all bytes were written; false when the file is not open or the
    // write failed.
    bool Append(const std::vector<SActivityPeriod>& periods);

private:
    std::FILE* m_file = nullptr;
};
