// Heart-rate turbulence: window acceptance, onset and slope. Sums are integers (64-bit, so that
// the summed tachogram of a day of windows cannot overflow); divisions and the fitted line are
// single precision.
#include <VelmoraZip/Turbulence.h>

#include "Refuse.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr int kTurbulencePause = kHrtPremature + 1;   // item 7: the compensatory pause
constexpr int kFirstAfter = kTurbulencePause + 1;     // item 8
constexpr int kLastRunStart = 20;           // runs of five intervals start at 8..20
constexpr int kRunLength = 5;
constexpr int kShortestRR = 300;            // ms
constexpr int kLongestRR = 2000;            // ms
constexpr int kLargestStep = 200;           // ms between neighbouring intervals

bool TurbulenceAccepted(const HrtRRItem* w)
{
    for (int i = 0; i < kHrtWindow; ++i) {
        const bool premature = i == kHrtPremature;
        if (premature ? (w[i].BeatType < 1 || w[i].BeatType > 7) : w[i].BeatType != 0)
            return false;
        if (i != kHrtPremature && i != kTurbulencePause && (w[i].RRms < kShortestRR || w[i].RRms > kLongestRR))
            return false;
    }
    for (int i = 1; i < kHrtWindow; ++i) {
        if (i == kHrtPremature || i == kTurbulencePause || i == kFirstAfter)
            continue;  // the coupling interval, the pause and the step after it are not compared
        const int step = w[i].RRms - w[i - 1].RRms;
        if (step > kLargestStep || step < -kLargestStep)
            return false;
    }
    return true;
}

// Onset in %: the two intervals after the pause against the two before the coupling interval.
template <typename Value>
float Onset(const Value* rr)
{
    const int64_t before = static_cast<int64_t>(rr[4]) + rr[5];
    if (before == 0)
        return 0.0f;
    const int64_t change = static_cast<int64_t>(rr[8]) + rr[9] - before;
    return static_cast<float>(change * 100) / static_cast<float>(before);
}

// The steepest least-squares line through five consecutive intervals after the pause; a later
// run replaces the best only with a strictly larger slope.
template <typename Value>
HrtSlope Slope(const Value* rr)
{
    HrtSlope best{};
    bool first = true;
    for (int s = kFirstAfter; s <= kLastRunStart; ++s) {
        int64_t sx = 0, sy = 0, sxy = 0, sxx = 0;
        for (int x = s; x < s + kRunLength; ++x) {
            sx += x;
            sy += rr[x];
            sxy += static_cast<int64_t>(x) * rr[x];
            sxx += static_cast<int64_t>(x) * x;
        }
        const float meanX = static_cast<float>(sx) / kRunLength;
        const float meanY = static_cast<float>(sy) / kRunLength;
        const float slope = (static_cast<float>(sxy) - meanX * static_cast<float>(sy)) /
                            (static_cast<float>(sxx) - meanX * static_cast<float>(sx));
        if (first || slope > best.TS) {
            best.StartIndex = s;
            best.TS = slope;
            best.Intercept = meanY - slope * meanX;
            first = false;
        }
    }
    return best;
}

void Intervals(const HrtRRItem* w, int32_t* rr)
{
    for (int i = 0; i < kHrtWindow; ++i)
        rr[i] = w[i].RRms;
}

// Calls visit(window, intervals, k) for every accepted whole window, k counting the accepted
// windows before it; returns the number of accepted windows.
template <typename Visit>
int ForEachAccepted(int item_count, const HrtRRItem* items, Visit visit)
{
    int accepted = 0;
    for (int w = 0; w < item_count / kHrtWindow; ++w) {
        const HrtRRItem* window = items + static_cast<std::ptrdiff_t>(w) * kHrtWindow;
        if (!TurbulenceAccepted(window))
            continue;
        int32_t rr[kHrtWindow];
        Intervals(window, rr);
        visit(window, rr, accepted);
        ++accepted;
    }
    return accepted;
}

}  // namespace

extern "C" int holter_hrt(int item_count, const HrtRRItem* items, HrtOutBlock* out)
{
    if (out == nullptr)
        return velmora::Refuse("holter_hrt", 0, "the out block is null");
    out->AvgTO = 0.0f;
    out->AvgSlope = HrtSlope{};
    std::fill(std::begin(out->SumRR), std::end(out->SumRR), 0);
    std::fill(std::begin(out->MaxRR), std::end(out->MaxRR), 0);
    std::fill(std::begin(out->MinRR), std::end(out->MinRR), kLongestRR);
    if (item_count < kHrtWindow)
        return 0;
    if (items == nullptr)
        return velmora::Refuse("holter_hrt", 0, "the items are null");
    const bool perWindow = out->PosOut != nullptr && out->TOOut != nullptr && out->SlopeOut != nullptr &&
                           out->CurveOut != nullptr;
    if (!perWindow)
        return velmora::Refuse("holter_hrt", 0, "a per-window array is null");

    int64_t sums[kHrtWindow] = {};
    const int accepted = ForEachAccepted(item_count, items, [&](const HrtRRItem* window, const int32_t* rr, int k) {
        for (int i = 0; i < kHrtWindow; ++i) {
            sums[i] += rr[i];
            out->MaxRR[i] = std::max(out->MaxRR[i], rr[i]);
            out->MinRR[i] = std::min(out->MinRR[i], rr[i]);
        }
        if (out->CurveOut[k] != nullptr)
            std::copy(rr, rr + kHrtWindow, out->CurveOut[k]);
        out->PosOut[k] = window[kHrtPremature].RPos;
        out->TOOut[k] = Onset(rr);
        out->SlopeOut[k] = Slope(rr);
    });
    for (int i = 0; i < kHrtWindow; ++i)
        out->SumRR[i] = static_cast<int32_t>(sums[i]);
    // The summed curve gives the mean curve's onset and k times its slope; without an accepted
    // window both stay 0.
    if (accepted > 0) {
        out->AvgTO = Onset(sums);
        out->AvgSlope = Slope(sums);
    }
    return accepted;
}

extern "C" int holter_single_hrt(int item_count, const HrtRRItem* items, float* out)
{
    if (item_count < kHrtWindow)
        return 0;
    if (items == nullptr || out == nullptr)
        return velmora::Refuse("holter_single_hrt", 0, "the items or the output are null");
    return ForEachAccepted(item_count, items, [&](const HrtRRItem*, const int32_t* rr, int k) {
        const HrtSlope slope = Slope(rr);
        float* values = out + static_cast<std::ptrdiff_t>(k) * 4;
        values[0] = Onset(rr);
        std::memcpy(&values[1], &slope.StartIndex, sizeof(int32_t));
        values[2] = slope.TS;
        values[3] = slope.Intercept;
    });
}

extern "C" int hrt_algorithm(HrtSingleResult* out, const HrtRRItem* window)
{
    if (out == nullptr)
        return velmora::Refuse("hrt_algorithm", kHrtRejected, "the result is null");
    if (window == nullptr || !TurbulenceAccepted(window)) {
        out->RPos = 0;
        out->TO = 0.1f;
        out->StartIndex = 1;
        out->TS = 0.1f;
        out->Intercept = 1.0f;
        std::fill(std::begin(out->RR), std::end(out->RR), 100);
        return kHrtRejected;
    }
    Intervals(window, out->RR);
    const HrtSlope slope = Slope(out->RR);
    out->RPos = window[kHrtPremature].RPos;
    out->TO = Onset(out->RR);
    out->StartIndex = slope.StartIndex;
    out->TS = slope.TS;
    out->Intercept = slope.Intercept;
    return kHrtAccepted;
}
