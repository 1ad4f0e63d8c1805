// The animated image, the masked image, the Enter-key edit and the animated tab control, driven
// step by step through their timeline handlers.
#include "ControlsTestSupport.h"

#include <WorkstationControls/AnimImg.h>
#include <WorkstationControls/ImageMask.h>
#include <WorkstationControls/TabCtrl2.h>
#include <WorkstationShell/Edit2.h>

#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ui = platform::ui;
using namespace workstation;

namespace {

// A skin of `frames` frames 8 x 8, frame k filled with grey level base + 40 * k.
void RegisterFrames(const QString& name, int frames, int base = 0)
{
    // The frames lie side by side in one strip, so the image is 8 * frames wide, and the skin's
    // state count tells how to cut it up.
    QImage strip(8 * frames, 8, QImage::Format_ARGB32);
    QPainter painter(&strip);
    // The grey level must stay within 255: the brightest used here is 140 + 40 * 2 = 220.
    for (int k = 0; k < frames; ++k)
        painter.fillRect(8 * k, 0, 8, 8, QColor(base + 40 * k, base + 40 * k, base + 40 * k));
    // Painting has to be finished before the strip is turned into a pixmap.
    painter.end();
    ui::Skin skin;
    skin.image = QPixmap::fromImage(strip);
    skin.states = frames;
    ui::RegisterSkin(name, skin);
}

// Each call stands for one 10 ms timeline step, so no real time passes. Taking the handler
// interface lets the same helper drive the image and the tab control.
void Steps(ui::TimelineHandler& handler, int n)
{
    for (int i = 0; i < n; ++i)
        handler.OnNextFrame();
}

TEST(AnimatedImage, AutorunPlaysTheEntryAnimationEveryPeriod)
{
    RegisterFrames(QStringLiteral("test.anim.in4"), 4);
    SAnimImg image;
    // The constructor registers the image, so it takes part in the timeline before any skin is
    // set.
    EXPECT_TRUE(ui::IsTimelineHandlerRegistered(&image));
    image.SetAttribute(QStringLiteral("ani_in"), QStringLiteral("test.anim.in4"));
    image.SetAttribute(QStringLiteral("autorun"), QStringLiteral("2"));
    // The size of one frame, not of the 32-pixel strip.
    EXPECT_EQ(image.sizeHint(), QSize(8, 8));

    // The first play comes 2 s after creation; each later one 2 s after the step that ended the
    // previous play (that step counts as the first 10 ms).
    for (int play = 0; play < 3; ++play) {
        // The first wait is 199 + 1 steps, which is 2 s. Later waits are one step shorter, because
        // the step that ended the play already counted.
        Steps(image, play == 0 ? 199 : 198);
        EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kNone) << "play " << play << " not before 2 s";
        Steps(image, 1);
        ASSERT_EQ(image.CurrentAnimation(), SAnimImg::kEntry) << "play " << play << " at 2 s";
        EXPECT_EQ(image.Frame(), 0);
        Steps(image, 5);  // 50 ms per frame
        EXPECT_EQ(image.Frame(), 1);
        // Two more advances: to frame 2, then to frame 3, which is the last of the four.
        Steps(image, 10);  // the last frame ends the play and restarts the countdown
        EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kNone);
        EXPECT_EQ(image.Frame(), 3) << "autorun above 0 keeps the last frame";
        EXPECT_TRUE(image.AutoPlayCounting());
    }
}

TEST(AnimatedImage, HoverPlaysEntryThenExitOnceTheMouseHasLeft)
{
    RegisterFrames(QStringLiteral("test.anim.in3"), 3);
    RegisterFrames(QStringLiteral("test.anim.out2"), 2);
    SAnimImg image;
    image.SetAttribute(QStringLiteral("ani_in"), QStringLiteral("test.anim.in3"));
    image.SetAttribute(QStringLiteral("ani_out"), QStringLiteral("test.anim.out2"));
    // 20 ms per frame, so two steps advance the animation by one frame.
    image.SetAttribute(QStringLiteral("interval"), QStringLiteral("20"));
    image.SetAttribute(QStringLiteral("height"), QStringLiteral("12"));
    // Only the height was set; the width still comes from the skin's frame.
    EXPECT_EQ(image.sizeHint(), QSize(8, 12));

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once, so the effect can be checked on the next line without an event
    // loop.
    QCoreApplication::sendEvent(&image, &enter);
    EXPECT_EQ(image.HoverCount(), 1);
    EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kEntry);
    // Four steps reach frame 2, the last of three. While the pointer stays over the image, the
    // entry holds there instead of ending.
    Steps(image, 4);  // two frames: on the last, the mouse is still over it
    EXPECT_EQ(image.Frame(), 2);
    EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kEntry);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&image, &leave);
    // Leaving only lowers the count; the exit waits for the next advance, so the switch never cuts
    // a frame short.
    EXPECT_EQ(image.HoverCount(), 0);
    Steps(image, 2);  // the next advance sees nobody over it and starts the exit
    EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kExit);
    EXPECT_EQ(image.Frame(), 0);
    // The exit has two frames, so one advance from frame 0 reaches the last one and ends it.
    Steps(image, 2);
    EXPECT_EQ(image.CurrentAnimation(), SAnimImg::kNone);
}

