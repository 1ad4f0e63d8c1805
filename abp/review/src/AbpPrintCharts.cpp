// The chart pages of the printed ABP report: trends, histograms, pies, scatter diagrams and waves.
// Each page divides its content area into cells and hands each cell to a chart painter.
#include <VelmoraAbpMajor/AbpPrintMgr.h>

#include <VelmoraAbpMajor/AbpDrawDistribution.h>
#include <VelmoraAbpMajor/AbpDrawTrend.h>
#include <VelmoraAbpMajor/AbpDrawWave.h>

#include "AbpDrawParts.h"
#include "AbpReportTexts.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>

#include <limits>
#include <map>
#include <vector>

using namespace platform::ui;
using namespace abptexts;

namespace {

// The pens of the chart pages; the wave page draws P3, P4 and P6 solid.
struct ChartPens {
    // The member initialisers below run first with the dashed styles; the body then replaces the
    // three styles that depend on the page, leaving width and colour alone.
    explicit ChartPens(bool wavePage)
    {
        p3.Style = wavePage ? PS_SOLID : PS_DASH;
        p4.Style = wavePage ? PS_SOLID : PS_DASHDOT;
        p6.Style = wavePage ? PS_SOLID : PS_DASH;
    }
    // Colours are COLORREF values with blue in the high byte: 0xFF6C00 is red 0, green 108, blue
    // 255, and 0x0000FF is pure red.
    CPen p1{PS_SOLID, 1, 0x000000};
    CPen p2{PS_SOLID, 1, 0xF0598E};
    CPen p3{PS_DASH, 1, 0xFF6C00};
    CPen p4{PS_DASHDOT, 1, 0xFF00FF};
    CPen p5{PS_DASHDOTDOT, 1, 0x60FF00};
    CPen p6{PS_DASH, 1, 0x0000FF};
    CPen p7{PS_SOLID, 1, 0xB1B1B1};
};

}  // namespace

// Stacks three charts in equal bands below the patient block, each ending 5 mm above its band's
// lower edge. With a trimmed area from 0 to 900 and mm = 10, the charts run 0 to 250, 300 to 550
// and 600 to 850.
void CAbpPrintMgr::PrintTrendWaveReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    // Draws the frame and returns what is left of the page, so it has to come before any
    // measurement of the content area.
    CRect c = BeginFramedPage(dc, info, Text(kTrendCharts));
    c.top += 5 * mm;
    c.bottom -= 5 * mm;
    const int third = (c.bottom - c.top) / 3;
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    // The previous font is kept to be selected again at the end, so the dc leaves the method with
    // the font it came with.
    const LogFont oldFont = dc->SelectFont(font);
    ChartPens pens(false);
    CAbpDrawTrend trend;
    trend.DrawHeartLoadChart(CRect{c.left, c.top, c.right, c.top + third - 5 * mm}, dc, &font, &pens.p1, &pens.p2,
                             &pens.p4);
    trend.DrawBpTrendChart(CRect{c.left, c.top + third, c.right, c.top + 2 * third - 5 * mm}, dc, &font, &pens.p1,
                           &pens.p2, &pens.p3, &pens.p4, &pens.p5, &pens.p6);
    trend.DrawHourlyTrendChart(CRect{c.left, c.top + 2 * third, c.right, c.bottom - 5 * mm}, dc, &font, &pens.p1,
                               &pens.p2, &pens.p3, &pens.p4, &pens.p5, &pens.p6, &pens.p7);
    dc->SelectFont(oldFont);
}

