/*
 * Draws a histogram of one kind of heart event and lets the user drag over a range of values to
 * pick the events in it. m_mapEvents groups the events by an integer value, called a bin here,
 * whose meaning follows m_nMode. InitData fills the map and sets the axes, CalcVal turns the axes
 * into pixel scales, SelectAllValues sets the drag edges and CalcSelectedPos turns those into bins
 * and a list of begin positions. Each step reads what the one before it stored, so the order
 * matters. Painting reads the results, and a mouse release hands the list to the parent window.
 */
#include <HolterPageParts/DlgEventHistgram.h>

#include <HolterPageParts/ChartDrawing.h>

#include <HolterPageParts/ReviewCharts.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

using namespace platform::ui;
using namespace holter_review;
using namespace holter_review::charts;

namespace {

constexpr unsigned IDS_HISTOGRAM_TITLE = 3506;
constexpr unsigned IDS_UNIT_ST = 3507;
constexpr unsigned IDS_UNIT_BEATS = 3508;
constexpr unsigned IDS_UNIT_RR = 3509;
constexpr unsigned IDS_RANGE_BEATS = 3510;
constexpr unsigned IDS_RANGE_RR = 3511;
constexpr unsigned IDS_EVENT_COUNT = 3512;

// A press at this x or left of it belongs to the y axis.
constexpr int kEventHistgramFirstDragX = 32;

// The value an event record carries beside its begin and end: the beat count of the rhythm
// events, the ST level of the ST events, else the heart rate.
int ExtraValue(const SEvent& e)
{
    // The run-time type of the record decides here, not the mode, so an event of neither class
    // counts by its heart rate.
    if (const auto* pvc = dynamic_cast<const SPVCEvent*>(&e))
        return pvc->Extra;
    if (const auto* st = dynamic_cast<const SSTEvent*>(&e))
        return st->STLevel;
    return e.HeartRate;
}

}  // namespace

CDlgEventHistgram::CDlgEventHistgram(unsigned templateId) : CVelmoraBaseWnd(templateId, nullptr)
{
    m_themeColour = ThemePageColour();
    SetBKColor(m_themeColour);
    // Qt then no longer clears the widget before paintEvent, which therefore has to cover the
    // whole client area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgEventHistgram::~CDlgEventHistgram() = default;

// Loads the first data, so the event kind should be set before with SetEventType(kind, false). A
// second call returns false and changes nothing. The id is ignored because the template is already
// given to the constructor. Qt hides a widget when its parent changes, so the caller still has to
// show it.
bool CDlgEventHistgram::Create(unsigned, QWidget* parent)
{
    if (m_created)
        return false;
    setParent(parent);
    m_created = true;
    OnInitDialog();
    return true;
}

int CDlgEventHistgram::OnInitDialog()
{
    InitData();
    return 1;
}

// Mode 2 bins are tenths of a millimetre of ST, mode 1 bins are 10 ms of RR and mode 0 bins are
// plain beat counts. With update false just the kind, mode and title change, and the map and axes
// keep the former kind until InitData runs.
void CDlgEventHistgram::SetEventType(int eventType, bool update)
{
    m_nKind = eventType;
    m_nMode = EventHistogramMode(eventType);
    m_strTitle = Text(m_nMode == 2 ? IDS_UNIT_ST : m_nMode == 0 ? IDS_UNIT_BEATS : IDS_UNIT_RR);
    if (!update)
        return;
    InitData();
    CalcVal();
    SelectAllValues();
    CalcSelectedPos();
    this->update();
}

// Rebuilds the map from the engine and derives both axes from it. The map is ordered, so its first
// and last keys are the lowest and highest bin. Scales and selection are stale afterwards until
// CalcVal and the selection methods have run.
void CDlgEventHistgram::InitData()
{
    m_mapEvents.clear();
    std::vector<SEvent*> events;
    CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(m_nKind));
    const int rate = CaseSampleRate();
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (const SEvent* e : events) {
        if (e == nullptr)
            continue;
        int value = 0;
        if (m_nMode == 1) {
            const int bpm = e->HeartRate;
            // The fastest and slowest rate events carry their own rate, which gives the bin
            // directly. Without a positive rate they take the same way as the other RR events,
            // through the beat at the event's begin.
            if ((m_nKind == EVENT_FASTEST_HR || m_nKind == EVENT_SLOWEST_HR) && bpm > 0) {
                value = HeartRateValue(bpm);
            } else {
                tagDecResult* beat = nullptr;
                if (beats == nullptr || !beats->FindKey(e->Begin, &beat) || beat == nullptr)
                    continue;  // no beat at the event's begin: not counted
                value = RRValue(beat->RR, rate);
                if (value < 0)
                    continue;
            }
        } else {
            value = ExtraValue(*e);
        }
        // The list keeps begin positions, not the records, so its length is the bar height and its
        // contents are what a selection returns.
        m_mapEvents[value].push_back(e->Begin);
    }
    // An empty map has no first or last key to read, so zeros go in together with the flag that
    // says there is no data.
    const bool any = !m_mapEvents.empty();
    const ValueAxis x = CalcValueAxis(m_nMode, any, any ? m_mapEvents.begin()->first : 0,
                                      any ? m_mapEvents.rbegin()->first : 0);
    m_nXMin = x.xMin;
    m_nXMax = x.xMax;
    m_nXStep = x.xStep;
    // The tallest bar sets the y axis; with no events this is 0.
    size_t longest = 0;
    for (const auto& [value, list] : m_mapEvents)
        longest = std::max(longest, list.size());
    const CountAxis y = CalcQuarterAxis(static_cast<int>(longest));
    m_nYMin = 0;
    m_nYMax = y.yMax;
    m_nYStep = y.yStep;
}

