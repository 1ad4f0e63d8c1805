// The live strip painter of the serial monitor.
#include <VelmoraSerialPort/HolterDrawWave.h>

#include <VelmoraSerialPort/MonitorFrame.h>

#include <HolterBase/ConvertString.h>
#include <platform/ui/DeviceContext.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace serialmon {
namespace {

using platform::ui::DeviceContext;
using platform::ui::LogBrush;
using platform::ui::LogFont;
using platform::ui::LogPen;

// Red sits in the lowest byte: (255, 168, 168) becomes 0x00A8A8FF. Components must lie in 0..255,
// or they spill into the neighbouring byte.
constexpr COLORREF DrawWaveRgb(int r, int g, int b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

constexpr float kDrawWaveTiny = 0.00001f;
constexpr double kDrawWavePaceMarkMm = 15.0;
// Samples left out on each side of the sweep position.
constexpr int kDrawWaveSweepHalfGap = 10;
constexpr int kDrawWaveMeasureFontPoints = 10;
constexpr int kDrawWaveMeasureTextGap = 5;  // pixels right of the second sample

// Rounding up keeps a pen at least one pixel wide for any positive scale: 0.1 mm at 4 pixels per
// mm is 0.4, which becomes 1.
int DrawWaveCeil(double value)
{
    return static_cast<int>(std::ceil(value));
}

// Selects a pen, brush or font for the lifetime of the object and restores the previous one.
class DrawWavePenScope {
public:
    // SelectPen returns the pen it replaces, so one call both selects and saves. The device
    // context must outlive the scope.
    DrawWavePenScope(DeviceContext* dc, const LogPen& pen) : dc_(dc), previous_(dc->SelectPen(pen)) {}
    ~DrawWavePenScope() { dc_->SelectPen(previous_); }

private:
    DeviceContext* dc_;
    LogPen previous_;
};

// Sets transparent background and text colour together, so that text does not blot out the paper
// or waves beneath it.
class DrawWaveTextScope {
public:
    DrawWaveTextScope(DeviceContext* dc, COLORREF colour)
        : dc_(dc), mode_(dc->SetBkMode(platform::ui::TRANSPARENT)), colour_(dc->SetTextColor(colour))
    {
    }
    ~DrawWaveTextScope()
    {
        dc_->SetTextColor(colour_);
        dc_->SetBkMode(mode_);
    }

private:
    DeviceContext* dc_;
    int mode_;
    COLORREF colour_;
};

}  // namespace

// Has to be called before drawing: both scales start at 0, at which DrawGrid draws nothing and the
// calibration pulse collapses to a point.
void CHolterDrawWave::SetSize(const velmora_def::CSizeF& pixelsPerMm)
{
    m_pxPerMmX = pixelsPerMm.cx;
    m_pxPerMmY = pixelsPerMm.cy;
}

// An inch has 254 tenths of a millimetre, so 96 pixels per inch give about 0.378.
float CHolterDrawWave::CalcMMPixs(CDC* dc)
{
    if (!dc) return 0.0f;
    return static_cast<float>(dc->GetDeviceCaps(platform::ui::LOGPIXELSX) / 254.0);
}

void CHolterDrawWave::DrawGrid(CDC* dc, const RECT& rect, int grey) const
{
    if (!dc || m_pxPerMmX <= 0 || m_pxPerMmY <= 0) return;
    const double px = m_pxPerMmX, py = m_pxPerMmY;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The extra line closes the far edge: 400 pixels at 4 per mm give 101 lines, the last at
    // offset 400.
    const int columns = static_cast<int>(width / px + 1);
    const int rows = static_cast<int>(height / py + 1);
    // Both pen widths follow the horizontal scale. At 4 pixels per mm both round up to 1 pixel and
    // only the colour tells them apart; at 12 they are 3 and 2.
    const LogPen bold{platform::ui::PS_SOLID, DrawWaveCeil(0.2 * px),
                      grey ? DrawWaveRgb(140, 140, 140) : DrawWaveRgb(255, 168, 168)};
    const LogPen fine{platform::ui::PS_SOLID, DrawWaveCeil(0.1 * px),
                      grey ? DrawWaveRgb(168, 168, 168) : DrawWaveRgb(255, 205, 205)};
    // This selection serves to obtain the caller's pen; the loops choose their own for each line.
    const LogPen previous = dc->SelectPen(fine);
    for (int i = 0; i < columns; ++i) {
        dc->SelectPen(i % 5 == 0 ? bold : fine);
        const int x = rect.left + static_cast<int>(i * px);
        dc->MoveTo(x, rect.top);
        dc->LineTo(x, rect.bottom);
    }
    for (int j = 0; j < rows; ++j) {
        dc->SelectPen(j % 5 == 0 ? bold : fine);
        const int y = rect.top + static_cast<int>(j * py);
        dc->MoveTo(rect.left, y);
        dc->LineTo(rect.right, y);
    }
    dc->SelectPen(previous);
}

void CHolterDrawWave::DrawAllWave(CDC* dc, const RECT& rect, int showGrid, int pink, int, int, int16_t**, int16_t*, int,
                                  int, float, float) const
{
    if (showGrid && pink) DrawGrid(dc, rect, 0);
}

// The pulse is 8 mm wide: 2 mm of baseline, a 4 mm plateau and 2 mm of baseline. With gain 10 and
// 4 pixels per mm vertically it rises 40 pixels.
void CHolterDrawWave::DrawStandardWave(CDC* dc, const RECT& rect, float gain) const
{
    if (!dc) return;
    const double px = m_pxPerMmX, py = m_pxPerMmY;
    DrawWavePenScope pen(dc, LogPen{platform::ui::PS_SOLID, 2 * DrawWaveCeil(0.1 * px), DrawWaveRgb(255, 0, 0)});
    const int base = rect.bottom;
    const int top = base - static_cast<int>(gain * py);
    const int x0 = rect.left, x1 = rect.left + static_cast<int>(2 * px), x2 = rect.left + static_cast<int>(6 * px),
              x3 = rect.left + static_cast<int>(8 * px);
    dc->MoveTo(x0, base);
    dc->LineTo(x1, base);
    dc->LineTo(x1, top);
    dc->LineTo(x2, top);
    dc->LineTo(x2, base);
    dc->LineTo(x3, base);
}

// The pulse and the name are drawn even without samples, so an empty strip can still be
// identified.
void CHolterDrawWave::DrawOneWave(CDC* dc, const RECT& rect, int lead, int leadSet, const int16_t* samples,
                                  const int16_t*, int count, int, float, float gain, int sweep) const
{
    if (!dc) return;
    const double px = m_pxPerMmX;
    DrawStandardWave(dc, rect, gain);
    {
        DrawWaveTextScope text(dc, DrawWaveRgb(0, 0, 0));
        RECT nameRect{rect.left + static_cast<int32_t>(4 * px), rect.top, rect.right, rect.bottom};
        const std::string name = CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), leadSet);
        dc->DrawText(QString::fromStdString(name), nameRect,
                     platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    }
    if (!samples || count <= 0) return;
    DrawWavePenScope pen(dc, LogPen{platform::ui::PS_SOLID, DrawWaveCeil(0.1 * px), DrawWaveRgb(0, 0, 0)});
    // Dividing by count leaves the last sample one step short of the right edge: 800 pixels and
    // 400 samples give a step of 2 and a last x offset of 798.
    const double step = static_cast<double>(rect.right - rect.left) / count;
    const double scale = gain * px / kAdUnitsPerMillivolt;
    auto xOf = [&](int i) { return rect.left + static_cast<int>(i * step); };
    auto yOf = [&](int i) { return rect.bottom - static_cast<int>(samples[i] * scale); };
    int gapBegin = count, gapEnd = count;  // samples [gapBegin, gapEnd) are not drawn
    if (sweep != -1) {
        // Clamping shortens the gap at the ends: with 400 samples, sweep 5 leaves out 0 to 14 and
        // sweep 395 leaves out 385 to 399.
        gapBegin = std::clamp(sweep - kDrawWaveSweepHalfGap, 0, count);
        gapEnd = std::clamp(sweep + kDrawWaveSweepHalfGap, 0, count);
    }
    // When the gap starts at sample 0, the line begins behind it; if it also reaches the end,
    // nothing is drawn.
    int i = gapBegin > 0 ? 0 : gapEnd;
    if (i >= count) return;
    dc->MoveTo(xOf(i), yOf(i));
    for (++i; i < count; ++i) {
        // Moving without drawing keeps the gap open. For sweep 100 the line ends at sample 89 and
        // resumes at 110; the loop's increment then continues with 111.
        if (i == gapBegin) {
            if (gapEnd >= count) break;
            i = gapEnd;
            dc->MoveTo(xOf(i), yOf(i));
            continue;
        }
        dc->LineTo(xOf(i), yOf(i));
    }
}

