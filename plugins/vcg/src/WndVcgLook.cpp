// The VCG loop window (see WndVcgLook.h).
#include <VelmoraVcgEx/WndVcgLook.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include "VcgDrawing.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

// Samples averaged for a loop baseline (one below 100 Hz, where 10 samples span too long).
constexpr int kVcgLookBaselineSamples = 10;
constexpr double kVcgLookPi = 3.14159265358979323846;

// Rounds toward zero on both sides: 2.9 gives 2 and -2.9 gives -2.
int VcgLookTrunc(double v)
{
    return static_cast<int>(v);
}

// Horizontal and vertical lead of each plane.
constexpr int kVcgLookLeads[3][2] = {{0, 1}, {0, 2}, {2, 1}};

}  // namespace

CWndVcgLook::CWndVcgLook(QWidget* parent, int controlId) : QWidget(parent), controlId_(controlId)
{
    // The keys are loop masks as DrawLoop reads them: 1 is QRS, 2 is P and 4 is T.
    m_loopNames[1] = LoadResString(11082);
    m_loopNames[2] = LoadResString(11083);
    m_loopNames[4] = LoadResString(11084);
    m_loopNames[15] = LoadResString(11085);
    SetDefaultColors();
}

CWndVcgLook::~CWndVcgLook() = default;

void CWndVcgLook::SetDefaultColors()
{
    m_crBack = RGB(255, 255, 255);
    m_crFrame = RGB(0, 0, 0);
    m_crAxes = RGB(255, 200, 160);
    m_crMajorCircle = RGB(255, 120, 44);
    m_crMinorCircle = RGB(255, 170, 104);
    m_crPictogram = RGB(0, 0, 150);
    m_crQrs = RGB(255, 0, 0);
    m_crP = RGB(0, 0, 255);
    m_crT = RGB(0, 255, 0);
    m_crLoopLine = RGB(200, 200, 200);
    m_crMarker = RGB(255, 0, 255);
    m_crText = RGB(10, 10, 10);
}

bool CWndVcgLook::HasSamples() const
{
    return m_pData != nullptr && m_pData->HasSamples() && m_pData->m_nSamples > 0;
}

// Stores the pointer without taking ownership, so the signal must outlive its use here. m_nCurrent
// keeps its old value until RewindAnimation or SetCurrentIndex places it.
void CWndVcgLook::SetData(CVecEcgSignal* data)
{
    m_pData = data;
    ResetRange();
}

// The default range runs from the P onset to the T offset rather than over all samples. With no
// signal the old range stays.
void CWndVcgLook::ResetRange()
{
    if (!m_pData) return;
    m_nRangeBegin = m_pData->m_nFiducials[kVcgPOnset];
    m_nRangeEnd = m_pData->m_nFiducials[kVcgTOffset];
}

void CWndVcgLook::SetRangeBegin(int32_t value)
{
    if (!m_pData) return;
    // std::clamp needs its bounds in order. The max keeps that true even if the T offset lies
    // before the P onset, in which case the range shrinks to the onset.
    m_nRangeBegin = std::clamp(value, m_pData->m_nFiducials[kVcgPOnset],
                               std::max(m_pData->m_nFiducials[kVcgPOnset], m_pData->m_nFiducials[kVcgTOffset]));
}

void CWndVcgLook::SetRangeEnd(int32_t value)
{
    if (!m_pData) return;
    m_nRangeEnd = std::clamp(value, m_pData->m_nFiducials[kVcgPOnset],
                             std::max(m_pData->m_nFiducials[kVcgPOnset], m_pData->m_nFiducials[kVcgTOffset]));
}

void CWndVcgLook::SetCurrentIndex(int32_t value)
{
    if (!m_pData) return;
    const int32_t lo = m_pData->m_nFiducials[kVcgPOnset];
    // The current index names a sample and not an exclusive end, so it stops one before the T
    // offset.
    m_nCurrent = std::clamp(value, lo, std::max(lo, m_pData->m_nFiducials[kVcgTOffset] - 1));
}

// Tests the loops from latest to earliest, so the first bit found gives the end of the display: a
// mask of 3 (QRS and P) returns the QRS offset. Without any loop it returns -1. Callers must have
// checked m_pData.
int CWndVcgLook::LastShownOffset() const
{
    if (m_nLoopMask & 4) return m_pData->m_nFiducials[kVcgTOffset];
    if (m_nLoopMask & 1) return m_pData->m_nFiducials[kVcgQrsOffset];
    if (m_nLoopMask & 2) return m_pData->m_nFiducials[kVcgPOffset];
    return -1;
}

