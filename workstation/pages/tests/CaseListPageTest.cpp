/*
 * Drives the case list page against real Qt widgets, with lambdas standing in for the server,
 * message boxes and menus. A test builds a window, binds a handler to it, and lets the query
 * function fill a result that the page turns into rows and paging totals. Later tests send kit
 * events or emit header signals to cover the route from user input to the same methods. Column
 * widths and sort direction outlive a page, so tests that depend on them clear them first.
 */
#include <WorkstationPages/CaseListPage.h>

#include <WorkstationControls/ListPageBar.h>
#include <WorkstationPages/ListHeadSettingDlg.h>

#include <platform/ui/Menu.h>

#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QTemporaryDir>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;

// A page with a name column and a running index column, as the consultation-like pages have.
class TestPage : public CCaseListPage {
public:
    // The key selects the page's entry in the width store, so two pages with different keys do not
    // share widths.
    explicit TestPage(std::string key = "consult_listctrl") : CCaseListPage(QStringLiteral("会诊病历"), std::move(key)) {}
    void SetPageSize(int size) { pageSize_ = size; }

protected:
    // The order here is the order on screen: index 1 is the name (102), index 2 is id 103 and
    // index 3 is id 107. The tests address cells by these indexes.
    std::vector<int> PageColumns() const override { return {120, 102, 103, 107}; }
    // row selects the record in the query result, while position is where the line stands on the
    // page and feeds the running number. Ids without a text return a null string, and the test
    // below expects no item in such a cell.
    QString CellText(int columnId, int row, int position) const override
    {
        if (columnId == 102) {
            const char16_t* name = Result().CheckLists[row].PatientName;
            // The length is found by searching for the terminating zero, so the query function
            // must leave one in PatientName.
            return QString::fromUtf16(name, static_cast<qsizetype>(std::char_traits<char16_t>::length(name)));
        }
        if (columnId == 120)
            return QString::number(RunningRowNumber(pageSize_, PageBar() ? PageBar()->currPage : 0, position));
        return {};
    }
};

// A page window with the list and the paging bar.
struct PageWindow {
    // The window owns the list and the bar through Qt's parent relation, so those are plain
    // pointers. It must stay declared first, because the two initialisers below already use it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTableWidget* list = new QTableWidget(window.get());
    SListPageBar* bar = new SListPageBar(window.get());
    PageWindow()
    {
        // The page looks its widgets up by object name, so these names have to match the ones it
        // searches for.
        window->setObjectName(QStringLiteral("page_consult_case"));
        list->setObjectName(QStringLiteral("patient_record_list"));
        bar->setObjectName(QStringLiteral("page_bar"));
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(list);
        layout->addWidget(bar);
        window->resize(700, 400);
    }
};

// A server of `total` examinations named "病人<n>" (n from 1), answering page by page.
CCaseListPage::QueryFunction Server(int total, int* calls = nullptr, int* lastPage = nullptr)
{
    // The pointers are captured by value, so the counters they point to must live as long as the
    // handler may query.
    return [=](const tagQueryConditon& condition, tagQueryResult& result) {
        if (calls) ++*calls;
        if (lastPage) *lastPage = condition.PageIndex;
        const int first = condition.PageIndex * condition.PageSize;
        // With 120 rows and a page size of 50, page 2 starts at 100 and gets min(50, 20) = 20
        // rows. A page past the end would give a negative number, which is raised to 0.
        const int count = std::max(0, std::min(condition.PageSize, total - first));
        for (int i = 0; i < count; ++i) {
            const std::u16string name = u"病人" + QString::number(first + i + 1).toStdU16String();
            // The field is zeroed before the copy so that the name is terminated and no longer
            // name from an earlier answer shows behind it.
            std::fill(std::begin(result.CheckLists[i].PatientName), std::end(result.CheckLists[i].PatientName), 0);
            std::copy(name.begin(), name.end(), result.CheckLists[i].PatientName);
        }
        // Count is the number of rows in this answer and Total the number over all pages, from
        // which the bar's page count follows.
        result.Count = count;
        result.Total = total;
        return 0;
    };
}

struct BoxLog {
    std::vector<std::pair<QString, QString>> boxes;
    BoxLog()
    {
        // The hook answers in place of a real box, which would wait for a click. It captures this,
        // so the log must stay where it is until its destructor removes the hook.
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.emplace_back(request.text, request.caption);
            return ui::IDOK;
        });
    }
    ~BoxLog() { ui::SetMessageBoxHook({}); }
};

