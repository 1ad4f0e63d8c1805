// QT and heart rate of the older data controller: the engine's QT batches over the recording into
// the controller's QT map, the per-minute QT and heart-rate tables, and the instantaneous heart
// rate (the engine's rule) at a beat.
#include "ClassicFolds.h"
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/BeatLookups.h>
#include <HolterEngine/HolterSTAnalyse.h>

#include <cmath>

namespace {

constexpr int kQtProgressKind = 3;
constexpr int kQtJobEndKind = 11;

// The minute of the day (0..1439) of a sample position.
int QtMinuteOf(const CFileCtrlEx& controller, int position)
{
    int64_t time = 0;
    controller.Point2Time(time, position);
    return CVelmoraDateTime::MsOf(time) / 60000;
}

// The per-minute QT statistics while a minute is walked.
struct QtMinuteFold {
    classic_folds::QtFold qt{classic::SQTCalcResult{}.nMaxQT};

    void Add(const classic::SQTResult& entry) { qt.Add(entry); }
    // The minute's record: the means, or nine zeros for a minute without entries.
    classic::SQTCalcResult Close() const
    {
        if (qt.count == 0)
            return classic::SQTCalcResult{0, 0, 0, 0, 0, 0, 0, 0, 0};
        return classic::SQTCalcResult{qt.maximum[0], qt.minimum[0], qt.Mean(0), qt.maximum[1], qt.minimum[1],
                                      qt.Mean(1),    qt.maximum[2], qt.minimum[2], qt.Mean(2)};
    }
};

// The per-minute heart rate while a minute is walked.
struct HrMinuteFold {
    int32_t firstR = 0;
    classic_folds::RateFold rates;

    void Add(float hr) { rates.Add(hr); }
    classic::SHRInfo Close() const
    {
        if (rates.count == 0)
            return classic::SHRInfo{firstR, -1, -1, -1, 0};
        return classic::SHRInfo{firstR, rates.Mean(), rates.Minimum(), rates.Maximum(), rates.count};
    }
};

// The QT measurement of the open recording: the controller's recording and rate, the case's AD
// gain and the QT formula of the analysis settings.
holter_engine::QTMeasureSetup QtSetupOf(const CFileCtrlEx& controller, const CFileCtrlEx::Impl& state)
{
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    classic::SCfgAna analysis;
    classic::GetCfgAna(analysis);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    holter_engine::QTMeasureSetup setup;
    setup.detect = state.m_alg.qtSynDetect;
    setup.path = state.m_strWavePath;
    setup.channels = std::max(wave.LeadType, 1);
    setup.sampleRate = wave.SampleRate;
    setup.adGain = open != nullptr ? open->GetADGain() : 0;
    setup.formula = analysis.QTFormula;
    return setup;
}

}  // namespace

// ---- measurement ----

void CFileCtrlEx::AnalysisQT()
{
    {
        CAutoLock qtLock(d->m_csQTResult);
        d->m_mapQTResult.clear();
    }
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    const holter_engine::QTMeasureSetup setup = QtSetupOf(*this, *d);
    std::vector<int32_t> positions;
    std::vector<int32_t> types;
    {
        CAutoLock beats(d->m_csDecResult);
        positions.reserve(d->m_mapDecResult.size());
        types.reserve(d->m_mapDecResult.size());
        for (const auto& [r, beat] : d->m_mapDecResult) {
            positions.push_back(r);
            types.push_back(beat.TemplateType);
        }
    }
    const int total = static_cast<int>(positions.size());
    int reported = 0;
    holter_engine::MeasureQTBatches(
        setup, positions, types,
        [this, &positions, &reported, total](int first, int n, const int32_t* qt, const int32_t* qtc,
                                             const int32_t* dispersion, bool) {
            {
                CAutoLock qtLock(d->m_csQTResult);
                for (int j = 0; j < n; ++j) {
                    const int32_t r = positions[static_cast<size_t>(first + j)];
                    d->m_mapQTResult[r] = classic::SQTResult{r, qt[j], qtc[j], dispersion[j]};
                }
            }
            // Every whole batch but the last reports; the end is reported by the summary.
            if (first + n < total) {
                const int percent = (first + n) * 100 / total;
                if (percent != reported)
                    d->ReportPercent(kQtProgressKind, percent);
                reported = percent;
            }
        });
    PercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(d->m_callBackLock);
        callBack = d->m_funAnalysisPercent;
    }
    SummeryForQT(callBack);
}

