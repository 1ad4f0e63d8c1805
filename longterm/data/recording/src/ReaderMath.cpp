#include "ReaderMath.h"

#include <algorithm>
#include <cmath>

namespace holter_reader {

int64_t DecimationBoundary(int64_t k, int64_t frames, int points)
{
    const float quotient = static_cast<float>(k * frames) / static_cast<float>(points);
    const int64_t boundary = static_cast<int64_t>(std::ceil(quotient));
    return k == 1 ? boundary - 1 : boundary;
}

int16_t SaturateToInt16(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

int16_t ScaleToPixels(int v, float gain, double pixelsPerMm, int adGain)
{
    const float scaled = static_cast<float>(v) * gain * 10.0f;
    return SaturateToInt16(static_cast<double>(scaled) * pixelsPerMm / static_cast<double>(adGain));
}

int SplitTemplateJobs(const std::vector<int>& positions, int processors, std::vector<int> (&jobs)[kMaxTemplateJobs])
{
    const int count = static_cast<int>(positions.size());
    const int made = count < kSingleJobPositions ? 1 : std::clamp(2 * processors, 1, kMaxTemplateJobs);
    const int per = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(made)));
    for (int j = 0; j < made; ++j) {
        jobs[j].clear();
        const int64_t from = static_cast<int64_t>(j) * per;
        const int64_t to = std::min<int64_t>(from + per, count);
        for (int64_t i = from; i < to; ++i)
            jobs[j].push_back(positions[static_cast<size_t>(i)]);
    }
    return made;
}

}  // namespace holter_reader
