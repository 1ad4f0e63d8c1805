/*
 * Defines the consultation case page on top of the common case list page: its columns, its cell
 * texts and its reactions to clicks. Querying, paging and sorting stay in the base class, which
 * calls the overrides here. A double click leads from the visible row back to the query result and
 * passes the application id to the opener, if one is set.
 */
#include <WorkstationPages/ConsultCasePage.h>

#include <WorkstationControls/ListPageBar.h>

#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QTableWidget>

#include <QTreeWidget>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {
const QString kConsultCaseTitle = QStringLiteral("会诊病历");
}

CConsultCaseHandler::CConsultCaseHandler() : CCaseListPage(kConsultCaseTitle, "consult_listctrl") {}

std::vector<int> CConsultCaseHandler::PageColumns() const
{
    // The order is the display order; column 120 comes first and so carries the check box and
    // result index.
    return {120, 200, 201, 202, 206, 204, 205, 102, 103, 104, 119, 203, 107};
}

QString CConsultCaseHandler::CellText(int columnId, int row, int position) const
{
    if (columnId == 102)
        return ColumnSourceText(columnId, row);
    // The number runs on across pages: size 20, page 1, position 4 gives 25.
    if (columnId == 120)
        return QString::number(RunningRowNumber(pageSize_, PageBar() ? PageBar()->currPage : 0, position));
    // The other columns return null, so their cells stay without items.
    return {};
}

bool CConsultCaseHandler::OnPageEvent(const ui::KitEvent& event)
{
    QWidget* owner = TopWindow();
    if (event.id == ui::EventId::Command && event.senderName == QLatin1String("btn_view")) {
        ui::MessageBox(owner, QStringLiteral("查看"), kConsultCaseTitle, ui::MB_OK);
        return true;
    }
    if (event.id == ui::EventId::Command && event.senderName == QLatin1String("btn_message_box")) {
        ui::MessageBox(owner, QStringLiteral("消息盒子"), kConsultCaseTitle, ui::MB_OK);
        return true;
    }
    // This override replaces the base handler, so the query and paging events have to be passed on
    // explicitly.
    return HandleQueryEvents(event);
}

void CConsultCaseHandler::OnItemDoubleClick(const ui::KitEvent& event)
{
    if (!opener_) {
        ShowDoubleClickNotice();
        return;
    }
    // The row's index in the result moves with a sort: it is the first cell's data.
    QTableWidget* list = List();
    if (!list || event.index < 0 || event.index >= list->rowCount())
        return;
    int row = event.index;
    if (QTableWidgetItem* item = list->item(event.index, 0)) {
        bool ok = false;
        // After a sort, row 0 may hold 7, and the case is then CheckLists[7].
        const int stored = item->data(Qt::UserRole).toInt(&ok);
        if (ok)
            row = stored;
    }
    // Also stops a double click on rows left visible after a failed query, when the count is 0.
    if (row < 0 || row >= Result().Count)
        return;
    const char16_t* id = Result().CheckLists[row].ApplicationId;
    opener_(std::u16string(id, platform::FieldLength(id, std::size(Result().CheckLists[row].ApplicationId))));
}

void CConsultCaseHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    // Only a node without children reacts; a branch is ignored.
    if (!event.treeItem || event.treeItem->childCount() > 0)
        return;
    ui::MessageBox(TopWindow(), event.treeItem->text(0), kConsultCaseTitle, ui::MB_OK);
}

}  // namespace workstation::pages
