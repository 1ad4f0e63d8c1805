// The result store singleton.
#include <HolterEngine/HolterDataManager.h>

#include "CreateOnce.h"
#include "OpenCase.h"
#include <HolterEngine/PaceFile.h>

#include <array>
#include <atomic>

namespace {

// Built on first use for the same reason as any lock needed by a static initialiser:
// m_pCriticalSection below is set before main runs.
CCriticalSection& DataManagerCreationLock()
{
    static CCriticalSection lock;
    return lock;
}

// Null until the first GetInstance. CreateOnce and TakeInstance share it and the lock, so creation
// and release go through one place.
std::atomic<CHolterDataManager*> g_dataManagerInstance{nullptr};

}  // namespace

CCriticalSection* CHolterDataManager::m_pCriticalSection = &DataManagerCreationLock();

// Holds all results of the open case by value. The containers therefore keep their addresses for
// as long as the store lives, and the beat access object and the event runner depend on that when
// they cache the pointers.
struct CHolterDataManager::Impl {
    // Keyed by the R position of the beat, so neighbours in the map are neighbours in time.
    CHolterMapData<tagDecResult> qrs;
    // One list per event type; each list has to stay in ascending order of begin, since removals
    // search it by bisection.
    HolterEventMap events;
    // Ordered by rank, highest rate first, and not by time. minHR is its mirror image with the
    // lowest first.
    CHolterVectorData<SHREvent> maxHR;
    CHolterVectorData<SHREvent> minHR;
    // Corrections by the user, listed per event type. They are kept apart from the results so that
    // a new analysis, which empties the event results, can replay them.
    HolterUserEventMap userAdded;
    HolterUserEventMap userDeleted;
    // Keyed by the begin of the event, as are paceEvents and afEvents, so a lookup needs only the
    // begin.
    CHolterMapData<SEvent> patientEvents;
    CHolterVectorData<int> pacePositions;
    CHolterMapData<SPVCEvent> paceEvents;
    // Two levels: the channel first, then the begin of the episode. An edit that removes the last
    // episode of a channel also removes the channel.
    HolterSTEventMap stEvents;
    CHolterMapData<SPVCEvent> afEvents;
    CHolterMapData<SHRTResult> hrt;
    CHolterVectorData<HHRV_Out_Parameter> hrvShort;
    CHolterSetData<int> hrvValid;
    CHolterVectorData<HCCHRV_Out_Parameter> hrvWhole;
    CHolterVectorData<HCCHRV_Out_Parameter> hrvDay;
    CHolterVectorData<HCCHRV_Out_Parameter> hrvNight;
    SFCG fcg;
    HolterDCACMap dc;     // each result owns its anchors: destroying the map frees them
    HolterDCACMap ac;
    out_twa_res twa{};    // all zero, the array pointers null until a TWA runner allocates them
    CHolterMapData<tagDecResult> brevanVlp;
    HolterSegmentMap segments;
    CHolterVectorData<SHourHRInfo> hourInfo;
    // Indexed by minute; GetHR reads the record at that index.
    CHolterVectorData<SHRInfo> minuteInfo;
    SOverViewInfo overview;
    CHolterVectorData<STIBHourInfo> tibHourInfo;
    HolterTemplateClassMap templateClasses;
    HolterTemplateClassMap2 subTemplateClasses;
    HolterTemplateClassMap2 channelTemplateClasses;
    std::array<HolterOverlayMap, kHolterOverlayMaps> overlays;
    // The body of a destructor runs before the members are destroyed, so twa is still intact here.
    // The call is made also when no TWA run took place and the array pointers are still null.
    ~Impl() { holter_twa::FreeArrays(twa); }
};

CHolterDataManager::CHolterDataManager() : d(std::make_unique<Impl>()) {}
// Impl is complete only in this source file, and std::unique_ptr needs the complete type to delete
// it.
CHolterDataManager::~CHolterDataManager() = default;

