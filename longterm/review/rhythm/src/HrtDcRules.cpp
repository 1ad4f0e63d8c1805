/*
 * Turns HRT and DC/AC results into what is shown of them: axis ranges and steps, marked curve
 * points, risk text ids and the report text. The functions keep no state between calls and can be
 * called in any order. Axis steps are kept above zero, so that a loop drawing ticks can advance.
 */
#include <HolterRhythm/HrtDcRules.h>

#include <HolterBase/CheckedFormat.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace holter_hrt {

namespace {

constexpr int kReportTextChars = 255;  // a buffer of 256 characters with its terminator
constexpr unsigned IDS_HRTDCRULES_HRT_REPORT_TEXT = 20018;
constexpr const char* kBuiltInReportText = "TO: %.2f%%\r\nTS: %.2f";

}  // namespace

// The -1 in the slope stands for no result: SlopeIndex turns it into -1, which SlopeSegment
// refuses.
SHRTResult EmptyHrtResult()
{
    SHRTResult empty;
    empty.R = -1;
    empty.SlopeFirst = -1.0f;
    return empty;
}

int SlopeIndex(const SHRTResult& result)
{
    return static_cast<int>(std::lround(result.SlopeFirst));
}

SAxisRange TachogramRange(const SHRTResult& result)
{
    const int* first = result.RRCurve;
    const int* last = result.RRCurve + kHrtCurvePoints;
    const int largest = *std::max_element(first, last);
    const int smallest = *std::min_element(first, last);
    SAxisRange range;
    // The limit lies above a positive peak: 850 gives 900, and 900 gives 1000.
    range.Max = largest == 0 ? 1000 : (largest / 100 + 1) * 100;
    range.Min = smallest - smallest % 100;
    range.Step = 100;
    return range;
}

bool SlopeSegment(int index, int& first, int& last)
{
    if (index < 0 || index >= kHrtCurvePoints)
        return false;
    // Covers up to six points, cut at the end of the curve. On refusal both outputs stay
    // untouched.
    first = index;
    last = std::min(index + 5, kHrtCurvePoints - 1);
    return true;
}

QString ReportTextFormat(const QString& text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    // Keeps at most three fields, one per line: a\b\c\d becomes a, b and c.
    const QStringList fields = text.split(QLatin1Char('\\'));
    return fields.mid(0, 3).join(QStringLiteral("\r\n"));
}

QString ReportText(const QString& text, double meanOnset, double meanSlope)
{
    const std::string filled = FormatTextChecked(IDS_HRTDCRULES_HRT_REPORT_TEXT, ReportTextFormat(text).toStdString(),
                                                 kBuiltInReportText, {meanOnset, meanSlope});
    return QString::fromStdString(filled).left(kReportTextChars);
}

}  // namespace holter_hrt

namespace holter_dc {

// With acceleration set, runs is not read at all. Otherwise the order decides: the low-risk test
// on runs[3] comes first and wins even where the high-risk test would also hold.
unsigned RunRiskTextId(bool acceleration, const float* runs)
{
    if (acceleration)
        return IDS_AC_RISK;
    // The runs are compared as the single-precision values they are stored as.
    if (runs[3] <= 0.05f)
        return IDS_DR_LOW_RISK;
    if (runs[1] <= 5.4f || runs[7] <= 0.005f)
        return IDS_DR_HIGH_RISK;
    return IDS_DR_MIDDLE_RISK;
}

float ShownCapacity(float capacity)
{
    // NaN fails both comparisons and so also becomes 0.
    return capacity > 0.0f && capacity < 10000.0f ? capacity : 0.0f;
}

unsigned CapacityCategoryTextId(float shownCapacity)
{
    // A value on a limit belongs to the class below: 4.5 is middle risk and 2.5 is high risk.
    if (shownCapacity > 4.5f)
        return IDS_CAPACITY_LOW_RISK;
    if (shownCapacity > 2.5f)
        return IDS_CAPACITY_MIDDLE_RISK;
    return IDS_CAPACITY_HIGH_RISK;
}

SChartAxis HistogramYAxis(const DcAcResult& result)
{
    const int largest = *std::max_element(std::begin(result.histogram), std::end(result.histogram));
    // Dividing by 100.0 keeps the fraction for the rounding up: 230 gives a top of 300 and a step
    // of 60.
    int top = static_cast<int>(std::ceil(largest / 100.0)) * 100;
    if (top <= 0)
        top = 100;
    return {0.0f, static_cast<float>(top), static_cast<float>(top / 5)};
}

SChartAxis HistogramXAxis(const DcAcResult& result)
{
    const int top = (result.rangeUpper == 0 ? 1000 : result.rangeUpper) + result.rangeLower;
    return {0.0f, static_cast<float>(top), static_cast<float>(std::max(1, top / 5))};
}

SChartAxis CurveXAxis(int half)
{
    return {static_cast<float>(-half), static_cast<float>(half), static_cast<float>(std::max(1, half / 5))};
}

SChartAxis CurveYAxis(const DcAcResult& result, int half)
{
    // At least one point and never past the window, whatever half is.
    const int n = std::clamp(2 * half + 1, 1, kCapacityMaxWindow);
    int largest = 0;
    int smallest = static_cast<int>(result.curve[0]);
    for (int i = 0; i < n; ++i) {
        const int whole = static_cast<int>(result.curve[i]);
        largest = std::max(largest, whole);
        smallest = std::min(smallest, whole);
    }
    // Whole values from 812 to 847 give an axis from 810 to 850 with a step of 8.
    const int lower = static_cast<int>(std::floor(std::max(smallest, 0) / 10.0)) * 10;
    int upper = static_cast<int>(std::ceil(largest / 10.0)) * 10;
    if (upper == 0)
        upper = 100;
    // A flat curve on a multiple of ten would give an empty axis and a step of 0.
    if (upper <= lower)
        upper = lower + 10;
    return {static_cast<float>(lower), static_cast<float>(upper), static_cast<float>(std::max(1, (upper - lower) / 5))};
}

std::vector<int> CurvePoints(int half)
{
    std::vector<int> points;
    const int n = 2 * half + 1;
    // With half 50 the step is 10, giving the indexes 0, 10, up to 100.
    const int step = std::max(1, half / 5);
    for (int i = 0; i < n && i < kCapacityMaxWindow; i += step)
        points.push_back(i);
    return points;
}

bool CurveHasValues(const DcAcResult& result, int half)
{
    // A negative half leaves an empty range, which counts as no values.
    const int n = std::clamp(2 * half + 1, 0, kCapacityMaxWindow);
    return std::any_of(result.curve, result.curve + n, [](float v) { return v != 0.0f; });
}

int CurvePointMark(int index, int half, bool acceleration)
{
    const int s = std::max(1, half / 5);
    if (index == half)
        return 1;
    // With half 50 the step is 10: indexes 40, 60 and 70 for acceleration, else 30, 40 and 60. The
    // step must match the one in CurvePoints, or the marks miss the points.
    const int blue[3] = {acceleration ? half - s : half - 2 * s, acceleration ? half + s : half - s,
                         acceleration ? half + 2 * s : half + s};
    return std::find(std::begin(blue), std::end(blue), index) != std::end(blue) ? 2 : 0;
}

}  // namespace holter_dc
