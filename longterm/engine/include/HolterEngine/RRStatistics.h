// RR statistics over an ordered beat map keyed by R position and an ordered map of AF episodes
// keyed by begin: the RR histogram, the RR histogram of beat pairs of given classes, the
// prematurity histogram, the RR colour map and the AF time per minute. The same steps serve the
// engine's beat access object (over its CHolterMapData maps, artefact class 4) and the older data
// controller (over std::map of its own records, artefact class 8); what differs between the two
// is a parameter. A beat needs the fields R, RR (samples), TemplateType and Prematurity, an
// episode Begin and End (samples). Nothing here takes a lock: the caller holds the ones that
// guard its maps.
//
// Histograms map a bin number to the R positions of the beats in that bin, ascending; bins are
// computed by integer division truncating toward zero, so values a little below the offset fall
// into bin 0 and values further below into negative bins.
#pragma once

#include <HolterEngine/HrvDayPeriod.h>

#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterContainers.h>

#include <cstdint>
#include <map>
#include <vector>

namespace holter_engine {

using RRHistogramBins = std::map<int, std::vector<int>>;
// Time slice number -> (RR bin -> share level 0..4, -1 for the bin of unusable intervals).
using RRColourSlices = std::map<int, std::map<int, int>>;

// ---- Walking both kinds of map in key order ----

template <class Item, class Visit>
void ForEachInKeyOrder(CHolterMapData<Item>& items, Visit&& visit)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        Item* item = nullptr;
        if (items.GetAt(i, nullptr, &item) && item != nullptr)
            visit(*item);
    }
}

template <class Item, class Visit>
void ForEachInKeyOrder(std::map<int, Item>& items, Visit&& visit)
{
    for (auto& entry : items)
        visit(entry.second);
}

template <class Item>
int ItemCount(CHolterMapData<Item>& items)
{
    return items.GetSize();
}

template <class Item>
int ItemCount(const std::map<int, Item>& items)
{
    return static_cast<int>(items.size());
}

// ---- Histograms ----

// Every beat whose class and the previous beat's class (0 before the first beat) are not
// `artefactType`, binned by (RR ms - offset) / width; the first beat takes part with the RR it
// carries. `out` is replaced; a width of 0 or a rate that is not positive leaves it as it was.
template <class Map>
void RRHistogram(Map& beats, RRHistogramBins& out, int offset, int width, int rate, int artefactType)
{
    if (width == 0 || rate <= 0)
        return;
    out.clear();
    int previousType = 0;
    ForEachInKeyOrder(beats, [&](const auto& beat) {
        if (beat.TemplateType != artefactType && previousType != artefactType)
            out[(NNMilliseconds(beat.RR, rate) - offset) / width].push_back(beat.R);
        previousType = beat.TemplateType;
    });
}

// The beats of class `type` that directly follow a beat of class `previousType`, binned by their
// RR as in RRHistogram. -1 for the preceding class means any class but an artefact (unless `type`
// is the artefact class itself); -1 for both is RRHistogram. With fewer than two beats, a width
// of 0 or a rate that is not positive `out` is left as it was; else it is replaced, so a given
// preceding class with `type` -1 gives an empty result.
template <class Map>
void RRPairHistogram(Map& beats, int previousType, int type, RRHistogramBins& out, int offset, int width, int rate,
                     int artefactType)
{
    if (ItemCount(beats) < 2 || width == 0 || rate <= 0)
        return;
    if (previousType == -1 && type == -1) {
        RRHistogram(beats, out, offset, width, rate, artefactType);
        return;
    }
    out.clear();
    bool first = true;
    int before = 0;
    ForEachInKeyOrder(beats, [&](const auto& beat) {
        const bool counts = !first && beat.TemplateType == type &&
                            ((previousType == -1 && (before != artefactType || type == artefactType)) ||
                             (previousType != -1 && before == previousType));
        if (counts)
            out[(NNMilliseconds(beat.RR, rate) - offset) / width].push_back(beat.R);
        before = beat.TemplateType;
        first = false;
    });
}

// The beats of class `type` whose prematurity (percent) is at least `supAhead`, binned by
// (prematurity - offset) / width. `out` is replaced; a width of 0 leaves it as it was.
template <class Map>
void PrematurityHistogram(Map& beats, RRHistogramBins& out, int offset, int width, int type, int supAhead)
{
    if (width == 0)
        return;
    out.clear();
    ForEachInKeyOrder(beats, [&](const auto& beat) {
        if (beat.TemplateType == type && beat.Prematurity >= supAhead)
            out[(beat.Prematurity - offset) / width].push_back(beat.R);
    });
}