TEST(AnimatedImage, WithoutSkinsNothingPlaysAndNothingBreaks)
{
    SAnimImg image;
    EXPECT_EQ(image.sizeHint(), QSize(0, 0));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&image, &enter);
    // 500 ms of steps after a hover: with no frames to show, the index must stay at 0.
    Steps(image, 50);
    EXPECT_EQ(image.Frame(), 0);
    image.resize(10, 10);
    // grab runs the paint code without showing the window, so painting with no skin is covered
    // too.
    EXPECT_FALSE(image.grab().isNull());
}

TEST(AnimatedImage, LeavesTheTimelineWhenDestroyed)
{
    auto image = std::make_unique<SAnimImg>();
    // Serves only as the key for the lookup; the object is gone by then and must not be
    // dereferenced.
    const SAnimImg* raw = image.get();
    image.reset();
    EXPECT_FALSE(ui::IsTimelineHandlerRegistered(raw));
}

class MaskedImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Saving an image does not create missing folders, so the png folder has to exist first.
        QDir().mkpath(dir.path() + QStringLiteral("/png"));
        // A 4 x 1 mask whose channels differ: red 200, green 0 / 128 / 255 / 64, blue 30, alpha 255.
        QImage mask(4, 1, QImage::Format_ARGB32);
        // The greens differ from pixel to pixel while the other channels are constant and unequal,
        // so picking the wrong channel cannot give the expected alphas.
        const int greens[] = {0, 128, 255, 64};
        for (int x = 0; x < 4; ++x)
            mask.setPixel(x, 0, qRgba(200, greens[x], 30, 255));
        ASSERT_TRUE(mask.save(dir.path() + QStringLiteral("/png/test_headicon_mask.png")));
        ui::AddResourceFolder(dir.path());
        // The picture is 2 x 2 and the mask 4 x 1. A single colour keeps the expected values
        // independent of how the picture is stretched over the mask.
        QImage face(2, 2, QImage::Format_ARGB32);
        face.fill(QColor(100, 200, 50));
        ui::Skin skin;
        skin.image = QPixmap::fromImage(face);
        ui::RegisterSkin(QStringLiteral("test.headicon"), skin);
    }
    // Removes the folder and the mask in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(MaskedImage, ChannelSuffixChoosesTheMaskByteThatBecomesTheAlpha)
{
    // A suffix names the channel; without one, red is used.
    const struct {
        const char* mask;
        int channel;
        int alpha[4];
    } cases[] = {
        {"PNG:test_headicon_mask.g", SImageMaskWnd::kGreen, {0, 128, 255, 64}},
        {"PNG:test_headicon_mask", SImageMaskWnd::kRed, {200, 200, 200, 200}},
        {"PNG:test_headicon_mask.b", SImageMaskWnd::kBlue, {30, 30, 30, 30}},
        {"PNG:test_headicon_mask.a", SImageMaskWnd::kAlpha, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SImageMaskWnd image;
        image.SetAttribute(QStringLiteral("skin"), QStringLiteral("test.headicon"));  // kept until a mask exists
        ASSERT_TRUE(image.SetAttribute(QStringLiteral("mask"), QString::fromLatin1(c.mask))) << c.mask;
        EXPECT_EQ(image.MaskChannel(), c.channel) << c.mask;
        // The composed picture takes the size of the mask, not of the skin. A wrong size stops
        // here, before pixels outside the image are read.
        ASSERT_EQ(image.Composed().size(), QSize(4, 1));
        for (int x = 0; x < 4; ++x) {
            const QRgb p = image.Composed().pixel(x, 0);
            const int m = c.alpha[x];
            EXPECT_EQ(qAlpha(p), m) << c.mask << " x " << x;
            // Colours are scaled by the alpha with a shift by 8 instead of a division by 255:
            // alpha 128 turns 100 into 50, and even alpha 255 gives 99.
            EXPECT_EQ(qRed(p), (100 * m) >> 8) << c.mask << " x " << x;
            EXPECT_EQ(qGreen(p), (200 * m) >> 8) << c.mask << " x " << x;
        }
    }
}

TEST_F(MaskedImage, MissingMaskChangesNothingAndNothingIsDrawnWithoutOne)
{
    SImageMaskWnd image;
    EXPECT_FALSE(image.SetMask(QStringLiteral("PNG:no_such_mask.g")));
    EXPECT_TRUE(image.Mask().isNull());
    ASSERT_TRUE(image.SetMask(QStringLiteral("PNG:test_headicon_mask.g")));
    // The failed name asks for blue, so the next line shows that the channel is not changed ahead
    // of the load.
    EXPECT_FALSE(image.SetMask(QStringLiteral("PNG:no_such_mask.b")));
    EXPECT_EQ(image.MaskChannel(), SImageMaskWnd::kGreen);
    image.SetSkin(QStringLiteral("test.headicon"));  // composes at once now
    // Pixel 2 has green 255 but red 200 and blue 30, so the value shows that the first mask's
    // green channel is still in use.
    EXPECT_EQ(qAlpha(image.Composed().pixel(2, 0)), 255);
}

TEST(EnterKeyEdit, EnterRaisesItsEventAndInsertsNothing)
{
    std::unique_ptr<QWidget> edit(ui::CreateControl(QStringLiteral("edit2"), nullptr));
    auto* line = qobject_cast<QLineEdit*>(edit.get());
    ASSERT_NE(line, nullptr);
    controlstest::EventLog log(line);
    QTest::keyClicks(line, QStringLiteral("ab"));
    // Return on the main block and Enter on the keypad are different key codes; both must raise
    // the event.
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Enter);
    EXPECT_EQ(line->text(), QStringLiteral("ab"));
    EXPECT_EQ(log.Count(kEventKeyEnter), 2);
    // Other keys still reach the normal line editing.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QStringLiteral("a"));
}

