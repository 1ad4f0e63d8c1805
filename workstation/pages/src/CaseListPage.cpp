/*
 * Drives a case list page: it binds the page's widgets, runs paged queries and fills, sorts and
 * ticks the rows. InitPage must run before events arrive, because ProcessEvent turns everything
 * away until a page window is set. A query goes from the page's values through a condition into
 * buffers owned by the page, and FillRows then asks the derived page for each cell's text.
 * columns_ runs parallel to the table's columns and holds id and width, with 0 for hidden. Derived
 * pages adjust the flow through hooks such as PageColumns, CellText, CompleteCondition and
 * OnPageEvent.
 */
#include <WorkstationPages/CaseListPage.h>
#include <WorkstationControls/ColumnFit.h>

#include <WorkstationPages/QueryAccount.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ListPageBar.h>

#include <WorkstationPages/ListHeadSettingDlg.h>
#include <WorkstationPages/PageDialogs.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <platform/ui/Translator.h>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace workstation::pages {

namespace ui = platform::ui;

// Forwards list events to the page's own handlers, so the dispatcher needs to know only the
// listener interface. The page pointer is borrowed; the page owns this object and so outlives it.
class CCaseListPage::ListListener : public IListEventListener {
public:
    explicit ListListener(CCaseListPage* page) : page_(page) {}
    void OnItemDoubleClick(const ui::KitEvent& event) override { page_->OnItemDoubleClick(event); }
    void OnItemRightClick(const ui::KitEvent& event) override { page_->OnItemRightClick(event); }
    void OnSelectionChanged(const ui::KitEvent& event) override { page_->OnSelectionChanged(event); }

private:
    CCaseListPage* page_;
};

// Does the same for selection changes in the organization tree, again with a borrowed page
// pointer.
class CCaseListPage::TreeListener : public ITreeEventListener {
public:
    explicit TreeListener(CCaseListPage* page) : page_(page) {}
    void OnTreeSelectionChanged(const ui::KitEvent& event) override { page_->OnTreeSelectionChanged(event); }

private:
    CCaseListPage* page_;
};

void CPatientRecordListHandler::AddListener(IListEventListener* listener)
{
    // Null is ignored. The pointer is not owned, and a listener added twice is called twice.
    if (listener)
        listeners_.push_back(listener);
}

bool CPatientRecordListHandler::ProcessEvent(const ui::KitEvent& event)
{
    // The list is recognised by its widget name, so a layout that names it otherwise gets no
    // double-click, right-click or selection handling here.
    if (event.senderName != QLatin1String("patient_record_list"))
        return false;
    switch (event.id) {
    case ui::EventId::ListDblClick:
        // Listeners run in the order they were added, and the event counts as handled even when
        // there are none.
        for (IListEventListener* listener : listeners_) listener->OnItemDoubleClick(event);
        return true;
    case ui::EventId::ListRClick:
        for (IListEventListener* listener : listeners_) listener->OnItemRightClick(event);
        return true;
    case ui::EventId::ListSelChanged:
        for (IListEventListener* listener : listeners_) listener->OnSelectionChanged(event);
        return true;
    default:
        return false;
    }
}

// Allocates the row buffers once at full capacity, zeroed by the trailing parentheses, so a query
// writes into existing memory and no page size makes them grow.
CCaseListPage::CCaseListPage(QString title, std::string pageKey)
    : title_(std::move(title)), pageKey_(std::move(pageKey)),
      rows_(new ECGCheckListEx[kQueryRowCapacity]()), patients_(new tagECGPatient[kQueryRowCapacity]()),
      deviceSets_(new tagDeviceSet[kQueryRowCapacity]()),
      diagnoses_(new char16_t[static_cast<size_t>(kQueryRowCapacity) * kDiagnosisUnits]()),
      caseRecord_(std::make_unique<CItCaseRecord>())
{
    // result_ only borrows these arrays; the unique pointers keep them alive, and replacing one
    // would leave result_ pointing at freed memory.
    result_.CheckLists = rows_.get();
    result_.Patients = patients_.get();
    result_.DeviceSets = deviceSets_.get();
    result_.Diagnoses = diagnoses_.get();
    listListener_ = std::make_unique<ListListener>(this);
    treeListener_ = std::make_unique<TreeListener>(this);
    listDispatcher_.AddListener(listListener_.get());
    organization_.AddListener(treeListener_.get());
}

