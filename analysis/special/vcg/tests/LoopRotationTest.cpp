// The rotation classifier of a VCG loop: segment tests, polygon simplification, crossing analysis,
// lobe tests and bearing fractions, and whole loops traced each way.
#include "LoopRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vcg {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Loop {
    std::vector<int16_t> a, b;
    int Count() const { return static_cast<int>(a.size()); }
    int16_t Rotation() const { return LoopRotation(a.data(), b.data(), Count()); }
};

// n samples of the curve f(s), s from 0 to 1 (the end point itself not included).
Loop Trace(int n, const std::function<std::pair<double, double>(double)>& f)
{
    Loop loop;
    for (int k = 0; k < n; ++k) {
        const auto [x, y] = f(static_cast<double>(k) / n);
        loop.a.push_back(static_cast<int16_t>(std::lround(x)));
        loop.b.push_back(static_cast<int16_t>(std::lround(y)));
    }
    return loop;
}

// A circle of radius r around (cx, cy) from phase `start` (turns); clockwise when `sense` is 1.
Loop Circle(int n, double r, int sense, double start = 0, double cx = 0, double cy = 0)
{
    return Trace(n, [=](double s) {
        const double t = kTwoPi * (start - sense * s);
        return std::pair{cx + r * std::cos(t), cy + r * std::sin(t)};
    });
}

// Mirror image (first lead negated): the sense of rotation flips.
Loop Mirrored(Loop loop)
{
    for (int16_t& v : loop.a) v = static_cast<int16_t>(-v);
    return loop;
}

TEST(VcgLoopRotation, SegmentMeetings)
{
    struct Case {
        const char* what;
        Point a, b, c, d;
        int side;  // Side(A, B; C, D)
        int meet;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, 1},
        {"apart, same side", {0, 0}, {10, 0}, {0, 5}, {10, 6}, -1, 0},
        {"T junction", {0, 0}, {10, 0}, {5, 0}, {5, 8}, 0, -1},
        {"end on end", {0, 0}, {10, 0}, {10, 0}, {20, 5}, 0, -1},
        {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 0, -1},
        {"collinear apart", {0, 0}, {10, 0}, {20, 0}, {30, 0}, -1, 0},
        {"parallel", {0, 0}, {10, 0}, {0, 3}, {10, 3}, -1, 0},
        // D lies on the line beyond B and C off the line but inside the box of AB: the box test
        // looks at C first, so the pair counts as touching although it does not meet.
        {"box test at C", {0, 0}, {10, 10}, {8, 2}, {20, 20}, 0, -1},
        // CD crosses the line through AB beyond B: only one of the two side tests holds.
        {"crossing the line beyond the segment", {0, 0}, {10, 10}, {20, 0}, {0, 30}, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Side(c.a, c.b, c.c, c.d), c.side) << c.what;
        EXPECT_EQ(Meet(c.a, c.b, c.c, c.d), c.meet) << c.what;
    }
}

TEST(VcgLoopRotation, SimplifiedPolygonIsClosedAndSpaced)
{
    const Loop loop = Circle(400, 500, 1);
    const std::vector<Point> p = SimplifyLoop(loop.a.data(), loop.b.data(), loop.Count());
    ASSERT_GE(p.size(), 10u);
    EXPECT_EQ(p.front(), p.back());
    // Range diagonal 1000 * sqrt(2): points at least 70.7 apart, about 45 on the circle.
    EXPECT_GT(p.size(), 30u);
    EXPECT_LT(p.size(), 50u);
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        const double dx = p[k].x - p[k - 1].x, dy = p[k].y - p[k - 1].y;
        EXPECT_GE(std::hypot(dx, dy), 0.05 * 1000 * std::sqrt(2.0) - 1) << k;
    }
}

TEST(VcgLoopRotation, LongWindingLoopKeepsAllItsPoints)
{
    // A spiral of 1500 samples over 25 turns keeps several hundred points, more than the 100 a
    // fixed buffer would hold; the classifier must neither overrun nor call it a plain loop.
    const Loop spiral = Trace(1500, [](double s) {
        const double r = 100 + 20000 * s;
        return std::pair{r * std::cos(kTwoPi * 25 * s), r * std::sin(kTwoPi * 25 * s)};
    });
    const std::vector<Point> p = SimplifyLoop(spiral.a.data(), spiral.b.data(), spiral.Count());
    EXPECT_GT(p.size(), 100u);
    const int16_t code = spiral.Rotation();
    EXPECT_TRUE(code == kRotationUndetermined || code == kRotationClockwise || code == kRotationCounterClockwise)
        << code;
}

