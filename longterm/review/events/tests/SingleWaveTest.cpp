// The single-event strips and their panel on small cases: strip geometry, paging, picking and
// selecting, the context menu, the review decisions and their application through the engine
// (which reloads the strips from inside its edit calls), the panel's layout and buttons, the
// crossed mark and the FCG text style.
#include "SingleWaveFixture.h"

#include <HolterPageParts/DrawCrossedMark.h>
#include <HolterPageParts/FcgTextStyle.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/ConvertString.h>
#include <platform/ui/DeviceContext.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace holter_review;
using reviewtest::StripCase;

namespace {

// Collects the command ids of the plain entries in menu order. Separators and entries that open a
// submenu are skipped, so a comparison with the result checks both which commands are offered and
// their order, but says nothing about the leads; LeadMenu covers those.
std::vector<unsigned> SingleWaveCommands(const QMenu& menu)
{
    std::vector<unsigned> out;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator() && a->menu() == nullptr)
            out.push_back(a->data().toUInt());
    return out;
}

// Returns the submenu of the first entry that has one, or null when there is none. The pointer is
// of use only while the menu it came from is alive, so callers keep the menu in a local variable.
QMenu* LeadMenu(const QMenu& menu)
{
    for (const QAction* a : menu.actions())
        if (a->menu() != nullptr)
            return a->menu();
    return nullptr;
}

// Copies the flags, so a result taken earlier does not change with later decisions. A type without
// flags gives an empty vector, which makes a comparison fail instead of dereferencing null. Where
// "no flags at all" matters, ask AcceptFlags itself.
std::vector<bool> Flags(const CDlgSingleWave& view, int type)
{
    const std::vector<bool>* flags = view.AcceptFlags(static_cast<EEventType>(type));
    return flags != nullptr ? *flags : std::vector<bool>{};
}

}  // namespace

// ---- geometry and paging ----

TEST(StripScale, FollowsTheWidthAtTwelveAndAHalfMillimetresASecond)
{
    struct Row {
        int width;
        float perMm;
        int rate;
        int stripWidth, lengthMs, samples;
    };
    // Worked example for the second row: (1200 - 24) / 3 = 392 pixels; 392 / 4 pixels per mm = 98
    // mm; 98 / 12.5 mm per second = 7.84 s, so 7840 ms; 7.84 * 256 = 2007.04, cut to 2007 samples.
    // In the fourth row 2 pixels give 40 ms and 10.24 samples, cut to 10.
    const Row rows[] = {
        {924, 4.0f, 256, 300, 6000, 1536},  // a third of the width less the insets
        {1200, 4.0f, 256, 392, 7840, 2007},
        {924, 4.0f, 128, 300, 6000, 768},
        {30, 4.0f, 256, 2, 40, 10},
        {24, 4.0f, 256, 0, 0, 0},   // 24 - 16 - 8: no strip, nothing divided by zero
        {10, 4.0f, 256, 0, 0, 0},   // negative
        {0, 4.0f, 256, 0, 0, 0},
    };
    for (const Row& row : rows) {
        const SStripScale s = StripScaleOf(row.width, row.perMm, row.rate);
        EXPECT_EQ(s.width, row.stripWidth) << row.width;
        EXPECT_EQ(s.lengthMs, row.lengthMs) << row.width;
        EXPECT_EQ(s.samples, row.samples) << row.width;
        // Without a strip the ratio has to be exactly 0; the quotient is formed only for a
        // positive width, because the expected value would otherwise divide by zero too.
        if (row.stripWidth > 0)
            EXPECT_FLOAT_EQ(s.samplesPerPixel, static_cast<float>(row.samples) / static_cast<float>(row.stripWidth));
        else
            EXPECT_EQ(s.samplesPerPixel, 0.0f);
    }
}

// A page holds 15 strips. The two types sit on either side of that limit, so a rounding slip in
// the page count shows up as 15 events giving two pages or 16 giving one.
TEST_F(StripCase, FifteenEventsMakeOnePageAndSixteenTwo)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 15);
    AddRegular(EVENT_V_RUN, 16);
    MakePanel(EVENT_V_COUPLET);
    EXPECT_EQ(View().PageCount(), 1);
    EXPECT_EQ(View().GetVertMax(), 0);
    EXPECT_EQ(View().PageText(), QStringLiteral("1/1"));

    ShowType(EVENT_V_RUN);
    EXPECT_EQ(View().PageCount(), 2);
    EXPECT_EQ(View().GetVertMax(), 1);
    // From strip 14 of page 0 to the last page, which has one strip: the current strip follows.
    Click(14);
    // m_nCurIndex counts within the page, m_nFirstIndex within the whole list. Strip 14 does not
    // exist on a page with one strip, so the index has to be cut to 0 or it would point past the
    // end of the list.
    panel->OnPageDown();
    EXPECT_EQ(View().m_nFirstIndex, 15);
    EXPECT_EQ(View().m_nCurIndex, 0);
    EXPECT_EQ(View().StripWaves().size(), 1u);
    EXPECT_EQ(View().PageText(), QStringLiteral("2/2"));
    panel->OnPageDown();  // past the end: nothing moves
    EXPECT_EQ(View().m_nFirstIndex, 15);
    // A positive wheel delta pages back, here from the page starting at 15 to the one starting at
    // 0.
    View().OnMouseWheel(120, StripPoint(0));
    EXPECT_EQ(View().m_nFirstIndex, 0);
    EXPECT_EQ(View().StripWaves().size(), 15u);
}

