// Lead choice on synthetic recordings whose channels carry QRS complexes of known heights, and
// the hours it samples.
#include <VelmoraZip/LeadChoice.h>

#include "LeadChoiceSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double kUnitsPerMv = 400;

// Writes `seconds` of `channels` interleaved channels at `rate`: beats at 72 per minute, each a
// QRS (80 ms wide) of mv(channel, second) millivolts and a T wave of a fifth of it, on a
// little noise. Returns false on a write error.
bool WriteLeadRecording(const fs::path& path, int rate, int channels, int64_t seconds,
                    const std::function<double(int, int64_t)>& mv)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr)
        return false;
    const int beat = rate * 60 / 72;
    std::vector<double> shape(static_cast<size_t>(beat), 0.0);  // one beat at 1 mV
    for (int i = 0; i < beat; ++i) {
        const double ms = i * 1000.0 / rate;
        if (ms < 40)
            shape[i] = ms / 40;
        else if (ms < 80)
            shape[i] = (80 - ms) / 40;
        else if (ms >= 200 && ms < 400)
            shape[i] = 0.2 * std::sin(M_PI * (ms - 200) / 200);
    }
    uint32_t seed = 1;
    std::vector<int16_t> second(static_cast<size_t>(rate * channels));
    bool ok = true;
    for (int64_t s = 0; s < seconds && ok; ++s) {
        for (int i = 0; i < rate; ++i) {
            const int64_t t = s * rate + i;
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = static_cast<double>((seed >> 16) % 7) - 3;
                second[static_cast<size_t>(i * channels + c)] =
                    static_cast<int16_t>(std::lround(mv(c, s) * kUnitsPerMv * shape[t % beat] + noise));
            }
        }
        ok = std::fwrite(second.data(), sizeof(int16_t), second.size(), f) == second.size();
    }
    return std::fclose(f) == 0 && ok;
}

class LeadChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("leadchoice-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The choice over a recording made as above; {-9, -9} when the call fails.
    std::vector<int32_t> Choose(int rate, int channels, int64_t seconds, const std::function<double(int, int64_t)>& mv)
    {
        const fs::path path = dir_ / "rec.dat";
        EXPECT_TRUE(WriteLeadRecording(path, rate, channels, seconds, mv));
        CHOOSELEAD_PARAM p;
        const std::string name = path.string();
        p.rawFilePath = name.c_str();
        p.sampleRate = rate;
        p.channels = channels;
        int32_t out[2] = {-9, -9};
        EXPECT_EQ(ChooseLeadPravk(&p, out), kLeadChosen);
        return {out[0], out[1]};
    }

    fs::path dir_;
};

TEST_F(LeadChoice, TallestQrsWins)
{
    struct Case {
        const char* what;
        std::vector<double> mv;  // per channel
        std::vector<int32_t> chosen;
    } cases[] = {
        {"0.2, 1.0 and 2.0 mV", {0.2, 1.0, 2.0}, {2, 1}},
        {"a channel without QRS ranks last", {0.0, 0.2, 1.0}, {2, 1}},
        {"the silent channel first", {0.0, 1.0, 0.2}, {1, 2}},
        {"twelve channels", {0.5, 1.8, 0.9, 0.4, 1.2, 0.6, 0.7, 1.1, 0.3, 0.8, 2.0, 1.0}, {10, 1}},
        {"two channels", {0.3, 1.5}, {1, 0}},
    };
    for (const Case& c : cases) {
        const auto mv = c.mv;
        EXPECT_EQ(Choose(256, static_cast<int>(mv.size()), 200, [&](int ch, int64_t) { return mv[ch]; }), c.chosen)
            << c.what;
    }
}

TEST_F(LeadChoice, SamplesThreeMinutesOfEveryHourButTheLast)
{
    // Channel 2 has the tallest QRS, but only during the three minutes from the first hour on.
    auto mv = [](int ch, int64_t s) {
        if (ch == 2)
            return s >= 3600 && s < 3600 + 180 ? 2.0 : 0.0;
        return ch == 0 ? 1.0 : 0.5;
    };
    // 1 h 59 min: one block, at the start, where channel 2 is silent.
    EXPECT_EQ(Choose(128, 3, 119 * 60, mv), (std::vector<int32_t>{0, 1}));
    // 3 h 10 min: blocks at 0 and 1 h; points 3 + 2 for channel 0, 1 + 3 for channel 2, 2 + 1 for channel 1.
    EXPECT_EQ(Choose(128, 3, 190 * 60, mv), (std::vector<int32_t>{0, 2}));
}

