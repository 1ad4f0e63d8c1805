// The QRS and heart-rate statistics.
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include <HolterBase/Globe.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

#include <cmath>
#include <cstdlib>

namespace {

// Turns the table of detected beats into minute and hour records and then into one summary of the
// whole recording. Pass gathers beats in one Period for the open minute and one for the open hour,
// and stores a record when a beat with another clock value arrives. CalcQRSOverViewInfo walks the
// beats again for counts, shares and RR figures. CalcQTOverViewInfo reads the minute records
// instead of the beats, so the minute pass must run before it. InitParam supplies the tables,
// sample rate and begin time they work on. Progress runs to 30 in Pass, to 60 in the beat summary
// and on from there in the QT summary.
constexpr int kArtefact = TEMPLATE_A;
// Start value for a minimum, high enough for the first ordinary rate to replace it. Rates turns a
// minimum still at this value into 0.
constexpr float kNoMinHR = 1000.0f;

// A heart rate is the interval between two beats that were seen, with readable signal between
// them. An artefact is no beat; an unclassified beat (X) is one whose window the analysis could
// not read (the lead flat, noise larger than a QRS, a beat known only from another lead), or
// whose shape the user could not name: the detector may have fired on the disturbance itself,
// and beats hidden in it were not seen. Their intervals are left out of every rate (a cycle of
// two seconds across a noise burst in a rhythm of 110 per minute is no rate of 26), while the
// beats themselves are still counted.
bool EndsRatePairs(int type) { return type == kArtefact || type == TEMPLATE_X; }

// What one clock minute or hour gathers while it is open.
struct Period {
    // Becomes the Position of the stored record. It stays 0 in a first period that closes before a
    // beat fell into it.
    int firstR = 0;
    int clock = 0;          // minute of the day, or hour (may exceed 23 across midnight)
    double hrSum = 0;
    int hrCount = 0;
    float maxHR = 0;
    float minHR = kNoMinHR;
    int beats = 0;          // counted (non-artefact) beats
    // Artefacts are included here but not in beats, so the QT means must divide by this one. Ten
    // beats with two artefacts among them give summed 10 and beats 8.
    int summed = 0;         // beats whose QT values were summed
    int ventricular = 0;
    int supraventricular = 0;
    int32_t maxQT[3] = {kHolterNoHighestQT, kHolterNoHighestQT, kHolterNoHighestQT};
    int32_t minQT[3] = {kHolterNoLowestQT, kHolterNoLowestQT, kHolterNoLowestQT};
    int64_t sumQT[3] = {0, 0, 0};
    int16_t level[kHolterMaxLeads] = {};
    int16_t slope[kHolterMaxLeads] = {};

