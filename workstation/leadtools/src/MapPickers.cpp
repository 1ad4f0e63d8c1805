// The stored-map selection and the association dialogs.
#include <WorkstationLeadTools/MapPickers.h>
#include <WorkstationControls/ColumnFit.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/Text.h>
#include <platform/ui/Animation.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// Lists examinations page by page and lets the user either take one as a stored map or give its
// patient to the current record. CMapCaseListDlg runs the query and fills the table; the derived
// dialogs supply the date range, columns, row texts and close button, and decide what a double
// click on a row does. RunQuery replaces the stored results as a whole, so a row number has
// meaning only until the next successful query. Both kinds of choice pass through
// FetchUsableExamination, which refuses locked examinations. CAssociateMapDlg opens the chosen
// association dialog and closes after it.
template <std::size_t N>
QString PickerField(const char16_t (&field)[N])
{
    return QString::fromStdU16String(std::u16string(field, platform::FieldLength(field, N)));
}

template <std::size_t N>
std::u16string FieldU16(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// The field is cleared in full and at most N - 1 units are copied, so it always ends in zero and a
// longer text is cut. A field of 4 would keep DES of DESC.
template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

QuerySystemTime QueryTime(const QDate& date, uint16_t hour, uint16_t minute, uint16_t second)
{
    // Qt counts the days from Monday = 1 to Sunday = 7; the remainder turns Sunday into 0 and
    // leaves the others alone.
    return QuerySystemTime{uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.dayOfWeek() % 7),
                           uint16_t(date.day()),  hour, minute, second, 0};
}

// Without the picker or its calendar, today stands in, so a query still has a date.
QDate PickerDate(const platform::ui::HostDialog& dialog, const char* name)
{
    auto* picker = dialog.FindChildByName<ECGDatePicker>(QLatin1String(name));
    if (picker != nullptr && picker->Calendar() != nullptr) return picker->Calendar()->Date();
    return QDate::currentDate();
}

}  // namespace

// Rounds up, so a partly filled last page counts. With 100 rows per page, 201 rows would make 3
// pages; a total of zero or less makes none.
int MapQueryPages(int total)
{
    return total > 0 ? (total + kMapQueryPageSize - 1) / kMapQueryPageSize : 0;
}

// Both end days are included in full, from 00:00:00 to 23:59:59, so equal dates cover one whole
// day. A negative page becomes 0.
void MakeMapQuery(tagQueryConditon& condition, const QDate& begin, const QDate& end, int page)
{
    // The caller's structure is reset first, so nothing from an earlier query stays in fields not
    // set here.
    condition = tagQueryConditon{};
    condition.CheckBeginTime = QueryTime(begin, 0, 0, 0);
    condition.CheckEndTime = QueryTime(end, 23, 59, 59);
    condition.PageIndex = std::max(page, 0);
    condition.PageSize = kMapQueryPageSize;
    SetField(condition.OrderField, u"AdviceTime");
    SetField(condition.Order, u"DESC");
    condition.CheckItem = 4095;
    condition.State = 4095;
}

QString SexText(int sex)
{
    // Shown in the lists and the comparison's patient line, in the interface language.
    switch (sex) {
    case 0: return platform::ui::Translate(QStringLiteral("未知"));
    case 1: return platform::ui::Translate(QStringLiteral("男"));
    case 2: return platform::ui::Translate(QStringLiteral("女"));
    // An unlisted code gives an empty text, which differs from the text for code 0.
    default: return QString();
    }
}

// The three outputs may already be filled when the result is false, so callers use them only after
// true.
bool FetchUsableExamination(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                            tagDeviceSet& deviceSet)
{
    CItSession& session = CItSession::GetInstance();
    if (session.GetDetailsAppInfo(appId, row, patient, deviceSet) != kRequestOk) return false;
    // State 2 rules the examination out only while m_online is non-zero; otherwise the lock
    // decides.
    if (row.State == 2 && session.m_online != 0) return false;
    int locked = 0;
    // If the lock state cannot be read, the examination is treated as not usable.
    if (session.GetLockState(appId, CLoginUser::GetInstance().m_user.UserId, locked) != kRequestOk) return false;
    return locked == 0;
}

