// Signal conditioning and pacemaker pulse detection of the resting analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

constexpr int kI = 0, kII = 1, kIII = 2, kAvr = 3, kAvl = 4, kAvf = 5, kV1 = 6, kV2 = 7, kV5 = 10, kV6 = 11;

void Fresh(int rate = 1000)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = rate;
    s.settings.windowSamples = 10 * rate;
    s.settings.leadCount = 12;
    s.settings.resolution = 1000;
    s.settings.amplitudeScale = 1.0;
    DeriveDurationConstants(rate);
}

}  // namespace

TEST(RestEcgConditioning, LowPassTurnsASpikeIntoATriangle)
{
    std::vector<int16_t> x(10000, 0);
    x[500] = 1100;
    LowPassInPlace(x.data(), static_cast<int>(x.size()));
    for (int d = -12; d <= 12; ++d) {
        const int expected = std::abs(d) <= 10 ? 1100 * (11 - std::abs(d)) / 121 : 0;
        EXPECT_EQ(x[500 + d], expected) << d;
    }
    EXPECT_EQ(x[500], 100) << "peak h / 11";
}

TEST(RestEcgConditioning, BaselineRemovalKeepsTheMiddleOfAConstantLead)
{
    std::vector<int16_t> x(10000, 1000);
    RemoveBaseline(x.data(), 10000);
    for (int k = 1200; k < 8800; ++k) {
        ASSERT_EQ(x[k], 0) << k;  // the average of a constant is the constant itself
    }
    // At the ends the zero padding pulls the average to half: 1000 * 720600 / 1440000 = 500.
    EXPECT_EQ(x[0], 500);
    EXPECT_EQ(x[9999], 500);
    EXPECT_GT(x[600], 0);
    EXPECT_LT(x[600], 500);
}

TEST(RestEcgConditioning, BaselineSettingFourCopiesAndLimbLeadsAreAlwaysRebuilt)
{
    for (int setting : {0, 4}) {
        Fresh();
        RestState& s = State();
        s.settings.baselineFilter = static_cast<uint16_t>(setting);
        for (int lead = 0; lead < 12; ++lead) {
            for (int i = 0; i < 10000; ++i) {
                s.signal[lead][i] = static_cast<int16_t>(lead == kI ? 100 : lead == kII ? 300 : 7777);
            }
        }
        ConditionLeads();
        EXPECT_EQ(s.input[kIII][5000], 7777) << "the input copy keeps the supplied lead";
        const int16_t i1 = s.signal[kI][5000], i2 = s.signal[kII][5000];
        if (setting == 4) {
            EXPECT_EQ(i1, 100);
            EXPECT_EQ(i2, 300);
            EXPECT_EQ(s.signal[kV1][0], 7777) << "copied unchanged, ends included";
            EXPECT_EQ(s.signal[kIII][5000], 200);
            EXPECT_EQ(s.signal[kAvr][5000], -200);
            EXPECT_EQ(s.signal[kAvl][5000], -50);
            EXPECT_EQ(s.signal[kAvf][5000], 250);
        } else {
            EXPECT_EQ(i1, 0);
            EXPECT_EQ(s.signal[kV1][5000], 0);
            EXPECT_EQ(s.signal[kIII][5000], static_cast<int16_t>(i2 - i1));
        }
    }
}

