// Which container of the result store holds an event type, and small walks over the
// containers shared by the event edits, queries, the event runner and the statistics.
#pragma once

#include <HolterBase/Kinds.h>
#include <HolterEngine/EventHeartRate.h>
#include <HolterContainers.h>
#include <HolterResults.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace holter_engine {

inline bool IsSupraventricularEvent(int type) { return type >= EVENT_SVPB && type <= EVENT_SVT; }
inline bool IsVentricularEvent(int type) { return type >= EVENT_VPB && type <= EVENT_R_ON_T; }
inline bool IsAFEvent(int type) { return type == EVENT_AF || type == EVENT_AFL; }
inline bool IsSTEvent(int type) { return type == EVENT_ST_ELEVATION || type == EVENT_ST_DEPRESSION; }
inline bool IsHREvent(int type) { return type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR; }
inline bool IsPaceEvent(int type) { return type >= EVENT_PACE_FAILURE && type <= EVENT_PACE_NO_OUTPUT; }
inline bool IsDiaryEvent(int type) { return type >= EVENT_PATIENT && type <= EVENT_PATIENT_5; }
// Every other type lives in the event results, one list per type.
inline bool IsResultListEvent(int type)
{
    return !IsAFEvent(type) && !IsSTEvent(type) && !IsHREvent(type) && !IsPaceEvent(type) && !IsDiaryEvent(type);
}
// Types whose events count the beats of one template type: S beats for 3..5, V for 12..16;
// kNoCountedTemplate for the others.
inline constexpr int kNoCountedTemplate = -1;
inline int CountedTemplateOf(int type)
{
    if (type >= EVENT_SV_BIGEMINY && type <= EVENT_SVT)
        return TEMPLATE_S;
    if (type >= EVENT_V_RUN && type <= EVENT_R_ON_T)
        return TEMPLATE_V;
    return kNoCountedTemplate;
}

// Heart rate (bpm) of a stretch of beats: `intervals` RR intervals (one fewer than the beats)
// covering `span` samples from the first R to the last, rounded up and capped at `cap`; 0 when
// the stretch has no interval or no length. The rate comes from the span itself, so a mean RR
// truncated to whole samples does not push it up.
inline int HeartRateOfSpan(int rate, int64_t span, int64_t intervals, int cap)
{
    if (span <= 0 || intervals <= 0 || rate <= 0)
        return 0;
    const double hr = std::ceil(static_cast<double>(rate) * 60.0 * static_cast<double>(intervals) /
                                static_cast<double>(span));
    return hr > static_cast<double>(cap) ? cap : static_cast<int>(hr);
}

// The strip of an event as the engine saves it: empty text, the event's bounds and heart rate
// under the given type, the default layout words.
inline SSegment StripOf(const SEvent& event, int type)
{
    SSegment strip;
    strip.Type = type;
    strip.Begin = event.Begin;
    strip.End = event.End;
    strip.HeartRate = event.HeartRate;
    return strip;
}

// The entries of a map in ascending key order as (key, pointer) pairs; the pointers stay valid
// until their entry is erased.
template <typename T>
std::vector<std::pair<int, T*>> MapEntries(CHolterMapData<T>& map)
{
    std::vector<std::pair<int, T*>> out;
    out.reserve(static_cast<size_t>(map.GetSize()));
    for (int i = 0; i < map.GetSize(); ++i) {
        int key = 0;
        T* value = nullptr;
        if (map.GetAt(i, &key, &value) && value != nullptr)
            out.emplace_back(key, value);
    }
    return out;
}

// The element at index of a vector (null beyond the end).
template <typename T>
T* ElementAt(CHolterVectorData<T>& list, int index)
{
    T* value = nullptr;
    return list.GetAt(index, nullptr, &value) ? value : nullptr;
}

}  // namespace holter_engine
