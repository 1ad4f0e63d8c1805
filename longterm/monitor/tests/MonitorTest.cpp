// ArrhymiaDetect on synthetic streams: refused rates, gain shift, threshold corrections, the
// start rules, leads off, the heart rate of a regular rhythm, and the fibrillation test.
#include <ArrhythmiaWatch/ArrhythmiaWatch.h>

#include "Fibrillation.h"
#include "StMeasure.h"
// The rhythm stage is internal to the library (hidden symbols): its source is compiled in here.
#include "AlarmStage.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Stream {
    SArrhythmiaResult result{};
    SArrhythmiaConfig config{};
    SArrhythmiaThresholds thresholds{};
    int32_t channels[2] = {1, 2};
    int32_t values[12] = {};
    SArrhythmiaSample sample{};
    int rate;
    int gain;
    explicit Stream(int r, int g = 200) : rate(r), gain(g)
    {
        sample.FullScale = 0xFFFFFF;
        sample.One = 1;
        sample.LeadCount = 2;
        sample.Channels = channels;
        sample.Values = values;
    }
    int Call(bool first)
    {
        result = SArrhythmiaResult{};
        sample.SampleRate = rate;
        sample.Gain = gain;
        config.FirstSample = first ? 1 : 0;
        return ArrhymiaDetect(&result, &config, &sample, &thresholds);
    }
};

// Lead I flat, lead II a train of 1 mV complexes (so III = II - I has them too).
int32_t Ecg(int i, int rate, int rr, int gain)
{
    const int half = rate / 50;  // 20 ms
    const int k = (i % rr) - rr / 2;
    if (k < -half || k > half) return 0;
    return gain * (half - std::abs(k)) / half;
}

TEST(ArrhythmiaWatch, RefusesLowRatesAndShiftsTheGain)
{
    Stream s(119, 4000);
    s.sample.SampleRate = 119;
    s.sample.Gain = 4000;
    s.result.HeartRate = 1234;
    EXPECT_EQ(ArrhymiaDetect(&s.result, &s.config, &s.sample, &s.thresholds), -1);
    EXPECT_EQ(s.result.HeartRate, 1234);  // untouched
    EXPECT_EQ(s.sample.Gain, 2000);
    for (auto [gain, shifted] : {std::pair{3000, 3000}, {3001, 1500}, {6000, 3000}, {7000, 1750}}) {
        Stream t(250, gain);
        EXPECT_EQ(t.Call(true), 1);
        EXPECT_EQ(t.sample.Gain, shifted) << gain;
    }
}

TEST(ArrhythmiaWatch, CorrectsStPeriodAndWord17)
{
    Stream s(250);
    s.thresholds.StPeriodSeconds = 20;
    s.thresholds.Word17 = 1;
    s.Call(true);
    EXPECT_EQ(s.thresholds.StPeriodSeconds, 7);
    EXPECT_EQ(s.thresholds.Word17, 2);
    s.thresholds.StPeriodSeconds = 15;
    s.thresholds.Word17 = 8;
    s.Call(false);
    EXPECT_EQ(s.thresholds.StPeriodSeconds, 15);
    EXPECT_EQ(s.thresholds.Word17, 8);
}

TEST(ArrhythmiaWatch, RegularRhythmGivesRateAfterHoldOffAndLeadChangesRestart)
{
    const int rate = 500, rr = 400;  // 75 a minute
    Stream s(rate);
    std::vector<int> beats;
    for (int i = 0; i < 40 * rate; ++i) {
        s.values[1] = Ecg(i, rate, rr, 200);
        s.Call(i == 0);
        EXPECT_EQ(s.result.LeadOnMask, 0xFFFFFFFFu);
        if (s.result.BeatFound) beats.push_back(i - s.result.BeatDelay);
    }
    ASSERT_GT(beats.size(), 40u);  // 50 complexes; the first seconds go to learning
    for (std::size_t k = 1; k < beats.size(); ++k) EXPECT_NEAR(beats[k] - beats[k - 1], rr, 6);
    EXPECT_NEAR(s.result.HeartRate, 75, 1);

    // Flipping an analysed lead's lead-off bit restarts the monitor at that sample.
    s.sample.LeadOffMask = 1u << 2;
    s.values[1] = 0;
    s.Call(false);
    EXPECT_EQ(s.config.FirstSample, 1);
    EXPECT_EQ(s.result.HeartRate, 9999);
    // Every analysed lead off: no rate, no alarm.
    s.sample.LeadOffMask = (1u << 1) | (1u << 2);
    for (int i = 0; i < 30 * rate; ++i) {
        s.Call(false);
        ASSERT_EQ(s.result.HeartRate, 9999);
        ASSERT_EQ(s.result.AlarmFlag, 0);
    }
    EXPECT_EQ(s.result.LeadOnMask, ~((1u << 1) | (1u << 2)));
}

