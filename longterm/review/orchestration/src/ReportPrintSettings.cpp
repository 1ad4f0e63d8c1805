// The print settings dialogs of the long-term report.
#include <HolterView/ReportPrintSettings.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <filesystem>
#include <system_error>

using holter_view::Text;

namespace {

constexpr const char* kPrintSet = "PrintSet";

// A failed load may have touched value, so the default is set again instead of trusting what is
// left there.
int LoadKey(const char* key, int missing)
{
    int value = missing;
    if (CIniReadWrite::LoadInt(kPrintSet, key, value, INI_REPORT) != ERR_SUCCESS) value = missing;
    return value;
}

void SaveKey(const char* key, int value)
{
    CIniReadWrite::SaveInt(kPrintSet, key, value, INI_REPORT);
}

// The dialog is the context of the connection, so the click handler goes away together with the
// dialog it captures.
void SetUpButton(QWidget* dialog, int id, unsigned textId, const std::function<void()>& onClick)
{
    auto* button = platform::ui::FindChildById<CVelmoraBTN>(dialog, id);
    holter_view::SkinButton(button, Text(textId));
    if (button != nullptr) QObject::connect(button, &QAbstractButton::clicked, dialog, onClick);
}

// The id names both the control and its text. The order of the lookups matters: a plain QWidget
// lookup also matches labels and buttons, so it comes last and serves controls that carry a title
// property.
void SetText(QWidget* dialog, int id)
{
    if (auto* label = platform::ui::FindChildById<QLabel>(dialog, id)) label->setText(Text(static_cast<unsigned>(id)));
    else if (auto* box = platform::ui::FindChildById<QAbstractButton>(dialog, id)) box->setText(Text(static_cast<unsigned>(id)));
    else if (auto* group = platform::ui::FindChildById<QWidget>(dialog, id)) group->setProperty("title", Text(static_cast<unsigned>(id)));
}

// Fills a combo box with texts and selects `index` (no selection outside the list).
void FillCombo(QComboBox* combo, std::initializer_list<unsigned> texts, int index)
{
    if (combo == nullptr) return;
    combo->clear();
    for (const unsigned id : texts) combo->addItem(Text(id));
    // Qt selects the first entry when an empty combo box is filled, so an index outside the list
    // has to be set to -1 explicitly.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int Index(QComboBox* combo)
{
    return combo != nullptr ? combo->currentIndex() : -1;
}

// The position in this table is the lead number kept in the settings. The Roman numerals are
// single Unicode characters, so LeadOfName does not match a name typed with Latin letters.
const char* const kLeadNames[12] = {"Ⅰ", "Ⅱ", "Ⅲ", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};

}  // namespace

namespace holter_view {

std::string StripLeadName(int lead)
{
    return lead >= 0 && lead < 12 ? kLeadNames[lead] : std::string();
}

int LeadOfName(const std::string& name)
{
    for (int lead = 0; lead < 12; ++lead)
        if (name == kLeadNames[lead]) return lead;
    return -1;
}

// Lists the start of each page as a clock time: the recording's begin, then the page boundaries up
// to its end. A begin of 08:10 and a length of 3600 seconds with 15-minute pages give 08:10,
// 08:15, 08:30, 08:45 and 09:00. Times wrap at midnight, since only the hour within the day is
// kept.
std::vector<std::string> FullViewFragmentLabels(int64_t beginSecondOfDay, int64_t lengthSeconds, int minutesPerPage)
{
    // A page length of zero or less counts as 15 minutes, which also keeps the remainder below
    // from dividing by zero.
    const int64_t page = static_cast<int64_t>(minutesPerPage > 0 ? minutesPerPage : 15) * 60;
    auto hour = [](int64_t t) { return static_cast<int>((t / 3600) % 24); };
    auto minute = [](int64_t t) { return static_cast<int>((t / 60) % 60); };
    auto label = [&](int64_t t) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", hour(t), minute(t));
        return std::string(text);
    };
    const int64_t begin = beginSecondOfDay < 0 ? 0 : beginSecondOfDay;
    const int64_t end = begin + (lengthSeconds < 0 ? 0 : lengthSeconds);
    const int beginHour = hour(begin);
    const int endHour = hour(end);
    const int endMinute = minute(end);
    const int pageMinutes = static_cast<int>(page / 60);

