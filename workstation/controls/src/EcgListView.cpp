// The case list: cell texts by column code, per-row check states, whole-row sorting and the
// view's mouse handling.
#include <WorkstationControls/EcgListView.h>

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationTexts/LangText.h>

#include <platform/ui/Events.h>

#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string_view>

namespace workstation {

namespace ui = platform::ui;

namespace {

// Text numbers passed to CLangText for the print status column: the first for a PrintStatus other
// than 0, the second for 0.
constexpr int kTextPrinted = 383;
constexpr int kTextNotPrinted = 395;

// A fixed UTF-16 field up to its terminator, never past the array.
template <size_t N>
std::u16string_view EcgListField(const char16_t (&text)[N])
{
    // If the field is full and has no terminator, std::find returns text + N and the view covers
    // the whole array. The view points into the row, so callers copy it before the row can change.
    const char16_t* end = std::find(text, text + N, u'\0');
    return std::u16string_view(text, static_cast<size_t>(end - text));
}

// Sex and check type names come as UTF-8. Converting them lets the sort compare them by the same
// rule as the UTF-16 fields of the row.
std::u16string Utf16(const std::string& utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

// The text field a column code shows; empty for codes that show something else.
std::u16string_view TextField(const ECGCheckListEx& row, int code)
{
    // Three department codes share one field, so such columns show and sort the same text. Codes
    // answered elsewhere, such as the diagnosis or the row number, fall to the empty default.
    switch (code) {
    case ListColumn::PatientName: return EcgListField(row.PatientName);
    case ListColumn::Age: return EcgListField(row.AgeText);
    case ListColumn::DeviceId: return EcgListField(row.DeviceId);
    case ListColumn::CollectTime: return EcgListField(row.CollectTimeText);
    case ListColumn::ReportTime: return EcgListField(row.ReportTimeText);
    case ListColumn::UploadTime: return EcgListField(row.UploadTimeText);
    case ListColumn::MedicalRecordNo: return EcgListField(row.MedicalRecordNo);
    case ListColumn::PatientNo: return EcgListField(row.PatientNo);
    case ListColumn::AdviceDoctor: return EcgListField(row.AdviceDoctor);
    case ListColumn::AdviceDept:
    case ListColumn::AdviceDept2:
    case ListColumn::AdviceDept3: return EcgListField(row.AdviceDept);
    case ListColumn::HospitalizedNo: return EcgListField(row.HospitalizedNo);
    case ListColumn::OutpatientNo: return EcgListField(row.OutpatientNo);
    case ListColumn::BedNo: return EcgListField(row.BedNo);
    case ListColumn::ReportDoctor: return EcgListField(row.ReportDoctor);
    default: return {};
    }
}

QString Cut(QString text)
{
    // The limit counts UTF-16 units, as QString::size() does. It applies to the shown text; sort
    // keys are built from the uncut fields.
    if (text.size() > kListCellMaxChars)
        text.truncate(kListCellMaxChars);
    return text;
}

}  // namespace

EcgListAdapterFix::EcgListAdapterFix(QObject* parent) : QAbstractTableModel(parent) {}

EcgListAdapterFix::~EcgListAdapterFix() = default;

// Keeps the pointers without copying, so both arrays must stay alive while they are set here, and
// SortColumn reorders them in place. The diagnoses run parallel to the rows: entry i belongs to
// row i. Either pointer may be null, which leaves the cells concerned empty.
void EcgListAdapterFix::SetRows(ECGCheckListEx* rows, DiagnosisText* diagnoses)
{
    beginResetModel();
    rows_ = rows;
    diagnoses_ = diagnoses;
    endResetModel();
}

// The count is not checked against the arrays from SetRows. CellText and SortColumn read up to
// this number of entries, so the arrays must hold at least that many. A negative count becomes 0.
void EcgListAdapterFix::SetItemCount(int count)
{
    beginResetModel();
    itemCount_ = std::max(0, count);
    endResetModel();
}

void EcgListAdapterFix::SetPageSize(int size)
{
    beginResetModel();
    pageSize_ = std::max(0, size);
    // Check states belong to positions on the page. Growing from 20 to 30 keeps the first 20 and
    // adds ten unchecked ones; shrinking drops the states past the new end.
    checkStates_.resize(static_cast<size_t>(pageSize_), 0);
    endResetModel();
}

void EcgListAdapterFix::SetPageIndex(int index)
{
    beginResetModel();
    pageIndex_ = index;
    endResetModel();
}

void EcgListAdapterFix::SetColumnCodes(std::vector<int> codes)
{
    beginResetModel();
    codes_ = std::move(codes);
    // The flags must stay as long as the codes, since both are indexed by column. They restart at
    // 0 because an earlier sort belonged to the old columns.
    flags_.assign(codes_.size(), 0);
    endResetModel();
}

bool EcgListAdapterFix::IsRowChecked(int row) const
{
    return row >= 0 && row < static_cast<int>(checkStates_.size()) && checkStates_[static_cast<size_t>(row)] != 0;
}

// A row outside the page is ignored. Otherwise the state is stored and just the check box cells
// are reported as changed; a model reset here would cost the view its selection.
void EcgListAdapterFix::SetRowChecked(int row, bool checked)
{
    if (row < 0 || row >= static_cast<int>(checkStates_.size()))
        return;
    checkStates_[static_cast<size_t>(row)] = checked ? 1 : 0;
    for (size_t c = 0; c < codes_.size(); ++c)
        if (codes_[c] == ListColumn::RowNumber) {
            const QModelIndex cell = index(row, static_cast<int>(c));
            Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
        }
}

QString EcgListAdapterFix::CellText(int row, int code) const
{
    // Numbers run on across pages, counting from a page index of 0: page index 2, page size 20 and
    // row 4 give 2 * 20 + 4 + 1 = 45. The cast comes before the multiplication, so a large page
    // index does not overflow int. This needs no row data and is answered before the checks on it.
    if (code == ListColumn::RowNumber)
        return QString::number(qint64(pageIndex_) * pageSize_ + row + 1);
    if (!rows_ || row < 0 || row >= itemCount_)
        return {};
    const ECGCheckListEx& r = rows_[row];
    switch (code) {
    case ListColumn::PrintStatus:
        return QString::fromUtf8(CLangText::GetInstance().GetText(r.PrintStatus != 0 ? kTextPrinted : kTextNotPrinted));
    case ListColumn::Sex: return Cut(QString::fromStdString(GetSexName(r.Sex)));
    case ListColumn::CheckType: return Cut(QString::fromStdString(GetCheckTypeName(r.CheckItem)));
    case ListColumn::Diagnosis:
        return diagnoses_ ? Cut(QString::fromStdU16String(std::u16string(EcgListField(diagnoses_[row])))) : QString();
    default: {
        const std::u16string_view text = TextField(r, code);
        return Cut(QString::fromStdU16String(std::u16string(text)));
    }
    }
}

QString EcgListAdapterFix::ColumnName(int column)
{
    return QStringLiteral("col%1").arg(column);
}

// Sorts the loaded rows by one column, switching direction on repeated calls. A flag of 1 means
// descending, 2 ascending and 0 not sorted by this column. With no items or a column out of range
// nothing changes, not even the flags.
bool EcgListAdapterFix::SortColumn(int column)
{
    if (itemCount_ == 0 || column < 0 || column >= static_cast<int>(codes_.size()))
        return true;
    // The first call on a column gives 1, the second 2, the third 1 again. Clearing the other
    // flags first means that a column starts over with descending after another one was sorted.
    const int flag = flags_[static_cast<size_t>(column)] == 1 ? 2 : 1;
    std::fill(flags_.begin(), flags_.end(), 0);
    flags_[static_cast<size_t>(column)] = flag;
    if (!rows_)
        return true;

    const int code = codes_[static_cast<size_t>(column)];
    const size_t n = static_cast<size_t>(itemCount_);
    // One key per row, taken once: a number for the print state, a UTF-16 text otherwise
    // (compared by code units, a prefix first). Diagnosis and row number compare all equal.
    std::vector<std::u16string> texts(n);
    std::vector<int> numbers(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const ECGCheckListEx& r = rows_[i];
        if (code == ListColumn::PrintStatus)
            numbers[i] = r.PrintStatus;
        else if (code == ListColumn::Sex)
            texts[i] = Utf16(GetSexName(r.Sex));
        else if (code == ListColumn::CheckType)
            texts[i] = Utf16(GetCheckTypeName(r.CheckItem));
        else
            texts[i] = std::u16string(TextField(r, code));
    }
    // The key type follows the column code; the vector not in use holds default values and is not
    // read.
    auto less = [&](size_t a, size_t b) {
        return code == ListColumn::PrintStatus ? numbers[a] < numbers[b] : texts[a] < texts[b];
    };
    // Sorting positions instead of rows leaves the data in place until the order is known:
    // order[i] is the old position of the row that goes to position i.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Descending order swaps the arguments and does not reverse the result, so rows with equal
    // keys keep their present order both ways. Keys b, a, b give positions 0, 2, 1 when descending
    // and 1, 0, 2 when ascending.
    if (flag == 1)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);

