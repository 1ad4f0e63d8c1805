// The six FCG charts in their screen and paper forms. Both forms draw the same items; they
// differ in where the block of a chart sits in its cell, in a few text rows, in the grid and in
// the pens and fonts (see FcgPlot.h). Positions are millimetres from the block's origin,
// converted with the form's pixels per millimetre and truncated toward zero.
#include <VelmoraFCG/FcgPlot.h>

#include <VelmoraFCG/FcgState.h>

#include <FcgCalc/FcgCalc.h>
#include <PluginFrame/ReportLines.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

using namespace platform::ui;

namespace {

constexpr COLORREF kFcgPlotBlack = RGB(0, 0, 0);
constexpr COLORREF kFcgPlotReference = RGB(255, 0, 255);
constexpr int kFcgPlotPaperPen = 8;
// Size of the buffers the calculator fills with spectral values. Counts are cut to
// kFcgSpectrumBins before drawing, so that constant must not exceed this one.
constexpr int kFcgPlotSpectrumCapacity = 256;

struct FcgUnits {
    QString msPerMm, mmPerMv, mm, s, hz;
};

// Called anew for each chart, so a change of language shows at the next drawing. The Cyrillic
// literals are decoded as UTF-8, which the source file's encoding has to match.
FcgUnits FcgPlotUnits()
{
    if (fcg::FcgRussian()) {
        return {QString::fromUtf8("мс/мм"), QString::fromUtf8("мм/мВ"), QString::fromUtf8("мм"), QString::fromUtf8("с"),
                QString::fromUtf8("Гц")};
    }
    return {QStringLiteral("ms/mm"), QStringLiteral("mm/mV"), QStringLiteral("mm"), QStringLiteral("s"),
            QStringLiteral("Hz")};
}

// A float pixel position as an int, kept within a range no drawing reaches, so that a value far
// off the chart never overflows the conversion.
int FcgPlotPixel(float v)
{
    // Only NaN differs from itself. It would pass through the clamp unchanged, and converting it
    // to int is undefined, so it becomes pixel 0.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f));
}

}  // namespace

// What one form needs: its pixels per millimetre and whether it is the paper form.
struct CPlotFcgCalc::Form {
    // `px` and `py` are pixels per millimetre across and down. Mx and My drop the fraction, so at
    // py = 3 a distance of 2.5 mm is 7 pixels, not 7.5.
    bool paper = false;
    int px = 1;
    int py = 1;
    int Mx(double mm) const { return static_cast<int>(mm * px); }
    int My(double mm) const { return static_cast<int>(mm * py); }
};

