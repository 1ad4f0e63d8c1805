// The printed ABP report's pages on a recording device: the millimetre of the device, the frame's
// banner and footer, the patient block, the grid routine, the summary's layout and texts, the
// three tables page by page with their filters, and the chart pages' cells.
#include "AbpTestCase.h"

#include <VelmoraAbpMajor/AbpPrintMgr.h>

#include <AbpDayCase.h>

#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <set>

using namespace abpreviewtest;
namespace ui = platform::ui;

// The frame's parts and the summary's body, reached as the pages reach them.
struct AbpPrintMgrProbe {
    // Passes a CFont without any settings and fixes the alignment to DT_CENTER, so the grid tests
    // vary just the area, the row and column counts, the texts and the grid flag.
    static long ListInfo(CDC* dc, CRect rect, int rows, int columns, CStringArray texts, int grid)
    {
        CFont font;
        return CAbpPrintMgr::GetInstance()->PrintListInfo(dc, rect, rows, columns, font, texts, grid, ui::DT_CENTER);
    }
    static void SummaryBody(CDC* dc, CRect content) { CAbpPrintMgr::GetInstance()->PrintSummaryBody(dc, content); }
    // The rectangle goes through by reference because PrintPatientInfo moves its top down past the
    // block, which a caller can read afterwards.
    static long PatientInfo(CDC* dc, CRect& rect) { return CAbpPrintMgr::GetInstance()->PrintPatientInfo(dc, rect); }
};

namespace {

class AbpPrintTest : public AbpOpenCase {
protected:
    // Page `page` of `count` on an A4 page of the device.
    static CPrintInfo Info(const RecordingPaintDevice& device, unsigned page = 1, unsigned count = 1)
    {
        CPrintInfo info;
        // The drawing area is the whole device; the page margins are left to the print routines.
        info.m_rectDraw = RECT{0, 0, device.width(), device.height()};
        info.m_nCurPage = page;
        info.SetMaxPage(count);
        return info;
    }
    static CAbpPrintMgr* Printer() { return CAbpPrintMgr::GetInstance(); }
};

// The y of every horizontal line drawn across [x0, x1].
std::vector<int> RowLines(const RecordingPaintDevice& device, int x0, int x1)
{
    // Lines are matched in either drawing direction, with their ends rounded to whole units. The
    // result keeps drawing order and repeats, so an edge shared by two boxes appears twice, which
    // the summary test counts on.
    std::vector<int> ys;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Line))
        if (op.line.y1() == op.line.y2() && std::lround(std::min(op.line.x1(), op.line.x2())) == x0 &&
            std::lround(std::max(op.line.x1(), op.line.x2())) == x1)
            ys.push_back(static_cast<int>(std::lround(op.line.y1())));
    return ys;
}

// The texts of one column of a table, from its heading `from` on: the drawn texts that start
// within [xFrom, xTo).
QStringList ColumnTexts(const RecordingPaintDevice& device, double xFrom, double xTo, const QString& from)
{
    QStringList texts;
    bool table = false;
    for (const RecordedOp& op : DrawnTexts(device)) {
        // Once the heading has been seen, table stays true, so the heading itself is included if
        // it lies in the column, and anything drawn before it is left out.
        table |= op.text == from;
        // The range is half open: a text that starts exactly on a border belongs to the right-hand
        // column alone.
        if (table && op.at.x() >= xFrom && op.at.x() < xTo)
            texts << op.text;
    }
    return texts;
}

