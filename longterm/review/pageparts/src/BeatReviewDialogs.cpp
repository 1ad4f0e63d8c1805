// The beat-review dialogs.
#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterWidgets/UiText.h>

#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/HostWindow.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>

#include <cmath>

namespace {

// Lead i has the check box IDC_LEAD_FIRST + i, so the lead dialog needs twelve consecutive control
// ids.
constexpr int kAllLeadCount = 12;

using holter_ui::Text;

int ShowMessage(unsigned textId, unsigned captionId, int showIcon)
{
    CVelmoraMessageBox box(Text(textId), Text(captionId), VELMORA_MB_OK, showIcon);
    return box.DoModal();
}

// The skinned OK or Cancel button of these dialogs: style 2, caps (4, 4), 10 pt bold, the four
// state pictures "button_0.bmp" ... "button_3.bmp" and the caption.
void SkinButton(CVelmoraBTN* button, unsigned textId)
{
    if (button == nullptr)
        return;
    button->SetStyle(2);
    button->SetBmpFormat(4, 4);
    button->SetFontSize(10, 600, holterwidgets::ReviewFace());
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), 0);
    button->SetText(Text(textId));
}

// A control id without a label in the layout is passed over silently.
void SetStatic(const platform::ui::HostBase& host, int id, unsigned textId)
{
    if (auto* label = host.FindChildById<QLabel>(id))
        label->setText(Text(textId));
}

bool IsCommand(const platform::ui::KitEvent& event, int id)
{
    return event.id == platform::ui::EventId::Command && event.senderId == id;
}

// OK and Cancel of a dialog: true when the event was one of them and the handler ran.
template <class OnOk, class OnCancel>
bool OkOrCancel(const platform::ui::KitEvent& event, OnOk ok, OnCancel cancel)
{
    // A handler may refuse and leave its dialog open, as the ST dialog does for a zero level. The
    // event still counts as handled then and is not passed on to the base class.
    if (IsCommand(event, platform::ui::IDOK)) {
        ok();
        return true;
    }
    if (IsCommand(event, platform::ui::IDCANCEL)) {
        cancel();
        return true;
    }
    return false;
}

// The date of a time value: days since 1899-12-30 in the high 32 bits.
QDate DateOf(int64_t time)
{
    return QDate(1899, 12, 30).addDays(CVelmoraDateTime::DaysOf(time));
}

// The clock time of a time value. A millisecond part outside 0..86399999 gives a null QTime, so
// callers that store the result test isValid first.
QTime TimeOf(int64_t time)
{
    const int ms = CVelmoraDateTime::MsOf(time);
    if (ms < 0 || ms >= 86400000)
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(ms);
}

}  // namespace

// ---- ST event ----

CDlgAddSTEvent::CDlgAddSTEvent(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ADD_ST_EVENT, parent)
{
    // Neutral values until the host fills the event in. Channel -1 is no lead, and InitCtrl then
    // selects the first row of the lead list.
    m_event.Type = 0;
    m_event.Begin = -1;
    m_event.End = -1;
    m_event.STLevel = 0;
    m_event.Channel = -1;
}

CDlgAddSTEvent::~CDlgAddSTEvent() = default;

void CDlgAddSTEvent::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(11012));
    InitCtrl();
}

// Fills the dialog from m_event, so the host has to set Begin, End and Channel before the dialog
// is initialised. The two times are display only; the user can change just the level and the lead.
void CDlgAddSTEvent::InitCtrl()
{
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDOK), 1408);
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL), 1409);
    // These label ids are also the ids of their texts.
    for (int id = 1725; id <= 1729; ++id)
        SetStatic(*this, id, static_cast<unsigned>(id));
    if (auto* level = FindChildById<CVelmoraEditTip>(IDC_ST_LEVEL)) {
        level->SetEdgColor(RGB(161, 178, 195), RGB(21, 126, 251), RGB(255, 255, 255));
        level->SetInputParameter(INPUT_DECIMAL, QString(), -100.0f, 100.0f, -1, true);
    }
    CVelmoraDateTime begin;
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    patient->GetBeginTime(begin);
    const int rate = patient->GetSampleRate();
    // Turns a sample index into clock time through the recording's begin and sample rate: at 200
    // samples per second, sample 2000 lies 10 seconds after the begin.
    const auto show = [&](int id, int sample) {
        auto* edit = FindChildById<QDateTimeEdit>(id);
        if (edit == nullptr)
            return;
        int64_t value = 0;
        CGlobe::Point2Time(value, begin, sample, rate);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        edit->setDateTime(QDateTime(DateOf(value), TimeOf(value)));
        edit->setReadOnly(true);
    };
    show(IDC_ST_BEGIN_TIME, m_event.Begin);
    show(IDC_ST_END_TIME, m_event.End);
    if (auto* leads = FindChildById<QComboBox>(IDC_ST_LEAD)) {
        SWaveInfo wave;
        patient->GetWaveInfo(wave);
        leads->clear();
        // Rows are added in lead order, so a row number is the lead index. OnBnClickedOk relies on
        // this when it stores the current row as the channel.
        for (int i = 0; i < wave.LeadType; ++i)
            leads->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), wave.LeadType)));
        leads->setCurrentIndex(m_event.Channel >= 0 && m_event.Channel < leads->count() ? m_event.Channel : 0);
    }
}

