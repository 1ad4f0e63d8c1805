// Beat features, similarity measures, RR pre-classification, the template class rules, beat
// reclassification, prematurity marks and the whole-recording entry on synthetic recordings.
#include <VelmoraZip/BeatDetect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace velmora::beat;
namespace fs = std::filesystem;

// A 128-sample window, zero but for a triangle of `width` samples centred on R = 51.
std::vector<int32_t> Triangle(int width, int height = 400)
{
    std::vector<int32_t> w(128, 0);
    const int half = width / 2;
    for (int i = -half; i <= half; ++i)
        w[static_cast<size_t>(51 + i)] = height - height * std::abs(i) / (half + 1);
    return w;
}

int Extract(const std::vector<int32_t>& w, Features* f, int rate = 128)
{
    FeatureInput in;
    in.samples = w.data();
    in.rate = rate;
    in.adGain = 200;
    in.init = 1;
    return ExtractBeatFeatures(&in, f);
}

TEST(BeatFeatures, StatusAndFallbackPositions)
{
    Features f{};
    EXPECT_EQ(Extract(Triangle(9), &f), 1);
    EXPECT_LT(f.onset, 51);
    EXPECT_GT(f.offset, 51);
    EXPECT_EQ(f.peak, 51);
    EXPECT_EQ(f.amplitude, 400);

    // Too wide: fallback 51 -/+ 16.
    EXPECT_EQ(Extract(Triangle(45), &f), -3);
    EXPECT_EQ(f.onset, 35);
    EXPECT_EQ(f.offset, 67);

    // A rate outside 100..1100 writes nothing.
    Features before{1, 2, 3, 4, 5, 6, 7};
    f = before;
    EXPECT_EQ(Extract(Triangle(9), &f, 99), -5);
    EXPECT_EQ(f.onset, 1);
    EXPECT_EQ(f.amplitude, 7);
    EXPECT_EQ(Extract(Triangle(9), &f, 1101), -5);

    // A W-shaped QRS with five direction changes is refused.
    std::vector<int32_t> w(128, 0);
    const int shape[] = {0, 100, 300, 100, 0, -300, 0, 100, 300, 100, 0, -300, 0};
    for (int i = 0; i < 13; ++i)
        w[static_cast<size_t>(45 + i)] = shape[i];
    EXPECT_EQ(Extract(w, &f), -2);
}

TEST(BeatFeatures, WindowsAtTheEdgesStayInside)
{
    // The R index near the ends: every search stays inside the window (checked under ASan).
    std::vector<int32_t> w(128, 0);
    for (int i = 0; i < 128; ++i)
        w[static_cast<size_t>(i)] = (i * 37) % 300;
    for (int r : {0, 5, 120, 127}) {
        FeatureInput in;
        in.samples = w.data();
        in.rIndex = r;
        in.init = 1;
        Features f{};
        const int s = ExtractBeatFeatures(&in, &f);
        EXPECT_TRUE(s >= -4 && s <= 1) << r;
    }
}

