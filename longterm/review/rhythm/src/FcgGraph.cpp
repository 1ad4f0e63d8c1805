/*
 * Keeps the axis settings of one FCG graph and paints that graph on a widget. The settings pick a
 * curve from the analysis result by a type number, 1 to 6, and fit the axes to it; scales are in
 * millimetres per unit, so painting multiplies them by the device's pixels per millimetre. Each
 * paint first works out the origin and unit sizes as members, which the grid, axes and curve then
 * read. SelectCurve has to run after a new result is stored and before AutoRange. A double click
 * swaps the graph between its own cell and the whole graph area.
 */
#include <HolterRhythm/FcgGraph.h>
#include <HolterRhythm/FcgMainWndDlg.h>
#include <HolterRhythm/PagePrintPreview.h>

#include "RhythmDrawing.h"

#include <HolterBase/HolterGlobalParam.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>

#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_FCG_CRITERIA_FIRST = 27510;
constexpr COLORREF kMajorGrid = RGB(255, 168, 168);
constexpr COLORREF kMinorGrid = RGB(255, 205, 205);
constexpr COLORREF kFcgGraphCurveColour = RGB(0, 0, 255);
// Pixels between the view's edges and its plot area: left, top, right, and the tick-label band.
constexpr int kPlotLeft = 60, kPlotTop = 10, kPlotRight = 15, kFcgGraphLabelBand = 20;
// Pixels between the scale captions and legend and the plot's right edge (on the screen).
constexpr int kLegendInset = 20;

// v rounded up to a multiple of m.
float RoundUp(float v, float m) { return static_cast<float>(static_cast<int>(std::ceil(v / m)) * m); }

QString G(float v) { return QString::asprintf("%g", static_cast<double>(v)); }

}  // namespace

// ---- settings ----

const SFCGPart* FcgCurveOf(int type, const SFCG& result)
{
    // The pointer leads into the caller's result and is valid as long as that object lives. An
    // unknown type gives nullptr, which SelectCurve turns into an empty curve.
    switch (type) {
    case 1: return &result.Spectrum1;
    case 2: return &result.Spectrum2;
    case 3: return &result.RF;
    case 4: return &result.PhaseFrequency;
    case 5: return &result.Xcorr;
    case 6: return &result.PIH;
    default: return nullptr;
    }
}

// Types 1 to 4 share a frequency axis of 0 to 22 with 11 ticks at a step of 2; higher types share
// an axis of -2 to 2 with ticks on both sides of zero and return early, because the switch below
// would otherwise overwrite their y axis through its default branch. These values stand until
// AutoRange replaces some of them.
void SFcgGraphSettings::SetDefaultAxes(int graph)
{
    type = graph;
    yTicks = true;
    yLabels = true;
    if (graph <= 4) {
        xMin = 0;
        xMax = 22;
        xStep = 2;
        xTicksPositive = 11;
        xTicksNegative = 0;
    } else {
        xMin = -2;
        xMax = 2;
        xStep = 0.5f;
        xTicksPositive = 4;
        xTicksNegative = 4;
        xScale = 25;
        yMin = -2;
        yMax = 10;
        yStep = 2;
        yTicksPositive = 5;
        yTicksNegative = 1;
        yScale = 5;
        yTicks = false;
        yLabels = false;
        return;
    }
    switch (graph) {
    case 1:
    case 2:
        xScale = 5;
        yMin = 0, yMax = 12, yStep = 1;
        yTicksPositive = 6, yTicksNegative = 0;
        yScale = 5;
        yLabels = false;
        break;
    case 3:
        xScale = 3.5f;
        yMin = 0, yMax = 1, yStep = 0.5f;
        yTicksPositive = 2, yTicksNegative = 0;
        yScale = 25;
        break;
    default:
        xScale = 3.5f;
        yMin = -180, yMax = 180, yStep = 60;
        yTicksPositive = 3, yTicksNegative = 3;
        // One degree takes a twelfth of a millimetre, so 180 degrees take 15 mm, which is what the
        // fixed caption in ScaleCaptions states. Change both together.
        yScale = 1.0f / 12.0f;
        break;
    }
}

