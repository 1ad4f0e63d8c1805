// The HRV charts: frames, the RR plot and the time-domain panel, drawn through the device context.
#include <VelmoraHRV/HrvPlot.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::ui;

namespace {

// With the Win32 text flags, DT_VCENTER and DT_BOTTOM take effect only together with
// DT_SINGLELINE, which is why each set below carries it.
constexpr uint32_t kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t kCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t kTopRight = DT_RIGHT | DT_TOP | DT_SINGLELINE;
constexpr uint32_t kTopLeft = DT_LEFT | DT_TOP | DT_SINGLELINE;
constexpr uint32_t kTopCentre = DT_CENTER | DT_TOP | DT_SINGLELINE;
constexpr uint32_t kBottomRight = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;

void HrvPlotPut(DeviceContext& dc, const QString& text, int left, int top, int right, int bottom, uint32_t format)
{
    RECT r{left, top, right, bottom};
    dc.DrawText(text, r, format);
}

int HrvPlotWidth(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

}  // namespace

CHrvPlot::CHrvPlot(int titleSize, int middleSize, int smallSize, const QString& face, const HrvLanguage& language)
    : m_titleSize(titleSize),
      m_middleSize(middleSize),
      m_smallSize(smallSize),
      m_face(face),
      m_language(language),
      m_words(HrvWordsFor(language))
{
    // Until SetDefaultPen is called, the RR plot outline and the histogram bars are edged in white
    // at half the line width. The division is an integer one, so a line width of 1 gives pen width
    // 0.
    m_defaultPen = LogPen{PS_SOLID, m_lineWidth / 2, RGB(255, 255, 255)};
}

CHrvPlot::~CHrvPlot() = default;

// Replaces the whole pen, not just its colour: the width becomes 1 whatever m_lineWidth is.
void CHrvPlot::SetDefaultPen(COLORREF colour)
{
    m_defaultPen = LogPen{PS_SOLID, 1, colour};
}

// A key with no entry in m_texts is returned as it is, so an untranslated label shows its
// identifier on the chart instead of a blank.
QString CHrvPlot::Text(const char* key) const
{
    const auto it = m_texts.constFind(QLatin1String(key));
    return it == m_texts.constEnd() ? QString::fromLatin1(key) : it.value();
}

// Russian (index 5) is set one unit larger than the size asked for. The height also feeds the
// label gaps, which the charts work out as a fifteenth of the current font height.
LogFont CHrvPlot::Font(int size, bool bold) const
{
    LogFont font;
    font.Height = size + (m_language.index == 5 ? 1 : 0);
    font.Weight = bold ? FW_BOLD : FW_NORMAL;
    font.Face = m_face;
    return font;
}

// Puts the caller's pen back but leaves the null brush selected, not the caller's brush. Shapes
// drawn after a Frame are therefore outlines only until a brush is chosen, and RRPlot depends on
// this when it redraws its plot border.
void CHrvPlot::Frame(DeviceContext& dc, RECT r, COLORREF fill, COLORREF border)
{
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, border});
    dc.SelectBrush(LogBrush{BS_SOLID, fill});
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectBrush(LogBrush{BS_NULL});
    dc.SelectPen(oldPen);
}

// Fill and border share one colour, so the bar shows no outline of its own.
void CHrvPlot::TitleBar(DeviceContext& dc, RECT r)
{
    Frame(dc, r, kTitleBar, kTitleBar);
}

// Selects the small font, text colour and transparent background that the rest of the panel draws
// with, then paints the background and title. The returned font is the caller's previous one and
// must be selected again when the panel is finished.
LogFont CHrvPlot::BeginPanel(DeviceContext& dc, RECT r, int barHeight, const char* titleKey)
{
    const int f = m_lineWidth;
    const LogFont oldFont = dc.SelectFont(Font(m_smallSize, false));
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    Frame(dc, r, kPanel, kBorder);
    TitleBar(dc, RECT{r.left + f, r.top + f, r.right - f, r.top + barHeight});
    HrvPlotPut(dc, Text(titleKey), r.left + 5 * f, r.top + f, r.right - f, r.top + barHeight, kLeft);
    return oldFont;
}

void CHrvPlot::DetrendPanel(DeviceContext& dc, RECT r)
{
    const int f = m_lineWidth;
    const LogFont oldFont = dc.SelectFont(Font(m_smallSize, false));
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    Frame(dc, r, kPlot, kBorder);
    // The bar is inset by the line width on three sides so that it does not paint over the border
    // Frame has just drawn.
    TitleBar(dc, RECT{r.left + f, r.top + f, r.right - f, r.top + Height(r) / 8});
    HrvPlotPut(dc, Text("ID_STR_DetrendMethod"), r.left + f + 10, r.top + f, r.right - f, r.top + Height(r) / 8, kLeft);
    dc.SelectFont(oldFont);
}

