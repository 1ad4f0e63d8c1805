// HRV and heart-rate turbulence of the older data controller: the engine's 5-minute HRV windows
// into the caller's containers, the engine's turbulence windows evaluated by holter_hrt into the
// controller's turbulence map, and the engine's day period.
#include "FileCtrlExState.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterHRTAnalyse.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HrvDayPeriod.h>

namespace {

constexpr int kHrtProgressKind = 4;

}  // namespace

// Appends to results and adds to evaluated without clearing either, so a caller wanting only this
// run's windows passes empty containers. If the recording does not open, both stay as they were
// and no progress is reported. The recording lock is held until the last window is done.
void CFileCtrlEx::AnalysisHRV(std::vector<HHRV_Out_Parameter>& results, std::set<int>& evaluated,
                              const classic::HHRV_IN_Parameter& input)
{
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    // The beats are copied in ascending R, the map's key order, so the beat lock is released
    // before the window evaluation starts.
    std::vector<holter_engine::HrvWindowBeat> beats;
    {
        CAutoLock lock(d->m_csDecResult);
        beats.reserve(d->m_mapDecResult.size());
        for (const auto& [r, beat] : d->m_mapDecResult) {
            const int ms = holter_engine::NNMilliseconds(beat.RR, rate);
            beats.push_back({r, ms, beat.TemplateType == classic::TEMPLATE_N});
        }
    }
    holter_engine::HrvWindowSetup setup;
    setup.analyse = d->m_alg.hhrvAnalyse;
    setup.sampleRate = rate;
    setup.detrend = input.Detrend;
    setup.resampleRate = input.ResampleRate;
    setup.arOrder = input.AROrder;
    setup.vlf = input.VLF;
    setup.lf = input.LF;
    setup.hf = input.HF;
    int reported = 0;
    holter_engine::HrvWindowSink sink;
    sink.append = [&results](const HHRV_Out_Parameter& record) { results.push_back(record); };
    sink.evaluated = [&evaluated](int window) { evaluated.insert(window); };
    sink.progress = [this, &reported](int done, int total) {
        // The product is widened to 64 bits because done * 100 would overflow an int above
        // 21474836. The division truncates: 7 of 30 gives 23.
        const int percent = static_cast<int>(static_cast<int64_t>(done) * 100 / total);
        // Only a changed percentage is sent. With 300 steps, step 3 sends 1 while steps 4 and 5
        // send nothing; a leading 0 is not sent, as reported starts there.
        if (percent != reported)
            d->ReportHRVPercent(percent);
        reported = percent;
    };
    holter_engine::HrvShortWindows(setup, beats, sink);
    // Sent whatever the sink reported, so listeners see the end even when no window was evaluated.
    d->ReportHRVPercent(100);
}

// Rebuilds the turbulence map from nothing, so no result of an earlier run survives, even when no
// window is found.
void CFileCtrlEx::AnalysisHRT()
{
    d->ReportPercent(kHrtProgressKind, 0);
    d->m_mapHRTResult.clear();
    SWaveInfo wave;
    GetWaveInfo(wave);
    std::vector<holter_engine::HrtBeat> beats;
    {
        CAutoLock lock(d->m_csDecResult);
        beats.reserve(d->m_mapDecResult.size());
        // A beat that is neither N nor V has both flags false but stays in the list with its RR
        // and type.
        for (const auto& [r, beat] : d->m_mapDecResult)
            beats.push_back({r, beat.RR, beat.TemplateType, beat.TemplateType == classic::TEMPLATE_N,
                             beat.TemplateType == classic::TEMPLATE_V});
    }
    std::vector<HrtRRItem> items;
    holter_engine::BuildHrtWindows(beats, wave.SampleRate, items);
    for (const holter_engine::HrtWindowResult& window : holter_engine::EvaluateHrtWindows(d->m_alg.holterHrt, items)) {
        classic::SHRTResult result;
        result.R = window.R;
        result.TurbulenceOnset = holter_engine::HrtThousandths(window.onset);
        // Copies the whole curve, so RR must have room for every element of it.
        std::copy(window.curve.begin(), window.curve.end(), result.RR);
        result.SlopeStart = window.slope.StartIndex;
        result.SlopeTS = holter_engine::HrtThousandths(window.slope.TS);
        result.SlopeIntercept = holter_engine::HrtThousandths(window.slope.Intercept);
        // Keyed by R: a later window with the same R replaces the earlier one, and readers get
        // ascending R.
        d->m_mapHRTResult[result.R] = result;
    }
    d->ReportPercent(kHrtProgressKind, 100);
}

// Appends to out and keeps what it already holds.
void CFileCtrlEx::GetHRTResult(std::vector<classic::SHRTResult>& out) const
{
    for (const auto& [r, result] : d->m_mapHRTResult)
        out.push_back(result);
}

// The caller's array needs room for GetHRTResultNum() records; null is ignored.
void CFileCtrlEx::GetHRTResult(classic::SHRTResult* out) const
{
    if (out == nullptr)
        return;
    for (const auto& [r, result] : d->m_mapHRTResult)
        *out++ = result;
}

int CFileCtrlEx::GetHRTResultNum() const { return static_cast<int>(d->m_mapHRTResult.size()); }

bool CFileCtrlEx::IsDay(int position) const
{
    int64_t time = 0;
    Point2Time(time, position);
    // Without a settings instance, the day bounds keep the values a new SCfgHRV has.
    SCfgHRV hrv;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgHRV(hrv);
    // Only the time of day is compared, so the same clock time gives the same answer on each day
    // of a recording.
    return holter_engine::IsDayTime(CVelmoraDateTime::MsOf(time), hrv.BeginTime, hrv.EndTime);
}