    std::vector<std::string> labels{label(begin)};
    // Moves to the next boundary after the begin. From 08:10 that is 5 minutes on; a begin already
    // on a boundary moves a whole page, so its label is not repeated.
    int64_t t = begin + (pageMinutes - minute(begin) % pageMinutes) * 60;
    labels.push_back(label(t));
    // Already true when the first boundary lies in the next hour, as with a begin of 08:50 and the
    // boundary 09:00.
    bool crossed = hour(t) != beginHour;
    // The walk ends in the end's hour once the begin's hour is left; a recording that ends in
    // the hour it began lists one whole day (the cap also ends it).
    for (int64_t steps = 0; steps < 2 * 24 * 60; ++steps) {
        if (crossed && hour(t) == endHour && (minute(t) >= endMinute || minute(t) + pageMinutes >= endMinute)) break;
        t += page;
        crossed = crossed || hour(t) != beginHour;
        // A boundary at or after the end gets no label: with an end of 09:00 the list stops at
        // 08:45.
        if (!(crossed && hour(t) == endHour && minute(t) >= endMinute)) labels.push_back(label(t));
        if (pageMinutes == 60 && hour(t) == endHour) break;
    }
    return labels;
}

// Only the last day, or the single day of a short case, is measured by its file; every other day
// of a longer case counts as 24 hours and its size is ignored.
int64_t FullViewLengthSeconds(const std::string& dataFile, int dayCount, int64_t fileBytes, int leads, int sampleRate)
{
    const int day = dayCount < 2 ? 0 : HolterDayNumber(dataFile);
    if (dayCount < 2 || day == dayCount) {
        if (leads <= 0 || sampleRate <= 0 || fileBytes <= 0) return 0;
        // Each sample takes two bytes per lead. With 12 leads at 200 samples a second, 17280000
        // bytes make 720000 samples, or 3600 seconds. Incomplete samples and seconds are dropped.
        return fileBytes / (2 * static_cast<int64_t>(leads)) / sampleRate;
    }
    return 86400;
}

}  // namespace holter_view

// --- print settings ----------------------------------------------------------------------

CReportPrintSetNewDlg::CReportPrintSetNewDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_REPORT_PRINT_SET, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_REPORT_PRINT_SET);
}

CReportPrintSetNewDlg::~CReportPrintSetNewDlg() = default;

