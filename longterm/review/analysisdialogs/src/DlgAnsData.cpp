// The analysis data dialog and its parameter page.
#include <HolterAnalysisDialogs/DlgAnsData.h>

#include <atomic>

#include <HolterAnalysisDialogs/DialogText.h>
#include <HolterAnalysisManager/JobCompletion.h>

#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>
#include <HolterAnalysisDialogs/DlgAnalysisSetting.h>
#include <HolterAnalysisDialogs/DlgModifySTLine.h>
#include <HolterAnalysisDialogs/DlgSetAnalyseTimeRange.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterAnalysisDialogs/LeadCorrection.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/ThreadManager.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterProgress.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using holter_view::Text;
using platform::ui::FindChildById;

namespace {

constexpr int IDC_PARAM_BEAT_PREV = 16038;
constexpr int IDC_PARAM_BEAT_NEXT = 16039;
constexpr int kJPointDefault = 100;
constexpr int kBasePointDefault = 40;
constexpr int kMeasurePointDefault = 160;
constexpr int kTimeRangeHeight = 50;

// The static is built on the first call, so the factory can be set or read by a static initialiser
// in another source file without depending on the order of initialisation. It starts empty, which
// makes the dialog fall back to the empty page.
QrsBrowserPageFactory& PageFactory()
{
    static QrsBrowserPageFactory factory;
    return factory;
}

// The page that keeps the QRS browser's place while the beat review is not built.
class CEmptyQrsPage final : public IQrsBrowserPage {
public:
    explicit CEmptyQrsPage(QWidget* parent) : m_page(new CVelmoraBaseWnd(0, parent)) {}
    // The widget is also a child of the dialog, so Qt may delete it first. The QPointer is then
    // null and this delete does nothing.
    ~CEmptyQrsPage() override { delete m_page; }
    QWidget* Widget() override { return m_page; }
    void ShowSamplePosition(int) override {}
    void ReloadWaveFromFile() override {}
    void RefreshShownLeads() override {}
    void ClearFirstDisplaySwitch() override {}

private:
    QPointer<QWidget> m_page;
};

// A lead-correction job behind the progress dialog: the words the dialog fills, the request,
// and the mark that the pool job has really returned.
struct SLeadCorrectionJob {
    void* words[2] = {};  // first: word 0 the page, word 1 the progress dialog (written by it)
    std::string path;
    int channels = 0;
    int rate = 0;
    int first = 0;
    int second = 0;
    QWidget* notify = nullptr;  // receives 1214 after a rewrite
    // Stays at this value when the pool refuses the job, because then nothing else writes it.
    int result = kLeadCorrectionNoRecording;
    holter_view::JobCompletion completion;

    // The report only points at the two parameters and at word 1, so it is valid only for the
    // length of this call.
    void Report(int state, int percent)
    {
        SHolterProgress report{words[1], &state, &percent};
        CProgressDlg::SetProgressFuncCallBack(&report);
    }
};

// Runs on a pool thread while the user interface thread sits in the progress dialog. The order
// matters: the result first, then the message to the owner, then the report that closes the
// dialog, and MarkFinished last, because the job lives on the caller's stack and may be gone right
// after it.
long RunLeadCorrection(void* argument)
{
    auto* job = static_cast<SLeadCorrectionJob*>(argument);
    job->result = RewriteRecordingLeads(job->path, job->channels, job->rate, job->first, job->second,
                                        [job](int percent) { job->Report(kHolterStepRunning, percent); });
    if (job->result == kLeadCorrectionDone && job->notify != nullptr)
        platform::ui::SendWindowMessage(job->notify, WM_HOLTER_RECORDING_REWRITTEN, 0, 0);
    job->Report(kHolterStepFinished, 100);  // closes the dialog on every path
    job->completion.MarkFinished();
    return 0;
}

// Started by the progress dialog with the job as its argument. A zero from PostThreadPool means
// that RunLeadCorrection has taken over the job and will report and mark it. Otherwise both are
// done here, or the caller would wait for ever.
long StartLeadCorrection(void* argument)
{
    auto* job = static_cast<SLeadCorrectionJob*>(argument);
    if (CThreadManager::GetInstance()->PostThreadPool(&RunLeadCorrection, job) == 0)
        return 0;
    job->Report(kHolterStepFinished, 100);  // no pool: nothing runs, the dialog still closes
    job->completion.MarkFinished();
    return 0;
}

}  // namespace

IQrsBrowserPage::~IQrsBrowserPage() = default;

// Gives back the factory that was set before, so a caller can put it in again later. The
// moved-from object is overwritten at once and is never called in between.
QrsBrowserPageFactory SetQrsBrowserPageFactory(QrsBrowserPageFactory factory)
{
    QrsBrowserPageFactory previous = std::move(PageFactory());
    PageFactory() = std::move(factory);
    return previous;
}

// ---- the case actions ----

CAnalysisCaseActions::~CAnalysisCaseActions() = default;

// The case id is a field of fixed size, so its length is passed along for the conversion.
bool CAnalysisCaseActions::HasAnalysisData(const SDiagnosisInfo& record)
{
    CVelmoraDataBaseEx database;
    return database.CheckIsAnalysisData(platform::FieldToUtf8(record.CaseId, std::size(record.CaseId)));
}

void CAnalysisCaseActions::SaveDiagnosis(const SDiagnosisInfo& record)
{
    (void)CPatientManager::GetPatientInInstance()->SaveDiagnosisInfo(record);
}

