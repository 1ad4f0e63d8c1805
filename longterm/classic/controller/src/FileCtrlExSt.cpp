// ST of the older data controller: the engine's one-beat ST measurement over the recording into
// the per-beat ST map (each lead's level at its channel position), the per-minute means, the ST
// episodes and their editing, and the ST burden table over the depression episodes.
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/EventHeartRate.h>
#include <HolterEngine/HolterSTAnalyse.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// First argument of the progress callback while a run is under way; the end kind below is sent
// once, after the summary of a pool job.
constexpr int kStProgressKind = 1;
constexpr int kStJobEndKind = 11;
constexpr int kStElevation = 30;
constexpr int kStDepression = 31;
constexpr int kStMeasuredShare = 85;   // percent of the run the beat loop reports up to
// The burden table has hour rows 0 to 23, followed by the mean in row 24 and the total in row 25,
// so the hour count is also the index of the first summary row.
constexpr int kStHoursOfDay = 24;
constexpr int kStMeanRow = 24;
constexpr int kStTotalRow = 25;

// The one-beat ST measurement of the recording: the controller's recording, rate and channels,
// the case's AD gain and the measuring points of the settings store.
holter_engine::STMeasureSetup StSetupOf(const CFileCtrlEx& controller, const CFileCtrlEx::Impl& state)
{
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    ::SCfgST points;
    // Without a settings store the measuring points keep the values they were constructed with.
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgST(points);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    holter_engine::STMeasureSetup setup;
    setup.calST = state.m_alg.calST;
    setup.path = state.m_strWavePath;
    // A recording that reports no leads is still measured as one channel.
    setup.channels = std::max<int>(wave.LeadType, 1);
    setup.sampleRate = wave.SampleRate;
    setup.adGain = open != nullptr ? open->GetADGain() : 0;
    setup.basePoint = points.BasePoint;
    setup.measurePoint = points.MeasuerPoint;
    setup.thirdPoint = points.ThirdPoint;
    return setup;
}

// The record of the last measured beat: each lead's level at its channel position, for the
// channels the recording has (the 8-lead table reaches position 11).
classic::SSTResult StRecordOf(const holter_engine::STWindowMeasure& measure, int r, int channels, bool normal)
{
    classic::SSTResult record;
    record.nRPos = r;
    const std::vector<int>& leads = measure.Leads();
    for (size_t lead = 0; lead < leads.size(); ++lead) {
        const int position = leads[lead];
        // Leads outside the recording or the table are skipped, and their positions keep the
        // record's initial values.
        if (position >= channels || position >= classic::kTIBColumns)
            continue;
        const int16_t level = measure.Level(static_cast<int>(lead));
        record.sRawLevel[position] = level;
        // The raw level is kept for each beat, but the level used by the means, episodes and
        // burden is 0 unless the beat is normal. AnalysisShortST can later bring the raw level
        // back.
        record.sLevel[position] = normal ? level : 0;
    }
    return record;
}

// ceiling(rate x 60 / mean RR) in single precision; 0 without a mean RR.
int StHeartRate(int rate, int meanRR)
{
    return holter_engine::HeartRateOfRR(rate, meanRR, INT_MAX);
}

// The mean RR of an episode from `begin` to `end`: the beat's RR at begin when both are equal,
// else the length over the beats from the one at or after begin up to the first at or after end.
int StMeanRR(const classic::BeatMap& beats, int begin, int end)
{
    if (begin == end) {
        const auto it = beats.find(begin);
        return it != beats.end() ? it->second.RR : 0;
    }
    // The beat at end itself is not counted: with beats at 1000, 1200, 1400, 1600 and 1800, begin
    // 1000 and end 1800 give 801 / 4 = 200. begin must not lie after end, because std::distance
    // needs last to be reachable from first.
    const auto first = beats.lower_bound(begin);
    const auto last = beats.lower_bound(end);
    const auto count = first == beats.end() ? 0 : std::distance(first, last);
    return count > 0 ? static_cast<int>((static_cast<int64_t>(end) - begin + 1) / count) : 0;
}

// Marks the ST page and the overview summary changed.
void StMarkChanged(CFileCtrlEx& controller)
{
    // The methods that edit episodes call this once their episode lock has been released.
    for (int window : {2, 3, 5, 10, 11})
        controller.SetWndState(static_cast<classic::EUpdateWnd>(window), 1);
    controller.SetAnalysisState(static_cast<classic::EAnalysisType>(1), 1);
}

