#include <WorkstationPages/AppointmentCorrelativeHandler.h>

#include "PageActions.h"

#include <WorkstationCases/CaseTexts.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/DropTarget.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kPageName = QStringLiteral("page_appointment_correlative");
const QString kSettingsCaption = QStringLiteral("预约关联");
const QString kQueryErrorCaption = QStringLiteral("会诊病历");
const QString kAppointmentList = QStringLiteral("appointment_correlative_listctrl1");
const QString kDataList = QStringLiteral("appointment_correlative_listctrl2");
const QString kAppointmentBar = QStringLiteral("page_bar_1");
const QString kDataBar = QStringLiteral("page_bar_2");
constexpr int kCorrelativePageSize = 20;
// Days the data list looks back from today.
constexpr int kDataDays = 30;
// The header event the appointment list answers without acting on it.
constexpr int kHeaderEvent18003 = 18003;

const char16_t kDiagnosisNavText[] = u"诊断分析";

}  // namespace

// One of the page's two lists on the frame.
class CAppointmentCorrelativeHandler::CorrelativeList : public CCaseListPage {
public:
    CorrelativeList(std::string key, bool appointments)
        : CCaseListPage(kSettingsCaption, std::move(key)), appointments_(appointments)
    {
        pageSize_ = kCorrelativePageSize;
        SetQueryErrorCaption(kQueryErrorCaption);
    }

protected:
    std::vector<int> PageColumns() const override
    {
        if (appointments_)
            return {120, 102, 104, 119, 107};
        return {120, 209, 104, 119, 210};
    }

    QString CellText(int columnId, int row, int position) const override
    {
        const ECGCheckListEx& c = Result().CheckLists[row];
        if (!appointments_) {
            if (columnId == 120)
                return QString::number(position);
            return columnId == 104 ? FieldText(c.AgeText) : QString();
        }
        switch (columnId) {
        case 120: return QString::number(RunningRowNumber(pageSize_, PageBar() ? PageBar()->currPage : 0, position));
        case 102: return FieldText(c.PatientName);
        case 103: return QString::fromStdString(GetSexName(c.Sex));
        case 104: return FieldText(c.AgeText);
        case 107: return FieldText(c.CollectTimeText);
        case 113: return FieldText(c.AdviceDept);
        case 114: return FieldText(c.HospitalizedNo);
        case 116: return FieldText(c.BedNo);
        default: return {};
        }
    }

    // The data list begins 30 calendar days before today, at midnight.
    void CompleteCondition(tagQueryConditon& condition) const override
    {
        if (appointments_)
            return;
        const QuerySystemTime& end = condition.CheckEndTime;
        const QDate begin = QDate(end.Year, end.Month, end.Day).addDays(-kDataDays);
        QuerySystemTime t{};
        t.Year = static_cast<uint16_t>(begin.year());
        t.Month = static_cast<uint16_t>(begin.month());
        t.DayOfWeek = static_cast<uint16_t>(begin.dayOfWeek() % 7);
        t.Day = static_cast<uint16_t>(begin.day());
        condition.CheckBeginTime = t;
    }

private:
    bool appointments_;
};

CAppointmentCorrelativeHandler::CAppointmentCorrelativeHandler()
    : appointments_(std::make_unique<CorrelativeList>("appointment_correlative_listctrl1", true)),
      data_(std::make_unique<CorrelativeList>("appointment_correlative_listctrl2", false))
{
}

CAppointmentCorrelativeHandler::~CAppointmentCorrelativeHandler() = default;

CCaseListPage& CAppointmentCorrelativeHandler::Appointments()
{
    return *appointments_;
}

CCaseListPage& CAppointmentCorrelativeHandler::Data()
{
    return *data_;
}

void CAppointmentCorrelativeHandler::SetClock(CCaseListPage::Clock clock)
{
    appointments_->SetClock(clock);
    data_->SetClock(std::move(clock));
}

void CAppointmentCorrelativeHandler::InitPage(QWidget* tabPage)
{
    page_ = tabPage ? ui::FindChildByName(tabPage, kPageName) : nullptr;
    appointments_->BindList(page_, kAppointmentList, kAppointmentBar);
    data_->BindList(page_, kDataList, kDataBar);
    // Files dropped on the data list are not taken: only the appointment list has a drop target.
    if (QTableWidget* list = data_->List())
        ui::RevokeDropTarget(list);
    SubscribeHeader(*appointments_, kSettingsCaption);
    SubscribeHeader(*data_, kSettingsCaption);
    if (QTableWidget* list = appointments_->List())
        ui::Subscribe(list->horizontalHeader(), kHeaderEvent18003, [](const ui::KitEvent&) { return true; });
}

void CAppointmentCorrelativeHandler::SaveColumnWidths()
{
    appointments_->SaveColumnWidths();
    data_->SaveColumnWidths();
}

bool CAppointmentCorrelativeHandler::ProcessEvent(const ui::KitEvent& event)
{
    if (!IsInsidePage(page_, event.sender))
        return false;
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
        return false;
    }
    if (name == kAppointmentList) {
        switch (event.id) {
        case ui::EventId::ListSelChanged: ShowAppointmentStep(event.index); return true;
        case ui::EventId::ListDblClick:
            ui::MessageBox(nullptr, QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历"));
            return true;
        case ui::EventId::ListRClick: ShowRowMenu(page_, event.screenPoint); return true;
        default: break;
        }
    }
    if (name == kDataList && event.id == ui::EventId::ListSelChanged) {
        ShowDataStep(event.index);
        return true;
    }
    if (HandlePageBarEvent(*appointments_, event, kAppointmentBar, [this] { QueryAppointments(); }))
        return true;
    return HandlePageBarEvent(*data_, event, kDataBar, [this] { QueryData(); });
}

void CAppointmentCorrelativeHandler::QueryAppointments()
{
    appointments_->QueryCases();
}

void CAppointmentCorrelativeHandler::QueryData()
{
    data_->QueryCases();
}

void CAppointmentCorrelativeHandler::ShowAppointmentStep(int row)
{
    QTableWidget* list = appointments_->List();
    auto* text = page_ ? ui::FindChildByName<QLabel>(page_, QStringLiteral("txt_appointment_info")) : nullptr;
    if (!list || !text || row < 0 || row >= list->rowCount() || row >= appointments_->Result().Count)
        return;
    const ECGCheckListEx& c = appointments_->Result().CheckLists[row];
    text->setText(QStringLiteral("%1  %2 %3")
                      .arg(FieldText(c.PatientName), FieldText(c.AgeText), QString::fromStdString(GetSexName(c.Sex))));
}

void CAppointmentCorrelativeHandler::ShowDataStep(int row)
{
    QTableWidget* list = data_->List();
    auto* text = page_ ? ui::FindChildByName<QLabel>(page_, QStringLiteral("txt_ecg_info")) : nullptr;
    if (!list || !text || row < 0 || row >= list->rowCount() || row >= data_->Result().Count)
        return;
    const ECGCheckListEx& c = data_->Result().CheckLists[row];
    text->setText(QStringLiteral("预约时间：%1  检查时间：%2 ").arg(FieldText(c.AppointmentTimeText), FieldText(c.CollectTimeText)));
}

void CAppointmentCorrelativeHandler::Preview()
{
    QTableWidget* list = data_->List();
    if (!list || !page_)
        return;
    const QList<QTableWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty() || selected.first()->row() >= list->rowCount())
        return;
    ui::SendWindowMessage(page_->window(), kSelectNavigationMessage, reinterpret_cast<uintptr_t>(kDiagnosisNavText), 0);
}

}  // namespace workstation::pages