// The patient manager gets the record first, with the new analysis time that Finish has put in,
// and only then is the case flagged as analysed.
void CAnalysisCaseActions::MarkAnalysed(const SDiagnosisInfo& record)
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    patient->SetDiagnosisInfo(record);
    (void)patient->SetAnalCheck(record, true);
}

bool CAnalysisCaseActions::RunFullAnalysis()
{
    // The analysis and the writing of the result files share one outcome variable. The files are
    // written only after a finished analysis, and the method returns true only when both steps
    // give ANALYSIS_DONE. Any code other than the three named ones, such as an error from the
    // write, ends in the write-failed text.
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    long outcome = manager->AnalyseAll();
    if (outcome == ANALYSIS_DONE)
        outcome = manager->ExecuteRstFileOperation(RST_FILE_WRITE);
    if (outcome == ANALYSIS_DONE)
        return true;
    // The result files are those of before; the user is told why nothing changed.
    const unsigned text = outcome == ANALYSIS_NO_LIBRARY ? IDS_ANALYSIS_NO_LIBRARY
                          : outcome == ANALYSIS_NO_BEATS  ? IDS_ANALYSIS_NO_BEATS
                          : outcome == ANALYSIS_CANCELLED ? IDS_ANALYSIS_CANCELLED
                                                          : IDS_ANALYSIS_WRITE_FAILED;
    CVelmoraMessageBox(Text(text), Text(IDS_ANALYSIS_FAILED_CAPTION), VELMORA_MB_OK, 1).DoModal();
    return false;
}

void CAnalysisCaseActions::RestoreStoredResults() { CHolterAnalyseManager::GetInstance()->LoadStoredResults(); }

void CAnalysisCaseActions::SaveEditedResults()
{
    (void)CHolterAnalyseManager::GetInstance()->ExecuteRstFileOperation(RST_FILE_WRITE);
}

void CAnalysisCaseActions::DeleteTempFile() { CHolterDataGetSingleton::GetInstance()->DeleteTempFile(); }

// Without a result reader nothing can be compared, and the answer is false, the same as for
// changed results.
bool CAnalysisCaseActions::ResultsUnchanged()
{
    CHolterRstFileReadAndWrite* results = CHolterRstFileReadAndWrite::GetInstance();
    return results != nullptr && results->CheckRstFileSameFileNormal();
}

void CAnalysisCaseActions::BeginTimeChanged(int64_t) {}

void CAnalysisCaseActions::RestoreSavedResultFile()
{
    if (CHolterRstFileReadAndWrite* results = CHolterRstFileReadAndWrite::GetInstance())
        results->CopyOrg2Rst();
}

namespace {
// The pointer is swapped and read atomically, but it does not own the object. Whoever sets it must
// keep the actions alive until they have been replaced.
std::atomic<CAnalysisCaseActions*> g_dlgAnsDataModuleActions{nullptr};
}  // namespace

// Returns the actions that were set before, so the caller can restore them. Null takes the module
// actions away again, and pages without their own then use their defaults.
CAnalysisCaseActions* SetModuleCaseActions(CAnalysisCaseActions* actions)
{
    return g_dlgAnsDataModuleActions.exchange(actions);
}

CAnalysisCaseActions* ModuleCaseActions() { return g_dlgAnsDataModuleActions.load(); }

// ---- the parameter page ----

CDlgParameter::CDlgParameter(QWidget* dialog) : CVelmoraBaseWnd(IDD_ANALYSIS_PARAMETER, dialog), m_pDialog(dialog)
{
    holter_view::SizeToTemplate(this, IDD_ANALYSIS_PARAMETER);
    m_pQrsRst = CHolterDataManager::GetInstance()->GetQrsRst();
    // Counted once here and used as the upper limit in OnBeatStep, so beats added later do not
    // widen the range.
    m_nBeatCount = m_pQrsRst != nullptr ? m_pQrsRst->GetSize() : 0;
}

CDlgParameter::~CDlgParameter() = default;

void CDlgParameter::SetCaseActions(CAnalysisCaseActions* actions) { m_pActions = actions; }

// The page's own actions come first, then those of the module, then the built-in ones. The choice
// is made anew on each call, so a change of the module actions counts from the next call on.
CAnalysisCaseActions& CDlgParameter::Actions()
{
    if (m_pActions != nullptr)
        return *m_pActions;
    CAnalysisCaseActions* module = ModuleCaseActions();
    return module != nullptr ? *module : m_defaultActions;
}

// Client type 0 may look but not edit. OnInitDialog uses this for the buttons, and OnAnalyse and
// OnLeadCorrection ask again, because they can be reached without a click on those buttons.
bool CDlgParameter::MayEdit() const { return CPatientManager::GetPatientInInstance()->GetClientType() != 0; }

// Posted messages wait in the queue until the running handler is done, unlike those that go out
// with SendWindowMessage. Without a dialog the message is dropped.
void CDlgParameter::Post(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (m_pDialog != nullptr)
        platform::ui::PostWindowMessage(m_pDialog, message, wParam, lParam);
}

void CDlgParameter::OnInitDialog()
{
    // For these labels the control id and the text id are the same number.
    for (int id : {16064, 16065, 1423, 16513, 1422})
        if (auto* label = FindChildById<QLabel>(this, id))
            label->setText(Text(static_cast<unsigned>(id)));
    InitButtons();
    InitSliders();
    // Without beats there is nothing to analyse, so the button stays grey.
    if (m_pQrsRst == nullptr || m_pQrsRst->GetSize() == 0)
        if (auto* analyse = FindChildById<CVelmoraBTN>(this, IDC_PARAM_ANALYSE))
            analyse->setEnabled(false);
    InitChannels();
    // This has to come after InitButtons, which enables the lead correction by the lead type alone
    // and would otherwise undo the lock.
    if (!MayEdit()) {
        if (auto* analyse = FindChildById<CVelmoraBTN>(this, IDC_PARAM_ANALYSE))
            analyse->hide();
        if (auto* correction = FindChildById<CVelmoraBTN>(this, IDC_PARAM_LEAD_CORRECTION))
            correction->setEnabled(false);
    }
}

