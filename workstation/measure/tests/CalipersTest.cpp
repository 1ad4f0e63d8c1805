// The screen calipers on a surface of 10 pixels per millimetre (254 dpi), 25 mm/s, 10 mm/mV and
// a record at 500 Hz.
#include "MeasureTestSupport.h"

#include <WorkstationMeasure/AxisTools.h>
#include <WorkstationMeasure/CaliperReadings.h>
#include <WorkstationMeasure/CaliperWindows.h>
#include <WorkstationMeasure/CalipersDlg.h>
#include <platform/ui/Menu.h>

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

using namespace workstation;
using measure_test::Pump;
using measure_test::RecordingOwner;

namespace {

// At 10 pixels per millimetre these make one second 250 pixels, so a pixel is 4 ms, and one
// millivolt 100 pixels. The expected readings below follow from this.
constexpr float kSpeed = 25.0f, kGain = 10.0f;

// Only the sample rate and the samples per lead are filled in; the other fields stay zero.
SEcgWaveSettings Header(int rate, int32_t samplesPerLead) {
    SEcgWaveSettings header{};
    header.SampleRate = uint16_t(rate);
    header.SampleCount = samplesPerLead;
    return header;
}

// A ruler bar with its tool windows made, at (100, 100).
class CalipersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No reading in these tests gives -7, so a field that still holds it was not written.
        for (int32_t* f : {&result.PDuration, &result.PRInterval, &result.QRSDuration, &result.QTInterval,
                           &result.TDuration, &result.HeartRate, &result.QrsAxis})
            *f = -7;
        for (float* f : {&result.SV1, &result.SV2, &result.SV5, &result.RV1, &result.RV5, &result.RV6}) *f = -7.0f;
        bar = std::make_unique<CCalipersDlg>(kSpeed, &result, &header, kGain, &owner);
        bar->CreateTool();
        bar->move(100, 100);
        bar->show();
        // The tool windows are made by a posted message, so they do not exist until the queue has
        // run.
        Pump();  // 3026: the tool windows
        // A fatal failure in SetUp keeps the test body from running, so the tests may use these
        // four pointers unchecked.
        ASSERT_TRUE(bar->Slider() && bar->Stand() && bar->SlidingBar() && bar->Jaw());
    }
    void TearDown() override {
        // The tool was given the addresses of the record, header and owner, so it goes first. The
        // menu hook is global and would otherwise carry over into the next test.
        bar.reset();
        platform::ui::SetMenuHook(nullptr);
    }

    // Drags the slider by dx pixels in one move report.
    void DragSlider(int dx) {
        // The first number is the step of the drag: 1 press, 2 move, 3 release. Only the
        // difference from the press counts, so dx is relative to where the slider lies now.
        SDragReport press{1, 100, 40}, move{2, 100 + dx, 40}, release{3, 100 + dx, 40};
        // The reports are local variables passed by address, so they must be sent and handled at
        // once, not posted.
        for (SDragReport* r : {&press, &move, &release})
            platform::ui::SendWindowMessage(bar.get(), CaliperMsg::SliderDrag, reinterpret_cast<uintptr_t>(r), 0);
    }
    // Drags the sliding bar by dy pixels.
    void DragSlidingBar(int dy) {
        SDragReport press{1, 70, 10}, move{2, 70, 10 + dy}, release{3, 70, 10 + dy};
        // These reports go to the stand, whereas the slider's go to the ruler bar.
        for (SDragReport* r : {&press, &move, &release})
            platform::ui::SendWindowMessage(bar->Stand(), CaliperMsg::BarDrag, reinterpret_cast<uintptr_t>(r), 0);
    }
    // The tool's windows as they lie on the screen, each in its shape.
    void SaveTool(const QString& name) {
        QImage screen(1300, 600, QImage::Format_RGB32);
        screen.fill(QColor(240, 240, 240));
        QPainter p(&screen);
        // The order is the stacking order: later windows are painted over earlier ones, the ruler
        // bar over the jaw and stand.
        for (QWidget* w : std::initializer_list<QWidget*>{bar->Stand(), bar->Jaw(), bar->SlidingBar(), bar.get(),
                                                          bar->AxisEntry(), bar->AxisMeter()}) {
            if (!w->isVisible()) continue;
            // Shifts the screen by 50 pixels, so the bar at (100, 100) is drawn at (50, 50) and
            // fits the picture.
            const QPoint at = w->geometry().topLeft() - QPoint(50, 50);
            // A window without a mask reports an empty region, which would clip everything away,
            // so its full rectangle is used instead. Masks are in window coordinates and have to
            // be moved along.
            p.setClipRegion((w->mask().isEmpty() ? QRegion(w->rect()) : w->mask()).translated(at));
            p.drawPixmap(at, w->grab());
        }
        p.end();
        screen.save(measure_test::ArtefactPath(name));
    }
    void Send(int command) {
        platform::ui::SendWindowMessage(bar.get(), CaliperMsg::SendValue, uintptr_t(command), 0);
        // Sending stores the reading, but the notice to the owner is posted and arrives only when
        // the queue runs.
        Pump();
    }

    RecordingOwner owner;
    SCaliperResult result{};
    SEcgWaveSettings header = Header(500, 5000);
    // Declared last and so destroyed first, before the objects whose addresses it holds.
    std::unique_ptr<CCalipersDlg> bar;
};

}  // namespace

