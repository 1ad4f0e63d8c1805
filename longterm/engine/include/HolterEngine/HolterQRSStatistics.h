// The QRS and heart-rate statistics: from the beat map, one record per clock minute (heart
// rate, beat count, QT values, ST level and slope of largest magnitude), one per clock hour,
// an empty ST time-in-band record per hour, and the beat counts, percentages, mean heart rate,
// longest normal RR and extreme heart-rate episodes of the whole recording.
//
// Heart rates are rate x 60 / RR of each beat whose RR is a real interval: not the first beat
// of the recording (its RR is a placeholder), not an artefact beat (type 4) nor the beat after
// one, and not an RR of 0.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterBase/VelmoraDateTime.h>
#include <CaseRecords.h>

class HOLTERENGINE_EXPORT CHolterQRSStatistics : public CHolterStatisticsInterface {
public:
    CHolterQRSStatistics() = default;
    ~CHolterQRSStatistics() override = default;

    // Takes the subject as the beat map (null when it is another container) and recomputes.
    void Update(CHolterDataSubjectInterface* subject) override;
    // The case's records, its begin time and the five result containers.
    void InitParam() override;
    // Zeroes the overview, then minute and hour tables, overview counts, QT figures; ends with
    // the finished report.
    void ExecuteStatistics() override;

    void SetBeginTime(const CVelmoraDateTime& time) { m_beginTime = time; }
    void SetRecordInfo(const SRecordInfo& record) { m_recordInfo = record; }

    // Minute, hour and time-in-band hour records in one pass over the beats.
    void CalcMinHourInfo();
    void CalcMinHRInfo();
    void CalcHourHRInfo();
    void CalcQRSOverViewInfo();
    void CalcQTOverViewInfo();
    void CalcMinHROverViewInfo() {}

private:
    void Pass(bool minutes, bool hours);
    void Report(int percent);

    CHolterMapData<tagDecResult>* m_pQRSRst = nullptr;
    CHolterVectorData<SHRInfo>* m_pMinHRInfo = nullptr;
    CHolterVectorData<SHourHRInfo>* m_pHourHRInfo = nullptr;
    SOverViewInfo* m_pOverView = nullptr;
    CHolterVectorData<STIBHourInfo>* m_pTIBHourInfo = nullptr;
    CVelmoraDateTime m_beginTime;
    SDiagnosisInfo m_caseInfo;
    SRecordInfo m_recordInfo;
};
