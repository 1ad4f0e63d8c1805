/*
 * Draws a histogram of beats by interval or prematurity bin, and lets the user select bars and
 * relabel or delete the beats in them. Beats load into a map from bin to R positions, become one
 * count per bar, and are painted from those counts. A selection is held as pixels, as axis values
 * and as bin numbers; the bin numbers decide which R positions are collected and sent to the
 * owner. The axis range, bin width and chart rectangle must be set before the statistics are
 * calculated, since layout and loading use them.
 */
#include <HolterPageParts/DlgDrawRRBarChart.h>

#include <HolterPageParts/ChartDrawing.h>

#include <HolterPageParts/ReviewCharts.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/Kinds.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

using namespace platform::ui;
using namespace holter_review;
using namespace holter_review::charts;

namespace {

constexpr unsigned IDS_CHART_TITLE = 12622;
constexpr unsigned IDS_INTERVAL_TITLE = 12623;
constexpr unsigned IDS_DRAWRRBARCHART_CHART_FACE = 12624;
constexpr COLORREF kSelectColour = RGB(128, 255, 255);
constexpr COLORREF kDrawRRBarChartSelectedBar = RGB(128, 0, 0);
constexpr COLORREF kDrawRRBarChartLabelColour = RGB(0, 255, 0);
constexpr COLORREF kChartGrid = RGB(192, 192, 192);

QString DrawRRBarChartTemplateName(int type)
{
    // The value -1 is accepted as a template by InitData but is not passed to the converter here;
    // it is shown as plain R.
    if (type == -1)
        return QStringLiteral("R");
    return QString::fromStdString(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(type)));
}

QString ChartFace()
{
    const QString face = Text(IDS_DRAWRRBARCHART_CHART_FACE);
    return face.isEmpty() ? kChartFace : face;
}

}  // namespace

