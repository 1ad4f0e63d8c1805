// The pacing, QT and ST pages on synthetic results: the RR histogram's scale, bar height and bar
// colour, the pacing and QT table columns, the ST event list's paging and numbering, the ST
// criteria texts, the ST trend bands per channel with and without the parameter box, and the
// time-in-band table's columns.
#include "ReportTestSupport.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

constexpr int kRate = 128;  // the test case's sample rate

class PacingQTSTPages : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
    }
    void TearDown() override
    {
        ResetStore();
        WriteLanguage();
    }
    // `count` normal beats whose RR interval is `ms` milliseconds, after the beats already there.
    static void AddBeats(int count, int ms)
    {
        auto* beats = CHolterDataManager::GetInstance()->GetQrsRst();
        static int r = 0;
        if (beats->GetSize() == 0)
            r = 0;
        for (int k = 0; k < count; ++k) {
            tagDecResult beat;
            r += ms * kRate / 1000;
            beat.R = r;
            beat.RR = ms * kRate / 1000;
            beats->AddKey(beat.R, beat);
        }
    }
    static void AddHour(int index, int meanRate, int minQT, int meanQT, int maxQT)
    {
        SHourHRInfo hour;
        hour.Position = index * 3600 * kRate;
        hour.Beats = 4000;
        hour.MeanHR = meanRate;
        hour.MinQT = minQT;
        hour.MeanQT = meanQT;
        hour.MaxQT = maxQT;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    static void AddSTEvent(int channel, int begin, int seconds, int level, int burden)
    {
        HolterSTEventMap* store = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* events = nullptr;
        if (!store->FindKey(channel, &events)) {
            store->AddKey(channel, CHolterMapData<SSTEvent>());
            store->FindKey(channel, &events);
        }
        SSTEvent event;
        event.Begin = begin;
        event.End = begin + seconds * kRate;
        event.STLevel = level;
        event.STBurden = burden;
        event.Channel = channel;
        events->AddKey(begin, event);
    }
    static bool Has(const RecordingPaintDevice& page, const QString& text)
    {
        const std::vector<QString> texts = page.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The first text run that is exactly `text`, or null.
    static const RecordedOp* Exact(const RecordingPaintDevice& page, const QString& text)
    {
        for (const RecordedOp& op : page.Ops())
            if (op.kind == RecordedOp::Text && op.text == text)
                return &op;
        return nullptr;
    }
    // The filled rectangles of one colour.
    static std::vector<QRectF> Bars(const RecordingPaintDevice& page, const QColor& colour)
    {
        std::vector<QRectF> bars;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Rect))
            if (op.brush.style() == Qt::SolidPattern && op.brush.color() == colour)
                bars.push_back(op.rect);
        return bars;
    }
    RecordingPaintDevice m_page{kA4Width600, kA4Height600, kDpi600};
    DeviceContext m_dc{&m_page};
    CHolterReportGDI m_pages;
};

TEST_F(PacingQTSTPages, HistogramScaleFollowsTheLargestBin)
{
    struct Case {
        int beats;               // in the 1000 ms bin
        std::vector<const char*> labels;  // y labels of y max / 5 steps
        const char* absent;      // a label of the other scale
    } cases[] = {
        {0, {"40", "80", "120", "160"}, "320"},  // no RR data: axes of 0..200 only
        {1, {"40", "80", "120", "160"}, "320"},
        {250, {"80", "160", "240", "320"}, "120"},  // 250 / 100 + 2 = 4: 0..400
    };
    for (const Case& c : cases) {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
        AddBeats(c.beats, 1000);
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        EXPECT_EQ(m_pages.PrintPaceData(&m_dc, &info), 0);
        for (const char* label : c.labels)
            EXPECT_TRUE(Has(m_page, QString::fromLatin1(label))) << c.beats << " " << label;
        EXPECT_FALSE(Has(m_page, QString::fromLatin1(c.absent))) << c.beats;
        const std::vector<QRectF> bars = Bars(m_page, Qt::red);
        ASSERT_EQ(bars.size(), c.beats > 0 ? 1u : 0u) << c.beats;
        if (c.beats != 1)
            continue;
        // One beat on a 0..200 axis: a bar of the plot's height / 200, standing on the x axis.
        const QRectF bar = bars.front();
        double plotHeight = 0;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Line))
            if (op.line.x1() == op.line.x2() && std::abs(op.line.y1() - bar.bottom()) < 1.5 &&
                op.line.y2() < op.line.y1())
                plotHeight = std::max(plotHeight, op.line.y1() - op.line.y2());
        ASSERT_GT(plotHeight, 1000);
        EXPECT_NEAR(bar.height(), std::floor(plotHeight / 200), 1.0);
    }
}

