// The new-patient dialog of the stand-alone case list.
#include <HolterView/DlgNewPatient.h>
#include <HolterView/DlgNewPatientQuenta.h>

#include "NewPatientCopy.h"

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/GdtExchange.h>
#include <HolterHost/NewPatientRules.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgDoctorMgr.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/Ini.h>
#include <platform/RemovableMedia.h>
#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;
using holter_ui::Text;

namespace {

// Guards g_chooser only; it is held while the function object is swapped or copied, not while it
// runs.
std::mutex g_chooserLock;
RecordingFolderChooser g_chooser;

// Called in the base class initialiser of the constructor, so CXPGroupBox is registered before the
// base class receives the template id. The check keeps a second dialog from registering the class
// again.
unsigned NewPatientRegisteredTemplate()
{
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_NEW_PATIENT;
}

// Uses the error_code form of exists, so a card pulled out in the middle of a check counts as "not
// there" instead of throwing out of an event handler.
bool NewPatientExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Replaces the rows and selects one by code. The dialog's own handlers listen to `activated`,
// which Qt emits for a choice by the user only, so filling a list does not run them.
void Fill(QComboBox* list, const QStringList& items, int selected)
{
    if (!list)
        return;
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

// The current day at midnight, so that dates built from it carry no time of day.
COleDateTime Today()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// Today's month and day, `age` years back.
COleDateTime BirthDayOfAge(int age)
{
    // With 29 February as today and an age of 1, the year before has no such day; the date comes
    // out invalid and 28 February of that year is taken. An age of 4 normally lands on a leap year
    // again and keeps the 29th.
    const COleDateTime today = Today();
    COleDateTime birth(today.GetYear() - age, today.GetMonth(), today.GetDay(), 0, 0, 0);
    if (!birth.IsValid())  // 29 February in a year without it
        birth = COleDateTime(today.GetYear() - age, today.GetMonth(), 28, 0, 0, 0);
    return birth;
}

// A time of 0, a failed conversion and an invalid date all give a null QDate, so the caller has to
// test isValid() before it hands the result to a date field.
QDate ToQDate(int64_t time)
{
    COleDateTime date;
    int64_t ms = 0;
    if (time == 0 || !CVelmoraDateTime::GetOleDateTime(&date, ms, time) || !date.IsValid())
        return {};
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

}  // namespace

// Swaps the new chooser in and returns the one that was set before, so a caller can put that one
// back later. An empty chooser brings back the standard folder dialog of OnChooseFolder.
RecordingFolderChooser SetRecordingFolderChooser(RecordingFolderChooser chooser)
{
    std::lock_guard lock(g_chooserLock);
    std::swap(g_chooser, chooser);
    return chooser;
}

CDlgNewPatient::CDlgNewPatient(QWidget* parent)
    : CVelmoraModalBaseDlg(NewPatientRegisteredTemplate(), parent), m_database(std::make_unique<CVelmoraDataBaseEx>())
{
}

CDlgNewPatient::~CDlgNewPatient() = default;

// Has to be called before the dialog is initialised: OnInitDialog reads the card at once, and the
// flag decides there whether the patient data come from the card or stay those of `existing`.
// Later it makes both store commands modify the case instead of inserting a new one.
void CDlgNewPatient::SetAddToExistingCase(const SDiagnosisInfo& existing)
{
    m_addToExisting = 1;
    m_info = existing;
}

// Blocks until the box is closed and returns the button pressed; CheckInput compares it with IDOK
// for its one question.
int CDlgNewPatient::Message(const QString& text, const QString& caption, int layout)
{
    CVelmoraMessageBox box(text, caption, layout, 1);
    return box.DoModal();
}

// The order matters: the controls are looked up and their lists filled first, then the doctors are
// loaded, because InitCtrl selects them by their place in m_doctors, and only then is the card
// read. Each control may be missing from the template, so every pointer is tested before use here
// and in the other methods.
void CDlgNewPatient::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(8029));
    m_name = FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NAME);
    m_age = FindChildById<CVelmoraEditEx>(IDC_NEWPAT_AGE);
    m_number = FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NUMBER);
    m_height = FindChildById<CVelmoraEditEx>(IDC_NEWPAT_HEIGHT);
    m_weight = FindChildById<CVelmoraEditEx>(IDC_NEWPAT_WEIGHT);
    m_ageMode = FindChildById<QComboBox>(IDC_NEWPAT_AGE_MODE);
    m_sex = FindChildById<QComboBox>(IDC_NEWPAT_SEX);
    m_patientType = FindChildById<QComboBox>(IDC_NEWPAT_PATIENT_TYPE);
    m_heightUnit = FindChildById<QComboBox>(IDC_NEWPAT_HEIGHT_UNIT);
    m_weightUnit = FindChildById<QComboBox>(IDC_NEWPAT_WEIGHT_UNIT);
    m_doctor1 = FindChildById<QComboBox>(IDC_NEWPAT_DOCTOR1);
    m_doctor2 = FindChildById<QComboBox>(IDC_NEWPAT_DOCTOR2);
    m_paceType = FindChildById<QComboBox>(IDC_NEWPAT_PACE_TYPE);
    m_birth = FindChildById<QDateEdit>(IDC_NEWPAT_BIRTH);
    m_startDate = FindChildById<QDateEdit>(IDC_NEWPAT_START_DATE);
    m_startTime = FindChildById<QTimeEdit>(IDC_NEWPAT_START_TIME);
    m_status = FindChildById<QLabel>(IDC_NEWPAT_STATUS);

    // The id of a group box is also the id of its text; the same holds for the buttons and the
    // labels below. Giving such a control another id therefore changes its caption too.
    for (int id : {8539, 8540, 8541}) {
        if (auto* group = FindChildById<CXPGroupBox>(id)) {
            group->SetFontSize(12);
            group->SetText(Text(static_cast<unsigned>(id)));
        }
    }
    for (CVelmoraEditEx* edit : {m_name, m_age, m_number, m_height, m_weight}) {
        if (edit)
            edit->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);
    }
    if (m_name)
        m_name->SetInputParameter(INPUT_TEXT, Text(8036), 0, 0, 200, true);
    if (m_age)
        m_age->SetInputParameter(INPUT_INT, Text(8037), 0, 250, 3, true);
    if (m_number)
        m_number->SetInputParameter(INPUT_CHARS, Text(8031), 0, 0, 11, true);
    if (m_height)
        m_height->SetInputParameter(INPUT_INT, Text(8038), 0, 300, 3, true);
    if (m_weight)
        m_weight->SetInputParameter(INPUT_INT, Text(8039), 0, 500, 3, true);
    InitToolTip();
    Fill(m_ageMode, {Text(8043), Text(8044)}, 0);
    Fill(m_heightUnit, {Text(51611), Text(8040)}, 0);
    Fill(m_weightUnit, {Text(51617), Text(8041)}, 0);
    Fill(m_sex, {Text(8001), Text(8002), Text(8042)}, 2);
    Fill(m_patientType, {Text(8003), Text(8004), Text(8005)}, 0);
    // The first row is a text of its own; the others come from one text split at backslashes,
    // without empty parts. A text "A\B\" thus gives three rows in all.
    QStringList paceTypes{Text(346)};
    paceTypes += Text(347).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    Fill(m_paceType, paceTypes, 0);
    // Reacts to `activated`, not to an index change, so CheckInput can set the mode by code
    // without running the conversion between age and birth date.
    if (m_ageMode)
        connect(m_ageMode, qOverload<int>(&QComboBox::activated), this, [this] { OnAgeModeChanged(); });
    // A height typed in one unit has no meaning in the other, so it is cleared, not converted.
    // InitCtrl sets the unit by code after ShowPatient has put the height; since that emits no
    // `activated`, the height survives. The weight unit works the same way.
    if (m_heightUnit)
        connect(m_heightUnit, qOverload<int>(&QComboBox::activated), this, [this] {
            if (m_height)
                m_height->clear();
        });
    if (m_weightUnit)
        connect(m_weightUnit, qOverload<int>(&QComboBox::activated), this, [this] {
            if (m_weight)
                m_weight->clear();
        });
    // The dialog starts in age mode, row 0 of m_ageMode, so the birth date stays hidden until
    // OnAgeModeChanged shows it in place of the age.
    if (m_birth) {
        m_birth->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        m_birth->hide();
    }
    if (m_startDate)
        m_startDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    if (m_startTime)
        m_startTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (int id : {IDC_NEWPAT_REREAD, IDC_NEWPAT_DOCTORS, IDC_NEWPAT_STORE_OPEN, IDC_NEWPAT_STORE, IDC_NEWPAT_GDT,
                   IDC_NEWPAT_CHOOSE_FOLDER}) {
        if (auto* button = FindChildById<CVelmoraBTN>(id)) {
            CDlgCaseListSetting::SetButtonStyle(*button);
            button->SetText(Text(static_cast<unsigned>(id)));
        }
    }
    // These fields show values of the recording or stand in for the hidden date and time pickers;
    // the user cannot edit them.
    for (int id : {IDC_NEWPAT_VLP, IDC_NEWPAT_RECORDER, IDC_NEWPAT_LEADS, IDC_NEWPAT_RATE, IDC_NEWPAT_LENGTH,
                   IDC_NEWPAT_NO_DATE, IDC_NEWPAT_NO_TIME}) {
        if (QWidget* field = FindChildById(id))
            field->setEnabled(false);
    }
    if (QWidget* choose = FindChildById(IDC_NEWPAT_CHOOSE_FOLDER))
        choose->hide();

    LoadDoctors();
    ScanCard();
    if (m_cardFound) {
        // The status is set before the read, because for a Zelo 3 card ReadRecording moves
        // m_folder from the root of the card down to the folder of the chosen recording.
        SetStatus(Text(8018) + QString::fromStdString(m_folder.string()), false);
        ReadRecording(true);
        ShowRecordingControls(true);
    } else {
        SetStatus(m_cardWithoutRecording ? Text(8019) : Text(8064), true);
        // Without a card a new case starts from empty data, while a case being added to keeps the
        // data handed over by SetAddToExistingCase.
        if (!m_addToExisting)
            m_info = SDiagnosisInfo();
        if (m_paceType)
            m_paceType->setEnabled(false);
        ShowRecordingControls(false);
        if (QWidget* choose = FindChildById(IDC_NEWPAT_CHOOSE_FOLDER))
            choose->show();
    }

    // Labels, and the red markers just left of the texts of the first three labels.
    for (int id = 1425; id <= 1440; ++id) {
        if (auto* label = FindChildById<QLabel>(id)) {
            label->setText(Text(static_cast<unsigned>(id)));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int i = 0; i < 3; ++i) {
        auto* label = FindChildById<QLabel>(1425 + i);
        auto* marker = FindChildById<QLabel>(52740 + i);
        if (!label || !marker)
            continue;
        marker->setText(QStringLiteral("*"));
        marker->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
        // The labels are right-aligned, so their text begins its own width before the right edge;
        // QRect::right() is one less than that edge, hence the + 1. For a label at x 100, 120
        // wide, with a text of 50, the marker starts at 219 + 1 - 50 - 8 = 162 and ends where the
        // text begins, at 170.
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
        const QRect box = label->geometry();
        marker->setGeometry(box.right() + 1 - width - 8, box.top(), 8, box.height());
    }
    // The command that takes a patient from a GDT request is offered only while the exchange is
    // switched on in the settings.
    SGDTCfg gdt;
    CEnvSingleton::Instance()->GetGDTInfo(gdt);
    if (QWidget* gdtButton = FindChildById(IDC_NEWPAT_GDT))
        gdtButton->setVisible(gdt.Switch != 0);
    if (m_patientType)
        m_patientType->hide();
    if (QWidget* hidden = FindChildById(52739))
        hidden->hide();

    // Drive changes are polled once a second. The timer starts last, so no change reaches
    // OnDeviceChange while the first read is going on, which can run the event loop of the Zelo 3
    // chooser.
    m_watcher = std::make_unique<platform::RemovableMediaWatcher>();
    m_mediaTimer = new QTimer(this);
    connect(m_mediaTimer, &QTimer::timeout, this, [this] { PollMedia(); });
    m_mediaTimer->start(1000);
}

