/*
 * Shows the Holter overview record on an editable page and writes the physician's changes back.
 * The kFields table ties each value control to a byte offset and a kind, and both display and Save
 * walk it. ShowSummary copies the source's record into m_info, fills the controls and then
 * snapshots their texts. Leaving one of the share edits updates m_info and the percentages next to
 * it, while the source's record stays untouched until Save. Save compares the texts with the
 * snapshot, writes the changed fields and renews both copy and snapshot. Printing saves first, and
 * resizing scales the controls from the last known page size.
 */
#include <HolterSummary/SummaryMainDlg.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterSummary/SummaryData.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include "SummaryPageParts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimeEdit>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Offsets are plain byte numbers, in kFields and in the methods below. This check stops the build
// when the record's size changes, but not when fields of equal size swap places, so a change to
// the record's layout means going through the offsets by hand.
static_assert(sizeof(SOverViewInfo) == 328, "the page reads the record by its stored offsets");

// How a control shows its field and how Save reads it back.
enum class FieldKind { Int, Float, Clock, LongestRRClock, NormalShare, AFDuration };

struct SummaryField {
    // The same id keys the snapshot in m_shownTexts, so an id must appear once in the table.
    int controlId;
    // Bytes from the start of the record; each field takes four, so the last entry at 324 ends
    // exactly at the record's 328 bytes.
    int offset;
    FieldKind kind;
};

// Every value control and its field of the record, in the order Save writes them.
constexpr SummaryField kFields[] = {
    {48509, 0, FieldKind::Int},     {48672, 16, FieldKind::Int},    {48519, 20, FieldKind::Int},
    {48520, 24, FieldKind::Int},    {48524, 80, FieldKind::Int},    {48525, 84, FieldKind::Int},
    {48540, 88, FieldKind::Clock},  {48526, 92, FieldKind::Int},    {48541, 96, FieldKind::Clock},
    {48732, 156, FieldKind::Int},   {48531, 148, FieldKind::Int},   {48548, 152, FieldKind::LongestRRClock},
    {48699, 172, FieldKind::NormalShare},
    {48701, 120, FieldKind::Int},   {48703, 128, FieldKind::Int},   {48705, 144, FieldKind::Float},
    {48707, 116, FieldKind::Int},   {48709, 124, FieldKind::Int},   {48711, 140, FieldKind::Float},
    {48568, 176, FieldKind::Int},   {48569, 180, FieldKind::Int},   {48570, 188, FieldKind::Int},
    {48571, 192, FieldKind::Int},   {48572, 184, FieldKind::Int},   {48573, 196, FieldKind::Int},
    {48668, 200, FieldKind::Int},   {48574, 204, FieldKind::Int},   {48694, 28, FieldKind::Int},
    {48696, 8, FieldKind::Int},     {48629, 212, FieldKind::Int},   {48595, 216, FieldKind::Int},
    {48597, 220, FieldKind::Int},   {48599, 224, FieldKind::Int},   {48601, 228, FieldKind::Int},
    {48666, 232, FieldKind::Int},   {48734, 32, FieldKind::Int},    {48628, 240, FieldKind::AFDuration},
    {48730, 12, FieldKind::Int},    {48714, 48, FieldKind::Int},    {48716, 52, FieldKind::Int},
    {48718, 56, FieldKind::Int},    {48720, 60, FieldKind::Int},    {48722, 64, FieldKind::Int},
    {48724, 68, FieldKind::Int},    {48726, 72, FieldKind::Int},    {48728, 76, FieldKind::Int},
    {48550, 264, FieldKind::Float}, {48551, 268, FieldKind::Float}, {48552, 272, FieldKind::Float},
    {48553, 276, FieldKind::Float}, {48554, 280, FieldKind::Float}, {48555, 284, FieldKind::Int},
    {48556, 288, FieldKind::Float}, {48558, 292, FieldKind::Float}, {48627, 248, FieldKind::Int},
    {48620, 252, FieldKind::Int},   {48622, 256, FieldKind::Int},   {48625, 260, FieldKind::Int},
    {48682, 320, FieldKind::Float}, {48683, 324, FieldKind::Float},
};

// The input set-up of an edit: kind, maximum, character limit.
struct EditSetup {
    std::vector<int> ids;
    EInputType kind;
    float maximum;
    int limit;
};