    // The caller decides whether the interval before the beat yields a rate. With rated false, hr
    // is ignored, while the QT, ST and beat figures still take the beat in.
    void Add(const tagDecResult& beat, bool rated, float hr)
    {
        // Pass sets firstR for a period that it opens at a beat, but the first minute and hour
        // open at the recording's begin time and get theirs here.
        if (summed == 0)
            firstR = beat.R;
        const int32_t qt[3] = {beat.QT, beat.QTc, beat.QTd};
        for (int k = 0; k < 3; ++k) {
            maxQT[k] = std::max(maxQT[k], qt[k]);
            minQT[k] = std::min(minQT[k], qt[k]);
            sumQT[k] += qt[k];
        }
        ++summed;
        for (int c = 0; c < kHolterMaxLeads; ++c) {
            // Keeps the largest deviation by size, with its sign: after 80, a level of -120
            // replaces it, and a later 100 does not.
            if (std::abs(beat.STLevel[c]) > std::abs(level[c]))
                level[c] = beat.STLevel[c];
            if (std::abs(beat.STSlope[c]) > std::abs(slope[c]))
                slope[c] = beat.STSlope[c];
        }
        if (beat.TemplateType == TEMPLATE_V)
            ++ventricular;
        if (beat.TemplateType == TEMPLATE_S)
            ++supraventricular;
        if (rated) {
            hrSum += hr;
            ++hrCount;
            maxHR = std::max(maxHR, hr);
            minHR = std::min(minHR, hr);
        }
        if (beat.TemplateType != kArtefact)
            ++beats;
    }
    void Rates(int32_t& mean, int32_t& low, int32_t& high) const
    {
        // The mean of the single rates, cut to a whole number, so 75.9 becomes 75. Without a rated
        // beat the three figures are 0, because maxHR starts at 0.
        mean = hrCount > 0 ? static_cast<int32_t>(hrSum / hrCount) : 0;
        low = minHR < kNoMinHR ? static_cast<int32_t>(minHR) : 0;
        high = static_cast<int32_t>(maxHR);
    }
    // The QT figures into a minute or an hour record (the same field names in both).
    template <typename Record>
    void QT(Record& out) const
    {
        // With no beats the means are 0, while the extremes keep their start markers
        // kHolterNoHighestQT and kHolterNoLowestQT.
        int32_t means[3];
        for (int k = 0; k < 3; ++k)
            means[k] = summed > 0 ? static_cast<int32_t>(sumQT[k] / summed) : 0;
        out.MaxQT = maxQT[0], out.MinQT = minQT[0], out.MeanQT = means[0];
        out.MaxQTc = maxQT[1], out.MinQTc = minQT[1], out.MeanQTc = means[1];
        out.MaxQTd = maxQT[2], out.MinQTd = minQT[2], out.MeanQTd = means[2];
    }
};

SHRInfo MinuteRecord(const Period& p)
{
    SHRInfo out;
    out.Position = p.firstR;
    // A minute without a counted beat shows -1, which sets it apart from a minute whose beats gave
    // no usable rate and which shows 0. HourRecord makes no such distinction.
    if (p.beats == 0) {
        out.MeanHR = out.MinHR = out.MaxHR = -1;
    } else {
        p.Rates(out.MeanHR, out.MinHR, out.MaxHR);
    }
    out.Beats = p.beats;
    p.QT(out);
    std::copy(std::begin(p.level), std::end(p.level), out.STLevel);
    std::copy(std::begin(p.slope), std::end(p.slope), out.STSlope);
    return out;
}

SHourHRInfo HourRecord(const Period& p)
{
    SHourHRInfo out;
    out.Position = p.firstR;
    out.Beats = p.beats;
    out.VentricularBeats = p.ventricular;
    out.SupraventricularBeats = p.supraventricular;
    p.Rates(out.MeanHR, out.MinHR, out.MaxHR);
    p.QT(out);
    std::copy(std::begin(p.level), std::end(p.level), out.STLevel);
    return out;
}

}  // namespace

void CHolterQRSStatistics::InitParam()
{
    // Without a store or an open case, the members keep what they held before. Pass needs the
    // sample rate and begin time read here to place beats on the clock.
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    if (store != nullptr) {
        m_pQRSRst = store->GetQrsRst();
        m_pMinHRInfo = store->GetMinHRInfo();
        m_pHourHRInfo = store->GetHRHourInfo();
        m_pOverView = store->GetOverViewInfo();
        m_pTIBHourInfo = store->GetTIBHourInfo();
    }
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        open->GetDiagnosisInfo(m_caseInfo);
        open->GetRecordInfo(m_recordInfo);
        open->GetBeginTime(m_beginTime);
    }
}

void CHolterQRSStatistics::Update(CHolterDataSubjectInterface* subject)
{
    // The cast gives null when the subject is not the beat table. The steps then see a count of 0,
    // and Pass leaves the tables it cleared empty.
    m_pQRSRst = dynamic_cast<CHolterMapData<tagDecResult>*>(subject);
    RunReported([this] { ExecuteStatistics(); });
}