// The counterpart of LastShownOffset, testing in time order: a mask of 5 (QRS and T) returns the
// QRS onset.
int CWndVcgLook::FirstShownOnset() const
{
    if (m_nLoopMask & 2) return m_pData->m_nFiducials[kVcgPOnset];
    if (m_nLoopMask & 1) return m_pData->m_nFiducials[kVcgQrsOnset];
    if (m_nLoopMask & 4) return m_pData->m_nFiducials[kVcgTOnset];
    return -1;
}

bool CWndVcgLook::RewindAnimation()
{
    if (!m_pData) return false;
    ResetRange();
    // With no loop shown the index rests one before the range. Otherwise it starts at the first
    // onset shown.
    m_nCurrent = m_nRangeBegin - 1;
    if (const int first = FirstShownOnset(); first >= 0) m_nCurrent = first;
    update();
    return true;
}

// Advances by one sample per call. False tells the caller to stop: there is no signal or no loop,
// or the end of the range or of the last loop shown has been reached.
bool CWndVcgLook::StepAnimation()
{
    if (!m_pData || m_nCurrent >= m_nRangeEnd || (m_nLoopMask & 7) == 0) return false;
    if (m_nCurrent >= LastShownOffset()) return false;
    ++m_nCurrent;
    update();
    return true;
}

bool CWndVcgLook::FinishAnimation()
{
    if (!m_pData) return false;
    // Goes to the last sample inside both the range and the loops shown: a range end of 400 and a
    // T offset of 380 give 379. That is still below the T offset, as DrawMarker requires.
    if (m_nLoopMask & 7) m_nCurrent = std::min(m_nRangeEnd, LastShownOffset()) - 1;
    update();
    return true;
}

// The fit waits for the next Draw, since it needs the final rectangle. If there are no samples
// then, the flag stays on until there are.
void CWndVcgLook::SetAutoFit(bool on)
{
    m_bAutoFit = on;
    if (on) update();
}

// In micrometres. On screen paintEvent overwrites it, so it matters for direct calls of Draw.
void CWndVcgLook::SetDrawRect(const RECT& rect, RECT* previous)
{
    if (previous) *previous = m_rcDraw;
    m_rcDraw = rect;
}

void CWndVcgLook::SetLabelFont(const LogFont& font)
{
    m_dLabelHeight = font.Height;
    m_font = font;
    m_bHasFont = true;
}

void CWndVcgLook::SetCornerText(int index, const QString& text)
{
    if (index >= 0 && index < 4) m_strCorner[index] = text;
}

// Looks for exactly this mask, so a combination without its own entry, such as 3, gives an empty
// string.
QString CWndVcgLook::GetLoopName() const
{
    const auto it = m_loopNames.find(m_nLoopMask);
    return it == m_loopNames.end() ? QString() : it->second;
}

QString CWndVcgLook::GetGainText() const
{
    return QString::asprintf("%g ", m_dGain) + VcgGainUnit();
}

// DrawLoop marks every second sample, hence the factor 2: at 500 Hz the dots are 1000 / 500 * 2 =
// 4 ms apart.
QString CWndVcgLook::GetDotIntervalText() const
{
    const int rate = m_pData ? m_pData->m_nSampleRate : 0;
    // Without a rate the interval has no value; the text then shows none rather than "inf".
    const QString number = rate > 0 ? QString::asprintf("%g", 1000.0 / rate * 2.0) : QStringLiteral("-");
    return number + QLatin1Char(' ') + LoadResString(11097);
}

// Averages the samples from `from` up to but not including `to`, after cutting both to the signal.
// A request for -4 to 6 averages samples 0 to 5, and a window wholly outside gives 0. The division
// drops the fraction.
int32_t CWndVcgLook::BaselineMean(int lead, int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(m_pData->m_nSamples));
    if (to <= from) return 0;
    int64_t sum = 0;
    for (int i = from; i < to; ++i)
        sum += m_pData->Sample(lead, i);
    return static_cast<int32_t>(sum / (to - from));
}

