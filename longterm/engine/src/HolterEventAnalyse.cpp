// The arrhythmia event runner.
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/RhythmPass.h>

#include "EventKinds.h"

#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <climits>

using namespace holter_engine;

namespace {

// The automatic-saving count of an event type; kNeverAutoSaved for types that are never saved
// this way.
constexpr int kNeverAutoSaved = -1;
// The case numbers are event types, since AutoSaveRstSegment passes in the keys of the event map.
// A new result type that should be saved automatically needs a case here as well as a setting.
int AutoSaveCount(const SAutoSaveSegmentCnt& c, int type)
{
    switch (type) {
    case 1: return c.nPac;
    case 2: return c.nPairPac;
    case 3: return c.nABigeminy;
    case 4: return c.nATrigeminy;
    case 5: return c.nAT;
    case 10: return c.nPvc;
    case 11: return c.nPairPvc;
    case 12: return c.nVRuns;
    case 13: return c.nVBigeminy;
    case 14: return c.nVTrigeminy;
    case 15: return c.nVT;
    case 16: return c.nROnT;
    case 40: return c.nTach;
    case 41: return c.nBrad;
    case 70: return c.nLongRR;
    case 71: return c.nAsystole;
    case 80: return c.nBlockI;
    case 81: return c.nBlockII1;
    case 82: return c.nBlockII2;
    case 83: return c.nBlockIII;
    case 110: return c.nVE;
    case 111: return c.nSE;
    case 112: return c.nJE;
    case 120: return c.nJSingle;
    case 121: return c.nJCouple;
    case 122: return c.nJBigeminy;
    case 123: return c.nJTrigeminy;
    case 124: return c.nJRuns;
    // A negative count makes the loop in AutoSaveRstSegment run zero times, exactly as a setting
    // of 0 does.
    default: return kNeverAutoSaved;
    }
}

// The counts start at zero, so nothing is saved automatically when the settings are unavailable.
SAutoSaveSegmentCnt AutoSaveSettings()
{
    SAutoSaveSegmentCnt counts{};
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetAutoSaveCfg(counts);
    return counts;
}

}  // namespace

CHolterEventAnalyse::CHolterEventAnalyse()
{
    m_pRhythm = BindAlgorithm<RhythmFn>(holter_alg::kRhymthout);
}

CHolterEventAnalyse::~CHolterEventAnalyse() = default;

// Translates a code of the rhythm pass into an event type. Codes with a type of their own go
// through the switch; the supraventricular and ventricular codes are two unbroken runs and are
// shifted.
int CHolterEventAnalyse::EventTypeOfCode(int code)
{
    switch (code) {
    case kRhythmPause: return EVENT_PAUSE;
    case kRhythmLongRR: return EVENT_LONG_RR;
    case kRhythmHrWindow: return EVENT_OTHER;
    case kRhythmAtrialFibrillation: return EVENT_AF;
    case kRhythmTachycardia: return EVENT_TACHYCARDIA;
    case kRhythmBradycardia: return EVENT_BRADYCARDIA;
    default: break;
    }
    // Works only while codes and event types are listed in the same order: the code two after
    // kRhythmSvSingle becomes the type two after EVENT_SVPB. Inserting a code in the middle of the
    // run would shift the later ones to wrong types.
    if (code >= kRhythmSvSingle && code <= kRhythmSvTachycardia)
        return EVENT_SVPB + (code - kRhythmSvSingle);
    if (code >= kRhythmVSingle && code <= kRhythmRonT)
        return EVENT_VPB + (code - kRhythmVSingle);
    // Analyse drops a record by testing for a type below zero, so this constant has to be
    // negative.
    return kNoEventOfCode;
}

// Has to run before Analyse: it fetches the result containers and the limits. If the beat map is
// still null, Analyse does nothing but report that it finished.
void CHolterEventAnalyse::InitParam()
{
    GetParamter();
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        m_pQRSRst = store->GetQrsRst();
        m_pEventRst = store->GetEventRst();
        m_pMaxHRRst = store->GetMaxHRRst();
        m_pMinHRRst = store->GetMinHRRst();
        m_pUserAddEvents = store->GetUserAddEventRst();
        m_pUserDelEvents = store->GetUserDelEventRst();
        m_pAFEventRst = store->GetAFEventRst();
        m_pPaceEventRst = store->GetPaceEventRst();
        m_pSTEventRst = store->GetSTEventRst();
        m_pSegmentRst = store->GetSementRst();
    }
    // Default-constructed settings stay in force when there is no settings object.
    SCfgArrhythmia arrhythmia;
    SCfgAna analysis;
    if (CEnvSingleton* settings = CEnvSingleton::Instance()) {
        settings->GetCfgArrhythmia(arrhythmia);
        settings->GetCfgAna(analysis);
    }
    m_maxHrThreshold = analysis.MaxHrThreshold;
    m_eventLmt = RhythmLimits(arrhythmia);
}

