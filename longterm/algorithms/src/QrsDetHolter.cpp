// The exported multi-channel QRS detector: runs the per-channel detector on each channel,
// chooses the channel whose detections are reported, and reports each beat one beat late
// with its RR interval.
#include "QrsChannel.h"

#include <VelmoraZip/QrsDetect.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velmora::qrs {
namespace {

SQrsDetParam g_copy[kChannels];
constexpr int32_t kSampleLimit = (1 << 20) - 1;
// The heart rates of each channel's RR12, recomputed only when RR12 changes (the averaging
// clamps RR12 in place, so a second pass over unchanged values gives the same result).
struct HeartRates {
    int32_t instant, average, minHr, maxHr;
};
HeartRates g_rates[kChannels];

// Clamps the 12 RR values in place and gives their average in samples, or 0.
int32_t AverageRR12(int32_t* rr, int fs)
{
    const int32_t hi = static_cast<int32_t>(4.1 * fs);
    const int32_t lo = fs >> 3;
    for (int i = 0; i < 12; ++i)
        rr[i] = std::max(std::min(rr[i], hi), lo);
    const int ms1200 = (fs * 1200 + 500) / 1000;
    const int ms25 = (fs * 25 + 500) / 1000;
    if (rr[0] >= ms1200 && rr[1] >= ms1200 && rr[2] >= ms1200) {
        int n = 0;
        while (n < 4 && rr[n] > ms25)
            ++n;
        if (n < 2)
            return 0;
        int32_t s = 0;
        for (int i = 0; i < n; ++i)
            s += rr[i];
        return s / n;
    }
    int n = 0;
    while (n < 12 && rr[n] >= 1)
        ++n;
    if (n < 2)
        return 0;
    int32_t s = 0;
    for (int i = 0; i < n; ++i)
        s += rr[i];
    if (n < 12)
        return s / n;
    const int32_t m8 = (rr[0] + rr[1] + rr[2] + rr[3] + rr[4] + rr[5] + rr[6] + rr[7]) / 8;
    const int32_t m4 = (rr[8] + rr[9] + rr[10] + rr[11]) / 4;
    if (m4 > 1.3 * m8)
        return m8;
    return s / 12;
}

void ResetChannelChoice(SQrsDetParam& p)
{
    g_qrs.current = 0;
    g_qrs.candidate = 0;
    g_qrs.pending = 0;
    g_qrs.callCounter = 0;
    p.qrsRatio = std::clamp(p.qrsRatio, 0.35f, 0.6f);
    if (!(p.qrsRatio >= 0.35f))  // not a number
        p.qrsRatio = 0.35f;
}

void RunQrsChannel(int rate, int ch, SQrsDetParam& copy, int32_t x)
{
    if (rate < kMinRate || rate > kMaxRate) {
        copy.averageHr = copy.instantHr = copy.beatFound = 0;
        g_qrs.reinit[ch] = 1;
        return;
    }
    Channel& c = g_qrs.ch[ch];
    if (!g_qrs.reinit[ch] && g_qrs.storedRate[ch] == rate && g_qrs.storedMode[ch] == copy.mode) {
        copy.beatDelay = DetectQrsChannel(ch, x, 0, copy);
    } else {
        InitQrsChannel(rate, ch, copy);
        g_qrs.storedMode[ch] = copy.mode;
        copy.beatDelay = DetectQrsChannel(ch, x, 1, copy);
        g_qrs.reinit[ch] = 0;
        std::memset(c.rr12, 0, sizeof c.rr12);
        c.rr12Changed = true;
        g_qrs.beatCount[ch] = 0;
        g_qrs.sinceBeat[ch] = 0;
    }
    g_qrs.beatCount[ch] = std::min(g_qrs.beatCount[ch], 9);
    g_qrs.storedRate[ch] = rate;
    HeartRates& hr = g_rates[ch];
    if (c.rr12Changed || hr.minHr != copy.minHeartRate || hr.maxHr != copy.maxHeartRate) {
        c.rr12Changed = false;
        const int32_t avg = AverageRR12(c.rr12, c.fs);
        const int32_t bpm = c.bpmNum;
        auto limit = [&](int32_t v) { return std::min(std::max(v, copy.minHeartRate), copy.maxHeartRate); };
        hr.instant = c.rr12[0] >= 1 ? limit(bpm / c.rr12[0]) : 0;
        hr.average = c.rr12[0] > 10 && avg > 10 ? limit(bpm / avg) : hr.instant;
        hr.minHr = copy.minHeartRate;
        hr.maxHr = copy.maxHeartRate;
    }
    copy.instantHr = hr.instant;
    copy.averageHr = hr.average;
    if (copy.beatDelay != 0) {
        ++g_qrs.beatCount[ch];
        copy.highBandRatio = c.history[1][kHighBand];
        copy.slowWaveRatio = c.history[1][kSlowWave];
        copy.beatFound = 1;
        g_qrs.sinceBeat[ch] = 0;
    } else {
        copy.beatFound = 0;
        ++g_qrs.sinceBeat[ch];
    }
    if (g_qrs.sinceBeat[ch] > c.fiveS)
        copy.averageHr = 0;
    if (g_qrs.sinceBeat[ch] > 2 * c.fiveS) {
        copy.averageHr = 0;
        g_qrs.sinceBeat[ch] = 0;
        g_qrs.reinit[ch] = 1;
    }
}

// Samples since the channel's newest detection, saturating at 1024 age limits.
int32_t NewestAge(int ch)
{
    const int64_t cap = 1024LL * g_qrs.ageLimit;
    return static_cast<int32_t>(std::min(g_qrs.ageClock - g_qrs.ageStamps[ch][0], cap));
}

void MeanBeatRatios(int ch, int32_t& highBand, int32_t& slowWave)
{
    const Channel& c = g_qrs.ch[ch];
    int32_t hb = 0, sw = 0;
    for (int r = 1; r <= 7; ++r) {
        hb += c.history[r][kHighBand];
        sw += c.history[r][kSlowWave];
    }
    highBand = hb / 7;
    slowWave = sw / 7;
}

int IsChannelSaturated(int ch, int32_t gain)
{
    const int last = kInputRing - 1 - g_qrs.ch[ch].ms80;
    const int64_t limit = 500LL * gain;
    for (int i = 0; i <= last; ++i)
        if (std::abs(static_cast<int64_t>(g_qrs.input[ch][i])) > limit)
            return 1;
    return 0;
}

int IsChannelFlat(int ch)
{
    if (g_qrs.storedRate[ch] < 1)
        return 1;
    const int n = std::min(g_qrs.storedRate[ch], kInputRing);
    for (int i = 0; i < n; ++i)
        if (g_qrs.input[ch][i] != 0)
            return 0;
    return 1;
}

int ChooseDetectionChannel(int n, int32_t gain)
{
    int cand = 0;
    if (IsChannelFlat(0)) {
        for (int i = 1; i < n; ++i)
            if (!IsChannelFlat(i))
                return i;
        return cand;
    }
    if (IsChannelSaturated(0, gain)) {
        for (int i = 1; i < n; ++i)
            if (!IsChannelSaturated(i, gain))
                return i;
        return cand;
    }
    if (g_qrs.beatCount[0] == 0) {
        for (int i = 1; i < n; ++i)
            if (g_qrs.beatCount[i] > 1)
                return i;
        return cand;
    }
    int32_t hb[kChannels], sw[kChannels];
    MeanBeatRatios(0, hb[0], sw[0]);
    const Channel& c0 = g_qrs.ch[0];
    const float fs0 = static_cast<float>(g_qrs.storedRate[0]);
    if (static_cast<float>(g_qrs.sinceBeat[0]) < 2.1f * fs0 && sw[0] < 140 && hb[0] < 70 &&
        c0.qmean > 4 * c0.minPeak && static_cast<float>(NewestAge(0)) < 4.1f * fs0)
        return cand;
    for (int i = 0; i < n; ++i) {
        if (i == cand)
            continue;
        const Channel& ci = g_qrs.ch[i];
        const float fsi = static_cast<float>(g_qrs.storedRate[i]);
        if (!(ci.rr8[7] >= ci.ms100 && static_cast<float>(g_qrs.sinceBeat[i]) <= 4.1f * fsi))
            continue;
        MeanBeatRatios(i, hb[i], sw[i]);
        const Channel& cc = g_qrs.ch[cand];
        const float score = 0.8f * static_cast<float>(hb[i]) / static_cast<float>(hb[cand] + 1) +
                            0.2f * static_cast<float>(sw[i]) / static_cast<float>(sw[cand] + 1);
        const float fsc = static_cast<float>(g_qrs.storedRate[cand]);
        if ((score < 0.9f && ci.qmean > 0.8f * cc.qmean) || (score < 1.1f && ci.qmean > 1.5f * cc.qmean) ||
            (static_cast<float>(g_qrs.sinceBeat[cand]) > 2.0f * fsc &&
             static_cast<float>(g_qrs.sinceBeat[i]) < 0.8f * static_cast<float>(g_qrs.sinceBeat[cand])))
            cand = i;
    }
    return cand;
}

void QrsDetectSample(const int* samples, int n, int rate, SQrsDetParam& p, int first)
{
    if (first) {
        g_qrs.ageLimit = 8 * (rate + 1);
        g_qrs.switchTolerance = static_cast<int32_t>(0.16 * (rate + 1));
        std::memset(g_qrs.lastDelay, 0, sizeof g_qrs.lastDelay);
        ResetChannelChoice(p);
        for (auto& stamps : g_qrs.ageStamps)
            for (int64_t& stamp : stamps)
                stamp = g_qrs.ageClock;
    }
    p.beatFound = p.beatDelay = p.highBandRatio = p.slowWaveRatio = 0;
    ++g_qrs.ageClock;  // every detection age grows by one
    for (int ch = 0; ch < n; ++ch) {
        SQrsDetParam& copy = g_copy[ch];
        copy = p;
        // Recordings hold 16-bit samples; limiting the input to 21 bits keeps every sum of the
        // filters and measurements inside 32 bits whatever a caller passes.
        const int32_t x = std::clamp(samples[ch], -kSampleLimit, kSampleLimit);
        if (g_qrs.inputPos[ch] >= kInputRing)
            g_qrs.inputPos[ch] = 0;
        g_qrs.input[ch][g_qrs.inputPos[ch]++] = x;
        RunQrsChannel(rate, ch, copy, x);
        if (copy.beatDelay > 0) {
            std::memmove(g_qrs.ageStamps[ch] + 1, g_qrs.ageStamps[ch], sizeof(int64_t) * 7);
            g_qrs.ageStamps[ch][0] = g_qrs.ageClock - copy.beatDelay;
        }
    }
    const int old = g_qrs.current;
    bool switched = false;
    if (n >= 2 && p.leadsDiffer >= 1) {
        if (++g_qrs.callCounter >= std::max(g_qrs.ch[0].ms200, 1)) {
            g_qrs.callCounter = 0;
            g_qrs.candidate = ChooseDetectionChannel(n, p.adGain);
            if (g_qrs.candidate != g_qrs.current && g_qrs.pending == 0)
                switched = true;
        }
    }
    if (switched) {
        const int c = g_qrs.candidate;
        p.channel = c;
        g_qrs.current = c;
        g_qrs.pending = 0;
        const int32_t d = g_copy[c].beatDelay;
        g_qrs.lastDelay[c] = d;
        if (d > 0) {
            p.beatFound = 1;
            p.beatDelay = d;
            p.highBandRatio = g_copy[c].highBandRatio;
            p.slowWaveRatio = g_copy[c].slowWaveRatio;
        } else {
            const int32_t a = NewestAge(c);
            const int32_t dd = a - NewestAge(old);
            const Channel& cc = g_qrs.ch[c];
            if (a < cc.maxDelay && a < g_qrs.ageLimit && (std::abs(dd) >= cc.preBlank || dd <= g_qrs.switchTolerance)) {
                p.beatFound = 1;
                p.beatDelay = a;
                g_qrs.lastDelay[c] = a;
                p.highBandRatio = 0;
                p.slowWaveRatio = 0;
            } else {
                p.beatFound = 0;
                p.beatDelay = 0;
            }
        }
    } else {
        const int c = g_qrs.current;
        p.channel = c;
        const int32_t d = g_copy[c].beatDelay;
        g_qrs.lastDelay[c] = d;
        if (d > 0) {
            p.beatFound = 1;
            p.highBandRatio = g_copy[c].highBandRatio;
            p.slowWaveRatio = g_copy[c].slowWaveRatio;
            g_qrs.pending = g_qrs.ch[c].preBlank;
        } else {
            p.beatFound = 0;
            if (g_qrs.pending > 0)
                --g_qrs.pending;
        }
        p.beatDelay = g_qrs.lastDelay[c];
    }
    const int c = g_qrs.current;
    p.averageHr = g_copy[c].averageHr;
    p.instantHr = g_copy[c].instantHr;
    p.word21 = g_copy[c].word21;
    p.noiseLevel = std::max(g_qrs.ch[c].L18, 150);
    p.slowWaveLevel = std::max(g_qrs.ch[c].L20, 4000);
}

} // namespace
} // namespace velmora::qrs

