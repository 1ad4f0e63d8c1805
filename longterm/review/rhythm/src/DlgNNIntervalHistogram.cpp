/*
 * Draws a histogram of beat-to-beat intervals, or of the differences between them, and counts the
 * beats in a range the user drags across. SetPreset fixes the axis ranges, and CalcVal turns them
 * and the window size into pixels per bin and pixels per beat; painting and mouse handling both
 * rely on these two scales. The mouse handlers store the drag ends and call CalcSelectedPos, which
 * derives a bin range and a total for the next paint to show. Bins are counted from the left end
 * of the x axis, so bin 0 starts at m_nXMin.
 */
#include <HolterRhythm/DlgNNIntervalHistogram.h>

#include "RhythmDrawing.h"

#include <HolterBase/CheckedFormat.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace platform::ui;
using rhythm::Text;

namespace {

// Texts.
constexpr unsigned IDS_NN_INTERVAL_TITLE = 43503;
constexpr unsigned IDS_NN_DIFFERENCE_TITLE = 43504;
constexpr unsigned IDS_NNINTERVALHISTOGRAM_PERIOD_DAY = 43530;
constexpr unsigned IDS_NNINTERVALHISTOGRAM_PERIOD_NIGHT = 43531;
constexpr unsigned IDS_SELECTED_BEATS = 43551;

// Margins of the plot inside the client area.
constexpr int kNNIntervalHistogramLeft = 50, kNNIntervalHistogramTop = 40, kNNIntervalHistogramRight = 30, kNNIntervalHistogramBottom = 40;
// Positions at this x or left of it belong to the y axis and start no drag.
constexpr int kDragMinX = 51;

constexpr COLORREF kSelectionColour = RGB(0xA7, 0xF4, 0xFA);
constexpr COLORREF kTextBoxColour = RGB(0x51, 0xDA, 0x58);

}  // namespace

