// The copy step both new-patient dialogs share: the free space of the data folder's drive is
// checked against what the card's recording needs, the case folder is made and the recording
// is copied into it through the copy dialog.
#pragma once

#include <CaseRecords.h>

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace holter_view {

// How the copy ended.
enum class CardCopyEnd {
    Copied,
    NoSpace,      // too little free space: nothing made
    NoCaseFolder, // the case folder could not be made
    Failed,       // the copy dialog ended without a copy
};

// The drive root of a path as the messages name it: the path up to its first ":" and one more
// character, or the root of the path where it has no ":".
QString DriveRootText(const std::filesystem::path& path);

// Copies `source` (the card's recording file) into `dataFile` (<case folder>/<name>.DAT; its
// folder is made) after checking the free space of the drive against CardCopySpaceNeeded. On
// Copied the record is the copy dialog's, with the data file, "Rst" and "RstOrg" paths of the
// data file and AD gain 328.
CardCopyEnd CopyCardRecording(const std::filesystem::path& source, const std::filesystem::path& dataFile,
                              SDiagnosisInfo& info, QWidget* parent);

}  // namespace holter_view