// The median of a 6-second window: the value at count / 2 of the values sorted ascending.
int StMedian(std::vector<int16_t>& values)
{
    // Sorts the caller's vector in place and needs at least one value. With an even count the
    // upper of the two middle values is taken: index 2 of four.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// ---- measurement ----

void CFileCtrlEx::AnalysisST()
{
    // The recording lock first, as every analysis run takes it.
    CAutoLock recording(d->m_csWaveFile);
    // Both locks stay held until the summary at the end has run. CalcST and the other steps take
    // the result lock again on this thread, so the critical section has to be recursive.
    CAutoLock results(d->m_csSTResult);
    // Cleared before the recording is opened, so a failed opening leaves no levels from an earlier
    // run.
    d->m_mapSTCalcRst.clear();
    if (!d->RecordingOpens())
        return;
    const holter_engine::STMeasureSetup setup = StSetupOf(*this, *d);
    const int channels = setup.channels;
    // The beats are copied so that the beat lock is released before the long measuring loop
    // starts.
    std::vector<std::pair<int32_t, int32_t>> beats;  // R and template type
    {
        CAutoLock lock(d->m_csDecResult);
        beats.reserve(d->m_mapDecResult.size());
        for (const auto& [r, beat] : d->m_mapDecResult)
            beats.emplace_back(r, beat.TemplateType);
    }
    const int total = static_cast<int>(beats.size());
    // Half a second in samples, for example 100 at a rate of 200; the measured window starts this
    // far before the R position.
    const int half = static_cast<int16_t>(setup.sampleRate) / 2;
    holter_engine::STWindowMeasure measure(setup);
    int counted = 0;
    int reported = 0;
    for (const auto& [r, type] : beats) {
        const int64_t first = static_cast<int64_t>(r) - half;
        // A beat too close to the start of the recording for a full half second before it gets no
        // entry in the map.
        if (first < 0)
            continue;
        // A beat that cannot be measured gets no entry either, so later steps see only measured
        // beats.
        if (measure.Measure(first))
            d->m_mapSTCalcRst[r] = StRecordOf(measure, r, channels, type == classic::TEMPLATE_N);
        // Beat 200 of 1000 gives 200 * 85 / 1000 = 17 percent. The product is formed in 64 bits,
        // and total cannot be 0 inside this loop.
        const int percent = static_cast<int>(static_cast<int64_t>(counted) * kStMeasuredShare / total);
        ++counted;
        // Reporting only when the whole percent changes keeps the number of callbacks small,
        // however many beats there are.
        if (percent != reported) {
            d->ReportPercent(kStProgressKind, percent);
            reported = percent;
        }
    }
    // The callback is copied under its lock and called after the lock is released, so it is free
    // to replace the registered callback without blocking on this mutex.
    PercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(d->m_callBackLock);
        callBack = d->m_funAnalysisPercent;
    }
    SummeryForST(callBack, kStMeasuredShare);
}

void CFileCtrlEx::AnalysisShortST(int r)
{
    CAutoLock recording(d->m_csWaveFile);
    CAutoLock results(d->m_csSTResult);
    const auto known = d->m_mapSTCalcRst.find(r);
    if (known != d->m_mapSTCalcRst.end()) {
        // The beat is already measured, so nothing is read from the recording. Copying the raw
        // levels over makes a beat count whose levels were held at 0 because it was not normal.
        std::copy(std::begin(known->second.sRawLevel), std::end(known->second.sRawLevel),
                  std::begin(known->second.sLevel));
        return;
    }
    if (!d->RecordingOpens())
        return;
    const holter_engine::STMeasureSetup setup = StSetupOf(*this, *d);
    holter_engine::STWindowMeasure measure(setup);
    // A beat near the start is measured from sample 0 here, whereas AnalysisST skips it.
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(r) - static_cast<int16_t>(setup.sampleRate) / 2, 0);
    // Passing true stores the measured level as the used one, whatever the beat's template type.
    if (measure.Measure(first))
        d->m_mapSTCalcRst[r] = StRecordOf(measure, r, setup.channels, true);
}