TEST_F(AbpPrintTest, MillimetreAndFrameFollowTheDeviceResolution)
{
    // The millimetre is dpi / 25.4 rounded to the nearest whole unit: 600 gives 23.6 and so 24, 96
    // gives 3.8 and so 4, 72 gives 2.8 and so 3.
    struct Case {
        int dpi, mm;
    } cases[] = {{600, 24}, {96, 4}, {300, 12}, {72, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // A4 is 210 by 297 mm. Multiplying before dividing keeps this in whole numbers: 210 * 600
        // * 10 / 254 is 4960 units at 600 dpi.
        const int width = 210 * c.dpi * 10 / 254, height = 297 * c.dpi * 10 / 254;
        RecordingPaintDevice device(width, height, c.dpi);
        ui::DeviceContext dc(&device);
        EXPECT_EQ(Printer()->Millimetre(&dc), c.mm);
        CPrintInfo info = Info(device, 3, 7);
        Printer()->PrintSDReport(&dc, &info, 0);
        ABP_CHINESE_CHECKS_ONLY();
        // The banner: 10 mm in from the sides, 5 mm down, 15 mm high, a 2-unit black outline on grey.
        const auto rects = device.OfKind(RecordedOp::Rect);
        ASSERT_FALSE(rects.empty());
        // The banner is identified by order: it must be the first rectangle drawn on the page. At
        // 600 dpi it runs from 240 to 4720 across and from 120 to 480 down.
        const RecordedOp& banner = rects.front();
        EXPECT_EQ(banner.pen.widthF(), 2);
        EXPECT_EQ(banner.brush.color(), QColor(0xF0, 0xF0, 0xF0));
        EXPECT_NEAR(banner.rect.left(), 10 * c.mm, 1.0);
        EXPECT_NEAR(banner.rect.top(), 5 * c.mm, 1.0);
        EXPECT_NEAR(banner.rect.right(), width - 10 * c.mm, 1.0);
        EXPECT_NEAR(banner.rect.bottom(), 20 * c.mm, 1.0);
        // The footer: page 3 of 7 centred, the note on the left, the print date on the right.
        const RecordedOp page = FindDrawn(device, QStringLiteral("-第3页，共7页-"));
        ASSERT_EQ(page.text, QStringLiteral("-第3页，共7页-"));
        // The width is measured with the recorded font on the same device, so the start plus half
        // of it is the text's middle, whatever the resolution.
        const double advance = QFontMetricsF(page.font, &device).horizontalAdvance(page.text);
        EXPECT_NEAR(page.at.x() + advance / 2, width / 2.0, 2.0);
        EXPECT_NEAR(FindDrawn(device, ShippedAbpText(51917)).at.x(), 10 * c.mm, 1.0);
        const QString date = ShippedAbpText(51919) + QStringLiteral("：") +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        EXPECT_EQ(FindDrawn(device, date).text, date);
        EXPECT_EQ(FindDrawn(device, ShippedAbpText(51584)).text, ShippedAbpText(51584));  // the title
    }
}

TEST_F(AbpPrintTest, GridCellsAreTruncatedFractionsOfTheArea)
{
    RecordingPaintDevice device(2000, 3000, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    // 2000 / 41 is cut to 48 units a row, so the 42 lines end at 41 * 48 = 1968 and 32 units stay
    // free at the bottom. Across, 1000 / 8 is exactly 125.
    EXPECT_EQ(AbpPrintMgrProbe::ListInfo(&dc, RECT{0, 0, 1000, 2000}, 41, 8, {"a", "b"}, 1), 0);
    const std::vector<int> rows = RowLines(device, 0, 1000);
    ASSERT_EQ(rows.size(), 42u);
    for (int k = 0; k < 42; ++k)
        EXPECT_EQ(rows[static_cast<std::size_t>(k)], 48 * k);
    EXPECT_EQ(2000 - rows.back(), 32);
    // A set, so a column line drawn in several pieces counts once; eight columns need nine
    // positions.
    std::set<int> columns;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Line))
        if (op.line.x1() == op.line.x2())
            columns.insert(static_cast<int>(op.line.x1()));
    EXPECT_EQ(columns, (std::set<int>{0, 125, 250, 375, 500, 625, 750, 875, 1000}));
    // Texts go into their cells row by row, half a millimetre in.
    const auto texts = DrawnTexts(device);
    ASSERT_EQ(texts.size(), 2u);
    // At 600 dpi half a millimetre is 12 units, so the second text must start to the right of 125
    // + 12, less one unit of tolerance.
    EXPECT_GT(texts[1].at.x(), 125 + 12 - 1);
    // Without the grid flag no line is drawn.
    RecordingPaintDevice bare(2000, 3000, 600);
    ui::DeviceContext bareDc(&bare);
    AbpPrintMgrProbe::ListInfo(&bareDc, RECT{0, 0, 1000, 2000}, 5, 4, {"a"}, 0);
    EXPECT_TRUE(bare.OfKind(RecordedOp::Line).empty());
}