void CHolterEventAnalyse::Progress(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

// The arguments b and e are indices into positions, not sample positions, and the caller must have
// checked their range. The result is 0 when the first beat is no longer in the map.
int CHolterEventAnalyse::EventHeartRate(const std::vector<int>& positions, int b, int e) const
{
    tagDecResult* beat = nullptr;
    if (m_pQRSRst == nullptr || !m_pQRSRst->FindKey(positions[b], &beat))
        return 0;
    // One beat spans no interval, so its own RR stands in for the span.
    if (b == e)
        return HeartRateOfRR(m_nSampleRate, beat->RR, m_maxHrThreshold);
    // Beats b..e enclose e - b intervals: a couplet is one interval, not two.
    return HeartRateOfSpan(m_nSampleRate, int64_t{positions[e]} - positions[b], e - b, m_maxHrThreshold);
}

// Rebuilds the event results from the beat map: run the rhythm pass, sort its records into types,
// replay the user's corrections, rank the heart-rate windows and save the strips. Returns 1 when
// there are no beats and 0 after a full run.
long CHolterEventAnalyse::Analyse()
{
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    if (n == 0) {
        ReportFinished();
        return 1;
    }
    // The arrhythmia and AF results are replaced by this run. The user's own lists are left alone
    // because they are replayed further down.
    if (m_pEventRst != nullptr)
        m_pEventRst->Clear();
    if (m_pAFEventRst != nullptr)
        m_pAFEventRst->Clear();

    // The two vectors run in parallel: the pass answers with indices into input, and the same
    // index in positions gives the R position. A beat that cannot be read is left out of both,
    // which keeps them aligned.
    std::vector<int> positions;
    std::vector<SRhythmBeat> input;
    positions.reserve(static_cast<size_t>(n));
    input.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        positions.push_back(beat->R);
        input.push_back(RhythmBeatItem(beat->RR, beat->TemplateType, beat->SubTemplate, m_nSampleRate));
    }
    const int beats = static_cast<int>(positions.size());
    Progress(10);

    std::vector<SRhythmEvent> out;
    const int d = RunRhythmPass(m_pRhythm, input, m_eventLmt, out);
    // Events per type, put in begin order before they are stored.
    std::map<int, std::vector<SPVCEvent>> found;
    for (int i = 0; i < d; ++i) {
        const SRhythmEvent& record = out[static_cast<size_t>(i)];
        const int type = EventTypeOfCode(record.code);
        // A record naming beats outside the list would read past it: it is left out.
        const bool inside = record.begin >= 0 && record.end >= record.begin && record.end < beats;
        if (type >= 0 && inside) {
            SPVCEvent event;
            event.Type = type;
            event.Begin = positions[static_cast<size_t>(record.begin)];
            event.End = positions[static_cast<size_t>(record.end)];
            event.HeartRate = EventHeartRate(positions, record.begin, record.end);
            // AF events go to their own map keyed by begin; the other types are gathered in found
            // and stored after the loop.
            if (record.code == kRhythmAtrialFibrillation) {
                if (m_pAFEventRst != nullptr)
                    m_pAFEventRst->AddKey(event.Begin, event);
            } else {
                // Extra holds the length in tenths of a second: at 256 samples a second, 640
                // samples give 640 * 10 / 256 = 25, which is 2.5 seconds. Widening before the
                // multiplication keeps long stretches from overflowing.
                if (type == EVENT_LONG_RR && m_nSampleRate > 0)
                    event.Extra = static_cast<int>(static_cast<int64_t>(event.End - event.Begin) * 10 / m_nSampleRate);
                found[type].push_back(event);
            }
        }
        // The records take progress from 10 to 60: with 200 records, the hundredth gives 10 + 25 =
        // 35. With no records the loop is not entered, so d is never a zero divisor.
        Progress(10 + static_cast<int>(50.0f * static_cast<float>(i + 1) / static_cast<float>(d)));
    }
    if (m_pEventRst != nullptr)
        for (auto& [type, events] : found) {
            // The later edits find an event by bisection on its begin, so the list must ascend.
            // The stable sort keeps events with equal begins in the order of the pass.
            std::stable_sort(events.begin(), events.end(),
                             [](const SPVCEvent& a, const SPVCEvent& b) { return a.Begin < b.Begin; });
            CHolterVectorData<SPVCEvent> list;
            for (const SPVCEvent& event : events)
                list.Add(event);
            m_pEventRst->AddKey(type, list);
        }

    // Additions come first. Inserting may absorb a stored event and log it as deleted, and the
    // deletion step reads that log afterwards.
    HandleUserAddEvent(m_pUserAddEvents);
    Progress(70);
    HandleUserDeleteEvent(m_pUserDelEvents);
    Progress(80);
    // Must precede GetMinHR and GetMaxHR, which both rank the windows indexed here.
    GetHR(out, beats);
    GetMinHR(out, positions);
    Progress(90);
    GetMaxHR(out, positions);
    // Comes after the corrections, so that strips are cut from the lists as the user left them and
    // not from the raw output of the pass.
    AutoSaveSegment();
    ReportFinished();
    return 0;
}

