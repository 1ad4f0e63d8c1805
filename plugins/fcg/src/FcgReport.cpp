// The FCG report page: barcode, header boxes and the paper charts, drawn through the device
// context so that the preview and the paper share one routine.
#include <VelmoraFCG/FcgReport.h>

#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgState.h>

#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/PrintBarCode.h>
#include <PluginFrame/ReportLines.h>

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// Line breaks as the device context's text layout takes them.
QString FcgReportLines(QString text)
{
    // Pairs go first so that CR LF becomes one break; replacing single CRs first would turn each
    // pair into two.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

LogFont FcgReportFont(const DeviceContext& dc, int points, bool bold)
{
    LogFont font;
    // Points to device pixels, where adding 36 before dividing by 72 rounds to nearest: 10 points
    // at 600 dpi give 6036 / 72 = 83. Russian text gets one pixel more.
    font.Height = (points * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72 + (fcg::FcgRussian() ? 1 : 0);
    font.Weight = bold ? FW_BOLD : FW_NORMAL;
    font.Face = QStringLiteral("Arial");
    return font;
}

// The report lines over the FCG texts and the library's record.
QString FcgField(const char* key, const QString& value)
{
    return plugin::LabelLine(fcg::TheFcgState().Text(key), value);
}

int FcgReportWidth(const RECT& r)
{
    return r.right - r.left;
}

}  // namespace

// Draws everything except barcode and charts. p is both input and result: it comes in as the whole
// page area and goes out cut down to what is left between the patient box and the conclusion box.
void CPlotFcgCalc::PrintReportHeader(RECT& p, DeviceContext& dc, int minimumTitleBand)
{
    const fcg::FcgState& s = fcg::TheFcgState();
    const ECGRECORD& rec = *s.plugin.record;
    const int left = p.left, top = p.top, right = p.right, bottom = p.bottom;
    RECT w = p;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    // 1. Title, one line centred at the top.
    LogFont old = dc.SelectFont(FcgReportFont(dc, 16, true));
    const QString title = s.plugin.settings.hospitalName + QLatin1Char(' ') + s.Text("Cstring_ReportTitle");
    RECT line = w;
    dc.DrawText(title, line, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // DT_CALCRECT draws nothing and writes the measured extent into its rectangle, so each
    // measurement takes a fresh copy of w.
    RECT measure = w;
    const int titleHeight = dc.DrawText(title, measure, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // The caller passes 8 * printerPx as the minimum, which is at least the barcode's height, so
    // the rows below start under the bars even when the title is lower than they are.
    const int band = std::max(minimumTitleBand, titleHeight) + 15;
    dc.SelectFont(old);

    // 2. Body font until the end.
    old = dc.SelectFont(FcgReportFont(dc, 10, false));
    w.top += band;

    // 3. Record number and examination time.
    line = w;
    dc.DrawText(FcgField("Cstring_RecordNum", plugin::RecordText(rec.recordNumber)), line,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    const QString checkTime = FcgField("Cstring_CheckTime", plugin::CheckTime(rec));
    line = w;
    dc.DrawText(checkTime, line, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    measure = w;
    // hL, the height of one body line, is the unit for the patient box, the footer and the
    // conclusion box below.
    const int hL = dc.DrawText(checkTime, measure, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);

    // 4. Patient box.
    const RECT box{left, top + band + hL, right, top + band + 3 * hL + 30};
    dc.Rectangle(box.left, box.top, box.right, box.bottom);

    // 5. Seven fields in units of an eleventh of the width.
    QString age = QString::number(rec.age);
    if (rec.ageUnit != 0) age += QChar::fromLatin1(static_cast<char>(rec.ageUnit));
    const QString fields[] = {
        FcgField("Cstring_Name", plugin::RecordText(rec.patientName)),
        FcgField("Cstring_Sex", plugin::SexText(rec.sex, s.Text("Cstring_Male"), s.Text("Cstring_Female"))),
        FcgField("Cstring_Age", age),
        FcgField("Cstring_HospitalNum", plugin::RecordText(rec.texts.hospitalizedNo)),
        FcgField("Cstring_ClinicNum", plugin::RecordText(rec.texts.outpatientNo)),
        FcgField("Cstring_Section", plugin::RecordText(rec.texts.adviceDept)),
        FcgField("Cstring_BedNum", plugin::RecordText(rec.texts.bedNo)),
    };
    // The shares must add up to the 11 that u divides by. At a width of 4700, u is 427 and the
    // last field ends at 4697; the frame itself still reaches the right edge.
    const int widths[] = {1, 1, 1, 2, 2, 2, 2};
    const int u = (right - left) / 11;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        RECT field{left + sum * u + 15, box.top + 15, left + (sum + widths[i]) * u, box.bottom - 15};
        RECT textSize = w;
        dc.DrawText(fields[i], textSize, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        // The width is measured on one line first. A field that fits is centred vertically; one as
        // wide as its cell or wider wraps from the top, using the box's second line.
        if (FcgReportWidth(textSize) < FcgReportWidth(field)) {
            dc.DrawText(fields[i], field, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            dc.DrawText(fields[i], field, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        }
        sum += widths[i];
        // No separator after the seventh field, since the frame already closes it.
        if (i < 6) {
            dc.MoveTo(left + sum * u, box.top);
            dc.LineTo(left + sum * u, box.bottom);
        }
    }

    // 6. Footer.
    line = w;
    line.bottom = bottom;
    dc.DrawText(s.Text("Cstring_ReportNote"), line, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    line = w;
    line.bottom = bottom;
    dc.DrawText(
        FcgField("Cstring_PrintTime", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        line, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);

    // 7, 8. The conclusion box: at least six body lines high, growing with the conclusion.
    const QString tips = FcgField("Cstring_DiagnoseTips", {});
    // The formatted conclusion ends each of its lines with a break; the last break starts no
    // line of its own.
    QString conclusion = FcgReportLines(s.reportConclusion);
    if (conclusion.endsWith(QLatin1Char('\n'))) conclusion.chop(1);
    measure = w;
    // Label and conclusion are measured together, so hD includes the label's line and wD is the
    // widest line of either.
    const int hD =
        dc.DrawText(tips + QLatin1Char('\n') + conclusion, measure, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
    const int wD = FcgReportWidth(measure);
    // With hL 90, a measured height of 360 stays under the six-line minimum of 540 and gives 570;
    // a height of 810 gives 840. The box grows upwards, as its lower edge is fixed just above the
    // footer line.
    const int bh = std::max(hD, 6 * hL) + 30;
    const RECT diagnosis{left, bottom - (hL + 15) - bh, right, bottom - (hL + 15)};
    dc.Rectangle(diagnosis.left, diagnosis.top, diagnosis.right, diagnosis.bottom);
    const RECT inner{diagnosis.left + 15, diagnosis.top + 15, diagnosis.right, diagnosis.bottom - 15};

    // 9 to 11. Signature at the bottom, the label at the top, the conclusion under it.
    RECT sign{inner.left + std::max((right - left) * 2 / 3, wD + 75), inner.top, inner.right, inner.bottom};
    dc.DrawText(FcgField("Cstring_DoctorSignature", s.plugin.settings.signature), sign,
                DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    RECT label = inner;
    dc.DrawText(tips, label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    RECT text{inner.left + 30, inner.top + hL, inner.right, inner.bottom};
    dc.DrawText(conclusion, text, DT_LEFT | DT_TOP | DT_NOPREFIX);

    // 12, 13.
    dc.SelectFont(old);
    // These two offsets repeat the box geometry above plus a gap of 15 on each side; a change to
    // either box's height or position has to be made here too.
    p.top += band + 3 * hL + 45;
    p.bottom -= hL + 15 + bh + 15;
}

namespace fcg {

FcgPageLayout PrintFcgPage(DeviceContext& dc, RECT page, short* ii, short* v5)
{
    FcgState& s = TheFcgState();
    FcgPageLayout layout;
    const double dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const double dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // Whole pixels per millimetre, rounded up: 600 dpi is 23.6 and gives 24. They are stored in
    // the shared state before the barcode box and the title band are derived from them.
    s.printerPx = static_cast<int>(std::ceil(dpiX * 10 / 254));
    s.printerPy = static_cast<int>(std::ceil(dpiY * 10 / 254));

    // The record number within its field, as Code 128 in code set B from the box's left edge.
    const RECT box{page.right - 45 * s.printerPx, page.top, page.right, page.top + 10 * s.printerPy};
    layout.barcodeBox = box;
    const char* field = s.plugin.record->recordNumber;
    // The length is bounded by the field's size, so a number that fills it without a terminating
    // zero is still read correctly.
    const std::string number(field, strnlen(field, sizeof(s.plugin.record->recordNumber)));
    const double perMm = dpiX / 25.4;
    // A bar module is 0.2 mm cut to whole pixels, 4 at 600 dpi. At 96 dpi the result would be 0,
    // so 1 is the floor.
    const int module = std::max(1, static_cast<int>(perMm * 0.2));
    const int height = static_cast<int>(perMm * 8);
    // Each symbol takes 11 modules and the stop pattern 2 more. Ten characters make 11 * 13 + 2 =
    // 145 modules, or 580 pixels at a module of 4.
    const int width = module * (11 * (static_cast<int>(number.size()) + 3) + 2);  // start, data, check, stop
    // The bar sizes are reported only when the bars were painted; without a painter, or if
    // painting fails, they keep their initial values and the page goes on.
    if (QPainter* painter = dc.Painter();
        painter && CPrintBarCode::Paint(*painter, QRectF(box.left, box.top, width, height), number,
                                        CPrintBarCode::Symbology::Code128)) {
        layout.barcodeModule = module;
        layout.barcodeHeight = height;
        layout.barcodeWidth = width;
    }

    CPlotFcgCalc plot;
    // A copy, because the header shrinks the rectangle it is given; the charts then get the
    // remainder.
    RECT region = page;
    plot.PrintReportHeader(region, dc, 8 * s.printerPx);
    layout.chartRegion = region;
    layout.chartsResult = plot.PrintCharts(dc, region, ii, v5);
    return layout;
}

void DrawFcgPage(DeviceContext& dc, RECT page)
{
    const FcgState& s = TheFcgState();
    std::vector<short> ii(kSegmentFrames);
    std::vector<short> v5(kSegmentFrames);
    // Both buffers must hold kSegmentFrames values, since CopySegment clears that full length
    // whatever the record contains.
    CopySegment(*s.plugin.record, s.segmentIndex, ii.data(), v5.data());
    PrintFcgPage(dc, page, ii.data(), v5.data());
}

}  // namespace fcg
