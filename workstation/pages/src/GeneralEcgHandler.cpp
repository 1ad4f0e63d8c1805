/*
 * Runs the routine ECG page: creating, changing, recording and deleting cases from the list.
 * OnPageEvent maps button names to methods or to a plain information box. NewCase, ModifyCase and
 * StartCheck on a chosen row share one sequence: the window does its work, QueryCases reads the
 * list anew, and SelectApplication finds the case again by its application id, since its row may
 * have changed. List rows are tied to entries of Result() by an index kept in the first cell.
 */
#include <WorkstationPages/GeneralEcgHandler.h>

#include "PageActions.h"

#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QTableWidget>
#include <QTreeWidgetItem>
#include <platform/ui/Translator.h>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kRoutineTitle = QStringLiteral("常规心电");
const QString kGeneralEcgQueryErrorCaption = QStringLiteral("会诊病历");

const QString kOpenReportText = QStringLiteral(
    "1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；"
    "2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；"
    "3、\t当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。"
    "选中病历点击‘打开报告’后，进入该病历的诊断分析界面。\t");

const QString kIndependentReportText = QStringLiteral(
    "加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。");

}  // namespace

// The Holter page uses it too. Nodes with children are ignored, so choosing a branch shows no box.
void ShowRoutineTreeLeaf(const ui::KitEvent& event)
{
    if (event.treeItem && event.treeItem->childCount() == 0)
        InformationBox(event.treeItem->text(0), kRoutineTitle);
}

CGeneralEcgHandler::CGeneralEcgHandler() : CCaseListPage(kRoutineTitle, "general_ecg_listctrl")
{
    SetQueryErrorCaption(kGeneralEcgQueryErrorCaption);
    // A dropped file is loaded into the page's case record and nothing follows.
    SetWaveTestFunction([](CItCaseRecord&) {});
}

CGeneralEcgHandler::~CGeneralEcgHandler() = default;

std::vector<int> CGeneralEcgHandler::PageColumns() const
{
    return {120, 102, 104, 119, 107, 116, 105, 114, 207, 113, 112, 208, 115, 110};
}

// Columns of PageColumns without a case here, such as 119 or 105, get an empty text. The position
// is shown as given, with no page offset.
QString CGeneralEcgHandler::CellText(int columnId, int row, int position) const
{
    switch (columnId) {
    case 120:
        return QString::number(position);
    case 102: case 103: case 104: case 107: case 113: case 114: case 116:
        return ColumnSourceText(columnId, row);
    default:
        return {};
    }
}

bool CGeneralEcgHandler::OnPageEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return HandleQueryEvents(event);
    const QString& name = event.senderName;
    if (name == QLatin1String("btn_new")) NewCase();
    else if (name == QLatin1String("btn_fast_ecg")) FastCheck();
    else if (name == QLatin1String("btn_modify")) ModifyCase();
    else if (name == QLatin1String("btn_delete")) DeleteCases();
    else if (name == QLatin1String("btn_checking")) StartCheck();
    else if (name == QLatin1String("btn_independent_report")) InformationBox(kIndependentReportText, QStringLiteral("独立报告"));
    else if (name == QLatin1String("btn_open_report")) OpenReport();
    else if (name == QLatin1String("btn_clear_input")) InformationBox(QStringLiteral("重置用户输入"), QStringLiteral("清空"));
    else if (name == QLatin1String("check_non_checked")) {
        // Flips between 0 and 1, and the box names the new state: a click at 0 stores 1 and shows
        // "选中", the next one stores 0 and shows "取消".
        notChecked_ ^= 1;
        InformationBox(platform::ui::Translate(QStringLiteral("%1 - 没有检查")).arg(platform::ui::Translate(notChecked_ ? QStringLiteral("选中") : QStringLiteral("取消"))),
                       QStringLiteral("病历状态"));
    } else if (name == QLatin1String("check_diagnosed")) {
        diagnosed_ ^= 1;
        InformationBox(platform::ui::Translate(QStringLiteral("%1 - 已诊断")).arg(platform::ui::Translate(diagnosed_ ? QStringLiteral("选中") : QStringLiteral("取消"))),
                       QStringLiteral("病历状态"));
    } else {
        return HandleQueryEvents(event);  // "btn_query"
    }
    return true;
}