TEST(BeatSimilarity, IdenticalAndDissimilarWaveforms)
{
    const std::vector<int32_t> a = Triangle(11);
    int lag = 5;
    EXPECT_FLOAT_EQ(AlignWaveforms(a.data(), a.data(), &lag), 0.f);
    EXPECT_EQ(lag, 0);
    EXPECT_NEAR(WaveCorrelation(a.data() + 40, a.data() + 40, 38), 1.f, 1e-5);
    EXPECT_NEAR(SlopeCorrelation(a.data() + 40, a.data() + 40, 38), 1.f, 1e-5);

    const std::vector<int32_t> small = Triangle(11, 100);
    lag = 5;
    EXPECT_FLOAT_EQ(AlignWaveforms(a.data(), small.data(), &lag), 10000.f);
    EXPECT_EQ(lag, 0);

    // A copy shifted by 3 samples is found at lag 3.
    std::vector<int32_t> shifted(128, 0);
    for (int i = 0; i + 3 < 128; ++i)
        shifted[static_cast<size_t>(i + 3)] = a[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(AlignWaveforms(a.data(), shifted.data(), &lag), 0.f);
    EXPECT_EQ(lag, 3);
}

// The alignment's lag and score against a plain walk over the lags -8..8 (offset by the mean
// difference over 32, sum of absolute differences, the first smallest sum kept): random pairs,
// and pairs whose best sums tie at two lags (the earlier lag wins, wherever it lies).
TEST(BeatSimilarity, AlignmentIsThePlainWalkOverTheLags)
{
    constexpr int kWindow = 128, kRPos = 51;
    auto walk = [](const std::vector<int32_t>& a, const std::vector<int32_t>& b, int* lag) {
        int lo = a[kRPos - 8], hi = lo, blo = b[kRPos - 8], bhi = blo;
        for (int i = kRPos - 8; i <= kRPos + 31; ++i) {
            lo = std::min(lo, a[static_cast<size_t>(i)]);
            hi = std::max(hi, a[static_cast<size_t>(i)]);
            blo = std::min(blo, b[static_cast<size_t>(i)]);
            bhi = std::max(bhi, b[static_cast<size_t>(i)]);
        }
        int64_t bestE = -1;
        *lag = 0;
        for (int s = -8; s <= 8; ++s) {
            int64_t d = 0, e = 0;
            for (int i = kRPos - 6; i <= kRPos + 28; ++i)
                d += a[static_cast<size_t>(i)] - b[static_cast<size_t>(i + s)];
            for (int i = kRPos - 6; i <= kRPos + 28; ++i)
                e += std::llabs(a[static_cast<size_t>(i)] - d / 32 - b[static_cast<size_t>(i + s)]);
            if (bestE < 0 || e < bestE) {
                bestE = e;
                *lag = s;
            }
        }
        return static_cast<float>(bestE) / static_cast<float>((hi - lo) + (bhi - blo));
    };
    std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> pairs;
    // Ties: one pulse 10 samples after R against two equal pulses, one `near` and one `far`
    // lags from it (all inside the compared span at every lag, so every lag has the same offset
    // and exactly those two lags give the smallest sum).
    for (const auto& [near, far] : std::vector<std::pair<int, int>>{{1, -3}, {-1, 3}, {2, -2}, {-2, 5}, {4, -6}}) {
        std::vector<int32_t> a(kWindow, 0), b(kWindow, 0);
        a[kRPos + 10] = 1000;
        b[static_cast<size_t>(kRPos + 10 + near)] = 1000;
        b[static_cast<size_t>(kRPos + 10 + far)] = 1000;
        pairs.emplace_back(a, b);
        int lag = 99;
        EXPECT_FLOAT_EQ(AlignWaveforms(a.data(), b.data(), &lag), 2023.f / 2000.f);
        EXPECT_EQ(lag, std::min(near, far));
    }
    uint32_t seed = 12345;
    auto next = [&seed](int spread) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>(seed >> 16) % spread - spread / 2;
    };
    for (int n = 0; n < 500; ++n) {
        std::vector<int32_t> a(kWindow), b(kWindow);
        int32_t level = 0;
        for (int32_t& v : a)
            v = level += next(400);
        const int shift = next(9);
        for (int i = 0; i < kWindow; ++i)
            b[static_cast<size_t>(i)] = a[static_cast<size_t>(std::clamp(i - shift, 0, kWindow - 1))] + next(300);
        pairs.emplace_back(a, b);
    }
    int compared = 0;
    for (const auto& [a, b] : pairs) {
        int expectedLag = 0, foundLag = 99;
        const float expected = walk(a, b, &expectedLag);
        const float found = AlignWaveforms(a.data(), b.data(), &foundLag);
        if (found == 10000.f)
            continue;  // ranges too far apart: not aligned
        ++compared;
        ASSERT_EQ(found, expected) << compared;
        ASSERT_EQ(foundLag, expectedLag) << compared;
    }
    EXPECT_GT(compared, 400);
}

TEST(BeatPreclassifier, EarlyBeatAfterRegularRun)
{
    struct Case {
        int rr, label, code;
    } cases[] = {{85, 2, 5}, {90, 1, 1}};
    for (const Case& c : cases) {
        ResetPreclassifier();
        int label = -1, alt = -1;
        for (int i = 1; i <= 7; ++i)
            PreclassifyRR(100, i, &label, &alt);
        ASSERT_EQ(label, 1);
        EXPECT_EQ(PreclassifyRR(c.rr, 8, &label, &alt), c.code) << c.rr;
        EXPECT_EQ(label, c.label) << c.rr;
    }
}

TEST(BeatPreclassifier, AlternatingIntervalsSetTheFlag)
{
    ResetPreclassifier();
    int label = 0, alt = 0;
    // The first beats give unknown labels; the alternation shows once eight intervals are known.
    bool seen = false;
    for (int i = 1; i <= 9; ++i) {
        PreclassifyRR(i % 2 ? 80 : 120, i, &label, &alt);
        seen = seen || alt == 1;
    }
    EXPECT_TRUE(seen);
}

