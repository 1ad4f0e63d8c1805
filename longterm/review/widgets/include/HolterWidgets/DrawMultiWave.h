// CDrawMultiWave: paints a window of the open case's long-term recording as a grid of lead strips
// on a millimetre ECG grid, with the beat labels above the strips, pacing marks and a caliper.
// It owns one single-lead painter per lead of the recording and lays them out in the grid
// (rows x columns cells, the n-th cell for the n-th shown lead, a 25-pixel label band above the
// grid and an optional 20-pixel information band at the bottom).
//
// Geometry: at display speed s (mm/s) and px horizontal pixels per millimetre a second spans
// s x px pixels; the strip shows ceil(width x rate / (s x px)) samples ("total points"), one point
// per pixel column at most: samples per pixel = rate / (s x px), raised to 1 with a pixel step of
// width / total points when the rate is below the pixels per second.
//   x offset = (sample - begin sample) x pixel step / samples per pixel
//   sample   = begin sample + x x samples per pixel / pixel step
//
// A painter is not a window: the wave window embeds it and calls it from its paint, mouse and
// scroll handlers with a device context in client coordinates, on the user-interface thread.
#pragma once

#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <HolterWidgets/DrawOneWave.h>
#include <HolterWidgets/DrawWaveBase.h>

#include <CaseRecords.h>
#include <GdiTypes.h>

#include <QString>

#include <memory>
#include <vector>

// Painter modes: 0 is one single-lead painter per lead; other modes make no lead painters.
enum ONEWAVETYPE : int {
    ONEWAVE_PER_LEAD = 0,
};

class IHolterViewData;

class HOLTERWIDGETS_EXPORT CDrawMultiWave : public CDrawWaveBase {
public:
    static constexpr int kLabelBandHeight = 25;
    static constexpr int kInfoBandHeight = 20;

    // Takes the pixels per millimetre and the beat results, loads the caption (text 12500).
    explicit CDrawMultiWave(const ONEWAVETYPE& mode);
    CDrawMultiWave();
    ~CDrawMultiWave() override;
    CDrawMultiWave(const CDrawMultiWave&) = delete;
    CDrawMultiWave& operator=(const CDrawMultiWave&) = delete;
    // Where the painter and its lead painters read beats, events and pacing (null: the engine).
    void SetDataProvider(IHolterViewData* data);

    // ---- set-up ----
    // The shown leads, in grid order (row by row).
    virtual void SetMultiWaveCount(const std::vector<EWaveType>& leads);
    // The grid.
    virtual void SetMultiWaveCount(int rows, int columns);
    void GetShowWaveType(std::vector<EWaveType>& leads) const { leads = m_showLeads; }
    // Stores the description; a new lead count (or no painters yet) rebuilds the lead painters and
    // point lists, otherwise each shown lead's painter gets the description with its own lead.
    virtual void SetDrawMultiWaveInfo(const SWaveInfo& info);
    const SWaveInfo& GetDrawMultiWaveInfo() const { return m_waveInfo; }
    void UpdateWavePtr();
    void UpdateWaveData();
    void SetIsDrawInfo(bool draw) { m_drawInfo = draw; }
    void SetDrawPace(bool draw) { m_drawPace = draw; }
    void SetShowEventType(EEventType type) { m_showEventType = type; }
    // 0 turns the beat labels off.
    void ShowTemplateInfo(int value) { m_templateInfo = value; }
    void SetWaveTimeInfo(const QString& text) { m_timeText = text; }
    const QString& GetWaveTimeInfo() const { return m_timeText; }
    virtual void SetIsSelectMultiWave(bool select);
    void SetIsSelectRWave(bool snapped) { m_snapped = snapped; }
    bool GetIsSelectRWave() const { return m_snapped; }
    // Only while multi-selection is on: stores the flag, caption text 12500 (true) or 12501.
    void SetIsCancelMultiWave(bool cancel);
    // The same whatever the multi-selection flag.
    void SetCompelIsCancelMultiWave(bool cancel);
    const QString& GetMultiSelectCaption() const { return m_caption; }
    void MoveCalcSelRegion() {}

    // ---- geometry and loading ----
    // Total points, samples per pixel and pixel step of the wave area; handed to the shown leads.
    virtual void CalcSampleRate();
    // Lays out the bands and the grid in `bound` (client coordinates). Nothing but the wave area is
    // stored while the horizontal scale is below 1 pixel per millimetre.
    virtual void CalculateDrawWaveBound(const RECT& bound);
    // Reads the window at `position` (fraction of the recording) of the open case into the shown
    // leads; beginSample receives its first sample. Nothing happens before a layout (total points
    // 0) or when the recording cannot be opened. The lead list is not used (the shown leads are).
    void LoadWaveDataFromFile(int& beginSample, double position, const std::vector<EWaveType>& leads);

    // ---- painting (nothing here changes the selection or the results) ----
    // The background, then each shown lead's strip and name.
    void DrawWave(CDC* dc);
    // White wave area, selection band, print region and the millimetre grid.
    virtual void DrawBackGround(CDC* dc);
    // Beat labels and event marks above the strips (through the first shown lead's painter).
    void DrawTemplateInfo(CDC* dc);
    virtual void DrawPace(CDC* dc);
    void DrawFrame(CDC* dc);
    // A time caliper between client x1 and x2 with each shown lead's amplitude difference;
    // nothing when either is negative or they are equal.
    void DrawMeaResult(CDC* dc, int x1, int x2);
    // Sets the selection band to the wave area between a and b (drawn by DrawBackGround).
    void DrawSelectedBound(CDC* dc, int a, int b);

