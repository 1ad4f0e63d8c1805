// The review decisions of the single-event strips: accept flags and refused sets per event type,
// deciding, applying the decisions to the engine and deleting events from the context menu.
//
// Every engine edit here (DeleteEvent, SetMaxHR, SetMinHR) makes the event page reload this view
// before the call returns. The decisions therefore name events by value (type, begin, end, lead)
// and each one is looked up in the engine again right before it is passed on; what a reload
// changes meanwhile cannot make the wrong event go.
#include <HolterPageParts/DlgSingleWave.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/HostWindow.h>

#include <algorithm>

using namespace holter_review;

namespace {

// The record kind the engine stores the event in, for DeleteEvent.
std::unique_ptr<SEvent> EngineCopy(const SReviewEvent& e)
{
    std::unique_ptr<SEvent> copy;
    if (e.Type == EVENT_ST_ELEVATION || e.Type == EVENT_ST_DEPRESSION) {
        auto st = std::make_unique<SSTEvent>();
        st->STLevel = e.STLevel;
        st->Channel = e.Lead;
        copy = std::move(st);
    } else if (e.Type >= EVENT_PATIENT && e.Type <= EVENT_PATIENT_5) {
        copy = std::make_unique<SEvent>();
    } else {
        copy = std::make_unique<SPVCEvent>();
    }
    copy->Type = e.Type;
    copy->Begin = e.Begin;
    copy->End = e.End;
    copy->HeartRate = e.HeartRate;
    return copy;
}

bool Listed(const std::vector<SReviewEvent>& list, const SReviewEvent& e)
{
    return std::any_of(list.begin(), list.end(), [&](const SReviewEvent& x) { return x.SameEvent(e); });
}

}  // namespace

const std::vector<bool>* CDlgSingleWave::AcceptFlags(EEventType type) const
{
    const auto it = m_acceptFlags.find(type);
    return it != m_acceptFlags.end() ? &it->second : nullptr;
}

bool CDlgSingleWave::IsRefused(const SReviewEvent& event) const
{
    const auto set = m_refused.find(event.Type);
    if (set == m_refused.end())
        return false;
    const auto list = set->second.find(event.Begin);
    return list != set->second.end() && Listed(list->second, event);
}

HolterRefusedSet CDlgSingleWave::GetRefusedEvents(EEventType type) const
{
    const auto it = m_refused.find(type);
    return it != m_refused.end() ? it->second : HolterRefusedSet{};
}

void CDlgSingleWave::ClearTypeState(EEventType type)
{
    m_acceptFlags.erase(type);
    m_refused.erase(type);
}

// ---- building and rebuilding ----

void CDlgSingleWave::RebuildRefusedEntry(EEventType type)
{
    const std::vector<SReviewEvent> events = EngineEvents(type);
    if (events.empty()) {
        m_refused.erase(type);
        return;
    }
    HolterRefusedSet& set = m_refused[type];
    set.clear();
    if (IsHRType(type))
        for (const SReviewEvent& e : events)
            if (e.Marked == 0)
                set[e.Begin].push_back(e);
}

void CDlgSingleWave::RebuildFlagsEntry(EEventType type)
{
    const std::vector<SReviewEvent> events = EngineEvents(type);
    if (events.empty()) {
        m_acceptFlags.erase(type);
        return;
    }
    std::vector<bool>& flags = m_acceptFlags[type];
    flags.clear();
    for (const SReviewEvent& e : events)
        flags.push_back(IsHRType(type) ? e.Marked != 0 : true);
}

void CDlgSingleWave::DeriveFlags(EEventType type)
{
    const auto it = m_acceptFlags.find(type);
    if (it == m_acceptFlags.end())
        return;
    const std::vector<SReviewEvent> events = EngineEvents(type);
    it->second.clear();
    for (const SReviewEvent& e : events)
        it->second.push_back(!IsRefused(e));
}

void CDlgSingleWave::InitAcceptFlags()
{
    if (m_shownType == 0)
        return;
    std::vector<EEventType> types;
    CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
    for (EEventType type : types)
        RebuildFlagsEntry(type);
}

void CDlgSingleWave::InitRefusedSets()
{
    if (m_shownType == 0)
        return;
    std::vector<EEventType> types;
    CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
    for (EEventType type : types)
        RebuildRefusedEntry(type);
}

