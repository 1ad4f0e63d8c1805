// The ECG strip pages of the direct-drawing page set: the saved segments ten, three and one to a
// page, the full-disclosure pages (one line a minute of one channel) and the one-page ECG strip
// of the beat browser.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/ShownBeatsRate.h>

#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "PageParts.h"
#include "StripPages.h"

using namespace platform::ui;
using namespace report_page;

namespace report_strip {

// An empty optional means that the case has no segment container, an empty list that nothing was
// saved. The pages return 1 in the first case and draw only their head in the second. The pointers
// still refer to the container's records, so they must not outlive them.
std::optional<std::vector<SSegment*>> SavedSegments()
{
    HolterSegmentMap* segments = report_data::Accessor()->GetSegment();
    if (segments == nullptr)
        return std::nullopt;
    // In the container's key order (event types), each list in its own order.
    std::vector<SSegment*> all;
    const int lists = segments->GetSize();
    for (int i = 0; i < lists; ++i) {
        CHolterVectorData<SSegment>* list = nullptr;
        // A key whose list cannot be fetched or is null is skipped, and the remaining lists are
        // still collected.
        if (segments->GetAt(i, nullptr, &list) && list != nullptr) {
            const std::vector<SSegment*> records = ContainerRecords(list);
            all.insert(all.end(), records.begin(), records.end());
        }
    }
    return all;
}

// Returns the first sample to draw. A segment with an exact position starts where it was saved;
// for others the strip is arranged around the point one second after Begin.
int AlignedStart(const SSegment& segment, float width, float xStep, int sampleRate)
{
    if (segment.ExactPosition != 0)
        return segment.Begin;
    // Adding the sample rate moves on by one second: Begin 1000 at 200 samples per second asks for
    // a strip centred on 1200. Near the start of the recording the result could fall below 0, so
    // it is raised to 0.
    return std::max(0, CentredStripStart(segment.Begin + sampleRate, width, xStep));
}

int LabelFlags(const SPrintSettingInfo& print)
{
    // Bit 1 is always set, so beats with a non-zero template type get their names. Bit 2 adds the
    // names of type 0 beats, 4 the interval and 8 the rate. Interval and rate without normal marks
    // give 1 + 4 + 8 = 13.
    return 1 | (print.MarkNormalBeat ? 2 : 0) | (print.ShowRR ? 4 : 0) | (print.ShowHR ? 8 : 0);
}

EWaveType ContextChannel(int leadType)
{
    return leadType == 12 ? WAVE_V5 : WAVE_II;
}

// Rates the beats between two sample positions and returns -1 when no positive rate results, the
// value that RateText shows as "--bpm".
int StripHeartRate(int start, int end, int sampleRate)
{
    std::vector<tagDecResult> beats;
    // A reversed range reads no beats, and a negative start is raised to the first sample.
    if (end >= start)
        report_data::Accessor()->GetBeatRecords(std::max(start, 0), end, -1, beats);
    const int rate = ShownBeatsRate(beats, sampleRate);
    return rate > 0 ? rate : -1;
}

// Builds the texts above a strip from the flags of LabelFlags. Each marked sample can give a
// template name at the beat and an interval or rate label halfway back to the beat before.
std::vector<BeatLabel> BeatLabels(const tagWaveData* points, int count, float xStep, int flags, int sampleRate)
{
    std::vector<BeatLabel> labels;
    if (points == nullptr || flags == 0)
        return labels;
    IHolterReportData* data = report_data::Accessor();
    bool first = true;
    for (int i = 0; i < count; ++i) {
        if (points[i].BeatFlag == 0)
            continue;
        // A beat the case does not hold reads as an empty record.
        tagDecResult beat{};
        // The strip's sample only tells where the beat is; its type and interval are looked up by
        // that position.
        data->GetDecResult(beat, points[i].BeatPos);
        // This is settled before the interval test, so a first beat without an interval still
        // counts as the first and the next beat can carry an RR label.
        const bool firstOfStrip = first;
        first = false;
        // A beat without an interval before it has a box of no width: nothing of it shows.
        if (beat.RR <= 0)
            continue;
        // Positions are pixels from the strip's left edge. Sample 400 with an interval of 200 and
        // a step of 0.5 gives x = 200 and w = 100, so the RR label further down goes to 150,
        // halfway between the two beats.
        const double x = i * static_cast<double>(xStep);
        const double w = beat.RR * static_cast<double>(xStep);
        const std::string name = data->GetTemplateName(static_cast<ETemplateType>(beat.TemplateType));
        // The last field is set only for names of beats with a non-zero template type. Type 0
        // names need their own flag, and the interval labels leave the field unset as well.
        if (beat.TemplateType != 0 && (flags & 1) != 0)
            labels.push_back({name, x, w, true});
        else if (beat.TemplateType == 0 && (flags & 2) != 0)
            labels.push_back({name, x, w, false});
        // 12 is the interval bit and the rate bit together, so either one is enough. The flags go
        // on to RRLabel, which needs them to choose the text. The strip's first beat is left out
        // because its predecessor lies outside the strip.
        if (!firstOfStrip && (flags & 12) != 0)
            labels.push_back({RRLabel(beat.RR, sampleRate, flags), x - w / 2, w, false});
    }
    return labels;
}

// Recordings with other than 12 leads show all of them, whatever the settings say. With 12 leads
// the flag decides between the leads currently shown and those selected for printing.
std::vector<EWaveType> PageLeads(const SWaveInfo& wave, const SPrintSettingInfo& print, bool shownLeads)
{
    std::vector<EWaveType> leads;
    if (wave.LeadType != 12) {
        for (int k = 0; k < wave.LeadType; ++k)
            leads.push_back(static_cast<EWaveType>(k));
    } else if (shownLeads) {
        CEnvSingleton::Instance()->GetShowLead(leads);
    } else {
        for (int32_t lead : print.SelectedLeads)
            if (lead >= WAVE_I && lead <= WAVE_V6)
                leads.push_back(static_cast<EWaveType>(lead));
    }
    return leads;
}

// Reads count samples of every requested lead that the recording has. The entries of Leads,
// Points, Maxima and Minima with the same index belong together.
StripSamples ReadStrip(const std::vector<EWaveType>& asked, const SWaveInfo& wave, int start, int count)
{
    StripSamples strip;
    for (EWaveType lead : asked)
        if (lead >= 0 && lead < wave.LeadType)
            strip.Leads.push_back(lead);
    // With no usable lead or no samples asked for, Points stays empty even if Leads is filled, so
    // callers must check Points before indexing it.
    if (strip.Leads.empty() || count <= 0)
        return strip;
    // The buffers reach full size and are cleared before their addresses are taken below. Resizing
    // them afterwards would leave those addresses dangling.
    strip.Points.assign(strip.Leads.size(), std::vector<tagWaveData>(static_cast<size_t>(count)));
    std::vector<tagWaveData*> buffers;
    for (auto& points : strip.Points)
        buffers.push_back(points.data());
    report_data::Accessor()->GetPrintData(buffers, strip.Maxima, strip.Minima, strip.Leads, start, count);
    // Makes sure there is one maximum and one minimum per lead. Entries that the read did not
    // deliver become 0.
    strip.Maxima.resize(strip.Leads.size(), 0);
    strip.Minima.resize(strip.Leads.size(), 0);
    return strip;
}

// Reads one minute of one channel into the caller's buffer and returns the number of samples
// obtained. A minute outside the range, a rate of 0 or a buffer that is too small gives 0 samples
// and a maximum of 0.
int ReadFullViewMinute(std::vector<tagWaveData>& points, EWaveType channel, long long minute, int perMinute,
                       int& maximum)
{
    maximum = 0;
    // Minutes 0 to 1440 are accepted, both ends included. DrawFullView does ask for negative
    // minutes when a page starts before the recording, and those end here.
    if (minute < 0 || minute > 1440 || perMinute <= 0 || points.size() < static_cast<size_t>(perMinute))
        return 0;
    // The buffer is reused for each line of the page, so without this the previous minute's
    // samples and beat marks could show through a short read.
    std::fill(points.begin(), points.end(), tagWaveData{});
    int minimum = 0, count = perMinute;
    report_data::Accessor()->GetPrintData(points.data(), &maximum, &minimum, channel,
                                              static_cast<int>(minute * perMinute), &count);
    // The count goes in as the number wanted and comes back changed. Limiting it keeps callers
    // inside the buffer.
    return std::clamp(count, 0, perMinute);
}

// Reads the hour and minute at the start of the begin time, which must be two numbers joined by a
// hyphen: "08-30" gives 8 and 30. If either is missing or the minute is negative, both are set to
// 0, so a half-read time is never used.
void BeginHourMinute(int& hour, int& minute)
{
    if (std::sscanf(report_data::Accessor()->GetBeginTime().c_str(), "%d-%d", &hour, &minute) != 2 ||
        minute < 0) {
        hour = 0;
        minute = 0;
    }
}

std::string FullViewLabel(int hour, int pageStart, int line)
{
    char label[16] = {};
    std::snprintf(label, sizeof label, "%02d:%02d", ((hour + pageStart / 60) % 24 + 24) % 24, pageStart % 60 + line);
    return label;
}

}  // namespace report_strip