namespace {

// The pen the DC holds.
LogPen FcgCurrentPen(DeviceContext& dc)
{
    // Selecting a pen returns the one it replaces, so a default pen is swapped in and out again
    // just to read the current one; the DC ends as it began.
    const LogPen current = dc.SelectPen(LogPen{});
    dc.SelectPen(current);
    return current;
}

// The pen, font and text state of one chart; restored when the chart ends.
class FcgChartScope {
public:
    // With `paper` set and `paperPen` false the page's pen stays selected, as the coherence chart
    // needs. The transparent background keeps texts from blotting out the grid beneath them.
    FcgChartScope(DeviceContext& dc, bool paper, bool paperPen) : dc_(dc)
    {
        oldPen_ = FcgCurrentPen(dc);
        oldFont_ = dc.CurrentFont();
        oldBk_ = dc.SetBkMode(TRANSPARENT);
        oldText_ = dc.SetTextColor(kFcgPlotBlack);
        if (paper) {
            // At 600 dpi the height is (6000 + 36) / 72 = 83 pixels, and 84 in Russian.
            LogFont font;
            // 10 points at the page's resolution (MulDiv rounding).
            font.Height = (10 * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72 + (fcg::FcgRussian() ? 1 : 0);
            font.Face = QStringLiteral("Arial");
            dc.SelectFont(font);
            if (paperPen) dc.SelectPen(LogPen{PS_SOLID, kFcgPlotPaperPen, kFcgPlotBlack});
        } else {
            // Only the pen changes on screen; the font remains the one the caller selected.
            dc.SelectPen(LogPen{PS_SOLID, 1, kFcgPlotBlack});
        }
    }
    // Runs on the early returns too, so a chart that draws no curve still leaves the DC as the
    // next one expects it.
    ~FcgChartScope()
    {
        dc_.SelectPen(oldPen_);
        dc_.SelectFont(oldFont_);
        dc_.SetBkMode(oldBk_);
        dc_.SetTextColor(oldText_);
    }
    // A copy would restore the DC a second time, possibly over a later chart's settings.
    FcgChartScope(const FcgChartScope&) = delete;
    FcgChartScope& operator=(const FcgChartScope&) = delete;

private:
    DeviceContext& dc_;
    LogPen oldPen_;
    LogFont oldFont_;
    int oldBk_;
    COLORREF oldText_;
};

void FcgPlotLine(DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The record values the charts read; `ok` when a curve can be computed at all.
struct FcgRecordValues {
    // Borrowed from the state, which keeps ownership.
    ECGRECORD* record = nullptr;
    int rate = 0;
    double counts = 0;  // sample units per millivolt
    bool ok = false;
};

// The record object must exist, as it is read without a test. `ok` admits 500 Hz but not 250,
// since 250 % 100 is 50. It also requires a positive resolution because the curve factors divide
// by it.
FcgRecordValues FcgPlotRecord()
{
    FcgRecordValues v;
    v.record = fcg::TheFcgState().plugin.record.get();
    v.rate = v.record->sampleRate;
    v.counts = v.record->countsPerMillivolt;
    // A rate FcgCalc refuses (not a positive multiple of 100) computes nothing: it would only
    // give empty results. A record without an amplitude resolution cannot be scaled.
    v.ok = v.rate > 0 && v.rate % 100 == 0 && v.counts > 0;
    return v;
}

// The scale argument FcgCalc takes with the spectra: the screen's current vertical scale.
int FcgCalcScale()
{
    // Never below 1, even with an unset scale. Paper charts pass this screen value as well; the
    // printer's scale enters only when the curve is placed.
    return std::max(1, fcg::TheFcgState().currentPy);
}

// A curve of `count` values: point i at x0 + a + trunc(i * s), s = width / count, at
// y = trunc(zero - v(i) * k); within [top, bottom] where a band is given (INT_MIN/INT_MAX for
// none); `clipFirst` false leaves the first point where it falls.
template <class T>
void FcgPlotCurve(DeviceContext& dc, const T* values, int count, int x0, float width, int zero, float k, int top,
                  int bottom, bool clipFirst)
{
    // An empty result draws nothing and avoids dividing the width by zero.
    if (count <= 0) return;
    POINT points[512];
    // Protects the fixed array. The step is still taken from the full count, so a curve of more
    // than 512 values would stop short of its width instead of being squeezed into it.
    const int n = std::min(count, 512);
    // Computed in single precision and truncated per point, so rounding does not add up along the
    // curve. With 200 values over 288 pixels the step is 1.44 and point 3 lands at trunc(4.32) =
    // 4.
    const float s = width / static_cast<float>(count);
    for (int i = 0; i < n; ++i) {
        int yi = CPlotFcgCalc::CurveY(zero, static_cast<float>(values[i]), k);
        // Values outside the band are drawn flat along its edge and not left out, so the curve
        // stays connected.
        if (i > 0 || clipFirst) yi = std::clamp(yi, top, bottom);
        points[i] = POINT{x0 + static_cast<int>(static_cast<float>(i) * s), yi};
    }
    // A polyline needs two points, so a single value becomes a line that ends where it starts.
    if (n == 1) {
        dc.MoveTo(points[0].x, points[0].y);
        dc.LineTo(points[0].x, points[0].y);
    } else {
        dc.Polyline(points, n);
    }
}

}  // namespace

CPlotFcgCalc::CPlotFcgCalc()
    : m_majorGrid(RGB(157, 193, 239)), m_minorGrid(RGB(206, 225, 240)), m_curve(RGB(0, 0, 255)), m_axis(RGB(0, 0, 0))
{
}

CPlotFcgCalc::~CPlotFcgCalc() = default;

// For py = 3, scale 50 and 200 units per millivolt the factor is 150 / 40000 = 0.00375, and a
// value of 800 stands 3 pixels high. The resolution must not be zero; the charts test it through
// FcgRecordValues::ok first.
float CPlotFcgCalc::SpectrumFactor(int py, int scale, double countsPerMillivolt)
{
    const double inverse = 1.0 / countsPerMillivolt;
    return static_cast<float>(py * scale * inverse * inverse);
}

// Pixel rows count downwards, so larger values give smaller y. With zero at 100, value 1000 and k
// = 0.00375 the result is trunc(96.25) = 96.
int CPlotFcgCalc::CurveY(int zero, float value, float k)
{
    return FcgPlotPixel(static_cast<float>(zero) - value * k);
}

// Cells are numbered row by row, and Chart relies on that order. An area of 1898 x 978 with gaps 4
// and 3 gives cells of 947 x 324; cell 3 then starts at (951, 327). Pixels left over by the
// integer divisions remain free at the right and bottom.
std::array<RECT, 6> CPlotFcgCalc::ChartCells(RECT a, int p0, int q0)
{
    const int w = (a.right - a.left - p0) / 2;
    const int h = (a.bottom - a.top - 2 * q0) / 3;
    std::array<RECT, 6> cells{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const int left = a.left + column * (w + p0);
            const int top = a.top + row * (h + q0);
            cells[static_cast<std::size_t>(row * 2 + column)] = RECT{left, top, left + w, top + h};
        }
    }
    return cells;
}

// The block is 45 mm high and its origin lies 10 mm below its top. For a 947 x 324 cell at (0, 0)
// with px = 4, py = 3 and a width of 81 mm, y0 is 124 and moves up by 4 to 120, and x0 is 311 and
// moves right by 9 to 320. Both are then multiples of 5 mm from the cell's corner, where DrawGrid
// starts its lines, so the axes fall on grid lines.
POINT CPlotFcgCalc::ScreenOrigin(RECT c, int widthMm, int px, int py)
{
    int y0 = c.top + (c.bottom - c.top - 45 * py) / 2 + 10 * py;
    if (py > 0) {
        const int e = (y0 - c.top) % (5 * py);
        if (e != 0) y0 -= e;
    }
    int x0 = c.left + (c.right - c.left - widthMm * px) / 2;
    if (px > 0) {
        const int e = (x0 - c.left) % (5 * px);
        if (e != 0) x0 += 5 * px - e;
    }
    return POINT{x0, y0};
}

// ---- grids ----

void CPlotFcgCalc::DrawGrid(DeviceContext& dc, RECT c, const Form& f)
{
    // A step of zero would keep the loops below from ending.
    if (f.px <= 0 || f.py <= 0) return;
    const LogPen old = dc.SelectPen(LogPen{PS_SOLID, 1, m_minorGrid});
    for (int x = c.left; x < c.right; x += f.px)
        FcgPlotLine(dc, x, c.top, x, c.bottom);
    for (int y = c.top; y < c.bottom; y += f.py)
        FcgPlotLine(dc, c.left, y, c.right, y);
    // Drawn after the minor lines, because every fifth of those lies at the same place and would
    // otherwise cover the major one.
    dc.SelectPen(LogPen{PS_SOLID, 1, m_majorGrid});
    for (int x = c.left; x < c.right; x += 5 * f.px)
        FcgPlotLine(dc, x, c.top, x, c.bottom);
    for (int y = c.top; y < c.bottom; y += 5 * f.py)
        FcgPlotLine(dc, c.left, y, c.right, y);
    dc.SelectPen(old);
}

void CPlotFcgCalc::PrintGrid(DeviceContext& dc, RECT c, const Form& f)
{
    if (f.px <= 0 || f.py <= 0) return;
    // g and h are the last 5-mm lines that fit, so the paper grid closes with a full square
    // instead of a cut one. With px = 24 a cell 3400 pixels wide holds 28 steps of 120, and the
    // grid ends 3360 pixels from the left.
    const int g = c.left + 5 * f.px * ((c.right - c.left) / (5 * f.px));
    const int h = c.top + 5 * f.py * ((c.bottom - c.top) / (5 * f.py));
    // Length of the small diagonal stroke that marks a millimetre crossing: an eighth of a
    // millimetre, rounded, so 3 pixels at px = 24.
    const int t = static_cast<int>(f.px * 0.125 + 0.5);
    const LogPen old = dc.SelectPen(LogPen{PS_DOT, 1, RGB(255, 205, 205)});
    for (int y = c.top; y < h; y += f.py) {
        for (int x = c.left; x < g; x += f.px)
            FcgPlotLine(dc, x, y, x + t, y + t);
    }
    dc.SelectPen(LogPen{PS_SOLID, 1, RGB(255, 168, 168)});
    // The comparison includes g, and h below, so that the closing lines are drawn; the dots above
    // stop before them.
    for (int x = c.left; x <= g; x += 5 * f.px)
        FcgPlotLine(dc, x, c.top, x, h);
    for (int y = c.top; y <= h; y += 5 * f.py)
        FcgPlotLine(dc, c.left, y, g, y);
    dc.SelectPen(old);
}

// ---- axes ----

// The frequency axes of the spectra and the coherence: Y axis from the origin 31 mm down,
// X axis 30 mm below the origin from 1 mm left to 80 mm right, its hertz unit, ticks every
// 3.5 mm per hertz at 5, 10, 15 and 20 Hz with their labels, and "0" at the corner.
void CPlotFcgCalc::SpectralAxes(DeviceContext& dc, RECT, const Form& f, POINT o, int)
{
    const FcgUnits u = FcgPlotUnits();
    FcgPlotLine(dc, o.x, o.y, o.x, o.y + f.My(31));
    FcgPlotLine(dc, o.x - f.Mx(1), o.y + f.My(30), o.x + f.Mx(80), o.y + f.My(30));
    dc.TextOut(o.x + f.Mx(77), o.y + f.My(30), u.hz);
    dc.TextOut(o.x - f.Mx(1), o.y + f.My(30), QStringLiteral("0"));
    // Tick positions are hertz times 3.5 mm, so 15 Hz stands at 52.5 mm. The labels start 1.5 or 2
    // mm further left to sit roughly centred under their ticks.
    const double ticks[] = {17.5, 35, 52.5, 70};
    const double labels[] = {16, 33, 50.5, 68};
    const char* const names[] = {"5", "10", "15", "20"};
    for (int k = 0; k < 4; ++k) {
        FcgPlotLine(dc, o.x + f.Mx(ticks[k]), o.y + f.My(30), o.x + f.Mx(ticks[k]), o.y + f.My(31));
        dc.TextOut(o.x + f.Mx(labels[k]), o.y + f.My(30), QString::fromLatin1(names[k]));
    }
}

// The origin is +180 degrees, the X axis 15 mm lower is 0 and the end of the Y axis at 30 mm is
// -180. That is 5 mm for 60 degrees, which must match the factor Phase uses for its curve.
void CPlotFcgCalc::PhaseAxes(DeviceContext& dc, RECT c, const Form& f, POINT o)
{
    const FcgUnits u = FcgPlotUnits();
    FcgPlotLine(dc, o.x, o.y, o.x, o.y + f.My(30));
    FcgPlotLine(dc, o.x - f.Mx(1), o.y + f.My(15), o.x + f.Mx(80), o.y + f.My(15));
    dc.TextOut(o.x + f.Mx(77), o.y + f.My(15), u.hz);
    // Every 60 degrees but 0, where the X axis lies.
    for (const double mm : {0.0, 5.0, 10.0, 20.0, 25.0, 30.0}) {
        FcgPlotLine(dc, o.x - f.Mx(1), o.y + f.My(mm), o.x, o.y + f.My(mm));
    }
    const int degrees[] = {180, 120, 60, 0, -60, -120, -180};
    // Paper labels use fixed positions from the cell, whose block origin is at (30, 10) mm; the
    // first label's top at 9 mm therefore belongs to the tick at 10 mm.
    if (f.paper) {
        // Top-left corners from the cell's corner.
        const double at[][2] = {{23, 9}, {23, 14}, {24, 19}, {25, 24}, {22.5, 29}, {20.5, 34}, {20.5, 39}};
        for (int k = 0; k < 7; ++k) {
            dc.TextOut(c.left + f.Mx(at[k][0]), c.top + f.My(at[k][1]), QString::number(degrees[k]));
        }
    } else {
        for (int k = 0; k < 7; ++k) {
            // A box about 5 mm high around each tick, ending 2 mm left of the axis, so right
            // alignment lines up the numbers whatever their width. At py = 3 the second box runs
            // from 8 to 22 pixels below the origin, centred on its tick at 15.
            RECT r{o.x - f.Mx(10), o.y - f.My(2.5) + k * f.My(5), o.x - f.Mx(2), o.y + f.My(2.5) + k * f.My(5)};
            dc.DrawText(QString::number(degrees[k]), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    const double ticks[] = {17.5, 35, 52.5, 70};
    const double labels[] = {16, 33, 50.5, 68};
    const char* const names[] = {"5", "10", "15", "20"};
    for (int k = 0; k < 4; ++k) {
        FcgPlotLine(dc, o.x + f.Mx(ticks[k]), o.y + f.My(15), o.x + f.Mx(ticks[k]), o.y + f.My(16));
        dc.TextOut(o.x + f.Mx(labels[k]), o.y + f.My(15), QString::fromLatin1(names[k]));
    }
}

// The lag axis of the two time charts: 30 mm below the origin, 20 mm per second, lag 0 at
// 40 mm, ticks every half second.
void CPlotFcgCalc::TimeAxes(DeviceContext& dc, RECT c, const Form& f, POINT o)
{
    // CrossCorrelation and ImpulseResponse share this axis. It writes the scale text itself, which
    // is why both pass empty scale texts to FcgPlotHead.
    const FcgUnits u = FcgPlotUnits();
    const QString scale = (f.paper ? QStringLiteral("X:50") : QStringLiteral("50")) + u.msPerMm;
    dc.TextOut(c.right - f.Mx(28), c.top + f.My(f.paper ? 2 : 0), scale);
    FcgPlotLine(dc, o.x, o.y + f.My(30), o.x + f.Mx(80), o.y + f.My(30));
    dc.TextOut(o.x + f.Mx(79), o.y + f.My(30), u.s);
    dc.TextOut(o.x + f.Mx(39), o.y + f.My(30), QStringLiteral("0"));
    // A lag of t seconds stands at 40 + 20 * t mm: 0.5 s at 50, -1.5 s at 10. The labels start 3
    // mm to the left of their ticks.
    const double ticks[] = {50, 60, 70, 30, 20, 10};
    const double labels[] = {47, 57, 67, 27, 17, 7};
    const char* const names[] = {"0.5", "1.0", "1.5", "-0.5", "-1.0", "-1.5"};
    for (int k = 0; k < 6; ++k) {
        FcgPlotLine(dc, o.x + f.Mx(ticks[k]), o.y + f.My(30), o.x + f.Mx(ticks[k]), o.y + f.My(31));
        dc.TextOut(o.x + f.Mx(labels[k]), o.y + f.My(30), QString::fromLatin1(names[k]));
    }
}

// The arrays run in parallel and need at least `count` entries each. Positions are millimetres
// from the block's origin, so a negative nameY lies above it. A flag other than exactly 1 prints
// as "-".
void CPlotFcgCalc::Marks(DeviceContext& dc, const Form& f, POINT o, const char* const* names, const int* flags,
                         const double* nameX, const double* signX, int count, double nameY, double signY)
{
    for (int k = 0; k < count; ++k) {
        dc.TextOut(o.x + f.Mx(nameX[k]), o.y + f.My(nameY), QString::fromLatin1(names[k]));
        dc.TextOut(o.x + f.Mx(signX[k]), o.y + f.My(signY), flags[k] == 1 ? QStringLiteral("+") : QStringLiteral("-"));
    }
}

// ---- the charts, both forms ----

namespace {

// The three text rows of a chart's head: the title, and the two scale texts at the right.
void FcgPlotHead(DeviceContext& dc, RECT c, bool paper, int px, int py, const QString& title, const QString& first,
                 const QString& second)
{
    // The scale arrives as two plain numbers because Form is a private type of CPlotFcgCalc that a
    // free function cannot name. The conversion truncates just as Form does, which keeps these
    // texts in step with the rest of the chart.
    auto mx = [px](double mm) { return static_cast<int>(mm * px); };
    auto my = [py](double mm) { return static_cast<int>(mm * py); };
    dc.TextOut(c.left + mx(6), c.top + my(paper ? 1 : 5), title);
    if (!first.isEmpty()) dc.TextOut(c.right - mx(28), c.top + my(paper ? 2 : 0), first);
    if (!second.isEmpty()) dc.TextOut(c.right - mx(28), c.top + my(paper ? 7 : 5), second);
}

}  // namespace

// `kind` picks the title and is handed on to the calculator, while `scale` affects the curve's
// height and the printed scale text. Grid, head and axes are drawn before the data is computed, so
// a return of 1 leaves a complete but empty chart.
int CPlotFcgCalc::Spectrum(DeviceContext& dc, RECT c, short* lead, int scale, int kind, const Form& f)
{
    if (f.paper)
        PrintGrid(dc, c, f);
    else
        DrawGrid(dc, c, f);
    FcgChartScope scope(dc, f.paper, true);
    const fcg::FcgState& state = fcg::TheFcgState();
    const FcgUnits u = FcgPlotUnits();
    // Paper charts start at a fixed place in the cell. Screen charts are centred, for the block's
    // size changes with the zoom while the cell's does not follow it exactly.
    const POINT o = f.paper ? POINT{c.left + f.Mx(30), c.top + f.My(10)} : ScreenOrigin(c, 81, f.px, f.py);
    FcgPlotHead(dc, c, f.paper, f.px, f.py, state.Text(kind == 1 ? "Cstring_GyyIILead" : "Cstring_GxxV5Lead"),
                QStringLiteral("X:3.5%1/%2").arg(u.mm, u.hz), QString::number(scale) + u.mmPerMv);
    SpectralAxes(dc, c, f, o, kind);
    for (const double mm : {0.0, 10.0, 20.0})
        FcgPlotLine(dc, o.x - f.Mx(1), o.y + f.My(mm), o.x, o.y + f.My(mm));

    const FcgRecordValues rec = FcgPlotRecord();
    // `scope` restores the DC on this and the later returns.
    if (!rec.ok || !lead) return 1;
    float power[kFcgPlotSpectrumCapacity] = {};
    float freq[kFcgPlotSpectrumCapacity] = {};
    int count = 0;
    POWERSPECTRUM flags{};
    CFcgCalc calc;
    calc.PowerSpectrum(rec.record, FcgCalcScale(), lead, fcg::kSegmentFrames, rec.rate, kind, power, freq, &count,
                       &flags);
    if (count <= 0) return 1;
    // Keeps the curve within the spectrum's bins whatever count was reported.
    count = std::min(count, kFcgSpectrumBins);
    const float k = SpectrumFactor(f.py, scale, rec.counts);
    if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, m_curve});
    // The 73.5 mm are 21 Hz at 3.5 mm each. Peaks higher than 30 mm are cut at the origin's row so
    // that they cannot run into the marks and the title; there is no lower limit.
    FcgPlotCurve(dc, power, count, o.x, static_cast<float>(73.5 * f.px), o.y + f.My(30), k, o.y, INT_MAX, true);
    const char* const names[] = {"H", "U", "N", "A", "A5", "Ra"};
    // Must keep the order of `names` and of the positions below, since Marks pairs them by index.
    const int values[] = {flags.firstPeakRatio, flags.spacingIrregular, flags.firstPeakLow,
                          flags.harmonicsLow,   flags.laterPeakHigher,  flags.peaksHigh};
    // On paper the six marks move 20 mm to the left, so "H" stands at 25 mm instead of 45.
    const double shift = f.paper ? -20 : 0;
    const double nameX[] = {45 + shift, 50 + shift, 55 + shift, 60 + shift, 65 + shift, 71 + shift};
    const double signX[] = {45 + shift, 50 + shift, 55 + shift, 60 + shift, 65.5 + shift, 71.5 + shift};
    Marks(dc, f, o, names, values, nameX, signX, 6, -5, 0);
    return 0;
}

// Coherence 1 stands 25 mm above the zero line, that is 5 mm below the origin, where the tick, the
// label "1" and the reference line are drawn.
int CPlotFcgCalc::Coherence(DeviceContext& dc, RECT c, short* ii, short* v5, const Form& f)
{
    if (f.paper)
        PrintGrid(dc, c, f);
    else
        DrawGrid(dc, c, f);
    // On paper the axes, the reference line and the curve keep the page's own thin pen.
    FcgChartScope scope(dc, f.paper, false);
    const fcg::FcgState& state = fcg::TheFcgState();
    const FcgUnits u = FcgPlotUnits();
    const POINT o = f.paper ? POINT{c.left + f.Mx(30), c.top + f.My(10)} : ScreenOrigin(c, 81, f.px, f.py);
    FcgPlotHead(dc, c, f.paper, f.px, f.py, state.Text("Cstring_RF"), QStringLiteral("X:3.5%1/%2").arg(u.mm, u.hz),
                QStringLiteral("Y:1 = 25") + u.mm);
    SpectralAxes(dc, c, f, o, 0);
    FcgPlotLine(dc, o.x - f.Mx(1), o.y + f.My(5), o.x, o.y + f.My(5));
    dc.TextOut(o.x - f.Mx(5), o.y + f.My(4), QStringLiteral("1"));
    dc.TextOut(o.x - f.Mx(5), o.y + f.My(29), QStringLiteral("0"));
    {
        // The reference colour is for this one line, so the pen is put back at once. On paper
        // nothing is selected and the line keeps the page's pen.
        const LogPen old = FcgCurrentPen(dc);
        if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, kFcgPlotReference});
        FcgPlotLine(dc, o.x, o.y + f.My(5), o.x + f.Mx(80), o.y + f.My(5));
        dc.SelectPen(old);
    }