// Lays the area out on a grid of 16 columns by 8 rows: title in the first row, detrending method
// in the second, the plot in the next five and the time labels in the last. The first column holds
// the scale labels. Cell sizes are integer quotients, so a width of 805 gives columns of 50 and
// leaves 5 pixels over at the right.
void CHrvPlot::RRPlot(DeviceContext& dc, RECT r, const short* series, int count, const QString& title, int order,
                      const int* trend, int trendCount, const QString& lengthText)
{
    const int f = m_lineWidth;
    const int u = HrvPlotWidth(r) / 16;
    const int v = Height(r) / 8;
    const LogFont oldFont = dc.SelectFont(Font(m_smallSize, false));
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    TitleBar(dc, RECT{r.left + f, r.top + f, r.right - f, r.top + v});
    HrvPlotPut(dc, title, r.left + 10, r.top + f, r.right - f, r.top + v, kLeft);
    // Order -1 hides the line altogether, while order 0 prints the method as "none".
    if (order != -1)
        HrvPlotPut(dc, Text("ID_STR_DetrendMethod") + DetrendName(order), r.left, r.top + v, r.right, r.top + 2 * v,
                   kCentre);

    const RECT plot{r.left + u, r.top + 2 * v, r.left + 16 * u, r.top + 7 * v};
    Frame(dc, plot, kPlot, kBorder);
    LogPen oldPen = dc.SelectPen(m_defaultPen);
    // Draws the outline a second time, now with the default pen. The fill survives because Frame
    // has left the null brush selected.
    dc.Rectangle(plot.left, plot.top, plot.right, plot.bottom);
    dc.SelectPen(oldPen);

    // A constant series gets one 100 ms step above it, so the scale never divides by zero.
    const HrvAxis axis = StepAxis(series, count, 100);
    // With no samples the frame and labels are still drawn, and the scale reads 0 to 100.
    if (series && count > 0) {
        // Each sample takes an equal share of the width, so the last one lies one step short of
        // the right edge. Vertically, an axis of 800 to 1100 on a plot 300 pixels high gives one
        // pixel per unit, and a value of 950 lies 150 pixels above the bottom.
        const double sx = static_cast<double>(HrvPlotWidth(plot)) / count;
        const double sy = static_cast<double>(Height(plot)) / (axis.high - axis.low);
        // Shared by the series and the trend, which differ in type and step but use the same
        // vertical scale. Needs n of at least 1, because value(0) is read before the loop.
        auto curve = [&](auto value, int n, double step) {
            std::vector<POINT> points;
            points.reserve(static_cast<std::size_t>(n) + 1);
            // The first sample is entered twice, here and at i = 0, so a series with a single
            // sample still hands Polyline two points.
            points.push_back(POINT{plot.left, static_cast<int>(plot.bottom - (value(0) - axis.low) * sy)});
            for (int i = 0; i < n; ++i) {
                points.push_back(POINT{static_cast<int>(plot.left + i * step),
                                       static_cast<int>(plot.bottom - (value(i) - axis.low) * sy)});
            }
            dc.Polyline(points.data(), static_cast<int>(points.size()));
        };
        oldPen = dc.SelectPen(LogPen{PS_SOLID, f / 2, m_curveColour});
        curve([&](int i) { return static_cast<double>(series[i]); }, count, sx);
        // The trend is drawn over the series, and only for a real detrending order. The axis
        // limits come from the series alone, so trend values do not widen the scale.
        if (order >= 1 && order <= 3 && trend && trendCount > 0) {
            dc.SelectPen(LogPen{PS_SOLID, f / 2, RGB(255, 0, 0)});
            // The count is capped at kMaxIntervals, and the step is worked out from the capped
            // count. The trend thus spans the full plot width even when it has fewer points than
            // the series.
            const int n = std::min(trendCount, CHrvana::kMaxIntervals);
            curve([&](int i) { return static_cast<double>(trend[i]); }, n, static_cast<double>(HrvPlotWidth(plot)) / n);
        }
        // The pen to restore is the one saved before the series was drawn. The old pen returned
        // when the red trend pen is selected is the curve pen and is dropped.
        dc.SelectPen(oldPen);
    }

    // A small gap that grows with the font: a height of 30 gives 2 pixels, and heights under 15
    // give none.
    const int m = dc.CurrentFont().Height / 15;
    HrvPlotPut(dc, QString::number(axis.high), r.left, r.top + 2 * v, r.left + u, r.top + 3 * v, kTopRight);
    HrvPlotPut(dc, QStringLiteral("RR(%1)").arg(m_words.ms), r.left, r.top + 4 * v, r.left + u, r.top + 5 * v, kRight);
    HrvPlotPut(dc, QString::number(axis.low), r.left, r.top + 6 * v, r.left + u, r.top + 7 * v, kBottomRight);
    HrvPlotPut(dc, QStringLiteral("00:00:00"), r.left + u, r.bottom - v + m, r.left + 4 * u, r.bottom, kTopLeft);
    HrvPlotPut(dc, m_words.timeTitle, r.left + u, r.bottom - v + m, r.right, r.bottom, kTopCentre);
    HrvPlotPut(dc, lengthText, r.right - 3 * u, r.bottom - v + m, r.right - 5 * m, r.bottom, kTopRight);
    dc.SelectFont(oldFont);
}

// Splits the width into thirds. The two histograms share one framed panel on the left, and the
// table draws its own frame in the last third. The panel has to be painted first, since its fill
// would cover the histograms.
void CHrvPlot::TimeDomainPanel(DeviceContext& dc, RECT r, const HRV_parameter& p, const HIST_para& hist)
{
    const int f = m_lineWidth;
    const int t = HrvPlotWidth(r) / 3;
    const LogFont oldFont = dc.SelectFont(Font(m_smallSize, false));
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    // The shared panel stops two line widths before the last third, which leaves a visible gap
    // between it and the table.
    Frame(dc, RECT{r.left, r.top, r.right - 2 * f - t, r.bottom}, kPanel, kBorder);
    TitleBar(dc, RECT{r.left + f, r.top + f, r.right - 2 * f - t - f, r.top + Height(r) / 15});
    // Limits the bin count once for both histograms, because each uses it to index its edges and
    // counts.
    const int nbin = std::clamp(hist.binCount, 0, 20);
    Histogram(dc, RECT{r.left, r.top, r.right - 2 * t, r.bottom}, hist.rrEdges, hist.rrCounts, nbin, 100, true);
    Histogram(dc, RECT{r.left + t, r.top, r.right - t, r.bottom}, hist.hrEdges, hist.hrCounts, nbin, 5, false);
    TimeDomainTable(dc, RECT{r.left + 2 * t, r.top, r.right, r.bottom}, p);
    dc.SelectFont(oldFont);
}

