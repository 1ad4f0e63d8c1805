// The recorder preparation dialog and the firmware update of a recorder card.
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterWidgets/UiText.h>

#include <HolterRecorderUi/ReadUpdateFileReg.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <HolterHost/RecorderCard.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgSystemSettingMaintain.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <HolterWidgets/ReviewFace.h>

#include <platform/RemovableMedia.h>
#include <platform/Time.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTimeEdit>
#include <QTimerEvent>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Texts.
constexpr unsigned kRecorderRegTitle = 178;
constexpr unsigned kNoCardLabel = 180;
constexpr unsigned kNotDigit = 179;
constexpr unsigned kClearingTitle = 261;
constexpr unsigned kAgeRange = 262;
constexpr unsigned kUnknown = 263;
constexpr unsigned kBirthAfterToday = 277;
constexpr unsigned kCardWritten = 278;
constexpr unsigned kCannotWrite = 279;
constexpr unsigned kNameRefused = 300;
constexpr unsigned kCardVanished = 316;
constexpr unsigned kNoCard = 317;
constexpr unsigned kCardInserted = 318;
constexpr unsigned kNotCopiedYet = 43554;
constexpr unsigned kCaptionInfo = 126;
constexpr unsigned kCaptionQuestion = 152;
constexpr unsigned kCaptionCard = 301;
constexpr unsigned kOff = 169;
constexpr unsigned kOn = 168;

// Period of both card timers, the one for insertion and the one for removal.
constexpr int kPollMs = 100;
constexpr auto kClearingPause = std::chrono::milliseconds(100);

using holter_ui::Text;

// A message without owner; returns the button pressed.
int Message(unsigned text, unsigned caption, int layout = VELMORA_MB_OK, int icon = 0)
{
    CVelmoraMessageBox box(Text(text), Text(caption), layout, icon);
    return box.DoModal();
}

unsigned RegisteredTemplate()
{
    // The lead-placement dialog registers the same class name, so whichever dialog is built first
    // does it and the other skips it.
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_RECORDER_REG;
}

SCardDate DateOf(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

SCardDate Today()
{
    const platform::SystemTime now = platform::LocalNow();
    return {now.year, now.month, now.day};
}

// The firmware update the maintenance page runs: a preparation dialog that is never shown.
void RunFirmwareUpdate(QWidget* parent)
{
    // DoModal is not called on this dialog. That is enough because OnUpdateFirmware finds the card
    // itself and reads none of the controls.
    CRecorderRegDlg dialog(parent);
    dialog.OnUpdateFirmware();
}

// Installed while this library is loaded.
struct FirmwareHookInstaller {
    FirmwareHookInstaller() { SetRecorderFirmwareUpdateHook(&RunFirmwareUpdate); }
    ~FirmwareHookInstaller()
    {
        // Clears the hook just when it is still this one, so that a hook set later by someone else
        // survives.
        if (GetRecorderFirmwareUpdateHook() == &RunFirmwareUpdate)
            SetRecorderFirmwareUpdateHook(nullptr);
    }
} g_firmwareHookInstaller;

// The clearing job's record: word 0 the preparation dialog, word 1 the progress dialog (filled
// by it), then what the job needs; it lives on the stack of the write until the job has ended.
struct SClearingJob {
    // Untyped because the record travels through the callbacks as a void pointer; RunClearingJob
    // casts word 1 back.
    void* words[2] = {nullptr, nullptr};
    fs::path root;
    std::vector<std::string> files;
    std::mutex lock;
    std::condition_variable ended;
    // Guarded by lock; both MarkDone and WaitDone touch it under that mutex.
    bool done = false;

    void MarkDone()
    {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        // Notifying while the lock is held matters: the waiter cannot leave wait, and so cannot
        // destroy this record, before notify_all has returned.
        ended.notify_all();
    }
    void WaitDone()
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate covers a job that ended before the wait began as well as spurious wakeups.
        ended.wait(guard, [this] { return done; });
    }
};