void CDlgSingleWave::RefreshAcceptFlags(EEventType type)
{
    if (type == 0 || m_acceptFlags.count(type) == 0)
        return;
    RebuildFlagsEntry(type);
    update();
}

void CDlgSingleWave::RefreshRefusedSet(EEventType type)
{
    if (type == 0 || m_refused.count(type) == 0)
        return;
    RebuildRefusedEntry(type);
}

void CDlgSingleWave::UpdateAcceptFlags()
{
    std::vector<EEventType> types;
    CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
    for (EEventType type : types) {
        if (m_acceptFlags.count(type) == 0)
            RebuildFlagsEntry(type);
        else
            // One flag per event as the engine has them now: new events accepted, each refused
            // event keeping its flag wherever the engine put it.
            DeriveFlags(type);
    }
}

void CDlgSingleWave::UpdateRefusedSets()
{
    std::vector<EEventType> types;
    CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
    for (EEventType type : types)
        if (m_refused.count(type) == 0)
            RebuildRefusedEntry(type);
}

void CDlgSingleWave::SyncAcceptFlags()
{
    const auto set = m_refused.find(m_shownType);
    const auto flags = m_acceptFlags.find(m_shownType);
    if (set == m_refused.end() || flags == m_acceptFlags.end())
        return;
    for (size_t i = 0; i < m_shown.size() && i < flags->second.size(); ++i)
        flags->second[i] = !IsRefused(m_shown[i]);
}

// ---- deciding ----

void CDlgSingleWave::Refuse(HolterRefusedSet& set, const SReviewEvent& e)
{
    auto it = set.find(e.Begin);
    if (it == set.end()) {
        set[e.Begin] = {e};
        return;
    }
    // Several ST events of different leads may begin together; each lead is refused by itself.
    if (IsSTType(e.Type) && std::none_of(it->second.begin(), it->second.end(),
                                         [&](const SReviewEvent& x) { return x.Lead == e.Lead; }))
        it->second.push_back(e);
}

void CDlgSingleWave::Accept(HolterRefusedSet& set, const SReviewEvent& e)
{
    auto it = set.find(e.Begin);
    if (it == set.end() || !Listed(it->second, e))
        return;  // not refused (for 50 and 51: already the designated event)
    if (IsSTType(e.Type)) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const SReviewEvent& x) { return x.Lead == e.Lead; }),
                   list.end());
        if (list.empty())
            set.erase(it);
        return;
    }
    if (IsHRType(e.Type)) {
        // The event designated so far goes into the set; e becomes the only event outside it.
        const auto designated = std::find_if(m_shown.begin(), m_shown.end(), [&](const SReviewEvent& x) {
            const auto found = set.find(x.Begin);
            return found == set.end() || !Listed(found->second, x);
        });
        if (designated != m_shown.end())
            set[designated->Begin].push_back(*designated);
        it = set.find(e.Begin);
        if (it != set.end())
            set.erase(it);
        return;
    }
    set.erase(it);
}

void CDlgSingleWave::AcceptRefuse(int scope, bool accept)
{
    if (!CanEditCase())
        return;
    CAutoLock lock(m_lock);
    std::vector<int> entries;
    switch (scope) {
    case kScopeCurrent:
        if (EntryExists(CurrentEntry()))
            entries.push_back(CurrentEntry());
        break;
    case kScopePage:
        for (int i = m_nFirstIndex; i < std::min(m_nFirstIndex + kStripsPerPage, EventCount()); ++i)
            entries.push_back(i);
        break;
    case kScopeAll:
        for (int i = 0; i < EventCount(); ++i)
            entries.push_back(i);
        break;
    case kScopeSelected:
        for (int i : m_selection)
            if (EntryExists(i))
                entries.push_back(i);
        break;
    default: break;
    }
    const auto set = m_refused.find(m_shownType);
    if (set != m_refused.end())
        for (int i : entries) {
            const SReviewEvent e = m_shown[static_cast<size_t>(i)];
            if (accept)
                Accept(set->second, e);
            else
                Refuse(set->second, e);
        }
    if (scope == kScopeCurrent && !IsHRType(m_shownType) && m_nCurIndex < kStripsPerPage - 1 &&
        CurrentEntry() < EventCount() - 1)
        ++m_nCurIndex;
    SyncAcceptFlags();
    update();
}

