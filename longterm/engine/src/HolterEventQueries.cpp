// The beat access object: event lists, counts and look-ups by position, the page scan, and
// the choice of the fastest and slowest heart-rate episode shown in the report.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>

#include "EventKinds.h"

#include <HolterEngine/BeatLookups.h>

#include <set>

using namespace holter_engine;

namespace {

// The types the page scan tries, in order; the user-defined types 200..300 follow.
constexpr int kPageScanTypes[] = {1,  2,  3,  4,  5,  10, 11, 12, 13, 14, 15, 16,  20,  21,  30,  31,
                                  40, 41, 50, 51, 60, 61, 62, 63, 64, 65, 66, 70,  71,  80,  81,  82,
                                  83, 100, 101, 102, 103, 104, 110, 111, 112, 120, 121, 122, 123, 124};
// Inclusive bound: the page scan loops with <=, so type 300 itself is tried.
constexpr int kUserTypeLast = 300;

// The value is passed separately because the HeartRate slot does not always carry a rate: for ST
// episodes GetEventInfo hands in the channel instead.
void CopyInto(SEvent& out, const SEvent& event, int value)
{
    out.Type = event.Type;
    out.Begin = event.Begin;
    out.End = event.End;
    out.HeartRate = value;
}

// The entry of a begin-keyed map beginning exactly at p, else the first with begin <= p < end.
template <typename T>
T* CoveringEntry(CHolterMapData<T>& events, int p)
{
    // An exact begin wins over an earlier entry that still covers p. With entries 100..400 and
    // 300..600, p = 300 gives the second, while p = 350 gives the first. The exact hit also finds
    // an entry whose begin equals its end, which the half-open test below would reject.
    T* exact = nullptr;
    if (events.FindKey(p, &exact))
        return exact;
    // Stopping at the first begin after p relies on the map being walked in ascending key order.
    for (auto& [begin, e] : MapEntries(events)) {
        if (begin > p)
            break;
        if (e->Begin <= p && p < e->End)
            return e;
    }
    return nullptr;
}

// The first entry of exactly the type with begin <= p <= end, stopping at the first begin after p.
template <typename T>
T* QRSCoveringEntry(CHolterMapData<T>& events, int p, int type)
{
    // Unlike CoveringEntry, the end counts as inside and the type must match, so an entry 100..200
    // still matches at p = 200.
    for (auto& [begin, e] : MapEntries(events)) {
        if (begin > p)
            break;
        if (e->Type == type && e->Begin <= p && p <= e->End)
            return e;
    }
    return nullptr;
}

// A negative type accepts any type, and inclusive decides whether the end position itself belongs
// to the event. The first match in list order wins.
template <typename T>
T* CoveringElement(CHolterVectorData<T>& list, int p, int type, bool inclusive)
{
    // The whole list is walked without an early stop, so its elements need not be ordered by
    // begin.
    for (int i = 0; i < list.GetSize(); ++i) {
        T* e = ElementAt(list, i);
        if ((type < 0 || e->Type == type) && e->Begin <= p && (inclusive ? p <= e->End : p < e->End))
            return e;
    }
    return nullptr;
}

// The last marked element of a heart-rate list; a cleared record when none is marked.
void MarkedOf(CHolterVectorData<SHREvent>* list, SHREvent& out)
{
    // Clearing first lets callers test Marked to learn whether anything was found, also when the
    // list is null.
    out.Type = 0;
    out.Begin = 0;
    out.End = 0;
    out.HeartRate = 0;
    out.Marked = 0;
    for (int i = 0; list != nullptr && i < list->GetSize(); ++i)
        if (const SHREvent* e = ElementAt(*list, i); e->Marked != 0)
            out = *e;
}

}  // namespace

