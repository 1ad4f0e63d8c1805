// The shared HRV drawing and the HRV time- and frequency-domain pages: the spectrum axis rule,
// band colours at the band limits, deduplicated scatter marks and quadrant counts, the text grid,
// per-segment curves, and the pages on synthetic HRV results (checked through the recording
// paint device, with a render of each kept as a PNG).
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <cstdio>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

constexpr int kHrvRate = 128;

HHRV_Nonlinear_para DfaResult(int k);  // defined beside the DFA axis tests

class HRVPages : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
        ClearHrv();
        WriteLanguage({{49517, "TD whole"},
                       {49518, "TD segment"},
                       {49524, "FD whole"},
                       {49525, "FD segment"},
                       {49540, "Conclusion"},
                       {43553, "Hz"},
                       {12569, "Whole recording"},
                       {12662, "SDNN index"}});
        m_dc.SetBkMode(platform::ui::TRANSPARENT);
    }
    void TearDown() override
    {
        ClearHrv();
        ResetStore();
        WriteLanguage();
    }
    static void ClearHrv()
    {
        CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
        *hrv = CHolterHRVDataManager();
    }
    // An hour record starting `minutes` after midnight-relative sample 0 of the case.
    static void AddHour(int index, int offsetMinutes = 0)
    {
        SHourHRInfo hour;
        hour.Position = (index * 3600 + offsetMinutes * 60) * kHrvRate;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // A 5-minute result whose spectra peak at `peak` ms^2 and whose time domain reads `sdnn`.
    static void AddResult(float peak, float sdnn = 40)
    {
        HHRV_Out_Parameter r{};
        r.Timedomain.SDNN = sdnn;
        r.Timedomain.RMSSD = sdnn / 2;
        r.Timedomain.pNN50 = 10;
        for (HHRV_Spectrum_para* s : {&r.Fredomain.Welch, &r.Fredomain.AR}) {
            s->Count = 129;  // up to 0.5 Hz
            for (int i = 0; i < s->Count; ++i) {
                s->Freq[i] = static_cast<float>(i) * 4.0f / 1024;
                s->PSD[i] = peak * std::exp(-std::pow((s->Freq[i] - 0.1f) / 0.03f, 2.0f));
            }
            s->PSDMax = peak;
        }
        r.Fredomain.FreqCount = 513;
        CHolterDataManager::GetInstance()->GetHRVRst()->Add(r);
    }
    // One hour, one result as the whole-recording result and three RR points with their
    // differences: what the frequency-domain pages draw.
    static void SeedFrequencyPages()
    {
        AddHour(0);
        AddResult(150);
        CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
        HHRV_Out_Parameter* first = nullptr;
        ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
        hrv->GetTotalResult() = *first;
        hrv->GetRRPeriod_N() = {{800, 810}, {800, 810}, {900, 880}};
        hrv->GetRRDiff_N() = {{10, -10}, {-20, 5}, {0, 0}};
    }
    // One hour whose result carries a 20-point DFA, and a few equal sorted RR points: what the
    // nonlinear page draws.
    static void SeedNonlinearPage()
    {
        AddHour(0);
        AddResult(50);
        HHRV_Out_Parameter* first = nullptr;
        ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
        first->Nonlinear = DfaResult(20);
        CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
        hrv->GetSrtRRPeriod_N() = {{800, 800}, {800, 800}, {800, 800}};
        hrv->GetSrtRRDiff_N() = {{0, 0}, {0, 0}};
    }
    static int Count(const RecordingPaintDevice& page, const QString& text)
    {
        const std::vector<QString> texts = page.Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    std::vector<RecordedOp> LinesOf(const QColor& colour) const
    {
        std::vector<RecordedOp> lines;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line))
            if (op.pen.color() == colour) lines.push_back(op);
        return lines;
    }
    RecordingPaintDevice m_page{kA4Width600, kA4Height600, kDpi600};
    DeviceContext m_dc{&m_page};
    CReportPainter m_painter{1.0f, &m_dc};
    CHolterReportGDI m_pages;
};

TEST(HRVSpectrumAxis, TopFollowsTheCeilingOfTheLargestPower)
{
    // c = ceil(P): up to 9 -> 10, 10..99 -> 100, else the next hundred above c. A largest power
    // of 9.2 has c = 10 and so takes the 0..100 axis.
    const struct {
        float largest;
        int top;
    } cases[] = {{0.0f, 10},   {8.7f, 10},    {9.0f, 10},    {9.2f, 100},   {99.0f, 100},
                 {99.6f, 200}, {100.0f, 200}, {150.0f, 200}, {250.0f, 300}, {1234.5f, 1300}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpectrumAxisMax(c.largest), c.top) << c.largest;
        const ChartAxes axes = SpectrumAxes(c.largest);
        EXPECT_EQ(axes.YMax, static_cast<float>(c.top));
        EXPECT_FLOAT_EQ(axes.YStep, c.top / 5.0f);
        EXPECT_FLOAT_EQ(axes.XMax, 0.5f);
        EXPECT_EQ(axes.YTitle, "PSD(ms*ms)");
    }
}

TEST_F(HRVPages, BandColourIsTheFirstLimitTheFrequencyLiesBelow)
{
    // Defaults 0.04, 0.15, 0.4 Hz: the band line of point i takes the colour of freq[i].
    const float freq[] = {0.0f, 0.02f, 0.04f, 0.1f, 0.15f, 0.3f, 0.4f, 0.45f};
    const float power[] = {5, 5, 5, 5, 5, 5, 5, 5};
    const RECT plot{100, 100, 1100, 600};
    const platform::ui::LogPen black{platform::ui::PS_SOLID, 2, RGB(0, 0, 0)};
    m_painter.DrawSpectrumCurve(plot, freq, power, 8, 2000, 10, black, true);
    std::vector<QColor> colours;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line))
        if (op.pen.color() != QColor(Qt::black)) colours.push_back(op.pen.color());
    const std::vector<QColor> expected{QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255),
                                       QColor(0, 0, 255), QColor(0, 255, 0),   QColor(0, 255, 0)};
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(LinesOf(Qt::black).size(), 7u);

    // Without the fill only the curve; a power above the axis is raised to the plot's top.
    m_page.Clear();
    const float tall[] = {5, 500, 5, 5, 5, 5, 5, 5};
    m_painter.DrawSpectrumCurve(plot, freq, tall, 8, 2000, 10, black, false);
    const std::vector<RecordedOp> curve = LinesOf(Qt::black);
    ASSERT_EQ(curve.size(), 7u);
    EXPECT_EQ(m_page.OfKind(RecordedOp::Line).size(), 7u);
    EXPECT_DOUBLE_EQ(std::min(curve[0].line.y1(), curve[0].line.y2()), 100.0);
    m_page.Clear();
    m_painter.DrawSpectrumCurve(plot, freq, power, 1, 2000, 10, black, true);
    EXPECT_TRUE(m_page.Ops().empty());
}

TEST_F(HRVPages, ScatterDrawsEachCellOnceAndCountsQuadrants)
{
    const RECT plot{0, 0, 2000, 2000};
    std::vector<uint8_t> marks;
    int counters[4] = {0, 0, 0, 0};
    // Same pair twice, the origin, then A, B, B, D, C and the axes' borders.
    const std::vector<SRRPeriod> diffs{{-20, 30}, {-20, 30}, {0, 0},  {40, 50}, {10, 10},
                                       {30, -5},  {-7, -9},  {-5, 0}, {0, -4}};
    EXPECT_EQ(m_painter.DrawScatterPoints(plot, diffs, -1000, -1000, 1.0f, 1.0f, marks, counters), 0);
    // A: (-20,30) twice, (-5,0); B: (40,50), (10,10); D: (30,-5); C: (-7,-9), (0,-4).
    EXPECT_EQ(counters[0], 3);
    EXPECT_EQ(counters[1], 2);
    EXPECT_EQ(counters[2], 1);
    EXPECT_EQ(counters[3], 2);
    const std::vector<RecordedOp> strokes = LinesOf(Qt::red);
    EXPECT_EQ(strokes.size(), diffs.size() - 1);  // the repeated pair once; the origin drawn
    const bool originDrawn = std::any_of(strokes.begin(), strokes.end(), [](const RecordedOp& op) {
        return std::lround((op.line.x1() + op.line.x2()) / 2) == 1000 && std::lround(op.line.y1()) == 1000;
    });
    EXPECT_TRUE(originDrawn);

    // A later series of the same chart shares the marks; an empty one draws nothing.
    m_page.Clear();
    EXPECT_EQ(m_painter.DrawScatterPoints(plot, {{-20, 30}}, -1000, -1000, 1.0f, 1.0f, marks, nullptr), 0);
    EXPECT_TRUE(m_page.Ops().empty());
    EXPECT_EQ(m_painter.DrawScatterPoints(plot, {}, -1000, -1000, 1.0f, 1.0f, marks, nullptr), 1);
    // Points at the axis minimum or beyond the range are not drawn.
    EXPECT_EQ(m_painter.DrawScatterPoints(plot, {{0, 500}, {2001, 500}, {-3, 500}}, 0, 0, 1.0f, 1.0f, marks, nullptr),
              0);
    EXPECT_TRUE(m_page.Ops().empty());
}

