// What moving case days out into packages and back in needs around the package itself, for both
// review builds: the files an export takes of a case day, the free space of the file system a
// folder lies on and the room an export needs, the folder of a newly imported case, and the title
// of a transfer's progress.
#pragma once

#include <HolterPackages/HolterPackagesExport.h>

#include <CaseRecords.h>

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace holter_view {

inline constexpr uint64_t kExportSpareBytes = 1048576;         // room kept beyond an export's files
inline constexpr uint64_t kUnanalysedImportBytes = 20971520;   // room for the results of a case not yet analysed

// The files an export takes for a case day, in package order (result file, data file, pacing,
// diary, late potentials, activity), with the lengths it takes of them: 0 for a missing file and
// for a part whose switch is off (pacing without the pace switch, late potentials unless the
// recorder type is 2 with the switch on). False when the data file names no case folder.
HOLTERPACKAGES_EXPORT bool ExportPackageSources(const SDiagnosisInfo& info, std::filesystem::path (&sources)[6],
                                                int64_t (&lengths)[6]);

// Free bytes of the file system holding a folder (0 when it cannot be queried). Tests replace
// the provider; an empty function restores the volume's own figure.
using FreeSpaceProvider = std::function<uint64_t(const std::filesystem::path& folder)>;
HOLTERPACKAGES_EXPORT void SetFreeSpaceProvider(FreeSpaceProvider provider);
HOLTERPACKAGES_EXPORT uint64_t FreeBytes(const std::filesystem::path& folder);
// The root of the file system holding `path` (its mount point), found from the nearest folder
// of the path that exists.
HOLTERPACKAGES_EXPORT std::filesystem::path DriveRoot(const std::filesystem::path& path);

// The room an export of the case day needs: the sizes of its files that exist (data file, Rst,
// RstOrg, ".Pac" with the pace switch on, ".Evt", ".ZVlp" for recorder type 2 with the
// late-potential switch on, ".Act") plus 1 MiB.
HOLTERPACKAGES_EXPORT uint64_t ExportSpaceNeeded(const SDiagnosisInfo& info);

// Makes the folder of an imported case in `base`: the wished name, else with the digits 1, 2,
// 3 ... appended one after another (name1, name12, name123 ...) until a folder can be made.
// The folder made, or empty when none could be (after 1000 digits or on an error).
HOLTERPACKAGES_EXPORT std::filesystem::path MakeImportCaseFolder(const std::filesystem::path& base,
                                                                 const std::string& name);

// A progress title: the text with everything from its first "%" to its last "%" removed.
HOLTERPACKAGES_EXPORT QString WithoutPercentPart(const QString& text);

}  // namespace holter_view
