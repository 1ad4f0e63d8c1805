// The ST pages of the direct-drawing page set: the numbered ST event list with the ST criteria
// under it, the heart-rate and per-channel ST trend chart (optionally with the ST parameter box)
// and the hour-by-hour ST time in band of every lead.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSettings.h>

#include <platform/ui/DeviceContext.h>

#include <QString>

#include <algorithm>

#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>

#include <QPainter>
#include <platform/ui/FontFaces.h>

using namespace platform::ui;
using namespace report_page;

namespace {

// These text ids are shared by the direct-drawing pages and their page-image counterparts further
// down, so a changed id alters both page sets at once.
constexpr int kTitleSTEvents = 49511;
constexpr int kTitleSTTrend = 49512;
constexpr int kTitleTIB = 49658;
constexpr int kCriteriaTitle = 49534;
constexpr int kElevationCriterion = 49550;
constexpr int kDepressionCriterion = 49551;
constexpr int kTIBNote = 49659;

// The ST trend chart's bands: heart rate (0..210, 6 lines), then one ST band (-4..4 mm, 7 lines)
// per ST lead; the count of bands.
int STTrendBands(int* weights, int* gridLines, int* ranges, std::vector<std::string>& titles);

// The heart-rate band and at most twelve channels.
constexpr int kMostTrendBands = 13;

// The drawn format of a criterion text: its backslashes mark one line break (first piece, CR LF,
// last piece), then it is checked against one floating value and one integer.
std::string CriterionText(unsigned id, const char* builtIn, double threshold, int seconds)
{
    // The threshold comes before the seconds because the built-in format at the call sites,
    // "%.1f\r\n%d", takes its values in that order. With 0.1 and 60 that format gives "0.1" on one
    // line and "60" on the next.
    return FormatTextChecked(id, JoinBandTitle(Rc(id)), builtIn, {threshold, seconds});
}

// The caller supplies the arrays: weights and gridLines need room for kMostTrendBands entries and
// ranges for twice as many, since nothing here checks their size. The titles list is replaced, not
// extended, and ends up with one title per band.
int STTrendBands(int* weights, int* gridLines, int* ranges, std::vector<std::string>& titles)
{
    IHolterReportData* data = report_data::Accessor();
    std::vector<EWaveType> leads;
    // The return value only serves GetLeadName below as its channel argument. The number of bands
    // follows from the size of the filled list.
    const int channels = data->GetSTLead(true, leads);
    // The heart-rate band is always there, so an empty lead list still gives one band. Three leads
    // give 4 bands, and fifteen leads are cut to 12 and give 13, which keeps the writes below
    // inside the callers' arrays.
    const int bands = 1 + std::min(static_cast<int>(leads.size()), kMostTrendBands - 1);
    titles = {JoinBandTitle(Rc(kHeartRateBandTitle))};
    for (int i = 0; i < bands; ++i) {
        weights[i] = 1;
        gridLines[i] = i == 0 ? 6 : 7;
        // The ranges are stored as pairs of low and high value: band 0 fills entries 0 and 1 with
        // 0 and 210, band 2 fills entries 4 and 5 with -4 and 4.
        ranges[2 * i] = i == 0 ? 0 : -4;
        ranges[2 * i + 1] = i == 0 ? 210 : 4;
        // Band numbers start at 1 for the ST bands while the lead list starts at 0, so band 1
        // takes leads[0] and its title begins with "ST1".
        if (i > 0)
            titles.push_back(FormatTextChecked(0, "ST%d(%s)\n(mm)", "ST%d(%s)\n(mm)",
                                               {i, data->GetLeadName(leads[static_cast<size_t>(i - 1)], channels)}));
    }
    return bands;
}

// The layout of the ST event table: 35 rows of seven cells, no sub-header.
TableLayout STEventLayout()
{
    TableLayout layout;
    layout.SummaryRows = 0;
    layout.BodyRows = kSTEventsPerPage;
    layout.ColumnCount = 7;
    layout.SubColumnCount = 7;
    // One width per column, 12 units in all. The widths, the SubColumns entries and the header
    // texts that both event pages pass must stay at seven each when a column is added or removed.
    layout.ColumnWidths = {1, 2, 1, 3, 2, 2, 1};
    layout.SubColumns.assign(7, 0);
    return layout;
}

// The layout and headers of the time-in-band table of `n` leads and `rows` body rows.
TableLayout TIBLayout(int n, int rows, std::vector<std::string>& headers)
{
    IHolterReportData* data = report_data::Accessor();
    SWaveInfo wave;
    data->GetWaveInfo(wave);
    TableLayout layout;
    layout.SummaryRows = 0;
    layout.BodyRows = rows;
    layout.ColumnCount = n + 1;
    layout.SubColumnCount = n + 1;
    // One column for each lead plus a leading one that is twice as wide. Twelve leads give 13
    // columns and 14 width units. The count n must not be negative, which TIBLeads makes sure of.
    layout.ColumnWidths.assign(static_cast<size_t>(n + 1), 1);
    layout.ColumnWidths[0] = 2;
    layout.SubColumns.assign(static_cast<size_t>(n + 1), 0);
    // This text heads the wide first column. The lead names are appended after it, so the headers
    // keep the order of the columns.
    headers = Texts({49557});
    // The index is used directly as the lead type, so the table shows the first n leads in the
    // order of the enumeration.
    for (int k = 0; k < n; ++k)
        headers.push_back(data->GetLeadName(static_cast<EWaveType>(k), static_cast<int>(wave.LeadType)));
    return layout;
}

// The number of leads the time-in-band table shows.
int TIBLeads()
{
    SWaveInfo wave;
    report_data::Accessor()->GetWaveInfo(wave);
    // The lead type doubles as the number of leads here and is held within 0 to 12. A negative
    // value becomes 0, which leaves TIBLayout with its first column alone.
    return std::max(0, std::min(static_cast<int>(wave.LeadType), kMostTrendBands - 1));
}

}  // namespace

