// The heart-rate turbulence printed page, one page in landscape.
#include <VelmoraHRT/HrtReport.h>
#include <VelmoraHRT/PublicBase.h>

#include <PluginFrame/PrintBarCode.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// Draws one report page onto a device context and records where each part landed. PrintHrtReport
// copies the view state, replaces its scale with the printer's, and hands the copy to a page
// painter. The bar code is drawn first on the untouched page; the header then shrinks the page
// rectangle, and the tachogram, the results beside it and the ECG strips beneath it are laid out
// in what remains. The painter's methods share the copied view, so a strip method must set the
// strip width before it draws a trace. The finished layout is returned and also kept for
// LastHrtReportLayout.
constexpr uint32_t kHrtReportLine = DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kHrtReportBlack = RGB(0, 0, 0);

// The object is created on the first call and never deleted, so a reference to it stays valid
// until the process ends, even while other statics are being destroyed.
HrtReportLayout& HrtReportLastLayout()
{
    static HrtReportLayout* layout = new HrtReportLayout();
    return *layout;
}

int HrtReportWidth(const RECT& r)
{
    return r.right - r.left;
}
int HrtReportHeight(const RECT& r)
{
    return r.bottom - r.top;
}

// Holds references to the device context, view and inputs, so it must not outlive them. The view
// is not const because the strip methods store their gain, strip width and row height in it.
class HrtReportPage {
public:
    HrtReportPage(DeviceContext& dc, HrtViewState& view, const HrtReportInputs& in) : dc_(dc), view_(view), in_(in) {}

    // Arial of `points` on the printer (one unit taller in Russian).
    LogFont Font(int points, bool bold, int escapement = 0) const
    {
        LogFont f;
        // Converts points to device pixels; adding 36, half of 72, rounds to the nearest pixel.
        // Ten points at 300 dpi give (3000 + 36) / 72 = 42.
        f.Height = (points * dc_.GetDeviceCaps(LOGPIXELSY) + 36) / 72 + (view_.Russian() ? 1 : 0);
        f.Weight = bold ? FW_BOLD : FW_NORMAL;
        // Counted in tenths of a degree, so 900 makes text run upward.
        f.Escapement = escapement;
        f.Face = QStringLiteral("Arial");
        return f;
    }

    // Measures with the font selected at that moment, so select the font first. DT_CALCRECT
    // computes without drawing, and empty text is measured as "0" so that a blank field still
    // reserves a line.
    int LineHeight(const QString& text)
    {
        RECT r{0, 0, 100000, 0};
        return dc_.DrawText(text.isEmpty() ? QStringLiteral("0") : text, r,
                            DT_LEFT | DT_TOP | kHrtReportLine | DT_CALCRECT);
    }
    // DT_CALCRECT writes the needed extent into the rectangle instead of drawing, and the width is
    // read back from there. The result holds only for the font selected now.
    int LineWidth(const QString& text)
    {
        RECT r{0, 0, 100000, 0};
        dc_.DrawText(text, r, DT_LEFT | DT_TOP | kHrtReportLine | DT_CALCRECT);
        return HrtReportWidth(r);
    }
    // DT_NOPREFIX is added here so that an ampersand in a name or caption prints as itself rather
    // than underlining the next letter.
    void Text(int left, int top, int right, int bottom, const QString& text, uint32_t flags)
    {
        RECT r{left, top, right, bottom};
        dc_.DrawText(text, r, flags | DT_NOPREFIX);
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        dc_.MoveTo(x1, y1);
        dc_.LineTo(x2, y2);
    }
    // The product is truncated to whole pixels. At 24 pixels per millimetre, MmX(45) is 1080.
    int MmX(double mm) const { return static_cast<int>(mm * view_.pxPerMmX); }
    int MmY(double mm) const { return static_cast<int>(mm * view_.pxPerMmY); }

