/*
 * Draws the spectra of all segments as one oblique stack: frequency runs to the right, power
 * upwards, and time from the lower right of the front face towards the upper right. A segment's
 * index shifts its curve along the time axis by a fixed amount, and white faces under the nearer
 * curves hide the farther ones. The chart reuses the base class's painting and replaces the data
 * scan, scales and layout. A host window places a Welch and an AR chart next to each other.
 */
#include <HolterRhythm/DlgHRVPSDWave3D.h>

#include "RhythmDrawing.h"

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace {

constexpr int64_t kHourMs = 3600000;
constexpr COLORREF kHRVPSDWave3DCurveColour = RGB(0, 0, 255);

// Three fifths of the width without the margins of 60 and 30 go to the front face, the rest to the
// slant of the time axis: a width of 1090 gives 600 and 400.
int FrontWidth(int clientWidth)
{
    return (clientWidth - 90) * 3 / 5;
}

}  // namespace

CDlgHRVPSDWave3D::CDlgHRVPSDWave3D() : CDlgHRVPSDWave(IDD_HRV_PSD_3D) {}

CDlgHRVPSDWave3D::~CDlgHRVPSDWave3D() = default;

void CDlgHRVPSDWave3D::InitCoordinate()
{
    CDlgHRVPSDWave::InitCoordinate();
}

void CDlgHRVPSDWave3D::CalcScale()
{
    const int w = width(), h = height();
    const int front = FrontWidth(w);
    if (m_fXMax != m_fXMin)
        m_fXScale = static_cast<float>(front) / (m_fXMax - m_fXMin);
    // A third of the chart height is for power, the rest for the climb of the time axis. At a
    // height of 680 the depth is 200 and the axis climbs from 640 to 240, which leaves the
    // rearmost curve its full 200 pixels below the top margin of 40.
    const int depth = (h - 80) / 3;
    m_nTimeStartX = 60 + front;
    m_nTimeStartY = h - 40;
    m_nTimeEndX = w - 30;
    m_nTimeEndY = depth + 40;
    if (m_nYMax != m_nYMin)
        m_fYScale = static_cast<float>(depth) / static_cast<float>(m_nYMax - m_nYMin);
    // These are kept as fractions, since whole pixels per segment would add up to a large error
    // over a day.
    m_fSegmentDx = static_cast<float>(w - 30 - m_nTimeStartX) / kHrvSegmentsPerDay;
    m_fSegmentDy = static_cast<float>(m_nTimeStartY - m_nTimeEndY) / kHrvSegmentsPerDay;
}

// Takes the highest peak of all segments, so that the curves share one y range and can be
// compared. It sets the range but not the pixel scale; on creation that follows when Place sizes
// the window and the resize runs CalcScale.
void CDlgHRVPSDWave3D::InitData()
{
    CHolterVectorData<HHRV_Out_Parameter>* results = CHolterDataManager::GetInstance()->GetHRVRst();
    if (results == nullptr || results->GetSize() == 0)
        return;
    int largest = 0;
    for (int s = 0; s < results->GetSize(); ++s) {
        HHRV_Out_Parameter* r = nullptr;
        if (!results->GetAt(s, nullptr, &r) || r == nullptr)
            continue;
        const float power = m_nSpectrum == HRV_SPECTRUM_WELCH ? r->Fredomain.Welch.PSDMax : r->Fredomain.AR.PSDMax;
        if (power > static_cast<float>(largest))
            largest = static_cast<int>(std::lround(power));
    }
    const SHrvAxis axis = HrvRoundedAxis(largest, m_nYMin);
    m_nYMax = axis.max;
    m_nYStep = axis.step;
}

