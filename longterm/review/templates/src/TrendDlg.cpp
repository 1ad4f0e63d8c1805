/*
 * Draws one signed value per minute of a recording along a 24-hour axis and turns a click into a
 * selected minute. Init fetches the per-minute records, LoadValues copies one lead of one series
 * from them into m_values, and painting works from that copy. OnSize keeps the origin and pixel
 * scales that clicks, the cursor and the value drawing share, so it has to run before them and
 * again after each resize. Changing the lead or series reloads the copy and requests a repaint.
 */
#include <HolterTemplates/TrendDlg.h>
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterWidgets/UiText.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const QColor kTrendBackground(245, 246, 250);
const QColor kAxis(0, 40, 99);
const QColor kGrid(180, 180, 180);
const QColor kRise(0, 128, 0);
const QColor kFall(255, 0, 0);
const QColor kTip(81, 218, 88);
const QString kTrendFace = holterwidgets::ReviewFace();
constexpr int kTrendMinutesPerDay = 1440;

QFont TrendFont(int points, int weight)
{
    QFont font(kTrendFace);
    font.setPointSize(points);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// "%H:%M" of the analysed begin time plus `ms`.
QString ClockText(int64_t ms)
{
    // The offset is added to the recording's begin time, so labels show clock time, not elapsed
    // time: a begin of 08:30 plus 12000000 ms (3 h 20 min) gives "11:50".
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    return QString::fromStdString(CVelmoraDateTime(begin, ms).Format("%H:%M", nullptr));
}

}  // namespace

CTrendDlg::CTrendDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_ST_TREND, parent)
{
    // The bytes run blue, green, red: FA, F6, F5 are 250, 246, 245, the same colour as
    // kTrendBackground. Change both together.
    SetBKColor(0xFAF6F5);
}

CTrendDlg::~CTrendDlg() = default;

void CTrendDlg::OnInitDialog()
{
    Init();
    OnSize();
}

void CTrendDlg::Init()
{
    m_pMinHR = ViewDataOrEngine(m_pData)->GetMinHRInfo();
    if (m_pMinHR == nullptr)
        return;
    m_nMinutes = m_pMinHR->GetSize();
    // m_values needs one entry per minute, because DrawValues indexes it up to m_nMinutes without
    // a check. The zeros remain for minutes that LoadValues cannot read.
    m_values.assign(static_cast<size_t>(m_nMinutes), 0);
    LoadValues();
}

void CTrendDlg::LoadValues()
{
    // m_nLead indexes the fixed STLevel and STSlope arrays below, so a lead outside 0 to
    // kHolterMaxLeads - 1 must stop here.
    if (m_pMinHR == nullptr || m_nLead < 0 || m_nLead >= kHolterMaxLeads)
        return;
    m_values.resize(static_cast<size_t>(m_nMinutes), 0);
    for (int i = 0; i < m_nMinutes; ++i) {
        SHRInfo* minute = nullptr;
        if (!m_pMinHR->GetAt(i, nullptr, &minute) || minute == nullptr)
            continue;
        m_values[static_cast<size_t>(i)] = m_nSeries == 0 ? minute->STLevel[m_nLead] : minute->STSlope[m_nLead];
    }
}

void CTrendDlg::SetLead(int lead)
{
    m_nLead = lead;
    LoadValues();
    update();
}

void CTrendDlg::SetSeries(int series)
{
    // Any value other than 1 falls back to series 0, which LoadValues reads from STLevel and Draw
    // gives the matching title.
    m_nSeries = series == 1 ? 1 : 0;
    LoadValues();
    update();
}

void CTrendDlg::SetSelectedMinute(int minute)
{
    m_nSelMinute = minute;
    // Inverse of the mapping in OnLButtonDown: with the origin at 31 and 0.5 pixels per minute,
    // minute 200 puts the cursor at x = 131. No message goes to the parent, so the parent can call
    // this without being notified back.
    m_nCursorX = m_nOriginX + static_cast<int>(static_cast<float>(minute) * m_fPxPerMinute);
    update();
}

void CTrendDlg::OnLButtonDown(QPoint point)
{
    // Rejects clicks on the value-axis strip, and a scale of zero or less, which would break the
    // division below. From x = 32 on, the distance to the origin at 31 is positive.
    if (point.x() < 32 || m_fPxPerMinute <= 0.0f)
        return;
    m_nCursorX = point.x();
    m_nClickY = point.y();
    m_nSelMinute = static_cast<int>(static_cast<float>(point.x() - m_nOriginX) / m_fPxPerMinute);
    // The parent hears only about minutes that have an entry in m_values. The message carries the
    // lead as well as the minute.
    if (m_nSelMinute >= 0 && m_nSelMinute < m_nMinutes) {
        if (QWidget* parent = parentWidget())
            platform::ui::PostWindowMessage(parent, WM_HOLTER_ST_TREND_SELECT, static_cast<uintptr_t>(m_nLead),
                                            m_nSelMinute);
        update();
    }
}

