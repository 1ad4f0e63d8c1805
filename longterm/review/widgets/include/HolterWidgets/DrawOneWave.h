// CDrawOneWave: paints one lead strip of a long-term recording on a device context: the wave as
// a polyline with each beat's part in the colour of its template type, the label band above the
// strip (class letters, heart rate and RR between beats, event marks), the lead name and an
// amplitude caliper label. The multi-lead painter makes one per lead and lays it out; the
// template pages use it alone.
//
// Points are one per pixel column at most (the recording reader's screen wave): point i lies at
// bound.left + trunc(i x pixel step), amplitude v at mean + middle - v, where middle is the
// bound's vertical centre and mean the mean amplitude of the points (the strip's zero line).
// Painting never changes the beat results.
#pragma once

#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <HolterWidgets/DrawWaveBase.h>

#include <CaseRecords.h>
#include <GdiTypes.h>

#include <QString>

struct tagDecResult;
struct SEvent;
template <typename T>
class CHolterMapData;
class CDrawMultiWave;
class IHolterViewData;

namespace platform::ui {
class DeviceContext;
}

using CDC = platform::ui::DeviceContext;

class HOLTERWIDGETS_EXPORT CDrawOneWave : public CDrawWaveBase {
public:
    // Face "微软雅黑".
    CDrawOneWave();
    // A lead painter of a multi-lead painter: face = language text 12624 ("微软雅黑" when the
    // language file has none). The owner is stored only.
    explicit CDrawOneWave(CDrawMultiWave* owner);
    ~CDrawOneWave() override;
    CDrawOneWave(const CDrawOneWave&) = default;
    CDrawOneWave& operator=(const CDrawOneWave&) = default;

    // The strip with beat colouring (when the draw-beats flag is set).
    virtual void DrawWave(CDC* dc);
    // The same polyline with a solid pen of `colour` and `width`, without beat colouring.
    virtual void DrawWave(CDC* dc, COLORREF colour, int width);
    // The label band above the strip.
    virtual void SetDrawRRBound(const RECT& band);
    // Moves the bound up by dy pixels.
    virtual void VerticalScrollWave(int dy);
    // Clears the label band to white; unless show is 0 draws the events of `eventType` (100..104:
    // boxes of the diary events inside the window; others: marks of the event covering each
    // beat), then per beat its class letter, the heart rate and RR since the previous beat and a
    // tick. beginSample is the window's first sample.
    virtual void DrawTemplateInfo(CDC* dc, EEventType eventType, int show, int beginSample);
    // The lead name in the top left corner of the bound.
    virtual void DrawLeadName(CDC* dc);
    // The amplitude difference "%.2f mV" between points i1 and i2 beside point i2; nothing when
    // either index lies outside the points.
    virtual void DrawMeaResult(CDC* dc, int i1, int i2);

    void SetBound(const RECT& bound) { m_bound = bound; }
    RECT GetBound() const { return m_bound; }
    RECT GetDrawRRBound() const { return m_rrBound; }
    void SetWaveInfo(const SWaveInfo& info) { m_waveInfo = info; }
    const SWaveInfo& GetWaveInfo() const { return m_waveInfo; }
    // The strip's lead (the wave description's first field).
    EWaveType GetWaveType() const { return static_cast<EWaveType>(m_waveInfo.WaveReserved); }
    // Copies the points; a non-empty list also sets the maximum, minimum and mean (integer
    // division) of amplitude 0 and the caller value.
    void SetWaveData(const SWaveData& points, int value);
    void GetWaveData(SWaveData& points) const { points = m_points; }
    int GetMaxValue() const { return m_max; }
    int GetMinValue() const { return m_min; }
    int GetMeanValue() const { return m_mean; }
    void SetDrawRWave(bool draw) { m_drawBeats = draw; }
    const QString& GetFaceName() const { return m_face; }
    CDrawMultiWave* GetOwner() const { return m_owner; }
    // Where the painter reads beats, events and pacing (null: the engine).
    void SetDataProvider(IHolterViewData* data);

    // x of point i and y of amplitude v on this strip.
    int PointX(int i) const;
    int ValueY(int v) const;

protected:
    // The RR interval a beat is drawn with: its own when positive, else trunc(0.3 x rate).
    int DrawnRR(const tagDecResult& beat) const;
    // The beat at exactly r in the results; null when absent.
    tagDecResult* FindBeat(int r) const;
    // Whether r is the R of the first beat of the results.
    bool IsFirstBeat(int r) const;
    // The polyline of points from..to (inclusive), each piece from i to i + 1 while
    // trunc(i x pixel step) stays inside the bound's width; from = 0 starts with a move.
    void DrawPieces(CDC* dc, int from, int to) const;
    // The piece into point i: a line to its amplitude 0, then strokes to its amplitudes 1..3.
    void DrawPieceTo(CDC* dc, int i) const;
    // Draws an event box {left..right, band.bottom..+15} hatched, named and outlined.
    void DrawEventBox(CDC* dc, int left, int right, EEventType type) const;
    // The boxes of the diary events (types 100..104) that begin or end inside the window.
    void DrawDiaryEvents(CDC* dc, EEventType eventType, int beginSample);
    // The mark of the event covering the beat at point i: a red line for the heart-rate events
    // (50, 51), a named box for the others.
    void DrawBeatEvent(CDC* dc, const SEvent& event, const tagDecResult& beat, int i);
    // The label band's text font of `pixels` height.
    void SelectBandFont(CDC* dc, int pixels, int weight) const;

    CHolterMapData<tagDecResult>* m_pQrsRst = nullptr;
    RECT m_rrBound{0, 0, 0, 0};
    RECT m_bound{0, 0, 0, 0};
    CDrawMultiWave* m_owner = nullptr;
    IHolterViewData* m_pData = nullptr;
    SWaveInfo m_waveInfo;
    SWaveData m_points;
    int m_max = 0;
    int m_min = 0;
    int m_mean = 0;
    int m_value = 0;
    bool m_drawBeats = true;
    QString m_face;
};
