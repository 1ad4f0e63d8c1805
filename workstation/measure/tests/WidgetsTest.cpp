// Magnet docking, the flat button, the memory device context and the shared image lists.
#include "MeasureTestSupport.h"

#include <WorkstationMeasure/FlatButton.h>
#include <WorkstationMeasure/MagnetDialog.h>
#include <WorkstationMeasure/MemDC.h>
#include <WorkstationMeasure/SharedImageLists.h>

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace workstation;

namespace {

// One row of the docking table: a move or resize of the tool window beside kMain, and the
// placement expected from MagnetDock.
struct DockCase {
    const char* what;
    // The two sizes tell a move from a resize. With equal sizes the whole rectangle shifts to the
    // edge; with different sizes, as 100 to 120 wide, only the touching edge moves and the width
    // becomes 625 - 500 = 125.
    QRect current, proposed;
    QRect placed;
    // The offset runs along the docked edge from the main window's top or left, taken after
    // snapping: a tool placed at y 150 beside the top at 100 gives 50, one placed at x 400 below
    // gives 400 - 100 = 300. A free window has 0.
    int side, offset;
};

// Main window M = (100, 100) 400 x 300: right edge 500, bottom 400.
const QRect kMain(100, 100, 400, 300);

}  // namespace

TEST(MagnetDock, DocksWithinNinePixelsOfAnEdge) {
    // Distances are taken between touching edges, with right and bottom exclusive (500 and 400,
    // not QRect's 499 and 399). At x 38 a 60 wide tool ends at 98, two short of 100, so it lands
    // at 40. Once docked, the other axis can snap too: y 195 plus 200 ends at 395, five short of
    // 400, so the top becomes 200.
    const DockCase cases[] = {
        {"right edge, 5 px off", {600, 150, 60, 200}, {505, 150, 60, 200}, {500, 150, 60, 200}, kDockRight, 50},
        {"right edge, 9 px off", {600, 150, 60, 200}, {509, 150, 60, 200}, {500, 150, 60, 200}, kDockRight, 50},
        {"10 px off stays free", {600, 150, 60, 200}, {510, 150, 60, 200}, {510, 150, 60, 200}, kDockNone, 0},
        {"left side, top snaps", {0, 0, 60, 200}, {38, 107, 60, 200}, {40, 100, 60, 200}, kDockLeft, 0},
        {"right side, bottom snaps", {600, 0, 60, 200}, {500, 195, 60, 200}, {500, 200, 60, 200}, kDockRight, 100},
        {"below, left edge snaps", {0, 600, 60, 200}, {104, 403, 60, 200}, {100, 400, 60, 200}, kDockBelow, 0},
        {"below, right edge snaps", {0, 600, 100, 50}, {395, 400, 100, 50}, {400, 400, 100, 50}, kDockBelow, 300},
        {"above", {0, 0, 100, 50}, {200, 45, 100, 50}, {200, 50, 100, 50}, kDockAbove, 100},
        // A resize moves the touching edge only: the far edge stays at 625.
        {"resize to the right edge keeps far edge", {505, 150, 100, 100}, {505, 150, 120, 100}, {500, 150, 125, 100},
         kDockRight, 50},
        {"no size leaves it alone", {505, 150, 60, 200}, {505, 150, 0, 0}, {505, 150, 0, 0}, kDockNone, 0},
    };
    for (const DockCase& c : cases) {
        const SMagnetPlacement p = MagnetDock(kMain, c.current, c.proposed);
        EXPECT_EQ(p.Rect, c.placed) << c.what;
        EXPECT_EQ(p.Side, c.side) << c.what;
        EXPECT_EQ(p.Offset, c.offset) << c.what;
        EXPECT_EQ(p.Docked, c.side != kDockNone ? 1 : 0) << c.what;
    }
}

