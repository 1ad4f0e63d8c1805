// The demonstration charts of the statistics page.
//
// Each builder makes its chart in a scene of its own at the chart's size, renders it into an
// image and makes the image map: one hot spot per point, bar or sector with the tool-tip text
// of the chart's pattern filled in. Fonts named by the file names of the Windows fonts
// ("timesbi.ttf" …) go through the font-face table: Times -> a serif face, Arial -> a sans
// face, with bold and italic as the file name says.
#include <WorkstationPages/StatisticPage.h>

#include <platform/ui/FontFaces.h>

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QPolarChart>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace workstation::pages {

namespace {

// ---- tool-tip patterns (the image-map texts of the charts) ----

constexpr const char16_t* kTipScatter = u"title='[{dataSetName}] Weight = {x} kg, Length = {value} cm'";
// The "p" after the bar has no effect on numbers, since StatisticChartsFieldText applies a format
// to dates alone. A z of 1156 is filled in as "1156".
constexpr const char16_t* kTipScatter3D = u"title='(x={x|p}, y={y|p}, z={z|p}'";
constexpr const char16_t* kTipLine = u"title='Hour {xLabel}: {value} MBytes'";
// The date format takes effect because StepLineChart passes x as a QDateTime; a plain number would
// ignore it. The second point ends in "change to 6.5% on Jul 01, 1997".
constexpr const char16_t* kTipStepLine = u"title='{dataSetName} change to {value}% on {x|mmm dd, yyyy}'";
constexpr const char16_t* kTipBar = u"title='{xLabel}: {value} GBytes'";
constexpr const char16_t* kTipColumn = u"title='{xLabel}: {value} MBytes'";
constexpr const char16_t* kTipArea = u"title='Hour {xLabel}: Traffic {value} MBytes'";
constexpr const char16_t* kTipSpline = u"title='{dataSetName} in {xLabel}: {value}'";
// The dollar sign is copied as plain text, because a field starts at the brace. The first slice
// gives "Labor: US$25K (17.48%)", as 25 is 17.48 percent of the total of 143.
constexpr const char16_t* kTipPie = u"title='{label}: US${value}K ({percent}%)'";
constexpr const char16_t* kTipPolar = u"title='[{label}] {dataSetName}: {value}%'";

using Fields = std::vector<std::pair<QString, QVariant>>;

// A number as the chart kit writes it by default: no trailing zeros.
QString Number(double value) { return QString::number(value, 'g', 12); }

// Chooses the text by the type held in the variant: dates obey the format, doubles go through
// Number, and the rest use their string form. A builder that wants a fixed number of decimals
// therefore has to pass a ready string, as PieChart does for its percentage.
QString StatisticChartsFieldText(const QVariant& value, const QString& format)
{
    if (value.typeId() == QMetaType::QDateTime) {
        // "mmm dd, yyyy": abbreviated English month, two-digit day, four-digit year.
        if (format == QLatin1String("mmm dd, yyyy"))
            return QLocale::c().toString(value.toDateTime().date(), QStringLiteral("MMM dd, yyyy"));
        // A date with another format, or with none, comes out as year-month-day. The C locale
        // keeps both date forms independent of the system language.
        return QLocale::c().toString(value.toDateTime().date(), QStringLiteral("yyyy-MM-dd"));
    }
    if (value.typeId() == QMetaType::Double)
        return Number(value.toDouble());
    return value.toString();
}

// The text of "title='…'" with each {field} or {field|format} replaced; unknown fields are left.
QString FillPattern(const char16_t* pattern, const Fields& fields)
{
    // The pattern is scanned once from left to right, copying plain text and replacing each field
    // as it is met. Inserted text is not scanned again, so a value that holds braces is shown
    // unchanged. With xLabel 13 and value 91, kTipLine becomes "Hour 13: 91 MBytes".
    QString text = QString::fromUtf16(pattern);
    const QString head = QStringLiteral("title='");
    // The wrapper is cut off when both its ends are present; otherwise the whole pattern is used.
    // The extra 1 in the length is the closing quote.
    if (text.startsWith(head) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(head.size(), text.size() - head.size() - 1);
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // With no further field, or with a brace that is never closed, the rest is copied as it
        // stands and the scan ends.
        if (open < 0 || close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString field = text.mid(open + 1, close - open - 1);
        // The split is at the first bar, so "x|mmm dd, yyyy" gives the name "x" and passes the
        // whole remainder on as the format.
        const qsizetype bar = field.indexOf(QLatin1Char('|'));
        const QString name = bar < 0 ? field : field.left(bar);
        const QString format = bar < 0 ? QString() : field.mid(bar + 1);
        // If a name is listed twice, the first entry wins.
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        out += it == fields.end() ? text.mid(open, close - open + 1) : StatisticChartsFieldText(it->second, format);
        i = close + 1;
    }
    return out;
}

// ---- fonts and colours ----

// "timesbi.ttf" -> a serif face, bold and italic; "arialbd.ttf" -> a sans face, bold; a face
// name ("Arial") stands as it is.
QFont ChartFont(const QString& name, double points)
{
    // The comparison copy is in lower case so that the extension and the family prefix match in
    // any case; the face name itself keeps its spelling.
    QString base = name.toLower();
    bool bold = false;
    bool italic = false;
    QString face = name;
    if (base.endsWith(QLatin1String(".ttf"))) {
        base.chop(4);
        // A file name with neither prefix is its own stem. Its style is then empty and it ends up
        // as regular Arial.
        const QString stem = base.startsWith(QLatin1String("times")) ? QStringLiteral("times")
                             : base.startsWith(QLatin1String("arial")) ? QStringLiteral("arial")
                                                                      : base;
        // The style letters are searched after the stem has been cut off, because "times" and
        // "arial" both contain an "i" and would otherwise make each of their fonts italic.
        // "arialbd" leaves "bd", which is bold and upright.
        const QString style = base.mid(stem.size());
        bold = style.contains(QLatin1Char('b'));
        italic = style.contains(QLatin1Char('i'));
        face = stem == QLatin1String("times") ? QStringLiteral("Times New Roman") : QStringLiteral("Arial");
    }
    QFont font;
    // When no family is found for the face, the font keeps the application's default family but
    // still gets its size, weight and slant.
    const QStringList families = platform::ui::FontFamiliesFor(face);
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Prefers the platform's generic sans face and falls back to the application's default family when
// that name is empty, so the result is usable in both cases.
QFont DefaultFont(double points)
{
    QFont font;
    const QString sans = platform::ui::GenericSansSerifFace();
    if (!sans.isEmpty())
        font.setFamilies(platform::ui::FontFamiliesFor(sans));
    font.setPointSizeF(points);
    return font;
}

// Takes 0xRRGGBB and sets the top byte to FF, so the colour is opaque. A translucent colour has to
// be built with the four-part QColor constructor, as the area charts do.
QColor Rgb(uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// The depth of the 3D look: back and up.
const QPointF kDepth(8, -8);

// ---- chart scaffolding ----

// Paints below or above the chart's own items (a child of the chart with its own z value).
class PaintItem : public QGraphicsItem {
public:
    // The parent takes ownership, so callers create the item with new and drop the pointer; it is
    // deleted with the chart. The paint function outlives the helper that supplied it, which is
    // why the lambdas capture their data by value.
    PaintItem(QGraphicsItem* parent, QRectF bounds, qreal z, std::function<void(QPainter*)> paint)
        : QGraphicsItem(parent), bounds_(bounds), paint_(std::move(paint))
    {
        setZValue(z);
    }
    // The scene relies on this rectangle to decide what has to be drawn. The callers pass the
    // whole chart area, so the callback may paint anywhere in the image.
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Saving and restoring the painter keeps the callback's pen, brush, font and hints from
        // leaking into the items drawn after it.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paint_(painter);
        painter->restore();
    }

private:
    QRectF bounds_;
    std::function<void(QPainter*)> paint_;
};

// z values among the chart's children: over the background and the plot area, under grid, axes
// and series; and over the chart background only (the title bar under the title).
constexpr qreal kDepthZ = 1.5;
constexpr qreal kTitleBarZ = -0.5;

// Starts a chart that a builder then completes in a fixed order: add series and axes, set
// plotArea, call LayOut, map data positions for depth and hot spots, and call Render last. Until
// LayOut the chart has no scene and belongs to the CBuiltChart. Pass polar for a chart that will
// be cast to QPolarChart.
std::unique_ptr<CBuiltChart> NewChart(ChartKind kind, bool threeD, int width, int height, bool polar = false)
{
    auto built = std::make_unique<CBuiltChart>();
    built->kind = kind;
    built->threeD = threeD;
    // ScatterChart passes sizes computed by subtraction, which can reach zero or less. The lower
    // limit of 1 avoids a null image, which cannot be painted on.
    built->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    QChart* chart = polar ? new QPolarChart : new QChart;
    // The chart is rendered once, straight after layout, so an animation would be caught in its
    // starting state.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundBrush(Qt::white);
    // The legend is off by default; a builder that wants one shows it and places it itself.
    chart->legend()->hide();
    built->chart = chart;
    return built;
}

// The image, the scene and the chart share this rectangle with its origin at (0, 0). Positions
// mapped from data can therefore serve directly as image-map coordinates.
QRectF ChartRect(const CBuiltChart& built) { return QRectF(QPointF(0, 0), QSizeF(built.image.size())); }

// Lays the chart out at its size in a view of its own that is never shown on screen, so that data
// positions can be mapped.
void LayOut(CBuiltChart& built, std::unique_ptr<QChartView>& view)
{
    // The view's scene takes over the chart here, so from now on the chart is freed through the
    // view.
    view = std::make_unique<QChartView>(built.chart);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(built.image.size());
    // The attribute that keeps the view off the screen has to be set before this call. Showing the
    // view is what gets its size and layout processed like those of a visible widget.
    view->show();
    // The chart places its background, title and axis labels on posted layout requests, and only
    // while its plot area is not fixed: it is laid out first, then given its plot area.
    QCoreApplication::sendPostedEvents();
    // The plot area is reached through the chart's margins (a fixed plot area leaves the title,
    // background and polar axes unplaced): each pass moves every side by what it is off.
    if (!built.plotArea.isNull()) {
        // For example, a wanted left edge of 45 against an actual 30 with margin 0 gives a left
        // margin of 15. New margins can change the layout of labels and titles, and so the error
        // itself, hence up to three passes with an early stop once nothing changes. Margins are
        // held at 0 or more, so a side that would need a negative margin stays further in than
        // asked.
        for (int pass = 0; pass < 3; ++pass) {
            const QRectF actual = built.chart->plotArea();
            const QMargins m = built.chart->margins();
            const QMargins wanted(std::max(0, m.left() + qRound(built.plotArea.left() - actual.left())),
                                  std::max(0, m.top() + qRound(built.plotArea.top() - actual.top())),
                                  std::max(0, m.right() + qRound(actual.right() - built.plotArea.right())),
                                  std::max(0, m.bottom() + qRound(actual.bottom() - built.plotArea.bottom())));
            if (wanted == m)
                break;
            built.chart->setMargins(wanted);
            // The new margins take effect through posted layout events, which must run before the
            // next pass measures the plot area.
            QCoreApplication::sendPostedEvents();
        }
    }
}

void Render(CBuiltChart& built, QChartView& view)
{
    // Layout work posted since LayOut has to be finished before the scene is drawn. Depth items
    // must also have been added by now, or they are missing from the image.
    QCoreApplication::sendPostedEvents();
    built.image.fill(Qt::white);
    QPainter painter(&built.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Source and target rectangles are equal, so one scene unit is one pixel and the hot spots
    // match the picture.
    view.scene()->render(&painter, ChartRect(built), ChartRect(built));
    painter.end();
    // The view is hidden and not deleted, because its scene holds the chart, which the CBuiltChart
    // still refers to.
    view.hide();
}

// The title across the top of the chart, painted over everything (the chart's own title would
// be squeezed into the width between the margins that place the plot area).
void SetTitle(CBuiltChart& built, const QString& title, const QFont& font, QColor colour = Qt::black)
{
    built.title = title;
    const QFontMetricsF metrics(font);
    // The band covers the full image width, so the title is centred on the image and not on the
    // plot area. Its height follows the font, with 6 pixels to spare.
    const QRectF band(0, 2, built.image.width(), metrics.height() + 6);
    // The z value of 11 puts the title above the raised frame, which is at 10.
    new PaintItem(built.chart, ChartRect(built), 11, [title, font, colour, band](QPainter* p) {
        p->setFont(font);
        p->setPen(colour);
        p->drawText(band, Qt::AlignCenter, title);
    });
}

// The series must already have been added to the chart, because Qt does not attach an axis to a
// series outside one. For the same reason the axis is added to the chart before it is attached.
QValueAxis* ValueAxis(QChart* chart, Qt::Alignment side, QAbstractSeries* series, double min, double max)
{
    auto* axis = new QValueAxis;
    axis->setRange(min, max);
    // Rounding to nice numbers can widen the range that was asked for. Code that needs the real
    // end of the axis has to read it back, as ServerUtilization does with y->min().
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(axis, side);
    series->attachAxis(axis);
    return axis;
}

void SetAxisTitle(QAbstractAxis* axis, const QString& title, const QFont& font)
{
    axis->setTitleText(title);
    axis->setTitleFont(font);
}

// A raised frame: light on the top and left edges, dark on the bottom and right.
void AddRaisedFrame(CBuiltChart& built)
{
    const QRectF r = ChartRect(built).adjusted(0.5, 0.5, -0.5, -0.5);
    new PaintItem(built.chart, ChartRect(built), 10, [r](QPainter* p) {
        // Without antialiasing the straight two-pixel edges stay sharp; PaintItem had switched it
        // on.
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(Qt::white, 2));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        // The dark pair is drawn last, so it covers the light lines at the top right and bottom
        // left corners, where the two meet.
        p->setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
    });
}

QRectF CircleAround(QPointF centre, qreal radius)
{
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// The circle gives a point a target larger than its mark. This matters most for plain lines, whose
// points have no marker to aim at.
QPainterPath PointSpot(QPointF centre, qreal radius = 6)
{
    QPainterPath path;
    path.addEllipse(CircleAround(centre, radius));
    return path;
}

// Positions of the points of `values` (x = index) in the chart.
std::vector<QPointF> Positions(QChart* chart, QAbstractSeries* series, const std::vector<QPointF>& values)
{
    // The result has the same length and order as the input, and the builders rely on this when
    // they pair at[i] with data[i]. The mapping is meaningful after LayOut, once the series has
    // its axes.
    std::vector<QPointF> out;
    out.reserve(values.size());
    for (const QPointF& v : values) out.push_back(chart->mapToPosition(v, series));
    return out;
}

// The depth of a line: a ribbon from the line back to its copy moved by the depth.
void AddRibbon(CBuiltChart& built, std::vector<QPointF> line, QColor colour)
{
    new PaintItem(built.chart, ChartRect(built), kDepthZ, [line = std::move(line), colour](QPainter* p) {
        p->setPen(QPen(colour.darker(140), 1));
        p->setBrush(colour.darker(120));
        // Each segment gives one four-sided face, running along the line and back along the
        // shifted copy, so n points give n - 1 faces. The loop starts at 1 because it looks back
        // one point; with fewer than two points nothing is painted.
        for (size_t i = 1; i < line.size(); ++i) {
            const QPointF quad[4] = {line[i - 1], line[i], line[i] + kDepth, line[i - 1] + kDepth};
            p->drawPolygon(quad, 4);
        }
    });
}

// The depth of an area: the area's copy moved by the depth, behind it.
void AddAreaDepth(CBuiltChart& built, const std::vector<QPointF>& line, qreal baseY, QColor colour)
{
    QPolygonF shape;
    // The guard is needed because front() and back() below must not be called on an empty vector.
    if (line.empty())
        return;
    // The outline starts on the base line under the first point, follows the data and drops back
    // to the base under the last point. drawPolygon then closes it along the base.
    shape << QPointF(line.front().x(), baseY);
    for (const QPointF& p : line) shape << p;
    shape << QPointF(line.back().x(), baseY);
    shape.translate(kDepth);
    new PaintItem(built.chart, ChartRect(built), kDepthZ, [shape, colour](QPainter* p) {
        p->setPen(QPen(colour.darker(150), 1));
        p->setBrush(colour.darker(130));
        p->drawPolygon(shape);
    });
}

// The depth of bars: a top (or end) face and a side face behind each bar.
void AddBarDepth(CBuiltChart& built, std::vector<QRectF> bars, QColor colour)
{
    new PaintItem(built.chart, ChartRect(built), kDepthZ, [bars = std::move(bars), colour](QPainter* p) {
        p->setPen(QPen(colour.darker(160), 1));
        for (const QRectF& r : bars) {
            // The depth offset goes right and up, so the faces that show are the top and the right
            // side; on a horizontal bar the right side is its end. The rectangles must be
            // normalised, or topLeft() would not be the upper left corner on screen. WeekLoad does
            // that before it passes them in.
            const QPointF top[4] = {r.topLeft(), r.topRight(), r.topRight() + kDepth, r.topLeft() + kDepth};
            const QPointF side[4] = {r.topRight(), r.bottomRight(), r.bottomRight() + kDepth, r.topRight() + kDepth};
            p->setBrush(colour.lighter(115));
            p->drawPolygon(top, 4);
            p->setBrush(colour.darker(135));
            p->drawPolygon(side, 4);
        }
    });
}

// A hot spot for a bar, widened to a few pixels so that a thin bar can still be pointed at.
QPainterPath BarSpot(const QRectF& bar)
{
    QPainterPath path;
    // One extra pixel on each side gives even a bar of no width a target two pixels wide.
    // Normalising first makes the adjustment grow the rectangle whichever way its corners were
    // given.
    path.addRect(bar.normalized().adjusted(-1, -1, 1, 1));
    return path;
}

// ---- the 3D scatter chart, painted ----

struct Axis3D {
    // The ends are multiples of the step and max is greater than min. Scatter3DChart depends on
    // this, because it divides by max - min and walks from min to max in steps.
    double min;
    double max;
    double step;
};

// A nice axis from 0 (or below the data) over the data with at least the given tick step.
Axis3D NiceAxis(double lo, double hi, double minStep)
{
    // Pulling the low end down to 0 makes data that is positive throughout start at the origin,
    // while negative data keeps its own lower end.
    lo = std::min(lo, 0.0);
    // An empty or reversed range is opened to one step, so the axis has a length.
    if (hi <= lo)
        hi = lo + minStep;
    // The step doubles until at most 8 steps cover the range: 0 to 10000 with a least step of 500
    // goes from 500 to 1000 to 2000. minStep must be positive, or the loop would not end.
    double step = minStep;
    while ((hi - lo) / step > 8) step *= 2;
    // Both ends are rounded outwards to a multiple of the step. A range of 0 to 1700 with step 500
    // becomes 0 to 2000.
    const double min = std::floor(lo / step) * step;
    double max = std::ceil(hi / step) * step;
    if (max <= hi && max == min)
        max += step;
    if (max == hi)
        max += (hi == lo) ? step : 0;
    return {min, max, step};
}

}  // namespace

// ---- CBuiltChart ----

CBuiltChart::CBuiltChart() = default;
CBuiltChart::~CBuiltChart()
{
    if (view_) {
        view_.reset();  // deletes the chart with its scene
    } else {
        // Without a view the chart was never handed to a scene, so it has to be deleted directly.
        delete chart;
    }
}

// ---- CDrawChart ----

CDrawChart::CDrawChart()
    : builders_{&CDrawChart::ScatterChart, &CDrawChart::LineChart,  &CDrawChart::StepLineChart,
                &CDrawChart::BarChart,     &CDrawChart::ColumnChart, &CDrawChart::AreaChart,
                &CDrawChart::SplineAreaChart, &CDrawChart::PieChart, &CDrawChart::PieChart,
                &CDrawChart::PolarAreaChart}
{
}

CDrawChart::~CDrawChart() = default;

void CDrawChart::Draw(int kind, uint8_t threeD)
{
    // Without a viewer the call leaves all state as it was, including the current chart.
    if (!viewer_)
        return;
    // This has to be set before the builder runs, because the builders read threeD_ from the
    // object; their one argument carries something else.
    threeD_ = threeD;
    current_.reset();
    // The range check must come before the table lookup, since kind is used directly as an index
    // into builders_.
    if (kind < 0 || kind >= kChartKindCount)
        return;
    // Kinds 7 and 8 share PieChart, and the argument is what tells the donut from the pie. The
    // other builders ignore it.
    std::unique_ptr<CBuiltChart> chart = (this->*builders_[static_cast<size_t>(kind)])(kind == 8);
    chart->kind = static_cast<ChartKind>(kind);
    current_ = std::move(chart);
    // Image and map are handed over together and come from the same chart, so the hot spots fit
    // the picture on show.
    viewer_->SetChartImage(current_->image);
    viewer_->SetImageMap(current_->imageMap);
}

std::unique_ptr<CBuiltChart> CDrawChart::ScatterChart(bool)
{
    // The 3D form does not go through QChart at all; it is projected and painted by its own
    // function.
    if (threeD_)
        return Scatter3DChart();
    auto built = NewChart(ChartKind::Scatter, false, width_ - 100, height_ - 100);
    built->clickable = true;
    QChart* chart = built->chart;
    SetTitle(*built, QStringLiteral("Genetically Modified Predator"), ChartFont(QStringLiteral("timesbi.ttf"), 18));
    const std::vector<QPointF> data = {{10, 130}, {15, 150}, {6, 80},   {12, 110}, {14, 110}, {8, 105},
                                       {13, 130}, {13, 115}, {16, 170}, {12, 125}, {10.5, 125}};
    auto* series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(11);
    series->setColor(Rgb(0x0080FF));
    series->setBorderColor(Rgb(0x004080));
    for (const QPointF& p : data) series->append(p);
    chart->addSeries(series);
    const QFont axisTitle = ChartFont(QStringLiteral("arialbi.ttf"), 12);
    // The axes are made after addSeries, as ValueAxis requires. One loop styles both, and the
    // orientation decides which title each axis gets.
    for (QValueAxis* axis : {ValueAxis(chart, Qt::AlignBottom, series, 6, 16), ValueAxis(chart, Qt::AlignLeft, series, 80, 170)}) {
        axis->setGridLineColor(Rgb(0xC0C0C0));
        axis->setLinePen(QPen(Qt::black, 3));
        SetAxisTitle(axis, axis->orientation() == Qt::Vertical ? QStringLiteral("Length (cm)") : QStringLiteral("Weight (kg)"),
                     axisTitle);
    }
    // The plot area is fixed in pixels and ends at x 405 and y 365, while the image size follows
    // width_ and height_.
    built->plotArea = QRectF(55, 65, 350, 300);
    QLegend* legend = chart->legend();
    legend->show();
    // A detached legend takes no room from the plot area and keeps the geometry set below; an
    // attached one would be placed by the chart's layout.
    legend->detachFromChart();
    legend->setFont(ChartFont(QStringLiteral("timesbi.ttf"), 12));
    legend->setGeometry(QRectF(50, 30, 200, 24));

    LayOut(*built, built->view_);
    const std::vector<QPointF> at = Positions(chart, series, data);
    for (size_t i = 0; i < data.size(); ++i)
        built->imageMap.push_back({PointSpot(at[i]), FillPattern(kTipScatter, {{QStringLiteral("dataSetName"), series->name()},
                                                                               {QStringLiteral("x"), data[i].x()},
                                                                               {QStringLiteral("value"), data[i].y()}})});
    Render(*built, *built->view_);
    return built;
}

// Paints straight into the image, without a QChart, a view or the LayOut and Render steps. It maps
// data to a unit cube, projects the cube with three fixed screen vectors, and scales the result to
// fit the image.
std::unique_ptr<CBuiltChart> CDrawChart::Scatter3DChart()
{
    auto built = std::make_unique<CBuiltChart>();
    built->kind = ChartKind::Scatter;
    built->threeD = true;
    built->clickable = true;
    const int w = std::max(1, width_ - 100);
    const int h = std::max(1, height_ - 100);
    built->image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    built->image.fill(Qt::white);

    struct P3 {
        double x, y, z;
    };
    const P3 data[] = {{0, 1, 0}, {1, 1, 58}, {2, 1, 1156}, {3, 1, 1700}};
    // The axes come out as 0 to 3, 0 to 1 and 0 to 2000, the last in steps of 500.
    const Axis3D ax = NiceAxis(0, 3, 1);
    const Axis3D ay = NiceAxis(0, 1, 1);
    const Axis3D az = NiceAxis(0, 1700, 500);

    // Unit cube -> screen: x to the right and down, y to the left and down, z up.
    const QPointF ex(0.50, 0.20), ey(-0.36, 0.24), ez(0, -0.62);
    // Projects a point of the unit cube as a plain sum of three vectors. There is no perspective,
    // so parallel edges stay parallel and sizes do not depend on depth.
    auto raw = [&](double u, double v, double t) { return ex * u + ey * v + ez * t; };
    QRectF box;
    for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose 0 or 1 for each direction, so c from 0 to 7 visits the
        // eight corners.
        const QPointF p = raw(c & 1, (c >> 1) & 1, (c >> 2) & 1);
        // Each corner gets a tiny size because QRectF::united ignores a null rectangle, and a
        // rectangle of no width and no height is null.
        box = box.isNull() ? QRectF(p, QSizeF(0.0001, 0.0001)) : box.united(QRectF(p, QSizeF(0.0001, 0.0001)));
    }
    const QRectF area(70, 60, std::max(10, w - 140), std::max(10, h - 110));
    // The projected cube is about 0.86 wide and 1.06 high. For an image of 500 by 500 the area is
    // 360 by 390, which gives 418.6 by width and 367.9 by height. The smaller scale is used so
    // that the cube fits both ways.
    const double scale = std::min(area.width() / box.width(), area.height() / box.height());
    // This moves the scaled cube so that its centre falls on the centre of the area.
    const QPointF shift = area.center() - box.center() * scale;
    // Turns data values into pixels by way of fractions of each axis. A z of 1156 on the axis from
    // 0 to 2000 is 0.578 of the way up.
    auto screen = [&](double x, double y, double z) {
        const double u = (x - ax.min) / (ax.max - ax.min);
        const double v = (y - ay.min) / (ay.max - ay.min);
        const double t = (z - az.min) / (az.max - az.min);
        return raw(u, v, t) * scale + shift;
    };

    // The painter lives until the function returns. The image belongs to the heap object that is
    // being returned, so it is still there when the painter ends.
    QPainter p(&built->image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Title.
    p.setFont(ChartFont(QStringLiteral("timesi.ttf"), 20));
    p.setPen(Qt::black);
    built->title = QStringLiteral("3D Scatter Chart (1)  ");
    p.drawText(QRectF(0, 6, w, 36), Qt::AlignHCenter | Qt::AlignVCenter, built->title);

    // Walls of thickness 0: the floor (z = min) and the back walls (y = min and x = min).
    auto quad = [&](QPointF a, QPointF b, QPointF c, QPointF d) {
        const QPointF pts[4] = {a, b, c, d};
        p.drawPolygon(pts, 4);
    };
    // There is no depth sorting, so the order of drawing decides what covers what: walls first,
    // then grid, labels and finally the points.
    p.setPen(QPen(Rgb(0x808080), 1));
    p.setBrush(Rgb(0xEEEEEE));
    quad(screen(ax.min, ay.min, az.min), screen(ax.max, ay.min, az.min), screen(ax.max, ay.max, az.min), screen(ax.min, ay.max, az.min));
    p.setBrush(Rgb(0xE4E4E4));
    quad(screen(ax.min, ay.min, az.min), screen(ax.max, ay.min, az.min), screen(ax.max, ay.min, az.max), screen(ax.min, ay.min, az.max));
    p.setBrush(Rgb(0xDADADA));
    quad(screen(ax.min, ay.min, az.min), screen(ax.min, ay.max, az.min), screen(ax.min, ay.max, az.max), screen(ax.min, ay.min, az.max));

    // Grid lines on the walls at the ticks.
    p.setPen(QPen(Rgb(0xB0B0B0), 1));
    // The small tolerance keeps the last tick when repeated adding lands a hair above the end of
    // the axis.
    for (double x = ax.min; x <= ax.max + 1e-9; x += ax.step) {
        p.drawLine(screen(x, ay.min, az.min), screen(x, ay.max, az.min));
        p.drawLine(screen(x, ay.min, az.min), screen(x, ay.min, az.max));
    }
    for (double y = ay.min; y <= ay.max + 1e-9; y += ay.step) {
        p.drawLine(screen(ax.min, y, az.min), screen(ax.max, y, az.min));
        p.drawLine(screen(ax.min, y, az.min), screen(ax.min, y, az.max));
    }
    for (double z = az.min; z <= az.max + 1e-9; z += az.step) {
        p.drawLine(screen(ax.min, ay.min, z), screen(ax.max, ay.min, z));
        p.drawLine(screen(ax.min, ay.min, z), screen(ax.min, ay.max, z));
    }

    // Tick labels along the front edges, axis titles beside them.
    const QFont tickFont = DefaultFont(8);
    const QFont titleFont = ChartFont(QStringLiteral("arialbd.ttf"), 10);
    p.setPen(Qt::black);
    auto label = [&](QPointF at, const QString& text, Qt::Alignment align) {
        // The box is 300 pixels wide, so text is not cut, and is centred on the point at first.
        // For right alignment its right edge is moved to the point, so the text ends there; for
        // left alignment the text starts there.
        QRectF r(at.x() - 150, at.y() - 10, 300, 20);
        if (align & Qt::AlignRight)
            r.moveRight(at.x());
        if (align & Qt::AlignLeft)
            r.moveLeft(at.x());
        p.drawText(r, int(align | Qt::AlignVCenter), text);
    };
    p.setFont(tickFont);
    for (double x = ax.min; x <= ax.max + 1e-9; x += ax.step)
        label(screen(x, ay.max, az.min) + QPointF(-4, 12), Number(x), Qt::AlignRight);
    for (double y = ay.min; y <= ay.max + 1e-9; y += ay.step)
        label(screen(ax.max, y, az.min) + QPointF(10, 4), Number(y), Qt::AlignLeft);
    for (double z = az.min; z <= az.max + 1e-9; z += az.step)
        label(screen(ax.max, ay.min, z) + QPointF(6, 0), Number(z), Qt::AlignLeft);
    p.setFont(titleFont);
    label(screen((ax.min + ax.max) / 2, ay.max, az.min) + QPointF(-50, 40), QStringLiteral("X-Axis Place Holder"), Qt::AlignHCenter);
    label(screen(ax.max, (ay.min + ay.max) / 2, az.min) + QPointF(80, 36), QStringLiteral("Y-Axis Place Holder"), Qt::AlignHCenter);
    label(screen(ax.max, ay.min, (az.min + az.max) / 2) + QPointF(44, 0), QStringLiteral("Z-Axis Place Holder"), Qt::AlignLeft);

    // The points: a drop line to the floor and a shaded ball.
    for (const P3& d : data) {
        // The drop line keeps x and y and goes down to the lowest z, which shows where on the
        // floor the point stands.
        const QPointF at = screen(d.x, d.y, d.z);
        p.setPen(QPen(Rgb(0x606060), 1, Qt::DashLine));
        p.drawLine(at, screen(d.x, d.y, az.min));
        // The gradient's centre lies 2 pixels up and to the left of the ball's centre, so the ball
        // looks lit from there. Its radius of 7 with the offset leaves the far side darkest.
        QRadialGradient shade(at - QPointF(2, 2), 7);
        shade.setColorAt(0, Rgb(0xFFFFFF));
        shade.setColorAt(1, Rgb(0xCC0000));
        p.setPen(QPen(Rgb(0x800000), 1));
        p.setBrush(shade);
        p.drawEllipse(CircleAround(at, 6));
        // The hot spot is one pixel larger in radius than the ball.
        built->imageMap.push_back({PointSpot(at, 7), FillPattern(kTipScatter3D, {{QStringLiteral("x"), d.x},
                                                                                {QStringLiteral("y"), d.y},
                                                                                {QStringLiteral("z"), d.z}})});
    }
    return built;
}

// Kinds 1 and 5: the server utilisation of a day, as a line or as an area.
std::unique_ptr<CBuiltChart> CDrawChart::ServerUtilization(bool area)
{
    // There are 25 values, one for each hour from 0 to 24 inclusive, so the index doubles as the
    // hour. The axis range below depends on this count.
    std::vector<double> values = {30, 28, 40, 55, 75, 68, 54, 60, 50, 62, 75, 65, 75,
                                  91, 60, 55, 53, 35, 50, 66, 56, 48, 52, 65, 62};
    // The area form differs from the line form in one value: hour 13 has 89 where the line has 91.
    if (area)
        values[13] = 89;
    auto built = NewChart(area ? ChartKind::Area : ChartKind::Line, threeD_ != 0, 300, area ? 300 : 280);
    built->clickable = !area;
    QChart* chart = built->chart;
    SetTitle(*built, QStringLiteral("Daily Server Utilization"), ChartFont(QStringLiteral("arialbi.ttf"), 12));
    std::vector<QPointF> data;
    auto* line = new QLineSeries;
    // The points are kept in data as well as in the line, because the hot spots need the values
    // and their positions after the series has been set up.
    for (size_t i = 0; i < values.size(); ++i) {
        data.emplace_back(double(i), values[i]);
        line->append(data.back());
    }
    const QColor colour = area ? Rgb(0x4080C0) : Rgb(0x0000C0);
    // From here on series is whatever is added to the chart. In the area form that is the area
    // series, and the line is just its upper edge, so axes and position mapping must go through
    // series and not through line.
    QAbstractSeries* series = line;
    if (area) {
        auto* areaSeries = new QAreaSeries(line);
        areaSeries->setColor(colour);
        areaSeries->setBorderColor(colour.darker(130));
        series = areaSeries;
    } else {
        line->setPen(QPen(colour, 1));
    }
    chart->addSeries(series);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The labels stand at every third hour, on the values 0, 3 and so on up to 24, which gives
    // nine of them.
    for (int hour = 0; hour <= 24; hour += 3) x->append(QString::number(hour), hour);
    x->setRange(0, 24);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = ValueAxis(chart, Qt::AlignLeft, series, 0, 100);
    SetAxisTitle(y, QStringLiteral("MBytes"), DefaultFont(8));
    SetAxisTitle(x, QStringLiteral("June 12, 2001"), DefaultFont(8));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y)}) axis->setLabelsFont(DefaultFont(7));
    built->plotArea = QRectF(45, 30, 200, 200);

    LayOut(*built, built->view_);
    const std::vector<QPointF> at = Positions(chart, series, data);
    if (threeD_) {
        // The base of the depth shape is mapped from the axis minimum, which is where the area
        // ends, and not from a fixed pixel. Depth is added after LayOut because both forms need
        // screen positions.
        if (area)
            AddAreaDepth(*built, at, chart->mapToPosition(QPointF(0, y->min()), series).y(), colour);
        else
            AddRibbon(*built, at, colour);
    }
    for (size_t i = 0; i < data.size(); ++i)
        built->imageMap.push_back({PointSpot(at[i], 4), FillPattern(area ? kTipArea : kTipLine,
                                                                    {{QStringLiteral("xLabel"), QString::number(i)},
                                                                     {QStringLiteral("value"), data[i].y()}})});
    Render(*built, *built->view_);
    return built;
}

std::unique_ptr<CBuiltChart> CDrawChart::LineChart(bool) { return ServerUtilization(false); }
std::unique_ptr<CBuiltChart> CDrawChart::AreaChart(bool) { return ServerUtilization(true); }

std::unique_ptr<CBuiltChart> CDrawChart::StepLineChart(bool)
{
    auto built = NewChart(ChartKind::StepLine, threeD_ != 0, 600, 300);
    QChart* chart = built->chart;
    chart->setBackgroundBrush(Rgb(0xE0E0FF));
    chart->setBackgroundRoundness(10);
    chart->setBackgroundPen(QPen(Qt::white, 2));
    SetTitle(*built, QStringLiteral("Long Term Interest Rates"), ChartFont(QStringLiteral("timesbi.ttf"), 15), Qt::white);
    // The title bar: white on dark blue, lit softly from the top.
    new PaintItem(chart, ChartRect(*built), kTitleBarZ, [](QPainter* p) {
        // The gradient runs from y 2 to y 28, the top and bottom of the bar drawn below, so the
        // two must change together.
        QLinearGradient light(0, 2, 0, 28);
        light.setColorAt(0, Rgb(0x000088).lighter(190));
        light.setColorAt(0.5, Rgb(0x000088));
        light.setColorAt(1, Rgb(0x000088).darker(130));
        p->setPen(Qt::NoPen);
        p->setBrush(light);
        p->drawRoundedRect(QRectF(4, 2, 592, 26), 8, 8);
    });
    AddRaisedFrame(*built);

    const double values[] = {7, 6.5, 6, 5, 6.5, 7, 6, 5.5, 5, 4, 3.5, 3.5};
    // One date for each value, in ascending order. The axis range is taken from the first and last
    // date, and the line is drawn in the order given.
    const QDate dates[] = {{1997, 1, 1}, {1997, 7, 1}, {1997, 12, 1}, {1999, 1, 15}, {1999, 6, 9}, {2000, 3, 3},
                           {2000, 8, 13}, {2001, 5, 5}, {2001, 9, 16}, {2002, 3, 16}, {2002, 6, 1}, {2003, 1, 1}};
    std::vector<QPointF> data;
    std::vector<QDateTime> times;
    auto* step = new QLineSeries;
    auto* labels = new QScatterSeries;  // carries the data labels at the data points
    for (size_t i = 0; i < std::size(values); ++i) {
        // The data and the year marks are both built in UTC, so 1 January 1997 and 1 January 2003
        // fall exactly on their marks, with no shift from the local time zone or summer time.
        times.emplace_back(dates[i], QTime(0, 0), Qt::UTC);
        const double x = double(times.back().toMSecsSinceEpoch());
        // Each later date first repeats the previous value, which draws the level part, and then
        // adds its own value at the same x, which draws the vertical part. At 1 July 1997 this
        // adds 7 and then 6.5. Twelve values give 23 line points, while data keeps the twelve real
        // ones.
        if (i > 0)
            step->append(x, values[i - 1]);  // the value holds until the next date
        step->append(x, values[i]);
        data.emplace_back(x, values[i]);
        labels->append(data.back());
    }
    const QColor colour = Rgb(0xC00000);
    step->setPen(QPen(colour, 2));
    // The marker is reduced to one transparent pixel, so what remains visible of this series is
    // its labels.
    labels->setMarkerSize(1);
    labels->setColor(Qt::transparent);
    labels->setBorderColor(Qt::transparent);
    labels->setPointLabelsVisible(true);
    labels->setPointLabelsFormat(QStringLiteral("@yPoint%"));
    labels->setPointLabelsFont(ChartFont(QStringLiteral("Arial"), 10));
    labels->setPointLabelsClipping(false);
    chart->addSeries(step);
    chart->addSeries(labels);
    // The years on their first days.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int year = 1997; year <= 2003; ++year)
        x->append(QString::number(year), double(QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()));
    x->setRange(data.front().x(), data.back().x());
    x->setGridLineColor(Rgb(0xCCCCCC));
    chart->addAxis(x, Qt::AlignBottom);
    step->attachAxis(x);
    labels->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, 8);
    // Five ticks over 0 to 8 put a label at each multiple of 2.
    y->setTickCount(5);
    y->setLabelFormat(QStringLiteral("%g%%"));
    y->setGridLineColor(Rgb(0xCCCCCC));
    chart->addAxis(y, Qt::AlignLeft);
    step->attachAxis(y);
    labels->attachAxis(y);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    built->plotArea = QRectF(50, 60, 525, 200);
    QLegend* legend = chart->legend();
    legend->show();
    legend->detachFromChart();
    legend->setFont(ChartFont(QStringLiteral("arialbd.ttf"), 9));
    legend->setBackgroundVisible(false);
    // Hides the helper series from the legend. Markers exist for series that are in the chart, so
    // this must come after addSeries, or front() would be called on an empty list.
    legend->markers(labels).front()->setVisible(false);
    legend->setGeometry(QRectF(55, 32, 240, 22));

    LayOut(*built, built->view_);
    if (threeD_) {
        std::vector<QPointF> stepPoints;
        // The ribbon follows all corners of the step line, whereas the hot spots below use the
        // dates alone.
        for (const QPointF& v : step->points()) stepPoints.push_back(chart->mapToPosition(v, step));
        AddRibbon(*built, std::move(stepPoints), colour);
    }
    const std::vector<QPointF> at = Positions(chart, step, data);
    for (size_t i = 0; i < data.size(); ++i)
        built->imageMap.push_back({PointSpot(at[i], 5), FillPattern(kTipStepLine, {{QStringLiteral("dataSetName"), step->name()},
                                                                                  {QStringLiteral("value"), data[i].y()},
                                                                                  {QStringLiteral("x"), times[i]}})});
    Render(*built, *built->view_);
    return built;
}

