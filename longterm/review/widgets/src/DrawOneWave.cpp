/*
 * Draws one ECG lead: its curve with beats coloured by template type, the labels above it, event
 * boxes and a measured voltage. Points given to SetWaveData are counted from the left edge;
 * m_pixelStep turns an index into pixels, and m_samplesPerPixel turns a distance in samples into a
 * number of points. A point may carry the position of a beat, which is looked up in the results
 * behind m_pQrsRst. Bounds, scale, wave info and points must be set before drawing, as the drawing
 * methods only read them.
 */
#include <HolterWidgets/DrawOneWave.h>
#include <HolterWidgets/ViewDataProvider.h>

#include "WavePaint.h"

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::ui;

namespace {

constexpr int kTextFace = 12624;  // language text: the face of the lead painters' texts
constexpr COLORREF kEventBoxHatch = RGB(137, 196, 233);
constexpr int kEventBoxHeight = 15;
constexpr int kLabelHalfWidth = 30;
constexpr int kWaveTickLength = 10;
constexpr int kRRSpanLimit = 300;  // samples: longer RR intervals are spanned from the previous label

bool IsDiaryEvent(int type) { return type >= EVENT_PATIENT && type <= EVENT_PATIENT_5; }

CHolterMapData<tagDecResult>* BeatResults()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return store != nullptr ? store->GetQrsRst() : nullptr;
}

}  // namespace

CDrawOneWave::CDrawOneWave() : m_pQrsRst(BeatResults()), m_face(wave_paint::DefaultFace())
{
    m_points.reserve(1000);
}

void CDrawOneWave::SetDataProvider(IHolterViewData* data)
{
    m_pData = data;
    m_pQrsRst = ViewDataOrEngine(data)->GetQrsRst();
}

CDrawOneWave::CDrawOneWave(CDrawMultiWave* owner) : m_pQrsRst(BeatResults()), m_owner(owner)
{
    m_face = QString::fromStdString(CLoadStringFromRc::LoadRcString(kTextFace));
    if (m_face.isEmpty())
        m_face = wave_paint::DefaultFace();
    m_points.reserve(1000);
}

CDrawOneWave::~CDrawOneWave() = default;

void CDrawOneWave::SetDrawRRBound(const RECT& band) { m_rrBound = band; }

void CDrawOneWave::VerticalScrollWave(int dy)
{
    m_bound.top -= dy;
    m_bound.bottom -= dy;
}

void CDrawOneWave::SetWaveData(const SWaveData& points, int value)
{
    m_points = points;
    // An empty strip leaves the extremes, the mean and m_value as they were; the drawing methods
    // return early when there are no points.
    if (points.empty())
        return;
    int maximum = -10000, minimum = 10000;
    int64_t sum = 0;
    for (const tagWaveData& p : points) {
        maximum = std::max<int>(maximum, p.Value);
        minimum = std::min<int>(minimum, p.Value);
        sum += p.Value;
    }
    m_max = maximum;
    m_min = minimum;
    m_mean = static_cast<int>(sum / static_cast<int64_t>(points.size()));
    m_value = value;
}

// The fraction is cut off after multiplying, so the error does not add up along the strip: at a
// step of 1.5625, point 3 lies 4 pixels from the left and point 4 lies 6.
int CDrawOneWave::PointX(int i) const { return m_bound.left + static_cast<int>(static_cast<float>(i) * m_pixelStep); }

// Puts the mean at the middle of the bound, with larger values higher up. With a mean of 20 and a
// bound from 100 to 200, value 50 lies at 20 + 150 - 50 = 120. One unit is one pixel, so the
// points must already be scaled.
int CDrawOneWave::ValueY(int v) const { return m_mean + (m_bound.top + m_bound.bottom) / 2 - v; }

int CDrawOneWave::DrawnRR(const tagDecResult& beat) const
{
    // A beat without a positive RR (the first of a recording, or one inserted by hand) is drawn
    // with 0.3 s; the results keep their own value.
    return beat.RR > 0 ? beat.RR : static_cast<int>(0.3 * m_waveInfo.SampleRate);
}