QString CTrendDlg::GetLeadName(int lead)
{
    return QString::fromStdString(CConvertString::ConvertWaveType(
        static_cast<EWaveType>(lead), CPatientManager::GetPatientInInstance()->GetLeadType()));
}

// ---- geometry ----

void CTrendDlg::OnSize()
{
    const QRect client = rect();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The result has to equal
    // PlotRect().bottom(): a client 201 high with time labels gives 180 in both.
    m_nPlotBottom = m_bShowTime ? client.bottom() + 1 - 21 : client.bottom() + 1 - 1;
    m_nOriginX = client.left() + 31;
    // The plot height below the 20-pixel title strip covers 8 axis units: (180 - 0 - 20) / 8 = 20
    // pixels per unit.
    m_fPxPerMm = static_cast<float>(m_nPlotBottom - client.top() - 20) / 8.0f;
    // The scale always spans a full day, however short the recording is. A width of 755 gives 720
    // / 1440 = 0.5 pixels per minute.
    m_fPxPerMinute = static_cast<float>(client.width() - 35) / static_cast<float>(kTrendMinutesPerDay);
}

void CTrendDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    OnSize();
}

QRect CTrendDlg::PlotRect() const
{
    const QRect client = rect();
    const int right = client.right() + 1 - 4;
    const int bottom = client.bottom() + 1 - (m_bShowTime ? 20 : 0);
    return QRect(QPoint(client.left() + 30, client.top() + 20), QPoint(right - 1, bottom - 1));
}

// ---- painting ----

void CTrendDlg::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    buffer.fill(kTrendBackground);
    {
        // The inner block ends this painter before the pixmap is drawn to the screen; a pixmap
        // should not be read while a painter is still active on it.
        QPainter painter(&buffer);
        Draw(painter);
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}

void CTrendDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

// The order matters. DrawAxes fills the plot white and collects the hour positions that DrawGrid
// reuses, so it comes first; the values then cover the grid and cursor line, and the tip lies on
// top of everything.
void CTrendDlg::Draw(QPainter& painter) const
{
    painter.fillRect(rect(), kTrendBackground);
    painter.setFont(TrendFont(8, 600));
    painter.setPen(Qt::black);
    painter.drawText(QRect(2, 0, width(), 18), Qt::AlignLeft | Qt::AlignVCenter, holter_ui::Text(m_nSeries == 0 ? 11013 : 11026));
    const QRect plot = PlotRect();
    std::vector<int> hourXs;
    DrawAxes(painter, plot, hourXs);
    if (m_nCursorX >= 0) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(m_nCursorX, plot.top(), m_nCursorX, plot.bottom());
    }
    DrawGrid(painter, plot, hourXs);
    painter.save();
    painter.setClipRect(rect());
    DrawValues(painter, plot);
    painter.restore();
    DrawCursorTip(painter, plot);
}

