// Naming of a multi-day recording: the file of day N lies in the folder "day" + N of the case
// folder and is named base "_" suffix "." extension; the day number is the decimal number
// between the last "_" and the first "." of the file name.
#pragma once

#include <HolterRecording/Export.h>

#include <filesystem>
#include <string_view>

// The folder of day `day` inside the case folder.
HOLTERRECORDING_EXPORT std::filesystem::path HolterDayFolder(const std::filesystem::path& caseFolder, int day);

// The day number of a recording file name (a bare name or a path; only the last component is
// read). 0 when the name has no "_" before its first ".", or no decimal digits there.
HOLTERRECORDING_EXPORT int HolterDayNumber(std::string_view fileName);
