// The event page and its event type list on small cases: the split layout and its enlarged
// browser, the row texts with counts and edit marks, the row kept or moved after the engine's
// changes, double and right clicks on the list, decisions applied when the page is hidden or the
// case closes, and the page as module 3 of the module window and module 2 of the analysis panel.
#include "SingleWaveFixture.h"

#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterEvents/DlgEventSelectList.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterEvents/DlgVelmoraEvent.h>

#include <HolterBase/ConvertString.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/UiText.h>

#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

using namespace holter_review;

namespace {

class EventPage : public reviewtest::StripCase {
protected:
    void TearDown() override
    {
        // The recording runner holds a pointer to this fixture, so the former one is put back
        // before anything is destroyed. The page goes before the host it was created in.
        SetEventEditPageRunner(m_previousRunner);
        if (event != nullptr)
            event->DestroyWindow();
        event.reset();
        host.reset();
        StripCase::TearDown();
    }

    // The page as a host makes it: created, placed, shown, then its views.
    CDlgVelmoraEvent& MakePage(int w, int h)
    {
        // A test may call this more than once, and the old page has to go before its old host is
        // replaced on the next line.
        event.reset();
        host = std::make_unique<QWidget>();
        host->resize(w, h);
        event = std::make_unique<CDlgVelmoraEvent>();
        event->Create(IDD_VELMORA_EVENT, host.get());
        event->setGeometry(0, 0, w, h);
        host->show();
        event->show();
        // The views are laid out from the size the page has at this moment, so it is placed and
        // shown first. The posted messages are then delivered, so a test starts from a settled
        // page.
        event->CreateSubWnd();
        DeliverPosted();
        return *event;
    }
    // Valid between the creation of the views and DestroyWindow; outside that time the page has no
    // list.
    CDlgEventSelectList& List() { return *event->TypeList(); }
    QStringList RowTexts()
    {
        QStringList out;
        for (int i = 0; i < List().List()->count(); ++i)
            out << List().List()->item(i)->text();
        return out;
    }
    // The bare name of a type. A row may add a count in brackets behind it and an edit mark in
    // front, so the tests put the full text together from this.
    static QString Name(int type)
    {
        return QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type)));
    }
    // A double-click runner that only records what it was given.
    struct EditCall {
        EEventType type;
        int start;
        HolterRefusedSet refused;
    };
    void RecordEditPages()
    {
        // Setting a runner hands back the one before, which TearDown restores. The calls are kept
        // in a list and nothing is edited.
        m_previousRunner = SetEventEditPageRunner([this](EEventType type, int start, const HolterRefusedSet& refused) {
            editCalls.push_back({type, start, refused});
        });
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<CDlgVelmoraEvent> event;
    std::vector<EditCall> editCalls;
    // Filled at construction, so TearDown has a runner to put back even in tests that do not
    // record.
    EventEditPageRunner m_previousRunner = GetEventEditPageRunner();
};

TEST_F(EventPage, SplitsThreeFifthsAndKeepsThePlacesOnResize)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 3);
    // The upper part is three fifths, rounded down, and the browser takes the rest so that no
    // pixel is lost: 500 gives 300 and 200, and 7 gives 4 and 3.
    struct Row {
        int height, upper, lower;
    };
    for (const Row& row : {Row{500, 300, 200}, Row{7, 4, 3}}) {
        SCOPED_TRACE(row.height);
        CDlgVelmoraEvent& p = MakePage(1200, row.height);
        // The list takes a fifth of the width, 240 of 1200. The strips begin 10 pixels further
        // right and fill the remaining 950.
        EXPECT_EQ(List().geometry(), QRect(0, 0, 240, row.upper));
        EXPECT_EQ(p.StripPanel()->geometry(), QRect(250, 0, 950, row.upper));
        EXPECT_EQ(p.m_pQrs->geometry(), QRect(0, row.upper, 1200, row.lower));
        // The views keep their places on a plain resize; the split is worked out when they are
        // made or when the enlarged browser is put back.
        p.resize(900, 900);
        EXPECT_EQ(p.StripPanel()->geometry(), QRect(250, 0, 950, row.upper));
        EXPECT_EQ(p.m_pQrs->geometry(), QRect(0, row.upper, 1200, row.lower));
        p.DestroyWindow();
        // Destroying the page clears its pointers as well, so later calls can tell that there are
        // no views.
        EXPECT_EQ(p.TypeList(), nullptr);
        EXPECT_EQ(p.StripPanel(), nullptr);
        EXPECT_EQ(p.m_pQrs, nullptr);
    }
}

