// The beat access object: saved strips per event type, AF time per minute and the RR and
// prematurity histograms.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterEngine/RRStatistics.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

namespace {

// Marks the segment window as out of date. Adding strips passes false and leaves the notification
// to a later moment, which suits long automatic runs; deleting, retyping and replacing pass true
// and notify at once.
void SetSegmentFlags(bool notify)
{
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    if (hub == nullptr)
        return;
    hub->SetWndState(WND_SEGMENT, 1);
    if (notify)
        hub->OnNotifyUpdate();
}

// For these types InsertSegment and SegmentChanged empty the existing list before storing, so a
// new strip takes the place of the former one.
bool IsSingleStripType(int type) { return type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR; }

}  // namespace

// ---- Saved strips ----

void CHolterDataGetSingleton::GetSegment(std::vector<SSegment>& out, EEventType type)
{
    out.clear();
    if (m_pSegmentRst == nullptr)
        return;
    for (int i = 0; i < m_pSegmentRst->GetSize(); ++i) {
        int key = 0;
        CHolterVectorData<SSegment>* list = nullptr;
        // Type 0 stands for every type here; the strips then come out grouped by type, in the
        // order of the map.
        if (!m_pSegmentRst->GetAt(i, &key, &list) || (type != 0 && key != type))
            continue;
        for (int k = 0; k < list->GetSize(); ++k) {
            SSegment* segment = nullptr;
            if (list->GetAt(k, nullptr, &segment))
                out.push_back(*segment);
        }
    }
}

void CHolterDataGetSingleton::InsertSegment(const SSegment& original)
{
    if (m_pSegmentRst == nullptr)
        return;
    SSegment segment = original;
    // A heart rate of 0 counts as not given and is looked up at the beat nearest the strip's
    // begin. This happens on the copy, so the caller's strip keeps its 0.
    if (segment.HeartRate == 0)
        GetHR(segment.HeartRate, GetNearestRPos(segment.Begin));
    CHolterVectorData<SSegment>* list = nullptr;
    if (!m_pSegmentRst->FindKey(segment.Type, &list)) {
        CHolterVectorData<SSegment> created;
        created.Add(segment);
        m_pSegmentRst->AddKey(segment.Type, created);
        return;
    }
    if (IsSingleStripType(segment.Type))
        list->Clear();
    // Puts the strip before the first one that does not begin earlier. With strips beginning at
    // 100 and 300, one beginning at 200 goes in at index 1, and one beginning at 400 falls through
    // to the Add at the end.
    for (int k = 0; k < list->GetSize(); ++k) {
        SSegment* stored = nullptr;
        if (!list->GetAt(k, nullptr, &stored))
            continue;
        if (stored->Type == segment.Type && stored->Begin == segment.Begin && stored->End == segment.End)
            return;  // already saved
        if (stored->Begin >= segment.Begin) {
            list->InsertAt(k, segment);
            return;
        }
    }
    list->Add(segment);
}

// Removes at most one strip, the first under the type with this begin. When exact is given, its
// end and layout word must match too; only the deletion of a single strip asks for that. Returns
// whether a strip was removed.
bool CHolterDataGetSingleton::RemoveSegmentWith(int type, int begin, const SSegment* exact)
{
    CHolterVectorData<SSegment>* list = nullptr;
    if (m_pSegmentRst == nullptr || !m_pSegmentRst->FindKey(type, &list))
        return false;
    bool removed = false;
    for (int k = 0; k < list->GetSize(); ++k) {
        SSegment* stored = nullptr;
        if (!list->GetAt(k, nullptr, &stored) || stored->Begin != begin)
            continue;
        if (exact != nullptr && (stored->End != exact->End || stored->LayoutWord != exact->LayoutWord))
            continue;
        list->Remove(*stored, k);
        removed = true;
        // The removal shifts the indices behind k, so the walk must not simply go on.
        break;
    }
    // A type without strips keeps no entry; InsertSegment creates the list again when one is
    // needed.
    if (list->IsEmpty())
        m_pSegmentRst->RemoveKey(type);
    return removed;
}

void CHolterDataGetSingleton::AddSegment(const SSegment& segment)
{
    InsertSegment(segment);
    SetSegmentFlags(false);
}

void CHolterDataGetSingleton::AddSegment(const std::vector<SSegment>& segments)
{
    for (const SSegment& segment : segments)
        InsertSegment(segment);
    SetSegmentFlags(false);
}

void CHolterDataGetSingleton::DeleteSegment(const SSegment& segment)
{
    RemoveSegmentWith(segment.Type, segment.Begin, &segment);
    SetSegmentFlags(true);
}

void CHolterDataGetSingleton::DeleteSegment(const std::vector<SSegment>& segments)
{
    for (const SSegment& segment : segments)
        RemoveSegmentWith(segment.Type, segment.Begin, nullptr);
    SetSegmentFlags(true);
}

