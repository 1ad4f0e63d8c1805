// The event statistics.
#include <HolterEngine/HolterEventStatistics.h>

#include "EventKinds.h"

#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <climits>

using namespace holter_engine;

namespace {

// Turns the event map and the beat map into counts per hour and totals for the whole record.
// ExecuteStatistics runs the hour step, then the overview step, then the atrial fibrillation step,
// and finally tidies the hour rows. Until that tidying the seconds fields of an hour hold samples
// and its lowest bradycardia rate may hold a start value, so the hour rows are finished only when
// ExecuteStatistics ends. InitParam has to supply the store's pointers and the record's sample
// rate first; Update then swaps in an event map and runs the steps again.
constexpr int kNoBradyHR = 10000;
// Event map keys the hour step visits, in this order. Each is cast to EEventType, so the numbers
// have to follow that enumeration; a type left out gets no hour count and no share of the
// progress.
constexpr int kHourTypes[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 40, 41, 71};

}  // namespace

// A missing store or patient leaves the matching members as they were; the steps test the store
// pointers for null before using them.
void CHolterEventStatistics::InitParam()
{
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        m_pQRSRst = store->GetQrsRst();
        m_pEventRst = store->GetEventRst();
        m_pHourHRInfo = store->GetHRHourInfo();
        m_pOverView = store->GetOverViewInfo();
    }
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        open->GetBeginTime(m_beginTime);
        open->GetRecordInfo(m_recordInfo);
    }
}

// A subject that is not a HolterEventMap casts to null; the steps then reset their fields and
// count no events. The hour rows, the overview and the beat map are not fetched again here, so
// they must come from an earlier InitParam.
void CHolterEventStatistics::Update(CHolterDataSubjectInterface* subject)
{
    m_pEventRst = dynamic_cast<HolterEventMap*>(subject);
    RunReported([this] { ExecuteStatistics(); });
}

