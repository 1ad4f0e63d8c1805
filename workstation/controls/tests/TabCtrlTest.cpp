// The closable tab strip, driven with real mouse input (offscreen) and a hand-driven clock.
#include <WorkstationControls/TabCtrl.h>

#include "ControlsTestSupport.h"

#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using controlstest::EventLog;
using controlstest::ManualClock;
using namespace workstation;

// A skin of `states` frames of `size`, each frame filled with one of `colors`.
platform::ui::Skin MakeSkin(QSize size, const std::vector<QColor>& colors, bool cross = false)
{
    // The frames lie side by side in one image, one for each colour: four colours at 40 × 32 make
    // an image of 160 × 32.
    QPixmap image(size.width() * static_cast<int>(colors.size()), size.height());
    // A new pixmap holds undefined pixels, so it is cleared before the frames are drawn; the parts
    // left unpainted then stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < colors.size(); ++i) {
        const QRect frame(static_cast<int>(i) * size.width(), 0, size.width(), size.height());
        if (cross) {
            p.setPen(QPen(colors[i], 2));
            // The cross keeps 3 pixels away from the frame's corners, so that its 2-pixel pen does
            // not run into the neighbouring frame.
            p.drawLine(frame.topLeft() + QPoint(3, 3), frame.bottomRight() - QPoint(3, 3));
            p.drawLine(frame.topRight() + QPoint(-3, 3), frame.bottomLeft() + QPoint(3, -3));
        } else {
            // The one-pixel transparent border also keeps antialiased colour from reaching the
            // next frame. The middle of the frame is plain colour, which the icon test relies on
            // when it reads single pixels.
            p.fillRect(frame.adjusted(1, 1, -1, -1), colors[i]);
        }
    }
    // The painter must let go of the pixmap before it is copied into the skin.
    p.end();
    return platform::ui::Skin{image, static_cast<int>(colors.size()), false};
}

// Gives each test a shown host window and a clock that the test moves by hand, so slides do not
// depend on real time. Strips are children of the host and go with it, unless a test deletes one
// earlier. The host is destroyed before the clock, so no strip outlives the clock.
class TabStrip : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(640, 300);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override { host.reset(); }

    ECGTabCtrl* NewStrip(int width, int tabSize, int gap)
    {
        auto* strip = new ECGTabCtrl(host.get());
        // EXPECT is used because gtest's fatal ASSERT macros only compile in functions that return
        // void.
        EXPECT_TRUE(strip->SetAttribute(QStringLiteral("tabDesiredSize"), QString::number(tabSize)));
        EXPECT_TRUE(strip->SetAttribute(QStringLiteral("tabInterSize"), QString::number(gap)));
        strip->setGeometry(0, 0, width, 30);
        strip->show();
        return strip;
    }
    ECGTabCtrl* LoadStrip()
    {
        QWidget* root = platform::ui::LoadLayout(QStringLiteral("layout:test_tabs"), host.get());
        EXPECT_NE(root, nullptr);
        // The EXPECT above does not stop the function, so a null root has to be caught here before
        // it is used; callers then assert on the null strip.
        if (!root) return nullptr;
        root->show();
        return platform::ui::FindChildByName<ECGTabCtrl>(root, QStringLiteral("TabNavWindow"));
    }
    // Lets every slide arrive.
    void Settle(ECGTabCtrl* strip)
    {
        // The clock moves a full slide time before the frame runs. The other way round, the frame
        // would still see the old time and the tabs would stop short of their slots.
        clock.now += kTabSlideMs;
        strip->OnNextFrame();
    }
    // A click of the left button in the middle of a tab (the widget under the pointer gets it).
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // The index must belong to an existing tab, since the result of TabAt is used without a check.
    static void Click(ECGTabCtrl* strip, int index) { Click(strip->TabAt(index)); }

    ManualClock clock;
    std::unique_ptr<QWidget> host;
};