void CDlgParameter::InitButtons()
{
    const std::pair<int, unsigned> captions[] = {{IDC_PARAM_DEFAULTS, 1275}, {IDC_PARAM_ANALYSE, 16002},
                                                 {IDC_PARAM_SETTINGS, 16037}, {IDC_PARAM_LEAD_CORRECTION, 16063}};
    for (const auto& [id, text] : captions)
        holter_view::SkinButton(FindChildById<CVelmoraBTN>(this, id), Text(text));
    // These six are the step buttons beside the three sliders. They get the skin but no caption.
    for (int id : {IDC_PARAM_BASE_DOWN, IDC_PARAM_BASE_UP, IDC_PARAM_MEASURE_DOWN, IDC_PARAM_MEASURE_UP,
                   IDC_PARAM_J_DOWN, IDC_PARAM_J_UP})
        holter_view::SkinButton(FindChildById<CVelmoraBTN>(this, id), QString());
    // The lead-correction button is left out on purpose of this list: it opens a menu through the
    // event filter and has no command of its own.
    for (int id : {IDC_PARAM_DEFAULTS, IDC_PARAM_ANALYSE, IDC_PARAM_SETTINGS, IDC_PARAM_BASE_DOWN, IDC_PARAM_BASE_UP,
                   IDC_PARAM_MEASURE_DOWN, IDC_PARAM_MEASURE_UP, IDC_PARAM_J_DOWN, IDC_PARAM_J_UP})
        if (auto* button = FindChildById<CVelmoraBTN>(this, id))
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    if (auto* correction = FindChildById<CVelmoraBTN>(this, IDC_PARAM_LEAD_CORRECTION)) {
        correction->installEventFilter(this);  // the menu opens on the button's release
        SRecordInfo record;
        CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
        // Lead correction is offered for recordings with 12 leads only.
        correction->setEnabled(record.LeadType == 12);
    }
}

void CDlgParameter::InitSliders()
{
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    m_nBasePoint = st.BasePoint;
    m_nMeasurePoint = st.MeasuerPoint;
    m_nJPoint = st.ThirdPoint;
    // The J point may not lie behind the measuring point. With a stored measuring point of 160 and
    // a J point of 200, the page starts with 160 for both the slider's limit and the J point. The
    // stored value is not changed here.
    m_nJPointMax = m_nMeasurePoint;
    m_nJPoint = std::min(m_nJPoint, m_nJPointMax);
    const struct {
        int id;
        int min;
        int max;
        int value;
        int valueId;
    } sliders[] = {{IDC_PARAM_BASE_SLIDER, kBasePointMin, kBasePointMax, m_nBasePoint, IDC_PARAM_BASE_VALUE},
                   {IDC_PARAM_MEASURE_SLIDER, kAfterRPointMin, kMeasurePointMax, m_nMeasurePoint, IDC_PARAM_MEASURE_VALUE},
                   {IDC_PARAM_J_SLIDER, kAfterRPointMin, m_nJPointMax, m_nJPoint, IDC_PARAM_J_VALUE}};
    for (const auto& s : sliders) {
        if (auto* slider = FindChildById<QSlider>(this, s.id)) {
            // Filling in the start values must not count as a move by the user, which would save
            // the settings and post messages.
            const QSignalBlocker quiet(slider);
            slider->setRange(s.min, s.max);
            slider->setValue(s.value);
            // The id is copied into the lambda, since the table it comes from is gone when this
            // method returns.
            connect(slider, &QSlider::valueChanged, this, [this, id = s.id](int position) {
                if (!m_bUpdating)
                    OnSliderMoved(id, position);
            });
        }
        ShowValue(s.valueId, s.value);
    }
}

void CDlgParameter::InitChannels()
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    const int leads = patient->GetLeadType();
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    // With fewer leads a stored channel can point past the list. A choice of 3 or more goes back
    // to the first lead for channel 1 and to the second for channel 2, so stored channels 7 and 1
    // become 0 and 1.
    if (leads != 12) {
        if (ana.Channel1 >= 3)
            ana.Channel1 = static_cast<EWaveType>(0);
        if (ana.Channel2 >= 3)
            ana.Channel2 = static_cast<EWaveType>(1);
        CEnvSingleton::Instance()->SetCfgAna(ana);
    }
    for (int id : {IDC_PARAM_CHANNEL1, IDC_PARAM_CHANNEL2}) {
        auto* box = FindChildById<QComboBox>(this, id);
        if (box == nullptr)
            continue;
        const QSignalBlocker quiet(box);
        box->clear();
        // The entries are added in the order of EWaveType, so a box index can be cast straight to
        // a wave type and back.
        for (int i = 0; i < leads; ++i)
            box->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), leads)));
        box->setCurrentIndex(id == IDC_PARAM_CHANNEL1 ? ana.Channel1 : ana.Channel2);
        // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
        // OnSettingsDialog can move the box without starting OnLeadChoice.
        connect(box, &QComboBox::activated, this, [this, id](int index) { OnLeadChoice(id, index); });
    }
    // The first display takes the same path as a choice by the user: the setting is saved, and on
    // a 12-lead recording the shown leads are set and the dialog is told.
    OnLeadChoice(IDC_PARAM_CHANNEL1, ana.Channel1);
}

