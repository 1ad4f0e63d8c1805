// The ECG strip primitives of the direct-drawing painter: stacked leads at a fixed gain with the
// 1 mV pulse, the beat labels, the millimetre grid, the one-minute context strip and the pace
// marks. Samples come from the open case's recording through the data provider, one buffer per
// lead and call.
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterReport/DataManager.h>


#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PageParts.h"
#include "StripPages.h"

using namespace platform::ui;
using namespace report_page;

namespace report_strip {

// Leads go top to bottom in input order. With room to spare the spare height becomes equal gaps:
// heights of 100, 100 and 100 in an area of 400 give g = 100 / 4 = 25 and tops 25, 150 and 275,
// which leaves 25 below the last lead. When the heights exceed the area, the leads keep their full
// height and their tops move closer together, so neighbouring rectangles overlap.
LeadStack StackLeads(const std::vector<float>& heights, float areaHeight)
{
    LeadStack stack;
    const size_t n = heights.size();
    if (n == 0)
        return stack;
    float S = 0;
    for (float h : heights) {
        stack.Heights.push_back(static_cast<int>(h));
        S += h;
    }
    // A zero sum, as from flat leads, takes the ratio 2 so that it falls into the spare-room
    // branch and the leads are spaced evenly without a division by zero.
    float R = S > 0 ? areaHeight / S : 2.0f;
    float g = 0;
    if (R > 1) {
        R = 1;
        g = (areaHeight - S) / static_cast<float>(n + 1);
    } else if (R < 1) {
        // The lead whose foot lies lowest at this spacing (the first of equals).
        size_t lowest = 0;
        // The first lead starts at offset 0 in this branch, so its foot is simply its own height.
        // The tops tried here are truncated to whole pixels just as the final loop truncates them.
        float lowestFoot = static_cast<float>(stack.Heights[0]);
        float top = static_cast<float>(static_cast<int>(heights[0] * R));
        for (size_t j = 1; j < n; ++j) {
            const float foot = top + heights[j];
            if (foot > lowestFoot) {
                lowestFoot = foot;
                lowest = j;
            }
            top += static_cast<float>(static_cast<int>(heights[j] * R));
        }
        // If the first lead itself reaches lowest, closer spacing cannot lift it, because its top
        // does not depend on R.
        if (lowest > 0) {
            // F ends as the summed heights of the leads above the lowest one, the distance that R
            // scales to place its top. Two leads of 200 in an area of 300 start with R = 0.75 and
            // a foot at 150 + 200 = 350. F is 200, so R drops by 50 / 200 to 0.5, the second top
            // becomes 100 and its foot lands on 300.
            float F = static_cast<float>(static_cast<int>(S));
            for (size_t k = lowest; k < n; ++k)
                F -= static_cast<float>(stack.Heights[k]);
            if (F > 0)
                R -= (lowestFoot - areaHeight) / F;
        }
    }
    float top = g;
    for (size_t i = 0; i < n; ++i) {
        stack.Tops.push_back(static_cast<int>(top));
        // Adds to the stored integer top rather than a running fraction, so the spacing matches
        // what is drawn.
        top = static_cast<float>(stack.Tops.back()) +
              static_cast<float>(static_cast<int>(static_cast<float>(stack.Heights[i]) * R + g));
    }
    return stack;
}

// Bit 4 of flags asks for the interval in milliseconds and bit 8 for the rate per minute; with
// both set, the interval comes first. Both values round up: rr = 200 samples at 256 per second is
// 781.25 ms and 76.8 per minute, giving "782  77". A non-positive rr or sample rate gives an empty
// text, as does a flags value with neither bit.
std::string RRLabel(int rr, int sampleRate, int flags)
{
    if (rr <= 0 || sampleRate <= 0)
        return std::string();
    // The product is formed in double, so a long interval times 1000 cannot overflow an int.
    const int interval = static_cast<int>(std::ceil(static_cast<double>(rr) * 1000 / sampleRate));
    const int rate = static_cast<int>(std::ceil(static_cast<double>(sampleRate) * 60 / rr));
    char text[32] = {};
    if ((flags & 4) != 0 && (flags & 8) != 0)
        std::snprintf(text, sizeof text, "%d  %d", interval, rate);
    else if ((flags & 4) != 0)
        std::snprintf(text, sizeof text, "%d", interval);
    else if ((flags & 8) != 0)
        std::snprintf(text, sizeof text, "%d", rate);
    return text;
}

}  // namespace report_strip