CHolterDataManager* CHolterDataManager::GetInstance()
{
    return holter_engine::CreateOnce(g_dataManagerInstance, DataManagerCreationLock(), [] { return new CHolterDataManager; });
}

// Invalidates every pointer the getters below have handed out. Release the objects that cached
// such pointers first.
void CHolterDataManager::ReleaseDM() { delete holter_engine::TakeInstance(g_dataManagerInstance, DataManagerCreationLock()); }

// This getter and those below return the address of a member, so the result is not null and the
// caller must not delete it.
CHolterMapData<tagDecResult>* CHolterDataManager::GetQrsRst() { return &d->qrs; }
HolterEventMap* CHolterDataManager::GetEventRst() { return &d->events; }
CHolterVectorData<SHREvent>* CHolterDataManager::GetMaxHRRst() { return &d->maxHR; }
CHolterVectorData<SHREvent>* CHolterDataManager::GetMinHRRst() { return &d->minHR; }
HolterUserEventMap* CHolterDataManager::GetUserAddEventRst() { return &d->userAdded; }
HolterUserEventMap* CHolterDataManager::GetUserDelEventRst() { return &d->userDeleted; }
CHolterMapData<SEvent>* CHolterDataManager::GetPatientEvent() { return &d->patientEvents; }
CHolterVectorData<int>* CHolterDataManager::GetPacePos() { return &d->pacePositions; }
CHolterMapData<SPVCEvent>* CHolterDataManager::GetPaceEventRst() { return &d->paceEvents; }
HolterSTEventMap* CHolterDataManager::GetSTEventRst() { return &d->stEvents; }
CHolterMapData<SPVCEvent>* CHolterDataManager::GetAFEventRst() { return &d->afEvents; }
CHolterMapData<SHRTResult>* CHolterDataManager::GetHRTRst() { return &d->hrt; }
CHolterVectorData<HHRV_Out_Parameter>* CHolterDataManager::GetHRVRst() { return &d->hrvShort; }
CHolterSetData<int>* CHolterDataManager::GetHRVValidRst() { return &d->hrvValid; }
CHolterVectorData<HCCHRV_Out_Parameter>* CHolterDataManager::GetHRVAllTimeRst() { return &d->hrvWhole; }
CHolterVectorData<HCCHRV_Out_Parameter>* CHolterDataManager::GetHRVDayTimeRst() { return &d->hrvDay; }
CHolterVectorData<HCCHRV_Out_Parameter>* CHolterDataManager::GetHRVNeightTimeRst() { return &d->hrvNight; }
SFCG* CHolterDataManager::GetFCGRst() { return &d->fcg; }
HolterDCACMap* CHolterDataManager::GetDCRst() { return &d->dc; }
HolterDCACMap* CHolterDataManager::GetACRst() { return &d->ac; }
// A runner allocates the arrays through this pointer, but the store frees them at destruction.
// Whoever replaces an array must free the former one first.
out_twa_res* CHolterDataManager::GetTwaOutRst() { return &d->twa; }
CHolterMapData<tagDecResult>* CHolterDataManager::GetBrevanQRSVlp() { return &d->brevanVlp; }
HolterSegmentMap* CHolterDataManager::GetSementRst() { return &d->segments; }
CHolterVectorData<SHourHRInfo>* CHolterDataManager::GetHRHourInfo() { return &d->hourInfo; }
CHolterVectorData<SHRInfo>* CHolterDataManager::GetMinHRInfo() { return &d->minuteInfo; }
SOverViewInfo* CHolterDataManager::GetOverViewInfo() { return &d->overview; }
CHolterVectorData<STIBHourInfo>* CHolterDataManager::GetTIBHourInfo() { return &d->tibHourInfo; }
HolterTemplateClassMap* CHolterDataManager::GetTemplateClassify() { return &d->templateClasses; }
HolterTemplateClassMap2* CHolterDataManager::GetSubTemplateClassify() { return &d->subTemplateClasses; }
HolterTemplateClassMap2* CHolterDataManager::GetTemplateClassifyChannel() { return &d->channelTemplateClasses; }
// Points at the first of kHolterOverlayMaps maps; an index must stay below that count.
HolterOverlayMap* CHolterDataManager::GetTemplateOverlayData() { return d->overlays.data(); }

