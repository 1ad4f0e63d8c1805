// Event change and deletion of the older data controller: ModifyEvent gives events another type,
// the two DeleteEvent forms remove events by type (0 = all) or by record. They work on the
// containers and locks of event insertion; each branch holds only the lock of the container it
// changes (a heart-rate list's lock before the segment lock). Supraventricular and ventricular
// runs are not removed: their S or V beats become normal instead, through the template editing's
// relabelling, which runs with no event lock held (it takes the beat lock and, for the ST
// re-measurement, the recording lock, which is always taken before a container's lock). The change
// notice is sent once, after every lock is released.
#include "ClassicEventRules.h"
#include "FileCtrlExState.h"

#include <algorithm>
#include <cstdint>

namespace {

using EventEditRelabels = std::map<int, classic::ETemplateType>;

bool EventEditIsSupraventricularRun(int type) { return type >= EVENT_SVPB && type <= EVENT_SVT; }
bool EventEditIsVentricularRun(int type, int last) { return type >= EVENT_VPB && type <= last; }
bool EventEditIsST(int type) { return type == EVENT_ST_ELEVATION || type == EVENT_ST_DEPRESSION; }
bool EventEditIsHeartRateList(int type) { return type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR; }
bool EventEditIsPacing(int type) { return type >= EVENT_PACE_FAILURE && type <= EVENT_PACE_DUAL; }

// The class of the beats a run of `type` resets: S for 1 to 5, V for 10 to `lastVentricular`
// (16 in a re-typing, 15 in the deletions), kNoResetClass for the other types.
constexpr int kNoResetClass = -1;
[[nodiscard]] int EventEditResetClass(int type, int lastVentricular)
{
    if (EventEditIsSupraventricularRun(type))
        return classic::TEMPLATE_S;
    if (EventEditIsVentricularRun(type, lastVentricular))
        return classic::TEMPLATE_V;
    return kNoResetClass;
}

// Adds to `out`, as normal beats, the beats of class `type` from the beat at exactly `begin` on,
// while their R is below `end` (or at most `end` when `endIncluded`). No beat at `begin`: none.
void EventEditCollectBeats(const classic::BeatMap& beats, int begin, int end, bool endIncluded, int type,
                           EventEditRelabels& out)
{
    for (auto it = beats.find(begin); it != beats.end() && (it->first < end || (endIncluded && it->first == end)); ++it)
        if (it->second.TemplateType == type)
            out[it->first] = classic::TEMPLATE_N;
}

// The beats of class `type` from the beat at exactly `begin` up to, not including, `end`, a beat
// waiting in `relabels` (to become normal) left out.
int EventEditCountBeats(const classic::BeatMap& beats, int begin, int end, int type, const EventEditRelabels& relabels)
{
    int count = 0;
    for (auto it = beats.find(begin); it != beats.end() && it->first < end; ++it)
        count += it->second.TemplateType == type && relabels.count(it->first) == 0 ? 1 : 0;
    return count;
}

// Copies the listed event of `type` that begins at `begin` (found by BinarySearch) into `out`,
// under the event lock; false when there is none.
bool EventEditCopyListed(CFileCtrlEx::Impl& d, int type, int begin, classic::SEvent& out)
{
    CAutoLock lock(d.m_csEventResult);
    const auto list = d.m_mapEventResult.find(type);
    const unsigned at = list != d.m_mapEventResult.end() ? CFileCtrlEx::BinarySearch(list->second, begin) : ~0u;
    if (at == ~0u)
        return false;
    out = list->second[at];
    return true;
}

// Erases the listed event of `event`'s type that begins at its begin, dropping a list that
// empties, under the event lock; with `recordDeleted` the given record joins the type's deleted
// events whether or not it was listed. Whether one was erased.
bool EventEditEraseListed(CFileCtrlEx::Impl& d, const classic::SEvent& event, bool recordDeleted)
{
    CAutoLock lock(d.m_csEventResult);
    if (recordDeleted)
        d.m_mapDelEventResult[event.Type].push_back(event);
    const auto list = d.m_mapEventResult.find(event.Type);
    const unsigned at = list != d.m_mapEventResult.end() ? CFileCtrlEx::BinarySearch(list->second, event.Begin) : ~0u;
    if (at == ~0u)
        return false;
    list->second.erase(list->second.begin() + at);
    if (list->second.empty())
        d.m_mapEventResult.erase(list);
    return true;
}

// Removes the first fastest (slowest) event that begins at `begin`, under the list's lock; true
// when one was. When it was the selected one, the selection and the type's strip pass to the
// event after it; a deletion (`deleting`) passes them to the first event when it was the last,
// and drops the type's strip when the list empties (`emptied`).
bool EventEditRemoveRanked(CFileCtrlEx& controller, CFileCtrlEx::Impl& d, int begin, bool fastest, bool deleting,
                           bool& emptied)
{
    const classic::EEventType listType = fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR;
    CAutoLock lock(fastest ? d.m_csMaxHR : d.m_csMinHR);
    classic::EventList& list = fastest ? d.m_vecMaxHR : d.m_vecMinHR;
    const auto found =
        std::find_if(list.begin(), list.end(), [begin](const classic::SEvent& e) { return e.Begin == begin; });
    if (found == list.end())
        return false;
    const bool selected = found->nSelected != 0;
    const size_t at = static_cast<size_t>(list.erase(found) - list.begin());
    if (deleting && list.empty()) {
        CAutoLock segments(d.m_csSegment);
        d.m_mapSegment.erase(listType);
        emptied = true;
    } else if (selected && (at < list.size() || (deleting && !list.empty()))) {
        classic::SEvent& next = list[at < list.size() ? at : 0];
        next.nSelected = 1;
        // A deletion saves the strip under the event's own type, a re-typing under the list's.
        controller.SegmentChanged(classic::SSegment{deleting ? next.Type : static_cast<int>(listType), next.Begin,
                                                    next.End, next.nHeartRate},
                                  listType);
    }
    return true;
}

// Relabels the collected beats as normal with the template editing's map form, which sends no
// notice and itself recomputes the per-minute heart rate and sets the template flags.
void EventEditResetBeats(CFileCtrlEx& controller, const EventEditRelabels& beats)
{
    if (!beats.empty())
        controller.ModifyRTemplate(beats, false);
}

// Every change and deletion ends alike: the event windows and the event analysis are marked
// changed, then one change notice, with no lock held.
void EventEditFinish(CFileCtrlEx& controller)
{
    classic_events::MarkEventWindowsChanged(controller);
    controller.SetAnalysisState(static_cast<classic::EAnalysisType>(1), 1);
    controller.OnNotifyUpdate();
}

}  // namespace