namespace {

constexpr COLORREF kWaveColour = RGB(0, 0, 0);
constexpr COLORREF kPulseColour = RGB(0x00, 0x03, 0xF6);
constexpr COLORREF kStripRed = RGB(0xFF, 0, 0);
constexpr COLORREF kShade = RGB(0x87, 0xCE, 0xFA);

}  // namespace

// Turns samples into one connected line. The value passed as top lies on lead.top and larger
// values lie higher, so a caller passing the lead's maximum gets a trace that hangs down from the
// rectangle's upper edge. The trace is cut at lead.right but not at lead.bottom. A non-empty name
// is written at the left, centred on the lead's height.
long CReportPainter::DrawWave(const RECT& lead, const tagWaveData* points, int count, int top, float xStep,
                              float yScale, const std::string& name)
{
    CDC* dc = m_pDC;
    if (dc == nullptr || points == nullptr || count <= 0)
        return 0;
    auto y = [&](int v) { return static_cast<int>(static_cast<float>(lead.top) + static_cast<float>(top - v) * yScale); };
    std::vector<POINT> line;
    line.reserve(static_cast<size_t>(count));
    line.push_back(POINT{lead.left, y(points[0].Value)});
    // x is kept as a float and truncated per point, because steps are often fractions of a pixel
    // and truncating the step itself would shrink the time axis.
    float x = static_cast<float>(lead.left);
    for (int i = 1; i < count; ++i) {
        x += xStep;
        if (x >= static_cast<float>(lead.right))
            break;
        line.push_back(POINT{static_cast<int>(x), y(points[i].Value)});
    }
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(2 * m_scale), kWaveColour});
    // In pieces of a few dozen points: one wide polyline of thousands of points is stroked into a
    // single outline whose fill grows far faster than the points.
    constexpr size_t kPiece = 64;
    // Neighbouring pieces share a point, hence kPiece + 1, so the trace has no breaks. With 130
    // points the pieces cover 0 to 64, 64 to 128, and 128 to 129. The loop condition stops before
    // a piece of a single point.
    for (size_t from = 0; from + 1 < line.size(); from += kPiece)
        dc->Polyline(line.data() + from, static_cast<int>(std::min(kPiece + 1, line.size() - from)));
    dc->SelectPen(oldPen);
    if (!name.empty()) {
        PageFont font(dc, 5, false);
        const LogFont oldFont = dc->SelectFont(*font.Get());
        RECT cell = lead;
        dc->DrawText(QString::fromStdString(name), cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SelectFont(oldFont);
    }
    return 0;
}

// Draws the pulse on the lead's zero line: y0 is the same mapping DrawWave uses, taken at value 0,
// so top and yScale must be those given to DrawWave for this lead. The pulse height comes from the
// gain alone: with a gain of 10 and m_scale of 1 it is 100 pixels, which is 10 mm on the grid of
// DrawGrid.
long CReportPainter::DrawCalibration(const RECT& lead, int top, float yScale, float gain, int topLimit)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const int x0 = lead.left + Px(50);
    const int y0 = static_cast<int>(static_cast<float>(lead.top) + static_cast<float>(top) * yScale);
    // A 1 mV step, never above the strip.
    const int y1 = std::max(y0 - static_cast<int>(gain * 10 * m_scale), topLimit);
    const POINT pulse[6] = {{x0, y0},           {x0 + Px(20), y0}, {x0 + Px(20), y1},
                            {x0 + Px(50), y1}, {x0 + Px(50), y0}, {x0 + Px(70), y0}};
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(3 * m_scale), kPulseColour});
    dc->Polyline(pulse, 6);
    dc->SelectPen(oldPen);
    return 0;
}