// Gain and speed are shown from the print settings record, the other choices straight from the
// report ini with 0 for a missing key. OnSave writes all of them back to the ini, so the ids and
// keys here have to match the ones there.
void CReportPrintSetNewDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45826));
    for (const int id : {46575, 46576, 46577, 46568, 52783, 46587, 46588, 46589, 46590, 46591}) SetText(this, id);

    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    // With three leads there is nothing to choose, so both lead buttons are hidden and the
    // full-view button moves into the place of one of them. Its geometry is copied before that
    // button is hidden.
    if (wave.LeadType == 3) {
        auto* leads = platform::ui::FindChildById<QWidget>(this, 46579);
        auto* full = platform::ui::FindChildById<QWidget>(this, 46581);
        if (leads != nullptr && full != nullptr) full->setGeometry(leads->geometry());
        for (const int id : {46579, 46578})
            if (auto* button = platform::ui::FindChildById<QWidget>(this, id)) button->hide();
    }
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    FillCombo(platform::ui::FindChildById<QComboBox>(this, 46574), {45834, 45835, 45804, 45805, 45806, 45839, 45840},
              print.GainIndex);
    FillCombo(platform::ui::FindChildById<QComboBox>(this, 46586), {45829, 45830, 45831, 45832, 45833}, print.SpeedIndex);
    const std::pair<int, const char*> checks[] = {{46575, "threeFrage_markNormalHB"},
                                                  {46576, "threeFrage_showRR"},
                                                  {46577, "threeFrage_showHR"},
                                                  {46568, "threeFrage_showGrid"},
                                                  {52783, "PrintDayInfo"}};
    for (const auto& [id, key] : checks)
        if (auto* box = platform::ui::FindChildById<QCheckBox>(this, id)) box->setChecked(LoadKey(key, 0) != 0);
    // A stored -1 shows as no selection, and OnSave writes -1 again if nothing is picked.
    FillCombo(platform::ui::FindChildById<QComboBox>(this, 46567), {45827, 45828}, LoadKey("12Lead_direction", 0));
    FillCombo(platform::ui::FindChildById<QComboBox>(this, 52782), {45930, 45931}, LoadKey("PrintFont", 0));

    // The three dialogs opened from here save their own keys at once, so leaving this dialog
    // without saving does not undo them.
    SetUpButton(this, 46578, 46578, [this] {
        CThreeFragLeadDlg dialog(this);
        dialog.DoModal();
    });
    SetUpButton(this, 46579, 46579, [this] {
        CSelLeadDlg dialog(this);
        dialog.DoModal();
    });
    SetUpButton(this, 46581, 46581, [this] {
        CFullViewSetDlg dialog(this);
        dialog.DoModal();
    });
    SetUpButton(this, 46556, 46556, [this] { OnSave(); });
    // Closes without saving but with the same IDOK that OnSave gives, so the result does not tell
    // whether the settings were written.
    SetUpButton(this, 46557, 46557, [this] { EndDialog(platform::ui::IDOK); });
}

void CReportPrintSetNewDlg::OnSave()
{
    // A missing box is saved as 0, like an unchecked one.
    auto checked = [this](int id) {
        auto* box = platform::ui::FindChildById<QCheckBox>(this, id);
        return box != nullptr && box->isChecked() ? 1 : 0;
    };
    SaveKey("print_curve_speed", Index(platform::ui::FindChildById<QComboBox>(this, 46586)));
    SaveKey("threeFrage_gainSelIndex", Index(platform::ui::FindChildById<QComboBox>(this, 46574)));
    SaveKey("threeFrage_markNormalHB", checked(46575));
    SaveKey("threeFrage_showRR", checked(46576));
    SaveKey("threeFrage_showHR", checked(46577));
    SaveKey("threeFrage_showGrid", checked(46568));
    SaveKey("12Lead_direction", Index(platform::ui::FindChildById<QComboBox>(this, 46567)));
    SaveKey("PrintFont", Index(platform::ui::FindChildById<QComboBox>(this, 52782)));
    SaveKey("PrintDayInfo", checked(52783));
    // The record is refreshed after the last key is written, so that it does not pick up a mix of
    // old and new values.
    CEnvSingleton::Instance()->UpdatePrintSetting();
    EndDialog(platform::ui::IDOK);
}

// --- three strip leads -------------------------------------------------------------------

CThreeFragLeadDlg::CThreeFragLeadDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_THREE_STRIP_LEADS, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_THREE_STRIP_LEADS);
}

CThreeFragLeadDlg::~CThreeFragLeadDlg() = default;

// Splits the twelve leads over two lists: the chosen ones in their stored order and the rest in
// lead order. The defaults 1, 6 and 10 are Ⅱ, V1 and V5.
void CThreeFragLeadDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45808));
    m_available = platform::ui::FindChildById<QListWidget>(this, 46538);
    m_chosen = platform::ui::FindChildById<QListWidget>(this, 46539);
    // A missing key reads as the settings store's default for it.
    const int stored[3] = {LoadKey("threeFrage_lead1", 1), LoadKey("threeFrage_lead2", 6), LoadKey("threeFrage_lead3", 10)};
    if (m_available != nullptr && m_chosen != nullptr) {
        // A slot holding -1 or a number outside 0 to 11 has no name and adds no row.
        for (const int lead : stored)
            if (lead != -1 && !holter_view::StripLeadName(lead).empty())
                m_chosen->addItem(QString::fromStdString(holter_view::StripLeadName(lead)));
        for (int lead = 0; lead < 12; ++lead)
            if (lead != stored[0] && lead != stored[1] && lead != stored[2])
                m_available->addItem(QString::fromStdString(holter_view::StripLeadName(lead)));
    }
    SetUpButton(this, 46536, 46536, [this] { OnAdd(); });
    SetUpButton(this, 46535, 46535, [this] { OnRemove(); });
    // Here the button id and the text id differ, unlike for the other buttons of this dialog.
    SetUpButton(this, 1, 1408, [this] { OnOK(); });
    SetUpButton(this, 2, 1409, [this] { EndDialog(platform::ui::IDCANCEL); });
    SetText(this, 46553);
    SetText(this, 46554);
}

