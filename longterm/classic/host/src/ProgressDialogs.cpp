// The progress dialogs of the older long-term review module.
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/ProgressDelivery.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

// Texts of the module's string table.
constexpr unsigned kProgressReadTitle = 302;
constexpr unsigned kProgressReadInfo = 320;
constexpr unsigned kProgressAnsTitle = 15512;
constexpr unsigned kProgressReadOrgTitle = 15519;
constexpr unsigned kProgressLoadWaveTitle = 18523;
constexpr unsigned kProgressLoadWaveFormat = 18524;
constexpr unsigned kProgressClearWaveTitle = 18525;
constexpr unsigned kProgressClearWaveFormat = 18526;

// The title and the format text of each analysis type of CAllAnaProgress.
struct ProgressAnalTexts {
    unsigned title;
    unsigned format;
};
// Indexed by the EAnalType value itself, so the pairs must stand in the order of the enumeration.
// A new type needs its pair here as well as a wider range check in StartAnalysis.
constexpr ProgressAnalTexts kProgressAnalTexts[] = {
    {12664, 12665}, {12666, 12667}, {12668, 12669}, {12670, 12671}, {12672, 12673}};

// The step text of a report kind of CDlgAnsProgress; 0 for a kind without one.
unsigned ProgressStepText(int kind)
{
    switch (kind) {
    case 0: return 15502;
    case 1: return 15503;
    case 3: return 15504;
    case 4: return 15505;
    case 5: return 15506;
    case 6: return 15507;
    case 7: return 15517;
    case 8: return 15518;
    case 10: return 15542;
    // OnAnalysisPercent turns 0 into an empty text, so kinds 2, 9 and 11 blank the label while the
    // bar still moves.
    default: return 0;
    }
}

// The kind that ends a job in the two analysis dialogs; the percent sent with it then chooses
// between IDOK (exactly 100) and IDCANCEL.
constexpr int kProgressJobEnd = 11;
constexpr int kTemplateWaveWindow = 164;

}  // namespace

// ---- the shared part ----

CVelmoraProgressBaseDlg::CVelmoraProgressBaseDlg(unsigned templateId, int barId, int textId, QWidget* parent)
    : CVelmoraModalBaseDlg(templateId, parent), m_barId(barId), m_textId(textId),
      m_delivery(CProgressDelivery::Make(this))
{
    ShowExitBtn(false);
}

CVelmoraProgressBaseDlg::~CVelmoraProgressBaseDlg()
{
    // DoModal has already detached after a normal run, so this is then a second call. It matters
    // for a dialog destroyed without a run, because a callable may outlive the dialog.
    m_delivery->Detach();
}

void CVelmoraProgressBaseDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_progress = FindChildById<QProgressBar>(m_barId);
    // Id 0 stands for a dialog without a label, as CReadOrgDataDlg has. m_static is then null, and
    // whoever uses it must check.
    m_static = m_textId != 0 ? FindChildById<QLabel>(m_textId) : nullptr;
    if (m_progress != nullptr) {
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
    }
    if (m_static != nullptr) {
        // Drawn over the dialog's background: no brush of its own.
        m_static->setAutoFillBackground(false);
        m_static->setAttribute(Qt::WA_TranslucentBackground);
    }
}

int CVelmoraProgressBaseDlg::DoModal()
{
    const int code = CVelmoraModalBaseDlg::DoModal();
    // A report under way is finished first; later ones are dropped.
    m_delivery->Detach();
    // Called here and not from the destructor, where the derived override could no longer be
    // reached. It follows the detach, so a report that arrives before the callable is taken back
    // is dropped.
    ReleaseCallBack();
    return code;
}

// Closing the window gives IDOK, the same code as a job that ran to its end. A caller that must
// tell the two apart needs something else, such as m_bFinished of CDlgReadPercent.
bool CVelmoraProgressBaseDlg::OnClose()
{
    End(platform::ui::IDOK);
    return true;
}

// Nothing to take back by default. CReadDataProgressDlg keeps this version, since its job reports
// by window messages and not through a registered callable.
void CVelmoraProgressBaseDlg::ReleaseCallBack() {}

// The report functions use this guard although the callable from MakeCallBack has already entered
// it, so WhileAttached has to allow a nested call on the same thread.
bool CVelmoraProgressBaseDlg::WhileReporting(const std::function<void()>& report)
{
    return m_delivery->WhileAttached(report);
}

