// The HRT, DC, FCG and late-potential pages of both page sets on synthetic results: the TS line
// and its text by start index and direction, the tachogram colour on a printer without colour,
// the DC strip's centring and the chart area handed back with and without hour records, the FCG
// body; the late-potential band, its beat marks and a strip of one record.
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterEngine/HolterDataManager.h>
#include <SaecgWave.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

class HRTDCPages : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
        WriteLanguage({{49531, "HRTTITLE"}, {49520, "DCTITLE"}, {49521, "FCGTITLE"}, {49540, "CONCLUSION"}});
    }
    void TearDown() override
    {
        ResetStore();
        WriteLanguage();
    }
    static void AddHour()
    {
        SHourHRInfo hour;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // A tachogram rising (or falling) by 10 ms a value from 800 ms, TS from `start`.
    static SHRTResult Tachogram(int start, bool rising)
    {
        SHRTResult r;
        r.TurbulenceOnset = -2500;
        for (int i = 0; i < kHrtCurvePoints; ++i)
            r.RRCurve[i] = 800 + (rising ? 10 : -10) * i;
        r.SlopeFirst = static_cast<float>(start);
        r.SlopeSecond = 12340;
        return r;
    }
    // The HRT charts of one set in a 2000-unit block at one pixel a unit.
    static void DrawCharts(RecordingPaintDevice& page, bool imageSet, const CPrintInfo* info, const SHRTResult& r)
    {
        DeviceContext dc(&page);
        int axes[6] = {0, 1, 27, 500, 100, 1100};
        if (imageSet) {
            CReportPainterPlus painter(1.0f, &dc);
            painter.DrawHRTCharts(QRectF(0, 0, 2000, 2000), info, "STATEMENT", axes, &r);
        } else {
            CReportPainter painter(1.0f, &dc);
            painter.DrawHRTCharts(RECT{0, 0, 2000, 2000}, info, "STATEMENT", axes, &r);
        }
    }
    // The TS line: the one marker-coloured single line (the TO mark is a polyline).
    static std::vector<QLineF> SlopeLines(const RecordingPaintDevice& page)
    {
        std::vector<QLineF> lines;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Line)) {
            const QColor c = op.pen.color();
            if (c.red() == 0 && c.green() > 0 && c.blue() == 0)
                lines.push_back(op.line);
        }
        return lines;
    }
};

TEST_F(HRTDCPages, TSLineFollowsItsStartIndexAndStaysInsideTheTachogram)
{
    // -1 draws no line; 22 is clipped at value 26 (4 steps instead of 5); 27 and above would read
    // past the 27 values and draw nothing.
    struct Case {
        int start;
        int steps;  // 0 = no line
    } cases[] = {{-1, 0}, {5, 5}, {22, 4}, {26, 0}, {27, 0}, {40, 0}};
    for (bool imageSet : {false, true}) {
        double stepWidth = 0;
        for (const Case& c : cases) {
            RecordingPaintDevice page(2400, 2400, 254);
            DrawCharts(page, imageSet, nullptr, Tachogram(c.start, true));
            const std::vector<QLineF> lines = SlopeLines(page);
            const bool text = page.FindText(QStringLiteral("TS:12.34")) != nullptr;
            if (c.steps == 0 && c.start != 26) {
                EXPECT_TRUE(lines.empty()) << imageSet << " " << c.start;
                EXPECT_FALSE(text) << imageSet << " " << c.start;
                continue;
            }
            ASSERT_EQ(lines.size(), 1u) << imageSet << " " << c.start;
            EXPECT_TRUE(text) << imageSet << " " << c.start;
            const double dx = std::abs(lines[0].dx());
            if (c.start == 5)
                stepWidth = dx / 5;
            else if (c.start == 26)
                EXPECT_LT(dx, 1.5) << imageSet;  // the last value: a line of no length
            else
                EXPECT_NEAR(dx, c.steps * stepWidth, 1.5) << imageSet << " " << c.start;
        }
        EXPECT_GT(stepWidth, 10) << imageSet;
        EXPECT_TRUE(RecordingPaintDevice(10, 10, 254).Ops().empty());
    }
}