void CAbpPrintMgr::PrintHistogramReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    CRect c = BeginFramedPage(dc, info, Text(kHistogramPage));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    // Each map holds one quantity's histogram data and has its own top value; GetHistoData fills
    // all eight through references, so their order in the call must not change.
    std::map<int, int> sys, map, dia, hr;
    int sysTop = 0, mapTop = 0, diaTop = 0, hrTop = 0;
    CAbpDataMgr::GetInstance()->GetHistoData(sys, map, dia, hr, sysTop, mapTop, diaTop, hrTop);
    const int q = (c.bottom - c.top) / 4;
    CAbpDrawHisto histo;
    // The number tells the painter which quantity it gets and is not the position on the page: 0
    // systolic, 2 mean, 1 diastolic, 3 heart rate. Map, top value and number have to stay together
    // when a band is moved.
    histo.DrawHistogram(dc, CRect{c.left, c.top, c.right, c.top + q}, 0, sys, sysTop);
    histo.DrawHistogram(dc, CRect{c.left, c.top + q, c.right, c.top + 2 * q}, 2, map, mapTop);
    histo.DrawHistogram(dc, CRect{c.left, c.top + 2 * q, c.right, c.top + 3 * q}, 1, dia, diaTop);
    // Ends at c.bottom instead of c.top + 4 * q, so the last band takes the remainder of the
    // division: a height of 1003 gives bands of 250, 250, 250 and 253.
    histo.DrawHistogram(dc, CRect{c.left, c.top + 3 * q, c.right, c.bottom}, 3, hr, hrTop);
    dc->SelectFont(oldFont);
}

void CAbpPrintMgr::PrintPieChartReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kPiePage));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    // The grid of two columns by three rows reaches 5 mm below the framed area. With c.top = 100,
    // c.bottom = 950 and mm = 10, the rows run 100 to 400, 400 to 700 and 700 to 1000.
    const int areaBottom = c.bottom + 5 * mm;
    const int mid = c.left + (c.right - c.left) / 2;
    const int third = (areaBottom - c.top) / 3;
    const int rowTop[3] = {c.top, c.top + third, c.top + 2 * third};
    const int rowBottom[3] = {c.top + third, c.top + 2 * third, areaBottom};

    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    const SAbpSummaryResult& s = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
    // One pie with its legend: its place in the grid, the legend's title, its index in rangeShares
    // and the two limits the legend shows.
    struct Cell {
        int row;
        bool right;
        unsigned title;
        int share;
        int upper, lower;
    };
    // In rangeShares the even indexes are systolic and the odd ones diastolic, in the order all
    // day, day, night. Row 1 lists its right cell first, which changes only the drawing order, as
    // position comes from row and right. Title, index and limits of a line must describe the same
    // window and pressure.
    const Cell cells[6] = {
        {0, false, kAllDaySys, 0, ana.AllDaySysUpLimit, ana.AllDaySysLowLimit},
        {0, true, kAllDayDia, 1, ana.AllDayDiaUpLimit, ana.AllDayDiaLowLimit},
        {1, true, kDayDia, 3, ana.DayTimeDiaUpLimit, ana.DayTimeDiaLowLimit},
        {1, false, kDaySys, 2, ana.DayTimeSysUpLimit, ana.DayTimeSysLowLimit},
        {2, false, kNightSys, 4, ana.NightTimeSysUpLimit, ana.NightTimeSysLowLimit},
        {2, true, kNightDia, 5, ana.NightTimeDiaUpLimit, ana.NightTimeDiaLowLimit},
    };
    CAbpDrawPie pie;
    pie.angleScale = 3.1415926535;
    pie.fontSize = 11;
    for (const Cell& cell : cells) {
        const int left = cell.right ? mid : c.left;
        const int right = cell.right ? c.right : mid;
        const int w = right - left;
        // The shares are multiplied by 100 for the painter, so 0.25 goes in as 25. The pie fills
        // the left half of the cell, and the legend the right half with a 5 mm inset.
        const SAbpRangeShare& share = s.rangeShares[cell.share];
        pie.DrawPie(dc, CRect{left, rowTop[cell.row], left + w / 2, rowBottom[cell.row]}, share.above * 100,
                    share.within * 100, share.below * 100);
        pie.DrawPieLegend(CRect{left + w / 2 + 5 * mm, rowTop[cell.row] + 5 * mm, right - 5 * mm, rowBottom[cell.row]},
                          dc, Text(cell.title), cell.upper, cell.lower, -1, -1);
    }
    dc->SelectFont(oldFont);
}