void SFcgGraphSettings::SelectCurve()
{
    // Both lists are emptied first, so a type without a curve shows nothing instead of the
    // previous curve.
    xs.clear();
    ys.clear();
    if (const SFCGPart* part = FcgCurveOf(type, result)) {
        // The part stores its y values in First and its x values in Second.
        ys = part->First;
        xs = part->Second;
    }
}

// Fits the axes to the selected values and returns true, or returns false with every setting left
// as it was. Types 3 and 4 end in false and so stay on their fixed default axes. The fitted y
// range is always 30 mm high, whatever the values are.
bool SFcgGraphSettings::AutoRange()
{
    // A curve with fewer than two values has no second-largest value and no range.
    if (ys.size() < 2)
        return false;
    // Sorting works on a copy because the order of ys is the order in which the curve's points are
    // joined.
    std::vector<float> sorted = ys;
    std::sort(sorted.begin(), sorted.end());
    if (type == 1 || type == 2) {
        // The second-largest value sets the range, so one outstanding peak does not flatten the
        // rest of the curve; that peak may rise above yMax. With a second-largest value of 47,
        // upper is 50, the step 5 and the scale 30 / 50 = 0.6 mm per unit.
        const float v = sorted[sorted.size() - 2];
        const float upper = v > 1000 ? RoundUp(v, 100) : RoundUp(v, 10);
        // An upper bound of zero would make the scale below a division by zero.
        if (upper == 0)
            return false;
        yMin = 0;
        yMax = upper;
        yStep = static_cast<float>(std::max(1, static_cast<int>(upper) / 10));
        yTicksPositive = 10, yTicksNegative = 0;
        xStep = 2;
        xTicksPositive = 11, xTicksNegative = 0;
        xScale = 3.5f;
        yScale = 30.0f / upper;
        return true;
    }
    if (type == 5 || type == 6) {
        // These curves can go below zero, so both ends are fitted. Values from -35 to 87 give a
        // range of -40 to 90, a step of 130 / 10 = 13 and a scale of 30 / 130 mm per unit.
        const float max = sorted.back();
        const float min = sorted.front();
        const float upper = max > 1000 ? RoundUp(max, 100) : max > 10 ? RoundUp(max, 10) : std::ceil(max);
        const float lower = min < -1000 ? std::floor(min / 100) * 100
                            : min < 10  ? std::floor(min / 10) * 10
                                        : std::floor(min);
        // Equal bounds, as from a curve that is zero throughout, would divide by zero in yScale.
        if (upper == lower)
            return false;
        yMin = lower;
        yMax = upper;
        yTicksPositive = 8, yTicksNegative = 2;
        xTicksPositive = 4, xTicksNegative = 4;
        xStep = 0.5f;
        // A range under 10 would give a step of 0, and with it no tick steps at all.
        yStep = static_cast<float>(std::max(1, static_cast<int>(upper - lower) / 10));
        xScale = 20;
        yScale = 30.0f / (upper - lower);
        return true;
    }
    return false;
}

QStringList SFcgGraphSettings::ScaleCaptions() const
{
    QStringList out;
    if (type >= 5) {
        // The scale is millimetres per second here, so the caption shows its inverse: 20 mm per
        // second becomes 50ms/mm. A scale of zero is shown as 0 instead of being divided by.
        out << QString::asprintf("X: %gms/mm", xScale != 0 ? 1000.0 / static_cast<double>(xScale) : 0.0);
        return out;
    }
    out << QString::asprintf("X: %gmm/Hz", static_cast<double>(xScale));
    if (type <= 2)
        out << QString::asprintf("Y: %dmm/mV", 50);
    else if (type == 3)
        out << QString::asprintf("Y:1=%gmm", static_cast<double>(yScale));
    else
        out << QString::asprintf("Y: %ddeg/%dmm", 180, 15);
    return out;
}

// The position of a name in this list is the position of its flag in CriterionFlags, and the
// legends pair them by index. Types 1 and 2 have six names, types 3 and 4 one each, type 6 four,
// and type 5 none.
QStringList SFcgGraphSettings::CriterionNames() const
{
    QStringList out;
    const auto range = [&](unsigned first, unsigned last) {
        for (unsigned id = first; id <= last; ++id)
            out << Text(id);
    };
    switch (type) {
    case 1:
    case 2: range(IDS_FCG_CRITERIA_FIRST, IDS_FCG_CRITERIA_FIRST + 5); break;
    case 3: range(27516, 27516); break;
    case 4: range(27517, 27517); break;
    case 6: range(27518, 27521); break;
    default: break;
    }
    return out;
}