TEST(BeatTemplateClass, Rules)
{
    struct Row {
        const char* what;
        TemplateClassInput in;
        int expected;
    } rows[] = {
        {"runs of many members are normal", {0.1f, 2, 200, 0, 0, 20, 10, 100, 100, 1000}, 0},
        {"runs of a few similar members are normal", {0.95f, 2, 100, 0, 0, 20, 10, 100, 100, 1000}, 0},
        {"runs of a few unlike members are ventricular", {0.5f, 2, 100, 0, 0, 10, 10, 100, 100, 1000}, 1},
        // n = 180 in runs: rules 1-3 do not fire; rule 8 (similar, narrow) gives normal.
        {"exactly 180 in runs goes on", {0.5f, 2, 180, 0, 0, 20, 10, 100, 100, 1000}, 1},
        {"exactly 180 similar in runs", {0.97f, 2, 180, 0, 0, 10, 10, 100, 100, 1000}, 0},
        {"wide and unlike", {0.2f, 0, 50, 0, 0, 20, 10, 100, 100, 1000}, 1},
        {"alike and as wide", {0.97f, 0, 50, 0, 0, 10, 10, 100, 100, 1000}, 0},
        {"short-long pattern with low correlation", {0.25f, 0, 50, 0, 0, 9, 10, 100, 130, 1000}, 1},
        {"nothing fires", {0.8f, 0, 50, 10, 0, 10, 10, 100, 100, 1000}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TemplateClass(r.in), r.expected) << r.what;
}

TEST(BeatReClassifyTest, MatchesAndResamples)
{
    EXPECT_EQ(BeatReClassify(nullptr), -999);
    std::vector<int16_t> t(128, 0), b(128, 0);
    for (int i = 40; i < 62; ++i)
        t[static_cast<size_t>(i)] = b[static_cast<size_t>(i)] = static_cast<int16_t>(300 - 25 * std::abs(i - 51));
    SBeatReClassify rec;
    rec.templ = t.data();
    rec.beat = b.data();
    rec.length = 128;
    EXPECT_EQ(BeatReClassify(&rec), 1);
    // The template is kept from the first call: a flat beat does not match it.
    std::vector<int16_t> flat(128, 0);
    rec.firstCall = 0;
    rec.beat = flat.data();
    EXPECT_EQ(BeatReClassify(&rec), 0);
    // 256 Hz input is taken every second sample.
    std::vector<int16_t> t2(256, 0);
    for (int i = 0; i < 128; ++i)
        t2[static_cast<size_t>(2 * i)] = t2[static_cast<size_t>(2 * i + 1)] = t[static_cast<size_t>(i)];
    rec.templ = t2.data();
    rec.beat = t2.data();
    rec.length = 256;
    rec.rate = 256;
    rec.firstCall = 1;
    EXPECT_EQ(BeatReClassify(&rec), 1);
}

TEST(UpdateBeatParaTest, PrematurityAndMarks)
{
    int32_t R[11];
    for (int i = 0; i < 11; ++i)
        R[i] = 200 * i;
    R[10] = R[9] + 150;
    int32_t A[10] = {}, B[10] = {};
    EXPECT_EQ(UpdateBeatPara(A, B, R, 20), 0);
    EXPECT_EQ(B[8], 0);
    EXPECT_EQ(B[9], 23);
    EXPECT_EQ(A[9], 2);
    // A user's mark stays, and no automatic mark is set next to it.
    int32_t A2[10] = {};
    A2[8] = 5;
    EXPECT_EQ(UpdateBeatPara(A2, B, R, 20), 0);
    EXPECT_EQ(A2[8], 5);
    EXPECT_EQ(A2[9], 0);
    EXPECT_EQ(UpdateBeatPara(nullptr, B, R, 20), -1);
    EXPECT_EQ(UpdateBeatPara(A, nullptr, R, 20), -1);
    EXPECT_EQ(UpdateBeatPara(A, B, nullptr, 20), -1);
}

TEST(PvcDetectTest, RefusesBadRecords)
{
    SPvcOutput out;
    SPvcInput in;
    std::vector<int32_t> w(3 * 128, 0);  // three channels of one second
    EXPECT_EQ(PVCDetect(&out, &in), -1);  // no samples
    in.samples = w.data();
    in.length = 128;
    EXPECT_EQ(PVCDetect(nullptr, &in), -1);
    in.rate = 99;
    EXPECT_EQ(PVCDetect(&out, &in), -1);
    in.rate = 1001;
    EXPECT_EQ(PVCDetect(&out, &in), -1);
    in.rate = 128;
    in.channels = 3;
    in.rrAfter = 0;
    in.firstBeat = 1;
    EXPECT_EQ(PVCDetect(&out, &in), 24);
    in.firstBeat = 0;
    EXPECT_GE(PVCDetect(&out, &in), 0);
    EXPECT_EQ(in.channels, 2);
    EXPECT_EQ(in.rrAfter, 128);
    in.channels = 0;
    in.rrAfter = 9 * 128;
    EXPECT_GE(PVCDetect(&out, &in), 0);
    EXPECT_EQ(in.channels, 1);
    EXPECT_EQ(in.rrAfter, 8 * 128);
    EXPECT_EQ(GetPVCVersion(), 33);
}

// ---- whole-recording entry ----------------------------------------------------------------

// Writes `seconds` of a 2-channel recording at `rate`: a beat every second, every 8th beat a
// wide (160 ms) premature beat 0.6 s after the one before it. Returns the true R positions
// and whether each beat is wide.
struct Synthetic {
    std::vector<int64_t> r;
    std::vector<bool> wide;
};

Synthetic WriteRecording(const fs::path& path, int rate, int seconds, int channels = 2)
{
    Synthetic s;
    const int64_t frames = static_cast<int64_t>(rate) * seconds;
    std::vector<int16_t> data(static_cast<size_t>(frames * channels), 0);
    int64_t t = rate / 2;
    for (int beat = 0; t + rate < frames; ++beat) {
        const bool wide = beat % 8 == 7;
        if (wide)
            t -= static_cast<int64_t>(0.4 * rate);
        s.r.push_back(t);
        s.wide.push_back(wide);
        const double halfWidth = (wide ? 0.080 : 0.030) * rate;
        const double height = wide ? 1200 : 1000;
        for (int64_t i = t - 3 * static_cast<int64_t>(halfWidth); i <= t + 3 * static_cast<int64_t>(halfWidth); ++i) {
            const double x = static_cast<double>(i - t) / halfWidth;
            const double v = height * std::exp(-x * x * 2.0);
            for (int c = 0; c < channels; ++c)
                data[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(c == 0 ? v : v / 2);
        }
        // A T wave.
        const int64_t tw = t + static_cast<int64_t>(0.25 * rate);
        for (int64_t i = tw - rate / 10; i <= tw + rate / 10; ++i) {
            const double x = static_cast<double>(i - tw) / (rate / 20.0);
            for (int c = 0; c < channels; ++c)
                data[static_cast<size_t>(i * channels + c)] += static_cast<int16_t>(150 * std::exp(-x * x / 2));
        }
        t += wide ? static_cast<int64_t>(1.4 * rate) : rate;
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
    return s;
}

// Narrow beats only: eight at 1 s, then a premature pair at 0.5 s and 0.52 s, repeated.
// Returns nothing; the pair's second beat is the one the premature-run rule decides.
void WritePrematurePairs(const fs::path& path, int rate, int seconds)
{
    const int64_t frames = static_cast<int64_t>(rate) * seconds;
    std::vector<int16_t> data(static_cast<size_t>(frames * 2), 0);
    const double rrs[10] = {1, 1, 1, 1, 1, 1, 1, 1, 0.5, 0.52};
    int64_t t = rate / 2;
    for (int beat = 0; t + rate < frames; ++beat) {
        const double halfWidth = 0.030 * rate;
        for (int64_t i = t - 3 * static_cast<int64_t>(halfWidth); i <= t + 3 * static_cast<int64_t>(halfWidth); ++i) {
            const double x = static_cast<double>(i - t) / halfWidth;
            const double v = 1000 * std::exp(-x * x * 2.0);
            data[static_cast<size_t>(i * 2)] = static_cast<int16_t>(v);
            data[static_cast<size_t>(i * 2 + 1)] = static_cast<int16_t>(v / 2);
        }
        t += static_cast<int64_t>(rrs[(beat + 1) % 10] * rate);
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
}

class BeatDetectEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("holtercls-unit-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        FreeBeatMemoryHolter();
        fs::remove_all(dir_);
    }
    // A two-channel recording at `rate` Hz, analysed over [start, end).
    SBeatDetFileInfo Info(int rate, int64_t start, int64_t end)
    {
        SBeatDetFileInfo info;
        info.sampleRate = rate;
        info.channels = 2;
        info.adGain = 200;
        info.leadCount = 2;
        info.leads = leads_;
        info.rangeStart = start;
        info.rangeEnd = end;
        return info;
    }
    int Run(const fs::path& path, int rate, int64_t frames, SBeatDetItem** items, SBeatDetParam* param = nullptr,
            SBeatDetFileInfo* infoOut = nullptr, BeatDetProgressFn fn = nullptr, void* user = nullptr)
    {
        SBeatDetParam p;
        SBeatDetFileInfo info = Info(rate, 0, frames);
        const int n = BeatDetAnalyHolterDLL(items, path.string().c_str(), param ? param : &p, &info, fn, user);
        if (infoOut)
            *infoOut = info;
        return n;
    }
    fs::path dir_;
    int32_t leads_[2] = {0, 1};
};

TEST_F(BeatDetectEntry, RangeLimitsAndMissingFile)
{
    const fs::path file = dir_ / "short.dat";
    WriteRecording(file, 128, 300);
    SBeatDetItem* items = nullptr;
    EXPECT_EQ(Run(file, 128, 300 * 128 - 1, &items), -1);
    EXPECT_GE(Run(file, 128, 300 * 128, &items), 0);
    EXPECT_EQ(FreeBeatMemoryHolter(), 1);
    EXPECT_EQ(FreeBeatMemoryHolter(), 1);
    EXPECT_EQ(Run(dir_ / "missing.dat", 128, 300 * 128, &items), -2);
    EXPECT_EQ(FreeBeatMemoryHolter(), 1);
    // A range past the end of the file is cut to the file; shorter than five minutes then.
    EXPECT_EQ(Run(file, 128, 600 * 128, &items), 300 * 128 > 0 ? Run(file, 128, 300 * 128, &items) : 0);
    // Bad records are refused.
    SBeatDetParam p;
    SBeatDetFileInfo info;
    EXPECT_EQ(BeatDetAnalyHolterDLL(nullptr, file.string().c_str(), &p, &info, nullptr, nullptr), -3);
    info.sampleRate = 128;
    info.channels = 2;
    info.leads = leads_;
    info.leadCount = 2;
    leads_[1] = 2;  // no such channel
    info.rangeEnd = 300 * 128;
    EXPECT_EQ(BeatDetAnalyHolterDLL(&items, file.string().c_str(), &p, &info, nullptr, nullptr), -3);
    leads_[1] = 1;
    EXPECT_STREQ(GetAlgVersion(), "2.21");
}

// Each refusal of the whole-recording entry says on stderr which check refused.
TEST_F(BeatDetectEntry, RefusalsNameTheCheckThatRefused)
{
    const fs::path file = dir_ / "short.dat";
    WritePrematurePairs(file, 128, 100);
    SBeatDetItem* items = nullptr;
    const struct {
        const char* name;
        fs::path path;
        int64_t end;
        int result;
        const char* check;
    } cases[] = {
        {"short range", file, 300 * 128 - 1, kBeatDetRangeTooShort, "range shorter than five minutes"},
        {"missing file", dir_ / "missing.dat", 300 * 128, kBeatDetNoFile, "cannot open the recording"},
        {"short file", file, 300 * 128, kBeatDetRangeTooShort, "within the file is shorter than five minutes"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(c.path, 128, c.end, &items), c.result) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("VelmoraZip: BeatDetAnalyHolterDLL refused (" + std::to_string(c.result) + "): "),
                  std::string::npos)
            << c.name << ": " << log;
        EXPECT_NE(log.find(c.check), std::string::npos) << c.name << ": " << log;
        FreeBeatMemoryHolter();
    }
    SBeatDetParam p;
    SBeatDetFileInfo info = Info(128, 0, 300 * 128);
    testing::internal::CaptureStderr();
    EXPECT_EQ(BeatDetAnalyHolterDLL(nullptr, file.string().c_str(), &p, &info, nullptr, nullptr),
              kBeatDetBadArguments);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("an argument is null"), std::string::npos);
    leads_[1] = 2;  // no such channel
    testing::internal::CaptureStderr();
    EXPECT_EQ(BeatDetAnalyHolterDLL(&items, file.string().c_str(), &p, &info, nullptr, nullptr),
              kBeatDetBadArguments);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("channel index"), std::string::npos);
    leads_[1] = 1;
}

