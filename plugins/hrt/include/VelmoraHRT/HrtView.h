// The heart-rate turbulence dialog's view state and its pictures: the R positions and labels of
// the record being shown, the results of the analysis, the display mode, the selected beat and
// the strip's scroll position, kept once per process (the dialog, its painters and the printed
// report read the same state); the small rules the dialog applies to them (mean RR, the rate
// text, scrolling, picking a beat by a click); and the painters of the tachogram area and the
// ECG strip, which draw into any device context so the screen and the paper share them.
#pragma once

#include <VelmoraHRT/VelmoraHRTExport.h>

#include <EcgRecord.h>
#include <HrtRecords.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QPoint>
#include <QRect>
#include <QString>

inline constexpr int kHrtViewMaxBeats = 2000;

struct VELMORAHRT_EXPORT HrtViewState {
    const ECGRECORD* record = nullptr;  // the record shown (owned by the plug-in's state)
    int rCount = 0;
    int rPos[kHrtViewMaxBeats] = {};
    int beatLabel[kHrtViewMaxBeats] = {};  // 1 ventricular premature beat, else normal
    HRTINFO firstBeat{};                   // TO and TS of the first qualifying beat
    AVERHRTINFO average{};
    int analysisResult = 0;  // non-zero: the averaged tachogram is valid
    int meanRR = 0;          // ms
    int mode = 1;            // 1 single, 0 mean
    int selectedBeat = 1;    // index into rPos
    int selectedR = 0;       // rPos[selectedBeat] when that beat exists, else 0
    int scrollPos = 0;       // strip start in units of scrollStep frames
    int scrollStep = 100;
    int visibleSamples = 0;  // frames in the strip, set by the last trace drawn
    float paperSpeed = 25.0f;
    int gain = 5;
    int pxPerMmX = 4;
    int pxPerMmY = 4;
    int stripLeft = 0;
    int stripWidth = 0;
    int rowHeight = 0;
    int scrollMax = 0;  // the scroll bar's range top, set by the last trace drawn
    QString language;

    // The view a new dialog starts with; the beats and results are forgotten too.
    void Reset();
    bool Russian() const;
};

// The process's view state.
VELMORAHRT_EXPORT HrtViewState& TheHrtView();

namespace hrtview {

// Mean of the intervals between neighbouring R positions in whole ms (each interval truncated,
// then the sum divided by n - 1); 0 with fewer than two positions or no rate.
VELMORAHRT_EXPORT int MeanRR(const int* r, int n, int sampleRate);
// The interval ending at R position i in ms; 0 where there is none (i = 0, past the positions).
VELMORAHRT_EXPORT int RrBefore(const HrtViewState& view, int i);
// "75 bpm" of a mean RR of 800 ms; " bpm" when there is none. Russian: "уд/мин".
VELMORAHRT_EXPORT QString HeartRateText(int meanRR, const QString& language);
// A TO or TS value as the dialog shows it ("%.4f").
VELMORAHRT_EXPORT QString ValueText(float value);
// A record the analysis can take: a rate of 100 to 1200 Hz and at least one frame.
VELMORAHRT_EXPORT bool RecordUsable(const ECGRECORD& record);

// The scroll bar's actions.
enum ScrollCode { kLineLeft, kLineRight, kPageLeft, kPageRight, kThumb };
// The strip position after `code` from `position` (`thumb` for kThumb), for a strip of
// `visible` frames over a record of `frameCount` frames; never below 0.
VELMORAHRT_EXPORT int ScrollTarget(int code, int position, int thumb, int visible, int frameCount, int step = 100);
// The beat a click at `click` selects, with the strip's rectangle `strip` (both in the same
// coordinates): the marker band is the strip's top 18 pixels. -1 when it selects none; beat 0
// never.
VELMORAHRT_EXPORT int BeatAtClick(const HrtViewState& view, const QRect& strip, const QPoint& click);

}  // namespace hrtview

// Painters. Every size in millimetres uses the view's pixels per millimetre.
namespace hrtplot {

// The whole tachogram area `area`: frame, axes and their titles, the mean-RR line and the line of
// the mode.
VELMORAHRT_EXPORT void DrawTachogramArea(platform::ui::DeviceContext& dc, RECT area, const HrtViewState& view);
// The plot rectangle of an area.
VELMORAHRT_EXPORT RECT TachogramPlot(RECT area);
// The value y of `ms` in plot `p`, unclamped.
VELMORAHRT_EXPORT int TachogramY(RECT p, int ms);
// The 20-position step line around the selected beat; colour flag 0 green (screen), 1 black.
VELMORAHRT_EXPORT void DrawSingleTachogram(platform::ui::DeviceContext& dc, RECT p, const HrtViewState& view,
                                           int colourFlag);
// The averaged tachogram with its rows, or "No virtual value!" without a valid average.
VELMORAHRT_EXPORT void DrawMeanTachogram(platform::ui::DeviceContext& dc, RECT p, const HrtViewState& view);

// The strip of the view's mode over `area` (twelve leads at 5 mm/mV in single mode, three at
// 10 mm/mV in mean mode), with the markers and the time axis; sets the strip geometry, the
// visible frames and the scroll range in `view`.
VELMORAHRT_EXPORT void DrawStrip(platform::ui::DeviceContext& dc, RECT area, HrtViewState& view);

// The value of channel 1 .. 12 (I, II, III, aVR, aVL, aVF, V1 .. V6) from a frame's stored
// values: the limb leads other than I and II are derived from them.
VELMORAHRT_EXPORT int ChannelValue(const int16_t* frame, int channel);

}  // namespace hrtplot

// The strip's pieces.
class VELMORAHRT_EXPORT CHRTPlot {
public:
    CHRTPlot(platform::ui::DeviceContext& dc, HrtViewState& view);
    virtual ~CHRTPlot();

    void DrawBackground(RECT r, COLORREF fill, COLORREF border);
    void DrawGrid(RECT r);
    void DrawThreeLeadFrame(RECT r, int gain);
    void DrawThreeLeads(RECT r, int gain, float speed);
    void DrawTwelveLeadFrame(RECT r, int gain);
    void DrawTwelveLeads(RECT r, int gain, float speed);
    void DrawCalibration(int x, int y, int gain, const QString& name);
    void DrawLead(int x0, int y0, int channel, int gain, float speed);
    void DrawBeatMarkers(RECT r, const int* positions, const int* labels, int count, float speed);
    void DrawHeartMarker(int x, int y);
    void DrawTimeAxis(RECT r);

    // The patient line: record number, name, sex and age joined by five blanks.
    static QString FormatPatientLine(const ECGRECORD& record);

    static constexpr COLORREF kGridLine = RGB(157, 194, 239);
    static constexpr COLORREF kGridDot = RGB(206, 225, 240);
    static constexpr COLORREF kTrace = RGB(0, 0, 200);

private:
    void ScaleText(RECT r, int gain);

    platform::ui::DeviceContext& m_dc;
    HrtViewState& m_view;
    COLORREF m_crGridLine = kGridLine;
    COLORREF m_crGridDot = kGridDot;
    COLORREF m_crTrace = kTrace;
};