long CReportPainter::DrawBeatLabels(const RECT& band, const tagWaveData* points, int count, float xStep, int flags,
                                    int sampleRate)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    PageFont font(dc, 3, false);
    const LogFont oldFont = dc->SelectFont(*font.Get());
    const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
    // BeatLabels works in offsets from the left end of the strip, so band.left is added here.
    // xStep must be the step the wave was drawn with, or the texts drift away from their beats.
    for (const report_strip::BeatLabel& label : report_strip::BeatLabels(points, count, xStep, flags, sampleRate)) {
        const double centre = band.left + label.Centre;
        RECT box{static_cast<int>(centre - label.HalfWidth), band.top, static_cast<int>(centre + label.HalfWidth),
                 band.bottom};
        dc->SetTextColor(label.Red ? kStripRed : RGB(0, 0, 0));
        dc->DrawText(QString::fromStdString(label.Text), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SetTextColor(oldColour);
    dc->SelectFont(oldFont);
    return 0;
}

// The coordinates advance as floats and are truncated only when a line is drawn, so rounding does
// not build up across a wide strip. Both loops stop short of the far edges; the bottom and right
// borders are therefore drawn separately at the end, even where the area is not a whole number of
// 5 mm squares.
long CReportPainter::DrawGrid(const RECT& area, const CPrintInfo* pInfo)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const bool colour = ReportDrawsInColour(pInfo);
    const COLORREF major = colour ? RGB(0xFF, 0xA8, 0xA8) : RGB(0xFF, 0x14, 0x14);
    const COLORREF minor = colour ? RGB(0xFF, 0xCD, 0xCD) : RGB(0xFF, 0x28, 0x28);
    const LogPen majorPen{PS_SOLID, PenWidth(2), major};
    const LogPen minorPen{PS_SOLID, PenWidth(1), minor};
    const LogPen oldPen = dc->SelectPen(majorPen);
    // m_scale is thus the number of pixels in a tenth of a millimetre, the unit that the pulse
    // height in DrawCalibration also relies on.
    const float mm = 10 * m_scale;
    auto line = [&](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    // Rows, then columns: a strong line every 5 mm, light ones at the millimetres between.
    for (float y = static_cast<float>(area.top); y < static_cast<float>(area.bottom); y += 5 * mm) {
        dc->SelectPen(majorPen);
        line(area.left, static_cast<int>(y), area.right, static_cast<int>(y));
        dc->SelectPen(minorPen);
        for (int k = 1; k < 5 && y + static_cast<float>(k) * mm < static_cast<float>(area.bottom); ++k)
            line(area.left, static_cast<int>(y + static_cast<float>(k) * mm), area.right,
                 static_cast<int>(y + static_cast<float>(k) * mm));
    }
    for (float x = static_cast<float>(area.left); x < static_cast<float>(area.right); x += 5 * mm) {
        dc->SelectPen(majorPen);
        line(static_cast<int>(x), area.top, static_cast<int>(x), area.bottom);
        dc->SelectPen(minorPen);
        for (int k = 1; k < 5 && x + static_cast<float>(k) * mm < static_cast<float>(area.right); ++k)
            line(static_cast<int>(x + static_cast<float>(k) * mm), area.top,
                 static_cast<int>(x + static_cast<float>(k) * mm), area.bottom);
    }
    dc->SelectPen(majorPen);
    line(area.left, area.bottom, area.right, area.bottom);
    line(area.right, area.top, area.right, area.bottom);
    dc->SelectPen(oldPen);
    return 0;
}

// Reads as many samples as fit the strip's width, sizes each lead by its own value range, lets
// StackLeads place the leads, then draws them one by one. The topmost Px(50) is kept free for beat
// labels even when flags is 0. A step of zero or less leads to a request for zero samples instead
// of a division by it.
long CReportPainter::DrawLeadStrip(const std::vector<EWaveType>& asked, const RECT& strip, const SWaveInfo& wave,
                                   int start, float speed, float gain, int flags)
{
    if (m_pDC == nullptr)
        return 0;
    IHolterReportData* data = report_data::Accessor();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const int n = xStep > 0 ? static_cast<int>(static_cast<float>(strip.right - strip.left) / xStep) : 0;
    const report_strip::StripSamples samples = report_strip::ReadStrip(asked, wave, start, n);
    if (samples.Points.empty())
        return 0;
    const float yScale = report_strip::PixelsPerUnit(gain, m_scale, data->GetADGain());
    const RECT band{strip.left, strip.top, strip.right, strip.top + Px(50)};
    const int areaTop = strip.top + Px(50);
    std::vector<float> heights;
    // The lead's height is its span from minimum to maximum in pixels, which matches DrawWave
    // below being given the maximum as its top value.
    for (size_t i = 0; i < samples.Leads.size(); ++i)
        heights.push_back(static_cast<float>(samples.Maxima[i] - samples.Minima[i]) * yScale);
    const report_strip::LeadStack stack =
        report_strip::StackLeads(heights, static_cast<float>(strip.bottom - areaTop));
    for (size_t i = 0; i < samples.Leads.size(); ++i) {
        const RECT lead{strip.left, areaTop + stack.Tops[i], strip.right, areaTop + stack.Tops[i] + stack.Heights[i]};
        DrawWave(lead, samples.Points[i].data(), n, samples.Maxima[i], xStep, yScale,
                 data->GetLeadName(samples.Leads[i], wave.LeadType));
        // The labels are written once per strip, from the first lead's points, since they share
        // one band above the stack.
        if (i == 0 && flags != 0)
            DrawBeatLabels(band, samples.Points[0].data(), n, xStep, flags, wave.SampleRate);
        // The limit is strip.top and not areaTop, so a tall pulse on the upper lead may reach into
        // the label band.
        DrawCalibration(lead, samples.Maxima[i], yScale, gain, strip.top);
    }
    return 0;
}

// Shows the minute around the printed window, with that window shaded. The box grows upward from
// area.bottom to fit the wave, and area.top is not consulted. The return value is the height taken
// plus one pixel, or 0 when nothing could be drawn.
long CReportPainter::DrawContextStrip(const RECT& area, int start, int window, EWaveType channel, int sampleRate,
                                      float gain)
{
    CDC* dc = m_pDC;
    if (dc == nullptr || sampleRate <= 0)
        return 0;
    IHolterReportData* data = report_data::Accessor();
    const int minute = sampleRate * 60;
    // Puts the window in the middle of the minute: at 256 samples per second a window of 2560
    // leaves (15360 - 2560) / 2 = 6400 samples before start. Near the beginning of the recording
    // this goes negative.
    const int minuteStart = start - (minute - window) / 2;
    const float perSample = static_cast<float>(area.right - area.left) / static_cast<float>(minute);
    std::vector<tagWaveData> points(static_cast<size_t>(minute));
    int maximum = 0, minimum = 0, count = minute;
    // count goes in as the room in the buffer and comes back as the number of samples delivered.
    // It is clamped afterwards so that DrawWave cannot read past the buffer.
    report_data::Accessor()->GetPrintData(points.data(), &maximum, &minimum, channel, minuteStart, &count);
    count = std::clamp(count, 0, minute);
    const float step = count > 0 ? static_cast<float>(area.right - area.left) / static_cast<float>(count) : 0.0f;
    // A quarter of the strip's gain, but at least 2.5: a gain of 20 gives 5, while 5 gives 2.5.
    const float yScale = report_strip::PixelsPerUnit(std::max(gain / 4, 2.5f), m_scale, data->GetADGain());
    const float waveHeight = static_cast<float>(maximum - minimum) * yScale;
    const float h = std::max(static_cast<float>(Px(50)), waveHeight);
    const int top = area.bottom - static_cast<int>(h);

    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(m_scale), RGB(0, 0, 0)});
    // The null brush leaves the inside of the frame unpainted.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(area.left, top, area.right, area.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    // The printed window, from its offset to the minute's first sample (never before sample 0).
    const int shadeLeft =
        area.left + static_cast<int>(static_cast<float>(start - std::max(minuteStart, 0)) * perSample);
    // The fill must come before the wave, or it would cover the trace inside the window.
    dc->FillSolidRect(RECT{shadeLeft, top, shadeLeft + static_cast<int>(static_cast<float>(window) * perSample),
                           area.bottom},
                      kShade);
    const int waveTop = top + static_cast<int>((h - waveHeight) / 2);
    DrawWave(RECT{area.left, waveTop, area.right, waveTop + static_cast<int>(waveHeight)}, points.data(), count,
             maximum, step, yScale, std::string());
    return static_cast<long>(h + 1);
}