TEST_F(HRVPages, QuadrantLabelsShowSharesAboveAAndBAndBelowDAndC)
{
    const RECT plot{0, 0, 2000, 2000};
    const int counters[4] = {1, 2, 1, 0};
    m_painter.DrawQuadrantLabels(plot, counters);
    const RecordedOp* shareA = m_page.FindText("25.00%");
    const RecordedOp* labelA = m_page.FindText("A(-,+)");
    const RecordedOp* labelD = m_page.FindText("D(+,-)");
    ASSERT_TRUE(shareA && labelA && labelD);
    EXPECT_LT(shareA->at.y(), labelA->at.y());
    EXPECT_LT(labelA->at.x(), 1000);
    EXPECT_GT(labelD->at.y(), 1000);
    EXPECT_EQ(Count(m_page, "50.00%"), 1);
    EXPECT_EQ(Count(m_page, "0.00%"), 1);

    // No counted point reads 0.00 % everywhere.
    m_page.Clear();
    const int none[4] = {0, 0, 0, 0};
    m_painter.DrawQuadrantLabels(plot, none);
    EXPECT_EQ(Count(m_page, "0.00%"), 4);
}

TEST_F(HRVPages, GridTableFillsRowsColumnByColumn)
{
    std::vector<std::string> texts{"Title"};
    for (int i = 1; i <= 31; ++i)  // the 31st text is past 3 rows x 10 columns and not shown
        texts.push_back("t" + std::to_string(i));
    const RECT rect{0, 0, 1000, 400};  // rows of 100, columns of 100
    EXPECT_EQ(m_painter.DrawGridTable(rect, texts, 10, nullptr, nullptr, true), 0);
    const RecordedOp* t1 = m_page.FindText("t1");
    const RecordedOp* t3 = m_page.FindText("t3");
    const RecordedOp* t4 = m_page.FindText("t4");
    const RecordedOp* title = m_page.FindText("Title");
    ASSERT_TRUE(t1 && t3 && t4 && title);
    EXPECT_EQ(m_page.FindText("t31"), nullptr);
    EXPECT_LT(title->at.y(), 100);
    EXPECT_GT(t1->at.y(), 100);
    EXPECT_LT(t1->at.y(), 200);
    EXPECT_GT(t3->at.y(), 300);  // third row
    EXPECT_NEAR(t4->at.y(), t1->at.y(), 1);
    EXPECT_NEAR(t4->at.x() - t1->at.x(), 100, 1);  // second column
    // The shaded first row and first column.
    std::vector<QRectF> shaded;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
        if (op.FillOnly() && op.brush.color() == QColor(0x87, 0xCE, 0xFA)) shaded.push_back(op.rect);
    EXPECT_EQ(shaded, (std::vector<QRectF>{QRectF(0, 100, 1000, 100), QRectF(0, 100, 100, 300)}));

    m_page.Clear();
    EXPECT_EQ(m_painter.DrawGridTable(rect, {}, 10, nullptr, nullptr, true), -1);
    EXPECT_TRUE(m_page.Ops().empty());
}

TEST_F(HRVPages, SegmentCurveStartsAtItsMinuteAndStaysInTheBand)
{
    // 1500 pixels over 25 hours: one pixel a minute, five between segments.
    const RECT band{100, 1000, 1600, 1100};
    EXPECT_EQ(m_painter.DrawSegmentCurve(band, 0, 100, {}, 37), 1);
    EXPECT_EQ(m_painter.DrawSegmentCurve(band, 0, 100, {50, 100, -5, 250}, 37), 0);
    const std::vector<RecordedOp> lines = LinesOf(Qt::black);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].line.x1(), 137.0);
    EXPECT_DOUBLE_EQ(lines[0].line.y1(), 1050.0);
    EXPECT_DOUBLE_EQ(lines[0].line.x2(), 142.0);
    EXPECT_DOUBLE_EQ(lines[0].line.y2(), 1000.0);  // 100 on the top edge
    EXPECT_DOUBLE_EQ(lines[1].line.y2(), 1100.0);  // a negative value on the bottom edge
    EXPECT_DOUBLE_EQ(lines[2].line.y2(), 1000.0);  // above the range on the top edge
}

TEST_F(HRVPages, TimeDomainCurvesStartAtTheFirstHoursMinute)
{
    AddHour(1, 37);  // 09:37
    for (int k = 0; k < 3; ++k)
        AddResult(50, 250);  // SDNN 250: the middle of its 0..500 band
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    RECT C = info.m_rectDraw;
    {
        CReportPainter painter(CHolterReportGDI::GetLoMetric(&m_dc), &m_dc);
        painter.DrawPageFrame(C, "", &info, kFramePatientBlock);
    }
    m_page.Clear();
    m_pages.PrintHRVTDReport(&m_dc, &info);
    const float s = CHolterReportGDI::GetLoMetric(&m_dc);
    const int left = C.left + static_cast<int>(200 * s) + static_cast<int>(80 * s);
    const float perMinute = static_cast<float>(C.right - left) / 25 / 60;
    // The SDNN curve: two flat five-minute pieces, the first from minute 37 of the first hour.
    std::vector<QLineF> flat;
    for (const RecordedOp& op : LinesOf(Qt::black))
        if (op.line.dy() == 0 && std::abs(op.line.dx() - 5 * perMinute) <= 1.0) flat.push_back(op.line);
    ASSERT_GE(flat.size(), 2u);
    EXPECT_NEAR(flat[0].x1(), left + static_cast<int>(37 * perMinute), 1.0);
}

TEST_F(HRVPages, TimeDomainPagesWithoutHourRecordsShowTheFrameAlone)
{
    AddResult(50);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintHRVTDReport(&m_dc, &info);
    EXPECT_NE(m_page.FindText("TD whole"), nullptr);
    EXPECT_EQ(m_page.FindText("RR(n) ms"), nullptr);
    m_page.Clear();
    m_pages.PrintHRVTDReport(&m_dc, &info, 0);
    EXPECT_EQ(m_page.FindText("RR(n) ms"), nullptr);
    m_page.Clear();
    m_pages.PrintHRVFDReport(&m_dc, &info, 0);
    EXPECT_EQ(m_page.FindText("PSD(ms*ms)"), nullptr);
}

TEST_F(HRVPages, SegmentPageOfSegmentMinusOneShowsTheWholeRecordingTable)
{
    AddHour(0);
    AddResult(50);
    AddResult(50);
    std::vector<std::string> whole, first;
    CHolterHRVDataManager::GetInstance()->GetTimeDomain(whole, -1);
    CHolterHRVDataManager::GetInstance()->GetTimeDomain(first, 0);
    // A text of the whole recording's table that the first segment's table lacks.
    std::string own;
    for (const std::string& text : whole)
        if (!text.empty() && std::find(first.begin(), first.end(), text) == first.end()) own = text;
    ASSERT_FALSE(own.empty());
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintHRVTDReport(&m_dc, &info, -1);
    EXPECT_NE(m_page.FindText(QString::fromStdString(own)), nullptr);
    EXPECT_NE(m_page.FindText("RR(n) ms"), nullptr);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);  // the conclusion box
    // A segment past the results: no table, the box still drawn.
    m_page.Clear();
    m_pages.PrintHRVTDReport(&m_dc, &info, 7);
    EXPECT_EQ(m_page.FindText(QString::fromStdString(own)), nullptr);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
}