CDlgNNIntervalHistogram::CDlgNNIntervalHistogram() : CDlgEventHistgram(IDD_EVENT_HISTOGRAM)
{
    // The HRV pages sit on the analysis panel's colour.
    m_themeColour = rhythm::kPageColour;
    SetBKColor(m_themeColour);
    // With this attribute Qt does not clear the widget before a paint, so paintEvent has to cover
    // the whole client area. It does so by filling its memory bitmap first and copying all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgNNIntervalHistogram::~CDlgNNIntervalHistogram() = default;

// Replaces ranges, tick steps and title together; a kind other than NN_HISTOGRAM_DIFFERENCES gets
// the interval axes. The scales still belong to the old ranges until CalcVal runs.
void CDlgNNIntervalHistogram::SetPreset(bool shortTerm)
{
    if (m_nKind == NN_HISTOGRAM_DIFFERENCES) {
        m_nXMin = -1000, m_nXMax = 1000, m_nXStep = 200;
        m_nYMin = 0;
        m_nYMax = shortTerm ? 300 : 15000;
        m_nYStep = shortTerm ? 30 : 1500;
        m_strTitle = Text(IDS_NN_DIFFERENCE_TITLE);
    } else {
        m_nXMin = 0, m_nXMax = 1500, m_nXStep = 200;
        m_nYMin = 0;
        m_nYMax = shortTerm ? 100 : 10000;
        m_nYStep = shortTerm ? 10 : 1000;
        m_strTitle = Text(IDS_NN_INTERVAL_TITLE);
    }
}

void CDlgNNIntervalHistogram::InitData()
{
    // SetPreset assigns the title afresh, so the day or night suffix appears once even when
    // InitData runs again.
    SetPreset(false);
    if (m_nPeriod == 1)
        m_strTitle += QStringLiteral("-") + Text(IDS_NNINTERVALHISTOGRAM_PERIOD_DAY);
    else if (m_nPeriod == 2)
        m_strTitle += QStringLiteral("-") + Text(IDS_NNINTERVALHISTOGRAM_PERIOD_NIGHT);
}

// Changes the axes and the title but not the data: which map is drawn still depends on
// m_nShortTerm. CalcVal has to come before the repaint, or the bars would be drawn with the old
// scales.
void CDlgNNIntervalHistogram::SetShortTermAxes()
{
    SetPreset(true);
    CalcVal();
    update();
}

// Each 80 is the sum of two margins, 40 + 40 in height and 50 + 30 in width, so they must change
// along with the margin constants. In a window 380 high with a y range of 0 to 10000, 300 / 10000
// gives 0.03 pixels per beat. A window smaller than its margins gives a negative scale, which the
// tick and grid loops test for before they start.
void CDlgNNIntervalHistogram::CalcVal()
{
    const int w = width(), h = height();
    // An empty range would divide by zero, so the previous scale is kept.
    if (m_nYMax != m_nYMin)
        m_fYScale = static_cast<float>(h - 80) / static_cast<float>(m_nYMax - m_nYMin);
    const float bins = static_cast<float>(m_nXMax - m_nXMin) / kNNBinWidthMs;
    if (bins > 0)
        m_fXScale = static_cast<float>(w - 80) / bins;
}

RECT CDlgNNIntervalHistogram::PlotRect() const
{
    return RECT{kNNIntervalHistogramLeft, kNNIntervalHistogramTop, width() - kNNIntervalHistogramRight, height() - kNNIntervalHistogramBottom};
}

// Returns a pointer to the manager's own map, not a copy. The short-term flag wins over the
// period, and an unexpected kind or period gives null, which callers must test for.
std::map<int, int>* CDlgNNIntervalHistogram::GetHistogramData(bool& has)
{
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    std::map<int, int>* histogram = nullptr;
    const bool intervals = m_nKind == NN_HISTOGRAM_INTERVALS;
    const bool differences = m_nKind == NN_HISTOGRAM_DIFFERENCES;
    if (intervals || differences) {
        if (m_nShortTerm == 1)
            histogram = intervals ? &data->GetSrtNNIntvalData() : &data->GetSrtNNDiffirenceData();
        else if (m_nPeriod == 0)
            histogram = intervals ? &data->GetNNIntvalData() : &data->GetNNDiffirenceData();
        else if (m_nPeriod == 1)
            histogram = intervals ? &data->GetDayNNIntvalData() : &data->GetDayNNDiffirenceData();
        else if (m_nPeriod == 2)
            histogram = intervals ? &data->GetNightNNIntvalData() : &data->GetNightNNDiffirenceData();
    }
    has = histogram != nullptr;
    return histogram;
}

// Adds to m_nTotal without clearing it, so the caller sets it to zero first. lower_bound also
// works when m_nFirstBin itself is not in the map, and both end bins are counted.
void CDlgNNIntervalHistogram::SumSelectedCounts(const std::map<int, int>& histogram)
{
    for (auto it = histogram.lower_bound(m_nFirstBin); it != histogram.end() && it->first <= m_nLastBin; ++it)
        m_nTotal += it->second;
}

// Turns the two drag positions into bins. At 2 pixels per bin, a drag from x 150 back to x 110
// gives bins 50 and 30, which are swapped to 30 and 50 so that the summing loop and the drawing
// can rely on first <= last.
void CDlgNNIntervalHistogram::CalcSelectedPos()
{
    // Without a positive scale no bin can be derived from a pixel, so the former selection stays.
    if (m_fXScale <= 0)
        return;
    m_nFirstBin = static_cast<int>(static_cast<float>(m_nDragStartX - kNNIntervalHistogramLeft) / m_fXScale);
    m_nLastBin = static_cast<int>(static_cast<float>(m_nDragEndX - kNNIntervalHistogramLeft) / m_fXScale);
    if (m_nLastBin < m_nFirstBin)
        std::swap(m_nFirstBin, m_nLastBin);
    m_nTotal = 0;
    bool has = false;
    if (std::map<int, int>* histogram = GetHistogramData(has))
        SumSelectedCounts(*histogram);
}

// Pixels between two x ticks: milliseconds per tick, divided by milliseconds per bin, times pixels
// per bin. The result stays a float and callers multiply it by k before truncating, so rounding
// errors do not add up along the axis.
float CDlgNNIntervalHistogram::XTickStep() const
{
    return static_cast<float>(m_nXStep) * m_fXScale / kNNBinWidthMs;
}

void CDlgNNIntervalHistogram::DrawCoordinate(CDC* dc, RECT p)
{
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 7));
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(p, rhythm::kWhite);

    dc->MoveTo(p.left, p.bottom);
    dc->LineTo(p.right, p.bottom);
    const float step = XTickStep();
    // A step of zero would never move x past the right edge and the loop would not end.
    if (step > 0 && m_nXStep > 0) {
        const int labelWidth = dc->GetTextExtent(QString::asprintf("%d", m_nXMax)).cx;
        // When the labels would not fit side by side, every second one is dropped. The interval
        // axis needs room for 1500 / 200 + 1 = 8 labels; if that is lacking, only 200, 600, 1000
        // and 1400 are written, while the tick marks all stay.
        const bool oddOnly = (p.right - p.left) < ((m_nXMax - m_nXMin) / m_nXStep + 1) * labelWidth;
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k) * step);
            if (x > p.right - 2)
                break;
            // The extra pixel matches paintEvent, which moves the plot's left edge by one before
            // DrawGrid runs, so tick and grid line share a column. The y - 1 of the vertical ticks
            // does the same for the rows.
            dc->MoveTo(x + 1, p.bottom);
            dc->LineTo(x + 1, p.bottom + 3);
            if (!oddOnly || k % 2 == 1) {
                RECT box{x - 20, p.bottom + 3, x + 20, p.bottom + 20};
                dc->DrawText(QString::asprintf("%d", m_nXMin + k * m_nXStep), box, DT_CENTER | DT_SINGLELINE);
            }
        }
    }
    dc->MoveTo(p.left, p.top);
    dc->LineTo(p.left, p.bottom);
    const float yStep = static_cast<float>(m_nYStep) * m_fYScale;
    if (yStep > 0) {
        // Starts at 0 so that m_nYMin gets a label, unlike the x axis, whose first label is one
        // step in.
        for (int k = 0;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k) * yStep);
            if (y < p.top + 2)
                break;
            dc->MoveTo(p.left - 3, y - 1);
            dc->LineTo(p.left, y - 1);
            RECT box{p.left - 30, y - 10, p.left - 3, y + 10};
            dc->DrawText(QString::asprintf("%d", m_nYMin + k * m_nYStep), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // The text colour and mode stay for the selection text; the font goes back.
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
    (void)oldText;
    (void)oldMode;
}