    // The record number as Code 39 at the top right, 45 mm by 10 mm.
    void Barcode(RECT p, HrtReportLayout& layout)
    {
        // Set before the record check, so the layout reports the reserved area even when no bars
        // are printed.
        layout.barcode = RECT{p.right - MmX(45), p.top, p.right, p.top + MmY(10)};
        const ECGRECORD* record = view_.record;
        if (!record) return;
        // The length is bounded by the array size, because a number that fills the whole array
        // would have no terminating zero.
        const std::string number(record->recordNumber, strnlen(record->recordNumber, sizeof record->recordNumber));
        if (QPainter* painter = dc_.Painter()) {
            const RECT& b = layout.barcode;
            // The bars take the rectangle's top 8 mm: the title band is at least that tall, so the
            // record line below it stays clear of them.
            layout.barcodePrinted = CPrintBarCode::Paint(*painter, QRectF(b.left, b.top, HrtReportWidth(b), MmY(8)),
                                                         number, CPrintBarCode::Symbology::Code39);
        }
    }

    // Title, record line, patient box and footer; moves P's top and bottom inward.
    void Header(RECT& p, int minimumTitle, HrtReportLayout& layout)
    {
        // Without a record the fields print their labels only (the record is too big for the stack).
        static const ECGRECORD* const noRecord = new ECGRECORD{};
        const ECGRECORD& record = view_.record ? *view_.record : *noRecord;
        const int top0 = p.top;
        const int w = HrtReportWidth(p);
        dc_.SetTextColor(kHrtReportBlack);
        dc_.SetBkMode(TRANSPARENT);

        LogFont previous = dc_.SelectFont(Font(16, true));
        // An empty hospital name leaves the blank before the report title.
        layout.title = CPublicBase::GetHospitalName() + QLatin1Char(' ') + CPublicBase::GetReportTitle();
        const int h = LineHeight(layout.title);
        // The caller passes 8 mm as the minimum, the height of the bars. At 24 pixels per
        // millimetre that is 192, so a title 150 pixels high still gets a band of 207.
        const int band = std::max(minimumTitle, h) + 15;
        Text(p.left, p.top, p.right, p.top + h, layout.title, DT_CENTER | DT_TOP | kHrtReportLine);

        dc_.SelectFont(Font(10, false));
        const QString checkTime = CPublicBase::FormatCheckTime(record);
        const int c = LineHeight(checkTime);
        // The record number and the check time share one line, aligned to opposite edges.
        Text(p.left, top0 + band, p.right, top0 + band + c, CPublicBase::FormatRecordNumber(record),
             DT_LEFT | DT_TOP | kHrtReportLine);
        Text(p.left, top0 + band, p.right, top0 + band + c, checkTime, DT_RIGHT | DT_TOP | kHrtReportLine);

        const int boxTop = top0 + band + c;
        // Room for two text lines of height c plus 15 pixels of padding above and below, which is
        // what a wrapped cell needs.
        const int boxBottom = boxTop + 2 * c + 30;
        dc_.SelectPen(LogPen{PS_SOLID, 1, kHrtReportBlack});
        // A null brush leaves the inside of the box unpainted, so only the outline is drawn; the
        // old brush is put back straight after.
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_NULL});
        dc_.Rectangle(p.left, boxTop, p.right, boxBottom);
        dc_.SelectBrush(oldBrush);
        // The cell weights below add up to 11, so changing one means changing this divisor.
        // Integer division leaves up to 10 pixels unused at the right: a width of 7000 gives units
        // of 636 and cells ending at 6996.
        const int unit = w / 11;
        const int units[7] = {1, 1, 1, 2, 2, 2, 2};
        const QString cells[7] = {CPublicBase::FormatName(record),
                                  CPublicBase::FormatSex(record),
                                  CPublicBase::FormatAge(record),
                                  CPublicBase::FormatHospitalNumber(record),
                                  CPublicBase::FormatClinicalNumber(record),
                                  CPublicBase::FormatApplySection(record),
                                  CPublicBase::FormatBedNumber(record)};
        int x = p.left;
        for (int i = 0; i < 7; ++i) {
            const int right = x + units[i] * unit;
            const int cellLeft = x + 15;
            // Text that fits is centred on one line. Longer text starts at the top and wraps into
            // the two lines available, and DT_EDITCONTROL suppresses a last line that would be
            // only partly visible.
            if (LineWidth(cells[i]) < right - cellLeft) {
                Text(cellLeft, boxTop + 15, right, boxBottom - 15, cells[i], DT_LEFT | DT_VCENTER | kHrtReportLine);
            } else {
                Text(cellLeft, boxTop + 15, right, boxBottom - 15, cells[i],
                     DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL);
            }
            // The last cell gets no divider, as the right edge of the box closes it.
            if (i < 6) Line(right, boxTop, right, boxBottom);
            x = right;
        }
        // Skips the title band, the record line, the box and a gap of 15 pixels; the terms must
        // stay in step with the heights used above.
        p.top += band + c + 2 * c + 30 + 15;

        // The footer occupies the last c pixels of the page, with the note on the left and the
        // print time on the right.
        Text(p.left, p.bottom - c, p.right, p.bottom, CPublicBase::GetNote(), DT_LEFT | DT_BOTTOM | kHrtReportLine);
        Text(p.left, p.bottom - c, p.right, p.bottom, CPublicBase::FormatPrintTime(),
             DT_RIGHT | DT_BOTTOM | kHrtReportLine);
        Line(p.left, p.bottom - (c + 15), p.right, p.bottom - (c + 15));
        Line(p.left, p.bottom - (c + 30), p.right, p.bottom - (c + 30));
        // The upper rule lies c + 30 above the old bottom, so this keeps 45 pixels clear between
        // it and the ECG strips.
        p.bottom -= c + 75;
        dc_.SelectFont(previous);
    }

    // Draws the axes, scales and mean line that both modes share, then leaves the curve to hrtplot
    // or to MeanTachogram. The vertical scale runs from 300 ms at the bottom to 1800 ms at the
    // top.
    void Tachogram(RECT t)
    {
        const bool single = view_.mode == 1;
        // The left twelfth holds the scale labels and the upright axis title. Mean mode keeps 500
        // pixels free below the plot instead of 250, because its table of values is printed there.
        const RECT q{t.left + HrtReportWidth(t) / 12, t.top + 20, t.right - HrtReportWidth(t) / 30,
                     t.bottom - (single ? 250 : 500)};
        dc_.SelectPen(LogPen{PS_SOLID, 1, kHrtReportBlack});
        // The axis starts 21 pixels left of the plot and so doubles as the tick for 300 ms, which
        // is why the loop below draws ticks only for i < 5.
        Line(q.right, q.bottom, q.left - 21, q.bottom);
        Line(q.left, q.bottom, q.left, q.top);
        const LogFont previous = dc_.SelectFont(Font(9, false));
        dc_.SetTextColor(kHrtReportBlack);
        dc_.SetBkMode(TRANSPARENT);
        // One column per beat step. The division truncates, so the last of the 22 columns may end
        // slightly short of q.right.
        const int w = HrtReportWidth(q) / 22;
        // Height of one 300 ms band; five of them cover the 1500 ms range.
        const double u = HrtReportHeight(q) / 5.0;
        for (int i = 0; i <= 5; ++i) {
            const int y = q.top + static_cast<int>(i * u);
            if (i < 5) Line(q.left, y, q.left - 21, y);
            Text(t.left + w, static_cast<int>(y - 0.9 * u), t.left + 2 * w, static_cast<int>(y + u),
                 QString::number(1800 - 300 * i), DT_CENTER | DT_VCENTER | kHrtReportLine);
        }
        dc_.SelectFont(Font(9, false, 900));
        dc_.TextOut(t.left, t.bottom * 3 / 5, CPublicBase::GetRRInterval());
        dc_.SelectFont(Font(9, false));
        for (int i = 0; i <= 22; ++i) {
            const int x = q.left + i * w;
            Line(x, q.bottom, x, q.bottom + 21);
            // Labels run from -3 to 19, so number 0 stands three columns right of the vertical
            // axis.
            Text(static_cast<int>(x - 0.3 * w), static_cast<int>(q.bottom + 0.1 * u), static_cast<int>(x + 0.3 * w),
                 static_cast<int>(q.bottom + 0.3 * u), QString::number(i - 3), DT_CENTER | DT_VCENTER | kHrtReportLine);
        }
        Text(q.left, static_cast<int>(q.bottom + 0.3 * u), q.right + 2 * w, static_cast<int>(q.bottom + 0.8 * u),
             CPublicBase::GetRRIntervalSeriesNumber(), DT_RIGHT | DT_VCENTER | kHrtReportLine);
        // The mean RR, not clamped.
        dc_.SelectPen(LogPen{PS_DOT, 0, kHrtReportBlack});
        // Same scale as the axis labels, with y growing downward. In a plot 1500 pixels high, a
        // mean of 900 ms lies 600 pixels above the bottom; a mean outside 300 to 1800 ms falls
        // outside the plot.
        const int mean = static_cast<int>(std::floor(q.bottom - (view_.meanRR - 300) * HrtReportHeight(q) / 1500.0));
        Line(q.left, mean, q.right, mean);
        if (single) {
            hrtplot::DrawSingleTachogram(dc_, q, view_, 1);
        } else {
            MeanTachogram(q);
        }
        dc_.SelectFont(previous);
    }

    // Draws the averaged intervals as a step curve and prints mean, maximum and minimum under the
    // axis. When analysisResult is 0 the averages are not read: a flat line at the overall mean
    // and a message take their place.
    void MeanTachogram(RECT q)
    {
        dc_.SelectPen(LogPen{PS_SOLID, 2, kHrtReportBlack});
        const int l = q.left, r = q.right, b = q.bottom;
        const int w = HrtReportWidth(q) / 22;
        const double c = HrtReportHeight(q) / 5.0;
        // Clamped to the plot, so an extreme interval runs along the edge rather than into the
        // table or the header.
        auto y = [&](int ms) { return std::clamp(hrtplot::TachogramY(q, ms), static_cast<int>(q.top), b); };
        if (view_.analysisResult != 0) {
            int x = l;
            dc_.MoveTo(x, y(view_.average.meanRR[0]));
            // Each pass draws the riser to its value at the current x, then a run one column wide.
            // The first riser has no length, since the pen already stands at that point.
            for (int i = 0; i < 20; ++i) {
                dc_.LineTo(x, y(view_.average.meanRR[i]));
                x += w;
                dc_.LineTo(x, y(view_.average.meanRR[i]));
            }
        } else {
            dc_.MoveTo(l, y(view_.meanRR));
            // Spans the same 20 columns as the step curve.
            dc_.LineTo(l + 20 * w, y(view_.meanRR));
        }
        auto at = [](double v) { return static_cast<int>(v); };
        const uint32_t top = DT_LEFT | DT_TOP | kHrtReportLine;
        Text(at(l - 1.5 * w), b, at(l + 0.5 * w), at(b + c), CPublicBase::GetMean(),
             DT_LEFT | DT_VCENTER | kHrtReportLine);
        Text(at(l - 1.5 * w), at(b + 0.7 * c), at(l + 0.6 * w), at(b + 1.5 * c), CPublicBase::GetMax(), top);
        Text(at(l - 1.5 * w), at(b + c), at(l + 0.5 * w), at(b + 1.9 * c), CPublicBase::GetMin(), top);
        Text(at(l - 2.0 * w), at(b + 1.3 * c), at(l + 2.5 * w), at(b + 2.4 * c), CPublicBase::GetRRInterval(), top);
        const uint32_t centred = DT_CENTER | DT_VCENTER | kHrtReportLine;
        if (view_.analysisResult != 0) {
            for (int i = 1; i <= 20; ++i) {
                const int x = l + i * w;
                // The three rows start at 0.4, 0.7 and 1.0 of c below the axis and are 0.25 of c
                // high, which leaves 0.05 of c between them.
                Text(at(x - 0.6 * w), at(b + 0.4 * c), at(x + 0.6 * w), at(b + 0.65 * c),
                     QString::number(view_.average.meanRR[i]), centred);
                Text(at(x - 0.6 * w), at(b + 0.7 * c), at(x + 0.6 * w), at(b + 0.95 * c),
                     QString::number(view_.average.maxRR[i]), centred);
                Text(at(x - 0.6 * w), at(b + c), at(x + 0.6 * w), at(b + 1.25 * c),
                     QString::number(view_.average.minRR[i]), centred);
            }
        } else {
            Text(l, at(b + 0.7 * c), r, at(b + c), QStringLiteral("No virtual value!"), centred);
        }
    }

    // The results with the risk criteria and the physician's entries; TO and TS those the dialog
    // shows in this mode.
    void Results(RECT box)
    {
        const LogFont previous = dc_.SelectFont(Font(10, false));
        dc_.SetTextColor(kHrtReportBlack);
        // Row spacing follows the width of the box, not its height. The advances add up to 14 and
        // a line is 2 high, so the rows need 16 d. With a box 1865 wide, d is 93 and the list
        // takes 1488 pixels.
        const int d = HrtReportWidth(box) / 20;
        const bool single = view_.mode == 1;
        // Formatted once and used twice, under the results and beside its risk criterion, so the
        // two places cannot disagree.
        const QString to = hrtview::ValueText(single ? view_.firstBeat.to : view_.average.to);
        const QString ts = hrtview::ValueText(single ? view_.firstBeat.ts : view_.average.ts);
        const QString ms = view_.Russian() ? QStringLiteral("мс") : QStringLiteral("ms");
        // The advance is the distance from the top of the previous row in units of d. An empty
        // right text prints only the left one, as for the two headings.
        struct Row {
            double advance;
            QString left, right;
        } rows[] = {
            {0, CPublicBase::GetResultHeading(), {}},
            {1.5, QStringLiteral("TO(Turbulence Onset) ="), to},
            {1.5, QStringLiteral("TS(Turbulence Slope) ="), ts},
            {2, CPublicBase::GetRiskHeading(), {}},
            {1.5, QStringLiteral("TO >= 0"), to},
            {1.5, QStringLiteral("TS <= 2.5 %1/RR").arg(ms), ts},
            {1.5, CPublicBase::GetMeanHeartRate(), hrtview::HeartRateText(view_.meanRR, view_.language)},
            {1.5, CPublicBase::GetInfarctionHistory(), in_.history},
            {1.5, QStringLiteral("HRV SDNN <= 20"), in_.sdnn},
            {1.5, CPublicBase::GetLvef(), in_.lvef + QStringLiteral(" %")},
        };
        double offset = 0;
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            // The sum stays fractional and is truncated per row, so rounding does not build up:
            // with d = 93 the second and third rows start at 139 and 279.
            offset += rows[i].advance * d;
            const int top = box.top + static_cast<int>(offset);
            // Lines are 2 d high but mostly 1.5 d apart, so neighbouring rectangles overlap;
            // centring the text vertically keeps the rows apart.
            const RECT line{box.left, top, box.right, top + 2 * d};
            // Only the first heading may wrap; the other rows stay on one line whatever their
            // length.
            if (i == 0 && LineWidth(rows[i].left) > HrtReportWidth(box)) {
                Text(line.left, line.top, line.right, line.bottom, rows[i].left, DT_LEFT | DT_TOP | DT_WORDBREAK);
            } else {
                Text(line.left, line.top, line.right, line.bottom, rows[i].left, DT_LEFT | DT_VCENTER | kHrtReportLine);
            }
            if (!rows[i].right.isEmpty()) {
                Text(line.left, line.top, line.right, line.bottom, rows[i].right,
                     DT_RIGHT | DT_VCENTER | kHrtReportLine);
            }
        }
        dc_.SelectFont(previous);
    }

    // Millimetre paper: 1-mm strokes at the inner points, 5-mm lines from the top-left edges, then
    // the right and bottom edges.
    void Grid(RECT s)
    {
        // At least one pixel, because a step of 0 would keep the loops below from ending.
        const int mx = std::max(1, view_.pxPerMmX), my = std::max(1, view_.pxPerMmY);
        // An eighth of a millimetre, rounded: 24 pixels per millimetre give 3.
        const int stroke = static_cast<int>(view_.pxPerMmX / 8.0 + 0.5);
        dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(255, 205, 205)});
        for (int x = s.left + mx; x < s.right; x += mx) {
            for (int y = s.top + my; y < s.bottom; y += my)
                Line(x, y, x + stroke, y + stroke);
        }
        dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(255, 168, 168)});
        // Drawn after the fine strokes so that the stronger colour lies on top of them.
        for (int x = s.left; x < s.right; x += 5 * mx)
            Line(x, s.top, x, s.bottom);
        for (int y = s.top; y < s.bottom; y += 5 * my)
            Line(s.left, y, s.right, y);
        // The loops stop before the right and bottom edges, so these lines close the frame even
        // when the size is no multiple of 5 mm.
        Line(s.right, s.top, s.right, s.bottom);
        Line(s.left, s.bottom, s.right, s.bottom);
    }

    // Draws a pulse of 1 mV on the baseline y: 1 mm flat, 3 mm raised, 1 mm flat, 5 mm in all. The
    // lead name goes to its right. Traces start 5 mm after the pulse, exactly where it ends.
    void Calibration(int x, int y, int gain, const QString& name)
    {
        const int mm = view_.pxPerMmX;
        // The gain is in millimetres per millivolt, as in Lead, so the pulse and the trace must be
        // given the same value.
        const int high = y - gain * view_.pxPerMmY;
        dc_.SelectPen(LogPen{PS_SOLID, 3, kHrtReportBlack});
        const POINT path[] = {{x, y},          {x + mm, y},    {x + mm, high}, {x + 4 * mm, high},
                              {x + 4 * mm, y}, {x + 5 * mm, y}};
        dc_.Polyline(path, 6);
        const LogFont previous = dc_.SelectFont(Font(9, false));
        dc_.SetTextColor(kHrtReportBlack);
        Text(x + 4 * mm, high, x + 11 * mm, y, name, DT_CENTER | DT_VCENTER | kHrtReportLine);
        dc_.SelectFont(previous);
    }

    void Lead(int x0, int y0, int channel, int gain, float speed)
    {
        const ECGRECORD* rec = view_.record;
        dc_.SelectPen(LogPen{PS_SOLID, 3, kHrtReportBlack});
        // The rate, resolution and speed are divisors or lead to one below, so a zero would break
        // the scaling; such a record gets no trace.
        if (!rec || rec->sampleRate == 0 || rec->countsPerMillivolt == 0 || speed <= 0) return;
        // Pixels per sample. At 500 samples a second and 25 mm/s there are 20 samples per
        // millimetre, so 24 pixels per millimetre give 1.2.
        const double p = view_.pxPerMmX / (rec->sampleRate / static_cast<double>(speed));
        // Pixels per count, so that one millivolt rises by gain millimetres.
        const double a = static_cast<double>(view_.pxPerMmY) * gain / rec->countsPerMillivolt;
        // The stored count is capped at the capacity of the sample array, so a larger value cannot
        // lead to reads beyond it.
        const int frames = static_cast<int>(std::min<uint32_t>(rec->frameCount, kEcgRecordMaxFrames));
        // As many samples as fit the strip: 2400 pixels at 1.2 pixels each take 2000, or fewer if
        // the recording is shorter.
        const int visible = std::clamp(static_cast<int>(view_.stripWidth / p), 0, frames);
        // The trace begins at the scroll position copied from the view passed in.
        const int start = view_.scrollPos * view_.scrollStep;
        line_.clear();
        // Starts on the baseline, where the calibration pulse ends, so the two join. The buffer is
        // a member so that its memory is reused from lead to lead.
        line_.push_back(POINT{x0, y0});
        for (int i = 0; i < visible; ++i) {
            const int f = start + i;
            if (f < 0 || f >= frames) break;  // never past the recording
            const int v = hrtplot::ChannelValue(rec->samples[f], channel);
            // Subtracted because y grows downward while positive voltages point up.
            line_.push_back(POINT{x0 + static_cast<int>(std::floor(i * p)), y0 - static_cast<int>(std::floor(v * a))});
        }
        dc_.Polyline(line_.data(), static_cast<int>(line_.size()));
    }

    // The shift moves the text to the second column in the twelve-lead layout. The printed 25.0 is
    // fixed here and must match the speed the callers pass to Lead.
    void ScaleText(RECT s, int gain, int shift)
    {
        const bool russian = view_.Russian();
        const QString text =
            QString::asprintf("     %d", gain) + (russian ? QStringLiteral("мм/мВ") : QStringLiteral("mm/mV")) +
            QString::asprintf("  %3.1f", 25.0) + (russian ? QStringLiteral("мм/с") : QStringLiteral("mm/s"));
        const LogFont previous = dc_.SelectFont(Font(12, false));
        dc_.SetTextColor(kHrtReportBlack);
        Text(s.left + shift + MmX(4), s.bottom - MmY(7), s.left + shift + MmX(60), s.bottom - MmY(3), text,
             DT_CENTER | DT_BOTTOM | kHrtReportLine);
        dc_.SelectFont(previous);
    }

    void ThreeLeads(RECT s, HrtReportLayout& layout)
    {
        const int gain = 10;
        view_.gain = gain;
        Grid(s);
        // Leaves out the 5 mm of the calibration pulse. Lead reads this width, so it has to be set
        // before the traces are drawn.
        view_.stripWidth = HrtReportWidth(s) - MmX(5);
        // Three baselines one row apart leave 0.7 of a row below the last for the scale text. A
        // height of 2000 gives rows of 540 and baselines at 540, 1080 and 1620.
        view_.rowHeight = static_cast<int>(HrtReportHeight(s) / 3.7);
        const char* names[] = {"I", "II", "III"};
        for (int k = 1; k <= 3; ++k) {
            layout.baselines[k - 1] = s.top + k * view_.rowHeight;
            Calibration(s.left, layout.baselines[k - 1], gain, QLatin1String(names[k - 1]));
        }
        ScaleText(s, gain, 0);
        for (int k = 1; k <= 3; ++k)
            Lead(s.left + MmX(5), layout.baselines[k - 1], k, gain, 25.0f);
        view_.gain = 5;
        layout.leadColumns = 1;
        layout.leadsPerColumn = 3;
        layout.pulseHeight = gain * view_.pxPerMmY;
        layout.pulseX[0] = s.left;
    }

    void TwelveLeads(RECT s, HrtReportLayout& layout)
    {
        const int gain = 5;
        Grid(s);
        // The 15 mm are two 5 mm pulses and a 5 mm gap between the columns. At 24 pixels per
        // millimetre and a width of 6960, a column is 3300; the second pulse starts at 3540 and
        // its trace runs from 3660 to 6960.
        const int column = (HrtReportWidth(s) - MmX(15)) / 2;
        view_.stripWidth = column;
        // Six baselines in seven rows keep one row free at the bottom. A height of 1460 gives rows
        // of 200 and baselines from 260 to 1260.
        view_.rowHeight = (HrtReportHeight(s) - 60) / 7;
        const char* names[] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
        const int second = MmX(10) + column;
        for (int k = 1; k <= 6; ++k) {
            const int y = s.top + 60 + k * view_.rowHeight;
            // One baseline serves both columns, so six entries describe twelve leads.
            layout.baselines[k - 1] = y;
            Calibration(s.left, y, gain, QLatin1String(names[k - 1]));
            Calibration(s.left + second, y, gain, QLatin1String(names[k + 5]));
        }
        ScaleText(s, gain, 0);
        ScaleText(s, gain, second);
        for (int k = 1; k <= 6; ++k) {
            Lead(s.left + MmX(5), layout.baselines[k - 1], k, gain, 25.0f);
            // Channels count from 1, so the right column shows 7 to 12, matching names[k + 5]
            // above.
            Lead(s.left + MmX(15) + column, layout.baselines[k - 1], k + 6, gain, 25.0f);
        }
        layout.leadColumns = 2;
        layout.leadsPerColumn = 6;
        layout.pulseHeight = gain * view_.pxPerMmY;
        layout.pulseX[0] = s.left;
        layout.pulseX[1] = s.left + second;
    }

