/*
 * Turns the hourly records into a read-only table whose columns come from fixed lists, one per
 * mode. The mode must be set before OnInitDialog, which builds the empty list, fills it through
 * ShowHourTable, places the controls and then asks the provider for newer records. When those are
 * ready, a refresh message runs ShowHourTable again. A double click is caught on the table's
 * viewport and copied into the cell editor, whose text changes are checked for digits.
 */
#include <HolterSummary/StatisticDlg.h>

#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterSummary/SummaryData.h>
#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTableWidget>

#include <array>
#include <cstring>
#include <span>

namespace {

// One column of a mode: its caption's text id, its width in pixels and the offset of its field
// in the hourly record (-1: the hour's clock times).
struct HourColumn {
    unsigned textId;
    int width;
    // Counted in bytes and pointing at a 32-bit integer. The event columns follow the type number,
    // not the column order: a ventricular type t lies at 68 + 4 * (t - 10), so type 15 is at 88,
    // and a supraventricular one at 96 + 4 * (t - 1), so type 5 is at 112.
    int offset;
};

// Each list starts with the clock column. OnDblclkList relies on this when it refuses column 0, so
// a clock column elsewhere would be offered to the digits-only editor.
constexpr std::array<HourColumn, 8> kMode0 = {{{47504, 200, -1}, {47505, 120, 4}, {47506, 120, 60},
    {47507, 120, 64}, {47508, 120, 56}, {47509, 120, 8}, {47510, 120, 12}, {47511, 120, 184}}};
// The ventricular event columns in the order of types 10, 11, 12, 15, 13, 14, 16.
constexpr std::array<HourColumn, 11> kMode1 = {{{47504, 200, -1}, {47505, 90, 4}, {47508, 90, 56},
    {47509, 90, 8}, {47512, 90, 68}, {47513, 90, 72}, {47514, 90, 76}, {47515, 90, 88}, {47516, 90, 80},
    {47517, 90, 84}, {47518, 90, 92}}};
// The supraventricular event columns in the order of types 1, 2, 5, 3, 4.
constexpr std::array<HourColumn, 9> kMode2 = {{{47504, 200, -1}, {47505, 110, 4}, {47508, 110, 56},
    {47510, 110, 12}, {47512, 110, 96}, {47513, 110, 100}, {47519, 110, 112}, {47516, 110, 104},
    {47517, 110, 108}}};

// A mode other than 1 or 2 gets the columns of mode 0. The span refers to constants that live as
// long as the program, so callers may keep it.
std::span<const HourColumn> ColumnsOf(int mode)
{
    switch (mode) {
    case 1: return kMode1;
    case 2: return kMode2;
    default: return kMode0;
    }
}

// The offset must not be negative; ShowHourTable handles -1 before it calls this. The copy through
// memcpy reads the integer without breaking the aliasing rules.
int FieldAt(const SHourHRInfo& record, int offset)
{
    // The offsets above hold for this layout only. A changed size stops the build, but fields that
    // swap places within the same size do not, so the column lists must be checked by hand then.
    static_assert(sizeof(SHourHRInfo) == 212);
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

QString StatisticRcText(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

// Shows the time of day without a date, so in a recording that runs past midnight a later row can
// show an earlier clock time.
QString ClockText(const CVelmoraDateTime& begin, int index, int rate)
{
    std::string text;
    CGlobe::Point2Time(text, begin, index, rate, "%H:%M:%S");
    return QString::fromStdString(text);
}

// The recording's end: its start plus its length in seconds, as a clock time.
QString RecordingEndText(const CPatientManager& patient)
{
    // The length is widened before it is multiplied: as a 32-bit product the milliseconds would
    // overflow beyond 2147483 seconds, about 24.8 days.
    const int64_t end = CVelmoraDateTime::AddMilliSecond(patient.GetBeginRecordTime(),
                                                         static_cast<int64_t>(patient.GetTimeLenth()) * 1000);
    return QString::fromStdString(CVelmoraDateTime::TimeToString(end, "%H:%M:%S"));
}

}  // namespace

CStatisticDlg::CStatisticDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_STATISTIC_DLG, parent)
{
    // The page starts at the size of its template, the size its control positions refer to.
    if (auto* root = findChild<QWidget*>(QStringLiteral("dialog_%1").arg(IDD_STATISTIC_DLG), Qt::FindDirectChildrenOnly))
        resize(root->size());
    // A control that is not found stays null, and the methods below check for that before using
    // it.
    m_list = platform::ui::FindChildById<QTableWidget>(this, IDC_STATISTIC_LIST);
    m_title = platform::ui::FindChildById<QLabel>(this, IDC_STATISTIC_TITLE);
    m_cellPos = platform::ui::FindChildById<QLabel>(this, IDC_STATISTIC_CELLPOS);
    m_cell = platform::ui::FindChildById<QLineEdit>(this, IDC_STATISTIC_CELL);
    if (m_list != nullptr) {
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->verticalHeader()->hide();
        // Double clicks anywhere in the table, below the last row too, reach OnDblclkList.
        m_list->viewport()->installEventFilter(this);
    }
    // The signal also fires when code changes the text, not only when the user types. That is why
    // the places that empty the editor on purpose block its signals first.
    if (m_cell != nullptr)
        connect(m_cell, &QLineEdit::textChanged, this, [this] { OnEnChangeCell(); });
}

CStatisticDlg::~CStatisticDlg() = default;

void CStatisticDlg::OnInitDialog()
{
    m_nWidth = width();
    m_nHeight = height();
    // Resize events that arrive before this point do not lay out the controls; the call at the end
    // of this method does it for the first time.
    m_bInit = true;
    InitList();
    ShowHourTable();
    LayoutControls();
    // A provider that rebuilds its hourly records tells the page when they are ready.
    SummaryData()->RequestHourTable(this);
}

// Takes the title from the owner's page button that opened this mode, 48503 for mode 1 for
// example. The page must therefore be a child of the window holding the buttons; without that
// button the title is empty.
void CStatisticDlg::SetTitle()
{
    if (m_title == nullptr)
        return;
    QString caption;
    if (QWidget* owner = parentWidget()) {
        QWidget* button = platform::ui::FindChildById(owner, 48502 + m_nMode);
        if (auto* skin = qobject_cast<CSkinButtonBase*>(button))
            caption = skin->GetCaption();
        else if (auto* plain = qobject_cast<QAbstractButton*>(button))
            caption = plain->text();
    }
    m_title->setText(caption);
}

// Expects a list that is not null, which both callers check. The table takes ownership of the
// header items.
void CStatisticDlg::InsertColumns()
{
    const auto columns = ColumnsOf(m_nMode);
    m_list->setColumnCount(static_cast<int>(columns.size()));
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        auto* header = new QTableWidgetItem(StatisticRcText(columns[static_cast<size_t>(i)].textId));
        header->setTextAlignment(Qt::AlignCenter);
        m_list->setHorizontalHeaderItem(i, header);
        m_list->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    }
}

