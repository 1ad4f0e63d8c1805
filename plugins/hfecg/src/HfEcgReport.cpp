// The printed HF-ECG report: barcode, title, patient box, twelve lead cells on the pink paper
// grid, the notch and slur table as the result list shows it, the conclusion box and the footer.
#include <VelmoraHFECG/HfEcgPlot.h>

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportHeader.h>
#include <PluginFrame/ReportLines.h>
#include <platform/ui/DeviceContext.h>

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>

using namespace platform::ui;

namespace hfecgdlg {

namespace {

constexpr COLORREF kReportGridColour = RGB(255, 168, 168);
constexpr uint32_t kReportLine = DT_SINGLELINE | DT_NOPREFIX;
constexpr uint32_t kReportWrapped = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
// The conclusion box holds at most this many lines of at most this many characters in all.
constexpr int kReportConclusionLines = 8;
constexpr int kReportConclusionCharacters = 355;

// Draws one report page and notes the measured positions in layout_ on the way. It holds
// references to the device context and the inputs, so both must outlive it.
class ReportPage {
public:
    ReportPage(DeviceContext& dc, RECT page, const HfEcgReportInputs& in)
        : dc_(dc),
          p_(page),
          in_(in),
          sx_(plugin::PixelsPerMillimetre(dc.GetDeviceCaps(LOGPIXELSX))),
          sy_(plugin::PixelsPerMillimetre(dc.GetDeviceCaps(LOGPIXELSY)))
    {
    }

    // Frame must run before Leads because the plot area is what remains after the header, table
    // and footer are measured. The text mode and colour set here are not restored for the caller.
    HfEcgReportLayout Draw()
    {
        dc_.SetBkMode(TRANSPARENT);
        dc_.SetTextColor(RGB(0, 0, 0));
        Barcode();
        const RECT plot = Frame();
        Leads(plot);
        return layout_;
    }

private:
    QString Text(const char* key) const { return in_.texts.value(QLatin1String(key)); }
    LogFont Font(int points, bool bold) const
    {
        LogFont font;
        font.Height = plugin::PluginFontHeight(points, dc_.GetDeviceCaps(LOGPIXELSY), in_.language);
        font.Weight = bold ? FW_BOLD : FW_NORMAL;
        font.Face = QStringLiteral("Arial");
        return font;
    }
    // DT_CALCRECT makes DrawText return the height without drawing. The result depends on the
    // selected font, so select that first. The width matters when the flags allow wrapping.
    int Measure(const QString& text, int width, uint32_t flags)
    {
        RECT r{0, 0, width, 0};
        return dc_.DrawText(text, r, flags | DT_CALCRECT);
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        dc_.MoveTo(x1, y1);
        dc_.LineTo(x2, y2);
    }

    // The record number as Code 128 (code set B), 0.2-mm modules, 8 mm high, from 45 mm left of
    // the page's right edge at its top.
    void Barcode()
    {
        layout_.barcode = plugin::PrintRecordBarcode(dc_, in_.record, p_.right - 45 * sx_, p_.top, sx_, sy_);
    }

    // Lays out everything but the barcode and the lead cells, and returns the area left for the
    // leads. Heights build on two measured values, the title block a and the text line g. For
    // example, sx 10, a title 60 high and g 40 give a = max(80, 60) + 15 = 95, a header h = 95 +
    // 40 + 110 + 15 = 260 and a footer f = 115. The numbers below continue this example on a page
    // 2000 wide and 3000 high.
    RECT Frame()
    {
        const int pl = p_.left, pt = p_.top, pr = p_.right, pb = p_.bottom;
        // Title.
        LogFont old = dc_.SelectFont(Font(16, true));
        const QString title = in_.hospitalName + QLatin1Char(' ') + Text("Cstring_ReportTitle");
        const int t = Measure(title, pr - pl, kReportLine);
        RECT titleBox{pl, pt, pr, pt + std::max(8 * sx_, t)};
        dc_.DrawText(title, titleBox, DT_CENTER | DT_VCENTER | kReportLine);
        const int a = std::max(8 * sx_, t) + 15;
        layout_.titleHeight = a;

        // Record number and check time.
        dc_.SelectFont(Font(10, false));
        const ECGRECORD* rec = in_.record;
        // Without a record the labels are still printed, with empty values.
        auto field = [rec](const char* f, std::size_t n) { return rec ? plugin::RecordText(f, n) : QString(); };
        const QString checkTime =
            plugin::LabelLine(Text("Cstring_CheckTime"), rec ? plugin::CheckTime(*rec) : QString());
        // Measured in the 10-point font selected just above. The patient box, footer and signature
        // all scale with this height, so measuring it in another font would shift them.
        const int g = Measure(checkTime, pr - pl, kReportLine);
        layout_.lineHeight = g;
        RECT line{pl, pt + a, pr, pt + a + g};
        dc_.DrawText(plugin::LabelLine(Text("Cstring_RecordNum"), rec ? field(rec->recordNumber, 32) : QString()), line,
                     DT_LEFT | DT_TOP | kReportLine);
        dc_.DrawText(checkTime, line, DT_RIGHT | DT_TOP | kReportLine);

        // Patient box.
        const int boxTop = pt + a + g;
        const int boxBottom = boxTop + 2 * (g + 15);
        const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        plugin::DrawPatientBox(
            dc_, RECT{pl, boxTop, pr, boxBottom}, rec,
            plugin::PatientBoxLabels{Text("Cstring_Name"), Text("Cstring_Sex"), Text("Cstring_Male"),
                                     Text("Cstring_Female"), Text("Cstring_Age"), Text("Cstring_HospitalNum"),
                                     Text("Cstring_ClinicNum"), Text("Cstring_Section"), Text("Cstring_BedNum")});
        // The table and conclusion rectangles below are drawn with this null brush, so they are
        // outlines and do not paint over the page.
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_NULL});
        const int h = a + g + 2 * (g + 15) + 15;
        layout_.headerHeight = h;

