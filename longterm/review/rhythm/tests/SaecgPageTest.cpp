// The late-potential page and its views over small recordings, with the scripted algorithm
// library of the engine's tests (offscreen windows): the layouts with and without the trend,
// beat picking, scrolling, zoom limits, the filter commands, the lead choice shared by the
// averaged-beat and spectrum views, printing, the registration as module 9, and PNGs of the page.
#include <HolterRhythm/DlgSAECGMain.h>
#include <HolterRhythm/SaecgViews.h>
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/ThreadManager.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintInfo.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/DeviceContext.h>

#include "SaecgTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Renders the widget into an RGB32 image and saves it as a PNG in the artefact folder, which is
// created when missing. The result of the save is not checked, so a failed write does not fail a
// test.
QImage Grab(QWidget* w, const QString& name)
{
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name + QStringLiteral(".png"));
    return image;
}

using saecgtest::AddBeat;
using saecgtest::Beats;
using saecgtest::LateBeats;

// Fixture whose tests open a synthetic case, build the page over it and then drive the views
// through their public calls. The page works on the CSaecgWorkData singleton, so a test that opens
// a second case ends the first page before it does so.
class SaecgPageTest : public saecgtest::ScriptedSaecgTest {
protected:
    static void SetUpTestSuite()
    {
        UseScriptedLibrary();
        CThreadManager::GetInstance()->RunThreadPool(2);
        // 96 dots per inch over 25.4 mm gives the 3.7795 px/mm. The tests' pixel columns rest on
        // this scale, so they do not depend on the screen they run on.
        CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);  // 3.7795 px/mm
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, so that its destructor still finds
        // the state the base set up.
        page.reset();
        ScriptedSaecgTest::TearDown();
    }

    // A case of the recorder type over `seconds` of a synthetic recording (a small wave and a
    // spike at every whole second) with beats at the given positions (every multiple of 3000 a
    // ventricular one).
    void OpenCase(int recorderType, int rate, int seconds, const std::vector<int>& beats)
    {
        SDiagnosisInfo info;
        info.Record = saecgtest::WriteRecording(
            home / "case.dat", recorderType, rate, recorderType == 2 ? 3 : 12, seconds * rate, [](int f, int c) {
                // The channel number shifts the phase of the sine, so the leads differ. The spike
                // falls in steps of 15 from 300 to 15 over 20 samples. It repeats every 1000
                // samples, which is one second at 1000 Hz.
                return 40 * std::sin(f * 0.01 + c) + ((f % 1000) < 20 ? 300 - (f % 1000) * 15 : 0);
            });
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
        // Recorder type 2 takes its beats from a map of its own; the other types share the general
        // one.
        for (int r : beats)
            AddBeat(recorderType == 2 ? LateBeats() : Beats(), r, 1000, r % 3000 == 0 ? TEMPLATE_V : TEMPLATE_N);
    }
    // The page as the panel makes it: created, initialised, placed and given its views.
    void MakePage(int width = 1200, int height = 800)
    {
        page = std::make_unique<CDlgSAECGMain>();
        page->OnInitDialog();
        page->resize(width, height);
        page->CreateSubWnd();
        page->show();
        WaitReady();
    }
    // Waits in three steps: it runs the event loop until the page reports ready, for at most 10 s,
    // then waits for the worker jobs, then handles what those jobs left in the queue. Running out
    // of time is not reported here, so a test that depends on readiness has to check IsReady
    // itself.
    void WaitReady()
    {
        QElapsedTimer clock;
        clock.start();
        // qWait keeps the event loop turning. A plain sleep would hold back the messages that make
        // the page ready.
        while (!page->IsReady() && clock.elapsed() < 10000)
            QTest::qWait(5);
        CSaecgWorkData::Instance()->WaitIdle();
        QApplication::processEvents();
    }

    std::unique_ptr<CDlgSAECGMain> page;
};

}  // namespace

