// The image-drawing page set where it differs from direct drawing: the float table with its
// hour-by-hour bodies (the pacing body's second column, the six-column heart-beat body), the
// 24-hour heart-rate page's table heights and the analysis-day suffix of its title. Drawn through
// the float painter on the recording paint device.
#include "ReportTestSupport.h"

#include <HolterReport/PlusPages.h>

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <cstdio>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

class PlusPages : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
    }
    void TearDown() override
    {
        ResetStore();
        SetPrintDayInfo(false);
    }
    static void AddHour()
    {
        SHourHRInfo hour;
        hour.Position = 0;
        hour.Beats = 1000;
        hour.MeanHR = 70;
        hour.PacedCounts[0] = 10;  // field 10, "VP"
        hour.PacedCounts[1] = 20;  // field 11, "AP"
        hour.PacedCounts[2] = 30;  // field 12, "AVP"
        hour.PacedCounts[3] = 40;  // field 13, "FP"
        hour.TachyEpisodes = 3;    // field 38
        hour.TachyBeats = 44;      // field 39
        hour.BradyEpisodes = 2;    // field 42
        hour.BradyBeats = 33;      // field 43
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // The texts of the first body row, left to right: those on the highest baseline.
    static std::vector<QString> FirstRow(const RecordingPaintDevice& page)
    {
        std::vector<RecordedOp> texts = page.OfKind(RecordedOp::Text);
        if (texts.empty())
            return {};
        double top = texts.front().at.y();
        for (const RecordedOp& op : texts)
            top = std::min(top, op.at.y());
        std::vector<RecordedOp> row;
        for (const RecordedOp& op : texts)
            if (std::abs(op.at.y() - top) < 1)
                row.push_back(op);
        std::sort(row.begin(), row.end(), [](const RecordedOp& a, const RecordedOp& b) { return a.at.x() < b.at.x(); });
        std::vector<QString> out;
        for (const RecordedOp& op : row)
            out.push_back(op.text);
        return out;
    }
};

// What the page furniture puts on a rendered page: the ink height of the patient block's text,
// the ink height of the footer text and how far the footer rule stands above the page's bottom
// edge (all in pixels).
struct FurnitureInk {
    int PatientInk = 0;
    int FooterInk = 0;
    int RuleAboveBottom = 0;
};

FurnitureInk MeasureFurniture(const QImage& page)
{
    const int w = page.width();
    const int h = page.height();
    auto darkInRow = [&](int y, int threshold, int from, int to) {
        int n = 0;
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = from; x < to; ++x)
            n += qGray(line[x]) < threshold ? 1 : 0;
        return n;
    };
    // Rules are dark across most of the width; the title bar's sky blue (grey level 190) is not.
    auto isRule = [&](int y) { return darkInRow(y, 180, 0, w) > w * 6 / 10; };
    // Text ink between two rows in the middle 80 % of the width (clear of the frames' sides).
    auto inkHeight = [&](int top, int bottom) {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            if (!isRule(y) && darkInRow(y, 128, w / 10, w - w / 10) > 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    FurnitureInk ink;
    int rule = h - 1;
    while (rule > h / 2 && !isRule(rule))
        --rule;
    ink.RuleAboveBottom = h - rule;
    int below = rule;
    while (below < h && isRule(below))
        ++below;
    ink.FooterInk = inkHeight(below, h);
    // From the top: the title bar's upper and lower frame, then the patient block's frame.
    int y = 0;
    auto nextRule = [&] {
        while (y < h / 4 && isRule(y))
            ++y;
        while (y < h / 4 && !isRule(y))
            ++y;
    };
    for (int k = 0; k < 3; ++k)
        nextRule();
    while (y < h / 4 && isRule(y))
        ++y;
    const int blockInside = y;
    nextRule();
    ink.PatientInk = inkHeight(blockInside, y);
    return ink;
}

TEST_F(PlusPages, HourlyBodiesOfBothSets)
{
    AddHour();
    struct Case {
        bool imageSet;
        int kind;
        std::vector<int> widths;
        std::vector<QString> row;  // after the time
    } cases[] = {
        // Pacing: the image set shows field 11 where direct drawing shows the paced total.
        {false, kTablePacing, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"1000", "100", "20", "10", "30", "40"}},
        {true, kTablePacing, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"1000", "20", "20", "10", "30", "40"}},
        // Heart beats: six value columns in the image set (fields 1, 14, 42, 43, 38, 39).
        {true, kTableHeartBeat, {1, 1, 1, 1, 1, 1, 1}, {"1000", "70", "2", "33", "3", "44"}},
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(3000, 3000, 254);
        DeviceContext dc(&page);
        TableLayout layout;
        layout.SummaryRows = 1;
        layout.BodyRows = kTableHourRows;
        layout.ColumnWidths = c.widths;
        layout.SubColumns.assign(c.widths.size(), 1);
        layout.ColumnCount = static_cast<int>(c.widths.size());
        layout.SubColumnCount = layout.ColumnCount;
        if (c.imageSet) {
            CReportPainterPlus painter(1.0f, &dc);
            painter.DrawReportTable(QRectF(0, 0, 2400, 2700), layout, TextStyle(25, 20, true), {}, nullptr, c.kind);
        } else {
            CReportPainter painter(1.0f, &dc);
            painter.DrawReportTable(RECT{0, 0, 2400, 2700}, layout, TableFonts{}, {}, nullptr, c.kind, 0);
        }
        const std::vector<QString> row = FirstRow(page);
        ASSERT_GE(row.size(), c.row.size() + 1) << c.imageSet << " " << c.kind;
        EXPECT_EQ(row[0], QStringLiteral("08:00")) << c.imageSet << " " << c.kind;
        for (size_t k = 0; k < c.row.size(); ++k)
            EXPECT_EQ(row[k + 1], c.row[k]) << c.imageSet << " " << c.kind << " column " << k + 1;
        if (c.kind == kTableHeartBeat)
            EXPECT_EQ(row.size(), 7u);
    }
}

