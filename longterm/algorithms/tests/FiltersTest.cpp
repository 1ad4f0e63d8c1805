// The per-sample filters: settings changes, settling, mains rejection and argument checks.
#include <VelmoraZip/BaselineFilters.h>
#include <VelmoraZip/Filters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(Filters, ModeZeroPassesAndKeepsSettings)
{
    initAllFilter();
    EXPECT_EQ(low_pass_filterHolter(0, 500, 1, 1000), 500);  // initialising call
    EXPECT_EQ(low_pass_filterHolter(0, 1234, 0, 1000), 1234);
    EXPECT_EQ(High_pass_filterHolter(0, -77, 0, 250), -77);
    EXPECT_EQ(PowerLinefilterHolter(0, 99, 0, 1000, 327), 99);
    // Mode 0 did not disturb the low-pass settings: the next mode-1 call filters.
    EXPECT_NE(low_pass_filterHolter(0, 1000, 1, 1000), 1000);
}

TEST(Filters, InitAllFilterMakesTheNextCallInitialise)
{
    EXPECT_EQ(initAllFilter(), 15);
    EXPECT_EQ(low_pass_filterHolter(1, 321, 2, 500), 321);
    EXPECT_EQ(High_pass_filterHolter(1, 321, 2, 500), 321);
    EXPECT_EQ(PowerLinefilterHolter(1, 321, 1, 500, 327), 321);
    EXPECT_EQ(initAllFilter(), 15);
    EXPECT_EQ(low_pass_filterHolter(1, 55, 2, 500), 55);
    EXPECT_EQ(High_pass_filterHolter(1, 55, 2, 500), 55);
    EXPECT_EQ(PowerLinefilterHolter(1, 55, 1, 500, 327), 55);
}

TEST(Filters, ConstantSettlesThroughLowPassAndVanishesThroughHighPass)
{
    initAllFilter();
    low_pass_filterHolter(0, 1000, 1, 1000);
    int y = 0;
    for (int i = 0; i < 26; ++i)
        y = low_pass_filterHolter(0, 1000, 1, 1000);
    EXPECT_EQ(y, 1000);
    High_pass_filterHolter(0, 1000, 1, 1000);
    for (int i = 0; i < 3280; ++i)
        y = High_pass_filterHolter(0, 1000, 1, 1000);
    EXPECT_EQ(y, 0);
    // Before two windows have passed the output has not settled: after one window (M = 1150) the
    // delayed input stands at 1000 and its triangular average near half of it.
    High_pass_filterHolter(0, 1000, 2, 1000);
    for (int i = 0; i < 1200; ++i)
        y = High_pass_filterHolter(0, 1000, 2, 1000);
    EXPECT_GT(y, 300);
    EXPECT_LT(y, 700);
}

// The beat detection's (and the monitor's) own filters: the sample that primes a filter after a
// set-up gives 0 and enters nothing, so a long constant input neither drifts through the
// high-pass nor through the low-pass.
TEST(Filters, BaselineFiltersDoNotDriftAfterPriming)
{
    velmora::HighPass hp;
    hp.Setup(true, 125);
    velmora::LowPass lp;
    lp.Setup(500, true);
    EXPECT_EQ(hp.Delay(), 124);
    EXPECT_EQ(lp.Delay(), 3);
    EXPECT_EQ(hp.Process(1000), 0);
    EXPECT_EQ(lp.Process(1000), 0);
    int32_t h = 0, l = 0;
    for (int i = 0; i < 24 * 3600 * 4; ++i) {
        h = hp.Process(1000);
        l = lp.Process(1000);
    }
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 1000);
    // Below 150 Hz the low-pass is off unless asked for.
    velmora::LowPass off;
    off.Setup(128);
    EXPECT_EQ(off.Process(777), 777);
}

TEST(Filters, LowPassIsATriangularAverage)
{
    // M = 8 at 1000 Hz mode 3: a unit step reaches half height after M samples of ramp.
    initAllFilter();
    low_pass_filterHolter(2, 0, 3, 1000);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i)
        out.push_back(low_pass_filterHolter(2, 6400, 3, 1000));
    EXPECT_EQ(out[0], 6400 / 64);
    EXPECT_EQ(out[7], 6400 * 36 / 64);
    EXPECT_EQ(out[14], 6400);
    // A mode value other than 1..3 is the window itself; windows beyond the ring pass unfiltered.
    initAllFilter();
    low_pass_filterHolter(2, 0, 4, 1000);
    EXPECT_EQ(low_pass_filterHolter(2, 1600, 4, 1000), 100);
    initAllFilter();
    low_pass_filterHolter(2, 0, 25, 1000);
    EXPECT_EQ(low_pass_filterHolter(2, 1600, 25, 1000), 1600);
    EXPECT_EQ(low_pass_filterHolter(12, 1600, 3, 1000), 1600);  // no such channel
}

TEST(Filters, HighPassAndLowPassShareTheRememberedRate)
{
    initAllFilter();
    EXPECT_EQ(High_pass_filterHolter(0, 10, 1, 250), 10);
    High_pass_filterHolter(0, 10, 1, 250);
    EXPECT_EQ(low_pass_filterHolter(0, 20, 1, 500), 20);
    EXPECT_EQ(High_pass_filterHolter(0, 30, 1, 250), 30);  // initialises again
}

