// The edit marks of the template detail dialog: beats marked for deletion and beats marked for a
// new template type, keyed by R position so that they survive paging and new beat lists. The
// dialog keeps one store; the beat tile view, its menu, quick buttons and brush, the template
// match, the dialog's type menu and the classification strip all mark into it, so no view's marks
// replace another's.
//
// Marks are only drawn until they are committed: deletions first, then relabels, each once, the
// engine's change notification coming with the last call. Sub-class moves are not marks: they go
// to the engine at once.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterBase/Kinds.h>

#include <map>
#include <set>
#include <vector>

namespace holter_templates {

// The engine calls of the detail dialog's edits. The program uses the analysis engine
// (TemplateEditEngine()); tests give a recorder.
class HOLTERVIEW_EXPORT ITemplateEditEngine {
public:
    virtual ~ITemplateEditEngine();
    virtual void DeleteRTemplate(std::vector<int>& positions, bool notify) = 0;
    virtual void ModifyRTemplate(std::map<int, ETemplateType>& changes, bool notify) = 0;
    virtual void SaveQRSToTempFile() = 0;
    // Frees the template waves that the template views loaded.
    virtual void ClearTemplateWaveData() = 0;
    virtual void ChangeClassifyRstForSelfTemplate(ETemplateType type, int from, int to,
                                                  std::vector<int>& positions) = 0;
    virtual void GetClassifyTemplate(std::map<int, std::vector<int>>& out, ETemplateType type) = 0;
    virtual void TemplateMatch(EWaveType lead, int r, const std::vector<int>& positions, std::vector<int>& out) = 0;
};

// The analysis engine of the open case.
HOLTERVIEW_EXPORT ITemplateEditEngine& TemplateEditEngine();

// The highest sub-template class number; a move into a new class never goes above it.
inline constexpr int kMaxTemplateClass = 27;

class HOLTERVIEW_EXPORT CTileMarks {
public:
    const std::set<int>& Deletions() const { return m_setDeletions; }
    const std::map<int, ETemplateType>& Relabels() const { return m_mapRelabels; }
    bool Empty() const { return m_setDeletions.empty() && m_mapRelabels.empty(); }
    bool IsDeleted(int r) const { return m_setDeletions.count(r) != 0; }
    // The new type of a relabelled beat; -1 when the beat has no relabel mark.
    int RelabelOf(int r) const;

    void Clear();

    // The menu rule: every beat without a deletion mark takes `type` as its relabel mark, or
    // loses its relabel mark when `type` is the template's own type.
    void Relabel(const std::vector<int>& beats, int type, int ownType);
    // The rule of the quick type buttons and the brush: as Relabel, except that a second mark of
    // the same type on a lone selected tile removes the mark.
    void MarkType(const std::vector<int>& beats, int type, int ownType, bool singleTile);
    // Deletion marks replace relabel marks.
    void MarkDeleted(const std::vector<int>& beats);
    void UnmarkDeleted(const std::vector<int>& beats);
    // Both marks of the beats go (they moved to another sub-class).
    void Forget(const std::vector<int>& beats);

    // Commits the marks: DeleteRTemplate with the deletions in ascending order (notifying only
    // when no relabel follows), then ModifyRTemplate with the relabels (notifying). It works from
    // a copy: the engine may refresh the dialog, and so this store, in the middle of it. The marks
    // stay; the owner clears them. False when there was nothing to commit.
    bool Commit(ITemplateEditEngine& engine) const;

private:
    std::set<int> m_setDeletions;
    std::map<int, ETemplateType> m_mapRelabels;
};

// The class a template match moves its beats into: the reference class when the current class is
// not the main class 0, otherwise a new class above the largest of `classes`; never above 27.
HOLTERVIEW_EXPORT int MatchTargetClass(int currentClass, int referenceClass,
                                       const std::map<int, std::vector<int>>& classes);

// A template match's move of beats from one sub-class to another (the record that message 1234
// carries to the detail dialog and on to its classification strip).
struct SClassMove {
    int Source = 0;
    int Target = 0;
    std::vector<int> Moved;
};

// The template match to a type: the beats of `beats` that match `reference` on `lead` and carry
// no deletion mark take `type` as their relabel mark. Nothing when `type` is `ownType`.
HOLTERVIEW_EXPORT void MarkMatches(ITemplateEditEngine& engine, CTileMarks& marks, EWaveType lead, int reference,
                                   const std::vector<int>& beats, int type, int ownType);

// The template match into a sub-class: the beats of `beats` that match `reference` lose their
// marks and move in the engine from the current class to MatchTargetClass. False, with nothing
// sent to the engine, when the target is the current class.
HOLTERVIEW_EXPORT bool MoveMatchesToClass(ITemplateEditEngine& engine, CTileMarks& marks, ETemplateType type,
                                          EWaveType lead, int reference, const std::vector<int>& beats,
                                          int currentClass, int referenceClass, SClassMove& move);

}  // namespace holter_templates
