/*
 * Draws the blood pressure and heart rate of the open recording over time, as three chart views
 * behind the tab bar of one page. A view's DrawChart renders into the off-screen image m_chart:
 * BeginChart sets up the image and the horizontal scale, the value scale then sets pxPerStep, and
 * only after that can readings be turned into pixels. Painting just copies the image and adds an
 * overlay. The page creates a view when its tab is first chosen and passes a reanalysis on at its
 * next show. The hourly view also holds an editable dipper class, which it offers to save when
 * hidden or destroyed.
 */
#include <VelmoraAbpMajor/AbpTrendPages.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpCaseView.h"
#include "AbpDrawParts.h"
#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QComboBox>
#include <QHideEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

#include <cmath>

using namespace platform::ui;

namespace {

constexpr int kTrendSide = 100;      // side margin: the axis starts at x = 100
constexpr int kTrendTop = 30;        // top margin
// 30 steps make 31 ticks, counting the one on the axis itself.
constexpr int kTrendValueSteps = 30; // value ticks less one
constexpr COLORREF kTrendBackground = RGB(245, 246, 250);
constexpr COLORREF kTrendBlack = RGB(0, 0, 0);
constexpr COLORREF kTrendSysColour = RGB(142, 89, 240);
constexpr COLORREF kTrendMapColour = RGB(0, 108, 255);
constexpr COLORREF kTrendDiaColour = RGB(255, 0, 255);
constexpr COLORREF kTrendHrColour = RGB(0, 255, 96);
constexpr COLORREF kTrendLimitColour = RGB(255, 0, 0);
constexpr COLORREF kTrendBarColour = RGB(177, 177, 177);
// 1 kPa is 7.50062 mmHg: the right-hand heart-load scale in kPa x bpm.
constexpr double kTrendMmHgPerKPa = 7.50062;

enum : unsigned {
    kTrendSysText = 51539,
    kTrendDiaText = 51540,
    kTrendMapText = 51541,
    kTrendHrText = 51542,
    kTrendTabHeartLoad = 51543,
    kTrendTabBp = 51544,
    kTrendTabHourAve = 51545,
    // The class index is added to this number, so the four texts must stay consecutive and in
    // index order.
    kTrendDipperFirst = 51549,  // 51549 .. 51552: the four dipper classes by index
    kTrendSaveQuestion = 51553,
    kTrendCaption = 51580,
    kTrendColon = 51613,
};

// The chart font: the face at its default height.
LogFont TrendFont()
{
    LogFont font;
    font.Height = 0;
    font.Face = QString::fromUtf16(kAbpChartFace);
    return font;
}

// A client type of 0 turns off the click cursor of the blood-pressure view and disables the dipper
// combo box.
int TrendClientType() { return CPatientManager::GetPatientInInstance()->GetClientType(); }

// Joins the readings that pass `usable`, in list order, with one line per series; a reading
// that fails is bridged. `point` gives a reading's (x, y) in a series.
template <class Usable, class Point>
void TrendJoin(CDC* dc, const std::vector<SAbpBpInfo>& readings, Usable usable, Point point, COLORREF colour)
{
    const LogPen previous = dc->SelectPen(LogPen{PS_SOLID, 1, colour});
    // A flag and not the index decides between MoveTo and LineTo, since the first readings of the
    // list may fail the test.
    bool started = false;
    for (const SAbpBpInfo& r : readings) {
        if (!usable(r))
            continue;
        const POINT p = point(r);
        if (started)
            dc->LineTo(p.x, p.y);
        else
            dc->MoveTo(p.x, p.y);
        started = true;
    }
    dc->SelectPen(previous);
}

}  // namespace

// --- what the views share ---

