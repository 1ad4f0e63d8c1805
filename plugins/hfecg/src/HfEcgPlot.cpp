/*
 * Draws the ECG graphics for the screen and lends its helpers to the printed report. Horizontally
 * a frame becomes sx * speed / rate pixels, and vertically a count becomes gain * sy /
 * countsPerMillivolt pixels, so sx and sy carry the device's scale. The strip scrolls by the
 * view's scroll position, while the twelve-lead cells centre on the view's current R wave.
 * DrawStrip passes the frame count from the trace on to the markers, so the trace must come first.
 * DrawLeadTrace draws with whatever pen its caller has selected.
 */
#include <VelmoraHFECG/HfEcgPlot.h>

#include <PluginFrame/HeartMarker.h>
#include <PluginFrame/PluginTexts.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace hfecgdlg {

namespace {

constexpr COLORREF kPlotGrid5 = RGB(157, 194, 239);
constexpr COLORREF kPlotGrid1 = RGB(206, 225, 240);
constexpr COLORREF kPlotStripTrace = RGB(0, 0, 0);
constexpr COLORREF kPlotLeadTrace = RGB(0, 0, 255);
constexpr COLORREF kPlotCellBorder = RGB(250, 198, 167);
constexpr COLORREF kPlotMarkerGrey = RGB(190, 190, 190);
constexpr COLORREF kPlotMarkerRed = RGB(255, 0, 0);

// Column j (0 to 3) and row r (0 to 2) of the twelve-lead cells hold lead 3j + r.
constexpr int kPlotColumns = 4;
constexpr int kPlotRows = 3;

// A frame count whose 32 bits read as negative becomes 0, and a large one stops at
// kEcgRecordMaxFrames. The loops that index samples by frame rely on this bound.
int PlotFrames(const ECGRECORD& record)
{
    return std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
}

LogFont PlotFont(int points, int dpi, const QString& language)
{
    LogFont font;
    font.Height = plugin::PluginFontHeight(points, dpi, language);
    font.Face = QStringLiteral("Arial");
    return font;
}

}  // namespace

// One view is built on the first call and shared by reference, so a change through one caller is
// seen by the others.
HfEcgView& TheHfEcgView()
{
    static HfEcgView view;
    return view;
}

HfEcgUnits UnitsFor(const QString& language)
{
    if (plugin::IsRussian(language)) return {QStringLiteral("мм/мВ"), QStringLiteral("мм/с")};
    return {QStringLiteral("mm/mV"), QStringLiteral("mm/s")};
}

// The speed is fixed text and must agree with the speed given to DrawLeadTrace. A gain of 20 gives
// "20mm/mV  100mm/s".
QString GainLegend(int gain, const QString& language)
{
    const HfEcgUnits units = UnitsFor(language);
    return QString::number(gain) + units.mmPerMv + QStringLiteral("  100") + units.mmPerS;
}

// Returns the index of the beat nearest to frame r within 0.15 s, or -1 if there is none. At rate
// 1000 the reach is 150 frames: with beats 900 and 1100, r = 1010 gives distances 110 and 90 and
// so index 1. On a tie, as with r = 1000, the earlier index stays because the comparison is
// strict. Beats past kHfEcgRowLength are not considered.
int PairedBeat(const std::vector<int>& beats, int r, int rate)
{
    if (rate <= 0) return -1;
    const int limit = static_cast<int>(std::min<std::size_t>(beats.size(), kHfEcgRowLength));
    const double reach = 0.15 * rate;
    int best = -1;
    for (int b = 0; b < limit; ++b) {
        const int distance = std::abs(beats[static_cast<std::size_t>(b)] - r);
        if (distance <= reach && (best < 0 || distance < std::abs(beats[static_cast<std::size_t>(best)] - r))) best = b;
    }
    return best;
}

