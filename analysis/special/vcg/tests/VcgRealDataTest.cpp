// CalVCGPara on a real averaged Frank-lead beat: PTB record s0010_re (1000 Hz, 2000 units/mV).
// The beats are found with the QRS detector library, placed on their steepest sample and
// averaged; the QRS is delineated on the averaged beat's spatial velocity, and P and T get fixed
// windows. The library's magnitudes must equal the test's own computation from the same samples.
#include <VcgCalc/CalVcgPara.h>

#include <QRS/CalHeartrate.h>

#include <Wfdb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kBefore = 350;  // samples of the averaged beat before its R wave
constexpr int kCount = 1000;  // samples per lead, as the device records pass them

struct AveragedBeat {
    int rate = 0;
    int gain = 0;
    int beats = 0;
    std::vector<int16_t> samples;  // X, then Y, then Z, kCount each, R at kBefore
    int qrsOnset = 0;
    int qrsOffset = 0;
    int16_t At(int lead, int i) const { return samples[static_cast<std::size_t>(lead) * kCount + i]; }
};

// Sum of the absolute sample-to-sample changes of the three leads at i.
int64_t Velocity(const std::vector<std::vector<int32_t>>& xyz, int64_t i)
{
    int64_t v = 0;
    for (const auto& lead : xyz) v += std::abs(lead[static_cast<std::size_t>(i)] - lead[static_cast<std::size_t>(i - 1)]);
    return v;
}

bool Average(AveragedBeat* out, std::string* error)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    if (!wfdb::ReadSignals(hea, &header, &signals, error)) return false;
    std::vector<std::vector<int32_t>> xyz;
    for (const char* name : {"vx", "vy", "vz"})
        for (std::size_t k = 0; k < header.signals.size(); ++k)
            if (header.signals[k].description == name) {
                xyz.push_back(signals[k]);
                out->gain = static_cast<int>(header.signals[k].gain);
            }
    if (xyz.size() != 3) {
        *error = "no vx, vy and vz";
        return false;
    }
    out->rate = static_cast<int>(header.frequency);
    const int64_t length = static_cast<int64_t>(xyz[0].size());

    // R positions of X from the streaming detector, primed with the first eight seconds.
    QRSINFO info{};
    CalHeartrate(0, 99, &info);  // start afresh
    for (int64_t i = 0; i < 8 * out->rate && i < length; ++i) CalHeartrate(xyz[0][static_cast<std::size_t>(i)], out->rate, &info);
    std::vector<int64_t> r;
    for (int64_t i = 0; i < length; ++i) {
        CalHeartrate(xyz[0][static_cast<std::size_t>(i)], out->rate, &info);
        if (!info.beatDetected) continue;
        // The steepest sample of the three leads within 40 ms places the beat.
        const int64_t coarse = i - info.detectionDelay;
        const int64_t reach = 40 * out->rate / 1000;
        int64_t best = -1, steepest = -1;
        for (int64_t j = std::max<int64_t>(coarse - reach, 1); j <= std::min<int64_t>(coarse + reach, length - 1); ++j) {
            const int64_t v = Velocity(xyz, j);
            if (v > steepest) {
                steepest = v;
                best = j;
            }
        }
        if (best >= kBefore && best + (kCount - kBefore) <= length) r.push_back(best);
    }

    std::vector<double> sum(static_cast<std::size_t>(3) * kCount, 0.0);
    for (int64_t at : r)
        for (int lead = 0; lead < 3; ++lead)
            for (int i = 0; i < kCount; ++i)
                sum[static_cast<std::size_t>(lead) * kCount + i] += xyz[static_cast<std::size_t>(lead)][static_cast<std::size_t>(at - kBefore + i)];
    out->beats = static_cast<int>(r.size());
    if (out->beats == 0) {
        *error = "no beats";
        return false;
    }
    out->samples.resize(sum.size());
    for (std::size_t k = 0; k < sum.size(); ++k) out->samples[k] = static_cast<int16_t>(std::lround(sum[k] / out->beats));

    // QRS delineation on the averaged beat: the QRS runs while the spatial velocity (summed over
    // 5 samples) stays above a tenth of its largest value within 100 ms of R; onset and offset are
    // where it first drops below that for 10 samples in a row, going out from R.
    std::vector<int> velocity(kCount, 0);
    for (int i = 5; i < kCount; ++i)
        for (int k = 0; k < 5; ++k)
            for (int lead = 0; lead < 3; ++lead) velocity[static_cast<std::size_t>(i)] += std::abs(out->At(lead, i - k) - out->At(lead, i - k - 1));
    int peak = 0;
    for (int i = kBefore - 100; i <= kBefore + 100; ++i) peak = std::max(peak, velocity[static_cast<std::size_t>(i)]);
    const int threshold = peak / 10;
    const auto quiet = [&](int first) {
        for (int k = 0; k < 10; ++k)
            if (velocity[static_cast<std::size_t>(first + k)] >= threshold) return false;
        return true;
    };
    out->qrsOnset = kBefore;
    while (out->qrsOnset > 15 && !quiet(out->qrsOnset - 9)) --out->qrsOnset;
    // The summed velocity at i covers the steps up to i: the onset is where the quiet stretch ends.
    out->qrsOffset = kBefore;
    while (out->qrsOffset < kCount - 20 && !quiet(out->qrsOffset)) ++out->qrsOffset;
    out->qrsOffset -= 4;  // the velocity sum reaches 4 samples back
    return true;
}

