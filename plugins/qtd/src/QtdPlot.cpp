// The twelve-lead screen plot of the QT-dispersion dialog and its results panel.
#include <VelmoraQTd/QtdPlot.h>

#include <PluginFrame/HeartMarker.h>
#include <PluginFrame/PluginTexts.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace qtddlg {

namespace {

// Draws the screen plot in one pass: white ground, grid, calibration pulses and caption, then
// traces, beat markers, ruler and QT marks when the record and speed allow a time scale. The pass
// reads speed, gain, scroll position and cursor samples from the shared view. It writes back the
// number of samples shown and the crossing zones, which tie each cursor to a height on its trace.
// The returned layout holds the scale and origin used, so positions can be turned back into
// samples. The results panel is separate and takes its rows from IndexLines, as the printed report
// does.
constexpr COLORREF kQtdPlotGrid5 = RGB(157, 194, 239);
constexpr COLORREF kQtdPlotGrid1 = RGB(206, 225, 240);
constexpr COLORREF kQtdPlotTrace = RGB(0, 0, 200);
constexpr COLORREF kQtdPlotQt = RGB(0, 128, 0);
constexpr COLORREF kQtdPlotMark = RGB(0, 0, 117);
constexpr COLORREF kQtdPlotMarkerGrey = RGB(190, 190, 190);
constexpr COLORREF kQtdPlotMarkerRed = RGB(255, 0, 0);
constexpr COLORREF kQtdPlotRuler = RGB(255, 0, 128);
constexpr COLORREF kQtdPanelFill = RGB(240, 247, 255);
constexpr COLORREF kQtdPanelFrame = RGB(14, 109, 199);
constexpr COLORREF kQtdPanelTitle = RGB(204, 225, 254);

int QtdPlotFrames(const ECGRECORD& record)
{
    // A count that reads as negative in 32 bits becomes 0 and a larger one stops at
    // kEcgRecordMaxFrames, so every sample index checked against this result stays below that
    // limit.
    return std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
}

LogFont QtdPlotFont(int points, int dpi, const QString& language, bool bold = false)
{
    LogFont font;
    font.Height = plugin::PluginFontHeight(points, dpi, language);
    font.Weight = bold ? FW_BOLD : FW_NORMAL;
    font.Face = QStringLiteral("Arial");
    return font;
}

void QtdPlotLine(DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

}  // namespace

CQTdPlot::~CQTdPlot() = default;

// Panel and report both print these rows in this order, so a row added here shows up in both. The
// QTc rows reuse the lead names of the QT rows, because one RR corrects all leads and the extremes
// are taken from the same two QT values. QTdr, CQTd and CQTcd are percentages, the rest
// milliseconds.
std::vector<IndexLine> IndexLines(const QtdResults& r, const QString& rrLabel, const QString& language)
{
    const QString unit = QtdUnit(language);
    auto ms = [&unit](int v) { return QString::number(v) + unit; };
    auto pc = [](int v) { return QString::number(v) + QLatin1Char('%'); };
    return {
        {rrLabel + QLatin1Char(':'), ms(r.rr)},
        {QStringLiteral("QTmax(%1):").arg(r.qtMaxLead), ms(r.qtMax)},
        {QStringLiteral("QTmin(%1):").arg(r.qtMinLead), ms(r.qtMin)},
        {QStringLiteral("QTd:"), ms(r.qtd)},
        {QStringLiteral("QTcmax(%1):").arg(r.qtMaxLead), ms(r.qtcMax)},
        {QStringLiteral("QTcmin(%1):").arg(r.qtMinLead), ms(r.qtcMin)},
        {QStringLiteral("QTcd:"), ms(r.qtcd)},
        {QStringLiteral("QTdr:"), pc(r.qtdr)},
        {QStringLiteral("AdQTd:"), ms(r.adQtd)},
        {QStringLiteral("SDQT:"), ms(r.sdQt)},
        {QStringLiteral("CQTd:"), pc(r.cQtd)},
        {QStringLiteral("SDQTc:"), ms(r.sdQtc)},
        {QStringLiteral("CQTcd:"), pc(r.cQtcd)},
    };
}

namespace {

// One drawing of the twelve leads, step by step; the scales are computed once.
class QtdScreenPass {
public:
    // Holds references to the record, the view and the language, so the pass must not outlive the
    // call that made it. The pixel scales are copied from the view and stay fixed for the whole
    // drawing.
    QtdScreenPass(DeviceContext& dc, RECT client, const ECGRECORD& record, QtdView& view, const QString& language)
        : dc_(dc),
          c_(client),
          record_(record),
          view_(view),
          language_(language),
          px_(view.px),
          py_(view.py),
          rate_(record.sampleRate),
          frames_(QtdPlotFrames(record)),
          dpi_(dc.GetDeviceCaps(LOGPIXELSY)),
          russian_(plugin::IsRussian(language))
    {
    }

