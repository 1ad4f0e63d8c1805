// QtdCalc: the computing side of the QT-dispersion analysis. It finds the R waves of a stored
// 12-lead record, collects the QRS onsets and T-wave ends of the whole record by running the
// resting analysis over overlapping windows, and offers the small statistics the plug-in applies
// to its per-lead QT values. Not reentrant: one analysis per process at a time (the R-wave pass
// and the resting analysis keep process-wide state).
#pragma once

#include <EcgRecord.h>
#include <QtdCalc/QtdCalcExport.h>

// Capacity of every position list the plug-in hands over (R positions, QRS onsets, T ends).
inline constexpr int kQtdListCapacity = 2000;

class QTDCALC_EXPORT CQtdCalc {
public:
    CQtdCalc() = default;
    CQtdCalc(const CQtdCalc&) = default;
    CQtdCalc& operator=(const CQtdCalc&) = default;
    virtual ~CQtdCalc();

    // R positions of lead II (frame indices, ascending, at most kQtdListCapacity) into
    // `positions`, their number into `*count`, and the mean RR interval in milliseconds into
    // `meanRR` (0 with fewer than two positions).
    void DetectRPosition(ECGRECORD* record, int* positions, int* count, int& meanRR);

    // QRS onsets and T-wave ends of the whole record, in frames from its start (each list at
    // most kQtdListCapacity long). The resting analysis runs on windows of 10000 frames stepping
    // 7000, plus a last window that ends at the last frame; where two windows overlap the later
    // one's beats replace the earlier one's. A window the analysis refuses adds nothing, so a
    // record shorter than one window, or at a rate the analysis does not take, gives empty lists.
    // The analysis overwrites the record's result areas and beat table.
    void DetectQTPosition(ECGRECORD* record, int* onsets, int* onsetCount, int* ends, int* endCount);

    // Index of `target` in values[first..last], the highest such index; without an equal value
    // the index of the nearest one, the lowest among equals; `first` when the range is empty.
    int FindMatch(const int* values, int first, int last, int target);

    // Bazett's correction qt x sqrt(1000 / rr), truncated; 0 when rr is not positive.
    int QTcfun(int qt, int rr);
    // Integer mean (truncated) of n values; 0 when n is not positive.
    int avgfun(const int* values, int n);
    // Standard deviation about the integer mean, truncated; 0 when n is not positive.
    int sdfun(const int* values, int n);
    // Largest (smallest) of n values, the first one on ties; when it sits at index 0..11 the
    // name of that lead ("I" .. "V6", at most four bytes with the terminator) goes to `leadName`.
    int maxfun(const int* values, int n, char* leadName);
    int minfun(const int* values, int n, char* leadName);
    // Largest absolute value of n values.
    int maxfun2(const int* values, int n);
};