// Subtracts the baselines, scales to millimetres and returns tenths of one. Positive vertical
// values go down. A horizontal difference of 500 at 1000 units per mV, gain 20 and origin 50 gives
// (10 + 50) * 10 = 600.
POINT CWndVcgLook::LoopPoint(int i, int32_t bH, int32_t bV) const
{
    const double u = m_pData->UnitsPerMv();
    const int h = m_pData->Sample(kVcgLookLeads[m_nPlane][0], i);
    const int v = m_pData->Sample(kVcgLookLeads[m_nPlane][1], i);
    return POINT{VcgLookTrunc(((h - bH) * m_dGain / u + m_nOriginX) * 10),
                 VcgLookTrunc((m_nOriginY - (v - bV) * m_dGain / u) * 10)};
}

bool CWndVcgLook::FitLoops()
{
    if (!HasSamples()) return false;
    const int32_t* f = m_pData->m_nFiducials;
    const int n = m_pData->m_nSamples;
    // Start values beyond any 16-bit sample, so the first one visited replaces them. If no sample
    // is visited, the two limits nearly cancel below and the origin lands near the middle.
    int minH = 32767, maxH = -32768, minV = 32767, maxV = -32768;
    auto over = [&](int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, n);
        for (int i = from; i < to; ++i) {
            const int h = m_pData->Sample(kVcgLookLeads[m_nPlane][0], i);
            const int v = m_pData->Sample(kVcgLookLeads[m_nPlane][1], i);
            minH = std::min(minH, h), maxH = std::max(maxH, h), minV = std::min(minV, v), maxV = std::max(maxV, v);
        }
    };
    if (m_nLoopMask & 2) over(f[kVcgPOnset], f[kVcgPOffset]);
    // Only the QRS loop is cut to the chosen range here. P and T count in full.
    if (m_nLoopMask & 1) over(std::max(m_nRangeBegin, f[kVcgQrsOnset]), std::min(m_nRangeEnd, f[kVcgQrsOffset]));
    if (m_nLoopMask & 4) over(f[kVcgTOnset], f[kVcgTOffset]);
    const double k = m_dGain / m_pData->UnitsPerMv();
    // Middle of the loops' extent in whole millimetres. With k = 0.02, a maximum of 1500 and a
    // minimum of -500 give (30 - 10) / 2 = 10.
    const int cH = (VcgLookTrunc(maxH * k) + VcgLookTrunc(minH * k)) / 2;
    const int cV = (VcgLookTrunc(maxV * k) + VcgLookTrunc(minV * k)) / 2;
    const int w = VcgLookTrunc((m_rcDraw.right - m_rcDraw.left) / 1000.0);
    const int hgt = VcgLookTrunc((m_rcDraw.bottom - m_rcDraw.top) / 1000.0);
    // Shifts the origin so that the loops' middle meets the rectangle's. For a width of 100 and cH
    // of 10 the origin is 40, and loops reaching from -10 to 30 cover 30 to 70.
    m_nOriginX = VcgLookTrunc(m_rcDraw.left / 1000.0 + (w / 2 - cH));
    m_nOriginY = VcgLookTrunc((cV - hgt / 2) - m_rcDraw.top / 1000.0);
    return true;
}

// The origin is not moved to the rectangle, so the loop origin includes its left and top offset.
// The marker and the texts come after the loops and stay visible over them. Without samples only
// the background and the frame appear.
void CWndVcgLook::Draw(DeviceContext& dc)
{
    VcgDcStateGuard guard(dc);
    dc.SetMapMode(MM_TEXT);
    const double pxX = VcgPixelsPerMm(dc, true), pxY = VcgPixelsPerMm(dc, false);
    const int l = VcgLookTrunc(m_rcDraw.left / 1000.0 * pxX);
    const int t = VcgLookTrunc(m_rcDraw.top / 1000.0 * pxY);
    // The right and bottom edges round to the nearest pixel, while left and top are cut: 793.8
    // becomes 794 here.
    const int r = VcgLookTrunc(m_rcDraw.right / 1000.0 * pxX + 0.5);
    const int b = VcgLookTrunc(m_rcDraw.bottom / 1000.0 * pxY + 0.5);
    // Every target is drawn straight and clipped to the rectangle: on screen the widget's own
    // back buffer keeps the animation free of flicker.
    const RECT clip{l, t, r, b};
    dc.IntersectClipRect(clip);
    // Must precede the drawing below, since axes, circles and loops all start from m_nOriginX and
    // m_nOriginY.
    if (m_bAutoFit && FitLoops()) m_bAutoFit = false;

    {
        VcgDcStateGuard g(dc);
        dc.SetMapMode(MM_LOMETRIC);
        const int wi = (m_rcDraw.right - m_rcDraw.left) / 1000, hi = (m_rcDraw.bottom - m_rcDraw.top) / 1000;
        dc.FillSolidRect(RECT{0, 0, (wi + 1) * 10, -(hi + 1) * 10}, m_crBack);
    }
    if (HasSamples()) {
        DrawAxes(dc);
        DrawCircles(dc, pxX, pxY);
        DrawPictogram(dc);
        // P, QRS, then T, so where loops cross the later one covers the earlier.
        if (m_nLoopMask & 2) DrawLoop(dc, 2);
        if (m_nLoopMask & 1) DrawLoop(dc, 1);
        if (m_nLoopMask & 4) DrawLoop(dc, 4);
        DrawMarker(dc);
        DrawCornerTexts(dc);
    }
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_TEXT);
    dc.SelectClipRect(nullptr);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crFrame});
    dc.SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc.Rectangle(l, t, r, b);
}