TEST_F(SaecgPageTest, LayoutWithAndWithoutTheTrend)
{
    OpenCase(0, 1000, 20, {2000, 3000, 4000});
    MakePage(1200, 800);
    ASSERT_NE(page->HRTrend(), nullptr);
    EXPECT_EQ(page->HRTrend()->geometry(), QRect(0, 5, 1200, 110));
    // The upper row starts 5 px below the trend: 5 + 110 + 5 = 120. The first view runs from x = 5
    // to 398 + 5 - 5 = 398, which leaves a 5-px gap before the next one at 403.
    EXPECT_EQ(page->ModWave()->geometry(), QRect(5, 120, 398 - 5, 340));
    EXPECT_EQ(page->MixBeatWave()->geometry(), QRect(5 + 398, 120, 400, 340));
    EXPECT_EQ(page->SpectrumWave()->geometry().left(), 5 + 398 + 400 + 5);
    // QRect::right() is left + width - 1, so 1 is added to get the outer edge, 5 px inside the
    // page width of 1200.
    EXPECT_EQ(page->SpectrumWave()->geometry().right() + 1, 1195);
    // The leads take what remains: 120 + 340 + 5 = 465 for the top, and 800 - 465 = 335 for the
    // height.
    EXPECT_EQ(page->LeadWave()->geometry(), QRect(0, 465, 1200, 335));
    // The window length goes with the recorder type, not with the recording, which lasts only 20 s
    // here.
    EXPECT_EQ(page->LeadWave()->WindowSeconds(), 300);
    EXPECT_TRUE(page->IsReady());
    Grab(page.get(), QStringLiteral("saecg_page"));
    page.reset();

    OpenCase(2, 1000, 30, {5000, 6000});
    MakePage(1200, 800);
    // Without a trend the upper row moves up from 120 to 5.
    EXPECT_EQ(page->HRTrend(), nullptr);
    EXPECT_EQ(page->ModWave()->geometry().topLeft(), QPoint(5, 5));
    EXPECT_EQ(page->LeadWave()->geometry().top(), 405);
    EXPECT_EQ(page->LeadWave()->WindowSeconds(), 600);
    EXPECT_TRUE(page->IsReady()) << "recorder type 2 loads and detects";
    EXPECT_EQ(page->LeadWave()->TimeText(), QStringLiteral("00:00:00"));
    Grab(page.get(), QStringLiteral("saecg_page_type2"));
}

TEST_F(SaecgPageTest, APageWhoseWindowHasNoBeatsBecomesReadyWithEmptyViews)
{
    OpenCase(0, 1000, 10, {});
    MakePage();
    // An empty beat list must still lead to the ready state; otherwise the wait in MakePage would
    // run to its limit.
    EXPECT_TRUE(page->IsReady());
    EXPECT_TRUE(page->ModWave()->Curve().empty());
    EXPECT_TRUE(page->LeadWave()->Columns(0).size() > 0) << "the leads are shown without beats";
}

