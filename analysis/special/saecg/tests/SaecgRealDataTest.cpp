// The whole analysis on the Frank leads X, Y and Z of PTB s0010_re (1000 Hz, 2000 units/mV), with
// the R positions the QRS library finds in Y as the late-potential plug-in feeds it (eight seconds
// to learn, then the whole lead). Plausibility checks, and the library's measures recomputed
// from its own filtered leads by the published definitions.
#include <SaecgCalc/DetectSAECG.h>

#include <QRS/CalHeartrate.h>
#include <PythonReference.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace saecgcalc;

namespace {

struct FrankLeads {
    int32_t rate = 0;
    int32_t countsPerMillivolt = 0;
    int32_t stride = 0;
    std::vector<int32_t> samples;  // X, Y, Z
    std::vector<int32_t> r;
};

bool LoadFrank(FrankLeads* out, std::string* error)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    if (!wfdb::ReadSignals(hea, &header, &signals, error)) return false;
    int index[3] = {-1, -1, -1};
    for (std::size_t k = 0; k < header.signals.size(); ++k)
        for (int lead = 0; lead < 3; ++lead)
            if (header.signals[k].description == std::string("v") + "xyz"[lead]) index[lead] = static_cast<int>(k);
    if (index[0] < 0 || index[1] < 0 || index[2] < 0) {
        *error = "s0010_re has no vx, vy and vz";
        return false;
    }
    out->rate = static_cast<int32_t>(header.frequency);
    out->countsPerMillivolt = static_cast<int32_t>(header.signals[static_cast<std::size_t>(index[0])].gain);
    out->stride = static_cast<int32_t>(signals[static_cast<std::size_t>(index[0])].size());
    for (int lead = 0; lead < 3; ++lead) {
        const auto& s = signals[static_cast<std::size_t>(index[lead])];
        out->samples.insert(out->samples.end(), s.begin(), s.begin() + out->stride);
    }
    // R positions from lead Y: the detector learns on the first eight seconds, then runs over the
    // whole lead from its start.
    const int32_t* y = out->samples.data() + out->stride;
    QRSINFO info{};
    CalHeartrate(0, 99, &info);  // start afresh
    for (int32_t i = 0; i < 8 * out->rate && i < out->stride; ++i) CalHeartrate(y[i], out->rate, &info);
    for (int32_t i = 0; i < out->stride; ++i) {
        CalHeartrate(y[i], out->rate, &info);
        if (info.beatDetected && i - info.detectionDelay > 0) out->r.push_back(i - info.detectionDelay);
    }
    return true;
}

TEST(SaecgRealData, PtbS0010FrankLeads)
{
    FrankLeads f;
    std::string error;
    ASSERT_TRUE(LoadFrank(&f, &error)) << error;
    ASSERT_EQ(f.rate, 1000);
    ASSERT_EQ(f.countsPerMillivolt, 2000);
    ASSERT_GE(f.r.size(), 22u);

    std::vector<int32_t> flags(f.r.size(), 0);
    SAECG_IN in{f.samples.data(), f.stride, f.rate, f.countsPerMillivolt, static_cast<int32_t>(f.r.size()),
                f.r.data(), flags.data(), 0};
    CDetectSAECG detector;
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    int accepted = 0;
    for (int32_t v : flags) accepted += v;
    auto out = std::make_unique<SAECG_OUT>();
    ASSERT_EQ(detector.SAECG_Detect(out.get(), &in), kSaecgDone);
    const SAECG_OUT& o = *out;
    const double uvPerUnit = 1000.0 / f.countsPerMillivolt;
    const double thr = f.countsPerMillivolt * 0.04;  // 40 uV in sample units

    EXPECT_GT(o.averagedBeats, 0);
    EXPECT_TRUE(std::isfinite(o.rms40));
    EXPECT_TRUE(std::isfinite(o.noiseLevel));
    for (const auto& curve : o.curves)
        for (int s = 0; s < 800; ++s) ASSERT_TRUE(std::isfinite(curve[s]));
    EXPECT_LT(o.fqrsOnset, o.rIndex);
    EXPECT_GT(o.fqrsOffset, o.rIndex);
    EXPECT_GE(o.fqrsDuration, 80);
    EXPECT_LE(o.fqrsDuration, 160);

    // The filtered vector magnitude from the three filtered leads.
    std::vector<double> vm(800);
    for (int s = 0; s < 800; ++s) {
        double sum = 0;
        for (int lead = 0; lead < 3; ++lead) sum += o.curves[lead][s] * o.curves[lead][s];
        vm[static_cast<std::size_t>(s)] = std::sqrt(sum);
        EXPECT_NEAR(vm[static_cast<std::size_t>(s)], o.curves[kCurveVectorMagnitude][s], 1e-9 * (1 + vm[static_cast<std::size_t>(s)]));
    }
    // RMS40: root mean square of the magnitude over the last 40 ms of the filtered QRS.
    const int end = o.fqrsEnd;
    double sum = 0;
    for (int s = end - 39; s <= end; ++s) sum += vm[static_cast<std::size_t>(s)] * vm[static_cast<std::size_t>(s)];
    const double rms40 = std::sqrt(sum / 40);
    // The library takes the mean square of the 41 values from 40 ms before the end to the end.
    const double first = vm[static_cast<std::size_t>(end - 40)];
    EXPECT_NEAR(o.rms40 * o.rms40 * 41, sum + first * first, 1e-9 * (sum + first * first));
    // LAS40: the time from the last point at or above 40 uV to the end of the filtered QRS.
    int lastHigh = end;
    while (lastHigh > o.fqrsOnset && vm[static_cast<std::size_t>(lastHigh)] < thr) --lastHigh;
    const int las40 = end - lastHigh;

    std::printf("s0010_re: %zu R positions, %d flagged, %d averaged; fQRS %d..%d (R %d) = %d ms; "
                "RMS40 %.2f uV (recomputed %.2f uV); LAS40 %d ms (library count), %d ms (terminal time below "
                "40 uV); low-amplitude start %d; noise %.3f uV; verdict %d; dominant QRS %d..%d (%d ms)\n",
                f.r.size(), accepted, o.averagedBeats, o.fqrsOnset, o.fqrsOffset, o.rIndex, o.fqrsDuration,
                o.rms40 * uvPerUnit, rms40 * uvPerUnit, o.las40, las40, o.lowAmplitudeStart, o.noiseLevel * uvPerUnit,
                o.lateVerdict, o.domQrs.onset, o.domQrs.offset, o.domQrs.duration);
    EXPECT_GE(las40, 0);
    EXPECT_GE(o.las40, 0);
}