// The summary's sections on a content area of 0 to 1000 at 600 dpi (mm = 24): C runs from 120
// to 880, the statistics section ends at S = 456, the conclusion caption starts at K = 576.
TEST_F(AbpPrintTest, SummarySectionsDivideTheContentArea)
{
    RecordingPaintDevice device(5000, 3000, 600);
    ui::DeviceContext dc(&device);
    dc.SetBkMode(ui::TRANSPARENT);
    AbpPrintMgrProbe::SummaryBody(&dc, RECT{0, 0, 4000, 1000});
    const std::vector<int> full = RowLines(device, 0, 4000);
    // The height left is 1000 - 2 * 120 = 760, and three fifths less 5 mm give 120 + 152 * 3 - 120
    // = 456. 240 and 696 appear twice because a caption box and the box under it both draw the
    // edge they share.
    const std::vector<int> expected{120, 240, 240, 456, 576, 696, 696, 880};
    std::vector<int> boxes;
    // Other full-width lines, such as those of the period tables, are left out by naming the box
    // edges.
    for (int y : full)
        if (y == 120 || y == 240 || y == 456 || y == 576 || y == 696 || y == 880)
            boxes.push_back(y);
    EXPECT_EQ(boxes, expected);
    // On a real page the three period tables lie in quarters 1-3 of the section, each 5 mm short.
    RecordingPaintDevice page(5000, 8000, 600);
    ui::DeviceContext pageDc(&page);
    pageDc.SetBkMode(ui::TRANSPARENT);
    AbpPrintMgrProbe::SummaryBody(&pageDc, RECT{0, 0, 4000, 5000});
    const int c = 120, h = 5000 - 120 - 120;
    // With the numbers of this page: h = 4760, s = 120 + 952 * 3 - 120 = 2856 and q = (2856 - 240)
    // / 4 = 654. The integer divisions are part of the expected layout, so their order matters.
    const int s = c + (h / 5) * 3 - 120;
    const int q = (s - (c + 120)) / 4;
    const std::vector<int> lines = RowLines(page, 0, 4000);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const int top = c + 120 + k * q;
        // The 5 mm gap comes off the quarter before it is split: (654 - 120) / 5 = 106. The first
        // table then has its six lines from 894 to 1424, and the second starts at 1548.
        const int rowHeight = (q - 120) / 5;
        for (int r = 0; r <= 5; ++r)
            EXPECT_NE(std::find(lines.begin(), lines.end(), top + r * rowHeight), lines.end()) << r;
    }
}