// Broken leads in the input copy: a lead held at a rail, or popping (steps faster than any ECG
// wave that hold), is broken; a flat lead, a single pop and steep but genuine QRS slopes are not.
// III, aVR, aVL and aVF go with I or II.
TEST(RestEcgConditioning, BrokenLeadsClippedOrPopping)
{
    enum Damage { kNone, kClipped, kPops, kOnePop, kFlat, kSteepQrs };
    struct Case {
        const char* name;
        int lead;
        Damage damage;
        uint32_t mask;
    };
    const Case cases[] = {
        {"sound leads", kV1, kNone, 0},
        {"V2 held at its maximum", kV2, kClipped, 1u << kV2},
        {"V5 popping", kV5, kPops, 1u << kV5},
        {"II popping takes the derived limb leads along", kII, kPops, 0x3Eu},
        {"I clipped takes the derived limb leads along", kI, kClipped, 0x3Du},
        {"a single pop", kV6, kOnePop, 0},
        {"a flat lead", kV6, kFlat, 0},
        {"1.5 mV R waves rising in 10 ms", kV6, kSteepQrs, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        RestState& s = State();
        for (int lead = 0; lead < 12; ++lead) {
            for (int i = 0; i < 10000; ++i) {
                s.input[lead][i] = static_cast<int16_t>(500 * std::sin(2 * M_PI * i / 1000.0));
            }
        }
        int16_t* x = s.input[c.lead];
        auto pop = [x](int at) {
            for (int i = at; i < 10000; ++i) {
                x[i] = static_cast<int16_t>(x[i] - 11000 * std::min(1.0, (i - at + 1) / 2.0) * std::exp(-(i - at) / 150.0));
            }
        };
        switch (c.damage) {
        case kClipped:
            for (int i = 0; i < 10000; ++i) x[i] = std::min<int16_t>(x[i], 300);
            break;
        case kPops:
            for (int at = 300; at < 10000; at += 700) pop(at);
            break;
        case kOnePop:
            pop(4000);
            break;
        case kFlat:
            std::fill(x, x + 10000, 250);
            break;
        case kSteepQrs:
            for (int beat = 500; beat < 9900; beat += 800) {
                for (int i = 0; i < 20; ++i) x[beat + i] = static_cast<int16_t>(x[beat + i] + 150 * (i < 10 ? i : 20 - i));
            }
            break;
        case kNone:
            break;
        }
        EXPECT_EQ(FindBrokenLeads(), c.mask) << c.name;
    }
}

// Where the analysis gives up, and which intact lead stands in for a broken one.
TEST(RestEcgConditioning, TooFewIntactLeadsAndStandIns)
{
    auto bits = [](std::initializer_list<int> leads) {
        uint32_t m = 0;
        for (int lead : leads) m |= 1u << lead;
        return m;
    };
    constexpr int kV3 = 8, kV4 = 9;
    struct Give {
        std::initializer_list<int> broken;
        bool tooFew;
    };
    const Give gives[] = {
        {{}, false},
        {{kV2}, false},
        {{kI, kII}, true},                     // no limb lead
        {{kV1, kV2, kV3}, true},               // no right chest lead
        {{kV4, kV5, kV6}, true},               // no left chest lead
        {{kI, kV1, kV4, kV5}, false},          // four of the eight independent leads
        {{kI, kV1, kV2, kV4, kV5}, true},      // five of eight
    };
    for (const Give& g : gives) {
        const uint32_t mask = bits(g.broken);
        EXPECT_EQ(TooFewIntactLeads(mask), g.tooFew) << mask;
    }

    struct StandIn {
        std::initializer_list<int> broken;
        int lead;
        int standIn;
    };
    const StandIn standIns[] = {
        {{}, kII, kII},
        {{kII, kIII, kAvr, kAvl, kAvf}, kII, kI},
        {{kII, kIII, kAvr, kAvl, kAvf}, kAvf, kI},
        {{kI, kIII, kAvr, kAvl, kAvf}, kI, kII},
        {{kV2}, kV2, kV1},
        {{kV1, kV2}, kV2, kV3},
        {{kV1, kV2}, kV1, kV3},
        {{kV5}, kV5, kV4},
        {{kV4, kV5}, kV5, kV6},
        {{kV6}, kV6, kV5},
        {{kV3}, kV3, kV2},                    // never across to V4
    };
    for (const StandIn& c : standIns) {
        Fresh();
        State().brokenLeads = bits(c.broken);
        EXPECT_EQ(IntactStandIn(c.lead), c.standIn) << c.lead << " with mask " << State().brokenLeads;
        EXPECT_EQ(LeadBroken(c.lead), bits(c.broken) >> c.lead & 1u) << c.lead;
    }
}

TEST(RestEcgConditioning, NoiseLevelTakesTheQuietestBlocks)
{
    // 29 blocks of 100 ms: noise in the first n blocks; the level is the mean of the 9 quietest.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(-200, 200);
    for (int noisyBlocks : {0, 20, 21}) {
        std::vector<int16_t> x(3000, 50);
        for (int i = 20; i < 20 + 100 * noisyBlocks; ++i) {
            x[i] = static_cast<int16_t>(50 + noise(random));
        }
        const float level = LeadNoise(x.data(), 1000);
        if (noisyBlocks <= 20) {
            EXPECT_LT(level, 5.0f) << noisyBlocks;
        } else {
            EXPECT_GT(level, 5.0f) << noisyBlocks;
        }
    }
}

TEST(RestEcgConditioning, QuietLeadsByGroup)
{
    struct Case {
        std::vector<int> noisy;
        int limb, v13, v46;
    };
    const Case cases[] = {
        {{}, kII, kV1, kV6},
        {{kII}, kI, kV1, kV6},
        {{kII, kI}, kIII, kV1, kV6},
        {{kII, kI, kIII, kV1, kV2, 8, kV6, kV5, 9}, kII, kV1, kV6},  // all noisy: the first of each group
        {{kV1, kV6}, kII, kV2, kV5},
    };
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-400, 400);
    for (const Case& c : cases) {
        Fresh();
        RestState& s = State();
        for (int lead : c.noisy) {
            for (int i = 0; i < 3000; ++i) {
                s.signal[lead][i] = static_cast<int16_t>(noise(random));
            }
        }
        ChooseQuietLeads();
        EXPECT_EQ(s.quietLeads[0], c.limb);
        EXPECT_EQ(s.quietLeads[1], c.v13);
        EXPECT_EQ(s.quietLeads[2], c.v46);
    }
}

