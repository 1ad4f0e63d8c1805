// Saved segments and the fastest and slowest heart-rate lists of the older data controller.
// The segment lock is taken alone or inside a heart-rate list's lock, never the other way round;
// change notices are sent after every lock is released.
#include "ClassicEventRules.h"
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <algorithm>
#include <cstdint>

namespace {

// Whether the type's list holds a segment equal to `segment` (type, begin, end).
bool SegmentIsSaved(const std::map<int, std::vector<classic::SSegment>>& map, const classic::SSegment& segment)
{
    // find is used because the map is const and must not gain an empty list; a type without a list
    // simply counts as not saved.
    const auto list = map.find(segment.Type);
    return list != map.end() && std::find(list->second.begin(), list->second.end(), segment) != list->second.end();
}

// Erases the first segment of the list of `type` that `matches`; a list that empties goes.
template <typename Match>
void EraseFirstSegment(std::map<int, std::vector<classic::SSegment>>& map, int type, Match matches)
{
    const auto list = map.find(type);
    if (list == map.end()) return;
    const auto found = std::find_if(list->second.begin(), list->second.end(), matches);
    if (found != list->second.end()) list->second.erase(found);
    // This is tested even when nothing matched, so a list that was already empty is dropped too.
    // The iterator is dead after the erase, which is why this step comes last.
    if (list->second.empty()) map.erase(list);
}

// Callers run this after the scope holding the segment lock has closed, so the flags are not set
// under that lock.
void MarkSegmentsChanged(CFileCtrlEx& controller)
{
    classic_events::MarkWindowsChanged(controller, {4});
}

// Every field of an event record to 0.
void ZeroHeartRateEvent(classic::SEvent& event)
{
    event.Type = 0;
    event.Begin = 0;
    event.End = 0;
    event.nBeatCount = 0;
    event.STLevel = 0;
    event.Channel = 0;
    event.nSTBurden = 0;
    event.nHeartRate = 0;
    event.nSelected = 0;
    event.Reserved1 = 0;
    event.Reserved2 = 0;
}

// The type comes from the caller and not from event.Type, so the strip agrees with the map key it
// is stored under.
classic::SSegment StripOfHeartRateEvent(const classic::SEvent& event, int type)
{
    return classic::SSegment{type, event.Begin, event.End, event.nHeartRate};
}

}  // namespace

// ---- segments ----

std::map<int, std::vector<classic::SSegment>> CFileCtrlEx::GetSegment() const
{
    // The returned copy is built before the lock's destructor runs, so the caller gets a
    // consistent snapshot that it can read without locking.
    CAutoLock lock(d->m_csSegment);
    return d->m_mapSegment;
}

void CFileCtrlEx::GetSegment(std::vector<classic::SSegment>& out, classic::EEventType type)
{
    // Clearing first means that a type without a list gives an empty result and not the caller's
    // old contents.
    out.clear();
    CAutoLock lock(d->m_csSegment);
    if (type == classic::kAllEventTypes) {
        // The map is ordered by key, so the lists are joined in ascending type order, each in its
        // own saved order.
        for (const auto& [key, list] : d->m_mapSegment)
            out.insert(out.end(), list.begin(), list.end());
        return;
    }
    const auto list = d->m_mapSegment.find(type);
    if (list != d->m_mapSegment.end()) out = list->second;
}

// Searches for a segment that begins exactly at position; one that merely covers it does not
// count. The lists are walked in ascending type order, and type is 0 when nothing matches.
void CFileCtrlEx::GetSegmentType(int position, classic::EEventType& type)
{
    type = static_cast<classic::EEventType>(0);
    CAutoLock lock(d->m_csSegment);
    for (const auto& [key, list] : d->m_mapSegment)
        for (const classic::SSegment& segment : list)
            if (segment.Begin == position) {
                type = static_cast<classic::EEventType>(key);
                // A match under key 0 looks the same as no match, so the search goes on for
                // another type: with segments beginning at 500 under keys 0 and 7, the result is
                // 7.
                if (key != 0) return;
            }
}

void CFileCtrlEx::SetSegment(const std::map<int, std::vector<classic::SSegment>>& segments)
{
    {
        CAutoLock lock(d->m_csSegment);
        d->m_mapSegment = segments;
    }
    MarkSegmentsChanged(*this);
    OnNotifyUpdate();
}

void CFileCtrlEx::AddSegment(const classic::SSegment& segment)
{
    classic::SSegment copy = segment;
    // A heart rate of 0 means none was given, so it is looked up at the R position nearest to the
    // begin. This happens before the segment lock is taken, so nothing these calls lock is nested
    // inside it.
    if (copy.HeartRate == 0) GetHR(copy.HeartRate, GetNearestRPos(copy.Begin));
    {
        CAutoLock lock(d->m_csSegment);
        // The check and the insertion share one lock, so two threads adding the same segment
        // cannot both pass the check.
        if (!SegmentIsSaved(d->m_mapSegment, copy)) d->m_mapSegment[copy.Type].push_back(copy);
    }
    MarkSegmentsChanged(*this);
}

