// The patient diary file of a recording, beside the pace file in the case folder and named
// like it: <case>/<case>.Evt. Two layouts:
//  - version 1: the button marks, one signed 32-bit little-endian sample index each, no
//    header (the pace file's layout);
//  - version 2: the header -1, 2 (two 32-bit words), then records of two 32-bit words
//    {sample index, flags}.
// Sample indexes count from the first sample of the whole recording (all days). A trailing
// partial entry or record is ignored. Version 1 is read by the pace file's reader (PaceFile.h).
// Shared by the engine's diary and pacing runners and the older long-term build.
#pragma once

#include <HolterEngine/HolterEngineExport.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace holter_engine {

inline constexpr int kDiaryVersion1 = 1;
inline constexpr int kDiaryVersion2 = 2;

struct SDiaryRecord {
    int32_t Position = 0;
    uint32_t Flags = 0;
};

// Flags of a version-2 record: a value record when the top bit is set (value in the other bits),
// else two status words; value 14 is a press of the recorder's event button.
inline constexpr uint32_t kDiaryValueFlag = 0x80000000u;
inline constexpr uint32_t kDiaryButtonValue = 14;

inline bool IsDiaryButtonPress(const SDiaryRecord& record)
{
    return (record.Flags & kDiaryValueFlag) != 0 && (record.Flags & ~kDiaryValueFlag) == kDiaryButtonValue;
}

// The diary file of a recording file (the pace file's folder and name, extension ".Evt").
HOLTERENGINE_EXPORT std::filesystem::path DiaryFilePath(const std::string& dataFilePath, int dayCount);

// The layout of the file: version 2 when it begins with the words -1 and 2, else version 1
// (also for a file shorter than those two words); 0 when the file is missing or empty.
HOLTERENGINE_EXPORT int DiaryFileVersion(const std::filesystem::path& file);

// The version-2 records of the file, read up to the last whole record. One-day recordings
// keep every record; multi-day recordings the records of day `day` (1-based) in the half-open
// window [start, start + rate x 86400), start = (day - 1) x rate x 86400, positions made
// relative to start; the first record at or past the window's end ends the reading.
HOLTERENGINE_EXPORT void ReadDiaryRecords(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                                          std::vector<SDiaryRecord>& records);

// Samples by which the configured high-pass filter delays the stored wave, so that positions
// counted on the unfiltered wave fall on it: rate x 1.64, 1.15 or 0.96 for the filter settings
// 1, 2 and 3 (truncated), else 0.
HOLTERENGINE_EXPORT int HighPassShift(int highPassFilter, int sampleRate);

}  // namespace holter_engine