// The per-beat entries name the check that refused too; an accepted call says nothing.
TEST(BeatEntries, RefusalsNameTheCheckThatRefused)
{
    SPvcOutput out;
    SPvcInput in;
    std::vector<int32_t> w(2 * 128, 0);
    int32_t marks[10] = {}, percents[10] = {}, r[11] = {};
    SBeatReClassify rec;
    FeatureInput features;
    Features f{};
    // A window of samples at `rate`, `length` long.
    auto pvc = [&](int rate, int length) {
        SPvcInput window = in;
        window.samples = w.data();
        window.rate = rate;
        window.length = length;
        return PVCDetect(&out, &window);
    };
    auto extract = [&](int rate) {
        FeatureInput beat = features;
        beat.samples = w.data();
        beat.rate = rate;
        return ExtractBeatFeatures(&beat, &f);
    };
    struct Case {
        const char* name;
        std::function<int()> call;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"PVCDetect null", [&] { return PVCDetect(&out, nullptr); }, kPvcRefused, "PVCDetect refused (-1): a record"},
        {"PVCDetect rate", [&] { return pvc(99, 128); }, kPvcRefused, "rate outside 100..1000"},
        {"PVCDetect length", [&] { return pvc(128, 0); }, kPvcRefused, "window length"},
        {"UpdateBeatPara", [&] { return UpdateBeatPara(marks, nullptr, r, 20); }, kBeatParaNullArgument,
         "UpdateBeatPara refused (-1): an array is null"},
        {"BeatReClassify null", [&] { return BeatReClassify(nullptr); }, kReClassifyNullRecord,
         "BeatReClassify refused (-999): the record is null"},
        {"BeatReClassify no beat", [&] { return BeatReClassify(&rec); }, 0, "the beat, or on a first call"},
        {"ExtractBeatFeatures null", [&] { return ExtractBeatFeatures(&features, &f); }, kFeaturesRefused,
         "ExtractBeatFeatures refused (-5): the input"},
        {"ExtractBeatFeatures rate", [&] { return extract(1101); }, kFeaturesRefused, "rate outside 100..1100"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.call(), c.result) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    }
    for (int i = 0; i < 11; ++i)
        r[i] = 128 * i;
    testing::internal::CaptureStderr();
    EXPECT_EQ(UpdateBeatPara(marks, percents, r, 20), kBeatParaDone);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BeatDetectEntry, AnalysisRateFollowsTheRecordingRate)
{
    struct Case {
        int rate, r;
    } cases[] = {{128, 128}, {200, 100}, {250, 125}, {500, 125}, {192, 192}};
    for (const Case& c : cases) {
        const fs::path file = dir_ / ("rate" + std::to_string(c.rate) + ".dat");
        WriteRecording(file, c.rate, 300);
        SBeatDetItem* items = nullptr;
        SBeatDetFileInfo info;
        EXPECT_GT(Run(file, c.rate, 300LL * c.rate, &items, nullptr, &info), 200) << c.rate;
        EXPECT_EQ(info.sampleRate, c.r) << c.rate;
        FreeBeatMemoryHolter();
        fs::remove(file);
    }
}