// The test's own measures from the same samples (µV by truncation, baseline of the 10 ms up to
// the QRS onset).
struct OwnMeasures {
    std::vector<int> uv[3];
    explicit OwnMeasures(const AveragedBeat& beat)
    {
        for (int lead = 0; lead < 3; ++lead) {
            uv[lead].resize(kCount);
            for (int i = 0; i < kCount; ++i)
                uv[lead][static_cast<std::size_t>(i)] = static_cast<int>(beat.At(lead, i) * 1000.0 / beat.gain);
            int base = 0;
            for (int i = beat.qrsOnset - 9; i <= beat.qrsOnset; ++i) base += uv[lead][static_cast<std::size_t>(i)];
            base /= 10;
            for (int& v : uv[lead]) v -= base;
        }
    }
    int Spatial(int first, int last) const
    {
        int best = 0;
        for (int i = first; i <= last; ++i) {
            const double x = uv[0][static_cast<std::size_t>(i)], y = uv[1][static_cast<std::size_t>(i)], z = uv[2][static_cast<std::size_t>(i)];
            best = std::max(best, static_cast<int>(std::sqrt(x * x + y * y + z * z)));
        }
        return best;
    }
    // Magnitude and angle (degrees, from atan2) of the plane vector at i.
    std::pair<int, double> Vector(int first, int second, int i) const
    {
        const double a = uv[first][static_cast<std::size_t>(i)], b = uv[second][static_cast<std::size_t>(i)];
        return {static_cast<int>(std::sqrt(a * a + b * b)), std::atan2(b, a) * 180.0 / 3.141592653589793};
    }
    // The largest plane vector over [start, end) (the first of equal magnitudes).
    std::pair<int, double> Max(int first, int second, int start, int end) const
    {
        std::pair<int, double> best = Vector(first, second, start);
        for (int i = start + 1; i < end; ++i) {
            const auto v = Vector(first, second, i);
            if (v.first > best.first) best = v;
        }
        return best;
    }
    // Positive and negative parts of the shoelace sum of the loop [start, end) in one plane.
    std::pair<double, double> Shoelace(int first, int second, int start, int end) const
    {
        double positive = 0, negative = 0;
        for (int i = start; i + 1 < end; ++i) {
            const double term = static_cast<double>(uv[first][static_cast<std::size_t>(i)]) * uv[second][static_cast<std::size_t>(i + 1)] -
                                static_cast<double>(uv[first][static_cast<std::size_t>(i + 1)]) * uv[second][static_cast<std::size_t>(i)];
            (term > 0 ? positive : negative) += term;
        }
        return {positive, -negative};
    }
};

double AngleDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

