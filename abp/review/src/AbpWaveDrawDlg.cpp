// The reading wave view of the measurement list: the cuff oscillation on a 30-second axis with the
// SYS, MAP and DIA marks, which the physician drags along the wave.
#include <VelmoraAbpMajor/AbpWaveDlg.h>
#include <VelmoraAbpMajor/AbpDrawWave.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

namespace ui = platform::ui;

constexpr COLORREF kWaveViewSys = RGB(142, 89, 240);
constexpr COLORREF kWaveViewMap = RGB(0, 108, 255);
constexpr COLORREF kWaveViewDia = RGB(255, 0, 255);
constexpr COLORREF kWaveViewWave = RGB(255, 0, 0);
constexpr unsigned kWaveViewNumber = 51571;
constexpr unsigned kWaveViewColon = 51613;
constexpr unsigned kWaveViewRising = 51660;

ui::LogFont WaveViewFont()
{
    ui::LogFont font;
    font.Face = QStringLiteral("微软雅黑");  // height 0: the font mapper's default height
    return font;
}

// Half open: left and top belong to the rectangle, right and bottom do not. A mark with left 200
// and right 202 is hit at x 200 and 201 only.
bool WaveViewInside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CAbpWaveDrawDlg::CAbpWaveDrawDlg(CAbpWaveDlg* page) : CVelmoraBaseWnd(0, page), m_page(page)
{
    // Qt does not clear an opaque widget before painting, so paintEvent must cover the whole area
    // with the background picture. Mouse tracking sends moves without a button held, which
    // OnMouseMove needs to change the cursor over a mark.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_initialised = true;
}

CAbpWaveDrawDlg::~CAbpWaveDrawDlg() = default;

// Points into the page's own list, so a drag that writes through it changes the page's reading.
// The index is checked at every call because the list belongs to the page; null means that no
// reading is selected. The pointer must not be kept across a change of the list.
SAbpBpInfo* CAbpWaveDrawDlg::Reading() const
{
    if (m_reading < 0 || static_cast<std::size_t>(m_reading) >= m_page->m_readings.size())
        return nullptr;
    return &m_page->m_readings[static_cast<std::size_t>(m_reading)];
}

QString CAbpWaveDrawDlg::GainLabel(int gain)
{
    switch (gain) {
    case 1:
        return QStringLiteral("1/4");
    case 2:
        return QStringLiteral("2/4");
    case 4:
        return QStringLiteral("1");
    case 8:
        return QStringLiteral("2");
    case 16:
        return QStringLiteral("4");
    case 32:
        return QStringLiteral("6");
    default:
        return QStringLiteral("8");
    }
}

