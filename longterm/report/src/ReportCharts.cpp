// The chart helpers of the report pages: the banded 24-hour trend chart with its content (heart
// rate, hourly QT curves, hourly beat bars, ST trends), the titled x-y chart frame, histogram
// bars and the conclusion box with the doctor's signature. Lengths are tenths of a millimetre
// times the scale, except the chart layouts, which are device pixels; the integer steps
// (band heights, label steps, hour widths, bar widths) are those the printed report has always
// had, so a page looks the same on every device of the same resolution.
#include <HolterReport/ReportPainter.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace platform::ui;

namespace {

constexpr COLORREF kChartBlack = RGB(0, 0, 0);
constexpr COLORREF kChartGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kChartRed = RGB(0xFF, 0, 0);
constexpr int kTextConclusion = 49540;
constexpr int kTextSignature = 49538;
using report_chart::kHourColumns;
// A case whose doctor name equals this marker gets no signature image.
constexpr char kNoSignature[] = "\xEF\xBF\xBF";  // U+FFFF in UTF-8

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

// The right and bottom edges survive the conversion, because QRectF, unlike QRect, places them at
// left + width and top + height.
QRectF AsRectF(const RECT& r)
{
    return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Keeps what stands before the first backslash and after the last, and drops the pieces between:
// "A\B\C" becomes "A", a line break and "C". Text without a backslash comes back unchanged.
std::string JoinBandTitle(const std::string& text)
{
    const size_t first = text.find('\\');
    if (first == std::string::npos)
        return text;
    const size_t last = text.rfind('\\');
    return text.substr(0, first) + "\r\n" + text.substr(last + 1);
}

// Returns a null image whenever there is nothing to show. `chosen` is optional; it is cleared at
// the start and set after the image has been read, so a non-empty path means that the image was
// loaded.
QImage LoadSignatureImage(std::string* chosen)
{
    if (chosen != nullptr)
        chosen->clear();
    CEnvSingleton* env = CEnvSingleton::Instance();
    if (!env->IsSignatureInUse())
        return {};
    const std::filesystem::path folder = std::filesystem::path(CGlobe::GetAppDataPath()) / "Signatrue";
    std::string path;
    // An imported signature has one fixed file name, so the case record is not consulted for it.
    if (env->GetImportESignFlag()) {
        path = (folder / "tempESignatrue.bmp").string();
    } else {
        CPatientManager* patient = CPatientManager::GetPatientInInstance();
        if (patient == nullptr)
            return {};
        SDiagnosisInfo info;
        patient->GetDiagnosisInfo(info);
        if (info.ReportDoctor.DoctorName == kNoSignature || info.ReportDoctor.SignaturePath.empty())
            return {};
        // A case record may come from an import or another workstation and name any file: only
        // a regular file inside the signature folder is taken as the doctor's signature.
        std::error_code error;
        const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
        const std::filesystem::path named =
            std::filesystem::weakly_canonical(std::filesystem::path(info.ReportDoctor.SignaturePath), error);
        const auto rel = named.lexically_relative(base);
        // A path below the folder gives a relative path such as "a.bmp". One beside it starts with
        // "..", and one on another drive gives an empty path; both are refused.
        const bool inside = !error && !rel.empty() && *rel.begin() != ".." && rel.is_relative();
        if (!inside || !std::filesystem::is_regular_file(named, error)) {
            std::fprintf(stderr, "report: signature image outside the signature folder refused: %s\n",
                         info.ReportDoctor.SignaturePath.c_str());
            return {};
        }
        path = named.string();
    }
    // This check covers the import branch too, which has not looked at the file before.
    if (!QFileInfo(Q(path)).isFile())
        return {};
    QImageReader reader(Q(path));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (chosen != nullptr)
        *chosen = path;
    return image;
}

QColor TrendGridInk(bool inColour)
{
    return inColour ? QColor(0xFF, 0xCD, 0xCD) : QColor(0x99, 0x99, 0x99);
}

// Draws the grid of the trend chart and changes two of its arguments. `weights` goes in as the
// share of each band and comes out as its height in pixels, which DrawTrendChart relies on, so a
// caller that needs the shares afterwards has to keep a copy. The bottom of `grid` moves up when a
// strip for the hour labels is reserved.
long CReportPainter::DrawTrendGrid(int bandCount, int* weights, const int* gridLines, int titleAndScale, RECT* grid,
                                   unsigned startHour, bool colour)
{
    CDC* dc = m_pDC;
    // An unknown start hour arrives as -1 cast to unsigned, a huge number that fails this test, so
    // no 7 mm strip is cut off for labels that will not be drawn.
    if (startHour <= 23)
        grid->bottom -= Px(70);
    const LogPen frame{PS_SOLID, PenWidth(3), kChartBlack};
    const QColor ink = TrendGridInk(colour);
    const LogPen dashed{PS_DASH, PenWidth(2), RGB(ink.red(), ink.green(), ink.blue())};
    const LogPen oldPen = dc->SelectPen(dashed);
    const int plotLeft = grid->left + titleAndScale;

    const std::vector<float> heights = report_chart::BandHeights(weights, bandCount, Height(*grid), true);
    for (int i = 0; i < bandCount; ++i)
        weights[i] = static_cast<int>(heights[static_cast<size_t>(i)]);
    const report_chart::GridLines lines =
        report_chart::LayTrendGrid(AsRectF(*grid), static_cast<float>(titleAndScale), heights, gridLines, true);
    auto draw = [dc](const QLineF& line) {
        dc->MoveTo(static_cast<int>(line.x1()), static_cast<int>(line.y1()));
        dc->LineTo(static_cast<int>(line.x2()), static_cast<int>(line.y2()));
    };
    for (const QLineF& line : lines.Hours)
        draw(line);
    for (const QLineF& line : lines.Values)
        draw(line);
    // The solid lines come after the dashed ones so that they cover the dashes where they cross.
    dc->SelectPen(frame);
    for (const QLineF& line : lines.Separators)
        draw(line);

    // Without the null brush, Rectangle would fill the frame and erase the grid drawn so far.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(grid->left, grid->top, grid->right, grid->bottom);
    dc->SelectBrush(oldBrush);
    // This line separates the title and scale columns from the plot.
    dc->MoveTo(plotLeft, grid->top);
    dc->LineTo(plotLeft, grid->bottom);
    dc->SelectPen(oldPen);
    return 0;
}

// Draws the grid, then the titles, value labels and hour axis, and last the curves for `kind`. The
// grid has to come first, because it turns the layout's weights into the band heights used by the
// later steps. `band` then moves down the chart as the content helpers advance it.
long CReportPainter::DrawTrendChart(RECT* chart, TrendChartLayout* layout, const TrendChartFonts* fonts,
                                    const std::vector<std::string>& titles, const char* startTime, unsigned kind,
                                    int markerSample)
{
    // The two font pointers inside `fonts` may be null; the font already selected then stays in
    // use.
    if (chart == nullptr || layout == nullptr || fonts == nullptr || layout->Weights == nullptr ||
        layout->Ranges == nullptr || layout->BandCount <= 0)
        return 0;
    CDC* dc = m_pDC;
    // An hour that stays at -1 means that there is no usable start time: the strip and the hour
    // axis are left out, but the bands are still drawn.
    int startHour = -1, startMinute = -1;
    report_chart::TrendStart(startTime, startHour, startMinute);
    CHolterVectorData<SHRInfo>* minutes = report_data::Accessor()->GetMinuteRecords();
    CHolterVectorData<SHourHRInfo>* hours = report_data::Accessor()->GetHourRecords();

    const int T = layout->TitleWidth + layout->ScaleWidth;
    // DrawTrendGrid raises the bottom of this copy. `chart` keeps its full height, and the hour
    // labels go into the difference between the two.
    RECT grid = *chart;
    DrawTrendGrid(layout->BandCount, layout->Weights, layout->GridLines, T, &grid,
                  static_cast<unsigned>(startHour), layout->Colour);
    const int* heights = layout->Weights;

    const LogFont oldFont = dc->CurrentFont();
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kChartBlack});

