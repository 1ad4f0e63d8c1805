// The HRV plug-in's data side: the HRV data record as the plug-in reads it, the beat detection
// that turns its one lead into an RR-interval series, the length check with the values derived
// from the series (recording length text, frequency axis, Poincare pairs), and the analysis run
// over HrvCalc with the chosen detrending order. The main dialog, the charts and the printed
// report read the results from one HrvAnalysisState.
#pragma once

#include <VelmoraHRV/VelmoraHRVExport.h>

#include <HrvCalc/Hrvana.h>
#include <QRS/CalHeartrate.h>

#include <HrvDataRecord.h>

#include <QString>

#include <cstdint>

// Everything one analysis produces. The plug-in keeps one per process (TheHrvState), shared by
// its windows, like the libraries it calls.
struct VELMORAHRV_EXPORT HrvAnalysisState {
    int rrCount = 0;                                    // n from the beat detection
    int16_t rr[hrvrec::kRrCapacity] = {};               // the RR series in ms (first rrCount entries)
    float freqAxis[257] = {};                           // i / 512 Hz
    float welchPsd[257] = {};                           // ms^2/Hz
    float arPsd[257] = {};                              // ms^2/Hz
    int trend[hrvrec::kMaxIntervals] = {};              // trend of the 4 Hz resampled series, whole ms
    int trendCount = 0;                                 // valid trend values; 0 for order 0
    int16_t poincareX[hrvrec::kPoincareCapacity] = {};  // RR[0], RR[2], ...
    int16_t poincareY[hrvrec::kPoincareCapacity] = {};  // RR[1], RR[3], ...
    int poincareCount = 0;                              // pairs, n / 2
    HRV_parameter params{};
    int detrendOrder = 0;  // 0 none, 1 to 3 polynomial order
    HIST_para hist{};
    DFA_para dfa{};
    QString lengthText;  // "%02d:%02d:%02d" of the series' total duration
};

// The process-wide state the dialog, charts and report share.
VELMORAHRV_EXPORT HrvAnalysisState& TheHrvState();

// Runs the detector over the record's lead: a learning pass over the first eight seconds, then
// the detection pass from sample 0 with the learnt state. With b beats found, the intervals
// between beats 2..b (the first interval dropped) are written in whole ms (truncated) to the
// working area, at most its 2000 entries; the interval count is stored at offset 4808 and
// returned, capped at 2001 when more were found than the area holds (the length check then
// refuses them). A rate of 0 or a sample count outside 0..300000 finds nothing.
VELMORAHRV_EXPORT int DetectBeats(unsigned char* record, CalHeartrateFn detect = &CalHeartrate);

// Beat detection, then the length check: 1 when the series has 1 to 1800 intervals whose total
// lies between 250 and 390 whole seconds; the length text, frequency axis and Poincare pairs are
// then filled in `state`. 0 otherwise, `state` untouched: the caller shows "ID_STR_DataLengthLimit".
VELMORAHRV_EXPORT int PrepareRecord(unsigned char* record, HrvAnalysisState* state,
                                    CalHeartrateFn detect = &CalHeartrate);

// The analysis of the prepared series with `order` (0 to 3). The first run computes everything;
// later runs keep the values that do not depend on the detrending (mean RR and heart rate,
// NN50, NN20, pNN50, pNN20, the nonlinear measures).
VELMORAHRV_EXPORT void RunAnalysis(CHrvana* calc, HrvAnalysisState* state, int order, bool firstRun);
