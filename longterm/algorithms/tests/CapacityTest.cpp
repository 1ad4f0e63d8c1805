// Deceleration and acceleration capacity: alternating series, runs of anchors, the anchor range,
// artefacts, refused window lengths, the streaming variants, and the NN intervals of MIT-BIH 100
// and SVDB 800 against an independent numpy phase-rectified signal average.
#include <VelmoraZip/Capacity.h>

#include "NnSeries.h"
#include "ReferenceScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Holds what one block call returns: the record it filled and the anchor list, already cut to the
// anchors found. An anchor is stored as the index of the newest interval in its window, so with L
// = 11 the interval that rises or falls sits at index - 5.
struct Result {
    DcAcResult block{};
    std::vector<int32_t> anchors;
};

// Runs dc or ac over the whole series and also checks that the call hands back the record it was
// given.
Result Compute(bool deceleration, const std::vector<int16_t>& rr, int L)
{
    Result r;
    // The record starts as garbage, so a field the function forgets to set shows up as a wrong
    // value and not as a lucky zero.
    std::memset(&r.block, 0x5a, sizeof r.block);
    // One entry more than the intervals keeps data() usable as an array even for an empty series,
    // since a null anchor array is refused.
    r.anchors.assign(rr.size() + 1, -1);
    const auto count = static_cast<int32_t>(rr.size());
    DcAcResult* returned = deceleration ? dc(&r.block, count, rr.data(), L, r.anchors.data())
                                        : ac(&r.block, count, rr.data(), L, r.anchors.data());
    EXPECT_EQ(returned, &r.block);
    r.anchors.resize(static_cast<std::size_t>(std::max(r.block.anchorCount, 0)));
    return r;
}

// Even indices hold a and odd indices hold b, so with a < b every odd interval lengthens and every
// even one after the first shortens.
std::vector<int16_t> Alternating(int n, int16_t a = 800, int16_t b = 900)
{
    std::vector<int16_t> rr(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rr[i] = i % 2 == 0 ? a : b;
    return rr;
}

// Compares raw bytes, padding included, so a refused call has to clear the whole record and not
// just its named fields.
bool AllZero(const DcAcResult& r)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    return std::all_of(bytes, bytes + sizeof r, [](unsigned char c) { return c == 0; });
}

TEST(Capacity, AlternatingSeries)
{
    const std::vector<int16_t> rr = Alternating(200);
    const Result d = Compute(true, rr, 11);
    const Result a = Compute(false, rr, 11);
    // The averaged curve around a dc anchor reads 900, 800, 900, 800 at points 3 to 6, so (900 +
    // 800 - 800 - 900) / 4 gives 0, although every anchor is a rise of 100 ms.
    EXPECT_EQ(d.block.capacity, 0.0f);
    EXPECT_EQ(a.block.capacity, 0.0f);
    EXPECT_EQ(d.block.curve[5], 900.0f);
    EXPECT_EQ(d.block.curve[4], 800.0f);
    EXPECT_EQ(d.block.curve[6], 800.0f);
    EXPECT_EQ(a.block.curve[5], 800.0f);
    EXPECT_EQ(d.block.curve[11], 0.0f);  // points from L on stay 0
    // After the first 11 intervals every second interval makes an anchor of each kind.
    EXPECT_EQ(d.block.anchorCount + a.block.anchorCount, 200 - 11);
    for (int32_t i : d.anchors)
        EXPECT_EQ(rr[i - 5], 900) << i;  // the anchor is h intervals before the newest
    // Range around the anchors (and the mean 850 of the first six): 800..1000 for dc.
    EXPECT_EQ(d.block.rangeLower, 800);
    EXPECT_EQ(d.block.rangeUpper, 1000);
    // Bins are 4 ms wide and start at rangeLower, so all anchors of 900 ms fall in bin 25.
    EXPECT_EQ(d.block.histogram[(900 - 800) / 4], d.block.anchorCount);
    // The accepted interval after each anchor closes a run of one.
    EXPECT_NEAR(d.block.runTable[0], d.block.anchorCount * 100.0f / 200.0f, 1e-4);
    // Only dc fills the run table; ac leaves it zero although this series gives it 95 anchors.
    EXPECT_TRUE(std::all_of(a.block.runTable, a.block.runTable + kCapacityRuns, [](float v) { return v == 0.0f; }));
}

