// Episode edits on the review kit's day-long case analysed whole: an added and edited episode
// and an added and deleted one keep their state through a save, a reopen and a new ST
// statistics run.
#include "StFixture.h"

#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/STEpisode.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace {

// Drives the ST episode list and its modal editor on the analysed case and looks for the outcome
// in the data manager's ST event map. Each test takes the event the confirmed editor ended with as
// the expected value, changes it through the list, then searches for it by value after a save, a
// reopen and StaticST. The editor's hook has to be in place before OnAdd or OnEdit, which is why
// each of these calls shares a block with its own Editor object.
std::vector<SSTEvent> StoredEpisodes()
{
    std::vector<SSTEvent> out;
    HolterSTEventMap* map = CHolterDataManager::GetInstance()->GetSTEventRst();
    CHolterMapData<SSTEvent>* episodes = nullptr;
    for (int c = 0; map->GetAt(c, nullptr, &episodes); ++c) {
        SSTEvent* e = nullptr;
        // Copied by value, so a result taken before an edit, a reopen or a new run does not point
        // into a map that has changed since.
        for (int i = 0; episodes->GetAt(i, nullptr, &e); ++i)
            out.push_back(*e);
    }
    return out;
}

bool Holds(const std::vector<SSTEvent>& episodes, const SSTEvent& wanted)
{
    // All five fields must agree, so the version before an edit counts as a different episode.
    // That lets the tests ask for the new version and the old one separately.
    return std::any_of(episodes.begin(), episodes.end(), [&](const SSTEvent& e) {
        return e.Channel == wanted.Channel && e.Begin == wanted.Begin && e.End == wanted.End &&
               e.STLevel == wanted.STLevel && e.Type == wanted.Type;
    });
}

int RowOf(const CListdlg& list, const SSTEvent& e)
{
    // Channel and begin are enough here; end and level are ignored. The index in the chain is
    // handed to OnListClick as the row, so this relies on the chain and the shown rows having the
    // same order.
    for (size_t row = 0; row < list.Chain().size(); ++row)
        if (list.Chain()[row]->Channel == e.Channel && list.Chain()[row]->Begin == e.Begin)
            return static_cast<int>(row);
    return -1;
}

// The editor filled by `fill` and confirmed; the event it gave.
class Editor {
public:
    // The hook holds this object's address, so the Editor must stay where it is until the dialog
    // has closed. The event is read after OnOK in order to get what the confirmed dialog holds,
    // not what it opened with.
    explicit Editor(std::function<void(STEpisode&)> fill)
    {
        m_previous = STEpisode::SetModalHook([this, fill](STEpisode& d) {
            fill(d);
            d.OnOK();
            given = d.m_event;
            return d.Result();
        });
    }
    ~Editor() { STEpisode::SetModalHook(m_previous); }
    // Stays as built when no editor opens while this object lives.
    SSTEvent given;

private:
    STEpisode::ModalHook m_previous;
};

void Fill(STEpisode& d, int lead, int64_t beginMs, int64_t endMs, const char* level)
{
    d.FindChildById<QComboBox>(IDC_STEP_LEAD)->setCurrentIndex(lead);
    auto* begin = d.FindChildById<QDateTimeEdit>(IDC_STEP_BEGIN);
    auto* end = d.FindChildById<QDateTimeEdit>(IDC_STEP_END);
    // Both offsets count from the time the box already shows. On an edit, 10000 and 10000 move the
    // episode by ten seconds and keep its length, while 0 and 20000 move the end alone.
    begin->setDateTime(begin->dateTime().addMSecs(beginMs));
    end->setDateTime(end->dateTime().addMSecs(endMs));
    d.FindChildById<QLineEdit>(IDC_STEP_LEVEL)->setText(QString::fromLatin1(level));
}

}  // namespace

