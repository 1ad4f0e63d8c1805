// The HRV parameter panel on hand-made engine records: the segment lines of a valid and of an
// invalid segment, the day/night table with its difference row, its refill after a re-analysis,
// and the table following the panel's size.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVRPA.h>

#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

HHRV_Out_Parameter Segment(float meanNN, int nn50, int tinn)
{
    HHRV_Out_Parameter r{};
    r.Timedomain.MeanNN = meanNN;
    r.Timedomain.SDNN = 41.256f;
    r.Timedomain.MeanHR = 72.5f;
    r.Timedomain.RMSSD = 30.0f;
    r.Timedomain.SDSD = 29.994f;
    r.Timedomain.NN50 = nn50;
    r.Timedomain.pNN50 = 4.125f;
    r.Timedomain.TriIndex = 12.5f;
    r.Timedomain.TINN = tinn;
    r.Fredomain.Welch.TP = 1500.0f;
    r.Fredomain.AR.HFnorm = 33.3f;
    return r;
}

class HrvPanelTest : public testing::Test {
protected:
    // The data managers are singletons that outlive each test, so records left by an earlier test
    // would otherwise show up in the next one.
    void SetUp() override
    {
        CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
        CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
        data->GetDayResult() = HHRV_Out_Parameter{};
        data->GetNightResult() = HHRV_Out_Parameter{};
        parent.resize(1000, 600);
    }

    // Mode and segment are set before Create, so the panel is built with them already in place.
    // The parent is shown too, because Qt's isVisible() is true only when the ancestors are
    // visible.
    CDlgHRVRPA* Make(int mode, int segment, int width, int height)
    {
        panel = std::make_unique<CDlgHRVRPA>();
        panel->m_nMode = mode;
        panel->m_nSegment = segment;
        panel->resize(width, height);
        panel->Create(&parent);
        parent.show();
        panel->show();
        return panel.get();
    }

    QWidget parent;
    // Declared after `parent` so that it is destroyed first; a QWidget deletes the children it
    // still has, which would leave this pointer to delete the panel twice.
    std::unique_ptr<CDlgHRVRPA> panel;
};

QStringList Row(const QTableWidget* list, int row)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << (list->item(row, c) != nullptr ? list->item(row, c)->text() : QStringLiteral("<none>"));
    return out;
}

}  // namespace

TEST_F(HrvPanelTest, SegmentModeShowsTenLinesOfAValidSegmentAndNothingOtherwise)
{
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Segment(800.0f, 12, 220));
    // Differs from segment 0 in all three arguments, so the expected 812.36, 7 and 180 can only
    // come from index 1.
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(Segment(812.36f, 7, 180));

    CDlgHRVRPA* p = Make(HRV_PANEL_SEGMENT, 1, 320, 300);
    EXPECT_FALSE(p->List()->isVisible());
    const QStringList expected = {QStringLiteral("HRV时域参数"), QStringLiteral("Mean NN\t812.36\t(ms)"),
        QStringLiteral("SDNN\t41.26\t(ms)"), QStringLiteral("Mean HR\t72.50\t(1/min)"),
        QStringLiteral("RMSSD\t30.00\t(ms)"),
        QStringLiteral("SDSD\t29.99\t(ms)"), QStringLiteral("NN50\t7\t(count)"), QStringLiteral("pNN50\t4.13\t(%)"),
        QStringLiteral("HRV三角指数\t12.50"), QStringLiteral("TINN\t180\t(ms)")};
    EXPECT_EQ(p->PanelLines(), expected);
    const QImage shown = rhythmtest::Grab(p, QStringLiteral("hrv-parameters-segment"));
    // The rows are drawn from 20 pixels in; nothing lies left of them.
    EXPECT_GT(rhythmtest::CountNot(shown.copy(20, 20, 300, 280), RGB(245, 246, 250)), 0);
    // The strip covers x 0 to 17, stopping two pixels short of where the rows begin.
    EXPECT_EQ(rhythmtest::CountNot(shown.copy(0, 0, 18, 300), RGB(245, 246, 250)), 0);

    // -1 and an index past the results leave the background only.
    for (int segment : {-1, 2}) {
        // Only the index changes; PanelLines must follow it without the panel being created again.
        // With two results stored, 2 is the first index past the end.
        p->m_nSegment = segment;
        EXPECT_TRUE(p->PanelLines().isEmpty()) << segment;
        p->repaint();
        EXPECT_EQ(rhythmtest::CountNot(p->grab().toImage(), RGB(245, 246, 250)), 0) << segment;
    }
}