namespace {

constexpr unsigned kTitleSmallSegments = 49513;
constexpr unsigned kTitleBigSegments = 49514;
constexpr unsigned kTitleLeadSegment = 49533;
constexpr unsigned kTitleFullView = 49515;
constexpr unsigned kTitleECGStrip = 49516;
constexpr unsigned kECGStripLine = 49536;

std::string RateText(int rate)
{
    // Only -1 stands for an unknown rate, which is why StripHeartRate turns every non-positive
    // result into exactly that value.
    return rate == -1 ? std::string("--bpm") : std::to_string(rate) + "bpm";
}

// The page head with the title `title`; false when the page cannot be drawn.
bool OpenTitledPage(CDC* pDC, CPrintInfo* pInfo, const std::string& title, CReportPainter& painter, RECT& body)
{
    // The painter was built before this test, so callers must not draw with it when false comes
    // back. The print information is needed for the draw rectangle below.
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return false;
    pDC->SetBkMode(TRANSPARENT);
    body = pInfo->m_rectDraw;
    painter.DrawPageFrame(body, report_data::Accessor()->GetHospitalName() + "\n" + title, pInfo,
                          kFramePatientBlock);
    return true;
}

}  // namespace

// Draws one cell of the ten-segment page: a text block on top with time, event and rate, then the
// strip with its speed and gain written in the corner.
long CReportPainter::DrawSmallSegment(const RECT& cell, const CPrintInfo* pInfo, const SSegment& segment, float speed,
                                      float gain)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const float width = static_cast<float>(cell.right - cell.left);
    const int start = report_strip::AlignedStart(segment, width, xStep, wave.SampleRate);
    // The last sample that fits: a cell 800 pixels wide with a step of 0.5 holds 1600 samples. A
    // step of 0 leaves end at start instead of dividing by it. The same range is used for the
    // rate, so the figure matches the beats on show.
    const int end = start + (xStep > 0 ? static_cast<int>(width / xStep) : 0);
    const int block = static_cast<int>(
        DrawPatientBlock(cell, {data->GetPointTime(segment.Begin), report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)),
                                RateText(report_strip::StripHeartRate(start, end, wave.SampleRate))}));
    std::vector<EWaveType> leads;
    data->GetSTLead(false, leads);
    // The strip begins below the text block, whose height is known only once the block has been
    // drawn.
    const RECT strip{cell.left, cell.top + block, cell.right, cell.bottom};
    if (print.ShowGrid)
        DrawGrid(strip, pInfo);
    // Small strips carry the rate only, no template names.
    DrawLeadStrip(leads, strip, wave, start, speed, gain, print.ShowHR ? 8 : 0);
    PageFont font(m_pDC, 4, false);
    const LogFont oldFont = m_pDC->SelectFont(*font.Get());
    RECT text{strip.left + Px(40), strip.top + Px(40), strip.right, strip.bottom};
    m_pDC->DrawText(QString::fromStdString(report_strip::SpeedAndGain("%.1fmm/s  %.1fmm/mV", speed, gain)), text,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    m_pDC->SelectFont(oldFont);
    return 0;
}

