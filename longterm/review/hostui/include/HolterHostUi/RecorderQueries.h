// The recorder and recording-folder queries of the long-term modules' entry objects (the newer
// HolterView's and the older VelmoraEcgLab's take the same steps): the card search over the
// removable media, a recording copied into a folder, and reading a card's or folder's patient
// and recording data, with the Zelo 3 chooser run through a replaceable function.
#pragma once

#include <HolterHostUi/HolterHostUiExport.h>

#include <CaseRecords.h>
#include <EcgCheckList.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace holter_view {

// The path handed back for a card root or recording folder: the root with one '/' after it.
HOLTERVIEW_EXPORT std::string RecorderPathText(const std::filesystem::path& root);

// The card search over the removable media: true with the kind (0 ini card, 2 set-up-file card,
// 4 Zelo 3 card) and the card path; the path also becomes the open case's data profile path.
// False leaves kind and path as they were.
HOLTERVIEW_EXPORT bool FindRecorderCard(int& kind, std::string& path);

// A recording copied into `folder`: true with its kind and path (the path also becomes the data
// profile path); false leaves kind and path.
HOLTERVIEW_EXPORT bool CheckRecordingFolder(const std::string& folder, int& kind, std::string& path);

// Picks a recording of a Zelo 3 card: given the card's "ECG" folder, true with the chosen
// folder name and case record; false when cancelled.
using Zelo3Chooser = std::function<bool(const std::filesystem::path& ecgFolder, std::string& name,
                                        SDiagnosisInfo& info)>;
// The chooser dialog run modally (the default).
HOLTERVIEW_EXPORT bool RunZelo3Chooser(const std::filesystem::path& ecgFolder, std::string& name,
                                       SDiagnosisInfo& info);

// Reads the patient and recording data of a card or folder of `kind` into a case record (its
// defaults where nothing is read); a kind-4 choice replaces `folder` by the chosen recording's
// folder.
HOLTERVIEW_EXPORT SDiagnosisInfo ReadRecordingCase(int kind, std::string& folder, const Zelo3Chooser& chooser);

// The entry objects' slots over these (UTF-16 texts as IHolter has them): FindRecorderDrive,
// CheckRecordFolder (true with kind and path, which null pointers do not take) and
// ReadRecordPatientInfo (the folder replaced as ReadRecordingCase does; the records filled when
// none is null; always 0).
HOLTERVIEW_EXPORT bool EntryFindRecorderDrive(int* recorderKind, std::u16string* path);
HOLTERVIEW_EXPORT bool EntryCheckRecordFolder(const std::u16string& folder, int* recorderKind, std::u16string* path);
HOLTERVIEW_EXPORT int EntryReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                                                 tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags,
                                                 const Zelo3Chooser& chooser);

}  // namespace holter_view