CCaseListPage::~CCaseListPage()
{
    ReleaseList();
}

void CCaseListPage::ReleaseList()
{
    // The list may outlive the page: nothing of it may call back into a page that is gone.
    if (subscribedHeader_) {
        for (int token : headerTokens_)
            ui::Unsubscribe(subscribedHeader_, token);
    }
    // Emptied together with the header pointer, so that a second call, from BindList or the
    // destructor, does not unsubscribe the same tokens again.
    headerTokens_.clear();
    subscribedHeader_ = nullptr;
    if (list_)
        ui::RevokeDropTarget(list_);
}

QWidget* CCaseListPage::PageWindow() const { return pageWindow_; }
QWidget* CCaseListPage::TopWindow() const { return pageWindow_ ? pageWindow_->window() : nullptr; }
QTreeWidget* CCaseListPage::Tree() const { return tree_; }
QTableWidget* CCaseListPage::List() const { return list_; }
SListPageBar* CCaseListPage::PageBar() const { return pageBar_; }

void CCaseListPage::InitPage(QWidget* tabPage)
{
    const QString name = PageWindowName();
    // An empty window name means that the tab page itself is the page window. A null tab page
    // yields a null window, and BindList then clears the widget pointers.
    QWidget* pageWindow = name.isEmpty() || !tabPage ? tabPage : ui::FindChildByName(tabPage, name);
    tree_ = nullptr;
    if (pageWindow && HasTree()) {
        tree_ = ui::FindChildByName<QTreeWidget>(pageWindow, QStringLiteral("hospital_organization"));
        if (tree_) {
            tree_->clear();
            organization_.InitTree(tree_);
        }
    }
    BindList(pageWindow);
    // Runs last so that a derived page finds its tree, list and columns already bound.
    OnInitPage();
}

bool CCaseListPage::ProcessEvent(const ui::KitEvent& event)
{
    QWidget* page = pageWindow_;
    // Later steps match widgets by name alone, so events from outside this page's window are
    // refused first; otherwise a "btn_query" on another page could start a query here.
    if (!page || !event.sender || (event.sender != page && !page->isAncestorOf(event.sender)))
        return false;
    // The page's own handling comes first and can keep an event from the tree and the list.
    if (OnPageEvent(event))
        return true;
    if (HasTree() && organization_.ProcessEvent(event))
        return true;
    return listDispatcher_.ProcessEvent(event);
}

// The default handles just the query events; an override that still wants them has to call
// HandleQueryEvents itself.
bool CCaseListPage::OnPageEvent(const ui::KitEvent& event) { return HandleQueryEvents(event); }

bool CCaseListPage::HandleQueryEvents(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::Command && event.senderName == QLatin1String("btn_query")) {
        QueryCases();
        return true;
    }
    if (event.senderName != QLatin1String("page_bar"))
        return false;
    // Relies on the paging ids lying in one unbroken range. The new page number is not taken from
    // the event: RunQuery reads it from the page bar.
    if (event.id >= EventPageFirst && event.id <= EventPageGo) {
        OnPagingQuery();
        return true;
    }
    if (event.id == EventPageCheckAll) {
        // For this event a nonzero code means the box was ticked.
        CheckAllRows(event.code != 0);
        return true;
    }
    return false;
}

void CCaseListPage::OnItemDoubleClick(const ui::KitEvent&) {}
void CCaseListPage::OnItemRightClick(const ui::KitEvent& event) { ShowRowMenu(event.screenPoint); }
void CCaseListPage::OnSelectionChanged(const ui::KitEvent&) {}
void CCaseListPage::OnTreeSelectionChanged(const ui::KitEvent&) {}

void CCaseListPage::ShowRowMenu(const QPoint& screenPoint) const
{
    QWidget* top = TopWindow();
    ui::KitMenu menu;
    menu.LoadMenu(QStringLiteral("SMENU:menu_list_rclick"));
    // The cast gives null when the top window is not a HostBase.
    menu.TrackPopupMenu(screenPoint, dynamic_cast<ui::HostBase*>(top));
}

