/*
 * Shows the heart rate of a day minute by minute, a grey line from the highest to the lowest rate
 * with the mean as a dark curve over it, and lets the user pick a minute by mouse or arrow keys.
 * InitData fetches the minute table, which is borrowed and fetched again for each paint. CalcVal
 * derives the scales from the window size, and painting, mouse and keys share them. A selection is
 * held both as two pixel edges and as a minute, and the owner window is told the minute by
 * message. Printing works out its own scales from the target rectangle.
 */
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterPageParts/ChartDrawing.h>

#include <HolterPageParts/ReviewCharts.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace holter_review;
using namespace holter_review::charts;

namespace {

constexpr unsigned IDS_TREND_CAPTION = 12626;
constexpr unsigned IDS_HRTRENDWAVE_CHART_FACE = 12624;
constexpr int kHRTrendWaveFirstDragX = 32;
constexpr COLORREF kRangeColour = RGB(180, 180, 180);
constexpr COLORREF kMeanColour = RGB(10, 10, 10);

// The value -1 marks a missing rate; one of them is enough to leave the minute out of the screen
// drawing.
bool HasValues(const SHRInfo& m)
{
    return m.MaxHR != -1 && m.MinHR != -1 && m.MeanHR != -1;
}

// An empty text resource falls back to the common chart font.
QString TrendFace()
{
    const QString face = Text(IDS_HRTRENDWAVE_CHART_FACE);
    return face.isEmpty() ? kChartFace : face;
}

}  // namespace

CDlgHRTrendWave::CDlgHRTrendWave(QWidget* parent) : CDlgHRTrendWave(IDD_HR_TREND, parent) {}

CDlgHRTrendWave::CDlgHRTrendWave(unsigned templateId, QWidget* parent) : CVelmoraBaseWnd(templateId, parent)
{
    m_bkColour = ThemePageColour();
    SetBKColor(m_bkColour);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the widget the focus, without which the arrow keys would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
}

CDlgHRTrendWave::~CDlgHRTrendWave() = default;

// A null parent keeps the one given to the constructor.
bool CDlgHRTrendWave::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CDlgHRTrendWave::SetXRange(int min, int max, int step)
{
    m_nXMin = min;
    m_nXMax = max;
    m_nXStep = step;
}

// Stores the range without touching m_fYScale, so a change after the last resize needs CalcVal
// before the curve fits the new axis.
void CDlgHRTrendWave::SetYRange(int min, int max, int step)
{
    m_nYMin = min;
    m_nYMax = max;
    m_nYStep = step;
}

void CDlgHRTrendWave::SetBackGroundColor(const COLORREF& colour)
{
    m_bkColour = colour;
    SetBKColor(colour);
}

// The table stays the property of the data source. The view data is asked first if there is one,
// else the engine.
void CDlgHRTrendWave::InitData()
{
    m_pMinHR = ViewDataOrEngine(m_pData)->GetMinHRInfo();
}

int CDlgHRTrendWave::RecordCount() const
{
    return m_pMinHR != nullptr ? m_pMinHR->GetSize() : 0;
}

// The chart is one day wide, so minutes beyond that are not drawn.
int CDlgHRTrendWave::ShownMinuteCount() const
{
    return std::min(RecordCount(), kMinutesPerDay);
}

void CDlgHRTrendWave::UpdateWnd()
{
    InitData();
    update();
}

// Leaves 30 pixels for the y labels and 20 for the caption, and 20 below for the hour labels when
// the x line is shown.
RECT CDlgHRTrendWave::Frame() const
{
    return RECT{30, 20, width() - 4, m_bShowXLine ? height() - 20 : height()};
}