TEST_F(TabStrip, TabsShrinkOnlyWhenTheyDoNotFit)
{
    struct Case {
        int tabs;
        int tabSize;
        int gap;
        int width;
        int expected;
    };
    // A tab gets its desired size if all tabs and the gaps between them fit; otherwise it gets
    // (width − (tabs − 1) × gap) / tabs, rounded down and held at zero. In the last case 10 − 3 ×
    // 5 is already negative, which is why the width must be clamped.
    const Case cases[] = {
        {10, 124, 1, 1000, 99},  // 10 × 124 + 9 = 1249 > 1000: (1000 − 9) / 10
        {3, 100, 2, 305, 100},   // 304 fits with room to spare
        {3, 100, 2, 304, 100},   // exactly as wide: the shared width is the tab size itself
        {3, 100, 2, 303, 99},    // (303 − 4) / 3, fraction dropped
        {2, 100, 0, 10, 5},
        {4, 100, 5, 10, 0},      // no room at all: empty tabs, never negative
    };
    for (const Case& c : cases) {
        ECGTabCtrl* strip = NewStrip(c.width, c.tabSize, c.gap);
        for (int i = 0; i < c.tabs; ++i) strip->InsertItem(QStringLiteral("T%1").arg(i), true);
        Settle(strip);
        for (int i = 0; i < c.tabs; ++i) {
            const QRect r = strip->TabAt(i)->geometry();
            EXPECT_EQ(r.width(), c.expected) << c.width << " tab " << i;
            // Gaps do not shrink with the tabs: in the last case the empty tabs still stand at 0,
            // 5, 10 and 15.
            EXPECT_EQ(r.x(), i * (c.expected + c.gap)) << c.width << " tab " << i;
            EXPECT_EQ(r.height(), 30);
        }
        // Deleting a child widget also takes it out of its parent, so the host does not delete it
        // again, and the next case starts with no other strip in the same place.
        delete strip;
    }
}

TEST_F(TabStrip, NewTabButtonCountsInTheFitAndSitsTwoGapsBehindTheLastTab)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->TabCount(), 3);
    ASSERT_NE(strip->NewTabButton(), nullptr);
    // Three tabs of 100 with gap 2 and the 20-pixel button: 3 × 100 + 2 × 2 = 304, plus 20.
    strip->SetAttribute(QStringLiteral("tabDesiredSize"), QStringLiteral("100"));
    strip->SetAttribute(QStringLiteral("tabInterSize"), QStringLiteral("2"));
    // At 323 the button's 20 pixels and the two gaps come off first: (323 − 20 − 4) / 3 = 99,
    // fraction dropped. The button then stands at 3 × (99 + 2) + 2 = 305, which is one gap after
    // the last tab's own gap.
    for (const auto& [width, expected] : {std::pair{325, 100}, {324, 100}, {323, 99}}) {
        strip->resize(width, 32);
        Settle(strip);
        EXPECT_EQ(strip->TabAt(2)->width(), expected) << width;
        EXPECT_EQ(strip->NewTabButton()->geometry(), QRect(3 * (expected + 2) + 2, 0, 20, 20)) << width;
    }
}

TEST_F(TabStrip, LayoutNodesMakeTabsStylesAndTheButton)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    // These values and the three tabs come from the layout, and other tests that use LoadStrip
    // count on them, for example for a slot width of 124 + 1 = 125.
    EXPECT_EQ(strip->TabDesiredSize(), 124);
    EXPECT_EQ(strip->TabInterSize(), 1);
    ASSERT_EQ(strip->TabCount(), 3);
    EXPECT_EQ(strip->TabAt(0)->Text(), QStringLiteral("首页"));
    EXPECT_EQ(strip->TabAt(2)->Text(), QStringLiteral("快速病历"));
    // Tab 0 may not be closed; the others got close buttons from closeBtnStyle.
    EXPECT_FALSE(strip->TabAt(0)->AllowClose());
    EXPECT_EQ(strip->TabAt(0)->CloseButton(), nullptr);
    EXPECT_NE(strip->TabAt(1)->CloseButton(), nullptr);
    // Tabs of the layout carry no icon; tab 0 is selected, without an event.
    EXPECT_FALSE(strip->TabAt(1)->HasIcon());
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_TRUE(strip->TabAt(0)->IsChecked());
    // The button is no tab of the strip: TabCount leaves it out, and its index of −1 tells it
    // apart from a real tab.
    EXPECT_EQ(strip->NewTabButton()->Index(), -1);
    EXPECT_EQ(strip->MainWnd(), platform::ui::FindChildByName(host.get(), QStringLiteral("ecgMainWindow")));
    // The node widgets are gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(strip->findChild<QWidget*>(QStringLiteral("tabs")), nullptr);
    EXPECT_EQ(strip->findChild<QWidget*>(QStringLiteral("tab_net")), nullptr);
}