long RunClearingJob(void* argument)
{
    auto* job = static_cast<SClearingJob*>(argument);
    auto* progress = static_cast<CProgressDlg*>(job->words[1]);
    // Three steps at 25, 50 and 75 %, each deleting one file and pausing, so the progress shows.
    for (int step = 0; step < 3; ++step) {
        if (progress)
            progress->AnaProc(EPTYPE_PROGRESS, 25 * (step + 1));
        // A list with fewer than three names leaves the later steps without a deletion, but they
        // still report and pause.
        if (step < static_cast<int>(job->files.size())) {
            std::error_code error;
            // The overload with an error code does not throw, so a file that is absent or cannot
            // be deleted does not stop the job.
            fs::remove(job->root / job->files[static_cast<size_t>(step)], error);
        }
        std::this_thread::sleep_for(kClearingPause);
    }
    // The progress dialog is still alive here even if its DoModal has returned, because
    // RunClearing waits for MarkDone before it leaves.
    if (progress)
        progress->AnaProc(EPTYPE_FINISHED, 100);
    // Must stay the last use of the record: from here on RunClearing may return, which destroys
    // both the record and the progress dialog.
    job->MarkDone();
    return 0;
}

// The progress dialog's work: posts the job; without a pool it runs here.
long StartClearingJob(void* argument)
{
    // A nonzero answer is taken as a job that was not accepted. Running it directly still sets
    // done, so WaitDone in RunClearing does not hang.
    if (CThreadManager::GetInstance()->PostThreadPool(&RunClearingJob, argument) != 0)
        (void)RunClearingJob(argument);
    return 0;
}

}  // namespace

CRecorderRegDlg::CRecorderRegDlg(QWidget*) : CVelmoraModalBaseDlg(RegisteredTemplate(), nullptr)
{
    SetTitle(Text(kRecorderRegTitle));
}

CRecorderRegDlg::~CRecorderRegDlg() = default;

// Looks for a card anew and updates m_card. Callers repeat it before they act, because the card
// can be pulled out at any moment.
bool CRecorderRegDlg::FindCard()
{
    const SPreparableCard found = FindPreparableCard();
    if (found.Found) {
        m_card = found;
    } else {
        // Just the flag is cleared. Root and the other fields keep the last card's values until
        // timerEvent clears Root, which is why Refresh tests Found and Root separately.
        m_card.Found = false;
    }
    return m_card.Found;
}