void CFileCtrlEx::AnalysisShortQT(int r, int templateType)
{
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    holter_engine::MeasureQTBatches(QtSetupOf(*this, *d), {r}, {templateType},
                                    [this, r](int, int, const int32_t* qt, const int32_t* qtc,
                                              const int32_t* dispersion, bool) {
                                        // A beat measured before keeps its values.
                                        CAutoLock qtLock(d->m_csQTResult);
                                        d->m_mapQTResult.emplace(r, classic::SQTResult{r, *qt, *qtc, *dispersion});
                                    });
}

// ---- per-minute tables ----

void CFileCtrlEx::CalcQT()
{
    classic::QTResultMap measured;
    {
        CAutoLock qtLock(d->m_csQTResult);
        measured = d->m_mapQTResult;
    }
    std::vector<classic::SQTCalcResult> table;
    int minute = QtMinuteOf(*this, 0);
    QtMinuteFold fold;
    for (const auto& [r, qt] : measured) {
        const int now = QtMinuteOf(*this, r);
        if (now != minute) {
            table.push_back(fold.Close());
            // Minutes without entries in between; none after midnight (a smaller minute).
            for (int gap = minute + 1; gap < now; ++gap)
                table.push_back(classic::SQTCalcResult{});
            fold = QtMinuteFold{};
            minute = now;
        }
        fold.Add(qt);
    }
    table.push_back(fold.Close());
    CAutoLock qtLock(d->m_csQTResult);
    d->m_vecQTCalcResult.swap(table);
}

void CFileCtrlEx::SummeryForQT(PercentCallBack callBack)
{
    CalcQT();
    if (callBack)
        callBack(kQtProgressKind, 100);
}

void CFileCtrlEx::BeginAnalysisQT()
{
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnalQTThread, this);
}

long CFileCtrlEx::AnalQTThread(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    PercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(self->d->m_callBackLock);
        callBack = self->d->m_funAnalysisPercent;
    }
    self->SummeryForQT(callBack);
    if (callBack)
        callBack(kQtJobEndKind, 100);
    return 0;
}

void CFileCtrlEx::CalcHR()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const double perMinute = static_cast<double>(wave.SampleRate) * 60.0;
    CAutoLock beats(d->m_csDecResult);
    std::vector<classic::SHRInfo>& table = d->m_vecHRInfo;
    table.clear();
    int minute = QtMinuteOf(*this, 0);
    HrMinuteFold fold;
    fold.firstR = d->m_mapDecResult.empty() ? 0 : d->m_mapDecResult.begin()->first;
    for (const auto& [r, beat] : d->m_mapDecResult) {
        const int now = QtMinuteOf(*this, r);
        if (now != minute) {
            table.push_back(fold.Close());
            for (int gap = minute + 1; gap < now; ++gap)
                table.push_back(classic::SHRInfo{0, -1, -1, -1, 0});
            fold = HrMinuteFold{};
            fold.firstR = r;
            minute = now;
        }
        // Artefact beats give no heart rate, nor does a beat without an RR interval (the first
        // beat of a recording), which would make the minute's mean infinite.
        if (beat.TemplateType != classic::TEMPLATE_A && beat.RR > 0)
            fold.Add(static_cast<float>(perMinute / beat.RR));
    }
    table.push_back(fold.Close());
}

classic::QTResultMap CFileCtrlEx::GetQTResult() const
{
    CAutoLock qtLock(d->m_csQTResult);
    return d->m_mapQTResult;
}

std::vector<classic::SQTCalcResult> CFileCtrlEx::GetQTCalcResult() const
{
    CAutoLock qtLock(d->m_csQTResult);
    return d->m_vecQTCalcResult;
}

// The per-minute table is rebuilt under the beat lock (CalcHR).
std::vector<classic::SHRInfo> CFileCtrlEx::GetHR() const
{
    CAutoLock beats(d->m_csDecResult);
    return d->m_vecHRInfo;
}

void CFileCtrlEx::GetHR(std::vector<classic::SHRInfo>& out) const
{
    CAutoLock beats(d->m_csDecResult);
    out = d->m_vecHRInfo;
}

void CFileCtrlEx::GetHR(classic::SHRInfo& out, int minute) const
{
    CAutoLock beats(d->m_csDecResult);
    const std::vector<classic::SHRInfo>& table = d->m_vecHRInfo;
    out = minute >= 0 && minute < static_cast<int>(table.size()) ? table[static_cast<size_t>(minute)]
                                                                  : classic::SHRInfo{};
}

void CFileCtrlEx::GetHR(int& hr, int r)
{
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock beats(d->m_csDecResult);
    hr = holter_engine::InstantHeartRate(d->m_mapDecResult, r, arrhythmia.RRNum, wave.SampleRate);
}