TEST(VcgLoopRotation, CircleTracedEachWay)
{
    for (double start : {0.0, 0.13, 0.5, 0.77}) {
        for (int n : {40, 120, 700}) {
            EXPECT_EQ(Circle(n, 400, 1, start).Rotation(), kRotationClockwise) << start << " " << n;
            EXPECT_EQ(Circle(n, 400, -1, start).Rotation(), kRotationCounterClockwise) << start << " " << n;
        }
    }
    // Off the origin and as an open loop (the last fifth missing) the sense stays.
    EXPECT_EQ(Circle(300, 250, 1, 0.3, 900, -600).Rotation(), kRotationClockwise);
    Loop open = Circle(300, 250, -1, 0.3);
    open.a.resize(240);
    open.b.resize(240);
    EXPECT_EQ(open.Rotation(), kRotationCounterClockwise);
}

TEST(VcgLoopRotation, BearingFractionFollowsTheSense)
{
    const Loop cw = Circle(200, 300, 1);
    const Loop ccw = Circle(200, 300, -1);
    const auto f = BearingFraction(SimplifyLoop(cw.a.data(), cw.b.data(), cw.Count()));
    const auto g = BearingFraction(SimplifyLoop(ccw.a.data(), ccw.b.data(), ccw.Count()));
    ASSERT_TRUE(f && g);
    EXPECT_GT(*f, 0.9f);
    EXPECT_LT(*g, 0.1f);
    EXPECT_FALSE(BearingFraction({{0, 0}, {5, 5}}));
}

// A lemniscate (figure of eight) with lobes of equal size, and one with lobes 1 : 2.
Loop Lemniscate(int n, double scaleRight, int sense)
{
    return Trace(n, [=](double s) {
        const double t = kTwoPi * s * sense + 0.3;
        const double x = 600 * std::sin(t);
        const double y = 300 * std::sin(2 * t);
        return std::pair{x > 0 ? x * scaleRight : x, x > 0 ? y * scaleRight : y};
    });
}

TEST(VcgLoopRotation, FigureOfEight)
{
    for (int sense : {1, -1}) {
        for (int n : {60, 200, 900}) {
            EXPECT_EQ(Lemniscate(n, 1.0, sense).Rotation(), kRotationFigureOfEight) << sense << " " << n;
            EXPECT_EQ(Lemniscate(n, 2.0, sense).Rotation(), kRotationFigureOfEight) << sense << " " << n;
        }
    }
    // Three lobes in a row (two crossings): the parts cut at either crossing are comparable.
    for (double phase : {0.2, 0.5, 1.0, 1.3}) {
        for (int sense : {1, -1}) {
            const Loop chain = Trace(400, [=](double s) {
                const double t = kTwoPi * s * sense;
                return std::pair{900 * std::sin(t), 300 * std::sin(3 * t + phase)};
            });
            const CrossingResult r = AnalyseCrossings(SimplifyLoop(chain.a.data(), chain.b.data(), chain.Count()));
            EXPECT_EQ(r.crossings, 2) << phase;
            EXPECT_EQ(chain.Rotation(), kRotationFigureOfEight) << phase << " " << sense;
        }
    }
    const Loop eight = Lemniscate(200, 1.0, 1);
    const std::vector<Point> p = SimplifyLoop(eight.a.data(), eight.b.data(), eight.Count());
    const CrossingResult r = AnalyseCrossings(p);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.crossings, 1);
}

// A circle of radius 800 from the top, with a small curl (radius 90) on its edge wherever `curls`
// says: the large loop nearly stops for 0.12 of the trace while the small circle is traced.
Loop CurledCircle(int sense, const std::vector<double>& curls)
{
    return Trace(900, [=](double s) {
        double progress = s, curl = 0, skipped = 0;
        for (double start : curls) {
            if (s > start && s < start + 0.12) {
                curl = (s - start) / 0.12;
                progress = start - skipped + 0.01 * curl;
                break;
            }
            if (s >= start + 0.12) skipped += 0.11;
            progress = s - skipped;
        }
        progress /= 1 - 0.11 * static_cast<double>(curls.size());
        const double t = kTwoPi * (0.25 - sense * progress);
        const double w = kTwoPi * curl;
        // Inwards along the radius and forwards along the large loop's direction of travel.
        const double inward = 90 * (1 - std::cos(w)), along = 90 * std::sin(w);
        return std::pair{800 * std::cos(t) - inward * std::cos(t) + along * sense * std::sin(t),
                         800 * std::sin(t) - inward * std::sin(t) - along * sense * std::cos(t)};
    });
}

TEST(VcgLoopRotation, SmallExtraLobesKeepTheSense)
{
    // The lobes cut at a curl's crossing differ by far more than 4 times: no figure of eight.
    const Loop cw = CurledCircle(1, {0.44});
    const CrossingResult r = AnalyseCrossings(SimplifyLoop(cw.a.data(), cw.b.data(), cw.Count()));
    EXPECT_EQ(r.crossings, 1);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(cw.Rotation(), kRotationClockwise);
    EXPECT_EQ(CurledCircle(-1, {0.44}).Rotation(), kRotationCounterClockwise);
    EXPECT_EQ(Mirrored(cw).Rotation(), kRotationCounterClockwise);
    // Two curls: the two-crossing test finds no pair of comparable parts either.
    for (int sense : {1, -1}) {
        const Loop twice = CurledCircle(sense, {0.15, 0.6});
        const CrossingResult r2 = AnalyseCrossings(SimplifyLoop(twice.a.data(), twice.b.data(), twice.Count()));
        EXPECT_EQ(r2.crossings, 2);
        EXPECT_EQ(r2.result, 0);
        EXPECT_EQ(twice.Rotation(), sense == 1 ? kRotationClockwise : kRotationCounterClockwise);
    }
}