// The distance to the farthest corner tells how far circles and axes must reach to fill the
// rectangle. oy is negated because it grows upwards while the rectangle counts downwards. Origin
// (50, -40) in a 100 by 80 mm rectangle gives sqrt(2500 + 1600), cut to 64.
int CWndVcgLook::LargestCornerDistance() const
{
    const double ox = m_nOriginX, oy = m_nOriginY;
    int d = 0;
    for (const double xc : {m_rcDraw.left / 1000.0, m_rcDraw.right / 1000.0})
        for (const double yc : {m_rcDraw.top / 1000.0, m_rcDraw.bottom / 1000.0})
            d = std::max(d, VcgLookTrunc(std::sqrt((ox - xc) * (ox - xc) + (-oy - yc) * (-oy - yc))));
    return d;
}

void CWndVcgLook::DrawAxes(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crAxes});
    const int d = LargestCornerDistance();
    const int hi = (m_rcDraw.bottom - m_rcDraw.top) / 1000;
    const int ox = m_nOriginX, oy = m_nOriginY;
    auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1 * 10, y1 * 10);
        dc.LineTo(x2 * 10, y2 * 10);
    };
    line(ox - d, oy, ox + d, oy);
    line(ox, oy + hi, ox, oy - hi);
    // Rise of a 30 degree line over a run of 2 * d: for d = 64 it is 73, and t60 below is 221.
    // Each pair of lines mirrors the other, and the clip cuts what passes the edges.
    const int t30 = VcgLookTrunc(std::tan(kVcgLookPi / 6) * 2 * d);
    line(ox - 2 * d, oy - t30, ox + 2 * d, oy + t30);
    line(ox - 2 * d, oy + t30, ox + 2 * d, oy - t30);
    const int t60 = VcgLookTrunc(2 * d * std::tan(kVcgLookPi / 3));
    line(ox - 2 * d, oy - t60, ox + 2 * d, oy + t60);
    line(ox - 2 * d, oy + t60, ox + 2 * d, oy - t60);
}

// The centre, radius and spacing are in pixels, so the context must be in MM_TEXT.
bool DrawDottedCircle(DeviceContext& dc, COLORREF colour, POINT centre, double radius, double spacing, double pxPerMm)
{
    // The dots are spread evenly around the circle, so the spacing is approximate: radius 100 and
    // spacing 10 give 62 dots. There are at least four, also when the spacing is zero or negative.
    const int n = std::max(spacing > 0 ? VcgLookTrunc(2 * kVcgLookPi * radius / spacing) : 4, 4);
    // True from 20 px/mm upwards. A screen at 3.8 px/mm gets single pixels, while a 600 dpi
    // printer at 23.6 px/mm gets blocks, as one pixel would hardly show there.
    const bool block = VcgLookTrunc(std::max(1.0, pxPerMm / 10)) > 1;
    for (int j = 0; j < n; ++j) {
        const double a = j * 2 * kVcgLookPi / n;
        const int x = VcgLookTrunc(centre.x + std::cos(a) * radius);
        const int y = VcgLookTrunc(centre.y + std::sin(a) * radius);
        if (block) {
            // The 3 x 3 pixels around the point as one fill (in MM_TEXT a unit is a pixel): nine
            // one-pixel fills each made a drawing command of their own, tens of thousands on a page.
            // The fill leaves the background colour as it was.
            const COLORREF background = dc.SetBkColor(colour);
            dc.FillSolidRect(RECT{x - 1, y - 1, x + 2, y + 2}, colour);
            dc.SetBkColor(background);
        } else {
            dc.SetPixel(x, y, colour);
        }
    }
    return true;
}