// Draws one histogram inside the shared panel. The rr flag selects the axis title and the
// headroom, and it makes the RR histogram alone write the heading that stands for both.
void CHrvPlot::Histogram(DeviceContext& dc, RECT r, const float* edges, const short* counts, int nbin, int step,
                         bool rr)
{
    const int f = m_lineWidth;
    const int g = HrvPlotWidth(r) / 6;
    const int h = Height(r) / 15;
    if (rr) HrvPlotPut(dc, Text("ID_STR_Hist"), r.left + 5 * f, r.top, r.left + 5 * f + 5 * g, r.top + h, kLeft);
    const RECT plot{r.left + 10, r.top + h + 10, r.left + 6 * g - 10, r.top + 14 * h + 10};
    Frame(dc, plot, kPlot, kBorder);

    // The axis is taken from the bin edges. With no bins StepAxis returns 0 to step, so the scale
    // below still has a divisor and the axis labels can be drawn.
    const HrvAxis axis = StepAxis(edges, nbin, step);
    // Ten line widths stay free at the right, because a bar starts at its edge value and extends
    // to the right of it.
    const double sx = static_cast<double>(HrvPlotWidth(plot) - 10 * f) / (axis.high - axis.low);
    int cmax = 0;
    for (int i = 0; i < nbin; ++i)
        cmax = std::max(cmax, static_cast<int>(counts[i]));
    // Adding 10 prevents a division by zero when every count is 0 and keeps the tallest bar below
    // the frame. With a line width of 1, an RR plot 315 pixels high and a top count of 52, the
    // scale is 310 / 62 = 5 pixels per count, so that bar is 260 high.
    const double sy = static_cast<double>(Height(plot) - (rr ? 5 : 2) * f) / (cmax + 10);

    HrvPlotPut(dc, QString::number(axis.low), r.left + 10, r.top + 14 * h, r.left + 3 * g + 10, r.top + 15 * h, kLeft);
    HrvPlotPut(dc, QString::number(axis.high), r.left + 3 * g, r.top + 14 * h, r.left + 6 * g - 10, r.top + 15 * h,
               kRight);
    const QString title = rr ? QStringLiteral("RR(%1)").arg(m_words.ms)
                             : QStringLiteral("%1(beats/%2)").arg(m_words.heartRate, m_words.minute);
    HrvPlotPut(dc, title, r.left + 10, r.top + 14 * h + 10, r.left + 6 * g, r.top + 15 * h + 10, kCentre);

    // Must come before the bar width, which divides by nbin.
    if (nbin <= 0) return;
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_SOLID, kBar});
    const LogPen oldPen = dc.SelectPen(m_defaultPen);
    // The scale times the axis range is the usable width, so each bar fills half of its equal
    // share: 400 pixels and 20 bins give bars 10 pixels wide.
    const int barWidth = static_cast<int>(sx * (axis.high - axis.low) / nbin * 0.5);
    for (int i = 0; i < nbin; ++i) {
        const int x = static_cast<int>(plot.left + (edges[i] - axis.low) * sx);
        dc.Rectangle(x, static_cast<int>(plot.bottom - counts[i] * sy), x + barWidth, plot.bottom);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Uses tenths of the width as columns and fifteenths of the height as rows. The name and unit
// boxes overlap by one column; names are set left and units right, so they share that space.
void CHrvPlot::TimeDomainTable(DeviceContext& dc, RECT r, const HRV_parameter& p)
{
    const int f = m_lineWidth;
    const int u = HrvPlotWidth(r) / 10;
    const int h = Height(r) / 15;
    const int x0 = r.left + 20;
    Frame(dc, r, kPanel, kBorder);
    TitleBar(dc, RECT{r.left + f, r.top + f, r.right - f, r.top + h});
    HrvPlotPut(dc, Text("ID_STR_TDAResult"), r.left + 20, r.top + f, r.right - f, r.top + h, kLeft);
    HrvPlotPut(dc, Text("ID_STR_Para"), x0, r.top + h, x0 + 3 * u, r.top + 2 * h, kLeft);
    HrvPlotPut(dc, Text("ID_STR_Unit"), x0 + 2 * u, r.top + h, x0 + 5 * u, r.top + 2 * h, kRight);
    HrvPlotPut(dc, Text("ID_STR_Value"), x0 + 6 * u, r.top + h, x0 + 9 * u, r.top + 2 * h, kRight);
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, f / 2, kBorder});
    dc.MoveTo(r.left + 10, r.top + 2 * h);
    dc.LineTo(r.right - 10, r.top + 2 * h);
    dc.SelectPen(oldPen);

    auto num = [](double value) { return QString::asprintf("%.2f", value); };
    const QString ms = QStringLiteral("(%1)").arg(m_words.ms);
    const QString perMinute = QStringLiteral("1/%1").arg(m_words.minute);
    const QString count = QStringLiteral("(%1)").arg(m_words.count);
    // Each row is name, unit and value. The count of 12 appears again in the loop below, so adding
    // a row means changing both.
    const QString rows[12][3] = {
        {QStringLiteral("%1 NN").arg(m_words.mean), ms, num(p.meanRR)},
        {QStringLiteral("SDNN"), ms, num(p.SDNN)},
        {QStringLiteral("%1 %2").arg(m_words.mean, m_words.heartRate), perMinute, num(p.meanHR)},
        {m_words.stdhr, perMinute, num(p.STDHR)},
        {QStringLiteral("RMSSD"), ms, num(p.RMSSD)},
        {QStringLiteral("SDSD"), QString(), num(p.SDSD)},
        {QStringLiteral("NN50"), count, QString::number(p.NN50)},
        {QStringLiteral("pNN50"), QStringLiteral("(%)"), num(p.pNN50)},
        {QStringLiteral("NN20"), count, QString::number(p.NN20)},
        {QStringLiteral("pNN20"), QStringLiteral("(%)"), num(p.pNN20)},
        {Text("ID_STR_TriIndex"), QString(), num(p.triIndex)},
        {QStringLiteral("TINN"), ms, num(p.TINN)},
    };
    for (int row = 0; row < 12; ++row) {
        // Rows start below the title bar and the heading row, and the extra 10 pixels keep the
        // first one clear of the rule.
        const int top = r.top + (row + 2) * h + 10;
        HrvPlotPut(dc, rows[row][0], x0, top, x0 + 3 * u, top + h, kLeft);
        HrvPlotPut(dc, rows[row][1], x0 + 2 * u, top, x0 + 5 * u, top + h, kRight);
        HrvPlotPut(dc, rows[row][2], x0 + 6 * u, top, x0 + 9 * u, top + h, kRight);
    }
}

