// CDlgNewPatientQuenta: the network new-patient dialog (template 327). In network mode the
// recording on a recorder card becomes the case of a workstation examination: the dialog shows
// the recording's data, may read the card again and lets the start date and time be corrected;
// then it copies the recording into the case folder <data>/Holter File/<id>/ named by the
// examination's check-list id and either stores the case ("save only", 1336) or goes on to the
// beat check of the new recording and the analysis data dialog ("copy and analyse", 1335).
//
// The beat check is a seam (SetNewRecordingQrsCheck; the loaded module sets the QRS review);
// while none is set, button 1335 stays disabled and "save only" works. A close by the window
// manager ends the dialog with Cancel.
// Card insertion and removal come from the removable-media provider, polled by the dialog.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <IHolter.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ExamFiles.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QDateEdit;
class QTimeEdit;
class QTimer;

namespace platform {
class RemovableMediaWatcher;
}

inline constexpr unsigned IDD_NEW_PATIENT_QUENTA = 327;
inline constexpr int IDC_NETPAT_DATE = 1332;
inline constexpr int IDC_NETPAT_TIME = 1333;
inline constexpr int IDC_NETPAT_FIND = 1334;
inline constexpr int IDC_NETPAT_ANALYSE = 1335;
inline constexpr int IDC_NETPAT_SAVE = 1336;
inline constexpr int IDC_NETPAT_GROUP = 1337;
inline constexpr int IDC_NETPAT_STATUS = 1338;
inline constexpr int IDC_NETPAT_LEADS = 1339;
inline constexpr int IDC_NETPAT_RATE = 1341;
inline constexpr int IDC_NETPAT_PACE = 1342;
inline constexpr int IDC_NETPAT_LENGTH = 1343;
inline constexpr int IDC_NETPAT_RECORDER = 1344;
inline constexpr int IDC_NETPAT_VLP = 1345;
// The beat check's request to discard the new recording (WM_USER + 177).
inline constexpr uint32_t WM_DISCARD_NEW_RECORDING = 1201;
// Device-change codes of the card events.
inline constexpr uintptr_t kDeviceArrival = 0x8000;
inline constexpr uintptr_t kDeviceRemoveComplete = 0x8004;

// The beat check of a new recording, run modally with `owner` as the window that receives the
// discard message 1201; returns IDOK or IDCANCEL.
using NewRecordingQrsCheck = std::function<int(QWidget* owner)>;
// Sets the check (empty: none); returns the previous one.
HOLTERVIEW_EXPORT NewRecordingQrsCheck SetNewRecordingQrsCheck(NewRecordingQrsCheck check);

// The analysis data dialog run on a copy of the case record; replaceable for tests.
using NewRecordingAnalysisSetup = std::function<void(const SDiagnosisInfo& info, QWidget* parent)>;
HOLTERVIEW_EXPORT NewRecordingAnalysisSetup SetNewRecordingAnalysisSetup(NewRecordingAnalysisSetup setup);

class HOLTERVIEW_EXPORT CDlgNewPatientQuenta : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgNewPatientQuenta(QWidget* parent = nullptr);
    ~CDlgNewPatientQuenta() override;

    void SetCheckListID(const std::string& id) { m_checkListId = id; }
    const std::string& GetCheckListID() const { return m_checkListId; }
    void SetSDiagnInfo(const SDiagnosisInfo& info) { m_info = info; }
    const SDiagnosisInfo& GetDiagnosisInfo() const { return m_info; }
    void SetDayCount(int days) { m_dayCount = days; }
    void GetFileInfo(std::vector<tagFileInfo>& files) const { files = m_files; }
    // The case record as the examination's records (the field mask goes back to the caller,
    // seeded with its value) and the file list.
    void GetHolterNetStructs(tagECGCheckList& checkList, tagECGPatient& patient, tagDeviceSet& deviceSet,
                             uint32_t& mask, std::vector<tagFileInfo>& files, tagECGResult& result) const;
    // Looks for the card; whether one was found.
    bool CheckPatientExist();
    // Removes the files and the case folder of a freshly copied case (the open case's path).
    void DeleteCaseFile(const SDiagnosisInfo& info);

    // The card folder and kind of the last search (0 ini, 2 set-up file, 4 Zelo 3).
    const std::filesystem::path& RecordingFolder() const { return m_folder; }
    bool CardPresent() const { return m_cardPresent; }
    QLabel* StatusLine() const { return m_status; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // A close by the window manager cancels: nothing was stored.
    bool OnClose() override;
    // Card inserted (kDeviceArrival) or removed (kDeviceRemoveComplete).
    void OnDeviceChange(uintptr_t event);
    // Compares the removable volumes with the last poll and reports a change as a card event.
    void PollMedia();

    void OnBnClickedButtonFindDevice();
    void OnBnClickedButtonStartAnalysis();
    void OnBnClickedButtonExit();

private:
    void CheckDevice();
    void ReadCard();
    void InitCtrl();
    bool CheckValid();
    bool CopyDataFile();
    void BuildFileList();
    void Message(unsigned textId, const QString& argument = QString(), unsigned captionId = 0);

    bool m_cardPresent = true;
    std::filesystem::path m_folder;
    SDiagnosisInfo m_info;
    int m_dayCount = 1;
    int m_recorderKind = 0;
    std::string m_checkListId;
    std::vector<tagFileInfo> m_files;

    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_mediaTimer = nullptr;
    std::unique_ptr<platform::RemovableMediaWatcher> m_watcher;
};