// Marks are upright strokes with a short horizontal foot near the bottom of the area. The foot is
// clipped to the area's sides, so a spike close to an edge gets a shorter one. A spike 100 samples
// after start with a step of 0.5 stands 50 pixels from the left.
long CReportPainter::DrawPaceMarks(float speed, const RECT& area, int start)
{
    CDC* dc = m_pDC;
    CHolterVectorData<int>* spikes = report_data::Accessor()->GetPacePosData();
    if (dc == nullptr || spikes == nullptr)
        return 0;
    const SWaveInfo wave = report_strip::CaseWave();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    if (xStep <= 0)
        return 0;
    const int n = static_cast<int>(static_cast<float>(area.right - area.left) / xStep);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(3 * m_scale), kStripRed});
    const int y0 = area.bottom - Px(6);
    const int count = spikes->GetSize();
    for (int i = 0; i < count; ++i) {
        int* p = nullptr;
        if (!spikes->GetAt(i, nullptr, &p) || p == nullptr)
            continue;
        // Leaving the loop here relies on the positions being in ascending order; with unsorted
        // data later spikes inside the strip would be lost.
        if (*p > start + n)
            break;
        // A spike exactly at the first sample is not marked.
        if (*p <= start || *p >= start + n)
            continue;
        const int x = area.left + static_cast<int>(static_cast<float>(*p - start) * xStep);
        dc->MoveTo(x, y0);
        dc->LineTo(x, y0 - Px(90));
        dc->MoveTo(std::max(x - Px(40), static_cast<int>(area.left)), y0);
        dc->LineTo(std::min(x + Px(40), static_cast<int>(area.right)), y0);
    }
    dc->SelectPen(oldPen);
    return 0;
}
