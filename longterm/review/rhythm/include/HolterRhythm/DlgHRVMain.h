// CDlgHRVMain: the short-term HRV page, module 3 of the analysis-module panel (template 43537).
// The heart-rate trend of the day runs across the top; a minute picked on it (1137) selects the
// 5-minute segment holding the minute, recomputes the short-window series of that segment and
// shows its results. A row of buttons at the bottom switches six sub-pages, each made the first
// time it is shown and kept until the page goes:
//   0 time domain (CDlgHRVTimeDomainMain)       below the trend   printed portrait, 1 page
//   1 frequency domain (CDlgHRVFreDomainMain)   below the trend   printed portrait, 1 page
//   2 nonlinear (CDlgHRVNolineMain)             below the trend   printed portrait, 1 page
//   3 3-D spectra (CDlgHRVPSD3DWaveMain)        whole height      printed landscape, 1 page
//   4 segment list (CDlgHRVRstList)             whole height      printed landscape, 42 rows a page
//   5 whole recording (CDlgHRVLongTimeMainNew)  whole height      printed portrait: time, then frequency domain
// The print button previews the sub-page shown through the report library's HRV pages.
//
// CDlgHRVTimeDomainMain (template 43536): the NN-interval and NN-difference histograms of the
// selected window side by side and the segment's time-domain values in a 300-px column at the
// right. CDlgHRVLongTimeMainNew (template 43552): the RR and RR-difference scatter plots of the
// whole recording and the long-term summary values in the same arrangement.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/DlgHRVNolineMain.h>
#include <HolterRhythm/DlgHRVPSDWave.h>
#include <HolterRhythm/DlgHRVPSDWave3D.h>
#include <HolterRhythm/DlgHRVRstList.h>
#include <HolterRhythm/HrvView.h>

#include <HolterPageParts/DlgHRTrendWave.h>

#include <QPointer>

#include <array>
#include <memory>

class CDlgHRVFreDomainMain;
class CDlgHRVNolineMain;
class CDlgHRVPSD3DWaveMain;
class CDlgHRVRPA;
class CDlgHRVRstList;
class CDlgLorenzRRPoint;
class CDlgNNIntervalHistogram;
class CVelmoraBTN;

inline constexpr unsigned IDD_HRV_MAIN = 43537;
inline constexpr unsigned IDD_HRV_TIME_DOMAIN = 43536;
inline constexpr unsigned IDD_HRV_WHOLE_RECORDING = 43552;

inline constexpr int IDC_HRV_TIME_DOMAIN = 44501;
inline constexpr int IDC_HRV_FREQUENCY_DOMAIN = 44502;
inline constexpr int IDC_HRV_NONLINEAR = 44503;
inline constexpr int IDC_HRV_3D = 44504;
inline constexpr int IDC_HRV_WHOLE_RECORDING = 44505;
inline constexpr int IDC_HRV_PRINT = 44509;
inline constexpr int IDC_HRV_LIST_BUTTON = 44511;
inline constexpr int IDC_HRV_LINE = 44513;
inline constexpr int IDC_HRV_SPARE = 44514;

// Sub-page indexes.
enum EHrvSubPage : int {
    HRV_SUB_TIME_DOMAIN = 0,
    HRV_SUB_FREQUENCY_DOMAIN = 1,
    HRV_SUB_NONLINEAR = 2,
    HRV_SUB_3D = 3,
    HRV_SUB_LIST = 4,
    HRV_SUB_WHOLE_RECORDING = 5,
};
inline constexpr int kHrvSubPageCount = 6;

// Height of the trend and the strip the button row keeps at the bottom.
inline constexpr int kHrvTrendHeight = 150;
inline constexpr int kHrvButtonStrip = 100;