struct Progress {
    std::vector<int> values;
};
void OnProgress(SBeatDetProgress* p) { static_cast<Progress*>(p->user)->values.push_back(*p->percent); }

TEST_F(BeatDetectEntry, WidePrematureBeatsAreVentricular)
{
    const fs::path file = dir_ / "wide.dat";
    const int rate = 256;
    const Synthetic truth = WriteRecording(file, rate, 600);
    SBeatDetItem* items = nullptr;
    Progress progress;
    const int n = Run(file, rate, 600LL * rate, &items, nullptr, nullptr, &OnProgress, &progress);
    ASSERT_GT(n, 0);
    // Every beat after the learning block and 1.2 s is found once, at its R.
    int matched = 0, wideOk = 0, wideTotal = 0, narrowOk = 0, narrowTotal = 0;
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        while (j < truth.r.size() && truth.r[j] < items[i].rPosition - rate * 4 / 100)
            ++j;
        if (j < truth.r.size() && std::llabs(truth.r[j] - items[i].rPosition) <= rate * 4 / 100) {
            ++matched;
            if (truth.wide[j]) {
                ++wideTotal;
                wideOk += items[i].beatClass == 1 || items[i].beatClass == 3;
            } else {
                ++narrowTotal;
                narrowOk += items[i].beatClass == 0 || items[i].beatClass == 2;
            }
        }
        EXPECT_GT(items[i].rPosition, static_cast<int>(1.2 * rate)) << i;
    }
    std::printf("synthetic: %d beats, %d matched; wide %d/%d ventricular, narrow %d/%d normal\n", n, matched, wideOk,
                wideTotal, narrowOk, narrowTotal);
    EXPECT_GE(matched, n - 2);
    EXPECT_GE(wideOk, wideTotal - 2);
    EXPECT_GE(narrowOk, narrowTotal - 2);
    // The most populous normal template is numbered 1.
    int ones = 0, normals = 0;
    for (int i = 0; i < n; ++i)
        if (items[i].beatClass == 0) {
            ++normals;
            ones += items[i].templ == 1;
        }
    EXPECT_GT(ones, normals / 2);
    // Progress: non-decreasing, ending 80, 90, 95.
    ASSERT_GE(progress.values.size(), 3u);
    for (size_t i = 1; i < progress.values.size(); ++i)
        EXPECT_GE(progress.values[i], progress.values[i - 1]);
    EXPECT_EQ(progress.values[progress.values.size() - 3], 80);
    EXPECT_EQ(progress.values.back(), 95);
}