private:
    DeviceContext& dc_;
    HrtViewState& view_;
    const HrtReportInputs& in_;
    std::vector<POINT> line_;
};

}  // namespace

HrtReportLayout PrintHrtReport(DeviceContext& dc, RECT page, const HrtViewState& shown, const HrtReportInputs& inputs)
{
    HrtReportLayout layout;
    // The printer's millimetres, rounded up.
    auto perMm = [](int dpi) { return std::max(1, (dpi * 10 + 253) / 254); };
    // A copy, because drawing overwrites scale, gain and strip sizes that the caller's view must
    // keep.
    HrtViewState view = shown;
    // An inch is 254 tenths of a millimetre, and adding 253 rounds up: 600 dpi gives 23.6, hence
    // 24.
    view.pxPerMmX = perMm(dc.GetDeviceCaps(LOGPIXELSX));
    view.pxPerMmY = perMm(dc.GetDeviceCaps(LOGPIXELSY));
    layout.pageWidth = page.right - page.left;
    layout.pxPerMmX = view.pxPerMmX;
    layout.pxPerMmY = view.pxPerMmY;
    HrtReportPage painter(dc, view, inputs);
    RECT p = page;
    const int w = HrtReportWidth(p);
    const int a = w / 40;
    const int e = w / 12;
    // Must come before Header, which moves p.top down; the bar code belongs at the top of the full
    // page.
    painter.Barcode(p, layout);
    painter.Header(p, painter.MmY(8), layout);
    // Mean mode gets one more fortieth of the page width in height for its table: at a width of
    // 7000, 2100 pixels instead of 1925.
    const int rows = view.mode == 1 ? 11 : 12;
    layout.tachogram = RECT{p.left, p.top, p.right - static_cast<int>(3.2 * e), p.top + a * rows};
    painter.Tachogram(layout.tachogram);
    layout.results = RECT{layout.tachogram.right, layout.tachogram.top, p.right, layout.tachogram.bottom};
    painter.Results(layout.results);
    dc.SelectPen(LogPen{PS_SOLID, 1, kHrtReportBlack});
    // The strips take all the height left above the footer, so a taller tachogram makes them
    // lower.
    layout.strips = RECT{p.left, layout.tachogram.bottom, p.right, p.bottom};
    if (view.mode == 1) {
        painter.TwelveLeads(layout.strips, layout);
    } else {
        painter.ThreeLeads(layout.strips, layout);
    }
    HrtReportLastLayout() = layout;
    return layout;
}

// Returns a default layout until a report has been printed. The reference points at shared
// storage, so the next print changes what it shows; copy it to keep it.
const HrtReportLayout& LastHrtReportLayout()
{
    return HrtReportLastLayout();
}
