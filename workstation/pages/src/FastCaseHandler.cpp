/*
 * Steps through a list of cases, by hand or in a timed run, showing measurements and waves and
 * saving reports. A query fills the list; double click, view, save and the run then lead to
 * OpenRow, which fetches, locks and displays one case. OpenRow forgets the previous openId_, so
 * UnlockOpen has to give that case's lock back first. The run's worker thread only keeps time: it
 * posts the page steps to receiver_, and running_, openedStep_ and run_ tie the two threads
 * together.
 */
#include <WorkstationPages/FastCaseHandler.h>

#include "PageActions.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <platform/ui/Translator.h>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <chrono>
#include <filesystem>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kFastCaseTitle = QStringLiteral("快速病历");
const QString kRunText = QStringLiteral("运行");
const QString kPauseText = QStringLiteral("暂停");
const QString kLastRowText = QStringLiteral("已经是最后一条");
const QString kNoticeCaption = QStringLiteral("提示");

constexpr uint32_t kStateReported = 4;
constexpr int32_t kAllStates = 0xFFF;
// 0xFEF is 0xFFF without 0x10, that is without bit 4, and 4 is the value of kStateReported.
constexpr int32_t kAllButReported = 0xFEF;
constexpr int kFastCaseCheckItemHolter = 9;
constexpr int kFastCaseCheckItemAbp = 10;
constexpr uint32_t kStateAuditing = 2;
// Save mode of a report: the result with the logged-in user as its report doctor.
constexpr int kSaveModeReport = 1;

// The texts of the case display.
const char* const kCaseTexts[] = {"txt_patient_name", "txt_patient_sex", "txt_patient_age", "edt_hr", "edt_ea",
                                  "edt_pt", "edt_PRi", "edt_QRSt", "edt_QTi", "edt_QTc", "edt_Rv5", "edt_Sv1",
                                  "edt_R+S"};

QString FastCaseLangText(int number)
{
    return QString::fromUtf8(CLangText::GetInstance().GetText(number));
}

void SetControlText(QWidget* root, const char* name, const QString& text)
{
    QWidget* control = root ? ui::FindChildByName<QWidget>(root, QLatin1String(name)) : nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

int LoggedInUserId()
{
    return CLoginUser::GetInstance().m_user.UserId;
}

// The desktop's handler for a downloaded custom file, as the network-case page opens it.
bool OpenWithDesktop(const QString& path)
{
    return OpenDownloadedDocument(std::filesystem::path(path.toStdString()), nullptr);
}

}  // namespace

CFastCaseHandler::CFastCaseHandler()
    : CCaseListPage(kFastCaseTitle, "fast_case_listctrl"), openCustom_(OpenWithDesktop), receiver_(std::make_unique<QObject>())
{
    pageSize_ = kFastCasePageSize;
}

CFastCaseHandler::~CFastCaseHandler()
{
    // The worker's queued steps die with the receiver; the worker itself is waited for.
    running_ = 0;
    // The order matters: clearing running_ ends the worker's waits, the join outlasts its last
    // Post, and only then may receiver_ go, since Post reads it on the worker thread.
    if (worker_.joinable())
        worker_.join();
    receiver_.reset();
    if (auto* shown = static_cast<CDlgAnalysisWava*>(waveWindow_.data()); shown && shown->Panel() == panel_.get())
        shown->SetPanel(nullptr);
}

std::vector<int> CFastCaseHandler::PageColumns() const
{
    return {120, 102, 103, 104, 100, 118};
}

QString CFastCaseHandler::CellText(int columnId, int row, int position) const
{
    switch (columnId) {
    case 120: {
        const int page = PageBar() ? PageBar()->currPage : 0;
        return QString::number(RunningRowNumber(pageSize_, page, position));
    }
    case 100: case 102: case 103: case 104: case 107: case 113: case 114: case 116:
        return ColumnSourceText(columnId, row);
    default:
        return {};
    }
}

PageQueryValues CFastCaseHandler::QueryValues() const
{
    PageQueryValues values;
    values.checkItem = kAllStates;
    values.state = includeDiagnosed_ ? kAllStates : kAllButReported;
    return values;
}

// The range covers whole days, from 00:00:00 to 23:59:59, so the same date in both pickers means
// that one day. A picker missing from the page leaves its end of the condition as it was.
void CFastCaseHandler::CompleteCondition(tagQueryConditon& condition) const
{
    QWidget* page = PageWindow();
    if (!page)
        return;
    if (auto* begin = ui::FindChildByName<ECGDatePicker>(page, QStringLiteral("btn_date_begin")))
        condition.CheckBeginTime = AtTime(begin->Calendar()->Date(), 0, 0, 0);
    if (auto* end = ui::FindChildByName<ECGDatePicker>(page, QStringLiteral("btn_date_end")))
        condition.CheckEndTime = AtTime(end->Calendar()->Date(), 23, 59, 59);
}