TEST_F(StripCase, AnEmptyTypeReadsOneOfNoneOrNoneOfNoneAndNamesNoEvent)
{
    OpenCase(3, 256, 60);
    AddRegular(EVENT_V_COUPLET, 3);
    MakePanel(EVENT_V_RUN);
    page->messages.clear();
    panel->ReloadEventType();
    // The current event is announced by a posted message, so the queue has to be run before
    // counting; otherwise a count of zero would prove nothing.
    reviewtest::SmallCase::DeliverPosted();
    EXPECT_EQ(View().PageText(), QStringLiteral("1/0"));
    EXPECT_EQ(page->Count(WM_HOLTER_CUR_EVENT), 0);
    reviewkit::GrabToPng(panel.get(), "single-wave-empty-type");

    // The deletion makes the engine ask for a refresh, and the page answers through Reload, which
    // sets m_nPage to 0 and calls UpdateEventType. The shown type was empty before and still is;
    // only the way of loading differs from ReloadEventType above, and with it the text.
    CHolterDataGetSingleton::GetInstance()->DeleteEvent(std::vector<EEventType>{EVENT_V_COUPLET});
    EXPECT_EQ(View().PageText(), QStringLiteral("0/0"));
}

TEST_F(StripCase, ANarrowWindowDrawsWithoutStrips)
{
    OpenCase(3, 256, 60);
    AddRegular(EVENT_V_COUPLET, 4);
    MakePanel(EVENT_V_COUPLET, 30, 200);
    // Four events are loaded, so the empty waves and spans below come from the width alone.
    // Painting must cope with that state as well, which the grab at the end exercises.
    EXPECT_EQ(View().Scale().width, 0);
    EXPECT_TRUE(View().StripWaves().empty());
    EXPECT_TRUE(View().EventSpans().empty());
    EXPECT_FALSE(reviewkit::GrabToPng(panel.get(), "single-wave-narrow").empty());
}

// ---- picking and selecting ----

