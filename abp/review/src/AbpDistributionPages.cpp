/*
 * Shows the distribution of the readings on three self-painted pages: histograms, pies with their
 * limits, and scatter plots with regression figures. The shared base class prepares an off-screen
 * surface in paintEvent and leaves the content to the page's Paint. A reanalysis message only sets
 * a flag; the next showEvent then reloads the data and asks for a repaint. The histogram and
 * scatter pages paint from members that LoadData fills, first in the constructor, while the pie
 * page fetches summary and settings on each paint.
 */
#include <VelmoraAbpMajor/AbpDistributionPages.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpDrawParts.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/MemoryBitmapDC.h>

#include <platform/ui/DeviceContext.h>

#include <QShowEvent>

using namespace platform::ui;

namespace {

// A slope of -32768 means that there is no regression (too few readings).
constexpr float kDistributionNoSlope = -32768.0f;

// The texts of the pie titles.
enum : unsigned {
    kDistributionDaySys = 51555,
    kDistributionDayDia = 51556,
    kDistributionNightSys = 51557,
    kDistributionNightDia = 51558,
    kDistributionAllDaySys = 51559,
    kDistributionAllDayDia = 51560,
};

}  // namespace

// --- what the pages share ---

CAbpDistributionPage::CAbpDistributionPage(QWidget* parent) : CVelmoraBaseWnd(0, parent)
{
    SetBKColor(kAbpDistributionBackground);
    // Tells Qt that the page covers its own area, so Qt does not erase it first; this is why
    // paintEvent fills the whole client rectangle before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CAbpDistributionPage::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        // The reload is put off until the page is next shown, so a hidden page does no work for
        // analyses nobody looks at. The message is answered here and does not reach the base
        // class.
        m_dataChanged = 1;
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CAbpDistributionPage::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    if (m_dataChanged != 0) {
        // Loading comes before update(), which only schedules the paint event, so that paint
        // already sees the new data. Clearing the flag keeps later shows from loading again.
        LoadData();
        update();
        m_dataChanged = 0;
    }
}

void CAbpDistributionPage::paintEvent(QPaintEvent*)
{
    DeviceContext paint(this);
    const RECT client{0, 0, width(), height()};
    // Drawing goes to the bitmap's context, not straight to the window, so half-finished charts do
    // not flicker. The bitmap object has to outlive the use of dc, which it hands out.
    CMemoryBitmapDC memory(&paint, client);
    CDC* dc = memory.GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect(client, kAbpDistributionBackground);
    // Labels are drawn without a filled box behind them, so they do not blot out the chart below.
    dc->SetBkMode(TRANSPARENT);
    Paint(dc, client);
}

// --- the histogram page ---

CAbpHistogramDlg::CAbpHistogramDlg(QWidget* parent) : CAbpDistributionPage(parent) { LoadData(); }

void CAbpHistogramDlg::LoadData()
{
    // The argument order is systolic, mean, diastolic, heart rate, which differs from the chart
    // kinds, where 1 is diastolic and 2 is mean.
    CAbpDataMgr::GetInstance()->GetHistoData(m_sys, m_map, m_dia, m_hr, m_sysMax, m_mapMax, m_diaMax, m_hrMax);
}

// Uses the same kind numbers as DrawHistogram and, like it, treats an unknown kind as systolic.
const std::map<int, int>& CAbpHistogramDlg::Bins(int kind) const
{
    switch (kind) {
    case 1:
        return m_dia;
    case 2:
        return m_map;
    case 3:
        return m_hr;
    default:
        return m_sys;
    }
}