// ---- summary ----

void CFileCtrlEx::SummeryForST(PercentCallBack callBack, int start)
{
    // The remaining percent is shared by three steps: from 85 the reports are 90, 95 and 100, from
    // 0 they are 33, 66 and 100. The last is written as 100 so that rounding cannot leave it
    // short.
    const int step = (100 - start) / 3;
    CalcST();
    if (callBack)
        callBack(kStProgressKind, start + step);
    // Episodes have to be found before AnalysisTIB, which walks them to work out the burden.
    AnalysisSTEvent();
    if (callBack)
        callBack(kStProgressKind, start + 2 * step);
    AnalysisTIB();
    if (callBack)
        callBack(kStProgressKind, 100);
}

void CFileCtrlEx::BeginAnalysisST()
{
    // The job receives the bare pointer, so the controller must outlive it.
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnaSTThreadProc, this);
}

long CFileCtrlEx::AnaSTThreadProc(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    PercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(self->d->m_callBackLock);
        callBack = self->d->m_funAnalysisPercent;
    }
    // Nothing is measured here: the summary is rebuilt from the levels already in the map, so
    // progress starts at 0.
    self->SummeryForST(callBack, 0);
    if (callBack)
        callBack(kStJobEndKind, 100);
    return 0;
}

void CFileCtrlEx::CalcST()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int64_t perMinute = static_cast<int64_t>(wave.SampleRate) * 60;
    CAutoLock results(d->m_csSTResult);
    std::vector<classic::SSTResult>& table = d->m_vecSTResult;
    table.clear();
    if (perMinute <= 0 || d->m_mapSTCalcRst.empty())
        return;
    // Minutes are counted from the first measured beat, not from the start of the recording.
    int32_t start = d->m_mapSTCalcRst.begin()->first;
    int64_t sums[classic::kTIBColumns] = {};
    int count = 0;
    for (const auto& [r, beat] : d->m_mapSTCalcRst) {
        const int64_t minutes = (static_cast<int64_t>(r) - start) / perMinute;
        if (minutes == 0) {
            for (int c = 0; c < classic::kTIBColumns; ++c)
                sums[c] += beat.sLevel[c];
            ++count;
            continue;
        }
        classic::SSTResult minute;
        minute.nRPos = start;
        // count is at least 1 here, because the first beat falls in minute 0 of its own window and
        // each later window starts with one beat. The mean is truncated toward zero.
        for (int c = 0; c < classic::kTIBColumns; ++c)
            minute.sLevel[c] = static_cast<int16_t>(sums[c] / count);
        table.push_back(minute);
        // Minutes without beats are filled with default records: a beat 3.4 minutes after the
        // start gives minutes = 3, so one mean and two empty records are added.
        table.resize(table.size() + static_cast<size_t>(minutes - 1));
        // The next minute starts at this beat and not at a multiple of the minute, so its sums
        // begin with the beat's own levels.
        start = r;
        for (int c = 0; c < classic::kTIBColumns; ++c)
            sums[c] = beat.sLevel[c];
        count = 1;
    }
}

// ---- episodes ----

