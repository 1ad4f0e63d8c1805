/*
 * Lists the heart-rate turbulence results, one row each with a closing mean row, and repeats the
 * selected row's onset and slope in two fields. OnInitDialog binds the result map, then FillList
 * builds the rows and settles the selection. Clicks and deletions change that selection and post
 * WM_HOLTER_HRT_SELECT to the parent, which can fetch the values through GetSelectedResult. Onset
 * and slope are stored in thousandths and divided by 1000 for display.
 */
#include <HolterRhythm/DlgHRTList.h>

#include "HrvTable.h"
#include "RhythmDrawing.h"

#include <HolterBase/Globe.h>
#include <HolterCases/PatientManager.h>
#include <HolterRhythm/HrtData.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QTableWidget>

using holter_review::WM_HOLTER_HRT_PRINT;
using holter_review::WM_HOLTER_HRT_SELECT;
using rhythm::Text;

namespace {

constexpr COLORREF kListBackground = RGB(192, 223, 244);
constexpr unsigned IDS_COLUMN_TIME = 20008;
constexpr unsigned IDS_COLUMN_ONSET = 20009;
constexpr unsigned IDS_COLUMN_SLOPE = 20010;
constexpr unsigned IDS_MEAN_ROW = 20017;
constexpr int kColumnWidth = 80;
constexpr int kInset = 7;

QString OnsetCell(double percent) { return QString::asprintf("%.2f%%", percent); }
QString SlopeCell(double slope) { return QString::asprintf("%.2f", slope); }

}  // namespace

// Finds the controls by id. A control the template lacks stays null, so the methods check each
// pointer before using it.
CDlgHRTList::CDlgHRTList(QWidget* parent) : CVelmoraBaseWnd(IDD_HRT_LIST, parent)
{
    m_list = platform::ui::FindChildById<QTableWidget>(this, IDC_HRT_LIST);
    m_onset = platform::ui::FindChildById<QLineEdit>(this, IDC_HRT_ONSET);
    m_slope = platform::ui::FindChildById<QLineEdit>(this, IDC_HRT_SLOPE);
    m_print = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_HRT_PRINT);
}

CDlgHRTList::~CDlgHRTList() = default;

void CDlgHRTList::OnInitDialog()
{
    SetBKColor(kListBackground);
    if (m_list != nullptr) {
        rhythm::PrepareHrvTable(m_list);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setColumnCount(3);
        const unsigned headers[3] = {IDS_COLUMN_TIME, IDS_COLUMN_ONSET, IDS_COLUMN_SLOPE};
        for (int c = 0; c < 3; ++c) {
            auto* header = new QTableWidgetItem(Text(headers[c]));
            header->setTextAlignment(Qt::AlignCenter);
            m_list->setHorizontalHeaderItem(c, header);
            m_list->setColumnWidth(c, kColumnWidth);
        }
        connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { OnNMClickList(row); });
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint&) { OnNMRClickList(); });
    }
    // Binding must come first: FillList counts and reads through m_pResults.
    BindResults();
    FillList();
    // The control ids of these labels double as the string ids of their texts.
    for (const int id : {1026, 1027, 1028, 1029, IDC_HRT_CAPTION})
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id))
            label->setText(Text(static_cast<unsigned>(id)));
    if (m_print != nullptr) {
        m_print->SetStyle(2);
        m_print->SetBmpFormat(4, 4);
        m_print->SetFontSize(10, 600, rhythm::kChartFace);
        for (int state = 0; state < 4; ++state)
            m_print->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        m_print->SetText(Text(IDC_HRT_PRINT));
        connect(m_print, &QAbstractButton::clicked, this, [this] { OnPrintButton(); });
    }
}

// Reloads before taking the pointer, so that the list shows the map as it stands after the reload.
// A null map counts as no results.
void CDlgHRTList::BindResults()
{
    IHrtData* data = HrtData();
    data->Reload();
    m_pResults = data->GetHRTRst();
}

int CDlgHRTList::ResultCount() const
{
    return m_pResults != nullptr ? m_pResults->GetSize() : 0;
}

