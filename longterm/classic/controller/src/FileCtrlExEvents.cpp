// Event analysis and patient events of the older data controller. The rhythm pass is the
// engine's (its limits, its two library calls, its code table and the ranking of its heart-rate
// windows, HolterEngine/RhythmPass.h and CHolterEventAnalyse::EventTypeOfCode), and the ".Evt"
// file is read by the engine's bounded readers; what the older build keeps of its own is here:
// the older event records with beat counts and mean-RR heart rates, AF episodes in their own
// map, paced-beat events from the beat classes, failure-to-capture events kept across runs, the
// user's edits applied again, the rate lists' strips always saved. Locks are taken one at a time.
#include "ClassicCaseDay.h"
#include "ClassicEventRules.h"
#include "FileCtrlExState.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterEngine/DiaryFile.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/PaceFile.h>
#include <HolterEngine/RhythmPass.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kEventProgressKind = 10;
constexpr int kEventJobEndKind = 11;
constexpr int kEventHRListLength = 200;

// The beats of the analysis in R order: positions, classes and RR intervals, index for index.
struct EventAnalysisBeats {
    std::vector<int> r;
    std::vector<int> type;
    std::vector<int> rr;
    std::vector<SRhythmBeat> items;
};

// Reports (10, percent) when it differs from the last one reported.
class EventProgress {
public:
    explicit EventProgress(CFileCtrlEx::Impl& d) : m_d(d) {}
    void Report(int percent)
    {
        if (percent != m_last) {
            m_last = percent;
            m_d.ReportPercent(kEventProgressKind, percent);
        }
    }

private:
    CFileCtrlEx::Impl& m_d;
    int m_last = 0;
};

// The paced-beat event type of a beat class (61, 62, 63 for 4, 5, 6); 0 for the other classes.
int PacedEventTypeOfClass(int type)
{
    switch (type) {
    case classic::TEMPLATE_AP: return EVENT_PACE_ATRIAL;
    case classic::TEMPLATE_VP: return EVENT_PACE_VENTRICULAR;
    case classic::TEMPLATE_AVP: return EVENT_PACE_DUAL;
    default: return 0;
    }
}

classic::SEvent MakeAnalysedEvent(int type, int begin, int end, int heartRate)
{
    classic::SEvent event;
    event.Type = type;
    event.Begin = begin;
    event.End = end;
    event.nHeartRate = heartRate;
    return event;
}

// The typed event of a detector record over beats b..e: heart rate of the mean RR, the S or V
// beats from b up to, not including, e, or a long RR's tenths of a second.
classic::SEvent EventOfRecord(const EventAnalysisBeats& beats, int type, int b, int e, int rate)
{
    const int begin = beats.r[static_cast<size_t>(b)];
    const int end = beats.r[static_cast<size_t>(e)];
    // The beats from begin up to, not including, end are those of indexes b .. e - 1.
    const int meanRR =
        b == e ? beats.rr[static_cast<size_t>(b)] : static_cast<int>((static_cast<int64_t>(end) - begin + 1) / (e - b));
    classic::SEvent event = MakeAnalysedEvent(type, begin, end, classic_events::HeartRateOfMeanRR(rate, meanRR));
    const int counted = classic_events::CountedClassOfEventType(type);
    if (counted != classic_events::kNoCountedClass)
        event.nBeatCount = static_cast<int>(std::count(beats.type.begin() + b, beats.type.begin() + e, counted));
    else if (type == EVENT_LONG_RR)
        event.nBeatCount = classic_events::TenthsOfSecond(begin, end, rate);
    return event;
}

// Applies the user's deletions: an AF episode or a listed event with the deleted one's begin
// and end goes; a list that empties goes with its type.
void RemoveDeletedEvents(CFileCtrlEx::Impl& d)
{
    for (const auto& [type, deleted] : d.m_mapDelEventResult) {
        if (type == EVENT_AF) {
            CAutoLock lock(d.m_csAFResult);
            for (const classic::SEvent& event : deleted) {
                const auto found = d.m_mapAFResult.find(event.Begin);
                if (found != d.m_mapAFResult.end() && found->second.End == event.End) d.m_mapAFResult.erase(found);
            }
            continue;
        }
        CAutoLock lock(d.m_csEventResult);
        const auto list = d.m_mapEventResult.find(type);
        if (list == d.m_mapEventResult.end()) continue;
        for (const classic::SEvent& event : deleted) {
            const unsigned at = CFileCtrlEx::BinarySearch(list->second, event.Begin);
            if (at < list->second.size() && list->second[at].End == event.End)
                list->second.erase(list->second.begin() + at);
        }
        if (list->second.empty()) d.m_mapEventResult.erase(list);
    }
}

}  // namespace