void CTrendDlg::DrawAxes(QPainter& painter, const QRect& plot, std::vector<int>& hourXs) const
{
    painter.fillRect(plot, Qt::white);
    painter.setPen(QPen(kAxis, 1));
    painter.setFont(TrendFont(8, 600));
    // The time axis: a tick every hour of pixels from one hour after the start.
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    const float hourPx = m_fPxPerMinute * static_cast<float>(m_nHourStep);
    const QFontMetrics metrics(painter.font());
    // When 24 labels would not fit side by side, only odd hours (1, 3, 5 and so on) get text. The
    // ticks themselves stay hourly.
    const bool everyOther = plot.width() < 24 * metrics.horizontalAdvance(QStringLiteral("00:00"));
    // A step of zero would never advance x, so the loop must not start before the widget has a
    // usable width.
    if (hourPx > 0.0f) {
        int n = 1;
        for (float x = static_cast<float>(plot.left()) + hourPx; x < static_cast<float>(plot.right() - 5); x += hourPx, ++n) {
            const int tx = static_cast<int>(x);
            hourXs.push_back(tx);
            painter.drawLine(tx, plot.bottom(), tx, plot.bottom() + 3);
            if (m_bShowTime && (!everyOther || n % 2 == 1))
                painter.drawText(QRect(tx - 20, plot.bottom() + 3, 40, 16), Qt::AlignCenter,
                                 ClockText(static_cast<int64_t>(n) * 3600000));
        }
    }
    // The value axis along the left edge, from -4 mm at the bottom in steps of 2 mm.
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    // m_nYStep has to be positive for this loop to end. With m_nYMin at -4, a plot bottom of 180
    // and 20 pixels per unit, the label 0 lands at y = 100.
    for (int v = m_nYMin; v <= m_nYMax; v += m_nYStep) {
        const int y = plot.bottom() - static_cast<int>(static_cast<float>(v - m_nYMin) * m_fPxPerMm);
        // Stops before a label would run into the title strip above the plot.
        if (y - plot.top() < 5)
            break;
        painter.drawLine(plot.left() - 3, y, plot.left(), y);
        painter.drawText(QRect(plot.left() - 30, y - 8, 27, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
}

void CTrendDlg::DrawGrid(QPainter& painter, const QRect& plot, const std::vector<int>& hourXs) const
{
    painter.setPen(QPen(kGrid, 1, Qt::DotLine));
    for (int x : hourXs)
        painter.drawLine(x, plot.top(), x, plot.bottom() - 1);
    // Starts one step above the minimum and ends below the maximum, since those two lines would
    // fall on the plot's edges.
    for (int v = m_nYMin + m_nYStep; v < m_nYMax; v += m_nYStep) {
        const int y = plot.bottom() - static_cast<int>(static_cast<float>(v - m_nYMin) * m_fPxPerMm);
        painter.drawLine(plot.left() + 1, y, plot.right(), y);
    }
    QFont name(kTrendFace);
    name.setPointSize(16);
    painter.setFont(name);
    painter.setPen(Qt::black);
    painter.drawText(QRect(plot.left(), plot.top(), plot.width(), 30), Qt::AlignCenter, GetLeadName(m_nLead));
}

void CTrendDlg::DrawValues(QPainter& painter, const QRect& plot) const
{
    const int centre = plot.top() + plot.height() / 2;
    // Stored values are tenths of an axis unit, hence the 0.1: at 20 pixels per unit, 15 rises 30
    // pixels above the centre, level with 1.5 on the axis.
    const auto yOf = [&](int v) { return centre - static_cast<int>(static_cast<float>(v) * m_fPxPerMm * 0.1f); };
    // Above one pixel per minute each minute is at least one pixel wide and gets a filled bar;
    // otherwise several minutes can share a column and each is a vertical line.
    const bool bars = m_fPxPerMinute > 1.0f;
    for (int i = 0; i < m_nMinutes; ++i) {
        const int v = m_values[static_cast<size_t>(i)];
        const int left = m_nOriginX + static_cast<int>(static_cast<float>(i) * m_fPxPerMinute);
        const int right = m_nOriginX + static_cast<int>(static_cast<float>(i + 1) * m_fPxPerMinute);
        // Zero has no height, so it gets a black mark on the centre line instead of a bar.
        if (v == 0) {
            painter.fillRect(QRect(left, centre, bars ? std::max(1, right - left) : 2, 1), Qt::black);
            continue;
        }
        const QColor colour = v > 0 ? kRise : kFall;
        const int y = yOf(v);
        if (bars)
            painter.fillRect(QRect(QPoint(left, std::min(y, centre)), QPoint(right - 1, std::max(y, centre))), colour);
        else {
            painter.setPen(QPen(colour, 1));
            painter.drawLine(left, y, left, centre);
        }
    }
}

void CTrendDlg::DrawCursorTip(QPainter& painter, const QRect& plot) const
{
    // m_nSelMinute is used as an index below, so TipShown has to be false for a minute outside
    // m_values.
    if (!TipShown())
        return;
    // The tip sits to the left of the cursor and is pushed right if it would cross the value axis:
    // a cursor at 131 gives a left edge of -59, moved to 30.
    QRect box(m_nCursorX - 190, plot.top(), 190, 20);
    if (box.left() < plot.left())
        box.moveLeft(plot.left());
    painter.fillRect(box, kTip);
    painter.setFont(TrendFont(10, 600));
    painter.setPen(Qt::black);
    const int v = m_values[static_cast<size_t>(m_nSelMinute)];
    painter.drawText(box, Qt::AlignCenter,
                     QStringLiteral(" ") + ClockText(static_cast<int64_t>(m_nSelMinute) * 60000) +
                         QString::asprintf(" %.1f", static_cast<double>(v) * 0.1));
}
