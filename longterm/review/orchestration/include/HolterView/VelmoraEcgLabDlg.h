// CVelmoraEcgLabDlg: the stand-alone main window of the long-term review (template 1292). A
// full-screen dialog that lists the long-term cases of the local case database page by page:
// a title row (logo opening the about box, clock, minimise, close), a tool row of nine buttons,
// two query fields, the case list with a tick box a row, paging buttons with the page
// indicator, select-all and clear-selection boxes, the selection text and the version text.
//
// A host constructs it, runs DoModal and destroys it. While it exists it owns the long-term
// thread pool (started in OnInitDialog, stopped by the destructor) and the case database access
// object; the destructor then releases the long-term singletons (global parameters, data store
// and data access, result-file service, notification hub, analysis manager), so that a second
// window in the same process starts clean.
//
// The page size follows the height of the list and is never below 1. Query texts reach the
// database as patterns in which the user's "%", "_" and "\" match literally.
//
// A case opens from its row (double click, the open button, the context menu): a case without a
// recording is filled from a recorder card, a case of several days asks for the day, an analysed
// case is read back, one not analysed is analysed (automatically or through the analysis data
// dialog); then the module window shows it. Deleting a case removes only files inside its case
// folder, which must lie inside the data folder.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CVelmoraBTN;
class CVelmoraStatic;
class CVelmoraEditEx;
class CListCtrlCl;
class CVelmoraDataBaseEx;
class QCheckBox;
class QLabel;
class QMenu;
class QPoint;
class QTimer;

inline constexpr unsigned IDD_VELMORA_ECGLAB = 1292;
// Controls of template 1292.
inline constexpr int IDC_LAB_LEADPICTURE = 1000;
inline constexpr int IDC_LAB_REGISTER = 1001;
inline constexpr int IDC_LAB_CREATE = 1002;
inline constexpr int IDC_LAB_SETTING = 1003;
inline constexpr int IDC_LAB_EXIT = 1004;
inline constexpr int IDC_LAB_QUERY = 1007;
inline constexpr int IDC_LAB_ALL = 1008;
inline constexpr int IDC_LAB_OPEN = 1009;
inline constexpr int IDC_LAB_IMPORT = 1010;
inline constexpr int IDC_LAB_DELETE = 1011;
inline constexpr int IDC_LAB_EXPORT = 1012;
inline constexpr int IDC_LAB_QUERY_LABEL1 = 1013;
inline constexpr int IDC_LAB_LIST = 1015;
inline constexpr int IDC_LAB_QUERY_LABEL2 = 1016;
inline constexpr int IDC_LAB_QUERY_FIELD2 = 1020;
inline constexpr int IDC_LAB_LOGO = 1254;
inline constexpr int IDC_LAB_CLOCK = 1255;
inline constexpr int IDC_LAB_CLOSE = 1267;
inline constexpr int IDC_LAB_MINIMISE = 1268;
inline constexpr int IDC_LAB_FIRST_PAGE = 1280;
inline constexpr int IDC_LAB_PREV_PAGE = 1281;
inline constexpr int IDC_LAB_NEXT_PAGE = 1282;
inline constexpr int IDC_LAB_LAST_PAGE = 1283;
inline constexpr int IDC_LAB_PAGE_ENTRY = 1284;
inline constexpr int IDC_LAB_PAGE_INFO = 1285;
inline constexpr int IDC_LAB_GO_PAGE = 1286;
inline constexpr int IDC_LAB_SELECT_ALL = 1287;
inline constexpr int IDC_LAB_CANCEL_SELECTION = 1330;
inline constexpr int IDC_LAB_SELECTION_TEXT = 1331;
inline constexpr int IDC_LAB_VERSION = 1349;
inline constexpr int IDC_LAB_QUERY_FIELD1 = 1413;

