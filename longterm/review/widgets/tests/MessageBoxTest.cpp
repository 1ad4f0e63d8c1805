// The skinned message box: button layouts, captions, end codes, the close timer, the toast and
// the test hook.
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include "TestTexts.h"

#include <platform/ui/Animation.h>
#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform::ui;

namespace {

// Builds skinned message boxes and checks their button row, texts, end codes, close timer, toast
// placing and hook. Geometry and button captions are mostly read from a box that Prepare has laid
// out but not shown, as they need no modal loop. End codes come from DoModal, with RunWith queuing
// the input that ends the box. The hook test swaps the installed hook for a single DoModal call
// and then puts the former one back.
CVelmoraBTN* Button(CVelmoraMessageBox& box, int id) { return box.FindChildById<CVelmoraBTN>(id); }

// The layout has to be loaded before OnInitDialog works on its controls. A failed ASSERT leaves
// only this helper, so the calling test still goes on.
void Prepare(CVelmoraMessageBox& box) {
    ASSERT_TRUE(box.LoadHostLayout());
    box.OnInitDialog();
}

// The zero timer is queued before DoModal and fires once the modal loop runs. The step must end
// the box, as nothing here does it instead.
int RunWith(CVelmoraMessageBox& box, const std::function<void()>& step) {
    QTimer::singleShot(0, &box, [&] { step(); });
    return box.DoModal();
}

}  // namespace

TEST(VelmoraMessageBox, ButtonLayoutsStandInOneRowWithEqualGaps) {
    struct Case {
        int layout;
        // Layouts outside 0 to 2, such as 5 and -1, are expected to fall back to 0, the single OK
        // button.
        int normalised;
        std::vector<int> shown;  // left to right
    } cases[] = {
        {VELMORA_MB_OK, 0, {IDC_VELMORA_MSG_OK}},
        {VELMORA_MB_OKCANCEL, 1, {IDC_VELMORA_MSG_OK, IDC_VELMORA_MSG_CANCEL}},
        {VELMORA_MB_YESNOCANCEL, 2, {IDC_VELMORA_MSG_YES, IDC_VELMORA_MSG_NO, IDC_VELMORA_MSG_CANCEL}},
        {5, 0, {IDC_VELMORA_MSG_OK}},
        {-1, 0, {IDC_VELMORA_MSG_OK}},
    };
    for (const Case& c : cases) {
        CVelmoraMessageBox box(QStringLiteral("文本"), QString(), c.layout, 1);
        EXPECT_EQ(box.GetType(), c.normalised) << c.layout;
        Prepare(box);
        const int w = box.width();
        const int h = box.height();
        int shownCount = 0;
        // The box itself is not shown, so isVisible would be false for each button; isVisibleTo
        // tells whether it would appear along with the box.
        for (int id : {IDC_VELMORA_MSG_OK, IDC_VELMORA_MSG_CANCEL, IDC_VELMORA_MSG_YES, IDC_VELMORA_MSG_NO})
            shownCount += Button(box, id)->isVisibleTo(&box) ? 1 : 0;
        EXPECT_EQ(shownCount, int(c.shown.size())) << c.layout;
        const QSize size = Button(box, c.shown.front())->size();
        const int bw = size.width();
        const int n = int(c.shown.size());
        // n buttons leave n + 1 gaps, rounded down. With w = 400 and three buttons 90 wide, the
        // gap is 130 / 4 = 32 and the buttons start at 32, 154 and 276.
        const int gap = (w - n * bw) / (n + 1);
        for (int i = 0; i < n; ++i) {
            CVelmoraBTN* button = Button(box, c.shown[i]);
            EXPECT_TRUE(button->isVisibleTo(&box)) << c.layout << " button " << i;
            EXPECT_EQ(button->size(), size) << c.layout << " button " << i;
            EXPECT_EQ(button->x(), (i + 1) * gap + i * bw) << c.layout << " button " << i;
            EXPECT_EQ(button->y(), h - 10 - size.height()) << c.layout << " button " << i;
        }
        // The gaps are equal: the last gap is the first (up to the truncated remainder).
        const int rightGap = w - (Button(box, c.shown.back())->x() + bw);
        EXPECT_GE(rightGap, gap) << c.layout;
        // The division by n + 1 leaves a remainder of at most n, and all of it lands in the last
        // gap: 34 instead of 32 in a 400 wide box with three 90 wide buttons.
        EXPECT_LE(rightGap, gap + n) << c.layout;
    }
}

