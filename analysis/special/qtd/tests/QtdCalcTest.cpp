#include <QtdCalc/QtdCalc.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "QtWindows.h"

namespace {

// --- statistics ---------------------------------------------------------------------------

TEST(QtdStatistics, BazettCorrection)
{
    CQtdCalc calc;
    struct Case { int qt, rr, qtc; };
    const Case cases[] = {
        {400, 1000, 400}, {400, 640, 500}, {350, 810, 388},  // 388.88 truncates
        {400, 0, 0}, {400, -600, 0},                         // no interval: no correction
    };
    for (const Case& c : cases) EXPECT_EQ(calc.QTcfun(c.qt, c.rr), c.qtc) << c.qt << "/" << c.rr;
}

TEST(QtdStatistics, MeanAndDeviationUseTheTruncatedMean)
{
    CQtdCalc calc;
    struct Case { std::vector<int> v; int mean, sd; };
    const Case cases[] = {
        {{1, 2}, 1, 0},                       // s = 1 about mean 1: trunc(sqrt(0.5)) = 0
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 2},
        {{-3, -4}, -3, 0},                    // the mean truncates toward zero
        {{400000, 400000, -400000}, 133333, 377123},  // squares beyond 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calc.avgfun(c.v.data(), static_cast<int>(c.v.size())), c.mean);
        EXPECT_EQ(calc.sdfun(c.v.data(), static_cast<int>(c.v.size())), c.sd);
    }
    const int one = 7;
    EXPECT_EQ(calc.avgfun(&one, 0), 0);
    EXPECT_EQ(calc.sdfun(&one, 0), 0);
    EXPECT_EQ(calc.avgfun(&one, -1), 0);
    EXPECT_EQ(calc.sdfun(nullptr, 3), 0);
}

TEST(QtdStatistics, ExtremesNameTheirLead)
{
    CQtdCalc calc;
    const int twelve[12] = {380, 390, 400, 455, 410, 420, 330, 440, 455, 430, 420, 410};
    char name[8] = "xxxxxxx";
    EXPECT_EQ(calc.maxfun(twelve, 12, name), 455);  // the first of two equal maxima
    EXPECT_STREQ(name, "aVR");
    EXPECT_EQ(calc.minfun(twelve, 12, name), 330);
    EXPECT_STREQ(name, "V1");

    // Past the twelve leads the name is left alone.
    std::vector<int> fifteen(twelve, twelve + 12);
    fifteen.insert(fifteen.end(), {500, 100, 450});
    std::strcpy(name, "keep");
    EXPECT_EQ(calc.maxfun(fifteen.data(), 15, name), 500);
    EXPECT_EQ(calc.minfun(fifteen.data(), 15, name), 100);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(calc.maxfun(twelve, 0, name), 0);
    EXPECT_STREQ(name, "keep");

    const int mixed[] = {-7, 5, 3};
    EXPECT_EQ(calc.maxfun2(mixed, 3), 7);
    const int extreme[] = {INT_MIN, 1};
    EXPECT_EQ(calc.maxfun2(extreme, 2), INT_MAX);
}

TEST(QtdStatistics, FindMatch)
{
    CQtdCalc calc;
    const int v[] = {10, 20, 20, 30, 50};
    struct Case { int first, last, target, index; };
    const Case cases[] = {
        {0, 4, 20, 2},   // exact match present twice: the higher index
        {0, 4, 25, 1},   // 20 and 30 equally near: the lower index wins
        {0, 4, 26, 3},
        {0, 4, 40, 3},   // tie between 30 and 50
        {0, 4, -5, 0},
        {3, 4, 20, 3},   // the match outside the range is not seen
        {2, 1, 20, 2},   // empty range: the first index
    };
    for (const Case& c : cases) EXPECT_EQ(calc.FindMatch(v, c.first, c.last, c.target), c.index) << c.target;
}

// --- window collection --------------------------------------------------------------------

// A scripted analysis: beats every 800 frames from frame 300; a window sees the beats whose
// onsets lie in [start + 100, start + 9600], with the T end 400 frames after the onset. Listed
// windows fail (leaving the beat table as it was, as the real analysis does); listed beats have
// no T end.
struct Script {
    std::vector<int> calls;
    std::set<int> failing;
    std::set<int> withoutTEnd;
};
Script g_script;

constexpr int kFirstBeat = 300;
constexpr int kBeatSpacing = 800;
constexpr int kTEnd = 400;

bool Seen(int onset, int start) { return onset >= start + 100 && onset <= start + 9600; }