TEST_F(TabStrip, AttributesThatFailChangeNothing)
{
    ECGTabCtrl* strip = NewStrip(600, 100, 0);
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    // The cases run in order on one strip. The first makes it vertical so that a later refused
    // tabAlign would be noticed if it changed anything. Attribute names match in any case, but the
    // words used as values do not.
    const Case cases[] = {
        {"tabAlign", "vertical", true},
        {"tabAlign", "Horizontal", false},  // compared exactly
        {"tabAlign", "diagonal", false},
        {"TABDESIREDSIZE", "0x50", true},
        {"tabInterSize", "wide", false},
        {"mainWnd", "", false},
        {"enableDrag", "0", true},
        {"noSuchAttribute", "1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strip->SetAttribute(QString::fromUtf8(c.name), QString::fromUtf8(c.value)), c.ok) << c.name << "=" << c.value;
    }
    EXPECT_TRUE(strip->IsVertical());  // the failed tabAlign values left it vertical
    EXPECT_EQ(strip->TabDesiredSize(), 0x50);
    EXPECT_EQ(strip->TabInterSize(), 0);
    EXPECT_FALSE(strip->IsDragEnabled());
}

TEST_F(TabStrip, InsertedTabAnnouncesItselfWhileSlidingAndIsNotSelected)
{
    ECGTabCtrl* strip = NewStrip(600, 100, 0);
    strip->InsertItem(QStringLiteral("A"), true);
    Settle(strip);
    // Selecting without an event gives the strip a current tab, so the test can tell whether the
    // insertion moves the selection.
    strip->SetCurSel(0, false);
    EventLog log(strip);
    bool slidingWhenAnnounced = false;
    // Both flags start with the value that fails the test, so a handler that never runs cannot
    // pass unnoticed.
    bool selectedWhenAnnounced = true;
    // The state is read inside the handler because only there can it be seen as a subscriber sees
    // it; afterwards the insertion has gone on.
    platform::ui::Subscribe(strip, kEventECGTabNew, [&](const platform::ui::KitEvent& e) {
        ECGTab* tab = EventTab(e);
        slidingWhenAnnounced = tab && tab->IsAnimatorRunning() && tab == strip->TabAt(e.index);
        selectedWhenAnnounced = tab && (tab->IsChecked() || strip->GetCurSel() == e.index);
        // Returning false leaves the event unconsumed.
        return false;
    });
    ECGTab* tab = strip->InsertItem(QStringLiteral("B"), true);
    // The tab counts as sliding even though its start and its slot are the same rectangle here, so
    // a subscriber cannot take a running animator to mean that the tab has some way to go.
    EXPECT_TRUE(slidingWhenAnnounced);
    EXPECT_FALSE(selectedWhenAnnounced);
    EXPECT_EQ(log.Ids(), (std::vector<int>{kEventECGTabNew}));
    EXPECT_EQ(log.events[0].index, 1);
    // It starts at the right edge of its neighbour, tab size wide: here that is its slot.
    EXPECT_EQ(tab->geometry(), QRect(100, 0, 100, 30));
    EXPECT_EQ(tab->SlideTarget(), QRect(100, 0, 100, 30));
    Settle(strip);
    EXPECT_EQ(tab->geometry(), QRect(100, 0, 100, 30));
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(tab->toolTip(), QStringLiteral("B"));
}

TEST_F(TabStrip, ClicksSelectAndTheSelectedTabOnlyAnnouncesTheChange)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    Settle(strip);
    EventLog log(strip);
    Click(strip, 0);
    // A click on the selected tab sends "changing" with the same old and new index, 0 and 0, so a
    // subscriber must not assume that the two differ.
    ASSERT_EQ(log.Ids(), (std::vector<int>{kEventECGTabSelChanging}));
    EXPECT_EQ(log.events[0].oldIndex, 0);
    EXPECT_EQ(log.events[0].index, 0);

    log.events.clear();
    Click(strip, 2);
    ASSERT_EQ(log.Ids(), (std::vector<int>{kEventECGTabSelChanging, kEventECGTabSelChanged}));
    EXPECT_EQ(log.events[1].oldIndex, 0);
    EXPECT_EQ(log.events[1].index, 2);
    EXPECT_EQ(strip->GetCurSel(), 2);
    EXPECT_FALSE(strip->TabAt(0)->IsChecked());
    EXPECT_TRUE(strip->TabAt(2)->IsChecked());

    // A subscriber that consumes "changing" keeps the selection.
    log.events.clear();
    log.consumeId = kEventECGTabSelChanging;
    Click(strip, 1);
    // Consuming "changing" ends the selection there: "changed" is not sent, and tab 2 stays
    // current.
    EXPECT_EQ(log.Ids(), (std::vector<int>{kEventECGTabSelChanging}));
    EXPECT_EQ(strip->GetCurSel(), 2);
}