TEST_F(StripCase, ShiftAndCtrlSelectOnThePageAndPickingPostsTheEvent)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 20);
    MakePanel(EVENT_V_COUPLET);
    CDlgSingleWave& view = View();

    // Makes strip 10 the current one, which is the fixed end of the Shift range. Its own message
    // is delivered and then cleared, so that the count further down belongs to the Shift click
    // alone.
    Click(10);
    reviewtest::SmallCase::DeliverPosted();
    reviewtest::SmallCase::DeliverPosted();
    page->messages.clear();
    page->lParams.clear();
    Click(3, Qt::ShiftModifier);
    // The range runs from the current strip to the clicked one with both ends included, and works
    // backwards too: 10 to 3 gives eight strips.
    EXPECT_EQ(view.Selection(), (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    reviewtest::SmallCase::DeliverPosted();
    ASSERT_EQ(page->Count(WM_HOLTER_CUR_EVENT), 1);
    // The message carries the begin of the picked event in its lParam, not its index.
    EXPECT_EQ(page->lParams.back(), view.ShownEvents()[3].Begin);

    Click(3);  // a plain click clears
    EXPECT_TRUE(view.Selection().empty());
    Click(3, Qt::ControlModifier);  // on the current strip with nothing selected: in, then out
    EXPECT_TRUE(view.Selection().empty());
    // With nothing selected, a Ctrl click first takes in the current strip and then toggles the
    // clicked one. From current strip 3 a click on 5 therefore gives {3, 5}, while the click on 3
    // itself added and removed the same strip.
    Click(5, Qt::ControlModifier);
    EXPECT_EQ(view.Selection(), (std::set<int>{3, 5}));

    // The header band picks nothing; an empty cell of the last page re-picks the current strip.
    view.OnLButtonDown(QPoint(5, 5), Qt::NoModifier);
    EXPECT_EQ(view.m_nCurIndex, 5);
    // Paging drops the selection, whose numbers are places on the page. Twenty events leave 20 -
    // 15 = 5 strips on the last page, so current strip 5 is cut to 4.
    panel->OnPageDown();
    EXPECT_TRUE(view.Selection().empty());
    EXPECT_EQ(view.m_nCurIndex, 4);  // the last of the five strips
    Click(2);
    Click(12);
    EXPECT_EQ(view.m_nCurIndex, 2);
}

TEST_F(StripCase, HeartRateTypesDoNotMultiSelectAndOfferAcceptInTheirMenu)
{
    OpenCase(3, 256, 120);
    // The last argument designates the second event, the one at 20 s. The list as added is in time
    // order, so finding that event in front shows that the view reorders it.
    AddHR(true, {{256 * 2, 150}, {256 * 20, 160}, {256 * 40, 140}}, 1);
    MakePanel(EVENT_FASTEST_HR);
    CDlgSingleWave& view = View();
    // The designated event comes first.
    EXPECT_EQ(view.ShownEvents()[0].Begin, 256 * 20);
    Click(0);
    Click(2, Qt::ShiftModifier);
    Click(1, Qt::ControlModifier);
    EXPECT_TRUE(view.Selection().empty());

    std::unique_ptr<QMenu> menu = view.BuildContextMenu();
    // Delete, delete-type and segment are absent for this type, but the lead submenu stays.
    EXPECT_EQ(SingleWaveCommands(*menu), (std::vector<unsigned>{ID_STRIP_ACCEPT}));
    ASSERT_NE(LeadMenu(*menu), nullptr);
}

TEST_F(StripCase, TheContextMenuFollowsTypeLayoutAndEditGate)
{
    OpenCase(3, 256, 60);
    AddRegular(EVENT_V_COUPLET, 3);
    AddST(EVENT_ST_DEPRESSION, 1, 256 * 10, 256 * 20, -15);
    MakePanel(EVENT_V_COUPLET);
    std::unique_ptr<QMenu> menu = View().BuildContextMenu();
    EXPECT_EQ(SingleWaveCommands(*menu), (std::vector<unsigned>{ID_STRIP_DELETE, ID_STRIP_DELETE_TYPE, ID_STRIP_SEGMENT}));
    const QMenu* leads = LeadMenu(*menu);
    ASSERT_NE(leads, nullptr);
    ASSERT_EQ(leads->actions().size(), 3);
    for (int k = 0; k < 3; ++k) {
        // The caption depends on the number of leads in the case, given as 3 here, while the
        // command is the first lead id plus the lead number. OnCommand relies on that offset to
        // get the lead back.
        EXPECT_EQ(leads->actions()[k]->text(),
                  QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(k), 3)));
        EXPECT_EQ(leads->actions()[k]->data().toUInt(), ID_STRIP_LEAD_FIRST + static_cast<unsigned>(k));
    }
    EXPECT_EQ(leads->actions()[0]->text(), QStringLiteral("CH1"));
    EXPECT_EQ(leads->actions()[2]->text(), QStringLiteral("CH3"));

    // Saving the current event as a segment files it under the type and tells the user.
    {
        reviewkit::MessageBoxAnswers answers;
        View().OnCommand(ID_STRIP_SEGMENT);
        EXPECT_EQ(answers.shown.size(), 1u);
        std::vector<SSegment> segments;
        CHolterDataGetSingleton::GetInstance()->GetSegment(segments, EVENT_V_COUPLET);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].Begin, View().ShownEvents()[0].Begin);
    }

    // The lead command changes the shown lead; the place stays.
    View().OnCommand(ID_STRIP_LEAD_FIRST + 2);
    EXPECT_EQ(View().GetShownLead(), static_cast<EWaveType>(2));

    // A right click on the current strip opens the menu; off it, or on a view-only case, not.
    int opened = 0;
    // The runner takes the place of showing the menu, which would wait for a user. It returns 0,
    // which stands for no choice, so only the opening is counted and no command follows.
    View().SetMenuRunner([&](QMenu&, QPoint) {
        ++opened;
        return 0u;
    });
    View().OnRButtonDown(StripPoint(0));
    // Three events fill cells 0 to 2, so cell 4 is empty and cannot be the current strip.
    View().OnRButtonDown(StripPoint(4));
    EXPECT_EQ(opened, 1);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    View().OnRButtonDown(StripPoint(0));
    EXPECT_EQ(opened, 1);
    // The patient is a shared instance, so the client type has to be set back or the rest of this
    // case would run as view-only.
    CPatientManager::GetPatientInInstance()->SetClientType(1);

    ShowType(EVENT_ST_DEPRESSION);
    menu = View().BuildContextMenu();
    // ST strips are drawn from the lead of their own event, so there is no common lead to choose
    // and the submenu is left out.
    EXPECT_EQ(LeadMenu(*menu), nullptr);
}

TEST_F(StripCase, STStripsReadTheirOwnLead)
{
    OpenCase(3, 256, 60);
    // Channel 1 a square wave of +-400, channels 0 and 2 flat.
    {
        // Replaces the recording made by OpenCase, so this has to happen before the panel reads
        // any wave. Each frame is three 16-bit samples, one per channel. The sign flips every 128
        // frames, half a second at 256 Hz, so a four-second event on channel 1 contains both
        // levels.
        std::ofstream data(folder / "rec_1.DAT", std::ios::binary | std::ios::trunc);
        for (int frame = 0; frame < 256 * 60; ++frame) {
            const int16_t samples[3] = {0, static_cast<int16_t>((frame / 128) % 2 ? 400 : -400), 0};
            data.write(reinterpret_cast<const char*>(samples), sizeof samples);
        }
    }
    AddBeats(Regular(128, 256, 256 * 59));
    AddST(EVENT_ST_ELEVATION, 0, 256 * 10, 256 * 14, 15);
    AddST(EVENT_ST_ELEVATION, 1, 256 * 20, 256 * 24, 25);
    MakePanel(EVENT_ST_ELEVATION);
    const CDlgSingleWave& view = View();
    ASSERT_EQ(view.EventCount(), 2);
    ASSERT_EQ(view.StripWaves().size(), 2u);
    // Both limits start at 0, so the result is the range of the wave together with the zero line.
    // A flat wave shifted away from zero would count as spread too, which is wanted for the silent
    // channel.
    const auto spread = [](const SWaveData& wave) {
        int lo = 0;
        int hi = 0;
        for (const tagWaveData& p : wave) {
            lo = std::min<int>(lo, p.Value);
            hi = std::max<int>(hi, p.Value);
        }
        return hi - lo;
    };
    // Finds which of the two strips belongs to lead 0 instead of assuming an order of the leads; 1
    // - lead0 is then the other one.
    const int lead0 = view.ShownEvents()[0].Lead == 0 ? 0 : 1;
    EXPECT_LT(spread(view.StripWaves()[static_cast<size_t>(lead0)]), 5);
    EXPECT_GT(spread(view.StripWaves()[static_cast<size_t>(1 - lead0)]), 20);
    EXPECT_EQ(view.EventSpans().size(), 2u);
    reviewkit::GrabToPng(panel.get(), "single-wave-st");
}