// A finding counts as positive when it is exactly 1; any other value reads as negative. Types 3
// and 4 have different names but report the same RF finding.
std::vector<bool> SFcgGraphSettings::CriterionFlags() const
{
    std::vector<bool> out;
    switch (type) {
    case 1:
        for (int32_t f : result.Spectrum1.Findings)
            out.push_back(f == 1);
        break;
    case 2:
        for (int32_t f : result.Spectrum2.Findings)
            out.push_back(f == 1);
        break;
    case 3:
    case 4: out.push_back(result.RF.Finding == 1); break;
    case 6:
        for (int32_t f : result.PIH.Findings)
            out.push_back(f == 1);
        break;
    default: break;
    }
    return out;
}

// ---- the screen view ----

CFCGGraphyDlg::CFCGGraphyDlg(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background before a paint, which avoids flicker. It obliges
    // paintEvent to cover every pixel, and PaintTo does so by filling the whole widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFCGGraphyDlg::~CFCGGraphyDlg() = default;

bool CFCGGraphyDlg::Create(unsigned templateId, QWidget* parent)
{
    // QWidget::setParent hides the widget, so the caller has to show it after Create.
    if (parent != nullptr && parentWidget() != parent)
        setParent(parent);
    return platform::ui::LoadLayoutInto(this, TemplateLayoutName(templateId)) != nullptr;
}

// Gives nullptr when the parent is of another class, so callers check it before use.
CFcgMainWndDlg* CFCGGraphyDlg::Page() const { return qobject_cast<CFcgMainWndDlg*>(parentWidget()); }

RECT CFCGGraphyDlg::PlotRect() const
{
    // A widget of 400 by 200 pixels with a label band has its plot from (60, 10) to (385, 180).
    // Without the band the plot runs down to the widget's lower edge.
    return RECT{kPlotLeft, kPlotTop, width() - kPlotRight, height() - (m_nLabelBand != 0 ? kFcgGraphLabelBand : 0)};
}

void CFCGGraphyDlg::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    DeviceContext screen(this);
    // The graph is composed in memory and copied in one step, so the separate drawing stages are
    // never seen on the screen.
    std::unique_ptr<DeviceContext> memory = DeviceContext::CreateMemory(&screen, width(), height());
    PaintTo(memory.get());
    screen.BitBlt(0, 0, width(), height(), *memory, 0, 0);
}

// Sets the origin and unit sizes before any drawing, as the helpers depend on them. The order of
// the helpers matters too: DrawGrid fills the plot with white and would wipe out axes or a curve
// drawn earlier.
void CFCGGraphyDlg::PaintTo(CDC* dc)
{
    dc->FillSolidRect(RECT{0, 0, width(), height()}, rhythm::kPageColour);
    const RECT plot = PlotRect();
    if (plot.right <= plot.left || plot.bottom <= plot.top)
        return;
    // While enlarged, the pixels per millimetre hold the magnified values from OnLButtonDblClk;
    // reading the screen's own values here would undo the enlargement at the first repaint.
    if (!m_bEnlarged) {
        velmora_def::CSizeF perMM;
        CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMM);
        m_dPixelsPerMMX = perMM.cx;
        m_dPixelsPerMMY = perMM.cy;
    }
    m_fPixelsPerXUnit = static_cast<float>(m_settings.xScale * m_dPixelsPerMMX);
    m_fPixelsPerYUnit = static_cast<float>(m_settings.yScale * m_dPixelsPerMMY);
    // The origin lies |xMin| units right of the plot's left edge. With xMin -2, 20 mm per unit and
    // 4 pixels per mm that is 160 pixels. If the plot is too narrow for it, the origin falls back
    // to the left edge, and DrawAxes then leaves out the negative ticks.
    m_nOriginX = plot.left + static_cast<int>(std::fabs(m_settings.xMin) * m_fPixelsPerXUnit);
    if (m_nOriginX >= plot.right)
        m_nOriginX = plot.left;
    // The same rule upwards from the bottom edge: for -180 degrees at 1/12 mm each, the x axis
    // lies 15 mm above the bottom, or on the bottom if that does not fit.
    m_nOriginY = plot.bottom - static_cast<int>(std::fabs(m_settings.yMin) * m_fPixelsPerYUnit);
    if (m_nOriginY <= plot.top)
        m_nOriginY = plot.bottom;

    // The larger font serves the title, which DrawGrid draws; the smaller one is for the axes and
    // the legend, whose line height is measured from the font selected at that moment.
    const LogFont big = rhythm::PointFont(*dc, 10, 600);
    const LogFont small = rhythm::PointFont(*dc, 8, 600);
    const LogFont old = dc->SelectFont(big);
    DrawGrid(dc, plot);
    dc->SelectFont(small);
    DrawAxes(dc, plot);
    DrawCurve(dc, plot);
    dc->SelectFont(old);
}

