/*
 * Paints one HRT result as two stacked charts: the intervals as a joined curve above, and as a
 * staircase with onset and slope marks below. SetHRTResult stores the result and derives the y
 * axis from it, then asks for a repaint. During painting, DrawChartFrame records each plot
 * rectangle in m_plots, and IntervalX and ValueY convert through that record. A chart's frame
 * therefore has to be drawn before its points, and the markers come after the lower chart.
 */
#include <HolterRhythm/DlgHRTRRWave.h>

#include "RhythmDrawing.h"

#include <HolterWidgets/DrawHistogramBase.h>
#include <HolterWidgets/MemoryBitmapDC.h>

#include <QPaintEvent>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_TACHOGRAM_TITLE = 20014;
constexpr unsigned IDS_TACHOGRAM_CAPTION = 20013;
constexpr COLORREF kDataColour = RGB(255, 0, 0);
constexpr COLORREF kMarkColour = RGB(15, 146, 14);

}  // namespace

CDlgHRTRRWave::CDlgHRTRRWave(QWidget* parent) : CVelmoraBaseWnd(IDD_HRT_RR_WAVE, parent),
    m_result(holter_hrt::EmptyHrtResult())
{
    SetBKColor(rhythm::kPageColour);
}

CDlgHRTRRWave::~CDlgHRTRRWave() = default;

// Sets the x axis for good and a y axis that lasts until the first SetHRTResult. IntervalX divides
// by the x span, so this has to run before the first paint.
void CDlgHRTRRWave::OnInitDialog()
{
    m_nXMax = holter_hrt::kTachogramXMax, m_nXMin = 0, m_nXStep = 1;
    m_nYMax = 1000, m_nYMin = 0, m_nYStep = 200;
}

void CDlgHRTRRWave::SetHRTResult(const SHRTResult& result)
{
    m_result = result;
    const holter_hrt::SAxisRange range = holter_hrt::TachogramRange(result);
    m_nYMax = range.Max;
    m_nYMin = range.Min;
    m_nYStep = range.Step;
    update();
}

// Chart 0 is the upper plot and any other number the lower one. With an x span of 20 and a plot
// 400 pixels wide, interval 3 lies 60 pixels right of the plot's left edge.
int CDlgHRTRRWave::IntervalX(int chart, int i) const
{
    const QRect& plot = m_plots[chart == 0 ? 0 : 1];
    const float sx = static_cast<float>(plot.width()) / static_cast<float>(m_nXMax - m_nXMin);
    return plot.left() + static_cast<int>(static_cast<float>(i) * sx);
}

// Screen y grows downwards, so the scaled value is subtracted from the bottom. On a 0 to 1000 axis
// and a plot 250 pixels high, 800 lies 200 pixels up, at top + 50. A zero range puts every value
// on the bottom line instead of dividing by zero.
int CDlgHRTRRWave::ValueY(int chart, int value) const
{
    const QRect& plot = m_plots[chart == 0 ? 0 : 1];
    const int range = m_nYMax - m_nYMin;
    const float sy = range != 0 ? static_cast<float>(plot.height()) / static_cast<float>(range) : 0.0f;
    return plot.top() + plot.height() - static_cast<int>(static_cast<float>(value - m_nYMin) * sy);
}

void CDlgHRTRRWave::paintEvent(QPaintEvent*)
{
    const RECT client{0, 0, width(), height()};
    DeviceContext screen(this);
    CMemoryBitmapDC memory(&screen, client);
    CDC* dc = memory.GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect(client, rhythm::kPageColour);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(rhythm::kBlack);
    const LogFont old = dc->SelectFont(rhythm::PointFont(*dc, 12));
    RECT title = client;
    dc->DrawText(Text(IDS_TACHOGRAM_TITLE), title, DT_CENTER | DT_SINGLELINE | DT_CALCRECT);
    // Measuring with DT_CALCRECT shrank the rectangle to the text, so the full width is restored
    // for centring. The measured bottom is kept, as the charts start 5 pixels below it.
    title.left = client.left, title.right = client.right;
    dc->DrawText(Text(IDS_TACHOGRAM_TITLE), title, DT_CENTER | DT_SINGLELINE | DT_TOP);
    const int top = title.bottom + 5;
    const int middle = top + (client.bottom - top) / 2;
    // The font returned here is not kept: the one to restore at the end is the one saved at the
    // first SelectFont.
    dc->SelectFont(rhythm::PointFont(*dc, 9));
    DrawRRCurve(dc, RECT{client.left, top, client.right, middle});
    DrawRRSteps(dc, RECT{client.left, middle, client.right, client.bottom});
    DrawMarkers(dc);
    dc->SelectFont(old);
}

