/*
 * Holds one process-wide opener callback in a function-local static. Installing an opener hands
 * back the previous one for later restoring, and an open request does nothing while none is set.
 */
#include <HolterPageParts/ActivityDiaryHook.h>

#include <utility>

namespace {

holter_review::ActivityDiaryOpener& DiaryOpener()
{
    static holter_review::ActivityDiaryOpener opener;
    return opener;
}

}  // namespace

namespace holter_review {

ActivityDiaryOpener SetActivityDiaryOpener(ActivityDiaryOpener opener)
{
    ActivityDiaryOpener previous = std::move(DiaryOpener());
    DiaryOpener() = std::move(opener);
    return previous;
}

void OpenActivityDiary(QWidget* owner)
{
    if (const ActivityDiaryOpener& opener = DiaryOpener())
        opener(owner);
}

}  // namespace holter_review