void CWndVcgLook::DrawCircles(DeviceContext& dc, double pxX, double pxY)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_TEXT);
    const LogPen major{PS_SOLID, 0, m_crMajorCircle}, minor{PS_DOT, 0, m_crMinorCircle};
    dc.SelectPen(minor);
    dc.SelectBrush(LogBrush{BS_NULL, 0, 0});
    const int d = LargestCornerDistance();
    // Number of circles plus one: d = 64 and step 5 give 13, so k runs from 1 to 12. A step of
    // zero gives 1 and no circles.
    const int n = (m_dCircleStep > 0 ? VcgLookTrunc(d / m_dCircleStep) : 0) + 1;
    const int ox = m_nOriginX, oy = m_nOriginY;
    for (int k = 1; k < n; ++k) {
        const int r = VcgLookTrunc(k * m_dCircleStep);
        // MM_TEXT counts downwards, so the vertical origin changes sign: oy = -40 and r = 10 reach
        // from 30 to 50 mm below the top.
        const int left = VcgLookTrunc((ox - r) * pxX), top = VcgLookTrunc(-(oy + r) * pxY);
        const int right = VcgLookTrunc((ox + r) * pxX), bottom = VcgLookTrunc((r - oy) * pxY);
        if (m_nMajorEvery > 0 && k % m_nMajorEvery == 0) {
            dc.SelectPen(major);
            dc.Ellipse(left, top, right, bottom);
            // The minor pen goes back in, because the next circles rely on it being selected.
            dc.SelectPen(minor);
        } else if (m_bDottedCircles) {
            DrawDottedCircle(dc, m_crMinorCircle, POINT{VcgLookTrunc(ox * pxX), VcgLookTrunc(-oy * pxY)}, r * pxX,
                             m_dDotSpacing * pxX, pxX);
        } else {
            dc.Ellipse(left, top, right, bottom);
        }
    }
}

void CWndVcgLook::DrawPictogram(DeviceContext& dc)
{
    if (!m_bPictogram) return;
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crPictogram});
    auto poly = [&](std::initializer_list<POINT> pts) { dc.Polyline(pts.begin(), static_cast<int>(pts.size())); };
    // Fixed figures in tenths of a millimetre from the top-left corner, so they keep their size at
    // any gain. A plane other than 0, 1 or 2 draws none.
    switch (m_nPlane) {
    case 0:
        poly({{100, -50}, {90, -70}, {30, -100}, {20, -140}, {25, -180}, {20, -220}});
        poly({{55, -140}, {65, -160}, {70, -220}, {70, -270}});
        poly({{60, -220}, {65, -160}});
        poly({{140, -50}, {150, -70}, {210, -100}, {220, -140}, {215, -180}, {220, -220}});
        poly({{185, -140}, {175, -160}, {170, -220}, {170, -270}});
        poly({{180, -220}, {175, -160}});
        break;
    case 1:
        // The empty brush leaves the ellipse as an outline.
        dc.SelectBrush(LogBrush{BS_NULL, 0, 0});
        dc.Ellipse(170, -200, 230, -100);
        poly({{170, -185},
              {150, -185},
              {110, -155},
              {100, -135},
              {110, -105},
              {140, -85},
              {170, -75},
              {200, -85},
              {230, -75},
              {260, -85},
              {290, -105},
              {300, -135},
              {290, -155},
              {250, -185},
              {230, -185}});
        break;
    case 2:
        poly({{50, -50}, {30, -100}, {30, -160}, {50, -250}, {40, -290}});
        poly({{90, -80}, {100, -90}, {130, -100}, {160, -100}});
        poly({{80, -140}, {100, -130}, {130, -140}, {160, -140}});
        poly({{110, -50}, {140, -100}});
        poly({{140, -150}, {130, -170}, {130, -250}, {140, -290}});
        break;
    default: break;
    }
}