void CDlgParameter::ShowValue(int staticId, int value)
{
    if (auto* label = FindChildById<QLabel>(this, staticId))
        label->setText(QString::number(value));
}

// For moves made by the code. The signals are blocked, so OnSliderMoved is not entered again for a
// value that has already been stored.
void CDlgParameter::MoveSlider(int sliderId, int value)
{
    if (auto* slider = FindChildById<QSlider>(this, sliderId)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    }
}

// The common path for a change of one ST point: member, settings, number, slider, and last a
// message to the dialog. A base point of 41 thus ends as SetBasePoint(41) on the point window,
// with 41 carried in lParam.
void CDlgParameter::SetStPoint(EStPoint point, int value, bool moveSlider)
{
    SCfgST st;
    // The whole set is read first, because it is also saved as a whole. The two points that are
    // not being changed keep their stored values this way.
    CEnvSingleton::Instance()->GetCfgST(st);
    int sliderId = 0;
    int staticId = 0;
    uint32_t message = 0;
    switch (point) {
    case EStPoint::Base:
        m_nBasePoint = st.BasePoint = value;
        sliderId = IDC_PARAM_BASE_SLIDER;
        staticId = IDC_PARAM_BASE_VALUE;
        message = WM_HOLTER_ST_BASE_POINT;
        break;
    case EStPoint::Measure:
        m_nMeasurePoint = st.MeasuerPoint = value;
        sliderId = IDC_PARAM_MEASURE_SLIDER;
        staticId = IDC_PARAM_MEASURE_VALUE;
        message = WM_HOLTER_ST_MEASURE_POINT;
        break;
    case EStPoint::J:
        m_nJPoint = st.ThirdPoint = value;
        sliderId = IDC_PARAM_J_SLIDER;
        staticId = IDC_PARAM_J_VALUE;
        message = WM_HOLTER_ST_J_POINT;
        break;
    }
    // Saved before the message is posted, so a receiver that reads the settings already finds the
    // new point.
    CEnvSingleton::Instance()->SaveCfgST(st);
    ShowValue(staticId, value);
    if (moveSlider)
        MoveSlider(sliderId, value);
    Post(message, 0, value);
}

// A new measuring point is also the new upper limit of the J point. If the measuring point goes
// from 160 to 120 while J stands at 150, the J slider ends at 120 and J is shown as 120. If J is
// 100 it stays where it is.
void CDlgParameter::SetMeasureFromSlider(int value)
{
    m_nJPointMax = value;
    if (auto* slider = FindChildById<QSlider>(this, IDC_PARAM_J_SLIDER)) {
        // Lowering the maximum makes a QSlider pull its value down and signal that. Unblocked,
        // this would run OnSliderMoved and store the lowered J point.
        const QSignalBlocker quiet(slider);
        slider->setMaximum(m_nJPointMax);
        if (m_nJPoint > value) {
            m_nJPoint = value;  // on the page only: the stored J point is not lowered here
            ShowValue(IDC_PARAM_J_VALUE, m_nJPoint);
        }
        slider->setValue(m_nJPoint);
    }
    // Sent and not posted, so the point window has the J point within its new limit before the
    // message for the measuring point arrives. It also goes out when J has not changed.
    if (m_pDialog != nullptr)
        platform::ui::SendWindowMessage(m_pDialog, WM_HOLTER_ST_J_POINT, 0, m_nJPoint);
    SetStPoint(EStPoint::Measure, value, true);
}

// A position equal to the value already held is ignored, which saves a write to the settings and a
// message. The measuring point takes its own way because it also limits J.
void CDlgParameter::OnSliderMoved(int id, int position)
{
    if (id == IDC_PARAM_BASE_SLIDER && position != m_nBasePoint)
        SetStPoint(EStPoint::Base, position, true);
    else if (id == IDC_PARAM_MEASURE_SLIDER && position != m_nMeasurePoint)
        SetMeasureFromSlider(position);
    else if (id == IDC_PARAM_J_SLIDER && position != m_nJPoint)
        SetStPoint(EStPoint::J, position, true);
}

// Takes the ids of the page's buttons as well as those chosen in the lead-correction menu.
void CDlgParameter::OnCommand(int id)
{
    switch (id) {
    case IDC_PARAM_ANALYSE:
        OnAnalyse();
        break;
    case IDC_PARAM_SETTINGS:
        OnSettingsDialog();
        break;
    case IDC_PARAM_DEFAULTS:
        OnDefaults();
        break;
    case IDC_PARAM_BASE_DOWN:
        // The limit is tested before the step, so a click at the end of the range neither saves
        // nor posts anything. The other step buttons work the same way.
        if (m_nBasePoint > kBasePointMin)
            SetStPoint(EStPoint::Base, m_nBasePoint - 1, true);
        break;
    case IDC_PARAM_BASE_UP:
        if (m_nBasePoint < kBasePointMax)
            SetStPoint(EStPoint::Base, m_nBasePoint + 1, true);
        break;
    case IDC_PARAM_MEASURE_DOWN:
        if (m_nMeasurePoint > kAfterRPointMin)
            SetStPoint(EStPoint::Measure, m_nMeasurePoint - 1, true);
        break;
    case IDC_PARAM_MEASURE_UP:
        if (m_nMeasurePoint < kMeasurePointMax)
            SetStPoint(EStPoint::Measure, m_nMeasurePoint + 1, true);
        break;
    case IDC_PARAM_J_DOWN:
        if (m_nJPoint > kAfterRPointMin)
            SetStPoint(EStPoint::J, m_nJPoint - 1, true);
        break;
    case IDC_PARAM_J_UP:
        if (m_nJPoint < kMeasurePointMax)
            SetStPoint(EStPoint::J, m_nJPoint + 1, true);
        break;
    case IDC_PARAM_BEAT_PREV:
        OnBeatStep(-1);
        break;
    case IDC_PARAM_BEAT_NEXT:
        OnBeatStep(1);
        break;
    default:
        // The ids from the menu form one closed range. OnLeadCorrection turns the id into its two
        // numbers.
        if (id >= ID_LEAD_CORRECTION_ARMS && id <= ID_LEAD_CORRECTION_LAST)
            OnLeadCorrection(id);
        break;
    }
}