TEST(VelmoraMessageBox, CaptionsAndButtonTexts) {
    // An empty caption is replaced already at construction, before any layout is loaded; the
    // default constructor settles on a different text.
    CVelmoraMessageBox empty(QStringLiteral("文本"), QString(), 1, 1);
    EXPECT_EQ(empty.GetCaption(), testtexts::kWarning12620);
    EXPECT_EQ(empty.GetTitle(), testtexts::kWarning12620);
    CVelmoraMessageBox plain;
    EXPECT_EQ(plain.GetCaption(), testtexts::kCaption12504);
    CVelmoraMessageBox given(QStringLiteral("文本"), QStringLiteral("删除"), 2, 0);
    EXPECT_EQ(given.GetTitle(), QStringLiteral("删除"));
    EXPECT_FALSE(given.IsExitBtnShown());
    Prepare(given);
    EXPECT_EQ(given.ExitButton(), nullptr);
    EXPECT_EQ(Button(given, IDC_VELMORA_MSG_YES)->GetCaption(), QStringLiteral("是"));
    EXPECT_EQ(Button(given, IDC_VELMORA_MSG_CANCEL)->GetCaption(), QStringLiteral("取消"));
    EXPECT_EQ(given.FindChildById<QLabel>(IDC_VELMORA_MSG_TEXT)->text(), QStringLiteral("文本"));
    // Without icon the text takes the middle: 30 in from each side, 80 down, down to just above
    // the button row (a text over a button would take the button's clicks).
    EXPECT_FALSE(given.FindChildById<QLabel>(IDC_VELMORA_MSG_ICON)->isVisibleTo(&given));
    const QRect text = given.FindChildById<QLabel>(IDC_VELMORA_MSG_TEXT)->geometry();
    const QRect yes = Button(given, IDC_VELMORA_MSG_YES)->geometry();
    // The height stops 5 pixels short of the buttons: with their top at 150 it is 65, so the text
    // covers rows 80 to 144.
    EXPECT_EQ(text, QRect(30, 80, given.width() - 60, yes.top() - 5 - 80));
    for (int id : {IDC_VELMORA_MSG_YES, IDC_VELMORA_MSG_NO, IDC_VELMORA_MSG_CANCEL})
        EXPECT_FALSE(text.intersects(Button(given, id)->geometry())) << id;
}

TEST(VelmoraMessageBox, EndCodes) {
    struct Case {
        const char* what;
        int layout;
        std::function<void(CVelmoraMessageBox&)> step;
        int code;
    } cases[] = {
        {"OK", 1, [](CVelmoraMessageBox& b) { Button(b, IDC_VELMORA_MSG_OK)->click(); }, IDOK},
        {"Cancel", 1, [](CVelmoraMessageBox& b) { Button(b, IDC_VELMORA_MSG_CANCEL)->click(); }, IDCANCEL},
        {"Yes", 2, [](CVelmoraMessageBox& b) { Button(b, IDC_VELMORA_MSG_YES)->click(); }, IDYES},
        {"No", 2, [](CVelmoraMessageBox& b) { Button(b, IDC_VELMORA_MSG_NO)->click(); }, IDNO},
        {"window manager close", 1, [](CVelmoraMessageBox& b) { b.CloseWindow(); }, IDOK},
        {"Enter", 2, [](CVelmoraMessageBox& b) {
             // sendEvent delivers the key to the box directly and returns after it is handled, so
             // focus plays no part and the event can live on the stack. Enter gives IDOK even in
             // layout 2, which shows no OK button.
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(&b, &key);
         }, IDOK},
        {"Escape", 1, [](CVelmoraMessageBox& b) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&b, &key);
         }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CVelmoraMessageBox box(QStringLiteral("文本"), QString(), c.layout, 1);
        EXPECT_EQ(RunWith(box, [&] { c.step(box); }), c.code) << c.what;
    }
}

TEST(VelmoraMessageBox, TheCloseTimerEndsTheBoxWithOk) {
    CVelmoraMessageBox box(QStringLiteral("文本"), QString(), 1, 1);
    // No step is queued here, so only the box's own timer can end the loop.
    box.SetTimerFlag(0);
    EXPECT_EQ(box.DoModal(), IDOK);
}

TEST(VelmoraMessageBox, ToastStandsInTheLowerRightCornerAndClosesByItself) {
    // The step reads the frame as soon as the loop runs, so the toast must already stand at its
    // final place.
    SetAnimationsEnabled(false);
    CVelmoraMessageBox box(QStringLiteral("已保存"), QString(), 0, 1);
    box.SetPopTipWndFlag(true);
    QRect placed;
    QString okCaption;
    QTimer::singleShot(0, &box, [&] {
        placed = box.frameGeometry();
        okCaption = Button(box, IDC_VELMORA_MSG_OK)->GetCaption();
    });
    EXPECT_EQ(box.DoModal(), IDOK);
    SetAnimationsEnabled(true);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside, hence the + 1 on both sides. On an area 800 wide
    // starting at 0, the toast's last column is 779, which leaves 20 free; its bottom row is the
    // area's own.
    EXPECT_EQ(placed.right() + 1, area.right() + 1 - 20);
    EXPECT_EQ(placed.bottom(), area.bottom());
    EXPECT_EQ(okCaption, testtexts::kClose12621);
}

TEST(VelmoraMessageBox, TheHookAnswersWithoutShowing) {
    std::vector<VelmoraMessageBoxRequest> asked;
    const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& request) {
        asked.push_back(request);
        return IDYES;
    });
    CVelmoraMessageBox box(QStringLiteral("删除吗?"), QString(), 2, 0);
    EXPECT_EQ(box.DoModal(), IDYES);
    EXPECT_FALSE(box.isVisible());
    // The hook writes to the local vector, so it is taken out before the ASSERT below can leave
    // the test.
    SetVelmoraMessageBoxHook(previous);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("删除吗?"));
    // The request carries the replacement caption, not the empty string passed in.
    EXPECT_EQ(asked[0].caption, testtexts::kWarning12620);
    EXPECT_EQ(asked[0].layout, 2);
    EXPECT_EQ(asked[0].showIcon, 0);
    EXPECT_FALSE(asked[0].toast);
}
