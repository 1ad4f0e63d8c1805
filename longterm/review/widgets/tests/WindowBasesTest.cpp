// The modal dialog base (keys, exit button, title bar, drag) and the child page.
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include "TestPictures.h"

#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace testpictures;

namespace {

// The title, body and frame colours differ from one another, so one pixel tells which part of the
// dialog painted it.
const QRgb kTitleFace = qRgb(20, 60, 140);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kFrame = qRgb(96, 128, 150);
// Used where a test needs no controls from a template. The drag test passes a real template id
// instead, because it presses such controls.
constexpr unsigned kNoTemplate = 1;

// A dialog whose skin is a plain title picture (or none) and no exit pictures.
class SkinnedDialog : public CVelmoraModalBaseDlg {
public:
    // The size is fixed here because the expected positions below are worked out from it, such as
    // the exit button at 300 - 40 = 260.
    explicit SkinnedDialog(bool withTitle, unsigned templateId = kNoTemplate)
        : CVelmoraModalBaseDlg(templateId), m_withTitle(withTitle) {
        resize(300, 160);
    }
    using CVelmoraModalBaseDlg::OnOK;

protected:
    // Answers only for title.bmp, and only when the title is wanted. Any other name gives a null
    // image, which stands for a missing picture. The picture is just 8 pixels wide, so a full
    // title bar shows that the base spreads it.
    QImage LoadSkinBitmap(const QString& name) const override {
        if (m_withTitle && name == QStringLiteral("title.bmp")) return Filled(8, 33, kTitleFace);
        return {};
    }

private:
    bool m_withTitle;
};

// Sends the press straight to the widget. Qt hands a key press that a widget does not accept on to
// its parent, which the page test relies on.
void Key(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// Runs the dialog modally; `step` runs once the loop has started. A dialog still running after
// the step ends with 99.
int BasesRunWith(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step) {
    // The timer is set before DoModal blocks and fires once its event loop runs. Using the dialog
    // as context drops a pending timer if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        step();
        // A loop the step ended has returned by the next turn.
        QTimer::singleShot(0, &dialog, [&] {
            // A dialog that the step has already closed keeps its own code, so 99 means that the
            // step did not end it.
            if (dialog.IsRunningModal()) dialog.EndDialog(99);
        });
    });
    return dialog.DoModal();
}

// The first column from the left, inside the title bar's rows, whose colour is not the title face.
int FirstTextColumn(const QImage& image, int from, int to) {
    // Goes column by column and skips the frame row, so the result is the leftmost text pixel of
    // any row. It returns -1 if the range shows only the title face, which then fails the lower
    // bound in the title test.
    for (int x = from; x < to; ++x)
        for (int y = 2; y < 32; ++y)
            if (image.pixel(x, y) != kTitleFace) return x;
    return -1;
}

}  // namespace

// Code 99 comes from BasesRunWith and means that the input was ignored. The cast in the OnOK case
// is valid because the loop below creates only SkinnedDialog objects, which make OnOK public.
TEST(VelmoraModalBaseDlg, EnterIsIgnoredWhileEscapeExitButtonAndCloseCancel) {
    struct Case {
        const char* what;
        std::function<void(CVelmoraModalBaseDlg&)> step;
        int code;
    } cases[] = {
        {"Enter", [](CVelmoraModalBaseDlg& d) { Key(d, Qt::Key_Return); }, 99},
        {"keypad Enter", [](CVelmoraModalBaseDlg& d) { Key(d, Qt::Key_Enter); }, 99},
        {"OnOK", [](CVelmoraModalBaseDlg& d) { static_cast<SkinnedDialog&>(d).OnOK(); }, 99},
        {"Escape", [](CVelmoraModalBaseDlg& d) { Key(d, Qt::Key_Escape); }, platform::ui::IDCANCEL},
        {"exit button", [](CVelmoraModalBaseDlg& d) { d.ExitButton()->click(); }, platform::ui::IDCANCEL},
        {"window manager close", [](CVelmoraModalBaseDlg& d) { d.CloseWindow(); }, platform::ui::IDCANCEL},
    };
    for (const Case& c : cases) {
        SkinnedDialog dialog(true);
        EXPECT_EQ(BasesRunWith(dialog, [&] { c.step(dialog); }), c.code) << c.what;
    }
}

