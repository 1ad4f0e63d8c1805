// Entry types of the algorithm library as the runners and the older data controller call it, over
// the library's own records (VelmoraZip headers); the library itself is loaded by name, never
// linked. The names to bind them by are in AlgorithmEntries.h.
#pragma once

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/Filters.h>
#include <VelmoraZip/Hrv.h>
#include <VelmoraZip/LeadChoice.h>
#include <VelmoraZip/Pacing.h>
#include <VelmoraZip/QrsDetect.h>
#include <VelmoraZip/RhythmEvents.h>
#include <VelmoraZip/Saecg.h>
#include <VelmoraZip/StQt.h>
#include <VelmoraZip/Turbulence.h>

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

namespace holter_alg {

// The block classifier the library does not export (ClassifyParam in, result arrays out).
using BeatClassifyFn = void (*)(void*, void*);

// The frequency-domain ECG entries.
using AutoPowerSpectrumFn = decltype(&::AutoPowerSpectrum);
using RFFn = decltype(&::RF);
using PhaseFrequencyFn = decltype(&::PhaseFrequency);
using XcorrFn = decltype(&::Xcorr);
using PIHFn = decltype(&::PIH);

// Heart-rate turbulence over RR windows, the one-window forms, and the HRV analyses.
using HolterHrtFn = decltype(&::holter_hrt);
using HolterSingleHrtFn = decltype(&::holter_single_hrt);
using HrtAlgorithmFn = decltype(&::hrt_algorithm);
using HCCHRVAnalyseFn = decltype(&::HCCHRVAnalyse);
using HHRVAnalyseFn = decltype(&::HHRVAnalyse);

// Pacing classification, rhythm events and the recording's high-pass filter (one sample of one
// channel per call).
using HPaceClassFn = decltype(&::HPaceClass);
using RhymthoutFn = decltype(&::rhymthout);
using HighPassFilterHolterFn = decltype(&::High_pass_filterHolter);

}  // namespace holter_alg