TEST_F(AbpPrintTest, SummaryTextsShowRatesCountsAndMissingValues)
{
    std::vector<SAbpBpInfo> readings;
    // One reading each half hour. The last three of the 30 carry the code 2 and do not count as
    // successful, which gives the 27 and the 90.00% checked below.
    for (int i = 0; i < 30; ++i)
        readings.push_back(Reading(i / 2, (i % 2) * 30, 120 + i, 80, 95, 70, i < 27 ? 0 : 2));
    SAbpAnalysisArgu a = Settings();
    // 21600 seconds are 6 hours, printed as 06:00 further down.
    a.DayTimeStart = 21600;
    SetSettings(a);
    Open(9, 35, 86400, readings);
    // The report prints results that these three calls work out from the opened case, so they come
    // before it, and they are repeated for the second case below.
    CAbpDataMgr::GetInstance()->AbpOscilloDiff();
    CAbpDataMgr::GetInstance()->CalcStatistics();
    CAbpDataMgr::GetInstance()->CalcSummary();
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    CPrintInfo info = Info(device, 1, 5);
    Printer()->PrintSummaryReport(&dc, &info);
    ABP_CHINESE_CHECKS_ONLY();
    const QStringList texts = RecordedTexts(device);
    const QString colon = QStringLiteral("：");
    EXPECT_TRUE(texts.contains(ShippedAbpText(51941) + colon + "90.00%")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(ShippedAbpText(51942) + colon + "27"));
    EXPECT_TRUE(texts.contains(ShippedAbpText(51943) + colon + "30"));
    EXPECT_TRUE(texts.contains(ShippedAbpText(51939) + colon + "06:00"));
    EXPECT_TRUE(texts.contains(ShippedAbpText(51940) + colon + "20:00"));
    EXPECT_TRUE(texts.contains(ShippedAbpText(51937)));
    EXPECT_TRUE(texts.contains(ShippedAbpText(51957) + "_____________"));

    // Every reading at night: no day mean, so no night decline, and the day table has no values.
    std::vector<SAbpBpInfo> night;
    for (int i = 0; i < 6; ++i)
        night.push_back(Reading(i, 0, 120 + i, 80, 95, 70));
    Open(22, 0, 86400, night);
    CAbpDataMgr::GetInstance()->AbpOscilloDiff();
    CAbpDataMgr::GetInstance()->CalcStatistics();
    CAbpDataMgr::GetInstance()->CalcSummary();
    RecordingPaintDevice nightDevice(4961, 7016, 600);
    ui::DeviceContext nightDc(&nightDevice);
    Printer()->PrintSummaryReport(&nightDc, &info);
    const QStringList nightTexts = RecordedTexts(nightDevice);
    EXPECT_TRUE(nightTexts.contains(ShippedAbpText(51539) + colon + "###")) << nightTexts.join('|').toStdString();
    // indexOf gives -1 for a text that was not drawn, which the ASSERT catches before the offset
    // is used.
    const qsizetype day = nightTexts.indexOf(ShippedAbpText(51948));
    ASSERT_GE(day, 0);
    // Name, seven headings, then the SYS row: mean, maximum and its time, minimum and its time.
    EXPECT_EQ(nightTexts.mid(day + 8, 6),
              QStringList({ShippedAbpText(51539), "###", "###", "###", "###", "###"}));
}

