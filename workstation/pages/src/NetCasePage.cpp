/*
 * Runs the network-case page: it queries examinations from the server into a list and previews,
 * opens, deletes or submits them for audit. The bound search controls feed AddSearchFilters, which
 * RunQuery applies to the page's query condition before it calls requests_. List rows carry the
 * index of their result row, and selections, ticks and double clicks are turned back into that
 * index before Result() is read. OnInitPage must bind the controls before the first query, or the
 * filters would find none. Opening goes through OpenServerCase, which fetches fresh details,
 * downloads the files and then picks a viewer.
 */
#include <WorkstationPages/NetCasePage.h>

#include "DownloadedDocument.h"

#include <WorkstationPages/AuditDlg.h>
#include <WorkstationPages/PatientInfoDlg.h>

#include <WorkstationBackend/CaseTransfer.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Process.h>
#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <memory>

namespace workstation::pages {

namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

const QString kNetCaseTitle = QStringLiteral("网络病历");

// FieldLength is given the capacity N and its result is passed on explicitly, so QString does not
// go looking for a terminator that a completely filled field may lack.
template <std::size_t N>
QString NetCaseField(const char16_t (&field)[N])
{
    return QString::fromUtf16(field, static_cast<qsizetype>(platform::FieldLength(field, N)));
}

template <std::size_t N>
std::u16string NetCaseFieldText(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// Cuts the text to N - 1 units so that a zero remains at the end: with N = 4, "abcdef" is stored
// as a, b, c and a zero. Clearing the whole field first also removes the tail of a longer earlier
// value.
template <std::size_t N>
void SetField(char16_t (&field)[N], const QString& text)
{
    std::memset(field, 0, sizeof field);
    const qsizetype n = std::min<qsizetype>(text.size(), static_cast<qsizetype>(N) - 1);
    std::copy_n(text.utf16(), n, field);
}

// State numbers above 10 give an empty string and never reach the name lookup. The parameter is
// unsigned, so a negative number converted to it becomes large and ends up empty too.
QString StateName(uint32_t state)
{
    return state > 10 ? QString() : QString::fromStdString(GetCheckStateName(static_cast<int>(state)));
}

// The edit boxes of the search panel, in the order ClearSearchInput empties them.
const char* const kEditNames[] = {"patient_name",  "check_no",          "inpatient_no",       "patient_no",
                                  "outpatient_no", "report_no",         "apply_department",   "apply_doctor",
                                  "report_doctor", "clinical_diagnosis", "examinate_describe", "diagnose_conclusion"};
const char* const kTypeBoxNames[] = {"check_outpatient", "check_inpatient", "check_emergency", "check_examination",
                                     "check_green_channel"};

QuerySystemTime StartOf(const QDate& date)
{
    // The time fields keep the zeros of this initializer, so the result is midnight at the start
    // of the day.
    QuerySystemTime t{};
    t.Year = static_cast<uint16_t>(date.year());
    t.Month = static_cast<uint16_t>(date.month());
    t.Day = static_cast<uint16_t>(date.day());
    // Qt counts Monday as 1 up to Sunday as 7. The remainder turns Sunday into 0 and leaves Monday
    // to Saturday at 1 to 6.
    t.DayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    return t;
}

// The program's resting-record opening: the record goes into the case-file manager's current
// case, takes the examination and patient and runs the special-analysis step.
int OpenRestingRecord(const fs::path& path, const ECGCheckListEx& row, const tagECGPatient& patient)
{
    // The manager is a shared instance, so this works on the one current case it holds. Loading
    // comes first: if it fails, the method returns before the examination and patient are set on
    // the record.
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    CItCaseRecord& record = files.CurrentCase();
    if (record.LoadFile(path) != 0)
        return kRecordNotLoaded;
    tagECGCheckList checkList;
    // Copies only the tagECGCheckList part of the row, without the fields ECGCheckListEx adds. The
    // byte copy requires that type to stay trivially copyable.
    std::memcpy(&checkList, static_cast<const tagECGCheckList*>(&row), sizeof checkList);
    record.SetRecordData(&checkList, &patient);
    // The type is read after the load and before OpenCase runs. OpenServerCase compares it to
    // decide whether a tab is opened.
    const int type = static_cast<int>(record.Header.RecordType);
    // With the always-run flag the step always runs; its result tells nothing more.
    static_cast<void>(files.OpenCase(1));
    return type;
}

}  // namespace

// Installs the default steps behind the page's function members, so that the methods below call
// through them and a step can be replaced without changing its callers. A null requests falls back
// to SessionRequests(). Several callbacks capture this, so they must not be called after the
// handler is gone.
CNetCaseHandler::CNetCaseHandler(INetCaseRequests* requests)
    : CCaseListPage(kNetCaseTitle, "net_case"), requests_(requests ? requests : &SessionRequests())
{
    // The page queries under the session of the login, never under the query account.
    SetQueryFunction([this](const tagQueryConditon& condition, tagQueryResult& result) {
        return RunQuery(condition, result);
    });
    SetErrorTextFunction([this](int code) { return requests_->ErrorText(code); });
    download_ = [](const tagECGCheckList& checkList, std::u16string& path, int& custom) {
        return CItMgrFiles::GetInstance().DownloadCaseFiles(checkList, path, custom);
    };
    longTerm_ = [this](ECGCheckListEx& row, tagECGPatient& patient, tagDeviceSet& deviceSet) {
        QWidget* owner = TopWindow();
        LongTermCaseServices services;
        // The returned value answers the notice. It is true only when the user says yes to the
        // download question; the other two notices just inform and return false. The return after
        // the switch covers a value outside the three cases.
        services.notify = [owner](LongTermNotice notice) {
            switch (notice) {
            case LongTermNotice::Busy:
                ui::MessageBox(owner, QStringLiteral("正在执行上传/下载操作..."), QString(), ui::MB_OK);
                return false;
            case LongTermNotice::VerifyFailed:
                ui::MessageBox(owner, QStringLiteral("校验文件失败"), QString(), ui::MB_ICONERROR);
                return false;
            case LongTermNotice::AskDownload:
                return ui::MessageBox(owner, QStringLiteral("心电数据文件未下载，是否需要先下载数据？"), QString(),
                                      ui::MB_YESNO) == ui::IDYES;
            }
            return false;
        };
        OpenNetworkLongTermCase(row, patient, deviceSet, services);
    };
    openDocument_ = [](const fs::path& path) { return platform::OpenWithDesktop(path); };
    openRecord_ = &OpenRestingRecord;
    runAudit_ = [](CAuditDlg& dialog) { return dialog.RunModal(nullptr); };
    runPatient_ = [](CPatientInfoDlg& dialog) { return dialog.RunModal(nullptr); };
}

CNetCaseHandler::~CNetCaseHandler() = default;

// CellText must know how to fill these ids. It handles 120, 101, 112, 110 and 119 itself and sends
// the others to ColumnSourceText, so an id added here without its own case takes that route.
std::vector<int> CNetCaseHandler::PageColumns() const
{
    return {120, 101, 100, 102, 103, 104, 119, 114, 112, 113, 116, 110};
}

QString CNetCaseHandler::CellText(int columnId, int row, int position) const
{
    const ECGCheckListEx& r = Result().CheckLists[row];
    switch (columnId) {
    case 120:
        // The number comes from the position, not from the result row, and counts from one:
        // position 0 shows 1.
        return QString::number(position + 1);
    case 101: {
        const char* text = CLangText::GetInstance().GetText(r.PrintStatus != 0 ? 383 : 395);
        return text ? QString::fromUtf8(text) : QStringLiteral("");
    }
    case 112:
        return NetCaseField(r.AdviceDoctor);
    case 110:
        return NetCaseField(r.MedicalRecordNo);
    case 119:
        return QStringLiteral("");
    default:
        return ColumnSourceText(columnId, row);
    }
}

void CNetCaseHandler::OnInitPage()
{
    BindSearchControls();
    QueryCases();
}

// Looks the search controls up by name. A control that is absent or of another class becomes a
// null pointer, or is left out of the vectors, which is why the methods using these members test
// for null. The vectors are emptied first so that binding again adds no duplicates.
void CNetCaseHandler::BindSearchControls()
{
    QWidget* page = PageWindow();
    const auto find = [page](const char* name) -> QWidget* {
        return page ? ui::FindChildByName(page, QString::fromLatin1(name)) : nullptr;
    };
    dateFrom_ = qobject_cast<ECGDatePicker*>(find("date_from"));
    dateTo_ = qobject_cast<ECGDatePicker*>(find("date_to"));
    edits_.clear();
    for (const char* name : kEditNames)
        if (auto* edit = qobject_cast<QLineEdit*>(find(name)))
            edits_.push_back(edit);
    patientName_ = qobject_cast<QLineEdit*>(find("patient_name"));
    patientNo_ = qobject_cast<QLineEdit*>(find("patient_no"));
    allTypes_ = qobject_cast<QCheckBox*>(find("check_all_patient_type"));
    typeBoxes_.clear();
    for (const char* name : kTypeBoxNames)
        if (auto* box = qobject_cast<QCheckBox*>(find(name)))
            typeBoxes_.push_back(box);
    allStates_ = qobject_cast<QCheckBox*>(find("check_all_state"));
    primitive_ = qobject_cast<QCheckBox*>(find("check_primitive"));
    nonPrint_ = qobject_cast<QCheckBox*>(find("check_non_print"));
    nonAudit_ = qobject_cast<QCheckBox*>(find("check_non_audit"));
    diagnosed_ = qobject_cast<QCheckBox*>(find("check_diagnosed"));
    audited_ = qobject_cast<QCheckBox*>(find("check_audited"));
    reportType_ = qobject_cast<QComboBox*>(find("combo_report_type"));
}

int CNetCaseHandler::QueryCases()
{
    // The numbering below must follow the base query directly, while list row r still stands for
    // result row r. After a failing code the rows are not renumbered.
    const int code = CCaseListPage::QueryCases();
    // Each row keeps the index of its result row, so that it is found again after a sort.
    if (code == 0 && List())
        for (int r = 0; r < List()->rowCount(); ++r)
            if (QTableWidgetItem* item = List()->item(r, 0))
                item->setData(Qt::UserRole, r);
    return code;
}

int CNetCaseHandler::RunQuery(const tagQueryConditon& condition, tagQueryResult& result)
{
    // The condition arrives as const, so the filters go into a copy. They are read from the
    // controls again on each query and do not build up in the caller's condition.
    tagQueryConditon filtered = condition;
    AddSearchFilters(filtered);
    return requests_->GetApplicationList(filtered, result);
}

// Adds only what the user has filled in; blank or space-only text leaves the condition as it came.
// Name and number are handled before the date tests, because those tests leave the method early.
void CNetCaseHandler::AddSearchFilters(tagQueryConditon& condition) const
{
    if (patientName_ && !patientName_->text().trimmed().isEmpty())
        SetField(condition.Patient.FirstName, patientName_->text().trimmed());
    if (patientNo_ && !patientNo_->text().trimmed().isEmpty())
        SetField(condition.CheckList.PatientNo, patientNo_->text().trimmed());
    // The pickers show today's date until the user picks another: only a changed range narrows.
    if (!dateFrom_ || !dateTo_ || !dateFrom_->Calendar() || !dateTo_->Calendar())
        return;
    const QDate from = dateFrom_->Calendar()->Date();
    const QDate to = dateTo_->Calendar()->Date();
    const QDate today = workstation::Today();  // the pickers' own "today"
    // The range applies if both dates are valid and at least one differs from today. From 1 May to
    // today narrows the query when today is a later date; today to today does not.
    if (!from.isValid() || !to.isValid() || (from == today && to == today))
        return;
    condition.CheckBeginTime = StartOf(from);
    // The end date counts as a whole day: 3 May to 3 May runs from 00:00:00 to 23:59:59.
    condition.CheckEndTime = StartOf(to);
    condition.CheckEndTime.Hour = 23;
    condition.CheckEndTime.Minute = 59;
    condition.CheckEndTime.Second = 59;
}

int CNetCaseHandler::SelectedRow() const
{
    if (!List())
        return -1;
    const int listRow = List()->currentRow();
    // Qt can keep a current row after the selection is cleared, so the row must also be selected.
    // Otherwise a command could act on a case that is no longer highlighted.
    if (listRow < 0 || !List()->selectionModel() || !List()->selectionModel()->isRowSelected(listRow, QModelIndex()))
        return -1;
    return ResultRow(listRow);
}

// Turns a list row into an index into Result(), or -1 when there is none. If a sort moves result
// row 4 to list row 0, the item there still holds 4, so ResultRow(0) gives 4. Without a stored
// number the list row itself is used. The final range test rejects an index beyond the present
// result.
int CNetCaseHandler::ResultRow(int listRow) const
{
    if (!List() || listRow < 0 || listRow >= List()->rowCount())
        return -1;
    int row = listRow;
    if (QTableWidgetItem* item = List()->item(listRow, 0)) {
        bool ok = false;
        const int stored = item->data(Qt::UserRole).toInt(&ok);
        if (ok)
            row = stored;
    }
    return row >= 0 && row < Result().Count ? row : -1;
}

// Collects the result indices, in list order, of the rows ticked in column 0. Ticks are separate
// from the selection: deleting and submitting for audit work on ticked rows, while viewing and
// basic information use SelectedRow.
std::vector<int> CNetCaseHandler::CheckedRows() const
{
    std::vector<int> rows;
    if (!List())
        return rows;
    for (int r = 0; r < List()->rowCount(); ++r) {
        QTableWidgetItem* item = List()->item(r, 0);
        if (item && item->checkState() == Qt::Checked) {
            const int row = ResultRow(r);
            if (row >= 0)
                rows.push_back(row);
        }
    }
    return rows;
}

// Returns true for events it has dealt with and hands the rest to HandleQueryEvents. The three
// radio buttons are tested first because they report StateChanged, which the Command test further
// down would pass on.
bool CNetCaseHandler::OnPageEvent(const ui::KitEvent& event)
{
    QWidget* owner = TopWindow();
    const QString& name = event.senderName;
    if (event.id == ui::EventId::StateChanged &&
        (event.senderId == kRadioAnyState || event.senderId == kRadioChecked || event.senderId == kRadioReported)) {
        const bool checkedNow = (event.newState & ui::WndState::Check) != 0;
        // The exclusive-or keeps the bits that changed, so the message appears only when the check
        // bit goes from 0 to 1. A change in some other bit of a checked button stays silent.
        if (checkedNow && ((event.oldState ^ event.newState) & ui::WndState::Check)) {
            const QString text = event.senderId == kRadioAnyState  ? QStringLiteral("所有")
                                 : event.senderId == kRadioChecked ? QStringLiteral("已检查、未诊断")
                                                                   : QStringLiteral("已诊断");
            ui::MessageBox(owner, text, QStringLiteral("病历状态"));
        }
        return true;
    }
    if (event.id != ui::EventId::Command)
        return HandleQueryEvents(event);
    if (name == QLatin1String("btn_base_info")) {
        ShowBaseInfo();
    } else if (name == QLatin1String("btn_view")) {
        // With no row selected there is nothing to open.
        if (const int row = SelectedRow(); row >= 0)
            OpenCase(row);
    } else if (name == QLatin1String("btn_delete")) {
        DeleteCases();
    } else if (name == QLatin1String("btn_favorite")) {
        ui::MessageBox(owner, SelectedRow() < 0 ? QStringLiteral("请先选择一个病例") : QStringLiteral("收藏"),
                       QStringLiteral("收藏"));
    } else if (name == QLatin1String("btn_audit")) {
        SubmitForAudit();
    } else if (name == QLatin1String("btn_print")) {
        PrintList();
    } else if (name == QLatin1String("btn_signed_list")) {
        ExportSignOffSheet();
    } else if (name == QLatin1String("check_curr_dept_only")) {
        ui::MessageBox(owner, QStringLiteral("执行查询"), QStringLiteral("部门"));
    } else if (name == QLatin1String("btn_clear_input")) {
        ClearSearchInput();
        ui::MessageBox(owner, QStringLiteral("重新初始化输入"), QStringLiteral("清空"));
    } else if (name == QLatin1String("btn_query")) {
        QueryCases();
    } else if (auto* box = qobject_cast<QCheckBox*>(event.sender); !box || !ApplyCheckBoxRule(box)) {
        // Reached when the sender is not a check box, or is one ApplyCheckBoxRule does not know.
        // The null test stands first in the condition, so the rule never receives a null pointer.
        return HandleQueryEvents(event);
    }
    return true;
}

void CNetCaseHandler::OnItemDoubleClick(const ui::KitEvent& event)
{
    if (const int row = ResultRow(event.index); row >= 0)
        OpenCase(row);
}

void CNetCaseHandler::OnSelectionChanged(const ui::KitEvent& event)
{
    // An index outside the list becomes -1, on which ShowPreview returns at once and leaves the
    // earlier preview standing.
    ShowPreview(ResultRow(event.index));
}

// Brings the dependent boxes in line with the box just clicked. In the helper, an empty optional
// leaves the tick alone and changes only whether the box can be used. The result is false for an
// unknown box, so that the event can be passed on.
bool CNetCaseHandler::ApplyCheckBoxRule(QCheckBox* box)
{
    const auto set = [](QCheckBox* b, std::optional<bool> checked, bool enabled) {
        if (!b)
            return;
        if (checked)
            b->setChecked(*checked);
        b->setEnabled(enabled);
    };
    const bool on = box->isChecked();
    const std::vector<QCheckBox*> stateBoxes{primitive_, nonPrint_, nonAudit_, diagnosed_, audited_};
    if (box == allTypes_) {
        // Ticking the all-types box ticks and disables the single types; unticking it clears and
        // enables them. The all-states box does the same for the states.
        for (QCheckBox* b : typeBoxes_)
            set(b, on, !on);
    } else if (box == allStates_) {
        for (QCheckBox* b : stateBoxes)
            set(b, on, !on);
    } else if (box == primitive_) {
        // Here the ticks are kept and only the use of the boxes is blocked, so unticking
        // primitive_ brings back the earlier choices unchanged.
        for (QCheckBox* b : {allStates_, nonPrint_, nonAudit_, diagnosed_, audited_})
            set(b, std::nullopt, !on);
    } else if (box == nonAudit_) {
        set(audited_, std::nullopt, !on);
    } else if (box == audited_) {
        set(nonAudit_, std::nullopt, !on);
        set(diagnosed_, std::nullopt, !on);
    } else if (box == nonPrint_ || box == diagnosed_ ||
               std::find(typeBoxes_.begin(), typeBoxes_.end(), box) != typeBoxes_.end()) {
        // These boxes change no other box.
    } else {
        return false;
    }
    return true;
}

void CNetCaseHandler::ClearSearchInput()
{
    for (ECGDatePicker* picker : {dateFrom_, dateTo_})
        if (picker)
            picker->SetToday();
    for (QLineEdit* edit : edits_)
        edit->clear();
    // Works on a copy, so that typeBoxes_ does not grow by the seven boxes added here. Those may
    // be null, hence the test in the loop below.
    std::vector<QCheckBox*> boxes = typeBoxes_;
    for (QCheckBox* b : {allTypes_, allStates_, primitive_, nonPrint_, nonAudit_, diagnosed_, audited_})
        boxes.push_back(b);
    for (QCheckBox* b : boxes)
        if (b)
            b->setChecked(false);
    if (reportType_ && reportType_->count() > 0)
        reportType_->setCurrentIndex(0);
}

void CNetCaseHandler::ShowPreview(int row)
{
    QWidget* page = PageWindow();
    if (row < 0 || row >= Result().Count || !page)
        return;
    const ECGCheckListEx& r = Result().CheckLists[row];
    // The result structure only points to its texts, so this method owns the buffers for the
    // length of the call. make_unique fills them with zeros, so the texts stay empty if GetResult
    // writes nothing.
    auto diagnosis = std::make_unique<char16_t[]>(kEcgDiagnosisCapacity);
    auto feature = std::make_unique<char16_t[]>(kEcgFeatureCapacity);
    tagECGResult result{};
    result.Diagnosis = diagnosis.get();
    result.Feature = feature.get();
    requests_->GetResult(NetCaseFieldText(r.ApplicationId), result);
    // The later fromUtf16 calls get no length and read up to a zero. Forcing one into the last
    // place of each buffer keeps them inside it even when the text fills the whole capacity.
    diagnosis[kEcgDiagnosisCapacity - 1] = 0;
    feature[kEcgFeatureCapacity - 1] = 0;

    // Chooses the setter by the control's class and skips a name that is not found, so a layout
    // can use a label, a line edit or a plain text edit for a field, or leave it out.
    const auto setText = [page](const char* name, const QString& text) {
        QWidget* w = ui::FindChildByName(page, QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->setPlainText(text);
    };
    setText("net_case_fast_preview_item_index", QString::number(row));
    setText("net_case_fast_preview_status", StateName(r.State));
    setText("net_case_fast_preview_name", NetCaseField(r.PatientName));
    setText("net_case_fast_preview_sex", QString::fromStdString(GetSexName(r.Sex)));
    setText("net_case_fast_preview_age", NetCaseField(r.AgeText));
    setText("net_case_fast_preview_organization", NetCaseField(r.AdviceDept));
    setText("net_case_fast_preview_department", NetCaseField(r.AdviceDept));
    setText("net_case_fast_preview_check_department", NetCaseField(r.AdviceDept));
    setText("net_case_fast_preview_apply_date", NetCaseField(r.AdviceTimeText));
    setText("net_case_fast_preview_report_date", NetCaseField(r.ReportTimeText));
    setText("net_case_fast_preview_feature", QString::fromUtf16(feature.get()));
    setText("net_case_fast_preview_diagnosis", QString::fromUtf16(diagnosis.get()));
}

void CNetCaseHandler::OpenCase(int row)
{
    if (row < 0 || row >= Result().Count)
        return;
    // Only the application id is handed on. OpenServerCase fetches the details again, so the state
    // is judged on what the server returns then, not on the listed row.
    OpenServerCase(NetCaseFieldText(Result().CheckLists[row].ApplicationId), false, kNetCaseTitle);
}

// The refusals come before the download, so a refused case transfers no files. After the download
// the first matching route ends the method: custom document, the two special CheckItem kinds, then
// an ordinary record. The caption titles the messages shown here.
void CNetCaseHandler::OpenServerCase(const std::u16string& appId, bool forAudit, const QString& caption)
{
    QWidget* owner = TopWindow();
    auto fetched = std::make_unique<ECGCheckListEx>();
    auto patient = std::make_unique<tagECGPatient>();
    tagDeviceSet deviceSet{};
    requests_->GetDetailsAppInfo(appId, *fetched, *patient, deviceSet);

    // All three conditions must hold to refuse. Opening for audit, or with a session that is not
    // online, goes on to the lock test, which applies in both modes.
    if (fetched->State == 2 && requests_->Online() && !forAudit) {
        ui::MessageBox(owner, QStringLiteral("正在审核中的检查，不能从网络病历中打开"), caption);
        return;
    }
    int locked = 0;
    requests_->GetLockState(appId, CLoginUser::GetInstance().m_user.UserId, locked);
    if (locked != 0) {
        ui::MessageBox(owner, QStringLiteral("不能打开锁定的病历"), caption);
        return;
    }
    std::u16string path;
    int custom = 0;
    download_(*fetched, path, custom);
    // A custom flag with an empty path does not count as a document; such a case goes on to the
    // tests below.
    if (custom != 0 && !path.empty()) {
        OpenCustomFile(path);
        return;
    }
    // Stands before the file test near the end, so a case without a local file still reaches
    // longTerm_, whose notices can ask whether to download the data first.
    if (fetched->CheckItem == 9) {
        longTerm_(*fetched, *patient, deviceSet);
        return;
    }
    if (fetched->CheckItem == 10) {
        // No module of this program reviews blood-pressure recordings yet: say so, rather than
        // leave the double-click without an answer.
        ui::MessageBox(owner, QStringLiteral("动态血压模块不可用"), caption, ui::MB_ICONINFORMATION);
        return;
    }
    const fs::path record(platform::Utf16ToUtf8(path));
    std::error_code error;
    // With the error_code argument, is_regular_file reports a failed lookup as false and does not
    // throw, so an unreadable path ends in the same message as an absent file.
    if (path.empty() || !fs::is_regular_file(record, error)) {
        ui::MessageBox(owner, QStringLiteral("文件不存在"), caption);
        return;
    }
    // The record is opened first and in any case. A tab follows only for the type
    // EcgRecordType_Ecg and if openTab_ has been set.
    if (openRecord_(record, *fetched, *patient) == EcgRecordType_Ecg && openTab_)
        openTab_(NetCaseField(patient->FirstName), QString::fromStdString(record.string()));
}

void CNetCaseHandler::OpenCustomFile(const std::u16string& path)
{
    // A file from the server is opened as a document, never run.
    if (openDocument_)
        OpenDownloadedDocument(fs::path(platform::Utf16ToUtf8(path)), openDocument_);
}

void CNetCaseHandler::ShowBaseInfo()
{
    const int row = SelectedRow();
    if (row < 0) {
        ui::MessageBox(TopWindow(), QStringLiteral("请先选择一个病例"), QStringLiteral("基本信息"));
        return;
    }
    CPatientInfoDlg dialog(requests_);
    // Patients and CheckLists run in parallel, so the same index gives the patient and the
    // examination of one case. The callback repeats the query to refresh the list.
    dialog.SetRecords(&Result().Patients[row], &Result().CheckLists[row], [this] { QueryCases(); });
    runPatient_(dialog);
}

void CNetCaseHandler::DeleteCases()
{
    QWidget* owner = TopWindow();
    const std::vector<int> rows = CheckedRows();
    if (rows.empty()) {
        ui::MessageBox(owner, QStringLiteral("请先选择一个病例"), QStringLiteral("删除"));
        return;
    }
    if (ui::MessageBox(owner, QStringLiteral("选中%1个病历， 是否确认删除").arg(rows.size()), QStringLiteral("删除"),
                       ui::MB_YESNO) != ui::IDYES)
        return;
    // The ids are copied out before the first request, so the deletions do not depend on row
    // indices, which lose their meaning once the list is queried again.
    std::vector<std::u16string> ids;
    for (int row : rows)
        ids.push_back(NetCaseFieldText(Result().CheckLists[row].ApplicationId));
    // A failed deletion is reported and the loop goes on: if the second of three fails, the third
    // is still tried. The query afterwards shows what is left.
    for (const std::u16string& id : ids)
        if (const int code = requests_->DeleteCheck(id); code != 0)
            ui::MessageBox(owner, requests_->ErrorText(code), kNetCaseTitle, ui::MB_ICONERROR);
    QueryCases();
}

void CNetCaseHandler::SubmitForAudit()
{
    QWidget* owner = TopWindow();
    const std::vector<int> rows = CheckedRows();
    if (rows.empty()) {
        ui::MessageBox(owner, QStringLiteral("请先选择一个病例"), QStringLiteral("审核"));
        return;
    }
    const tagUserInfo user = CLoginUser::GetInstance().m_user;
    std::vector<tagDepartmentInfo> departments;
    std::vector<tagUserInfo> doctors;
    requests_->GetDepartmentList(user.HospitalId, departments);
    requests_->GetAuditDoctors(user.HospitalId, doctors);
    // Without doctors there is nobody to choose, so the method ends before the dialog is built.
    if (doctors.empty()) {
        ui::MessageBox(owner, QStringLiteral("当前没有可审核的医生"), QStringLiteral("审核"));
        return;
    }
    CAuditDlg dialog;
    // Both lists are moved into the dialog, so the local vectors must not be read after this line.
    dialog.SetLists(std::move(departments), std::move(doctors));
    if (runAudit_(dialog) != ui::IDOK)
        return;
    std::vector<std::u16string> ids;
    for (int row : rows)
        ids.push_back(NetCaseFieldText(Result().CheckLists[row].ApplicationId));
    // Each case goes to every chosen doctor: three cases and two doctors make six requests. If no
    // doctor was chosen none is sent, and the list is still refreshed.
    for (const std::u16string& id : ids)
        for (int doctor : dialog.ChosenDoctors())
            requests_->SubmitPendingApplication(id, doctor);
    QueryCases();
}

void CNetCaseHandler::OnTreeSelectionChanged(const ui::KitEvent& event)
{
    QTreeWidgetItem* item = event.treeItem;
    // Only an item without children brings up its text; selecting a parent item does nothing.
    if (item && item->childCount() == 0)
        ui::MessageBox(TopWindow(), item->text(0), QStringLiteral("网络病例"));
}

}  // namespace workstation::pages
