// The complex-wave window (see WndComplexWave.h).
#include <VelmoraVcgEx/WndComplexWave.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include "VcgDrawing.h"

#include <platform/ui/Menu.h>

#include <QMouseEvent>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform::ui;

namespace {

// The cast drops the fraction toward zero, so 3.7 becomes 3 and -3.7 becomes -3. Rows lie at
// negative y, where this moves a point up by less than one unit.
int WaveTrunc(double v)
{
    return static_cast<int>(v);
}

// Horizontal and vertical lead of each plane. TimeVectorPoint picks the row by channel % 3, so
// channel 4 plots lead 0 against lead 2.
constexpr int kWaveLeads[3][2] = {{0, 1}, {0, 2}, {2, 1}};
// Indexed like m_rowOrigin: the first three name the scalar rows, the last three the time-vector
// rows. The three-row layout shows only the first three.
const char* const kWaveChannelLabels[6] = {"X", "Y", "mZ", "F", "H", "RS"};
// Indexed like m_nFiducials, so the order must stay the same in both.
const char* const kWaveFiducialLabels[6] = {"P1", "P2", "Q1", "Q2", "T1", "T2"};

// Declared ahead because the mouse handlers use it before its definition further down.
QCursor WaveDragCursor();

// Mean of the 10 ms up to and including sample i of one lead (at least one sample, so a rate
// below 100 Hz still averages); 0 when i is 0 or outside the samples.
int16_t WaveBaselineMean(const CVecEcgSignal& s, int lead, int i)
{
    if (!s.HasSamples() || i <= 0 || i >= s.m_nSamples) return 0;
    // 500 Hz gives 5 samples, 1000 Hz gives 10.
    const int n = std::max(1, s.m_nSampleRate * 10 / 1000);
    int64_t sum = 0;
    int count = 0;
    for (int k = i; k > i - n && k > 0; --k, ++count)
        sum += s.Sample(lead, k);
    // The loop stops before sample 0, so it runs min(n, i) times: for i = 3 and n = 5 it adds
    // samples 3, 2 and 1 and divides by 3.
    return static_cast<int16_t>(count > 0 ? sum / std::min(n, i) : 0);
}

// The QRS range clamped to the samples; false when empty.
bool WaveQrsRange(const CVecEcgSignal* s, int& from, int& to)
{
    if (!s || !s->HasSamples()) return false;
    // The onset must be a readable index, so it stops at the last sample. The offset is exclusive
    // and may equal the sample count.
    from = std::clamp(s->m_nFiducials[kVcgQrsOnset], 0, s->m_nSamples - 1);
    to = std::clamp(s->m_nFiducials[kVcgQrsOffset], 0, s->m_nSamples);
    return from < to;
}

}  // namespace

// Finds the highest value of lead 0 within the QRS range and returns its distance from the
// baseline at the onset, in millivolts. With a baseline of 100, a peak of 1100 and 1000 units per
// mV the result is 1.0. A missing signal or an empty range gives 0.
float GetRx(const CVecEcgSignal* data)
{
    int from = 0, to = 0;
    if (!WaveQrsRange(data, from, to)) return 0.0f;
    int top = data->Sample(0, from);
    for (int i = from; i < to; ++i)
        top = std::max<int>(top, data->Sample(0, i));
    const int b = WaveBaselineMean(*data, 0, from);
    return static_cast<float>(std::abs(top - b) / data->UnitsPerMv());
}

// Mirrors GetRx for lead 2, but looks for the lowest value, so the result is the depth below the
// baseline at the onset.
float GetSz(const CVecEcgSignal* data)
{
    int from = 0, to = 0;
    if (!WaveQrsRange(data, from, to)) return 0.0f;
    int low = data->Sample(2, from);
    for (int i = from; i < to; ++i)
        low = std::min<int>(low, data->Sample(2, i));
    const int b = WaveBaselineMean(*data, 2, from);
    return static_cast<float>(std::abs(b - low) / data->UnitsPerMv());
}

// Mouse tracking makes Qt deliver moves without a pressed button. Without it the cursor could not
// change when the pointer merely passes over a fiducial.
CWndComplexWave::CWndComplexWave(QWidget* parent, int controlId) : QWidget(parent), controlId_(controlId)
{
    SetDefaultColors();
    setMouseTracking(true);
}