TEST(StAnalysedCase, EditedAndDeletedEpisodesStayThroughANewStRun)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ClearStore();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    reviewkit::MessageBoxAnswers answers;

    CListdlg list;
    list.resize(1250, 520);
    list.OnInitDialog();
    // Two episodes added: lead 1 one hour in, lead 2 two hours in.
    SSTEvent kept;
    SSTEvent dropped;
    {
        Editor editor([](STEpisode& d) { Fill(d, 1, 3600000, 3660000, "3.0"); });
        list.OnAdd();
        kept = editor.given;
    }
    {
        Editor editor([](STEpisode& d) { Fill(d, 2, 7200000, 7290000, "-2.0"); });
        list.OnAdd();
        dropped = editor.given;
    }
    // Guards the steps below, which search for these two events by their begin.
    ASSERT_GT(kept.Begin, 0);
    ASSERT_GT(dropped.Begin, kept.Begin);
    EXPECT_TRUE(Holds(StoredEpisodes(), kept));
    EXPECT_TRUE(Holds(StoredEpisodes(), dropped));

    // The first moved by ten seconds with a new level; the second deleted.
    SSTEvent edited;
    {
        // The row is looked up after both adds, since its place depends on the other episodes in
        // the list.
        const int row = RowOf(list, kept);
        ASSERT_GE(row, 0);
        list.OnListClick(row, true);
        Editor editor([](STEpisode& d) {
            Fill(d, 1, 10000, 10000, "4.5");
        });
        list.OnEdit();
        edited = editor.given;
    }
    // The level is typed in whole units with a decimal and stored in tenths: "4.5" becomes 45.
    EXPECT_EQ(edited.STLevel, 45);
    EXPECT_NE(edited.Begin, kept.Begin);
    {
        // Looked up again because the edit may have changed the chain. If the delete took more
        // than this row, the edited episode would be missing in the check that follows.
        const int row = RowOf(list, dropped);
        ASSERT_GE(row, 0);
        list.OnListClick(row, true);
        list.OnDelete();
    }
    std::vector<SSTEvent> now = StoredEpisodes();
    EXPECT_TRUE(Holds(now, edited));
    EXPECT_FALSE(Holds(now, kept));
    EXPECT_FALSE(Holds(now, dropped));

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_TRUE(Holds(StoredEpisodes(), edited));
    // Run after the reopen, so the statistics start from what the saved case gave back and not
    // from the state the edits left in memory.
    CHolterAnalyseManager::GetInstance()->StaticST();
    now = StoredEpisodes();
    EXPECT_TRUE(Holds(now, edited));
    EXPECT_FALSE(Holds(now, dropped));
    // The list's chain dates from before the reopen and RowOf reads through its pointers, so the
    // list is filled again before it is searched.
    list.FillList();
    EXPECT_GE(RowOf(list, edited), 0);
    EXPECT_LT(RowOf(list, dropped), 0);
}

// An added episode whose end and level are changed keeps the change through a new ST run.
TEST(StAnalysedCase, AnEpisodeWithANewEndStaysChanged)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ClearStore();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    reviewkit::MessageBoxAnswers answers;
    CListdlg list;
    list.resize(1250, 520);
    list.OnInitDialog();
    SSTEvent added;
    {
        Editor editor([](STEpisode& d) { Fill(d, 1, 3600000, 3660000, "3.0"); });
        list.OnAdd();
        added = editor.given;
    }
    SSTEvent edited;
    {
        list.OnListClick(RowOf(list, added), true);
        // The begin offset is 0, so channel and begin stay equal and the two versions differ in
        // end and level.
        Editor editor([](STEpisode& d) { Fill(d, 1, 0, 20000, "2.5"); });
        list.OnEdit();
        edited = editor.given;
    }
    EXPECT_EQ(edited.Begin, added.Begin);
    EXPECT_NE(edited.End, added.End);
    ASSERT_TRUE(kase.SaveAndReopen());
    CHolterAnalyseManager::GetInstance()->StaticST();
    const std::vector<SSTEvent> now = StoredEpisodes();
    EXPECT_TRUE(Holds(now, edited));
    // Finding the old version here would mean that the edit had added a second episode, or that
    // the new run had brought the first one back.
    EXPECT_FALSE(Holds(now, added));
}