TEST_F(HRVPages, HistogramBarsTurnBlackOnlyForAPrinterWithoutColour)
{
    AddHour(0);
    AddResult(50);
    CHolterHRVDataManager::GetInstance()->GetNNIntvalData()[102] = 3000;  // 800 ms
    // The bars of a colour preview (red), then the same bars on a colour and a monochrome printer;
    // the preview of a monochrome printer shows them as it prints them.
    auto barsOf = [&](bool preview, bool colour, const QColor& bar) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, preview);
        info.m_bColor = colour;
        m_pages.PrintHRVTDReport(&m_dc, &info);
        std::vector<QLineF> lines;
        for (const RecordedOp& op : LinesOf(bar))
            lines.push_back(op.line);
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
            if (op.FillOnly() && op.brush.color() == bar)
                lines.push_back(QLineF(op.rect.topLeft(), op.rect.bottomRight()));
        return lines;
    };
    const std::vector<QLineF> preview = barsOf(true, true, Qt::red);
    ASSERT_FALSE(preview.empty());
    EXPECT_TRUE(barsOf(true, false, Qt::red).empty());
    EXPECT_EQ(barsOf(true, false, Qt::black).size(), barsOf(false, false, Qt::black).size());
    EXPECT_EQ(barsOf(false, true, Qt::red), preview);
    EXPECT_TRUE(barsOf(false, false, Qt::red).empty());
    const std::vector<QLineF> mono = barsOf(false, false, Qt::black);
    for (const QLineF& bar : preview)
        EXPECT_NE(std::find(mono.begin(), mono.end(), bar), mono.end());
}

TEST_F(HRVPages, FrequencyPagesDrawSpectraScatterAndTables)
{
    ASSERT_NO_FATAL_FAILURE(SeedFrequencyPages());
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintHRVFDReport(&m_dc, &info);
    EXPECT_NE(m_page.FindText("FD whole"), nullptr);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 2);
    EXPECT_EQ(Count(m_page, "160"), 2);      // a peak of 150 takes the 0..200 axis (labels every 40)
    EXPECT_EQ(LinesOf(Qt::red).size(), 5u);  // two RR marks (one repeated) and three differences
    EXPECT_EQ(Count(m_page, "50.00%"), 2);   // A and D; the origin counts nowhere
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRVFDReport(dc, i); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_fd_whole"));  // kept to be looked at
        ExpectTitle(draw, 49524, 2480, 3508, 300);
    }

    m_page.Clear();
    m_pages.PrintHRVFDReport(&m_dc, &info, 0);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 2);
    EXPECT_FALSE(LinesOf(QColor(0, 0, 255)).empty());  // band lines under the segment spectra
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRVFDReport(dc, i, 0); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_fd_segment"));  // kept to be looked at
        ExpectTitle(draw, 49525, 2480, 3508, 300);
    }
    // A segment without a valid result: no spectra, the tables' box still drawn.
    m_page.Clear();
    m_pages.PrintHRVFDReport(&m_dc, &info, 5);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 0);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
}

// On a black-and-white printer the scatter marks print black: red would come out as a pale
// dithered grey that the thin strokes barely show. Both page sets, frequency and nonlinear pages;
// the preview of such a printer shows them as it prints them.
TEST_F(HRVPages, ScatterMarksTurnBlackOnAPrinterWithoutColour)
{
    ASSERT_NO_FATAL_FAILURE(SeedFrequencyPages());
    HHRV_Out_Parameter* first = nullptr;
    ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
    first->Nonlinear = DfaResult(20);
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    hrv->GetSrtRRPeriod_N() = {{800, 820}, {820, 790}};
    hrv->GetSrtRRDiff_N() = {{20, -30}};
    // The strokes of the marks: one a mark in the direct set, two (a plus) in the image set; the
    // pages draw no other red lines.
    auto marks = [&](const QColor& colour) { return LinesOf(colour).size(); };
    CReportPainterPlus plus(0.25f, &m_dc);
    const QRectF body(0, 0, kA4Width600, kA4Height600);
    const struct {
        const char* page;
        std::function<void(CPrintInfo*)> draw;
        size_t strokes;
    } pages[] = {
        {"frequency", [&](CPrintInfo* i) { m_pages.PrintHRVFDReport(&m_dc, i); }, 5},
        {"nonlinear", [&](CPrintInfo* i) { m_pages.PrintHRVNLReport(&m_dc, i, 0); }, 3},
        {"image frequency", [&](CPrintInfo* i) { report_plus::DrawFrequencyBody(plus, body, i); }, 12},
        {"image nonlinear", [&](CPrintInfo* i) { report_plus::DrawNonlinearBody(plus, body, 0, i); }, 6},
    };
    for (const auto& page : pages) {
        for (const bool preview : {true, false}) {
            SCOPED_TRACE(testing::Message() << page.page << (preview ? ", preview" : ", print"));
            CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, preview);
            info.m_bColor = true;
            m_page.Clear();
            page.draw(&info);
            EXPECT_EQ(marks(Qt::red), page.strokes);
            const size_t blackInColour = marks(Qt::black);
            // The DFA chart's fitted lines (green and yellow) turn black too; their strokes lie
            // on the coloured lines and are not marks.
            std::vector<QLineF> fitted;
            for (const QColor& c : {QColor(0, 0xFF, 0), QColor(0xFF, 0xFF, 0)})
                for (const RecordedOp& op : LinesOf(c))
                    fitted.push_back(op.line);
            info.m_bColor = false;
            m_page.Clear();
            page.draw(&info);
            EXPECT_EQ(marks(Qt::red), 0u);
            auto onFitted = [&](const QLineF& stroke) {
                auto near = [](const QLineF& line, QPointF p) {
                    const QPointF d = line.p2() - line.p1();
                    const double t = std::clamp(QPointF::dotProduct(p - line.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
                    return QLineF(p, line.p1() + t * d).length() < 2;
                };
                return std::any_of(fitted.begin(), fitted.end(),
                                   [&](const QLineF& l) { return near(l, stroke.p1()) && near(l, stroke.p2()); });
            };
            size_t fittedStrokes = 0;
            for (const RecordedOp& op : LinesOf(Qt::black))
                fittedStrokes += onFitted(op.line) ? 1 : 0;
            EXPECT_EQ(marks(Qt::black) - fittedStrokes, blackInColour + page.strokes);
        }
    }
}

// The DFA chart tells its two fitted lines apart by colour (green and yellow); yellow prints as
// a faint grey on a black-and-white printer, green as a mid grey. Without colour both lines print
// black, the long-range one dashed: on the rendered page every column of the first line is dark,
// the second is dark in dashes with at least three gaps. Both page sets; the lines lie off the
// points here so that the circles do not cover their gaps.
TEST_F(HRVPages, DFALinesPrintDarkAndApartWithoutColour)
{
    ASSERT_NO_FATAL_FAILURE(SeedFrequencyPages());
    HHRV_Out_Parameter* first = nullptr;
    ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
    first->Nonlinear = DfaResult(20);
    const float lines[8] = {1.39f, 2.5f, 3.6f, 4.15f, 2.6f, 4.16f, 2.1f, 2.88f};
    std::copy(lines, lines + 8, first->Nonlinear.DFA_Lines);
    CHolterReportGDI direct;
    const struct {
        const char* name;
        CHolterReportInterface* set;
    } sets[] = {{"direct", &direct}, {"image", CPrintManager::GetInstance()}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        auto page = [&](bool colour) {
            return RenderPagePicture(
                [&](CDC* dc, CPrintInfo* i) {
                    i->m_bPreview = false;
                    i->m_bColor = colour;
                    return set.set->PrintHRVNLReport(dc, i, 0);
                },
                2480, 3508, 300, QStringLiteral("dfa_%1_%2").arg(set.name, colour ? "colour" : "gray"));
        };
        const QImage colour = page(true);
        const QImage gray = page(false);
        // Each line's pixels as the colour page draws them; per column, whether the grey page
        // has a dark pixel there.
        const QRgb inks[2] = {qRgb(0, 0xFF, 0), qRgb(0xFF, 0xFF, 0)};
        for (int line = 0; line < 2; ++line) {
            SCOPED_TRACE(line == 0 ? "first line" : "second line");
            std::map<int, bool> columns;
            long greyInk = 0;
            for (int y = 0; y < colour.height(); ++y)
                for (int x = 0; x < colour.width(); ++x) {
                    const QRgb g = gray.pixel(x, y);
                    greyInk += g == inks[line] ? 1 : 0;
                    if (colour.pixel(x, y) == inks[line])
                        columns[x] = columns[x] || qGray(g) < 64;
                }
            EXPECT_EQ(greyInk, 0);  // no green or yellow left
            ASSERT_GT(columns.size(), 200u);
            int dark = 0, gaps = 0;
            bool previous = true;
            for (const auto& [x, isDark] : columns) {
                dark += isDark ? 1 : 0;
                gaps += previous && !isDark ? 1 : 0;
                previous = isDark;
            }
            const double share = static_cast<double>(dark) / static_cast<double>(columns.size());
            std::printf("%s line %d: %zu columns, %.2f dark, %d gaps\n", set.name, line + 1, columns.size(), share,
                        gaps);
            if (line == 0) {
                EXPECT_GE(share, 0.98);
            } else {
                EXPECT_GE(share, 0.5);
                EXPECT_LE(share, 0.85);
                EXPECT_GE(gaps, 3);
            }
        }
    }
}

// The hour-trend grid of the HRV pages is dashed pale red, which a black-and-white printer prints
// as a faint grey that is barely seen. Without colour it must print a visible grey that stays
// lighter than the data over it: on the grey render every pixel the colour page draws in grid red
// is no lighter than grey 180 (pale red is 220) and no darker than the heart-rate trend's min-max
// bars, the lightest ink of the data (measured inside the chart). The pages with the trend (time domain,
// a segment's frequency domain, nonlinear) of both sets.
TEST_F(HRVPages, HourTrendGridPrintsGreyBelowTheDataWithoutColour)
{
    ASSERT_NO_FATAL_FAILURE(SeedNonlinearPage());
    AddHour(1);
    for (int k = 0; k < 11; ++k)
        AddResult(60, 30.0f + static_cast<float>(k));
    AddMinuteRates(120);
    ExpectTrendGridGreyBelowTheData(
        {
            {"td", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintHRVTDReport(dc, i); }},
            {"td_segment",
             [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintHRVTDReport(dc, i, 0); }},
            {"fd_segment",
             [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintHRVFDReport(dc, i, 0); }},
            {"nl", [](CHolterReportInterface* p, CDC* dc, CPrintInfo* i) { return p->PrintHRVNLReport(dc, i, 0); }},
        },
        QStringLiteral("hrv_grid"), 5000);
}

