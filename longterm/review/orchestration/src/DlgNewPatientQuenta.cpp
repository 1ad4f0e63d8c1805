// The network new-patient dialog.
#include <HolterView/DlgNewPatientQuenta.h>

#include "NewPatientCopy.h"

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterView/ResourceStrings.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterHost/NetworkCase.h>
#include <HolterHost/NewPatientRules.h>
#include <HolterHost/RecorderCard.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/RemovableMedia.h>
#include <platform/Text.h>
#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Guards the two hooks below. The dialog copies a hook while holding the lock and calls it after
// release, so a hook that itself calls one of the setters does not deadlock on this non-recursive
// mutex.
std::mutex g_seamLock;
NewRecordingQrsCheck g_qrsCheck;
NewRecordingAnalysisSetup g_analysisSetup;

// Evaluated as an argument of the base constructor, so the CXPGroupBox class is registered before
// the base class receives the template id. The check keeps a second dialog from registering it
// again.
unsigned QuentaRegisteredTemplate()
{
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_NEW_PATIENT_QUENTA;
}

QString Res(unsigned id) { return QString::fromStdString(LoadResString(id)); }

// The error_code overload turns a file system error, such as a drive that cannot be read, into
// false instead of an exception.
bool QuentaExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The meaning of PaceSwitch depends on the recorder and the lead count, so the device type is
// tested first. With LeadType 3 a switch of 2 becomes wave type 1; with another LeadType a switch
// of 3 picks index 2, "V2/II". Values outside the tested ranges show the off text.
QString PaceText(const SRecordInfo& r)
{
    const QString off = Res(8009);
    if (r.DeviceType == RECORDER_SETUP_FILE)
        return r.PaceSwitch == 1 ? Res(8008) : off;
    if (r.LeadType == 3) {
        if (r.PaceSwitch == 1 || r.PaceSwitch == 2)
            return QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(r.PaceSwitch - 1), 3));
        return off;
    }
    static const char* const kTwelve[] = {"V2/I", "V3/I", "V2/II", "V3/II"};
    if (r.PaceSwitch >= 1 && r.PaceSwitch <= 4)
        return QString::fromLatin1(kTwelve[r.PaceSwitch - 1]);
    return off;
}

}  // namespace

// After the swap the parameter holds the previous hook, which is returned so the caller can put it
// back later. Passing an empty hook turns analysis off: OnBnClickedButtonStartAnalysis then
// returns at once.
NewRecordingQrsCheck SetNewRecordingQrsCheck(NewRecordingQrsCheck check)
{
    std::lock_guard lock(g_seamLock);
    std::swap(g_qrsCheck, check);
    return check;
}

// Same swap for the setup step; with an empty hook the dialog falls back to CDlgAnsData.
NewRecordingAnalysisSetup SetNewRecordingAnalysisSetup(NewRecordingAnalysisSetup setup)
{
    std::lock_guard lock(g_seamLock);
    std::swap(g_analysisSetup, setup);
    return setup;
}

CDlgNewPatientQuenta::CDlgNewPatientQuenta(QWidget* parent) : CVelmoraModalBaseDlg(QuentaRegisteredTemplate(), parent) {}

CDlgNewPatientQuenta::~CDlgNewPatientQuenta() = default;