CWndComplexWave::~CWndComplexWave() = default;

// Overwrites colours set earlier and requests no repaint, so the defaults appear at the next
// paint.
void CWndComplexWave::SetDefaultColors()
{
    m_crBack = RGB(255, 255, 255);
    m_crFrame = RGB(0, 0, 0);
    m_crCal = RGB(0, 0, 0);
    m_crGrid = RGB(255, 120, 44);
    m_crWave = RGB(0, 0, 255);
    m_crTimeVector = RGB(255, 0, 0);
    m_crText = RGB(10, 10, 10);
}

// Draw and the mouse handlers test this first, because ScalarPoint, TimeVectorPoint and FiducialAt
// use m_pData without a check of their own.
bool CWndComplexWave::HasSamples() const
{
    return m_pData && m_pData->HasSamples() && m_pData->m_nSamples > 0;
}

// The window keeps the pointer and does not delete the signal, so the signal must outlive its use
// here. Dragging a fiducial writes into it. Null is accepted and leaves the old range in place.
void CWndComplexWave::SetData(CVecEcgSignal* data)
{
    m_pData = data;
    ResetRange();
}

void CWndComplexWave::ResetRange()
{
    if (!m_pData) return;
    m_nRangeBegin = 0;
    m_nRangeEnd = m_pData->m_nSamples;
}

// Clamped to the samples but not compared with the end. A begin at or past the end is allowed and
// simply draws no wave.
void CWndComplexWave::SetRangeBegin(int32_t value)
{
    if (m_pData) m_nRangeBegin = std::clamp(value, 0, m_pData->m_nSamples);
}

void CWndComplexWave::SetRangeEnd(int32_t value)
{
    if (m_pData) m_nRangeEnd = std::clamp(value, 0, m_pData->m_nSamples);
}

// Only sets a flag. The rows are laid out by the next Draw, when the rectangle is known, and the
// flag drops once that has succeeded.
void CWndComplexWave::SetAutoFit(bool on)
{
    m_bAutoFit = on;
    if (on) update();
}

// The rectangle is in micrometres. paintEvent replaces it with the client area, so a value set
// here serves a direct call of Draw. The rows keep their old places until SetAutoFit(true).
void CWndComplexWave::SetDrawRect(const RECT& rect, RECT* previous)
{
    if (previous) *previous = m_rcDraw;
    m_rcDraw = rect;
}

void CWndComplexWave::SetLabelFont(const LogFont& font)
{
    m_dLabelHeight = font.Height;
    m_font = font;
    m_bHasFont = true;
}

// Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right. Other indexes are ignored.
void CWndComplexWave::SetCornerText(int index, const QString& text)
{
    if (index >= 0 && index < 4) m_strCorner[index] = text;
}

QString CWndComplexWave::GetSpeedText() const
{
    return LoadResString(11051) + QString::asprintf(": %g ", m_dPaperSpeed) + VcgSpeedUnit();
}

QString CWndComplexWave::GetGainText() const
{
    return LoadResString(11052) + QString::asprintf(": %g ", m_dGain) + VcgGainUnit();
}

// The second number is the sum, so Rx 1.2 and Sz 0.3 read "1.20/1.50mV".
QString CWndComplexWave::GetRxText() const
{
    const float rx = GetRx(m_pData), sz = GetSz(m_pData);
    return QString::asprintf("Rx/Rx+Sz: %.2f/%.2fmV", rx, rx + sz);
}

// Paper length of one sample: 1000 ms at 25 mm/s over 500 samples gives 1000 * 25 / 500 / 1000 =
// 0.05 mm. Zero means there is no scale, and HitTolerance and PixelToSample test for it before
// dividing.
double CWndComplexWave::MmPerSample() const
{
    if (!m_pData || m_pData->m_nSamples <= 0) return 0.0;
    return m_pData->m_nDurationMs * m_dPaperSpeed / m_pData->m_nSamples / 1000.0;
}

