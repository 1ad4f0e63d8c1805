// The HRT, DC, FCG and late-potential pages of both page sets on synthetic results: the TS line
// and its text by start index and direction, the tachogram colour on a printer without colour,
// the DC strip's centring and the chart area handed back with and without hour records, the FCG
// body; the late-potential band, its beat marks and a strip of one record; the TWA trend, value
// lines, averaged beats, labels and marks, and the TWA frame.
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <TwaParam.h>
#include <VelmoraZip/Alternans.h>
#include <SaecgWave.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QImage>

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

// The body the page frame of either set leaves on a page of `info` (the image set lays its frame
// out on its page image's 96 dpi).
RECT FrameBody(bool imageSet, CPrintInfo& info)
{
    const int width = info.m_rectDraw.right, height = info.m_rectDraw.bottom;
    if (imageSet) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        CReportPainterPlus painter(1.0f, &image, true);
        QRectF b(0, 0, width, height);
        painter.DrawPageFrame(b, "x\ny", &info, kFramePatientBlock);
        return RECT{static_cast<int>(b.left()), static_cast<int>(b.top()), static_cast<int>(b.right()),
                    static_cast<int>(b.bottom())};
    }
    RecordingPaintDevice scratch(width, height, 254);
    DeviceContext dc(&scratch);
    CReportPainter painter(1.0f, &dc);
    RECT b = info.m_rectDraw;
    painter.DrawPageFrame(b, "x\ny", &info, kFramePatientBlock);
    return b;
}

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
    for (bool imageSet : {false, true}) {
        const RECT body = FrameBody(imageSet, info);
        CHolterReportGDI direct;
        CHolterReportInterface* pages =
            imageSet ? static_cast<CHolterReportInterface*>(CPrintManager::GetInstance()) : &direct;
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
    }
    // Both forms of the three pages, kept as pictures.
    int axes[6] = {0, 1, 27, 500, 100, 1100};
    const SHRTResult r = Tachogram(9, false);
    const std::u16string statement = u"TO -2.50 %\r\nTS 12.34";
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) { return CHolterReportGDI().PrintHRTReport(dc, i, statement.c_str(), axes, &r); };
        RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("hrt_direct"));  // kept to be looked at
        ExpectTitle(draw, 49531, 1240, 1754, 150);
    }
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) {
                      return CPrintManager::GetInstance()->PrintHRTReport(dc, i, statement.c_str(), axes, &r);
                  };
        const QImage page = RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("hrt_image"));  // kept to be looked at
        ExpectTitle(draw, 49531, 1240, 1754, 150);
        // The tachogram of the 27 beats: across the width of the chart under the title.
        const SHRTResult none{};
        const QRect tachogram = ChangedArea(
            page, RenderPagePicture([&](CDC* dc, CPrintInfo* i) {
                return CPrintManager::GetInstance()->PrintHRTReport(dc, i, statement.c_str(), axes, &none);
            }, 1240, 1754, 150));
        EXPECT_GT(tachogram.width(), 1240 / 2) << tachogram.left() << ".." << tachogram.right();
        EXPECT_GT(tachogram.top(), 1754 / 8);
    }
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) {
                      RECT chart{};
                      return CPrintManager::GetInstance()->PrintDCReport(dc, i, chart, 1000, 25.0f, 10.0f);
                  };
        RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("dc_image"));  // kept to be looked at
        ExpectTitle(draw, 49520, 1240, 1754, 150);
    }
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
            const RECT body = FrameBody(imageSet, info);
            EXPECT_NEAR(band.top, body.top + 220, 1) << imageSet;
        }
    }
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) {
                      RECT band{};
                      return CPrintManager::GetInstance()->PrintSAECGReport(dc, i, band, leads.x.data(), leads.y.data(),
                                                                            leads.z.data(), 300, leads.mins, leads.maxs);
                  };
        RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("saecg_image"));  // kept to be looked at
        ExpectTitle(draw, 49519, 1240, 1754, 150);
    }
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

