// Test support of the algorithm library's real-data tests: runs the whole-recording beat
// detection and the Holter QRS detector over the long-term recordings the shared test support
// writes (LongTermRecording.h).
#pragma once

#include <LongTermRecording.h>
#include <VelmoraZip/BeatDetect.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace holtertest {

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