bool CThreeFragLeadDlg::OnAdd()
{
    // Three is the number of lead keys in the settings, so a fourth row could not be stored.
    if (m_available == nullptr || m_chosen == nullptr || m_chosen->count() >= 3) return false;
    const int row = m_available->currentRow();
    if (row < 0) return false;
    // takeItem hands ownership of the item to the caller and addItem passes it to the other list,
    // so the same item moves and nothing has to be deleted.
    m_chosen->addItem(m_available->takeItem(row));
    return true;
}

// The lead goes to the end of the available list, not back to its place in lead order.
bool CThreeFragLeadDlg::OnRemove()
{
    if (m_available == nullptr || m_chosen == nullptr) return false;
    const int row = m_chosen->currentRow();
    if (row < 0) return false;
    m_available->addItem(m_chosen->takeItem(row));
    return true;
}

// The rows are turned back into lead numbers by their text, and the order of the rows decides
// which key gets which lead. Rows Ⅱ and V5 alone are saved as 1, 10 and -1, and OnInitDialog skips
// the -1 next time.
void CThreeFragLeadDlg::OnOK()
{
    for (int k = 0; k < 3; ++k)
        m_lead[k] = m_chosen != nullptr && k < m_chosen->count()
                        ? holter_view::LeadOfName(m_chosen->item(k)->text().toStdString())
                        : -1;
    SaveKey("threeFrage_lead1", m_lead[0]);
    SaveKey("threeFrage_lead2", m_lead[1]);
    SaveKey("threeFrage_lead3", m_lead[2]);
    // The record follows the file at once: the next print uses the chosen leads.
    CEnvSingleton::Instance()->UpdatePrintSetting();
    EndDialog(platform::ui::IDOK);
}

// --- 12-lead selection -------------------------------------------------------------------

CSelLeadDlg::CSelLeadDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_SELECT_LEADS, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_SELECT_LEADS);
}

CSelLeadDlg::~CSelLeadDlg() = default;

// The selection is stored as a text of twelve characters, one per lead, where 1 means selected.
// m_flag holds the same state while the dialog is open, and the box of a lead has the id 46539
// plus its number.
void CSelLeadDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45808));
    SetText(this, 46551);
    std::string mask;
    CIniReadWrite::LoadStringW(kPrintSet, "threeFrage_selLead", mask, INI_REPORT);
    int set = 0;
    for (int lead = 0; lead < 12; ++lead) {
        auto* box = platform::ui::FindChildById<QCheckBox>(this, 46539 + lead);
        // Leads past the end of a short or missing text count as not selected.
        const bool on = static_cast<std::size_t>(lead) < mask.size() && mask[static_cast<std::size_t>(lead)] == '1';
        m_flag[lead] = on ? 1 : 0;
        set += on ? 1 : 0;
        if (box != nullptr) {
            box->setChecked(on);
            connect(box, &QAbstractButton::clicked, this, [this, lead] { OnLead(lead); });
        }
    }
    if (auto* all = platform::ui::FindChildById<QCheckBox>(this, 46551)) {
        // The lead type is compared as a number of leads: in a case of type 3, three selected
        // leads check this box.
        all->setChecked(set == CPatientManager::GetPatientInInstance()->GetLeadType());
        connect(all, &QAbstractButton::clicked, this, [this] { OnAll(); });
    }
    SetUpButton(this, 1, 1408, [this] { OnOK(); });
    SetUpButton(this, 2, 1409, [this] { EndDialog(platform::ui::IDCANCEL); });
}

