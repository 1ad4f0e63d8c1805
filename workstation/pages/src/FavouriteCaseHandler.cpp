/*
 * Lists the reported examinations, shows the conclusion of a selected one, and exports, imports or
 * previews cases. OnPageEvent turns the button commands into calls; exporting and previewing go by
 * the check marks, read through CheckedResultRows, and not by the selected row. Files pass in and
 * out through the functions in transfers_, which are tested before use because they may be empty,
 * and chooseFiles_ and openPreview_ stand in the same way for the dialogs. Details and conclusions
 * are requested from the session at the moment they are needed.
 */
#include <WorkstationPages/FavouriteCaseHandler.h>
#include <WorkstationPages/FavouritePreviewDlg.h>

#include "PageActions.h"

#include <WorkstationBackend/ItHolter.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidgetItem>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kFavouriteCaseTitle = QStringLiteral("病历收藏");
const char* const kRowButtons[] = {"btn_view", "btn_delete", "btn_export", "btn_preview"};
const char* const kSearchEdits[] = {"edit_query_feature", "edit_query_diagnosis", "edit_query_id_number",
                                    "edit_query_hospitalized_no", "edit_query_outpatient_no", "edit_query_name"};
constexpr int kFavouritePageSize = 50;
// Bit 4 alone, the very bit that the fast-case query leaves out in 0xFEF.
constexpr int32_t kReportedOnly = 0x10;
constexpr int kFavouriteCaseCheckItemHolter = 9;
constexpr int kFavouriteCaseCheckItemAbp = 10;

const QString kViewText = QStringLiteral(
    "1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；\t\t"
    "2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；\t\t"
    "3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。");

// The answers of the blood-pressure transfers, which the long-term module of this program does
// not carry out; the names of what was left follow.
const QString kAbpNotExported = QStringLiteral("动态血压模块不可用，未导出：\r\n");
const QString kAbpNotImported = QStringLiteral("动态血压模块不可用，未导入：\r\n");

QString FavouriteCaseLangText(int number)
{
    return QString::fromUtf8(CLangText::GetInstance().GetText(number));
}

void Box(const QString& text, const QString& caption, unsigned type = ui::MB_OK)
{
    ui::MessageBox(nullptr, text, caption, type);
}

// Rich editors get plain text as well, so a character such as < in a diagnosis is shown and not
// read as markup. A missing page or control is passed over.
void SetEditText(QWidget* root, const char* name, const QString& text)
{
    QWidget* control = root ? ui::FindChildByName<QWidget>(root, QLatin1String(name)) : nullptr;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
}

QStringList ChooseWithDialog(QWidget* owner, const QString& filter)
{
    // Cancelling gives an empty list, which ends ImportFiles before it changes anything.
    return QFileDialog::getOpenFileNames(owner, QString(), QString(), filter, nullptr, QFileDialog::ReadOnly);
}

// The long-term bridge and the case-file manager, looked up when used.
SCaseTransfers ProgramTransfers()
{
    SCaseTransfers t;
    t.importHolterBackups = [](const std::vector<std::u16string>& p) { return CItHolter::GetInstance().ImportHolterBackups(p); };
    t.importDicomFiles = [](const std::vector<std::filesystem::path>& p) { return CItMgrFiles::GetInstance().ImportCaseList(p); };
    t.importRecordFiles = [](const std::vector<std::filesystem::path>& p) { return CItMgrFiles::GetInstance().ImportCaseFiles(p); };
    t.importAbpBackups = [](const std::vector<std::u16string>& p) { return CItHolter::GetInstance().ImportAbpBackups(p); };
    t.exportHolterCase = [](const tagECGCheckList& c, const tagECGPatient& p, const tagDeviceSet& d, const std::u16string& f) {
        return CItHolter::GetInstance().ExportHolterCase(c, p, d, f);
    };
    t.exportAbpCases = [](const std::vector<tagECGCheckList>& c, const std::vector<tagECGPatient>& p,
                          const std::vector<tagDeviceSet>& d, const std::u16string& f) {
        return CItHolter::GetInstance().ExportAbpCaseList(c, p, d, f);
    };
    t.exportRecordFile = [](const tagECGPatient& p, const tagECGCheckList& c) { return CItMgrFiles::GetInstance().ExportCaseFile(p, c); };
    t.exportFolder = [] { return CItMgrFiles::ExportFolder(); };
    return t;
}

}  // namespace

