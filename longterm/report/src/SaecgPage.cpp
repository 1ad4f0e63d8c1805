// The late-potential (signal-averaged ECG) page of both page sets: a heart-rate band, a 60 mm
// band left free for the caller's three result views, 10-second strips of the X, Y and Z leads
// with every beat marked accepted or rejected for the average, and the conclusion box.
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/PrintManager.h>

#include <SaecgWave.h>

#include "PageParts.h"
#include "PlusPage.h"

#include <QPainter>

#include <cstdio>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr unsigned kTitleSaecg = 49519;
// The position in this list is the lead number used throughout the page: 0 for X, 1 for Y and 2
// for Z.
const char* const kLeadNames[3] = {"X", "Y", "Z"};

// Carries the caller's data to the layout step without owning it. The waves stand in the order X,
// Y, Z, and the minima and maxima are indexed the same way.
struct SaecgLeads {
    const SSAECGWave* Waves[3];
    int Count;
    const int* Mins;
    const int* Maxs;
};

// Both page sets get their strip positions from here, so they share one geometry. The sample rate
// and the converter gain come from the current case, the extremes from the caller.
SaecgStripLayout StripLayout(float top, float height, float s, const SaecgLeads& leads)
{
    SWaveInfo wave;
    IHolterReportData* data = report_data::Accessor();
    data->GetWaveInfo(wave);
    return LayoutSaecgStrips(top, height, s, wave.SampleRate, data->GetADGain(), leads.Mins, leads.Maxs);
}

// The beat marks of the X strip: each marked beat's "A" or "R" box (centred on it, RR wide on
// each side) and, from the second marked beat on, its RR number centred between the two beats.
template <typename Draw>
void ForEachPoint(const SSAECGWave* r, int count, float left, float right, float xStep, Draw draw)
{
    // A lead without data draws no trace and no marks, but the lead name is drawn by the caller
    // before this point.
    if (r == nullptr)
        return;
    // Starts at 1 because each callback joins a point to the one before it. A count of 0 or 1
    // therefore draws nothing.
    for (int i = 1; i < count; ++i) {
        // The position is worked out from the index rather than added up, so rounding errors do
        // not grow along the strip. With left 100, a step of 2 and right 110, points 1 to 5 are
        // drawn and point 6, at 112, ends the loop.
        const float x = left + static_cast<float>(i) * xStep;
        if (x > right)
            break;
        draw(i, x);
    }
}

