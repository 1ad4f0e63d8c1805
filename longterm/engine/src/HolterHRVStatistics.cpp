// The HRV statistics step.
#include <HolterEngine/HolterHRVStatistics.h>
#include <HolterEngine/HolterDataManager.h>

#include <cstring>

namespace {

// The value's 32 bits into an overview word, and back.
template <typename T>
int32_t Word(T value)
{
    static_assert(sizeof(T) == sizeof(int32_t));
    int32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

float FloatOf(int32_t word)
{
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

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
    static_assert(sizeof(out.Whole) == sizeof(overview.HRVWhole));
    std::memcpy(&out.Whole, overview.HRVWhole, sizeof out.Whole);
    out.DaySDNN = FloatOf(overview.HRVDay[0]);
    out.DayRMSSD = FloatOf(overview.HRVDay[1]);
    out.DaySDNNIndex = FloatOf(overview.HRVDay[2]);
    out.NightSDNN = FloatOf(overview.HRVNight[0]);
    out.NightRMSSD = FloatOf(overview.HRVNight[1]);
    out.NightSDNNIndex = FloatOf(overview.HRVNight[2]);
    return out;
}

void CHolterHRVStatistics::InitParam()
{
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
        if (const HCCHRV_Out_Parameter* whole = First(m_pAllRst))
            std::memcpy(o.HRVWhole, whole, sizeof o.HRVWhole);
        if (const HCCHRV_Out_Parameter* day = First(m_pDayRst)) {
            o.HRVDay[0] = Word(day->SDNN);
            o.HRVDay[1] = Word(day->RMSSD);
            o.HRVDay[2] = Word(day->SDNN_Index);
        }
        if (const HCCHRV_Out_Parameter* night = First(m_pNightRst)) {
            o.HRVNight[0] = Word(night->SDNN);
            o.HRVNight[1] = Word(night->RMSSD);
            o.HRVNight[2] = Word(night->SDNN_Index);
        }
    }
    if (m_pfnProgress != nullptr)
        ReportFinished();
}
