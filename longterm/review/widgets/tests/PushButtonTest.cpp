// The skinned push button: the three-part background, the state table, the group notifications
// and what each drawing style shows.
#include <HolterWidgets/BmpButton.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/DeviceContext.h>

#include "TestPictures.h"

#include <QButtonGroup>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace testpictures;

namespace {

constexpr QRgb kFace = qRgb(200, 220, 240);
constexpr QRgb kIcon = qRgb(20, 120, 40);

// A 100 x 30 push button of `style` with a plain background for every state.
std::unique_ptr<CVelmoraBTN> PlainButton(int style, const QString& caption, QSize size = {100, 30}) {
    auto button = std::make_unique<CVelmoraBTN>();
    button->resize(size);
    button->SetStyle(style);
    for (int state = 0; state < 4; ++state) button->SetOneBmp(state, Filled(30, 30, kFace), VELMORA_BMP_BACKGROUND);
    button->setText(caption);
    return button;
}

int LeftmostInk(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != kFace) return x;
    return -1;
}

int RightmostInk(const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != kFace) return x;
    return -1;
}

}  // namespace

TEST(VelmoraBTN, DrawsCapsAndStretchesOneColumn) {
    CVelmoraBTN button;
    button.resize(100, 30);
    button.SetOneBmp(0, Striped(30, 30), VELMORA_BMP_BACKGROUND);
    button.SetBmpFormat(4, 4);
    const QImage image = Paint(button);
    for (int y : {0, 15, 29}) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixel(x, y), StripeColour(x)) << x << "," << y;
        for (int x = 96; x < 100; ++x) EXPECT_EQ(image.pixel(x, y), StripeColour(x - 70)) << x << "," << y;
        for (int x = 4; x < 96; ++x) EXPECT_EQ(image.pixel(x, y), StripeColour(4)) << x << "," << y;
    }
}