void CStatisticDlg::InitList()
{
    if (m_list == nullptr)
        return;
    m_list->setRowCount(0);
    m_list->setColumnCount(0);
    SetTitle();
    m_list->setShowGrid(true);
    InsertColumns();
    if (m_cell != nullptr) {
        // Without the blocker, emptying the editor would run the digit check.
        const QSignalBlocker quiet(m_cell);
        m_cell->clear();
        m_cell->setEnabled(false);
    }
    if (m_cellPos != nullptr)
        m_cellPos->clear();
}

void CStatisticDlg::ShowHourTable()
{
    if (m_list == nullptr)
        return;
    ISummaryData* data = SummaryData();
    // Comes before the records are fetched, so the rows below are built from the provider's
    // present data.
    data->Reload();
    CHolterVectorData<SHourHRInfo>* hours = data->GetHRHourInfo();
    const int count = hours != nullptr ? hours->GetSize() : 0;
    const CPatientManager* patient = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    const int rate = patient->GetSampleRate();
    const QString recordingEnd = RecordingEndText(*patient);

    // Dropping rows and columns first removes the old items and headers, so a refresh with fewer
    // records leaves nothing behind.
    m_list->setRowCount(0);
    m_list->setColumnCount(0);
    SetTitle();
    InsertColumns();
    const auto columns = ColumnsOf(m_nMode);
    m_list->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        SHourHRInfo* record = nullptr;
        // A record that cannot be read leaves its row blank; the rows after it keep their places.
        if (!hours->GetAt(i, nullptr, &record) || record == nullptr)
            continue;
        // An hour ends where the next record begins, so the rows join without gaps. The last row,
        // or one whose successor cannot be read, ends with the recording.
        QString end = recordingEnd;
        SHourHRInfo* next = nullptr;
        if (i + 1 < count && hours->GetAt(i + 1, nullptr, &next) && next != nullptr)
            end = ClockText(begin, next->Position, rate);
        // GetAt moves the list's cursor: read this record's fields again by index.
        hours->GetAt(i, nullptr, &record);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const int offset = columns[static_cast<size_t>(c)].offset;
            const QString text = offset < 0 ? ClockText(begin, record->Position, rate) + QStringLiteral(" - ") + end
                                            : QString::number(FieldAt(*record, offset));
            // The table owns the item from setItem on and deletes it when the rows are cleared.
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(i, c, item);
        }
    }
}

