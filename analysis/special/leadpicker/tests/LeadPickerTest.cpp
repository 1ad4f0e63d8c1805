#include <lead_picker/LeadPicker.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LeadVotes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 250;

// One synthetic lead: narrow triangular QRS spikes every `rr` samples, the k-th scaled by
// 1 + spread x u_k with u_k a fixed pseudo-random value in [-1, 1].
std::vector<int16_t> Lead(int seconds, int rr, int amplitude, double spread, unsigned seed)
{
    std::vector<int16_t> x(static_cast<std::size_t>(seconds) * kRate, 0);
    const int half = kRate * 20 / 1000;
    unsigned state = seed * 2654435761u + 1;
    for (int p = rr / 2; p + half < static_cast<int>(x.size()); p += rr) {
        state = state * 1664525u + 1013904223u;
        const double u = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double a = amplitude * (1.0 + spread * u);
        for (int d = -half; d <= half; ++d)
            x[static_cast<std::size_t>(p + d)] = static_cast<int16_t>(a * (1.0 - std::abs(d) / static_cast<double>(half + 1)));
    }
    return x;
}

class LeadPickerFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "leadpicker-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "raw.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteInterleaved(const std::vector<std::vector<int16_t>>& leads)
    {
        std::vector<int16_t> raw;
        for (std::size_t f = 0; f < leads[0].size(); ++f)
            for (const auto& lead : leads) raw.push_back(lead[f]);
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
    }

    int Choose(int channels, int32_t* out, int analyseMinutes = 1, int blockMinutes = 120, int rate = kRate)
    {
        CHOOSELEAD_PARAM p;
        p.rawFilePath = path_.c_str();
        p.analyseMinutes = analyseMinutes;
        p.blockMinutes = blockMinutes;
        p.sampleRate = rate;
        p.channels = channels;
        return ChooseLeadPravk(&p, out);
    }

    fs::path dir_;
    std::string path_;
};

// With three channels every lead takes part whatever its heart rate: the two tallest get the
// votes and the steadier of them comes first.
TEST_F(LeadPickerFile, ThreeChannelsAllQualify)
{
    struct Case { double spread1, spread2; int first, second; };
    const Case cases[] = {{0.20, 0.04, 2, 1}, {0.04, 0.20, 1, 2}};
    for (const Case& c : cases) {
        WriteInterleaved({Lead(60, 200, 600, 0.04, 1),        // 75 bpm, short
                          Lead(60, 150, 1500, c.spread1, 2),  // 100 bpm, tallest
                          Lead(60, 250, 1200, c.spread2, 3)}); // 60 bpm
        int32_t out[2] = {-7, -7};
        EXPECT_EQ(Choose(3, out), 1);
        EXPECT_EQ(out[0], c.first);
        EXPECT_EQ(out[1], c.second);
    }
}

// With twelve channels a lead 4 beats a minute off the median takes no part, however tall and
// steady; 1-2 off it does.
TEST_F(LeadPickerFile, TwelveChannelsDropALeadOffTheMedianRate)
{
    for (const int offRr : {189, 196}) {  // 79 and 76 beats a minute against 75
        SCOPED_TRACE(offRr);
        std::vector<std::vector<int16_t>> leads;
        for (int i = 0; i < 12; ++i) {
            if (i == 7)
                leads.push_back(Lead(60, offRr, 3000, 0.01, 100));
            else
                leads.push_back(Lead(60, 200, 1000 + 50 * i, 0.05 + 0.01 * i, static_cast<unsigned>(i)));
        }
        WriteInterleaved(leads);
        int32_t out[2] = {-7, -7};
        EXPECT_EQ(Choose(12, out), 1);
        if (offRr == 189) {
            EXPECT_NE(out[0], 7);
            EXPECT_NE(out[1], 7);
            EXPECT_GE(out[0], 0);
            EXPECT_GE(out[1], 0);
        } else {
            EXPECT_EQ(out[0], 7);
        }
    }
}

