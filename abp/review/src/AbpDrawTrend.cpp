/*
 * Draws the ABP trend charts on a device context: the pressure trend, the hourly means and the
 * heart load. Build methods turn the data manager's readings into time and value points.
 * DrawTrendFrame lays out the axes and stores the origin, the pixels per hour and row and the
 * start time in members. The series, legend, bars and limit lines read that scale, so the frame
 * must be drawn before them for the same rectangle. Where the frame finds no whole pixel per hour,
 * those later steps draw nothing.
 */
#include <VelmoraAbpMajor/AbpDrawTrend.h>

#include "AbpCaseView.h"
#include "AbpDrawParts.h"
#include "AbpReportTexts.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

// Restores the pen and font a chart operation found selected.
class TrendSelection {
public:
    explicit TrendSelection(CDC* dc) : m_dc(dc), m_pen(dc->SelectPen(dc->SelectPen(LogPen{}))),
                                       m_font(dc->CurrentFont()) {}
    ~TrendSelection()
    {
        m_dc->SelectPen(m_pen);
        m_dc->SelectFont(m_font);
    }
    TrendSelection(const TrendSelection&) = delete;
    TrendSelection& operator=(const TrendSelection&) = delete;

private:
    CDC* m_dc;
    LogPen m_pen;
    LogFont m_font;
};

void TrendLine(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// Text with its top-left corner at (x, y).
void TrendTextAt(CDC* dc, int x, int y, const QString& text)
{
    const uint32_t align = dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(x, y, text);
    dc->SetTextAlign(align);
}

// The rectangle around a whole chart, in the frame pen.
void TrendOuterFrame(CDC* dc, const RECT& rect, const CPen* frame)
{
    TrendSelection keep(dc);
    // The null brush leaves what is already drawn inside the rectangle. TrendSelection does not
    // hold brushes, so the old one is put back by hand.
    const LogBrush brush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    if (frame != nullptr)
        dc->SelectPen(*frame);
    dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc->SelectBrush(brush);
}

}  // namespace

// Whole minutes since the recording began, counted from an axis origin that stands at the full
// hour startHour; startMinute makes up the difference. With startMinute 30 and 40 pixels per hour,
// 5400 seconds give (90 + 30) * 40 / 60 = 80 pixels right of originX.
int CAbpDrawTrend::TimeX(int seconds) const
{
    return static_cast<int>((seconds / 60 + startMinute) * pxPerHour / 60.0 + originX);
}

// With 100 pixels per row of 50 a unit is 2 pixels high, so 170 lies 340 pixels above originY. A
// zero valuePerRow puts values on the base line instead of dividing by zero.
int CAbpDrawTrend::ValueY(int value) const
{
    const float perUnit = valuePerRow != 0 ? static_cast<float>(pxPerRow) / static_cast<float>(valuePerRow) : 0.0f;
    return abpdraw::Pixel(originY - static_cast<double>(perUnit) * value);
}

