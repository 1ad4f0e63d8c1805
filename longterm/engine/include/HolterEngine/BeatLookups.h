// Beat lookups over an ordered beat map keyed by R position: the same steps for the engine's beat
// access object (over its CHolterMapData) and for the older data controller (over a std::map of
// its own beat record). What differs between the two is a parameter of each lookup. The beat
// record needs the fields R, RR (samples) and TemplateType. No lookup takes a lock: the caller
// holds the one that guards its map.
#pragma once

#include <HolterContainers.h>

#include <cstdint>
#include <map>
#include <vector>

namespace holter_engine {

// ---- The map operations the lookups use, for both kinds of map ----

template <class Beat>
Beat* BeatAt(CHolterMapData<Beat>& beats, int r)
{
    Beat* beat = nullptr;
    return beats.FindKey(r, &beat) ? beat : nullptr;
}

template <class Beat>
Beat* BeatAt(std::map<int, Beat>& beats, int r)
{
    const auto it = beats.find(r);
    return it == beats.end() ? nullptr : &it->second;
}

// The beat with the greatest R below `r` (its R in `key`), null when there is none.
template <class Beat>
Beat* BeatBefore(CHolterMapData<Beat>& beats, int r, int& key)
{
    Beat* beat = nullptr;
    return beats.FindBefore(r, &key, &beat) ? beat : nullptr;
}

template <class Beat>
Beat* BeatBefore(std::map<int, Beat>& beats, int r, int& key)
{
    auto it = beats.lower_bound(r);
    if (it == beats.begin())
        return nullptr;
    --it;
    key = it->first;
    return &it->second;
}

// The beat with the smallest R above `r` (its R in `key`), null when there is none.
template <class Beat>
Beat* BeatAfter(CHolterMapData<Beat>& beats, int r, int& key)
{
    Beat* beat = nullptr;
    return beats.FindAfter(r, &key, &beat) ? beat : nullptr;
}

template <class Beat>
Beat* BeatAfter(std::map<int, Beat>& beats, int r, int& key)
{
    const auto it = beats.upper_bound(r);
    if (it == beats.end())
        return nullptr;
    key = it->first;
    return &it->second;
}

template <class Beat>
bool NoBeats(CHolterMapData<Beat>& beats)
{
    return beats.IsEmpty();
}

template <class Beat>
bool NoBeats(const std::map<int, Beat>& beats)
{
    return beats.empty();
}

// ---- The lookups ----

// Copies the beat at exactly `r`; false (out untouched) when there is none.
template <class Map, class Beat>
bool CopyBeatAt(Map& beats, Beat& out, int r)
{
    const Beat* beat = BeatAt(beats, r);
    if (beat == nullptr)
        return false;
    out = *beat;
    return true;
}

// The nearest beat before (later = false) or after the beat at exactly `r`, of the same template
// type as that beat when `sameType` is set; false when `r` is no beat or no such beat exists.
template <class Map, class Beat>
bool NeighbourBeat(Map& beats, Beat& out, int r, bool sameType, bool later)
{
    const Beat* start = BeatAt(beats, r);
    if (start == nullptr)
        return false;
    int key = r;
    while (const Beat* next = later ? BeatAfter(beats, key, key) : BeatBefore(beats, key, key)) {
        if (!sameType || next->TemplateType == start->TemplateType) {
            out = *next;
            return true;
        }
    }
    return false;
}

// The R of the beat nearest to `position`: the beat there, else the closer of the beats around
// it (the later one at equal distance), the first beat before all beats and the last after them;
// kNoBeatR without beats. With `nonPositiveGivesNone` a position of 0 or less gives kNoBeatR as
// well.
inline constexpr int kNoBeatR = -1;
template <class Map>
int NearestRPos(Map& beats, int position, bool nonPositiveGivesNone)
{
    if ((nonPositiveGivesNone && position < 1) || NoBeats(beats))
        return kNoBeatR;
    if (BeatAt(beats, position) != nullptr)
        return position;
    int before = 0;
    int after = 0;
    const bool hasBefore = BeatBefore(beats, position, before) != nullptr;
    const bool hasAfter = BeatAfter(beats, position, after) != nullptr;
    if (!hasBefore)
        return after;
    if (!hasAfter)
        return before;
    return position - before < after - position ? before : after;
}

// Appends the R of the beat at exactly `from` and of every later beat up to `to` (nothing when
// `from` is no beat).
template <class Map>
void AppendRPositions(Map& beats, std::vector<int>& out, int from, int to)
{
    if (BeatAt(beats, from) == nullptr)
        return;
    for (int key = from; key <= to;) {
        out.push_back(key);
        if (BeatAfter(beats, key, key) == nullptr)
            break;
    }
}

// Replaces `out` by the RR intervals in ms (RR x 1000 / rate) of the beats from the one at exactly
// `from` up to `to`, leaving out every beat of `excludedType` and the beat after one (the type
// before the first beat counts as 0). Empty when `from` is no beat or the rate is not positive.
template <class Map>
void CollectRRPeriods(Map& beats, std::vector<int>& out, int from, int to, int rate, int excludedType)
{
    out.clear();
    const auto* beat = BeatAt(beats, from);
    if (rate <= 0 || beat == nullptr)
        return;
    int previousType = 0;
    int key = from;
    while (key <= to) {
        if (beat->TemplateType != excludedType && previousType != excludedType)
            out.push_back(static_cast<int>(static_cast<int64_t>(beat->RR) * 1000 / rate));
        previousType = beat->TemplateType;
        beat = BeatAfter(beats, key, key);
        if (beat == nullptr)
            break;
    }
}

// The index of the event whose begin equals `begin` among `count` events sorted by begin
// (`beginAt(i)` gives the begin of event i): the first and last events are tried first, a begin
// outside theirs gives kNoEventIndex at once, else a binary search; kNoEventIndex when no event
// begins there.
inline constexpr int kNoEventIndex = -1;
template <class BeginAt>
int FindEventByBegin(int count, BeginAt beginAt, int begin)
{
    if (count <= 0)
        return kNoEventIndex;
    if (beginAt(0) == begin)
        return 0;
    if (beginAt(count - 1) == begin)
        return count - 1;
    if (begin < beginAt(0) || begin > beginAt(count - 1))
        return kNoEventIndex;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int found = beginAt(middle);
        if (found == begin)
            return middle;
        if (begin < found)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return kNoEventIndex;
}

// The instantaneous heart rate at the beat at exactly `r`: beats x 60 x rate / the sum of the RR
// intervals of that beat and the ones after it, `count` beats at most (fewer at the end); 0 when
// `r` is no beat or the intervals sum to 0 or less.
template <class Map>
int InstantHeartRate(Map& beats, int r, int count, int rate)
{
    auto* beat = BeatAt(beats, r);
    if (beat == nullptr)
        return 0;
    int64_t sum = 0;
    int64_t n = 0;
    for (int key = r; beat != nullptr && n < count; beat = BeatAfter(beats, key, key)) {
        sum += beat->RR;
        ++n;
    }
    return sum > 0 ? static_cast<int>(n * 60 * rate / sum) : 0;
}

}  // namespace holter_engine
