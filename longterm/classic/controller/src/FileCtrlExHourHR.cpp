// The hourly heart-rate table of the older data controller: one labelled record per clock hour of
// the recording with heart rates, beat classes, pacing, QT, events and the largest ST level per
// lead, rebuilt whole from copies of the result containers.
#include "ClassicFolds.h"
#include "FileCtrlExCaseCopy.h"

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kHourTableReadyMessage = 1188;  // WM_USER + 164
constexpr int kHourTableHourMs = 3600000;

// "%d:00" of an hour of the day.
std::string HourTableFullHour(int hour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d:00", hour % 24);
    return text;
}

// The two-digit hour of a time text ("08" of "08:23:15").
std::string HourTableTwoDigits(int hour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", hour % 24);
    return text;
}

// The figures of the working record while an hour is walked.
struct HourTableFold {
    classic_folds::RateFold rates;
    classic_folds::QtFold qt{0};
    int beats = 0;
    int ventricular = 0;
    int supraventricular = 0;
    int paced = 0, atrial = 0, ventricularPaced = 0, dual = 0, failures = 0;

    void AddPace(int type)
    {
        switch (type) {
        case EVENT_PACE_FAILURE: ++failures; break;
        case EVENT_PACE_ATRIAL: ++atrial; break;
        case EVENT_PACE_VENTRICULAR: ++ventricularPaced; break;
        case EVENT_PACE_DUAL: ++dual; break;
        default: return;
        }
        ++paced;
    }
    void Fill(classic::SHourHRInfo& record) const
    {
        record.nMeanHR = rates.Mean();
        record.nMaxHR = rates.Maximum();
        record.nMinHR = rates.Minimum();
        record.nBeats = beats;
        record.nVBeats = ventricular;
        record.nSBeats = supraventricular;
        record.nPaceBeats = paced;
        record.nAPace = atrial;
        record.nVPace = ventricularPaced;
        record.nDPace = dual;
        record.nPaceFail = failures;
        int32_t* max[3] = {&record.nMaxQT, &record.nMaxQTc, &record.nMaxQTd};
        int32_t* min[3] = {&record.nMinQT, &record.nMinQTc, &record.nMinQTd};
        int32_t* mean[3] = {&record.nMeanQT, &record.nMeanQTc, &record.nMeanQTd};
        for (int k = 0; k < 3; ++k) {
            *max[k] = qt.maximum[k];
            *min[k] = qt.minimum[k];
            *mean[k] = qt.Mean(k);
        }
    }
};

// The column of an event type in the table: one of nEvent's, the pauses, the tachycardia or the
// bradycardia counts; null for the types the table does not show.
int32_t* HourTableEventColumn(classic::SHourHRInfo& record, int type)
{
    if (type >= EVENT_VPB && type <= EVENT_R_ON_T)
        return &record.nEvent[type - EVENT_VPB];
    if (type >= EVENT_SVPB && type <= EVENT_SVT)
        return &record.nEvent[7 + type - EVENT_SVPB];
    switch (type) {
    case EVENT_PAUSE: return &record.nPauses;
    case EVENT_TACHYCARDIA: return &record.nTachyEvents;
    case EVENT_BRADYCARDIA: return &record.nBradyEvents;
    default: return nullptr;
    }
}

}  // namespace

