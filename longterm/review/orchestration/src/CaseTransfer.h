// Moving cases out into case packages and back in as new cases, shared by the entry object and
// the import, export and backup dialog: the free-space checks, the check that a package fits its
// file, the check that a written package holds the case files byte for byte, and the runs of the
// package export and import of the result-file service behind the progress dialog.
//
// Packages come from other workstations, so nothing in them is trusted: a package whose header
// version, part lengths or day count do not fit the file is neither listed nor imported, and no
// case folder is made for it. Nothing a transfer copied is deleted by anyone before the transfer
// is known to be whole; the outcomes below tell the callers so.
#pragma once

#include <CasePackageHeader.h>
#include <CaseRecords.h>
#include <ExamFiles.h>
#include <HolterPackages/CasePackage.h>
#include <HolterPackages/CaseTransferSpace.h>

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace holter_view {

// Whether the package is the case day whole: it fits, its part lengths are the lengths of the
// files the export takes for the day, and every part equals its file byte for byte.
bool PackageMatchesCase(const std::string& package, const SDiagnosisInfo& info);

// The package of day `day` of a multi-day case from the listed package: everything from the
// last "_" of the file name up to its extension replaced by "_day" + day. Empty when the file
// name has no "_".
std::string DayPackagePath(const std::string& package, int day);

// A message text used as a format with one text argument ("%s", else "%1").
QString FormatWithText(const QString& format, const QString& argument);

enum class [[nodiscard]] TransferResult {
    Done,     // every day moved and checked
    NoSpace,  // stopped before a day for too little free space (driveRoot says where)
    Failed,   // a day was refused or not written whole
};

struct [[nodiscard]] TransferOutcome {
    TransferResult result = TransferResult::Done;
    std::filesystem::path driveRoot;
};

// Exports the case days in order into `folder` (the service's export folder from now on): the
// days of a multi-day case share one time stamp, each day needs its room on the folder's
// file system, and each written package is checked against the case files. Stops at the first
// day without room; a day that fails does not stop the later ones, but the outcome is Failed.
TransferOutcome ExportCaseDays(std::vector<SDiagnosisInfo>& days, const std::filesystem::path& folder);

struct ImportRequest {
    SDiagnosisInfo record;       // the case as listed from its package header
    std::string package;         // the listed package (the first day's of a multi-day case)
    std::filesystem::path base;  // the folder the new case folder is made in
    std::string name;            // the wished name of the case folder (a plain file name)
    uint64_t packageSize = 0;    // the listed size of the package
};

struct [[nodiscard]] ImportOutcome : TransferOutcome {
    std::filesystem::path caseFolder;   // the case folder made (empty when none is left)
    std::vector<std::string> packages;  // the packages read, one per day
    // The case as imported (Done only): the package's record with the paths of its first day
    // and the rate of its recording, without the ids and the lock of the case it came from.
    SDiagnosisInfo imported;
};

// Imports the case: every day package is checked first (it must fit its file and carry the
// record's day count), so a damaged package creates nothing. The case folder is base / name,
// or with the digits 1, 2, 3 ... appended one after another while that name is taken (name1,
// name12, ...); its data files are named after the folder. One day: <folder>/<folder name>.DAT;
// several: <folder>/day<d>/<folder name>_<d>.DAT. Each day needs the package size (plus 20 MiB
// for a case not yet analysed) free. A failed or refused day removes the new case folder again.
// The day's file list is appended to `files` when given (entries removed again on failure).
ImportOutcome ImportCaseDays(const ImportRequest& request, std::vector<tagFileInfo>* files = nullptr);

}  // namespace holter_view