void CFileCtrlEx::AnalysisSTEvent()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    const int channels = std::min<int>(std::max<int>(wave.LeadType, 1), classic::kTIBColumns);
    classic::SCfgST cfg;
    classic::GetCfgST(cfg);
    // The limits are scaled by ten to match the stored levels: a setting of -1.0 is compared as
    // -10.
    const float down = cfg.Down * 10.0f;
    const float up = cfg.Up * 10.0f;
    CAutoLock results(d->m_csSTResult);
    // Results, episodes, beats: AnalysisTIB takes these three locks in the same order, and a
    // different order in either could deadlock.
    CAutoLock events(d->m_csSTEvent);
    CAutoLock beats(d->m_csDecResult);
    d->m_mapSTEvent.clear();
    if (rate <= 0)
        return;
    const classic::STResultMap& levels = d->m_mapSTCalcRst;
    std::vector<classic::SEvent> candidates;
    for (int c = 0; c < channels; ++c) {
        candidates.clear();
        // The class of the preceding beat; 0 means that no episode is open on this lead.
        int previous = 0;
        int32_t begin = 0;
        int32_t previousR = 0;
        float sum = 0.0f;
        int count = 0;
        // Ends the open episode and keeps it only if it lasts at least MinTime in whole seconds:
        // at a rate of 200, from 1000 to 13000 is 60. It reads previous as the type, so it must
        // run before previous is updated. The sums are reset either way.
        const auto close = [&](int32_t end) {
            if ((static_cast<int64_t>(end) - begin) / rate >= cfg.MinTime) {
                classic::SEvent episode;
                episode.Type = previous;
                episode.Begin = begin;
                episode.End = end;
                episode.STLevel = static_cast<int16_t>(count != 0 ? static_cast<int>(sum / static_cast<float>(count)) : 0);
                episode.Channel = c;
                episode.nHeartRate = StHeartRate(rate, StMeanRR(d->m_mapDecResult, begin, end));
                candidates.push_back(episode);
            }
            sum = 0.0f;
            count = 0;
        };
        for (const auto& [r, beat] : levels) {
            const int16_t level = beat.sLevel[c];
            // Both limits are inclusive, and depression is tested first, so it wins if the limits
            // should ever overlap.
            const int kind = level <= down ? kStDepression : (level >= up ? kStElevation : 0);
            if (kind != previous) {
                // The episode ends at the last beat that still belonged to it, not at the beat
                // that broke it.
                if (previous != 0)
                    close(previousR);
                // A new episode begins at this beat, also where the class switches directly
                // between elevation and depression: two episodes of one lead never share a begin.
                if (kind != 0) {
                    begin = r;
                    sum = level;
                    count = 1;
                }
            } else if (kind != 0) {
                sum += level;
                ++count;
            }
            previous = kind;
            previousR = r;
        }
        // An episode still running at the final beat is closed here, as no change of class will do
        // it.
        if (previous != 0)
            close(previousR);
        // Episodes of one type less than GapTime apart merge into the first.
        std::vector<classic::SEvent> merged;
        for (const classic::SEvent& episode : candidates) {
            if (!merged.empty()) {
                classic::SEvent& last = merged.back();
                // Only the directly preceding episode is compared, so one of the other type in
                // between prevents a merge. The gap is in whole seconds: 1000 samples at a rate of
                // 200 are 5, which merges when GapTime is 6.
                if (episode.Type == last.Type && (episode.Begin - last.End) / rate < cfg.GapTime) {
                    // The two levels are averaged without regard to length: -20 and -31 give -51 /
                    // 2 = -25.
                    last.STLevel = static_cast<int16_t>((last.STLevel + episode.STLevel) / 2);
                    last.End = episode.End;
                    continue;
                }
            }
            merged.push_back(episode);
        }
        // Leads without episodes get no entry in the map.
        if (merged.empty())
            continue;
        std::map<int, classic::SEvent>& lead = d->m_mapSTEvent[c];
        for (const classic::SEvent& episode : merged)
            lead.emplace(episode.Begin, episode);
    }
}

void CFileCtrlEx::InsertSTEvent(classic::SEvent& event)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    {
        CAutoLock events(d->m_csSTEvent);
        CAutoLock beats(d->m_csDecResult);
        // The begin moves to the first beat strictly after it: with beats at 1000 and 1200, a
        // begin of 1000 becomes 1200. If no beat follows, the method returns without inserting or
        // marking anything.
        const auto next = d->m_mapDecResult.upper_bound(event.Begin);
        if (next == d->m_mapDecResult.end())
            return;
        event.Begin = next->first;
        int meanRR = 0;
        if (event.Begin < event.End) {
            meanRR = StMeanRR(d->m_mapDecResult, event.Begin, event.End);
        } else {
            // When the moved begin reaches or passes the end, the episode shrinks to that single
            // beat, and its own RR gives the heart rate.
            event.End = event.Begin;
            meanRR = next->second.RR;
        }
        event.nHeartRate = StHeartRate(wave.SampleRate, meanRR);
        // emplace does not overwrite, so an episode of this lead that already begins at the same
        // beat is kept.
        d->m_mapSTEvent[event.Channel].emplace(event.Begin, event);
    }
    StMarkChanged(*this);
    OnNotifyUpdate();
}