    const FcgRecordValues rec = FcgPlotRecord();
    if (!rec.ok || !ii || !v5) return 1;
    std::vector<float> coherence, freq;
    // Failing to get memory counts as "no curve": the exception ends here and the caller gets 1
    // with the axes already drawn.
    try {
        coherence.assign(kFcgPlotSpectrumCapacity, 0.0f);
        freq.assign(kFcgPlotSpectrumCapacity, 0.0f);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int count = 0;
    int flag = 0;
    CFcgCalc calc;
    calc.RF(rec.record, FcgCalcScale(), ii, v5, fcg::kSegmentFrames, rec.rate, coherence.data(), freq.data(), &count,
            &flag);
    if (count <= 0) return 1;
    count = std::min(count, kFcgSpectrumBins);
    {
        const LogPen old = FcgCurrentPen(dc);
        if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, m_curve});
        // With 25 * py pixels per unit, a coherence of 0.8 at py = 3 stands 60 pixels, or 20 mm,
        // above zero. The limits are INT_MIN and INT_MAX, so this curve is not clipped.
        FcgPlotCurve(dc, coherence.data(), count, o.x, static_cast<float>(73.5 * f.px), o.y + f.My(30),
                     static_cast<float>(25 * f.py), INT_MIN, INT_MAX, false);
        dc.SelectPen(old);
    }
    // Selected after the curve so that the curve keeps the thin pen; the scope puts the page's pen
    // back at the end.
    if (f.paper) dc.SelectPen(LogPen{PS_SOLID, kFcgPlotPaperPen, kFcgPlotBlack});
    const char* const names[] = {"Rf"};
    const double nameX[] = {45};
    const double signX[] = {45.5};
    Marks(dc, f, o, names, &flag, nameX, signX, 1, -5, 0);
    return 0;
}

