// Naming of a multi-day recording: the file of day N lies in the folder "day" + N of the case
// folder and is named base "_" suffix "." extension; the day number is the decimal number
// between the last "_" and the first "." of the file name. The case itself names the file
// without day folder and suffix: case folder / base "." extension.
#pragma once

#include <HolterCases/HolterCasesExport.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Whether late potentials are on in a case's late-potential field: only its low 4 bits are the
// switch; bits 4 to 7 hold the display filter stored with a new case.
inline bool LatePotentialsOn(int field) { return (field & 0x0F) != 0; }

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

// The case folder and case name of a recording file path. The path is cut into its non-empty
// parts at "/" and at "\" (stored paths of older cases hold backslashes), each part trimmed of
// blanks; the file name is dropped and, for a case of several days (dayCount >= 2), the day
// folder too; the case folder is what remains (absolute when the path began with "/"), the
// case name its last part. So <folder>/<id>/<id>.DAT of one day and <folder>/<id>/day2/<id>_2.DAT
// of three days give the same folder and name. False (both left empty) when the path has too
// few parts to name a case folder.
HOLTERCASES_EXPORT bool HolterCaseFolder(std::string_view dataFilePath, int dayCount,
                                         std::filesystem::path& caseFolder, std::string& caseName);

// A side file of the case (pace ".Pac", events ".Evt", late potentials ".ZVlp", activity diary
// ".Act"): case folder / case name + extension. Empty when the path names no case folder.
HOLTERCASES_EXPORT std::filesystem::path HolterCaseSideFile(std::string_view dataFilePath, int dayCount,
                                                            std::string_view extension);

// The file of day `dayIndex` (from 0) of a case, from the one-day file name: the folder (up to
// and with the last separator) + "day" (dayIndex + 1) + separator + name + "_" (dayIndex + 1) +
// extension, the extension being the text from the last "." of the file name on. The separator
// added is the one the folder ends with ("/" when the path has none).
HOLTERCASES_EXPORT std::string HolterDayDataPath(std::string_view oneDayPath, int dayIndex);

// Days of a recording of `seconds` seconds: a day file holds at most 86400 seconds, so 86400
// seconds make one day and 86401 two. At least 1.
HOLTERCASES_EXPORT int HolterDayCount(int64_t seconds);
// Seconds held by day `day` (from 1) of such a recording: 86400, or the rest for the last day;
// 0 outside the recording.
HOLTERCASES_EXPORT int64_t HolterDaySeconds(int64_t seconds, int day);