void CHolterEventAnalyse::HandleUserAddEvent(HolterUserEventMap* events)
{
    if (events == nullptr)
        return;
    // Copies first: inserting may log merged events into these very lists.
    std::vector<SEvent> added;
    for (auto& [type, list] : MapEntries(*events))
        for (int i = 0; i < list->GetSize(); ++i)
            added.push_back(*ElementAt(*list, i));
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    if (access == nullptr)
        return;
    // Passing false suppresses the notification for each event, which would otherwise go out once
    // per replayed correction. InsertEvent writes to its argument, here a local copy.
    for (SEvent& event : added)
        access->InsertEvent(&event, false);
}

// Takes the events the user once deleted out of the fresh results. The key of the log chooses the
// container, and how closely a result must match differs by container. ST types are passed over
// here.
void CHolterEventAnalyse::HandleUserDeleteEvent(HolterUserEventMap* events)
{
    if (events == nullptr)
        return;
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterMapData<SEvent>* diary = store != nullptr ? store->GetPatientEvent() : nullptr;
    for (auto& [type, list] : MapEntries(*events)) {
        for (int i = 0; i < list->GetSize(); ++i) {
            const SEvent deleted = *ElementAt(*list, i);
            if (IsAFEvent(type) || IsPaceEvent(type)) {
                CHolterMapData<SPVCEvent>* map = IsAFEvent(type) ? m_pAFEventRst : m_pPaceEventRst;
                SPVCEvent* stored = nullptr;
                // Type and end must agree as well as the begin. If 1000 to 5000 was deleted and
                // the new run finds 1000 to 9000, the new event stays.
                if (map != nullptr && map->FindKey(deleted.Begin, &stored) && stored->Type == deleted.Type &&
                    stored->End == deleted.End)
                    map->RemoveKey(deleted.Begin);
            } else if (IsDiaryEvent(type)) {
                SEvent* stored = nullptr;
                if (diary != nullptr && diary->FindKey(deleted.Begin, &stored) && stored->Type == deleted.Type &&
                    stored->End == deleted.End)
                    diary->RemoveKey(deleted.Begin);
            } else if (IsHREvent(type)) {
                CHolterVectorData<SHREvent>* hr = type == EVENT_FASTEST_HR ? m_pMaxHRRst : m_pMinHRRst;
                // These lists are ordered by heart rate, so the begin cannot be bisected and the
                // list is walked.
                for (int k = 0; hr != nullptr && k < hr->GetSize(); ++k) {
                    const SHREvent* stored = ElementAt(*hr, k);
                    if (stored->Begin == deleted.Begin && stored->End == deleted.End) {
                        hr->Remove(*stored, k);
                        break;
                    }
                }
            } else if (!IsSTEvent(type)) {
                CHolterVectorData<SPVCEvent>* stored = nullptr;
                if (m_pEventRst == nullptr || !m_pEventRst->FindKey(type, &stored))
                    continue;
                // The begin alone decides here: after deleting 1000 to 1400, an event found again
                // as 1000 to 1600 is removed too. The search stops at the first match because the
                // removal shifts the later indices.
                for (int k = 0; k < stored->GetSize(); ++k)
                    if (ElementAt(*stored, k)->Begin == deleted.Begin) {
                        stored->Remove(*ElementAt(*stored, k), k);
                        break;
                    }
            }
        }
    }
}

// Indexes the windows once, so the fastest and the slowest list draw on the same set.
void CHolterEventAnalyse::GetHR(const std::vector<SRhythmEvent>& out, int beats)
{
    // From record n - 1 on, as the runner always has: that record is the last event's slot, and
    // the pass leaves an event's mean RR at -1.
    m_hrWindows = IndexHeartRateWindows(out, beats, m_eventLmt.T[kLmtRRNum], beats - 1);
}

