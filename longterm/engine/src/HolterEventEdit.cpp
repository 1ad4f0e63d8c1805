// The beat access object: the physician's event edits (insert with merging, move to another
// type, delete by event and by type) and the ST episode edits. Every event-result list stays in
// ascending order of begin, which the binary search of the queries relies on; the user-added
// and user-deleted lists record the corrections that a new arrhythmia analysis replays.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>

#include "EventKinds.h"

#include <HolterBase/EnvSingleton.h>

using namespace holter_engine;

namespace {

CHolterUpdate* EventEditHub() { return CHolterUpdate::GetInstance(); }

// Only marks the windows as needing an update. Nothing is announced until EventEditNotify, so an
// edit can set flags at several places and still announce them together.
void Flags(std::initializer_list<EUpdateWnd> windows)
{
    if (CHolterUpdate* hub = EventEditHub())
        for (EUpdateWnd w : windows)
            hub->SetWndState(w, 1);
}

// The value is handed on unchanged: the edits below use 1 for the overview and HRT analyses and 0
// in a few places for others.
void Analysis(EAnalysisType analysis, int value)
{
    if (CHolterUpdate* hub = EventEditHub())
        hub->SetAnalysisState(analysis, value);
}

// Call it after the flags and analysis states are set, so that listeners find the edit complete.
void EventEditNotify()
{
    if (CHolterUpdate* hub = EventEditHub())
        hub->OnNotifyUpdate();
}

// Read anew for each edit, so a changed setting applies to the next one. Without settings the
// default of SCfgAna is used.
int MaxHrThreshold()
{
    SCfgAna analysis;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(analysis);
    return analysis.MaxHrThreshold;
}

// The channel under which InsertEvent files an ST episode, taken from the settings because a plain
// SEvent carries none.
int StChannel()
{
    SCfgAna analysis;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(analysis);
    return analysis.Channel1;
}

// Reduces an event to the base fields, which is the form the user logs and the diary store. The
// value goes into HeartRate but need not be a rate: additions of ST episodes put their channel
// there, and ModifySTEvent compares it later.
SEvent PlainCopy(const SEvent& event, int value)
{
    SEvent copy;
    copy.Type = event.Type;
    copy.Begin = event.Begin;
    copy.End = event.End;
    copy.HeartRate = value;
    return copy;
}

// Gives a full derived event for a base reference. If the caller really passed the derived type,
// its additional fields survive; otherwise only the base part is copied and the rest keeps its
// defaults.
template <typename Event>
Event Widen(const SEvent& event)
{
    if (const auto* same = dynamic_cast<const Event*>(&event))
        return *same;
    Event wide;
    static_cast<SEvent&>(wide) = event;
    return wide;
}

// The four merge cases of an insertion against one existing event.
enum class Overlap { None, Covers, ExtendsBegin, ExtendsEnd, Within };

// Compares a new stretch nb to ne with an old one ob to oe. The exact mode serves the arrhythmia,
// AF and pace events, the inclusive mode the diary. The modes differ only in how shared edges are
// judged, and the order of the tests matters because the inclusive conditions overlap.
Overlap Classify(int nb, int ne, int ob, int oe, bool inclusive)
{
    if (!inclusive) {
        // Against an old 200 to 300, a new 100 to 500 covers it, 250 to 500 takes over its begin,
        // and 100 to 250 takes over its end.
        if (nb < ob && oe < ne)
            return Overlap::Covers;
        if (ob < nb && nb <= oe && oe < ne)
            return Overlap::ExtendsBegin;
        if (nb < ob && ob <= ne && ne < oe)
            return Overlap::ExtendsEnd;
    } else {
        // Equal bounds count as covering here: a new 200 to 300 over an old 200 to 300 replaces
        // it. In the exact mode the same pair falls through to Within and the new event is
        // refused.
        if (nb <= ob && ne >= oe)
            return Overlap::Covers;
        if (ob < nb && nb <= oe && oe <= ne)
            return Overlap::ExtendsBegin;
        if (nb <= ob && ob <= ne && ne <= oe)
            return Overlap::ExtendsEnd;
    }
    // Tested last, so the inclusive mode gets here only with a new event that starts after the old
    // begin and stops before the old end.
    if (nb >= ob && ne <= oe)
        return Overlap::Within;
    return Overlap::None;
}

// Applies a merge case to the new bounds; true when the old event is to be absorbed.
bool Absorb(Overlap overlap, int& nb, int& ne, int ob, int oe)
{
    // The new event grows to the union of both: a new 250 to 500 that meets an old 200 to 300
    // becomes 200 to 500. A covering event is already the union and keeps its bounds.
    if (overlap == Overlap::ExtendsBegin)
        nb = ob;
    else if (overlap == Overlap::ExtendsEnd)
        ne = oe;
    return overlap == Overlap::Covers || overlap == Overlap::ExtendsBegin || overlap == Overlap::ExtendsEnd;
}

}  // namespace

// ---- Shared steps ----