// Shows the same frequencies twice, with the Welch spectrum on the left and the AR spectrum on the
// right, each above its table of band powers. Of the 16 rows, one goes to the title, ten to the
// plot and five to the table.
void CHrvPlot::FrequencyDomainPanel(DeviceContext& dc, RECT r, const HRV_parameter& p, const float* freq,
                                    const float* welch, const float* ar)
{
    const int e = Height(r) / 16;
    const LogFont oldFont = BeginPanel(dc, r, e, "ID_STR_FDAResult");
    LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, kBorder});
    dc.MoveTo(r.left + HrvPlotWidth(r) / 2, r.top + e);
    dc.LineTo(r.left + HrvPlotWidth(r) / 2, r.bottom);
    dc.SelectPen(oldPen);
    // Rounding down to a multiple of 14 keeps both halves inside the panel: a width of 1000 gives
    // 35 * 14 = 490 for each.
    const int half = (HrvPlotWidth(r) / 28) * 14;
    Spectrum(dc, RECT{r.left, r.top + e, r.left + half, r.top + 11 * e}, freq, welch, false);
    SpectralTable(dc, RECT{r.left, r.top + 11 * e, r.left + half, r.top + 16 * e}, &p.fftTP);
    Spectrum(dc, RECT{r.left + half, r.top + e, r.left + 2 * half, r.top + 11 * e}, freq, ar, true);
    SpectralTable(dc, RECT{r.left + half, r.top + 11 * e, r.left + 2 * half, r.top + 16 * e}, &p.arTP);
    dc.SelectFont(oldFont);
}

// Both arrays must hold kSpectrumPoints values, because they are read without a null check or a
// count. Font, text colour and background mode come from the calling panel.
void CHrvPlot::Spectrum(DeviceContext& dc, RECT r, const float* freq, const float* psd, bool ar)
{
    const int f = m_lineWidth;
    // The plot is always 16 columns wide, with one spare column at its right. The AR chart has
    // five label columns at the left instead of four, hence 22 columns in place of 21.
    const int u = HrvPlotWidth(r) / (ar ? 22 : 21);
    const int first = ar ? 5 : 4;
    const int v = Height(r) / 10;
    const int plotColumn = first * u;
    HrvPlotPut(dc, Text(ar ? "ID_STR_ARMSA" : "ID_STR_FFTSA"), r.left, r.top, r.right, r.top + v, kCentre);
    const RECT plot{r.left + plotColumn, r.top + v, r.left + plotColumn + 16 * u, r.top + 8 * v};
    Frame(dc, plot, kPlot, kBorder);

    constexpr int kPoints = CHrvana::kSpectrumPoints;
    float fmin = freq[0];
    float fmax = freq[0];
    for (int i = 1; i < kPoints; ++i) {
        fmin = std::min(fmin, freq[i]);
        fmax = std::max(fmax, freq[i]);
    }
    // An all-zero spectrum or a flat axis still gets a scale.
    const double sx = fmax > fmin ? HrvPlotWidth(plot) / static_cast<double>(fmax - fmin) : 0.0;
    // SpectrumTop returns at least 1, so the division below holds for an empty spectrum too. Five
    // pixels are kept free above the scaled range.
    const int ymax = SpectrumTop(psd, kPoints);
    const double sy = static_cast<double>(Height(plot) - 5) / ymax;

    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, f, RGB(255, 0, 255)});
    static constexpr COLORREF kBandColours[4] = {RGB(220, 100, 90), RGB(200, 200, 50), RGB(30, 30, 250),
                                                 RGB(20, 170, 30)};
    // Counts up as the loop passes the limits at 0.04, 0.15 and 0.4, and indexes kBandColours. The
    // loop must therefore run through the frequencies in rising order.
    int band = 0;
    POINT previous{};
    for (int i = 0; i < kPoints; ++i) {
        // Non-finite and negative values are drawn as 0. The upper limit equals the cap in
        // SpectrumTop, so a clamped value still fits the scale and the cast to int.
        const double value = std::isfinite(psd[i]) ? std::clamp(static_cast<double>(psd[i]), 0.0, 2.0e9) : 0.0;
        const POINT point{static_cast<int>(plot.left + (freq[i] - fmin) * sx),
                          static_cast<int>(plot.bottom - value * sy - f)};
        // Gives the first point a segment of no length instead of a line from the corner of the
        // device.
        if (i == 0) previous = point;
        dc.SelectPen(LogPen{PS_SOLID, f, RGB(255, 0, 255)});
        dc.MoveTo(previous.x, previous.y);
        dc.LineTo(point.x, point.y);
        // Each point also drops a line to the baseline in its band's colour, which together shade
        // the area under the curve.
        dc.SelectPen(LogPen{PS_SOLID, band == 0 ? f : 2, kBandColours[band]});
        dc.MoveTo(point.x, point.y);
        dc.LineTo(point.x, plot.bottom - f);
        previous = point;
        // Updated after drawing, so the point on a limit still has the lower band's colour: the
        // one at 0.04 is drawn as band 0 and the next as band 1.
        band = BandAfterPoint(freq[i], band);
    }
    dc.SelectPen(oldPen);

    const int m = dc.CurrentFont().Height / 15;
    HrvPlotPut(dc, QString::number(ymax), r.left, r.top + v, r.left + plotColumn - m, r.top + 2 * v, kTopRight);
    HrvPlotPut(dc, QStringLiteral("PSD"), r.left, r.top + 4 * v, r.left + plotColumn, r.top + 5 * v, kTopCentre);
    HrvPlotPut(dc, QStringLiteral("(%1*%1/%2)").arg(m_words.ms, m_words.hz), r.left, r.top + 5 * v, r.left + plotColumn,
               r.top + 6 * v, kTopCentre);
    HrvPlotPut(dc, QStringLiteral("0"), r.left, r.top + 7 * v, r.left + plotColumn - m, r.top + 8 * v, kBottomRight);
    // These labels are fixed, three columns per 0.1, and do not follow fmin and fmax. They suit
    // frequencies that run from 0 to 0.5.
    static const char* const kLabels[] = {"0", "0.1", "0.2", "0.3", "0.4"};
    for (int k = 0; k < 5; ++k) {
        const int column = (first + 3 * k) * u;
        HrvPlotPut(dc, QString::fromLatin1(kLabels[k]), r.left + column, r.top + 8 * v + m, r.left + column + 3 * u,
                   r.top + 9 * v, kTopLeft);
    }
    // The box for the last label spans one column on each side of the plot's right edge, so 0.5 is
    // centred on that edge.
    const int last = (first + 15) * u;
    HrvPlotPut(dc, QStringLiteral("0.5"), r.left + last, r.top + 8 * v + m, r.left + last + 2 * u, r.top + 9 * v,
               kTopCentre);
    HrvPlotPut(dc, m_words.freqTitle, r.left, r.top + 9 * v, r.right, r.top + 10 * v, kTopCentre);
}