void CCaseListPage::ShowDoubleClickNotice() const
{
    ui::MessageBox(TopWindow(), QStringLiteral("此时应该切换到诊断分析页面"),
                   QStringLiteral("网络病历"), ui::MB_OK);
}

void CCaseListPage::OpenColumnSettings(const ui::KitEvent& event)
{
    if (!list_)
        return;
    // The user may have dragged columns since the widths were last set, so they are read back from
    // the table before the dialog shows them. The smaller count guards against a table and
    // columns_ of different length.
    const int count = std::min<int>(list_->columnCount(), static_cast<int>(columns_.size()));
    for (int i = 0; i < count; ++i)
        columns_[static_cast<size_t>(i)].second = list_->isColumnHidden(i) ? 0 : list_->columnWidth(i);
    QWidget* top = list_->window();
    // The dialog works on columns_ through the pointer, so the widths are applied after it closes,
    // whatever RunModal returns.
    CListHeadSettingDlg dialog(title_, event.screenPoint, &columns_, top);
    dialog.RunModal(top);
    ApplyColumnWidths();
}

void CCaseListPage::BindList(QWidget* pageWindow)
{
    // Must come before list_ is replaced, since the subscriptions and the drop target belong to
    // the old list.
    ReleaseList();
    pageWindow_ = pageWindow;
    list_ = pageWindow ? ui::FindChildByName<QTableWidget>(pageWindow, ListName()) : nullptr;
    pageBar_ = pageWindow ? ui::FindChildByName<SListPageBar>(pageWindow, PageBarName()) : nullptr;
    if (list_) {
        QHeaderView* header = list_->horizontalHeader();
        subscribedHeader_ = header;
        // The handler captures this page, so its token is kept for ReleaseList to remove before
        // the page goes.
        headerTokens_.push_back(ui::Subscribe(header, ui::EventId::HeaderClick, [this](const ui::KitEvent& event) {
            SortByColumn(event.index);
            return true;
        }));
        headerTokens_.push_back(ui::Subscribe(header, ui::EventId::HeaderRClick, [this](const ui::KitEvent& event) {
            OpenColumnSettings(event);
            return true;
        }));
    }
    RegisterListDropTarget(list_, this);
    // Both the entries and the table's columns are dropped, so binding again does not append a
    // second set.
    columns_.clear();
    if (list_)
        list_->setColumnCount(0);
    int position = 0;
    for (int id : PageColumns())
        AddColumn(position++, id);
}

void CCaseListPage::OnDropFile(const QStringList& files)
{
    // A wave test set on the page takes the place of the default OpenWaveTest.
    DropCaseFile(files, *caseRecord_, waveTest_ ? waveTest_ : WaveTestFunction(OpenWaveTest));
}

void CCaseListPage::AddColumn(int position, int columnId)
{
    const int width = InitialColumnWidth(pageKey_, columnId);
    // The entry is added even without a list, so the page's widths can still be saved later.
    columns_.emplace_back(columnId, width);
    if (!list_)
        return;
    list_->insertColumn(position);
    const QString title = platform::ui::Translate(GetColumnTitle(columnId));
    list_->setHorizontalHeaderItem(position, new QTableWidgetItem(title));
    // The table gets the width fitted to the translated heading, while columns_ keeps the unfitted
    // one. Hiding comes last and depends on the unfitted width being 0.
    list_->setColumnWidth(position, ColumnWidthForHeading(*list_, title, width));
    list_->setColumnHidden(position, width == 0);
}

void CCaseListPage::SaveColumnWidths()
{
    if (list_) {
        const int count = std::min<int>(list_->columnCount(), static_cast<int>(columns_.size()));
        // A hidden column is stored as 0, which is what makes AddColumn hide it next time. Without
        // a list the entries are stored as they are.
        for (int i = 0; i < count; ++i)
            columns_[static_cast<size_t>(i)].second = list_->isColumnHidden(i) ? 0 : list_->columnWidth(i);
    }
    StoreColumnWidths(pageKey_, columns_);
}