// The 35 is the left margin of 30, the axis line and the right margin of 4, so the scale fits the
// inner rectangle painted later. A width of 1475 leaves 1440 pixels, one per minute of the day.
// Equal y limits count as a span of 1 to avoid a division by zero.
void CDlgHRTrendWave::CalcVal()
{
    const RECT f = Frame();
    m_fXScale = static_cast<float>(width() - 35) / static_cast<float>(kMinutesPerDay);
    const int span = m_nYMax != m_nYMin ? m_nYMax - m_nYMin : 1;
    m_fYScale = static_cast<float>((f.bottom - 1) - f.top) / static_cast<float>(span);
}

// The 31 is the first pixel right of the axis. The minute follows the release edge, so after a
// drag it is the one where the mouse is, not where it was pressed.
void CDlgHRTrendWave::CalcSelectedPos()
{
    m_nSelMinute = MinuteAtX(m_nReleaseX, 31, m_fXScale);
}

// Type 1 takes a sample position, type 2 a minute; other types keep the current minute. Both edges
// then go to that minute, so the band shrinks to one place: minute 90 at 0.5 pixels per minute
// gives 31 + 45 = 76.
void CDlgHRTrendWave::SetSelectedPos(int pos, int type)
{
    if (type == 1)
        m_nSelMinute = MinuteOfSample(pos, CaseSampleRate());
    else if (type == 2)
        m_nSelMinute = pos;
    m_nPressX = m_nReleaseX = 31 + static_cast<int>(static_cast<float>(m_nSelMinute) * m_fXScale);
    update();
}

std::vector<int> CDlgHRTrendWave::MinuteXs(int count, int plotLeft) const
{
    std::vector<int> xs(static_cast<size_t>(std::max(count, 0)));
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        xs[static_cast<size_t>(i)] = plotLeft + 1 + static_cast<int>(sum);
        sum += m_fXScale;
    }
    return xs;
}

// ---- painting ----

void CDlgHRTrendWave::paintEvent(QPaintEvent*)
{
    const RECT c{0, 0, width(), height()};
    if (c.right <= 0 || c.bottom <= 0)
        return;
    // The table pointer may be out of date since the last paint, so it is fetched before any
    // drawing reads it.
    InitData();
    DeviceContext screen(this);
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, c.right, c.bottom);
    dc->FillSolidRect(c, m_bkColour);
    const ChartFonts fonts = DrawCaption(dc.get(), Text(IDS_TREND_CAPTION), TrendFace());
    const RECT f = Frame();
    DrawCoordinate(dc.get(), f);
    dc->SelectFont(fonts.big);
    // The rectangle without the axis lines. The selection band goes first so that the grid and the
    // curves stay visible on it, and the info box goes last, over them.
    const RECT plot{f.left + 1, f.top, f.right, f.bottom - 1};
    DrawSelectedLine(dc.get(), plot);
    DrawGrid(dc.get(), plot);
    DrawRangeLine(dc.get(), plot);
    DrawMeanWave(dc.get(), plot);
    DrawInfoWnd(dc.get(), plot);
    dc->SelectFont(fonts.old);
    screen.BitBlt(0, 0, c.right, c.bottom, *dc, 0, 0);
}

void CDlgHRTrendWave::DrawCoordinate(CDC* dc, RECT rc)
{
    DrawDayAxes(dc, rc, m_nXStep, m_fXScale, m_nYMin, m_nYStep, m_fYScale, false);
}

void CDlgHRTrendWave::DrawGrid(CDC* dc, RECT rc)
{
    DrawDayGrid(dc, rc, m_nXStep, m_fXScale, m_nYStep, m_fYScale);
}

void CDlgHRTrendWave::DrawSelectedLine(CDC* dc, RECT rc)
{
    DrawDayBand(dc, rc, m_nPressX, m_nReleaseX);
}

