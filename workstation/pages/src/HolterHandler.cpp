#include <WorkstationPages/HolterHandler.h>

#include <WorkstationPages/GeneralEcgHandler.h>

#include "PageActions.h"


#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QTreeWidget>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kPageName = QStringLiteral("page_holter");
const QString kQueryErrorCaption = QStringLiteral("会诊病历");
// Examination kind 9, long-term ECG, alone.
constexpr int32_t kHolterCheckItems = 1 << 9;

}  // namespace

CHolterHandler::CHolterHandler() : CCaseListPage(QStringLiteral("常规心电"), "holter_listctrl")
{
    SetQueryErrorCaption(kQueryErrorCaption);
    organization_.AddListener(this);
}

CHolterHandler::~CHolterHandler() = default;

std::vector<int> CHolterHandler::PageColumns() const
{
    return {120, 100, 307, 102, 306, 308, 310, 309, 311, 312, 313};
}

PageQueryValues CHolterHandler::QueryValues() const
{
    PageQueryValues values;
    values.checkItem = kHolterCheckItems;
    return values;
}

QString CHolterHandler::CellText(int columnId, int row, int) const
{
    switch (columnId) {
    case 120: case 100: case 102: case 306:
        return RoutineCellText(Result(), columnId, row);
    default:
        return {};
    }
}

void CHolterHandler::InitPage(QWidget* tabPage)
{
    page_ = tabPage ? ui::FindChildByName(tabPage, kPageName) : nullptr;
    BindList(page_);
    tree_ = page_ ? ui::FindChildByName<QTreeWidget>(page_, QStringLiteral("hospital_organization")) : nullptr;
    if (tree_) {
        tree_->clear();
        organization_.InitTree(tree_);
    }
    SubscribeHeader(*this, Title());
}

bool CHolterHandler::ProcessEvent(const ui::KitEvent& event)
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

bool CHolterHandler::OnCommand(const QString& name)
{
    // The long-term actions name themselves in a box without caption.
    static const char* const kNotices[][2] = {
        {"btn_load_box", "挂盒"},         {"btn_unload_box", "取盒"}, {"btn_connection_guide", "心电导联图"},
        {"btn_import", "导入病历"},       {"btn_export", "导出病历"}, {"btn_open", "调出病历"},
    };
    for (const auto& notice : kNotices) {
        if (name == QLatin1String(notice[0])) {
            ui::MessageBox(nullptr, QString::fromUtf8(notice[1]), QString());
            return true;
        }
    }
    if (name == QLatin1String("btn_clear_input")) ui::MessageBox(nullptr, QStringLiteral("重置用户输入"), QStringLiteral("清空"));
    else if (name == QLatin1String("btn_query")) QueryCases();
    else if (name == QLatin1String("btn_new")) NewCase();
    else if (name == QLatin1String("btn_delete")) DeleteCases();
    else return false;
    return true;
}

void CHolterHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    ShowRoutineTreeLeaf(event);
}

void CHolterHandler::NewCase()
{
    OpenNewCase(nullptr, nullptr);
}

void CHolterHandler::DeleteCases()
{
    DeleteCheckedCases(*this, kQueryErrorCaption);
}

}  // namespace workstation::pages
