// CVelmoraAbpMainDlg: the window in which one ambulatory blood-pressure case is reviewed
// (template 51501). It fills the screen's work area; the page area on the left shows one of ten
// pages, the column of twelve buttons on the right selects a page (52501 to 52510), opens the
// analysis settings (52511) or closes the review (52512).
//
// The case is the open case of CPatientManager; the dialog loads it into CAbpDataMgr when it
// opens. A case whose data cannot be read is not reviewed: the dialog shows a message and ends
// with IDCANCEL before any page exists, so nothing of the case is written. Otherwise it ends
// with IDOK (the return button or the title-bar exit button).
//
// Pages are made through a factory table by page number, filled by the page modules; a page
// without a factory is not part of the build and its button is disabled. A page is created the
// first time it is shown, placed in the page area once, and lives until the dialog is destroyed.
// WM_ABP_REANALYSIS (1027) from a page (or from the analysis settings, sender 11) is relayed to
// every other created page.
#pragma once

#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CVelmoraBTN;

inline constexpr unsigned IDD_ABP_MAIN = 51501;
inline constexpr int IDC_ABP_BTN_PATIENTINFO = 52501;  // 52501 .. 52510: pages 1 .. 10
inline constexpr int IDC_ABP_BTN_ANALYSISSETTING = 52511;
inline constexpr int IDC_ABP_BTN_RETURN = 52512;

class VELMORAABPMAJOR_EXPORT CVelmoraAbpMainDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The page numbers; the same numbers travel as the sender of WM_ABP_REANALYSIS.
    enum EWndName : int {
        eWndPatientInfo = 1,
        eWndSummary = 2,
        eWndWave = 3,  // the measurement list
        eWndTrend = 4,
        eWndHistogram = 5,
        eWndPie = 6,
        eWndDifferential = 7,
        eWndStdDev = 8,
        eWndPoint = 9,
        eWndReport = 10,
        eWndAnalysisSetting = 11,  // no page: the analysis settings dialog as a sender
    };
    static constexpr int kPageCount = 10;

    // Makes the page of a number as a child of the main dialog.
    using PageFactory = std::function<std::unique_ptr<CVelmoraBaseWnd>(CVelmoraAbpMainDlg& parent)>;
    // Sets the factory of page `page` (1 to 10; an empty function removes it) and returns the
    // previous one; other numbers change nothing and give an empty function.
    static PageFactory SetPageFactory(int page, PageFactory factory);
    static PageFactory GetPageFactory(int page);

    explicit CVelmoraAbpMainDlg(QWidget* parent = nullptr);
    ~CVelmoraAbpMainDlg() override;

    // Runs the dialog modally, then destroys its pages (DestroyWindow).
    int DoModal() override;

    // Page switching: hides the current page and shows `page` (nothing when it is current).
    void SwitchPage(int page);
    void ShowWind(int page);
    void Hidewindow(int page);
    // Destroys the pages in their fixed order and reloads the settings groups from the settings
    // files (the analysis settings changed in memory during the review are dropped). Runs once.
    void DestroyWindow();

    // Button handlers.
    void OnBnClickedButtonAbpPatientinfo() { SwitchPage(eWndPatientInfo); }
    void OnBnClickedButtonAbpSummary() { SwitchPage(eWndSummary); }
    void OnBnClickedButtonAbpWaveDiagram() { SwitchPage(eWndWave); }
    void OnBnClickedButtonAbpTrenddiagram() { SwitchPage(eWndTrend); }
    void OnBnClickedButtonAbpHistogram() { SwitchPage(eWndHistogram); }
    void OnBnClickedButtonAbpPiediagram() { SwitchPage(eWndPie); }
    void OnBnClickedButtonAbpDiferentialdia() { SwitchPage(eWndDifferential); }
    void OnBnClickedButtonAbpSd() { SwitchPage(eWndStdDev); }
    void OnBnClickedButtonAbpPointdiagram() { SwitchPage(eWndPoint); }
    void OnBnClickedButtonAbpReport() { SwitchPage(eWndReport); }
    // Shows the current page again first when it is 3, 4 or 10, then runs the analysis settings.
    void OnBnClickedButtonAbpAnalysissetting();
    // The return button and the title-bar exit button: hides pages 3, 4 and 10 (their unsaved-edit
    // checks run), then ends with IDOK.
    void OnBnClickedModalExitBtn() override;
    // WM_ABP_REANALYSIS: relays to the other created pages; sender 11 reloads the current page.
    intptr_t OnAbpReAnalysis(uintptr_t sender, intptr_t lParam);

    int CurrentPage() const { return m_current; }
    CVelmoraBaseWnd* Page(int page) const;
    CVelmoraBTN* PageButton(int controlId) const;
    // The rectangle a page is placed in: (left + 1, top + 33) to (right - 151, bottom - 1).
    QRect PageArea() const;
    // Whether the dialog read the open case (false: the case could not be read).
    bool CaseLoaded() const { return m_loaded; }

    // The data path of the case a review holds in the data manager now: set while a main dialog
    // that read its case lives, empty otherwise.
    static std::string ReviewedCasePath();

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // A close by the window manager: as the exit button.
    bool OnClose() override;

protected:
    // Enter does not close the review.
    void OnOK() override;
    // Escape: as the exit button.
    void OnCancel() override;

private:
    void InitModuleBtn();
    void SetButtonLook(int page, bool selected);
    void LayoutButtons();

    std::array<std::unique_ptr<CVelmoraBaseWnd>, kPageCount + 1> m_pages;
    int m_current = eWndPatientInfo;
    bool m_loaded = false;
    bool m_destroyed = false;
    bool m_initialised = false;
};
