// The overview record of the older data controller: beat classes, heart rate and long-term HRV
// (the engine's long-term windows of at least 256 NN intervals), events, pauses, atrial
// fibrillation, pacing, the slowest and fastest minute and QT. Each operation reads copies of the
// containers, works on a copy of the record and writes back only its own words, so the two may
// run at the same time.
#include "FileCtrlExCaseCopy.h"

#include <HolterBase/ThreadManager.h>
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HrvDayPeriod.h>

namespace {

// Percent steps go out under kind 9. Kind 11 is sent once by AnalOverViewThread, after the last
// step of kind 9.
constexpr int kOverviewProgressKind = 9;
constexpr int kOverviewJobEndKind = 11;
// The long-term HRV of the older build takes only windows of 256 NN intervals or more.
constexpr int kOverviewMinWindowIntervals = 256;

// The words CalHRVOverview writes.
void OverviewTakeHrvWords(const classic::SOverViewInfo& from, classic::SOverViewInfo& to)
{
    // This list and the one in OverviewTakeOtherWords must share no field, because the two
    // calculations may finish in either order and each would overwrite the other's result. A field
    // newly computed in CalHRVOverview has to be added here, or its value is dropped with the
    // working copy.
    to.nBeats = from.nBeats;
    to.nVBeats = from.nVBeats;
    to.nSBeats = from.nSBeats;
    to.nBBBBeats = from.nBBBBeats;
    to.nABEBeats = from.nABEBeats;
    to.nEBeats = from.nEBeats;
    to.nJBeats = from.nJBeats;
    to.nMeanHR = from.nMeanHR;
    to.nLongestNN = from.nLongestNN;
    to.nLongestNNRPos = from.nLongestNNRPos;
    to.hrvWhole = from.hrvWhole;
    to.fDaySDNN = from.fDaySDNN;
    to.fDayRMSSD = from.fDayRMSSD;
    to.fDaySDNNIndex = from.fDaySDNNIndex;
    to.fNightSDNN = from.fNightSDNN;
    to.fNightRMSSD = from.fNightRMSSD;
    to.fNightSDNNIndex = from.fNightSDNNIndex;
}

// The words CalOtherOverview writes.
void OverviewTakeOtherWords(const classic::SOverViewInfo& from, classic::SOverViewInfo& to)
{
    to.nPaceBeats = from.nPaceBeats;
    to.nAFEpisodes = from.nAFEpisodes;
    to.nAFBurden = from.nAFBurden;
    to.nSlowestMinuteHR = from.nSlowestMinuteHR;
    to.nSlowestMinuteRPos = from.nSlowestMinuteRPos;
    to.nFastestMinuteHR = from.nFastestMinuteHR;
    to.nFastestMinuteRPos = from.nFastestMinuteRPos;
    to.nTachyBeats = from.nTachyBeats;
    to.nBradyBeats = from.nBradyBeats;
    // The event counts are plain arrays, which cannot be assigned as a whole, so they are copied
    // element by element.
    std::copy(std::begin(from.nVEvents), std::end(from.nVEvents), to.nVEvents);
    to.nVTachyBeats = from.nVTachyBeats;
    std::copy(std::begin(from.nSEvents), std::end(from.nSEvents), to.nSEvents);
    to.nAFSeconds = from.nAFSeconds;
    to.nSTachyBeats = from.nSTachyBeats;
    to.nPauses = from.nPauses;
    to.nLongestPause = from.nLongestPause;
    to.nLongestPauseRPos = from.nLongestPauseRPos;
    to.nAPaceBeats = from.nAPaceBeats;
    to.nVPaceBeats = from.nVPaceBeats;
    to.nDPaceBeats = from.nDPaceBeats;
    to.nMeanQT = from.nMeanQT;
    to.nMeanQTc = from.nMeanQTc;
    to.nMaxQT = from.nMaxQT;
    to.nMaxQTc = from.nMaxQTc;
}

}  // namespace

