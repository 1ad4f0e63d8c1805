// Vector measures of a VCG loop: magnitudes and angles, largest and span vectors, the QRS-T
// angle, quadrant shares and the spatial maximum.
#include "VectorMeasures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vcg {
namespace {

TEST(VcgVectorMeasures, AnglesAndMagnitudes)
{
    struct Case {
        int a, b;
        int16_t magnitude, angle;
    } cases[] = {
        {-5, 0, 5, 180},      // negative first-lead axis
        {0, -5, 5, -90},
        {0, 5, 5, 90},
        {7, 0, 7, 0},
        {3, 4, 5, 53},        // 53.13 degrees, rounded half up
        {3, -4, 5, -53},      // negated before truncation: symmetric rounding
        {-3, -4, 5, -127},    // 126.87
        {-600, 1, 600, 180},  // 179.9 rounds up to 180
        {0, 0, 0, 0},         // no length, no angle
        {30000, 30000, 32767, 45},    // magnitude held at the 16-bit limit
        {-32768, -32768, 32767, -135},  // the angle takes the length before it is held
    };
    for (const Case& c : cases) {
        const PlaneVector v = VectorOf(c.a, c.b);
        EXPECT_EQ(v.magnitude, c.magnitude) << c.a << ", " << c.b;
        EXPECT_EQ(v.angle, c.angle) << c.a << ", " << c.b;
    }
}

TEST(VcgVectorMeasures, QrsTAngleStaysWithinHalfTurn)
{
    struct Case {
        int t, qrs;
        int16_t angle;
    } cases[] = {
        {170, -170, -20}, {-170, 170, 20}, {90, -90, 180}, {-90, 90, -180}, {180, -180, 0}, {10, 40, -30},
    };
    for (const Case& c : cases) EXPECT_EQ(AngleBetween(c.t, c.qrs), c.angle) << c.t << " - " << c.qrs;
}

TEST(VcgVectorMeasures, LargestVectorIsTheFirstOfEqualMagnitudes)
{
    const std::vector<int16_t> a = {3, -5, 0, 1, 6};
    const std::vector<int16_t> b = {4, 0, 5, 1, 8};
    // (3, 4), (-5, 0) and (0, 5) all have magnitude 5: the first one stands.
    PlaneVector v = MaxVector(a.data(), b.data(), 0, 4);
    EXPECT_EQ(v.magnitude, 5);
    EXPECT_EQ(v.angle, 53);
    v = MaxVector(a.data(), b.data(), 1, 4);
    EXPECT_EQ(v.angle, 180);
    // The end is exclusive: (6, 8) only counts when the range reaches it.
    EXPECT_EQ(MaxVector(a.data(), b.data(), 0, 5).magnitude, 10);
    EXPECT_EQ(MaxVector(a.data(), b.data(), 2, 2).magnitude, 0);
}

TEST(VcgVectorMeasures, SpanAndInstantaneousAnglesUseTheUntruncatedLength)
{
    const std::vector<int16_t> a = {10, 11, 7};
    const std::vector<int16_t> b = {20, 21, 16};
    // (1, 1): length 1.41; with the truncated length 1 the angle would be acos(1) = 0.
    PlaneVector v = SpanVector(a.data(), b.data(), 0, 1);
    EXPECT_EQ(v.magnitude, 1);
    EXPECT_EQ(v.angle, 45);
    EXPECT_EQ(VectorOf(1, 1).angle, 0);
    v = SpanVector(a.data(), b.data(), 0, 2);  // (-3, -4)
    EXPECT_EQ(v.magnitude, 5);
    EXPECT_EQ(v.angle, -127);
    v = SpanVector(a.data(), b.data(), 1, 1);
    EXPECT_EQ(v.magnitude, 0);
    EXPECT_EQ(v.angle, 0);
    // Close to an axis the truncated length turns the angle by degrees: (-120, -9) lies at
    // -175.7 degrees, but acos(-120 / 120) is 180. Instantaneous vectors take the exact length.
    EXPECT_EQ(ExactAngleVector(-120, -9).magnitude, 120);
    EXPECT_EQ(ExactAngleVector(-120, -9).angle, -176);
    EXPECT_EQ(VectorOf(-120, -9).angle, -180);
}

TEST(VcgVectorMeasures, SharesOfQuadrantAreas)
{
    struct Case {
        double area[4];
        int16_t shares[4];
    } cases[] = {
        {{25.4, 25.4, 25.4, 23.8}, {26, 25, 25, 24}},  // 25 + 25 + 25 + 24 = 99: the first largest takes 1
        {{12.5, 12.5, 37.5, 37.5}, {13, 13, 36, 38}},  // 102: the first largest gives 2 back
        {{-60, 20, -20, 0}, {60, 20, 20, 0}},          // signs are dropped
        {{1, 1, 1, 0}, {34, 33, 33, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},                  // no area: no shares
    };
    for (const Case& c : cases) {
        int16_t shares[4] = {-1, -1, -1, -1};
        SharesOfAreas(c.area, shares);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(shares[q], c.shares[q]) << "quadrant " << q + 1 << " of " << c.area[0];
    }
}

// A closed rectangle traced along its edges in unit steps, counter-clockwise from (x0, y0).
void Rectangle(int x0, int y0, int x1, int y1, std::vector<int16_t>& a, std::vector<int16_t>& b)
{
    a.clear();
    b.clear();
    const auto add = [&](int x, int y) {
        a.push_back(static_cast<int16_t>(x));
        b.push_back(static_cast<int16_t>(y));
    };
    for (int x = x0; x < x1; ++x) add(x, y0);
    for (int y = y0; y < y1; ++y) add(x1, y);
    for (int x = x1; x > x0; --x) add(x, y1);
    for (int y = y1; y > y0; --y) add(x0, y);
    add(x0, y0);
}

TEST(VcgVectorMeasures, QuadrantSharesOfTracedLoops)
{
    struct Case {
        int x0, y0, x1, y1;
        int16_t shares[4];
    } cases[] = {
        {-50, -50, 50, 50, {25, 25, 25, 25}},
        {-100, -100, 300, 100, {36, 13, 13, 38}},  // areas 30000, 10000, 10000, 30000
        {10, 10, 60, 40, {100, 0, 0, 0}},
        {-80, -70, -10, -5, {0, 0, 100, 0}},
        {-1, -1, 1, 1, {25, 25, 25, 25}},
    };
    std::vector<int16_t> a, b;
    for (const Case& c : cases) {
        Rectangle(c.x0, c.y0, c.x1, c.y1, a, b);
        int16_t shares[4] = {-1, -1, -1, -1};
        QuadrantShares(a.data(), b.data(), 0, static_cast<int>(a.size()), shares);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(shares[q], c.shares[q]) << "quadrant " << q + 1 << " of " << c.x0 << "," << c.y0;
    }
}

TEST(VcgVectorMeasures, QuadrantStepsAcrossAxesAndThroughTheOrigin)
{
    int16_t shares[4];
    // A turned square whose every side crosses an axis between samples: the four parts are equal.
    const std::vector<int16_t> turnedA = {100, -10, -100, 10, 100};
    const std::vector<int16_t> turnedB = {10, 100, -10, -100, 10};
    QuadrantShares(turnedA.data(), turnedB.data(), 0, 5, shares);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(shares[q], 25) << q + 1;
    // A diamond with corners on the axes: (0, 100) lies in quadrant 1 and (0, -99) in quadrant 4,
    // so the step from (-100, 1) to (0, -99) is a diagonal jump through the origin and quadrant 3
    // gets nothing. Areas 5049.5, 5000, 0, 4900.5.
    const std::vector<int16_t> diamondA = {100, 0, -100, 0, 100};
    const std::vector<int16_t> diamondB = {1, 100, 1, -99, 1};
    QuadrantShares(diamondA.data(), diamondB.data(), 0, 5, shares);
    EXPECT_EQ(shares[0], 34);
    EXPECT_EQ(shares[1], 33);
    EXPECT_EQ(shares[2], 0);
    EXPECT_EQ(shares[3], 33);

    const std::vector<int16_t> bowA = {100, -100, -100, 100, 100};
    const std::vector<int16_t> bowB = {100, -100, 100, -100, 100};
    QuadrantShares(bowA.data(), bowB.data(), 0, 5, shares);
    EXPECT_EQ(shares[0] + shares[1] + shares[2] + shares[3], 100);

    // A line back and forth through one quadrant encloses nothing.
    const std::vector<int16_t> lineA = {10, 20, 30, 20, 10};
    const std::vector<int16_t> lineB = {10, 20, 30, 20, 10};
    QuadrantShares(lineA.data(), lineB.data(), 0, 5, shares);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(shares[q], 0);
}

TEST(VcgVectorMeasures, SpatialMaximumOverAnInclusiveRange)
{
    const std::vector<int16_t> x = {900, 1, 2, 30000, 0};
    const std::vector<int16_t> y = {0, 2, 3, 30000, 0};
    const std::vector<int16_t> z = {0, 2, 6, 30000, 0};
    EXPECT_EQ(SpatialMax(x.data(), y.data(), z.data(), 1, 2), 7);
    EXPECT_EQ(SpatialMax(x.data(), y.data(), z.data(), 0, 2), 900);
    EXPECT_EQ(SpatialMax(x.data(), y.data(), z.data(), 1, 4), 32767);  // held at the 16-bit limit
    EXPECT_EQ(SpatialMax(x.data(), y.data(), z.data(), 2, 1), 0);
}

}  // namespace
}  // namespace vcg