// Validates the level before it writes to m_event, so a refusal leaves the event as it was and the
// dialog open.
void CDlgAddSTEvent::OnBnClickedOk()
{
    auto* edit = FindChildById<CVelmoraEditTip>(IDC_ST_LEVEL);
    bool ok = false;
    // Text that is not a number, or a missing edit field, becomes 0 and is refused below with the
    // same message.
    m_level = edit != nullptr ? edit->text().toFloat(&ok) : 0.0f;
    if (!ok)
        m_level = 0.0f;
    // A level that gives 0 tenths (0, or -0.04 which ceil takes to 0) would be an ST event
    // without a level: refused like 0.
    const int tenths = static_cast<int>(std::ceil(m_level * 10.0f));
    if (std::fabs(m_level) < 0.00001f || tenths == 0) {
        ShowMessage(IDS_ST_LEVEL_ZERO, 45824, 1);
        return;
    }
    // Stored in tenths, rounded towards positive infinity: 1.25 gives 12.5 and is stored as 13,
    // while -1.25 gives -12.5 and is stored as -12.
    m_event.STLevel = tenths;
    // The sign chooses the type. Since zero tenths were refused above, STLevel has the same sign
    // as m_level here.
    m_event.Type = m_level > 0.0f ? EVENT_ST_ELEVATION : EVENT_ST_DEPRESSION;
    const auto* leads = FindChildById<QComboBox>(IDC_ST_LEAD);
    m_event.Channel = leads != nullptr ? leads->currentIndex() : 0;
    EndDialog(platform::ui::IDOK);
}

void CDlgAddSTEvent::OnBnClickedCancel()
{
    EndDialog(platform::ui::IDCANCEL);
}

bool CDlgAddSTEvent::OnEvent(const platform::ui::KitEvent& event)
{
    if (OkOrCancel(event, [this] { OnBnClickedOk(); }, [this] { OnBnClickedCancel(); }))
        return true;
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// ---- segment type ----

CDlgSelectedSegmentName::CDlgSelectedSegmentName(QWidget*) : CVelmoraModalBaseDlg(IDD_SEGMENT_NAME, nullptr)
{
    SetTitle(Text(7019));
}

CDlgSelectedSegmentName::~CDlgSelectedSegmentName() = default;

void CDlgSelectedSegmentName::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDOK), 52713);
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL), 52714);
    SetStatic(*this, IDC_SEGMENT_LABEL, IDC_SEGMENT_LABEL);
    // Kept for the later handlers. It stays null when the layout has no such list, which is why
    // each use tests it.
    m_types = FindChildById<QComboBox>(IDC_SEGMENT_TYPE);
    FillEventTypes();
}

// Lists the built-in event types first and the custom ones after them. Each row carries its type
// number as item data, because row numbers and type numbers do not match.
void CDlgSelectedSegmentName::FillEventTypes()
{
    if (m_types == nullptr)
        return;
    m_types->clear();
    for (int type : holter_review::kBuiltInEventTypes)
        m_types->addItem(QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type))), type);
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomEvent(custom);
    for (const auto& [key, name] : custom) {
        // Custom events are stored under their own keys; adding kUserEventTypeFirst moves them
        // into the user range of the event types. Key 3 becomes kUserEventTypeFirst + 3.
        const int type = holter_review::kUserEventTypeFirst + key;
        m_types->addItem(QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type))), type);
    }
    m_types->setCurrentIndex(0);
}

// Reads the type from the row's item data. A row outside the list, including the -1 of an empty
// selection, gives type 0.
EEventType CDlgSelectedSegmentName::GetSelectedEventType(int row) const
{
    if (m_types == nullptr || row < 0 || row >= m_types->count())
        return static_cast<EEventType>(0);
    return static_cast<EEventType>(m_types->itemData(row).toInt());
}

