// The frequency-domain cardiogram (FCG) graphs.
//
// SFcgGraphSettings: what one of the six graphs draws: its number (1-6, which chooses the curve,
// captions and legend), title and X-axis caption, axis ranges, tick steps and counts, millimetres
// per unit on each axis, the Y-tick flags, the page's copy of the whole FCG result and the curve
// taken from it. The screen view and the print drawer share it, so the printout is made from the
// same settings as the screen.
//
// CFCGGraphyDlg (template 27501): one graph on millimetre paper at the screen's pixels per
// millimetre: white plot area with 1-mm grid lines aligned on the origin, axes with tick labels,
// the blue curve, the scale captions and a row of +/- findings. A double click enlarges it over
// the FCG page's graph area (magnified, not re-ranged) and a second one restores all six graphs;
// its context menu opens the print preview of the FCG report, which the view draws (2025, one
// landscape page).
//
// CFcgPrintGraph: the print-side drawer of one graph into a cell of the report page, in
// millimetres of the paper.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

#include <GdiTypes.h>
#include <HolterResults.h>

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <platform/ui/HostWindow.h>

#include <vector>

class QPainter;
class CPrintInfo;
class CFcgMainWndDlg;
namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_FCG_GRAPH = 27501;
// The context-menu command that opens the print preview.
inline constexpr unsigned ID_FCG_PRINT_PREVIEW = 42001;

struct HOLTERVIEW_EXPORT SFcgGraphSettings {
    int type = 0;
    QString title;
    QString xCaption;
    float xMin = 0, xMax = 0, xStep = 60;
    float yMin = 0, yMax = 800, yStep = 100;
    int xTicksPositive = 5, xTicksNegative = 5;
    int yTicksPositive = 5, yTicksNegative = 5;
    float xScale = 0, yScale = 0;  // millimetres per unit
    bool yTicks = true;
    bool yLabels = true;
    SFCG result;
    std::vector<float> xs;  // abscissae
    std::vector<float> ys;  // values

    // The creation axes of graph `type` (1-6) and its type code; the texts stay as they are.
    void SetDefaultAxes(int graph);
    // The curve of this graph's type from the result copy: values as ys, abscissae as xs.
    void SelectCurve();
    // Applies the graph's auto-range rule to its values. Graphs 1 and 2 range on the
    // second-largest value, 5 and 6 on the smallest and largest; 3 and 4 never change. Axes are
    // kept when the curve has fewer than two values or the range is degenerate. True when the
    // axes changed.
    bool AutoRange();
    // Points of the curve: the shorter of the two lists.
    size_t PointCount() const { return std::min(xs.size(), ys.size()); }
    // The scale captions: the X caption and, for graphs 1-4, the Y caption.
    QStringList ScaleCaptions() const;
    // The criterion names of the legend, left to right, and their flags from the result copy.
    QStringList CriterionNames() const;
    std::vector<bool> CriterionFlags() const;
};

// The graph's curve, values and abscissae, of graph `type` in `result` (null for other types).
HOLTERVIEW_EXPORT const SFCGPart* FcgCurveOf(int type, const SFCG& result);

class HOLTERVIEW_EXPORT CFCGGraphyDlg : public QWidget, public platform::ui::WindowMessageTarget {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    explicit CFCGGraphyDlg(QWidget* parent = nullptr);
    ~CFCGGraphyDlg() override;

    // Makes the view a child of `parent` with the layout of template 27501.
    bool Create(unsigned templateId, QWidget* parent);

    SFcgGraphSettings m_settings;
    int m_nLabelBand = 1;
    QRect m_rcNormal;
    double m_dPixelsPerMMX = 0, m_dPixelsPerMMY = 0;
    bool m_bEnlarged = false;

    // Derived at each paint.
    float m_fPixelsPerXUnit = 0, m_fPixelsPerYUnit = 0;
    int m_nOriginX = 0, m_nOriginY = 0;

    // Paints the whole view into `dc` (client coordinates).
    void PaintTo(CDC* dc);
    // The plot area of the client rectangle.
    RECT PlotRect() const;

    void OnLButtonDblClk();
    void OnRButtonDown(QPoint point);
    void OnCommand(unsigned id);
    // Draws the FCG report page (2025) on the device of `dc` into the page of `info`.
    void OnPrintPage(CDC* dc, CPrintInfo* info);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CFcgMainWndDlg* Page() const;
    void DrawGrid(CDC* dc, const RECT& plot);
    void DrawAxes(CDC* dc, const RECT& plot);
    void DrawCurve(CDC* dc, const RECT& plot);
    void DrawLegend(CDC* dc, const RECT& plot);
    void OpenPrintPreview();
};

class HOLTERVIEW_EXPORT CFcgPrintGraph {
public:
    SFcgGraphSettings m_settings;

    // Draws the graph into `cell` of a page whose resolution is `pixelsPerTenthMM` pixels per
    // 0.1 mm. `colour`: the dotted 1-mm lines are red, else black (monochrome devices).
    void Draw(QPainter& g, const QRectF& cell, double pixelsPerTenthMM, bool colour);
    void SelectCurve() { m_settings.SelectCurve(); }

private:
    void DrawGrid(QPainter& g, const QRectF& r, bool colour);
    void DrawAxes(QPainter& g, const QRectF& r);
    void DrawCurve(QPainter& g, const QRectF& r);
    void DrawLegend(QPainter& g, const QRectF& r);

    double m_dPixelsPerMM = 0;
    double m_dPixelsPerXUnit = 0, m_dPixelsPerYUnit = 0;
    double m_dOriginX = 0, m_dOriginY = 0;
};
