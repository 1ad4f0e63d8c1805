// CDlgDrawRRBarChart: a histogram of beat intervals whose bars know the beats they count, so a
// range of bars selected with the mouse selects beats. Two data modes, from the engine:
//   - interval mode: the interval from a beat of template type A to the next beat of type B
//     (-1: any beat, shown as "R"), in ms, in bins of the bin width;
//   - prematurity mode (type B unset, -2): the prematurity of the beats of type A, in percent.
// With histogram type 1 every selection and the first non-empty bar, marked after a
// recalculation, go to the owner (1128) with their beats; type 0 only shows. With chart type 12
// a menu relabels the selected beats N, V or A or deletes them, when the case may be edited.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QMenu;

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_RR_BAR_CHART = 12513;
// The relabel menu's commands: N, V, A, delete.
inline constexpr unsigned ID_RR_BAR_RELABEL_N = 13500;
inline constexpr unsigned ID_RR_BAR_RELABEL_V = 13501;
inline constexpr unsigned ID_RR_BAR_RELABEL_A = 13502;
inline constexpr unsigned ID_RR_BAR_DELETE = 13503;
// The chart type that offers the relabel menu.
inline constexpr int RR_BAR_CHART_EDITABLE = 12;

// The interval an owner shows; kept for the owner, the chart does not depend on it.
enum EHBIntervalType : int {
    HB_INTERVAL_NONE = 0,
};

class HOLTERVIEW_EXPORT CDlgDrawRRBarChart : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;
    enum EHistogramWndType : int {
        HISTOGRAM_PLAIN = 0,   // display and selection only
        HISTOGRAM_REPORT = 1,  // selections and the first bar go to the owner
    };

    explicit CDlgDrawRRBarChart(QWidget* parent = nullptr);
    ~CDlgDrawRRBarChart() override;

    // Makes the chart a child of `parent` (its parent when null) and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Chart rectangle from the client size, then the first calculation. Returns TRUE.
    int OnInitDialog();

    void SetChartType(int type) { m_nChartType = type; }
    void SetHistogramType(EHistogramWndType type) { m_eHistogramType = type; }
    void SetRRType(EHBIntervalType type, bool initData);
    void SetTemplateType(int typeA, int typeB, bool calculate);
    void SetDrawBarChartInfoX(int xMin, int xMax);
    void SetDrawBarChartInfoY(int yMin, int yMax);
    void SetBarChartSpace(int xTickStep, int binWidth);
    void SetDrawBarChartBound(const RECT& rect) { m_rcChart = rect; }
    void SetIniDataFlag(bool initData, bool markFirst);

    void CalculateStatisticalResult();
    void InitData();
    // The beats were relabelled elsewhere: fetch again, reselect the beats of the selected bins,
    // tell the owner (1128, LPARAM 0), repaint.
    void ChangeRUpdateWnd();
    void ClearSelectArea();
    void GetStatisticsValue(const std::map<int, std::vector<int>>& beatsByBin);
    long GetSelectRRCount() const { return static_cast<long>(m_vecSelectedR.size()); }
    long GetFirstNoneZeroRRCount() const;

    // Mouse and command handlers in client coordinates.
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnChangeSAheadHBType(unsigned id);

    // Runs the relabel menu at a screen point and returns the chosen command (0: none); tests
    // answer it themselves.
    using MenuRunner = std::function<unsigned(QMenu& menu, QPoint screenPoint)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // What the chart shows, for its owner and tests.
    const RECT& ChartRect() const { return m_rcChart; }
    const std::vector<int>& Counts() const { return m_vecCounts; }
    const std::map<int, std::vector<int>>& BeatsByBin() const { return m_mapBeats; }
    const std::vector<int>& SelectedBeats() const { return m_vecSelectedR; }
    const RECT& SelectionRect() const { return m_rcSelect; }
    double BarWidth() const { return m_dBarWidth; }
    int EffectiveBinWidth() const { return m_nEffectiveBin; }
    int XMin() const { return m_nXMin; }
    int XMax() const { return m_nXMax; }
    int YMax() const { return m_nYMax; }
    int YTickStep() const { return m_nYTickStep; }
    int FirstSelectedBin() const { return m_nFirstSelBin; }
    int LastSelectedBin() const { return m_nLastSelBin; }
    int SelectionStart() const { return m_nSelStart; }
    int SelectionEnd() const { return m_nSelEnd; }
    // The label of the selection ("%d-%d ms,%d" or "%d%%-%d%%,%d"); empty without one.
    QString SelectionLabel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    long GetMaxRRCount() const;
    void CalcPixPerInterl();
    void SetDrawBarChartInfoX();
    void DrawVerticalOrdinate(CDC* dc, const RECT& rc);
    void DrawHorizontalOrdinate(CDC* dc, const RECT& rc);
    void DrawBarChartGraph(CDC* dc);
    void DrawBarChartResult(CDC* dc, const RECT& rc);
    void DrawLabel(CDC* dc, const QString& text, int anchorX);
    // Marks the first non-empty bin after a calculation (once the chart has a size).
    void MarkFirstBar();
    void CollectSelectedBeats();
    void SelectBinColumn(int bin);
    int BinCount() const;
    int BinAt(int x, bool draggingLeft) const;
    bool Inside(QPoint point) const;
    bool PrematurityMode() const { return m_nTemplateB < -1; }
    unsigned RunRelabelMenu(QPoint clientPoint);

    RECT m_rcChart{};
    int m_nYMin = 0, m_nYMax = 0;
    int m_nXMin = 0, m_nXMax = 2400;
    long m_nMaxCount = 0;
    int m_nXTickStep = 12;
    int m_nYTickStep = 5;
    int m_nBinWidth = 25;
    int m_nEffectiveBin = 25;
    std::vector<int> m_vecCounts;
    std::map<int, std::vector<int>> m_mapBeats;
    double m_dBarWidth = 1;
    EHBIntervalType m_eRRType = HB_INTERVAL_NONE;
    int m_nLeftMargin = 40, m_nTopMargin = 20, m_nRightMargin = 5, m_nBottomMargin = 17;
    bool m_bInitData = true;
    bool m_bCreated = false;
    int m_nChartType = 0;
    QString m_strXLabelFormat = QStringLiteral("%d");
    QString m_strXTitle;
    QString m_strTitle;
    QString m_strBarLabelFormat = QStringLiteral("%d-%d ms,%d");
    std::vector<int> m_vecSelectedR;
    std::vector<int> m_vecWork;
    EHistogramWndType m_eHistogramType = HISTOGRAM_PLAIN;
    RECT m_rcSelect{};
    int m_nPressX = 0, m_nPressY = 0;
    int m_nPressBinLeft = 0;
    bool m_bDragging = false;
    int m_nSelStart = 0, m_nSelEnd = 0;
    bool m_bMoving = false;
    bool m_bMarkFirst = true;
    int m_nPressBinValue = 0;
    int m_nFirstSelBin = 0, m_nLastSelBin = 0;
    int m_nTemplateA = -2, m_nTemplateB = -2;
    MenuRunner m_menuRunner;
};