bool CAbpWaveDrawDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_WAVE_VIEW) {
        OnWaveCommand(static_cast<int>(wParam), static_cast<int>(lParam));
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CAbpWaveDrawDlg::OnWaveCommand(int command, int row)
{
    // The gain is doubled below 64 and halved above 1, so 32 goes to 64 and stays there. Any other
    // command just shows the row at the gain in force.
    if (command == kAbpWaveGainUp && m_gain < 64)
        m_gain *= 2;
    else if (command == kAbpWaveGainDown && m_gain > 1)
        m_gain /= 2;
    m_row = row;
    // m_row is the line of the list, used for its cells and the shown number; m_reading is the
    // index behind it in m_readings. The two can differ, so the row is looked up in
    // m_rowToReading.
    m_reading = -1;
    if (row >= 0 && static_cast<std::size_t>(row) < m_page->m_rowToReading.size())
        m_reading = static_cast<int>(m_page->m_rowToReading[static_cast<std::size_t>(row)]);
    else
        m_row = -1;  // a row the list does not have shows nothing
    RebuildBackground();
    update();
}

void CAbpWaveDrawDlg::KeepSamplesOf(int reading)
{
    const std::string& file = m_page->m_recordInfo.DataFilePath;
    // The samples are read once for each reading and data file, so a new gain or size does not
    // fetch them again. The file is part of the key because the same index names another wave in
    // another recording.
    if (reading == m_samplesReading && file == m_samplesFile)
        return;
    m_wave.clear();
    m_pressure.clear();
    m_samplesReading = reading;
    m_samplesFile = file;
    // With -1 both vectors stay empty; an empty m_pressure also keeps the mouse handlers from
    // starting or carrying on a drag.
    if (reading < 0)
        return;
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    data->GetWave(m_wave, reading);
    data->GetPressureData(m_pressure, reading);
}

void CAbpWaveDrawDlg::RebuildBackground()
{
    const RECT r{0, 0, std::max(1, width()), std::max(1, height())};
    m_bmpBackground = QImage(r.right, r.bottom, QImage::Format_RGB32);
    ui::DeviceContext dc(&m_bmpBackground);
    dc.FillSolidRect(r, RGB(255, 255, 255));
    dc.SetBkMode(ui::TRANSPARENT);
    // Whole pixels for each second, with 100 pixels kept free at the sides: a width of 1000 gives
    // 900 / 30 = 30, so the axis runs from x 20 to 920. A width under 130 gives no positive scale,
    // which PositionAt allows for.
    m_pixelsPerSecond = (r.right - 2 * r.left - 100) / 30;
    m_axisLeft = r.left + 20;
    m_axisY = r.bottom - 25;
    m_axisRight = m_axisLeft + 30 * m_pixelsPerSecond;
    const float pixelsPerSample = static_cast<float>(m_pixelsPerSecond) / static_cast<float>(m_samplesPerSecond);
    for (RECT* mark : {&m_rcSys, &m_rcMap, &m_rcDia}) {
        mark->top = r.top + 10;
        mark->bottom = r.bottom - 26;
    }
    dc.SelectPen(ui::LogPen{ui::PS_SOLID, 1, RGB(0, 0, 0)});
    dc.SelectFont(WaveViewFont());
    dc.SetTextColor(RGB(0, 0, 0));
    dc.MoveTo(m_axisLeft, m_axisY);
    dc.LineTo(m_axisRight, m_axisY);
    for (int k = 0; k <= 6; ++k) {
        const int x = m_axisLeft + 5 * k * m_pixelsPerSecond;
        dc.MoveTo(x, m_axisY);
        dc.LineTo(x, m_axisY + 4);
        dc.TextOut(x, m_axisY + 4, QStringLiteral("%1s").arg(5 * k));
    }

    m_sampleCount = 0;
    const SAbpBpInfo* reading = Reading();
    KeepSamplesOf(m_row >= 0 && reading != nullptr ? m_reading : -1);
    if (m_row >= 0 && reading != nullptr) {
        const std::vector<short>& wave = m_wave;
        const int n = static_cast<int>(wave.size());
        m_sampleCount = n;
        // A stored position counts from the other end of the drawn wave: with 1000 samples,
        // position 0 belongs to drawn sample 999 at the right and position 999 to sample 0 at the
        // axis start. PositionAt turns x back the same way.
        const auto markAt = [&](RECT& mark, int p) {
            mark.left = static_cast<int>(static_cast<float>(n - p - 1) * pixelsPerSample + static_cast<float>(m_axisLeft));
            mark.right = mark.left + 2;
        };
        markAt(m_rcSys, reading->sysIndex);
        markAt(m_rcMap, reading->mapIndex);
        markAt(m_rcDia, reading->diaIndex);
        if (n > 1) {
            short max = 0;
            short min = 0;
            CAbpDrawWave::GetWaveRange(wave, max, min);
            const int yMid = (r.bottom - 25) / 2 + r.top;
            std::vector<POINT> line(static_cast<std::size_t>(n));
            // No sample inside the band, or a half range too small for the scale: a flat line.
            const bool inBand = max >= min;
            const int mid = inBand ? static_cast<short>(min + (max - min) / 2) : 0;
            const int quarter = yMid / 2;
            // The divisor scales the wave to the height: with yMid 200, quarter 100 and samples
            // from -1000 to 1000, mid is 0 and d is 500 * 16 / 100 = 80. The peak then rises 1000
            // * 4 / 80 = 50 pixels at gain 4, and the full 200 at gain 16.
            const int d = inBand && quarter != 0 ? (((max - mid) / 2) * 16) / quarter : 0;
            for (int i = 0; i < n; ++i) {
                line[static_cast<std::size_t>(i)].x =
                    static_cast<int>(static_cast<float>(i) * pixelsPerSample + static_cast<float>(m_axisLeft));
                double y = yMid;
                if (d != 0)
                    y = yMid - static_cast<double>(wave[static_cast<std::size_t>(i)] - mid) * m_gain / d;
                // Samples outside the band take no part in the range, so they can land far off;
                // the clamp keeps the conversion to int defined.
                line[static_cast<std::size_t>(i)].y = static_cast<int>(std::clamp(y, -1.0e6, 1.0e6));
            }
            dc.SelectPen(ui::LogPen{ui::PS_SOLID, 1, kWaveViewWave});
            dc.Polyline(line.data(), n);
            dc.SelectPen(ui::LogPen{ui::PS_SOLID, 1, RGB(0, 0, 0)});
        }
    }

    // The arrow points left: the cuff pressure rises towards the start of the stored wave.
    const int e = r.bottom - 50;
    dc.MoveTo(m_axisRight, e);
    dc.LineTo(m_axisRight - 150, e);
    dc.MoveTo(m_axisRight - 150, e);
    dc.LineTo(m_axisRight - 145, e - 5);
    dc.MoveTo(m_axisRight - 150, e);
    dc.LineTo(m_axisRight - 145, e + 5);
    dc.TextOut(m_axisRight - 140, e - 30, AbpText(kWaveViewRising));
}

void CAbpWaveDrawDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_initialised)
        RebuildBackground();
}