TEST_F(LeadChoice, RefusalsLeaveTheOutputAlone)
{
    const fs::path path = dir_ / "rec.dat";
    ASSERT_TRUE(WriteLeadRecording(path, 256, 3, 20, [](int, int64_t) { return 1.0; }));
    const std::string name = path.string();
    const std::string missing = (dir_ / "missing.dat").string();
    struct Case {
        const char* what;
        const char* path;
        int rate, channels;
    } cases[] = {
        {"missing file", missing.c_str(), 256, 3}, {"no channels", name.c_str(), 256, 0},
        {"13 channels", name.c_str(), 256, 13},    {"rate 0", name.c_str(), 0, 3},
        {"null path", nullptr, 256, 3},
    };
    for (const Case& c : cases) {
        CHOOSELEAD_PARAM p;
        p.rawFilePath = c.path;
        p.sampleRate = c.rate;
        p.channels = c.channels;
        int32_t out[2] = {-9, -9};
        EXPECT_EQ(ChooseLeadPravk(&p, out), kLeadNotChosen) << c.what;
        EXPECT_EQ(out[0], -9) << c.what;
        EXPECT_EQ(out[1], -9) << c.what;
    }
    // A recording shorter than a block is read as far as it goes.
    CHOOSELEAD_PARAM p;
    p.rawFilePath = name.c_str();
    p.sampleRate = 256;
    p.channels = 3;
    int32_t out[2] = {-9, -9};
    EXPECT_EQ(ChooseLeadPravk(&p, out), kLeadChosen);
}

TEST(LeadChoiceSteps, Durations)
{
    const velmora::leadchoice::Durations at256(256), at1000(1000);
    EXPECT_EQ(at256.ms10, 3);   // ((5 x 256 + 250) x 2) / 1000
    EXPECT_EQ(at256.ms100, 26); // ((256 + 5) x 100) / 1000
    EXPECT_EQ(at256.ms24, 6);
    EXPECT_EQ(at256.window, 14);  // trunc(0.7 x 20)
    EXPECT_EQ(at256.ms1500, 384);
    EXPECT_EQ(at1000.ms10, 10);
    EXPECT_EQ(at1000.ms100, 100);
    EXPECT_EQ(at1000.window, 56);
}

TEST(LeadChoiceSteps, OneHeightPerBeat)
{
    // Three minutes at 72 per minute: 216 beats, each found once (the first one may fall into
    // the filters' start), at rates from 128 to 1000 Hz.
    for (int rate : {128, 256, 360, 1000}) {
        const fs::path path = fs::temp_directory_path() / ("leadchoice-beats-" + std::to_string(::getpid()) + ".dat");
        ASSERT_TRUE(WriteLeadRecording(path, rate, 1, 180, [](int, int64_t) { return 1.0; }));
        std::vector<int16_t> raw(static_cast<size_t>(rate * 180));
        std::FILE* f = std::fopen(path.string().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fread(raw.data(), 2, raw.size(), f), raw.size());
        std::fclose(f);
        fs::remove(path);
        const std::vector<int32_t> x(raw.begin(), raw.end());
        const std::vector<int32_t> heights =
            velmora::leadchoice::QrsHeights(x.data(), static_cast<int>(x.size()), rate);
        EXPECT_GE(heights.size(), 214u) << rate;
        EXPECT_LE(heights.size(), 217u) << rate;
    }
}

TEST(LeadChoiceSteps, NoQrsNoHeights)
{
    std::vector<int32_t> flat(256 * 180, 100);
    EXPECT_TRUE(velmora::leadchoice::QrsHeights(flat.data(), static_cast<int>(flat.size()), 256).empty());
    EXPECT_TRUE(velmora::leadchoice::QrsHeights(flat.data(), 10, 256).empty()) << "shorter than the learning";
}

TEST(LeadChoiceSteps, RankSortMovesTheChannelsAlong)
{
    const std::vector<int32_t> keys = {5, 9, 0, 1, 9, 0, 7, 5, 3, 2, 8, 0};
    std::vector<int32_t> key = keys, channel(keys.size());
    for (size_t c = 0; c < channel.size(); ++c)
        channel[c] = static_cast<int32_t>(c);
    velmora::leadchoice::SortDescending(key.data(), channel.data(), static_cast<int>(key.size()));
    EXPECT_TRUE(std::is_sorted(key.begin(), key.end(), std::greater<>()));
    for (size_t i = 0; i < key.size(); ++i)
        EXPECT_EQ(keys[static_cast<size_t>(channel[i])], key[i]);
    std::vector<int32_t> sortedChannels = channel;
    std::sort(sortedChannels.begin(), sortedChannels.end());
    for (size_t c = 0; c < sortedChannels.size(); ++c)
        EXPECT_EQ(sortedChannels[c], static_cast<int32_t>(c));
}

}  // namespace