// The order counts: controls are looked up first, then the dates are set, and then the card is
// read and Refresh fills the lists, since Refresh derives the age from the birth date set here.
// The timer comes last.
void CRecorderRegDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_cardFile = FindChildById<QLabel>(IDC_REG_CARD_FILE);
    m_name = FindChildById<CVelmoraEditEx>(IDC_REG_NAME);
    m_number = FindChildById<CVelmoraEditEx>(IDC_REG_NUMBER);
    m_age = FindChildById<CVelmoraEditEx>(IDC_REG_AGE);
    m_birth = FindChildById<QDateEdit>(IDC_REG_BIRTH);
    m_ageMode = FindChildById<QComboBox>(IDC_REG_AGE_MODE);
    m_sex = FindChildById<QComboBox>(IDC_REG_SEX);
    m_patientType = FindChildById<QComboBox>(IDC_REG_PATIENT_TYPE);
    m_recorderType = FindChildById<QComboBox>(IDC_REG_RECORDER_TYPE);
    m_leads = FindChildById<QComboBox>(IDC_REG_LEADS);
    m_pacing = FindChildById<QComboBox>(IDC_REG_PACING);
    m_sampleRate = FindChildById<QComboBox>(IDC_REG_SAMPLE_RATE);
    m_vlp = FindChildById<QComboBox>(IDC_REG_VLP);
    m_length = FindChildById<QComboBox>(IDC_REG_LENGTH);
    m_startDate = FindChildById<QDateEdit>(IDC_REG_START_DATE);
    m_startTime = FindChildById<QTimeEdit>(IDC_REG_START_TIME);
    m_btnFirmware = FindChildById<CVelmoraBTN>(IDC_REG_FIRMWARE);

    for (CVelmoraEditEx* edit : {m_name, m_number, m_age}) {
        if (edit)
            edit->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);
    }
    if (m_number) {
        // At most 11 bytes of the legacy code page; patient numbers are printable ASCII.
        m_number->SetInputParameter(INPUT_CHARS, QString(), 0, 0, 11, true);
        QString printable;
        // Collects the 95 characters from the space, 0x20, to the tilde, 0x7E.
        for (char16_t c = 0x20; c < 0x7F; ++c)
            printable += QChar(c);
        m_number->SetValidChar(printable);
    }
    if (m_age) {
        m_age->SetInputParameter(INPUT_INT, Text(kAgeRange), 0, 250, 3, true);
        m_age->setMaxLength(3);
        // textEdited reports typing alone, so the setText in ApplyAgeMode and the clear in
        // OnAgeEdited do not come back here.
        connect(m_age, &QLineEdit::textEdited, this, [this] { OnAgeEdited(); });
    }
    for (int id : {IDC_REG_WRITE, IDC_REG_CLOSE, IDC_REG_PRINT, IDC_REG_FIRMWARE}) {
        if (auto* button = FindChildById<CVelmoraBTN>(id)) {
            CDlgCaseListSetting::SetButtonStyle(*button);
            // The control's id doubles as the id of its text; the group boxes and most labels
            // follow the same scheme.
            button->SetText(Text(static_cast<unsigned>(id)));
        }
    }
    for (int id : {1249, 1250}) {
        if (auto* group = FindChildById<CXPGroupBox>(id))
            group->SetText(Text(static_cast<unsigned>(id)));
    }
    if (m_startTime)
        m_startTime->setDisplayFormat(QStringLiteral("H:mm:ss"));
    if (m_startDate) {
        m_startDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        m_startDate->setDate(QDate::currentDate());
    }
    if (m_startTime)
        m_startTime->setTime(QTime::currentTime());
    if (m_birth) {
        m_birth->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // With today as the birth date, the age that ApplyAgeMode works out at opening is 0.
        m_birth->setDate(QDate::currentDate());
    }
    // These handlers keep the lists consistent with each other. They hang on activated, which a
    // change by code does not emit, so one handler may set another list without starting that
    // list's handler.
    const std::pair<QComboBox*, void (CRecorderRegDlg::*)()> handlers[] = {
        {m_leads, &CRecorderRegDlg::OnSelChangeLeads},       {m_vlp, &CRecorderRegDlg::OnSelChangeVlp},
        {m_pacing, &CRecorderRegDlg::OnSelChangePacing},     {m_sampleRate, &CRecorderRegDlg::OnSelChangeSampleRate},
        {m_recorderType, &CRecorderRegDlg::OnSelChangeRecorderType},
        {m_ageMode, &CRecorderRegDlg::OnSelChangeAgeMode},
    };
    for (const auto& [list, handler] : handlers) {
        // The initialised capture makes a copy of the member pointer; a structured binding cannot
        // be captured plainly before C++20.
        if (list)
            connect(list, &QComboBox::activated, this, [this, handler = handler] { (this->*handler)(); });
    }

    // A value of 0 tells timerEvent that the card has already been read here, so its first
    // detection passes without a message.
    m_absentAtOpening = FindCard() ? 0 : 1;
    Refresh();
    // The list stays filled though hidden, and CollectSetup still reads its index.
    if (m_patientType)
        m_patientType->hide();
    if (auto* label = FindChildById<QLabel>(IDC_REG_PATIENT_TYPE_LABEL))
        label->hide();
    // This timer keeps running while the dialog is open; m_watchState decides whether a tick does
    // anything.
    m_timerInsert = startTimer(kPollMs);
}

void CRecorderRegDlg::FillList(QComboBox* list, const std::vector<QString>& items, int selected, bool enabled)
{
    // Lets callers pass controls that the template may lack without testing them first.
    if (!list)
        return;
    list->clear();
    for (const QString& item : items)
        list->addItem(item);
    // Adding to an empty QComboBox selects its first item, so the wanted index has to be set after
    // the items. An index of -1 leaves nothing selected.
    list->setCurrentIndex(selected);
    list->setEnabled(enabled);
}