void CFileCtrlEx::DeleteSTEvent(classic::SEvent& event, int notify)
{
    {
        CAutoLock events(d->m_csSTEvent);
        const auto lead = d->m_mapSTEvent.find(event.Channel);
        if (lead != d->m_mapSTEvent.end()) {
            // Channel and begin alone identify the episode; the other fields of the event are
            // ignored.
            lead->second.erase(event.Begin);
            if (lead->second.empty())
                d->m_mapSTEvent.erase(lead);
        }
    }
    StMarkChanged(*this);
    if (notify != 0)
        OnNotifyUpdate();
}

void CFileCtrlEx::ModifySTEvent(classic::SEvent& event, classic::SEvent& old)
{
    {
        CAutoLock events(d->m_csSTEvent);
        const auto lead = d->m_mapSTEvent.find(old.Channel);
        // The old episode must go first: when channel and begin are unchanged, emplace would
        // otherwise find the key taken and drop the edit.
        if (lead != d->m_mapSTEvent.end())
            lead->second.erase(old.Begin);
        d->m_mapSTEvent[event.Channel].emplace(event.Begin, event);
    }
    StMarkChanged(*this);
    OnNotifyUpdate();
}

// ---- queries ----

std::vector<classic::SSTResult> CFileCtrlEx::GetSTRst() const
{
    CAutoLock lock(d->m_csSTResult);
    return d->m_vecSTResult;
}

// The caller provides room for the whole table; GetSTRstNum gives the number of records.
void CFileCtrlEx::GetSTRst(classic::SSTResult* out)
{
    CAutoLock results(d->m_csSTResult);
    std::copy(d->m_vecSTResult.begin(), d->m_vecSTResult.end(), out);
}

int CFileCtrlEx::GetSTRstNum()
{
    CAutoLock results(d->m_csSTResult);
    return static_cast<int>(d->m_vecSTResult.size());
}

std::map<int, std::map<int, classic::SEvent>> CFileCtrlEx::GetSTEvent() const
{
    CAutoLock events(d->m_csSTEvent);
    return d->m_mapSTEvent;
}

void CFileCtrlEx::SetSTEvent(const std::map<int, std::map<int, classic::SEvent>>& episodes)
{
    CAutoLock events(d->m_csSTEvent);
    d->m_mapSTEvent = episodes;
}

// Writes the episodes one after another by ascending channel and then begin. The caller's array
// needs room for GetSTEventNum entries.
void CFileCtrlEx::GetSTEvent(classic::SEvent* out)
{
    CAutoLock events(d->m_csSTEvent);
    for (const auto& [channel, episodes] : d->m_mapSTEvent)
        for (const auto& [begin, episode] : episodes)
            *out++ = episode;
}

int CFileCtrlEx::GetSTEventNum()
{
    CAutoLock events(d->m_csSTEvent);
    size_t total = 0;
    for (const auto& [channel, episodes] : d->m_mapSTEvent)
        total += episodes.size();
    return static_cast<int>(total);
}

void CFileCtrlEx::GetSTCalcRst(classic::SSTCalcRst* out)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int channels = std::min<int>(std::max<int>(wave.LeadType, 1), classic::kTIBColumns);
    CAutoLock results(d->m_csSTResult);
    for (const auto& [r, beat] : d->m_mapSTCalcRst) {
        for (int c = 0; c < channels; ++c) {
            // The counters are added to and not reset, so the caller sets them to 0 beforehand and
            // provides one entry per channel.
            ++out[c].nTotal;
            // A level of 0 counts as non-negative, which includes the beats whose level was set to
            // 0 for not being normal.
            if (beat.sLevel[c] < 0)
                ++out[c].nNegative;
            else
                ++out[c].nNonNegative;
        }
    }
}

// Hands out the live map, not a copy, so the caller should hold the lock from GetSTResultLock
// while using it.
classic::STResultMap& CFileCtrlEx::GetMapSTCalcRst() { return d->m_mapSTCalcRst; }

CCriticalSection& CFileCtrlEx::GetSTResultLock() { return d->m_csSTResult; }

// ---- burden ----

namespace {

// hours = (R of the last beat - one window) / one hour, rounded up; kNoTIBHours without beats.
[[nodiscard]] int StBurdenHours(const classic::BeatMap& beats, int64_t window, int64_t hour)
{
    if (beats.empty() || hour <= 0)
        return CFileCtrlEx::kNoTIBHours;
    const int64_t span = static_cast<int64_t>(beats.rbegin()->first) - window;
    // At a rate of 200 an hour is 720000 samples and the window 1200: a last beat at 1500000
    // leaves a span of 1498800, which is 2 hours and a remainder, so 3.
    return static_cast<int>(span / hour + (span % hour != 0 ? 1 : 0));
}

}  // namespace

