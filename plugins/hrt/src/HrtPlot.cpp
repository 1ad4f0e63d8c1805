// The tachogram area and the ECG strip of the heart-rate turbulence dialog.
#include <VelmoraHRT/HrtView.h>
#include <VelmoraHRT/PublicBase.h>

#include <PluginFrame/PluginTexts.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

constexpr COLORREF kHrtPlotText = RGB(19, 74, 95);
constexpr COLORREF kHrtPlotLine = RGB(111, 173, 62);

// Arial of `height` (one unit taller in Russian), bold or normal, turned by `escapement`.
LogFont HrtPlotFont(const HrtViewState& view, int height, bool bold, int escapement = 0)
{
    LogFont font;
    font.Height = height + (view.Russian() ? 1 : 0);
    font.Weight = bold ? FW_BOLD : FW_NORMAL;
    font.Escapement = escapement;
    font.Face = QStringLiteral("Arial");
    return font;
}

// Adding 36, half of 72, rounds to the nearest pixel: 11 points at 96 dpi give (1056 + 36) / 72 =
// 15, where plain division would give 14.
int HrtPlotPoints(DeviceContext& dc, int points)
{
    return (points * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72;  // MulDiv rounds
}

// DT_VCENTER works only together with DT_SINGLELINE, so the flag is added here for every caller.
// DT_NOPREFIX keeps an ampersand in a text from being taken as an underline mark.
void HrtPlotText(DeviceContext& dc, int left, int top, int right, int bottom, const QString& text, uint32_t flags)
{
    RECT r{left, top, right, bottom};
    dc.DrawText(text, r, flags | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void HrtViewState::Reset()
{
    *this = HrtViewState();
}

bool HrtViewState::Russian() const
{
    return plugin::IsRussian(language);
}

HrtViewState& TheHrtView()
{
    // Never deleted, so references to the view stay valid until the process ends.
    static HrtViewState* view = new HrtViewState();
    return *view;
}

namespace hrtview {

// Mean of the intervals between neighbouring R positions, in milliseconds. Each interval is cut to
// whole milliseconds before it is added: positions 0, 400 and 810 at 500 Hz give 800 and 820, so
// the mean is 810. Fewer than two positions give 0, which the callers treat as no value. The
// product is formed in 64 bits because a sample distance times 1000 can exceed an int.
int MeanRR(const int* r, int n, int sampleRate)
{
    if (!r || n < 2 || sampleRate <= 0) return 0;
    long long sum = 0;
    for (int i = 1; i < n; ++i)
        sum += static_cast<long long>(r[i] - r[i - 1]) * 1000 / sampleRate;
    return static_cast<int>(sum / (n - 1));
}

// Interval that ends at beat i, in milliseconds: 400 samples at 500 Hz are 800. Beat 0 has no
// interval before it, so it gives 0, as does an index past the last beat.
int RrBefore(const HrtViewState& view, int i)
{
    if (!view.record || view.record->sampleRate == 0 || i <= 0 || i >= view.rCount) return 0;
    return static_cast<int>(static_cast<long long>(view.rPos[i] - view.rPos[i - 1]) * 1000 / view.record->sampleRate);
}

QString HeartRateText(int meanRR, const QString& language)
{
    const QString unit = plugin::IsRussian(language) ? QStringLiteral("уд/мин") : QStringLiteral("bpm");
    // Guards the division below; without a mean only the unit is shown. Otherwise the rate is cut
    // to a whole number, so 810 ms gives 74.
    if (meanRR <= 0) return QStringLiteral(" ") + unit;
    return QString::number(60000 / meanRR) + QLatin1Char(' ') + unit;
}

QString ValueText(float value)
{
    return QString::asprintf("%.4f", static_cast<double>(value));
}

// Both limits of the sample rate are included. The frame limit is the one DrawLead also applies
// before it indexes the samples.
bool RecordUsable(const ECGRECORD& record)
{
    return record.sampleRate >= 100 && record.sampleRate <= 1200 && record.frameCount > 0 &&
           record.frameCount <= static_cast<uint32_t>(kEcgRecordMaxFrames);
}

// Returns the new scroll position in steps. A move to the right is made only if the whole window
// still fits, and is otherwise dropped, not shortened. With step 20, 4000 visible samples and 5000
// frames, a page from position 45 would need 55 * 20 + 4000 = 5100 samples and stays at 45, while
// a line step needs 4920 and goes to 46.
int ScrollTarget(int code, int position, int thumb, int visible, int frameCount, int step)
{
    int next = position;
    switch (code) {
    case kLineLeft: next = position > 0 ? position - 1 : position; break;
    case kLineRight:
        if ((position + 1) * step + visible <= frameCount) next = position + 1;
        break;
    case kPageLeft: next = std::max(0, position - 10); break;
    case kPageRight:
        if ((position + 10) * step + visible <= frameCount) next = position + 10;
        break;
    case kThumb: next = thumb; break;
    default: break;
    }
    return std::max(0, next);
}

// Turns a click back into a sample number and returns the first beat within a tenth of a second of
// it, or -1. Beat 0 is never returned because it has no marker, so callers can test for a value
// above 0.
int BeatAtClick(const HrtViewState& view, const QRect& strip, const QPoint& click)
{
    if (!view.record || view.record->sampleRate == 0 || view.paperSpeed <= 0) return -1;
    // The band where the markers are drawn; open at its edges.
    const int top = strip.top(), left = strip.left(), right = strip.left() + strip.width();
    if (!(top < click.y() && click.y() < top + 18 && left < click.x() && click.x() < right)) return -1;
    // Pixels per sample: at 4 pixels per millimetre, 500 Hz and a paper speed of 25, one
    // millimetre holds 20 samples and this is 0.2.
    const double perFrame = view.pxPerMmX / (view.record->sampleRate / static_cast<double>(view.paperSpeed));
    if (perFrame <= 0) return -1;
    // The 22 undoes the shift DrawBeatMarkers gives each heart, so both must stay equal. With 0.2
    // pixels per sample, a click 222 pixels from the left edge is sample 1000 after the scroll
    // start.
    const double f = std::floor((click.x() - left - 22) / perFrame) + view.scrollPos * view.scrollStep;
    const double window = 0.1 * view.record->sampleRate;
    for (int i = 1; i < view.rCount; ++i) {
        if (view.rPos[i] - window < f && f < view.rPos[i] + window) return i;
    }
    return -1;
}

}  // namespace hrtview

namespace hrtplot {

// The margins hold the rotated title and the numbers on the left, and the axis numbers with the
// table of averages below. An area of 700 by 400 at the origin leaves a plot from (60, 20) to
// (697, 320).
RECT TachogramPlot(RECT area)
{
    return RECT{area.left + 60, area.top + 20, area.right - 3, area.bottom - 80};
}

// The plot spans 300 ms at the bottom to 1800 ms at the top. From 320 up to 20 that is 0.2 pixels
// per millisecond, so 800 ms lies at 320 - 500 * 0.2 = 220. Values outside the span give a y
// outside the plot.
int TachogramY(RECT p, int ms)
{
    const double s = (p.bottom - p.top) / 1500.0;
    return static_cast<int>(std::floor(p.bottom - (ms - 300) * s));
}

namespace {

// Keeps the curves inside the frame: an interval above 1800 ms runs along the top edge, and a
// missing one of 0 along the bottom.
int ClampedY(RECT p, int ms)
{
    return std::clamp(TachogramY(p, ms), static_cast<int>(p.top), static_cast<int>(p.bottom));
}

}  // namespace

void DrawTachogramArea(DeviceContext& dc, RECT area, const HrtViewState& view)
{
    const RECT p = TachogramPlot(area);
    // The 22 columns have whole-pixel widths, and the remainder stays free at the right edge. The
    // tachogram functions compute the same width, so their steps meet the ticks drawn here.
    const int w = (p.right - p.left) / 22;
    const int height = p.bottom - p.top;
    dc.SelectBrush(LogBrush{BS_SOLID, RGB(255, 255, 255), 0});
    dc.SelectPen(LogPen{PS_SOLID, 1, RGB(14, 109, 199)});
    dc.Rectangle(p.left, p.top, p.right, p.bottom);

    const LogFont previous = dc.SelectFont(HrtPlotFont(view, HrtPlotPoints(dc, 10), false));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kHrtPlotText);
    dc.SelectPen(LogPen{PS_SOLID, 1, kHrtPlotText});
    for (int i = 0; i <= 5; ++i) {
        const int y = p.top + static_cast<int>(i * height / 5.0);
        // The first and last values lie on the frame itself and need no tick.
        if (i >= 1 && i <= 4) {
            dc.MoveTo(p.left, y);
            dc.LineTo(p.left - 3, y);
        }
        HrtPlotText(dc, area.left + 30, y - 5, area.left + 55, y + 5, QString::number(1800 - 300 * i),
                    DT_CENTER | DT_VCENTER | DT_NOCLIP);
    }
    // The escapement is in tenths of a degree, so 900 turns the title to read upwards.
    dc.SelectFont(HrtPlotFont(view, HrtPlotPoints(dc, 10), false, 900));
    dc.TextOut(area.left, area.bottom / 2, CPublicBase::GetRRInterval());
    dc.SelectFont(HrtPlotFont(view, HrtPlotPoints(dc, 10), false));
    for (int i = 0; i <= 22; ++i) {
        const int x = p.left + i * w;
        dc.MoveTo(x, p.bottom);
        dc.LineTo(x, p.bottom + 3);
        // Tick 3 is numbered 0: the single tachogram puts three intervals before the selected one,
        // which starts at that tick.
        HrtPlotText(dc, x - 10, p.bottom + 5, x + 10, p.bottom + 15, QString::number(i - 3),
                    DT_CENTER | DT_VCENTER | DT_NOCLIP);
    }
    // The axis title centred under the axis.
    HrtPlotText(dc, p.left, p.bottom + 15, p.right, p.bottom + 85, CPublicBase::GetRRIntervalSeriesNumber(),
                DT_CENTER | DT_VCENTER);

    // The mean RR, not clamped: a mean above 1800 ms lies above the plot.
    dc.SelectPen(LogPen{PS_DOT, 0, kHrtPlotText});
    const int mean = TachogramY(p, view.meanRR);
    dc.MoveTo(p.left, mean);
    dc.LineTo(p.right, mean);

    if (view.mode == 1) {
        DrawSingleTachogram(dc, p, view, 0);
    } else {
        DrawMeanTachogram(dc, p, view);
    }
    dc.SelectFont(previous);
}

// Draws 20 steps, one column each: three intervals before the selected beat, the interval that
// ends at it, and the 16 after it. Columns for which the record has no interval take the mean, so
// the curve always spans the same width.
void DrawSingleTachogram(DeviceContext& dc, RECT p, const HrtViewState& view, int colourFlag)
{
    dc.SelectPen(LogPen{PS_SOLID, 2, colourFlag == 0 ? kHrtPlotLine : RGB(0, 0, 0)});
    const int l = p.left;
    const int w = (p.right - p.left) / 22;
    const int k = view.selectedBeat;
    const int n = view.rCount;
    const int meanY = ClampedY(p, view.meanRR);
    // With fewer than two R positions there is no interval to show: the mean line only.
    if (n < 2 || k < 1 || k >= n) {
        dc.MoveTo(l, meanY);
        dc.LineTo(l + 20 * w, meanY);
        return;
    }
    int x = l;
    // Goes vertically to the new height at the current x, then horizontally across one column, and
    // leaves x at the start of the next.
    auto step = [&](int rr) {
        const int y = ClampedY(p, rr);
        dc.LineTo(x, y);
        x += w;
        dc.LineTo(x, y);
    };
    if (k >= 4) {
        const int y = ClampedY(p, hrtview::RrBefore(view, k - 3));
        dc.MoveTo(l, y);
        x = l + w;
        dc.LineTo(x, y);
        for (int i = k - 2; i <= k - 1; ++i)
            step(hrtview::RrBefore(view, i));
    } else {
        // The positions before the record's first interval take the mean.
        dc.MoveTo(l, meanY);
        // Beat k has only k - 1 intervals before its own, so 4 - k columns are filled with the
        // mean. For k = 2 these are two columns, followed by interval 1; the selected interval
        // starts in column 3 as it does for later beats.
        x = l + (4 - k) * w;
        dc.LineTo(x, meanY);
        for (int i = 1; i <= k - 1; ++i)
            step(hrtview::RrBefore(view, i));
    }
    for (int i = k; i < k + 17; ++i) {
        if (i < n) {
            step(hrtview::RrBefore(view, i));
        } else {
            // Past the last beat the curve drops to the mean and runs to the end of column 20 in
            // one line, which is why the loop stops.
            dc.LineTo(x, meanY);
            dc.LineTo(l + 20 * w, meanY);
            break;
        }
    }
}

// The font and background mode are those already selected in the device; DrawTachogramArea sets
// them before calling. Without an analysis result the curve is the flat record mean, and the table
// gives way to a notice.
void DrawMeanTachogram(DeviceContext& dc, RECT p, const HrtViewState& view)
{
    dc.SelectPen(LogPen{PS_SOLID, 2, kHrtPlotLine});
    const int l = p.left;
    const int b = p.bottom;
    const int w = (p.right - p.left) / 22;
    if (view.analysisResult != 0) {
        int x = l;
        dc.MoveTo(x, ClampedY(p, view.average.meanRR[0]));
        for (int i = 0; i < 20; ++i) {
            const int y = ClampedY(p, view.average.meanRR[i]);
            dc.LineTo(x, y);
            x += w;
            dc.LineTo(x, y);
        }
    } else {
        const int y = ClampedY(p, view.meanRR);
        dc.MoveTo(l, y);
        dc.LineTo(l + 20 * w, y);
    }
    dc.SetTextColor(kHrtPlotText);
    const uint32_t name = DT_LEFT | DT_VCENTER;
    HrtPlotText(dc, l - 35, b + 18, l + 25, b + 33, CPublicBase::GetMean(), name);
    HrtPlotText(dc, l - 35, b + 33, l + 25, b + 48, CPublicBase::GetMax(), name);
    HrtPlotText(dc, l - 35, b + 48, l + 25, b + 63, CPublicBase::GetMin(), name);
    HrtPlotText(dc, l - 55, b + 63, l + 150, b + 78, CPublicBase::GetRRInterval(), name);
    if (view.analysisResult != 0) {
        for (int i = 1; i <= 20; ++i) {
            const int x = l + i * w;
            const uint32_t centred = DT_CENTER | DT_VCENTER | DT_NOCLIP;
            // The columns are centred on the ticks and the rows are 15 pixels apart, in step with
            // the row names. DT_NOCLIP keeps a number wider than its 30-pixel box whole.
            HrtPlotText(dc, x - 15, b + 20, x + 15, b + 30, QString::number(view.average.meanRR[i]), centred);
            HrtPlotText(dc, x - 15, b + 35, x + 15, b + 45, QString::number(view.average.maxRR[i]), centred);
            HrtPlotText(dc, x - 15, b + 50, x + 15, b + 60, QString::number(view.average.minRR[i]), centred);
        }
    } else {
        HrtPlotText(dc, l, b + 33, p.right, b + 48, QStringLiteral("No virtual value!"), DT_CENTER | DT_VCENTER);
    }
}

// The order of the calls is binding: the frame sets stripLeft, stripWidth and rowHeight, the leads
// use these and set visibleSamples and scrollMax, and the markers and the time axis read the
// results.
void DrawStrip(DeviceContext& dc, RECT area, HrtViewState& view)
{
    CHRTPlot plot(dc, view);
    if (view.mode == 1) {
        plot.DrawGrid(area);
        plot.DrawTwelveLeadFrame(area, 5);
        plot.DrawTwelveLeads(area, 5, 25.0f);
    } else {
        view.gain = 10;
        plot.DrawGrid(area);
        plot.DrawThreeLeadFrame(area, 10);
        plot.DrawThreeLeads(area, 10, 25.0f);
    }
    plot.DrawBeatMarkers(area, view.rPos, view.beatLabel, view.rCount, 25.0f);
    plot.DrawTimeAxis(area);
    view.gain = 5;
}

int ChannelValue(const int16_t* s, int channel)
{
    switch (channel) {
    case 1: return s[0];
    case 2: return s[1];
    case 3: return s[1] - s[0];
    case 4: return (-s[1] - s[0]) / 2;
    case 5: return s[0] - s[1] / 2;
    case 6: return s[1] - s[0] / 2;
    default: return channel >= 7 && channel <= 12 ? s[channel - 1] : 0;
    }
}

}  // namespace hrtplot

// The view is the caller's own, not a copy: the measures written while drawing are what
// RedrawStrip reads afterwards to set the scroll bar.
CHRTPlot::CHRTPlot(DeviceContext& dc, HrtViewState& view) : m_dc(dc), m_view(view) {}
CHRTPlot::~CHRTPlot() = default;

void CHRTPlot::DrawBackground(RECT r, COLORREF fill, COLORREF border)
{
    m_dc.SelectBrush(LogBrush{BS_SOLID, fill, 0});
    m_dc.SelectPen(LogPen{PS_SOLID, 1, border});
    m_dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void CHRTPlot::DrawGrid(RECT r)
{
    // At a scale of 0 the loops below would never advance, so the spacing is at least one pixel.
    const int mx = std::max(1, m_view.pxPerMmX);
    const int my = std::max(1, m_view.pxPerMmY);
    for (int x = r.left; x < r.right; x += mx) {
        for (int y = r.top; y < r.bottom; y += my)
            m_dc.SetPixel(x, y, m_crGridDot);
    }
    m_dc.SelectPen(LogPen{PS_SOLID, 1, m_crGridLine});
    for (int x = r.left; x < r.right; x += 5 * mx) {
        for (int y = r.top; y < r.bottom; y += 5 * my) {
            m_dc.MoveTo(x, y);
            m_dc.LineTo(x, y + 5 * my);
            m_dc.MoveTo(x, y);
            m_dc.LineTo(x + 5 * mx, y);
        }
    }
}

void CHRTPlot::ScaleText(RECT r, int gain)
{
    const bool russian = m_view.Russian();
    const QString text =
        QString::asprintf("     %d", gain) + (russian ? QStringLiteral("мм/мВ") : QStringLiteral("mm/mV")) +
        QString::asprintf("  %3.1f", 25.0) + (russian ? QStringLiteral("мм/с") : QStringLiteral("mm/s"));
    // The font, background mode and colour stay selected on return. DrawBeatMarkers sets none of
    // its own, so in DrawStrip the rates, intervals and beat letters are written with these.
    m_dc.SelectFont(HrtPlotFont(m_view, 15, true));
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(RGB(128, 0, 0));
    const int mm = m_view.pxPerMmX;
    const int mmy = m_view.pxPerMmY;
    HrtPlotText(m_dc, r.left + 4 * mm, r.bottom - 10 * mmy, r.left + 60 * mm, r.bottom - 5 * mmy, text,
                DT_CENTER | DT_VCENTER);
}

void CHRTPlot::DrawThreeLeadFrame(RECT r, int gain)
{
    // The traces start after 5 mm, which is the full width of the calibration pulse.
    m_view.stripLeft = 5 * m_view.pxPerMmX;
    m_view.stripWidth = r.right - m_view.stripLeft;
    // A quarter of the height puts the three baselines at 1/4, 1/2 and 3/4 of the area, leaving
    // the top for the markers and the bottom for the scale text and the time axis.
    m_view.rowHeight = (r.bottom - r.top) / 4;
    const char* names[] = {"I", "II", "III"};
    for (int k = 1; k <= 3; ++k)
        DrawCalibration(r.left, r.top + k * m_view.rowHeight, gain, QLatin1String(names[k - 1]));
    ScaleText(r, gain);
}

void CHRTPlot::DrawTwelveLeadFrame(RECT r, int gain)
{
    m_view.stripLeft = 5 * m_view.pxPerMmX;
    m_view.stripWidth = r.right - m_view.stripLeft;
    // The top 30 pixels are kept for the beat markers. Dividing by 13.5 instead of 12 leaves space
    // under the last lead for the scale text: 460 pixels give rows of 31 and a last baseline at
    // 402.
    m_view.rowHeight = static_cast<int>((r.bottom - r.top - 30) / 13.5);
    const char* names[] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    for (int k = 1; k <= 12; ++k) {
        DrawCalibration(r.left, r.top + 30 + k * m_view.rowHeight, gain, QLatin1String(names[k - 1]));
    }
    ScaleText(r, gain);
}

void CHRTPlot::DrawThreeLeads(RECT r, int gain, float speed)
{
    for (int k = 1; k <= 3; ++k)
        DrawLead(r.left + m_view.stripLeft, r.top + k * m_view.rowHeight, k, gain, speed);
}

void CHRTPlot::DrawTwelveLeads(RECT r, int gain, float speed)
{
    for (int k = 1; k <= 12; ++k) {
        DrawLead(r.left + m_view.stripLeft, r.top + 30 + k * m_view.rowHeight, k, gain, speed);
    }
}

// Draws a pulse 3 mm wide and gain millimetres high, the height of one millivolt at this gain,
// with the lead name beside it. At gain 10 and 4 pixels per millimetre it is 40 pixels high, the
// same scale DrawLead uses.
void CHRTPlot::DrawCalibration(int x, int y, int gain, const QString& name)
{
    const int mm = m_view.pxPerMmX;
    const int high = y - gain * m_view.pxPerMmY;
    m_dc.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const POINT path[] = {{x, y}, {x + mm, y}, {x + mm, high}, {x + 4 * mm, high}, {x + 4 * mm, y}, {x + 5 * mm, y}};
    m_dc.Polyline(path, 6);
    const LogFont previous = m_dc.SelectFont(HrtPlotFont(m_view, 15, false));
    m_dc.SetBkMode(TRANSPARENT);
    RECT box{x + 4 * mm, high, x + 11 * mm, y};
    m_dc.DrawText(name, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    m_dc.SelectFont(previous);
}

void CHRTPlot::DrawLead(int x0, int y0, int channel, int gain, float speed)
{
    const ECGRECORD* rec = m_view.record;
    m_dc.SelectPen(LogPen{PS_SOLID, 1, m_crTrace});
    m_dc.MoveTo(x0, y0);
    // Zeros tell the later steps that nothing is visible: no marker falls in view and the scroll
    // bar gets an empty range.
    if (!rec || rec->sampleRate == 0 || rec->countsPerMillivolt == 0 || speed <= 0) {
        m_view.visibleSamples = 0;
        m_view.scrollMax = 0;
        return;
    }
    // p is pixels per sample and a pixels per count. At 4 pixels per millimetre, 500 Hz and 25
    // mm/s, p is 0.2, so a strip 1900 pixels wide shows 9500 samples; at gain 10 and 1000 counts
    // per millivolt, a is 0.04 and 500 counts rise 20 pixels.
    const double p = m_view.pxPerMmX / (rec->sampleRate / static_cast<double>(speed));
    const double a = static_cast<double>(m_view.pxPerMmY) * gain / rec->countsPerMillivolt;
    const int frames = static_cast<int>(std::min<uint32_t>(rec->frameCount, kEcgRecordMaxFrames));
    m_view.visibleSamples = p > 0 ? std::min(frames, static_cast<int>(m_view.stripWidth / p)) : 0;
    m_view.visibleSamples = std::max(0, m_view.visibleSamples);
    // Cut to whole steps, so the last position still shows a full window: (5000 - 4000) / 20 = 50,
    // and 50 * 20 + 4000 is exactly the end.
    m_view.scrollMax = std::max(0, (frames - m_view.visibleSamples) / std::max(1, m_view.scrollStep));
    const int start = m_view.scrollPos * m_view.scrollStep;
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(m_view.visibleSamples) + 1);
    // The line begins on the baseline, so it has a point even when no sample is in view.
    line.push_back(POINT{x0, y0});
    for (int i = 0; i < m_view.visibleSamples; ++i) {
        const int f = start + i;
        if (f < 0 || f >= frames) break;  // never past the recording
        const int v = hrtplot::ChannelValue(rec->samples[f], channel);
        // The value is subtracted because y grows downwards while a positive voltage points up.
        line.push_back(POINT{x0 + static_cast<int>(std::floor(i * p)), y0 - static_cast<int>(std::floor(v * a))});
    }
    m_dc.Polyline(line.data(), static_cast<int>(line.size()));
}

// Above each beat this writes the rate and draws the heart, with the interval and the letter
// below. For 400 samples at 500 Hz these are 75 and 800. It needs visibleSamples from the leads
// drawn before.
void CHRTPlot::DrawBeatMarkers(RECT r, const int* positions, const int* labels, int n, float speed)
{
    const ECGRECORD* rec = m_view.record;
    if (!rec || rec->sampleRate == 0 || !positions || n < 2) return;
    const int start = m_view.scrollPos * m_view.scrollStep;
    const int end = start + m_view.visibleSamples;
    const LogBrush grey{BS_SOLID, RGB(190, 190, 190), 0};
    const LogBrush red{BS_SOLID, RGB(255, 0, 0), 0};
    m_dc.SelectPen(LogPen{PS_SOLID, 1, RGB(190, 190, 190)});
    // The markers of the beats in view; the first and the last beat have none.
    int i = 1;
    while (i < n && positions[i] <= start)
        ++i;
    for (; i + 1 < n && positions[i] < end; ++i) {
        const int j = positions[i];
        const int x =
            static_cast<int>(std::floor((j - start) * static_cast<double>(speed) * m_view.pxPerMmX / rec->sampleRate));
        // Compared by sample position, so the selected beat stays red wherever the strip is
        // scrolled.
        m_dc.SelectBrush(j == m_view.selectedR ? red : grey);
        // The heart reaches from r.top + 2 to r.top + 14, inside the 18 pixels in which
        // BeatAtClick accepts a click.
        DrawHeartMarker(x + 22, r.top + 14);
        const int d =
            static_cast<int>(static_cast<long long>(positions[i] - positions[i - 1]) * 1000 / rec->sampleRate);
        // An interval of 0 has no rate.
        if (d > 0) m_dc.TextOut(x - 5, r.top, QString::number(60000 / d));
        m_dc.TextOut(x - 10, r.top + 19, QString::number(d));
        // Label 1 gives V; every other label, or no label array at all, gives N.
        m_dc.TextOut(x + 26, r.top + 18, labels && labels[i] == 1 ? QStringLiteral("V") : QStringLiteral("N"));
    }
}

// (a, b) is the lower tip; the shape is 18 pixels wide and 12 high, with the notch at b - 9.
void CHRTPlot::DrawHeartMarker(int a, int b)
{
    const POINT points[] = {{a, b},     {a + 9, b - 6},  {a + 9, b - 9},  {a + 6, b - 12}, {a + 3, b - 12}, {a, b - 9},
                            {a, b - 9}, {a - 3, b - 12}, {a - 6, b - 12}, {a - 9, b - 9},  {a - 9, b - 6}};
    m_dc.Polygon(points, 11);
}

void CHRTPlot::DrawTimeAxis(RECT r)
{
    const ECGRECORD* rec = m_view.record;
    if (!rec || rec->sampleRate == 0) return;
    const int yb = r.bottom;
    m_dc.SelectPen(LogPen{PS_SOLID, 1, RGB(255, 0, 0)});
    m_dc.SelectFont(HrtPlotFont(m_view, HrtPlotPoints(m_dc, 11), true));
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(RGB(255, 0, 128));
    // Pixels per tenth of a second: 4 pixels per millimetre at paper speed 25 give 10. The value
    // is cut to whole pixels, and at 0 the loop below would never pass the right end, hence the
    // return.
    const int t = static_cast<int>(m_view.pxPerMmX * m_view.paperSpeed * 2.5 / 25);
    if (t <= 0) return;
    const int start = m_view.scrollPos * m_view.scrollStep;
    // Start of the window in tenths of a second: sample 1234 at 500 Hz gives 24, so the first long
    // tick comes at k = 6 and reads 3 s.
    const int t0 = start * 10 / rec->sampleRate;
    // The axis stops where the visible samples end, which can be short of the strip's right edge
    // for a brief record.
    const double last = m_view.stripLeft + static_cast<double>(m_view.visibleSamples) * m_view.pxPerMmX *
                                               m_view.paperSpeed / rec->sampleRate;
    const QString unit = m_view.Russian() ? QStringLiteral("с") : QStringLiteral("s");
    for (int k = 0;; ++k) {
        const int x = m_view.stripLeft + k * t;
        if (x > last) break;
        m_dc.MoveTo(x, yb);
        m_dc.LineTo(x, yb - 10);
        if ((t0 + k) % 10 == 0) {
            m_dc.MoveTo(x, yb);
            m_dc.LineTo(x, yb - 20);
            HrtPlotText(m_dc, x, yb - 30, x + 50, yb, QString::number((t0 + k) / 10) + unit, DT_LEFT | DT_VCENTER);
        }
    }
}

QString CHRTPlot::FormatPatientLine(const ECGRECORD& record)
{
    // The gaps are added whatever the parts contain, so an empty field leaves a wider space and
    // does not join its neighbours.
    const QString gap(5, QLatin1Char(' '));
    return CPublicBase::FormatRecordNumber(record) + gap + CPublicBase::FormatName(record) + gap +
           CPublicBase::FormatSex(record) + gap + CPublicBase::FormatAge(record);
}
