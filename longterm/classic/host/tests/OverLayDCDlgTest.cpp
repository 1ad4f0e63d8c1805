// The deceleration-capacity overlay checked on its picture by pixel sampling: the x ticks of the
// half width and the anchor line, the y range from the largest interval, a largest interval of 0
// or a half width below 5 leaving the picture as it was, the red curve passing over a zero
// average value, no more windows drawn than handed over; and a host page feeding it, as the
// capacity page does, with a record of the engine's DC runner over the day-long test recording.
#include <VelmoraEcgLab/OverLayDCDlg.h>

#include <HolterEngine/HolterDCAnalyse.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReviewKit.h>
#include <VelmoraZip/Capacity.h>
#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr COLORREF kAxis = RGB(0, 40, 99);
constexpr COLORREF kWindow = RGB(149, 151, 254);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The host of the capacity page in the order it calls: data, range, extra value, title, the
// place in its lower right area, Draw with the child's client rectangle and a device context of
// the child, then an invalidation.
class OverlayHost : public QWidget {
public:
    OverlayHost()
    {
        resize(900, 640);
        overlay = new COverLayDCDlg(this);
    }
    void Feed(int h, const DcAcResult* average, const int32_t* const* windows, int count, int smallest,
              int largest, int extra, int title)
    {
        overlay->SetData(h, average, windows, count);
        overlay->SetRange(smallest, largest);
        overlay->SetExtraValue(extra);
        overlay->SetTitleValue(title);
        overlay->setGeometry(width() / 2, height() / 2, width() / 2 - 10, height() / 2 - 10);
        QImage probe(1, 1, QImage::Format_RGB32);
        probe.setDotsPerMeterX(qRound(overlay->logicalDpiX() / 0.0254));
        probe.setDotsPerMeterY(qRound(overlay->logicalDpiY() / 0.0254));
        platform::ui::DeviceContext dc(&probe);
        const RECT client{0, 0, overlay->width(), overlay->height()};
        overlay->Draw(client, &dc);
        overlay->update();
    }
    COverLayDCDlg* overlay = nullptr;
};

// A record of half width h: a flat average curve of `level` ms and `anchors` anchors.
DcAcResult FlatRecord(int h, float level, int anchors)
{
    DcAcResult record{};
    for (int j = 0; j <= 2 * h; ++j)
        record.curve[j] = level;
    record.anchorCount = anchors;
    return record;
}

class Overlay : public testing::Test {
protected:
    void SetUp() override { reviewkit::UseScreenDpi96(); }
    int X(int j) const  // x of window value j
    {
        const RECT plot = host.overlay->PlotRect();
        return static_cast<int>(plot.left + static_cast<int>(0.5 * host.overlay->PixelsPerMmX()) +
                                host.overlay->XScale() * j);
    }
    int Y(double value) const
    {
        return static_cast<int>(host.overlay->PlotRect().bottom - value * host.overlay->YScale());
    }
    // The axis-coloured runs of a column between y0 and y1 (inclusive).
    static int RunsInColumn(const QImage& image, int x, int y0, int y1, COLORREF colour)
    {
        int runs = 0;
        bool in = false;
        for (int y = y0; y <= y1; ++y) {
            const bool hit = PixelAt(image, x, y) == colour;
            runs += hit && !in;
            in = hit;
        }
        return runs;
    }
    static int RunsInRow(const QImage& image, int y, int x0, int x1, COLORREF colour)
    {
        int runs = 0;
        bool in = false;
        for (int x = x0; x <= x1; ++x) {
            const bool hit = PixelAt(image, x, y) == colour;
            runs += hit && !in;
            in = hit;
        }
        return runs;
    }
    OverlayHost host;
};

}  // namespace

TEST_F(Overlay, HalfWidthFiveHasATickPerBeatAndTheAnchorLineAtZero)
{
    std::vector<int32_t> row(11, 800);
    const int32_t* rows[] = {row.data()};
    const DcAcResult average = FlatRecord(5, 800, 1);
    host.Feed(5, &average, rows, 1, 600, 1000, 0, 5);
    const QImage* picture = host.overlay->Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size(), host.overlay->size());
    EXPECT_EQ(host.overlay->XMin(), -5);
    EXPECT_EQ(host.overlay->XMax(), 5);
    EXPECT_EQ(host.overlay->XStep(), 1);

    // Eleven ticks under the x axis, one per beat from -5 to 5, white between them.
    const RECT plot = host.overlay->PlotRect();
    EXPECT_EQ(RunsInRow(*picture, plot.bottom + 2, plot.left - 1, plot.right + 1, kAxis), 11);
    for (int k = 0; k <= 10; ++k) {
        const int x = plot.left + static_cast<int>(host.overlay->XScale() * k);
        EXPECT_EQ(PixelAt(*picture, x, plot.bottom + 2), kAxis) << k;
    }
    // The anchor line stands over beat 0 up to the plot's top; the window's line runs beside it.
    const int nearTop = plot.top + 4;
    EXPECT_EQ(PixelAt(*picture, X(5), nearTop), kAxis);
    EXPECT_EQ(PixelAt(*picture, X(4), nearTop), kWhite);
    EXPECT_EQ(PixelAt(*picture, X(6), nearTop), kWhite);
    EXPECT_EQ(PixelAt(*picture, (X(1) + X(2)) / 2, Y(800) - 3), kWhite);
    // The flat average curve is drawn over the flat window in red.
    EXPECT_EQ(PixelAt(*picture, (X(1) + X(2)) / 2, Y(800)), kRed);

    // The window copies its picture to the screen.
    const QImage shown = host.overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(shown, X(5), nearTop), kAxis);
    EXPECT_EQ(PixelAt(shown, X(4), nearTop), kWhite);
}

