// The classifier object in its two forms: the monitor form's learning beats, its normal-template
// choice at the 15th beat, its eight templates and its record corrections, and the independence
// of the objects from the library's shared classifier.
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/OnlineClassifier.h>

#include "BeatClassifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace velmora::beat;

constexpr int kRate = 256;  // the monitor hands its windows over at 256 Hz
constexpr int kGain = 200;

// One second of two channels, R at 0.4 s: a Gaussian QRS of the given half width (seconds) and
// height (mV, negative for an inverted complex) and a small T wave.
std::vector<int32_t> Beat(double halfWidth, double heightMv)
{
    std::vector<int32_t> w(2 * kRate, 0);
    const int r = static_cast<int>(0.4 * kRate);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kRate; ++i) {
            const double x = (i - r) / (halfWidth * kRate);
            const double t = (i - r - 0.25 * kRate) / (0.05 * kRate);
            const double v = heightMv * kGain * std::exp(-2.0 * x * x) + 0.15 * kGain * std::exp(-0.5 * t * t);
            w[static_cast<size_t>(c * kRate + i)] = static_cast<int32_t>(c == 0 ? v : v / 2);
        }
    return w;
}

SPvcInput Record(std::vector<int32_t>& w, int rrAfter, int first = 0)
{
    SPvcInput in;
    in.samples = w.data();
    in.length = kRate;
    in.channels = 2;
    in.rate = kRate;
    in.rrAfter = rrAfter;
    in.preR = static_cast<int>(0.4 * kRate);
    in.firstBeat = first;
    in.adGain = kGain;
    return in;
}

void Start(OnlineClassifier& c)
{
    std::vector<int32_t> w = Beat(0.02, 1.0);
    SPvcInput in = Record(w, kRate, 1);
    int code = -1;
    EXPECT_EQ(c.Classify(&in, &code), c.Form().templates);
    EXPECT_EQ(code, 0);
}

TEST(OnlineClassifier, MonitorFormLearnsFifteenBeatsThenClassifies)
{
    OnlineClassifier c(ClassifierForm::Monitor());
    Start(c);
    std::vector<int32_t> narrow = Beat(0.02, 1.0);
    for (int beat = 1; beat <= 20; ++beat) {
        SPvcInput in = Record(narrow, kRate);
        int code = -1;
        const int t = c.Classify(&in, &code);
        EXPECT_EQ(t, 0) << beat;
        EXPECT_EQ(code, beat <= 15 ? 30 : 1) << beat;
    }
    // The one template became the normal template at the 15th beat.
    EXPECT_EQ(c.Internal().store[0].type[0], 1);
}

// Fifteen beats alternating wide (first, 8 members) and narrow (7 members): no template has 11
// members, so the monitor form names the narrowest template with more than one member normal at
// the 15th beat. The long-term form waits for its 30th beat.
TEST(OnlineClassifier, MonitorFormNamesTheNarrowestPopulatedTemplateNormalAtBeat15)
{
    std::vector<int32_t> wide = Beat(0.05, 1.2), narrow = Beat(0.015, 1.0);
    for (const bool monitor : {true, false}) {
        OnlineClassifier c(monitor ? ClassifierForm::Monitor() : ClassifierForm::LongTerm());
        Start(c);
        int templates[2] = {-1, -1};
        for (int beat = 1; beat <= 15; ++beat) {
            std::vector<int32_t>& w = beat % 2 ? wide : narrow;
            SPvcInput in = Record(w, kRate);
            int code = -1;
            templates[beat % 2 ? 0 : 1] = c.Classify(&in, &code);
        }
        ASSERT_EQ(templates[0], 0);
        ASSERT_EQ(templates[1], 1);
        const TemplateStore& s = c.Internal().store[0];
        EXPECT_EQ(s.count[0], 8);
        EXPECT_EQ(s.count[1], 7);
        EXPECT_LT(s.width[1], s.width[0]);
        EXPECT_EQ(s.type[1], monitor ? 1 : 13) << monitor;
        EXPECT_EQ(s.type[0], 13) << monitor;
    }
}