    // ---- beat selection on the first shown lead ----
    // A click selects the nearest point with an R peak: the forward hit wins unless the backward
    // hit is strictly nearer (point 0 is never examined backwards). Within 25 pixels the
    // selection snaps onto it; otherwise it stays at the click. `box` receives the 200 ms box
    // around the selection, `hit` the chosen point (an empty point when none has an R peak).
    void OnLButtonDown(const POINT& point, RECT& box, tagWaveData& hit);
    // x of the first point of the first shown lead whose R position is `rPosition`.
    bool FindRWave(int& x, int rPosition) const;
    // R position of the selected beat; -1 without shown leads, when not snapped, or when the
    // selected point is no beat of the list (the arrow keys ran off the window).
    int GetCurSelPos() const;
    int GetCurSelPointPos() const { return m_selectX; }
    // Moves the selection to the previous (left != 0) or next beat farther than 100 ms from it;
    // false when none is left in the window, the selection then standing at the search's end.
    // The device context is not used.
    bool KeyLeftRightMove(int& rPosition, CDC* dc, int left);
    // The 200 ms box (snapped) or a line at the selection, over the wave area's height.
    void DrawLMouseSelectPos(CDC* dc);

    // ---- sample-range selection ----
    void SetSelBeginPos(int x);
    void SetSelEndPos(int x);
    // Rebuilds the band from the selected samples: it stays on them while the window scrolls,
    // clipped at the wave area's edges.
    void CalcSelRegion();
    // R positions of every beat of the results within the selected samples, ascending.
    void GetSelAllRPos(std::vector<int>& out) const;
    int GetSelBeginSample() const { return m_selectBegin; }
    int GetSelEndSample() const { return m_selectEnd; }

    // ---- beat edits at the selection, passed to the analysis engine ----
    // The page reloads and redraws afterwards; nothing here reloads.
    void ModifyRTemplate(ETemplateType type);
    void AddTTemplate(ETemplateType type);
    void DelTemplate();
    // Files a strip of the event type from the print region's first sample, as long as the
    // print length last set (without a region it starts at the wave area's centre); always 0.
    // The engine works out its heart rate.
    int SaveSegment(EEventType type);

    // ---- print region ----
    // A region of `samples` samples centred in the wave area.
    RECT SetPrintTotalPoints(int samples);
    // First sample of the print region.
    int GetBeginDrawPos() const;
    void ResetAfterPrint();
    bool GetPrintFlag() const { return m_printFlag; }
    RECT GetPrintRegion() const { return m_printRegion; }

    // ---- read back ----
    RECT GetWaveArea() const { return m_waveArea; }
    RECT GetWholeBound() const { return m_wholeBound; }
    RECT GetInfoBound() const { return m_infoBound; }
    RECT GetSelectedBound() const { return m_selectBand; }
    int GetTotalPoints() const { return m_totalPoints; }
    int GetBeginSample() const { return m_beginSample; }
    int GetSamplesPerMM() const { return m_samplesPerMM; }
    int GetSelectX() const { return m_selectX; }
    void SetSelectX(int x) { m_selectX = x; }
    const std::vector<int>& GetPaceMarks() const { return m_paceMarks; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    // The painter of lead index `lead`; null outside 0..lead count - 1.
    CDrawOneWave* GetOneWave(int lead) const;
    // Print region (drawn by DrawBackGround when the flag is set).
    void SetPrintRegion(bool on, const RECT& region) { m_printFlag = on; m_printRegion = region; }

private:
    // The painters of the shown leads in grid order, at most rows x columns of them, skipping
    // leads without a painter.
    std::vector<CDrawOneWave*> ShownPainters() const;
    // The first shown lead's points; null without shown leads.
    const SWaveData* FirstLeadPoints() const;
    // Whether the selected point index stands on a point of the first shown lead with an R peak.
    const tagWaveData* SelectedBeatPoint() const;

    CHolterMapData<tagDecResult>* m_pQrsRst = nullptr;
    IHolterViewData* m_pData = nullptr;
    SWaveInfo m_waveInfo;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<EWaveType> m_showLeads;
    RECT m_waveArea{0, 0, 0, 0};
    RECT m_wholeBound{0, 0, 0, 0};
    bool m_topBand = true;
    QString m_timeText;
    QString m_caption;
    RECT m_infoBound{0, 0, 0, 0};
    bool m_drawInfo = false;
    bool m_drawPace = false;
    std::vector<int> m_paceMarks;
    bool m_multiSelect = false;
    bool m_cancel = false;
    int m_totalPoints = 0;
    bool m_snapped = true;
    int m_selectX = 0;
    int m_selectIndex = 0;
    int m_neighbourIndex = 0;
    ONEWAVETYPE m_mode = ONEWAVE_PER_LEAD;
    EEventType m_showEventType = static_cast<EEventType>(0);
    std::vector<std::unique_ptr<CDrawOneWave>> m_leadPainters;
    int m_beginSample = 0;
    int m_templateInfo = 1;
    RECT m_selectBand{0, 0, 0, 0};
    int m_selectBegin = 0;
    int m_selectEnd = 0;
    int m_samplesPerMM = 0;
    bool m_printFlag = false;
    RECT m_printRegion{0, 0, 0, 0};
    int m_printLength = 0;
    std::vector<SWaveData> m_leadPoints;
};