void CDlgNewPatientQuenta::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Res(8029));
    if (auto* group = FindChildById<CXPGroupBox>(IDC_NETPAT_GROUP)) {
        group->SetFontSize(12);
        group->SetText(Res(IDC_NETPAT_GROUP));
    }
    // These pointers stay null if the template has no such control, which is why the code here
    // tests them before each dereference.
    m_date = FindChildById<QDateEdit>(IDC_NETPAT_DATE);
    m_time = FindChildById<QTimeEdit>(IDC_NETPAT_TIME);
    m_status = FindChildById<QLabel>(IDC_NETPAT_STATUS);
    if (m_time)
        m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    if (m_date)
        m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    static const std::pair<const char*, const char*> kLabels[] = {
        {"导联：", "Leads:"},       {"采样率：", "Sample rate:"}, {"起搏：", "Pacing:"},
        {"记录时长：", "Length:"},  {"记录器：", "Recorder:"},   {"晚电位：", "Late potentials:"},
        {"开始日期：", "Start date:"}, {"开始时间：", "Start time:"}};
    // Each caption label carries its index into kLabels as a dynamic property. A label without
    // that property reads as 0 and gets the first pair; an index outside the table leaves the text
    // alone.
    const auto labels = findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lbl_")));
    for (QLabel* label : labels) {
        const int index = label->property("label").toInt();
        if (index >= 0 && index < static_cast<int>(std::size(kLabels)))
            label->setText(holter_ui::BuiltInText(kLabels[index].first, kLabels[index].second));
    }

    // The starting folder comes from the patient manager. CheckDevice replaces it with a volume
    // root as soon as it finds a card.
    m_folder = CPatientManager::GetPatientInInstance()->GetDataProfilePath();
    if (m_status)
        m_status->setText(Res(8018) + QString::fromStdString(m_folder.string()));
    if (QuentaExists(m_folder / kCardIniFile))
        InitCtrl();

    // The control id doubles as the string resource id of the button's caption, so the two numbers
    // have to stay equal.
    for (int id : {IDC_NETPAT_FIND, IDC_NETPAT_ANALYSE, IDC_NETPAT_SAVE}) {
        if (auto* button = FindChildById<CVelmoraBTN>(id)) {
            CDlgCaseListSetting::SetButtonStyle(*button);
            button->SetText(Res(static_cast<unsigned>(id)));
        }
    }
    // The beat check of a new recording is a seam: without it the recording can only be saved.
    {
        std::lock_guard lock(g_seamLock);
        // The button state is set once, here. A hook installed while the dialog is open does not
        // enable the button.
        if (auto* analyse = FindChildById<CVelmoraBTN>(IDC_NETPAT_ANALYSE))
            analyse->setEnabled(static_cast<bool>(g_qrsCheck));
    }
    // The patient and recording data are shown, not edited.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Date and time editors contain a QLineEdit of their own, whose parent is the spin box.
        // Skipping those keeps the start date and time editable, and CheckValid reads them back.
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            edit->setEnabled(false);
    }

    m_watcher = std::make_unique<platform::RemovableMediaWatcher>();
    // Volumes are polled once a second. The timer belongs to the dialog and the connection uses it
    // as context, so no poll arrives after the dialog is destroyed.
    m_mediaTimer = new QTimer(this);
    connect(m_mediaTimer, &QTimer::timeout, this, [this] { PollMedia(); });
    m_mediaTimer->start(1000);
}

// Copies m_info.Record to the controls. Of the values shown, only the start date and time are read
// back later, so calling this again overwrites what the user typed there.
void CDlgNewPatientQuenta::InitCtrl()
{
    const SRecordInfo& r = m_info.Record;
    holter_view::ShowRecordingStart(r.BeginRecordTime, m_date, m_time);
    const auto put = [this](int id, const QString& text) {
        if (auto* label = FindChildById<QLabel>(id))
            label->setText(text);
    };
    put(IDC_NETPAT_VLP, LatePotentialsOn(r.VlpSwitch) ? Res(8008) : Res(8009));
    put(IDC_NETPAT_RECORDER, holter_view::RecorderText(r.DeviceType, Res));
    put(IDC_NETPAT_RATE, QString::number(r.SampleRate));
    put(IDC_NETPAT_LEADS, QString::fromStdString(FormatTextChecked(8045, Res(8045).toStdString(), "%d", {int(r.LeadType)})));
    put(IDC_NETPAT_LENGTH, holter_view::RecordingLengthText(r.TimeLenth));
    put(IDC_NETPAT_PACE, PaceText(r));
}

