// CDlgNewPatient: the new-patient dialog of the stand-alone case list (template 8017). A
// recording on a recorder card, or in a folder chosen by hand, becomes a new long-term case or
// is added to an existing case whose recording was missing: the card's patient and recording
// data are read into the case record, shown for correction and completion, validated, checked
// against the case database, the recording is copied into a new case folder through the copy
// dialog and the case is stored ("store and open", 8534, or "store only", 8535).
//
// Both store buttons update the existing case when a recording is added to one (a second case
// is never inserted) and store the day-1 data file of a recording of several days. Card
// insertion and removal come from the removable-media provider, polled by the dialog.
#pragma once

#include <HolterView/HolterViewExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class CVelmoraDataBaseEx;
class CVelmoraEditEx;
class QComboBox;
class QDateEdit;
class QLabel;
class QTimeEdit;
class QTimer;

namespace platform {
class RemovableMediaWatcher;
}

inline constexpr unsigned IDD_NEW_PATIENT = 8017;
inline constexpr int IDC_NEWPAT_NAME = 8500;
inline constexpr int IDC_NEWPAT_SEX = 8501;
inline constexpr int IDC_NEWPAT_AGE = 8502;
inline constexpr int IDC_NEWPAT_HEIGHT = 8503;
inline constexpr int IDC_NEWPAT_WEIGHT = 8504;
inline constexpr int IDC_NEWPAT_PATIENT_TYPE = 8511;
inline constexpr int IDC_NEWPAT_NUMBER = 8513;
inline constexpr int IDC_NEWPAT_DOCTOR1 = 8516;
inline constexpr int IDC_NEWPAT_DOCTOR2 = 8517;
inline constexpr int IDC_NEWPAT_DOCTORS = 8518;
inline constexpr int IDC_NEWPAT_START_DATE = 8519;
inline constexpr int IDC_NEWPAT_START_TIME = 8520;
inline constexpr int IDC_NEWPAT_REREAD = 8533;
inline constexpr int IDC_NEWPAT_STORE_OPEN = 8534;
inline constexpr int IDC_NEWPAT_STORE = 8535;
inline constexpr int IDC_NEWPAT_STATUS = 8536;
inline constexpr int IDC_NEWPAT_BIRTH = 8546;
inline constexpr int IDC_NEWPAT_AGE_MODE = 8547;
inline constexpr int IDC_NEWPAT_HEIGHT_UNIT = 8554;
inline constexpr int IDC_NEWPAT_WEIGHT_UNIT = 8556;
inline constexpr int IDC_NEWPAT_LEADS = 8557;
inline constexpr int IDC_NEWPAT_RATE = 8559;
inline constexpr int IDC_NEWPAT_LENGTH = 8561;
inline constexpr int IDC_NEWPAT_RECORDER = 8562;
inline constexpr int IDC_NEWPAT_VLP = 8565;
inline constexpr int IDC_NEWPAT_PACE_TYPE = 8575;
inline constexpr int IDC_NEWPAT_NO_DATE = 8580;
inline constexpr int IDC_NEWPAT_NO_TIME = 8581;
inline constexpr int IDC_NEWPAT_GDT = 1724;
inline constexpr int IDC_NEWPAT_CHOOSE_FOLDER = 1766;

// The folder browser of button 1766: the chosen folder, or empty when nothing was chosen.
using RecordingFolderChooser = std::function<std::filesystem::path(QWidget* parent)>;
// Sets the browser (empty: the system's folder dialog); returns the previous one.
HOLTERVIEW_EXPORT RecordingFolderChooser SetRecordingFolderChooser(RecordingFolderChooser chooser);

class HOLTERVIEW_EXPORT CDlgNewPatient : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgNewPatient(QWidget* parent = nullptr);
    ~CDlgNewPatient() override;

    // Before DoModal: adding a recording to the existing case whose record is given.
    void SetAddToExistingCase(const SDiagnosisInfo& existing);
    const SDiagnosisInfo& GetDiagnosisInfo() const { return m_info; }
    bool CardFound() const { return m_cardFound; }
    const std::filesystem::path& RecordingFolder() const { return m_folder; }
    bool NoCardShown() const { return m_noCardShown; }
    QLabel* StatusLine() const { return m_status; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    // Card inserted (0x8000) or removed (0x8004).
    void OnDeviceChange(uintptr_t event);
    // Compares the removable volumes with the last poll and reports a change as a card event.
    void PollMedia();

    // The validation of both store buttons; false leaves the dialog open.
    bool CheckInput();
    void OnStoreAndOpen();
    void OnStoreOnly();
    void OnReadCardAgain();
    void OnChooseFolder();
    void OnGdtPatient();
    void OnAgeModeChanged();

private:
    void ScanCard();
    // Reads the card's recording by its kind; false when nothing could be read.
    bool ReadRecording(bool atOpening);
    void InitCtrl();
    // Sex, patient type, age, height, weight and name from the case record.
    void ShowPatient();
    void ShowRecordingControls(bool shown);
    void SetStatus(const QString& text, bool red);
    void LoadDoctors();
    void CollectControls();
    bool CopyRecording();
    // The record as stored: the day-1 data file of a recording of several days.
    void UseDayOnePath(SDiagnosisInfo& info) const;
    int Message(const QString& text, const QString& caption, int layout = 0);

    std::filesystem::path m_folder;
    SDiagnosisInfo m_info;
    std::vector<SDoctorInfo> m_doctors;
    std::unique_ptr<CVelmoraDataBaseEx> m_database;
    bool m_birthFromCardPending = true;
    int m_cardKind = 0;
    bool m_cardWithoutRecording = false;
    bool m_noCardShown = false;
    int m_addToExisting = 0;
    bool m_copyWithoutCard = false;
    bool m_cardFound = false;

    CVelmoraEditEx* m_name = nullptr;
    CVelmoraEditEx* m_age = nullptr;
    CVelmoraEditEx* m_number = nullptr;
    CVelmoraEditEx* m_height = nullptr;
    CVelmoraEditEx* m_weight = nullptr;
    QComboBox* m_ageMode = nullptr;
    QComboBox* m_sex = nullptr;
    QComboBox* m_patientType = nullptr;
    QComboBox* m_heightUnit = nullptr;
    QComboBox* m_weightUnit = nullptr;
    QComboBox* m_doctor1 = nullptr;
    QComboBox* m_doctor2 = nullptr;
    QComboBox* m_paceType = nullptr;
    QDateEdit* m_birth = nullptr;
    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_mediaTimer = nullptr;
    std::unique_ptr<platform::RemovableMediaWatcher> m_watcher;
};