// Row i of both lists is m_doctors[i]; CollectControls and InitCtrl rely on this, so the rows must
// not be sorted or filtered on their own. Both lists end with no selection, which also drops an
// earlier choice when the doctors are loaded again.
void CDlgNewPatient::LoadDoctors()
{
    m_doctors.clear();
    m_database->GetDoctorInfo(m_doctors);
    for (QComboBox* list : {m_doctor1, m_doctor2}) {
        if (!list)
            continue;
        list->clear();
        for (const SDoctorInfo& doctor : m_doctors)
            list->addItem(QString::fromStdString(doctor.DoctorName));
        list->setCurrentIndex(-1);
    }
}

void CDlgNewPatient::SetStatus(const QString& text, bool red)
{
    // Remembered even without a status label, because OnReadCardAgain passes it back in to keep
    // the present colour.
    m_noCardShown = red;
    if (!m_status)
        return;
    m_status->setText(text);
    m_status->setStyleSheet(red ? QStringLiteral("color: #FF0000; background: transparent;")
                                : QStringLiteral("color: #000000; background: transparent;"));
    m_status->update();
}

void CDlgNewPatient::ShowRecordingControls(bool shown)
{
    for (QWidget* picker : {static_cast<QWidget*>(m_startDate), static_cast<QWidget*>(m_startTime)}) {
        if (picker)
            picker->setVisible(shown);
    }
    for (int id : {IDC_NEWPAT_NO_DATE, IDC_NEWPAT_NO_TIME}) {
        if (QWidget* stand = FindChildById(id))
            stand->setVisible(!shown);
    }
}