namespace {

const QStringList kWeekDays = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                               QStringLiteral("Fri")};
// One load for each entry of kWeekDays, in the same order, since WeekLoad uses one index for both.
const double kWeekLoad[] = {85, 156, 179.5, 211, 123};

}  // namespace

// Kinds 3 and 4: the load of a work week, as horizontal bars or as columns.
std::unique_ptr<CBuiltChart> CDrawChart::WeekLoad(bool horizontal)
{
    auto built = horizontal ? NewChart(ChartKind::Bar, threeD_ != 0, 250, 250) : NewChart(ChartKind::Column, threeD_ != 0, 300, 280);
    QChart* chart = built->chart;
    if (!horizontal)
        SetTitle(*built, QStringLiteral("Weekly Server Load"), DefaultFont(12));
    const QColor colour = horizontal ? Rgb(0x4060C0) : Rgb(0x00FF00);
    auto* set = new QBarSet(QString());
    for (double v : kWeekLoad) set->append(v);
    set->setColor(colour);
    set->setBorderColor(colour.darker(150));
    set->setLabelFont(DefaultFont(8));
    set->setLabelColor(Qt::black);
    // Both classes share the bar series base, so the rest of the function works the same for
    // either. What has to differ is the sides of the axes and the order of coordinates in the
    // mapping.
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto* days = new QBarCategoryAxis;
    days->append(kWeekDays);
    chart->addAxis(days, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    series->attachAxis(days);
    // ValueAxis may round the upper end of 250 to a nicer number, so the bar rectangles below are
    // mapped through the chart and not computed from 250.
    QValueAxis* load = ValueAxis(chart, horizontal ? Qt::AlignBottom : Qt::AlignLeft, series, 0, 250);
    load->setLabelsFont(DefaultFont(7));
    days->setLabelsFont(DefaultFont(horizontal ? 8 : 7));
    if (!horizontal) {
        SetAxisTitle(load, QStringLiteral("MBytes"), DefaultFont(8));
        SetAxisTitle(days, QStringLiteral("Work Week 25"), DefaultFont(8));
    }
    built->plotArea = horizontal ? QRectF(30, 20, 200, 200) : QRectF(45, 30, 200, 200);

    LayOut(*built, built->view_);
    std::vector<QRectF> bars;
    // A bar is centred on its category index and barWidth() is a share of the category. With a
    // width of 0.5, the second bar would run from 0.75 to 1.25.
    const double half = series->barWidth() / 2;
    for (int i = 0; i < kWeekDays.size(); ++i) {
        // (category, value) as (x, y) of columns and (y, x) of horizontal bars.
        auto at = [&](double category, double value) {
            return chart->mapToPosition(horizontal ? QPointF(value, category) : QPointF(category, value), series);
        };
        // The rectangle is spanned by two opposite corners of the bar. Screen y grows downwards,
        // so for columns the value corner lies above the base corner, and normalising puts the
        // corners in order for BarSpot and AddBarDepth.
        bars.push_back(QRectF(at(i - half, 0), at(i + half, kWeekLoad[i])).normalized());
        built->imageMap.push_back({BarSpot(bars.back()), FillPattern(horizontal ? kTipBar : kTipColumn,
                                                                    {{QStringLiteral("xLabel"), kWeekDays[i]},
                                                                     {QStringLiteral("value"), kWeekLoad[i]}})});
    }
    // The vector is moved away here, so the hot spots must have been made before.
    if (threeD_)
        AddBarDepth(*built, std::move(bars), colour);
    Render(*built, *built->view_);
    return built;
}

std::unique_ptr<CBuiltChart> CDrawChart::BarChart(bool) { return WeekLoad(true); }
std::unique_ptr<CBuiltChart> CDrawChart::ColumnChart(bool) { return WeekLoad(false); }

namespace {

// Points of a Catmull-Rom spline through `points` (x = index), `steps` per segment.
std::vector<QPointF> SplineThrough(const std::vector<QPointF>& points, int steps)
{
    std::vector<QPointF> out;
    // A spline needs at least one segment; with fewer than two points the input is returned as it
    // is.
    if (points.size() < 2)
        return points;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A segment needs a neighbour on each side. At either end the end point itself stands in
        // for the missing one, which keeps the index in range.
        const QPointF p0 = points[i == 0 ? 0 : i - 1];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[std::min(i + 2, points.size() - 1)];
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            // At t = 0 this reduces to p1, so the curve passes through each data point and not
            // just near it. The hot spots, placed at the data points, therefore lie on the drawn
            // line.
            out.push_back(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
        }
    }
    // Each segment leaves out its own end, because the next one starts there, so the last point
    // has to be added separately. Twelve points with 12 steps give 11 * 12 + 1 = 133.
    out.push_back(points.back());
    return out;
}

}  // namespace