// ---- the list dialogs ----

CMapCaseListDlg::CMapCaseListDlg(const QString& layout, const QString& listName, QWidget* parent)
    : platform::ui::HostDialog(layout, parent),
      listName_(listName),
      checkLists_(100),
      patients_(100),
      deviceSets_(100),
      results_(100)
{
}

CMapCaseListDlg::~CMapCaseListDlg() = default;

// Looks up the list and the page bar by name. Either may be missing from a layout, so the other
// methods test both pointers before using them. No query runs here; CAssociateListDlg adds one.
void CMapCaseListDlg::OnInitDialog()
{
    list_ = FindChildByName<QTableWidget>(listName_);
    pageBar_ = FindChildByName<SListPageBar>(QStringLiteral("page_bar"));
    if (list_) {
        // The columns come from the derived dialog. During construction the call could not reach
        // its override, so they are asked for here.
        const auto columns = Columns();
        list_->setColumnCount(int(columns.size()));
        QStringList titles;
        for (const auto& column : columns) titles << platform::ui::Translate(column.first);  // in the interface language
        list_->setHorizontalHeaderLabels(titles);
        for (int i = 0; i < int(columns.size()); ++i)
            list_->setColumnWidth(i, ColumnWidthForHeading(*list_, i < titles.size() ? titles[i] : QString(),
                                                           columns[size_t(i)].second));
        list_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Without this a double click could open a cell editor, while here it is the gesture that
        // chooses a row.
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->verticalHeader()->hide();
    }
}

// Ends with 1 whether or not something was chosen, so the outcome has to be read from the dialog's
// own fields.
void CMapCaseListDlg::CloseAnimated()
{
    EndDialog(1);
    AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_CENTER);
}

// Derived dialogs handle their own buttons first and pass the rest on to here. True means the
// event was handled, even if the query it started failed.
bool CMapCaseListDlg::OnEvent(const platform::ui::KitEvent& event)
{
    using namespace platform::ui;
    if (event.id == EventId::Command && IsCloseButton(event.senderName)) return CloseAnimated(), true;
    // The sender is compared so that a double click in some other list does not choose a row here.
    if (event.id == EventId::ListDblClick && list_ && event.sender == list_.data()) return ChooseRow(event.index), true;
    if (pageBar_ && event.sender == pageBar_.data()) {
        switch (event.id) {
        case EventPageFirst:
        case EventPageLast:
        case EventPagePrev:
        case EventPageNext:
        // RunQuery takes the page from the bar's currPage, so all five page events can share the
        // same call.
        case EventPageGo: RunQuery(); return true;
        case EventPageCheckAll:
            // Reaches only the rows now in the table, not those on other pages. The box sits on
            // the item in column 0.
            if (list_)
                for (int row = 0; row < list_->rowCount(); ++row)
                    if (QTableWidgetItem* item = list_->item(row, 0))
                        item->setCheckState(event.code != 0 ? Qt::Checked : Qt::Unchecked);
            return true;
        default: return false;
        }
    }
    return false;
}

// Empties only the table; the stored results and the page bar stay as they are until the next
// successful query.
void CMapCaseListDlg::ClearList()
{
    if (list_) list_->setRowCount(0);
}

// Derived dialogs append to these three texts, so their Columns() must begin with index, name and
// sex. The index counts from 0 on each page.
QStringList CMapCaseListDlg::RowTexts(int i) const
{
    const ECGCheckListEx& row = checkLists_[size_t(i)];
    return {QString::number(i), PickerField(row.PatientName), SexText(row.Sex)};
}