TEST_F(SaecgPageTest, ABeatIsPickedWithin25PixelsAndTiesGoRight)
{
    // Recorder type 2 at 1000 Hz and 3.7795 px/mm: 10 samples a pixel, beats at columns 100, 150
    // and 300.
    OpenCase(2, 1000, 40, {1000, 1500, 3000});
    MakePage();
    CDlgXYZLeadWave* leads = page->LeadWave();
    // The columns below are sample positions divided by this value, so the test stops if it
    // differs.
    ASSERT_EQ(leads->SamplesPerPixel(), 10);
    struct Click {
        int x;
        bool selected;
        int column;
    };
    // 125 lies 25 px from both 100 and 150 and goes to the right one; 124 is 24 px from 100 and 26
    // from 150. 275 and 75 are exactly 25 px away and still count, while 326 and 74 are 26 px away
    // and do not. 226 is 74 px from the nearest beat.
    const Click clicks[] = {{125, true, 150}, {124, true, 100}, {275, true, 300}, {326, false, 0},
                            {75, true, 100},  {74, false, 0},   {226, false, 0}};
    for (const Click& c : clicks) {
        leads->SelectAt(c.x, 100);
        EXPECT_EQ(leads->BeatSelected(), c.selected) << c.x;
        if (c.selected) {
            EXPECT_EQ(leads->ClickX(), c.column) << c.x;
            // A column stands for 10 samples and carries the position of its last one: column 150
            // covers samples 1500 to 1509.
            EXPECT_EQ(leads->SelectedColumn().Position, c.column * 10 + 9) << c.x;
            EXPECT_EQ(leads->SelectionRect().left, c.column - 25);
            EXPECT_EQ(leads->SelectionRect().top, 30);
        }
    }
    // A click beyond the last column keeps the selection.
    leads->SelectAt(150, 100);
    // 40 s at 10 samples a pixel make 4000 columns, so 5000 lies past the end of the data.
    leads->SelectAt(5000, 100);
    EXPECT_TRUE(leads->BeatSelected());
    EXPECT_EQ(leads->SelectedColumn().Position, 1509);
    EXPECT_EQ(leads->SelectedColumn().Accepted, 1);
    Grab(leads, QStringLiteral("saecg_leads_selected"));

    // Rejecting the picked beat starts one detection; rejecting it again starts none.
    const int detections = Calls("SAECG_Detect");
    EXPECT_TRUE(leads->OnCommand(ID_SAECG_EXCLUDE));
    // The first detection has to finish before the second command, so that the count below shows
    // whether the repeat started one.
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_TRUE(leads->OnCommand(ID_SAECG_EXCLUDE));
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_EQ(Calls("SAECG_Detect"), detections + 1);
    // The flags follow the beat order. The beat at 1500 was rejected by the command; the one at
    // 3000 is ventricular and is 0 without any command.
    EXPECT_EQ(CSaecgWorkData::Instance()->AcceptFlags(), (std::vector<int>{1, 0, 0}));
}

TEST_F(SaecgPageTest, ScrollingMovesThroughTheWindowInFifthsOfASecond)
{
    OpenCase(0, 1000, 20, {2000, 3000});
    MakePage(800, 800);
    CDlgXYZLeadWave* leads = page->LeadWave();
    EXPECT_EQ(leads->SamplesPerPixel(), 10);
    // The range is counted in fifths of a second over the 300-s window: 1500 steps, less the 8 s
    // (40 steps) that 800 px show at 10 samples a pixel.
    EXPECT_EQ(leads->ScrollMaximum(), 1460);
    EXPECT_EQ(leads->ScrollBar()->maximum(), 1460);
    leads->OnHScroll(QAbstractSlider::SliderSingleStepAdd, 0);
    // One step is a fifth of a second, 200 samples at 1000 Hz, so position 11 below starts at
    // 2200.
    EXPECT_EQ(leads->ViewStart(), 200);
    leads->OnHScroll(QAbstractSlider::SliderMove, 11);
    EXPECT_EQ(leads->ViewStart(), 2200);
    EXPECT_EQ(leads->Columns(0).front().Position, 2209);
    leads->OnHScroll(QAbstractSlider::SliderToMaximum, 0);
    EXPECT_EQ(leads->ScrollPosition(), 1460);
    leads->OnHScroll(QAbstractSlider::SliderSingleStepAdd, 0);
    EXPECT_EQ(leads->ScrollPosition(), 1460) << "kept within the range";
    leads->OnHScroll(QAbstractSlider::SliderToMinimum, 0);
    EXPECT_EQ(leads->ViewStart(), 0);
}