TEST(ArrhythmiaWatch, StreamsAt1000HzGiveTheirBeatsAndRate)
{
    const int rate = 1000, rr = 800;  // 75 a minute
    Stream s(rate);
    std::vector<int> beats;
    for (int i = 0; i < 40 * rate; ++i) {
        s.values[1] = Ecg(i, rate, rr, 200);
        s.Call(i == 0);
        if (s.result.BeatFound) beats.push_back(i - s.result.BeatDelay);
    }
    ASSERT_GT(beats.size(), 40u);
    for (std::size_t k = 1; k < beats.size(); ++k) EXPECT_NEAR(beats[k] - beats[k - 1], rr, 8);
    // The R positions sit on the complexes (peaks at rr / 2 within each period).
    for (int b : beats) EXPECT_NEAR(((b % rr) + rr) % rr, rr / 2, 50) << b;
    EXPECT_NEAR(s.result.HeartRate, 75, 1);
}

TEST(ArrhythmiaWatch, FibrillationWaveIsReportedAt1000Hz)
{
    const int rate = 1000;
    Stream s(rate);
    bool reported = false;
    for (int i = 0; i < 30 * rate; ++i) {
        s.values[1] = static_cast<int32_t>(200 * std::sin(2 * 3.14159265 * 5.0 * i / rate));
        s.Call(i == 0);
        if (s.result.RhythmBits == kRhythmVentricularFibrillation && s.result.AlarmFlag == 1) reported = true;
    }
    EXPECT_TRUE(reported);
}

// Working mode 8: lead II (and so III) carries a 0.2 mV ST elevation; the chest leads are flat and
// left out. Measurements come every 7 s (period 20 is corrected to 7) once learning is over.
TEST(ArrhythmiaWatch, StModeMeasuresTheElevationOfTheMedianBeats)
{
    const int rate = 500, rr = 400, g = 200;
    Stream s(rate, g);
    s.config.Mode = 8;
    s.thresholds.StPeriodSeconds = 20;
    std::vector<int> measuredAt;
    const int32_t* st = nullptr;
    const int32_t* median = nullptr;
    int failed = 0;
    for (int i = 0; i < 45 * rate; ++i) {
        const int k = (i % rr) - rr / 2;
        const int qrs = std::abs(k) < 25 ? 2 * g * (25 - std::abs(k)) / 25 : 0;
        s.values[1] = qrs + (k >= 40 && k < 125 ? g / 5 : 0);
        s.Call(i == 0);
        if (s.result.MedianBeats != nullptr) {
            if (s.result.StMeasured == 1) {
                EXPECT_EQ(s.result.StMeasured2, 1);
                measuredAt.push_back(i);
                st = s.result.StValues;
                median = s.result.MedianBeats;
            } else {
                ++failed;
            }
        }
    }
    ASSERT_GE(measuredAt.size(), 2u) << failed;
    for (std::size_t k = 1; k < measuredAt.size(); ++k) EXPECT_EQ(measuredAt[k] - measuredAt[k - 1], 7 * rate);
    ASSERT_NE(st, nullptr);
    EXPECT_NEAR(st[1], 200, 20);  // II
    EXPECT_EQ(st[2], st[1]);      // III = II - I with I flat
    EXPECT_EQ(st[0], 0);          // I
    EXPECT_EQ(st[3], -((st[0] + st[1]) >> 1));
    EXPECT_EQ(st[5], st[1] - (st[0] >> 1));
    for (int lead = 6; lead < 12; ++lead) EXPECT_EQ(st[lead], 0) << lead;  // flat chest leads left out
    // The median beat of II peaks near its R index 250.
    const int32_t* ii = median + 500;
    const int peak = static_cast<int>(std::max_element(ii, ii + 500) - ii);
    EXPECT_NEAR(peak, 250, 30);
}

