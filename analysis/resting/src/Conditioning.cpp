// Signal conditioning: baseline removal, rebuilt limb leads, low-pass filter, noise levels and
// the quiet leads, the ventricular fibrillation test and the QRS detection signal.
// Every filter is an integer (or exactly representable double) recursion with its delay
// compensated, so each output sample lines up with its input sample.
#include "BeatAnalysis.h"

#include <algorithm>
#include <cstring>

#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kLeadI = 0, kConditioningLeadII = 1, kLeadIII = 2, kLeadAvr = 3, kLeadAvl = 4, kLeadAvf = 5;
constexpr int kConditioningLeadV1 = 6, kLeadV2 = 7, kLeadV3 = 8, kLeadV4 = 9, kLeadV5 = 10, kConditioningLeadV6 = 11;

bool ConditioningIsDerivedLimbLead(int lead)
{
    return lead >= kLeadIII && lead <= kLeadAvf;
}

// Clears the broken leads of one signal copy: a silent lead adds nothing to detection, typing,
// median beats or votes, where its artefacts would take them over.
void SilenceBrokenLeads(int16_t (*signal)[kMaxWindowSamples])
{
    const RestState& s = State();
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        if (LeadBroken(lead)) std::memset(signal[lead], 0, sizeof(int16_t) * s.settings.windowSamples);
    }
}

// Samples are tested in blocks first: a block without a candidate sample is passed over with one
// vectorised test, and only a block with one is walked sample by sample.
constexpr int kScanBlock = 32;

// The first index from i on whose sample is a or b, n when there is none.
int FindEitherValue(const int16_t* x, int i, int n, int16_t a, int16_t b)
{
    for (; i + kScanBlock <= n; i += kScanBlock) {
        int hit = 0;
        for (int k = i; k < i + kScanBlock; ++k) hit |= (x[k] == a) | (x[k] == b);
        if (hit) break;
    }
    while (i < n && x[i] != a && x[i] != b) ++i;
    return i;
}

// The end of the run of samples equal to x[i] that starts at i.
int RunEnd(const int16_t* x, int i, int n)
{
    const int16_t v = x[i];
    int j = i + 1;
    for (; j + kScanBlock <= n; j += kScanBlock) {
        int other = 0;
        for (int k = j; k < j + kScanBlock; ++k) other |= x[k] != v;
        if (other) break;
    }
    while (j < n && x[j] == v) ++j;
    return j;
}

// Clipped: the lead sits at its own maximum or minimum, away from its median level, in runs of
// at least 40 ms that add up to a tenth of the window (an amplifier at its rail, not an R or S
// peak, and not the resting level of a lead that is quiet between its waves).
bool Clipped(const int16_t* x, int n, int rate)
{
    if (n <= 0) return false;
    int16_t lo = x[0], hi = x[0];
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    if (lo == hi) return false;
    const int minRun = std::max(2, 40 * rate / 1000);
    // Runs of equal samples at either extreme; every sample between them belongs to a run at
    // another level, which cannot count.
    int heldLow = 0, heldHigh = 0;
    for (int i = FindEitherValue(x, 0, n, lo, hi); i < n; i = FindEitherValue(x, i, n, lo, hi)) {
        const int j = RunEnd(x, i, n);
        if (j - i >= minRun) {
            heldLow += x[i] == lo ? j - i : 0;
            heldHigh += x[i] == hi ? j - i : 0;
        }
        i = j;
    }
    if (10 * (heldLow + heldHigh) < n) return false;
    // Only a lead held at an extreme needs its median level (the sample n / 2 of the sorted lead),
    // and only whether it is that extreme: the median is the minimum when more than n / 2 samples
    // are at the minimum, the maximum when at least n - n / 2 are at the maximum.
    int atLow = 0, atHigh = 0;
    for (int i = 0; i < n; ++i) {
        atLow += x[i] == lo;
        atHigh += x[i] == hi;
    }
    const bool medianLow = atLow > n / 2, medianHigh = atHigh >= n - n / 2;
    return 10 * ((medianLow ? 0 : heldLow) + (medianHigh ? 0 : heldHigh)) >= n;
}