    QtdPlotLayout Draw()
    {
        // Cleared before any early return: a plot that cannot be drawn must not leave zones of an
        // earlier drawing behind.
        for (auto& cursor : view_.zones)
            cursor.fill(CrossingZone{});
        dc_.FillSolidRect(c_, RGB(255, 255, 255));
        const int w = c_.right - c_.left, h = c_.bottom - c_.top;
        // A step of 0 pixels would keep the grid loops from ever ending. Nothing has been selected
        // into the context yet, so there is nothing to restore here.
        if (px_ <= 0 || py_ <= 0 || w <= 0 || h <= 0) return out_;
        const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotGrid5});
        const LogFont oldFont = dc_.CurrentFont();
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_SOLID, kQtdPlotMarkerGrey});
        const int oldMode = dc_.SetBkMode(TRANSPARENT);
        // Twelve rows plus half a row of room under the last baseline, below a 20-pixel strip at
        // the top. A height of 645 gives rows of 50, baselines from 70 to 620 and 25 pixels left
        // over.
        row_ = static_cast<int>((h - 20) / 12.5);
        out_.rowHeight = row_;
        out_.baseline1 = Baseline(0);
        Grid();
        Calibration();
        Caption();
        // The steps inside divide by the rate and by the pixels per sample; without a rate, frames
        // or speed only the grid, the pulses and the caption appear.
        if (rate_ > 0 && frames_ > 0 && view_.speed > 0) {
            // Pixels per sample: 5 pixels per mm at 50 mm/s and 500 samples per second give 5 /
            // (500 / 50) = 0.5.
            pps_ = px_ / (rate_ / static_cast<double>(view_.speed));
            s0_ = view_.scrollPos * view_.scrollUnit;
            o_ = c_.left + 5 * px_;
            // Samples that fit to the right of the 5 mm pulse: a width of 1025 with 5 pixels per
            // mm and 0.5 pixels per sample gives 2000. The scroll offset is not taken off here, so
            // a loop over n_ must still check each sample against the frame count.
            n_ = std::min(frames_, std::max(0, static_cast<int>((w - 5 * px_) / pps_)));
            view_.shownSamples = n_;
            out_.origin = o_;
            out_.firstSample = s0_;
            out_.shown = n_;
            out_.perSample = pps_;
            // Must be known before Traces, which colours the QT stretch and sets the crossing
            // zones only when marks are allowed. QtMarks in turn reads those zones and has to come
            // after Traces.
            out_.marks = QtMarksAllowed(frames_, rate_, view_.rCount, view_.onsetCount, view_.endCount);
            Traces();
            BeatMarkers();
            Ruler();
            if (out_.marks) QtMarks();
        }
        dc_.SetBkMode(oldMode);
        dc_.SelectBrush(oldBrush);
        dc_.SelectFont(oldFont);
        dc_.SelectPen(oldPen);
        return out_;
    }