TEST(CaseListPage, QueryFillsAPageAndSetsThePagingBar)
{
    ClearColumnWidthStore();
    PageWindow page;
    TestPage handler;
    int lastPage = -1;
    handler.SetQueryFunction(Server(120, nullptr, &lastPage));
    handler.BindList(page.window.get());
    ASSERT_EQ(page.list->columnCount(), 4);
    EXPECT_EQ(page.list->horizontalHeaderItem(1)->text(), QStringLiteral("姓名"));
    // The store was cleared, so index 3 gets the default width of id 107, which is 120.
    EXPECT_EQ(page.list->columnWidth(3), 120);

    ASSERT_EQ(handler.QueryCases(), 0);
    EXPECT_EQ(page.list->rowCount(), 50);
    // 120 rows at 50 a page make two full pages and one of 20.
    EXPECT_EQ(page.bar->totalPages, 3);
    EXPECT_EQ(page.bar->totalCount, 120);
    EXPECT_EQ(page.list->item(0, 1)->text(), QStringLiteral("病人1"));
    EXPECT_EQ(page.list->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(page.list->item(0, 2), nullptr);  // a column the page does not fill stays empty
    page.window->show();
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    artefact::SavePng(page.window->grab().toImage(), dir + QStringLiteral("/case_list_frame.png"));

    // "next": page 1 shows rows 51..100.
    page.bar->currPage = 1;
    // The bar's currPage is the input here: the query reads it to build PageIndex, and the test
    // sets it in place of a click.
    ASSERT_EQ(handler.QueryCases(), 0);
    EXPECT_EQ(lastPage, 1);
    ASSERT_EQ(page.list->rowCount(), 50);
    EXPECT_EQ(page.list->item(0, 1)->text(), QStringLiteral("病人51"));
    // The index column continues across pages: 50 * 1 + 0 + 1 = 51.
    EXPECT_EQ(page.list->item(0, 0)->text(), QStringLiteral("51"));
    EXPECT_EQ(page.list->item(49, 1)->text(), QStringLiteral("病人100"));
}

TEST(CaseListPage, EmptyAndFailingQueries)
{
    PageWindow page;
    TestPage handler;
    handler.SetQueryFunction(Server(120));
    handler.SetErrorTextFunction([](int code) { return QStringLiteral("错误%1").arg(code); });
    handler.BindList(page.window.get());
    // A successful query comes first, so that there are 50 rows which the failing one could
    // wrongly remove.
    ASSERT_EQ(handler.QueryCases(), 0);

    // A failure keeps the rows and shows the error text under the page's title.
    BoxLog log;
    handler.SetQueryFunction([](const tagQueryConditon&, tagQueryResult&) { return 500; });
    // The error code is handed back to the caller as well as shown, and SetErrorTextFunction
    // supplies the text for it.
    EXPECT_EQ(handler.QueryCases(), 500);
    EXPECT_EQ(page.list->rowCount(), 50);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].first, QStringLiteral("错误500"));
    EXPECT_EQ(log.boxes[0].second, QStringLiteral("会诊病历"));

    // No rows: the list is cleared and the bar shows 0 pages.
    handler.SetQueryFunction(Server(0));
    ASSERT_EQ(handler.QueryCases(), 0);
    EXPECT_EQ(page.list->rowCount(), 0);
    EXPECT_EQ(page.bar->totalPages, 0);
    EXPECT_EQ(page.bar->totalCount, 0);

    // A server that claims more rows than the page holds fills no more than the page.
    handler.SetQueryFunction([](const tagQueryConditon& c, tagQueryResult& r) {
        // The claimed count is a hundred times the page size. The page must limit it before it
        // reads records or creates rows.
        r.Count = 5000;
        r.Total = 5000;
        // Only PageSize names are written, each as an empty string, so records beyond them hold
        // nothing the test has set.
        for (int i = 0; i < c.PageSize; ++i) r.CheckLists[i].PatientName[0] = 0;
        return 0;
    });
    ASSERT_EQ(handler.QueryCases(), 0);
    EXPECT_EQ(page.list->rowCount(), 50);
}