// Stepping: electrode pops, at least two of them 200 ms or more apart. A pop is a change of more
// than 2.5 mV within 2 ms whose new level holds (the mean of the 10-50 ms after it is still
// 1.5 mV away, on the same side). No ECG wave is that fast; a pacemaker pulse is, but it returns
// to the baseline within a few milliseconds, and a single glitch does not make a lead unusable.
bool Stepping(const int16_t* x, int n, int rate)
{
    const int d2 = std::max(1, 2 * rate / 1000);
    const int from = 10 * rate / 1000, to = 50 * rate / 1000, apart = 200 * rate / 1000;
    const int32_t step = static_cast<int32_t>(A(2500)), held = static_cast<int32_t>(A(1500));
    const int last = n - to;  // the positions tested are 0 .. last-1
    int pops = 0;
    for (int i = 0; i < last;) {
        if (i + kScanBlock <= last) {
            int hit = 0;
            for (int k = i; k < i + kScanBlock; ++k) {
                const int32_t jump = x[k + d2] - x[k];
                hit |= (jump > step) | (-jump > step);
            }
            if (!hit) {
                i += kScanBlock;
                continue;
            }
        }
        for (const int end = std::min(i + kScanBlock, last); i < end; ++i) {
            const int32_t jump = x[i + d2] - x[i];
            if (jump <= step && -jump <= step) continue;
            int64_t sum = 0;
            for (int k = from; k < to; ++k) sum += x[i + k] - x[i];
            const int64_t mean = sum / std::max(1, to - from);
            if ((jump > 0 && mean > held) || (jump < 0 && -mean > held)) {
                if (++pops >= 2) return true;
                i += apart;
            }
        }
    }
    return false;
}

}  // namespace

bool LeadBroken(int lead) { return lead >= 0 && lead < 32 && (State().brokenLeads >> lead & 1u) != 0; }

int IntactStandIn(int lead)
{
    if (!LeadBroken(lead)) return lead;
    if (lead <= kLeadAvf) {
        // III, aVR, aVL and aVF are broken whenever I or II is: the intact one of I and II stands in.
        return !LeadBroken(kLeadI) ? kLeadI : !LeadBroken(kConditioningLeadII) ? kConditioningLeadII : lead;
    }
    // V1-V3 and V4-V6: the nearest intact lead of the same three, the lower one first.
    const int first = lead <= kLeadV3 ? kConditioningLeadV1 : kLeadV4;
    for (int d = 1; d <= 2; ++d) {
        for (int other : {lead - d, lead + d}) {
            if (other >= first && other < first + 3 && !LeadBroken(other)) return other;
        }
    }
    return lead;
}

void SilenceBrokenMedianLeads(int16_t (*median)[kMedianSamples])
{
    const RestState& s = State();
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        if (LeadBroken(lead)) std::memset(median[lead], 0, sizeof median[lead]);
    }
}

void RemoveBaseline(int16_t* lead, int n)
{
    // Triangle of 2399 taps as a double recursion over the inputs,
    //   y[i] = 2 y[i-1] - y[i-2] + x[i] - 2 x[i-1200] + x[i-2400],
    // where the inputs before the start and the 1199 after the end count as 0; the baseline of
    // sample i - 1199 is y[i] / 1440000 (the weights' sum), truncated. y is a weighted sum of at
    // most 1440000 * 32768 in magnitude, an exact integer in 64 bits (and in a double).
    constexpr int kLead = 2400;  // zeros ahead of the copy
    constexpr int kTail = 1199;
    static int16_t x[kLead + kMaxWindowSamples + kTail];
    n = std::clamp(n, 0, kMaxWindowSamples);
    std::fill(x, x + kLead, int16_t{0});
    std::memcpy(x + kLead, lead, sizeof(int16_t) * n);
    std::fill(x + kLead + n, x + kLead + n + kTail, int16_t{0});
    // The recursion as two running sums, v[i] = y[i] - y[i-1] = v[i-1] + x[i] - 2 x[i-1200] +
    // x[i-2400] and y[i] = y[i-1] + v[i]: the same integers, one addition apart per sample.
    const int16_t* in = x + kLead;
    int64_t v = 0, y = 0;
    for (int i = 0; i < kTail; ++i) {
        v += in[i] - 2 * in[i - 1200] + in[i - 2400];
        y += v;
    }
    for (int i = kTail; i < n + kTail; ++i) {
        v += in[i] - 2 * in[i - 1200] + in[i - 2400];
        y += v;
        lead[i - kTail] = static_cast<int16_t>(in[i - kTail] - static_cast<int32_t>(y / 1440000));
    }
}

