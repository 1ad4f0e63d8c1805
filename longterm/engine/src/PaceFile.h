// The pace file: the pacemaker spike positions of a recording, one signed 32-bit little-endian
// sample index per entry, no header, ascending; a trailing partial entry is ignored. Positions
// count from the first sample of the whole recording (all days of a multi-day recording). The
// file lies in the case folder and bears its name: <case>/<case>.Pac.
#pragma once

#include <HolterContainers.h>

#include <filesystem>
#include <string>

namespace holter_engine {

inline constexpr int kPaceEntryBytes = 4;
inline constexpr int kPaceReadBlock = 4096;  // bytes read at a time from a one-day file

// The pace file of a recording file: the case's side file ".Pac" (HolterCaseSideFile: the
// case folder and name found from the data path, a day folder dropped for dayCount >= 2).
// Empty when the path has too few parts to name the case folder.
std::filesystem::path PaceFilePath(const std::string& dataFilePath, int dayCount);

// Reads the pace file into positions (emptied first). One-day recordings take every entry;
// multi-day recordings the entries of day `day` (1-based) at `sampleRate`: the half-open
// window [start, start + rate x 86400) with start = (day - 1) x rate x 86400, stored relative
// to start; the first entry at or past the window's end ends the reading. Returns 1 when the
// file held at least one whole entry, else 0. A missing file is left missing.
int ReadPaceFile(const std::filesystem::path& file, int dayCount, int day, int sampleRate,
                 CHolterVectorData<int>& positions);

}  // namespace holter_engine