void CAbpHistogramDlg::Paint(CDC* dc, const RECT& c)
{
    // Neighbouring charts share these middle lines, so an odd size leaves no gap: a width of 801
    // is split into 400 and 401.
    const int midX = c.left + (c.right - c.left) / 2;
    const int midY = c.top + (c.bottom - c.top) / 2;
    m_draw.DrawHistogram(dc, RECT{c.left, c.top, midX, midY}, 0, m_sys, m_sysMax);
    m_draw.DrawHistogram(dc, RECT{midX, c.top, c.right, midY}, 1, m_dia, m_diaMax);
    m_draw.DrawHistogram(dc, RECT{midX, midY, c.right, c.bottom}, 3, m_hr, m_hrMax);
    m_draw.DrawHistogram(dc, RECT{c.left, midY, midX, c.bottom}, 2, m_map, m_mapMax);
}

// --- the pie page ---

CAbpPieChartDlg::CAbpPieChartDlg(QWidget* parent) : CAbpDistributionPage(parent)
{
    // GetPiePoint multiplies degrees by this and divides by 180, so it has to be pi for the angles
    // to come out in radians.
    m_draw.angleScale = 3.1415926535;
    m_draw.fontSize = 14;
}

void CAbpPieChartDlg::Paint(CDC* dc, const RECT& c)
{
    SAbpSystemSetting system;
    CEnvSingleton::Instance()->GetCfgABPSys(system);
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    const SAbpSummaryResult& summary = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
    // With all-day limits the two whole-day pies show one pair of limits; otherwise they show the
    // daytime and night-time pairs side by side.
    const bool allDayLimits = system.AllDayThreshold != 0;

    // A second limit of -1 means that there is none. DrawPieLegend tests for it: 135 with 120
    // reads "≥ 135/120 mmHg", 135 with -1 reads "≥ 135 mmHg".
    struct Cell {
        unsigned title;
        int upper, lower, upper2, lower2;
    };
    // Two columns, three rows, in the order of the summary's range shares.
    const Cell cells[6] = {
        allDayLimits ? Cell{kDistributionAllDaySys, a.AllDaySysUpLimit, a.AllDaySysLowLimit, -1, -1}
                     : Cell{kDistributionAllDaySys, a.DayTimeSysUpLimit, a.DayTimeSysLowLimit, a.NightTimeSysUpLimit,
                            a.NightTimeSysLowLimit},
        allDayLimits ? Cell{kDistributionAllDayDia, a.AllDayDiaUpLimit, a.AllDayDiaLowLimit, -1, -1}
                     : Cell{kDistributionAllDayDia, a.DayTimeDiaUpLimit, a.DayTimeDiaLowLimit, a.NightTimeDiaUpLimit,
                            a.NightTimeDiaLowLimit},
        {kDistributionDaySys, a.DayTimeSysUpLimit, a.DayTimeSysLowLimit, -1, -1},
        {kDistributionDayDia, a.DayTimeDiaUpLimit, a.DayTimeDiaLowLimit, -1, -1},
        {kDistributionNightSys, a.NightTimeSysUpLimit, a.NightTimeSysLowLimit, -1, -1},
        {kDistributionNightDia, a.NightTimeDiaUpLimit, a.NightTimeDiaLowLimit, -1, -1},
    };
    const int mm = m_draw.Millimetre(dc);
    const int midX = c.left + (c.right - c.left) / 2;
    const int rowHeight = (c.bottom - c.top) / 3;
    for (int i = 0; i < 6; ++i) {
        // Even indexes go left and odd ones right, so index 3 is the right cell of the middle row.
        const int row = i / 2;
        const int x0 = i % 2 == 0 ? c.left : midX;
        const int x1 = i % 2 == 0 ? midX : c.right;
        const int y0 = c.top + row * rowHeight;
        // The last row takes what the division by 3 leaves over: a height of 800 gives rows of
        // 266, 266 and 268 pixels.
        const int y1 = row == 2 ? c.bottom : y0 + rowHeight;
        const int w = (x1 - x0) / 2;
        // The same index picks the cell and the share, so the order of cells must follow
        // rangeShares. The shares are fractions and are turned into percentages for DrawPie.
        const SAbpRangeShare& share = summary.rangeShares[i];
        m_draw.DrawPie(dc, RECT{x0, y0, x0 + w, y1}, share.above * 100, share.within * 100, share.below * 100);
        const Cell& cell = cells[i];
        m_draw.DrawPieLegend(RECT{x0 + w + 5 * mm, y0 + 5 * mm, x1 - 5 * mm, y1}, dc, AbpText(cell.title), cell.upper,
                             cell.lower, cell.upper2, cell.lower2);
    }
}