// Works out the scale from the rectangle and the recording's length and start, then draws frame,
// title, ticks and labels. firstLabelledRow is the row where the left axis reads 0; rightDivisor
// turns the right-hand labels into another unit and leaves the ticks where they are.
void CAbpDrawTrend::DrawTrendFrame(CRect rect, CDC* dc, const QString& title, int firstLabelledRow, int leftStep,
                                   int rightStep, const QString& leftUnit, const QString& rightUnit, CPen* framePen,
                                   CFont* font, double rightDivisor)
{
    const int mm = Millimetre(dc);
    m_mm = mm;
    originX = rect.left + 15 * mm;
    const int plotRight = rect.right - 15 * mm;
    originY = rect.bottom - 15 * mm;
    const int plotTop = rect.top + 5 * mm;

    const SRecordInfo record = abpview::Recording();
    // A length below one minute (or a negative one from a damaged record) still gives one day.
    const int days = std::max(0, (record.TimeLenth - 60) / 86400);
    // One day gets 26 hour lines, so 25 intervals: 24 hours plus the part of an hour by which the
    // recording starts after a full one. A length of 86400 seconds gives days = 0 and 26 lines;
    // 86460 gives days = 1 and 50.
    hourLines = days * 24 + 26;
    // Whole pixels keep the hour ticks evenly spaced. 1010 pixels over 25 intervals give 40 each;
    // the 10 left over stay free, and xEnd, not plotRight, is the frame's edge.
    pxPerHour = (plotRight - originX) / (hourLines - 1);
    rowLines = 7;
    pxPerRow = static_cast<int>((originY - plotTop) / 6.0);
    valuePerRow = leftStep;
    const int xEnd = originX + (hourLines - 1) * pxPerHour;
    const int yTop = originY - 6 * pxPerRow;

    TrendSelection keep(dc);
    if (framePen != nullptr)
        dc->SelectPen(*framePen);
    if (font != nullptr)
        dc->SelectFont(*font);
    dc->Rectangle(originX, yTop, xEnd, originY);

    RECT measure{0, 0, 0, 0};
    dc->DrawText(title, measure, DT_CALCRECT);
    const int titleWidth = measure.right - measure.left;
    RECT titleBox{rect.left + (rect.right - rect.left - titleWidth) / 2, rect.top + mm, 0, 0};
    titleBox.right = titleBox.left + titleWidth;
    titleBox.bottom = titleBox.top + (measure.bottom - measure.top);
    dc->DrawText(title, titleBox, DT_CENTER);

    const int start = abpview::StartSecondOfDay(record);
    startHour = start / 3600;
    startMinute = (start % 3600) / 60;

    // A recording too long for one pixel per hour has no time scale to label.
    for (int i = 0; pxPerHour > 0 && i <= hourLines - 2; ++i) {
        if (i % 4 != 0)
            continue;
        const int x = originX + i * pxPerHour;
        TrendLine(dc, x, originY, x, originY + 3 * mm);
        // The hours run on past midnight: with startHour 22 and i = 4 the sum is 26, which prints
        // as D2-2.
        TrendTextAt(dc, x, originY + 3 * mm,
                    abptexts::Code("D%d-%d", {(startHour + i) / 24 + 1, (startHour + i) % 24}));
    }
    for (int m = 1; m <= 6; ++m) {
        const int y = originY - m * pxPerRow;
        // With firstLabelledRow 1 and a step of 50, rows 1 to 6 read 0 to 250 and zero lies one
        // row above the base line; with 0 and 5000 they read 5000 to 30000.
        if (m >= firstLabelledRow) {
            TrendLine(dc, originX, y, originX - 3 * mm, y);
            TrendTextAt(dc, originX - 13 * mm, y, abptexts::Code("%d", {(m - firstLabelledRow) * leftStep}));
        }
        TrendLine(dc, xEnd + 3 * mm, y, xEnd, y);
        // The right axis counts from the base line whatever the left one does. A divisor converts
        // and rounds: 5000 / 7.50062 is 666.6 and prints 667.
        const int right = rightDivisor == 1.0 ? m * rightStep
                                              : static_cast<int>(std::lround(m * rightStep / rightDivisor));
        TrendTextAt(dc, xEnd + 3 * mm, y, abptexts::Code("%d", {right}));
    }
    const uint32_t align = dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc->TextOut(originX, yTop, leftUnit);
    dc->TextOut(xEnd, yTop, rightUnit);
    dc->SetTextAlign(align);
}

// Joins the points in the order given, so the series must be in time order. A single point makes
// no line and is not drawn.
void CAbpDrawTrend::DrawSeries(const std::vector<SAbpTrendPoint>& series, CDC* dc, CPen* pen)
{
    if (pxPerHour <= 0 || series.size() < 2)
        return;
    TrendSelection keep(dc);
    if (pen != nullptr)
        dc->SelectPen(*pen);
    dc->MoveTo(TimeX(series[0].seconds), ValueY(series[0].value));
    for (std::size_t i = 1; i < series.size(); ++i)
        dc->LineTo(TimeX(series[i].seconds), ValueY(series[i].value));
}

