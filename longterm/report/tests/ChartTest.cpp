// The chart helpers drawn on the recording paint device at 254 dpi, where one device pixel is
// 0.1 mm (scale 1): trend chart bands, value labels, hour axis, trend points and marker, bar
// widths, histogram bar placement, axis labels and the conclusion box's signature choice.
#include "ReportTestSupport.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

constexpr int kDpiUnit = 254;  // scale 1: a device pixel per 0.1 mm

std::vector<QString> Trimmed(const std::vector<QString>& texts)
{
    std::vector<QString> out;
    for (const QString& t : texts)
        out.push_back(t.trimmed());
    return out;
}

std::vector<QString> Strings(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

std::vector<RecordedOp> LinesOf(const RecordingPaintDevice& page, const QColor& colour)
{
    std::vector<RecordedOp> out;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.pen.color() == colour)
            out.push_back(op);
    return out;
}

class Charts : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
    }
    void TearDown() override { ResetStore(); }

    static void AddMinute(int mean, int low, int high)
    {
        SHRInfo minute;
        minute.MeanHR = mean;
        minute.MinHR = low;
        minute.MaxHR = high;
        CHolterDataManager::GetInstance()->GetMinHRInfo()->Add(minute);
    }
};

TEST_F(Charts, BandHeightsAndValueLabelsKeepTheirIntegerSteps)
{
    RecordingPaintDevice page(2000, 1200, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
    ASSERT_FLOAT_EQ(painter.m_scale, 1.0f);

    // Four bands of weight 1 on 1001 pixels: 250 each, one pixel row spare; no start time, so no
    // hour axis and no shortened grid.
    int weights[4] = {1, 1, 1, 1};
    int lines[4] = {7, 6, 3, 0};
    int ranges[8] = {-4, 4, 0, 210, 0, 100, 0, 50};
    TrendChartLayout layout{200, 80, weights, 4, lines, ranges};
    const TrendChartFonts fonts{nullptr, nullptr, 37};
    RECT chart{100, 50, 1600, 1051};
    painter.DrawTrendChart(&chart, &layout, &fonts, {}, "no time", kChartHeartBeat, -1);
    EXPECT_EQ(std::vector<int>(weights, weights + 4), std::vector<int>({250, 250, 250, 250}));

    // The separators (3-px black) under bands 0..2 and the frame bottom at 1051.
    std::vector<int> separators;
    for (const RecordedOp& op : LinesOf(page, Qt::black))
        if (op.pen.widthF() == 3 && op.line.y1() == op.line.y2() && op.line.x1() == 380)
            separators.push_back(static_cast<int>(op.line.y1()));
    std::sort(separators.begin(), separators.end());
    separators.erase(std::unique(separators.begin(), separators.end()), separators.end());
    EXPECT_EQ(separators, std::vector<int>({300, 550, 800}));

    // Labels (hi - k * step) with integer steps; none for the band without grid lines; no hour
    // labels without a start time.
    EXPECT_EQ(Trimmed(page.Texts()), Strings({"3", "2", "1", "0", "-1", "-2", "-3",           // -4..4, 7 lines
                                              "180", "150", "120", "90", "60", "30",          // 0..210, 6 lines
                                              "75", "50", "25"}));                            // 0..100, 3 lines
    // A tick 1 mm long ends at the plot edge, at top + k x (height / (n + 1)) as a float step.
    int ticks = 0;
    for (const RecordedOp& op : LinesOf(page, Qt::black))
        if (op.line.x1() == 100 + 280 - 10 && op.line.x2() == 380) {
            ++ticks;
            if (ticks == 3)
                EXPECT_EQ(op.line.y1(), 50 + static_cast<int>(3 * 250.0f / 8));
        }
    EXPECT_EQ(ticks, 16);
}

TEST_F(Charts, HourAxisTrendPointsAndMarkerFollowTheStartTime)
{
    // A recording from 23:40; its first hour record starts at sample 0.
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    info.Record.BeginRecordTime = (int64_t{45292} << 32) | ((23 * 60 + 40) * 60 * 1000);
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(SHourHRInfo{});
    // Minutes, one far above the band's range and one below it.
    AddMinute(60, 50, 70);
    AddMinute(400, 300, 500);
    AddMinute(-20, -40, 10);
    AddMinute(80, 70, 90);

    RecordingPaintDevice page(2000, 1400, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    // A plot 1500 px wide: one pixel per minute.
    int weights[1] = {1};
    int lines[1] = {0};
    int ranges[2] = {0, 270};
    TrendChartLayout layout{200, 80, weights, 1, lines, ranges};
    const TrendChartFonts fonts{nullptr, nullptr, 37};
    RECT chart{0, 0, 1780, 1070};
    const int marker = 30 * 60 * 128;  // 00:10 at 128 Hz
    painter.DrawTrendChart(&chart, &layout, &fonts, {"HR"}, "23:40:00", kChartDC, marker);

    // The grid is shortened by 7 mm for the hour axis: one band of 1000 px.
    EXPECT_EQ(weights[0], 1000);
    std::vector<QString> hours = Trimmed(page.Texts());
    ASSERT_EQ(hours.size(), 26u);  // the band title, then 25 hour labels
    EXPECT_EQ(hours.front(), QStringLiteral("HR"));
    hours.erase(hours.begin());
    std::vector<QString> expected{QStringLiteral("23")};
    for (int h = 0; h < 24; ++h)
        expected.push_back(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(hours, expected);

    // The first range bar stands 40 minutes into the first hour; the marker at K = 70.
    const std::vector<RecordedOp> grey = LinesOf(page, QColor(0x80, 0x80, 0x80));
    ASSERT_EQ(grey.size(), 4u);
    EXPECT_EQ(grey.front().line.x1(), 280 + 40);
    const std::vector<RecordedOp> red = LinesOf(page, Qt::red);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red.front().line.x1(), 280 + 70);
    // Values beyond the band are drawn on its edge.
    for (const RecordedOp& op : grey) {
        EXPECT_GE(std::min(op.line.y1(), op.line.y2()), 0);
        EXPECT_LE(std::max(op.line.y1(), op.line.y2()), 1000);
    }
    EXPECT_EQ(grey[1].line.y2(), 0);     // the highest rate of 500 on the top edge
    EXPECT_EQ(grey[2].line.y1(), 1000);  // the lowest rate of -40 on the bottom edge
}

TEST_F(Charts, HourlyBarsAreSevenTenthsOfAnHourAndNarrowerForAPartFirstHour)
{
    for (int counts : {10, 0}) {
        SHourHRInfo hour;
        hour.VentricularBeats = counts;
        hour.SupraventricularBeats = 5;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    RecordingPaintDevice page(2000, 1000, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    RECT band{0, 0, 1025, 100};  // hour width 41, bar width int(28.7) = 28
    const int ranges[4] = {0, 20, 0, 10};
    painter.DrawHourlyBars(&band, ranges, CHolterDataManager::GetInstance()->GetHRHourInfo(), 30);
    EXPECT_EQ(band.top, 200);  // moved down two bands
    std::vector<QRectF> bars;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
        if (op.FillOnly())
            bars.push_back(op.rect);
    // First band: the first hour's bar from 30/60 x 28 = 14, 14 wide, half high; the empty
    // second hour draws nothing. Second band: both hours, the second one at 41.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0], QRectF(14, 50, 14, 50));
    EXPECT_EQ(bars[1], QRectF(14, 150, 14, 50));
    EXPECT_EQ(bars[2], QRectF(41, 150, 28, 50));
}

TEST_F(Charts, HourlyCurvesUseTheLayoutsIntRanges)
{
    // Mean QT, QTc and QTd of two hours; the ranges are ints of the layout (300..600 does not fit
    // in a byte pair read the other way round).
    for (int k = 0; k < 2; ++k) {
        SHourHRInfo hour;
        hour.MeanQT = 450 + 150 * k;
        hour.MeanQTc = 300;
        hour.MeanQTd = 50;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    RecordingPaintDevice page(2000, 1000, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    RECT band{0, 0, 1000, 100};  // hour width 40
    const int ranges[6] = {300, 600, 300, 600, 0, 100};
    painter.DrawHourlyCurves(&band, ranges, CHolterDataManager::GetInstance()->GetHRHourInfo(), 30);
    EXPECT_EQ(band.top, 300);
    std::vector<QLineF> curves;
    for (const RecordedOp& op : LinesOf(page, Qt::black))
        if (op.pen.widthF() == 1)
            curves.push_back(op.line);
    ASSERT_EQ(curves.size(), 3u);
    // First hour at 30/60 of the hour width, the second at one hour width.
    EXPECT_EQ(curves[0], QLineF(20, 50, 40, 0));     // 450 and 600 (the top) of 300..600
    EXPECT_EQ(curves[1], QLineF(20, 200, 40, 200));  // 300, the bottom edge of the second band
    EXPECT_EQ(curves[2], QLineF(20, 250, 40, 250));  // 50 of 0..100 in the third band
}

TEST_F(Charts, HistogramBarsAreLinesUpToFivePixelsInTheBarColourAndStandAtTheirKey)
{
    RecordingPaintDevice page(2000, 1000, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    const RECT plot{100, 100, 1900, 900};
    const std::map<int, int> histogram{{20, 5}, {128, 10}, {200, 3}};
    const platform::ui::LogBrush brush{platform::ui::BS_SOLID, RGB(0, 0, 255), 0};

    // xScale 7.1: bars of ceil(4.97) = 5 one-pixel lines in the bar colour (black bars of a
    // monochrome print stay black when narrow); key 20 lies left of the origin 25.6.
    painter.DrawHistogramBars(7.1f, &plot, histogram, 10.0f, &brush, 25.6f);
    EXPECT_TRUE(LinesOf(page, Qt::red).empty());
    std::vector<RecordedOp> lines = LinesOf(page, QColor(0, 0, 255));
    ASSERT_EQ(lines.size(), 10u);
    const int x128 = 100 + static_cast<int>((128 - 25.6f) * 7.1f);
    EXPECT_EQ(lines[0].line.x1(), x128);
    EXPECT_EQ(lines[4].line.x1(), x128 + 4);
    EXPECT_EQ(lines[0].line.y2(), 900 - 100);
    EXPECT_TRUE(page.OfKind(RecordedOp::Rect).empty());

    // xScale 7.2: one filled 6-px rectangle per bar.
    page.Clear();
    painter.DrawHistogramBars(7.2f, &plot, histogram, 10.0f, &brush, 25.6f);
    EXPECT_TRUE(LinesOf(page, QColor(0, 0, 255)).empty());
    const std::vector<RecordedOp> rects = page.OfKind(RecordedOp::Rect);
    ASSERT_EQ(rects.size(), 2u);
    // Key 128 (1000 ms at 128 keys a second) stands 800 ms right of the plot's 200 ms edge.
    EXPECT_EQ(rects[0].rect, QRectF(100 + static_cast<int>((128 - 25.6f) * 7.2f), 800, 6, 100));
    EXPECT_EQ(rects[0].brush.color(), QColor(0, 0, 255));
}

TEST_F(Charts, HourAxisLabelsStopHalfAStepBeforeTheEnd)
{
    RecordingPaintDevice page(2000, 1000, kDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    RECT frame{0, 0, 1500, 900};
    ChartAxes axes;
    axes.XFlags = kAxisHours;
    axes.XMin = 0;
    axes.XMax = 24;
    axes.XStep = 2;
    axes.YMin = 0;
    axes.YMax = 100;
    axes.YStep = 50;
    painter.DrawChartAxes(&frame, "Title", &axes, nullptr, nullptr, nullptr, 0);
    std::vector<QString> texts = Trimmed(page.Texts());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), QStringLiteral("Title"));
    texts.erase(texts.begin());
    EXPECT_EQ(texts, Strings({"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "50"}));
    // The plot lies inside the frame, under the title and right of the y labels.
    EXPECT_GT(frame.top, 0);
    EXPECT_GT(frame.left, 0);
    EXPECT_LT(frame.bottom, 900);
}

class ConclusionBox : public Charts {
protected:
    void SetUp() override
    {
        Charts::SetUp();
        folder = QString::fromStdString(CGlobe::GetAppDataPath()) + QStringLiteral("Signatrue");
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage image(90, 30, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(folder + QStringLiteral("/tempESignatrue.bmp")));
        ASSERT_TRUE(image.save(folder + QStringLiteral("/Zhang.bmp")));
        ASSERT_TRUE(image.save(folder + QStringLiteral("/../Zhang.bmp")));
        ASSERT_TRUE(outside.isValid());
        ASSERT_TRUE(image.save(outside.filePath(QStringLiteral("Zhang.bmp"))));
    }
    void TearDown() override
    {
        CEnvSingleton::Instance()->SetImportESignFlag(false);
        CEnvSingleton::Instance()->SetSignature(1);
        Charts::TearDown();
    }
    static void SetDoctor(const std::string& name, const QString& path)
    {
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        info.ReportDoctor.DoctorName = name;
        info.ReportDoctor.SignaturePath = path.toStdString();
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    }
    QString folder;
    QTemporaryDir outside;
};

TEST_F(ConclusionBox, SignatureImageOnlyFromTheSignatureFolder)
{
    const QString inside = folder + QStringLiteral("/Zhang.bmp");
    const QString escape = folder + QStringLiteral("/../Zhang.bmp");
    struct Case {
        const char* what;
        bool inUse;
        bool imported;
        std::string doctor;
        QString path;
        int mode;
        QString chosen;  // empty: no image
        bool line;       // caption and signature line drawn
    } cases[] = {
        {"signature off", false, true, "Zhang", inside, 0, {}, true},
        {"imported file", true, true, "Zhang", outside.filePath(QStringLiteral("Zhang.bmp")), 0,
         folder + QStringLiteral("/tempESignatrue.bmp"), true},
        {"case path inside the folder", true, false, "Zhang", inside, 0, inside, true},
        {"case path outside the folder", true, false, "Zhang", outside.filePath(QStringLiteral("Zhang.bmp")), 0, {},
         true},
        {"case path leaving the folder", true, false, "Zhang", escape, 0, {}, true},
        {"missing file", true, false, "Zhang", folder + QStringLiteral("/nobody.bmp"), 0, {}, true},
        {"U+FFFF", true, false, "\xEF\xBF\xBF", inside, 0, {}, true},
        {"mode 2", true, false, "Zhang", inside, 2, {}, false},
    };
    for (const Case& c : cases) {
        CEnvSingleton::Instance()->SetSignature(c.inUse ? 1 : 0);
        CEnvSingleton::Instance()->SetImportESignFlag(c.imported);
        SetDoctor(c.doctor, c.path);
        std::string path;
        const QImage image = LoadSignatureImage(&path);
        if (c.mode == 0) {
            EXPECT_EQ(QFileInfo(QString::fromStdString(path)).canonicalFilePath(),
                      QFileInfo(c.chosen).canonicalFilePath())
                << c.what;
            EXPECT_EQ(image.isNull(), c.chosen.isEmpty()) << c.what;
        }

        RecordingPaintDevice page(2000, 1000, kDpiUnit);
        DeviceContext dc(&page);
        CReportPainter painter(1.0f, &dc);
        const RECT box{0, 0, 1000, 600};
        painter.DrawConclusionBox(&box, "Sinus rhythm.", "Note", nullptr, nullptr, nullptr, c.mode);
        EXPECT_EQ(page.OfKind(RecordedOp::Image).size(), (c.mode == 0 && !c.chosen.isEmpty()) ? 1u : 0u) << c.what;
        EXPECT_EQ(page.FindText(QString::fromStdString(TestText(49538))) != nullptr, c.line) << c.what;
        bool signatureLine = false;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
            signatureLine = signatureLine || (op.line.y1() == op.line.y2() && op.line.x2() == 990);
        EXPECT_EQ(signatureLine, c.line) << c.what;
        EXPECT_NE(page.FindText(QStringLiteral("Sinus rhythm.")), nullptr) << c.what;
        EXPECT_NE(page.FindText(QStringLiteral("Note")), nullptr) << c.what;
    }
}

}  // namespace
