/*
 * Pure arithmetic behind reading a recording for display: which frame closes a decimated point,
 * which earlier extreme a point shows, how a sample becomes a pixel height, and how positions are
 * split into jobs. The functions keep no state. Heights pass through the saturating conversion, so
 * the cast to 16 bits stays in range.
 */
#include <HolterRecording/ReaderMath.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace holter_reader {

int64_t DecimationBoundary(int64_t k, int64_t frames, int points)
{
    const float quotient = static_cast<float>(k * frames) / static_cast<float>(points);
    const int64_t boundary = static_cast<int64_t>(std::ceil(quotient));
    // With 1000 frames into 250 points the boundaries are 3, 8, 12: only the first moves back a
    // frame.
    return k == 1 ? boundary - 1 : boundary;
}

int16_t SaturateToInt16(double value)
{
    // A zero AD gain makes the quotient infinite or NaN; either becomes height 0.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

int16_t ScaleToPixels(int v, float gain, double pixelsPerMm, int adGain)
{
    const float scaled = static_cast<float>(v) * gain * 10.0f;
    return SaturateToInt16(static_cast<double>(scaled) * pixelsPerMm / static_cast<double>(adGain));
}

int16_t OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin)
{
    const int a = prevMax, b = prevMin, c = curMax, dd = curMin;
    const int absB = std::abs(b), absC = std::abs(c), absD = std::abs(dd);
    if (a == 0 && b == 0)
        return curMax;
    if (a > 0 && b >= 0)
        return (c > a && absC > absD) ? prevMin : prevMax;
    if (a > 0 && absB > a) {  // b < 0
        if (dd >= b)
            return prevMin;
        return absC > absD ? prevMax : prevMin;
    }
    if (a > 0) {  // b < 0, |b| <= a
        if (c <= a)
            return prevMax;
        return absC > absD ? prevMin : prevMax;
    }
    if (dd >= b)  // a <= 0
        return prevMin;
    return absC > absD ? prevMax : prevMin;
}

int SplitTemplateJobs(const std::vector<int>& positions, int processors, std::vector<int> (&jobs)[kMaxTemplateJobs])
{
    const int count = static_cast<int>(positions.size());
    const int made = count < kSingleJobPositions ? 1 : std::clamp(2 * processors, 1, kMaxTemplateJobs);
    const int per = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(made)));
    for (int j = 0; j < made; ++j) {
        jobs[j].clear();
        // With 1000 positions in 64 jobs of 16, job 62 gets 8 and job 63 starts at 1008, past the
        // end, so it stays empty.
        const int64_t from = static_cast<int64_t>(j) * per;
        const int64_t to = std::min<int64_t>(from + per, count);
        for (int64_t i = from; i < to; ++i)
            jobs[j].push_back(positions[static_cast<size_t>(i)]);
    }
    return made;
}

}  // namespace holter_reader
