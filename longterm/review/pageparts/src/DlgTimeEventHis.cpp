/*
 * Draws a day-long histogram of events, one bar per minute, and lets the user drag across it to
 * pick a time range. InitData groups the event start samples by minute and sets the count axis,
 * then CalcScales turns the widget size into pixels per minute and per count. CalcSelectedPos maps
 * the press and release pixels back to minutes through that same scale and gathers the samples
 * between them. Painting and the info box read these shared results, and releasing the mouse posts
 * the gathered samples to the message parent.
 */
#include <HolterPageParts/DlgTimeEventHis.h>

#include <HolterPageParts/ChartDrawing.h>

#include <HolterPageParts/ReviewCharts.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterResults.h>

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

using namespace platform::ui;
using namespace holter_review;
using namespace holter_review::charts;

namespace {

constexpr int kTimeEventHisFirstDragX = 32;
// Must equal the left edge of the plot rectangle in paintEvent (30 + 1), or mouse pixels and drawn
// bars would disagree about the minute.
constexpr int kPlotLeft = 31;

}  // namespace

CDlgTimeEventHis::CDlgTimeEventHis(QWidget* parent) : CVelmoraBaseWnd(IDD_TIME_EVENT_HISTOGRAM, parent)
{
    m_bkColour = ThemePageColour();
    SetBKColor(m_bkColour);
    // Qt skips erasing the background, which is sound because paintEvent covers the whole client
    // area in one copy.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Leaves m_bkColour untouched, unlike the other constructor; paintEvent fills with whatever it
// holds.
CDlgTimeEventHis::CDlgTimeEventHis(unsigned templateId, QWidget* parent) : CVelmoraBaseWnd(templateId, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgTimeEventHis::~CDlgTimeEventHis() = default;

// The id is ignored. A null parent keeps the one given to the constructor.
bool CDlgTimeEventHis::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

int CDlgTimeEventHis::OnInitDialog()
{
    InitData();
    return 1;
}

void CDlgTimeEventHis::InitData()
{
    m_mapMinutes.clear();
    std::vector<SEvent*> events;
    CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(m_nEventType));
    const int rate = CaseSampleRate();
    size_t longest = 0;
    for (const SEvent* e : events) {
        if (e == nullptr)
            continue;
        // The lookup creates a minute's list on its first event, so the map holds no empty lists.
        // Only the start sample is kept, not the event pointer.
        std::vector<int>& list = m_mapMinutes[MinuteOfSample(e->Begin, rate)];
        list.push_back(e->Begin);
        longest = std::max(longest, list.size());
    }
    const CountAxis axis = CalcQuarterAxis(static_cast<int>(longest));
    m_nYMax = axis.yMax;
    // Four steps span the axis: with a minimum of 0 and a maximum of 8, the step is 2.
    m_nYStep = (m_nYMax - m_nYMin) / 4;
}

// Needs the count range from InitData. The margins match the plot rectangle in paintEvent: 31 left
// and 4 right make 35, 20 top and 21 bottom make 41. A width of 755 leaves 720 pixels for 1440
// minutes, or 0.5 pixel per minute.
void CDlgTimeEventHis::CalcScales()
{
    m_fXScale = static_cast<float>(width() - 35) / static_cast<float>(kMinutesPerDay);
    // An empty range counts as 1 to avoid dividing by zero.
    const int span = m_nYMax != m_nYMin ? m_nYMax - m_nYMin : 1;
    m_fYScale = static_cast<float>(height() - 41) / static_cast<float>(span);
}

void CDlgTimeEventHis::CalcSelectedPos()
{
    m_nFirstMinute = MinuteAtXRoundedUp(m_nPressX, kPlotLeft, m_fXScale);
    m_nLastMinute = MinuteAtXRoundedUp(m_nReleaseX, kPlotLeft, m_fXScale);
    // A drag from right to left gives the minutes in reverse; only they are swapped, the pixel
    // positions stay as dragged.
    if (m_nLastMinute < m_nFirstMinute)
        std::swap(m_nFirstMinute, m_nLastMinute);
    m_vecSelected.clear();
    // Both end minutes are included, and the ordered map yields the samples minute by minute in
    // ascending order.
    for (auto it = m_mapMinutes.lower_bound(m_nFirstMinute); it != m_mapMinutes.end() && it->first <= m_nLastMinute;
         ++it)
        m_vecSelected.insert(m_vecSelected.end(), it->second.begin(), it->second.end());
}

// Reloads the events and selects all of them. The order matters: the scales need the new count
// range, and the selection needs the new scales.
void CDlgTimeEventHis::UpdateWnd()
{
    InitData();
    CalcScales();
    if (!m_mapMinutes.empty()) {
        // The 5 pixel margin keeps the outer bars inside the band. At 0.5 pixel per minute, a
        // first event in minute 100 gives 31 + 50 - 5 = 76.
        m_nPressX = std::max(kPlotLeft + static_cast<int>(m_mapMinutes.begin()->first * m_fXScale) - 5, kPlotLeft);
        m_nReleaseX = std::min(kPlotLeft + static_cast<int>(m_mapMinutes.rbegin()->first * m_fXScale) + 5, width());
    }
    CalcSelectedPos();
    update();
}

QString CDlgTimeEventHis::InfoText() const
{
    if (m_nFirstMinute < 0 || m_nLastMinute < 0 || m_vecSelected.empty())
        return {};
    // Minutes become milliseconds: minute 90 is passed as 5400000. A selection within one minute
    // shows a single time.
    QString text = BeginTimePlus(static_cast<int64_t>(m_nFirstMinute) * 60000, "%H:%M");
    if (m_nFirstMinute != m_nLastMinute)
        text += BeginTimePlus(static_cast<int64_t>(m_nLastMinute) * 60000, m_pszRangeEnd);
    return text + QString::fromStdString(
                      FormatRcString(m_nCountTextId, "%d", {static_cast<int>(m_vecSelected.size())}));
}

// ---- painting ----

void CDlgTimeEventHis::paintEvent(QPaintEvent*)
{
    const RECT c{0, 0, width(), height()};
    if (c.right <= 0 || c.bottom <= 0)
        return;
    DeviceContext screen(this);
    // Everything is drawn in memory and copied once at the end, so no half-drawn state shows.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, c.right, c.bottom);
    dc->FillSolidRect(c, m_bkColour);
    const ChartFonts fonts = DrawCaption(dc.get(), Text(m_nCaptionId), kChartFace);
    const RECT f{c.left + 30, c.top + 20, c.right - 4, c.bottom - 20};
    DrawCoordinate(dc.get(), f);
    dc->SelectFont(fonts.big);
    const RECT plot{f.left + 1, f.top, f.right, f.bottom - 1};
    // The band goes first so that grid and bars stay visible over it; the info box goes last, on
    // top.
    DrawSelectedLine(dc.get(), plot);
    DrawGrid(dc.get(), plot);
    DrawHisBar(dc.get(), plot);
    DrawInfoWnd(dc.get(), plot);
    dc->SelectFont(fonts.old);
    screen.BitBlt(0, 0, c.right, c.bottom, *dc, 0, 0);
}

void CDlgTimeEventHis::DrawCoordinate(CDC* dc, RECT rc)
{
    DrawDayAxes(dc, rc, m_nXStep, m_fXScale, m_nYMin, m_nYStep, m_fYScale, true);
}

void CDlgTimeEventHis::DrawGrid(CDC* dc, RECT rc)
{
    DrawDayGrid(dc, rc, m_nXStep, m_fXScale, m_nYStep, m_fYScale);
}

void CDlgTimeEventHis::DrawSelectedLine(CDC* dc, RECT rc)
{
    DrawDayBand(dc, rc, m_nPressX, m_nReleaseX);
}

void CDlgTimeEventHis::DrawHisBar(CDC* dc, RECT rc)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kRed));
    for (const auto& [minute, list] : m_mapMinutes) {
        // Below one pixel per minute, neighbours share a column: at 0.5, minutes 100 and 101 both
        // land on offset 50. The bars share a baseline, so the tallest one shows.
        const int x = rc.left + static_cast<int>(static_cast<float>(minute) * m_fXScale);
        dc->MoveTo(x, rc.bottom - static_cast<int>(static_cast<float>(list.size()) * m_fYScale));
        dc->LineTo(x, rc.bottom);
    }
    dc->SelectPen(oldPen);
}

