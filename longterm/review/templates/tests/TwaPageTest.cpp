// The T-wave alternans page and its beat view: the window, scale, zoom and scroll arithmetic by
// table, and the page and view as real windows offscreen on a small case whose recording and
// beats the test writes (256 Hz, three leads, AD gain 200, a beat every 100 samples from sample
// 150 for 300 beats, beat 5 ventricular). Pictures go to build/artefacts/HolterView/.
#include "QTTestSupport.h"

#include <HolterTemplates/DlgTwa.h>
#include <HolterTemplates/NewQrsTwa.h>
#include <HolterTemplates/TwaGeometry.h>

#include <HolterReviewKit.h>
#include <PdfPages.h>

#include <HolterPageParts/ModulePage.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace holter_twa_view;
using holter_ui::Text;

namespace {

// The recording and beat layout that the sample numbers below are worked from. Beat i has its R at
// 150 + 100 * i, so the last of the 300 lies at 30050, inside the first 180 s window of 46080
// samples. Changing one of these moves the expected positions in the click and trend tests.
constexpr int kRate = 256;
constexpr int kBeats = 300;
constexpr int kFirstR = 150;
constexpr int kRR = 100;
// Pixels per millimetre at 96 dpi, about 3.78. At 25 mm/s and 256 Hz one sample is then about
// 0.369 px wide.
constexpr double kPx96 = 96.0 * 10 / 254;

using qttest::SaveArtefact;

TEST(TwaGeometry, WindowScaleAndFormats)
{
    EXPECT_EQ(WindowStartOfMinute(0, 256), 0);
    EXPECT_EQ(WindowStartOfMinute(7, 256), 7 * 60 * 256);
    struct AxisCase {
        int status, min, max, gain;
        float lo, hi, step;
    };
    // Columns are status, min, max and gain, then the expected low end, high end and step. In the
    // valid rows the step is a fifth of the high end: 77 counts at 200 counts/mV are 385 µV,
    // rounded up to 390, with step 78. The fallback axis is 0 to 100 in steps of 10.
    const AxisCase axes[] = {
        {0, 0, 100, 200, 0, 500, 100},                               // 100 counts at 200 counts/mV = 500 µV
        {0, 0, 100, 1000, 0, 100, 20}, {0, 0, 77, 200, 0, 390, 78},  // rounded outwards to tens
        {1, 0, 100, 200, 0, 100, 10},                                // no result
        {0, 0, 0, 200, 0, 100, 10},                                  // no trend maximum
        {0, 0, 100, 0, 0, 100, 10},                                  // a gain of 0 divides nothing
    };
    for (const AxisCase& c : axes) {
        const SAxis a = TrendYAxis(c.status, c.min, c.max, c.gain);
        EXPECT_EQ(a.Min, c.lo);
        EXPECT_EQ(a.Max, c.hi) << c.max << " " << c.gain;
        EXPECT_EQ(a.Step, c.step);
    }
    // Counts times 1000 over the gain: 10 * 1000 / 200 = 50. The sign is kept, and a gain of 0
    // gives 0 instead of a division.
    EXPECT_EQ(MicroVolts(10, 200), 50);
    EXPECT_EQ(MicroVolts(-10, 200), -50);
    EXPECT_EQ(MicroVolts(10, 0), 0);
    struct FormatCase {
        const char* text;
        const char* shown;
    };
    // The width in %3d pads 50 to three places and %% comes out as one percent sign. When the text
    // does not hold exactly one integer conversion it is kept as it stands and the number follows
    // after a space.
    const FormatCase formats[] = {
        {"TWA %d uV", "TWA 50 uV"},    {"%3d%% of it", " 50% of it"},
        {"%s uV", "%s uV 50"},          // a string conversion is never fed an integer
        {"%d and %d", "%d and %d 50"},  // two conversions: the number is appended
        {"plain", "plain 50"},
    };
    for (const FormatCase& c : formats)
        EXPECT_EQ(FormatWithInteger(QString::fromUtf8(c.text), 50), QString::fromUtf8(c.shown));
}

TEST(TwaGeometry, ZoomSteps)
{
    SZoom zoom;
    // Restore sets the floor that zooming out may not pass. Two steps in add 40 to the speed and
    // 60 to the gain, and two steps out must land exactly on 25 and 10 again, with OutEnabled
    // going false only on the second.
    zoom.Restore(25, 10);
    EXPECT_FALSE(zoom.OutEnabled);
    zoom.ZoomIn();
    zoom.ZoomIn();
    EXPECT_EQ(zoom.Speed, 65);
    EXPECT_EQ(zoom.Gain, 70);
    EXPECT_TRUE(zoom.OutEnabled);
    EXPECT_TRUE(zoom.ZoomOut());
    EXPECT_TRUE(zoom.OutEnabled);
    EXPECT_TRUE(zoom.ZoomOut());
    EXPECT_FALSE(zoom.OutEnabled) << "another step would go below the combo values";
    EXPECT_EQ(zoom.Speed, 25);
    EXPECT_EQ(zoom.Gain, 10);
    // Restore has to drop a step that is still zoomed in, not just set the values on a fresh
    // object.
    zoom.ZoomIn();
    zoom.Restore(25, 10);
    EXPECT_FALSE(zoom.OutEnabled);
    EXPECT_EQ(zoom.Speed, 25);
}

TEST(TwaGeometry, ScrollAndNearestBeat)
{
    // The figures agree with scroll steps of 5 mm: 180 s at 25 mm/s are 4500 mm or 900 steps, 755
    // px hold 39 whole steps of 18.9 px, and 900 - 39 = 861.
    EXPECT_EQ(ScrollMax(755, kPx96), 861);
    EXPECT_EQ(ScrollPage(755, kPx96), 39);
    for (const float speed : {12.5f, 25.0f, 50.0f}) {
        // Pixels per sample. At 25 mm/s, 755 px show 2045 whole samples, so the last scroll
        // position starts at 1000 + 46080 - 1 - 2045 = 45034. The scroll range stays 861 at each
        // speed; only the start that the last position maps to changes.
        const double pps = speed * kPx96 / kRate;
        const int start = ViewStartAt(1000, kRate, 755, pps, 861, 861);
        EXPECT_EQ(start + static_cast<int>(755 / pps), 1000 + kRate * 180 - 1)
            << "the last shown sample ends the window";
        EXPECT_EQ(ViewStartAt(1000, kRate, 755, pps, 0, 861), 1000);
    }
    // Marks at 100 and 200.
    const auto marks = [](int i) { return i == 100 || i == 200; };
    struct Case {
        int s, reach, found;
    };
    // Sample 150 is 50 away from both marks, while 149 is 49 from the first and 51 from the
    // second. The last row lies exactly 60 from the mark at 200 with a reach of 60, so the reach
    // is inclusive.
    const Case cases[] = {
        {150, 51, 200},                                  // midway: the later beat
        {149, 51, 100},  {100, 51, 100}, {400, 51, -1},  // more than 51 samples from any beat
        {-40, 200, 100},                                 // a click left of the window searches from its first sample
        {260, 60, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestMarkedSample(c.s, 1000, c.reach, marks), c.found) << c.s;
}

// Gives each test an open case with beats in the engine's shared store, but no result. Tests that
// need fixed numbers call FakeResult once a result with allocated arrays exists.
class TwaPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = qttest::OpenZeroCase("twa", kRate, 20, 3);
        for (int i = 0; i < kBeats; ++i) {
            // The first beat also gets an RR of 100, though no beat comes before it. Beat 5, the
            // one with type 1, has its R at sample 650.
            tagDecResult beat;
            beat.R = kFirstR + i * kRR;
            beat.RR = kRR;
            beat.TemplateType = i == 5 ? 1 : 0;
            CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(beat.R, beat);
        }
    }
    void TearDown() override { qttest::CloseZeroCase(folder); }
    // A valid result over the window's beats: all used but beat 5 (and 6, after it).
    static void FakeResult(out_twa_res* r)
    {
        r->Status = 0;
        r->BeatTotal = kBeats;
        r->FirstPair = 0;
        r->LastBeat = kBeats;
        r->Episodes = 2;
        r->AltMaxCopy = r->AltMax = 10;
        r->AltMaxIndex = 4, r->AltMin = 2, r->AltMean = 6, r->AltSD = 3;
        // Flags go by entry, and entry j is beat j + 1 of the window, because the first beat is no
        // entry. The cleared entries 5 and 6 are therefore the beats at 750 and 850. The
        // ventricular beat at 650 is entry 4 and keeps flag 1, so a refused click on it does not
        // come from its flag.
        for (int j = 0; j < kBeats; ++j) {
            r->BeatFlag[j] = j == 5 || j == 6 ? 0 : 1;
            // Odd entries stand 10 counts higher, with a ripple of 0 to 6 on top: entry 3 gives 20
            // + 10 + 3 = 33.
            r->TPeak[j] = static_cast<int16_t>(20 + (j % 2) * 10 + j % 7);
        }
        // Each pair of mean waves starts at a multiple of 1280 and fills 150 samples. Even and odd
        // share the narrow peak at sample 30 and differ only in the broad one at 100: 60 against
        // 48 in the first pair, 60 against 36 in the second.
        for (int p = 0; p < 2; ++p) {
            r->EvenLen[p] = r->OddLen[p] = 150;
            for (int s = 0; s < 150; ++s) {
                const double bump = std::exp(-((s - 100) * (s - 100)) / 200.0);
                const double qrs = std::exp(-((s - 30) * (s - 30)) / 8.0);
                r->EvenWave[p * 1280 + s] = static_cast<int16_t>(200 * qrs + 60 * bump);
                r->OddWave[p * 1280 + s] = static_cast<int16_t>(200 * qrs + (60 - 12 * (p + 1)) * bump);
            }
        }
    }