void CAbpDrawTrend::DrawLegend(CDC* dc, const CStringArray& labels, const std::vector<CPen*>& pens, CFont* font)
{
    if (pxPerHour <= 0)
        return;
    const int mm = m_mm;
    const int n = static_cast<int>(labels.size());
    // Four labels on 1000 pixels give slots of 200. The extra slot leaves room for the last text
    // and keeps the divisor above zero when there are no labels.
    const int slot = (hourLines - 1) * pxPerHour / (n + 1);
    const int yTop = originY - 6 * pxPerRow;
    TrendSelection keep(dc);
    if (font != nullptr)
        dc->SelectFont(*font);
    for (int i = 0; i < n; ++i) {
        const int h = originX + (i + 1) * slot;
        // An entry without a pen of its own is drawn with the pen selected last.
        if (static_cast<std::size_t>(i) < pens.size() && pens[static_cast<std::size_t>(i)] != nullptr)
            dc->SelectPen(*pens[static_cast<std::size_t>(i)]);
        TrendLine(dc, h - 2 * mm, yTop + 3 * mm, h - slot / 2, yTop + 3 * mm);
        TrendTextAt(dc, h, yTop + mm, labels[i]);
    }
}

void CAbpDrawTrend::DrawSysDiaBars(const std::vector<SAbpTrendPoint>& sys, CDC* dc, CPen* pen,
                                   const std::vector<SAbpTrendPoint>& dia)
{
    if (pxPerHour <= 0 || sys.empty())
        return;
    TrendSelection keep(dc);
    if (pen != nullptr)
        dc->SelectPen(*pen);
    // The two series are built together and have one length; a shorter DIA series ends the bars.
    for (std::size_t i = 0; i < sys.size() && i < dia.size(); ++i) {
        const int x = TimeX(sys[i].seconds);
        TrendLine(dc, x, ValueY(sys[i].value), x, ValueY(dia[i].value));
    }
}

// Fills both lists with horizontal pieces of the day and night limits, in pixels. It walks along
// the time axis, asks the data manager for day or night at each step and closes a piece where the
// answer changes. Both lists come back empty when there is no scale.
void CAbpDrawTrend::BuildLimitSegments(std::vector<SAbpLimitSegment>& sys, std::vector<SAbpLimitSegment>& dia)
{
    sys.clear();
    dia.clear();
    // Without this test the step search below would never end, since no step gets past 2 pixels at
    // zero or negative pixels per hour.
    if (pxPerHour <= 0 || hourLines < 2)
        return;
    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();

    const int total = (hourLines - 1) * 60;
    // The smallest number of minutes wider than 2 pixels: at 40 pixels per hour 3 minutes make
    // exactly 2, so the step is 4. A change at minute 810 is then seen at 812.
    int step = 1;
    while (step * pxPerHour / 60.0 <= 2.0)
        ++step;
    auto x = [&](long long minutes) { return static_cast<int>(originX + minutes * pxPerHour / 60); };
    // One row up is zero and a row is 50 mmHg, as in the pressure charts' frame. With 100 pixels
    // per row a limit of 135 lies 100 + 270 = 370 pixels above originY, level with a plotted
    // pressure of 135. A frame with another row step would need another formula.
    auto y = [&](int limit) { return static_cast<int>(originY - pxPerRow - (pxPerRow / 50.0f) * limit); };
    auto emit = [&](long long fromMinute, long long toMinute, int day) {
        SAbpLimitSegment s;
        s.x0 = x(fromMinute);
        s.x1 = x(toMinute);
        s.day = day;
        s.y0 = s.y1 = y(day ? ana.DayTimeSysUpLimit : ana.NightTimeSysUpLimit);
        sys.push_back(s);
        s.y0 = s.y1 = y(day ? ana.DayTimeDiaUpLimit : ana.NightTimeDiaUpLimit);
        dia.push_back(s);
    };
    int runFlag = -1;
    long long runStart = 0;
    for (long long d = 0; d < total; d += step) {
        // Seconds since midnight of the first day, counted from the full hour like the axis; they
        // run past 86400 on later days.
        const int flag = mgr->IsNight(static_cast<int>(startHour * 3600 + d * 60)) ? 0 : 1;
        if (flag != runFlag) {
            if (runFlag >= 0)
                emit(runStart, d, runFlag);
            runFlag = flag;
            runStart = d;
        }
    }
    // The last piece has no change to close it and runs to the frame's right edge.
    if (runFlag >= 0)
        emit(runStart, total, runFlag);
}