// Beats are numbered from 1 here. With 100 beats, a step forward from 100 is ignored, and so is a
// step back from 1. The dialog takes 1 off again to get the index.
void CDlgParameter::OnBeatStep(int delta)
{
    const int next = m_nBeatNo + delta;
    if (next < 1 || next > m_nBeatCount)
        return;
    m_nBeatNo = next;
    Post(WM_HOLTER_ST_BEAT_SELECT, 0, m_nBeatNo);
}

void CDlgParameter::OnDefaults()
{
    // All four members are set together: base 40, J 100, measuring point 160, and 160 as the limit
    // for J, so J is within its limit from the start.
    m_nBasePoint = kBasePointDefault;
    m_nJPoint = kJPointDefault;
    m_nMeasurePoint = kMeasurePointDefault;
    m_nJPointMax = kMeasurePointDefault;
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    st.BasePoint = m_nBasePoint;
    st.ThirdPoint = m_nJPoint;
    st.MeasuerPoint = m_nMeasurePoint;
    // One save covers the three points. Calling SetStPoint for each would save three times, with
    // mixed old and new values in between.
    CEnvSingleton::Instance()->SaveCfgST(st);
    MoveSlider(IDC_PARAM_BASE_SLIDER, m_nBasePoint);
    MoveSlider(IDC_PARAM_MEASURE_SLIDER, m_nMeasurePoint);
    if (auto* slider = FindChildById<QSlider>(this, IDC_PARAM_J_SLIDER)) {
        const QSignalBlocker quiet(slider);
        // The range has to be widened before the value is set. If the limit was still 80,
        // setValue(100) would be cut to 80.
        slider->setRange(kAfterRPointMin, m_nJPointMax);
        slider->setValue(m_nJPoint);
    }
    ShowValue(IDC_PARAM_BASE_VALUE, m_nBasePoint);
    ShowValue(IDC_PARAM_MEASURE_VALUE, m_nMeasurePoint);
    ShowValue(IDC_PARAM_J_VALUE, m_nJPoint);
    Post(WM_HOLTER_ST_BASE_POINT, 0, m_nBasePoint);
    Post(WM_HOLTER_ST_J_POINT, 0, m_nJPoint);
    Post(WM_HOLTER_ST_MEASURE_POINT, 0, m_nMeasurePoint);
}

void CDlgParameter::OnSettingsDialog()
{
    {
        // The inner block destroys the settings dialog before the stored values are read back
        // below.
        CDlgAnalysisSetting settings;
        settings.DoModal();
    }
    // The dialog may have changed the ST points: each one that differs is taken over.
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    // Each row ties a stored value to the member that holds it on the page, to its slider and
    // number, and to the message that tells the point window. A new point needs one more row.
    const struct {
        int stored;
        int* working;
        int sliderId;
        int staticId;
        uint32_t message;
    } points[] = {{st.BasePoint, &m_nBasePoint, IDC_PARAM_BASE_SLIDER, IDC_PARAM_BASE_VALUE, WM_HOLTER_ST_BASE_POINT},
                  {st.MeasuerPoint, &m_nMeasurePoint, IDC_PARAM_MEASURE_SLIDER, IDC_PARAM_MEASURE_VALUE,
                   WM_HOLTER_ST_MEASURE_POINT},
                  {st.ThirdPoint, &m_nJPoint, IDC_PARAM_J_SLIDER, IDC_PARAM_J_VALUE, WM_HOLTER_ST_J_POINT}};
    for (const auto& p : points) {
        // A point that was left alone causes no message, so closing the dialog without changes
        // does not disturb the drawing.
        if (p.stored == *p.working)
            continue;
        *p.working = p.stored;
        MoveSlider(p.sliderId, p.stored);
        ShowValue(p.staticId, p.stored);
        Post(p.message, 0, p.stored);
    }
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    for (int id : {IDC_PARAM_CHANNEL1, IDC_PARAM_CHANNEL2})
        if (auto* box = FindChildById<QComboBox>(this, id)) {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(id == IDC_PARAM_CHANNEL1 ? ana.Channel1 : ana.Channel2);
        }
    // Done whether or not the channels were changed, because the boxes have just been set from the
    // same values.
    ApplyShownLeads(ana);
}

void CDlgParameter::OnLeadChoice(int id, int index)
{
    // A combo box uses a negative index for no selection, and that must not be stored as a lead.
    if (index < 0)
        return;
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    if (id == IDC_PARAM_CHANNEL1)
        ana.Channel1 = static_cast<EWaveType>(index);
    else
        ana.Channel2 = static_cast<EWaveType>(index);
    // The save must come first: on the message from ApplyShownLeads the dialog lets the ST panel
    // read its lead from the settings.
    CEnvSingleton::Instance()->SaveCfgAna(ana);
    ApplyShownLeads(ana);
}