void CFileCtrlEx::AnalysisEvent()
{
    {
        CAutoLock lock(d->m_csEventResult);
        d->m_mapEventResult.clear();
    }
    {
        CAutoLock lock(d->m_csAFResult);
        d->m_mapAFResult.clear();
    }
    {
        CAutoLock lock(d->m_csMaxHR);
        d->m_vecMaxHR.clear();
    }
    {
        CAutoLock lock(d->m_csMinHR);
        d->m_vecMinHR.clear();
    }
    {
        CAutoLock lock(d->m_csPaceEvent);
        std::erase_if(d->m_mapPaceEvent, [](const auto& entry) { return entry.second.Type != EVENT_PACE_FAILURE; });
    }
    d->ReportPercent(kEventProgressKind, 10);

    SWaveInfo wave;
    GetWaveInfo(wave);
    const int rate = wave.SampleRate;
    EventAnalysisBeats beats;
    {
        CAutoLock lock(d->m_csDecResult);
        const size_t n = d->m_mapDecResult.size();
        beats.r.reserve(n);
        beats.type.reserve(n);
        beats.rr.reserve(n);
        beats.items.reserve(n);
        for (const auto& [r, beat] : d->m_mapDecResult) {
            beats.r.push_back(r);
            beats.type.push_back(beat.TemplateType);
            beats.rr.push_back(beat.RR);
            beats.items.push_back(holter_engine::RhythmBeatItem(beat.RR, beat.TemplateType, beat.SubTemplate, rate));
        }
    }
    const int n = static_cast<int>(beats.r.size());
    if (n == 0) return;
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance()) settings->GetCfgArrhythmia(arrhythmia);
    const SEventLmt limits = holter_engine::RhythmLimits(arrhythmia);

    EventProgress progress(*d);
    {
        CAutoLock lock(d->m_csPaceEvent);
        for (int k = 0; k < n; ++k) {
            const int paced = PacedEventTypeOfClass(beats.type[static_cast<size_t>(k)]);
            if (paced != 0) {
                const int r = beats.r[static_cast<size_t>(k)];
                d->m_mapPaceEvent.emplace(
                    r, MakeAnalysedEvent(paced, r, r,
                                         classic_events::HeartRateOfMeanRR(rate, beats.rr[static_cast<size_t>(k)])));
            }
            progress.Report(static_cast<int>(static_cast<int64_t>(k + 1) * 50 / n + 10));
        }
    }

    std::vector<SRhythmEvent> out;
    const int m = holter_engine::RunRhythmPass(d->m_alg.rhymthout, beats.items, limits, out);
    std::map<int, classic::EventList> found;
    std::vector<classic::SEvent> episodes;
    for (int i = 0; i < m; ++i) {
        const SRhythmEvent& record = out[static_cast<size_t>(i)];
        const int type = CHolterEventAnalyse::EventTypeOfCode(record.code);
        // A record naming beats outside the beat list is left out (it would read past it).
        if (type >= 0 && record.begin >= 0 && record.end >= record.begin && record.end < n) {
            const classic::SEvent event = EventOfRecord(beats, type, record.begin, record.end, rate);
            if (record.code == kRhythmAtrialFibrillation)
                episodes.push_back(event);
            else
                found[type].push_back(event);
        }
        progress.Report(static_cast<int>(static_cast<int64_t>(i + 1) * 20 / m + 60));
    }
    // The detector gives each type's events in begin order; kept so, the edits' binary searches
    // and insertions hold on any order it may give.
    for (auto& [type, list] : found)
        std::stable_sort(list.begin(), list.end(),
                         [](const classic::SEvent& a, const classic::SEvent& b) { return a.Begin < b.Begin; });
    {
        CAutoLock lock(d->m_csAFResult);
        for (const classic::SEvent& episode : episodes)
            d->m_mapAFResult.emplace(episode.Begin, episode);
    }
    {
        CAutoLock lock(d->m_csEventResult);
        d->m_mapEventResult = std::move(found);
    }

    // The user's additions, then the deletions.
    for (const auto& [type, added] : d->m_mapAddEventResult) {
        if (type == EVENT_AF) {
            CAutoLock lock(d->m_csAFResult);
            for (const classic::SEvent& event : added)
                d->m_mapAFResult.emplace(event.Begin, event);
            continue;
        }
        CAutoLock lock(d->m_csEventResult);
        classic::EventList& list = d->m_mapEventResult[type];
        for (const classic::SEvent& event : added)
            classic_events::InsertAfterEqualBegins(list, event);
    }
    RemoveDeletedEvents(*d);

    const holter_engine::HeartRateWindowIndex windows =
        holter_engine::IndexHeartRateWindows(out, n, limits.T[kLmtRRNum], n);
    if (windows.empty()) return;
    auto fillList = [&](CCriticalSection& listLock, classic::EventList& list, bool fastest) {
        const int type = fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR;
        CAutoLock lock(listLock);
        holter_engine::RankHeartRateWindows(
            windows, out, n, fastest, kEventHRListLength, [&](int meanRR, const SRhythmEvent& record) {
                list.push_back(MakeAnalysedEvent(type, beats.r[static_cast<size_t>(record.begin)],
                                                 beats.r[static_cast<size_t>(record.end)],
                                                 classic_events::HeartRateOfMeanRR(rate, meanRR)));
            });
        if (list.empty()) return;
        list.front().nSelected = 1;
        const classic::SEvent& first = list.front();
        SegmentChanged(classic::SSegment{type, first.Begin, first.End, first.nHeartRate},
                       static_cast<classic::EEventType>(type));
    };
    fillList(d->m_csMaxHR, d->m_vecMaxHR, true);
    d->ReportPercent(kEventProgressKind, 90);
    fillList(d->m_csMinHR, d->m_vecMinHR, false);
    d->ReportPercent(kEventProgressKind, 100);
}

