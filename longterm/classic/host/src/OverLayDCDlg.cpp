/*
 * Draws a chart that lays a record's windows over one another, with their average curve in red on
 * top, and shows it in a dialog. The setters only store what they are given; Draw turns it into
 * axis ranges and pixel scales and paints title, axes and curves into an off-screen bitmap.
 * paintEvent computes nothing and just copies that bitmap to the screen, so a changed value shows
 * only after another Draw. The scale and plot members are shared state: Draw fills them before
 * DrawAxes and DrawCurves read them.
 */
#include <VelmoraEcgLab/OverLayDCDlg.h>

#include <HolterWidgets/UiText.h>
#include <VelmoraZip/Capacity.h>
#include <platform/ui/DeviceContext.h>

#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::ui;

namespace {

constexpr COLORREF kOverlayAxisColour = RGB(0, 40, 99);
constexpr COLORREF kOverlayWindowColour = RGB(149, 151, 254);
constexpr COLORREF kOverlayAverageColour = RGB(255, 0, 0);
constexpr COLORREF kOverlayWhite = RGB(255, 255, 255);
constexpr int kOverlayMinHalfWidth = 5;
// A window of half width h has 2h + 1 points, so this is the largest h whose points still fit in
// kCapacityMaxWindow.
constexpr int kOverlayMaxHalfWidth = (kCapacityMaxWindow - 1) / 2;
// Limits the top of the y axis: a largest value of 5000 still gives an axis of 0 to 3000.
constexpr int kOverlayLargestCap = 3000;

// The title text with its two numbers put in, in order: each "%d" takes the next number and
// "%%" stands for "%"; the language text never acts as a format of its own.
QString OverlayTitleText(const QString& format, int first, int second)
{
    QString out;
    const int numbers[2] = {first, second};
    int used = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            // With 12 and 345, "%d/%d 100%%" becomes "12/345 100%". A third "%d" finds no number
            // left and is copied as it stands, as is a lone "%" at the end.
            if (format[i + 1] == QLatin1Char('d') && used < 2) {
                out += QString::number(numbers[used++]);
                ++i;
                continue;
            }
            if (format[i + 1] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace

COverLayDCDlg::COverLayDCDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_OVERLAY_DC, parent) {}

COverLayDCDlg::~COverLayDCDlg() = default;

// Keeps the pointers without copying the data, so the average, the row table and the rows must
// outlive every Draw that uses them. The table needs windowCount entries, and each non-null row at
// least 2 * halfWidth + 1 values.
void COverLayDCDlg::SetData(int halfWidth, const DcAcResult* average, const int32_t* const* windows, int windowCount)
{
    m_nHalfWidth = halfWidth;
    m_pAverage = average;
    m_pWindows = windows;
    m_nWindowCount = std::max(0, windowCount);
}

void COverLayDCDlg::SetRange(int smallest, int largest)
{
    m_nSmallest = smallest;
    m_nLargest = largest;
}

void COverLayDCDlg::SetExtraValue(int value) { m_nExtra = value; }

// The first number of the title; the second is the average's anchor count.
void COverLayDCDlg::SetTitleValue(int value) { m_nTitle = value; }

// Null until a Draw has got as far as creating the bitmap.
const QImage* COverLayDCDlg::Picture() const { return m_memory ? m_memory->Bitmap() : nullptr; }

QString COverLayDCDlg::AxisLabel(double value)
{
    if (std::fabs(value) < 1e-6)
        return QString::number(0);
    return QString::asprintf("%g", value);
}

void COverLayDCDlg::CalcDeviceScale(CDC* dc)
{
    // 100 x 100 device units in HIMETRIC (0.01 mm) give the pixels per millimetre.
    const int dpiX = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
    const int dpiY = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // The lower bound of 1 keeps the divisions below from dividing by zero. At 96 dpi, 100 pixels
    // are about 2646 HIMETRIC units, which gives about 3.78 pixels per millimetre.
    const int himetricX = std::max(1, PixelsToHimetric(100, dpiX > 0 ? dpiX : 96));
    const int himetricY = std::max(1, PixelsToHimetric(100, dpiY > 0 ? dpiY : 96));
    m_dPxPerMmX = 100.0 / himetricX * 100.0;
    m_dPxPerMmY = 100.0 / himetricY * 100.0;
    // A tenth of a millimetre in pixels, the unit for pen widths and tick lengths.
    m_fLineUnit = static_cast<float>(m_dPxPerMmX / 10.0);
    m_nDpiY = dpiY > 0 ? dpiY : 96;
}

// The cast drops the fraction: at 96 dpi, 15 mm is about 56.7 pixels and becomes 56.
int COverLayDCDlg::MmX(double mm) const { return static_cast<int>(mm * m_dPxPerMmX); }

int COverLayDCDlg::MmY(double mm) const { return static_cast<int>(mm * m_dPxPerMmY); }

// Uses the resolution stored by CalcDeviceScale, which therefore has to run first.
LogFont COverLayDCDlg::CreateFontPt(int points) const
{
    LogFont font;
    font.Height = FontHeightForPoints(points, m_nDpiY);
    font.Weight = FW_SEMIBOLD;
    font.Face = QStringLiteral("微软雅黑");
    return font;
}

void COverLayDCDlg::Draw(const RECT& client, CDC* dc)
{
    // The x tick step is h / 5: below 5 it would be 0 and the tick loop would never end; above
    // 40 the windows would reach past the record's curve.
    if (m_nHalfWidth < kOverlayMinHalfWidth || m_nHalfWidth > kOverlayMaxHalfWidth)
        return;
    CalcDeviceScale(dc);
    m_plot = RECT{client.left + MmX(15), client.top + MmY(10), client.right - MmX(2), client.bottom - MmY(6)};
    m_fXMin = static_cast<float>(-m_nHalfWidth);
    m_fXMax = static_cast<float>(m_nHalfWidth);
    // Integer division keeps the labels whole: h = 20 gives steps of 4 from -20 to 20, while h =
    // 16 gives steps of 3, so its last label is 14.
    m_fXStep = static_cast<float>(m_nHalfWidth / 5);
    if (m_nLargest == 0)
        return;
    const int v = std::min(m_nLargest, kOverlayLargestCap);
    // Rounds up to the next hundred, so 1234 gives an axis up to 1300 with a step of 260. A
    // multiple of 100 always divides evenly by 5.
    const int yMax = static_cast<int>(std::ceil(v / 100.0)) * 100;
    m_fYMin = 0;
    m_fYMax = static_cast<float>(yMax);
    m_fYStep = static_cast<float>(yMax / 5);
    // A negative largest value ends here, since its step comes out as zero or less.
    if (m_fYStep <= 0 || client.right <= 0 || client.bottom <= 0)
        return;

    // Sized from right and bottom, not from width and height, because drawing uses the client
    // coordinates unshifted. Later calls reuse the bitmap, so the fill below has to wipe the
    // previous picture.
    if (!m_memory)
        m_memory = CDC::CreateMemory(dc, client.right, client.bottom);
    if (!m_memory || !m_memory->IsValid())
        return;
    CDC* memory = m_memory.get();
    memory->SetTextColor(RGB(0, 0, 0));
    memory->FillSolidRect(client, kOverlayWhite);

    const int anchors = m_pAverage != nullptr ? std::max(0, m_pAverage->anchorCount) : 0;
    const LogFont previousFont = memory->SelectFont(CreateFontPt(8));
    RECT titleRect = client;
    memory->DrawText(OverlayTitleText(holter_ui::Text(IDS_OVERLAY_DC_TITLE), m_nTitle, anchors), titleRect,
                     DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    memory->SelectFont(CreateFontPt(7));
    RECT labelRect{client.left, client.top, client.right, m_plot.top - MmY(1)};
    memory->DrawText(holter_ui::Text(IDS_OVERLAY_DC_LABEL), labelRect,
                     DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);

    m_fXScale = static_cast<float>(m_plot.right - m_plot.left) / (m_fXMax - m_fXMin);
    m_fYScale = static_cast<float>(m_plot.bottom - m_plot.top) / (m_fYMax - m_fYMin);

    DrawAxes(memory);
    m_nWindowsDrawn = 0;
    // DrawCurves reads both pointers unchecked. Without data the picture still gets its title and
    // axes.
    if (m_nHalfWidth != 0 && m_pAverage != nullptr && m_pWindows != nullptr)
        DrawCurves(memory);
    memory->SelectFont(previousFont);
}

void COverLayDCDlg::DrawAxes(CDC* dc)
{
    const LogFont previousFont = dc->SelectFont(CreateFontPt(7));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousText = dc->SetTextColor(kOverlayAxisColour);
    const LogPen previousPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(3 * m_fLineUnit), kOverlayAxisColour});
    const int left = m_plot.left, top = m_plot.top, right = m_plot.right, bottom = m_plot.bottom;
    const int tick = static_cast<int>(10 * m_fLineUnit);

    dc->MoveTo(left, bottom);
    dc->LineTo(left, top);
    float value = m_fXMin;
    float accumulated = 0;
    for (int x = left; x <= right;) {
        dc->MoveTo(x, bottom);
        dc->LineTo(x, bottom + tick);
        RECT label{x - MmX(4), bottom + MmY(1), x + MmX(4), bottom + MmY(8)};
        // The plot leaves only 2 mm on its right, but a centred label box reaches 4 mm past its
        // tick, so at the right edge the box is moved inwards.
        if (x >= right)
            label = RECT{right - MmX(8), label.top, right, label.bottom};
        dc->DrawText(AxisLabel(value), label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        value += m_fXStep;
        accumulated += m_fXScale * m_fXStep;
        // Each position is recomputed from the unrounded sum, so the fractions cut off by the cast
        // don't add up from tick to tick.
        x = left + static_cast<int>(accumulated);
    }

    dc->MoveTo(left, bottom);
    dc->LineTo(right, bottom);
    value = m_fYMin;
    accumulated = 0;
    for (int y = bottom; y >= top;) {
        dc->MoveTo(left - MmX(1), y);
        dc->LineTo(left, y);
        RECT label{left - MmX(15), y - MmY(2), left - MmX(1), y + MmY(2)};
        dc->DrawText(AxisLabel(value), label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        value += m_fYStep;
        accumulated += m_fYScale * m_fYStep;
        y = bottom - static_cast<int>(accumulated);
    }

    dc->SelectPen(previousPen);
    dc->SetTextColor(previousText);
    dc->SetBkMode(previousMode);
    dc->SelectFont(previousFont);
}

void COverLayDCDlg::DrawCurves(CDC* dc)
{
    const int h = m_nHalfWidth;
    const int bottom = m_plot.bottom;
    const int x0 = m_plot.left + MmX(0.5);
    // Index j runs from 0 to 2h and stands for the axis value j - h, so j = h is the anchor in the
    // middle.
    auto pointX = [&](int j) { return static_cast<int>(x0 + m_fXScale * j); };
    auto pointY = [&](double value) { return static_cast<int>(bottom - value * m_fYScale); };
    const LogPen windowPen{PS_SOLID, 1, kOverlayWindowColour};
    const LogPen anchorPen{PS_SOLID, static_cast<int>(3 * m_fLineUnit), kOverlayAxisColour};
    const LogPen previousPen = dc->SelectPen(windowPen);

    // As many windows as the record has anchors, but never more than were handed over.
    const int windows = std::min(std::max(0, m_pAverage->anchorCount), m_nWindowCount);
    for (int i = 0; i < windows; ++i) {
        const int32_t* row = m_pWindows[i];
        // A missing row is skipped and not counted in m_nWindowsDrawn.
        if (row == nullptr)
            continue;
        for (int j = 0; j <= 2 * h; ++j) {
            const int x = pointX(j), y = pointY(row[j]);
            if (j == 0)
                dc->MoveTo(x, y);
            else
                dc->LineTo(x, y);
            // The vertical anchor line interrupts the window's curve. The window pen and the
            // position must both be restored, or the next segment would start at the top of the
            // plot in the anchor pen.
            if (j == h) {
                dc->SelectPen(anchorPen);
                dc->MoveTo(x, bottom);
                dc->LineTo(x, m_plot.top);
                dc->SelectPen(windowPen);
                dc->MoveTo(x, y);
            }
        }
        ++m_nWindowsDrawn;
    }

    dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(3 * m_fLineUnit), kOverlayAverageColour});
    const float* curve = m_pAverage->curve;
    dc->MoveTo(pointX(0), pointY(curve[0]));
    for (int j = 1; j <= 2 * h; ++j) {
        // Zero entries are left out and the line bridges them: 800, 0, 820 is drawn straight from
        // the first point to the third. The starting point is used even when it is zero.
        if (curve[j] != 0.0f)
            dc->LineTo(pointX(j), pointY(curve[j]));
    }
    dc->SelectPen(previousPen);
}

void COverLayDCDlg::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    // Before the first bitmap exists only the base class's painting shows; when a later Draw
    // returns before its fill, the last picture stays.
    if (!m_memory)
        return;
    // The client rectangle from the off-screen picture.
    DeviceContext screen(this);
    if (screen.IsValid())
        screen.BitBlt(0, 0, width(), height(), *m_memory, 0, 0, SRCCOPY);
}
