// The HRV statistics step: copies the long-term HRV values into the overview record, the eight
// whole-recording values into words 66 to 73 and SDNN, RMSSD and SDNN index of the day and of the
// night into words 74 to 79; HolterOverviewHrv reads them back.
#pragma once

#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterResults.h>

#include <VelmoraZip/Hrv.h>

// The long-term values the overview holds.
struct SOverviewHrv {
    HCCHRV_Out_Parameter Whole{};
    float DaySDNN = 0, DayRMSSD = 0, DaySDNNIndex = 0;
    float NightSDNN = 0, NightRMSSD = 0, NightSDNNIndex = 0;
};
HOLTERENGINE_EXPORT SOverviewHrv HolterOverviewHrv(const SOverViewInfo& overview);

class HOLTERENGINE_EXPORT CHolterHRVStatistics : public CHolterStatisticsInterface {
public:
    CHolterHRVStatistics() = default;
    CHolterHRVStatistics(const CHolterHRVStatistics&) = default;
    CHolterHRVStatistics& operator=(const CHolterHRVStatistics&) = default;
    ~CHolterHRVStatistics() override = default;

    void InitParam() override;
    void ExecuteStatistics() override;
    void Update(CHolterDataSubjectInterface*) override { ExecuteStatistics(); }
    void SetSampleRate(int rate) { m_nSampleRate = rate; }

    void CalcHRVOverViewInfo();

private:
    int m_nSampleRate = 256;
    SOverViewInfo* m_pOverView = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pAllRst = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pDayRst = nullptr;
    CHolterVectorData<HCCHRV_Out_Parameter>* m_pNightRst = nullptr;
};
