// The long-term HRV runner.
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include "HrvDay.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

namespace holter_engine {

SCfgHRV ReadHrvSettings()
{
    SCfgHRV settings;
    if (CEnvSingleton* env = CEnvSingleton::Instance())
        env->GetCfgHRV(settings);
    return settings;
}

}  // namespace holter_engine

CHolterHRVAnalyse::CHolterHRVAnalyse() { m_pfnHRV = BindAlgorithm<LongHrvFn>(holter_alg::kHCCHRVAnalyse); }

CHolterHRVAnalyse::~CHolterHRVAnalyse() = default;

void CHolterHRVAnalyse::InitParam()
{
    GetParamter();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    m_pQRSRst = store->GetQrsRst();
    m_pAllRst = store->GetHRVAllTimeRst();
    m_pDayRst = store->GetHRVDayTimeRst();
    m_pNightRst = store->GetHRVNeightTimeRst();
    CPatientManager::GetPatientInInstance()->GetBeginTime(m_begin);
    const SCfgHRV settings = holter_engine::ReadHrvSettings();
    m_nDayBegin = settings.BeginTime;
    m_nDayEnd = settings.EndTime;
}

long CHolterHRVAnalyse::Analyse()
{
    HRVLongTimeAnalyse();
    return 0;
}

bool CHolterHRVAnalyse::IsDay(int sample) const
{
    return holter_engine::IsDayTime(holter_engine::SampleMsOfDay(m_begin, sample, m_nSampleRate), m_nDayBegin,
                                    m_nDayEnd);
}

void CHolterHRVAnalyse::Progress(int state, int percent)
{
    // Beats come by the hundred thousand: only a change of the percentage is reported.
    if (m_pfnProgress == nullptr || (state == kHolterStepRunning && percent == m_nLastPercent))
        return;
    m_nLastPercent = percent;
    if (state == kHolterStepFinished)
        ReportFinished();
    else
        ReportProgress(percent);
}

void CHolterHRVAnalyse::HRVAllTimeAnalyse(std::vector<int>& intervals, const std::vector<int>& counts,
                                          CHolterVectorData<HCCHRV_Out_Parameter>* results)
{
    if (results == nullptr)
        return;
    results->Clear();
    if (intervals.empty() || counts.empty() || m_pfnHRV == nullptr)
        return;
    HCCHRV_Out_Parameter record{};
    if (m_pfnHRV(&record, intervals.data(), static_cast<int>(intervals.size()), counts.data(),
                 static_cast<int>(counts.size())) == kHrvComputed)
        results->Add(record);
}

void CHolterHRVAnalyse::HRVLongTimeAnalyse()
{
    m_nLastPercent = -1;
    m_whole = {};
    m_day = {};
    m_night = {};
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    const int64_t length = static_cast<int64_t>(kSegmentSeconds) * m_nSampleRate;

    // The open segment: its intervals, and whether it is a day segment (by its start).
    std::vector<int> current;
    int64_t segmentStart = 0;
    bool dayStart = IsDay(0);
    int32_t previousR = 0;
    int32_t previousType = -1;
    const auto close = [&]() {
        if (static_cast<int>(current.size()) >= kMinSegmentIntervals) {
            m_whole.Intervals.insert(m_whole.Intervals.end(), current.begin(), current.end());
            m_whole.Counts.push_back(static_cast<int>(current.size()));
            // A segment belongs to one period only; the other period does not see it.
            SPeriod& period = dayStart ? m_day : m_night;
            period.Intervals.insert(period.Intervals.end(), current.begin(), current.end());
            period.Counts.push_back(static_cast<int>(current.size()));
        }
        current.clear();
    };
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        if (i > 0 && previousR - segmentStart >= length) {
            close();
            segmentStart = previousR;
            dayStart = IsDay(previousR);
        }
        if (i > 0 && beat->TemplateType == TEMPLATE_N && previousType == TEMPLATE_N)
            current.push_back(holter_engine::NNMilliseconds(beat->RR, m_nSampleRate));
        previousR = beat->R;
        previousType = beat->TemplateType;
        Progress(kHolterStepRunning, static_cast<int>(40.0f * static_cast<float>(i + 1) / static_cast<float>(n)));
    }
    // The open segment is not a whole one and is dropped.

    HRVAllTimeAnalyse(m_whole.Intervals, m_whole.Counts, m_pAllRst);
    Progress(kHolterStepRunning, 60);
    HRVAllTimeAnalyse(m_day.Intervals, m_day.Counts, m_pDayRst);
    Progress(kHolterStepRunning, 80);
    HRVAllTimeAnalyse(m_night.Intervals, m_night.Counts, m_pNightRst);
    Progress(kHolterStepFinished, 100);
}
