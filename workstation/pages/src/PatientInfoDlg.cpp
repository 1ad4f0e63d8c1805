/*
 * Shows one patient and the matching examination row in a form, and writes the edits back.
 * SetRecords must come before the dialog is initialised, because OnInitDialog fills the form from
 * those pointers through ShowRecord. Saving runs the other way: CollectFields writes the form into
 * the caller's blocks, then ModifyCheck sends them. A look-up by card number fills the same blocks
 * and shows them again. The blocks belong to the caller and are changed in place, so edits
 * collected for a save stay there even if the request fails.
 */
#include <WorkstationPages/PatientInfoDlg.h>

#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <ITimeConvert.h>

#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cstring>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

const QString kPatientInfoCaption = QStringLiteral("病人信息");

// The length is bounded by the array size N, so the field needs no terminator when it is full.
template <std::size_t N>
QString PatientInfoField(const char16_t (&field)[N])
{
    return QString::fromUtf16(field, static_cast<qsizetype>(platform::FieldLength(field, N)));
}

// Copies a non-empty text into a field (at most `limit` units with the terminator); an empty
// text leaves the field as it was.
template <std::size_t N>
void Store(char16_t (&field)[N], const QString& text, std::size_t limit = N)
{
    if (text.isEmpty())
        return;
    // The smaller of limit and array size counts, less one unit for the terminator that the
    // cleared field supplies. With limit 32 in a field at least that long, a text of 40 units is
    // cut to 31.
    const std::size_t room = std::min(limit, N);
    std::memset(field, 0, sizeof field);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), room - 1);
    std::copy_n(text.utf16(), n, field);
}

}  // namespace

// A null `requests` selects the shared session adapter, so requests_ is never null afterwards.
// time_ may be null, and the age code checks it before use.
CPatientInfoDlg::CPatientInfoDlg(INetCaseRequests* requests, QWidget* parent)
    : ui::HostDialog(QStringLiteral("LAYOUT:dialog_patient_info"), parent),
      requests_(requests ? requests : &SessionRequests()), time_(CItMgrFiles::GetInstance().TimeConvert())
{
}

CPatientInfoDlg::~CPatientInfoDlg() = default;

// Keeps the pointers without copying, so both blocks must outlive the dialog's use of them. Either
// may be null: its part of the form is then neither filled nor collected, and nothing is saved or
// looked up. `requery` runs after a successful save and may be empty.
void CPatientInfoDlg::SetRecords(tagECGPatient* patient, ECGCheckListEx* caseRow, std::function<void()> requery)
{
    patient_ = patient;
    row_ = caseRow;
    requery_ = std::move(requery);
}

void CPatientInfoDlg::OnInitDialog()
{
    initialised_ = true;
    // Item data: the sex code and the age unit (0 years, 1 days) of each item.
    for (const char* name : {"patient_sex", "patient_age_type"})
        if (auto* combo = FindChildByName<QComboBox>(QString::fromLatin1(name)))
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemData(i, i);
    // The age box takes digits only; a day count of up to five digits must fit as it is shown.
    if (auto* age = FindChildByName<QLineEdit>(QStringLiteral("patient_age")))
        age->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), age));
    if (auto* phone = FindChildByName<QLineEdit>(QStringLiteral("phone")))
        phone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")), phone));
    ShowRecord();
    if (QWidget* name = FindChildByName(QStringLiteral("patient_first_name")))
        name->setFocus();
}