void CDlgSelectedSegmentName::OnBnClickedOk()
{
    // The result is written only on OK; Cancel leaves m_nSegmentType untouched.
    m_nSegmentType = GetSelectedEventType(m_types != nullptr ? m_types->currentIndex() : -1);
    EndDialog(platform::ui::IDOK);
}

bool CDlgSelectedSegmentName::OnEvent(const platform::ui::KitEvent& event)
{
    if (OkOrCancel(event, [this] { OnBnClickedOk(); }, [this] { EndDialog(platform::ui::IDCANCEL); }))
        return true;
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// ---- leads ----

CDlgSelectLead::CDlgSelectLead(QWidget*) : CVelmoraModalBaseDlg(IDD_SELECT_LEAD, nullptr)
{
    SetTitle(Text(7027));
}

CDlgSelectLead::~CDlgSelectLead() = default;

void CDlgSelectLead::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    std::vector<EWaveType> leads;
    CEnvSingleton::Instance()->GetShowLead(leads);
    m_vecShowLead.assign(leads.begin(), leads.end());
    m_bLockLead = CEnvSingleton::Instance()->GetLockLead();
    // Ticks the boxes from m_vecShowLead and m_bLockLead, so both must be loaded before this call.
    CheckShownLeads();
    // The check box ids are also their text ids, from the first lead through to the lock box.
    for (int id = IDC_LEAD_FIRST; id <= IDC_LEAD_LOCK; ++id)
        if (auto* box = FindChildById<QAbstractButton>(id))
            box->setText(Text(static_cast<unsigned>(id)));
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDOK), 1408);
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL), 1409);
    if (auto* group = FindChildById<CXPGroupBox>(IDC_LEAD_GROUP))
        group->SetText(Text(IDC_LEAD_GROUP));
}

void CDlgSelectLead::CheckShownLeads()
{
    for (int lead = 0; lead < kAllLeadCount; ++lead)
        if (auto* box = FindChildById<QAbstractButton>(IDC_LEAD_FIRST + lead))
            box->setChecked(std::find(m_vecShowLead.begin(), m_vecShowLead.end(), lead) != m_vecShowLead.end());
    // Compares only the number of leads, so it counts on the stored list naming no lead twice.
    if (auto* all = FindChildById<QAbstractButton>(IDC_LEAD_ALL))
        all->setChecked(m_vecShowLead.size() == kAllLeadCount);
    if (auto* lock = FindChildById<QAbstractButton>(IDC_LEAD_LOCK))
        lock->setChecked(m_bLockLead);
}

// Keeps the "all" box and the lead boxes in step in both directions: the "all" box sets every lead
// box, and a lead box recomputes the "all" box. Other ids change nothing.
void CDlgSelectLead::OnCheckClicked(int id)
{
    if (id == IDC_LEAD_ALL) {
        const auto* all = FindChildById<QAbstractButton>(IDC_LEAD_ALL);
        const bool checked = all != nullptr && all->isChecked();
        for (int lead = 0; lead < kAllLeadCount; ++lead)
            if (auto* box = FindChildById<QAbstractButton>(IDC_LEAD_FIRST + lead))
                box->setChecked(checked);
        return;
    }
    if (id < IDC_LEAD_FIRST || id >= IDC_LEAD_FIRST + kAllLeadCount)
        return;
    bool every = true;
    for (int lead = 0; lead < kAllLeadCount; ++lead) {
        const auto* box = FindChildById<QAbstractButton>(IDC_LEAD_FIRST + lead);
        // A lead box that is missing from the layout counts as unticked, so the "all" box then
        // stays off.
        every = every && box != nullptr && box->isChecked();
    }
    if (auto* all = FindChildById<QAbstractButton>(IDC_LEAD_ALL))
        all->setChecked(every);
}