// The zero line lies in the middle of the block, 15 mm below the origin, so positive phases rise
// above the X axis and negative ones fall below it.
int CPlotFcgCalc::Phase(DeviceContext& dc, RECT c, short* ii, short* v5, const Form& f)
{
    if (f.paper)
        PrintGrid(dc, c, f);
    else
        DrawGrid(dc, c, f);
    FcgChartScope scope(dc, f.paper, true);
    const fcg::FcgState& state = fcg::TheFcgState();
    const FcgUnits u = FcgPlotUnits();
    const POINT o = f.paper ? POINT{c.left + f.Mx(30), c.top + f.My(10)} : ScreenOrigin(c, 81, f.px, f.py);
    FcgPlotHead(dc, c, f.paper, f.px, f.py, state.Text("Cstring_Qxy"), QStringLiteral("X:3.5%1/%2").arg(u.mm, u.hz),
                QStringLiteral("Y:180deg/15") + u.mm);
    PhaseAxes(dc, c, f, o);

    const FcgRecordValues rec = FcgPlotRecord();
    if (!rec.ok || !ii || !v5) return 1;
    std::vector<float> phase, freq;
    try {
        phase.assign(kFcgPlotSpectrumCapacity, 0.0f);
        freq.assign(kFcgPlotSpectrumCapacity, 0.0f);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int count = 0;
    int flag = 0;
    CFcgCalc calc;
    // Unlike the spectra and the coherence, the phase takes neither the record nor a scale, so its
    // values do not depend on the zoom.
    calc.PhaseFrequency(ii, v5, fcg::kSegmentFrames, rec.rate, phase.data(), freq.data(), &count, &flag);
    if (count <= 0) return 1;
    count = std::min(count, kFcgSpectrumBins);
    // 12 degrees per millimetre: 180 degrees = 15 mm.
    const float k = static_cast<float>(f.py) / 12.0f * 180.0f / static_cast<float>(M_PI);
    // The factor turns radians into pixels. At py = 3 it is about 14.32, so pi stands 45 pixels,
    // or 15 mm, above the axis, level with the label 180.
    if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, m_curve});
    FcgPlotCurve(dc, phase.data(), count, o.x, static_cast<float>(73.5 * f.px), o.y + f.My(15), k, INT_MIN, INT_MAX,
                 false);
    const char* const names[] = {"Pha"};
    const double nameX[] = {45};
    const double signX[] = {46};
    Marks(dc, f, o, names, &flag, nameX, signX, 1, -5, 0);
    return 0;
}