SCaseTransfers MakeCaseTransfers()
{
    return ProgramTransfers();
}

// The entries only narrow what the dialog shows. ImportFiles decides by extension where a file
// goes, so .vlp, .rr, .hrv and .vcg files join the .ecg files as records.
QString CFavouriteCaseHandler::ImportFilter()
{
    // The classic filter "text|pattern|...", as the file dialog takes it: "text (pattern);;...".
    return QStringLiteral(
        "ECG Files (*.ecg);;VLP Files (*.vlp);;RR Files (*.rr);;Holter Files (*.BBKP);;ABP Files (*.abpback);;"
        "DICOM Files (*.DICOM *.DCM);;HRV Files (*.hrv);;VCG Files (*.vcg);;All Files (*.*)");
}

// The two text buffers are allocated once, filled with zeros, and used again by ShowConclusion for
// each selection.
CFavouriteCaseHandler::CFavouriteCaseHandler()
    : CCaseListPage(kFavouriteCaseTitle, "favourite_listctrl"), transfers_(MakeCaseTransfers()), chooseFiles_(ChooseWithDialog),
      feature_(new char16_t[kEcgFeatureCapacity]()), diagnosis_(new char16_t[kEcgDiagnosisCapacity]())
{
    pageSize_ = kFavouritePageSize;
    // The preview works on the row and patient passed by reference, and the caller waits until the
    // dialog is closed.
    openPreview_ = [this](ECGCheckListEx& row, tagECGPatient& patient) {
        CFavouritePreviewDlg dialog(row, patient);
        dialog.RunModal(TopWindow());
    };
}

CFavouriteCaseHandler::~CFavouriteCaseHandler() = default;

std::vector<int> CFavouriteCaseHandler::PageColumns() const
{
    return {120, 102, 103, 104, 119, 114, 107, 118};
}

QString CFavouriteCaseHandler::CellText(int columnId, int row, int position) const
{
    if (columnId == 120)
        return QString::number(position);
    return ColumnSourceText(columnId, row);
}

PageQueryValues CFavouriteCaseHandler::QueryValues() const
{
    // The search controls are not part of the condition (only reported examinations are listed).
    PageQueryValues values;
    values.checkItem = 0xFFF;
    values.state = kReportedOnly;
    return values;
}

void CFavouriteCaseHandler::OnInitPage()
{
    // The row buttons wait for a checked row; importing needs none, so it is on from the start.
    EnableRowButtons(false);
    if (QWidget* page = PageWindow())
        if (auto* import = ui::FindChildByName<QWidget>(page, QStringLiteral("btn_import")))
            import->setEnabled(true);
}

void CFavouriteCaseHandler::EnableRowButtons(bool enabled)
{
    QWidget* page = PageWindow();
    if (!page)
        return;
    for (const char* name : kRowButtons)
        if (auto* button = ui::FindChildByName<QWidget>(page, QLatin1String(name))) {
            button->setEnabled(enabled);
            button->update();
        }
}