TEST_F(TabStrip, SetCurSelIgnoresOutOfRangeAndDeselectsForMinusOne)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    EventLog log(strip);
    // With three tabs, 3 is the first index past the end and −2 lies below the −1 that means no
    // tab. Index 0 is selected already, and unlike a click on the selected tab, the call sends no
    // event for it.
    for (int index : {3, 99, -2, 0}) strip->SetCurSel(index, true);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(strip->GetCurSel(), 0);
    // Deselecting sends only "changed", with −1 as the new index, so code that handles the event
    // must not look up a tab without checking.
    strip->SetCurSel(-1, true);
    ASSERT_EQ(log.Ids(), (std::vector<int>{kEventECGTabSelChanged}));
    EXPECT_EQ(log.events[0].oldIndex, 0);
    EXPECT_EQ(log.events[0].index, -1);
    EXPECT_EQ(strip->CurrentTab(), nullptr);
}

TEST_F(TabStrip, ClosingAnnouncesFirstThenLeavesNoCurrentTab)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    Settle(strip);
    Click(strip, 1);
    ASSERT_EQ(strip->GetCurSel(), 1);
    ECGTab* closing = strip->TabAt(1);
    ECGTab* last = strip->TabAt(2);
    // The id is kept to show the difference from the index: closing tab 1 moves the last tab from
    // index 2 to 1, while its id stays the same.
    const int lastId = last->Id();
    EventLog log(strip);
    bool stillThereWhenAnnounced = false;
    platform::ui::Subscribe(strip, kEventECGTabClose, [&](const platform::ui::KitEvent& e) {
        // A subscriber can still use the closing tab, because at this point it keeps its index and
        // the strip still counts three tabs.
        stillThereWhenAnnounced = EventTab(e) == closing && strip->TabAt(1) == closing && strip->TabCount() == 3;
        return false;
    });
    QWidget* close = closing->CloseButton();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_TRUE(stillThereWhenAnnounced);
    EXPECT_EQ(log.Ids(), (std::vector<int>{kEventECGTabClose}));  // the strip chooses no other tab
    EXPECT_EQ(log.events[0].index, 1);
    EXPECT_EQ(strip->TabCount(), 2);
    // The closed tab was the selected one, so the strip is left without a selection until someone
    // picks another tab.
    EXPECT_EQ(strip->GetCurSel(), -1);
    EXPECT_EQ(strip->TabAt(1), last);
    EXPECT_EQ(last->Index(), 1);
    EXPECT_EQ(last->Id(), lastId);
    // The raw pointer is still valid here only because the strip defers the deletion. The QPointer
    // must be made before the posted events run, since it is what shows that the tab has gone.
    QPointer<ECGTab> gone(closing);
    EXPECT_FALSE(gone->isVisible());
    // Widgets given to deleteLater go when an event loop handles the deletion, and the test runs
    // none, so the deferred deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // The others slide together.
    EXPECT_TRUE(last->IsAnimatorRunning());
    Settle(strip);
    // Slot 1 starts at 124 + 1 = 125: one tab and one gap.
    EXPECT_EQ(last->x(), 125);
    EXPECT_EQ(strip->RemoveItem(closing == nullptr ? last : nullptr), 0);  // not a tab of the strip
}