std::function<bool(int, int)> CVelmoraProgressBaseDlg::MakeCallBack(std::function<void(int, int)> report)
{
    // The callable keeps the delivery alive: once detached it never reaches the dialog.
    return [delivery = m_delivery, report = std::move(report)](int kind, int percent) {
        delivery->WhileAttached([&] { report(kind, percent); });
        // True even when the report was dropped, so the caller cannot tell from the result that
        // the dialog has gone.
        return true;
    };
}

void CVelmoraProgressBaseDlg::PostShow(int percent, bool setText, const QString& text, bool setBar)
{
    // Captured by value, text included, because Show may run after the reporting function has
    // returned and its locals are gone.
    m_delivery->Post([this, percent, setText, text, setBar] { Show(percent, setText, text, setBar); });
}

void CVelmoraProgressBaseDlg::PostEnd(int code)
{
    // Sent through the same delivery as the progress, so that a percent posted earlier is shown
    // before the dialog ends.
    m_delivery->Post([this, code] { End(code); });
}

void CVelmoraProgressBaseDlg::End(int code)
{
    // The first end counts; what was queued behind it changes nothing.
    if (m_bEnded)
        return;
    // Set before EndDialog, so that an End or Show entered while the dialog closes already returns
    // early.
    m_bEnded = true;
    EndDialog(code);
}

void CVelmoraProgressBaseDlg::Show(int percent, bool setText, const QString& text, bool setBar)
{
    if (m_bEnded)
        return;
    if (setText && m_static != nullptr) {
        m_static->setText(text);
        // The transparent text is drawn again over the background.
        if (QWidget* under = m_static->parentWidget())
            under->update(m_static->geometry());
    }
    if (setBar && m_progress != nullptr)
        m_progress->setValue(percent);
    // Emitted whatever the two flags say. The percent is the reported one, not the bar's value,
    // and the text is what the label holds now, or empty without a label.
    Q_EMIT ProgressShown(percent, m_static != nullptr ? m_static->text() : QString());
}

// ---- CAllAnaProgress ----

CAllAnaProgress::CAllAnaProgress(QWidget* parent)
    : CVelmoraProgressBaseDlg(IDD_ALL_ANA_PROGRESS, IDC_ALL_ANA_PROGRESS_BAR, IDC_ALL_ANA_PROGRESS_TEXT, parent)
{
}

CAllAnaProgress::~CAllAnaProgress() = default;

void CAllAnaProgress::SetAnalType(EAnalType type) { m_eType = type; }

void CAllAnaProgress::OnInitDialog()
{
    CVelmoraProgressBaseDlg::OnInitDialog();
    // Uses the type stored by SetAnalType, which therefore has to be called before the dialog is
    // run.
    StartAnalysis(m_eType);
}

void CAllAnaProgress::StartAnalysis(EAnalType type)
{
    // The check also protects the table lookup below. The dialog stays open without a job, and
    // only closing it ends the run.
    if (type < ANALTYPE_QT || type > ANALTYPE_EVENT)
        return;  // no such analysis: nothing starts
    // Kept because ReleaseCallBack chooses by it which manager to clear, and the argument may
    // differ from what SetAnalType stored.
    m_eType = type;
    const ProgressAnalTexts& texts = kProgressAnalTexts[type];
    m_strTitle = holter_ui::LibText(texts.title);
    m_strFormat = holter_ui::LibText(texts.format);
    SetTitle(m_strTitle);
    setWindowTitle(m_strTitle);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // One callable serves all five types. Each case registers it before its job begins, so that
    // the first report is not lost.
    auto callBack = MakeCallBack([this](int kind, int percent) { AnaProc(kind, percent); });
    switch (type) {
    case ANALTYPE_QT:
        controller->SetAnalysisPercentCallBack(callBack);
        controller->BeginAnalysisQT();
        break;
    case ANALTYPE_ST:
        controller->SetAnalysisPercentCallBack(callBack);
        controller->BeginAnalysisST();
        break;
    // The only type that reports through the HRV manager instead of the controller. The manager is
    // initialised before its analysis starts.
    case ANALTYPE_HRV: {
        CHRVDataManager* hrv = CHRVDataManager::GetInstance();
        hrv->SetCallBackFun(callBack);
        hrv->InitAnalysis();
        hrv->StartAnalysis();
        break;
    }
    case ANALTYPE_OVERVIEW:
        controller->SetAnalysisPercentCallBack(callBack);
        controller->BeginAnalysisOverview();
        break;
    case ANALTYPE_EVENT:
        controller->SetAnalysisPercentCallBack(callBack);
        controller->BeginAnalEvent();
        break;
    }
}

