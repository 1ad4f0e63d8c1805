/*
 * Finds R waves and QT positions in a record and computes small statistics over integer lists. The
 * position methods add null handling and the list capacity, then hand over to the R-wave detector
 * and to the window loop, which gets the resting analysis as a callback. The statistics work on
 * the caller's arrays alone, so they can run in any order.
 */
#include <QtdCalc/QtdCalc.h>

#include <QRS/RWaveDetection.h>
#include <restcore/RestCore.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "QtWindows.h"

// The window loop has its own length constant; a mismatch would misplace the tail window and its
// frame offsets.
static_assert(qtd::kWindowFrames == kRestCoreWindowFrames, "the windows are the frames the analysis takes");

namespace {

constexpr const char* kLeadNames[kEcgRecordLeads] = {"I", "II", "III", "aVR", "aVL", "aVF",
                                                     "V1", "V2", "V3", "V4", "V5", "V6"};

void CopyLeadName(int index, char* leadName)
{
    // An index past the twelve leads leaves the caller's buffer as it was, so an earlier name can
    // remain there.
    if (leadName != nullptr && index >= 0 && index < kEcgRecordLeads) std::strcpy(leadName, kLeadNames[index]);
}

}  // namespace

CQtdCalc::~CQtdCalc() = default;

void CQtdCalc::DetectRPosition(ECGRECORD* record, int* positions, int* count, int& meanRR)
{
    meanRR = 0;
    if (record == nullptr || positions == nullptr) {
        if (count != nullptr) *count = 0;
        return;
    }
    DetectRPositions(*record, positions, kQtdListCapacity, count, meanRR);
}

void CQtdCalc::DetectQTPosition(ECGRECORD* record, int* onsets, int* onsetCount, int* ends, int* endCount)
{
    qtd::CollectQtPositions(record, &RestEcgAnalysis, onsets, onsetCount, ends, endCount, kQtdListCapacity);
}

int CQtdCalc::FindMatch(const int* values, int first, int last, int target)
{
    return qtd::FindMatch(values, first, last, target);
}

int CQtdCalc::QTcfun(int qt, int rr)
{
    if (rr <= 0) return 0;
    // The 1000.0 keeps the division in floating point: qt 350 at rr 810 gives 388.88, hence 388,
    // where integer division would leave 350.
    return static_cast<int>(qt * std::sqrt(1000.0 / rr));
}

int CQtdCalc::avgfun(const int* values, int n)
{
    if (values == nullptr || n <= 0) return 0;
    int64_t sum = 0;
    for (int k = 0; k < n; ++k) sum += values[k];
    return static_cast<int>(sum / n);
}

int CQtdCalc::sdfun(const int* values, int n)
{
    if (values == nullptr || n <= 0) return 0;
    // The 64-bit mean widens the difference and its square: for 400000, 400000, -400000 the mean
    // is 133333 and the last square is 284444088889.
    const int64_t mean = avgfun(values, n);
    double squares = 0.0;
    for (int k = 0; k < n; ++k) {
        const int64_t d = values[k] - mean;
        squares += static_cast<double>(d * d);
    }
    return static_cast<int>(std::sqrt(squares / n));
}

int CQtdCalc::maxfun(const int* values, int n, char* leadName)
{
    if (values == nullptr || n <= 0) return 0;
    int best = 0;
    for (int k = 1; k < n; ++k) {
        // The strict comparison keeps the earlier lead on ties.
        if (values[k] > values[best]) best = k;
    }
    CopyLeadName(best, leadName);
    return values[best];
}

int CQtdCalc::minfun(const int* values, int n, char* leadName)
{
    if (values == nullptr || n <= 0) return 0;
    int best = 0;
    for (int k = 1; k < n; ++k) {
        if (values[k] < values[best]) best = k;
    }
    CopyLeadName(best, leadName);
    return values[best];
}

int CQtdCalc::maxfun2(const int* values, int n)
{
    if (values == nullptr || n <= 0) return 0;
    int64_t best = 0;
    for (int k = 0; k < n; ++k) {
        // Widened first because the magnitude of INT_MIN, 2147483648, does not fit an int; the
        // return clamps it to INT_MAX.
        const int64_t magnitude = std::llabs(static_cast<int64_t>(values[k]));
        if (magnitude > best) best = magnitude;
    }
    return best > INT_MAX ? INT_MAX : static_cast<int>(best);
}