class HOLTERVIEW_EXPORT CDlgHRVTimeDomainMain : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVTimeDomainMain();
    ~CDlgHRVTimeDomainMain() override;

    void CreateSubWnd();
    // Only when all three views exist: the histograms take their short-window axes and the
    // window's data, the panel takes the segment.
    void SetSegment(int segment);
    void UpdateWnd();
    void DestroyWindow();

    CDlgNNIntervalHistogram* Intervals() const { return m_intervals.get(); }
    CDlgNNIntervalHistogram* Differences() const { return m_differences.get(); }
    CDlgHRVRPA* Panel() const { return m_panel.get(); }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<CDlgNNIntervalHistogram> m_intervals;
    std::unique_ptr<CDlgNNIntervalHistogram> m_differences;
    std::unique_ptr<CDlgHRVRPA> m_panel;
};

class HOLTERVIEW_EXPORT CDlgHRVLongTimeMainNew : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVLongTimeMainNew();
    ~CDlgHRVLongTimeMainNew() override;

    void CreateSubWnd();
    // Only when all three views exist: both plots reload; the panel shows the whole recording.
    void SetSegment(int segment);
    void UpdateWnd();
    void DestroyWindow();

    CDlgLorenzRRPoint* RRPlot() const { return m_rr.get(); }
    CDlgLorenzRRPoint* DifferencePlot() const { return m_diff.get(); }
    CDlgHRVRPA* Panel() const { return m_panel.get(); }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<CDlgLorenzRRPoint> m_rr;
    std::unique_ptr<CDlgLorenzRRPoint> m_diff;
    std::unique_ptr<CDlgHRVRPA> m_panel;
};

class HOLTERVIEW_EXPORT CDlgHRVMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgHRVMain(QWidget* parent = nullptr);
    ~CDlgHRVMain() override;

    // The buttons' looks and captions; all controls of the button row start hidden.
    void OnInitDialog();
    // The trend, the time-domain sub-page, the line and the button row over the client area
    // (once; also on message 1142 while neither the trend nor the first sub-page exists).
    void CreateSubWnd();
    void ShowSubPage(int index);
    // The refresh of the sub-page shown, then the trend reloads its minutes.
    void UpdateWnd();
    // Minute `minute` from the recording's start (-1: none) picks its 5-minute segment.
    void OnSelectMinute(int minute);
    void OnPrint();
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    int CurrentSubPage() const { return m_nCurPage; }
    int Segment() const { return m_nSegment; }
    int WindowBegin() const { return m_nBegin; }
    int WindowEnd() const { return m_nEnd; }
    CDlgHRTrendWave* Trend() const { return m_pTrend; }
    // The sub-page of `index` once made, else null.
    CHrvView* SubPage(int index) const;
    CDlgHRVTimeDomainMain* TimeDomain() const { return m_pTimeDomain; }
    CDlgHRVFreDomainMain* FrequencyDomain() const { return m_pFrequency; }
    CDlgHRVNolineMain* Nonlinear() const { return m_pNonlinear; }
    CDlgHRVPSD3DWaveMain* Spectra3D() const { return m_p3D; }
    CDlgHRVRstList* List() const { return m_pList; }
    CDlgHRVLongTimeMainNew* WholeRecording() const { return m_pWhole; }
    CVelmoraBTN* Button(int id) const;

    // Print answers of the sub-page shown: page count and whether it is landscape.
    long PrintPageCount() const;
    bool PrintLandscape() const;

private:
    void SetButtonLook(int index, bool selected);
    // The sub-page of `index`, made, placed and built the first time.
    CHrvView* MakeSubPage(int index);
    void PassSegment(int index);

    QPointer<CDlgHRTrendWave> m_pTrend;
    QPointer<CDlgHRVTimeDomainMain> m_pTimeDomain;
    QPointer<CDlgHRVFreDomainMain> m_pFrequency;
    QPointer<CDlgHRVNolineMain> m_pNonlinear;
    QPointer<CDlgHRVPSD3DWaveMain> m_p3D;
    QPointer<CDlgHRVRstList> m_pList;
    QPointer<CDlgHRVLongTimeMainNew> m_pWhole;
    int m_nCurPage = 0;
    int m_nSegment = 0;
    int m_nBegin = 0;
    int m_nEnd = 0;
    // The client rectangle the layout was made for.
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
};