// ---- re-typing ----

bool CFileCtrlEx::ModifyEvent(std::vector<classic::SEvent>& events, classic::EEventType type, EWaveType lead)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int newType = type;
    // The run beats to reset, relabelled once after the last record (the per-minute heart rate is
    // recomputed once, not per beat); until then a collected beat counts as normal.
    EventEditRelabels relabels;
    for (const classic::SEvent& event : events) {
        // 1. Take the event out of its present container.
        bool taken = false;
        if (event.Type == EVENT_AF) {
            {
                CAutoLock lock(d->m_csAFResult);
                taken = d->m_mapAFResult.erase(event.Begin) > 0;
            }
            classic_events::MarkWindowsChanged(*this, {9});
        } else if (EventEditIsST(event.Type)) {
            bool unmatched = false;
            {
                CAutoLock lock(d->m_csSTEvent);
                const auto leadEvents = d->m_mapSTEvent.find(lead);
                if (leadEvents != d->m_mapSTEvent.end()) {
                    const auto found = leadEvents->second.find(event.Begin);
                    if (found == leadEvents->second.end()) {
                        unmatched = true;
                    } else if (found->second.Type == event.Type) {
                        leadEvents->second.erase(found);
                        taken = true;
                        if (leadEvents->second.empty())
                            d->m_mapSTEvent.erase(leadEvents);
                    }
                }
            }
            if (unmatched)
                classic_events::MarkWindowsChanged(*this, {10});
        } else if (EventEditIsHeartRateList(event.Type)) {
            bool emptied = false;
            taken = EventEditRemoveRanked(*this, *d, event.Begin, event.Type == EVENT_FASTEST_HR, false, emptied);
        } else if (EventEditIsPacing(event.Type)) {
            CAutoLock lock(d->m_csPaceEvent);
            taken = d->m_mapPaceEvent.erase(event.Begin) > 0;
        } else if (const int resetClass = EventEditResetClass(event.Type, EVENT_R_ON_T); resetClass != kNoResetClass) {
            // The run stays listed; its S (V) beats up to its end become normal.
            classic::SEvent listed;
            taken = EventEditCopyListed(*d, event.Type, event.Begin, listed);
            if (taken) {
                CAutoLock beats(d->m_csDecResult);
                EventEditCollectBeats(d->m_mapDecResult, listed.Begin, listed.End, false, resetClass, relabels);
            }
        } else {
            taken = EventEditEraseListed(*d, event, false);
        }
        if (!taken)
            continue;

        // 2. File a fresh record of the new type.
        classic::SEvent filed;
        filed.Type = newType;
        filed.Begin = event.Begin;
        filed.End = event.End;
        if (newType == EVENT_AF) {
            {
                CAutoLock lock(d->m_csAFResult);
                d->m_mapAFResult.emplace(filed.Begin, filed);
            }
            classic_events::MarkWindowsChanged(*this, {9});
        } else if (EventEditIsST(newType)) {
            filed.Channel = lead;
            {
                CAutoLock lock(d->m_csSTEvent);
                d->m_mapSTEvent[lead].emplace(filed.Begin, filed);
            }
            classic_events::MarkWindowsChanged(*this, {10});
        } else if (EventEditIsHeartRateList(newType)) {
            // Ranked among the listed events, not selected; the saved strip stays.
            GetHR(filed.nHeartRate, filed.Begin);
            const bool fastest = newType == EVENT_FASTEST_HR;
            CAutoLock lock(fastest ? d->m_csMaxHR : d->m_csMinHR);
            classic::EventList& list = fastest ? d->m_vecMaxHR : d->m_vecMinHR;
            const size_t at = classic_events::RankedHeartRatePosition(list, filed, fastest);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), filed);
        } else if (EventEditIsPacing(newType)) {
            CAutoLock lock(d->m_csPaceEvent);
            d->m_mapPaceEvent.emplace(filed.Begin, filed);
        } else {
            const int counted = classic_events::CountedClassOfEventType(newType);
            if (counted != classic_events::kNoCountedClass) {
                CAutoLock beats(d->m_csDecResult);
                filed.nBeatCount =
                    EventEditCountBeats(d->m_mapDecResult, filed.Begin, filed.End, counted, relabels);
            } else if (newType == EVENT_LONG_RR) {
                filed.nBeatCount = wave.SampleRate > 0
                                       ? static_cast<int>((static_cast<int64_t>(filed.End) - filed.Begin) * 10 /
                                                          wave.SampleRate)
                                       : 0;
            }
            // Filed in begin order, not appended: the lookups search the lists by begin.
            CAutoLock lock(d->m_csEventResult);
            classic_events::InsertAfterEqualBegins(d->m_mapEventResult[newType], filed);
        }
    }
    if (!relabels.empty()) {
        EventEditResetBeats(*this, relabels);
        SetAnalysisState(static_cast<classic::EAnalysisType>(0), 0);
    }
    EventEditFinish(*this);
    return true;
}

