#include "PageActions.h"

#include <WorkstationPages/CaseListPage.h>

#include <Workstation/ItSession.h>
#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>

#include <platform/ui/MessageBox.h>
#include <platform/Process.h>

#include <QTableWidget>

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

void InformationBox(const QString& text, const QString& caption)
{
    ui::MessageBox(nullptr, text, caption, ui::MB_OK | ui::MB_ICONINFORMATION);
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

int SelectedResultRow(const QTableWidget* list)
{
    if (!list)
        return -1;
    const QList<QTableWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QTableWidgetItem* first = list->item(selected.first()->row(), 0);
    return first && first->data(Qt::UserRole).isValid() ? first->data(Qt::UserRole).toInt() : -1;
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

QuerySystemTime AtTime(const QDate& date, int hour, int minute, int second)
{
    QuerySystemTime t{};
    t.Year = static_cast<uint16_t>(date.year());
    t.Month = static_cast<uint16_t>(date.month());
    t.DayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    t.Day = static_cast<uint16_t>(date.day());
    t.Hour = static_cast<uint16_t>(hour);
    t.Minute = static_cast<uint16_t>(minute);
    t.Second = static_cast<uint16_t>(second);
    return t;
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
        if (row >= 0 && row < page.Result().Count)
            ids.push_back(FieldText(page.Result().CheckLists[row].ApplicationId).toStdU16String());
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

bool OpenDownloadedDocument(const std::filesystem::path& file, const DocumentOpener& open)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return false;
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove, error);
    if (error)
        return false;
    const fs::path absolute = fs::absolute(file, error);
    if (error)
        return false;
    return open ? open(absolute) : platform::OpenWithDesktop(absolute);
}

}  // namespace workstation::pages