TEST_F(Overlay, TheLargestIntervalSetsTheYRangeUpTo3000)
{
    struct Case {
        int largest;
        float max, step;
    };
    const Case cases[] = {{2150, 2200, 440}, {5000, 3000, 600}, {3000, 3000, 600}, {99, 100, 20}};
    const DcAcResult average = FlatRecord(5, 500, 0);
    for (const Case& c : cases) {
        OverlayHost fresh;
        fresh.Feed(5, &average, nullptr, 0, 0, c.largest, 0, 1);
        const QImage* picture = fresh.overlay->Picture();
        ASSERT_NE(picture, nullptr) << c.largest;
        EXPECT_EQ(fresh.overlay->YMin(), 0) << c.largest;
        EXPECT_EQ(fresh.overlay->YMax(), c.max) << c.largest;
        EXPECT_EQ(fresh.overlay->YStep(), c.step) << c.largest;
        // Six ticks left of the y axis, 0 to the maximum; the top one at the plot's top.
        const RECT plot = fresh.overlay->PlotRect();
        EXPECT_EQ(RunsInColumn(*picture, plot.left - 2, plot.top - 2, plot.bottom, kAxis), 6) << c.largest;
        EXPECT_EQ(PixelAt(*picture, plot.left - 2, plot.top), kAxis) << c.largest;
        const int tick2 = plot.bottom - static_cast<int>(2 * c.step * fresh.overlay->YScale());
        EXPECT_EQ(PixelAt(*picture, plot.left - 2, tick2), kAxis) << c.largest;
        EXPECT_EQ(PixelAt(*picture, plot.left - 2, tick2 + 5), kWhite) << c.largest;
    }
}

TEST_F(Overlay, NoLargestIntervalOrAHalfWidthBelowFiveLeavesThePictureAsItWas)
{
    // Before anything is drawn there is no picture: a largest interval of 0 makes none.
    const DcAcResult first = FlatRecord(5, 800, 0);
    host.Feed(5, &first, nullptr, 0, 0, 0, 0, 1);
    EXPECT_EQ(host.overlay->Picture(), nullptr);
    // A half width of 4 (tick step 0) returns at once, without hanging.
    host.Feed(4, &first, nullptr, 0, 0, 2150, 0, 1);
    EXPECT_EQ(host.overlay->Picture(), nullptr);

    host.Feed(5, &first, nullptr, 0, 0, 2150, 0, 1);
    ASSERT_NE(host.overlay->Picture(), nullptr);
    const QImage before = host.overlay->Picture()->copy();

    std::vector<int32_t> row(11, 1500);
    const int32_t* rows[] = {row.data()};
    const DcAcResult second = FlatRecord(5, 1500, 1);
    host.Feed(5, &second, rows, 1, 0, 0, 0, 7);
    EXPECT_EQ(*host.overlay->Picture(), before);
    host.Feed(4, &second, rows, 1, 0, 2150, 0, 7);
    EXPECT_EQ(*host.overlay->Picture(), before);
    const DcAcResult wide = FlatRecord(40, 1500, 1);
    host.Feed(41, &wide, rows, 1, 0, 2150, 0, 7);
    EXPECT_EQ(*host.overlay->Picture(), before);
    // The same data at h = 5 does change it.
    host.Feed(5, &second, rows, 1, 0, 2150, 0, 7);
    EXPECT_NE(*host.overlay->Picture(), before);
}

TEST_F(Overlay, TheRedCurvePassesOverAZeroAverageValue)
{
    // The curves are drawn once the windows are set (none of them here: no anchors).
    DcAcResult average = FlatRecord(5, 1000, 0);
    average.curve[3] = 0;
    const int32_t* none[] = {nullptr};
    host.Feed(5, &average, none, 0, 0, 2150, 0, 1);
    const QImage* picture = host.overlay->Picture();
    ASSERT_NE(picture, nullptr);
    // The line from point 2 to point 4 runs straight over x of point 3 ...
    EXPECT_EQ(PixelAt(*picture, X(3), Y(1000)), kRed);
    // ... and nothing red goes down towards 0 there.
    const RECT plot = host.overlay->PlotRect();
    for (int y = Y(1000) + 3; y < plot.bottom - 1; ++y)
        for (int x = X(2) + 2; x <= X(4) - 2; ++x)
            ASSERT_NE(PixelAt(*picture, x, y), kRed) << x << "," << y;
}

