/*
 * Draws ln(F(n)) against ln(n) for one segment, with two straight lines labelled α1 and α2, and a
 * table of the segment's nonlinear values. It specialises CDlgHRVPSDWave by replacing the axes,
 * the curve, the table and the captions. InitData takes the axis limits from the points and
 * CalcScale turns them into pixels per unit, which DrawWave relies on. Results are looked up again
 * through Nonlinear or Dfa at each use and no pointer is kept.
 */
#include <HolterRhythm/DlgHRVDFAWave.h>

#include "RhythmDrawing.h"

#include <HolterEngine/HolterHRVDataManager.h>

#include <algorithm>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_DFA_TITLE = 43523;
constexpr unsigned IDS_RECURRENCE_HEADING = 43526;
constexpr unsigned IDS_ENTROPY_HEADING = 43527;
constexpr unsigned IDS_APEN = 43528;
constexpr unsigned IDS_SAMPEN = 43529;

constexpr COLORREF kPointColour = RGB(200, 0, 0);
constexpr COLORREF kAlpha1Colour = RGB(0, 255, 0);
constexpr COLORREF kAlpha2Colour = RGB(255, 255, 0);
// With DT_TABSTOP, bits 8 to 15 of the format hold the tab width in characters, here 16. Flags
// that live in those bits, such as DT_CALCRECT or DT_NOCLIP, cannot be added to this constant.
constexpr uint32_t kHRVDFAWaveTabbedText = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (16u << 8);

}  // namespace

CDlgHRVDFAWave::CDlgHRVDFAWave() : CDlgHRVPSDWave(IDD_HRV_DFA_WAVE) {}

CDlgHRVDFAWave::~CDlgHRVDFAWave() = default;

void CDlgHRVDFAWave::OnInitDialog()
{
    CDlgHRVPSDWave::OnInitDialog();
    // Set after the base class initialisation, so that this title is the one that stands.
    m_strTitle = Text(IDS_DFA_TITLE);
}

// Default axes, two steps each way: 0.5, 1.2, 1.9 and 0, 0.5, 1. InitData leaves the axes alone
// when the segment has no valid result.
void CDlgHRVDFAWave::InitCoordinate()
{
    m_fXMin = 0.5f, m_fXMax = 1.9f, m_fXStep = 0.7f;
    m_fYMin = 0.0f, m_fYMax = 1.0f, m_fYStep = 0.5f;
}

void CDlgHRVDFAWave::CalcScale()
{
    const int w = width(), h = height();
    if (m_fXMax != m_fXMin)
        m_fXScale = static_cast<float>(w - 90) / (m_fXMax - m_fXMin);
    if (m_fYMax != m_fYMin)
        m_fYScale = static_cast<float>(h / 2 - 80) / (m_fYMax - m_fYMin);
}

const HHRV_Nonlinear_para* CDlgHRVDFAWave::Nonlinear() const
{
    bool valid = false;
    const HHRV_Nonlinear_para* r = CHolterHRVDataManager::GetInstance()->GetNonlinearResult(valid, m_nSegment);
    // The manager's valid flag decides, not the pointer, so callers need only a null check.
    return valid ? r : nullptr;
}

// Stricter than Nonlinear: a DFA_Count of zero also gives null. DrawWave and DrawParam both use
// it, so the recurrence and entropy rows disappear together with the curve.
const HHRV_Nonlinear_para* CDlgHRVDFAWave::Dfa() const
{
    const HHRV_Nonlinear_para* r = Nonlinear();
    return r != nullptr && r->DFA_Count != 0 ? r : nullptr;
}

void CDlgHRVDFAWave::InitData()
{
    const HHRV_Nonlinear_para* r = Nonlinear();
    if (r == nullptr)
        return;
    // The limits start the wrong way round so that the first point replaces them; this holds for
    // logarithms between -100 and 100.
    float xMin = 100, xMax = -100, yMin = 100, yMax = -100;
    for (int i = 0; i < kDfaSizes; ++i) {
        xMin = std::min(xMin, r->DFA_LogN[i]);
        xMax = std::max(xMax, r->DFA_LogN[i]);
        yMin = std::min(yMin, r->DFA_LogF[i]);
        yMax = std::max(yMax, r->DFA_LogF[i]);
    }
    // One unit is added on each side, which also keeps the span above zero when the points
    // coincide. Points from 1.4 to 4.2 give an axis from 0.4 to 5.2 in four steps of 1.2.
    m_fXMin = xMin - 1, m_fXMax = xMax + 1, m_fXStep = (m_fXMax - m_fXMin) / 4;
    m_fYMin = yMin - 1, m_fYMax = yMax + 1, m_fYStep = (m_fYMax - m_fYMin) / 4;
    CalcScale();
}