TEST_F(EventPage, EnlargedBrowserCoversThePageAndTheSplitComesBackFromTheNewSize)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 3);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    intptr_t result = 0;
    // WPARAM 0 enlarges the browser over the whole page and hides the other two views; 1 brings
    // the split back.
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 0, 0, result);
    EXPECT_EQ(p.m_pQrs->geometry(), QRect(0, 0, 1200, 500));
    EXPECT_FALSE(p.StripPanel()->isVisible());
    EXPECT_FALSE(List().isVisible());
    p.resize(1000, 600);
    p.OnWindowMessage(holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1, 0, result);
    // The page was resized while enlarged, so the split uses the new height: 600 * 3 / 5 = 360,
    // and 240 for the browser.
    EXPECT_EQ(p.m_pQrs->geometry(), QRect(0, 360, 1000, 240));
    EXPECT_TRUE(p.StripPanel()->isVisible());
    EXPECT_TRUE(List().isVisible());
}

TEST_F(EventPage, TheBrowserFollowsTheCurrentEventUnlessTheStripsSayStay)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 3);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    // Created on the first event.
    EXPECT_EQ(p.m_pQrs->m_nPosition, 2 * 256);
    intptr_t result = 0;
    // WPARAM 1 means that the browser is to stay where it is, so position 9000 is ignored. The
    // same message with 0 moves it there.
    p.OnWindowMessage(WM_HOLTER_CUR_EVENT, 1, 9000, result);
    EXPECT_EQ(p.m_pQrs->m_nPosition, 2 * 256);
    p.OnWindowMessage(WM_HOLTER_CUR_EVENT, 0, 9000, result);
    EXPECT_EQ(p.m_pQrs->m_nPosition, 9000);
}

TEST_F(EventPage, RowsCountTheEventsAndMarkEditedTypes)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 12);
    AddHR(true, {{1000, 150}, {5000, 140}}, 0);
    AddHR(false, {{3000, 40}}, 0);
    MakePage(1200, 500);
    const QStringList rows = RowTexts();
    EXPECT_TRUE(rows.contains(Name(EVENT_V_COUPLET) + "(12)")) << rows.join('|').toStdString();
    // The list is searched for the whole text, so this also shows that the heart rate rows carry
    // no count, although two fastest events were added.
    EXPECT_TRUE(rows.contains(Name(EVENT_FASTEST_HR)));
    EXPECT_TRUE(rows.contains(Name(EVENT_SLOWEST_HR)));
    EXPECT_EQ(List().CurrentRow(), 0);
    EXPECT_EQ(event->CurrentType(), List().Rows()[0].first);

    // The strips report an edit of the type: its row gets the mark, the others do not.
    platform::ui::PostWindowMessage(event.get(), WM_HOLTER_EVENTS_EDITED, EVENT_V_COUPLET, 0);
    DeliverPosted();
    EXPECT_TRUE(RowTexts().contains("*  " + Name(EVENT_V_COUPLET) + "(12)"));
    EXPECT_TRUE(RowTexts().contains(Name(EVENT_FASTEST_HR)));
    reviewkit::GrabToPng(event.get(), "event-page");
}

