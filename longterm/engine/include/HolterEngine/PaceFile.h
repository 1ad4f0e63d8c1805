// The pace file and the pacing classifier's call, shared by the engine's pacing runner and the
// older data controller.
//
// The pace file: the pacemaker spike positions of a recording, one signed 32-bit little-endian
// sample index per entry, no header, ascending; a trailing partial entry is ignored. Positions
// count from the first sample of the whole recording (all days of a multi-day recording). The
// file lies in the case folder and bears its name: <case>/<case>.Pac.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <HolterContainers.h>

#include <filesystem>
#include <string>
#include <vector>

namespace holter_engine {

inline constexpr int kPaceEntryBytes = 4;
inline constexpr int kPaceReadBlock = 4096;  // bytes read at a time from a one-day file

// The pace file of a recording file: the case's side file ".Pac" (HolterCaseSideFile: the
// case folder and name found from the data path, a day folder dropped for dayCount >= 2).
// Empty when the path has too few parts to name the case folder.
HOLTERENGINE_EXPORT std::filesystem::path PaceFilePath(const std::string& dataFilePath, int dayCount);

// Reads the pace file into positions (emptied first). One-day recordings take every entry;
// multi-day recordings the entries of day `day` (1-based) at `sampleRate`: the half-open
// window [start, start + rate x 86400) with start = (day - 1) x rate x 86400, stored relative
// to start; the first entry at or past the window's end ends the reading. Returns 1 when the
// file held at least one whole entry, else 0. A missing file is left missing.
HOLTERENGINE_EXPORT int ReadPaceFile(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                                     CHolterVectorData<int>& positions);

// The pacing classifier's answer for the spikes and the beats' R positions (both ascending, at
// `sampleRate`): one record per spike, all zero when the classifier is missing (null). The
// classifier's own result is not used: callers judge by the records.
HOLTERENGINE_EXPORT std::vector<PaceClassItem> ClassifyPaceSpikes(holter_alg::HPaceClassFn classify,
                                                                  std::vector<int32_t> spikes,
                                                                  std::vector<int32_t> beats, int sampleRate);

}  // namespace holter_engine