// Replaces the contents of out with pointers to the stored events, not copies, so a change made
// through one changes the results held here. Returns false when nothing matches.
bool CHolterDataGetSingleton::GetEvent(std::vector<SEvent*>& out, EEventType type)
{
    out.clear();
    // Filters by type because one map can hold several types. It is generic so that the same walk
    // serves maps with different element types.
    auto fromMap = [&](auto* events) {
        if (events != nullptr)
            for (auto& [begin, e] : MapEntries(*events))
                if (e->Type == type)
                    out.push_back(e);
    };
    if (IsAFEvent(type)) {
        fromMap(m_pAFEventRst);
    } else if (IsSTEvent(type)) {
        // ST episodes sit in one map per channel, so the result is grouped by channel and is not
        // in time order across channels.
        if (m_pSTEventRst != nullptr)
            for (auto& [channel, episodes] : MapEntries(*m_pSTEventRst))
                fromMap(episodes);
    } else if (IsHREvent(type)) {
        // The chosen list alone decides the type here, and every candidate window is returned,
        // marked or not.
        CHolterVectorData<SHREvent>* list = type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
        if (list != nullptr)
            for (int i = 0; i < list->GetSize(); ++i)
                out.push_back(ElementAt(*list, i));
    } else if (IsPaceEvent(type)) {
        fromMap(m_pPaceEventRst);
    } else if (IsDiaryEvent(type)) {
        fromMap(m_pPatientEvent);
    } else {
        // The remaining types, user-defined ones included, have a list each under their type as
        // key, so no filter on the elements is needed.
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (m_pEventRst != nullptr && m_pEventRst->FindKey(type, &list))
            for (int i = 0; i < list->GetSize(); ++i)
                out.push_back(ElementAt(*list, i));
    }
    return !out.empty();
}

// Fills the record that *out already points to, and leaves it untouched when the result is false.
// The type only selects the container to search; the Type written back is that of the event found.
// Only ST look-ups use lead.
bool CHolterDataGetSingleton::GetEventInfo(SEvent** out, int position, EEventType type, EWaveType lead)
{
    if (out == nullptr || *out == nullptr)
        return false;
    const SEvent* found = nullptr;
    int value = 0;
    if (IsAFEvent(type) || IsPaceEvent(type)) {
        CHolterMapData<SPVCEvent>* events = IsAFEvent(type) ? m_pAFEventRst : m_pPaceEventRst;
        found = events != nullptr ? CoveringEntry(*events, position) : nullptr;
    } else if (IsDiaryEvent(type)) {
        found = m_pPatientEvent != nullptr ? CoveringEntry(*m_pPatientEvent, position) : nullptr;
    } else if (IsSTEvent(type)) {
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (m_pSTEventRst != nullptr && m_pSTEventRst->FindKey(lead, &episodes))
            if (const SSTEvent* st = CoveringEntry(*episodes, position)) {
                // The channel goes into the HeartRate slot, so ST returns here instead of using
                // the shared copy at the end.
                CopyInto(**out, *st, st->Channel);
                return true;
            }
        return false;
    } else if (IsHREvent(type)) {
        CHolterVectorData<SHREvent>* list = type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
        found = list != nullptr ? CoveringElement(*list, position, -1, false) : nullptr;
    } else {
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (m_pEventRst != nullptr && m_pEventRst->FindKey(type, &list))
            found = CoveringElement(*list, position, -1, false);
    }
    if (found == nullptr)
        return false;
    value = found->HeartRate;
    CopyInto(**out, *found, value);
    return true;
}

