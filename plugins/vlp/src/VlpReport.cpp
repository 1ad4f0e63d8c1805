// The late-potential printed pages, drawn through the device context so the preview and the
// paper share them.
#include <VelmoraVLP/VlpReport.h>

#include <VelmoraVLP/VlpPlot.h>

#include <PluginFrame/PrintBarCode.h>
#include <PluginFrame/ReportLines.h>

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;

namespace vlp {

namespace {

// DT_CALCRECT makes DrawText only measure: nothing is painted, the rectangle passed in is resized
// and the text height is returned. Callers therefore hand over a throwaway rectangle.
constexpr uint32_t kVlpMeasureWrapped = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT;
constexpr uint32_t kVlpMeasureLine = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;

QString VlpLines(QString text)
{
    // The pair has to go first. Replacing lone carriage returns first would turn "a\r\nb" into two
    // line breaks instead of one.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Draws one page and is then discarded. Paint runs the steps from the outside in: barcode, title,
// header and footer each take their strip, and Report1 or Report2 gets the rectangle that remains.
// Lengths such as 10, 20 or 30 are plain device units, while font heights and the barcode follow
// the device's resolution.
class VlpPage {
public:
    // Reads the record through in.state, so the state must not be null; PaintVlpReport checks this
    // before it constructs the page.
    VlpPage(DeviceContext& dc, const VlpReportInputs& in)
        : dc_(dc),
          in_(in),
          rec_(in.state->record),
          plot_(FontHeightForPoints(18, dc.GetDeviceCaps(LOGPIXELSY)),
                FontHeightForPoints(10, dc.GetDeviceCaps(LOGPIXELSY)),
                FontHeightForPoints(10, dc.GetDeviceCaps(LOGPIXELSY)), QStringLiteral("Times New Roman"), in.language)
    {
        plot_.SetTexts(in.texts);
        // Device units per millimetre, rounded up. At 600 dpi (6000 + 253) / 254 gives 24, where
        // the exact value is 23.6; at 96 dpi it gives 4.
        k_ = (dc.GetDeviceCaps(LOGPIXELSX) * 10 + 253) / 254;
        LogPen pen;
        pen.Width = 2;
        pen.Colour = RGB(0, 0, 0);
        framePen_ = pen;
    }

    QString Text(const char* key) const { return in_.texts.value(QLatin1String(key)); }
    QString Field(int offset, std::size_t size) const { return plugin::RecordText(rec_.Text(offset), size); }

    void Frame(RECT r)
    {
        // Selected on every call, because Report1 puts its curve pen into the same context between
        // frames and lines.
        dc_.SelectPen(framePen_);
        // A polyline does not close itself, so the first corner is repeated as the fifth point.
        const POINT box[] = {
            {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
        dc_.Polyline(box, 5);
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        dc_.SelectPen(framePen_);
        dc_.MoveTo(x0, y0);
        dc_.LineTo(x1, y1);
    }

    // Reserves 50 x 10 mm at the top right corner of the page, 1200 x 240 units at 600 dpi. The
    // rectangle is stored even when no bars are drawn, because Paint uses its height to place the
    // header.
    void Barcode(RECT p, VlpReportLayout& layout)
    {
        layout.barcode = RECT{p.right - 50 * k_, p.top, p.right, p.top + 10 * k_};
        const char* field = rec_.Text(vlprec::kRecordNumber);
        // A number that fills all 32 bytes has no terminating zero, so the length is capped
        // instead of relying on one.
        const std::string bytes(field, strnlen(field, 32));
        // Without a QPainter behind the context the bars are skipped and barcodePainted keeps its
        // initial value.
        if (QPainter* painter = dc_.Painter()) {
            layout.barcodePainted =
                CPrintBarCode::Paint(*painter, QRectF(layout.barcode.left, layout.barcode.top, 50 * k_, 10 * k_), bytes,
                                     CPrintBarCode::Symbology::Code128);
        }
    }

    int Title(RECT p)
    {
        dc_.SelectFont(plot_.TitleFont());
        QString text = in_.hospitalName + QLatin1Char(' ') + Text("ID_STR_PrintTitle");
        // An empty hospital name leaves the joining space in front, which would shift the centred
        // title.
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        // Measured on a copy, because DT_CALCRECT would shrink p, and the centring below needs the
        // full page width.
        RECT measure = p;
        const int height = dc_.DrawText(text, measure, kVlpMeasureLine);
        RECT line{p.left, p.top, p.right, p.top + height};
        dc_.DrawText(text, line, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        return height;
    }

    // Draws the record number and check date on one line, then a framed row of seven patient cells
    // below it. The row is as tall as its tallest cell, so all texts are measured before any is
    // drawn. Returns the height used from p.top to the bottom of the frame.
    int Header(RECT p, VlpReportLayout& layout)
    {
        dc_.SelectFont(plot_.NormalFont());
        // The height of a single "0" serves as the line height of the selected font; the width of
        // 1000 has no effect on it.
        RECT one{0, 0, 1000, 0};
        const int lineHeight = dc_.DrawText(QStringLiteral("0"), one, kVlpMeasureLine);
        RECT left{p.left, p.top, p.right, p.top + lineHeight};
        dc_.DrawText(Text("ID_STR_RecordNum") + Field(vlprec::kRecordNumber, 32), left,
                     DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        layout.headerRight = CheckDateText(Text("ID_STR_CheckDate"), rec_.Get<uint32_t>(vlprec::kExamDate),
                                           rec_.Get<uint32_t>(vlprec::kExamTime));
        RECT right = left;
        dc_.DrawText(layout.headerRight, right, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

        const int top = p.top + lineHeight + 5;
        const int U = (p.right - p.left) / 12;
        // Cell widths in twelfths of the page width; they must add up to 12, one entry for each
        // text below.
        const int spans[] = {2, 1, 1, 2, 2, 2, 2};
        // The unit is one character in the record. Outside printable ASCII (32 to 126) it is left
        // out and the age stands alone.
        const uint8_t unit = rec_.bytes[vlprec::kAgeUnit];
        const QString texts[] = {
            Text("ID_STR_Name") + Field(vlprec::kPatientName, 64),
            Text("ID_STR_Sex") + plugin::SexText(rec_.bytes[vlprec::kSex], Text("ID_STR_Male"), Text("ID_STR_FeMale")),
            Text("ID_STR_Age") + QString::number(rec_.bytes[vlprec::kAge]) +
                (unit >= 32 && unit < 127 ? QString(QChar::fromLatin1(static_cast<char>(unit))) : QString()),
            Text("ID_STR_HospitalNum") + Field(vlprec::kHospitalNumber, 32),
            Text("ID_STR_ClinicNum") + Field(vlprec::kClinicNumber, 32),
            Text("ID_STR_Section") + Field(vlprec::kSection, 32),
            Text("ID_STR_BedNum") + Field(vlprec::kBed, 16)};
        std::vector<RECT> cells;
        std::vector<int> heights;
        int rowHeight = 0;
        int x = p.left;
        for (int i = 0; i < 7; ++i) {
            // The last cell ends at the page edge and takes up the rounding. With a width of 1000,
            // U is 83 and twelve units reach only 996.
            const int right = i == 6 ? p.right : x + spans[i] * U;
            RECT r{x + 10, top + 10, right - 10, top + 10};
            const int h = texts[i].isEmpty() ? 0 : dc_.DrawText(VlpLines(texts[i]), r, kVlpMeasureWrapped);
            heights.push_back(h);
            rowHeight = std::max(rowHeight, h);
            // Built afresh instead of storing r, which the measuring call has resized.
            cells.push_back(RECT{x + 10, top + 10, right - 10, top + 10});
            x = right;
        }
        // Keeps the row one line high even if every text is empty.
        rowHeight = std::max(rowHeight, lineHeight);
        for (int i = 0; i < 7; ++i) {
            RECT r = cells[static_cast<std::size_t>(i)];
            r.bottom = r.top + rowHeight;
            // Only a text that needed more than one line is drawn wrapped from the top. The others
            // are centred vertically in the row, which DrawText does only for single-line text.
            // With a line height of 40 and one cell measured at 80, the row is 80 high and the
            // short texts stand in its middle.
            if (heights[static_cast<std::size_t>(i)] > lineHeight)
                dc_.DrawText(VlpLines(texts[i]), r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
            else
                dc_.DrawText(texts[i], r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        const int bottom = top + 10 + rowHeight + 10;
        Frame(RECT{p.left, top, p.right, bottom});
        x = p.left;
        // Six dividers separate seven cells; the outer edges belong to the frame. The steps repeat
        // the widths used for the cells, so both loops must change together.
        for (int i = 0; i < 6; ++i) {
            x += spans[i] * U;
            Line(x, top, x, bottom);
        }
        return bottom - p.top;
    }

    // Works upwards from p.bottom: the text line, then a rule 10 units above it. Returns the
    // height including that gap, which Paint takes off the bottom of the page.
    int Footer(RECT p)
    {
        dc_.SelectFont(plot_.SmallFont());
        RECT one{0, 0, 1000, 0};
        const int h = dc_.DrawText(QStringLiteral("0"), one, kVlpMeasureLine);
        // A valid printTime replaces the clock, which makes the printed time reproducible.
        const QDateTime now = in_.printTime.isValid() ? in_.printTime : QDateTime::currentDateTime();
        RECT line{p.left, p.bottom - h, p.right, p.bottom};
        dc_.DrawText(Text("ID_STR_PrintNote"), line, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        dc_.DrawText(Text("ID_STR_PrintTime") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), line,
                     DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        Line(p.left, p.bottom - (h + 10), p.right, p.bottom - (h + 10));
        return h + 10;
    }

    void Diagnosis(RECT r, bool report1)
    {
        Frame(r);
        dc_.SelectFont(plot_.NormalFont());
        RECT tip{r.left + 10, r.top + 20, r.right - 10, r.bottom};
        // This call draws the tip and returns its height, so a tip that wraps pushes the
        // conclusion further down.
        const int h = dc_.DrawText(Text("ID_STR_DiagnoseTip"), tip, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        RECT text{r.left + 20, r.top + 20 + h, r.right - 10, r.bottom};
        dc_.DrawText(VlpLines(in_.conclusion), text, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        const QString sign = Text("ID_STR_DocSign") + in_.signature;
        if (report1) {
            // The signature starts three tip heights above the bottom edge of this narrow box.
            RECT s{r.left + 10, r.bottom - 3 * h, r.right - 10, r.bottom};
            dc_.DrawText(sign, s, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        } else {
            // The signature stands right of the conclusion's longest line, and never leaves the box.
            int widest = 0;
            for (const QString& line : VlpLines(in_.conclusion).split(u'\n'))
                widest = std::max(widest, static_cast<int>(dc_.GetTextExtent(line).cx));
            const int inner = (r.right - 10) - (r.left + 10);
            const int signWidth = static_cast<int>(dc_.GetTextExtent(sign).cx);
            // The signature starts 30 units after the longest line, but not before the last third,
            // and moves back left if it would cross the right margin. For a box from 0 to 1000 and
            // a signature 150 wide, a longest line of 200 gives 664, one of 700 gives 740, and one
            // of 980 is held at 840.
            const int left = std::min(std::max(r.left + 10 + std::min(widest, inner) + 30, (r.right - 10) - inner / 3),
                                      static_cast<int>(r.right) - 10 - signWidth);
            RECT s{left, r.top + 20, r.right - 10, r.bottom - 10};
            dc_.DrawText(sign, s, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    void Report1(int L, int T, int R, int B)
    {
        // Twelve columns remain after two gaps of 30: five for the beat grid, five for the vector
        // magnitude, two for the diagnosis. With L = 0 and R = 1260, u is 100 and the boxes span 0
        // to 500, 530 to 1030 and 1060 to 1260.
        const int u = (R - L - 60) / 12;
        Diagnosis(RECT{R - 2 * u, T, R, B}, true);
        const int boxBottom = T + (B - T) * 3 / 4 - 20;
        // Box A: the beat grid.
        const RECT a{L, T, L + 5 * u, boxBottom};
        Frame(a);
        const int w = a.right - a.left, h = a.bottom - a.top;
        for (const int k : {2, 4}) {
            Line(a.left + k * (w / 6), a.top, a.left + k * (w / 6), a.bottom);
            Line(a.left, a.top + k * (h / 6), a.right, a.top + k * (h / 6));
        }
        // At least 1, since the scales below divide by it.
        const double gain = std::max<uint32_t>(in_.state->Gain(), 1);
        LogPen curve;
        curve.Width = 2;
        curve.Colour = RGB(0, 0, 0);
        dc_.SelectPen(curve);
        // Same integer rounding as the grid lines above, so the cells meet those lines exactly.
        const int cw = 2 * (w / 6), ch = 2 * (h / 6);
        for (int column = 0; column < 3; ++column) {
            for (int lead = 0; lead < 3; ++lead) {
                const RECT cell{a.left + column * cw, a.top + lead * ch, a.left + (column + 1) * cw,
                                a.top + (lead + 1) * ch};
                plot_.BeatCurve(dc_, cell, *in_.state, column, lead, static_cast<double>(cw) / 802.0,
                                ch / (gain * 10.0));
            }
        }
        // Box B: the vector magnitude.
        const RECT b{L + 5 * u + 30, T, L + 10 * u + 30, boxBottom};
        Frame(b);
        const int base = b.top + 31 * (b.bottom - b.top) / 32;
        // The last point, index 400, lands at about three quarters of the box width.
        const double xStep = 1.5 * (b.right - b.left) / 802.0;
        // Record units times 1000 / gain are microvolts, so this scale draws 1.6 device units per
        // microvolt whatever the gain.
        const double yScale = 1600.0 / gain;
        std::vector<POINT> points;
        points.reserve(401);
        const double* vm = in_.state->record.Curve(6);
        for (int i = 0; i <= 400; ++i) {
            double v;
            // Copying the bytes reads the value without requiring the record's data to be aligned
            // for a double.
            std::memcpy(&v, vm + i, 8);
            points.push_back(POINT{b.left + static_cast<int>(i * xStep), base - static_cast<int>(v * yScale)});
        }
        // Frame has selected the frame pen since the beat curves were drawn, so the curve pen is
        // chosen again.
        dc_.SelectPen(curve);
        dc_.Polyline(points.data(), static_cast<int>(points.size()));
        const int line40 = base - static_cast<int>(40 * gain / 1000.0 * yScale);
        Line(b.left, line40, b.right - 100, line40);
        for (const int offset : {vlprec::kFqrsOnset, vlprec::kFqrsOffset}) {
            // Clamped so that an index outside the curve cannot put the mark far off the box. It
            // uses the curve's xStep, so the mark stands at the matching sample.
            const int index = std::clamp(rec_.Get<int32_t>(offset), 0, vlprec::kCurveEntries);
            const int x = b.left + static_cast<int>(index * xStep);
            Line(x, base, x, base - b.bottom / 2);
        }
        dc_.SelectFont(plot_.NormalFont());
        dc_.SetBkMode(TRANSPARENT);
        dc_.TextOut(b.right - 400, base - static_cast<int>(88 * 1.6), QStringLiteral("40") + plot_.Units().uV);

        // Box C: the result values.
        const RECT c{L, boxBottom + 20, L + 10 * u + 30, B};
        Frame(c);
        const int third = (c.right - c.left) / 3;
        Line(c.left + third, c.top, c.left + third, c.bottom);
        Line(c.left + 2 * third, c.top, c.left + 2 * third, c.bottom);
        RECT one{0, 0, 1000, 0};
        const int t = dc_.DrawText(QStringLiteral("0"), one, kVlpMeasureLine);
        const ResultValues v = ReadResultValues(rec_);
        const VlpUnits& units = plot_.Units();
        const VlpAnalysisState& s = *in_.state;
        // The signs run in opposite directions: a low RMS40 counts as positive, a long duration
        // does. Against limits of 20 and 120, 27.7 uV prints "( - )" and 122 ms prints "( + )". A
        // value equal to its limit prints '<', which is positive for RMS40 and negative for the
        // durations. The overall verdict is printed as read, not derived from these marks.
        const bool rmsAbove = v.rms40uV > s.rms40uV;
        const bool fqrsAbove = v.fqrsMs > s.qrstMs;
        const bool lasAbove = v.las40Ms > s.las40Ms;
        // Indexed by column first, so each inner group is one printed column from top to bottom.
        const QString cells[3][3] = {
            {Text("ID_STR_RMSU"),
             Text("ID_STR_RMS40") + QString::asprintf("%8.2f %c %d", v.rms40uV, rmsAbove ? '>' : '<', s.rms40uV) +
                 units.uV + (rmsAbove ? QStringLiteral(" ( - )") : QStringLiteral(" ( + )")),
             Text("ID_STR_Noise") + QString::asprintf("%5.2f", v.noiseuV) + units.uV},
            {Text("ID_STR_IntervalMS"),
             Text("ID_STR_FQRS") + QString::asprintf("%8d %c %d", v.fqrsMs, fqrsAbove ? '>' : '<', s.qrstMs) +
                 units.ms + QString::asprintf(" ( %c )", fqrsAbove ? '+' : '-'),
             Text("ID_STR_LAS40") + QString::asprintf("%8d %c %d", v.las40Ms, lasAbove ? '>' : '<', s.las40Ms) +
                 units.ms + QString::asprintf(" ( %c )", lasAbove ? '+' : '-')},
            {Text("ID_STR_Result") + (v.verdict ? QStringLiteral("      ( + )") : QStringLiteral("      ( - )")),
             Text("ID_STR_FreqRange") + QStringLiteral("  25-250") + units.hz,
             Text("ID_STR_AddBeats") + QString::asprintf("%5d", v.beats)}};
        // Rows lie one line height plus 40 apart; with t = 50 they start 50, 140 and 230 below the
        // top of the box.
        const int ys[3] = {c.top + t, c.top + 2 * t + 40, c.top + 3 * t + 80};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                dc_.TextOut(c.left + col * third + 20, ys[row], cells[col][row]);
    }

    void Report2(int L, int T, int R, int B)
    {
        const int t = (R - L - 30) / 2;
        // Both plots fill the upper three quarters. For a width of 1030, t is 500 and they span 0
        // to 500 and 530 to 1030; b always ends exactly at R, because a absorbs an odd unit.
        const RECT a{L, T, R - t - 30, B - (B - T) / 4};
        const RECT b{a.left + t + 30, a.top, a.right + t + 30, a.bottom};
        // The inputs are const, but the state they point to is the live one the screen uses, so
        // changes made here are visible outside.
        VlpAnalysisState& s = *in_.state;
        // The screen's mode and spectra come back afterwards.
        const int mode = s.displayMode;
        // A full copy, because the loop computes new spectra into the same state. Any return added
        // before the restore below would leave the screen with the report's last view.
        const std::vector<double> screen = s.spectrum;
        const std::pair<RECT, int> views[] = {{a, 2}, {b, 1}};
        for (const auto& [box, viewMode] : views) {
            Frame(box);
            // ComputeSpectrum receives only the state, so the mode has to be set before the call,
            // and the plot must follow before the next pass replaces the spectrum.
            s.displayMode = viewMode;
            ComputeSpectrum(s);
            plot_.TimeFrequency(dc_, box, s, viewMode, true);
        }
        s.displayMode = mode;
        s.spectrum = screen;
        Diagnosis(RECT{L, a.bottom + 20, R, B}, false);
    }

    // T and B close in on the free area as each part reports its height, so the order of the calls
    // matters. The heights are also returned in the layout.
    VlpReportLayout Paint(RECT page, int report)
    {
        VlpReportLayout layout;
        dc_.SetBkMode(TRANSPARENT);
        dc_.SetTextColor(RGB(0, 0, 0));
        int T = page.top;
        int B = page.bottom;
        Barcode(page, layout);
        layout.titleHeight = Title(RECT{page.left, T, page.right, B});
        // The header starts below the barcode box too, so that the check date stays readable.
        T += std::max({layout.titleHeight, 8 * dc_.GetDeviceCaps(LOGPIXELSX) * 10 / 254,
                       static_cast<int>(layout.barcode.bottom - layout.barcode.top)}) +
             10;
        layout.headerHeight = Header(RECT{page.left, T, page.right, B}, layout);
        T += layout.headerHeight + 20;
        layout.footerHeight = Footer(RECT{page.left, T, page.right, B});
        B -= layout.footerHeight + 20;
        // Every value other than 0 selects the second report.
        if (report == 0)
            Report1(page.left, T, page.right, B);
        else
            Report2(page.left, T, page.right, B);
        return layout;
    }

private:
    // The context, inputs and record are held by reference and must outlive the page object.
    DeviceContext& dc_;
    const VlpReportInputs& in_;
    const VLPRECORD& rec_;
    CVLPPlot plot_;
    // Taken from the horizontal resolution and used for both sides of the barcode box.
    int k_ = 1;
    LogPen framePen_;
};

}  // namespace

// The time is packed with hours in bits 16 to 23, minutes in 8 to 15 and seconds in 0 to 7, so
// 0x090507 prints as 09:05:07.
QString CheckDateText(const QString& label, uint32_t date, uint32_t time)
{
    return label + plugin::FormatPackedDate(date) +
           QString::asprintf("  %02u:%02u:%02u", (time >> 16) & 0xFF, (time >> 8) & 0xFF, time & 0xFF);
}

VlpReportLayout PaintVlpReport(DeviceContext& dc, RECT page, int report, const VlpReportInputs& inputs)
{
    // Without a state nothing is drawn and a default layout is returned. The check has to precede
    // the VlpPage constructor, which already dereferences the state.
    if (!inputs.state) return {};
    VlpPage painter(dc, inputs);
    return painter.Paint(page, report);
}

}  // namespace vlp
