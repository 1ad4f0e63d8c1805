/*
 * Paints a single strip stretched over its bound, with beat colours, ST measurement lines and
 * overlays of many beats. The curve methods spread m_points over the width of m_bound, while the
 * overlay methods take their waves, columns and baselines as arguments and use only the bound. For
 * measuring, DrawPrevAnalySTMeasureWave draws the curve and DrawSTMeasureLine puts three labelled
 * lines on it by the same mapping, storing their rectangles in m_handles. GetPointInRectType tests
 * a point against those rectangles, so it needs a DrawSTMeasureLine before it, and the hit it
 * stores is outlined at the next draw.
 */
#include <HolterWidgets/DrawOneWaveEx.h>

#include "WavePaint.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/UserFont.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>

using namespace platform::ui;

namespace {

// Labels, colours, m_handles and m_selectedHandle share one index, 0 to 2, so the order must be
// the same in all of them.
constexpr unsigned kLineLabels[3] = {15547, 15548, 15549};
constexpr COLORREF kLineColours[3] = {RGB(255, 0, 0), RGB(255, 0, 255), RGB(0, 255, 0)};
constexpr int kLineHalfHeight = 100;
constexpr int kHandleHalfWidth = 3;
constexpr int kSampleStride = 3;  // raw beat samples drawn: every third one, one pixel each

// Right and bottom are outside, so the empty rectangle of a hidden line contains no point.
bool InRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

CDrawOneWaveEx::CDrawOneWaveEx()
{
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_ownInfo);
    m_ownInfo.PaperSpeed = 50.0f;
}

CDrawOneWaveEx::~CDrawOneWaveEx() = default;

// These calls are accepted and do nothing: here the strip has no label band or lead name and does
// not scroll.
void CDrawOneWaveEx::SetDrawRRBound(const RECT&) {}
void CDrawOneWaveEx::VerticalScrollWave(int) {}
void CDrawOneWaveEx::DrawLeadName(CDC*) {}
void CDrawOneWaveEx::DrawMeaResult(CDC*, int, int) {}
void CDrawOneWaveEx::DrawWaveByBezier(CDC*) {}
void CDrawOneWaveEx::DrawTemplateColorWave(CDC*, int, int) {}
void CDrawOneWaveEx::DrawTemplateInfo(CDC*) {}
void CDrawOneWaveEx::DrawFrame(CDC*) {}

RECT CDrawOneWaveEx::GetHandleRect(int index) const
{
    return index >= 0 && index < 3 ? m_handles[index] : RECT{0, 0, 0, 0};
}

void CDrawOneWaveEx::DrawWave(CDC* dc, bool unclipped)
{
    const int n = static_cast<int>(m_points.size());
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || n == 0 || width <= 0)
        return;
    const float step = static_cast<float>(width) / static_cast<float>(n);
    if (unclipped) {
        dc->MoveTo(ExX(0, step), ValueY(m_points[0].Value));
        for (int i = 1; i < n && static_cast<int>(static_cast<float>(i - 1) * step) < width; ++i)
            dc->LineTo(ExX(i, step), ValueY(m_points[static_cast<size_t>(i)].Value));
        return;
    }
    // Keeps the curve within the height of m_waveRect. A piece with both ends outside is left out;
    // with one end outside, that end's y is moved to the limit and its x stays. With a top of 100,
    // a piece from y 50 to y 150 starts at y 100.
    const int top = m_waveRect.top, bottom = m_waveRect.bottom;
    const auto limitOf = [&](int y) { return y < top ? top : bottom; };
    for (int i = 1; i < n; ++i) {
        const int xa = ExX(i - 1, step), xb = ExX(i, step);
        int ya = ValueY(m_points[static_cast<size_t>(i - 1)].Value);
        int yb = ValueY(m_points[static_cast<size_t>(i)].Value);
        const bool aIn = ya >= top && ya <= bottom, bIn = yb >= top && yb <= bottom;
        if (!aIn && !bIn)
            continue;
        if (!aIn)
            ya = limitOf(ya);
        if (!bIn)
            yb = limitOf(yb);
        // Each piece needs its own MoveTo, since the one before it may have been left out or ended
        // at a limited height.
        dc->MoveTo(xa, ya);
        dc->LineTo(xb, yb);
    }
}

