/*
 * Runs the long-term ECG page on the common case list, limiting its query to one kind of
 * examination. OnPageEvent looks a button up in a table of notices first, then tries the clear,
 * new and delete actions, and passes what remains to HandleQueryEvents. Tree selections share
 * ShowRoutineTreeLeaf with the routine page.
 */
#include <WorkstationPages/HolterHandler.h>

#include <WorkstationPages/GeneralEcgHandler.h>

#include "PageActions.h"

#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kHolterQueryErrorCaption = QStringLiteral("会诊病历");
// Examination kind 9, long-term ECG, alone.
constexpr int32_t kHolterCheckItems = 1 << 9;

}  // namespace

CHolterHandler::CHolterHandler() : CCaseListPage(QStringLiteral("常规心电"), "holter_listctrl")
{
    SetQueryErrorCaption(kHolterQueryErrorCaption);
    // The routine page's drop: the file is loaded into the page's case record, nothing follows.
    SetWaveTestFunction([](CItCaseRecord&) {});
}

CHolterHandler::~CHolterHandler() = default;

std::vector<int> CHolterHandler::PageColumns() const
{
    return {120, 100, 307, 102, 306, 308, 310, 309, 311, 312, 313};
}

// checkItem is a bit mask: 1 << 9 is 512, which sets bit 9 and no other, so the remaining kinds
// stay out of the query. The other values keep their defaults.
PageQueryValues CHolterHandler::QueryValues() const
{
    PageQueryValues values;
    values.checkItem = kHolterCheckItems;
    return values;
}

// Column 306 is read straight from the examination entry, so row has to be a valid index into
// Result(). Listed columns without a case, such as 307, get an empty text.
QString CHolterHandler::CellText(int columnId, int row, int position) const
{
    switch (columnId) {
    case 120: return QString::number(position);
    case 100: case 102: return ColumnSourceText(columnId, row);
    case 306: return FieldText(Result().CheckLists[row].PatientNo);
    default: return {};
    }
}

bool CHolterHandler::OnPageEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return HandleQueryEvents(event);
    // The long-term actions name themselves in a box without caption.
    static const char* const kNotices[][2] = {
        {"btn_load_box", "挂盒"},   {"btn_unload_box", "取盒"}, {"btn_connection_guide", "心电导联图"},
        {"btn_import", "导入病历"}, {"btn_export", "导出病历"}, {"btn_open", "调出病历"},
    };
    const QString& name = event.senderName;
    // A match returns at once, so a name in this table does not reach the actions below; a new
    // notice needs only a new pair of button name and UTF-8 text.
    for (const auto& notice : kNotices) {
        if (name == QLatin1String(notice[0])) {
            ui::MessageBox(nullptr, QString::fromUtf8(notice[1]), QString());
            return true;
        }
    }
    if (name == QLatin1String("btn_clear_input")) ui::MessageBox(nullptr, QStringLiteral("重置用户输入"), QStringLiteral("清空"));
    else if (name == QLatin1String("btn_new")) NewCase();
    else if (name == QLatin1String("btn_delete")) DeleteCases();
    else return HandleQueryEvents(event);  // "btn_query"
    return true;
}

void CHolterHandler::OnItemDoubleClick(const ui::KitEvent&)
{
    InformationBox(QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历"));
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
    DeleteCheckedCases(*this, kHolterQueryErrorCaption);
}

}  // namespace workstation::pages
