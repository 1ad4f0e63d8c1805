// Copying a recording from a recorder card into a case folder, without any window. The card's
// recording file becomes the one stored form every long-term page reads: frames of int16
// little-endian samples without header, 128 Hz, 328 units per millivolt; 12-lead frames in the
// order I, II, III, aVR, aVL, aVF, V1..V6 (the limb leads III, aVR, aVL, aVF derived here),
// 3-channel frames in card order; one file per recording day (HolterDayDataPath names the days
// of a recording longer than one day). Beside it the case's pacing file ".Pac", diary file
// ".Evt" and, for a set-up-file card recorded in late-potential mode, the excerpt ".ZVlp"
// (HolterCaseSideFile names them after the case folder).
//
// Two copies exist: the main copy of the ini cards and the Zelo 3 card (interleaved int16 frames
// at the card rate, averaged down to 128 Hz) and the copy of the set-up-file card "ECGBP.DAT"
// (512-byte blocks of packed 10-bit samples with a diary mark per block). Both pass the frames
// through the mains notch and the high-pass filter of the algorithm library (loaded by name;
// a missing library or entry leaves its filter out) as the filter settings ask.
//
// The card is only read. A copy that fails removes every file and day folder it made and
// leaves its record as it was handed in.
#pragma once

#include <HolterHost/HolterHostExport.h>

#include <CaseRecords.h>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Results of a copy; also the lParam of the completion message.
inline constexpr int kCardCopyDone = 0;
// The card's recording file could not be opened, or a case file could not be created or written.
inline constexpr int kCardCopyOpenFailed = 1;
// Reading the card failed, the card holds nothing that can be copied (a rate below 128 Hz or
// not a multiple of 128, less than one second of samples, a channel count other than 3 or 12,
// a gain of 0 or less), or the late-potential excerpt is incomplete.
inline constexpr int kCardCopyReadFailed = 2;

class HOLTERVIEW_EXPORT CRecordingCopy {
public:
    // Called on the copying thread with the percentage done (0..100) each time it changes.
    using ProgressFn = std::function<void(int percent)>;

    // Loads the algorithm library's filter entries.
    CRecordingCopy();
    virtual ~CRecordingCopy();
    CRecordingCopy(const CRecordingCopy&) = delete;
    CRecordingCopy& operator=(const CRecordingCopy&) = delete;

    // The card's recording file and the case's recording file <case folder>/<name>.DAT; the
    // case folder must exist.
    void SetFilePath(const std::filesystem::path& source, const std::filesystem::path& target);
    // The case record to fill; its sample rate is the card's rate.
    void SetDiagnosisInfo(const SDiagnosisInfo& info);
    void SetProgress(ProgressFn progress);

    // Runs the copy on the calling thread: the set-up-file card copy for recording type 2, the
    // main copy otherwise. Returns kCardCopyDone, kCardCopyOpenFailed or kCardCopyReadFailed.
    // After success the record holds the length in seconds, the day count (main copy), sample
    // rate 128 and gain 328 (main copy; the set-up-file copy keeps the card's gain).
    int Run();
    // The single-file three-channel copy, which no part of the program uses: every card frame of
    // the record's channel count W (1..12) gives one stored frame of its first three values, each
    // multiplied by 58 / AD gain (truncated); no averaging, no filter, no day files, no diary.
    // The record gets channel count 3, the length in seconds and day count 1; rate and gain stay.
    // The pacing file (pace switch set) is copied with its positions unchanged, as the frames
    // keep the card rate. Same results and clean-up as Run.
    int RunSingleFile();

    // The record with the copy's updates (as handed in after a failure).
    const SDiagnosisInfo& GetDiagnosisInfo() const;
    // The recording file written last: the last day file of a recording of several days.
    const std::filesystem::path& GetTargetPath() const;
    // 1 when the latest file open (the source, a day file; in the set-up-file copy the
    // late-potential excerpt) succeeded, else 0.
    int IsSuccess() const;
    // The card's sample rate as handed in.
    int CardSampleRate() const;

protected:
    // Reads up to `size` bytes of the card file at the current position into `buffer`: the
    // bytes read (fewer only at the end of the file), or -1 on a read error.
    virtual ssize_t ReadSource(int fd, void* buffer, size_t size);

private:
    int RunCopy(bool singleFile);
    struct Impl;
    std::unique_ptr<Impl> d;
};