bool CFavouriteCaseHandler::OnPageEvent(const ui::KitEvent& event)
{
    const QString& name = event.senderName;
    if (event.id == ui::EventId::Command) {
        if (name == QLatin1String("btn_delete")) DeleteChecked();
        else if (name == QLatin1String("btn_import")) ImportFiles();
        else if (name == QLatin1String("btn_export")) ExportChecked();
        else if (name == QLatin1String("btn_preview")) PreviewChecked();
        else if (name == QLatin1String("btn_clear")) ClearConditions();
        else if (name == QLatin1String("btn_query")) QueryCases();
        else if (name == QLatin1String("btn_view")) Box(kViewText, kFavouriteCaseTitle);
        else return false;
        return true;
    }
    // A code other than 0 checks the rows and 0 unchecks them. The row buttons follow, while
    // importing stays on either way.
    if (name == QLatin1String("page_bar") && event.id == EventPageCheckAll) {
        CheckAllRows(event.code != 0);
        EnableRowButtons(event.code != 0);
        if (QWidget* page = PageWindow())
            if (auto* import = ui::FindChildByName<QWidget>(page, QStringLiteral("btn_import")))
                import->setEnabled(true);
        return true;
    }
    return HandleQueryEvents(event);  // the paging bar's page moves query again
}

void CFavouriteCaseHandler::OnSelectionChanged(const ui::KitEvent& event)
{
    ShowConclusion(event.index);
}

void CFavouriteCaseHandler::OnItemDoubleClick(const ui::KitEvent&)
{
    ShowDoubleClickNotice();
}

void CFavouriteCaseHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    // Only a leaf answers, with its own text; selecting a node that has children does nothing.
    if (event.treeItem && event.treeItem->childCount() == 0)
        Box(event.treeItem->text(0), QStringLiteral("病例收藏"));
}

// Shows feature and diagnosis of the selected row, but only while at least one row is checked,
// which need not be the selected one. Otherwise the row buttons go off and the texts shown before
// stay in place.
void CFavouriteCaseHandler::ShowConclusion(int row)
{
    QTableWidget* list = List();
    if (CheckedResultRows(list).empty() || !list || row < 0 || row >= list->rowCount() || row >= Result().Count) {
        EnableRowButtons(false);
        return;
    }
    EnableRowButtons(true);
    // The buffers are shared by all calls; without clearing them, text of the case before could
    // reappear when the request fails or writes less.
    std::fill_n(feature_.get(), kEcgFeatureCapacity, char16_t(0));
    std::fill_n(diagnosis_.get(), kEcgDiagnosisCapacity, char16_t(0));
    tagECGResult result{};
    // The result only borrows the buffers, which stay with the handler.
    result.Feature = feature_.get();
    result.Diagnosis = diagnosis_.get();
    CItSession::GetInstance().GetResult(FieldText(Result().CheckLists[row].ApplicationId).toStdU16String(), result);
    // Reading stops at the first zero or at the capacity, so a buffer filled to its last character
    // is not overrun. The characters A, B, 0 give a length of 2.
    const auto text = [](const char16_t* buffer, int capacity) {
        int n = 0;
        while (n < capacity && buffer[n] != 0)
            ++n;
        return QString::fromUtf16(buffer, n);
    };
    SetEditText(PageWindow(), "edit_feature", text(feature_.get(), kEcgFeatureCapacity));
    SetEditText(PageWindow(), "edit_diagnosis", text(diagnosis_.get(), kEcgDiagnosisCapacity));
}

void CFavouriteCaseHandler::DeleteChecked()
{
    Box(QStringLiteral("删除接口尚未实现"), kFavouriteCaseTitle);
    if (CheckedResultRows(List()).empty())
        Box(QStringLiteral("请选择病历"), QString());
}