// Fills one of the two heart-rate lists from the indexed windows, marks its first entry and saves
// that entry's strip if the settings ask for it.
void CHolterEventAnalyse::FillHRList(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions,
                                     bool fastest)
{
    CHolterVectorData<SHREvent>* list = fastest ? m_pMaxHRRst : m_pMinHRRst;
    // With no windows to rank, the method returns before clearing, and the list keeps what it had.
    if (m_hrWindows.empty() || list == nullptr)
        return;
    list->Clear();
    RankHeartRateWindows(m_hrWindows, out, static_cast<int>(positions.size()), fastest, kHRListLength,
                         [&](int meanRR, const SRhythmEvent& record) {
                             SHREvent event;
                             event.Type = fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR;
                             event.Begin = positions[static_cast<size_t>(record.begin)];
                             event.End = positions[static_cast<size_t>(record.end)];
                             // INT_MAX means that no upper limit applies to these rates, whereas
                             // EventHeartRate limits at m_maxHrThreshold.
                             event.HeartRate = HeartRateOfRR(m_nSampleRate, meanRR, INT_MAX);
                             list->Add(event);
                         });
    // The ranking may have yielded nothing; the null test covers the empty list.
    SHREvent* first = ElementAt(*list, 0);
    if (first == nullptr)
        return;
    first->Marked = 1;
    const SAutoSaveSegmentCnt counts = AutoSaveSettings();
    // The setting acts as a switch here: a count of 3 still saves a single strip, that of the
    // marked entry.
    if ((fastest ? counts.nFastestHR : counts.nSlowestHR) > 0)
        if (CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance()) {
            SSegment strip = StripOf(*first, first->Type);
            access->SegmentChanged(strip, static_cast<EEventType>(first->Type));
        }
}

void CHolterEventAnalyse::GetMaxHR(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions)
{
    FillHRList(out, positions, true);
}

void CHolterEventAnalyse::GetMinHR(const std::vector<SRhythmEvent>& out, const std::vector<int>& positions)
{
    FillHRList(out, positions, false);
}

void CHolterEventAnalyse::AutoSaveSegment()
{
    AutoSaveRstSegment();
    AutoSaveAFEventSegment();
    AutoSavePaceEventSegment();
}

void CHolterEventAnalyse::AutoSaveRstSegment()
{
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    if (m_pEventRst == nullptr || access == nullptr)
        return;
    const SAutoSaveSegmentCnt counts = AutoSaveSettings();
    for (auto& [type, list] : MapEntries(*m_pEventRst)) {
        const int wanted = AutoSaveCount(counts, type);
        // The lists are in begin order, so the earliest events are the ones saved. A setting of 3
        // with only 2 events saves both and stops.
        for (int i = 0; i < wanted && i < list->GetSize(); ++i)
            access->AddSegment(StripOf(*ElementAt(*list, i), type));
    }
}

void CHolterEventAnalyse::AutoSaveAFEventSegment()
{
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    if (m_pAFEventRst == nullptr || access == nullptr)
        return;
    const SAutoSaveSegmentCnt counts = AutoSaveSettings();
    int saved[2] = {0, 0};
    // Both arrays are indexed by the distance of the type from EVENT_AF, so the order of these
    // counts must follow the order of the type numbers.
    const int wanted[2] = {counts.nAfib, counts.nAflu};
    for (auto& [begin, event] : MapEntries(*m_pAFEventRst)) {
        // Leaves the walk as soon as both types have reached their counts.
        if (saved[0] >= wanted[0] && saved[1] >= wanted[1])
            break;
        // This test has to stay ahead of the index computed below; a foreign type would read
        // outside the two entries.
        if (!IsAFEvent(event->Type))
            continue;
        const int k = event->Type - EVENT_AF;
        if (saved[k] < wanted[k]) {
            access->AddSegment(StripOf(*event, event->Type));
            ++saved[k];
        }
    }
}

void CHolterEventAnalyse::AutoSavePaceEventSegment()
{
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    if (m_pPaceEventRst == nullptr || access == nullptr)
        return;
    const SAutoSaveSegmentCnt counts = AutoSaveSettings();
    // The order matches the pace event types counted from EVENT_PACE_FAILURE. A new type in that
    // range needs an entry here and a larger array on both sides.
    const int wanted[7] = {counts.nInvalidPace, counts.nAP, counts.nVP, counts.nAVP,
                           counts.nFTC, counts.nFTS, counts.nFTO};
    int saved[7] = {};
    for (auto& [begin, event] : MapEntries(*m_pPaceEventRst)) {
        if (!IsPaceEvent(event->Type))
            continue;
        const int k = event->Type - EVENT_PACE_FAILURE;
        // Each type has its own count, so one that has reached its limit does not stop the others
        // from being saved.
        if (saved[k] < wanted[k]) {
            access->AddSegment(StripOf(*event, event->Type));
            ++saved[k];
        }
    }
}