// Used for the first display and again after a successful look-up, when it overwrites what the
// user typed in the fields it fills. The helper takes both single-line and multi-line edits, since
// the layout decides which type a name has.
void CPatientInfoDlg::ShowRecord()
{
    const auto setEdit = [this](const char* name, const QString& text) {
        QWidget* w = FindChildByName(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->setPlainText(text);
    };
    if (patient_) {
        const QString caption = PatientInfoField(patient_->FirstName) + QLatin1Char(' ') + PatientInfoField(patient_->LastName);
        setWindowTitle(caption);
        if (auto* label = FindChildByName<QLabel>(QStringLiteral("dialog_caption")))
            label->setText(caption);
        setEdit("patient_first_name", PatientInfoField(patient_->FirstName));
        setEdit("patient_last_name", PatientInfoField(patient_->LastName));
        // A code beyond the items selects nothing. CollectFields skips a box without a selection,
        // so saving keeps such a code unchanged.
        if (auto* sex = FindChildByName<QComboBox>(QStringLiteral("patient_sex")))
            sex->setCurrentIndex(patient_->Sex < sex->count() ? patient_->Sex : -1);
        setEdit("patient_age", QString::number(patient_->Age));
        // Age is stored in days, so the unit goes to item 1 along with the number. Leaving it on
        // years would make a stored 400 read as 400 years, and saving would convert it again.
        if (auto* unit = FindChildByName<QComboBox>(QStringLiteral("patient_age_type")))
            unit->setCurrentIndex(1);
        setEdit("patient_sid", PatientInfoField(patient_->IDNo));
        setEdit("phone", PatientInfoField(patient_->Phone));
        setEdit("medical_history", PatientInfoField(patient_->Symptom));
        setEdit("patient_id", PatientInfoField(patient_->IdNum));
    }
    if (row_) {
        // The upper 32 bits of CollectTime hold the date: year in the high 16 bits, then 8 bits
        // each for month and day. 0x07E8030F gives 2024, 3 and 15.
        const uint32_t date = static_cast<uint32_t>(row_->CollectTime >> 32);
        if (auto* picker = FindChildByName<ECGDatePicker>(QStringLiteral("check_date")); picker && picker->Calendar()) {
            picker->Calendar()->SetDate(static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF),
                                        static_cast<int>(date & 0xFF), false);
            picker->update();
        }
        setEdit("outpatient_no", PatientInfoField(row_->OutpatientNo));
        setEdit("inpatient_no", PatientInfoField(row_->HospitalizedNo));
        setEdit("ward", PatientInfoField(row_->Ward));
        setEdit("bed_no", PatientInfoField(row_->BedNo));
        setEdit("department", PatientInfoField(row_->AdviceDept));
        setEdit("physician", PatientInfoField(row_->AdviceDoctor));
    }
}

