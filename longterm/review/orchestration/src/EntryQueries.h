// The case-package listing of the entry object (the recorder and recording-folder queries, which
// the older module's entry object shares, are HolterHostUi/RecorderQueries.h).
#pragma once

#include <CaseRecords.h>
#include <HolterHostUi/RecorderQueries.h>
#include <EcgCheckList.h>
#include <EcgResult.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace holter_view {

// One package listed from its header.
struct ListedPackage {
    SDiagnosisInfo info;
    uint64_t size = 0;
    std::string path;
};

// The group name of a package path: the file name up to its first '_' for a path holding
// "_day", else up to its first '.'.
std::string PackageGroupName(const std::string& path);

// Reads the headers of the packages in order and lists each case once: unreadable files and
// headers that do not fit their file (ReadFittingPackageHeader) are left out, and further day
// packages of a listed multi-day case (same case number and name, day count above 1, same
// group as the package before) too.
std::vector<ListedPackage> ListCasePackages(const std::vector<std::string>& paths);

}  // namespace holter_view