void RebuildLimbLeads(int16_t* i1, int16_t* i2, int16_t* i3, int16_t* avr, int16_t* avl, int16_t* avf,
                      int n)
{
    for (int k = 0; k < n; ++k) {
        const int16_t a = i1[k];
        const int16_t b = i2[k];
        i3[k] = static_cast<int16_t>(b - a);
        avr[k] = static_cast<int16_t>(-(static_cast<int16_t>(a + b) >> 1));
        avl[k] = static_cast<int16_t>(a - (b >> 1));
        avf[k] = static_cast<int16_t>(b - (a >> 1));
    }
}

void LowPassInPlace(int16_t* s, int length)
{
    // y[i] = 2 y[i-1] - y[i-2] + x[i] - 2 x[i-11] + x[i-22], a 21-tap triangle of gain 121, fed
    // with the samples from index 11 on (the earlier ones count as 0); y[i] / 121 replaces the
    // sample i - 10. The inputs are read from a copy, the outputs overwrite them.
    constexpr int kLead = 22;
    static int16_t x[kLead + kMaxWindowSamples];
    length = std::min(length, kMaxWindowSamples);
    if (length <= 11) return;
    std::fill(x, x + kLead + 11, int16_t{0});
    std::memcpy(x + kLead + 11, s + 11, sizeof(int16_t) * (length - 11));
    // The recursion as two running sums (v the first difference of y): the same integers.
    const int16_t* in = x + kLead;
    int32_t v = 0, y = 0;
    for (int i = 11; i < length; ++i) {
        v += in[i] - 2 * in[i - 11] + in[i - 22];
        y += v;
        s[i - 10] = static_cast<int16_t>(y / 121);
    }
}

uint32_t FindBrokenLeads()
{
    const RestState& s = State();
    const int n = s.settings.windowSamples;
    uint32_t broken = 0;
    for (int lead = 0; lead < s.settings.leadCount && lead < 32; ++lead) {
        if (ConditioningIsDerivedLimbLead(lead)) continue;
        if (Clipped(s.input[lead], n, s.settings.rate) || Stepping(s.input[lead], n, s.settings.rate)) {
            broken |= 1u << lead;
        }
    }
    if (broken & ((1u << kLeadI) | (1u << kConditioningLeadII))) {
        broken |= (1u << kLeadIII) | (1u << kLeadAvr) | (1u << kLeadAvl) | (1u << kLeadAvf);
    }
    return broken;
}

bool TooFewIntactLeads(uint32_t broken)
{
    auto intact = [broken](int lead) { return (broken >> lead & 1u) == 0; };
    const bool limb = intact(kLeadI) || intact(kConditioningLeadII);
    const bool right = intact(kConditioningLeadV1) || intact(kLeadV2) || intact(kLeadV3);
    const bool left = intact(kLeadV4) || intact(kLeadV5) || intact(kConditioningLeadV6);
    int brokenIndependent = 0;
    for (int lead : {kLeadI, kConditioningLeadII, kConditioningLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kConditioningLeadV6}) {
        brokenIndependent += intact(lead) ? 0 : 1;
    }
    return !limb || !right || !left || 2 * brokenIndependent > 8;
}