// Returns tenths of a millimetre with y growing upwards, as MM_LOMETRIC counts. The trace starts
// three calibration steps right of the row origin, where the pulse ends. With origin x 10, step 5,
// 0.05 mm per sample and the range starting at 0, sample 100 lies at (5 + 10 + 15) * 10 = 300.
// PixelToSample inverts this x, so the two must change together.
POINT CWndComplexWave::ScalarPoint(int channel, int i) const
{
    const double u = m_pData->UnitsPerMv();
    const int s = m_pData->Sample(channel, i);
    return POINT{WaveTrunc((MmPerSample() * (i - m_nRangeBegin) + m_rowOrigin[channel].x + 3 * m_nCalStep) * 10),
                 WaveTrunc((s * m_dGain / u + m_rowOrigin[channel].y) * 10)};
}

// Plots the plane's two leads as a point that also moves right with time, which stretches the loop
// along the row. The vertical lead is subtracted, so positive values go down, and the whole figure
// sits 2 mm below the row's origin.
POINT CWndComplexWave::TimeVectorPoint(int channel, int i) const
{
    const double u = m_pData->UnitsPerMv();
    const int plane = channel % 3;
    const int h = m_pData->Sample(kWaveLeads[plane][0], i), v = m_pData->Sample(kWaveLeads[plane][1], i);
    return POINT{WaveTrunc((h * m_dGain / u + m_rowOrigin[channel].x + 4 * m_nCalStep + i * MmPerSample()) * 10),
                 WaveTrunc((m_rowOrigin[channel].y - 2.0 - v * m_dGain / u) * 10)};
}

bool CWndComplexWave::LayoutRows()
{
    if (!HasSamples()) return false;
    // Whole millimetres left for the rows after the margins and 5 mm more.
    const int avail = WaveTrunc((m_rcDraw.bottom - m_rcDraw.top) / 1000.0 - m_rcMargin.top - m_rcMargin.bottom) - 5;
    const int rows = m_bThreeRows ? 3 : 6;
    const int rowH = avail / rows;
    // Each origin is the middle of its row, negative because y grows upwards from the top edge.
    // For 125 mm of height, margins of 5 and six rows, avail is 110 and rowH 18, so the rows sit
    // at -19, -37 and so on.
    for (int k = 0; k < rows; ++k)
        m_rowOrigin[k] = POINT{m_rcMargin.left, -(rowH / 2) - k * rowH - m_rcMargin.top - 5};
    // In the three-row layout the time vectors share the rows of the scalar channels, so channel 3
    // uses the origin of channel 0.
    if (m_bThreeRows)
        for (int k = 3; k < 6; ++k)
            m_rowOrigin[k] = m_rowOrigin[k - 3];
    return true;
}

// Converts the rectangle from micrometres to pixels and moves the origin to its top-left corner,
// so the drawing steps all count from 0,0. Later steps paint over earlier ones: background, grid,
// pulses, waves, time vectors, fiducials, texts and then the frame. Without samples nothing is
// drawn, not even the background.
void CWndComplexWave::Draw(DeviceContext& dc)
{
    if (!HasSamples()) return;
    VcgDcStateGuard guard(dc);
    dc.SetMapMode(MM_TEXT);
    const double pxX = VcgPixelsPerMm(dc, true), pxY = VcgPixelsPerMm(dc, false);
    const int l = WaveTrunc(m_rcDraw.left / 1000.0 * pxX), t = WaveTrunc(m_rcDraw.top / 1000.0 * pxY);
    const int r = WaveTrunc(m_rcDraw.right / 1000.0 * pxX), b = WaveTrunc(m_rcDraw.bottom / 1000.0 * pxY);
    // Every target is drawn straight, its origin moved to the rectangle's top-left and clipped to
    // it; on screen the widget's own back buffer replaces a memory bitmap.
    const POINT origin = dc.SetViewportOrg(0, 0);
    // Added to the origin the context already had, so a caller can place the window elsewhere on
    // its page.
    dc.SetViewportOrg(origin.x + l, origin.y + t);
    dc.IntersectClipRect(RECT{0, 0, r - l, b - t});
    // Must come before the drawing steps, which read m_rowOrigin.
    if (m_bAutoFit && LayoutRows()) m_bAutoFit = false;
    const double w = (m_rcDraw.right - m_rcDraw.left) / 1000.0, h = (m_rcDraw.bottom - m_rcDraw.top) / 1000.0;
    {
        VcgDcStateGuard g(dc);
        dc.SetMapMode(MM_LOMETRIC);
        // Adding 1 before truncating covers the last partial millimetre: 120.4 mm fills 121. The
        // clip cuts off the surplus.
        dc.FillSolidRect(RECT{0, 0, WaveTrunc(w + 1.0) * 10, WaveTrunc(h + 1.0) * -10}, m_crBack);
    }
    DrawGrid(dc, pxX, pxY);
    DrawCalibration(dc);
    DrawWaves(dc);
    DrawTimeVectors(dc);
    DrawFiducials(dc);
    DrawCornerTexts(dc);
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_TEXT);
    // l, t, r and b count from the caller's origin, so that origin is put back and the clip
    // dropped before the frame is drawn.
    dc.SetViewportOrg(origin.x, origin.y);
    dc.SelectClipRect(nullptr);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crFrame});
    dc.SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc.Rectangle(l, t, r, b);
}