TEST(CaseListPage, HeaderSortAlternatesAcrossPagesAndCheckAllChecksEveryRow)
{
    // The direction flag belongs to the program and not to a page, so a leftover value from
    // another test would reverse the expected orders.
    ResetSortDirection();
    PageWindow first, second;
    TestPage a, b("fast_case_listctrl");
    a.SetQueryFunction(Server(12));
    b.SetQueryFunction(Server(3));
    a.BindList(first.window.get());
    b.BindList(second.window.get());
    ASSERT_EQ(a.QueryCases(), 0);
    ASSERT_EQ(b.QueryCases(), 0);

    const auto names = [](QTableWidget* list) {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) out << list->item(r, 1)->text();
        return out;
    };
    a.SortByColumn(1);  // ascending by code unit: 病人1, 病人10, 病人11, 病人12, 病人2 ...
    EXPECT_EQ(names(first.list).mid(0, 5), (QStringList{"病人1", "病人10", "病人11", "病人12", "病人2"}));
    // The index cell still reads 10 after the sort, which shows that it moved together with its
    // name and was not numbered again.
    EXPECT_EQ(first.list->item(1, 0)->text(), QStringLiteral("10"));  // rows move whole
    a.SortByColumn(1);  // descending
    EXPECT_EQ(names(first.list).front(), QStringLiteral("病人9"));
    // Two sorts on the first page have used ascending and descending, so the third one ascends
    // although this page was never sorted before.
    b.SortByColumn(1);  // the other page: ascending again
    EXPECT_EQ(names(second.list), (QStringList{"病人1", "病人2", "病人3"}));

    a.CheckAllRows(true);
    for (int r = 0; r < first.list->rowCount(); ++r)
        EXPECT_EQ(first.list->item(r, 0)->checkState(), Qt::Checked);
    a.CheckAllRows(false);
    EXPECT_EQ(first.list->item(5, 0)->checkState(), Qt::Unchecked);
    ResetSortDirection();
}

TEST(CaseListPage, StoredWidthsReturnToTheSamePageOnlyAndHiddenColumnsStayHidden)
{
    ClearColumnWidthStore();
    {
        // The first page and its window are destroyed at the end of this block, so the widths seen
        // later can only come from the store.
        PageWindow page;
        TestPage consult;
        consult.BindList(page.window.get());
        // An entry is a pair of column id and width, and width 0 means hidden. Changing it does
        // not touch the widget until ApplyColumnWidths runs.
        consult.Columns()[2].second = 0;  // hidden in the settings dialog
        consult.ApplyColumnWidths();
        EXPECT_TRUE(page.list->isColumnHidden(2));
        page.list->setColumnWidth(1, 222);  // dragged by the user
        // Saving has to read the widths from the list itself, because the 222 was set on the
        // widget and not in Columns().
        consult.SaveColumnWidths();
    }
    PageWindow again, other;
    TestPage consult, fast("fast_case_listctrl");
    consult.BindList(again.window.get());
    fast.BindList(other.window.get());
    EXPECT_EQ(again.list->columnWidth(1), 222);
    EXPECT_TRUE(again.list->isColumnHidden(2));
    // The other key has nothing stored, so this page shows the default 100 of id 102.
    EXPECT_EQ(other.list->columnWidth(1), 100);
    EXPECT_FALSE(other.list->isColumnHidden(2));
    ClearColumnWidthStore();
}

}  // namespace
}  // namespace workstation::pages