// Rebuilds the whole table and the means from the map, and keeps the selected index where it still
// fits. It runs at start and again after a deletion.
void CDlgHRTList::FillList()
{
    if (m_list != nullptr)
        m_list->setRowCount(0);
    const int count = ResultCount();
    // Without results there is no mean row either; selection -1 makes ContextMenu and
    // GetSelectedResult refuse.
    if (count == 0) {
        m_nSelection = -1;
        if (m_onset != nullptr)
            m_onset->setText(QStringLiteral("--"));
        if (m_slope != nullptr)
            m_slope->setText(QStringLiteral("--"));
        m_fMeanTO = 0;
        m_fMeanTS = 0;
        return;
    }
    CVelmoraDateTime begin;
    SWaveInfo wave;
    if (CPatientManager* patient = CPatientManager::GetPatientInInstance()) {
        patient->GetBeginTime(begin);
        patient->GetWaveInfo(wave);
    }
    // 64-bit sums: a day of results in thousandths stays exact.
    int64_t sumOnset = 0;
    int64_t sumSlope = 0;
    if (m_list != nullptr)
        m_list->setRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        int key = 0;
        SHRTResult* result = nullptr;
        if (!m_pResults->GetAt(i, &key, &result) || result == nullptr)
            continue;
        sumOnset += result->TurbulenceOnset;
        sumSlope += result->SlopeSecond;
        // The sums are taken before this check, so the means come out even without a table.
        if (m_list == nullptr)
            continue;
        std::string time;
        // The result's key is its sample position, which the begin time and sample rate turn into
        // a clock time.
        CGlobe::Point2Time(time, begin, key, wave.SampleRate, "%H:%M:%S");
        m_list->setItem(i, 0, rhythm::HrvCell(QString::fromStdString(time)));
        m_list->setItem(i, 1, rhythm::HrvCell(OnsetCell(result->TurbulenceOnset / 1000.0)));
        m_list->setItem(i, 2, rhythm::HrvCell(SlopeCell(result->SlopeSecond / 1000.0)));
    }
    // Dividing by count x 1000 averages and leaves thousandths in one step: onsets of -1500 and
    // -500 sum to -2000, and -2000 / 2000 shows as -1.00%.
    m_fMeanTO = static_cast<float>(static_cast<double>(sumOnset) / (count * 1000.0));
    m_fMeanTS = static_cast<float>(static_cast<double>(sumSlope) / (count * 1000.0));
    if (m_list != nullptr) {
        m_list->setItem(count, 0, rhythm::HrvCell(Text(IDS_MEAN_ROW)));
        m_list->setItem(count, 1, rhythm::HrvCell(OnsetCell(m_fMeanTO)));
        m_list->setItem(count, 2, rhythm::HrvCell(SlopeCell(m_fMeanTS)));
    }
    // The first fill selects row 0. After the last of five results is deleted, index 4 exceeds the
    // four left and becomes 3, so the mean row is not selected.
    if (m_nSelection < 0)
        m_nSelection = 0;
    if (m_nSelection >= count)
        m_nSelection = count - 1;
    ShowSelectedValues();
    if (m_list != nullptr) {
        m_list->selectRow(m_nSelection);
        m_list->setCurrentCell(m_nSelection, 0);
    }
}

// Copies the cell texts rather than the stored numbers, so the fields match the table's rounding.
// The rows must therefore be filled before this is called.
void CDlgHRTList::ShowSelectedValues()
{
    if (m_list == nullptr || m_nSelection < 0)
        return;
    const auto cell = [this](int column) {
        const QTableWidgetItem* item = m_list->item(m_nSelection, column);
        return item != nullptr ? item->text() : QString();
    };
    if (m_onset != nullptr)
        m_onset->setText(cell(1));
    if (m_slope != nullptr)
        m_slope->setText(cell(2));
}

// Hands out a copy, so the caller keeps no pointer into the map. False means nothing is selected:
// `out` is then untouched if no map is bound, and reset to defaults if the index is out of range.
bool CDlgHRTList::GetSelectedResult(SHRTResult& out) const
{
    if (m_pResults == nullptr)
        return false;
    if (m_nSelection < 0 || m_nSelection >= ResultCount()) {
        out = SHRTResult{};
        return false;
    }
    SHRTResult* result = nullptr;
    if (m_pResults->GetAt(m_nSelection, nullptr, &result) && result != nullptr)
        out = *result;
    return true;
}