TEST_F(TabStrip, DraggingPastTheMiddleSwapsAtOnceAndTheReleaseSlidesAllIntoSlots)
{
    ECGTabCtrl* strip = NewStrip(600, 100, 0);
    for (const char* text : {"A", "B", "C"}) strip->InsertItem(QString::fromUtf8(text), true);
    Settle(strip);
    ECGTab* a = strip->TabAt(0);
    ECGTab* b = strip->TabAt(1);
    ECGTab* c = strip->TabAt(2);
    const int y = 15;
    // The pressed tab holds the mouse: every move and the release go to it.
    const auto at = [&](const QPoint& p) { return b->mapFrom(strip, p); };
    // The press is 50 pixels into B, which starts at 100, and the tab keeps that distance from the
    // pointer: at 240 its left edge is 190. The point is mapped afresh for each event because B
    // itself moves between them.
    QTest::mousePress(b, Qt::LeftButton, {}, at(QPoint(150, y)));
    QTest::mouseMove(b, at(QPoint(240, y)));  // not yet at the middle of C (250)
    EXPECT_EQ(strip->TabAt(1), b);
    EXPECT_EQ(b->x(), 190);  // the dragged tab follows the pointer along the strip only
    EXPECT_EQ(b->y(), 0);
    // Reaching the middle of C, 200 + 100 / 2 = 250, is enough for the swap. The 7 pixels
    // downwards have no effect on the order.
    QTest::mouseMove(b, at(QPoint(250, y + 7)));
    EXPECT_EQ(strip->TabAt(1), c);
    EXPECT_EQ(strip->TabAt(2), b);
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(c->x(), 100);  // moved by its own width at once, no slide
    EXPECT_FALSE(c->IsAnimatorRunning());
    QTest::mouseRelease(b, Qt::LeftButton, {}, at(QPoint(250, y + 7)));
    // All three slide, including A, which the drag never moved.
    for (ECGTab* t : {a, b, c}) EXPECT_TRUE(t->IsAnimatorRunning());
    Settle(strip);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(c->geometry(), QRect(100, 0, 100, 30));
    EXPECT_EQ(b->geometry(), QRect(200, 0, 100, 30));
    EXPECT_EQ(strip->GetCurSel(), 2);  // the release over the dragged tab was a click
}

TEST_F(TabStrip, NoDragWhenDraggingIsOff)
{
    ECGTabCtrl* strip = NewStrip(600, 100, 0);
    strip->SetAttribute(QStringLiteral("enableDrag"), QStringLiteral("0"));
    for (const char* text : {"A", "B", "C"}) strip->InsertItem(QString::fromUtf8(text), true);
    Settle(strip);
    ECGTab* b = strip->TabAt(1);
    const auto at = [&](const QPoint& p) { return b->mapFrom(strip, p); };
    QTest::mousePress(b, Qt::LeftButton, {}, at(QPoint(150, 15)));
    // 260 lies past the middle of C, so this move would swap the tabs if dragging were on.
    QTest::mouseMove(b, at(QPoint(260, 15)));
    QTest::mouseRelease(b, Qt::LeftButton, {}, at(QPoint(260, 15)));
    EXPECT_EQ(strip->TabAt(1), b);
    EXPECT_EQ(b->x(), 100);
}