// Draws the outline and the title bar, then the elevation criterion in the left half and the
// depression criterion in the right half, both with the values of the ST settings. The pen, brush
// and font that were selected before are put back.
long CReportPainter::DrawSTCriteriaBox(const RECT& box, const std::string& title)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    // The scale is cut to a whole number for the pen width, so a scale of 0.4 would give 0. The
    // lower limit makes that 1, while a scale of 2.6 gives 2.
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, std::max(1, static_cast<int>(m_scale)), RGB(0, 0, 0)});
    // With a null brush the rectangle call draws the outline only and leaves what lies inside the
    // box untouched.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    // The height returned by the title bar decides where the criteria texts may start.
    const int h = static_cast<int>(DrawTitleBar(box, title));

    SCfgST config;  // the settings' defaults when they cannot be read
    report_data::Accessor()->GetSTConfig(config);
    PageFont font(dc, 5, false);
    const LogFont oldFont = dc->SelectFont(*font.Get());
    constexpr uint32_t kFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    // The title height is taken off at the bottom as well as at the top, so the middle of the text
    // area is the middle of the whole box. A box from 0 to 200 with a title of 40 leaves 40 to
    // 160, centred on 100.
    RECT area{box.left, box.top + h, box.left + (box.right - box.left) / 2, box.bottom - h};
    const std::string elevation =
        CriterionText(kElevationCriterion, "%.1f\r\n%d", static_cast<double>(config.Up), config.MinTime);
    // The text call works on a copy, so area keeps its bounds for the step to the right half.
    RECT r = area;
    dc->DrawText(QString::fromStdString(elevation), r, kFormat);
    const int width = area.right - area.left;
    area.left += width;
    area.right += width;
    const std::string depression =
        CriterionText(kDepressionCriterion, "%.1f\r\n%d", static_cast<double>(config.Down), config.GapTime);
    r = area;
    dc->DrawText(QString::fromStdString(depression), r, kFormat);
    dc->SelectFont(oldFont);
    return 0;
}