        // Footer.
        RECT footer{pl, pt, pr, pb};
        // Both footer texts share the full page rectangle and are aligned to its bottom, one left
        // and one right. The double rule is drawn 15 and 30 pixels above the text line.
        dc_.DrawText(Text("Cstring_ReportNote"), footer, DT_LEFT | DT_BOTTOM | kReportLine);
        dc_.DrawText(
            Text("Cstring_PrintTime") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            footer, DT_RIGHT | DT_BOTTOM | kReportLine);
        Line(pl, pb - (g + 15), pr, pb - (g + 15));
        Line(pl, pb - (g + 30), pr, pb - (g + 30));
        // The content ends f above the page's bottom, 45 pixels clear of the upper rule.
        const int f = g + 75;

        // Notch and slur table.
        const int tw = ((pr - pl) / 14) * 3;
        // The division comes first, so the width is a multiple of 3: 2000 / 14 = 142, times 3 is
        // 426, and x is 1574.
        const int x = pr - tw;
        const int y = pt + h;
        // The table takes 60 percent of the height between header and footer, and the conclusion
        // box gets the rest. Here 2625 * 0.6 = 1575, so z is 1835.
        const int z = y + static_cast<int>((pb - f - y) * 0.6);
        layout_.table = RECT{x, y, pr, z};
        dc_.Rectangle(x, y, pr, z);
        // The lead name takes one fifth, and notch and slur two each. The slur column runs to pr
        // and so absorbs the rounding: 85, 170 and 171 pixels.
        const int b = tw / 5;
        Line(x + b, y, x + b, z);
        Line(x + 3 * b, y, x + 3 * b, z);
        const QString notch = Text("Cstring_Notch");
        const QString slur = Text("Cstring_Slur");
        const int measured = std::max(Measure(notch, 2 * b, DT_WORDBREAK | DT_NOPREFIX),
                                      Measure(slur, pr - x - 3 * b, DT_WORDBREAK | DT_NOPREFIX));
        // The header row is at least one of thirteen equal rows, and grows when a translated
        // heading wraps to more lines. Here 1575 / 13 = 121 holds as long as the heading is no
        // taller than 91.
        const int hh = std::max((z - y) / 13, measured + 30);
        layout_.headerRowHeight = hh;
        RECT notchHead{x + b, y, x + 3 * b, y + hh};
        RECT slurHead{x + 3 * b, y, pr, y + hh};
        DrawCentredWrapped(notch, notchHead);
        DrawCentredWrapped(slur, slurHead);
        // Rounded down, so the twelve rows cannot pass the table's bottom edge: 1454 / 12 = 121
        // leaves 2 pixels under the last row.
        const int rh = (z - y - hh) / 12;
        layout_.rowHeight = rh;
        for (int i = 0; i < kEcgRecordLeads; ++i) {
            const int top = y + hh + i * rh;
            // Each row draws its upper line; the last row is closed by the table's own outline.
            Line(x, top, pr, top);
            const std::size_t row = static_cast<std::size_t>(i);
            RECT name{x, top, x + b, top + rh};
            RECT notchCell{x + b, top, x + 3 * b, top + rh};
            RECT slurCell{x + 3 * b, top, pr, top + rh};
            dc_.DrawText(LeadNames()[row], name, DT_CENTER | DT_VCENTER | kReportLine);
            dc_.DrawText(in_.notch[row], notchCell, DT_CENTER | DT_VCENTER | kReportLine);
            dc_.DrawText(in_.slur[row], slurCell, DT_CENTER | DT_VCENTER | kReportLine);
        }

