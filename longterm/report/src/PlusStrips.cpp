// The ECG strips and strip pages of the image-drawing page set: the direct strips' geometry in
// floating point, without the 1 mV pulse and the pace marks, with a grid of dotted millimetre
// columns; the strips of saved segments start at the segments' begins.
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterBase/CheckedFormat.h>

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "PageParts.h"
#include "PlusPage.h"
#include "StripPages.h"

using namespace report_page;

namespace {

// Draws stretches of ECG samples as lead traces over a millimetre grid and builds five printed
// pages from them. Each CPrintManager method opens a framed page through StripPage and gives the
// body rectangle to one of the painter's segment, strip or full-view methods. The segment and
// strip methods share a plan: the patient block at the top returns its height, the one-minute
// context strip, where there is one, returns its own from the bottom, and DrawLeadStrip stacks the
// leads in what is left. DrawWave strokes the traces of the leads, the context strip and the full
// view. Strip starts are sample indices; millimetres become painter units at 10 * m_scale each.
const QColor kPlusStripInk(0, 0, 0);
const QColor kPlusStripRed(0xFF, 0, 0);

// The caption rate of a strip of `window` samples from `start`: the rate of the beats it shows.
std::string StripRateText(int start, int window, int sampleRate)
{
    // The rate covers the samples from start to start + window; -1 means that no rate was found
    // and prints as dashes.
    const int rate = report_strip::StripHeartRate(start, start + window, sampleRate);
    return rate == -1 ? std::string("--bpm") : std::to_string(rate) + "bpm";
}

}  // namespace

// Strokes one trace from the left edge of `lead`, with topValue lying on its top edge. The caller
// passes the highest sample as topValue, so that nothing rises above the rectangle.
long CReportPainterPlus::DrawWave(const QRectF& lead, const tagWaveData* points, int count, int topValue, float xStep,
                                  float yScale, const std::string& name)
{
    // A missing painter clears m_ok, while an empty trace on a live painter counts as success and
    // draws nothing.
    if (m_graphics == nullptr || points == nullptr || count <= 0) {
        m_ok = m_graphics != nullptr;
        return 0;
    }
    QPolygonF line;
    line.reserve(count);
    // Larger samples lie higher, although y grows downwards: with topValue 300 and yScale 0.5, a
    // sample of 100 lies 100 units below the top.
    auto y = [&](int v) { return lead.top() + static_cast<double>(topValue - v) * yScale; };
    double x = lead.left();
    line.append(QPointF(x, y(points[0].Value)));
    for (int i = 1; i < count; ++i) {
        x += xStep;
        // Samples on or past the right edge are dropped, so a count larger than the width can hold
        // does not run out of the strip.
        if (x >= lead.right())
            break;
        line.append(QPointF(x, y(points[i].Value)));
    }
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(kPlusStripInk, 2 * m_scale));
    // In pieces, as the direct strips: a wide polyline of thousands of points is slow to stroke.
    constexpr int kPiece = 64;
    // Pieces advance by 64 points but draw 65, so neighbours share a point and leave no gap. For
    // 130 points they are 0 to 64, 64 to 128, and 128 to 129. A single point has no segment and
    // draws nothing.
    for (int from = 0; from + 1 < line.size(); from += kPiece)
        g.drawPolyline(line.constData() + from, std::min(kPiece + 1, static_cast<int>(line.size()) - from));
    g.restore();
    if (!name.empty()) {
        const int format = static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
        // A flat lead has a height of zero, so the rectangle is lengthened to leave the name room.
        DrawString(name, QRectF(lead.x(), lead.y(), lead.width(), lead.height() + 100),
                   report_pages::GenericFont(20 * m_scale, true), &format, &kPlusStripInk);
    }
    return 0;
}