// Rebuilds the form for one of three cases: a card with a setup file, a card with an ini file, or
// no card. Choices made in the lists are reset, so it runs at opening and when a card comes or
// goes, not after ordinary edits.
void CRecorderRegDlg::Refresh()
{
    if (m_recorderType)
        m_recorderType->setEnabled(false);
    SetTitle(Text(kRecorderRegTitle));
    for (int id : {1241, 1242, 1243, 1244, 1245, 1247, 1248, 1301, 1303, 1305, 1410, 1411}) {
        if (auto* label = FindChildById<QLabel>(id))
            label->setText(Text(static_cast<unsigned>(id)));
    }
    // The one label here whose text id differs from its control id.
    if (auto* label = FindChildById<QLabel>(1246))
        label->setText(Text(16090));
    // Index 0 is entry by age, so the birth date is hidden to match.
    FillList(m_ageMode, {Text(275), Text(276)}, 0, true);
    if (m_birth)
        m_birth->hide();
    FillList(m_sex, {Text(171), Text(172), Text(kUnknown)}, 0, true);
    FillList(m_patientType, {Text(165), Text(166), Text(167)}, 0, true);
    const std::vector<QString> onOff = {Text(kOff), Text(kOn)};
    const std::vector<QString> lengths = {Text(272), Text(273), Text(274)};

    if (m_card.Found && IsSetupFileCard()) {
        // The type is fixed at the third entry and locked for this kind of card.
        FillList(m_recorderType, {Text(264), Text(265), Text(kUnknown), Text(12567)}, 2, false);
        FillList(m_leads, {QStringLiteral("3"), QStringLiteral("12")}, 1, true);
        FillList(m_pacing, onOff, 0, true);
        FillList(m_sampleRate, {QStringLiteral("128"), QStringLiteral("256")}, 1, true);
        FillList(m_vlp, onOff, 0, true);
        FillList(m_length, lengths, 0, true);
        ApplyAgeMode();
    } else if (m_card.Found) {
        // SetPath is a static call that carries the file for the load after it, so it has to come
        // first.
        CIniReadWrite::SetPath((m_card.Root / kCardIniFile).string());
        std::string number;
        (void)CIniReadWrite::LoadStringW("RecordInfo", "PatientNum", number, INI_CUSTOM);
        // The one number compared here is kept out of the field, yet m_numberOnCard still records
        // it and CollectSetup passes it on as NumberOnCard.
        if (number != "00000000000" && m_number)
            m_number->setText(QString::fromStdString(number));
        m_numberOnCard = number;
        const int type = CardRecorderType(m_card.Root);
        // A type outside 0 to 3 selects nothing rather than a wrong name.
        FillList(m_recorderType, {Text(264), Text(265), Text(12566), Text(12567)}, type >= 0 && type <= 3 ? type : -1,
                 false);
        if (type != RECORDER_BRASK3 && type != RECORDER_BRASK12 && m_btnFirmware)
            m_btnFirmware->hide();
        // Every type except RECORDER_BRASK3, an unknown one included, gets the 12-lead choice and
        // the m_vlp list; for RECORDER_BRASK3 both are locked at their first entry.
        const bool twelve = type != RECORDER_BRASK3;
        FillList(m_leads, {QStringLiteral("3"), QStringLiteral("12")}, twelve ? 1 : 0, twelve);
        FillList(m_pacing, onOff, 0, true);
        // The rate list is locked in both cases; OnSelChangeVlp is what moves it to 1024.
        if (type == RECORDER_BRASK12)
            FillList(m_sampleRate, {QStringLiteral("256"), QStringLiteral("1024")}, 0, false);
        else
            FillList(m_sampleRate, {QStringLiteral("256")}, 0, false);
        FillList(m_vlp, onOff, 0, twelve);
        FillList(m_length, lengths, 0, true);
        ApplyAgeMode();
    } else {
        // Without a card the lists are emptied and locked, so no value of a removed card stays
        // visible.
        for (QComboBox* list : {m_vlp, m_leads, m_sampleRate, m_pacing, m_length, m_recorderType})
            FillList(list, {}, -1, false);
    }

    if (m_cardFile) {
        QString text = Text(kNoCardLabel);
        // Tests Root and not Found: a card that was known but is no longer found still shows its
        // path, in red. The slash is added just when the root does not already end with one.
        if (!m_card.Root.empty()) {
            const QString volume = QString::fromStdString(m_card.Root.string());
            text = volume + (volume.endsWith(u'/') ? QString() : QStringLiteral("/"))
                   + QString::fromLatin1(IsSetupFileCard() ? kCardSetupSystem : kCardIniFile);
        }
        m_cardFile->setText(text);
        m_cardFile->setStyleSheet(m_card.Found ? QString() : QStringLiteral("color: #FF0000;"));
    }
    // Setup-file cards take up to 20 characters of name and 16 of number; otherwise both fields
    // allow 256.
    const int limit = m_card.Found && IsSetupFileCard() ? 20 : 256;
    if (m_name)
        m_name->setMaxLength(limit);
    if (m_number)
        m_number->setMaxLength(m_card.Found && IsSetupFileCard() ? 16 : 256);
    if (m_age)
        m_age->setMaxLength(3);
    if (m_btnFirmware)
        m_btnFirmware->hide();
    update();
}