namespace workstation::pages {
namespace {

TEST(CaseListPage, ADroppedFileThatDoesNotLoadGoesToTheWaveTestOnce)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("x.ECG"));
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the file is dropped.
    std::ofstream(garbage.toStdString()) << "no record";
    PageWindow page;
    TestPage handler;
    handler.BindList(page.window.get());
    int opened = 0;
    handler.SetWaveTestFunction([&](CItCaseRecord&) { ++opened; });
    // A directory alone opens nothing. In the second drop it stands beside one file, and the count
    // of 1 shows that just the file led to a call.
    handler.OnDropFile({dir.path()});
    EXPECT_EQ(opened, 0);
    handler.OnDropFile({garbage, dir.path()});
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace workstation::pages

namespace workstation::pages {
namespace {

// A page that records what its list listener hears, bound through InitPage.
class ListeningPage : public TestPage {
public:
    // Holds the event ids in the order they arrived, so a test can check both the routing and the
    // sequence.
    std::vector<int> heard;

protected:
    // InitPage gets a parent that may hold several pages and finds its own window by this name,
    // which must equal the object name set in PageWindow.
    QString PageWindowName() const override { return QStringLiteral("page_consult_case"); }
    void OnItemDoubleClick(const ui::KitEvent& event) override { heard.push_back(event.id); }
    void OnSelectionChanged(const ui::KitEvent& event) override { heard.push_back(event.id); }
};

// Fills in the fields that ProcessEvent looks at without a real click. A null sender leaves the
// name empty.
ui::KitEvent EventFrom(QWidget* sender, int id, int code = 0)
{
    ui::KitEvent event;
    event.id = id;
    event.sender = sender;
    event.senderName = sender ? sender->objectName() : QString();
    event.code = code;
    return event;
}

TEST(CaseListPage, ProcessEventTakesOnlyItsOwnWindowsEvents)
{
    ClearColumnWidthStore();
    QWidget tab;
    PageWindow page;
    page.window->setParent(&tab);
    auto* query = new QPushButton(page.window.get());
    query->setObjectName(QStringLiteral("btn_query"));
    ListeningPage handler;
    int calls = 0, lastPage = -1;
    handler.SetQueryFunction(Server(120, &calls, &lastPage));
    handler.InitPage(&tab);
    ASSERT_EQ(handler.PageWindow(), page.window.get());

    // Another page's query button: not this page's event.
    QWidget elsewhere;
    auto* foreign = new QPushButton(&elsewhere);
    foreign->setObjectName(QStringLiteral("btn_query"));
    // This button has the right name but sits in another window, so matching by name alone would
    // start a query here.
    EXPECT_FALSE(handler.ProcessEvent(EventFrom(foreign, ui::EventId::Command)));
    EXPECT_FALSE(handler.ProcessEvent(EventFrom(nullptr, ui::EventId::Command)));
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(handler.ProcessEvent(EventFrom(query, ui::EventId::Command)));
    EXPECT_EQ(page.list->rowCount(), 50);
    page.bar->currPage = 2;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(page.bar, EventPageNext)));
    EXPECT_EQ(lastPage, 2);
    // The last page holds the remaining 120 - 2 * 50 = 20 rows, so row 19 is the last one below.
    EXPECT_EQ(page.list->rowCount(), 20);
    // The code carries the state of the check-all box, and 1 checks the rows. The call count of 2
    // confirms that this does not query again.
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(page.bar, EventPageCheckAll, 1)));
    EXPECT_EQ(page.list->item(19, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(calls, 2);

    // The list's events reach the listener; the right button goes to the row menu.
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(page.list, ui::EventId::ListDblClick)));
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(page.list, ui::EventId::ListSelChanged)));
    int menus = 0;
    // The hook keeps a real menu from opening and returns 0 as the choice. It refers to the local
    // counter, so it is removed right after use.
    ui::SetMenuHook([&](const ui::KitMenu&, const QPoint&) { ++menus; return 0; });
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(page.list, ui::EventId::ListRClick)));
    ui::SetMenuHook({});
    EXPECT_EQ(menus, 1);
    // The right click is absent from this list because it went to the menu and not to the two
    // listener methods.
    EXPECT_EQ(handler.heard, (std::vector<int>{ui::EventId::ListDblClick, ui::EventId::ListSelChanged}));
    // An event of the page no one handles is not consumed.
    EXPECT_FALSE(handler.ProcessEvent(EventFrom(page.bar, ui::EventId::Command)));
    // The window had both a Qt parent and a unique_ptr as owner. Detaching it leaves the
    // unique_ptr in sole charge before the locals are destroyed.
    page.window->setParent(nullptr);
}

TEST(CaseListPage, HeaderClicksSortAndTheRightButtonOpensTheColumnSettings)
{
    ClearColumnWidthStore();
    ResetSortDirection();
    PageWindow page;
    TestPage handler;
    handler.SetQueryFunction(Server(3));
    handler.InitPage(page.window.get());
    // This links the widgets' Qt signals to the kit events, so the header signals emitted below
    // reach the handler without a direct ProcessEvent call.
    ui::ConnectEvents(page.window.get());
    ASSERT_EQ(handler.QueryCases(), 0);
    QHeaderView* header = page.list->horizontalHeader();
    Q_EMIT header->sectionClicked(1);
    // The second click on the same header takes the descending direction, which puts the last of
    // the three names on top.
    Q_EMIT header->sectionClicked(1);
    EXPECT_EQ(page.list->item(0, 1)->text(), QStringLiteral("病人3"));
    ResetSortDirection();

    // The dialog hides the unchecked column on save.
    QTimer::singleShot(0, [] {
        // The context menu request below does not return until the dialog closes. This callback is
        // queued beforehand and runs inside the dialog's event loop, where it finds the dialog and
        // operates it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CListHeadSettingDlg*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            auto* list = dialog->FindChildByName<QTreeWidget>(QStringLiteral("list_head_setting_listctrl"));
            // The dialog lists the columns in page order, so item 2 is the column at index 2,
            // which is checked after the save.
            list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            dialog->FindChildByName<QPushButton>(QStringLiteral("btn_save"))->click();
        }
    });
    Q_EMIT header->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(page.list->isColumnHidden(2));
    // The column entry must become 0 along with the widget, since a later ApplyColumnWidths works
    // from the entries.
    EXPECT_EQ(handler.Columns()[2].second, 0);
}

}  // namespace
}  // namespace workstation::pages