TEST(VelmoraModalBaseDlg, TitleBarReachesTheRightEdgeOnlyWithoutTheExitButton) {
    for (bool exitShown : {true, false}) {
        SkinnedDialog dialog(true);
        // The choice is made before OnInitDialog, and ExitButton is then expected to be null when
        // the button was turned off.
        dialog.ShowExitBtn(exitShown);
        dialog.OnInitDialog();
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        CVelmoraBTN* exit = dialog.ExitButton();
        EXPECT_EQ(exit != nullptr, exitShown);
        EXPECT_EQ(platform::ui::FindChildById(&dialog, VELMORA_MODAL_EXIT_BTN) != nullptr, exitShown);
        if (exit) {
            EXPECT_EQ(exit->geometry(), QRect(260, 0, 40, 33));
        }

        const QImage image = Paint(dialog);
        const int r = dialog.width();
        // The frame on all four sides, the title bar inside it.
        EXPECT_EQ(image.pixel(0, 80), kFrame);
        EXPECT_EQ(image.pixel(r - 1, 80), kFrame);
        EXPECT_EQ(image.pixel(150, 159), kFrame);
        EXPECT_EQ(image.pixel(150, 0), kFrame);
        EXPECT_EQ(image.pixel(1, 20), kTitleFace);
        // Column 259 is the last one left of the button, so it is title in both cases. Columns 260
        // and 298 lie in the button's place, which stays white because the button has no pictures.
        EXPECT_EQ(image.pixel(r - 41, 20), kTitleFace);
        EXPECT_EQ(image.pixel(r - 2, 20), exitShown ? kWhite : kTitleFace) << exitShown;
        EXPECT_EQ(image.pixel(r - 40, 20), exitShown ? kWhite : kTitleFace) << exitShown;
        EXPECT_EQ(image.pixel(150, 33), kWhite) << "the title bar is 32 rows high";
        // Resizing keeps the button in the corner.
        dialog.show();
        // The dialog is shown first, because Qt holds back the resize event of a hidden widget.
        // The right edge moves to 400, so the button must move to 360.
        dialog.resize(400, 160);
        QCoreApplication::processEvents();
        if (exit) {
            EXPECT_EQ(exit->geometry(), QRect(360, 0, 40, 33));
        }
    }
}

TEST(VelmoraModalBaseDlg, TitleTextStartsAfterTheIconPlaceEvenWhenTheIconIsMissing) {
    struct Case {
        bool iconFlag;
        // The lowest column where text may start. Asking for an icon moves it by 26 pixels, from
        // 16 to 42, even though the icon is missing.
        int from;
    } cases[] = {{false, 16}, {true, 42}};
    for (const Case& c : cases) {
        SkinnedDialog dialog(true);
        dialog.SetTitle(QStringLiteral("WWW 标题"));
        dialog.SetTitleIconFlag(c.iconFlag);
        dialog.SetTitleIconPath(QStringLiteral("no_such_icon.bmp"));
        dialog.OnInitDialog();
        const QImage image = Paint(dialog);
        const int first = FirstTextColumn(image, 1, 200);
        EXPECT_GE(first, c.from) << c.iconFlag;
        // Six columns of tolerance allow for the blank space a font leaves before its first
        // letter.
        EXPECT_LT(first, c.from + 6) << c.iconFlag;
    }
}