// ---- review decisions ----

TEST_F(StripCase, RefusingMovesToTheNextStripExceptAtThePageEnd)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 20);
    MakePanel(EVENT_V_COUPLET);
    CDlgSingleWave& view = View();
    // Refusing strip 3 moves the current strip to 4, but refusing 14, the last on the page, stays
    // there: a decision does not turn the page.
    Click(3);
    panel->OnRefuseCurrent();
    EXPECT_EQ(view.m_nCurIndex, 4);
    Click(14);
    panel->OnRefuseCurrent();
    EXPECT_EQ(view.m_nCurIndex, 14);
    std::vector<bool> expected(20, true);
    expected[3] = false;
    expected[14] = false;
    EXPECT_EQ(Flags(view, EVENT_V_COUPLET), expected);
    EXPECT_TRUE(view.HasPendingRefusals());

    // Accepting again takes the decision back.
    Click(3);
    panel->OnAcceptCurrent();
    expected[3] = true;
    EXPECT_EQ(Flags(view, EVENT_V_COUPLET), expected);
    reviewkit::GrabToPng(panel.get(), "single-wave-refused");

    // The last page holds five strips: refusing the page refuses those five only.
    panel->OnPageDown();
    panel->OnRefusePage();
    const HolterRefusedSet refused = panel->GetRefusedEvents(EVENT_V_COUPLET);
    // Five events of the last page, 15 to 19, plus event 14 refused on the first page. Event 3 was
    // accepted again and is no longer in the set.
    EXPECT_EQ(refused.size(), 6u);
    for (int i = 15; i < 20; ++i)
        EXPECT_FALSE(Flags(view, EVENT_V_COUPLET)[static_cast<size_t>(i)]) << i;

    // Three selected strips refused by the refuse button.
    panel->OnPageUp();
    // Takes back all six refusals, so the flags compared below show only what the selection did.
    // The selection grows from current strip 1 to {1, 4} and then {1, 4, 7}, and the refuse button
    // acts on all of it, not just on the current strip.
    panel->OnAcceptAll();
    Click(1);
    Click(4, Qt::ControlModifier);
    Click(7, Qt::ControlModifier);
    panel->OnRefuseCurrent();
    std::vector<bool> three(20, true);
    three[1] = three[4] = three[7] = false;
    EXPECT_EQ(Flags(view, EVENT_V_COUPLET), three);
}

TEST_F(StripCase, STEventsAreRefusedPerLeadAtAShareBegin)
{
    // Both episodes begin at 10 s and differ in lead. A refusal looked up by begin alone would hit
    // both, so the lead has to be part of the match, in the flags as well as when the refusals are
    // applied.
    OpenCase(3, 256, 60);
    AddST(EVENT_ST_DEPRESSION, 1, 256 * 10, 256 * 20, -15);
    AddST(EVENT_ST_DEPRESSION, 2, 256 * 10, 256 * 18, -20);
    MakePanel(EVENT_ST_DEPRESSION);
    reviewkit::MessageBoxAnswers answers;
    CDlgSingleWave& view = View();
    ASSERT_EQ(view.EventCount(), 2);
    const int lead1 = view.ShownEvents()[0].Lead == 1 ? 0 : 1;
    Click(lead1);
    panel->OnRefuseCurrent();
    std::vector<bool> expected(2, true);
    expected[static_cast<size_t>(lead1)] = false;
    EXPECT_EQ(Flags(view, EVENT_ST_DEPRESSION), expected);

    panel->OnApplyRefused();
    ASSERT_EQ(view.EventCount(), 1);
    EXPECT_EQ(view.ShownEvents()[0].Lead, 2);
    EXPECT_EQ(view.ShownEvents()[0].Begin, 256 * 10);
    EXPECT_FALSE(view.HasPendingRefusals());
}

