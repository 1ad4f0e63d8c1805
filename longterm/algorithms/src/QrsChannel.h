// Per-channel QRS detector state and functions (library-internal). The detector runs on
// one sample of one channel at a time; its state lives in a detector state record, indexed by
// channel.
#pragma once

#include <VelmoraZip/QrsDetect.h>

#include <cstdint>

namespace velmora::qrs {

constexpr int kChannels = 2;
constexpr int kInputRing = 1600;
constexpr int kHistory = 15;
constexpr int kBeatWords = 25;
constexpr int kDelineationRing = 4000;
constexpr int kMinRate = 100;
constexpr int kMaxRate = 521;  // the high-pass window 2*MS95 must fit its 100 slots

// Words of a beat record.
enum BeatWord : int {
    kType = 0,
    kPeak = 1,
    kAmplitude = 2,
    kWidthMs = 3,
    kAmpPerWidth = 4,
    kAmpPerArea = 5,
    kArea = 6,
    kRRBefore = 7,
    kRRAfter = 8,
    kHighBand = 9,
    kSlowWave = 10,
    kOnsetValue = 11,
    kDelay = 12,
    kSmallBeat = 14,
    kFeatureMin = 16,
    kFeatureMax = 17,
    kFeatureRatio = 18,
};

// A triangular (two cascaded boxcars) moving filter over the last n inputs, computed by the
// double-difference recursion; the ring holds the last n inputs.
template <int Capacity>
struct TriangleState {
    int32_t ring[Capacity];
    int index;
    int64_t y1, y2;
};

struct Channel {
    // The caller's record of the call being run (words 0..11 are read from it), set by every
    // DetectQrsChannel call before its rules read it.
    const SQrsDetParam* param;
    // Rate-derived constants.
    int fs, ms10, ms25, ms30, ms80, ms95, ms100, ms120, ms125, ms150, ms160, ms175, ms195, ms200, ms220, ms250,
        ms300, ms360, ms450, ms1200, ms1500;
    int fiveS, bpmNum, k, fsDec, medianW, hpLen, lpLen, derivLag, integP, preBlank, delay, detDelay, maxDelay,
        minPeak;
    int featureLen;
    // Reciprocals of the filters' window weights, as each filter holds them.
    double hpInv, lpInv;
    float integInv;
    int baselineN, highBandN, slowWaveN;
    float baselineInv, highBandInv, slowWaveInv;
    // Delineation constants.
    int dA, dB1, dG, dC4, dC5, dC6, dE;

    // Filter chain.
    int32_t medianWin[26];
    int32_t medianSorted[26];
    int medianPos;
    TriangleState<100> highPass;
    TriangleState<40> lowPass;
    int32_t derivRing[8];
    int derivPos;
    int32_t integRing[80];
    int integPos;
    int32_t integSum;
    int32_t featureRing[800];
    int featurePos;

    // Peak picker.
    int32_t pkMax, pkTimeSinceMax, pkPrev, pkEndKind;
    // Pre-blanking.
    int32_t blankCount, blankPeak;
    // Raw slope.
    int32_t rawRing[8];
    int rawPos;
    int32_t slopeRing[388];
    int slopePos;

    // Levels.
    int32_t qrsBuf[8];
    int32_t qmean;
    int32_t noiseBuf[8];
    int32_t nmean;
    int32_t thr;
    int32_t qref;

    // RR state.
    int32_t rr8[8];
    int32_t rr12[12];
    bool rr12Changed;  // RR12 changed since the driver last averaged it
    int32_t rrMean;
    int32_t count;
    int32_t sbThresh;
    int32_t sbCount;
    int32_t maxNoise;
    int32_t sbTime;

    // Learning and re-learning.
    int32_t second;
    int32_t sampleInSecond;
    int32_t secondMax;
    int32_t second2;
    int32_t relearn[8];

    int32_t L18, L19, L20, L21;

    int32_t history[kHistory][kBeatWords];

    // Delineation branch.
    int32_t decRing[10];
    int decPos;
    int32_t decSum;
    int decCount;
    TriangleState<400> baseline;
    TriangleState<100> highBand;
    double swA, swB;  // slow-wave high-pass coefficients
    double swPrevIn, swPrevOut;
    TriangleState<1600> swLowPass;
    int32_t baselineRing[kDelineationRing];
    int32_t highBandRing[kDelineationRing];
    int32_t slowWaveRing[kDelineationRing];
    int delinPos;
};

// The heart rates of a channel's RR12, recomputed only when RR12 changes (the averaging
// clamps RR12 in place, so a second pass over unchanged values gives the same result).
struct HeartRates {
    int32_t instant, average, minHr, maxHr;
};

// The state of one multi-channel detector. The library's shared detector serves QrsdetHolter
// (the Holter entry and the beat detection entry); other users keep their own.
struct DetectorState {
    Channel ch[kChannels];
    float ratio;  // QRS sensitivity, clamped to 0.35..0.6
    // Driver (multi-channel entry) state.
    int32_t input[kChannels][kInputRing];
    int inputPos[kChannels];
    // Count of the input ring's samples beyond the saturation limit, over the ring positions
    // the saturation test reads, kept up to date as samples are written (valid only while the
    // limit and the positions read stay those it was counted for).
    struct SaturationCount {
        bool valid;
        int64_t limit;
        int last;
        int count;
    } saturation[kChannels];
    // Ages of each channel's last 8 detections (samples since each, newest first), kept as the
    // clock value at which each age was 0: age = min(ageClock - stamp, 1024 * ageLimit).
    int64_t ageStamps[kChannels][8];
    int64_t ageClock;
    int32_t lastDelay[kChannels];
    int32_t beatCount[kChannels];
    int32_t sinceBeat[kChannels];
    int32_t storedRate[kChannels];
    int32_t storedMode[kChannels];
    int32_t reinit[kChannels];
    int32_t current, candidate, pending, callCounter;
    int32_t ageLimit, switchTolerance;
    int32_t sampleCounter;
    int32_t reported[8];
    // Every channel's latest detections (sample numbers, newest first), whether reported or
    // not: the other lead's view of a beat the reported lead placed late or missed.
    int32_t seen[kChannels][16];
    int32_t seenAmplitude[kChannels][16], seenWidthMs[kChannels][16];  // each detection's QRS measures
    // Beats decided but not yet handed out: the beats the other lead saw in a gap of the
    // reported lead, then the beat that ends the gap; one is handed out per sample.
    struct Outgoing {
        int32_t position, rr, noisy, channel;
    } outgoing[16];
    int outgoingCount;
    int32_t handedOut;  // the beat handed out last
    SQrsDetParam* param;
    // What each channel reported in its latest call: the words of the call's record a channel
    // sets, kept per channel (the reporting channel's are handed out).
    struct ChannelReport {
        int32_t averageHr, instantHr, beatDelay, highBandRatio, slowWaveRatio, word21;
    } report[kChannels];
    HeartRates rates[kChannels];
    int32_t slowWaveFloor;         // floor of the reported slow-wave level
};

// Computes the channel's constants for rate fs with the settings of record p and clears the
// channel's rings, history, RR state and levels of beat analysis.
void InitQrsChannel(DetectorState& q, int fs, int ch, const SQrsDetParam& p);
// One sample of channel ch; returns 0, DET_DELAY or a search-back delay (samples back to R).
int DetectQrsChannel(DetectorState& q, int ch, int32_t x, int first, const SQrsDetParam& p);
// Recursive in-place quicksort of a[lo..hi]; pivot is the first element; returns 1.
int QuickSortInts(int32_t* a, int lo, int hi, int descending);

} // namespace velmora::qrs
