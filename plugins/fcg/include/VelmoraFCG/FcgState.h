// The FCG plug-in's library-wide state: the recording, texts and settings of the last entry
// call, the two spectrum scales, the selected segment, the screen's and the printer's pixels per
// millimetre and the report conclusion. One dialog at a time per process; each entry call
// overwrites it. The charts, the dialog and the report page all read it from here.
#pragma once

#include <VelmoraFCG/VelmoraFCGExport.h>

#include <PluginFrame/PluginDialog.h>

#include <EcgRecord.h>

#include <QPoint>
#include <QString>

#include <utility>
#include <vector>

namespace fcg {

// One segment: 120 s at 500 Hz; five segments cover a full record.
inline constexpr int kSegmentFrames = 60000;
inline constexpr int kSegmentCount = 5;
// Lead columns of a frame the charts take: lead II and V5.
inline constexpr int kLeadII = 1;
inline constexpr int kLeadV5 = 10;

struct FcgState {
    plugin::PluginState plugin;  // record, texts of FCGAnanlysis.ini, SystemSet.ini
    QString libraryLanguage;     // SystemSet.ini [System] "Language": fonts and unit texts
    int iiScale = 50;            // 25, 50 or 100
    int v5Scale = 50;
    float zoomFactor = 2.5f;
    int segmentIndex = 0;  // 0 .. offered segments - 1; the report prints this one
    int screenPx = 4;      // the screen's pixels per millimetre
    int screenPy = 3;
    int currentPx = 4;  // the screen charts' scale (enlarged while a chart is)
    int currentPy = 3;
    QPoint zoomPoint;   // the double-click that enlarged a chart, screen coordinates
    int printerPx = 0;  // the last page's pixels per millimetre
    int printerPy = 0;
    QString reportConclusion;                                           // the conclusion as the report box prints it
    std::vector<short> segmentII = std::vector<short>(kSegmentFrames);  // the dialog's segment
    std::vector<short> segmentV5 = std::vector<short>(kSegmentFrames);
    // The text of a key of FCGAnanlysis.ini (empty when missing).
    QString Text(const char* key) const { return plugin.Text(key); }
};

VELMORAFCG_EXPORT FcgState& TheFcgState();

// The 30 keys of FCGAnanlysis.ini in the order of the text table.
VELMORAFCG_EXPORT const std::vector<const char*>& FcgTextKeys();

// True when the library language is Russian (Russian unit texts, fonts one unit taller).
VELMORAFCG_EXPORT bool FcgRussian();

// Segment `index` of the record into two buffers of kSegmentFrames: lead II and V5 of frames
// kSegmentFrames * index onwards. Only recorded frames (below the record's frame count) are
// copied; the rest of both buffers is zero, so nothing of an earlier recording can show.
VELMORAFCG_EXPORT void CopySegment(const ECGRECORD& record, int index, short* ii, short* v5);

// The segments a recording offers: those that start inside it (at least the first, at most
// kSegmentCount).
VELMORAFCG_EXPORT int OfferedSegments(const ECGRECORD& record);

// The screen's pixels per millimetre at a resolution: ceil(dpiX * 10 / 254) horizontally,
// ceil(dpiY * 10 / 254 - 0.8) vertically (single precision, as the charts were laid out with).
VELMORAFCG_EXPORT std::pair<int, int> ScreenPixelsPerMillimetre(int dpiX, int dpiY);
// The enlarged chart's: trunc(px * factor - 1.2) and trunc(py * factor).
VELMORAFCG_EXPORT std::pair<int, int> ZoomedPixelsPerMillimetre(int px, int py, float factor);

}  // namespace fcg