// The order must match the sample columns of the record, since callers use one lead number for
// both the name and the samples.
const std::array<QString, kEcgRecordLeads>& LeadNames()
{
    static const std::array<QString, kEcgRecordLeads> names = {
        QStringLiteral("I"),   QStringLiteral("II"),  QStringLiteral("III"), QStringLiteral("aVR"),
        QStringLiteral("aVL"), QStringLiteral("aVF"), QStringLiteral("V1"),  QStringLiteral("V2"),
        QStringLiteral("V3"),  QStringLiteral("V4"),  QStringLiteral("V5"),  QStringLiteral("V6")};
    return names;
}

CHFECGPlot::CHFECGPlot(const ECGRECORD& record, const HfEcgView& view, int sx, int sy, const QString& language)
    : record_(record), view_(view), sx_(sx), sy_(sy), language_(language)
{
}

// The fine lines go first so that the heavier line at each fifth step covers them. The fine loops
// stop short of the right and bottom edges, while the heavy ones may land on them.
void CHFECGPlot::DrawGrid(DeviceContext& dc, RECT r) const
{
    // A step of 0 would keep the loops below from ever ending.
    if (sx_ <= 0 || sy_ <= 0) return;
    const LogPen old = dc.SelectPen(LogPen{PS_SOLID, 1, kPlotGrid1});
    for (int x = r.left; x < r.right; x += sx_) {
        dc.MoveTo(x, r.top);
        dc.LineTo(x, r.bottom);
    }
    for (int y = r.top; y < r.bottom; y += sy_) {
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right, y);
    }
    dc.SelectPen(LogPen{PS_SOLID, 1, kPlotGrid5});
    for (int x = r.left; x <= r.right; x += 5 * sx_) {
        dc.MoveTo(x, r.top);
        dc.LineTo(x, r.bottom);
    }
    for (int y = r.top; y <= r.bottom; y += 5 * sy_) {
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right, y);
    }
    dc.SelectPen(old);
}

// Returns how many frames fit the width, capped by the record's length. With sx 4, speed 25 and
// rate 1000, a frame is 0.1 pixel wide, so a client 1020 pixels wide less the 20-pixel margin
// holds 10000 frames.
int CHFECGPlot::DrawRhythmStrip(DeviceContext& dc, RECT client, int gain, int speed) const
{
    const int rate = record_.sampleRate;
    const int n = PlotFrames(record_);
    if (rate <= 0 || sx_ <= 0 || speed <= 0) return 0;
    const int m = 5 * sx_;
    const double q = static_cast<double>(sx_) * speed / rate;  // pixels per frame
    // DrawCalibration computes the same baseline, and its pulse ends at 5 * sx, where this trace
    // begins. Change both together.
    const int y0 = (client.bottom + 30) / 2;
    const int s = std::min(n, std::max(0, static_cast<int>((client.right - m) / q)));
    const int first = view_.scrollPos * view_.scrollUnit;
    // A record without its millivolt scale is drawn on the baseline rather than divided by 0.
    const double z =
        record_.countsPerMillivolt > 0 ? static_cast<double>(gain) * sy_ / record_.countsPerMillivolt : 0.0;
    const LogPen old = dc.SelectPen(LogPen{PS_SOLID, 1, kPlotStripTrace});
    bool highlighted = false;
    dc.MoveTo(m, y0);
    for (int i = 0; i < s; ++i) {
        const int f = first + i;
        // The count s does not allow for the scroll offset, so frames past the record's end are
        // skipped here.
        if (f < 0 || f >= n) continue;
        const bool inWindow = f >= view_.windowFirst && f <= view_.windowLast;
        // The pen changes just at the window's edges, not for each frame. The segment leading into
        // windowFirst already has the highlight colour, and the one leaving windowLast is black
        // again.
        if (inWindow != highlighted) {
            dc.SelectPen(LogPen{PS_SOLID, 1, inWindow ? kPlotLeadTrace : kPlotStripTrace});
            highlighted = inWindow;
        }
        // Each x is computed from i rather than added up, so truncation to whole pixels does not
        // accumulate along the strip. Column 1 of the samples is lead II.
        dc.LineTo(m + static_cast<int>(i * q), y0 - static_cast<int>(record_.samples[f][1] * z));
    }
    dc.SelectPen(old);
    return s;
}