    // Each row moves as a whole, and its diagnosis text moves with it.
    beginResetModel();
    // The rows are gathered in a second array first; writing straight into rows_ would overwrite
    // entries that are still to be read.
    std::vector<ECGCheckListEx> sortedRows(n);
    for (size_t i = 0; i < n; ++i)
        sortedRows[i] = rows_[order[i]];
    std::copy(sortedRows.begin(), sortedRows.end(), rows_);
    if (diagnoses_) {
        // DiagnosisText is a plain array type, which cannot be assigned, hence the byte copies.
        // The same order is used as for the rows, which keeps both arrays parallel.
        auto sortedTexts = std::make_unique<DiagnosisText[]>(n);
        for (size_t i = 0; i < n; ++i)
            std::memcpy(sortedTexts[i], diagnoses_[order[i]], sizeof(DiagnosisText));
        std::memcpy(diagnoses_, sortedTexts.get(), n * sizeof(DiagnosisText));
    }
    endResetModel();
    return true;
}

int EcgListAdapterFix::rowCount(const QModelIndex& parent) const
{
    // A table has no child items, so a valid parent gets 0, as Qt expects of such models.
    return parent.isValid() ? 0 : itemCount_;
}

int EcgListAdapterFix::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(codes_.size());
}

// Answers the view per cell and role. The row number column is the special one: it carries the
// check box and the row index under UserRole, and it is left aligned in the normal font. Other
// columns are centred and bold.
QVariant EcgListAdapterFix::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= static_cast<int>(codes_.size()))
        return {};
    const int row = index.row();
    // The item count can be larger than the page size, so the view may ask for such rows.
    if (row >= pageSize_)
        return {};  // past the page: the cells stay empty
    const int code = codes_[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return CellText(row, code);
    case Qt::CheckStateRole:
        if (code == ListColumn::RowNumber)
            return IsRowChecked(row) ? Qt::Checked : Qt::Unchecked;
        // An empty value, unlike Qt::Unchecked, tells the view to draw no check box in this cell.
        return {};
    case Qt::UserRole: return code == ListColumn::RowNumber ? QVariant(row) : QVariant();
    case Qt::TextAlignmentRole:
        return code == ListColumn::RowNumber ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                             : QVariant(int(Qt::AlignCenter));
    case Qt::FontRole:
        if (code != ListColumn::RowNumber) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default: return {};
    }
}