void CDlgSingleWave::OnAcceptCurrent() { AcceptRefuse(kScopeCurrent, true); }

// ---- applying ----

bool CDlgSingleWave::HasPendingRefusals()
{
    for (const auto& [type, set] : m_refused) {
        if (IsHRType(type)) {
            const std::vector<SReviewEvent> events = EngineEvents(static_cast<EEventType>(type));
            const auto designated =
                std::find_if(events.begin(), events.end(), [](const SReviewEvent& e) { return e.Marked != 0; });
            if (designated != events.end() && IsRefused(*designated))
                return true;
        } else if (!set.empty()) {
            return true;
        }
    }
    return false;
}

bool CDlgSingleWave::ApplyRefusedSet(EEventType type, const HolterRefusedSet& set)
{
    if (set.empty() || !CanEditCase())
        return false;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    const std::vector<SReviewEvent> stored = EngineEvents(type);
    bool changed = false;
    if (IsSTType(type)) {
        for (const auto& [begin, list] : set)
            for (const SReviewEvent& e : list) {
                // Each deletion reloads the engine's lists: look the event up again.
                if (!InEngine(EngineEvents(type), e))
                    continue;
                std::unique_ptr<SEvent> copy = EngineCopy(e);
                std::vector<SEvent*> one{copy.get()};
                engine->DeleteEvent(one, static_cast<EWaveType>(e.Lead));
                changed = true;
            }
        return changed;
    }
    if (IsHRType(type)) {
        const auto designated =
            std::find_if(stored.begin(), stored.end(), [](const SReviewEvent& e) { return e.Marked != 0; });
        const auto inSet = [&](const SReviewEvent& e) {
            const auto found = set.find(e.Begin);
            return found != set.end() && Listed(found->second, e);
        };
        if (designated == stored.end() || !inSet(*designated))
            return false;
        CHolterVectorData<SHREvent>* list = type == EVENT_FASTEST_HR ? CHolterDataManager::GetInstance()->GetMaxHRRst()
                                                                     : CHolterDataManager::GetInstance()->GetMinHRRst();
        if (list == nullptr)
            return false;
        for (int i = 0; i < list->GetSize(); ++i) {
            SHREvent* e = nullptr;
            if (!list->GetAt(i, nullptr, &e) || e == nullptr)
                continue;
            SReviewEvent candidate;
            candidate.Type = type;
            candidate.Begin = e->Begin;
            candidate.End = e->End;
            if (inSet(candidate))
                continue;
            SHREvent chosen;
            chosen.Type = type;
            chosen.Begin = e->Begin;
            chosen.End = e->End;
            chosen.HeartRate = e->HeartRate;
            chosen.Marked = 1;
            if (type == EVENT_FASTEST_HR)
                engine->SetMaxHR(chosen);
            else
                engine->SetMinHR(chosen);
            return true;
        }
        return false;
    }
    // One deletion for the type: the first refused event under each begin that the engine
    // still holds.
    std::vector<std::unique_ptr<SEvent>> copies;
    for (const auto& [begin, list] : set)
        if (!list.empty() && InEngine(stored, list.front()))
            copies.push_back(EngineCopy(list.front()));
    if (copies.empty())
        return false;
    std::vector<SEvent*> events;
    for (const auto& copy : copies)
        events.push_back(copy.get());
    engine->DeleteEvent(events, static_cast<EWaveType>(-1));
    return true;
}