void CDlgTimeEventHis::DrawInfoWnd(CDC* dc, RECT rc)
{
    const QString text = InfoText();
    if (text.isEmpty())
        return;
    RECT box{m_nReleaseX - 200, rc.top, m_nReleaseX, rc.top + 20};
    // Too close to the left edge, the box is pinned there: a release at 150 would start it at -50,
    // so it spans 31 to 231 instead.
    if (box.left < rc.left)
        box = RECT{rc.left, rc.top, rc.left + 200, rc.top + 20};
    dc->FillSolidRect(box, kInfoColour);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- mouse ----

void CDlgTimeEventHis::OnLButtonDown(QPoint p)
{
    // A press left of the limit starts no drag, so the current selection stays.
    if (p.x() < kTimeEventHisFirstDragX)
        return;
    m_nPressX = p.x();
    m_nPressY = p.y();
    m_bDragging = true;
}

void CDlgTimeEventHis::OnMouseMove(QPoint p)
{
    // Moves left of the limit are dropped, leaving the last accepted position as the end of the
    // range.
    if (!m_bDragging || p.x() < kTimeEventHisFirstDragX)
        return;
    m_nReleaseX = p.x();
    m_nReleaseY = p.y();
    CalcSelectedPos();
    update();
}

void CDlgTimeEventHis::OnLButtonUp(QPoint p)
{
    if (!m_bDragging || p.x() < kTimeEventHisFirstDragX)
        return;
    m_nReleaseX = p.x();
    m_nReleaseY = p.y();
    m_bDragging = false;
    CalcSelectedPos();
    update();
    // An empty range posts nothing.
    if (!m_vecSelected.empty())
        PostSelectionCopy(MessageParent(this), WM_HOLTER_TIME_EVENTS_SELECT, m_vecSelected, false, 0);
}

// Pixel positions from the old size no longer fit, so the selection goes back to the full span of
// events, here without UpdateWnd's margin.
void CDlgTimeEventHis::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    CalcScales();
    if (!m_mapMinutes.empty()) {
        m_nPressX = kPlotLeft + static_cast<int>(m_mapMinutes.begin()->first * m_fXScale);
        m_nReleaseX = kPlotLeft + static_cast<int>(m_mapMinutes.rbegin()->first * m_fXScale);
    }
    CalcSelectedPos();
}

void CDlgTimeEventHis::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgTimeEventHis::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button of its own, so m_bDragging decides whether it counts.
    OnMouseMove(event->position().toPoint());
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgTimeEventHis::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}
