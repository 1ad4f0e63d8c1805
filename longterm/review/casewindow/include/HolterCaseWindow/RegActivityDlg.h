// CRegActivityDlg: the activity diary of the open case (template 7032). It lists the periods
// stored in the case's ".Act" file, lets the user add periods (start and end time of day and one
// of eight activities) and appends the added ones to the file on "save". Opened from the QRS
// review to enter periods (with that window to notify, message 1202, after a save) and from the
// patient page in view mode, which only lists the stored periods.
//
// The file is opened (and created empty when missing, in view mode too) when the dialog is set
// up and stays open until the dialog is destroyed. Lines read from the file cannot be deleted;
// added lines can, through the pop-up menu of a selected line (command 35071).
#pragma once

#include <HolterCaseWindow/ActivityFile.h>
#include <HolterCaseWindow/HolterCaseWindowExport.h>
#include <HolterPageParts/ActivityDiaryHook.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>
#include <QStringList>

#include <filesystem>
#include <vector>

class QListWidget;
class QTimeEdit;

inline constexpr unsigned IDD_REG_ACTIVITY = 7032;
inline constexpr int IDC_ACTIVITY_LINES = 6040;
inline constexpr int IDC_ACTIVITY_START = 6041;
inline constexpr int IDC_ACTIVITY_END = 6042;
inline constexpr int IDC_ACTIVITY_KIND = 6043;
inline constexpr int IDC_ACTIVITY_SAVE = 6044;
inline constexpr int IDC_ACTIVITY_GROUP1 = 6045;
inline constexpr int IDC_ACTIVITY_GROUP2 = 6046;
inline constexpr int IDC_ACTIVITY_GROUP3 = 6047;
inline constexpr int ID_ACTIVITY_DELETE = 35071;
// Texts: the eight activity names start at 7033.
inline constexpr unsigned IDS_ACTIVITY_FIRST_NAME = 7033;
inline constexpr unsigned IDS_ACTIVITY_CAPTION = 7024;
inline constexpr unsigned IDS_ACTIVITY_SAVE_QUESTION = 7041;
inline constexpr unsigned IDS_ACTIVITY_TITLE = 7042;
inline constexpr unsigned IDS_ACTIVITY_VIEW_TITLE = 7043;
inline constexpr unsigned IDS_ACTIVITY_SAVED = 7044;

class HOLTERVIEW_EXPORT CRegActivityDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The argument is not used: the dialog has no parent window.
    explicit CRegActivityDlg(QWidget* parent = nullptr);
    ~CRegActivityDlg() override;

    // Set by the caller before DoModal.
    void SetNotifyWindow(QWidget* window) { m_notify = window; }
    void SetViewMode(bool viewMode) { m_bViewMode = viewMode; }

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnMenuCommand(int commandId) override;

    // Button 1: the period of the two time pickers and the selected activity is added to the
    // list and to the periods to save. Nothing is validated.
    void OnAdd();
    // Button 6044: nothing in view mode; otherwise asks (7041), appends the added periods to
    // the file, notifies the window to notify, ends with IDOK and says so (7044).
    void OnSave();
    // Command 35071: removes the selected line when it shows a period added since the dialog
    // opened; a line read from the file stays.
    void OnDeleteSelected();

    QListWidget* Lines() const { return m_lines; }
    QTimeEdit* StartPicker() const { return m_start; }
    QTimeEdit* EndPicker() const { return m_end; }
    QListWidget* Activities() const { return m_activities; }
    const std::vector<SActivityPeriod>& AddedPeriods() const { return m_added; }
    const std::filesystem::path& FilePath() const { return m_path; }
    bool IsFileOpen() const { return m_file.IsOpen(); }

private:
    void OnSelectionChanged();
    void PlaceViewList();
    QString LineOf(const SActivityPeriod& period) const;

    CActivityFile m_file;
    std::filesystem::path m_path;
    QStringList m_names;
    std::vector<SActivityPeriod> m_added;
    QPointer<QWidget> m_notify;
    bool m_bViewMode = false;
    bool m_bInited = false;
    int m_storedLines = 0;
    QListWidget* m_lines = nullptr;
    QTimeEdit* m_start = nullptr;
    QTimeEdit* m_end = nullptr;
    QListWidget* m_activities = nullptr;
};