// Runs after a click has already toggled the box, so the flag is flipped to stay in step with it.
// The box for all leads is checked only while all twelve flags are set.
void CSelLeadDlg::OnLead(int lead)
{
    m_flag[lead] = m_flag[lead] != 0 ? 0 : 1;
    bool all = true;
    for (const int flag : m_flag) all = all && flag != 0;
    if (auto* box = platform::ui::FindChildById<QCheckBox>(this, 46551)) box->setChecked(all);
}

// setChecked does not emit clicked, so setting the boxes here does not call OnLead and flip the
// flags a second time.
void CSelLeadDlg::OnAll()
{
    auto* all = platform::ui::FindChildById<QCheckBox>(this, 46551);
    const bool on = all != nullptr && all->isChecked();
    for (int lead = 0; lead < 12; ++lead) {
        m_flag[lead] = on ? 1 : 0;
        if (auto* box = platform::ui::FindChildById<QCheckBox>(this, 46539 + lead)) box->setChecked(on);
    }
}

void CSelLeadDlg::OnOK()
{
    std::string mask(12, '0');
    for (int lead = 0; lead < 12; ++lead) {
        auto* box = platform::ui::FindChildById<QCheckBox>(this, 46539 + lead);
        // A checked box sets its flag, but an unchecked or missing one leaves the flag as OnLead
        // and OnAll kept it.
        if (box != nullptr && box->isChecked()) m_flag[lead] = 1;
        if (m_flag[lead] != 0) mask[static_cast<std::size_t>(lead)] = '1';
    }
    CIniReadWrite::SaveString(kPrintSet, "threeFrage_selLead", mask, INI_REPORT);
    CEnvSingleton::Instance()->UpdatePrintSetting();
    EndDialog(platform::ui::IDOK);
}

// --- full-disclosure settings ------------------------------------------------------------

CFullViewSetDlg::CFullViewSetDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_FULL_VIEW_SET, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_FULL_VIEW_SET);
}

CFullViewSetDlg::~CFullViewSetDlg() = default;

// The stored page length has to be in m_minutes before the list of time fragments is first filled,
// because the fragments are cut by it.
void CFullViewSetDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45818));
    for (const int id : {46558, 46560, 46563, 46564}) SetText(this, id);
    m_fragments = platform::ui::FindChildById<QListWidget>(this, 46562);
    SetUpButton(this, 46565, 46565, [this] { OnSave(); });
    SetUpButton(this, 46566, 46566, [this] { EndDialog(platform::ui::IDCANCEL); });

    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    if (auto* leads = platform::ui::FindChildById<QComboBox>(this, 46559)) {
        for (int i = 0; i < wave.LeadType; ++i)
            leads->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), wave.LeadType)));
        const int stored = print.FullViewLead;
        // In a three-lead case a stored lead of 2 or more, such as 7 left by a twelve-lead case,
        // shows the first entry instead.
        const int shown = wave.LeadType == 3 ? (stored < 2 ? stored : 0) : stored;
        leads->setCurrentIndex(shown >= 0 && shown < leads->count() ? shown : -1);
    }
    auto* minutes = platform::ui::FindChildById<QComboBox>(this, 46561);
    if (minutes != nullptr) {
        FillCombo(minutes, {45815, 45816, 45817}, 0);
        const int stored = print.FullViewMinutes;
        // Entries 0, 1 and 2 stand for 15, 30 and 60 minutes. Another stored value leaves the
        // first entry selected and m_minutes as it was.
        if (stored == 15 || stored == 30 || stored == 60) {
            minutes->setCurrentIndex(stored == 15 ? 0 : stored == 30 ? 1 : 2);
            m_minutes = stored;
        }
        // activated fires only for a choice made by the user, so the setCurrentIndex calls above
        // do not refill the list.
        connect(minutes, qOverload<int>(&QComboBox::activated), this, [this](int entry) {
            m_minutes = entry == 1 ? 30 : entry == 2 ? 60 : 15;
            FillTimeFragments();
        });
    }
    FillTimeFragments();
    if (m_fragments != nullptr)
        connect(m_fragments, &QListWidget::itemChanged, this, [this] {
            // Unchecking by code emits no clicked signal, so the handler below does not run and
            // the other rows keep their marks.
            if (auto* all = platform::ui::FindChildById<QCheckBox>(this, 46563)) all->setChecked(false);
        });
    if (auto* all = platform::ui::FindChildById<QCheckBox>(this, 46563))
        connect(all, &QAbstractButton::clicked, this, [this, all] {
            if (m_fragments == nullptr) return;
            // Without the block, checking the first row would run the itemChanged handler, which
            // unchecks the box; the loop reads that box for each row and would leave the rest
            // unchecked.
            const QSignalBlocker block(m_fragments);
            for (int i = 0; i < m_fragments->count(); ++i)
                m_fragments->item(i)->setCheckState(all->isChecked() ? Qt::Checked : Qt::Unchecked);
        });
}