int CHolterDataGetSingleton::EventHeartRate(int begin, int end)
{
    // Without an open case the rate is 0, and 256 samples a second is used in its place so that
    // the computation still has a rate.
    int rate = SampleRate();
    if (rate <= 0)
        rate = 256;
    // The begin need not lie exactly on a beat; the nearest one serves as the start of the span. A
    // negative answer means there is no beat to measure from.
    const int r = GetNearestRPos(begin);
    if (r < 0 || m_pQrsRst == nullptr)
        return 0;
    if (begin == end) {
        int meanRR = 0;
        tagDecResult* beat = nullptr;
        // The RR of a beat is taken only if another beat precedes it, since the first beat has no
        // interval before it. The begin must also be an exact key here. If either fails, meanRR
        // stays 0.
        if (m_pQrsRst->FindBefore(r, nullptr, nullptr) && m_pQrsRst->FindKey(begin, &beat))
            meanRR = beat->RR;
        return HeartRateOfRR(rate, meanRR, MaxHrThreshold());
    }
    // The intervals from the beat nearest the begin to the first beat at or after the end (or
    // the last beat): the rate of the beats the event covers, one interval fewer than its beats.
    int last = r;
    int64_t intervals = 0;
    // For beats at 1000, 1200 and 1400 and an event from 1000 to 1300, the walk takes 1200, then
    // 1400 because 1200 is still short of the end: 2 intervals over 400 samples. The recording's
    // last beat ends the walk early.
    for (int key = r; last < end && m_pQrsRst->FindAfter(last, &key, nullptr); ++intervals)
        last = key;
    // A stretch without a second beat has no rate (0), never a division by zero.
    return HeartRateOfSpan(rate, int64_t{last} - r, intervals, MaxHrThreshold());
}

// Counts the beats of one template from begin onwards. The begin must itself be a beat, otherwise
// the count is 0. InsertEvent counts the end beat too and ModifyEvent leaves it out: with matching
// beats at 100, 200 and 300, a range of 100 to 300 gives 3 or 2.
int CHolterDataGetSingleton::CountBeatsOfType(int begin, int end, int templateType, bool includeEnd)
{
    tagDecResult* beat = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(begin, &beat))
        return 0;
    int count = 0;
    for (int key = begin; includeEnd ? key <= end : key < end;) {
        if (beat->TemplateType == templateType)
            ++count;
        // One call moves both key and beat to the next entry. Without the break, the last beat
        // would be counted again and again.
        if (!m_pQrsRst->FindAfter(key, &key, &beat))
            break;
    }
    return count;
}

// Adds to out each beat of the given template between begin and end, both included, with the
// normal template as its new label. Since out is keyed by position, a beat shared by two
// overlapping events is listed once.
void CHolterDataGetSingleton::CollectBeatsOfType(std::map<int, ETemplateType>& out, int begin, int end,
                                                 int templateType)
{
    tagDecResult* beat = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(begin, &beat))
        return;
    for (int key = begin; key <= end;) {
        if (beat->TemplateType == templateType)
            out[key] = TEMPLATE_N;
        if (!m_pQrsRst->FindAfter(key, &key, &beat))
            break;
    }
}

// Records a user correction as a plain copy in the list of its type. With unlessPresent an event
// already logged is not logged twice; a negative key stands for the event's own type.
void CHolterDataGetSingleton::LogUserEvent(HolterUserEventMap* log, const SEvent& event, bool unlessPresent, int key)
{
    if (log == nullptr)
        return;
    // A caller may file the event under a key other than its type; the copy keeps its own Type
    // either way.
    if (key < 0)
        key = event.Type;
    CHolterVectorData<SEvent>* list = nullptr;
    if (!log->FindKey(key, &list)) {
        CHolterVectorData<SEvent> created;
        created.Add(PlainCopy(event, event.HeartRate));
        log->AddKey(key, created);
        return;
    }
    if (unlessPresent)
        for (int i = 0; i < list->GetSize(); ++i) {
            const SEvent* logged = ElementAt(*list, i);
            // Begin and end alone decide whether an event is already there; the heart rate, or the
            // channel stored in its place, is not compared.
            if (logged != nullptr && logged->Begin == event.Begin && logged->End == event.End)
                return;
        }
    list->Add(PlainCopy(event, event.HeartRate));
}

// Puts the event at its place by begin and creates the list for a type that has none. This is what
// keeps the lists fit for bisection, so new events should not be appended directly.
bool CHolterDataGetSingleton::InsertIntoTypeList(const SPVCEvent& event)
{
    if (m_pEventRst == nullptr)
        return false;
    CHolterVectorData<SPVCEvent>* list = nullptr;
    if (!m_pEventRst->FindKey(event.Type, &list)) {
        CHolterVectorData<SPVCEvent> created;
        created.Add(event);
        m_pEventRst->AddKey(event.Type, created);
        return true;
    }
    for (int i = 0; i < list->GetSize(); ++i) {
        const SPVCEvent* stored = ElementAt(*list, i);
        // The comparison is strict, so an event goes behind those with an equal begin: inserting
        // 200 into 100, 200, 200, 300 places it at index 3.
        if (stored != nullptr && stored->Begin > event.Begin)
            return list->InsertAt(i, event);
    }
    list->Add(event);
    return true;
}

// Inserts by rank, not by time: the fastest list descends by rate and the slowest ascends. With
// equal rates the later begin stands first.
void CHolterDataGetSingleton::InsertHREvent(SHREvent& event, bool fastest)
{
    CHolterVectorData<SHREvent>* list = fastest ? m_pMaxHRRst : m_pMinHRRst;
    if (list == nullptr)
        return;
    // The new event becomes the one marked: exactly one mark remains in the list.
    event.Marked = 1;
    int place = list->GetSize();
    // A place equal to the size means that none has been found yet. The loop runs on after finding
    // one because the marks of the remaining entries must be cleared too.
    for (int i = 0; i < list->GetSize(); ++i) {
        SHREvent* stored = ElementAt(*list, i);
        stored->Marked = 0;
        const bool before = fastest ? stored->HeartRate < event.HeartRate : stored->HeartRate > event.HeartRate;
        // In a fastest list of 150, 140, 130, a new 140 that begins later than the stored one goes
        // to index 1, and one that begins earlier goes to index 2.
        if (place == list->GetSize() &&
            (before || (stored->HeartRate == event.HeartRate && stored->Begin < event.Begin)))
            place = i;
    }
    if (place < list->GetSize())
        list->InsertAt(place, event);
    else
        list->Add(event);
    // The saved strip follows the mark, so it is renewed for the event that has just received it.
    SSegment strip = StripOf(event, event.Type);
    SegmentChanged(strip, static_cast<EEventType>(event.Type));
}