// A TWA result of `beats` per-beat entries over beats every 200 samples from sample 10000, with
// three stored averaged-beat pairs of 100 samples.
struct TwaFixture {
    TwaFixture()
    {
        std::memset(&result, 0, sizeof result);
        result.EvenLen = evenLen.data();
        result.OddLen = oddLen.data();
        result.EvenWave = evenWave.data();
        result.OddWave = oddWave.data();
        result.TPeak = tPeak.data();
        result.BeatFlag = flags.data();
        result.QrsStart = qrs.data();
        result.TEnd = tEnd.data();
        result.TPeakPos = tPeakPos.data();
        result.Episodes = 3;
        for (int i = 0; i < 3; ++i) {
            evenLen[i] = oddLen[i] = 100;
            for (int j = 0; j < 100; ++j) {
                evenWave[static_cast<size_t>(i * 1280 + j)] = static_cast<int16_t>(j % 50);
                oddWave[static_cast<size_t>(i * 1280 + j)] = static_cast<int16_t>(j % 40);
            }
        }
        result.AltMaxCopy = 16;
        param.WindowStart = 10000;
        param.ViewStart = 10000;
        param.TrendMin = 0;
        param.TrendMax = 100;
    }
    // Entry j: beat j + 1 after the window's first beat; marks 20, 60 and 40 samples after its R.
    void Beats(int entries, int flag)
    {
        result.BeatTotal = static_cast<int16_t>(entries);
        result.LastBeat = static_cast<int16_t>(entries);
        for (int j = 0; j < entries; ++j) {
            flags[static_cast<size_t>(j)] = static_cast<int16_t>(flag);
            tPeak[static_cast<size_t>(j)] = static_cast<int16_t>(j % 30);
            const int r = 200 * (j + 1);
            qrs[static_cast<size_t>(j)] = r - 20;
            tEnd[static_cast<size_t>(j)] = r + 60;
            tPeakPos[static_cast<size_t>(j)] = r + 40;
        }
        CHolterMapData<tagDecResult>* map = CHolterDataManager::GetInstance()->GetQrsRst();
        for (int k = 0; k <= entries + 1; ++k) {
            tagDecResult beat;
            beat.R = 10000 + 200 * k;
            map->AddKey(beat.R, beat);
        }
    }
    out_twa_res result{};
    tagTwaParam param;
    std::vector<int16_t> evenLen = std::vector<int16_t>(12), oddLen = std::vector<int16_t>(12);
    std::vector<int16_t> evenWave = std::vector<int16_t>(12 * 1280), oddWave = std::vector<int16_t>(12 * 1280);
    std::vector<int16_t> tPeak = std::vector<int16_t>(600), flags = std::vector<int16_t>(600);
    std::vector<int32_t> qrs = std::vector<int32_t>(600), tEnd = std::vector<int32_t>(600),
                         tPeakPos = std::vector<int32_t>(600);
};

void SetADGain(int gain)
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patient->GetDiagnosisInfo(info);
    info.Record.ADGain = gain;
    patient->SetDiagnosisInfo(info);
}

int CountPen(const RecordingPaintDevice& page, const QColor& colour)
{
    int n = 0;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        n += op.pen.color() == colour ? 1 : 0;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Polygon))
        n += op.pen.color() == colour ? 1000 : 0;  // a polyline of the image set counts as many
    return n;
}

