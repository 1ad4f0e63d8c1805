// Oscillometric blood pressure. The cuff pressure is removed by subtracting a triangular moving
// average (weights 1..18..1, one beat's worth at the usual rates); the largest oscillation near
// the given position is the mean-pressure point; walks away from it on both sides collect the
// pulse peaks; the first collected peak below the diastolic (lower side) or systolic (upper
// side) fraction of the largest one gives that pressure's position.
//
// The filtered wave is sized to the wave, so a reading of any length is analysed whole; a walk
// ends when its list of 50 peaks is full; the search for the largest oscillation starts no
// earlier than the first filtered value.
#include <AbpOscilloSearch/AbpOscillo.h>

#include "AbpSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTaps = 35;        // triangular weights 1..18..1
constexpr int kAbpOscilloHalf = 17;        // output lags the input by 17 steps
constexpr int kAbpOscilloHistory = 37;
constexpr int kWeightSum = 324;
constexpr int kPad = 18;         // copies of the first and of the last sample
constexpr int kLead = kTaps;     // E[j] belongs to position j - 35
constexpr int kMaxPeaks = 50;    // M and up to 49 accepted peaks per side
constexpr int kMinEndMark = 12;  // an end mark before this index is ignored

// Triangular-average remover with the integer recursion of the weight sums.
class OscillationFilterState {
public:
    int32_t Step(int32_t x)
    {
        pos_ = (pos_ + 1) % kAbpOscilloHistory;
        h_[pos_] = x;
        const int64_t s = 2 * s1_ - s2_ + x - 2 * static_cast<int64_t>(At(18)) + At(36);
        s2_ = s1_;
        s1_ = s;
        return At(kAbpOscilloHalf) - static_cast<int32_t>(s / kWeightSum);
    }

private:
    int32_t At(int back) const { return h_[(pos_ - back + kAbpOscilloHistory) % kAbpOscilloHistory]; }
    int32_t h_[kAbpOscilloHistory] = {};
    int pos_ = 0;
    int64_t s1_ = 0, s2_ = 0;
};

// E at wave positions; zero outside what was written.
struct Filtered {
    std::vector<int32_t> e;
    int32_t operator()(int64_t p) const
    {
        const int64_t j = p + kLead;
        return j >= 0 && j < static_cast<int64_t>(e.size()) ? e[static_cast<size_t>(j)] : 0;
    }
};

// A pulse peak: above the threshold, above the two values before, not below the next and above
// the one after it (a two-sample plateau is taken at its lower position).
bool IsPeak(const Filtered& e, int64_t p, int32_t threshold)
{
    const int32_t v = e(p);
    return v > threshold && v > e(p - 1) && v > e(p - 2) && v >= e(p + 1) && v > e(p + 2);
}

void Walk(const Filtered& e, int64_t from, int64_t to, int step, int64_t window, int32_t* threshold,
          std::vector<int64_t>* peaks)
{
    for (int64_t p = from; step < 0 ? p >= to : p <= to; p += step) {
        if (peaks->size() >= kMaxPeaks)
            return;
        if (!IsPeak(e, p, *threshold) || std::llabs(p - peaks->back()) <= window)
            continue;
        peaks->push_back(p);
        *threshold = static_cast<int32_t>(0.3 * e(p));
    }
}

// The first listed peak (the last one excepted) strictly below ratio x A; `none` without one.
int64_t FirstBelow(const Filtered& e, const std::vector<int64_t>& peaks, float ratio, int32_t a, int64_t none)
{
    const long double limit = static_cast<long double>(ratio) * a;
    for (size_t k = 0; k + 1 < peaks.size(); ++k)
        if (e(peaks[k]) < limit)
            return peaks[k];
    return none;
}

// A refusal: the entry's result, with a line on stderr naming the check that refused.
int32_t AbpOscilloRefuse(int32_t result, const char* check)
{
    std::fprintf(stderr, "AbpOscillo refused (%d): %s\n", result, check);
    return result;
}

}  // namespace

namespace velmora::abp {

void OscillationFilter(const int16_t* samples, int n, std::vector<int32_t>* e)
{
    OscillationFilterState f;
    f.Step(0);
    e->clear();
    e->reserve(static_cast<size_t>(n) + 2 * kPad);
    for (int k = 0; k < kPad; ++k)
        e->push_back(f.Step(samples[0]));
    for (int i = 0; i < n; ++i)
        e->push_back(f.Step(samples[i]));
    for (int k = 0; k < kPad; ++k)
        e->push_back(f.Step(samples[n - 1]));
}

int64_t PulseWindow(int32_t sampleRate, int32_t pulseRate)
{
    return static_cast<int64_t>(60.0 * sampleRate * static_cast<double>(0.8f) / pulseRate);
}

}  // namespace velmora::abp

int32_t AbpOscillo(int32_t* out, const SAbpOscilloInput* in)
{
    if (out == nullptr || in == nullptr || in->samples == nullptr)
        return AbpOscilloRefuse(kAbpNullArgument, "null output, input or wave");
    if (in->count <= 0 || in->peakIndex <= 0 || in->peakIndex >= in->count)
        return AbpOscilloRefuse(kAbpBadArgument, "count or peak index out of range");
    if (in->pulseRate < 31 || in->pulseRate > 300)
        return AbpOscilloRefuse(kAbpBadArgument, "pulse rate outside 31..300");
    if (in->sampleRate <= 0)
        return AbpOscilloRefuse(kAbpBadArgument, "sample rate not above 0");

    int n = in->count;
    for (int i = 0; i < in->count; ++i)
        if (in->samples[i] == -1) {
            if (i >= kMinEndMark)
                n = i - 2;
            break;
        }
    Filtered e;
    velmora::abp::OscillationFilter(in->samples, n, &e.e);

    const int64_t w = std::min<int64_t>(velmora::abp::PulseWindow(in->sampleRate, in->pulseRate),
                                        static_cast<int64_t>(n) + 2 * kLead);
    int64_t m = std::max<int64_t>(in->peakIndex - w + 1, -kLead);
    for (int64_t p = m + 1; p <= in->peakIndex + w; ++p)
        if (e(p) > e(m))
            m = p;
    m = std::max<int64_t>(m, 0);
    const int32_t a = e(m);
    int32_t threshold = static_cast<int32_t>(0.3 * a);

    std::vector<int64_t> lower{m}, upper{m};
    Walk(e, m - w, 2, -1, w, &threshold, &lower);
    Walk(e, m + w, n, +1, w, &threshold, &upper);

    out[kAbpDiastolic] = static_cast<int32_t>(FirstBelow(e, lower, in->diaRatio, a, 0));
    out[kAbpSystolic] = static_cast<int32_t>(FirstBelow(e, upper, in->sysRatio, a, n));
    out[kAbpMean] = static_cast<int32_t>(m);
    return kAbpDone;
}