TEST_F(HRVPages, TimeDomainPagesRender)
{
    AddHour(0, 37);
    AddHour(1, 37);
    for (int k = 0; k < 24; ++k)
        AddResult(60, 30.0f + static_cast<float>(k));
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    for (int key = 90; key < 120; ++key) {
        hrv->GetNNIntvalData()[key] = (key - 85) * 200;
        hrv->GetSrtNNIntvalData()[key] = key - 85;
    }
    for (int key = 118; key < 138; ++key) {
        hrv->GetNNDiffirenceData()[key] = 5000;
        hrv->GetSrtNNDiffirenceData()[key] = 100;
    }
    // Kept to be looked at.
    RenderPagePicture([this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRVTDReport(dc, i); }, 2480, 3508, 300,
                      QStringLiteral("hrv_td_whole"));
    RenderPagePicture([this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRVTDReport(dc, i, 3); }, 2480, 3508, 300,
                      QStringLiteral("hrv_td_segment"));
    // What the pages show: the whole recording's page the 20 difference classes as bars (the
    // interval histogram in lines), the segment's page the 30 interval and 20 difference classes
    // as bars; both the two histograms' axes and the hours from 08 round to 08.
    const struct {
        int segment;
        const char* title;
        int bars;
    } cases[] = {{-1, "TD whole", 20}, {3, "TD segment", 30 + 20}};
    for (const auto& c : cases) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        if (c.segment < 0)
            m_pages.PrintHRVTDReport(&m_dc, &info);
        else
            m_pages.PrintHRVTDReport(&m_dc, &info, c.segment);
        int bars = 0;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
            bars += op.FillOnly() && op.brush.color() == QColor(Qt::red) ? 1 : 0;
        EXPECT_EQ(bars, c.bars) << c.title;
        EXPECT_NE(m_page.FindText(c.title), nullptr);
        EXPECT_EQ(Count(m_page, "RR(n) ms"), 1) << c.title;
        EXPECT_EQ(Count(m_page, "RR(n)-RR(n-1) ms"), 1) << c.title;
        EXPECT_EQ(Count(m_page, "08"), 2) << c.title;
        EXPECT_EQ(Count(m_page, "07"), 1) << c.title;
    }
}

// A DFA result of k points with ln n evenly from 1.39 to 4.16; entries past k are stale.
HHRV_Nonlinear_para DfaResult(int k)
{
    HHRV_Nonlinear_para r{};
    r.DFA_Count = k;
    r.DFA_Alpha1 = 1.234f;
    r.DFA_Alpha2 = 0.876f;
    for (int i = 0; i < kDfaSizes; ++i) {
        const bool stale = i >= k;
        r.DFA_LogN[i] = stale ? 9.0f : 1.39f + (4.16f - 1.39f) * static_cast<float>(i) / static_cast<float>(k - 1);
        r.DFA_LogF[i] = stale ? 0.0f : 2.0f + 0.5f * r.DFA_LogN[i];
    }
    const float lines[8] = {1.39f, 2.5f, 2.7f, 3.25f, 2.6f, 4.16f, 3.3f, 4.08f};
    std::copy(lines, lines + 8, r.DFA_Lines);
    return r;
}

TEST(HRVDfaAxes, SpanTheDrawnPointsOnePastEachEnd)
{
    for (int k : {kDfaSizes, 20}) {
        const ChartAxes axes = DFAAxes(DfaResult(k));
        EXPECT_NEAR(axes.XMin, 0.39f, 1e-5) << k;
        EXPECT_NEAR(axes.XMax, 5.16f, 1e-5) << k;  // the stale 9.0 entries are left out
        EXPECT_NEAR(axes.XStep, 1.1925f, 1e-5) << k;
        EXPECT_NEAR(axes.YMin, 2.0f + 0.5f * 1.39f - 1, 1e-5) << k;
        EXPECT_NEAR(axes.YMax, 2.0f + 0.5f * 4.16f + 1, 1e-5) << k;
        EXPECT_EQ(axes.XTitle, "ln(n)(beats)\nDFA:alpha1   1.23,   DFA:alpha2   0.88");
        EXPECT_EQ(axes.YTitle, "ln(F(n)");
    }
}

TEST_F(HRVPages, NonlinearPageDrawsKDfaPointsInsideThePlot)
{
    WriteLanguage({{49526, "NL segment"}, {49540, "Conclusion"}});
    ASSERT_NO_FATAL_FAILURE(SeedNonlinearPage());
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintHRVNLReport(&m_dc, &info, 0);
    EXPECT_NE(m_page.FindText("NL segment"), nullptr);
    EXPECT_EQ(m_page.OfKind(RecordedOp::Ellipse).size(), 20u);
    EXPECT_EQ(LinesOf(Qt::red).size(), 2u);  // one RR mark, one difference mark at the origin
    EXPECT_EQ(Count(m_page, "0.00%"), 4);    // the origin counts nowhere
    EXPECT_EQ(LinesOf(QColor(0, 255, 0)).size(), 1u);
    EXPECT_EQ(LinesOf(QColor(255, 255, 0)).size(), 1u);
    const RecordedOp* yTitle = m_page.FindText("ln(F(n)");
    ASSERT_NE(yTitle, nullptr);
    for (const RecordedOp& dot : m_page.OfKind(RecordedOp::Ellipse))
        EXPECT_GT(dot.rect.top(), yTitle->at.y());
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRVNLReport(dc, i, 0); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_nl_segment"));  // kept to be looked at
        ExpectTitle(draw, 49526, 2480, 3508, 300);
    }
    // No valid result: scatter, table box, no DFA chart.
    m_page.Clear();
    m_pages.PrintHRVNLReport(&m_dc, &info, 4);
    EXPECT_TRUE(m_page.OfKind(RecordedOp::Ellipse).empty());
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
}

