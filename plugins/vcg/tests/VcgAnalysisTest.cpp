// The loop analysis on small fixtures: areas per quadrant, maximum vectors, aspect ratio,
// rotation, the time base and RoundTo.
#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A signal whose X, Y, Z channels are the given points (Z = 0), at `resolution` units per mV.
struct Fixture {
  // Builds a text-format beat in memory and loads it through LoadTxt, so the tests use the same
  // reader as real files. The header holds rate and channel count as 16-bit values at bytes 0 and
  // 2, the duration in ms at byte 4 and five 32-bit fiducials from byte 8.
  explicit Fixture(const std::vector<std::array<int, 3>>& xyz, uint32_t resolution = 1000, int rate = 1000) {
    std::vector<unsigned char> b(kVcgTxtHeadBytes, 0);
    const int n = static_cast<int>(xyz.size());
    const int16_t r = static_cast<int16_t>(rate), c = 3;
    // Duration giving exactly n samples at the rate.
    const int32_t d = static_cast<int32_t>(std::ceil(n * 1000.0 / rate));
    std::memcpy(b.data(), &r, 2);
    std::memcpy(b.data() + 2, &c, 2);
    std::memcpy(b.data() + 4, &d, 4);
    const int32_t last = n;
    // All five fiducials get n, one past the last point. The shape tests pass explicit ranges, and
    // the loop-range test writes its own values first.
    for (int k = 0; k < 5; ++k) std::memcpy(b.data() + 8 + 4 * k, &last, 4);
    // Samples per channel as the header implies, which sets the channel stride below. When n *
    // 1000 / rate is not whole it exceeds n: 3 points at 2000 Hz give 2 ms and 4 samples, the
    // extra one staying zero.
    const int count = static_cast<int>(static_cast<int64_t>(rate) * d / 1000);
    std::vector<int16_t> v(static_cast<std::size_t>(3 * count), 0);
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < 3; ++ch) v[static_cast<std::size_t>(ch * count + i)] = static_cast<int16_t>(xyz[i][ch]);
    const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
    b.insert(b.end(), bytes, bytes + v.size() * 2);
    // EXPECT, not ASSERT: a fatal assertion returns from its function and cannot be used in a
    // constructor.
    EXPECT_TRUE(signal.LoadTxt(b.data(), b.size()));
    // Set after loading because the record comes from the load. The stored counts stay as given;
    // only their scale in mV changes.
    signal.GetRecord()->countsPerMillivolt = resolution;
  }
  // The analysis is given this signal's address, so a fixture must outlive any CAnalysisVcg made
  // from it.
  CVecEcgSignal signal;
};

std::vector<std::array<int, 3>> Plane(const std::vector<QPoint>& pts) {
  std::vector<std::array<int, 3>> out;
  for (const QPoint& p : pts) out.push_back({p.x(), p.y(), 0});
  return out;
}

// Area of a simple polygon at 1000 units per mV, in mV².
double ShoelaceMv2(const std::vector<QPoint>& loop) {
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    // The modulo joins the last point back to the first, closing the loop.
    const QPoint a = loop[i], b = loop[(i + 1) % loop.size()];
    // Summed in double because the spiky loop below reaches about 2.62e9, beyond a 32-bit int.
    twice += static_cast<double>(a.x()) * b.y() - static_cast<double>(b.x()) * a.y();
  }
  // The sum's sign depends on the direction of travel, hence abs. 1e6 is 1000 units per mV
  // squared.
  return std::abs(twice) / 2 / 1e6;
}

double Sum(const double* a) { return a[0] + a[1] + a[2] + a[3]; }

}  // namespace