void CAbpDrawTrend::DrawLimitLines(CDC* dc, CPen* pen)
{
    if (pxPerHour <= 0)
        return;
    std::vector<SAbpLimitSegment> sys, dia;
    BuildLimitSegments(sys, dia);
    TrendSelection keep(dc);
    if (pen != nullptr)
        dc->SelectPen(*pen);
    for (const SAbpLimitSegment& s : sys)
        TrendLine(dc, s.x0, s.y0, s.x1, s.y1);
    for (const SAbpLimitSegment& s : dia)
        TrendLine(dc, s.x0, s.y0, s.x1, s.y1);
}

namespace {

int TrendSeconds(const SAbpBpInfo& r)
{
    return r.hour * 3600 + r.minute * 60;
}

}  // namespace

// Rate times pressure, unshifted, because this chart's axis counts from the base line: 75 * 120 =
// 9000 lies 1.8 rows up at 5000 per row. A reading left out makes no gap, as DrawSeries joins its
// neighbours.
void CAbpDrawTrend::BuildHeartLoadSeries(std::vector<SAbpTrendPoint>& sysLoad, std::vector<SAbpTrendPoint>& diaLoad)
{
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    if (readings.size() < 2)
        return;
    for (const SAbpBpInfo& r : readings) {
        if (!AbpReadingWhollyUsable(r))
            continue;
        sysLoad.push_back({TrendSeconds(r), int32_t{r.heartRate} * r.sys});
        diaLoad.push_back({TrendSeconds(r), int32_t{r.heartRate} * r.dia});
    }
}

void CAbpDrawTrend::BuildBpTrendSeries(std::vector<SAbpTrendPoint>& sys, std::vector<SAbpTrendPoint>& map,
                                       std::vector<SAbpTrendPoint>& dia, std::vector<SAbpTrendPoint>& hr)
{
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    if (readings.size() < 2)
        return;
    for (const SAbpBpInfo& r : readings) {
        const int t = TrendSeconds(r);
        if (AbpPressureUsable(r)) {
            sys.push_back({t, r.sys + 50});
            map.push_back({t, r.map + 50});
            dia.push_back({t, r.dia + 50});
        }
        if (AbpRateUsable(r))
            hr.push_back({t, r.heartRate});
    }
}

void CAbpDrawTrend::BuildHourlySeries(std::vector<SAbpTrendPoint>& sys, std::vector<SAbpTrendPoint>& map,
                                      std::vector<SAbpTrendPoint>& dia, std::vector<SAbpTrendPoint>& hr)
{
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    for (const SAbpHourGroup& g : CAbpDataMgr::HourGroups(readings)) {
        const int t = g.hour * 3600;
        if (g.pressures > 0) {
            const float n = static_cast<float>(g.pressures);
            sys.push_back({t, static_cast<int32_t>(static_cast<float>(g.sys) / n + 50)});
            map.push_back({t, static_cast<int32_t>(static_cast<float>(g.map) / n + 50)});
            dia.push_back({t, static_cast<int32_t>(static_cast<float>(g.dia) / n + 50)});
        }
        if (g.rates > 0)
            hr.push_back({t, static_cast<int32_t>(static_cast<float>(g.rate) / static_cast<float>(g.rates))});
    }
}

