// CDlgSystemSettingMaintain: the maintenance page of the system settings (template 51690). It
// shows the identity of a recorder memory card present on the computer (recorder type,
// hardware version, software version with its software type, serial number), starts the
// firmware update of such a card, and opens the user manual. It follows cards being inserted
// and removed while it is open by polling the removable media (platform/RemovableMedia.h) once
// a second. It stores no settings.
//
// The firmware update belongs to the recorder dialogs of the module library, which links this
// library; that library installs the update as a hook when it is loaded. Without a hook the
// update button is disabled.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>

class CVelmoraBTN;
class CXPGroupBox;
class QLabel;

inline constexpr unsigned IDD_SYSTEM_SETTING_MAINTAIN = 51690;
inline constexpr int IDC_MAINTAIN_FIRMWARE = 1321;
inline constexpr int IDC_MAINTAIN_MANUAL = 52755;
inline constexpr int IDC_MAINTAIN_GROUP = 55020;
inline constexpr int IDC_MAINTAIN_TYPE = 55025;
inline constexpr int IDC_MAINTAIN_HARDWARE = 55026;
inline constexpr int IDC_MAINTAIN_SOFTWARE = 55027;
inline constexpr int IDC_MAINTAIN_SERIAL = 55028;
// Device-change event codes the page handles.
inline constexpr unsigned MAINTAIN_DEVICE_ARRIVED = 0x8000;
inline constexpr unsigned MAINTAIN_DEVICE_REMOVED = 0x8004;

// The firmware update of a recorder card: brings its own file dialog, checks and messages.
using RecorderFirmwareUpdateHook = void (*)(QWidget* parent);
// Installs the update (null removes it); returns the previous hook.
HOLTERWIDGETS_EXPORT RecorderFirmwareUpdateHook SetRecorderFirmwareUpdateHook(RecorderFirmwareUpdateHook hook);
HOLTERWIDGETS_EXPORT RecorderFirmwareUpdateHook GetRecorderFirmwareUpdateHook();

// The identity keys of a card's "ConfigInfo.ini" (section "RecordInfo").
struct SRecorderCardIdentity {
    int RecorderType = -1;
    std::string HardwareVersion;
    std::string SoftwareVersion;
    int SoftwareType = -1;
    std::string SerialNum;
};

class HOLTERWIDGETS_EXPORT CDlgSystemSettingMaintain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSystemSettingMaintain(QWidget* parent = nullptr);
    ~CDlgSystemSettingMaintain() override;

    // The first removable volume (in the provider's order) holding "ConfigInfo.ini" becomes the
    // card root; none: the root keeps its value and the result is false.
    bool FindRecorderCard();
    // Shows the group and captions; then, when the card's file still exists, reads its identity
    // into a fresh record and shows the values.
    void ShowRecorderInfo();
    void HideRecorderInfo();
    // Arrival (0x8000) and removal (0x8004): the card is searched again and shown or hidden.
    void OnDeviceChange(unsigned eventCode);
    // The language changed: captions again, and the card again when one is found.
    void ReloadTexts();
    // 1210 (apply settings) is answered 1: the page stores nothing.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // The manual of a language: "zh_manual.pdf" for language 0, else "en_manual.pdf", in the
    // program folder.
    static std::filesystem::path ManualPath(int language);
    // Reads the identity of a card's "ConfigInfo.ini"; every field missing from it keeps its
    // start value.
    static SRecorderCardIdentity ReadCardIdentity(const std::filesystem::path& iniFile);

    const std::filesystem::path& CardRoot() const { return m_cardRoot; }
    const SRecorderCardIdentity& Identity() const { return m_identity; }

protected:
    // Command 1321: the installed firmware update, with this page as parent.
    void OnBnClickedFirmware();
    // Command 52755: opens the manual with the desktop's handler when it exists.
    void OnBnClickedManual();
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void SetCaptions();
    void SetValuesVisible(bool visible);
    QLabel* Label(int id) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    std::filesystem::path m_cardRoot;
    SRecorderCardIdentity m_identity;
    CVelmoraBTN* m_btnFirmware = nullptr;
    CVelmoraBTN* m_btnManual = nullptr;
    CXPGroupBox* m_group = nullptr;
};
