// The result store of the long-term analysis of the open case: every beat, event list, saved
// strip, template class, HR and ST table and special-analysis record lives here while the
// review module runs. A process-wide singleton; callers receive pointers into it and never
// free them. The store also reads the pace file (the pacemaker spike positions kept beside the
// recording).
#pragma once

#include <HolterEngine/HolterEngineExport.h>
#include <HolterEngine/HolterTwaRecords.h>
#include <HolterBase/Globe.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <VelmoraZip/Alternans.h>
#include <VelmoraZip/Hrv.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Number of overlaid template-wave maps.
inline constexpr int kHolterOverlayMaps = 64;

// One overlay map: R position of a beat -> its template wave samples.
using HolterOverlayMap = std::map<int, std::vector<int16_t>>;

using HolterEventMap = CHolterMapData<CHolterVectorData<SPVCEvent>>;      // EEventType -> events
using HolterUserEventMap = CHolterMapData<CHolterVectorData<SEvent>>;     // EEventType -> events
using HolterSTEventMap = CHolterMapData<CHolterMapData<SSTEvent>>;        // channel -> begin -> event
using HolterSegmentMap = CHolterMapData<CHolterVectorData<SSegment>>;     // EEventType -> strips
using HolterTemplateClassMap = CHolterMapData<CHolterSetData<int>>;       // ETemplateType -> R positions
using HolterTemplateClassMap2 = CHolterMapData<CHolterMapData<CHolterSetData<int>>>;
using HolterDCACMap = std::map<int, SDCACResult>;                        // half window -> result

class HOLTERENGINE_EXPORT CHolterDataManager {
public:
    // Guards the creation and the release of the instance. It lives as long as the library:
    // a release never destroys it, so the store can be created again afterwards.
    static CCriticalSection* m_pCriticalSection;

    // The store, created empty on first use (race-free); null only when it cannot be allocated.
    static CHolterDataManager* GetInstance();
    // Destroys the store if it exists; a later GetInstance creates a new, empty one.
    static void ReleaseDM();

    CHolterMapData<tagDecResult>* GetQrsRst();            // R -> beat
    HolterEventMap* GetEventRst();                        // arrhythmia events per type
    CHolterVectorData<SHREvent>* GetMaxHRRst();           // fastest-heart-rate events
    CHolterVectorData<SHREvent>* GetMinHRRst();           // slowest-heart-rate events
    HolterUserEventMap* GetUserAddEventRst();             // events the user added
    HolterUserEventMap* GetUserDelEventRst();             // events the user deleted
    CHolterMapData<SEvent>* GetPatientEvent();            // R nearest to the mark -> diary event
    CHolterVectorData<int>* GetPacePos();                 // pacemaker spike positions
    CHolterMapData<SPVCEvent>* GetPaceEventRst();         // R of the paced beat -> pacing event
    HolterSTEventMap* GetSTEventRst();                    // ST events per channel
    CHolterMapData<SPVCEvent>* GetAFEventRst();           // begin -> AF / flutter episode
    CHolterMapData<SHRTResult>* GetHRTRst();              // R of the premature beat -> HRT
    CHolterVectorData<HHRV_Out_Parameter>* GetHRVRst();   // short-term HRV, one per segment
    CHolterSetData<int>* GetHRVValidRst();                // indexes of the valid HRV segments
    CHolterVectorData<HCCHRV_Out_Parameter>* GetHRVAllTimeRst();    // long-term HRV, whole recording
    CHolterVectorData<HCCHRV_Out_Parameter>* GetHRVDayTimeRst();    // long-term HRV, day period
    CHolterVectorData<HCCHRV_Out_Parameter>* GetHRVNeightTimeRst(); // long-term HRV, night period
    SFCG* GetFCGRst();
    // Deceleration- and acceleration-capacity results keyed by half window (5, 10, ..., 40);
    // plain maps without change notification and without clear functions of the store.
    HolterDCACMap* GetDCRst();
    HolterDCACMap* GetACRst();
    // The T-wave alternans result of the last computation (arrays null until a TWA runner
    // allocates them; they are freed with the runner or the store).
    out_twa_res* GetTwaOutRst();
    CHolterMapData<tagDecResult>* GetBrevanQRSVlp();      // beats of the late-potential mode
    HolterSegmentMap* GetSementRst();                     // saved strips per event type
    CHolterVectorData<SHourHRInfo>* GetHRHourInfo();
    CHolterVectorData<SHRInfo>* GetMinHRInfo();
    SOverViewInfo* GetOverViewInfo();
    CHolterVectorData<STIBHourInfo>* GetTIBHourInfo();
    HolterTemplateClassMap* GetTemplateClassify();        // template type -> R positions
    HolterTemplateClassMap2* GetSubTemplateClassify();    // type -> sub-template -> R positions
    HolterTemplateClassMap2* GetTemplateClassifyChannel();  // channel -> type -> R positions
    // The first of the kHolterOverlayMaps overlay maps (the others follow it).
    HolterOverlayMap* GetTemplateOverlayData();

    void ClearQrsRst();
    void ClearEventRst();
    void ClearMaxHRRst();
    void ClearMinHRRst();
    void ClearUserAddEventRst();
    void ClearUserDelEventRst();
    void ClearPatientEvent();
    void ClearPacePos();
    void ClearPaceEventRst();
    void ClearSTEventRst();
    void ClearAFEvent();
    void ClearHRTRst();
    void ClearHRVRst();
    void ClearHRVValidRst();
    void ClearHRVAllTimeRst();
    void ClearHRVDayTimeRst();
    void ClearHRVNeightTimeRst();
    void ClearBrevanQRSVlp();
    void ClearSegmentRst();
    void ClearHRHourInfo();
    void ClearMinHRInfo();
    void ClearTIBHourInfo();
    void ClearTemplateClassify();
    void ClearSubTemplateClassify();
    void ClearTemplateClassifyChannel();
    // Empties all overlay maps.
    void ClearTemplateOverlayData();

    // Fills the pace positions from the open case's pace file (only read, never created).
    // Returns 1 when the file held at least one whole entry, else 0 (no open case, a path with
    // too few parts, a missing, unreadable or too short file), the positions then empty.
    int ReadPacePos();

    CHolterDataManager(const CHolterDataManager&) = delete;
    CHolterDataManager& operator=(const CHolterDataManager&) = delete;

private:
    CHolterDataManager();
    ~CHolterDataManager();
    struct Impl;
    std::unique_ptr<Impl> d;
};