void CHolterQRSStatistics::Report(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

void CHolterQRSStatistics::ExecuteStatistics()
{
    // CalcQRSOverViewInfo increments several counters in place, so they must start from a fresh
    // record; otherwise a second run would add to the counts of the first.
    if (m_pOverView != nullptr)
        *m_pOverView = SOverViewInfo{};
    CalcMinHourInfo();
    CalcQRSOverViewInfo();
    CalcQTOverViewInfo();
    ReportFinished();
}

void CHolterQRSStatistics::CalcMinHourInfo() { Pass(true, true); }
void CHolterQRSStatistics::CalcMinHRInfo() { Pass(true, false); }
void CHolterQRSStatistics::CalcHourHRInfo() { Pass(false, true); }

// One walk can fill both tables, so CalcMinHourInfo reads the beats once. The requested tables are
// cleared before the beats are looked at, so old records do not outlast an empty beat table.
void CHolterQRSStatistics::Pass(bool minutes, bool hours)
{
    if (minutes && m_pMinHRInfo != nullptr)
        m_pMinHRInfo->Clear();
    if (hours && m_pHourHRInfo != nullptr)
        m_pHourHRInfo->Clear();
    if (hours && m_pTIBHourInfo != nullptr)
        m_pTIBHourInfo->Clear();
    // closeMinute and closeHour use their tables without a null test, so a missing table has to
    // switch its half of the pass off here.
    minutes = minutes && m_pMinHRInfo != nullptr;
    hours = hours && m_pHourHRInfo != nullptr;
    const int count = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    const int rate = m_recordInfo.SampleRate;
    if (count == 0 || rate <= 0) {
        Report(30);
        return;
    }
    // The periods open at the recording's begin, not at the first beat. If it begins at 08:59:59
    // and the first beat falls at 09:00:00, an empty record for 08:59 is stored first.
    const int32_t beginMs = CVelmoraDateTime::MsOf(m_beginTime.GetDateTime());
    Period minute;
    minute.clock = beginMs / 60000;
    Period hour;
    hour.clock = beginMs / 3600000;

    // Stores the open minute and fills a gap in the clock up to next. From minute 600 to 603 the
    // loop adds two fillers, for 601 and 602, placed one and two minutes of samples after firstR.
    auto closeMinute = [&](int next) {
        m_pMinHRInfo->Add(MinuteRecord(minute));
        for (int n = 1; n < next - minute.clock; ++n) {
            SHRInfo filler;
            filler.Position = minute.firstR + n * rate * 60;
            // An empty Period gives the filler the same QT markers as a minute in which no beat
            // was seen.
            Period{}.QT(filler);
            m_pMinHRInfo->Add(filler);
        }
    };
    // Every hour closed by a later beat gets its time-in-band record; only the hour that holds
    // the last beat has none.
    auto closeHour = [&](int next) {
        m_pHourHRInfo->Add(HourRecord(hour));
        if (m_pTIBHourInfo != nullptr) {
            STIBHourInfo band;
            band.Position = hour.firstR;
            m_pTIBHourInfo->Add(band);
        }
        for (int n = 1; n < next - hour.clock; ++n) {
            SHourHRInfo filler;
            filler.Position = hour.firstR + n * rate * 3600;
            Period{}.QT(filler);
            m_pHourHRInfo->Add(filler);
        }
    };

    int previousType = TEMPLATE_N;
    for (int i = 0; i < count; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        int64_t time = 0;
        CGlobe::Point2Time(time, m_beginTime, beat->R, rate);
        const int32_t ms = CVelmoraDateTime::MsOf(time);
        const int beatMinute = ms / 60000;
        int beatHour = ms / 3600000;
        // The old minute is closed before the beat is added, so the beat that crosses the boundary
        // belongs to the new minute.
        if (minutes && beatMinute != minute.clock) {
            closeMinute(beatMinute);
            minute = Period{};
            minute.clock = beatMinute;
            minute.firstR = beat->R;
        }
        if (hours) {
            // Carries the hour across midnight. With hour 23 open, a beat at 01:10 gives 25, so
            // closeHour adds one filler for hour 0, and the new clock is brought back to 1.
            if (beatHour < hour.clock)
                beatHour += 24;
            if (beatHour != hour.clock) {
                closeHour(beatHour);
                hour = Period{};
                hour.clock = beatHour % 24;
                hour.firstR = beat->R;
            }
        }
        // The first beat's RR is a placeholder, not an interval: it gives no rate.
        const bool rated = i > 0 && !EndsRatePairs(beat->TemplateType) && !EndsRatePairs(previousType) && beat->RR > 0;
        // RR is in samples: at 250 samples per second an RR of 200 gives 15000 / 200 = 75 per
        // minute.
        const float hr = rated ? static_cast<float>(rate * 60) / static_cast<float>(beat->RR) : 0.0f;
        if (minutes)
            minute.Add(*beat, rated, hr);
        if (hours)
            hour.Add(*beat, rated, hr);
        // Set for artefacts and X beats too, so the beat after one of them is left unrated as
        // well.
        previousType = beat->TemplateType;
        Report((i + 1) * 30 / count);
    }
    // No later beat closes the last minute and hour, so they are stored here.
    if (minutes)
        m_pMinHRInfo->Add(MinuteRecord(minute));
    if (hours)
        m_pHourHRInfo->Add(HourRecord(hour));
}

void CHolterQRSStatistics::CalcQRSOverViewInfo()
{
    const int count = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    if (count == 0 || m_pOverView == nullptr) {
        Report(60);
        return;
    }
    SOverViewInfo& o = *m_pOverView;
    int counted = 0;
    int normal = 0;
    int x = 0;
    int64_t rrSum = 0;
    int rrCount = 0;
    int longest = 0;
    int longestR = 0;
    int previousType = -1;  // the first beat has no predecessor
    for (int i = 0; i < count; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        const int type = beat->TemplateType;
        if (type != kArtefact)
            ++counted;
        switch (type) {
        case 0: ++normal; break;
        case 1: ++o.VentricularBeats; break;
        case 2: ++o.SupraventricularBeats; break;
        case 3: ++x; break;
        case 5: ++o.JBeats; break;
        // Types 6 and 7 count in their group and in a counter of their own: three beats of type 1
        // and two of type 6 give 5 VentricularBeats and 2 VEBeats. A type without a case still
        // counts in Beats unless it is an artefact.
        case 6: ++o.VentricularBeats, ++o.VEBeats; break;
        case 7: ++o.SupraventricularBeats, ++o.SEBeats; break;
        case 8: ++o.JEBeats; break;
        case 9: ++o.ABEBeats; break;
        case 10: ++o.BBBBeats; break;
        case 11: ++o.APBeats; break;
        case 12: ++o.VPBeats; break;
        case 13: ++o.AVPBeats; break;
        case 14: ++o.PFBeats; break;
        default: break;
        }
        if (previousType >= 0 && !EndsRatePairs(type) && !EndsRatePairs(previousType)) {
            rrSum += beat->RR;
            ++rrCount;
        }
        // Both ends must be of type 0, so a pause beside an ectopic beat is not taken. longestR is
        // the beat that ends the interval, and of equal intervals the first is kept.
        if (previousType == 0 && type == 0 && beat->RR > longest) {
            longest = beat->RR;
            longestR = beat->R;
        }
        previousType = type;
        Report(i * 30 / count + 30);
    }
    o.Beats = counted;
    o.NormalBeats = normal;
    // Shares are of the non-artefact beats: 5 of 200 give 2.5. With no such beat the share is 0
    // instead of a division by zero.
    auto percent = [counted](int n) { return counted > 0 ? static_cast<float>(n * 100.0 / counted) : 0.0f; };
    o.NormalPercent = percent(normal);
    o.VentricularPercent = percent(o.VentricularBeats);
    o.SupraventricularPercent = percent(o.SupraventricularBeats);
    o.XPercent = percent(x);
    const int rate = m_recordInfo.SampleRate;
    // This rate comes from the mean interval, unlike the mean of rates in Period. At 250 samples
    // per second, RRs of 150 and 300 average 225 and give 66, where the mean of their rates 100
    // and 50 would be 75.
    const int64_t meanRR = rrCount > 0 ? rrSum / rrCount : 0;
    o.MeanHR = meanRR > 0 ? static_cast<int32_t>(rate * 60 / meanRR) : 0;
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    const int caseRate = open != nullptr && open->GetSampleRate() > 0 ? open->GetSampleRate() : rate;
    // Converted to milliseconds and rounded up: 200 samples at 128 per second are 1562.5 and
    // become 1563. The open case's own rate is preferred, with the record's rate as the fallback.
    o.LongestNormalRR = caseRate > 0 ? static_cast<int32_t>(std::ceil(longest * 1000.0 / caseRate)) : 0;
    o.LongestNormalRRPosition = longestR;
    if (CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance()) {
        SHREvent slowest;
        SHREvent fastest;
        access->GetMinHR(slowest);
        access->GetMaxHR(fastest);
        o.SlowestHR = slowest.HeartRate;
        o.SlowestHRPosition = slowest.Begin;
        o.FastestHR = fastest.HeartRate;
        o.FastestHRPosition = fastest.Begin;
    }
}

void CHolterQRSStatistics::CalcQTOverViewInfo()
{
    if (m_pMinHRInfo == nullptr || m_pOverView == nullptr) {
        ReportFinished();
        return;
    }
    SOverViewInfo& o = *m_pOverView;
    // Without minute records the two maxima stay at -1, while the means become 0.
    o.MaxQT = -1;
    o.MaxQTc = -1;
    int64_t sumQT = 0;
    int64_t sumQTc = 0;
    const int n = m_pMinHRInfo->GetSize();
    for (int i = 0; i < n; ++i) {
        SHRInfo* m = nullptr;
        if (!m_pMinHRInfo->GetAt(i, nullptr, &m) || m == nullptr)
            continue;
        sumQT += m->MeanQT;
        sumQTc += m->MeanQTc;
        o.MaxQT = std::max(o.MaxQT, m->MaxQT);
        o.MaxQTc = std::max(o.MaxQTc, m->MaxQTc);
        Report(i * 40 / n + 60);
    }
    // Each minute record weighs the same, however many beats it holds: 100 beats at 400 and 50
    // beats at 430 give 415, not the 410 of a mean over beats.
    o.MeanQT = n > 0 ? static_cast<int32_t>(sumQT / n) : 0;
    o.MeanQTc = n > 0 ? static_cast<int32_t>(sumQTc / n) : 0;
}