// The picture holds what stays the same during a drag; marks and values are painted over it each
// time, so a drag needs an update and no rebuild.
void CAbpWaveDrawDlg::paintEvent(QPaintEvent*)
{
    ui::DeviceContext dc(this);
    if (m_bmpBackground.size() != size())
        RebuildBackground();
    dc.DrawImage(RECT{0, 0, width(), height()}, m_bmpBackground);
    dc.SetBkMode(ui::TRANSPARENT);
    dc.SelectFont(WaveViewFont());
    const SAbpBpInfo* reading = Reading();
    if (m_row < 0 || reading == nullptr)
        return;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(10, 10, GainLabel(m_gain));
    if (!AbpReadingSuccessful(*reading))
        return;
    if (reading->exclusion == kAbpExcludeNone) {
        for (const auto& [mark, colour] : {std::pair{m_rcSys, kWaveViewSys}, std::pair{m_rcMap, kWaveViewMap},
                                           std::pair{m_rcDia, kWaveViewDia}}) {
            dc.SelectPen(ui::LogPen{ui::PS_SOLID, 1, colour});
            dc.MoveTo(mark.left, mark.top);
            dc.LineTo(mark.left, mark.bottom);
        }
    }
    // An excluded group shows dots instead of numbers: pressures survive an excluded rate and the
    // rate survives excluded pressures, while the other exclusions hide both.
    const bool pressures = reading->exclusion == kAbpExcludeNone || reading->exclusion == kAbpExcludeRate;
    const bool rate = reading->exclusion == kAbpExcludeNone || reading->exclusion == kAbpExcludePressure;
    const QString none = QStringLiteral("...");
    const struct {
        QString text;
        COLORREF colour;
    } lines[] = {
        {AbpText(kWaveViewNumber) + AbpText(kWaveViewColon) + QString::number(m_row + 1), RGB(0, 0, 0)},
        {QStringLiteral("HR:") + (rate ? QString::number(reading->heartRate) : none), RGB(0, 0, 0)},
        {QStringLiteral("SYS:") + (pressures ? QString::number(reading->sys) : none), kWaveViewSys},
        {QStringLiteral("MAP:") + (pressures ? QString::number(reading->map) : none), kWaveViewMap},
        {QStringLiteral("DIA:") + (pressures ? QString::number(reading->dia) : none), kWaveViewDia},
    };
    int y = 10;
    for (const auto& line : lines) {
        const SIZE extent = dc.GetTextExtent(line.text);
        dc.SetTextColor(line.colour);
        dc.TextOut(width() - 150, y, line.text);
        y += extent.cy + 3;
    }
}

int CAbpWaveDrawDlg::PositionAt(int x) const
{
    // Samples per pixel in floating point: the integer quotient is 0 or 1 and made marks jump.
    const double samplesPerPixel =
        m_pixelsPerSecond > 0 ? static_cast<double>(m_samplesPerSecond) / m_pixelsPerSecond : 0.0;
    // The inverse of the mark placement. With 1000 samples, 30 pixels and 120 samples a second
    // there are 4 samples to a pixel, so an x 100 pixels right of the axis start gives 999 - 400 =
    // 599. A scale of 0 gives the last sample for any x.
    const double p = std::trunc(m_sampleCount - 1 - samplesPerPixel * (x - m_axisLeft));
    // A position must name a pressure byte: outside them it is the nearest one.
    const double last = static_cast<double>(m_pressure.size()) - 1;
    // With no pressures the result is 0, so callers must check that m_pressure is not empty before
    // they index with it.
    return static_cast<int>(std::clamp(p, 0.0, std::max(0.0, last)));
}

