// CImpAndExpDataDlg: the modal dialog (template 281) of the stand-alone case list that backs
// cases up into case packages and imports packages as new cases. In export mode it writes the
// case days given by the caller into the backup folder; in import mode it lists the packages of
// the backup folder, one row per case, and imports the ticked rows as new case folders under the
// data folder. The backup folder ("DataBackupPath") and the two delete options
// ("DeleteImportFile", "DeleteExportFile") live in section "GlobeParam" of the lab ini.
//
// Messages to the owner window (the case list), posted: 1126 after a case was imported, and
// after the last case day was exported 1163 (delete the exported cases) when box 1404 is ticked
// and every package was written whole and holds the case files, else 1235 (clear the selection).
// A package is deleted after an import only when every day of its case was imported whole.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CVelmoraBTN;
class CXPGroupBox;
class COleDateTime;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

inline constexpr unsigned IDD_IMP_AND_EXP_DATA = 281;
inline constexpr int IDC_IMPEXP_LABEL = 1259;
inline constexpr int IDC_IMPEXP_FOLDER = 1260;
inline constexpr int IDC_IMPEXP_BROWSE = 1261;
inline constexpr int IDC_IMPEXP_LIST = 1262;
inline constexpr int IDC_IMPEXP_GROUP = 1263;
inline constexpr int IDC_IMPEXP_DEFAULT = 1264;
inline constexpr int IDC_IMPEXP_ACTION = 1265;
inline constexpr int IDC_IMPEXP_DELETE_IMPORT = 1403;
inline constexpr int IDC_IMPEXP_DELETE_EXPORT = 1404;
inline constexpr int IDC_IMPEXP_TICK_ALL = 1405;
inline constexpr int IDC_IMPEXP_OPEN_FOLDER = 1741;
inline constexpr int ID_IMPEXP_MENU_OPEN = 32777;

inline constexpr uint32_t WM_IMPEXP_SHOW_LIST = 1126;
inline constexpr uint32_t WM_IMPEXP_DELETE_CASES = 1163;
inline constexpr uint32_t WM_IMPEXP_CLEAR_SELECTION = 1235;

class HOLTERVIEW_EXPORT CImpAndExpDataDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The owner gets the messages; the dialog itself has no parent window.
    explicit CImpAndExpDataDlg(QWidget* owner = nullptr);
    ~CImpAndExpDataDlg() override;

    // Set by the caller before DoModal.
    void SetTitleText(const QString& title) { m_strTitle = title; }
    void SetFolderLabel(const QString& label) { m_strLabel = label; }
    void SetActionText(const QString& text) { m_strAction = text; }
    void SetGroupText(const QString& text) { m_strGroup = text; }
    void SetMode(int mode) { m_nMode = mode; }  // 1 import, 0 export
    void SetExportCases(std::vector<SDiagnosisInfo> days) { m_exportCases = std::move(days); }

    // Replaceable for tests: the clock of the case-folder stamps, the question whether a case is
    // already in the case database, and the desktop opener of folders.
    void SetClock(std::function<COleDateTime()> clock);
    void SetCaseExistsCheck(std::function<bool(const SDiagnosisInfo&)> exists) { m_caseExists = std::move(exists); }
    // Stores an imported case (default: the case database's InsertImportCase); false when it
    // was not stored, the case's new folder is then removed again.
    void SetCaseStore(std::function<bool(SDiagnosisInfo&)> store) { m_storeCase = std::move(store); }
    void SetFolderOpener(std::function<bool(const std::filesystem::path&)> opener) { m_openFolder = std::move(opener); }

    int GetMode() const { return m_nMode; }
    const std::string& GetBackupFolder() const { return m_currentFolder; }
    const std::string& GetDefaultFolder() const { return m_defaultFolder; }
    const std::vector<SDiagnosisInfo>& ListedCases() const { return m_listed; }
    const std::vector<uint64_t>& ListedSizes() const { return m_listedSizes; }
    QTableWidget* List() const { return m_list; }
    bool IsRowTicked(int row) const;

    void OnInitDialog() override;

    // The dialog's actions, as its controls run them.
    void FillList();
    void ChooseFolder(const std::string& folder);  // the folder browser's choice (empty: kept)
    void OnBnClickedDefaultFolder();
    void OnBnClickedAction();
    void OnBnClickedOpenFolder();
    void OnTickAll();
    // A click on row `row` of the list; `onCheckBox` when it hit the row's check box.
    void OnListClick(int row, bool onCheckBox);

protected:
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpBackupFolder();
    void ShowDefaultButton();
    void SetTick(int row, bool ticked);
    void Import();
    void Export();
    void Post(uint32_t message);

    QWidget* m_owner = nullptr;
    QTableWidget* m_list = nullptr;
    QString m_strTitle;
    QString m_strLabel;
    std::string m_defaultFolder;
    std::string m_currentFolder;
    QString m_strAction;
    QString m_strGroup;
    int m_nMode = 0;
    std::vector<SDiagnosisInfo> m_exportCases;
    std::vector<SDiagnosisInfo> m_listed;
    std::vector<uint64_t> m_listedSizes;
    std::vector<std::string> m_listedPaths;
    CVelmoraBTN* m_buttons[5] = {};
    QCheckBox* m_deleteImport = nullptr;
    QCheckBox* m_deleteExport = nullptr;
    QCheckBox* m_tickAll = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    CXPGroupBox* m_group = nullptr;
    bool m_firstRow = true;
    std::function<COleDateTime()> m_clock;
    std::function<bool(const SDiagnosisInfo&)> m_caseExists;
    std::function<bool(SDiagnosisInfo&)> m_storeCase;
    std::function<bool(const std::filesystem::path&)> m_openFolder;
};