// Draws caption, axes and grid for one chart and returns its plot area. For an area of 400 by 200
// and a caption 14 high, the plot is 320 wide (400 - 30 - 50) and 126 high (200 - 14 - 20 - 40).
RECT CDlgHRTRRWave::DrawChartFrame(CDC* dc, const RECT& area, int chart)
{
    RECT caption = area;
    dc->DrawText(Text(IDS_TACHOGRAM_CAPTION), caption, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
    const int a = caption.bottom - caption.top;
    dc->DrawText(Text(IDS_TACHOGRAM_CAPTION), caption, DT_LEFT | DT_TOP | DT_SINGLELINE);
    RECT plot{area.left + 30, area.top + a + 20, area.right - 50, area.bottom - 40};
    // In a very small window the margins exceed the area; the plot then collapses to zero size
    // instead of turning inside out.
    if (plot.right < plot.left)
        plot.right = plot.left;
    if (plot.bottom < plot.top)
        plot.bottom = plot.top;
    // A QRect built from two corners includes both, hence the -1: a plot from 30 to 350 is stored
    // as 30 to 349 with width 320. IntervalX and ValueY thus get the same scale as the axes drawn
    // below.
    m_plots[chart == 0 ? 0 : 1] = QRect(QPoint(plot.left, plot.top), QPoint(plot.right - 1, plot.bottom - 1));
    const float sx = static_cast<float>(plot.right - plot.left) / static_cast<float>(m_nXMax - m_nXMin);
    const int range = m_nYMax - m_nYMin;
    const float sy = range != 0 ? static_cast<float>(plot.bottom - plot.top) / static_cast<float>(range) : 0.0f;
    CDrawHistogramBase* axes = CDrawHistogramBase::GetInstance();
    axes->DrawCoordinate(dc, plot, m_nXMin, m_nXMax, m_nXStep, sx, m_nYMin, m_nYMax, m_nYStep, sy);
    axes->DrawGridLine(dc, plot, m_nXStep, sx, m_nYStep, sy);
    return plot;
}

void CDlgHRTRRWave::DrawRRCurve(CDC* dc, const RECT& area)
{
    DrawChartFrame(dc, area, 0);
    POINT points[kHrtCurvePoints];
    for (int i = 0; i < kHrtCurvePoints; ++i)
        points[i] = POINT{IntervalX(0, i), ValueY(0, m_result.RRCurve[i])};
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 3, kDataColour});
    dc->Polyline(points, kHrtCurvePoints);
    dc->SelectPen(old);
}

void CDlgHRTRRWave::DrawRRSteps(CDC* dc, const RECT& area)
{
    const RECT plot = DrawChartFrame(dc, area, 1);
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 3, kDataColour});
    dc->MoveTo(plot.left, ValueY(1, m_result.RRCurve[0]));
    for (int i = 0; i < kHrtCurvePoints; ++i) {
        const int y = ValueY(1, m_result.RRCurve[i]);
        dc->LineTo(IntervalX(1, i), y);
        // Each value is held from i to i + 1, so the staircase ends one interval further right
        // than the curve in the upper chart.
        dc->LineTo(IntervalX(1, i + 1), y);
    }
    dc->SelectPen(old);
}

void CDlgHRTRRWave::DrawMarkers(CDC* dc)
{
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 3, kMarkColour});
    // Onset: the two levels the onset compares (interval 3 and interval 8) joined right of x_9.
    const int upper = ValueY(1, m_result.RRCurve[3]) - 2;
    // The 2-pixel offsets move the upper mark up and the lower one down, away from the red data
    // line.
    const int lower = ValueY(1, m_result.RRCurve[8]) + 2;
    const int x9 = IntervalX(1, 9);
    dc->MoveTo(IntervalX(1, 3), upper);
    dc->LineTo(x9 + 5, upper);
    dc->MoveTo(IntervalX(1, 7), lower);
    dc->LineTo(x9 + 5, lower);
    dc->MoveTo(x9 + 2, upper);
    dc->LineTo(x9 + 2, lower);
    // The onset is stored in thousandths of a percent: -2340 is printed as TO:-2.34%.
    const QString onset = QString::asprintf("TO:%.2f%%", m_result.TurbulenceOnset / 1000.0);
    const SIZE extent = dc->GetTextExtent(onset);
    RECT onsetBox{x9 + 5, lower - 30, x9 + 5 + extent.cx, lower};
    dc->DrawText(onset, onsetBox, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    // Slope: the steepest five-interval run the engine found; none for the empty result.
    int first = 0, last = 0;
    // When no segment is found, neither the line nor the TS text is drawn, and first and last stay
    // unused.
    if (holter_hrt::SlopeSegment(holter_hrt::SlopeIndex(m_result), first, last)) {
        const POINT start{IntervalX(1, first), ValueY(1, m_result.RRCurve[first]) + 2};
        dc->MoveTo(start.x, start.y);
        dc->LineTo(IntervalX(1, last), ValueY(1, m_result.RRCurve[last]) + 2);
        RECT slopeBox{start.x, start.y, start.x + 50, start.y + 20};
        dc->DrawText(QString::asprintf("TS:%.2f", m_result.SlopeSecond / 1000.0), slopeBox,
                     DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    dc->SelectPen(old);
}