// The order of the passes ranks card kinds above volume order: if the first volume holds a setup
// file and the second an ini card, the ini card wins with kind 0. Without a hit only m_cardPresent
// is cleared; m_folder and m_recorderKind keep their old values, so test the flag before relying
// on them.
void CDlgNewPatientQuenta::CheckDevice()
{
    m_cardPresent = false;
    std::vector<fs::path> roots;
    for (const platform::RemovableVolume& volume : platform::RemovableVolumes())
        roots.push_back(volume.root);
    // Three passes over the volumes, each taking its first hit.
    for (const fs::path& root : roots) {
        // Both files are required. A volume with only one of them is passed over here but can
        // still match in a later pass.
        if (QuentaExists(root / kCardIniSamples) && QuentaExists(root / kCardIniFile)) {
            m_folder = root;
            m_recorderKind = 0;
            m_cardPresent = true;
            return;
        }
    }
    for (const fs::path& root : roots) {
        if (QuentaExists(root / kCardSetupSamples)) {
            m_folder = root;
            m_recorderKind = 2;
            m_cardPresent = true;
            return;
        }
    }
    for (const fs::path& root : roots) {
        if (QuentaExists(root / kCardZelo3Folder / kCardZelo3List)) {
            m_folder = root;
            m_recorderKind = 4;
            m_cardPresent = true;
            return;
        }
    }
}

// Only looks for a card; m_info is not filled until ReadCard runs.
bool CDlgNewPatientQuenta::CheckPatientExist()
{
    CheckDevice();
    return m_cardPresent;
}

// Works on the flag, folder and kind left by CheckDevice, so that must run first. The controls are
// refreshed only after a successful read; otherwise they go on showing the earlier values.
void CDlgNewPatientQuenta::ReadCard()
{
    if (m_cardPresent) {
        if (m_status)
            m_status->setText(Res(8018) + QString::fromStdString(m_folder.string()));
        // Kind 2 is read from its sample file. Kinds 0 and 4 share the other branch, which needs
        // kCardIniFile in the card's root.
        if (m_recorderKind == 2) {
            if (QuentaExists(m_folder / kCardSetupSamples) && ReadSetupFileCard(m_folder / kCardSetupSamples, m_info))
                InitCtrl();
        } else if (QuentaExists(m_folder / kCardIniFile)) {
            if (ReadNetworkIniCard(m_folder, m_info))
                InitCtrl();
        }
    } else if (m_status) {
        m_status->setText(Res(8019));
    }
    if (m_status)
        m_status->update();
}

void CDlgNewPatientQuenta::OnBnClickedButtonFindDevice()
{
    CheckDevice();
    ReadCard();
}

void CDlgNewPatientQuenta::OnDeviceChange(uintptr_t event)
{
    // Acts only when the event can change the state. A second card arriving while one is present
    // is ignored. A removal does not tell which volume went, so the volumes are scanned again; if
    // the card is still there, it is simply read once more.
    if ((event == kDeviceArrival && !m_cardPresent) || (event == kDeviceRemoveComplete && m_cardPresent)) {
        CheckDevice();
        ReadCard();
    }
    if (m_status)
        m_status->update();
}

void CDlgNewPatientQuenta::PollMedia()
{
    if (m_watcher)
        holter_view::PollCardEvents(*m_watcher, [this](uintptr_t event) { OnDeviceChange(event); });
}

void CDlgNewPatientQuenta::Message(unsigned textId, const QString& argument, unsigned captionId)
{
    QString text = Res(textId);
    // The argument replaces the %1 marker in the resource text. Without one the text is left as it
    // is, since QString::arg warns when there is no marker to fill.
    if (!argument.isEmpty())
        text = text.arg(argument);
    CVelmoraMessageBox box(text, captionId != 0 ? Res(captionId) : QString(), VELMORA_MB_OK, 1);
    box.DoModal();
}

