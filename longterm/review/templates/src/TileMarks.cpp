/*
 * Collects pending edits of beats, keyed by beat position, and hands them to the engine together.
 * CTileMarks holds a set of deletions and a map of type changes, and its marking methods keep a
 * beat out of the map once it is marked deleted. Commit writes both through ITemplateEditEngine,
 * whose default implementation forwards to the data and analysis singletons. The match functions
 * ask the engine which beats resemble a reference; MarkMatches records the result as pending
 * marks, while MoveMatchesToClass changes the classes at once.
 */
#include <HolterTemplates/TileMarks.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>

#include <algorithm>

namespace holter_templates {

ITemplateEditEngine::~ITemplateEditEngine() = default;

namespace {

// Forwards to the singletons and does nothing when an instance is null.
class CEngineEdits final : public ITemplateEditEngine {
public:
    void DeleteRTemplate(std::vector<int>& positions, bool notify) override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->DeleteRTemplate(positions, notify);
    }
    void ModifyRTemplate(std::map<int, ETemplateType>& changes, bool notify) override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->ModifyRTemplate(changes, notify);
    }
    void SaveQRSToTempFile() override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->SaveQRSToTempFile();
    }
    void ClearTemplateWaveData() override
    {
        if (CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance())
            manager->ClearTemplateWaveData();
    }
    void ChangeClassifyRstForSelfTemplate(ETemplateType type, int from, int to, std::vector<int>& positions) override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->ChangeClassifyRstForSelfTemplate(type, from, to, positions);
    }
    void GetClassifyTemplate(std::map<int, std::vector<int>>& out, ETemplateType type) override
    {
        // Cleared before the instance is tested, so the caller gets an empty result rather than
        // old content when there is no instance.
        out.clear();
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->GetClassifyTemplate(out, type);
    }
    void TemplateMatch(EWaveType lead, int r, const std::vector<int>& positions, std::vector<int>& out) override
    {
        out.clear();
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->TemplateMatch(lead, r, positions, out);
    }
};

}  // namespace

ITemplateEditEngine& TemplateEditEngine()
{
    // Made on the first call and shared by every caller; callers get a reference and must not
    // delete it.
    static CEngineEdits engine;
    return engine;
}

// Returns -1 when no change is pending. Type 0 is a real type, so callers have to test for >= 0.
int CTileMarks::RelabelOf(int r) const
{
    const auto it = m_mapRelabels.find(r);
    return it == m_mapRelabels.end() ? -1 : static_cast<int>(it->second);
}

void CTileMarks::Clear()
{
    m_setDeletions.clear();
    m_mapRelabels.clear();
}

// Giving beats their own type back drops the pending change instead of storing one. In a tile of
// type 1, a beat marked 2 and then relabelled 1 has no entry left. Deleted beats are skipped.
void CTileMarks::Relabel(const std::vector<int>& beats, int type, int ownType)
{
    for (int r : beats) {
        if (IsDeleted(r))
            continue;
        if (type == ownType)
            m_mapRelabels.erase(r);
        else
            m_mapRelabels[r] = static_cast<ETemplateType>(type);
    }
}

void CTileMarks::MarkType(const std::vector<int>& beats, int type, int ownType, bool singleTile)
{
    if (type == ownType) {
        Relabel(beats, type, ownType);
        return;
    }
    for (int r : beats) {
        if (IsDeleted(r))
            continue;
        const auto it = m_mapRelabels.find(r);
        // A single tile toggles: marking it a second time with the same type removes the mark.
        // With several tiles the type is set on all of them, since toggling would leave a mixed
        // selection mixed.
        if (it != m_mapRelabels.end() && it->second == type && singleTile)
            m_mapRelabels.erase(it);
        else
            m_mapRelabels[r] = static_cast<ETemplateType>(type);
    }
}

// Deletion replaces a pending type change, and UnmarkDeleted does not bring that change back.
void CTileMarks::MarkDeleted(const std::vector<int>& beats)
{
    for (int r : beats) {
        m_setDeletions.insert(r);
        m_mapRelabels.erase(r);
    }
}

void CTileMarks::UnmarkDeleted(const std::vector<int>& beats)
{
    for (int r : beats)
        m_setDeletions.erase(r);
}

void CTileMarks::Forget(const std::vector<int>& beats)
{
    for (int r : beats) {
        m_setDeletions.erase(r);
        m_mapRelabels.erase(r);
    }
}

bool CTileMarks::Commit(ITemplateEditEngine& engine) const
{
    // Copies: a notified edit refreshes the views, and a refresh may clear or replace this store.
    std::vector<int> deletions(m_setDeletions.begin(), m_setDeletions.end());
    std::map<int, ETemplateType> relabels = m_mapRelabels;
    // The deletion notifies just when no type change follows, so a commit with both kinds asks for
    // one notification, from the last edit. The marks stay in the store afterwards.
    if (!deletions.empty())
        engine.DeleteRTemplate(deletions, relabels.empty());
    if (!relabels.empty())
        engine.ModifyRTemplate(relabels, true);
    return !deletions.empty() || !relabels.empty();
}

// A current class of 0 asks for a new class, one above the highest key: classes 1, 2 and 5 give 6,
// and an empty map gives 1. Otherwise the reference class is the target. The result is capped at
// kMaxTemplateClass.
int MatchTargetClass(int currentClass, int referenceClass, const std::map<int, std::vector<int>>& classes)
{
    int target = referenceClass;
    if (currentClass == 0)
        target = classes.empty() ? 1 : classes.rbegin()->first + 1;
    return std::min(target, kMaxTemplateClass);
}

namespace {

std::vector<int> Matches(ITemplateEditEngine& engine, EWaveType lead, int reference, const std::vector<int>& beats)
{
    std::vector<int> flags;
    engine.TemplateMatch(lead, reference, beats, flags);
    std::vector<int> matches;
    // The flags run parallel to the beats. The shorter length counts, so an empty answer from the
    // engine means no matches.
    const size_t n = std::min(flags.size(), beats.size());
    for (size_t i = 0; i < n; ++i)
        if (flags[i] != 0)
            matches.push_back(beats[i]);
    return matches;
}

}  // namespace

void MarkMatches(ITemplateEditEngine& engine, CTileMarks& marks, EWaveType lead, int reference,
                 const std::vector<int>& beats, int type, int ownType)
{
    if (type == ownType)
        return;
    // Uses Relabel rather than MarkType, so that repeating the same match does not toggle the
    // marks off.
    marks.Relabel(Matches(engine, lead, reference, beats), type, ownType);
}

bool MoveMatchesToClass(ITemplateEditEngine& engine, CTileMarks& marks, ETemplateType type, EWaveType lead,
                        int reference, const std::vector<int>& beats, int currentClass, int referenceClass,
                        SClassMove& move)
{
    move = SClassMove{};
    move.Moved = Matches(engine, lead, reference, beats);
    // Pending marks of the matched beats are dropped before the target is known, so they are gone
    // even when the function returns false.
    marks.Forget(move.Moved);
    std::map<int, std::vector<int>> classes;
    engine.GetClassifyTemplate(classes, type);
    move.Source = currentClass;
    move.Target = MatchTargetClass(currentClass, referenceClass, classes);
    // Nothing to move when the target is the class the beats are already in. The move record is
    // filled in all the same.
    if (move.Target == currentClass)
        return false;
    engine.ChangeClassifyRstForSelfTemplate(type, currentClass, move.Target, move.Moved);
    return true;
}

}  // namespace holter_templates
