// Event insertion of the older data controller: each event family is filed by its own rule into
// its own container, under that container's lock alone (a heart-rate list's lock before the
// segment lock); the change notice is sent after every lock is released.
#include "ClassicEventRules.h"
#include "FileCtrlExState.h"

#include <cstdint>

namespace {

// Files an AF episode: stored episodes it covers or overlaps are absorbed (its bounds widen to
// theirs) and recorded as deleted; one that holds it whole stops the walk and nothing is filed.
// The caller holds the AF lock.
bool MergeAFEpisode(CFileCtrlEx::Impl& d, classic::SEvent& event)
{
    for (auto it = d.m_mapAFResult.begin(); it != d.m_mapAFResult.end();) {
        const classic::SEvent& stored = it->second;
        const bool covers = event.Begin <= stored.Begin && event.End >= stored.End;
        const bool startsInside = event.Begin >= stored.Begin && event.Begin <= stored.End && event.End >= stored.End;
        const bool endsInside = event.Begin <= stored.Begin && event.End >= stored.Begin && event.End <= stored.End;
        const bool within = event.Begin >= stored.Begin && event.End <= stored.End;
        if (covers || startsInside || endsInside) {
            if (!covers && startsInside)
                event.Begin = stored.Begin;
            else if (!covers)
                event.End = stored.End;
            d.m_mapDelEventResult[EVENT_AF].push_back(stored);
            it = d.m_mapAFResult.erase(it);
        } else if (within) {
            return false;
        } else {
            ++it;
        }
    }
    d.m_mapAFResult.emplace(event.Begin, event);
    d.m_mapAddEventResult[EVENT_AF].push_back(event);
    return true;
}

// Files a fastest (slowest) heart-rate event by its rank; it becomes the selected one.
void InsertRankedHeartRateEvent(classic::EventList& list, classic::SEvent& event, bool fastest)
{
    for (classic::SEvent& listed : list)
        listed.nSelected = 0;
    event.nSelected = 1;
    const size_t at = classic_events::RankedHeartRatePosition(list, event, fastest);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), event);
}

}  // namespace

bool CFileCtrlEx::InsertEvent(classic::SEvent& event)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    const int type = event.Type;
    const int counted = classic_events::CountedClassOfEventType(type);
    {
        CAutoLock beats(d->m_csDecResult);
        event.nHeartRate = classic_events::HeartRateOfMeanRR(
            rate, classic_events::MeanRROfEvent(d->m_mapDecResult, event.Begin, event.End));
        if (counted != classic_events::kNoCountedClass)
            event.nBeatCount = classic_events::ClassBeatsOfEvent(d->m_mapDecResult, event.Begin, event.End, counted);
    }

    if (type == EVENT_AF) {
        bool filed = false;
        {
            CAutoLock lock(d->m_csAFResult);
            filed = MergeAFEpisode(*d, event);
        }
        if (filed) classic_events::MarkWindowsChanged(*this, {9});
    } else if (type == EVENT_ST_ELEVATION || type == EVENT_ST_DEPRESSION) {
        {
            CAutoLock lock(d->m_csSTEvent);
            d->m_mapSTEvent[event.Channel].emplace(event.Begin, event);
        }
        classic_events::MarkWindowsChanged(*this, {10});
    } else if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR) {
        const bool fastest = type == EVENT_FASTEST_HR;
        CAutoLock lock(fastest ? d->m_csMaxHR : d->m_csMinHR);
        InsertRankedHeartRateEvent(fastest ? d->m_vecMaxHR : d->m_vecMinHR, event, fastest);
        SegmentChanged(classic::SSegment{type, event.Begin, event.End, event.nHeartRate},
                       static_cast<classic::EEventType>(type));
    } else if (type >= EVENT_PACE_FAILURE && type <= EVENT_PACE_DUAL) {
        CAutoLock lock(d->m_csPaceEvent);
        d->m_mapPaceEvent.emplace(event.Begin, event);
    } else if (type == EVENT_PATIENT) {
        d->m_mapUserEvent.emplace(event.Begin, event);
    } else {
        if (type == EVENT_LONG_RR) event.nBeatCount = classic_events::TenthsOfSecond(event.Begin, event.End, rate);
        CAutoLock lock(d->m_csEventResult);
        classic_events::InsertAfterEqualBegins(d->m_mapEventResult[type], event);
        if (counted < 0) d->m_mapAddEventResult[type].push_back(event);
    }

    classic_events::MarkEventWindowsChanged(*this);
    SetAnalysisState(static_cast<classic::EAnalysisType>(1), 1);
    OnNotifyUpdate();
    return true;
}

std::map<int, classic::SEvent>& CFileCtrlEx::GetMapAFResult()
{
    return d->m_mapAFResult;
}

CCriticalSection& CFileCtrlEx::GetAFResultLock()
{
    return d->m_csAFResult;
}

std::map<int, classic::EventList>& CFileCtrlEx::GetMapAddEventResult()
{
    return d->m_mapAddEventResult;
}

std::map<int, classic::EventList>& CFileCtrlEx::GetMapDelEventResult()
{
    return d->m_mapDelEventResult;
}