TEST_F(HRTDCPages, TSTextStandsAboveAFallingLineAndBelowARisingOne)
{
    for (bool imageSet : {false, true})
        for (bool rising : {true, false}) {
            RecordingPaintDevice page(2400, 2400, 254);
            DrawCharts(page, imageSet, nullptr, Tachogram(5, rising));
            const std::vector<QLineF> lines = SlopeLines(page);
            ASSERT_EQ(lines.size(), 1u);
            const QPointF start = lines[0].p1().x() < lines[0].p2().x() ? lines[0].p1() : lines[0].p2();
            const RecordedOp* ts = page.FindText(QStringLiteral("TS:12.34"));
            ASSERT_NE(ts, nullptr);
            // The text's baseline: under the start when the line rises on paper, else its bottom
            // 30 units above the start.
            if (rising)
                EXPECT_GT(ts->at.y(), start.y()) << imageSet;
            else {
                EXPECT_LE(ts->at.y(), start.y() - 30 + 1) << imageSet;
                EXPECT_GT(ts->at.y(), start.y() - 30 - 40) << imageSet;
            }
            EXPECT_GE(ts->at.x(), start.x() - 1) << imageSet << " " << rising;
            EXPECT_NE(page.FindText(QStringLiteral("TO:-2.50%")), nullptr) << imageSet;
        }
}

TEST_F(HRTDCPages, TachogramIsBlackOnAPrinterWithoutColourAndRedElsewhere)
{
    CPrintInfo preview = PageInfo(2400, 2400);
    CPrintInfo mono = PageInfo(2400, 2400, 1, 1, false);
    mono.m_bColor = false;
    CPrintInfo colour = mono;
    colour.m_bColor = true;
    const struct {
        const CPrintInfo* info;
        bool red;
    } cases[] = {{nullptr, true}, {&preview, true}, {&colour, true}, {&mono, false}};
    for (bool imageSet : {false, true})
        for (const auto& c : cases) {
            RecordingPaintDevice page(2400, 2400, 254);
            DrawCharts(page, imageSet, c.info, Tachogram(5, true));
            int red = 0, thickBlack = 0;
            for (const RecordedOp& op : page.OfKind(RecordedOp::Line)) {
                if (op.pen.color() == QColor(Qt::red))
                    ++red;
                else if (op.pen.color() == QColor(Qt::black) && op.pen.widthF() >= 2.9)
                    ++thickBlack;
            }
            // 26 segments of the curve and 52 of the step line.
            EXPECT_EQ(red, c.red ? 78 : 0) << imageSet;
            EXPECT_GE(thickBlack, c.red ? 0 : 78) << imageSet;
        }
}

TEST_F(HRTDCPages, DCStripIsCentredOnItsSample)
{
    // 1800 units at 25 mm/s and 256 samples a second: int(1800 / (250 / 256)) = 1843, halved.
    EXPECT_EQ(report_strip::CentredStripStart(100000, 1800.0f, report_strip::PixelsPerSample(25, 1.0f, 256)), 100000 - 921);
    EXPECT_EQ(report_strip::CentredStripStart(100000, 1800.0f * 600 / 254,
                                       report_strip::PixelsPerSample(25, 600.0f / 254, 256)),
              100000 - 921);
}