// Sets both card flags anew on each scan, but leaves m_folder and m_cardKind alone when no
// recording is found. They may then still describe an earlier card, so m_cardFound has to be asked
// first.
void CDlgNewPatient::ScanCard()
{
    const SRecorderCardScan scan = ScanRecorderCards();
    m_cardFound = scan.HasRecording;
    m_cardWithoutRecording = scan.CardWithoutRecording;
    if (scan.HasRecording) {
        m_folder = scan.Root;
        // The kind chooses the reader in ReadRecording and the sample file in CopyRecording: 1 for
        // a card with a setup file, 2 for a Zelo 3 card, 0 for the ini layout. OnChooseFolder maps
        // a chosen folder to the same three values.
        m_cardKind = scan.Layout == RECORDER_SETUP_FILE ? 1 : scan.Layout == RECORDER_ZELO3 ? 2 : 0;
    }
}

// Reads the header of the recording at m_folder into m_info and, on success, shows it. `atOpening`
// permits the Zelo 3 chooser; the calls that follow a repeated scan or a drive change pass false.
bool CDlgNewPatient::ReadRecording(bool atOpening)
{
    const bool readPatient = m_addToExisting == 0;
    bool read = false;
    if (m_cardKind == 1) {
        // The sample file is tested first, so a missing one leaves m_info as it was. With
        // readPatient false the reader is told to leave out the patient, since an existing case
        // already has one.
        read = NewPatientExists(m_folder / kCardSetupSamples) && ReadSetupFileCard(m_folder / kCardSetupSamples, m_info, readPatient);
    } else if (m_cardKind == 2) {
        if (!atOpening)
            return false;  // the recordings of a Zelo 3 card are offered by the chooser only
        CZelo3CaseListDlg chooser(this);
        chooser.SetEcgFolder(m_folder / kCardZelo3Folder);
        if (chooser.DoModal() != platform::ui::IDOK) {
            // Posted to the event loop, because this can run inside OnInitDialog; the dialog ends
            // only after the calling method has returned.
            QTimer::singleShot(0, this, [this] { EndDialog(platform::ui::IDCANCEL); });
            return false;
        }
        // From here on m_folder is the folder of the one chosen recording, and CopyRecording looks
        // for the sample file directly in it.
        m_folder = m_folder / kCardZelo3Folder / chooser.GetFolderName().toStdString();
        m_info = chooser.GetDiagnosisInfo();
        read = true;
    } else {
        read = NewPatientExists(m_folder / kCardIniFile) && ReadIniCard(m_folder, m_info, readPatient);
    }
    // The controls are refreshed only after a successful read; otherwise they keep showing what
    // they had.
    if (read)
        InitCtrl();
    return read;
}