// ---- deletion by type ----

bool CFileCtrlEx::DeleteEvent(const std::vector<classic::EEventType>& types)
{
    EventEditRelabels relabels;
    // The runs whose beats are reset: (class, begin, end), collected under the event lock and
    // walked under the beat lock afterwards.
    struct ResetRun {
        int type;
        int begin;
        int end;
    };
    std::vector<ResetRun> runs;
    const auto collectRuns = [&runs](const classic::EventList& list, int type) {
        for (const classic::SEvent& e : list)
            runs.push_back({type, e.Begin, e.End});
    };
    // The AF episodes become the deleted AF list.
    const auto deleteEpisodes = [this] {
        CAutoLock lock(d->m_csAFResult);
        classic::EventList& deleted = d->m_mapDelEventResult[EVENT_AF];
        deleted.clear();
        for (const auto& entry : d->m_mapAFResult)
            deleted.push_back(entry.second);
        d->m_mapAFResult.clear();
    };
    for (const classic::EEventType type : types) {
        if (type == classic::kAllEventTypes) {
            {
                CAutoLock lock(d->m_csEventResult);
                for (const auto& [listType, list] : d->m_mapEventResult) {
                    const int resetClass = EventEditResetClass(listType, EVENT_R_ON_T);
                    if (resetClass != kNoResetClass)
                        collectRuns(list, resetClass);
                }
                for (const int kept : {EVENT_TACHYCARDIA, EVENT_BRADYCARDIA, EVENT_LONG_RR, EVENT_PAUSE, EVENT_AVB1,
                                       EVENT_AVB2_TYPE1, EVENT_AVB2_TYPE2, EVENT_AVB3}) {
                    const auto list = d->m_mapEventResult.find(kept);
                    if (list != d->m_mapEventResult.end())
                        d->m_mapDelEventResult[kept] = list->second;
                }
                d->m_mapEventResult.clear();
            }
            deleteEpisodes();
            {
                CAutoLock lock(d->m_csPaceEvent);
                d->m_mapPaceEvent.clear();
            }
            {
                CAutoLock lock(d->m_csMaxHR);
                d->m_vecMaxHR.clear();
            }
            {
                CAutoLock lock(d->m_csMinHR);
                d->m_vecMinHR.clear();
            }
            {
                CAutoLock lock(d->m_csSTEvent);
                d->m_mapSTEvent.clear();
            }
        } else if (type == EVENT_AF) {
            deleteEpisodes();
            classic_events::MarkWindowsChanged(*this, {9});
        } else if (EventEditIsST(type)) {
            {
                CAutoLock lock(d->m_csSTEvent);
                for (auto leadEvents = d->m_mapSTEvent.begin(); leadEvents != d->m_mapSTEvent.end();) {
                    std::erase_if(leadEvents->second, [type](const auto& entry) { return entry.second.Type == type; });
                    leadEvents = leadEvents->second.empty() ? d->m_mapSTEvent.erase(leadEvents) : std::next(leadEvents);
                }
            }
            classic_events::MarkWindowsChanged(*this, {10});
        } else if (type == EVENT_FASTEST_HR) {
            CAutoLock lock(d->m_csMaxHR);
            d->m_vecMaxHR.clear();
        } else if (type == EVENT_SLOWEST_HR) {
            CAutoLock lock(d->m_csMinHR);
            d->m_vecMinHR.clear();
        } else if (EventEditIsPacing(type)) {
            CAutoLock lock(d->m_csPaceEvent);
            std::erase_if(d->m_mapPaceEvent, [type](const auto& entry) { return entry.second.Type == type; });
        } else if (type == EVENT_PATIENT) {
            d->m_mapUserEvent.clear();
        } else if (const int resetClass = EventEditResetClass(type, EVENT_VT); resetClass != kNoResetClass) {
            CAutoLock lock(d->m_csEventResult);
            const auto list = d->m_mapEventResult.find(type);
            if (list != d->m_mapEventResult.end())
                collectRuns(list->second, resetClass);
        } else {
            CAutoLock lock(d->m_csEventResult);
            const auto list = d->m_mapEventResult.find(type);
            if (list != d->m_mapEventResult.end()) {
                d->m_mapDelEventResult[type] = list->second;
                d->m_mapEventResult.erase(list);
            }
        }
    }
    {
        CAutoLock beats(d->m_csDecResult);
        for (const ResetRun& run : runs)
            EventEditCollectBeats(d->m_mapDecResult, run.begin, run.end, true, run.type, relabels);
    }
    EventEditResetBeats(*this, relabels);
    if (!types.empty() && types.back() == classic::kAllEventTypes) {
        SetAnalysisState(static_cast<classic::EAnalysisType>(0), 0);
        SetAnalysisState(static_cast<classic::EAnalysisType>(3), 0);
    }
    EventEditFinish(*this);
    return true;
}