TEST(RestEcgConditioning, FibrillationTest)
{
    std::vector<int16_t> sine(12000), random(12000), flat(12000, 300);
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> uniform(-1000, 1000);
    for (int i = 0; i < 12000; ++i) {
        sine[i] = static_cast<int16_t>(1000 * std::sin(2 * M_PI * i / 500.0));
        random[i] = static_cast<int16_t>(uniform(engine));
    }
    EXPECT_EQ(FibrillationTest(sine.data(), 1000), 0);
    EXPECT_EQ(FibrillationTest(random.data(), 1000), 1);
    EXPECT_EQ(FibrillationTest(flat.data(), 1000), 2);
    EXPECT_EQ(FibrillationTest(random.data(), 40), -1);

    // Two of the three chosen leads must look like fibrillation.
    Fresh();
    RestState& s = State();
    s.quietLeads[0] = kII, s.quietLeads[1] = kV1, s.quietLeads[2] = kV6;
    std::memcpy(s.lowPass[kII], random.data(), 20000);
    EXPECT_EQ(FibrillationFound(), 0);
    std::memcpy(s.lowPass[kV6], random.data() + 7, 20000);
    EXPECT_EQ(FibrillationFound(), 1);
}

TEST(RestEcgConditioning, DetectionSignalIsARunningMedianEveryFourthSample)
{
    Fresh();
    RestState& s = State();
    for (int i = 0; i < 10000; ++i) {
        s.signal[kII][i] = static_cast<int16_t>(i >= 4000 ? 500 : 0);  // a step
        s.signal[kV2][i] = static_cast<int16_t>(i == 2000 ? 3000 : 0);  // a one-sample spike
        s.signal[kV5][i] = static_cast<int16_t>(i % 7);
    }
    BuildDetectionSignal();
    EXPECT_EQ(s.detectionFrames, 2500);
    EXPECT_EQ(s.detection[1000][0], 0) << "window 3991..4000 holds one sample of the step";
    EXPECT_EQ(s.detection[1002][0], 500) << "window 3999..4008: nine of ten on the step";
    EXPECT_EQ(s.detection[1001][0], 0) << "median index (10-1)/2 of 5 low and 5 high values: the lower";
    EXPECT_EQ(s.detection[500][1], 0) << "a spike never survives the median";
    EXPECT_EQ(s.detection[0][2], 0) << "zero padding before the start";
    EXPECT_EQ(s.detection[100][2], RunningMedianAt(s.signal[kV5], 400, 20));
}

namespace {

// Test signals for the filters: full-scale noise, a random walk with jumps to the rails, and a
// lead held at the rails, so every sum reaches the range the recursions must hold exactly.
std::vector<std::vector<int16_t>> FilterInputs(int n)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(INT16_MIN, INT16_MAX), step(-300, 300), jump(0, 99);
    std::vector<std::vector<int16_t>> inputs(3, std::vector<int16_t>(n));
    int level = 0;
    for (int i = 0; i < n; ++i) {
        inputs[0][i] = static_cast<int16_t>(any(rng));
        level = jump(rng) == 0 ? (jump(rng) < 50 ? INT16_MAX : INT16_MIN) : std::clamp(level + step(rng), -32768, 32767);
        inputs[1][i] = static_cast<int16_t>(level);
        inputs[2][i] = static_cast<int16_t>((i / 700) % 2 ? INT16_MAX : INT16_MIN);
    }
    return inputs;
}