// Shows only the patient part of m_info, so OnGdtPatient can use it without touching the patient
// number or the recording fields. Units and birth date are left to the callers.
void CDlgNewPatient::ShowPatient()
{
    const SPatientInfo& p = m_info.Patient;
    // Only 0 to 2 are rows of the list; any other stored value, such as -1, selects the last row.
    if (m_sex)
        m_sex->setCurrentIndex(p.Sex >= 0 && p.Sex <= 2 ? p.Sex : 2);
    // The type is worked out from the age, here and again in CollectControls, rather than read
    // from the patient data.
    if (m_patientType)
        m_patientType->setCurrentIndex(PatientTypeOfAge(p.Age));
    if (m_age)
        m_age->setText(QString::number(p.Age));
    if (m_height)
        m_height->setText(QString::number(p.Height));
    if (m_weight)
        m_weight->setText(QString::number(p.Weight));
    if (m_name)
        m_name->setText(QString::fromStdString(p.Name));
}

// Brings the controls in line with m_info after a read: patient, number, start time, the read-only
// recording fields and the pacemaker list, which is enabled only when the recording has its
// pacemaker switch on.
void CDlgNewPatient::InitCtrl()
{
    const SPatientInfo& p = m_info.Patient;
    const SRecordInfo& r = m_info.Record;
    ShowPatient();
    if (m_number)
        m_number->setText(QString::fromStdString(m_info.PatientNo));
    holter_view::ShowRecordingStart(r.BeginRecordTime, m_startDate, m_startTime);
    const auto put = [this](int id, const QString& text) {
        if (auto* field = FindChildById<QLabel>(id)) {
            field->setText(text);
        }
    };
    put(IDC_NEWPAT_VLP, LatePotentialsOn(r.VlpSwitch) ? Text(8008) : Text(8009));
    put(IDC_NEWPAT_RECORDER, holter_view::RecorderText(r.DeviceType, [](unsigned id) { return Text(id); }));
    put(IDC_NEWPAT_LEADS, QString::fromStdString(FormatTextChecked(8045, Text(8045).toStdString(), "%d", {int(r.LeadType)})));
    put(IDC_NEWPAT_RATE, QString::number(r.SampleRate));
    put(IDC_NEWPAT_LENGTH, holter_view::RecordingLengthText(r.TimeLenth));
    if (m_paceType)
        m_paceType->setEnabled(r.PaceSwitch != 0);
    // Units and doctors are taken from m_info only for an existing case; for a new one the lists
    // keep what the user has chosen so far.
    if (m_addToExisting) {
        if (m_heightUnit)
            m_heightUnit->setCurrentIndex(p.HeightUnit);
        if (m_weightUnit)
            m_weightUnit->setCurrentIndex(p.WeightUnit);
        // The doctor is matched by name, and the index found in m_doctors serves directly as the
        // row. With no doctors loaded the list stays unselected.
        const auto select = [this](QComboBox* list, const SDoctorInfo& doctor) {
            if (!list)
                return;
            int found = 0;
            for (size_t i = 0; i < m_doctors.size(); ++i) {
                if (m_doctors[i].DoctorName == doctor.DoctorName)
                    found = static_cast<int>(i);
            }
            list->setCurrentIndex(m_doctors.empty() ? -1 : found);
        };
        select(m_doctor1, m_info.AdviceDoctor);
        select(m_doctor2, m_info.ReportDoctor);
    }
}

