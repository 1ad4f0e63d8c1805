// The event statistics: counts the arrhythmia events of the event runner into the hourly
// records (per type, tachycardia and bradycardia episodes with their beats, extreme rates and
// durations, pauses) and into the recording overview (counts, longest pause, AF time).
//
// An event belongs to the hourly record that holds its begin position (the last record whose
// first position is not after it), so a day file starting at 10:30 keeps its first and last
// hours apart. Every overview field this step owns is reset on each run.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterBase/Kinds.h>
#include <HolterBase/VelmoraDateTime.h>
#include <CaseRecords.h>

class HOLTERENGINE_EXPORT CHolterEventStatistics : public CHolterStatisticsInterface {
public:
    CHolterEventStatistics() = default;
    ~CHolterEventStatistics() override = default;

    // Takes the subject as the event results (null when it is another container) and recomputes.
    void Update(CHolterDataSubjectInterface* subject) override;
    // The beat map, the event results, the hourly records and the overview of the result
    // store; the begin time and the recording record of the open case.
    void InitParam() override;
    void ExecuteStatistics() override;

    void CalcEventHourInfo();
    // Counts the events of one type into the hourly records; progress from start over range.
    void CalcEvent(EEventType type, int start, int range);
    void CalcEventOverView();
    void CalcEventAFOverView();

    void SetQRSResut(CHolterMapData<tagDecResult>* beats) { m_pQRSRst = beats; }
    void SetHourInfoRst(CHolterVectorData<SHourHRInfo>* hours) { m_pHourHRInfo = hours; }
    void SetOverViewInfo(SOverViewInfo* overview) { m_pOverView = overview; }
    void SetBeginTime(CVelmoraDateTime time) { m_beginTime = time; }
    void SetRecordInfo(SRecordInfo record) { m_recordInfo = record; }

private:
    void Report(int percent);

    HolterEventMap* m_pEventRst = nullptr;
    CHolterMapData<tagDecResult>* m_pQRSRst = nullptr;
    CHolterVectorData<SHourHRInfo>* m_pHourHRInfo = nullptr;
    SOverViewInfo* m_pOverView = nullptr;
    CVelmoraDateTime m_beginTime;
    SRecordInfo m_recordInfo;
};
