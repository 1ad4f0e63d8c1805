// The acquisition window "快速心电": the toolbar of "LAYOUT:page_sample" over the live view that
// the layout hosts as the classic window "sample_dlg". Each toolbar item opens its menu under
// the item; the chosen item sets the item's value label and goes to the live view as a command.
// "btn_start" toggles between starting and stopping a recording, "btn_setting" opens the
// acquisition settings and then resets the live view.
#pragma once

#include <EcgCheckList.h>
#include <platform/ui/HostWindow.h>

#include <memory>
#include <optional>

namespace workstation {

class CItCaseRecord;
class CSampleChildDlg;

class CSampleDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    explicit CSampleDlg(QWidget* parent = nullptr);
    ~CSampleDlg() override;

    // The examination to record (an appointment's patient and application), set by the opener
    // before the window runs; without one the live view records a new case.
    void SetCase(const tagECGPatient& patient, const tagECGCheckList& exam);

    // The case record the live view inside `inside` (a widget of an acquisition window) records
    // into: the window's examination when the opener set one, else null (a new case).
    static std::unique_ptr<CItCaseRecord> PreparedCaseOf(const QWidget* inside);

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    // The live view inside the window (null when the layout got none).
    CSampleChildDlg* LiveView() const;
    // Whether "btn_start" stands at "停止" (a recording was started).
    bool Recording() const { return m_recording; }

    // Toolbar actions (also reached through the buttons).
    void PopupToolMenu(const QString& button);
    void ToggleStart();
    void OpenSettings();

private:
    // Hands a command to the live view after the current event has been handled.
    void PostToView(int command);

    bool m_recording = false;
    struct PreparedCase {
        tagECGPatient patient;
        tagECGCheckList exam;
    };
    std::optional<PreparedCase> m_case;
};

}  // namespace workstation