TEST(CaliperReadings, TimeAndAmplitudeAtTenPixelsPerMillimetre) {
    QWidget surface;
    // All pixel counts below assume this resolution, so the test stops here on any other.
    ASSERT_EQ(surface.logicalDpiX(), 254) << "the tests' offscreen screen is not at 254 dpi";
    const CReadingPainter painter(&surface);
    ASSERT_NE(painter.Get(), nullptr) << "EcgCanvas did not load";
    struct Case {
        int pixels;
        int32_t perLead;
        int ms;
        const char *msText, *bpmText, *mmText;
    };
    // 250 pixels are 25 mm, one second or 500 samples, and 60000 / 1000 gives 60 bpm. 200 pixels
    // are 800 ms and 75 bpm. With 400 samples per lead the 500 are cut to 400, hence 800 ms again.
    // One pixel is 2 samples or 4 ms, and its 0.1 mm reads "0".
    const Case cases[] = {
        {250, 5000, 1000, "1000", "60", "25"},
        {200, 5000, 800, "800", "75", "20"},
        {250, 400, 800, "800", "75", "20"},  // past the record: limited to its samples per lead
        {1, 5000, 4, "4", "15000", "0"},
        {0, 5000, 0, "", "", ""},           // no distance: the box stays empty
        {100, 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        const int ms = SamplesToMs(CaliperSamples(painter.Get(), c.pixels, 500, kSpeed, c.perLead), 500);
        EXPECT_EQ(ms, c.ms) << c.pixels << " px";
        EXPECT_EQ(TimeReadingText(ms, kUnitMs, kSpeed), QString::fromLatin1(c.msText)) << c.pixels;
        EXPECT_EQ(TimeReadingText(ms, kUnitBpm, kSpeed), QString::fromLatin1(c.bpmText)) << c.pixels;
        EXPECT_EQ(TimeReadingText(ms, kUnitMm, kSpeed), QString::fromLatin1(c.mmText)) << c.pixels;
    }
    // Without a painter the result is -1, and SamplesToMs passes the -1 on rather than converting
    // it.
    EXPECT_EQ(CaliperSamples(nullptr, 250, 500, kSpeed, 5000), -1);
    EXPECT_EQ(SamplesToMs(-1, 500), -1);
    EXPECT_EQ(SamplesToMs(100, 0), 0);  // a record without a rate reads nothing

    EXPECT_FLOAT_EQ(CaliperMillivolts(painter.Get(), 100, kGain), 1.0f);
    EXPECT_EQ(AmplitudeReadingText(CaliperMillivolts(painter.Get(), 100, kGain), kUnitMv, kGain), QStringLiteral("1.00"));
    EXPECT_EQ(AmplitudeReadingText(CaliperMillivolts(painter.Get(), 100, kGain), kUnitMm, kGain), QStringLiteral("10"));
    // 35 pixels are 3.5 mm, and at 5 mm/mV that is 0.70 mV.
    EXPECT_EQ(AmplitudeReadingText(CaliperMillivolts(painter.Get(), 35, 5.0f), kUnitMv, 5.0f), QStringLiteral("0.70"));
}

TEST_F(CalipersTest, OpensWithItsWindowsDockedAndPlaced) {
    const QRect b = bar->geometry();
    EXPECT_EQ(b.size(), QSize(744, 88));
    EXPECT_EQ(bar->SliderRect(), QRect(0, 0, 200, 88));
    // The scale leaves 60 pixels free at either end and 12 above and below: 744 - 120 = 624 and 88
    // - 24 = 64.
    EXPECT_EQ(bar->ScaleRect(), QRect(60, 12, 624, 64));
    // Stand, jaw and sliding bar all hang from the bar's lower edge, 88 below its top. The jaw
    // starts exactly over the stand because the slider is at 0.
    EXPECT_EQ(bar->Stand()->geometry(), QRect(b.x(), b.y() + 88, 60, 200));
    EXPECT_EQ(bar->SlidingBar()->geometry(), QRect(b.x() + 60, b.y() + 88, 120, 40));
    EXPECT_EQ(bar->Jaw()->geometry(), QRect(b.x(), b.y() + 88, 60, 200));
    // QRect::right() is the last pixel inside, so 1 is added to compare it with x + width.
    EXPECT_EQ(bar->AxisEntry()->geometry().right() + 1, b.x() + b.width());
    EXPECT_EQ(bar->AxisMeter()->geometry().topLeft(), QPoint(b.x() + b.width(), b.y()));
    EXPECT_FALSE(bar->AxisEntry()->isVisible());
    EXPECT_FALSE(bar->AxisMeter()->isVisible());
    EXPECT_EQ(bar->Slider()->UnitText(), QStringLiteral("ms"));
    EXPECT_EQ(bar->Slider()->ValueText(), QString());  // the slider sits left of the zero
    EXPECT_EQ(bar->SlidingBar()->UnitText(), QStringLiteral("mV"));
    EXPECT_EQ(bar->SlidingBar()->ValueText(), QStringLiteral("0.00"));

    bar->Slider()->OnMenuCommand(2013);  // show the axis entry and dial
    SaveTool(QStringLiteral("calipers_tool"));
    measure_test::SaveGrab(bar.get(), QStringLiteral("calipers_bar"));
}

TEST_F(CalipersTest, SliderDragReadsTimeAndMovesTheJaw) {
    DragSlider(310);  // slider left edge 310: 250 px from the zero at 60
    EXPECT_EQ(bar->SliderRect().x(), 310);
    EXPECT_EQ(bar->Slider()->Distance(), 250);
    EXPECT_EQ(bar->Slider()->ValueText(), QStringLiteral("1000"));
    const QRect b = bar->geometry();
    EXPECT_EQ(bar->Jaw()->geometry().topLeft(), QPoint(b.x() + 310, b.y() + 88));
    // Commands 2031, 2030 and 2032 switch the time reading to bpm, mm and ms; the distance stays
    // at 250 pixels throughout.
    bar->Slider()->OnMenuCommand(2031);
    EXPECT_EQ(bar->Slider()->UnitText(), QStringLiteral("bpm"));
    EXPECT_EQ(bar->Slider()->ValueText(), QStringLiteral("60"));
    bar->Slider()->OnMenuCommand(2030);
    EXPECT_EQ(bar->Slider()->ValueText(), QStringLiteral("25"));
    bar->Slider()->OnMenuCommand(2032);

    // The left edge goes to 260, which is 200 pixels from the zero and so 800 ms.
    DragSlider(-50);
    EXPECT_EQ(bar->Slider()->ValueText(), QStringLiteral("800"));
    // Past the scale's right edge, or left of the client: refused.
    DragSlider(1000);
    EXPECT_EQ(bar->SliderRect().x(), 260);
    // 260 - 400 is below 0. A refused move is dropped whole: the slider stays at 260 and is not
    // pushed to the limit.
    DragSlider(-400);
    EXPECT_EQ(bar->SliderRect().x(), 260);
    DragSlider(-260);
    EXPECT_EQ(bar->SliderRect().x(), 0);
    // At x 0 the slider lies 60 pixels left of the zero, yet the distance reads 0, not -60, and
    // the box is empty.
    EXPECT_EQ(bar->Slider()->Distance(), 0);
    EXPECT_EQ(bar->Slider()->ValueText(), QString());
}

TEST_F(CalipersTest, SlidingBarReadsAmplitudeWithinTheStand) {
    // 100 pixels are 10 mm, which is 1.00 mV at this gain.
    DragSlidingBar(100);
    EXPECT_EQ(bar->SlidingBar()->Distance(), 100);
    EXPECT_EQ(bar->SlidingBar()->ValueText(), QStringLiteral("1.00"));
    bar->Slider()->OnMenuCommand(2033);
    EXPECT_EQ(bar->SlidingBar()->UnitText(), QStringLiteral("mm"));
    EXPECT_EQ(bar->SlidingBar()->ValueText(), QStringLiteral("10"));
    bar->Slider()->OnMenuCommand(2034);
    // The bar stays inside the stand (200 high, the bar 40).
    DragSlidingBar(100);
    EXPECT_EQ(bar->SlidingBar()->Distance(), 100);
    DragSlidingBar(60);
    EXPECT_EQ(bar->SlidingBar()->Distance(), 160);
    // The stand moves with the ruler bar and the sliding bar keeps its distance.
    bar->MoveBar(5);
    EXPECT_EQ(bar->Stand()->geometry().x(), bar->geometry().x());
    EXPECT_EQ(bar->SlidingBar()->geometry().y() - bar->Stand()->geometry().y(), 160);
}

// Commands 2018 to 2022 store the time in ms, 2023 the heart rate derived from it and 2028 the
// amplitude. Each one sent posts one notice.
TEST_F(CalipersTest, SendingStoresTheReadingAndPostsToTheOwner) {
    DragSlider(310);       // 1000 ms
    DragSlidingBar(100);   // 1.00 mV
    SaveTool(QStringLiteral("calipers_reading"));
    Send(2019);
    EXPECT_EQ(result.PRInterval, 1000);
    ASSERT_EQ(owner.Count(CaliperMsg::ResultWritten), 1);
    EXPECT_EQ(owner.messages.back().WParam, reinterpret_cast<uintptr_t>(&result));
    Send(2023);
    // 60000 / 1000 ms = 60 beats per minute.
    EXPECT_EQ(result.HeartRate, 60);
    Send(2028);
    EXPECT_FLOAT_EQ(result.RV5, 1.0f);
    Send(2018);
    Send(2020);
    Send(2021);
    Send(2022);
    EXPECT_EQ(result.PDuration, 1000);
    EXPECT_EQ(result.QRSDuration, 1000);
    EXPECT_EQ(result.QTInterval, 1000);
    EXPECT_EQ(result.TDuration, 1000);
    // One notice for each of the seven commands sent so far.
    EXPECT_EQ(owner.Count(CaliperMsg::ResultWritten), 7);
    EXPECT_FLOAT_EQ(result.SV1, -7.0f);  // untouched fields stay
    EXPECT_EQ(result.QrsAxis, -7);

    // The menu's send items go through 3030.
    DragSlider(-50);  // 800 ms
    // The menu item posts its request, so the record changes only after the queue has run.
    bar->Slider()->OnMenuCommand(2023);
    Pump();
    EXPECT_EQ(result.HeartRate, 75);
}

TEST_F(CalipersTest, NothingIsSentWithTheSliderAtZero) {
    DragSlidingBar(100);  // an amplitude, but no time
    // The commands for amplitudes are among these: without a time even the valid 1.00 mV is held
    // back.
    for (const int command : {2018, 2019, 2023, 2024, 2028}) Send(command);
    EXPECT_EQ(result.PDuration, -7);
    EXPECT_EQ(result.PRInterval, -7);
    EXPECT_EQ(result.HeartRate, -7);
    EXPECT_FLOAT_EQ(result.SV1, -7.0f);
    EXPECT_FLOAT_EQ(result.RV5, -7.0f);
    EXPECT_EQ(owner.Count(CaliperMsg::ResultWritten), 0);
    // Nor without a record.
    DragSlider(310);
    CaliperShared().Result = nullptr;
    Send(2019);
    EXPECT_EQ(owner.Count(CaliperMsg::ResultWritten), 0);
}

// Command 2005 takes 100 pixels off the width and 2006 adds 100, each only from certain widths.
// 600 and 1100 are left alone by the first, 500 and 1000 by the second.
TEST_F(CalipersTest, NarrowerAndWiderOnlyWithinTheirWidths) {
    struct Case {
        int width, command, after;
    };
    for (const Case c : {Case{600, 2005, 600}, Case{700, 2005, 600}, Case{1050, 2005, 950}, Case{1100, 2005, 1100},
                         Case{1000, 2006, 1000}, Case{744, 2006, 844}, Case{550, 2006, 650}, Case{500, 2006, 500}}) {
        // Each case starts again from x 100 with its own width, independent of the one before.
        bar->MoveWindow(QRect(100, 100, c.width, 88));
        bar->Slider()->OnCommand(c.command);
        EXPECT_EQ(bar->width(), c.after) << c.width << " / " << c.command;
        // The bar keeps its centre: from 744 to 844 it moves 50 to the left, from 700 to 600 it
        // moves 50 to the right.
        if (c.after != c.width) EXPECT_EQ(bar->x(), 100 - (c.after - c.width) / 2);
    }
    // A resize starts the scale and the slider over.
    EXPECT_EQ(bar->ScaleRect(), QRect(60, 12, 650 - 120, 64));  // from the last resize, 550 to 650
    EXPECT_EQ(bar->SliderRect(), QRect(0, 0, 200, 88));
    // 2007 moves the bar 5 pixels left and 2008 moves it 5 right: 100, 95, then 105 after two
    // steps. The docked stand follows.
    bar->Slider()->OnCommand(2007);
    EXPECT_EQ(bar->x(), 95);
    bar->Slider()->OnCommand(2008);
    bar->Slider()->OnCommand(2008);
    EXPECT_EQ(bar->x(), 105);
    EXPECT_EQ(bar->Stand()->x(), 105);
}

TEST_F(CalipersTest, FullTransparencySparesTheAxisTable) {
    // The table must be open before the transparency changes, or there would be nothing to spare.
    bar->Slider()->OnMenuCommand(2014);
    ASSERT_NE(bar->AxisTable(), nullptr);
    bar->Slider()->OnMenuCommand(2037);
    // Command 2037 sets alpha 0 on the bar and its five tool windows; 2036 sets 128 and 2035 sets
    // 255.
    for (CMagnetDialog* w : std::initializer_list<CMagnetDialog*>{bar.get(), bar->Stand(), bar->SlidingBar(), bar->Jaw(),
                                                                  bar->AxisEntry(), bar->AxisMeter()})
        EXPECT_EQ(w->Alpha(), 0);
    // The table's opacity is read from the window itself, where 1.0 is fully opaque.
    EXPECT_EQ(bar->AxisTable()->windowOpacity(), 1.0);
    bar->Slider()->OnMenuCommand(2036);
    EXPECT_EQ(bar->Stand()->Alpha(), 128);
    bar->Slider()->OnMenuCommand(2035);
    EXPECT_EQ(bar->AxisMeter()->Alpha(), 255);
    // A second table replaces the first.
    const CEcgAxisTableDlg* first = bar->AxisTable();
    bar->Slider()->OnMenuCommand(2014);
    EXPECT_NE(bar->AxisTable(), nullptr);
    (void)first;
}

TEST_F(CalipersTest, MenuTogglesAxisLowerRulerAndDivider) {
    // One command shows the entry and the dial together and ticks its menu item; the second call
    // undoes both.
    bar->Slider()->OnMenuCommand(2013);
    EXPECT_TRUE(bar->AxisEntry()->isVisible());
    EXPECT_TRUE(bar->AxisMeter()->isVisible());
    EXPECT_TRUE(bar->Slider()->Menu().FindItem(2013)->checked);
    bar->Slider()->OnMenuCommand(2013);
    EXPECT_FALSE(bar->AxisEntry()->isVisible());
    EXPECT_FALSE(bar->Slider()->Menu().FindItem(2013)->checked);

    // The lower ruler is visible from the start, so this item begins ticked and the first call
    // hides stand, jaw and sliding bar together.
    EXPECT_TRUE(bar->Slider()->Menu().FindItem(2015)->checked);
    bar->Slider()->OnMenuCommand(2015);
    EXPECT_FALSE(bar->Stand()->isVisible());
    EXPECT_FALSE(bar->Jaw()->isVisible());
    EXPECT_FALSE(bar->SlidingBar()->isVisible());
    bar->Slider()->OnMenuCommand(2015);
    EXPECT_TRUE(bar->Stand()->isVisible());

    // Each call posts one message to the owner, and two calls bring the tick back to where it was.
    bar->Slider()->OnMenuCommand(2012);
    bar->Slider()->OnMenuCommand(2012);
    Pump();
    EXPECT_EQ(owner.Count(CaliperMsg::ToggleDivider), 2);
    EXPECT_FALSE(bar->Slider()->Menu().FindItem(2012)->checked);
}

namespace {

// Runs the tool modally while `action` runs inside its loop; the tool's end code, or -1 when the
// action did not end it.
int RunToolWith(CCalipersDlg& tool, std::function<void()> action) {
    // A real timer (not a zero one): the tool's own posted messages come first.
    QTimer::singleShot(20, &tool, [action] {
        // Handles what the tool has posted to itself, so that windows such as the stand and slider
        // exist before the action uses them.
        Pump();
        action();
    });
    // Should the action not close the tool, this ends the modal loop after 3 seconds, so the test
    // fails on the code instead of hanging. With the tool as context the timer dies with it.
    QTimer::singleShot(3000, &tool, [&tool] { tool.EndDialog(-1); });
    // Blocks until the tool ends, which is why both timers are set up beforehand.
    return tool.RunModal();
}

}  // namespace

TEST(CalipersClose, TrayMenuCloseEndsTheTool) {
    RecordingOwner owner;
    SEcgWaveSettings header = Header(500, 5000);
    // The tool is opened without a record here; closing does not need one.
    CCalipersDlg tool(kSpeed, nullptr, &header, kGain, &owner);
    // The hook answers in place of a user: it picks item 2 if the menu holds just "Close", and
    // otherwise returns 0 for no choice.
    platform::ui::SetMenuHook([](const platform::ui::KitMenu& menu, const QPoint&) {
        return menu.Items().size() == 1 && menu.Items()[0].text == QStringLiteral("Close") ? 2 : 0;
    });
    const int code = RunToolWith(tool, [&tool] {
        // Posted rather than sent, so both messages are handled in order by the tool's own loop.
        platform::ui::PostWindowMessage(&tool, CaliperMsg::TrayNotify, 99, kTrayRightButtonUp);  // not our icon
        platform::ui::PostWindowMessage(&tool, CaliperMsg::TrayNotify, kTrayIconId, kTrayRightButtonUp);
    });
    // The hook is global, so it is removed before anything else can open a menu.
    platform::ui::SetMenuHook(nullptr);
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(tool.Stand()->isVisible());
}

TEST(CalipersClose, WithoutATrayTheSliderMenuCloses) {
    RecordingOwner owner;
    SEcgWaveSettings header = Header(500, 5000);
    CCalipersDlg tool(kSpeed, nullptr, &header, kGain, &owner);
    bool offered = false;
    // The slider's menu has other items as well, so only the last one is checked. The hook refers
    // to the local `offered` and must not outlive this test.
    platform::ui::SetMenuHook([&offered](const platform::ui::KitMenu& menu, const QPoint&) {
        offered = !menu.Items().empty() && menu.Items().back().id == 2 &&
                  menu.Items().back().text == QStringLiteral("Close");
        return offered ? 2 : 0;
    });
    const int code = RunToolWith(tool, [&tool] {
        // A failed ASSERT leaves only this lambda, not the test; the loop is then ended by the
        // 3-second timer with -1.
        ASSERT_FALSE(tool.HasTrayIcon());  // the offscreen desktop has no tray
        tool.Slider()->OnCommand(2004);    // "M"
    });
    platform::ui::SetMenuHook(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_EQ(code, 2);
}

TEST(CalipersClose, HidingWithoutATrayEndsTheTool) {
    RecordingOwner owner;
    SEcgWaveSettings header = Header(500, 5000);
    CCalipersDlg tool(kSpeed, nullptr, &header, kGain, &owner);
    // With no tray icon, hiding ends the tool with the same code 2 as "Close".
    const int code = RunToolWith(tool, [&tool] { tool.Slider()->OnCommand(2003); });  // "H"
    EXPECT_EQ(code, 2);
}