TEST_F(AbpPrintTest, PatientBlockPrintsWindowsAsTimesOfTheDay)
{
    struct Case {
        int hour, minute;
        // Both are seconds from the start of the recording, not from midnight, and may be
        // negative. A start at 09:15 with -4500 gives 08:00 and with 45900 gives 22:00; a start at
        // 20:00 with 28800 runs over midnight to 04:00.
        int dayStart, nightStart;  // RecordDayTimeStart, RecordNightTimeStart
        // The codes pick an interval text, such as 3 for 30 minutes and 7 for 2 hours. The codes
        // 12 and -1 have none, and then the window is printed without an interval in front of it.
        int dayCode, nightCode;
        const char* expected;
    } cases[] = {
        {0, 0, 28800, 79200, 3, 7, "30分钟(08:00-22:00)或2小时(22:00-08:00)"},
        {20, 0, 28800, 79200, 5, 9, "60分钟(04:00-18:00)或4小时(18:00-04:00)"},
        {9, 15, -4500, 45900, 0, 6, "5分钟(08:00-22:00)或90分钟(22:00-08:00)"},
        {9, 15, -4500, 45900, 12, -1, "(08:00-22:00)或(22:00-08:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Open(c.hour, c.minute, 86400, {});
        // The open case's record is read whole, changed in two fields and put back, so its other
        // fields stay as Open left them.
        SDiagnosisInfo info = CaseRecord();
        info.Record.DayTimeInterval = static_cast<int16_t>(c.dayCode);
        info.Record.NightTimeInterval = static_cast<int16_t>(c.nightCode);
        SetCase(info);
        SAbpAnalysisArgu a = Settings();
        a.RecordDayTimeStart = c.dayStart;
        a.RecordNightTimeStart = c.nightStart;
        SetSettings(a);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        // At 600 dpi 10 mm are 240 units, so the block spans 240 to 4961 - 240 = 4721.
        CRect rect{240, 600, 4721, 6800};
        AbpPrintMgrProbe::PatientInfo(&dc, rect);
        ABP_CHINESE_CHECKS_ONLY();
        EXPECT_EQ(FindDrawn(device, ShippedAbpText(51933)).text,
                  ShippedAbpText(51933) + QStringLiteral("：") + QString::fromUtf8(c.expected));
    }
}

TEST_F(AbpPrintTest, PatientBlockLeavesMissingValuesOutAndEndsBelowItsLastRow)
{
    // Sex 0 prints as female and 1 as male, while 2 leaves the value empty. An age, height or
    // weight of 0 also stays empty, as does a negative age. Unit 0 means cm or kg and unit 1 means
    // in or lb.
    struct Case {
        int sex, age, height, heightUnit, weight, weightUnit;
        QStringList expected;
    } cases[] = {
        {2, 0, 0, 0, 0, 0, {"性别：", "年龄：", "身高：", "体重："}},
        {0, 45, 170, 0, 60, 0, {"性别：女", "年龄：45岁", "身高：170cm", "体重：60kg"}},
        {1, -3, 67, 1, 150, 1, {"性别：男", "年龄：", "身高：67in", "体重：150lb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(' ').toStdString());
        // The duration is 83045 seconds and has to come out as 23:04:05.
        Open(9, 35, 23 * 3600 + 4 * 60 + 5, {});
        SDiagnosisInfo info = CaseRecord();
        info.Patient.Sex = static_cast<int16_t>(c.sex);
        info.Patient.Age = static_cast<int16_t>(c.age);
        info.Patient.Height = static_cast<int16_t>(c.height);
        info.Patient.HeightUnit = static_cast<int16_t>(c.heightUnit);
        info.Patient.Weight = static_cast<int16_t>(c.weight);
        info.Patient.WeightUnit = static_cast<int16_t>(c.weightUnit);
        info.Record.MeasureCount = 78;
        SetCase(info);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        dc.SetBkMode(ui::TRANSPARENT);
        CRect rect{240, 600, 4721, 6800};
        const long height = AbpPrintMgrProbe::PatientInfo(&dc, rect);
        ABP_CHINESE_CHECKS_ONLY();
        const QStringList texts = RecordedTexts(device);
        for (const QString& text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("姓名：张三"));
        EXPECT_TRUE(texts.contains("病历号：A-17"));
        EXPECT_TRUE(texts.contains("开始时间：2026-05-12 09:35:00"));
        EXPECT_TRUE(texts.contains("分析时间："));  // no analysis time stored
        EXPECT_TRUE(texts.contains("记录历时：23:04:05"));
        EXPECT_TRUE(texts.contains("实际测量次数：78"));
        // The block reports its height in two ways, as the return value and as the new top of the
        // rectangle, and the two must agree.
        EXPECT_EQ(rect.top, 600 + height);
        // Every text of the block, with its descent, lies inside the block's frame.
        const auto drawn = DrawnTexts(device);
        for (const RecordedOp& op : drawn)
            EXPECT_LT(op.at.y() + QFontMetricsF(op.font, &device).descent(), 600 + height) << op.text.toStdString();
        // Each label has a fill-in line under its value.
        EXPECT_GE(device.OfKind(RecordedOp::Line).size(), 11u);
    }
}

// 45 readings, one not pressure-usable: 44 rows, 40 on page 0, 41-44 on page 1; the first
// usable reading has dt -1.
TEST_F(AbpPrintTest, DifferentialPagesListThePressureUsableReadings)
{
    std::vector<SAbpBpInfo> readings;
    // Quarter-hour steps. Reading 10 has the code 2 and drops out of the table; reading 3 has 16,
    // stays in and gets the manual remark. Systolic values stay within 120 to 126 and the
    // diastolic is fixed, so both limits counted below give 0.
    for (int i = 0; i < 45; ++i)
        readings.push_back(Reading(i / 4, (i % 4) * 15, 120 + i % 7, 80, 95, 70, i == 10 ? 2 : (i == 3 ? 16 : 0)));
    Open(9, 35, 86400, readings);
    CAbpDataMgr::GetInstance()->AbpOscilloDiff();
    int rows = 0;
    // 44 rows at 40 to a page are rounded up to 2 pages, and the row count comes back through the
    // second argument.
    EXPECT_EQ(CAbpDataMgr::GetInstance()->GetDiffReportPageCnt(40, rows), 2);
    EXPECT_EQ(rows, 44);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        CPrintInfo info = Info(device, 2 + page, 4);
        Printer()->PrintDiffrentialReport(&dc, &info, page);
        ABP_CHINESE_CHECKS_ONLY();
        const int columnWidth = (4961 - 480) / 8;
        // The row numbers of the first column (which also holds the summary lines under the table).
        const QStringList column = ColumnTexts(device, 240, 240 + columnWidth, ShippedAbpText(51905));
        ASSERT_FALSE(column.isEmpty());
        EXPECT_EQ(column.first(), ShippedAbpText(51905));
        // The pattern keeps texts made of digits alone, which removes the heading and the summary
        // lines from the column.
        const QStringList numbers = column.filter(QRegularExpression(QStringLiteral("^\\d+$")));
        QStringList expected;
        // Page 1 expects 41 to 44. Page 2 lies past the end: the loop would run from 81 to 44, so
        // no row numbers are expected, while the summary lines are still printed there.
        const int first = 40 * page + 1, last = std::min(44, 40 * page + 40);
        for (int n = first; n <= last; ++n)
            expected << QString::number(n);
        EXPECT_EQ(numbers, expected);
        const QStringList texts = RecordedTexts(device);
        EXPECT_TRUE(texts.contains(ShippedAbpText(51938) + QStringLiteral("：")));
        EXPECT_TRUE(texts.contains(QStringLiteral("SYS >= 160 mmHg的次数为 0,占 0.00%")));
        EXPECT_TRUE(texts.contains(QStringLiteral("|dDIA| >= 15 mmHg的次数为 0,占 0.00%")));
        if (page == 0) {
            EXPECT_TRUE(texts.contains("-1"));
            EXPECT_TRUE(texts.contains(ShippedAbpText(51964)));  // the manual reading
        }
    }
}

TEST_F(AbpPrintTest, MeasurementTableFiltersByTheSystemSetting)
{
    // With 1 just three of the ten readings are printed. With 0 nine are, so one reading is left
    // out even then, and four of the nine rows have no remark.
    struct Case {
        int printWithoutInvalid;
        QStringList remarks;  // the remark column's texts in order
        int rows;
    } cases[] = {
        {1, {"手动测量"}, 3},
        {0, {"测量失败", "手动测量", "失败", "插入失败", "用户取消"}, 9},
    };
    const std::vector<SAbpBpInfo> readings{
        Reading(0, 0, 120), Reading(0, 15, 121, 80, 95, 70, 2), Reading(0, 30, 122, 80, 95, 70, 16),
        Reading(0, 45, 123, 80, 95, 70, 9), Reading(1, 0, 124, 80, 95, 70, 0, 2), Reading(1, 15, 125, 80, 95, 70, 0, 112),
        Reading(1, 30, 126, 80, 95, 70, 0, 240), Reading(1, 45, 127, 80, 95, 70, 0, 128),
        Reading(2, 0, 128, 80, 95, 70, 18), Reading(2, 15, 129, 80, 95, 70, 1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printWithoutInvalid);
        Open(9, 35, 86400, readings);
        SAbpSystemSetting s;
        // The settings are fetched first so that SetCfgABPSys writes the other fields back
        // unchanged.
        CEnvSingleton::Instance()->GetCfgABPSys(s);
        s.PrintWithoutInvalidRecord = c.printWithoutInvalid;
        CEnvSingleton::Instance()->SetCfgABPSys(s);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        CPrintInfo info = Info(device);
        Printer()->PrintDataReport(&dc, &info, 0);
        ABP_CHINESE_CHECKS_ONLY();
        const int columnWidth = (4961 - 480) / 8;
        QStringList numbers = ColumnTexts(device, 240, 240 + columnWidth, ShippedAbpText(51905));
        QStringList expected{ShippedAbpText(51905)};
        // The printed rows are numbered 1 to 3 or 1 to 9 without gaps.
        for (int n = 1; n <= c.rows; ++n)
            expected << QString::number(n);
        EXPECT_EQ(numbers, expected);
        // The remarks are the eighth column. Collection starts at the heading of the first column,
        // so the remark heading is picked up as well and has to be removed.
        QStringList remarks =
            ColumnTexts(device, 240 + 7 * columnWidth, 240 + 8 * columnWidth, ShippedAbpText(51905));
        remarks.removeFirst();  // the heading
        EXPECT_EQ(remarks, c.remarks);
        // The reading times: the start plus hours and minutes.
        EXPECT_TRUE(RecordedTexts(device).contains("05-12 09:35"));
    }
}

TEST_F(AbpPrintTest, DeviationTableNamesPeriodsAndMarksMissingDeviations)
{
    std::vector<SAbpBpInfo> readings;
    // Hourly from 09:35 to 14:35, so all six fall in the day period of 06:00 to 20:00 and the
    // night has no deviation to show.
    for (int i = 0; i < 6; ++i)
        readings.push_back(Reading(i, 0, 120 + 3 * i, 80 + i, 95, 70));
    SAbpAnalysisArgu a = Settings();
    a.DayTimeStart = 21600;
    a.NightTimeStart = 72000;
    SetSettings(a);
    Open(9, 35, 86400, readings);
    CAbpDataMgr::GetInstance()->CalcDev();
    // The call without arguments fills three records: the whole recording, the day and the night.
    // This one adds a fourth for a named window given in seconds from the start, so 3600 to 7200
    // becomes 10:35 to 11:35.
    CAbpDataMgr::GetInstance()->CalcDev(3600, 7200, "夜班");
    ASSERT_EQ(CAbpDataMgr::GetInstance()->GetAbpStdDeviation().size(), 4u);
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    CPrintInfo info = Info(device);
    Printer()->PrintSDReport(&dc, &info, 0);
    const QStringList texts = RecordedTexts(device);
    const qsizetype day = texts.indexOf(ShippedAbpText(51948));
    ASSERT_GE(day, 0);
    // Day and night are printed as clock times, while the whole recording and the user's window
    // carry a date, which matters because the recording ends on the next day.
    EXPECT_EQ(texts.mid(day, 3), QStringList({ShippedAbpText(51948), "06:00", "20:00"}));
    const qsizetype night = texts.indexOf(ShippedAbpText(51949));
    ASSERT_GE(night, 0);
    EXPECT_EQ(texts.mid(night, 5), QStringList({ShippedAbpText(51949), "20:00", "06:00", "###", "###"}));
    const qsizetype all = texts.indexOf(ShippedAbpText(51947));
    ASSERT_GE(all, 0);
    EXPECT_EQ(texts.mid(all, 3), QStringList({ShippedAbpText(51947), "05-12 09:35", "05-13 09:35"}));
    const qsizetype user = texts.indexOf(ShippedAbpText(51967));
    ASSERT_GE(user, 0);
    EXPECT_EQ(texts.mid(user, 3), QStringList({ShippedAbpText(51967), "05-12 10:35", "05-12 11:35"}));
    EXPECT_TRUE(texts.contains("夜班"));
    // A page past the records: the frame and the heading only.
    RecordingPaintDevice past(4961, 7016, 600);
    ui::DeviceContext pastDc(&past);
    // Page numbers start at 0, so four records leave nothing for page 1.
    Printer()->PrintSDReport(&pastDc, &info, 1);
    EXPECT_FALSE(RecordedTexts(past).contains(ShippedAbpText(51948)));
    EXPECT_TRUE(RecordedTexts(past).contains("SD(SYS)"));
}

// The chart pages on the day-long case: the histogram bands in the order SYS, MAP, DIA, HR; wave
// page 2 draws wave 6 alone of the seven marked readings; page 0 the first three.
class AbpChartPagesTest : public AbpOpenCase {
protected:
    void SetUp() override
    {
        AbpOpenCase::SetUp();
        folder = abpday::NewAbpCaseFolder("abpcharts");
        // Stops before anything is written to an unnamed folder; googletest then skips the test
        // body.
        ASSERT_FALSE(folder.empty());
        day = abpday::WriteAbpDay(folder);
        ASSERT_EQ(abpday::OpenAbpDay(day), 0);
    }
    void TearDown() override
    {
        AbpOpenCase::TearDown();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    abpday::AbpDayCase day;
};

TEST_F(AbpChartPagesTest, HistogramBandsRunSysMapDiaHr)
{
    RecordingPaintDevice device(4961, 7016, 600);
    ui::DeviceContext dc(&device);
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, 4961, 7016};
    CAbpPrintMgr::GetInstance()->PrintHistogramReport(&dc, &info);
    std::vector<double> ys;
    // The ids are listed from top to bottom as the bands should appear, not in numeric order, so
    // the collected heights must already be sorted.
    for (unsigned id : {51539u, 51541u, 51540u, 51542u}) {
        const RecordedOp title = FindDrawn(device, ShippedAbpText(id));
        ASSERT_EQ(title.text, ShippedAbpText(id));
        EXPECT_EQ(title.pen.color(), QColor(7, 63, 140));
        ys.push_back(title.at.y());
    }
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
    int bars = 0;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Rect))
        bars += op.FillOnly() ? 1 : 0;
    // Bars are the rectangles that are filled without an outline; more than 12 means more than
    // three per band on average.
    EXPECT_GT(bars, 12);
}

