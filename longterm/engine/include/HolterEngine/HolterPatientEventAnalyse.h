// The patient diary runner: reads the case's diary file (the patient's button marks and, in
// the second layout, the recorder's status changes) into the patient events with the heart rate
// of the nearest beat, and saves strips of the events up to the set counts.
//
// Events: 100 button mark; 101 the span while the low status field is non-zero; 102 the span
// while the high status field is non-zero; 103 and 104 the first record of value 13 and 12.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>

#include <filesystem>

class HOLTERENGINE_EXPORT CHolterPatientEventAnalyse : public CHolterAnalyseInterface {
public:
    CHolterPatientEventAnalyse();
    ~CHolterPatientEventAnalyse() override;

    // Case parameters, the beat map and the result store's patient events.
    void InitParam() override;
    // InitParam again, then AnalsePatientEvent; returns 0.
    long Analyse() override;
    // Reads the diary file into the patient events (emptied first), saves the strips and ends
    // with the finished report. Without the container it only reports.
    void AnalsePatientEvent();

    void SetPatientEvent(CHolterMapData<SEvent>* events) { m_pPatientEvent = events; }

private:
    void ParseEventFileVersion1(const std::filesystem::path& file);
    void ParseEventFileVersion2(const std::filesystem::path& file);
    void AutoSavePatientEventSegment();
    // Heart rate at the beat at r (0 when no beat is there or its RR is 0).
    int HeartRateAt(int r);

    CHolterMapData<SEvent>* m_pPatientEvent = nullptr;
    int m_nDayCount = 1;
    int m_nAnalysisDay = 1;
};