// Swaps the age field and the birth date field and carries the value across. Row 1 is the birth
// date: it comes from the card's ini file if that is still pending, else from the age, and with
// neither the date field keeps its value.
void CDlgNewPatient::OnAgeModeChanged()
{
    if (!m_ageMode || !m_birth || !m_age)
        return;
    if (m_ageMode->currentIndex() == 1) {
        m_birth->show();
        m_age->hide();
        bool set = false;
        if (m_birthFromCardPending) {
            // Cleared before the text is looked at, so the card is asked at most once for a
            // pending date, whether or not it holds a usable one.
            m_birthFromCardPending = false;
            const std::string text = platform::IniGetString(m_folder / kCardIniFile, "PatientInfo", "Birthday", "");
            const size_t first = text.find('-');
            const size_t last = text.rfind('-');
            // Needs a leading digit and two different dashes. In "1950-3-7" the dashes are at 4
            // and 6, and atoi stops at the first non-digit, so the three reads give 1950, 3 and 7.
            // A text such as "1950-2-30" passes this test but not isValid(), and the age is used
            // instead.
            if (!text.empty() && first != std::string::npos && last != first && std::isdigit(static_cast<unsigned char>(text[0]))) {
                const QDate date(std::atoi(text.c_str()), std::atoi(text.c_str() + first + 1),
                                 std::atoi(text.c_str() + last + 1));
                if (date.isValid()) {
                    m_birth->setDate(date);
                    set = true;
                }
            }
        }
        if (!set && !m_age->text().isEmpty()) {
            const COleDateTime birth = BirthDayOfAge(m_age->text().toInt());
            m_birth->setDate(QDate(birth.GetYear(), birth.GetMonth(), birth.GetDay()));
        }
    } else {
        m_birth->hide();
        m_age->show();
        // The difference of the calendar years undoes BirthDayOfAge: age 40 in a year Y gives the
        // birth year Y - 40, and switching back gives 40 again.
        m_age->setText(QString::number(QDate::currentDate().year() - m_birth->date().year()));
    }
}

// Checks the fields in turn and stops at the first one refused. Once the checks pass it also
// writes the controls into m_info, so both store commands must call it before they use m_info.
bool CDlgNewPatient::CheckInput()
{
    QString error;
    for (CVelmoraEditEx* edit : {m_age, m_number}) {
        // Only visible fields are checked: in birth date mode the age field is hidden, and the
        // user could not correct it there.
        if (edit && edit->isVisible() && edit->GetInputValid(error) == 0) {
            edit->setFocus();
            return false;
        }
    }
    if (!m_name || m_name->text().isEmpty()) {
        Message(Text(8047), Text(8048));
        return false;
    }
    const bool ageMode = !m_ageMode || m_ageMode->currentIndex() == 0;
    if (ageMode && (!m_age || m_age->text().isEmpty())) {
        Message(Text(8052), Text(8048));
        return false;
    }
    if (!ageMode && m_birth) {
        const QDate birth = m_birth->date();
        const QDate today = QDate::currentDate();
        // A birth date after today is refused. The mode is set by code, which does not run
        // OnAgeModeChanged, so the two fields are shown and hidden by hand.
        if (IsAfterDay({birth.year(), birth.month(), birth.day()}, {today.year(), today.month(), today.day()})) {
            if (m_age)
                m_age->hide();
            m_birth->show();
            m_ageMode->setCurrentIndex(1);
            Message(Text(8052), Text(8033));
            return false;
        }
    }
    // Must come before the search for an equal case, which compares the name, number and start
    // time just collected. If the user cancels the question, m_info keeps the collected values and
    // the dialog stays open.
    CollectControls();
    if (m_database->CheckExist(m_info.Patient.Name, m_info.PatientNo, m_info.Record.BeginRecordTime) == 1)
        return Message(Text(8025), Text(8030), VELMORA_MB_OKCANCEL) == platform::ui::IDOK;
    return true;
}

