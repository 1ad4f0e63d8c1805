// The beat access object: saved strips per event type, AF time per minute and the RR and
// prematurity histograms.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

namespace {

void SetSegmentFlags(bool notify)
{
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    if (hub == nullptr)
        return;
    hub->SetWndState(WND_SEGMENT, 1);
    if (notify)
        hub->OnNotifyUpdate();
}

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
        break;
    }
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
    for (const SSegment& segment : all) {
        if (segment.Begin == begin) {
            type = static_cast<EEventType>(segment.Type);
            return;
        }
    }
}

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

// ---- AF time ----

void CHolterDataGetSingleton::CalcAFTime(std::map<int, int>& perMinute, int& totalSeconds, int& episodes)
{
    perMinute.clear();
    totalSeconds = 0;
    episodes = m_pAFEventRst != nullptr ? m_pAFEventRst->GetSize() : 0;
    const int rate = SampleRate();
    if (rate <= 0 || episodes == 0)
        return;
    int64_t total = 0;
    for (int i = 0; i < episodes; ++i) {
        SPVCEvent* episode = nullptr;
        if (!m_pAFEventRst->GetAt(i, nullptr, &episode))
            continue;
        const int b = episode->Begin;
        const int e = episode->End;
        total += static_cast<int64_t>(e) - b + 1;
        const int bs = b / rate;
        const int es = e / rate;
        const int bm = bs / 60;
        const int em = es / 60;
        if (em - bm > 1)
            for (int m = bm + 1; m < em; ++m)
                perMinute.emplace(m, 1000);
        const int share = em > bm ? ((bm + 1) * 60 - bs) * 1000 / 60 : (es - bs) * 1000 / 60;
        perMinute[bm] += share;
        if (em > bm)
            perMinute.emplace(em, (es - em * 60) * 1000 / 60);
    }
    totalSeconds = static_cast<int>(total / rate);
}

// ---- Histograms ----

void CHolterDataGetSingleton::CalcRR(std::map<int, std::vector<int>>& out, int offset, int width)
{
    const int rate = SampleRate();
    // A width of 0 has no bins: the output stays as it was.
    if (width == 0 || rate <= 0)
        return;
    out.clear();
    if (m_pQrsRst == nullptr)
        return;
    int previousType = TEMPLATE_N;
    for (int i = 0; i < m_pQrsRst->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQrsRst->GetAt(i, nullptr, &beat))
            continue;
        if (beat->TemplateType != TEMPLATE_A && previousType != TEMPLATE_A) {
            const int ms = static_cast<int>(static_cast<int64_t>(beat->RR) * 1000 / rate);
            out[(ms - offset) / width].push_back(beat->R);
        }
        previousType = beat->TemplateType;
    }
}

void CHolterDataGetSingleton::CalcHistoInterval(int previousType, int type, std::map<int, std::vector<int>>& out,
                                                int offset, int width)
{
    const int rate = SampleRate();
    if (m_pQrsRst == nullptr || m_pQrsRst->GetSize() < 2 || width == 0 || rate <= 0)
        return;
    if (previousType == -1 && type == -1) {
        CalcRR(out, offset, width);
        return;
    }
    out.clear();
    tagDecResult* predecessor = nullptr;
    m_pQrsRst->GetAt(0, nullptr, &predecessor);
    for (int i = 1; i < m_pQrsRst->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQrsRst->GetAt(i, nullptr, &beat))
            continue;
        const int before = predecessor->TemplateType;
        const bool counts = beat->TemplateType == type &&
                            ((previousType == -1 && (before != TEMPLATE_A || type == TEMPLATE_A)) ||
                             (previousType != -1 && before == previousType));
        if (counts) {
            const int ms = static_cast<int>(static_cast<int64_t>(beat->RR) * 1000 / rate);
            out[(ms - offset) / width].push_back(beat->R);
        }
        predecessor = beat;
    }
}

namespace {

// Colour class of a bin's share of the period's beats.
std::map<int, int> ColourPeriod(const std::map<int, int>& counts, int beats)
{
    std::map<int, int> colours;
    for (const auto& [bin, count] : counts) {
        if (bin == -1) {
            colours[bin] = -1;
            continue;
        }
        const int p = count * 100 / beats;
        colours[bin] = p <= 5 ? 0 : p <= 10 ? 1 : p <= 15 ? 2 : p <= 20 ? 3 : 4;
    }
    return colours;
}

}  // namespace

void CHolterDataGetSingleton::CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width)
{
    out.clear();
    if (m_pQrsRst == nullptr)
        return;
    CVelmoraDateTime begin(0, 0);
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetBeginTime(begin);
    CalcRRColor(out, minutes, width, *m_pQrsRst, SampleRate(), begin);
}

void CHolterDataGetSingleton::CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width,
                                          CHolterMapData<tagDecResult>& beats, int rate, const CVelmoraDateTime& begin)
{
    out.clear();
    if (minutes <= 0 || width <= 0 || rate <= 0)
        return;
    const int64_t period = static_cast<int64_t>(minutes) * 60000;
    int64_t start = begin.GetDateTime();
    int periodNumber = 0;
    std::map<int, int> counts;
    int count = 0;
    int previousType = TEMPLATE_N;
    for (int i = 0; i < beats.GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (!beats.GetAt(i, nullptr, &beat))
            continue;
        int64_t time = 0;
        CGlobe::Point2Time(time, begin, beat->R, rate);
        const int64_t k = static_cast<int32_t>(CVelmoraDateTime::SpanTime(start, time)) / period;
        if (k > 0) {
            out[periodNumber] = ColourPeriod(counts, count);
            counts.clear();
            count = 0;
            start = time;
            periodNumber += static_cast<int>(k);
        }
        const bool unusable = beat->TemplateType == TEMPLATE_A || previousType == TEMPLATE_A;
        const int bin =
            unusable ? -1 : static_cast<int>(static_cast<int64_t>(beat->RR) * 1000 / (static_cast<int64_t>(width) * rate));
        ++counts[bin];
        ++count;
        previousType = beat->TemplateType;
    }
    // The period in progress at the last beat is reported too.
    if (count > 0)
        out[periodNumber] = ColourPeriod(counts, count);
}

void CHolterDataGetSingleton::CalcAdvenceVS(std::map<int, std::vector<int>>& out, int offset, int width,
                                            ETemplateType type)
{
    if (width == 0)
        return;
    out.clear();
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgArrhythmia(arrhythmia);
    if (m_pQrsRst == nullptr)
        return;
    for (int i = 0; i < m_pQrsRst->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (m_pQrsRst->GetAt(i, nullptr, &beat) && beat->TemplateType == type &&
            beat->Prematurity >= arrhythmia.SupAhead)
            out[(beat->Prematurity - offset) / width].push_back(beat->R);
    }
}