TEST(ArrhythmiaWatch, NoBeatsForLongGivesNoAlarmDuringHoldOff)
{
    Stream s(250);
    for (int i = 0; i < 20 * 250; ++i) {
        s.Call(i == 0);
        ASSERT_EQ(s.result.AlarmFlag, 0) << i;
        ASSERT_EQ(s.result.BeatFound, 0);
    }
}

// A re-learn request re-initialises the classifier: its 15 learning beats hold the alarm words
// back (the regular rhythm otherwise reports its normal-rate word), then they return.
TEST(ArrhythmiaWatch, RelearnHoldsAlarmsForTheLearningBeats)
{
    const int rate = 500, rr = 400;
    Stream s(rate);
    const int relearnAt = 40 * rate;
    int beatsHeld = 0, lastHeld = -1, firstHeld = -1;
    bool beforeOn = false, afterOn = false;
    for (int i = 0; i < 70 * rate; ++i) {
        s.values[1] = Ecg(i, rate, rr, s.gain);
        s.config.Relearn = i == relearnAt ? 1 : 0;
        s.Call(i == 0);
        if (i > 30 * rate && i < relearnAt) beforeOn = beforeOn || s.result.AlarmFlag == 1;
        if (i >= relearnAt && s.result.AlarmFlag == 0) {
            if (firstHeld < 0) firstHeld = i;
            lastHeld = i;
            beatsHeld += s.result.BeatFound;
        }
        if (i > relearnAt + 25 * rate) afterOn = afterOn || s.result.AlarmFlag == 1;
    }
    EXPECT_TRUE(beforeOn);
    EXPECT_TRUE(afterOn);
    EXPECT_LE(firstHeld - relearnAt, rr + 100);
    // Fifteen learning beats, plus the beat that ends the last of them.
    EXPECT_GE(beatsHeld, 15);
    EXPECT_LE(beatsHeld, 17);
    EXPECT_LT(lastHeld, relearnAt + 20 * rr);
}

// Narrow 40 ms complexes at 75 a minute; after 30 s every other beat is a wide (160 ms), inverted,
// larger premature complex followed by a compensatory pause (ventricular bigeminy).
TEST(ArrhythmiaWatch, WidePrematureBeatsRaiseTheVentricularBits)
{
    const int rate = 500, g = 200;
    Stream s(rate, g);
    std::vector<int32_t> lead(90 * rate, 0);
    auto put = [&](int at, int half, int amp) {
        for (int k = -half; k <= half; ++k)
            if (at + k >= 0 && at + k < static_cast<int>(lead.size())) lead[at + k] += amp * (half - std::abs(k)) / half;
    };
    int pos = 200;
    bool premature = false;
    while (pos < static_cast<int>(lead.size()) - rate) {
        if (premature) {
            put(pos, rate / 12, -3 * g / 2);
            pos += 550;
        } else {
            put(pos, rate / 50, g);
            pos += pos > 30 * rate ? 250 : 400;
        }
        premature = pos > 30 * rate && !premature;
    }
    uint32_t rhythm = 0, events = 0;
    int maxPerMinute = 0;
    for (int i = 0; i < static_cast<int>(lead.size()); ++i) {
        s.values[1] = lead[i];
        s.Call(i == 0);
        if (s.result.AlarmFlag) rhythm |= s.result.RhythmBits;
        events |= s.result.EventBits;
        maxPerMinute = std::max(maxPerMinute, s.result.VentricularPerMinute);
    }
    EXPECT_GE(maxPerMinute, 10);
    EXPECT_NE(rhythm & 0x400000u, 0u) << std::hex << rhythm << " " << events;  // bigeminy
}

