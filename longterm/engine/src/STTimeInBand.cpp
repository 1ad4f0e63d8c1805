/*
 * Builds the hourly ST burden table by walking the beats from the start of each depression
 * episode. Levels gather in a sorted set until a window closes; its median then goes to the record
 * of its clock hour and into the episode's own burden. STHourOf decides which record a position
 * belongs to, so records are told apart by clock hour alone. The two summary records are worked
 * out last, from the finished hour records.
 */
#include "STTimeInBand.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace holter_engine {

// A recording begun at 23:30 (84,600,000 ms) reaches 86,400,000 ms at sample 230,400 of 128 Hz,
// which wraps to hour 0. The second remainder brings negative times into the day as well.
int STHourOf(int64_t beginMsOfDay, int r, int sampleRate)
{
    constexpr int64_t kDayMs = 86'400'000;
    const int64_t ms = beginMsOfDay + (sampleRate > 0 ? int64_t{r} * 1000 / sampleRate : 0);
    return int((((ms % kDayMs) + kDayMs) % kDayMs) / 3'600'000);
}

void FillSTTimeInBand(std::span<const tagDecResult> beats, STEpisodeLists& episodes, int channels,
                      int sampleRate, int64_t beginMsOfDay,
                      const std::function<int(int)>& nearestR, std::vector<STIBHourInfo>& hours,
                      const std::function<void(int)>& progress)
{
    if (beats.empty())
        return;
    hours.clear();
    channels = std::clamp(channels, 0, kHolterMaxLeads);
    const int64_t window = int64_t{std::max(sampleRate, 0)} * 6;
    std::multiset<int> levels;

    // The same hour on a later day finds the same record. The pointer is into the vector, so it
    // must not be used after a push_back.
    auto recordOfHour = [&](int r) -> STIBHourInfo* {
        const int hour = STHourOf(beginMsOfDay, r, sampleRate);
        for (STIBHourInfo& record : hours)
            if (STHourOf(beginMsOfDay, record.Position, sampleRate) == hour)
                return &record;
        return nullptr;
    };

    for (int c = 0; c < channels; ++c) {
        for (SSTEvent& episode : episodes[c]) {
            const int k = episode.Begin;
            // Runs before the type test, so an elevation episode can also set up the first record,
            // with no burden in it.
            if (hours.empty() && k > 0) {
                STIBHourInfo first;
                first.Position = k;
                hours.push_back(first);
            }
            if (episode.Type != kSTDepression)
                continue;
            // A result of -1 makes the search below start at the first beat.
            const int nearest = nearestR ? nearestR(k) : k;
            auto it = std::lower_bound(beats.begin(), beats.end(), nearest,
                                       [](const tagDecResult& b, int r) { return b.R < r; });
            levels.clear();
            int64_t sum = 0;
            int64_t start = k;
            for (; it != beats.end(); ++it) {
                levels.insert(it->STLevel[c]);
                const bool closes = it->R <= episode.End || int64_t{it->R} - start > window;
                if (!closes)
                    continue;
                // For an even number of levels this is the upper of the middle two: -3, -2, -1, 0
                // gives -1.
                const int median = *std::next(levels.begin(), std::ptrdiff_t(levels.size() / 2));
                levels.clear();
                sum += median;
                start = it->R;
                if (STIBHourInfo* record = recordOfHour(it->R)) {
                    record->Burden[c] += std::abs(median);
                    break;
                }
                if (it->R > 0) {
                    STIBHourInfo record;
                    record.Position = it->R;
                    record.Burden[c] = std::abs(median);
                    hours.push_back(record);
                }
            }
            // The medians are summed with their signs and the magnitude taken once: -12 and -15
            // give 27.
            episode.STBurden = int(std::min<int64_t>(std::llabs(sum), INT32_MAX));
        }
        if (progress)
            progress(80 + (c + 1) * 20 / channels);
    }

    STIBHourInfo average;
    STIBHourInfo total;
    for (int c = 0; c < kHolterMaxLeads; ++c) {
        int64_t slot = 0;
        for (const STIBHourInfo& record : hours)
            slot += record.Burden[c];
        total.Burden[c] = int32_t(slot);
        average.Burden[c] =
            hours.empty() ? 0 : int32_t(uint32_t(total.Burden[c]) / uint32_t(hours.size()));
    }
    // Added only after the averages are formed, so that neither summary counts as an hour; the
    // average must stay before the totals.
    hours.push_back(average);
    hours.push_back(total);
}

}  // namespace holter_engine
