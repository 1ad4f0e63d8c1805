/*
 * Draws the power spectrum of one HRV segment as band-coloured bars under an outline, with a table
 * of its values below, and hosts a Welch and an AR chart side by side. The spectrum is looked up
 * again whenever it is needed; what the chart keeps is the axis range and the pixel scales.
 * InitData turns the spectral peak into the y range and then renews the scales, so it has to run
 * after a change of segment and before the repaint. Margins and captions come from small methods
 * that the 3D view replaces while sharing the same paint routine.
 */
#include <HolterRhythm/DlgHRVPSDWave.h>

#include "RhythmDrawing.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_WELCH_TITLE = 43517;
constexpr unsigned IDS_AR_TITLE = 43518;
constexpr unsigned IDS_FREQUENCY_AXIS = 43553;

constexpr COLORREF kEnvelopeColour = RGB(10, 10, 10);
// With DT_TABSTOP the tab width travels in bits 8 to 15 of the flags, here 16 characters.
constexpr uint32_t kHRVPSDWaveTabbedText = DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (16u << 8);

SCfgHRV HrvSettings()
{
    SCfgHRV settings;
    if (CEnvSingleton* env = CEnvSingleton::Instance())
        env->GetCfgHRV(settings);
    return settings;
}

LogFont ValueFont()
{
    LogFont font;
    font.Height = 14;
    font.Weight = 400;
    font.Face = rhythm::kChartFace;
    return font;
}

}  // namespace

// Keeps the two leading digits of the peak and goes one unit up, so a positive peak stays below
// the axis end. For 4567 there are four digits, the unit is 100, the end is 4600 and the step from
// 0 is 1150. A peak of 0 gives an end of 1, and the step is held at 1 or more so that the axis can
// advance.
SHrvAxis HrvRoundedAxis(int largest, int minimum)
{
    int digits = 0;
    for (int v = std::abs(largest); v != 0; v /= 10)
        ++digits;
    int unit = 1;
    for (int i = 2; i < digits; ++i)
        unit *= 10;
    SHrvAxis axis;
    axis.max = unit * (largest / unit + 1);
    axis.step = std::max(1, (axis.max - minimum) / 4);
    return axis;
}

// Expects the limits in ascending order. Blue is the fall-through colour: it takes the range from
// lf up to and including hf, and also a frequency of 0.
COLORREF HrvBandColour(float f, float vlf, float lf, float hf)
{
    if (f > 0 && f < vlf)
        return RGB(255, 0, 0);
    if (f > vlf && f < lf)
        return RGB(255, 255, 0);
    if (f > hf)
        return RGB(0, 255, 0);
    return RGB(0, 0, 255);
}