void CAbpWaveDrawDlg::mousePressEvent(QMouseEvent* event)
{
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    const SAbpBpInfo* reading = Reading();
    if (event->button() == Qt::LeftButton && reading != nullptr && AbpReadingSuccessful(*reading) &&
        (reading->exclusion == kAbpExcludeNone || reading->exclusion == kAbpExcludeRate) && !m_pressure.empty()) {
        // Where rectangles overlap the first test wins: SYS, then DIA, then MAP. The mode 1, 2 or
        // 3 stays until a button is released.
        if (WaveViewInside(m_rcSys, x, y))
            m_dragMode = 1;
        else if (WaveViewInside(m_rcDia, x, y))
            m_dragMode = 3;
        else if (WaveViewInside(m_rcMap, x, y))
            m_dragMode = 2;
    }
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CAbpWaveDrawDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragMode = 0;
    CVelmoraBaseWnd::mouseReleaseEvent(event);
}

void CAbpWaveDrawDlg::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    CVelmoraBaseWnd::mouseMoveEvent(event);
}

void CAbpWaveDrawDlg::OnMouseMove(int x, int y)
{
    SAbpBpInfo* reading = Reading();
    if (reading == nullptr)
        return;
    const bool draggable = reading->exclusion == kAbpExcludeNone || reading->exclusion == kAbpExcludeRate;
    const bool overMark = WaveViewInside(m_rcSys, x, y) || WaveViewInside(m_rcMap, x, y) || WaveViewInside(m_rcDia, x, y);
    if (m_dragMode != 0 || (draggable && overMark))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
    if (m_dragMode == 0 || m_pressure.empty())
        return;
    const auto position = static_cast<int16_t>(PositionAt(x));
    // The stored samples are offsets: base 20 and sample 100 give 120.
    const int16_t value = static_cast<int16_t>(reading->pressureBase + m_pressure[static_cast<std::size_t>(position)]);
    CAbpWaveDlg& page = *m_page;
    bool changed = false;
    // The marks keep their order along the wave: SYS before MAP before DIA in file order. The
    // wave is drawn last sample first, so SYS normally stands right of MAP and DIA left of it;
    // each mark moves between its neighbour and its end of the wave (the first or the last
    // pressure byte).
    const int waveRight =
        m_axisLeft + (m_samplesPerSecond > 0 ? m_sampleCount * m_pixelsPerSecond / m_samplesPerSecond : 0);
    // Chooses which set of bounds applies below; in the usual arrangement it is false.
    const bool sysLeft = m_rcSys.left < m_rcMap.left;
    // A mark moved to x: its rectangle, position and pressure, and the list cell of the value.
    const auto move = [&](RECT& mark, int16_t& index, int16_t& pressure, int column, int which) {
        mark.left = x;
        mark.right = x + 2;
        index = position;
        pressure = value;
        // `pressure` refers to reading->sys or reading->dia here, so the pulse pressure must be
        // taken after the assignment: 130 and 80 give 50. MAP passes 0 and leaves it alone.
        if (which != 0)
            reading->pulsePressure = static_cast<int16_t>(reading->sys - reading->dia);
        if (QTableWidgetItem* item = page.List()->item(m_row, column))
            item->setText(which != 0 ? page.PressureText(*reading, which) : QString::number(pressure));
        changed = true;
    };
    // A position out of bounds is ignored rather than clamped: the mark waits at its last place.
    // With MAP at x 300 and the wave ending at 500, SYS in the usual arrangement accepts 301 to
    // 500.
    switch (m_dragMode) {
    case 1:
        if (sysLeft ? (x >= m_axisLeft && x < m_rcMap.left) : (x > m_rcMap.left && x <= waveRight))
            move(m_rcSys, reading->sysIndex, reading->sys, page.m_colSys, 1);
        break;
    case 2:
        if (sysLeft ? (x >= m_rcSys.left && x < m_rcDia.left) : (x > m_rcDia.left && x < m_rcSys.left))
            move(m_rcMap, reading->mapIndex, reading->map, page.m_colMap, 0);
        break;
    case 3:
        if (sysLeft ? (x >= m_rcMap.left && x <= waveRight) : (x >= m_axisLeft && x < m_rcMap.left))
            move(m_rcDia, reading->diaIndex, reading->dia, page.m_colDia, 2);
        break;
    default:
        break;
    }
    // Hovering and refused moves end here, so they do not set the page's modified state.
    if (!changed)
        return;
    if (QTableWidgetItem* item = page.List()->item(m_row, page.m_colPulse); item != nullptr && m_dragMode != 2)
        item->setText(QString::number(reading->pulsePressure));
    page.m_modifyState = 1;
    update();
}