std::string Number(int value)
{
    // Sixteen characters are enough for any 32-bit value: the longest, -2147483648, takes 11 and
    // the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

// ---- direct drawing ----

long CReportPainter::DrawSaecgLead(const RECT& S, const SSAECGWave* r, int count, int lead, int maximum, float xStep,
                                   float yScale, const LogFont* nameFont, const LogFont* markFont)
{
    // Writes the lead name, then walks over the samples once and draws the trace and, on the X
    // lead only, the beat marks above it. The caller supplies the fonts, and the previous pen and
    // font are selected again at the end.
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(2), RGB(0, 0, 0)});
    const LogFont oldFont = dc->SelectFont(*nameFont);
    RECT name = S;
    dc->DrawText(QString::fromLatin1(kLeadNames[lead % 3]), name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectFont(*markFont);
    // The maximum lies on the strip's top edge and smaller values lie below it. With the top at
    // 200, a maximum of 100 and a scale of 0.5, a value of 60 is drawn at 220.
    auto y = [&](int i) { return static_cast<float>(S.top) + static_cast<float>(maximum - r[i].Value) * yScale; };
    bool firstBeat = true;
    ForEachPoint(r, count, static_cast<float>(S.left), static_cast<float>(S.right), xStep, [&](int i, float x) {
        // The marks are read from the X samples alone, so they appear once above the first strip
        // and not above Y and Z.
        if (lead == 0 && r[i].BeatMark != 0) {
            // RR is counted in samples, so multiplying it by the step gives pixels: 200 samples at
            // 0.5 make 100 pixels on each side of the beat. The box sits directly above the strip.
            const int half = static_cast<int>(static_cast<float>(r[i].RR) * xStep);
            RECT box{static_cast<int>(x) - half, S.top - Px(50), static_cast<int>(x) + half, S.top};
            dc->DrawText(QString::fromLatin1(r[i].Accepted != 0 ? "A" : "R"), box,
                         DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            // The first marked beat has no earlier marked beat in the strip, so there is no
            // interval to label. For later ones the left half of the box reaches back by one RR
            // interval, which puts the number in the middle of it.
            if (!firstBeat) {
                RECT left{box.left, box.top, static_cast<int>(x), box.bottom};
                dc->DrawText(QString::fromStdString(Number(r[i].RR)), left,
                             DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            }
            firstBeat = false;
        }
        // Every segment sets its own starting point, so the trace does not depend on where the
        // text drawing left the current position.
        dc->MoveTo(static_cast<int>(x - xStep), static_cast<int>(y(i - 1)));
        dc->LineTo(static_cast<int>(x), static_cast<int>(y(i)));
    });
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawSaecgStrips(const RECT& A, const CPrintInfo* pInfo, const SSAECGWave* x, const SSAECGWave* y,
                                     const SSAECGWave* z, int count, const int* mins, const int* maxs)
{
    if (m_pDC == nullptr)
        return 0;
    const SaecgLeads leads{{x, y, z}, count, mins, maxs};
    const SaecgStripLayout l =
        StripLayout(static_cast<float>(A.top), static_cast<float>(A.bottom - A.top), m_scale, leads);
    // The grid covers only the height that the layout reserves for the strips. The rest of the
    // area belongs to the conclusion box.
    DrawGrid(RECT{A.left, A.top, A.right, A.top + static_cast<int>(l.GridHeight)}, pInfo);
    PageFont nameFont(m_pDC, 6, true);
    PageFont markFont(m_pDC, 5, false);
    for (int k = 0; k < 3; ++k) {
        const RECT strip{A.left, static_cast<int>(l.Tops[k]), A.right, static_cast<int>(l.Tops[k] + l.Heights[k])};
        // Without maxima the value 0 is placed on the strip's top edge. The same index picks the
        // wave, the strip and the lead name.
        DrawSaecgLead(strip, leads.Waves[k], count, k, maxs != nullptr ? maxs[k] : 0, l.XStep, l.YScale,
                      nameFont.Get(), markFont.Get());
    }
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    // The box begins 20 scaled units below the grid and runs to the bottom of the area. No text is
    // passed for it, unlike the ST parameter box.
    const RECT box{A.left, A.top + static_cast<int>(l.GridHeight) + Px(20), A.right, A.bottom};
    DrawConclusionBox(&box, nullptr, nullptr, nameFont.Get(), markFont.Get(), &black, 0);
    return 0;
}

long CHolterReportGDI::PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& band, const SSAECGWave* x,
                                        const SSAECGWave* y, const SSAECGWave* z, int count, int* mins, int* maxs)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT P{};
    if (!OpenPage(pDC, pInfo, kTitleSaecg, painter, P))
        return 0;
    // The page head is already drawn when this check ends the page, and band still holds the
    // caller's value. The caller can rely on band only if hour records exist and the page could be
    // opened.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    if (hours.empty())
        return 0;
    RECT chart{P.left, P.top, P.right, P.top + painter.Px(200)};
    // A single heart-rate band from 0 to 270. These arrays are handed over by pointer and must
    // live until the chart is drawn.
    int weights[1] = {1};
    int gridLines[1] = {8};
    int ranges[2] = {0, 270};
    TrendChartLayout layout{painter.Px(200), painter.Px(80), weights, 1, gridLines, ranges, ReportDrawsInColour(pInfo)};
    {
        PageFont title(pDC, 6, true);
        PageFont scale(pDC, 5, false);
        const TrendChartFonts fonts{title.Get(), scale.Get(), DT_CENTER | DT_SINGLELINE};
        const std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position);
        painter.DrawTrendChart(&chart, &layout, &fonts, {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(),
                               kChartSAECG, -1);
    }
    // With the body's top at 0 and a scale of 1, the chart takes 0 to 200, the free band 220 to
    // 820 and the strips start at 840, which leaves 20 between neighbours.
    const int y1 = P.top + painter.Px(220);
    // Nothing is drawn into the band here. Its rectangle goes back to the caller for the result
    // views.
    band = RECT{P.left, y1, P.right, y1 + painter.Px(600)};
    const RECT area{P.left, y1 + painter.Px(620), P.right, P.bottom};
    painter.DrawSaecgStrips(area, pInfo, x, y, z, count, mins, maxs);
    return 0;
}

// ---- drawing through the page image ----

long CReportPainterPlus::DrawSaecgLead(const QRectF& S, const SSAECGWave* r, int count, int lead, int maximum,
                                       float xStep, float yScale)
{
    // A missing painter is recorded in m_ok, since the return value is 0 either way.
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    const float s = m_scale;
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(QColor(0, 0, 0), 2 * s));
    const QColor black(0, 0, 0);
    // Text may run past its rectangle without being cut, which matters when a short RR interval
    // makes the box narrower than the letter or number in it.
    const int nameFormat = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    const int markFormat = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip;
    const QFont name = report_pages::GenericFont(25 * s, true);
    const QFont mark = report_pages::GenericFont(20 * s, false);
    DrawString(kLeadNames[lead % 3], S, name, &nameFormat, &black);
    auto y = [&](int i) { return S.top() + static_cast<double>(maximum - r[i].Value) * yScale; };
    bool firstBeat = true;
    ForEachPoint(r, count, static_cast<float>(S.left()), static_cast<float>(S.right()), xStep, [&](int i, float x) {
        if (lead == 0 && r[i].BeatMark != 0) {
            // The same geometry as in the direct version but kept in floating point, so box edges
            // are not cut to whole pixels.
            const double half = static_cast<double>(r[i].RR) * xStep;
            const QRectF box(x - half, S.top() - 50 * s, 2 * half, 50 * s);
            DrawString(r[i].Accepted != 0 ? "A" : "R", box, mark, &markFormat, &black);
            if (!firstBeat)
                DrawString(Number(r[i].RR), QRectF(box.left(), box.top(), half, box.height()), mark, &markFormat,
                           &black);
            firstBeat = false;
        }
        g.drawLine(QPointF(x - xStep, y(i - 1)), QPointF(x, y(i)));
    });
    g.restore();
    return 0;
}