// The text comes ready made from the data source and DrawConclusionBox lays it out. That call gets
// only pointers to the fonts, the text and the brush, so all of them are kept as locals until it
// has returned.
long CReportPainter::DrawSTParameterBox(const RECT& box)
{
    if (m_pDC == nullptr)
        return 0;
    std::string text;
    report_data::Accessor()->GetSTParam(text);
    PageFont heading(m_pDC, 6, false);
    PageFont body(m_pDC, 4, false);
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    DrawConclusionBox(&box, text.c_str(), nullptr, heading.Get(), body.Get(), &black, 0);
    return 0;
}

// Draws the note right-aligned at the top of area and then moves the top of area below it. The
// caller must therefore draw the note first and use the changed rectangle for the table.
long CReportPainter::DrawTIBNote(RECT& area, const TableFonts& fonts)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    // Without a body font the current font is kept and noted as the old one, so the restoring call
    // at the end is right in both cases.
    const LogFont oldFont = fonts.BodyFont != nullptr ? dc->SelectFont(*fonts.BodyFont) : dc->CurrentFont();
    const QString note = QString::fromStdString(Rc(kTIBNote));
    RECT r = area;
    dc->DrawText(note, r, DT_RIGHT | DT_NOPREFIX);
    RECT measured = area;
    // DT_CALCRECT only measures and draws nothing. The font and the width are those of the drawing
    // call above, so the measured height fits the drawn note.
    dc->DrawText(note, measured, DT_RIGHT | DT_CALCRECT | DT_NOPREFIX);
    // The gap of 10 is not scaled: a note 30 high moves the top down by 40.
    area.top += (measured.bottom - measured.top) + 10;
    dc->SelectFont(oldFont);
    return 0;
}

long CHolterReportGDI::PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleSTEvents, painter, B))
        return 0;
    const int H = B.bottom - B.top;
    // The table gets the upper 82 percent less a scaled gap of 30, the criteria box the rest. With
    // a body 1000 high and a scale of 1, the table ends at 790 and the box runs from 820 to 1000.
    const int split = static_cast<int>(0.82 * H);
    const RECT table{B.left, B.top, B.right, B.top + split - painter.Px(30)};
    {
        // TableFonts holds pointers into these two objects, so they have to live until the table
        // is drawn.
        PageFont header(pDC, 6, true);
        PageFont body(pDC, 3, false);
        const TableFonts fonts{header.Get(), body.Get(), 0, 37};
        TableLayout layout = STEventLayout();
        // The header ids stand in column order and match the seven columns of STEventLayout. The
        // page number goes on to the table unchanged.
        painter.DrawReportTable(table, layout, fonts, Texts({49636, 49557, 49637, 49638, 49639, 49657, 49614}),
                                nullptr, kTableSTEvents, page);
    }
    painter.DrawSTCriteriaBox(RECT{B.left, B.top + split, B.right, B.bottom}, Rc(kCriteriaTitle));
    return 0;
}

