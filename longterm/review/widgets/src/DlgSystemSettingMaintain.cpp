// The maintenance page of the system settings.
#include <HolterWidgets/DlgSystemSettingMaintain.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/Folders.h>
#include <platform/Process.h>
#include <platform/RemovableMedia.h>
#include <platform/ui/Layout.h>

#include <QLabel>
#include <QTimerEvent>

#include <atomic>
#include <system_error>

using settingsdlg::Text;
namespace fs = std::filesystem;

namespace {

// Shows the identity of a recorder from the ini file on its memory card, and offers the firmware
// update and the manual. A one-second timer polls the removable volumes. A change goes through
// OnDeviceChange to FindRecorderCard, which sets m_cardRoot, and then to ShowRecorderInfo or
// HideRecorderInfo. The firmware update itself is supplied from outside as a hook shared by the
// whole program, and without one the button is disabled.
constexpr const char* kCardFile = "ConfigInfo.ini";
constexpr unsigned kNoValue = 263;
constexpr int kFirstCaption = 55021;
constexpr int kLastCaption = 55024;
constexpr int kPollMs = 1000;  // card insertion and removal, in place of the device-change message

// Atomic, so the hook can be set on one thread and read on another without a lock.
std::atomic<RecorderFirmwareUpdateHook> g_firmwareHook{nullptr};

unsigned MaintainRegisteredTemplate() {
    settingsdlg::RegisterDialogClasses();
    return IDD_SYSTEM_SETTING_MAINTAIN;
}

bool Exists(const fs::path& path) {
    // The error_code form turns a drive that cannot be read, such as a card just pulled out, into
    // false instead of an exception.
    std::error_code error;
    return fs::exists(path, error);
}

QString OrNoValue(const std::string& text) {
    return text.empty() ? Text(kNoValue) : QString::fromStdString(text);
}

}  // namespace

RecorderFirmwareUpdateHook SetRecorderFirmwareUpdateHook(RecorderFirmwareUpdateHook hook) {
    // Swaps in one step and returns the old hook, so a caller can restore it. A null hook removes
    // the update.
    return g_firmwareHook.exchange(hook);
}

RecorderFirmwareUpdateHook GetRecorderFirmwareUpdateHook() { return g_firmwareHook.load(); }

struct CDlgSystemSettingMaintain::Impl {
    platform::RemovableMediaWatcher watcher;
    int pollTimer = 0;
};

CDlgSystemSettingMaintain::CDlgSystemSettingMaintain(QWidget* parent)
    : CVelmoraBaseWnd(MaintainRegisteredTemplate(), parent), d(std::make_unique<Impl>()) {
    // The Impl already exists at this point, which OnInitDialog needs because it stores the timer
    // id there.
    OnInitDialog();
}

// Defined here, where Impl is complete, because the unique_ptr must be able to delete it.
CDlgSystemSettingMaintain::~CDlgSystemSettingMaintain() = default;

QLabel* CDlgSystemSettingMaintain::Label(int id) const {
    return qobject_cast<QLabel*>(platform::ui::FindChildById(this, id));
}

void CDlgSystemSettingMaintain::OnInitDialog() {
    m_btnFirmware = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, IDC_MAINTAIN_FIRMWARE));
    m_btnManual = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(this, IDC_MAINTAIN_MANUAL));
    m_group = qobject_cast<CXPGroupBox*>(platform::ui::FindChildById(this, IDC_MAINTAIN_GROUP));
    for (CVelmoraBTN* button : {m_btnFirmware, m_btnManual}) {
        if (button) CDlgCaseListSetting::SetButtonStyle(*button);
    }
    if (m_btnFirmware)
        connect(m_btnFirmware, &QAbstractButton::clicked, this, [this] { OnBnClickedFirmware(); });
    if (m_btnManual) connect(m_btnManual, &QAbstractButton::clicked, this, [this] { OnBnClickedManual(); });
    // Runs from the first caption to the serial number, covering captions and values alike. Ids
    // without a label are skipped.
    for (int id = kFirstCaption; id <= IDC_MAINTAIN_SERIAL; ++id) {
        if (QLabel* label = Label(id)) label->setAttribute(Qt::WA_TranslucentBackground);
    }
    SetCaptions();
    // A card that is already inserted is looked up at once, without waiting for the timer to
    // notice a change.
    if (FindRecorderCard())
        ShowRecorderInfo();
    else
        HideRecorderInfo();
    d->pollTimer = startTimer(kPollMs);
}