// Splits the checked rows by kind of examination: Holter cases and ordinary records are exported
// one by one inside the loop, while blood-pressure cases are gathered and go out in one call after
// it. One box at the end gives the answer.
void CFavouriteCaseHandler::ExportChecked()
{
    Box(QStringLiteral("导出"), kFavouriteCaseTitle);
    const std::vector<int> rows = CheckedResultRows(List());
    if (rows.empty()) {
        Box(QStringLiteral("请选择病历"), QString());
        return;
    }
    const std::u16string folder = transfers_.exportFolder ? platform::Utf8ToUtf16(transfers_.exportFolder().string())
                                                          : std::u16string();
    QString failures;
    std::vector<tagECGCheckList> abpRows;
    std::vector<tagECGPatient> abpPatients;
    std::vector<tagDeviceSet> abpDeviceSets;
    for (int row : rows) {
        if (row < 0 || row >= Result().Count)
            continue;
        ECGCheckListEx check{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        CItSession::GetInstance().GetDetailsAppInfo(FieldText(Result().CheckLists[row].ApplicationId).toStdU16String(),
                                                    check, patient, deviceSet);
        // The kind comes from the listed row, while the details handed on are those just
        // requested.
        switch (Result().CheckLists[row].CheckItem) {
        case kFavouriteCaseCheckItemHolter:
            if (transfers_.exportHolterCase)
                transfers_.exportHolterCase(check, patient, deviceSet, folder);
            break;
        case kFavouriteCaseCheckItemAbp:
            // The three lists have to grow together: index i means the same case in each.
            abpRows.push_back(check);
            abpPatients.push_back(patient);
            abpDeviceSets.push_back(deviceSet);
            break;
        default:
            // An absent function counts as a failure, just like an answer other than 0.
            if (!transfers_.exportRecordFile || transfers_.exportRecordFile(patient, check) != 0)
                failures += QString::fromStdU16String(GetPatientFullName(&patient)) + QStringLiteral("\r\n");
            break;
        }
    }
    // The program's long-term module exports no blood-pressure examination: the answer says so
    // and names the ones that were not exported, instead of a bare failure.
    QString notExported;
    // There is one answer for the whole batch, so when it is not 0, or there is no function to
    // call, each gathered patient is named: three cases give three lines.
    if (!abpRows.empty() && (!transfers_.exportAbpCases || transfers_.exportAbpCases(abpRows, abpPatients, abpDeviceSets, folder) != 0))
        for (const tagECGPatient& patient : abpPatients)
            notExported += QString::fromStdU16String(GetPatientFullName(&patient)) + QStringLiteral("\r\n");
    if (!notExported.isEmpty())
        Box(kAbpNotExported + notExported + QStringLiteral("操作失败"), kFavouriteCaseTitle);
    else
        Box(failures.isEmpty() ? QStringLiteral("操作成功") : QStringLiteral("操作失败"), kFavouriteCaseTitle);
}

// Sorts the chosen files by extension into four groups, hands each to its importer and gathers
// names of what did not come in. The list is queried again even after failures, since some of the
// files may have been imported.
void CFavouriteCaseHandler::ImportFiles()
{
    Box(QStringLiteral("导入"), kFavouriteCaseTitle);
    const QStringList chosen = chooseFiles_ ? chooseFiles_(TopWindow(), ImportFilter()) : QStringList();
    if (chosen.isEmpty())
        return;
    // Override cursors stack in Qt, so this one needs exactly the one restore below; the return
    // for an empty choice therefore stands before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::u16string> holter, abp;
    std::vector<std::filesystem::path> dicom, records;
    for (const QString& path : chosen) {
        // The text after the last dot decides, and case matters: a.b.BBKP is a Holter backup,
        // while x.Dcm matches none of the spellings below and goes to the records, as does a name
        // without a dot.
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : path.mid(dot + 1);
        if (extension == QLatin1String("BBKP"))
            holter.push_back(path.toStdU16String());
        else if (extension == QLatin1String("abpback"))
            abp.push_back(path.toStdU16String());
        else if (extension == QLatin1String("DICOM") || extension == QLatin1String("dicom") ||
                 extension == QLatin1String("DCM") || extension == QLatin1String("dcm"))
            dicom.emplace_back(path.toStdU16String());
        else
            records.emplace_back(path.toStdU16String());
    }
    QString failures;
    // Takes imported as the number of files that came in from the front of the list and names the
    // one after them: of 3 files with 1 imported, paths[1] is named; with 3 imported, none. A
    // negative answer names the first file.
    const auto noteFailure = [&failures](const std::vector<std::filesystem::path>& paths, int imported) {
        if (imported >= 0 && static_cast<std::size_t>(imported) < paths.size())
            failures += QString::fromStdU16String(paths[static_cast<std::size_t>(imported)].u16string()) + QStringLiteral("\r\n");
        else if (imported < 0 && !paths.empty())
            failures += QString::fromStdU16String(paths.front().u16string()) + QStringLiteral("\r\n");
    };
    if (!holter.empty() && transfers_.importHolterBackups)
        transfers_.importHolterBackups(holter);
    // Without an importer the count is 0, so the first file is named as failed.
    if (!dicom.empty())
        noteFailure(dicom, transfers_.importDicomFiles ? transfers_.importDicomFiles(dicom) : 0);
    if (!records.empty())
        noteFailure(records, transfers_.importRecordFiles ? transfers_.importRecordFiles(records) : 0);
    // Blood-pressure packages are read by a module this program does not have: a package whose
    // cases did not come in is named, never counted as imported.
    const int abpImported = abp.empty() || !transfers_.importAbpBackups ? 0 : transfers_.importAbpBackups(abp);
    if (!abp.empty() && abpImported < static_cast<int>(abp.size())) {
        failures += kAbpNotImported;
        // Unlike noteFailure, this names each package that is left: of 3 with 1 imported, the
        // second and the third. A negative answer is raised to 0 first, because as an unsigned
        // index it would become huge and list nothing.
        for (std::size_t i = static_cast<std::size_t>(std::max(abpImported, 0)); i < abp.size(); ++i)
            failures += QString::fromStdU16String(abp[i]) + QStringLiteral("\r\n");
    }
    // Restored before the query and the message box, so the user does not meet the box with a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    QueryCases();
    if (!failures.isEmpty())
        ui::MessageBox(nullptr, failures + FavouriteCaseLangText(141), kFavouriteCaseTitle, ui::MB_ICONERROR);
    else
        Box(FavouriteCaseLangText(142), kFavouriteCaseTitle);
}

// Previews the first checked row only, however many are checked; with none checked it ends without
// a message.
void CFavouriteCaseHandler::PreviewChecked()
{
    const std::vector<int> rows = CheckedResultRows(List());
    if (rows.empty() || rows.front() < 0 || rows.front() >= Result().Count)
        return;
    // The members are emptied first, so values of the last preview cannot mix with an incomplete
    // answer.
    previewRow_ = ECGCheckListEx{};
    previewPatient_ = tagECGPatient{};
    previewDeviceSet_ = tagDeviceSet{};
    const int code = CItSession::GetInstance().GetDetailsAppInfo(
        FieldText(Result().CheckLists[rows.front()].ApplicationId).toStdU16String(), previewRow_, previewPatient_,
        previewDeviceSet_);
    if (code != kRequestOk) {
        Box(ErrorText(code), QStringLiteral("预览"));
        return;
    }
    if (openPreview_)
        openPreview_(previewRow_, previewPatient_);
}

// Only the controls change here: no query runs, so the list keeps its rows.
void CFavouriteCaseHandler::ClearConditions()
{
    QWidget* page = PageWindow();
    if (!page)
        return;
    // Read once, so both pickers get the same day even if midnight passes in between.
    const QDate today = QDate::currentDate();
    for (const char* name : {"date_begin", "date_end"})
        if (auto* picker = ui::FindChildByName<ECGDatePicker>(page, QLatin1String(name)))
            picker->Calendar()->SetDate(today.year(), today.month(), today.day(), false);
    for (const char* name : kSearchEdits)
        if (auto* edit = ui::FindChildByName<QLineEdit>(page, QLatin1String(name)))
            edit->clear();
    if (auto* combo = ui::FindChildByName<QComboBox>(page, QStringLiteral("combo_query_check_type")))
        combo->setCurrentIndex(0);
}

}  // namespace workstation::pages
