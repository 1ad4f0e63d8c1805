// The Holter QRS detector on synthetic signals: learning, reporting one beat late, the RR
// limit of the report, forced beats, channel choice, T-wave and baseline-step rejection,
// re-learning after silence, the supported rates and bad arguments.
#include <VelmoraZip/QrsDetect.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct SynthOptions {
    int rate = 128;
    double seconds = 60;
    double rrSeconds = 0.8;
    double qrsMv = 1.0;
    double tWaveMv = 0.0;      // T wave height relative to 1 mV, 250 ms after each QRS
    int gain = 200;
    double noiseMv = 0.01;
    std::vector<double> silentFrom = {};  // pairs of (from, to) seconds without QRS
};

struct Synth {
    std::vector<int> samples;
    std::vector<int64_t> peaks;  // sample index of each QRS peak
};

// A triangular QRS of 80 ms, an optional rounded T wave and a little deterministic noise.
Synth MakeEcg(const SynthOptions& o)
{
    Synth s;
    const int64_t n = static_cast<int64_t>(o.seconds * o.rate);
    std::vector<double> x(n, 0.0);
    const double half = 0.040 * o.rate;
    for (double t = 1.0; t * o.rate < n - o.rate; t += o.rrSeconds) {
        bool silent = false;
        for (size_t i = 0; i + 1 < o.silentFrom.size(); i += 2)
            silent = silent || (t >= o.silentFrom[i] && t < o.silentFrom[i + 1]);
        if (silent)
            continue;
        const int64_t c = static_cast<int64_t>(std::lround(t * o.rate));
        s.peaks.push_back(c);
        for (int64_t i = c - static_cast<int64_t>(half); i <= c + static_cast<int64_t>(half); ++i)
            x[i] += o.qrsMv * (1.0 - std::abs(static_cast<double>(i - c)) / half);
        if (o.tWaveMv > 0) {
            const int64_t tc = c + static_cast<int64_t>(0.25 * o.rate);
            const double tw = 0.08 * o.rate;
            for (int64_t i = tc - 2 * static_cast<int64_t>(tw); i <= tc + 2 * static_cast<int64_t>(tw); ++i)
                if (i >= 0 && i < n)
                    x[i] += o.tWaveMv * std::exp(-0.5 * std::pow((i - tc) / tw, 2.0));
        }
    }
    uint32_t seed = 12345;
    s.samples.resize(n);
    for (int64_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = o.noiseMv * ((seed >> 8) / 16777216.0 - 0.5);
        s.samples[i] = static_cast<int>(std::lround((x[i] + noise) * o.gain));
    }
    return s;
}

SQrsDetParam Params(int rate, int channels, int gain = 200)
{
    SQrsDetParam p;
    p.sampleRate = rate;
    p.channels = channels;
    p.adGain = gain;
    return p;
}

struct Reported {
    int64_t call;     // 0-based call index in which the beat was reported
    SQrsDetResult r;
};

// Feeds the same signal to every channel (or channel 1 only when channel0Flat).
std::vector<Reported> Detect(const std::vector<int>& x, SQrsDetParam& p, bool channel0Flat = false)
{
    std::vector<Reported> out;
    for (size_t i = 0; i < x.size(); ++i) {
        int s[2] = {channel0Flat ? 0 : x[i], x[i]};
        const SQrsDetResult r = QrsdetHolter(s, &p, i == 0 ? 1 : 0);
        if (r.rPosition != 0)
            out.push_back({static_cast<int64_t>(i), r});
    }
    return out;
}

TEST(QrsDetect, LearnsThenReportsEachBeatOnceOneBeatLate)
{
    SynthOptions o;
    const Synth s = MakeEcg(o);
    SQrsDetParam p = Params(128, 2);
    const std::vector<Reported> beats = Detect(s.samples, p);
    ASSERT_FALSE(beats.empty());
    // Nothing during the learning seconds.
    EXPECT_GE(beats.front().call, 5 * 128);
    size_t matched = 0;
    for (size_t i = 0; i < beats.size(); ++i) {
        const int64_t r = beats[i].r.rPosition - 1;  // 0-based sample of the beat
        EXPECT_LT(r, beats[i].call);
        if (i > 0) {
            EXPECT_EQ(beats[i].r.rr, beats[i].r.rPosition - beats[i - 1].r.rPosition);
            EXPECT_NEAR(beats[i].r.rr, 0.8 * 128, 2);
        }
        int64_t nearest = INT64_MAX;
        for (const int64_t q : s.peaks)
            nearest = std::min(nearest, std::abs(q - r));
        EXPECT_LE(nearest, 4) << "beat at " << r;
        matched += nearest <= 4;
        EXPECT_EQ(beats[i].r.noisy, 0);
    }
    // Every QRS after the learning phase is reported, except the newest (reported one beat late).
    size_t expected = 0;
    for (const int64_t q : s.peaks)
        expected += q >= beats.front().r.rPosition - 1 && q < static_cast<int64_t>(s.samples.size()) - 128;
    EXPECT_GE(matched + 1, expected);
    EXPECT_NEAR(p.averageHr, 75, 2);
    EXPECT_NEAR(p.instantHr, 75, 2);
}

