// Event queries of the older data controller: one way in by event type, routed to the container
// of the type's family, each read under that container's lock (one at a time) and copied out.
#include "FileCtrlExState.h"

#include <algorithm>

namespace {

// Both ends count as inside, so an event that begins and ends on one beat still covers that beat:
// begin 100, end 100 covers 100 and not 101. An event whose end lies below its begin covers
// nothing.
bool EventCovers(const classic::SEvent& event, int position)
{
    return event.Begin <= position && position <= event.End;
}

// Tests a range, so the pacing types must keep consecutive codes from failure to dual;
// GetAllEventType sizes its flags on the same four.
bool IsPacingEventType(int type)
{
    return type >= EVENT_PACE_FAILURE && type <= EVENT_PACE_DUAL;
}

// Elevation and depression share one container, so a caller that wants one of them must still
// compare the record's own type.
bool IsSTEventType(int type)
{
    return type == EVENT_ST_ELEVATION || type == EVENT_ST_DEPRESSION;
}

// The fields GetEventInfo copies: type, begin, end and heart rate (and the lead of ST events).
void CopyEventInfo(classic::SEvent& out, const classic::SEvent& event, bool withChannel)
{
    // The fields not named here, such as nBeatCount and nSelected, keep whatever the caller's
    // record held before.
    out.Type = event.Type;
    out.Begin = event.Begin;
    out.End = event.End;
    out.nHeartRate = event.nHeartRate;
    if (withChannel) out.Channel = event.Channel;
}

// The fields GetQRSEventInfo copies: type, begin and end.
void CopyBeatEventInfo(classic::SEvent& out, const classic::SEvent& event)
{
    out.Type = event.Type;
    out.Begin = event.Begin;
    out.End = event.End;
}

// The first event of a begin-keyed map covering `position` (of `type` when it is not 0); the
// walk ends at the first event beginning after the position.
const classic::SEvent* CoveringKeyedEvent(const std::map<int, classic::SEvent>& map, int position, int type)
{
    // The walk starts at the first key, not near the position, because a long early event can
    // still reach it. With events 100..900 and 300..400, position 350 yields the first one. The
    // result points into the map, so it must be used before the container's lock is released.
    for (const auto& [begin, event] : map) {
        if (begin > position) break;
        if ((type == 0 || event.Type == type) && EventCovers(event, position)) return &event;
    }
    return nullptr;
}

// Has no early stop, since the heart-rate lists are ordered by rank and not by begin; where
// windows overlap, the better ranked one is found. The pointer is good only while the list's lock
// is held.
const classic::SEvent* CoveringListedEvent(const classic::EventList& list, int position)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [position](const classic::SEvent& e) { return EventCovers(e, position); });
    return found != list.end() ? &*found : nullptr;
}

}  // namespace

// Replaces the contents of `out` and returns false when nothing of the type exists. Type 0 is not
// expanded to all types here, unlike in the deletion.
bool CFileCtrlEx::GetEvent(std::vector<classic::SEvent>& out, classic::EEventType type)
{
    out.clear();
    if (type == EVENT_AF) {
        CAutoLock lock(d->m_csAFResult);
        for (const auto& [begin, event] : d->m_mapAFResult)
            out.push_back(event);
    } else if (IsSTEventType(type)) {
        CAutoLock lock(d->m_csSTEvent);
        // The result runs lead by lead and by begin only within a lead, so an episode at 5000 on
        // one lead can stand before one at 200 on the next.
        for (const auto& [channel, episodes] : d->m_mapSTEvent)
            for (const auto& [begin, event] : episodes)
                if (event.Type == type) out.push_back(event);
    } else if (type == EVENT_FASTEST_HR) {
        CAutoLock lock(d->m_csMaxHR);
        out = d->m_vecMaxHR;
    } else if (type == EVENT_SLOWEST_HR) {
        CAutoLock lock(d->m_csMinHR);
        out = d->m_vecMinHR;
    } else if (IsPacingEventType(type)) {
        CAutoLock lock(d->m_csPaceEvent);
        for (const auto& [r, event] : d->m_mapPaceEvent)
            if (event.Type == type) out.push_back(event);
    } else if (type == EVENT_PATIENT) {
        for (const auto& [r, event] : d->m_mapUserEvent)
            out.push_back(event);
    } else {
        CAutoLock lock(d->m_csEventResult);
        // Looked up with find, because the index operator would add an empty list and
        // GetAllEventType would then report the type as present.
        const auto list = d->m_mapEventResult.find(type);
        if (list != d->m_mapEventResult.end()) out = list->second;
    }
    return !out.empty();
}