// Draws one line through the points with the caller's pen and changes to the beat's template
// colour from a quarter RR before a beat to about one RR after it. markFirst adds a white dotted
// line at the first beat.
void CDrawOneWaveEx::DrawColorWave(CDC* dc, int colourSet, int markFirst)
{
    const int n = static_cast<int>(m_points.size());
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || n == 0 || width <= 0)
        return;
    const float step = static_cast<float>(width) / static_cast<float>(n);
    const float spp = m_samplesPerPixel > 0.0f ? m_samplesPerPixel : 1.0f;
    const auto pointAt = [&](int i) {
        return std::pair<int, int>(ExX(i, step), ValueY(m_points[static_cast<size_t>(i)].Value));
    };
    dc->MoveTo(pointAt(0).first, pointAt(0).second);
    bool marked = false;
    int i = 1;
    while (i < n) {
        const tagWaveData& point = m_points[static_cast<size_t>(i)];
        if (m_drawBeats && point.BeatFlag != 0) {
            const tagDecResult* beat = FindBeat(point.BeatPos);
            // A beat missing from the results counts as RR 0, which makes its segment empty, so
            // the point is drawn like any other.
            const int type = beat != nullptr ? beat->TemplateType : 0;
            const int rr = beat != nullptr ? beat->RR : 0;
            const auto [x, y] = pointAt(i);
            if (markFirst != 0 && !marked) {
                marked = true;
                wave_paint::PenScope dotted(dc, PS_DOT, 1, RGB(255, 255, 255));
                // MoveTo returns the former pen position; going back to it keeps the curve
                // connected after the mark.
                const POINT back = dc->MoveTo(x, y - 20);
                dc->LineTo(x, y + 20);
                dc->MoveTo(back.x, back.y);
            }
            const float f = static_cast<float>(rr) / spp;
            // With an RR of 200 samples at 2 samples per pixel, f is 100 and quarter 25, so a beat
            // at point 60 is coloured from 35 to 159, and the plain pen draws the piece to 160.
            const int quarter = static_cast<int>(f * 0.25f + 0.5f);
            const int start = std::max(0, i - quarter);
            const int end = std::min(start + quarter + static_cast<int>(f + 0.5f), n - 1);
            if (end - 1 > start) {
                {
                    wave_paint::PenScope pen(dc, PS_SOLID, 1,
                                             CEnvSingleton::Instance()->GetTemplateWaveColor(
                                                 static_cast<ETemplateType>(type), colourSet));
                    dc->MoveTo(pointAt(start).first, pointAt(start).second);
                    for (int k = start + 1; k <= end - 1; ++k)
                        dc->LineTo(pointAt(k).first, pointAt(k).second);
                }
                // The plain drawing resumes with the piece into the segment's end.
                dc->LineTo(pointAt(end).first, pointAt(end).second);
                // Beats inside the segment are skipped with it and get no colour of their own.
                i = end + 1;
                continue;
            }
        }
        dc->LineTo(pointAt(i).first, pointAt(i).second);
        ++i;
    }
}