// Entry k of the run table counts runs of k + 1 anchors, and the last entry, 9, also takes longer
// ones.
TEST(Capacity, RunOfTwelveAnchorsCountsInTheLastEntry)
{
    std::vector<int16_t> rr(11, 800);
    for (int k = 1; k <= 12; ++k)
        rr.push_back(static_cast<int16_t>(800 + 10 * k));
    // The plateau lets the window move on until the last rise, to 920, reaches its middle, and its
    // first equal interval is no anchor and so closes the run. The series then has 43 intervals,
    // and one run gives 100 / 43, about 2.33.
    rr.insert(rr.end(), 20, 920);
    const Result d = Compute(true, rr, 11);
    EXPECT_EQ(d.block.anchorCount, 12);
    EXPECT_FLOAT_EQ(d.block.runTable[9], 100.0f / static_cast<float>(rr.size()));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(d.block.runTable[k], 0.0f) << k;
}

// An upper value that is already a multiple of 100 still moves up to the next one, so 1000 gives
// 1100 while 999 gives 1000. The lower end comes from the mean of the first six intervals, 950 or
// 949.5, and goes down to 900.
TEST(Capacity, RangeIsRoundedOutwardToHundreds)
{
    const struct {
        int16_t high;
        int32_t upper;
    } cases[] = {{1000, 1100}, {999, 1000}};
    for (const auto& c : cases) {
        const Result d = Compute(true, Alternating(100, 900, c.high), 11);
        EXPECT_EQ(d.block.rangeUpper, c.upper) << c.high;
        EXPECT_EQ(d.block.rangeLower, 900) << c.high;
    }
}

TEST(Capacity, ArtefactSkipsItselfAndTheNextL)
{
    std::vector<int16_t> rr = Alternating(120);
    // The window would average (8500 + 5000) / 11 = 1227 ms, and 3.5 times that is about 4295,
    // below 5000.
    rr[40] = 5000;  // above 3.5 x the mean of the window it would make
    const Result d = Compute(true, rr, 11);
    const Result clean = Compute(true, Alternating(120), 11);
    // Newest indices 40 to 51 give no anchor. From 52 on, the window of 11 starts at 42 or later,
    // so the artefact enters no average.
    for (int32_t i : d.anchors)
        EXPECT_TRUE(i < 40 || i > 51) << i;
    EXPECT_EQ(d.anchors.front(), clean.anchors.front());
    EXPECT_EQ(d.block.capacity, 0.0f);
    EXPECT_EQ(d.block.curve[5], 900.0f);
    // The artefact neither closes nor extends a run: the runs are still single anchors.
    EXPECT_EQ(d.block.runTable[1], 0.0f);
    EXPECT_GT(d.block.runTable[0], 0.0f);
    // Ten intervals of 1000 and x: the mean is (10000 + x) / 11 in whole milliseconds.
    const struct {
        int16_t x;
        int anchors;
    } limits[] = {{4662, 1}, {4666, 0}};  // 4662 = 3.5 x 1332 stays; 4666 > 3.5 x 1333 is an artefact
    // The second row depends on the mean being cut to whole milliseconds: unrounded, 14666 / 11 x
    // 3.5 is about 4666.5 and 4666 would stay.
    for (const auto& c : limits) {
        std::vector<int16_t> edge(30, 1000);
        edge[20] = c.x;
        EXPECT_EQ(Compute(true, edge, 11).block.anchorCount, c.anchors) << c.x;
    }
}