// Shows the field of the chosen mode and carries the value over from the other one, so that
// switching between age and birth date keeps what was entered as far as it can be converted.
void CRecorderRegDlg::ApplyAgeMode()
{
    const bool birthMode = m_ageMode && m_ageMode->currentIndex() == 1;
    if (!birthMode) {
        if (m_birth)
            m_birth->hide();
        if (m_age) {
            m_age->show();
            // The difference of the calendar years; without a birth date control it is 0.
            const int years = QDate::currentDate().year() - (m_birth ? m_birth->date().year() : QDate::currentDate().year());
            m_age->setText(QString::number(years));
        }
        return;
    }
    if (m_birth)
        m_birth->show();
    if (m_age) {
        m_age->hide();
        // An empty age leaves the birth date as it was.
        if (!m_age->text().isEmpty() && m_birth) {
            const uint32_t packed = CGlobe::GetBirthDay(m_age->text().toInt());
            // GetBirthDay packs the year above bit 16, the month in bits 8 to 15 and the day in
            // the low byte: 0x07D0050F is 2000, 5, 15. All bits set means there is no date, and
            // the control keeps its own.
            if (packed != 0xFFFFFFFFu)
                m_birth->setDate(QDate(static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & 0xFF),
                                       static_cast<int>(packed & 0xFF)));
        }
    }
}

void CRecorderRegDlg::OnSelChangeAgeMode()
{
    ApplyAgeMode();
}

void CRecorderRegDlg::OnAgeEdited()
{
    if (!m_age)
        return;
    // Works on a copy of the text. The first character outside 0 to 9 brings one message and
    // empties the whole field, and the return keeps further characters from repeating it.
    const QString text = m_age->text();
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            Message(kNotDigit, kCaptionQuestion, VELMORA_MB_OK, 1);
            m_age->clear();
            return;
        }
    }
}

void CRecorderRegDlg::OnSelChangeLeads()
{
    // The rules between the lists apply to ini-file cards; on setup-file cards the choices are
    // independent of each other.
    if (IsSetupFileCard() || !m_leads)
        return;
    const std::vector<QString> onOff = {Text(kOff), Text(kOn)};
    if (m_leads->currentIndex() == 1) {
        if (m_vlp)
            m_vlp->setEnabled(true);
        FillList(m_pacing, onOff, 0, true);
        // Refilling would otherwise change the lock, so the list's present enabled state is passed
        // back in.
        FillList(m_sampleRate, {QStringLiteral("256"), QStringLiteral("1024")}, 0, m_sampleRate && m_sampleRate->isEnabled());
    } else {
        if (m_vlp)
            m_vlp->setEnabled(false);
        FillList(m_pacing, onOff, 0, true);
        FillList(m_sampleRate, {QStringLiteral("256")}, 0, m_sampleRate && m_sampleRate->isEnabled());
    }
}

void CRecorderRegDlg::OnSelChangeVlp()
{
    if (IsSetupFileCard() || !m_vlp || !m_leads || !m_sampleRate || !m_length)
        return;
    // Switched on, it requires 12 leads, 1024 and the first length, so all three are set and
    // locked.
    if (m_vlp->currentIndex() == 1) {
        m_leads->setCurrentIndex(1);
        m_leads->setEnabled(false);
        // Some recorder types list 256 alone. Selecting index 1 needs a second entry, so the list
        // is extended first.
        if (m_sampleRate->count() < 2)
            FillList(m_sampleRate, {QStringLiteral("256"), QStringLiteral("1024")}, 0, false);
        m_sampleRate->setCurrentIndex(1);
        m_sampleRate->setEnabled(false);
        m_length->setCurrentIndex(0);
        m_length->setEnabled(false);
    } else {
        m_leads->setCurrentIndex(1);
        m_leads->setEnabled(true);
        m_sampleRate->setCurrentIndex(0);
        m_length->setCurrentIndex(0);
        // The length is released just when pacing does not hold it too; OnSelChangePacing makes
        // the matching test the other way round.
        m_length->setEnabled(!m_pacing || m_pacing->currentIndex() == 0);
    }
}

