// Template editing of the older data controller: beats added, erased and relabelled by the
// physician, with the RR intervals split or joined, both template indexes, the per-beat ST and
// QT results and the template view's add and erase lists kept in step, then the flags and the
// change notice.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kTemplateEditsNewBeatRR = 800;  // samples, the RR of the first beat of a map
constexpr int kTemplateEditsStAnalysisFlag = 3;
constexpr int kTemplateEditsStWindowFlag = 10;

// Removes R from the type's set of the type index (an emptied type goes).
void TemplateEditsLeaveType(classic::TemplateIndex& index, classic::ETemplateType type, int r)
{
    // Looked up with find rather than operator[], so that asking for a type without beats does not
    // leave an empty set behind in the index.
    const auto entry = index.find(type);
    if (entry == index.end())
        return;
    entry->second.erase(r);
    if (entry->second.empty())
        index.erase(entry);
}

// Removes R from its sub-template under the type (an emptied sub-template goes, then an emptied
// type).
void TemplateEditsLeaveSubTemplate(classic::ClassifyTemplateIndex& index, classic::ETemplateType type, int sub, int r)
{
    const auto entry = index.find(type);
    if (entry == index.end())
        return;
    const auto subEntry = entry->second.find(sub);
    // A beat missing from this sub-template changes nothing here, but the type is still tested
    // afterwards. The sub-template goes first because only its removal can leave the type empty.
    if (subEntry != entry->second.end()) {
        subEntry->second.erase(r);
        if (subEntry->second.empty())
            entry->second.erase(subEntry);
    }
    if (entry->second.empty())
        index.erase(entry);
}

}  // namespace

// ---- flags and notice ----

void CFileCtrlEx::OnTemplateChanged(classic::EAnalysisType, int all)
{
    CalcHR();
    d->SetWindowFlags(1);
    // With `all` at 0 only analysis flags 0 and 1 are raised, so an edit that changed ST results
    // has to raise the ST flags itself, after this call.
    if (all != 0)
        d->SetAnalysisFlags(0, classic::kAnalysisTypes - 1, 1);
    else
        d->SetAnalysisFlags(0, 1, 1);
}

namespace {

// OnTemplateChanged with `all`, the ST flags when asked, then the change notice.
void TemplateEditsNotify(CFileCtrlEx& controller, int all, bool stFlags)
{
    controller.OnTemplateChanged(classic::EAnalysisType{}, all);
    if (stFlags) {
        controller.SetAnalysisState(classic::EAnalysisType{kTemplateEditsStAnalysisFlag}, 1);
        controller.SetWndState(classic::EUpdateWnd{kTemplateEditsStWindowFlag}, 1);
    }
    controller.OnNotifyUpdate();
}

}  // namespace

// ---- adding ----

void CFileCtrlEx::AddRTemplate(classic::tagDecResult& beat, int nextR)
{
    const int r = beat.R;
    const auto type = static_cast<classic::ETemplateType>(beat.TemplateType);
    {
        // The map, both indexes and the edit record change under one hold of the beat lock, so a
        // reader holding it sees them agree. The ST and QT measurements and the notice run after
        // it is released.
        CAutoLock lock(d->m_csDecResult);
        classic::BeatMap& beats = d->m_mapDecResult;
        // A beat already at R stays as it is, and so does the following beat's RR.
        if (beats.count(r) != 0)
            return;
        // The following beat is taken from the map (the caller's nextR names it, or -1 for a
        // new last beat), so that the RR intervals stay the distances between the beats.
        (void)nextR;
        const auto next = beats.upper_bound(r);
        if (next == beats.end()) {
            beat.RR = beats.empty() ? kTemplateEditsNewBeatRR : r - beats.rbegin()->first;
        } else {
            const int distance = next->first - r;
            const int rr = next->second.RR;
            // The new beat splits the interval it falls into. With beats at 1000 and 1800 (RR
            // 800), a beat at 1300 is 500 from the next one: it gets 800 - 500 = 300 and the next
            // gets 500. When the old RR does not reach back past R, as before a first beat at 1000
            // with RR 800 and a new one at 100, the new beat takes the 800 whole and the next gets
            // 900.
            beat.RR = rr > distance ? rr - distance : rr;
            next->second.RR = distance;
        }
        // The beat joins sub-template 0 of its type, and its record says so.
        beat.SubTemplate = 0;
        beats.emplace(r, beat);
        // Recorded while the beat lock is held, so the list keeps the order in which the map
        // changed. SetSubTemplateChangeRFlag replays it in that order.
        if (d->m_eCurrentTemplateType.load() == type)
            d->RecordShownTemplateEdit(r, true);
        d->m_mapTemplate[type].insert(r);
        d->m_mapClassifyTemplate[type][0].insert(r);
    }
    if (type == classic::TEMPLATE_N)
        AnalysisShortST(r);
    AnalysisShortQT(r, type);
    TemplateEditsNotify(*this, 1, false);
}