TEST_F(SaecgPageTest, ZoomStopsAtItsLimitsAndResetRestoresTheScale)
{
    OpenCase(0, 1000, 20, {2000, 3000});
    MakePage();
    CDlgModWave* mod = page->ModWave();
    std::vector<double> steps;
    for (int i = 0; i < 8; ++i) {
        mod->OnCommand(ID_SAECG_MOD_ZOOM_IN);
        steps.push_back(mod->Scale());
    }
    // Each step halves the scale, starting from 4. At 0.0625 further steps change nothing.
    EXPECT_EQ(steps, (std::vector<double>{2, 1, 0.5, 0.25, 0.125, 0.0625, 0.0625, 0.0625}));
    // A drag moves the curve against the mouse in x and with it in y; reset clears it.
    QTest::mousePress(mod, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(mod, QPoint(80, 110));
    QTest::mouseRelease(mod, Qt::LeftButton, Qt::NoModifier, QPoint(70, 120));
    // The drag is measured from press to release: 100 - 70 = 30 in x and 120 - 100 = 20 in y. The
    // move in between leaves no extra amount.
    EXPECT_EQ(mod->DragX(), 30);
    EXPECT_EQ(mod->DragY(), 20);
    mod->OnCommand(ID_SAECG_MOD_RESET);
    EXPECT_EQ(mod->Scale(), 4.0);
    EXPECT_EQ(mod->DragX(), 0);
    for (int i = 0; i < 12; ++i)
        mod->OnCommand(ID_SAECG_MOD_ZOOM_OUT);
    // The limit is tested before doubling: 256 is below 320 and becomes 512, where it stops. Seven
    // of the twelve steps take effect.
    EXPECT_EQ(mod->Scale(), 512.0) << "doubles while below 320";

    CDlgMixBeatWave* beats = page->MixBeatWave();
    for (int i = 0; i < 12; ++i)
        beats->OnCommand(ID_SAECG_BEAT_ZOOM_IN);
    // Nine halvings of 40 give 0.078125; the other three steps do nothing.
    EXPECT_EQ(beats->Scale(), 0.078125);
    for (int i = 0; i < 20; ++i)
        beats->OnCommand(ID_SAECG_BEAT_ZOOM_OUT);
    // Twelve doublings lead from 0.078125 to exactly 320, so this scale does not pass the limit as
    // the modulus view's does.
    EXPECT_EQ(beats->Scale(), 320.0);
    beats->OnCommand(ID_SAECG_BEAT_RESET);
    EXPECT_EQ(beats->Scale(), 40.0);
}

TEST_F(SaecgPageTest, TheFilterCommandsChooseTheFilterAndDetectOnce)
{
    // A 1000-Hz case starts with the 25 Hz set of 1000 Hz; the commands choose among the sets of
    // that rate (a set of another rate would move the cut-off).
    OpenCase(0, 1000, 20, {2000, 3000});
    MakePage();
    CDlgModWave* mod = page->ModWave();
    EXPECT_EQ(mod->FilterCode(), 0);
    EXPECT_EQ(mod->FilterText(), holter_ui::Text(24515));
    // Each menu entry is a pair of command id and check mark. The comparison keeps the filter
    // entries, which relies on their ids lying above those of the menu's other commands.
    const auto checks = [mod] {
        std::vector<int> out;
        for (const auto& item : mod->MenuCommands())
            if (item[0] >= ID_SAECG_FILTER_1)
                out.push_back(item[1]);
        return out;
    };
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0}));

    const int detections = Calls("SAECG_Detect");
    mod->OnCommand(ID_SAECG_FILTER_1);
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_EQ(Calls("SAECG_Detect"), detections) << "the filter in use again detects nothing";
    mod->OnCommand(ID_SAECG_FILTER_2);
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_EQ(mod->FilterCode(), 1);
    EXPECT_EQ(CSaecgWorkData::Instance()->FilterCode(), 1);
    EXPECT_EQ(mod->FilterText(), QStringLiteral("Filter:30~250Hz"));
    EXPECT_EQ(Calls("SAECG_Detect"), detections + 1);
    mod->OnCommand(ID_SAECG_FILTER_2);
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_EQ(Calls("SAECG_Detect"), detections + 1) << "the same filter again detects nothing";
    mod->OnCommand(ID_SAECG_FILTER_3);
    CSaecgWorkData::Instance()->WaitIdle();
    EXPECT_EQ(mod->FilterCode(), 2);
    EXPECT_EQ(mod->FilterText(), holter_ui::Text(24516));
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1}));
    WaitReady();
    // The code stored in the result shows that the detection itself ran with the chosen filter,
    // not just that the view's label changed.
    EXPECT_EQ(CSaecgWorkData::Instance()->Result()->filterCode, 2);
    page.reset();

    // The sets of each working rate: 1024 Hz, 500 Hz, and the late-potential recorder's 1000 Hz.
    struct Case {
        int type, rate;
        int codes[3];
    };
    // The codes are listed in menu order, so the third command at 1024 Hz has to give 8.
    const Case cases[] = {{0, 1024, {6, 7, 8}}, {1, 500, {3, 4, 5}}, {2, 1000, {0, 1, 2}}};
    const QString labels[] = {holter_ui::Text(24515), QStringLiteral("Filter:30~250Hz"), holter_ui::Text(24516)};
    for (const Case& c : cases) {
        OpenCase(c.type, c.rate, 30, {5000});
        MakePage();
        // Going from the third entry down to the first makes the last command change the code
        // back, so the first set is checked as a choice and not as the value the case opened with.
        for (int item : {2, 1, 0}) {
            page->ModWave()->OnCommand(ID_SAECG_FILTER_1 + item);
            // The code and label are read without waiting, as they have to change with the command
            // and not with the end of the detection.
            EXPECT_EQ(page->ModWave()->FilterCode(), c.codes[item]) << c.type << " at " << c.rate;
            EXPECT_EQ(page->ModWave()->FilterText(), labels[item]) << c.type << " at " << c.rate;
        }
        CSaecgWorkData::Instance()->WaitIdle();
        page.reset();
    }
}