private:
    int Baseline(int lead) const { return c_.top + 20 + (lead + 1) * row_; }
    // Truncates the same product as Traces does, so a cursor stroke falls on the very column of
    // its sample.
    int XOf(int sample) const { return o_ + static_cast<int>(pps_ * (sample - s0_)); }

    // A dot at every millimetre, a line every 5 mm.
    void Grid()
    {
        for (int x = c_.left; x < c_.right; x += px_) {
            for (int y = c_.top; y < c_.bottom; y += py_)
                dc_.SetPixel(x, y, kQtdPlotGrid1);
        }
        dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotGrid5});
        for (int x = c_.left; x < c_.right; x += 5 * px_)
            QtdPlotLine(dc_, x, c_.top, x, c_.bottom);
        for (int y = c_.top; y < c_.bottom; y += 5 * py_)
            QtdPlotLine(dc_, c_.left, y, c_.right, y);
    }

    // The 1-mV pulse and the name of each lead.
    void Calibration()
    {
        dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        dc_.SelectFont(QtdPlotFont(11, dpi_, language_));
        dc_.SetTextColor(RGB(0, 0, 0));
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const int base = Baseline(k);
            // The pulse is one millivolt high: at 10 mm/mV and 4 pixels per mm it rises 40 pixels.
            // Its 5 mm width is the margin that the trace origin leaves free.
            const int up = base - view_.gain * py_;
            const POINT pulse[] = {{c_.left, base},         {c_.left + px_, base},     {c_.left + px_, up},
                                   {c_.left + 4 * px_, up}, {c_.left + 4 * px_, base}, {c_.left + 5 * px_, base}};
            dc_.Polyline(pulse, 6);
            RECT name{c_.left + 4 * px_, up, c_.left + 11 * px_, base};
            dc_.DrawText(QtdLeadNames()[static_cast<std::size_t>(k)], name,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    void Caption()
    {
        dc_.SelectFont(QtdPlotFont(12, dpi_, language_));
        dc_.SetTextColor(RGB(0, 0, 255));
        RECT box{c_.left, c_.top + 10 * py_, c_.right - 8 * px_, c_.top + 20 * py_};
        dc_.DrawText(SpeedGainCaption(view_.gain, view_.speed, language_), box,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    // The twelve traces, the committed QT stretch in green; the crossing zones of the live cursors.
    void Traces()
    {
        // Pixels per count: 4 pixels per mm, 10 mm/mV and 200 counts per mV give 0.2, so 100
        // counts rise 20 pixels. Without a valid count scale the factor is 0 and the traces run
        // flat on their baselines.
        const double z =
            record_.countsPerMillivolt > 0 ? static_cast<double>(py_) * view_.gain / record_.countsPerMillivolt : 0.0;
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const std::size_t lead = static_cast<std::size_t>(k);
            const int base = Baseline(k);
            bool inQt = false;
            dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotTrace});
            for (int i = 0; i < n_; ++i) {
                const int f = s0_ + i;
                // Near the end of the recording fewer than n_ samples remain; the trace then stops
                // short of the right edge.
                if (f < 0 || f >= frames_) break;
                const int x = o_ + static_cast<int>(i * pps_);
                const int y = base - static_cast<int>(LeadValue(record_.samples[f], k) * z);
                // Colour follows the committed onset and end, while the zones below follow the
                // live ones, so during a drag the stroke can stand apart from the green stretch.
                const bool qt = out_.marks && f >= view_.onset && f <= view_.end[lead];
                // The pen changes only at the borders of the stretch, not at each sample. The
                // current position survives the change, so the trace stays joined.
                if (qt != inQt) {
                    dc_.SelectPen(LogPen{PS_SOLID, qt ? 2 : 1, qt ? kQtdPlotQt : kQtdPlotTrace});
                    inQt = qt;
                }
                if (i == 0)
                    dc_.MoveTo(x, y);
                else
                    dc_.LineTo(x, y);
                // Cursors that are not drawn cannot be picked up: their zones stay unset.
                if (!out_.marks) continue;
                // Row 0 is the onset, which all leads share and which therefore gets a zone on
                // each trace. Row lead + 1 is the end of that one lead, with a zone on its own
                // trace only.
                if (f == view_.liveOnset) view_.zones[0][lead] = CrossingZone{true, y - 10, y + 10};
                if (f == view_.liveEnd[lead]) view_.zones[lead + 1][lead] = CrossingZone{true, y - 10, y + 10};
            }
        }
    }

    // Heart markers with heart rate and RR above each beat but the first and the last.
    void BeatMarkers()
    {
        dc_.SelectFont(QtdPlotFont(10, dpi_, language_));
        dc_.SetTextColor(RGB(0, 0, 0));
        dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotMarkerGrey});
        // Starting at 1 guarantees the earlier beat that the RR below needs.
        for (int j = 1; j + 1 < view_.rCount; ++j) {
            const int r = view_.r[static_cast<std::size_t>(j)];
            if (r < s0_ || r >= s0_ + n_) continue;
            const int x = c_.left + static_cast<int>(static_cast<double>(r - s0_) * view_.speed * px_ / rate_);
            dc_.SelectBrush(LogBrush{BS_SOLID, view_.selectedBeat == j ? kQtdPlotMarkerRed : kQtdPlotMarkerGrey});
            plugin::DrawHeartMarker(dc_, x + 22, c_.top + 24);
            // RR in whole milliseconds: beats at samples 1000 and 1400 at 500 per second are 800
            // ms apart, shown as 60000 / 800 = 75. With an RR of 0 the rate is left out, as it
            // would divide by zero.
            const int rr = (r - view_.r[static_cast<std::size_t>(j - 1)]) * 1000 / rate_;
            if (rr > 0) dc_.TextOut(x - 5, c_.top + 9, QString::number(60000 / rr));
            dc_.TextOut(x - 10, c_.top + 29, QString::number(rr));
        }
    }

    // A short tick every 0.1 s along the bottom; a long one with the seconds since the start of
    // the recording at every whole second.
    void Ruler()
    {
        dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdPlotRuler});
        dc_.SelectFont(QtdPlotFont(11, dpi_, language_, true));
        dc_.SetTextColor(kQtdPlotRuler);
        const int t10 = static_cast<int>(px_ * view_.speed / 10);
        const int end = o_ + static_cast<int>(n_ * px_ * view_.speed / rate_);
        // At very small scales the step truncates to 0 and the loop would never move on, so the
        // short ticks are dropped.
        if (t10 > 0) {
            for (int x = o_; x <= end; x += t10) {
                QtdPlotLine(dc_, x, c_.bottom - 1, x, c_.bottom - 11);
                out_.ruler.push_back(RulerTick{x, false, {}});
            }
        }
        // Rounds up to the first whole second at or after the left edge: with 500 samples per
        // second and a first sample of 750, (750 + 499) / 500 = 2, so the first long tick stands
        // at sample 1000.
        for (int second = (s0_ + rate_ - 1) / rate_; second * rate_ <= s0_ + n_; ++second) {
            const int x = XOf(second * rate_);
            if (x > end) break;
            QtdPlotLine(dc_, x, c_.bottom - 1, x, c_.bottom - 21);
            const QString label = QString::number(second) + (russian_ ? QStringLiteral("с") : QStringLiteral("s"));
            RECT box{x + 2, c_.bottom - 30, x + 52, c_.bottom};
            dc_.DrawText(label, box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            out_.ruler.push_back(RulerTick{x, true, label});
        }
    }

    // A stroke over each crossing zone of the live cursors.
    void QtMarks()
    {
        dc_.SelectPen(LogPen{PS_SOLID, 2, kQtdPlotMark});
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const std::size_t lead = static_cast<std::size_t>(k);
            const CrossingZone& onset = view_.zones[0][lead];
            const CrossingZone& end = view_.zones[lead + 1][lead];
            // A zone is set only if its sample was drawn on this lead, so cursors scrolled out of
            // view get no stroke.
            if (onset.set) QtdPlotLine(dc_, XOf(view_.liveOnset), onset.top, XOf(view_.liveOnset), onset.bottom);
            if (end.set) QtdPlotLine(dc_, XOf(view_.liveEnd[lead]), end.top, XOf(view_.liveEnd[lead]), end.bottom);
        }
    }

    DeviceContext& dc_;
    RECT c_;
    const ECGRECORD& record_;
    QtdView& view_;
    const QString& language_;
    int px_, py_, rate_, frames_, dpi_;
    bool russian_;
    int row_ = 0;
    double pps_ = 0.0;
    int s0_ = 0, o_ = 0, n_ = 0;
    QtdPlotLayout out_;
};

}  // namespace