void CHolterEventStatistics::Report(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

void CHolterEventStatistics::ExecuteStatistics()
{
    CalcEventHourInfo();
    CalcEventOverView();
    CalcEventAFOverView();
    const int rate = m_recordInfo.SampleRate;
    if (m_pHourHRInfo != nullptr)
        for (int i = 0; i < m_pHourHRInfo->GetSize(); ++i) {
            SHourHRInfo* hour = ElementAt(*m_pHourHRInfo, i);
            // No bradycardia beat lowered the start value in this hour, so the hour shows 0
            // instead of it.
            if (hour->BradyMinHR == kNoBradyHR)
                hour->BradyMinHR = 0;
            // Summed in samples over the hour's episodes, then turned into seconds.
            hour->TachySeconds = rate > 0 ? hour->TachySeconds / rate : 0;
            // Whole seconds, rounded down: 1130 samples at 250 per second give 4. Without a usable
            // rate the sum becomes 0 and does not stay in samples.
            hour->BradySeconds = rate > 0 ? hour->BradySeconds / rate : 0;
        }
    ReportFinished();
}

// Clears the hour rows before looking at the event map, so a run without events leaves zeros and
// not the last run's counts. CalcEvent only adds, which is why the reset must come first.
void CHolterEventStatistics::CalcEventHourInfo()
{
    if (m_pHourHRInfo == nullptr)
        return;
    for (int i = 0; i < m_pHourHRInfo->GetSize(); ++i) {
        SHourHRInfo* hour = ElementAt(*m_pHourHRInfo, i);
        std::fill(std::begin(hour->SupraventricularEvents), std::end(hour->SupraventricularEvents), 0);
        std::fill(std::begin(hour->VentricularEvents), std::end(hour->VentricularEvents), 0);
        hour->TachyEpisodes = hour->TachyBeats = hour->TachyMaxHR = hour->TachySeconds = 0;
        hour->BradyEpisodes = hour->BradyBeats = hour->BradySeconds = 0;
        // Starts high so that std::min takes the first lower beat rate.
        hour->BradyMinHR = kNoBradyHR;
        hour->Pauses = 0;
    }
    if (m_pEventRst == nullptr)
        return;
    int counts[std::size(kHourTypes)] = {};
    int sum = 0;
    for (size_t k = 0; k < std::size(kHourTypes); ++k) {
        CHolterVectorData<SPVCEvent>* list = nullptr;
        counts[k] = m_pEventRst->FindKey(kHourTypes[k], &list) ? list->GetSize() : 0;
        sum += counts[k];
    }
    // Also keeps the division by sum below from dividing by zero.
    if (sum == 0)
        return;
    int start = 0;
    for (size_t k = 0; k < std::size(kHourTypes); ++k) {
        // Each type gets a part of the first 80 percent by its number of events: with 30 and 10
        // events the shares are 60 and 20. Shares round down, so their total can stay a little
        // under 80.
        const int share = counts[k] * 80 / sum;
        CalcEvent(static_cast<EEventType>(kHourTypes[k]), start, share);
        start += share;
    }
}

// Adds the events of one type to the hours they begin in and reports progress from start to start
// + range.
void CHolterEventStatistics::CalcEvent(EEventType type, int start, int range)
{
    CHolterVectorData<SPVCEvent>* list = nullptr;
    if (m_pHourHRInfo == nullptr || m_pEventRst == nullptr || !m_pEventRst->FindKey(type, &list) ||
        list->IsEmpty() || m_pHourHRInfo->IsEmpty())
        return;
    const int rate = m_recordInfo.SampleRate;
    // The hours' first positions, ascending: an event belongs to the last hour not after it.
    std::vector<int> firsts;
    firsts.reserve(static_cast<size_t>(m_pHourHRInfo->GetSize()));
    for (int i = 0; i < m_pHourHRInfo->GetSize(); ++i)
        firsts.push_back(ElementAt(*m_pHourHRInfo, i)->Position);
    const int count = list->GetSize();
    for (int k = 0; k < count; ++k) {
        const SPVCEvent event = *ElementAt(*list, k);
        // With hours starting at 0, 900000 and 1800000, an event at 900000 finds the third start
        // as the first one after it and so lands in the second hour. An event before the first
        // start goes to the first hour.
        const auto after = std::upper_bound(firsts.begin(), firsts.end(), event.Begin);
        const int index = after == firsts.begin() ? 0 : static_cast<int>(after - firsts.begin()) - 1;
        SHourHRInfo* hour = ElementAt(*m_pHourHRInfo, index);
        if (IsSupraventricularEvent(type)) {
            ++hour->SupraventricularEvents[type - EVENT_SVPB];
        } else if (IsVentricularEvent(type)) {
            ++hour->VentricularEvents[type - EVENT_VPB];
        } else if (type == EVENT_PAUSE) {
            ++hour->Pauses;
        } else if (type == EVENT_TACHYCARDIA || type == EVENT_BRADYCARDIA) {
            // An episode that runs over an hour's end is credited whole, with its beats and its
            // length, to the hour in which it begins.
            const bool tachy = type == EVENT_TACHYCARDIA;
            ++(tachy ? hour->TachyEpisodes : hour->BradyEpisodes);
            int key = 0;
            tagDecResult* beat = nullptr;
            // Starts at the beat lying exactly on the episode's begin, or else at the next later
            // one. Without a beat map the loop is skipped, but the episode and its length still
            // count.
            bool more = m_pQRSRst != nullptr && (m_pQRSRst->FindKey(event.Begin, &beat)
                                                     ? (key = event.Begin, true)
                                                     : m_pQRSRst->FindAfter(event.Begin, &key, &beat));
            // The episode's beats, its end included; a beat past the end is not the episode's.
            while (more && key <= event.End) {
                const int hr = HeartRateOfRR(rate, beat->RR, INT_MAX);
                if (tachy) {
                    ++hour->TachyBeats;
                    hour->TachyMaxHR = std::max(hour->TachyMaxHR, hr);
                } else {
                    ++hour->BradyBeats;
                    hour->BradyMinHR = std::min(hour->BradyMinHR, hr);
                }
                // The end beat has been counted, so no further lookup is needed.
                if (key == event.End)
                    break;
                more = m_pQRSRst->FindAfter(key, &key, &beat);
            }
            (tachy ? hour->TachySeconds : hour->BradySeconds) += event.End - event.Begin;
        }
        // With start 60 and range 20, the fifth of ten events reports 70.
        Report(start + static_cast<int>(static_cast<unsigned>(range) * static_cast<unsigned>(k + 1) /
                                        static_cast<unsigned>(count)));
    }
}

// Fills the record-wide counts straight from the size of each type's list; only the pauses are
// walked one by one, to find the longest.
void CHolterEventStatistics::CalcEventOverView()
{
    if (m_pOverView == nullptr)
        return;
    SOverViewInfo& o = *m_pOverView;
    // Every field this step owns starts again from zero: deleted types and a shortened
    // longest pause must not keep their old values. No step of this build counts the beats of
    // the tachycardia, bradycardia, ventricular and supraventricular tachycardia events: their
    // words stay 0.
    o.TachycardiaBeatsNotFilled = o.BradycardiaBeatsNotFilled = 0;
    o.VentricularTachycardiaBeats = o.SupraventricularTachycardiaBeats = 0;
    std::fill(std::begin(o.SupraventricularEvents), std::end(o.SupraventricularEvents), 0);
    std::fill(std::begin(o.VentricularEvents), std::end(o.VentricularEvents), 0);
    o.ROnTEvents = 0;
    o.Pauses = 0;
    o.LongestPause = 0;
    o.LongestPausePosition = 0;
    if (m_pEventRst == nullptr)
        return;
    const auto entries = MapEntries(*m_pEventRst);
    const int n = static_cast<int>(entries.size());
    for (int b = 0; b < n; ++b) {
        const auto& [type, list] = entries[static_cast<size_t>(b)];
        const int size = list->GetSize();
        // Both ends of the range are included, and the distance from the first type is the array
        // index.
        if (type >= EVENT_SVPB && type <= EVENT_SV_TRIGEMINY)
            o.SupraventricularEvents[type - EVENT_SVPB] = size;
        else if (type >= EVENT_VPB && type <= EVENT_V_TRIGEMINY)
            o.VentricularEvents[type - EVENT_VPB] = size;
        else if (type == EVENT_R_ON_T)
            o.ROnTEvents = size;
        else if (type == EVENT_PAUSE) {
            for (int i = 0; i < size; ++i) {
                const SPVCEvent* pause = ElementAt(*list, i);
                // The length stays in samples. The strict comparison keeps the first of several
                // equally long pauses.
                if (pause->End - pause->Begin > o.LongestPause) {
                    o.LongestPause = pause->End - pause->Begin;
                    if (m_pQRSRst != nullptr && m_pQRSRst->HasKey(pause->Begin))
                        o.LongestPausePosition = pause->Begin;
                }
            }
            o.Pauses = size;
        }
        // The overview fills the last 20 percent: the second of four types reports 90.
        Report(static_cast<int>(static_cast<float>(b + 1) * 20.0f / static_cast<float>(n)) + 80);
    }
}

// Adds up the episodes of the store's own atrial fibrillation map, not those of the event map. The
// sum is divided once at the end so that fractions of a second are not lost per episode: three
// episodes of 300 samples at 200 per second give 900 / 200 = 4, while dividing each one would give
// 3.
void CHolterEventStatistics::CalcEventAFOverView()
{
    if (m_pOverView == nullptr)
        return;
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterMapData<SPVCEvent>* af = store != nullptr ? store->GetAFEventRst() : nullptr;
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    // The open patient's rate comes first; the rate read in InitParam stands in when there is no
    // patient or its rate is not positive.
    const int rate = open != nullptr && open->GetSampleRate() > 0 ? open->GetSampleRate() : m_recordInfo.SampleRate;
    int64_t samples = 0;
    if (af != nullptr)
        for (auto& [begin, episode] : MapEntries(*af))
            samples += episode->End - episode->Begin;
    m_pOverView->AFSeconds = rate > 0 ? static_cast<int32_t>(samples / rate) : 0;
}
