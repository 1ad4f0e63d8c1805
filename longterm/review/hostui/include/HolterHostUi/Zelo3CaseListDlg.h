// CZelo3CaseListDlg: the modal dialog (template 8060) in which the user picks one recording of a
// Zelo 3 card. It lists the recordings the card's "EcgRecordList.txt" offers (folder, start, end,
// length) and on OK reads the chosen recording's "INFO.txt" into a case record. Calling order:
// construct, SetEcgFolder (the card or folder root + "ECG"), DoModal; on IDOK read GetFolderName
// and GetDiagnosisInfo. The recording's folder is then the "ECG" folder / the folder name.
#pragma once

#include <HolterHostUi/HolterHostUiExport.h>

#include <HolterHost/Zelo3Card.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QString>

#include <filesystem>
#include <vector>

class CVelmoraBTN;
class CXPGroupBox;
class QTableWidget;

inline constexpr unsigned IDD_ZELO3_CASE_LIST = 8060;
inline constexpr int IDC_ZELO3_LIST = 8572;
inline constexpr int IDC_ZELO3_GROUP = 8573;
inline constexpr unsigned IDS_ZELO3_TITLE = 361;

class HOLTERVIEW_EXPORT CZelo3CaseListDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The argument is not used: the dialog has no parent window.
    explicit CZelo3CaseListDlg(QWidget* parent = nullptr);
    ~CZelo3CaseListDlg() override;

    void SetEcgFolder(const std::filesystem::path& folder) { m_strPath = folder; }
    const std::filesystem::path& GetEcgFolder() const { return m_strPath; }
    QString GetFolderName() const { return m_strFolderName; }
    const SDiagnosisInfo& GetDiagnosisInfo() const { return m_info; }
    int GetSelectedRow() const { return m_nSelected; }
    QTableWidget* List() const { return m_list; }
    const std::vector<SZelo3Entry>& Entries() const { return m_entries; }

    // Fills the list from the list file (emptied first); rows for the recordings it offers.
    void LoadFileList(const std::filesystem::path& listFile);

    void OnInitDialog() override;

protected:
    // No row selected: the selection message, the dialog stays. Otherwise the chosen folder's
    // "INFO.txt" is read into the record and the dialog ends with IDOK, whatever the read gave.
    void OnBnClickedOk();
    // The OK (IDOK) and cancel (IDCANCEL) buttons.
    bool OnEvent(const platform::ui::KitEvent& event) override;
    // A click on the list: the clicked row, or -1 below the last row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* m_list = nullptr;
    std::filesystem::path m_strPath;
    QString m_strFolderName;
    int m_nSelected = -1;
    std::vector<SZelo3Entry> m_entries;
    SDiagnosisInfo m_info;
    CVelmoraBTN* m_btnOk = nullptr;
    CVelmoraBTN* m_btnCancel = nullptr;
    CXPGroupBox* m_group = nullptr;
};
