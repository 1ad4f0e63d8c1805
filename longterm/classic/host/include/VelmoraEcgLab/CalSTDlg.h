// CCalSTDlg: the ST page of the older review module (module 1 of the analysis-module panel,
// template 11017). The heart-rate trend of the whole recording above three ST trend strips, the
// beat browser below them and the ST episode list on the right; the scroll bar beside the strips
// moves them through the recording's leads, a minute picked on a trend (1137, 1159) moves every
// view there, the browser's layout switch (1130) lets it fill the page. Button 11561 opens the
// print preview of the ST report's first page, 11564 the ST time-in-band list.
//
// The views are the newer build's; they read the older data controller's results through the
// page's controller provider (CClassicViewData), which the page reloads on a refresh.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <CaseRecords.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <VelmoraDrawWave/ClassicRecords.h>

#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

class CDlgHRTrendWave;
class CDlgQrs;
class CListdlg;
class CTrendDlg;
class CVelmoraBTN;
class QScrollBar;

inline constexpr unsigned IDD_CAL_ST = 11017;
inline constexpr int IDC_CAL_ST_SCROLL = 11526;
inline constexpr int IDC_CAL_ST_PRINT = 11561;
inline constexpr int IDC_CAL_ST_TIB = 11564;
// The window state the controller sets when the ST results changed.
inline constexpr int kCalSTWndState = 10;

class VELMORAECGLAB_EXPORT CCalSTDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CCalSTDlg(QWidget* parent = nullptr);
    ~CCalSTDlg() override;

    void OnInitDialog();
    // The standard layout over the client rectangle.
    void Layout();
    // 1130: 1 the standard layout; any other value the beat browser alone over the page.
    void OnQrsScreenMode(int normal);
    void OnSelectMinute(int minute);
    // WM_VSCROLL of the lead bar; the scroll codes of the newer ST page (EStScroll of
    // HolterTemplates/DlgStMain.h).
    void OnVScroll(int code, int position);
    void OnPrintPreview();
    void OnTibList();
    // When the controller marked window state 10: reloads the results, redraws every view and
    // clears the state. Returns whether it refreshed.
    bool UpdateWnd();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void DestroyWindow();

    // ---- read back ----
    int LeadCount() const { return static_cast<int>(m_leads.size()); }
    int MinuteRecordCount() const { return static_cast<int>(m_minutes.size()); }
    int RecordingLength() const { return m_nTimeLength; }
    CDlgHRTrendWave* HRTrend() const;
    CTrendDlg* Trend(int i) const;
    CDlgQrs* Browser() const;
    CListdlg* EpisodeList() const;
    QScrollBar* LeadScroll() const { return m_scroll; }
    CVelmoraBTN* Button(int id) const;
    CClassicViewData& Data() { return m_data; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpButton(int id);

    SPatientInfo m_patient;
    std::vector<classic::SSTResult> m_minutes;
    std::vector<classic::SHRInfo> m_minuteRates;
    SWaveInfo m_wave;
    std::vector<int> m_leads;
    int m_nTimeLength = 0;
    bool m_bStandard = true;
    CClassicViewData m_data;
    QScrollBar* m_scroll = nullptr;
    QPointer<CDlgHRTrendWave> m_pHRTrend;
    std::array<QPointer<CTrendDlg>, 3> m_trends;
    QPointer<CDlgQrs> m_pQrs;
    QPointer<CListdlg> m_pList;
};