// The only place where the dialog writes to the settings; until then ticks live in the check boxes
// alone, so Cancel has nothing to undo.
void CDlgSelectLead::OnBnClickedOk()
{
    // Collected locally so that a refused empty choice leaves m_vecShowLead as it was. The result
    // is in ascending lead order.
    std::vector<int> leads;
    for (int lead = 0; lead < kAllLeadCount; ++lead) {
        const auto* box = FindChildById<QAbstractButton>(IDC_LEAD_FIRST + lead);
        if (box != nullptr && box->isChecked())
            leads.push_back(lead);
    }
    if (leads.empty()) {
        ShowMessage(IDS_NO_LEAD_CHECKED, 7024, 0);
        return;
    }
    m_vecShowLead = leads;
    const auto* lock = FindChildById<QAbstractButton>(IDC_LEAD_LOCK);
    m_bLockLead = lock != nullptr && lock->isChecked();
    std::vector<EWaveType> stored;
    for (int lead : leads)
        stored.push_back(static_cast<EWaveType>(lead));
    CEnvSingleton::Instance()->SetShowLead(stored);
    CEnvSingleton::Instance()->SetLockLead(m_bLockLead);
    EndDialog(platform::ui::IDOK);
}

bool CDlgSelectLead::OnEvent(const platform::ui::KitEvent& event)
{
    if (OkOrCancel(event, [this] { OnBnClickedOk(); }, [this] { EndDialog(platform::ui::IDCANCEL); }))
        return true;
    if (event.id == platform::ui::EventId::Command && event.senderId >= IDC_LEAD_FIRST && event.senderId <= IDC_LEAD_ALL) {
        OnCheckClicked(event.senderId);
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// ---- time ----

CDlgTimeQrs::CDlgTimeQrs(QWidget*) : CVelmoraModalBaseDlg(IDD_TIME_QRS, nullptr)
{
    SetTitle(Text(7051));
}

CDlgTimeQrs::~CDlgTimeQrs() = default;

// Changes only the member. The controls follow when ShowValues runs, for example through
// WM_HOLTER_TIME_DLG_UPDATE. An invalid date keeps the previous one.
void CDlgTimeQrs::SetDate(const int64_t& time)
{
    const QDate date = DateOf(time);
    if (date.isValid())
        m_dtDate = date;
}

// Takes milliseconds from the start of the recording but keeps only the time of day. With a begin
// of 23:59:30, 60000 ms gives 00:00:30, and the new day has to come through SetDate.
void CDlgTimeQrs::SetTime(const int64_t& ms)
{
    const int64_t begin = CPatientManager::GetPatientInInstance()->GetBeginRecordTime();
    const QTime time = TimeOf(CVelmoraDateTime::AddMilliSecond(begin, ms));
    // Cut to whole seconds, the resolution that the control shows and CheckRange compares.
    if (time.isValid())
        m_dtTime = QTime(time.hour(), time.minute(), time.second());
}

// Opens the dialog modeless: it loads the layout, initialises and shows the window itself, then
// returns. A layout that fails to load gives false before any control is looked up.
bool CDlgTimeQrs::Create(QWidget* panel)
{
    // Qt::Window keeps the dialog a top-level window owned by the panel; without it setParent
    // would embed it as a child. Changing the parent also hides a widget, so show has to come
    // afterwards.
    if (panel != nullptr)
        setParent(panel, windowFlags() | Qt::Window);
    if (!LoadHostLayout())
        return false;
    OnInitDialog();
    show();
    return true;
}

void CDlgTimeQrs::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_date = FindChildById<QDateTimeEdit>(IDC_TIME_DATE);
    m_time = FindChildById<QDateTimeEdit>(IDC_TIME_TIME);
    if (m_date != nullptr) {
        m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        connect(m_date, &QDateTimeEdit::dateTimeChanged, this, [this] { OnDateTimeChange(IDC_TIME_DATE); });
    }
    if (m_time != nullptr) {
        m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        connect(m_time, &QDateTimeEdit::dateTimeChanged, this, [this] { OnDateTimeChange(IDC_TIME_TIME); });
    }
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    m_tmBegin = patient->GetBeginRecordTime();
    // The length is in seconds. It is widened before the multiplication because a 32-bit
    // millisecond count overflows after about 24.8 days.
    m_tmEnd = CVelmoraDateTime::AddMilliSecond(m_tmBegin, int64_t{patient->GetTimeLenth()} * 1000);
    if (auto* begin = FindChildById<QLabel>(IDC_TIME_BEGIN))
        begin->setText(QString::fromStdString(CVelmoraDateTime::TimeToString(m_tmBegin, "%Y-%m-%d %H:%M:%S")));
    if (auto* end = FindChildById<QLabel>(IDC_TIME_END))
        end->setText(QString::fromStdString(CVelmoraDateTime::TimeToString(m_tmEnd, "%Y-%m-%d %H:%M:%S")));
    ShowValues();
    SkinButton(FindChildById<CVelmoraBTN>(platform::ui::IDOK), 1408);
    update();
}

// Writes the members to the controls with their signals blocked. Otherwise setting a value would
// run OnDateTimeChange and send the host a jump that the user did not make. The fallbacks for
// invalid members go only to the controls.
void CDlgTimeQrs::ShowValues()
{
    if (m_date != nullptr) {
        const QSignalBlocker block(m_date);
        m_date->setDate(m_dtDate.isValid() ? m_dtDate : QDate(2000, 1, 1));
    }
    if (m_time != nullptr) {
        const QSignalBlocker block(m_time);
        m_time->setTime(m_dtTime.isValid() ? m_dtTime : QTime(0, 0));
    }
}

// Takes the values of both controls into the members and returns true when they are refused, not
// when they are valid. The begin and the end of the recording are themselves allowed.
bool CDlgTimeQrs::CheckRange()
{
    // Saved before the members are overwritten, so a refused choice can be put back both in the
    // members and on screen.
    const QDate previousDate = m_dtDate;
    const QTime previousTime = m_dtTime;
    if (m_date != nullptr)
        m_dtDate = m_date->date();
    if (m_time != nullptr)
        m_dtTime = m_time->time();
    const QString chosen = m_dtDate.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + m_dtTime.toString(QStringLiteral("HH:mm:ss"));
    const QString begin = QString::fromStdString(CVelmoraDateTime::TimeToString(m_tmBegin, "%Y-%m-%d %H:%M:%S"));
    const QString end = QString::fromStdString(CVelmoraDateTime::TimeToString(m_tmEnd, "%Y-%m-%d %H:%M:%S"));
    // Fixed-width fields: the text order is the time order.
    if (chosen < begin || chosen > end) {
        ShowMessage(IDS_TIME_OUT_OF_RANGE, 11011, 0);
        m_dtDate = previousDate;
        m_dtTime = previousTime;
        ShowValues();
        return true;
    }
    return false;
}

// Tells the host to jump after each accepted change. A date change sends 0, 0. A time change sends
// whether the seconds field changed and in which direction: 10:20:30 to 10:20:31 sends 1, 1, while
// 10:20:30 to 11:20:30 sends 0, 0.
void CDlgTimeQrs::OnDateTimeChange(int id)
{
    if (id == IDC_TIME_DATE) {
        if (!CheckRange() && m_hNotifyWnd != nullptr)
            platform::ui::SendWindowMessage(m_hNotifyWnd, holter_review::WM_HOLTER_QRS_JUMP_TIME, 0, 0);
        return;
    }
    if (id != IDC_TIME_TIME)
        return;
    // Must be read before CheckRange, which replaces m_dtTime with the new value.
    const int oldSeconds = m_dtTime.isValid() ? m_dtTime.second() : -1;
    if (CheckRange())
        return;
    const int newSeconds = m_dtTime.isValid() ? m_dtTime.second() : -1;
    const uintptr_t changed = newSeconds != oldSeconds ? 1 : 0;
    const intptr_t direction = newSeconds > oldSeconds ? 1 : (newSeconds < oldSeconds ? -1 : 0);
    if (m_hNotifyWnd != nullptr)
        platform::ui::SendWindowMessage(m_hNotifyWnd, holter_review::WM_HOLTER_QRS_JUMP_TIME, changed, direction);
}

void CDlgTimeQrs::NotifyClosed()
{
    // Posted rather than sent, so the caller goes on to hide and end the dialog without waiting
    // for the host to handle the message.
    if (m_hNotifyWnd != nullptr)
        platform::ui::PostWindowMessage(m_hNotifyWnd, holter_review::WM_HOLTER_TIME_DLG_CLOSED, 0, 0);
}

bool CDlgTimeQrs::OnEvent(const platform::ui::KitEvent& event)
{
    // OK has no value to hand over, because each accepted change was already reported by
    // OnDateTimeChange.
    if (IsCommand(event, platform::ui::IDOK)) {
        NotifyClosed();
        hide();
        EndDialog(platform::ui::IDOK);
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

// Closes like OK apart from the IDCANCEL result. Jumps already sent to the host are not taken
// back.
void CDlgTimeQrs::OnBnClickedModalExitBtn()
{
    NotifyClosed();
    hide();
    EndDialog(platform::ui::IDCANCEL);
}

bool CDlgTimeQrs::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // The host's way to refresh the open dialog after SetDate and SetTime. ShowValues blocks the
    // signals, so no jump message goes back to the host.
    if (message == holter_review::WM_HOLTER_TIME_DLG_UPDATE) {
        ShowValues();
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}