// One upright line per minute from highest to lowest rate. With a scale of 1, a lowest axis value
// of 0 and the bottom at 220, rates of 120 and 60 give a line from y 100 to y 160.
void CDlgHRTrendWave::DrawRangeLine(CDC* dc, RECT rc)
{
    if (m_pMinHR == nullptr || m_pMinHR->IsEmpty())
        return;
    const int count = ShownMinuteCount();
    const std::vector<int> xs = MinuteXs(count, rc.left);
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kRangeColour));
    for (int i = 0; i < count; ++i) {
        SHRInfo* m = nullptr;
        if (!m_pMinHR->GetAt(i, nullptr, &m) || m == nullptr || !HasValues(*m))
            continue;
        const int x = xs[static_cast<size_t>(i)];
        dc->MoveTo(x, rc.bottom - static_cast<int>(static_cast<float>(m->MaxHR - m_nYMin) * m_fYScale));
        dc->LineTo(x, rc.bottom - static_cast<int>(static_cast<float>(m->MinHR - m_nYMin) * m_fYScale));
    }
    dc->SelectPen(oldPen);
}

void CDlgHRTrendWave::DrawMeanWave(CDC* dc, RECT rc)
{
    if (m_pMinHR == nullptr || m_pMinHR->IsEmpty())
        return;
    const int count = ShownMinuteCount();
    const std::vector<int> xs = MinuteXs(count, rc.left);
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kMeanColour));
    // True while the pen stands on the previous minute's point. After a gap the next point is a
    // new start, so the curve does not bridge minutes without values.
    bool drawing = false;
    for (int i = 0; i < count; ++i) {
        SHRInfo* m = nullptr;
        if (!m_pMinHR->GetAt(i, nullptr, &m) || m == nullptr || !HasValues(*m)) {
            drawing = false;  // a minute without beats ends the piece
            continue;
        }
        const int x = xs[static_cast<size_t>(i)];
        const int y = rc.bottom - static_cast<int>(static_cast<float>(m->MeanHR - m_nYMin) * m_fYScale);
        if (drawing) {
            dc->LineTo(x, y);
        } else {
            dc->MoveTo(x, y);
            drawing = true;
        }
    }
    dc->SelectPen(oldPen);
}