// The reverse of InitCtrl: writes the controls into m_info and leaves the fields without a control
// here, such as the sample rate, as the card reader set them.
void CDlgNewPatient::CollectControls()
{
    // An empty height or weight is stored as 0, and the field shows that 0 as well.
    for (CVelmoraEditEx* edit : {m_height, m_weight}) {
        if (edit && edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    }
    SPatientInfo& p = m_info.Patient;
    p.Name = m_name ? m_name->text().toStdString() : std::string();
    // A list without a selection has index -1, which is raised to 0 so that no negative code is
    // stored; the units below are treated alike.
    p.Sex = static_cast<int16_t>(m_sex ? std::max(0, m_sex->currentIndex()) : 2);
    p.Age = static_cast<int16_t>(m_age ? m_age->text().toInt() : 0);
    p.Height = static_cast<int16_t>(m_height ? m_height->text().toInt() : 0);
    p.Weight = static_cast<int16_t>(m_weight ? m_weight->text().toInt() : 0);
    p.HeightUnit = static_cast<int16_t>(m_heightUnit ? std::max(0, m_heightUnit->currentIndex()) : 0);
    p.WeightUnit = static_cast<int16_t>(m_weightUnit ? std::max(0, m_weightUnit->currentIndex()) : 0);
    COleDateTime birth;
    // Age and birth date are always stored as a pair, one derived from the other. In birth date
    // mode the date leads and replaces the age read above from the hidden field; in age mode the
    // age leads and the birthday is today's month and day.
    if (m_ageMode && m_ageMode->currentIndex() == 1 && m_birth) {
        const QDate date = m_birth->date();
        birth = COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0);
        p.Age = static_cast<int16_t>(QDate::currentDate().year() - date.year());
    } else {
        birth = BirthDayOfAge(p.Age);
    }
    p.Birthdate = CVelmoraDateTime::OleTimeConvertToVelmoraTime(birth);
    if (m_patientType)
        m_patientType->setCurrentIndex(PatientTypeOfAge(p.Age));
    m_info.PatientNo = m_number ? m_number->text().toStdString() : std::string();
    const auto doctor = [this](QComboBox* list, SDoctorInfo& into) {
        // No selection, or an index outside m_doctors, is stored as DoctorId -1.
        const int index = list ? list->currentIndex() : -1;
        if (index < 0 || index >= static_cast<int>(m_doctors.size()))
            into.DoctorId = -1;
        else
            into = m_doctors[static_cast<size_t>(index)];
    };
    doctor(m_doctor1, m_info.AdviceDoctor);
    doctor(m_doctor2, m_info.ReportDoctor);
    // The pickers are hidden while there is no recording, so their contents count only with one;
    // otherwise the start time in m_info stays. An invalid date or time is passed on as -1 in each
    // of its parts.
    if (m_cardFound) {
        const QDate date = m_startDate ? m_startDate->date() : QDate();
        const QTime time = m_startTime ? m_startTime->time() : QTime();
        const COleDateTime start(date.isValid() ? date.year() : -1, date.isValid() ? date.month() : -1,
                                 date.isValid() ? date.day() : -1, time.isValid() ? time.hour() : -1,
                                 time.isValid() ? time.minute() : -1, time.isValid() ? time.second() : -1);
        m_info.Record.BeginRecordTime = CVelmoraDateTime::OleTimeConvertToVelmoraTime(start);
    }
    // The two times are reset so that those of an existing case are not carried over to the
    // recording being added.
    m_info.Record.PrintTime = 0;
    m_info.Record.AnalysisTime = 0;
}

// Copies the samples from the card into a new case folder below the data path. After a failure it
// shows the reason itself and returns false, so the callers just return and leave the dialog open.
bool CDlgNewPatient::CopyRecording()
{
    std::string data;
    CEnvSingleton::Instance()->GetFilePath(data);
    // The case id is the local time at the start of the copy; a folder of that name that exists
    // already (two cases in one second) is never written into.
    const std::string stamp = COleDateTime::GetCurrentTime().Format("%Y%m%d%H%M%S");
    fs::path caseFolder = fs::path(data) / stamp;
    // If the stamp S is taken, S1 is tried, then S2 and so on, until a name is free.
    for (int n = 1; NewPatientExists(caseFolder); ++n)
        caseFolder = fs::path(data) / (stamp + std::to_string(n));
    // Taken from the folder after the search, so a suffix appears in the file name too: folder S1
    // holds S1.DAT.
    const std::string caseName = caseFolder.filename().string();
    fs::path source;
    switch (m_cardKind) {
    case 1: source = m_folder / kCardSetupSamples; break;
    case 2: source = m_folder / kCardZelo3Samples; break;
    default: source = m_folder / kCardIniSamples; break;
    }
    const fs::path dataFile = caseFolder / (caseName + ".DAT");
    switch (holter_view::CopyCardRecording(source, dataFile, m_info, this)) {
    case holter_view::CardCopyEnd::Copied:
        break;
    case holter_view::CardCopyEnd::NoSpace:
        Message(Text(8050).arg(holter_view::DriveRootText(dataFile)), QString());
        return false;
    default:
        Message(Text(8056), Text(8048));
        return false;
    }
    // For these two recorders the flags in the card's ini file are written only after the copy has
    // succeeded, so a failed copy leaves the card marked as before.
    if (m_info.Record.DeviceType == RECORDER_BRASK3 || m_info.Record.DeviceType == RECORDER_BRASK12) {
        platform::IniWriteString(m_folder / kCardIniFile, "RecordInfo", "CopyFlag", "1");
        platform::IniWriteString(m_folder / kCardIniFile, "RecordInfo", "InitFlag", "0");
    }
    return true;
}

// For a recording of several days the data path becomes that of the first day, index 0. It is
// always derived from the path in m_info, not from the one in `info`, so a second call does not
// build on an already changed path.
void CDlgNewPatient::UseDayOnePath(SDiagnosisInfo& info) const
{
    if (info.DayCount > 1)
        info.Record.DataFilePath = HolterDayDataPath(m_info.Record.DataFilePath, 0);
}

