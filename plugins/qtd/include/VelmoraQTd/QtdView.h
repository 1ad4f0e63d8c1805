// The QT-dispersion plug-in's library-wide state (view, cursors, beat lists, results), the
// index computation, the lead formulas and the small rules the dialog and its pictures share.
#pragma once

#include <VelmoraQTd/VelmoraQTdExport.h>

#include <EcgRecord.h>
#include <QtdCalc/QtdCalc.h>

#include <QString>

#include <array>

namespace qtddlg {

// Cursor numbers: 0 the QRS-onset cursor, 1 to 12 the T-end cursor of lead 1 to 12.
inline constexpr int kQtdCursors = 1 + kEcgRecordLeads;

// The thirteen values of the results panel (milliseconds unless marked) and the lead names of
// QTmax and QTmin.
struct QtdResults {
    int rr = 0;
    int qtMax = 0;
    int qtMin = 0;
    QString qtMaxLead;
    QString qtMinLead;
    int qtd = 0;
    int qtcMax = 0;
    int qtcMin = 0;
    int qtcd = 0;
    int qtdr = 0;  // per cent
    int adQtd = 0;
    int sdQt = 0;
    int cQtd = 0;  // per cent
    int sdQtc = 0;
    int cQtcd = 0;  // per cent
};

// Where a cursor crosses a lead's trace (y range in plot pixels), found while drawing.
struct CrossingZone {
    bool set = false;
    int top = 0;
    int bottom = 0;
};

struct QtdView {
    int gain = 10;         // mm/mV: 5, 10 or 20
    float speed = 25.0f;   // mm/s: 12.5, 25 or 50
    int scrollPos = 0;     // scroll units
    int scrollUnit = 100;  // samples per scroll unit
    int selectedBeat = 1;  // index into the R list; -1 when no beat is selected
    int selectedR = 0;
    int liveOnset = 0;
    int onset = 0;  // committed
    std::array<int, kEcgRecordLeads> liveEnd{};
    std::array<int, kEcgRecordLeads> end{};  // committed
    int dragFirst = 0;                       // the drag window (samples)
    int dragLast = 0;
    std::array<std::array<CrossingZone, kEcgRecordLeads>, kQtdCursors> zones{};
    int px = 4;  // screen pixels per millimetre, across and down
    int py = 4;
    int shownSamples = 0;  // samples drawn per lead
    std::array<int, kQtdListCapacity> r{};
    int rCount = 0;
    std::array<int, kQtdListCapacity> onsets{};
    int onsetCount = 0;
    std::array<int, kQtdListCapacity> ends{};
    int endCount = 0;
    QtdResults results;
    QString advice;  // kept from one dialog to the next
};

VELMORAQTD_EXPORT QtdView& TheQtdView();
// Everything but the advice and the lead names of the results back to its start value.
VELMORAQTD_EXPORT void ResetQtdView(QtdView& view);

// The indices of the twelve QT values (lead order I .. V6) at the mean RR `rr`.
VELMORAQTD_EXPORT QtdResults IndicesOfQt(const std::array<int, kEcgRecordLeads>& qt, int rr);
// QT of each lead from the committed onset and T ends at `rate` Hz, then IndicesOfQt.
VELMORAQTD_EXPORT QtdResults ComputeIndices(const QtdView& view, int rate, int rr);

// Lead `lead` (0 to 11, I .. V6) of one frame of the record, from channels I, II and V1 to V6.
VELMORAQTD_EXPORT int LeadValue(const int16_t* frame, int lead);
VELMORAQTD_EXPORT const std::array<QString, kEcgRecordLeads>& QtdLeadNames();

// True when the QT marks and the QT colouring are shown: at least ten seconds, both QT lists
// filled, and neither shorter than the R list by four or more.
VELMORAQTD_EXPORT bool QtMarksAllowed(int frames, int rate, int rCount, int onsetCount, int endCount);

// A moved QRS onset: at least the drag window's start; past the earliest committed T end it
// stops 20 ms before it.
VELMORAQTD_EXPORT int ClampOnset(int sample, const QtdView& view, int rate);
// A moved T end: at most the drag window's end; before the live onset it stops 20 ms after it.
VELMORAQTD_EXPORT int ClampEnd(int sample, const QtdView& view, int rate);

// The beat a press at sample `sample` of the marker strip picks: the first of 1 .. count - 1
// closer than 0.15 s to its R wave, -1 for none.
VELMORAQTD_EXPORT int PickBeat(const int* r, int count, int sample, int rate);

// The three caliper lines between two points (plot pixels): time, amplitude and heart rate.
// Without horizontal extent there is no heart rate and the text has two lines.
struct CaliperLabels {
    QString time;
    QString amplitude;
    QString heartRate;
};
VELMORAQTD_EXPORT QString CaliperText(int x1, int y1, int x2, int y2, int px, int py, double speed, int gain,
                                      const CaliperLabels& labels, const QString& language);

// "%d%s  %3.1f%s" of the gain and the speed with "mm/mV" and "mm/s" ("мм/мВ", "мм/с" for Russian).
VELMORAQTD_EXPORT QString SpeedGainCaption(int gain, float speed, const QString& language);
// "ms" or "мс".
VELMORAQTD_EXPORT QString QtdUnit(const QString& language);

}  // namespace qtddlg