std::unique_ptr<CBuiltChart> CDrawChart::SplineAreaChart(bool)
{
    auto built = NewChart(ChartKind::SplineArea, threeD_ != 0, 450, 450);
    QChart* chart = built->chart;
    SetTitle(*built, QStringLiteral("Inter-line Coloring"), ChartFont(QStringLiteral("ariali.ttf"), 15));
    const double values[] = {70, 73, 80, 90, 95, 93, 82, 77, 82, 101, 111, 115};
    // The mark on the y axis the line is coloured against.
    constexpr double kMark = 90;
    std::vector<QPointF> data;
    for (size_t i = 0; i < std::size(values); ++i) data.emplace_back(double(i), values[i]);
    const std::vector<QPointF> curve = SplineThrough(data, 12);

    // Above the mark in one colour, below it in another.
    auto* above = new QLineSeries;
    auto* below = new QLineSeries;
    auto* markLow = new QLineSeries;
    auto* markHigh = new QLineSeries;
    // Each curve point is cut at the mark in both directions. A value of 80 puts the upper edge at
    // 90, on the mark, so the upper area has no height there, and gives the lower area a height of
    // 10. Both areas thus span the whole width and never overlap.
    for (const QPointF& p : curve) {
        above->append(p.x(), std::max(p.y(), kMark));
        markLow->append(p.x(), kMark);
        markHigh->append(p.x(), kMark);
        below->append(p.x(), std::min(p.y(), kMark));
    }
    // Each area has its own copy of the mark line, so no edge series is shared between two area
    // series.
    auto* upper = new QAreaSeries(above, markLow);
    upper->setColor(QColor(0x80, 0x80, 0xFF, 0xB0));
    upper->setPen(Qt::NoPen);
    auto* lower = new QAreaSeries(markHigh, below);
    lower->setColor(QColor(0xFF, 0x80, 0x80, 0xB0));
    lower->setPen(Qt::NoPen);
    // The line and the mark are added to the chart after the two areas, so that the fills do not
    // cover them.
    auto* line = new QLineSeries;  // the spline itself
    for (const QPointF& p : curve) line->append(p);
    const QColor colour = Rgb(0x000080);
    line->setPen(QPen(colour, 2));
    auto* mark = new QLineSeries;
    mark->append(0, kMark);
    mark->append(double(std::size(values) - 1), kMark);
    mark->setPen(QPen(Rgb(0x880088), 2, Qt::DashLine));
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(upper), static_cast<QAbstractSeries*>(lower),
                               static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(mark)})
        chart->addSeries(s);

    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The month is padded to two digits, which gives 2008-01 to 2008-12. The label index equals
    // the data index, and the tool tips rely on that.
    for (size_t i = 0; i < std::size(values); ++i) x->append(QStringLiteral("2008-%1").arg(i + 1, 2, 10, QLatin1Char('0')), double(i));
    x->setRange(0, double(std::size(values) - 1));
    x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    y->setRange(60, 120);
    // Seven ticks over 60 to 120 give steps of 10, so the mark at 90 falls on a grid line.
    y->setTickCount(7);
    y->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The axes go to all four series. One left out would not share their scale, and its position
    // would no longer agree with the others.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    const QFont axisTitle = ChartFont(QStringLiteral("arialbi.ttf"), 12);
    SetAxisTitle(x, QStringLiteral("Axis Title Placeholder"), axisTitle);
    SetAxisTitle(y, QStringLiteral("Axis Title Placeholder"), axisTitle);
    built->plotArea = QRectF(70, 65, 450 - 100, 450 - 110);
    QLegend* legend = chart->legend();
    legend->show();
    legend->detachFromChart();
    legend->setBackgroundVisible(false);
    // The areas carry the two legend entries, with texts built from kMark so that they follow a
    // change of the mark. The markers exist because the series were added above.
    legend->markers(upper).front()->setLabel(QStringLiteral("Above %1").arg(kMark));
    legend->markers(lower).front()->setLabel(QStringLiteral("Below %1").arg(kMark));
    legend->markers(line).front()->setVisible(false);
    legend->markers(mark).front()->setVisible(false);
    legend->setGeometry(QRectF(70, 34, 300, 24));

    LayOut(*built, built->view_);
    // The ribbon uses the dense curve, so that it bends with the line; the twelve data points
    // would give straight pieces.
    if (threeD_)
        AddRibbon(*built, Positions(chart, line, curve), colour);
    const std::vector<QPointF> at = Positions(chart, line, data);
    for (size_t i = 0; i < data.size(); ++i)
        built->imageMap.push_back({PointSpot(at[i], 5), FillPattern(kTipSpline, {{QStringLiteral("dataSetName"), line->name()},
                                                                                {QStringLiteral("xLabel"), x->categoriesLabels()[int(i)]},
                                                                                {QStringLiteral("value"), data[i].y()}})});
    Render(*built, *built->view_);
    return built;
}