// Stricter on type than GetEventInfo, but it counts the end position as inside. HeartRate in out
// is not written, so it keeps whatever the caller had there.
bool CHolterDataGetSingleton::GetQRSEventInfo(SEvent& out, int position, EEventType type)
{
    const SEvent* found = nullptr;
    if (IsAFEvent(type) || IsPaceEvent(type)) {
        CHolterMapData<SPVCEvent>* events = IsAFEvent(type) ? m_pAFEventRst : m_pPaceEventRst;
        found = events != nullptr ? QRSCoveringEntry(*events, position, type) : nullptr;
    } else if (IsDiaryEvent(type)) {
        found = m_pPatientEvent != nullptr ? QRSCoveringEntry(*m_pPatientEvent, position, type) : nullptr;
    } else if (IsSTEvent(type)) {
        // The match of the last channel walked wins.
        if (m_pSTEventRst != nullptr)
            for (auto& [channel, episodes] : MapEntries(*m_pSTEventRst))
                if (const SSTEvent* st = QRSCoveringEntry(*episodes, position, type))
                    found = st;
    } else if (IsHREvent(type)) {
        CHolterVectorData<SHREvent>* list = type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
        found = list != nullptr ? CoveringElement(*list, position, type, true) : nullptr;
    } else {
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (m_pEventRst != nullptr && m_pEventRst->FindKey(type, &list))
            found = CoveringElement(*list, position, type, true);
    }
    if (found == nullptr)
        return false;
    out.Type = found->Type;
    out.Begin = found->Begin;
    out.End = found->End;
    return true;
}

// The first type with a hit wins, so the order of the table is the priority when events overlap at
// a position.
bool CHolterDataGetSingleton::GetPageScanEvent(SEvent** out, int position, EWaveType lead)
{
    for (int type : kPageScanTypes) {
        if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR) {
            // The fastest and slowest rate lists hold up to 200 candidate windows each, which
            // together cover much of a recording; the page scan marks the one chosen window of
            // each (the day's fastest or slowest rate), not every candidate.
            if (out == nullptr || *out == nullptr)
                return false;
            SHREvent chosen;
            MarkedOf(type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst, chosen);
            // Marked must be tested first: with no marked window the record is cleared, and its
            // Begin of 0 would otherwise match position 0.
            if (chosen.Marked != 0 && (chosen.Begin == position || (chosen.Begin <= position && position < chosen.End))) {
                CopyInto(**out, chosen, chosen.HeartRate);
                return true;
            }
            // Skips GetEventInfo, which would accept any candidate window in the list.
            continue;
        }
        if (GetEventInfo(out, position, static_cast<EEventType>(type), lead))
            return true;
    }
    // User types are tried only after the whole table has missed, so they have the lowest
    // priority.
    for (int type = EVENT_USER_FIRST; type <= kUserTypeLast; ++type)
        if (GetEventInfo(out, position, static_cast<EEventType>(type), lead))
            return true;
    return false;
}

// Lists the types that have at least one event, group by group, rather than sorted over the whole
// result.
void CHolterDataGetSingleton::GetAllEventType(std::vector<EEventType>& out)
{
    out.clear();
    if (m_pEventRst != nullptr)
        for (auto& [type, list] : MapEntries(*m_pEventRst))
            if (!list->IsEmpty())
                out.push_back(static_cast<EEventType>(type));
    auto distinctTypes = [&](auto* events) {
        // The set drops repeats and sorts within the group: entries typed 7, 5, 7 add 5 and then
        // 7.
        std::set<int> types;
        if (events != nullptr)
            for (auto& [begin, e] : MapEntries(*events))
                types.insert(e->Type);
        for (int type : types)
            out.push_back(static_cast<EEventType>(type));
    };
    distinctTypes(m_pAFEventRst);
    distinctTypes(m_pPaceEventRst);
    if (m_pMaxHRRst != nullptr && !m_pMaxHRRst->IsEmpty())
        out.push_back(EVENT_FASTEST_HR);
    if (m_pMinHRRst != nullptr && !m_pMinHRRst->IsEmpty())
        out.push_back(EVENT_SLOWEST_HR);
    if (m_pSTEventRst != nullptr) {
        // One flag per ST type, shared by all channels, so a type found in several channels is
        // listed once. The IsSTEvent test must come before the index, since it keeps the offset
        // within the two slots.
        bool seen[2] = {false, false};
        for (auto& [channel, episodes] : MapEntries(*m_pSTEventRst))
            for (auto& [begin, e] : MapEntries(*episodes))
                if (IsSTEvent(e->Type) && !seen[e->Type - EVENT_ST_ELEVATION]) {
                    seen[e->Type - EVENT_ST_ELEVATION] = true;
                    out.push_back(static_cast<EEventType>(e->Type));
                }
    }
    distinctTypes(m_pPatientEvent);
}

