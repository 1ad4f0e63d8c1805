// The HRV printed page, drawn through the device context so the preview and the paper share it.
#include <VelmoraHRV/HrvReport.h>

#include <VelmoraHRV/HrvPlot.h>

#include <PluginFrame/PrintBarCode.h>
#include <PluginFrame/ReportLines.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// DT_CALCRECT makes DrawText measure without drawing. The wrapping flags must match those Row
// draws with, or the lines would break elsewhere than measured.
constexpr uint32_t kMeasureWrapped = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT;
constexpr uint32_t kMeasureLine = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;

int HrvReportWidth(const RECT& r)
{
    return r.right - r.left;
}

// Line breaks as the device context's text layout takes them.
QString Lines(QString text)
{
    // The pair must go first; replacing lone carriage returns first would turn each "\r\n" into
    // two line breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Draws the text parts of the page. It keeps references to the device context and the inputs, so
// both must outlive it. The methods that select a font, pen or brush put the old one back before
// returning, so they do not depend on what another left selected.
class Page {
public:
    Page(DeviceContext& dc, const HrvReportInputs& in) : dc_(dc), in_(in)
    {
        // Point sizes become pixels of the device: 16 points at 300 dpi give 16 * 300 / 72 = 66,
        // and 67 with the extra pixel for language index 5.
        const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
        const bool russian = in.language.index == 5;
        auto font = [&](int points, bool bold) {
            LogFont f;
            f.Height = points * dpi / 72 + (russian ? 1 : 0);
            f.Weight = bold ? FW_BOLD : FW_NORMAL;
            f.Face = QStringLiteral("Arial");
            return f;
        };
        title_ = font(16, true);
        middle_ = font(10, false);
        small_ = font(8, false);
    }

    QString Text(const char* key) const { return in_.texts.value(QLatin1String(key)); }
    QString Field(int offset, std::size_t size) const
    {
        // Without a record the field is empty, so the table still prints its labels.
        return in_.record ? plugin::RecordText(reinterpret_cast<const char*>(in_.record) + offset, size) : QString();
    }

    // Code 128 of the record number at the top right; its width and height.
    SIZE Barcode(RECT p)
    {
        // The record number's own bytes: code set B carries the characters 32 to 127 only, and a
        // number with any other byte prints no barcode.
        std::string bytes;
        if (in_.record) {
            const char* field = reinterpret_cast<const char*>(in_.record) + hrvrec::kRecordNumber;
            // strnlen stops at the first zero byte or after 32 bytes, so a number that fills the
            // field without a terminator is still read correctly.
            bytes.assign(field, strnlen(field, 32));
        }
        // At 300 dpi this is 3253 / 254 = 12, for an exact value of 11.8.
        const int k = (dc_.GetDeviceCaps(LOGPIXELSX) * 10 + 253) / 254;  // pixels per millimetre, rounded up
        if (bytes.empty()) return SIZE{0, 0};
        // The cast matters where char is signed: bytes above 127 would otherwise compare as
        // negative. The zero size returned here lets Title use the full page width.
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 127) return SIZE{0, 0};
        }
        // About 0.2 mm per module, but at least one pixel so that the bars do not vanish on a
        // coarse device; 12 pixels per millimetre give 2.
        const int module = std::max(1, static_cast<int>(0.2 * k));
        // Each symbol takes 11 modules and the stop symbol 13, hence the 2 added. Ten characters
        // need 11 * 13 + 2 = 145 modules, or 290 pixels at 2 pixels each.
        const int modules = 11 * (static_cast<int>(bytes.size()) + 3) + 2;  // start, data, check, stop
        const int width = module * modules;
        const int height = 8 * k;
        // The size is returned even when there is no painter, so the layout does not depend on the
        // barcode being drawn.
        if (QPainter* painter = dc_.Painter()) {
            CPrintBarCode::Paint(*painter, QRectF(p.right - width, p.top, width, height), bytes,
                                 CPrintBarCode::Symbology::Code128);
        }
        return SIZE{width, height};
    }

    // Draws the title in one line if it fits beside the barcode, otherwise wrapped in a narrower
    // box. The text as laid out goes to `drawn`, which must not be null.
    int Title(RECT p, int barcodeWidth, int barcodeHeight, QString* drawn)
    {
        const LogFont old = dc_.SelectFont(title_);
        const QString printTitle = Text("ID_STR_PrintTitle");
        QString text = in_.hospitalName + QLatin1Char(' ') + printTitle;
        // An empty hospital name would leave the joining space in front and push the centred title
        // off its middle.
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        RECT measure = p;
        int height = dc_.DrawText(text, measure, kMeasureLine);
        // The barcode's width is taken off twice because the title is centred: what is kept free
        // on the right must be free on the left too. On a page 2000 wide, a barcode of 290 leaves
        // 1420 for one line.
        if (HrvReportWidth(measure) > HrvReportWidth(p) - 2 * barcodeWidth) {
            RECT narrow{p.left + barcodeWidth, p.top, p.right - barcodeWidth, p.bottom};
            RECT hospital = narrow;
            dc_.DrawText(in_.hospitalName, hospital, kMeasureLine);
            // The break goes after the hospital name only if that name fits on one line by itself;
            // a longer one is left to plain word wrapping.
            if (HrvReportWidth(hospital) <= HrvReportWidth(narrow))
                text = in_.hospitalName + QStringLiteral("\r\n") + printTitle;
            height = dc_.DrawText(Lines(text), narrow, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        } else {
            RECT line{p.left, p.top, p.right, p.top + height};
            dc_.DrawText(text, line, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        *drawn = text;
        dc_.SelectFont(old);
        // At least the barcode's height, so the patient table starts below the barcode even under
        // a short title.
        return std::max(height, barcodeHeight);
    }

    // One row of the patient table: cells at the x offsets `edges` (from p.left; the last cell
    // ends at p.right) starting at `top`; returns the bottom of its cells.
    int Row(RECT p, int top, const std::vector<int>& edges, const std::vector<QString>& texts)
    {
        // Two passes: the first measures the cells and finds the tallest, the second draws them
        // all at that height. `edges` needs at least as many entries as `texts`.
        std::vector<RECT> cells;
        int height = 0;
        int lineHeight = 0;
        {
            RECT one{0, 0, 1000, 0};
            lineHeight = dc_.DrawText(QStringLiteral("0"), one, kMeasureLine);
        }
        std::vector<int> heights;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int left = p.left + edges[i] + 10;
            const int right = (i + 1 < edges.size() ? p.left + edges[i + 1] : p.right) - 10;
            RECT r{left, top + 10, right, top + 10};
            const int h = texts[i].isEmpty() ? 0 : dc_.DrawText(Lines(texts[i]), r, kMeasureWrapped);
            heights.push_back(h);
            height = std::max(height, h);
            // Stored afresh, because measuring changes the rectangle handed to DrawText.
            cells.push_back(RECT{left, top + 10, right, top + 10});
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            RECT r = cells[i];
            r.bottom = r.top + height;
            // DT_VCENTER works with single lines only, so a cell taller than one line is drawn
            // wrapped from the top, while a one-line cell is centred in the row.
            if (heights[i] > lineHeight) {
                dc_.DrawText(Lines(texts[i]), r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            } else {
                dc_.DrawText(texts[i], r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        // The margin below the text is not included; PatientTable adds its own 10 pixels.
        return top + 10 + height;
    }

    // Draws two rows of cells and then the frame around them, and returns the height including the
    // margins.
    int PatientTable(RECT p)
    {
        const LogFont old = dc_.SelectFont(middle_);
        // Columns are multiples of 1/21 of the width. A width of 2000 gives u = 95, with edges at
        // 475, 950, 1235 and 1520; the last cell runs to the right border and takes the division's
        // remainder.
        const int u = HrvReportWidth(p) / 21;
        const unsigned char* rec = in_.record;
        const uint8_t sex = rec ? rec[hrvrec::kSex] : 0;
        const int age = rec ? rec[hrvrec::kAge] : 0;
        // A zero unit byte becomes a null character, and the age is then printed without a unit.
        const QChar unit =
            rec && rec[hrvrec::kAgeUnit] ? QChar::fromLatin1(static_cast<char>(rec[hrvrec::kAgeUnit])) : QChar();
        const QString clinic = Field(hrvrec::kClinicNumber, 32);
        const QString row1[] = {
            Text("ID_STR_RecordNum") + Field(hrvrec::kRecordNumber, 32),
            Text("IDC_STATIC_Name") + Field(hrvrec::kPatientName, 64),
            // A sex other than male or female prints no value rather than "female".
            Text("IDC_STATIC_Sex") + plugin::SexText(sex, Text("ID_STR_Male"), Text("ID_STR_FeMale")),
            Text("IDC_STATIC_Age") + QString::number(age) + (unit.isNull() ? QString() : QString(unit)),
            Text("ID_STR_Section") + Field(hrvrec::kSection, 32),
        };
        // The clinic number has priority; the hospital number is printed only when the clinic
        // number is empty.
        const QString row2[] = {
            clinic.isEmpty() ? Text("ID_STR_HospitalNum") + Field(hrvrec::kHospitalNumber, 32)
                             : Text("ID_STR_ClinicNum") + clinic,
            Text("ID_STR_RoomNum") + Field(hrvrec::kRoom, 16),
            Text("ID_STR_BedNum") + Field(hrvrec::kBed, 16),
            Text("ID_STR_ReMark"),
        };
        const int top = p.top;
        const int row1Bottom = Row(p, top, {0, 5 * u, 10 * u, 13 * u, 16 * u}, {std::begin(row1), std::end(row1)});
        const int middle = row1Bottom + 10;
        const int row2Bottom = Row(p, middle, {0, 5 * u, 10 * u, 16 * u}, {std::begin(row2), std::end(row2)});
        const int bottom = row2Bottom + 10;

        const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        // The frame can be drawn only after the rows, whose heights fix its bottom. The null brush
        // keeps Rectangle from filling over the text already there.
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_NULL});
        dc_.Rectangle(p.left, top, p.right, bottom);
        // These three separators are edges in both rows and run the full height. The one at 13 * u
        // belongs to the first row alone and stops at the middle line.
        for (const int x : {5 * u, 10 * u, 16 * u}) {
            dc_.MoveTo(p.left + x, top);
            dc_.LineTo(p.left + x, bottom);
        }
        dc_.MoveTo(p.left + 13 * u, top);
        dc_.LineTo(p.left + 13 * u, middle);
        dc_.MoveTo(p.left, middle);
        dc_.LineTo(p.right, middle);
        dc_.SelectBrush(oldBrush);
        dc_.SelectPen(oldPen);
        dc_.SelectFont(old);
        return bottom - top;
    }

    // Note at the left and print time at the right, both on the bottom line of `p`; returns the
    // height of one line so the caller can reserve it.
    int Footer(RECT p)
    {
        const LogFont old = dc_.SelectFont(small_);
        RECT one{0, 0, 1000, 0};
        const int height = dc_.DrawText(QStringLiteral("0"), one, kMeasureLine);
        RECT r = p;
        dc_.DrawText(Text("ID_STR_PrintNote"), r, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        // A valid time in the inputs is printed as given; otherwise the clock at the moment of
        // drawing is used, which differs from one painting to the next.
        const QDateTime now = in_.printTime.isValid() ? in_.printTime : QDateTime::currentDateTime();
        r = p;
        dc_.DrawText(Text("ID_STR_PrintTime") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r,
                     DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        dc_.SelectFont(old);
        return height;
    }

    // The box grows upwards from `bottom`, and its height is returned so that the caller can give
    // the rest to the plots.
    int Conclusion(RECT p, int bottom)
    {
        const LogFont old = dc_.SelectFont(small_);
        const QString advise = Text("ID_STR_DocAdvise");
        RECT one{0, 0, 1000, 0};
        const int lineHeight = dc_.DrawText(advise.isEmpty() ? QStringLiteral("0") : advise, one, kMeasureLine);
        RECT all{0, 0, 1000, 0};
        const int textHeight = dc_.DrawText(Lines(advise + QStringLiteral("\r\n") + in_.conclusion), all,
                                            DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
        // Room for at least seven lines, plus 10 pixels of margin above and below: with lines of
        // 33 pixels and a short conclusion, 231 + 20 = 251.
        const int height = std::max(7 * lineHeight, textHeight) + 20;

        const LogPen oldPen = dc_.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
        const LogBrush oldBrush = dc_.SelectBrush(LogBrush{BS_NULL});
        dc_.Rectangle(p.left, bottom - height, p.right, bottom);
        dc_.SelectBrush(oldBrush);
        dc_.SelectPen(oldPen);
        const RECT inner{p.left + 10, bottom - height + 10, p.right - 10, bottom - 10};
        RECT r = inner;
        dc_.DrawText(advise, r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // The conclusion starts one line below the heading and is indented by the width of two
        // digits.
        const SIZE indent = dc_.GetTextExtent(QStringLiteral("00"));
        RECT text{inner.left + indent.cx, inner.top + indent.cy, inner.right, inner.bottom};
        RECT measured = text;
        dc_.DrawText(Lines(in_.conclusion), measured, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
        dc_.DrawText(Lines(in_.conclusion), text, DT_LEFT | DT_TOP | DT_NOPREFIX);
        // The signature starts at the right third of the box, or 30 pixels past the longest
        // conclusion line if that reaches further, so the two do not overlap.
        const int left = std::max(inner.right - HrvReportWidth(p) / 3, measured.right + 30);
        RECT sign{left, inner.top, inner.right, inner.bottom};
        dc_.DrawText(Text("ID_STR_DocSign") + in_.signature, sign, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        dc_.SelectFont(old);
        return height;
    }

    // Outside the private part because PaintHrvReport takes the plot's font heights from them.
    LogFont title_, middle_, small_;

private:
    DeviceContext& dc_;
    const HrvReportInputs& in_;
};

}  // namespace

// Subtracts the trend from each interval and returns how many were written. `out` needs room for
// kMaxIntervals values; a null `out` or an empty series gives 0.
int DetrendedSeries(const HrvAnalysisState& state, short* out)
{
    const int n = std::clamp(state.rrCount, 0, hrvrec::kMaxIntervals);
    if (n == 0 || !out) return 0;
    const int m = std::min(state.trendCount, hrvrec::kMaxIntervals);
    // Fewer than two points make no grid, and m - 1 below would be zero; the intervals are then
    // passed on unchanged.
    if (m < 2) {
        std::copy_n(state.rr, n, out);
        return n;
    }
    // Beat i lies at the sum of the intervals before it; the grid runs evenly from the first beat
    // (time 0) to the last in m points.
    double span = 0;
    // The last interval is left out, since the last beat's time is the sum of those before it.
    // Intervals 800, 1000 and 900 give a span of 1800.
    for (int i = 0; i + 1 < n; ++i)
        span += state.rr[i];
    const double step = span / (m - 1);
    double t = 0;
    for (int i = 0; i < n; ++i) {
        // Takes the nearest grid point. With that span and m = 3 the step is 900, and the times 0,
        // 800 and 1800 select points 0, 1 and 2. A single interval has a span of 0, so the step
        // test avoids dividing by zero.
        const int k = step > 0 ? std::clamp(static_cast<int>(std::lround(t / step)), 0, m - 1) : 0;
        const int d = state.rr[i] - static_cast<short>(state.trend[k]);
        // The difference is formed as int and limited before narrowing, so 32000 minus -1000
        // becomes 32767 instead of wrapping to a negative value.
        out[i] = static_cast<short>(std::clamp(d, -32768, 32767));
        t += state.rr[i];
    }
    return n;
}

// Places the title and table from the top, the footer and conclusion from the bottom, and divides
// what remains among four plot sections. The layout returned records the sizes used.
HrvReportLayout PaintHrvReport(DeviceContext& dc, RECT page, const HrvReportInputs& inputs)
{
    HrvReportLayout layout;
    Page painter(dc, inputs);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    int top = page.top;
    int bottom = page.bottom;

    // The barcode comes first because the title needs its size to keep clear of it.
    const SIZE barcode = painter.Barcode(page);
    layout.barcodeWidth = barcode.cx;
    layout.barcodeHeight = barcode.cy;
    layout.titleHeight = painter.Title(page, barcode.cx, barcode.cy, &layout.title);
    top += layout.titleHeight + 20;
    layout.tableHeight = painter.PatientTable(RECT{page.left, top, page.right, page.bottom});
    top += layout.tableHeight + 10;
    layout.footerHeight = painter.Footer(page);
    bottom -= layout.footerHeight + 10;
    layout.conclusionHeight = painter.Conclusion(page, bottom);
    // With top 400, bottom 3000 and a conclusion of 251, 2339 pixels remain and each section gets
    // 584; the 3 left over stay blank above the conclusion.
    const int s = (bottom - 10 - layout.conclusionHeight - top) / 4;
    layout.sectionHeight = s;
    for (int k = 0; k < 4; ++k)
        layout.sections[k] = RECT{page.left, top + k * s, page.right, top + (k + 1) * s};

    // Without an analysis the page keeps its text parts and the layout is already complete; only
    // the plots are missing.
    if (!inputs.state) return layout;
    const HrvAnalysisState& st = *inputs.state;
    // The extra pixel that Page adds for language index 5 is taken off again, so the plot gets the
    // plain heights along with the language.
    CHrvPlot plot(painter.title_.Height - (inputs.language.index == 5 ? 1 : 0),
                  painter.middle_.Height - (inputs.language.index == 5 ? 1 : 0),
                  painter.small_.Height - (inputs.language.index == 5 ? 1 : 0), QStringLiteral("Arial"),
                  inputs.language);
    plot.SetTexts(inputs.texts);
    plot.SetDefaultPen(RGB(0, 0, 0));
    plot.SetTextColour(RGB(0, 0, 0));
    plot.SetCurveColour(RGB(0, 0, 0));

    const RECT r = layout.sections[0];
    const LogPen oldPen = dc.SelectPen(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    // The first section holds two plots in one frame: the measured intervals above this line, the
    // detrended ones below.
    const int middle = (r.top + r.bottom) / 2;
    const int n = std::clamp(st.rrCount, 0, hrvrec::kMaxIntervals);
    plot.RRPlot(dc, RECT{r.left, r.top, r.right - 20, middle}, st.rr, n, inputs.texts.value("ID_STR_RRplot"),
                st.detrendOrder, st.trend, st.trendCount, st.lengthText);
    // Sized for the most that DetrendedSeries can write, whatever the count in the state.
    std::vector<short> detrended(hrvrec::kMaxIntervals);
    const int d = DetrendedSeries(st, detrended.data());
    // No trend is handed over here, as it has already been subtracted from these values.
    plot.RRPlot(dc, RECT{r.left, middle, r.right - 20, r.bottom}, detrended.data(), d,
                inputs.texts.value("ID_STR_DetrendRRplot"), -1, nullptr, 0, st.lengthText);

    // The remaining sections draw stored results, so PrepareRecord and then RunAnalysis must have
    // filled the state before; nothing is calculated here.
    plot.TimeDomainPanel(dc, layout.sections[1], st.params, st.hist);
    plot.FrequencyDomainPanel(dc, layout.sections[2], st.params, st.freqAxis, st.welchPsd, st.arPsd);
    plot.NonlinearPanel(dc, layout.sections[3], st.params, st.dfa, st.poincareX, st.poincareY, st.poincareCount);
    return layout;
}
