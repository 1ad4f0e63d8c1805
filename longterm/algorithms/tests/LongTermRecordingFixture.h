// Test support: turns a WFDB record into a long-term recording file (three interleaved signed
// 16-bit channels: the record's first two signals and a silent third), and runs the Holter QRS
// detector over such a file the way the beat detection does: in blocks read with the tracked
// offset, averaged down to the detector's working rate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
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
// not 0. Fails the current test (and returns false) on a read or write error.
bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate = 0);

// Runs QrsdetHolter on channels 0 and 1 of the file with the given averaging factor (0: the
// library's choice for the rate); returns the beat positions in recording samples.
std::vector<int64_t> DetectBeats(const LongTermRecording& recording, int factor = 0);

}  // namespace holtertest