// Clearing drops the elements and leaves the container in place. Cached container pointers remain
// good, while pointers to beats inside it do not; the same holds for the clear functions below.
void CHolterDataManager::ClearQrsRst() { d->qrs.Clear(); }
void CHolterDataManager::ClearEventRst() { d->events.Clear(); }
void CHolterDataManager::ClearMaxHRRst() { d->maxHR.Clear(); }
void CHolterDataManager::ClearMinHRRst() { d->minHR.Clear(); }
// Emptying this list or the user-deleted one takes away what the next event analysis would replay,
// so the user's corrections vanish from its results.
void CHolterDataManager::ClearUserAddEventRst() { d->userAdded.Clear(); }
void CHolterDataManager::ClearUserDelEventRst() { d->userDeleted.Clear(); }
void CHolterDataManager::ClearPatientEvent() { d->patientEvents.Clear(); }
void CHolterDataManager::ClearPacePos() { d->pacePositions.Clear(); }
void CHolterDataManager::ClearPaceEventRst() { d->paceEvents.Clear(); }
void CHolterDataManager::ClearSTEventRst() { d->stEvents.Clear(); }
void CHolterDataManager::ClearAFEvent() { d->afEvents.Clear(); }
void CHolterDataManager::ClearHRTRst() { d->hrt.Clear(); }
void CHolterDataManager::ClearHRVRst() { d->hrvShort.Clear(); }
void CHolterDataManager::ClearHRVValidRst() { d->hrvValid.Clear(); }
void CHolterDataManager::ClearHRVAllTimeRst() { d->hrvWhole.Clear(); }
void CHolterDataManager::ClearHRVDayTimeRst() { d->hrvDay.Clear(); }
void CHolterDataManager::ClearHRVNeightTimeRst() { d->hrvNight.Clear(); }
void CHolterDataManager::ClearBrevanQRSVlp() { d->brevanVlp.Clear(); }
void CHolterDataManager::ClearSegmentRst() { d->segments.Clear(); }
void CHolterDataManager::ClearHRHourInfo() { d->hourInfo.Clear(); }
void CHolterDataManager::ClearMinHRInfo() { d->minuteInfo.Clear(); }
void CHolterDataManager::ClearTIBHourInfo() { d->tibHourInfo.Clear(); }
void CHolterDataManager::ClearTemplateClassify() { d->templateClasses.Clear(); }
void CHolterDataManager::ClearSubTemplateClassify() { d->subTemplateClasses.Clear(); }
void CHolterDataManager::ClearTemplateClassifyChannel() { d->channelTemplateClasses.Clear(); }

void CHolterDataManager::ClearTemplateOverlayData()
{
    // The maps are emptied one at a time and the array keeps its size, so a pointer from
    // GetTemplateOverlayData stays good.
    for (HolterOverlayMap& overlay : d->overlays)
        overlay.clear();
}

int CHolterDataManager::ReadPacePos()
{
    // Clearing comes before the checks so that a missing case or a failed read does not leave the
    // pulses of an earlier recording behind.
    d->pacePositions.Clear();
    holter_engine::SOpenCaseFacts facts;
    // Without an open case there is no file to look for, and the result is 0 with an empty list.
    if (!holter_engine::GetOpenCaseFacts(facts))
        return 0;
    const std::filesystem::path file = holter_engine::PaceFilePath(facts.Record.DataFilePath, facts.DayCount);
    // The positions land in the store's own list, which CalcPacePos scans up to the first one
    // beyond its range; they have to be in ascending order for that.
    return holter_engine::ReadPaceFile(file, facts.DayCount, facts.AnalysisDay, facts.Wave.SampleRate, d->pacePositions);
}