// Pixels per bin and per event. The 60 is the sum of the margins in PlotRect, 30 + 30 across and
// 20 + 40 down, so both must change together. A client width of 660 and an x range of 200 give 600
// / 200 = 3 pixels per bin. An axis without extent keeps its former scale, which avoids a division
// by zero.
void CDlgEventHistgram::CalcVal()
{
    const RECT c = ClientRect();
    if (m_nYMax != m_nYMin)
        m_fYScale = static_cast<float>(c.bottom - c.top - 60) / static_cast<float>(m_nYMax - m_nYMin);
    if (m_nXMax != m_nXMin)
        m_fXScale = static_cast<float>(c.right - c.left - 60) / static_cast<float>(m_nXMax - m_nXMin);
}

// Places the drag edges around the whole data as if the user had dragged over it. With an empty
// map the edges stay as they are.
void CDlgEventHistgram::SelectAllValues()
{
    if (m_mapEvents.empty())
        return;
    const RECT c = ClientRect();
    const int p = c.left + 31;
    const int first = m_mapEvents.begin()->first;
    const int last = m_mapEvents.rbegin()->first;
    // The 5 pixels on both sides keep rounding from cutting off the outer bars. For bins 10 to 50,
    // xMin 0 and 3 pixels per bin the edges are 31 + 30 - 5 = 56 and 31 + 150 + 5 = 186, which
    // CalcSelectedPos reads as bins 8 and 52.
    m_nDragStartX = std::max(p, p + static_cast<int>(static_cast<float>(first - m_nXMin) * m_fXScale) - 5);
    m_nDragEndX = std::min(static_cast<int>(c.right),
                           p + static_cast<int>(static_cast<float>(last - m_nXMin) * m_fXScale) + 5);
}

// Turns the drag edges into bins and collects the begin positions of the events in them, by rising
// bin. Until CalcVal has set a positive scale there is nothing to divide by, and the selection is
// left alone.
void CDlgEventHistgram::CalcSelectedPos()
{
    if (m_fXScale <= 0)
        return;
    const int left = ClientRect().left;
    // The cast drops the fraction, so a pixel inside a bar gives that bar's bin: x 61 at 3 pixels
    // per bin is 31 / 3 = 10.33, bin 10.
    m_nFirstBin = m_nXMin + static_cast<int>(static_cast<float>(m_nDragStartX - left - 30) / m_fXScale);
    m_nLastBin = m_nXMin + static_cast<int>(static_cast<float>(m_nDragEndX - left - 30) / m_fXScale);
    // A drag from right to left yields the bins in reverse, and the range walk below needs the
    // lower one first.
    if (m_nLastBin < m_nFirstBin)
        std::swap(m_nFirstBin, m_nLastBin);
    m_selectionList.clear();
    for (auto it = m_mapEvents.lower_bound(m_nFirstBin); it != m_mapEvents.end() && it->first <= m_nLastBin; ++it)
        m_selectionList.insert(m_selectionList.end(), it->second.begin(), it->second.end());
}

RECT CDlgEventHistgram::ClientRect() const
{
    return RECT{0, 0, width(), height()};
}

RECT CDlgEventHistgram::PlotRect() const
{
    const RECT c = ClientRect();
    return RECT{c.left + 30, c.top + 20, c.right - 30, c.bottom - 40};
}

