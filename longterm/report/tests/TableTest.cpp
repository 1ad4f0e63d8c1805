// The ruled report table on the recording paint device at scale 1 (254 dpi): header height,
// header rows, the hour rows and their summary row, the ST event list pages, the HRV list, the
// TIB table and the activity list, and the ST columns of the 24-hour graph table.
#include "ReportTestSupport.h"

#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

constexpr int kTableDpiUnit = 254;

void SetField(SHourHRInfo& hour, int index, int value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&hour) + index * 4, &value, 4);
}

void SetPrintLeads(int a, int b, int c)
{
    // The settings folder of the test's private data home.
    std::string ini;
    CIniReadWrite::GetIniFile(ini, INI_REPORT);
    QDir().mkpath(QFileInfo(QString::fromStdString(ini)).path());
    const int leads[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(CIniReadWrite::SaveInt("PrintSet", ("threeFrage_lead" + std::to_string(k + 1)).c_str(), leads[k],
                                         INI_REPORT),
                  0);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

// The texts of a recorded page whose baseline lies in [x0, x1) x [y0, y1).
std::vector<QString> TextsIn(const RecordingPaintDevice& page, double x0, double x1, double y0, double y1)
{
    std::vector<QString> out;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        if (op.at.x() >= x0 && op.at.x() < x1 && op.at.y() >= y0 && op.at.y() < y1)
            out.push_back(op.text);
    return out;
}

class Tables : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        OpenCase(1, "/data/case/case.dat");
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        saved = print.ThreeLeads;
        ASSERT_EQ(saved.size(), 3u);
    }
    void TearDown() override
    {
        ResetStore();
        SetPrintLeads(saved[0], saved[1], saved[2]);
        WriteLanguage();
    }
    std::vector<EWaveType> saved;
};

TEST_F(Tables, HeaderHeightAndHeaderRows)
{
    RecordingPaintDevice page(3000, 3000, kTableDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    const RECT table{0, 0, 1000, 1000};
    // Without sub-columns: one header row; 27 rows of 1000 px; the header 20 + 1000 / 27.
    std::vector<int> sub{0, 0};
    std::vector<int> widths{1, 3};
    int H = 0;
    const float h = painter.DrawTableGrid(2, sub, widths, 25, H, table, 1);
    EXPECT_EQ(H, static_cast<int>(20 + 1000.0f / 27));
    EXPECT_FLOAT_EQ(h, (1000.0f - H) / 26);
    EXPECT_EQ(widths, std::vector<int>({250, 750}));
    std::vector<double> rules;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.line.y1() == op.line.y2())
            rules.push_back(op.line.y1());
    // The header rule right under the header, the summary rule one row above the bottom.
    EXPECT_EQ(rules, std::vector<double>({static_cast<double>(H), static_cast<double>(static_cast<int>(1000 - h))}));

    // Sub-columns 1 and 4 make two header rows: the rule moves down by a row; the sub-column
    // array grows to hold the five widths.
    page.Clear();
    sub = {1, 4};
    widths = {1, 4};
    H = 0;
    const float h2 = painter.DrawTableGrid(2, sub, widths, 25, H, table, 1);
    EXPECT_EQ(H, static_cast<int>(20 + 1000.0f / 28));
    EXPECT_EQ(sub, std::vector<int>({200, 200, 200, 200, 200}));
    bool lowered = false;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        lowered = lowered || (op.line.y1() == op.line.y2() && op.line.y1() == H + static_cast<int>(h2));
    EXPECT_TRUE(lowered);
}