TEST_F(PlusPages, FloatTableKeepsFractionsOfAPixel)
{
    // 1000 px over 3 equal columns: rules at 333.33 and 666.67, not truncated.
    RecordingPaintDevice page(2000, 2000, 254);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    TableLayout layout;
    layout.BodyRows = 4;
    layout.ColumnWidths = {1, 1, 1};
    layout.SubColumns = {0, 0, 0};
    layout.ColumnCount = 3;
    painter.DrawReportTable(QRectF(0, 0, 1000, 500), layout, TextStyle(25, 20, true), {}, nullptr, kTableRowLines);
    std::vector<double> verticals;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.line.x1() == op.line.x2() && op.pen.widthF() < 1.5)
            verticals.push_back(op.line.x1());
    std::sort(verticals.begin(), verticals.end());
    ASSERT_EQ(verticals.size(), 2u);
    EXPECT_NEAR(verticals[0], 1000.0 / 3, 1e-3);
    EXPECT_NEAR(verticals[1], 2000.0 / 3, 1e-3);
}

TEST_F(PlusPages, HeartRateTablesAreThreeMillimetresShorterThanHalfTheBody)
{
    const float s = 600.0f / 254.0f;
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CReportPainterPlus painter(s, &dc);
    const QRectF body(100, 500, 4700, 6000);
    report_plus::Draw24HHRateBody(painter, body);
    std::vector<QRectF> outlines;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
        if (op.pen.style() != Qt::NoPen && op.brush.style() == Qt::NoBrush)
            outlines.push_back(op.rect);
    ASSERT_EQ(outlines.size(), 2u);
    for (const QRectF& outline : outlines) {
        EXPECT_NEAR(outline.height(), 3000 - 30 * s, 0.01);
        EXPECT_NEAR(outline.width(), 4700, 0.01);
    }
    EXPECT_NEAR(outlines[0].top(), 500, 0.01);
    EXPECT_NEAR(outlines[1].top(), 3500, 0.01);
}

TEST_F(PlusPages, TitleCarriesTheAnalysisDayOnlyForSeveralDays)
{
    struct Case {
        int days;
        int day;
        bool printDayInfo;
        bool suffix;
    } cases[] = {
        {1, 1, false, false},
        {1, 1, true, false},
        {3, 2, false, true},  // the image set adds it whatever the print setting says
        {3, 2, true, true},
    };
    for (const Case& c : cases) {
        OpenCase(c.days, "/data/case/case.dat", c.day);
        SetPrintDayInfo(c.printDayInfo);
        // 150 dpi keeps the title font small enough to reach the device as text, not outlines.
        RecordingPaintDevice page(kA4Width600 / 4, kA4Height600 / 4, kDpi600 / 4);
        DeviceContext dc(&page);
        CReportPainterPlus painter(150.0f / 254.0f, &dc);
        CPrintInfo info = PageInfo(kA4Width600 / 4, kA4Height600 / 4);
        QRectF rect(0, 0, kA4Width600 / 4, kA4Height600 / 4);
        report_plus::OpenPlusPage(painter, rect, &info, 49506);
        const std::string suffix = AnalysisDaySuffix();
        EXPECT_EQ(!suffix.empty(), c.suffix) << c.days;
        const QString day = QString::fromStdString(TestText(49661)).section('%', 0, 0).trimmed();
        ASSERT_FALSE(day.isEmpty());
        EXPECT_EQ(page.FindText(day) != nullptr, c.suffix) << c.days << " " << c.printDayInfo;
        if (c.suffix)
            EXPECT_NE(page.FindText(QStringLiteral("(day %1)").arg(c.day)), nullptr) << c.days;
    }
}

