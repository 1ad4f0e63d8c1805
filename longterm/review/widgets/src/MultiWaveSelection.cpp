// The interactive side of the multi-lead painter: the beat selection on the first shown lead
// (mouse and arrow keys), the selected sample range, the beat edits at the selection handed to
// the analysis engine, and the print region with its strip save.
//
// Point index and x convert through the pixel step (x = index x step); samples and x through
// the samples per pixel (or, for the sample range and the print region, the samples per
// millimetre and the horizontal pixels per millimetre).
#include <HolterWidgets/DrawMultiWave.h>

#include "WavePaint.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterResults.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform::ui;

namespace {

// Turns a click or an arrow key on the first shown lead into a selected point, and that point into
// beat edits passed to the analysis engine. The selection is shared state: m_selectIndex names the
// point, m_selectX the pixel drawn, and m_snapped says whether a box or a plain line marks it. The
// sample range is set begin first, then end, because the end call is the one that recomputes the
// band. A strip is saved after its print region is set and before that region is reset, since the
// segment's start comes from the region's width.
constexpr COLORREF kSelectionPen = RGB(21, 126, 251);
constexpr int kSnapDistance = 25;  // pixels

// Read afresh for each edit, so a changed setting takes effect at once. Without the settings
// object the default-constructed values apply.
SCfgAna AnalysisSettings()
{
    SCfgAna ana;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(ana);
    return ana;
}

}  // namespace

// Null when no lead is shown or the lead number has no point list. The result points into
// m_leadPoints, so it must not be kept across a change of that vector.
const SWaveData* CDrawMultiWave::FirstLeadPoints() const
{
    if (m_showLeads.empty())
        return nullptr;
    const int lead = m_showLeads.front();
    if (lead < 0 || lead >= static_cast<int>(m_leadPoints.size()))
        return nullptr;
    return &m_leadPoints[static_cast<size_t>(lead)];
}

// The bounds check is needed because a rightward key move without a hit leaves m_selectIndex one
// past the last point. A point without a beat gives null too, which makes the edits that rely on
// this method do nothing.
const tagWaveData* CDrawMultiWave::SelectedBeatPoint() const
{
    const SWaveData* points = FirstLeadPoints();
    if (points == nullptr || m_selectIndex < 0 || m_selectIndex >= static_cast<int>(points->size()))
        return nullptr;
    const tagWaveData& point = (*points)[static_cast<size_t>(m_selectIndex)];
    return point.BeatFlag != 0 ? &point : nullptr;
}

// ---- beat selection ----

void CDrawMultiWave::OnLButtonDown(const POINT& point, RECT& box, tagWaveData& hit)
{
    const SWaveData* points = FirstLeadPoints();
    if (points == nullptr || points->empty() || m_pixelStep <= 0.0f)
        return;
    const SWaveData& list = *points;
    const int n = static_cast<int>(list.size());
    // With a step of 2, a click at x = 103 gives index 51; clicks outside the list go to its first
    // or last point.
    const int i = std::clamp(static_cast<int>(static_cast<float>(point.x) / m_pixelStep), 0, n - 1);

    // Backward: i down to 1 (point 0 is not examined); forward: i up to the last point.
    int back = 0;
    bool backHit = false;
    for (int j = i; j >= 1; --j)
        if (list[static_cast<size_t>(j)].BeatFlag != 0) {
            // Zero or negative, so that adding it to i gives the beat's index just as a forward
            // count does.
            back = j - i;
            backHit = true;
            break;
        }
    int forward = 0;
    bool forwardHit = false;
    for (int k = i; k < n; ++k)
        if (list[static_cast<size_t>(k)].BeatFlag != 0) {
            forward = k - i;
            forwardHit = true;
            break;
        }

    if (!forwardHit && !backHit) {
        // No R peak in the window: nothing to snap onto.
        hit = tagWaveData();
        m_selectIndex = i;
        m_snapped = false;
        m_selectX = point.x;
    } else {
        // The nearer beat wins and a tie goes forward: forward 3 against back -3 takes 3, forward
        // 4 against back -3 takes -3.
        const int steps = forwardHit && (!backHit || forward <= -back) ? forward : back;
        m_selectIndex = i + steps;
        // The index and the reported hit go to the nearest beat even when it is too far away to
        // snap; only the drawn x depends on the distance.
        hit = list[static_cast<size_t>(m_selectIndex)];
        const float offset = static_cast<float>(steps) * m_pixelStep;
        // With a step of 2, a beat 4 points away is 8 pixels off and pulls the selection onto it,
        // while one 13 points away is 26 pixels off and leaves the line under the mouse.
        if (std::fabs(offset) <= static_cast<float>(kSnapDistance)) {
            m_snapped = true;
            m_selectX = static_cast<int>(static_cast<float>(point.x) + offset);
        } else {
            m_snapped = false;
            m_selectX = point.x;
        }
    }

    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    const float rate = static_cast<float>(m_waveInfo.SampleRate);
    // The box reaches 0.1 s to the left of the selection and is 0.2 s wide. At 200 samples per
    // second, 2 samples per pixel and a step of 1 it starts 10 pixels to the left and spans 20.
    // DrawLMouseSelectPos repeats this sum, so the two must change together.
    const int left = m_selectX - static_cast<int>(rate * 0.1f * m_pixelStep / spp + 0.5f);
    box = RECT{left, m_waveArea.top + 25, left + static_cast<int>(rate * 0.2f * m_pixelStep / spp + 0.5f),
               m_waveArea.bottom};
}