// ---- erasing ----

void CFileCtrlEx::ErasureRTemplate(int r, bool notify)
{
    {
        CAutoLock lock(d->m_csDecResult);
        classic::BeatMap& beats = d->m_mapDecResult;
        const auto beat = beats.find(r);
        if (beat == beats.end())
            return;
        // A copy, because the type and sub-template are still needed for the indexes after the map
        // entry is gone.
        const classic::tagDecResult erased = beat->second;
        const auto next = std::next(beat);
        // Joins the two intervals, the reverse of the split in AddRTemplate: erasing a beat with
        // RR 300 before one with RR 500 gives 800 again. A last beat has no follower to correct.
        if (next != beats.end())
            next->second.RR += erased.RR;
        const int current = d->m_eCurrentTemplateType.load();
        if (current != classic::TEMPLATE_ALL && current == erased.TemplateType)
            d->RecordShownTemplateEdit(r, false);
        beats.erase(beat);
        const auto type = static_cast<classic::ETemplateType>(erased.TemplateType);
        TemplateEditsLeaveType(d->m_mapTemplate, type, r);
        TemplateEditsLeaveSubTemplate(d->m_mapClassifyTemplate, type, erased.SubTemplate, r);
    }
    {
        // The ST and QT locks are taken one after the other, with the beat lock already released;
        // the QT lock in particular may not be held together with another.
        CAutoLock lock(d->m_csSTResult);
        d->m_mapSTCalcRst.erase(r);
    }
    {
        CAutoLock lock(d->m_csQTResult);
        d->m_mapQTResult.erase(r);
    }
    if (notify)
        TemplateEditsNotify(*this, 1, false);
}

void CFileCtrlEx::DeleteRTemplate(const std::vector<int>& rPositions, bool notify)
{
    // Each erasure stays silent, so the heart rate is calculated and the views are told once for
    // the whole list. Positions without a beat are skipped, and the notice goes out even if none
    // matched.
    for (int r : rPositions)
        ErasureRTemplate(r, false);
    if (notify)
        TemplateEditsNotify(*this, 1, false);
}

void CFileCtrlEx::DeleteRTemplate(int a, int b, int mode, bool notify)
{
    // Both ends must resolve to a beat, even in modes 2 and 3, which use only one of them. Mode 1
    // takes the beats from a to b, mode 2 from the first beat to a, mode 3 from b to the last,
    // ends included. With beats at 100, 900, 1700 and 2500, mode 2 at 900 selects 100 and 900.
    const int nearA = GetNearestRPos(a);
    const int nearB = GetNearestRPos(b);
    if (nearA == -1 || nearB == -1)
        return;
    std::vector<int> selected;
    {
        CAutoLock lock(d->m_csDecResult);
        const classic::BeatMap& beats = d->m_mapDecResult;
        int from = 0, to = -1;
        switch (mode) {
        case 1:
            from = nearA;
            to = nearB;
            break;
        case 2:
            from = beats.empty() ? 0 : beats.begin()->first;
            to = nearA;
            break;
        case 3:
            from = nearB;
            to = beats.empty() ? -1 : beats.rbegin()->first;
            break;
        default:
            return;
        }
        // Positions are collected before anything is erased, since erasing would invalidate the
        // iterator. Ends in reverse order select nothing.
        for (auto it = beats.lower_bound(from); it != beats.end() && it->first <= to; ++it)
            selected.push_back(it->first);
    }
    if (!selected.empty())
        DeleteRTemplate(selected, notify);
}

// ---- relabelling ----

int CFileCtrlEx::ModifyRTemplate(int r, classic::ETemplateType type, bool notify)
{
    // Becomes 1 when the beat's ST result was cleared or measured again; the callers that relabel
    // several beats use it to raise the ST flags once.
    int touchesSt = 0;
    classic::ETemplateType old{};
    {
        CAutoLock lock(d->m_csDecResult);
        const auto beat = d->m_mapDecResult.find(r);
        if (beat == d->m_mapDecResult.end())
            return 0;
        old = static_cast<classic::ETemplateType>(beat->second.TemplateType);
        if (old != type) {
            // A beat keeping its type keeps its loaded wave.
            const int current = d->m_eCurrentTemplateType.load();
            if (current == type)
                d->RecordShownTemplateEdit(r, true);
            else if (current == old)
                d->RecordShownTemplateEdit(r, false);
        }
        // The old sub-template number must be used before it is reset below. A beat relabelled to
        // the type it already has goes through the same steps and so ends in sub-template 0.
        TemplateEditsLeaveType(d->m_mapTemplate, old, r);
        d->m_mapTemplate[type].insert(r);
        TemplateEditsLeaveSubTemplate(d->m_mapClassifyTemplate, old, beat->second.SubTemplate, r);
        d->m_mapClassifyTemplate[type][0].insert(r);
        beat->second.TemplateType = type;
        beat->second.SubTemplate = 0;
    }
    if (old == classic::TEMPLATE_N) {
        // The beat no longer counts in the ST statistics.
        SWaveInfo wave;
        GetWaveInfo(wave);
        CAutoLock lock(d->m_csSTResult);
        const auto st = d->m_mapSTCalcRst.find(r);
        if (st != d->m_mapSTCalcRst.end()) {
            // The record stays in the map with its levels at 0; the clamp keeps the fill within
            // twelve levels. If the new type is N as well, the levels are measured again below.
            const int channels = std::clamp<int>(wave.LeadType, 0, 12);
            std::fill(st->second.sLevel, st->second.sLevel + channels, int16_t{0});
            touchesSt = 1;
        }
    }
    if (type == classic::TEMPLATE_N) {
        AnalysisShortST(r);
        touchesSt = 1;
    }
    if (notify) {
        OnTemplateChanged(classic::EAnalysisType{}, 0);
        if (touchesSt != 0) {
            SetAnalysisState(classic::EAnalysisType{kTemplateEditsStAnalysisFlag}, 1);
            SetWndState(classic::EUpdateWnd{kTemplateEditsStWindowFlag}, 1);
        }
        OnNotifyUpdate();
    }
    return touchesSt;
}