// Messages other windows send to the case list.
inline constexpr uint32_t WM_LAB_SHOW_ALL = 1126;
inline constexpr uint32_t WM_LAB_REBUILD_COLUMNS = 1222;
inline constexpr uint32_t WM_LAB_CLEAR_SELECTION = 1235;
inline constexpr uint32_t WM_LAB_EXPORT_DELETE = 1163;
inline constexpr uint32_t WM_LAB_LOCK_STATE = 1177;

// Commands of the context menu and the day menu (day k of a case: 32778 + k).
inline constexpr int ID_LAB_OPEN_FOLDER = 32777;
inline constexpr int ID_LAB_DAY_FIRST = 32779;

// Texts.
inline constexpr unsigned IDS_LAB_EXIT_QUESTION = 102;
inline constexpr unsigned IDS_LAB_QUERY_FAILED = 125;
inline constexpr unsigned IDS_LAB_EXIT_CAPTION = 126;
inline constexpr unsigned IDS_LAB_NOT_ANALYSED = 200;
inline constexpr unsigned IDS_LAB_NOT_PRINTED = 201;
inline constexpr unsigned IDS_LAB_BAD_PAGE = 202;
inline constexpr unsigned IDS_LAB_SELECTION = 322;
inline constexpr unsigned IDS_LAB_VERSION = 338;
inline constexpr unsigned IDS_LAB_NO_CASE_CHOSEN = 128;
inline constexpr unsigned IDS_LAB_DAY_ITEM = 130;
inline constexpr unsigned IDS_LAB_NO_DATA_FILE = 131;
inline constexpr unsigned IDS_LAB_NO_FOLDER = 153;
inline constexpr unsigned IDS_LAB_RESULT_CAPTION = 301;
inline constexpr unsigned IDS_LAB_RESULT_VERSION = 323;
inline constexpr unsigned IDS_LAB_TOO_SHORT = 357;
inline constexpr unsigned IDS_LAB_NO_BEATS = 358;
inline constexpr unsigned IDS_LAB_DELETE_CAPTION = 114;
inline constexpr unsigned IDS_LAB_DELETE_QUESTION = 150;
inline constexpr unsigned IDS_LAB_NOTHING_TO_DELETE = 151;
inline constexpr unsigned IDS_LAB_SELECTION_CAPTION = 152;
inline constexpr unsigned IDS_LAB_CASE_LOCKED = 129;
inline constexpr unsigned IDS_LAB_NOTHING_TO_EXPORT = 183;

// Seconds a recording needs for the automatic analysis.
inline constexpr int64_t kAutoAnalysisMinSeconds = 300;

// One item of the day menu of a case of several days.
struct SDayMenuItem {
    int command = 0;
    int64_t from = 0;  // long-term times
    int64_t to = 0;
    QString text;
};

// Deletes the files of a case (its data, day and result files, day folders, side files and the
// case folder when it is then empty). The case folder follows the case-folder rule from the data
// file path in either form (one-day path or day-1 path); it must lie inside `dataFolder`, else
// nothing is deleted. True when the case folder was found inside the data folder.
HOLTERVIEW_EXPORT bool DeleteCaseFiles(const SDiagnosisInfo& info, const std::filesystem::path& dataFolder);
// The case folder of a case when it is an existing folder inside `dataFolder`; empty otherwise.
HOLTERVIEW_EXPORT std::filesystem::path CaseFolderInside(const SDiagnosisInfo& info,
                                                        const std::filesystem::path& dataFolder);

