// The long-term HRV runner.
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include "HrvDay.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

namespace holter_engine {

// Computes heart rate variability for the whole record and separately for its day and night parts.
// HRVLongTimeAnalyse reduces the beat map to positions, intervals and a normal mark,
// HrvLongWindows cuts these into windows and sorts them by period, and HRVAllTimeAnalyse sends
// each period's intervals to the library and stores the answer. InitParam must run first, as it
// supplies the beat map, the three result lists, the record's begin and the day limits.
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

// Turns the sample into a time of day from the record's begin and the sample rate, and tests that
// against the configured day limits.
bool CHolterHRVAnalyse::IsDay(int sample) const
{
    return holter_engine::IsDayTime(holter_engine::SampleMsOfDay(m_begin, sample, m_nSampleRate), m_nDayBegin,
                                    m_nDayEnd);
}

// The finished state passes even when the percentage has not changed.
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

// The intervals of all windows lie end to end, and counts tells how many belong to each: counts of
// 300 and 280 split 580 intervals after the 300th. False means that out holds no usable result.
bool holter_engine::HrvLongEvaluate(holter_alg::HCCHRVAnalyseFn analyse, std::vector<int>& intervals,
                                    const std::vector<int>& counts, HCCHRV_Out_Parameter& out)
{
    if (intervals.empty() || counts.empty() || analyse == nullptr)
        return false;
    return analyse(&out, intervals.data(), static_cast<int>(intervals.size()), counts.data(),
                   static_cast<int>(counts.size())) == kHrvComputed;
}

holter_engine::HrvLongPeriods holter_engine::HrvLongWindows(const HrvLongSetup& setup,
                                                            const std::vector<HrvWindowBeat>& beats)
{
    HrvLongPeriods periods;
    const int n = static_cast<int>(beats.size());
    // Window length in samples, as a 64-bit product because it is compared with 64-bit position
    // differences.
    const int64_t length = static_cast<int64_t>(CHolterHRVAnalyse::kSegmentSeconds) * setup.sampleRate;
    // Without a day rule each window counts as day and the night period stays empty.
    const auto isDay = [&setup](int sample) { return setup.isDay ? setup.isDay(sample) : true; };

    // The open window: its intervals, and whether it is a day window (by its start).
    std::vector<int> current;
    // The first window starts at sample 0, not at the first beat.
    int64_t windowStart = 0;
    bool dayStart = isDay(0);
    int32_t previousR = 0;
    bool previousNormal = false;
    // A window with too few intervals is dropped from the whole record as well as from its period,
    // so the whole holds exactly the windows of day and night together.
    const auto close = [&]() {
        if (static_cast<int>(current.size()) >= setup.minIntervals) {
            periods.whole.Intervals.insert(periods.whole.Intervals.end(), current.begin(), current.end());
            periods.whole.Counts.push_back(static_cast<int>(current.size()));
            // A window belongs to one period only; the other period does not see it.
            CHolterHRVAnalyse::SPeriod& period = dayStart ? periods.day : periods.night;
            period.Intervals.insert(period.Intervals.end(), current.begin(), current.end());
            period.Counts.push_back(static_cast<int>(current.size()));
        }
        current.clear();
    };
    for (int i = 0; i < n; ++i) {
        const HrvWindowBeat& beat = beats[static_cast<size_t>(i)];
        // Tests the previous beat, so the interval that crosses the limit still belongs to the old
        // window. With a length of 75000 and beats at 74900 and 75100, the interval ending at
        // 75100 is still added; the next beat closes the window, and the new one starts at 75100.
        if (i > 0 && previousR - windowStart >= length) {
            close();
            windowStart = previousR;
            dayStart = isDay(previousR);
        }
        // An interval needs a normal beat at both ends. In the order normal, ventricular, normal,
        // neither the interval into the ventricular beat nor the one out of it is used.
        if (i > 0 && beat.normal && previousNormal)
            current.push_back(beat.RRms);
        previousR = beat.R;
        previousNormal = beat.normal;
        if (setup.progress)
            setup.progress(i + 1, n);
    }
    // The open window is not a whole one and is dropped.
    return periods;
}

// The list is cleared before the evaluation, so afterwards it holds one record or, when nothing
// could be computed, none.
void CHolterHRVAnalyse::HRVAllTimeAnalyse(std::vector<int>& intervals, const std::vector<int>& counts,
                                          CHolterVectorData<HCCHRV_Out_Parameter>* results)
{
    if (results == nullptr)
        return;
    results->Clear();
    HCCHRV_Out_Parameter record{};
    if (holter_engine::HrvLongEvaluate(m_pfnHRV, intervals, counts, record))
        results->Add(record);
}

void CHolterHRVAnalyse::HRVLongTimeAnalyse()
{
    // No percentage equals -1, so the first report gets through even at 0.
    m_nLastPercent = -1;
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    std::vector<holter_engine::HrvWindowBeat> beats;
    beats.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (m_pQRSRst->GetAt(i, nullptr, &beat) && beat != nullptr)
            beats.push_back({beat->R, holter_engine::NNMilliseconds(beat->RR, m_nSampleRate),
                             beat->TemplateType == TEMPLATE_N});
    }
    holter_engine::HrvLongSetup setup;
    setup.sampleRate = m_nSampleRate;
    setup.minIntervals = kMinSegmentIntervals;
    setup.isDay = [this](int sample) { return IsDay(sample); };
    // Windowing takes the first 40 percent: beat 50000 of 100000 reports 20.
    setup.progress = [this](int done, int total) {
        Progress(kHolterStepRunning, static_cast<int>(40.0f * static_cast<float>(done) / static_cast<float>(total)));
    };
    holter_engine::HrvLongPeriods periods = holter_engine::HrvLongWindows(setup, beats);
    // The members take over the interval lists and the evaluations below read them there; periods
    // must not be used after the moves.
    m_whole = std::move(periods.whole);
    m_day = std::move(periods.day);
    m_night = std::move(periods.night);

    HRVAllTimeAnalyse(m_whole.Intervals, m_whole.Counts, m_pAllRst);
    Progress(kHolterStepRunning, 60);
    HRVAllTimeAnalyse(m_day.Intervals, m_day.Counts, m_pDayRst);
    Progress(kHolterStepRunning, 80);
    HRVAllTimeAnalyse(m_night.Intervals, m_night.Counts, m_pNightRst);
    Progress(kHolterStepFinished, 100);
}