void CCaseListPage::ApplyColumnWidths()
{
    if (!list_)
        return;
    const int count = std::min<int>(list_->columnCount(), static_cast<int>(columns_.size()));
    for (int i = 0; i < count; ++i) {
        const int width = columns_[static_cast<size_t>(i)].second;
        list_->setColumnHidden(i, width == 0);
        // A width of 0 only hides the column; there is nothing to fit.
        if (width > 0) {
            const QTableWidgetItem* heading = list_->horizontalHeaderItem(i);
            list_->setColumnWidth(i, ColumnWidthForHeading(*list_, heading ? heading->text() : QString(), width));
        }
    }
}

QString CCaseListPage::ErrorText(int code) const
{
    return errorText_ ? errorText_(code) : QString::number(code);
}

QuerySystemTime CCaseListPage::Today() const
{
    return clock_ ? clock_() : LocalNow();
}

int CCaseListPage::RunQuery()
{
    tagQueryConditon condition;
    PageQueryValues values = QueryValues();
    // Size and index are set here, over whatever QueryValues returned, so that the query agrees
    // with the page bar. Without a bar the first page, 0, is asked for.
    values.pageSize = pageSize_;
    values.pageIndex = pageBar_ ? pageBar_->currPage : 0;
    FillQueryCondition(condition, values, Today());
    // Called after the defaults are in place, so that a derived page can override them.
    CompleteCondition(condition);
    // Cleared beforehand so that figures from the previous query cannot pass for this one's.
    result_.Count = 0;
    result_.Total = 0;
    int code;
    // A query function set on the page replaces the session and the query account altogether.
    if (query_) {
        code = query_(condition, result_);
    } else {
        code = RunUnderQueryAccount(ReadQueryAccount(CSystemSet::GetInstance()),
                                    [&](IServerCommunication* client, int hospitalId) {
                                        return CItSession::GetInstance().GetApplicationList(condition, result_, client,
                                                                                            hospitalId);
                                    });
    }
    // Never more rows than the arrays hold or the page asked for; none after a failure.
    result_.Count = code == 0 ? std::clamp(result_.Count, 0, std::min(pageSize_, kQueryRowCapacity)) : 0;
    return code;
}

int CCaseListPage::QueryCases()
{
    const int code = RunQuery();
    if (code != 0) {
        // A failure is reported and leaves the table and page bar as they were, although
        // result_.Count is now 0. Code that maps a visible row to the result must therefore check
        // the count.
        ui::MessageBox(list_ ? list_->window() : nullptr, ErrorText(code),
                       errorCaption_.isEmpty() ? title_ : errorCaption_, ui::MB_ICONERROR);
        return code;
    }
    // 45 cases at 20 a page are announced as 3 pages; a negative total is shown as 0.
    if (pageBar_)
        pageBar_->SetTotal(PageCountFor(result_.Total, pageSize_), std::max(result_.Total, 0));
    // FillRows inserts from row 0 on and does not remove old rows, so the table has to be emptied
    // first, also when the result is empty.
    if (list_)
        list_->setRowCount(0);
    FillRows();
    return 0;
}

int CCaseListPage::QueryCasesShort()
{
    const int code = RunQuery();
    // Shows no message and fills no rows; both are left to the caller. The bar's total is
    // refreshed only on the first page and otherwise stays as it was.
    if (code == 0 && pageBar_ && pageBar_->currPage == 0)
        pageBar_->SetTotal(PageCountFor(result_.Total, pageSize_), std::max(result_.Total, 0));
    return code;
}

namespace {

// A text field of a row, up to its first zero or its capacity.
QString CaseListFieldText(const char16_t* field, size_t capacity)
{
    // The capacity limit matters for a field filled to its last unit, which has no closing zero.
    size_t length = 0;
    while (length < capacity && field[length] != 0)
        ++length;
    return QString::fromUtf16(field, static_cast<qsizetype>(length));
}

template <size_t N>
QString CaseListFieldText(const char16_t (&field)[N])
{
    return CaseListFieldText(field, N);
}

}  // namespace