CAbpTrendViewBase::CAbpTrendViewBase(unsigned templateId, QWidget* parent) : CVelmoraBaseWnd(templateId, parent)
{
    SetBKColor(kTrendBackground);
    // Qt does not clear the background first, so paintEvent has to cover the whole view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Hour and minute count from the recording start, while x = 100 stands for the full hour in which
// it began; startMinute bridges the two. With a start at 08:30 and 30 pixels per hour, a reading
// at 2 h 10 min lies at 100 + 160 * 30 / 60 = 180, which is 10:40 on the axis.
int CAbpTrendViewBase::ReadingX(int hour, int minute) const
{
    return abpdraw::Pixel(kTrendSide + (m_scale.startMinute + 60.0 * hour + minute) * m_scale.pxPerHour / 60.0);
}

// One step is 10 mmHg, and zero pressure lies five steps above the axis. With axisY = 400 and 10
// pixels per step, 120 mmHg falls at 400 - 50 - 120 = 230. DrawBpScale labels its left side with
// the same offset, so the two must change together.
int CAbpTrendViewBase::PressureY(double value) const
{
    return abpdraw::Pixel(m_scale.axisY - 5.0 * m_scale.pxPerStep - value * m_scale.pxPerStep / 10.0);
}

// The rate has no offset: in the same scale 75 bpm falls at 400 - 75 = 325. A rate therefore
// stands five steps lower than a pressure of the same number.
int CAbpTrendViewBase::RateY(double value) const
{
    return abpdraw::Pixel(m_scale.axisY - value * m_scale.pxPerStep / 10.0);
}

// (x, y) is the top left corner; the text is measured first so that the rectangle fits it exactly.
void CAbpTrendViewBase::ChartText(CDC* dc, int x, int y, const QString& text)
{
    const SIZE size = abpdraw::Measure(dc, text);
    abpdraw::Text(dc, text, RECT{x, y, x + size.cx, y + size.cy}, DT_LEFT | DT_SINGLELINE);
}

void CAbpTrendViewBase::ChartLine(CDC* dc, int x0, int y0, int x1, int y1, COLORREF colour, int style)
{
    const LogPen previous = dc->SelectPen(LogPen{style, 1, colour});
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    dc->SelectPen(previous);
}

// The caller must have set m_record, whose length and start time define the axis. The returned
// context paints into m_chart, so the image must not be replaced while that context lives.
// pxPerStep is not set here and keeps its previous value until the value scale is drawn.
std::unique_ptr<DeviceContext> CAbpTrendViewBase::BeginChart(int bottomMargin)
{
    // At least one pixel each way, because a QImage with a zero side is null and cannot be painted
    // on.
    m_chart = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // The image takes the view's resolution, so that text is sized as on the screen: 96 dpi gives
    // 96 / 0.0254, rounded to 3780 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(logicalDpiX() / 0.0254));
    m_chart.setDotsPerMeterX(dotsPerMetre);
    m_chart.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
    auto dc = std::make_unique<DeviceContext>(&m_chart);
    dc->SelectFont(TrendFont());
    dc->FillSolidRect(RECT{0, 0, width(), height()}, kTrendBackground);
    dc->SetTextColor(kTrendBlack);
    dc->SetBkColor(kTrendBackground);

    // The axis holds 24 hours for every started day; the first minute past a day still counts
    // to it (86460 s give one day, 86461 s two). A damaged (negative) length gives one day.
    const int64_t beyondFirstMinute = int64_t{m_record.TimeLenth} - 60;
    const int64_t days = beyondFirstMinute > 0 ? (beyondFirstMinute - 1) / 86400 : 0;
    // The cap of 2^24 hours keeps 60 * hours, used for the limit lines, within an int: 16777216 *
    // 60 = 1006632960.
    m_scale.hours = static_cast<int32_t>(std::min<int64_t>(int64_t{24} * (1 + days), 1 << 24));
    // Whole pixels only: a view 1000 wide has 800 for the axis, which gives 33 per hour over 24
    // hours and leaves 8 unused. A view of 200 or less gives zero or a negative number, which the
    // users of the scale test for.
    m_scale.pxPerHour = (width() - 2 * kTrendSide) / m_scale.hours;
    m_scale.axisY = height() - bottomMargin;
    const int startSecond = abpview::StartSecondOfDay(m_record);
    m_scale.startHour = startSecond / 3600;
    m_scale.startMinute = startSecond / 60 % 60;
    return dc;
}

void CAbpTrendViewBase::DrawTimeAxis(CDC* dc)
{
    const int y0 = m_scale.axisY;
    const int xEnd = m_scale.xEnd();
    ChartLine(dc, kTrendSide, y0, xEnd, y0, kTrendBlack);
    // A view too narrow for a pixel per hour gets no ticks (they would all stand at x = 100).
    if (m_scale.pxPerHour <= 0)
        return;
    // The upper bound is included, so that the axis also gets a closing tick.
    for (int k = 0; k <= m_scale.hours; ++k) {
        const int x = kTrendSide + m_scale.pxPerHour * k;
        ChartLine(dc, x, y0, x, y0 + 5, kTrendBlack);
        if (k % 4 == 0) {
            // The hour runs on from the start hour and the day number goes up at midnight: with a
            // start at 20 h, the tick k = 8 gives 28 and reads "D2-4".
            const int hour = k + m_scale.startHour;
            ChartText(dc, x, y0 + 5, QString::asprintf("D%d-%d", hour / 24 + 1, hour % 24));
        }
    }
}

// Besides drawing, this stores pxPerStep, on which PressureY and RateY depend. It has to run after
// BeginChart and before any curve or limit line.
void CAbpTrendViewBase::DrawBpScale(CDC* dc)
{
    const int y0 = m_scale.axisY;
    const int xEnd = m_scale.xEnd();
    // Rounded down to whole pixels, so the scale may end below the top margin: y0 = 465 gives 14
    // pixels per step and a top of 465 - 420 = 45.
    const int t = (y0 - kTrendTop) / kTrendValueSteps;
    m_scale.pxPerStep = t;
    const int top = y0 - kTrendValueSteps * t;
    ChartLine(dc, kTrendSide, y0, kTrendSide, top, kTrendBlack);
    ChartLine(dc, xEnd, y0, xEnd, top, kTrendBlack);
    ChartText(dc, 50, top - 30, QStringLiteral("mmHg"));
    ChartText(dc, xEnd, top - 30, QStringLiteral("bpm"));
    for (int m = 0; m <= kTrendValueSteps; ++m) {
        const int y = y0 - m * t;
        // Every fifth tick is long and labelled. The right side reads 10 * m bpm and the left 10 *
        // m - 50 mmHg, so m = 10 shows 100 and 50. The left gets no label at m = 5, where its zero
        // lies.
        if (m % 5 == 0 && m != 0) {
            ChartLine(dc, kTrendSide, y, kTrendSide - 10, y, kTrendBlack);
            ChartLine(dc, xEnd, y, xEnd + 10, y, kTrendBlack);
            ChartText(dc, xEnd + 11, y, QString::number(10 * m));
            if (m > 5)
                ChartText(dc, 50, y, QString::number(10 * m - 50));
        } else {
            ChartLine(dc, kTrendSide, y, kTrendSide - 5, y, kTrendBlack);
            ChartLine(dc, xEnd, y, xEnd + 5, y, kTrendBlack);
        }
    }
    // The legend: four texts a fifth of the axis apart, each with a sample of its line.
    const int step = (xEnd - kTrendSide) / 5;
    // The line sample is drawn to the left of its text, and the 10 pixels taken off leave a gap to
    // the text before it. An axis 792 long gives texts 158 apart and samples of 69.
    const int sample = (xEnd - kTrendSide) / 10 - 10;
    const struct {
        unsigned text;
        COLORREF colour;
    } legend[4] = {{kTrendSysText, kTrendSysColour},
                   {kTrendMapText, kTrendMapColour},
                   {kTrendDiaText, kTrendDiaColour},
                   {kTrendHrText, kTrendHrColour}};
    const int y = y0 - 28 * t;
    for (int i = 0; i < 4; ++i) {
        const int x = kTrendSide + (i + 1) * step;
        ChartText(dc, x, y, AbpText(legend[i].text));
        ChartLine(dc, x - 10, y + 10, x - 10 - sample, y + 10, legend[i].colour);
    }
}

// Turns the day and night limits into horizontal pieces, one for each unbroken run of day or night
// along the axis. PressureY is used here, so both scales must be set before the call. The lists
// are emptied first; a view too narrow for a pixel per hour is left without limits.
void CAbpTrendViewBase::BuildLimitSegments()
{
    m_sysLimits.clear();
    m_diaLimits.clear();
    const int p = m_scale.pxPerHour;
    if (p <= 0)
        return;
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    // A sample every s minutes, more than 2 pixels apart.
    int s = 1;
    while (!(s * p / 60.0 > 2))
        ++s;
    const int minutes = 60 * m_scale.hours;
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    std::vector<int> flags;
    flags.reserve(static_cast<std::size_t>(minutes / s + 1));
    // The argument is in seconds from midnight of the first day, beginning at the full start hour
    // like the axis, and runs past 86400 on later days. The stored flag is turned round: 1 is day,
    // 0 is night.
    for (int m = 0; m < minutes; m += s)
        flags.push_back(data->IsNight(m_scale.startHour * 3600 + 60 * m) != 0 ? 0 : 1);
    const auto x = [&](int minute) { return abpdraw::Pixel(kTrendSide + minute * p / 60.0); };
    std::size_t runStart = 0;
    // The loop goes one past the last sample, so that the final run is closed by the same code as
    // the others.
    for (std::size_t i = 1; i <= flags.size(); ++i) {
        if (i < flags.size() && flags[i] == flags[runStart])
            continue;
        const int day = flags[runStart];
        const int x0 = x(static_cast<int>(runStart) * s);
        // A run ends where the next one starts, so neighbouring pieces leave no gap. With s = 4
        // and p = 33, a change at sample 90 is minute 360 and lies at x = 298.
        const int x1 = x(static_cast<int>(i) * s);
        const int ySys = PressureY(day != 0 ? a.DayTimeSysUpLimit : a.NightTimeSysUpLimit);
        const int yDia = PressureY(day != 0 ? a.DayTimeDiaUpLimit : a.NightTimeDiaUpLimit);
        m_sysLimits.push_back(SAbpLimitSegment{x0, ySys, x1, ySys, day});
        m_diaLimits.push_back(SAbpLimitSegment{x0, yDia, x1, yDia, day});
        runStart = i;
    }
}

void CAbpTrendViewBase::DrawLimitSegments(CDC* dc)
{
    for (const auto* list : {&m_sysLimits, &m_diaLimits})
        for (const SAbpLimitSegment& s : *list)
            ChartLine(dc, s.x0, s.y0, s.x1, s.y1, kTrendLimitColour, PS_DASH);
}

void CAbpTrendViewBase::paintEvent(QPaintEvent*)
{
    DeviceContext dc(this);
    // The image is null until the first DrawChart; the plain fill stands in for it.
    if (m_chart.isNull())
        dc.FillSolidRect(RECT{0, 0, width(), height()}, kTrendBackground);
    else
        dc.Painter()->drawImage(0, 0, m_chart);
    // The overlay goes straight to the screen and never into m_chart, so a moving cursor costs a
    // repaint but no new chart.
    PaintOverlay(dc);
}

void CAbpTrendViewBase::PaintOverlay(DeviceContext&) {}

// --- the heart-load view ---

CAbpTrendHeartLoadDlg::CAbpTrendHeartLoadDlg(QWidget* parent) : CAbpTrendViewBase(0, parent)
{
    // resizeEvent draws only once this is set. The constructor itself draws nothing; the first
    // chart comes with a resize or a reanalysis message.
    m_initialised = 1;
}

// One step is 1000 mmHg x bpm: 120 mmHg at 75 bpm is 9000, which at 14 pixels per step lies 126
// pixels above the axis.
int CAbpTrendHeartLoadDlg::LoadY(double product) const
{
    return abpdraw::Pixel(m_scale.axisY - (m_scale.pxPerStep / 1000.0) * product);
}

// Reads the recording afresh on each call, then follows the order the scale needs: BeginChart,
// time axis, pxPerStep, curves.
void CAbpTrendHeartLoadDlg::DrawChart()
{
    m_record = abpview::Recording();
    const auto dc = BeginChart(50);
    DrawTimeAxis(dc.get());

    const int y0 = m_scale.axisY;
    const int xEnd = m_scale.xEnd();
    const int r = static_cast<int>((y0 - kTrendTop) / 30.0);
    // Must be stored before the curves below, since LoadY reads it.
    m_scale.pxPerStep = r;
    const int top = y0 - kTrendValueSteps * r;
    ChartLine(dc.get(), kTrendSide, y0, kTrendSide, top, kTrendBlack);
    ChartLine(dc.get(), xEnd, y0, xEnd, top, kTrendBlack);
    ChartText(dc.get(), 50, top - 30, QStringLiteral("mmHg×bpm"));
    ChartText(dc.get(), xEnd, top - 30, QStringLiteral("kPa×bpm"));
    for (int j = 0; j <= kTrendValueSteps; ++j) {
        const int y = y0 - j * r;
        if (j % 5 == 0 && j != 0) {
            ChartLine(dc.get(), kTrendSide, y, kTrendSide - 10, y, kTrendBlack);
            ChartLine(dc.get(), xEnd, y, xEnd + 10, y, kTrendBlack);
            ChartText(dc.get(), 50, y, QString::number(1000 * j));
            // Both sides label the same height in two units: the tick at 10000 mmHg x bpm reads
            // 10000 / 7.50062, rounded to 1333, on the right.
            ChartText(dc.get(), xEnd + 11, y, QString::number(std::lround(1000 * j / kTrendMmHgPerKPa)));
        } else {
            ChartLine(dc.get(), kTrendSide, y, kTrendSide - 5, y, kTrendBlack);
            ChartLine(dc.get(), xEnd, y, xEnd + 5, y, kTrendBlack);
        }
    }
    // Two legend texts divide the axis into thirds; the sample is half of such a part less the gap
    // of 10 pixels.
    const int step = (xEnd - kTrendSide) / 3;
    const int sample = (xEnd - kTrendSide) / 6 - 10;
    const QString times = QStringLiteral("×");
    const QString rate = AbpText(kTrendHrText);
    const struct {
        QString text;
        COLORREF colour;
    } legend[2] = {{AbpText(kTrendSysText) + times + rate, kTrendSysColour},
                   {AbpText(kTrendDiaText) + times + rate, kTrendDiaColour}};
    const int legendY = y0 - 28 * r;
    for (int i = 0; i < 2; ++i) {
        const int x = kTrendSide + (i + 1) * step;
        ChartText(dc.get(), x, legendY, legend[i].text);
        ChartLine(dc.get(), x - 10, legendY + 10, x - 10 - sample, legendY + 10, legend[i].colour);
    }

    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    // A single reading gives no line to draw.
    if (readings.size() >= 2) {
        // The product needs a pressure and a rate from the same reading, hence the stricter test
        // than in the blood-pressure view.
        TrendJoin(
            dc.get(), readings, AbpReadingWhollyUsable,
            [&](const SAbpBpInfo& v) {
                return POINT{ReadingX(v.hour, v.minute), LoadY(int32_t{v.heartRate} * int32_t{v.sys})};
            },
            kTrendSysColour);
        TrendJoin(
            dc.get(), readings, AbpReadingWhollyUsable,
            [&](const SAbpBpInfo& v) {
                return POINT{ReadingX(v.hour, v.minute), LoadY(int32_t{v.heartRate} * int32_t{v.dia})};
            },
            kTrendDiaColour);
    }
}

void CAbpTrendHeartLoadDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTrendViewBase::resizeEvent(event);
    if (m_initialised != 0)
        DrawChart();
}

bool CAbpTrendHeartLoadDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        DrawChart();
        // DrawChart changes only the image; without update() the old chart would stay on the
        // screen.
        update();
        result = 1;
        return true;
    }
    return CAbpTrendViewBase::OnWindowMessage(message, wParam, lParam, result);
}

// --- the blood-pressure view ---

CAbpTrendBpDlg::CAbpTrendBpDlg(QWidget* parent) : CAbpTrendViewBase(0, parent)
{
    m_initialised = 1;
    m_record = abpview::Recording();
    // Without tracking, Qt reports mouse moves only while a button is held, and the cursor could
    // not follow the mouse after a click.
    setMouseTracking(true);
}

// Uses m_record as it stands. It is read in the constructor and on reanalysis, so a plain resize
// does not fetch it again.
void CAbpTrendBpDlg::DrawChart()
{
    const auto dc = BeginChart(50);
    DrawTimeAxis(dc.get());
    DrawBpScale(dc.get());
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    if (readings.size() >= 2) {
        // Builds the point function for one pressure field from a member pointer, so that the
        // three pressure curves share a single mapping.
        const auto pressure = [&](auto field) {
            return [this, field](const SAbpBpInfo& v) { return POINT{ReadingX(v.hour, v.minute), PressureY(v.*field)}; };
        };
        TrendJoin(dc.get(), readings, AbpPressureUsable, pressure(&SAbpBpInfo::sys), kTrendSysColour);
        TrendJoin(dc.get(), readings, AbpPressureUsable, pressure(&SAbpBpInfo::map), kTrendMapColour);
        TrendJoin(dc.get(), readings, AbpPressureUsable, pressure(&SAbpBpInfo::dia), kTrendDiaColour);
        // The rate has its own test: a reading without a usable rate still counts in the pressure
        // curves, and the other way round.
        TrendJoin(
            dc.get(), readings, AbpRateUsable,
            [this](const SAbpBpInfo& v) { return POINT{ReadingX(v.hour, v.minute), RateY(v.heartRate)}; },
            kTrendHrColour);
    }
    // Comes after DrawBpScale, which sets the step height, and after the curves, so the dashed
    // limits lie on top of them.
    BuildLimitSegments();
    DrawLimitSegments(dc.get());
}

