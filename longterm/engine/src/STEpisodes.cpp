#include "STEpisodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace holter_engine {
namespace {

struct RunningEpisode {
    int State = 0;       // 0, elevation or depression
    int FirstIndex = 0;  // index of the episode's first beat
    int Count = 0;
    double Sum = 0.0;    // levels are 16-bit, so the sum is exact
};

int StateOf(double level, double down, double up)
{
    if (std::fabs(level) <= 1e-6)
        return 0;
    if (level <= down)
        return kSTDepression;
    if (level >= up)
        return kSTElevation;
    return 0;
}

// Heart rate over the beats firstIndex..lastIndex: rate x 60 over the mean of their
// lastIndex - firstIndex intervals, rounded up and capped; a single beat uses its own RR. A
// zero interval gives 0 rather than a division by zero.
int EpisodeHeartRate(std::span<const tagDecResult> beats, int firstIndex, int lastIndex,
                     int sampleRate, int maxHr)
{
    const int64_t span = int64_t{beats[lastIndex].R} - beats[firstIndex].R;
    const int64_t intervals = int64_t{lastIndex} - firstIndex;
    double hr = 0.0;
    if (span == 0 || intervals == 0) {
        if (beats[firstIndex].RR <= 0)
            return 0;
        hr = std::ceil(double(sampleRate) * 60.0 / double(beats[firstIndex].RR));
    } else {
        if (span < 0)
            return 0;
        hr = std::ceil(double(sampleRate) * 60.0 * double(intervals) / double(span));
    }
    return int(std::min<double>(hr, maxHr));
}

}  // namespace

STEpisodeLists FindSTEpisodes(std::span<const tagDecResult> beats, int sampleRate, int channels,
                              const STEpisodeSettings& settings,
                              const std::function<void(int)>& progress)
{
    STEpisodeLists lists;
    channels = std::clamp(channels, 0, kHolterMaxLeads);
    if (sampleRate <= 0 || beats.empty()) {
        if (progress)
            for (int c = 0; c < channels; ++c)
                progress(50 + (c + 1) * 30 / channels);
        return lists;
    }
    // The thresholds are ten times the settings. The settings come as floats (-0.1 arrives as
    // -0.100000001...), so they are taken to the thousandth of a millivolt first: a level of
    // exactly ten times the set value must count.
    const double down = std::round(settings.Down * 1000.0) / 100.0;
    const double up = std::round(settings.Up * 1000.0) / 100.0;
    const int count = int(beats.size());
    std::array<RunningEpisode, kHolterMaxLeads> running{};

    auto close = [&](int c, int lastIndex) {
        RunningEpisode& run = running[c];
        const int begin = beats[run.FirstIndex].R;
        const int end = beats[lastIndex].R;
        if ((int64_t{end} - begin) / sampleRate >= settings.MinTime) {
            SSTEvent episode;
            episode.Type = run.State;
            episode.Begin = begin;
            episode.End = end;
            episode.HeartRate = EpisodeHeartRate(beats, run.FirstIndex, lastIndex, sampleRate,
                                                 settings.MaxHrThreshold);
            episode.STLevel = run.Count > 0 ? int(run.Sum / run.Count) : 0;
            episode.STBurden = 0;
            episode.Channel = c;
            lists[c].push_back(episode);
        }
        run = RunningEpisode{};
    };

    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double level = beats[i].STLevel[c];
            const int state = StateOf(level, down, up);
            RunningEpisode& run = running[c];
            if (run.State != 0 && state != run.State)
                close(c, i - 1);
            if (state != 0 && run.State == 0) {
                run.State = state;
                run.FirstIndex = i;
                run.Count = 1;
                run.Sum = level;
            } else if (state != 0) {
                ++run.Count;
                run.Sum += level;
            }
            if (i == count - 1 && run.State != 0)
                close(c, i);
        }
        if (progress)
            progress(int((int64_t{i} + 1) * 50 / count));
    }

    for (int c = 0; c < channels; ++c) {
        std::vector<SSTEvent>& list = lists[c];
        std::vector<SSTEvent> merged;
        merged.reserve(list.size());
        for (const SSTEvent& next : list) {
            if (!merged.empty()) {
                SSTEvent& current = merged.back();
                if (current.Type == next.Type &&
                    (int64_t{next.Begin} - current.End) / sampleRate < settings.GapTime) {
                    current.End = next.End;
                    current.STLevel = int((double(current.STLevel) + next.STLevel) * 0.5);
                    continue;
                }
            }
            merged.push_back(next);
        }
        list = std::move(merged);
        if (progress)
            progress(50 + (c + 1) * 30 / channels);
    }
    return lists;
}

}  // namespace holter_engine