long CReportPainterPlus::DrawSaecgStrips(const QRectF& A, const CPrintInfo* pInfo, const SSAECGWave* x,
                                         const SSAECGWave* y, const SSAECGWave* z, int count, const int* mins,
                                         const int* maxs)
{
    const float s = m_scale;
    const SaecgLeads leads{{x, y, z}, count, mins, maxs};
    const SaecgStripLayout l = StripLayout(static_cast<float>(A.top()), static_cast<float>(A.height()), s, leads);
    DrawGrid(QRectF(A.left(), A.top(), A.width(), l.GridHeight), pInfo, 2);
    for (int k = 0; k < 3; ++k)
        DrawSaecgLead(QRectF(A.left(), l.Tops[k], A.width(), l.Heights[k]), leads.Waves[k], count, k,
                      maxs != nullptr ? maxs[k] : 0, l.XStep, l.YScale);
    // The box takes whatever height remains below the grid and the 20-unit gap, so its bottom
    // always matches the area's.
    const double top = A.top() + l.GridHeight + 20 * s;
    DrawConclusionBox(QRectF(A.left(), top, A.width(), A.bottom() - top), std::string(), std::string(),
                      report_pages::GenericFont(25 * s, true), report_pages::GenericFont(20 * s, false), 0);
    return 0;
}

long CPrintManager::PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& band, const SSAECGWave* x,
                                     const SSAECGWave* y, const SSAECGWave* z, int count, int* mins, int* maxs)
{
    // Without hour records nothing reaches the page and the band stays as the caller gave it.
    const std::vector<SHourHRInfo*> hours = HourRecords();
    // This check stands before the page is started, unlike in the direct version, and the drawing
    // function below relies on it when it reads the first hour record.
    if (hours.empty())
        return 0;
    // The body rectangle is counted from the corner of the draw rectangle, so that corner is
    // needed to hand the band back in the caller's coordinates. Without print information the
    // corner is taken as 0, 0.
    const RECT origin = pInfo != nullptr ? pInfo->m_rectDraw : RECT{};
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleSaecg, [&](CReportPainterPlus& painter, const QRectF& P) {
        const float s = painter.m_scale;
        int weights[1] = {1};
        int gridLines[1] = {8};
        int ranges[2] = {0, 270};
        const TrendChartLayout layout{
            static_cast<int>(200 * s), static_cast<int>(50 * s), weights, 1, gridLines, ranges,
            ReportDrawsInColour(pInfo)};
        // The hour axis is left out ("-1:MM"); the minute still places the trend in its hour.
        const std::string start = "-1:" + report_data::Accessor()->GetMinStr(hours.front()->Position);
        painter.DrawTrendChart(QRectF(P.left(), P.top(), P.width(), 200 * s), layout, TextStyle(25 * s, 15 * s, false),
                               {JoinBandTitle(Rc(kHeartRateBandTitle))}, start.c_str(), kChartSAECG);
        const double y1 = P.top() + 220 * s;
        // With the corner's top at 100, the body's top at 50 and a scale of 1, y1 is 270 and the
        // band runs from 370 to 970.
        band = RECT{origin.left + static_cast<int>(P.left()), origin.top + static_cast<int>(y1),
                    origin.left + static_cast<int>(P.right()), origin.top + static_cast<int>(y1 + 600 * s)};
        const double areaTop = y1 + 620 * s;
        // The strips stay in the page image's own coordinates, so the corner is not added here.
        painter.DrawSaecgStrips(QRectF(P.left(), areaTop, P.width(), P.bottom() - areaTop), pInfo, x, y, z, count,
                                mins, maxs);
    });
}