void CFileCtrlEx::CalcHourHR()
{
    const std::vector<classic::tagDecResult> beats = classic_case_copy::Beats(*d);
    std::vector<classic::SHourHRInfo> table;
    if (beats.empty()) {
        CAutoLock lock(d->m_csHourHR);
        d->m_vecHourHRInfo.clear();
        return;
    }
    const std::map<int, classic::SEvent> pacing = classic_case_copy::PaceEvents(*d);
    classic::QTResultMap qt;
    {
        CAutoLock qtLock(d->m_csQTResult);
        qt = d->m_mapQTResult;
    }
    CVelmoraDateTime begin;
    GetBeginTime(begin);
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    const auto timeOf = [&begin, rate](int position) {
        int64_t time = 0;
        CGlobe::Point2Time(time, begin, position, rate);
        return time;
    };
    const auto hourOf = [&timeOf](int position) { return CVelmoraDateTime::MsOf(timeOf(position)) / kHourTableHourMs; };

    // The begin and end texts; the end is the time of the recording's frame count.
    const std::string beginText = begin.Format("%H:%M:%S", nullptr);
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    const int channels = record.LeadType > 0 ? record.LeadType : std::max(wave.LeadType, 1);
    const int64_t frames = static_cast<int64_t>(GetFileLen() / (static_cast<uint64_t>(channels) * 2));
    int64_t endTime = 0;
    std::string endText;
    CGlobe::Point2Time(endTime, endText, begin, static_cast<int>(std::min<int64_t>(frames, INT32_MAX)), rate);
    const std::string endHourText = endText.substr(0, endText.find(':'));

    const double perMinute = static_cast<double>(rate) * 60.0;
    const int beginHour = CVelmoraDateTime::MsOf(begin.GetDateTime()) / kHourTableHourMs;
    int previousHour = beginHour;
    std::string previousText = HourTableTwoDigits(beginHour);
    bool firstRecord = true;
    bool endHourSeen = false;
    int previousType = classic::TEMPLATE_N;
    HourTableFold fold;
    const auto add = [&](const classic::tagDecResult& beat) {
        if (const auto at = pacing.find(beat.R); at != pacing.end())
            fold.AddPace(at->second.Type);
        if (const auto at = qt.find(beat.R); at != qt.end())
            fold.qt.Add(at->second);
        if (beat.TemplateType == classic::TEMPLATE_V)
            ++fold.ventricular;
        else if (beat.TemplateType == classic::TEMPLATE_S)
            ++fold.supraventricular;
        // Beats after an artefact, artefacts and beats without an RR interval give no heart rate.
        if (previousType != classic::TEMPLATE_A && beat.TemplateType != classic::TEMPLATE_A && beat.RR > 0)
            fold.rates.Add(static_cast<float>(perMinute / beat.RR));
        if (beat.TemplateType != classic::TEMPLATE_A)
            ++fold.beats;
        previousType = beat.TemplateType;
    };

    for (size_t i = 0; i < beats.size(); ++i) {
        const classic::tagDecResult& beat = beats[i];
        const bool lastBeat = i + 1 == beats.size();
        int hour = hourOf(beat.R);
        const std::string hourText = HourTableTwoDigits(hour);
        if (hour == previousHour && !lastBeat) {
            add(beat);
            continue;
        }
        if (hour < previousHour)
            hour += 24;  // midnight passed
        const int gap = hour - previousHour;
        std::string label;
        if (firstRecord) {
            if (gap == 1)
                label = beginText + "--" + hourText + ":00";
            else if (gap >= 2)
                label = beginText + "--" + HourTableFullHour(previousHour + 1);
            else
                label = beginText + "--" + endText;
            firstRecord = false;
        } else {
            const std::string endPart = gap >= 2 ? HourTableFullHour(previousHour + 1) : hourText + ":00";
            label = previousText + ":00--" + endPart;
            if (hourText == endHourText) {
                if (endHourSeen)
                    label = previousText + ":00--" + endText;
                endHourSeen = true;
            }
            if (lastBeat)
                label = previousText + ":00--" + endText;
        }
        previousText = hourText;
        // The last beat counts in the record it closes: its heart rate, beat, class, pacing and QT.
        if (lastBeat)
            add(beat);
        classic::SHourHRInfo closed;
        closed.strTime = std::move(label);
        fold.Fill(closed);
        table.push_back(std::move(closed));
        for (int skipped = previousHour + 1; skipped < hour; ++skipped) {
            classic::SHourHRInfo placeholder;
            placeholder.strTime = HourTableFullHour(skipped) + "--" + HourTableFullHour(skipped + 1);
            table.push_back(std::move(placeholder));
        }
        previousHour = hour >= 24 ? hour - 24 : hour;
        fold = HourTableFold{};
        if (!lastBeat)
            add(beat);
    }

    // Record k stands for the k-th clock hour from the begin time's hour; the last one also holds
    // everything up to the last beat. An event or episode counts in the record of its begin.
    const auto hourNumber = [&timeOf](int position) {
        const int64_t time = timeOf(position);
        return static_cast<int64_t>(CVelmoraDateTime::DaysOf(time)) * 24 + CVelmoraDateTime::MsOf(time) / kHourTableHourMs;
    };
    const int64_t firstHour = hourNumber(0);
    const int lastR = beats.back().R;
    const auto recordOf = [&](int position) -> classic::SHourHRInfo* {
        if (position < 0 || position > lastR)
            return nullptr;
        const int64_t k = hourNumber(position) - firstHour;
        if (k < 0)
            return nullptr;
        return &table[static_cast<size_t>(std::min<int64_t>(k, static_cast<int64_t>(table.size()) - 1))];
    };

    for (const auto& [type, events] : classic_case_copy::Events(*d)) {
        for (const classic::SEvent& event : events) {
            classic::SHourHRInfo* target = recordOf(event.Begin);
            int32_t* column = target != nullptr ? HourTableEventColumn(*target, type) : nullptr;
            if (column == nullptr)
                continue;
            ++*column;
            if (type == EVENT_TACHYCARDIA)
                target->nTachyBeats += classic_case_copy::EventBeats(beats, event.Begin, event.End);
            else if (type == EVENT_BRADYCARDIA)
                target->nBradyBeats += classic_case_copy::EventBeats(beats, event.Begin, event.End);
        }
    }

    std::map<int, std::map<int, classic::SEvent>> episodes;
    {
        CAutoLock lock(d->m_csSTEvent);
        episodes = d->m_mapSTEvent;
    }
    const int leads = std::clamp(wave.LeadType, 0, 12);
    for (int lead = 0; lead < leads; ++lead) {
        const auto channel = episodes.find(lead);
        if (channel == episodes.end())
            continue;
        for (const auto& [start, episode] : channel->second) {
            classic::SHourHRInfo* target = recordOf(episode.Begin);
            if (target != nullptr && std::abs(episode.STLevel) > std::abs(target->nSTLevel[lead]))
                target->nSTLevel[lead] = episode.STLevel;
        }
    }

    CAutoLock lock(d->m_csHourHR);
    d->m_vecHourHRInfo = std::move(table);
}