void CFastCaseHandler::OnInitPage()
{
    for (const char* name : {"btn_init", "btn_run", "btn_fast_forward", "btn_view"})
        EnableButton(name, false);
    EnableButton("btn_save", true);
    diagnosisMix_ = 0;
    currentRow_ = -1;
    if (PageBar()) {
        PageBar()->currPage = 0;
        PageBar()->SetTotal(0, 0);
    }
    if (List())
        List()->setRowCount(0);
    ShowCaseInfo(nullptr, -1);
    SetRunLabel(kRunText);
    running_ = 0;
}

bool CFastCaseHandler::OnPageEvent(const ui::KitEvent& event)
{
    const QString& name = event.senderName;
    if (event.id == ui::EventId::StateChanged && name == QLatin1String("chk_icld_diagnose")) {
        // Nothing is queried here: the new value takes effect with the next query, in QueryValues
        // and CountDiagnosed.
        const bool now = event.newState & ui::WndState::Check;
        const bool before = event.oldState & ui::WndState::Check;
        if (now && !before)
            includeDiagnosed_ = 1;
        else if (before && !now)
            includeDiagnosed_ = 0;
        return true;
    }
    if (event.id == ui::EventId::Command) {
        if (name == QLatin1String("btn_init")) return true;
        if (name == QLatin1String("btn_run")) { ToggleRun(); return true; }
        if (name == QLatin1String("btn_fast_forward")) { FastForward(); return true; }
        if (name == QLatin1String("btn_view")) { ViewCurrent(); return true; }
        if (name == QLatin1String("btn_save")) { SaveAndNext(); return true; }
        if (name == QLatin1String("btn_query")) { ResetAndQuery(); return true; }
        return false;
    }
    return HandleQueryEvents(event);  // paging (Reload) and check-all
}

void CFastCaseHandler::OnItemDoubleClick(const ui::KitEvent& event)
{
    const int listRow = event.index;
    const int row = listRow < ListRows() ? ResultRowOf(List(), listRow, Result().Count) : -1;
    if (row < 0)
        return;
    if (!openId_.empty() && FieldText(Result().CheckLists[row].ApplicationId).toStdU16String() == openId_)
        return;
    // The old lock goes back first, because OpenRow clears openId_ and with it the note of which
    // case to unlock.
    UnlockOpen();
    OpenRow(listRow);
}

void CFastCaseHandler::OnSelectionChanged(const ui::KitEvent& event)
{
    if (event.index >= 0 && event.index < ListRows())
        currentRow_ = event.index;
}

// Counts the rows present in both the widget and the result, so an index below it fits either: 20
// widget rows over 15 results give 15.
int CFastCaseHandler::ListRows() const
{
    return List() ? std::min(List()->rowCount(), Result().Count) : 0;
}

void CFastCaseHandler::EnableButton(const char* name, bool enabled)
{
    if (QWidget* page = PageWindow())
        if (auto* button = ui::FindChildByName<QWidget>(page, QLatin1String(name)))
            button->setEnabled(enabled);
}

void CFastCaseHandler::SetRunLabel(const QString& text)
{
    SetControlText(PageWindow(), "txt_btn_run", platform::ui::Translate(text));  // the run state in the interface language
}

void CFastCaseHandler::SelectListRow(int row)
{
    if (List() && row >= 0 && row < List()->rowCount())
        List()->selectRow(row);
}

// The run is stopped before anything else, because its worker was started with the row count of
// the old result.
void CFastCaseHandler::QueryAndFill()
{
    StopRun();
    if (List())
        List()->setRowCount(0);
    ShowCaseInfo(nullptr, -1);
    SetRunLabel(kRunText);
    running_ = 0;
    QueryCasesShort();
    FillRows();
    CountDiagnosed();
    if (QWidget* page = PageWindow())
        if (auto* count = ui::FindChildByName<QLabel>(page, QStringLiteral("fcase_txt_case_count")))
            count->setText(platform::ui::Translate(QStringLiteral("总计%1条，共%2页")).arg(Result().Total).arg(PageBar() ? PageBar()->totalPages : 0));
    EnableButton("btn_init", diagnosisMix_ != 1);
    EnableButton("btn_fast_forward", false);
    // Running and viewing need rows to work on.
    EnableButton("btn_run", ListRows() > 0);
    EnableButton("btn_view", ListRows() > 0);
}