TEST_F(Overlay, NoMoreWindowsThanHandedOverAreDrawn)
{
    // The record counts three anchors; two windows are in the array but only one is handed over.
    std::vector<int32_t> low(11, 600), high(11, 1600);
    const int32_t* rows[] = {low.data(), high.data()};
    DcAcResult average = FlatRecord(5, 1100, 3);
    host.Feed(5, &average, rows, 1, 0, 2150, 0, 1);
    const QImage* picture = host.overlay->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(host.overlay->WindowsDrawn(), 1);
    const int between = (X(1) + X(2)) / 2;
    EXPECT_EQ(PixelAt(*picture, between, Y(600)), kWindow);
    EXPECT_EQ(PixelAt(*picture, between, Y(1600)), kWhite);
    // Both handed over, both drawn; the record's anchor count still bounds them.
    host.Feed(5, &average, rows, 2, 0, 2150, 0, 1);
    EXPECT_EQ(host.overlay->WindowsDrawn(), 2);
    EXPECT_EQ(PixelAt(*picture, between, Y(1600)), kWindow);
    average.anchorCount = 1;
    host.Feed(5, &average, rows, 2, 0, 2150, 0, 1);
    EXPECT_EQ(host.overlay->WindowsDrawn(), 1);
}

TEST(OverlayLabels, SmallValuesReadZeroOthersAsTheyAre)
{
    const std::pair<double, const char*> cases[] = {
        {5e-7, "0"}, {-5e-7, "0"}, {0.0, "0"}, {440.0, "440"}, {-5.0, "-5"}, {2.5, "2.5"}, {1e-5, "1e-05"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(COverLayDCDlg::AxisLabel(value).toStdString(), text) << value;
}

// The engine's DC runner over the day-long test recording (beats of its reference annotations)
// with the build's algorithm library; the host hands its half-window-5 record and the anchor
// windows of the normal-to-normal series over, as the capacity page does.
TEST(OverlayDayCase, DrawsTheRunnersAnchorWindowsAndAverage)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    CHolterDCAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);
    HolterDCACMap& results = *CHolterDataManager::GetInstance()->GetDCRst();
    ASSERT_EQ(results.count(5), 1u);
    const SDCACResult& record = results.at(5);
    const int anchors = record.Result.anchorCount;
    ASSERT_GT(anchors, 100);
    ASSERT_LE(static_cast<size_t>(anchors), record.Anchors.size());

    std::vector<std::array<int32_t, 11>> windows(anchors);
    std::vector<int32_t*> rows(anchors);
    for (int i = 0; i < anchors; ++i)
        rows[i] = windows[i].data();
    CHolterDCAnalyse::GetCurrAnchorPointsWave(rows.data(), 5, runner.GetNNCount(), record, runner.GetNNSeries().data());
    const auto [smallest, largest] =
        std::minmax_element(runner.GetNNSeries().begin(), runner.GetNNSeries().begin() + runner.GetNNCount());

    OverlayHost host;
    host.show();
    host.Feed(5, &record.Result, rows.data(), anchors, *smallest, *largest, 0, 5);
    EXPECT_EQ(host.overlay->WindowsDrawn(), anchors);
    EXPECT_EQ(host.overlay->YMax(), std::min(3000.0f, std::ceil(*largest / 100.0f) * 100));
    const QImage* picture = host.overlay->Picture();
    ASSERT_NE(picture, nullptr);
    // The red average passes through the plot at each of its 11 points (a sinus day's average
    // lies between 500 and 1300 ms).
    const RECT plot = host.overlay->PlotRect();
    const int x0 = plot.left + static_cast<int>(0.5 * host.overlay->PixelsPerMmX());
    for (int j = 0; j <= 10; ++j) {
        ASSERT_GT(record.Result.curve[j], 500) << j;
        ASSERT_LT(record.Result.curve[j], 1300) << j;
        const int x = static_cast<int>(x0 + host.overlay->XScale() * j);
        const int y = static_cast<int>(plot.bottom - record.Result.curve[j] * host.overlay->YScale());
        // (a line leaves its last pixel out, as GDI's does: the last point is sampled beside it)
        int red = 0;
        for (int dy = -2; dy <= 2; ++dy)
            red += PixelAt(*picture, j == 10 ? x - 1 : x, y + dy) == kRed;
        EXPECT_GT(red, 0) << j;
    }
    // The windows spread around it in their own colour.
    int windowPixels = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        windowPixels += PixelAt(*picture, (x0 + static_cast<int>(x0 + host.overlay->XScale())) / 2, y) == kWindow;
    EXPECT_GT(windowPixels, 10);
    EXPECT_FALSE(reviewkit::GrabToPng(&host, "classic-overlay-dc").empty());
    reviewkit::CloseCase();
    reviewkit::ClearStore();
}