TEST_F(HRTDCPages, DCAndFCGHandBackTheCallersArea)
{
    const int width = 2100, height = 2970;  // A4 at one pixel a unit
    CPrintInfo info = PageInfo(width, height);
    // The body each set's frame leaves (the image set keeps float heights).
    auto bodyOf = [&](bool imageSet) {
        RecordingPaintDevice scratch(width, height, 254);
        DeviceContext dc(&scratch);
        if (imageSet) {
            // The page image's own 96 dpi, where its point sizes are laid out.
            QImage image(width, height, QImage::Format_ARGB32);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            CReportPainterPlus painter(1.0f, &image, true);
            QRectF b(0, 0, width, height);
            painter.DrawPageFrame(b, "x\nDCTITLE", &info, kFramePatientBlock);
            return RECT{static_cast<int>(b.left()), static_cast<int>(b.top()), static_cast<int>(b.right()),
                        static_cast<int>(b.bottom())};
        }
        CReportPainter painter(1.0f, &dc);
        RECT b = info.m_rectDraw;
        painter.DrawPageFrame(b, "x\nDCTITLE", &info, kFramePatientBlock);
        return b;
    };
    for (bool imageSet : {false, true}) {
        const RECT body = bodyOf(imageSet);
        CHolterReportInterface* pages = imageSet ? static_cast<CHolterReportInterface*>(CPrintManager::GetInstance())
                                                 : static_cast<CHolterReportInterface*>(new CHolterReportGDI);
        // Without hour records: the chart stays zeroed; the direct set draws the frame, the image
        // set nothing.
        ResetStore();
        {
            RecordingPaintDevice page(width, height, 254);
            DeviceContext dc(&page);
            RECT chart{};
            EXPECT_EQ(pages->PrintDCReport(&dc, &info, chart, 1000, 25.0f, 10.0f), 0);
            EXPECT_EQ(chart.left | chart.top | chart.right | chart.bottom, 0) << imageSet;
            EXPECT_EQ(page.Ops().empty(), imageSet);
        }
        AddHour();
        {
            RecordingPaintDevice page(width, height, 254);
            DeviceContext dc(&page);
            RECT chart{};
            EXPECT_EQ(pages->PrintDCReport(&dc, &info, chart, 1000, 25.0f, 10.0f), 0);
            EXPECT_NEAR(chart.top, body.top + 310, 1) << imageSet;
            EXPECT_NEAR(chart.bottom - chart.top, 600, 1) << imageSet;
            EXPECT_NEAR(chart.left, body.left, 1) << imageSet;
            EXPECT_NEAR(chart.right, body.right, 1) << imageSet;
        }
        {
            RecordingPaintDevice page(width, height, 254);
            DeviceContext dc(&page);
            RECT fcg{};
            EXPECT_EQ(pages->PrintFCGReport(&dc, &info, fcg), 0);
            EXPECT_NEAR(fcg.top, body.top + 1, 1) << imageSet;
            EXPECT_NEAR(fcg.bottom, body.bottom, 1) << imageSet;
        }
        if (!imageSet)
            delete static_cast<CHolterReportGDI*>(pages);
    }
    // Both forms of the three pages, kept as pictures.
    int axes[6] = {0, 1, 27, 500, 100, 1100};
    const SHRTResult r = Tachogram(9, false);
    const std::u16string statement = u"TO -2.50 %\r\nTS 12.34";
    EXPECT_GT(RenderPagePicture(
                  [&](CDC* dc, CPrintInfo* i) { return CHolterReportGDI().PrintHRTReport(dc, i, statement.c_str(), axes, &r); },
                  1240, 1754, 150, QStringLiteral("hrt_direct")),
              1000);
    EXPECT_GT(RenderPagePicture(
                  [&](CDC* dc, CPrintInfo* i) {
                      return CPrintManager::GetInstance()->PrintHRTReport(dc, i, statement.c_str(), axes, &r);
                  },
                  1240, 1754, 150, QStringLiteral("hrt_image")),
              1000);
    EXPECT_GT(RenderPagePicture(
                  [&](CDC* dc, CPrintInfo* i) {
                      RECT chart{};
                      return CPrintManager::GetInstance()->PrintDCReport(dc, i, chart, 1000, 25.0f, 10.0f);
                  },
                  1240, 1754, 150, QStringLiteral("dc_image")),
              1000);
}

// Three leads of `count` records: a slow ramp, beats at 20 (accepted), 70 (rejected) and 120
// (accepted), 50 samples apart.
struct SaecgFixture {
    explicit SaecgFixture(int count) : x(static_cast<size_t>(count)), y(x), z(x)
    {
        for (int i = 0; i < count; ++i)
            for (std::vector<SSAECGWave>* lead : {&x, &y, &z}) {
                SSAECGWave& w = (*lead)[static_cast<size_t>(i)];
                w.Value = i % 40;
                w.Position = 1000 + i;
                if (i == 20 || i == 70 || i == 120) {
                    w.BeatMark = 1;
                    w.RR = 50;
                    w.Accepted = i == 70 ? 0 : 1;
                }
            }
    }
    std::vector<SSAECGWave> x, y, z;
    int mins[3] = {0, 0, 0};
    int maxs[3] = {39, 39, 39};
};

