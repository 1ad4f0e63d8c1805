// Entry types of the algorithm library as the runners call it, over the library's own records
// (VelmoraZip headers); the library itself is loaded by name, never linked.
#pragma once

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/LeadChoice.h>
#include <VelmoraZip/QrsDetect.h>
#include <VelmoraZip/StQt.h>

#include <cstdint>

namespace holter_alg {

using BeatDetAnalyHolterFn = int (*)(SBeatDetItem**, const char*, SBeatDetParam*, SBeatDetFileInfo*,
                                     BeatDetProgressFn, void*);
using FreeBeatMemoryHolterFn = int (*)();
using BeatReClassifyFn = int (*)(SBeatReClassify*);
// Answers kLeadChosen after choosing (leads 0-based in out[0], out[1]), kLeadNotChosen when the
// file cannot be read.
using ChooseLeadPravkFn = decltype(&::ChooseLeadPravk);
using UpdateBeatParaFn = int (*)(int32_t*, int32_t*, const int32_t*, int32_t);
using GetAdvancePACFn = int (*)(int32_t*, int32_t, int32_t);
using QrsdetHolterFn = SQrsDetResult (*)(int*, SQrsDetParam*, int);
using FreeQrsMemoryFn = int (*)();
// Samples of all channels of 300 s, their count, the rate and the channel count; answers the
// two chosen leads 1-based.
using MixdmlstChooseLeadFn = int (*)(const int16_t*, int32_t, int32_t, int32_t, int32_t* out);

}  // namespace holter_alg

namespace holter_alg {

// ST measurement of one beat window (lead-major, count samples per lead); answers kStMeasured
// when it measured and fills one {level, slope} pair per output lead.
using CalSTFn = decltype(&::calST);

// QT, QTc and dispersion of a batch of beats (QtSynDetectInput, QtSynDetectOutput).
using QTSynDetectFn = decltype(&::QTSynDetect);

}  // namespace holter_alg
