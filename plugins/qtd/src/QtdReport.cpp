// The printed QT-dispersion report: barcode, title, patient box, the index box with the advice
// and the signature, the footer, and the twelve leads of the shown stretch on the paper grid
// with the QT marks.
#include <VelmoraQTd/QtdPlot.h>

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportHeader.h>
#include <PluginFrame/ReportLines.h>
#include <platform/ui/DeviceContext.h>

#include <QDateTime>

#include <algorithm>

using namespace platform::ui;

namespace qtddlg {

namespace {

// Prints one report page from top to bottom and returns where things were placed. The header
// measures the text line height and fixes where the boxes begin; the index box and the footer are
// set from those values, and the lead area takes the width the index box leaves. Record and view
// may both be missing: the page frame and grid are still printed, with empty fields and no traces.
// Samples are scaled as on the screen but with the pixels per millimetre of the printer, starting
// at the same scroll position.
constexpr uint32_t kQtdReportLine = DT_SINGLELINE | DT_NOPREFIX;
// Tabs expanded to stops of two characters. The stop width sits in bits 8 to 15, where the
// no-prefix, edit-control and measuring flags would also land, so those are never added to it.
constexpr uint32_t kQtdReportTabs = DT_EXPANDTABS | DT_TABSTOP | (2u << 8);
// Measuring the same text: the stop width does not change its height.
constexpr uint32_t kQtdReportTabsMeasured = DT_EXPANDTABS | DT_NOPREFIX;
constexpr COLORREF kQtdReportDots = RGB(255, 205, 205);
constexpr COLORREF kQtdReportLines = RGB(255, 168, 168);

// One object prints one page. The steps hand values on through lh_, boxTop_ and out_.indexBox, so
// they only work in the order Draw gives them.
class QtdReportPage {
public:
    QtdReportPage(DeviceContext& dc, RECT page, const QtdReportInputs& in)
        : dc_(dc),
          p_(page),
          in_(in),
          px_(plugin::PixelsPerMillimetre(dc.GetDeviceCaps(LOGPIXELSX))),
          py_(plugin::PixelsPerMillimetre(dc.GetDeviceCaps(LOGPIXELSY)))
    {
    }

    QtdReportLayout Draw()
    {
        dc_.SetBkMode(TRANSPARENT);
        dc_.SetTextColor(RGB(0, 0, 0));
        const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        // With an empty brush the rectangle of the index box is only outlined, and what lies
        // beneath it stays visible.
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_NULL});
        const LogFont oldFont = dc_.CurrentFont();
        Barcode();
        // Has to precede IndexBox and Footer, which use lh_ and select no font of their own;
        // IndexBox has to precede Traces, which reads its rectangle.
        Header();
        IndexBox();
        Footer();
        Traces();
        dc_.SelectFont(oldFont);
        dc_.SelectBrush(oldBrush);
        dc_.SelectPen(oldPen);
        return out_;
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
    // Draws nothing: DT_CALCRECT only works out the rectangle, and the height of the text is
    // returned.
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

    void Barcode()
    {
        out_.barcode = plugin::PrintRecordBarcode(dc_, in_.record, p_.right - 45 * px_, p_.top, px_, py_);
    }