std::unique_ptr<CBuiltChart> CDrawChart::PieChart(bool donut)
{
    auto built = NewChart(donut ? ChartKind::Donut : ChartKind::Pie, threeD_ != 0, 360, 300);
    built->clickable = true;
    QChart* chart = built->chart;
    SetTitle(*built, QStringLiteral("Project Cost Breakdown"), DefaultFont(12));
    const double values[] = {25, 18, 15, 12, 8, 30, 35};
    const QStringList labels = {QStringLiteral("Labor"),      QStringLiteral("Licenses"),   QStringLiteral("Taxes"),
                                QStringLiteral("Legal"),      QStringLiteral("Insurance"),  QStringLiteral("Facilities"),
                                QStringLiteral("Production")};
    const uint32_t colours[] = {0xFF3333, 0xFF9933, 0xFFFF33, 0x33FF33, 0x33FFFF, 0x3333FF, 0xFF33FF};
    auto* series = new QPieSeries;
    double total = 0;
    // The three lists are read with one index, so they must stay equal in length and order. The
    // total is gathered here for the percentages in the tool tips.
    for (size_t i = 0; i < std::size(values); ++i) {
        QPieSlice* slice = series->append(labels[int(i)], values[i]);
        slice->setColor(Rgb(colours[i]));
        slice->setBorderColor(Rgb(0x606060));
        total += values[i];
    }
    // The pie: centre (180, 140), radius 100 (the plot area's diameter); a donut's hole has
    // radius 40.
    series->setPieSize(1.0);
    series->setHoleSize(donut ? 0.4 : 0.0);
    series->slices().front()->setExploded(true);
    chart->addSeries(series);
    // This square sets the centre and radius used for the hot spots: 80 + 100 = 180, 40 + 100 =
    // 140, and half of 200. A change here has to be repeated in the constants below LayOut.
    built->plotArea = QRectF(80, 40, 200, 200);

    LayOut(*built, built->view_);
    const QPointF centre(180, 140);
    const double radius = 100;
    // 40 is the hole size of 0.4 times the radius of 100, so it must follow setHoleSize.
    const double hole = donut ? 40 : 0;
    std::vector<std::pair<QPainterPath, QColor>> sectors;
    for (QPieSlice* slice : series->slices()) {
        // Angles from twelve o'clock, clockwise (Qt's pie angles).
        const double start = slice->startAngle();
        const double span = slice->angleSpan();
        QPointF c = centre;
        if (slice->isExploded()) {
            // An exploded slice moves outwards along its middle angle. Angles count clockwise from
            // the top and screen y grows downwards, so the direction is (sin, -cos): 0 degrees
            // points up and 90 degrees points right.
            const double mid = qDegreesToRadians(start + span / 2);
            c += QPointF(std::sin(mid), -std::cos(mid)) * slice->explodeDistanceFactor() * radius;
        }
        QPainterPath path;
        path.moveTo(c);
        // QPainterPath angles: from three o'clock, anticlockwise.
        path.arcTo(CircleAround(c, radius), 90 - start, -span);
        path.closeSubpath();
        // The hole is cut around the shifted centre c, so it moves with an exploded sector.
        if (hole > 0) {
            QPainterPath inner;
            inner.addEllipse(CircleAround(c, hole));
            path = path.subtracted(inner);
        }
        sectors.emplace_back(path, slice->color());
        built->imageMap.push_back({path, FillPattern(kTipPie, {{QStringLiteral("label"), slice->label()},
                                                               {QStringLiteral("value"), slice->value()},
                                                               {QStringLiteral("percent"), QString::number(slice->value() * 100 / total, 'f', 2)}})});
    }
    if (threeD_) {
        // The pie's rim: the sectors repeated below, darker.
        new PaintItem(chart, ChartRect(*built), kDepthZ, [sectors](QPainter* p) {
            // The copies are painted from 12 pixels down to 1, so the nearer ones cover the
            // farther ones and together look like a solid edge. They lie beneath the real slices.
            for (int k = 12; k >= 1; --k) {
                for (const auto& [path, colour] : sectors) {
                    p->setPen(Qt::NoPen);
                    p->setBrush(colour.darker(150));
                    p->drawPath(path.translated(0, k));
                }
            }
        });
    }
    Render(*built, *built->view_);
    return built;
}