// A mode of 0 gives the chart the whole body. Any other mode shortens it to 85 percent and puts
// the ST parameter box underneath.
long CHolterReportGDI::PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleSTTrend, painter, B))
        return 0;
    const int H = B.bottom - B.top;

    IHolterReportData* data = report_data::Accessor();
    int weights[kMostTrendBands];
    int gridLines[kMostTrendBands];
    int ranges[2 * kMostTrendBands];
    std::vector<std::string> titles;
    const int bands = STTrendBands(weights, gridLines, ranges, titles);
    // The layout refers to the local arrays by pointer, so they must stay unchanged in size and
    // alive until DrawTrendChart has returned.
    TrendChartLayout layout{static_cast<int>(200 * s), static_cast<int>(80 * s), weights, bands, gridLines, ranges,
                            ReportDrawsInColour(pInfo)};

    // Without hour records there is no start time: the page is its frame alone.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);

    RECT chart = B;
    if (mode != 0)
        chart.bottom = static_cast<int>(B.top + 0.85 * H);
    {
        PageFont title(pDC, 5, false);
        PageFont scale(pDC, 1, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), 37};
        painter.DrawTrendChart(&chart, &layout, &fonts, titles, start.c_str(), kChartST, -1);
    }
    if (mode != 0) {
        const int chartBottom = static_cast<int>(B.top + 0.85 * H);
        // The 20-unit gap is taken out of the lower 15 percent. With a body from 0 to 1000 and a
        // scale of 1, the chart ends at 850 and the box runs from 870 to 1000, the body's own
        // bottom.
        painter.DrawSTParameterBox(
            RECT{B.left, static_cast<int>(chartBottom + 20 * s), B.right, static_cast<int>(chartBottom + 0.15 * H)});
    }
    return 0;
}

long CHolterReportGDI::PrintTIBReport(CDC* pDC, CPrintInfo* pInfo)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT B{};
    if (!OpenPage(pDC, pInfo, kTitleTIB, painter, B))
        return 0;
    const int n = TIBLeads();
    PageFont header(pDC, 5, true);
    PageFont body(pDC, 4, false);
    const TableFonts fonts{header.Get(), body.Get(), 0, 37};
    // This call moves the top of B, so it has to come before the table, which fills whatever is
    // left of B.
    painter.DrawTIBNote(B, fonts);
    B.bottom -= 20;

    std::vector<std::string> headers;
    TableLayout layout = TIBLayout(n, 27, headers);
    painter.DrawReportTable(B, layout, fonts, headers, nullptr, kTableTIB, 0);
    return 0;
}

long CReportPainterPlus::DrawSTCriteriaBox(const QRectF& box, const std::string& title)
{
    const float s = m_scale;
    if (m_graphics != nullptr) {
        // Saving and restoring the painter state keeps the outline's pen and empty brush from
        // affecting what is drawn next.
        m_graphics->save();
        m_graphics->setPen(QPen(QColor(0, 0, 0), s));
        m_graphics->setBrush(Qt::NoBrush);
        m_graphics->drawRect(box);
        m_graphics->restore();
    }
    const float h = DrawTitleBar(box, title);
    SCfgST config;
    report_data::Accessor()->GetSTConfig(config);
    QFont font(platform::ui::GenericSansSerifFace());
    font.setPointSizeF(25 * s);
    const int centred = static_cast<int>(Qt::AlignCenter | Qt::TextWordWrap);
    const QColor black(0, 0, 0);
    // As in the direct version, the title height is taken off twice so that the area stays centred
    // on the box. Both halves are equally wide, and the second text is placed by moving this area
    // right by its own width.
    QRectF area(box.left(), box.top() + h, box.width() / 2, box.height() - 2 * h);
    DrawString(CriterionText(kElevationCriterion, "%.1f\r\n%d", static_cast<double>(config.Up), config.MinTime), area,
               font, &centred, &black);
    area.translate(area.width(), 0);
    DrawString(CriterionText(kDepressionCriterion, "%.1f\r\n%d", static_cast<double>(config.Down), config.GapTime),
               area, font, &centred, &black);
    return 0;
}

long CReportPainterPlus::DrawSTParameterBox(const QRectF& box)
{
    std::string text;
    report_data::Accessor()->GetSTParam(text);
    QFont heading(platform::ui::GenericSansSerifFace());
    heading.setPointSizeF(28 * m_scale);
    heading.setBold(true);
    QFont body(platform::ui::GenericSansSerifFace());
    body.setPointSizeF(25 * m_scale);
    DrawConclusionBox(box, text, std::string(), heading, body, 0);
    return 0;
}