class HRV3DPage : public HRVPages {
protected:
    static constexpr int kWidth = kA4Height600;  // landscape
    static constexpr int kHeight = kA4Width600;
    static void StartAt(int hour, int minute)
    {
        CPatientManager* patient = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        patient->GetDiagnosisInfo(info);
        info.Record.BeginRecordTime = (int64_t{45292} << 32) | ((hour * 60 + minute) * 60 * 1000);
        patient->SetDiagnosisInfo(info);
    }
    // The hour labels in drawing order.
    std::vector<QString> HourLabels() const
    {
        std::vector<QString> labels;
        for (const QString& text : m_page.Texts())
            if (text.size() == 5 && text[2] == ':') labels.push_back(text);
        return labels;
    }
};

TEST_F(HRV3DPage, TimeAxisStartsAtTheRecordingStartAndWrapsAtMidnight)
{
    StartAt(22, 40);
    ASSERT_EQ(CDataManager::GetInstance()->GetBeginTime(), "22-40");
    AddResult(150);
    CPrintInfo info = PageInfo(kWidth, kHeight);
    m_pages.PrintHRV3DReport(&m_dc, &info, 0);
    const std::vector<QString> labels = HourLabels();
    ASSERT_EQ(labels.size(), 50u);  // 25 a column
    EXPECT_EQ(labels[0], "22:40");
    EXPECT_EQ(labels[1], "23:40");
    EXPECT_EQ(labels[2], "00:40");
    EXPECT_EQ(labels[24], "22:40");
    EXPECT_EQ(labels[25], "22:40");
}

TEST_F(HRV3DPage, OneSegmentDrawsItsCurveOnTheAxisOfTheLargestPeak)
{
    AddResult(150);
    CPrintInfo info = PageInfo(kWidth, kHeight);
    m_pages.PrintHRV3DReport(&m_dc, &info, 0);
    EXPECT_EQ(Count(m_page, "160"), 2);                       // 0..200 in both columns
    EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), 2u * 128);   // segment 0's curves, 129 points each
    EXPECT_TRUE(m_page.OfKind(RecordedOp::Polygon).empty());  // nothing lies behind it

    // The largest peak of all segments sets the axis; a nearer segment hides the farther.
    m_page.Clear();
    AddResult(40);
    AddResult(1234);
    m_pages.PrintHRV3DReport(&m_dc, &info, 0);
    EXPECT_EQ(Count(m_page, "160"), 0);
    EXPECT_EQ(Count(m_page, "520"), 2);  // 0..1300 in steps of 260
    EXPECT_FALSE(m_page.OfKind(RecordedOp::Polygon).empty());
    EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), 3u * 2 * 128);
}

TEST_F(HRV3DPage, MonochromePrinterDrawsTheWaterfallBlack)
{
    AddResult(50);
    const struct {
        bool preview;
        bool colour;
        size_t blue;
    } cases[] = {{true, true, 256}, {true, false, 0}, {false, true, 256}, {false, false, 0}};
    for (const auto& c : cases) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kWidth, kHeight, 1, 1, c.preview);
        info.m_bColor = c.colour;
        m_pages.PrintHRV3DReport(&m_dc, &info, 0);
        EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), c.blue) << c.preview << c.colour;
    }
}

TEST_F(HRV3DPage, NoResultsLeaveTheFrameAndADayFillsTheColumn)
{
    CPrintInfo info = PageInfo(kWidth, kHeight);
    m_pages.PrintHRV3DReport(&m_dc, &info, 0);
    EXPECT_TRUE(HourLabels().empty());
    for (int k = 0; k < 300; ++k)
        AddResult(20.0f + static_cast<float>(k % 40));
    m_page.Clear();
    m_pages.PrintHRV3DReport(&m_dc, &info, 0);
    // Nothing past the day: every curve stays inside the page's content.
    for (const RecordedOp& op : LinesOf(QColor(0, 0, 255)))
        EXPECT_GT(std::min(op.line.y1(), op.line.y2()), 0.0);
    EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), 288u * 2 * 128);
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintHRV3DReport(dc, i, 1); };
        RenderPagePicture(draw, 3508, 2480, 300, QStringLiteral("hrv_3d"));  // kept to be looked at
        ExpectTitle(draw, 49527, 3508, 2480, 300);
    }
}

// Day and night series of the sleep view: 156 ms and 1508 ms fall off the 200..1500 ms axis,
// 203 ms and 1398 ms stand on it; two equal RR pairs; one night difference point in D.
void FillSleepSeries()
{
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    hrv->GetDayNNIntvalData() = {{20, 5000}, {26, 5000}, {179, 5000}, {193, 5000}};
    hrv->GetDaySeries()[RR_N] = {{800, 820}, {800, 820}};
    hrv->GetNightSeries()[DIFF_N] = {{20, -20}};
}

TEST_F(HRV3DPage, ImageSetDrawsTheSameWaterfall)
{
    // The image set's 3-D page, checked through its painter: 25 hour labels a column from the
    // recording start, segment 0 drawn on the axis of the largest peak, black on a printer
    // without colour, at most a day of segments.
    StartAt(22, 40);
    AddResult(150);
    const QRectF content(100, 400, kWidth - 200, kHeight - 600);
    auto draw = [&](const CPrintInfo* info) {
        m_page.Clear();
        CReportPainterPlus painter(static_cast<float>(kDpi600) / 254, &m_dc);
        report_plus::DrawSpectrum3D(painter, content, info);
    };
    draw(nullptr);
    const std::vector<QString> labels = HourLabels();
    ASSERT_EQ(labels.size(), 50u);
    EXPECT_EQ(labels[0], "22:40");
    EXPECT_EQ(labels[2], "00:40");
    EXPECT_EQ(labels[24], "22:40");
    EXPECT_EQ(Count(m_page, "160"), 2);
    EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), 2u * 128);
    CPrintInfo mono = PageInfo(kWidth, kHeight, 1, 1, false);
    mono.m_bColor = false;
    draw(&mono);
    EXPECT_TRUE(LinesOf(QColor(0, 0, 255)).empty());
    EXPECT_EQ(LinesOf(QColor(0, 0, 0)).size() >= 2u * 128, true);
    for (int k = 0; k < 299; ++k)
        AddResult(20.0f + static_cast<float>(k % 40));
    draw(nullptr);
    EXPECT_EQ(LinesOf(QColor(0, 0, 255)).size(), 288u * 2 * 128);
    for (const RecordedOp& op : LinesOf(QColor(0, 0, 255)))
        EXPECT_GT(std::min(op.line.y1(), op.line.y2()), content.top());
    {
        const PageDraw draw = [](CDC* dc, CPrintInfo* i) { return CPrintManager::GetInstance()->PrintHRV3DReport(dc, i, 0); };
        RenderPagePicture(draw, 3508, 2480, 300, QStringLiteral("image_hrv_3d"));  // kept to be looked at
        ExpectTitle(draw, 49527, 3508, 2480, 300);
    }
}