TEST_F(EventPage, AVanishedLastRowMovesTheSelectionAndAnEmptyListSelectsNothing)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 2);
    AddRegular(EVENT_V_RUN, 2);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    ASSERT_EQ(List().Rows().size(), 2u);
    // Both types are read from the list before anything is deleted, so the test does not depend on
    // how the list sorts them.
    const EEventType last = List().Rows()[1].first;
    const EEventType first = List().Rows()[0].first;
    List().List()->setCurrentRow(1);
    DeliverPosted();
    EXPECT_EQ(p.CurrentType(), last);

    CHolterDataGetSingleton::GetInstance()->DeleteEvent(std::vector<EEventType>{last});
    // Deleting in the engine does not change the list by itself here; the update reads the rows
    // again and finds the selected one gone.
    p.UpdateWnd();
    // The list's own row number and the widget's current row are kept separately and have to
    // agree, or a later click would act on another type than the one highlighted.
    EXPECT_EQ(List().CurrentRow(), 0);
    EXPECT_EQ(List().List()->currentRow(), 0);
    EXPECT_EQ(p.CurrentType(), first);

    CHolterDataGetSingleton::GetInstance()->DeleteEvent(std::vector<EEventType>{first});
    p.UpdateWnd();
    EXPECT_EQ(List().CurrentRow(), -1);
    EXPECT_EQ(List().List()->currentRow(), -1);
    // With no row left the page falls back to type 0, so it does not go on showing a type that is
    // gone.
    EXPECT_EQ(p.CurrentType(), static_cast<EEventType>(0));
}

TEST_F(EventPage, DoubleClickOpensTheEditPageOnRowsOnlyWithTheStripsRefusals)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 5);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    RecordEditPages();
    // The strips refuse their current event; the edit page starts from that set.
    p.StripPanel()->OnRefuseCurrent();

    // There is one row, number 0, so 1 is just past the end and -1 means no row at all. Neither
    // may open a page.
    List().OnDblClk(1);  // below the last row
    List().OnDblClk(-1);
    EXPECT_TRUE(editCalls.empty());

    List().OnDblClk(0);
    ASSERT_EQ(editCalls.size(), 1u);
    EXPECT_EQ(editCalls[0].type, EVENT_V_COUPLET);
    EXPECT_EQ(editCalls[0].start, 0);
    ASSERT_EQ(editCalls[0].refused.size(), 1u);
    // The refused set is keyed by begin position; the first event begins at second 2.
    EXPECT_EQ(editCalls[0].refused.begin()->first, 2 * 256);
    // The edit page decided; the strips take the engine's state again and the row is marked.
    EXPECT_FALSE(p.StripPanel()->m_pSingleWave->HasPendingRefusals());
    // The row is marked because the edit page was opened and closed. The count is still 5, since
    // the recording runner deleted nothing.
    EXPECT_EQ(List().List()->item(0)->text(), "*  " + Name(EVENT_V_COUPLET) + "(5)");
}

TEST_F(EventPage, RightClickSelectsTheRowFirstAndDeletesTheTypeOnlyWhenEditable)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 2);
    AddRegular(EVENT_V_RUN, 3);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    reviewkit::HubHost refresh;
    // Takes the part of the window that passes on the engine's change notices, so the page reads
    // the list again after the deletion.
    refresh.onRefresh = [&] { p.UpdateWnd(); };
    std::vector<QString> menus;
    // Starts at a value the list does not use, -1 being its sign for no row, so a menu that did
    // not run cannot look like a result.
    int rowAtMenu = -2;
    EEventType pageTypeAtMenu = static_cast<EEventType>(0);
    List().SetMenuRunner([&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions())
            menus.push_back(a->text());
        // Read while the menu is open, which shows that the row was selected and the page had
        // followed before the user could choose a command.
        rowAtMenu = List().CurrentRow();
        pageTypeAtMenu = p.CurrentType();
        return ID_DELETE_EVENT_TYPE;
    });
    const EEventType second = List().Rows()[1].first;
    const QPoint onRow1 = List().List()->visualItemRect(List().List()->item(1)).center();

    // A case opened for viewing: no menu, nothing selected, nothing deleted.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    List().OnRightClick(onRow1);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(List().CurrentRow(), 0);

    CPatientManager::GetPatientInInstance()->SetClientType(1);
    List().OnRightClick(onRow1);
    // The menu has a single entry, and the viewing case before it added none.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], holter_ui::Text(ID_DELETE_EVENT_TYPE));
    EXPECT_EQ(rowAtMenu, 1);
    EXPECT_EQ(pageTypeAtMenu, second);
    // The refresh after the deletion comes through the queue, so it is delivered before the rows
    // are counted.
    DeliverPosted();
    EXPECT_TRUE(EngineBegins(second).empty());
    EXPECT_EQ(List().Rows().size(), 1u);
    EXPECT_NE(p.CurrentType(), second);
}