// Copies the form into the caller's blocks without sending anything. An emptied text box does not
// clear its field, because Store ignores empty text. The collection date is shown but not read
// back.
void CPatientInfoDlg::CollectFields()
{
    const auto text = [this](const char* name) {
        QWidget* w = FindChildByName(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return plain->toPlainText();
        return QString();
    };
    if (patient_) {
        Store(patient_->FirstName, text("patient_first_name"), 32);
        Store(patient_->LastName, text("patient_last_name"), 32);
        if (auto* sex = FindChildByName<QComboBox>(QStringLiteral("patient_sex")); sex && sex->currentIndex() >= 0)
            patient_->Sex = static_cast<uint8_t>(sex->currentData().toInt());
        // An empty age box leaves both Age and Birthdate as they were.
        const QString age = text("patient_age");
        if (!age.isEmpty()) {
            bool ok = false;
            const int number = age.toInt(&ok);
            const auto* unit = FindChildByName<QComboBox>(QStringLiteral("patient_age_type"));
            const int kind = unit ? unit->currentData().toInt() : -1;
            // Years are converted to days through time_, with a negative result raised to 0; days
            // are stored as typed, so 45 with unit 1 stores 45. If the number cannot be read, the
            // unit is unknown, or years come without time_, Age keeps its old value.
            if (ok && kind == 0 && time_)
                patient_->Age = static_cast<uint32_t>(std::max(0, time_->DaysInLastYears(number)));
            else if (ok && kind == 1)
                patient_->Age = static_cast<uint32_t>(number);
            // The birth date is derived from the day count just stored, so Age must be set first.
            // If the date cannot be worked out, the old Birthdate stays.
            platform::SystemTime born{};
            if (time_ && time_->DateDaysAgo(static_cast<int>(patient_->Age), born) != 0)
                patient_->Birthdate = time_->PackSystemTime(born);
        }
        Store(patient_->IDNo, text("patient_sid"), 32);
        Store(patient_->Phone, text("phone"), 16);
        Store(patient_->Symptom, text("medical_history"), 256);
        Store(patient_->IdNum, text("patient_id"), 32);
    }
    if (row_) {
        Store(row_->OutpatientNo, text("outpatient_no"), 32);
        Store(row_->HospitalizedNo, text("inpatient_no"), 32);
        Store(row_->Ward, text("ward"), 32);
        Store(row_->BedNo, text("bed_no"), 32);
        Store(row_->AdviceDept, text("department"), 32);
        Store(row_->AdviceDoctor, text("physician"), 32);
    }
}

// The form is collected before the check for missing blocks, so a lone patient or row still
// receives its edits, though no request is sent. On failure the error is shown and the dialog
// stays open for another try.
void CPatientInfoDlg::SavePatientInfo()
{
    CollectFields();
    if (!row_ || !patient_)
        return;
    const std::u16string appId(row_->ApplicationId, platform::FieldLength(row_->ApplicationId, std::size(row_->ApplicationId)));
    // The request takes only the base part of the row. The bytewise copy leaves out what
    // ECGCheckListEx adds, and it needs tagECGCheckList to stay a plain data block.
    tagECGCheckList checkList;
    std::memcpy(&checkList, static_cast<const tagECGCheckList*>(row_), sizeof checkList);
    const tagDeviceSet deviceSet{};
    if (const int code = requests_->ModifyCheck(appId, checkList, *patient_, deviceSet); code != 0) {
        ui::MessageBox(this, requests_->ErrorText(code), QStringLiteral("网络病历"), ui::MB_ICONERROR);
        return;
    }
    // The page's query runs only after the store has accepted the change, so that it can pick up
    // the new values, and before the dialog closes.
    if (requery_)
        requery_();
    CloseDialog();
}

// Needs a card number and both blocks. The look-up works on a copy of the row's base part, which
// is then copied back without touching the fields that ECGCheckListEx adds, while the patient
// block is passed directly. The form is refreshed only on success.
void CPatientInfoDlg::FetchFromHis()
{
    auto* card = FindChildByName<QLineEdit>(QStringLiteral("his_card_no"));
    const QString number = card ? card->text() : QString();
    if (number.isEmpty()) {
        ui::MessageBox(this, QStringLiteral("请输入第三方（HIS）系统卡号"), kPatientInfoCaption);
        if (card)
            card->setFocus();
        return;
    }
    if (!row_ || !patient_)
        return;
    tagECGCheckList checkList;
    std::memcpy(&checkList, static_cast<const tagECGCheckList*>(row_), sizeof checkList);
    const int code = requests_->LookupPatient(number.toStdU16String(), checkList, *patient_);
    // Whatever the look-up wrote stays, as it does on the server's side.
    std::memcpy(static_cast<tagECGCheckList*>(row_), &checkList, sizeof checkList);
    if (code != 0) {
        ui::MessageBox(this, QStringLiteral("从第三方（HIS）系统获取病人信息失败"), kPatientInfoCaption);
        return;
    }
    ShowRecord();
    ui::MessageBox(this, QStringLiteral("从第三方（HIS）系统获取病人信息成功"), kPatientInfoCaption);
}

void CPatientInfoDlg::CloseDialog()
{
    CloseWindow();
    AnimateHostWindow();
}

// Returns true for events dealt with here. Commands are matched by the sender's name, so a button
// renamed in the layout would no longer reach its action.
bool CPatientInfoDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::StateChanged && qobject_cast<QRadioButton*>(event.sender))
        return true;  // the four visit kinds are shown only
    if (event.id != ui::EventId::Command)
        return false;
    const QString& name = event.senderName;
    if (name == QLatin1String("btn_save_patient_info")) {
        SavePatientInfo();
    } else if (name == QLatin1String("btn_get_info_from_his")) {
        FetchFromHis();
    } else if (name == QLatin1String("btn_patient_correlative")) {
        ui::MessageBox(this,
                       QStringLiteral("主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，"
                                      "筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。"),
                       QStringLiteral("关联"));
    } else if (name == QLatin1String("btn_close") || name == QLatin1String("btn_close_dialog")) {
        CloseDialog();
    } else if (HandleCaptionButton(name)) {
    } else {
        // HandleCaptionButton has already acted inside the condition above, which is why its
        // branch is empty. What remains is unhandled unless a radio button sent it.
        return event.sender && qobject_cast<QRadioButton*>(event.sender);
    }
    return true;
}

}  // namespace workstation::pages