// Gives 2 when each row is reported, 1 when reported and other rows are mixed, 0 when none is
// reported: three reported rows and two others give 1. An empty result keeps the old value, unless
// includeDiagnosed_ is off, which forces 0.
void CFastCaseHandler::CountDiagnosed()
{
    int reported = 0;
    int others = 0;
    for (int r = 0; r < Result().Count; ++r)
        (Result().CheckLists[r].State == kStateReported ? reported : others) += 1;
    if (reported > 0 && others == 0)
        diagnosisMix_ = 2;
    else if (reported > 0)
        diagnosisMix_ = 1;
    else if (others > 0)
        diagnosisMix_ = 0;
    if (!includeDiagnosed_)
        diagnosisMix_ = 0;
}

void CFastCaseHandler::ResetAndQuery()
{
    diagnosisMix_ = 0;
    currentRow_ = -1;
    pageSize_ = kFastCasePageSize;
    if (PageBar()) {
        PageBar()->currPage = 0;
        PageBar()->SetTotal(0, 0);
    }
    QueryAndFill();
}

void CFastCaseHandler::Reload()
{
    QueryAndFill();
}

// The row is a result row, not a list row. A null result or a row outside the result empties the
// whole display, which is how callers clear it.
void CFastCaseHandler::ShowCaseInfo(const tagECGResult* result, int row)
{
    QWidget* page = PageWindow();
    if (!result || row < 0 || row >= Result().Count) {
        for (const char* name : kCaseTexts)
            SetControlText(page, name, QString());
        return;
    }
    SetControlText(page, "txt_patient_name", ColumnSourceText(102, row));
    SetControlText(page, "txt_patient_age", ColumnSourceText(104, row));
    SetControlText(page, "txt_patient_sex", ColumnSourceText(103, row));
    const tagECGMeasurements& m = result->Measurements;
    const auto whole = [](int value) { return QString::number(value); };
    SetControlText(page, "edt_hr", whole(m.Rate));
    SetControlText(page, "edt_ea", whole(m.QRSAxes));
    SetControlText(page, "edt_pt", whole(m.PDuration));
    SetControlText(page, "edt_PRi", whole(m.PRInterval));
    SetControlText(page, "edt_QRSt", whole(m.QRSDuration));
    SetControlText(page, "edt_QTi", whole(m.QTInterval));
    SetControlText(page, "edt_QTc", whole(m.QTcInterval));
    SetControlText(page, "edt_Rv5", QString::asprintf("%.2f", double(m.RV5)));
    SetControlText(page, "edt_Sv1", QString::asprintf("%.2f", double(m.SV1)));
    // The sum is taken before rounding, so it can differ in the last digit from the two fields
    // above: 1.004 and 1.004 show as 1.00 each but 2.01 together.
    SetControlText(page, "edt_R+S", QString::asprintf("%.2f", double(m.RV5) + double(m.SV1)));
}