// Writes the beat texts into the band above the leads. BeatLabels gets the same points and xStep
// as the trace, which keeps each text over its beat.
long CReportPainterPlus::DrawBeatLabels(const QRectF& band, const tagWaveData* points, int count, float xStep,
                                        int flags, int sampleRate)
{
    const QFont font = report_pages::GenericFont(18 * m_scale, false);
    const int centred = static_cast<int>(Qt::AlignCenter | Qt::TextSingleLine);
    // Centre counts from the left end of the band; a centre of 200 with a half width of 30 gives a
    // cell from 170 to 230.
    for (const report_strip::BeatLabel& label : report_strip::BeatLabels(points, count, xStep, flags, sampleRate))
        DrawString(label.Text,
                   QRectF(band.left() + label.Centre - label.HalfWidth, band.top(), 2 * label.HalfWidth, band.height()),
                   font, &centred, label.Red ? &kPlusStripRed : &kPlusStripInk);
    return 0;
}

// Rules `area` with heavy lines every 5 mm. Mode 0 stops there, mode 1 adds the millimetre columns
// but no millimetre rows, and other modes add both.
long CReportPainterPlus::DrawGrid(const QRectF& area, const CPrintInfo* pInfo, int mode)
{
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    const QPen major(QColor(0xFF, 0xA8, 0xA8), 2 * m_scale);
    QPen minor(QColor(0xFF, 0xCD, 0xCD), m_scale);
    double columnOffset = 0;
    // In mode 1 GetGridInfo supplies the distance below the top edge at which the millimetre
    // columns start; in other modes they start at the edge itself.
    if (mode == 1)
        columnOffset = static_cast<double>(CDataManager::GetGridInfo(pInfo, 1, minor, m_scale));
    const double mm = 10.0 * m_scale;
    for (double y = area.top(); y < area.bottom(); y += 5 * mm) {
        g.setPen(major);
        g.drawLine(QLineF(area.left(), y, area.right(), y));
        if (mode != 0 && mode != 1) {
            g.setPen(minor);
            // k stops at 4 because the fifth line is the next heavy one; the second condition
            // keeps a cut-off last square inside the area.
            for (int k = 1; k < 5 && y + k * mm < area.bottom(); ++k)
                g.drawLine(QLineF(area.left(), y + k * mm, area.right(), y + k * mm));
        }
    }
    for (double x = area.left(); x < area.right(); x += 5 * mm) {
        g.setPen(major);
        g.drawLine(QLineF(x, area.top(), x, area.bottom()));
        if (mode != 0) {
            g.setPen(minor);
            for (int k = 1; k < 5 && x + k * mm < area.right(); ++k)
                g.drawLine(QLineF(x + k * mm, area.top() + (mode == 1 ? columnOffset : 0), x + k * mm, area.bottom()));
        }
    }
    // Both loops stop short of the far edges, so the bottom and right lines are drawn here. They
    // close the grid also when the area is no multiple of 5 mm.
    g.setPen(major);
    g.drawLine(QLineF(area.left(), area.bottom(), area.right(), area.bottom()));
    g.drawLine(QLineF(area.right(), area.top(), area.right(), area.bottom()));
    g.restore();
    return 0;
}

// Reads the asked leads from `start`, converts each one's value span to a height and lets
// StackLeads place them under the label band. The band is kept free even when `flags` is 0 and no
// labels are drawn.
long CReportPainterPlus::DrawLeadStrip(const std::vector<EWaveType>& asked, const QRectF& strip,
                                       const SWaveInfo& wave, int start, float speed, float gain, int flags)
{
    IHolterReportData* data = report_data::Accessor();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    // The number of samples that fit, rounded down: 1000 units at 0.5 a sample give 2000. A step
    // of zero gives none and avoids the division.
    const int n = xStep > 0 ? static_cast<int>(strip.width() / xStep) : 0;
    const report_strip::StripSamples samples = report_strip::ReadStrip(asked, wave, start, n);
    if (samples.Points.empty())
        return 0;
    const float yScale = report_strip::PixelsPerUnit(gain, m_scale, data->GetADGain());
    const double band = 50.0 * m_scale;
    const double areaTop = strip.top() + band;
    std::vector<float> heights;
    // A lead is exactly as high as its samples span, so its maximum touches the top of its
    // rectangle and its minimum the bottom.
    for (size_t i = 0; i < samples.Leads.size(); ++i)
        heights.push_back(static_cast<float>(samples.Maxima[i] - samples.Minima[i]) * yScale);
    const report_strip::LeadStack stack = report_strip::StackLeads(heights, static_cast<float>(strip.height() - band));
    for (size_t i = 0; i < samples.Leads.size(); ++i) {
        const QRectF lead(strip.left(), areaTop + stack.Tops[i], strip.width(), heights[i]);
        // The count is n for each lead, so each row of samples.Points must hold at least n
        // entries.
        DrawWave(lead, samples.Points[i].data(), n, samples.Maxima[i], xStep, yScale,
                 data->GetLeadName(samples.Leads[i], wave.LeadType));
        // The labels are taken from the first lead only, since one row of them serves the whole
        // stack.
        if (i == 0 && flags != 0)
            DrawBeatLabels(QRectF(strip.left(), strip.top(), strip.width(), band), samples.Points[0].data(), n, xStep,
                           flags, wave.SampleRate);
    }
    return 0;
}