TEST(VelmoraBTN, CapRulesOfTheBackground) {
    struct Case {
        const char* what;
        int left, right;
        int rightAfter;
        std::array<std::pair<int, int>, 4> columns;  // (x on the button, bitmap column shown)
    } cases[] = {
        // The whole 30 columns over 100 pixels, and the right cap dropped.
        {"left cap = width", 30, 4, 0, {{{0, 0}, {10, 3}, {50, 15}, {99, 29}}}},
        {"left cap -1", -1, 4, 0, {{{0, 0}, {10, 3}, {50, 15}, {99, 29}}}},
        // No left cap: the middle stretches columns 0..25 over x 0..95.
        {"left cap 0", 0, 4, 4, {{{0, 0}, {95, 25}, {96, 26}, {99, 29}}}},
        {"no right cap", 4, 0, 0, {{{3, 3}, {4, 4}, {99, 4}, {50, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVelmoraBTN button;
        button.resize(100, 30);
        button.SetOneBmp(0, Striped(30, 30), VELMORA_BMP_BACKGROUND);
        button.SetBmpFormat(c.left, c.right);
        const QImage image = Paint(button);
        EXPECT_EQ(button.GetRightCap(), c.rightAfter);
        for (auto [x, column] : c.columns) EXPECT_EQ(image.pixel(x, 10), StripeColour(column)) << "x " << x;
    }
}

TEST(VelmoraBTN, RightCapStaysDroppedForGood) {
    CVelmoraBTN button;
    button.resize(100, 30);
    button.SetOneBmp(0, Striped(30, 30), VELMORA_BMP_BACKGROUND);
    button.SetBmpFormat(30, 4);
    Paint(button);
    // A wider bitmap now: the left cap is no longer its width, but the right cap stays 0, so the
    // middle column runs to the right edge.
    button.SetOneBmp(0, Striped(40, 30), VELMORA_BMP_BACKGROUND);
    const QImage image = Paint(button);
    EXPECT_EQ(button.GetRightCap(), 0);
    EXPECT_EQ(image.pixel(29, 5), StripeColour(29));
    EXPECT_EQ(image.pixel(30, 5), StripeColour(30));
    EXPECT_EQ(image.pixel(99, 5), StripeColour(30));
}

TEST(VelmoraBTN, StateFollowsTheMouse) {
    struct Step {
        const char* what;
        void (*input)(QWidget&);
        int state;
    };
    const Step pushSteps[] = {
        {"enter", Enter, 1},     {"press", Press, 2}, {"move while held", MoveHeld, 1},
        {"release", Release, 1}, {"leave", Leave, 0},
    };
    CVelmoraBTN push;
    push.resize(100, 30);
    for (const Step& step : pushSteps) {
        step.input(push);
        EXPECT_EQ(push.GetButtonState(), step.state) << step.what;
    }
    // A check-box kind and a push button without release handling stay pressed on release.
    for (int kind : {VELMORA_BTN_CHECK, VELMORA_BTN_PUSH_NO_RELEASE}) {
        CVelmoraBTN button;
        button.resize(100, 30);
        button.SetType(kind);
        Press(button);
        Release(button);
        EXPECT_EQ(button.GetButtonState(), 2) << "kind " << kind;
        EXPECT_EQ(button.GetCheck(), 1);
    }
    CVelmoraBTN disabled;
    disabled.resize(100, 30);
    disabled.setEnabled(false);
    Paint(disabled);
    EXPECT_EQ(disabled.GetButtonState(), 3);
    CVelmoraBTN odd;
    odd.SetType(9);
    EXPECT_EQ(odd.GetType(), VELMORA_BTN_PUSH);
}

TEST(VelmoraBTN, CheckingWithAnyArgumentChecksAndUnchecksTheRadioGroup) {
    CVelmoraBTN plain;
    plain.setChecked(false);
    EXPECT_EQ(plain.GetCheck(), 1);
    EXPECT_EQ(plain.GetButtonState(), 2);

    QButtonGroup group;
    std::array<CVelmoraBTN, 3> radios;
    for (CVelmoraBTN& radio : radios) {
        radio.resize(60, 20);
        radio.SetType(VELMORA_BTN_RADIO);
        group.addButton(&radio);
    }
    radios[0].setChecked(true);
    radios[2].setChecked(true);
    EXPECT_EQ(radios[0].GetCheck(), 0);
    EXPECT_EQ(radios[2].GetCheck(), 1);
    Press(radios[1]);  // a press checks a radio button
    EXPECT_EQ(radios[1].GetCheck(), 1);
    EXPECT_EQ(radios[2].GetCheck(), 0);
    EXPECT_EQ(radios[0].GetCheck(), 0);
}

TEST(VelmoraBTN, PreviousControlOfTheGroupHidesItsSeparatorWhileHeld) {
    QButtonGroup group;
    std::array<CVelmoraBTN, 3> row;
    for (CVelmoraBTN& button : row) {
        button.resize(60, 60);
        group.addButton(&button);
    }
    Press(row[1]);
    EXPECT_FALSE(row[0].IsSeparatorShown());
    EXPECT_TRUE(row[2].IsSeparatorShown());
    Release(row[1]);
    EXPECT_TRUE(row[0].IsSeparatorShown());
    // The first button's previous control is the last one.
    Press(row[0]);
    EXPECT_FALSE(row[2].IsSeparatorShown());
    Release(row[0]);
    EXPECT_TRUE(row[2].IsSeparatorShown());
    // Without release handling the separator stays hidden.
    row[1].SetType(VELMORA_BTN_PUSH_NO_RELEASE);
    Press(row[1]);
    Release(row[1]);
    EXPECT_FALSE(row[0].IsSeparatorShown());
    // A button outside any group tells nobody.
    CVelmoraBTN alone;
    Press(alone);
    Release(alone);
    EXPECT_EQ(platform::ui::SendWindowMessage(nullptr, WM_VELMORA_TOGGLE_SEPARATOR, 0, 0), 0);
}

TEST(VelmoraBTN, StylesThatDrawNothing) {
    for (int style : {5, 7, -1}) {
        auto button = PlainButton(style, QStringLiteral("Caption"));
        EXPECT_TRUE(FullyTransparent(Paint(*button))) << "style " << style;
    }
    auto noRelease = PlainButton(2, QStringLiteral("Caption"));
    noRelease->SetType(VELMORA_BTN_PUSH_NO_RELEASE);
    EXPECT_TRUE(FullyTransparent(Paint(*noRelease)));
    CVelmoraBTN noBackground;
    noBackground.resize(100, 30);
    noBackground.setText(QStringLiteral("Caption"));
    EXPECT_TRUE(FullyTransparent(Paint(noBackground)));
    // A state without a background of its own (a state set out of range included).
    auto outOfRange = PlainButton(2, QStringLiteral("Caption"));
    outOfRange->SetButtonState(7);
    EXPECT_TRUE(FullyTransparent(Paint(*outOfRange)));
}

TEST(VelmoraBTN, CaptionRulesOfTheStyles) {
    const QImage bare = Paint(*PlainButton(2, QString()));
    EXPECT_NE(Paint(*PlainButton(2, QStringLiteral("Caption"))), bare);
    // A missing icon suppresses the caption in styles 0, 1 and 4.
    for (int style : {0, 1, 4}) {
        auto button = PlainButton(style, QStringLiteral("Caption"));
        EXPECT_EQ(Paint(*button), bare) << "style " << style;
    }
    // Style 4 never shows the caption, and empties it.
    auto iconOnly = PlainButton(4, QStringLiteral("Caption"));
    auto iconNoCaption = PlainButton(4, QString());
    for (CVelmoraBTN* button : {iconOnly.get(), iconNoCaption.get()})
        for (int state = 0; state < 4; ++state) button->SetOneBmp(state, Filled(10, 10, kIcon), VELMORA_BMP_ICON);
    const QImage withIcon = Paint(*iconOnly);
    EXPECT_EQ(withIcon, Paint(*iconNoCaption));
    EXPECT_EQ(withIcon.pixel(50, 15), kIcon);
    EXPECT_EQ(withIcon.pixel(44, 15), kFace);
}

TEST(VelmoraBTN, CaptionWiderThanItsRectangleIsLeftAligned) {
    const int narrow = LeftmostInk(Paint(*PlainButton(2, QStringLiteral("A caption much too long"), {60, 30})));
    const int centred = LeftmostInk(Paint(*PlainButton(2, QStringLiteral("A"), {100, 30})));
    ASSERT_GE(narrow, 0);
    EXPECT_LE(narrow, 2);
    EXPECT_GT(centred, 35);
}

// The width check of the text sweeps measures a caption as the button paints it: in the caption
// font (not the widget's), in the room its style leaves, and not at all when nothing is painted.
TEST(VelmoraBTN, MeasuresItsCaptionAsItPaintsIt) {
    auto wide = PlainButton(2, QStringLiteral("Save as segments"), {200, 30});
    QFont huge = wide->font();
    huge.setPixelSize(40);
    wide->setFont(huge);
    const CSkinButtonBase::CaptionFit fit = wide->MeasureCaption();
    const QImage painted = Paint(*wide);
    const int ink = RightmostInk(painted) - LeftmostInk(painted) + 1;
    EXPECT_EQ(fit.room, 200);
    EXPECT_GT(fit.width, 40);
    EXPECT_NEAR(fit.width, ink, 4) << "the measured caption is the painted one";

    auto narrow = PlainButton(2, QStringLiteral("Save as segments"), {60, 30});
    EXPECT_GT(narrow->MeasureCaption().width, narrow->MeasureCaption().room);
    EXPECT_EQ(narrow->MeasureCaption().room, 60);
    EXPECT_EQ(narrow->MeasureCaption().width, fit.width);

    // Style 1 leaves the caption what is right of the icon (gap 16, icon 10).
    auto withIcon = PlainButton(1, QStringLiteral("Go"), {100, 30});
    for (int state = 0; state < 4; ++state) withIcon->SetOneBmp(state, Filled(10, 10, kIcon), VELMORA_BMP_ICON);
    EXPECT_EQ(withIcon->MeasureCaption().room, 100 - 26);
    // Style 3 sets the caption 10 pixels in from the right, with 10 more before it.
    auto right = PlainButton(3, QStringLiteral("Go"), {100, 30});
    EXPECT_EQ(right->MeasureCaption().room, right->MeasureCaption().width + 10);

    // Buttons that paint no caption: none is measured.
    auto iconOnly = PlainButton(4, QStringLiteral("Caption"));
    for (int state = 0; state < 4; ++state) iconOnly->SetOneBmp(state, Filled(10, 10, kIcon), VELMORA_BMP_ICON);
    auto noIcon = PlainButton(1, QStringLiteral("Caption"));
    auto style5 = PlainButton(5, QStringLiteral("Caption"));
    auto check = PlainButton(2, QStringLiteral("Caption"));
    check->SetType(VELMORA_BTN_CHECK);
    CVelmoraBTN noBackground;
    noBackground.resize(100, 30);
    noBackground.setText(QStringLiteral("Caption"));
    CBmpButton bitmapButton;
    bitmapButton.resize(100, 30);
    bitmapButton.SetOneBmp(0, Filled(30, 30, kFace), VELMORA_BMP_BACKGROUND);
    bitmapButton.setText(QStringLiteral("Caption"));
    const std::pair<const char*, const CSkinButtonBase*> silent[] = {
        {"icon only", iconOnly.get()}, {"icon style without icon", noIcon.get()}, {"style 5", style5.get()},
        {"check kind", check.get()},   {"no background", &noBackground},       {"bitmap button", &bitmapButton}};
    for (const auto& [what, button] : silent) {
        EXPECT_EQ(button->MeasureCaption().width, 0) << what;
        EXPECT_EQ(button->MeasureCaption().room, 0) << what;
    }
}

TEST(VelmoraBTN, FailedLoadsKeepThePicture) {
    auto button = PlainButton(2, QString());
    const QImage before = Paint(*button);
    button->SetOneBmp(0, QStringLiteral("no_such_picture.bmp"), VELMORA_BMP_BACKGROUND);
    button->SetOneBmp(5, Filled(30, 30, qRgb(1, 1, 1)), VELMORA_BMP_BACKGROUND);  // no state 5
    button->SetOneBmp(0, Filled(30, 30, qRgb(1, 1, 1)), 3);                        // no kind 3
    EXPECT_EQ(Paint(*button), before);
    button->ReSetBmp();
    EXPECT_TRUE(FullyTransparent(Paint(*button)));
}

TEST(BmpButton, PaintsNothingItselfAndDrawsWholeBitmaps) {
    CBmpButton button;
    button.resize(100, 30);
    button.SetOneBmp(0, Filled(30, 30, kFace), VELMORA_BMP_BACKGROUND);
    button.setText(QStringLiteral("Caption"));
    EXPECT_TRUE(FullyTransparent(Paint(button)));

    QImage target = Filled(40, 20, qRgb(0, 0, 0));
    {
        platform::ui::DeviceContext dc(&target);
        button.DrawButton(dc, RECT{0, 0, 40, 20}, Striped(4, 2));  // each column 10 pixels wide
        button.DrawButton(dc, RECT{0, 0, 40, 20}, QImage());
    }
    EXPECT_EQ(target.pixel(0, 0), StripeColour(0));
    EXPECT_EQ(target.pixel(19, 19), StripeColour(1));
    EXPECT_EQ(target.pixel(39, 10), StripeColour(3));
}
