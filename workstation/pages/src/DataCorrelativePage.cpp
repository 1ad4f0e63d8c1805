/*
 * Shows cases through the shared case-list page and adds little of its own: PageColumns chooses
 * the columns, CellText fills them, and OnPageEvent looks for the page's two buttons before it
 * passes other events to HandleQueryEvents.
 */
#include <WorkstationPages/DataCorrelativePage.h>

#include <platform/ui/MessageBox.h>

namespace workstation::pages {

namespace ui = platform::ui;

CDataCorrelativeHandler::CDataCorrelativeHandler() : CCaseListPage(QStringLiteral("数据关联"), "data_correlative_listctrl") {}

std::vector<int> CDataCorrelativeHandler::PageColumns() const
{
    return {120, 102, 104, 119, 113, 114, 116, 107, 110, 121};
}

QString CDataCorrelativeHandler::CellText(int columnId, int row, int position) const
{
    switch (columnId) {
    case 120:
        return QString::number(position);
    case 102:
    case 103:
    case 104:
    case 107:
    case 113:
    case 114:
    case 116:
        return ColumnSourceText(columnId, row);
    // Of the columns listed above, 119, 110 and 121 end up here and stay blank; 103 is answered
    // although PageColumns does not list it.
    default:
        return {};
    }
}

bool CDataCorrelativeHandler::OnPageEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::Command && event.senderName == QLatin1String("btn_view"))
        return true;
    if (event.id == ui::EventId::Command && event.senderName == QLatin1String("btn_message_box")) {
        ui::MessageBox(TopWindow(), QStringLiteral("打印"),
                       QStringLiteral("网络病历"), ui::MB_OK);
        return true;
    }
    return HandleQueryEvents(event);
}

void CDataCorrelativeHandler::OnItemDoubleClick(const ui::KitEvent&)
{
    ShowDoubleClickNotice();
}

}  // namespace workstation::pages