// The plain recursions the filters compute: the inputs in a ring, the low-pass one sample per
// call from index 11 on, the baseline's sums in double precision.
void PlainLowPass(int16_t* s, int length)
{
    int16_t ring[40] = {};
    int pos = 0;
    int32_t y1 = 0, y2 = 0;
    auto back = [&](int d) { return ring[(pos - d + 80) % 40]; };
    for (int i = 11; i < length; ++i) {
        pos = (pos + 1) % 40;
        ring[pos] = s[i];
        const int32_t y = 2 * y1 - y2 + s[i] - 2 * back(11) + back(22);
        y2 = y1;
        y1 = y;
        s[i - 10] = static_cast<int16_t>(y / 121);
    }
}

void PlainBaselineRemoval(int16_t* lead, int n)
{
    std::vector<int32_t> ring(4096, 0);
    double y1 = 0, y2 = 0;
    for (int i = 0; i < n + 1199; ++i) {
        const int32_t x = i < n ? lead[i] : 0;
        ring[i & 4095] = x;
        const int32_t x1200 = i >= 1200 ? ring[(i - 1200) & 4095] : 0;
        const int32_t x2400 = i >= 2400 ? ring[(i - 2400) & 4095] : 0;
        const double y = 2.0 * y1 - y2 + x - 2.0 * x1200 + x2400;
        y2 = y1;
        y1 = y;
        if (i >= 1199) {
            lead[i - 1199] = static_cast<int16_t>(ring[(i - 1199) & 4095] - static_cast<int32_t>(y / 1440000.0));
        }
    }
}

}  // namespace

TEST(RestEcgConditioning, FiltersMatchTheirRecursionsOnFullScaleInput)
{
    // Lengths around the filters' reach (11 and 22 samples, 1199, 1200 and 2400), a median beat
    // and the longest window.
    for (int n : {1, 11, 12, 22, 23, 500, 1199, 1200, 2400, 2401, 1500, 10000, kMaxWindowSamples}) {
        int input = 0;
        for (const std::vector<int16_t>& x : FilterInputs(n)) {
            std::vector<int16_t> got = x, want = x;
            LowPassInPlace(got.data(), n);
            PlainLowPass(want.data(), n);
            ASSERT_EQ(got, want) << "low-pass, length " << n << ", input " << input;
            got = x, want = x;
            RemoveBaseline(got.data(), n);
            PlainBaselineRemoval(want.data(), n);
            ASSERT_EQ(got, want) << "baseline, length " << n << ", input " << input;
            ++input;
        }
    }
}

TEST(RestEcgConditioning, DetectionSignalHoldsTheRunningMedianOfEveryFrame)
{
    // Noise with long equal runs (ties in every window) at the lowest, a middle and the highest
    // rate: windows of 9 .. 12 and 18 .. 24 samples.
    for (int rate : {kMinRate, 1000, kMaxRate}) {
        Fresh(rate);
        RestState& s = State();
        std::mt19937 rng(rate);
        std::uniform_int_distribution<int> value(-5, 5), run(1, 6);
        for (int lead : {kII, kV2, kV5}) {
            for (int i = 0; i < s.settings.windowSamples;) {
                const int16_t v = static_cast<int16_t>(value(rng) * (lead == kV5 ? 6000 : 1));
                for (int k = run(rng); k > 0 && i < s.settings.windowSamples; --k) s.signal[lead][i++] = v;
            }
        }
        BuildDetectionSignal();
        const int w = s.dc.D10;
        ASSERT_EQ(s.detectionFrames, s.settings.windowSamples / 4);
        for (int f = 0; f < s.detectionFrames; ++f) {
            ASSERT_EQ(s.detection[f][0], RunningMedianAt(s.signal[kII], 4 * f, w)) << rate << " Hz, frame " << f;
            ASSERT_EQ(s.detection[f][1], RunningMedianAt(s.signal[kV2], 4 * f, w)) << rate << " Hz, frame " << f;
            ASSERT_EQ(s.detection[f][2], RunningMedianAt(s.signal[kV5], 4 * f, 2 * w)) << rate << " Hz, frame " << f;
        }
    }
}