using namespace velmora::qrs;

SQrsDetResult QrsdetHolter(int* samples, SQrsDetParam* param, int first)
{
    SQrsDetResult result;
    if (samples == nullptr || param == nullptr)
        return result;
    SQrsDetParam& p = *param;
    g_qrs.param = param;
    p.averageHr = p.instantHr = p.beatFound = p.beatDelay = 0;
    // At most two detection channels exist; a larger count would run past the channel state.
    const int n = std::clamp(p.channels, 0, kChannels);
    if (first == 1) {
        g_qrs.sampleCounter = 0;
        QrsDetectSample(samples, n, p.sampleRate + 1, p, 1);
        std::memset(g_qrs.reported, 0, sizeof g_qrs.reported);
    }
    ++g_qrs.sampleCounter;
    if (p.forceBeat == 1) {
        p.beatFound = 1;
        p.beatDelay = 0;
    } else {
        QrsDetectSample(samples, n, p.sampleRate, p, 0);
    }
    if (p.beatFound == 1 && g_qrs.sampleCounter - p.beatDelay > 0) {
        std::memmove(g_qrs.reported + 1, g_qrs.reported, sizeof(int32_t) * 7);
        g_qrs.reported[0] = g_qrs.sampleCounter - p.beatDelay;
        const int32_t prev = g_qrs.reported[1];
        const int32_t rr = g_qrs.reported[1] - g_qrs.reported[2];
        if (rr > p.sampleRate / 5 - 2) {
            result.rPosition = prev;
            result.rr = rr;
            result.noisy = p.highBandRatio > p.noiseLevel ? 1 : 0;
            result.channel = p.channel;
        }
    }
    return result;
}

int FreeQrsMemory()
{
    return 1;
}

int HolterDetectionDecimation(int recordingRate)
{
    if (recordingRate <= 0)
        return 1;
    int k = std::max(static_cast<int>(recordingRate * 0.0078125 + 0.5), 1);
    while (k > 1 && recordingRate / k < kMinRate)
        --k;
    return k;
}