TEST_F(TabStrip, IdsKeepGrowingAcrossStrips)
{
    ECGTabCtrl* one = NewStrip(600, 100, 0);
    ECGTabCtrl* two = NewStrip(600, 100, 0);
    std::vector<int> ids;
    // The strips take turns, so ids that rise in this order can only come from a count both strips
    // share.
    for (int i = 0; i < 4; ++i) {
        ids.push_back(one->InsertItem({}, true)->Id());
        ids.push_back(two->InsertItem({}, true)->Id());
    }
    // A tab is removed before the last insertion to show that its id is not handed out again.
    one->RemoveItem(one->TabAt(0));
    ids.push_back(one->InsertItem({}, true)->Id());
    const std::set<int> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    // Sorted order alone would allow equal neighbours; together with the uniqueness check it means
    // that each id is larger than the one before.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_GT(ids.front(), 0);
}

TEST_F(TabStrip, PageWindowsAttachOnceShowWithTheirTabAndGoWithIt)
{
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    QWidget* main = strip->MainWnd();
    ASSERT_NE(main, nullptr);
    // The call returns the tab's id, not its index. Page windows are looked up by id, so they stay
    // with their tab when indexes shift; the tab itself is at index 3, behind the three from the
    // layout.
    const int id = strip->InsertLayoutItem(QStringLiteral("病历"), QStringLiteral("layout:test_tab_page"), true);
    QPointer<QWidget> page = strip->GetPageWindow(id);
    ASSERT_FALSE(page.isNull());
    // Only the start of the name is compared, because the hexadecimal part after it is not known
    // in advance.
    EXPECT_TRUE(page->objectName().startsWith(QStringLiteral("TabContainerWindow-病历-0x")));
    EXPECT_EQ(page->parentWidget(), main);
    EXPECT_FALSE(page->isVisible());  // the new tab is not selected
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("txt_page")), nullptr);
    EXPECT_EQ(strip->GetPageWindow(987654), nullptr);
    Settle(strip);

    ECGTab* tab = strip->TabAt(3);
    // The second round shows that the page can be hidden and shown again. The count afterwards
    // makes sure that selecting the tab twice did not attach the page to the main window twice.
    for (int round = 0; round < 2; ++round) {
        Click(strip, 3);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->geometry(), main->rect());
        Click(strip, 0);
        EXPECT_FALSE(page->isVisible());
    }
    const auto attached = main->findChildren<QWidget*>(page->objectName(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(attached.size(), 1);
    // The page keeps filling the main window.
    main->resize(500, 200);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 500, 200));

    Click(strip, 3);
    ASSERT_TRUE(page->isVisible());
    // RemoveItem answers 1 for a tab it removed. The page is hidden at once but deleted only when
    // the deferred deletions run.
    EXPECT_EQ(strip->RemoveItem(tab), 1);
    EXPECT_FALSE(page->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(TabStrip, PageWithoutMainWindowStaysUnattachedAndHidden)
{
    ECGTabCtrl* strip = NewStrip(600, 100, 0);
    // NewStrip sets no mainWnd, so the strip has nowhere to put the page.
    const int id = strip->InsertLayoutItem(QStringLiteral("x"), QStringLiteral("layout:test_tab_page"), true);
    QPointer<QWidget> page = strip->GetPageWindow(id);
    ASSERT_FALSE(page.isNull());
    strip->SetCurSel(0, true);
    EXPECT_EQ(page->parentWidget(), nullptr);
    // A widget without a parent becomes a top-level window when shown, so selecting the tab must
    // not show this page.
    EXPECT_FALSE(page->isVisible());  // never a window of its own
    // No parent widget owns the page, so the strip must delete it itself. This happens within the
    // strip's own destruction, without waiting for posted events.
    delete strip;
    EXPECT_TRUE(page.isNull());
}

TEST_F(TabStrip, StripWithIconsAndCloseButtonsIsGrabbed)
{
    // The skins are registered before the layout is loaded, so their names can already be found
    // when its tabs and close buttons are built.
    platform::ui::RegisterSkin(QStringLiteral("skin.test.tab"),
                               MakeSkin(QSize(40, 32), {QColor("#dfe6f3"), QColor("#eef2fa"), QColor("#ffffff"), QColor("#cccccc")}));
    platform::ui::RegisterSkin(QStringLiteral("skin.ecgTabCtrl.nonSelClose"), MakeSkin(QSize(14, 14), {QColor("#7a869c"), QColor("#c0392b"), QColor("#922b21")}, true));
    platform::ui::RegisterSkin(QStringLiteral("skin.ecgTabCtrl.selClose"), MakeSkin(QSize(14, 14), {QColor("#3d5a99"), QColor("#c0392b"), QColor("#922b21")}, true));
    // The names go in pairs, not selected first and then selected: tab i uses entries 2 × i and 2
    // × i + 1.
    const QStringList icons{QStringLiteral("skin.test.iconNonSel0"), QStringLiteral("skin.test.iconSel0"),
                            QStringLiteral("skin.test.iconNonSel1"), QStringLiteral("skin.test.iconSel1"),
                            QStringLiteral("skin.test.iconNonSel2"), QStringLiteral("skin.test.iconSel2"),
                            QStringLiteral("skin.test.iconNonSel3"), QStringLiteral("skin.test.iconSel3")};
    const QColor shades[] = {QColor("#e67e22"), QColor("#27ae60"), QColor("#8e44ad"), QColor("#2980b9")};
    for (int i = 0; i < 4; ++i) {
        platform::ui::RegisterSkin(icons[2 * i], MakeSkin(QSize(16, 16), {shades[i].lighter(150)}));
        platform::ui::RegisterSkin(icons[2 * i + 1], MakeSkin(QSize(16, 16), {shades[i]}));
    }
    ECGTabCtrl* strip = LoadStrip();
    ASSERT_NE(strip, nullptr);
    // Layout tabs carry no icon; remove them and insert four with icons, as the settings page does.
    strip->SetIconSkinNames(icons);
    while (strip->TabCount() > 0) strip->RemoveItem(strip->TabAt(0));
    for (const char* text : {"基本设置", "采集设置", "网络设置", "高级设置"}) strip->InsertItem(QString::fromUtf8(text), true);
    strip->SetCurSel(1, false);
    Settle(strip);
    // Clears away the removed layout tabs, so that none of them is left in the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(strip->TabCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ECGTab* tab = strip->TabAt(i);
        ASSERT_TRUE(tab->HasIcon());
        auto* icon = tab->IconWindow();
        ASSERT_NE(icon, nullptr);
        // Both are centred in a height of 32: 8 + 16 + 8 for the icon and 9 + 14 + 9 for the close
        // button. The close button also ends 6 pixels before the tab's right edge, as 104 + 14 =
        // 118 of 124.
        EXPECT_EQ(icon->geometry(), QRect(6, 8, 16, 16));
        EXPECT_EQ(tab->CloseButton()->geometry(), QRect(124 - 20, 9, 14, 14));
    }
    // The selected tab shows its selected icon; a click on an icon selects its tab.
    EXPECT_EQ(strip->TabAt(1)->IconSkin(true), icons[3]);
    // Pixel (8, 8) lies in the middle of the 16 × 16 icon, away from its transparent border, so it
    // has exactly the shade the skin was filled with.
    const QImage before = strip->TabAt(1)->IconWindow()->grab().toImage();
    EXPECT_EQ(before.pixelColor(8, 8).rgb(), shades[1].rgb());
    QWidget* icon2 = strip->TabAt(2)->IconWindow();
    QTest::mouseClick(icon2, Qt::LeftButton, {}, icon2->rect().center());
    EXPECT_EQ(strip->GetCurSel(), 2);
    // Tab 1 has lost the selection and must be back to its lighter icon.
    EXPECT_EQ(strip->TabAt(1)->IconWindow()->grab().toImage().pixelColor(8, 8).rgb(), shades[1].lighter(150).rgb());
    // Puts the selection back for the picture, without an event.
    strip->SetCurSel(1, false);

    QWidget* root = strip->parentWidget();
    // A child widget does not fill its own background by default, so without this the palette
    // colour set below would not show behind the strip.
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, QColor("#b8c4dc"));
    root->setPalette(pal);
    const QString path = controlstest::SaveGrab(root, QStringLiteral("tab_strip"));
    // The file is read back to prove that a usable picture was written; what it shows is not
    // compared.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