// Stacks three parts in the band: the text block at the top, a context strip of one channel at the
// bottom and the lead strip between them. The first two report their heights, so they have to be
// drawn before the grid and the leads.
long CReportPainter::DrawBigSegment(const RECT& band, const CPrintInfo* pInfo, const SSegment& segment, float speed,
                                    float gain)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const std::string first = data->GetPointTime(segment.Begin) + report_strip::SpeedAndGain("  %.1fmm/s  %.1fmm/mV", speed, gain);
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const float width = static_cast<float>(band.right - band.left);
    const int start = report_strip::AlignedStart(segment, width, xStep, wave.SampleRate);
    const int window = xStep > 0 ? static_cast<int>(width / xStep) : 0;
    const int block = static_cast<int>(DrawPatientBlock(
        band, {first, report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)),
               RateText(report_strip::StripHeartRate(start, start + window, wave.SampleRate))}));
    const int context = static_cast<int>(DrawContextStrip(band, start, window, report_strip::ContextChannel(wave.LeadType),
                                                          wave.SampleRate, gain));
    const RECT strip{band.left, band.top + block, band.right, band.bottom - context};
    if (print.ShowGrid)
        DrawGrid(strip, pInfo);
    std::vector<EWaveType> leads;
    data->GetSTLead(false, leads);
    DrawLeadStrip(leads, strip, wave, start, speed, gain, report_strip::LabelFlags(print));
    return 0;
}