CDlgDrawRRBarChart::CDlgDrawRRBarChart(QWidget* parent) : CVelmoraBaseWnd(IDD_RR_BAR_CHART, parent)
{
    m_strTitle = Text(IDS_CHART_TITLE);
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // client area itself, which it does by copying a full-size image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgDrawRRBarChart::~CDlgDrawRRBarChart() = default;

bool CDlgDrawRRBarChart::Create(unsigned, QWidget* parent)
{
    // Setup runs once; a second call changes nothing and reports false.
    if (m_bCreated)
        return false;
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

int CDlgDrawRRBarChart::OnInitDialog()
{
    // The extra 15 pixels below leave room for the x labels. The rectangle has to be known before
    // the calculation, which derives bar width and count axis from its size.
    m_rcChart = RECT{m_nLeftMargin, m_nTopMargin, width() - m_nRightMargin, height() - m_nBottomMargin - 15};
    CalculateStatisticalResult();
    // Set last, so that a resize event arriving earlier is ignored.
    m_bCreated = true;
    return 1;
}

void CDlgDrawRRBarChart::SetRRType(EHBIntervalType type, bool initData)
{
    m_eRRType = type;
    // This refills the beat map and the collected beats only. The bar counts follow at the next
    // CalculateStatisticalResult.
    if (initData)
        InitData();
}

void CDlgDrawRRBarChart::SetTemplateType(int typeA, int typeB, bool calculate)
{
    m_nTemplateA = typeA;
    m_nTemplateB = typeB;
    // The calculation fetches beats for the new templates only if SetIniDataFlag has set the load
    // flag beforehand; otherwise it recounts the beats already held.
    if (calculate)
        CalculateStatisticalResult();
}

void CDlgDrawRRBarChart::SetDrawBarChartInfoX(int xMin, int xMax)
{
    m_nXMin = xMin;
    m_nXMax = xMax;
}

void CDlgDrawRRBarChart::SetDrawBarChartInfoY(int yMin, int yMax)
{
    // The axis top comes from CalcCountAxis, not straight from yMax, so that it fits the tick step
    // chosen for this chart height.
    const CountAxis axis = CalcCountAxis(yMax, m_rcChart.bottom - m_rcChart.top);
    m_nYMin = yMin;
    m_nYMax = axis.yMax;
    m_nYTickStep = axis.yStep;
}

void CDlgDrawRRBarChart::SetBarChartSpace(int xTickStep, int binWidth)
{
    m_nXTickStep = xTickStep;
    m_nBinWidth = binWidth;
}

void CDlgDrawRRBarChart::SetIniDataFlag(bool initData, bool markFirst)
{
    // Both flags are requests for the next calculation: one to load beats, the other to select the
    // first bar that holds any. Each is cleared once it has been carried out.
    m_bInitData = initData;
    m_bMarkFirst = markFirst;
}

void CDlgDrawRRBarChart::CalcPixPerInterl()
{
    const BarLayout layout = CalcBarLayout(m_rcChart.right - m_rcChart.left, m_nXMin, m_nXMax, m_nBinWidth);
    m_dBarWidth = layout.barWidth;
    // The bin used for the bars can differ from the requested m_nBinWidth. Code that turns a bar
    // number into an axis value must therefore use m_nEffectiveBin.
    m_nEffectiveBin = layout.effectiveBin;
}

int CDlgDrawRRBarChart::BinCount() const
{
    return charts::BinCount(m_nXMin, m_nXMax, m_nEffectiveBin);
}

void CDlgDrawRRBarChart::CalculateStatisticalResult()
{
    // The order matters: loading needs the effective bin from the layout, counting needs the
    // loaded map and final x range, the y axis needs the highest count, and marking needs both
    // counts and bar width.
    CalcPixPerInterl();
    if (m_bInitData)
        InitData();
    // Clearing the flag lets later calculations, such as those after a resize, reuse the loaded
    // beats instead of asking the engine again.
    m_bInitData = false;
    m_vecCounts.clear();
    GetStatisticsValue(m_mapBeats);
    m_nMaxCount = GetMaxRRCount();
    SetDrawBarChartInfoY(0, static_cast<int>(m_nMaxCount));
    MarkFirstBar();
}

void CDlgDrawRRBarChart::InitData()
{
    // The map is emptied even when template A is below -1, so such a chart shows no beats rather
    // than the previous ones.
    m_mapBeats.clear();
    if (m_nTemplateA >= -1) {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        if (PrematurityMode())
            data->CalcAdvenceVS(m_mapBeats, m_nXMin, m_nEffectiveBin, static_cast<ETemplateType>(m_nTemplateA));
        else
            data->CalcHistoInterval(m_nTemplateA, m_nTemplateB, m_mapBeats, m_nXMin, m_nEffectiveBin);
        // Fitting the x axis reads the last key of the map, which does not exist when the map is
        // empty.
        if (!m_mapBeats.empty())
            SetDrawBarChartInfoX();
    }
    if (m_bMarkFirst && !m_mapBeats.empty())
        m_nFirstSelBin = m_nLastSelBin = m_mapBeats.begin()->first;
    CollectSelectedBeats();
}

void CDlgDrawRRBarChart::SetDrawBarChartInfoX()
{
    if (PrematurityMode()) {
        m_nXMin = 0;
        m_nXMax = 100;
    } else {
        // The map is ordered by bin, so its last key is the highest bin that holds beats and
        // decides how far the interval axis must reach. Prematurity is a percentage and keeps a
        // fixed 0 to 100.
        m_nXMax = AutoIntervalXMax(m_mapBeats.rbegin()->first, m_nBinWidth, m_nXMax);
    }
    // The range may just have changed, so bar width and effective bin are worked out again.
    CalcPixPerInterl();
}

void CDlgDrawRRBarChart::CollectSelectedBeats()
{
    m_vecSelectedR.clear();
    // Both end bins are included and bins without beats are skipped. Selecting 3 to 5 with keys 2,
    // 4, 5 and 7 collects the beats of 4 and 5. If the first bin is above the last, nothing is
    // collected.
    for (auto it = m_mapBeats.lower_bound(m_nFirstSelBin); it != m_mapBeats.end() && it->first <= m_nLastSelBin; ++it)
        m_vecSelectedR.insert(m_vecSelectedR.end(), it->second.begin(), it->second.end());
}

void CDlgDrawRRBarChart::GetStatisticsValue(const std::map<int, std::vector<int>>& beatsByBin)
{
    const int bins = BinCount();
    // A negative bin count would turn into a huge size when cast, hence the floor of 0.
    m_vecCounts.reserve(m_vecCounts.size() + static_cast<size_t>(std::max(bins, 0)));
    for (int i = 0; i < bins; ++i) {
        // Missing bins become zeros, so that the index in m_vecCounts is the bin number. Keys 0
        // and 2 with 4 and 1 beats over four bins give 4, 0, 1, 0. The caller clears the vector
        // first, because this appends.
        const auto it = beatsByBin.find(i);
        m_vecCounts.push_back(it == beatsByBin.end() ? 0 : static_cast<int>(it->second.size()));
    }
}

long CDlgDrawRRBarChart::GetMaxRRCount() const
{
    return m_vecCounts.empty() ? 0 : *std::max_element(m_vecCounts.begin(), m_vecCounts.end());
}

long CDlgDrawRRBarChart::GetFirstNoneZeroRRCount() const
{
    for (int c : m_vecCounts)
        if (c != 0)
            return c;
    return 0;
}

void CDlgDrawRRBarChart::MarkFirstBar()
{
    // The mark waits for a chart with a size: its bar is selected in pixels.
    if (!m_bMarkFirst || m_rcChart.right <= m_rcChart.left || m_rcChart.bottom <= m_rcChart.top)
        return;
    for (int i = 0; i < static_cast<int>(m_vecCounts.size()); ++i) {
        // The first bar with beats is wanted, not bar 0. If every bar is empty the request stays
        // pending and the next calculation tries again.
        if (m_vecCounts[static_cast<size_t>(i)] <= 0)
            continue;
        const int left = BarLeft(i, m_dBarWidth, m_rcChart.left);
        const int right = static_cast<int>(left + m_dBarWidth - 1);
        // Only a report histogram gets the visible selection and, below, the message to the owner.
        // Other types just record the values, bins and beats.
        if (m_eHistogramType == HISTOGRAM_REPORT)
            m_rcSelect = RECT{left, m_rcChart.top, right, m_rcChart.bottom};
        // With m_nXMin 200 and an effective bin of 50, bar 3 gives the range 350 to 400.
        const int v = m_nXMin + i * m_nEffectiveBin;
        m_nSelStart = v;
        m_nSelEnd = v + m_nEffectiveBin;
        m_bMarkFirst = false;
        m_nFirstSelBin = m_nLastSelBin = i;
        const auto it = m_mapBeats.find(i);
        m_vecSelectedR = it == m_mapBeats.end() ? std::vector<int>{} : it->second;
        // Once per marking, not from every paint: an owner that repaints on the message would
        // otherwise never stop.
        if (m_eHistogramType == HISTOGRAM_REPORT)
            SendSelectionCopy(MessageParent(this), WM_HOLTER_BEATS_SELECT, m_vecSelectedR, true, -1);
        return;
    }
}

void CDlgDrawRRBarChart::ChangeRUpdateWnd()
{
    m_bInitData = true;
    CalculateStatisticalResult();
    // The selected bins stay as they were unless a first-bar mark was pending, but the beats in
    // them may have changed, so they are collected from the reloaded map before being sent.
    CollectSelectedBeats();
    SendSelectionCopy(MessageParent(this), WM_HOLTER_BEATS_SELECT, m_vecSelectedR, true, 0);
    update();
}

void CDlgDrawRRBarChart::ClearSelectArea()
{
    // An empty rectangle hides the highlight and its label. The selected bins and collected beats
    // are kept.
    m_rcSelect = RECT{};
}

QString CDlgDrawRRBarChart::SelectionLabel() const
{
    if (m_nSelStart == m_nSelEnd || m_rcSelect.right <= m_rcSelect.left || m_rcSelect.bottom <= m_rcSelect.top)
        return {};
    int sum = 0;
    for (int i = 0; i < static_cast<int>(m_vecCounts.size()); ++i) {
        const int left = BarLeft(i, m_dBarWidth, m_rcChart.left);
        // A bar is counted by the pixel just right of its left edge, so a bar that merely starts
        // on the selection's right border stays out of the sum.
        if (m_rcSelect.left <= left + 1 && left + 1 <= m_rcSelect.right)
            sum += m_vecCounts[static_cast<size_t>(i)];
    }
    const QByteArray format = m_strBarLabelFormat.toUtf8();
    // The format is the one paintEvent chose for the current mode: 600, 650 and 12 read "600-650
    // ms,12", and in prematurity mode 10, 15 and 7 read "10%-15%,7".
    return QString::asprintf(format.constData(), m_nSelStart, m_nSelEnd, sum);
}

// ---- painting ----

void CDlgDrawRRBarChart::paintEvent(QPaintEvent*)
{
    const RECT c{0, 0, width(), height()};
    if (c.right <= 0 || c.bottom <= 0)
        return;
    if (m_nTemplateA >= -1) {
        m_strTitle = Text(IDS_CHART_TITLE);
        if (PrematurityMode()) {
            m_strBarLabelFormat = QStringLiteral("%d%%-%d%%,%d");
            m_strXLabelFormat = QStringLiteral("%d%%");
            m_strXTitle = DrawRRBarChartTemplateName(m_nTemplateA) + QStringLiteral("(%)");
        } else {
            m_strBarLabelFormat = QStringLiteral("%d-%d ms,%d");
            m_strXLabelFormat = QStringLiteral("%d");
            QString interval = Text(IDS_INTERVAL_TITLE);
            // Leading R letters are cut because the two template names take their place: a text
            // "RRx" with both templates -1 becomes "R-R x".
            while (interval.startsWith(QLatin1Char('R')))
                interval.remove(0, 1);
            m_strXTitle = DrawRRBarChartTemplateName(m_nTemplateA) + QStringLiteral("-") + DrawRRBarChartTemplateName(m_nTemplateB) +
                          QStringLiteral(" ") + interval;
        }
    }
    DeviceContext screen(this);
    // Everything is drawn into memory and copied in one go at the end, so half-drawn states do not
    // flicker on screen.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, c.right, c.bottom);
    dc->FillSolidRect(c, kWhite);
    const LogFont big = PointFont(*dc, 10, FW_NORMAL, ChartFace());
    const LogFont small = PointFont(*dc, 8, FW_NORMAL, ChartFace());
    const LogFont old = dc->SelectFont(big);
    dc->SetBkMode(TRANSPARENT);
    RECT title = c;
    dc->DrawText(m_strTitle, title, DT_LEFT | DT_TOP | DT_SINGLELINE);
    RECT xTitle = c;
    dc->DrawText(m_strXTitle, xTitle, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc->SelectFont(small);
    DrawBarChartGraph(dc.get());
    dc->SelectFont(old);
    screen.BitBlt(0, 0, c.right, c.bottom, *dc, 0, 0);
}

void CDlgDrawRRBarChart::DrawBarChartGraph(CDC* dc)
{
    // Both ordinate methods draw their grid lines with this dotted pen and switch to a solid one
    // only for the axis itself.
    const LogPen oldPen = dc->SelectPen(Pen(PS_DOT, kChartGrid));
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(m_rcChart, kWhite);
    DrawHorizontalOrdinate(dc, m_rcChart);
    DrawVerticalOrdinate(dc, m_rcChart);
    // A press without movement shows only a line at the press position; the selected area appears
    // once the mouse moves or the button is released. It is painted before the bars so that they
    // stay visible on top.
    if (m_bDragging && !m_bMoving) {
        const LogPen pen = dc->SelectPen(Pen(PS_SOLID, kSelectColour));
        dc->MoveTo(m_nPressX, m_rcChart.top);
        dc->LineTo(m_nPressX, m_rcChart.bottom);
        dc->SelectPen(pen);
    } else if (m_rcSelect.right > m_rcSelect.left && m_rcSelect.bottom > m_rcSelect.top) {
        dc->FillSolidRect(m_rcSelect, kSelectColour);
    }
    DrawBarChartResult(dc, m_rcChart);
    dc->SelectPen(oldPen);
}

void CDlgDrawRRBarChart::DrawHorizontalOrdinate(CDC* dc, const RECT& rc)
{
    const int n = CountDivisions(m_nYMin, m_nYMax, m_nYTickStep);
    // Whole-pixel spacing can fall short of the top: a height of 203 in 4 divisions gives 50, with
    // inner lines at 50, 100 and 150. The top line is therefore drawn separately at the exact
    // edge.
    const int spacing = (rc.bottom - rc.top) / n;
    const LogPen solid = dc->SelectPen(Pen(PS_SOLID, kBlack));
    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.right, rc.bottom);
    dc->SelectPen(solid);
    for (int i = 1; i < n; ++i) {
        const int y = rc.bottom - i * spacing;
        dc->MoveTo(rc.left, y);
        dc->LineTo(rc.right, y);
        RECT box{rc.left - 40, y - 10, rc.left, y + 10};
        dc->DrawText(QString::asprintf("%d", m_nYMin + i * m_nYTickStep), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc->MoveTo(rc.left, rc.top);
    dc->LineTo(rc.right, rc.top);
}

void CDlgDrawRRBarChart::DrawVerticalOrdinate(CDC* dc, const RECT& rc)
{
    const int n = m_nXTickStep > 0 ? (m_nXMax - m_nXMin) / m_nXTickStep : 0;
    // When each tick is one bin, the fractional bar width is used so that grid lines keep in step
    // with the bars. Otherwise the width is divided in whole pixels, and without ticks the spacing
    // is unused because the loop does not run.
    const double spacing = m_nXTickStep == m_nBinWidth ? m_dBarWidth
                           : n > 0                     ? static_cast<double>((rc.right - rc.left) / n)
                                                       : 0.0;
    const QByteArray format = m_strXLabelFormat.toUtf8();
    const LogPen solid = dc->SelectPen(Pen(PS_SOLID, kBlack));
    dc->MoveTo(rc.left, rc.bottom);
    dc->LineTo(rc.left, rc.top);
    dc->SelectPen(solid);
    for (int i = 1; i < n; ++i) {
        const int x = rc.left + static_cast<int>(i * spacing);
        dc->MoveTo(x, rc.top);
        dc->LineTo(x, rc.bottom);
        // Every second line is labelled to leave room: a range of 0 to 1000 in steps of 100 shows
        // 100, 300, 500, 700 and 900. The range end is added after the loop, right-aligned so that
        // it stays within the chart.
        if (i % 2 == 1) {
            RECT box{x - 20, rc.bottom + 2, x + 20, rc.bottom + 17};
            dc->DrawText(QString::asprintf(format.constData(), m_nXMin + i * m_nXTickStep), box,
                         DT_CENTER | DT_SINGLELINE);
        }
    }
    dc->MoveTo(rc.right, rc.top);
    dc->LineTo(rc.right, rc.bottom);
    RECT last{rc.right - 40, rc.bottom + 2, rc.right, rc.bottom + 17};
    dc->DrawText(QString::asprintf(format.constData(), m_nXMax), last, DT_RIGHT | DT_SINGLELINE);
}

void CDlgDrawRRBarChart::DrawLabel(CDC* dc, const QString& text, int anchorX)
{
    const SIZE size = dc->GetTextExtent(text);
    RECT box{anchorX - size.cx, m_rcChart.top - size.cy - 1, anchorX, m_rcChart.top - 1};
    // The label normally ends at the anchor. With the chart starting at 40, an anchor of 60 and a
    // text 80 wide, it would begin at -20, so it is placed to the right instead, from 60 to 140.
    if (box.left < m_rcChart.left)
        box = RECT{anchorX, box.top, anchorX + size.cx, box.bottom};
    dc->FillSolidRect(box, kDrawRRBarChartLabelColour);
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDlgDrawRRBarChart::DrawBarChartResult(CDC* dc, const RECT& rc)
{
    const bool selection = m_rcSelect.right > m_rcSelect.left && m_rcSelect.bottom > m_rcSelect.top;
    for (int i = 0; i < static_cast<int>(m_vecCounts.size()); ++i) {
        const int count = m_vecCounts[static_cast<size_t>(i)];
        const int left = BarLeft(i, m_dBarWidth, rc.left);
        const int right = static_cast<int>(left + m_dBarWidth - 1);
        const int top = BarTop(count, m_nYMin, m_nYMax, rc.top, rc.bottom);
        // A bar takes the selected colour only when both its edges lie within the selection.
        const bool selected = selection && m_rcSelect.left <= left && right <= m_rcSelect.right;
        // A bar of one pixel is one column: its right edge is its left one.
        dc->FillSolidRect(RECT{left, top, std::max(right, left + 1), rc.bottom}, selected ? kDrawRRBarChartSelectedBar : kRed);
    }
    const QString label = SelectionLabel();
    if (!label.isEmpty())
        DrawLabel(dc, label, (m_rcSelect.left + m_rcSelect.right) / 2);
}

// ---- mouse ----

bool CDlgDrawRRBarChart::Inside(QPoint p) const
{
    return m_rcChart.left <= p.x() && p.x() <= m_rcChart.right && m_rcChart.top <= p.y() &&
           p.y() <= m_rcChart.bottom;
}

int CDlgDrawRRBarChart::BinAt(int x, bool draggingLeft) const
{
    const int bins = static_cast<int>(m_vecCounts.size());
    const int bin = BinUnderX(x, m_rcChart.left, m_dBarWidth, bins, draggingLeft);
    // With at least one bar, a drag that passes over a gap still gets a valid bin from the
    // fallback below. The callers' check for a negative bin thus matters for a chart without bars.
    if (bin >= 0 || bins == 0)
        return bin;
    // Between the axis and the first bar, or past the last one: the nearest end.
    return x <= BarLeft(0, m_dBarWidth, m_rcChart.left) + 1 ? 0 : bins - 1;
}

void CDlgDrawRRBarChart::SelectBinColumn(int bin)
{
    const int left = BarLeft(bin, m_dBarWidth, m_rcChart.left);
    // Pixels and axis values are set together so that highlight and label agree. The first and
    // last selected bins are left to the caller, since a press and a release set different ones.
    m_rcSelect = RECT{left, m_rcChart.top, static_cast<int>(left + m_dBarWidth), m_rcChart.bottom};
    m_nSelStart = m_nXMin + bin * m_nEffectiveBin;
    m_nSelEnd = m_nXMin + (bin + 1) * m_nEffectiveBin;
}

void CDlgDrawRRBarChart::OnLButtonDown(QPoint point)
{
    if (!Inside(point))
        return;
    m_nPressX = point.x();
    m_nPressY = point.y();
    m_bDragging = true;
    const int bin = BinUnderX(point.x(), m_rcChart.left, m_dBarWidth, static_cast<int>(m_vecCounts.size()), false);
    // A press beside the bars still starts a drag but leaves the earlier selection in place.
    if (bin >= 0) {
        SelectBinColumn(bin);
        m_nPressBinLeft = BarLeft(bin, m_dBarWidth, m_rcChart.left);
        m_nFirstSelBin = bin;
        // SelectBinColumn has just set m_nSelStart to the pressed bar's lower value. It is kept as
        // the fixed point for a drag to the left, during which m_nSelStart itself moves.
        m_nPressBinValue = m_nSelStart;
    }
    update();
}

void CDlgDrawRRBarChart::OnMouseMove(QPoint point)
{
    // Leaving the chart ends the drag, so releasing the button afterwards selects and reports
    // nothing.
    if (!Inside(point) || !m_bDragging) {
        m_bMoving = false;
        m_bDragging = false;
        return;
    }
    m_bMoving = true;
    // Once the pointer is more than a bar width left of the press, the pressed bar becomes the
    // right end and the left end follows the pointer. With bins of 50 from 0, pressing bar 6 and
    // moving to bar 2 selects 100 to 350. In other positions the right end follows.
    if (point.x() < m_nPressX - m_dBarWidth) {
        m_rcSelect.right = BinRightEdge(m_nPressX, m_rcChart.left, m_dBarWidth);
        m_nSelEnd = m_nPressBinValue + m_nEffectiveBin;
        const int bin = BinAt(point.x(), true);
        if (bin >= 0) {
            m_nSelStart = m_nXMin + bin * m_nEffectiveBin;
            m_rcSelect.left = BarLeft(bin, m_dBarWidth, m_rcChart.left);
        }
    } else {
        m_rcSelect.right = BinRightEdge(point.x(), m_rcChart.left, m_dBarWidth);
        const int bin = BinAt(point.x(), false);
        if (bin >= 0)
            m_nSelEnd = m_nXMin + (bin + 1) * m_nEffectiveBin;
    }
    update();
}

void CDlgDrawRRBarChart::OnLButtonUp(QPoint point)
{
    m_bMoving = false;
    if (!Inside(point) || !m_bDragging)
        return;
    m_bDragging = false;
    unsigned command = 0;
    // Press and release on the same pixel count as a click, which selects a single bar and does
    // not open the relabel menu.
    if (point.x() == m_nPressX && point.y() == m_nPressY) {
        const int bin = BinUnderX(m_nPressX, m_rcChart.left, m_dBarWidth, static_cast<int>(m_vecCounts.size()), false);
        if (bin >= 0) {
            SelectBinColumn(bin);
            m_nLastSelBin = bin;
        }
    } else {
        if (point.x() < m_nPressX - m_dBarWidth) {
            m_rcSelect.right = BinRightEdge(m_nPressX, m_rcChart.left, m_dBarWidth);
            const int bin = BinAt(point.x(), true);
            if (bin >= 0) {
                m_nLastSelBin = bin;
                m_nSelStart = m_nXMin + bin * m_nEffectiveBin;
                m_rcSelect.left = BarLeft(bin, m_dBarWidth, m_rcChart.left);
            } else {
                m_rcSelect.left = 0;
            }
            // A drag to the left ends on the lower bin: pressed at 6 and released at 2, the pair
            // becomes 2 and 6. CollectSelectedBeats would find nothing with the ends reversed.
            if (m_nLastSelBin < m_nFirstSelBin)
                std::swap(m_nFirstSelBin, m_nLastSelBin);
        } else {
            m_rcSelect.right = BinRightEdge(point.x(), m_rcChart.left, m_dBarWidth);
            const int bin = BinAt(point.x(), false);
            if (bin >= 0) {
                m_nSelEnd = m_nXMin + (bin + 1) * m_nEffectiveBin;
                m_nLastSelBin = bin;
            }
        }
        // The relabel menu edits beats: only on a case that may be edited.
        if (m_nChartType == RR_BAR_CHART_EDITABLE && CanEditCase()) {
            bool any = false;
            // The menu is offered only if the selected range holds a beat. The bounds keep the
            // range inside m_vecCounts.
            for (int i = std::max(m_nFirstSelBin, 0); i <= m_nLastSelBin && i < static_cast<int>(m_vecCounts.size()); ++i)
                any = any || m_vecCounts[static_cast<size_t>(i)] > 0;
            if (any)
                command = RunRelabelMenu(QPoint(m_rcSelect.right, m_rcChart.bottom));
        }
    }
    // A selection narrower than a bar is widened to about one bar so that it remains visible.
    if (m_rcSelect.right - m_rcSelect.left < m_dBarWidth)
        m_rcSelect.right = static_cast<int>(m_rcSelect.left + m_dBarWidth - 1);
    update();
    // The bin range is final only here, so the beats are collected now, before the owner is told.
    CollectSelectedBeats();
    QWidget* owner = MessageParent(this);
    if (owner != nullptr)
        SendWindowMessage(owner, WM_HOLTER_BAR_SELECTED, 1, 0);
    SendSelectionCopy(owner, WM_HOLTER_BEATS_SELECT, m_vecSelectedR, true, 0);
    // The chosen command acts on the selection just reported, as a command that arrives
    // after the button-up would.
    if (command != 0)
        OnChangeSAheadHBType(command);
}

void CDlgDrawRRBarChart::OnRButtonDown(QPoint point)
{
    // The width check also protects the division below, as the bar width is 0 or less when there
    // is no usable layout.
    if (!CanEditCase() || m_nChartType != RR_BAR_CHART_EDITABLE || m_dBarWidth <= 0)
        return;
    const int bin = static_cast<int>((point.x() - m_rcChart.left) / m_dBarWidth);
    if (bin < 0 || bin >= static_cast<int>(m_vecCounts.size()) || m_vecCounts[static_cast<size_t>(bin)] == 0)
        return;
    const int left = m_rcChart.left + static_cast<int>(bin * m_dBarWidth);
    // The cast cuts toward zero, so a point 4 pixels left of the chart with bars 10 wide also
    // gives bin 0. Comparing with the bar's own edges rejects it.
    if (point.x() < left || point.x() > left + m_dBarWidth || point.y() < m_rcChart.top || point.y() > m_rcChart.bottom)
        return;
    // Pressing and releasing at the same point takes the click path: the bar is selected and
    // reported to the owner, and no menu opens there. The menu below then acts on exactly this
    // bar.
    OnLButtonDown(point);
    OnLButtonUp(point);
    if (const unsigned command = RunRelabelMenu(point))
        OnChangeSAheadHBType(command);
}

unsigned CDlgDrawRRBarChart::RunRelabelMenu(QPoint clientPoint)
{
    QMenu menu(this);
    for (unsigned id : {ID_RR_BAR_RELABEL_N, ID_RR_BAR_RELABEL_V, ID_RR_BAR_RELABEL_A}) {
        QAction* action = menu.addAction(Text(id));
        // The command travels in the action's data, where the caller's side of the menu reads it
        // back after the choice.
        action->setData(id);
    }
    menu.addSeparator();
    menu.addAction(Text(ID_RR_BAR_DELETE))->setData(ID_RR_BAR_DELETE);
    const QPoint screen = mapToGlobal(clientPoint);
    // A runner, when set, replaces the modal menu and returns the command itself. As with a
    // dismissed menu, 0 means that nothing was chosen.
    if (m_menuRunner)
        return m_menuRunner(menu, screen);
    const QAction* chosen = menu.exec(screen);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void CDlgDrawRRBarChart::OnChangeSAheadHBType(unsigned id)
{
    if (!CanEditCase())
        return;
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    if (id == ID_RR_BAR_DELETE) {
        // The engine call gets a copy, so m_vecSelectedR is not touched by whatever happens to the
        // list.
        std::vector<int> beats = m_vecSelectedR;
        data->DeleteRTemplate(beats, true);
    } else if (id >= ID_RR_BAR_RELABEL_N && id <= ID_RR_BAR_RELABEL_A) {
        const ETemplateType type = id == ID_RR_BAR_RELABEL_N   ? TEMPLATE_N
                                   : id == ID_RR_BAR_RELABEL_V ? TEMPLATE_V
                                                               : TEMPLATE_A;
        std::map<int, ETemplateType> changes;
        // Keying by R position leaves one change per beat even if a position occurs twice.
        for (int r : m_vecSelectedR)
            changes[r] = type;
        if (!changes.empty())
            data->ModifyRTemplate(changes, true);
    } else {
        return;
    }
    // The edit can move beats to other bins or out of the chart, so they are loaded anew. An
    // unknown command has already returned and causes no reload.
    m_bInitData = true;
    CalculateStatisticalResult();
    update();
}

// ---- Qt events ----

void CDlgDrawRRBarChart::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bCreated)
        return;
    // A new size changes bar width and count axis, so both are recalculated from the beats already
    // loaded unless a load is pending. Qt repaints after a resize, so no update call is needed.
    m_rcChart = RECT{m_nLeftMargin, m_nTopMargin, width() - m_nRightMargin, height() - m_nBottomMargin - 15};
    CalculateStatisticalResult();
}

void CDlgDrawRRBarChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p);
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgDrawRRBarChart::mouseMoveEvent(QMouseEvent* event)
{
    // Moves can be passed on unfiltered, because OnMouseMove returns at once when no drag is under
    // way.
    OnMouseMove(event->position().toPoint());
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CDlgDrawRRBarChart::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button ends a selection; a right click has already been handled in full on its
    // press.
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}