    std::filesystem::path folder;
};

TEST_F(TwaPage, WindowsResultsAndControls)
{
    CDlgTwa page;
    page.resize(1200, 700);
    page.OnInitDialog();
    page.show();
    EXPECT_EQ(page.Param().WindowStart, 0) << "a fresh page analyses from sample 0";
    // Minute 3 starts at sample 46080, past the last beat, so the window holds no beats and the
    // view starts at the window start itself.
    page.OnSelectMinute(3);
    EXPECT_EQ(page.Param().WindowStart, 3 * 60 * kRate);
    EXPECT_EQ(page.Param().ViewStart, 3 * 60 * kRate);
    EXPECT_FALSE(page.Zoom().OutEnabled);

    page.OnSelectMinute(-1);
    EXPECT_EQ(page.Result()->Status, 5);
    EXPECT_EQ(page.Param().WindowStart, -1);
    EXPECT_EQ(page.Param().ViewStart, -1);
    EXPECT_EQ(page.ResultLines(), QStringList{Text(9530)});
    EXPECT_EQ(page.TrendAxis().Max, 100);
    SaveArtefact(&page, QStringLiteral("twa_page_no_result"));

    // Select the minute first and write the numbers after it, since selecting sets the result
    // anew, as minute -1 did above. The page reads the result when asked, so the axis and the
    // lines follow the written values without another call.
    page.OnSelectMinute(0);
    FakeResult(const_cast<out_twa_res*>(page.Result()));
    EXPECT_EQ(page.TrendAxis().Max, 500);
    EXPECT_EQ(page.TrendAxis().Step, 100);
    // One count is 5 µV at a gain of 200, so the 10 and the 3 in the result show as 50 uV and 15
    // uV. Brief mode keeps just these first two lines.
    EXPECT_EQ(page.ResultLines(), (QStringList{"TWA：50 uV", "噪声: 15 uV", "标准差: 30 uV", "最小值: 50 uV",
                                               "最大值: 20 uV", "均值: 10 uV", "趋势最小值：0 uV", "趋势最大值：500 uV"}));
    page.OnBrief(true);
    EXPECT_EQ(page.ResultLines(), (QStringList{"TWA：50 uV", "噪声: 15 uV"}));
    page.OnBrief(false);
    page.OnGrid();
    page.OnZoomIn();
    page.OnZoomIn();
    EXPECT_EQ(page.Zoom().Speed, 65);
    EXPECT_EQ(page.Zoom().Gain, 70);
    page.update();
    EXPECT_TRUE(SaveArtefact(&page, QStringLiteral("twa_page")));
    page.OnRestore();
    EXPECT_FALSE(page.Zoom().OutEnabled);
    // Zooms in again so that the lead change has a step to undo.
    page.OnZoomIn();
    page.OnLead(1);
    EXPECT_FALSE(page.Zoom().OutEnabled) << "a lead change restores the zoom";
    EXPECT_EQ(page.Param().Lead, 1);

    // Printing: one portrait page; the page set receives the page's parameters.
    intptr_t result = 0;
    EXPECT_TRUE(page.OnWindowMessage(2026, 0, 0, result));
    EXPECT_EQ(result, 1);
    QImage sheet(200, 200, QImage::Format_RGB32);
    platform::ui::DeviceContext dc(&sheet);
    // The device context travels as a pointer in wParam and must live through the call. The return
    // value says that the message was handled; the answer itself comes back in result.
    EXPECT_TRUE(page.OnWindowMessage(2025, reinterpret_cast<uintptr_t>(&dc), 0, result));
    EXPECT_EQ(result, 0);
}