TEST(VelmoraModalBaseDlg, WithoutTheTitlePictureNoTitleTextOrIconIsDrawn) {
    SkinnedDialog dialog(false);
    dialog.SetTitle(QStringLiteral("WWW 标题"));
    // Black text would stand out on the white body, so the pixel scan below would catch it.
    dialog.SetTitleTextColor(0x000000);
    dialog.SetTitleIconFlag(true);
    // This name has a picture only in dialogs with a title; here LoadSkinBitmap returns a null
    // image for it.
    dialog.SetTitleIconPath(QStringLiteral("title.bmp"));
    dialog.OnInitDialog();
    const QImage image = Paint(dialog);
    for (int y = 1; y < 33; ++y)
        for (int x = 1; x < dialog.width() - 1; ++x) ASSERT_EQ(image.pixel(x, y), kWhite) << x << "," << y;
}

TEST(VelmoraModalBaseDlg, OnlyAPressOnTheTitleBarDrags) {
    struct Case {
        const char* what;
        int pressedId;  // the control pressed: 13000 a static text, 13001 a button, 0 the title bar
        bool moveEnabled;
        bool moves;
    } cases[] = {
        {"title bar", 0, true, true},
        {"static text", IDC_VELMORA_MSG_TEXT, true, false},
        {"button", IDC_VELMORA_MSG_OK, true, false},
        {"title bar, moving disabled", 0, false, false},
    };
    for (const Case& c : cases) {
        SkinnedDialog dialog(true, IDD_VELMORA_MESSAGEBOX);
        dialog.EnableMove(c.moveEnabled);
        // Creates the template's controls, which FindChildById looks up below, so it has to come
        // before the lookup.
        ASSERT_TRUE(dialog.LoadHostLayout());
        dialog.OnInitDialog();
        dialog.move(100, 100);
        dialog.show();
        QWidget* pressed = c.pressedId != 0 ? platform::ui::FindChildById(&dialog, c.pressedId) : &dialog;
        ASSERT_NE(pressed, nullptr);
        const QPointF local = c.pressedId != 0 ? QPointF(5, 5) : QPointF(60, VELMORA_TITLE_HEIGHT / 2);
        const QPointF global = pressed->mapToGlobal(local);
        const QPoint start = dialog.pos();
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The press goes to the control itself, while the move and release go to the dialog. A
        // press on a control must therefore not leave the dialog ready to drag.
        QCoreApplication::sendEvent(pressed, &press);
        const QPointF to = global + QPointF(30, 20);
        QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &move);
        // The local position is worked out again, because the dialog may have moved since the
        // previous event while the global point stayed the same.
        QMouseEvent release(QEvent::MouseButtonRelease, dialog.mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &release);
        EXPECT_EQ(dialog.pos(), c.moves ? start + QPoint(30, 20) : start) << c.what;
        dialog.hide();
    }
}

TEST(VelmoraBaseWnd, PageKeepsEnterAndEscapeAndTakesWindowMessages) {
    struct Page : CVelmoraBaseWnd {
        using CVelmoraBaseWnd::CVelmoraBaseWnd;
        // Answers message 1210 with twice wParam, so 21 gives 42 and shows that both the argument
        // and the result get through. Other messages are reported as not handled.
        bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override {
            if (message != 1210) return false;
            result = static_cast<intptr_t>(wParam) * 2;
            return true;
        }
    };
    SkinnedDialog dialog(true);
    // The dialog is the parent and deletes the page, so the test must not.
    auto* page = new Page(0, &dialog);
    page->setGeometry(10, 40, 200, 100);
    EXPECT_EQ(BasesRunWith(dialog,
                      [&] {
                          Key(*page, Qt::Key_Return);
                          Key(*page, Qt::Key_Escape);
                          EXPECT_EQ(platform::ui::SendWindowMessage(page, 1210, 21, 0), 42);
                      }),
              99)
        << "neither key reached the dialog";

    EXPECT_EQ(page->GetBKColor(), 0xFCF6EEu);
    // The colour is stored with blue in the high byte: 0xFCF6EE is blue 252, green 246 and red
    // 238. By the same order 0x0000FF below is pure red.
    EXPECT_EQ(Paint(*page).pixel(50, 50), qRgb(238, 246, 252));
    page->SetBKColor(0x0000FF);
    EXPECT_EQ(Paint(*page).pixel(50, 50), qRgb(255, 0, 0));
}