TEST(Capacity, RefusedInputLeavesAZeroRecord)
{
    const std::vector<int16_t> rr = Alternating(100);
    std::vector<int32_t> anchors(100);
    DcAcResult r;
    // Each row spoils one argument and keeps the others valid, so a refusal can only come from
    // that one. Window lengths from 4 to 81 are accepted.
    const struct {
        const char* what;
        int32_t count;
        const int16_t* rr;
        int32_t L;
        int32_t* anchors;
    } cases[] = {
        {"count 0", 0, rr.data(), 11, anchors.data()},
        {"no intervals", 100, nullptr, 11, anchors.data()},
        {"no anchor array", 100, rr.data(), 11, nullptr},
        {"L 3", 100, rr.data(), 3, anchors.data()},
        {"L 82", 100, rr.data(), 82, anchors.data()},
        {"L 0", 100, rr.data(), 0, anchors.data()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&r, 0x5a, sizeof r);
        EXPECT_EQ(dc(&r, c.count, c.rr, c.L, c.anchors), &r);
        EXPECT_TRUE(AllZero(r));
        std::memset(&r, 0x5a, sizeof r);
        EXPECT_EQ(ac(&r, c.count, c.rr, c.L, c.anchors), &r);
        EXPECT_TRUE(AllZero(r));
    }
    EXPECT_EQ(dc(nullptr, 100, rr.data(), 11, anchors.data()), nullptr);
    // The smallest and the largest window lengths work.
    EXPECT_GT(Compute(true, Alternating(300), 4).block.anchorCount, 0);
    EXPECT_GT(Compute(true, Alternating(300), 81).block.anchorCount, 0);
}

// The caller owns the window and feeds one interval per step; a return of 1 must come at the same
// index that the block functions store.
TEST(Capacity, StreamingVariantsFindTheSameAnchors)
{
    const std::vector<int16_t> rr = Alternating(60, 810, 870);
    const Result d = Compute(true, rr, 13);
    const Result a = Compute(false, rr, 13);
    std::vector<int32_t> decelerations, accelerations;
    int16_t window[kCapacityMaxWindow] = {};
    // An early report would break the comparison: the rise to 870 at index 1 reaches the middle
    // slot at index 7, before 13 intervals have come in.
    for (std::size_t i = 0; i < rr.size(); ++i) {
        if (single_dc(window, rr[i], 13) == 1) {
            decelerations.push_back(static_cast<int32_t>(i));
            // The newest interval is in the last slot, L - 1, and the anchor in the middle one, 6.
            EXPECT_EQ(window[12], rr[i]);
            EXPECT_EQ(window[6], 870);
        }
        if (single_ac(window, rr[i], 13) == 1)
            accelerations.push_back(static_cast<int32_t>(i));
    }
    EXPECT_EQ(decelerations, d.anchors);
    EXPECT_EQ(accelerations, a.anchors);
    // Refused arguments give 0, the same value as an interval that makes no anchor.
    EXPECT_EQ(single_dc(window, 800, 2), 0);
    EXPECT_EQ(single_dc(nullptr, 800, 13), 0);
}

TEST(CapacityRealData, NnIntervalsAgainstReference)
{
    for (const char* name : {"100", "800"}) {
        SCOPED_TRACE(name);
        hrvtest::NnSeries series;
        std::string error;
        ASSERT_TRUE(hrvtest::ReadNnSeries(name, &series, &error)) << error;
        const std::vector<int16_t> rr(series.nn.begin(), series.nn.end());
        // One reference run covers all window lengths; its values are keyed by name and length,
        // such as dc11 or ac_anchors81.
        const hrvtest::Values ref = hrvtest::Reference("prsa", series.nn);
        ASSERT_FALSE(ref.empty());
        for (int L = 11; L <= 81; L += 10) {
            SCOPED_TRACE(L);
            const std::string l = std::to_string(L);
            const Result d = Compute(true, rr, L);
            const Result a = Compute(false, rr, L);
            EXPECT_NEAR(d.block.capacity, ref.at("dc" + l), 1e-3);
            EXPECT_NEAR(a.block.capacity, ref.at("ac" + l), 1e-3);
            EXPECT_EQ(d.block.anchorCount, static_cast<int>(ref.at("dc_anchors" + l)));
            EXPECT_EQ(a.block.anchorCount, static_cast<int>(ref.at("ac_anchors" + l)));
            EXPECT_GT(d.block.capacity, 0.0f);
            EXPECT_LT(a.block.capacity, 0.0f);
            // Each anchor has to land in exactly one bin, so a range too narrow for the anchors
            // would make this sum fall short.
            int binned = 0;
            for (int v : d.block.histogram)
                binned += v;
            EXPECT_EQ(binned, d.block.anchorCount);
            if (L == 11)
                std::cout << "Capacity " << name << " L 11: DC " << d.block.capacity << " ms, AC " << a.block.capacity
                          << " ms, " << d.block.anchorCount << " and " << a.block.anchorCount << " anchors\n";
        }
    }
}

}  // namespace
