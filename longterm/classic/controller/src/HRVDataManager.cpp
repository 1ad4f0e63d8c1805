// The older build's HRV data manager: the engine manager's steps over the older controller's
// beats and HRV windows, run as one job on the long-term thread pool.
#include <VelmoraDrawWave/HRVDataManager.h>
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HrvDayPeriod.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>

#include <algorithm>

namespace {

constexpr int kHrvManagerProgressKind = 0;
constexpr int kHrvManagerDoneKind = 11;
// The windows' progress (0 to 100 from the controller) is reported from 50 to 90.
constexpr int kHrvManagerFirstPercent = 50;
constexpr int kHrvManagerPercentSpan = 40;

// The controller's beat map in R order as the manager's steps take it, each RR in ms.
std::vector<holter_engine::HrvBeat> HrvManagerBeats(CFileCtrlEx& controller)
{
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    std::vector<holter_engine::HrvBeat> beats;
    CAutoLock lock(controller.GetDecResultLock());
    const classic::BeatMap& map = controller.GetMapDecResult();
    beats.reserve(map.size());
    for (const auto& [r, beat] : map) {
        const int ms = holter_engine::NNMilliseconds(beat.RR, rate);
        beats.push_back({r, ms, static_cast<int32_t>(classic::ToEngineTemplateType(beat.TemplateType))});
    }
    return beats;
}

// The corrected QT of every beat of the controller's beat map, from its QT map (0 for a beat not
// measured), in R order.
std::vector<holter_engine::HrvQtcBeat> HrvManagerQtc(CFileCtrlEx& controller)
{
    std::vector<holter_engine::HrvQtcBeat> beats;
    {
        CAutoLock lock(controller.GetDecResultLock());
        const classic::BeatMap& map = controller.GetMapDecResult();
        beats.reserve(map.size());
        for (const auto& [r, beat] : map)
            beats.push_back({r, 0});
    }
    // Both in R order: one walk over the two. (A binary search over the map's iterators would
    // step through every entry left to its end for each beat: quadratic on a day's beats.)
    const classic::QTResultMap& qt = controller.GetQTResult();
    auto at = qt.begin();
    for (holter_engine::HrvQtcBeat& beat : beats) {
        while (at != qt.end() && at->first < beat.R)
            ++at;
        if (at != qt.end() && at->first == beat.R)
            beat.QTc = at->second.nQTc;
    }
    return beats;
}

// The figures of the controller's overview record that the HRV tables show.
SHrvOverviewFigures HrvManagerOverview(CFileCtrlEx& controller)
{
    const classic::SOverViewInfo& overview = controller.GetSOverviewInfo();
    SHrvOverviewFigures figures;
    figures.MeanHR = overview.nMeanHR;
    figures.VentricularBeats = overview.nVBeats;
    figures.Hrv.Whole = overview.hrvWhole;
    figures.Hrv.DaySDNN = overview.fDaySDNN;
    figures.Hrv.DayRMSSD = overview.fDayRMSSD;
    figures.Hrv.DaySDNNIndex = overview.fDaySDNNIndex;
    figures.Hrv.NightSDNN = overview.fNightSDNN;
    figures.Hrv.NightRMSSD = overview.fNightRMSSD;
    figures.Hrv.NightSDNNIndex = overview.fNightSDNNIndex;
    return figures;
}

// The controller's beats, QTc values and day rule as the manager's steps take them.
holter_engine::HrvBeatProvider HrvManagerProvider()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    holter_engine::HrvBeatProvider provider;
    provider.beats = [controller] { return HrvManagerBeats(*controller); };
    provider.isDay = [controller](int sample) { return controller->IsDay(sample); };
    provider.qtc = [controller] { return HrvManagerQtc(*controller); };
    return provider;
}

}  // namespace

CHRVDataManager* CHRVDataManager::GetInstance()
{
    static CHRVDataManager manager;
    return &manager;
}

CHRVDataManager::CHRVDataManager()
{
    SetResultSource(&m_resultSource);
    // The tables read the controller's case: its beats' QTc and day rule, its overview record and
    // its begin time.
    SHrvCaseSource source;
    source.beats = HrvManagerProvider();
    source.overview = [] { return HrvManagerOverview(*CFileCtrlEx::GetInstance()); };
    source.beginTime = [] {
        CVelmoraDateTime begin;
        CFileCtrlEx::GetInstance()->GetBeginTime(begin);
        return begin;
    };
    SetCaseSource(std::move(source));
}

void CHRVDataManager::SetCallBackFun(ProgressCallBack callBack)
{
    std::lock_guard<std::mutex> lock(m_callBackLock);
    m_callBack = std::move(callBack);
}

bool CHRVDataManager::Report(int kind, int percent) const
{
    ProgressCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(m_callBackLock);
        callBack = m_callBack;
    }
    return callBack ? callBack(kind, percent) : true;
}

void CHRVDataManager::InitAnalysis()
{
    SCfgHRV settings;
    if (CEnvSingleton* env = CEnvSingleton::Instance())
        env->GetCfgHRV(settings);
    m_input.Detrend = settings.DemethodMode;
    m_input.ResampleRate = settings.Rate;
    m_input.AROrder = settings.ARModeLorder;
    m_input.VLF = settings.VLF;
    m_input.LF = settings.LF;
    m_input.HF = settings.HF;
    m_dayBegin = settings.BeginTime;
    m_dayEnd = settings.EndTime;
    CFileCtrlEx::GetInstance()->SetHRVPercentCallBack([this](int percent) {
        return Report(kHrvManagerProgressKind, kHrvManagerFirstPercent + percent * kHrvManagerPercentSpan / 100);
    });
}

void CHRVDataManager::StartAnalysis()
{
    if (IsFinished() && BeReadyToPrint()) {
        SetFinished(true, GetCase());
        Report(kHrvManagerDoneKind, 100);
        return;
    }
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(m_analysing);
    SetFinished(false, m_analysing);
    if (CThreadManager::GetInstance()->PostThreadPool(&CHRVDataManager::AnalysisJob, this) != 0)
        Report(kHrvManagerDoneKind, -1);
}

long CHRVDataManager::AnalysisJob(void* manager)
{
    static_cast<CHRVDataManager*>(manager)->Analyse();
    return 0;
}

void CHRVDataManager::Analyse()
{
    Report(kHrvManagerProgressKind, kHrvManagerFirstPercent);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    holter_engine::HrvFillSeries(*this, HrvManagerProvider(), 0, wave.SampleRate * CHolterHRVShortAnalyse::kPieceSeconds);

    m_results.clear();
    m_evaluated.clear();
    controller->AnalysisHRV(m_results, m_evaluated, m_input);
    m_resultSource.Clear();
    for (const HHRV_Out_Parameter& window : m_results)
        m_resultSource.Add(window);

    CVelmoraDateTime begin;
    controller->GetBeginTime(begin);
    holter_engine::HrvMeans(
        *this, m_results, [this](int window) { return m_evaluated.count(window) > 0; },
        CVelmoraDateTime::MsOf(begin.GetDateTime()), m_dayBegin, m_dayEnd);
    SetFinished(true, m_analysing);
    Report(kHrvManagerDoneKind, 100);
}