void ConditionLeads()
{
    RestState& s = State();
    const int n = s.settings.windowSamples;
    const int leads = s.settings.leadCount;
    // The untouched input copy serves the pacemaker pulse detector.
    for (int lead = 0; lead < leads; ++lead) {
        std::memcpy(s.input[lead], s.signal[lead], sizeof(int16_t) * n);
    }
    s.brokenLeads = FindBrokenLeads();
    SilenceBrokenLeads(s.input);
    SilenceBrokenLeads(s.signal);
    if (s.settings.baselineFilter < 4) {
        for (int lead = 0; lead < leads; ++lead) {
            if (!ConditioningIsDerivedLimbLead(lead)) {
                RemoveBaseline(s.signal[lead], n);
            }
        }
    }
    RebuildLimbLeads(s.signal[kLeadI], s.signal[kConditioningLeadII], s.signal[kLeadIII], s.signal[kLeadAvr],
                     s.signal[kLeadAvl], s.signal[kLeadAvf], n);
    SilenceBrokenLeads(s.signal);
}

void LowPassLeads()
{
    RestState& s = State();
    const int n = s.settings.windowSamples;
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        if (ConditioningIsDerivedLimbLead(lead)) {
            continue;
        }
        std::memcpy(s.lowPass[lead], s.signal[lead], sizeof(int16_t) * n);
        LowPassInPlace(s.lowPass[lead], n);
    }
    RebuildLimbLeads(s.lowPass[kLeadI], s.lowPass[kConditioningLeadII], s.lowPass[kLeadIII], s.lowPass[kLeadAvr],
                     s.lowPass[kLeadAvl], s.lowPass[kLeadAvf], n);
    SilenceBrokenLeads(s.lowPass);
}

float LeadNoise(const int16_t* x, int rate)
{
    const int length = 3 * rate;
    const int w = static_cast<int>(0.04 * rate);
    const int h = w / 2;
    const int b = static_cast<int>(0.1 * rate);
    if (w <= 0 || b <= 0) {
        return 0.0f;
    }
    // Residuals of the moving average, in order from position h.
    static int32_t residual[kMaxWindowSamples];
    int count = 0;
    int32_t sum = 0;
    for (int k = 0; k <= 2 * h && k < length; ++k) {
        sum += x[k];
    }
    for (int i = h; i <= length - h - 1; ++i) {
        if (i > h) {
            sum += x[i + h] - x[i - h - 1];
        }
        const int32_t average = sum / w;
        const int32_t r = x[i] - average;
        residual[count++] = r < 0 ? -r : r;
    }
    const int m = count / b;
    const int keep = m - 20;
    if (keep <= 0) {
        return 0.0f;
    }
    int32_t blockMean[kMaxWindowSamples / 10];
    int order[kMaxWindowSamples / 10];
    for (int k = 0; k < m; ++k) {
        int32_t blockSum = 0;
        for (int j = 0; j < b; ++j) {
            blockSum += residual[k * b + j];
        }
        blockMean[k] = blockSum / b;
        order[k] = k;
    }
    // The quietest blocks; equal means keep their order in time.
    std::stable_sort(order, order + m, [&](int a, int c) { return blockMean[a] < blockMean[c]; });
    int64_t total = 0;
    for (int k = 0; k < keep; ++k) {
        for (int j = 0; j < b; ++j) {
            total += residual[order[k] * b + j];
        }
    }
    return static_cast<float>(total / (static_cast<int64_t>(keep) * b));
}

void ChooseQuietLeads()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        s.noiseLevel[lead] = static_cast<int32_t>(LeadNoise(s.signal[lead], rate));
    }
    const int32_t limit = static_cast<int32_t>(A(80));
    // A broken lead is never chosen; when the group's first lead is broken, its intact stand-in.
    auto quiet = [&](int lead) { return s.noiseLevel[lead] < limit && !LeadBroken(lead); };
    auto pick = [&](int a, int b, int c) { return quiet(a) ? a : quiet(b) ? b : quiet(c) ? c : IntactStandIn(a); };
    s.quietLeads[0] = pick(kConditioningLeadII, kLeadI, kLeadIII);
    s.quietLeads[1] = pick(kConditioningLeadV1, kLeadV2, kLeadV3);
    s.quietLeads[2] = pick(kConditioningLeadV6, kLeadV5, kLeadV4);
}

