// The rate of the beats a strip shows, shared by the review's saved-strip tiles and the
// report's strip pages.
#include <HolterEngine/ShownBeatsRate.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// (count - 1) RR intervals over the span from the first beat to the last; one beat: the rate of
// its own interval.
int ShownBeatsRateOfSpan(int count, int firstR, int firstRR, int lastR, int sampleRate)
{
    if (count == 1 || lastR <= firstR)
        return firstRR > 0 ? static_cast<int>(std::ceil(sampleRate * 60.0 / firstRR)) : 0;
    return static_cast<int>(std::lround(60.0 * sampleRate * (count - 1) / (lastR - firstR)));
}

}  // namespace

int ShownBeatsRate(const std::vector<tagDecResult>& beats, int sampleRate)
{
    if (beats.empty() || sampleRate <= 0)
        return 0;
    return ShownBeatsRateOfSpan(static_cast<int>(beats.size()), beats.front().R, beats.front().RR, beats.back().R,
                                sampleRate);
}

int ShownBeatsRate(CHolterMapData<tagDecResult>* beats, int sampleRate, int64_t first, int64_t last)
{
    if (beats == nullptr || sampleRate <= 0 || last < first)
        return 0;
    first = std::clamp<int64_t>(first, 0, INT_MAX);
    last = std::min<int64_t>(last, INT_MAX);
    int key = 0;
    tagDecResult* beat = nullptr;
    if (!beats->FindAfter(static_cast<int>(first) - 1, &key, &beat) || key > last || beat == nullptr)
        return 0;
    const int firstR = key;
    const int firstRR = beat->RR;
    int lastR = key;
    int count = 1;
    while (beats->FindAfter(key, &key, &beat) && key <= last) {
        lastR = key;
        ++count;
    }
    return ShownBeatsRateOfSpan(count, firstR, firstRR, lastR, sampleRate);
}