TEST_F(Tables, HourRowsAndTheSummaryRow)
{
    struct Case {
        int hours;
        std::vector<int> rows;  // rows of the beat column's texts, summary last
    } cases[] = {
        {0, {0}},
        {1, {0, 25}},
        {25, {}},
        {26, {}},
    };
    for (Case& c : cases) {
        if (c.hours >= 25) {
            for (int i = 0; i < 25; ++i)
                c.rows.push_back(i);
            c.rows.push_back(25);
        }
        ResetStore();
        long long sum = 0;
        for (int i = 0; i < c.hours; ++i) {
            SHourHRInfo hour;
            SetField(hour, 0, i * 3600 * 128);
            SetField(hour, 1, 1000 + i);
            sum += 1000 + i;
            CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
        }
        // Sub-columns of 1000 px, wide enough for any text.
        RecordingPaintDevice page(10000, 3000, kTableDpiUnit);
        DeviceContext dc(&page);
        CReportPainter painter(1.0f, &dc);
        TableLayout layout = HourTableLayout({1, 1, 1, 6});
        const RECT table{0, 0, 9000, 2000};
        painter.DrawReportTable(table, layout, TableFonts{}, {"", "", "", ""}, nullptr, kTableHourlyUpper, 0);
        // Header height and row height as the grid settles them: the sub-columns count a second
        // header row (28 rows), the body starts under the header (no sub-header texts).
        const int H = static_cast<int>(20 + 2000.0f / 28);
        const float h = (2000.0f - H) / 27;
        // The beat column (sub-column 1, x 1000..2000): the value of each row and the sum.
        std::vector<int> rows;
        std::vector<QString> texts;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            if (op.at.x() >= 1000 && op.at.x() < 2000) {
                rows.push_back(static_cast<int>(std::floor((op.at.y() - H) / h)));
                texts.push_back(op.text);
            }
        EXPECT_EQ(rows, c.rows) << c.hours << " hours";
        if (rows != c.rows)
            for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
                std::fprintf(stderr, "%s at %g,%g\n", qPrintable(op.text), op.at.x(), op.at.y());
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), QString::number(sum)) << c.hours << " hours";
        if (c.hours == 26)
            EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("1025")), 0);
        // The time column holds the hours only (at most 25), never a summary.
        const std::vector<QString> times = TextsIn(page, 0, 1000, 0, 3000);
        EXPECT_EQ(times.size(), static_cast<size_t>(std::min(c.hours, 25))) << c.hours << " hours";
        if (!times.empty())
            EXPECT_EQ(times.front(), QStringLiteral("08:00"));
    }
}