    void Header()
    {
        const int pl = p_.left, pt = p_.top, pr = p_.right;
        dc_.SelectFont(Font(16, true));
        const QString title = in_.hospitalName + QLatin1Char(' ') + Text("Cstring_QTdReport");
        const int t = Measure(title, pr - pl, kQtdReportLine);
        // At least 8 mm high, more if the font needs it. With 12 pixels per mm and a title 110
        // high the box is 110 rather than 96, and the next line starts 125 below the page top.
        RECT titleBox{pl, pt, pr, pt + std::max(8 * py_, t)};
        dc_.DrawText(title, titleBox, DT_CENTER | DT_TOP | kQtdReportLine);
        hdr_ = std::max(8 * py_, t) + 15;

        dc_.SelectFont(Font(10, false));
        const ECGRECORD* rec = in_.record;
        // Gives empty text without a record. Callers still have to test rec before naming a
        // member, since the argument is evaluated before this check runs.
        auto field = [rec](const char* f, std::size_t n) { return rec ? plugin::RecordText(f, n) : QString(); };
        const QString checkTime =
            plugin::LabelLine(Text("Cstring_CheckTime"), rec ? plugin::CheckTime(*rec) : QString());
        // Measured after the 10-point font is selected; every later box and footer distance is a
        // multiple of this height or adds to it.
        lh_ = Measure(checkTime, pr - pl, kQtdReportLine);
        out_.lineHeight = lh_;
        RECT line{pl, pt + hdr_, pr, pt + hdr_ + lh_};
        dc_.DrawText(plugin::LabelLine(Text("Cstring_RecordNum"), field(rec ? rec->recordNumber : nullptr, 32)), line,
                     DT_LEFT | DT_TOP | kQtdReportLine);
        dc_.DrawText(checkTime, line, DT_RIGHT | DT_TOP | kQtdReportLine);

        const int top = pt + hdr_ + lh_;
        // Room for two text lines with 15 pixels extra each: a line height of 40 makes the box 110
        // high.
        const int bottom = top + 2 * (lh_ + 15);
        out_.patientBox = RECT{pl, top, pr, bottom};
        plugin::DrawPatientBox(dc_, out_.patientBox, rec,
                               plugin::PatientBoxLabels{Text("Cstring_Name"), Text("Cstring_Sex"), Text("Cstring_Male"),
                                                        Text("Cstring_Female"), Text("Cstring_Age"),
                                                        Text("Cstring_HospitalNum"), Text("Cstring_ClinicalNum"),
                                                        Text("Cstring_ApplySection"), Text("Cstring_BedNum")});
        boxTop_ = bottom + 15;
    }

    void IndexBox()
    {
        const int pl = p_.left, pr = p_.right, pb = p_.bottom;
        const int w12 = (pr - pl) / 12;
        // Two and a half twelfths of the page width at the right edge: 500 of 2400 pixels. The
        // bottom stays 45 pixels above the upper footer rule, which lies lh_ + 30 above the page
        // bottom.
        const RECT box{pr - static_cast<int>(w12 * 2.5), boxTop_, pr, pb - (lh_ + 75)};
        out_.indexBox = box;
        dc_.Rectangle(box.left, box.top, box.right, box.bottom);
        const RECT area{box.left + 15, box.top + 15, box.right - 15, box.bottom - 15};
        // The conditional yields a temporary copy whose life the reference extends to the end of
        // the function. Without a view the rows show default results.
        const QtdResults& results = in_.view ? in_.view->results : QtdResults{};
        const std::vector<IndexLine> lines = IndexLines(results, Text("Cstring_RRInterval"), in_.language);
        // Labels and values are two texts laid over the same area, one flush left and one flush
        // right, so their line breaks must match. The heading takes the first line, where the
        // values have an empty one; then each label and its value share a line, followed by a
        // blank one. This holds as long as the heading fits on one line.
        QString labels = Text("Cstring_QTdIndex2");
        QString values;
        for (const IndexLine& line : lines) {
            labels += QStringLiteral("\r\n\t") + line.label + QStringLiteral("\r\n");
            values += QStringLiteral("\r\n") + line.value + QStringLiteral("\r\n");
        }
        RECT labelBox = area;
        dc_.DrawText(labels, labelBox, DT_LEFT | DT_TOP | kQtdReportTabs);
        RECT valueBox = area;
        dc_.DrawText(values, valueBox, DT_RIGHT | DT_TOP | kQtdReportTabs);
        // The advice starts below the index rows, so their height is measured from the label text,
        // which has the same breaks as the values.
        const int used = Measure(labels, area.right - area.left, DT_LEFT | kQtdReportTabsMeasured);

        QString advice = in_.view ? in_.view->advice : QString();
        // Both kinds of line end are first made the same, or the second replacement would double
        // the carriage return. An advice of two lines, a and b, becomes a, a line break, a tab and
        // b, so each line is indented like the first.
        advice.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        advice.replace(QLatin1Char('\n'), QStringLiteral("\r\n\t"));
        const QString text = Text("Cstring_DoctorAdvice2") + QStringLiteral("\r\n\t") + advice;
        out_.adviceText = text;
        // Ends two and a half line heights above the bottom of the area, just where the signature
        // begins, so long advice cannot run into it.
        RECT adviceBox{area.left, area.top + used, area.right, area.bottom - static_cast<int>(lh_ * 2.5)};
        out_.adviceBox = adviceBox;
        // When the index rows use up the space the box turns upside down and is not drawn; text
        // and box are still recorded in the layout.
        if (adviceBox.bottom > adviceBox.top) {
            dc_.DrawText(text, adviceBox, DT_LEFT | DT_TOP | DT_WORDBREAK | kQtdReportTabs);
        }
        RECT sign{area.left, area.bottom - static_cast<int>(lh_ * 2.5), area.right, area.bottom};
        dc_.DrawText(Text("Cstring_DoctorSignature") + QLatin1Char(':') + in_.signature, sign,
                     DT_LEFT | DT_TOP | kQtdReportLine);
    }