TEST_F(StripCase, AcceptingAnotherFastestEventDesignatesItOnApply)
{
    OpenCase(3, 256, 120);
    AddHR(true, {{256 * 2, 150}, {256 * 20, 160}, {256 * 40, 140}}, 1);
    MakePanel(EVENT_FASTEST_HR);
    CDlgSingleWave& view = View();
    // For this type the flags mean "designated", not "not refused": just one is true, and it is
    // the first since the designated event leads the list.
    EXPECT_EQ(Flags(view, EVENT_FASTEST_HR), (std::vector<bool>{true, false, false}));

    // Accepting the designated event changes nothing.
    Click(0);
    panel->OnAcceptCurrent();
    EXPECT_FALSE(view.HasPendingRefusals());
    EXPECT_EQ(view.m_nCurIndex, 0);

    Click(2);  // the event at 40 s
    panel->OnAcceptCurrent();
    // Accepting moves the single true flag instead of adding a second one. The change counts as a
    // pending decision although no event is to be deleted.
    EXPECT_EQ(Flags(view, EVENT_FASTEST_HR), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(view.HasPendingRefusals());

    reviewkit::MessageBoxAnswers answers;
    panel->OnApplyRefused();
    EXPECT_EQ(answers.shown.size(), 1u);
    SHREvent designated;
    CHolterDataGetSingleton::GetInstance()->GetMaxHR(designated);
    EXPECT_EQ(designated.Begin, 256 * 40);
    // Applying designates the event and deletes nothing, so all three remain. The reloaded list
    // puts the event at 40 s in front, which is why the true flag is back at index 0.
    EXPECT_EQ(CHolterDataGetSingleton::GetInstance()->GetEventCount(EVENT_FASTEST_HR), 3);
    EXPECT_EQ(view.ShownEvents()[0].Begin, 256 * 40);
    EXPECT_EQ(Flags(view, EVENT_FASTEST_HR), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(view.HasPendingRefusals());
}

TEST_F(StripCase, DeletingSelectedStripsRemovesExactlyThoseEvents)
{
    // With the event page reloading the strips inside every deletion, and without.
    for (const bool reloading : {true, false}) {
        SCOPED_TRACE(reloading);
        reviewkit::ClearStore();
        OpenCase(3, 256, 120);
        AddRegular(EVENT_V_COUPLET, 20);
        MakePanel(EVENT_V_COUPLET, 1200, 600, reloading);
        CDlgSingleWave& view = View();
        const std::vector<int> before = EngineBegins(EVENT_V_COUPLET);
        // Strip 5 is refused first: its decision goes with it.
        Click(5);
        panel->OnRefuseCurrent();
        // The refusal moved the current strip to 6. This plain click sets it to 2, so that the
        // following Ctrl clicks build {2, 5, 11}.
        Click(2);
        Click(5, Qt::ControlModifier);
        Click(11, Qt::ControlModifier);
        view.OnCommand(ID_STRIP_DELETE);

        std::vector<int> expected = before;
        // Erases from the highest index down, because each erase shifts what follows; going
        // upwards would remove the wrong events after the first one. The view faces the same
        // problem, made harder when every deletion also reloads its list.
        for (int i : {11, 5, 2})
            expected.erase(expected.begin() + i);
        EXPECT_EQ(EngineBegins(EVENT_V_COUPLET), expected);
        ASSERT_EQ(view.EventCount(), 17);
        EXPECT_EQ(view.ShownEvents()[2].Begin, expected[2]);
        EXPECT_FALSE(view.HasPendingRefusals());
        EXPECT_EQ(Flags(view, EVENT_V_COUPLET), std::vector<bool>(17, true));
        if (reloading)
            EXPECT_GE(page->reloads, 3);
        // Has to come before the next turn clears the store: destroying a panel applies its
        // pending decisions to whatever the store then holds.
        ClosePanel();
    }
}

TEST_F(StripCase, DeletingTheCurrentAndTheLastEvents)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 16);
    AddRegular(EVENT_V_RUN, 1);
    MakePanel(EVENT_V_COUPLET);
    CDlgSingleWave& view = View();
    // The only event of page 2: the current strip moves back to the last of page 1.
    panel->OnPageDown();
    view.OnCommand(ID_STRIP_DELETE);
    EXPECT_EQ(view.EventCount(), 15);
    EXPECT_EQ(view.m_nFirstIndex, 0);
    EXPECT_EQ(view.m_nCurIndex, 14);
    // A middle event: the place stays.
    Click(6);
    // Read before the deletion; afterwards the same event must have moved up from place 7 to place
    // 6, under the unchanged current strip.
    const int next = view.ShownEvents()[7].Begin;
    view.OnCommand(ID_STRIP_DELETE);
    EXPECT_EQ(view.m_nCurIndex, 6);
    EXPECT_EQ(view.ShownEvents()[6].Begin, next);

    // The only event of a type: an empty list that reads 1/0; delete-all of a type.
    ShowType(EVENT_V_RUN);
    view.OnCommand(ID_STRIP_DELETE);
    EXPECT_EQ(view.EventCount(), 0);
    EXPECT_EQ(view.PageText(), QStringLiteral("1/0"));
    ShowType(EVENT_V_COUPLET);
    view.OnCommand(ID_STRIP_DELETE_TYPE);
    EXPECT_TRUE(EngineBegins(EVENT_V_COUPLET).empty());
    // Once the whole type is deleted its flags are gone as well: the answer is null, not an empty
    // list.
    EXPECT_EQ(view.AcceptFlags(EVENT_V_COUPLET), nullptr);
}