        // Conclusion box: the tips line, then the conclusion in its fixed box form.
        const RECT box{x, z + 45, pr, pb - f};
        layout_.conclusion = box;
        dc_.Rectangle(box.left, box.top, box.right, box.bottom);
        const QString text =
            Text("Cstring_DiagnoseTips") + QStringLiteral("\r\n") +
            plugin::FormatReportConclusion(in_.conclusion, kReportConclusionLines, kReportConclusionCharacters);
        // The caller gets the text exactly as drawn, tips line included.
        layout_.conclusionText = text;
        RECT inner{box.left + 15, box.top + 15, box.right, box.bottom - 15};
        dc_.DrawText(text, inner, DT_LEFT | DT_TOP | kReportWrapped);
        // The signature line starts 2.5 text lines above the inner bottom, 100 pixels for g = 40.
        // It shares the box with the conclusion, so the limits on lines and characters matter to
        // both.
        RECT sign{inner.left, inner.bottom - static_cast<int>(2.5 * g), pr, inner.bottom};
        dc_.DrawText(Text("Cstring_DoctorSignature") + in_.signature, sign, DT_LEFT | DT_TOP | kReportLine);

        dc_.SelectBrush(oldBrush);
        dc_.SelectPen(oldPen);
        // This is the font selected before the title; the 10-point selection in between
        // deliberately does not replace the saved one.
        dc_.SelectFont(old);
        // The plot stops 45 pixels left of the table and ends level with the conclusion box: 1529
        // wide and 2625 high in the example.
        layout_.plot = RECT{pl, pt + h, pr - tw - 45, pb - f};
        return layout_.plot;
    }

    // DT_VCENTER works for single lines only, so wrapped text is measured and its top moved down
    // by half the spare height. A 40-pixel text in a 121-pixel row moves down 40. Text taller than
    // the row starts at the row's top.
    void DrawCentredWrapped(const QString& text, RECT r)
    {
        const int height = Measure(text, r.right - r.left, DT_WORDBREAK | DT_NOPREFIX);
        RECT centred{r.left, r.top + std::max(0, (r.bottom - r.top - height) / 2), r.right, r.bottom};
        dc_.DrawText(text, centred, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    }

    // Draws whole squares of five steps, with small marks instead of lines at the single steps.
    // Both scales must be above 0 because of the divisions; Leads checks this before calling.
    void Grid(RECT c)
    {
        const LogPen old = dc_.SelectPen(LogPen{PS_SOLID, 1, kReportGridColour});
        // Cuts the width down to whole squares: with sx_ 10, a cell 382 wide holds 382 / 50 = 7
        // squares, so the grid ends 350 from the left.
        const int xe = c.left + sx_ * ((c.right - c.left) / (5 * sx_)) * 5;
        const int ye = c.top + sy_ * ((c.bottom - c.top) / (5 * sy_)) * 5;
        // The mark is a short diagonal of an eighth of a step, rounded: 1 pixel for sx_ 10, 3 for
        // sx_ 24.
        const int d = static_cast<int>(0.125 * sx_ + 0.5);
        for (int x = c.left + sx_; x < xe; x += sx_) {
            for (int y = c.top + sy_; y < ye; y += sy_)
                Line(x, y, x + d, y + d);
        }
        for (int x = c.left; x <= xe; x += 5 * sx_)
            Line(x, c.top, x, ye);
        for (int y = c.top; y <= ye; y += 5 * sy_)
            Line(c.left, y, xe, y);
        dc_.SelectPen(old);
    }

    // Fills the plot with four columns of three touching cells, numbered down each column as on
    // the screen.
    void Leads(RECT plot)
    {
        // Without a record or a view, the page keeps its frame, table and texts but has no lead
        // cells.
        if (!in_.record || !in_.view || sx_ <= 0 || sy_ <= 0) return;
        const LogFont old = dc_.SelectFont(Font(12, false));
        const int w = (plot.right - plot.left) / 4;
        const int h = (plot.bottom - plot.top) / 3;
        const CHFECGPlot plotter(*in_.record, *in_.view, sx_, sy_, in_.language);
        for (int j = 0; j < 4; ++j) {
            for (int r = 0; r < 3; ++r) {
                const int lead = 3 * j + r;
                const RECT cell{plot.left + j * w, plot.top + r * h, plot.left + (j + 1) * w, plot.top + (r + 1) * h};
                Grid(cell);
                DrawLeadLabels(dc_, cell, sx_, sy_, LeadNames()[static_cast<std::size_t>(lead)], in_.view->legend);
                // DrawLeadTrace uses the current pen, so it is selected after Grid, which restores
                // the pen it found.
                const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 8, RGB(0, 0, 0)});
                // The gain comes from the same view as the printed legend, and 100 is the speed
                // that GainLegend writes, so the three must be changed together.
                plotter.DrawLeadTrace(dc_, cell, lead, in_.view->gain, 100);
                dc_.SelectPen(oldPen);
            }
        }
        dc_.SelectFont(old);
    }

    DeviceContext& dc_;
    RECT p_;
    const HfEcgReportInputs& in_;
    int sx_;
    int sy_;
    HfEcgReportLayout layout_;
};

}  // namespace

// The page object lives for this one call, and the layout is returned by value, so it stays valid
// afterwards.
HfEcgReportLayout PrintReportPage(DeviceContext& dc, RECT page, const HfEcgReportInputs& in)
{
    return ReportPage(dc, page, in).Draw();
}

}  // namespace hfecgdlg