TEST(QrsDetect, NormalDetectionsCarryTheFilterDelayOfTheRate)
{
    // The delay of a normal detection is DET_DELAY: 55 samples at 128 Hz, 122 at 250 Hz (maximum
    // heart rate 300, mode 1); the R peak lies that far before the detecting sample.
    for (const auto& [rate, detDelay] : {std::pair{128, 55}, std::pair{250, 122}}) {
        SynthOptions o;
        o.rate = rate;
        o.seconds = 30;
        const Synth s = MakeEcg(o);
        SQrsDetParam p = Params(rate, 2);
        int normal = 0, other = 0;
        for (size_t i = 0; i < s.samples.size(); ++i) {
            int x[2] = {s.samples[i], s.samples[i]};
            QrsdetHolter(x, &p, i == 0 ? 1 : 0);
            if (p.beatFound == 1) {
                (p.beatDelay == detDelay ? normal : other) += 1;
                int64_t nearest = INT64_MAX;
                for (const int64_t q : s.peaks)
                    nearest = std::min(nearest, std::abs(q - (static_cast<int64_t>(i) - p.beatDelay)));
                EXPECT_LE(nearest, rate / 25) << rate << " at " << i;
            }
        }
        EXPECT_GE(normal, 25) << rate;
        EXPECT_EQ(other, 0) << rate;
    }
}

TEST(QrsDetect, TWavesAndNoiseDoNotBecomeBeats)
{
    SynthOptions o;
    o.tWaveMv = 0.3;
    o.rrSeconds = 0.9;
    o.noiseMv = 0.05;
    const Synth s = MakeEcg(o);
    SQrsDetParam p = Params(128, 2);
    const std::vector<Reported> beats = Detect(s.samples, p);
    const int64_t from = beats.empty() ? 0 : beats.front().r.rPosition - 1;
    size_t expected = 0;
    for (const int64_t q : s.peaks)
        expected += q >= from && q < static_cast<int64_t>(s.samples.size()) - 2 * 128;
    EXPECT_GE(beats.size(), expected);
    EXPECT_LE(beats.size(), expected + 1);
    for (const Reported& b : beats)
        EXPECT_GT(b.r.rr, 0.8 * 128) << "at " << b.r.rPosition;
}

TEST(QrsDetect, ForcedBeatsAreReportedOnlyAboveTheRRLimit)
{
    // With rate 128 the limit is 128 / 5 - 2 = 23 samples: RR 23 is not reported, RR 24 is.
    SQrsDetParam p = Params(128, 2);
    std::vector<SQrsDetResult> reports;
    const int forceAt[] = {10, 34, 57, 81, 105};
    int next = 0;
    for (int call = 1; call <= 120; ++call) {
        p.forceBeat = next < 5 && call == forceAt[next] ? 1 : 0;
        next += p.forceBeat;
        int s[2] = {0, 0};
        const SQrsDetResult r = QrsdetHolter(s, &p, call == 1 ? 1 : 0);
        if (call == 1) {
            EXPECT_EQ(r.rPosition, 0);
            EXPECT_EQ(r.rr, 0);
            EXPECT_EQ(r.noisy, 0);
            EXPECT_EQ(r.channel, 0);
        }
        if (r.rPosition != 0)
            reports.push_back(r);
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rPosition, 34);
    EXPECT_EQ(reports[0].rr, 24);
    EXPECT_EQ(reports[1].rPosition, 81);
    EXPECT_EQ(reports[1].rr, 24);

    // Forcing every call gives RR 1: nothing is reported.
    p.forceBeat = 1;
    int s[2] = {0, 0};
    for (int call = 0; call < 300; ++call)
        EXPECT_EQ(QrsdetHolter(s, &p, call == 0 ? 1 : 0).rPosition, 0);
}