TEST_F(PlusPages, PageSetDrawsTheHeartRatePageAsOneImage)
{
    AddHour();
    RecordingPaintDevice page(kA4Width600 / 4, kA4Height600 / 4, kDpi600 / 4);
    DeviceContext dc(&page);
    CPrintInfo info = PageInfo(kA4Width600 / 4, kA4Height600 / 4);
    EXPECT_EQ(CPrintManager::GetInstance()->Print24HHRate(&dc, &info), 0);
    EXPECT_EQ(page.OfKind(RecordedOp::Image).size(), 1u);
    EXPECT_TRUE(page.OfKind(RecordedOp::Text).empty());
}

// An image put on a page leaves its pure white out and keeps every other pixel; the caller's
// image, still its own, comes back unchanged (a page image handed over is keyed where it lies, a
// shared one must be copied first).
TEST_F(PlusPages, ImageOnThePageLeavesWhiteOutAndTheCallersImageAlone)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 0, qRgb(200, 0, 0));
    picture.setPixel(2, 1, qRgb(255, 255, 254));  // nearly white stays
    const QImage before = picture.copy();
    QImage target(6, 4, QImage::Format_RGB32);
    target.fill(qRgb(0, 128, 0));
    {
        DeviceContext dc(&target);
        CReportPainterPlus painter(1.0f, &dc);
        EXPECT_EQ(painter.DrawImage(picture, RECT{1, 1, 5, 3}), 0);
    }
    EXPECT_EQ(picture, before);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QRgb want = x == 2 && y == 1 ? qRgb(200, 0, 0) : x == 3 && y == 2 ? qRgb(255, 255, 254) : qRgb(0, 128, 0);
            EXPECT_EQ(target.pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(PlusPages, ImagePageFurnitureHasTheSizesOfTheDirectPage)
{
    // The same page of both sets, rendered at two printer resolutions: the patient block's and
    // the footer's texts and the footer rule come out at the direct page's sizes, not grown
    // with the dpi.
    for (const int dpi : {200, 300}) {
        const int w = kA4Width600 * dpi / kDpi600;
        const int h = kA4Height600 * dpi / kDpi600;
        QImage pages[2];
        for (int set = 0; set < 2; ++set) {
            pages[set] = QImage(w, h, QImage::Format_RGB32);
            pages[set].fill(Qt::white);
            pages[set].setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
            pages[set].setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
            DeviceContext dc(&pages[set]);
            CPrintInfo info = PageInfo(w, h);
            CHolterReportGDI direct;
            if (set == 0)
                direct.Print24HHRate(&dc, &info);
            else
                CPrintManager::GetInstance()->Print24HHRate(&dc, &info);
        }
        if (dpi == 200) {
            const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
            QDir().mkpath(dir);
            pages[0].save(dir + QStringLiteral("/furniture_direct_200dpi.png"));
            pages[1].save(dir + QStringLiteral("/furniture_image_200dpi.png"));
        }
        const FurnitureInk gdi = MeasureFurniture(pages[0]);
        const FurnitureInk plus = MeasureFurniture(pages[1]);
        ASSERT_GT(gdi.PatientInk, 0) << dpi;
        ASSERT_GT(gdi.FooterInk, 0) << dpi;
        const double patientRatio = double(plus.PatientInk) / gdi.PatientInk;
        const double footerRatio = double(plus.FooterInk) / gdi.FooterInk;
        const double ruleRatio = double(plus.RuleAboveBottom) / gdi.RuleAboveBottom;
        EXPECT_GT(patientRatio, 0.8) << dpi;
        EXPECT_LT(patientRatio, 1.25) << dpi;
        EXPECT_GT(footerRatio, 0.8) << dpi;
        EXPECT_LT(footerRatio, 1.25) << dpi;
        EXPECT_GT(ruleRatio, 0.85) << dpi;
        EXPECT_LT(ruleRatio, 1.2) << dpi;
    }
}

TEST_F(PlusPages, HeartBeatPageHasItsTableOverTheFloatTrendChart)
{
    AddHour();
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    for (int k = 0; k < 3; ++k) {
        SHRInfo minute;
        minute.MeanHR = 60 + 10 * k;
        minute.MinHR = 50;
        minute.MaxHR = 100;
        minutes->Add(minute);
    }
    RecordingPaintDevice page(3000, 4000, 254);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    report_plus::DrawHeartBeatBody(painter, QRectF(0, 0, 2000, 3000));

    // Table: 65 % of the body less 3 mm; chart: the rest, its grid 7 mm short for the hour axis.
    std::vector<QRectF> outlines;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
        if (op.pen.style() != Qt::NoPen && op.brush.style() == Qt::NoBrush)
            outlines.push_back(op.rect);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_NEAR(outlines[0].height(), 0.65 * 3000 - 30, 1e-3);
    EXPECT_NEAR(outlines[1].top(), 0.65 * 3000, 1e-3);
    EXPECT_NEAR(outlines[1].height(), 0.35 * 3000 - 70, 1e-3);

    // Value labels 240 .. 30 (the range's edges unlabelled), 25 hour labels from 08 to 08.
    for (const char* label : {"240", "210", "30"})
        EXPECT_NE(page.FindText(QString::fromLatin1(label)), nullptr) << label;
    EXPECT_EQ(page.FindText(QStringLiteral("270")), nullptr);
    int hourLabels = 0;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        hourLabels += op.text == QStringLiteral("08") || op.text == QStringLiteral("12") ? 1 : 0;
    EXPECT_EQ(hourLabels, 3);  // 08 twice (first and 25th hour) and 12 once

    // The trend: a mean line from each minute to the next, a range bar for every minute.
    int meanLines = 0, rangeBars = 0;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line)) {
        meanLines += std::abs(op.pen.widthF() - 4) < 1e-3 ? 1 : 0;
        rangeBars += std::abs(op.pen.widthF() - 1.2) < 1e-3 && op.pen.color() == QColor(0x80, 0x80, 0x80) ? 1 : 0;
    }
    EXPECT_EQ(meanLines, 2);
    EXPECT_EQ(rangeBars, 3);
}