// Refuses only when no card is present. It also writes the edited start time into m_info, so it
// has to run before CopyDataFile passes the record on.
bool CDlgNewPatientQuenta::CheckValid()
{
    if (!m_cardPresent) {
        Message(8019);
        return false;
    }
    const QDate date = m_date ? m_date->date() : QDate();
    const QTime time = m_time ? m_time->time() : QTime();
    // A missing control or an invalid value gives -1 in each of its three fields, so date and time
    // are marked independently.
    const COleDateTime start(date.isValid() ? date.year() : -1, date.isValid() ? date.month() : -1,
                             date.isValid() ? date.day() : -1, time.isValid() ? time.hour() : -1,
                             time.isValid() ? time.minute() : -1, time.isValid() ? time.second() : -1);
    m_info.Record.BeginRecordTime = CVelmoraDateTime::OleTimeConvertToVelmoraTime(start);
    // The recording is new here, so analysis and print times read from the card must not carry
    // over.
    m_info.Record.AnalysisTime = 0;
    m_info.Record.PrintTime = 0;
    return true;
}

// Copies the samples from the card into the case folder and then hands m_info to the patient
// manager. The source is chosen by the DeviceType in m_info, not by m_recorderKind. Each refusal
// shows its own message, so callers need not add one.
bool CDlgNewPatientQuenta::CopyDataFile()
{
    // The id names the case folder and its data file: only a plain file name is taken.
    if (!IsAcceptableCaseId(m_checkListId)) {
        Message(8056, QString(), 8048);
        return false;
    }
    std::string data;
    CEnvSingleton::Instance()->GetFilePath(data);
    const fs::path caseFolder = fs::path(data) / "Holter File" / m_checkListId;
    // The id is used twice: an id of A12 would give "Holter File/A12/A12.DAT" below the data path.
    const fs::path dataFile = caseFolder / (m_checkListId + ".DAT");
    fs::path source;
    const SRecordInfo& r = m_info.Record;
    if (r.DeviceType == RECORDER_SETUP_FILE) {
        source = m_folder / kCardSetupSamples;
    } else if (r.DeviceType == RECORDER_ZELO3) {
        // The clinical text names the recorder's case folder on the card: a plain name only.
        if (!platform::IsSafeFileName(m_info.ClinicalInfo)) {
            Message(8056, QString(), 8048);
            return false;
        }
        source = m_folder / kCardZelo3Folder / m_info.ClinicalInfo / kCardZelo3Samples;
    } else {
        source = m_folder / kCardIniSamples;
    }
    // Only Copied goes on. A full disk names the target drive; any other outcome gets the general
    // message.
    switch (holter_view::CopyCardRecording(source, dataFile, m_info, this)) {
    case holter_view::CardCopyEnd::Copied:
        break;
    case holter_view::CardCopyEnd::NoSpace:
        Message(8050, holter_view::DriveRootText(dataFile));
        return false;
    default:
        Message(8056, QString(), 8048);
        return false;
    }
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(m_info);
    // The flag is written to the card only after the copy succeeded, so a failed attempt does not
    // mark the recording as copied.
    if (m_info.Record.DeviceType == RECORDER_BRASK3 || m_info.Record.DeviceType == RECORDER_BRASK12)
        platform::IniWriteString(m_folder / kCardIniFile, "RecordInfo", "CopyFlag", "1");
    return true;
}

// Saves without analysis. A failed check, copy or save leaves the dialog open for another try; a
// return of 0 from SaveDiagnosisInfo counts as success.
void CDlgNewPatientQuenta::OnBnClickedButtonExit()
{
    if (!CheckValid() || !CopyDataFile())
        return;
    // Any id that came with the card data is dropped before the record is saved.
    m_info.Record.RecordInfoId = -1;
    if (CPatientManager::GetPatientInInstance()->SaveDiagnosisInfo(m_info) == 0) {
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(m_info);
        EndDialog(platform::ui::IDOK);
    }
}

