// The kernel on MIT-BIH recordings, fed as the HRT plug-in feeds it: the record's R pass, then
// the analysis of leads II and V1 taken from the record's frames. Record 208 (many ventricular
// premature beats) is scored beat by beat against the reference labels; record 100 has none in
// its first ten minutes; a long record at a low rate stops at the position limit.
#include <HrtKernel/HrtKernel.h>

#include <Ec57Veb.h>
#include <PythonReference.h>
#include <TwelveLeadRecord.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kHrtData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

struct MitRecord {
    std::unique_ptr<ECGRECORD> record;
    std::vector<ec57::LabelledBeat> reference;
};

// `seconds` of an MIT-BIH record from second `from` at `rate` Hz: its first signal (MLII) as lead
// II, its second as V1; the reference beats at the new rate, counted from the window's start.
MitRecord LoadMit(const char* name, double rate, int seconds, int from = 0) {
    MitRecord out;
    std::string error;
    out.record = wfdb::LoadTwoLeadRecord(name, rate, from, seconds, &error);
    if (!out.record) {
        ADD_FAILURE() << error;
        return out;
    }
    wfdb::Header header;
    EXPECT_TRUE(wfdb::ReadHeader(kHrtData / (std::string(name) + ".hea"), &header, &error)) << error;
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(kHrtData / (std::string(name) + ".atr"), &annotations, &error)) << error;
    const int64_t first = static_cast<int64_t>(from * header.frequency);
    for (const wfdb::Annotation& a : annotations) {
        if (!wfdb::IsBeatCode(a.code) || a.sample < first) continue;
        const int64_t at = wfdb::ResampleIndex(a.sample - first, header.frequency, rate);
        if (at >= static_cast<int64_t>(out.record->frameCount)) break;
        out.reference.push_back({at, wfdb::IsVentricularCode(a.code), a.code == wfdb::kFusion || a.code == 13});
    }
    return out;
}

struct KernelRun {
    int count = 0;
    std::vector<int> r = std::vector<int>(kHrtMaxRPositions);
    std::vector<HRTINFO> beats = std::vector<HRTINFO>(kHrtMaxQualifyingBeats);
    AVERHRTINFO average{};
    std::vector<HRTWAVEINFO> labels = std::vector<HRTWAVEINFO>(6000);
    int aux = -1;
    int result = -1;
};

// The two calls as the plug-in makes them: leads II and V1 are the second and seventh value of
// every frame.
KernelRun RunKernel(ECGRECORD& record) {
    KernelRun run;
    CHrtKernel kernel;
    kernel.DetectRPosition(&record, run.r.data(), &run.count);
    std::vector<int> ii(record.frameCount), v1(record.frameCount);
    for (uint32_t f = 0; f < record.frameCount; ++f) {
        ii[f] = record.samples[f][1];
        v1[f] = record.samples[f][6];
    }
    run.result = kernel.HRTAnalysis(ii.data(), v1.data(), record.sampleRate, static_cast<int>(record.frameCount), 1,
                                    run.beats.data(), &run.average, run.labels.data(), &run.aux);
    return run;
}

TEST(HrtKernelRealData, Record208VentricularLabelsScoreFromTheStart) {
    MitRecord mit = LoadMit("208", 500.0, 600);
    ASSERT_TRUE(mit.record);
    KernelRun run = RunKernel(*mit.record);
    ASSERT_GT(run.count, 0);
    std::vector<ec57::LabelledBeat> detected;
    int v = 0;
    for (int i = 0; i < run.count; ++i) {
        detected.push_back({run.r[i], run.labels[i].label == 1, false});
        v += run.labels[i].label == 1;
    }
    EXPECT_EQ(run.aux, v);
    const ec57::VebScore score = ec57::ScoreVeb(mit.reference, detected, 500.0, 0.150, 0.0);
    std::printf("HrtKernel 208, 10 min at 500 Hz: %d R positions, %d V; VEB Se %.2f %%, +P %.2f %% (TP %lld, FN %lld, "
                "FP %lld); %d qualifying beats\n",
                run.count, v, score.Sensitivity(), score.PositivePredictivity(),
                static_cast<long long>(score.truePositives), static_cast<long long>(score.falseNegatives),
                static_cast<long long>(score.falsePositives), run.result);
    for (int k = 0; k < run.result; ++k) std::printf("  beat %d: TO %.4f %%, TS %.4f ms/RR\n", k, run.beats[k].to, run.beats[k].ts);
    if (run.result > 0) std::printf("  average: TO %.4f %%, TS %.4f ms/RR\n", run.average.to, run.average.ts);
    EXPECT_GE(score.Sensitivity(), 90.0);
    EXPECT_GE(score.PositivePredictivity(), 90.0);

    // The reference beats and labels through the same rules (fusion and unclassifiable beats
    // count as not normal) give the turbulence the labels should give: none here, as in these
    // ten minutes no ventricular beat has five normal intervals before and fifteen after it.
    std::vector<double> rr;
    std::vector<int16_t> refV;
    for (std::size_t k = 0; k < mit.reference.size(); ++k) {
        rr.push_back(k == 0 ? 0.0 : (mit.reference[k].sample - mit.reference[k - 1].sample) * 1000.0 / 500.0);
        refV.push_back(mit.reference[k].ventricular || mit.reference[k].excluded ? 1 : 0);
    }
    std::vector<HRTINFO> refBeats(kHrtMaxQualifyingBeats);
    AVERHRTINFO refAverage{};
    const int refQualifying = hrtkernel::TurbulenceOfSeries(rr.data(), refV.data(), static_cast<int>(rr.size()),
                                                            refBeats.data(), kHrtMaxQualifyingBeats, &refAverage);
    std::printf("  the reference labels give %d qualifying beats\n", refQualifying);
    EXPECT_LE(std::abs(run.result - refQualifying), 2);
}