void CHolterDataGetSingleton::ModifySegment(std::vector<SSegment>& segments, EEventType type)
{
    // All removals come before the first insertion. Done strip by strip, a strip just filed under
    // the new type could be removed again by a later one that already had that type and the same
    // begin. The caller's strips keep their old type, because only the copy is changed.
    for (const SSegment& segment : segments)
        RemoveSegmentWith(segment.Type, segment.Begin, nullptr);
    for (const SSegment& segment : segments) {
        SSegment moved = segment;
        moved.Type = type;
        InsertSegment(moved);
    }
    SetSegmentFlags(true);
}

void CHolterDataGetSingleton::SetSegment(std::map<EEventType, std::vector<SSegment>>& segments)
{
    if (m_pSegmentRst != nullptr)
        m_pSegmentRst->Clear();
    // The map's key is not used: every strip is filed under its own Type field.
    for (const auto& entry : segments)
        for (const SSegment& segment : entry.second)
            InsertSegment(segment);
    SetSegmentFlags(true);
}

void CHolterDataGetSingleton::GetSegmentType(int begin, EEventType& type)
{
    type = static_cast<EEventType>(0);
    std::vector<SSegment> all;
    GetSegment(all, static_cast<EEventType>(0));
    // Several types may hold a strip with this begin; the first in map order wins. Without a match
    // the type stays 0.
    for (const SSegment& segment : all) {
        if (segment.Begin == begin) {
            type = static_cast<EEventType>(segment.Type);
            return;
        }
    }
}

// Appends the strip under the given type, whatever its own Type field says. Unlike InsertSegment,
// it neither looks for a position by begin nor fills in a missing heart rate. The summary is
// flagged along with the segment window, but no notification is sent.
void CHolterDataGetSingleton::SegmentChanged(SSegment& segment, EEventType type)
{
    if (m_pSegmentRst != nullptr) {
        CHolterVectorData<SSegment>* list = nullptr;
        if (m_pSegmentRst->FindKey(type, &list)) {
            if (IsSingleStripType(type))
                list->Clear();
            list->Add(segment);
        } else {
            CHolterVectorData<SSegment> created;
            created.Add(segment);
            m_pSegmentRst->AddKey(type, created);
        }
    }
    if (CHolterUpdate* hub = CHolterUpdate::GetInstance()) {
        hub->SetWndState(WND_SEGMENT, 1);
        hub->SetWndState(WND_SUMMARY, 1);
    }
}

// ---- AF time and histograms: the shared steps (HolterEngine/RRStatistics.h) with the engine's
// artefact class, the open case's rate and begin time ----

void CHolterDataGetSingleton::CalcAFTime(std::map<int, int>& perMinute, int& totalSeconds, int& episodes)
{
    // Reset first, so a case without AF results reports zeros and not the caller's old figures.
    perMinute.clear();
    totalSeconds = 0;
    episodes = 0;
    if (m_pAFEventRst != nullptr)
        holter_engine::AFTimePerMinute(*m_pAFEventRst, perMinute, totalSeconds, episodes, SampleRate());
}

void CHolterDataGetSingleton::CalcRR(std::map<int, std::vector<int>>& out, int offset, int width)
{
    // A width of 0 has no bins: the output stays as it was.
    if (width == 0 || SampleRate() <= 0)
        return;
    // Without beats the caller gets an empty histogram, unlike the exit above.
    if (m_pQrsRst == nullptr) {
        out.clear();
        return;
    }
    holter_engine::RRHistogram(*m_pQrsRst, out, offset, width, SampleRate(), TEMPLATE_A);
}

void CHolterDataGetSingleton::CalcHistoInterval(int previousType, int type, std::map<int, std::vector<int>>& out,
                                                int offset, int width)
{
    if (m_pQrsRst != nullptr)
        holter_engine::RRPairHistogram(*m_pQrsRst, previousType, type, out, offset, width, SampleRate(), TEMPLATE_A);
}

void CHolterDataGetSingleton::CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width)
{
    out.clear();
    if (m_pQrsRst == nullptr)
        return;
    // This zero time is what the colour map is given when no case is open.
    CVelmoraDateTime begin(0, 0);
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetBeginTime(begin);
    CalcRRColor(out, minutes, width, *m_pQrsRst, SampleRate(), begin);
}

// The caller supplies beats, rate and begin time here, so this form does not depend on the open
// case.
void CHolterDataGetSingleton::CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width,
                                          CHolterMapData<tagDecResult>& beats, int rate, const CVelmoraDateTime& begin)
{
    holter_engine::RRColourMap(beats, out, minutes, width, rate, begin, TEMPLATE_A);
}

void CHolterDataGetSingleton::CalcAdvenceVS(std::map<int, std::vector<int>>& out, int offset, int width,
                                            ETemplateType type)
{
    if (width == 0)
        return;
    // Cleared only after the width check: a width of 0 leaves the output as it was, while missing
    // beats give an empty one.
    out.clear();
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgArrhythmia(arrhythmia);
    if (m_pQrsRst != nullptr)
        holter_engine::PrematurityHistogram(*m_pQrsRst, out, offset, width, type, arrhythmia.SupAhead);
}