const std::vector<EditSetup>& EditSetups()
{
    // Built on the first call and shared afterwards; InitEdits reads it and nothing changes it.
    static const std::vector<EditSetup> setups = {
        {{48509, 48672, 48519, 48520, 48531}, INPUT_INT, 9999999.0f, 8},
        {{48524, 48525, 48526}, INPUT_INT, 400.0f, 8},
        {{48732}, INPUT_INT, 999999.0f, 8},
        {{48699}, INPUT_DECIMAL, 100.0f, 8},
        {{48701, 48703, 48707, 48709, 48568, 48569, 48570, 48571, 48572, 48573, 48668, 48574, 48694, 48696, 48629,
          48595, 48597, 48599, 48601, 48666, 48734, 48730, 48714, 48716, 48718, 48720, 48722, 48724, 48726, 48728,
          48555, 48627, 48620, 48622, 48625},
         INPUT_INT, 999999.0f, 7},
        {{48550, 48551, 48552, 48553, 48554, 48556, 48558}, INPUT_DECIMAL, 9999.0f, 7},
        {{48682, 48683}, INPUT_DECIMAL, 100.0f, 7},
    };
    return setups;
}

// Each id serves twice, as the control to find and as the string resource to load; OnInitDialog
// makes an exception for two of the time labels.
constexpr std::array<int, 66> kLabels = {
    48508, 48670, 48513, 48514, 48534, 48532, 48544, 48533, 48545, 48731, 48539, 48549, 48698, 48700,
    48702, 48704, 48708, 48710, 48706, 48581, 48582, 48583, 48584, 48585, 48667, 48693, 48695, 48587,
    48586, 48593, 48594, 48596, 48598, 48600, 48665, 48733, 48606, 48729, 48713, 48715, 48717, 48719,
    48721, 48723, 48725, 48727, 48561, 48560, 48562, 48564, 48565, 48566, 48563, 48567, 48626, 48619,
    48621, 48623, 48639, 48640, 48641, 48642, 48656, 48657, 48680, 48681};
// As with the labels, the control id is also the id of the caption text.
constexpr std::array<int, 10> kGroups = {48522, 48523, 48559, 48580, 48592, 48618, 48630, 48712, 48679, 48697};
constexpr std::array<int, 17> kReadOnly = {48631, 48632, 48633, 48634, 48635, 48636, 48637, 48643, 48644,
                                           48645, 48646, 48647, 48649, 48650, 48651, 48705, 48711};
// The eight edits whose focus loss rewrites shares.
constexpr std::array<int, 8> kShareEdits = {48509, 48672, 48519, 48520, 48703, 48709, 48696, 48730};

// The ST rows: minutes, depression, its time, elevation, its time.
struct STRow {
    // All six are control ids. The title takes the lead name, the others take values computed from
    // the episodes of that lead.
    int title, minutes, depression, depressionTime, elevation, elevationTime;
};
constexpr std::array<STRow, 3> kSTRows = {{{48640, 48631, 48634, 48636, 48635, 48637},
                                          {48641, 48632, 48643, 48645, 48644, 48646},
                                          {48642, 48633, 48647, 48650, 48649, 48651}}};

bool IsTemplateId(int id)
{
    // The ids 48673 to 48678 lie between the two ranges and are left out, so 48675 gives false and
    // 48679 true. resizeEvent relies on this to skip them.
    return (id >= 48508 && id <= 48672) || (id >= 48679 && id <= 48737);
}

int32_t IntAt(const SOverViewInfo& record, int offset)
{
    int32_t value = 0;
    // Copying bytes avoids reading the record through a pointer of another type, which the
    // language does not allow in general. The caller must keep offset + 4 within the record.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}
float FloatAt(const SOverViewInfo& record, int offset)
{
    float value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}
// Works on whichever record it is given: OnEditKillFocus passes the page's copy, Save the source's
// record.
void SetIntAt(SOverViewInfo& record, int offset, int32_t value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offset, &value, sizeof value);
}
void SetFloatAt(SOverViewInfo& record, int offset, float value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offset, &value, sizeof value);
}