// Shared by the one-segment page and the beat browser's strip. The caller works out the start and
// the rate; the window, the leads and the labels are settled here.
long CReportPainter::DrawSegmentStrip(const RECT& rect, const CPrintInfo* pInfo, int start, const std::string& title,
                                      float speed, float gain, int rate, bool paceMarks)
{
    IHolterReportData* data = report_data::Accessor();
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const std::string first = data->GetPointTime(start) + report_strip::SpeedAndGain("  %.2fmm/s  %.2fmm/mV", speed, gain);
    const int block = static_cast<int>(DrawPatientBlock(rect, {first, title, RateText(rate)}));
    const float xStep = report_strip::PixelsPerSample(speed, m_scale, wave.SampleRate);
    const int window = xStep > 0 ? static_cast<int>(static_cast<float>(rect.right - rect.left) / xStep) : 0;
    const int context = static_cast<int>(DrawContextStrip(rect, start, window, report_strip::ContextChannel(wave.LeadType),
                                                          wave.SampleRate, gain));
    // A band of a block's height stays empty between the leads and the context strip.
    const RECT strip{rect.left, rect.top + block, rect.right, rect.bottom - context - block};
    if (print.ShowGrid)
        DrawGrid(strip, pInfo);
    // The pace marks go on after the grid and before the waves, so the traces are drawn over them.
    if (paceMarks)
        DrawPaceMarks(speed, strip, start);
    // The flag read here chooses the leads of a 12-lead recording. PrintECGReport sets it just for
    // its own call, so the one-segment page normally gets the leads of the print settings.
    DrawLeadStrip(report_strip::PageLeads(wave, print, data->GetPrintEcgWaveFlag()), strip, wave, start, speed, gain, report_strip::LabelFlags(print));
    return 0;
}