    void Footer()
    {
        const int pl = p_.left, pr = p_.right, pb = p_.bottom;
        // Two rules 15 pixels apart close the page above the footer text, which has the last line
        // height to itself.
        Line(pl, pb - (lh_ + 15), pr, pb - (lh_ + 15));
        Line(pl, pb - (lh_ + 30), pr, pb - (lh_ + 30));
        RECT footer{pl, pb - lh_, pr, pb};
        dc_.DrawText(Text("Cstring_ReportNote"), footer, DT_LEFT | DT_BOTTOM | kQtdReportLine);
        dc_.DrawText(plugin::LabelLine(Text("Cstring_PrintTime"),
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                     footer, DT_RIGHT | DT_BOTTOM | kQtdReportLine);
    }

    void Traces()
    {
        const RECT& box = out_.indexBox;
        // Shares top and bottom with the index box and ends 45 pixels to its left: on a page 2400
        // wide with a box of 500 the right edge is at 1855.
        const RECT a{p_.left, box.top, p_.right - ((box.right - box.left) + 45), p_.bottom - (lh_ + 75)};
        out_.area = a;
        // Also keeps the grid loops from running without end when a millimetre comes out as 0
        // pixels.
        if (a.right <= a.left || a.bottom <= a.top || px_ <= 0 || py_ <= 0) return;
        // Grid: a short stroke at every millimetre point, lines every 5 mm, the right and bottom edges.
        dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdReportDots});
        // An eighth of a millimetre, rounded: 12 pixels per mm give a stroke of 2 pixels.
        const int d = static_cast<int>(px_ * 0.125 + 0.5);
        for (int x = a.left; x < a.right; x += px_) {
            for (int y = a.top + py_; y < a.bottom; y += py_)
                Line(x, y, x + d, y + d);
        }
        dc_.SelectPen(LogPen{PS_SOLID, 1, kQtdReportLines});
        for (int x = a.left; x < a.right; x += 5 * px_)
            Line(x, a.top, x, a.bottom);
        for (int y = a.top; y < a.bottom; y += 5 * py_)
            Line(a.left, y, a.right, y);
        // The grid steps seldom land on the far edges, so these two are drawn on their own.
        Line(a.right, a.top, a.right, a.bottom);
        Line(a.left, a.bottom, a.right, a.bottom);

        // Leaves 70 pixels free at the top and a fifth of a row below the last baseline. An area
        // 1290 high gives rows of 100 and baselines from 170 to 1270.
        const int row = static_cast<int>((a.bottom - a.top - 70) / 12.2);
        out_.rowHeight = row;
        out_.baseline1 = a.top + 70 + row;
        // Comes after the grid and the row values, so a page without data still has its grid and a
        // filled layout.
        if (!in_.record || !in_.view) return;
        const ECGRECORD& record = *in_.record;
        QtdView& view = *in_.view;
        dc_.SelectFont(Font(10, false));
        // This pen also draws the traces further down; nothing selects another one until the
        // marks.
        dc_.SelectPen(LogPen{PS_SOLID, 3, RGB(0, 0, 0)});
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const int base = a.top + 70 + (k + 1) * row;
            const int up = base - view.gain * py_;
            const POINT pulse[] = {{a.left, base},         {a.left + px_, base},     {a.left + px_, up},
                                   {a.left + 4 * px_, up}, {a.left + 4 * px_, base}, {a.left + 5 * px_, base}};
            dc_.Polyline(pulse, 6);
            RECT name{a.left + 4 * px_, up, a.left + 11 * px_, base};
            dc_.DrawText(QtdLeadNames()[static_cast<std::size_t>(k)], name, DT_CENTER | DT_VCENTER | kQtdReportLine);
        }
        const QString caption = SpeedGainCaption(view.gain, view.speed, in_.language);
        RECT captionBox{a.left, p_.top + 3 * py_, a.right - 8 * px_, p_.top + 8 * py_};
        dc_.DrawText(caption, captionBox, DT_RIGHT | DT_VCENTER | kQtdReportLine);