// Checks, copies, makes the case the open one, stores it and closes the dialog. The copy comes
// before anything is handed to the patient manager, so after a failed copy the case open before is
// still the open one.
void CDlgNewPatient::OnStoreAndOpen()
{
    if (!CheckInput())
        return;
    // A new case has no record id yet; an existing one keeps its id, by which it is modified
    // below.
    if (!m_addToExisting)
        m_info.Record.RecordInfoId = -1;
    if ((m_cardFound || m_copyWithoutCard) && !CopyRecording())
        return;
    CPatientManager* manager = CPatientManager::GetPatientInInstance();
    manager->SetDiagnosisInfo(m_info);
    SDiagnosisInfo open;
    manager->GetDiagnosisInfo(open);
    // The open case works on the first day's data, while m_info keeps the undivided path until the
    // end of the storing, because it is needed again below.
    UseDayOnePath(open);
    manager->SetDiagnosisInfo(open);
    CVelmoraDateTime begin;
    begin.SetDateTime(m_info.Record.BeginRecordTime, 0);
    manager->SetBeginTime(begin);
    manager->SetCurrentAnalyDay(1);

    // Starts again from the manager's copy and puts the three file paths of m_info back on it; the
    // data path is then turned into the first day's once more.
    manager->GetDiagnosisInfo(open);
    open.Record.DataFilePath = m_info.Record.DataFilePath;
    UseDayOnePath(open);
    open.Record.RstFilePath = m_info.Record.RstFilePath;
    open.Record.RstOrgFilePath = m_info.Record.RstOrgFilePath;
    SFilterCfg filter;
    CEnvSingleton::Instance()->GetFilterCfg(filter);
    open.Record.VlpSwitch = LatePotentialFieldWithFilter(open.Record.VlpSwitch, filter);
    if (m_addToExisting) {
        // The open case takes the record with its paths as case paths; the existing case is
        // then stored under its id (the open case keeps the day-1 data file).
        manager->UpdateDiagnosisInfo(open);
        m_database->ModifyDiagnosisInfo(open);
        manager->SetDiagnosisInfo(open);
    } else {
        manager->SaveDiagnosisInfo(open);
        // Reads the case back after saving, so that `open`, and with it m_info, holds what the
        // manager has now and not the values from before the save.
        manager->GetDiagnosisInfo(open);
    }
    m_info = open;

    SGDTCfg gdt;
    CEnvSingleton::Instance()->GetGDTInfo(gdt);
    // The exchange object is shared, so its three parts are emptied before they are filled;
    // otherwise fields of an earlier patient could remain. The device set and the mask are only
    // needed for the call and are dropped.
    if (gdt.Switch != 0 && gdt.CreateAftNew != 0) {
        CGdtExchange* exchange = CGdtExchange::GetInstance();
        tagDeviceSet deviceSet{};
        uint32_t mask = 0;
        exchange->CheckList() = {};
        exchange->Patient() = {};
        exchange->Result() = {};
        CVelmoraDataBaseEx::TransStructA(open, exchange->CheckList(), exchange->Patient(), deviceSet, mask);
        CVelmoraDataBaseEx::SDiag2ECGRst(open, exchange->Result());
        // The request is read only if its file exists. A failure is reported but does not stop the
        // dialog from ending with OK, since the storing is already behind it.
        if (NewPatientExists(fs::path(gdt.Path) / gdt.InputName) && exchange->ReadRequest() != CGdtExchange::kGdtDone)
            Message(Text(2013), Text(301));
    }
    EndDialog(platform::ui::IDOK);
}

// Stores without opening: the patient manager is not touched. The work is done on a copy, and
// m_info takes it over only when the database returns 0; any other result leaves the dialog open.
void CDlgNewPatient::OnStoreOnly()
{
    if (!CheckInput())
        return;
    if ((m_cardFound || m_copyWithoutCard) && !CopyRecording())
        return;
    SDiagnosisInfo stored = m_info;
    UseDayOnePath(stored);
    int result = 0;
    if (m_addToExisting) {
        // Adding a recording updates the existing case instead of inserting a second one.
        result = m_database->ModifyDiagnosisInfo(stored);
    } else {
        stored.Record.RecordInfoId = -1;
        result = m_database->SaveDiagnosisInfo(stored);
    }
    if (result == 0) {
        m_info = stored;
        EndDialog(platform::ui::IDOK);
    }
}

// Passes false to ReadRecording, so a Zelo 3 card does not bring up its chooser again. If no
// recording is found, only the status text changes, in its present colour, and the entries stay.
void CDlgNewPatient::OnReadCardAgain()
{
    ScanCard();
    if (m_cardFound) {
        SetStatus(Text(8018) + QString::fromStdString(m_folder.string()), false);
        ReadRecording(false);
    } else {
        SetStatus(Text(8019), m_noCardShown);
    }
}

