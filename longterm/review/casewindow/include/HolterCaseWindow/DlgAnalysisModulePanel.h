// CDlgAnalysisModulePanel: the full-screen modal window of the special analyses of the open case
// (template 283). A column of module buttons on the right chooses one of eleven pages (QT, ST,
// events, short-term HRV, AF, HRT, TWA, long-term HRV, DC, SAECG, FCG), made through the panel's
// page registry the first time its module is chosen and kept until the panel closes; two more
// buttons open the analysis settings and close the panel. Before a page shows, the analyses it
// depends on that are still pending run and a stale page is refreshed. While the panel exists it
// is the analysis panel of the notification hub: message 1197 repeats this for the page on show.
#pragma once

#include <HolterCaseWindow/HolterCaseWindowExport.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <array>
#include <memory>

class CVelmoraBTN;

inline constexpr unsigned IDD_ANALYSIS_MODULE_PANEL = 283;
// The buttons (module buttons in the panel's module order, then settings and close).
inline constexpr int IDC_PANEL_QT = 1218;
inline constexpr int IDC_PANEL_ST = 1211;
inline constexpr int IDC_PANEL_EVENT = 1219;
inline constexpr int IDC_PANEL_HRV_SHORT = 1220;
inline constexpr int IDC_PANEL_AF = 1209;
inline constexpr int IDC_PANEL_HRT = 1210;
inline constexpr int IDC_PANEL_TWA = 1212;
inline constexpr int IDC_PANEL_HRV_LONG = 1213;
inline constexpr int IDC_PANEL_DC = 1214;
inline constexpr int IDC_PANEL_SAECG = 1215;
inline constexpr int IDC_PANEL_FCG = 1216;
inline constexpr int IDC_PANEL_CLOSE = 1217;
inline constexpr int IDC_PANEL_SETTINGS = 1228;
inline constexpr int kPanelButtonCount = 13;
// The refusal of the SAECG module for a Pexa card case without enough late-potential data.
inline constexpr unsigned IDS_PANEL_NO_LATE_POTENTIALS = 24529;
// The page background.
inline constexpr COLORREF kPanelPageBackground = 0xFAF6F5;  // RGB(245, 246, 250)

class HOLTERVIEW_EXPORT CDlgAnalysisModulePanel : public CVelmoraModalBaseDlg, public IHolterRefreshReceiver {
    Q_OBJECT

public:
    // `moduleWnd` is the module window that runs the panel; the panel keeps nothing of it and
    // has no parent window.
    explicit CDlgAnalysisModulePanel(QWidget* moduleWnd = nullptr);
    ~CDlgAnalysisModulePanel() override;

    int CurrentModule() const { return m_nCurModule; }
    IModulePage* Page(int module) const;
    CVelmoraBTN* Button(int controlId) const;
    // The rectangle of the pages: the client rectangle less 32 pixels at the top and 150 at the
    // right.
    QRect PageRect() const;

    // A press of a module button (panel module 0 .. 10).
    void OnModuleButton(int module);
    void OnAnalysisSetting();
    // Deregisters from the hub and destroys the pages. Runs once (also from the destructor).
    void DestroyWindow();

    // Whether the case has at least 300000 late-potential frames in its ".ZVlp" file.
    static bool HasLatePotentialData(const SDiagnosisInfo& info);

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    void OnHolterRefresh() override;
    void OnHolterClose() override;

protected:
    // Enter never ends the panel.
    void OnOK() override;

private:
    void LayoutButtons();
    void InitButtons();
    void ShowModule(int module);
    void CreateModulePage(int module);
    void HideModule(int module);
    void SetButtonPictures(int module, bool selected);

    std::array<std::unique_ptr<IModulePage>, kPanelModuleCount> m_pages;
    int m_nCurModule = -1;
    bool m_bInited = false;
    bool m_bDestroyed = false;
};