TEST_F(HRTDCPages, TwaTrendAndValueLines)
{
    SetADGain(200);
    struct Case {
        const char* name;
        int entries;
        int flag;
        int trendMin, trendMax;
        bool brief;
        int segments;  // blue trend segments
        int lines;     // value lines
    } cases[] = {
        {"more than 120 usable beats stop at 120", 300, 1, 0, 100, false, 120, 8},
        {"flag 1000 counts, 40 beats", 40, 1000, 0, 100, false, 40, 8},
        {"other flags are not in the trend", 40, 5, 0, 100, false, 0, 8},
        {"equal range scales with 1", 40, 1, 50, 50, true, 40, 2},
    };
    for (bool imageSet : {false, true})
        for (const Case& c : cases) {
            ResetStore();
            TwaFixture twa;
            twa.Beats(c.entries, c.flag);
            twa.param.TrendMin = c.trendMin;
            twa.param.TrendMax = c.trendMax;
            twa.param.Brief = c.brief;
            RecordingPaintDevice page(2400, 2400, 254);
            DeviceContext dc(&page);
            if (imageSet) {
                CReportPainterPlus painter(1.0f, &dc);
                QRectF middle;
                painter.DrawTWAResult(QRectF(0, 0, 2000, 800), nullptr, &twa.result, &twa.param, middle);
            } else {
                CReportPainter painter(1.0f, &dc);
                RECT middle{};
                painter.DrawTWAResult(RECT{0, 0, 2000, 800}, nullptr, &twa.result, &twa.param, middle);
            }
            // The first segment stands on the first beat itself (from the first point).
            const int blue = CountPen(page, QColor(0, 0, 255));
            EXPECT_EQ(blue, c.flag == 5 ? 0 : c.segments) << imageSet << " " << c.name;
            int lines = 0;
            for (const QString& t : page.Texts())
                lines += t.endsWith(QStringLiteral("uV")) ? 1 : 0;
            EXPECT_EQ(lines, c.lines) << imageSet << " " << c.name;
            // 16 AD units at an AD gain of 200.
            EXPECT_NE(page.FindText(QStringLiteral("TWA = 80uV")), nullptr) << imageSet << " " << c.name;
            for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
                EXPECT_TRUE(std::isfinite(op.line.y1()) && op.line.y1() > -1e6) << c.name;
        }
    SetADGain(328);
}

TEST_F(HRTDCPages, TwaAveragedBeatsDrawOnePairWhenCompact)
{
    for (bool imageSet : {false, true})
        for (bool brief : {true, false}) {
            TwaFixture twa;
            twa.param.Brief = brief;
            RecordingPaintDevice page(2400, 2400, 254);
            DeviceContext dc(&page);
            if (imageSet) {
                CReportPainterPlus painter(1.0f, &dc);
                painter.DrawTWAAverageBeats(QRectF(0, 0, 1000, 1000), nullptr, &twa.result, &twa.param, 1.0f, 1.0f,
                                            QFont());
            } else {
                CReportPainter painter(1.0f, &dc);
                painter.DrawTWAAverageBeats(RECT{0, 0, 1000, 1000}, nullptr, &twa.result, &twa.param, 1.0f, 1.0f,
                                            nullptr);
            }
            // 99 pieces a wave; further pairs shift their colours (and move down).
            EXPECT_EQ(CountPen(page, QColor(0, 0, 255)), 99) << imageSet << brief;
            const int pieces = static_cast<int>(page.OfKind(RecordedOp::Line).size());
            EXPECT_EQ(pieces, (brief ? 1 : 3) * 2 * 99) << imageSet << brief;
        }
}

TEST_F(HRTDCPages, TwaAveragedBeatLengthsStayInsideTheirReserve)
{
    // A stored count past the 1280 samples reserved a beat reads no further than the reserve.
    TwaFixture twa;
    twa.param.Brief = true;
    twa.evenLen[0] = 5000;
    twa.oddLen[0] = -3;
    RecordingPaintDevice page(3000, 2400, 254);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    painter.DrawTWAAverageBeats(RECT{0, 0, 2000, 1000}, nullptr, &twa.result, &twa.param, 1.0f, 1.0f, nullptr);
    EXPECT_EQ(CountPen(page, QColor(0, 0, 255)), 1279);
    EXPECT_EQ(CountPen(page, QColor(0, 255, 0)), 0);
}

