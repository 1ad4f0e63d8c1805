/*
 * Runs a page with two case lists side by side: the handler is itself the case list of the
 * appointments and owns a nested second one for the examination data, bound to the same page
 * window. Button and page-bar events arrive in OnPageEvent, which sends them to the list they
 * belong to, and a selected row is written as text into that list's label. Each list keeps its own
 * query result, so a row number means something only against the list it came from. The clock and
 * the error texts are shared, being handed on from the handler to the data list.
 */
#include <WorkstationPages/AppointmentCorrelativeHandler.h>

#include "PageActions.h"

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/DropTarget.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <platform/ui/Translator.h>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kSettingsCaption = QStringLiteral("预约关联");
const QString kAppointmentCorrelativeQueryErrorCaption = QStringLiteral("会诊病历");
const QString kAppointmentList = QStringLiteral("appointment_correlative_listctrl1");
const QString kDataList = QStringLiteral("appointment_correlative_listctrl2");
constexpr int kCorrelativePageSize = 20;
// Days the data list looks back from today.
constexpr int kDataDays = 30;
// The header event the appointment list answers without acting on it.
constexpr int kHeaderEvent18003 = 18003;

const char16_t kDiagnosisNavText[] = u"诊断分析";

}  // namespace

// The data list: examinations of the last 30 days, numbered from 0 on every page.
class CAppointmentCorrelativeHandler::DataList : public CCaseListPage {
public:
    // Caption, page size and error caption are the same as the handler's own; the list name in the
    // second argument is what tells the two lists apart.
    DataList() : CCaseListPage(kSettingsCaption, "appointment_correlative_listctrl2")
    {
        pageSize_ = kCorrelativePageSize;
        SetQueryErrorCaption(kAppointmentCorrelativeQueryErrorCaption);
    }

protected:
    QString ListName() const override { return kDataList; }
    QString PageBarName() const override { return QStringLiteral("page_bar_2"); }
    std::vector<int> PageColumns() const override { return {120, 209, 104, 119, 210}; }

    QString CellText(int columnId, int row, int position) const override
    {
        if (columnId == 120)
            return QString::number(position);
        // Of the listed columns only 104 takes its text from the result; 209, 119 and 210 show
        // blank cells.
        return columnId == 104 ? ColumnSourceText(columnId, row) : QString();
    }

    // The begin: 30 calendar days before today, at midnight.
    void CompleteCondition(tagQueryConditon& condition) const override
    {
        // The begin is counted from the condition's end time, so that must be filled in before
        // this runs.
        const QuerySystemTime& end = condition.CheckEndTime;
        // Calendar arithmetic crosses months and leap days: an end of 2024-03-05 gives 2024-02-04.
        // An invalid end date gives an invalid begin, whose parts all read 0.
        const QDate begin = QDate(end.Year, end.Month, end.Day).addDays(-kDataDays);
        QuerySystemTime t{};
        t.Year = static_cast<uint16_t>(begin.year());
        t.Month = static_cast<uint16_t>(begin.month());
        // Qt counts Monday as 1 to Sunday as 7, while the system-time form has Sunday as 0; the
        // remainder changes only Sunday (7 % 7 = 0).
        t.DayOfWeek = static_cast<uint16_t>(begin.dayOfWeek() % 7);
        t.Day = static_cast<uint16_t>(begin.day());
        condition.CheckBeginTime = t;
    }
};

CAppointmentCorrelativeHandler::CAppointmentCorrelativeHandler()
    : CCaseListPage(kSettingsCaption, "appointment_correlative_listctrl1"), data_(std::make_unique<DataList>())
{
    pageSize_ = kCorrelativePageSize;
    SetQueryErrorCaption(kAppointmentCorrelativeQueryErrorCaption);
    // The lambda holds a bare pointer to this handler, which is sound because the handler owns the
    // data list. Both lists thus report a result code with the same text.
    data_->SetErrorTextFunction([this](int code) { return ErrorText(code); });
}

// Defined here, where DataList is a complete type, because destroying the owned list needs its
// full definition.
CAppointmentCorrelativeHandler::~CAppointmentCorrelativeHandler() = default;

CCaseListPage& CAppointmentCorrelativeHandler::Data()
{
    return *data_;
}

void CAppointmentCorrelativeHandler::SetClock(Clock clock)
{
    // The data list gets its copy first; the move on the next step leaves the local clock
    // unusable.
    data_->SetClock(clock);
    CCaseListPage::SetClock(std::move(clock));
}

std::vector<int> CAppointmentCorrelativeHandler::PageColumns() const
{
    return {120, 102, 104, 119, 107};
}

QString CAppointmentCorrelativeHandler::CellText(int columnId, int row, int position) const
{
    switch (columnId) {
    case 120:
        // Without a page bar the number is worked out as for page 0. Unlike the data list, the
        // page enters into it.
        return QString::number(RunningRowNumber(pageSize_, PageBar() ? PageBar()->currPage : 0, position));
    case 102: case 103: case 104: case 107: case 113: case 114: case 116:
        return ColumnSourceText(columnId, row);
    default:
        return {};  // "单位" stays empty
    }
}