TEST(VcgCalcRealData, AveragedFrankBeatOfS0010)
{
    AveragedBeat beat;
    std::string error;
    ASSERT_TRUE(Average(&beat, &error)) << error;
    ASSERT_EQ(beat.rate, 1000);
    ASSERT_EQ(beat.gain, 2000);
    EXPECT_GE(beat.beats, 30);
    const int qrsDuration = beat.qrsOffset - beat.qrsOnset;
    EXPECT_GE(qrsDuration, 70);
    EXPECT_LE(qrsDuration, 140);

    VCGPARA_IN in{};
    in.samples = beat.samples.data();
    in.count = kCount;
    in.qrsOnset = beat.qrsOnset;
    in.qrsOffset = beat.qrsOffset;
    in.pOnset = beat.qrsOnset - 200;  // fixed P and T windows
    in.pOffset = beat.qrsOnset - 40;
    in.tOnset = beat.qrsOffset + 60;
    in.tOffset = beat.qrsOffset + 400;
    in.sampleRate = static_cast<int16_t>(beat.rate);
    in.countsPerMillivolt = beat.gain;
    VCGPARA_OUT out;
    CalVCGPara(&in, &out);

    const OwnMeasures own(beat);
    EXPECT_EQ(out.qrsSpatialMax, own.Spatial(in.qrsOnset + 1, in.qrsOffset - 1));
    EXPECT_EQ(out.tSpatialMax, own.Spatial(in.tOnset + 1, in.tOffset - 1));
    EXPECT_FLOAT_EQ(out.tQrsRatio, static_cast<float>(out.tSpatialMax * 1.0 / out.qrsSpatialMax));
    EXPECT_GE(out.qrsSpatialMax, 500);
    EXPECT_LE(out.qrsSpatialMax, 800);

    const int leads[3][2] = {{2, 1}, {0, 1}, {0, 2}};
    const char* planes[3] = {"right sagittal", "frontal", "horizontal"};
    const std::pair<int, int> loops[3] = {{in.pOnset, in.pOffset}, {in.qrsOnset, in.qrsOffset}, {in.qrsOffset, in.tOffset}};
    std::printf("s0010_re: %d beats averaged, QRS %d .. %d (%d ms), P %d .. %d, T %d .. %d\n", beat.beats, in.qrsOnset,
                in.qrsOffset, qrsDuration, in.pOnset, in.pOffset, in.tOnset, in.tOffset);
    std::printf("  qrsSpatialMax %d uV, tSpatialMax %d uV, tQrsRatio %.4f\n", out.qrsSpatialMax, out.tSpatialMax,
                out.tQrsRatio);
    for (int plane = 0; plane < 3; ++plane) {
        const int16_t* block = out.planes[plane];
        const int a = leads[plane][0], b = leads[plane][1];
        for (int loop = 0; loop < 3; ++loop) {
            const auto expected = own.Max(a, b, loops[loop].first, loops[loop].second);
            EXPECT_EQ(block[36 + 2 * loop], expected.first) << planes[plane] << " loop " << loop;
            EXPECT_LE(AngleDifference(block[37 + 2 * loop], expected.second), 1.0) << planes[plane] << " loop " << loop;
        }
        for (int k = 0; k < 5; ++k) {
            const auto expected = own.Vector(a, b, in.qrsOnset + 10 * (k + 1));
            EXPECT_EQ(block[42 + 2 * k], expected.first) << planes[plane] << " +" << 10 * (k + 1);
            EXPECT_LE(AngleDifference(block[43 + 2 * k], expected.second), 1.0) << planes[plane] << " +" << 10 * (k + 1);
        }
        EXPECT_EQ(block[52] + block[53] + block[54] + block[55], 100) << planes[plane];
        for (int loop = 0; loop < 3; ++loop) {
            const int16_t code = block[loop];
            EXPECT_TRUE(code == 1 || code == -1 || code == 8 || code == 9) << code;
        }
        const auto [ccw, cw] = own.Shoelace(a, b, in.qrsOnset, in.qrsOffset);
        std::printf("  %-14s rotation P %2d QRS %2d T %2d; QRS max %d uV at %d deg, T max %d uV at %d deg, QRS-T %d deg;"
                    " quadrants %d/%d/%d/%d; QRS shoelace +%.0f / -%.0f\n",
                    planes[plane], block[0], block[1], block[2], block[38], block[39], block[40], block[41], block[3],
                    block[52], block[53], block[54], block[55], ccw, cw);
        std::printf("  %-14s instantaneous", "");
        for (int k = 0; k < 5; ++k) std::printf(" %d uV/%d deg", block[42 + 2 * k], block[43 + 2 * k]);
        std::printf("\n");
    }
    // The horizontal QRS loop turns counter-clockwise (X right, Z up) by far.
    const auto [ccw, cw] = own.Shoelace(0, 2, in.qrsOnset, in.qrsOffset);
    EXPECT_GT(ccw, 10 * cw);
    EXPECT_EQ(out.planes[2][1], -1);
}

}  // namespace