int ScriptedAnalysis(ECGRECORD* record, int start)
{
    g_script.calls.push_back(start);
    if (g_script.failing.count(start) != 0) return 0;
    std::memset(record->beatTable, 0, sizeof record->beatTable);
    int k = 0;
    for (int onset = kFirstBeat; k < kEcgRecordBeatCount && onset < start + qtd::kWindowFrames; onset += kBeatSpacing) {
        if (!Seen(onset, start)) continue;
        record->beatTable[k].qrsOnset = onset - start;
        record->beatTable[k].tEnd = g_script.withoutTEnd.count(onset) != 0 ? -9999 : onset + kTEnd - start;
        ++k;
    }
    return 1;
}

struct Collected {
    std::vector<int> onsets, ends;
};

Collected Collect(ECGRECORD* record, int frames, int capacity = kQtdListCapacity)
{
    record->frameCount = static_cast<uint32_t>(frames);
    Collected c;
    c.onsets.assign(kQtdListCapacity, -1);
    c.ends.assign(kQtdListCapacity, -1);
    int q = -1, t = -1;
    qtd::CollectQtPositions(record, &ScriptedAnalysis, c.onsets.data(), &q, c.ends.data(), &t, capacity);
    c.onsets.resize(static_cast<std::size_t>(q));
    c.ends.resize(static_cast<std::size_t>(t));
    return c;
}

// What the successful windows saw, each beat once.
Collected Expected(const std::vector<int>& windows)
{
    Collected c;
    for (int onset = kFirstBeat; onset < 300000; onset += kBeatSpacing) {
        bool seen = false;
        for (int start : windows) seen = seen || (g_script.failing.count(start) == 0 && Seen(onset, start));
        if (!seen) continue;
        c.onsets.push_back(onset);
        if (g_script.withoutTEnd.count(onset) == 0) c.ends.push_back(onset + kTEnd);
    }
    return c;
}

class QtdWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_script = Script{};
        record_ = std::make_unique<ECGRECORD>();
        std::memset(record_.get(), 0, sizeof(ECGRECORD));
        record_->sampleRate = 1000;
    }
    std::unique_ptr<ECGRECORD> record_;
};

TEST_F(QtdWindows, WindowPlacesAndOverlapsStitched)
{
    struct Case {
        int frames;
        std::vector<int> windows;
        std::set<int> failing;
        std::set<int> withoutTEnd;
    };
    const Case cases[] = {
        {9999, {}, {}, {}},                       // shorter than one window: nothing
        {10000, {0}, {}, {}},                     // exactly one window, no tail
        {10001, {0, 0}, {}, {}},                  // the tail window starts at 0 again
        {24000, {0, 7000, 14000}, {}, {}},        // the last window ends at the record's end
        {25000, {0, 7000, 14000, 14999}, {}, {}}, // a tail window ending at the last frame
        {24000, {0, 7000, 14000}, {7000}, {}},    // a failed window adds nothing, repeats nothing
        {24000, {0, 7000, 14000}, {0}, {}},       // even the first
        {24000, {0, 7000, 14000}, {0, 7000, 14000}, {}},
        // Beats without a T end make the two lists differ in length; the overlap must still be
        // cut at the same beat in both.
        {17000, {0, 7000}, {}, {1100, 7500}},
        {25000, {0, 7000, 14000, 14999}, {14000}, {300, 8300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames, " << c.failing.size() << " failing");
        g_script = Script{{}, c.failing, c.withoutTEnd};
        const Collected got = Collect(record_.get(), c.frames);
        EXPECT_EQ(g_script.calls, c.windows);
        const Collected want = Expected(c.windows);
        EXPECT_EQ(got.onsets, want.onsets);
        EXPECT_EQ(got.ends, want.ends);
    }
}

TEST_F(QtdWindows, ListsStopAtTheirCapacity)
{
    const Collected got = Collect(record_.get(), 300000, 50);
    EXPECT_EQ(got.onsets.size(), 50u);
    EXPECT_EQ(got.ends.size(), 50u);
    for (std::size_t i = 1; i < got.onsets.size(); ++i) EXPECT_EQ(got.onsets[i] - got.onsets[i - 1], kBeatSpacing);
}

TEST_F(QtdWindows, CountAboveTheRecordIsNotAnalysed)
{
    const Collected got = Collect(record_.get(), kEcgRecordMaxFrames + 1);
    EXPECT_TRUE(g_script.calls.empty());
    EXPECT_TRUE(got.onsets.empty());
    const Collected negative = Collect(record_.get(), -5);
    EXPECT_TRUE(negative.onsets.empty());
}

}  // namespace
