// Sense of rotation of one VCG loop in one plane: the loop is simplified to a closed polygon,
// its self-crossings are analysed (figure of eight, small extra lobes) and the bearings seen from
// its four extreme points say which way it turns.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vcg {

// Rotation codes of the parameter block.
inline constexpr int16_t kRotationClockwise = 1;         // clockwise with the first lead right, the second up
inline constexpr int16_t kRotationCounterClockwise = -1;
inline constexpr int16_t kRotationFigureOfEight = 8;
inline constexpr int16_t kRotationUndetermined = 9;

// A loop point in µV: x from the plane's first lead, y from its second.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Rotation code of the loop a[0..count-1] (first lead), b[0..count-1] (second lead).
int16_t LoopRotation(const int16_t* a, const int16_t* b, int count);

// ---- Steps of the classifier (exposed for the tests) ----

// The loop reduced to a closed polygon (last point = first point): points at least 5 % of the
// loop's range diagonal apart, the tail that returns near the start dropped, and points whose
// neighbours lie within 70 % of that distance removed. The buffer is sized from the loop, so a
// loop that keeps more than 100 points is kept whole.
std::vector<Point> SimplifyLoop(const int16_t* a, const int16_t* b, int count);

// Where C and D lie against the line through A and B: 1 on opposite sides, -1 on the same side,
// 0 when one of them is on the line and C (else D) lies in the box of A and B, else -1.
int Side(Point a, Point b, Point c, Point d);
// Segments AB and CD: 1 proper crossing, -1 touch, 0 apart.
int Meet(Point a, Point b, Point c, Point d);

// A pair of polygon segments (segment s runs from P[s] to P[s + 1]).
struct SegmentPair {
    int i = 0;
    int j = 0;
    bool operator==(const SegmentPair&) const = default;
};

struct CrossingResult {
    int result = 0;     // 0 plain loop, 1 figure of eight, 8 or 9 undetermined
    int crossings = 0;  // proper crossings counted before the analysis ended
};
// Crossing analysis of the closed polygon P[0..n-1] (P[n-1] = P[0]).
CrossingResult AnalyseCrossings(const std::vector<Point>& polygon);

// 1 when the two lobes that the crossing of segments i and j cuts off are within a factor 4 in
// size (bounding-box diagonals), else 0.
int LobeTest(const std::vector<Point>& polygon, SegmentPair entry);
// The test of two crossings: 1 when the parts cut at one of them are of comparable size (then the
// lobe test of the other when both parts turn the same way), else 0.
int TwoCrossingTest(const std::vector<Point>& polygon, SegmentPair first, SegmentPair second);

// Share of growing bearings (mean over the four extreme points) of the point list p[0..count-1];
// empty when the list has fewer than three points and no bearing step exists.
std::optional<float> BearingFraction(const std::vector<Point>& p);

}  // namespace vcg