// Lag 0 is at 40 mm. On paper the origin is the cell's top edge and not 10 mm below it, so the
// upper limit `top` is moved down 5 mm to leave the title row free.
int CPlotFcgCalc::CrossCorrelation(DeviceContext& dc, RECT c, short* ii, short* v5, const Form& f)
{
    if (f.paper)
        PrintGrid(dc, c, f);
    else
        DrawGrid(dc, c, f);
    FcgChartScope scope(dc, f.paper, true);
    const fcg::FcgState& state = fcg::TheFcgState();
    const POINT o = f.paper ? POINT{c.left + f.Mx(30), c.top} : ScreenOrigin(c, 80, f.px, f.py);
    const int top = o.y + (f.paper ? f.My(5) : 0);
    FcgPlotHead(dc, c, f.paper, f.px, f.py, state.Text("Cstring_Vxy"), {}, {});
    TimeAxes(dc, c, f, o);
    FcgPlotLine(dc, o.x + f.Mx(40), top, o.x + f.Mx(40), o.y + f.My(31));

    const FcgRecordValues rec = FcgPlotRecord();
    if (!rec.ok || !ii || !v5) return 1;
    std::vector<int> corr;
    std::vector<float> lag;
    try {
        corr.assign(kFcgLagValues, 0);
        lag.assign(kFcgLagValues, 0.0f);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int count = 0;
    CFcgCalc calc;
    calc.Xcorr(ii, v5, fcg::kSegmentFrames, rec.rate, corr.data(), lag.data(), &count);
    if (count <= 0) return 1;
    // Has to come before UpdateDataFun, which receives this count together with a buffer of
    // kFcgLagValues entries.
    count = std::min(count, kFcgLagValues);
    calc.UpdateDataFun(corr.data(), count);
    // A value of twice the units per millivolt is one millimetre high: with 200 units and py = 3,
    // k is 0.0075 and 400 gives 3 pixels.
    const float k = static_cast<float>(f.py * 0.5 / rec.counts);
    if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, m_curve});
    // The curve spans 72 mm from 4 mm on, so its middle falls on lag 0 at 40 mm. At 20 mm per
    // second that is 1.8 s to each side. The lower limit is the axis itself, so negative
    // correlations are drawn flat along it.
    FcgPlotCurve(dc, corr.data(), count, o.x + f.Mx(4), static_cast<float>(72 * f.px), o.y + f.My(30), k, top,
                 o.y + f.My(30), true);
    return 0;
}