TEST_F(TwaPage, IsModuleSixOfTheAnalysisPanel)
{
    const ModulePageFactory factory = GetPanelPageFactory(PANEL_TWA);
    ASSERT_TRUE(static_cast<bool>(factory));
    QWidget parent;
    parent.resize(1200, 700);
    // The page comes back behind the module interface, so the cast of its window is what proves
    // that the panel id leads to this page type.
    std::unique_ptr<IModulePage> made = factory(&parent);
    auto* twa = qobject_cast<CDlgTwa*>(made->Window());
    ASSERT_NE(twa, nullptr);
    twa->setGeometry(0, 0, 1200, 700);
    EXPECT_NE(twa->BeatView(), nullptr);
    EXPECT_NE(twa->Trend(), nullptr);
    made->UpdateWnd();
    EXPECT_EQ(twa->Param().WindowStart, 0);
    // Releases the page while its parent still exists; twa must not be used after this.
    made.reset();
}

// The print button through the real print frame: one portrait page drawn by the report library's
// page set, printed to PDF.
TEST_F(TwaPage, PrintButtonGivesOnePortraitPage)
{
    // Declared first and so destroyed last: the folder with the PDF outlives the print setup and
    // the page.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("twa.pdf"));
    const qttest::PdfPrinting printing(pdf);
    CDlgTwa page;
    page.resize(1200, 700);
    page.OnInitDialog();
    page.show();
    page.OnSelectMinute(2);
    page.OpenPrintPreview();
    CPreviewPrint* preview = nullptr;
    // The page hands back no pointer to its preview, so it is looked up among the top-level
    // windows; the visibility check passes over hidden ones.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(widget); shown != nullptr && shown->isVisible()) preview = shown;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1u);
    preview->OnPreviewPrint();
    // No event loop runs here, so objects waiting on deleteLater would stay alive. This deletes
    // them before the PDF is read; preview may be one of them and is not used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<QSizeF> sizes = holtertest::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_LT(sizes[0].width(), sizes[0].height());
}