TEST_F(BeatDetectEntry, PreAnalysisStopsAtOneHundredBeats)
{
    const fs::path file = dir_ / "pre.dat";
    WriteRecording(file, 128, 600);
    SBeatDetParam p;
    p.preAnalysis = 1;
    SBeatDetItem* items = nullptr;
    const int n = Run(file, 128, 600 * 128, &items, &p);
    EXPECT_EQ(n, 100);
    // Relative to the range start; the learning block is not counted.
    EXPECT_LT(items[0].rPosition, 3 * 128);
}

// The premature-run setting lets a beat join a run when its RR is at most RRChange percent
// longer than the one before (and below 0.6 s): 0.52 s after 0.5 s joins with 15 %, not with 0 %.
TEST_F(BeatDetectEntry, PrematureRunFollowsRRChange)
{
    const fs::path file = dir_ / "pairs.dat";
    const int rate = 128;
    WritePrematurePairs(file, rate, 600);
    struct Case {
        int rrChange;
        bool joins;
    } cases[] = {{15, true}, {0, false}};
    for (const Case& c : cases) {
        SBeatDetParam p;
        p.RRChange = c.rrChange;
        SBeatDetItem* items = nullptr;
        const int n = Run(file, rate, 600LL * rate, &items, &p);
        ASSERT_GT(n, 100);
        int firsts = 0, seconds = 0, joined = 0;
        for (int i = 12; i < n - 10; ++i) {
            const bool firstOfPair = std::abs(items[i].rr - rate / 2) <= 1;
            const bool secondOfPair = std::abs(items[i].rr - static_cast<int>(0.52 * rate)) <= 1 &&
                                      std::abs(items[i - 1].rr - rate / 2) <= 1;
            firsts += firstOfPair && items[i].beatClass == 2;
            if (secondOfPair) {
                ++seconds;
                joined += items[i].beatClass == 2 && items[i - 1].beatClass == 2;
            }
        }
        std::printf("RRChange %d: %d premature firsts, %d of %d seconds joined\n", c.rrChange, firsts, joined, seconds);
        ASSERT_GT(seconds, 20);
        if (c.joins)
            EXPECT_GE(joined, seconds - 2);
        else
            EXPECT_EQ(joined, 0);
        FreeBeatMemoryHolter();
    }
}

}  // namespace