TEST(QrsDetect, FlatFirstChannelHandsOverToTheSecond)
{
    SynthOptions o;
    o.seconds = 40;
    const Synth s = MakeEcg(o);
    SQrsDetParam p = Params(128, 2);
    const std::vector<Reported> beats = Detect(s.samples, p, true);
    ASSERT_GT(beats.size(), 20u);
    for (const Reported& b : beats)
        EXPECT_EQ(b.r.channel, 1);
    // Without the leads-differ flag there is no channel choice: channel 0 stays and stays silent.
    SQrsDetParam q = Params(128, 2);
    q.leadsDiffer = 0;
    EXPECT_TRUE(Detect(s.samples, q, true).empty());
}

// Lead 0 drops to a tenth of its height for 2.4 s while lead 1 goes on: lead 0 misses the
// beats there and the detection stays with it, so the beats lead 1 saw in the gap are reported
// in their places, flagged as filled and as lead 1's. A pause that lead 1 sees too stays a pause.
TEST(QrsDetect, BeatsTheOtherLeadSawFillALeadsGap)
{
    SynthOptions o;
    o.seconds = 40;
    const Synth s = MakeEcg(o);
    SynthOptions paused = o;
    paused.silentFrom = {30.0, 32.0};
    const Synth sp = MakeEcg(paused);
    for (const bool pauseInBoth : {false, true}) {
        SCOPED_TRACE(pauseInBoth);
        const Synth& lead1 = pauseInBoth ? sp : s;
        SQrsDetParam p = Params(128, 2);
        std::vector<Reported> beats;
        for (size_t i = 0; i < s.samples.size(); ++i) {
            const bool dropped = i >= 29.6 * 128 && i < 32.0 * 128;
            int x[2] = {pauseInBoth ? sp.samples[i] : (dropped ? s.samples[i] / 10 : s.samples[i]), lead1.samples[i]};
            const SQrsDetResult r = QrsdetHolter(x, &p, i == 0 ? 1 : 0);
            if (r.rPosition != 0)
                beats.push_back({static_cast<int64_t>(i), r});
        }
        int filled = 0;
        for (const int64_t q : lead1.peaks) {
            if (q < 29.6 * 128 || q >= 32.0 * 128)
                continue;
            const Reported* found = nullptr;
            for (const Reported& b : beats)
                if (std::abs(b.r.rPosition - 1 - q) <= 4)
                    found = &b;
            ASSERT_NE(found, nullptr) << "beat at " << q;
            filled += found->r.noisy == kFilledBeat;
            if (found->r.noisy == kFilledBeat)
                EXPECT_EQ(found->r.channel, 1);
        }
        for (size_t i = 1; i < beats.size(); ++i)
            EXPECT_EQ(beats[i].r.rr, beats[i].r.rPosition - beats[i - 1].r.rPosition);
        if (pauseInBoth) {
            EXPECT_EQ(filled, 0);
            for (const Reported& b : beats)
                EXPECT_FALSE(b.r.rPosition > 30.2 * 128 && b.r.rPosition < 31.9 * 128) << b.r.rPosition;
        } else {
            EXPECT_GE(filled, 2);
        }
    }
}

TEST(QrsDetect, RelearnsAfterSilenceAndIgnoresABaselineStep)
{
    SynthOptions o;
    o.seconds = 70;
    o.silentFrom = {25.0, 37.0};
    Synth s = MakeEcg(o);
    // A one-sided baseline step of 2 mV at 31 s.
    for (size_t i = 31 * 128; i < s.samples.size(); ++i)
        s.samples[i] += 2 * 200;
    SQrsDetParam p = Params(128, 2);
    const std::vector<Reported> beats = Detect(s.samples, p);
    size_t after = 0, inside = 0;
    for (const Reported& b : beats) {
        const int64_t r = b.r.rPosition - 1;
        after += r > 45 * 128;
        inside += r > 25.5 * 128 && r < 36.5 * 128;
    }
    EXPECT_EQ(inside, 0u);
    // About 30 beats follow 45 s; detection resumes after re-learning.
    EXPECT_GE(after, 25u);
}