tagDecResult* CDrawOneWave::FindBeat(int r) const
{
    tagDecResult* beat = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(r, &beat))
        return nullptr;
    return beat;
}

// The first beat has no interval before it, so callers neither print a rate for it nor use its RR
// for the width of its segment.
bool CDrawOneWave::IsFirstBeat(int r) const
{
    int first = 0;
    return m_pQrsRst != nullptr && m_pQrsRst->GetAt(0, &first, nullptr) && first == r;
}

// Joins the points of the range, both ends included, and leaves the pen at the last one unless the
// right edge is reached sooner. A range that is empty after clamping draws nothing.
void CDrawOneWave::DrawPieces(CDC* dc, int from, int to) const
{
    const int n = static_cast<int>(m_points.size());
    const int width = m_bound.right - m_bound.left;
    to = std::min(to, n - 1);
    if (from < 0 || from >= to)
        return;
    if (from == 0) {
        const tagWaveData& p = m_points[0];
        dc->MoveTo(PointX(0), ValueY(p.Value3 != kWavePointAbsent ? p.Value3 : p.Value));
    } else {
        dc->MoveTo(PointX(from), ValueY(m_points[static_cast<size_t>(from)].Value));
    }
    for (int i = from; i < to && static_cast<int>(static_cast<float>(i) * m_pixelStep) < width; ++i)
        DrawPieceTo(dc, i + 1);
}

// Draws from the current pen position, so the caller must have moved there first. A point can hold
// up to four values at the same x, which come out as vertical strokes; kWavePointAbsent marks an
// unused slot.
void CDrawOneWave::DrawPieceTo(CDC* dc, int i) const
{
    const tagWaveData& point = m_points[static_cast<size_t>(i)];
    const int x = PointX(i);
    dc->LineTo(x, ValueY(point.Value));
    for (int16_t extra : {point.Value1, point.Value2, point.Value3})
        if (extra != kWavePointAbsent)
            dc->LineTo(x, ValueY(extra));
}

// Walks the strip in black and, at a beat, goes back to draw the beat's surroundings in its
// template colour over the black line. The walk goes on from the end of that segment, so a beat
// inside it gets no segment of its own.
void CDrawOneWave::DrawWave(CDC* dc)
{
    const int n = static_cast<int>(m_points.size());
    if (dc == nullptr || n == 0)
        return;
    const int width = m_bound.right - m_bound.left;
    wave_paint::PenScope black(dc, PS_SOLID, 1, RGB(0, 0, 0));
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    if (n >= 2) {
        const tagWaveData& p = m_points[0];
        dc->MoveTo(PointX(0), ValueY(p.Value3 != kWavePointAbsent ? p.Value3 : p.Value));
    }
    int i = 0;
    bool afterSegment = false;
    while (i <= n - 2 && static_cast<int>(static_cast<float>(i) * m_pixelStep) < width) {
        const tagWaveData& point = m_points[static_cast<size_t>(i)];
        // afterSegment makes the loop draw one plain piece after a segment. When post is 0, end
        // equals i, and without the flag the same beat would be taken again for ever.
        if (m_drawBeats && point.BeatFlag != 0 && !afterSegment) {
            const tagDecResult* beat = FindBeat(point.BeatPos);
            if (beat == nullptr)
                return;  // the beat left the results: the strip ends here
            // The width after the beat comes from the next beat's RR, the interval that follows
            // this one. If no later beat is on the strip, the beat's own RR stands in.
            int nextIndex = i + 1;
            while (nextIndex < n && m_points[static_cast<size_t>(nextIndex)].BeatFlag == 0)
                ++nextIndex;
            const tagDecResult* next = nextIndex < n ? FindBeat(m_points[static_cast<size_t>(nextIndex)].BeatPos) : beat;
            if (next == nullptr)
                return;
            // A quarter of the interval on each side, in points and rounded: an RR of 200 samples
            // at 2 samples per pixel is 100 points, so 25 are coloured. The first beat has no
            // interval of its own and uses the width after it on both sides.
            const int post = static_cast<int>(static_cast<float>(DrawnRR(*next)) / spp * 0.25f + 0.5f);
            const int pre = IsFirstBeat(beat->R) ? post : static_cast<int>(static_cast<float>(DrawnRR(*beat)) / spp * 0.25f + 0.5f);
            // At the left edge the segment keeps its length: a beat at point 10 with 25 on each
            // side is coloured from 0 to 50.
            const int start = std::max(0, i - pre);
            const int end = std::min(start + pre + post, n - 1);
            {
                wave_paint::PenScope colour(
                    dc, PS_SOLID, 1,
                    CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(beat->TemplateType), 0));
                DrawPieces(dc, start, end);
            }
            // The plain strip goes on from the segment's last point.
            i = end;
            afterSegment = true;
            continue;
        }
        afterSegment = false;
        DrawPieceTo(dc, i + 1);
        ++i;
    }
}