// Rebuilds the rows for the current page length from the begin time and length of the open case,
// then marks the stored ones. It runs at the start and after each change of the page length, so
// marks not yet saved are lost with the old rows.
void CFullViewSetDlg::FillTimeFragments()
{
    if (m_fragments == nullptr) return;
    // Setting flags and check states would otherwise count as changes and clear the box for all
    // fragments.
    const QSignalBlocker block(m_fragments);
    m_fragments->clear();
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    open->GetBeginTime(begin);
    const std::string clock = CVelmoraDateTime::TimeToString(begin.GetDateTime(), "%H:%M:%S");
    // Parts that cannot be read from the clock text stay 0, which counts as midnight.
    int h = 0, m = 0, s = 0;
    std::sscanf(clock.c_str(), "%2d:%2d:%2d", &h, &m, &s);
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    SWaveInfo wave;
    open->GetWaveInfo(wave);
    std::error_code error;
    // With an error code the call does not throw. A file that cannot be read counts as 0 bytes;
    // for a single-day case the length is then 0 and the labels cover a whole day.
    const auto bytes = std::filesystem::file_size(std::filesystem::path(info.Record.DataFilePath), error);
    const int64_t length = holter_view::FullViewLengthSeconds(info.Record.DataFilePath, info.DayCount,
                                                              error ? 0 : static_cast<int64_t>(bytes), wave.LeadType,
                                                              wave.SampleRate);
    for (const std::string& label : holter_view::FullViewFragmentLabels(h * 3600 + m * 60 + s, length, m_minutes)) {
        auto* item = new QListWidgetItem(QString::fromStdString(label), m_fragments);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    // The stored numbers are row positions, not times. From a begin of 08:10, row 2 is 08:30 with
    // 15-minute pages but 09:00 with 30-minute pages. Positions beyond the list are ignored.
    for (const int index : print.FullViewFragments)
        if (index >= 0 && index < m_fragments->count()) m_fragments->item(index)->setCheckState(Qt::Checked);
}

void CFullViewSetDlg::OnSave()
{
    auto* minutes = platform::ui::FindChildById<QComboBox>(this, 46561);
    const int entry = Index(minutes);
    std::string text;
    // One character per row, in list order: five rows with the second and fourth checked give
    // 01010.
    if (m_fragments != nullptr)
        for (int i = 0; i < m_fragments->count(); ++i) text += m_fragments->item(i)->checkState() == Qt::Checked ? '1' : '0';
    SaveKey("fullview_lead", Index(platform::ui::FindChildById<QComboBox>(this, 46559)));
    // No selection is saved as 15 minutes, the same as the first entry.
    SaveKey("fullview_timepage", entry == 1 ? 30 : entry == 2 ? 60 : 15);
    CIniReadWrite::SaveString(kPrintSet, "fullview_selTimeFragment", text, INI_REPORT);
    CEnvSingleton::Instance()->UpdatePrintSetting();
    EndDialog(platform::ui::IDOK);
}