// Unlike the single-segment overload, this one stores the heart rates as passed, a 0 included.
// Each insertion is seen by the next check, so duplicates within the input are also saved once.
void CFileCtrlEx::AddSegment(const std::vector<classic::SSegment>& segments)
{
    {
        CAutoLock lock(d->m_csSegment);
        for (const classic::SSegment& segment : segments)
            if (!SegmentIsSaved(d->m_mapSegment, segment)) d->m_mapSegment[segment.Type].push_back(segment);
    }
    MarkSegmentsChanged(*this);
}

void CFileCtrlEx::DeleteSegment(const classic::SSegment& segment)
{
    {
        CAutoLock lock(d->m_csSegment);
        EraseFirstSegment(d->m_mapSegment, segment.Type,
                          [&segment](const classic::SSegment& saved) { return saved == segment; });
    }
    MarkSegmentsChanged(*this);
    OnNotifyUpdate();
}

void CFileCtrlEx::DeleteSegment(const std::vector<classic::SSegment>& segments)
{
    {
        CAutoLock lock(d->m_csSegment);
        // Here type and begin are enough for a match, while the single-segment overload compares
        // with the segment's own equality. A caller may therefore pass segments whose end has
        // changed since they were saved.
        for (const classic::SSegment& segment : segments)
            EraseFirstSegment(d->m_mapSegment, segment.Type,
                              [&segment](const classic::SSegment& saved) { return saved.Begin == segment.Begin; });
    }
    MarkSegmentsChanged(*this);
    OnNotifyUpdate();
}

// Moves segments to another type: the saved ones are found by their old type and begin and erased,
// then the passed ones are appended under the new type.
void CFileCtrlEx::ModifySegment(const std::vector<classic::SSegment>& segments, classic::EEventType type)
{
    {
        CAutoLock lock(d->m_csSegment);
        for (const classic::SSegment& segment : segments)
            EraseFirstSegment(d->m_mapSegment, segment.Type,
                              [&segment](const classic::SSegment& saved) { return saved.Begin == segment.Begin; });
        // The reference is taken only after the erasures, because they can remove this very list
        // from the map and would leave the reference dangling.
        std::vector<classic::SSegment>& target = d->m_mapSegment[type];
        for (classic::SSegment segment : segments) {
            segment.Type = type;
            target.push_back(segment);
        }
        // The lookup above creates the list when it is absent, so an empty input could otherwise
        // leave an empty list behind.
        if (target.empty()) d->m_mapSegment.erase(type);
    }
    MarkSegmentsChanged(*this);
    OnNotifyUpdate();
}

void CFileCtrlEx::SegmentChanged(const classic::SSegment& segment, classic::EEventType type)
{
    {
        CAutoLock lock(d->m_csSegment);
        // The whole list of the type is replaced, so it holds exactly one segment afterwards,
        // whatever was saved before.
        d->m_mapSegment[type].assign(1, segment);
    }
    classic_events::MarkWindowsChanged(*this, {4, 6});
}

// ---- fastest and slowest heart rate ----

void CFileCtrlEx::CalMaxAndMinHR()
{
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    const int n = arrhythmia.RRNum;
    SWaveInfo wave;
    GetWaveInfo(wave);
    // Held in 64 bits so that rate * 60 * n below is computed without int overflow.
    const int64_t rate = wave.SampleRate;

    // Heart rate -> the windows of that rate in begin order, as (first R, last R).
    std::map<int, std::vector<std::pair<int, int>>> windows;
    if (n > 0) {
        CAutoLock beats(d->m_csDecResult);
        const classic::BeatMap& map = d->m_mapDecResult;
        // With fewer than n beats there is no full window, and both lists come out empty.
        if (static_cast<int64_t>(map.size()) >= n) {
            auto first = map.begin();
            auto last = first;
            int64_t sum = 0;
            for (int i = 0; i < n; ++i, ++last)
                sum += last->second.RR;
            // The summing loop leaves last one past the window; stepping back makes it the
            // window's final beat, as the sliding loop expects.
            --last;
            for (;;) {
                // The rate is 60 seconds' worth of samples over the mean RR, truncated: at 200
                // samples per second, four beats with an RR sum of 800 give 200 * 60 * 4 / 800 =
                // 60. A sum of 0 is skipped because it cannot be divided by.
                if (sum != 0) windows[static_cast<int>(rate * 60 * n / sum)].emplace_back(first->first, last->first);
                if (std::next(last) == map.end()) break;
                // The window slides by one beat: the RR that leaves is subtracted and the one that
                // enters is added, so each step costs the same whatever n is. Five beats with n =
                // 3 give three windows.
                sum -= first->second.RR;
                ++first;
                ++last;
                sum += last->second.RR;
            }
        }
    }

    constexpr size_t kListLength = 100;
    auto fill = [&windows](classic::EventList& list, int type, auto from, auto to) {
        // The outer test stops between rates and the inner one within a rate, since a single rate
        // can hold more windows than there is room for.
        for (auto it = from; it != to && list.size() < kListLength; ++it)
            for (const auto& [begin, end] : it->second) {
                if (list.size() >= kListLength) break;
                classic::SEvent event;
                event.Type = type;
                event.Begin = begin;
                event.End = end;
                event.nHeartRate = it->first;
                list.push_back(event);
            }
        // The front entry is the most extreme rate, and the earliest window among equals, so it
        // becomes the default selection.
        if (!list.empty()) list.front().nSelected = 1;
    };
    classic::EventList fastest;
    classic::EventList slowest;
    // Reverse iterators start at the highest rate; windows sharing a rate still come in begin
    // order.
    fill(fastest, EVENT_FASTEST_HR, windows.rbegin(), windows.rend());
    fill(slowest, EVENT_SLOWEST_HR, windows.begin(), windows.end());

    // The lists and their strips are written under their locks (list lock, then segment lock),
    // so a page reading either on its own thread never sees a torn list.
    auto store = [this](CCriticalSection& listLock, classic::EventList& list, classic::EventList& built, int type) {
        CAutoLock lock(listLock);
        list = std::move(built);
        if (!list.empty()) {
            CAutoLock segments(d->m_csSegment);
            d->m_mapSegment[type].assign(1, StripOfHeartRateEvent(list.front(), type));
        }
    };
    store(d->m_csMaxHR, d->m_vecMaxHR, fastest, EVENT_FASTEST_HR);
    store(d->m_csMinHR, d->m_vecMinHR, slowest, EVENT_SLOWEST_HR);
}