TEST_F(EventPage, HidingThePageOrClosingTheCaseDeletesTheRefusedEvents)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 4);
    CDlgVelmoraEvent& p = MakePage(1200, 500);
    p.StripPanel()->OnRefuseCurrent();
    p.hide();
    // The current event was the first one, at second 2; hiding the page deleted it from the
    // engine. The other three lie 4 seconds apart.
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET), (std::vector<int>{6 * 256, 10 * 256, 14 * 256}));

    p.show();
    p.UpdateWnd();
    p.StripPanel()->OnRefuseCurrent();
    // The message that a closing case sends. It is handled before the call returns, and the event
    // now current, at second 6, is deleted.
    platform::ui::SendWindowMessage(&p, WM_HOLTER_APPLY_REFUSED, 0, 0);
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET), (std::vector<int>{10 * 256, 14 * 256}));
}

TEST_F(EventPage, ModuleThreeOfTheModuleWindowIsTheEventPageAndCloseAppliesDecisions)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 4);
    const ModulePageFactory factory = GetModulePageFactory(MODULE_EVENT);
    ASSERT_TRUE(factory);
    QWidget window;
    window.resize(1200, 700);
    // The module object is declared after the window and so is destroyed before it.
    std::unique_ptr<IModulePage> made = factory(&window);
    auto* page = qobject_cast<CDlgVelmoraEvent*>(made->Window());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->m_bAnalysisPanel);
    page->setGeometry(0, 0, 1200, 700);
    window.show();
    page->show();
    // Before this the page is an empty window; its strips and browser are made here, once it has
    // its size.
    made->SetUp();
    ASSERT_NE(page->StripPanel(), nullptr);
    EXPECT_EQ(page->m_pQrs->m_nMode, 1);
    page->StripPanel()->OnRefuseCurrent();
    // Stopping the module applies the pending refusal too, so one of the four events is gone
    // without the page having been hidden.
    made->StopPlay();
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET).size(), 3u);
}

TEST_F(EventPage, AnalysisPanelShowsTheEventPageAndRefreshesItOnFlagEleven)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 4);
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_EVENT, 0);
    {
        // A block of its own, so the panel is destroyed before TearDown closes the case.
        CDlgAnalysisModulePanel panel;
        panel.OnInitDialog();
        panel.OnModuleButton(PANEL_EVENT);
        ASSERT_NE(panel.Page(PANEL_EVENT), nullptr);
        auto* page = qobject_cast<CDlgVelmoraEvent*>(panel.Page(PANEL_EVENT)->Window());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->m_bAnalysisPanel);
        ASSERT_NE(page->TypeList(), nullptr);  // set up on its first showing
        EXPECT_EQ(page->m_pQrs->m_nMode, 2);
        EXPECT_EQ(page->TypeList()->List()->item(0)->text(), Name(EVENT_V_COUPLET) + "(4)");
        // An edit elsewhere marks flag 11: the panel refreshes the page and clears the flag.
        AddRegular(EVENT_V_COUPLET, 2);
        // Setting the flag does nothing by itself; the notification after it makes the panel look
        // at its flags and read the page again, giving 4 + 2 = 6 events.
        CHolterUpdate::GetInstance()->SetWndState(WND_PANEL_EVENT, 1);
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
        EXPECT_EQ(page->TypeList()->List()->item(0)->text(), Name(EVENT_V_COUPLET) + "(6)");
        EXPECT_EQ(CHolterUpdate::GetInstance()->GetWndState(WND_PANEL_EVENT), 0);
        reviewkit::GrabToPng(&panel, "event-analysis-panel");
        panel.DestroyWindow();
    }
}

}  // namespace