// Looks for an exact match of the beat position among the points on screen. On false, x keeps the
// caller's value.
bool CDrawMultiWave::FindRWave(int& x, int rPosition) const
{
    const SWaveData* points = FirstLeadPoints();
    if (points == nullptr)
        return false;
    for (size_t index = 0; index < points->size(); ++index) {
        const tagWaveData& p = (*points)[index];
        if (p.BeatFlag != 0 && p.BeatPos == rPosition) {
            x = static_cast<int>(static_cast<float>(index) * m_pixelStep);
            return true;
        }
    }
    return false;
}

// A key move sets m_snapped even when it finds no beat, so the point itself is checked as well
// before its position is given out.
int CDrawMultiWave::GetCurSelPos() const
{
    if (m_showLeads.empty() || !m_snapped)
        return -1;
    const tagWaveData* beat = SelectedBeatPoint();
    return beat != nullptr ? beat->BeatPos : -1;
}

// Moves the selection to the next beat on the chosen side. With nothing to search it returns true
// and changes nothing; a search without a hit returns false, leaves rPosition alone and still
// moves the selection to the end of the run.
bool CDrawMultiWave::KeyLeftRightMove(int& rPosition, CDC* /*dc*/, int left)
{
    const SWaveData* points = FirstLeadPoints();
    if (points == nullptr || points->empty() || m_pixelStep <= 0.0f)
        return true;
    const SWaveData& list = *points;
    const int n = static_cast<int>(list.size());
    const int i = std::clamp(static_cast<int>(static_cast<float>(m_selectX) / m_pixelStep), 0, n - 1);
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    // 0.1 s counted in points: 200 samples per second at 2 samples per pixel give 10, so a beat
    // must be at least 11 points away. The search starts at the current point, and without this
    // gap it would find the selected beat again.
    const int gap = static_cast<int>(static_cast<float>(m_waveInfo.SampleRate) * 0.1f / spp + 0.5f);

    // A run without a hit ends one past the search: at point 0 leftwards, past the last point
    // rightwards.
    int steps = 0;
    bool found = false;
    if (left != 0) {
        for (; i + steps >= 1; --steps)
            if (list[static_cast<size_t>(i + steps)].BeatFlag != 0 && -steps > gap) {
                found = true;
                break;
            }
    } else {
        for (; i + steps < n; ++steps)
            if (list[static_cast<size_t>(i + steps)].BeatFlag != 0 && steps > gap) {
                found = true;
                break;
            }
    }
    if (found)
        rPosition = list[static_cast<size_t>(i + steps)].BeatPos;
    m_selectIndex = i + steps;
    m_snapped = true;
    // steps is negative for a leftward move, so one sum serves both directions.
    m_selectX += static_cast<int>(static_cast<float>(steps) * m_pixelStep);
    return found;
}

void CDrawMultiWave::DrawLMouseSelectPos(CDC* dc)
{
    if (dc == nullptr)
        return;
    wave_paint::PenScope pen(dc, PS_SOLID, 1, kSelectionPen);
    if (m_snapped) {
        const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
        const float rate = static_cast<float>(m_waveInfo.SampleRate);
        const int left = m_selectX - static_cast<int>(rate * 0.1f * m_pixelStep / spp + 0.5f);
        const int width = static_cast<int>(rate * 0.2f * m_pixelStep / spp + 0.5f);
        // A hollow brush keeps the wave inside the box visible; the old brush is put back
        // afterwards.
        const LogBrush old = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
        dc->Rectangle(left, m_waveArea.top, left + width, m_waveArea.bottom);
        dc->SelectBrush(old);
    } else {
        dc->MoveTo(m_selectX, m_waveArea.top);
        dc->LineTo(m_selectX, m_waveArea.bottom);
    }
}

// ---- sample-range selection ----

void CDrawMultiWave::SetSelBeginPos(int x)
{
    if (m_sizePerMM.cx <= 0.0)
        return;
    // With 8 samples and 4 pixels per millimetre, x = 100 lies 200 samples after m_beginSample.
    m_selectBegin = static_cast<int>(x * static_cast<double>(m_samplesPerMM) / m_sizePerMM.cx + m_beginSample);
}