int FibrillationTest(const int16_t* x, int rate)
{
    if (rate < 50) {
        return -1;
    }
    const int step = rate / 50;
    const int end = static_cast<int>(8.5 * rate);
    const int count = (end + step - 1) / step;
    // 400 pairs half a second apart need 425 resampled values; fewer cannot be tested.
    if (count <= 0 || count < 425) {
        return -1;
    }
    int a[400], b[400];
    for (int k = 0; k < 400; ++k) {
        a[k] = x[k * step];
        b[k] = x[(k + 25) * step];
    }
    const auto [minA, maxA] = std::minmax_element(a, a + 400);
    const auto [minB, maxB] = std::minmax_element(b, b + 400);
    if (*maxA == *minA || *maxB == *minB) {
        return 2;
    }
    bool grid[40][40] = {};
    int marked = 0;
    for (int k = 0; k < 400; ++k) {
        int row = (a[k] - *minA) * 40 / (*maxA - *minA);
        int column = (b[k] - *minB) * 40 / (*maxB - *minB);
        row = std::min(row, 39);
        column = std::min(column, 39);
        if (!grid[row][column]) {
            grid[row][column] = true;
            ++marked;
        }
    }
    return marked > 288 ? 1 : 0;
}

int FibrillationFound()
{
    const RestState& s = State();
    int count = 0;
    for (int lead : s.quietLeads) {
        if (FibrillationTest(s.lowPass[lead], s.settings.rate) == 1) {
            ++count;
        }
    }
    return count >= 2 ? 1 : 0;
}

int16_t RunningMedianAt(const int16_t* x, int i, int w)
{
    // Median of the newest w samples ending at i; positions before the start count as 0.
    int16_t window[64];
    w = std::min(w, 64);
    for (int k = 0; k < w; ++k) {
        const int j = i - w + 1 + k;
        window[k] = j >= 0 ? x[j] : 0;
    }
    std::nth_element(window, window + (w - 1) / 2, window + w);
    return window[(w - 1) / 2];
}

namespace {

// The running medians of RunningMedianAt(x, 4 f, w) for f = 0 .. frames-1 into column `column` of
// the detection frames: the windows of a block of frames are laid side by side and sorted together.
void RunningMediansEveryFourth(const int16_t* x, int frames, int w, int16_t (*out)[3], int column)
{
    w = std::clamp(w, 1, 64);
    static int16_t rows[kColumnLanes][kColumnLanes];
    for (int first = 0; first < frames; first += kColumnLanes) {
        const int lanes = std::min(kColumnLanes, frames - first);
        const int start = 4 * first - w + 1;  // window start of the block's first frame
        for (int k = 0; k < w; ++k) {
            int16_t* row = rows[k];
            if (start >= 0) {
                for (int l = 0; l < lanes; ++l) row[l] = x[start + k + 4 * l];
            } else {
                for (int l = 0; l < lanes; ++l) {
                    const int j = start + k + 4 * l;
                    row[l] = j >= 0 ? x[j] : int16_t{0};
                }
            }
        }
        SelectInColumns(rows, w, (w - 1) / 2);
        for (int l = 0; l < lanes; ++l) out[first + l][column] = rows[(w - 1) / 2][l];
    }
}

}  // namespace

void BuildDetectionSignal()
{
    RestState& s = State();
    const int n = s.settings.windowSamples;
    const int w = std::max(1, s.dc.D10);
    const int frames = n / 4;
    // A broken detection lead gives way to its intact stand-in of the same group.
    const int limb = IntactStandIn(kConditioningLeadII);
    const int right = IntactStandIn(kLeadV2);
    const int left = IntactStandIn(kLeadV5);
    RunningMediansEveryFourth(s.signal[limb], frames, w, s.detection, 0);
    RunningMediansEveryFourth(s.signal[right], frames, w, s.detection, 1);
    RunningMediansEveryFourth(s.signal[left], frames, 2 * w, s.detection, 2);
    s.detectionFrames = frames;
}

}  // namespace ecginterp