TEST(Filters, PowerLineKeepsItsRateUntilTheModeChanges)
{
    initAllFilter();
    // A 50 Hz sine at 500 Hz is cancelled after adaptation; later calls with another rate but the
    // same mode still use the 500 Hz coefficient, so a 50 Hz sine at 500 Hz stays cancelled.
    PowerLinefilterHolter(0, 0, 1, 500, 327);
    double residual = 0;
    for (int i = 0; i < 5000; ++i) {
        const int x = static_cast<int>(std::lround(400 * std::sin(2 * M_PI * 50 * i / 500.0)));
        const int y = PowerLinefilterHolter(0, x, 1, i < 2500 ? 500 : 1000, 327);
        if (i >= 4000)
            residual = std::max(residual, std::abs(static_cast<double>(y)));
    }
    EXPECT_LT(residual, 40.0);
    // A 60 Hz canceller (after the mode change) does not cancel 50 Hz.
    PowerLinefilterHolter(0, 0, 2, 500, 327);
    double left = 0;
    for (int i = 0; i < 3000; ++i) {
        const int x = static_cast<int>(std::lround(400 * std::sin(2 * M_PI * 50 * i / 500.0)));
        const int y = PowerLinefilterHolter(0, x, 2, 500, 327);
        if (i >= 2000)
            left = std::max(left, std::abs(static_cast<double>(y)));
    }
    EXPECT_GT(left, 200.0);
    EXPECT_EQ(PowerLinefilterHolter(0, 17, 3, 500, 327), 17);
}

TEST(Filters, NotchRejectsBadArgumentsAndRemovesMains)
{
    struct Row {
        int16_t ch;
        float f, bw, rate;
    } bad[] = {{0, 50, 2, 100}, {0, 1, 4, 500}, {18, 50, 2, 500}, {-1, 50, 2, 500},
               {0, 0, 2, 500},  {0, 50, 0, 500}, {0, 50, 2, 0},   {0, 50, 2, -500}};
    for (const Row& r : bad)
        EXPECT_EQ(AzIIRNotchFilter(r.ch, 1234, r.f, r.bw, r.rate, 1), -1) << r.ch << " " << r.f << " " << r.rate;
    // A never designed channel yields 0.
    EXPECT_EQ(AzIIRNotchFilter(17, 1234, 50, 2, 500, 0), 0);
    double in = 0, out = 0;
    for (int i = 0; i < 5000; ++i) {
        const int x = static_cast<int>(std::lround(1000 * std::sin(2 * M_PI * 50 * i / 500.0)));
        const int y = AzIIRNotchFilter(3, x, 50, 2, 500, i == 0 ? 1 : 0);
        if (i >= 3000) {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    EXPECT_LT(10 * std::log10(out / in), -20.0);
    // A 10 Hz sine passes almost unchanged.
    double pin = 0, pout = 0;
    for (int i = 0; i < 3000; ++i) {
        const int x = static_cast<int>(std::lround(1000 * std::sin(2 * M_PI * 10 * i / 500.0)));
        const int y = AzIIRNotchFilter(4, x, 50, 2, 500, i == 0 ? 1 : 0);
        if (i >= 1000) {
            pin += static_cast<double>(x) * x;
            pout += static_cast<double>(y) * y;
        }
    }
    EXPECT_NEAR(pout / pin, 1.0, 0.02);
}

// A refusal names its check; the same refusal repeated sample after sample writes one line.
TEST(Filters, NotchRefusalsNameTheCheckOnce)
{
    const struct {
        int16_t ch;
        float f, bw, rate;
        const char* check;
    } cases[] = {
        {18, 50, 2, 500, "channel outside 0..17"},
        {0, 50, 2, 0, "notch, bandwidth or rate not positive"},
        {0, 50, 2, 100, "notch not below half the rate"},
        {0, 1, 4, 500, "bandwidth reaches below 0 Hz"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(AzIIRNotchFilter(c.ch, 1234, c.f, c.bw, c.rate, 1), kNotchRefused) << c.check;
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string line = std::string("VelmoraZip: AzIIRNotchFilter refused (-1): ") + c.check + "\n";
        EXPECT_EQ(log, line) << log;
    }
    testing::internal::CaptureStderr();
    AzIIRNotchFilter(2, 1234, 50, 2, 500, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Filters, ExtremeSamplesStayDefined)
{
    // Full-range samples through every filter and mode; checked for undefined arithmetic by the
    // sanitizer build.
    uint32_t seed = 7;
    initAllFilter();
    int64_t acc = 0;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int32_t x = (i % 7 == 0) ? static_cast<int32_t>(seed) : static_cast<int32_t>(seed % 65536) - 32768;
        const int mode = 1 + (i / 5000);
        acc += low_pass_filterHolter(i % 12, x, mode, 1000);
        acc += High_pass_filterHolter(i % 12, x, static_cast<uint8_t>(mode), 1000);
        acc += PowerLinefilterHolter(static_cast<uint16_t>(i % 12), x, static_cast<uint8_t>(1 + i / 10000), 1000, 327);
        acc += AzIIRNotchFilter(static_cast<int16_t>(i % 18), x, 50, 2, 500, i < 18 ? 1 : 0);
    }
    // Rates that make the windows exceed their rings pass samples unfiltered.
    initAllFilter();
    High_pass_filterHolter(0, 5, 1, 4000);
    EXPECT_EQ(High_pass_filterHolter(0, 5, 1, 4000), 5);
    EXPECT_EQ(High_pass_filterHolter(-1, 5, 1, 4000), 5);
    (void)acc;
}

} // namespace