void CHolterDrawWave::DrawPaceFlag(CDC* dc, const RECT& rect, const int16_t* pace, int count) const
{
    if (!dc || !pace || count <= 0) return;
    DrawWavePenScope pen(dc,
                         LogPen{platform::ui::PS_SOLID, 2 * DrawWaveCeil(0.1 * m_pxPerMmX), DrawWaveRgb(0, 0, 255)});
    // The same step as in DrawOneWave, so marks line up with the wave when both get the same
    // rectangle and count.
    const double step = static_cast<double>(rect.right - rect.left) / count;
    const int top = rect.bottom - static_cast<int>(kDrawWavePaceMarkMm * m_pxPerMmY);
    for (int i = 0; i < count; ++i) {
        if (pace[i] == 0) continue;
        const int x = rect.left + static_cast<int>(i * step);
        dc->MoveTo(x, rect.bottom);
        dc->LineTo(x, top);
    }
}

// Strips fill a column from top to bottom before the next one starts: with 6 rows, strip 7 lands
// in row 1, column 1. Without rows the result is cell 0, 0.
MeasureCell CHolterDrawWave::MeasureCellOf(int strip, int rows)
{
    if (rows <= 0) return {};
    return MeasureCell{strip % rows, strip / rows};
}

// When given, strips must hold rows x columns pointers, each null or with count samples. The two
// samples may come in either order: the box and duration stay the same, but the amplitude changes
// sign.
void CHolterDrawWave::DrawMeasureRst(CDC* dc, const RECT& rect, int rows, int columns, int sampleRate, float gain,
                                     int first, int second, int16_t** strips, int count) const
{
    (void)gain;
    if (!dc || rows <= 0 || columns <= 0 || count <= 0 || sampleRate <= 0) return;
    if (first < 0 || second < 0 || first >= count || second >= count) return;
    DrawWavePenScope pen(dc, LogPen{platform::ui::PS_SOLID, 1, DrawWaveRgb(0, 0, 0)});
    // The null brush leaves the box unfilled, so the waves inside it remain visible.
    const LogBrush previousBrush = dc->SelectBrush(LogBrush{platform::ui::BS_NULL, 0, 0});
    // Ten points turned into pixels at 72 points per inch: at 96 pixels per inch, 13.3 rounds to
    // 13.
    LogFont font;
    font.Height =
        static_cast<int>(std::lround(kDrawWaveMeasureFontPoints * dc->GetDeviceCaps(platform::ui::LOGPIXELSX) / 72.0));
    font.Face = QStringLiteral("Times New Roman");
    const LogFont previousFont = dc->SelectFont(font);
    DrawWaveTextScope text(dc, DrawWaveRgb(0, 0, 0));

    const int width = rect.right - rect.left;
    // Widened before multiplying, as a long recording times a wide rectangle can exceed 32 bits.
    // Sample 100 of 400 in 800 pixels lies at offset 200.
    const int xf = rect.left + static_cast<int>(static_cast<long long>(first) * width / count);
    const int xg = rect.left + static_cast<int>(static_cast<long long>(second) * width / count);
    // The added pixel keeps the box from having zero width when both samples fall on the same x.
    dc->Rectangle(std::min(xf, xg), rect.top, std::max(xf, xg) + 1, rect.bottom);
    // Whole milliseconds, truncated: 25 samples at 250 per second give 100, and one sample at 360
    // gives 2, printed as 2.00ms.
    const int durationMs = std::abs(second - first) * 1000 / sampleRate;
    RECT durationRect{std::min(xf, xg), rect.top, std::max(xf, xg), rect.bottom};
    dc->DrawText(
        QString::asprintf("%.2fms", static_cast<double>(durationMs)), durationRect,
        platform::ui::DT_CENTER | platform::ui::DT_BOTTOM | platform::ui::DT_SINGLELINE | platform::ui::DT_NOCLIP);
    if (strips) {
        const int cellWidth = width / columns, cellHeight = (rect.bottom - rect.top) / rows;
        for (int k = 0; k < rows * columns; ++k) {
            if (!strips[k]) continue;
            const MeasureCell cell = MeasureCellOf(k, rows);
            // The subtraction runs in int, so two int16 extremes cannot overflow: 1748 minus -1747
            // is 3495, shown as 1.000mV.
            const double mv = (strips[k][second] - strips[k][first]) / static_cast<double>(kAdUnitsPerMillivolt);
            const QString value = QString::asprintf("%.3fmV", mv);
            const int cellLeft = rect.left + cell.column * cellWidth, cellRight = cellLeft + cellWidth;
            const int textWidth = dc->GetTextExtent(value).cx;
            int left = xg + kDrawWaveMeasureTextGap;
            // Text that would cross the cell's right edge is moved left to end there: with the
            // edge at 400, a width of 50 and xg at 380, it starts at 350.
            if (left + textWidth > cellRight) left = cellRight - textWidth;
            RECT valueRect{left, rect.top + cell.row * cellHeight, cellRight, rect.top + (cell.row + 1) * cellHeight};
            dc->DrawText(value, valueRect,
                         platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE |
                             platform::ui::DT_NOCLIP);
        }
    }
    // Font and brush have no scope object, so a return added after their selection would have to
    // restore them itself.
    dc->SelectFont(previousFont);
    dc->SelectBrush(previousBrush);
}

