// The HRV statistics step.
#include <HolterEngine/HolterHRVStatistics.h>
#include <HolterEngine/HolterDataManager.h>

namespace {

// The first record of a long-term vector; null when it is empty.
HCCHRV_Out_Parameter* First(CHolterVectorData<HCCHRV_Out_Parameter>* results)
{
    HCCHRV_Out_Parameter* record = nullptr;
    if (results == nullptr || results->IsEmpty() || !results->GetAt(0, nullptr, &record))
        return nullptr;
    return record;
}

}  // namespace

SOverviewHrv HolterOverviewHrv(const SOverViewInfo& overview)
{
    SOverviewHrv out;
    out.Whole = overview.HRVWhole;
    // The slot order SDNN, RMSSD, SDNN index is the one CalcHRVOverViewInfo writes, so the two
    // have to change together.
    out.DaySDNN = overview.HRVDay[0];
    out.DayRMSSD = overview.HRVDay[1];
    out.DaySDNNIndex = overview.HRVDay[2];
    out.NightSDNN = overview.HRVNight[0];
    out.NightRMSSD = overview.HRVNight[1];
    out.NightSDNNIndex = overview.HRVNight[2];
    return out;
}

void CHolterHRVStatistics::InitParam()
{
    // Binds only the pointers. The long-term vectors are read later, in CalcHRVOverViewInfo, so
    // they have to be filled before ExecuteStatistics runs.
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    m_pOverView = store->GetOverViewInfo();
    m_pAllRst = store->GetHRVAllTimeRst();
    m_pDayRst = store->GetHRVDayTimeRst();
    m_pNightRst = store->GetHRVNeightTimeRst();
}

void CHolterHRVStatistics::ExecuteStatistics() { CalcHRVOverViewInfo(); }

void CHolterHRVStatistics::CalcHRVOverViewInfo()
{
    if (m_pOverView != nullptr) {
        SOverViewInfo& o = *m_pOverView;
        // Each period is copied on its own. One without a record leaves the overview's present
        // values as they are, since nothing is reset here.
        if (const HCCHRV_Out_Parameter* whole = First(m_pAllRst))
            o.HRVWhole = *whole;
        if (const HCCHRV_Out_Parameter* day = First(m_pDayRst)) {
            o.HRVDay[0] = day->SDNN;
            o.HRVDay[1] = day->RMSSD;
            o.HRVDay[2] = day->SDNN_Index;
        }
        if (const HCCHRV_Out_Parameter* night = First(m_pNightRst)) {
            o.HRVNight[0] = night->SDNN;
            o.HRVNight[1] = night->RMSSD;
            o.HRVNight[2] = night->SDNN_Index;
        }
    }
    // The end is reported even when there is no overview to fill, so a caller waiting for this
    // step still gets its signal.
    if (m_pfnProgress != nullptr)
        ReportFinished();
}