TEST_F(SaecgPageTest, TheAveragedBeatLeadChoosesTheSpectrumLead)
{
    OpenCase(0, 1000, 20, {2000, 3000, 4000});
    MakePage();
    page->MixBeatWave()->OnCommand(ID_SAECG_BEAT_Y);
    // Lets the other view receive the choice before it is read. Leads are numbered 1 to 3 for X, Y
    // and Z, and 0 stands for all three.
    QApplication::processEvents();
    EXPECT_EQ(page->SpectrumWave()->Lead(), 2);
    page->MixBeatWave()->OnCommand(ID_SAECG_BEAT_ALL);
    QApplication::processEvents();
    EXPECT_EQ(page->SpectrumWave()->Lead(), 2) << "all three leaves the spectrum as it is";
    EXPECT_EQ(page->MixBeatWave()->LeadSelection(), 0);
    page->SpectrumWave()->OnCommand(ID_SAECG_SPECTRUM_Z);
    QApplication::processEvents();
    // The choice also travels the other way, from the spectrum to the averaged beat.
    EXPECT_EQ(page->MixBeatWave()->LeadSelection(), 3);
    // The spectra are the filtered beats' (scripted: X from 1000, Y 2000, Z 3000) over the gain.
    EXPECT_DOUBLE_EQ(page->SpectrumWave()->Map(2)[0], 2000.0 / 328);
    Grab(page->SpectrumWave(), QStringLiteral("saecg_spectrum"));
    Grab(page->ModWave(), QStringLiteral("saecg_modulus"));
    Grab(page->MixBeatWave(), QStringLiteral("saecg_beats"));
}