TEST_F(StripCase, EventsAnAnalysisAddsShowAccepted)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 4);
    MakePanel(EVENT_V_COUPLET);
    CDlgSingleWave& view = View();
    Click(2);
    panel->OnRefuseCurrent();
    const int refusedBegin = view.ShownEvents()[2].Begin;
    // A new event before the refused one and one at the end, then the engine's refresh.
    CHolterVectorData<SPVCEvent>* list = nullptr;
    // Works on the stored list directly, past the engine's edit calls, so the view learns nothing
    // until OnNotifyUpdate asks for a refresh.
    ASSERT_TRUE(CHolterDataManager::GetInstance()->GetEventRst()->FindKey(EVENT_V_COUPLET, &list));
    std::vector<SPVCEvent> events;
    for (int i = 0; i < list->GetSize(); ++i) {
        SPVCEvent* e = nullptr;
        ASSERT_TRUE(list->GetAt(i, nullptr, &e));
        events.push_back(*e);
    }
    SPVCEvent early = events[0];
    // The events begin at 2, 6, 10 and 14 s. One at 3 s belongs at index 1 and pushes the refused
    // event from index 2 to 3, so a decision remembered by index would land on the wrong event.
    // The late one begins at 14 + 10 = 24 s and keeps the list in order.
    early.Begin = 256 * 3;
    early.End = 256 * 4;
    events.insert(events.begin() + 1, early);
    SPVCEvent late = events.back();
    late.Begin += 256 * 10;
    late.End += 256 * 10;
    events.push_back(late);
    list->Clear();
    for (const SPVCEvent& e : events)
        list->Add(e);
    CHolterUpdate::GetInstance()->OnNotifyUpdate();

    ASSERT_EQ(view.EventCount(), 6);
    std::vector<bool> expected(6, true);
    expected[3] = false;
    EXPECT_EQ(view.ShownEvents()[3].Begin, refusedBegin);
    EXPECT_EQ(Flags(view, EVENT_V_COUPLET), expected);
}

TEST_F(StripCase, AViewOnlyCaseTakesNoDecisionAndDeletesNothing)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 5);
    MakePanel(EVENT_V_COUPLET);
    Click(1);
    panel->OnRefuseCurrent();
    ASSERT_TRUE(View().HasPendingRefusals());
    // The refusal was made while editing was still allowed. Neither the explicit apply nor
    // DestroyWindow, which otherwise applies pending refusals, may carry it out now.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    EXPECT_FALSE(View().ApplyRefused());
    panel->DestroyWindow();
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET).size(), 5u);

    // A panel made on the view-only case shows the paging buttons only.
    MakePanel(EVENT_V_COUPLET);
    // The loop relies on the ids running without gaps from refuse to apply.
    for (int id = IDC_STRIP_REFUSE; id <= IDC_STRIP_APPLY; ++id)
        EXPECT_TRUE(panel->Button(id)->isHidden()) << id;
    EXPECT_FALSE(panel->Button(IDC_STRIP_PAGE_UP)->isHidden());
    Click(1);
    panel->OnRefuseCurrent();
    EXPECT_FALSE(View().HasPendingRefusals());
}

// ---- the panel ----

TEST_F(StripCase, ThePanelLaysOutItsViewAndButtonRow)
{
    OpenCase(3, 256, 60);
    AddRegular(EVENT_V_COUPLET, 4);
    MakePanel(EVENT_V_COUPLET, 1200, 300);
    // Of the 300 pixels in height, 46 go to the button row: 5 above, 36 for the buttons and 5
    // below, which gives 254 for the view and 259 as the top of the row.
    EXPECT_EQ(View().geometry(), QRect(0, 0, 1200, 254));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(panel->Button(IDC_STRIP_REFUSE + k)->geometry(), QRect(110 * k, 259, 100, 36)) << k;
    EXPECT_EQ(panel->Button(IDC_STRIP_PAGE_UP)->geometry(), QRect(1113, 259, 36, 36));
    EXPECT_EQ(panel->Button(IDC_STRIP_PAGE_DOWN)->geometry(), QRect(1154, 259, 36, 36));

    // In a panel this narrow the nine buttons shrink to width 0, not to a negative one, while the
    // paging buttons keep their fixed 36 pixels.
    panel->resize(110, 300);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(panel->Button(IDC_STRIP_REFUSE + k)->width(), 0) << k;
    EXPECT_EQ(panel->Button(IDC_STRIP_PAGE_DOWN)->width(), 36);
}

TEST_F(StripCase, HeartRateTypesShowOnlyAcceptApplyAndPaging)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 4);
    AddHR(false, {{256 * 2, 40}, {256 * 30, 38}}, 0);
    // Asks isHidden, which reports whether the button itself was hidden, and lists the ids in
    // ascending order; the expected list has to be in that order too.
    const auto visible = [this] {
        std::vector<int> ids;
        for (int id = IDC_STRIP_REFUSE; id <= IDC_STRIP_PAGE_DOWN; ++id)
            if (!panel->Button(id)->isHidden())
                ids.push_back(id);
        return ids;
    };
    const std::vector<int> hr{IDC_STRIP_ACCEPT, IDC_STRIP_APPLY, IDC_STRIP_PAGE_UP, IDC_STRIP_PAGE_DOWN};
    MakePanel(EVENT_SLOWEST_HR);
    EXPECT_EQ(visible(), hr);
    ShowType(EVENT_V_COUPLET);
    EXPECT_EQ(visible().size(), 11u);
    // An engine refresh arrives through UpdateEventType and a choice on the page through
    // ReloadEventType. Both have to set the buttons, so the heart-rate type is entered each way.
    panel->UpdateEventType(EVENT_SLOWEST_HR);
    EXPECT_EQ(visible(), hr);
    ShowType(EVENT_SLOWEST_HR);
    EXPECT_EQ(visible(), hr);
}