TEST_F(TwaPage, ViewOnlyCaseHidesIncludeAndExclude)
{
    for (const int client : {0, 1}) {
        // Set before the page is built, so that the page meets the client type from its first call
        // on. Type 0 hides the two edit buttons and leaves print alone.
        CPatientManager::GetPatientInInstance()->SetClientType(client);
        CDlgTwa page;
        page.resize(1200, 700);
        page.OnInitDialog();
        page.show();
        EXPECT_EQ(platform::ui::FindChildById(&page, IDC_TWA_INCLUDE)->isVisible(), client != 0);
        EXPECT_EQ(platform::ui::FindChildById(&page, IDC_TWA_EXCLUDE)->isVisible(), client != 0);
        EXPECT_TRUE(platform::ui::FindChildById(&page, IDC_TWA_PRINT)->isVisible());
    }
}

TEST_F(TwaPage, BeatViewScrollsAndPicksNormalAnalysedBeats)
{
    out_twa_res* result = CHolterDataManager::GetInstance()->GetTwaOutRst();
    // No page exists in this test to prepare the engine's result, so its arrays are allocated here
    // before FakeResult writes into them.
    holter_twa::AllocateArrays(*result);
    FakeResult(result);
    tagTwaParam param;
    param.WindowStart = 0;
    CNewQrsTwa view;
    view.resize(755, 160);
    view.OnInitDialog();
    view.SetPxPerMm(kPx96);
    // The view gets pointers to the result and to param, so both must outlive it; param is
    // declared before the view for that.
    view.Bind(result, &param);
    view.LoadWindowWave();
    view.SetScrollToFirstBeat();
    view.show();
    EXPECT_EQ(view.ScrollMax(), 861);
    EXPECT_EQ(view.ViewStart(), kFirstR + kRR - 100) << "100 samples before the first used beat (entry 0 = beat 1)";
    view.ScrollTo(861);
    const double pps96 = 25 * kPx96 / kRate;
    EXPECT_EQ(view.ViewStart() + static_cast<int>(755 / pps96), kRate * 180 - 1);

    // One pixel per sample from the window start for the clicks.
    view.SetPxPerMm(kRate / 25.0);
    // 256 / 25 = 10.24 px per mm at 25 mm/s makes 256 px per second, one per sample. Scrolling
    // back to 0 undoes the move to the end, so that x equals the sample number.
    view.ScrollTo(0);
    ASSERT_EQ(view.ViewStart(), 0);
    struct Click {
        const char* what;
        int sample;
        int index;
        CNewQrsTwa::EMarker marker;
    };
    // The first click is at sample 1200, 50 from the beats at 1150 and 1250; the later one wins,
    // which is beat 11 or entry 10. None means that a beat was found but cannot be chosen, Line
    // that no beat is within reach: the last click, at 30350, is 300 past the last beat.
    const Click clicks[] = {
        {"midway between beats 10 and 11", kFirstR + 10 * kRR + kRR / 2, 10, CNewQrsTwa::EMarker::Box},
        {"on beat 3", kFirstR + 3 * kRR + 4, 2, CNewQrsTwa::EMarker::Box},
        {"on the window's first beat, not an entry", kFirstR, -1, CNewQrsTwa::EMarker::None},
        {"on the ventricular beat", kFirstR + 5 * kRR, -1, CNewQrsTwa::EMarker::None},
        {"on the beat after it", kFirstR + 6 * kRR, -1, CNewQrsTwa::EMarker::None},
        {"far from every beat", kFirstR + kBeats * kRR + 200, -1, CNewQrsTwa::EMarker::Line},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        // The view shows 755 samples, so a click beyond 700 needs the view moved first.
        // ShowAndSelect also selects by itself, so the click that follows has to replace that
        // selection.
        if (c.sample > 700) {
            view.ShowAndSelect(c.sample - 300, c.sample);
        } else {
            view.ScrollTo(0);
        }
        // Taken from the actual view start, so the click hits its sample even if the view did not
        // start where it was asked to.
        view.SelectBeatAt(QPoint(c.sample - view.ViewStart(), 80));
        EXPECT_EQ(view.SelectedIndex(), c.index);
        EXPECT_EQ(view.Marker(), c.marker);
        if (c.index >= 0) EXPECT_EQ(view.SelectedR(), kFirstR + (c.index + 1) * kRR);
    }
    view.ScrollTo(0);
    view.SelectBeatAt(QPoint(kFirstR + 3 * kRR, 80));
    EXPECT_TRUE(SaveArtefact(&view, QStringLiteral("twa_beat_view")));

    // The view never starts before the window, however near its start the first used beat lies.
    param.WindowStart = kFirstR + 20 * kRR - 50;
    // The window now starts at 2100, so its first beat is the one at 2150 and entry 0 the one at
    // 2250. The view is bound and its wave loaded again for the new window. The start asked for
    // below, 1700, is held at 2100.
    view.Bind(result, &param);
    view.LoadWindowWave();
    view.ShowAndSelect(param.WindowStart - 400, kFirstR + 21 * kRR);
    EXPECT_EQ(view.ViewStart(), param.WindowStart);
    EXPECT_EQ(view.SelectedIndex(), 0) << "entry 0 of this window";
}