// Puts the record back to its default values. The calculations add to several counters instead of
// setting them, so this has to run before each new round, or beats would be counted twice.
void CFileCtrlEx::Impl::ClearOverview()
{
    CAutoLock lock(m_csOverview);
    // This one word survives the reset. Neither of the two word lists above contains it, so the
    // calculations leave it alone as well.
    const int32_t kept = m_overviewInfo.nReserved63;
    m_overviewInfo = classic::SOverViewInfo{};
    m_overviewInfo.nReserved63 = kept;
}

// Computes beat classes, mean rate, longest normal interval and the three HRV sets on a local copy
// of the record, then stores them in one step. It expects ClearOverview to have run, since the
// beat counters continue from the values found in the record.
void CFileCtrlEx::CalHRVOverview()
{
    const std::vector<classic::tagDecResult> beats = classic_case_copy::Beats(*d);
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    classic::SOverViewInfo work;
    {
        // The lock covers just the copy. The long work below runs without it, so readers of the
        // overview are not held up.
        CAutoLock lock(d->m_csOverview);
        work = d->m_overviewInfo;
    }
    // Captures the working copy by reference, so it stores the values as they stand when it is
    // called, both on the early return and at the end.
    const auto keep = [this, &work] {
        CAutoLock lock(d->m_csOverview);
        OverviewTakeHrvWords(work, d->m_overviewInfo);
    };
    // Beats of class TEMPLATE_A are left out of the total, although they remain in the list walked
    // below.
    const int usable = static_cast<int>(std::count_if(beats.begin(), beats.end(), [](const classic::tagDecResult& beat) {
        return beat.TemplateType != classic::TEMPLATE_A;
    }));
    work.nBeats += usable;
    // With nothing but TEMPLATE_A beats, or no beats, the HRV words are still written back, but no
    // progress is reported and the engine is not called.
    if (usable == 0) {
        keep();
        return;
    }
    d->ReportPercent(kOverviewProgressKind, 5);

    std::vector<holter_engine::HrvWindowBeat> windowBeats;
    windowBeats.reserve(beats.size());
    int64_t rrSum = 0;
    int64_t rrCount = 0;
    // Starting as if a normal beat came before lets the first beat be judged by its own class
    // alone.
    int previousType = classic::TEMPLATE_N;
    for (const classic::tagDecResult& beat : beats) {
        switch (beat.TemplateType) {
        case classic::TEMPLATE_V: ++work.nVBeats; break;
        case classic::TEMPLATE_S: ++work.nSBeats; break;
        case classic::TEMPLATE_E: ++work.nEBeats; break;
        case classic::TEMPLATE_ABE: ++work.nABEBeats; break;
        case classic::TEMPLATE_BBB: ++work.nBBBBeats; break;
        case classic::TEMPLATE_J: ++work.nJBeats; break;
        default: break;
        }
        // An interval counts as NN only when the beats at both of its ends are normal, so the
        // interval before and the one after an ectopic beat are both left out.
        const bool normalPair = previousType == classic::TEMPLATE_N && beat.TemplateType == classic::TEMPLATE_N;
        // Every beat goes into the window list, the abnormal ones too, with a flag telling whether
        // it is normal. RR is converted from samples to milliseconds here.
        windowBeats.push_back({beat.R, holter_engine::NNMilliseconds(beat.RR, rate),
                               beat.TemplateType == classic::TEMPLATE_N});
        // A beat without an RR interval (the recording's first) gives no interval to the mean.
        if (previousType != classic::TEMPLATE_A && beat.TemplateType != classic::TEMPLATE_A && beat.RR > 0) {
            rrSum += beat.RR;
            ++rrCount;
        }
        // The strict comparison keeps the earliest of equally long intervals. The length stays in
        // samples, and the position is that of the beat ending the interval.
        if (normalPair && beat.RR > work.nLongestNN) {
            work.nLongestNN = beat.RR;
            work.nLongestNNRPos = beat.R;
        }
        previousType = beat.TemplateType;
    }
    // Both divisions are whole-number ones and drop the fraction. At 200 samples per second a mean
    // RR of 170 gives 12000 / 170 = 70 beats per minute. Without a usable interval the rate is 0,
    // and nothing is divided by zero.
    const int64_t meanRR = rrCount > 0 ? rrSum / rrCount : 0;
    work.nMeanHR = meanRR > 0 ? static_cast<int32_t>(static_cast<int64_t>(rate) * 60 / meanRR) : 0;
    d->ReportPercent(kOverviewProgressKind, 15);

    holter_engine::HrvLongSetup setup;
    setup.sampleRate = rate;
    setup.minIntervals = kOverviewMinWindowIntervals;
    // Each sample position is sorted into day or night by the controller's own IsDay, so the day
    // and night figures follow its rule.
    setup.isDay = [this](int sample) { return IsDay(sample); };
    holter_engine::HrvLongPeriods periods = holter_engine::HrvLongWindows(setup, windowBeats);
    const holter_alg::HCCHRVAnalyseFn analyse = d->m_alg.hcchrvAnalyse;
    HCCHRV_Out_Parameter whole{};
    // When the evaluation fails, whatever it left in the output is replaced by default values, so
    // no half-filled result reaches the record. The day and night sets are handled alike.
    if (!holter_engine::HrvLongEvaluate(analyse, periods.whole.Intervals, periods.whole.Counts, whole))
        whole = HCCHRV_Out_Parameter{};
    work.hrvWhole = whole;
    HCCHRV_Out_Parameter day{};
    if (!holter_engine::HrvLongEvaluate(analyse, periods.day.Intervals, periods.day.Counts, day))
        day = HCCHRV_Out_Parameter{};
    work.fDaySDNN = day.SDNN;
    work.fDayRMSSD = day.RMSSD;
    work.fDaySDNNIndex = day.SDNN_Index;
    HCCHRV_Out_Parameter night{};
    if (!holter_engine::HrvLongEvaluate(analyse, periods.night.Intervals, periods.night.Counts, night))
        night = HCCHRV_Out_Parameter{};
    work.fNightSDNN = night.SDNN;
    work.fNightRMSSD = night.RMSSD;
    work.fNightSDNNIndex = night.SDNN_Index;
    keep();
}