namespace {

// The broken-lead tests as plain scans over every sample: runs of equal samples at the lead's
// extremes, and changes over 2 ms that are followed by a held level.
bool PlainClipped(const int16_t* x, int n, int rate)
{
    const auto [lo, hi] = std::minmax_element(x, x + n);
    if (*lo == *hi) return false;
    const int minRun = std::max(2, 40 * rate / 1000);
    int heldLow = 0, heldHigh = 0;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && x[j] == x[i]) ++j;
        if (j - i >= minRun) heldLow += x[i] == *lo ? j - i : 0, heldHigh += x[i] == *hi ? j - i : 0;
        i = j;
    }
    if (10 * (heldLow + heldHigh) < n) return false;
    std::vector<int16_t> sorted(x, x + n);
    std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.end());
    return 10 * ((*lo != sorted[n / 2] ? heldLow : 0) + (*hi != sorted[n / 2] ? heldHigh : 0)) >= n;
}

bool PlainStepping(const int16_t* x, int n, int rate)
{
    const int d2 = std::max(1, 2 * rate / 1000), from = 10 * rate / 1000, to = 50 * rate / 1000;
    int pops = 0;
    for (int i = 0; i + to < n; ++i) {
        const int jump = x[i + d2] - x[i];
        if (std::abs(jump) <= 2500) continue;
        int64_t sum = 0;
        for (int k = from; k < to; ++k) sum += x[i + k] - x[i];
        const int64_t mean = sum / (to - from);
        if ((jump > 0 && mean > 1500) || (jump < 0 && -mean > 1500)) {
            if (++pops >= 2) return true;
            i += 200 * rate / 1000;
        }
    }
    return false;
}

}  // namespace

TEST(RestEcgConditioning, BrokenLeadsMatchThePlainScans)
{
    // Random leads near both limits: levels held for 20-60 ms, on some leads a share of them at
    // the rails (runs around 40 ms adding up to around a tenth of the window), on others a few
    // jumps around 2.5 mV that hold around 1.5 mV, 150-250 ms apart, up or down.
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> coin(0, 3), runMs(20, 60), level(-1000, 1000), railShare(8, 25),
        percent(0, 99), jump(2400, 2800), hold(1400, 1800), gapMs(150, 250), start(0, 9000);
    int clipped = 0, stepping = 0, sound = 0;
    for (int trial = 0; trial < 40; ++trial) {
        Fresh(trial % 2 ? kMaxRate : 1000);
        RestState& s = State();
        const int n = s.settings.windowSamples, rate = s.settings.rate;
        uint32_t want = 0;
        for (int lead = 0; lead < 12; ++lead) {
            int16_t* x = s.input[lead];
            const bool rails = coin(rng) < 2;
            const int share = railShare(rng);
            for (int i = 0; i < n;) {
                const int length = runMs(rng) * rate / 1000;
                const int pick = percent(rng);
                const int v = rails && pick < share ? (pick % 2 ? 1200 : -1200) : level(rng);
                for (int k = 0; k < length && i < n; ++k, ++i) x[i] = static_cast<int16_t>(v);
            }
            if (!rails) {
                int at = start(rng) * rate / 1000;
                for (int events = coin(rng) + 2; events > 0 && at + 60 * rate / 1000 < n; --events) {
                    const int up = coin(rng) < 2 ? 1 : -1, size = jump(rng), after = hold(rng);
                    x[at + 1] = static_cast<int16_t>(x[at] + up * size / 2);
                    x[at + 2] = static_cast<int16_t>(x[at] + up * size);
                    for (int k = 3; k < 60 * rate / 1000; ++k) x[at + k] = static_cast<int16_t>(x[at] + up * after);
                    at += gapMs(rng) * rate / 1000;
                }
            }
            if (lead >= kIII && lead <= kAvf) continue;
            const bool c = PlainClipped(x, n, rate), p = PlainStepping(x, n, rate);
            clipped += c, stepping += p, sound += !c && !p;
            if (c || p) want |= 1u << lead;
        }
        if (want & 3u) want |= 0x3Cu;
        ASSERT_EQ(FindBrokenLeads(), want) << "trial " << trial;
    }
    // Each way out taken often enough that a fault in either scan shows.
    EXPECT_GT(clipped, 40);
    EXPECT_GT(stepping, 40);
    EXPECT_GT(sound, 80);
}