TEST_F(TwaPage, TrendPickSelectsTheSameBeatAndChoicesStayPerLead)
{
    CDlgTwa page;
    page.resize(1200, 700);
    page.OnInitDialog();
    page.show();
    page.OnSelectMinute(0);
    out_twa_res* result = const_cast<out_twa_res*>(page.Result());
    FakeResult(result);
    const QRect plot = page.TrendPlot();
    // The plot is 120 beat positions wide. Position 8 begins 7 widths from the left, and the added
    // pixel makes up for the cut to a whole number.
    const double pxBeat = plot.width() / 120.0;
    // Trend position 8 is the 8th used beat: entries 5 and 6 are unused, so it is entry 9, the
    // beat 10 places after the window's first.
    const int j = page.SelectTrendAt(plot.left() + static_cast<int>(7 * pxBeat) + 1);
    // The used entries run 0 to 4 and then 7, 8, 9, so the eighth is 9, with its R at 150 + 10 *
    // 100 = 1150.
    EXPECT_EQ(j, 9);
    EXPECT_EQ(page.BeatView()->SelectedIndex(), j) << "the view selects the beat the trend picked";
    EXPECT_EQ(page.BeatView()->SelectedR(), kFirstR + (j + 1) * kRR);
    // Only 298 entries are used, so a pick 299 widths to the right finds none.
    EXPECT_EQ(page.SelectTrendAt(plot.left() + static_cast<int>(299 * pxBeat)), -1) << "right of the used beats";

    // Works on the beat selected by the trend pick above. The choice is keyed by the R position,
    // 1150, not by the entry number, and false stands for excluded.
    page.OnExclude();
    EXPECT_EQ(page.Choices(), (std::map<int, bool>{{kFirstR + (j + 1) * kRR, false}}));
    page.OnLead(1);
    EXPECT_TRUE(page.Choices().empty()) << "choices are per lead";
    page.OnLead(0);
    EXPECT_EQ(page.Choices(), (std::map<int, bool>{{kFirstR + (j + 1) * kRR, false}}))
        << "kept after a lead change and back";
}

}  // namespace