// Shows the time and the rates of the selected minute as mean(max/min), for example 08:30
// 72(110/55). A minute outside the table or without values gets no box.
void CDlgHRTrendWave::DrawInfoWnd(CDC* dc, RECT rc)
{
    if (m_nSelMinute < 0 || m_nSelMinute >= RecordCount())
        return;
    // The minute is an offset from the begin of the recording in milliseconds: minute 90 is
    // 5400000 ms, an hour and a half later.
    const QString time = BeginTimePlus(static_cast<int64_t>(m_nSelMinute) * 60000, "%H:%M");
    SHRInfo m;  // all zero outside the table
    SHRInfo* record = nullptr;
    if (CHolterVectorData<SHRInfo>* minutes = ViewDataOrEngine(m_pData)->GetMinHRInfo();
        minutes != nullptr && minutes->GetAt(m_nSelMinute, nullptr, &record) && record != nullptr)
        m = *record;
    if (!HasValues(m))
        return;
    // The box ends at the release edge; close to the y axis it would cover the labels, so it then
    // starts at the plot's left edge.
    RECT box{m_nReleaseX - 150, rc.top, m_nReleaseX, rc.top + 20};
    if (box.left < rc.left)
        box = RECT{rc.left, rc.top, rc.left + 150, rc.top + 20};
    dc->FillSolidRect(box, kInfoColour);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    dc->DrawText(time + QString::asprintf(" %d(%d/%d)", m.MeanHR, m.MaxHR, m.MinHR), box,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- printing ----

RECT CDlgHRTrendWave::PrintMargins(int dpiX)
{
    const int u = PrintUnit(dpiX);
    return RECT{80 * u, 40 * u, 40 * u, 80 * u};
}

// Works on a copy because PrintCoordinate takes the margins off the rectangle it gets. PrintWave
// needs that smaller rectangle, so it must come second, and the caller's own stays unchanged.
void CDlgHRTrendWave::PrintWnd(CDC* dc, RECT& rect)
{
    if (dc == nullptr)
        return;
    RECT rc = rect;
    PrintCoordinate(dc, rc);
    PrintWave(dc, rc);
}

// Draws the axes and leaves rc as the plot area without margins.
void CDlgHRTrendWave::PrintCoordinate(CDC* dc, RECT& rc)
{
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const int u = PrintUnit(dpi);
    const int t = 20 * u;
    const RECT m = PrintMargins(dpi);
    rc.left += m.left;
    rc.top += m.top;
    rc.right -= m.right;
    rc.bottom -= m.bottom;
    LogFont font;
    font.Height = -FontHeightForPoints(8, dpi);  // a positive cell height
    font.Weight = FW_NORMAL;
    font.Face = QStringLiteral("Arial");
    dc->SelectFont(font);
    const int span = m_nYMax != m_nYMin ? m_nYMax - m_nYMin : 1;
    // The screen scales belong to the window size, so paper gets its own from the height and width
    // of the plot.
    const float yScale = static_cast<float>(rc.bottom - rc.top) / static_cast<float>(span);
    // The width stands for 24 hours: 2400 pixels give 100 per hour.
    const float perHour = static_cast<float>(rc.right - rc.left) / 86400.0f * 3600.0f;
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kBlack));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.right, rc.bottom);
    float sum = 0;
    // The check on perHour ends the loop at once for a plot without width, where x would never
    // reach the right edge.
    for (int k = 1; perHour > 0; ++k) {
        sum += perHour;
        const int x = rc.left + static_cast<int>(sum);
        if (x > rc.right - 2)
            break;
        dc->MoveTo(x + 1, rc.bottom);
        dc->LineTo(x + 1, rc.bottom + t);
        const QString label = BeginTimePlus(static_cast<int64_t>(k) * 3600000, "%H:%M");
        const SIZE size = dc->GetTextExtent(label);
        // Splitting the width this way centres the label and keeps it whole for odd widths: 31
        // pixels give 15 to the left and 16 to the right.
        RECT box{x - size.cx / 2, rc.bottom + t, x + size.cx - size.cx / 2, rc.bottom + size.cy + 2 * t};
        dc->DrawText(label, box, DT_CENTER | DT_SINGLELINE);
    }
    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.left, rc.top);
    const float step = static_cast<float>(m_nYStep) * yScale;
    sum = 0;
    // Starts one step above the axis, so the lowest value gets no label.
    for (int k = 1; step > 0; ++k) {
        sum += step;
        const int y = rc.bottom - static_cast<int>(sum);
        if (y < rc.top + 2)
            break;
        dc->MoveTo(rc.left, y - 1);
        dc->LineTo(rc.left - t, y - 1);
        const QString label = QString::asprintf("%d", m_nYMin + k * m_nYStep);
        const SIZE size = dc->GetTextExtent(label);
        RECT box{rc.left - t - size.cx, y - size.cy, rc.left - t, y};
        dc->DrawText(label, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectPen(oldPen);
}

// Fetches the table itself because a print need not follow a paint.
void CDlgHRTrendWave::PrintWave(CDC* dc, RECT& rc)
{
    CHolterVectorData<SHRInfo>* records = ViewDataOrEngine(m_pData)->GetMinHRInfo();
    if (records == nullptr || records->IsEmpty())
        return;
    const int span = m_nYMax != m_nYMin ? m_nYMax - m_nYMin : 1;
    const float yScale = static_cast<float>(rc.bottom - rc.top) / static_cast<float>(span);
    // The 2 pixels taken off here are the offset at which the first minute starts below.
    const float perMinute = static_cast<float>(rc.right - rc.left - 2) / 86400.0f * 60.0f;
    const int count = std::min(records->GetSize(), kMinutesPerDay);
    const auto h = [&](int v) { return static_cast<int>(static_cast<float>(v - m_nYMin) * yScale); };
    std::vector<POINT> mean;
    mean.reserve(static_cast<size_t>(count));
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kRangeColour));
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const int x = rc.left + 2 + static_cast<int>(sum);
        // Advancing before the record check keeps the time right: a minute that cannot be read
        // leaves its column free.
        sum += perMinute;
        SHRInfo* m = nullptr;
        if (!records->GetAt(i, nullptr, &m) || m == nullptr)
            continue;
        // A rate above the axis range is cut at the top edge instead of running out of the plot.
        dc->MoveTo(x, std::max(rc.bottom - h(m->MaxHR), static_cast<int>(rc.top)));
        dc->LineTo(x, rc.bottom - h(m->MinHR));
        // The mean points are collected and drawn as one line after the loop, so the curve lies
        // over the range lines.
        mean.push_back(POINT{x, rc.bottom - h(m->MeanHR)});
    }
    dc->SelectPen(Pen(PS_SOLID, kMeanColour));
    if (!mean.empty())
        dc->Polyline(mean.data(), static_cast<int>(mean.size()));
    dc->SelectPen(oldPen);
}

