// Naming of a multi-day recording: the file of day N lies in the folder "day" + N of the case
// folder and is named base "_" suffix "." extension; the day number is the decimal number
// between the last "_" and the first "." of the file name. The case itself names the file
// without day folder and suffix: case folder / base "." extension.
#pragma once

#include <HolterCases/HolterCasesExport.h>

#include <filesystem>
#include <string>
#include <string_view>

// The folder of day `day` inside the case folder.
HOLTERCASES_EXPORT std::filesystem::path HolterDayFolder(const std::filesystem::path& caseFolder, int day);

// The day number of a recording file name (a bare name or a path; only the last component is
// read). 0 when the name has no "_" before its first ".", or no decimal digits there.
HOLTERCASES_EXPORT int HolterDayNumber(std::string_view fileName);

// The case path of a per-day file path: <case folder>/day<N>/<base>_<suffix>.<extension>
// becomes <case folder>/<base>.<extension>. Either separator is read ('/' and, in texts of
// older cases, '\\'); the result keeps the separator that stood before the day folder. A path
// without a day folder (a component "day" followed by digits) or whose file name has no "_"
// is returned unchanged.
HOLTERCASES_EXPORT std::string HolterCaseFilePath(std::string_view dayFilePath);