void CDlgSystemSettingMaintain::SetCaptions() {
    if (m_btnFirmware) {
        m_btnFirmware->SetText(Text(IDC_MAINTAIN_FIRMWARE));
        // The button state is taken here, so a hook set while the page is open takes effect at the
        // next SetCaptions, for example through ReloadTexts.
        m_btnFirmware->setEnabled(GetRecorderFirmwareUpdateHook() != nullptr);
        m_btnFirmware->update();
    }
    if (m_btnManual) {
        m_btnManual->SetText(Text(IDC_MAINTAIN_MANUAL));
        // Shown unavailable when the program folder holds no manual in the language.
        m_btnManual->setEnabled(Exists(ManualPath(static_cast<int>(CEnvSingleton::Instance()->GetLanguage()))));
        m_btnManual->update();
    }
}

bool CDlgSystemSettingMaintain::FindRecorderCard() {
    for (const platform::RemovableVolume& volume : platform::RemovableVolumes()) {
        // The first volume with the file wins when several cards are inserted. If none has it,
        // m_cardRoot keeps its old value, so callers must go by the return value.
        if (Exists(volume.root / kCardFile)) {
            m_cardRoot = volume.root;
            return true;
        }
    }
    return false;
}

SRecorderCardIdentity CDlgSystemSettingMaintain::ReadCardIdentity(const fs::path& iniFile) {
    SRecorderCardIdentity identity;
    // The path is set through a static call and must be in place before the INI_CUSTOM reads
    // below. Their results are ignored because a missing key may simply leave the record's initial
    // value.
    CIniReadWrite::SetPath(iniFile.string());
    (void)CIniReadWrite::LoadInt("RecordInfo", "RecorderType", identity.RecorderType, INI_CUSTOM);
    (void)CIniReadWrite::LoadStringW("RecordInfo", "HardwareVersion", identity.HardwareVersion, INI_CUSTOM);
    (void)CIniReadWrite::LoadStringW("RecordInfo", "SoftwareVersion", identity.SoftwareVersion, INI_CUSTOM);
    (void)CIniReadWrite::LoadInt("RecordInfo", "SoftwareType", identity.SoftwareType, INI_CUSTOM);
    (void)CIniReadWrite::LoadStringW("RecordInfo", "SerialNum", identity.SerialNum, INI_CUSTOM);
    return identity;
}

void CDlgSystemSettingMaintain::SetValuesVisible(bool visible) {
    for (int id = IDC_MAINTAIN_TYPE; id <= IDC_MAINTAIN_SERIAL; ++id) {
        if (QLabel* label = Label(id)) label->setVisible(visible);
    }
}