// Works from private copies of the beats, events, pacing, fibrillation, minute rates and QT table,
// so those tables must be up to date before it is called. Like CalHRVOverview it adds to counters
// and expects a cleared record.
void CFileCtrlEx::CalOtherOverview()
{
    const std::vector<classic::tagDecResult> beats = classic_case_copy::Beats(*d);
    const std::map<int, classic::EventList> events = classic_case_copy::Events(*d);
    const std::map<int, classic::SEvent> pacing = classic_case_copy::PaceEvents(*d);
    std::map<int, classic::SEvent> fibrillation;
    {
        // Each lock taken in these blocks is released before the next one is taken, so no lock
        // order has to be kept here.
        CAutoLock lock(d->m_csAFResult);
        fibrillation = d->m_mapAFResult;
    }
    std::vector<classic::SHRInfo> minutes;
    {
        // The per-minute heart rates are rebuilt under the beat lock.
        CAutoLock lock(d->m_csDecResult);
        minutes = d->m_vecHRInfo;
    }
    std::vector<classic::SQTCalcResult> qtMinutes;
    {
        CAutoLock lock(d->m_csQTResult);
        qtMinutes = d->m_vecQTCalcResult;
    }
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    classic::SOverViewInfo work;
    {
        CAutoLock lock(d->m_csOverview);
        work = d->m_overviewInfo;
    }

    for (const auto& [type, list] : events) {
        const int count = static_cast<int>(list.size());
        // The distance from the first type of the range is the array slot, so EVENT_SVPB goes to
        // slot 0. This relies on the enum values staying consecutive within both ranges.
        if (type >= EVENT_SVPB && type <= EVENT_SVT)
            work.nSEvents[type - EVENT_SVPB] = count;
        else if (type >= EVENT_VPB && type <= EVENT_R_ON_T)
            work.nVEvents[type - EVENT_VPB] = count;
        // Four event types also have a counter for the beats inside their events. For other types
        // the pointer is null and that step is skipped.
        int32_t* beatsInside = type == EVENT_SVT           ? &work.nSTachyBeats
                               : type == EVENT_VT          ? &work.nVTachyBeats
                               : type == EVENT_TACHYCARDIA ? &work.nTachyBeats
                               : type == EVENT_BRADYCARDIA ? &work.nBradyBeats
                                                           : nullptr;
        if (beatsInside != nullptr)
            for (const classic::SEvent& event : list)
                *beatsInside += classic_case_copy::EventBeats(beats, event.Begin, event.End);
        if (type == EVENT_PAUSE)
            for (const classic::SEvent& pause : list) {
                ++work.nPauses;
                if (pause.End - pause.Begin > work.nLongestPause) {
                    work.nLongestPause = pause.End - pause.Begin;
                    // The position moves only if a beat lies at the start of the pause, while the
                    // length is updated in either case.
                    if (classic_case_copy::BeatAt(beats, pause.Begin) != nullptr)
                        work.nLongestPauseRPos = pause.Begin;
                }
            }
    }

    work.nAFEpisodes = static_cast<int32_t>(fibrillation.size());
    int64_t fibrillationSamples = work.nAFSeconds;
    for (const auto& [begin, episode] : fibrillation)
        fibrillationSamples += episode.End - episode.Begin;
    // The burden is the fibrillation time in thousandths of the span from first to last beat,
    // capped at 1000. For example, 300000 of 1200000 samples give 0.25, stored as 250. A single
    // beat has a span of 0 and gives a burden of 0.
    if (!beats.empty()) {
        const int64_t span = static_cast<int64_t>(beats.back().R) - beats.front().R;
        const float burden = span != 0 ? static_cast<float>(fibrillationSamples) / static_cast<float>(span) : 0.0f;
        work.nAFBurden = std::min(static_cast<int32_t>(burden * 1000.0f), 1000);
    }
    work.nAFSeconds = static_cast<int32_t>(rate > 0 ? fibrillationSamples / rate : 0);

    // A start value above any expected rate lets the first valid minute take its place.
    work.nSlowestMinuteHR = 1000;
    for (const classic::SHRInfo& minute : minutes) {
        // CalcHR marks a minute without heart rates with -1. Taken as a rate, that mark would win
        // as the slowest minute.
        if (minute.nMinHR == -1 || minute.nMaxHR == -1)
            continue;
        if (minute.nMeanHR > work.nFastestMinuteHR) {
            work.nFastestMinuteHR = minute.nMeanHR;
            work.nFastestMinuteRPos = minute.nRPos;
        }
        if (minute.nMeanHR < work.nSlowestMinuteHR) {
            work.nSlowestMinuteHR = minute.nMeanHR;
            work.nSlowestMinuteRPos = minute.nRPos;
        }
    }

    // The check keeps the division below from dividing by zero. Each row of the table weighs the
    // same in the mean, however many beats it holds.
    if (!qtMinutes.empty()) {
        int64_t qt = 0;
        int64_t qtc = 0;
        for (const classic::SQTCalcResult& minute : qtMinutes) {
            qt += minute.nMeanQT;
            qtc += minute.nMeanQTc;
            work.nMaxQT = std::max(work.nMaxQT, minute.nMaxQT);
            work.nMaxQTc = std::max(work.nMaxQTc, minute.nMaxQTc);
        }
        const auto n = static_cast<int64_t>(qtMinutes.size());
        work.nMeanQT = static_cast<int32_t>(qt / n);
        work.nMeanQTc = static_cast<int32_t>(qtc / n);
    }

    for (const auto& [position, event] : pacing) {
        int32_t* kind = event.Type == EVENT_PACE_ATRIAL        ? &work.nAPaceBeats
                        : event.Type == EVENT_PACE_VENTRICULAR ? &work.nVPaceBeats
                        : event.Type == EVENT_PACE_DUAL        ? &work.nDPaceBeats
                                                               : nullptr;
        // Other types in this map, such as the pacing failures added by AnalysisPace, count
        // neither by kind nor in the total.
        if (kind != nullptr) {
            ++*kind;
            ++work.nPaceBeats;
        }
    }

    // The record may have changed since it was copied, so only this calculation's own words are
    // written and a result stored by CalHRVOverview meanwhile is kept.
    CAutoLock lock(d->m_csOverview);
    OverviewTakeOtherWords(work, d->m_overviewInfo);
}