TEST_F(HRTDCPages, SaecgBandLiesUnderTheTrendOnlyWithHourRecords)
{
    const int width = 2100, height = 2970;
    CPrintInfo info = PageInfo(width, height);
    SaecgFixture leads(300);
    for (bool imageSet : {false, true}) {
        CHolterReportGDI direct;
        CHolterReportInterface* pages =
            imageSet ? static_cast<CHolterReportInterface*>(CPrintManager::GetInstance()) : &direct;
        for (bool withHours : {false, true}) {
            ResetStore();
            if (withHours)
                AddHour();
            RecordingPaintDevice page(width, height, 254);
            DeviceContext dc(&page);
            RECT band{};
            EXPECT_EQ(pages->PrintSAECGReport(&dc, &info, band, leads.x.data(), leads.y.data(), leads.z.data(), 300,
                                              leads.mins, leads.maxs),
                      0);
            if (!withHours) {
                // A blank page (the direct set: its frame alone) and no band.
                EXPECT_EQ(band.left | band.top | band.right | band.bottom, 0) << imageSet;
                EXPECT_EQ(page.Ops().empty(), imageSet);
                EXPECT_EQ(page.FindText(QStringLiteral("X")), nullptr);
                continue;
            }
            // 60 mm high, from 22 mm under the body's top: the trend's 20 mm and 2 mm.
            EXPECT_NEAR(band.bottom - band.top, 600, 1) << imageSet;
            RecordingPaintDevice scratch(width, height, 254);
            RECT body = info.m_rectDraw;
            if (imageSet) {
                QImage image(width, height, QImage::Format_ARGB32);
                image.setDotsPerMeterX(3780);
                image.setDotsPerMeterY(3780);
                CReportPainterPlus painter(1.0f, &image, true);
                QRectF b(0, 0, width, height);
                painter.DrawPageFrame(b, "x\nLP", &info, kFramePatientBlock);
                body.top = static_cast<int>(b.top());
            } else {
                DeviceContext sdc(&scratch);
                CReportPainter painter(1.0f, &sdc);
                painter.DrawPageFrame(body, "x\nLP", &info, kFramePatientBlock);
            }
            EXPECT_NEAR(band.top, body.top + 220, 1) << imageSet;
        }
    }
    EXPECT_GT(RenderPagePicture(
                  [&](CDC* dc, CPrintInfo* i) {
                      RECT band{};
                      return CPrintManager::GetInstance()->PrintSAECGReport(dc, i, band, leads.x.data(), leads.y.data(),
                                                                            leads.z.data(), 300, leads.mins, leads.maxs);
                  },
                  1240, 1754, 150, QStringLiteral("saecg_image")),
              1000);
}

TEST_F(HRTDCPages, SaecgMarksBeatsOnTheXStripOnlyAndTheFirstWithoutRR)
{
    SaecgFixture leads(2000);
    for (bool imageSet : {false, true})
        for (int count : {2000, 1, 0}) {
            RecordingPaintDevice page(2400, 3000, 254);
            DeviceContext dc(&page);
            if (imageSet) {
                CReportPainterPlus painter(1.0f, &dc);
                painter.DrawSaecgStrips(QRectF(0, 100, 2000, 2800), nullptr, leads.x.data(), leads.y.data(),
                                        leads.z.data(), count, leads.mins, leads.maxs);
            } else {
                CReportPainter painter(1.0f, &dc);
                painter.DrawSaecgStrips(RECT{0, 100, 2000, 2900}, nullptr, leads.x.data(), leads.y.data(),
                                        leads.z.data(), count, leads.mins, leads.maxs);
            }
            std::map<QString, int> texts;
            for (const QString& t : page.Texts())
                ++texts[t.trimmed()];
            for (const char* name : {"X", "Y", "Z"})
                EXPECT_EQ(texts[QString::fromLatin1(name)], 1) << imageSet << " " << count;
            const bool beats = count == 2000;
            // Three marked beats on the X strip alone; RR numbers from the second on.
            EXPECT_EQ(texts[QStringLiteral("A")], beats ? 2 : 0) << imageSet;
            EXPECT_EQ(texts[QStringLiteral("R")], beats ? 1 : 0) << imageSet;
            EXPECT_EQ(texts[QStringLiteral("50")], beats ? 2 : 0) << imageSet;
            int wave = 0;
            for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
                if (op.pen.color() == QColor(Qt::black) && op.line.dx() > 0 && op.line.dx() < 10)
                    ++wave;
            // At 25 mm/s and 128 samples a second a 2000-unit strip ends at sample 1024 of the
            // 2000 given: 1024 pieces a lead; one record draws no piece.
            EXPECT_EQ(wave, beats ? 3 * 1024 : 0) << imageSet << " " << count;
        }
}

}  // namespace
