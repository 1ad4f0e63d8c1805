// What both new-patient dialogs share: the copy step (the free space of the data folder's drive
// is checked against what the card's recording needs, the case folder is made and the recording
// is copied into it through the copy dialog), the recording length as the dialogs show it, and
// the card events read from two lists of removable volumes.
#pragma once

#include <CaseRecords.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

#include <cstdint>

namespace platform {
struct RemovableVolume;
class RemovableMediaWatcher;
}

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace holter_view {

// How the copy ended.
enum class [[nodiscard]] CardCopyEnd {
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

// The recording start (long-term time) in the date and time pickers; nothing for no valid time.
void ShowRecordingStart(int64_t start, QDateEdit* date, QTimeEdit* time);
// The recorder's name by recorder type: texts 8058 (0), 8059 (1), "Zelo 3" (4), else 8042, taken
// from `text`.
QString RecorderText(int recorderType, const std::function<QString(unsigned)>& text);

// A length in seconds as hours:minutes:seconds, each part two digits or more.
QString RecordingLengthText(int64_t seconds);

// The card events between two volume lists: a removal when a volume of `before` is gone, an
// arrival when `after` has a volume `before` lacked.
struct MediaChange {
    bool removed = false;
    bool arrived = false;
};
MediaChange CompareVolumes(const std::vector<platform::RemovableVolume>& before,
                           const std::vector<platform::RemovableVolume>& after);
// Polls the watcher and reports a change as card events: removal (0x8004) before arrival (0x8000).
void PollCardEvents(platform::RemovableMediaWatcher& watcher, const std::function<void(uintptr_t)>& onEvent);

}  // namespace holter_view