TEST(MagnetDialog, SnapsToTheRightEdgeAndFollowsTheMainWindow) {
    CMagnetDialog main(QStringLiteral("LAYOUT:dialog_caliper_tool"));
    CMagnetDialog tool(QStringLiteral("LAYOUT:dialog_caliper_tool"), &main);
    main.CreateTool();
    tool.CreateTool();
    main.MoveWindow(kMain);
    main.show();
    // Names the window to snap to before the tool is moved, so the x of 505 asked for next ends at
    // the right edge, 500.
    tool.DockTo(&main);
    tool.MoveWindow(QRect(505, 150, 60, 200));
    tool.show();
    EXPECT_EQ(tool.geometry(), QRect(500, 150, 60, 200));
    EXPECT_EQ(tool.Side(), kDockRight);
    EXPECT_EQ(tool.Offset(), 50);
    ASSERT_EQ(main.Followers().size(), 1u);

    // The follower keeps its side and offset, not its screen position: the right edge goes to 550
    // and the top to 120, so the tool lands at 550 and 120 + 50 = 170.
    main.MoveWindow(kMain.translated(50, 20));
    EXPECT_EQ(tool.geometry(), QRect(550, 170, 60, 200));
    EXPECT_EQ(tool.Side(), kDockRight);
    EXPECT_EQ(tool.Offset(), 50);

    // Docking again joins the followers once; a free window no longer follows.
    tool.DockTo(&main);
    EXPECT_EQ(main.Followers().size(), 1u);
    // A null main window undocks: the tool leaves the follower list and stays where it was last
    // placed, even when the main window moves back.
    tool.DockTo(nullptr);
    EXPECT_TRUE(main.Followers().empty());
    main.MoveWindow(kMain);
    EXPECT_EQ(tool.geometry(), QRect(550, 170, 60, 200));
}

TEST(MagnetDialog, DestroyedFollowerLeavesItsMainWindow) {
    CMagnetDialog main(QStringLiteral("LAYOUT:no_layout"));
    main.MoveWindow(kMain);
    {
        // The inner scope destroys the follower while its main window lives on. Its entry has to
        // go with it, or the next move of the main window would reach a destroyed object.
        CMagnetDialog tool(QStringLiteral("LAYOUT:no_layout"), &main);
        tool.DockTo(&main);
        tool.MoveWindow(QRect(505, 150, 60, 200));
    }
    EXPECT_TRUE(main.Followers().empty());
    main.MoveWindow(kMain.translated(10, 10));  // no follower left to move
}

TEST(MagnetDialog, AlphaIsTheWindowOpacity) {
    CMagnetDialog tool(QStringLiteral("LAYOUT:no_layout"));
    EXPECT_EQ(tool.Alpha(), 255);
    tool.SetAlpha(128);
    // One alpha step is 1/255, about 0.004, so the tolerance allows for rounding to a neighbouring
    // step.
    EXPECT_NEAR(tool.windowOpacity(), 128 / 255.0, 0.01);
    tool.SetAlpha(0);
    EXPECT_EQ(tool.windowOpacity(), 0.0);
    // Values above 255 are held at 255, not wrapped to a low opacity.
    tool.SetAlpha(300);
    EXPECT_EQ(tool.Alpha(), 255);
}

TEST(FlatButton, ModesDecideThePressedLook) {
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    struct Case {
        int mode, clicks;
        bool pressed;
    };
    // Toggle follows the parity of the clicks (3 pressed, 4 not), latch stays pressed on a second
    // click, and push is back up once the click is over.
    const Case cases[] = {{CFlatButton::kToggle, 3, true},  {CFlatButton::kToggle, 4, false},
                          {CFlatButton::kLatch, 2, true},   {CFlatButton::kPush, 1, false},
                          {CFlatButton::kToggle, 0, false}};
    for (const Case& c : cases) {
        // A new button for each case, so that no pressed state carries over from the one before.
        CFlatButton button(QStringLiteral("S"), QRect(10, 10, 40, 30), &parent, 2005);
        button.SetMode(c.mode);
        int commands = 0;
        QObject::connect(&button, &CFlatButton::Command, [&](int id) { commands += id == 2005 ? 1 : 0; });
        for (int i = 0; i < c.clicks; ++i) QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(button.IsPressedLook(), c.pressed) << "mode " << c.mode << ", clicks " << c.clicks;
        // A command is sent per click whatever the mode, also for the second click on a latched
        // button, which leaves its look unchanged.
        EXPECT_EQ(commands, c.clicks);
    }
}

TEST(FlatButton, PressedLookUsesThePressedColours) {
    QWidget parent;
    parent.resize(200, 100);
    CFlatButton button(QStringLiteral(""), QRect(0, 0, 40, 30), &parent, 1);
    button.SetMode(CFlatButton::kToggle);
    button.SetColours(RGB(0, 0, 0), RGB(10, 20, 30), RGB(0, 0, 0), RGB(200, 100, 50));
    // The middle of the 40 x 30 button shows its fill: the second colour at rest, the fourth when
    // pressed.
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 15), QColor(10, 20, 30));
    button.click();
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 15), QColor(200, 100, 50));
}