    // Band titles.
    if (fonts->TitleFont != nullptr)
        dc->SelectFont(*fonts->TitleFont);
    const uint32_t titleFormat = layout->BandCount == 1 ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                                        : DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL;
    int y = chart->top;
    for (int i = 0; i < layout->BandCount; ++i) {
        // There may be fewer titles than bands. y still advances for an untitled band, so later
        // positions stay in step with the grid.
        if (static_cast<size_t>(i) < titles.size()) {
            RECT cell{chart->left, y, chart->left + layout->TitleWidth, y + heights[i]};
            dc->DrawText(Q(titles[static_cast<size_t>(i)]), cell, titleFormat | DT_NOPREFIX);
        }
        y += heights[i];
    }

    // Value labels and their ticks.
    if (fonts->ScaleFont != nullptr)
        dc->SelectFont(*fonts->ScaleFont);
    // The ticks run over the last millimetre before the plot, and the labels end half a millimetre
    // further left, each in a cell of height c centred on its grid line.
    const int X = chart->left + T - Px(10);
    std::vector<float> bandHeights(heights, heights + layout->BandCount);
    report_chart::LayValueLabels(static_cast<float>(chart->top), bandHeights, layout->GridLines, layout->Ranges,
                                 [&](float line, float c, int value) {
                                     RECT cell{chart->left + layout->TitleWidth, static_cast<int>(line - c / 2),
                                               X - Px(5), static_cast<int>(line + c / 2)};
                                     dc->DrawText(Q(FormatCode("%d", {value})), cell,
                                                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
                                     dc->MoveTo(X, static_cast<int>(line));
                                     dc->LineTo(X + Px(10), static_cast<int>(line));
                                 });

    // The 25-hour axis from the full hour of the start.
    if (startHour >= 0) {
        // The integer division leaves a remainder at the right edge: a plot 1210 pixels wide gets
        // hours of 48 pixels, and 25 of them cover 1200.
        const int w = (Width(*chart) - T) / kHourColumns;
        CMyFont hourFont(dc);
        const tagUserFont description = ReportUserFont(4, false);
        dc->SelectFont(hourFont.GetMyFont(&description));
        for (int i = 0; i < kHourColumns; ++i) {
            const int x = chart->left + T + i * w;
            // The cell is two hours wide and centred on the tick, so neighbouring cells overlap by
            // half.
            RECT cell{x - w, grid.bottom, x + w, chart->bottom};
            // The hours wrap at midnight: a start at 22 gives 22, 23, 00, 01 and so on, and the
            // 25th label is 22 again.
            dc->DrawText(Q(FormatCode("%02d", {(startHour + i) % 24})), cell, fonts->HourFormat);
            dc->MoveTo(x, grid.bottom);
            dc->LineTo(x, grid.bottom + Px(10));
        }
    }

    // Content.
    dc->SelectPen(LogPen{PS_SOLID, PenWidth(3), kChartBlack});
    // This is the plot part of the first band, without the title and scale columns.
    RECT band{chart->left + T, chart->top, chart->right, chart->top + heights[0]};
    // Ranges holds a minimum and a maximum per band, so band i starts at index 2 * i.
    auto range = [&](int i) { return layout->Ranges + 2 * i; };
    auto redrawSeparator = [&] {
        dc->MoveTo(band.left, band.bottom);
        dc->LineTo(band.right, band.bottom);
    };
    // The comparisons rely on the numeric order of the chart kinds; a kind inserted into one of
    // these spans would be given a heart rate band as well.
    const bool knownKind = kind == kChartQT || (kind >= kChartHeartBeat && kind <= kChartST) ||
                           (kind >= kChartHRVTimeDomain && kind <= kChartTWA);
    // The first band of a known kind shows the heart rate. A marker of -1 turns off the red line,
    // which is meant for the DC chart alone.
    if (knownKind)
        DrawHRTrend(&band, range(0)[0], range(0)[1], minutes, startMinute,
                    kind == kChartDC ? markerSample : -1);
    // The trend is drawn over the lower edge of its band, so the line to the next band is drawn
    // again. It uses the pen selected above, which DrawHRTrend puts back before returning.
    if (kind == kChartQT || kind == kChart24HGraph || kind == kChartST || kind == kChartHRVTimeDomain)
        redrawSeparator();
    // Four bands are needed: the heart rate and the three curves. `band` keeps the height of the
    // first band while it moves, so the curve bands are expected to be equally high.
    if (kind == kChartQT && layout->BandCount >= 4) {
        band.top += heights[0];
        band.bottom += heights[0];
        DrawHourlyCurves(&band, range(1), hours, startMinute);
    } else if (kind == kChart24HGraph && layout->BandCount >= 3) {
        band.top += heights[0];
        // The bars use the height of the second band, and so do the ST bands after them, because
        // the helpers move the rectangle without resizing it.
        band.bottom = band.top + heights[1];
        DrawHourlyBars(&band, range(1), hours, startMinute);
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        std::vector<int> channels(print.ThreeLeads.begin(), print.ThreeLeads.end());
        // Only as many ST bands as the chart has below the bars.
        channels.resize(std::min(channels.size(), static_cast<size_t>(layout->BandCount - 3)));
        // DrawHourlyBars has moved `band` down by two steps, onto the fourth band, which matches
        // range(3). With exactly three bands the channel list is empty and DrawSTTrend returns
        // before it reads the range.
        DrawSTTrend(&band, range(3), channels, minutes, startMinute);
    } else if (kind == kChartST && layout->BandCount >= 2) {
        SWaveInfo wave;
        // Twelve leads are assumed when there is no current patient.
        wave.LeadType = 12;
        if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
            patient->GetWaveInfo(wave);
        std::vector<int> channels;
        // Both limits apply: 12 leads on a chart of 4 bands give channels 0, 1 and 2, because the
        // first band belongs to the heart rate.
        for (int k = 0; k < wave.LeadType && k < layout->BandCount - 1; ++k)
            channels.push_back(k);
        band.top += heights[0];
        band.bottom += heights[0];
        DrawSTTrend(&band, range(1), channels, minutes, startMinute);
    }

    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
    return 0;
}

// Returns 1 when the records it needs are missing and 0 otherwise, including when the band has no
// value span and nothing is drawn.
long CReportPainter::DrawHRTrend(const RECT* band, int minimum, int maximum, CHolterVectorData<SHRInfo>* minutes,
                                 int startMinute, int markerSample)
{
    const std::vector<SHRInfo*> records = ContainerRecords(minutes);
    if (records.empty())
        return 1;
    CHolterVectorData<SHourHRInfo>* hours = report_data::Accessor()->GetHourRecords();
    // The hour records are needed just for the marker, so their absence matters only when one is
    // asked for.
    if (markerSample > 0 && hours == nullptr)
        return 1;
    // A band without a value span has no scale to draw on.
    if (band == nullptr || maximum == minimum)
        return 0;
    CDC* dc = m_pDC;
    const RECT& b = *band;
    // Pixels per minute on the 25-hour axis: a band 1500 pixels wide gives 1. It places the
    // marker.
    const float p = static_cast<float>(Width(b)) / 25 / 60;
    const LogPen mean{PS_SOLID, PenWidth(4), kChartBlack};
    const LogPen bar{PS_SOLID, PenWidth(1.2), kChartGrey};
    const LogPen oldPen = dc->SelectPen(mean);
    // The pen is selected for each line, because the walk may report bars and mean lines in turn.
    auto draw = [dc](const QLineF& line, const LogPen& pen) {
        dc->SelectPen(pen);
        dc->MoveTo(static_cast<int>(line.x1()), static_cast<int>(line.y1()));
        dc->LineTo(static_cast<int>(line.x2()), static_cast<int>(line.y2()));
    };
    report_chart::WalkHRTrend(
        AsRectF(b), minimum, maximum, records, startMinute, true, [&](const QLineF& line) { draw(line, bar); },
        [&](const QLineF& line) { draw(line, mean); });

    if (markerSample > 0) {
        IHolterReportData* data = report_data::Accessor();
        const std::string when = data->GetPointTime(markerSample);  // "%Y-%m-%d %H:%M:%S"
        SHourHRInfo* first = nullptr;
        int h = -1, m = -1;
        // In this format the hour starts at index 11 and the minute ends at index 15, which is why
        // at least 16 characters are required. If a part is missing, the marker is left out and
        // the trend stays.
        if (hours->GetSize() > 0 && hours->GetAt(0, nullptr, &first) && first != nullptr && when.size() >= 16 &&
            std::sscanf(when.c_str() + 11, "%d:%d", &h, &m) == 2) {
            const int h0 = std::atoi(report_data::Accessor()->GetHourStr(first->Position).c_str());
            // Minutes from the full hour of the first hour record. With a first hour of 22 and a
            // marker at 01:30 this is 30 - 21 * 60 = -1230; adding a day gives 210, three and a
            // half hours into the chart.
            int K = m + (h - h0) * 60;
            if (K < 0)
                K += 1440;
            const int xm = b.left + static_cast<int>(static_cast<float>(K) * p);
            dc->SelectPen(LogPen{PS_SOLID, PenWidth(3), kChartRed});
            dc->MoveTo(xm, b.top);
            dc->LineTo(xm, b.bottom);
        }
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Draws three bands from the top down, with one pair of `ranges` for each, and leaves `band` just
// below the last. Returns 1 without hour records.
long CReportPainter::DrawHourlyCurves(RECT* band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours,
                                      int startMinute)
{
    if (hours == nullptr)
        return 1;
    if (band == nullptr || ranges == nullptr)
        return 0;
    CDC* dc = m_pDC;
    const std::vector<SHourHRInfo*> records = ContainerRecords(hours);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kChartBlack});
    const LogPen separator{PS_SOLID, PenWidth(3), kChartBlack};
    const int fields[3] = {31, 34, 37};  // the hour's mean QT, QTc and QTd
    for (int k = 0; k < 3; ++k) {
        const RECT& b = *band;
        // The ranges are the layout's ints (read narrower they would come out 0..0).
        const int lo = ranges[2 * k];
        const int hi = ranges[2 * k + 1];
        std::vector<int> values;
        for (const SHourHRInfo* record : records)
            values.push_back(report_data::HourField(*record, fields[k]));
        // Selected anew in each pass, because the separator at the end of the previous one left
        // its thicker pen in place.
        dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kChartBlack});
        const std::vector<QPointF> points =
            report_chart::HourlyCurvePoints(AsRectF(b), lo, hi, values, startMinute, true);
        for (size_t j = 0; j < points.size(); ++j) {
            if (j == 0)
                dc->MoveTo(static_cast<int>(points[j].x()), static_cast<int>(points[j].y()));
            else
                dc->LineTo(static_cast<int>(points[j].x()), static_cast<int>(points[j].y()));
        }
        // The third band gets no separator, since no curve band follows it here.
        if (k < 2) {
            dc->SelectPen(separator);
            dc->MoveTo(b.left, b.bottom);
            dc->LineTo(b.right, b.bottom);
        }
        // `b` is a reference to the rectangle being moved, so the height has to be taken before
        // the top edge changes.
        const int h = Height(b);
        band->top += h;
        band->bottom += h;
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Draws the bars of two bands and leaves `band` two heights lower, where DrawTrendChart continues
// with the ST bands. Returns 1 without hour records.
long CReportPainter::DrawHourlyBars(RECT* band, const int* ranges, CHolterVectorData<SHourHRInfo>* hours,
                                    int startMinute)
{
    if (hours == nullptr)
        return 1;
    if (band == nullptr || ranges == nullptr)
        return 0;
    CDC* dc = m_pDC;
    const std::vector<SHourHRInfo*> records = ContainerRecords(hours);
    const int fields[2] = {2, 3};  // beats of class 1 and class 2
    for (int k = 0; k < 2; ++k) {
        const RECT& b = *band;
        const int lo = ranges[2 * k];
        const int hi = ranges[2 * k + 1];
        std::vector<int> counts;
        for (const SHourHRInfo* record : records)
            counts.push_back(report_data::HourField(*record, fields[k]));
        for (const QRectF& bar : report_chart::HourBars(AsRectF(b), lo, hi, counts, startMinute, true))
            dc->FillSolidRect(RECT{static_cast<int>(bar.left()), static_cast<int>(bar.top()),
                                   static_cast<int>(bar.right()), static_cast<int>(bar.bottom())},
                              kChartBlack);
        // No pen is selected in this method; the separator uses the caller's, which DrawTrendChart
        // sets to 0.3 mm black.
        if (k == 0) {
            dc->MoveTo(b.left, b.bottom);
            dc->LineTo(b.right, b.bottom);
        }
        const int h = Height(b);
        band->top += h;
        band->bottom += h;
    }
    return 0;
}

// Draws one band per channel and moves `band` down past each. Returns 1 when there are no minute
// records or no channels.
long CReportPainter::DrawSTTrend(RECT* band, const int* ranges, const std::vector<int>& channels,
                                 CHolterVectorData<SHRInfo>* minutes, int startMinute)
{
    const std::vector<SHRInfo*> records = ContainerRecords(minutes);
    if (records.empty() || channels.empty())
        return 1;
    if (band == nullptr || ranges == nullptr)
        return 0;
    CDC* dc = m_pDC;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kChartBlack});
    for (size_t k = 0; k < channels.size(); ++k) {
        const RECT& b = *band;
        const int channel = channels[k];
        // The range goes with the position in the list, not with the channel number: for channels
        // 2, 7 and 10 the pairs 0, 1 and 2 are read.
        const float lo = static_cast<float>(ranges[2 * k]);
        const float hi = static_cast<float>(ranges[2 * k + 1]);
        const std::vector<QPointF> points =
            report_chart::STTrendPoints(AsRectF(b), lo, hi, channel, records, startMinute, true);
        for (size_t j = 0; j < points.size(); ++j) {
            if (j == 0)
                dc->MoveTo(static_cast<int>(points[j].x()), static_cast<int>(points[j].y()));
            else
                dc->LineTo(static_cast<int>(points[j].x()), static_cast<int>(points[j].y()));
        }
        // Separators stand between bands only, so a single channel gets none.
        if (k + 1 < channels.size()) {
            dc->MoveTo(b.left, b.bottom);
            dc->LineTo(b.right, b.bottom);
        }
        const int h = Height(b);
        band->top += h;
        band->bottom += h;
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Takes the titles and labels off the edges of `frame` step by step and draws the axes around what
// remains. The caller gets that remaining plot area back in `frame` and can place its curves or
// bars in it.
long CReportPainter::DrawChartAxes(RECT* frame, const std::string& title, const ChartAxes* axes,
                                   const LogFont* titleFont, const LogFont* labelFont, const LogBrush* brush,
                                   int square)
{
    if (frame == nullptr || axes == nullptr)
        return 0;
    CDC* dc = m_pDC;
    RECT& f = *frame;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), kChartBlack});
    const LogFont oldFont = dc->CurrentFont();
    const bool ownBrush = brush != nullptr;
    const LogBrush oldBrush = ownBrush ? dc->SelectBrush(*brush) : LogBrush{};
    if (titleFont != nullptr)
        dc->SelectFont(*titleFont);
    // Measures with the font selected at the time of the call, so a change of font has to come
    // before the texts it applies to are measured.
    auto measure = [&](const std::string& text, uint32_t flags) {
        RECT r{f.left, f.top, f.right, f.bottom};
        dc->DrawText(Q(text), r, flags | DT_CALCRECT | DT_NOPREFIX);
        return r;
    };

    {
        RECT r = f;
        dc->DrawText(Q(title), r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        f.top += Height(measure(title, DT_SINGLELINE)) + Px(10);
    }
    if (!axes->XTitle.empty()) {
        RECT r = f;
        dc->DrawText(Q(axes->XTitle), r, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        f.bottom -= Height(measure(axes->XTitle, DT_SINGLELINE)) + Px(10);
    }
    // The Y title stands at the top left above the axis. Its height is taken off the top and, by
    // the same amount, off the right side.
    if (!axes->YTitle.empty()) {
        RECT r = f;
        dc->DrawText(Q(axes->YTitle), r, DT_NOPREFIX);
        const int t = Height(measure(axes->YTitle, 0));
        f.top += t + Px(10);
        f.right -= t + Px(10);
    }

    if (labelFont != nullptr)
        dc->SelectFont(*labelFont);
    const bool xDecimals = (axes->XFlags & kAxisDecimals) != 0;
    const bool yDecimals = (axes->YFlags & kAxisDecimals) != 0;
    // A sample label gives the height of the strip below the plot; the ticks later use the same hx
    // for their cells.
    const std::string xSample = xDecimals ? FormatCode("%.3f", {static_cast<double>(axes->XMin + axes->XStep)})
                                          : FormatCode("%03d", {static_cast<int>(axes->XMin + axes->XStep)});
    const int hx = Height(measure(xSample, DT_SINGLELINE));
    f.bottom -= hx + Px(10);
    // The width of the label column comes from the maximum, padded to four digits: a YMax of 60 is
    // measured as "0060", so the column does not become narrower than that.
    const std::string ySample = yDecimals ? FormatCode("%.4f", {static_cast<double>(axes->YMax)})
                                          : FormatCode("%04d", {static_cast<int>(axes->YMax)});
    const int wy = Width(measure(ySample, DT_SINGLELINE));
    f.left += wy + Px(10);

    // Done after the margins, because it is the plot that has to be square. The longer side is cut
    // and the top left corner stays: 400 by 300 becomes 300 by 300.
    if (square != 0) {
        if (Width(f) < Height(f))
            f.bottom = f.top + Width(f);
        else
            f.right = f.left + Height(f);
    }

    // Ticks and labels; the minimum ends are not labelled, nor a tick within half a step of the
    // far end.
    float e = 0;
    // AxisTicks runs once before the first pass and sets e, half the width of a label cell, so e
    // is ready when the cells are built.
    for (const report_chart::AxisTick& tick :
         report_chart::AxisTicks(static_cast<float>(f.left), static_cast<float>(f.right), axes->XMin, axes->XMax,
                                 axes->XStep, e)) {
        const std::string label = report_chart::AxisLabel(tick.Value, xDecimals, (axes->XFlags & kAxisHours) != 0);
        RECT cell{static_cast<int>(tick.At - e), f.bottom, static_cast<int>(tick.At + e), f.bottom + hx + Px(10)};
        dc->DrawText(Q(label), cell, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        dc->MoveTo(static_cast<int>(tick.At), f.bottom);
        dc->LineTo(static_cast<int>(tick.At), f.bottom + Px(10));
    }
    float g = 0;
    // The bottom is passed as the start and the top as the end, so that values grow upwards while
    // pixel rows grow downwards.
    for (const report_chart::AxisTick& tick :
         report_chart::AxisTicks(static_cast<float>(f.bottom), static_cast<float>(f.top), axes->YMin, axes->YMax,
                                 axes->YStep, g)) {
        const std::string label = report_chart::AxisLabel(tick.Value, yDecimals, false);
        const int y = static_cast<int>(tick.At);
        // The label ends 1 mm left of the axis, where the tick begins, and is centred on the
        // tick's height.
        RECT cell{f.left - wy - Px(10), y - static_cast<int>(g), f.left - Px(10), y + static_cast<int>(g)};
        dc->DrawText(Q(label), cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->MoveTo(f.left, y);
        dc->LineTo(f.left - Px(10), y);
    }
    dc->MoveTo(f.left, f.bottom);
    dc->LineTo(f.right, f.bottom);
    dc->MoveTo(f.left, f.bottom);
    dc->LineTo(f.left, f.top);

    if (ownBrush)
        dc->SelectBrush(oldBrush);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
    return 0;
}

// Draws one bar per key, standing on the lower edge of `plot`. xScale is the number of pixels per
// key and yScale the number per count; keyOrigin is the key that falls on the left edge.
long CReportPainter::DrawHistogramBars(float xScale, const RECT* plot, const std::map<int, int>& histogram,
                                       float yScale, const LogBrush* brush, float keyOrigin)
{
    if (plot == nullptr)
        return 0;
    CDC* dc = m_pDC;
    const RECT& p = *plot;
    // Narrow bars are lines in the bar colour, so a monochrome print turns them black like the
    // wide ones.
    const LogBrush bar = brush != nullptr ? *brush : LogBrush{BS_SOLID, kChartRed, 0};
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), bar.Colour});
    // A bar takes 70 percent of its key's step, rounded up: a scale of 8 gives 6 pixels and a
    // filled rectangle, a scale of 4 gives 3 pixels and three lines.
    const int n = static_cast<int>(std::ceil(0.7 * static_cast<double>(xScale)));
    for (const auto& [key, count] : histogram) {
        int height = static_cast<int>(static_cast<float>(count) * yScale);
        // A count can also round down to nothing: 1 at a scale of 0.5 gives height 0 and no bar.
        if (height <= 0)
            continue;
        // Bars taller than the plot are cut at its upper edge instead of running into the title.
        height = std::min(height, Height(p));
        const int x = p.left + static_cast<int>((static_cast<float>(key) - keyOrigin) * xScale);
        // Keys that fall left or right of the plot are left out, not moved to its edge.
        if (x < p.left || x > p.right)
            continue;
        if (n >= 6) {
            dc->FillRect(RECT{x, p.bottom - height, x + n, p.bottom}, bar);
        } else {
            for (int k = 0; k < n; ++k) {
                dc->MoveTo(x + k, p.bottom);
                dc->LineTo(x + k, p.bottom - height);
            }
        }
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Works inwards on a copy of the box: the heading comes off the top, the frame goes around the
// rest, the footnote takes the bottom and the text starts at the top. The signature line ends at
// the lower right, above the footnote.
long CReportPainter::DrawConclusionBox(const RECT* box, const char* text, const char* footnote,
                                       const LogFont* headingFont, const LogFont* textFont, const LogBrush* brush,
                                       int signatureMode)
{
    if (box == nullptr)
        return 0;
    CDC* dc = m_pDC;
    RECT R = *box;
    const LogFont oldFont = dc->CurrentFont();
    const bool ownBrush = brush != nullptr;
    const LogBrush oldBrush = ownBrush ? dc->SelectBrush(*brush) : LogBrush{};
    // Uses the current width of R and the current font, so wrapped text has to be measured before
    // either changes.
    auto heightOf = [&](const std::string& s, uint32_t flags) {
        RECT r = R;
        dc->DrawText(Q(s), r, flags | DT_CALCRECT | DT_NOPREFIX);
        return Height(r);
    };

    if (headingFont != nullptr)
        dc->SelectFont(*headingFont);
    const std::string heading = CLoadStringFromRc::LoadRcString(kTextConclusion);
    {
        RECT r = R;
        dc->DrawText(Q(heading), r, DT_CENTER | DT_NOPREFIX);
        R.top += heightOf(heading, DT_CENTER) + Px(10);
    }
    // The frame, with the caller's pen kept for the signature line.
    const LogPen callerPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), kChartBlack});
    const LogBrush boxBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(R.left, R.top, R.right, R.bottom);
    dc->SelectBrush(boxBrush);
    dc->SelectPen(callerPen);
    R.left += Px(10);
    R.top += Px(10);
    R.right -= Px(10);
    R.bottom -= Px(10);

    if (textFont != nullptr)
        dc->SelectFont(*textFont);
    // The footnote goes before the text, because it fixes how far down the text may reach.
    if (footnote != nullptr && footnote[0] != 0) {
        const int h = heightOf(footnote, DT_LEFT);
        RECT r{R.left, R.bottom - h, R.right, R.bottom};
        dc->DrawText(Q(footnote), r, DT_LEFT | DT_NOPREFIX);
        R.bottom -= h;
    }
    if (text != nullptr && text[0] != 0) {
        RECT r = R;
        dc->DrawText(Q(text), r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        R.top += heightOf(text, DT_WORDBREAK | DT_EDITCONTROL) + Px(10);
    }

    if (headingFont != nullptr)
        dc->SelectFont(*headingFont);
    // Other modes end after the text, without caption, line or image.
    if (signatureMode == 0) {
        const QImage signature = LoadSignatureImage();
        // The signature takes the right 30 percent: in a width of 1000 it starts at 700.
        R.left = R.left + static_cast<int>(0.7 * Width(R));
        const std::string caption = CLoadStringFromRc::LoadRcString(kTextSignature);
        RECT r = R;
        dc->DrawText(Q(caption), r, DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        RECT measured = R;
        dc->DrawText(Q(caption), measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        // A caption wider than this part is capped at the right edge, so the line shrinks to
        // nothing instead of running backwards.
        const int captionRight = std::min(measured.right, R.right);
        dc->MoveTo(captionRight, R.bottom);
        dc->LineTo(R.right, R.bottom);
        if (!signature.isNull()) {
            const int areaWidth = R.right - captionRight;
            // The image area is three times as wide as it is high and stands on the line. With a
            // width of 300 it is 100 high; an image of 600 by 400 would first become 300 by 200,
            // which is too high, and is then reduced to 150 by 100 and centred 75 from the left.
            const int areaHeight = areaWidth / 3;
            // The image keeps its aspect ratio, centred in the area above the line.
            int w = areaWidth;
            // The product is formed in 64 bits, since the area width times the image height can
            // exceed an int for a large scan.
            int h = signature.width() > 0 ? static_cast<int>(static_cast<long long>(w) * signature.height() /
                                                             signature.width())
                                          : 0;
            if (h > areaHeight) {
                h = areaHeight;
                w = signature.height() > 0 ? static_cast<int>(static_cast<long long>(h) * signature.width() /
                                                              signature.height())
                                           : 0;
            }
            const int left = captionRight + (areaWidth - w) / 2;
            const int top = R.bottom - areaHeight + (areaHeight - h) / 2;
            // A very narrow area or an extreme aspect ratio can round a side to 0, and then
            // nothing is drawn.
            if (w > 0 && h > 0) {
                // Halftone stretching averages pixels when the image is reduced, which keeps thin
                // pen strokes visible; the former mode is put back for later drawing.
                const int oldMode = dc->SetStretchBltMode(HALFTONE);
                dc->DrawImage(RECT{left, top, left + w, top + h}, signature);
                dc->SetStretchBltMode(oldMode);
            }
        }
    }
    if (ownBrush)
        dc->SelectBrush(oldBrush);
    dc->SelectFont(oldFont);
    return 0;
}