// Laid out like the cross-correlation, but with room below the axis: the vertical line and the
// curve's lower limit reach 43.5 mm, 13.5 mm under zero, so negative responses show.
int CPlotFcgCalc::ImpulseResponse(DeviceContext& dc, RECT c, short* ii, short* v5, const Form& f)
{
    if (f.paper)
        PrintGrid(dc, c, f);
    else
        DrawGrid(dc, c, f);
    FcgChartScope scope(dc, f.paper, true);
    const fcg::FcgState& state = fcg::TheFcgState();
    const POINT o = f.paper ? POINT{c.left + f.Mx(30), c.top} : ScreenOrigin(c, 80, f.px, f.py);
    const int top = o.y + (f.paper ? f.My(5) : 0);
    FcgPlotHead(dc, c, f.paper, f.px, f.py, state.Text("Cstring_PIH"), {}, {});
    TimeAxes(dc, c, f, o);
    FcgPlotLine(dc, o.x + f.Mx(40), top, o.x + f.Mx(40), o.y + f.My(43.5));

    const FcgRecordValues rec = FcgPlotRecord();
    if (!rec.ok || !ii || !v5) return 1;
    std::vector<float> h, lag;
    try {
        h.assign(kFcgLagValues, 0.0f);
        lag.assign(kFcgLagValues, 0.0f);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int count = 0;
    IMPULSERESPONSE flags{};
    CFcgCalc calc;
    calc.PIH(ii, v5, fcg::kSegmentFrames, rec.rate, h.data(), lag.data(), &count, &flags);
    if (count <= 0) return 1;
    count = std::min(count, kFcgLagValues);
    // With 200 units per millivolt and py = 3 the factor is 150, so a response of 0.02 stands 3
    // pixels, or one millimetre, high.
    const float k = static_cast<float>(10000.0 * f.py / rec.counts);
    if (!f.paper) dc.SelectPen(LogPen{PS_SOLID, 1, m_curve});
    // The first point is exempt from the limits and may lie outside the band; the points after it
    // are held within it.
    FcgPlotCurve(dc, h.data(), count, o.x + f.Mx(4), static_cast<float>(72 * f.px), o.y + f.My(30), k, top,
                 o.y + f.My(43.5), false);
    const char* const names[] = {"f", "M", "RSR", "CSR"};
    const int values[] = {flags.negativeDominant, flags.sidePeaksHigh, flags.valleysShallow, flags.peakBroad};
    const double nameX[] = {45, 50, 55, 64};
    const double signX[] = {45, 50, 56, 65};
    // The marks sit to the right of lag 0. On paper both rows are 5 mm lower, because the origin
    // there is the cell's top edge, where the title is printed.
    Marks(dc, f, o, names, values, nameX, signX, 4, f.paper ? 5 : 0, f.paper ? 10 : 5);
    return 0;
}

// ---- screen form ----

CPlotFcgCalc::Form CPlotFcgCalc::ScreenForm()
{
    const fcg::FcgState& s = fcg::TheFcgState();
    return Form{false, s.currentPx, s.currentPy};
}

// The printer's scale is 0 until it has been set for a page; with 0 PrintGrid draws nothing and
// the positions within a block collapse onto its origin.
CPlotFcgCalc::Form CPlotFcgCalc::PaperForm()
{
    const fcg::FcgState& s = fcg::TheFcgState();
    return Form{true, s.printerPx, s.printerPy};
}

// Chart k of the six (in the order of the cells) in `cell`.
int CPlotFcgCalc::Chart(int k, DeviceContext& dc, RECT cell, short* ii, short* v5, const Form& f)
{
    // The numbering follows ChartCells, and DrawZoomedChart passes the index of the hit cell, so
    // reordering one without the other would enlarge the wrong chart. The two spectrum scales come
    // from the state here.
    const fcg::FcgState& s = fcg::TheFcgState();
    switch (k) {
    case 0: return Spectrum(dc, cell, ii, s.iiScale, 1, f);
    case 1: return Spectrum(dc, cell, v5, s.v5Scale, 2, f);
    case 2: return Coherence(dc, cell, ii, v5, f);
    case 3: return Phase(dc, cell, ii, v5, f);
    case 4: return CrossCorrelation(dc, cell, ii, v5, f);
    default: return ImpulseResponse(dc, cell, ii, v5, f);
    }
}

int CPlotFcgCalc::SixCharts(DeviceContext& dc, const std::array<RECT, 6>& cells, short* ii, short* v5, const Form& f)
{
    // Overwritten by each chart, so the return value is that of the last one; an earlier chart
    // without a curve neither stops the loop nor shows in the result.
    int result = 0;
    for (int k = 0; k < 6; ++k)
        result = Chart(k, dc, cells[static_cast<std::size_t>(k)], ii, v5, f);
    return result;
}

// Takes lead, scale and kind from the caller, unlike Chart, which reads the scale from the state.
int CPlotFcgCalc::DrawPowerSpectrum(DeviceContext& dc, RECT cell, short* lead, int scale, int kind)
{
    return Spectrum(dc, cell, lead, scale, kind, ScreenForm());
}
int CPlotFcgCalc::DrawCoherence(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return Coherence(dc, cell, ii, v5, ScreenForm());
}
int CPlotFcgCalc::DrawPhase(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return Phase(dc, cell, ii, v5, ScreenForm());
}
int CPlotFcgCalc::DrawCrossCorrelation(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return CrossCorrelation(dc, cell, ii, v5, ScreenForm());
}
int CPlotFcgCalc::DrawImpulseResponse(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return ImpulseResponse(dc, cell, ii, v5, ScreenForm());
}

// The cells use the unenlarged scale and the contents the current one. The two are equal while no
// chart is enlarged, which the caller has to ensure.
int CPlotFcgCalc::DrawCharts(DeviceContext& dc, RECT area, short* ii, short* v5)
{
    const fcg::FcgState& s = fcg::TheFcgState();
    return SixCharts(dc, ChartCells(area, s.screenPx, s.screenPy), ii, v5, ScreenForm());
}

// `window` serves only to find the cell and `client` only to draw, so they may lie in different
// coordinate systems. The scale must already be enlarged when this is called.
int CPlotFcgCalc::DrawZoomedChart(DeviceContext& dc, RECT window, RECT client, short* ii, short* v5)
{
    const fcg::FcgState& s = fcg::TheFcgState();
    // Uses the same gaps as DrawCharts, so for an area of the same size the cells match those the
    // user saw when clicking.
    const std::array<RECT, 6> cells = ChartCells(window, s.screenPx, s.screenPy);
    const QPoint p = s.zoomPoint;
    for (int k = 0; k < 6; ++k) {
        const RECT& c = cells[static_cast<std::size_t>(k)];
        // Cells do not overlap, so at most one matches. With cells 947 pixels wide and a gap of 4,
        // points from x = 947 to 951 relative to the window belong to none.
        if (c.left < p.x() && p.x() < c.right && c.top < p.y() && p.y() < c.bottom) {
            Chart(k, dc, client, ii, v5, ScreenForm());
            // Reports that a cell was hit, even if that chart itself had no curve to draw.
            return 0;
        }
    }
    return 1;
}

// The labels fill PatientLabels by position, so their order must follow that type's fields. The
// record is dereferenced without a test and must exist.
void CPlotFcgCalc::MakePatientLine(QString& line) const
{
    const fcg::FcgState& s = fcg::TheFcgState();
    const plugin::PatientLabels labels{s.Text("Cstring_RecordNum"), s.Text("Cstring_Name"), s.Text("Cstring_Sex"),
                                       s.Text("Cstring_Age"),       s.Text("Cstring_Male"), s.Text("Cstring_Female")};
    line = plugin::PatientLine(*s.plugin.record, labels);
}

// ---- paper form ----

int CPlotFcgCalc::PrintPowerSpectrum(DeviceContext& dc, RECT cell, short* lead, int scale, int kind)
{
    // The same drawing code as on screen, only with the printer's scale and the paper layout; the
    // state's printerPx and printerPy must be set for the page beforehand.
    return Spectrum(dc, cell, lead, scale, kind, PaperForm());
}
int CPlotFcgCalc::PrintCoherence(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return Coherence(dc, cell, ii, v5, PaperForm());
}
int CPlotFcgCalc::PrintPhase(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return Phase(dc, cell, ii, v5, PaperForm());
}
int CPlotFcgCalc::PrintCrossCorrelation(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return CrossCorrelation(dc, cell, ii, v5, PaperForm());
}
int CPlotFcgCalc::PrintImpulseResponse(DeviceContext& dc, RECT cell, short* ii, short* v5)
{
    return ImpulseResponse(dc, cell, ii, v5, PaperForm());
}

// Paper cells have no gaps, so neighbours share their borders and the six cells fill the region
// but for division remainders. As on screen, the result is that of the impulse-response chart.
int CPlotFcgCalc::PrintCharts(DeviceContext& dc, RECT region, short* ii, short* v5)
{
    return SixCharts(dc, ChartCells(region, 0, 0), ii, v5, PaperForm());
}