// Fills the plot white before drawing the axes, so it has to run before the band, grid and bars.
void CDlgEventHistgram::DrawCoordinate(CDC* dc, RECT p)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_SOLID, kAxisColour));
    const COLORREF oldText = dc->SetTextColor(kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(p, kWhite);
    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.right, p.bottom);
    const float tick = static_cast<float>(m_nXStep) * m_fXScale;
    // A tick width of zero would never reach the right edge and the loop would not end.
    if (tick > 0 && m_nXStep > 0) {
        const int w = dc->GetTextExtent(QString::asprintf("%d", m_nXMax)).cx;
        // When the labels side by side would be wider than the plot, the even ones are left out
        // while their tick marks stay. A range of 200 in steps of 10 needs 21 labels; at 30 pixels
        // each that is 630, too much for a plot of 600.
        const bool oddOnly = (p.right - p.left) < ((m_nXMax - m_nXMin) / m_nXStep + 1) * w;
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k) * tick);
            if (x > p.right - 2)
                break;
            dc->MoveTo(x + 1, p.bottom);
            dc->LineTo(x + 1, p.bottom + 3);
            if (oddOnly && k % 2 == 0)
                continue;
            const int value = m_nXMin + k * m_nXStep;
            const QString label = m_nMode == 2   ? QString::asprintf("%.1f", value / 10.0)
                                  : m_nMode == 1 ? QString::asprintf("%d", value * 10)
                                                 : QString::asprintf("%d", value);
            RECT box{x - 20, p.bottom + 3, x + 20, p.bottom + 20};
            dc->DrawText(label, box, DT_CENTER | DT_SINGLELINE);
        }
    }
    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.left, p.top);
    const float yTick = static_cast<float>(m_nYStep) * m_fYScale;
    // Unlike the x axis this one starts at k = 0, so the lowest count gets a label too.
    if (yTick > 0)
        for (int k = 0;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k) * yTick);
            if (y < p.top + 2)
                break;
            dc->MoveTo(p.left, y - 1);
            dc->LineTo(p.left - 3, y - 1);
            RECT box{p.left - 30, y - 10, p.left - 3, y + 10};
            dc->DrawText(QString::asprintf("%d", m_nYMin + k * m_nYStep), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectPen(oldPen);
}

// Expects the inner rectangle of paintEvent, whose left edge is one pixel further right and whose
// bottom is one pixel higher. That is why the lines meet the ticks, which DrawCoordinate draws at
// x + 1 and y - 1.
void CDlgEventHistgram::DrawGrid(CDC* dc, RECT p)
{
    const LogPen oldPen = dc->SelectPen(Pen(PS_DOT, kGridColour));
    const float dx = static_cast<float>(m_nXStep) * m_fXScale;
    if (dx > 0)
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k) * dx);
            if (x >= p.right)
                break;
            dc->MoveTo(x, p.top);
            dc->LineTo(x, p.bottom);
        }
    const float dy = static_cast<float>(m_nYStep) * m_fYScale;
    if (dy > 0)
        for (int k = 1;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k) * dy);
            if (y <= p.top)
                break;
            dc->MoveTo(p.left, y);
            dc->LineTo(p.right, y);
        }
    dc->SelectPen(oldPen);
}

// The band reaches from the left edge of the first bin's bar to the right edge of the last one's.
// Bins 10 to 12 at 3 pixels per bin and a left edge of 31 give 61 to 31 + 36 + 2 = 69.
void CDlgEventHistgram::DrawSelectedLine(CDC* dc, RECT p)
{
    const int left = p.left + static_cast<int>(static_cast<float>(m_nFirstBin - m_nXMin) * m_fXScale);
    int right = p.left + static_cast<int>(static_cast<float>(m_nLastBin - m_nXMin) * m_fXScale) +
                static_cast<int>(m_fXScale - 1);
    // Below one pixel per bin both edges can fall together; one pixel keeps the band visible.
    if (right <= left)
        right = left + 1;
    dc->FillSolidRect(RECT{left, p.top, right, p.bottom}, kBandColour);
}

// Bars are one pixel narrower than a bin, which leaves a gap between neighbours, but at least one
// pixel wide. At 3 pixels per bin and 20 per event, 3 events in bin 10 give a bar 2 wide and 60
// high.
void CDlgEventHistgram::DrawHisBar(CDC* dc, RECT p)
{
    const int width = std::max(static_cast<int>(m_fXScale - 1), 1);
    for (const auto& [value, list] : m_mapEvents) {
        const int left = p.left + static_cast<int>(static_cast<float>(value - m_nXMin) * m_fXScale);
        const int top = p.bottom - static_cast<int>(static_cast<float>(list.size()) * m_fYScale);
        dc->FillSolidRect(RECT{left, top, left + width, p.bottom}, kRed);
    }
}