// Reads seven consecutive floats in the order TP, VLF, LF, HF, LF/HF, LFnorm, HFnorm. The caller
// passes the address of the first member, so the order of these members in HRV_parameter must
// match.
void CHrvPlot::SpectralTable(DeviceContext& dc, RECT r, const float* values)
{
    const int f = m_lineWidth;
    const int c = HrvPlotWidth(r) / 8;
    const int m = Height(r) / 5;
    const int x0 = r.left + HrvPlotWidth(r) / 16;
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, f / 2, kBorder});
    dc.MoveTo(r.left + HrvPlotWidth(r) / 2, r.top + 10);
    dc.LineTo(r.left + HrvPlotWidth(r) / 2, r.bottom - 10);
    dc.SelectPen(oldPen);
    // Columns are an eighth of the width and start a sixteenth in. Column 4 thus begins just right
    // of the dividing line, with the powers in columns 0 to 2 and the ratios in 4 to 6.
    auto cell = [&](int row, int k, const QString& text, uint32_t format) {
        HrvPlotPut(dc, text, x0 + k * c, r.top + row * m, x0 + (k + 1) * c, r.top + (row + 1) * m, format);
    };
    auto num = [](float value) { return QString::asprintf("%.2f", static_cast<double>(value)); };
    static const char* const kBands[] = {"TP", "VLF", "LF", "HF"};
    const QString power = QStringLiteral("%1*%1").arg(m_words.ms);
    for (int row = 0; row < 4; ++row) {
        cell(row, 0, QString::fromLatin1(kBands[row]), kLeft);
        cell(row, 1, num(values[row]), kLeft);
        cell(row, 2, power, kRight);
    }
    static const char* const kRatios[] = {"LF/HF", "LFnorm", "HFnorm"};
    for (int row = 0; row < 3; ++row) {
        cell(row, 4, QString::fromLatin1(kRatios[row]), kLeft);
        // The ratios follow the four powers in the array, so their index starts at 4.
        cell(row, 5, num(values[4 + row]), kRight);
        cell(row, 6, row == 0 ? QString() : QStringLiteral("(%)"), kRight);
    }
}

