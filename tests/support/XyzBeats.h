// The Frank leads X, Y and Z of a PTB record with the beats that the Holter QRS detector finds
// in them, for the signal-averaged ECG checks and benchmarks.
#pragma once

#include <VelmoraZip/Saecg.h>

#include <cstdint>
#include <string>
#include <vector>

namespace saecgtest {

struct XyzRecording {
    int rate = 0;
    int gain = 0;                  // AD units per mV
    int stride = 0;                // samples per lead
    std::vector<int32_t> samples;  // X, then Y, then Z
    std::vector<int32_t> r;        // R positions
};

// Reads vx, vy and vz of the record from the shared data, `copies` times one after the other,
// and finds the beats: the detector runs on X and Y at its working rate, and each beat is
// placed on the steepest sample of the three leads within 40 ms of the detection.
bool LoadXyz(const std::string& record, int copies, XyzRecording* out, std::string* error);

// The averaging input over the recording's leads and beats with the caller's flags.
SAECG_IN Input(XyzRecording& rec, int32_t* flags);

}  // namespace saecgtest
