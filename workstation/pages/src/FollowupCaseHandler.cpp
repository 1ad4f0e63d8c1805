/*
 * Runs the follow-up case page: a paged list with search controls, registration of a follow-up and
 * a lock check for the chosen report. OnPageEvent sends option changes and the page's buttons to
 * their methods and leaves the rest to HandleQueryEvents. A new search goes through ResetAndQuery,
 * which returns to the first page, while OnPagingQuery keeps the page; both clear the list, query,
 * then fill the rows and the count label. currentRow_ carries the chosen list row from the
 * selection events to ViewReport.
 */
#include <WorkstationPages/FollowupCaseHandler.h>

#include "PageActions.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <platform/ui/Translator.h>
#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kPageName = QStringLiteral("page_case_followup");
constexpr int kFollowupPageSize = 30;
// Control ids 1200 to 1209 are taken as date options and 1210 to 1213 as case options; OnPageEvent
// and OnRangeOptionChanged rely on the ranges staying adjacent and in this order.
constexpr int kFirstRangeOption = 1200;
constexpr int kFirstCaseOption = 1210;
constexpr int kLastOption = 1213;
constexpr int kEntryTextChars = 50;

// The text of an edit, cut to the entry's 50 characters (49 and the ending zero).
void CopyEntryText(char16_t (&field)[kEntryTextChars], const QString& text)
{
    // Clearing the whole field first leaves the ending zero in place: a text of 60 characters is
    // cut to 49, and index 49 stays 0.
    std::memset(field, 0, sizeof field);
    const qsizetype n = std::min<qsizetype>(text.size(), kEntryTextChars - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, field);
}

}  // namespace

// Calendar arithmetic is left to QDate, so 31 January gives 1 February and 31 December the next 1
// January, with the time of day kept. AtTime takes no milliseconds, so they are carried over
// separately.
QuerySystemTime NextCalendarDay(const QuerySystemTime& moment)
{
    const QDate next = QDate(moment.Year, moment.Month, moment.Day).addDays(1);
    QuerySystemTime t = AtTime(next, moment.Hour, moment.Minute, moment.Second);
    t.Milliseconds = moment.Milliseconds;
    return t;
}

CFollowupCaseHandler::CFollowupCaseHandler() : CCaseListPage(QStringLiteral("随访病历"), "followup_listctrl")
{
    pageSize_ = kFollowupPageSize;
}

CFollowupCaseHandler::~CFollowupCaseHandler() = default;

std::vector<int> CFollowupCaseHandler::PageColumns() const
{
    return {120, 100, 102, 300, 301, 302, 303, 304, 305};
}

// Column 120 is numbered from the page size, the current page (0 without a page bar) and the
// position in the list. Columns other than 102 and 120 get no text here.
QString CFollowupCaseHandler::CellText(int columnId, int row, int position) const
{
    if (columnId == 102)
        return ColumnSourceText(columnId, row);
    if (columnId == 120)
        return QString::number(RunningRowNumber(pageSize_, PageBar() ? PageBar()->currPage : 0, position));
    return {};
}

void CFollowupCaseHandler::OnInitPage()
{
    ResetList();
    ClearConditions();
}

bool CFollowupCaseHandler::OnPageEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::StateChanged && event.senderId >= kFirstRangeOption && event.senderId <= kLastOption) {
        OnRangeOptionChanged(event.senderId, event.oldState, event.newState);
        return true;
    }
    if (event.id == ui::EventId::Command) {
        if (event.senderName == QLatin1String("btn_register")) {
            RegisterFollowup();
            return true;
        }
        if (event.senderName == QLatin1String("btn_view_report")) {
            ViewReport();
            return true;
        }
        if (event.senderName == QLatin1String("btn_query")) {
            ResetAndQuery();
            return true;
        }
    }
    return HandleQueryEvents(event);
}

void CFollowupCaseHandler::OnPagingQuery()
{
    ClearRows();
    QueryFollowups();
    FillPage();
}

void CFollowupCaseHandler::OnItemDoubleClick(const ui::KitEvent& event)
{
    currentRow_ = event.index;
    ViewReport();
}

// An index outside the list, such as -1, leaves the former row chosen.
void CFollowupCaseHandler::OnSelectionChanged(const ui::KitEvent& event)
{
    if (List() && event.index >= 0 && event.index < List()->rowCount())
        currentRow_ = event.index;
}

void CFollowupCaseHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    if (event.treeItem && event.treeItem->childCount() == 0)
        ui::MessageBox(nullptr, event.treeItem->text(0), QStringLiteral("随访病例"));
}

void CFollowupCaseHandler::ClearConditions()
{
    QWidget* page = PageWindow();
    if (!page)
        return;
    for (const char* name : {"btn_date_begin", "btn_date_end"})
        if (auto* picker = ui::FindChildByName<ECGDatePickerBase>(page, QLatin1String(name)))
            picker->SetWindowText(QString());
    for (const char* name : {"patient_name", "set_doctor", "reg_doctor"})
        if (auto* edit = ui::FindChildByName<QLineEdit>(page, QLatin1String(name)))
            edit->clear();
    for (const char* name : {"followup_rdo_setdate", "followup_rdo_allfollowcase"})
        if (auto* radio = ui::FindChildByName<QAbstractButton>(page, QLatin1String(name)))
            radio->setChecked(true);
}

