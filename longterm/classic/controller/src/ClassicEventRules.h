// Rules over the beats that the older controller's event operations share (insertion, event
// analysis): an event's mean RR and heart rate, the beats of one class in an event, filing an
// event in a list kept in begin order, and the window flags an event change sets.
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterEngine/EventHeartRate.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace classic_events {

// The mean RR (samples) of an event: for begin = end the RR of the beat at begin; otherwise
// (end - begin + 1) over the beats from the one at begin up to, not including, end. 0 when
// begin is no beat's R or no beat is counted.
inline int MeanRROfEvent(const classic::BeatMap& beats, int begin, int end)
{
    const auto first = beats.find(begin);
    if (first == beats.end()) return 0;
    if (begin == end) return first->second.RR;
    int64_t count = 0;
    for (auto it = first; it != beats.end() && it->first < end; ++it)
        ++count;
    return count > 0 ? static_cast<int>((static_cast<int64_t>(end) - begin + 1) / count) : 0;
}

// The older build's heart rate of a mean RR: the engine's rule without a cap.
inline int HeartRateOfMeanRR(int rate, int meanRR)
{
    return holter_engine::HeartRateOfRR(rate, meanRR, INT_MAX);
}

// The beats of class `type` from the beat at begin up to, not including, end; 0 when begin is
// no beat's R.
inline int ClassBeatsOfEvent(const classic::BeatMap& beats, int begin, int end, int type)
{
    int count = 0;
    for (auto it = beats.find(begin); it != beats.end() && it->first < end; ++it)
        count += it->second.TemplateType == type ? 1 : 0;
    return count;
}

// The beat class a run type counts: S for 3 to 5, V for 12 to 16, kNoCountedClass for the
// other types.
inline constexpr int kNoCountedClass = -1;
[[nodiscard]] inline int CountedClassOfEventType(int type)
{
    if (type >= EVENT_SV_BIGEMINY && type <= EVENT_SVT) return classic::TEMPLATE_S;
    if (type >= EVENT_V_RUN && type <= EVENT_R_ON_T) return classic::TEMPLATE_V;
    return kNoCountedClass;
}

// The length of a long RR from begin to end in tenths of a second, truncated; 0 without a rate.
inline int TenthsOfSecond(int begin, int end, int rate)
{
    return rate > 0 ? static_cast<int>((static_cast<int64_t>(end) - begin) * 10 / rate) : 0;
}

// Files `event` after every listed event whose begin is at or before its own.
inline void InsertAfterEqualBegins(classic::EventList& list, const classic::SEvent& event)
{
    const auto at = std::upper_bound(list.begin(), list.end(), event.Begin,
                                     [](int begin, const classic::SEvent& listed) { return begin < listed.Begin; });
    list.insert(at, event);
}

// Where a fastest (slowest) heart-rate event ranks in its list: before the first listed one that
// ranks below it (a lower (higher) rate, or the same rate and an earlier begin), else at the end.
inline size_t RankedHeartRatePosition(const classic::EventList& list, const classic::SEvent& event, bool fastest)
{
    size_t at = 0;
    for (; at < list.size(); ++at) {
        const classic::SEvent& listed = list[at];
        const bool lowerRank = fastest ? listed.nHeartRate < event.nHeartRate : listed.nHeartRate > event.nHeartRate;
        if (lowerRank || (listed.nHeartRate == event.nHeartRate && listed.Begin < event.Begin))
            break;
    }
    return at;
}

// Sets the given window flags to 1.
inline void MarkWindowsChanged(CFileCtrlEx& controller, std::initializer_list<int> windows)
{
    for (int window : windows)
        controller.SetWndState(static_cast<classic::EUpdateWnd>(window), 1);
}

// The windows an event change marks: 2, 3, 5 and 11.
inline void MarkEventWindowsChanged(CFileCtrlEx& controller)
{
    MarkWindowsChanged(controller, {2, 3, 5, 11});
}

}  // namespace classic_events