void CDrawMultiWave::SetSelEndPos(int x)
{
    if (m_sizePerMM.cx <= 0.0)
        return;
    m_selectEnd = static_cast<int>(x * static_cast<double>(m_samplesPerMM) / m_sizePerMM.cx + m_beginSample);
    CalcSelRegion();
}

// Converts the selected samples back to pixels. An end outside the window is held at the nearer
// edge of the wave area, so a range that is wholly off screen gives a band of zero width.
void CDrawMultiWave::CalcSelRegion()
{
    if (m_samplesPerMM <= 0 || m_sizePerMM.cx <= 0.0)
        return;
    const double perMM = m_sizePerMM.cx;
    const double windowEnd =
        m_beginSample + (m_waveArea.right - m_waveArea.left) * static_cast<double>(m_samplesPerMM) / perMM;
    const auto edge = [&](int sample) {
        if (sample < m_beginSample)
            return m_waveArea.left;
        if (sample > windowEnd)
            return m_waveArea.right;
        // The reverse of the conversion in SetSelBeginPos: at 8 samples and 4 pixels per
        // millimetre, 200 samples after the window start lie 100 pixels from the left edge.
        return m_waveArea.left + static_cast<int>((sample - m_beginSample) * perMM / m_samplesPerMM);
    };
    m_selectBand = m_waveArea;
    m_selectBand.left = edge(m_selectBegin);
    m_selectBand.right = edge(m_selectEnd);
    // Dragging leftwards puts the begin after the end. Just the band is put in order here; the
    // sample ends keep the order of the drag, so GetSelAllRPos sorts them for itself.
    if (m_selectBand.left > m_selectBand.right)
        std::swap(m_selectBand.left, m_selectBand.right);
}

// Lists the beats of the range with both ends included. Without results, out is left as it was
// rather than emptied.
void CDrawMultiWave::GetSelAllRPos(std::vector<int>& out) const
{
    if (m_pQrsRst == nullptr)
        return;
    out.clear();
    const int low = std::min(m_selectBegin, m_selectEnd);
    const int high = std::max(m_selectBegin, m_selectEnd);
    int key = 0;
    // The loop below asks for keys after a position, so a beat exactly at the lower end has to be
    // taken here.
    if (m_pQrsRst->HasKey(low))
        out.push_back(low);
    for (int from = low; m_pQrsRst->FindAfter(from, &key, nullptr) && key <= high; from = key)
        out.push_back(key);
}

// ---- beat edits ----

void CDrawMultiWave::ModifyRTemplate(ETemplateType type)
{
    // The selected point must be a beat of the first shown lead: its index (not the selection
    // x in pixels) is what lies within the point list.
    const tagWaveData* beat = SelectedBeatPoint();
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    if (beat == nullptr || data == nullptr)
        return;
    // Copied out of the point list first, so that the second engine call does not depend on the
    // pointer after the first edit.
    const int r = beat->BeatPos;
    data->ModifyRTemplate(r, type, true);
    // An artefact label changes the rhythm around it: the neighbours' prematurity is re-checked
    // whatever the automatic-edit setting.
    if (AnalysisSettings().ApbAutoEdit != 0 || type == TEMPLATE_X)
        data->ModifyRTemplate(r, true);
}

