// The exported multi-channel QRS detector: runs the per-channel detector on each channel,
// chooses the channel whose detections are reported, and reports each beat one beat late
// with its RR interval.
#include "QrsChannel.h"

#include <VelmoraZip/QrsDetect.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace velmora::qrs {
namespace {

constexpr int32_t kSampleLimit = (1 << 20) - 1;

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

void ResetChannelChoice(DetectorState& q, SQrsDetParam& p)
{
    q.current = 0;
    q.candidate = 0;
    q.pending = 0;
    q.callCounter = 0;
    p.qrsRatio = SaneQrsRatio(p.qrsRatio);
}

// Runs channel `ch` on sample x with the call's record p (read only) into its report.
void RunQrsChannel(DetectorState& q, int rate, int ch, const SQrsDetParam& p, DetectorState::ChannelReport& out,
                   int32_t x)
{
    if (rate < kMinRate || rate > kMaxRate) {
        out.averageHr = out.instantHr = 0;
        q.reinit[ch] = 1;
        return;
    }
    Channel& c = q.ch[ch];
    if (!q.reinit[ch] && q.storedRate[ch] == rate && q.storedMode[ch] == p.mode) {
        out.beatDelay = DetectQrsChannel(q, ch, x, 0, p);
    } else {
        InitQrsChannel(q, rate, ch, p);
        q.storedMode[ch] = p.mode;
        out.beatDelay = DetectQrsChannel(q, ch, x, 1, p);
        q.reinit[ch] = 0;
        std::memset(c.rr12, 0, sizeof c.rr12);
        c.rr12Changed = true;
        q.beatCount[ch] = 0;
        q.sinceBeat[ch] = 0;
    }
    q.beatCount[ch] = std::min(q.beatCount[ch], 9);
    q.storedRate[ch] = rate;
    HeartRates& hr = q.rates[ch];
    if (c.rr12Changed || hr.minHr != p.minHeartRate || hr.maxHr != p.maxHeartRate) {
        c.rr12Changed = false;
        const int32_t avg = AverageRR12(c.rr12, c.fs);
        const int32_t bpm = c.bpmNum;
        auto limit = [&](int32_t v) { return std::min(std::max(v, p.minHeartRate), p.maxHeartRate); };
        hr.instant = c.rr12[0] >= 1 ? limit(bpm / c.rr12[0]) : 0;
        hr.average = c.rr12[0] > 10 && avg > 10 ? limit(bpm / avg) : hr.instant;
        hr.minHr = p.minHeartRate;
        hr.maxHr = p.maxHeartRate;
    }
    out.instantHr = hr.instant;
    out.averageHr = hr.average;
    if (out.beatDelay != 0) {
        ++q.beatCount[ch];
        out.highBandRatio = c.history[1][kHighBand];
        out.slowWaveRatio = c.history[1][kSlowWave];
        q.sinceBeat[ch] = 0;
    } else {
        ++q.sinceBeat[ch];
    }
    if (q.sinceBeat[ch] > c.fiveS)
        out.averageHr = 0;
    if (q.sinceBeat[ch] > 2 * c.fiveS) {
        out.averageHr = 0;
        q.sinceBeat[ch] = 0;
        q.reinit[ch] = 1;
    }
}

// Samples since the channel's newest detection, saturating at 1024 age limits.
int32_t NewestAge(DetectorState& q, int ch)
{
    const int64_t cap = 1024LL * q.ageLimit;
    return static_cast<int32_t>(std::min(q.ageClock - q.ageStamps[ch][0], cap));
}

void MeanBeatRatios(DetectorState& q, int ch, int32_t& highBand, int32_t& slowWave)
{
    const Channel& c = q.ch[ch];
    int32_t hb = 0, sw = 0;
    for (int r = 1; r <= 7; ++r) {
        hb += c.history[r][kHighBand];
        sw += c.history[r][kSlowWave];
    }
    highBand = hb / 7;
    slowWave = sw / 7;
}

// Samples of the input ring at positions 0 .. kInputRing - 1 - MS80 beyond 500 x gain.
int IsChannelSaturated(DetectorState& q, int ch, int32_t gain)
{
    DetectorState::SaturationCount& s = q.saturation[ch];
    const int last = kInputRing - 1 - q.ch[ch].ms80;
    const int64_t limit = 500LL * gain;
    if (!s.valid || s.limit != limit || s.last != last) {
        s.count = 0;
        for (int i = 0; i <= last; ++i)
            s.count += std::abs(static_cast<int64_t>(q.input[ch][i])) > limit;
        s.valid = true;
        s.limit = limit;
        s.last = last;
    }
    return s.count > 0 ? 1 : 0;
}

// Writes the next input sample of channel ch, keeping the saturation count up to date.
void PushInput(DetectorState& q, int ch, int32_t x)
{
    if (q.inputPos[ch] >= kInputRing)
        q.inputPos[ch] = 0;
    const int i = q.inputPos[ch]++;
    DetectorState::SaturationCount& s = q.saturation[ch];
    if (s.valid && i <= s.last)
        s.count += (std::abs(static_cast<int64_t>(x)) > s.limit) -
                   (std::abs(static_cast<int64_t>(q.input[ch][i])) > s.limit);
    q.input[ch][i] = x;
}

int IsChannelFlat(DetectorState& q, int ch)
{
    if (q.storedRate[ch] < 1)
        return 1;
    const int n = std::min(q.storedRate[ch], kInputRing);
    for (int i = 0; i < n; ++i)
        if (q.input[ch][i] != 0)
            return 0;
    return 1;
}

int ChooseDetectionChannel(DetectorState& q, int n, int32_t gain)
{
    int cand = 0;
    if (IsChannelFlat(q, 0)) {
        for (int i = 1; i < n; ++i)
            if (!IsChannelFlat(q, i))
                return i;
        return cand;
    }
    if (IsChannelSaturated(q, 0, gain)) {
        for (int i = 1; i < n; ++i)
            if (!IsChannelSaturated(q, i, gain))
                return i;
        return cand;
    }
    if (q.beatCount[0] == 0) {
        for (int i = 1; i < n; ++i)
            if (q.beatCount[i] > 1)
                return i;
        return cand;
    }
    int32_t hb[kChannels], sw[kChannels];
    MeanBeatRatios(q, 0, hb[0], sw[0]);
    const Channel& c0 = q.ch[0];
    const float fs0 = static_cast<float>(q.storedRate[0]);
    if (static_cast<float>(q.sinceBeat[0]) < 2.1f * fs0 && sw[0] < 140 && hb[0] < 70 &&
        c0.qmean > 4 * c0.minPeak && static_cast<float>(NewestAge(q, 0)) < 4.1f * fs0)
        return cand;
    for (int i = 0; i < n; ++i) {
        if (i == cand)
            continue;
        const Channel& ci = q.ch[i];
        const float fsi = static_cast<float>(q.storedRate[i]);
        if (!(ci.rr8[7] >= ci.ms100 && static_cast<float>(q.sinceBeat[i]) <= 4.1f * fsi))
            continue;
        MeanBeatRatios(q, i, hb[i], sw[i]);
        const Channel& cc = q.ch[cand];
        const float score = 0.8f * static_cast<float>(hb[i]) / static_cast<float>(hb[cand] + 1) +
                            0.2f * static_cast<float>(sw[i]) / static_cast<float>(sw[cand] + 1);
        const float fsc = static_cast<float>(q.storedRate[cand]);
        if ((score < 0.9f && ci.qmean > 0.8f * cc.qmean) || (score < 1.1f && ci.qmean > 1.5f * cc.qmean) ||
            (static_cast<float>(q.sinceBeat[cand]) > 2.0f * fsc &&
             static_cast<float>(q.sinceBeat[i]) < 0.8f * static_cast<float>(q.sinceBeat[cand])))
            cand = i;
    }
    return cand;
}

// Index in lead ch's detections of the one nearest to sample x within `tolerance`, or -1.
int DriverSeenIndexNear(const DetectorState& q, int ch, int32_t x, int32_t tolerance)
{
    int best = -1;
    for (int i = 0; i < 16; ++i) {
        const int32_t s = q.seen[ch][i];
        if (s > 0 && std::abs(s - x) <= tolerance && (best < 0 || std::abs(s - x) < std::abs(q.seen[ch][best] - x)))
            best = i;
    }
    return best;
}

// The detection of lead ch nearest to sample x within `tolerance` samples, or 0.
int32_t DriverSeenNear(const DetectorState& q, int ch, int32_t x, int32_t tolerance)
{
    const int i = DriverSeenIndexNear(q, ch, x, tolerance);
    return i < 0 ? 0 : q.seen[ch][i];
}

// A ventricular beat the reported lead found on its T wave: its QRS stayed under the threshold
// in that lead while the broad T wave after it crossed it. The detection is then wider than
// 180 ms and under half the lead's usual height, and another lead, which saw the beat before,
// saw a beat 150 to 300 ms earlier (beyond the earlier beat's own T wave, 360 ms after it) and
// nothing where the reported lead put it: that detection is the QRS. Moves the beat
// (reported[1]) there.
void DriverPlaceOnTheOtherLead(DetectorState& q, int n, int fs)
{
    const int32_t before = q.reported[2], beat = q.reported[1];
    const int32_t same = std::max(1, fs * 15 / 100), farthest = fs * 30 / 100;
    if (before <= 0 || beat - before <= farthest)
        return;
    int reportedLead = -1, at = -1;
    for (int ch = 0; ch < n && reportedLead < 0; ++ch) {
        const int i = DriverSeenIndexNear(q, ch, beat, 1);
        if (i >= 0) {
            reportedLead = ch;
            at = i;
        }
    }
    if (reportedLead < 0)
        return;
    int32_t heights[16];
    int count = 0;
    for (int i = 0; i < 16; ++i)
        if (q.seen[reportedLead][i] > 0)
            heights[count++] = q.seenAmplitude[reportedLead][i];
    if (count < 8)
        return;
    std::nth_element(heights, heights + count / 2, heights + count);
    if (q.seenWidthMs[reportedLead][at] <= 180 || 2 * q.seenAmplitude[reportedLead][at] >= heights[count / 2])
        return;
    for (int ch = 0; ch < n; ++ch) {
        const int own = DriverSeenIndexNear(q, ch, before, same);
        if (ch == reportedLead || own < 0 || DriverSeenIndexNear(q, ch, beat, same) >= 0)
            continue;
        for (int32_t s : q.seen[ch]) {
            if (s <= 0 || beat - s < same || beat - s > farthest || s - q.seen[ch][own] < fs * 36 / 100)
                continue;
            q.reported[1] = s;
            return;
        }
    }
}

// Beats the reported lead missed while it was disturbed (a baseline jump, a dropout): a gap
// of at least 1.75 recent RR intervals between the beat handed out last and `beat` is split
// into as many equal intervals as the recent rhythm says it holds, and a detection of any lead
// near each division (within 15 % of an interval) is taken as the missed beat. A gap the other
// leads saw no beat at near the expected places stays a pause. Writes the beats found to
// `fills` in order, the lead that saw each to `leads`, and gives their count.
int DriverFillTheGap(const DetectorState& q, int n, int fs, int32_t last, int32_t beat, int32_t* fills,
                     int32_t* leads, int capacity)
{
    if (last <= 0 || q.reported[7] <= 0)
        return 0;
    int32_t rr[5];
    for (int i = 0; i < 5; ++i)
        rr[i] = q.reported[i + 2] - q.reported[i + 3];
    std::sort(rr, rr + 5);
    const int32_t median = rr[2];
    const int32_t gap = beat - last;
    if (median < fs / 4 || 4 * gap < 7 * median)
        return 0;
    const int intervals = std::min(capacity + 1, (2 * gap + median) / (2 * median));
    const int32_t apart = fs / 5;
    int count = 0;
    int32_t previous = last;
    for (int j = 1; j < intervals; ++j) {
        const int32_t expected = last + static_cast<int32_t>(static_cast<int64_t>(gap) * j / intervals);
        const int32_t tolerance = std::max(1, gap * 15 / (100 * intervals));
        int32_t best = 0;
        int lead = 0;
        for (int ch = 0; ch < n; ++ch) {
            const int32_t s = DriverSeenNear(q, ch, expected, tolerance);
            if (s != 0 && (best == 0 || std::abs(s - expected) < std::abs(best - expected))) {
                best = s;
                lead = ch;
            }
        }
        if (best == 0 || best - previous < apart || beat - best < apart)
            continue;
        fills[count] = best;
        leads[count++] = lead;
        previous = best;
    }
    return count;
}

// Queues a beat to be handed out (in order, one a sample).
void DriverHandOut(DetectorState& q, int32_t position, int32_t rr, int32_t noisy, int32_t channel)
{
    if (q.outgoingCount < static_cast<int>(std::size(q.outgoing)))
        q.outgoing[q.outgoingCount++] = {position, rr, noisy, channel};
}

void QrsDetectSample(DetectorState& q, const int* samples, int n, int rate, SQrsDetParam& p, int first)
{
    if (first) {
        q.ageLimit = 8 * (rate + 1);
        q.switchTolerance = static_cast<int32_t>(0.16 * (rate + 1));
        std::memset(q.lastDelay, 0, sizeof q.lastDelay);
        ResetChannelChoice(q, p);
        for (auto& stamps : q.ageStamps)
            for (int64_t& stamp : stamps)
                stamp = q.ageClock;
    }
    p.beatFound = p.beatDelay = p.highBandRatio = p.slowWaveRatio = 0;
    ++q.ageClock;  // every detection age grows by one
    // The channels read the call's record in place and write only their own reports (the words
    // a channel sets start as the record has them: no beat, the caller's heart rates).
    for (int ch = 0; ch < n; ++ch) {
        DetectorState::ChannelReport& out = q.report[ch];
        out = {p.averageHr, p.instantHr, 0, 0, 0, p.word21};
        // Recordings hold 16-bit samples; limiting the input to 21 bits keeps every sum of the
        // filters and measurements inside 32 bits whatever a caller passes.
        const int32_t x = std::clamp(samples[ch], -kSampleLimit, kSampleLimit);
        PushInput(q, ch, x);
        RunQrsChannel(q, rate, ch, p, out, x);
        if (out.beatDelay > 0) {
            std::memmove(q.ageStamps[ch] + 1, q.ageStamps[ch], sizeof(int64_t) * 7);
            q.ageStamps[ch][0] = q.ageClock - out.beatDelay;
            std::memmove(q.seen[ch] + 1, q.seen[ch], sizeof(int32_t) * 15);
            std::memmove(q.seenAmplitude[ch] + 1, q.seenAmplitude[ch], sizeof(int32_t) * 15);
            std::memmove(q.seenWidthMs[ch] + 1, q.seenWidthMs[ch], sizeof(int32_t) * 15);
            q.seen[ch][0] = q.sampleCounter - out.beatDelay;
            q.seenAmplitude[ch][0] = q.ch[ch].history[1][kAmplitude];
            q.seenWidthMs[ch][0] = q.ch[ch].history[1][kWidthMs];
        }
    }
    const int old = q.current;
    bool switched = false;
    if (n >= 2 && p.leadsDiffer >= 1) {
        if (++q.callCounter >= std::max(q.ch[0].ms200, 1)) {
            q.callCounter = 0;
            q.candidate = ChooseDetectionChannel(q, n, p.adGain);
            if (q.candidate != q.current && q.pending == 0)
                switched = true;
        }
    }
    if (switched) {
        const int c = q.candidate;
        p.channel = c;
        q.current = c;
        q.pending = 0;
        const int32_t d = q.report[c].beatDelay;
        q.lastDelay[c] = d;
        if (d > 0) {
            p.beatFound = 1;
            p.beatDelay = d;
            p.highBandRatio = q.report[c].highBandRatio;
            p.slowWaveRatio = q.report[c].slowWaveRatio;
        } else {
            const int32_t a = NewestAge(q, c);
            const int32_t dd = a - NewestAge(q, old);
            const Channel& cc = q.ch[c];
            if (a < cc.maxDelay && a < q.ageLimit && (std::abs(dd) >= cc.preBlank || dd <= q.switchTolerance)) {
                p.beatFound = 1;
                p.beatDelay = a;
                q.lastDelay[c] = a;
                p.highBandRatio = 0;
                p.slowWaveRatio = 0;
            } else {
                p.beatFound = 0;
                p.beatDelay = 0;
            }
        }
    } else {
        const int c = q.current;
        p.channel = c;
        const int32_t d = q.report[c].beatDelay;
        q.lastDelay[c] = d;
        if (d > 0) {
            p.beatFound = 1;
            p.highBandRatio = q.report[c].highBandRatio;
            p.slowWaveRatio = q.report[c].slowWaveRatio;
            q.pending = q.ch[c].preBlank;
        } else {
            p.beatFound = 0;
            if (q.pending > 0)
                --q.pending;
        }
        p.beatDelay = q.lastDelay[c];
    }
    const int c = q.current;
    p.averageHr = q.report[c].averageHr;
    p.instantHr = q.report[c].instantHr;
    p.word21 = q.report[c].word21;
    p.noiseLevel = std::max(q.ch[c].L18, 150);
    p.slowWaveLevel = std::max(q.ch[c].L20, q.slowWaveFloor);
}

} // namespace