// Shows the latest reading with a usable pressure at or before the cursor. The text stays empty if
// there is none, or if the cursor is past the last reading.
void CAbpTrendBpDlg::UpdateCursorText()
{
    m_cursorText.clear();
    if (m_scale.pxPerHour <= 0)
        return;
    // The inverse of ReadingX, in minutes from the recording start: x = 180 with 30 pixels per
    // hour and a start minute of 30 gives 80 * 2 - 30 = 130, or 2 h 10 min.
    const int c = static_cast<int>((m_cursorX - kTrendSide) * (60.0 / m_scale.pxPerHour) - m_scale.startMinute);
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    if (readings.empty() || 60 * readings.back().hour + readings.back().minute < c)
        return;
    // The search from the back takes the first match as the latest, which relies on the readings
    // being in time order.
    for (auto it = readings.rbegin(); it != readings.rend(); ++it) {
        if (!AbpPressureUsable(*it) || 60 * it->hour + it->minute > c)
            continue;
        const QString colon = AbpText(kTrendColon);
        const QString format = QStringLiteral("%1 ") + AbpText(kTrendSysText) + colon + QStringLiteral("%2 ") +
                               AbpText(kTrendMapText) + colon + QStringLiteral("%3 ") + AbpText(kTrendDiaText) +
                               colon + QStringLiteral("%4 ") + AbpText(kTrendHrText) + colon + QStringLiteral("%5");
        // Filled in one pass, so that a "%" in a text is never taken for a place holder.
        m_cursorText = format.arg(abpview::ReadingTime(m_record.BeginRecordTime, *it, "%Y-%m-%d %H:%M"),
                                  QString::number(it->sys), QString::number(it->map), QString::number(it->dia),
                                  QString::number(it->heartRate));
        return;
    }
}