void CAbpPrintMgr::PrintPointReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kScatterPage));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    const int h = c.bottom - c.top;
    // The plots use the upper five sixths less 5 mm, and the figures the last sixth. For c.top =
    // 0, h = 600 and mm = 10, b is 450 and textTop is 500.
    const int b = static_cast<int>(c.top + (h / 6.0) * 5 - 5 * mm);
    const int textTop = static_cast<int>(c.top + (h / 6.0) * 5);

    std::vector<SPointData> ps, pd, psPd, psHr;
    // Filled together with the four point lists; its slope and intercept serve the line in the
    // plot, and its other figures the text below.
    SPointInfoValue v;
    CAbpDataMgr::GetInstance()->GetPointData(ps, pd, psPd, psHr, v);
    CAbpDrawPoint point;
    point.radius = mm / 2;
    const int midX = c.left + (c.right - c.left) / 2;
    const int midY = c.top + (b - c.top) / 2;
    // As with the histograms, the number selects the kind of diagram and must match the point
    // list. Only kind 2, systolic against diastolic, is drawn with the flag set and given the
    // slope and intercept; the others pass zeros.
    point.DrawScatter(dc, CRect{c.left, c.top, midX, midY}, 0, ps, false, 0, 0);
    point.DrawScatter(dc, CRect{midX, c.top, c.right, midY}, 1, pd, false, 0, 0);
    point.DrawScatter(dc, CRect{midX, midY, c.right, b}, 3, psHr, false, 0, 0);
    point.DrawScatter(dc, CRect{c.left, midY, midX, b}, 2, psPd, true, v.slope, v.intercept);

    // The slope stands for the whole set: when it holds the no-value marker, none of the figures
    // is printed and the lower sixth stays empty.
    if (v.slope != kAbpNoValueF) {
        auto d = [](float x) { return CFormatValue(static_cast<double>(x)); };
        const QString text =
            Code(" SD(PS) = %.2f  SD(PD) = %.2f", {d(v.sysSd), d(v.diaSd)}) + QLatin1Char('\n') +
            Code(" PD = %.2fxPS + %.2f", {d(v.slope), d(v.intercept)}) + QLatin1Char('\n') +
            Code(" E(PS) = %.2f  E(PD) = %.2f", {d(v.sysMean), d(v.diaMean)}) + QLatin1Char('\n') +
            Code(" CV(PS) = %.2f  CV(PD) = %.2f", {d(v.sysCv), d(v.diaCv)}) + QLatin1Char('\n') +
            Code(" Correlation(PS,PD) = %.2f", {d(v.correlation)}) + QLatin1Char('\n') +
            Code(" AASI(<=0.55) = %.2f", {d(v.aasi)});
        abpdraw::Text(dc, text, RECT{c.left + 10 * mm, textTop, c.right, c.bottom}, DT_LEFT | DT_TOP);
    }
    dc->SelectFont(oldFont);
}

// Page counts from 0 within the wave pages: page p shows the waves from kWavesPerPage * p onwards,
// one in each band.
void CAbpPrintMgr::PrintWaveReport(CDC* dc, CPrintInfo* info, int page)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kWavePage));
    c.top += 5 * mm;
    c.bottom -= 5 * mm;
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    ChartPens pens(true);
    CAbpDrawWave wave;
    wave.secondsShown = 30;
    wave.samplesPerSecond = 32;
    // Keeps the wave index within int: if page <= (max - k) / k, then k * page + k - 1 is at most
    // max - 1. A negative or too large page still gets its frame, but no waves.
    if (page >= 0 && page <= (std::numeric_limits<int>::max() - kWavesPerPage) / kWavesPerPage) {
        for (int j = 0; j < kWavesPerPage; ++j) {
            // The bands are always a third of the area, so a kWavesPerPage above 3 would draw past
            // the bottom.
            const int third = (c.bottom - c.top) / 3;
            // The pens are passed in the order p1, p6, p2, p3, p4; the painter tells them apart by
            // position, so sorting them would swap the line colours.
            wave.DrawWaveChart(CRect{c.left, c.top + j * third, c.right, c.top + (j + 1) * third - 5 * mm},
                               kWavesPerPage * page + j, dc, &pens.p1, &pens.p6, &pens.p2, &pens.p3, &pens.p4, &font);
        }
    }
    dc->SelectFont(oldFont);
}