void CFileCtrlEx::ModifyRTemplate(const std::map<int, classic::ETemplateType>& types, bool notify)
{
    bool touchesSt = false;
    // The call stands before the || on purpose: the other way round, the first beat that touched
    // ST would stop all later ones from being relabelled.
    for (const auto& [r, type] : types)
        touchesSt = ModifyRTemplate(r, type, false) != 0 || touchesSt;
    // The flags are raised even without `notify`, which here holds back only the change notice.
    OnTemplateChanged(classic::EAnalysisType{}, 0);
    if (touchesSt) {
        SetAnalysisState(classic::EAnalysisType{kTemplateEditsStAnalysisFlag}, 1);
        SetWndState(classic::EUpdateWnd{kTemplateEditsStWindowFlag}, 1);
    }
    if (notify)
        OnNotifyUpdate();
}

void CFileCtrlEx::ModifyRTemplate(int firstR, int lastR, classic::ETemplateType type)
{
    std::vector<int> run;
    {
        CAutoLock lock(d->m_csDecResult);
        const classic::BeatMap& beats = d->m_mapDecResult;
        // Both ends must be beats of the map, otherwise nothing is relabelled. The run includes
        // both and takes the beats between them whatever their type.
        if (beats.count(firstR) == 0 || beats.count(lastR) == 0)
            return;
        for (auto it = beats.find(firstR); it != beats.end() && it->first <= lastR; ++it)
            run.push_back(it->first);
    }
    std::map<int, classic::ETemplateType> types;
    for (int r : run)
        types.emplace(r, type);
    ModifyRTemplate(types, true);
}

int CFileCtrlEx::ModifyRTemplate(int, bool) { return 0; }

// No beat is removed: beats of type S inside the episodes of m_mapAFResult become type N, so their
// RR intervals stay. An episode whose Begin is not a beat is passed over, and a beat in two
// overlapping episodes is listed once.
void CFileCtrlEx::DeleteTemplateS()
{
    std::map<int, classic::ETemplateType> relabel;
    {
        // The episode lock is taken before the beat lock; code needing both has to keep this
        // order, or two threads can block each other.
        CAutoLock episodes(d->m_csAFResult);
        CAutoLock lock(d->m_csDecResult);
        const classic::BeatMap& beats = d->m_mapDecResult;
        for (const auto& [begin, episode] : d->m_mapAFResult) {
            auto it = beats.find(episode.Begin);
            for (; it != beats.end() && it->first <= episode.End; ++it)
                if (it->second.TemplateType == classic::TEMPLATE_S)
                    relabel.emplace(it->first, classic::TEMPLATE_N);
        }
    }
    ModifyRTemplate(relabel, true);
}

// Moves beats between sub-templates of one type; `type` must be the type of the beats given, since
// it alone selects the index entry. No flag is raised and no notice sent.
void CFileCtrlEx::ModifyRTemplateIndex(const std::map<int, int>& subTemplates, classic::ETemplateType type)
{
    CAutoLock lock(d->m_csDecResult);
    for (const auto& [r, k] : subTemplates) {
        const auto beat = d->m_mapDecResult.find(r);
        if (beat == d->m_mapDecResult.end() || beat->second.SubTemplate == k)
            continue;
        const auto entry = d->m_mapClassifyTemplate.find(type);
        if (entry != d->m_mapClassifyTemplate.end()) {
            const auto from = entry->second.find(beat->second.SubTemplate);
            if (from != entry->second.end()) {
                from->second.erase(r);
                if (from->second.empty())
                    entry->second.erase(from);  // the type entry stays
            }
            // Uses the same type entry, which is why emptying its last sub-template above must not
            // remove it. Sub-template k is created when it does not exist yet.
            entry->second[k].insert(r);
        }
        beat->second.SubTemplate = k;
    }
}