void CFileCtrlEx::BeginAnalEvent()
{
    CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnalEventThread, this);
}

long CFileCtrlEx::AnalEventThread(void* controller)
{
    auto* self = static_cast<CFileCtrlEx*>(controller);
    self->AnalysisEvent();
    PercentCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(self->d->m_callBackLock);
        callBack = self->d->m_funAnalysisPercent;
    }
    if (callBack) callBack(kEventJobEndKind, 100);
    return 0;
}

int CFileCtrlEx::AnalysisUserEvent()
{
    d->m_mapUserEvent.clear();
    const classic_case::CaseDay open = classic_case::CaseDayOf(*this);
    const std::filesystem::path file =
        open.path.empty() ? std::filesystem::path() : holter_engine::DiaryFilePath(open.path, open.days);
    std::vector<int> marks;
    switch (file.empty() ? 0 : holter_engine::DiaryFileVersion(file)) {
    case holter_engine::kDiaryVersion1: {
        CHolterVectorData<int> positions;
        if (holter_engine::ReadPaceFile(file, open.days, open.day, open.rate, positions) == 0) return 0;
        int* position = nullptr;
        for (int i = 0; positions.GetAt(i, nullptr, &position); ++i)
            marks.push_back(*position);
        break;
    }
    case holter_engine::kDiaryVersion2: {
        // Read by its own layout: the header is no mark, and of the records the event button's
        // presses are the patient's marks.
        std::vector<holter_engine::SDiaryRecord> records;
        holter_engine::ReadDiaryRecords(file, open.days, open.day, open.rate, records);
        for (const holter_engine::SDiaryRecord& record : records)
            if (holter_engine::IsDiaryButtonPress(record)) marks.push_back(record.Position);
        break;
    }
    default: return 0;
    }
    for (int position : marks) {
        const int r = GetNearestRPos(position);
        if (r == -1) continue;
        int rr = 0;
        {
            CAutoLock lock(d->m_csDecResult);
            const auto beat = d->m_mapDecResult.find(r);
            rr = beat != d->m_mapDecResult.end() ? beat->second.RR : 0;
        }
        d->m_mapUserEvent.emplace(
            r, MakeAnalysedEvent(EVENT_PATIENT, r, r, classic_events::HeartRateOfMeanRR(open.rate, rr)));
    }
    return 1;
}
