// HfEcgCalc: the computing side of the high-frequency ECG analysis. It finds the R waves of a
// stored 12-lead record (the whole-record R pass over lead II) and counts, for every lead and
// every QRS complex found by its own three-lead detector (leads II, V2 and V6 at 250 Hz), the
// notches (small reversals of the slope) and slurs (small shoulders without reversal).
// Not reentrant: one analysis per process at a time (the R pass keeps process-wide state).
#pragma once

#include <EcgRecord.h>
#include <HfEcgCalc/HfEcgCalcExport.h>

#include <vector>

// The result table: 24 rows of kHfEcgRowLength beats. Row 2k holds the notch counts and row
// 2k + 1 the slur counts of lead k (record order I, II, III, aVR, aVL, aVF, V1 .. V6).
inline constexpr int kHfEcgRows = 2 * kEcgRecordLeads;
inline constexpr int kHfEcgRowLength = 2000;
// Capacity of the caller's R-position array.
inline constexpr int kHfEcgPositionCapacity = 2000;

class HFECGCALC_EXPORT CHfEcgCalc {
public:
    CHfEcgCalc() = default;
    CHfEcgCalc(const CHfEcgCalc&) = default;
    CHfEcgCalc& operator=(const CHfEcgCalc&) = default;
    virtual ~CHfEcgCalc();

    // Counts notches and slurs of the first frameCount frames of the twelve leads into `table`
    // (the caller fills it with zeros). Entry b of a row belongs to the b-th beat of the
    // three-lead detector (at most kHfEcgRowLength beats are kept). A flat lead keeps its rows; a
    // beat whose QRS window is flat or lies too close to the record's start gets 0 and 0. Nothing
    // is written for a null pointer, a rate below 250 Hz or a record without beats.
    void MyNotchSlurDetectFun(ECGRECORD* record, int (*table)[kHfEcgRowLength]);

    // R positions of lead II (frame indices, ascending, at most kHfEcgPositionCapacity) into
    // `positions` and their number into `*count` (0 for a null record or positions array).
    void DetectRPosition(ECGRECORD* record, int* positions, int* count);

    // The beats of the last MyNotchSlurDetectFun call of this object, as frame indices of the
    // record: entry b is the beat whose counts are entry b of the table's rows (only the first
    // kHfEcgRowLength have counts). Empty before the first call and after a call that wrote
    // nothing.
    const std::vector<int>& LastBeatPositions() const { return lastBeats_; }

private:
    std::vector<int> lastBeats_;
};