namespace {

// Draws a dot at the second point and a triangle whose base crosses the dot and whose tip points
// back to the first, so the tail shows where the loop came from. From (0, 0) to (100, 0) with len
// 20 the tip lies at x = 80.
void VcgLookDirectionMark(DeviceContext& dc, int x1, int y1, int x2, int y2, int len, int w)
{
    dc.Ellipse(x2 - w, y2 - w, x2 + w, y2 + w);
    // Equal points have no direction, and the division by d below would be by zero.
    if (x1 == x2 && y1 == y2) return;
    const double dx = x1 - x2, dy = y1 - y2, d = std::sqrt(dx * dx + dy * dy);
    // acos covers only 0 to pi, so the sign of dy selects the other half. The clamp keeps a
    // rounding error just above 1 from producing NaN.
    double a = std::acos(std::clamp(dx / d, -1.0, 1.0));
    if (dy < 0) a = -a;
    // Keeps the tip from passing the previous point when two points lie close together.
    if (len > d) len = VcgLookTrunc(d);
    const POINT tri[3] = {
        {VcgLookTrunc(x2 + std::cos(a) * len), VcgLookTrunc(y2 + std::sin(a) * len)},
        {VcgLookTrunc(x2 + std::cos(a + kVcgLookPi / 2) * w), VcgLookTrunc(y2 + std::sin(a + kVcgLookPi / 2) * w)},
        {VcgLookTrunc(x2 + std::cos(a - kVcgLookPi / 2) * w), VcgLookTrunc(y2 + std::sin(a - kVcgLookPi / 2) * w)}};
    dc.Polygon(tri, 3);
}

}  // namespace

void CWndVcgLook::DrawLoop(DeviceContext& dc, int loopBit)
{
    if (!HasSamples()) return;
    const int32_t* f = m_pData->m_nFiducials;
    const int n = m_pData->m_nSamples;
    const int rate = m_pData->m_nSampleRate;
    const int count = rate < 100 ? 1 : kVcgLookBaselineSamples;
    const int hLead = kVcgLookLeads[m_nPlane][0], vLead = kVcgLookLeads[m_nPlane][1];
    int onset = 0, offset = 0;
    COLORREF colour = 0;
    switch (loopBit) {
    case 2: onset = f[kVcgPOnset], offset = f[kVcgPOffset], colour = m_crP; break;
    case 1: onset = f[kVcgQrsOnset], offset = f[kVcgQrsOffset], colour = m_crQrs; break;
    default: onset = f[kVcgTOnset], offset = f[kVcgTOffset], colour = m_crT; break;
    }
    // In animation mode 1 the loop ends at the current sample, so it grows with each
    // StepAnimation.
    const int limit = m_nAnimMode == 1 ? m_nCurrent : m_nRangeEnd;
    if (!(m_nRangeBegin < offset && onset < limit && m_nRangeBegin < limit)) return;
    // The drawn range never leaves the samples.
    const int start = std::max({onset, m_nRangeBegin, 0});
    const int end = std::min({offset, limit, n});
    if (start >= end) return;
    int32_t bH = 0, bV = 0;
    if (loopBit == 2) {
        // P is measured against the samples just before its start. A start at sample 0 leaves
        // none, and the baseline is then 0.
        bH = BaselineMean(hLead, start - count, start), bV = BaselineMean(vLead, start - count, start);
    } else if (loopBit == 1) {
        // The baseline is taken only when the whole QRS is drawn, and kept per plane. A loop cut
        // by the range or the animation reuses it, since the samples before its own start may
        // already belong to the QRS. Until a whole loop has been drawn in this plane it is 0.
        if (start == f[kVcgQrsOnset] && end == f[kVcgQrsOffset])
            m_qrsBaseline[m_nPlane] = {BaselineMean(hLead, start - count, start),
                                       BaselineMean(vLead, start - count, start)};
        const auto it = m_qrsBaseline.find(m_nPlane);
        if (it != m_qrsBaseline.end()) bH = it->second.first, bV = it->second.second;
    } else {
        // T is measured against samples after its end, leaving one out: an end of 380 with count
        // 10 averages 381 to 390.
        bH = BaselineMean(hLead, end + 1, end + 1 + count), bV = BaselineMean(vLead, end + 1, end + 1 + count);
    }
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    const LogPen linePen{PS_SOLID, 1, m_crLoopLine}, markPen{PS_SOLID, 1, colour};
    dc.SelectPen(linePen);
    dc.SelectBrush(LogBrush{BS_SOLID, colour, 0});
    const int r = VcgLookTrunc(m_dDotRadius * 10), len = VcgLookTrunc(m_dDotRadius * 4 * 10);
    POINT prev = LoopPoint(start, bH, bV);
    // The first point has no predecessor, so it gets a plain dot without a tail.
    dc.Ellipse(prev.x - r, prev.y - r, prev.x + r, prev.y + r);
    dc.MoveTo(prev.x, prev.y);
    // Marks fall on start, start + 1, start + 3 and so on. GetDotIntervalText reports this step of
    // two, so change both together.
    for (int i = start + 1; i < end; i += 2) {
        const POINT p = LoopPoint(i, bH, bV);
        dc.SelectPen(linePen);
        dc.LineTo(p.x, p.y);
        // The line and the mark have different colours, so the pen changes twice per step.
        dc.SelectPen(markPen);
        VcgLookDirectionMark(dc, prev.x, prev.y, p.x, p.y, len, r);
        dc.MoveTo(p.x, p.y);
        prev = p;
    }
}