TEST(AnimatedTabs, OnlyPage2ChildrenBecomePagesAndHoverAnimatesTheirHeaders)
{
    RegisterFrames(QStringLiteral("test.tab2.in"), 3);
    RegisterFrames(QStringLiteral("test.tab2.out"), 2);
    RegisterFrames(QStringLiteral("test.tab2.tab"), 3, 140);
    std::unique_ptr<QWidget> root(ui::LoadLayout(QStringLiteral("LAYOUT:test_tabs2")));
    ASSERT_NE(root, nullptr);
    auto* tabs = ui::FindChildByName<STabCtrl2>(root.get(), QStringLiteral("tab_main"));
    ASSERT_NE(tabs, nullptr);
    // Later calls use page indexes, so the count is settled first.
    ASSERT_EQ(tabs->count(), 2) << "the plain child is not a page";
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("分析"));
    STabPage2* page = tabs->Page2(1);
    ASSERT_NE(page, nullptr);

    // Calls the hover handler directly, so no real pointer or visible window is needed.
    tabs->OnTabHover(1);
    EXPECT_EQ(page->CurrentAnimation(), STabPage2::kEntry);
    // A hover starts the countdown from the full interval, so the first frame is shown for its
    // whole time.
    EXPECT_EQ(page->Countdown(), STabCtrl2::kAnimationIntervalMs);
    Steps(*tabs, 5);
    EXPECT_EQ(page->Frame(), 1);
    // Enough for four more advances, though only one frame is left; the surplus must not run past
    // frame 2 or end the entry.
    Steps(*tabs, 20);
    EXPECT_EQ(page->Frame(), 2) << "an entry stays on its last frame";
    EXPECT_EQ(page->CurrentAnimation(), STabPage2::kEntry);

    tabs->OnTabLeave(1);
    EXPECT_EQ(page->CurrentAnimation(), STabPage2::kExit);
    // The exit starts again from frame 0 of its own two-frame skin, so one advance shows frame 1
    // and the next ends it.
    Steps(*tabs, 5);
    EXPECT_EQ(page->Frame(), 1);
    Steps(*tabs, 5);
    EXPECT_EQ(page->CurrentAnimation(), STabPage2::kNone) << "an exit ends after its last frame";

    STabPage2* plain = tabs->Page2(0);  // no animation skins: ends at the first step
    tabs->OnTabHover(0);
    Steps(*tabs, 5);
    EXPECT_EQ(plain->CurrentAnimation(), STabPage2::kNone);

    root->resize(400, 200);
    // Stops one frame into the entry, so the saved picture shows a header in the middle of its
    // animation.
    tabs->OnTabHover(1);
    Steps(*tabs, 5);
    root->show();
    controlstest::SaveGrab(root.get(), QStringLiteral("tabctrl2_hover"));
}

TEST(WindowClasses, EveryProgramControlIsRegisteredByItsElementName)
{
    const char* names[] = {"page2",   "tabctrl2", "edit2",      "ecgCalendar", "datepicker",
                           "anmimg",  "wave",     "ecgTabCtrl", "ecgTreeCtrl", "flywnd",
                           "ecglistview", "listpagebar", "ratingbar", "imageMask"};
    for (const char* name : names) {
        // A missing name is reported and the loop goes on, so one run lists them all.
        EXPECT_TRUE(ui::IsControlClassRegistered(QString::fromLatin1(name))) << name;
        // Each control must be creatable without a parent; the pointer then owns it and deletes it
        // before the next name.
        std::unique_ptr<QWidget> control(ui::CreateControl(QString::fromLatin1(name), nullptr));
        EXPECT_NE(control, nullptr) << name;
    }
}

}  // namespace