TEST_F(StripCase, ApplyButtonClickModesAndRelays)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 6);
    MakePanel(EVENT_V_COUPLET);
    reviewkit::MessageBoxAnswers answers;
    // Nothing refused: no message, the click mode stays.
    panel->SetMenuRunner([](QMenu&, QPoint) { return ID_CLICK_REFUSE; });
    panel->OnModeMenu();
    EXPECT_EQ(View().GetClickMode(), kClickRefuse);
    panel->OnApplyRefused();
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_EQ(View().GetClickMode(), kClickRefuse);

    // In refuse mode a click refuses; the cursor over the strips shows the mode.
    Click(2);
    View().OnMouseMove(StripPoint(4));
    EXPECT_EQ(View().ClickCursor(), Qt::ForbiddenCursor);
    EXPECT_EQ(Flags(View(), EVENT_V_COUPLET), (std::vector<bool>{true, true, false, true, true, true}));
    // Refusing by click moves on like the refuse button does: strip 2 was clicked and 3 is now
    // current.
    EXPECT_EQ(View().m_nCurIndex, 3);

    // Applying deletes it, tells the user and returns to normal mode.
    const int gone = View().ShownEvents()[2].Begin;
    panel->OnApplyRefused();
    EXPECT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(View().GetClickMode(), kClickNormal);
    const std::vector<int> left = EngineBegins(EVENT_V_COUPLET);
    EXPECT_EQ(left.size(), 5u);
    EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0);

    // Accept mode then normal mode: the mode button keeps the larger caption.
    panel->OnAcceptMode();
    panel->OnNormalMode();
    EXPECT_EQ(panel->Button(IDC_STRIP_MODE)->GetStyle(), 2);

    // The page's messages: the current event goes up, 1229 applies before it returns.
    reviewtest::SmallCase::DeliverPosted();
    reviewtest::SmallCase::DeliverPosted();
    page->messages.clear();
    Click(1);
    reviewtest::SmallCase::DeliverPosted();
    reviewtest::SmallCase::DeliverPosted();
    EXPECT_EQ(page->Count(WM_HOLTER_CUR_EVENT), 1);
    panel->OnRefuseCurrent();
    // Sent, not posted: the refused event must already be gone when the call returns, so the count
    // is checked without running the queue. It drops from 5 to 4.
    platform::ui::SendWindowMessage(panel.get(), WM_HOLTER_APPLY_REFUSED, 0, 0);
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET).size(), 4u);
    // 1223 from the page drops the type's decisions.
    Click(0);
    panel->OnRefuseCurrent();
    platform::ui::PostWindowMessage(panel.get(), WM_HOLTER_CLEAR_EVENT_TYPE, EVENT_V_COUPLET, 0);
    reviewtest::SmallCase::DeliverPosted();
    reviewtest::SmallCase::DeliverPosted();
    EXPECT_FALSE(View().HasPendingRefusals());
}

TEST_F(StripCase, DestroyingThePanelAppliesPendingRefusals)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 6);
    MakePanel(EVENT_V_COUPLET);
    Click(0);
    panel->OnRefuseCurrent();
    // The first refusal moved the current strip from 0 to 1, so this one refuses a second event
    // and 6 - 2 = 4 remain.
    panel->OnRefuseCurrent();
    panel->DestroyWindow();
    EXPECT_EQ(panel->m_pSingleWave, nullptr);
    EXPECT_EQ(EngineBegins(EVENT_V_COUPLET).size(), 4u);
    // The view no longer exists here, so the panel has to answer with an empty set without going
    // through m_pSingleWave.
    EXPECT_TRUE(panel->GetRefusedEvents(EVENT_V_COUPLET).empty());
}

// ---- drawing helpers ----

TEST(CrossedMark, DrawsTheCircleAndItsDiagonalInsideTheShrunkRectangle)
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    RECT rect{0, 0, 100, 60};
    {
        // The context lives in its own block so that painting has ended before the pixels are
        // read.
        platform::ui::DeviceContext dc(&image);
        dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, RGB(0, 0, 255)});
        DrawCrossedMark(&dc, &rect);
        EXPECT_EQ(dc.SelectPen(platform::ui::LogPen{}).Colour, RGB(0, 0, 255));  // restored
    }
    // The caller's rectangle is changed: 3 pixels come off each side, leaving 94 by 54. The circle
    // takes the shorter side as its diameter and is centred, so its left edge is 3 + (94 - 54) / 2
    // = 23. With radius 27 the diagonal ends 27 * 0.707, about 19, from the centre (50, 30).
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.right, 97);
    EXPECT_EQ(rect.bottom, 57);
    const auto red = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    // The circle's box (23,3)-(77,57): its four extreme points; the diagonal (31,11)-(69,49).
    EXPECT_TRUE(red(23, 30));
    EXPECT_TRUE(red(76, 30));
    EXPECT_TRUE(red(50, 3));
    EXPECT_TRUE(red(50, 56));
    EXPECT_TRUE(red(31, 11));
    EXPECT_TRUE(red(50, 30));
    EXPECT_TRUE(red(68, 48));
    // Outside the box, the other diagonal and the inside stay white; no fill.
    EXPECT_FALSE(red(20, 30));
    EXPECT_FALSE(red(80, 30));
    EXPECT_FALSE(red(50, 0));
    EXPECT_FALSE(red(38, 38));
    EXPECT_FALSE(red(62, 20));
    int redPixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            redPixels += red(x, y) ? 1 : 0;
    // Separates an outline from a filled disc: a disc of radius 27 covers about 2290 pixels, while
    // its circumference is only about 170 pixels long.
    EXPECT_LT(redPixels, 700);
}

