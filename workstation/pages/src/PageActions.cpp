/*
 * Carries out the actions that several case pages share: mapping list rows to result rows, opening
 * the new-case and sample windows, deleting checked cases and opening a downloaded document. List
 * rows and result rows can differ, so the result row travels as user data on the first cell of
 * each list row. The two window functions first look for a replaceable opener and run the built-in
 * modal dialog only when none is set. Cases are added, changed and deleted through CItSession,
 * where kRequestOk means success.
 */
#include "PageActions.h"

#include <WorkstationPages/CaseListPage.h>

#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleDlg.h>
#include <WorkstationBackend/ItSession.h>

#include <platform/ui/MessageBox.h>
#include <platform/Process.h>

#include <QTableWidget>

#include <algorithm>
#include <platform/ui/Translator.h>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

// Holds the replacement for the new-case dialog. It starts empty, and OpenNewCase uses it only
// while it tests true, so setting an empty opener brings the built-in dialog back.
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

// A checked row without user data falls back to its own list index, which is right only while the
// list is in result order. A null list gives an empty vector.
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

// Unlike CheckedResultRows, this does not fall back to the list index: a first cell without user
// data gives -1. With several rows selected, the first selected item decides.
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

// The stored number wins over the list index, and the final check covers both. List row 0 with 3
// stored gives 3 when count is 5, but -1 when count is 3.
int ResultRowOf(const QTableWidget* list, int listRow, int count)
{
    if (!list || listRow < 0 || listRow >= list->rowCount())
        return -1;
    int row = listRow;
    if (const QTableWidgetItem* item = list->item(listRow, 0)) {
        bool ok = false;
        const int stored = item->data(Qt::UserRole).toInt(&ok);
        if (ok)
            row = stored;
    }
    return row >= 0 && row < count ? row : -1;
}

// With both patient and row the dialog edits an existing case; otherwise it creates a new one. An
// empty result with `failure` still at kRequestOk means that the user cancelled, while another
// code means that the request failed. A set opener returns its own result and leaves `failure` at
// kRequestOk.
std::optional<SavedAppointment> OpenNewCase(tagECGPatient* patient, ECGCheckListEx* row, int* failure)
{
    if (failure)
        *failure = kRequestOk;
    if (NewCaseHook())
        return NewCaseHook()(patient, row);
    CNewCaseDlg dialog;
    dialog.m_patient = patient;
    dialog.m_checkList = row;
    if (dialog.RunModal(nullptr) != ui::IDOK)
        return std::nullopt;
    SavedAppointment saved;
    saved.checkNow = dialog.m_saveAndCheck != 0;
    CItSession& session = CItSession::GetInstance();
    const tagDeviceSet noDevice{};
    if (patient && row) {
        // A change: the dialog wrote the form into the row's blocks; the store takes them under
        // the row's application id.
        const std::u16string id = FieldText(row->ApplicationId).toStdU16String();
        // A row without an application id cannot be addressed in the store, so it counts as failed
        // and no request is sent.
        const int code = id.empty() ? kRequestFailed : session.ModifyCheck(id, *row, *patient, noDevice);
        if (code != kRequestOk) {
            if (failure)
                *failure = code;
            return std::nullopt;
        }
        saved.patient = *patient;
        saved.exam = *row;
        return saved;
    }
    const NewCaseBlocks* blocks = dialog.NewCase();
    if (blocks == nullptr)
        return std::nullopt;
    saved.patient = blocks->patient;
    saved.exam = blocks->exam;
    const std::u16string id = session.AddCheck(saved.exam, saved.patient, noDevice, 0xFFFFFFFFu);
    if (id.empty()) {
        if (failure)
            *failure = kRequestFailed;
        return std::nullopt;
    }
    const QString idText = QString::fromStdU16String(id);
    // One unit is kept back for the terminator: an id longer than the field is cut to the field
    // size minus one.
    const qsizetype n = std::min<qsizetype>(idText.size(), std::size(saved.exam.ApplicationId) - 1);
    std::copy_n(idText.utf16(), n, saved.exam.ApplicationId);
    saved.exam.ApplicationId[n] = 0;
    return saved;
}

void SetNewCaseOpener(NewCaseOpener opener)
{
    NewCaseHook() = std::move(opener);
}

void OpenSampleWindow(const SavedAppointment* appointment)
{
    if (SampleHook()) {
        SampleHook()(appointment);
        return;
    }
    CSampleDlg dialog;
    if (appointment)
        dialog.SetCase(appointment->patient, appointment->exam);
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
    // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to 0 and leaves the other
    // days as they are.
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
    const QString question = platform::ui::Translate(QStringLiteral("选中%1个病历， 是否确认删除")).arg(rows.size());
    if (ui::MessageBox(nullptr, question, QStringLiteral("删除"), ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return 0;
    // The application ids first: the query afterwards refills the result.
    std::vector<std::u16string> ids;
    // Rows outside the current result are skipped, so fewer cases may be deleted than the question
    // named.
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
    // Runs even when some or all deletions failed, so the list shows what the store now holds.
    page.QueryCases();
    return deleted;
}

bool OpenDownloadedDocument(const std::filesystem::path& file, const DocumentOpener& open)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return false;
    // The execute bits go before the file is handed to the desktop, so that it is opened as a
    // document and not started as a program. If they cannot be removed, the file is not opened.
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