int CHFECGPlot::DrawStrip(DeviceContext& dc, RECT client, const int* positions, int count) const
{
    DrawGrid(dc, client);
    // Gain 10 and speed 25 are repeated in the calibration and marker calls below and must stay
    // equal for the legend and markers to fit the trace.
    const int s = DrawRhythmStrip(dc, client, 10, 25);
    DrawCalibration(dc, client, sx_, sy_, 10, 25.0, language_);
    DrawBeatMarkers(dc, client.top, sx_, positions, count, view_.scrollPos * view_.scrollUnit, s, view_.currentR,
                    record_.sampleRate, 25);
    return s;
}

// The pulse is gain * sy high, the height of one millivolt in the trace: 40 pixels for gain 10 and
// sy 4. The speed affects the legend and not the pulse's width.
void DrawCalibration(DeviceContext& dc, RECT client, int sx, int sy, int gain, double speed, const QString& language)
{
    const int y0 = (client.bottom + 30) / 2;
    const LogPen old = dc.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const POINT pulse[] = {{0, y0},      {sx, y0},    {sx, y0 - gain * sy}, {4 * sx, y0 - gain * sy},
                           {4 * sx, y0}, {5 * sx, y0}};
    dc.Polyline(pulse, 6);
    dc.SelectPen(old);
    const HfEcgUnits units = UnitsFor(language);
    const QString legend =
        QString::number(gain) + units.mmPerMv + QStringLiteral("   ") + QString::number(speed, 'f', 1) + units.mmPerS;
    const LogFont oldFont = dc.SelectFont(PlotFont(12, dc.GetDeviceCaps(LOGPIXELSY), language));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    RECT box{0, client.bottom - 7 * sy, 45 * sx, client.bottom - 3 * sy};
    dc.DrawText(legend, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

// Marks the R waves that lie strictly inside the shown frames; fewer than three positions give no
// marker. With first 1000, speed 25, sx 4 and rate 1000, a beat at frame 1500 lies 500 * 25 * 4 /
// 1000 = 50 pixels along, plus the fixed 22.
void DrawBeatMarkers(DeviceContext& dc, int top, int sx, const int* positions, int count, int first, int frames,
                     int current, int rate, int speed)
{
    if (!positions || rate <= 0) return;
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, kPlotMarkerGrey});
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_SOLID, kPlotMarkerGrey});
    // The first and the last R wave have no marker: their beats may be cut by the record's ends.
    for (int i = 1; i + 1 < count; ++i) {
        const int r = positions[i];
        if (r < first + 1 || r > first + frames - 1) continue;
        dc.SelectBrush(LogBrush{BS_SOLID, r == current ? kPlotMarkerRed : kPlotMarkerGrey});
        const int x = static_cast<int>(static_cast<double>(r - first) * speed * sx / rate) + 22;
        plugin::DrawHeartMarker(dc, x, top + 24);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// The text uses the font the caller has selected. The transparent background keeps the grid
// visible behind it.
void DrawLeadLabels(DeviceContext& dc, RECT cell, int sx, int sy, const QString& name, const QString& legend)
{
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(cell.left + sx, cell.top + sy, name);
    dc.TextOut(cell.left + sx, cell.bottom - 7 * sy, legend);
    dc.SetBkMode(oldMode);
}

void CHFECGPlot::DrawTwelveLeads(DeviceContext& dc, RECT client, int gain, int speed, const QString& legend) const
{
    const LogFont oldFont = dc.SelectFont(PlotFont(12, dc.GetDeviceCaps(LOGPIXELSY), language_));
    const int gx = static_cast<int>(1.5 * sx_);
    const int gy = static_cast<int>(1.5 * sy_);
    // Three gaps separate the four columns. The height gives up five gaps though two lie between
    // the rows, which leaves three below the last row. With steps of 4 the gap is 6, so a 1018 by
    // 630 client has cells of 250 by 200.
    const int w = (client.right - 3 * gx - client.left) / kPlotColumns;
    const int h = (client.bottom - 5 * gy - client.top) / kPlotRows;
    for (int j = 0; j < kPlotColumns; ++j) {
        for (int r = 0; r < kPlotRows; ++r) {
            const int lead = j * kPlotRows + r;
            const int x = client.left + j * (w + gx);
            const int y = client.top + r * (h + gy);
            const RECT cell{x, y, x + w, y + h};
            const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, kPlotCellBorder});
            // The null brush keeps Rectangle from filling the cell.
            const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
            dc.Rectangle(cell.left, cell.top, cell.right, cell.bottom);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
            DrawGrid(dc, cell);
            DrawLeadLabels(dc, cell, sx_, sy_, LeadNames()[static_cast<std::size_t>(lead)], legend);
            dc.SelectPen(LogPen{PS_SOLID, 1, kPlotLeadTrace});
            DrawLeadTrace(dc, cell, lead, gain, speed);
            dc.SelectPen(oldPen);
        }
    }
    dc.SelectFont(oldFont);
}