// Serves moving and deleting. With relabelNow the event's beats are changed at once and nothing is
// logged; without it the beats are only collected in relabel for the caller to change later, and
// the removal is logged for replay.
bool CHolterDataGetSingleton::RemoveFromTypeList(const SEvent& event, std::map<int, ETemplateType>* relabel,
                                                 bool byBinarySearch, bool relabelNow)
{
    CHolterVectorData<SPVCEvent>* list = nullptr;
    if (m_pEventRst == nullptr || !m_pEventRst->FindKey(event.Type, &list))
        return false;
    int index = -1;
    if (byBinarySearch) {
        // Bisection is correct only on a list in ascending order of begin. A negative index means
        // not found, as in the walk below.
        index = BinarySearch(*list, event.Begin);
    } else {
        for (int i = 0; i < list->GetSize() && index < 0; ++i)
            if (ElementAt(*list, i)->Begin == event.Begin)
                index = i;
    }
    if (index < 0)
        return false;
    // A copy, because the element is gone after the removal while its type and bounds are still
    // needed for the log.
    const SPVCEvent stored = *ElementAt(*list, index);
    // Events that are neither supraventricular nor ventricular get -1, and their beats keep their
    // labels.
    int templateType = IsSupraventricularEvent(stored.Type) ? TEMPLATE_S
                       : IsVentricularEvent(stored.Type) ? TEMPLATE_V
                                                          : -1;
    if (relabelNow && templateType >= 0) {
        // The event's own S or V beats, its end excluded, become normal one by one.
        std::map<int, ETemplateType> beats;
        CollectBeatsOfType(beats, stored.Begin, stored.End, templateType);
        // CollectBeatsOfType includes the end beat, so it is taken out again here. For an event
        // from 100 to 300, only the beats at 100 and 200 can change.
        beats.erase(stored.End);
        for (const auto& [r, type] : beats) {
            ModifyRTemplate(r, type, false);
            if (CHolterUpdate* hub = EventEditHub()) {
                for (int w = 0; w < kHolterUpdateWnds; ++w)
                    hub->SetWndState(static_cast<EUpdateWnd>(w), 1);
                hub->SetAnalysisState(ANALYSIS_OVERVIEW, 1);
                hub->SetAnalysisState(ANALYSIS_EVENT, 0);
            }
        }
    }
    // An R-on-T event is removed without touching the labels: its beats remain ventricular.
    if (relabel != nullptr && templateType >= 0 && stored.Type != EVENT_R_ON_T)
        CollectBeatsOfType(*relabel, stored.Begin, stored.End, templateType);
    list->Remove(stored, index);
    // No type is left with an empty list after a removal, so a failed lookup of a type means that
    // it has no events.
    if (list->IsEmpty())
        m_pEventRst->RemoveKey(event.Type);
    // A move to another type does not enter the user-deleted list here; only a real deletion does.
    if (!relabelNow)
        LogUserEvent(m_pUserDelEventRst, stored, false);
    return true;
}

// Removes the entry with the event's begin from one of the heart-rate lists. ModifyEvent calls it
// with deleting false, which skips both the log and the cleanup of strips.
bool CHolterDataGetSingleton::RemoveHREvent(const SEvent& event, bool fastest, bool deleting)
{
    CHolterVectorData<SHREvent>* list = fastest ? m_pMaxHRRst : m_pMinHRRst;
    if (list == nullptr)
        return false;
    for (int i = 0; i < list->GetSize(); ++i) {
        SHREvent* stored = ElementAt(*list, i);
        if (stored->Begin != event.Begin)
            continue;
        // Copied before the removal because the mark and the bounds are needed after the element
        // is gone.
        const SHREvent removed = *stored;
        const int last = list->GetSize() - 1;
        list->Remove(removed, i);
        if (removed.Marked != 0 && !list->IsEmpty() && (deleting || i < last)) {
            // The mark passes to the element now at the removed one's place (the first when the
            // removed one was the last), and that element's strip is saved.
            SHREvent* next = ElementAt(*list, i < list->GetSize() ? i : 0);
            // If the marked entry at index 2 of three is deleted, the size drops to 2 and index 0
            // receives the mark; had it stood at index 1, the former third entry, now at 1, would
            // receive it.
            next->Marked = 1;
            SSegment strip = StripOf(*next, next->Type);
            SegmentChanged(strip, static_cast<EEventType>(next->Type));
        }
        if (deleting) {
            LogUserEvent(m_pUserDelEventRst, removed, false);
            // With the last entry gone, no event is left for the type's strips to belong to, so
            // they are dropped as well.
            if (list->IsEmpty() && m_pSegmentRst != nullptr) {
                m_pSegmentRst->RemoveKey(fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR);
                Flags({WND_SEGMENT});
            }
        }
        // Leaves at once, because the index and the size no longer fit the loop after a removal.
        return true;
    }
    return false;
}