TEST_F(PlusPages, GraphPageBandsAndFirstHourBarKeepExactShares)
{
    SHourHRInfo hour;
    hour.Beats = 4000;
    hour.VentricularBeats = 500;
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    RecordingPaintDevice page(3000, 4000, 254);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    report_plus::Draw24HGraphBody(painter, QRectF(0, 0, 2000, 3000));

    // Chart 1480 high, grid 1410 (7 mm for the hours), bands 2:1:1:1:1:1 of exactly 1410 / 7.
    std::vector<double> separators;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.line.y1() == op.line.y2() && std::abs(op.pen.widthF() - 3) < 1e-3 && op.line.y1() < 1480)
            separators.push_back(op.line.y1());
    std::sort(separators.begin(), separators.end());
    separators.erase(std::unique(separators.begin(), separators.end(),
                                 [](double a, double b) { return std::abs(a - b) < 1e-3; }),
                     separators.end());
    ASSERT_EQ(separators.size(), 5u);
    for (size_t k = 0; k < separators.size(); ++k)
        EXPECT_NEAR(separators[k], 1410.0 * static_cast<double>(k + 2) / 7, 1e-2) << k;

    // The recording starts on the full hour: the first hour's bar spans the whole hour width.
    const double hourWidth = (2000.0 - 280) / 25;
    std::vector<QRectF> bars;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
        if (op.brush.style() == Qt::SolidPattern && op.brush.color() == QColor(0, 0, 0) && op.rect.top() < 1480)
            bars.push_back(op.rect);
    ASSERT_FALSE(bars.empty());
    EXPECT_NEAR(bars.front().left(), 280, 1e-3);
    EXPECT_NEAR(bars.front().width(), hourWidth, 1e-3);
}

