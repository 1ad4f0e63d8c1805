// The analysis front end against stand-ins of the resting analysis and the monitor: what goes
// into the analysis record, what comes back, the monitor's beat statistics and the missing
// libraries.
#include <EcgAnalyzer/EcgAnalyzer.h>

#include <AnalysisRun/AnalysisRun.h>

#include <QRS/CalHeartrate.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Drives the analyzer through its public interface while the libraries it loads are fakes from
// this folder. Most tests open the same fake a second time through platform::Library and use its
// extra exports to choose answers or read what arrived. That works because both handles reach one
// loaded library with one set of globals. Those globals outlive a test, so a changed setting has
// to be put back.
const std::filesystem::path kFakes = QUENTA_FAKES_DIR;

// Lets unique_ptr end the analyzer through Release, which deletes the object on the library's
// side.
struct Releaser {
    void operator()(IEcgAnalyzer* a) const { a->Release(); }
};
using Analyzer = std::unique_ptr<IEcgAnalyzer, Releaser>;

// Copies the bytes out, so the offset need not be aligned for T; the caller keeps offset plus size
// inside the record.
template <typename T>
T Get(const uint8_t* p, std::size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Owns the buffers that wave points into. A copy would still point at the first object's vectors,
// so pass the wave by reference and keep the Recording alive during the call.
struct Recording {
    std::vector<int16_t> samples;
    std::vector<int16_t> templates;
    SEcgWaveSettings wave{};
    Recording(int leadSet, int leads, int32_t n, uint32_t m)
    {
        samples.resize(static_cast<std::size_t>(leads) * n);
        // Lead-major test pattern in which lead and position both show in the value: lead 5,
        // sample 5001 gives 5 * 7 + 1 = 36.
        for (int l = 0; l < leads; ++l)
            for (int32_t i = 0; i < n; ++i) samples[static_cast<std::size_t>(l) * n + i] = static_cast<int16_t>(l * 7 + i % 1000);
        // The -1 marks templates as untouched; the fake analysis writes only values from 0 up.
        templates.assign(static_cast<std::size_t>(leads) * m, -1);
        wave.Resolution = 400;
        wave.LeadSet = static_cast<uint16_t>(leadSet);
        wave.SampleRate = 1000;
        wave.Notch = 1;
        wave.LowPass = 2;
        wave.HighPass = 3;
        wave.FilterCode4 = 4;
        wave.DeviceWord = 55;
        for (int i = 0; i < 6; ++i) wave.ExtraLeads[i] = static_cast<uint8_t>(12 + i);
        for (int i = 0; i < 18; ++i) wave.LeadBytes[i] = static_cast<uint8_t>(100 + i);
        wave.SampleCount = n;
        wave.TemplateCount = m;
        wave.Samples = samples.data();
        wave.Templates = templates.data();
    }
};

// The pointer leads into the fake's own vector, and the next analysis may move it, so fetch it
// again after each run.
const uint8_t* LastRecord(const platform::Library& lib, std::size_t* size)
{
    auto fn = lib.Function<const uint8_t* (*)(std::size_t*)>("FakeLastRecord");
    return fn != nullptr ? fn(size) : nullptr;
}

TEST(EcgAnalyzer, AnalyseRestEcgFillsTheRecordAndCopiesResultsBack)
{
    Analyzer a(ecganalyzer::MakeEcgAnalyzer(kFakes));
    ASSERT_NE(a, nullptr);
    platform::Library fake("EcgInterp", kFakes);
    ASSERT_TRUE(fake);
    auto setResult = fake.Function<void (*)(int)>("FakeSetResult");
    ASSERT_NE(setResult, nullptr);

    Recording rec(0, 12, 70000, 1200);
    tagECGPatient patient{};
    patient.Sex = 2;
    patient.Age = 20000;
    tagECGResult results{};
    setResult(kRestEcgAnalysed);
    EXPECT_EQ(a->AnalyseRestEcg(rec.wave, 12, results, 5000, 1, &patient), 0);

    std::size_t size = 0;
    const uint8_t* r = LastRecord(fake, &size);
    ASSERT_NE(r, nullptr);
    const int32_t n = 60000;  // 65000 samples from 5000, cut to 60000
    // The literal numbers from here on are byte offsets into the record, which pin its binary
    // layout.
    EXPECT_EQ(Get<int32_t>(r, 1756), n);
    EXPECT_EQ(Get<uint32_t>(r, 1736), 400u);
    EXPECT_EQ(Get<int16_t>(r, 1740), 55);
    EXPECT_EQ(Get<uint16_t>(r, 1742), 1000);
    EXPECT_EQ(Get<uint16_t>(r, 1744), 1);
    EXPECT_EQ(Get<uint16_t>(r, 1746), 2);
    EXPECT_EQ(Get<uint16_t>(r, 1748), 3);
    EXPECT_EQ(Get<uint16_t>(r, 1750), 4);
    EXPECT_EQ(Get<uint16_t>(r, 1752), 1);
    EXPECT_EQ(Get<uint16_t>(r, 1760), 1200);
    EXPECT_EQ(r[1766], 0);
    EXPECT_EQ(r[1767], 12);
    EXPECT_EQ(r[1772], 17);
    EXPECT_EQ(r[1776], 100);
    EXPECT_EQ(r[1793], 117);
    EXPECT_EQ(Get<uint16_t>(r, 1794), 0);
    // The patient's sex and age reach the analysis.
    EXPECT_EQ(r[248], 2);
    EXPECT_EQ(Get<uint16_t>(r, 250), 20000);
    // Lead-major samples from the start sample.
    for (int lead : {0, 5, 11})
        for (int32_t i : {0, 1, 59999}) {
            // The source steps 70000 samples per lead and the record only 60000. Lead 5, i = 1 is
            // source index 355001 and record index 300001, so a wrong stride shows up from the
            // second lead on.
            const int16_t expected = rec.samples[static_cast<std::size_t>(lead) * 70000 + 5000 + i];
            EXPECT_EQ(Get<int16_t>(r, kRestEcgSampleOffset + 2 * (static_cast<std::size_t>(lead) * n + i)), expected);
        }
    // Results back: median beats, measurements, statements.
    EXPECT_EQ(rec.templates[0], 0);
    EXPECT_EQ(rec.templates[1199], 1199);
    // Templates are lead-major with 1200 per lead, so this is lead 11, sample 3, where the fake
    // wrote 11 * 1000 + 3.
    EXPECT_EQ(rec.templates[11 * 1200 + 3], 11003);
    EXPECT_EQ(results.Measurements.Rate, 77);
    EXPECT_EQ(results.Statements[0].Code, 8110);
    EXPECT_EQ(results.Statements[1].Value, 0x0C41);
    // The P duration reaches the field the page and the exports read, not only the analysis's own.
    EXPECT_EQ(results.Measurements.PWaveDuration, 104);
    EXPECT_EQ(results.Measurements.PDuration, 104);
    auto setPDuration = fake.Function<void (*)(int32_t)>("FakeSetPDuration");
    ASSERT_NE(setPDuration, nullptr);
    // Zero, a negative value, 9999 and 70000 must each come out as kNotMeasured rather than as a
    // duration.
    for (const int32_t none : {0, -1, 9999, 70000}) {
        tagECGResult noP{};
        setPDuration(none);
        EXPECT_EQ(a->AnalyseRestEcg(rec.wave, 12, noP, 0, 3, nullptr), 0);
        EXPECT_EQ(noP.Measurements.PDuration, kNotMeasured) << none;
    }
    // Put back because the fake keeps the value for whatever runs later in this process.
    setPDuration(104);

    // A failed analysis still copies its results, and answers -1.
    for (int rc : {kRestEcgTooShort, kRestEcgFailed}) {
        tagECGResult failed{};
        setResult(rc);
        EXPECT_EQ(a->AnalyseRestEcg(rec.wave, 12, failed, 0, 3, nullptr), -1);
        EXPECT_EQ(failed.Measurements.Rate, 77);
        // Fetched again because the analysis just made has refilled the fake's copy.
        r = LastRecord(fake, &size);
        EXPECT_EQ(r[248], 0);  // no patient: left to the analysis' defaults
    }
    setResult(kRestEcgAnalysed);
}

TEST(EcgAnalyzer, StartOutsideTheRecordingIsRefusedWithoutWritingBack)
{
    Analyzer a(ecganalyzer::MakeEcgAnalyzer(kFakes));
    Recording rec(0, 12, 1000, 100);
    // 1000 is the first index past the end, as the last sample is 999; 2000 lies well beyond it
    // and -1 before the beginning.
    for (int start : {1000, 2000, -1}) {
        tagECGResult results{};
        EXPECT_EQ(a->AnalyseRestEcg(rec.wave, 12, results, start, 3, nullptr), -1) << start;
        // A fake that had been called would have left 77 here and 0 in the first template.
        EXPECT_EQ(results.Measurements.Rate, 0);
        EXPECT_EQ(rec.templates[0], -1);
    }
    // More leads than the lead set holds are not read.
    tagECGResult results{};
    // The buffer holds 3 * 1000 samples, so taking the 18 leads at their word would read far past
    // its end.
    Recording three(6, 3, 1000, 0);
    EXPECT_EQ(a->AnalyseRestEcg(three.wave, 18, results, 0, 3, nullptr), 0);
}

TEST(EcgAnalyzer, ForwardsPerBeatParametersAxisAndHeartRate)
{
    Analyzer a(ecganalyzer::MakeEcgAnalyzer(kFakes));
    std::vector<EVERYBEATPAR> beats(120);
    int count = 0;
    EXPECT_EQ(a->GetEveryBeatPar(beats.data(), &count), 1);
    EXPECT_EQ(count, 4);
    // The fake answers onset plus end, 30 + 12, and never looks at the leads, so null is fine
    // here.
    EXPECT_EQ(a->GetQrsAxis(nullptr, nullptr, 30, 12), 42);
    QRSINFO info{};
    EXPECT_EQ(a->CalHeartrate(5, 99, &info), 0);
    EXPECT_EQ(info.beatDetected, 0);
}

TEST(EcgAnalyzer, MissingLibrariesDisableTheirOperations)
{
    // No library can be found in this folder, yet the analyzer itself must still be made.
    Analyzer a(ecganalyzer::MakeEcgAnalyzer(kFakes / "nowhere"));
    ASSERT_NE(a, nullptr);
    Recording rec(0, 12, 6000, 100);
    tagECGResult results{};
    EXPECT_EQ(a->AnalyseRestEcg(rec.wave, 12, results, 0, 3, nullptr), -1);
    EXPECT_EQ(rec.templates[0], -1);
    int count = 0;
    EXPECT_EQ(a->GetEveryBeatPar(nullptr, &count), -1);
    EXPECT_EQ(a->GetQrsAxis(nullptr, nullptr, 1, 2), 0);
    SArrhythmiaSummary s{};
    // A planted count, which shows that the summary is overwritten and not merely left alone.
    s.BeatCount = 99;
    EXPECT_EQ(a->DetectArrhythmia(s, rec.wave, 0), 0);
    EXPECT_EQ(s.BeatCount, 0);
    EXPECT_EQ(s.HeartRate, 0);
    EXPECT_EQ(s.RhythmBits, 0u);
}

TEST(EcgAnalyzer, DetectArrhythmiaCollectsBeatsBitsAndRrStatistics)
{
    Analyzer a(ecganalyzer::MakeEcgAnalyzer(kFakes));
    platform::Library fake("ArrhythmiaWatch", kFakes);
    auto setBeats = fake.Function<void (*)(const int*, int)>("FakeSetBeats");
    auto seen = fake.Function<void (*)(SArrhythmiaThresholds*, int*, int*, int32_t*)>("FakeMonitorSeen");
    ASSERT_NE(setBeats, nullptr);
    ASSERT_NE(seen, nullptr);

    // The intervals are 500, 500 and 600: 1600 / 3 gives the whole mean 533, and the deviations
    // 33, 33 and 67 are taken from that rounded mean and divided by the three intervals.
    const int beats[] = {0, 500, 1000, 1600};
    setBeats(beats, 4);
    Recording rec(0, 12, 2000, 0);
    SArrhythmiaSummary s{};
    EXPECT_EQ(a->DetectArrhythmia(s, rec.wave, 0), 0);
    EXPECT_EQ(s.BeatCount, 4);
    EXPECT_EQ(s.MeanRr, 533);
    EXPECT_EQ(s.LongestRr, 600);
    EXPECT_EQ(s.ShortestRr, 500);
    EXPECT_DOUBLE_EQ(s.RrSd, std::sqrt((33.0 * 33 + 33 * 33 + 67 * 67) / 3));
    EXPECT_EQ(s.RhythmBits, 0x400000u);  // the rhythm word counts only with the alarm flag
    EXPECT_EQ(s.EventBits, 0x4000000u);
    // The rate is that of the last sample, index 1999: 1999 % 7 is 4, so 64.
    EXPECT_EQ(s.HeartRate, 60 + 1999 % 7);

    SArrhythmiaThresholds t{};
    int leadMode = 0, firstCalls = 0;
    int32_t last[3] = {};
    seen(&t, &leadMode, &firstCalls, last);
    const int32_t* words = reinterpret_cast<const int32_t*>(&t);
    const int32_t expected[] = {120, 50, 100, 0, 0, 10, 5, 6, 40, 140, 30, 100, 5, 5, 80, 128, 7, 2};
    // Words 3 and 4 are left out because the two pause limits are floats, compared by field below.
    for (int i = 0; i < 18; ++i)
        if (i != 3 && i != 4) {
            EXPECT_EQ(words[i], expected[i]) << i;
        }
    EXPECT_EQ(t.PauseSeconds, 4.0f);
    EXPECT_EQ(t.Pause2Seconds, 2.0f);
    // The fake never resets this counter, so it is read before the further runs below add to it.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(leadMode, 2);
    // The last sample reached the monitor from the right leads: 999 from lead 0 and 2 * 7 + 999 =
    // 1013 from lead 2.
    EXPECT_EQ(last[0], rec.samples[1999]);
    EXPECT_EQ(last[2], rec.samples[2 * 2000 + 1999]);

    // One beat: no statistics.
    const int one[] = {700};
    setBeats(one, 1);
    EXPECT_EQ(a->DetectArrhythmia(s, rec.wave, 0), 0);
    EXPECT_EQ(s.BeatCount, 1);
    EXPECT_EQ(s.MeanRr, 0);
    EXPECT_EQ(s.LongestRr, 0);
    EXPECT_EQ(s.RrSd, 0.0);

    // Lead modes by lead set.
    for (auto [leadSet, mode] : {std::pair{0, 2}, {1, 1}, {11, 0}, {5, 0}}) {
        Recording r(leadSet, frontend::LeadCountOfLeadSet(leadSet), 10, 0);
        a->DetectArrhythmia(s, r.wave, 0);
        seen(&t, &leadMode, &firstCalls, last);
        EXPECT_EQ(leadMode, mode) << leadSet;
    }
}

}  // namespace