// Sets and restores its own font, text colour and background mode apart from the font are left as
// set here, so it can be drawn without BeginPanel.
void CHrvPlot::NonlinearTable(DeviceContext& dc, RECT r, const HRV_parameter& p)
{
    const int f = m_lineWidth;
    const int h = Height(r) / 15;
    const RECT box{r.left + f, r.top + 2 * f, r.right - 2 * f, r.bottom - 5 * f};
    const LogFont oldFont = dc.SelectFont(Font(m_smallSize, false));
    dc.SetTextColor(m_textColour);
    dc.SetBkMode(TRANSPARENT);
    Frame(dc, box, kPanel, kBorder);
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, f / 2, kBorder});
    dc.MoveTo(box.left, box.top + h);
    dc.LineTo(box.right, box.top + h);
    dc.SelectPen(oldPen);
    auto num = [](double value) { return QString::asprintf("%.2f", value); };
    auto six = [](double value) { return QString::asprintf("%f", value); };
    // One, two or three texts a row: the first left, the second right, the third right in the row
    // shortened by a third of its width.
    const QString rows[11][3] = {
        {Text("ID_STR_Para"), Text("ID_STR_Unit"), Text("ID_STR_Value")},
        {Text("ID_STR_RPA"), {}, {}},
        {QStringLiteral("Lmean"), QStringLiteral("(beats)"), num(p.Lmean)},
        {QStringLiteral("LMax"), QStringLiteral("(beats)"), FormatLMax(p.LMax)},
        {QStringLiteral("REC"), QStringLiteral("(%)"), num(p.REC)},
        {QStringLiteral("DET"), QStringLiteral("(%)"), num(p.DET)},
        {QStringLiteral("ShanEn"), num(p.ShanEn), {}},
        {Text("ID_STR_Other"), {}, {}},
        {Text("ID_STR_ApEn"), six(p.ApEn), {}},
        {Text("ID_STR_SampEn"), six(p.SampEn), {}},
        {Text("ID_STR_CorrD"), num(p.CorrD), {}},
    };
    // The limit must match the 11 rows above. A figure without a unit is stored as the second
    // text, so ApEn is printed at the right edge, where other rows show "(beats)" or "(%)".
    for (int row = 0; row < 11; ++row) {
        RECT cell{box.left + 30, box.top + row * h, box.right - 60, box.top + (row + 1) * h};
        HrvPlotPut(dc, rows[row][0], cell.left, cell.top, cell.right, cell.bottom, kLeft);
        if (!rows[row][1].isEmpty()) HrvPlotPut(dc, rows[row][1], cell.left, cell.top, cell.right, cell.bottom, kRight);
        if (!rows[row][2].isEmpty()) {
            // With a cell 300 pixels wide, the value ends 100 pixels before the right edge, which
            // leaves that space for the unit.
            HrvPlotPut(dc, rows[row][2], cell.left, cell.top, cell.right - HrvPlotWidth(cell) / 3, cell.bottom, kRight);
        }
    }
    dc.SelectFont(oldFont);
}

// Paints the panel first and then its thirds: Poincaré plot, DFA plot and table. The two plots
// never select a font themselves and rely on the one BeginPanel has set, so it is put back only
// after the last third.
void CHrvPlot::NonlinearPanel(DeviceContext& dc, RECT r, const HRV_parameter& p, const DFA_para& dfa, const short* x,
                              const short* y, int pairs)
{
    const int t = HrvPlotWidth(r) / 3;
    const int h = Height(r) / 15;
    const LogFont oldFont = BeginPanel(dc, r, h, "ID_STR_NLAResult");
    PoincarePlot(dc, RECT{r.left, r.top + h, r.right - 2 * t, r.bottom}, p, x, y, pairs);
    DfaPlot(dc, RECT{r.left + t, r.top + h, r.right - t, r.bottom}, p, dfa);
    NonlinearTable(dc, RECT{r.left + 2 * t, r.top + h, r.right, r.bottom}, p);
    dc.SelectFont(oldFont);
}