// Eight leads, beats every 500 samples; lead II carries a 0.4 mV ST plateau, one beat 0.3 mV more;
// III and the chest leads are flat.
TEST(MonitorStMeasure, MedianBeatsIgnoreAnOutlierAndFlatLeadsAndLearningFails)
{
    const int g = 200;
    std::vector<std::vector<int32_t>> lead(8, std::vector<int32_t>(watch::StMeasure::kWindow, 0));
    std::vector<watch::StBeat> beats;
    for (int p = 500; p <= 7000; p += 500) {
        beats.push_back({p, 1, 1});
        for (int k = -20; k <= 20; ++k) lead[0][p + k] += 2 * g * (20 - std::abs(k)) / 20;
        for (int k = 30; k < 100; ++k) lead[0][p + k] += 2 * g / 5 + (p == 3000 ? 3 * g / 10 : 0);
    }
    const int32_t* leads[8];
    for (int k = 0; k < 8; ++k) leads[k] = lead[k].data();
    auto st = std::make_unique<watch::StMeasure>();
    ASSERT_TRUE(st->Run(leads, beats.data(), static_cast<int>(beats.size()), g, 80, 128, 1));
    const int32_t* v = st->StValues();
    EXPECT_NEAR(v[1], 400, 20);
    EXPECT_EQ(v[2], 0);  // III flat: left out
    EXPECT_EQ(v[0], v[1]);  // I = II - III
    for (int k = 6; k < 12; ++k) EXPECT_EQ(v[k], 0);
    // The ST sample of the median beat sits at the plateau of the ordinary beats (x2: gain shift).
    const int32_t* ii = st->MedianBeats() + 500;
    EXPECT_NEAR(ii[314] - ii[210], 2 * 2 * g / 5, 8);
    // Learning beats in the list fail the measurement and leave zeros.
    beats[3].code = 30;
    EXPECT_FALSE(st->Run(leads, beats.data(), static_cast<int>(beats.size()), g, 80, 128, 0));
    for (int k = 0; k < 12; ++k) EXPECT_EQ(st->StValues()[k], 0);
    // Every lead flat: fails.
    beats[3].code = 1;
    std::fill(lead[0].begin(), lead[0].end(), 0);
    EXPECT_FALSE(st->Run(leads, beats.data(), static_cast<int>(beats.size()), g, 80, 128, 0));
}

TEST(MonitorFibrillation, SineLikeWaveIsFibrillationOrganisedBeatsAreNot)
{
    const int r = 250, g = 200;
    std::vector<int32_t> sine(8 * r), spikes(8 * r, 0), small(8 * r);
    for (int k = 0; k < 8 * r; ++k) {
        sine[k] = static_cast<int32_t>(g * std::sin(2 * 3.14159265 * 5.0 * k / r));
        small[k] = sine[k] / 10;  // 0.1 mV: below the amplitude gate
    }
    for (int b = 100; b < 8 * r; b += 200)
        for (int k = -5; k <= 5; ++k) spikes[b + k] = g * (5 - std::abs(k)) / 5;
    EXPECT_TRUE(watch::Fibrillation::FirstLeadLike(sine, r, g));
    EXPECT_FALSE(watch::Fibrillation::FirstLeadLike(small, r, g));
    EXPECT_FALSE(watch::Fibrillation::FirstLeadLike(spikes, r, g));
    EXPECT_LE(watch::Fibrillation::SecondLeadNearBaseline(sine, r), 550);
}

// The rhythm stage fed beat records directly: 250 Hz, quiet beats (high-band ratio under the noise
// level) so every RR is accepted into the mean.
struct RhythmFeed {
    static constexpr int kRate = 250;
    watch::AlarmStage stage;
    SArrhythmiaThresholds t;
    bool first = true;
    int since = 0;
    watch::BeatRecord Record(bool beat) const
    {
        watch::BeatRecord r;
        r.w[3] = 100;
        r.w[4] = 10;
        r.w[5] = 150;
        r.w[6] = 400;
        r.w[7] = 300;
        r.w[8] = 15;
        r.w[9] = -1;
        r.w[16] = kRate;
        r.w[17] = since;
        if (beat) r.w[12] = r.w[13] = 1;
        return r;
    }
    // rr - 1 samples without a beat, then the beat; the second words of all rr samples ORed.
    uint32_t Beat(int rr, int code = 1, int templ = 0)
    {
        uint32_t second = 0;
        for (int i = 0; i < rr - 1; ++i) {
            ++since;
            second |= stage.Process(Record(false), t, std::exchange(first, false)).second;
        }
        since = 0;
        watch::BeatRecord r = Record(true);
        r.w[0] = rr;
        r.w[1] = code;
        r.w[9] = code == 5 ? templ : 0;
        return second | stage.Process(r, t, std::exchange(first, false)).second;
    }
};

