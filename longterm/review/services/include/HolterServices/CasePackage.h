// Pieces of the case package export and import that stand on their own: the package name,
// the case folder and case name of a data file, the header of a case record, and the rate
// conversion of the recording and position files on import.
#pragma once

#include <CasePackageHeader.h>
#include <HolterCases/CasePackage.h>
#include <CaseRecords.h>
#include <HolterBase/OleDateTime.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace holter_view {

inline constexpr size_t kPackageChunkBytes = 2097152;  // 2 MiB per plain copy step
inline constexpr int kPackageBaseRate = 128;           // samples per second after import
inline constexpr int kPackageMaxLeads = 18;

// Byte count of a regular file; -1 when there is none.
int64_t FileLength(const std::filesystem::path& path);

// The first free package path in the folder: stamp (time as %Y%m%d%H%M%S) + suffix +
// ".BBKP", else stamp + suffix + 1, 2, 3 ... + ".BBKP".
std::filesystem::path CasePackagePath(const std::filesystem::path& folder, const COleDateTime& time,
                                      const std::string& suffix);

// The suffix of a day file of a multi-day case: "_day" + its day number; empty when the
// file name carries none.
std::string CasePackageDaySuffix(const std::string& dataFilePath);

// The case folder and case name of a data file: the folder holding it, or the one above for a
// case of several days (day folders); the name is that folder's name. Either separator is read.
// False when the path has too few parts.
bool CaseFolderOfDataFile(const std::string& dataFilePath, int dayCount, std::filesystem::path& folder,
                          std::string& name);

// The header fields taken from a case record (the part lengths are the caller's).
void FillCasePackageHeader(const SDiagnosisInfo& info, SCasePackageHeader& header);
// The inverse: the record fields a header carries.
void CaseRecordFromPackageHeader(const SCasePackageHeader& header, SDiagnosisInfo& info);

// Divides the int32 sample positions of a pacing file or of a diary file by `factor`. A diary
// file of the second kind (header -1, 2, then {position, flags} pairs) keeps its header and
// flags. Bytes after the last whole int32 are kept as they are.
void DividePositions(std::vector<uint8_t>& bytes, int factor, bool diaryFile);

}  // namespace holter_view