TEST_F(HrvPanelTest, DayNightTableSubtractsNightFromDayAndFollowsAReanalysis)
{
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    data->GetDayResult() = Segment(850.5f, 30, 200);
    data->GetNightResult() = Segment(1000.25f, 45, 260);
    // Only the night value is changed, from 1500 to 2000, so the difference row must show -500.00
    // in column 10.
    data->GetNightResult().Fredomain.Welch.TP = 2000.0f;

    // Segment 5 does not exist, as the result list is empty; the table must fill from the day and
    // night records regardless.
    CDlgHRVRPA* p = Make(HRV_PANEL_DAY_NIGHT, 5, 1000, 130);
    QTableWidget* list = p->List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->columnCount(), 1 + kHrvDayNightValueColumns);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("时段"));
    EXPECT_EQ(list->horizontalHeaderItem(8)->text(), QStringLiteral("三角指数"));
    EXPECT_EQ(list->horizontalHeaderItem(10)->text(), QStringLiteral("welch-TP(ms*ms)"));
    EXPECT_EQ(list->horizontalHeaderItem(23)->text(), QStringLiteral("AR-HFnorm(%)"));
    EXPECT_EQ(list->columnWidth(0), 100);
    EXPECT_EQ(list->columnWidth(23), 120);
    const QStringList day = Row(list, 0), night = Row(list, 1), diff = Row(list, 2);
    EXPECT_EQ(day.mid(0, 10), (QStringList{QStringLiteral("白天"), "850.50", "41.26", "72.50", "30.00", "29.99", "30",
                                            "4.13", "12.50", "200"}));
    EXPECT_EQ(night.mid(0, 10), (QStringList{QStringLiteral("夜间"), "1000.25", "41.26", "72.50", "30.00", "29.99", "45",
                                              "4.13", "12.50", "260"}));
    // Day minus night, NN50 and TINN as integers.
    EXPECT_EQ(diff.mid(0, 11), (QStringList{QStringLiteral("白天-夜间"), "-149.75", "0.00", "0.00", "0.00", "0.00", "-15",
                                             "0.00", "0.00", "-60", "-500.00"}));
    // Column 23 is the last one. Equal day and night values must give a plain 0.00.
    EXPECT_EQ(diff[23], QStringLiteral("0.00"));
    rhythmtest::Grab(p, QStringLiteral("hrv-parameters-day-night"));

    // A re-analysis changes the records; the refresh refills the table with the same columns.
    data->GetDayResult().Timedomain.NN50 = 50;
    // Refreshing twice would expose rows or columns being appended instead of replaced. `list` was
    // fetched before the refresh, so the checks below also rely on the table widget being kept.
    p->UpdateWnd();
    p->UpdateWnd();
    EXPECT_EQ(list->columnCount(), 1 + kHrvDayNightValueColumns);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(0, 6)->text(), QStringLiteral("50"));
    // 50 by day minus the unchanged 45 by night.
    EXPECT_EQ(list->item(2, 6)->text(), QStringLiteral("5"));

    // The table covers the panel at every size.
    p->resize(840, 235);
    // The panel is visible, so Qt delivers the resize event within resize() and the geometry can
    // be checked at once.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 840, 235));
}

TEST_F(HrvPanelTest, SummaryModeShowsElevenLinesOfTheWholeRecording)
{
    // Nothing is stored and segment 5 does not exist, yet the summary still has its lines, unlike
    // segment mode, which returns none for a missing index.
    CDlgHRVRPA* p = Make(HRV_PANEL_SUMMARY, 5, 320, 360);
    EXPECT_FALSE(p->List()->isVisible());
    const QStringList lines = p->PanelLines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("HRV时域参数"));
    // Only labels are compared, since no values were set up. The tab closes the label, so a longer
    // name with the same beginning would not match.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("SDANN\t")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("SDNN Index\t")));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("HRV三角指数\t")));
    rhythmtest::Grab(p, QStringLiteral("hrv-parameters-summary"));
}