// The format must take exactly one double. Output longer than 63 characters would be cut, not
// overrun the buffer.
QString Printf(const char* format, double value)
{
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// Integer conversion of an edit's text: leading blanks, an optional sign, digits; anything else
// (or nothing) is 0. Values beyond the 32-bit range are held at its ends.
int32_t TextToInt(const QString& text)
{
    const std::string s = text.toStdString();
    // strtoll holds values beyond 64 bits at its own ends, so the two checks below also catch very
    // long digit strings: "99999999999" becomes INT32_MAX. Reading stops at the first character
    // that does not fit, so "12.7" gives 12.
    const long long value = std::strtoll(s.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float TextToFloat(const QString& text)
{
    const std::string s = text.toStdString();
    // strtod follows the same C locale as the snprintf in Printf, so a text the page wrote reads
    // back with the matching decimal point. Text without a number gives 0.
    return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

// The AF burden as hours:minutes:seconds; the hours are not limited to a day.
QString DurationText(int32_t seconds)
{
    // A negative duration shows as 00:00:00. As an example, 90061 seconds give 25:01:01.
    const int64_t total = seconds < 0 ? 0 : seconds;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                             static_cast<long long>((total % 3600) / 60), static_cast<long long>(total % 60));
}

// The "%d:%d:%d" reading of a duration text (a number not read counts 0), held to 32 bits.
int32_t DurationSeconds(const QString& text)
{
    // The zeros matter because sscanf leaves the numbers it does not reach unchanged: "1:30" reads
    // as one hour and thirty minutes, 5400 seconds, and a text without a number gives 0.
    long long hours = 0, minutes = 0, seconds = 0;
    const std::string s = text.toStdString();
    std::sscanf(s.c_str(), "%lld:%lld:%lld", &hours, &minutes, &seconds);
    // Hours and minutes are checked before they are multiplied. 596523 hours still fit into 32
    // bits as seconds, while "596524:00:00" returns INT32_MAX; if either of the two is negative,
    // the out-of-range result is 0.
    if (hours > INT32_MAX / 3600 || hours < INT32_MIN / 3600 || minutes > INT32_MAX / 60 ||
        minutes < INT32_MIN / 60)
        return hours < 0 || minutes < 0 ? 0 : INT32_MAX;
    const long long total = hours * 3600 + minutes * 60 + seconds;
    if (total > INT32_MAX)
        return INT32_MAX;
    if (total < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(total);
}

QString SummaryRcText(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

// The V and S shares of the engine: one decimal above 10 %, else two.
QString EngineShareText(float share)
{
    // Exactly 10 still gets two decimals, "(10.00%)", while 12.34 becomes "(12.3%)".
    return Printf(share > 10.0f ? "(%.1f%%)" : "(%.2f%%)", share);
}

void RegisterPageClasses()
{
    // The initialiser of a function-local static runs once, so opening further pages does not
    // register the class again.
    static const bool registered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
        return true;
    }();
    (void)registered;
}

}  // namespace

CSummaryMainDlg::CSummaryMainDlg(QWidget* parent) : CVelmoraBaseWnd(0, parent)
{
    // Both registrations come before LoadLayoutInto, so the factories are in place when the
    // layout's controls are created.
    RegisterHolterWidgetClasses();
    RegisterPageClasses();
    // The page starts at the size of its template, the size its control positions refer to.
    if (QWidget* root = platform::ui::LoadLayoutInto(this, TemplateLayoutName(IDD_SUMMARY_MAIN_DLG)))
        resize(root->size());
    if (auto* save = platform::ui::FindChildById<QAbstractButton>(this, IDC_SUMMARY_SAVE))
        connect(save, &QAbstractButton::clicked, this, [this] { OnBnClickedSave(); });
    if (auto* print = platform::ui::FindChildById<QAbstractButton>(this, IDC_SUMMARY_PRINT))
        connect(print, &QAbstractButton::clicked, this, [this] { OnBnClickedPrint(); });
    // The filter brings FocusOut events of these edits to eventFilter, which passes them on to
    // OnEditKillFocus.
    for (int id : kShareEdits) {
        if (QWidget* edit = platform::ui::FindChildById(this, id))
            edit->installEventFilter(this);
    }
}

CSummaryMainDlg::~CSummaryMainDlg() = default;

void CSummaryMainDlg::OnInitDialog()
{
    for (int id : kLabels) {
        // The three time labels share one text.
        const unsigned textId = (id == 48545 || id == 48549) ? 48544u : static_cast<unsigned>(id);
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id))
            label->setText(SummaryRcText(textId));
    }
    // The controls' present positions belong to this size, and ResizeItem divides by it.
    // resizeEvent does nothing until m_bInit is set, so the size is stored before the flag.
    m_nWidth = width();
    m_nHeight = height();
    m_bInit = true;
    // Besides the input limits this also shows the data for the first time, so the read-only step
    // further down works on filled controls.
    InitEdits();
    const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    for (int id : kGroups) {
        auto* group = platform::ui::FindChildById<CXPGroupBox>(this, id);
        if (group == nullptr)
            continue;
        group->SetText(SummaryRcText(static_cast<unsigned>(id)));
        if (theme == THEME_0 || theme == THEME_1)
            group->SetBackgroundColor(RGB(238, 246, 252));
    }
    for (int id : {IDC_SUMMARY_PRINT, IDC_SUMMARY_SAVE}) {
        auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, id);
        if (button == nullptr)
            continue;
        summarypage::StyleButton(*button, SummaryRcText(static_cast<unsigned>(id)));
    }
    // A summary whose edits would not be kept is shown for reading only.
    if (!SummaryData()->OffersEdits()) {
        for (const SummaryField& field : kFields) {
            QWidget* control = platform::ui::FindChildById(this, field.controlId);
            // A field's control may be a time picker or a line edit, and the two are unrelated
            // classes in Qt, so each needs its own cast.
            if (auto* time = qobject_cast<QTimeEdit*>(control))
                time->setReadOnly(true);
            else if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setReadOnly(true);
        }
        // Disabling the button is not enough by itself: Print calls OnBnClickedSave directly,
        // which is why that method tests OffersEdits again.
        if (QWidget* save = platform::ui::FindChildById(this, IDC_SUMMARY_SAVE))
            save->setEnabled(false);
    }
}