// A left click inside the plot switches the cursor on at that place, or off if it was on. The
// event goes on to the base class in either case.
void CAbpTrendBpDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && TrendClientType() != 0 && m_scale.pxPerHour > 0) {
        const QPoint at = event->position().toPoint();
        const int y0 = m_scale.axisY;
        const int t = m_scale.pxPerStep;
        const bool inside = at.x() >= kTrendSide && at.x() < kTrendSide + m_scale.pxPerHour * (m_scale.hours + 1) &&
                            at.y() >= y0 - 30 * t && at.y() < y0;
        if (inside) {
            if (m_cursorShown != 0) {
                m_cursorShown = 0;
            } else {
                m_cursorShown = 1;
                m_cursorX = at.x();
                // The line covers 25 of the 30 steps, which is the height of 200 mmHg on the left
                // scale and 250 bpm on the right.
                m_cursorTop = y0 - 25 * t;
                m_cursorBottom = y0;
                UpdateCursorText();
            }
            update();
        }
    }
    CAbpTrendViewBase::mousePressEvent(event);
}

void CAbpTrendBpDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_cursorShown != 0) {
        const QPoint at = event->position().toPoint();
        const int y0 = m_scale.axisY;
        // Outside the plot the cursor stays where it last was, with its text.
        if (at.x() >= kTrendSide && at.x() < m_scale.xEnd() && at.y() >= y0 - 30 * m_scale.pxPerStep && at.y() < y0) {
            m_cursorX = at.x();
            UpdateCursorText();
            update();
        }
    }
    CAbpTrendViewBase::mouseMoveEvent(event);
}

void CAbpTrendBpDlg::PaintOverlay(DeviceContext& dc)
{
    if (m_cursorShown == 0)
        return;
    ChartLine(&dc, m_cursorX, m_cursorTop, m_cursorX, m_cursorBottom, kTrendLimitColour);
    const uint32_t align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The bottom margin of this view is 50, so height() - 50 is the axis and the text starts level
    // with the top of the value scale.
    dc.TextOut(kTrendSide, height() - 30 * m_scale.pxPerStep - 50, m_cursorText);
    dc.SetTextAlign(align);
}

void CAbpTrendBpDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTrendViewBase::resizeEvent(event);
    if (m_initialised != 0)
        DrawChart();
}

bool CAbpTrendBpDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        // Has to come before DrawChart, which would otherwise lay out the time axis from the
        // previous length and start time.
        m_record = abpview::Recording();
        DrawChart();
        update();
        result = 1;
        return true;
    }
    return CAbpTrendViewBase::OnWindowMessage(message, wParam, lParam, result);
}

// --- the hourly-average view ---

CAbpTrendHourAveDlg::CAbpTrendHourAveDlg(QWidget* parent) : CAbpTrendViewBase(IDD_ABP_TREND_HOURAVE, parent)
{
    abpreview::ApplyTemplateTexts(this);
    // The result is null if the layout has no such combo box; the later uses test for that.
    m_dipper = qobject_cast<QComboBox*>(FindChildById(this, IDC_ABP_HOURAVE_DIPPER));
    // A choice of the user marks the class as changed; a selection the view makes does not.
    if (m_dipper != nullptr)
        connect(m_dipper, &QComboBox::activated, this, [this](int) { m_dipperChanged = 1; });
    m_initialised = 1;
    m_record = abpview::Recording();
    // The items must be in place before ShowSummaryValues, which checks the stored class against
    // their count.
    InitDipperCombo();
    ShowSummaryValues();
}

// The destructor may therefore still show the save question, unless DestroyWindow has already run.
CAbpTrendHourAveDlg::~CAbpTrendHourAveDlg() { DestroyWindow(); }

QLineEdit* CAbpTrendHourAveDlg::AreaEdit(int controlId) const
{
    return qobject_cast<QLineEdit*>(FindChildById(this, controlId));
}

// The three pressure lists are filled together, so they have the same length and the same hours at
// each index. The rate list can differ, as its readings are counted separately.
void CAbpTrendHourAveDlg::CalcHourlyMeans(const std::vector<SAbpBpInfo>& readings, std::vector<SAbpHourMean>& sys,
                                          std::vector<SAbpHourMean>& map, std::vector<SAbpHourMean>& dia,
                                          std::vector<SAbpHourMean>& hr)
{
    sys.clear();
    map.clear();
    dia.clear();
    hr.clear();
    for (const SAbpHourGroup& b : CAbpDataMgr::HourGroups(readings)) {
        // An hour without usable pressures adds no entry, which also avoids a division by zero;
        // the chart then joins its neighbours directly.
        if (b.pressures > 0) {
            const double n = b.pressures;
            // The mean is cut, not rounded: a sum of 365 over 3 readings gives 121.
            sys.push_back({b.hour, static_cast<int32_t>(static_cast<double>(b.sys) / n)});
            map.push_back({b.hour, static_cast<int32_t>(static_cast<double>(b.map) / n)});
            dia.push_back({b.hour, static_cast<int32_t>(static_cast<double>(b.dia) / n)});
        }
        if (b.rates > 0)
            hr.push_back({b.hour, static_cast<int32_t>(static_cast<double>(b.rate) / b.rates)});
    }
}

void CAbpTrendHourAveDlg::DrawChart()
{
    m_record = abpview::Recording();
    // The bottom margin is 100 instead of 50 to leave room for the row that LayoutAreaRow places
    // there; both use the same number.
    const auto dc = BeginChart(100);
    DrawTimeAxis(dc.get());
    DrawBpScale(dc.get());
    BuildLimitSegments();
    DrawLimitSegments(dc.get());

    std::vector<SAbpHourMean> sys, map, dia, hr;
    CalcHourlyMeans(CAbpDataMgr::GetInstance()->GetAbpBpInfo(), sys, map, dia, hr);
    // A mean stands at minute 0 of its hour, not at the middle.
    const auto x = [this](const SAbpHourMean& m) { return ReadingX(m.hour, 0); };
    // A vertical bar spans one hour from its systolic to its diastolic mean. Indexing dia by a
    // position in sys is valid because the lists run in parallel.
    const auto bar = [&](std::size_t i) {
        ChartLine(dc.get(), x(sys[i]), PressureY(sys[i].mean), x(dia[i]), PressureY(dia[i].mean), kTrendBarColour);
    };
    if (sys.size() >= 2) {
        // The loop draws the bar at the right end of each piece, so the first one is drawn ahead
        // of it.
        bar(0);
        for (std::size_t i = 1; i < sys.size(); ++i) {
            ChartLine(dc.get(), x(sys[i - 1]), PressureY(sys[i - 1].mean), x(sys[i]), PressureY(sys[i].mean),
                      kTrendSysColour);
            ChartLine(dc.get(), x(map[i - 1]), PressureY(map[i - 1].mean), x(map[i]), PressureY(map[i].mean),
                      kTrendMapColour);
            ChartLine(dc.get(), x(dia[i - 1]), PressureY(dia[i - 1].mean), x(dia[i]), PressureY(dia[i].mean),
                      kTrendDiaColour);
            bar(i);
        }
    }
    // Starting at 1 also covers an empty list and a single hour: neither draws a line.
    for (std::size_t i = 1; i < hr.size(); ++i)
        ChartLine(dc.get(), x(hr[i - 1]), RateY(hr[i - 1].mean), x(hr[i]), RateY(hr[i].mean), kTrendHrColour);
}

