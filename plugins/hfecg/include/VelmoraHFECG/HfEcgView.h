// The HF-ECG plug-in's library-wide view state, the analysis it runs and the pairing of the
// picked R wave with the analysis' own beats.
#pragma once

#include <VelmoraHFECG/VelmoraHFECGExport.h>

#include <HfEcgCalc/HfEcgCalc.h>

#include <QString>

#include <functional>
#include <vector>

namespace hfecgdlg {

// What the strip, the twelve-lead view and the report show. One copy; each new dialog resets it.
struct HfEcgView {
    int beatIndex = 1;    // index into the R positions of the beat shown
    int currentR = 0;     // its R position (frames)
    int windowFirst = 0;  // the beat's highlighted window on the strip (frames, both inclusive)
    int windowLast = 0;
    int scrollPos = 0;     // strip scroll position (scroll units)
    int scrollUnit = 100;  // frames per scroll unit
    int stripFrames = 0;   // frames the strip shows
    int gain = 10;         // mm/mV of the twelve-lead view and the report
    QString legend;        // "10mm/mV  100mm/s" in the language's units
};
VELMORAHFECG_EXPORT HfEcgView& TheHfEcgView();

// The library calls the dialog makes. The default is HfEcgCalc; a test may script them.
struct HfEcgAnalysis {
    std::function<void(ECGRECORD* record, int* positions, int* count)> detectR;
    std::function<void(ECGRECORD* record, int (*table)[kHfEcgRowLength])> notchSlur;
    std::function<std::vector<int>()> lastBeats;  // the beats of the last notchSlur call
};
// Replaces the analysis of the dialogs opened from now on; an empty argument restores HfEcgCalc.
VELMORAHFECG_EXPORT void SetHfEcgAnalysis(HfEcgAnalysis analysis);

// The result entry of the analysis beat that belongs to the R wave at frame `r`: the nearest of
// `beats` within 150 ms (rate in Hz) among the first kHfEcgRowLength; -1 when there is none.
VELMORAHFECG_EXPORT int PairedBeat(const std::vector<int>& beats, int r, int rate);

// The unit texts of a language: "mm/mV" and "mm/s", Russian "мм/мВ" and "мм/с".
struct HfEcgUnits {
    QString mmPerMv;
    QString mmPerS;
};
VELMORAHFECG_EXPORT HfEcgUnits UnitsFor(const QString& language);
// "%d%s  100%s" of the gain: the legend of the twelve-lead view and the report.
VELMORAHFECG_EXPORT QString GainLegend(int gain, const QString& language);

}  // namespace hfecgdlg