// --- the scatter page ---

CAbpPointDiagramDlg::CAbpPointDiagramDlg(QWidget* parent) : CAbpDistributionPage(parent)
{
    m_draw.radius = 2;
    LoadData();
}

void CAbpPointDiagramDlg::LoadData()
{
    CAbpDataMgr::GetInstance()->GetPointData(m_ps, m_pd, m_psPd, m_psHr, m_info);
}

// The exact float comparison works because -32768 is a power of two and is held without rounding.
// The result decides both on the figures column and on the regression line.
bool CAbpPointDiagramDlg::HasFiguresColumn() const { return m_info.slope != kDistributionNoSlope; }

RECT CAbpPointDiagramDlg::DiagramArea() const
{
    const RECT c{0, 0, width(), height()};
    if (!HasFiguresColumn())
        return c;
    // The right fifth is kept for the figures: a page 1000 pixels wide leaves 800 for the charts.
    return RECT{c.left, c.top, c.right - (c.right - c.left) / 5, c.bottom};
}

QString CAbpPointDiagramDlg::FiguresText() const
{
    const SPointInfoValue& v = m_info;
    // The arguments must stay in the order of the fields in the text, as asprintf matches them by
    // position only.
    return QString::asprintf(" SD(PS) = %.2f\n\n\n SD(PD) = %.2f\n\n\n PD = %.2fxPS + %.2f\n\n\n E(PS) = %.2f\n\n\n"
                             " E(PD) = %.2f\n\n\n CV(PS) = %.2f\n\n\n CV(PD) = %.2f\n\n\n"
                             " Correlation(PS,PD) = %.2f\n\n\n AASI(<=0.55) = %.2f",
                             double(v.sysSd), double(v.diaSd), double(v.slope), double(v.intercept),
                             double(v.sysMean), double(v.diaMean), double(v.sysCv), double(v.diaCv),
                             double(v.correlation), double(v.aasi));
}

void CAbpPointDiagramDlg::DrawStatistics(CDC* dc, const RECT& column)
{
    CFont font;
    m_draw.CreateScaledFont(dc, &font, 14, false, 0, kAbpChartFace);
    const LogFont previous = dc->SelectFont(font);
    RECT box{column.left, column.top + 10 * m_draw.Millimetre(dc), column.right, column.bottom};
    abpdraw::Text(dc, FiguresText(), box, DT_LEFT);
    // Puts the earlier font back, so that the charts painted next do not start with this one.
    dc->SelectFont(previous);
}

void CAbpPointDiagramDlg::Paint(CDC* dc, const RECT& c)
{
    const RECT area = DiagramArea();
    if (HasFiguresColumn())
        DrawStatistics(dc, RECT{area.right, c.top, c.right, c.bottom});
    const int midX = area.left + (area.right - area.left) / 2;
    const int midY = area.top + (area.bottom - area.top) / 2;
    m_draw.DrawScatter(dc, RECT{area.left, area.top, midX, midY}, 0, m_ps, false, 0, 0);
    m_draw.DrawScatter(dc, RECT{midX, area.top, area.right, midY}, 1, m_pd, false, 0, 0);
    m_draw.DrawScatter(dc, RECT{midX, midY, area.right, area.bottom}, 3, m_psHr, false, 0, 0);
    // Only the chart of diastolic over systolic values gets the regression line, and only if there
    // is a regression; the other three pass false and zeros.
    m_draw.DrawScatter(dc, RECT{area.left, midY, midX, area.bottom}, 2, m_psPd, HasFiguresColumn(), m_info.slope,
                       m_info.intercept);
}