void CAbpTrendHourAveDlg::ShowSummaryValues()
{
    const SAbpSummaryResult& summary = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
    const auto show = [this](int id, int32_t value) {
        // -32768 marks a value that is not available and is shown as "###".
        if (QLineEdit* edit = AreaEdit(id))
            edit->setText(value == -32768 ? QStringLiteral("###") : QString::number(value));
    };
    show(IDC_ABP_HOURAVE_SYS_AREA, summary.sysCurveArea);
    show(IDC_ABP_HOURAVE_MAP_AREA, summary.mapCurveArea);
    show(IDC_ABP_HOURAVE_DIA_AREA, summary.diaCurveArea);
    if (m_dipper != nullptr) {
        const int type = summary.scoopType;
        // A class outside the list clears the selection. Setting the index from code does not emit
        // activated, so this never counts as a change by the user.
        m_dipper->setCurrentIndex(type >= 0 && type < m_dipper->count() ? type : -1);
    }
}

void CAbpTrendHourAveDlg::InitDipperCombo()
{
    if (m_dipper == nullptr)
        return;
    // The position in the list is the class number that AskSaveDipperType stores, so the items
    // must be added in this order.
    for (unsigned i = 0; i < 4; ++i)
        m_dipper->addItem(AbpText(kTrendDipperFirst + i));
    if (TrendClientType() == 0)
        m_dipper->setEnabled(false);
}

// Returns 0 only if the new class was stored. No change, a refusal or an empty selection gives 1,
// which tells CheckDipperOnHide to bring back the stored values.
int CAbpTrendHourAveDlg::AskSaveDipperType()
{
    if (m_dipperChanged == 0)
        return 1;
    CVelmoraMessageBox box(AbpText(kTrendSaveQuestion), AbpText(kTrendCaption), VELMORA_MB_OKCANCEL, 1, nullptr);
    int result = 1;
    if (box.DoModal() == IDOK && m_dipper != nullptr && m_dipper->currentIndex() >= 0) {
        // The class has to be set before WriteResult, so that the written result includes it.
        CAbpDataMgr::GetInstance()->SetScoop(m_dipper->currentIndex());
        CAbpDataMgr::GetInstance()->WriteResult();
        result = 0;
    }
    // Cleared whatever the answer, so one change leads to one question.
    m_dipperChanged = 0;
    return result;
}

void CAbpTrendHourAveDlg::CheckDipperOnHide()
{
    if (m_dipperChanged == 0)
        return;
    // After a refusal the combo box still shows the rejected choice; reading the summary again
    // puts the stored class back.
    if (AskSaveDipperType() == 1) {
        m_record = abpview::Recording();
        ShowSummaryValues();
    }
}

void CAbpTrendHourAveDlg::DestroyWindow()
{
    if (m_destroyed)
        return;
    // Set before the question, so a second call, such as the one from the destructor after the
    // page has called this, returns at once.
    m_destroyed = true;
    AskSaveDipperType();
}

void CAbpTrendHourAveDlg::LayoutAreaRow()
{
    QWidget* group = FindChildById(this, IDC_ABP_HOURAVE_GROUP);
    if (group == nullptr)
        return;
    // The group box sits inside the bottom margin: a view 500 high puts it at y = 430 with a
    // height of 60, ending 10 pixels above the edge.
    group->setGeometry(kTrendSide, height() - 100 + 30, width() - 2 * kTrendSide, 100 - 40);
    int x = group->x() + 10;
    const int y = group->y() + 25;
    const struct {
        int id;
        int gap;  // pixels before the control
    } row[] = {{IDC_ABP_HOURAVE_SYS_LABEL, 0}, {IDC_ABP_HOURAVE_SYS_AREA, 5}, {IDC_ABP_HOURAVE_MAP_LABEL, 10},
               {IDC_ABP_HOURAVE_MAP_AREA, 5},  {IDC_ABP_HOURAVE_DIA_LABEL, 10}, {IDC_ABP_HOURAVE_DIA_AREA, 5},
               {IDC_ABP_HOURAVE_DIPPER, 10}};
    // The controls are set from left to right, each after the width of the one before plus its own
    // gap. A missing control takes up neither width nor gap.
    for (const auto& cell : row) {
        QWidget* control = FindChildById(this, cell.id);
        if (control == nullptr)
            continue;
        x += cell.gap;
        control->move(x, y);
        // Keeps the control above the group box, which covers the same area.
        control->raise();
        x += control->width();
    }
}

void CAbpTrendHourAveDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTrendViewBase::resizeEvent(event);
    if (m_initialised != 0) {
        DrawChart();
        LayoutAreaRow();
        update();
    }
}