void CGeneralEcgHandler::OnItemDoubleClick(const ui::KitEvent&)
{
    InformationBox(QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历"));
}

void CGeneralEcgHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    ShowRoutineTreeLeaf(event);
}

void CGeneralEcgHandler::NewCase()
{
    int failure = 0;
    const std::optional<SavedAppointment> saved = OpenNewCase(nullptr, nullptr, &failure);
    // Reporting a failure does not end the method; whether the list is refreshed depends on saved
    // alone.
    if (failure != 0)
        ui::MessageBox(nullptr, ErrorText(failure), QStringLiteral("新建"), ui::MB_OK | ui::MB_ICONERROR);
    if (!saved)
        return;
    // The list shows the new appointment at once, highlighted.
    QueryCases();
    // Has to follow QueryCases, because the search runs over the list rows and the Result() that
    // the query provides.
    SelectApplication(FieldText(saved->exam.ApplicationId));
    if (saved->checkNow)
        OpenSampleWindow(&*saved);
}

void CGeneralEcgHandler::FastCheck()
{
    OpenSampleWindow();
}

void CGeneralEcgHandler::StartCheck()
{
    // On the highlighted appointment, whose patient the recording carries; with none a new case.
    const int row = SelectedResultRow(List());
    if (row < 0 || row >= Result().Count) {
        OpenSampleWindow();
        return;
    }
    // The patient and examination are copied, because QueryCases below renews Result() while the
    // id is still needed after it.
    SavedAppointment appointment;
    appointment.patient = Result().Patients[row];
    appointment.exam = Result().CheckLists[row];
    OpenSampleWindow(&appointment);
    // The recording changed the examination's state and files.
    QueryCases();
    SelectApplication(FieldText(appointment.exam.ApplicationId));
}

void CGeneralEcgHandler::ModifyCase()
{
    const int row = SelectedResultRow(List());
    if (row < 0 || row >= Result().Count) {
        InformationBox(QStringLiteral("请先选择一个病例"), QStringLiteral("修改"));
        return;
    }
    // Taken before the dialog and the new query, after which the same row number may belong to
    // another case.
    const QString id = FieldText(Result().CheckLists[row].ApplicationId);
    int failure = 0;
    const std::optional<SavedAppointment> saved = OpenNewCase(&Result().Patients[row], &Result().CheckLists[row], &failure);
    if (failure != 0)
        ui::MessageBox(nullptr, ErrorText(failure), QStringLiteral("修改"), ui::MB_OK | ui::MB_ICONERROR);
    if (!saved)
        return;
    // The row shows the stored change, still highlighted.
    QueryCases();
    SelectApplication(id);
    if (saved->checkNow)
        OpenSampleWindow(&*saved);
}

// Walks the visible rows and compares ids through the stored index: for a row whose first cell
// holds 4, the id of CheckLists[4] is tested. The first match is selected; an empty id or no match
// leaves the selection as it is.
void CGeneralEcgHandler::SelectApplication(const QString& id)
{
    QTableWidget* list = List();
    if (!list || id.isEmpty())
        return;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QTableWidgetItem* item = list->item(r, 0);
        // An unset role would convert to 0, which is a real index, so it is turned into -1 and the
        // row is passed over.
        const int index = item && item->data(Qt::UserRole).isValid() ? item->data(Qt::UserRole).toInt() : -1;
        if (index >= 0 && index < Result().Count && FieldText(Result().CheckLists[index].ApplicationId) == id) {
            list->selectRow(r);
            return;
        }
    }
}

void CGeneralEcgHandler::DeleteCases()
{
    DeleteCheckedCases(*this, kGeneralEcgQueryErrorCaption);
}

void CGeneralEcgHandler::OpenReport()
{
    // A negative value is taken as no chosen row, and the user is asked to choose one.
    if (SelectedResultRow(List()) < 0) {
        InformationBox(QStringLiteral("请先选择一个病例"), QStringLiteral("检查"));
        return;
    }
    InformationBox(kOpenReportText, QStringLiteral("打开报告"));
}

}  // namespace workstation::pages
