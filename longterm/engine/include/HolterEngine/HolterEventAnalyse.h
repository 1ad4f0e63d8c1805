// The arrhythmia event runner: turns the beat map into rhythm events through the algorithm
// library's rhythm pass, maps its codes to event types with a heart rate each, replays the
// user's added and deleted events (so a correction survives re-analysis), fills the 200
// fastest and 200 slowest heart-rate windows and saves the first events of each kind as strips
// as the automatic-saving settings ask.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/RhythmPass.h>
#include <VelmoraZip/RhythmEvents.h>

#include <map>
#include <vector>

class HOLTERENGINE_EXPORT CHolterEventAnalyse : public CHolterAnalyseInterface {
public:
    using RhythmFn = int (*)(SRhythmEvent*, const SRhythmBeat*, int, SEventLmt, int);

    // Windows kept in each of the fastest and slowest heart-rate lists.
    static constexpr int kHRListLength = 200;

    CHolterEventAnalyse();
    ~CHolterEventAnalyse() override;

    // Recording parameters of the open case, the result containers and the thresholds from
    // the arrhythmia settings.
    void InitParam() override;
    // 1 when there are no beats (nothing touched), else 0 after a full run.
    long Analyse() override;

    void SetEventLmt(const SEventLmt& limits) { m_eventLmt = limits; }
    const SEventLmt& GetEventLmt() const { return m_eventLmt; }
    void SetUserAddEvents(HolterUserEventMap* events) { m_pUserAddEvents = events; }
    void SetUserDelEvents(HolterUserEventMap* events) { m_pUserDelEvents = events; }
    // Saves the first events of each kind as strips, as the automatic-saving settings ask.
    void AutoSaveSegment();

    // The event type of a rhythm code; kNoEventOfCode for codes that make no event (20 stands
    // for the AF episodes of code 25).
    static constexpr int kNoEventOfCode = -1;
    static int EventTypeOfCode(int code);

private:
    void HandleUserAddEvent(HolterUserEventMap* events);
    void HandleUserDeleteEvent(HolterUserEventMap* events);
    void GetHR(const std::vector<SRhythmEvent>& out, int beats);
    void GetMaxHR(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions);
    void GetMinHR(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions);
    void FillHRList(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions, bool fastest);
    void AutoSaveRstSegment();
    void AutoSaveAFEventSegment();
    void AutoSavePaceEventSegment();
    // Heart rate of an event over the beats from index b through index e of the R list.
    int EventHeartRate(const std::vector<int>& positions, int b, int e) const;
    void Progress(int percent);

    RhythmFn m_pRhythm = nullptr;
    HolterEventMap* m_pEventRst = nullptr;
    CHolterVectorData<SHREvent>* m_pMaxHRRst = nullptr;
    CHolterVectorData<SHREvent>* m_pMinHRRst = nullptr;
    HolterUserEventMap* m_pUserAddEvents = nullptr;
    HolterUserEventMap* m_pUserDelEvents = nullptr;
    CHolterMapData<SPVCEvent>* m_pAFEventRst = nullptr;
    CHolterMapData<SPVCEvent>* m_pPaceEventRst = nullptr;
    HolterSTEventMap* m_pSTEventRst = nullptr;
    HolterSegmentMap* m_pSegmentRst = nullptr;
    SEventLmt m_eventLmt;
    int m_maxHrThreshold = 300;
    holter_engine::HeartRateWindowIndex m_hrWindows;
};
