// The recorder and recording-folder queries and the case-package listing of the entry object,
// free of windows except the Zelo 3 chooser, which runs through a replaceable function.
#pragma once

#include <CaseRecords.h>
#include <EcgCheckList.h>
#include <EcgResult.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace holter_view {

// The path handed back for a card root or recording folder: the root with one '/' after it.
std::string RecorderPathText(const std::filesystem::path& root);

// The card search over the removable media: true with the kind (0 ini card, 2 set-up-file card,
// 4 Zelo 3 card) and the card path; the path also becomes the open case's data profile path.
// False leaves kind and path as they were.
bool FindRecorderCard(int& kind, std::string& path);

// A recording copied into `folder`: true with its kind and path (the path also becomes the data
// profile path); false leaves kind and path.
bool CheckRecordingFolder(const std::string& folder, int& kind, std::string& path);

// Picks a recording of a Zelo 3 card: given the card's "ECG" folder, true with the chosen
// folder name and case record; false when cancelled.
using Zelo3Chooser = std::function<bool(const std::filesystem::path& ecgFolder, std::string& name,
                                        SDiagnosisInfo& info)>;
// The chooser dialog run modally (the default).
bool RunZelo3Chooser(const std::filesystem::path& ecgFolder, std::string& name, SDiagnosisInfo& info);

// Reads the patient and recording data of a card or folder of `kind` into a case record (its
// defaults where nothing is read); a kind-4 choice replaces `folder` by the chosen recording's
// folder.
SDiagnosisInfo ReadRecordingCase(int kind, std::string& folder, const Zelo3Chooser& chooser);

// One package listed from its header.
struct ListedPackage {
    SDiagnosisInfo info;
    uint64_t size = 0;
};

// The group name of a package path: the file name up to its first '_' for a path holding
// "_day", else up to its first '.'.
std::string PackageGroupName(const std::string& path);

// Reads the headers of the packages in order and lists each case once: unreadable files and
// versions other than 0 and 1 are left out, and further day packages of a listed multi-day
// case (same case number and name, day count above 1, same group as the package before) too.
std::vector<ListedPackage> ListCasePackages(const std::vector<std::string>& paths);

}  // namespace holter_view