void CDlgSystemSettingMaintain::ShowRecorderInfo() {
    if (m_group) {
        m_group->SetText(Text(IDC_MAINTAIN_GROUP));
        m_group->show();
    }
    for (int id = kFirstCaption; id <= kLastCaption; ++id) {
        if (QLabel* label = Label(id)) {
            label->setText(Text(static_cast<unsigned>(id)));
            label->show();
        }
    }
    const fs::path file = m_cardRoot / kCardFile;
    // The card can vanish between the search and this point. The captions then stay and the values
    // are hidden, so no old values are shown.
    if (m_cardRoot.empty() || !Exists(file)) {
        SetValuesVisible(false);
        return;
    }
    // A fresh record for every card: a key this card lacks never shows another card's value.
    m_identity = ReadCardIdentity(file);
    const int type = m_identity.RecorderType;
    // Types 0 to 3 have consecutive texts: type 2 gives 12564 + 2 = 12566. Another number, such as
    // -1 or 4, shows the no-value text.
    if (QLabel* label = Label(IDC_MAINTAIN_TYPE))
        label->setText(Text(type >= 0 && type <= 3 ? 12564u + static_cast<unsigned>(type) : kNoValue));
    if (QLabel* label = Label(IDC_MAINTAIN_HARDWARE)) label->setText(OrNoValue(m_identity.HardwareVersion));
    if (QLabel* label = Label(IDC_MAINTAIN_SOFTWARE)) {
        QString text = OrNoValue(m_identity.SoftwareVersion);
        // Software types 0 and 1 add their own suffix to the version. Other values add nothing.
        if (m_identity.SoftwareType == 0) text += Text(1742);
        if (m_identity.SoftwareType == 1) text += Text(1743);
        label->setText(text);
    }
    if (QLabel* label = Label(IDC_MAINTAIN_SERIAL)) label->setText(OrNoValue(m_identity.SerialNum));
    SetValuesVisible(true);
}

void CDlgSystemSettingMaintain::HideRecorderInfo() {
    SetValuesVisible(false);
    if (m_group) m_group->hide();
    for (int id = kFirstCaption; id <= kLastCaption; ++id) {
        if (QLabel* label = Label(id)) label->hide();
    }
}

void CDlgSystemSettingMaintain::OnDeviceChange(unsigned eventCode) {
    if (eventCode != MAINTAIN_DEVICE_ARRIVED && eventCode != MAINTAIN_DEVICE_REMOVED) return;
    // Arrival and removal both start a new search instead of trusting the event: when one of two
    // cards is pulled out, the other one is shown.
    if (FindRecorderCard())
        ShowRecorderInfo();
    else
        HideRecorderInfo();
    update();
}

void CDlgSystemSettingMaintain::ReloadTexts() {
    SetCaptions();
    // Without a card the captions stay hidden. They get their texts in the current language when
    // ShowRecorderInfo next runs.
    if (FindRecorderCard()) ShowRecorderInfo();
}

bool CDlgSystemSettingMaintain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                                intptr_t& result) {
    constexpr uint32_t kApplySettings = 1210;
    if (message == kApplySettings) {
        // This page has nothing to store, so it answers at once with 1, as the basic page does
        // after a successful apply.
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

fs::path CDlgSystemSettingMaintain::ManualPath(int language) {
    // Language 0 has its own manual and every other language gets the English one.
    return platform::ProgramFolder() / (language == 0 ? "zh_manual.pdf" : "en_manual.pdf");
}

void CDlgSystemSettingMaintain::OnBnClickedFirmware() {
    // The hook is read once into a local, so the pointer tested is the pointer called even if
    // another thread replaces it in between.
    if (RecorderFirmwareUpdateHook hook = GetRecorderFirmwareUpdateHook()) hook(this);
}

void CDlgSystemSettingMaintain::OnBnClickedManual() {
    const fs::path manual = ManualPath(static_cast<int>(CEnvSingleton::Instance()->GetLanguage()));
    // Checked again at the click, since the file may have gone after the button was enabled.
    if (Exists(manual)) (void)platform::OpenWithDesktop(manual);
}

void CDlgSystemSettingMaintain::timerEvent(QTimerEvent* event) {
    // Other timers of this window belong to the base class and must be passed on.
    if (event->timerId() != d->pollTimer) {
        CVelmoraBaseWnd::timerEvent(event);
        return;
    }
    // Has to be read before Poll, which may renew the list. Going from 2 volumes to 1 is a
    // removal. An equal count, as when one card is swapped for another between two polls, is
    // reported as an arrival.
    const size_t before = d->watcher.Volumes().size();
    if (d->watcher.Poll())
        OnDeviceChange(d->watcher.Volumes().size() >= before ? MAINTAIN_DEVICE_ARRIVED : MAINTAIN_DEVICE_REMOVED);
}