TEST_F(PlusPages, STEventListNumbersItsPageAndTheTimeInBandTableHasNoBody)
{
    CHolterMapData<SSTEvent> events;
    for (int i = 0; i < 40; ++i) {
        SSTEvent event;
        event.Begin = i * 5000;
        event.End = event.Begin + 2000;
        event.STLevel = -15;
        events.AddKey(event.Begin, event);
    }
    CHolterDataManager::GetInstance()->GetSTEventRst()->AddKey(1, events);
    {
        // Page 1 of the list: events 36 to 40 in five rows of seven cells.
        RecordingPaintDevice page(3000, 4000, 96);
        DeviceContext dc(&page);
        CReportPainterPlus painter(1.0f, &dc);
        report_plus::DrawSTEventBody(painter, QRectF(0, 0, 2000, 3000), 1);
        for (const char* number : {"36", "40"})
            EXPECT_NE(page.FindText(QString::fromLatin1(number)), nullptr) << number;
        EXPECT_EQ(page.FindText(QStringLiteral("35")), nullptr);
        EXPECT_EQ(page.FindText(QStringLiteral("41")), nullptr);
        int levels = 0;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            levels += op.text == QStringLiteral("-1.50") ? 1 : 0;
        EXPECT_EQ(levels, 5);
    }
    {
        // Time in band: the note and the header, no hour rows even with hour records.
        AddHour();
        RecordingPaintDevice page(3000, 4000, 254);
        DeviceContext dc(&page);
        CReportPainterPlus painter(1.0f, &dc);
        report_plus::DrawTIBBody(painter, QRectF(0, 0, 2000, 3000));
        EXPECT_EQ(page.FindText(QStringLiteral("08:00")), nullptr);
        EXPECT_EQ(page.FindText(QStringLiteral("0.00")), nullptr);
    }
}

TEST_F(PlusPages, HRVListMarksSegmentsThatAreNotValid)
{
    // Two five-minute segments, the second valid: the first row is its time span and 21 dashes.
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    HHRV_Out_Parameter valid;
    valid.Timedomain.SDNN = 42.5f;
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(valid);
    CHolterDataManager::GetInstance()->GetHRVValidRst()->Add(1);
    RecordingPaintDevice page(4000, 3000, 96);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    TableLayout layout;
    layout.BodyRows = 42;
    layout.ColumnCount = 22;
    layout.SubColumnCount = 22;
    layout.ColumnWidths.assign(22, 1);
    layout.SubColumns.assign(22, 1);
    painter.DrawReportTable(QRectF(0, 0, 3900, 2900), layout, TextStyle(10, 10, false), {}, nullptr,
                            kTableHRVStatistics, 0);
    int dashes = 0;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        dashes += op.text == QStringLiteral("-") ? 1 : 0;
    EXPECT_EQ(dashes, 21);
    EXPECT_NE(page.FindText(QStringLiteral("42.5")), nullptr);
    EXPECT_NE(page.FindText(QStringLiteral("08:00 - 08:05")), nullptr);
}

TEST_F(PlusPages, AFPageLeavesThePageBlankWithoutHourRecords)
{
    RecordingPaintDevice page(kA4Width600 / 4, kA4Height600 / 4, kDpi600 / 4);
    DeviceContext dc(&page);
    CPrintInfo info = PageInfo(kA4Width600 / 4, kA4Height600 / 4);
    std::map<int, int> shares{{0, 1000}};
    EXPECT_EQ(CPrintManager::GetInstance()->PrintAFReport(&dc, &info, shares, 60, 1, 0), 0);
    EXPECT_TRUE(page.OfKind(RecordedOp::Image).empty());
}

TEST_F(PlusPages, AFMinuteBarsStandAtTheirMinuteAndShare)
{
    // Begin 08:00: minute 0 at the plot's left edge, 1000 per mille the plot's height, 500 half.
    RecordingPaintDevice page(3000, 3000, 96);
    DeviceContext dc(&page);
    CReportPainterPlus painter(1.0f, &dc);
    const std::map<int, int> shares{{0, 1000}, {60, 500}};
    painter.DrawAFMinuteChart(nullptr, QRectF(0, 0, 2500, 1000), shares);
    std::vector<QRectF> bars;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
        if (op.brush.style() == Qt::SolidPattern && op.brush.color() == QColor(0xFF, 0, 0))
            bars.push_back(op.rect);
    ASSERT_EQ(bars.size(), 2u);
    const double minute = (bars[1].left() - bars[0].left()) / 60;
    EXPECT_NEAR(bars[0].width(), 0.7 * minute, 1e-3);
    EXPECT_NEAR(bars[1].height() * 2, bars[0].height(), 1e-3);
    EXPECT_NEAR(minute * 25 * 60 + bars[0].left(), 2500, 1e-2);  // the axis ends at the frame's right edge
}