bool CAllAnaProgress::AnaProc(int kind, int percent)
{
    WhileReporting([&] {
        // A repeated percent is not posted again: 40, 40, 41 gives two updates. The end test below
        // stays outside this condition, so kind 11 with 100 still ends the dialog when 100 was
        // already shown.
        if (m_nLastPercent.exchange(percent) != percent)
            PostShow(percent, true, holter_ui::FormatPercent(m_strFormat, percent), true);
        if (kind == kProgressJobEnd)
            PostEnd(percent == 100 ? platform::ui::IDOK : platform::ui::IDCANCEL);
    });
    return true;
}

// Empty on purpose: the OK and cancel commands do not end a running analysis dialog. It ends
// through a report or through OnClose.
void CAllAnaProgress::OnOK() {}
void CAllAnaProgress::OnCancel() {}

void CAllAnaProgress::ReleaseCallBack()
{
    // Must mirror the choice made in StartAnalysis, or the callable would stay registered in the
    // other manager.
    if (m_eType == ANALTYPE_HRV)
        CHRVDataManager::GetInstance()->SetCallBackFun(nullptr);
    else
        CFileCtrlEx::GetInstance()->SetAnalysisPercentCallBack(nullptr);
}

// ---- the reading dialogs ----

CVelmoraReadProgressDlg::CVelmoraReadProgressDlg(unsigned templateId, int barId, int textId)
    : CVelmoraProgressBaseDlg(templateId, barId, textId, nullptr)
{
}

CVelmoraReadProgressDlg::~CVelmoraReadProgressDlg() = default;

void CVelmoraReadProgressDlg::SetCase(const SDiagnosisInfo& info) { m_diagnosisInfo = info; }

// Prepares the shared patient manager and the controller for the case given to SetCase. Callers
// start their job only after this returns, since the callable, the path and the wave fields are
// set here.
void CVelmoraReadProgressDlg::OpenCaseForReading(std::function<void(int, int)> report)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetReadPercentCallBack(MakeCallBack(std::move(report)));
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    // Comes before GetWaveInfo below, which reads the wave fields from this same patient object.
    open->SetDiagnosisInfo(m_diagnosisInfo);
    controller->SetBeginTime(CVelmoraDateTime(m_diagnosisInfo.Record.BeginRecordTime, 0));
    controller->SetWavePath(m_diagnosisInfo.Record.DataFilePath);
    SWaveInfo wave;  // {0, 1.0, 256, 25.0, 12}, then the recording's own fields
    open->GetWaveInfo(wave);
    controller->SetWaveInfo(wave);
}

void CVelmoraReadProgressDlg::ReleaseCallBack() { CFileCtrlEx::GetInstance()->SetReadPercentCallBack(nullptr); }

// ---- CDlgReadPercent ----

CDlgReadPercent::CDlgReadPercent()
    : CVelmoraReadProgressDlg(IDD_READ_PERCENT, IDC_READ_PERCENT_BAR, IDC_READ_PERCENT_TEXT),
      m_strTitle(holter_ui::LibText(kProgressReadTitle)), m_strInfo(holter_ui::LibText(kProgressReadInfo))
{
}

CDlgReadPercent::~CDlgReadPercent() = default;

// 0 reads the result file, 1 imports and 2 exports; another value starts nothing. Returns the
// dialog itself so that calls can be chained.
CDlgReadPercent& CDlgReadPercent::SetMode(int mode)
{
    m_nMode = mode;
    return *this;
}

void CDlgReadPercent::SetTitleText(const QString& text) { m_strTitle = text; }
void CDlgReadPercent::SetInfoText(const QString& text) { m_strInfo = text; }

void CDlgReadPercent::OnInitDialog()
{
    CVelmoraProgressBaseDlg::OnInitDialog();
    SetTitle(m_strTitle);
    setWindowTitle(m_strTitle);
    // Set once for the whole run: OnReadPercent posts with setText false and so leaves this text
    // in place.
    if (StaticText() != nullptr)
        StaticText()->setText(m_strInfo);
    OpenCaseForReading([this](int kind, int percent) { OnReadPercent(kind, percent); });
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    switch (m_nMode) {
    case 0: controller->BeginReadRstFile(); break;
    case 1: controller->BeginImport(); break;
    case 2: controller->BeginExport(); break;
    default: break;
    }
}