// Acts only on the change from unchecked to checked, so a button losing its mark does not
// overwrite the choice. Options count from 1 in each group: 1200 gives date option 1, 1210 gives
// case option 1 and 1213 gives case option 4.
void CFollowupCaseHandler::OnRangeOptionChanged(int controlId, uint32_t oldState, uint32_t newState)
{
    const bool nowChecked = (newState & ui::WndState::Check) && !(oldState & ui::WndState::Check);
    if (!nowChecked)
        return;
    if (controlId >= kFirstCaseOption)
        caseOption_ = controlId - (kFirstCaseOption - 1);
    else if (controlId >= kFirstRangeOption)
        dateOption_ = controlId - (kFirstRangeOption - 1);
}

tagFollowupEntry CFollowupCaseHandler::ReadConditions() const
{
    tagFollowupEntry entry{};
    QWidget* page = PageWindow();
    if (!page)
        return entry;
    if (auto* begin = ui::FindChildByName<ECGDatePicker>(page, QStringLiteral("btn_date_begin")))
        entry.RangeBegin = AtTime(begin->Calendar()->Date(), 0, 0, 0);
    // The end is the last second of its day, so equal begin and end dates span that whole day.
    if (auto* end = ui::FindChildByName<ECGDatePicker>(page, QStringLiteral("btn_date_end")))
        entry.RangeEnd = AtTime(end->Calendar()->Date(), 23, 59, 59);
    const auto text = [page](const char* name) {
        auto* edit = ui::FindChildByName<QLineEdit>(page, QLatin1String(name));
        return edit ? edit->text() : QString();
    };
    CopyEntryText(entry.SetDoctor, text("set_doctor"));
    CopyEntryText(entry.RegDoctor, text("reg_doctor"));
    CopyEntryText(entry.PatientName, text("patient_name"));
    return entry;
}

void CFollowupCaseHandler::QueryFollowups()
{
    // The search controls are read; the condition carries none of them.
    (void)ReadConditions();
    QueryCasesShort();
}

void CFollowupCaseHandler::ClearRows()
{
    if (List())
        List()->setRowCount(0);
}

void CFollowupCaseHandler::FillPage()
{
    FillRows();
    if (auto* count = PageWindow() ? ui::FindChildByName<QLabel>(PageWindow(), QStringLiteral("followup_txt_case_count")) : nullptr) {
        const int pages = PageBar() ? PageBar()->totalPages : 0;
        // The text is translated with its placeholders still in it and filled in afterwards; with
        // the numbers already inserted, the lookup would get a different text for each count.
        count->setText(platform::ui::Translate(QStringLiteral("总计%1条，共%2页")).arg(Result().Total).arg(pages));
    }
}

void CFollowupCaseHandler::ResetList()
{
    // With -1, ViewReport returns at once until a row is chosen again.
    currentRow_ = -1;
    pageSize_ = kFollowupPageSize;
    if (PageBar()) {
        PageBar()->currPage = 0;
        PageBar()->totalPages = 0;
    }
    ClearRows();
}

void CFollowupCaseHandler::ResetAndQuery()
{
    ResetList();
    QueryFollowups();
    FillPage();
}

// A registration_ function, when set, takes the place of the built-in dialog. The dialog gets a
// pointer to the local entry, so the entry has to stay in scope until RunModal has returned.
void CFollowupCaseHandler::RegisterFollowup()
{
    tagFollowupEntry entry{};
    const QuerySystemTime now = Today();
    entry.SetDate = now;
    entry.RegDate = NextCalendarDay(now);
    if (registration_) {
        registration_(PageWindow(), entry);
        return;
    }
    CRegFollowupDlg dialog(PageWindow(), &entry);
    dialog.RunModal(PageWindow());
}

// currentRow_ is a place in the list, while Qt::UserRole on the row's first cell holds the index
// into Result(). After a sort, list row 0 may carry index 7, and CheckLists[7] is then the
// examination asked about.
void CFollowupCaseHandler::ViewReport()
{
    if (currentRow_ < 0)
        return;
    // The list row's examination (the row may have moved in a sort).
    int row = currentRow_;
    if (List() && currentRow_ < List()->rowCount())
        if (const QTableWidgetItem* item = List()->item(currentRow_, 0))
            row = item->data(Qt::UserRole).toInt();
    // An index beyond the present result is not used to read CheckLists.
    if (row >= Result().Count)
        return;
    int locked = 0;
    CItSession::GetInstance().GetLockState(FieldText(Result().CheckLists[row].ApplicationId).toStdU16String(),
                                           CLoginUser::GetInstance().m_user.UserId, locked);
    // Advice only: the report is not opened here, and nothing is refused.
    if (locked != 0)
        ui::MessageBox(nullptr, QStringLiteral("此病历已被其他工作站锁定，将以只读方式打开"), QString());
}

}  // namespace workstation::pages