// ---- InsertEvent ----

bool CHolterDataGetSingleton::InsertEvent(SEvent* event, bool notify)
{
    // The result is true for a null event, and also for one refused because a stored event already
    // contains it. It does not tell whether anything was stored.
    if (event == nullptr)
        return true;
    const int type = event->Type;
    // The rate is always recomputed from the beats, so the value the caller passed in is
    // overwritten.
    event->HeartRate = EventHeartRate(event->Begin, event->End);
    bool stored = true;
    if (IsHREvent(type)) {
        SHREvent hr = Widen<SHREvent>(*event);
        InsertHREvent(hr, type == EVENT_FASTEST_HR);
        // The insertion worked on a copy, so the mark has to be carried back to a caller that
        // passed a full heart-rate event.
        if (auto* caller = dynamic_cast<SHREvent*>(event))
            caller->Marked = hr.Marked;
        // Logging only when absent matters for the replay: a new analysis feeds the logged
        // additions through this method again, and without the test the log would grow with each
        // run.
        LogUserEvent(m_pUserAddEventRst, hr, true);
    } else if (IsSTEvent(type)) {
        stored = false;
        bool within = false;
        if (m_pSTEventRst != nullptr)
            for (auto& [channel, episodes] : MapEntries(*m_pSTEventRst)) {
                SSTEvent* same = nullptr;
                // An episode is refused if any channel has one with the same begin that reaches at
                // least as far. Next to a stored 1000 to 5000, a new 1000 to 4000 is dropped while
                // 1000 to 6000 goes on.
                if (episodes->FindKey(event->Begin, &same) && event->End <= same->End)
                    within = true;
            }
        Flags({WND_ST});
        if (!within && m_pSTEventRst != nullptr) {
            SSTEvent st = Widen<SSTEvent>(*event);
            // The channel of the settings replaces whatever the caller's event carried.
            st.Channel = StChannel();
            CHolterMapData<SSTEvent>* episodes = nullptr;
            if (!m_pSTEventRst->FindKey(st.Channel, &episodes)) {
                // An empty map is added for a new channel and then looked up again, because the
                // episode must go into the stored map.
                m_pSTEventRst->AddKey(st.Channel, CHolterMapData<SSTEvent>());
                m_pSTEventRst->FindKey(st.Channel, &episodes);
            }
            episodes->AddKey(st.Begin, st);
            // The channel is logged in the HeartRate slot. ModifySTEvent relies on this to find
            // the record of the right channel.
            LogUserEvent(m_pUserAddEventRst, PlainCopy(st, st.Channel), true);
        }
    } else {
        SPVCEvent n = Widen<SPVCEvent>(*event);
        int rate = SampleRate();
        if (rate <= 0)
            rate = 256;
        // Extra depends on the type: a number of beats for types with a counted template, tenths
        // of a second for a long RR. At 256 samples a second, a long RR of 512 samples gives 20.
        if (CountedTemplateOf(type) >= 0)
            n.Extra = CountBeatsOfType(n.Begin, n.End, CountedTemplateOf(type), true);
        else if (type == EVENT_LONG_RR)
            n.Extra = static_cast<int>(static_cast<int64_t>(n.End - n.Begin) * 10 / rate);
        stored = MergeAndStore(n);
        if (stored) {
            // Merging may have widened the event, so the final bounds are written back and the
            // caller sees what was really stored.
            static_cast<SEvent&>(*event) = static_cast<const SEvent&>(n);
            if (auto* caller = dynamic_cast<SPVCEvent*>(event))
                caller->Extra = n.Extra;
            LogUserEvent(m_pUserAddEventRst, n, true);
            if (IsResultListEvent(type))
                Flags({WND_EVENT});
            else
                Flags({WND_AF});
        }
    }
    Flags({WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN, WND_SEGMENT});
    Analysis(ANALYSIS_OVERVIEW, 1);
    // The replay passes false to avoid an announcement for each event; the flags set above remain
    // for a later one.
    if (notify)
        EventEditNotify();
    return true;
}