bool CDlgSingleWave::ApplyRefused()
{
    // A case opened for viewing only keeps its events.
    if (!CanEditCase())
        return false;
    CAutoLock lock(m_lock);
    m_refusedSnapshot = m_refused;
    // The snapshot is walked: the reloads inside the engine calls may touch the live sets.
    const std::map<int, HolterRefusedSet> decisions = m_refusedSnapshot;
    for (const auto& [type, set] : decisions)
        ApplyRefusedSet(static_cast<EEventType>(type), set);
    // The shown list as the engine has it now, whether or not the page reloaded the view.
    m_shown = EngineEvents(m_shownType);
    PostCurrentEvent(0);

    m_refused = m_refusedSnapshot;
    std::vector<int> types;
    for (const auto& [type, set] : m_refused)
        types.push_back(type);
    for (int type : types)
        RebuildRefusedEntry(static_cast<EEventType>(type));
    types.clear();
    for (const auto& [type, flags] : m_acceptFlags)
        types.push_back(type);
    for (int type : types)
        RebuildFlagsEntry(static_cast<EEventType>(type));
    // Types that appeared meanwhile get their entries too.
    UpdateAcceptFlags();
    UpdateRefusedSets();
    m_selection.clear();
    SetScroll(PageCount() - 1, m_nPage);
    ReadStripWaves();
    ComputeEventSpans();
    update();
    return true;
}

// ---- deleting ----

void CDlgSingleWave::DeleteOne(const SReviewEvent& e)
{
    // Out of the refused set first (for ST events only the event of its lead).
    const auto set = m_refused.find(e.Type);
    if (set != m_refused.end()) {
        const auto list = set->second.find(e.Begin);
        if (list != set->second.end()) {
            auto& events = list->second;
            events.erase(std::remove_if(events.begin(), events.end(),
                                        [&](const SReviewEvent& x) { return IsSTType(e.Type) ? x.Lead == e.Lead : true; }),
                         events.end());
            if (events.empty())
                set->second.erase(list);
        }
    }
    std::unique_ptr<SEvent> copy = EngineCopy(e);
    std::vector<SEvent*> one{copy.get()};
    CHolterDataGetSingleton::GetInstance()->DeleteEvent(one, IsSTType(e.Type) ? static_cast<EWaveType>(e.Lead)
                                                                              : static_cast<EWaveType>(-1));
}

void CDlgSingleWave::OnDeleteCommand(unsigned id)
{
    if (!CanEditCase() || IsHRType(m_shownType))
        return;
    CAutoLock lock(m_lock);
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    const EEventType type = m_shownType;
    if (id == ID_STRIP_DELETE_TYPE) {
        ClearTypeState(type);
        engine->DeleteEvent(std::vector<EEventType>{type});
        m_nFirstIndex = 0;
        m_nCurIndex = 0;
        m_nPage = 0;
        SetEventType(type, 0, true);
        return;
    }
    if (id != ID_STRIP_DELETE)
        return;

    // The events to go, taken by value before the first deletion reloads the list.
    const bool withSelection = !m_selection.empty();
    const std::vector<SReviewEvent> targets = SelectedOrCurrent();
    if (targets.empty())
        return;
    const int first = m_nFirstIndex;
    const int current = m_nCurIndex;
    for (const SReviewEvent& e : targets)
        if (InEngine(EngineEvents(type), e))
            DeleteOne(e);

    // The list as the engine has it now, whether or not the page reloaded the view meanwhile.
    m_shown = EngineEvents(type);
    m_selection.clear();
    DeriveFlags(type);
    RestorePlace(first, current, !withSelection);
}

void CDlgSingleWave::RestorePlace(int first, int current, bool singleDeleted)
{
    const int n = EventCount();
    if (n == 0) {
        m_nFirstIndex = 0;
        m_nCurIndex = 0;
        m_nPage = 0;
    } else {
        m_nFirstIndex = first;
        m_nCurIndex = current;
        if (singleDeleted) {
            // The deleted event was the last of the list: the current strip moves one back.
            if (m_nFirstIndex + m_nCurIndex >= n) {
                if (m_nCurIndex > 0) {
                    --m_nCurIndex;
                } else if (m_nFirstIndex > 0) {
                    m_nCurIndex = kStripsPerPage - 1;
                    m_nFirstIndex -= kStripsPerPage;
                }
            }
        } else if (m_nFirstIndex + m_nCurIndex > n - 1) {
            m_nFirstIndex = kStripsPerPage * ((n + kStripsPerPage - 1) / kStripsPerPage - 1);
            m_nCurIndex = n - 1 - m_nFirstIndex;
        }
        m_nPage = (m_nFirstIndex + m_nCurIndex) / kStripsPerPage;
    }
    SetScroll(PageCount() - 1, m_nPage);
    ReadStripWaves();
    ComputeEventSpans();
    update();
    PostCurrentEvent(0);
}