void CDrawOneWaveEx::DrawSTMeasureLine(CDC* dc, int firstOffset, int secondOffset, int thirdOffset)
{
    const int n = static_cast<int>(m_points.size());
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || n == 0 || width <= 0)
        return;
    m_pointStep = static_cast<float>(width) / static_cast<float>(n);
    const float ps = m_pointStep;

    tagUserFont description;
    description.Size = 4;  // 9 pt
    const holterbase::SUserFontForm form = holterbase::UserFontForm(description, dc->GetDeviceCaps(LOGPIXELSY));
    LogFont font;
    font.Height = form.Height;
    font.Weight = form.Weight;
    font.Escapement = form.Escapement;
    font.Face = wave_paint::DefaultFace();
    const LogFont oldFont = dc->SelectFont(font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(RGB(128, 0, 0));

    // Calibration mark: one millivolt (20 mm at this page's gain) beside the strip.
    const double px = m_sizePerMM.cx;
    // At 4 pixels per mm the mark is 80 pixels high and reaches from 36 to 16 pixels left of the
    // bound, so the caller has to leave room there.
    const int middle = (m_bound.top + m_bound.bottom) / 2;
    const int u = static_cast<int>(m_bound.left - 4 * px);
    const int high = middle - static_cast<int>(20 * px);
    const POINT mark[6] = {{u, middle},
                           {static_cast<int>(u - px), middle},
                           {static_cast<int>(u - px), high},
                           {static_cast<int>(u - 4 * px), high},
                           {static_cast<int>(u - 4 * px), middle},
                           {static_cast<int>(u - 5 * px), middle}};
    {
        wave_paint::PenScope blue(dc, PS_SOLID, 1, RGB(0, 0, 255));
        dc->Polyline(mark, 6);
    }

    // The scan: step i stands at bound.left + 1 + trunc(i x step) with the height of point i + 1.
    const auto inScan = [&](int i) { return i >= 1 && i <= n - 2 && static_cast<int>(static_cast<float>(i) * ps) < width; };
    // Must match DrawPrevAnalySTMeasureWave, which places point p at step p - 1, or the lines
    // would stand beside the curve. The index i + 1 stays valid because inScan ends at n - 2.
    const auto xOf = [&](int i) { return m_bound.left + 1 + static_cast<int>(static_cast<float>(i) * ps); };
    const auto yOf = [&](int i) { return ValueY(m_points[static_cast<size_t>(i + 1)].Value); };
    int rStep = -1;
    for (int i = 1; inScan(i); ++i)
        if (m_points[static_cast<size_t>(i)].BeatFlag != 0) {
            rStep = i;
            break;
        }
    if (rStep >= 0) {
        m_rX = xOf(rStep);
        struct Line {
            bool shown;
            int x;
            int y;
        } lines[3];
        // The first line stands firstOffset steps to the left of the beat, at the beat's own
        // height, and is shown without a scan test. The other two are counted forward from the
        // beat and take the curve's height where they stand. At a step of 2, a first offset of 20
        // is 40 pixels.
        lines[0] = {true, m_rX - static_cast<int>(static_cast<float>(firstOffset) * ps), yOf(rStep)};
        const int steps[2] = {rStep + secondOffset, rStep + thirdOffset};
        for (int k = 0; k < 2; ++k)
            lines[k + 1] = inScan(steps[k]) ? Line{true, xOf(steps[k]), yOf(steps[k])} : Line{false, 0, 0};
        const int textHeight = dc->GetTextMetrics().Height;
        for (int k = 0; k < 3; ++k) {
            if (!lines[k].shown) {
                // Clears the rectangle of an earlier draw, so that a hidden line cannot be hit.
                m_handles[k] = RECT{0, 0, 0, 0};
                continue;
            }
            const int x = lines[k].x, y = lines[k].y;
            {
                wave_paint::PenScope pen(dc, PS_SOLID, 2, kLineColours[k]);
                dc->MoveTo(x, y - kLineHalfHeight);
                dc->LineTo(x, y + kLineHalfHeight);
            }
            m_handles[k] = RECT{x - kHandleHalfWidth, y - kLineHalfHeight, x + kHandleHalfWidth, y + kLineHalfHeight};
            if (m_selectedHandle == k) {
                wave_paint::PenScope dotted(dc, PS_DOT, 1, RGB(0, 0, 0));
                const LogBrush old = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
                dc->Rectangle(m_handles[k].left, m_handles[k].top, m_handles[k].right, m_handles[k].bottom);
                dc->SelectBrush(old);
            }
            const QString label = QString::fromStdString(CLoadStringFromRc::LoadRcString(kLineLabels[k]));
            const int textWidth = dc->GetTextExtent(label).cx;
            RECT box{x - textWidth / 2, y - textHeight - kLineHalfHeight, x + (textWidth + 1) / 2, y - kLineHalfHeight};
            // No room above: the label goes to the top edge and to the left of the line, so the
            // line does not run through it.
            if (box.top < 0)
                box = RECT{x - textWidth, 0, x, textHeight};
            dc->DrawText(label, box, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    }
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}

int CDrawOneWaveEx::GetPointInRectType(POINT point)
{
    const bool first = InRect(m_handles[0], point);
    const bool second = InRect(m_handles[1], point);
    const bool third = InRect(m_handles[2], point);
    int hit = kNoHandle;
    // The first line wins over the others. Where the second and third overlap, the distance from
    // the beat decides: at a point step of 2, a point 6 pixels right of the beat takes index 1 and
    // one 3 pixels right takes index 2.
    if (first)
        hit = 0;
    else if (second && third)
        hit = point.x - m_rX > static_cast<int>(2 * m_pointStep) ? 1 : 2;
    else if (second)
        hit = 1;
    else if (third)
        hit = 2;
    m_selectedHandle = hit;
    return hit;
}

void CDrawOneWaveEx::DrawPrevAnalySTMeasureWave(CDC* dc)
{
    const int n = static_cast<int>(m_points.size());
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || n == 0 || width <= 0)
        return;
    m_pointStep = static_cast<float>(width) / static_cast<float>(n);
    dc->MoveTo(m_bound.left, ValueY(m_points[0].Value));
    if (n <= 2)
        return;
    // Point 1 is passed over: the line runs from point 0 straight to point 2 at step 1, the
    // mapping that DrawSTMeasureLine relies on.
    for (int p = 2; p < n; ++p) {
        const float offset = static_cast<float>(p - 1) * m_pointStep;
        if (offset >= static_cast<float>(width))
            break;
        dc->LineTo(m_bound.left + 1 + static_cast<int>(offset), ValueY(m_points[static_cast<size_t>(p)].Value));
    }
}

void CDrawOneWaveEx::DrawBackGround(CDC* dc)
{
    if (dc == nullptr)
        return;
    dc->FillSolidRect(m_bound, RGB(255, 255, 255));
    wave_paint::DrawMillimetreGrid(dc, m_bound, m_sizePerMM.cx, m_sizePerMM.cy);
}

// ---- overlays ----

void CDrawOneWaveEx::DrawPoint(CDC* dc, const HolterPointColumns& columns, int count, int yOffset)
{
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        // The product is taken in 64 bits so that it cannot overflow. Four columns on 100 pixels
        // stand at 25, 50 and 75; the fourth would fall on the edge and ends the loop.
        const int offset = static_cast<int>(static_cast<int64_t>(i + 1) * width / count);
        if (offset >= width)
            break;
        const auto column = columns.find(i);
        if (column == columns.end())
            continue;
        for (const auto& [y, colour] : column->second)
            dc->SetPixel(m_bound.left + offset, m_bound.top + yOffset - y, colour);
    }
}