// Stores an arrhythmia, AF, pace or diary event and absorbs at most one stored event that it
// overlaps. The bounds of n grow to those of the union. Returns false, with the containers
// unchanged, if a stored event already contains the new one.
bool CHolterDataGetSingleton::MergeAndStore(SPVCEvent& n)
{
    const int type = n.Type;
    if (IsResultListEvent(type)) {
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (m_pEventRst != nullptr && m_pEventRst->FindKey(type, &list))
            for (int i = 0; i < list->GetSize(); ++i) {
                const SPVCEvent old = *ElementAt(*list, i);
                const Overlap overlap = Classify(n.Begin, n.End, old.Begin, old.End, false);
                if (overlap == Overlap::Within)
                    return false;
                // With a stored 1000 to 2000 and a new 1500 to 3000, the stored one is removed and
                // the new one becomes 1000 to 3000.
                if (Absorb(overlap, n.Begin, n.End, old.Begin, old.End)) {
                    list->Remove(old, i);
                    // The absorbed event is logged like one the user deleted, so the replay after
                    // a new analysis also knows it as removed.
                    LogUserEvent(m_pUserDelEventRst, PlainCopy(old, old.HeartRate), false);
                    // The removal has shifted the list, so the walk must not continue with the old
                    // index.
                    break;
                }
            }
        // The merge may have moved the begin, so the place in the list is searched only now.
        return InsertIntoTypeList(n);
    }
    CHolterMapData<SPVCEvent>* events = IsAFEvent(type) ? m_pAFEventRst : IsPaceEvent(type) ? m_pPaceEventRst : nullptr;
    if (events != nullptr) {
        for (auto& [begin, old] : MapEntries(*events)) {
            const Overlap overlap = Classify(n.Begin, n.End, old->Begin, old->End, false);
            if (overlap == Overlap::Within)
                return false;
            if (Absorb(overlap, n.Begin, n.End, old->Begin, old->End)) {
                // The copy must be taken before RemoveKey, since old points into the map.
                SEvent logged = PlainCopy(*old, old->HeartRate);
                logged.Type = old->Type;
                events->RemoveKey(begin);
                // Filed under the type of the new event, while the copy keeps the old type. The AF
                // and pace maps each mix several types, so the two can differ; the replay uses the
                // key only to choose the map and compares the type stored in the copy.
                LogUserEvent(m_pUserDelEventRst, logged, false, type);
                break;
            }
        }
        // Uses the begin after merging; the absorbed event was removed first, which frees the key
        // when both share it.
        events->AddKey(n.Begin, n);
        return true;
    }
    if (m_pPatientEvent == nullptr)
        return false;
    for (auto& [begin, old] : MapEntries(*m_pPatientEvent)) {
        // The diary compares inclusively, so entering the same period again replaces the old entry
        // instead of being refused.
        const Overlap overlap = Classify(n.Begin, n.End, old->Begin, old->End, true);
        if (overlap == Overlap::Within)
            return false;
        if (Absorb(overlap, n.Begin, n.End, old->Begin, old->End)) {
            const SEvent logged = PlainCopy(*old, old->HeartRate);
            m_pPatientEvent->RemoveKey(begin);
            LogUserEvent(m_pUserDelEventRst, logged, false, type);
            break;
        }
    }
    // The diary holds plain events, so Extra is not kept.
    m_pPatientEvent->AddKey(n.Begin, PlainCopy(n, n.HeartRate));
    return true;
}

// ---- ModifyEvent ----

bool CHolterDataGetSingleton::ModifyEvent(std::vector<SEvent>& events, EEventType newType, EWaveType lead)
{
    // Moves each event in two steps: take it out of the container of its old type, then file it
    // under newType with the fields that container needs. The sampling rate is needed only for the
    // length of a long RR.
    int rate = SampleRate();
    if (rate <= 0)
        rate = 256;
    for (const SEvent& e : events) {
        const int type = e.Type;
        bool found = false;
        if (IsResultListEvent(type)) {
            // The beats are relabelled at once here, before Extra is counted below, so that count
            // sees the new labels.
            found = RemoveFromTypeList(e, nullptr, true, true);
        } else if (IsAFEvent(type)) {
            found = m_pAFEventRst != nullptr && m_pAFEventRst->RemoveKey(e.Begin);
            if (found)
                Flags({WND_AF});
        } else if (IsSTEvent(type)) {
            CHolterMapData<SSTEvent>* episodes = nullptr;
            SSTEvent* stored = nullptr;
            // The lead selects the channel, and the type must agree too: two ST types share one
            // map, and a begin alone could hit an episode of the other type.
            if (m_pSTEventRst != nullptr && m_pSTEventRst->FindKey(lead, &episodes) &&
                episodes->FindKey(e.Begin, &stored) && stored->Type == type) {
                episodes->RemoveKey(e.Begin);
                if (episodes->IsEmpty())
                    m_pSTEventRst->RemoveKey(lead);
                found = true;
            } else {
                Flags({WND_ST});
            }
        } else if (IsHREvent(type)) {
            found = RemoveHREvent(e, type == EVENT_FASTEST_HR, false);
        } else if (IsPaceEvent(type)) {
            found = m_pPaceEventRst != nullptr && m_pPaceEventRst->RemoveKey(e.Begin);
        } else {
            found = m_pPatientEvent != nullptr && m_pPatientEvent->RemoveKey(e.Begin);
        }
        // An event that was not in its container is skipped; otherwise a stale selection would
        // create an event that no longer exists.
        if (!found)
            continue;

        // Starts from type and bounds alone. The old heart rate and Extra are not carried over,
        // because they may mean something else in the new container.
        SPVCEvent moved;
        moved.Type = newType;
        moved.Begin = e.Begin;
        moved.End = e.End;
        if (IsResultListEvent(newType)) {
            // The end beat is excluded here, unlike in InsertEvent: with matching beats at 100,
            // 200 and 300, an event from 100 to 300 counts 2.
            if (CountedTemplateOf(newType) >= 0)
                moved.Extra = CountBeatsOfType(moved.Begin, moved.End, CountedTemplateOf(newType), false);
            else if (newType == EVENT_LONG_RR)
                moved.Extra = static_cast<int>(static_cast<int64_t>(moved.End - moved.Begin) * 10 / rate);
            // Kept in begin order (the lists are searched by begin).
            InsertIntoTypeList(moved);
        } else if (IsAFEvent(newType)) {
            if (m_pAFEventRst != nullptr)
                m_pAFEventRst->AddKey(moved.Begin, moved);
            Flags({WND_AF});
        } else if (IsSTEvent(newType)) {
            if (m_pSTEventRst != nullptr) {
                CHolterMapData<SSTEvent>* episodes = nullptr;
                // The channel may have lost its last episode just above, or may never have had
                // one, so it is created when needed.
                if (!m_pSTEventRst->FindKey(lead, &episodes)) {
                    m_pSTEventRst->AddKey(lead, CHolterMapData<SSTEvent>());
                    m_pSTEventRst->FindKey(lead, &episodes);
                }
                SSTEvent st;
                static_cast<SEvent&>(st) = static_cast<const SEvent&>(moved);
                st.Channel = lead;
                episodes->AddKey(st.Begin, st);
            }
            Flags({WND_ST});
        } else if (IsHREvent(newType)) {
            CHolterVectorData<SHREvent>* list = newType == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
            if (list != nullptr) {
                SHREvent hr;
                static_cast<SEvent&>(hr) = static_cast<const SEvent&>(moved);
                // Takes the rate at the begin beat, limited by the configured maximum, and not the
                // mean over the whole event.
                GetHR(hr.HeartRate, hr.Begin);
                int place = list->GetSize();
                // Uses the same ranking as InsertHREvent but leaves the marks as they are, so the
                // loop can stop at the first place found.
                for (int i = 0; i < list->GetSize() && place == list->GetSize(); ++i) {
                    const SHREvent* stored = ElementAt(*list, i);
                    const bool before = newType == EVENT_FASTEST_HR ? stored->HeartRate < hr.HeartRate
                                                                    : stored->HeartRate > hr.HeartRate;
                    if (before || (stored->HeartRate == hr.HeartRate && stored->Begin < hr.Begin))
                        place = i;
                }
                if (place < list->GetSize())
                    list->InsertAt(place, hr);
                else
                    list->Add(hr);
            }
        } else if (IsPaceEvent(newType)) {
            if (m_pPaceEventRst != nullptr)
                m_pPaceEventRst->AddKey(moved.Begin, moved);
        } else if (m_pPatientEvent != nullptr) {
            m_pPatientEvent->AddKey(moved.Begin, PlainCopy(moved, 0));
        }
    }
    Flags({WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN});
    Analysis(ANALYSIS_OVERVIEW, 1);
    // One announcement covers the whole batch.
    EventEditNotify();
    return true;
}

