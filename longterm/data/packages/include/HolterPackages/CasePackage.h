// The case package (".BBKP") of both long-term review builds: the package name, the header of a
// case record, the rescaling of position files on import, and the export of one case day into a
// package and the import of a package into the files of a case day. The builds differ in where
// their header keeps the activity part's length (CasePackageHeader.h), where the case comes
// from and how progress is shown; those are the callers' parameters, the rest is shared.
#pragma once

#include <HolterPackages/HolterPackagesExport.h>

#include <CasePackageHeader.h>
#include <CaseRecords.h>
#include <HolterBase/OleDateTime.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace holter_view {

inline constexpr size_t kPackageChunkBytes = 2097152;  // 2 MiB per plain copy step
inline constexpr int kPackageBaseRate = 128;           // samples per second after import
inline constexpr int kPackageMaxLeads = 18;

// Byte count of a regular file; kNoFileLength (-1) when there is none.
inline constexpr int64_t kNoFileLength = -1;
HOLTERPACKAGES_EXPORT int64_t FileLength(const std::filesystem::path& path);

// The first free package path in the folder: stamp (time as %Y%m%d%H%M%S) + suffix +
// ".BBKP", else stamp + suffix + 1, 2, 3 ... + ".BBKP".
HOLTERPACKAGES_EXPORT std::filesystem::path CasePackagePath(const std::filesystem::path& folder,
                                                            const COleDateTime& time, const std::string& suffix);

// The suffix of a day file of a multi-day case: "_day" + its day number; empty when the
// file name carries none.
HOLTERPACKAGES_EXPORT std::string CasePackageDaySuffix(const std::string& dataFilePath);

// The header fields taken from a case record (the part lengths are the caller's).
HOLTERPACKAGES_EXPORT void FillCasePackageHeader(const SDiagnosisInfo& info, SCasePackageHeader& header);
// The inverse: the record fields a header carries.
HOLTERPACKAGES_EXPORT void CaseRecordFromPackageHeader(const SCasePackageHeader& header, SDiagnosisInfo& info);

// Divides the int32 sample positions of a pacing file or of a diary file by `factor`. A diary
// file of the second kind (header -1, 2, then {position, flags} pairs) keeps its header and
// flags. Bytes after the last whole int32 are kept as they are.
HOLTERPACKAGES_EXPORT void DividePositions(std::vector<uint8_t>& bytes, int factor, bool diaryFile);

// Reads a package header whose part lengths add up exactly to the package's size, the activity
// length taken at `ownOffset` or, when the lengths add up only so, at the other build's offset
// (a package of the other build keeps its activity part). False for a header that fits neither.
HOLTERPACKAGES_EXPORT bool DecodeFittingPackageHeader(const unsigned char* bytes, size_t length, int64_t packageSize,
                                                      int ownOffset, SCasePackageHeader& header);

// Reads the header of a package (the case package list's and the import's check) and checks it
// against the file: version 0 or 1, part lengths not negative and, with the header, within the
// file's length, day count at least 1. False (header unspecified) for a file that does not open
// or does not fit.
HOLTERPACKAGES_EXPORT bool ReadFittingPackageHeader(const std::string& path, SCasePackageHeader& header);

// Bytes done and the job's total, after every block of an export or import.
using PackageProgress = std::function<void(int64_t done, int64_t total)>;
// Rescales the sample positions of a result file averaged down by `factor` in place; a file whose
// layout it does not know stays as it is.
using ResultFileRescaler = std::function<void(std::vector<uint8_t>& bytes, int factor)>;

// Writes the case day into a new package in `folder` named after `stamp` and `suffix` (the day
// of a multi-day case, CasePackagePath), the header in the form of `activityOffset`: the result file, the data file,
// the pacing file (pace switch on), the diary file, the late-potential file (recorder type 2 with
// the switch on) and the activity file, each that exists. The package path, or empty when none
// was written (no export folder, no data file, a part too long for the header, a failed write:
// nothing is left).
HOLTERPACKAGES_EXPORT std::filesystem::path ExportCasePackageDay(const SDiagnosisInfo& info,
                                                                 const std::filesystem::path& folder,
                                                                 const COleDateTime& stamp, const std::string& suffix,
                                                                 int activityOffset,
                                                                 const PackageProgress& progress);

// Unpacks the package named by the record's result-file path into the record's data file (averaged
// down to 128 samples per second), its result files (`resultBase` + "Rst" and + "RstOrg", the
// data file's path when empty; "RstOrg" the same bytes as "Rst", rescaled by `rescaleRst` when
// given), and the case's side files: the pacing file (pace switch on; positions divided), the
// diary file (always; positions divided), the late-potential file (recorder type 2 with the switch
// on) and the activity file (format marker 1). The record takes the result-file paths and, when
// averaged, the rate 128. A package whose lengths do not add up to its size, with a rate below
// 128 or a lead count outside 1 to 18 is refused before any file is made. False on refusal or
// failure.
HOLTERPACKAGES_EXPORT bool ImportCasePackageDay(SDiagnosisInfo& info, const std::string& resultBase,
                                                int activityOffset, const PackageProgress& progress,
                                                const ResultFileRescaler& rescaleRst);

}  // namespace holter_view