TEST(MemDC, DrawsOffScreenUntilItGoes) {
    QImage target(100, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        platform::ui::DeviceContext dc(&target);
        // Set before the memory context is made, because the parts of the area left undrawn come
        // out in this colour.
        dc.SetBkColor(RGB(0, 0, 255));
        const RECT area{20, 10, 80, 50};
        {
            // The buffer reaches the target when this object is destroyed, so it must go before
            // the device context it draws to.
            MEM::CMemDC mem(&dc, &area);
            ASSERT_TRUE(mem.IsMemory());
            mem->FillSolidRect(RECT{20, 10, 40, 30}, RGB(255, 0, 0));  // logical units of the target
            EXPECT_EQ(target.pixelColor(25, 15), QColor(Qt::white));  // nothing on the target yet
        }
    }
    EXPECT_EQ(target.pixelColor(25, 15), QColor(255, 0, 0));
    EXPECT_EQ(target.pixelColor(60, 40), QColor(0, 0, 255));  // the rest of the area: the background colour
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));    // outside the area: untouched
}

TEST(SharedImageLists, KindsMapToTheirLists) {
    CSharedImageLists& lists = GetSharedImageLists();
    EXPECT_EQ(GetImageListByType(lists, 15), GetImageListByType(lists, 14));
    // A kind is not always the array index: 16 gives element 14, while 3 gives element 3. Kinds
    // outside the range, such as -1 and 30, give null.
    EXPECT_EQ(GetImageListByType(lists, 16), &lists[14]);
    EXPECT_EQ(GetImageListByType(lists, 30), nullptr);
    EXPECT_EQ(GetImageListByType(lists, -1), nullptr);
    EXPECT_EQ(GetImageListByType(lists, 3), &lists[3]);
    // A list that is found may still hold no pictures, so a non-null pointer does not replace the
    // IsCreated check.
    EXPECT_FALSE(lists[3].IsCreated());

    struct Filled {
        int type, width, height, count;
    };
    for (const Filled f : {Filled{0, 56, 30, 3}, Filled{25, 91, 42, 3}, Filled{26, 64, 34, 4}, Filled{27, 509, 324, 1},
                           Filled{28, 32, 32, 1}, Filled{29, 25, 25, 4}}) {
        const CImageList* list = GetImageListByType(lists, f.type);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->IsCreated()) << "kind " << f.type << " (is EcgCanvas built?)";
        EXPECT_EQ(list->CellSize(), QSize(f.width, f.height)) << f.type;
        EXPECT_EQ(list->GetImageCount(), f.count) << f.type;
    }
    // Black is the mask colour: the corners of the button pictures are transparent.
    EXPECT_EQ(qAlpha(lists[0].Image(0).pixel(0, 0)), 0);
    // The middle of the 56 x 30 cell, where the picture is opaque.
    EXPECT_EQ(qAlpha(lists[0].Image(0).pixel(28, 15)), 255);
    EXPECT_TRUE(LoadSharedImageList(lists, 0, 999, 1, 1, 1));   // made already: true at once
    EXPECT_FALSE(LoadSharedImageList(lists, 5, 999, 8, 8, 1));  // no such picture: stays empty
    EXPECT_FALSE(lists[5].IsCreated());
    // Kind 30 has no list to fill, so the load fails.
    EXPECT_FALSE(LoadSharedImageList(lists, 30, 146, 8, 8, 1));
}

TEST(SharedImageLists, DrawImageListItemReturnsTheTextOffset) {
    const CImageList* list = GetImageListByType(GetSharedImageLists(), 0);
    ASSERT_TRUE(list && list->GetImageCount() == 3);
    QImage surface(200, 60, QImage::Format_RGB32);
    surface.fill(Qt::white);
    platform::ui::DeviceContext dc(&surface);
    const RECT rect{10, 0, 200, 60};
    struct Case {
        const CImageList* list;
        int index, width;
    };
    CImageList unmade;
    // The offset is the cell width plus 5, here 56 + 5 = 61. An index at or past the count of 3
    // gives 0, as do a null list and one never created, but -1 still gives the full 61.
    for (const Case c : {Case{list, 3, 0}, Case{list, 7, 0}, Case{list, -1, 61}, Case{list, 0, 61},
                         Case{list, 2, 61}, Case{nullptr, 0, 0}, Case{&unmade, 0, 0}})
        EXPECT_EQ(DrawImageListItem(&dc, rect, c.list, c.index), c.width) << "index " << c.index;
    // Ends painting on the surface before its pixels are read.
    dc.Painter()->end();
    // Image 2 was drawn at the left edge, vertically centred (rows 15..44).
    EXPECT_NE(surface.pixelColor(38, 30), QColor(Qt::white));
    // Row 10 lies above the picture, whose top is (60 - 30) / 2 = 15; column 38 is the middle of
    // the cell, 10 + 28.
    EXPECT_EQ(surface.pixelColor(38, 10), QColor(Qt::white));
}
