// Test support: turns WFDB records into long-term recording files (three interleaved signed
// 16-bit channels: the records' first two signals and a silent third), as written by the
// recorder (MakeLongTermRecording, JoinRecords) or as a case stores a card copy
// (MakeStoredRecording: 128 Hz, 328 units per millivolt), and a day-long recording made by
// repeating records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace holtertest {

struct LongTermRecording {
    std::filesystem::path path;
    int rate = 0;          // Hz
    int channels = 3;
    int adGain = 200;      // sample units per millivolt
    int64_t frames = 0;
    std::vector<int64_t> referenceBeats;  // sample positions of the reference beats
    // Stretches [first, end) the reference marks unreadable in every signal (left out of scoring).
    std::vector<std::pair<int64_t, int64_t>> unreadable;
};

// Writes record `name` of the shared WFDB folder to `path`; resampled to `rate` when it is
// not 0, with `offset` sample units added to both channels (a recorder's constant offset).
// A record without an annotation file has no reference beats.
// Fails the current test (and returns false) on a read or write error.
bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate = 0, int offset = 0);

// One record of a joined recording: where it lies and its annotations, moved to the joined
// recording's sample positions (and rate).
struct JoinedPiece {
    std::string name;
    int64_t first = 0;
    int64_t frames = 0;
    std::vector<int64_t> beats;                    // reference beat positions
    std::vector<bool> ventricular;                 // per reference beat
    std::vector<bool> excluded;                    // per reference beat: fusion or unclassifiable
    std::vector<std::pair<int64_t, bool>> rhythm;  // rhythm changes: position, true for atrial fibrillation
    std::vector<std::pair<int64_t, int64_t>> unreadable;  // stretches marked unreadable [first, end)
};

// Writes records of `folder` (a subfolder of the shared data) one after another, repeated in
// turn until the recording holds at least `minFrames` frames, as one long-term recording with
// three channels (the records' first two signals and a silent third) at `adGain` units per mV.
// The samples are the records' values rescaled to that gain; `centred` subtracts each signal's
// baseline first, otherwise the recorder's offset stays in. `firstSignal` (0 or 1) is the record
// signal written as channel 0, the other one goes to channel 1. All records must share one rate;
// `rate` (0: the records' own) resamples them and their annotations.
bool JoinRecords(const std::string& folder, const std::vector<std::string>& names, int64_t minFrames,
                 bool centred, int adGain, const std::filesystem::path& path, LongTermRecording* out,
                 std::vector<JoinedPiece>* pieces, int firstSignal = 0, int rate = 0);

// A stretch of a record: from `fromS` to `toS` seconds.
struct Cut {
    std::string name;
    double fromS = 0;
    double toS = 0;
};

// Writes the cuts of records of `folder` one after another as one long-term recording, as
// JoinRecords does with whole records (`rate` 0: at the records' own rate). Each piece carries the
// reference beats inside its cut and its rhythm: the rhythm in force at the cut's start, then
// the changes inside it.
bool JoinCuts(const std::string& folder, const std::vector<Cut>& cuts, bool centred, int adGain,
              const std::filesystem::path& path, LongTermRecording* out, std::vector<JoinedPiece>* pieces,
              int firstSignal = 0, int rate = 0);

// The stored form of a card copy of WFDB record `name`: its two signals centred and a silent
// third channel, 128 Hz, 328 units per millivolt. *piece holds its reference beats.
inline constexpr int kStoredRate = 128;
inline constexpr int kStoredGain = 328;
bool MakeStoredRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                         JoinedPiece* piece);

// A 24-hour recording in the stored form: MIT-BIH 100 and 208 in turn until 24 hours are full.
bool MakeStoredDay(const std::filesystem::path& path, LongTermRecording* out, std::vector<JoinedPiece>* pieces);

// Short AF runs inside a longer recording: cuts of the paroxysmal AF excerpts (folder "af")
// joined so that AF runs of 30, 45 and 60 s (the longer ones made of AF stretches joined end to
// end) sit between sinus stretches of 80 to 120 s; in the stored form of a card copy (128 Hz,
// centred, 328 units per mV) or as the recorder writes it (200 Hz, its offset kept). *runs gets
// the reference AF runs (first and last frame). `repeats` joins the whole sequence that many
// times over. Fails the current test on an error.
using FrameSpan = std::pair<int64_t, int64_t>;
bool MakeShortAfRuns(bool stored, const std::filesystem::path& path, LongTermRecording* out,
                     std::vector<FrameSpan>* runs, int repeats = 1);

// Each reference AF run is overlapped by found episodes whose joint ends lie within `slackS`
// seconds of the run's, and no episode lies outside a run widened by that slack (test
// expectations of the current test; the runs and episodes found are printed).
void ExpectAfRunsFound(const std::vector<FrameSpan>& runs, const std::vector<FrameSpan>& episodes, int rate,
                       double slackS = 10.0);

}  // namespace holtertest