// How far this gets decides what counts as open. A return before openId_ is cleared keeps the
// former case; a custom file leaves no case open; once openId_ is set, the new case counts as open
// even if its record cannot be loaded.
void CFastCaseHandler::OpenRow(int listRow)
{
    // After a header sort the list row and the result row differ: the row's item data tells.
    const int row = listRow < ListRows() ? ResultRowOf(List(), listRow, Result().Count) : -1;
    if (row < 0)
        return;
    CItSession& session = CItSession::GetInstance();
    const std::u16string appId = FieldText(Result().CheckLists[row].ApplicationId).toStdU16String();
    ECGCheckListEx fetched{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    const int code = session.GetDetailsAppInfo(appId, fetched, patient, deviceSet);
    if (code != kRequestOk) {
        // Nothing of the examination came back: an empty record must not be downloaded or locked.
        ui::MessageBox(TopWindow(), ErrorText(code), kFastCaseTitle, ui::MB_ICONERROR);
        return;
    }
    if (fetched.State == kStateAuditing && session.m_online) {
        ui::MessageBox(TopWindow(), FastCaseLangText(277), kFastCaseTitle, ui::MB_OK);
        return;
    }
    openId_.clear();
    openLockedElsewhere_ = false;
    // A case locked elsewhere is still opened after a notice, but this page then neither locks it
    // nor, in UnlockOpen, unlocks it.
    int lockedElsewhere = 0;
    session.GetLockState(appId, LoggedInUserId(), lockedElsewhere);
    if (lockedElsewhere)
        ui::MessageBox(TopWindow(), FastCaseLangText(292), kFastCaseTitle, ui::MB_OK);

    std::u16string path;
    int customFile = 0;
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    // Whether the record file arrived is told by the file itself, tested below.
    static_cast<void>(files.DownloadCaseFiles(fetched, path, customFile));
    if (customFile) {
        OpenCustomFile(QString::fromStdU16String(path));
        return;
    }
    openId_ = appId;
    openLockedElsewhere_ = lockedElsewhere != 0;
    if (fetched.CheckItem == kFastCaseCheckItemHolter || fetched.CheckItem == kFastCaseCheckItemAbp)
        return;
    std::error_code error;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::exists(file, error)) {
        ui::MessageBox(TopWindow(), FastCaseLangText(143), kFastCaseTitle, ui::MB_OK);
        return;
    }
    // Loading goes into a local object first, so a file that fails to load leaves the record on
    // display intact.
    auto record = std::make_unique<CItCaseRecord>();
    if (record->LoadFile(file) != kCaseOk)
        return;  // the display and the waves stay as they were
    ShowCaseInfo(&record->Result, row);
    if (!openLockedElsewhere_)
        session.LockApplication(appId, LoggedInUserId());
    CItCaseRecord& current = files.CurrentCase();
    current.Check = fetched;
    current.Patient = patient;
    openRow_ = fetched;
    openPatient_ = patient;
    ShowWaves(*record);
    // Moving the pointer keeps the record at its address, so the panel built from it above is not
    // affected. The former record is destroyed only here, after ShowWaves has replaced the former
    // panel.
    openRecord_ = std::move(record);
}

void CFastCaseHandler::ShowWaves(const CItCaseRecord& record)
{
    QWidget* page = PageWindow();
    auto* element = page ? ui::FindChildByName<ui::RealWindowElement>(page, QStringLiteral("realWnd_FastCaseDrawWava")) : nullptr;
    auto* wave = element ? dynamic_cast<CDlgAnalysisWava*>(element->RealWindow()) : nullptr;
    if (!wave)
        return;
    // A window must not be left pointing to a destroyed panel, so the window used last time and
    // the one found now are both cleared before panel_ goes. waveWindow_ then keeps the new window
    // for the next call and the destructor.
    if (auto* shown = static_cast<CDlgAnalysisWava*>(waveWindow_.data()); shown && shown->Panel() == panel_.get())
        shown->SetPanel(nullptr);
    wave->SetPanel(nullptr);
    panel_.reset();
    waveWindow_ = wave;
    panel_ = std::make_unique<CEcgWavePanel>(wave, record);
    wave->SetPanel(panel_.get());
    wave->update();
}

void CFastCaseHandler::OpenCustomFile(const QString& path)
{
    if (!openCustom_ || !openCustom_(path))
        ui::MessageBox(TopWindow(), FastCaseLangText(143), kFastCaseTitle, ui::MB_OK);
}

// Does nothing while openId_ is empty, so it can be called twice. Only the mark of the open case
// goes; the display and openRecord_ stay.
void CFastCaseHandler::UnlockOpen()
{
    if (!openId_.empty() && !openLockedElsewhere_)
        CItSession::GetInstance().UnLockApplication(openId_, LoggedInUserId());
    openId_.clear();
    openLockedElsewhere_ = false;
}

void CFastCaseHandler::ViewCurrent()
{
    const int row = currentRow_ < ListRows() ? ResultRowOf(List(), currentRow_, Result().Count) : -1;
    if (row < 0)
        return;
    if (!openId_.empty() && FieldText(Result().CheckLists[row].ApplicationId).toStdU16String() == openId_)
        return;
    UnlockOpen();
    OpenRow(currentRow_);
}

void CFastCaseHandler::SaveAndNext()
{
    // Only a result that was really stored is reported as saved.
    int code = kRequestFailed;
    // Keeps a stale record from being saved: after a case whose file did not load, openId_ is
    // already the new one while openRecord_ and openRow_ still belong to the case before, so the
    // ids differ. With nothing to save, code stays kRequestFailed.
    if (!openId_.empty() && openRecord_ && FieldText(openRow_.ApplicationId).toStdU16String() == openId_)
        code = CItSession::GetInstance().SaveResult(openId_, openRow_.CheckItem, CItMgrFiles::GetUserRealName(),
                                                    openRecord_->Result, kSaveModeReport);
    UnlockOpen();
    if (code != kRequestOk) {
        ui::MessageBox(TopWindow(), ErrorText(code), kFastCaseTitle, ui::MB_ICONERROR);
        return;
    }
    ui::MessageBox(TopWindow(), QStringLiteral("保存成功"), kFastCaseTitle, ui::MB_OK);
    if (currentRow_ + 1 >= ListRows()) {
        ui::MessageBox(TopWindow(), kLastRowText, kNoticeCaption, ui::MB_OK);
        return;
    }
    ++currentRow_;
    SelectListRow(currentRow_);
    OpenRow(currentRow_);
}