// ---- RR colour map ----

// The share levels of one time slice's RR bins: p = count x 100 / beats gives 0 up to 5, 1 up to
// 10, 2 up to 15, 3 up to 20 and 4 above; the bin of unusable intervals (-1) keeps level -1.
inline std::map<int, int> RRColourLevels(const std::map<int, int>& counts, int beats)
{
    std::map<int, int> levels;
    for (const auto& [bin, count] : counts) {
        if (bin == -1) {
            levels[bin] = -1;
            continue;
        }
        const int p = count * 100 / beats;
        levels[bin] = p <= 5 ? 0 : p <= 10 ? 1 : p <= 15 ? 2 : p <= 20 ? 3 : 4;
    }
    return levels;
}

// Slices of `minutes` minutes from `begin` (the recording's start): each beat's bin is
// RR x 1000 / (rate x width), -1 when it or the previous beat is of `artefactType`. A slice is
// closed by the first beat at least one slice length after the slice's start: that beat starts
// the next slice and the slice number grows by the whole slice lengths elapsed, so a gap of n
// slices without beats adds n. The slice still open at the last beat is stored too (a recording
// shorter than one slice would otherwise have no map at all). `out` is replaced; a slice length,
// width or rate that is not positive leaves it empty.
template <class Map>
void RRColourMap(Map& beats, RRColourSlices& out, int minutes, int width, int rate, const CVelmoraDateTime& begin,
                 int artefactType)
{
    out.clear();
    if (minutes <= 0 || width <= 0 || rate <= 0)
        return;
    const int64_t slice = static_cast<int64_t>(minutes) * 60000;
    int64_t start = begin.GetDateTime();
    int sliceNumber = 0;
    std::map<int, int> counts;
    int count = 0;
    int previousType = 0;
    ForEachInKeyOrder(beats, [&](const auto& beat) {
        int64_t time = 0;
        CGlobe::Point2Time(time, begin, beat.R, rate);
        const int64_t k = static_cast<int32_t>(CVelmoraDateTime::SpanTime(start, time)) / slice;
        if (k > 0) {
            out[sliceNumber] = RRColourLevels(counts, count);
            counts.clear();
            count = 0;
            start = time;
            sliceNumber += static_cast<int>(k);
        }
        const bool unusable = beat.TemplateType == artefactType || previousType == artefactType;
        const int bin = unusable ? -1
                                 : static_cast<int>(static_cast<int64_t>(beat.RR) * 1000 /
                                                    (static_cast<int64_t>(width) * rate));
        ++counts[bin];
        ++count;
        previousType = beat.TemplateType;
    });
    if (count > 0)
        out[sliceNumber] = RRColourLevels(counts, count);
}

// ---- AF time ----

// Per minute from the recording's start, the thousandths of that minute spent in AF (1000 = the
// whole minute): minutes strictly inside an episode get 1000 (a minute already valued keeps its
// value); the episode's first minute gets its share added, the last minute its share stored when
// it has no value yet. `totalSeconds` is the episodes' samples (end - begin + 1 each) / rate and
// `episodeCount` the number of episodes. A rate that is not positive gives no minutes and total 0.
template <class Episodes>
void AFTimePerMinute(Episodes& episodes, std::map<int, int>& perMinute, int& totalSeconds, int& episodeCount, int rate)
{
    perMinute.clear();
    totalSeconds = 0;
    episodeCount = ItemCount(episodes);
    if (rate <= 0 || episodeCount == 0)
        return;
    int64_t total = 0;
    ForEachInKeyOrder(episodes, [&](const auto& episode) {
        const int b = episode.Begin;
        const int e = episode.End;
        total += static_cast<int64_t>(e) - b + 1;
        const int bs = b / rate;
        const int es = e / rate;
        const int bm = bs / 60;
        const int em = es / 60;
        for (int m = bm + 1; m < em; ++m)
            perMinute.emplace(m, 1000);
        perMinute[bm] += em > bm ? ((bm + 1) * 60 - bs) * 1000 / 60 : (es - bs) * 1000 / 60;
        if (em > bm)
            perMinute.emplace(em, (es - em * 60) * 1000 / 60);
    });
    totalSeconds = static_cast<int>(total / rate);
}

}  // namespace holter_engine