TEST_F(SaecgPageTest, PrintsOnePortraitPageAndRegistersAsModuleNine)
{
    OpenCase(0, 1000, 20, {2000, 3000, 4000});
    MakePage();
    intptr_t result = 0;
    ASSERT_TRUE(page->OnWindowMessage(WM_HOLTER_PRINT_PREPARE, 0, 0, result));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(page->OnWindowMessage(WM_HOLTER_PRINT_PREPAREDC, 0, 0, result));
    EXPECT_EQ(result, 1);

    // An A4 page at 300 dpi: the report page leaves a 60-mm band under its trend, and the three
    // views print into it in thirds, each framed.
    for (int h = 0; h < 2; ++h) {
        // Two hourly entries, at samples 0 and 3,600,000, give the printed trend something to
        // draw.
        SHourHRInfo hour;
        hour.Position = h * 3600 * 1000;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // 210 x 297 mm at 300 dpi is 2480 x 3508 px, and 300 dpi is 11811 dots per metre.
    QImage image(2480, 3508, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    // Declared outside the block because it is checked after the device context has gone. The
    // context has to end its painting before the image is saved and its pixels are read.
    RECT band{0, 0, 0, 0};
    {
        platform::ui::DeviceContext dc(&image);
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, 2480, 3508};
        info.m_bPreview = true;
        // The beat at 2000 lies at column 200, so the page is printed with a beat selected.
        page->LeadWave()->SelectAt(200, 100);
        band = page->PrintPage(&dc, &info);
        // The same page goes through the message as well, with the context and the print info
        // passed as pointers in the two parameters. Both must outlive the call.
        page->OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info),
                              result);
        EXPECT_EQ(result, 0);
    }
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/saecg_print.png")));
    // 60 mm at 300 dpi are 708.7 px; the tolerance of 3 px covers rounding.
    EXPECT_NEAR(band.bottom - band.top, 60 * 300 / 25.4, 3) << "a 60-mm band";
    ASSERT_GT(band.right - band.left, 300);
    const int third = (band.right - band.left) / 3;
    for (int k = 0; k < 3; ++k) {
        const int left = band.left + k * third;
        // Samples the middle of each view's top edge, one row inside the band, where the frame
        // line has to be black.
        EXPECT_EQ(QColor(image.pixel(left + third / 2, band.top + 1)).rgb(), QColor(Qt::black).rgb()) << "frame " << k;
    }

    // The hourly list belongs to a singleton and would otherwise carry over into later tests.
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Clear();

    const ModulePageFactory factory = GetPanelPageFactory(PANEL_SAECG);
    ASSERT_TRUE(static_cast<bool>(factory));
    // The first page is ended before the factory makes another, since both would use the same work
    // data.
    page.reset();
    QWidget panel;
    panel.resize(1000, 700);
    std::unique_ptr<IModulePage> module = factory(&panel);
    ASSERT_NE(qobject_cast<CDlgSAECGMain*>(module->Window()), nullptr);
    module->Window()->setGeometry(0, 0, 1000, 700);
    module->SetUp();
    CSaecgWorkData::Instance()->WaitIdle();
    module.reset();
    EXPECT_TRUE(CSaecgWorkData::Instance()->Window()->x.empty()) << "the page's end empties the block";
}

TEST_F(SaecgPageTest, PicksAndCommandsWhileJobsRunEndWithTheLastRequestShown)
{
    OpenCase(0, 1000, 30, {2000, 3000, 4000, 5000, 6000, 7000});
    MakePage();
    CDlgXYZLeadWave* leads = page->LeadWave();
    intptr_t result = 0;
    for (int i = 0; i < 30; ++i) {
        if (i % 5 == 0)
            page->OnWindowMessage(1137, 0, 0, result);  // minute 0 picked in the trend
        // The clicks go round columns 200 to 700, where the six beats lie before any scrolling.
        // Each round then scrolls by 200 samples, or 20 columns, so later clicks may miss a beat.
        leads->SelectAt(200 + (i % 6) * 100, 100);
        leads->OnCommand(i % 2 == 0 ? ID_SAECG_EXCLUDE : ID_SAECG_INCLUDE);
        page->ModWave()->OnCommand(ID_SAECG_FILTER_1 + i % 3);
        leads->OnHScroll(QAbstractSlider::SliderSingleStepAdd, 0);
        // Messages from finished jobs are handled between the requests, so old results arrive
        // while newer work is pending.
        QApplication::processEvents();
    }
    // The loop's last filter command was the third (29 % 3 = 2), so this one is a real change and
    // has to win over everything still queued.
    page->ModWave()->OnCommand(ID_SAECG_FILTER_2);
    WaitReady();
    QApplication::processEvents();
    EXPECT_EQ(CSaecgWorkData::Instance()->Result()->filterCode, 1);
    EXPECT_EQ(page->ModWave()->FilterCode(), 1);
    // The page destroyed while a load runs: its end waits for the job, then the block is empty.
    CSaecgWorkData::Instance()->SetStartMinute(0);
    page.reset();
    EXPECT_TRUE(CSaecgWorkData::Instance()->Result()->avgX.empty());
}