// The answer goes into local buffers and replaces the members only on success. After a failure the
// old rows, counts and table are still in place and still match each other.
bool CMapCaseListDlg::RunQuery()
{
    QDate begin, end;
    QueryRange(begin, end);
    tagQueryConditon condition;
    // Without a page bar the first page is asked for.
    MakeMapQuery(condition, begin, end, pageBar_ ? pageBar_->currPage : 0);
    lastQuery_ = condition;
    // The result structure carries bare pointers, so each buffer needs room for at least the page
    // size asked for.
    std::vector<ECGCheckListEx> rows(checkLists_.size());
    std::vector<tagECGPatient> patients(patients_.size());
    std::vector<tagDeviceSet> deviceSets(deviceSets_.size());
    std::vector<char16_t> diagnoses(checkLists_.size() * kEcgDiagnosisCapacity, 0);
    tagQueryResult result{0, 0, rows.data(), patients.data(), deviceSets.data(), diagnoses.data()};
    if (CItSession::GetInstance().GetApplicationList(condition, result) != kRequestOk) return false;
    checkLists_ = std::move(rows);
    patients_ = std::move(patients);
    deviceSets_ = std::move(deviceSets);
    // The count comes from outside and bounds the loop below; clamping keeps a negative or
    // oversized value from running past the row buffers.
    rows_ = std::clamp(result.Count, 0, kMapQueryPageSize);
    total_ = std::max(result.Total, 0);
    if (pageBar_) pageBar_->SetTotal(MapQueryPages(total_), total_);
    if (list_) {
        // The old rows go first, so a shorter page leaves none of them behind.
        list_->setRowCount(0);
        for (int i = 0; i < rows_; ++i) {
            list_->insertRow(i);
            const QStringList texts = RowTexts(i);
            // Stops at the shorter of the two, so a text without a column is dropped.
            for (int c = 0; c < texts.size() && c < list_->columnCount(); ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                // Setting a check state is what makes Qt show a box on the item; the page bar's
                // check-all later switches it.
                if (c == 0) item->setCheckState(Qt::Unchecked);
                // The table takes ownership of the item and deletes it with its row.
                list_->setItem(i, c, item);
            }
        }
    }
    return true;
}

// ---- stored-map selection ----

CSelectMapDlg::CSelectMapDlg(int value, QWidget* parent)
    : CMapCaseListDlg(QStringLiteral("LAYOUT:page_SelectMap"), QStringLiteral("SelectMapDataList"), parent), value_(value)
{
}

bool CSelectMapDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        if (event.senderName == QLatin1String("SelectMapQueryBtn")) {
            // An earlier choice is forgotten before the new search, so closing the dialog
            // afterwards yields an empty path.
            path_.clear();
            acquired_.clear();
            // RunQuery keeps the old rows when it fails; clearing first makes a failed search show
            // an empty list.
            ClearList();
            RunQuery();
            return true;
        }
        if (event.senderName == QLatin1String("SelectMapClearBtn")) {
            path_.clear();
            acquired_.clear();
            ClearList();
            return true;
        }
    }
    return CMapCaseListDlg::OnEvent(event);
}

void CSelectMapDlg::QueryRange(QDate& begin, QDate& end) const
{
    begin = PickerDate(*this, "SelectMapConditionCheckDateStart");
    end = PickerDate(*this, "SelectMapConditionCheckDateEnd");
}

// Four headings for the three common texts and the acquisition time that RowTexts adds; the order
// of the two methods must agree.
std::vector<std::pair<QString, int>> CSelectMapDlg::Columns() const
{
    return {{QStringLiteral("索引"), 50}, {QStringLiteral("姓名"), 100}, {QStringLiteral("性别"), 50},
            {QStringLiteral("检查日期"), 150}};
}

QStringList CSelectMapDlg::RowTexts(int i) const
{
    return CMapCaseListDlg::RowTexts(i) << PickerField(Row(i).CollectTimeText);
}

bool CSelectMapDlg::IsCloseButton(const QString& name) const
{
    return name == QLatin1String("SelectMapBtnClose");
}