void CDrawOneWaveEx::NewDrawPoint(CDC* dc, const HolterPointColumns& columns, const std::vector<SWaveData>& waves,
                                  int count, const std::vector<int>& baselines, int yOffset)
{
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || count <= 1)
        return;
    int previousX = -1;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const int x = m_bound.left + static_cast<int>(static_cast<int64_t>(i) * width / (count - 1));
        // When columns outnumber pixels, the first one on a pixel is used and the others are
        // skipped.
        if (!first && x == previousX)
            continue;
        first = false;
        previousX = x;
        const auto column = columns.find(i);
        if (column == columns.end())
            continue;
        for (size_t k = 0; k < waves.size() && k < baselines.size(); ++k) {
            if (i >= static_cast<int>(waves[k].size()))
                continue;
            // The low 16 bits of the baseline are read as a signed number, so 65534 counts as -2.
            // A pixel is set only where the column has a colour for exactly this height, so the
            // waves pick points out of the columns.
            const int d = waves[k][static_cast<size_t>(i)].Value - static_cast<int16_t>(baselines[k] & 0xFFFF);
            const auto colour = column->second.find(d);
            if (colour != column->second.end())
                dc->SetPixel(x, m_bound.top + yOffset - d, colour->second);
        }
    }
}

void CDrawOneWaveEx::NewNewDrawPoint(CDC* dc, const HolterPointColumns& columns, int count, int yOffset)
{
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr)
        return;
    for (const auto& [i, column] : columns) {
        if (i < 0 || i >= count || i >= width)
            continue;
        for (const auto& [y, colour] : column)
            dc->SetPixel(m_bound.left + i, m_bound.top + yOffset - y, colour);
    }
}