void CWndComplexWave::DrawGrid(DeviceContext& dc, double pxX, double pxY)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_TEXT);
    const LogPen major{PS_SOLID, 1, m_crGrid}, minor{PS_DOT, 0, m_crGrid};
    const int W = WaveTrunc((m_rcDraw.right - m_rcDraw.left) / 1000.0);
    const int Hg = WaveTrunc((m_rcDraw.bottom - m_rcDraw.top) / 1000.0);
    // A step of zero or less would leave the line counts below without a usable value.
    if (m_dGridStep <= 0) return;
    auto pen = [&](int k) { dc.SelectPen(m_nMajorEvery > 0 && k % m_nMajorEvery == 0 ? major : minor); };
    // Starts at 1, so no grid line falls on the top edge. Each position is computed from k instead
    // of by adding pixel steps, so rounding does not build up across the grid.
    for (int k = 1, n = WaveTrunc(Hg / m_dGridStep) + 1; k < n; ++k) {
        const int y = WaveTrunc(k * m_dGridStep * pxY);
        pen(k);
        dc.MoveTo(0, y);
        dc.LineTo(WaveTrunc(W * pxX), y);
    }
    for (int k = 1, n = WaveTrunc(W / m_dGridStep) + 1; k < n; ++k) {
        const int x = WaveTrunc(k * m_dGridStep * pxX);
        pen(k);
        dc.MoveTo(x, 0);
        dc.LineTo(x, WaveTrunc(Hg * pxY));
    }
}

// Call it after SetMapMode, since the height counts in logical units, here tenths of a millimetre.
// A negative height asks for the character height rather than the cell height. Without a font set,
// the context keeps its own.
void CWndComplexWave::SelectLabelFont(DeviceContext& dc)
{
    if (!m_bHasFont) return;
    LogFont font = m_font;
    font.Height = -std::abs(WaveTrunc(m_dLabelHeight));
    dc.SelectFont(font);
}

void CWndComplexWave::DrawCalibration(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crCal});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crCal);
    SelectLabelFont(dc);
    const int w = m_nCalStep, h = m_nCalHeight;
    const int rows = m_bThreeRows ? 3 : 6;
    for (int k = 0; k < rows; ++k) {
        const int x0 = m_rowOrigin[k].x, y0 = m_rowOrigin[k].y;
        // One step of baseline, one step at full height and one step of baseline again. It ends at
        // x0 + 3 * w, exactly where ScalarPoint starts the trace, so the two join.
        const POINT pulse[6] = {{x0 * 10, y0 * 10},
                                {(x0 + w) * 10, y0 * 10},
                                {(x0 + w) * 10, (y0 + h) * 10},
                                {(x0 + 2 * w) * 10, (y0 + h) * 10},
                                {(x0 + 2 * w) * 10, y0 * 10},
                                {(x0 + 3 * w) * 10, y0 * 10}};
        dc.Polyline(pulse, 6);
        const QString label = QString::fromLatin1(kWaveChannelLabels[k]);
        if (m_bThreeRows) {
            RECT box{(x0 + 2 * w) * 10 + 5, (y0 + h) * 10, (x0 + 10 * w) * 10, y0 * 10};
            dc.DrawText(label, box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        } else {
            // With six rows the label starts at the left edge and ends at 0.8 of the first step:
            // for x0 and margin 10 and w 5 it spans 0 to 140.
            RECT box{(x0 - m_rcMargin.left) * 10, (y0 + h) * 10, WaveTrunc((x0 + 0.8 * w) * 10), y0 * 10};
            dc.DrawText(label, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

void CWndComplexWave::DrawWaves(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crWave});
    // Limited again here because the signal's sample count may have changed since the range was
    // set.
    const int end = std::min(m_nRangeEnd, m_pData->m_nSamples);
    if (m_nRangeBegin >= end) return;
    for (int ch = 0; ch < 3; ++ch) {
        const POINT p0 = ScalarPoint(ch, m_nRangeBegin);
        dc.MoveTo(p0.x, p0.y);
        for (int i = m_nRangeBegin + 1; i < end; ++i) {
            const POINT p = ScalarPoint(ch, i);
            dc.LineTo(p.x, p.y);
        }
    }
}

void CWndComplexWave::DrawTimeVectors(DeviceContext& dc)
{
    if (!m_bTimeVectors) return;
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crTimeVector});
    const int r = WaveTrunc(m_dDotRadius * 10);
    const int end = std::min(m_nRangeEnd, m_pData->m_nSamples);
    // Channels 3 to 5 are the time vectors, one dot per sample without joining lines.
    for (int ch = 3; ch < 6; ++ch)
        for (int i = m_nRangeBegin; i < end; ++i) {
            const POINT p = TimeVectorPoint(ch, i);
            dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
        }
}