TEST(VcgAreas, QuadrantsOfSquaresCrossingAndFarLoops) {
  struct Case {
    const char* what;
    std::vector<QPoint> loop;
    uint32_t resolution;
    double expected[4];
  };
  const Case cases[] = {
      {"square in I", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 100, {1, 0, 0, 0}},
      {"crossing the x axis", {{10, -50}, {110, -50}, {110, 50}, {10, 50}}, 100, {0.5, 0, 0, 0.5}},
      {"around the origin", {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 100, {0.25, 0.25, 0.25, 0.25}},
      {"far in III", {{-900, -900}, {-800, -900}, {-800, -800}, {-900, -800}}, 100, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    Fixture f(Plane(c.loop), c.resolution);
    double out[4];
    CAnalysisVcg(&f.signal).GetQuadrantAreas(out, 0, 0, static_cast<int>(c.loop.size()));
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(out[q], c.expected[q], 0.02) << c.what << " quadrant " << q + 1;
  }
}

TEST(VcgAreas, AFarLoopKeepsAllItsArea) {
  // A pentagon well away from the origin, partly across the y axis: the four areas together
  // are its shoelace area.
  const std::vector<QPoint> loop = {{-300, 2000}, {900, 2100}, {1200, 2900}, {400, 3400}, {-500, 2800}};
  Fixture f(Plane(loop), 1000);
  double out[4];
  CAnalysisVcg(&f.signal).GetQuadrantAreas(out, 0, 0, static_cast<int>(loop.size()));
  const double shoelace = ShoelaceMv2(loop);
  // The shoelace area is 1.62 mV², so the sum may differ by about 0.016.
  EXPECT_NEAR(Sum(out), shoelace, 0.01 * shoelace);
  EXPECT_GT(out[0], 0);
  EXPECT_GT(out[1], 0);
  // Every y is positive, so III and IV must be exactly zero, not merely small.
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 0);
}

TEST(VcgAreas, AWideSpikyLoopIsMeasuredOnACoarserGrid) {
  // A square of 20000 units with spikes to the 16-bit limits: the area stays within 1 % of the
  // exact one, split evenly between the quadrants.
  std::vector<QPoint> loop = {{-10000, -10000}, {0, -32768}, {10000, -10000}, {32767, 0},
                              {10000, 10000}, {0, 32767}, {-10000, 10000}, {-32768, 0}};
  Fixture f(Plane(loop), 1000);
  double out[4];
  CAnalysisVcg(&f.signal).GetQuadrantAreas(out, 0, 0, static_cast<int>(loop.size()));
  const double shoelace = ShoelaceMv2(loop);
  EXPECT_NEAR(Sum(out), shoelace, 0.01 * shoelace);
  // The exact area is 1310.7 mV². The tolerance is 1 % of the whole, about 13 mV², which is 4 % of
  // one quadrant's share.
  for (int q = 0; q < 4; ++q) EXPECT_NEAR(out[q], shoelace / 4, 0.01 * shoelace) << q;
}

TEST(VcgVectors, MaximumAngleThresholdAndEmptyRange) {
  // Frontal (X, Y), horizontal (X, Z), sagittal (Z, Y).
  Fixture f({{0, -5000, 0}, {3000, 0, 4000}, {3000, 0, 4000}}, 1000);
  CAnalysisVcg a(&f.signal);
  VcgVector v[3];
  ASSERT_TRUE(a.GetMaxVectors(v, 0, 3));
  EXPECT_NEAR(v[0].amplitude, 5.0, 1e-12);
  // Vector angles are signed degrees, so straight down is -90 here, whereas GetDirectionAngle
  // gives 1.5π radians for the same direction.
  EXPECT_NEAR(v[0].angle, -90.0, 1e-9);
  EXPECT_NEAR(v[1].amplitude, 5.0, 1e-12);
  EXPECT_NEAR(v[1].angle, std::acos(0.6) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(v[2].angle, -90.0, 1e-9);  // (Z 0, Y -5) is kept: (4, 0) is no larger

  // At 20000000 units per mV, 2000 units are 0.0001 mV. A later sample only 0.00005 mV larger
  // does not replace the first; one 0.0002 mV larger does.
  VcgVector w[3];
  Fixture near({{2000, 0, 0}, {0, 3000, 0}}, 20000000);
  ASSERT_TRUE(CAnalysisVcg(&near.signal).GetMaxVectors(w, 0, 2));
  EXPECT_NEAR(w[0].angle, 0.0, 1e-9);
  EXPECT_NEAR(w[0].amplitude, 0.0001, 1e-12);
  Fixture far({{2000, 0, 0}, {0, 6000, 0}}, 20000000);
  ASSERT_TRUE(CAnalysisVcg(&far.signal).GetMaxVectors(w, 0, 2));
  EXPECT_NEAR(w[0].angle, 90.0, 1e-9);
  EXPECT_NEAR(w[0].amplitude, 0.0003, 1e-12);

  // The sevens are markers: a refused call, whether for an empty range or a null signal, must
  // return false without writing its output.
  VcgVector untouched[3] = {{7, 7}, {7, 7}, {7, 7}};
  EXPECT_FALSE(a.GetMaxVectors(untouched, 2, 2));
  EXPECT_FALSE(CAnalysisVcg(nullptr).GetMaxVectors(untouched, 0, 3));
  EXPECT_EQ(untouched[0].amplitude, 7);
}

TEST(VcgShape, AspectRatioRotationAndTurns) {
  // A flat loop has a bounding box of zero height; its ratio is defined as 0 rather than a
  // division by zero.
  Fixture line(Plane({{0, 5}, {40, 5}, {80, 5}}));
  EXPECT_EQ(CAnalysisVcg(&line.signal).GetAspectRatio(0, 0, 3), 0.0);
  Fixture box(Plane({{0, 0}, {40, 0}, {40, 10}, {0, 10}}));
  EXPECT_DOUBLE_EQ(CAnalysisVcg(&box.signal).GetAspectRatio(0, 0, 4), 4.0);

  // With y pointing up this order is counter-clockwise (signed area +75), and the reversed copy is
  // clockwise.
  const std::vector<QPoint> tri = {{0, 0}, {10, 0}, {0, 10}, {-5, -5}};
  const std::vector<QPoint> rev(tri.rbegin(), tri.rend());
  Fixture ccw(Plane(tri)), cw(Plane(rev));
  EXPECT_EQ(CAnalysisVcg(&ccw.signal).GetRotation(0, 0, 4), 1);
  EXPECT_EQ(CAnalysisVcg(&cw.signal).GetRotation(0, 0, 4), 0);
  // Degenerate ranges count as clockwise (0).
  EXPECT_EQ(CAnalysisVcg(&line.signal).GetRotation(0, 0, 3), 0);
  EXPECT_EQ(CAnalysisVcg(&ccw.signal).GetRotation(0, 0, 2), 0);

  // The static helpers directly.
  EXPECT_TRUE(CAnalysisVcg::IsCollinear({0, 0}, {1, 1}, {5, 5}));
  // The test is exact: one unit off the line is enough to fail.
  EXPECT_FALSE(CAnalysisVcg::IsCollinear({0, 0}, {1, 1}, {5, 6}));
  EXPECT_EQ(CAnalysisVcg::IsRightTurn({0, 0}, {10, 0}, {10, -10}), 1);
  EXPECT_EQ(CAnalysisVcg::IsRightTurn({0, 0}, {10, 0}, {10, 10}), 0);
  EXPECT_NEAR(CAnalysisVcg::GetDirectionAngle({0, 0}, {-1, 0}), M_PI, 1e-12);
  EXPECT_NEAR(CAnalysisVcg::GetDirectionAngle({0, 0}, {0, -1}), 1.5 * M_PI, 1e-12);
  // Top is the smallest y and bottom the largest, so top <= bottom although y points up in the
  // turn tests.
  const VcgRect r = CAnalysisVcg::GetBoundingRect({{3, -2}, {-1, 4}, {7, 0}});
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.top, -2);
  EXPECT_EQ(r.right, 7);
  EXPECT_EQ(r.bottom, 4);
}

TEST(VcgTime, MsPerSampleDurationsLoopsAndPlanes) {
  Fixture f(std::vector<std::array<int, 3>>(1000, {0, 0, 0}), 1000, 1000);
  CAnalysisVcg a(&f.signal);
  EXPECT_EQ(f.signal.m_nSamples, 1000);
  EXPECT_EQ(a.GetMsPerSample(), 1.0);  // 1000 / 999 in whole ms
  EXPECT_EQ(a.GetDurationMs(100, 180), 80);
  Fixture half(std::vector<std::array<int, 3>>(1000, {0, 0, 0}), 1000, 500);
  EXPECT_EQ(CAnalysisVcg(&half.signal).GetMsPerSample(), 2.0);
  // Below 1 ms the step keeps its fraction, since whole milliseconds would give 0. 200 samples
  // then last about 100.05 ms, reported as 100.
  Fixture fast(std::vector<std::array<int, 3>>(2000, {0, 0, 0}), 1000, 2000);
  EXPECT_NEAR(CAnalysisVcg(&fast.signal).GetMsPerSample(), 1000.0 / 1999.0, 1e-12);
  EXPECT_EQ(CAnalysisVcg(&fast.signal).GetDurationMs(0, 200), 100);

  // Writes into the signal itself; the existing analysis must see the new values, as it works on
  // the signal by pointer.
  int32_t* fid = f.signal.m_nFiducials;
  const int32_t values[6] = {10, 20, 30, 40, 50, 60};
  std::memcpy(fid, values, sizeof values);
  EXPECT_EQ(a.GetLoopRange(0), std::make_pair(10, 20));
  EXPECT_EQ(a.GetLoopRange(1), std::make_pair(30, 40));
  EXPECT_EQ(a.GetLoopRange(2), std::make_pair(50, 60));
  EXPECT_EQ(a.GetLoopRange(3), std::make_pair(10, 60));
  // An unknown loop index falls back to the whole signal, ending at the last sample's index, 999,
  // not at the count.
  EXPECT_EQ(a.GetLoopRange(7), std::make_pair(0, 999));
  // Channel indices are X 0, Y 1, Z 2. The sagittal plane puts Z across and Y up; a plane out of
  // range gives -1.
  const int axes[4][2] = {{0, 1}, {0, 2}, {2, 1}, {-1, -1}};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(CAnalysisVcg::GetPlaneAxisX(p), axes[p][0]);
    EXPECT_EQ(CAnalysisVcg::GetPlaneAxisY(p), axes[p][1]);
  }
}

TEST(VcgRound, HalvesOfPositiveAndNegativeValues) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  // The values match adding 0.5 after scaling and truncating toward zero: -12.5 becomes -12, so
  // -1.2, while 12.5 becomes 13. Flooring instead would turn -0.6 into -1.
  for (const Case& c : {Case{-1.25, 1, -1.2}, Case{1.25, 1, 1.3}, Case{2.344, 2, 2.34}, Case{2.345, 0, 2.0},
                        Case{-0.6, 0, 0.0}, Case{12.5, 0, 13.0}}) {
    EXPECT_NEAR(RoundTo(c.x, c.n), c.expected, 1e-12) << c.x << " " << c.n;
  }
}
