// The HRV segment list on hand-made results: clock labels across midnight, dashes for segments
// the engine did not accept (and for all of them when none was), values in the table's formats,
// and a refill that rebuilds rather than adds.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVRstList.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The day number is fixed and the clock time becomes milliseconds since midnight. At(23, 58) is
// 1438 minutes, or 86280000 ms, two minutes short of a full day.
CVelmoraDateTime At(int hour, int minute)
{
    return CVelmoraDateTime(CVelmoraDateTime::MakeTime(45000, (hour * 60 + minute) * 60 * 1000), 0);
}

// The empty braces zero the fields not set below, and the rows show those as 0.0. Some values
// carry more decimals than the table prints, so rounding is visible: 71.26 becomes 71.3 and
// 1500.04 becomes 1500.0.
HHRV_Out_Parameter Record(float meanNN)
{
    HHRV_Out_Parameter r{};
    r.Timedomain.MeanNN = meanNN;
    r.Timedomain.MeanHR = 71.26f;
    r.Timedomain.NN50 = 9;
    r.Timedomain.TINN = 210;
    r.Fredomain.AR.TP = 1500.04f;
    r.Fredomain.Welch.HFnorm = 42.26f;
    return r;
}

class HrvSegmentListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The store is a singleton that outlives the fixture, so segments left by an earlier test
        // would add rows here.
        store->GetHRVRst()->Clear();
        store->GetHRVValidRst()->Clear();
        // Segments last five minutes, so a start at 23:58 puts midnight inside the first one.
        CPatientManager::GetPatientInInstance()->SetBeginTime(At(23, 58));
        parent.resize(1000, 600);
    }

    // Results must be in the store before this call, because the tests read the rows straight
    // afterwards without calling FillList.
    CDlgHRVRstList* Make()
    {
        list = std::make_unique<CDlgHRVRstList>();
        list->resize(1000, 600);
        list->Create(&parent);
        parent.show();
        list->show();
        return list.get();
    }

    CHolterDataManager* store = CHolterDataManager::GetInstance();
    QWidget parent;
    // Declared after parent and so destroyed before it. A Qt parent deletes the children it still
    // has, which would free an object this pointer owns.
    std::unique_ptr<CDlgHRVRstList> list;
};

// A cell without an item gets its own marker text, which keeps it apart from an empty cell and
// from the dash of a rejected segment.
QStringList SegmentRow(const QTableWidget* table, int row)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(row, c) != nullptr ? table->item(row, c)->text() : QStringLiteral("<none>"));
    return out;
}

}  // namespace

TEST_F(HrvSegmentListTest, RowsCarryClockTimesAndDashesForRejectedSegments)
{
    for (float meanNN : {800.0f, 812.36f, 790.0f})
        store->GetHRVRst()->Add(Record(meanNN));
    // This list holds indices into the results: 0 and 2 are accepted, 1 is not.
    store->GetHRVValidRst()->Add(0);
    store->GetHRVValidRst()->Add(2);

    QTableWidget* table = Make()->List();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->geometry(), QRect(20, 20, 960, 560));
    ASSERT_EQ(table->columnCount(), kHrvSegmentListColumns);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("时间"));
    EXPECT_EQ(table->horizontalHeaderItem(8)->text(), QStringLiteral("三角指数"));
    EXPECT_EQ(table->horizontalHeaderItem(10)->text(), QStringLiteral("TP(AR)(ms*ms)"));
    EXPECT_EQ(table->horizontalHeaderItem(23)->text(), QStringLiteral("HFnorm(welch) %"));
    EXPECT_EQ(table->columnWidth(18), 130);

    const QStringList first = SegmentRow(table, 0);
    EXPECT_EQ(first[0], QStringLiteral("23:58 - 00:03"));
    EXPECT_EQ(first.mid(1, 10),
              (QStringList{"800.0", "0.0", "71.3", "0.0", "0.0", "9", "0.0", "0.0", "210", "1500.0"}));
    EXPECT_EQ(first[23], QStringLiteral("42.3"));
    const QStringList second = SegmentRow(table, 1);
    EXPECT_EQ(second[0], QStringLiteral("00:03 - 00:08"));
    EXPECT_EQ(second.mid(1), QStringList(kHrvSegmentListColumns - 1, QStringLiteral("-")));
    // A rejected segment still uses up its five minutes, so the third row starts ten minutes after
    // 23:58.
    EXPECT_EQ(SegmentRow(table, 2)[0], QStringLiteral("00:08 - 00:13"));
    EXPECT_EQ(SegmentRow(table, 2)[1], QStringLiteral("790.0"));
    rhythmtest::Grab(list.get(), QStringLiteral("hrv-segment-list"));

    // Two more fills rebuild the same table.
    list->FillList();
    // The table pointer fetched before the fills is used again below, so a fill has to keep the
    // widget and replace its contents.
    list->FillList();
    EXPECT_EQ(table->columnCount(), kHrvSegmentListColumns);
    EXPECT_EQ(table->rowCount(), 3);

    // The list keeps 20 pixels from every side.
    list->resize(800, 400);
    EXPECT_EQ(table->geometry(), QRect(20, 20, 760, 360));
}

TEST_F(HrvSegmentListTest, NoAcceptedSegmentShowsDashRowsInsteadOfOldRows)
{
    store->GetHRVRst()->Add(Record(800.0f));
    store->GetHRVValidRst()->Add(0);
    QTableWidget* table = Make()->List();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("800.0"));

    // A re-analysis accepts none of its two segments.
    store->GetHRVRst()->Add(Record(900.0f));
    // Without this, index 0 would still count as accepted and the first row would keep its values.
    store->GetHRVValidRst()->Clear();
    list->FillList();
    ASSERT_EQ(table->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(SegmentRow(table, row).mid(1), QStringList(kHrvSegmentListColumns - 1, QStringLiteral("-"))) << row;

    // Without results nothing changes.
    store->GetHRVRst()->Clear();
    // An empty store leaves the two dash rows standing; a fill does not empty the table in that
    // case.
    list->FillList();
    EXPECT_EQ(table->rowCount(), 2);
}
