// What the review charts share: the messages they send their owners, and the scales, bins and
// tick steps of the RR interval bar chart, the event histogram, the heart-rate trend and the
// time-of-day event histogram as plain functions of their inputs.
//
// Selections go to the owner as a copy: a sent message (1128) points at a vector made for the
// call, a posted one (1132, 1133) is delivered later through a queued call that owns its copy
// and sends the message then. The receiver copies the vector while it handles the message; the
// chart's next selection never changes what a receiver is reading.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/ReviewCommon.h>

#include <cstdint>
#include <vector>

class QWidget;

namespace holter_review {

// ---- messages (WM_USER + n, decimal) ----
// RR bar chart -> owner: WPARAM the address of the selected R positions (valid during the
// call), LPARAM 0 after a selection, -1 when a recalculation marked the first bar.
inline constexpr uint32_t WM_HOLTER_BEATS_SELECT = 1128;
// Time-of-day histogram -> page: WPARAM 0, LPARAM the address of the begin samples.
inline constexpr uint32_t WM_HOLTER_TIME_EVENTS_SELECT = 1132;
// Event histogram -> page: WPARAM 0, LPARAM the address of the begin samples.
inline constexpr uint32_t WM_HOLTER_EVENT_HIST_SELECT = 1133;
// Heart-rate trend -> page: WPARAM 0, LPARAM the minute from the recording's begin time.
inline constexpr uint32_t WM_HOLTER_HRTREND_SELECT = 1137;
// RR bar chart -> owner: a selection was made (WPARAM 1), sent before its 1128.
inline constexpr uint32_t WM_HOLTER_BAR_SELECTED = WM_HOLTER_SHOW_SPEED_GAIN;

// Sends `message` to `target` at once, WPARAM (inWParam) or LPARAM the address of a copy of
// `values`; the other parameter is `other`. Returns the receiver's result.
HOLTERVIEW_EXPORT intptr_t SendSelectionCopy(QWidget* target, uint32_t message, std::vector<int> values,
                                             bool inWParam, intptr_t other);
// The same, delivered later on the user-interface thread (dropped when `target` is gone by
// then); the copy lives until the receiver has handled the message.
HOLTERVIEW_EXPORT void PostSelectionCopy(QWidget* target, uint32_t message, std::vector<int> values, bool inWParam,
                                         uintptr_t other);

namespace charts {

// ---- RR interval bar chart ----
struct BarLayout {
    double barWidth = 1;    // pixels per bin, at least 1
    int effectiveBin = 0;   // bin width in use: wider than asked when bars would be under a pixel
};
// Bars of `binWidth` over xMin..xMax on a chart `chartWidth` pixels wide.
HOLTERVIEW_EXPORT BarLayout CalcBarLayout(int chartWidth, int xMin, int xMax, int binWidth);
// Number of bins over xMin..xMax (0 for an empty range or bin).
HOLTERVIEW_EXPORT int BinCount(int xMin, int xMax, int effectiveBin);

struct CountAxis {
    int yMax = 0;
    int yStep = 1;
};
// The count axis of a largest count on a chart `chartHeight` pixels high: 5 steps up to 200
// pixels, 10 above; small counts keep a minimum axis with step 1.
HOLTERVIEW_EXPORT CountAxis CalcCountAxis(int largestCount, int chartHeight);
// Number of grid divisions of the count axis (at least 5).
HOLTERVIEW_EXPORT int CountDivisions(int yMin, int yMax, int yStep);
// The x maximum after the data: raised to cover the largest bin index present, up to 5000.
HOLTERVIEW_EXPORT int AutoIntervalXMax(int largestBin, int binWidth, int xMax);
// Pixel left edge of bin i.
HOLTERVIEW_EXPORT int BarLeft(int bin, double barWidth, int chartLeft);
// The bin whose bar holds x (bl(i) + 1 <= x <= bl(i) + bar width; while dragging to the left
// x < bl(i) + bar width), -1 when none.
HOLTERVIEW_EXPORT int BinUnderX(int x, int chartLeft, double barWidth, int binCount, bool draggingLeft);
// Right edge of the bin under x.
HOLTERVIEW_EXPORT int BinRightEdge(int x, int chartLeft, double barWidth);
// Top pixel of a bar of `count` (computed in floating point).
HOLTERVIEW_EXPORT int BarTop(int count, int yMin, int yMax, int chartTop, int chartBottom);

// ---- event histogram ----
// 0 counts the whole-number extra value (types 3, 4, 13, 14), 1 the RR interval in 10 ms
// (other types), 2 the ST level in 0.1 mm (types 30, 31).
HOLTERVIEW_EXPORT int EventHistogramMode(int eventType);
// Value of an event in mode 1 from its RR interval in samples; -1 without a sample rate.
HOLTERVIEW_EXPORT int RRValue(int rrSamples, int sampleRate);
// Value of a fastest or slowest heart-rate event of `bpm`: its RR in 10 ms, 60000 / bpm / 10.
HOLTERVIEW_EXPORT int HeartRateValue(int bpm);
struct ValueAxis {
    int xMin = 0;
    int xMax = 4;
    int xStep = 1;
};
// The x axis of a mode for the smallest and largest value present (hasValues false: none).
HOLTERVIEW_EXPORT ValueAxis CalcValueAxis(int mode, bool hasValues, int smallest, int largest);
// The count axis of the histograms: the longest list, at least 4, in 4 steps.
HOLTERVIEW_EXPORT CountAxis CalcQuarterAxis(int longest);

// ---- heart-rate trend and time-of-day histogram ----
inline constexpr int kMinutesPerDay = 1440;
// Minute of a sample position from the recording's begin: whole seconds, rounded up when the
// position is not on a whole second, divided by 60. 0 without a sample rate.
HOLTERVIEW_EXPORT int MinuteOfSample(int64_t position, int sampleRate);
// Minute under x: trunc((x - plotLeft) / xScale), -1 without a scale.
HOLTERVIEW_EXPORT int MinuteAtX(int x, int plotLeft, float xScale);
// Minute under x rounded up when the dropped fraction exceeds 0.0001.
HOLTERVIEW_EXPORT int MinuteAtXRoundedUp(int x, int plotLeft, float xScale);
// The y labels of a value axis from its bottom B up to the frame top T: the values at
// B - trunc(step x scale added k times) while that lies at least 5 pixels below T.
HOLTERVIEW_EXPORT std::vector<int> ValueLabels(int yMin, int yStep, float yScale, int bottom, int top);
// Whether every hour tick carries a label (false: only the first, third, ...).
HOLTERVIEW_EXPORT bool LabelEveryHour(int plotWidth, int labelWidth);
// Device pixels per 0.1 mm of a printer, truncated.
HOLTERVIEW_EXPORT int PrintUnit(int dpiX);

}  // namespace charts
}  // namespace holter_review