void CRecorderRegDlg::OnSelChangePacing()
{
    if (IsSetupFileCard() || !m_pacing || !m_length)
        return;
    // Pacing on allows the first length alone and locks the list.
    if (m_pacing->currentIndex() == 1) {
        m_length->setCurrentIndex(0);
        m_length->setEnabled(false);
    } else {
        m_length->setEnabled(!m_vlp || m_vlp->currentIndex() != 1);
    }
}

void CRecorderRegDlg::OnSelChangeSampleRate()
{
    if (IsSetupFileCard() || !m_sampleRate || !m_length)
        return;
    // For these cards index 1 is 1024, which goes with the first length alone.
    if (m_sampleRate->currentIndex() == 1) {
        m_length->setCurrentIndex(0);
        m_length->setEnabled(false);
    } else {
        m_length->setEnabled(true);
    }
}

void CRecorderRegDlg::OnSelChangeRecorderType()
{
    if (IsSetupFileCard() || !m_recorderType || !m_leads)
        return;
    // Index 0 is the type limited to 3 leads; any other index offers 12 and preselects it.
    const bool twelve = m_recorderType->currentIndex() != 0;
    if (twelve)
        FillList(m_leads, {QStringLiteral("3"), QStringLiteral("12")}, 1, m_leads->isEnabled());
    else
        FillList(m_leads, {QStringLiteral("3")}, 0, m_leads->isEnabled());
    if (m_vlp)
        m_vlp->setEnabled(twelve);
}

// Turns the form into the record that is written. It returns false just for a birth date after
// today, having told the user, and the caller then stops with the dialog still open. Fields
// without a usable control value keep the defaults of the record.
bool CRecorderRegDlg::CollectSetup(SRecorderSetup& s)
{
    // A missing list and a list with nothing selected both count as index 0.
    const auto index = [](const QComboBox* list) { return list && list->currentIndex() > 0 ? list->currentIndex() : 0; };
    const SCardDate today = Today();
    if (m_ageMode && m_ageMode->currentIndex() == 1 && m_birth) {
        s.Birth = DateOf(m_birth->date());
        // A negative age marks a birth date that lies after today.
        s.Age = AgeOnDate(s.Birth, today);
        if (s.Age < 0) {
            Message(kBirthAfterToday, kCaptionInfo, VELMORA_MB_OK, 1);
            return false;
        }
    } else {
        s.Age = m_age ? m_age->text().toInt() : 0;
        // In age mode the birth date is derived from the age, an empty field counting as 0, so the
        // record gets both values in either mode.
        const uint32_t packed = CGlobe::GetBirthDay(s.Age);
        if (packed != 0xFFFFFFFFu)
            s.Birth = {static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & 0xFF),
                       static_cast<int>(packed & 0xFF)};
    }
    s.Name = m_name ? m_name->text().toStdString() : std::string();
    s.Number = m_number ? m_number->text().toStdString() : std::string();
    s.NumberOnCard = m_numberOnCard;
    s.PatientType = index(m_patientType);
    s.Sex = index(m_sex);
    // Compared by text, so the result holds whichever entries the list currently has.
    s.LeadsIndex = m_leads && m_leads->currentText() == QStringLiteral("12") ? 1 : 0;
    s.PaceIndex = index(m_pacing);
    if (s.PaceIndex != 0) {
        CEnvSingleton* env = CEnvSingleton::Instance();
        // The offset depends on the lead count: a configured channel of 2 becomes 7 with 3 leads
        // and 3 with 12. With pacing off the switch keeps its default.
        s.PaceSwitch = s.LeadsIndex == 0 ? env->GetPaceChannel3() + 5 : env->GetPaceChannel12() + 1;
    }
    // Index 1 stands for 256 on a setup-file card, whose list is 128 and 256, but for 1024 on an
    // ini-file card, whose list is 256 and 1024.
    if (IsSetupFileCard())
        s.SampleRateIndex = m_sampleRate && m_sampleRate->currentText() == QStringLiteral("256") ? 1 : 0;
    else
        s.SampleRateIndex = index(m_sampleRate);
    s.VlpIndex = index(m_vlp);
    s.LengthIndex = index(m_length);
    // An invalid date is left out and the record's default stays.
    if (m_startDate && m_startDate->date().isValid())
        s.Start = DateOf(m_startDate->date());
    if (m_startTime && m_startTime->time().isValid()) {
        const QTime time = m_startTime->time();
        s.StartHour = time.hour();
        s.StartMinute = time.minute();
        s.StartSecond = time.second();
        s.StartTimeText = time.toString(QStringLiteral("H:mm:ss")).toStdString();
    }
    return true;
}