TEST_F(PacingQTSTPages, BarsTurnBlackOnlyForAPrinterWithoutColour)
{
    AddBeats(5, 800);
    struct Case {
        bool preview;
        bool colourPrinter;
        QColor bar;
    } cases[] = {
        {true, true, Qt::red},
        {true, false, Qt::black},  // the preview shows what the printer prints
        {false, true, Qt::red},
        {false, false, Qt::black},
    };
    for (const Case& c : cases) {
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600, 1, 1, c.preview);
        info.m_bColor = c.colourPrinter;
        m_pages.PrintPaceData(&m_dc, &info);
        EXPECT_EQ(Bars(m_page, c.bar).size(), 1u) << c.preview << c.colourPrinter;
        EXPECT_EQ(Bars(m_page, c.bar == Qt::red ? QColor(Qt::black) : QColor(Qt::red)).size(), 0u);
    }
}

TEST_F(PacingQTSTPages, PacingTableHasNoShareColumnForFusion)
{
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintPaceData(&m_dc, &info);
    const std::vector<QString> texts = m_page.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("AP")), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("AVP")), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("FP")), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("%")), 4);
}

TEST_F(PacingQTSTPages, QTTableTakesMinimumMeanMaximumAndRRFromTheRate)
{
    WriteLanguage({{49535, "Rate"}, {49618, "(u)"}});
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    // No hour records: the table's frame, no chart.
    m_pages.PrintQTReport(&m_dc, &info);
    EXPECT_NE(m_page.FindText(QStringLiteral("QTd(ms)")), nullptr);
    EXPECT_FALSE(Has(m_page, QStringLiteral("QTc(u)")));

    m_page.Clear();
    AddHour(0, 75, 351, 402, 453);
    AddHour(1, 0, 0, 0, 0);
    m_pages.PrintQTReport(&m_dc, &info);
    EXPECT_TRUE(Has(m_page, QStringLiteral("QTc(u)")));
    const RecordedOp* min = Exact(m_page, QStringLiteral("351"));
    const RecordedOp* mean = Exact(m_page, QStringLiteral("402"));
    const RecordedOp* max = Exact(m_page, QStringLiteral("453"));
    ASSERT_TRUE(min != nullptr && mean != nullptr && max != nullptr);
    EXPECT_LT(min->at.x(), mean->at.x());
    EXPECT_LT(mean->at.x(), max->at.x());
    EXPECT_TRUE(Has(m_page, QStringLiteral("800")));  // 60000 / 75
    // The second hour's rate of 0 gives an RR of "0" in its row.
    const RecordedOp* rr = Exact(m_page, QStringLiteral("800"));
    ASSERT_NE(rr, nullptr);
    bool zeroBelow = false;
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Text))
        zeroBelow = zeroBelow || (op.text == QStringLiteral("0") && std::abs(op.at.x() - rr->at.x()) < 80 &&
                                  op.at.y() > rr->at.y());
    EXPECT_TRUE(zeroBelow);

}

TEST_F(PacingQTSTPages, STEventsArePagedByThirtyFiveAndNumberedChannelByChannel)
{
    // Channel 2's event lies before all others in time but is numbered after channels 0 and 1.
    AddSTEvent(2, 10, 90, 15, 250);
    for (int k = 0; k < 34; ++k)
        AddSTEvent(0, 1000 + k * 100 * kRate, 60, 5, 0);
    AddSTEvent(1, 500 * kRate, 60, 5, 0);
    EXPECT_EQ(m_pages.GetSTEventPage(), 2);

    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_pages.PrintSTEvent(&m_dc, &info, 0);
    EXPECT_TRUE(Has(m_page, QStringLiteral("35")));
    EXPECT_FALSE(Has(m_page, QStringLiteral("36")));
    EXPECT_FALSE(Has(m_page, QStringLiteral("00:01:30")));

    m_page.Clear();
    m_pages.PrintSTEvent(&m_dc, &info, 1);
    for (const char* cell : {"36", "00:01:30", "1.50", "2.50"})
        EXPECT_TRUE(Has(m_page, QString::fromLatin1(cell))) << cell;
    EXPECT_FALSE(Has(m_page, QStringLiteral("35")));
}