void CFileCtrlEx::AnalysisTIB()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int64_t window = static_cast<int64_t>(wave.SampleRate) * 6;
    const int64_t hour = static_cast<int64_t>(wave.SampleRate) * 3600;
    CAutoLock results(d->m_csSTResult);
    CAutoLock events(d->m_csSTEvent);
    CAutoLock beats(d->m_csDecResult);
    if (d->m_mapDecResult.empty() || hour <= 0)
        return;
    auto& table = d->m_tibHourInfo;
    for (auto& row : table)
        std::fill(std::begin(row), std::end(row), 0);
    std::vector<int16_t> values;
    for (auto& [channel, episodes] : d->m_mapSTEvent) {
        // A plain copy of the key for the window lambda (clang 14 cannot capture a binding).
        const int lead = channel;
        // Episodes can be set from outside with other channel numbers; this keeps them from
        // indexing past the table's columns.
        const bool column = lead >= 0 && lead < classic::kTIBColumns;
        for (auto& [begin, episode] : episodes) {
            // Reset before the type test, so elevation episodes end with a burden of 0 and not an
            // older value.
            episode.nSTBurden = 0;
            if (episode.Type != kStDepression || !column)
                continue;
            int64_t sum = 0;
            int64_t start = episode.Begin;
            values.clear();
            // Closes one window: its median goes into the episode's sum with its sign, and into
            // the table as an absolute value in the row of the hour in which the window starts.
            const auto closeWindow = [&, lead = lead]() {
                if (values.empty())
                    return;
                const int median = StMedian(values);
                sum += median;
                // One analysed day: a window past its 24 hours is in the episode's burden only.
                const int64_t row = start / hour;
                if (row < kStHoursOfDay)
                    table[row][lead] += std::abs(median);
                values.clear();
            };
            // The walk starts only if the episode's begin is itself a measured beat; otherwise the
            // burden stays 0.
            for (auto it = d->m_mapSTCalcRst.find(episode.Begin);
                 it != d->m_mapSTCalcRst.end() && it->first <= episode.End; ++it) {
                // A beat exactly six seconds after the start still belongs to the window: at a
                // rate of 200 and a start of 1000, beat 2200 is in and 2201 opens the next one.
                if (it->first - start > window) {
                    closeWindow();
                    start = it->first;
                }
                values.push_back(it->second.sLevel[lead]);
            }
            // The last window is usually shorter than six seconds and counts with its own median.
            closeWindow();
            episode.nSTBurden = static_cast<int32_t>(std::abs(sum));
        }
    }
    const int hours = StBurdenHours(d->m_mapDecResult, window, hour);
    if (hours == kNoTIBHours)
        return;
    const int channels = std::min<int>(std::max<int>(wave.LeadType, 1), classic::kTIBColumns);
    for (int k = 0; k < channels; ++k) {
        int32_t total = 0;
        for (int h = 0; h < kStHoursOfDay; ++h)
            total += table[h][k];
        table[kStTotalRow][k] = total;
        // The divisor is at least 1 even for a very short recording: at a rate of 200, a last beat
        // at 200 gives a span of -1000, whose remainder rounds hours up to 1.
        table[kStMeanRow][k] = total / (hours + 1);
    }
}

// Returns a pointer into the controller's own table, laid out row by row, so the caller must not
// free it and sees later runs change it.
const int* CFileCtrlEx::GetTIBList(int& hours, int& rows, int& columns)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock beats(d->m_csDecResult);
    hours = StBurdenHours(d->m_mapDecResult, static_cast<int64_t>(wave.SampleRate) * 6,
                          static_cast<int64_t>(wave.SampleRate) * 3600);
    // Without beats rows and columns are left as the caller set them, and hours is kNoTIBHours.
    if (!d->m_mapDecResult.empty()) {
        rows = classic::kTIBRows;
        columns = classic::kTIBColumns;
    }
    return &d->m_tibHourInfo[0][0];
}