std::unique_ptr<CBuiltChart> CDrawChart::PolarAreaChart(bool)
{
    auto built = NewChart(ChartKind::PolarArea, threeD_ != 0, 460, 500, true);
    built->clickable = true;
    // The cast is valid because NewChart was called with polar set to true.
    auto* chart = static_cast<QPolarChart*>(built->chart);
    chart->setBackgroundBrush(Rgb(0xE0E0E0));
    SetTitle(*built, QStringLiteral("Polar Area Chart Demo"), ChartFont(QStringLiteral("arialbi.ttf"), 15));
    // The title on a bar patterned with the program's wood image.
    const QImage wood(QStringLiteral(":/image/wood.png"));
    new PaintItem(chart, ChartRect(*built), kTitleBarZ, [wood](QPainter* p) {
        const QRectF bar(2, 2, 456, 30);
        // If the image cannot be loaded, a plain brown bar is drawn, so the title keeps its
        // background.
        if (wood.isNull())
            p->fillRect(bar, Rgb(0xC09060));
        else
            p->fillRect(bar, QBrush(wood));
        p->setPen(QPen(Rgb(0x604020), 1));
        p->drawLine(bar.bottomLeft(), bar.bottomRight());
    });
    AddRaisedFrame(*built);

    const double values[] = {5, 3, 10, 4, 3, 5, 2, 5};
    const QStringList labels = {QStringLiteral("North"), QStringLiteral("North<*br*>East"), QStringLiteral("East"),
                                QStringLiteral("South<*br*>East"), QStringLiteral("South"), QStringLiteral("South<*br*>West"),
                                QStringLiteral("West"), QStringLiteral("North<*br*>West")};
    const QColor colour(0x33, 0x66, 0xCC, 0xA0);
    auto* angular = new QCategoryAxis;
    angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    angular->setRange(0, 360);
    // The directions are 45 degrees apart, starting with North at 0. The break mark in a label
    // becomes a line break here and a space in the tool tip.
    for (int i = 0; i < labels.size(); ++i)
        angular->append(QString(labels[i]).replace(QStringLiteral("<*br*>"), QStringLiteral("\n")), i * 45.0);
    auto* radial = new QValueAxis;
    radial->setRange(0, 12);
    radial->setTickCount(5);
    radial->setLabelFormat(QStringLiteral("%g%%"));
    chart->addAxis(angular, QPolarChart::PolarOrientationAngular);
    chart->addAxis(radial, QPolarChart::PolarOrientationRadial);

    // The sectors are painted over the plot area: a sector per direction, centred on it, out to
    // its value. An invisible series ties the painting to the axes.
    auto* anchor = new QLineSeries;
    // The anchor lies at radius 0 and has no pen, so it shows nothing. It is needed because
    // mapToPosition converts values through a series and its attached axes.
    anchor->append(0, 0);
    anchor->append(360, 0);
    anchor->setPen(Qt::NoPen);
    chart->addSeries(anchor);
    anchor->attachAxis(angular);
    anchor->attachAxis(radial);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    // Centre (230, 280), radius 180.
    built->plotArea = QRectF(50, 100, 360, 360);

    LayOut(*built, built->view_);
    std::vector<QPainterPath> sectors;
    for (int i = 0; i < labels.size(); ++i) {
        QPolygonF polygon;
        polygon << chart->mapToPosition(QPointF(0, 0), anchor);
        // The arc is drawn as short chords, one each 1.5 degrees, which gives 31 points over the
        // 45 degrees of a sector. The North sector starts at -22.5, which is wrapped to 337.5
        // because the axis runs from 0 to 360. A value of 10 on the radial axis of 0 to 12 reaches
        // 150 of the 180 pixels.
        for (double a = i * 45.0 - 22.5; a <= i * 45.0 + 22.5 + 1e-9; a += 1.5)
            polygon << chart->mapToPosition(QPointF(a < 0 ? a + 360 : a, values[i]), anchor);
        QPainterPath area;
        area.addPolygon(polygon);
        area.closeSubpath();
        sectors.push_back(area);
        // The hot spot is the same path that is painted, so the tool tip follows the exact shape
        // of the sector.
        built->imageMap.push_back({area, FillPattern(kTipPolar, {{QStringLiteral("label"), QString(labels[i]).replace(QStringLiteral("<*br*>"), QStringLiteral(" "))},
                                                                 {QStringLiteral("dataSetName"), anchor->name()},
                                                                 {QStringLiteral("value"), values[i]}})});
    }
    // The sectors are painted by this item and not by a series, so they must be added after
    // LayOut, when the mapping is known, and before Render.
    new PaintItem(chart, ChartRect(*built), 4.5, [sectors, colour](QPainter* p) {
        p->setPen(QPen(colour.darker(170), 1));
        p->setBrush(colour);
        for (const QPainterPath& sector : sectors) p->drawPath(sector);
    });
    Render(*built, *built->view_);
    return built;
}

}  // namespace workstation::pages