void CStatisticDlg::LayoutControls()
{
    if (m_title == nullptr || m_list == nullptr)
        return;
    const QSize titleSize = m_title->size();
    m_title->move((width() - titleSize.width()) / 2, 2);
    // In Qt the bottom of a rectangle is its last pixel row, hence the + 1. With a title 20 high
    // in a page 400 high, top is 22 and the list runs from 27 for 368 pixels, which leaves 5 below
    // it.
    const int top = m_title->geometry().bottom() + 1;
    m_list->setGeometry(5, top + 5, qMax(0, width() - 10), qMax(0, height() - top - 10));
}

bool CStatisticDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events of a table arrive at its viewport, so the position already has the coordinates
    // that columnAt and indexAt expect. Returning true keeps the table from handling the double
    // click itself.
    if (m_list != nullptr && watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        OnDblclkList(pos, m_list->columnAt(pos.x()));
        return true;
    }
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

void CStatisticDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_bInit)
        LayoutControls();
}

void CStatisticDlg::OnDblclkList(const QPoint& pos, int column)
{
    if (m_list == nullptr || m_cell == nullptr || m_cellPos == nullptr)
        return;
    // The row under the click, counting from the top visible row; none: the first row.
    int row = 0;
    const QModelIndex hit = m_list->indexAt(pos);
    if (hit.isValid())
        row = hit.row();
    // Column 0 holds clock times, and columnAt gives -1 beside the last column; both empty and
    // disable the editor. The position shown counts from one: row 2 and column 3 appear as (3,4).
    if (column > 0) {
        m_cellPos->setText(QStringLiteral("(%1,%2)").arg(row + 1).arg(column + 1));
        m_cell->setEnabled(true);
        const QTableWidgetItem* item = m_list->item(row, column);
        m_cell->setText(item != nullptr ? item->text() : QString());
    } else {
        m_cellPos->clear();
        const QSignalBlocker quiet(m_cell);
        m_cell->clear();
        m_cell->setEnabled(false);
    }
}

void CStatisticDlg::OnEnChangeCell()
{
    if (m_cell == nullptr)
        return;
    const QString text = m_cell->text();
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            CVelmoraMessageBox box(StatisticRcText(IDS_STATISTIC_DIGITS_ONLY), StatisticRcText(IDS_STATISTIC_DIGITS_CAPTION), 0, 0, this);
            box.DoModal();
            // Clearing fires the change signal and enters this method again, where the empty text
            // passes the loop. Returning afterwards gives one message for a text with several
            // wrong characters.
            m_cell->clear();
            return;
        }
    }
}

bool CStatisticDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Sent by a provider whose records have become ready after RequestHourTable; the table is
    // rebuilt in the current mode.
    if (message == WM_STATISTIC_REFRESH) {
        ShowHourTable();
        result = 0;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
