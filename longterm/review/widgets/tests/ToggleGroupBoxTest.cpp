// The toggle button's click sequence and pictures, and the group box's alignment.
#include <HolterWidgets/QorToggleButton.h>
#include <HolterWidgets/XPGroupBox.h>

#include "TestPictures.h"

#include <QButtonGroup>

#include <gtest/gtest.h>

#include <array>

using namespace testpictures;

namespace {

// Indexed by button state. The four colours differ, so a single pixel tells which state's picture
// was drawn.
const std::array<QRgb, 4> kStateFaces = {qRgb(230, 230, 230), qRgb(180, 210, 250), qRgb(40, 90, 160),
                                         qRgb(150, 150, 150)};

// Fills all four states with 30 x 30 pictures on a 100 x 30 button. The last argument 0 sets the
// background picture; the icon test below passes 1 for the picture it expects in the middle.
void Dress(CQorToggleButton& toggle) {
    toggle.resize(100, 30);
    for (int state = 0; state < 4; ++state) toggle.SetOneBmp(state, Filled(30, 30, kStateFaces[state]), 0);
}

// Samples near the top left corner, away from anything drawn in the middle of the button.
QRgb Face(CQorToggleButton& toggle) { return Paint(toggle).pixel(2, 2); }

}  // namespace

// The steps share one toggle and build on each other, so their order matters: the first release
// checks the button and the second one unchecks it.
TEST(QorToggleButton, ClickSequenceChecksThenUnchecks) {
    CQorToggleButton toggle;
    Dress(toggle);
    struct Step {
        const char* what;
        void (*input)(QWidget&);
        int state;
        bool checked;
        QRgb face;
    } steps[] = {
        {"enter", Enter, 1, false, kStateFaces[1]},
        {"press", Press, 2, false, kStateFaces[2]},
        {"release", Release, 2, true, kStateFaces[2]},
        {"leave", Leave, 2, true, kStateFaces[2]},
        {"enter again", Enter, 1, true, kStateFaces[2]},  // checked: the pressed picture whatever the state
        {"press again", Press, 2, true, kStateFaces[2]},
        {"release again", Release, 1, false, kStateFaces[1]},
        {"leave again", Leave, 0, false, kStateFaces[0]},
    };
    for (const Step& step : steps) {
        step.input(toggle);
        EXPECT_EQ(toggle.GetButtonState(), step.state) << step.what;
        EXPECT_EQ(toggle.isChecked(), step.checked) << step.what;
        EXPECT_EQ(Face(toggle), step.face) << step.what;
    }
}

// Only the button added before the clicked one is examined: its separator flag is expected to be
// off after the press and on after the release.
TEST(QorToggleButton, PreviousControlGetsTheSeparatorNoticeTwicePerClick) {
    QButtonGroup group;
    std::array<CQorToggleButton, 2> row;
    for (CQorToggleButton& toggle : row) {
        Dress(toggle);
        group.addButton(&toggle);
    }
    Press(row[1]);
    EXPECT_FALSE(row[0].IsSeparatorShown());
    Release(row[1]);
    EXPECT_TRUE(row[0].IsSeparatorShown());
}

TEST(QorToggleButton, WholeBitmapDropsTheRightCapAndModeFourEmptiesTheCaption) {
    // 30 is the full width of the bitmap. Both 30 and -1 are expected to bring the right cap down
    // to 0, although 4 was asked for.
    for (int left : {30, -1}) {
        CQorToggleButton toggle;
        toggle.resize(100, 30);
        toggle.SetOneBmp(0, Striped(30, 30), 0);
        toggle.SetBmpFormat(left, 4);
        const QImage image = Paint(toggle);
        EXPECT_EQ(toggle.GetRightCap(), 0) << left;
        // The last widget column must show the last bitmap column: StripeColour(29) is red 232,
        // green 23 and blue 49 (1073 & 0xFF).
        EXPECT_EQ(image.pixel(99, 3), StripeColour(29)) << left;
    }
    CQorToggleButton iconOnly;
    Dress(iconOnly);
    iconOnly.SetStyle(4);
    iconOnly.SetText(QStringLiteral("Caption"));
    iconOnly.SetOneBmp(0, Filled(8, 8, qRgb(0, 128, 0)), 1);
    const QImage image = Paint(iconOnly);
    EXPECT_TRUE(iconOnly.GetCaption().isEmpty());
    // (50, 15) is the centre of the 100 x 30 button. A centred 8 x 8 icon covers columns 46 to 53,
    // so the pixel lies well inside it.
    EXPECT_EQ(image.pixel(50, 15), qRgb(0, 128, 0));
    // Modes that draw nothing, and a missing icon in the icon modes.
    for (int mode : {5, 7, -2}) {
        // The toggle is dressed first, so a transparent result means that even the state pictures
        // are skipped in these modes.
        CQorToggleButton toggle;
        Dress(toggle);
        toggle.SetStyle(mode);
        EXPECT_TRUE(FullyTransparent(Paint(toggle))) << mode;
    }
    CQorToggleButton bare;
    Dress(bare);
    // Reference picture without style or caption. The toggles below have a caption but no icon,
    // and must match it pixel for pixel, so no caption may appear either.
    const QImage background = Paint(bare);
    for (int mode : {0, 1, 4}) {
        CQorToggleButton toggle;
        Dress(toggle);
        toggle.SetStyle(mode);
        toggle.setText(QStringLiteral("Caption"));
        EXPECT_EQ(Paint(toggle), background) << mode;
    }
}