void CDlgNNIntervalHistogram::DrawGrid(CDC* dc, RECT p)
{
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_DOT, rhythm::kGridColour));
    const float xStep = XTickStep();
    if (xStep > 0)
        for (int k = 1;; ++k) {
            const int x = p.left + static_cast<int>(static_cast<float>(k) * xStep);
            if (x >= p.right)
                break;
            dc->MoveTo(x, p.top);
            dc->LineTo(x, p.bottom);
        }
    const float yStep = static_cast<float>(m_nYStep) * m_fYScale;
    if (yStep > 0)
        for (int k = 1;; ++k) {
            const int y = p.bottom - static_cast<int>(static_cast<float>(k) * yStep);
            if (y <= p.top)
                break;
            dc->MoveTo(p.left, y);
            dc->LineTo(p.right, y);
        }
    dc->SelectPen(oldPen);
}

void CDlgNNIntervalHistogram::DrawSelectedLine(CDC* dc, RECT p)
{
    // A negative bin means that there is no selection to draw.
    if (m_nFirstBin < 0 || m_nLastBin < 0)
        return;
    const float left = static_cast<float>(p.left);
    // The band runs from the left edge of the first bin to one pixel short of the right edge of
    // the last. At 2 pixels per bin with p.left 51, bins 30 to 50 give 111 to 51 + 100 + 2 - 1 =
    // 152.
    RECT r{static_cast<int>(left + static_cast<float>(m_nFirstBin) * m_fXScale), p.top,
           static_cast<int>(static_cast<float>(static_cast<int>(left + static_cast<float>(m_nLastBin) * m_fXScale)) +
                            m_fXScale - 1.0f),
           p.bottom};
    // At least one pixel wide: with bins narrower than a pixel the right edge can fall left of
    // the left one.
    if (r.right <= r.left)
        r.right = r.left + 1;
    dc->FillSolidRect(r, kSelectionColour);
}

void CDlgNNIntervalHistogram::DrawBars(CDC* dc, RECT p)
{
    bool has = false;
    const std::map<int, int>* histogram = GetHistogramData(has);
    if (histogram == nullptr)
        return;
    // Bars at least 2 pixels wide give up one pixel as a gap; narrower ones would vanish if they
    // did.
    const float gap = m_fXScale >= 2.0f ? 1.0f : 0.0f;
    for (const auto& [bin, count] : *histogram) {
        const int left = static_cast<int>(static_cast<float>(p.left) + static_cast<float>(bin) * m_fXScale);
        // Below one pixel per bin, truncation can make both edges equal: at 0.5 with p.left 51,
        // bin 3 gives 52 and 52. The bar is then widened to one pixel so that it still shows.
        int right = static_cast<int>(static_cast<float>(left) + m_fXScale - gap);
        if (right == left)
            ++right;
        // Counts beyond the y range are cut off at the top of the plot instead of running into the
        // title.
        const int top = std::max(static_cast<int>(static_cast<float>(p.bottom) - static_cast<float>(count) * m_fYScale),
                                 static_cast<int>(p.top));
        if (right <= p.left || left >= p.right)
            continue;
        dc->FillSolidRect(RECT{left, top, right, p.bottom}, rhythm::kRed);
    }
}