TEST_F(HRTDCPages, TwaStripLabelsAndMarks)
{
    SetADGain(200);
    struct Case {
        const char* name;
        int windowStart;
        int lastFlagged;    // entries 0..lastFlagged-1 are flagged, the others not
        bool markUnflagged;
        int labels;
        int peaks;          // T-peak marks (with their amplitude texts)
    } cases[] = {
        {"window -1: bracket and grid only", -1, 4, false, 0, 0},
        {"flagged beats labelled A0 B0 A1 B1", 10000, 4, false, 4, 4},
        {"unflagged normal beats marked when asked", 10000, 4, true, 4, -1},
        {"a window beyond the last beat has no marks", 900000, 4, false, 0, 0},
    };
    for (bool imageSet : {false, true})
        for (const Case& c : cases) {
            ResetStore();
            TwaFixture twa;
            twa.Beats(30, 0);
            for (int j = 0; j < c.lastFlagged; ++j)
                twa.flags[static_cast<size_t>(j)] = 1;
            twa.param.WindowStart = c.windowStart;
            twa.param.ViewStart = std::max(c.windowStart, 0);
            twa.param.AllNormalBeats = c.markUnflagged;
            RecordingPaintDevice page(2400, 2400, 254);
            DeviceContext dc(&page);
            long result = 0;
            // 1000 units at 25 mm/s and 128 Hz: 512 samples; beats every 200 from the window's
            // first, so entries 0 and 1 (R 200 and 400) stand on the strip and the later ones
            // lie past its end.
            const float xStep = 250.0f / 128, yScale = 0.5f;
            if (imageSet) {
                CReportPainterPlus painter(1.0f, &dc);
                result = painter.DrawTWAStrip(QRectF(0, 0, 1000, 1500), nullptr, &twa.result, &twa.param, xStep, yScale);
            } else {
                CReportPainter painter(1.0f, &dc);
                result = painter.DrawTWAStrip(RECT{0, 0, 1000, 1500}, nullptr, &twa.result, &twa.param, xStep, yScale);
            }
            EXPECT_EQ(result, c.windowStart == -1 ? 1 : 0) << imageSet << " " << c.name;
            std::vector<QString> labels;
            for (const QString& t : page.Texts())
                if (t.size() == 2 && (t[0] == QLatin1Char('A') || t[0] == QLatin1Char('B')) && t[1].isDigit())
                    labels.push_back(t);
            // Entry 0 (R 200) and entry 1 (R 400) fit before the edge.
            const int fitting = 2;
            if (c.labels == 0) {
                EXPECT_TRUE(labels.empty()) << imageSet << " " << c.name;
            } else {
                ASSERT_EQ(labels.size(), static_cast<size_t>(fitting)) << imageSet << " " << c.name;
                EXPECT_EQ(labels[0], QStringLiteral("A0"));
                EXPECT_EQ(labels[1], QStringLiteral("B0"));
            }
            const int peaks = CountPen(page, QColor(0, 0xFF, 0x06));
            EXPECT_EQ(peaks, c.peaks == 0 ? 0 : fitting) << imageSet << " " << c.name;
            const int qrs = CountPen(page, QColor(0xFF, 0, 0xFF));
            // The legend line, then one QRS mark a fitting entry.
            EXPECT_EQ(qrs, c.windowStart == -1 ? 0 : 1 + (c.peaks == 0 ? 0 : fitting)) << imageSet << " " << c.name;
        }
    SetADGain(328);
}

TEST_F(HRTDCPages, TwaMarkAtTheRightEdgeEndsTheMarking)
{
    // 2000 samples over a wave 1000 units wide (512 samples): entry 2's QRS mark (sample 580) lies
    // inside the samples but past the edge, and no later entry is marked.
    TwaFixture twa;
    twa.Beats(30, 1);
    std::vector<tagWaveData> points(2000);
    for (bool imageSet : {false, true}) {
        RecordingPaintDevice page(4000, 2400, 254);
        DeviceContext dc(&page);
        if (imageSet) {
            CReportPainterPlus painter(1.0f, &dc);
            painter.DrawTWAWaveAndMarks(QRectF(0, 200, 1000, 800), points.data(), 2000, &twa.param, 250.0f / 128,
                                        0.5f, &twa.result, 0, QFont());
        } else {
            CReportPainter painter(1.0f, &dc);
            painter.DrawTWAWaveAndMarks(RECT{0, 200, 1000, 1000}, points.data(), 2000, &twa.param, 250.0f / 128, 0.5f,
                                        &twa.result, 0, nullptr);
        }
        EXPECT_EQ(CountPen(page, QColor(0xFF, 0, 0xFF)), 2) << imageSet;
        EXPECT_EQ(CountPen(page, QColor(0, 0xFF, 0x06)), 2) << imageSet;
    }
}