// Lines are counted in millimetres outwards from the origin, not from the plot's edge, so a strong
// line passes through the origin and every fifth one is strong on either side.
void CFCGGraphyDlg::DrawGrid(CDC* dc, const RECT& plot)
{
    dc->FillSolidRect(plot, rhythm::kWhite);
    const LogPen major = rhythm::Pen(PS_SOLID, kMajorGrid);
    const LogPen minor = rhythm::Pen(PS_SOLID, kMinorGrid);
    const LogPen old = dc->SelectPen(minor);
    const auto line = [&](int d, int x0, int y0, int x1, int y1) {
        dc->SelectPen(d % 5 == 0 ? major : minor);
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    if (m_dPixelsPerMMX > 0) {
        const int steps = static_cast<int>((plot.right - plot.left) / m_dPixelsPerMMX) + 1;
        for (int d = 0; d <= steps; ++d) {
            // Each position is computed from d anew, so rounding does not add up: at 3.78 pixels
            // per mm the fifth line is at 18, whereas adding 3 whole pixels five times would give
            // 15.
            const int x = m_nOriginX + static_cast<int>(d * m_dPixelsPerMMX);
            if (x > plot.right)
                break;
            line(d, x, plot.top, x, plot.bottom);
        }
        // Starts at 1 because the loop before has drawn the line through the origin.
        for (int d = 1; d <= steps; ++d) {
            const int x = m_nOriginX - static_cast<int>(d * m_dPixelsPerMMX);
            if (x < plot.left)
                break;
            line(d, x, plot.top, x, plot.bottom);
        }
    }
    if (m_dPixelsPerMMY > 0) {
        const int steps = static_cast<int>((plot.bottom - plot.top) / m_dPixelsPerMMY) + 1;
        for (int d = 0; d <= steps; ++d) {
            const int y = m_nOriginY - static_cast<int>(d * m_dPixelsPerMMY);
            if (y < plot.top)
                break;
            line(d, plot.left, y, plot.right, y);
        }
        for (int d = 1; d <= steps; ++d) {
            const int y = m_nOriginY + static_cast<int>(d * m_dPixelsPerMMY);
            if (y > plot.bottom)
                break;
            line(d, plot.left, y, plot.right, y);
        }
    }
    dc->SelectPen(old);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(rhythm::kBlack);
    RECT title = plot;
    dc->DrawText(m_settings.title, title, DT_CENTER | DT_TOP | DT_SINGLELINE);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

void CFCGGraphyDlg::DrawAxes(CDC* dc, const RECT& plot)
{
    const SFcgGraphSettings& s = m_settings;
    const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int ox = m_nOriginX;
    const int oy = m_nOriginY;
    // The x axis is drawn at the height of y = 0, so it crosses the plot when yMin is negative and
    // fits.
    dc->MoveTo(plot.left, oy);
    dc->LineTo(plot.right, oy);
    RECT caption{plot.left, oy + 3, plot.right, oy + 23};
    dc->DrawText(s.xCaption, caption, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    dc->MoveTo(ox, plot.top);
    dc->LineTo(ox, plot.bottom);

    const double perX = static_cast<double>(s.xScale) * m_dPixelsPerMMX;
    const auto xTick = [&](float v) {
        const int x = ox + static_cast<int>(v * perX);
        dc->MoveTo(x, oy);
        dc->LineTo(x, oy + 3);
        RECT label{x - 30, oy + 3, x + 30, plot.bottom + 20};
        dc->DrawText(G(v), label, DT_CENTER | DT_TOP | DT_SINGLELINE);
    };
    for (int m = 0; m <= s.xTicksPositive; ++m) {
        if (m == 0) {
            dc->MoveTo(ox, oy);
            dc->LineTo(ox, oy + 3);
            // With an axis on the plot's border, the zero goes left of the origin, centred on the
            // x axis. Otherwise it goes below the x axis and left of the y axis, so that neither
            // line runs through it.
            RECT zero = oy == plot.bottom || ox == plot.left ? RECT{ox - 60, oy - 10, ox - 3, oy + 10}
                                                              : RECT{ox - 60, oy + 3, ox - 3, oy + 23};
            dc->DrawText(QStringLiteral("0"), zero,
                         DT_RIGHT | DT_SINGLELINE | (oy == plot.bottom || ox == plot.left ? DT_VCENTER : DT_TOP));
            continue;
        }
        xTick(static_cast<float>(m) * s.xStep);
    }
    // An origin on the left edge leaves no room for negative ticks; they would fall outside the
    // plot.
    if (ox != plot.left)
        for (int i = 1; i <= s.xTicksNegative; ++i)
            xTick(-static_cast<float>(i) * s.xStep);

    if (s.yTicks) {
        const double perY = static_cast<double>(s.yScale) * m_dPixelsPerMMY;
        const auto yTick = [&](float v) {
            const int y = oy - static_cast<int>(v * perY);
            dc->MoveTo(ox - 3, y);
            dc->LineTo(ox, y);
            if (s.yLabels) {
                RECT label{plot.left - 60, y - 10, ox - 3, y + 10};
                dc->DrawText(G(v), label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
        };
        for (int i = 1; i <= s.yTicksPositive; ++i)
            yTick(static_cast<float>(i) * s.yStep);
        if (oy < plot.bottom)
            for (int i = 1; i <= s.yTicksNegative; ++i)
                yTick(-static_cast<float>(i) * s.yStep);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectPen(old);
}

// An empty curve also suppresses the legend, while a single point gives a legend but no line.
// PointCount must not exceed the length of xs or ys, since both are indexed up to it.
void CFCGGraphyDlg::DrawCurve(CDC* dc, const RECT& plot)
{
    const size_t n = m_settings.PointCount();
    if (m_settings.ys.empty())
        return;
    std::vector<POINT> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(m_nOriginX) + m_settings.xs[i] * m_fPixelsPerXUnit;
        const float y = static_cast<float>(m_nOriginY) - m_settings.ys[i] * m_fPixelsPerYUnit;
        // Points outside the plot are moved to its edge, so the line runs along the border there.
        // Clamping happens before the conversion to int because a float beyond the range of int
        // must not be converted. PaintTo has made sure that left is below right and top below
        // bottom, as std::clamp requires.
        points.push_back(POINT{static_cast<int>(std::clamp(x, static_cast<float>(plot.left), static_cast<float>(plot.right))),
                               static_cast<int>(std::clamp(y, static_cast<float>(plot.top), static_cast<float>(plot.bottom)))});
    }
    if (points.size() >= 2) {
        const LogPen old = dc->SelectPen(rhythm::Pen(PS_SOLID, kFcgGraphCurveColour));
        dc->Polyline(points.data(), static_cast<int>(points.size()));
        dc->SelectPen(old);
    }
    DrawLegend(dc, plot);
}

void CFCGGraphyDlg::DrawLegend(CDC* dc, const RECT& plot)
{
    // The inset keeps its place on another device: scaled by the ratio of its resolution.
    const int windowDpi = std::max(1, logicalDpiX());
    // On a device of 600 dpi and a window of 96 dpi, the inset of 20 pixels becomes 125.
    const int right = plot.right - kLegendInset * dc->GetDeviceCaps(LOGPIXELSX) / windowDpi;
    const int h = dc->GetTextExtent(QStringLiteral("pha")).cy;
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Leaves the first text line of the plot to the title.
    int y = plot.top + h + 3;
    for (const QString& caption : m_settings.ScaleCaptions()) {
        RECT line{plot.left, y, right, y + h};
        dc->DrawText(caption, line, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        y += h;
    }
    const QStringList names = m_settings.CriterionNames();
    const std::vector<bool> flags = m_settings.CriterionFlags();
    int end = right;
    // Names are placed from the last to the first, each ending 3 pixels before its right
    // neighbour, so the row is flush right yet reads in list order.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const int w = dc->GetTextExtent(names[i]).cx;
        RECT name{end - w, y, end, y + h};
        dc->DrawText(names[i], name, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        RECT sign{end - w, y + h, end, y + 2 * h};
        // A name without a matching flag is shown as negative.
        const bool positive = static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
        dc->DrawText(positive ? QStringLiteral("+") : QStringLiteral("-"), sign, DT_CENTER | DT_TOP | DT_SINGLELINE);
        end -= w + 3;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// ---- mouse, menu and printing ----

void CFCGGraphyDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk();
    QWidget::mouseDoubleClickEvent(event);
}

void CFCGGraphyDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CFCGGraphyDlg::OnLButtonDblClk()
{
    CFcgMainWndDlg* page = Page();
    if (page == nullptr)
        return;
    const QRect target = page->GraphArea();
    if (!m_bEnlarged) {
        // The normal size is the divisor of the magnification below, so an empty rectangle has to
        // be turned away.
        if (m_rcNormal.width() <= 0 || m_rcNormal.height() <= 0)
            return;
        m_bEnlarged = true;
        // The magnification starts from the screen's own resolution (also before a first paint).
        velmora_def::CSizeF perMM;
        CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMM);
        m_dPixelsPerMMX = perMM.cx;
        m_dPixelsPerMMY = perMM.cy;
        for (CFCGGraphyDlg* graph : page->Graphs())
            if (graph != this)
                graph->hide();
        // Each direction has its own factor: going from a cell of 400 by 200 to an area of 800 by
        // 600 doubles the millimetre across and triples it down. The axes keep their units and the
        // plot grows with them.
        m_dPixelsPerMMX *= static_cast<double>(target.width()) / m_rcNormal.width();
        m_dPixelsPerMMY *= static_cast<double>(target.height()) / m_rcNormal.height();
        setGeometry(target);
        show();
    } else {
        // Clearing the flag is enough to restore the scale, as the next PaintTo reads the screen's
        // resolution again.
        m_bEnlarged = false;
        setGeometry(m_rcNormal);
        for (CFCGGraphyDlg* graph : page->Graphs())
            graph->show();
    }
    update();
}

void CFCGGraphyDlg::OnRButtonDown(QPoint point)
{
    // Menu 27524: its one item, the print preview, with the command's own text.
    KitMenu menu;
    MenuItem item;
    item.id = static_cast<int>(ID_FCG_PRINT_PREVIEW);
    item.text = Text(ID_FCG_PRINT_PREVIEW);
    menu.SetItems({item});
    // The menu returns the chosen command instead of sending it, so it is passed to OnCommand by
    // hand; nothing is done unless the id is positive.
    const int chosen = menu.TrackPopupMenu(mapToGlobal(point), nullptr, TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

void CFCGGraphyDlg::OnCommand(unsigned id)
{
    if (id == ID_FCG_PRINT_PREVIEW)
        OpenPrintPreview();
}

void CFCGGraphyDlg::OpenPrintPreview() { OpenPagePrintPreview(this); }

// Answers the print messages. For a page, wParam carries the device context and lParam the print
// info, and OnPrintPage returns at once if either is null. Other messages return false with result
// untouched.
bool CFCGGraphyDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_PRINT_PAGE:
        OnPrintPage(reinterpret_cast<DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        result = 0;
        return true;
    case WM_HOLTER_PRINT_PREPARE:
        result = 1;
        return true;
    case WM_HOLTER_PRINT_PREPAREDC:
        result = DMORIENT_LANDSCAPE;
        return true;
    default: return false;
    }
}