void CDrawOneWaveEx::DrawLineWave(CDC* dc, const std::vector<SWaveData>& waves, int yOffset)
{
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr || waves.empty() || waves.front().size() < 2)
        return;
    // The first wave sets the step for all, so waves of other lengths stay aligned point by point.
    const float step = static_cast<float>(width) / static_cast<float>(waves.front().size() - 1);
    for (const SWaveData& wave : waves) {
        if (wave.empty())
            continue;
        dc->MoveTo(m_bound.left, m_bound.top + yOffset - wave[0].Value);
        float offset = 0.0f;
        for (size_t j = 1; j < wave.size() && offset < static_cast<float>(width); ++j, offset += step)
            dc->LineTo(m_bound.left + static_cast<int>(offset + step) + 1, m_bound.top + yOffset - wave[j].Value);
    }
}

void CDrawOneWaveEx::NewDrawLineWave(CDC* dc, const std::vector<SWaveData>& waves, const std::vector<int>& baselines,
                                     int yOffset)
{
    const int width = m_bound.right - m_bound.left;
    if (dc == nullptr)
        return;
    for (size_t k = 0; k < waves.size() && k < baselines.size(); ++k) {
        const SWaveData& wave = waves[k];
        if (wave.size() < 3)
            continue;
        const int16_t baseline = static_cast<int16_t>(baselines[k] & 0xFFFF);
        // Each wave has its own step and fills the width by its last but one point: 102 points on
        // 200 pixels stand 2 apart, point 100 lies at 200, and point 101 ends the loop. With two
        // points the divisor would be zero.
        const float step = static_cast<float>(width) / static_cast<float>(wave.size() - 2);
        dc->MoveTo(m_bound.left, m_bound.top + yOffset - (wave[0].Value - baseline));
        for (size_t j = 1; j < wave.size(); ++j) {
            const float offset = static_cast<float>(j) * step;
            if (offset > static_cast<float>(width))
                break;
            dc->LineTo(m_bound.left + static_cast<int>(offset), m_bound.top + yOffset - (wave[j].Value - baseline));
        }
    }
}

// The sample index is also the pixel offset, so samples 0, 3 and 6 stand at 0, 3 and 6 pixels and
// the stride does not change the time scale. Subtracting the baseline puts it at yOffset for each
// beat, which lines the beats up. Callers check dc.
void CDrawOneWaveEx::DrawSampleLine(CDC* dc, const std::vector<short>& samples, int baseline, int yOffset) const
{
    const int width = m_bound.right - m_bound.left;
    bool first = true;
    for (size_t s = 0; s < samples.size() && static_cast<int>(s) < width; s += kSampleStride) {
        const int x = m_bound.left + static_cast<int>(s);
        const int y = m_bound.top + yOffset - (samples[s] - baseline);
        if (first)
            dc->MoveTo(x, y);
        else
            dc->LineTo(x, y);
        first = false;
    }
}