        const int rate = record.sampleRate;
        const int frames =
            std::clamp(static_cast<int>(static_cast<int32_t>(record.frameCount)), 0, kEcgRecordMaxFrames);
        if (rate <= 0 || view.speed <= 0 || frames == 0) return;
        const double pps = px_ / (rate / static_cast<double>(view.speed));
        const int s0 = view.scrollPos * view.scrollUnit;
        const int o = a.left + 5 * px_;
        // The count is worked out anew for the paper, so the printed stretch can be longer or
        // shorter than the one on screen. An area 1850 wide with 10 pixels per mm and 0.5 pixels
        // per sample holds (1850 - 50) / 0.5 = 3600 samples.
        const int n = std::min(frames, std::max(0, static_cast<int>((a.right - a.left - 5 * px_) / pps)));
        out_.firstSample = s0;
        out_.shown = n;
        const double z =
            record.countsPerMillivolt > 0 ? static_cast<double>(py_) * view.gain / record.countsPerMillivolt : 0.0;
        const bool marks = QtMarksAllowed(frames, rate, view.rCount, view.onsetCount, view.endCount);
        out_.marks = marks;
        // Turns the 10 screen pixels of a crossing zone into the same length on paper: 12 printer
        // and 4 screen pixels per mm give 30.
        const int zone = in_.screenPy > 0 ? 10 * py_ / in_.screenPy : 10;
        // Heights are only collected while the traces are drawn. A stroke made inside the loop
        // would move the current position and break the trace.
        std::array<int, kEcgRecordLeads> onsetY{}, endY{};
        std::array<bool, kEcgRecordLeads> onsetSet{}, endSet{};
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const std::size_t lead = static_cast<std::size_t>(k);
            const int base = a.top + 70 + (k + 1) * row;
            for (int i = 0; i < n; ++i) {
                const int f = s0 + i;
                if (f < 0 || f >= frames) break;
                const int x = o + static_cast<int>(i * pps);
                const int y = base - static_cast<int>(LeadValue(record.samples[f], k) * z);
                if (i == 0)
                    dc_.MoveTo(x, y);
                else
                    dc_.LineTo(x, y);
                if (f == view.liveOnset) {
                    onsetY[lead] = y;
                    onsetSet[lead] = true;
                }
                if (f == view.liveEnd[lead]) {
                    endY[lead] = y;
                    endSet[lead] = true;
                }
            }
        }
        if (!marks) return;
        dc_.SelectPen(LogPen{PS_SOLID, 10, RGB(0, 0, 0)});
        for (int k = 0; k < kEcgRecordLeads; ++k) {
            const std::size_t lead = static_cast<std::size_t>(k);
            // A cursor outside the printed stretch never met its sample above, so it has no height
            // and gets no mark.
            if (onsetSet[lead]) {
                const int x = o + static_cast<int>(pps * (view.liveOnset - s0));
                Line(x, onsetY[lead] - zone, x, onsetY[lead] + zone);
            }
            if (endSet[lead]) {
                const int x = o + static_cast<int>(pps * (view.liveEnd[lead] - s0));
                Line(x, endY[lead] - zone, x, endY[lead] + zone);
            }
        }
    }

    DeviceContext& dc_;
    RECT p_;
    const QtdReportInputs& in_;
    int px_;
    int py_;
    // Distance from the page top to the record number line, the title and its gap included.
    int hdr_ = 0;
    // Height of one line in the 10-point font, 0 until Header has measured it.
    int lh_ = 0;
    // Common top edge of the index box and the lead area, 15 pixels under the patient box.
    int boxTop_ = 0;
    QtdReportLayout out_;
};

}  // namespace

QtdReportLayout PrintQtdReportPage(DeviceContext& dc, RECT page, const QtdReportInputs& in)
{
    return QtdReportPage(dc, page, in).Draw();
}

}  // namespace qtddlg
