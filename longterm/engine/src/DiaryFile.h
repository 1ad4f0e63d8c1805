// The patient diary file of a recording, beside the pace file in the case folder and named
// like it: <case>/<case>.Evt. Two layouts:
//  - version 1: the button marks, one signed 32-bit little-endian sample index each, no
//    header (the pace file's layout);
//  - version 2: the header -1, 2 (two 32-bit words), then records of two 32-bit words
//    {sample index, flags}.
// Sample indexes count from the first sample of the whole recording (all days). A trailing
// partial entry or record is ignored.
#pragma once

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

// The diary file of a recording file (the pace file's folder and name, extension ".Evt").
std::filesystem::path DiaryFilePath(const std::string& dataFilePath, int dayCount);

// The layout of the file: version 2 when it begins with the words -1 and 2, else version 1
// (also for a file shorter than those two words); 0 when the file is missing or empty.
int DiaryFileVersion(const std::filesystem::path& file);

// The version-2 records of the file, read up to the last whole record. One-day recordings
// keep every record; multi-day recordings the records of day `day` (1-based) in the half-open
// window [start, start + rate x 86400), start = (day - 1) x rate x 86400, positions made
// relative to start; the first record at or past the window's end ends the reading.
void ReadDiaryRecords(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                      std::vector<SDiaryRecord>& records);

// Samples by which the configured high-pass filter delays the stored wave, so that positions
// counted on the unfiltered wave fall on it: rate x 1.64, 1.15 or 0.96 for the filter settings
// 1, 2 and 3 (truncated), else 0.
int HighPassShift(int highPassFilter, int sampleRate);

}  // namespace holter_engine