void CWndVcgLook::DrawMarker(DeviceContext& dc)
{
    if (!HasSamples() || m_nAnimMode != 2) return;
    const int32_t* f = m_pData->m_nFiducials;
    // The current index can lie outside the loops, for instance one before the range after a
    // rewind with no loop shown. It must also be a readable sample.
    if (m_nCurrent < f[kVcgPOnset] || m_nCurrent >= f[kVcgTOffset] || m_nCurrent < 0 ||
        m_nCurrent >= m_pData->m_nSamples)
        return;
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crMarker});
    dc.SelectBrush(LogBrush{BS_SOLID, m_crMarker, 0});
    // Twice the radius of the loop dots, so the marker stands out among them.
    const int r = 2 * VcgLookTrunc(m_dDotRadius * 10);
    const POINT p = LoopPoint(m_nCurrent, 0, 0);
    dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
}

void CWndVcgLook::DrawCornerTexts(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    if (m_bHasFont) {
        // Characters m_dLabelHeight tenths of a millimetre high on every target.
        LogFont font = m_font;
        font.Height = -std::abs(VcgLookTrunc(m_dLabelHeight));
        dc.SelectFont(font);
    }
    // Text area set in by 2 mm on each side, in tenths of a millimetre with y negative downwards.
    const RECT rb{VcgLookTrunc((m_rcDraw.left / 1000 + 2) * 10), VcgLookTrunc((m_rcDraw.top / 1000 + 2) * -10),
                  VcgLookTrunc((m_rcDraw.right / 1000 - 2) * 10), VcgLookTrunc((m_rcDraw.bottom / 1000 - 2) * -10)};
    for (int k = 0; k < 4; ++k) {
        if (m_strCorner[k].isEmpty()) continue;
        RECT box = rb;
        // The top-left text can use the area as it is. The others are measured first and then
        // moved to their corner.
        if (k > 0) {
            dc.DrawText(m_strCorner[k], box, DT_CALCRECT | DT_NOPREFIX);
            const int w = box.right - box.left, h = box.bottom - box.top;
            if (k == 1 || k == 3) box.left = rb.right - w, box.right = rb.right;
            // h is negative, because y grows upwards, so subtracting it puts the top above the
            // bottom.
            if (k == 2 || k == 3) box.top = rb.bottom - h, box.bottom = rb.bottom;
        }
        dc.DrawText(m_strCorner[k], box, DT_NOPREFIX);
    }
}

void CWndVcgLook::paintEvent(QPaintEvent*)
{
    DeviceContext dc(this);
    if (!dc.IsValid()) return;
    // The fitted origin is not recomputed here, so it holds until auto-fit is switched on again.
    m_rcDraw = VcgClientRectMicrometres(dc, width(), height());
    Draw(dc);
}

void CWndVcgLook::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The origin was centred for the old size.
    SetAutoFit(true);
}

void CWndVcgLook::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    uintptr_t keys = 0;
    // The bits match the Windows mouse key flags: left button 1, right button 2, Shift 4 and
    // Control 8. A left double-click with Control held sends 9.
    if (event->buttons() & Qt::LeftButton) keys |= 0x1;
    if (event->buttons() & Qt::RightButton) keys |= 0x2;
    if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
    if (event->modifiers() & Qt::ControlModifier) keys |= 0x8;
    if (handler_) handler_(WM_VCG_LOOP_DBLCLK, keys, ControlId());
}