long CReportPainterPlus::DrawTIBNote(QRectF& area, const TextStyle& style)
{
    const int format = static_cast<int>(Qt::AlignRight | Qt::AlignTop);
    const std::string note = Rc(kTIBNote);
    QRectF used;
    // One call both draws the note and reports the rectangle it used, so no separate measuring
    // pass is needed. The top of area then moves down by that height and 10 more.
    DrawString(note, area, style.Second, &format, &style.Colour, &used);
    area.setTop(area.top() + used.height() + 10);
    return 0;
}

namespace report_plus {

void DrawSTEventBody(CReportPainterPlus& painter, const QRectF& body, int page)
{
    const float s = painter.m_scale;
    const double H = body.height();
    const QRectF table(body.x(), body.y(), body.width(), 0.82 * H - 30 * s);
    painter.DrawReportTable(table, STEventLayout(), TextStyle(25 * s, 25 * s, false),
                            Texts({49636, 49557, 49637, 49638, 49639, 49657, 49614}), nullptr, kTableSTEvents, page);
    // The box starts at 82 percent of the body and takes all that remains, while the table above
    // stops 30 scaled units earlier.
    painter.DrawSTCriteriaBox(QRectF(body.x(), body.y() + 0.82 * H, body.width(), H - 0.82 * H), Rc(kCriteriaTitle));
}

void DrawSTReportBody(CReportPainterPlus& painter, const QRectF& body, int mode, const CPrintInfo* pInfo)
{
    // The check comes first because the chart's start time is read from the first hour record.
    // Without records the body stays empty.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return;
    const float s = painter.m_scale;
    const double H = body.height();
    int weights[kMostTrendBands];
    int gridLines[kMostTrendBands];
    int ranges[2 * kMostTrendBands];
    std::vector<std::string> titles;
    const int bands = STTrendBands(weights, gridLines, ranges, titles);
    const TrendChartLayout layout{
        static_cast<int>(200 * s), static_cast<int>(50 * s), weights, bands, gridLines, ranges,
        ReportDrawsInColour(pInfo)};
    QRectF chart = body;
    if (mode != 0)
        chart.setHeight(0.85 * H);
    const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
    painter.DrawTrendChart(chart, layout, TextStyle(25 * s, 15 * s, false), titles, start.c_str(), kChartST);
    // The gap is taken off the height too, so the box ends where the body ends: for a height of
    // 1000 at scale 1 it starts at 870 and is 130 high.
    if (mode != 0)
        painter.DrawSTParameterBox(QRectF(body.x(), chart.bottom() + 20 * s, body.width(), 0.15 * H - 20 * s));
}

// The body is passed by value because the note moves its top and the next step its bottom, and the
// caller's rectangle should not change with them.
void DrawTIBBody(CReportPainterPlus& painter, QRectF body)
{
    const float s = painter.m_scale;
    const TextStyle style(28 * s, 20 * s, true);
    painter.DrawTIBNote(body, style);
    body.setBottom(body.bottom() - 20);
    std::vector<std::string> headers;
    // The page-image table has 26 body rows where the direct-drawing one has 27. Each page set
    // passes its own count to the shared layout.
    const TableLayout layout = TIBLayout(TIBLeads(), 26, headers);
    painter.DrawReportTable(body, layout, style, headers, nullptr, kTableTIB);
}

}  // namespace report_plus

long CPrintManager::PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page)
{
    // The body function captures the page number by reference, so it is only valid while this call
    // runs.
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleSTEvents,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawSTEventBody(painter, body, page);
                                            });
}

long CPrintManager::PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode)
{
    // The print information is captured as well, because the body needs it to decide whether the
    // chart is drawn in colour.
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleSTTrend,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawSTReportBody(painter, body, mode, pInfo);
                                            });
}

long CPrintManager::PrintTIBReport(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleTIB,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawTIBBody(painter, body);
                                            });
}