TEST(FcgTextStyle, CentresOneLineAndTrimsWholeWords)
{
    const SFcgTextStyle style(14.0f, 9.0f, 0xFF102030u);
    EXPECT_TRUE(style.TitleFont.bold());
    EXPECT_FALSE(style.TextFont.bold());
    EXPECT_DOUBLE_EQ(style.TitleFont.pointSizeF(), 14.0);
    EXPECT_DOUBLE_EQ(style.TextFont.pointSizeF(), 9.0);
    EXPECT_EQ(style.Brush, QColor(0x10, 0x20, 0x30));

    const QString text = QStringLiteral("alpha beta gamma delta");
    const QFontMetricsF metrics(style.TextFont);
    EXPECT_EQ(SFcgTextStyle::Trimmed(text, style.TextFont, metrics.horizontalAdvance(text) + 1), text);
    // Leaves room for two words and the ellipsis, with one pixel to spare against rounding. The
    // cut has to fall between words, so no part of "gamma" may appear and no blank may stay before
    // the ellipsis.
    const qreal room = metrics.horizontalAdvance(QStringLiteral("alpha beta") + QChar(0x2026)) + 1;
    EXPECT_EQ(SFcgTextStyle::Trimmed(text, style.TextFont, room), QStringLiteral("alpha beta") + QChar(0x2026));
    // Twelve pixels are too few for the first word; whatever is returned then still has to fit the
    // width.
    EXPECT_LE(metrics.horizontalAdvance(SFcgTextStyle::Trimmed(text, style.TextFont, 12)), 12);

    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::ui::DeviceContext dc(&image);
        style.DrawString(dc, QStringLiteral("ABC"), QRectF(0, 0, 200, 40), true);
    }
    // Ink in the middle band only.
    int left = 200;
    int right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // If nothing was drawn, left is still 200 and right -1, and the average below would be
    // meaningless.
    ASSERT_GE(right, left);
    // The centre of the ink may lie a little off the centre of the rectangle, because the blank
    // margins of the first and last letters differ; hence the tolerance of 6 pixels.
    EXPECT_NEAR((left + right) / 2.0, 100.0, 6.0);
}

TEST_F(StripCase, ADoubleClickLeavesClickModeAndOpensTheEditDialog)
{
    OpenCase(3, 256, 120);
    AddRegular(EVENT_V_COUPLET, 6);
    MakePanel(EVENT_V_COUPLET);
    CDlgSingleWave& view = View();
    Click(4);
    panel->OnRefuseCurrent();
    // The refusal of strip 4 moved the current strip to 5. Strip 1 is made current again because a
    // double click acts only on the current strip.
    Click(1);
    panel->OnAcceptMode();
    page->messages.clear();

    // Without the edit dialog: back to normal mode, speed and gain re-applied, decisions kept.
    view.OnLButtonDblClk(StripPoint(1));
    EXPECT_EQ(view.GetClickMode(), kClickNormal);
    EXPECT_EQ(panel->Button(IDC_STRIP_MODE)->GetStyle(), 2);
    EXPECT_EQ(page->Count(holter_review::WM_HOLTER_SHOW_SPEED_GAIN), 1);
    EXPECT_TRUE(view.HasPendingRefusals());

    // With it: the dialog gets the type, the entry and the refused events; afterwards the type's
    // decisions are those of the engine and the page hears of the edit.
    int calls = 0;
    // The runner stands in for the dialog and changes no event. An ASSERT inside it leaves only
    // the lambda, so the checks after the double click still run.
    view.SetEventEditRunner([&](EEventType type, int start, const HolterRefusedSet& refused) {
        ++calls;
        EXPECT_EQ(type, EVENT_V_COUPLET);
        EXPECT_EQ(start, 1);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused.begin()->first, view.ShownEvents()[4].Begin);
    });
    view.OnLButtonDblClk(StripPoint(1));
    EXPECT_EQ(calls, 1);
    // The refusal of strip 4 was handed to the dialog and is dropped afterwards, even though the
    // runner did nothing with it.
    EXPECT_FALSE(view.HasPendingRefusals());
    reviewtest::SmallCase::DeliverPosted();
    reviewtest::SmallCase::DeliverPosted();
    EXPECT_EQ(page->Count(WM_HOLTER_EVENTS_EDITED), 1);
    // Off the current strip a double click opens nothing.
    view.OnLButtonDblClk(StripPoint(3));
    EXPECT_EQ(calls, 1);
}