// Draws the minute around the strip at the bottom of `area`, with the strip's own window
// highlighted. Returns the height used plus 1, which callers subtract from the space for the
// leads; without a sample rate it takes no space.
float CReportPainterPlus::DrawContextStrip(const QRectF& area, int start, int window, EWaveType channel,
                                           int sampleRate, float gain)
{
    if (sampleRate <= 0)
        return 0;
    IHolterReportData* data = report_data::Accessor();
    const int minute = sampleRate * 60;
    // Centres the window in the minute. At 128 samples a second the minute has 7680; a window of
    // 1280 then leaves 3200 samples on either side.
    const int minuteStart = start - (minute - window) / 2;
    const double perSample = area.width() / minute;
    std::vector<tagWaveData> points(static_cast<size_t>(minute));
    int maximum = 0, minimum = 0, count = minute;
    report_data::Accessor()->GetPrintData(points.data(), &maximum, &minimum, channel, minuteStart, &count);
    // GetPrintData can change count, so it is held to the size of the buffer before it limits the
    // drawing.
    count = std::clamp(count, 0, minute);
    // A quarter of the strip's gain, but at least 2.5 mm/mV: a gain of 5 would give 1.25 and is
    // raised to 2.5, while 20 gives 5.
    const float yScale = report_strip::PixelsPerUnit(std::max(gain / 4, 2.5f), m_scale, data->GetADGain());
    const double waveHeight = (maximum - minimum) * static_cast<double>(yScale);
    // At least 5 mm high, so that a flat minute still shows a box.
    const double h = std::max(50.0 * m_scale, waveHeight);
    const double top = area.bottom() - h;
    // The height is worked out before this test, so the caller's layout is the same without a
    // painter.
    if (m_graphics == nullptr) {
        m_ok = false;
        return static_cast<float>(h + 1);
    }
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(kPlusStripInk, m_scale));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(area.left(), top, area.width(), h));
    // Near the start of the recording minuteStart is negative and the offset counts from sample 0:
    // a start of 1000 with a minuteStart of -2200 lies 1000 samples in, not 3200. The highlight is
    // filled before the trace is drawn and so stays behind it.
    g.fillRect(QRectF(area.left() + (start - std::max(minuteStart, 0)) * perSample, top, window * perSample, h),
               QColor(0x87, 0xCE, 0xFA));
    g.restore();
    if (count > 1)
        DrawWave(QRectF(area.left(), top + (h - waveHeight) / 2, area.width(), waveHeight), points.data(), count,
                 maximum, static_cast<float>(area.width() / count), yScale, std::string());
    return static_cast<float>(h + 1);
}

