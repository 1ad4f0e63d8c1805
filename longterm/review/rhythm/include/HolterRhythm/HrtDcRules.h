// The arithmetic of the heart-rate turbulence and deceleration-capacity pages, apart from their
// windows: the tachogram's value range and slope segment, the report text, the risk and
// category texts, and the axes and shown points of the capacity charts.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

#include <HolterResults.h>

#include <QString>

#include <vector>

namespace holter_hrt {

// The 27 RR intervals of a turbulence result are drawn at x = 0 .. 27.
inline constexpr int kTachogramXMax = kHrtCurvePoints;

struct SAxisRange {
    int Min = 0;
    int Max = 0;
    int Step = 0;
};

// A result with no premature beat behind it: key -1, slope index -1, everything else 0.
HOLTERVIEW_EXPORT SHRTResult EmptyHrtResult();
// The index of the first interval of the slope segment (-1 for none).
HOLTERVIEW_EXPORT int SlopeIndex(const SHRTResult& result);
// The tachogram's value range: from the smallest interval rounded down to a hundred to the next
// hundred strictly above the largest (1000 when the largest is 0), step 100.
HOLTERVIEW_EXPORT SAxisRange TachogramRange(const SHRTResult& result);
// The intervals the slope line joins: from `index` to index + 5, at most to the last interval.
// False for an index with no interval (the empty result's -1): no slope line then.
HOLTERVIEW_EXPORT bool SlopeSegment(int index, int& first, int& last);
// The report text's format from the language text: a text of backslash-separated fields keeps its
// first three joined by CR LF; one without a backslash stays as it is.
HOLTERVIEW_EXPORT QString ReportTextFormat(const QString& text);
// The report text of the means: the format above filled with the mean onset and slope when it
// takes exactly two floating values (else the built-in form), cut to 255 characters.
HOLTERVIEW_EXPORT QString ReportText(const QString& text, double meanOnset, double meanSlope);

}  // namespace holter_hrt

namespace holter_dc {

// Language texts of the risk and category lines.
inline constexpr unsigned IDS_DR_LOW_RISK = 26023;
inline constexpr unsigned IDS_DR_HIGH_RISK = 26024;
inline constexpr unsigned IDS_DR_MIDDLE_RISK = 26025;
inline constexpr unsigned IDS_AC_RISK = 26027;
inline constexpr unsigned IDS_CAPACITY_LOW_RISK = 26030;
inline constexpr unsigned IDS_CAPACITY_MIDDLE_RISK = 26031;
inline constexpr unsigned IDS_CAPACITY_HIGH_RISK = 26032;

struct SChartAxis {
    float Min = 0;
    float Max = 0;
    float Step = 0;
};

// The risk line of the deceleration runs (`runs` DR1 .. DR10); in acceleration mode always 26027.
HOLTERVIEW_EXPORT unsigned RunRiskTextId(bool acceleration, const float* runs);
// The capacity as shown: values outside (0, 10000) are shown as 0.
HOLTERVIEW_EXPORT float ShownCapacity(float capacity);
// The category of a shown capacity: above 4.5 ms low risk, above 2.5 ms intermediate, else high.
HOLTERVIEW_EXPORT unsigned CapacityCategoryTextId(float shownCapacity);
// The anchor histogram's axes: y from 0 to the largest bin rounded up to a hundred (100 when
// empty), x from 0 to the range top (1000 when it is 0) plus the range bottom; steps a fifth.
HOLTERVIEW_EXPORT SChartAxis HistogramYAxis(const DcAcResult& result);
HOLTERVIEW_EXPORT SChartAxis HistogramXAxis(const DcAcResult& result);
// The averaged curve's axes for half window `half`: x from -half to half in fifths; y over the
// integer parts of the 2 half + 1 values in tens (0 .. 100 for an all-zero curve). A curve whose
// values all round to one ten still gets a range of ten.
HOLTERVIEW_EXPORT SChartAxis CurveXAxis(int half);
HOLTERVIEW_EXPORT SChartAxis CurveYAxis(const DcAcResult& result, int half);
// The curve points drawn for half window `half`: every (half / 5)-th of the 2 half + 1 values.
HOLTERVIEW_EXPORT std::vector<int> CurvePoints(int half);
// Whether the curve has a value other than 0 (an all-zero curve draws axes only).
HOLTERVIEW_EXPORT bool CurveHasValues(const DcAcResult& result, int half);
// The circle pen of curve point `index`: 0 plain, 1 red (the anchor, index half), 2 blue (the
// points of the capacity formula besides the anchor: half - 2s, half - s, half + s when
// decelerating; half - s, half + s, half + 2s when accelerating).
HOLTERVIEW_EXPORT int CurvePointMark(int index, int half, bool acceleration);

}  // namespace holter_dc