QString CDlgNNIntervalHistogram::SelectionText() const
{
    // A selection that holds no beats gives an empty text, so DrawInfoWnd draws no box although
    // the coloured band is still there.
    if (m_nFirstBin < 0 || m_nLastBin < 0 || m_nTotal <= 0)
        return {};
    // The upper limit is the end of the last bin, hence the + 1. On the interval axis bin 100
    // alone reads 781.2500 - 789.0625ms; on the difference axis, which starts at -1000, bin 128
    // reads 0.0000 - 7.8125ms.
    const double from = m_nFirstBin * 7.8125 + m_nXMin;
    const double to = (m_nLastBin + 1) * 7.8125 + m_nXMin;
    return QString::asprintf("%.4f - %.4fms", from, to) +
           QString::fromStdString(FormatRcString(IDS_SELECTED_BEATS, " %d", {m_nTotal}));
}

void CDlgNNIntervalHistogram::DrawInfoWnd(CDC* dc, RECT p)
{
    const QString text = SelectionText();
    if (text.isEmpty())
        return;
    // The box ends at the drag position and is pushed right when it would cross the y axis: with
    // p.left 51, a drag end at 200 would start it at -50, so it covers 51 to 301 instead.
    RECT box{m_nDragEndX - 250, p.top, m_nDragEndX, p.top + 20};
    if (box.left < p.left)
        box = RECT{p.left, p.top, p.left + 250, p.top + 20};
    dc->FillSolidRect(box, kTextBoxColour);
    // The axis labels' face: in the device context's default font the text is wider than the
    // box, which cut off the leading digits of the range and the end of the count.
    const LogFont old = dc->SelectFont(rhythm::PointFont(*dc, 7));
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(old);
}

void CDlgNNIntervalHistogram::paintEvent(QPaintEvent*)
{
    const RECT client = ClientRect();
    if (client.right <= 0 || client.bottom <= 0)
        return;
    DeviceContext screen(this);
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, client.right, client.bottom);
    dc->FillSolidRect(client, rhythm::kPageColour);
    RECT p = PlotRect();
    // The order is the stacking order. DrawCoordinate fills the plot white and so must come first;
    // the selection lies under the grid and the bars, and the info box covers them all.
    DrawCoordinate(dc.get(), p);
    // Takes the axis lines out of the rectangle, so that band, grid and bars do not paint over
    // them.
    p.left += 1;
    p.bottom -= 1;
    DrawSelectedLine(dc.get(), p);
    DrawGrid(dc.get(), p);
    DrawBars(dc.get(), p);
    DrawInfoWnd(dc.get(), p);

    // DrawCoordinate leaves its own text colour set, so the captions need theirs chosen again.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(rhythm::kBlack);
    LogFont old = dc->SelectFont(rhythm::CaptionFont(16));
    RECT title{client.left, client.top, client.right, PlotRect().top - 5};
    dc->DrawText(m_strTitle, title, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc->SelectFont(rhythm::CaptionFont(14, false));
    dc->TextOut(client.left + 5, client.bottom - 40, QStringLiteral("Beats"));
    dc->SelectFont(rhythm::CaptionFont(14));
    RECT xCaption{client.left - 50, client.bottom - 20, client.right - 30, client.bottom};
    dc->DrawText(m_nKind == NN_HISTOGRAM_DIFFERENCES ? QStringLiteral("RR(n)-RR(n-1) ms") : QStringLiteral("RR(n) ms"),
                 xCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(old);
    screen.BitBlt(0, 0, client.right, client.bottom, *dc, 0, 0);
}

void CDlgNNIntervalHistogram::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton && pt.x() > kDragMinX) {
        m_nDragStartX = pt.x();
        m_nDragStartY = pt.y();
        m_bDragging = 1;
    }
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgNNIntervalHistogram::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // The selection is recalculated on each move, so band and count follow the pointer while the
    // button is down.
    if (m_bDragging && pt.x() > kDragMinX) {
        m_nDragEndX = pt.x();
        m_nDragEndY = pt.y();
        CalcSelectedPos();
        update();
    }
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgNNIntervalHistogram::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // The end is taken again from the release position, so a click without a move selects the
    // single bin under it. Only the drag flag is cleared; the selection stays visible.
    if (event->button() == Qt::LeftButton && m_bDragging && pt.x() > kDragMinX) {
        m_nDragEndX = pt.x();
        m_nDragEndY = pt.y();
        m_bDragging = 0;
        CalcSelectedPos();
        update();
    }
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}