bool CDlgReadPercent::OnReadPercent(int kind, int percent)
{
    (void)kind;
    WhileReporting([&] {
        // Ends with IDOK just as 100 does, but leaves m_bFinished alone. The flag, not the return
        // code, tells the caller whether the job reached 100.
        if (percent == -1) {
            PostEnd(platform::ui::IDOK);
        } else if (percent == 100) {
            m_bFinished.store(true);  // before the end is posted: the caller reads it after the run
            PostEnd(platform::ui::IDOK);
        } else {
            // Only values other than -1 and 100 get here, so the bar stays at the last one before
            // the end and ProgressShown does not carry 100.
            PostShow(percent, false, {}, true);
        }
    });
    return true;
}

// ---- CDlgAnsProgress ----

CDlgAnsProgress::CDlgAnsProgress()
    : CVelmoraProgressBaseDlg(IDD_ANS_PROGRESS, IDC_ANS_PROGRESS_BAR, IDC_ANS_PROGRESS_TEXT, nullptr),
      m_pFileCtrl(CFileCtrlEx::GetInstance())
{
    SetTitle(holter_ui::LibText(kProgressAnsTitle));
}

CDlgAnsProgress::~CDlgAnsProgress() = default;

CDlgAnsProgress& CDlgAnsProgress::SetMode(int mode)
{
    m_nMode = mode;
    return *this;
}

void CDlgAnsProgress::OnInitDialog()
{
    CVelmoraProgressBaseDlg::OnInitDialog();
    setWindowTitle(GetTitle());
    // Registered before the switch begins a job, so that its first report finds the callable.
    m_pFileCtrl->SetAnalysisPercentCallBack(
        MakeCallBack([this](int kind, int percent) { OnAnalysisPercent(kind, percent); }));
    // 0 analyses part of the data, 1 the data, 2 writes the result file; with another mode no job
    // starts.
    switch (m_nMode) {
    case 0: m_pFileCtrl->BeginAnalysisPartData(); break;
    case 1: m_pFileCtrl->BeginAnalysisData(); break;
    case 2: m_pFileCtrl->BeginWriteRstFile(); break;
    default: break;
    }
}

bool CDlgAnsProgress::OnAnalysisPercent(int kind, int percent)
{
    WhileReporting([&] {
        // The pre-analysis reports the beats it found so far as its percent, and its last chunk
        // may pass 100: the text and the bar stop at 100.
        const int shown = std::min(percent, 100);
        // Kind 4 with 107 shows text 15505 at 100. Repeated percents are not filtered as in
        // AnaProc, because the same number under another kind needs another text.
        const unsigned step = ProgressStepText(kind);
        const QString text = step != 0 ? holter_ui::FormatPercent(holter_ui::LibText(step), shown) : QString();
        PostShow(shown, true, text, true);
        // Compares the percent as reported, not the value limited for display.
        if (kind == kProgressJobEnd)
            PostEnd(percent == 100 ? platform::ui::IDOK : platform::ui::IDCANCEL);
    });
    return true;
}

void CDlgAnsProgress::OnOK() {}
void CDlgAnsProgress::OnCancel() {}

void CDlgAnsProgress::ReleaseCallBack() { m_pFileCtrl->SetAnalysisPercentCallBack(nullptr); }

// ---- CReadOrgDataDlg ----

CReadOrgDataDlg::CReadOrgDataDlg() : CVelmoraReadProgressDlg(IDD_READ_ORG_DATA, IDC_READ_ORG_DATA_BAR, 0)
{
    SetTitle(holter_ui::LibText(kProgressReadOrgTitle));
}

CReadOrgDataDlg::~CReadOrgDataDlg() = default;

void CReadOrgDataDlg::OnInitDialog()
{
    CVelmoraProgressBaseDlg::OnInitDialog();
    setWindowTitle(GetTitle());
    OpenCaseForReading([this](int kind, int percent) { OnReadPercent(kind, percent); });
    CFileCtrlEx::GetInstance()->BeginReadRstFile();
}

bool CReadOrgDataDlg::OnReadPercent(int kind, int percent)
{
    (void)kind;
    WhileReporting([&] {
        // On -1 the bar keeps its value, since QProgressBar ignores a value outside its range, yet
        // ProgressShown still carries the -1.
        PostShow(percent, false, {}, true);
        // Both values end with IDOK, and this dialog keeps no flag to tell them apart.
        if (percent == 100 || percent == -1)
            PostEnd(platform::ui::IDOK);
    });
    return true;
}

// ---- CReadDataProgressDlg ----

CReadDataProgressDlg::CReadDataProgressDlg()
    : CVelmoraProgressBaseDlg(IDD_READ_DATA_PROGRESS, IDC_READ_DATA_PROGRESS_BAR, IDC_READ_DATA_PROGRESS_TEXT, nullptr)
{
}