TEST(MonitorRhythmStage, VentricularBeatsOfTwoTemplatesWithinAMinuteAreMultiform)
{
    RhythmFeed f;
    for (int k = 0; k < 20; ++k) f.Beat(250);
    EXPECT_EQ(f.Beat(250, 5, 3) & 0x8000000u, 0u);  // one template so far
    for (int k = 0; k < 5; ++k) f.Beat(250);
    EXPECT_EQ(f.Beat(250, 5, 3) & 0x8000000u, 0u);  // the same template again
    for (int k = 0; k < 5; ++k) f.Beat(250);
    EXPECT_NE(f.Beat(250, 5, 6) & 0x8000000u, 0u);
    // A minute later the first template has left the ring: no longer multiform.
    for (int k = 0; k < 64; ++k) f.Beat(250);
    EXPECT_EQ(f.Beat(250, 5, 6) & 0x8000000u, 0u);
}

TEST(MonitorRhythmStage, FrequentVentricularBeatsAreJudgedAtEachMinuteOfRr)
{
    for (auto [every, expectFrequent] : {std::pair{4, true}, {10, false}}) {
        RhythmFeed f;
        int reported = 0;
        for (int k = 0; k < 150; ++k)  // 2.5 minutes at 60 a minute
            if (f.Beat(250, k > 2 && k % every == 0 ? 5 : 1) & 0x10000000u) ++reported;
        EXPECT_EQ(reported, expectFrequent ? 2 : 0) << every;
    }
}

// With the pause option on, an event mark within 4 s of the last beat makes the first word 128 at
// once; it stands through the next second whatever beats come, then until the next beat.
TEST(MonitorRhythmStage, EventMarkGivesThePauseWordWithThePauseOption)
{
    for (const int option : {1, 0}) {
        RhythmFeed f;
        for (int k = 0; k < 20; ++k) f.Beat(250);
        auto sample = [&](bool beat, int mark) {
            watch::BeatRecord r = f.Record(beat);
            r.w[11] = mark;
            if (beat) {
                r.w[0] = 250;
                r.w[1] = 1;
                f.since = 0;
            } else {
                r.w[17] = ++f.since;
            }
            return f.stage.Process(r, f.t, false, option).first;
        };
        for (int i = 0; i < 100; ++i) sample(false, 0);
        const uint32_t marked = sample(false, 1);
        EXPECT_EQ(marked, option == 1 ? 128u : 0x80000000u) << option;
        if (option == 0) continue;
        uint32_t during = 128;
        for (int i = 0; i < 148; ++i) during &= sample(false, 0);
        during &= sample(true, 0);  // a beat inside the second keeps the word
        for (int i = 0; i < 249; ++i) during &= sample(false, 0);
        EXPECT_EQ(during, 128u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(sample(false, 0), 128u);  // past the second, until a beat
        EXPECT_EQ(sample(true, 0), 0x80000000u);
    }
}

TEST(MonitorRhythmStage, LongRrAgainstTheMeanUnlessAfterAVentricularBeat)
{
    // Mean RR 250 (> 0.6 s): an RR above 2 W - W / 4 of the new mean is long.
    for (auto [rr, afterVentricular, expectLong] :
         {std::tuple{480, false, true}, {440, false, false}, {480, true, false}}) {
        RhythmFeed f;
        for (int k = 0; k < 20; ++k) f.Beat(250);
        if (afterVentricular) f.Beat(250, 5);
        EXPECT_EQ((f.Beat(rr) & 0x20u) != 0, expectLong) << rr << " " << afterVentricular;
    }
}

}  // namespace