void CDlgNewPatientQuenta::OnBnClickedButtonStartAnalysis()
{
    NewRecordingQrsCheck check;
    {
        std::lock_guard lock(g_seamLock);
        check = g_qrsCheck;
    }
    if (!check || !CheckValid())
        return;
    // Unlike the save button, a failed copy closes the dialog here, as cancelled.
    if (!CopyDataFile()) {
        EndDialog(platform::ui::IDCANCEL);
        return;
    }
    m_info.Record.RecordInfoId = -1;
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    // CopyDataFile already handed the record over, but with the old id, so it is passed again
    // after the reset.
    manager->SetDiagnosisInfo(m_info);
    // Must come before the beat check, so that it does not start with results of an earlier
    // recording.
    CHolterDataManager::GetInstance()->ClearQrsRst();
    if (check(this) == platform::ui::IDCANCEL) {
        EndDialog(platform::ui::IDCANCEL);
        return;
    }
    // For client type 0 the work ends here: no analysis setup is shown and m_files is not built.
    if (manager->GetClientType() == 0) {
        EndDialog(platform::ui::IDOK);
        return;
    }
    manager->SetCurrentAnalyDay(1);
    NewRecordingAnalysisSetup setup;
    {
        std::lock_guard lock(g_seamLock);
        setup = g_analysisSetup;
    }
    if (setup) {
        setup(m_info, this);
    } else {
        // The built-in dialog works on its own copy of m_info and its return value is not used, so
        // the file list is built however it ends.
        CDlgAnsData analysis(this);
        analysis.m_diagnosisInfo = m_info;
        analysis.DoModal();
    }
    BuildFileList();
    EndDialog(platform::ui::IDOK);
}

void CDlgNewPatientQuenta::BuildFileList()
{
    m_files = NetworkCaseFiles(m_info);
}

void CDlgNewPatientQuenta::DeleteCaseFile(const SDiagnosisInfo& info)
{
    // A copy is used because the data path must come from the manager, while the caller's record
    // stays unchanged.
    SDiagnosisInfo open = info;
    open.Record.DataFilePath = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    DeleteNetworkCase(open);
}

bool CDlgNewPatientQuenta::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Lets another window ask for the case files to be deleted; returning true keeps the message
    // from the base class. The dialog itself stays open.
    if (message == WM_DISCARD_NEW_RECORDING) {
        DeleteCaseFile(m_info);
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

// Closing the window counts as cancel and deletes nothing by itself.
bool CDlgNewPatientQuenta::OnClose()
{
    EndDialog(platform::ui::IDCANCEL);
    return true;
}

bool CDlgNewPatientQuenta::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        switch (event.senderId) {
        case IDC_NETPAT_FIND: OnBnClickedButtonFindDevice(); return true;
        case IDC_NETPAT_ANALYSE: OnBnClickedButtonStartAnalysis(); return true;
        case IDC_NETPAT_SAVE: OnBnClickedButtonExit(); return true;
        default: break;
        }
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// Meant for use after the dialog has ended. The file list is filled only on the analysis path that
// reaches BuildFileList; after a plain save it holds whatever m_files had before.
void CDlgNewPatientQuenta::GetHolterNetStructs(tagECGCheckList& checkList, tagECGPatient& patient,
                                               tagDeviceSet& deviceSet, uint32_t& mask,
                                               std::vector<tagFileInfo>& files, tagECGResult& result) const
{
    CVelmoraDataBaseEx::TransStructA(m_info, checkList, patient, deviceSet, mask);
    CVelmoraDataBaseEx::SDiag2ECGRst(m_info, result);
    const std::u16string id = platform::Utf8ToUtf16(m_checkListId);
    // Counts UTF-16 units and leaves the last element free, so an array of 32 takes at most 31. No
    // terminator is written, so the rest of the array must already be zero.
    const size_t units = std::min(id.size(), std::size(checkList.ApplicationId) - 1);
    std::copy_n(id.begin(), units, checkList.ApplicationId);
    files = m_files;
}