// ---- mouse and keys ----

void CDlgHRTrendWave::OnLButtonDown(QPoint p)
{
    if (p.x() < kHRTrendWaveFirstDragX)
        return;
    m_nPressX = p.x();
    m_nPressY = p.y();
    m_bDragging = true;
}

// The band and the selected minute follow the mouse, but the owner is told on release.
void CDlgHRTrendWave::OnMouseMove(QPoint p)
{
    if (!m_bDragging || p.x() < kHRTrendWaveFirstDragX)
        return;
    m_nReleaseX = p.x();
    m_nReleaseY = p.y();
    CalcSelectedPos();
    update();
}

void CDlgHRTrendWave::OnLButtonUp(QPoint p)
{
    if (!m_bDragging || p.x() < kHRTrendWaveFirstDragX)
        return;
    m_nReleaseX = p.x();
    m_nReleaseY = p.y();
    m_bDragging = false;
    CalcSelectedPos();
    // Renews the table before RecordCount reads it. The owner gets the minute just when a record
    // exists for it.
    InitData();
    if (m_pMinHR != nullptr && m_nSelMinute >= 0 && m_nSelMinute < RecordCount()) {
        if (QWidget* owner = MessageParent(this))
            SendWindowMessage(owner, WM_HOLTER_HRTREND_SELECT, 0, m_nSelMinute);
        update();
    }
}

// Moves the selection by one step and tells the owner at once. Both edges then meet, so a dragged
// band shrinks to the new place.
bool CDlgHRTrendWave::PreTranslateKey(int key)
{
    // Rounded up so that a step is no narrower than one minute: 2.3 pixels per minute give a step
    // of 3, and 0.6 gives 1.
    const int step = std::max(static_cast<int>(std::ceil(m_fXScale)), 1);
    bool moved = false;
    // A step that would leave the plot on the left, or the window on the right, is not made and
    // sends no message.
    if (key == Qt::Key_Left && m_nReleaseX - step > 31) {
        m_nReleaseX -= step;
        moved = true;
    } else if (key == Qt::Key_Right && width() > m_nReleaseX + step) {
        m_nReleaseX += step;
        moved = true;
    }
    if (moved) {
        m_nSelMinute = MinuteAtX(m_nReleaseX, 31, m_fXScale);
        m_nPressX = m_nReleaseX;
        m_nPressY = m_nReleaseY;
        if (QWidget* owner = MessageParent(this))
            SendWindowMessage(owner, WM_HOLTER_HRTREND_SELECT, 0, m_nSelMinute);
        update();
    }
    return true;
}

void CDlgHRTrendWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    CalcVal();
    InitData();
    m_nPressX = 31;
    m_nPressY = 20;
    m_nReleaseX = 31 + static_cast<int>(static_cast<float>(RecordCount()) * m_fXScale);
}

void CDlgHRTrendWave::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgHRTrendWave::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgHRTrendWave::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}

void CDlgHRTrendWave::keyPressEvent(QKeyEvent* event)
{
    PreTranslateKey(event->key());
    // Keys are accepted whether or not they moved the selection, so none goes on to the parent.
    event->accept();
}
