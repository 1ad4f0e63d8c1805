// CDlgStMain: the ST page of the analysis-module panel (module 1, template 51692). Four tabs: the
// ST episode list with its polar plots, two sets of per-minute ST trends for three leads at a
// time (first and second per-lead ST series) under the heart-rate trend, and the hourly
// time-in-band table. Under every tab but the last a beat browser shows the ECG at the place
// picked. Tabs are made on first display and kept. A minute picked on a trend (1159) or on the
// heart-rate trend (1137) moves every cursor and the browser. The page prints the ST report
// (one portrait page) for the print frame the episode list opens.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CDlgHRTrendWave;
class CDlgQrs;
class CDlgSTTIBList;
class CListdlg;
class CTrendDlg;
class CVelmoraBTN;
class QScrollBar;

inline constexpr unsigned IDD_ST_PAGE = 51692;
inline constexpr int IDC_ST_TAB_FIRST = 52796;  // ..52799
inline constexpr int IDC_ST_LEAD_SCROLL = 52733;
inline constexpr int kStTabCount = 4;

// Scroll codes of the lead scroll bar.
enum EStScroll : int {
    ST_SB_LINEUP = 0,
    ST_SB_LINEDOWN = 1,
    ST_SB_PAGEUP = 2,
    ST_SB_PAGEDOWN = 3,
    ST_SB_THUMBPOSITION = 4,
    ST_SB_THUMBTRACK = 5,
};

// Hands a lead scroll bar's line and page steps and its thumb release to `onScroll` as the codes
// above (the position is the thumb's for ST_SB_THUMBPOSITION, else 0), while `context` lives.
HOLTERVIEW_EXPORT void ConnectStLeadScroll(QScrollBar* bar, QObject* context,
                                           std::function<void(int code, int position)> onScroll);

class HOLTERVIEW_EXPORT CDlgStMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgStMain(QWidget* parent = nullptr);
    ~CDlgStMain() override;

    void OnInitDialog();
    // The first tab, made once.
    void CreateSubWnd();
    // Reloads every child that exists.
    void UpdateWnd();
    void ShowTab(int tab);
    void OnVScroll(int code, int position);
    void ScrollTrends(int position);
    // Returns 1 when the minute lies within the per-minute data (browser and plots follow).
    int OnSelectMinute(int minute);
    void OnQrsScreenMode(int normal);
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    // Destroys every child.
    void DestroyWindow();

    // ---- read back ----
    int CurrentTab() const { return m_nCurTab; }
    int VisibleTrends() const { return m_nVisible; }
    int LeadCount() const { return static_cast<int>(m_leads.size()); }
    CListdlg* EpisodeList() const;
    CDlgSTTIBList* TibList() const;
    CDlgHRTrendWave* HRTrend() const;
    CDlgQrs* Browser() const;
    // Trend i (0..2) of tab 1 or 2; null when not made.
    CTrendDlg* Trend(int tab, int i) const;
    QScrollBar* LeadScroll() const { return m_scroll; }
    CVelmoraBTN* TabButton(int tab) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTabButtonLook(int tab, bool selected);
    void HideTab(int tab);
    void PlaceTab(int tab);
    void PlaceBrowser();
    void MakeBrowser();
    void MakeTrends(int tab);
    void ShowCurrentTab(bool show);
    void OnShowEpisode(int minute, int r);
    void JumpBrowser(int r);

    QScrollBar* m_scroll = nullptr;
    int m_nCurTab = 0;
    int m_nVisible = 3;
    std::vector<int> m_leads;
    CHolterVectorData<SHRInfo>* m_pMinHR = nullptr;
    int m_nMinuteCount = 0;
    bool m_bEnlarged = false;
    QPointer<CListdlg> m_pList;
    QPointer<CDlgSTTIBList> m_pTib;
    QPointer<CDlgHRTrendWave> m_pHRTrend;
    QPointer<CDlgQrs> m_pQrs;
    std::array<std::array<QPointer<CTrendDlg>, 3>, 2> m_trends;
};