void CDlgParameter::ApplyShownLeads(const SCfgAna& ana)
{
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    // For other lead types nothing is set and no message goes out.
    if (wave.LeadType != 12)
        return;
    // The list holds each lead once. Channels 6 and 1 give two entries in that order, while 1 and
    // 1 give a single entry.
    std::vector<EWaveType> shown{ana.Channel1};
    if (ana.Channel2 != ana.Channel1)
        shown.push_back(ana.Channel2);
    (void)CEnvSingleton::Instance()->SetShowLead(shown);
    if (m_pDialog != nullptr)
        platform::ui::SendWindowMessage(m_pDialog, WM_HOLTER_ST_LEAD_CHANGED, 0, 0);
}

bool CDlgParameter::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // This message says that the ST points were changed elsewhere and are already in the settings.
    // The page only takes them over and posts nothing back, or the two sides would keep answering
    // each other.
    if (message != WM_HOLTER_ST_POINTS_EDITED)
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    m_nBasePoint = st.BasePoint;
    m_nMeasurePoint = st.MeasuerPoint;
    m_nJPoint = st.ThirdPoint;
    // The same limit as in InitSliders: the measuring point bounds J, on the page only.
    m_nJPointMax = m_nMeasurePoint;
    m_nJPoint = std::min(m_nJPoint, m_nJPointMax);
    MoveSlider(IDC_PARAM_BASE_SLIDER, m_nBasePoint);
    MoveSlider(IDC_PARAM_MEASURE_SLIDER, m_nMeasurePoint);
    if (auto* slider = FindChildById<QSlider>(this, IDC_PARAM_J_SLIDER)) {
        const QSignalBlocker quiet(slider);
        slider->setMaximum(m_nJPointMax);
        slider->setValue(m_nJPoint);
    }
    ShowValue(IDC_PARAM_BASE_VALUE, m_nBasePoint);
    ShowValue(IDC_PARAM_MEASURE_VALUE, m_nMeasurePoint);
    ShowValue(IDC_PARAM_J_VALUE, m_nJPoint);
    result = 0;
    return true;
}

// ---- the analysis command ----

void CDlgParameter::OnAnalyse()
{
    if (!MayEdit())
        return;  // the case may not be edited: no analysis, whoever asks
    // The stored results are looked at only if the case has analysis data. When they cannot be
    // reused, for whatever reason, the full analysis follows.
    if (Actions().HasAnalysisData(m_diagnosisInfo) && ReuseStoredResults())
        return;
    ReAnalyse();
}

// Returns true when the stored results fit the present settings and have been put in place, so no
// analysis is needed. False sends OnAnalyse on to ReAnalyse.
bool CDlgParameter::ReuseStoredResults()
{
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    SAnalysisSettingsSet stored;
    // Without readable stored settings there is nothing to compare, so a new analysis is needed.
    if (!ReadStoredAnalysisSettings(OriginalResultFilePath(record), stored))
        return false;
    // The points on the page go into the settings first, because the comparison below asks for the
    // current settings and has to see what the user has set.
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCfgST st;
    env->GetCfgST(st);
    st.BasePoint = m_nBasePoint;
    st.MeasuerPoint = m_nMeasurePoint;
    env->SetCfgST(st);
    // The copy is made only when the settings agree, and a failed copy counts like changed
    // settings.
    if (AnalysisSettingsUnchanged(stored, CurrentAnalysisSettings()) &&
        ReplaceFileByCopy(OriginalResultFilePath(record), ResultFilePath(record))) {
        // The engine holds the pre-analysis beats: the module window opens on the copied results.
        Actions().RestoreStoredResults();
        // The close message waits in the queue, so Finish still marks the case before the dialog
        // ends.
        Post(WM_HOLTER_CLOSE_TO_LIST, 0, 0);
        Finish();
        return true;
    }
    // The stored results no longer fit. They stay on disk until a new analysis has been
    // written over them, so a failed analysis leaves the case with its old results.
    m_diagnosisInfo.Record.AnalysisTime = 0;
    return false;
}

void CDlgParameter::ReAnalyse()
{
    // The diagnosis texts are emptied and saved before the analysis runs, not after its success.
    m_diagnosisInfo.FreeText.clear();
    m_diagnosisInfo.Diagnosis1.clear();
    m_diagnosisInfo.Diagnosis2.clear();
    m_diagnosisInfo.Diagnosis3.clear();
    Actions().SaveDiagnosis(m_diagnosisInfo);
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCfgST st;
    env->GetCfgST(st);
    st.BasePoint = m_nBasePoint;
    st.MeasuerPoint = m_nMeasurePoint;
    env->SetCfgST(st);
    // Sent, so the QRS page has cleared its switch before the analysis begins.
    if (m_pDialog != nullptr)
        platform::ui::SendWindowMessage(m_pDialog, WM_HOLTER_BEFORE_REANALYSIS, 0, 0);
    if (!Actions().RunFullAnalysis())
        return;  // the dialog stays open; the result files are those of before
    Post(WM_HOLTER_CLOSE_TO_LIST, 0, 0);
    Finish();
}

// Shared by both ways to a result, the reused and the new one. The time is set first because the
// record is handed on as a whole.
void CDlgParameter::Finish()
{
    m_diagnosisInfo.Record.AnalysisTime = CVelmoraDateTime::GetCurrentDateTime().GetDateTime();
    Actions().MarkAnalysed(m_diagnosisInfo);
}

// ---- lead correction ----

bool CDlgParameter::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the button handles its own release, and the menu blocks in here until
    // it is closed. The event then goes on to the base class, so the button still gets it.
    auto* correction = FindChildById<CVelmoraBTN>(this, IDC_PARAM_LEAD_CORRECTION);
    if (watched == correction && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && correction->isEnabled())
        ShowLeadCorrectionMenu();
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