TEST(QrsDetect, RunsOnlyInsideTheSupportedRates)
{
    for (const int rate : {99, 522, 1000}) {
        SynthOptions o;
        o.rate = rate;
        o.seconds = 30;
        const Synth s = MakeEcg(o);
        SQrsDetParam p = Params(rate, 2);
        EXPECT_TRUE(Detect(s.samples, p).empty()) << rate;
        EXPECT_EQ(p.averageHr, 0);
    }
    for (const int rate : {100, 192, 250, 360, 500}) {
        SynthOptions o;
        o.rate = rate;
        o.seconds = 30;
        const Synth s = MakeEcg(o);
        SQrsDetParam p = Params(rate, 2);
        const std::vector<Reported> beats = Detect(s.samples, p);
        EXPECT_GE(beats.size(), 25u) << rate;
        for (size_t i = 1; i < beats.size(); ++i)
            EXPECT_NEAR(beats[i].r.rr, 0.8 * rate, 0.03 * rate) << rate;
    }
}

TEST(QrsDetect, WorkingRateOfTheRecordingRates)
{
    struct Row {
        int rate, k;
    } rows[] = {{128, 1}, {200, 2}, {250, 2}, {256, 2}, {360, 3}, {500, 4}, {1000, 8}, {1024, 8},
                {192, 1}, {199, 1}, {99, 1},  {0, 1},   {-5, 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(HolterDetectionDecimation(r.rate), r.k) << r.rate;
        if (r.rate >= 100) {
            EXPECT_GE(r.rate / HolterDetectionDecimation(r.rate), 100) << r.rate;
        }
    }
}

TEST(QrsDetect, BadArgumentsReportNothing)
{
    SQrsDetParam p = Params(128, 2);
    int s[2] = {0, 0};
    const SQrsDetResult a = QrsdetHolter(nullptr, &p, 1);
    const SQrsDetResult b = QrsdetHolter(s, nullptr, 1);
    EXPECT_EQ(a.rPosition, 0);
    EXPECT_EQ(b.rPosition, 0);
    // More channels than the detector has are treated as two; a ratio outside 0.35..0.6 is clamped.
    SynthOptions o;
    o.seconds = 20;
    const Synth syn = MakeEcg(o);
    SQrsDetParam q = Params(128, 7);
    q.qrsRatio = 5.0f;
    std::vector<int> wide(7);
    size_t found = 0;
    for (size_t i = 0; i < syn.samples.size(); ++i) {
        std::fill(wide.begin(), wide.end(), syn.samples[i]);
        found += QrsdetHolter(wide.data(), &q, i == 0 ? 1 : 0).rPosition != 0;
    }
    EXPECT_EQ(q.qrsRatio, 0.6f);
    EXPECT_GT(found, 10u);
    EXPECT_EQ(FreeQrsMemory(), 1);
}

TEST(QrsDetect, ExtremeSettingsAndSamplesStayInBounds)
{
    // Full-range samples, tiny and huge gains, very low maximum heart rates (long pre-blanking),
    // the rate limits and the narrow median of mode 0: nothing may read or write out of bounds.
    struct Row {
        int rate, gain, maxHr, mode;
    } rows[] = {{521, 200, 300, 1}, {521, 200, 1, 1}, {100, 0, 300, 1},  {100, 2147483647, 300, 1},
                {128, -200, -5, 1}, {150, 200, 300, 0}, {128, 200, 20, 0}, {360, 1, 2000, 1}};
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const Row& r : rows) {
        SQrsDetParam p = Params(r.rate, 2, r.gain);
        p.maxHeartRate = r.maxHr;
        p.mode = r.mode;
        for (int i = 0; i < 40 * r.rate; ++i) {
            int s[2];
            const uint32_t kind = next() % 16;
            if (kind == 0)
                s[0] = static_cast<int>(next());  // any 32-bit value
            else
                s[0] = static_cast<int>((next() % 4001)) - 2000 + ((i / r.rate) % 3 == 0 ? 30000 : 0);
            s[1] = (i % r.rate) < r.rate / 10 ? 3000 : -static_cast<int>(next() % 100);
            p.forceBeat = next() % 997 == 0 ? 1 : 0;
            const SQrsDetResult res = QrsdetHolter(s, &p, i == 0 ? 1 : 0);
            EXPECT_GE(res.rPosition, 0);
            EXPECT_TRUE(res.channel == 0 || res.channel == 1);
        }
    }
}

} // namespace