TEST(OnlineClassifier, MonitorFormKeepsEightTemplates)
{
    OnlineClassifier c(ClassifierForm::Monitor());
    Start(c);
    // Twelve clearly different complexes, each seen twice in a row.
    const double widths[4] = {0.012, 0.025, 0.045, 0.07};
    const double heights[3] = {1.0, -1.0, 2.5};
    int highest = 0;
    for (const double h : heights)
        for (const double wd : widths)
            for (int repeat = 0; repeat < 2; ++repeat) {
                std::vector<int32_t> w = Beat(wd, h);
                SPvcInput in = Record(w, kRate);
                int code = -1;
                const int t = c.Classify(&in, &code);
                ASSERT_GE(t, 0);
                ASSERT_LE(t, 8);
                highest = std::max(highest, t);
            }
    EXPECT_EQ(highest, 7);  // every slot was used, none beyond the eighth
    EXPECT_LE(c.Internal().store[0].templateCount, 8);
    for (int t = 8; t < kTemplates; ++t)
        EXPECT_EQ(c.Internal().store[0].count[t], 0) << t;
}

TEST(OnlineClassifier, MonitorFormCorrectsRrAndPreROffset)
{
    struct Case {
        int rrAfter, preR;
        int wantRr, wantPreR;
    } cases[] = {
        {3 * kRate, 102, 3 * kRate, 102},  // 3 s stays
        {4 * kRate, 77, 4 * kRate, 77},    // 4 s and 0.3 s are the limits
        {4 * kRate + 1, 180, kRate, 102},  // beyond 4 s: one second; beyond 0.7 s: 0.4 s
        {0, 76, kRate, 102},
        {-5, 102, kRate, 102},
    };
    for (const Case& k : cases) {
        OnlineClassifier c(ClassifierForm::Monitor());
        Start(c);
        std::vector<int32_t> w = Beat(0.02, 1.0);
        SPvcInput in = Record(w, k.rrAfter);
        in.preR = k.preR;
        int code = -1;
        EXPECT_GE(c.Classify(&in, &code), 0);
        EXPECT_EQ(in.rrAfter, k.wantRr) << k.rrAfter;
        EXPECT_EQ(in.preR, k.wantPreR) << k.preR;
    }
    // The long-term form clamps the RR at 8 s and takes any pre-R offset.
    OnlineClassifier c;
    Start(c);
    std::vector<int32_t> w = Beat(0.02, 1.0);
    SPvcInput in = Record(w, 5 * kRate);
    in.preR = 180;
    int code = -1;
    EXPECT_GE(c.Classify(&in, &code), 0);
    EXPECT_EQ(in.rrAfter, 5 * kRate);
    EXPECT_EQ(in.preR, 180);
}

// A classifier object of its own leaves the library's shared classifier (PVCDetect, the
// whole-recording entry) exactly as it would be without it.
TEST(OnlineClassifier, ObjectsDoNotDisturbTheSharedClassifier)
{
    std::vector<int32_t> narrow = Beat(0.02, 1.0), wide = Beat(0.06, -1.5);
    auto run = [&](OnlineClassifier* other) {
        std::vector<int> out;
        SPvcOutput o;
        SPvcInput first = Record(narrow, kRate, 1);
        PVCDetect(&o, &first);
        if (other != nullptr)
            Start(*other);
        for (int beat = 1; beat <= 60; ++beat) {
            std::vector<int32_t>& w = beat % 5 == 0 ? wide : narrow;
            SPvcInput in = Record(w, beat % 5 == 4 ? kRate * 6 / 10 : kRate);
            out.push_back(PVCDetect(&o, &in));
            out.push_back(o.code);
            if (other != nullptr) {
                std::vector<int32_t>& v = beat % 3 == 0 ? narrow : wide;
                SPvcInput x = Record(v, kRate / 2);
                int code = 0;
                other->Classify(&x, &code);
            }
        }
        return out;
    };
    const std::vector<int> alone = run(nullptr);
    OnlineClassifier other(ClassifierForm::Monitor());
    EXPECT_EQ(run(&other), alone);
}

}  // namespace