void CDrawOneWaveEx::NewNewDrawLineWave(CDC* dc, const HolterBeatSamples* maps, int count,
                                        const std::vector<short>& baselines, const std::vector<int>& rPositions,
                                        int yOffset)
{
    // Baselines belong to the positions by index, so there must be at least as many of them.
    if (dc == nullptr || baselines.size() < rPositions.size())
        return;
    std::vector<short> samples;
    for (size_t k = 0; k < rPositions.size(); ++k) {
        // GetWaveDataByRPos leaves its output untouched when it finds nothing; without the clear,
        // the beat before would be drawn again with this one's baseline.
        samples.clear();
        GetWaveDataByRPos(maps, count, rPositions[k], samples);
        DrawSampleLine(dc, samples, baselines[k], yOffset);
    }
}

void CDrawOneWaveEx::NewNewDrawLineWave(CDC* dc, const std::vector<std::vector<short>>& beats, int /*count*/,
                                        const std::vector<short>& baselines, int yOffset)
{
    if (dc == nullptr)
        return;
    for (size_t k = 0; k < beats.size() && k < baselines.size(); ++k)
        DrawSampleLine(dc, beats[k], baselines[k], yOffset);
}

void CDrawOneWaveEx::NewNewDrawLineWave(CDC* dc, const HolterBeatSamples* maps, int count,
                                        const std::map<int, short>& baselines, const std::vector<int>& rPositions,
                                        int yOffset)
{
    if (dc == nullptr)
        return;
    std::vector<short> samples;
    for (int r : rPositions) {
        const auto baseline = baselines.find(r);
        if (baseline == baselines.end())
            continue;  // a beat without its baseline is left out
        samples.clear();
        GetWaveDataByRPos(maps, count, r, samples);
        DrawSampleLine(dc, samples, baseline->second, yOffset);
    }
}

void CDrawOneWaveEx::NewNewDrawLineWave(CDC* dc, const HolterBeatSamples& beats, int /*count*/,
                                        const std::map<int, short>& baselines, int yOffset)
{
    if (dc == nullptr)
        return;
    for (const auto& [r, samples] : beats) {
        // The beat's key is also the key of its baseline; a beat without one is left out.
        const auto baseline = baselines.find(r);
        if (baseline != baselines.end())
            DrawSampleLine(dc, samples, baseline->second, yOffset);
    }
}

double CDrawOneWaveEx::PixelsPerMMInX(const CDC* dc)
{
    // An inch has 25.4 mm, so 96 dots per inch give about 3.78 pixels per mm. A null dc gives 0,
    // which a caller must not divide by.
    return dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) / 25.4 : 0.0;
}

void CDrawOneWaveEx::GetMaxMinWaveValue(short& maximum, short& minimum, const std::vector<tagWaveData>& points)
{
    maximum = 0;
    minimum = 0;
    if (points.empty())
        return;
    // Starting from a real value rather than 0 gives the right result for a strip that lies wholly
    // below zero: -5 and -3 give a maximum of -3 and a minimum of -5.
    maximum = minimum = points.front().Value;
    for (const tagWaveData& p : points) {
        maximum = std::max<short>(maximum, p.Value);
        minimum = std::min<short>(minimum, p.Value);
    }
}

void CDrawOneWaveEx::GetWaveDataByRPos(const HolterBeatSamples* maps, int count, int r, std::vector<short>& out)
{
    // Reads maps[0] whatever count says, so the array needs at least one element; an empty first
    // map ends the search.
    if (maps == nullptr || maps[0].empty())
        return;
    for (int k = 0; k < count; ++k) {
        const HolterBeatSamples& map = maps[k];
        // The keys are in order, so the first and last tell whether r can be in this map at all.
        // The first map that holds r wins.
        if (map.empty() || r < map.begin()->first || r > map.rbegin()->first)
            continue;
        const auto found = map.find(r);
        if (found != map.end()) {
            out = found->second;
            return;
        }
    }
}