TEST(VcgLoopRotation, LobeTestWithVerticalAndDegenerateSegments)
{
    // A figure of eight of two squares crossing where a vertical segment meets a horizontal one.
    const std::vector<Point> eight = {{0, -100}, {0, 100}, {100, 100}, {100, 0}, {-100, 0}, {-100, -100}, {0, -100}};
    EXPECT_EQ(Meet(eight[0], eight[1], eight[3], eight[4]), 1);
    EXPECT_EQ(LobeTest(eight, {0, 3}), 1);
    // The same with the vertical segment second.
    const std::vector<Point> turned = {{100, 0}, {-100, 0}, {-100, -100}, {0, -100}, {0, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(LobeTest(turned, {0, 3}), 1);
    // One lobe far larger than the other.
    const std::vector<Point> uneven = {{0, -100}, {0, 100}, {900, 100}, {900, 0}, {-20, 0}, {-20, -100}, {0, -100}};
    EXPECT_EQ(LobeTest(uneven, {0, 3}), 0);
    // Two vertical segments (parallel, as touching entries can be) and a segment of length 0.
    const std::vector<Point> parallel = {{0, 0}, {0, 100}, {50, 100}, {50, 50}, {0, 50}, {0, 10}, {60, -40}, {0, 0}};
    EXPECT_EQ(LobeTest(parallel, {0, 4}), 1);
    // A segment of length 0 stands for its own point: lobes (0,0)-(80,100) and (90,0)-(0,0).
    const std::vector<Point> point = {{0, 0}, {0, 0}, {80, 100}, {90, 0}, {0, 0}};
    EXPECT_EQ(LobeTest(point, {0, 2}), 1);
}

TEST(VcgLoopRotation, LoopsWithVerticalRunsAreClean)
{
    // A figure of eight traced along axis-parallel edges (vertical runs everywhere): crossing
    // analysis, lobe test and bearings run without any division by zero.
    Loop loop;
    const auto run = [&](int x0, int y0, int x1, int y1) {
        for (int k = 0; k < 30; ++k) {
            loop.a.push_back(static_cast<int16_t>(x0 + (x1 - x0) * k / 30));
            loop.b.push_back(static_cast<int16_t>(y0 + (y1 - y0) * k / 30));
        }
    };
    run(0, -307, 0, 293);
    run(0, 293, 300, 293);
    run(300, 293, 300, 0);
    run(300, 0, -300, 0);
    run(-300, 0, -300, -307);
    run(-300, -307, 0, -307);
    EXPECT_EQ(loop.Rotation(), kRotationFigureOfEight);
    // A rectangle (vertical and horizontal edges only) turns one way or the other.
    Loop box;
    box.a = {0, 0, 0, 0, 100, 200, 200, 200, 200, 100};
    box.b = {0, 50, 100, 150, 150, 150, 100, 50, 0, 0};
    EXPECT_EQ(box.Rotation(), kRotationClockwise);
    EXPECT_EQ(Mirrored(box).Rotation(), kRotationCounterClockwise);
}

TEST(VcgLoopRotation, UndeterminedLoops)
{
    Loop two;
    two.a = {0, 100};
    two.b = {0, 100};
    EXPECT_EQ(two.Rotation(), kRotationUndetermined);  // fewer than 3 samples
    Loop flat;
    flat.a.assign(50, 7);
    flat.b.assign(50, -3);
    EXPECT_EQ(flat.Rotation(), kRotationUndetermined);  // no extent
    // A scribble crossing itself many times.
    const Loop scribble = Trace(800, [](double s) {
        return std::pair{500 * std::sin(kTwoPi * 7 * s), 500 * std::sin(kTwoPi * 11 * s)};
    });
    EXPECT_EQ(AnalyseCrossings(SimplifyLoop(scribble.a.data(), scribble.b.data(), scribble.Count())).result, 9);
}

TEST(VcgLoopRotation, CrossingAnalysisOfSmallPolygons)
{
    // Fewer than 4 segments: nothing to analyse.
    EXPECT_EQ(AnalyseCrossings({{0, 0}, {10, 0}, {10, 10}, {0, 0}}).result, 0);
    // A convex polygon neither crosses nor touches itself.
    const CrossingResult square = AnalyseCrossings({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(square.result, 0);
    EXPECT_EQ(square.crossings, 0);
    // A bow tie: one proper crossing between lobes of equal size.
    const CrossingResult bow = AnalyseCrossings({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 50}, {0, 0}});
    EXPECT_EQ(bow.crossings, 1);
    EXPECT_EQ(bow.result, 1);
}

}  // namespace
}  // namespace vcg