void CSummaryMainDlg::InitEdits()
{
    for (const EditSetup& setup : EditSetups()) {
        for (int id : setup.ids) {
            auto* edit = platform::ui::FindChildById<CVelmoraEditTip>(this, id);
            if (edit == nullptr)
                continue;
            edit->SetInputParameter(setup.kind, QString(), 0.0f, setup.maximum, setup.limit, false);
            edit->SetDefaultStringValue(setup.kind == INPUT_INT ? QStringLiteral("0") : QStringLiteral("0.0"));
        }
    }
    // Comes after the loop so that the values go into edits that already have their limits and
    // defaults, and the snapshot is taken from them in that state.
    ShowSummary();
}

QString CSummaryMainDlg::ControlText(int controlId) const
{
    // qobject_cast of a null pointer gives null, so a missing control falls through all the
    // branches and yields an empty text, as does a picker without a valid time.
    QWidget* control = platform::ui::FindChildById(this, controlId);
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* time = qobject_cast<QTimeEdit*>(control))
        return time->time().isValid() ? time->time().toString(QStringLiteral("HH:mm:ss")) : QString();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* group = qobject_cast<CXPGroupBox*>(control))
        return group->GetCaption();
    return {};
}

// Counterpart of ControlText for labels, pickers and edits. Time texts go through SetTimeCtrl
// because a picker takes a QTime, and a control that is missing or of another class is ignored.
void CSummaryMainDlg::SetControlText(int controlId, const QString& text)
{
    QWidget* control = platform::ui::FindChildById(this, controlId);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (qobject_cast<QTimeEdit*>(control) != nullptr)
        SetTimeCtrl(text, controlId);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

void CSummaryMainDlg::SetTimeCtrl(const QString& text, int controlId)
{
    auto* picker = platform::ui::FindChildById<QTimeEdit>(this, controlId);
    if (picker == nullptr)
        return;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    picker->setTime(time.isValid() ? time : QTime());
}

// Turns the picker's time of day into a sample index, the reverse of the Point2Time call in
// ShowSummary. A time of day names no date, so the result lies within the first 24 hours after the
// begin time.
int CSummaryMainDlg::GetTimeCtrlPoint(int controlId) const
{
    const CPatientManager* patient = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    const int rate = patient->GetSampleRate();
    auto* picker = platform::ui::FindChildById<QTimeEdit>(this, controlId);
    // A missing picker or an invalid time counts as midnight.
    const QTime time = picker != nullptr && picker->time().isValid() ? picker->time() : QTime(0, 0, 0);
    const int64_t beginTime = begin.GetDateTime();
    // Integer division and multiplication drop the milliseconds, leaving whole seconds.
    const int32_t pickedMs = time.msecsSinceStartOfDay() / 1000 * 1000;
    // Seconds after the begin time on the begin's day, the begin rounded to the second; a time
    // of day before the begin is that time on the next day.
    int64_t offsetSeconds = pickedMs / 1000 - std::llround(CVelmoraDateTime::MsOf(beginTime) / 1000.0);
    // With a begin at 22:30:00 and 01:15:00 picked, the difference is 4500 - 81000 = -76500
    // seconds; adding a day gives 9900, which is 2 hours 45 minutes into the recording.
    if (offsetSeconds < 0)
        offsetSeconds += 86400;
    // Taking off the begin's own milliseconds puts the target on a whole second: begin
    // 08:00:00.400 and 08:00:10 picked give 10000 - 400 = 9600 ms, which is 08:00:10.000.
    int64_t offsetMs = offsetSeconds * 1000 - (CVelmoraDateTime::MsOf(beginTime) % 1000);
    // Picking the very second in which the recording began would give a small negative offset,
    // such as -400 ms; it is held at the first sample.
    if (offsetMs < 0)
        offsetMs = 0;
    int index = 0;
    CGlobe::Time2Point(index, CVelmoraDateTime::AddMilliSecond(beginTime, offsetMs), begin, rate);
    return index;
}

void CSummaryMainDlg::WriteCountShare(int labelId, int count, int total)
{
    // The zero test keeps the division away from an empty recording, and 100.0 moves the
    // arithmetic to double before the product is formed: 25 of 1000 gives "(2.50%)".
    SetControlText(labelId, total == 0 ? QStringLiteral("(0%)")
                                       : Printf("(%.2f%%)", static_cast<double>(count) * 100.0 / total));
}

void CSummaryMainDlg::ShowSummary()
{
    const CPatientManager* patient = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    const int rate = patient->GetSampleRate();
    ISummaryData* data = SummaryData();
    // Runs before the record is fetched, so the pointer and the copy are both taken after the
    // reload.
    data->Reload();
    const SOverViewInfo* engine = data->GetOverViewInfo();
    // The page works on its own copy, which lets focus changes alter counts without touching the
    // source. Without a record an empty one is shown.
    m_info = engine != nullptr ? *engine : SOverViewInfo{};

    for (const SummaryField& field : kFields) {
        switch (field.kind) {
        case FieldKind::Int: SetControlText(field.controlId, QString::number(IntAt(m_info, field.offset))); break;
        case FieldKind::Float:
        case FieldKind::NormalShare:
            SetControlText(field.controlId, Printf("%.2f", FloatAt(m_info, field.offset)));
            break;
        case FieldKind::Clock:
        case FieldKind::LongestRRClock: {
            const int index = IntAt(m_info, field.offset);
            // Point2Time would turn index 0 into the begin time and so suggest a real position;
            // the picker shows 00:00:00 instead.
            if (field.kind == FieldKind::LongestRRClock && index == 0) {
                SetTimeCtrl(QStringLiteral("00:00:00"), field.controlId);
                break;
            }
            std::string text;
            CGlobe::Point2Time(text, begin, index, rate, "%H:%M:%S");
            SetTimeCtrl(QString::fromStdString(text), field.controlId);
            break;
        }
        case FieldKind::AFDuration: SetControlText(field.controlId, DurationText(IntAt(m_info, field.offset))); break;
        }
    }
    // Offset 0 holds the total that the count shares are divided by.
    const int total = IntAt(m_info, 0);
    WriteCountShare(48690, IntAt(m_info, 16), total);
    WriteCountShare(48687, IntAt(m_info, 20), total);
    WriteCountShare(48688, IntAt(m_info, 24), total);
    // These two shares are taken ready from the record. They are worked out from a count only
    // after the physician changes that count or the total, in OnEditKillFocus.
    SetControlText(48735, EngineShareText(FloatAt(m_info, 208)));
    SetControlText(48736, EngineShareText(FloatAt(m_info, 244)));
    ShowSTTable();
    // Must stay last: a field filled after the snapshot would look edited, and Save would write
    // its rounded text back.
    KeepShownTexts();
}

void CSummaryMainDlg::KeepShownTexts()
{
    m_shownTexts.clear();
    // Reads the texts back from the controls instead of keeping the strings that were set, so a
    // control that reformats its text does not count as changed.
    for (const SummaryField& field : kFields)
        m_shownTexts[field.controlId] = ControlText(field.controlId);
}

bool CSummaryMainDlg::ControlChanged(int controlId) const
{
    const auto shown = m_shownTexts.find(controlId);
    // A field without a snapshot counts as changed. The comparison is by text: a value typed and
    // then restored is unchanged, while "05" in place of "5" is written again as the same number.
    return shown == m_shownTexts.end() || ControlText(controlId) != shown->second;
}

void CSummaryMainDlg::ShowSTTable()
{
    const CPatientManager* patient = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    const int rate = patient->GetSampleRate();
    const int leadType = patient->GetLeadType();
    std::vector<int> leads;
    // A twelve-lead recording has more leads than the table has rows, so the three chosen in the
    // print settings are used. Otherwise the channels are taken in order, and those beyond the
    // third row are not shown.
    if (leadType == 12) {
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        for (EWaveType lead : print.ThreeLeads)
            leads.push_back(static_cast<int>(lead));
    } else {
        for (int channel = 0; channel < leadType; ++channel)
            leads.push_back(channel);
    }
    auto* st = SummaryData()->GetSTEventRst();
    for (size_t k = 0; k < kSTRows.size(); ++k) {
        const STRow& row = kSTRows[k];
        // A row without a lead stays empty.
        if (k >= leads.size()) {
            for (int id : {row.minutes, row.depression, row.depressionTime, row.elevation, row.elevationTime})
                SetControlText(id, QString());
            continue;
        }
        const int lead = leads[k];
        SetControlText(row.title,
                       QStringLiteral("ST%1(%2)").arg(k + 1).arg(QString::fromStdString(CConvertString::ConvertWaveType(
                           static_cast<EWaveType>(lead), leadType))));
        CHolterMapData<SSTEvent>* episodes = nullptr;
        // A lead without episodes, or a source without ST results, shows 0 minutes and dashes in
        // place of the two levels.
        if (st == nullptr || !st->FindKey(lead, &episodes) || episodes == nullptr || episodes->GetSize() == 0) {
            SetControlText(row.minutes, QStringLiteral("0"));
            SetControlText(row.depression, QStringLiteral("-"));
            SetControlText(row.elevation, QStringLiteral("-"));
            continue;
        }
        // Both extremes start at 0, so only negative levels count as depression and only positive
        // ones as elevation. The comparisons are strict, so among equal extremes the first in the
        // list supplies the time.
        int minimum = 0, maximum = 0, depressionAt = 0, elevationAt = 0;
        int64_t samples = 0;
        for (int i = 0; i < episodes->GetSize(); ++i) {
            SSTEvent* episode = nullptr;
            if (!episodes->GetAt(i, nullptr, &episode) || episode == nullptr)
                continue;
            if (episode->STLevel < minimum) {
                minimum = episode->STLevel;
                depressionAt = episode->Begin;
            } else if (episode->STLevel > maximum) {
                maximum = episode->STLevel;
                elevationAt = episode->Begin;
            }
            // End belongs to the episode, hence the + 1: samples 0 to 7679 are 7680 samples, one
            // minute at a rate of 128. The sum is 64-bit so that long recordings do not overflow
            // it.
            samples += static_cast<int64_t>(episode->End) - episode->Begin + 1;
        }
        const int64_t perMinute = static_cast<int64_t>(rate) * 60;
        // Dividing after summing lets short episodes add up: two of 40 seconds show 1 minute, the
        // remainder being dropped. A rate that is not positive shows 0 instead of dividing by
        // zero.
        SetControlText(row.minutes, QString::number(perMinute > 0 ? samples / perMinute : 0));
        auto clock = [&](int index) {
            std::string text;
            CGlobe::Point2Time(text, begin, index, rate, "%H:%M:%S");
            return QString::fromStdString(text);
        };
        // Levels are stored in tenths, and %g drops trailing zeros: -15 shows "-1.5" and -20 shows
        // "-2".
        SetControlText(row.depression, Printf("%g", minimum / 10.0));
        // An extreme still at 0 means no episode went in that direction, so there is no time to
        // show.
        SetControlText(row.depressionTime, minimum == 0 ? QStringLiteral("-") : clock(depressionAt));
        SetControlText(row.elevation, Printf("%g", maximum / 10.0));
        SetControlText(row.elevationTime, maximum == 0 ? QStringLiteral("-") : clock(elevationAt));
    }
}

// Brings the percentages in line with a count the user has just left. It changes m_info and the
// controls; the source's record waits for Save.
void CSummaryMainDlg::OnEditKillFocus(int controlId)
{
    int offset = -1;
    switch (controlId) {
    case 48509: offset = 0; break;
    case 48672: offset = 16; break;
    case 48519: offset = 20; break;
    case 48520: offset = 24; break;
    case 48703: offset = 128; break;
    case 48709: offset = 124; break;
    case 48696: offset = 8; break;
    case 48730: offset = 12; break;
    // Other controls have no share to update, and returning here means that offset is set in the
    // code below.
    default: return;
    }
    const int32_t value = TextToInt(ControlText(controlId));
    // Passing through an edit without changing it leaves the shares as ShowSummary wrote them. It
    // also makes a second report of the same focus loss harmless.
    if (value == IntAt(m_info, offset))
        return;
    SetIntAt(m_info, offset, value);
    const int total = IntAt(m_info, 0);
    // Shares in double precision, rounded to float before formatting.
    auto share = [total](int count) { return static_cast<double>(static_cast<float>(count * 100.0 / total)); };
    const QString none = QStringLiteral("(0.0%)");
    auto countShare = [&](int label, int count) { SetControlText(label, total == 0 ? none : Printf("(%.2f%%)", share(count))); };
    // Its targets are value controls listed in kFields, so a rewritten share differs from the
    // snapshot and Save stores it along with the count.
    auto plainShare = [&](int control, int count) {
        SetControlText(control, total == 0 ? QStringLiteral("0.0") : Printf("%.2f", share(count)));
    };
    // Uses the same limit as EngineShareText: 150 of 1000 gives "(15.0%)" and 25 of 1000 gives
    // "(2.50%)".
    auto vsShare = [&](int label, int count) {
        if (total == 0) {
            SetControlText(label, none);
            return;
        }
        const double value = share(count);
        SetControlText(label, Printf(value > 10.0 ? "(%.1f%%)" : "(%.2f%%)", value));
    };
    switch (controlId) {
    // A new total changes every share divided by it. The counts come from m_info, so those edited
    // earlier but not yet saved are included.
    case 48509:
        countShare(48690, IntAt(m_info, 16));
        countShare(48687, IntAt(m_info, 20));
        countShare(48688, IntAt(m_info, 24));
        plainShare(48699, IntAt(m_info, 168));
        plainShare(48705, IntAt(m_info, 128));
        plainShare(48711, IntAt(m_info, 124));
        countShare(48735, IntAt(m_info, 8));
        countShare(48736, IntAt(m_info, 12));
        break;
    case 48672: countShare(48690, value); break;
    case 48519: countShare(48687, value); break;
    case 48520: countShare(48688, value); break;
    case 48703: plainShare(48705, value); break;
    case 48709: plainShare(48711, value); break;
    case 48696: vsShare(48735, value); break;
    case 48730: vsShare(48736, value); break;
    default: break;
    }
}

void CSummaryMainDlg::OnBnClickedSave()
{
    // A summary whose edits are not kept takes none.
    if (!SummaryData()->OffersEdits())
        return;
    // The writes below go straight through this pointer into the source's record.
    SOverViewInfo* engine = SummaryData()->GetOverViewInfo();
    if (engine == nullptr)
        return;
    // Only what the page shows changed is written: a value shown rounded (two decimals, a
    // clock to the second) goes back only when the physician changed it.
    const int32_t total = TextToInt(ControlText(48509));
    if (ControlChanged(48509))
        SetIntAt(*engine, 0, total);
    for (const SummaryField& field : kFields) {
        // The total was handled above, ahead of the fields that depend on it.
        if (field.controlId == 48509 || !ControlChanged(field.controlId))
            continue;
        const QString text = ControlText(field.controlId);
        switch (field.kind) {
        case FieldKind::Int: SetIntAt(*engine, field.offset, TextToInt(text)); break;
        case FieldKind::Float: SetFloatAt(*engine, field.offset, TextToFloat(text)); break;
        case FieldKind::NormalShare: {
            const float share = TextToFloat(text);
            SetFloatAt(*engine, field.offset, share);
            // The count follows from total and share: 100000 beats at 97.25 % give 97250, with any
            // fraction cut off. The range is tested before the cast because converting a double
            // that does not fit into an int is undefined.
            const double beats = static_cast<double>(static_cast<float>(total) * share) / 100.0;
            SetIntAt(*engine, 168, beats >= INT32_MAX ? INT32_MAX : beats <= INT32_MIN ? INT32_MIN
                                                                                        : static_cast<int32_t>(beats));
            break;
        }
        case FieldKind::Clock: SetIntAt(*engine, field.offset, GetTimeCtrlPoint(field.controlId)); break;
        // The text 00:00:00 can mean midnight or no position. m_info still holds the position from
        // before this Save and tells the two apart.
        case FieldKind::LongestRRClock:
            // No position and the picker left at its empty look: the position stays empty.
            if (IntAt(m_info, field.offset) == 0 && text == QStringLiteral("00:00:00"))
                SetIntAt(*engine, field.offset, 0);
            else
                SetIntAt(*engine, field.offset, GetTimeCtrlPoint(field.controlId));
            break;
        case FieldKind::AFDuration: SetIntAt(*engine, field.offset, DurationSeconds(text)); break;
        }
    }
    // Takes over the stored values, so the next focus loss compares with them, and the new
    // snapshot makes a second Save without edits write nothing.
    m_info = *engine;
    KeepShownTexts();
}

void CSummaryMainDlg::OnBnClickedPrint()
{
    // Saving first puts the page's edits into the record before the print frame asks for the page.
    OnBnClickedSave();
    PrintSummaryPage();
}

void CSummaryMainDlg::PrintSummaryPage()
{
    // The frame previews the page through this page's answers to 2026, 2027 and 2025. Without a
    // default printer it tells the user itself and prints nothing; it deletes itself either way.
    auto* frame = new CPrintFrame;
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

bool CSummaryMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_SUMMARY_REFRESH:
        // Fills the page from the source again, so edits that were not saved are lost.
        ShowSummary();
        result = 0;
        return true;
    case WM_HOLTER_EDIT_KILLFOCUS: {
        // lParam carries the address of the edit that lost the focus, and comparing it with the
        // share edits gives back the control id. The event filter may report the same loss, in
        // which case the later call finds the value unchanged and returns.
        for (int id : kShareEdits) {
            if (reinterpret_cast<intptr_t>(platform::ui::FindChildById(this, id)) == lParam)
                OnEditKillFocus(id);
        }
        result = 0;
        return true;
    }
    case 2026:  // the print frame's page count: one page
    case 2027:  // the print frame's orientation: portrait
        result = 1;
        return true;
    case 2025: {  // draw the summary page
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        // wParam is the device context and lParam the print info. The page number counts from 1
        // and the report expects an index from 0, so page 1 is passed as 0. Without a report
        // object or print info nothing is drawn, but the message still counts as handled.
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI); pages && info)
            pages->PrintHolterSummary(reinterpret_cast<CDC*>(wParam), info, static_cast<int>(info->m_nCurPage) - 1);
        result = 0;
        return true;
    }
    default: break;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