namespace {

// Selects the event of `list` with the given bounds and saves its strip; the first selected
// event loses its selection. The caller holds the list's lock.
void SelectHeartRateEvent(CFileCtrlEx& controller, classic::EventList& list, const classic::SEvent& event, int type)
{
    bool cleared = false;
    bool selected = false;
    for (classic::SEvent& listed : list) {
        // Clearing comes before selecting, so choosing the event that is already selected clears
        // it and sets it again in the same pass. In the other order it would end up unselected.
        if (!cleared && listed.nSelected != 0) {
            listed.nSelected = 0;
            cleared = true;
        }
        if (!selected && listed.Begin == event.Begin && listed.End == event.End) {
            listed.nSelected = 1;
            selected = true;
            // SegmentChanged takes the segment lock while the caller holds the list's lock, which
            // is the permitted nesting. The strip's heart rate is taken from the passed event, not
            // from the list entry.
            controller.SegmentChanged(StripOfHeartRateEvent(event, type), static_cast<classic::EEventType>(type));
        }
        if (cleared && selected) break;
    }
}

// The selection under the list's lock; the window flags and the notice after it is released.
void SelectHeartRateEventAndNotify(CFileCtrlEx& controller, CCriticalSection& lock, classic::EventList& list,
                                   const classic::SEvent& event, int type)
{
    {
        CAutoLock guard(lock);
        SelectHeartRateEvent(controller, list, event, type);
    }
    classic_events::MarkEventWindowsChanged(controller);
    controller.OnNotifyUpdate();
}

// The list's selected event (the last one when several are), every field 0 when none is.
void CopySelectedHeartRateEvent(CCriticalSection& lock, const classic::EventList& list, classic::SEvent& out)
{
    CAutoLock guard(lock);
    ZeroHeartRateEvent(out);
    for (const classic::SEvent& event : list)
        if (event.nSelected != 0) out = event;
}

}  // namespace

// Only the begin, end and heart rate of the event are read; it is not written, although the
// reference is not const.
void CFileCtrlEx::SetMaxHR(classic::SEvent& event)
{
    SelectHeartRateEventAndNotify(*this, d->m_csMaxHR, d->m_vecMaxHR, event, EVENT_FASTEST_HR);
}

void CFileCtrlEx::SetMinHR(classic::SEvent& event)
{
    SelectHeartRateEventAndNotify(*this, d->m_csMinHR, d->m_vecMinHR, event, EVENT_SLOWEST_HR);
}

// Returns the whole list with its selection marks, while the overload with an output argument
// gives just the selected event.
classic::EventList CFileCtrlEx::GetMaxHR() const
{
    CAutoLock lock(d->m_csMaxHR);
    return d->m_vecMaxHR;
}

classic::EventList CFileCtrlEx::GetMinHR() const
{
    CAutoLock lock(d->m_csMinHR);
    return d->m_vecMinHR;
}

void CFileCtrlEx::GetMaxHR(classic::SEvent& out)
{
    CopySelectedHeartRateEvent(d->m_csMaxHR, d->m_vecMaxHR, out);
}

void CFileCtrlEx::GetMinHR(classic::SEvent& out)
{
    CopySelectedHeartRateEvent(d->m_csMinHR, d->m_vecMinHR, out);
}
