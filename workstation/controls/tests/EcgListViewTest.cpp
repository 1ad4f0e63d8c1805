// The case list view and its adapter over a page of case rows.
#include "ControlsTestSupport.h"

#include <WorkstationControls/EcgListView.h>
#include <WorkstationTexts/LangText.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ui = platform::ui;
using namespace workstation;

namespace {

// Copies at most N - 1 UTF-16 units and always writes a terminator, so longer text is cut short,
// never left unterminated. N is deduced from the array reference, so a plain pointer does not
// compile here.
template <size_t N>
void Put(char16_t (&field)[N], const QString& text)
{
    const std::u16string u = text.toStdU16String();
    const size_t n = std::min(u.size(), N - 1);
    std::copy_n(u.begin(), n, field);
    field[n] = u'\0';
}

// `count` case rows: patient "P<i>" (names in an order unlike the row order), department
// "D<i % 3>", printed when i is even, and each row's diagnosis naming its patient.
struct CaseRows {
    // Multiplying by 7 shuffles the names without repeating one as long as count is no multiple of
    // 7, which holds for the sizes used here (5, 20, 30, 40, 150). With 30 rows, row 1 is P07 and
    // row 17 is P29, since 119 % 30 = 29.
    explicit CaseRows(int count)
        : rows(static_cast<size_t>(count)), diagnoses(std::make_unique<DiagnosisText[]>(static_cast<size_t>(count)))
    {
        for (int i = 0; i < count; ++i) {
            ECGCheckListEx& r = rows[static_cast<size_t>(i)];
            r = ECGCheckListEx{};
            const int key = (i * 7) % count;
            Put(r.PatientName, QStringLiteral("P%1").arg(key, 2, 10, QLatin1Char('0')));
            Put(r.AdviceDept, QStringLiteral("D%1").arg(i % 3));
            r.PrintStatus = static_cast<uint8_t>(i % 2 == 0 ? 1 : 0);
            // Even rows get 1 and odd rows get 2; the adapter test expects a different text for
            // each.
            r.Sex = static_cast<uint8_t>(1 + i % 2);
            Put(diagnoses[static_cast<size_t>(i)], QStringLiteral("diagnosis of P%1").arg(key, 2, 10, QLatin1Char('0')));
        }
    }
    std::vector<ECGCheckListEx> rows;
    // Runs parallel to rows: entry i belongs to row i. The element is itself an array, which is
    // what lets Put work out its length.
    std::unique_ptr<DiagnosisText[]> diagnoses;
};

// The adapter gets raw pointers into data, and sorting reorders those very rows, so data has to
// outlive the adapter's use of it. The item count comes from the rows, while the page size is
// passed separately and may be smaller.
void Feed(EcgListAdapterFix& adapter, CaseRows& data, int pageSize, int pageIndex, std::vector<int> codes)
{
    adapter.SetRows(data.rows.data(), data.diagnoses.get());
    adapter.SetItemCount(static_cast<int>(data.rows.size()));
    adapter.SetPageSize(pageSize);
    adapter.SetPageIndex(pageIndex);
    adapter.SetColumnCodes(std::move(codes));
}

// A missing value converts to an empty string, so an empty result also covers cells for which the
// adapter has nothing to give.
QString Cell(const EcgListAdapterFix& adapter, int row, int column, int role = Qt::DisplayRole)
{
    return adapter.data(adapter.index(row, column), role).toString();
}

TEST(CaseListAdapter, CellsFollowTheColumnCodes)
{
    CaseRows data(20);
    Put(data.diagnoses[3], QString(200, QLatin1Char('x')));
    EcgListAdapterFix adapter;
    // The page index counts from zero: row 3 on page 2 with 20 rows per page is 2 * 20 + 3 + 1 =
    // 44 in the first column.
    Feed(adapter, data, 20, 2, {120, 113, 121, 101, 118, 999, 103});
    EXPECT_EQ(Cell(adapter, 3, 0), QStringLiteral("44")) << "page 2 of 20, fourth item";
    // The user role gives the row within the page, not the running number 44 that is displayed.
    EXPECT_EQ(adapter.data(adapter.index(3, 0), Qt::UserRole).toInt(), 3);
    EXPECT_EQ(Cell(adapter, 1, 1), Cell(adapter, 1, 2)) << "codes 113 and 121";
    EXPECT_EQ(Cell(adapter, 1, 1), QStringLiteral("D1"));
    EXPECT_EQ(Cell(adapter, 3, 4).size(), 127) << "a cell shows at most 127 characters";
    // Row 0 has Sex 1 and row 1 has Sex 2, so the two rows must show different texts from the
    // language table.
    EXPECT_EQ(Cell(adapter, 0, 3), QString::fromUtf8(CLangText::GetInstance().GetText(383)));
    EXPECT_EQ(Cell(adapter, 1, 3), QString::fromUtf8(CLangText::GetInstance().GetText(395)));
    EXPECT_EQ(Cell(adapter, 0, 4), QStringLiteral("diagnosis of P00"));
    EXPECT_EQ(Cell(adapter, 0, 5), QString());
    EXPECT_FALSE(Cell(adapter, 0, 6).isEmpty());
    EXPECT_EQ(EcgListAdapterFix::ColumnName(4), QStringLiteral("col4"));
}

TEST(CaseListAdapter, ColumnClicksSortDescendingThenAscendingAndResetTheOtherColumns)
{
    CaseRows data(30);
    EcgListAdapterFix adapter;
    Feed(adapter, data, 30, 0, {102, 113, 101});
    // Reads through the adapter at each call, so it returns the order that holds at that moment.
    auto names = [&] {
        std::vector<QString> v;
        for (int r = 0; r < 30; ++r) v.push_back(Cell(adapter, r, 0));
        return v;
    };
    EXPECT_TRUE(adapter.SortColumn(0));
    // One flag per column: 0 is unsorted, 1 descending, 2 ascending.
    EXPECT_EQ(adapter.SortFlags(), (std::vector<int>{1, 0, 0}));
    std::vector<QString> v = names();
    // Walking backwards and finding ascending order means descending order forwards. The names are
    // padded to two digits, so text order equals number order.
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend())) << "first click: descending";
    EXPECT_EQ(v.front(), QStringLiteral("P29"));
    adapter.SortColumn(0);
    EXPECT_EQ(adapter.SortFlags(), (std::vector<int>{2, 0, 0}));
    v = names();
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << "second click: ascending";
    adapter.SortColumn(2);
    EXPECT_EQ(adapter.SortFlags(), (std::vector<int>{0, 0, 1}));
    // Looks at the caller's rows rather than at cells, which shows that the sort works in place.
    // Half of the 30 rows are printed, so the two ends must differ.
    EXPECT_EQ(data.rows[0].PrintStatus, 1) << "printed (1) first when descending";
    EXPECT_EQ(data.rows[29].PrintStatus, 0);
    adapter.SortColumn(0);
    EXPECT_EQ(adapter.SortFlags(), (std::vector<int>{1, 0, 0})) << "the first column starts again";
}