TEST_F(LeadPickerFile, RefusedRequestsLeaveTheOutputsAlone)
{
    WriteInterleaved({Lead(20, 200, 1000, 0.05, 1), Lead(20, 200, 900, 0.05, 2)});
    struct Case { const char* name; int channels; int rate; bool missing; };
    const Case cases[] = {
        {"one channel", 1, kRate, false},   {"thirteen channels", 13, kRate, false},
        {"rate above 1091", 2, 1092, false}, {"rate 0", 2, 0, false},
        {"no such file", 2, kRate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHOOSELEAD_PARAM p;
        const std::string missing = (dir_ / "missing.dat").string();
        p.rawFilePath = c.missing ? missing.c_str() : path_.c_str();
        p.sampleRate = c.rate;
        p.channels = c.channels;
        int32_t out[2] = {77, 88};
        EXPECT_EQ(ChooseLeadPravk(&p, out), -1);
        EXPECT_EQ(out[0], 77);
        EXPECT_EQ(out[1], 88);
    }
    int32_t out[2] = {77, 88};
    EXPECT_EQ(ChooseLeadPravk(nullptr, out), -1);
    CHOOSELEAD_PARAM noPath;
    noPath.channels = 2;
    noPath.sampleRate = kRate;
    EXPECT_EQ(ChooseLeadPravk(&noPath, out), -1);
    EXPECT_EQ(out[0], 77);
}

// Files shorter than the analysed span are analysed for what they hold, never beyond it.
TEST_F(LeadPickerFile, ShortFilesAreReadWithinTheirLength)
{
    // 20 s of three channels against a five-minute window.
    WriteInterleaved({Lead(20, 200, 600, 0.04, 1), Lead(20, 200, 1500, 0.20, 2), Lead(20, 200, 1200, 0.04, 3)});
    int32_t out[2] = {-7, -7};
    EXPECT_EQ(Choose(3, out, 5, 120), 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);

    // A trailing odd byte and fewer than three frames: nothing to analyse, the default pair.
    {
        std::ofstream f(path_, std::ios::binary | std::ios::trunc);
        const char bytes[5] = {1, 0, 2, 0, 3};
        f.write(bytes, sizeof bytes);
    }
    out[0] = out[1] = -7;
    EXPECT_EQ(Choose(2, out), -1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    { std::ofstream f(path_, std::ios::binary | std::ios::trunc); }
    EXPECT_EQ(Choose(4, out), -1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
}

// --- the window's steps ------------------------------------------------------------------

TEST(LeadPickerWindow, TrimsFivePercentOfTheHeightsAtEachEnd)
{
    struct Case { int count; float mean; };
    const Case cases[] = {
        {40, 1000.0f},  // trunc(0.05 x 40) = 2: both outliers at each end go
        {39, 0.0f},     // trunc(1.95) = 1: one of each end goes
        {19, 0.0f},     // no trim
    };
    for (const Case& c : cases) {
        std::vector<int> h(static_cast<std::size_t>(c.count), 1000);
        h[3] = 5000;
        h[9] = 5000;
        h[5] = 10;
        h[c.count - 1] = 10;
        const leadpick::LeadStats s = leadpick::StatsOf(h, c.count, 75);
        if (c.count == 40) {
            EXPECT_FLOAT_EQ(s.mean, 1000.0f);
            EXPECT_FLOAT_EQ(s.cv, 0.0f);
        } else if (c.count == 39) {
            EXPECT_FLOAT_EQ(s.mean, (35 * 1000.0f + 5000.0f + 10.0f) / 37.0f);
        } else {
            EXPECT_FLOAT_EQ(s.mean, (15 * 1000.0f + 2 * 5000.0f + 2 * 10.0f) / 19.0f);
        }
        EXPECT_EQ(s.heartRate, 75);
    }
    // Only the first `count` heights count; nothing left after trimming gives mean and rate 0.
    std::vector<int> h = {100, 200, 300, 9000};
    const leadpick::LeadStats three = leadpick::StatsOf(h, 3, 60);
    EXPECT_FLOAT_EQ(three.mean, 200.0f);
    std::vector<int> none;
    const leadpick::LeadStats empty = leadpick::StatsOf(none, 0, 60);
    EXPECT_EQ(empty.mean, 0.0f);
    EXPECT_EQ(empty.heartRate, 0);
}

TEST(LeadPickerWindow, RPassCountsTheBeatsOfTheWindow)
{
    // 40 beats at 75 a minute in 33 s; the detector learns on the first eight seconds first.
    const std::vector<int16_t> x = Lead(33, 200, 1000, 0.05, 9);
    std::vector<int> heights;
    int rate = 0;
    const int count = leadpick::WindowRPass(x.data(), x.size(), 1, kRate, heights, rate);
    EXPECT_NEAR(count, 40, 1);
    EXPECT_GE(heights.size(), static_cast<std::size_t>(count));
    EXPECT_NEAR(rate, 75, 1);
    for (int k = 0; k < count; ++k) EXPECT_GT(heights[static_cast<std::size_t>(k)], 0) << k;
}

leadpick::LeadStats Stats(float mean, float cv, int rate)
{
    leadpick::LeadStats s;
    s.mean = mean;
    s.cv = cv;
    s.heartRate = rate;
    return s;
}

TEST(LeadPickerWindow, EqualVotesRankTheHigherLeadFirst)
{
    // Lead 1 voted before; now leads 2 and 0 are the tallest. All three have one vote: leads 2 and
    // 1 rank first, so the steadiest lead 0 is left out.
    leadpick::LeadTable table;
    table.votes[1] = 1;
    table.score[1] = table.scoreCopy[1] = 500;
    const leadpick::LeadStats stats[3] = {Stats(100, 1.0f / 1024, 70), Stats(50, 0.5f, 70), Stats(200, 1.0f / 32, 70)};
    int32_t out[2] = {-7, -7};
    EXPECT_EQ(leadpick::Vote(stats, 3, table, out), 1);
    EXPECT_EQ(table.score[2], 3125);
    EXPECT_EQ(table.score[0], 97);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
}

TEST(LeadPickerWindow, ScoresAverageWithThePreviousWindow)
{
    leadpick::LeadTable table;
    const leadpick::LeadStats first[2] = {Stats(100, 1.0f / 32, 70), Stats(90, 1.0f / 16, 70)};
    const leadpick::LeadStats second[2] = {Stats(100, 3.0f / 32, 70), Stats(90, 1.0f / 64, 70)};
    int32_t out[2] = {-7, -7};
    EXPECT_EQ(leadpick::Vote(first, 2, table, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(leadpick::Vote(second, 2, table, out), 1);
    EXPECT_EQ(table.score[0], 6250);  // (3125 + 9375) / 2
    EXPECT_EQ(table.score[1], 3906);  // (6250 + 1562) / 2
    EXPECT_EQ(table.votes[0], 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
}

TEST(LeadPickerWindow, TooFewLeadsAtTheMedianRateGiveTheDefaultPair)
{
    // Twelve leads; the rate median is entry 5 of the sorted rates (70). Only four leads lie
    // within 3 of it: fewer than the group of five.
    const int rates[12] = {70, 70, 71, 73, 50, 55, 60, 62, 90, 95, 100, 110};
    leadpick::LeadStats stats[12];
    for (int i = 0; i < 12; ++i) stats[i] = Stats(100.0f + i, 0.02f, rates[i]);
    leadpick::LeadTable table;
    int32_t out[2] = {-7, -7};
    EXPECT_EQ(leadpick::Vote(stats, 12, table, out), -1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 11);
    for (int v : table.votes) EXPECT_EQ(v, 0);

    // One more lead at the median rate makes five.
    stats[8].heartRate = 68;
    EXPECT_EQ(leadpick::Vote(stats, 12, table, out), 1);
    EXPECT_EQ(table.votes[8], 1);
    EXPECT_EQ(table.votes[11], 0);

    // A median of 0 (most leads without beats) falls back to the second-lowest rate.
    leadpick::LeadStats quiet[4] = {Stats(0, 0, 0), Stats(100, 0.01f, 60), Stats(90, 0.02f, 61), Stats(80, 0.03f, 80)};
    leadpick::LeadTable fresh;
    EXPECT_EQ(leadpick::Vote(quiet, 4, fresh, out), 1);  // four channels: everyone qualifies
    EXPECT_EQ(fresh.votes[1], 1);
    EXPECT_EQ(fresh.votes[2], 1);
}

TEST(LeadPickerWindow, EqualScoresGiveTwoDifferentLeads)
{
    leadpick::LeadTable table;
    const leadpick::LeadStats stats[2] = {Stats(100, 0.02f, 70), Stats(90, 0.02f, 70)};
    int32_t out[2] = {-7, -7};
    EXPECT_EQ(leadpick::Vote(stats, 2, table, out), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
}

}  // namespace