void CWndComplexWave::DrawFiducials(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectPen(LogPen{PS_SOLID, 1, m_crWave});
    const int hf = WaveTrunc((m_rcDraw.bottom - m_rcDraw.top) / 1000.0);
    for (int j = 0; j < kVcgFiducialCount; ++j) {
        // A fiducial at the end of the channels is drawn on the last sample.
        const int f = std::clamp(m_pData->m_nFiducials[j], 0, m_pData->m_nSamples - 1);
        // The fiducial being dragged becomes a line over the full height with its label, the
        // others short ticks on the three scalar traces. Channel 0 can supply the x because
        // LayoutRows gives the rows the same left edge.
        if (j == m_nDragFiducial) {
            const int x = ScalarPoint(0, f).x;
            dc.MoveTo(x, 0);
            dc.LineTo(x, -10 * hf);
            // A strip m_nCalStep high that ends 1 mm above the lower edge: for hf 100 and step 5
            // it runs from -940 to -990.
            RECT box{x, (m_nCalStep - hf + 1) * 10, x + 20 * m_nCalStep, (1 - hf) * 10};
            dc.DrawText(QString::fromLatin1(kWaveFiducialLabels[j]), box, DT_CENTER);
        } else {
            for (int ch = 0; ch < 3; ++ch) {
                const POINT p = ScalarPoint(ch, f);
                dc.MoveTo(p.x, p.y + 10 * m_nTickHalf);
                dc.LineTo(p.x, p.y - 10 * m_nTickHalf);
            }
        }
    }
}

void CWndComplexWave::DrawCornerTexts(DeviceContext& dc)
{
    VcgDcStateGuard g(dc);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    SelectLabelFont(dc);
    const double w = (m_rcDraw.right - m_rcDraw.left) / 1000.0, h = (m_rcDraw.bottom - m_rcDraw.top) / 1000.0;
    const RECT rb{10, -10, WaveTrunc((w - 1) * 10), WaveTrunc((h - 1) * -10)};
    for (int k = 0; k < 4; ++k) {
        if (m_strCorner[k].isEmpty()) continue;
        RECT box = rb;
        if (k < 2) {
            dc.DrawText(m_strCorner[k], box, DT_WORDBREAK | DT_EDITCONTROL | (k == 1 ? DT_RIGHT : 0));
            continue;
        }
        // DT_CALCRECT only measures: it shrinks box to the text and draws nothing.
        dc.DrawText(m_strCorner[k], box, DT_CALCRECT | DT_NOPREFIX);
        const int bw = box.right - box.left, bh = box.bottom - box.top;
        // bh is negative because y grows upwards: with a bottom of -990 and bh of -40 the top
        // becomes -950.
        box.top = rb.bottom - bh, box.bottom = rb.bottom;
        if (k == 3) box.left = rb.right - bw, box.right = rb.right;
        dc.DrawText(m_strCorner[k], box, DT_NOPREFIX);
    }
}