// Plots each xs value against its ys partner, with the mean point, an ellipse and two arrows on
// top. The grid has 17 columns and 15 rows: four columns of labels, a plot 12 columns by 8 rows,
// and the figures in rows 11 to 13.
void CHrvPlot::PoincarePlot(DeviceContext& dc, RECT r, const HRV_parameter& p, const short* xs, const short* ys,
                            int pairs)
{
    const int f = m_lineWidth;
    const int u = HrvPlotWidth(r) / 17;
    const int h = Height(r) / 15;
    const int x0 = r.left + 2 * f;
    const int y0 = r.top + 2 * f;
    Frame(dc, RECT{x0, y0, r.right - f, r.bottom - 5 * f}, kPanel, kBorder);
    HrvPlotPut(dc, Text("ID_STR_PPA"), x0, y0, r.right - f, y0 + h, kCentre);
    const RECT plot{x0 + 4 * u, y0 + h, x0 + 16 * u, y0 + 9 * h};
    Frame(dc, plot, kPlot, kBorder);

    // A missing array counts as no pairs, and at most 900 pairs are drawn. Both axes and the means
    // use this limited count.
    const int n = (xs && ys) ? std::clamp(pairs, 0, 900) : 0;
    const HrvAxis ax = PoincareAxis(xs, n);
    const HrvAxis ay = PoincareAxis(ys, n);
    // Each direction has its own scale, and PoincareAxis guarantees a range of at least 20, so
    // neither division can hit zero.
    const double sx = static_cast<double>(HrvPlotWidth(plot)) / (ax.high - ax.low);
    const double sy = static_cast<double>(Height(plot)) / (ay.high - ay.low);
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int j = 0; j < n; ++j) {
        sumX += xs[j];
        sumY += ys[j];
    }
    // Without pairs the centre falls in the middle of the default axis, at 10, and the ellipse and
    // arrows are still drawn there.
    const int meanX = n > 0 ? static_cast<int>(sumX / n) : (ax.low + ax.high) / 2;
    const int meanY = n > 0 ? static_cast<int>(sumY / n) : (ay.low + ay.high) / 2;
    auto px = [&](double v) { return static_cast<int>(plot.left + (v - ax.low) * sx); };
    auto py = [&](double v) { return static_cast<int>(plot.bottom - (v - ay.low) * sy); };

    const LogPen pointPen{PS_SOLID, f / 2, RGB(10, 10, 10)};
    LogPen oldPen = dc.SelectPen(pointPen);
    // The null brush turns the points into rings and keeps the ellipse from covering the points
    // drawn before it.
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    for (int j = 0; j < n; ++j)
        dc.Ellipse(px(xs[j]) - f, py(ys[j]) - f, px(xs[j]) + f, py(ys[j]) + f);
    const int cx = px(meanX);
    const int cy = py(meanY);
    dc.Ellipse(cx - f, cy - f, cx + f, cy + f);

    // The ellipse and its axes lie along the line of identity: drawn in a frame turned by 45 degrees
    // about the centre. Half-axes are the square roots of SD2 and SD1 in plot units.
    int a = static_cast<int>(std::sqrt(std::max(0.0f, p.SD2)) * sx);
    // The max turns a negative or NaN figure into 0 before the root, so the cast to int gets a
    // finite number.
    int b = static_cast<int>(std::sqrt(std::max(0.0f, p.SD1)) * sy);
    // A half-axis that truncates to 0 pixels is drawn one line width long, so the ellipse and its
    // coloured arms do not vanish.
    if (a == 0) a = f;
    if (b == 0) b = f;
    QPainter* painter = dc.Painter();
    // Saved so that it can be restored exactly. If the context has no painter, the ellipse and
    // arrows are drawn without the turn.
    const QTransform before = painter ? painter->worldTransform() : QTransform();
    if (painter) {
        // QTransform applies these steps to a point in reverse: move the centre to the origin,
        // rotate, move back, so the centre stays in place. With y pointing down, the negative
        // angle swings the horizontal axis up to the right. Passing true adds the turn to any
        // transform already set.
        QTransform turn;
        turn.translate(cx, cy);
        turn.rotateRadians(-0.7853975);
        turn.translate(-cx, -cy);
        painter->setWorldTransform(turn, true);
    }
    dc.SelectPen(LogPen{PS_SOLID, f, RGB(255, 255, 0)});
    dc.Ellipse(cx - a, cy - b, cx + a, cy + b);
    dc.SelectPen(pointPen);
    // In the turned frame the first arrow reaches five columns to each side of the centre and the
    // second three rows. Their lengths depend on the layout, not on SD1 or SD2.
    dc.MoveTo(cx - 5 * u, cy);
    dc.LineTo(cx + 5 * u, cy);
    dc.LineTo(cx + 5 * u - 3 * f, cy - 3 * f);
    dc.MoveTo(cx + 5 * u, cy);
    dc.LineTo(cx + 5 * u - 3 * f, cy + 3 * f);
    dc.MoveTo(cx, cy + 3 * h);
    dc.LineTo(cx, cy - 3 * h);
    dc.LineTo(cx - 3 * f, cy - 3 * h + 3 * f);
    dc.MoveTo(cx, cy - 3 * h);
    dc.LineTo(cx + 3 * f, cy - 3 * h + 3 * f);
    dc.SelectPen(LogPen{PS_SOLID, f, RGB(255, 0, 0)});
    // The red arm is the half-axis taken from SD2. The green one after it runs at right angles and
    // is taken from SD1.
    dc.MoveTo(cx, cy);
    dc.LineTo(cx + a, cy);
    dc.SelectPen(LogPen{PS_SOLID, f, RGB(0, 255, 0)});
    dc.MoveTo(cx, cy);
    dc.LineTo(cx, cy - b);
    // Has to come before the labels, which would otherwise be tilted too, as would whatever is
    // painted next on the same painter.
    if (painter) painter->setWorldTransform(before);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);

    const int m = dc.CurrentFont().Height / 15;
    // These two labels use unturned coordinates at fixed offsets from the centre, so they stay
    // upright near the arrows.
    HrvPlotPut(dc, QStringLiteral("SD2"), cx + 2 * u, cy - 2 * h, cx + 5 * u, cy + h, kLeft);
    HrvPlotPut(dc, QStringLiteral("SD1"), cx - u, cy - 3 * h, cx + 3 * u, cy, kLeft);
    HrvPlotPut(dc, QString::number(ay.high), x0, y0 + h, x0 + 4 * u - m, y0 + 2 * h, kTopRight);
    HrvPlotPut(dc, QStringLiteral("RR(n+1)"), x0, y0 + 4 * h, x0 + 4 * u - m, y0 + 5 * h, kRight);
    HrvPlotPut(dc, QString::number(ay.low), x0, y0 + 8 * h, x0 + 4 * u - m, y0 + 9 * h, kBottomRight);
    HrvPlotPut(dc, QString::number(ax.low), x0 + 4 * u, y0 + 9 * h + m, x0 + 7 * u, y0 + 10 * h, kTopLeft);
    HrvPlotPut(dc, QString::number(ax.high), x0 + 13 * u, y0 + 9 * h + m, x0 + 16 * u, y0 + 10 * h, kTopRight);
    HrvPlotPut(dc, QStringLiteral("RR(n)"), x0 + 4 * u, y0 + 9 * h, x0 + 16 * u, y0 + 10 * h,
               DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    const QString ms = QStringLiteral("(%1)").arg(m_words.ms);
    const QString rows[3][3] = {{QStringLiteral("SD1"), QString::asprintf("%.2f", static_cast<double>(p.SD1)), ms},
                                {QStringLiteral("SD2"), QString::asprintf("%.2f", static_cast<double>(p.SD2)), ms},
                                {QStringLiteral("Parea"), QString::asprintf("%.2f", static_cast<double>(p.Parea)), {}}};
    for (int k = 0; k < 3; ++k) {
        const int top = y0 + (11 + k) * h;
        HrvPlotPut(dc, rows[k][0], x0 + 4 * u, top, x0 + 8 * u, top + h, kLeft);
        HrvPlotPut(dc, rows[k][1], x0 + 7 * u, top, x0 + 11 * u, top + h, kRight);
        HrvPlotPut(dc, rows[k][2], x0 + 12 * u, top, x0 + 16 * u, top + h, kRight);
    }
}