TEST_F(HRVPages, ImageSleepPageInBothForms)
{
    FillSleepSeries();
    const struct {
        bool preview;
        bool colour;
        QColor bar;
    } cases[] = {{true, true, Qt::red}, {true, false, Qt::black}, {false, false, Qt::black}};
    for (const auto& c : cases) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, c.preview);
        info.m_bColor = c.colour;
        CReportPainterPlus painter(static_cast<float>(kDpi600) / 254, &m_dc);
        report_plus::DrawSleepRRCharts(painter, QRectF(100, 400, kA4Width600 - 200, kA4Height600 - 800), &info);
        // Only the intervals on the 200..1500 ms axis stand as bars.
        int bars = 0;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
            bars += op.FillOnly() && op.brush.color() == c.bar && op.rect.width() < 100 && op.rect.height() > 50 ? 1 : 0;
        EXPECT_EQ(bars, 2) << c.preview;
    }
    EXPECT_EQ(Count(m_page, "100.00%"), 1);
    for (int mode : {0, 1})
        {
            const PageDraw draw = [mode](CDC* dc, CPrintInfo* i) { return CPrintManager::GetInstance()->PrintSleepReport(dc, i, mode); };
            RenderPagePicture(draw, 2480, 3508, 300, mode == 0 ? QStringLiteral("image_hrv_sleep_view") : QStringLiteral("image_hrv_sleep_report"));  // kept to be looked at
            ExpectTitle(draw, mode == 0 ? 49530u : 49529u, 2480, 3508, 300);
        }
}

TEST_F(HRVPages, RiskTableOf77TextsHas19RowsInFourColumns)
{
    std::vector<std::string> texts{"Risk"};
    for (int i = 1; i < 77; ++i)
        texts.push_back("r" + std::to_string(i));
    const RECT table{0, 0, 5000, 2000};  // rows of 100, column unit 1000
    m_painter.DrawRiskTable(table, texts, nullptr, nullptr);
    const RecordedOp* first = m_page.FindText("r1");
    const RecordedOp* last = m_page.FindText("r19");
    const RecordedOp* next = m_page.FindText("r20");
    const RecordedOp* mark = m_page.FindText("r58");
    ASSERT_TRUE(first && last && next && mark);
    EXPECT_NEAR(last->at.y() - first->at.y(), 18 * 100, 1);
    EXPECT_NEAR(next->at.y(), first->at.y(), 1);
    EXPECT_GT(next->at.x(), 2000);  // column 1 starts two units in
    EXPECT_GT(mark->at.x(), 4000);
    // Rules under every cell but the first of the last two columns.
    EXPECT_EQ(m_page.OfKind(RecordedOp::Line).size(), 2u * 18);
    m_page.Clear();
    m_painter.DrawRiskTable(table, {"Risk", "a", "b"}, nullptr, nullptr);  // n = 0: the title only
    EXPECT_EQ(m_page.Texts(), std::vector<QString>{"Risk"});
}

TEST_F(HRVPages, StatisticsPageTwoListsSegments42To83)
{
    WriteLanguage({{49528, "HRV statistics"}});
    for (int k = 0; k < 90; ++k)
        AddResult(50);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 2, 3);
    m_pages.PrintHRVStatics(&m_dc, &info);
    EXPECT_NE(m_page.FindText("HRV statistics"), nullptr);
    // 08:00 + 42 x 5 min = 11:30; segment 83 ends 08:00 + 84 x 5 min = 15:00.
    EXPECT_NE(m_page.FindText("11:30 - 11:35"), nullptr);
    EXPECT_NE(m_page.FindText("14:55 - 15:00"), nullptr);
    EXPECT_EQ(m_page.FindText("11:25 - 11:30"), nullptr);
    EXPECT_EQ(m_page.FindText("15:00 - 15:05"), nullptr);
    EXPECT_EQ(m_pages.GetHRVStaticsPage(), 3);
}

TEST_F(HRVPages, SleepViewFormDrawsOnlyIntervalsOnItsAxis)
{
    FillSleepSeries();
    const struct {
        bool preview;
        bool colour;
        QColor bar;
    } cases[] = {{true, true, Qt::red}, {true, false, Qt::black}, {false, false, Qt::black}};
    for (const auto& c : cases) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, c.preview);
        info.m_bColor = c.colour;
        m_pages.PrintSleepReport(&m_dc, &info, 0);
        std::vector<QRectF> bars;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
            if (op.FillOnly() && op.brush.color() == c.bar && op.rect.width() < 100 && op.rect.height() > 50)
                bars.push_back(op.rect);
        ASSERT_EQ(bars.size(), 2u) << c.preview;
        // (179 - 25.6) keys of 7.8125 ms: 1198.4 of the axis' 1300 ms right of the first.
        const double perMs = (bars[1].left() - bars[0].left()) / ((179 - 26) * 7.8125);
        EXPECT_NEAR((bars[1].left() - bars[0].left() + 0.4 * 7.8125 * perMs) / perMs, 1198.4, 2.0);
    }
    EXPECT_EQ(Count(m_page, "100.00%"), 1);  // the night's one difference point, in D
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintSleepReport(dc, i, 0); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_sleep_view"));  // kept to be looked at
        ExpectTitle(draw, 49530, 2480, 3508, 300);
    }
}

TEST_F(HRVPages, SleepReportFormAndRiskPageRender)
{
    AddResult(80);
    HHRV_Out_Parameter* first = nullptr;
    ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    hrv->GetTotalResult() = hrv->GetDayResult() = hrv->GetNightResult() = *first;
    hrv->GetNightResult().Fredomain.AR.PSDMax = 250;
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintSleepReport(&m_dc, &info, 1);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 6);
    EXPECT_EQ(Count(m_page, "240"), 1);  // 250 -> 0..300 in steps of 60
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintSleepReport(dc, i, 1); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_sleep_report"));  // kept to be looked at
        ExpectTitle(draw, 49529, 2480, 3508, 300);
    }
    {
        const PageDraw draw = [this](CDC* dc, CPrintInfo* i) { return m_pages.PrintSleepRiskReport(dc, i); };
        RenderPagePicture(draw, 2480, 3508, 300, QStringLiteral("hrv_sleep_risk"));  // kept to be looked at
        ExpectTitle(draw, 49660, 2480, 3508, 300);
    }
}

// The image-drawing page set: the same list page and risk table drawn with the float painter.
TEST_F(HRVPages, ImageStatisticsPageTwoListsSegments42To83)
{
    for (int k = 0; k < 90; ++k)
        AddResult(50);
    CReportPainterPlus plus(0.2f, &m_dc);  // small fonts reach the device as text
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 2, 3);
    report_plus::DrawHRVStatisticsBody(plus, QRectF(0, 0, kA4Width600, kA4Height600), &info);
    EXPECT_NE(m_page.FindText("11:30 - 11:35"), nullptr);
    EXPECT_NE(m_page.FindText("14:55 - 15:00"), nullptr);
    EXPECT_EQ(m_page.FindText("11:25 - 11:30"), nullptr);
    EXPECT_EQ(m_page.FindText("15:00 - 15:05"), nullptr);
    EXPECT_NE(m_page.FindText("TINN(ms)"), nullptr);
    EXPECT_EQ(Count(m_page, "LFnorm %"), 2);  // AR and Welch
    EXPECT_EQ(CPrintManager::GetInstance()->GetHRVStaticsPage(), 3);
}

TEST_F(HRVPages, ImageRiskTableSetsItsCellsOnTheBottomOfTheirRows)
{
    std::vector<std::string> texts{"Risk"};
    for (int i = 1; i < 77; ++i)
        texts.push_back("r" + std::to_string(i));
    CReportPainterPlus plus(1.0f, &m_dc);
    QFont font;
    font.setPointSizeF(4);
    report_plus::DrawRiskTable(plus, QRectF(0, 0, 5000, 2000), texts, font, font);  // rows of 100
    const RecordedOp* title = m_page.FindText("Risk");
    const RecordedOp* first = m_page.FindText("r1");
    const RecordedOp* last = m_page.FindText("r19");
    const RecordedOp* next = m_page.FindText("r20");
    const RecordedOp* mark = m_page.FindText("r58");
    ASSERT_TRUE(title && first && last && next && mark);
    EXPECT_NEAR(last->at.y() - first->at.y(), 18 * 100, 1);
    EXPECT_NEAR(next->at.y(), first->at.y(), 1);
    // The title is centred in its row, the cells sit low in theirs (baseline within a row's
    // bottom quarter).
    EXPECT_LT(title->at.y(), 100);
    EXPECT_GT(first->at.y(), 175);
    EXPECT_LE(first->at.y(), 200);
    EXPECT_GT(next->at.x(), 2000);
    EXPECT_GT(mark->at.x(), 4000);
    EXPECT_EQ(m_page.OfKind(RecordedOp::Line).size(), 2u * 18);
    m_page.Clear();
    report_plus::DrawRiskTable(plus, QRectF(0, 0, 5000, 2000), {"Risk", "a", "b"}, font, font);
    EXPECT_EQ(m_page.Texts(), std::vector<QString>{"Risk"});
}