// The steps are ordered so that the old recording goes last: find the card, ask, collect, write
// the setup, and delete just when the write has succeeded. A refused or failed write leaves the
// recording in place.
void CRecorderRegDlg::OnBnClickedWrite()
{
    // Searched again because the card may have gone since the last timer tick, and so that the
    // root used below is current.
    if (!FindCard()) {
        Message(kNoCard, kCaptionCard);
        return;
    }
    // A recording still on the card may not have been copied: ask before it is deleted.
    if (CardRecordingNotCopied(m_card.Root, m_card.Kind)
        && Message(kNotCopiedYet, kCaptionQuestion, VELMORA_MB_OKCANCEL, 1) == platform::ui::IDCANCEL) {
        // Refusing to lose the recording ends the whole dialog, not just the write.
        EndDialog(platform::ui::IDCANCEL);
        return;
    }
    SRecorderSetup setup;
    if (!CollectSetup(setup))
        return;
    int result = CARD_WRITE_FAILED;
    if (IsSetupFileCard()) {
        result = WriteSetupFileCard(m_card.Root, setup);
        if (result != CARD_WRITTEN)
            Message(kCannotWrite, kCaptionInfo);
    } else {
        // The ini-file card also receives the name as a picture; the setup-file card does not.
        const std::vector<uint8_t> picture = DrawNamePicture(QString::fromStdString(setup.Name));
        result = WriteIniCardSetup(m_card.Root, setup, &picture);
        if (result == CARD_READ_ONLY)
            Message(kCannotWrite, kCaptionInfo);
    }
    if (result != CARD_WRITTEN)
        return;
    // Ejecting makes the card disappear for the watch timer too. Clearing the flag first keeps
    // timerEvent from reporting that expected removal.
    m_warnOnRemoval = 0;
    // Returns after the last deletion has ended, so the eject that follows does not take the card
    // away under the job.
    RunClearing();
    (void)platform::EjectRemovable(m_card.Root);
    Message(kCardWritten, kCaptionInfo);
    EndDialog(platform::ui::IDOK);
}

void CRecorderRegDlg::RunClearing()
{
    // Job and dialog live on this stack while another thread uses them, which is why the function
    // must not leave before WaitDone.
    SClearingJob job;
    job.words[0] = this;
    // Root and file names are copied because timerEvent can change m_card while the progress
    // dialog is open.
    job.root = m_card.Root;
    job.files = CardDataFiles(m_card.Kind);
    CProgressDlg progress(nullptr);
    progress.SetWndTitle(Text(kClearingTitle));
    progress.SetInfoText(QString());
    progress.SetCallBackFunc(&StartClearingJob, &job);
    progress.DoModal();
    // The end of DoModal does not prove that the job is over: it reports the finish before it
    // marks itself done.
    job.WaitDone();
}

// Renders the name in black on white and reduces it to one byte per pixel, 1 for dark and 0 for
// light, row after row. If no device context can be had, the picture is all 0.
std::vector<uint8_t> CRecorderRegDlg::DrawNamePicture(const QString& name)
{
    QImage image(kNamePictureWidth, kNamePictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the drawing before the pixels are read.
        platform::ui::DeviceContext dc(&image);
        if (dc.IsValid()) {
            platform::ui::LogFont font;
            // 8.5 points at the picture's resolution, the division truncating.
            font.Height = -((85 * dc.GetDeviceCaps(platform::ui::LOGPIXELSY) + 36) / 72 / 10);
            font.Weight = 0;
            font.Face = holterwidgets::ReviewFace();
            dc.SelectFont(font);
            dc.SetTextColor(0x000000);
            dc.SetBkMode(platform::ui::TRANSPARENT);
            RECT rect{0, 0, kNamePictureWidth, kNamePictureHeight};
            dc.DrawText(name, rect, platform::ui::DT_SINGLELINE | platform::ui::DT_VCENTER | platform::ui::DT_LEFT);
        }
    }
    // The size must be at least width times height, because the loop writes every one of those
    // positions.
    std::vector<uint8_t> picture(kNamePictureBytes, 0);
    for (int y = 0; y < kNamePictureHeight; ++y) {
        for (int x = 0; x < kNamePictureWidth; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int mean = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
            // Smoothed edges come out grey: a mean of 169 still counts as ink, 170 as paper.
            picture[static_cast<size_t>(x + kNamePictureWidth * y)] = mean < 170 ? 1 : 0;
        }
    }
    return picture;
}

