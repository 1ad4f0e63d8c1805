/*
 * Fills, shows, edits and saves the four settings sub-pages, each handler working on one page
 * window and on the shared CSystemSet record. Bind finds the window, Init sets captions and fills
 * lists, and Display copies the record into the controls; they have to run in that order. OnEvent
 * then reacts to check boxes and buttons, and Save reads the controls back into the record before
 * calling the record's own save methods. The basic page edits a working copy, and the advanced
 * page keeps the values found by Init so that its reset can restore them.
 */
#include "SettingHandlers.h"

#include <WorkstationAcquisition/ComPortList.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LangText.h>

#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace workstation {

namespace ui = platform::ui;

namespace {

QString SettingText(int textId) { return QString::fromUtf8(CLangText::GetInstance().GetText(textId)); }

bool Checked(const QCheckBox* box) { return box && box->isChecked(); }

// Any non-zero value checks the button; a null one, meaning the layout has no such control, is
// ignored.
void SetChecked(QAbstractButton* button, int value)
{
    if (button) button->setChecked(value != 0);
}

// Selects the item with `text`; false (selection unchanged) when there is none.
bool SelectText(QComboBox* combo, const QString& text)
{
    // findText compares the whole text and case by default; a null combo takes the same path as
    // text not found.
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    return true;
}

void SelectIndex(QComboBox* combo, int index)
{
    // The range check keeps the selection as it is for -1 or an empty combo, where setCurrentIndex
    // would clear it.
    if (combo && index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
}

// The data folder as the record keeps it: with a trailing separator.
std::string FolderText(const QString& folder)
{
    std::string text = folder.toStdString();
    // "/data/ecg" becomes "/data/ecg/". An empty text stays empty, as a lone slash would name the
    // root folder.
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

// --- Basic sub-page.

constexpr std::array<const char*, 7> kDatePatterns = {
    "YYYYMMDD_hhmmss", "YYYYMMDD_hhmm", "YYYYMMDD", "MMDDYYYY_hhmmss", "MMDDYYYY", "DDMMYYYY_hhmmss", "DDMMYYYY",
};
// Same order as kDatePatterns: the record stores the index, so entry 2 has to mean year, month,
// day in both lists.
constexpr std::array<const char*, 7> kDatePatternsRussian = {
    "ГГГГММДД_ччммсс", "ГГГГММДД_ччмм", "ГГГГММДД", "ММДДГГГГ_ччммсс", "ММДДГГГГ", "ДДММГГГГ_ччммсс", "ДДММГГГГ",
};
constexpr int kRussian = 2;
// The last of the five report formats added by CBasicHandler::Init, and the default of
// General::ReportFormatNaming.
constexpr int kReportNamingFallback = 4;

// --- Collect sub-page.

constexpr std::array<int, 9> kBaudRates = {9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int kDefaultNetPort = 8000;
constexpr int kMaxNetPort = 65535;

// The TCP port typed into the edit: digits only, 1..65535; none for anything else.
std::optional<int> ParseNetPort(const QString& text)
{
    // Five digits at most, so toInt cannot overflow below. "08000" passes and gives 8000.
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int port = text.toInt();
    if (port < 1 || port > kMaxNetPort) return std::nullopt;
    return port;
}

// The number after the leading "COM" of a port name; 0 when it carries none.
int PortNumberOfName(const QString& name)
{
    if (!name.startsWith(QLatin1String("COM"))) return 0;
    bool ok = false;
    // "COM12" gives 12; a bare "COM" leaves an empty rest, so ok is false and the result is 0.
    const int number = name.mid(3).toInt(&ok);
    return ok ? number : 0;
}

// --- Network sub-page.

constexpr std::array<int, 4> kRefreshSeconds = {10, 30, 60, 120};

// Ties a check box to a record field through a pointer to member, so that Display and Save walk
// one table and cannot disagree.
struct Switch {
    const char* box;
    int CSystemSet::*key;
};

constexpr std::array<Switch, 10> kMessageSwitches = {{
    {"chk_msg_checkup", &CSystemSet::MsgCheckup},
    {"chk_msg_request_diagnose", &CSystemSet::ReqDiagnose},
    {"chk_msg_report", &CSystemSet::MsgReport},
    {"chk_msg_tobe_reviewed", &CSystemSet::TobeReview},
    {"chk_msg_reviewed", &CSystemSet::Reviewed},
    {"chk_msg_request_consult", &CSystemSet::ReqConsult},
    {"chk_msg_finish_consult", &CSystemSet::FinishConsult},
    {"chk_sound_notify", &CSystemSet::SoundNotify},
    {"chk_sound_continue_notify", &CSystemSet::SoundContinue},
    {"chk_auto_refresh", &CSystemSet::AutoRefreshCase},
}};

// --- Advanced sub-page: check boxes 1300..1332 and their module keys.

struct ModuleBox {
    int id;
    int CSystemSet::*key;
    int textId;  // -1: the layout's caption stays
};

// Init walks this id range and looks each id up in kModuleBoxes, so a new box needs both a row and
// a range that covers it.
constexpr int kAdvancedFirstId = 1300;
constexpr int kAdvancedLastId = 1332;

// Ids 1300 and 1325 share text 214 but have separate keys; the same goes for 1301 and 1326, and
// for 1302 and 1327.
constexpr std::array<ModuleBox, 33> kModuleBoxes = {{
    {1300, &CSystemSet::RoutineEcg, 214},        {1301, &CSystemSet::HolterModule, 215},
    {1302, &CSystemSet::AmbulatoryBP, 478},      {1303, &CSystemSet::DataCorrelative, -1},
    {1304, &CSystemSet::AppointCorrelative, -1}, {1305, &CSystemSet::NetCaseModule, -1},
    {1306, &CSystemSet::CousultCaseModule, -1},  {1307, &CSystemSet::FastCaseModule, -1},
    {1308, &CSystemSet::FollowupModule, -1},     {1309, &CSystemSet::FavouriteModule, -1},
    {1310, &CSystemSet::EcgVector, -1},          {1311, &CSystemSet::HFEcg, -1},
    {1312, &CSystemSet::FCG, -1},                {1313, &CSystemSet::HRV, -1},
    {1314, &CSystemSet::HRT, -1},                {1315, &CSystemSet::AtropineTest, -1},
    {1316, &CSystemSet::LatePotential, -1},      {1317, &CSystemSet::LadderIllus, -1},
    {1318, &CSystemSet::CommunityMonthly, -1},   {1319, &CSystemSet::RegionCheckup, -1},
    {1320, &CSystemSet::DifficultConsult, -1},   {1321, &CSystemSet::CommunityAmount, -1},
    {1322, &CSystemSet::DataTrack, -1},          {1323, &CSystemSet::WorkloadStatis, -1},
    {1324, &CSystemSet::ScientificStatis, -1},   {1325, &CSystemSet::FuncRoutineEcg, 214},
    {1326, &CSystemSet::FuncHolterModule, 215},  {1327, &CSystemSet::FuncAmbulatoryBP, 478},
    {1328, &CSystemSet::Treatmill, 216},         {1329, &CSystemSet::Get3rdSysInfo, 230},
    {1330, &CSystemSet::Upload3rdResult, -1},    {1331, &CSystemSet::UploadDiagnosResult, -1},
    {1332, &CSystemSet::ElectronicCase, -1},
}};

const ModuleBox* ModuleBoxOf(int id)
{
    for (const ModuleBox& box : kModuleBoxes) {
        if (box.id == id) return &box;
    }
    return nullptr;
}

bool IsCommand(const ui::KitEvent& event, const char* name)
{
    return event.id == ui::EventId::Command && event.senderName == QLatin1String(name);
}

bool IsCheckChange(const ui::KitEvent& event, const char* name)
{
    return event.id == ui::EventId::StateChanged && event.senderName == QLatin1String(name);
}

bool BecameChecked(const ui::KitEvent& event) { return (event.newState & ui::WndState::Check) != 0; }

// The buttons every sub-page form has: save, reset (`reset` may be empty: no action) and cancel
// (no action). True when the event was one of them.
template <class Save, class Reset>
bool OnFormButton(const ui::KitEvent& event, Save&& save, Reset&& reset)
{
    if (IsCommand(event, "btn_save")) {
        save();
    } else if (IsCommand(event, "btn_reset")) {
        reset();
    } else if (!IsCommand(event, "btn_cancel")) {
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CSettingHandler::Bind(QWidget* tabPage)
{
    // A null page or a missing window leaves the handler unbound: Owns is then false and Find
    // returns null. The QPointer reaches the same state when the window is destroyed.
    m_page = tabPage ? ui::FindChildByName(tabPage, QLatin1String(m_pageName)) : nullptr;
}

bool CSettingHandler::Owns(const ui::KitEvent& event) const
{
    // isAncestorOf does not count the widget itself, hence the separate comparison.
    return m_page && event.sender && (event.sender == m_page || m_page->isAncestorOf(event.sender));
}

QWidget* CSettingHandler::FindControl(const QString& name) const
{
    return m_page ? ui::FindChildByName(m_page, name) : nullptr;
}

void CSettingHandler::SetCaption(const char* name, int textId) const
{
    QWidget* control = FindControl(QLatin1String(name));
    // Check boxes, radio buttons and push buttons all match the first cast; a missing control or
    // another widget type fails both and is skipped.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(SettingText(textId));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(SettingText(textId));
}

// --- Basic ---------------------------------------------------------------------------------

void CBasicHandler::Init()
{
    SetCaption("btn_save", 5);
    SetCaption("btn_reset", 178);
    SetCaption("txt_path", 209);
    SetCaption("btn_open_path", 124);
    SetCaption("chk_autologin", 299);
    SetCaption("chk_opendebuglog", 211);
    SetCaption("txt_date_format", 206);
    SetCaption("txt_report_format", 107);
    SetCaption("txt_font", 208);

    if (auto* dates = Find<QComboBox>("combo_date_format")) {
        // Emptied first, so that a repeated Init does not append the patterns twice.
        dates->clear();
        const bool russian = CLangText::GetInstance().GetLanguage() == kRussian;
        for (const char* pattern : russian ? kDatePatternsRussian : kDatePatterns) dates->addItem(QString::fromUtf8(pattern));
    }
    if (auto* reports = Find<QComboBox>("combo_report_format")) {
        // The record stores the position in this list as ReportFormatNaming, so the order must
        // stay as it is.
        reports->clear();
        reports->addItem(SettingText(238));
        reports->addItem(SettingText(337));
        reports->addItem(SettingText(336));
        // The two-argument arg replaces both places in one pass, so a percent sign in the first
        // text is not taken for a marker.
        reports->addItem(QStringLiteral("%1_%2").arg(SettingText(336), SettingText(349)));
        reports->addItem(QStringLiteral("%1[%2]").arg(SettingText(331), SettingText(238)));
    }
    if (auto* fonts = Find<QComboBox>("combo_font")) {
        fonts->clear();
        fonts->addItems(QFontDatabase::families());
    }
}

void CBasicHandler::Display()
{
    // The values are positional and have to follow the field order of General; two swapped ints
    // would still compile.
    m_work = General{m_settings.AutoLogin, m_settings.AutoGenSubId, m_settings.DateFomat, m_settings.Output_Log,
                     m_settings.FontFamily, m_settings.DefaultWorkPath, m_settings.ReportFormatNaming};
    if (auto* path = Find<QLineEdit>("edt_path")) path->setText(QString::fromStdString(m_work.DefaultWorkPath));
    SetChecked(Find<QCheckBox>("chk_autologin"), m_work.AutoLogin);
    SetChecked(Find<QCheckBox>("chk_autosubid"), m_work.AutoGenSubId);
    SetChecked(Find<QCheckBox>("chk_opendebuglog"), m_work.Output_Log);
    // An index outside the list shows the first pattern, for example 9 with seven patterns. m_work
    // keeps the 9 until Save reads the combo.
    if (auto* dates = Find<QComboBox>("combo_date_format"))
        SelectIndex(dates, m_work.DateFomat >= 0 && m_work.DateFomat < dates->count() ? m_work.DateFomat : 0);
    if (auto* reports = Find<QComboBox>("combo_report_format")) {
        const int naming = m_work.ReportFormatNaming;
        SelectIndex(reports, naming >= 0 && naming < reports->count() ? naming : kReportNamingFallback);
    }
    if (auto* fonts = Find<QComboBox>("combo_font")) {
        if (!SelectText(fonts, QString::fromStdString(m_work.FontFamily))) SelectIndex(fonts, 0);
    }
}

bool CBasicHandler::OnEvent(const ui::KitEvent& event)
{
    if (event.id == ui::EventId::StateChanged) {
        // Changes go to the working copy only; the record is untouched until Save.
        const int value = BecameChecked(event) ? 1 : 0;
        if (event.senderName == QLatin1String("chk_autologin")) m_work.AutoLogin = value;
        else if (event.senderName == QLatin1String("chk_autosubid")) m_work.AutoGenSubId = value;
        else if (event.senderName == QLatin1String("chk_opendebuglog")) m_work.Output_Log = value;
        else return false;
        return true;
    }
    if (IsCommand(event, "btn_sel_path")) {
        Browse();
        return true;
    }
    if (IsCommand(event, "btn_open_path")) {
        // Opens the folder as it stands in the edit, including text not yet saved or checked.
        if (auto* path = Find<QLineEdit>("edt_path")) OpenFolder(std::filesystem::path(path->text().toStdString()));
        return true;
    }
    return OnFormButton(event, [this] { Save(); }, [] {});
}

void CBasicHandler::Browse()
{
    const QString folder = PickFolder(m_page ? m_page->window() : nullptr, QStringLiteral("New Path"));
    // Empty means the user cancelled; the old path stays.
    if (folder.isEmpty()) return;
    // Working copy and edit are set to the same text, so TakeTypedPath later sees no typed change
    // and skips its folder check.
    m_work.DefaultWorkPath = FolderText(folder);
    if (auto* path = Find<QLineEdit>("edt_path")) path->setText(QString::fromStdString(m_work.DefaultWorkPath));
}

bool CBasicHandler::TakeTypedPath()
{
    auto* edit = Find<QLineEdit>("edt_path");
    // An unchanged path is accepted without looking at the disk, so a stored folder that is
    // currently unreachable does not block saving the other choices.
    if (!edit || edit->text() == QString::fromStdString(m_work.DefaultWorkPath)) return true;
    const QString typed = edit->text();
    std::error_code error;
    if (!typed.isEmpty() && std::filesystem::is_directory(std::filesystem::path(typed.toStdString()), error)) {
        m_work.DefaultWorkPath = FolderText(typed);
        edit->setText(QString::fromStdString(m_work.DefaultWorkPath));
        return true;
    }
    ui::MessageBox(m_page ? m_page->window() : nullptr, QString::fromUtf8(kWorkPathRefusal), SettingText(209),
                   ui::MB_OK | ui::MB_ICONERROR);
    edit->setFocus();
    return false;
}

void CBasicHandler::Save()
{
    // A path typed by hand counts like a browsed one, but only when it names an existing folder;
    // otherwise nothing is saved and the user is told why.
    if (!TakeTypedPath()) return;
    // An empty combo has index -1; the stored value is then kept instead of being overwritten by
    // an empty name.
    if (auto* fonts = Find<QComboBox>("combo_font"); fonts && fonts->currentIndex() >= 0)
        m_work.FontFamily = fonts->currentText().toStdString();
    if (auto* dates = Find<QComboBox>("combo_date_format"); dates && dates->currentIndex() >= 0)
        m_work.DateFomat = dates->currentIndex();
    if (auto* reports = Find<QComboBox>("combo_report_format"); reports && reports->currentIndex() >= 0)
        m_work.ReportFormatNaming = reports->currentIndex();

    m_settings.AutoLogin = m_work.AutoLogin;
    m_settings.AutoGenSubId = m_work.AutoGenSubId;
    m_settings.DateFomat = m_work.DateFomat;
    m_settings.Output_Log = m_work.Output_Log;
    m_settings.FontFamily = m_work.FontFamily;
    m_settings.DefaultWorkPath = m_work.DefaultWorkPath;
    m_settings.ReportFormatNaming = m_work.ReportFormatNaming;
    m_settings.SaveDisplayPrint();
    // The general group is written too, so that the choices hold at the next start.
    m_settings.SaveSystem();
}

// --- Collect -------------------------------------------------------------------------------

void CCollectHandler::Init()
{
    SetCaption("txt_device_set", 225);
    SetCaption("check_open_directly", 83);
    SetCaption("txt_net_set", 244);
    SetCaption("txt_net_port", 254);
    SetCaption("txt_com_set", 264);
    SetCaption("check_enable_com", 265);
    SetCaption("txt_serialNo", 266);
    SetCaption("txt_baudrate", 267);
    SetCaption("btn_save", 5);
    SetCaption("btn_reset", 178);

    if (auto* rates = Find<QComboBox>("combo_baudrate")) {
        rates->clear();
        for (int rate : kBaudRates) rates->addItem(QString::number(rate));
    }
    if (auto* ports = Find<QComboBox>("combo_serial_port")) {
        // Ports are listed afresh on each Init, so a device plugged in later appears when the page
        // is built again.
        ports->clear();
        std::vector<std::string> names;
        EnumSerialPorts(names);
        for (const std::string& name : names) ports->addItem(QString::fromStdString(name));
    }
    // Everything starts enabled; Display, which follows, then disables the serial controls the
    // record does not call for.
    for (const char* name : {"edt_net_port", "check_enable_com", "combo_serial_port", "combo_baudrate"}) {
        if (QWidget* control = FindControl(QLatin1String(name))) control->setEnabled(true);
    }
}

void CCollectHandler::EnablePortCombos(bool enable) const
{
    if (auto* ports = Find<QComboBox>("combo_serial_port")) ports->setEnabled(enable);
    if (auto* rates = Find<QComboBox>("combo_baudrate")) rates->setEnabled(enable);
}

void CCollectHandler::Display()
{
    // The position in this list is the Machine_Type value, and Save uses the same list; both have
    // to change together.
    const char* radios[] = {"rdo_collect_box", "rdo_collect_ecgdev", "rdo_collect_realtime_ecg"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = Find<QRadioButton>(radios[i]);
        if (!radio) continue;
        // Unchecking needs the group's exclusivity off for a moment (a value outside 0..2 checks none).
        radio->setAutoExclusive(false);
        radio->setChecked(m_settings.Machine_Type == i);
        radio->setAutoExclusive(true);
    }
    SetChecked(Find<QCheckBox>("check_open_directly"), m_settings.Machine_Direct);
    // This writes into the record in memory, so a stored 0 becomes 8000 from here on.
    if (m_settings.NET_PORTID <= 0) m_settings.NET_PORTID = kDefaultNetPort;
    if (auto* port = Find<QLineEdit>("edt_net_port")) port->setText(QString::number(m_settings.NET_PORTID));
    if (auto* enableCom = Find<QCheckBox>("check_enable_com")) {
        enableCom->setChecked(m_settings.COM_Used != 0);
        // The box is usable only with type 1, the second radio button; the combos below follow
        // COM_Used alone.
        enableCom->setEnabled(m_settings.Machine_Type == 1);
    }
    EnablePortCombos(m_settings.COM_Used != 0);
    if (auto* ports = Find<QComboBox>("combo_serial_port"); ports && ports->count() > 0) {
        // SelectText does the selecting inside the condition: 3 looks for "COM3". A negative
        // number is not searched for at all.
        if (m_settings.COM_PORTNO < 0 || !SelectText(ports, QStringLiteral("COM%1").arg(m_settings.COM_PORTNO))) {
            // Shown, not written: the file keeps its number until the sub-page is saved.
            m_settings.COM_PORTNO = 1;
            ports->setCurrentIndex(0);
        }
    }
    if (auto* rates = Find<QComboBox>("combo_baudrate")) {
        // A rate missing from the list, such as 4800, shows the first entry, 9600.
        if (!SelectText(rates, QString::number(m_settings.COM_BPM))) SelectIndex(rates, 0);
    }
}

bool CCollectHandler::OnEvent(const ui::KitEvent& event)
{
    if (IsCheckChange(event, "check_enable_com")) {
        // Only the combos react here; COM_Used is read from the box by Save.
        EnablePortCombos(BecameChecked(event));
        return true;
    }
    return OnFormButton(event, [this] { Save(); }, [this] { Display(); });
}

void CCollectHandler::Save()
{
    // Digits only, and a port a listener can use (1..65535): 0 or 99999 would otherwise be
    // stored and the device input could never start.
    auto* portEdit = Find<QLineEdit>("edt_net_port");
    // Checked before the first assignment, so a refused port leaves the whole record unchanged. A
    // missing edit is refused as well.
    const std::optional<int> port = portEdit ? ParseNetPort(portEdit->text()) : std::nullopt;
    if (!port) {
        ui::MessageBox(m_page ? m_page->window() : nullptr, QString::fromUtf8(kNetPortRefusal),
                       QString::fromUtf8(kNetPortRefusalCaption), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    m_settings.NET_PORTID = *port;
    m_settings.COM_Used = Checked(Find<QCheckBox>("check_enable_com")) ? 1 : 0;
    // Without a selection the old number stays; otherwise "COM3" is stored as 3 and a name of
    // another form as 0.
    if (auto* ports = Find<QComboBox>("combo_serial_port"); ports && ports->currentIndex() >= 0)
        m_settings.COM_PORTNO = PortNumberOfName(ports->currentText());
    auto* rates = Find<QComboBox>("combo_baudrate");
    m_settings.COM_BPM = rates && rates->currentIndex() >= 0 ? rates->currentText().toInt() : kBaudRates[0];
    const char* radios[] = {"rdo_collect_box", "rdo_collect_ecgdev", "rdo_collect_realtime_ecg"};
    for (int i = 0; i < 3; ++i) {
        if (auto* radio = Find<QRadioButton>(radios[i]); radio && radio->isChecked()) {
            m_settings.Machine_Type = i;
            break;
        }
    }
    m_settings.Machine_Direct = Checked(Find<QCheckBox>("check_open_directly")) ? 1 : 0;
    m_settings.SaveMachineSample();
}

// --- Network -------------------------------------------------------------------------------

void CNetworkHandler::Init()
{
    SetCaption("txt_msg_notify", 245);
    SetCaption("chk_msg_checkup", 246);
    SetCaption("chk_msg_report", 247);
    SetCaption("chk_msg_tobe_reviewed", 248);
    SetCaption("chk_msg_reviewed", 249);
    SetCaption("chk_sound_notify", 250);
    SetCaption("chk_sound_continue_notify", 251);
    SetCaption("btn_save", 5);
    SetCaption("btn_reset", 178);
    if (auto* intervals = Find<QComboBox>("combo_refresh_interval")) {
        intervals->clear();
        // Display searches for this exact text, so both formats must match.
        for (int seconds : kRefreshSeconds) intervals->addItem(QStringLiteral("%1s").arg(seconds));
    }
}

void CNetworkHandler::Display()
{
    for (const Switch& s : kMessageSwitches) SetChecked(Find<QCheckBox>(s.box), m_settings.*s.key);
    if (auto* intervals = Find<QComboBox>("combo_refresh_interval")) {
        // 30 finds "30s"; 45 is not offered and shows the last entry, 120s. On an empty combo the
        // index is -1, which SelectIndex ignores.
        if (!SelectText(intervals, QStringLiteral("%1s").arg(m_settings.RefreshCaseSecs)))
            SelectIndex(intervals, intervals->count() - 1);
        intervals->setEnabled(m_settings.AutoRefreshCase != 0);
    }
    // The consultation server's address is the one the login dialog offers.
    if (auto* server = Find<QLineEdit>("edt_server_addr"))
        server->setText(QString::fromStdString(m_settings.LOGIN_SERVICE_ADDR));
}

bool CNetworkHandler::OnEvent(const ui::KitEvent& event)
{
    if (IsCheckChange(event, "chk_auto_refresh")) {
        // Only enables or greys the combo; the switch itself is stored by Save through
        // kMessageSwitches.
        if (auto* intervals = Find<QComboBox>("combo_refresh_interval")) intervals->setEnabled(BecameChecked(event));
        return true;
    }
    return OnFormButton(event, [this] { Save(); }, [this] { Display(); });
}

void CNetworkHandler::Save()
{
    for (const Switch& s : kMessageSwitches) {
        // A box absent from the layout leaves its key alone, where Checked would have turned it to
        // 0.
        if (auto* box = Find<QCheckBox>(s.box)) m_settings.*s.key = box->isChecked() ? 1 : 0;
    }
    if (auto* intervals = Find<QComboBox>("combo_refresh_interval")) {
        const int index = intervals->currentIndex();
        // The combo's position is an index into kRefreshSeconds, so index 2 stores 60. Testing for
        // -1 comes before the cast, which would turn it into a huge number.
        if (index >= 0 && index < static_cast<int>(kRefreshSeconds.size()))
            m_settings.RefreshCaseSecs = kRefreshSeconds[static_cast<size_t>(index)];
    }
    m_settings.SaveMessagesGdt();
    if (auto* server = Find<QLineEdit>("edt_server_addr")) {
        const std::string address = server->text().trimmed().toStdString();
        // An unchanged address is not written again. A non-zero result leaves the old address in
        // memory, so the next save sees a difference and tries once more.
        if (address != m_settings.LOGIN_SERVICE_ADDR) {
            // Written alone: the login section's users and passwords stay as they are.
            if (m_settings.WriteIniString("Login", "LOGIN_SERVICE_ADDR", address) == 0)
                m_settings.LOGIN_SERVICE_ADDR = address;
        }
    }
}

// --- Advanced ------------------------------------------------------------------------------

void CAdvancedHandler::Init()
{
    // Cleared before the page test, so an unbound handler holds no entries of an earlier page.
    m_entries.clear();
    SetCaption("btn_sava_sysset", 5);
    SetCaption("btn_reset", 178);
    if (!m_page) return;
    for (int id = kAdvancedFirstId; id <= kAdvancedLastId; ++id) {
        auto* box = ui::FindChildById<QCheckBox>(m_page, id);
        const ModuleBox* module = ModuleBoxOf(id);
        if (!box || !module) continue;
        // Entries exist only for boxes the page has, which limits Save to their keys; the value
        // captured here is what Reset restores.
        m_entries.push_back(Entry{id, module->textId, m_settings.*module->key, box});
        if (module->textId >= 0) box->setText(SettingText(module->textId));
    }
}

void CAdvancedHandler::Display() { Reset(); }

void CAdvancedHandler::Reset()
{
    // Touches only the controls; the record changes in Save. A box destroyed meanwhile reads as
    // null and is skipped.
    for (const Entry& entry : m_entries) SetChecked(entry.box, entry.value);
}

// This page's save button has its own name, so OnFormButton does not fit, and btn_cancel is
// reported as unhandled.
bool CAdvancedHandler::OnEvent(const ui::KitEvent& event)
{
    if (IsCommand(event, "btn_reset")) {
        Reset();
        return true;
    }
    if (IsCommand(event, "btn_sava_sysset")) {
        Save();
        return true;
    }
    return false;
}

void CAdvancedHandler::Save()
{
    for (const Entry& entry : m_entries) {
        // The row is looked up again by id, because an entry does not keep the pointer to its key.
        // A destroyed box leaves its key unchanged.
        if (const ModuleBox* module = ModuleBoxOf(entry.id); module && entry.box)
            m_settings.*module->key = entry.box->isChecked() ? 1 : 0;
    }
    m_settings.SaveModuleSet();
    ui::MessageBox(m_page ? m_page->window() : nullptr, QStringLiteral("设置成功"), QStringLiteral("高级设置"));
}

}  // namespace workstation