TEST(CaseListAdapter, EachDiagnosisMovesWithItsRowWhenSorting)
{
    CaseRows data(30);
    EcgListAdapterFix adapter;
    Feed(adapter, data, 30, 0, {102, 118, 113});
    // Sorts by name both ways, then by department both ways. Only three departments exist, so ten
    // rows tie in each, and tied rows must keep their own diagnosis too.
    for (int column : {0, 0, 2, 2}) {
        adapter.SortColumn(column);
        for (int r = 0; r < 30; ++r)
            EXPECT_EQ(Cell(adapter, r, 1), QStringLiteral("diagnosis of ") + Cell(adapter, r, 0)) << "row " << r;
    }
}

TEST(CaseListAdapter, NothingToSortWithoutItemsAndPastThePageCellsAreEmpty)
{
    CaseRows data(5);
    EcgListAdapterFix adapter;
    // Five rows but a page of three: row 4 has data behind it and must still read as empty and
    // refuse a check.
    Feed(adapter, data, 3, 0, {102, 120});
    EXPECT_EQ(Cell(adapter, 4, 0), QString()) << "row past the page size";
    EXPECT_FALSE(adapter.setData(adapter.index(4, 1), Qt::Checked, Qt::CheckStateRole));
    adapter.SetItemCount(0);
    // With no items the call still returns true, but the flags stay at zero, so the next click
    // with data starts with descending order.
    EXPECT_TRUE(adapter.SortColumn(0));
    EXPECT_EQ(adapter.SortFlags(), (std::vector<int>{0, 0}));
}