void CFastCaseHandler::ToggleRun()
{
    if (ListRows() == 0 || currentRow_ < 0)
        return;
    if (running_) {
        // The button text is not set here: the worker posts a closing step as it ends, and that
        // step puts the text back.
        StopRun();
        return;
    }
    SetRunLabel(kPauseText);
    StartRun();
}

void CFastCaseHandler::FastForward()
{
    if (currentRow_ + 1 >= ListRows()) {
        ui::MessageBox(TopWindow(), kLastRowText, kNoticeCaption, ui::MB_OK);
        return;
    }
    if (!running_)
        return;
    // StopRun returns only when the old worker has ended, so two workers do not overlap. Steps it
    // had queued are still waiting and are handled after this call.
    StopRun();
    ++run_;  // the stopped run's end no longer applies
    ++currentRow_;
    SelectListRow(currentRow_);
    SetRunLabel(kPauseText);
    StartRun();
}

void CFastCaseHandler::StartRun()
{
    // A run that reached the last row has ended but is still joinable, and assigning a new
    // std::thread over a joinable one terminates the program.
    if (worker_.joinable())
        worker_.join();
    const int first = currentRow_;
    if (first < 0 || first >= ListRows())
        return;
    // Set here as well as by the worker, so that a stop right after the start is not lost.
    running_ = 1;
    EnableButton("btn_fast_forward", true);
    // The last run may have opened this very row; an old value equal to first would end the
    // worker's wait before the row is open.
    openedStep_ = -1;
    // The worker gets copies, so it need not read the list from its own thread.
    const unsigned run = run_;
    const int rows = ListRows();
    const int dwell = dwellChecks_;
    worker_ = std::thread([this, first, rows, dwell, run] { RunWorker(first, rows, dwell, run); });
}

void CFastCaseHandler::StopRun()
{
    // This has to come before the join: the worker may be waiting for a step that only the
    // user-interface thread can carry out, and both would then wait for each other.
    running_ = 0;
    if (worker_.joinable())
        worker_.join();
}

// Queued calls run in the event loop of the thread receiver_ belongs to, in the order they were
// posted.
void CFastCaseHandler::Post(std::function<void()> step)
{
    QMetaObject::invokeMethod(receiver_.get(), std::move(step), Qt::QueuedConnection);
}

// The worker changes no control: every step on the page is posted to the user-interface thread,
// and the worker waits (checking the stop flag every 10 ms) for each examination to be opened
// before it counts the time it is shown.
void CFastCaseHandler::RunWorker(int firstRow, int rows, int dwellChecks, unsigned run)
{
    using namespace std::chrono_literals;
    int i = firstRow;
    while (true) {
        Post([this, i, run] {
            // A step may be handled after its run was stopped or replaced; it must then neither
            // move the selection nor open a case.
            if (run == run_ && running_) {
                currentRow_ = i;
                SelectListRow(i);
                OpenRow(i);
            }
            // Set once OpenRow has returned, so loading time does not count as showing time, and
            // set for a skipped step too.
            openedStep_ = i;
        });
        while (running_ && openedStep_ != i)
            std::this_thread::sleep_for(10ms);
        // Each check is one 10 ms sleep: 300 of them would show a case for about 3 seconds, and a
        // stop is noticed at the next check.
        for (int check = 0; check < dwellChecks && running_; ++check)
            std::this_thread::sleep_for(10ms);
        // Posted ahead of the exit test, so the last case and a stopped one are unlocked too. It
        // needs no run number, because it is queued before the first open step of a following run.
        Post([this] { UnlockOpen(); });
        // rows is a count: started at row 2 of 5, an undisturbed run opens 2, 3 and 4 and ends
        // here.
        if (!running_ || i + 1 >= rows)
            break;
        ++i;
    }
    running_ = 0;
    Post([this, run] {
        // After FastForward run_ has moved on, and the new run keeps its button and its text.
        if (run != run_)
            return;
        EnableButton("btn_fast_forward", false);
        SetRunLabel(kRunText);
    });
}

}  // namespace workstation::pages