// ---- DeleteEvent ----

bool CHolterDataGetSingleton::DeleteEvent(std::vector<SEvent*>& events, EWaveType lead)
{
    // Copies first: the pointers may point into the containers this edit changes.
    std::vector<SEvent> copies;
    copies.reserve(events.size());
    for (const SEvent* e : events)
        if (e != nullptr)
            copies.push_back(PlainCopy(*e, e->HeartRate));
    // Collects the beats of all deleted events and changes them only after the loop, so the labels
    // stay put while later events are still being looked at, and a beat shared by two events is
    // changed once.
    std::map<int, ETemplateType> relabel;
    for (const SEvent& e : copies) {
        const int type = e.Type;
        if (IsResultListEvent(type)) {
            const bool beatEvent = IsSupraventricularEvent(type) || IsVentricularEvent(type);
            // A failed removal is ignored: an event no longer stored is neither logged nor
            // relabelled.
            RemoveFromTypeList(e, &relabel, beatEvent, false);
        } else if (IsHREvent(type)) {
            RemoveHREvent(e, type == EVENT_FASTEST_HR, true);
        } else if (IsSTEvent(type)) {
            CHolterMapData<SSTEvent>* episodes = nullptr;
            SSTEvent* stored = nullptr;
            // Unlike in ModifyEvent, the type is not compared; the begin on the given lead is
            // enough.
            if (m_pSTEventRst != nullptr && m_pSTEventRst->FindKey(lead, &episodes) &&
                episodes->FindKey(e.Begin, &stored)) {
                const SEvent logged = PlainCopy(*stored, stored->HeartRate);
                episodes->RemoveKey(e.Begin);
                if (episodes->IsEmpty())
                    m_pSTEventRst->RemoveKey(lead);
                LogUserEvent(m_pUserDelEventRst, logged, false);
            }
            Flags({WND_ST});
        } else {
            // This local hides the parameter of the same name. The loop reads only the copies, so
            // the parameter is not needed here.
            CHolterMapData<SPVCEvent>* events = IsAFEvent(type) ? m_pAFEventRst : IsPaceEvent(type) ? m_pPaceEventRst : nullptr;
            SPVCEvent* stored = nullptr;
            SEvent* diary = nullptr;
            if (events != nullptr && events->FindKey(e.Begin, &stored)) {
                const SEvent logged = PlainCopy(*stored, stored->HeartRate);
                events->RemoveKey(e.Begin);
                LogUserEvent(m_pUserDelEventRst, logged, false);
            } else if (IsDiaryEvent(type) && m_pPatientEvent != nullptr && m_pPatientEvent->FindKey(e.Begin, &diary)) {
                const SEvent logged = PlainCopy(*diary, diary->HeartRate);
                m_pPatientEvent->RemoveKey(e.Begin);
                LogUserEvent(m_pUserDelEventRst, logged, false);
            }
            if (IsAFEvent(type))
                Flags({WND_AF});
        }
    }
    // Has to follow the loop, once the events are out of their lists and the set of beats is
    // complete.
    ModifyRTemplate(relabel, false);
    Flags({WND_EVENT, WND_PANEL_EVENT, WND_RESERVED_3, WND_PAGE_SCAN});
    Analysis(ANALYSIS_OVERVIEW, 1);
    // Beats may have turned from premature to normal, so the HRT analysis and its window are
    // marked as well.
    Analysis(ANALYSIS_HRT, 1);
    Flags({WND_HRT});
    EventEditNotify();
    return true;
}