class HOLTERVIEW_EXPORT CVelmoraEcgLabDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CVelmoraEcgLabDlg(QWidget* parent = nullptr);
    ~CVelmoraEcgLabDlg() override;

    // Every release the destructor makes, by name in its order, goes to the observer (tests).
    using ReleaseObserver = std::function<void(const std::string&)>;
    static ReleaseObserver SetReleaseObserver(ReleaseObserver observer);

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool OnClose() override;
    // Deletes the case database access object, stops the clock; runs once.
    void DestroyWindow();

    // --- frame ---
    void OnBnClickedExit();
    void OnBnClickedLeadpicture();
    void OnBnClickedRegister();
    void OnBnClickedSeting();
    void OnBnClickedButtonLogo();
    void OnTimer();

    // --- list, pages and selection ---
    void InitListCtrl();
    void UpdatePatientList();
    void ShowPatientListRow(int row);
    void UpdatePatientListTime();
    bool SortList(int kind, int direction);
    void CalcPage();
    void OnColumnClick(int column);
    void OnListClick();
    void OnBnClickedQuery();
    void OnBnClickedAll();
    void OnUpdatePatientListAll();
    void OnBnClickedBtnFirstPage();
    void OnBnClickedBtnPrePage();
    void OnBnClickedBtnNextPage();
    void OnBnClickedBtnLastPage();
    void OnBnClickedBtnJumpPage();
    void OnBnClickedBtnPageInfo();
    void OnEnKillfocusEditPageInfo();
    void OnBnClickedCheckSelallEcgdlg();
    void OnBnClickedCheckCancelselEcg();
    void OnSetSelState(int tick, int row);
    void OnExportCanselSelCase();
    bool IsSelPage() const;

    // --- opening a case ---
    void OnNMDblclkListPatientlist(int row);
    void OnBnClickedPopcases();
    void OnNMRclickListPatientlist(int row, const QPoint& globalPos);
    // Opens the selected case's folder on the desktop.
    void OnIndirector();
    // Day commands; false for every other command.
    bool OnCommand(int command);
    void ShowModules(int index);
    // `path` (a whole-case path) becomes the path of day `day` + 1.
    static void GetDaysDataPath(std::string& path, int day);
    void OnUpdatePatientLockState(int row);
    void StartAutoAnalisis(SDiagnosisInfo& info);
    void FinishAutoAnalisis(SDiagnosisInfo& info);
    // The day menu of page case `index`.
    std::vector<SDayMenuItem> DayMenuItems(int index);
    // Re-reads page case `index` from the case database and shows its row again.
    void UpdateListOneItem(int index);

    // --- case commands ---
    void OnBnClickedCreatcases();
    void CopyDataByExistCase(int index);
    void OnBnClickedImportcases();
    void OnBnClickedExpotrcases();
    void OnBnClickedDeletecases();
    void OnExportDeleteCase();
    void DeleteCases(const std::set<std::string>& caseIds, int flag);
    // The export list of cases: a case of n >= 2 days n times, with day paths.
    static std::vector<SDiagnosisInfo> ExportDays(const std::vector<SDiagnosisInfo>& cases);

    // Replaceable for tests: how a popup menu is run (default: at the cursor) and how a folder
    // is opened on the desktop (default: the desktop's opener).
    using PopupRunner = std::function<int(QMenu& menu, const QPoint& at)>;
    static PopupRunner SetPopupRunner(PopupRunner runner);
    using FolderOpener = std::function<bool(const std::filesystem::path& folder)>;
    static FolderOpener SetFolderOpener(FolderOpener opener);
    // The new-patient dialog run for a new case (`existing` null) or for an existing case
    // without recording; returns how it ended.
    using NewPatientRunner = std::function<int(QWidget* parent, const SDiagnosisInfo* existing)>;
    static NewPatientRunner SetNewPatientRunner(NewPatientRunner runner);
    // The import and export dialog: mode 1 import, 0 export with the case days.
    using TransferRunner = std::function<int(QWidget* owner, int mode, const std::vector<SDiagnosisInfo>& days)>;
    static TransferRunner SetTransferRunner(TransferRunner runner);

    // --- skin, language and theme ---
    void InitUI();
    void UpdateWindowStrings();
    void UpdateWindowTheme();

    // --- state, for the host and tests ---
    const std::vector<SDiagnosisInfo>& PageCases() const { return m_pageCases; }
    const std::vector<int>& ColumnKinds() const { return m_columnKinds; }
    const std::set<std::string>& Selection() const { return m_selection; }
    int PageIndex() const { return m_pageIndex; }
    int PageCountValue() const { return m_pageCount; }
    int PageSize() const { return m_pageSize; }
    long TotalCount() const { return m_total; }
    int SelectedRow() const { return m_selectedRow; }
    int SortDirection() const { return m_sortDirection; }
    bool SelectAllState() const { return m_selectAll; }
    const std::string& DatePatternText() const { return m_datePattern; }
    CListCtrlCl* List() const { return m_list; }
    CVelmoraBTN* Button(int id) const;
    CVelmoraStatic* QueryLabel(int id) const;
    CVelmoraEditEx* Edit(int id) const;
    QCheckBox* CheckBox(int id) const;
    QLabel* Label(int id) const;
    bool ThreadPoolStarted() const { return m_poolStarted != 0; }
    // The window's background colour (COLORREF) and the logo file loaded ("" when none).
    COLORREF BackColour() const { return m_backColour; }
    const QString& LogoFile() const { return m_logoFile; }