void CDlgHRVDFAWave::DrawCoordinate(DeviceContext* dc, RECT* rect)
{
    DrawAxes(dc, *rect, m_fYMin, m_fYStep, true);
}

void CDlgHRVDFAWave::DrawWave(DeviceContext* dc, RECT* rect)
{
    const HHRV_Nonlinear_para* r = Dfa();
    if (r == nullptr)
        return;
    const RECT c = *rect;
    const auto px = [&](float x) { return c.left + static_cast<int>((x - m_fXMin) * m_fXScale); };
    const auto py = [&](float y) { return c.bottom - static_cast<int>((y - m_fYMin) * m_fYScale); };

    // The pen saved here is the one restored at the end; the line pens selected in between are not
    // saved.
    const LogPen oldPen = dc->SelectPen(rhythm::Pen(PS_SOLID, kPointColour));
    // A null brush leaves the circles hollow, so grid and neighbouring points show through.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0});
    for (int i = 0; i < kDfaSizes; ++i) {
        const int x = px(r->DFA_LogN[i]), y = py(r->DFA_LogF[i]);
        dc->Ellipse(x - 2, y - 2, x + 2, y + 2);
    }
    dc->SelectBrush(oldBrush);

    const LogFont oldFont = dc->SelectFont(rhythm::PointFont(*dc, 8));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(rhythm::kBlack);
    const struct {
        const float* line;  // x start, x end, y start, y end
        COLORREF colour;
        const char* label;
    } lines[] = {{r->DFA_Lines, kAlpha1Colour, "α1"}, {r->DFA_Lines + 4, kAlpha2Colour, "α2"}};
    // DFA_Lines holds the four numbers of the α1 line followed by the four of α2, hence the + 4
    // above. The label box starts 10 pixels below the middle of its line.
    for (const auto& l : lines) {
        const int x0 = px(l.line[0]), x1 = px(l.line[1]), y0 = py(l.line[2]), y1 = py(l.line[3]);
        dc->SelectPen(LogPen{PS_SOLID, 2, l.colour});
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
        const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        RECT box{midX - 5, midY + 10, midX + 15, midY + 20};
        dc->DrawText(QString::fromUtf8(l.label), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

void CDlgHRVDFAWave::DrawParam(DeviceContext* dc, RECT* rect)
{
    const HHRV_Nonlinear_para* r = Dfa();
    if (r == nullptr)
        return;
    const RECT p = *rect;
    // The 11 here, the entries of rows and the loop limit belong together. A panel 335 high gives
    // rows of 30 and leaves 5 pixels free at the bottom.
    const int rowHeight = (p.bottom - p.top) / 11;
    const QString rows[] = {
        QString::asprintf("DFA:α1\t%.2f", r->DFA_Alpha1),
        QString::asprintf("DFA:α2\t%.2f", r->DFA_Alpha2),
        Text(IDS_RECURRENCE_HEADING),
        QString::asprintf("Lmean\t%.2f\t(beats)", r->RQA_Lmean),
        QString::asprintf("Lmax\t%d\t(beats)", r->RQA_Lmax),
        QString::asprintf("REC\t%.2f\t(%%)", r->RQA_REC),
        QString::asprintf("DET\t%.2f\t(%%)", r->RQA_DET),
        QString::asprintf("ShanEn\t%.2f\t ", r->RQA_ShanEn),
        Text(IDS_ENTROPY_HEADING),
        Text(IDS_APEN) + QString::asprintf("\t%.2f\t ", r->ApEn),
        Text(IDS_SAMPEN) + QString::asprintf("\t%.2f\t ", r->SampEn),
    };
    for (int i = 0; i < 11; ++i) {
        // The two exponents are centred; the rest is a left-aligned block indented by 20 pixels.
        const bool centred = i < 2;
        RECT row{centred ? p.left : p.left + 20, p.top + i * rowHeight, p.right, p.top + (i + 1) * rowHeight};
        dc->DrawText(rows[i], row, kHRVDFAWaveTabbedText | (centred ? DT_CENTER : DT_LEFT));
    }
}

int CDlgHRVDFAWave::ChartLeftMargin() const
{
    return 50;
}

// The caption starts within the 50 pixels that ChartLeftMargin reserves.
int CDlgHRVDFAWave::YCaptionLeft() const
{
    return 5;
}

QString CDlgHRVDFAWave::YCaption() const
{
    return QStringLiteral("ln(F(n))");
}

QString CDlgHRVDFAWave::XCaption() const
{
    return QStringLiteral("ln(n)(beats)");
}
