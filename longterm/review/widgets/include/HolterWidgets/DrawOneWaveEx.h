// CDrawOneWaveEx: the single-lead painter of the event and page-scan strips, the template,
// overlay and ST pages and the ST measuring-point dialog. Its points are spread evenly over the
// bound (step = bound width / point count, point i at bound.left + trunc(i x step)); it draws
// the wave clipped or not, a colour wave with one segment per beat, the ST measure lines with
// their draggable handles, an earlier analysis' wave, overlays of many beats as lines or as
// coloured pixels, and its own millimetre grid. y of a value in the point and line families is
// bound.top + y offset - value.
#pragma once

#include <HolterWidgets/DrawOneWave.h>

#include <cstdint>
#include <map>
#include <vector>

// Column index -> (y -> colour): the coloured pixels of an overlay.
using HolterPointColumns = std::map<int, std::map<int, COLORREF>>;
// R position -> the raw samples of that beat.
using HolterBeatSamples = std::map<int, std::vector<short>>;

class HOLTERWIDGETS_EXPORT CDrawOneWaveEx : public CDrawOneWave {
public:
    static constexpr int kNoHandle = -1;

    // Own description from the open case with display speed 50 mm/s.
    CDrawOneWaveEx();
    ~CDrawOneWaveEx() override;

    // Does nothing here.
    void SetDrawRRBound(const RECT& band) override;
    void VerticalScrollWave(int dy) override;
    void DrawLeadName(CDC* dc) override;
    void DrawMeaResult(CDC* dc, int i1, int i2) override;
    virtual void DrawWaveByBezier(CDC* dc);
    virtual void DrawTemplateColorWave(CDC* dc, int, int);
    using CDrawOneWave::DrawTemplateInfo;
    virtual void DrawTemplateInfo(CDC* dc);
    virtual void DrawFrame(CDC* dc);

    using CDrawOneWave::DrawWave;
    // The polyline; unless `unclipped`, clipped to the wave rectangle's top and bottom.
    virtual void DrawWave(CDC* dc, bool unclipped);
    // Points joined with the current pen; each beat's segment (a quarter RR before its R to an RR
    // after) in its template colour of `colourSet`; `markFirst` marks the first beat with a white
    // dotted line.
    virtual void DrawColorWave(CDC* dc, int colourSet, int markFirst);

    // The three ST measure lines (offsets in points: first before R, second and third after it),
    // their labels, handles and a calibration mark.
    void DrawSTMeasureLine(CDC* dc, int firstOffset, int secondOffset, int thirdOffset);
    // Which handle holds the point (0, 1, 2; -1 none); stored as the selected handle.
    int GetPointInRectType(POINT point);
    int GetSelectedHandle() const { return m_selectedHandle; }
    int GetRx() const { return m_rX; }
    RECT GetHandleRect(int index) const;
    // The wave of an earlier analysis on the x positions of the measure lines.
    void DrawPrevAnalySTMeasureWave(CDC* dc);
    // White bound with the millimetre grid.
    void DrawBackGround(CDC* dc);

    void SetWaveRect(const RECT& rect) { m_waveRect = rect; }
    void GetOverlappedWaveInfo(SWaveInfo& info) const { info = m_ownInfo; }

    // ---- overlays ----
    void DrawPoint(CDC* dc, const HolterPointColumns& columns, int count, int yOffset);
    void NewDrawPoint(CDC* dc, const HolterPointColumns& columns, const std::vector<SWaveData>& waves, int count,
                      const std::vector<int>& baselines, int yOffset);
    void NewNewDrawPoint(CDC* dc, const HolterPointColumns& columns, int count, int yOffset);
    void DrawLineWave(CDC* dc, const std::vector<SWaveData>& waves, int yOffset);
    void NewDrawLineWave(CDC* dc, const std::vector<SWaveData>& waves, const std::vector<int>& baselines, int yOffset);
    // Beats found by R position in `maps` (count maps); one baseline per R position.
    void NewNewDrawLineWave(CDC* dc, const HolterBeatSamples* maps, int count, const std::vector<short>& baselines,
                            const std::vector<int>& rPositions, int yOffset);
    void NewNewDrawLineWave(CDC* dc, const std::vector<std::vector<short>>& beats, int count,
                            const std::vector<short>& baselines, int yOffset);
    void NewNewDrawLineWave(CDC* dc, const HolterBeatSamples* maps, int count, const std::map<int, short>& baselines,
                            const std::vector<int>& rPositions, int yOffset);
    void NewNewDrawLineWave(CDC* dc, const HolterBeatSamples& beats, int count, const std::map<int, short>& baselines,
                            int yOffset);

    // LOGPIXELSX / 25.4 of a device.
    static double PixelsPerMMInX(const CDC* dc);
    // Largest and smallest amplitude 0; both 0 for an empty list.
    static void GetMaxMinWaveValue(short& maximum, short& minimum, const std::vector<tagWaveData>& points);
    // The samples of the beat at `r` from the first of the `count` maps whose key range holds r.
    static void GetWaveDataByRPos(const HolterBeatSamples* maps, int count, int r, std::vector<short>& out);

private:
    int ExX(int i, float step) const { return m_bound.left + static_cast<int>(static_cast<float>(i) * step); }
    // One overlay line of raw samples: sample s at bound.left + s for s = 0, 3, 6, ...
    void DrawSampleLine(CDC* dc, const std::vector<short>& samples, int baseline, int yOffset) const;

    SWaveInfo m_ownInfo;
    RECT m_waveRect{0, 0, 0, 0};
    RECT m_handles[3]{};
    int m_selectedHandle = kNoHandle;
    int m_rX = 0;
    float m_pointStep = 0.0f;
};