bool CHolterDataGetSingleton::DeleteEvent(const std::vector<EEventType>& types)
{
    // Works by type over the whole recording. As in the other overload, the beats to relabel are
    // gathered first and changed together at the end.
    std::map<int, ETemplateType> relabel;
    // R-on-T events give up their beats only when everything is deleted; removing that type alone
    // leaves its beats ventricular.
    auto collect = [&](int type, const SEvent& e, bool withRonT) {
        if (IsSupraventricularEvent(type))
            CollectBeatsOfType(relabel, e.Begin, e.End, TEMPLATE_S);
        else if (IsVentricularEvent(type) && (withRonT || type != EVENT_R_ON_T))
            CollectBeatsOfType(relabel, e.Begin, e.End, TEMPLATE_V);
    };
    auto logAll = [&](int type, CHolterVectorData<SPVCEvent>& list) {
        for (int i = 0; i < list.GetSize(); ++i) {
            const SPVCEvent* e = ElementAt(list, i);
            // Filed under the type with a heart rate of 0, since the replay matches these events
            // by begin.
            LogUserEvent(m_pUserDelEventRst, PlainCopy(*e, 0), false, type);
            collect(type, *e, false);
        }
    };
    for (EEventType t : types) {
        // Type 0 stands for all types. The beats are collected and some lists logged before any
        // container is emptied.
        if (t == 0) {
            if (m_pEventRst != nullptr)
                for (auto& [type, list] : MapEntries(*m_pEventRst)) {
                    for (int i = 0; i < list->GetSize(); ++i)
                        collect(type, *ElementAt(*list, i), true);
                    const bool replaced = type == EVENT_TACHYCARDIA || type == EVENT_BRADYCARDIA ||
                                          type == EVENT_LONG_RR || type == EVENT_PAUSE ||
                                          (type >= EVENT_AVB1 && type <= EVENT_AVB3);
                    // For these types the log is replaced, not extended: the former list is
                    // removed and the events stored now take its place, so earlier entries do not
                    // pile up.
                    if (replaced && m_pUserDelEventRst != nullptr) {
                        CHolterVectorData<SEvent> copies;
                        for (int i = 0; i < list->GetSize(); ++i)
                            copies.Add(PlainCopy(*ElementAt(*list, i), ElementAt(*list, i)->HeartRate));
                        m_pUserDelEventRst->RemoveKey(type);
                        m_pUserDelEventRst->AddKey(type, copies);
                    }
                }
            for (auto* container : {m_pEventRst})
                if (container != nullptr)
                    container->Clear();
            // The diary is not among the containers emptied in this branch; its entries go only
            // when their own type is named.
            for (auto* container : {m_pAFEventRst, m_pPaceEventRst})
                if (container != nullptr)
                    container->Clear();
            for (auto* list : {m_pMaxHRRst, m_pMinHRRst})
                if (list != nullptr)
                    list->Clear();
            if (m_pSTEventRst != nullptr)
                m_pSTEventRst->Clear();
        } else if (IsResultListEvent(t)) {
            CHolterVectorData<SPVCEvent>* list = nullptr;
            if (m_pEventRst != nullptr && m_pEventRst->FindKey(t, &list)) {
                // Logging must come before RemoveKey, because list points into the map that is
                // about to lose it.
                logAll(t, *list);
                m_pEventRst->RemoveKey(t);
            }
        } else if (IsAFEvent(t) || IsPaceEvent(t)) {
            CHolterMapData<SPVCEvent>* events = IsAFEvent(t) ? m_pAFEventRst : m_pPaceEventRst;
            if (events != nullptr)
                for (auto& [begin, e] : MapEntries(*events))
                    if (e->Type == t) {
                        LogUserEvent(m_pUserDelEventRst, PlainCopy(*e, 0), false);
                        events->RemoveKey(begin);
                    }
            if (IsAFEvent(t))
                Flags({WND_AF});
        } else if (IsSTEvent(t)) {
            // Goes through all channels, whereas the overload for single events looks at one lead
            // only.
            if (m_pSTEventRst != nullptr)
                for (auto& [channel, episodes] : MapEntries(*m_pSTEventRst)) {
                    for (auto& [begin, e] : MapEntries(*episodes))
                        if (e->Type == t) {
                            LogUserEvent(m_pUserDelEventRst, PlainCopy(*e, 0), false);
                            episodes->RemoveKey(begin);
                        }
                    // A channel without episodes is dropped, so a later lookup of the channel
                    // fails instead of finding an empty map.
                    if (episodes->IsEmpty())
                        m_pSTEventRst->RemoveKey(channel);
                }
            Flags({WND_ST});
        } else if (IsHREvent(t)) {
            CHolterVectorData<SHREvent>* list = t == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
            if (list != nullptr) {
                // The whole list belongs to one type, so it can be logged entry by entry and then
                // cleared.
                for (int i = 0; i < list->GetSize(); ++i)
                    LogUserEvent(m_pUserDelEventRst, PlainCopy(*ElementAt(*list, i), 0), false, t);
                list->Clear();
            }
        } else if (m_pPatientEvent != nullptr) {
            for (auto& [begin, e] : MapEntries(*m_pPatientEvent))
                if (e->Type == t) {
                    LogUserEvent(m_pUserDelEventRst, PlainCopy(*e, 0), false);
                    m_pPatientEvent->RemoveKey(begin);
                }
        }
    }
    // Runs once for all types, after the last container has been changed.
    ModifyRTemplate(relabel, true);
    Analysis(ANALYSIS_ST, 0);
    Flags({WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN});
    Analysis(ANALYSIS_OVERVIEW, 1);
    EventEditNotify();
    return true;
}