void CDlgParameter::ShowLeadCorrectionMenu()
{
    QMenu menu(this);
    QAction* arms = menu.addAction(Text(ID_LEAD_CORRECTION_ARMS));
    arms->setData(ID_LEAD_CORRECTION_ARMS);
    // Each popup takes the ids from its own base up to, but not including, the next one. The first
    // has 34549 to 34553, and the five popups hold 5, 4, 3, 2 and 1 entries. The last number only
    // marks the end. The popup titles are the texts 34564 to 34568.
    const int bases[] = {34549, 34554, 34558, 34561, 34563, 34564};
    for (int k = 0; k < 5; ++k) {
        QMenu* popup = menu.addMenu(Text(static_cast<unsigned>(34564 + k)));
        for (int id = bases[k]; id < bases[k + 1]; ++id)
            popup->addAction(Text(static_cast<unsigned>(id)))->setData(id);
    }
    // A menu closed without a choice returns null, and nothing is done.
    if (QAction* chosen = menu.exec(QCursor::pos()))
        OnCommand(chosen->data().toInt());
}

void CDlgParameter::OnLeadCorrection(int command)
{
    int first = 0;
    int second = 0;
    // The two numbers are used only when the command could be turned into a pair.
    if (!MayEdit() || !LeadCorrectionNumbers(command, first, second))
        return;  // a case that may not be edited keeps its recording, whoever asks
    if (auto* correction = FindChildById<CVelmoraBTN>(this, IDC_PARAM_LEAD_CORRECTION))
        correction->SetButtonState(VELMORA_STATE_NORMAL);
    update();

    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    // The job stays on this stack frame while a pool thread works on it, so this method may not
    // return before the job is marked as finished.
    SLeadCorrectionJob job;
    job.words[0] = this;
    job.path = record.DataFilePath;
    job.channels = record.LeadType;
    job.rate = record.SampleRate;
    job.first = first;
    job.second = second;
    job.notify = m_pDialog;
    {
        CProgressDlg progress(nullptr);
        progress.SetWndTitle(Text(15544));
        progress.SetInfoText(Text(15545));
        // Set before DoModal, since the dialog is what starts the job.
        progress.SetCallBackFunc(&StartLeadCorrection, &job);
        m_pProgress = &progress;
        progress.DoModal();
        // The dialog closes on the last report, but the pool thread still has to touch the job
        // after that. Without this wait the job could be destroyed under it.
        job.completion.WaitFinished();
    }
    // Read after the wait, when the pool thread no longer writes it.
    m_nLastCorrection = job.result;
}

// ---- the dialog ----

CDlgAnsData::CDlgAnsData(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ANALYSIS_DATA, parent)
{
    m_pQrsRst = CHolterDataManager::GetInstance()->GetQrsRst();
}

CDlgAnsData::~CDlgAnsData()
{
    // The pages made here go before the base class deletes the remaining children. The ST panel
    // holds a pointer to the parameter page and is therefore deleted while that page still exists.
    m_pQrsPage.reset();
    delete m_pSTPanel;
    delete m_pTimeRange;
}

void CDlgAnsData::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // The dialog takes the full screen width and reaches down to the end of the usable area.
    // QRect's bottom is the last row inside, so a usable area ending at row 1039 gives a height of
    // 1040.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        setGeometry(0, 0, screen->geometry().width(), work.bottom() + 1);
    }
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(logicalDpiX(), logicalDpiY());
    SetTitle(Text(15511) + QChar(0xFF0D) + QString::fromStdString(m_diagnosisInfo.Patient.Name));

    // The page needs the diagnosis record before it can analyse. Its OnInitDialog may already send
    // a lead message to this dialog, at a time when the ST panel and the QRS page do not exist
    // yet.
    m_pParameter = new CDlgParameter(this);
    m_pParameter->SetDiagnosisInfo(m_diagnosisInfo);
    m_pParameter->OnInitDialog();
    m_pSTPanel = new CDlgModifySTLinePanel(this);
    // The panel gets the parameter page before its own initialisation.
    m_pSTPanel->SetParamPage(m_pParameter);
    m_pSTPanel->OnInitDialog();
    // With no factory, or one that returns null, the empty page steps in, so there is a page
    // object from here on.
    m_pQrsPage = PageFactory() ? PageFactory()(this) : nullptr;
    if (!m_pQrsPage)
        m_pQrsPage = std::make_unique<CEmptyQrsPage>(this);
    m_pTimeRange = new CDlgSetAnalyseTimeRange(this);
    m_pTimeRange->OnInitDialog();

    PlaceChildren();
    for (QWidget* child : {static_cast<QWidget*>(m_pParameter), static_cast<QWidget*>(m_pSTPanel),
                           static_cast<QWidget*>(m_pTimeRange), m_pQrsPage->Widget()})
        if (child != nullptr)
            child->show();
    // The page is placed over the whole area in full-screen mode, so it has to lie on top of its
    // siblings.
    if (QWidget* page = m_pQrsPage->Widget())
        page->raise();
    if (m_pQrsRst != nullptr && m_pQrsRst->GetSize() > 0)
        ShowBeat(0);
    // Set last: setGeometry above can already cause a resize, and PlaceChildren uses the child
    // windows without testing them.
    m_bInited = true;
}

// The corners belong to the rectangle, which leaves a border of one pixel. A dialog 1000 wide and
// 700 high gives columns 1 to 998 and rows from the title height to 698.
QRect CDlgAnsData::PlacementRect() const
{
    return QRect(QPoint(1, VELMORA_TITLE_HEIGHT), QPoint(width() - 2, height() - 2));
}