void CDrawOneWave::DrawWave(CDC* dc, COLORREF colour, int width)
{
    if (dc == nullptr || m_points.size() < 2)
        return;
    wave_paint::PenScope pen(dc, PS_SOLID, width, colour);
    DrawPieces(dc, 0, static_cast<int>(m_points.size()) - 1);
}

// Does not restore the font; callers save CurrentFont first and select it again afterwards.
void CDrawOneWave::SelectBandFont(CDC* dc, int pixels, int weight) const
{
    LogFont font;
    font.Height = pixels;
    font.Weight = weight;
    font.Face = m_face;
    dc->SelectFont(font);
}

void CDrawOneWave::DrawEventBox(CDC* dc, int left, int right, EEventType type) const
{
    const QString name = QString::fromStdString(CConvertString::ConvertEventType(type));
    const LogFont previous = dc->CurrentFont();
    LogFont font;
    font.Height = FontHeightForPoints(9, dc->GetDeviceCaps(LOGPIXELSY));
    font.Face = m_face;
    dc->SelectFont(font);
    const int textWidth = dc->GetTextExtent(name).cx;
    // A box too narrow for its name grows to the right: with a 50 pixel name, a 20 pixel box
    // becomes 52 wide.
    if (right - left < textWidth + 2)
        right = left + textWidth + 2;
    RECT box{left, m_rrBound.bottom, right, m_rrBound.bottom + kEventBoxHeight};
    {
        wave_paint::PenScope pen(dc, PS_SOLID, 1, RGB(0, 0, 0));
        const LogBrush old = dc->SelectBrush(LogBrush{BS_HATCHED, kEventBoxHatch, HS_BDIAGONAL});
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        dc->SelectBrush(old);
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(name, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SelectFont(previous);
}

void CDrawOneWave::DrawTemplateInfo(CDC* dc, EEventType eventType, int show, int beginSample)
{
    const int n = static_cast<int>(m_points.size());
    if (dc == nullptr || n == 0)
        return;
    // Cleared even when show is 0, so that switching the labels off removes the old ones.
    dc->FillSolidRect(m_rrBound, RGB(255, 255, 255));
    if (show == 0)
        return;
    const LogFont oldFont = dc->CurrentFont();
    SelectBandFont(dc, 16, FW_NORMAL);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    const int rate = m_waveInfo.SampleRate;
    IHolterViewData* data = ViewDataOrEngine(m_pData);

    // Diary events are taken from the event list by time, since a patient's entry need not fall on
    // a beat; other types are looked up beat by beat below.
    if (IsDiaryEvent(eventType) && data != nullptr)
        DrawDiaryEvents(dc, eventType, beginSample);

    // Keeps an event that covers several beats from being drawn at each of them: for one from 1000
    // to 1600, the beat at 1000 draws it and later beats up to 1600 are passed over.
    int lastEventEnd = -1;
    const tagDecResult* previous = nullptr;
    for (int i = 0; i + 1 < n; ++i) {
        const tagWaveData& point = m_points[static_cast<size_t>(i)];
        if (point.BeatFlag == 0)
            continue;
        const tagDecResult* beat = FindBeat(point.BeatPos);
        // The point may hold a position that the results do not have, so the nearest beat is tried
        // before the point is given up.
        if (beat == nullptr && data != nullptr)
            beat = FindBeat(data->GetNearestRPos(point.BeatPos));
        if (beat == nullptr || beat->R == 0)
            continue;
        const int x = m_rrBound.left + static_cast<int>(static_cast<float>(i) * m_pixelStep);

        RECT letter{m_rrBound.left + static_cast<int>(static_cast<float>(i) * m_pixelStep - kLabelHalfWidth), m_rrBound.top,
                    m_rrBound.left + static_cast<int>(static_cast<float>(i) * m_pixelStep + kLabelHalfWidth),
                    m_rrBound.bottom};
        dc->DrawText(QString::fromStdString(CConvertString::ConvertTemplateSimpleType(
                         static_cast<ETemplateType>(beat->TemplateType))),
                     letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

        // An interval with a TEMPLATE_A beat at either end gets neither heart rate nor duration.
        const bool artefactNear = beat->TemplateType == TEMPLATE_A ||
                                  (previous != nullptr && previous->TemplateType == TEMPLATE_A);
        if (!artefactNear && !IsFirstBeat(beat->R) && rate > 0) {
            // Both figures are rounded up: an RR of 100 samples at 128 per second gives 76.8 and
            // 781.25, shown as 77 and 782.
            const int rr = DrawnRR(*beat);
            const int heartRate = static_cast<int>(std::ceil(static_cast<double>(rate) * 60.0 / rr));
            const int milliseconds = static_cast<int>(std::ceil(static_cast<double>(rr) * 1000.0 / rate));
            int span = rr;
            // The span only places the texts between two beats. For an RR above the limit it is
            // the distance to the last labelled beat, or the limit itself if this strip has none
            // yet.
            if (rr > kRRSpanLimit)
                span = previous != nullptr ? beat->R - previous->R : kRRSpanLimit;
            RECT text{std::max<int>(m_rrBound.left,
                                    m_rrBound.left + static_cast<int>(static_cast<float>(
                                                         i - static_cast<int>(static_cast<float>(span) / spp + 0.5f)) *
                                                     m_pixelStep)),
                      m_rrBound.top, x, m_rrBound.bottom};
            RECT bottom = text;
            dc->DrawText(QString::asprintf("%d", heartRate), text, DT_CENTER | DT_TOP | DT_SINGLELINE);
            dc->DrawText(QString::asprintf("%d", milliseconds), bottom, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        }

        dc->MoveTo(x, m_rrBound.bottom - kWaveTickLength);
        dc->LineTo(x, m_rrBound.bottom);

        if (eventType != 0 && !IsDiaryEvent(eventType) && data != nullptr && beat->R > lastEventEnd) {
            SEvent event;
            if (data->GetQRSEventInfo(event, beat->R, eventType)) {
                lastEventEnd = event.End;
                DrawBeatEvent(dc, event, *beat, i);
            }
        }
        previous = beat;
    }
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}

void CDrawOneWave::DrawDiaryEvents(CDC* dc, EEventType eventType, int beginSample)
{
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    const int rate = m_waveInfo.SampleRate;
    const double pixelsPerSecond = static_cast<double>(m_waveInfo.PaperSpeed) * m_sizePerMM.cx;
    if (pixelsPerSecond <= 0.0)
        return;
    // Length of the strip in samples, by the formula of CDrawMultiWave::CalcSampleRate: 1000
    // pixels at 100 pixels and 128 samples per second are 1280.
    const int t = static_cast<int>(std::ceil((m_bound.right - m_bound.left) * static_cast<double>(rate) / pixelsPerSecond));
    std::vector<SEvent*> events;
    ViewDataOrEngine(m_pData)->GetEvent(events, eventType);
    const auto inside = [&](int position) { return position > beginSample && position < beginSample + t; };
    const auto xOf = [&](int offset) {
        return m_rrBound.left + static_cast<int>(static_cast<float>(offset) / spp * m_pixelStep);
    };
    for (const SEvent* e : events) {
        if (e == nullptr || (!inside(e->Begin) && !inside(e->End)))
            continue;
        const int xBegin = xOf(inside(e->Begin) ? e->Begin - beginSample : 0);
        const int xEnd = xOf(inside(e->End) ? e->End - beginSample : t);
        int left = 0, right = 0;
        if (e->Begin == e->End) {
            // A point event: a box one second wide ending at its time.
            right = xEnd;
            left = std::max<int>(m_rrBound.left, xEnd - static_cast<int>(static_cast<float>(rate) * m_pixelStep / spp));
        } else {
            left = std::max<int>(m_rrBound.left, xBegin);
            right = std::min<int>(m_rrBound.right, xEnd);
        }
        DrawEventBox(dc, left, right, static_cast<EEventType>(e->Type));
    }
}

// Works outwards from the beat at point i, as no start sample is passed in. With the beat at
// sample 2000 and point 300, an event from 1800 to 2600 at 2 samples per pixel reaches from point
// 200 to point 600, before clamping to the band.
void CDrawOneWave::DrawBeatEvent(CDC* dc, const SEvent& event, const tagDecResult& beat, int i)
{
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    const int x = m_rrBound.left + static_cast<int>(static_cast<float>(i) * m_pixelStep);
    int left = 0, right = 0;
    if (event.Begin == event.End) {
        right = x;
        left = std::max<int>(m_rrBound.left,
                             x - static_cast<int>(static_cast<float>(DrawnRR(beat)) * m_pixelStep / spp));
    } else {
        const int before = static_cast<int>(static_cast<float>(beat.R - event.Begin) / spp);
        const int after = static_cast<int>(static_cast<float>(event.End - beat.R) / spp);
        left = std::max<int>(m_rrBound.left, m_rrBound.left + static_cast<int>(static_cast<float>(i - before) * m_pixelStep));
        right = std::min<int>(m_rrBound.right, m_rrBound.left + static_cast<int>(static_cast<float>(after + i) * m_pixelStep));
    }
    // For these two the stretch is underlined in red along the band, and no name is written.
    if (event.Type == EVENT_FASTEST_HR || event.Type == EVENT_SLOWEST_HR) {
        wave_paint::PenScope red(dc, PS_SOLID, 2, RGB(255, 0, 0));
        dc->MoveTo(left, m_rrBound.bottom);
        dc->LineTo(right, m_rrBound.bottom);
        return;
    }
    DrawEventBox(dc, left, right, static_cast<EEventType>(event.Type));
}

void CDrawOneWave::DrawLeadName(CDC* dc)
{
    if (dc == nullptr)
        return;
    const QString name = QString::fromStdString(CConvertString::ConvertWaveType(GetWaveType(), m_waveInfo.LeadType));
    const LogFont oldFont = dc->CurrentFont();
    SelectBandFont(dc, 18, FW_BOLD);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    RECT box{m_bound.left, m_bound.top, m_bound.left + 50, m_bound.top + 50};
    dc->DrawText(name, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}

void CDrawOneWave::DrawMeaResult(CDC* dc, int i1, int i2)
{
    const int n = static_cast<int>(m_points.size());
    if (dc == nullptr || i1 < 0 || i2 < 0 || i1 >= n || i2 >= n)
        return;
    // Units per millivolt, at 10 mm per millivolt for gain 1: with 4 pixels per mm that is 40, so
    // a difference of 20 reads 0.50 mV. The sign is that of the second point minus the first.
    const double scale = static_cast<double>(m_waveInfo.GainFactor) * m_sizePerMM.cy * 10.0;
    if (scale == 0.0)
        return;
    const double millivolts =
        (m_points[static_cast<size_t>(i2)].Value - m_points[static_cast<size_t>(i1)].Value) / scale;
    const QString text = QString::asprintf("%.2f mV", millivolts);
    const int x = static_cast<int>(static_cast<float>(i2) * m_pixelStep);
    const int middle = (m_bound.top + m_bound.bottom) / 2;
    RECT box{x + 5, middle - 10, x + 65, middle + 10};
    // Near the right edge the box changes to the left of the point so that the text stays inside.
    if (x + 65 > m_bound.right)
        box = RECT{x - 55, middle - 10, x + 5, middle + 10};
    const LogFont oldFont = dc->CurrentFont();
    SelectBandFont(dc, 14, 500);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}