CReadDataProgressDlg::~CReadDataProgressDlg() = default;

void CReadDataProgressDlg::SetWaveType(EWaveType lead) { m_eLead = lead; }
void CReadDataProgressDlg::SetRPositions(const std::vector<int>& positions) { m_vecRPos = positions; }
// Takes no argument: the length is the fixed constant. Like the lead and the positions, it is used
// only when loading and must be set before the start message is handled.
void CReadDataProgressDlg::SetWindowLength() { m_nWindowLength = kTemplateWaveWindow; }
void CReadDataProgressDlg::SetClearMode() { m_nMode = 1; }

void CReadDataProgressDlg::OnInitDialog()
{
    CVelmoraProgressBaseDlg::OnInitDialog();
    // The job starts once the dialog is up.
    platform::ui::PostWindowMessage(this, WM_READ_DATA_START, 0, 0);
}

bool CReadDataProgressDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_READ_DATA_START) {
        StartJob();
        result = 0;
        return true;
    }
    // The count travels in the unsigned wParam; the cast to intptr_t brings back the negative
    // markers -1 and -2. A message that is ignored is still answered as handled.
    if (message == WM_TEMPLATE_WAVE_PROGRESS) {
        // Messages that arrive after the modal run change nothing.
        if (IsRunningModal() && !HasEnded())
            OnTemplateWaveProgress(static_cast<intptr_t>(wParam), lParam);
        result = 0;
        return true;
    }
    return CVelmoraProgressBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

void CReadDataProgressDlg::StartJob()
{
    const bool clearing = m_nMode == 1;
    const QString title = holter_ui::LibText(clearing ? kProgressClearWaveTitle : kProgressLoadWaveTitle);
    // Stored before the job begins, because ShowPercent needs it for the first progress message.
    m_strFormat = holter_ui::LibText(clearing ? kProgressClearWaveFormat : kProgressLoadWaveFormat);
    SetTitle(title);
    setWindowTitle(title);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // The controller gets a poster for this window, so its reports come back through
    // OnWindowMessage and not through the delivery.
    if (clearing)
        controller->BeginClearPrevTemplateWaveData(platform::ui::MakeWindowPoster(this));
    else
        controller->BeginLoadTemplateWaveData(m_eLead, m_vecRPos, m_nWindowLength,
                                              platform::ui::MakeWindowPoster(this));
}

// The count selects the meaning: -2 announces in `total` how many jobs will run, -1 says that one
// has finished, and 0 or more is the number of beats done since the last message.
void CReadDataProgressDlg::OnTemplateWaveProgress(intptr_t count, intptr_t total)
{
    if (count == -2) {
        m_nJobsExpected = static_cast<int>(total);
    } else if (count == -1) {
        // With 3 jobs announced, the third -1 ends the dialog. The counter then returns to 0.
        if (++m_nJobsFinished >= m_nJobsExpected) {
            End(platform::ui::IDOK);
            m_nJobsFinished = 0;
        }
    } else if (count >= 0) {
        // Counts are added up, not taken as absolute. With a total of 400, messages of 100 and 50
        // show 25 and then 150 * 100 / 400 = 37. A total of 0 is skipped to avoid the division.
        m_nBeatsDone += count;
        // More beats than the total (a total that shrank) show as 100: the bar has no room above.
        if (total != 0)
            ShowPercent(static_cast<int>(std::min<int64_t>(m_nBeatsDone * 100 / total, 100)));
    }
}

void CReadDataProgressDlg::ShowPercent(int percent)
{
    // Without a bar nothing below happens, neither text nor signal nor the end at 100; the dialog
    // then ends by the -1 messages.
    if (ProgressBar() == nullptr || percent == m_nLastPercent)
        return;
    m_nLastPercent = percent;
    ProgressBar()->setValue(percent);
    if (QLabel* text = StaticText()) {
        // The label is transparent, so the area behind it is marked for repainting both for the
        // cleared text and for the new one.
        text->setText(QString());
        if (QWidget* under = text->parentWidget())
            under->update(text->geometry());
        text->setText(holter_ui::FormatPercent(m_strFormat, percent));
        if (QWidget* under = text->parentWidget())
            under->update(text->geometry());
    }
    Q_EMIT ProgressShown(percent, StaticText() != nullptr ? StaticText()->text() : QString());
    // Reaching 100 ends the dialog even if some -1 messages are still to come; a later End changes
    // nothing.
    if (percent >= 100)
        End(platform::ui::IDOK);
}