bool CRecorderRegDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        if (event.senderId == IDC_REG_WRITE) {
            OnBnClickedWrite();
            return true;
        }
        if (event.senderId == IDC_REG_CLOSE) {
            OnCancel();
            return true;
        }
        if (event.senderId == IDC_REG_PRINT) {
            OnBnClickedPrint();
            return true;
        }
        if (event.senderId == IDC_REG_FIRMWARE)
            return true;
    }
    // Whatever is not consumed above goes on to the base.
    return CVelmoraModalBaseDlg::OnEvent(event);
}

void CRecorderRegDlg::OnBnClickedPrint()
{
    // The frame previews the record card through this dialog's answers to 2027 and 2025.
    // Without a default printer it tells the user itself; it deletes itself either way.
    auto* frame = new CPrintFrame;
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

bool CRecorderRegDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_PRINT_PREPAREDC:  // one portrait page (the page count is not answered: one)
        result = DMORIENT_PORTRAIT;
        return true;
    case WM_HOLTER_PRINT_PAGE:
        // The two message parameters carry pointers, here cast back to the device context and the
        // page information.
        CPrintManager::GetInstance()->PrintRecordCard(reinterpret_cast<CDC*>(wParam),
                                                      reinterpret_cast<CPrintInfo*>(lParam));
        result = 0;
        return true;
    default:
        break;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

// Two timers take turns. In state 0 the insertion timer searches for a card; in state 1 the watch
// timer checks that it is still there. Each finding switches the state over.
void CRecorderRegDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerInsert) {
        // The state is tested first, so the card is not searched for twice per period while it is
        // being watched.
        if (m_watchState == 0 && FindCard()) {
            m_timerWatch = startTimer(kPollMs);
            // Set before the message: a modal box runs its own event loop, so this timer fires
            // again while it is open and would otherwise announce the same card once more.
            m_watchState = 1;
            if (m_absentAtOpening) {
                Message(kCardInserted, kCaptionInfo);
                Refresh();
            } else {
                // The card read at opening is not announced; every later insertion is.
                m_absentAtOpening = 1;
            }
        }
        return;
    }
    if (m_timerWatch != 0 && event->timerId() == m_timerWatch) {
        if (!FindCard()) {
            // Stopped before the message, or each tick during it would open another box. The state
            // stays 1 until the box is closed, so an insertion is not handled in between.
            killTimer(m_timerWatch);
            m_timerWatch = 0;
            if (m_warnOnRemoval)
                Message(kNoCard, kCaptionCard);
            m_watchState = 0;
            // FindCard leaves the old root in place; clearing it makes Refresh show the no-card
            // text instead of the old path.
            m_card.Root.clear();
            Refresh();
        }
        return;
    }
    CVelmoraModalBaseDlg::timerEvent(event);
}

QString CRecorderRegDlg::AskFirmwareFile()
{
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QStringLiteral("Bin Files (*.bin)"));
}

// Copies a chosen firmware file to the root of the card. The card has to be found first because
// its recorder type decides which file names are accepted.
void CRecorderRegDlg::OnUpdateFirmware()
{
    if (!FindCard()) {
        Message(kNoCard, kCaptionCard);
        return;
    }
    std::string name;
    QString chosen;
    // Asks again after each refused name; an accepted name or a cancelled file dialog ends the
    // loop.
    for (;;) {
        chosen = AskFirmwareFile();
        if (chosen.isEmpty())
            return;
        // The bare file name is what gets checked, and it is also the name the copy has on the
        // card.
        name = fs::path(chosen.toStdString()).filename().string();
        if (FirmwareNameAccepted(CardRecorderType(m_card.Root), name))
            break;
        Message(kNameRefused, kCaptionCard, VELMORA_MB_OK, 1);
    }
    // The file dialog may have been open for long, so the card is looked for again before its root
    // is used.
    if (!FindCard()) {
        Message(kCardVanished, kCaptionCard);
        return;
    }
    CReadUpdateFileReg copy(nullptr);
    copy.SetPaths(chosen.toStdString(), m_card.Root / name);
    // Returns after the copy job has ended, so the local dialog outlives the job that uses it.
    copy.DoModal();
}