// Draws one page of the full disclosure, one line per minute. Fragment is the page's number
// counted from 0, and font may be null, which keeps the current one.
long CReportPainter::DrawFullView(const RECT& body, int minutes, EWaveType channel, int fragment,
                                  const LogFont* font)
{
    CDC* dc = m_pDC;
    // A minute count of 0 has to stop here because it is used as a divisor below.
    if (dc == nullptr || minutes <= 0)
        return 0;
    IHolterReportData* data = report_data::Accessor();
    const SWaveInfo wave = report_strip::CaseWave();
    int H0 = 0, M0 = 0;
    report_strip::BeginHourMinute(H0, M0);
    const int m = minutes;
    // Pages line up with multiples of m minutes after the begin's full hour.
    const int S = m * (fragment + M0 / m);
    // One more pitch than there are lines leaves half a pitch free at the top and at the bottom.
    // For 30 lines in 3100 pixels the pitch is 100, the first line lies at 50 and the last at
    // 2950.
    const float pitch = static_cast<float>(body.bottom - body.top) / static_cast<float>(m + 1);
    const int waveLeft = body.left + Px(150);
    const int waveRight = body.right - Px(150);
    // The gain shrinks as the lines move closer together: 30 minutes a page give 1.25, 60 give
    // 0.625.
    const float yScale = report_strip::PixelsPerUnit(37.5f / static_cast<float>(m), m_scale, data->GetADGain());
    const int perMinute = wave.SampleRate * 60;
    std::vector<tagWaveData> points(static_cast<size_t>(std::max(perMinute, 0)));
    const LogPen pen{PS_SOLID, PenWidth(1), RGB(0, 0, 0)};
    const LogPen oldPen = dc->SelectPen(pen);
    const LogFont oldFont = font != nullptr ? dc->SelectFont(*font) : dc->CurrentFont();
    float labelTop = static_cast<float>(body.top);
    for (int i = 0; i < m; ++i) {
        const long long minute = static_cast<long long>(m) * fragment - M0 % m + i;
        const int top = static_cast<int>(static_cast<float>(body.top) + pitch / 2 + static_cast<float>(i) * pitch);
        int maximum = 0;
        const int count = report_strip::ReadFullViewMinute(points, channel, minute, perMinute, maximum);
        // A line needs two points, so a minute with fewer samples is drawn flat.
        if (count < 2) {
            // Before the recording's first minute (or nothing read past its end): a flat line.
            dc->SelectPen(pen);
            dc->MoveTo(waveLeft, top);
            dc->LineTo(waveRight, top);
        } else {
            // The step is taken from the samples actually read, so a minute always fills the full
            // width: 1200 pixels with 12000 samples give 0.1 pixel per sample.
            DrawWave(RECT{waveLeft, top, waveRight, static_cast<int>(static_cast<float>(top) + pitch)}, points.data(),
                     count, maximum, static_cast<float>(waveRight - waveLeft) / static_cast<float>(count), yScale,
                     std::string());
        }
        // Only every fifth line has a time label. The box is one pitch high and starts half a
        // pitch above the line, so the text is centred on it, and labelTop moves on by five
        // pitches to stay in step.
        if (i % 5 == 0) {
            RECT box{body.left, static_cast<int>(labelTop), body.left + Px(150),
                     static_cast<int>(labelTop + pitch)};
            dc->DrawText(QString::fromStdString(report_strip::FullViewLabel(H0, S, i)), box,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            labelTop += 5 * pitch;
        }
    }
    // The pen is chosen again so that the frame does not depend on what was selected while the
    // waves were drawn. The null brush below keeps the frame from covering them.
    dc->SelectPen(pen);
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(body.left, body.top, body.right, body.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
    return 0;
}

long CHolterReportGDI::PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT body{};
    if (!OpenTitledPage(pDC, pInfo, Rc(kTitleSmallSegments), painter, body))
        return 0;
    const auto segments = report_strip::SavedSegments();
    // Returns 1 only when there is no segment container. A page number past the last segment
    // returns 0 with just the head drawn.
    if (!segments)
        return 1;
    const int gap = painter.Px(20);
    const int column = (body.right - body.left - gap) / 2;
    // Five rows have four gaps between them: a height of 1080 with a gap of 20 gives rows of 200.
    const int row = (body.bottom - body.top - 4 * gap) / 5;
    // Page 1 covers segments 10 to 19, and segment 13 lands in the right column of the second row.
    // The test for k below 0 stops a negative page before the list is indexed.
    for (int k = 10 * page; k < 10 * page + 10 && k >= 0 && k < static_cast<int>(segments->size()); ++k) {
        // Even numbers in the left column, odd ones in the right, five rows.
        const int left = body.left + (k % 2) * (column + gap);
        const int top = body.top + ((k % 10) / 2) * (row + gap);
        painter.DrawSmallSegment(RECT{left, top, left + column, top + row}, pInfo, *(*segments)[static_cast<size_t>(k)],
                                 12.5f, 2.5f);
    }
    return 0;
}

long CHolterReportGDI::PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT body{};
    if (!OpenTitledPage(pDC, pInfo, Rc(kTitleBigSegments), painter, body))
        return 0;
    const auto segments = report_strip::SavedSegments();
    if (!segments)
        return 1;
    const int gap = painter.Px(20);
    const int height = (body.bottom - body.top - 2 * gap) / 3;
    // Three segments a page: page 2 holds 6 to 8, and segment 7 takes the middle band.
    for (int k = 3 * page; k < 3 * page + 3 && k >= 0 && k < static_cast<int>(segments->size()); ++k) {
        const int top = body.top + (k % 3) * (height + gap);
        painter.DrawBigSegment(RECT{body.left, top, body.right, top + height}, pInfo,
                               *(*segments)[static_cast<size_t>(k)], 25.0f, 5.0f);
    }
    return 0;
}

