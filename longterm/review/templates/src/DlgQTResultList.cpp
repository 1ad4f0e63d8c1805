/*
 * Shows the hourly heart-rate and QT figures as a read-only table in a modal dialog. OnInitDialog
 * finds the table and the OK button among the dialog's children, and FillList writes the headings
 * and one row for each hour from the shared QT data. RowTexts turns an hour into cell texts in the
 * column order of kColumns. The OK button ends the dialog through OnEvent.
 */
#include <HolterTemplates/DlgQTResultList.h>

#include <HolterTemplates/QtData.h>
#include <HolterReport/DataManager.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QTableWidget>

#include <array>

using holter_ui::Text;

namespace {

// heading is a text id that is looked up when the table is filled; width is in pixels.
struct SColumn {
    unsigned heading;
    int width;
};

// The order has to match the texts returned by RowTexts, as the two are joined by position alone.
// Moving a column here without moving its value there puts figures under the wrong heading.
constexpr std::array<SColumn, kQtResultColumns> kColumns = {{{21500, 120}, {21501, 80}, {21502, 80}, {21512, 80},
    {21504, 80}, {21503, 80}, {21505, 80}, {21507, 80}, {21506, 80}, {21508, 80}, {21509, 80}, {21510, 80},
    {21511, 80}}};

constexpr unsigned IDS_QT_TABLE_TITLE = 21516;
constexpr unsigned IDS_QTRESULTLIST_OK = 1408;

// The cells of one hour, column by column.
std::array<QString, kQtResultColumns> RowTexts(const SHourHRInfo& hour)
{
    const auto number = [](int value) { return QString::asprintf("%d", value); };
    // The mean RR is 60000 / mean rate; an hour without a rate has none.
    const QString rr = hour.MeanHR > 0 ? number(60000 / hour.MeanHR) : QStringLiteral("-");
    // Integer division drops the fraction of the RR value: a mean rate of 75 gives 800, and 72
    // gives 833.
    return {QString::fromStdString(report_data::Accessor()->GetTimeStr(hour.Position)), number(hour.Beats),
            number(hour.MeanHR), rr, number(hour.MaxQT), number(hour.MinQT), number(hour.MeanQT),
            number(hour.MaxQTc), number(hour.MinQTc), number(hour.MeanQTc), number(hour.MaxQTd),
            number(hour.MinQTd), number(hour.MeanQTd)};
}

}  // namespace

CDlgQTResultList::CDlgQTResultList(QWidget* parent) : CVelmoraModalBaseDlg(IDD_QT_RESULT_LIST, parent)
{
    SetTitle(Text(IDS_QT_TABLE_TITLE));
}

CDlgQTResultList::~CDlgQTResultList() = default;

void CDlgQTResultList::OnInitDialog()
{
    // The base class goes first, before any child is looked up.
    CVelmoraModalBaseDlg::OnInitDialog();
    m_list = FindChildById<QTableWidget>(IDC_QT_RESULT_LIST);
    FillList();
    if (auto* ok = FindChildById<CVelmoraBTN>(platform::ui::IDOK)) {
        ok->SetStyle(2);
        ok->SetBmpFormat(4, 4);
        ok->SetFontSize(10, 600, holterwidgets::ReviewFace());
        // One picture for each of the four button states, button_0.bmp to button_3.bmp.
        for (int state = 0; state < 4; ++state)
            ok->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), 0);
        ok->SetText(Text(IDS_QTRESULTLIST_OK));
    }
}

void CDlgQTResultList::FillList()
{
    if (m_list == nullptr)
        return;
    // Removes old cells and headings, so the table can be filled again without leftovers.
    m_list->clear();
    m_list->setRowCount(0);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    // Has to precede the headings, since the table ignores a heading for a column it does not have
    // yet.
    m_list->setColumnCount(kQtResultColumns);
    for (int c = 0; c < kQtResultColumns; ++c) {
        m_list->setHorizontalHeaderItem(c, new QTableWidgetItem(Text(kColumns[static_cast<size_t>(c)].heading)));
        m_list->setColumnWidth(c, kColumns[static_cast<size_t>(c)].width);
    }
    CHolterVectorData<SHourHRInfo>* hours = QtData()->GetHRHourInfo();
    // Without hours the table keeps its headings and shows no rows.
    if (hours == nullptr || hours->IsEmpty())
        return;
    const int count = hours->GetSize();
    // The rows must exist before setItem can place cells in them.
    m_list->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        SHourHRInfo* hour = nullptr;
        // An hour that cannot be read leaves its row blank, so the following rows still match
        // their index in the list.
        if (!hours->GetAt(row, nullptr, &hour) || hour == nullptr)
            continue;
        const auto texts = RowTexts(*hour);
        // The table takes ownership of the items and deletes them itself.
        for (int c = 0; c < kQtResultColumns; ++c)
            m_list->setItem(row, c, new QTableWidgetItem(texts[static_cast<size_t>(c)]));
    }
}

bool CDlgQTResultList::OnEvent(const platform::ui::KitEvent& event)
{
    // Only the OK command is handled here; the base class decides on everything else.
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDOK) {
        EndDialog(platform::ui::IDOK);
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}