// Places a beat at the selection line by measuring from a known neighbour: the next beat on
// screen, else the previous one, else the start of the window. The engine also gets the position
// of the beat that follows, or -1 when none is found.
void CDrawMultiWave::AddTTemplate(ETemplateType type)
{
    const SWaveData* points = FirstLeadPoints();
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    if (points == nullptr || points->empty() || data == nullptr || m_pixelStep <= 0.0f)
        return;
    const SWaveData& list = *points;
    const int n = static_cast<int>(list.size());
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;

    tagDecResult beat;
    beat.TemplateType = type;
    beat.Channel = static_cast<uint8_t>(AnalysisSettings().Channel1 & 0xFF);
    // The selection as a fractional point index: x = 101 with a step of 2 gives 50.5. The fraction
    // is kept so that the new position is finer than one point.
    const float p = static_cast<float>(m_selectX) / m_pixelStep;

    // The next beat on screen.
    for (int k = std::max(0, static_cast<int>(p + 1.0f)); k < n; ++k) {
        const tagWaveData& point = list[static_cast<size_t>(k)];
        if (point.BeatFlag == 0)
            continue;
        const int nextR = point.BeatPos;
        m_neighbourIndex = k;
        // With p = 50.5, the next beat at point 60 and 4 samples per pixel, the new beat lies 38
        // samples before it.
        beat.R = nextR - static_cast<int>((static_cast<float>(k) - p) * spp);
        data->AddRTemplate(beat, nextR, true);
        return;
    }
    // Else the previous beat on screen, with the beat after it from the results.
    for (int i = std::min(n - 1, static_cast<int>(p - 1.0f)); i >= 0; --i) {
        const tagWaveData& point = list[static_cast<size_t>(i)];
        if (point.BeatFlag == 0)
            continue;
        const int prev = point.BeatPos;
        int laterR = 0;
        tagDecResult* later = nullptr;
        if (m_pQrsRst != nullptr && m_pQrsRst->FindAfter(prev, &laterR, &later)) {
            // The later beat is off screen, so its index is estimated from its RR interval: 800
            // samples at 4 per pixel, counted from point 40, give 240. With p = 50.5 the new beat
            // then lies 758 samples before laterR.
            m_neighbourIndex = static_cast<int>(static_cast<float>(later->RR) / spp + static_cast<float>(i));
            beat.R = laterR - static_cast<int>((static_cast<float>(m_neighbourIndex) - p) * spp);
            data->AddRTemplate(beat, laterR, true);
        } else {
            // With no later beat at all, the distance is measured forward from the previous one.
            beat.R = prev + static_cast<int>((p - static_cast<float>(i)) * spp);
            data->AddRTemplate(beat, -1, true);
        }
        return;
    }
    // No beat on screen: the position from the selection, the next beat from the results.
    beat.R = static_cast<int>(static_cast<float>(m_selectX) * spp / m_pixelStep) + m_beginSample;
    int nextR = -1;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindAfter(beat.R, &nextR, nullptr))
        nextR = -1;
    data->AddRTemplate(beat, nextR, true);
}

void CDrawMultiWave::DelTemplate()
{
    const SWaveData* points = FirstLeadPoints();
    const tagWaveData* beat = SelectedBeatPoint();
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    if (points == nullptr || beat == nullptr || data == nullptr)
        return;
    // The following beat is looked up before the erasure, while the point list still shows the
    // beats as they were.
    int nextR = -1;
    for (int k = m_selectIndex + 1; k < static_cast<int>(points->size()); ++k)
        if ((*points)[static_cast<size_t>(k)].BeatFlag != 0) {
            nextR = (*points)[static_cast<size_t>(k)].BeatPos;
            m_neighbourIndex = k;
            break;
        }
    data->ErasureRTemplate(beat->BeatPos, true);
    // The selected beat is gone, so GetCurSelPos now gives -1 and the selection is drawn as a
    // line.
    m_snapped = false;
    if (AnalysisSettings().ApbAutoEdit != 0)
        data->ModifyRTemplate(nextR, true);
}

// ---- print region ----

RECT CDrawMultiWave::SetPrintTotalPoints(int samples)
{
    // Kept in samples because SaveSegment needs the exact length, which the rounded pixel width
    // below no longer holds.
    m_printLength = samples;
    m_printFlag = true;
    // Whole millimetres of samples first, then pixels.
    const int width = m_samplesPerMM > 0 ? static_cast<int>((samples / m_samplesPerMM) * m_sizePerMM.cx) : 0;
    m_printRegion = m_waveArea;
    // Centred on the wave area: a width of 504 in an area from 0 to 1000 runs from 248 to 752. A
    // strip wider than the area overhangs it on both sides.
    m_printRegion.left = (m_waveArea.left + m_waveArea.right) / 2 - width / 2;
    m_printRegion.right = m_printRegion.left + width;
    return m_printRegion;
}

// Works out the left edge again from the region's width, with the same centring as
// SetPrintTotalPoints. With the left edge at 248, 8 samples and 4 pixels per millimetre, the strip
// starts 496 samples after m_beginSample.
int CDrawMultiWave::GetBeginDrawPos() const
{
    if (m_sizePerMM.cx <= 0.0)
        return m_beginSample;
    const int width = m_printRegion.right - m_printRegion.left;
    const int left = (m_waveArea.left + m_waveArea.right) / 2 - width / 2;
    return m_beginSample + static_cast<int>(left * static_cast<double>(m_samplesPerMM) / m_sizePerMM.cx);
}

void CDrawMultiWave::ResetAfterPrint()
{
    m_printFlag = false;
    // With an empty region GetBeginDrawPos would give the sample at the middle of the wave area.
    m_printRegion = RECT{0, 0, 0, 0};
}

int CDrawMultiWave::SaveSegment(EEventType type)
{
    SSegment segment;
    segment.Text.clear();
    segment.Type = type;
    segment.Begin = GetBeginDrawPos();
    segment.End = segment.Begin + m_printLength;
    segment.HeartRate = 0;  // the engine works it out
    segment.LayoutWord = 2;
    segment.LayoutValue1 = 10;
    segment.LayoutValue2 = 8;
    segment.ExactPosition = 1;
    segment.Spare = 0;
    if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
        data->AddSegment(segment);
    return 0;
}