long CHolterReportGDI::PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    const SWaveInfo wave = report_strip::CaseWave();
    RECT body{};
    if (!OpenTitledPage(pDC, pInfo, FormatRcString(kTitleLeadSegment, "%d", {static_cast<int>(wave.LeadType)}),
                        painter, body))
        return 0;
    const auto segments = report_strip::SavedSegments();
    if (!segments)
        return 1;
    // Here the page number is itself the index of the segment. One outside the list leaves the
    // page with its head only.
    if (page < 0 || page >= static_cast<int>(segments->size()))
        return 0;
    IHolterReportData* data = report_data::Accessor();
    // Speed and gain follow the print settings of the data source, whereas the ten- and
    // three-segment pages use fixed values.
    const float speed = data->GetPrintEcgSpeed();
    const float gain = data->GetPrintEcgGain();
    const SSegment& segment = *(*segments)[static_cast<size_t>(page)];
    const float xStep = report_strip::PixelsPerSample(speed, s, wave.SampleRate);
    const int start =
        report_strip::AlignedStart(segment, static_cast<float>(body.right - body.left), xStep, wave.SampleRate);
    // The width is the one DrawSegmentStrip uses for its window, so the rate covers the stretch of
    // recording that is drawn.
    const int end = start + (xStep > 0 ? static_cast<int>(static_cast<float>(body.right - body.left) / xStep) : 0);
    painter.DrawSegmentStrip(body, pInfo, start, report_data::Accessor()->GetEventName(static_cast<EEventType>(segment.Type)), speed,
                             gain, report_strip::StripHeartRate(start, end, wave.SampleRate), false);
    return 0;
}

long CHolterReportGDI::PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    const SPrintSettingInfo print = report_strip::PrintSettings();
    const SWaveInfo wave = report_strip::CaseWave();
    const EWaveType channel = static_cast<EWaveType>(print.FullViewLead);
    const std::string title =
        FormatRcString(kTitleFullView, "%s %d",
                       {report_data::Accessor()->GetLeadName(channel, wave.LeadType), print.FullViewMinutes});
    RECT body{};
    // The context is tested here as well as in OpenTitledPage, because the font below is created
    // from it before that call.
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    PageFont font(pDC, 4, false);
    if (!OpenTitledPage(pDC, pInfo, title, painter, body))
        return 0;
    // The font object stays alive until the function ends, which DrawFullView needs since it
    // receives only a pointer.
    painter.DrawFullView(body, print.FullViewMinutes, channel, fragment, font.Get());
    return 0;
}

// Draws a single strip from the given start sample. The start is used as it comes, without the
// centring that saved segments get, and speed and gain are the caller's.
long CHolterReportGDI::PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain, bool paceMarks)
{
    const float s = GetLoMetric(pDC);
    CReportPainter painter(s, pDC);
    RECT body{};
    if (!OpenTitledPage(pDC, pInfo, Rc(kTitleECGStrip), painter, body))
        return 0;
    const SWaveInfo wave = report_strip::CaseWave();
    const float xStep = report_strip::PixelsPerSample(speed, s, wave.SampleRate);
    const int end = start + (xStep > 0 ? static_cast<int>(static_cast<float>(body.right - body.left) / xStep) : 0);
    const int rate = report_strip::StripHeartRate(start, end, wave.SampleRate);
    IHolterReportData* data = report_data::Accessor();
    // The strip shows the leads the browser shows while this page draws it.
    data->SetPrintEcgWaveFlag(true);
    painter.DrawSegmentStrip(body, pInfo, start, Rc(kECGStripLine), speed, gain, rate, paceMarks);
    // The flag lives in the shared data source. It is cleared once the strip is drawn, so that
    // later pages choose their leads from the print settings again.
    data->SetPrintEcgWaveFlag(false);
    return 0;
}