// Runs the whole overview in order on the calling thread. CalHRVOverview reports 5 and 15 percent
// itself, which fall between the 0 and 40 sent here.
void CFileCtrlEx::CalcOverView()
{
    d->ClearOverview();
    d->ReportPercent(kOverviewProgressKind, 0);
    CalHRVOverview();
    d->ReportPercent(kOverviewProgressKind, 40);
    CalOtherOverview();
    d->ReportPercent(kOverviewProgressKind, 60);
    CalcHourHR();
    d->ReportPercent(kOverviewProgressKind, 100);
}

// Runs everything as one pool job, where BeginCalOverview splits the work into three. The job
// holds a bare pointer, so the controller must outlive it.
void CFileCtrlEx::BeginAnalysisOverview()
{
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnalOverViewThread, this);
}

long CFileCtrlEx::AnalOverViewThread(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    self->CalcOverView();
    self->d->ReportPercent(kOverviewJobEndKind, 100);
    return 0;
}

void CFileCtrlEx::BeginCalOverview()
{
    // Clearing comes before any job is posted. Done later, it could wipe words that a quick job
    // had already stored.
    d->ClearOverview();
    {
        CAutoLock lock(d->m_csOverview);
        d->m_overviewJob = SOverviewJob{this, d->m_hSummaryMainDlg.load()};
    }
    CThreadManager* pool = CThreadManager::GetInstance();
    pool->PostThreadPool(&CFileCtrlEx::CalHourInfoThreadProc, this);
    // Both jobs get the address of a member of the controller's state, not of a local, so it
    // remains valid after this method returns.
    pool->PostThreadPool(&CFileCtrlEx::CalHRVOverViewThreadProc, &d->m_overviewJob);
    pool->PostThreadPool(&CFileCtrlEx::CalOtherOverviewThreadProc, &d->m_overviewJob);
}