// Ranges and settings from outside are refused or brought into range where they enter: a range
// that ends before it starts or starts past the file is too short (-1), never an overflow that
// reports no beats; a range far past the end of the file is cut to the file; QRS and T-wave
// ratios that are not numbers or far out of range work as the nearest allowed ratio.
TEST_F(BeatDetectEntry, OutOfRangeNumbersAreRefusedOrClamped)
{
    const fs::path file = dir_ / "six-minutes.dat";
    const int rate = 128;
    const int64_t frames = 360LL * rate;
    WriteRecording(file, rate, 360);
    auto analyse = [&](int64_t start, int64_t end, float qrsRatio = 0.4f, float tWaveRatio = 0.6f) {
        SBeatDetParam p;
        p.qrsRatio = qrsRatio;
        p.tWaveRatio = tWaveRatio;
        SBeatDetFileInfo info = Info(rate, start, end);
        SBeatDetItem* items = nullptr;
        const int n = BeatDetAnalyHolterDLL(&items, file.string().c_str(), &p, &info, nullptr, nullptr);
        std::vector<int32_t> r;
        for (int i = 0; i < n; ++i)
            r.push_back(items[i].rPosition);
        FreeBeatMemoryHolter();
        return std::make_pair(n, r);
    };
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Range {
        int64_t start, end;
    };
    for (const Range& r : {Range{1000, 10}, Range{frames, 0}, Range{kMax - 5, kMax}, Range{kMax / 2, kMax},
                           Range{frames + 1, frames + 300 * rate + 1}, Range{0, -1}, Range{kMax - 5, -kMax},
                           Range{kMax, std::numeric_limits<int64_t>::min()}}) {
        EXPECT_EQ(analyse(r.start, r.end).first, -1) << r.start << ".." << r.end;
    }
    const auto whole = analyse(0, frames);
    ASSERT_GT(whole.first, 300);
    EXPECT_EQ(analyse(0, 2330LL * 3600 * rate), whole);  // 2330 hours on a six-minute file
    EXPECT_EQ(analyse(0, kMax), whole);

    const auto lowest = analyse(0, frames, 0.35f), highest = analyse(0, frames, 0.6f);
    EXPECT_EQ(analyse(0, frames, std::numeric_limits<float>::quiet_NaN()), lowest);
    EXPECT_EQ(analyse(0, frames, -std::numeric_limits<float>::infinity()), lowest);
    EXPECT_EQ(analyse(0, frames, 1.3e7f), highest);
    EXPECT_EQ(analyse(0, frames, 0.4f, std::numeric_limits<float>::quiet_NaN()), whole);
}