bool CSummaryMainDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* control = qobject_cast<QWidget*>(watched))
            OnEditKillFocus(platform::ui::ControlId(control));
    }
    // The event goes on to the base class, so the edit still does its own handling of the focus
    // loss.
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

void CSummaryMainDlg::ResizeItem(int controlId, int cx, int cy)
{
    QWidget* control = platform::ui::FindChildById(this, controlId);
    // A reference size of 0 would mean dividing by zero in ScaleRect.
    if (control == nullptr || m_nWidth == 0 || m_nHeight == 0)
        return;
    // Scales the present rectangle, not the template's. Going from a page width of 800 to 1200, a
    // control at 50 with width 100 moves to 75 and its right edge from 150 to 225, giving width
    // 150.
    control->setGeometry(summarypage::ScaleRect(control->geometry(), cx, cy, m_nWidth, m_nHeight));
}

void CSummaryMainDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const int cx = event->size().width();
    const int cy = event->size().height();
    // A size of 0 would collapse the controls to nothing, and later sizes could not bring them
    // back from that.
    if (cx == 0 || cy == 0 || !m_bInit)
        return;
    for (int id = 48508; id <= 48737; ++id) {
        if (IsTemplateId(id))
            ResizeItem(id, cx, cy);
    }
    // Updated after the loop, because each control is scaled from the old size; changing it
    // earlier would mix the two sizes.
    m_nWidth = cx;
    m_nHeight = cy;
    // The command buttons keep a fixed size; resize leaves their top left corner where it is, so
    // only their position follows the page.
    for (int id : {IDC_SUMMARY_SAVE, IDC_SUMMARY_PRINT}) {
        if (QWidget* button = platform::ui::FindChildById(this, id))
            button->resize(110, 36);
    }
    update();
}