// Draws two groups of points with one fitted line each, on a common scale. The grid is the same as
// in PoincarePlot, with the two alpha values in rows 11 and 12.
void CHrvPlot::DfaPlot(DeviceContext& dc, RECT r, const HRV_parameter& p, const DFA_para& dfa)
{
    const int f = m_lineWidth;
    const int u = HrvPlotWidth(r) / 17;
    const int h = Height(r) / 15;
    const int x0 = r.left + f;
    const int y0 = r.top + 2 * f;
    const int x1 = r.right - f;
    const int y1 = r.bottom - 5 * f;
    Frame(dc, RECT{x0, y0, x1, y1}, kPanel, kBorder);
    HrvPlotPut(dc, Text("ID_STR_DFA"), x0, y0, x1, y0 + h, kCentre);
    const RECT plot{x0 + 4 * u, y0 + h, x0 + 16 * u, y0 + 9 * h};
    Frame(dc, plot, kPlot, kBorder);

    // Both counts are limited to 0 to 100 before they index the arrays, here and in the dots and
    // fit lines.
    const int n1 = std::clamp(dfa.count1, 0, 100);
    const int n2 = std::clamp(dfa.count2, 0, 100);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    // The first point seeds the range, so the initial zeros do not stretch the scale towards the
    // origin. Both groups go through here before the scale is computed.
    auto take = [&](const float* xs, const float* ys, int n) {
        for (int i = 0; i < n; ++i) {
            if (!any) {
                xmin = xmax = xs[i];
                ymin = ymax = ys[i];
                any = true;
            }
            xmin = std::min<double>(xmin, xs[i]);
            xmax = std::max<double>(xmax, xs[i]);
            ymin = std::min<double>(ymin, ys[i]);
            ymax = std::max<double>(ymax, ys[i]);
        }
    };
    take(dfa.logN1, dfa.logF1, n1);
    take(dfa.logN2, dfa.logF2, n2);
    // The margin keeps the outer points off the frame and the divisors at 0.2 or more, even with
    // one point or none. An x range of 1.4 to 4.2 becomes 1.3 to 4.3, which is 100 pixels per unit
    // on a plot 300 wide.
    xmin -= 0.1;
    xmax += 0.1;
    ymin -= 0.1;
    ymax += 0.1;
    const double sx = HrvPlotWidth(plot) / (xmax - xmin);
    const double sy = Height(plot) / (ymax - ymin);
    auto px = [&](double v) { return static_cast<int>(plot.left + (v - xmin) * sx); };
    auto py = [&](double v) { return static_cast<int>(plot.bottom - (v - ymin) * sy); };

    LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, f / 2, RGB(10, 10, 10)});
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    auto dots = [&](const float* xs, const float* ys, int n) {
        for (int i = 0; i < n; ++i)
            dc.Ellipse(px(xs[i]) - f, py(ys[i]) - f, px(xs[i]) + f, py(ys[i]) + f);
    };
    dots(dfa.logN1, dfa.logF1, n1);
    dots(dfa.logN2, dfa.logF2, n2);
    // Joins the fitted values at the first and last x of the group, so only the two ends are
    // needed. The x values must be in order, or the line would not span the group.
    auto fit = [&](const float* xs, int n, float first, float last, COLORREF colour, int width, const char* name,
                   uint32_t format) {
        // An empty group has no first or last element to read.
        if (n <= 0) return;
        dc.SelectPen(LogPen{PS_SOLID, width, colour});
        dc.MoveTo(px(xs[0]), py(first));
        const int ex = px(xs[n - 1]);
        const int ey = py(last);
        dc.LineTo(ex, ey);
        // The name is placed beside the end of its line. Each call passes its own alignment: r1
        // sits at the bottom of the box and r2 in the middle.
        HrvPlotPut(dc, QString::fromLatin1(name), ex - 2 * u, ey, ex, ey + h, format);
    };
    fit(dfa.logN1, n1, dfa.fit1First, dfa.fit1Last, RGB(255, 0, 0), f / 2, "r1", DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    fit(dfa.logN2, n2, dfa.fit2First, dfa.fit2Last, RGB(0, 255, 0), 2, "r2", kLeft);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);

    const int m = dc.CurrentFont().Height / 15;
    auto one = [](double v) { return QString::asprintf("%.1f", v); };
    // The labels show the range with its margin of 0.1 included, not the smallest and largest data
    // values.
    HrvPlotPut(dc, one(ymax), x0, y0 + h, x0 + 4 * u - m, y0 + 2 * h, kTopRight);
    HrvPlotPut(dc, QStringLiteral("ln(F(n))"), x0, y0 + 4 * h, x0 + 4 * u - m, y0 + 5 * h, kRight);
    HrvPlotPut(dc, one(ymin), x0, y0 + 8 * h, x0 + 4 * u - m, y0 + 9 * h, kBottomRight);
    HrvPlotPut(dc, one(xmin), x0 + 4 * u, y0 + 9 * h + m, x0 + 7 * u, y0 + 10 * h, kTopLeft);
    HrvPlotPut(dc, one(xmax), x0 + 13 * u, y0 + 9 * h + m, x0 + 16 * u, y0 + 10 * h, kTopRight);
    HrvPlotPut(dc, QStringLiteral("ln(n)(beats)"), x0 + 4 * u, y0 + 9 * h, x0 + 16 * u, y0 + 10 * h,
               DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    HrvPlotPut(dc, QStringLiteral("DFA:alpha1"), x0 + 6 * u, y0 + 11 * h, x0 + 11 * u, y0 + 12 * h, kLeft);
    HrvPlotPut(dc, QString::asprintf("%f", static_cast<double>(p.alpha1)), x0 + 11 * u, y0 + 11 * h, x0 + 16 * u,
               y0 + 12 * h, kLeft);
    HrvPlotPut(dc, QStringLiteral("DFA:alpha2"), x0 + 6 * u, y0 + 12 * h, x0 + 11 * u, y0 + 13 * h, kLeft);
    HrvPlotPut(dc, QString::asprintf("%f", static_cast<double>(p.alpha2)), x0 + 11 * u, y0 + 12 * h, x0 + 16 * u,
               y0 + 13 * h, kLeft);
}