void CDlgNewPatient::OnDeviceChange(uintptr_t event)
{
    // An arrival matters only while there is no recording, a removal only while there is one. The
    // event does not say which drive it was, so the cards are scanned again: if another drive was
    // removed, the card is found once more and simply read again.
    const bool arrival = event == kDeviceArrival && !m_cardFound;
    const bool removal = event == kDeviceRemoveComplete && m_cardFound;
    if (arrival || removal) {
        ScanCard();
        QWidget* choose = FindChildById(IDC_NEWPAT_CHOOSE_FOLDER);
        if (m_cardFound) {
            SetStatus(Text(8018) + QString::fromStdString(m_folder.string()), false);
            ReadRecording(false);
            if (choose)
                choose->hide();
            ShowRecordingControls(true);
        } else {
            SetStatus(Text(8019), true);
            if (choose)
                choose->show();
            // Entries are cleared only when the recording has gone. If a drive without a recording
            // arrives, what the user has typed so far stays.
            if (removal) {
                for (CVelmoraEditEx* edit : {m_age, m_height, m_weight, m_name, m_number}) {
                    if (edit)
                        edit->clear();
                }
                for (int id : {IDC_NEWPAT_VLP, IDC_NEWPAT_RECORDER, IDC_NEWPAT_LEADS, IDC_NEWPAT_RATE,
                               IDC_NEWPAT_LENGTH}) {
                    if (auto* field = FindChildById<QLabel>(id)) {
                        field->clear();
                        field->setEnabled(false);
                    }
                }
                ShowRecordingControls(false);
                if (m_paceType) {
                    m_paceType->setCurrentIndex(0);
                    m_paceType->setEnabled(false);
                }
                for (QComboBox* list : {m_doctor1, m_doctor2}) {
                    if (list)
                        list->setCurrentIndex(-1);
                }
            }
        }
    }
    if (m_status)
        m_status->update();
}

// Runs on each tick of the timer and passes every card event found to OnDeviceChange.
void CDlgNewPatient::PollMedia()
{
    if (m_watcher)
        holter_view::PollCardEvents(*m_watcher, [this](uintptr_t event) { OnDeviceChange(event); });
}

// Asks again after a folder that is not recognised, until one fits or the user cancels with an
// empty path, which changes nothing.
void CDlgNewPatient::OnChooseFolder()
{
    for (;;) {
        RecordingFolderChooser chooser;
        {
            std::lock_guard lock(g_chooserLock);
            // Copied under the lock but called after it is released: the chooser can take long,
            // and if it called SetRecordingFolderChooser itself, a lock still held would block it
            // for good.
            chooser = g_chooser;
        }
        fs::path folder;
        if (chooser) {
            folder = chooser(this);
        } else {
            const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Holter"));
            folder = chosen.toStdString();
        }
        if (folder.empty())
            return;
        const int kind = RecognizeRecordingFolder(folder);
        if (kind < 0) {
            Message(Text(181), Text(126));
            continue;
        }
        m_folder = folder;
        m_cardKind = kind == RECORDER_SETUP_FILE ? 1 : kind == RECORDER_ZELO3 ? 2 : 0;
        ReadRecording(true);
        // Set after the read, unlike for a card, so that for a Zelo 3 folder the status names the
        // chosen recording.
        SetStatus(QString::fromStdString(m_folder.string()), false);
        ShowRecordingControls(true);
        // From now on the folder counts as a card: CollectControls takes the start time from the
        // pickers, and both store commands copy the samples.
        m_cardFound = true;
        return;
    }
}

void CDlgNewPatient::OnGdtPatient()
{
    CGdtExchange* exchange = CGdtExchange::GetInstance();
    if (exchange->LoadRequest() != CGdtExchange::kGdtDone) {
        Message(Text(2012), Text(301));
        return;
    }
    SDiagnosisInfo fromRequest;
    const tagDeviceSet deviceSet{};
    CVelmoraDataBaseEx::TransStructB(exchange->CheckList(), exchange->Patient(), deviceSet, fromRequest);
    // Only the patient is taken over; the number, the doctors and the recording in m_info stay. A
    // request that fails to load returns above, before anything is changed.
    m_info.Patient = fromRequest.Patient;
    const SPatientInfo& p = m_info.Patient;
    ShowPatient();
    if (m_heightUnit)
        m_heightUnit->setCurrentIndex(p.HeightUnit);
    if (m_weightUnit)
        m_weightUnit->setCurrentIndex(p.WeightUnit);
    // A request without a usable birth date gives a null date here, and the field keeps its value.
    const QDate birth = ToQDate(p.Birthdate);
    if (m_birth && birth.isValid())
        m_birth->setDate(birth);
}

// Returns true for the commands handled here; all other events go on to the base dialog.
bool CDlgNewPatient::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        switch (event.senderId) {
        case IDC_NEWPAT_REREAD: OnReadCardAgain(); return true;
        case IDC_NEWPAT_DOCTORS: {
            CDlgDoctorMgr doctors(this);
            doctors.DoModal();
            // The doctors may have been edited in the dialog just closed, so both lists are
            // rebuilt, which also clears their selection.
            LoadDoctors();
            return true;
        }
        case IDC_NEWPAT_STORE_OPEN: OnStoreAndOpen(); return true;
        case IDC_NEWPAT_STORE: OnStoreOnly(); return true;
        case IDC_NEWPAT_GDT: OnGdtPatient(); return true;
        case IDC_NEWPAT_CHOOSE_FOLDER: OnChooseFolder(); return true;
        default: break;
        }
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}