TEST_F(HRVPages, ImageCurveAndGridKeepTheDirectArithmeticInFloat)
{
    CReportPainterPlus plus(1.0f, &m_dc);
    // 1500 pixels over 25 hours: one pixel a minute, five between segments.
    const QRectF band(100, 1000, 1500, 100);
    report_plus::DrawSegmentCurve(plus, band, 0, 100, {50, 100, -5, 250}, 37);
    const std::vector<RecordedOp> lines = LinesOf(Qt::black);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, QLineF(137, 1050, 142, 1000));  // 100 on the top edge
    EXPECT_DOUBLE_EQ(lines[1].line.y2(), 1100.0);            // a negative value on the bottom edge
    EXPECT_DOUBLE_EQ(lines[2].line.y2(), 1000.0);            // above the range on the top edge

    m_page.Clear();
    std::vector<std::string> texts{"Title"};
    for (int i = 1; i <= 31; ++i)  // the 31st text is past 3 rows x 10 columns and not shown
        texts.push_back("t" + std::to_string(i));
    QFont font;
    font.setPointSizeF(4);
    EXPECT_EQ(report_plus::DrawGridTable(plus, QRectF(0, 0, 1000, 400), texts, 10, font, font), 0);
    const RecordedOp* t1 = m_page.FindText("t1");
    const RecordedOp* t3 = m_page.FindText("t3");
    const RecordedOp* t4 = m_page.FindText("t4");
    ASSERT_TRUE(t1 && t3 && t4);
    EXPECT_EQ(m_page.FindText("t31"), nullptr);
    EXPECT_GT(t1->at.y(), 100);
    EXPECT_LT(t1->at.y(), 200);
    EXPECT_GT(t3->at.y(), 300);
    EXPECT_NEAR(t4->at.y(), t1->at.y(), 1);
    EXPECT_NEAR(t4->at.x() - t1->at.x(), 100, 1);
    // No shading in the image set.
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
        EXPECT_NE(op.brush.color(), QColor(0x87, 0xCE, 0xFA));
    m_page.Clear();
    EXPECT_EQ(report_plus::DrawGridTable(plus, QRectF(0, 0, 1000, 400), {}, 10, font, font), -1);
    EXPECT_TRUE(m_page.Ops().empty());
}

TEST_F(HRVPages, ImageTimeDomainPages)
{
    AddHour(1, 37);  // 09:37
    for (int k = 0; k < 3; ++k)
        AddResult(50, 250);
    CHolterHRVDataManager::GetInstance()->GetNNIntvalData()[102] = 3000;  // 800 ms
    const QRectF body(0, 0, kA4Width600, kA4Height600);
    const float s = 0.25f;  // small fonts reach the device as text
    CReportPainterPlus plus(s, &m_dc);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, true);
    report_plus::DrawTimeDomainBody(plus, body, &info);
    // The SDNN curve: flat five-minute pieces from minute 37 of the first hour, right of the
    // title and scale columns (200 and 50 x scale).
    const double left = static_cast<int>(200 * s) + static_cast<int>(50 * s);
    const double perMinute = (kA4Width600 - left) / 25 / 60;
    std::vector<QLineF> flat;
    for (const RecordedOp& op : LinesOf(Qt::black))
        if (op.line.dy() == 0 && std::abs(op.line.dx() - 5 * perMinute) < 1e-3)
            flat.push_back(op.line);
    ASSERT_GE(flat.size(), 2u);
    EXPECT_NEAR(flat[0].x1(), left + 37 * perMinute, 1e-3);
    // Red histogram bars 0.7 of a key wide on a preview.
    int red = 0;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
        red += op.brush.color() == QColor(0xFF, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, 1);
    EXPECT_NE(m_page.FindText("RR(n) ms"), nullptr);

    // The segment page of segment -1 shows the whole recording's table and the conclusion box;
    // a segment past the results has no table but keeps the box.
    std::vector<std::string> whole, first;
    CHolterHRVDataManager::GetInstance()->GetTimeDomain(whole, -1);
    CHolterHRVDataManager::GetInstance()->GetTimeDomain(first, 0);
    std::string own;
    for (const std::string& text : whole)
        if (!text.empty() && std::find(first.begin(), first.end(), text) == first.end())
            own = text;
    ASSERT_FALSE(own.empty());
    m_page.Clear();
    report_plus::DrawTimeDomainSegmentBody(plus, body, &info, -1);
    EXPECT_NE(m_page.FindText(QString::fromStdString(own)), nullptr);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
    m_page.Clear();
    report_plus::DrawTimeDomainSegmentBody(plus, body, &info, 7);
    EXPECT_EQ(m_page.FindText(QString::fromStdString(own)), nullptr);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
    // A real print without colour: the bars turn black.
    m_page.Clear();
    CPrintInfo mono = PageInfo(kA4Width600, kA4Height600, 1, 1, false);
    mono.m_bColor = false;
    report_plus::DrawTimeDomainBody(plus, body, &mono);
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Rect))
        EXPECT_NE(op.brush.color(), QColor(0xFF, 0, 0));
}

TEST_F(HRVPages, ImageTimeDomainPagesWithoutHourRecordsShowTheFrameAlone)
{
    AddResult(50);
    CReportPainterPlus plus(1.0f, &m_dc);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    report_plus::DrawTimeDomainBody(plus, QRectF(0, 0, 2000, 3000), &info);
    report_plus::DrawTimeDomainSegmentBody(plus, QRectF(0, 0, 2000, 3000), &info, 0);
    EXPECT_TRUE(m_page.Ops().empty());
}

TEST_F(HRVPages, ImageSpectrumBandsAndScatterMarks)
{
    CReportPainterPlus plus(1.0f, &m_dc);
    // Limits 0.04, 0.15, 0.4 Hz: below the first red, at it yellow, at LF blue, at HF dark green.
    const float freq[] = {0.0f, 0.02f, 0.04f, 0.15f, 0.4f};
    const float power[] = {5, 5, 5, 5, 5};
    report_plus::DrawSpectrumCurve(plus, QRectF(100, 100, 1000, 500), freq, power, 5, 2000, 10,
                                   QPen(QColor(0, 0, 0), 2), true);
    std::vector<QColor> colours;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line))
        if (op.pen.color() != QColor(Qt::black))
            colours.push_back(op.pen.color());
    const std::vector<QColor> expected{QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 0, 255), QColor(0, 0x80, 0)};
    EXPECT_EQ(colours, expected);

    // Every point gets its plus mark (two strokes), repeated or at the axis minimum; the origin
    // of the difference plot is drawn but counted nowhere.
    m_page.Clear();
    const std::vector<SRRPeriod> points{{-10, 10}, {10, 10}, {10, 10}, {10, -10}, {-10, -10}, {0, 0}};
    float counters[4] = {0, 0, 0, 0};
    report_plus::DrawScatterPoints(plus, QRectF(0, 0, 2000, 2000), points, -1000, -1000, 1, 1, counters);
    EXPECT_EQ(LinesOf(QColor(0xFF, 0, 0)).size(), 2u * points.size());
    EXPECT_EQ(std::vector<float>(counters, counters + 4), (std::vector<float>{1, 2, 1, 1}));
    m_page.Clear();
    report_plus::DrawScatterPoints(plus, QRectF(0, 0, 2000, 2000), std::vector<SRRPeriod>{SRRPeriod{0, 0}}, 0, 0, 1,
                                   1, nullptr);
    EXPECT_EQ(LinesOf(QColor(0xFF, 0, 0)).size(), 2u);  // at the axis minimum

    // Shares above A and B, below D and C; no counted point reads 0.00 %.
    QFont font;
    font.setPointSizeF(4);
    m_page.Clear();
    report_plus::DrawQuadrantLabels(plus, QRectF(0, 0, 2000, 2000), counters, font);
    const RecordedOp* a = m_page.FindText("20.00%");
    const RecordedOp* b = m_page.FindText("40.00%");
    const RecordedOp* aName = m_page.FindText("A(-,+)");
    const RecordedOp* dName = m_page.FindText("D(+,-)");
    ASSERT_TRUE(a && b && aName && dName);
    EXPECT_LT(a->at.y(), aName->at.y());
    EXPECT_GT(b->at.x(), 1000);
    EXPECT_GT(dName->at.y(), 1000);
    m_page.Clear();
    const float none[4] = {0, 0, 0, 0};
    report_plus::DrawQuadrantLabels(plus, QRectF(0, 0, 2000, 2000), none, font);
    EXPECT_EQ(Count(m_page, "0.00%"), 4);
}