protected:
    // Enter and Escape never close the window (Enter in a query field or the page-number entry
    // runs its command); OnOK and OnCancel ask as the exit button does.
    void keyPressEvent(QKeyEvent* event) override;
    void OnOK() override;
    void OnCancel() override;
    // Hidden: no row is selected any more.
    void hideEvent(QHideEvent* event) override;
    // Every size change lays the controls out again (and so sets the page size).
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindControls();
    void LayoutControls(int width, int height);
    // One page load (page cases emptied first); 0 on success.
    int LoadPage(int pageIndex);
    // After a paging command changed the page index: load, fill, indicator, untick 1287.
    void GoToPage(int pageIndex);
    // Query and show all: the selection cleared, page 0 loaded, counted and shown.
    void ReloadFirstPage();
    void AfterPaging();
    void SetPageIndicator();
    void SetSelectionText();
    void SetVersionText();
    void SetAllTicks(int tick);
    bool AllTicked() const;
    void ReadDateFormat();
    void AddShownColumns();
    void LoadLogo();
    void ApplyTheme();
    void SetButtonPictures(int id, const QString& background, const QString& icon, bool separator);
    void ReloadPictures();
    void SetQueryLabelTexts();
    std::string NotAnalysedText() const;
    int RunPopup(QMenu& menu, const QPoint& at);
    // The page index of the row whose first column shows number n; -1 outside the page.
    int PageIndexOfRow(int row) const;
    void OpenPageCase(int index);
    // After the module window of page case `index`: the open case (with the conclusion, the print
    // time and what its pages changed) is stored with the whole-case paths of `whole`, and the
    // page case becomes the stored record.
    void StoreOpenCase(int index, const SDiagnosisInfo& whole);
    int PageIndexOfCase(const std::string& caseId) const;
    std::filesystem::path DataFolder() const;

    // Controls of the layout (children of the window).
    CVelmoraBTN* m_buttons[21] = {};
    CVelmoraStatic* m_label1 = nullptr;
    CVelmoraStatic* m_label2 = nullptr;
    CVelmoraEditEx* m_query1 = nullptr;
    CVelmoraEditEx* m_pageEntry = nullptr;
    CVelmoraEditEx* m_query2 = nullptr;
    CListCtrlCl* m_list = nullptr;
    QCheckBox* m_selectAllBox = nullptr;
    QCheckBox* m_cancelBox = nullptr;
    std::vector<int> m_columnKinds;
    std::vector<SDiagnosisInfo> m_pageCases;
    std::unique_ptr<CVelmoraDataBaseEx> m_db;
    int m_sortDirection = 0;
    int m_currentIndex = 0;
    std::string m_queryText1, m_queryText2;
    SDiagnosisInfo m_currentCase;
    std::string m_datePattern;
    QString m_selectionPattern;
    int m_pageIndex = 1;
    int m_pageCount = 100;
    int m_pageSize = 20;
    bool m_pageEntryShown = false;
    bool m_selectAll = false;
    long m_total = 0;
    int m_selectedRow = -1;
    std::set<std::string> m_selection;
    long m_poolStarted = 0;
    QTimer* m_clock = nullptr;
    bool m_destroyed = false;
    COLORREF m_backColour = 0xFCF6EE;
    QString m_logoFile;
};