// `out` is written only on a hit, and `channel` matters only for the ST types.
bool CFileCtrlEx::GetEventInfo(classic::SEvent& out, int position, classic::EEventType type, EWaveType channel)
{
    const classic::SEvent* found = nullptr;
    if (type == EVENT_AF) {
        CAutoLock lock(d->m_csAFResult);
        // Type 0 switches the type filter off, as this map holds AF episodes alone.
        if ((found = CoveringKeyedEvent(d->m_mapAFResult, position, 0)) != nullptr) CopyEventInfo(out, *found, false);
    } else if (IsSTEventType(type)) {
        CAutoLock lock(d->m_csSTEvent);
        const auto lead = d->m_mapSTEvent.find(channel);
        if (lead != d->m_mapSTEvent.end())
            for (const auto& [begin, event] : lead->second)
                if (event.Type == type && EventCovers(event, position)) {
                    found = &event;
                    CopyEventInfo(out, event, true);
                    break;
                }
    } else if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR) {
        // One flag picks both the lock and the list; the two choices must stay paired.
        const bool fastest = type == EVENT_FASTEST_HR;
        CAutoLock lock(fastest ? d->m_csMaxHR : d->m_csMinHR);
        if ((found = CoveringListedEvent(fastest ? d->m_vecMaxHR : d->m_vecMinHR, position)) != nullptr)
            CopyEventInfo(out, *found, false);
    } else if (IsPacingEventType(type)) {
        CAutoLock lock(d->m_csPaceEvent);
        // The type is passed because failures and paced beats share this map, and an event of
        // another type at the position must be skipped.
        if ((found = CoveringKeyedEvent(d->m_mapPaceEvent, position, type)) != nullptr)
            CopyEventInfo(out, *found, false);
    } else if (type == EVENT_PATIENT) {
        // A patient event is matched by its exact key, not by cover: a mark at 1000 is not found
        // from 1001. The whole record is copied here, not just the selected fields.
        const auto event = d->m_mapUserEvent.find(position);
        if (event != d->m_mapUserEvent.end()) {
            found = &event->second;
            out = event->second;
        }
    } else {
        CAutoLock lock(d->m_csEventResult);
        const auto list = d->m_mapEventResult.find(type);
        if (list != d->m_mapEventResult.end() && (found = CoveringListedEvent(list->second, position)) != nullptr)
            CopyEventInfo(out, *found, false);
    }
    // The lock is already released, so `found` may be compared with null but no longer read
    // through.
    return found != nullptr;
}

bool CFileCtrlEx::GetQRSEventInfo(classic::SEvent& out, int position, classic::EEventType type)
{
    // Refused before any lookup, with `out` unchanged; ST episodes are kept per lead and this
    // query takes no lead.
    if (IsSTEventType(type) || type == EVENT_PATIENT) return false;
    const classic::SEvent* found = nullptr;
    if (type == EVENT_AF) {
        CAutoLock lock(d->m_csAFResult);
        if ((found = CoveringKeyedEvent(d->m_mapAFResult, position, 0)) != nullptr) CopyBeatEventInfo(out, *found);
    } else if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR) {
        const bool fastest = type == EVENT_FASTEST_HR;
        CAutoLock lock(fastest ? d->m_csMaxHR : d->m_csMinHR);
        if ((found = CoveringListedEvent(fastest ? d->m_vecMaxHR : d->m_vecMinHR, position)) != nullptr)
            CopyBeatEventInfo(out, *found);
    } else if (type == EVENT_PACE_FAILURE) {
        CAutoLock lock(d->m_csPaceEvent);
        if ((found = CoveringKeyedEvent(d->m_mapPaceEvent, position, type)) != nullptr) CopyBeatEventInfo(out, *found);
    } else {
        // The paced-beat types are looked up in the typed lists, where they never stand.
        CAutoLock lock(d->m_csEventResult);
        const auto list = d->m_mapEventResult.find(type);
        if (list != d->m_mapEventResult.end() && (found = CoveringListedEvent(list->second, position)) != nullptr)
            CopyBeatEventInfo(out, *found);
    }
    return found != nullptr;
}