// Fills one cell of the small-segment page: the patient block, then the leads from GetSTLead in
// the rest, with no context strip.
long CReportPainterPlus::DrawSmallSegment(const QRectF& cell, const CPrintInfo* pInfo, const SSegment& segment,
                                          float speed, float gain)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    // The same sample count as DrawLeadStrip finds for this width, so the rate in the caption
    // belongs to the beats on show.
    const int window = xStep > 0 ? static_cast<int>(cell.width() / xStep) : 0;
    const float block = DrawPatientBlock(cell, {data->GetPointTime(segment.Begin),
                                                report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)),
                                                StripRateText(segment.Begin, window, wave.SampleRate)});
    std::vector<EWaveType> leads;
    data->GetSTLead(false, leads);
    const QRectF strip(cell.left(), cell.top() + block, cell.width(), cell.height() - block);
    // The grid goes first, so the traces lie over its lines.
    if (print.ShowGrid)
        DrawGrid(strip, pInfo, 1);
    // A flag of 0 makes DrawLeadStrip leave out the beat labels.
    DrawLeadStrip(leads, strip, wave, segment.Begin, speed, gain, print.ShowHR ? 8 : 0);
    return 0;
}

// Like DrawSmallSegment, but with speed and gain in the caption, the context strip below, and beat
// labels chosen by the print settings.
long CReportPainterPlus::DrawBigSegment(const QRectF& band, const CPrintInfo* pInfo, const SSegment& segment,
                                        float speed, float gain)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const int window = xStep > 0 ? static_cast<int>(band.width() / xStep) : 0;
    const float block = DrawPatientBlock(
        band, {data->GetPointTime(segment.Begin) + report_strip::SpeedAndGain("  %.1fmm/s  %.1fmm/mV", speed, gain),
               report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)),
               StripRateText(segment.Begin, window, wave.SampleRate)});
    // Drawn before the leads because its returned height decides where they end.
    const float context = DrawContextStrip(band, segment.Begin, window, report_strip::ContextChannel(wave.LeadType),
                                           wave.SampleRate, gain);
    // With a band 900 high, a block of 100 and a context strip of 151, the leads get 649.
    const QRectF strip(band.left(), band.top() + block, band.width(), band.height() - block - context);
    if (print.ShowGrid)
        DrawGrid(strip, pInfo, 1);
    std::vector<EWaveType> leads;
    data->GetSTLead(false, leads);
    DrawLeadStrip(leads, strip, wave, segment.Begin, speed, gain, report_strip::LabelFlags(print));
    return 0;
}

// Draws a single strip over the whole of `rect`, for a saved segment or for a free position. A
// `rate` of -1 asks for the rate at the beat nearest `start`.
long CReportPainterPlus::DrawSegmentStrip(const QRectF& rect, const CPrintInfo* pInfo, int start,
                                          const std::string& title, float speed, float gain, int rate)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    std::string rateText;
    if (rate == -1) {
        const int nearest = data->GetNearestRPos(start);
        // A negative position means that no beat was found and prints dashes.
        rateText = (nearest >= 0 ? data->GetHRValue(nearest) : std::string("--")) + "bpm";
    } else {
        rateText = std::to_string(rate) + "bpm";
    }
    const float block = DrawPatientBlock(
        rect, {data->GetPointTime(start) + report_strip::SpeedAndGain("  %.1fmm/s  %.1fmm/mV", speed, gain), title, rateText});
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const int window = xStep > 0 ? static_cast<int>(rect.width() / xStep) : 0;
    const float context =
        DrawContextStrip(rect, start, window, report_strip::ContextChannel(wave.LeadType), wave.SampleRate, gain);
    // The leads end directly above the context strip.
    const QRectF strip(rect.left(), rect.top() + block, rect.width(), rect.height() - block - context);
    if (print.ShowGrid)
        DrawGrid(strip, pInfo, 1);
    // On twelve-lead recordings always the leads chosen in the print settings.
    DrawLeadStrip(report_strip::PageLeads(wave, print, false), strip, wave, start, speed, gain, report_strip::LabelFlags(print));
    return 0;
}

