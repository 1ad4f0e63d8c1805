// The patient information page of the module window (module 1, template 8016): the patient,
// the case and the recording of the open case on three read-only sub-pages, of which only the
// recording's start date and time can be corrected, and a row of three buttons: save, new
// analysis and the activity diary. With client type 0 (no editing right) only the diary button
// is shown.
//
// Saving stores a corrected start time in the case database through the open case, so that it
// is there again when the case is next opened.
#pragma once

#include <HolterCaseWindow/HolterCaseWindowExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <vector>

class CVelmoraBTN;
class QComboBox;
class QDateEdit;
class QTimeEdit;

inline constexpr unsigned IDD_PATIENT_INFO_MAIN = 8016;
inline constexpr unsigned IDD_PATIENT_INFO = 8000;
inline constexpr unsigned IDD_CASE_INFO = 8006;
inline constexpr unsigned IDD_RECORD_INFO = 8007;
inline constexpr int IDC_PATIENT_SAVE = 8531;
inline constexpr int IDC_PATIENT_NEW_ANALYSIS = 8532;
inline constexpr int IDC_PATIENT_DIARY = 8574;
// Patient sub-page.
inline constexpr int IDC_PATIENT_NAME = 8500;
inline constexpr int IDC_PATIENT_SEX = 8501;
inline constexpr int IDC_PATIENT_TYPE = 8511;
inline constexpr int IDC_PATIENT_AGE_MODE = 8548;
inline constexpr int IDC_PATIENT_AGE = 8502;
inline constexpr int IDC_PATIENT_BIRTH = 8552;
inline constexpr int IDC_PATIENT_HEIGHT = 8503;
inline constexpr int IDC_PATIENT_HEIGHT_UNIT = 8553;
inline constexpr int IDC_PATIENT_WEIGHT = 8504;
inline constexpr int IDC_PATIENT_WEIGHT_UNIT = 8555;
inline constexpr int IDC_PATIENT_GROUP = 8510;
// Case sub-page.
inline constexpr int IDC_CASE_NUMBER = 8513;
inline constexpr int IDC_CASE_CLINICAL = 8514;
inline constexpr int IDC_CASE_REPORT_DOCTOR = 8516;
inline constexpr int IDC_CASE_ADVICE_DOCTOR = 8517;
inline constexpr int IDC_CASE_DOCTOR_BUTTON = 8518;
inline constexpr int IDC_CASE_GROUP = 8544;
// Recording sub-page.
inline constexpr int IDC_RECORD_DATE = 8519;
inline constexpr int IDC_RECORD_TIME = 8520;
inline constexpr int IDC_RECORD_VLP = 8566;
inline constexpr int IDC_RECORD_DEVICE = 8567;
inline constexpr int IDC_RECORD_LEADS = 8568;
inline constexpr int IDC_RECORD_RATE = 8569;
inline constexpr int IDC_RECORD_PACE = 8570;
inline constexpr int IDC_RECORD_LENGTH = 8571;
inline constexpr int IDC_RECORD_LIST = 8576;
inline constexpr int IDC_RECORD_GROUP = 8545;
// Texts.
inline constexpr unsigned IDS_PATIENT_SAVED = 8026;
inline constexpr unsigned IDS_PATIENT_SAVED_CAPTION = 8033;
inline constexpr unsigned IDS_PATIENT_NEW_ANALYSIS = 8023;
inline constexpr unsigned IDS_PATIENT_NEW_ANALYSIS_CAPTION = 8030;
inline constexpr unsigned IDS_RECORD_NOT_LAST_DAY = 8054;

// The patient sub-page (template 8000).
class HOLTERVIEW_EXPORT CDlgPatienInfo : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgPatienInfo(QWidget* parent);
    ~CDlgPatienInfo() override;
    void OnInitDialog();
    // The page into `patient` (the stored birth date stays); empty height and weight become 0.
    bool GetPatientInfo(SPatientInfo& patient);
};

// The case sub-page (template 8006).
class HOLTERVIEW_EXPORT CDlgCaseInfo : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgCaseInfo(QWidget* parent);
    ~CDlgCaseInfo() override;
    void OnInitDialog();
    // The doctors of the case database into both doctor lists, the case's doctors selected.
    void FillDoctorLists();
    // Patient number, clinical information and the two doctors into `info`; always true.
    bool GetCaseInfo(SDiagnosisInfo& info);

private:
    std::vector<SDoctorInfo> m_doctors;
    SDiagnosisInfo m_info;
};

// The recording sub-page (template 8007).
class HOLTERVIEW_EXPORT CDlgRecordInfo : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgRecordInfo(QWidget* parent);
    ~CDlgRecordInfo() override;
    void OnInitDialog();
    // The start date and time of the pickers into `record`.
    void GetRecordInfo(SRecordInfo& record);
    // The text of the recording length (8571) for a recording of `seconds` seconds over `days`
    // days, the day `currentDay` selected.
    static QString LengthText(int64_t seconds, int days, int currentDay);
};

class HOLTERVIEW_EXPORT CDlgPatientInfoMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgPatientInfoMain(QWidget* parent);
    ~CDlgPatientInfoMain() override;

    void OnInitDialog();
    // Creates and places the three sub-pages and the button row.
    void CreateSubWnd();
    // Destroys the case, patient and recording sub-pages, in this order.
    void DestroyWindow();

    void OnSave();
    void OnNewAnalysis();
    void OnActivityDiary();

    CDlgPatienInfo* PatientPage() const { return m_pPatient; }
    CDlgCaseInfo* CasePage() const { return m_pCase; }
    CDlgRecordInfo* RecordPage() const { return m_pRecord; }
    CVelmoraBTN* Button(int id) const;
    const SDiagnosisInfo& WorkingCopy() const { return m_info; }

protected:
    // The sub-pages and buttons stay centred in the page's width.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the three sub-pages one below the other, centred, and the button row below them.
    void PlaceSubWnds();

    CDlgPatienInfo* m_pPatient = nullptr;
    CDlgCaseInfo* m_pCase = nullptr;
    CDlgRecordInfo* m_pRecord = nullptr;
    SDiagnosisInfo m_info;
};
