// The heart-rate pages on synthetic hour records: band titles joined at backslashes, the
// heart-beat page's lowest-rate summary, the 24-hour graph page without hour records, and the
// bar-band ranges that grow with the hourly class counts.
#include "ReportTestSupport.h"

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/ReportPainter.h>

#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

class HeartRatePages : public testing::Test {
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
    static void AddHour(int index, int lowestRate, int classOne = 0)
    {
        SHourHRInfo hour;
        hour.Position = index * 3600 * 128;
        hour.Beats = 4000;
        hour.MeanHR = 70;
        hour.VentricularBeats = classOne;
        hour.BradyEpisodes = lowestRate != 0 ? 1 : 0;
        hour.BradyMinHR = lowestRate;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
};

TEST(BandTitle, BackslashesBecomeOneLineBreak)
{
    struct Case {
        const char* text;
        const char* title;
    } cases[] = {
        {"A", "A"},
        {"A\\B", "A\r\nB"},
        {"A\\B\\C", "A\r\nC"},  // the middle part is dropped
        {"\\", "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinBandTitle(c.text), c.title) << c.text;
}

TEST_F(HeartRatePages, LowestRateSummaryIsTheMeanOfTheHoursThatHaveOne)
{
    WriteLanguage({{49535, "A\\B\\C"}, {49619, "L"}});
    AddHour(0, 0);
    AddHour(1, 40);
    AddHour(2, 50);
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CHolterReportGDI pages;
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    EXPECT_EQ(pages.PrintHeartBeat(&dc, &info), 0);

    // The lowest-rate column under its sub-header "L": its values top down, summary last.
    const RecordedOp* heading = nullptr;
    for (const RecordedOp& op : page.Ops())
        if (op.kind == RecordedOp::Text && op.text == QStringLiteral("L"))
            heading = &op;
    ASSERT_NE(heading, nullptr);
    std::vector<RecordedOp> column;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        if (std::abs(op.at.x() - heading->at.x()) < 60 && op.at.y() > heading->at.y() + 1)
            column.push_back(op);
    std::sort(column.begin(), column.end(),
              [](const RecordedOp& a, const RecordedOp& b) { return a.at.y() < b.at.y(); });
    std::vector<QString> texts;
    for (const RecordedOp& op : column)
        texts.push_back(op.text);
    ASSERT_GE(texts.size(), 4u);
    texts.resize(4);  // the highest-rate column's texts lie further right
    EXPECT_EQ(texts, std::vector<QString>({"0", "40", "50", "45"}));

    // The chart is drawn with the joined band title.
    bool joined = false, middle = false;
    for (const QString& t : page.Texts()) {
        joined = joined || (t.startsWith(QLatin1Char('A')) && t.endsWith(QLatin1Char('C'))) || t == QStringLiteral("C");
        middle = middle || t.contains(QLatin1Char('B'));
    }
    EXPECT_TRUE(joined);
    EXPECT_FALSE(middle);
}

TEST_F(HeartRatePages, GraphPageWithoutHourRecordsIsItsFrameAlone)
{
    WriteLanguage({{49628, "Class one"}, {49614, "Rate"}});
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    DeviceContext dc(&page);
    CHolterReportGDI pages;
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);
    EXPECT_EQ(pages.Print24HGraph(&dc, &info), 0);
    EXPECT_EQ(page.FindText(QStringLiteral("Class one")), nullptr);
    EXPECT_EQ(page.FindText(QStringLiteral("Rate")), nullptr);
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        EXPECT_NE(op.pen.color(), QColor(0xFF, 0xCD, 0xCD));

    // With hour records: chart and table, the first bar band scaled to the largest class-1 count
    // (95 over 4 + 2 steps of 20: 0..120, labels 96, 72, 48, 24).
    page.Clear();
    AddHour(0, 0, 95);
    AddHour(1, 0, 30);
    EXPECT_EQ(pages.Print24HGraph(&dc, &info), 0);
    EXPECT_NE(page.FindText(QStringLiteral("Class one")), nullptr);
    EXPECT_NE(page.FindText(QStringLiteral("Rate")), nullptr);
    const std::vector<QString> texts = page.Texts();
    // The labels of the unscaled 0..1000 band are gone.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("600")), texts.end());
    for (const char* label : {"96", "72", "48", "24"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromLatin1(label)), texts.end()) << label;
}

}  // namespace
