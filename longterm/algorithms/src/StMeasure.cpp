// ST level and slope of one beat per lead, each smoothed by a running median over the last 33
// beats. The medians and the milliseconds per sample are library state; they are set up again
// whenever a call brings another sample rate, so that a recording never inherits the positions
// or the medians of one made at another rate.
#include <VelmoraZip/StQt.h>

#include "Refuse.h"

#include <algorithm>
#include <cstring>

namespace {

// Median of the last 33 values fed, with the 33 zeros of the set-up counting as earlier values.
class StRunningMedian {
public:
    void Reset()
    {
        std::memset(ring_, 0, sizeof ring_);
        std::memset(sorted_, 0, sizeof sorted_);
        position_ = 0;
    }

    int16_t Feed(int16_t v)
    {
        const int16_t old = ring_[position_];
        ring_[position_] = v;
        position_ = (position_ + 1) % kStMedianWindow;
        // Takes one copy of the oldest value out of the sorted list and puts v in at its rank.
        int16_t* end = sorted_ + kStMedianWindow;
        int16_t* from = std::lower_bound(sorted_, end, old);
        int16_t* to = std::lower_bound(sorted_, end, v);
        if (to > from) {
            std::memmove(from, from + 1, sizeof(int16_t) * static_cast<std::size_t>(to - 1 - from));
            *(to - 1) = v;
        } else {
            std::memmove(to + 1, to, sizeof(int16_t) * static_cast<std::size_t>(from - to));
            *to = v;
        }
        return sorted_[kStMedianWindow / 2];
    }

private:
    int16_t ring_[kStMedianWindow] = {};
    int16_t sorted_[kStMedianWindow] = {};
    int position_ = 0;
};

struct StState {
    int rate = 0;               // 0: not set up
    float msPerSample = 0.0f;
    StRunningMedian medians[2 * kStOutputLeads];  // levels of output leads 0..11, then their slopes
};

StState g_st;

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

// Level and slope of one lead, fed to the medians of output lead o.
void StMeasureLead(const int16_t* x, int iso, int j, int st, int spanMs, int o, int16_t* out)
{
    const int16_t level = Wrap16(x[st] - x[iso]);
    const int16_t rise = Wrap16(x[st] - x[j]);
    const int16_t slope = Wrap16(static_cast<int32_t>(static_cast<double>(rise) / spanMs * 1000.0));
    out[2 * o] = g_st.medians[o].Feed(level);
    out[2 * o + 1] = g_st.medians[kStOutputLeads + o].Feed(slope);
}

int RoundedPosition(double ms, float msPerSample) { return static_cast<int>(ms / msPerSample + 0.5); }

}  // namespace

int16_t calST(const int16_t* samples, int16_t count, int16_t leads, int16_t sampleRate, int16_t isoBeforeMs,
              int16_t stPointMs, int16_t jPointMs, int16_t* out)
{
    constexpr const char* kEntry = "calST";
    if (leads <= 0)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadLeads, "lead count not positive"));
    if (samples == nullptr || out == nullptr)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadWindow, "null samples or output"));
    if (sampleRate <= 0)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadWindow, "sample rate not positive"));
    if (sampleRate != g_st.rate) {
        g_st.rate = sampleRate;
        g_st.msPerSample = 1000.0f / static_cast<float>(sampleRate);
        for (StRunningMedian& m : g_st.medians)
            m.Reset();
    }
    const float mps = g_st.msPerSample;
    if (count <= 0)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadWindow, "sample count not positive"));
    const float windowMs = static_cast<float>(count) * mps;
    if (windowMs <= 500.0f)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadWindow, "window not longer than 500 ms"));
    if (isoBeforeMs < 1 || isoBeforeMs > 500)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadPoints, "isoelectric point outside 1..500 ms"));
    if (stPointMs <= 0 || static_cast<float>(stPointMs) >= windowMs - 500.0f)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadPoints, "ST point outside the window"));
    if (jPointMs <= 0 || jPointMs >= stPointMs)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadPoints, "J point not between 0 and the ST point"));
    const int j = RoundedPosition(500.0 + jPointMs, mps);
    const int iso = RoundedPosition(500.0 - isoBeforeMs, mps);
    const int st = RoundedPosition(500.0 + stPointMs, mps);
    // Rounding to the nearest sample can carry the ST point onto the first sample after the window.
    if (st >= count)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadPoints, "ST point rounds past the window"));
    if (leads != 3 && leads != 8)
        return static_cast<int16_t>(velmora::Refuse(kEntry, kStBadLeads, "lead count neither 3 nor 8"));

    const int span = stPointMs - jPointMs;
    if (leads == 3) {
        for (int c = 0; c < 3; ++c)
            StMeasureLead(samples + c * count, iso, j, st, span, c, out);
        return kStMeasured;
    }
    static constexpr int kOutputOf[8] = {1, 2, 6, 7, 8, 9, 10, 11};  // II, III, V1..V6
    for (int k = 0; k < 8; ++k)
        StMeasureLead(samples + k * count, iso, j, st, span, kOutputOf[k], out);
    // The limb leads from the smoothed II and III, level and slope alike, halving by a shift.
    for (int v = 0; v < 2; ++v) {
        const int16_t ii = out[2 * 1 + v];
        const int16_t iii = out[2 * 2 + v];
        out[2 * 0 + v] = Wrap16(ii - iii);
        out[2 * 3 + v] = Wrap16((iii >> 1) - ii);
        out[2 * 4 + v] = Wrap16((ii >> 1) - iii);
        out[2 * 5 + v] = Wrap16((ii + iii) >> 1);
    }
    return kStMeasured;
}
