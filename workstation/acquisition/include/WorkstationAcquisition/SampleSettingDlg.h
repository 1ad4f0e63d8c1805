// The acquisition settings dialog: the check type of the next acquisition, its recording length,
// the 15-lead variant and, for the user-chosen variant, its three extra leads.
//
// The choices go into the configuration record in memory (DefCheckType, the DefTime_* key of
// the check type, ExLeadType, ExLead_15UserDef1..3); the dialog never writes SystemSet.ini.
// It always opens on the 12-lead type with 12 s, whatever the record holds.
#pragma once

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QString>

#include <atomic>
#include <vector>

class QCheckBox;

namespace workstation {

class CSystemSet;

// Recording lengths the live view can hold, in seconds: its sample store holds duration × 1000
// samples for up to 18 channels, allocated in one piece when the view is (re)built.
inline constexpr int kMinSampleSeconds = 1;
inline constexpr int kMaxSampleSeconds = 600;

// Refusal text of a recording length outside kMinSampleSeconds..kMaxSampleSeconds (it names
// both limits).
QString SampleTimeRefusal();

// Radio ids 1001..1008 are check types 0..7; check boxes 2001..2013 are the extra leads 0..12.
inline constexpr int kCheckTypeRadioFirst = 1001;
inline constexpr int kCheckTypeCount = 8;
inline constexpr int kExtraLeadBoxFirst = 2001;
inline constexpr int kExtraLeadBoxCount = 13;
inline constexpr int kMaxUserExtraLeads = 3;
// The 15-lead variant whose extra leads the user chooses (item 3 of "cmb_15_lead").
inline constexpr int kExLeadTypeUserChoice = 3;

// The recording-length key of a check type (0..7); null for any other value.
int* SampleTimeOfCheckType(CSystemSet& settings, int checkType);

class CSampleSettingDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // Edits `settings` (the program's record by default).
    explicit CSampleSettingDlg(CSystemSet& settings, QWidget* parent = nullptr);
    CSampleSettingDlg();
    ~CSampleSettingDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    // The check type of the first checked radio button (0 when none is checked).
    int SelectedCheckType() const;

private:
    void OnCheckTypeChosen(int checkType);
    void OnVariantChosen(int variant);
    void OnExtraLeadChecked(QCheckBox* box);
    void Save();
    void CloseAnimated(int code);
    void ShowPicture(const char* skinName);

    CSystemSet& m_settings;
    std::vector<QPointer<QCheckBox>> m_leadBoxes;  // 2001..2013 that exist, in id order
    std::atomic<bool> m_ready{false};
};

}  // namespace workstation