// ---- ST episode edits ----

void CHolterDataGetSingleton::InsertSTEvent(SSTEvent& event, int notify)
{
    int rate = SampleRate();
    if (rate <= 0)
        rate = 256;
    int heartRate = 0;
    tagDecResult* beat = nullptr;
    // The begin must be an exact beat; if it is not, the episode is stored with a rate of 0.
    if (m_pQrsRst != nullptr && m_pQrsRst->FindKey(event.Begin, &beat)) {
        // The intervals between the episode's beats (from its begin beat to its last beat at or
        // before the end); an episode of one beat takes that beat's RR, one ending before its
        // begin has no rate.
        int last = event.Begin;
        int64_t intervals = 0;
        // Stops before a beat beyond the end, unlike EventHeartRate, which takes one more. For
        // beats at 1000, 1200 and 1400 and an episode from 1000 to 1300, only the interval to 1200
        // counts: 1 interval of 200 samples.
        for (int key = last; m_pQrsRst->FindAfter(last, &key, nullptr) && key <= event.End; ++intervals)
            last = key;
        heartRate = intervals > 0 ? HeartRateOfSpan(rate, int64_t{last} - event.Begin, intervals, MaxHrThreshold())
                    : event.End >= event.Begin ? HeartRateOfRR(rate, beat->RR, MaxHrThreshold())
                                                : 0;
    }
    event.HeartRate = heartRate;
    if (m_pSTEventRst != nullptr) {
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (!m_pSTEventRst->FindKey(event.Channel, &episodes)) {
            m_pSTEventRst->AddKey(event.Channel, CHolterMapData<SSTEvent>());
            m_pSTEventRst->FindKey(event.Channel, &episodes);
        }
        episodes->AddKey(event.Begin, event);
    }
    // The channel takes the HeartRate slot, as in InsertEvent; the computed rate stays only in the
    // stored episode.
    LogUserEvent(m_pUserAddEventRst, PlainCopy(event, event.Channel), true);
    Flags({WND_ST, WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN});
    Analysis(ANALYSIS_OVERVIEW, 1);
    // A caller that makes several edits passes 0 and announces them once at the end.
    if (notify != 0)
        EventEditNotify();
}

void CHolterDataGetSingleton::DeleteSTEvent(SSTEvent& event, int notify)
{
    CHolterMapData<SSTEvent>* episodes = nullptr;
    if (m_pSTEventRst != nullptr && m_pSTEventRst->FindKey(event.Channel, &episodes)) {
        // The begin within the channel identifies the episode; its end and type are not compared.
        episodes->RemoveKey(event.Begin);
        if (episodes->IsEmpty())
            m_pSTEventRst->RemoveKey(event.Channel);
    }
    // Logged in any case, even if the episode was not found in the store.
    LogUserEvent(m_pUserDelEventRst, PlainCopy(event, event.HeartRate), false);
    Flags({WND_ST, WND_EVENT, WND_RESERVED_3, WND_PANEL_EVENT, WND_PAGE_SCAN});
    if (notify != 0)
        EventEditNotify();
}

void CHolterDataGetSingleton::ModifySTEvent(SSTEvent& updated, SSTEvent& old)
{
    if (m_pSTEventRst != nullptr) {
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (m_pSTEventRst->FindKey(old.Channel, &episodes)) {
            // The old episode goes first. Adding the new one alone would leave the old one behind
            // whenever the begin or the channel has changed.
            episodes->RemoveKey(old.Begin);
            if (episodes->IsEmpty())
                m_pSTEventRst->RemoveKey(old.Channel);
        }
        // Looked up afresh even for the same channel, since removing its only episode has just
        // dropped the channel's entry and left the old pointer useless.
        if (!m_pSTEventRst->FindKey(updated.Channel, &episodes)) {
            m_pSTEventRst->AddKey(updated.Channel, CHolterMapData<SSTEvent>());
            m_pSTEventRst->FindKey(updated.Channel, &episodes);
        }
        episodes->AddKey(updated.Begin, updated);
    }
    // A change that keeps both bounds leaves the logs alone.
    if (updated.Begin != old.Begin || updated.End != old.End) {
        // A user-added episode that is changed is no longer there as it was added: its old
        // record leaves the added list, or a new ST run would bring back the old bounds.
        CHolterVectorData<SEvent>* added = nullptr;
        // Walks backwards, so a removal shifts only entries that were already visited and none is
        // skipped. The HeartRate slot holds the channel, which tells apart episodes with equal
        // bounds on different channels.
        if (m_pUserAddEventRst != nullptr && m_pUserAddEventRst->FindKey(old.Type, &added))
            for (int i = added->GetSize() - 1; i >= 0; --i) {
                const SEvent* logged = ElementAt(*added, i);
                if (logged != nullptr && logged->Begin == old.Begin && logged->End == old.End &&
                    logged->HeartRate == old.Channel)
                    added->Remove(*logged, i);
            }
        // Changing 1000 to 2000 into 1000 to 2500 leaves 1000 to 2500 among the additions and 1000
        // to 2000 among the deletions.
        LogUserEvent(m_pUserAddEventRst, PlainCopy(updated, updated.Channel), true);
        LogUserEvent(m_pUserDelEventRst, PlainCopy(old, old.Channel), true);
    }
    // Only the overview is marked here; window flags and the announcement are left to the caller.
    Analysis(ANALYSIS_OVERVIEW, 1);
}