void CAbpDrawTrend::DrawHeartLoadChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* series1, CPen* series2)
{
    using namespace abptexts;
    const QString times = QStringLiteral("×") + Text(kHeartRate);
    const CStringArray labels{Text(kSys) + times, Text(kDia) + times};
    TrendOuterFrame(dc, rect, frame);
    // The right-hand axis shows the same ticks in kPa×bpm: 1 kPa is 7.50062 mmHg.
    DrawTrendFrame(rect, dc, Text(kHeartLoad), 0, 5000, 5000, QStringLiteral("mmHg×bpm"), QStringLiteral("kPa×bpm"),
                   frame, font, 7.50062);
    std::vector<SAbpTrendPoint> s1, s2;
    BuildHeartLoadSeries(s1, s2);
    DrawSeries(s1, dc, series1);
    DrawSeries(s2, dc, series2);
    DrawLegend(dc, labels, {series1, series2}, font);
}

namespace {

// The pressure charts' common body: the four series (pressures +50, rate as it is) over the
// mmHg/bpm frame with their legend and the day and night limit lines.
void TrendPressureChart(CAbpDrawTrend& t, CRect rect, CDC* dc, unsigned title, CFont* font, CPen* frame,
                        const std::vector<SAbpTrendPoint>* series, CPen* const* pens, CPen* limit)
{
    using namespace abptexts;
    // Labels, series and pens share one order: SYS, MAP, DIA, rate.
    const CStringArray labels{Text(kSys), Text(kMap), Text(kDia), Text(kHeartRate)};
    TrendOuterFrame(dc, rect, frame);
    t.DrawTrendFrame(rect, dc, Text(title), 1, 50, 50, QStringLiteral("mmHg"), QStringLiteral("bpm"), frame, font);
    for (int i = 0; i < 4; ++i)
        t.DrawSeries(series[i], dc, pens[i]);
    t.DrawLegend(dc, labels, {pens[0], pens[1], pens[2], pens[3]}, font);
    t.DrawLimitLines(dc, limit);
}

}  // namespace

void CAbpDrawTrend::DrawBpTrendChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* sys, CPen* map, CPen* dia,
                                     CPen* hr, CPen* limit)
{
    std::vector<SAbpTrendPoint> series[4];
    BuildBpTrendSeries(series[0], series[1], series[2], series[3]);
    CPen* const pens[4] = {sys, map, dia, hr};
    TrendPressureChart(*this, rect, dc, abptexts::kBpTrend, font, frame, series, pens, limit);
}

void CAbpDrawTrend::DrawHourlyTrendChart(CRect rect, CDC* dc, CFont* font, CPen* frame, CPen* sys, CPen* map,
                                         CPen* dia, CPen* hr, CPen* limit, CPen* bar)
{
    using namespace abptexts;
    std::vector<SAbpTrendPoint> series[4];
    BuildHourlySeries(series[0], series[1], series[2], series[3]);
    CPen* const pens[4] = {sys, map, dia, hr};
    TrendPressureChart(*this, rect, dc, kHourlyTrend, font, frame, series, pens, limit);
    DrawSysDiaBars(series[0], dc, bar, series[2]);

    const SAbpSummaryResult& summary = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
    // A SYS area with this mark leaves out the whole strip, dipper text included.
    if (summary.sysCurveArea == kAbpNoValue)
        return;
    const QString colon = Text(kColon);
    const QString area = Text(kCurveArea) + QStringLiteral("(mmHg×min)") + colon + Text(kSys) + colon +
                         QString::number(summary.sysCurveArea) + QLatin1Char(' ') + Text(kMap) + colon +
                         QString::number(summary.mapCurveArea) + QLatin1Char(' ') + Text(kDia) + colon +
                         QString::number(summary.diaCurveArea);
    QString dipper;
    switch (summary.scoopType) {
    case 0: dipper = Text(kDipperReverse); break;
    case 1: dipper = Text(kDipperNone); break;
    case 2: dipper = Text(kDipper); break;
    case 3: dipper = Text(kDipperExtreme); break;
    default: break;
    }
    const int mm = Millimetre(dc);
    TrendSelection keep(dc);
    if (font != nullptr)
        dc->SelectFont(*font);
    RECT strip{rect.left + 15 * mm, rect.bottom - 5 * mm, rect.right, rect.bottom};
    dc->DrawText(area + dipper, strip, DT_LEFT | DT_NOPREFIX);
}
