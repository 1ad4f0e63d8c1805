// CDlgTwa: the T-wave alternans page, module 6 of the analysis-module panel (template 9501). The
// physician picks a minute on the heart-rate trend; the page runs the engine's TWA runner on a
// 180-second window from there on the chosen lead and shows the per-beat TWA trend, the
// averaged A/B beat pairs (zoom and pan) and the results in µV, with the beat view below. Beats
// the physician includes or excludes are kept per lead by R position for the open case and
// handed to every later computation.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/NewQrsTwa.h>
#include <HolterTemplates/TwaGeometry.h>

#include <HolterEngine/HolterTWAAnalyse.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>

#include <map>

inline constexpr unsigned IDD_TWA_PAGE = 9501;
inline constexpr int IDC_TWA_ALL_NORMAL = 10001;
inline constexpr int IDC_TWA_FULL = 10003;
inline constexpr int IDC_TWA_BRIEF = 10004;
inline constexpr int IDC_TWA_SPEED = 10005;
inline constexpr int IDC_TWA_LEAD = 10006;
inline constexpr int IDC_TWA_INCLUDE = 10007;
inline constexpr int IDC_TWA_EXCLUDE = 10008;
inline constexpr int IDC_TWA_PRINT = 10009;
inline constexpr int IDC_TWA_BEGIN = 10011;
inline constexpr int IDC_TWA_GAIN = 10012;

class HOLTERVIEW_EXPORT CDlgTwa : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgTwa(QWidget* parent = nullptr);
    ~CDlgTwa() override;

    void OnInitDialog();
    void UpdateWnd();
    void DestroyWindow();
    // The runner on the current lead from `windowStart`, with the lead's beat choices.
    void RecomputeTwa(int windowStart);
    // 1137: a minute picked on the trend; -1 clears the window.
    void OnSelectMinute(int minute);
    void OnSpeed(int index);
    void OnGain(int index);
    void OnLead(int index);
    void OnBrief(bool brief);
    void OnAllNormal(bool on);
    void OnInclude();
    void OnExclude();
    void OnGrid();
    void OnZoomIn();
    void OnZoomOut();
    void OnRestore();
    // A click in the trend plot: the cursor on the first trend position to its right and that
    // beat shown and selected in the beat view. Returns the per-beat index picked, -1 none.
    int SelectTrendAt(int x);
    void OpenPrintPreview();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    const tagTwaParam& Param() const { return m_param; }
    const out_twa_res* Result() const { return m_pResult; }
    const holter_twa_view::SZoom& Zoom() const { return m_zoom; }
    CNewQrsTwa* BeatView() const { return m_pBeats; }
    CDlgHRTrendWave* Trend() const { return m_pTrend; }
    QRect TrendPlot() const;
    const std::map<int, bool>& Choices() const;
    // The results panel's lines as shown.
    QStringList ResultLines() const;
    holter_twa_view::SAxis TrendAxis() const;
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    bool Valid() const;
    void AfterNewWindow();
    void RebindBeats();
    void PaintTo(QPainter& painter);
    void PaintTrend(QPainter& painter, const QRect& panel);
    void PaintAverages(QPainter& painter, const QRect& panel);
    void PaintResults(QPainter& painter, const QRect& panel);
    QRect PlotOf(const QRect& panel) const;

    CHolterTWAAnalyse m_runner;
    out_twa_res* m_pResult = nullptr;
    tagTwaParam m_param;
    QPointer<CDlgHRTrendWave> m_pTrend;
    QPointer<CNewQrsTwa> m_pBeats;
    int m_nAdGain = 200;
    int m_nRate = 256;
    int m_nLeads = 12;
    double m_pxPerMm = 96.0 / 25.4;
    QRect m_trendPanel, m_avgPanel, m_resultPanel;
    holter_twa_view::SZoom m_zoom;
    QRect m_waveRect;  // pan: empty = the panel's wave area
    bool m_bDrag = false;
    QPoint m_lastPoint;
    int m_nCursorX = -1;
    bool m_bCursor = false;
    bool m_bInit = false;
    std::map<int, std::map<int, bool>> m_choices;  // lead -> R -> include
};