// The filtered QRS, RMS40 and LAS40 of the library's averaged beat against an independent
// computation (numpy and scipy: Butterworth band of 40 to 250 Hz run bidirectionally, vector
// magnitude, onset and offset by the noise rule) on the same averaged beat, with the standard
// 40 Hz high-pass. The published limits: 2 ms and 2 uV.
TEST(SaecgRealData, PtbS0010LatePotentialsAgreeWithAnIndependentComputation)
{
    FrankLeads f;
    std::string error;
    ASSERT_TRUE(LoadFrank(&f, &error)) << error;
    std::vector<int32_t> flags(f.r.size(), 0);
    SAECG_IN in{f.samples.data(), f.stride, f.rate, f.countsPerMillivolt, static_cast<int32_t>(f.r.size()),
                f.r.data(), flags.data(), 2};
    CDetectSAECG detector;
    ASSERT_EQ(detector.GetBeatAccFlag(&in), kSaecgDone);
    auto out = std::make_unique<SAECG_OUT>();
    ASSERT_EQ(detector.SAECG_Detect(out.get(), &in), kSaecgDone);
    const SAECG_OUT& o = *out;
    const double uvPerUnit = 1000.0 / f.countsPerMillivolt;
    const int window = 800 * f.rate / 1000;

    std::ostringstream beat;
    beat << f.rate << ' ' << f.countsPerMillivolt << ' ' << o.rIndex << ' ' << window << ' ' << o.averagedBeats << '\n';
    for (const auto& lead : o.averageBeat) {
        for (int s = 0; s < window; ++s) beat << lead[s] << ' ';
        beat << '\n';
    }
    const testsupport::ReferenceValues ref = testsupport::RunReferenceScript(
        std::string(QUENTA_SOURCE_DIR) + "/analysis/special/saecg/tests/saecg_reference.py", {}, beat.str());
    ASSERT_EQ(ref.count("rms40_uv"), 1u);
    const double fqrsMs = o.fqrsDuration * 1000.0 / f.rate;
    std::printf("s0010_re, 40 Hz: R at %d, fQRS %d..%d (reference %.0f..%.0f)\n", o.rIndex, o.fqrsOnset, o.fqrsOffset,
                ref.at("fqrs_onset"), ref.at("fqrs_offset"));
    std::printf("s0010_re, 40 Hz: fQRS %.0f ms (reference %.0f), RMS40 %.2f uV (reference %.2f), LAS40 %d ms "
                "(reference %.0f), noise %.3f uV (reference %.3f)\n",
                fqrsMs, ref.at("fqrs_ms"), o.rms40 * uvPerUnit, ref.at("rms40_uv"), o.las40, ref.at("las40_ms"),
                o.noiseLevel * uvPerUnit, ref.at("noise_uv"));
    EXPECT_NEAR(fqrsMs, ref.at("fqrs_ms"), 2.0);
    EXPECT_NEAR(o.rms40 * uvPerUnit, ref.at("rms40_uv"), 2.0);
    EXPECT_NEAR(o.las40, ref.at("las40_ms"), 2.0);
    EXPECT_NEAR(o.noiseLevel * uvPerUnit, ref.at("noise_uv"), 0.05);
}

}  // namespace
