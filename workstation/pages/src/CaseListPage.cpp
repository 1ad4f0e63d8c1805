#include <WorkstationPages/CaseListPage.h>

#include <WorkstationPages/QueryAccount.h>

#include <Workstation/ItSession.h>
#include <Workstation/SystemSet.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace workstation::pages {

namespace ui = platform::ui;

CCaseListPage::CCaseListPage(QString title, std::string pageKey)
    : title_(std::move(title)), pageKey_(std::move(pageKey)),
      rows_(new ECGCheckListEx[kQueryRowCapacity]()), patients_(new tagECGPatient[kQueryRowCapacity]()),
      deviceSets_(new tagDeviceSet[kQueryRowCapacity]()),
      diagnoses_(new char16_t[static_cast<size_t>(kQueryRowCapacity) * kDiagnosisUnits]()),
      caseRecord_(std::make_unique<CItCaseRecord>())
{
    result_.CheckLists = rows_.get();
    result_.Patients = patients_.get();
    result_.DeviceSets = deviceSets_.get();
    result_.Diagnoses = diagnoses_.get();
}

CCaseListPage::~CCaseListPage() = default;

void CCaseListPage::BindList(QWidget* pageWindow, const QString& listName, const QString& barName)
{
    list_ = pageWindow ? pageWindow->findChild<QTableWidget*>(listName) : nullptr;
    pageBar_ = pageWindow ? pageWindow->findChild<SListPageBar*>(barName) : nullptr;
    RegisterListDropTarget(list_, this);
    columns_.clear();
    if (list_)
        list_->setColumnCount(0);
    int position = 0;
    for (int id : PageColumns())
        AddColumn(position++, id);
}

void CCaseListPage::OnDropFile(const QStringList& files)
{
    DropCaseFile(files, *caseRecord_, waveTest_);
}

void CCaseListPage::AddColumn(int position, int columnId)
{
    const int width = InitialColumnWidth(pageKey_, columnId);
    columns_.emplace_back(columnId, width);
    if (!list_)
        return;
    list_->insertColumn(position);
    list_->setHorizontalHeaderItem(position, new QTableWidgetItem(GetColumnTitle(columnId)));
    list_->setColumnWidth(position, width);
    list_->setColumnHidden(position, width == 0);
}

void CCaseListPage::SaveColumnWidths()
{
    if (list_) {
        const int count = std::min<int>(list_->columnCount(), static_cast<int>(columns_.size()));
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
        if (width > 0)
            list_->setColumnWidth(i, width);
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
    values.pageSize = pageSize_;
    values.pageIndex = pageBar_ ? pageBar_->currPage : 0;
    FillQueryCondition(condition, values, Today());
    CompleteCondition(condition);
    result_.Count = 0;
    result_.Total = 0;
    int code;
    if (query_) {
        code = query_(condition, result_);
    } else {
        code = RunUnderQueryAccount(ReadQueryAccount(CSystemSet::GetInstance()), [&] {
            return CItSession::GetInstance().GetApplicationList(condition, result_);
        });
    }
    // Never more rows than the arrays hold or the page asked for.
    result_.Count = code == 0 ? std::clamp(result_.Count, 0, std::min(pageSize_, kQueryRowCapacity)) : 0;
    return code;
}

int CCaseListPage::QueryCases()
{
    const int code = RunQuery();
    if (code != 0) {
        ui::MessageBox(list_ ? list_->window() : nullptr, ErrorText(code),
                       errorCaption_.isEmpty() ? title_ : errorCaption_, ui::MB_ICONERROR);
        return code;
    }
    if (pageBar_)
        pageBar_->SetTotal(PageCountFor(result_.Total, pageSize_), std::max(result_.Total, 0));
    if (list_)
        list_->setRowCount(0);
    FillRows();
    return 0;
}

int CCaseListPage::QueryCasesShort()
{
    const int code = RunQuery();
    if (code == 0 && pageBar_ && pageBar_->currPage == 0)
        pageBar_->SetTotal(PageCountFor(result_.Total, pageSize_), std::max(result_.Total, 0));
    return code;
}

void CCaseListPage::FillRows()
{
    if (!list_ || result_.Count < 1)
        return;
    const bool sorting = list_->isSortingEnabled();
    list_->setSortingEnabled(false);
    for (int i = 0; i < result_.Count; ++i) {
        list_->insertRow(i);
        for (size_t j = 0; j < columns_.size(); ++j) {
            const QString text = CellText(columns_[j].first, i, i);
            if (text.isNull() && j != 0)
                continue;
            auto* item = new QTableWidgetItem(CutCellText(text));
            if (j == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                item->setData(Qt::UserRole, i);  // the row's index in the result, moves with a sort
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
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            taken[static_cast<size_t>(r)].push_back(list_->takeItem(r, c));
    const auto key = [headerIndex](const std::vector<QTableWidgetItem*>& row) {
        QTableWidgetItem* item = row[static_cast<size_t>(headerIndex)];
        return item ? item->text() : QString();
    };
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