namespace {

// A sinus rhythm at 0.75 s with a T wave 250 ms after each QRS; after every 20th beat a short
// spike of the electrode (its own height, width and polarity each time) 230 to 290 ms later, on
// the T wave. Returns the beats' R positions and the spikes' positions.
struct SpikedRhythm {
    std::vector<int64_t> beats, spikes;
};

SpikedRhythm WriteSpikedRhythm(const fs::path& path, int rate, int seconds)
{
    SpikedRhythm s;
    const int64_t frames = static_cast<int64_t>(rate) * seconds;
    std::vector<int16_t> data(static_cast<size_t>(frames * 2), 0);
    auto add = [&](int64_t i, double v) {
        if (i < 0 || i >= frames)
            return;
        for (int c = 0; c < 2; ++c) {
            int16_t& x = data[static_cast<size_t>(i * 2 + c)];
            x = static_cast<int16_t>(x + (c == 0 ? v : v / 2));
        }
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int64_t cycle = rate * 3 / 4;
    for (int64_t t = rate / 2, beat = 0; t + rate < frames; t += cycle, ++beat) {
        s.beats.push_back(t);
        const double halfWidth = 0.030 * rate;
        for (int64_t i = t - 3 * static_cast<int64_t>(halfWidth); i <= t + 3 * static_cast<int64_t>(halfWidth); ++i) {
            const double x = static_cast<double>(i - t) / halfWidth;
            add(i, 1000 * std::exp(-x * x * 2.0));
        }
        const int64_t tw = t + rate / 4;
        for (int64_t i = tw - rate / 10; i <= tw + rate / 10; ++i) {
            const double x = static_cast<double>(i - tw) / (rate / 20.0);
            add(i, 150 * std::exp(-x * x / 2));
        }
        if (beat % 20 != 19)
            continue;
        const int64_t p = t + static_cast<int64_t>((0.23 + 0.06 * unit(random)) * rate);
        const double height = (700 + 500 * unit(random)) * (unit(random) < 0.5 ? -1 : 1);
        const double width = (0.006 + 0.012 * unit(random)) * rate;
        const double second = -0.3 - 0.9 * unit(random);  // the swing back, its share of the spike
        s.spikes.push_back(p);
        for (int64_t i = p - static_cast<int64_t>(4 * width) - 1; i <= p + static_cast<int64_t>(6 * width) + 1; ++i) {
            const double x = static_cast<double>(i - p) / width;
            const double y = static_cast<double>(i - p) / width - 2.0;
            add(i, height * (std::exp(-x * x) + second * std::exp(-y * y)));
        }
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
    return s;
}

}  // namespace

// A QRS-like spike of the electrode 230 to 290 ms after a beat at an ordinary rate is no beat:
// the heart is still refractory then, and its shape recurs nowhere in the recording. It is not
// in the beat list, so no beat-to-beat rate of 200 to 260 per minute comes from it; every beat
// of the rhythm is found and keeps its 0.75 s RR.
TEST_F(BeatDetectEntry, SpikesInTheRefractoryPeriodAreNoBeats)
{
    const fs::path file = dir_ / "spikes.dat";
    const int rate = 128;
    const SpikedRhythm truth = WriteSpikedRhythm(file, rate, 600);
    SBeatDetItem* items = nullptr;
    const int n = Run(file, rate, 600LL * rate, &items);
    ASSERT_GT(n, 0);
    const int64_t window = rate * 6 / 100;
    auto near = [&](const std::vector<int64_t>& at, int64_t r) {
        const auto it = std::lower_bound(at.begin(), at.end(), r - window);
        return it != at.end() && *it <= r + window;
    };
    int onSpikes = 0, onBeats = 0, fastest = 0, slowest = 1000;
    for (int i = 0; i < n; ++i) {
        onSpikes += near(truth.spikes, items[i].rPosition);
        onBeats += near(truth.beats, items[i].rPosition);
        if (i > 0) {
            fastest = std::max(fastest, 60 * rate / items[i].rr);
            slowest = std::min(slowest, 60 * rate / items[i].rr);
        }
    }
    int spikesInRange = 0;
    for (int64_t p : truth.spikes)
        spikesInRange += p > 2 * rate && p < 599 * rate;
    std::printf("spiked rhythm: %d beats, %d on beats, %d on %d spikes; rates %d to %d per minute\n", n, onBeats,
                onSpikes, spikesInRange, slowest, fastest);
    ASSERT_GT(spikesInRange, 30);
    EXPECT_EQ(onSpikes, 0);
    EXPECT_EQ(onBeats, n);
    EXPECT_EQ(fastest, 80);
    EXPECT_EQ(slowest, 80);
}