// The method is const for the plot object but not for the view: each call rewrites view.zones and,
// once a time scale exists, view.shownSamples.
QtdPlotLayout CQTdPlot::DrawScreen(DeviceContext& dc, RECT client, const ECGRECORD& record, QtdView& view,
                                   const QString& language) const
{
    return QtdScreenPass(dc, client, record, view, language).Draw();
}

void CQTdPlot::DrawPanel(DeviceContext& dc, RECT r, const QtdResults& results, const QString& heading,
                         const QString& rrLabel, const QString& language) const
{
    // The height is split into 32 parts: the title band takes one and a half, each index row one.
    // A panel 640 high has rows of 20 and a band of 30, so the first row starts 30 below the top.
    const int h = (r.bottom - r.top) / 32;
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(r, kQtdPanelFill);
    dc.FrameRect(r, kQtdPanelFrame);
    const RECT band{r.left, r.top, r.right, r.top + static_cast<int>(1.5 * h)};
    dc.FillSolidRect(band, kQtdPanelTitle);
    dc.FrameRect(band, kQtdPanelFrame);
    dc.SetTextColor(RGB(0, 0, 0));
    const LogFont oldFont = dc.SelectFont(QtdPlotFont(15, dpi, language));
    RECT title = band;
    dc.DrawText(heading, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectFont(QtdPlotFont(10, dpi, language));
    int y = band.bottom;
    // Label and value are joined without a gap; any space between them has to come from the
    // strings themselves.
    for (const IndexLine& line : IndexLines(results, rrLabel, language)) {
        RECT box{r.left + 13, y, r.right, y + h};
        dc.DrawText(line.label + line.value, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += h;
    }
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}

}  // namespace qtddlg
