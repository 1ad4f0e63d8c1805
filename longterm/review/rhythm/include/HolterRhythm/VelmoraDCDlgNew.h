// CVelmoraDCDlgNew: the deceleration- and acceleration-capacity page, module 8 of the
// analysis-module panel (template 26004). It runs the capacity runner of its result provider
// (IDcData: the engine's runner over the engine's beats unless a module hands it another) for the
// eight half windows (5, 10, ..., 40) when it opens and on every refresh, and shows for the chosen half
// window and mode (deceleration or acceleration) the histogram of the anchor intervals and the
// averaged curve around the anchors (two charts drawn on the page), the deceleration runs DR1 to
// DR10 in a list, the risk line of the runs and the capacity with its risk category. The heart-rate
// trend across the top moves the beat browser to a picked minute. Printing asks the report
// library for the page of the picked minute and draws the two charts into the rectangle it
// returns (nothing when it returns none).
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrtDcRules.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterEngine/HolterDataManager.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/QrsPanelHost.h>
#include <platform/ui/DeviceContext.h>

#include <QPointer>
#include <QRect>

#include <vector>

class CVelmoraBTN;
class QComboBox;
class QTableWidget;

inline constexpr unsigned IDD_DC_MAIN = 26004;
inline constexpr int IDC_DC_RUN_LIST = 26528;
inline constexpr int IDC_DC_HALF_CAPTION = 26529;
inline constexpr int IDC_DC_HALF = 26530;
inline constexpr int IDC_DC_MODE_DC = 26531;
inline constexpr int IDC_DC_MODE_AC = 26532;
inline constexpr int IDC_DC_PREVIEW = 26533;
inline constexpr int IDC_DC_PRINT = 26534;
inline constexpr int IDC_DC_RISK_GROUP = 26535;
inline constexpr int IDC_DC_RISK = 26536;
inline constexpr int IDC_DC_LABEL_GROUP = 26537;
inline constexpr int IDC_DC_CAPACITY_GROUP = 26538;
inline constexpr int IDC_DC_LABEL_FIRST = 26539;
inline constexpr int IDC_DC_CAPACITY = 26542;
inline constexpr int IDC_DC_RUN_CAPTION = 26543;

class HOLTERVIEW_EXPORT CVelmoraDCDlgNew : public CQrsPanelHost {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    enum EMode : int { MODE_DC = 0, MODE_AC = 1 };

    // One shown point of the averaged curve at the last drawing: its index, place and circle
    // (0 plain, 1 red, 2 blue).
    struct SCurvePoint {
        int Index = 0;
        int X = 0;
        int Y = 0;
        int Mark = 0;
    };

    explicit CVelmoraDCDlgNew(QWidget* parent = nullptr);
    ~CVelmoraDCDlgNew() override;

    void OnInitDialog();
    // The trend again, the capacities computed anew, the page and the browser's window repainted.
    void UpdateWnd();
    // Destroys the trend and the browser; runs once (also from the destructor).
    void DestroyWindow();

    // Runs the capacity runner for all half windows and shows the results of the chosen one.
    void RunDcAnalysis();
    // The chosen half window's result of the current mode (all zero when the map lacks it),
    // copied again only when the half window or mode changed or the runner ran since.
    void LoadCurrentResult();
    void FillDrList();
    void UpdateResultTexts();

    // Handlers of the controls and messages.
    void OnHalfWindowChanged();
    void OnMode(int mode);
    void OnSelectMinute(int minute);  // 1137
    void OnQrsScreenMode(uintptr_t normal);  // 1130
    void OnPreview();  // button 26533
    void OnPrintPage(CDC* dc, void* info);  // 2025

    // Draws both charts into `area` (split in two halves as on the screen).
    void DrawCharts(CDC* dc, const RECT& area);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // ---- read back ----
    int Mode() const { return m_nMode; }
    int HalfWindow() const;
    int Minute() const { return m_nMinute; }
    bool BrowserFillsPage() const { return m_bBrowserFull; }
    const DcAcResult& Shown() const { return m_shown.Result; }
    QString RunText(int row) const;
    QString RiskText() const;
    QString CapacityText() const;
    // The charts' area on the page, and the plot areas and curve points of the last drawing.
    RECT ChartArea() const;
    QRect HistogramPlot() const { return m_histogramPlot; }
    QRect CurvePlot() const { return m_curvePlot; }
    const std::vector<SCurvePoint>& CurvePointsDrawn() const { return m_points; }
    int ChartDrawings() const { return m_nChartDrawings; }
    // The rectangle the report left for the charts at the last printed page (empty: none).
    RECT LastPrintRect() const { return m_lastPrintRect; }
    double PixelsPerMm() const { return m_fPxPerMmX; }
    CDlgHRTrendWave* Trend() const { return m_pTrend; }
    QComboBox* HalfBox() const { return m_half; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    // Tells the result provider which result the page shows and where its curve is drawn.
    void ShowResultElsewhere();
    void SetModeLabels();
    void MeasurePixelsPerMm(int dpiX, int dpiY);
    void DrawAxes(CDC* dc, const RECT& plot, const holter_dc::SChartAxis& x, const holter_dc::SChartAxis& y);
    void DrawAnchorHistogram(CDC* dc, const RECT& half);
    void DrawPrsaCurve(CDC* dc, const RECT& half);
    RECT PlotOf(const RECT& half) const;
    int Mm(double mm) const;
    platform::ui::LogFont ChartFont(CDC* dc, double screenPoints, int printPoints, bool printBold) const;

    QPointer<CDlgHRTrendWave> m_pTrend;
    QTableWidget* m_list = nullptr;
    QComboBox* m_half = nullptr;
    CVelmoraBTN* m_preview = nullptr;
    HolterDCACMap* m_pDCMap = nullptr;
    HolterDCACMap* m_pACMap = nullptr;
    SDCACResult m_shown;
    int m_nShownHalf = -1;
    int m_nShownMode = -1;
    bool m_bRunSinceCopy = true;
    int m_nMode = MODE_DC;
    int m_nSampleRate = 0;
    double m_fPxPerMmX = 96 / 25.4;
    double m_fPxPerMmY = 96 / 25.4;
    int m_nMinute = 0;
    bool m_bBrowserFull = false;
    bool m_bPrinting = false;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
    QRect m_histogramPlot;
    QRect m_curvePlot;
    std::vector<SCurvePoint> m_points;
    int m_nChartDrawings = 0;
    RECT m_lastPrintRect{0, 0, 0, 0};
};
