// Delineation of the QRS in the unfiltered vector magnitude.
#include "DominantQrs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace saecgcalc;

namespace {

// A triangular QRS: flat 0, a linear rise from `onset` to `peak` at R, a linear fall to 0 at
// `offset` (sample indices), flat after.
std::vector<int32_t> Triangle(int32_t onset, int32_t r, int32_t offset, int32_t peak)
{
    std::vector<int32_t> v(kSaecgCapacity, 0);
    for (int32_t k = onset; k <= r; ++k) v[static_cast<std::size_t>(k)] = (k - onset) * peak / (r - onset);
    for (int32_t k = r; k <= offset; ++k) v[static_cast<std::size_t>(k)] = (offset - k) * peak / (offset - r);
    return v;
}

TEST(SaecgIsoCheck, FlatBelowTwentyUnits)
{
    const int32_t v[5] = {100, 110, 119, 105, 125};
    EXPECT_EQ(IsoCheck(v, 4), 1);   // spread 19
    EXPECT_EQ(IsoCheck(v, 5), 0);   // spread 25
    EXPECT_EQ(IsoCheck(v + 2, 1), 1);
    EXPECT_EQ(IsoCheck(v, 0), 0);
    EXPECT_EQ(IsoCheck(nullptr, 3), -1);
}

TEST(SaecgDomQrs, TriangularQrsAtItsCorners)
{
    struct Case {
        int32_t rate, onset, r, offset;
    } cases[] = {
        {1000, 90, 120, 160},
        {1000, 70, 120, 200},
        {500, 45, 60, 80},
        {1280, 115, 154, 205},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> v = Triangle(c.onset, c.r, c.offset, 1000);
        SAECG_QRSINFO q{};
        const int32_t duration = DomQRSWdetect(&q, v.data(), c.rate);
        EXPECT_NEAR(q.onset, c.onset, 1) << c.rate << " Hz, " << c.onset;
        EXPECT_NEAR(q.offset, c.offset, 1) << c.rate << " Hz, " << c.offset;
        EXPECT_EQ(duration, q.offset - q.onset);
        EXPECT_EQ(q.duration, duration);
        EXPECT_EQ(q.rIndex, static_cast<int32_t>(120 * c.rate / 1000.0 + 0.5) + 1);
    }
}

TEST(SaecgDomQrs, RIndexIsOnePastTheWindowR)
{
    const std::vector<int32_t> v = Triangle(90, 120, 160, 800);
    SAECG_QRSINFO q{};
    DomQRSWdetect(&q, v.data(), 1000);
    EXPECT_EQ(q.rIndex, 121);
}

TEST(SaecgDomQrs, CurvesWithoutAQrsStayInsideTheWindow)
{
    // Flat: every slope 0; the onset snaps to the flat stretch found at once (120) and the QRS
    // has no duration. A ramp from the first sample and a saw tooth send the slope walks to the
    // window's ends.
    std::vector<int32_t> flat(kSaecgCapacity, 300), ramp(kSaecgCapacity), saw(kSaecgCapacity);
    for (int32_t k = 0; k < kSaecgCapacity; ++k) {
        ramp[static_cast<std::size_t>(k)] = 30 * k;
        saw[static_cast<std::size_t>(k)] = (k % 7) * 900;
    }
    SAECG_QRSINFO q{};
    EXPECT_EQ(DomQRSWdetect(&q, flat.data(), 1000), 0);
    EXPECT_EQ(q.onset, 120);
    EXPECT_EQ(q.offset, 120);
    for (const auto* v : {&ramp, &saw}) {
        for (int32_t rate : {1, 100, 1000, 1280}) {
            DomQRSWdetect(&q, v->data(), rate);
            EXPECT_GE(q.onset, 0);
            EXPECT_LE(q.offset, kSaecgCapacity - 1);
            EXPECT_GE(q.duration, 0);
        }
    }
}

}  // namespace
