#include <WorkstationPages/GeneralEcgHandler.h>

#include "PageActions.h"

#include <WorkstationCases/CaseTexts.h>

#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kPageName = QStringLiteral("page_general_ecg");
const QString kRoutineTitle = QStringLiteral("常规心电");
const QString kQueryErrorCaption = QStringLiteral("会诊病历");

const QString kOpenReportText = QStringLiteral(
    "1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；"
    "2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；"
    "3、\t当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。"
    "选中病历点击‘打开报告’后，进入该病历的诊断分析界面。\t");

const QString kIndependentReportText = QStringLiteral(
    "加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。");

// The result row of the list's selected row, -1 when none is selected.
int SelectedResultRow(const QTableWidget* list)
{
    if (!list)
        return -1;
    const QList<QTableWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QTableWidgetItem* first = list->item(selected.first()->row(), 0);
    return first ? first->data(Qt::UserRole).toInt() : -1;
}

}  // namespace

QString RoutineCellText(const tagQueryResult& result, int columnId, int row)
{
    const ECGCheckListEx& c = result.CheckLists[row];
    switch (columnId) {
    case 120: return QString::number(row);
    case 100: {
        const std::string name = c.State > 10 ? std::string() : GetCheckStateName(static_cast<int>(c.State));
        return QString::fromStdString(name);
    }
    case 102: return FieldText(c.PatientName);
    case 103: return QString::fromStdString(GetSexName(c.Sex));
    case 104: return FieldText(c.AgeText);
    case 107: return FieldText(c.CollectTimeText);
    case 113: return FieldText(c.AdviceDept);
    case 114: return FieldText(c.HospitalizedNo);
    case 116: return FieldText(c.BedNo);
    case 306: return FieldText(c.PatientNo);
    default: return {};
    }
}

bool HandleRoutineListEvent(QWidget* page, const ui::KitEvent& event)
{
    if (event.senderName != QLatin1String("patient_record_list"))
        return false;
    switch (event.id) {
    case ui::EventId::ListDblClick:
        InformationBox(QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历"));
        return true;
    case ui::EventId::ListRClick:
        ShowRowMenu(page, event.screenPoint);
        return true;
    case ui::EventId::ListSelChanged:
        return true;
    default:
        return false;
    }
}

void ShowRoutineTreeLeaf(const ui::KitEvent& event)
{
    if (event.treeItem && event.treeItem->childCount() == 0)
        InformationBox(event.treeItem->text(0), kRoutineTitle);
}

CGeneralEcgHandler::CGeneralEcgHandler() : CCaseListPage(kRoutineTitle, "general_ecg_listctrl")
{
    SetQueryErrorCaption(kQueryErrorCaption);
    organization_.AddListener(this);
}

CGeneralEcgHandler::~CGeneralEcgHandler() = default;

std::vector<int> CGeneralEcgHandler::PageColumns() const
{
    return {120, 102, 104, 119, 107, 116, 105, 114, 207, 113, 112, 208, 115, 110};
}

QString CGeneralEcgHandler::CellText(int columnId, int row, int) const
{
    switch (columnId) {
    case 120: case 102: case 103: case 104: case 107: case 113: case 114: case 116:
        return RoutineCellText(Result(), columnId, row);
    default:
        return {};
    }
}

void CGeneralEcgHandler::InitPage(QWidget* tabPage)
{
    page_ = tabPage ? ui::FindChildByName(tabPage, kPageName) : nullptr;
    BindList(page_);
    tree_ = page_ ? ui::FindChildByName<QTreeWidget>(page_, QStringLiteral("hospital_organization")) : nullptr;
    if (tree_) {
        tree_->clear();
        organization_.InitTree(tree_);
    }
    SubscribeHeader(*this, kRoutineTitle);
}

bool CGeneralEcgHandler::ProcessEvent(const ui::KitEvent& event)
{
    if (!IsInsidePage(page_, event.sender))
        return false;
    if (event.id == ui::EventId::Command && OnCommand(event.senderName))
        return true;
    if (HandlePageBarEvent(*this, event, QStringLiteral("page_bar"), [this] { QueryCases(); }))
        return true;
    if (organization_.ProcessEvent(event))
        return true;
    return HandleRoutineListEvent(page_, event);
}

bool CGeneralEcgHandler::OnCommand(const QString& name)
{
    if (name == QLatin1String("btn_new")) NewCase();
    else if (name == QLatin1String("btn_fast_ecg")) FastCheck();
    else if (name == QLatin1String("btn_modify")) ModifyCase();
    else if (name == QLatin1String("btn_delete")) DeleteCases();
    else if (name == QLatin1String("btn_checking")) StartCheck();
    else if (name == QLatin1String("btn_independent_report")) InformationBox(kIndependentReportText, QStringLiteral("独立报告"));
    else if (name == QLatin1String("btn_open_report")) OpenReport();
    else if (name == QLatin1String("btn_clear_input")) InformationBox(QStringLiteral("重置用户输入"), QStringLiteral("清空"));
    else if (name == QLatin1String("btn_query")) QueryCases();
    else if (name == QLatin1String("check_non_checked")) {
        notChecked_ ^= 1;
        InformationBox(QStringLiteral("%1 - 没有检查").arg(notChecked_ ? QStringLiteral("选中") : QStringLiteral("取消")),
                       QStringLiteral("病历状态"));
    } else if (name == QLatin1String("check_diagnosed")) {
        diagnosed_ ^= 1;
        InformationBox(QStringLiteral("%1 - 已诊断").arg(diagnosed_ ? QStringLiteral("选中") : QStringLiteral("取消")),
                       QStringLiteral("病历状态"));
    } else {
        return false;
    }
    return true;
}

void CGeneralEcgHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    ShowRoutineTreeLeaf(event);
}

void CGeneralEcgHandler::NewCase()
{
    OpenNewCase(nullptr, nullptr);
}

void CGeneralEcgHandler::FastCheck()
{
    OpenSampleWindow();
}

void CGeneralEcgHandler::StartCheck()
{
    OpenSampleWindow();
}

void CGeneralEcgHandler::ModifyCase()
{
    const int row = SelectedResultRow(List());
    if (row < 0 || row >= Result().Count) {
        InformationBox(QStringLiteral("请先选择一个病例"), QStringLiteral("修改"));
        return;
    }
    OpenNewCase(&Result().Patients[row], &Result().CheckLists[row]);
}

void CGeneralEcgHandler::DeleteCases()
{
    DeleteCheckedCases(*this, kQueryErrorCaption);
}

void CGeneralEcgHandler::OpenReport()
{
    if (SelectedResultRow(List()) < 0) {
        InformationBox(QStringLiteral("请先选择一个病例"), QStringLiteral("检查"));
        return;
    }
    InformationBox(kOpenReportText, QStringLiteral("打开报告"));
}

}  // namespace workstation::pages