// Follows the same routing as GetEvent, so the count equals the length of the list that query
// would return, as long as the container does not change between the two calls.
int CFileCtrlEx::GetEventCount(classic::EEventType type)
{
    if (type == EVENT_AF) {
        CAutoLock lock(d->m_csAFResult);
        return static_cast<int>(d->m_mapAFResult.size());
    }
    if (IsSTEventType(type)) {
        CAutoLock lock(d->m_csSTEvent);
        int count = 0;
        // Episodes are summed over all leads: three on each of two leads count as six.
        for (const auto& [channel, episodes] : d->m_mapSTEvent)
            for (const auto& [begin, event] : episodes)
                count += event.Type == type ? 1 : 0;
        return count;
    }
    if (type == EVENT_FASTEST_HR) {
        CAutoLock lock(d->m_csMaxHR);
        return static_cast<int>(d->m_vecMaxHR.size());
    }
    if (type == EVENT_SLOWEST_HR) {
        CAutoLock lock(d->m_csMinHR);
        return static_cast<int>(d->m_vecMinHR.size());
    }
    if (IsPacingEventType(type)) {
        CAutoLock lock(d->m_csPaceEvent);
        return static_cast<int>(std::count_if(d->m_mapPaceEvent.begin(), d->m_mapPaceEvent.end(),
                                              [type](const auto& entry) { return entry.second.Type == type; }));
    }
    if (type == EVENT_PATIENT) return static_cast<int>(d->m_mapUserEvent.size());
    CAutoLock lock(d->m_csEventResult);
    const auto list = d->m_mapEventResult.find(type);
    return list != d->m_mapEventResult.end() ? static_cast<int>(list->second.size()) : 0;
}

// Lists each type present once, grouped by container and not sorted overall. The locks are taken
// in turn, so the result is no single snapshot if another thread edits meanwhile.
void CFileCtrlEx::GetAllEventType(std::vector<classic::EEventType>& out)
{
    out.clear();
    {
        CAutoLock lock(d->m_csEventResult);
        // Keys are taken without checking the list's length, so whoever empties a list must also
        // drop its key, as the deletions do.
        for (const auto& [type, list] : d->m_mapEventResult)
            out.push_back(static_cast<classic::EEventType>(type));
    }
    {
        CAutoLock lock(d->m_csAFResult);
        if (!d->m_mapAFResult.empty()) out.push_back(EVENT_AF);
    }
    {
        CAutoLock lock(d->m_csPaceEvent);
        bool seen[4] = {};
        int left = 4;
        // `left` counts the pacing types not yet met, which ends the walk early once all four are
        // seen.
        for (auto it = d->m_mapPaceEvent.begin(); it != d->m_mapPaceEvent.end() && left > 0; ++it) {
            const int k = it->second.Type - EVENT_PACE_FAILURE;
            // The range check keeps a record of some other type from indexing outside `seen`.
            if (k >= 0 && k < 4 && !seen[k]) {
                seen[k] = true;
                --left;
            }
        }
        // Output follows type order, not the order of occurrence in the recording.
        for (int k = 0; k < 4; ++k)
            if (seen[k]) out.push_back(static_cast<classic::EEventType>(EVENT_PACE_FAILURE + k));
    }
    {
        CAutoLock lock(d->m_csMaxHR);
        if (!d->m_vecMaxHR.empty()) out.push_back(EVENT_FASTEST_HR);
    }
    {
        CAutoLock lock(d->m_csMinHR);
        if (!d->m_vecMinHR.empty()) out.push_back(EVENT_SLOWEST_HR);
    }
    {
        CAutoLock lock(d->m_csSTEvent);
        bool elevation = false;
        bool depression = false;
        for (const auto& [channel, episodes] : d->m_mapSTEvent) {
            for (const auto& [begin, event] : episodes) {
                // The ST types are listed in the order they are first met, so depression can
                // precede elevation.
                if (event.Type == EVENT_ST_ELEVATION && !elevation) {
                    elevation = true;
                    out.push_back(EVENT_ST_ELEVATION);
                } else if (event.Type == EVENT_ST_DEPRESSION && !depression) {
                    depression = true;
                    out.push_back(EVENT_ST_DEPRESSION);
                }
                if (elevation && depression) break;
            }
            // The inner break leaves only the current lead; this one ends the walk over the leads.
            if (elevation && depression) break;
        }
    }
    if (!d->m_mapUserEvent.empty()) out.push_back(EVENT_PATIENT);
}

// The list order is the priority: a position inside both an AF episode and a tachycardia reports
// the AF episode. Types absent from the list, such as long RR and pause, are not reported, and ST
// episodes count only on the given lead.
bool CFileCtrlEx::GetPageScanEvent(classic::SEvent& out, int position, EWaveType channel)
{
    for (int type : {EVENT_AF, EVENT_ST_ELEVATION, EVENT_ST_DEPRESSION, EVENT_TACHYCARDIA, EVENT_BRADYCARDIA,
                     EVENT_AVB1, EVENT_AVB2_TYPE1, EVENT_AVB2_TYPE2, EVENT_AVB3})
        if (GetEventInfo(out, position, static_cast<classic::EEventType>(type), channel)) return true;
    return false;
}
