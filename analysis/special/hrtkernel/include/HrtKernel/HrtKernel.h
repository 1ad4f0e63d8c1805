// HrtKernel: heart-rate turbulence of a twelve-lead record, for the HRT plug-in.
//
// The method is the published heart-rate turbulence method of Schmidt et al. (Lancet 1999) with
// the usual qualification rules:
//
//  1. R positions: the whole-record R-wave pass (RWaveDetection's DetectRPositions) over lead II,
//     at most 2000 positions, each moved to the largest deflection of lead II within 40 ms.
//  2. Beat labels, from leads II and V1 (ventricular premature beat "V" = 1, else normal = 0).
//     The dominant beat of each lead is the sample-by-sample median of every beat, then twice
//     the median of the half of the beats most like it (so that frequent V beats do not blur
//     it); shape is compared over -100 .. +140 ms around R with shifts of up to 30 ms. A beat is V
//     when its QRS is wide against the dominant beat and differs from it in shape (correlation
//     with the dominant beat, best over a small shift, averaged over the two leads), or when its
//     shape differs and it comes early against the local rhythm, or when it comes early, differs
//     a little in shape and is followed by a fully compensatory pause (the beat did not reset
//     the sinus rhythm), or when its shape is wholly different. Width is the span over which the
//     beat's slope, summed over the two leads, stays above a quarter of its own peak; a span of
//     more than 240 ms is taken for noise, not a wide QRS. "Wide" is 25 ms wider than the
//     dominant beat, "differs" a correlation below 0.7 (wide) or 0.75 (early), "a little" below
//     0.9, "wholly different" below 0.4, "early" an interval shorter than 0.85 x the median L of
//     the eight before, "fully compensatory" the coupling and the pause together within 5 % of
//     2 L. Tuned on MIT-BIH 208, checked on 100 and 800.
//  3. Qualification. With RR(k) the interval ending at beat k (ms) and v a V beat:
//     - the five intervals before v (RR(v-5) .. RR(v-1)) and the fifteen after the pause
//       (RR(v+2) .. RR(v+16)) join normal beats;
//     - no interval of these, nor the coupling RR(v) nor the pause RR(v+1), is below 300 ms or
//       above 2000 ms;
//     - with M the mean of the five intervals before v, none of the twenty normal intervals
//       differs from M by more than 20 %;
//     - the coupling is at most 0.8 M and the pause at least 1.2 M.
//  4. Turbulence onset TO = ((RR1 + RR2) - (RR-2 + RR-1)) / (RR-2 + RR-1) x 100 %, with RR-2,
//     RR-1 the two intervals before the coupling and RR1, RR2 the two after the pause.
//     Turbulence slope TS = the steepest slope (ms per RR interval) of a least-squares line
//     through five consecutive intervals among the fifteen after the pause.
//  5. The averaged tachogram: position p (0 .. 23) holds RR(v - 3 + p) of every qualifying beat
//     (position 3 the coupling); its rows are the mean, largest and smallest interval at each
//     position over the beats that have that interval (positions 20 to 23, past the checked
//     intervals, only where it joins normal beats). The averaged TO is the mean of the single
//     TOs; the averaged TS is the TS of the mean row (taken before rounding).
//
// The kernel keeps no state between calls: every call runs the R pass afresh.
#pragma once

#include <HrtKernel/HrtKernelExport.h>

#include <EcgRecord.h>
#include <HrtRecords.h>

#include <cstdint>

inline constexpr int kHrtMaxRPositions = 2000;     // R positions a call reports at most
inline constexpr int kHrtMaxQualifyingBeats = 273; // entries of the caller's HRTINFO array
inline constexpr int kHrtCouplingPosition = 3;     // position of the coupling interval in a row

class HRTKERNEL_EXPORT CHrtKernel {
public:
    CHrtKernel();
    virtual ~CHrtKernel();

    // R positions of lead II of `record`: ascending frame indices into record->samples, at most
    // 2000 of them, their number in *count (0 for a null record or a rate outside 100 .. 1099 Hz).
    void DetectRPosition(ECGRECORD* record, int* const positions, int* count);

    // The turbulence of the record whose leads II and V1 are `leadII` and `leadV1` (frameCount
    // values each, in AD units), sampled at `sampleRate` Hz. Finds the R positions as
    // DetectRPosition does and fills:
    //  - beats[0 ..]: TO and TS of each qualifying beat in order (at most 273; the caller's
    //    array holds 273);
    //  - *average: the averaged TO, TS and tachogram rows (untouched entries stay as the caller
    //    left them when no beat qualifies);
    //  - labels[i] for every R position i (the caller's array holds at least 2000);
    //  - *aux: the number of beats labelled V.
    // `mode` (the dialog's display mode) does not change the analysis. Returns the number of
    // qualifying beats: non-zero when the averaged tachogram is valid. Null arrays, a rate
    // outside 100 .. 1099 Hz or a frame count outside 1 .. 300000 give 0 and fill nothing.
    int HRTAnalysis(int* leadII, int* leadV1, int sampleRate, int frameCount, short mode, HRTINFO* beats,
                    AVERHRTINFO* average, HRTWAVEINFO* labels, int* aux);
};

namespace hrtkernel {

// The turbulence of an RR series with its beat labels (steps 3 to 5 above). rr[k] is the
// interval ending at beat k in ms (rr[0] is not used), ventricular[k] the label of beat k.
// Fills at most `capacity` entries of `beats` and, when a beat qualifies, *average. Returns the
// number of qualifying beats (the entries filled).
HRTKERNEL_EXPORT int TurbulenceOfSeries(const double* rr, const int16_t* ventricular, int count, HRTINFO* beats,
                                        int capacity, AVERHRTINFO* average);

// Labels of the beats at `r` (count positions, ascending) from leads II and V1 (step 2): 1 V,
// 0 normal. Returns the number of V beats.
HRTKERNEL_EXPORT int LabelBeats(const int* leadII, const int* leadV1, int frames, int sampleRate, const int* r,
                                int count, int16_t* ventricular);

}  // namespace hrtkernel