// In Qt, isHidden() stays false for a view whose parent alone was hidden, which separates a tab
// change from the hiding of the whole page.
void CAbpTrendHourAveDlg::hideEvent(QHideEvent* event)
{
    // Only a hide of the view itself (a tab change); the trend page checks when it is hidden.
    if (isHidden())
        CheckDipperOnHide();
    CAbpTrendViewBase::hideEvent(event);
}

bool CAbpTrendHourAveDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        m_record = abpview::Recording();
        ShowSummaryValues();
        DrawChart();
        update();
        result = 1;
        return true;
    }
    return CAbpTrendViewBase::OnWindowMessage(message, wParam, lParam, result);
}

// --- the trend page ---

CAbpTrendDlg::CAbpTrendDlg(QWidget* parent) : CVelmoraBaseWnd(0, parent)
{
    m_tab = new QTabBar(this);
    SetControlId(m_tab, IDC_ABP_TREND_TAB);
    m_tab->setExpanding(false);
    // The tabs are added before the signal is connected, because adding the first one already
    // changes the current index. No view is created until the page gets its first resize.
    InitTabs();
    m_initialised = 1;
    connect(m_tab, &QTabBar::currentChanged, this, [this](int) { OnSelchangeTab(); });
}

CAbpTrendDlg::~CAbpTrendDlg() { DestroyWindow(); }

void CAbpTrendDlg::InitTabs()
{
    // The order fixes the tab indices 0, 1 and 2 that OnSelchangeTab switches on.
    for (unsigned text : {kTrendTabHeartLoad, kTrendTabBp, kTrendTabHourAve})
        m_tab->addTab(AbpText(text));
    m_tab->setCurrentIndex(0);
}

void CAbpTrendDlg::LayoutTab()
{
    // The tab bar is given nearly the whole page; the views lie over it and are raised when shown.
    m_tab->setGeometry(10, 10, std::max(0, width() - 20), std::max(0, height() - 20));
}

void CAbpTrendDlg::PlaceView(QWidget* view)
{
    // Leaves 13 pixels at the left and bottom, 16 at the right and 37 at the top for the tabs: a
    // page of 800 x 600 gives a view of 771 x 550.
    view->setGeometry(13, 37, std::max(1, width() - 16 - 13), std::max(1, height() - 13 - 37));
}

// Creates the chosen view if needed and swaps it with the one on show. It runs on a tab change and
// on a page resize, the latter also bringing up the first view.
void CAbpTrendDlg::OnSelchangeTab()
{
    // A tab signal arriving after DestroyWindow must not create views again.
    if (m_destroyed)
        return;
    QWidget* view = nullptr;
    switch (m_tab->currentIndex()) {
    case 0:
        if (m_heartLoad == nullptr)
            PlaceView(m_heartLoad = new CAbpTrendHeartLoadDlg(this));
        view = m_heartLoad;
        break;
    case 1:
        if (m_bp == nullptr)
            PlaceView(m_bp = new CAbpTrendBpDlg(this));
        view = m_bp;
        break;
    case 2:
        if (m_hourAve == nullptr)
            PlaceView(m_hourAve = new CAbpTrendHourAveDlg(this));
        view = m_hourAve;
        break;
    default:
        return;
    }
    // The view on show stays shown (a resize): hiding it would run the hourly view's check.
    if (m_current != nullptr && m_current != view)
        m_current->hide();
    // The old view is hidden first, so a pending save question of the hourly view is settled
    // before the new view appears.
    view->show();
    view->raise();
    m_current = view;
}

void CAbpTrendDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_initialised != 0) {
        LayoutTab();
        OnSelchangeTab();
    }
}

void CAbpTrendDlg::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    if (m_dataChanged != 0) {
        // Only existing views need the message; one created later reads the current data itself.
        // All three get it, not just the visible one, because the flag is cleared afterwards.
        for (QWidget* view : {static_cast<QWidget*>(m_heartLoad), static_cast<QWidget*>(m_bp),
                              static_cast<QWidget*>(m_hourAve)})
            if (view != nullptr)
                SendWindowMessage(view, WM_ABP_REANALYSIS, 0, 0);
        m_dataChanged = 0;
    }
}

// The hourly view is asked even if another tab is on show; it then has no open change and returns
// without a question.
void CAbpTrendDlg::hideEvent(QHideEvent* event)
{
    // The page itself hidden (another page chosen, or the review closing).
    if (isHidden() && m_hourAve != nullptr)
        m_hourAve->CheckDipperOnHide();
    CVelmoraBaseWnd::hideEvent(event);
}

bool CAbpTrendDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        // The redraw waits for the next showEvent, so several reanalyses while the page is hidden
        // cost one.
        m_dataChanged = 1;
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// Deletes the views while the page is still whole, rather than leaving them to Qt's clean-up of
// child objects. The pointers are set to null, and a second call does nothing.
void CAbpTrendDlg::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Points to one of the views deleted below, so it is cleared first.
    m_current = nullptr;
    delete m_heartLoad;
    m_heartLoad = nullptr;
    delete m_bp;
    m_bp = nullptr;
    // Called ahead of the delete so that the save question appears while the view is still
    // complete; its destructor then finds the work done.
    if (m_hourAve != nullptr)
        m_hourAve->DestroyWindow();
    delete m_hourAve;
    m_hourAve = nullptr;
}