void CDlgHRTList::OnNMClickList(int row)
{
    if (row < 0 || row >= ResultCount()) {
        // The summary row is not a result: the marked row stays the selected one.
        if (m_list != nullptr && m_nSelection >= 0)
            m_list->selectRow(m_nSelection);
        return;
    }
    m_nSelection = row;
    if (m_list != nullptr)
        m_list->selectRow(row);
    ShowSelectedValues();
    // Posted, not sent: the parent reacts after this handler has returned, with the new selection
    // already in place.
    if (QWidget* page = parentWidget())
        platform::ui::PostWindowMessage(page, WM_HOLTER_HRT_SELECT, 0, 0);
}

// The caller owns the menu. Although it is also a child of this window, destroying it first
// removes it from the parent, so it is not deleted twice.
std::unique_ptr<QMenu> CDlgHRTList::ContextMenu()
{
    // Deleting a result is an edit: a case opened for viewing only gets no menu.
    if (m_nSelection < 0 || !holter_review::CanEditCase())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    QAction* remove = menu->addAction(Text(ID_HRT_DELETE));
    remove->setData(ID_HRT_DELETE);
    connect(remove, &QAction::triggered, this, &CDlgHRTList::OnDeleteResult);
    return menu;
}

void CDlgHRTList::OnNMRClickList()
{
    // exec blocks until the menu closes, so a chosen deletion runs while the menu still exists.
    if (std::unique_ptr<QMenu> menu = ContextMenu())
        menu->exec(QCursor::pos());
}

// Checks the edit right again, since the menu's own check was made before it opened.
void CDlgHRTList::OnDeleteResult()
{
    if (!holter_review::CanEditCase() || ResultCount() == 0)
        return;
    int key = 0;
    SHRTResult* result = nullptr;
    // The row index only serves to find the key; removal goes by key. The index stays, so FillList
    // then selects the result that moved up into its place.
    if (m_pResults->GetAt(m_nSelection, &key, &result) && result != nullptr)
        m_pResults->RemoveKey(key);
    FillList();
    // Also posted when the last result has gone, so that the parent can clear what it showed.
    if (QWidget* page = parentWidget())
        platform::ui::PostWindowMessage(page, WM_HOLTER_HRT_SELECT, 0, 0);
}

// Sent rather than posted, because the parent's answer is the return value; 0 without a parent.
intptr_t CDlgHRTList::OnPrintButton()
{
    QWidget* page = parentWidget();
    return page != nullptr ? platform::ui::SendWindowMessage(page, WM_HOLTER_HRT_PRINT, 0, 0) : 0;
}

QString CDlgHRTList::OnsetText() const { return m_onset != nullptr ? m_onset->text() : QString(); }
QString CDlgHRTList::SlopeText() const { return m_slope != nullptr ? m_slope->text() : QString(); }

void CDlgHRTList::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_list == nullptr)
        return;
    const QRect inner = rect().adjusted(kInset, kInset, -kInset, -kInset);
    auto* caption = platform::ui::FindChildById<QLabel>(this, IDC_HRT_CAPTION);
    const int captionHeight = caption != nullptr ? caption->height() : 20;
    if (caption != nullptr)
        caption->setGeometry(inner.left(), inner.top(), inner.width(), captionHeight);
    // The selected values sit in the 20 pixels between the caption and the list.
    const int fieldsTop = inner.top() + captionHeight;
    const int fieldX[] = {0, 43, 115, 130, 173, 235};
    const int fieldW[] = {40, 70, 12, 40, 60, 25};
    const int fieldId[] = {1026, IDC_HRT_ONSET, 1027, 1028, IDC_HRT_SLOPE, 1029};
    for (int i = 0; i < 6; ++i)
        if (QWidget* field = platform::ui::FindChildById(this, fieldId[i]))
            field->setGeometry(inner.left() + fieldX[i], fieldsTop + 1, fieldW[i], 18);
    const int listTop = inner.top() + captionHeight + 20;
    // QRect::bottom() is the last row inside, hence the + 1. In a window 400 high with a 20-pixel
    // caption, the list starts at 47 and is 393 - 39 - 47 = 307 high, ending at 354, three pixels
    // above the print button at 357. In a very low window the height stops at 0.
    m_list->setGeometry(inner.left(), listTop, inner.width(), std::max(0, inner.bottom() + 1 - 39 - listTop));
    if (m_print != nullptr)
        m_print->setGeometry(inner.left() + (inner.width() - 50) / 2, inner.bottom() + 1 - 36, 100, 36);
}