void CFileCtrlEx::BeginCalcHourHR(platform::WindowPoster window)
{
    {
        std::lock_guard<std::mutex> lock(d->m_hourHRWndLock);
        d->m_hHourHRWnd = std::move(window);
    }
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::CalcHourHRProc, this);
}

long CFileCtrlEx::CalcHourHRProc(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    // Rebuilds started here never overlap. The table's own lock is held only while the new table
    // is put in place: a rebuild takes the recording lock (the file's length), and a full run
    // holds that lock while it rebuilds the table.
    CAutoLock lock(self->d->m_csHourHRRebuild);
    self->CalcHourHR();
    platform::WindowPoster window;
    {
        std::lock_guard<std::mutex> guard(self->d->m_hourHRWndLock);
        window = self->d->m_hHourHRWnd;
    }
    if (window)
        window(kHourTableReadyMessage, 0, 0, nullptr);
    return 0;
}

long CFileCtrlEx::CalHourInfoThreadProc(void* controller)
{
    static_cast<CFileCtrlEx*>(controller)->CalcHourHR();
    return 0;
}

std::vector<classic::SHourHRInfo> CFileCtrlEx::GetHourHRInfo() const
{
    CAutoLock lock(d->m_csHourHR);
    return d->m_vecHourHRInfo;
}