// An id missing from the map is ignored. The new speed is stored before the handler runs, so a
// receiver that asks for GetSpeedText gets the new value.
void CWndComplexWave::OnSpeedCommand(uint32_t id)
{
    const auto it = m_speeds.find(id);
    if (it == m_speeds.end()) return;
    m_dPaperSpeed = it->second;
    if (handler_) handler_(WM_VCG_SPEED_CHANGED, reinterpret_cast<uintptr_t>(this), ControlId());
    update();
}

void CWndComplexWave::OnGainCommand(uint32_t id)
{
    const auto it = m_gains.find(id);
    if (it == m_gains.end()) return;
    m_dGain = it->second;
    // The pulse shows 1 mV, so its height follows the gain, cut to whole millimetres.
    m_nCalHeight = WaveTrunc(m_dGain);
    if (handler_) handler_(WM_VCG_GAIN_CHANGED, reinterpret_cast<uintptr_t>(this), ControlId());
    update();
}

int CWndComplexWave::HitTolerance(double pxX) const
{
    const double mm = MmPerSample();
    return mm > 0 && pxX > 0 ? WaveTrunc(0.5 / (mm * pxX) + 0.9) : 0;
}

// The mouse handlers have no device context, yet need the scale of the drawing, or hits would
// drift from the lines. At 800 px and 96 dpi the width is 211.67 mm, rounded to 212, which gives
// 3.774 px/mm.
double CWndComplexWave::WidgetPxPerMm() const
{
    // As a device context on this window counts it: pixels over whole millimetres.
    const int mm = static_cast<int>(std::lround(width() * 25.4 / std::max(1, logicalDpiX())));
    return mm > 0 ? double(width()) / mm : logicalDpiX() / 25.4;
}

// At 4 px/mm, x = 120 is 30 mm. Less the 25 mm of origin and pulse that leaves 5 mm, or sample 100
// at 0.05 mm each. The result can be negative or beyond the samples, so callers must check or
// clamp it.
int CWndComplexWave::PixelToSample(double x, double pxX) const
{
    const double mm = MmPerSample();
    if (mm <= 0 || pxX <= 0) return -1;
    return WaveTrunc((x / pxX - (3 * m_nCalStep + m_rowOrigin[0].x)) / mm + m_nRangeBegin);
}

// The lowest index wins when fiducials overlap. Of two on the same sample the earlier one is
// picked, and it can then move only to the left.
int CWndComplexWave::FiducialAt(int sample, int tolerance) const
{
    for (int j = 0; j < kVcgFiducialCount; ++j)
        if (std::abs(sample - m_pData->m_nFiducials[j]) <= tolerance) return j;
    return -1;
}

void CWndComplexWave::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Cleared first, so a press away from the fiducials leaves no earlier drag active.
    m_nDragFiducial = -1;
    if (HasSamples()) {
        const double px = WidgetPxPerMm();
        m_nDragFiducial = FiducialAt(PixelToSample(event->position().x(), px), HitTolerance(px));
        if (m_nDragFiducial >= 0) setCursor(WaveDragCursor());
    }
    update();
}

void CWndComplexWave::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!HasSamples()) return;
    const double px = WidgetPxPerMm();
    int s = PixelToSample(event->position().x(), px);
    // Without the left button this only updates the cursor. The signal changes only during a drag.
    if (!(event->buttons() & Qt::LeftButton)) {
        if (s >= 0 && FiducialAt(s, HitTolerance(px)) >= 0)
            setCursor(WaveDragCursor());
        else
            unsetCursor();
        return;
    }
    const int j = m_nDragFiducial;
    if (j < 0 || j >= kVcgFiducialCount) return;
    int32_t* f = m_pData->m_nFiducials;
    s = std::clamp(s, 0, static_cast<int>(m_pData->m_nSamples));
    // The neighbours act as walls, which keeps the fiducials in time order. Between neighbours at
    // 100 and 220, a drag to 90 gives 100 and one to 300 gives 220. Equal positions are allowed.
    if (j > 0 && s <= f[j - 1]) s = f[j - 1];
    f[j] = j < kVcgFiducialCount - 1 ? std::min(s, f[j + 1]) : s;
    // Sent for each move of a drag, even when the position stays the same. No repaint is requested
    // here, so that is left to the receiver.
    if (handler_) handler_(WM_VCG_FIDUCIAL_MOVED, reinterpret_cast<uintptr_t>(m_pData), 0);
}

