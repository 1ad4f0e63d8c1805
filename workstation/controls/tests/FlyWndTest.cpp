// The fly-out panel, with real mouse and focus input (offscreen) and a hand-driven clock.
#include <WorkstationControls/FlyWnd.h>

#include "ControlsTestSupport.h"

#include <platform/ui/Layout.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using controlstest::EventLog;
using controlstest::ManualClock;
using workstation::kEventFlyState;
using workstation::SFlyWnd;

const QRect kNormal(0, 0, 210, 400);
// -0.9524 * 210 is -200.004, which becomes a left edge of -200.
const QRect kEnd(-200, 0, 210, 400);  // offsetEnd -0.9524: 10 of 210 pixels stay in view

// Drives the panel without real time: a test moves the clock, then calls the frame handler itself.
// The panel and toggle pointers belong to the window tree under root and dangle once root is
// reset. The clock is declared before root, so it outlives the window.
class FlyOut : public testing::Test {
protected:
    void SetUp() override
    {
        root.reset(platform::ui::LoadLayout(QStringLiteral("layout:test_fly")));
        ASSERT_NE(root, nullptr);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        panel = platform::ui::FindChildByName<SFlyWnd>(root.get(), QStringLiteral("NavWindow"));
        toggle = platform::ui::FindChildByName<QPushButton>(root.get(), QStringLiteral("switch"));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(toggle, nullptr);
        // The pointer starts outside every window.
        QTest::mouseMove(root.get(), QPoint(590, 390));
    }
    // One frame `ms` after the previous one.
    void Frame(uint32_t ms)
    {
        // The clock moves first, because the panel works out its position from the time it finds
        // when the frame runs.
        clock.now += ms;
        panel->OnNextFrame();
    }
    // A slide takes 200 ms here, so one frame 1000 ms later always completes it.
    void Arrive() { Frame(1000); }

    ManualClock clock;
    std::unique_ptr<QWidget> root;
    SFlyWnd* panel = nullptr;
    QPushButton* toggle = nullptr;
};

