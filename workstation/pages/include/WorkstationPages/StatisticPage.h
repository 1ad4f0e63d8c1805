// The statistics page (tab "统计分析"): a tree of statistics plans that switches the condition
// page above the report, and a chart viewer that shows ten kinds of demonstration chart built
// from fixed data held in the program. The page runs no query and reads none of the condition
// controls.
//
// Charts are built with Qt Charts and rendered into an image of the chart's size; the viewer
// shows that image and answers tool tips from the chart's image map (one hot spot per data
// point, bar or sector). The three-dimensional scatter chart is painted with QPainter as a
// projected three-axis view (floor and two back walls with their grids, the points as shaded
// balls with drop lines to the floor); the other kinds show their 3D look as a depth effect
// painted behind the data (ribbons behind lines, side and top faces of bars, a rim under the
// pie sectors).
#pragma once

#include <platform/ui/Events.h>

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QChart;
class QChartView;

namespace workstation::pages {

// One area of a chart image with its tool-tip text.
struct ChartHotSpot {
    QPainterPath area;
    QString toolTip;
};
using ChartImageMap = std::vector<ChartHotSpot>;

// The chart kinds in the order of the chart-type box.
enum class ChartKind {
    Scatter = 0,      // 散点图 (3D flag: the 3D scatter chart)
    Line = 1,         // 折线图
    StepLine = 2,     // 画直线图
    Bar = 3,          // 条形图 (horizontal bars)
    Column = 4,       // 柱状图
    Area = 5,         // 面积图
    SplineArea = 6,   // 曲线面积图 (inter-line colouring)
    Pie = 7,          // 饼图
    Donut = 8,        // 圆环图
    PolarArea = 9,    // 雷达图
};
inline constexpr int kChartKindCount = 10;

// A built chart: the image the viewer shows and, for the kinds drawn with Qt Charts, the chart
// itself (in a view of its own that is never shown on screen, deleted with this object).
class CBuiltChart {
public:
    CBuiltChart();
    ~CBuiltChart();
    CBuiltChart(const CBuiltChart&) = delete;
    CBuiltChart& operator=(const CBuiltChart&) = delete;

    ChartKind kind = ChartKind::Scatter;
    bool threeD = false;
    QString title;
    QImage image;
    ChartImageMap imageMap;
    // True for the kinds whose image map is made for the "clickable" target (0, 1, 7, 8, 9).
    bool clickable = false;
    // Null for the painted 3D scatter chart.
    QChart* chart = nullptr;
    // The plot area within the image (null: as the chart lays itself out).
    QRectF plotArea;

private:
    friend class CDrawChart;
    std::unique_ptr<QChartView> view_;
};

// The chart viewer: shows the image of the current chart and the tool tip of the hot spot under
// the mouse.
class CChartViewer : public QWidget {
    Q_OBJECT
public:
    explicit CChartViewer(QWidget* parent = nullptr);

    void SetChartImage(const QImage& image);
    void SetImageMap(ChartImageMap map);
    const QImage& ChartImage() const { return image_; }
    // The tool tip of the first hot spot that holds `point` (viewer co-ordinates); empty when none.
    QString ToolTipAt(const QPoint& point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    ChartImageMap map_;
};

// Builds the charts and hands them to the viewer.
class CDrawChart {
public:
    CDrawChart();
    virtual ~CDrawChart();
    CDrawChart(const CDrawChart&) = delete;
    CDrawChart& operator=(const CDrawChart&) = delete;

    void SetViewer(CChartViewer* viewer) { viewer_ = viewer; }
    CChartViewer* Viewer() const { return viewer_; }
    void SetChartSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    int ChartWidth() const { return width_; }
    int ChartHeight() const { return height_; }

    // Without a viewer nothing happens. Otherwise the 3D flag is stored, the current chart is
    // deleted and the chart of `kind` (0 to 9; other values draw nothing) becomes current and is
    // shown with its image map.
    void Draw(int kind, uint8_t threeD);
    const CBuiltChart* CurrentChart() const { return current_.get(); }

private:
    using Builder = std::unique_ptr<CBuiltChart> (CDrawChart::*)(bool donut);
    std::unique_ptr<CBuiltChart> ScatterChart(bool donut);
    std::unique_ptr<CBuiltChart> LineChart(bool donut);
    std::unique_ptr<CBuiltChart> StepLineChart(bool donut);
    std::unique_ptr<CBuiltChart> BarChart(bool donut);
    std::unique_ptr<CBuiltChart> ColumnChart(bool donut);
    std::unique_ptr<CBuiltChart> AreaChart(bool donut);
    std::unique_ptr<CBuiltChart> SplineAreaChart(bool donut);
    std::unique_ptr<CBuiltChart> PieChart(bool donut);
    std::unique_ptr<CBuiltChart> PolarAreaChart(bool donut);
    std::unique_ptr<CBuiltChart> Scatter3DChart();
    std::unique_ptr<CBuiltChart> ServerUtilization(bool area);
    std::unique_ptr<CBuiltChart> WeekLoad(bool horizontal);

    QPointer<CChartViewer> viewer_;
    int width_ = 0;
    int height_ = 0;
    uint8_t threeD_ = 0;
    std::unique_ptr<CBuiltChart> current_;
    std::array<Builder, kChartKindCount> builders_;
};

// The page handler.
class CStatisticAnalysisMain {
public:
    CStatisticAnalysisMain();
    virtual ~CStatisticAnalysisMain();
    CStatisticAnalysisMain(const CStatisticAnalysisMain&) = delete;
    CStatisticAnalysisMain& operator=(const CStatisticAnalysisMain&) = delete;

    // Binds the page to "page_StatisticalAnalysis" in `pageWindow` (the window itself or a
    // descendant) and hands the chart viewer of "static_chart" to the chart builder.
    void InitPage(QWidget* pageWindow);
    // Events sent by the page window or a control inside it; true when handled.
    virtual bool ProcessEvent(const platform::ui::KitEvent& event);

    CDrawChart& DrawChart() const { return *draw_; }
    int ChartKindIndex() const { return kind_; }
    uint8_t ThreeDFlag() const { return threeD_; }

    // The condition page title of a plan of the tree; empty for an unknown text.
    static QString ConditionPageOf(const QString& planText);

private:
    void Redraw();

    QPointer<QWidget> page_;
    std::unique_ptr<CDrawChart> draw_;
    int kind_ = 0;
    uint8_t threeD_ = 0;
};

// Makes the chart viewer of a "StaticChart" real window.
CChartViewer* CreateChartViewer(QWidget* parent);

}  // namespace workstation::pages
