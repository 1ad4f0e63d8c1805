/*
 * Draws the results of a late-potential analysis on a DeviceContext: scrolling raw leads, averaged
 * beats, the vector magnitude with its criteria, a time-frequency mesh, and the RR chart with its
 * strips. The drawing methods read a VlpAnalysisState and leave it unchanged; ReadResultValues
 * turns raw record fields into milliseconds and microvolts, which the criterion helpers compare
 * with the thresholds and format. The on-screen curves use fixed pixel scales that fit Grid, where
 * 4 pixels stand for 1 mm. Pens, fonts and text colours stay selected in the context from one step
 * to the next, so the order of the Select and Set calls inside a method matters. TimeFrequency
 * also stores the corners of its projection in members.
 */
#include <VelmoraVLP/VlpPlot.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::ui;

namespace vlp {

namespace {

// An angle in radians, about 22.5 degrees: the slope of both base axes of the time-frequency mesh
// against the horizontal.
constexpr double kVlpTheta = 0.392699075;

LogPen VlpPen(COLORREF colour, int width = 1, int style = PS_SOLID)
{
    LogPen pen;
    pen.Style = style;
    pen.Width = width;
    pen.Colour = colour;
    return pen;
}

void VlpLine(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

}  // namespace

// Unpacks three indices from one byte: bits 5-7 the high pass, bits 2-4 the low pass, bits 0-1 the
// notch. The masks match the table sizes, so no code reads past a table. Code 0x41 gives indices
// 2, 0 and 1, hence "HP:0.5Hz  LP:250Hz  Notch:50Hz".
QString FilterText(uint16_t code)
{
    static const char* const kHigh[] = {"OFF", "0.35", "0.5", "0.8", "0.01", "0.02", "0.05", ""};
    static const char* const kLow[] = {"250", "25", "35", "75", "100", "150", "", ""};
    static const char* const kNotch[] = {"OFF", "50", "60", ""};
    auto value = [](const char* text) {
        const QString t = QString::fromLatin1(text);
        // OFF and the empty entries for unassigned codes must stay without a unit.
        if (t.isEmpty() || t == QLatin1String("OFF")) return t;
        return t + QStringLiteral("Hz");
    };
    return QStringLiteral("HP:%1  LP:%2  Notch:%3")
        .arg(value(kHigh[(code >> 5) & 7]), value(kLow[(code >> 2) & 7]), value(kNotch[code & 3]));
}

// Durations counted in samples need the sample rate to become milliseconds. The 40 uV duration is
// the exception: it is taken from the record as it stands, without SamplesToMs.
ResultValues ReadResultValues(const VLPRECORD& record)
{
    ResultValues v;
    const int rate = record.Get<uint16_t>(vlprec::kSampleRate);
    const uint32_t gain = record.Get<uint32_t>(vlprec::kGain);
    v.fqrsMs = SamplesToMs(record.Get<int32_t>(vlprec::kFqrsDuration), rate);
    v.onsetMs = SamplesToMs(record.Get<int32_t>(vlprec::kFqrsOnset), rate);
    v.las40Ms = record.Get<int32_t>(vlprec::kLas40);
    // The gain is raw units per millivolt, so times 1000 over the gain gives microvolts: a raw 80
    // at gain 2000 is 40 uV. A zero gain yields 0 instead of a division by zero.
    v.rms40uV = gain > 0 ? record.Get<double>(vlprec::kRms40) * 1000.0 / gain : 0.0;
    v.noiseuV = gain > 0 ? record.Get<double>(vlprec::kNoise) * 1000.0 / gain : 0.0;
    v.beats = record.Get<int32_t>(vlprec::kAveragedBeats);
    v.verdict = record.Get<int32_t>(vlprec::kVerdict) != 0;
    return v;
}

// Positive means strictly above the threshold; an equal value is negative and prints '<'. With
// value 120 and threshold 114 the text is the label, " 120>114" and the unit.
Criterion DurationCriterion(const QString& label, int value, int threshold, const QString& ms)
{
    Criterion c;
    c.positive = value > threshold;
    c.text = QString::asprintf("%4d%c%d", value, c.positive ? '>' : '<', threshold);
    c.text = label + c.text + ms;
    return c;
}

// The sense is the reverse of DurationCriterion: a low amplitude is the positive finding, and a
// value equal to the threshold counts as positive. 18.5 against 20 prints "18.50<20" and is
// positive.
Criterion Rms40Criterion(const QString& label, double value, int threshold, const QString& uV)
{
    Criterion c;
    const bool above = value > threshold;
    c.positive = !above;
    c.text = label + QString::asprintf("%4.2f%c%d", value, above ? '>' : '<', threshold) + uV;
    return c;
}

// Eleven labels for the ten divisions of the time axis. Mode 1 spans 200 ms starting at the onset,
// so onset 90 gives 90, 110 up to 290; the other modes span 0 to 400 ms.
QStringList TimeTickLabels(int mode, int onsetMs)
{
    QStringList labels;
    for (int j = 0; j <= 10; ++j)
        labels << QString::number(mode == 1 ? onsetMs + 20 * j : 40 * j);
    return labels;
}

// Hours are not wrapped at 24, so a long recording simply counts on. 3725 seconds gives 01:02:05.
QString ClockText(int seconds)
{
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

CVLPPlot::CVLPPlot(int titleHeight, int normalHeight, int smallHeight, const QString& face, const VlpLanguage& language)
    : titleHeight_(titleHeight),
      normalHeight_(normalHeight),
      smallHeight_(smallHeight),
      face_(face),
      language_(language),
      units_(UnitsFor(language))
{
}

// Russian text gets a font one unit larger. The height may carry either sign, so the step goes
// away from zero: -12 becomes -13 and 12 becomes 13. An empty face falls back to the one given to
// the constructor.
LogFont CVLPPlot::Font(int height, bool bold, const QString& face) const
{
    LogFont font;
    font.Height = height + (language_.Russian() ? (height < 0 ? -1 : 1) : 0);
    font.Weight = bold ? FW_BOLD : FW_NORMAL;
    font.Face = face.isEmpty() ? face_ : face;
    return font;
}

// Uses the vertical resolution of the target context, so a point size keeps its physical size on
// screen and on paper. Take std::abs before using the result as a distance, as TimeFrequency does.
int CVLPPlot::Points(DeviceContext& dc, double points) const
{
    return FontHeightForPoints(points, dc.GetDeviceCaps(LOGPIXELSY));
}

// Fine lines lie 4 pixels apart and bold ones 20, so a bold square holds five fine ones each way.
// The bold pass must come second, because it draws over fine lines at the same positions.
void CVLPPlot::Grid(DeviceContext& dc, RECT r, COLORREF bold, COLORREF fine)
{
    dc.SelectPen(VlpPen(fine));
    for (int x = r.left; x < r.right; x += 4)
        VlpLine(dc, x, r.top, x, r.bottom);
    for (int y = r.top + 4; y < r.bottom; y += 4)
        VlpLine(dc, r.left, y, r.right, y);
    dc.SelectPen(VlpPen(bold));
    for (int x = r.left; x < r.right; x += 20)
        VlpLine(dc, x, r.top, x, r.bottom);
    for (int y = r.top; y < r.bottom; y += 20)
        VlpLine(dc, r.left, y, r.right, y);
}

// Draws X, Y and Z from sample 100 * p on and returns how many samples fit the width, 0 when the
// rate is unknown. p must not be negative, since the start index is checked against the upper end
// only.
int CVLPPlot::LeadPane(DeviceContext& dc, RECT r, const VlpAnalysisState& s, int p)
{
    dc.FillSolidRect(r, RGB(255, 255, 255));
    dc.FillSolidRect(r, kPanel);
    dc.FrameRect(r, kBorder);
    Grid(dc, RECT{r.left + 40, r.top, r.right, r.bottom}, kBoldGrid, kFineGrid);
    const int rate = s.Rate();
    // The bound comes from x alone but also serves y and z, so those vectors must hold at least as
    // many samples.
    const int64_t n = static_cast<int64_t>(std::min<std::size_t>(s.SampleCount(), s.x.size()));
    const int gain = static_cast<int>(std::max<uint32_t>(s.Gain(), 1));
    const int h = (r.bottom - r.top) / 4;
    const std::vector<int32_t>* leads[3] = {&s.x, &s.y, &s.z};
    const char* const names[3] = {"X", "Y", "Z"};
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(Font(smallHeight_ / 5, false));
    const int plotWidth = r.right - r.left - 40;
    // 200 pixels per second, which is 50 mm/s on the 4-pixel grid. A pane 840 wide leaves 800 for
    // the trace: at 1000 samples per second that is 4000 samples, or 4 seconds.
    const int64_t m = rate > 0 ? std::min<int64_t>(static_cast<int64_t>(plotWidth) * rate / 200, n) : 0;
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(std::max<int64_t>(m, 0)));
    for (int k = 0; k < 3; ++k) {
        const int base = r.top + (k + 1) * h;
        dc.SelectPen(VlpPen(RGB(0, 0, 0)));
        // The calibration pulse is 40 pixels high, the height of 1 mV in the trace formula below.
        // Both must change together, along with the 10 mm/mV caption.
        const POINT pulse[] = {{r.left, base},           {r.left + 10, base}, {r.left + 10, base - 40},
                               {r.left + 30, base - 40}, {r.left + 30, base}, {r.left + 40, base}};
        dc.Polyline(pulse, 6);
        dc.SetTextColor(RGB(0, 0, 0));
        RECT label{r.left, base, r.left + 40, base + 20};
        dc.DrawText(QString::fromLatin1(names[k]), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        points.clear();
        for (int64_t i = 0; i < m && 100 * static_cast<int64_t>(p) + i < n; ++i) {
            const int32_t v = (*leads[k])[static_cast<std::size_t>(100 * static_cast<int64_t>(p) + i)];
            points.push_back(POINT{r.left + 40 + static_cast<int>(i * 200 / rate),
                                   base - static_cast<int>(static_cast<double>(v) * 40.0 / gain)});
        }
        if (!points.empty()) dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    // The time ruler along the bottom edge.
    dc.SelectPen(VlpPen(RGB(255, 0, 0)));
    dc.SelectFont(Font(Points(dc, 15), false, QStringLiteral("Times New Roman")));
    dc.SetTextColor(RGB(255, 0, 128));
    for (int x = r.left + 40; x < r.right; x += 20) {
        // The ruler moves 20 pixels per step of p while the trace moves 100 samples; the two agree
        // at 1000 samples per second. Each 200 pixels is one second: with p = 10 the left edge has
        // at = 200 and is labelled 1.
        const int at = x - r.left - 40 + 20 * p;
        if (at % 200 == 0) {
            VlpLine(dc, x, r.bottom, x, r.bottom - 20);
            RECT label{x, r.bottom - 30, x + 50, r.bottom};
            dc.DrawText(QString::number(at / 200) + units_.s, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        } else {
            VlpLine(dc, x, r.bottom, x, r.bottom - 10);
        }
    }
    dc.SelectFont(Font(Points(dc, 11), false, QStringLiteral("Times New Roman")));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(r.left + 50, r.top + 20,
               QString::asprintf("%d", 10) + units_.mmPerMv + QString::asprintf("  %.0f", 50.0) + units_.mmPerS +
                   QStringLiteral(" "));
    dc.TextOut(r.left + 50, r.top + 40, FilterText(s.record.Get<uint16_t>(vlprec::kFilter) & 0xFF));
    return static_cast<int>(std::max<int64_t>(m, 0));
}

// Plots 500 entries around the middle of the cell. Column 0 shows the averaged beat as 32-bit
// integers, column 1 curves 0-2 and column 2 curves 3-5, both as doubles. The record must
// therefore hold at least 500 entries for each of these.
void CVLPPlot::BeatCurve(DeviceContext& dc, RECT cell, const VlpAnalysisState& s, int column, int lead, double xStep,
                         double yScale)
{
    const int base = (cell.top + cell.bottom) / 2;
    POINT points[500];
    // The line starts on the baseline at the cell's left edge; entry 0 of the data is not plotted.
    points[0] = POINT{cell.left, base};
    const int32_t* averaged = s.record.Average(lead);
    const double* curve = s.record.Curve(column == 1 ? lead : 3 + lead);
    for (int i = 1; i < 500; ++i) {
        double value = 0;
        if (column == 0) {
            int32_t a;
            // memcpy reads the value without relying on the alignment of the record's bytes; the
            // curves below are read the same way.
            std::memcpy(&a, averaged + i, 4);
            value = a;
        } else {
            std::memcpy(&value, curve + i, 8);
        }
        points[i] = POINT{cell.left + static_cast<int>(i * xStep), base - static_cast<int>(value * yScale)};
    }
    dc.Polyline(points, 500);
}

void CVLPPlot::BeatGrid(DeviceContext& dc, RECT r, const VlpAnalysisState& s)
{
    Grid(dc, r, RGB(128, 255, 128), RGB(196, 255, 196));
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    dc.SelectPen(VlpPen(RGB(0, 0, 0)));
    dc.FrameRect(r, RGB(0, 0, 0));
    for (int k = 1; k < 3; ++k) {
        // Multiplying before dividing keeps the rounding error from adding up: a width of 100
        // gives lines at 33 and 66. The cells below use the same expressions, so their edges fall
        // on these lines.
        VlpLine(dc, r.left + k * w / 3, r.top, r.left + k * w / 3, r.bottom);
        VlpLine(dc, r.left, r.top + k * h / 3, r.right, r.top + k * h / 3);
    }
    const int rate = std::max(s.Rate(), 1);
    const double gain = std::max<uint32_t>(s.Gain(), 1);
    for (int column = 0; column < 3; ++column) {
        for (int lead = 0; lead < 3; ++lead) {
            const RECT cell{r.left + column * w / 3, r.top + lead * h / 3, r.left + (column + 1) * w / 3,
                            r.top + (lead + 1) * h / 3};
            BeatCurve(dc, cell, s, column, lead, 200.0 / rate, 40.0 / gain);
        }
    }
}

// The right half holds the vector magnitude with the result text over it, the left half the nine
// beat cells. The cells come last, because the grid drawn here covers the whole pane.
void CVLPPlot::TimeDomainPane(DeviceContext& dc, RECT r, const VlpAnalysisState& s)
{
    const int W = r.right - r.left;
    const int H = r.bottom - r.top;
    dc.FillSolidRect(r, RGB(255, 255, 255));
    dc.SelectFont(Font(15, false, QStringLiteral("Arial")));
    Grid(dc, r, kBoldGrid, kFineGrid);
    const int rate = std::max(s.Rate(), 1);
    const double gain = std::max<uint32_t>(s.Gain(), 1);
    // The vector magnitude at 200 mm/s and 200 mm/mV.
    const int x0 = r.left + W / 2;
    const int base = r.top + 7 * H / 8;
    // 200 mm/s at 4 pixels per mm is 800 pixels per second, so 0.8 pixel per sample at rate 1000.
    // Vertically 800 pixels per mV make 0.8 pixel per microvolt, the factor the dashed lines and
    // their labels use.
    const double xStep = 0.8 * 1000.0 / rate;
    const double* vm = s.record.Curve(6);
    std::vector<POINT> points(vlprec::kCurveEntries);
    for (int i = 0; i < vlprec::kCurveEntries; ++i) {
        double v;
        std::memcpy(&v, vm + i, 8);
        points[static_cast<std::size_t>(i)] =
            POINT{x0 + static_cast<int>(i * xStep), base - static_cast<int>(v * 800.0 / gain)};
    }
    dc.SelectPen(VlpPen(RGB(0, 0, 0)));
    dc.Polyline(points.data(), static_cast<int>(points.size()));
    dc.SelectPen(VlpPen(RGB(0, 0, 255), 1, PS_DASH));
    for (int uv = 0; uv <= 100; uv += 20)
        VlpLine(dc, x0, base - static_cast<int>(uv * 0.8), r.right, base - static_cast<int>(uv * 0.8));
    for (const int offset : {vlprec::kFqrsOnset, vlprec::kLowAmplitude, vlprec::kFqrsOffset}) {
        // Clamped so that a bad index in the record cannot throw a marker far off the pane. The
        // index serves as an x position only, so kCurveEntries itself is allowed.
        const int index = std::clamp(s.record.Get<int32_t>(offset), 0, vlprec::kCurveEntries);
        const int x = x0 + static_cast<int>(index * xStep);
        VlpLine(dc, x, base, x, base - H / 2);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    for (int uv = 20; uv <= 100; uv += 20)
        dc.TextOut(r.right - 50, base - static_cast<int>((uv + 16) * 0.8), QString::number(uv) + units_.uV);
    dc.TextOut(x0, base,
               QString::asprintf(" %.0f ", 200.0) + units_.mmPerS + QString::asprintf(" %d ", 200) + units_.mmPerMv);

    // The result text with the criteria marks.
    const ResultValues v = ReadResultValues(s.record);
    const Criterion fqrs = DurationCriterion(Text("ID_STR_FQRS"), v.fqrsMs, s.qrstMs, units_.ms);
    const Criterion las = DurationCriterion(Text("ID_STR_LAS40"), v.las40Ms, s.las40Ms, units_.ms);
    const Criterion rms = Rms40Criterion(Text("ID_STR_RMS40"), v.rms40uV, s.rms40uV, units_.uV);
    dc.SetTextColor(RGB(0, 128, 255));
    const int tx = x0 + 20;
    const int mark = r.right - 50;
    // The verdict is the one stored in the record, while the three marks are worked out here from
    // the thresholds in the state. Changing a threshold changes the marks but not this sign.
    const QString verdict = v.verdict ? QStringLiteral("( + )") : QStringLiteral("( - )");
    dc.TextOut(tx, r.top + 20, Text("ID_STR_Result"));
    dc.TextOut(mark, r.top + 20, verdict);
    dc.TextOut(tx, r.top + 40, Text("ID_STR_IntervalMS"));
    dc.TextOut(tx + 20, r.top + 60, fqrs.text);
    dc.TextOut(mark, r.top + 60, fqrs.Mark());
    dc.TextOut(tx + 20, r.top + 80, las.text);
    dc.TextOut(mark, r.top + 80, las.Mark());
    dc.TextOut(tx, r.top + 100, Text("ID_STR_RMSU"));
    dc.TextOut(tx + 20, r.top + 120, rms.text);
    dc.TextOut(mark, r.top + 120, rms.Mark());
    dc.TextOut(tx + 20, r.top + 140, Text("ID_STR_Noise") + QString::asprintf("%4.2f", v.noiseuV) + units_.uV);
    dc.TextOut(tx, r.top + 160, Text("ID_STR_FreqRange") + QStringLiteral(" 25-250") + units_.hz);
    dc.TextOut(tx, r.top + 180, Text("ID_STR_AddBeats") + QString::asprintf(" %d", v.beats));

    BeatGrid(dc, RECT{r.left + 10, r.top + 10, r.left + W - W / 2, r.top + H - H / 8}, s);
}

// The screen form of the plot. The white inner box is background only: TimeFrequency gets the full
// rectangle and derives its positions from that.
void CVLPPlot::TimeFrequencyPane(DeviceContext& dc, RECT r, const VlpAnalysisState& s, int mode)
{
    dc.FillSolidRect(r, RGB(64, 64, 64));
    dc.FillSolidRect(r, kPanel);
    dc.FrameRect(r, kBorder);
    const RECT inner{r.left + 20, r.top + 60, r.right - 20, r.bottom - 20};
    dc.FillSolidRect(inner, RGB(255, 255, 255));
    dc.FrameRect(inner, kBorder);
    TimeFrequency(dc, r, s, mode, false);
}

// Projects time, frequency and amplitude onto the plane. The base is a rhombus: time runs down to
// the right from the origin, frequency up to the right, amplitude straight up. The corner members
// keep the values of the latest call, so drawing on paper with the same object replaces those of
// the screen.
void CVLPPlot::TimeFrequency(DeviceContext& dc, RECT box, const VlpAnalysisState& s, int mode, bool paper)
{
    const int a = box.left, b = box.top, c = box.right, d = box.bottom;
    // The box is cut into 10 columns and 8 rows; a base edge is 4 columns long and the amplitude
    // axis 4 rows high. A box 1000 wide gives W = 100 and L = 400, hence C = 369 and S = 153.
    const int W = (c - a) / 10;
    const int H = (d - b) / 8;
    const int L = 4 * W;
    const int C = static_cast<int>(std::floor(L * std::cos(kVlpTheta)));
    const int S = static_cast<int>(std::floor(L * std::sin(kVlpTheta)));
    origin = POINT{a + W, b + 6 * H - (paper ? 0 : 50)};
    timeEnd = POINT{origin.x + C, origin.y + S};
    farCorner = POINT{origin.x + 2 * C, origin.y};
    freqEnd = POINT{origin.x + C, origin.y - S};
    ampTop = POINT{origin.x, origin.y - 4 * H};
    const COLORREF textColour = paper ? RGB(0, 0, 0) : kTitle;
    const COLORREF axisColour = paper ? RGB(0, 0, 0) : RGB(255, 128, 0);
    const int titleH = Points(dc, paper ? 12 : 20);
    const int labelH = Points(dc, paper ? 10 : 16);
    const int tickH = Points(dc, paper ? 8 : 12);
    const int h8 = std::abs(tickH);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    dc.SelectFont(Font(titleH, false, QStringLiteral("Arial")));
    dc.TextOut(a + 50, b + (paper ? 50 : 20), Text(mode == 1 ? "ID_STR_FDA1Title" : "ID_STR_FDA2Title"));

    dc.SelectPen(VlpPen(axisColour));
    // Amplitude axis.
    VlpLine(dc, ampTop.x, ampTop.y, origin.x, origin.y);
    dc.SelectFont(Font(labelH, !paper, QStringLiteral("Arial")));
    dc.TextOut(paper ? ampTop.x - h8 : ampTop.x - 30, paper ? ampTop.y - 2 * h8 : ampTop.y - 30, Text("ID_STR_Amp"));
    dc.SelectFont(Font(tickH, false, QStringLiteral("Arial")));
    // Five ticks from the top down, 250 to 50. Zero gets no label, as it is the origin, where the
    // time axis starts.
    const int ampStep = 4 * H / 5;
    for (int k = 0; k < 5; ++k) {
        const int y = ampTop.y + k * ampStep;
        VlpLine(dc, ampTop.x, y, ampTop.x - (paper ? 30 : 10), y);
        dc.TextOut(paper ? ampTop.x - 2 * h8 : ampTop.x - 40, y, QString::number(250 - 50 * k));
    }
    // Time axis.
    VlpLine(dc, origin.x, origin.y, timeEnd.x, timeEnd.y);
    LogFont timeFont = Font(labelH, !paper, QStringLiteral("Arial"));
    // Escapement counts tenths of a degree anticlockwise: 335 degrees tilts the caption 25 degrees
    // downwards, close to the slope of the time axis. The 200 used for the frequency caption tilts
    // it 20 degrees upwards.
    timeFont.Escapement = 3350;
    dc.SelectFont(timeFont);
    dc.TextOut(origin.x + W, origin.y + (paper ? H : 100), Text("ID_STR_Time"));
    dc.SelectFont(Font(tickH, false, QStringLiteral("Arial")));
    const int dx = static_cast<int>(std::floor(L / 10.0 * std::cos(kVlpTheta)));
    const int dy = static_cast<int>(std::floor(L / 10.0 * std::sin(kVlpTheta)));
    const QStringList ticks = TimeTickLabels(mode, ReadResultValues(s.record).onsetMs);
    const int down = paper ? 30 : 10;
    for (int j = 0; j <= 10; ++j) {
        const int x = origin.x + j * dx, y = origin.y + j * dy;
        VlpLine(dc, x, y, x, y + down);
        dc.TextOut(x - (paper ? 30 : 10), y + (paper ? 60 : 20), ticks.value(j));
    }
    // Frequency axis.
    VlpLine(dc, timeEnd.x, timeEnd.y, farCorner.x, farCorner.y);
    LogFont freqFont = Font(labelH, !paper, QStringLiteral("Arial"));
    freqFont.Escapement = 200;
    dc.SelectFont(freqFont);
    dc.TextOut(timeEnd.x + 2 * W, timeEnd.y - 30, Text("ID_STR_Freq"));
    dc.SelectFont(Font(tickH, false, QStringLiteral("Arial")));
    // Starts at 1 because the zero point is the corner where the time axis ends, which already
    // carries its last label.
    for (int j = 1; j <= 10; ++j) {
        const int x = timeEnd.x + j * dx, y = timeEnd.y - j * dy;
        VlpLine(dc, x, y, x, y + down);
        dc.TextOut(x, y + (paper ? 60 : 20), QString::number(25 * j));
    }
    // Base edges.
    VlpLine(dc, farCorner.x, farCorner.y, freqEnd.x, freqEnd.y);
    VlpLine(dc, freqEnd.x, freqEnd.y, origin.x, origin.y);

    // The mesh.
    dc.SelectPen(VlpPen(paper ? RGB(0, 0, 0) : RGB(100, 170, 60)));
    const auto spectrum = s.Spectrum();
    // Time spreads 200 segments and frequency 256 bins over one base edge; both move x to the
    // right, while time lowers the point and frequency raises it. A value of 250000 reaches the
    // full 4 * H, so with H = 100 a value of 125000 rises 200 pixels. The limit of 1e9 keeps huge
    // values within int.
    auto at = [&](int seg, int bin) {
        const double value = spectrum[seg][bin];
        int y = origin.y + static_cast<int>(std::floor(seg * (L / 200.0) * std::sin(kVlpTheta))) -
                static_cast<int>(std::floor(bin * (L / 256.0) * std::sin(kVlpTheta))) -
                static_cast<int>(std::floor(std::min(value * 4.0 * H / 250.0 / 1000.0, 1e9)));
        // Peaks are cut at the y of the axis top, whatever their place on the base. Points near
        // the frequency end start higher up and so have less room.
        y = std::max(y, static_cast<int>(ampTop.y));
        return POINT{origin.x + static_cast<int>(std::floor(seg * (L / 200.0) * std::cos(kVlpTheta))) +
                         static_cast<int>(std::floor(bin * (L / 256.0) * std::cos(kVlpTheta))),
                     y};
    };
    // Bins 0, 5 to 255 fill exactly 52 points. The second loop puts segments in the same buffer,
    // so kSegments must not exceed 260 while the step is 5.
    POINT line[52];
    for (int seg = 0; seg < kSegments; seg += 5) {
        int count = 0;
        for (int bin = 0; bin < 256; bin += 5)
            line[count++] = at(seg, bin);
        dc.Polyline(line, count);
    }
    for (int bin = 0; bin < 256; bin += 5) {
        int count = 0;
        for (int seg = 0; seg < kSegments; seg += 5)
            line[count++] = at(seg, bin);
        dc.Polyline(line, count);
    }
}

// One vertical bar per RR interval, one pixel per beat index. Intervals whose rrWindow is not 1
// are skipped but keep their column, so gaps show where they were.
void CVLPPlot::RRChart(DeviceContext& dc, RECT r, const VlpAnalysisState& s, const QString& title)
{
    const COLORREF background = RGB(240, 247, 255);
    dc.FillSolidRect(r, background);
    dc.FrameRect(r, kBorder);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTitle);
    dc.SelectFont(Font(16, false, QStringLiteral("Arial")));
    RECT titleRect{r.left + 50, r.top + 10, r.right, r.top + 30};
    dc.DrawText(title, titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const RECT plot{r.left + 50, r.top + 40, r.right - 20, r.bottom - 20};
    dc.FillSolidRect(plot, RGB(255, 255, 255));
    dc.FrameRect(plot, kBorder);
    dc.SelectPen(VlpPen(kBorder));
    const int row = (r.bottom - r.top - 60) / 12;
    const int column = (r.right - r.left - 70) / 10;
    for (int k = 1; k < 12; ++k)
        VlpLine(dc, plot.left, plot.top + k * row, plot.right, plot.top + k * row);
    for (int k = 1; k < 10; ++k)
        VlpLine(dc, plot.left + k * column, plot.top, plot.left + k * column, plot.bottom);
    dc.SelectFont(Font(12, false, QStringLiteral("Arial")));
    for (int k = 0; k < 12; ++k) {
        // Shifted down by half a row so that a label stands beside the line it names: 1400 belongs
        // to the first line below the top edge, 300 to the bottom edge.
        RECT cell{r.left + 5, plot.top + row / 2 + k * row, r.left + 45, plot.top + row / 2 + (k + 1) * row};
        dc.DrawText(QString::number(1400 - 100 * k) + units_.ms, cell, DT_RIGHT | DT_SINGLELINE);
    }
    dc.SelectPen(VlpPen(RGB(0, 0, 200)));
    const int rate = s.Rate();
    // n beats have n - 1 intervals, so the last index is beatCount - 2; the second test keeps
    // within the arrays' capacity.
    for (int i = 0; i <= s.beatCount - 2 && i < kBeatCapacity; ++i) {
        if (s.rrWindow[i] != 1) continue;
        const int ms = SamplesToMs(s.rr[i], rate);
        // The bottom edge is 300 ms and a row is 100 ms: with rows of 30 pixels, 800 ms rises 150
        // pixels. Values off the scale are clamped to the plot below.
        const int top = plot.bottom - (ms - 300) * row / 100;
        VlpLine(dc, plot.left + i, plot.bottom - 2, plot.left + i,
                std::clamp(top, static_cast<int>(plot.top), static_cast<int>(plot.bottom)));
    }
}

// Shows up to five consecutive strips of the recording, starting with number strip, which must not
// be negative. Returns the samples per strip, or 0 with just the grid drawn when the rate is
// unknown or nothing fits.
int CVLPPlot::LeadStrips(DeviceContext& dc, RECT r, const VlpAnalysisState& s, int strip)
{
    dc.FillSolidRect(r, RGB(255, 255, 255));
    Grid(dc, r, kBoldGrid, kFineGrid);
    // Twenty units for five strips of four: the clock and RR text at the top of a strip, then the
    // baselines of X, Y and Z one, two and three units below.
    const int u = (r.bottom - r.top) / 20;
    const int rate = s.Rate();
    const int64_t n = static_cast<int64_t>(std::min<std::size_t>(s.SampleCount(), s.x.size()));
    if (rate <= 0) return 0;
    const double gain = std::max<uint32_t>(s.Gain(), 1);
    const int64_t m = std::min<int64_t>(static_cast<int64_t>(r.right - r.left - 60) * rate / 200, n);
    if (m <= 0) return 0;
    const std::vector<int32_t>* leads[3] = {&s.x, &s.y, &s.z};
    const char* const names[3] = {"Ch X", "Ch Y", "Ch Z"};
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(m));
    dc.SetBkMode(TRANSPARENT);
    // Draws samples from..to of one lead, placing x relative to first. Keeping the range apart
    // from the zero point lets a part of a strip be drawn again exactly over itself. The scale is
    // 10 pixels per mV, a quarter of LeadPane's.
    auto draw = [&](int base, int64_t from, int64_t to, int64_t first, int lead) {
        points.clear();
        for (int64_t i = from; i < to; ++i) {
            const double v = (*leads[lead])[static_cast<std::size_t>(i)];
            points.push_back(POINT{r.left + 60 + static_cast<int>((i - first) * 200 / rate),
                                   base - static_cast<int>(v * 10.0 / gain)});
        }
        if (!points.empty()) dc.Polyline(points.data(), static_cast<int>(points.size()));
    };
    for (int k = 0; k < 5; ++k) {
        const int64_t j = strip + k;
        const int64_t first = j * m;
        if (first >= n) break;
        const int64_t last = std::min(first + m, n);
        for (int lead = 0; lead < 3; ++lead) {
            const int base = r.top + (4 * k + lead + 1) * u;
            dc.SelectFont(Font(12, false, QStringLiteral("Arial")));
            dc.SetTextColor(RGB(0, 0, 255));
            dc.TextOut(r.left + 12, base - u / 2, QString::fromLatin1(names[lead]));
            dc.SelectPen(VlpPen(RGB(0, 0, 0)));
            draw(base, first, last, first, lead);
            // Beats outside the RR window again in grey.
            dc.SelectPen(VlpPen(RGB(180, 180, 180)));
            for (int i = 0; i < s.beatCount && i < kBeatCapacity; ++i) {
                const int64_t R = s.rPositions[i];
                if (s.rrWindow[i] != 0 || R < first || R >= last) continue;
                // Covers 400 samples on either side of the beat, cut to the strip so that no point
                // falls outside it. It must follow the black trace, which it paints over.
                draw(base, std::max(first, R - 400), std::min(last, R + 400), first, lead);
            }
        }
        const int top = r.top + 4 * k * u;
        dc.SelectFont(Font(12, false, QStringLiteral("Arial")));
        dc.SetTextColor(RGB(0, 0, 255));
        dc.TextOut(r.left, top, ClockText(static_cast<int>(first / rate)));
        dc.SetTextColor(RGB(255, 0, 0));
        for (int i = 0; i <= s.beatCount - 2 && i < kBeatCapacity; ++i) {
            const int64_t R = s.rPositions[i];
            // A beat exactly on a boundary is labelled in the strip that ends there, not in the
            // one that starts there.
            if (!(first < R && R <= first + m)) continue;
            // The label starts 500 samples before its beat, but never left of the trace. At 1000
            // samples per second a beat 1500 samples into the strip is drawn at 360 and its label
            // starts at 260. The text is the interval in ms with the beat index in brackets.
            const int x = std::max<int64_t>(60, 60 + (R - first - 500) * 200 / rate);
            dc.TextOut(r.left + x, top, QString::asprintf("%d(%d)", SamplesToMs(s.rr[i], rate), i));
        }
    }
    // The full strip length, even if the last strip shown was shorter; strip number j starts at
    // sample j times this value.
    return static_cast<int>(m);
}

}  // namespace vlp