TEST_F(FlyOut, StartsOpenAndSetFlyStateWithThePresentStateDoesNothing)
{
    EXPECT_EQ(panel->geometry(), kNormal);
    EXPECT_EQ(panel->FlyState(), 0);
    EXPECT_TRUE(panel->IsAutoHidden());
    // The panel stands in its open place yet does not count as arrived; a mouse leave is ignored
    // until it has.
    EXPECT_FALSE(panel->HasArrived());
    EXPECT_EQ(panel->EndRect(), kEnd);
    EventLog log(panel);
    // Returns 0 when the state is already the requested one and 1 when a slide begins.
    EXPECT_EQ(panel->SetFlyState(0), 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(platform::ui::IsTimelineHandlerRegistered(panel));
    EXPECT_EQ(panel->SetFlyState(1), 1);
    EXPECT_EQ(panel->SetFlyState(1), 0);  // already sliding there
}

TEST_F(FlyOut, SlideStepsFromZeroToHundredOnceThenStops)
{
    EventLog log(panel);
    ASSERT_EQ(panel->SetFlyState(1), 1);
    EXPECT_TRUE(platform::ui::IsTimelineHandlerRegistered(panel));
    EXPECT_TRUE(toggle->isChecked());  // the toggle follows the state
    // 300 ms in all, 100 ms longer than the slide, so the last ten frames must add no event.
    for (int i = 0; i < 30; ++i) Frame(10);
    std::vector<int> percents;
    for (const auto& e : log.events) {
        EXPECT_EQ(e.id, kEventFlyState);
        // In each event the index carries the state being moved to, and the code carries the
        // percentage.
        EXPECT_EQ(e.index, 1);
        percents.push_back(e.code);
    }
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // Entry 0 comes from SetFlyState itself, so entry 10 belongs to the tenth frame: 100 of 200
    // ms, or 50 %.
    EXPECT_EQ(percents[10], 50);
    EXPECT_EQ(panel->geometry(), kEnd);
    EXPECT_TRUE(panel->HasArrived());
    EXPECT_FALSE(platform::ui::IsTimelineHandlerRegistered(panel));
}

TEST_F(FlyOut, MidwayStepMovesEveryEdgeByItsShare)
{
    panel->SetFlyState(1);
    Frame(50);  // 25 %
    // A quarter of the way from 0 to -200 is -50.
    EXPECT_EQ(panel->geometry(), QRect(-50, 0, 210, 400));
    EXPECT_FALSE(panel->HasArrived());
    // Turning back midway cuts the slide short and starts from where the panel stands.
    EventLog log(panel);
    panel->SetFlyState(0);
    // First -1 for the slide that was cut short, then 0 for the start of the new one.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].code, -1);
    EXPECT_EQ(log.events[1].code, 0);
    EXPECT_EQ(panel->geometry(), QRect(-50, 0, 210, 400));
    Frame(100);
    // The way back takes the full 200 ms although it is shorter: halfway from -50 to 0 is -25.
    EXPECT_EQ(panel->geometry(), QRect(-25, 0, 210, 400));
    Arrive();
    EXPECT_EQ(panel->geometry(), kNormal);
}

TEST_F(FlyOut, ParentRelayoutDuringASlideRetargetsIt)
{
    // A panel placed by its parent's layout.
    QWidget parent;
    // The parent owns both the layout and the panel. With no margins, the panel's normal place is
    // the whole client area.
    auto* box = new QVBoxLayout(&parent);
    box->setContentsMargins(0, 0, 0, 0);
    auto* laid = new SFlyWnd(&parent);
    laid->SetAttribute(QStringLiteral("offsetEnd"), QStringLiteral("-0.9524,0"));
    box->addWidget(laid);
    parent.resize(210, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    ASSERT_EQ(laid->geometry(), QRect(0, 0, 210, 300));
    laid->SetFlyState(1);
    // This panel is not the fixture's, so Frame cannot drive it; the clock and the handler are
    // moved by hand.
    clock.now += 100;
    laid->OnNextFrame();  // 50 %: left edge at -100
    ASSERT_EQ(laid->geometry(), QRect(-100, 0, 210, 300));
    parent.resize(300, 300);  // the layout gives the panel 300 × 300
    // The new size waits for the next frame as well: the width is still 210, while the normal
    // place and the target have already changed.
    EXPECT_EQ(laid->geometry(), QRect(-100, 0, 210, 300)) << "no jump";
    EXPECT_EQ(laid->NormalRect(), QRect(0, 0, 300, 300));
    // -0.9524 * 300 is -285.72 and the fraction is dropped, giving -285. The 400-pixel case below
    // works alike: -380.96 becomes -380.
    EXPECT_EQ(laid->SlideTarget(), QRect(-285, 0, 300, 300));
    clock.now += 1000;
    laid->OnNextFrame();
    EXPECT_EQ(laid->geometry(), QRect(-285, 0, 300, 300));
    // At rest at the end, a relayout keeps it at the end worked out from the new place.
    parent.resize(400, 300);
    EXPECT_EQ(laid->geometry(), QRect(-380, 0, 400, 300));
}

TEST_F(FlyOut, FirstLeaveBeforeAnyArrivalDoesNotHideThePanel)
{
    QTest::mouseMove(panel, QPoint(100, 100));
    // The pointer has entered and left, but no slide has finished yet, so the leave must not start
    // one.
    QTest::mouseMove(root.get(), QPoint(400, 300));
    EXPECT_EQ(panel->FlyState(), 0);
    EXPECT_FALSE(platform::ui::IsTimelineHandlerRegistered(panel));
    EXPECT_EQ(panel->geometry(), kNormal);
}

TEST_F(FlyOut, ToggleHidesThenHoverShowsAndLeaveHidesAgain)
{
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(panel->FlyState(), 1);
    EXPECT_TRUE(panel->IsAutoHidden());
    // Takes the pointer off the panel before the slide ends, so that the later move onto the strip
    // counts as a fresh entry.
    QTest::mouseMove(root.get(), QPoint(400, 300));
    Arrive();
    ASSERT_EQ(panel->geometry(), kEnd);

    // Hovering over the 10-pixel strip that stays in view brings it back.
    QTest::mouseMove(root.get(), QPoint(5, 100));
    EXPECT_EQ(panel->FlyState(), 0);
    // Being shown by hovering clears the auto-hidden mark; the leave below sets it again.
    EXPECT_FALSE(panel->IsAutoHidden());
    // Without this arrival the leave further down would be ignored, as in the test above.
    Arrive();
    ASSERT_EQ(panel->geometry(), kNormal);

    // Moving onto a child is no leave; leaving the panel after its arrival hides it again.
    QTest::mouseMove(root.get(), QPoint(20, 20));
    EXPECT_EQ(panel->FlyState(), 0);
    QTest::mouseMove(root.get(), QPoint(400, 300));
    EXPECT_EQ(panel->FlyState(), 1);
    EXPECT_TRUE(panel->IsAutoHidden());
    Arrive();
    EXPECT_EQ(panel->geometry(), kEnd);
    // QRect::right() is the last pixel inside: -200 + 210 - 1 = 9, so one is added to get the
    // visible width.
    EXPECT_EQ(panel->geometry().right() + 1, 10);  // 10 of 210 pixels stay

    // The toggle opens it and keeps it open (not auto-hidden).
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(panel->FlyState(), 0);
    EXPECT_FALSE(panel->IsAutoHidden());
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(FlyOut, FocusLeavingThePanelHidesIt)
{
    auto* inside = platform::ui::FindChildByName<QLineEdit>(root.get(), QStringLiteral("edit_inside"));
    auto* outside = platform::ui::FindChildByName<QLineEdit>(root.get(), QStringLiteral("edit_outside"));
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    // Keyboard focus goes only to widgets in the active window.
    root->activateWindow();
    QTest::mouseClick(inside, Qt::LeftButton);
    ASSERT_TRUE(inside->hasFocus());
    EXPECT_EQ(panel->FlyState(), 0);
    QTest::mouseClick(outside, Qt::LeftButton);
    ASSERT_TRUE(outside->hasFocus());
    // No frame has run, so the panel has not arrived; losing the focus hides it all the same,
    // unlike a mouse leave.
    EXPECT_EQ(panel->FlyState(), 1);
    EXPECT_TRUE(panel->IsAutoHidden());
}

TEST_F(FlyOut, GoesQuietlyWithTheFocusInside)
{
    auto* inside = platform::ui::FindChildByName<QLineEdit>(root.get(), QStringLiteral("edit_inside"));
    ASSERT_NE(inside, nullptr);
    root->activateWindow();
    QTest::mouseClick(inside, Qt::LeftButton);
    ASSERT_TRUE(inside->hasFocus());
    panel->SetFlyState(1);  // registered with the timeline while it slides
    // Destroys the panel in the middle of a slide and with the focus in its child, so both the
    // timeline entry and the focus change meet a panel being torn down.
    root.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(FlyOut, AttributesThatFailChangeNothing)
{
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    // The offset and the position need two numbers each, so one or three values are refused. The
    // time accepts hexadecimal: 0x64 is 100.
    const Case cases[] = {
        {"offsetEnd", "-0.5", false},
        {"OFFSETEND", "x,0", false},
        {"posEnd", "left", false},
        {"posEnd", "1,2,3", false},
        {"AniTime", "fast", false},
        {"AniTime", "0x64", true},
        {"anything", "1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel->SetAttribute(QString::fromUtf8(c.name), QString::fromUtf8(c.value)), c.ok) << c.name;
    }
    // Also shows that a refused value does not overwrite part of the earlier one.
    EXPECT_EQ(panel->EndRect(), kEnd);  // still the layout's offsetEnd
    EXPECT_EQ(panel->AniTime(), 100);
    // posEnd in the parent's client area, then the offset on top.
    ASSERT_TRUE(panel->SetAttribute(QStringLiteral("posEnd"), QStringLiteral("-20,0")));
    // Clears the layout's offset, which would otherwise move the result another 200 pixels to the
    // left.
    ASSERT_TRUE(panel->SetAttribute(QStringLiteral("offsetEnd"), QStringLiteral("0,0")));
    // A negative position counts back from the parent's right edge: 600 - 20 = 580. The size stays
    // that of the normal place.
    EXPECT_EQ(panel->EndRect(), QRect(580, 0, 210, 400));
}

TEST_F(FlyOut, NewEndPlaceMovesAPanelRestingThere)
{
    panel->SetFlyState(1);
    Arrive();
    ASSERT_EQ(panel->geometry(), kEnd);
    ASSERT_TRUE(panel->SetAttribute(QStringLiteral("offsetEnd"), QStringLiteral("-0.5,0")));
    // Half of 210 is 105. No frame runs after the attribute is set, so the move must happen inside
    // SetAttribute.
    EXPECT_EQ(panel->geometry(), QRect(-105, 0, 210, 400));
}

TEST_F(FlyOut, ZeroAnimationTimeArrivesAtOnce)
{
    ASSERT_TRUE(panel->SetAttribute(QStringLiteral("AniTime"), QStringLiteral("0")));
    panel->SetFlyState(1);
    // No frame is driven here: SetFlyState itself has to finish the move and leave no timeline
    // entry behind.
    EXPECT_EQ(panel->geometry(), kEnd);
    EXPECT_TRUE(panel->HasArrived());
    EXPECT_FALSE(platform::ui::IsTimelineHandlerRegistered(panel));
}

}  // namespace