// A row that is not usable, or whose download is not a record file, leaves the dialog open so that
// another can be chosen.
void CSelectMapDlg::ChooseRow(int row)
{
    if (row < 0 || row >= RowCount()) {
        // Outside the rows: closes with nothing chosen.
        path_.clear();
        acquired_.clear();
        CloseAnimated();
        return;
    }
    ECGCheckListEx full{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    const std::u16string id = FieldU16(Row(row).ApplicationId);
    if (!FetchUsableExamination(id, full, patient, deviceSet)) return;
    std::u16string path;
    int custom = 0;
    // Only a downloaded record file is a map.
    if (CItMgrFiles::GetInstance().DownloadCaseFiles(full, path, custom) != kDownloadRecordFile || path.empty()) return;
    // Both values are set together, and only after every check has passed, so the path and the
    // time belong to the same row.
    path_ = std::filesystem::path(path);
    acquired_ = FieldU16(Row(row).CollectTimeText);
    EndDialog(1);
}

// Both are empty when nothing was chosen or when a new search or a clear dropped the choice.
void CSelectMapDlg::GetSelection(std::filesystem::path& path, std::u16string& acquired) const
{
    path = path_;
    acquired = acquired_;
}

// ---- association ----

CAssociateListDlg::CAssociateListDlg(CItCaseRecord& record, const QString& layout, const QString& listName,
                                     QWidget* parent)
    : CMapCaseListDlg(layout, listName, parent), record_(record)
{
}

void CAssociateListDlg::OnInitDialog()
{
    // The base must run first: it finds the list and the page bar that RunQuery fills.
    CMapCaseListDlg::OnInitDialog();
    // The list dialogs open with the first page.
    RunQuery();
}

// Gives the record the patient of the chosen examination and writes the record to its file.
// associated_ becomes true only after that file was saved. A row outside the list does nothing
// here, whereas the stored-map dialog closes.
void CAssociateListDlg::ChooseRow(int row)
{
    associated_ = false;
    if (row < 0 || row >= RowCount()) return;
    ECGCheckListEx full{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    if (!FetchUsableExamination(FieldU16(Row(row).ApplicationId), full, patient, deviceSet)) return;
    // The map changes its patient for good: the physician confirms it first.
    const QString text = platform::ui::Translate(QStringLiteral("是否将当前图谱关联到病人“%1”？")).arg(PickerField(Row(row).PatientName));
    // Any answer other than yes leaves the record untouched and the list open.
    if (platform::ui::MessageBox(this, text, QStringLiteral("关联图谱"),
                                 platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES)
        return;
    const std::filesystem::path file = record_.GetFilePath();
    // Without a file the change could not be stored, so the patient is not replaced in memory
    // either.
    if (file.empty()) return;
    const tagECGPatient kept = record_.Patient;
    // The new patient has to be in the record before SaveFile writes it, so the old one is kept
    // aside for a failed save.
    record_.Patient = patient;
    if (record_.SaveFile(file) != kCaseOk) {
        // Nothing was written: the record keeps its patient too.
        record_.Patient = kept;
        return;
    }
    associated_ = true;
    CloseAnimated();
}

CAssociateExistingPatientsDlg::CAssociateExistingPatientsDlg(CItCaseRecord& record, QWidget* parent)
    : CAssociateListDlg(record, QStringLiteral("LAYOUT:page_AssociateExistingPatients"),
                        QStringLiteral("AssociateExistingPatientsDataList"), parent)
{
}

// The range is fixed from 1900 to today; the user sets no dates in this dialog.
void CAssociateExistingPatientsDlg::QueryRange(QDate& begin, QDate& end) const
{
    begin = QDate(1900, 1, 1);
    end = QDate::currentDate();
}

std::vector<std::pair<QString, int>> CAssociateExistingPatientsDlg::Columns() const
{
    return {{QStringLiteral("索引"), 50}, {QStringLiteral("姓名"), 100}, {QStringLiteral("性别"), 50},
            {QStringLiteral("年龄"), 50}, {QStringLiteral("检查日期"), 150}};
}

// Age and acquisition time follow the three common texts, matching the five headings in Columns().
QStringList CAssociateExistingPatientsDlg::RowTexts(int i) const
{
    return CMapCaseListDlg::RowTexts(i) << PickerField(Row(i).AgeText) << PickerField(Row(i).CollectTimeText);
}

bool CAssociateExistingPatientsDlg::IsCloseButton(const QString& name) const
{
    return name == QLatin1String("AssociateExistingPatientsBtnClose");
}

CAssociateExistingReportsDlg::CAssociateExistingReportsDlg(CItCaseRecord& record, QWidget* parent)
    : CAssociateListDlg(record, QStringLiteral("LAYOUT:page_AssociateExistingReports"),
                        QStringLiteral("AssociateExistingReportsDataList"), parent)
{
}


// Unlike the stored-map dialog, the query button does not clear the list first, so a failed query
// leaves the earlier rows on show.
bool CAssociateExistingReportsDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        if (event.senderName == QLatin1String("AssociateExistingReportsQueryBtn")) return RunQuery(), true;
        if (event.senderName == QLatin1String("AssociateExistingReportsClearBtn")) return ClearList(), true;
    }
    return CAssociateListDlg::OnEvent(event);
}

// The pickers are read at every query, page turns included, so a changed date already takes effect
// when the user moves to another page.
void CAssociateExistingReportsDlg::QueryRange(QDate& begin, QDate& end) const
{
    begin = PickerDate(*this, "AssociateExistingReportsConditionCheckDateStart");
    end = PickerDate(*this, "AssociateExistingReportsConditionCheckDateEnd");
}

std::vector<std::pair<QString, int>> CAssociateExistingReportsDlg::Columns() const
{
    return {{QStringLiteral("索引"), 50}, {QStringLiteral("姓名"), 100}, {QStringLiteral("性别"), 50},
            {QStringLiteral("年龄"), 50}, {QStringLiteral("单位"), 150},  {QStringLiteral("检查日期"), 150}};
}

QStringList CAssociateExistingReportsDlg::RowTexts(int i) const
{
    // The unit column shows the acquisition time as well: the rows carry no unit.
    const QString acquired = PickerField(Row(i).CollectTimeText);
    // Appends three texts to the common three, so the row fills all six columns; the time goes
    // into the fifth and the sixth.
    return CMapCaseListDlg::RowTexts(i) << PickerField(Row(i).AgeText) << acquired << acquired;
}

bool CAssociateExistingReportsDlg::IsCloseButton(const QString& name) const
{
    return name == QLatin1String("AssociateExistingReportsBtnClose");
}

CAssociateNewPatientDlg::CAssociateNewPatientDlg(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_AssociateNewPatient"), parent)
{
}

// Only commands from the listed names are answered with true; every other event is returned as not
// handled.
bool CAssociateNewPatientDlg::OnEvent(const platform::ui::KitEvent& event)
{
    static const char* const kClosers[] = {"AssociateNewPatientCloseBtn", "AssociateNewPatientClearBtn",
                                           "AssociateNewPatientSaveBtn", "AssociateNewPatientBtnClose"};
    if (event.id != platform::ui::EventId::Command) return false;
    for (const char* name : kClosers)
        if (event.senderName == QLatin1String(name)) {
            EndDialog(1);
            AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_CENTER);
            return true;
        }
    return false;
}

CAssociateMapDlg::CAssociateMapDlg(CItCaseRecord& record, QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_AssociateMap"), parent), record_(record)
{
    // The way a chosen dialog is run is kept in a replaceable function; by default it runs modally
    // with this dialog as its owner.
    RunWay = [this](platform::ui::HostDialog& dialog) { dialog.RunModal(this); };
}

// Runs the chosen dialog to its end and then closes this one too, whatever came of it. An unknown
// command returns false before the close.
bool CAssociateMapDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    const QString& name = event.senderName;
    const auto close = [this] {
        EndDialog(1);
        AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_CENTER);
    };
    if (name == QLatin1String("AssociateExistingReportsBtn")) {
        // The dialog lives only inside this branch, so RunWay must be finished with it when it
        // returns.
        CAssociateExistingReportsDlg dialog(record_);
        RunWay(dialog);
    } else if (name == QLatin1String("AssociateExistingPatientsBtn")) {
        CAssociateExistingPatientsDlg dialog(record_);
        RunWay(dialog);
    } else if (name == QLatin1String("AssociateNewPatientBtn")) {
        CAssociateNewPatientDlg dialog;
        RunWay(dialog);
    } else if (name != QLatin1String("AssociateMapBtnClose") && name != QLatin1String("AssociateCancelBtn")) {
        return false;
    }
    // Reached by the three choices as well as by the close and cancel buttons.
    close();
    return true;
}

}  // namespace workstation