// ---- deletion by record ----

bool CFileCtrlEx::DeleteEvent(const std::vector<classic::SEvent>& events, EWaveType lead)
{
    EventEditRelabels relabels;
    for (const classic::SEvent& event : events) {
        if (event.Type == EVENT_AF) {
            {
                CAutoLock lock(d->m_csAFResult);
                d->m_mapAFResult.erase(event.Begin);
                d->m_mapDelEventResult[EVENT_AF].push_back(event);
            }
            classic_events::MarkWindowsChanged(*this, {9});
        } else if (EventEditIsST(event.Type)) {
            {
                CAutoLock lock(d->m_csSTEvent);
                const auto leadEvents = d->m_mapSTEvent.find(lead);
                if (leadEvents != d->m_mapSTEvent.end())
                    leadEvents->second.erase(event.Begin);
            }
            classic_events::MarkWindowsChanged(*this, {10});
        } else if (EventEditIsHeartRateList(event.Type)) {
            bool emptied = false;
            EventEditRemoveRanked(*this, *d, event.Begin, event.Type == EVENT_FASTEST_HR, true, emptied);
            if (emptied)
                classic_events::MarkWindowsChanged(*this, {4});
        } else if (EventEditIsPacing(event.Type)) {
            CAutoLock lock(d->m_csPaceEvent);
            d->m_mapPaceEvent.erase(event.Begin);
        } else if (event.Type == EVENT_PATIENT) {
            d->m_mapUserEvent.erase(event.Begin);
        } else if (const int resetClass = EventEditResetClass(event.Type, EVENT_VT); resetClass != kNoResetClass) {
            classic::SEvent listed;
            if (EventEditCopyListed(*d, event.Type, event.Begin, listed)) {
                CAutoLock beats(d->m_csDecResult);
                EventEditCollectBeats(d->m_mapDecResult, listed.Begin, listed.End, true, resetClass, relabels);
            }
        } else {
            EventEditEraseListed(*d, event, true);
        }
    }
    EventEditResetBeats(*this, relabels);
    EventEditFinish(*this);
    return true;
}