// Both bounds are inclusive, hence the + 1 for the end iterator; an empty or one-element range is
// left as it is.
void CHolterDrawWave::QuickSort(int16_t* values, int first, int last)
{
    if (!values || first >= last || first < 0) return;
    std::sort(values + first, values + last + 1);
}

int CHolterDrawWave::CalcShowPointsInRect(int width, int sampleRate, float pxPerMm, float speedMmPerS)
{
    if (std::fabs(pxPerMm) <= kDrawWaveTiny || std::fabs(speedMmPerS) <= kDrawWaveTiny) return -1;
    // Computed in double so that width times rate cannot overflow an int. 800 pixels at 250
    // samples per second, 4 pixels per mm and 25 mm per second give 2000.
    return static_cast<int>(std::ceil(static_cast<double>(width) * sampleRate /
                                      (static_cast<double>(pxPerMm) * static_cast<double>(speedMmPerS))));
}

// Counts the intervals between samples, not the samples: 800 pixels and 401 samples give 2.0. Pass
// at least 2 samples for a real distance.
float CHolterDrawWave::CalcPixelsPerTwoPoints(int width, int count)
{
    if (count == 1) return -1.0f;
    return static_cast<float>(width) / static_cast<float>(count - 1);
}

// Converts in place, so a second call would scale the results again. With a = 3495, b = 4 and c =
// 1 the value 3495 becomes 40. Results must fit into int16, since nothing clamps them.
void CHolterDrawWave::AD2Pixels(int16_t* values, int count, float a, float b, float c)
{
    if (!values || std::fabs(a) <= kDrawWaveTiny) return;
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<int16_t>(b * (c * values[i] * 10) / a);
}

}  // namespace serialmon