// The text names the upper edge of the last bin, not its start, hence the + 1 and + 10. RR bins 80
// to 82 read as 800 - 830ms, ST bins -12 to 5 as -1.2 - 0.6mm. An empty result tells DrawInfoWnd
// to draw no box.
QString CDlgEventHistgram::InfoText() const
{
    if (m_selectionList.empty())
        return {};
    // ST levels may be negative; a negative beat count or interval has no meaning.
    if (m_nMode != 2 && (m_nFirstBin < 0 || m_nLastBin < 0))
        return {};
    std::string range;
    if (m_nMode == 0)
        range = FormatRcString(IDS_RANGE_BEATS, "%d - %d", {m_nFirstBin, m_nLastBin + 1});
    else if (m_nMode == 1)
        range = FormatRcString(IDS_RANGE_RR, "%d - %dms", {m_nFirstBin * 10, m_nLastBin * 10 + 10});
    const QString text = m_nMode == 2 ? QString::asprintf("%.1f - %.1fmm", m_nFirstBin / 10.0, (m_nLastBin + 1) / 10.0)
                                      : QString::fromStdString(range);
    return text + QStringLiteral(" ") +
           QString::fromStdString(
               FormatRcString(IDS_EVENT_COUNT, "%d", {static_cast<int>(m_selectionList.size())}));
}

// The box is 200 pixels wide and ends at the drag position. Near an edge it is moved inside the
// plot: a drag end at 120 would start it at -80, so it goes to the left edge.
void CDlgEventHistgram::DrawInfoWnd(CDC* dc, RECT p)
{
    const QString text = InfoText();
    if (text.isEmpty())
        return;
    RECT box{m_nDragEndX - 200, p.top, m_nDragEndX, p.top + 20};
    if (box.left < p.left)
        box = RECT{p.left, p.top, p.left + 200, p.top + 20};
    else if (box.right > p.right)
        box = RECT{p.right - 200, p.top, p.right, p.top + 20};
    dc->FillSolidRect(box, kInfoColour);
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDlgEventHistgram::paintEvent(QPaintEvent*)
{
    const RECT c = ClientRect();
    if (c.right <= 0 || c.bottom <= 0)
        return;
    DeviceContext screen(this);
    // Everything is drawn into a memory bitmap and copied once at the end, which avoids flicker.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, c.right, c.bottom);
    dc->FillSolidRect(c, m_themeColour);
    const LogFont big = PointFont(*dc, 10, FW_SEMIBOLD);
    const LogFont small = PointFont(*dc, 8, FW_SEMIBOLD);
    const LogFont old = dc->SelectFont(small);
    dc->TextOut(c.left, c.top, Text(IDS_HISTOGRAM_TITLE));
    RECT p = PlotRect();
    DrawCoordinate(dc.get(), p);
    dc->SelectFont(big);
    // Leaves the axis lines drawn by DrawCoordinate uncovered. Band, grid, bars and info box then
    // go over each other in this order.
    RECT inner{p.left + 1, p.top, p.right, p.bottom - 1};
    DrawSelectedLine(dc.get(), inner);
    DrawGrid(dc.get(), inner);
    DrawHisBar(dc.get(), inner);
    DrawInfoWnd(dc.get(), inner);
    dc->SelectFont(small);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    RECT unit{p.left, p.bottom + 20, p.right, p.bottom + 40};
    dc->DrawText(m_strTitle, unit, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(old);
    screen.BitBlt(0, 0, c.right, c.bottom, *dc, 0, 0);
}

// The drag edges are pixels of the former scale, so a new size drops the user's range and selects
// the whole data again.
void CDlgEventHistgram::OnSize(int, int)
{
    CalcVal();
    SelectAllValues();
    CalcSelectedPos();
}

void CDlgEventHistgram::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Size events can come before Create has loaded any data.
    if (m_created)
        OnSize(event->size().width(), event->size().height());
}

void CDlgEventHistgram::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // The press sets just the start; the end follows with the move or the release. A click without
    // a move therefore ends with both edges on one x and selects one bin.
    if (event->button() == Qt::LeftButton && pt.x() >= kEventHistgramFirstDragX) {
        m_nDragStartX = pt.x();
        m_nDragStartY = pt.y();
        m_bDragging = 1;
    }
    CVelmoraBaseWnd::mousePressEvent(event);
}

// The selection is recalculated during the drag for the band and the text, but the parent hears of
// it on release.
void CDlgEventHistgram::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (m_bDragging && pt.x() >= kEventHistgramFirstDragX) {
        m_nDragEndX = pt.x();
        m_nDragEndY = pt.y();
        CalcSelectedPos();
        update();
    }
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgEventHistgram::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_bDragging && pt.x() >= kEventHistgramFirstDragX) {
        m_nDragEndX = pt.x();
        m_nDragEndY = pt.y();
        m_bDragging = 0;
        CalcSelectedPos();
        update();
        // A range without events posts nothing.
        if (!m_selectionList.empty())
            PostSelectionCopy(MessageParent(this), WM_HOLTER_EVENT_HIST_SELECT, m_selectionList, false, 0);
    }
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}
