// The kernel on MIT-BIH recordings, fed as the HRT plug-in feeds it: the record's R pass, then
// the analysis of leads II and V1 taken from the record's frames. Record 208 (many ventricular
// premature beats) is scored beat by beat against the reference labels; record 100 has none in
// its first ten minutes; a long record at a low rate stops at the position limit.
#include <HrtKernel/HrtKernel.h>

#include <Ec57Veb.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const std::filesystem::path kHrtData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

struct MitRecord {
    std::unique_ptr<ECGRECORD> record;
    std::vector<ec57::LabelledBeat> reference;
};

// The first `seconds` of an MIT-BIH record at `rate` Hz: its first signal (MLII) as lead II, its
// second as V1; the reference beats at the new rate.
MitRecord LoadMit(const char* name, double rate, int seconds) {
    MitRecord out;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = kHrtData / (std::string(name) + ".hea");
    if (!wfdb::ReadHeader(hea, &header, &error) ||
        !wfdb::ReadSignals(hea, &header, &signals, &error, 0, static_cast<int64_t>(seconds * header.frequency))) {
        ADD_FAILURE() << error;
        return out;
    }
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(kHrtData / (std::string(name) + ".atr"), &annotations, &error)) << error;
    out.record = std::make_unique<ECGRECORD>();
    std::memset(out.record.get(), 0, sizeof(ECGRECORD));
    const std::vector<int32_t> ii = wfdb::Resample(signals[0], header.frequency, rate);
    const std::vector<int32_t> v1 = wfdb::Resample(signals[1], header.frequency, rate);
    const std::size_t frames = std::min<std::size_t>(ii.size(), kEcgRecordMaxFrames);
    out.record->sampleRate = static_cast<uint16_t>(rate);
    out.record->frameCount = static_cast<uint32_t>(frames);
    out.record->countsPerMillivolt = static_cast<uint32_t>(header.signals[0].gain);
    for (std::size_t f = 0; f < frames; ++f) {
        out.record->samples[f][1] = static_cast<int16_t>(ii[f] - header.signals[0].baseline);
        out.record->samples[f][6] = static_cast<int16_t>(v1[f] - header.signals[1].baseline);
    }
    for (const wfdb::Annotation& a : annotations) {
        if (!wfdb::IsBeatCode(a.code)) continue;
        const int64_t at = wfdb::ResampleIndex(a.sample, header.frequency, rate);
        if (at >= static_cast<int64_t>(frames)) break;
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

}  // namespace