void CDlgHRVPSDWave3D::DrawCoordinate(DeviceContext* dc, RECT* rect)
{
    const RECT c = *rect;
    dc->FillSolidRect(c, rhythm::kWhite);
    // The frequency and power axes of the front face.
    DrawAxes(dc, RECT{c.left, c.bottom - (c.bottom - c.top) / 3, m_nTimeStartX, c.bottom},
             static_cast<float>(m_nYMin), static_cast<float>(m_nYStep), false);

    // DrawAxes has put back the state it found, so the pen, font and text settings are selected
    // again for the time axis.
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 7));
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(m_nTimeStartX, m_nTimeStartY);
    dc->LineTo(m_nTimeEndX, m_nTimeEndY);
    // Hour marks from the recording's begin time along the time axis, up to its end.
    CVelmoraDateTime begin;
    if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
        patient->GetBeginTime(begin);
    // One hour is twelve segment steps, that is, five minutes for a segment.
    const float dx = 12 * m_fSegmentDx, dy = 12 * m_fSegmentDy;
    // The mark for hour 0 is drawn even if the axis has no length; otherwise the loop ends once a
    // mark passes the end of the axis.
    for (int hour = 0; dx > 0 || dy > 0 || hour == 0; ++hour) {
        const int x = m_nTimeStartX + static_cast<int>(static_cast<float>(hour) * dx);
        const int y = m_nTimeStartY - static_cast<int>(static_cast<float>(hour) * dy);
        if (x > m_nTimeEndX || y < m_nTimeEndY)
            break;
        dc->MoveTo(x, y);
        dc->LineTo(x + 3, y);
        // The constant is 64 bits wide, so the product is too. Labels show the time of day and
        // wrap at midnight: a start at 22:30 has 00:30 at the second mark.
        const int64_t at = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), hour * kHourMs);
        RECT label{x + 5, y - 10, x + 35, y + 10};
        dc->DrawText(QString::fromStdString(CVelmoraDateTime(at, 0).Format("%H:%M", nullptr)), label,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (dx <= 0 && dy <= 0)
            break;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

void CDlgHRVPSDWave3D::DrawWave(DeviceContext* dc, RECT* rect)
{
    CHolterVectorData<HHRV_Out_Parameter>* results = CHolterDataManager::GetInstance()->GetHRVRst();
    if (results == nullptr || results->GetSize() == 0)
        return;
    const RECT c = *rect;
    const LogPen curvePen = rhythm::Pen(PS_SOLID, kHRVPSDWave3DCurveColour);
    const LogPen oldPen = dc->SelectPen(curvePen);
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_SOLID, rhythm::kWhite});
    // From the back to the front, so that each curve erases what lies behind it. Segment 0 is
    // drawn as well: a recording of one segment shows its curve.
    for (int s = results->GetSize() - 1; s >= 0; --s) {
        HHRV_Out_Parameter* r = nullptr;
        if (!results->GetAt(s, nullptr, &r) || r == nullptr)
            continue;
        const HHRV_Spectrum_para& spectrum = m_nSpectrum == HRV_SPECTRUM_WELCH ? r->Fredomain.Welch : r->Fredomain.AR;
        const int count = std::clamp(spectrum.Count, 0, kHrvSpectrumPoints);
        // A single point has no stretch to draw.
        if (count <= 1)
            continue;
        const float sx = static_cast<float>(s) * m_fSegmentDx, sy = static_cast<float>(s) * m_fSegmentDy;
        // The foot of this segment's curve, raised by its shift; the white faces reach down to
        // here and not to the chart's bottom.
        const int base = c.bottom - static_cast<int>(sy);
        const float left = static_cast<float>(c.left), bottom = static_cast<float>(c.bottom);
        const auto X = [&](int j) { return static_cast<int>(left + spectrum.Freq[j] * m_fXScale + sx); };
        const auto Y = [&](int j) { return static_cast<int>(bottom - spectrum.PSD[j] * m_fYScale - sy); };
        int px = X(0), py = Y(0);
        bool pending = false;
        int pendingY = 0;
        dc->MoveTo(px, py);
        for (int j = 1; j < count; ++j) {
            const int x = X(j), y = Y(j);
            // A face is filled where the curve moves right and at least one end lies above the
            // foot. Its upper edge stays one pixel below the curve: from (100, 450) to (102, 440)
            // with the foot at 500 it runs through (100, 451) and (102, 441).
            if (px < x && (py + 1 < base || y + 1 < base)) {
                const POINT face[4] = {{px, base}, {px, py + 1}, {x, y + 1}, {x, base}};
                // Without the null pen the polygon would get a blue outline.
                dc->SelectPen(LogPen{PS_NULL, 1, rhythm::kWhite});
                dc->Polygon(face, 4);
                dc->SelectPen(curvePen);
                if (pending) {
                    dc->MoveTo(px, py);
                    dc->LineTo(px, pendingY);
                    pending = false;
                }
                // Back to the previous point, so that the stretch to this one is drawn.
                dc->MoveTo(px, py);
            } else if (px == x && py < y) {
                // Points in the same pixel column have no face between them. A drop there is
                // noted, and its vertical stroke is drawn again after the next face is filled.
                pending = true;
                pendingY = py;
            }
            dc->LineTo(x, y);
            px = x, py = y;
        }
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

// Empty because the chart takes the full height here; the base table would print one segment's
// values across it.
void CDlgHRVPSDWave3D::DrawParam(DeviceContext*, RECT*) {}

RECT CDlgHRVPSDWave3D::ChartRect(const RECT& client) const
{
    // The margins must agree with the constants in CalcScale, which places the time axis by them.
    return RECT{client.left + 60, client.top + 40, client.right - 30, client.bottom - 40};
}

POINT CDlgHRVPSDWave3D::YCaptionOrigin(const RECT& client) const
{
    return POINT{client.left, client.bottom - 80};
}

RECT CDlgHRVPSDWave3D::XCaptionRect(const RECT& client) const
{
    return RECT{client.left + 50, client.bottom - 20, client.left + 50 + FrontWidth(client.right - client.left),
                client.bottom};
}

CDlgHRVPSD3DWaveMain::CDlgHRVPSD3DWaveMain() : CHrvView(IDD_HRV_PSD_3D_MAIN)
{
}

CDlgHRVPSD3DWaveMain::~CDlgHRVPSD3DWaveMain() = default;

void CDlgHRVPSD3DWaveMain::OnCreate()
{
    CreateSubWnd();
}

void CDlgHRVPSD3DWaveMain::CreateSubWnd()
{
    if (m_welch != nullptr)
        return;
    // The spectrum kind has to be set before Create, as the chart scans for its peak and picks its
    // title while initialising.
    for (auto* graph : {&m_welch, &m_ar}) {
        *graph = std::make_unique<CDlgHRVPSDWave3D>();
        (*graph)->m_nSpectrum = graph == &m_welch ? HRV_SPECTRUM_WELCH : HRV_SPECTRUM_AR;
        (*graph)->Create(this);
    }
    Place();
    m_welch->show();
    m_ar->show();
}

// Needs both charts to exist. They are kept 20 pixels apart: a width of 1000 gives two charts of
// 490.
void CDlgHRVPSD3DWaveMain::Place()
{
    const int w = width(), h = height();
    const int middle = w / 2;
    m_welch->setGeometry(0, 0, middle - 10, h);
    m_ar->setGeometry(middle + 10, 0, w - middle - 10, h);
}

void CDlgHRVPSD3DWaveMain::UpdateWnd()
{
    for (CDlgHRVPSDWave3D* graph : {m_welch.get(), m_ar.get()})
        if (graph != nullptr)
            graph->update();
}

void CDlgHRVPSD3DWaveMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // A resize can arrive before the charts are created, and Place would then use null pointers.
    if (m_welch != nullptr && m_ar != nullptr)
        Place();
}