TEST_F(Tables, STColumnsOfThe24HourGraphTableSkipALeadOfNone)
{
    SHourHRInfo hour;
    SetField(hour, 46, 77);  // pauses: never an ST value
    SetField(hour, 45, 88);  // bradycardia seconds: neither
    hour.STLevel[1] = 15;
    hour.STLevel[2] = -25;
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    // A lead below 0 (the settings store keeps -1 itself as "not set" and gives the default, so
    // -2 stands for any lead that is none).
    SetPrintLeads(-2, 1, 2);
    RecordingPaintDevice page(18000, 3000, kTableDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    TableLayout layout = HourTableLayout({1, 1, 1, 5, 5, 1, 3});
    const RECT table{0, 0, 17000, 2000};
    painter.DrawReportTable(table, layout, TableFonts{}, {"", "", "", "", "", "", "ST"}, nullptr, kTable24HGraph, 0);
    // Sub-columns of 1000 px: field 46 in sub-column 13, the ST leads in 14, 15 and 16 (below
    // the header row of 20 + 2000 / 27 pixels).
    EXPECT_EQ(TextsIn(page, 13000, 14000, 100, 3000), std::vector<QString>({"77", "77"}));
    EXPECT_EQ(TextsIn(page, 14000, 15000, 100, 3000), std::vector<QString>());
    EXPECT_EQ(page.FindText(QStringLiteral("8.8")), nullptr);
    EXPECT_EQ(TextsIn(page, 15000, 16000, 100, 3000), std::vector<QString>({"1.5", "1.5"}));
    EXPECT_EQ(TextsIn(page, 16000, 17000, 100, 3000), std::vector<QString>({"-2.5", "-2.5"}));
}

TEST_F(Tables, STEventListShows35EventsAPageChannelByChannel)
{
    HolterSTEventMap* events = CHolterDataManager::GetInstance()->GetSTEventRst();
    for (int channel : {1, 0}) {
        CHolterMapData<SSTEvent> list;
        for (int k = 0; k < 20; ++k) {
            SSTEvent e;
            e.Begin = (channel * 100 + k) * 1000;
            e.End = e.Begin + 128 * 3725;  // 1 h 2 min 5 s
            e.STLevel = -15;
            e.STBurden = 250;
            e.Channel = channel;
            list.AddKey(e.Begin, e);
        }
        events->AddKey(channel, list);
    }
    TableLayout layout;
    layout.BodyRows = kSTEventsPerPage;
    layout.ColumnCount = 7;
    layout.SubColumnCount = 7;
    layout.ColumnWidths.assign(7, 1);
    layout.SubColumns.assign(7, 0);
    const RECT table{0, 0, 7000, 3600};  // columns of 1000 px
    for (int pageIndex : {0, 1, 2}) {
        RecordingPaintDevice page(8000, 4000, kTableDpiUnit);
        DeviceContext dc(&page);
        CReportPainter painter(1.0f, &dc);
        TableLayout l = layout;
        painter.DrawReportTable(table, l, TableFonts{}, {"No.", "", "", "", "", "", ""}, nullptr, kTableSTEvents,
                                pageIndex);
        std::vector<QString> numbers = TextsIn(page, 0, 1000, 0, 4000);
        numbers.erase(numbers.begin());  // the header
        const int first = pageIndex * 35 + 1;
        const int count = std::max(0, std::min(35, 40 - pageIndex * 35));
        ASSERT_EQ(numbers.size(), static_cast<size_t>(count)) << pageIndex;
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(numbers[static_cast<size_t>(k)], QString::number(first + k));
        if (pageIndex == 0) {
            // Channel 0 first: rows 1..20 on lead 0, 21..35 on lead 1.
            const std::vector<QString> leads = TextsIn(page, 2000, 3000, 0, 4000);
            ASSERT_EQ(leads.size(), 35u);
            EXPECT_NE(leads[0], leads[20]);
            EXPECT_EQ(leads[0], leads[19]);
            EXPECT_EQ(TextsIn(page, 3000, 4000, 0, 4000).front(), QStringLiteral("01:02:05"));
            EXPECT_EQ(TextsIn(page, 4000, 5000, 0, 4000).front(), QStringLiteral("-1.50"));
            EXPECT_EQ(TextsIn(page, 5000, 6000, 0, 4000).front(), QStringLiteral("2.50"));
        }
    }
}

TEST_F(Tables, HRVListMarksAnInvalidSegmentWithDashes)
{
    HHRV_Out_Parameter r{};
    r.Timedomain.SDNN = 42.25f;
    r.Timedomain.NN50 = 7;
    r.Fredomain.AR.TP = 1234.5f;
    r.Fredomain.Welch.HFnorm = 33.3f;
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->GetHRVRst()->Add(r);
    store->GetHRVRst()->Add(r);
    store->GetHRVValidRst()->Add(0);
    TableLayout layout;
    layout.BodyRows = 42;
    layout.ColumnCount = 1;
    layout.SubColumnCount = 22;
    layout.ColumnWidths = {1};
    layout.SubColumns = {22};
    RecordingPaintDevice page(3000, 4000, kTableDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    const std::vector<std::string> sub(22, "x");
    painter.DrawReportTable(RECT{0, 0, 2200, 2000}, layout, TableFonts{}, {"HRV"}, &sub, kTableHRVStatistics, 0);
    std::vector<QString> texts = page.Texts();
    // Header, 22 sub-headers, then two rows of 22 cells.
    ASSERT_EQ(texts.size(), 1u + 22 + 44);
    const std::vector<QString> valid(texts.begin() + 23, texts.begin() + 45);
    const std::vector<QString> invalid(texts.begin() + 45, texts.end());
    EXPECT_EQ(valid[0], QStringLiteral("08:00 - 08:05"));
    EXPECT_EQ(valid[1], QStringLiteral("42.2"));
    EXPECT_EQ(valid[4], QStringLiteral("7"));
    EXPECT_EQ(valid[8], QStringLiteral("1234.5"));
    EXPECT_EQ(valid[21], QStringLiteral("33.3"));
    EXPECT_EQ(invalid[0], QStringLiteral("08:05 - 08:10"));
    for (size_t k = 1; k < invalid.size(); ++k)
        EXPECT_EQ(invalid[k], QStringLiteral("-"));
}

TEST_F(Tables, TIBHourWithoutARecordShowsZeros)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Two hours of three channels at 128 Hz.
    const QString data = root.filePath(QStringLiteral("case.dat"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{128} * 3 * 2 * 7200));
    file.close();
    OpenCase(1, data.toStdString());
    WriteLanguage({{49618, "Mean"}, {49621, "Max"}});
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    STIBHourInfo first;
    first.Position = 100;
    first.Burden[0] = 125;
    first.Burden[2] = 5;
    STIBHourInfo mean;
    mean.Burden[1] = 42;
    STIBHourInfo most;
    most.Burden[1] = 99;
    for (const STIBHourInfo& r : {first, mean, most})
        store->GetTIBHourInfo()->Add(r);
    TableLayout layout;
    layout.BodyRows = 4;
    layout.ColumnCount = 4;
    layout.ColumnWidths.assign(4, 1);
    layout.SubColumns.assign(4, 0);
    RecordingPaintDevice page(3000, 3000, kTableDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    painter.DrawReportTable(RECT{0, 0, 800, 1000}, layout, TableFonts{}, {"", "", "", ""}, nullptr, kTableTIB, 0);
    EXPECT_EQ(page.Texts(), std::vector<QString>({"08:00 - 09:00", "1.25", "0.00", "0.05",
                                                  "09:00 - 10:00", "0.00", "0.00", "0.00",
                                                  "Mean", "0.00", "0.42", "0.00",
                                                  "Max", "0.00", "0.99", "0.00"}));
}

TEST_F(Tables, FiveActivityPairsTakeSixRows)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Wang"))));
    QFile file(root.filePath(QStringLiteral("Wang/Wang.Act")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (char k = 0; k < 5; ++k) {
        const char record[7] = {static_cast<char>(8 + k), 0, 0, static_cast<char>(8 + k), 30, 0, k};
        file.write(record, 7);
    }
    file.close();
    OpenCase(1, root.filePath(QStringLiteral("Wang/Wang.dat")).toStdString());
    TableLayout layout;
    layout.BodyRows = 5;
    layout.ColumnCount = 2;
    layout.ColumnWidths = {1, 1};
    layout.SubColumns = {0, 0};
    RecordingPaintDevice page(3000, 3000, kTableDpiUnit);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    painter.DrawReportTable(RECT{0, 0, 1000, 1400}, layout, TableFonts{}, {"Time", "Activity"}, nullptr,
                            kTableActivity, 0);
    std::vector<RecordedOp> texts = page.OfKind(RecordedOp::Text);
    ASSERT_EQ(texts.size(), 2u + 10);
    texts.erase(texts.begin(), texts.begin() + 2);
    // Rows of (body height) / 6 whole pixels; times left, activities right.
    const double rowHeight = texts[2].at.y() - texts[0].at.y();
    EXPECT_GT(rowHeight, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_DOUBLE_EQ(texts[i].at.y() - texts[i % 2].at.y(), static_cast<double>(i / 2) * rowHeight);
        EXPECT_EQ(texts[i].at.x() < 500, i % 2 == 0) << i;
    }
    EXPECT_EQ(texts[0].text.left(8), QStringLiteral("08:00:00"));
    EXPECT_EQ(texts[9].text, QString::fromStdString(TestText(7037)));
}

}  // namespace
