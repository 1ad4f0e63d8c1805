// ArrhymiaDetect over MIT-BIH records resampled to 500 Hz (inside the detector's rate range and
// the fibrillation test's halving rate): beat positions scored against the reference beats
// (150 ms window, first five minutes left out), and the rhythm and event bits raised.
#include <ArrhythmiaWatch/ArrhythmiaWatch.h>
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/QrsDetect.h>

#include <Ec57.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

struct Outcome {
    ec57::Score score;
    uint32_t rhythm = 0;
    uint32_t events = 0;
    int maxPerMinute = 0;
    // Ventricular beats counted by the monitor minute by minute (its running figure read at
    // every whole minute from the second on) and the reference's over the same minutes.
    int ventricularCounted = 0;
    int ventricularReference = 0;
};

Outcome RunRecord(const char* record, int sampleRate = 500)
{
    Outcome out;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    EXPECT_TRUE(wfdb::ReadSignals(kData / (std::string(record) + ".hea"), &header, &signals, &error)) << error;
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(kData / (std::string(record) + ".atr"), &annotations, &error)) << error;
    if (signals.size() < 2) return out;
    const double rate = sampleRate;
    const std::vector<int32_t> first = wfdb::Resample(signals[0], header.frequency, rate);
    const std::vector<int32_t> second = wfdb::Resample(signals[1], header.frequency, rate);
    const int32_t baseline0 = header.signals[0].baseline, baseline1 = header.signals[1].baseline;

    // The first record lead as II (channel 1), the second as V1 (channel 6); both analysed.
    SArrhythmiaConfig config;
    SArrhythmiaThresholds thresholds;
    const int32_t channels[2] = {1, 6};
    int32_t values[12] = {};
    SArrhythmiaSample sample{};
    sample.FullScale = 0xFFFFFF;
    sample.One = 1;
    sample.LeadCount = 2;
    sample.Channels = channels;
    sample.Values = values;
    std::vector<int64_t> detected;
    int64_t lastMinuteEnd = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        values[1] = first[i] - baseline0;
        values[6] = second[i] - baseline1;
        sample.SampleRate = sampleRate;
        sample.Gain = static_cast<int32_t>(header.signals[0].gain);
        config.FirstSample = i == 0 ? 1 : 0;
        SArrhythmiaResult result{};
        ArrhymiaDetect(&result, &config, &sample, &thresholds);
        if (result.BeatFound) detected.push_back(static_cast<int64_t>(i) - result.BeatDelay);
        if (result.AlarmFlag) out.rhythm |= result.RhythmBits;
        out.events |= result.EventBits;
        out.maxPerMinute = std::max(out.maxPerMinute, result.VentricularPerMinute);
        if (i >= 2 * static_cast<std::size_t>(sampleRate) * 60 && (i + 1) % (static_cast<std::size_t>(sampleRate) * 60) == 0) {
            out.ventricularCounted += result.VentricularPerMinute;
            lastMinuteEnd = static_cast<int64_t>(i) + 1;
        }
    }
    for (const auto& a : annotations) {
        const int64_t at = wfdb::ResampleIndex(a.sample, header.frequency, rate);
        if (a.code == wfdb::kPvc && at >= 60 * sampleRate && at < lastMinuteEnd) ++out.ventricularReference;
    }
    std::vector<int64_t> reference;
    for (const auto& a : annotations)
        if (wfdb::IsBeatCode(a.code)) reference.push_back(wfdb::ResampleIndex(a.sample, header.frequency, rate));
    std::vector<ec57::Stretch> unreadable;
    for (const auto& [from, to] : wfdb::UnreadableStretches(annotations, static_cast<int64_t>(signals[0].size())))
        unreadable.emplace_back(wfdb::ResampleIndex(from, header.frequency, rate), wfdb::ResampleIndex(to, header.frequency, rate));
    out.score = ec57::ScoreBeats(reference, detected, rate, 0.150, 300.0, unreadable);
    std::printf("ArrhymiaDetect record %s at %d Hz: Se %.2f %%, +P %.2f %% (TP %lld, FN %lld, FP %lld); "
                "rhythm bits 0x%08X, event bits 0x%08X, most ventricular beats a minute %d, "
                "ventricular beats counted %d (reference %d)\n",
                record, sampleRate, out.score.Sensitivity(), out.score.PositivePredictivity(),
                static_cast<long long>(out.score.truePositives), static_cast<long long>(out.score.falseNegatives),
                static_cast<long long>(out.score.falsePositives), out.rhythm, out.events, out.maxPerMinute,
                out.ventricularCounted, out.ventricularReference);
    return out;
}

