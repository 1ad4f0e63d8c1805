// The ST time-in-band table: depression medians go to the record of their clock hour,
// elevations only open the first record, episodes in one hour keep their levels apart, and
// the average and total records come last.
#include "STTimeInBand.h"

#include <gtest/gtest.h>

#include <vector>

using holter_engine::FillSTTimeInBand;
using holter_engine::FindSTEpisodes;
using holter_engine::STEpisodeSettings;
using holter_engine::STHourOf;

namespace {

constexpr int kBandRate = 100;

int BandRAt(int index) { return 100 + index * kBandRate; }

// `count` beats one second apart from R 100 on, level 0 on channel 0.
std::vector<tagDecResult> BandBeats(int count)
{
    std::vector<tagDecResult> beats(count);
    for (int i = 0; i < count; ++i) {
        beats[i].R = BandRAt(i);
        beats[i].RR = kBandRate;
    }
    return beats;
}

void SetLevel(std::vector<tagDecResult>& beats, int first, int last, int level)
{
    for (int i = first; i <= last; ++i)
        beats[i].STLevel[0] = int16_t(level);
}

STEpisodeSettings ShortEpisodes()
{
    STEpisodeSettings settings;
    settings.MinTime = 30;
    settings.GapTime = 0;
    return settings;
}

}  // namespace

TEST(STTimeInBand, HourOfPosition)
{
    EXPECT_EQ(STHourOf(0, 0, kBandRate), 0);
    EXPECT_EQ(STHourOf(0, 3600 * kBandRate - 1, kBandRate), 0);
    EXPECT_EQ(STHourOf(0, 3600 * kBandRate, kBandRate), 1);
    // Begin at 23:30: an hour later it is 00:30 of the next day.
    EXPECT_EQ(STHourOf(int64_t{23 * 3600 + 1800} * 1000, 3600 * kBandRate, kBandRate), 0);
}

// Two depressions in hour 0: the second one's median is its own level, not one left over
// from the first episode's last window.
TEST(STTimeInBand, EpisodesInOneHourShareNoLevels)
{
    std::vector<tagDecResult> beats = BandBeats(300);
    SetLevel(beats, 10, 50, -20);
    SetLevel(beats, 100, 140, -40);
    auto episodes = FindSTEpisodes(beats, kBandRate, 1, ShortEpisodes());
    ASSERT_EQ(episodes[0].size(), 2u);

    std::vector<STIBHourInfo> hours;
    FillSTTimeInBand(beats, episodes, 1, kBandRate, 0, [](int r) { return r; }, hours);
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(hours[0].Position, BandRAt(10));
    EXPECT_EQ(hours[0].Burden[0], 60);
    EXPECT_EQ(episodes[0][0].STBurden, 20);
    EXPECT_EQ(episodes[0][1].STBurden, 40);
}

// An elevation in hour 0 opens the first record but adds nothing; a depression in hour 1
// opens a record of its own; the average (total / hour records) and the total come last.
TEST(STTimeInBand, HoursAndSummaries)
{
    std::vector<tagDecResult> beats = BandBeats(3700);
    SetLevel(beats, 10, 80, 30);
    SetLevel(beats, 3650, 3690, -20);
    auto episodes = FindSTEpisodes(beats, kBandRate, 1, ShortEpisodes());
    ASSERT_EQ(episodes[0].size(), 2u);

    std::vector<int> reports;
    std::vector<STIBHourInfo> hours;
    FillSTTimeInBand(beats, episodes, 1, kBandRate, 0, [](int r) { return r; }, hours,
                     [&](int p) { reports.push_back(p); });
    ASSERT_EQ(hours.size(), 4u);
    EXPECT_EQ(hours[0].Position, BandRAt(10));
    EXPECT_EQ(hours[0].Burden[0], 0);
    EXPECT_EQ(hours[1].Position, BandRAt(3650));
    EXPECT_EQ(hours[1].Burden[0], 40);
    EXPECT_EQ(episodes[0][0].STBurden, 0);
    EXPECT_EQ(episodes[0][1].STBurden, 40);
    EXPECT_EQ(hours[2].Position, 0);
    EXPECT_EQ(hours[2].Burden[0], 20);
    EXPECT_EQ(hours[3].Position, 0);
    EXPECT_EQ(hours[3].Burden[0], 40);
    EXPECT_EQ(reports, std::vector<int>{100});
}

// No beats: the table is left as it was; beats without episodes give only the two summaries.
TEST(STTimeInBand, EmptyInputs)
{
    holter_engine::STEpisodeLists none;
    std::vector<STIBHourInfo> hours(1);
    FillSTTimeInBand({}, none, 1, kBandRate, 0, {}, hours);
    EXPECT_EQ(hours.size(), 1u);
    const std::vector<tagDecResult> beats = BandBeats(10);
    FillSTTimeInBand(beats, none, 1, kBandRate, 0, {}, hours);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].Burden[0], 0);
    EXPECT_EQ(hours[1].Position, 0);
}