// Draws `minutes` rows of one minute each, page number `fragment` counted from 0. Pages begin at
// multiples of `minutes` on the clock, not at the recording's first sample, so the first page can
// open with rows that precede the recording.
long CReportPainterPlus::DrawFullView(const QRectF& body, int minutes, EWaveType channel, int fragment)
{
    if (minutes <= 0)
        return 0;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    IHolterReportData* data = report_data::Accessor();
    const SWaveInfo wave = report_strip::CaseWave();
    int H0 = 0, M0 = 0;
    report_strip::BeginHourMinute(H0, M0);
    const int m = minutes;
    // The clock minute of the first row, counted from the hour H0. For a begin at minute 47 and 30
    // rows, page 0 gives 30 and page 1 gives 60, the next full hour.
    const int S = m * (fragment + M0 / m);
    // One pitch more than there are rows leaves half a pitch free above and below: 30 rows in a
    // height of 3100 have a pitch of 100, the first starting at 50 and the last ending at 3050.
    const double pitch = body.height() / (m + 1);
    const double mm15 = 150.0 * m_scale;
    const double waveLeft = body.left() + mm15, waveRight = body.right() - mm15;
    // The gain shrinks as rows are added: 15 rows give 2.5 mm/mV, 30 rows 1.25.
    const float yScale = report_strip::PixelsPerUnit(37.5f / static_cast<float>(m), m_scale, data->GetADGain());
    const int perMinute = wave.SampleRate * 60;
    std::vector<tagWaveData> points(static_cast<size_t>(std::max(perMinute, 0)));
    const QFont labelFont = report_pages::GenericFont(25 * m_scale, false);
    const int centred = static_cast<int>(Qt::AlignCenter | Qt::TextSingleLine);
    QPainter& g = *m_graphics;
    const QPen pen(kPlusStripInk, m_scale);
    double labelTop = body.top();
    for (int i = 0; i < m; ++i) {
        // The row's minute counted from the recording's begin, negative before it. With a begin at
        // minute 47 and 30 rows, page 0 starts at -17, so row 17 is minute 0 and stands at clock
        // minute 47. Page 1 starts at 13.
        const long long minute = static_cast<long long>(m) * fragment - M0 % m + i;
        const double top = body.top() + pitch / 2 + i * pitch;
        int maximum = 0;
        const int count = report_strip::ReadFullViewMinute(points, channel, minute, perMinute, maximum);
        // Fewer than two samples make no trace, so a straight line marks the row.
        if (count < 2) {
            g.save();
            g.setPen(pen);
            g.drawLine(QLineF(waveLeft, top, waveRight, top));
            g.restore();
        } else {
            DrawWave(QRectF(waveLeft, top, waveRight - waveLeft, pitch), points.data(), count, maximum,
                     static_cast<float>((waveRight - waveLeft) / count), yScale, std::string());
        }
        // Every fifth row gets a time. The label cell starts half a pitch above the row and is one
        // pitch high, which centres the text on the row's top edge.
        if (i % 5 == 0) {
            DrawString(report_strip::FullViewLabel(H0, S, i), QRectF(body.left(), labelTop, mm15, pitch), labelFont, &centred, &kPlusStripInk);
            labelTop += 5 * pitch;
        }
    }
    g.save();
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.drawRect(body);
    g.restore();
    return 0;
}

namespace {

// An image page under the title `title` (with the analysis day of a case of several days).
long StripPage(CDC* pDC, CPrintInfo* pInfo, const std::string& title,
               const std::function<void(CReportPainterPlus&, const QRectF&)>& body)
{
    // The lambdas capture by reference, so they must run before DrawPlusPage returns.
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        // The frame comes before the body, which gets the page rectangle only after DrawPageFrame
        // has had it.
        painter.DrawPageFrame(page, report_data::Accessor()->GetHospitalName() + "\n" + title + AnalysisDaySuffix(),
                              pInfo, kFramePatientBlock);
        body(painter, page);
    });
}

}  // namespace