void CAppointmentCorrelativeHandler::OnInitPage()
{
    data_->InitPage(PageWindow());
    // Files dropped on the data list are not taken: only the appointment list has a drop target.
    if (QTableWidget* list = data_->List())
        ui::RevokeDropTarget(list);
    if (QTableWidget* list = List())
        ui::Subscribe(list->horizontalHeader(), kHeaderEvent18003, [](const ui::KitEvent&) { return true; });
}

void CAppointmentCorrelativeHandler::SaveColumnWidths()
{
    CCaseListPage::SaveColumnWidths();
    data_->SaveColumnWidths();
}

bool CAppointmentCorrelativeHandler::OnPageEvent(const ui::KitEvent& event)
{
    const QString& name = event.senderName;
    if (event.id == ui::EventId::Command) {
        static const char* const kSilent[] = {"btn_view", "btn_clear_1", "btn_clear_2", "btn_relate", "btn_green_channel"};
        for (const char* silent : kSilent)
            if (name == QLatin1String(silent))
                return true;
        if (name == QLatin1String("btn_message_box")) {
            ui::MessageBox(nullptr, QStringLiteral("打印"), QStringLiteral("网络病历"));
            return true;
        }
        if (name == QLatin1String("btn_query_1")) {
            QueryAppointments();
            return true;
        }
        if (name == QLatin1String("btn_query_2")) {
            QueryData();
            return true;
        }
        if (name == QLatin1String("btn_preview")) {
            Preview();
            return true;
        }
        // Button commands end here, handled or not, so the list and page-bar branches below see
        // only other event ids.
        return false;
    }
    if (name == kAppointmentList) {
        switch (event.id) {
        case ui::EventId::ListSelChanged: ShowAppointmentStep(event.index); return true;
        case ui::EventId::ListDblClick:
            ui::MessageBox(nullptr, QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历"));
            return true;
        case ui::EventId::ListRClick: ShowRowMenu(event.screenPoint); return true;
        default: break;
        }
    }
    if (name == kDataList && event.id == ui::EventId::ListSelChanged) {
        ShowDataStep(event.index);
        return true;
    }
    if (name == QLatin1String("page_bar_1")) {
        // The range test relies on the paging ids being consecutive from EventPageFirst to
        // EventPageGo; an id added between them would also start a query.
        if (event.id >= EventPageFirst && event.id <= EventPageGo) {
            QueryAppointments();
            return true;
        }
        if (event.id == EventPageCheckAll) {
            // A nonzero code checks the rows, zero unchecks them.
            CheckAllRows(event.code != 0);
            return true;
        }
    }
    if (name == QLatin1String("page_bar_2")) {
        if (event.id >= EventPageFirst && event.id <= EventPageGo) {
            QueryData();
            return true;
        }
        if (event.id == EventPageCheckAll) {
            data_->CheckAllRows(event.code != 0);
            return true;
        }
    }
    return false;
}

void CAppointmentCorrelativeHandler::QueryAppointments()
{
    // The search fields do not enter the condition.
    QueryCases();
}

void CAppointmentCorrelativeHandler::QueryData()
{
    data_->QueryCases();
}

void CAppointmentCorrelativeHandler::ShowAppointmentStep(int row)
{
    QTableWidget* list = List();
    auto* text = PageWindow() ? ui::FindChildByName<QLabel>(PageWindow(), QStringLiteral("txt_appointment_info")) : nullptr;
    // The list row's result row: a header sort moves the rows, not the result.
    const int index = text ? ResultRowOf(list, row, Result().Count) : -1;
    // Also covers a missing page window or label, for which the index was set to -1 above.
    if (index < 0)
        return;
    const ECGCheckListEx& c = Result().CheckLists[index];
    // The three values go in with a single arg call, so a percent sign followed by a digit in a
    // patient's name is not taken for a placeholder.
    text->setText(QStringLiteral("%1  %2 %3")
                      .arg(FieldText(c.PatientName), FieldText(c.AgeText), QString::fromStdString(GetSexName(c.Sex))));
}

void CAppointmentCorrelativeHandler::ShowDataStep(int row)
{
    QTableWidget* list = data_->List();
    auto* text = PageWindow() ? ui::FindChildByName<QLabel>(PageWindow(), QStringLiteral("txt_ecg_info")) : nullptr;
    const int index = text ? ResultRowOf(list, row, data_->Result().Count) : -1;
    if (index < 0)
        return;
    const ECGCheckListEx& c = data_->Result().CheckLists[index];
    // The pattern is translated before the times are filled in, since the look-up needs the fixed
    // text with its placeholders.
    text->setText(platform::ui::Translate(QStringLiteral("预约时间：%1  检查时间：%2 ")).arg(FieldText(c.AppointmentTimeText), FieldText(c.CollectTimeText)));
}

void CAppointmentCorrelativeHandler::Preview()
{
    QTableWidget* list = data_->List();
    if (!list || !PageWindow())
        return;
    const QList<QTableWidgetItem*> selected = list->selectedItems();
    // The selection only decides whether the page switches; the selected row itself is not passed
    // on.
    if (selected.isEmpty() || selected.first()->row() >= list->rowCount())
        return;
    // The message carries the address of the navigation text, not a copy, so the text has to be an
    // array that lives as long as the program.
    ui::SendWindowMessage(TopWindow(), kSelectNavigationMessage, reinterpret_cast<uintptr_t>(kDiagnosisNavText), 0);
}

}  // namespace workstation::pages