// Draws one lead around the current R wave, starting five grid steps inside the cell, and cuts it
// off at the cell's top and bottom.
void CHFECGPlot::DrawLeadTrace(DeviceContext& dc, RECT cell, int lead, int gain, int speed) const
{
    const int rate = record_.sampleRate;
    const int n = PlotFrames(record_);
    if (rate <= 0 || n == 0 || sx_ <= 0 || speed <= 0 || lead < 0 || lead >= kEcgRecordLeads) return;
    const double q = static_cast<double>(sx_) * speed / rate;
    const double z =
        record_.countsPerMillivolt > 0 ? static_cast<double>(sy_) * gain / record_.countsPerMillivolt : 0.0;
    const int m = 5 * sx_;
    const int x0 = cell.left + m;
    const int mid = (cell.top + cell.bottom) / 2;
    // Half the number of frames that fit. In a cell 260 wide with sx 4, speed 100 and rate 1000, a
    // frame takes 0.4 pixel, so 240 pixels hold 600 frames and hw is 300. The R wave then lies 120
    // pixels from x0, in the middle.
    const int hw = static_cast<int>((cell.right - m - cell.left) / q) / 2;
    const int c = view_.currentR;
    // The index is not checked here, so callers must keep f within 0 to n - 1. Subtracting from
    // mid makes positive values point up.
    auto valueAt = [&](int f) { return mid - static_cast<int>(record_.samples[f][lead] * z); };

    // Where the trace is: inside the cell, or gone out through its top or bottom.
    enum class Side { Inside, Above, Below };
    auto sideOf = [&](int y) { return y < cell.top ? Side::Above : y > cell.bottom ? Side::Below : Side::Inside; };
    auto clamp = [&](int y) { return std::clamp(y, static_cast<int>(cell.top), static_cast<int>(cell.bottom)); };

    // If the window begins before the record, the trace starts at x0 with the value of frame 0.
    const int first = std::max(0, c - hw);
    if (first >= n) return;
    int y = valueAt(first);
    Side side = sideOf(y);
    dc.MoveTo(x0, clamp(y));
    int column = 1;
    for (int i = c - hw + 1; i < c + hw; ++i, ++column) {
        // The column still advances for skipped frames, so the R wave keeps its place near either
        // end of the record.
        if (i < 0 || i >= n) continue;
        const int x = x0 + static_cast<int>(column * q);
        y = valueAt(i);
        const Side now = sideOf(y);
        if (now != Side::Inside) {
            // Only the first point of a run outside is drawn: a line to the edge it left by.
            if (side == Side::Inside)
                dc.LineTo(x, clamp(y));
            else if (now != side)
                dc.MoveTo(x, clamp(y));
        } else {
            // Coming back in, the line starts on the edge at this same x, so nothing is drawn for
            // the stretch outside.
            if (side != Side::Inside) dc.MoveTo(x, side == Side::Above ? cell.top : cell.bottom);
            dc.LineTo(x, y);
        }
        side = now;
    }
}

}  // namespace hfecgdlg