TEST(CaseListAdapter, CheckStatesCoverPagesLargerThanAHundredRows)
{
    CaseRows data(150);
    EcgListAdapterFix adapter;
    Feed(adapter, data, 150, 0, {120});
    // Takes both ends of the page and the two rows on either side of the hundred mark.
    for (int r : {0, 99, 100, 149})
        EXPECT_TRUE(adapter.setData(adapter.index(r, 0), Qt::Checked, Qt::CheckStateRole)) << r;
    for (int r : {0, 99, 100, 149})
        EXPECT_TRUE(adapter.IsRowChecked(r)) << r;
    EXPECT_FALSE(adapter.IsRowChecked(101));
    EXPECT_FALSE(adapter.IsRowChecked(150));
}

class CaseListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.reset(qobject_cast<SEcgListView*>(ui::CreateControl(QStringLiteral("ecglistview"), nullptr)));
        ASSERT_NE(view, nullptr);
        ui::ConnectEvents(view.get());
        Feed(*view->Adapter(), data, 40, 0, {120, 102, 113, 118});
        // Too low to show 40 rows at once, so the scroll test can push row 1 out of view.
        view->resize(480, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // visualRect answers in viewport coordinates, so the point is meant for clicks sent to the
    // viewport, not to the view.
    QPoint CellCentre(int row, int column) const { return view->visualRect(view->model()->index(row, column)).center(); }

    // Declared before the view so that it is destroyed after it; the view's adapter points into
    // these rows.
    CaseRows data{40};
    std::unique_ptr<SEcgListView> view;
};

TEST_F(CaseListView, ACheckedRowStaysCheckedWhenScrolledAwayAndBack)
{
    const QRect box = view->visualRect(view->model()->index(1, 0));
    // Click the check indicator at the cell's left edge.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    ASSERT_TRUE(view->Adapter()->IsRowChecked(1)) << "the click on the box checked row 1";
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Confirms that row 1 really left the viewport; otherwise the check after scrolling back would
    // prove nothing.
    EXPECT_FALSE(view->visualRect(view->model()->index(1, 0)).intersects(view->viewport()->rect()));
    view->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(view->Adapter()->IsRowChecked(2));
    controlstest::SaveGrab(view.get(), QStringLiteral("ecglistview_checked"));
}

TEST_F(CaseListView, RightClickSelectsTheItemBeforeItsEvent)
{
    view->selectRow(0);
    // -2 is neither a row nor the -1 used for no item, so a handler that never ran cannot pass by
    // accident.
    int selectedAtEvent = -2;
    int index = -2;
    ui::Subscribe(view.get(), ui::EventId::ListRClick, [&](const ui::KitEvent& e) {
        selectedAtEvent = view->SelectedRow();
        index = e.index;
        return true;
    });
    // Starts after selectRow(0), so the first logged event comes from the right click.
    controlstest::EventLog log(view.get());
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CellCentre(3, 1));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(selectedAtEvent, 3) << "selected before the right click is reported";
    const std::vector<int> ids = log.Ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), ui::EventId::ListSelChanged) << "the selection is notified first";
    EXPECT_EQ(view->Adapter()->RightClickedItem(), -1) << "taken and reset";
}

TEST_F(CaseListView, DoubleClickIsReportedOnceWithItsItemAndHeaderClicksSort)
{
    controlstest::EventLog log(view.get());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(log.Count(ui::EventId::ListDblClick), 1);
    EXPECT_EQ(view->Adapter()->SelectedItem(), 2);

    QHeaderView* header = view->horizontalHeader();
    // The middle of the second column's header section, clear of the section borders.
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(view->Adapter()->SortFlags()[1], 1);
    // The names run from P00 to P39, so a descending sort puts P39 on top.
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("P39"));
    EXPECT_EQ(view->model()->index(0, 3).data().toString(), QStringLiteral("diagnosis of P39"));
    controlstest::SaveGrab(view.get(), QStringLiteral("ecglistview_sorted"));
}

}  // namespace