TEST_F(AbpChartPagesTest, WavePagesDrawThreeMarkedReadingsEach)
{
    ASSERT_EQ(day.printMarks.size(), 7u);
    int waves = 0;
    // Seven waves at three to a page are rounded up to 3 pages, with the last page holding one.
    EXPECT_EQ(CAbpDataMgr::GetInstance()->GetWaveReportPageCnt(3, waves), 3);
    EXPECT_EQ(waves, 7);
    struct Case {
        int page;
        // Page p starts at mark 3 * p, so page 2 starts at mark 6, and page 3 is past the end and
        // must draw none.
        std::vector<int> marks;  // indexes into day.printMarks
    } cases[] = {{0, {0, 1, 2}}, {2, {6}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        RecordingPaintDevice device(4961, 7016, 600);
        ui::DeviceContext dc(&device);
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, 4961, 7016};
        CAbpPrintMgr::GetInstance()->PrintWaveReport(&dc, &info, c.page);
        ABP_CHINESE_CHECKS_ONLY();
        QStringList sequence;
        const QString label = ShippedAbpText(51905) + QStringLiteral("：");
        for (const QString& t : RecordedTexts(device))
            if (t.startsWith(label))
                sequence << t.mid(label.size());
        QStringList expected;
        // The marks are zero-based positions, while the printed sequence number starts at 1.
        for (int m : c.marks)
            expected << QString::number(day.printMarks[static_cast<std::size_t>(m)] + 1);
        EXPECT_EQ(sequence, expected);
        // One wave line of many samples per drawn chart.
        int waveSegments = 0;
        for (const RecordedOp& op : device.OfKind(RecordedOp::Line))
            waveSegments += op.pen.color() == QColor(0xFF, 0, 0) ? 1 : 0;  // P6 0x0000FF is red
        // The bound tells a wave, drawn as a long run of short red segments, from a few stray red
        // lines. The comparison works both ways, so page 3 must stay at 100 or below.
        EXPECT_EQ(waveSegments > 100, !c.marks.empty());
    }
}

}  // namespace
