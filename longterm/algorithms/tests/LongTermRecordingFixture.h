// Test support: turns a WFDB record into a long-term recording file (three interleaved signed
// 16-bit channels: the record's first two signals and a silent third), and runs the Holter QRS
// detector over such a file the way the beat detection does: in blocks read with the tracked
// offset, averaged down to the detector's working rate.
#pragma once

#include <VelmoraZip/BeatDetect.h>

#include <gtest/gtest.h>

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
};

// Writes record `name` of the shared WFDB folder to `path`; resampled to `rate` when it is
// not 0, with `offset` sample units added to both channels (a recorder's constant offset).
// A record without an annotation file has no reference beats.
// Fails the current test (and returns false) on a read or write error.
bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate = 0, int offset = 0);

// One record of a joined recording: where it lies and its annotations, moved to the joined
// recording's sample positions.
struct JoinedPiece {
    std::string name;
    int64_t first = 0;
    int64_t frames = 0;
    std::vector<int64_t> beats;                    // reference beat positions
    std::vector<bool> ventricular;                 // per reference beat
    std::vector<bool> excluded;                    // per reference beat: fusion or unclassifiable
    std::vector<std::pair<int64_t, bool>> rhythm;  // rhythm changes: position, true for atrial fibrillation
};

// Writes records of `folder` (a subfolder of the shared data) one after another, repeated in
// turn until the recording holds at least `minFrames` frames, as one long-term recording with
// three channels (the records' first two signals and a silent third) at `adGain` units per mV.
// The samples are the records' values rescaled to that gain; `centred` subtracts each signal's
// baseline first, otherwise the recorder's offset stays in. `firstSignal` (0 or 1) is the record
// signal written as channel 0, the other one goes to channel 1. All records must share one rate.
bool JoinRecords(const std::string& folder, const std::vector<std::string>& names, int64_t minFrames,
                 bool centred, int adGain, const std::filesystem::path& path, LongTermRecording* out,
                 std::vector<JoinedPiece>* pieces, int firstSignal = 0);

// Runs the whole-recording beat detection over channels 0 and 1 of the recording with the
// engine's settings; returns the entry's result and copies the beats to *beats (the library's
// beat memory is freed again).
int AnalyseRecording(const LongTermRecording& recording, std::vector<SBeatDetItem>* beats);

// A test with a private temporary folder, removed afterwards (with the library's beat memory).
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir_;
};

// Runs QrsdetHolter on channels 0 and 1 of the file with the given averaging factor (0: the
// library's choice for the rate); returns the beat positions in recording samples.
std::vector<int64_t> DetectBeats(const LongTermRecording& recording, int factor = 0);

}  // namespace holtertest
