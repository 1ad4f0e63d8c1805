// Records and entry types of the algorithm library as the runners call it. The records of the
// beat detection and the late-potential entries are the library's own (VelmoraZip headers);
// the others are declared here in the library's word order.
#pragma once

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/QrsDetect.h>

#include <cstdint>

namespace holter_alg {

// Input of the automatic lead choice.
struct CHOOSELEAD_PARAM {
    const char* path = nullptr;  // the recording, UTF-8
    int32_t minutes = 5;
    int32_t seconds = 120;
    int32_t sampleRate = 256;
    int32_t channels = 12;
};

using BeatDetAnalyHolterFn = int (*)(SBeatDetItem**, const char*, SBeatDetParam*, SBeatDetFileInfo*,
                                     BeatDetProgressFn, void*);
using FreeBeatMemoryHolterFn = int (*)();
using BeatReClassifyFn = int (*)(SBeatReClassify*);
// Answers 1 after choosing (leads 0-based in out[0], out[1]), -1 when the file cannot be read.
using ChooseLeadPravkFn = int (*)(CHOOSELEAD_PARAM*, int32_t* out);
using UpdateBeatParaFn = int (*)(int32_t*, int32_t*, const int32_t*, int32_t);
using GetAdvancePACFn = int (*)(int32_t*, int32_t, int32_t);
using QrsdetHolterFn = SQrsDetResult (*)(int*, SQrsDetParam*, int);
using FreeQrsMemoryFn = int (*)();
// Samples of all channels of 300 s, their count, the rate and the channel count; answers the
// two chosen leads 1-based.
using MixdmlstChooseLeadFn = int (*)(const int16_t*, int32_t, int32_t, int32_t, int32_t* out);

}  // namespace holter_alg

namespace holter_alg {

// ST measurement of one beat window (lead-major, count samples per lead); answers 1 when it
// measured and fills one {level, slope} pair per channel of the recording.
using CalSTFn = int16_t (*)(int16_t* samples, int16_t count, int16_t leads, int16_t rate, int16_t isoBeforeMs,
                            int16_t stPointMs, int16_t jPointMs, int16_t* out);

// Input of the QT measurement of a batch of beats.
struct SQTInput {
    int16_t* samples = nullptr;  // interleaved frames of all channels
    int32_t frames = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t* rPositions = nullptr;  // frames from the block start
    int32_t beatCount = 0;
    int32_t* beatTypes = nullptr;   // template types
    int32_t adGain = 0;
    int32_t formula = 0;            // QT correction formula
};

// Output: three arrays of beatCount values (QT, QTc, QT dispersion).
struct SQTOutput {
    int32_t* a = nullptr;
    int32_t* b = nullptr;
    int32_t* c = nullptr;
};

using QTSynDetectFn = int32_t (*)(SQTOutput*, SQTInput*);

}  // namespace holter_alg