TEST_F(HRTDCPages, TwaLabelsRunOverTheFlaggedBeatsOnly)
{
    ResetStore();
    TwaFixture twa;
    twa.Beats(30, 0);
    for (int j : {0, 2, 3, 5})
        twa.flags[static_cast<size_t>(j)] = 1;
    twa.param.AllNormalBeats = true;
    RecordingPaintDevice page(6000, 2400, 254);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    painter.DrawTWAStrip(RECT{0, 0, 5000, 1500}, nullptr, &twa.result, &twa.param, 250.0f / 128, 0.5f);
    std::vector<QString> labels;
    for (const QString& t : page.Texts())
        if (t.size() == 2 && (t[0] == QLatin1Char('A') || t[0] == QLatin1Char('B')) && t[1].isDigit())
            labels.push_back(t);
    EXPECT_EQ(labels, (std::vector<QString>{"A0", "B0", "A1", "B1"}));
}

TEST_F(HRTDCPages, TwaPagesAndFrameRender)
{
    SetADGain(200);
    AddHour();
    TwaFixture twa;
    twa.Beats(200, 1);
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) { return CHolterReportGDI().PrintTWAReport(dc, i, &twa.result, &twa.param); };
        RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("twa_direct"));  // kept to be looked at
        ExpectTitle(draw, 49532, 1240, 1754, 150);
    }
    {
        const PageDraw draw = [&](CDC* dc, CPrintInfo* i) {
                      return CPrintManager::GetInstance()->PrintTWAReport(dc, i, &twa.result, &twa.param);
                  };
        RenderPagePicture(draw, 1240, 1754, 150, QStringLiteral("twa_image"));  // kept to be looked at
        ExpectTitle(draw, 49532, 1240, 1754, 150);
    }
    // The frame over a rectangle of a screen image: only ink reaches it, what lies around stays.
    QImage screen(800, 300, QImage::Format_RGB32);
    screen.fill(QColor(0, 0, 40));
    {
        DeviceContext dc(&screen);
        EXPECT_EQ(CPrintManager::GetInstance()->DrawTWAFrame(&dc, RECT{100, 20, 700, 280}, &twa.result, &twa.param), 0);
    }
    EXPECT_EQ(screen.pixelColor(50, 150), QColor(0, 0, 40));
    int ink = 0;
    for (int x = 100; x < 700; ++x)
        ink += screen.pixelColor(x, 150) != QColor(0, 0, 40) ? 1 : 0;
    EXPECT_GT(ink, 10);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    screen.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/twa_frame.png")));
    SetADGain(328);
}

// Every page with an hour trend, in both page sets: on a printer without colour the trend's dashed
// grid prints mid grey, never the pale red that a black-and-white printer turns into a faint grey,
// and stays lighter than the trend's bars.
TEST_F(HRTDCPages, TrendGridOfEveryTrendPagePrintsGreyBelowTheDataWithoutColour)
{
    SetADGain(200);
    constexpr int kRate = 128;
    for (int h = 0; h < 2; ++h) {
        SHourHRInfo hour;
        hour.Position = h * 3600 * kRate;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        hour.MinHR = 50;
        hour.MaxHR = 120;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    AddMinuteRates(120);
    TwaFixture twa;
    twa.Beats(200, 1);
    SaecgFixture leads(300);
    std::map<int, int> af{{10, 30}, {11, 60}, {70, 45}};
    ExpectTrendGridGreyBelowTheData(
        {
            {"heart_beat", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintHeartBeat(dc, i); }},
            {"24h_graph", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->Print24HGraph(dc, i); }},
            {"qt", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintQTReport(dc, i); }},
            {"st", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintSTReport(dc, i, 1); }},
            {"af",
             [&](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintAFReport(dc, i, af, 135, 2, 1); }},
            {"dc",
             [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) {
                 RECT chart{};
                 return p->PrintDCReport(dc, i, chart, 1000, 25.0f, 10.0f);
             }},
            {"twa", [&](CHolterReportInterface* p, CDC* dc,
                        CPrintInfo* i) { return p->PrintTWAReport(dc, i, &twa.result, &twa.param); }},
            {"saecg",
             [&](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) {
                 RECT band{};
                 return p->PrintSAECGReport(dc, i, band, leads.x.data(), leads.y.data(), leads.z.data(), 300,
                                            leads.mins, leads.maxs);
             }},
        },
        QStringLiteral("trend_grid"), 2000);
    SetADGain(328);
}

}  // namespace