// Where a list holds exactly one kind, its size is the count; the other kinds share containers
// with mixed types and must be filtered through GetEvent.
int CHolterDataGetSingleton::GetEventCount(EEventType type)
{
    if (IsHREvent(type)) {
        CHolterVectorData<SHREvent>* list = type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
        return list != nullptr ? list->GetSize() : 0;
    }
    if (IsResultListEvent(type)) {
        CHolterVectorData<SPVCEvent>* list = nullptr;
        return m_pEventRst != nullptr && m_pEventRst->FindKey(type, &list) ? list->GetSize() : 0;
    }
    std::vector<SEvent*> events;
    GetEvent(events, type);
    return static_cast<int>(events.size());
}


void CHolterDataGetSingleton::GetMaxHR(SHREvent& out) { MarkedOf(m_pMaxHRRst, out); }

void CHolterDataGetSingleton::GetMinHR(SHREvent& out) { MarkedOf(m_pMinHRRst, out); }

// Moves the mark to the element with the same begin and end as event. It clears only the first
// mark it meets, so it relies on at most one being set beforehand. If no element matches, the old
// mark is still removed and none is set.
void CHolterDataGetSingleton::SetHRMark(SHREvent& event, bool fastest)
{
    const int type = fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR;
    SSegment strip = StripOf(event, type);
    CHolterVectorData<SHREvent>* list = fastest ? m_pMaxHRRst : m_pMinHRRst;
    bool cleared = false;
    bool marked = false;
    // Both flags are needed because the new element may come before or after the old one; the walk
    // ends once both are handled.
    for (int i = 0; list != nullptr && i < list->GetSize() && !(cleared && marked); ++i) {
        SHREvent* e = ElementAt(*list, i);
        // Clearing comes before marking within a pass, so choosing the element that is already
        // marked resets it and then marks it again. In the reverse order it would end up unmarked.
        if (!cleared && e->Marked != 0) {
            e->Marked = 0;
            cleared = true;
        }
        if (!marked && e->Begin == event.Begin && e->End == event.End) {
            e->Marked = 1;
            marked = true;
            SegmentChanged(strip, static_cast<EEventType>(type));
        }
    }
    // All four window states are set before the single notification, and this happens even if no
    // element matched.
    if (CHolterUpdate* hub = CHolterUpdate::GetInstance()) {
        for (EUpdateWnd w : {WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN})
            hub->SetWndState(w, 1);
        hub->OnNotifyUpdate();
    }
}

void CHolterDataGetSingleton::SetMaxHR(SHREvent& event) { SetHRMark(event, true); }

void CHolterDataGetSingleton::SetMinHR(SHREvent& event) { SetHRMark(event, false); }

// A null event leaves out unchanged. A negative begin is raised to 0 while the end is kept, so
// -40..60 becomes 0..60.
void CHolterDataGetSingleton::EventSaveAsSegment(SEvent* event, SSegment& out)
{
    if (event == nullptr)
        return;
    out.Type = event->Type;
    out.Begin = event->Begin < 0 ? 0 : event->Begin;
    out.End = event->End;
    out.HeartRate = event->HeartRate;
}

// The lambda presents the list as a function from index to Begin, so End and Type play no part in
// the look-up.
int CHolterDataGetSingleton::BinarySearch(CHolterVectorData<SPVCEvent>& list, int position)
{
    return holter_engine::FindEventByBegin(
        list.GetSize(), [&list](int i) { return ElementAt(list, i)->Begin; }, position);
}