QString CCaseListPage::ColumnSourceText(int columnId, int row) const
{
    // Checks against the buffer capacity, not the result count, so this only keeps the access in
    // bounds; callers pass rows below the count.
    if (row < 0 || row >= kQueryRowCapacity)
        return {};
    const ECGCheckListEx& check = rows_[static_cast<size_t>(row)];
    switch (columnId) {
    case 100:
        // States above 10 give an empty but not null text, so FillRows still creates a cell for
        // them.
        return check.State > 10 ? QStringLiteral("") : QString::fromStdString(GetCheckStateName(static_cast<int>(check.State)));
    case 102:
        return CaseListFieldText(check.PatientName);
    case 103:
        return QString::fromStdString(GetSexName(check.Sex));
    case 104:
        return CaseListFieldText(check.AgeText);
    case 107:
        return CaseListFieldText(check.CollectTimeText);
    // Columns 113 and 119 show the same field.
    case 113:
    case 119:
        return CaseListFieldText(check.AdviceDept);
    case 114:
        return CaseListFieldText(check.HospitalizedNo);
    case 116:
        return CaseListFieldText(check.BedNo);
    case 118:
        // The diagnoses share one block with kDiagnosisUnits units per row, so row 2 starts at 2 *
        // kDiagnosisUnits.
        return CaseListFieldText(diagnoses_.get() + static_cast<size_t>(row) * kDiagnosisUnits, kDiagnosisUnits);
    default:
        // A null string tells FillRows that the column has no text here, and it leaves the cell
        // without an item.
        return {};
    }
}

void CCaseListPage::FillRows()
{
    if (!list_ || result_.Count < 1)
        return;
    const bool sorting = list_->isSortingEnabled();
    // With sorting on, the table could move a row as soon as a cell is set, and the remaining
    // cells of row i would land in another case.
    list_->setSortingEnabled(false);
    for (int i = 0; i < result_.Count; ++i) {
        list_->insertRow(i);
        for (size_t j = 0; j < columns_.size(); ++j) {
            const QString text = CellText(columns_[j].first, i, i);
            // The first column gets an item even without text, because it carries the check box
            // and the result index.
            if (text.isNull() && j != 0)
                continue;
            auto* item = new QTableWidgetItem(CutCellText(text));
            if (j == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                item->setData(Qt::UserRole, i);  // the row's index in the result; moves with a sort
            }
            list_->setItem(i, static_cast<int>(j), item);
        }
    }
    list_->setSortingEnabled(sorting);
}

void CCaseListPage::SortByColumn(int headerIndex)
{
    const bool ascending = TakeSortDirectionAscending();
    if (!list_ || headerIndex < 0 || headerIndex >= list_->columnCount())
        return;
    const int rows = list_->rowCount();
    const int columns = list_->columnCount();
    std::vector<std::vector<QTableWidgetItem*>> taken(static_cast<size_t>(rows));
    // takeItem hands ownership to this code, so each item must be put back below or it would leak.
    // Moving whole items keeps check marks and result indexes with their rows.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            taken[static_cast<size_t>(r)].push_back(list_->takeItem(r, c));
    const auto key = [headerIndex](const std::vector<QTableWidgetItem*>& row) {
        QTableWidgetItem* item = row[static_cast<size_t>(headerIndex)];
        // A cell without an item counts as empty text, so such rows come first in ascending order.
        return item ? item->text() : QString();
    };
    // The stable sort keeps rows with equal text in their present order, in both directions. Both
    // comparisons are strict, as the algorithm requires.
    std::stable_sort(taken.begin(), taken.end(), [&](const auto& a, const auto& b) {
        const int order = CompareCellTexts(key(a), key(b));
        return ascending ? order < 0 : order > 0;
    });
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            list_->setItem(r, c, taken[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

void CCaseListPage::CheckAllRows(bool checked)
{
    if (!list_ || list_->rowCount() == 0)
        return;
    for (int r = 0; r < list_->rowCount(); ++r) {
        QTableWidgetItem* item = list_->item(r, 0);
        // A row without a first item gets one here, since the check state lives on the item.
        if (!item) {
            item = new QTableWidgetItem;
            list_->setItem(r, 0, item);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    list_->viewport()->update();
}

}  // namespace workstation::pages