CDlgHRVPSDWave::CDlgHRVPSDWave(unsigned templateId) : CHrvView(templateId)
{
    // Qt does not clear the background for this widget, so paintEvent has to cover the whole
    // client area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDlgHRVPSDWave::~CDlgHRVPSDWave() = default;

void CDlgHRVPSDWave::OnCreate()
{
    OnInitDialog();
}

// The order matters: InitData reads the lower y limit and the x range that InitCoordinate sets.
// The title is chosen here alone, so m_nSpectrum must already be set.
void CDlgHRVPSDWave::OnInitDialog()
{
    InitCoordinate();
    InitData();
    m_strTitle = Text(m_nSpectrum == HRV_SPECTRUM_WELCH ? IDS_WELCH_TITLE : IDS_AR_TITLE);
}

void CDlgHRVPSDWave::InitCoordinate()
{
    m_fXMin = 0.0f, m_fXMax = 0.5f, m_fXStep = 0.1f;
    // This y range stays in use for as long as InitData finds no spectrum.
    m_nYMin = 0, m_nYMax = 1000000, m_nYStep = 200000;
}

// The constants mirror ChartRect: 90 is the left margin of 60 plus 30 on the right, 80 is 40 above
// and 40 below the chart. A window of 690 by 600 gives 600 pixels for 0.5, so 1200 per unit of
// frequency, and a chart 220 pixels high. Change both places together. Equal limits keep the
// former scale instead of dividing by zero.
void CDlgHRVPSDWave::CalcScale()
{
    const int w = width(), h = height();
    if (m_fXMax != m_fXMin)
        m_fXScale = static_cast<float>(w - 90) / (m_fXMax - m_fXMin);
    if (m_nYMax != m_nYMin)
        m_fYScale = static_cast<float>(h / 2 - 80) / static_cast<float>(m_nYMax - m_nYMin);
}

// Returns null if the result is invalid, absent or has no frequencies, so callers must test it.
// The pointer leads into the manager's own result and is not to be freed or stored.
const HHRV_Spectrum_para* CDlgHRVPSDWave::Spectrum() const
{
    bool valid = false;
    const HHRV_Fredomain_para* r = CHolterHRVDataManager::GetInstance()->GetFredomainResult(valid, m_nSegment);
    if (!valid || r == nullptr || r->FreqCount == 0)
        return nullptr;
    return m_nSpectrum == HRV_SPECTRUM_WELCH ? &r->Welch : &r->AR;
}

void CDlgHRVPSDWave::InitData()
{
    const HHRV_Spectrum_para* s = Spectrum();
    // Without a spectrum the former range and scales stay, and the chart shows its axes without a
    // curve.
    if (s == nullptr)
        return;
    const SHrvAxis axis = HrvRoundedAxis(static_cast<int>(std::lround(s->PSDMax)), m_nYMin);
    m_nYMax = axis.max;
    m_nYStep = axis.step;
    CalcScale();
}

void CDlgHRVPSDWave::DrawCoordinate(DeviceContext* dc, RECT* rect)
{
    DrawAxes(dc, *rect, static_cast<float>(m_nYMin), static_cast<float>(m_nYStep), false);
}

// Fills the rectangle itself, so it must run before the curve is drawn. Ticks and labels lie
// outside the rectangle, to the left and up to 20 pixels below, and the caller has to leave that
// room. The pen, font, text colour and background mode are put back at the end.
void CDlgHRVPSDWave::DrawAxes(DeviceContext* dc, const RECT& c, float yMin, float yStep, bool fractionalY)
{
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kAxisColour));
    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 7));
    const COLORREF oldText = dc->SetTextColor(rhythm::kAxisColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(c, rhythm::kWhite);

    // x axis: ticks and labels from the first step on; the origin has none.
    dc->MoveTo(c.left, c.bottom);
    dc->LineTo(c.right, c.bottom);
    const float xIncrement = m_fXStep * m_fXScale;
    // A zero increment would never reach the right edge and the loop would not end. With 1200
    // pixels per unit and a step of 0.1 the ticks are 120 apart; on a chart 600 wide the one for
    // 0.5 falls on the edge and is left out.
    if (xIncrement > 0) {
        float offset = xIncrement;
        for (int k = 1;; ++k, offset += xIncrement) {
            const int x = c.left + static_cast<int>(offset);
            if (x > c.right - 2)
                break;
            dc->MoveTo(x + 1, c.bottom);
            dc->LineTo(x + 1, c.bottom + 3);
            RECT label{x - 20, c.bottom + 3, x + 20, c.bottom + 20};
            dc->DrawText(QString::asprintf("%.1f", m_fXMin + static_cast<float>(k) * m_fXStep), label,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

    // y axis: ticks and labels from the origin on, right-aligned three pixels left of the axis.
    dc->MoveTo(c.left, c.bottom);
    dc->LineTo(c.left, c.top);
    const float yIncrement = yStep * m_fYScale;
    for (int k = 0;; ++k) {
        const int y = c.bottom - static_cast<int>(static_cast<float>(k) * yIncrement);
        // The two pixels of tolerance also drop a mark that rounding puts just under the top edge.
        if (y < c.top + 2)
            break;
        dc->MoveTo(c.left, y - 1);
        dc->LineTo(c.left - 3, y - 1);
        const float value = yMin + static_cast<float>(k) * yStep;
        const QString text = fractionalY ? QString::asprintf("%.1f", value)
                                         : QString::asprintf("%d", static_cast<int>(std::lround(value)));
        RECT measure{0, 0, 0, 0};
        // DT_CALCRECT measures the text without drawing it, which gives the label its exact width.
        dc->DrawText(text, measure, DT_CALCRECT | DT_SINGLELINE);
        RECT label{c.left - 3 - (measure.right - measure.left), y - 10, c.left - 3, y + 10};
        dc->DrawText(text, label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (yIncrement <= 0)
            break;  // a flat axis has only its origin
    }

    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

void CDlgHRVPSDWave::DrawWave(DeviceContext* dc, RECT* rect)
{
    const HHRV_Spectrum_para* s = Spectrum();
    if (s == nullptr)
        return;
    const RECT c = *rect;
    const SCfgHRV bands = HrvSettings();
    // The clamp keeps the writes to tops inside the fixed array, whatever count the result
    // carries.
    const int count = std::clamp(s->Count, 0, kHrvSpectrumPoints);
    std::array<POINT, kHrvSpectrumPoints> tops{};
    // This first call yields the caller's pen; the pens returned inside the loop are the chart's
    // own and are discarded.
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, rhythm::kBlack));
    for (int j = 0; j < count; ++j) {
        const float f = s->Freq[j];
        const int x = c.left + static_cast<int>(f * m_fXScale);
        const int top = c.bottom - static_cast<int>(s->PSD[j] * m_fYScale);
        dc->SelectPen(rhythm::Pen(PS_SOLID, HrvBandColour(f, bands.VLF, bands.LF, bands.HF)));
        dc->MoveTo(x, top);
        dc->LineTo(x, c.bottom);
        tops[static_cast<size_t>(j)] = POINT{x, top};
    }
    // The outline comes after the bars so that it lies on top of them. It needs at least two
    // points.
    dc->SelectPen(rhythm::Pen(PS_SOLID, kEnvelopeColour));
    if (count > 1)
        dc->Polyline(tops.data(), count);
    dc->SelectPen(oldPen);
}

// Uses the font, text colour and background mode that paintEvent has selected; only the pen is set
// here.
void CDlgHRVPSDWave::DrawParam(DeviceContext* dc, RECT* rect)
{
    const HHRV_Spectrum_para* s = Spectrum();
    if (s == nullptr)
        return;
    const RECT p = *rect;
    const int middle = (p.left + p.right) / 2;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 2, rhythm::kBlack});
    dc->MoveTo(middle, p.top);
    dc->LineTo(middle, p.bottom);
    dc->SelectPen(oldPen);

    // Both columns use quarter-height rows so that they line up; the right one has three entries
    // and leaves its last row empty.
    const int rowHeight = (p.bottom - p.top) / 4;
    const QString left[] = {QString::asprintf("TP\t%.2f(ms*ms)", s->TP), QString::asprintf("VLF\t%.2f(ms*ms)", s->VLF),
                            QString::asprintf("LF\t%.2f(ms*ms)", s->LF), QString::asprintf("HF\t%.2f(ms*ms)", s->HF)};
    const QString right[] = {QString::asprintf("LF/HF\t%.2f ", s->LF_HF),
                             QString::asprintf("LFnorm\t%.2f(%%)", s->LFnorm),
                             QString::asprintf("HFnorm\t%.2f(%%)", s->HFnorm)};
    for (int i = 0; i < 4; ++i) {
        RECT row{p.left, p.top + i * rowHeight, middle - 10, p.top + (i + 1) * rowHeight};
        dc->DrawText(left[i], row, DT_CENTER | DT_VCENTER | kHRVPSDWaveTabbedText);
    }
    for (int i = 0; i < 3; ++i) {
        RECT row{middle + 10, p.top + i * rowHeight, p.right, p.top + (i + 1) * rowHeight};
        dc->DrawText(right[i], row, DT_CENTER | DT_VCENTER | kHRVPSDWaveTabbedText);
    }
}

void CDlgHRVPSDWave::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    DeviceContext screen(this);
    // Everything is drawn in memory and copied to the screen in one go, so no half-drawn chart
    // becomes visible.
    std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(&screen, w, h);
    const RECT client{0, 0, w, h};
    const int middleY = h / 2;  // the values take the lower half
    dc->FillSolidRect(client, rhythm::kPageColour);

    RECT chart = ChartRect(client);
    DrawCoordinate(dc.get(), &chart);
    // One pixel less at the left and bottom keeps the bars off the axis lines.
    RECT inner{chart.left + 1, chart.top, chart.right, chart.bottom - 1};
    DrawWave(dc.get(), &inner);

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(rhythm::kBlack);
    const LogFont old = dc->SelectFont(rhythm::CaptionFont(16));
    RECT title{chart.left + 1, client.top, client.right - 30, client.top + 20};
    dc->DrawText(m_strTitle, title, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc->SelectFont(rhythm::CaptionFont(14, false));
    const POINT yName = YCaptionOrigin(client);
    dc->TextOut(yName.x, yName.y, YCaption());
    dc->SelectFont(rhythm::CaptionFont(14));
    RECT xName = XCaptionRect(client);
    dc->DrawText(XCaption(), xName, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(ValueFont());
    RECT values{client.left + 30, middleY + 10, client.right - 30, client.bottom - 10};
    DrawParam(dc.get(), &values);
    dc->SelectFont(old);
    screen.BitBlt(0, 0, w, h, *dc, 0, 0);
}

// The 40 pixels between the chart and the middle hold the tick labels, which end 20 below the
// chart, and then the x caption in the last 20.
RECT CDlgHRVPSDWave::ChartRect(const RECT& client) const
{
    const int middleY = client.top + (client.bottom - client.top) / 2;
    return RECT{client.left + ChartLeftMargin(), client.top + 40, client.right - 30, middleY - 40};
}

POINT CDlgHRVPSDWave::YCaptionOrigin(const RECT& client) const
{
    return POINT{client.left + YCaptionLeft(), client.top + (client.bottom - client.top) / 2 - 40};
}

RECT CDlgHRVPSDWave::XCaptionRect(const RECT& client) const
{
    const int middleY = client.top + (client.bottom - client.top) / 2;
    return RECT{client.left + 50, middleY - 20, client.right - 30, middleY};
}

int CDlgHRVPSDWave::ChartLeftMargin() const
{
    return 60;
}

int CDlgHRVPSDWave::YCaptionLeft() const
{
    return 0;
}

QString CDlgHRVPSDWave::YCaption() const
{
    return QStringLiteral("PSD(ms*ms)");
}

QString CDlgHRVPSDWave::XCaption() const
{
    return Text(IDS_FREQUENCY_AXIS);
}

void CDlgHRVPSDWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // The scales depend on the window size but not on new data, so the spectrum is not read again.
    CalcScale();
}

CDlgHRVFreDomainMain::CDlgHRVFreDomainMain() : CHrvView(IDD_HRV_FREQUENCY_DOMAIN)
{
}

CDlgHRVFreDomainMain::~CDlgHRVFreDomainMain() = default;

void CDlgHRVFreDomainMain::OnCreate()
{
    CreateSubWnd();
}

void CDlgHRVFreDomainMain::CreateSubWnd()
{
    if (m_welch != nullptr)
        return;
    const int w = width(), h = height();
    const int middle = w / 2;
    m_welch = std::make_unique<CDlgHRVPSDWave>(IDD_HRV_PSD_WAVE);
    // Set before Create, because the chart reads it while it initialises.
    m_welch->m_nSpectrum = HRV_SPECTRUM_WELCH;
    m_welch->Create(this);
    m_welch->setGeometry(0, 0, middle, h);
    m_welch->show();
    m_ar = std::make_unique<CDlgHRVPSDWave>(IDD_HRV_PSD_WAVE);
    m_ar->m_nSpectrum = HRV_SPECTRUM_AR;
    m_ar->Create(this);
    // The right chart takes the remainder, so an odd width is covered: 801 splits into 400 and
    // 401.
    m_ar->setGeometry(middle, 0, w - middle, h);
    m_ar->show();
}

void CDlgHRVFreDomainMain::SetSegment(int segment)
{
    if (m_welch == nullptr || m_ar == nullptr)
        return;
    for (CDlgHRVPSDWave* graph : {m_welch.get(), m_ar.get()}) {
        graph->m_nSegment = segment;
        // The y range must follow the new segment's peak before the repaint is requested.
        graph->InitData();
        graph->update();
    }
}

void CDlgHRVFreDomainMain::UpdateWnd()
{
    for (CDlgHRVPSDWave* graph : {m_welch.get(), m_ar.get()}) {
        if (graph == nullptr)
            continue;
        graph->InitData();
        graph->update();
    }
}