// Ten segments a page, in two columns of five rows, with `page` counted from 0.
long CPrintManager::PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const auto segments = report_strip::SavedSegments();
    return StripPage(pDC, pInfo, Rc(49513), [&](CReportPainterPlus& painter, const QRectF& body) {
        // Without saved segments the page still prints, with its frame alone.
        if (!segments)
            return;
        const double gap = 20.0 * painter.m_scale;
        const double column = (body.width() - gap) / 2;
        const double row = (body.height() - 4 * gap) / 5;
        // Page 1 takes segments 10 to 19; number 13 goes to the right column (13 % 2) of the
        // second row (3 / 2). The test k >= 0 ends the loop at once for a negative page.
        for (int k = 10 * page; k < 10 * page + 10 && k >= 0 && k < static_cast<int>(segments->size()); ++k)
            painter.DrawSmallSegment(QRectF(body.left() + (k % 2) * (column + gap),
                                            body.top() + ((k % 10) / 2) * (row + gap), column, row),
                                     pInfo, *(*segments)[static_cast<size_t>(k)], 12.5f, 2.5f);
    });
}

// Three segments a page, each over the full width, at twice the speed and gain of the small ones.
long CPrintManager::PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const auto segments = report_strip::SavedSegments();
    return StripPage(pDC, pInfo, Rc(49514), [&](CReportPainterPlus& painter, const QRectF& body) {
        if (!segments)
            return;
        const double gap = 20.0 * painter.m_scale;
        const double height = (body.height() - 2 * gap) / 3;
        // Page 2 takes segments 6 to 8; number 7 goes to the middle band, since 7 % 3 is 1.
        for (int k = 3 * page; k < 3 * page + 3 && k >= 0 && k < static_cast<int>(segments->size()); ++k)
            painter.DrawBigSegment(QRectF(body.left(), body.top() + (k % 3) * (height + gap), body.width(), height),
                                   pInfo, *(*segments)[static_cast<size_t>(k)], 25.0f, 5.0f);
    });
}

// One segment a page, so `page` is itself the index of the segment.
long CPrintManager::PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const auto segments = report_strip::SavedSegments();
    const std::string title = FormatRcString(49533, "%d", {static_cast<int>(report_strip::CaseWave().LeadType)});
    return StripPage(pDC, pInfo, title, [&](CReportPainterPlus& painter, const QRectF& body) {
        if (!segments || page < 0 || page >= static_cast<int>(segments->size()))
            return;
        const SSegment& segment = *(*segments)[static_cast<size_t>(page)];
        const int sampleRate = report_strip::CaseWave().SampleRate;
        const float xStep = report_strip::PixelsPerSample(25.0f, painter.m_scale, sampleRate);
        // Must match the window in DrawSegmentStrip, which uses the same width and speed;
        // otherwise the rate would cover other beats than the strip shows.
        const int window = xStep > 0 ? static_cast<int>(body.width() / xStep) : 0;
        // If no rate is found, the -1 passes on to DrawSegmentStrip, which then takes the beat
        // nearest the segment's begin.
        const int rate = report_strip::StripHeartRate(segment.Begin, segment.Begin + window, sampleRate);
        painter.DrawSegmentStrip(body, pInfo, segment.Begin,
                                 report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)),
                                 25.0f, 10.0f, rate);
    });
}

// Lead and row count come from the print settings and appear in the title too. A row count of zero
// or less leaves the body empty under the frame.
long CPrintManager::PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment)
{
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const EWaveType channel = static_cast<EWaveType>(print.FullViewLead);
    const std::string title = FormatRcString(
        49515, "%s %d", {report_data::Accessor()->GetLeadName(channel, report_strip::CaseWave().LeadType), print.FullViewMinutes});
    return StripPage(pDC, pInfo, title, [&](CReportPainterPlus& painter, const QRectF& body) {
        painter.DrawFullView(body, print.FullViewMinutes, channel, fragment);
    });
}

// Speed and gain are the caller's, and set both the scale of the strip and its caption; the
// saved-segment pages use fixed ones.
long CPrintManager::PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain, bool)
{
    // No rate search: the strip shows the rate at the beat nearest its start.
    return StripPage(pDC, pInfo, Rc(49516), [&](CReportPainterPlus& painter, const QRectF& body) {
        painter.DrawSegmentStrip(body, pInfo, start, Rc(49536), speed, gain, -1);
    });
}