namespace {

// The controller of an overview job's record (read under the record's lock: a new
// BeginCalOverview may fill the record while an older job starts).
CFileCtrlEx* OverviewJobController(void* job, CCriticalSection& lock)
{
    CAutoLock guard(lock);
    return static_cast<CFileCtrlEx::SOverviewJob*>(job)->controller;
}

}  // namespace

long CFileCtrlEx::CalHRVOverViewThreadProc(void* job)
{
    // A job record without a controller makes the job end without doing anything.
    if (CFileCtrlEx* controller = OverviewJobController(job, GetInstance()->d->m_csOverview))
        controller->CalHRVOverview();
    return 0;
}

long CFileCtrlEx::CalOtherOverviewThreadProc(void* job)
{
    if (CFileCtrlEx* controller = OverviewJobController(job, GetInstance()->d->m_csOverview))
        controller->CalOtherOverview();
    return 0;
}

// Returns a copy taken under the lock, so the caller sees no half-written set of words, though one
// of the two calculations may still be running.
classic::SOverViewInfo CFileCtrlEx::GetSOverviewInfo() const
{
    CAutoLock lock(d->m_csOverview);
    return d->m_overviewInfo;
}

// Replaces the whole record, including the word ClearOverview keeps. A calculation still running
// will later store its own words over it.
void CFileCtrlEx::SetSOverviewInfo(const classic::SOverViewInfo& overview)
{
    CAutoLock lock(d->m_csOverview);
    d->m_overviewInfo = overview;
}