TEST(XPGroupBox, AlignmentAndCaption) {
    // Builds a new box for each picture, so no setting carries over from one comparison to the
    // next.
    auto render = [](uint32_t alignment, XPGroupBoxStyle style) {
        CXPGroupBox box;
        box.resize(200, 80);
        box.SetXPGroupStyle(style).SetAlignment(alignment).SetText(QStringLiteral("Filter"));
        return Paint(box);
    };
    for (XPGroupBoxStyle style : {XPGB_FRAME, XPGB_WINDOW}) {
        const QImage left = render(0, style);
        // Alignment 7 is out of range and must look exactly like 0, while 1 and 2 must each move
        // the caption.
        EXPECT_EQ(render(7, style), left) << style;
        EXPECT_NE(render(1, style), left) << style;
        EXPECT_NE(render(2, style), left) << style;
        EXPECT_FALSE(FullyTransparent(left));
    }
    CXPGroupBox box;
    EXPECT_EQ(box.SetAlignment(7).GetAlignment(), 0);
    EXPECT_EQ(box.SetAlignment(2).GetAlignment(), 2);
    box.SetText(QStringLiteral("Name"));
    // The stored caption gains one space on each side.
    EXPECT_EQ(box.GetCaption(), QStringLiteral(" Name "));
    EXPECT_EQ(box.GetBorderColor(), RGB(161, 165, 168));
    // Frame style: the caption is cut into the frame's top line at left + 10.
    box.resize(200, 80);
    // The setter takes RGB (red in the low byte), while picture pixels are compared with qRgb (red
    // in the third byte). Mixing the two would swap red and blue.
    box.SetXPGroupStyle(XPGB_FRAME).SetAlignment(0).SetBackgroundColor(RGB(255, 0, 0), RGB(0, 0, 255));
    const QImage frame = Paint(box);
    EXPECT_EQ(frame.pixel(11, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(frame.pixel(9, 40)), 0);      // inside the frame: not painted
    EXPECT_NE(qAlpha(frame.pixel(1, 40)), 0);      // the frame's left line
}

// The width check of the text sweeps measures the caption as the box paints it: the frame style
// fills the caption's own rectangle in the caption colour, so its span is the caption's width.
TEST(XPGroupBox, MeasuresItsCaptionAsItPaintsIt) {
    CXPGroupBox box;
    box.resize(200, 80);
    QFont huge = box.font();
    huge.setPixelSize(40);  // the widget font is not the caption font
    box.setFont(huge);
    box.SetXPGroupStyle(XPGB_FRAME).SetAlignment(0).SetBackgroundColor(RGB(255, 0, 0), RGB(0, 0, 255));
    box.SetText(QStringLiteral("Late potentials"));
    const QImage frame = Paint(box);
    // Counts red columns from x = 11 along row 2, the same place where the previous test finds the
    // caption's fill. The count stops at the first pixel of another colour.
    int span = 0;
    while (11 + span < frame.width() && frame.pixel(11 + span, 2) == qRgb(255, 0, 0)) ++span;
    const CXPGroupBox::CaptionFit fit = box.MeasureCaption();
    // Guards the next check: if no red was found, a span of 0 could equal a measured width of 0
    // and prove nothing.
    EXPECT_GT(span, 20);
    EXPECT_EQ(fit.width, span);
    EXPECT_EQ(fit.room, 200 - 12);

    box.resize(60, 80);
    // At 60 pixels wide the room is smaller than the caption. The width is reported unclipped, so
    // a caller can detect the overflow by comparing the two.
    EXPECT_GT(box.MeasureCaption().width, box.MeasureCaption().room);
    box.resize(200, 80);
    // The room depends on alignment and style: of 200 pixels, alignment 0 in the frame style
    // leaves 188, alignment 1 leaves 198, and alignment 2 in the window style leaves 196.
    EXPECT_EQ(box.SetAlignment(1).MeasureCaption().room, 198);
    EXPECT_EQ(box.SetAlignment(2).SetXPGroupStyle(XPGB_WINDOW).MeasureCaption().room, 196);
    CXPGroupBox empty;
    EXPECT_EQ(empty.MeasureCaption().width, 0);
}