TEST_F(HRVPages, ImageFrequencyPages)
{
    ASSERT_NO_FATAL_FAILURE(SeedFrequencyPages());
    CReportPainterPlus plus(0.25f, &m_dc);  // small fonts reach the device as text
    const QRectF body(0, 0, kA4Width600, kA4Height600);
    report_plus::DrawFrequencyBody(plus, body);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 2);
    EXPECT_EQ(Count(m_page, "160"), 2);               // a peak of 150 takes the 0..200 axis
    EXPECT_EQ(LinesOf(QColor(0xFF, 0, 0)).size(), 12u);  // six plus marks, the repeated pair too
    EXPECT_EQ(Count(m_page, "50.00%"), 2);            // A and D; the origin counts nowhere
    m_page.Clear();
    report_plus::DrawFrequencySegmentBody(plus, body, 0);
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 2);
    EXPECT_FALSE(LinesOf(QColor(0, 0, 255)).empty());
    m_page.Clear();
    report_plus::DrawFrequencySegmentBody(plus, body, 5);  // no valid result: no spectra, the box
    EXPECT_EQ(Count(m_page, "PSD(ms*ms)"), 0);
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
}

TEST_F(HRVPages, ImageNonlinearPageMarksEveryPointAndDrawsKDfaPoints)
{
    ASSERT_NO_FATAL_FAILURE(SeedNonlinearPage());
    CReportPainterPlus plus(0.25f, &m_dc);  // small fonts reach the device as text
    const QRectF body(0, 0, kA4Width600, kA4Height600);
    report_plus::DrawNonlinearBody(plus, body, 0);
    EXPECT_EQ(m_page.OfKind(RecordedOp::Ellipse).size(), 20u);
    EXPECT_EQ(LinesOf(Qt::red).size(), 2u * 5);  // a plus mark for every point, repeated or not
    EXPECT_EQ(Count(m_page, "0.00%"), 4);        // the origin counts nowhere
    EXPECT_EQ(LinesOf(QColor(0, 255, 0)).size(), 1u);
    EXPECT_EQ(LinesOf(QColor(255, 255, 0)).size(), 1u);
    EXPECT_NE(m_page.FindText("ln(F(n)"), nullptr);
    // Every point inside the DFA area: the lower left two fifths of the chart block.
    const double gap = 30 * 0.25;
    const double top = 0.25 * kA4Height600 + gap, v = (0.65 * kA4Height600 - gap) / 5;
    const QRectF area(0, top + 3 * v, (kA4Width600 - gap) / 2, 2 * v - gap);
    for (const RecordedOp& dot : m_page.OfKind(RecordedOp::Ellipse))
        EXPECT_TRUE(area.contains(dot.rect.center())) << dot.rect.center().x() << " " << dot.rect.center().y();
    m_page.Clear();
    report_plus::DrawNonlinearBody(plus, body, 4);  // no valid result: no DFA chart, the box
    EXPECT_TRUE(m_page.OfKind(RecordedOp::Ellipse).empty());
    EXPECT_NE(m_page.FindText("Conclusion"), nullptr);
}

TEST_F(HRVPages, ImagePagesPrintTheirTitlesAndData)
{
    // 24 hours of 5-minute results: the trend bands are plotted across the day.
    for (int k = 0; k < 288; ++k)
        AddResult(50, 20 + static_cast<float>(k % 40));
    CPrintManager* set = CPrintManager::GetInstance();
    for (int hour = 0; hour < 24; ++hour)
        AddHour(hour);
    HHRV_Out_Parameter* first = nullptr;
    ASSERT_TRUE(CHolterDataManager::GetInstance()->GetHRVRst()->GetAt(0, nullptr, &first));
    first->Nonlinear = DfaResult(20);
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    hrv->GetTotalResult() = *first;
    hrv->GetRRPeriod_N() = {{800, 810}, {850, 830}, {900, 880}};
    hrv->GetRRDiff_N() = {{10, -10}, {-20, 5}, {30, 20}};
    hrv->GetSrtRRPeriod_N() = {{800, 820}, {820, 790}, {790, 805}};
    hrv->GetSrtRRDiff_N() = {{20, -30}, {-30, 15}};
    constexpr int w = 2480, h = 3508, dpi = 300;
    const struct {
        const char* name;
        unsigned title;
        PageDraw draw;
    } pages[] = {
        {"image_hrv_td_whole", 49517, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVTDReport(dc, i); }},
        {"image_hrv_td_segment", 49518, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVTDReport(dc, i, 3); }},
        {"image_hrv_fd_whole", 49524, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVFDReport(dc, i); }},
        {"image_hrv_fd_segment", 49525, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVFDReport(dc, i, 3); }},
        {"image_hrv_nl_segment", 49526, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVNLReport(dc, i, 0); }},
        {"image_hrv_statistics", 49528, [set](CDC* dc, CPrintInfo* i) { return set->PrintHRVStatics(dc, i); }},
        {"image_hrv_sleep_risk", 49660, [set](CDC* dc, CPrintInfo* i) { return set->PrintSleepRiskReport(dc, i); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        RenderPagePicture(page.draw, w, h, dpi, QString::fromLatin1(page.name));  // kept to be looked at
        ExpectTitle(page.draw, page.title, w, h, dpi);
    }
    // The day's results: the time-domain trend bands across the plotted day (the plot spans the
    // page's width less its frames), and the statistics list's rows down the page.
    const auto keep = *CHolterDataManager::GetInstance()->GetHRVRst();
    auto clearResults = [] { CHolterDataManager::GetInstance()->GetHRVRst()->Clear(); };
    const QRect trend = DataArea(pages[0].draw, clearResults, w, h, dpi);
    *CHolterDataManager::GetInstance()->GetHRVRst() = keep;
    EXPECT_GT(trend.width(), w * 8 / 10) << trend.left() << ".." << trend.right();
    const QRect rows = DataArea(pages[5].draw, clearResults, w, h, dpi);
    *CHolterDataManager::GetInstance()->GetHRVRst() = keep;
    EXPECT_GT(rows.height(), h / 2) << rows.top() << ".." << rows.bottom();
    // The scatter marks of the whole recording's frequency page and the segment's nonlinear page:
    // in the lower half of the page, in both plots (left and right half).
    const QRect scatter = DataArea(
        pages[2].draw, [hrv] { hrv->GetRRPeriod_N().clear(), hrv->GetRRDiff_N().clear(); }, w, h, dpi);
    EXPECT_LT(scatter.left(), w / 2);
    EXPECT_GT(scatter.right(), w / 2);
    EXPECT_GT(scatter.top(), h / 3);
    const QRect segmentScatter = DataArea(
        pages[4].draw, [hrv] { hrv->GetSrtRRPeriod_N().clear(), hrv->GetSrtRRDiff_N().clear(); }, w, h, dpi);
    EXPECT_LT(segmentScatter.left(), w / 2);
    EXPECT_GT(segmentScatter.right(), w / 2);
    std::printf("trend [%d..%d], list rows [%d..%d], scatter [%d..%d]x[%d..%d], segment scatter [%d..%d]\n",
                trend.left(), trend.right(), rows.top(), rows.bottom(), scatter.left(), scatter.right(), scatter.top(),
                scatter.bottom(), segmentScatter.left(), segmentScatter.right());
}

}  // namespace
