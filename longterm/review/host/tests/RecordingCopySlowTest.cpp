// Recordings longer than one day: the split into day files of both copies.
#include "CopyFixture.h"

#include <RecorderCards.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace copy_fixture;
using card_fixture::ReadBytes;
using card_fixture::WriteBytes;

namespace {

using Case = CaseFolders;

}  // namespace

TEST(RecordingCopySlow, MainCopyOfOneDayAndOneSecondMakesTwoDayFiles)
{
    Case c;
    // One second beyond a full day, the shortest recording here that needs a second day file:
    // 11059328 frames, of which 128 belong to day 2.
    constexpr int64_t kFrames = 86401LL * 128;
    std::vector<int16_t> card(static_cast<size_t>(kFrames * 3));
    for (int64_t f = 0; f < kFrames; ++f) {
        const int16_t v = static_cast<int16_t>(200 + std::lround(250 * std::sin(2 * M_PI * static_cast<double>(f) / 100.0)));
        card[static_cast<size_t>(f * 3)] = v;
        card[static_cast<size_t>(f * 3 + 1)] = static_cast<int16_t>(-v);
        // A ramp that repeats after 1000 frames, unlike the wave's 100, so a split that is off by
        // a whole wave period still shows. Day 2 has to begin at 11059200 % 1000 = 200.
        card[static_cast<size_t>(f * 3 + 2)] = static_cast<int16_t>(f % 1000);
    }
    const std::string bytes = Int16Bytes(card);
    WriteBytes(c.card / "VELMORAECG.DAT", bytes);
    // The second mark lies five frames into day 2. Its position stays counted from the start of
    // the recording, and one diary file serves both days.
    WriteBytes(c.card / "VELMORAEVENT.DAT", Int32Bytes({100, 86400 * 128 + 5}));
    WriteBytes(c.card / "VELMORAPACE.DAT", Int32Bytes({7}));
    SDiagnosisInfo info = CardInfo(0, 3, 128);
    info.Record.PaceSwitch = 1;

    CopyResult r = RunCopy(c.card / "VELMORAECG.DAT", c.target, info);
    ASSERT_EQ(r.code, kCardCopyDone);
    EXPECT_EQ(FilesBelow(c.folder), (std::vector<std::string>{"P100.Evt", "P100.Pac", "day1/", "day1/P100_1.DAT",
                                                              "day2/", "day2/P100_2.DAT"}));
    const size_t dayBytes = 86400u * 128 * 3 * 2;
    const std::string day1 = ReadBytes(c.folder / "day1" / "P100_1.DAT");
    const std::string day2 = ReadBytes(c.folder / "day2" / "P100_2.DAT");
    ASSERT_EQ(day1.size(), dayBytes);
    ASSERT_EQ(day2.size(), 128u * 3 * 2);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 66 MB each.
    EXPECT_TRUE(day1 == bytes.substr(0, dayBytes));
    EXPECT_TRUE(day2 == bytes.substr(dayBytes));
    EXPECT_EQ(r.info.DayCount, 2);
    EXPECT_EQ(r.info.Record.TimeLenth, 86401);
    EXPECT_EQ(ReadPositions(c.folder / "P100.Evt"), (std::vector<int32_t>{100, 86400 * 128 + 5}));
    EXPECT_EQ(ReadPositions(c.folder / "P100.Pac"), std::vector<int32_t>{7});

    // High-pass 2: each day starts with two seconds of zeros (day 2 holds only one second).
    r = RunCopy(c.card / "VELMORAECG.DAT", c.target, info, 2, 0);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> f1 = ReadSamples(c.folder / "day1" / "P100_1.DAT");
    const std::vector<int16_t> f2 = ReadSamples(c.folder / "day2" / "P100_2.DAT");
    EXPECT_TRUE(std::all_of(f1.begin(), f1.begin() + 256 * 3, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::any_of(f1.begin() + 256 * 3, f1.begin() + 300 * 3, [](int16_t v) { return v != 0; }));
    // The last second of day 1 still carries the wave, so the zeros in day 2 come from a new
    // settling time and not from a signal that has died away.
    EXPECT_TRUE(std::any_of(f1.end() - 128 * 3, f1.end(), [](int16_t v) { return v != 0; }));
    ASSERT_EQ(f2.size(), 128u * 3);
    EXPECT_TRUE(std::all_of(f2.begin(), f2.end(), [](int16_t v) { return v == 0; }));
}

TEST(RecordingCopySlow, TwelveLeadSetupCardDayTakes216847BlocksAndTheNextDayGoesOn)
{
    // Three days announced, the card ends in day 2: day 3 gets no file.
    Case c;
    std::vector<std::vector<double>> leads;
    // Eight leads as the card stores them: I, II and V1 to V6. The other four are derived by the
    // copy.
    ASSERT_TRUE(recorder_cards::RecordMillivolts("s0010_re", {0, 1, 6, 7, 8, 9, 10, 11}, 128, &leads));
    const size_t length = leads[0].size();
    // 216847 blocks fill day 1 and 120 more go to day 2.
    constexpr int64_t kBlocks = 216847 + 120;
    auto raw = [&](int64_t frame, int lead) {
        // The record is repeated from its start for as long as the card lasts.
        const double mv = leads[static_cast<size_t>(lead)][static_cast<size_t>(frame) % length];
        // 10-bit card values with 512 as the zero line and 102 units per mV: 1 mV gives 614.
        // Clamping keeps large peaks inside the 10 bits.
        return static_cast<int>(std::clamp<long>(512 + std::lround(mv * 102), 0, 1023));
    };
    // A card frame depends only on its place in the record, so the record's frames are packed
    // once and the day is laid out from them.
    std::vector<std::string> frames(length);
    for (size_t i = 0; i < length; ++i) {
        int v[8];
        for (int k = 0; k < 8; ++k)
            v[k] = raw(static_cast<int64_t>(i), k);
        frames[i] = Frame12(v);
    }
    // The first 1024 bytes may stay zero, since the facts about the recording are handed over
    // through CardInfo.
    std::string file(1024, '\0');
    // Room for the blocks plus three more, two for the leading 1024 bytes and one for the closing
    // 0xFF block, so the 111 MB string never has to move while it grows.
    file.reserve(static_cast<size_t>(kBlocks + 3) * 512);
    std::string block;
    for (int64_t b = 0; b < kBlocks; ++b) {
        block.clear();
        // Eight 10-bit values need at least 10 bytes, so no more than 51 frames fit into 512
        // bytes. The rest of the block is padded, because frames do not run across block borders.
        for (int f = 0; f < 51; ++f)
            block += frames[static_cast<size_t>(b * 51 + f) % length];
        block.resize(512, '\0');
        file += block;
    }
    // An unwritten block after the recording; it must add no frames to day 2.
    file += std::string(512, '\xFF');
    WriteBytes(c.card / "ECGBP.DAT", file);
    // Gives the card image back before the copy runs and the even larger day file is read into
    // memory.
    file.clear();
    file.shrink_to_fit();

    const CopyResult r = RunCopy(c.card / "ECGBP.DAT", c.target, CardInfo(2, 12, 128, 164, 3));
    ASSERT_EQ(r.code, kCardCopyDone);
    EXPECT_EQ(FilesBelow(c.folder), (std::vector<std::string>{"P100.Evt", "day1/", "day1/P100_1.DAT", "day2/",
                                                              "day2/P100_2.DAT"}));
    const std::vector<int16_t> day1 = ReadSamples(c.folder / "day1" / "P100_1.DAT");
    const std::vector<int16_t> day2 = ReadSamples(c.folder / "day2" / "P100_2.DAT");
    // 216847 * 51 frames, three fewer than 86400 * 128 = 11059200, because a day ends on a whole
    // block.
    ASSERT_EQ(day1.size(), 11059197u * 12);
    ASSERT_EQ(day2.size(), 120u * 51 * 12);
    // Gain 164: stored values equal the card values. The last frame of day 1 and the first of
    // day 2 are the card frames on both sides of block 216847.
    const int64_t boundary = 216847LL * 51;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(day1[day1.size() - 12 + static_cast<size_t>(k)], raw(boundary - 1, k));
        EXPECT_EQ(day2[static_cast<size_t>(k)], raw(boundary, k));
    }
    // Columns 2 to 5 hold derived leads, so card channel 2 is found in column 6 and card channel 7
    // in column 11.
    EXPECT_EQ(day2[6], raw(boundary, 2));
    EXPECT_EQ(day2[11], raw(boundary, 7));
    // 216967 * 51 = 11065317 frames are 86447 whole seconds at 128 Hz; the 101 frames left over
    // are not counted.
    EXPECT_EQ(r.info.Record.TimeLenth, kBlocks * 51 / 128);
}
