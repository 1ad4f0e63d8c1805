// The ST episode search: episode length against the minimum time, merging across short gaps,
// zero levels, the last beat, a direct change between elevation and depression, and the
// episode's heart rate and mean level.
#include "STEpisodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using holter_engine::FindSTEpisodes;
using holter_engine::kSTDepression;
using holter_engine::kSTElevation;
using holter_engine::STEpisodeSettings;

namespace {

constexpr int kEpisodesRate = 100;

// Beats one second apart from R 100 on; each run is {beats, level on channel 0}.
std::vector<tagDecResult> EpisodesBeats(const std::vector<std::pair<int, int>>& runs)
{
    std::vector<tagDecResult> beats;
    for (const auto& [count, level] : runs) {
        for (int i = 0; i < count; ++i) {
            tagDecResult beat;
            beat.R = 100 + int(beats.size()) * kEpisodesRate;
            beat.RR = kEpisodesRate;
            beat.STLevel[0] = int16_t(level);
            beats.push_back(beat);
        }
    }
    return beats;
}

int EpisodesRAt(int index) { return 100 + index * kEpisodesRate; }

struct Expected {
    int Type;
    int FirstIndex;
    int LastIndex;
    int Level;
};

struct Case {
    std::string Name;
    std::vector<std::pair<int, int>> Runs;
    STEpisodeSettings Settings;
    std::vector<Expected> Episodes;
};

STEpisodeSettings Thresholds(double down, double up)
{
    STEpisodeSettings settings;
    settings.Down = down;
    settings.Up = up;
    return settings;
}

}  // namespace

TEST(STEpisodes, FindsKeepsAndMergesEpisodes)
{
    const std::vector<Case> cases = {
        {"59 s depression is too short", {{5, 0}, {60, -20}, {5, 0}}, {}, {}},
        {"60 s depression is kept", {{5, 0}, {61, -20}, {5, 0}}, {}, {{kSTDepression, 5, 65, -20}}},
        {"level just above the depression threshold", {{5, 0}, {61, -9}, {5, 0}}, {}, {}},
        {"elevation at the threshold", {{5, 0}, {61, 20}, {5, 0}}, {}, {{kSTElevation, 5, 65, 20}}},
        {"running at the last beat ends there", {{5, 0}, {61, -20}}, {}, {{kSTDepression, 5, 65, -20}}},
        {"zero levels never start one", {{100, 0}}, Thresholds(0.0, 0.0), {}},
        // Thresholds as the settings store hands them: floats.
        {"a level at a float depression threshold counts", {{2, 0}, {61, -1}, {2, 0}}, Thresholds(-0.1f, 2.0f),
         {{kSTDepression, 2, 62, -1}}},
        {"a level at a float elevation threshold counts", {{2, 0}, {61, 3}, {2, 0}}, Thresholds(-1.0f, 0.3f),
         {{kSTElevation, 2, 62, 3}}},
        {"zero thresholds take any other level", {{2, 0}, {61, 1}, {2, 0}}, Thresholds(0.0, 0.0),
         {{kSTElevation, 2, 62, 1}}},
        {"mean level is truncated", {{2, 0}, {31, -15}, {30, -16}, {2, 0}}, {},
         {{kSTDepression, 2, 62, -15}}},
        {"179 s gap merges with the mean of both means", {{61, -20}, {178, 0}, {61, -30}}, {},
         {{kSTDepression, 0, 299, -25}}},
        {"180 s gap keeps two", {{61, -20}, {179, 0}, {61, -30}}, {},
         {{kSTDepression, 0, 60, -20}, {kSTDepression, 240, 300, -30}}},
        {"elevation turning into depression gives two", {{2, 0}, {61, 30}, {61, -30}, {2, 0}}, {},
         {{kSTElevation, 2, 62, 30}, {kSTDepression, 63, 123, -30}}},
        {"a single beat gives none", {{1, -50}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<tagDecResult> beats = EpisodesBeats(c.Runs);
        const auto lists = FindSTEpisodes(beats, kEpisodesRate, 1, c.Settings);
        const std::vector<SSTEvent>& found = lists[0];
        ASSERT_EQ(found.size(), c.Episodes.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Type, c.Episodes[i].Type);
            EXPECT_EQ(found[i].Begin, EpisodesRAt(c.Episodes[i].FirstIndex));
            EXPECT_EQ(found[i].End, EpisodesRAt(c.Episodes[i].LastIndex));
            EXPECT_EQ(found[i].STLevel, c.Episodes[i].Level);
            EXPECT_EQ(found[i].STBurden, 0);
            EXPECT_EQ(found[i].Channel, 0);
        }
    }
}

// Heart rate: rate x 60 over the mean of the intervals, rounded up, capped; a zero interval gives 0.
TEST(STEpisodes, HeartRateOverTheEpisodesBeats)
{
    // 61 beats one second apart: 60 intervals over 6000 samples, 60 bpm.
    std::vector<tagDecResult> beats = EpisodesBeats({{61, -20}});
    EXPECT_EQ(FindSTEpisodes(beats, kEpisodesRate, 1, {})[0].at(0).HeartRate, 60);

    STEpisodeSettings capped;
    capped.MaxHrThreshold = 50;
    EXPECT_EQ(FindSTEpisodes(beats, kEpisodesRate, 1, capped)[0].at(0).HeartRate, 50);

    // A one-beat episode (minimum time 0) uses its RR; RR 0 gives 0, not a division by zero.
    STEpisodeSettings instant;
    instant.MinTime = 0;
    std::vector<tagDecResult> one = EpisodesBeats({{1, 0}, {1, -20}, {1, 0}});
    one[1].RR = 75;
    EXPECT_EQ(FindSTEpisodes(one, kEpisodesRate, 1, instant)[0].at(0).HeartRate, 80);
    one[1].RR = 0;
    EXPECT_EQ(FindSTEpisodes(one, kEpisodesRate, 1, instant)[0].at(0).HeartRate, 0);
}

// Channels are searched apart; channels beyond the count given are not read; progress ends
// at 80 % (the rest belongs to the time-in-band table).
TEST(STEpisodes, ChannelsAndProgress)
{
    std::vector<tagDecResult> beats = EpisodesBeats({{2, 0}, {61, 0}, {2, 0}});
    for (int i = 2; i <= 62; ++i) {
        beats[i].STLevel[1] = -40;
        beats[i].STLevel[2] = 40;
    }
    std::vector<int> reports;
    const auto lists = FindSTEpisodes(beats, kEpisodesRate, 2, {}, [&](int p) { reports.push_back(p); });
    EXPECT_TRUE(lists[0].empty());
    ASSERT_EQ(lists[1].size(), 1u);
    EXPECT_EQ(lists[1][0].Channel, 1);
    EXPECT_EQ(lists[1][0].Type, kSTDepression);
    EXPECT_TRUE(lists[2].empty());
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 80);
}