QrsDetector::QrsDetector(int32_t slowWaveFloor) : state_(std::make_unique<DetectorState>())
{
    state_->slowWaveFloor = slowWaveFloor;
}

QrsDetector::~QrsDetector() = default;

SQrsDetResult QrsDetector::Run(int* samples, SQrsDetParam* param, int first)
{
    SQrsDetResult result;
    if (samples == nullptr || param == nullptr)
        return result;
    DetectorState& q = *state_;
    SQrsDetParam& p = *param;
    q.param = param;
    // Every call copies the record into the channels, so the ratio is made sane on every call,
    // not only when the channel choice starts.
    p.qrsRatio = SaneQrsRatio(p.qrsRatio);
    p.averageHr = p.instantHr = p.beatFound = p.beatDelay = 0;
    // At most two detection channels exist; a larger count would run past the channel state.
    const int n = std::clamp(p.channels, 0, kChannels);
    if (first == 1) {
        // A new analysis starts from a clean detector: filters, levels and learning of an
        // earlier recording must not carry over into this one.
        static_assert(std::is_trivially_copyable_v<Channel>);
        for (Channel& c : q.ch)
            std::memset(&c, 0, sizeof c);
        for (auto& s : q.saturation)
            s.valid = false;
        std::memset(q.reinit, 0, sizeof q.reinit);
        q.sampleCounter = 0;
        QrsDetectSample(q, samples, n, p.sampleRate + 1, p, 1);
        std::memset(q.reported, 0, sizeof q.reported);
        std::memset(q.seen, 0, sizeof q.seen);
        std::memset(q.seenAmplitude, 0, sizeof q.seenAmplitude);
        std::memset(q.seenWidthMs, 0, sizeof q.seenWidthMs);
        q.outgoingCount = 0;
        q.handedOut = 0;
    }
    ++q.sampleCounter;
    if (p.forceBeat == 1) {
        p.beatFound = 1;
        p.beatDelay = 0;
    } else {
        QrsDetectSample(q, samples, n, p.sampleRate, p, 0);
    }
    if (p.beatFound == 1 && q.sampleCounter - p.beatDelay > 0) {
        std::memmove(q.reported + 1, q.reported, sizeof(int32_t) * 7);
        q.reported[0] = q.sampleCounter - p.beatDelay;
        // The beat handed out last, before this call's beats.
        const int32_t last = q.outgoingCount > 0 ? q.outgoing[q.outgoingCount - 1].position : q.handedOut;
        if (n >= 2 && p.leadsDiffer >= 1)
            DriverPlaceOnTheOtherLead(q, n, p.sampleRate);
        const int32_t prev = q.reported[1];
        const int32_t rr = q.reported[1] - q.reported[2];
        if (rr > p.sampleRate / 5 - 2) {
            const int32_t noisy = p.highBandRatio > p.noiseLevel ? 1 : 0;
            int32_t fills[8], leads[8];
            const int found = n >= 2 && p.leadsDiffer >= 1 && last == q.reported[2]
                                  ? DriverFillTheGap(q, n, p.sampleRate, last, prev, fills, leads, 8)
                                  : 0;
            int32_t from = q.reported[2];
            for (int i = 0; i < found; ++i) {
                DriverHandOut(q, fills[i], fills[i] - from, kFilledBeat, leads[i]);
                from = fills[i];
            }
            DriverHandOut(q, prev, prev - from, noisy, p.channel);
        }
    }
    if (q.outgoingCount > 0) {
        const DetectorState::Outgoing& o = q.outgoing[0];
        result.rPosition = o.position;
        result.rr = o.rr;
        result.noisy = o.noisy;
        result.channel = o.channel;
        q.handedOut = o.position;
        std::memmove(q.outgoing, q.outgoing + 1, sizeof(q.outgoing[0]) * static_cast<size_t>(--q.outgoingCount));
    }
    return result;
}

QrsDetector& SharedDetector()
{
    static QrsDetector shared;
    return shared;
}

} // namespace velmora::qrs

using namespace velmora::qrs;

SQrsDetResult QrsdetHolter(int* samples, SQrsDetParam* param, int first)
{
    return SharedDetector().Run(samples, param, first);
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