TEST_F(PlusPages, EveryImagePageOfTheSetComesAsOneImage)
{
    AddHour();
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    for (int k = 0; k < 3; ++k) {
        SHRInfo minute;
        minute.MeanHR = 70;
        minutes->Add(minute);
    }
    CPrintManager* set = CPrintManager::GetInstance();
    // The title of each page, and whether it shows the hour's and the minutes' data (the ST event
    // list and the time-in-band page show ST results, which the case has none of).
    const struct {
        unsigned title;
        bool hourData;
        PageDraw draw;
    } pages[] = {
        {49509, true, [set](CDC* dc, CPrintInfo* info) { return set->PrintHeartBeat(dc, info); }},
        {49510, true, [set](CDC* dc, CPrintInfo* info) { return set->Print24HGraph(dc, info); }},
        {49507, true, [set](CDC* dc, CPrintInfo* info) { return set->PrintPaceData(dc, info); }},
        {49508, true, [set](CDC* dc, CPrintInfo* info) { return set->PrintQTReport(dc, info); }},
        {49511, false, [set](CDC* dc, CPrintInfo* info) { return set->PrintSTEvent(dc, info, 0); }},
        {49512, true, [set](CDC* dc, CPrintInfo* info) { return set->PrintSTReport(dc, info, 1); }},
        {49658, false, [set](CDC* dc, CPrintInfo* info) { return set->PrintTIBReport(dc, info); }},
        {49523, true, [set](CDC* dc, CPrintInfo* info) {
             std::map<int, int> shares{{0, 1000}, {1, 500}, {30, 250}};
             return set->PrintAFReport(dc, info, shares, 3725, 2, 1);
         }},
    };
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    int index = 0;
    const int w = kA4Width600 / 4, h = kA4Height600 / 4;
    for (const auto& page : pages) {
        SCOPED_TRACE(testing::Message() << "page " << index << ", title " << page.title);
        const QImage image = RenderPagePicture(page.draw, w, h, 150, QStringLiteral("image_page_%1").arg(index));
        // Each page prints its own title in the title bar.
        ExpectTitle(page.draw, page.title, w, h, 150);
        // The body shows the hour's and the minutes' data: the page changes below its title when
        // they go.
        if (page.hourData) {
            CHolterVectorData<SHourHRInfo>* hourRecords = CHolterDataManager::GetInstance()->GetHRHourInfo();
            const CHolterVectorData<SHourHRInfo> keptHours = *hourRecords;
            const CHolterVectorData<SHRInfo> keptMinutes = *minutes;
            const QRect data = DataArea(
                page.draw, [&] { hourRecords->Clear(), minutes->Clear(); }, w, h, 150);
            *hourRecords = keptHours;
            *minutes = keptMinutes;
            std::printf("image page %d: data over [%d..%d] x [%d..%d] of %d x %d\n", index, data.left(),
                        data.right(), data.top(), data.bottom(), w, h);
            EXPECT_FALSE(data.isEmpty());
            EXPECT_GT(data.bottom(), h / 4) << data.top() << ".." << data.bottom();
        }
        if (index == 7) {
            // The AF page's minute chart: hairline red bars, as high as the share of the minute in
            // AF: minutes 0 and 1 (1000 and 500 thousandths) in one column, minute 30 (250) apart
            // at a quarter of its height.
            struct Bar {
                int left, right, top, bottom;
            };
            std::vector<Bar> bars;
            for (int x = 0; x < w; ++x) {
                int top = h, bottom = -1;
                for (int y = h * 2 / 5; y < h * 7 / 10; ++y) {
                    const QRgb p = image.pixel(x, y);
                    if (qRed(p) - qGreen(p) > 60 && qGreen(p) < 150 && std::abs(qGreen(p) - qBlue(p)) < 40) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
                if (bottom < 0)
                    continue;
                if (!bars.empty() && bars.back().right >= x - 1) {
                    bars.back().right = x;
                    bars.back().top = std::min(bars.back().top, top);
                } else {
                    bars.push_back({x, x, top, bottom});
                }
            }
            ASSERT_EQ(bars.size(), 2u);
            const int full = bars[0].bottom - bars[0].top + 1, quarter = bars[1].bottom - bars[1].top + 1;
            EXPECT_NEAR(static_cast<double>(full) / quarter, 4.0, 0.3) << full << " " << quarter;
            EXPECT_EQ(bars[0].bottom, bars[1].bottom);  // on one axis
            EXPECT_GT(bars[1].left, bars[0].right + 10);
        }
        ++index;
    }
}

}  // namespace
