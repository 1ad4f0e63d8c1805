// Long-term time-domain HRV: SDNN, SDANN, RMSSD, SDNN index, SDSD, NN50, pNN50 and the
// triangular index over the NN intervals of a whole recording (or its day or night part).
// Sums run in single precision on values scaled to seconds and are scaled back to ms at the
// end; that rounding is what the reports have always shown, so it is kept.
#include <VelmoraZip/Hrv.h>

#include "Refuse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int kClipMs = 6000;            // longest interval taken as it is
constexpr double kHrvLongTermNominalBinMs = 7.8125; // 1/128 s
constexpr float kToSeconds = 0.001f;

HCCHRV_Out_Parameter g_result;  // the working record, cleared by every call

float MeanMs(const int* v, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += kToSeconds * static_cast<float>(v[i]);
    return sum / static_cast<float>(n) * 1000.0f;
}

// Sample standard deviation (divisor n - 1) around `mean`; 0 for fewer than two values.
float DeviationMs(const int* v, int n, float mean)
{
    if (n < 2)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float d = kToSeconds * (static_cast<float>(v[i]) - mean);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<float>(n - 1)) * 1000.0f;
}

// n over the highest count of a histogram of bins of about 7.8125 ms from the smallest to the
// largest interval. The edges are successive single-precision sums of the bin width, with the
// last edge set to the largest value, so a value's bin follows those edges exactly.
float TriangularIndex(const int* v, int n)
{
    const auto [lo, hi] = std::minmax_element(v, v + n);
    const int min = *lo;
    const int max = *hi;
    // A span under half a bin rounds to no bin at all; it is one bin.
    const int bins = std::max(1, static_cast<int>((max - min) / kHrvLongTermNominalBinMs + 0.5));
    const float width = static_cast<float>(max - min) / static_cast<float>(bins);
    std::vector<float> edges(static_cast<std::size_t>(bins) + 1);
    edges[0] = static_cast<float>(min);
    for (int k = 1; k <= bins; ++k)
        edges[k] = edges[k - 1] + width;
    edges[bins] = static_cast<float>(max);
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (int i = 0; i < n; ++i) {
        // First edge above the value; the value lies in the bin that ends there.
        const auto upper = std::upper_bound(edges.begin() + 1, edges.end(), static_cast<float>(v[i]));
        const auto bin = std::min<std::ptrdiff_t>(upper - edges.begin() - 1, bins - 1);
        ++counts[static_cast<std::size_t>(bin)];
    }
    const int highest = *std::max_element(counts.begin(), counts.end());
    return static_cast<float>(n) / static_cast<float>(highest);
}

void SuccessiveDifferences(const int* v, int n, HCCHRV_Out_Parameter* r)
{
    const float meanDiff = static_cast<float>(v[n - 1] - v[0]) / static_cast<float>(n - 1);
    float squares = 0.0f;
    float centred = 0.0f;
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int d = v[i + 1] - v[i];
        const float s = kToSeconds * static_cast<float>(d);
        squares += s * s;
        const float c = kToSeconds * (static_cast<float>(d) - meanDiff);
        centred += c * c;
        if (d > 50 || d < -50)
            ++count;
    }
    r->RMSSD = std::sqrt(squares / static_cast<float>(n - 1)) * 1000.0f;
    r->NN50 = count;
    r->pNN50 = static_cast<float>(count) * 100.0f / static_cast<float>(n - 1);
    // Two intervals give one difference, whose deviation is 0.
    r->SDSD = n > 2 ? std::sqrt(centred / static_cast<float>(n - 2)) * 1000.0f : 0.0f;
}

// SDANN and SDNN index over the segments that hold intervals. A segment of count 0 is one of
// another period (day or night calls): it has no mean and is left out, as if it were not passed.
void SegmentStatistics(const int* v, const int* segCounts, int segCount, HCCHRV_Out_Parameter* r)
{
    std::vector<float> meanValues;
    std::vector<float> deviations;
    meanValues.reserve(static_cast<std::size_t>(segCount));
    deviations.reserve(static_cast<std::size_t>(segCount));
    const int* segment = v;
    for (int s = 0; s < segCount; ++s) {
        const int count = segCounts[s];
        if (count > 0) {
            const float mean = MeanMs(segment, count);
            meanValues.push_back(mean);
            deviations.push_back(DeviationMs(segment, count, mean));
        }
        segment += count;
    }
    const int k = static_cast<int>(meanValues.size());
    if (k < 2)
        return;
    float sum = 0.0f;
    for (float m : meanValues)
        sum += kToSeconds * m;
    const float grand = sum / static_cast<float>(k) * 1000.0f;
    float squares = 0.0f;
    for (float m : meanValues) {
        const float d = kToSeconds * (m - grand);
        squares += d * d;
    }
    r->SDANN = std::sqrt(squares / static_cast<float>(k - 1)) * 1000.0f;
    float deviationSum = 0.0f;
    for (float d : deviations)
        deviationSum += d;
    r->SDNN_Index = deviationSum / static_cast<float>(k);
}

int HrvLongTermFinish(HCCHRV_Out_Parameter* out, int result)
{
    *out = g_result;
    return result;
}

}  // namespace

extern "C" int HCCHRVAnalyse(HCCHRV_Out_Parameter* out, int* nn_ms, int nn_count, const int* seg_counts,
                             int seg_count)
{
    std::memset(&g_result, 0, sizeof g_result);
    if (out == nullptr)
        return velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "the out record is null");
    if (nn_count < 1)
        return HrvLongTermFinish(out, kHrvNotComputed);
    if (nn_ms == nullptr) {
        velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "the interval array is null");
        return HrvLongTermFinish(out, kHrvNotComputed);
    }
    if (seg_count > 0) {
        if (seg_counts == nullptr) {
            velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "the segment counts are null");
            return HrvLongTermFinish(out, kHrvNotComputed);
        }
        long long covered = 0;
        for (int s = 0; s < seg_count; ++s) {
            if (seg_counts[s] < 0) {
                velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "a segment count is negative");
                return HrvLongTermFinish(out, kHrvNotComputed);
            }
            covered += seg_counts[s];
        }
        if (covered > nn_count) {
            velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "the segment counts reach past the series");
            return HrvLongTermFinish(out, kHrvNotComputed);
        }
    }

    for (int i = 0; i < nn_count; ++i)
        nn_ms[i] = std::min(nn_ms[i], kClipMs);
    bool varies = false;
    for (int i = 1; i < nn_count && !varies; ++i)
        varies = nn_ms[i] != nn_ms[i - 1];
    if (!varies)
        return HrvLongTermFinish(out, kHrvNotComputed);

    try {
        HCCHRV_Out_Parameter r{};
        r.SDNN = DeviationMs(nn_ms, nn_count, MeanMs(nn_ms, nn_count));
        r.TriIndex = TriangularIndex(nn_ms, nn_count);
        SuccessiveDifferences(nn_ms, nn_count, &r);
        if (seg_count >= 2)
            SegmentStatistics(nn_ms, seg_counts, seg_count, &r);
        g_result = r;
    } catch (const std::exception&) {
        velmora::Refuse("HCCHRVAnalyse", kHrvNotComputed, "out of memory");
        return HrvLongTermFinish(out, kHrvNotComputed);
    }
    return HrvLongTermFinish(out, kHrvComputed);
}