// --- Pacemaker pulses ---------------------------------------------------------------------------

namespace {

// A pacing spike in the input copy: a narrow biphasic deflection over a small noise floor.
void AddSpike(int lead, int at, int height)
{
    int16_t* x = State().input[lead];
    x[at] = static_cast<int16_t>(x[at] + height);
    x[at + 1] = static_cast<int16_t>(x[at + 1] + height);
    x[at + 2] = static_cast<int16_t>(x[at + 2] - height / 2);
}

void NoiseFloor()
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> noise(-3, 3);
    RestState& s = State();
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < 10000; ++i) {
            s.input[lead][i] = static_cast<int16_t>(noise(random));
        }
    }
}

}  // namespace

TEST(RestEcgPacemaker, LeadDetectorNeedsASecondLead)
{
    struct Case {
        const char* name;
        int mode;
        bool inV1;
        int v1Offset;
        int expected;
    };
    const Case cases[] = {
        {"II only", 0, false, 0, 0},
        {"II and V1 together", 0, true, 0, 1},
        {"V1 15 ms later", 0, true, 15, 1},
        {"V1 25 ms later", 0, true, 25, 0},
        {"detection off", 3, true, 0, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        NoiseFloor();
        AddSpike(kII, 4000, 600);
        if (c.inV1) {
            AddSpike(kV1, 4000 + c.v1Offset, 600);
        }
        EXPECT_EQ(DetectPulsesOnLeads(c.mode), c.expected) << c.name;
    }
}

TEST(RestEcgPacemaker, LeadDetectorSkipsSixtyMillisecondsAfterAPulse)
{
    Fresh();
    NoiseFloor();
    for (int at : {3000, 3050, 6000}) {
        AddSpike(kII, at, 600);
        AddSpike(kV6, at, 600);
    }
    ASSERT_EQ(DetectPulsesOnLeads(1), 2);
    EXPECT_NEAR(State().pulses[0], 3000, 3);
    EXPECT_NEAR(State().pulses[1], 6000, 3);
}

TEST(RestEcgPacemaker, ChannelDetectorStartDelayAndBlanking)
{
    Fresh();
    std::vector<int32_t> channel(80000, 0);
    // Step s visits channel index 800 + 2 (s - 1).
    auto atStep = [](int step) { return 800 + 2 * (step - 1); };
    // The background window reaches 320 steps back, so the last spike comes 400 steps later.
    for (int step : {3000, 5000, 5100, 5500}) {
        channel[atStep(step)] = 1000;
    }
    ASSERT_EQ(DetectPulsesOnChannel(channel.data(), 0), 2) << "3000: too early; 5100: blanked";
    EXPECT_NEAR(State().pulses[0], atStep(5000) / 8, 3);
    EXPECT_NEAR(State().pulses[1], atStep(5500) / 8, 3);
    EXPECT_EQ(DetectPulsesOnChannel(channel.data(), 3), 0);
    // Values at the ends of the 32-bit range neither overflow the filter nor the thresholds.
    for (std::size_t k = 0; k < channel.size(); ++k) {
        channel[k] = k % 6 < 3 ? INT32_MAX : INT32_MIN;
    }
    EXPECT_LE(DetectPulsesOnChannel(channel.data(), 2), 100);
    EXPECT_EQ(DetectPulsesOnChannel(nullptr, 0), 0);
}

TEST(RestEcgPacemaker, BlankingDrawsALineOverThePulse)
{
    Fresh();
    RestState& s = State();
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < 10000; ++i) {
            s.signal[lead][i] = static_cast<int16_t>(100 + (i > 5030 ? 60 : 0));
        }
        s.signal[lead][5000] = 2000;
        s.signal[lead][5001] = -1500;
    }
    s.pulses[0] = 5000;
    s.pulseCount = 1;
    BlankPulses();
    const int a = 5000 - s.dc.D30 / 5;  // 6 ms before the pulse
    EXPECT_EQ(s.unblanked[kII][5000], 2000) << "the unblanked copy keeps the pulse";
    // The end is the latest sample 15..44 ms after the pulse at the pre-pulse level (5030).
    for (int i = a; i <= 5030; ++i) {
        ASSERT_EQ(s.signal[kII][i], 100) << i;
    }
    EXPECT_EQ(s.signal[kII][5031], 160);
}