// Accepts a change of the check box in the row number column and refuses other edits. A value
// other than Qt::Checked, a partial check included, clears the box. SetRowChecked sends the change
// signal.
bool EcgListAdapterFix::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() >= static_cast<int>(codes_.size()) ||
        codes_[static_cast<size_t>(index.column())] != ListColumn::RowNumber || index.row() >= pageSize_)
        return false;
    SetRowChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags EcgListAdapterFix::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < static_cast<int>(codes_.size()) &&
        codes_[static_cast<size_t>(index.column())] == ListColumn::RowNumber && index.row() < pageSize_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant EcgListAdapterFix::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Under UserRole the header hands out a stable name, such as "col3" for section 3. Other roles
    // get Qt's default header data.
    if (orientation == Qt::Horizontal && role == Qt::UserRole)
        return ColumnName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The adapter is created as a child of the view and goes with it. The view is also set as the
// adapter's owner, which is where double clicks are reported.
SEcgListView::SEcgListView(QWidget* parent) : QTableView(parent), adapter_(new EcgListAdapterFix(this))
{
    setModel(adapter_);
    adapter_->SetOwnerView(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The hover colour of the style sheet needs mouse moves without a pressed button.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::NoContextMenu);  // the right button is handled below
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);
    setStyleSheet(QStringLiteral("QTableView::item:hover { background: #cccccc; }"
                                 "QTableView::item:selected { background: #0000ff; color: white; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        adapter_->SortColumn(column);
        // Read after the sort, so it holds the new direction. With no items SortColumn leaves the
        // flags alone, and a column still at 0 gets no indicator.
        const int flag = adapter_->SortFlags().empty() ? 0 : adapter_->SortFlags()[static_cast<size_t>(column)];
        horizontalHeader()->setSortIndicatorShown(flag != 0);
        horizontalHeader()->setSortIndicator(column, flag == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

SEcgListView::~SEcgListView() = default;

bool SEcgListView::SetAttribute(const QString&, const QString&)
{
    return false;
}

// Gives -1 when nothing is selected, the same value that stands for no right-clicked row, so
// mouseReleaseEvent can compare the two directly.
int SEcgListView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SEcgListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A right press just remembers the row. Selection and event wait for the release, and the
        // base class does not see the press.
        if (at.isValid())
            adapter_->SetRightClickedItem(at.row());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && at.isValid())
        adapter_->SetSelectedItem(at.row());
    QTableView::mousePressEvent(event);
}

// Completes a right click using the row under the press, not the one under the release. A press on
// row 4 while row 2 is selected selects row 4 and sends index 4; a press on empty space clears the
// selection and sends -1.
void SEcgListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const int item = adapter_->RightClickedItem();
    // Reset once read, because a press on empty space does not write the value and would otherwise
    // reuse the row of the click before.
    adapter_->SetRightClickedItem(-1);
    if (item != SelectedRow()) {
        if (item >= 0)
            selectRow(item);
        else
            clearSelection();
    }
    ui::KitEvent e;
    e.id = ui::EventId::ListRClick;
    e.index = item;
    e.screenPoint = event->globalPosition().toPoint();
    ui::FireEvent(this, e);
}

void SEcgListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click is the adapter's to report, on its owner view.
    const QModelIndex at = indexAt(event->position().toPoint());
    // The base class is not called, so Qt's own double click handling, such as starting an edit,
    // does not run.
    event->accept();
    if (!at.isValid() || event->button() != Qt::LeftButton)
        return;
    adapter_->SetSelectedItem(at.row());
    if (QWidget* owner = adapter_->OwnerView()) {
        ui::KitEvent e;
        e.id = ui::EventId::ListDblClick;
        e.index = at.row();
        ui::FireEvent(owner, e);
    }
}

}  // namespace workstation