TEST(ArrhythmiaWatchRealData, Record100)
{
    const Outcome o = RunRecord("100");
    EXPECT_GT(o.score.Sensitivity(), 95.0);
    EXPECT_GT(o.score.PositivePredictivity(), 95.0);
    EXPECT_EQ(o.rhythm & kRhythmVentricularFibrillation, 0u);
    EXPECT_LE(o.ventricularCounted, 5);
}

// The workstation records at 1000 Hz: the detector then works on a decimated stream.
TEST(ArrhythmiaWatchRealData, Record100At1000Hz)
{
    const Outcome o = RunRecord("100", 1000);
    EXPECT_GT(o.score.Sensitivity(), 95.0);
    EXPECT_GT(o.score.PositivePredictivity(), 95.0);
    EXPECT_EQ(o.rhythm & kRhythmVentricularFibrillation, 0u);
}

TEST(ArrhythmiaWatchRealData, Record208)
{
    const Outcome o = RunRecord("208");
    EXPECT_GT(o.score.Sensitivity(), 90.0);
    EXPECT_GT(o.score.PositivePredictivity(), 90.0);
    // 208 holds about a thousand ventricular beats, with couplets and bigeminy, and about 370
    // fusion beats, which the monitor may count as ventricular too.
    EXPECT_GT(o.maxPerMinute, 0);
    EXPECT_GT(o.ventricularCounted, o.ventricularReference * 8 / 10);
    EXPECT_LT(o.ventricularCounted, o.ventricularReference * 3 / 2);
}

// The long-term library's shared detector and classifier over the first ten minutes of record
// 100 at 360 Hz: each beat's position, RR and code.
std::vector<int64_t> LongTermBeats()
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    std::vector<int64_t> out;
    if (!wfdb::ReadSignals(kData / "100.hea", &header, &signals, &error) || signals.size() < 2) return out;
    const int rate = static_cast<int>(header.frequency);
    const std::size_t n = std::min<std::size_t>(signals[0].size(), static_cast<std::size_t>(600) * rate);
    SQrsDetParam p;
    p.sampleRate = rate;
    p.adGain = static_cast<int32_t>(header.signals[0].gain);
    std::vector<int32_t> window(static_cast<std::size_t>(2 * rate));
    SPvcOutput o;
    SPvcInput in;
    in.samples = window.data();
    in.length = rate;
    in.channels = 2;
    in.rate = rate;
    in.preR = static_cast<int>(0.4 * rate);
    in.adGain = p.adGain;
    in.firstBeat = 1;
    PVCDetect(&o, &in);
    in.firstBeat = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int x[2] = {signals[0][i] - header.signals[0].baseline, signals[1][i] - header.signals[1].baseline};
        const SQrsDetResult r = QrsdetHolter(x, &p, i == 0 ? 1 : 0);
        if (r.rPosition <= 0) continue;
        const int64_t start = r.rPosition - 1 - in.preR;
        if (start < 0 || start + rate > static_cast<int64_t>(n)) continue;
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < rate; ++k)
                window[static_cast<std::size_t>(c * rate + k)] =
                    signals[static_cast<std::size_t>(c)][static_cast<std::size_t>(start + k)] - header.signals[c].baseline;
        in.rrAfter = r.rr;
        const int t = PVCDetect(&o, &in);
        out.insert(out.end(), {r.rPosition, r.rr, t, o.code});
    }
    return out;
}

// The monitor keeps a detector and a classifier of its own: a long-term detection and
// classification running at the same time in another thread gives exactly what it gives alone.
TEST(ArrhythmiaWatchRealData, RunsBesideALongTermAnalysis)
{
    const std::vector<int64_t> alone = LongTermBeats();
    ASSERT_GT(alone.size(), 4u * 700);
    // The long-term side runs again and again for as long as the monitor streams.
    std::atomic<bool> monitoring{true};
    int runs = 0, differing = 0;
    std::thread other([&] {
        do {
            ++runs;
            differing += LongTermBeats() != alone;
        } while (monitoring);
    });
    const Outcome monitor = RunRecord("208");
    monitoring = false;
    other.join();
    EXPECT_GE(runs, 1);
    EXPECT_EQ(differing, 0) << runs;
    EXPECT_GT(monitor.score.Sensitivity(), 90.0);
}

}  // namespace