void CDlgAnsData::PlaceChildren()
{
    const QRect r = PlacementRect();
    QWidget* page = m_pQrsPage ? m_pQrsPage->Widget() : nullptr;
    // Only the QRS page is laid out here. The others are hidden and keep their old places until
    // the mode is left.
    if (m_bQrsFullScreen) {
        if (page != nullptr)
            page->setGeometry(r);
        return;
    }
    // The parameter page keeps its own size at the right edge and fixes the height of the upper
    // row. With columns 1 to 998 and a page 300 wide, it covers 699 to 998 and the ST panel 1 to
    // 698. The time range lies below in a fixed strip, and the QRS page gets the rest.
    const QSize own = m_pParameter->size();
    m_pParameter->setGeometry(r.right() + 1 - own.width(), r.top(), own.width(), own.height());
    m_pSTPanel->setGeometry(QRect(QPoint(r.left(), r.top()), QPoint(r.right() - own.width(), r.top() + own.height() - 1)));
    m_pTimeRange->setGeometry(r.left(), r.top() + own.height(), r.width(), kTimeRangeHeight);
    if (page != nullptr)
        page->setGeometry(QRect(QPoint(r.left(), r.top() + own.height() + kTimeRangeHeight), r.bottomRight()));
}

void CDlgAnsData::OnSize(int sizeType)
{
    CVelmoraModalBaseDlg::OnSize(sizeType);
    if (m_bInited)
        PlaceChildren();
}

// Takes an index from 0. The panel is told in any case, the QRS page only if there are beats and
// the index can be looked up.
void CDlgAnsData::ShowBeat(int index)
{
    if (m_pSTPanel != nullptr)
        m_pSTPanel->SelectBeat(index);
    if (m_pQrsRst == nullptr || m_pQrsRst->GetSize() == 0 || !m_pQrsPage)
        return;
    int r = 0;
    tagDecResult* beat = nullptr;
    // The R position in the beat's own record is preferred, and the one returned beside it is used
    // when there is no record.
    if (m_pQrsRst->GetAt(index, &r, &beat))
        m_pQrsPage->ShowSamplePosition(beat != nullptr ? beat->R : r);
}

bool CDlgAnsData::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Messages can arrive before the panel has been built, so the point window may be null and the
    // cases below test for what they use.
    CDlgModifySTPoint* point = m_pSTPanel != nullptr ? m_pSTPanel->PointWindow() : nullptr;
    result = 0;
    switch (message) {
    case WM_HOLTER_CUR_BEAT:
        if (m_pQrsRst != nullptr && m_pSTPanel != nullptr) {
            // The message carries a sample position, which is also the key of a beat. A negative
            // index means no beat has that key: the selection then stays, but the time cursor
            // still moves.
            const int index = m_pQrsRst->IndexOfKey(static_cast<int>(wParam));
            if (index >= 0)
                m_pSTPanel->SelectBeat(index);
        }
        if (m_pTimeRange != nullptr)
            m_pTimeRange->SetCursorFromSample(static_cast<int>(wParam));
        return true;
    case WM_HOLTER_QRS_SCREEN_MODE: {
        // Zero asks for full screen, any other value for the normal layout.
        m_bQrsFullScreen = wParam == 0;
        for (QWidget* child : {static_cast<QWidget*>(m_pParameter), static_cast<QWidget*>(m_pSTPanel),
                               static_cast<QWidget*>(m_pTimeRange), static_cast<QWidget*>(ExitButton())})
            if (child != nullptr)
                child->setVisible(!m_bQrsFullScreen);
        ShowExitBtn(!m_bQrsFullScreen);
        // Needed on the way back too, because a resize during full screen did not move the hidden
        // windows.
        PlaceChildren();
        update();
        return true;
    }
    case WM_HOLTER_ST_BEAT_SELECT:
        // The message counts beats from 1, the list from 0, so beat 1 becomes index 0.
        ShowBeat(static_cast<int>(lParam) - 1);
        return true;
    case WM_HOLTER_ST_LEAD_CHANGED:
        // Both views read the new leads for themselves; the message carries no values.
        if (m_pSTPanel != nullptr)
            m_pSTPanel->SelectLeadFromSettings();
        if (m_pQrsPage)
            m_pQrsPage->RefreshShownLeads();
        return true;
    case WM_HOLTER_ST_BASE_POINT:
        if (point != nullptr)
            point->SetBasePoint(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_ST_MEASURE_POINT:
        if (point != nullptr)
            point->SetMeasurePoint(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_ST_J_POINT:
        if (point != nullptr)
            point->SetJPoint(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_CLOSE_TO_LIST:
        EndDialog(platform::ui::IDOK);
        return true;
    case WM_HOLTER_BEFORE_REANALYSIS:
        if (m_pQrsPage)
            m_pQrsPage->ClearFirstDisplaySwitch();
        return true;
    case WM_HOLTER_SHOW_SPEED_GAIN:
        if (m_pTimeRange != nullptr)
            m_pTimeRange->SetCursorFromSample(static_cast<int>(wParam));
        return true;
    // Comes from the lead-correction job after a successful rewrite, while the progress dialog is
    // still open, so the page reads the changed file before the user can go on.
    case WM_HOLTER_RECORDING_REWRITTEN:
        if (m_pQrsPage)
            m_pQrsPage->ReloadWaveFromFile();
        return true;
    case WM_HOLTER_QRS_JUMP_TIME:
        if (m_pQrsPage)
            m_pQrsPage->ShowSamplePosition(static_cast<int>(wParam));
        return true;
    default:
        return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}