TEST(HrtKernelRealData, Record100HasNoVentricularBeatAndNoResult) {
    MitRecord mit = LoadMit("100", 500.0, 600);
    ASSERT_TRUE(mit.record);
    KernelRun run = RunKernel(*mit.record);
    EXPECT_GT(run.count, 700);  // about 740 beats
    int v = 0;
    for (int i = 0; i < run.count; ++i) v += run.labels[i].label == 1;
    EXPECT_EQ(v, 0);
    EXPECT_EQ(run.aux, 0);
    EXPECT_EQ(run.result, 0);
}

TEST(HrtKernelRealData, ALongRecordStopsAtTheLastPositionThatFits) {
    // 25 minutes of 208 at 200 Hz: 300000 frames, about 2460 beats.
    MitRecord mit = LoadMit("208", 200.0, 1500);
    ASSERT_TRUE(mit.record);
    ASSERT_EQ(mit.record->frameCount, 300000u);
    ASSERT_GT(mit.reference.size(), 2200u);
    std::vector<int> r(kHrtMaxRPositions + 16, -1);
    int count = -1;
    CHrtKernel kernel;
    kernel.DetectRPosition(mit.record.get(), r.data(), &count);
    EXPECT_EQ(count, kHrtMaxRPositions);
    EXPECT_EQ(r[kHrtMaxRPositions], -1);  // nothing written past the limit
    for (int i = 1; i < count; ++i) ASSERT_GT(r[i], r[i - 1]);
    KernelRun run = RunKernel(*mit.record);
    EXPECT_EQ(run.count, kHrtMaxRPositions);
    EXPECT_EQ(run.labels[kHrtMaxRPositions].value, 0);  // labels end with the positions
    EXPECT_EQ(run.labels[kHrtMaxRPositions].label, 0);
}

// MIT-BIH 100 and 800 each have one ventricular premature beat whose neighbourhood meets the
// rules (100 at 1518.9 s, 800 at 1753.5 s, by the reference labels). A window of 100 around its beat
// at 500 Hz, and the whole of 800 at its own 128 Hz (1885 R positions, within the limit), reach a
// turbulence result: the qualifying beat is the ventricular beat of the reference labels, and its TO
// and TS, and the averaged ones, equal those of an independent numpy computation of the rules over
// the kernel's own R positions and labels (to four decimals). 800's beat is early with a shape near
// the dominant one (correlation 0.85) and a fully compensatory pause: the pause rule labels it.
TEST(HrtKernelRealData, TheQualifyingBeatsOfRecords100And800MatchAnIndependentComputation) {
    struct Window {
        const char* record;
        double rate;
        int from, seconds;
        int atLeast;  // qualifying beats the reference labels allow
    } windows[] = {{"100", 500.0, 1400, 240, 1}, {"800", 128.0, 0, 1800, 1}};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.record);
        MitRecord mit = LoadMit(w.record, w.rate, w.seconds, w.from);
        ASSERT_TRUE(mit.record);
        KernelRun run = RunKernel(*mit.record);
        ASSERT_GT(run.count, 100);
        ASSERT_LT(run.count, kHrtMaxRPositions);  // the whole stretch was searched
        std::ostringstream input;
        input << w.rate << ' ' << run.count << '\n';
        for (int i = 0; i < run.count; ++i) input << run.r[i] << ' ' << run.labels[i].label << '\n';
        const testsupport::ReferenceValues ref = testsupport::RunReferenceScript(
            std::string(QUENTA_SOURCE_DIR) + "/analysis/special/hrtkernel/tests/hrt_reference.py", {}, input.str());
        ASSERT_EQ(ref.count("qualifying"), 1u);
        std::printf("HrtKernel %s, %d s from %d s: %d R positions, %d V, %d qualifying (reference %d)\n", w.record,
                    w.seconds, w.from, run.count, run.aux, run.result, static_cast<int>(ref.at("qualifying")));
        EXPECT_GE(run.result, w.atLeast);
        ASSERT_EQ(run.result, static_cast<int>(ref.at("qualifying")));
        for (int k = 0; k < run.result; ++k) {
            const std::string n = std::to_string(k);
            const int beat = static_cast<int>(ref.at("beat_" + n));
            std::printf("  beat %d at %.2f s: TO %.4f %% (reference %.4f), TS %.4f ms/RR (reference %.4f)\n", beat,
                        w.from + run.r[beat] / w.rate, run.beats[k].to, ref.at("to_" + n), run.beats[k].ts, ref.at("ts_" + n));
            EXPECT_NEAR(run.beats[k].to, ref.at("to_" + n), 5e-5) << k;
            EXPECT_NEAR(run.beats[k].ts, ref.at("ts_" + n), 5e-5) << k;
            // The beat is a ventricular one of the reference labels (within 150 ms).
            bool annotated = false;
            for (const ec57::LabelledBeat& b : mit.reference)
                annotated = annotated || (b.ventricular && std::abs(b.sample - run.r[beat]) <= 0.15 * w.rate);
            EXPECT_TRUE(annotated) << "beat " << beat;
        }
        if (run.result > 0) {
            std::printf("  average: TO %.4f %% (reference %.4f), TS %.4f ms/RR (reference %.4f)\n", run.average.to,
                        ref.at("average_to"), run.average.ts, ref.at("average_ts"));
            EXPECT_NEAR(run.average.to, ref.at("average_to"), 5e-5);
            EXPECT_NEAR(run.average.ts, ref.at("average_ts"), 5e-5);
        }
    }
}

}  // namespace