void CWndComplexWave::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The press grabbed the mouse, so the release arrives wherever it happens and ends the drag.
    if (event->button() == Qt::LeftButton && m_nDragFiducial >= 0) {
        m_nDragFiducial = -1;
        unsetCursor();
        update();
    }
}

namespace {

// The buttons' own bitmaps: a paper-feed arrow (4015) and a 1 mV step (4014), 16 x 16.
QPixmap WaveButtonBitmap(bool speed)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(QColor(89, 109, 159), 2));
    if (speed) {
        p.drawLine(2, 8, 13, 8);
        p.drawLine(9, 4, 13, 8);
        p.drawLine(9, 12, 13, 8);
    } else {
        p.drawPolyline(
            QPolygon({QPoint(1, 13), QPoint(5, 13), QPoint(5, 3), QPoint(10, 3), QPoint(10, 13), QPoint(14, 13)}));
    }
    return pm;
}

// Cursor 4004, over a fiducial and while dragging it: a black left-right arrow on white, 32 x 32,
// its hot spot in the middle.
QCursor WaveDragCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QPolygon arrow({QPoint(2, 16), QPoint(9, 9), QPoint(9, 13), QPoint(23, 13), QPoint(23, 9), QPoint(30, 16),
                          QPoint(23, 23), QPoint(23, 19), QPoint(9, 19), QPoint(9, 23)});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    return QCursor(pm, 16, 16);
}

}  // namespace

// Runs at each paint, but speedButton_ being set marks the work as done. The buttons are children
// of this widget, so Qt deletes them with it.
void CWndComplexWave::CreateButtons()
{
    if (!m_bButtons || speedButton_) return;
    struct Spec {
        QPushButton** button;
        const char* name;
        int menu, tip;
        bool speed;
    } const specs[] = {{&speedButton_, "speedButton", 4016, 11051, true},
                       {&gainButton_, "gainButton", 4017, 11053, false}};
    for (const Spec& sp : specs) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(sp.name));
        b->setIcon(WaveButtonBitmap(sp.speed));
        b->setFlat(true);
        b->setToolTip(LoadResString(sp.tip));
        const int menu = sp.menu;
        QObject::connect(b, &QPushButton::clicked, this, [this, menu, b] { ShowMenu(menu, b); });
        *sp.button = b;
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
    }
    const int bottom = height();
    // The same corner positions are repeated in resizeEvent, so change both together.
    speedButton_->setGeometry(1, bottom - 20, 20, 20);
    gainButton_->setGeometry(21, bottom - 20, 20, 20);
}

void CWndComplexWave::ShowMenu(int menuId, QPushButton* button)
{
    const auto& commands = menuId == 4016 ? m_speeds : m_gains;
    std::vector<MenuItem> items;
    for (const auto& [id, value] : commands) {
        (void)value;
        items.push_back(MenuItem{static_cast<int>(id), LoadTemplateText(menuId, static_cast<int>(id))});
    }
    KitMenu menu;
    menu.SetItems(std::move(items));
    // Blocks until the menu closes and returns the chosen id instead of sending it. 0 means the
    // menu was dismissed, so no command may use that id.
    const int chosen =
        menu.TrackPopupMenu(button->mapToGlobal(QPoint(0, button->height())), nullptr, TPM_RETURNCMD_FLAG);
    if (chosen == 0) return;
    if (menuId == 4016)
        OnSpeedCommand(static_cast<uint32_t>(chosen));
    else
        OnGainCommand(static_cast<uint32_t>(chosen));
}

void CWndComplexWave::paintEvent(QPaintEvent*)
{
    CreateButtons();
    DeviceContext dc(this);
    if (!dc.IsValid()) return;
    // Measured at each paint, whereas the row origins change only when auto-fit is on.
    m_rcDraw = VcgClientRectMicrometres(dc, width(), height());
    Draw(dc);
}

void CWndComplexWave::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the first paint, when the buttons do not exist yet.
    if (speedButton_) {
        speedButton_->move(1, height() - 20);
        gainButton_->move(21, height() - 20);
    }
    // The row origins depend on the height, so a new size needs a new layout.
    SetAutoFit(true);
}
