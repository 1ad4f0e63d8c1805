// CModules: the window of an open long-term case (template 1294). On the left it hosts one of
// nine module pages; on the right a column of twelve buttons selects the module, opens the
// analysis-module panel or the analysis settings, or closes the case; below them a note and a
// disk gauge show how full the file system holding the case is.
//
// Calling order of the opener: the case is current in CPatientManager and its results are loaded;
// construct, SetDiagnosisInfo, DoModal, destroy. The window ends only through the close procedure
// (OnReturn: the return button, the title-bar exit button and a close by the window manager),
// message 1148 or a new analysis that leaves the case without results. While it exists it is the
// module window of the notification hub: message 1197 refreshes the current module.
#pragma once

#include <HolterCaseWindow/HolterCaseWindowExport.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>  // WM_HOLTER_CLOSE_TO_LIST
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/WindowPoster.h>

#include <CaseRecords.h>

#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>

class CVelmoraBTN;
class CVelmoraProCtrl;
class QLabel;

inline constexpr unsigned IDD_MODULES = 1294;
// The buttons of the column.
inline constexpr int IDC_MODULE_HB_HISTOGRAM = 52778;
inline constexpr int IDC_MODULE_PATIENT = 1048;
inline constexpr int IDC_MODULE_TEMPLATE = 1049;
inline constexpr int IDC_MODULE_EVENT = 1050;
inline constexpr int IDC_MODULE_PAGE_SCAN = 1053;
inline constexpr int IDC_MODULE_SEGMENT = 1057;
inline constexpr int IDC_MODULE_SUMMARY = 1054;
inline constexpr int IDC_MODULE_REPORT = 1055;
inline constexpr int IDC_MODULE_RETURN = 1056;
inline constexpr int IDC_MODULE_ANALYSIS_PANEL = 1208;
inline constexpr int IDC_MODULE_SETTINGS = 1227;
inline constexpr int IDC_MODULE_PLOT = 1058;
inline constexpr int IDC_MODULE_NOTE = 1196;
inline constexpr int IDC_MODULE_GAUGE = 1198;
inline constexpr int kModuleButtonCount = 12;
// Messages.
inline constexpr uint32_t WM_HOLTER_SHOW_LIST = 1126;
inline constexpr uint32_t WM_HOLTER_REBUILD_PAGES = 1161;
inline constexpr uint32_t WM_HOLTER_DATA_CHANGED = kHolterRefreshMessage;
inline constexpr uint32_t WM_HOLTER_PAGE_INFO = 1228;
inline constexpr uint32_t WM_HOLTER_STOP_PLAY = 1229;
// Texts.
inline constexpr unsigned IDS_MODULES_TITLE = 253;
inline constexpr unsigned IDS_MODULES_CLOSE_QUESTION = 155;
inline constexpr unsigned IDS_MODULES_CLOSE_CAPTION = 126;

class HOLTERVIEW_EXPORT CModules : public CVelmoraModalBaseDlg, public IHolterRefreshReceiver {
    Q_OBJECT

public:
    // `owner` is not a parent window: it only receives message 1126 on message 1148.
    explicit CModules(QWidget* owner = nullptr);
    ~CModules() override;

    // Keeps a copy of the case record and sets the title to text 253.
    void SetDiagnosisInfo(const SDiagnosisInfo& info);
    // Title = text 254, U+FF0D, `name`.
    void SetPatientTitle(const QString& name);

    void ShowModule(int module);
    void HideModule(int module);
    void UpdateModule(int module);
    // A press of a module button: nothing when `module` is current; otherwise the current
    // module is hidden and `module` refreshed and shown (modules 1 and 8 shown directly).
    void SwitchModule(int module);
    // The close procedure.
    void OnReturn();
    // Ends the window without the close procedure's question (a new analysis that left the
    // case without results); the temporary beat file is deleted.
    void EndAtOnce();
    // The analysis-module panel; it exists only when a runner is set (SetAnalysisPanelRunner).
    void OnAnalysisModules();
    // Destroys the pages, re-reads the settings and leaves the hub. Runs once (also from the
    // destructor).
    void DestroyWindow();

    void InitModuleButtons();
    static void InitModuleButton(CVelmoraBTN& button, const QString& background, const QString& icon);

    int CurrentModule() const { return m_nCurModule; }
    // The module shown first: the template page, or the first module with a page when the
    // template module has none.
    static int FirstModule();
    IModulePage* Page(int module) const;
    CVelmoraBTN* ModuleButton(int controlId) const;
    const SDiagnosisInfo& DiagnosisInfo() const { return m_diagnosisInfo; }
    // The rectangle the pages take: x 1 .. W-151, y 33 .. H-1.
    QRect PageRect() const;

    // The panel of button 1208, run modally: the analysis-module panel by default; with none
    // the button is disabled.
    using AnalysisPanelRunner = std::function<void(CModules& window)>;
    static AnalysisPanelRunner SetAnalysisPanelRunner(AnalysisPanelRunner runner);

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // A close by the window manager runs the close procedure (the window stays on Cancel).
    bool OnClose() override;

    // The hub's refresh request; from another thread it is posted to the window's own thread.
    void OnHolterRefresh() override;
    void OnHolterClose() override;

protected:
    // The title-bar exit button: the close procedure.
    void OnBnClickedModalExitBtn() override;
    // Enter and Escape do nothing.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnRebuildPages();
    void RunPendingAnalyses(int module);
    void RefreshDirtyPage(int module);
    void DestroyPage(int module);
    void SetButtonLook(int module, bool selected);
    void SetModuleTitle(unsigned textId, const QString& extra, const QString& icon);
    void LayoutColumn(int width, int height);
    void InitShownLeads();

    SDiagnosisInfo m_diagnosisInfo;
    QPointer<QWidget> m_owner;
    std::array<std::unique_ptr<IModulePage>, kModuleCount + 1> m_pages;
    CVelmoraProCtrl* m_gauge = nullptr;
    QLabel* m_note = nullptr;
    int m_nCurModule = MODULE_TEMPLATE;
    bool m_bInited = false;
    bool m_bDestroyed = false;
    // A refresh that arrives while one runs (an analysis behind its progress dialog) waits.
    bool m_bUpdating = false;
    bool m_bRefreshPending = false;
    // Posts to this window from any thread (made on the window's thread).
    platform::WindowPoster m_poster;
};
