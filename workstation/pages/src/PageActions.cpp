#include "PageActions.h"

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/ListHeadSettingDlg.h>

#include <Workstation/ItSession.h>
#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

NewCaseOpener& NewCaseHook()
{
    static NewCaseOpener opener;
    return opener;
}

SampleOpener& SampleHook()
{
    static SampleOpener opener;
    return opener;
}

}  // namespace

bool IsInsidePage(const QWidget* root, const QWidget* widget)
{
    if (!root)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

void InformationBox(const QString& text, const QString& caption)
{
    ui::MessageBox(nullptr, text, caption, ui::MB_OK | ui::MB_ICONINFORMATION);
}

void ShowRowMenu(QWidget* page, const QPoint& screenPoint)
{
    ui::KitMenu menu;
    if (!menu.LoadMenu(QStringLiteral("SMENU:menu_list_rclick")))
        return;
    auto* owner = page ? dynamic_cast<ui::HostBase*>(page->window()) : nullptr;
    menu.TrackPopupMenu(screenPoint, owner);
}

std::vector<int> CheckedResultRows(const QTableWidget* list)
{
    std::vector<int> rows;
    if (!list)
        return rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QTableWidgetItem* item = list->item(r, 0);
        if (item && item->checkState() == Qt::Checked)
            rows.push_back(item->data(Qt::UserRole).isValid() ? item->data(Qt::UserRole).toInt() : r);
    }
    return rows;
}

void OpenNewCase(tagECGPatient* patient, ECGCheckListEx* row)
{
    if (NewCaseHook()) {
        NewCaseHook()(patient, row);
        return;
    }
    CNewCaseDlg dialog;
    dialog.m_patient = patient;
    dialog.m_checkList = row;
    dialog.RunModal(nullptr);
}

void SetNewCaseOpener(NewCaseOpener opener)
{
    NewCaseHook() = std::move(opener);
}

void OpenSampleWindow()
{
    if (SampleHook()) {
        SampleHook()();
        return;
    }
    CSampleDlg dialog;
    dialog.RunModal(nullptr);
}

void SetSampleOpener(SampleOpener opener)
{
    SampleHook() = std::move(opener);
}

int DeleteCheckedCases(CCaseListPage& page, const QString& errorCaption)
{
    const std::vector<int> rows = CheckedResultRows(page.List());
    if (rows.empty()) {
        InformationBox(QStringLiteral("请先选择一个病例"), QStringLiteral("删除"));
        return 0;
    }
    const QString question = QStringLiteral("选中%1个病历， 是否确认删除").arg(rows.size());
    if (ui::MessageBox(nullptr, question, QStringLiteral("删除"), ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return 0;
    // The application ids first: the query afterwards refills the result.
    std::vector<std::u16string> ids;
    for (int row : rows) {
        if (row < 0 || row >= page.Result().Count)
            continue;
        const QString id = FieldText(page.Result().CheckLists[row].ApplicationId);
        ids.push_back(id.toStdU16String());
    }
    int deleted = 0;
    for (const std::u16string& id : ids) {
        const int code = CItSession::GetInstance().DeleteCheck(id);
        if (code != kRequestOk)
            ui::MessageBox(nullptr, page.ErrorText(code), errorCaption, ui::MB_ICONERROR);
        else
            ++deleted;
    }
    page.QueryCases();
    return deleted;
}

void OpenColumnSettings(CCaseListPage& page, const QString& caption, const QPoint& screenPoint)
{
    QTableWidget* list = page.List();
    if (!list)
        return;
    ColumnVector& columns = page.Columns();
    const int count = std::min<int>(list->columnCount(), static_cast<int>(columns.size()));
    for (int i = 0; i < count; ++i)
        columns[static_cast<size_t>(i)].second = list->isColumnHidden(i) ? 0 : list->columnWidth(i);
    CListHeadSettingDlg dialog(caption, screenPoint, &columns, list->window());
    dialog.RunModal(list->window());
    page.ApplyColumnWidths();
}

void SubscribeHeader(CCaseListPage& page, const QString& caption)
{
    QTableWidget* list = page.List();
    if (!list)
        return;
    QHeaderView* header = list->horizontalHeader();
    header->setSectionsClickable(true);
    ui::Subscribe(header, ui::EventId::HeaderClick, [&page](const ui::KitEvent& event) {
        page.SortByColumn(event.index);
        return true;
    });
    ui::Subscribe(header, ui::EventId::HeaderRClick, [&page, caption](const ui::KitEvent& event) {
        OpenColumnSettings(page, caption, event.screenPoint);
        return true;
    });
}

bool HandlePageBarEvent(CCaseListPage& page, const ui::KitEvent& event, const QString& barName,
                        const std::function<void()>& query)
{
    if (event.senderName != barName)
        return false;
    if (event.id >= EventPageFirst && event.id <= EventPageGo) {
        query();
        return true;
    }
    if (event.id == EventPageCheckAll) {
        page.CheckAllRows(event.code != 0);
        return true;
    }
    return false;
}

}  // namespace workstation::pages