TEST_F(PacingQTSTPages, CriteriaTextsBreakAtBackslashesAndTakeTheThresholds)
{
    SCfgST config;
    CEnvSingleton::Instance()->GetCfgST(config);
    const QString up = QString::number(static_cast<double>(config.Up), 'f', 1);
    const QString down = QString::number(static_cast<double>(config.Down), 'f', 1);
    struct Case {
        const char* elevation;
        QStringList runs;  // the text runs of the elevation criterion
    } cases[] = {
        {"E%.1f\\x\\%ds", {"E" + up, QString::number(config.MinTime) + "s"}},  // first piece, break, last piece
        {"E%.1f %ds", {"E" + up + " " + QString::number(config.MinTime) + "s"}},  // no backslash: unchanged
        // A text whose conversions do not fit the values is not used as a format: the built-in form.
        {"E%s\\x\\%n", {up, QString::number(config.MinTime)}},
    };
    for (const Case& c : cases) {
        WriteLanguage({{49550, c.elevation}, {49551, "D%.1f/%d"}});
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintSTEvent(&m_dc, &info, 0);
        QStringList texts;
        for (const QString& t : m_page.Texts())
            texts << t.trimmed();
        for (const QString& run : c.runs)
            EXPECT_TRUE(texts.contains(run)) << c.elevation << " " << texts.join('|').toStdString();
        EXPECT_FALSE(texts.join('|').contains(QLatin1Char('x'))) << c.elevation;
        EXPECT_TRUE(texts.contains("D" + down + "/" + QString::number(config.GapTime)));
    }
}

TEST_F(PacingQTSTPages, STTrendHasOneBandPerChannelAndTheBoxOnlyWithTheFlag)
{
    WriteLanguage({{49535, "Rate"}, {49540, "CONCLUSION"}});
    for (int channels : {3, 12}) {
        ResetStore();
        OpenCase(1, "/data/case/case.dat", 1, channels);
        AddHour(0, 70, 0, 0, 0);
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintSTReport(&m_dc, &info, 0);
        int bands = 0;
        for (const QString& t : m_page.Texts())
            bands += t.startsWith(QStringLiteral("ST")) && t.contains(QLatin1Char('(')) ? 1 : 0;
        EXPECT_EQ(bands, channels) << channels;
        EXPECT_TRUE(Has(m_page, QStringLiteral("Rate")));
        EXPECT_FALSE(Has(m_page, QStringLiteral("CONCLUSION")));
    }

    // Non-zero flag: the chart ends at 85 % of the body and the parameter box stands under it.
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    m_page.Clear();
    m_pages.PrintSTReport(&m_dc, &info, 7);
    const RecordedOp* heading = m_page.FindText(QStringLiteral("CONCLUSION"));
    ASSERT_NE(heading, nullptr);
    for (const RecordedOp& op : m_page.OfKind(RecordedOp::Text))
        if (op.text.startsWith(QStringLiteral("ST")))
            EXPECT_LT(op.at.y(), heading->at.y()) << op.text.toStdString();
}

TEST_F(PacingQTSTPages, TIBTableHasATimeColumnAndOneColumnPerLead)
{
    WriteLanguage({{49557, "Time"}, {49659, "NOTE"}});
    for (int channels : {3, 12}) {
        ResetStore();
        OpenCase(1, "/data/case/case.dat", 1, channels);
        m_page.Clear();
        CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
        m_pages.PrintTIBReport(&m_dc, &info);
        const RecordedOp* note = m_page.FindText(QStringLiteral("NOTE"));
        const RecordedOp* time = m_page.FindText(QStringLiteral("Time"));
        ASSERT_TRUE(note != nullptr && time != nullptr);
        EXPECT_LT(note->at.y(), time->at.y());
        // The header row: "Time" and one name a lead on one line.
        int headers = 0;
        for (const RecordedOp& op : m_page.OfKind(RecordedOp::Text))
            headers += std::abs(op.at.y() - time->at.y()) < 2 ? 1 : 0;
        EXPECT_EQ(headers, channels + 1) << channels;
    }
}

}  // namespace
