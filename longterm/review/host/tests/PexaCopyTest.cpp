// The copy of set-up-file cards ("ECGBP.DAT" of packed 10-bit blocks, "PACE.DAT") into a case.
#include "CopyFixture.h"

#include <RecorderCards.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace copy_fixture;
using card_fixture::ReadBytes;
using card_fixture::WriteBytes;

namespace {

constexpr int kPexa = 2;

// Holds the path of the card file without creating it; a test writes the file or has a card built
// first. The path is derived from the base class's card folder, which is ready by the time this
// member is initialized.
struct PexaCase : CaseFolders {
    PexaCase() : CaseFolders("P800") {}
    fs::path dat = card / "ECGBP.DAT";
};

std::vector<std::string> Repeat(const std::string& block, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), block);
}

// PACE.DAT: one block whose first samples are given (the rest at rest level 135), an end block.
std::string PaceFile(const std::vector<int>& first)
{
    // A block holds 256 samples of two bytes each. Only the first byte of each pair gets a value,
    // and the second stays 0.
    std::string block(512, '\0');
    for (int i = 0; i < 256; ++i)
        block[static_cast<size_t>(2 * i)] = static_cast<char>(i < static_cast<int>(first.size()) ? first[i] : 135);
    return block + std::string(512, '\xFF');
}

}  // namespace

// The six limb slots are I, II, II - I, -(I + II) / 2, I - II / 2 and II - I / 2. Halves are
// truncated before the subtraction: with 513 and 511 the fifth slot is 513 - 255 = 258. Gain is
// applied to the derived value, not before it: 250 x 328 / 102 gives 803, while combining the
// scaled 1929 and 2250 would give 804.
TEST(PexaCopy, TwelveLeadFramesDecodeToStorageOrderWithDerivedLeads)
{
    struct Row {
        RawFrame raw;  // I, II, V1..V6 as 10-bit card values
        int gain;
        std::vector<int> slots;  // the 12 stored values
    };
    const Row rows[] = {
        {{600, 700, 10, 20, 30, 40, 50, 60}, 164, {600, 700, 100, -650, 250, 400, 10, 20, 30, 40, 50, 60}},
        {{0, 1023, 1, 2, 3, 4, 5, 1023}, 164, {0, 1023, 1023, -511, -511, 1023, 1, 2, 3, 4, 5, 1023}},
        {{1023, 0, 512, 0, 0, 0, 0, 0}, 164, {1023, 0, -1023, -511, 1023, -511, 512, 0, 0, 0, 0, 0}},
        {{513, 511, 0, 0, 0, 0, 0, 0}, 164, {513, 511, -2, -512, 258, 255, 0, 0, 0, 0, 0, 0}},
        // gain 41: 328 / 82 multiplies by 4; gain 51 (the recorders' code): x 328 / 102, truncated.
        {{600, 700, 1, 0, 0, 0, 0, 0}, 41, {2400, 2800, 400, -2600, 1000, 1600, 4, 0, 0, 0, 0, 0}},
        {{600, 700, 1, 0, 0, 0, 0, 0}, 51, {1929, 2250, 321, -2090, 803, 1286, 3, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        PexaCase c;
        // A block holds 51 twelve-lead frames, so three blocks are 153 frames. Two would be 102,
        // less than the one second of 128 frames that a copy needs to succeed.
        WriteBytes(c.dat, EcgbpFile(Repeat(Block(12, {row.raw}), 3)));
        const CopyResult r = RunCopy(c.dat, c.target, CardInfo(kPexa, 12, 128, row.gain));
        ASSERT_EQ(r.code, kCardCopyDone);
        const std::vector<int16_t> day = ReadSamples(c.target);
        ASSERT_EQ(day.size(), 153u * 12);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(day[static_cast<size_t>(k)], row.slots[static_cast<size_t>(k)]) << "slot " << k << " of " << row.raw[0];
        // All frames on the card are alike, so the last stored frame must equal the first. A
        // decoder that lost its place at a block boundary would show up here.
        EXPECT_TRUE(std::equal(day.begin(), day.begin() + 12, day.end() - 12));
        // 153 frames at 128 Hz are one full second; the remaining 25 frames are stored but not
        // counted in the length.
        EXPECT_EQ(r.info.Record.TimeLenth, 1);
        EXPECT_EQ(r.info.Record.SampleRate, 128);
        EXPECT_EQ(r.info.Record.ADGain, row.gain);
    }
}

// Cards with three channels are stored as they come, without derived leads. Gain 164 makes the
// factor 328 / 328, so the stored values equal the raw ones, and two blocks of 128 frames give 256
// frames.
TEST(PexaCopy, ThreeChannelFramesDecodeInCardOrder)
{
    const std::pair<RawFrame, std::vector<int>> rows[] = {
        {{600, 700, 5}, {600, 700, 5}},
        {{1023, 0, 513}, {1023, 0, 513}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& [raw, slots] : rows) {
        PexaCase c;
        WriteBytes(c.dat, EcgbpFile(Repeat(Block(3, {raw}), 2)));
        ASSERT_EQ(RunCopy(c.dat, c.target, CardInfo(kPexa, 3, 128, 164)).code, kCardCopyDone);
        const std::vector<int16_t> day = ReadSamples(c.target);
        ASSERT_EQ(day.size(), 256u * 3);
        EXPECT_EQ(std::vector<int>(day.begin(), day.begin() + 3), slots);
    }
}

// The facts returned by the card builder are the reference for frames, diary marks and pulses, so
// the whole copy is checked against what was put on the card.
TEST(PexaCopy, SvdbCardGivesDayFileDiaryAndPacing)
{
    PexaCase c;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard3(c.card, &facts));
    SDiagnosisInfo info = CardInfo(kPexa, 3, 128, recorder_cards::kSetupGainCode);
    info.Record.PaceSwitch = 1;
    const CopyResult r = RunCopy(c.dat, c.target, info);
    ASSERT_EQ(r.code, kCardCopyDone);
    EXPECT_EQ(static_cast<int64_t>(ReadSamples(c.target).size()), facts.frames * 3);
    EXPECT_EQ(r.info.Record.TimeLenth, facts.frames / 128);
    EXPECT_EQ(ReadPositions(c.folder / "P800.Evt"), facts.events);
    // A pulse at sample index p is counted p + 1 (the count starts at 1).
    std::vector<int32_t> pace;
    for (int32_t p : facts.pace)
        pace.push_back(p + 1);
    EXPECT_EQ(ReadPositions(c.folder / "P800.Pac"), pace);
    EXPECT_EQ(r.progress.back(), 100);
    // Frame 0 from its four bytes: (h << 2) | bits of L, x 328 / 102 truncated.
    const std::string bytes = ReadBytes(c.dat);
    // Channel k has its upper eight bits in byte k and its lower two in byte 3, the first channel
    // topmost. With p[0] = 0x96 and p[3] = 0x40, channel 0 is 600 + 1 = 601. The frames start
    // after 1024 bytes.
    const auto raw = [&](int k) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + 1024;
        return (p[k] << 2) | ((p[3] >> (6 - 2 * k)) & 3);
    };
    const std::vector<int16_t> day = ReadSamples(c.target);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(day[static_cast<size_t>(k)], static_cast<int16_t>(raw(k) * 328.0 / 102.0)) << k;
}

// Cards at 256 Hz are stored at 128 Hz, so two card frames become one stored frame and a diary
// position is halved to match.
TEST(PexaCopy, TwelveLeadCardAt256HzIsAveragedAndFilteredAtTheCardRate)
{
    PexaCase c;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard12(c.card, &facts));
    const SDiagnosisInfo info = CardInfo(kPexa, 12, 256, recorder_cards::kSetupGainCode);
    // This copy runs without filter settings and supplies the length that the filtered copy below
    // has to reproduce.
    CopyResult r = RunCopy(c.dat, c.target, info);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> plain = ReadSamples(c.target);
    EXPECT_EQ(static_cast<int64_t>(plain.size()), facts.frames / 2 * 12);
    EXPECT_EQ(ReadPositions(c.folder / "P800.Evt"), std::vector<int32_t>{facts.events[0] / 2});
    // High-pass 2 at the card's 256 Hz: two seconds (256 stored frames) settle at 0, then signal.
    r = RunCopy(c.dat, c.target, info, 2, 1);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> filtered = ReadSamples(c.target);
    ASSERT_EQ(filtered.size(), plain.size());
    // 256 stored frames at 128 Hz are the first two seconds, times 12 slots a frame. The check
    // after it makes sure that the output does not simply stay at zero.
    EXPECT_TRUE(std::all_of(filtered.begin(), filtered.begin() + 256 * 12, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::any_of(filtered.begin() + 256 * 12, filtered.begin() + 512 * 12, [](int16_t v) { return v != 0; }));
}

// Diary positions count the frames up to and including the marked block: a mark on the block with
// index 10 gives 11 x 128 = 1408.
TEST(PexaCopy, EndBlockEndsTheCopyAndLaterDaysGetNoFile)
{
    PexaCase c;
    std::vector<std::string> blocks = Repeat(Block(3, {{500, 520, 540}}), 200);
    blocks[10] = Block(3, {{500, 520, 540}}, true);
    // The 50 blocks behind the end block hold ordinary looking bytes. If the copy read past the
    // end block, the day file would be longer than the 200 x 128 frames expected below.
    WriteBytes(c.dat, EcgbpFile(blocks) + std::string(512 * 50, '\x11'));
    // The record announces two days but the card holds only 200 seconds. Day 2 gets neither a
    // folder nor a file, and the day count in the record remains 2.
    const CopyResult r = RunCopy(c.dat, c.target, CardInfo(kPexa, 3, 128, 164, 2));
    ASSERT_EQ(r.code, kCardCopyDone);
    EXPECT_EQ(FilesBelow(c.folder),
              (std::vector<std::string>{"P800.Evt", "day1/", "day1/P800_1.DAT"}));
    EXPECT_EQ(ReadSamples(c.folder / "day1" / "P800_1.DAT").size(), 200u * 128 * 3);
    EXPECT_EQ(ReadPositions(c.folder / "P800.Evt"), std::vector<int32_t>{11 * 128});
    EXPECT_EQ(r.info.Record.TimeLenth, 200);
    EXPECT_EQ(r.info.DayCount, 2);

    // No mark on the card: the diary file is still made, empty.
    WriteBytes(c.dat, EcgbpFile(Repeat(Block(3, {{500, 520, 540}}), 2)));
    ASSERT_EQ(RunCopy(c.dat, c.target, CardInfo(kPexa, 3, 128, 164)).code, kCardCopyDone);
    EXPECT_TRUE(fs::exists(c.folder / "P800.Evt"));
    EXPECT_EQ(ReadBytes(c.folder / "P800.Evt"), "");
}

// Positions count from 1, so the pulse at index 2 becomes 3 and the one at index 6 becomes 7.
// Indexes 3 to 5 also lie 55 or more from the rest level but give no position of their own. At 256
// Hz positions are halved and truncated to match the stored rate: 3 becomes 1 and 7 becomes 3.
TEST(PexaCopy, PacingPulsesAreFoundInThePacingChannel)
{
    const std::vector<std::pair<int, std::vector<int32_t>>> rows = {{128, {3, 7}}, {256, {1, 3}}};
    for (const auto& [rate, positions] : rows) {
        PexaCase c;
        // Two blocks at 128 Hz and four at 256 Hz, so the card holds two seconds in both rows.
        WriteBytes(c.dat, EcgbpFile(Repeat(Block(3, {{500, 520, 540}}), rate / 128 * 2)));
        WriteBytes(c.card / "PACE.DAT", PaceFile({135, 135, 200, 190, 200, 0, 30}));
        SDiagnosisInfo info = CardInfo(kPexa, 3, rate, 164);
        info.Record.PaceSwitch = 1;
        ASSERT_EQ(RunCopy(c.dat, c.target, info).code, kCardCopyDone) << rate;
        EXPECT_EQ(ReadPositions(c.folder / "P800.Pac"), positions) << rate;
    }
}

// In the three bytes P is b1 followed by the low half of b2, and Q is b0 followed by its high
// half. The six hex digits are all different, so a mix-up of any two changes the result.
TEST(PexaCopy, LatePotentialExcerptIsCopiedOrTheCopyFails)
{
    // Every channel of every frame: b0 b1 b2 = 12 34 56: P = 0x346, Q = 0x125, P - Q = 545;
    // gain 41 gives 328 / 328.
    std::string lpBlock;
    // 56 frames x 3 channels x 3 bytes are 504 bytes; the resize pads the block to 512 and those
    // last 8 bytes are no samples.
    for (int i = 0; i < 56 * 3; ++i)
        lpBlock += "\x12\x34\x56";
    lpBlock.resize(512, '\0');
    std::string area;
    // The excerpt takes 600040 frames, which are 10715 blocks of 56. The area holds one block more
    // than that.
    for (int b = 0; b < 10716; ++b)
        area += lpBlock;
    const std::vector<std::string> ecg = Repeat(Block(3, {{500, 520, 540}}), 2);

    PexaCase full;
    WriteBytes(full.dat, EcgbpFile(ecg, true, area));
    SDiagnosisInfo info = CardInfo(kPexa, 3, 128, 41);
    info.Record.VlpSwitch = 1;
    CopyResult r = RunCopy(full.dat, full.target, info);
    ASSERT_EQ(r.code, kCardCopyDone);
    const std::vector<int16_t> lp = ReadSamples(full.folder / "P800.ZVlp");
    EXPECT_EQ(lp.size(), 600040u * 3);
    EXPECT_TRUE(std::all_of(lp.begin(), lp.end(), [](int16_t v) { return v == 545; }));
    EXPECT_EQ(ReadSamples(full.target).size(), 256u * 3);

    // A card ending after 599984 excerpt frames: code 2 before any ECG, nothing left.
    PexaCase cut;
    // One block of 512 bytes comes before the excerpt. With 10714 blocks the card is just one
    // block, 56 frames, short of a full excerpt, and the copy must fail instead of storing a
    // shorter file.
    WriteBytes(cut.dat, std::string(512, '\0') + area.substr(0, 10714 * 512));
    r = RunCopy(cut.dat, cut.target, info);
    EXPECT_EQ(r.code, kCardCopyReadFailed);
    EXPECT_TRUE(FilesBelow(cut.folder).empty());
}

// Each row differs from a card that can be copied in one respect, so the refusal is caused by that
// respect alone. A refusal leaves the case folder empty, the card file unchanged and the sample
// rate in the record as it was passed in.
TEST(PexaCopy, CardsTheCopyCannotTakeAreRefusedAndLeaveNothing)
{
    struct Refused {
        const char* what;
        int channels, rate, gain;
        std::string file;
        int expected;
    };
    // Four blocks of 128 frames are four seconds at 128 Hz, long enough that length is no reason
    // for refusal.
    const std::string good = EcgbpFile(Repeat(Block(3, {{500, 520, 540}}), 4));
    const Refused cases[] = {
        {"8 channels", 8, 128, 164, good, kCardCopyReadFailed},
        {"100 Hz", 3, 100, 164, good, kCardCopyReadFailed},
        {"gain 0", 3, 128, 0, good, kCardCopyReadFailed},
        {"cut in the header", 3, 128, 164, good.substr(0, 700), kCardCopyReadFailed},
        {"end block first", 3, 128, 164, EcgbpFile({}), kCardCopyReadFailed},
        {"less than one second", 12, 128, 164, EcgbpFile(Repeat(Block(12, {{1, 2, 3, 4, 5, 6, 7, 8}}), 2)),
         kCardCopyReadFailed},
    };
    for (const Refused& row : cases) {
        PexaCase c;
        WriteBytes(c.dat, row.file);
        const CopyResult r = RunCopy(c.dat, c.target, CardInfo(kPexa, row.channels, row.rate, row.gain));
        EXPECT_EQ(r.code, row.expected) << row.what;
        EXPECT_TRUE(FilesBelow(c.folder).empty()) << row.what;
        EXPECT_EQ(ReadBytes(c.dat), row.file) << row.what;
        EXPECT_EQ(r.info.Record.SampleRate, row.rate) << row.what;
    }
    // Unopenable: code 1. A read failing in the second chunk: code 2, the day file removed.
    PexaCase c;
    // The card file has not been written yet at this point, so opening it fails. This check has to
    // stay ahead of the write below.
    EXPECT_EQ(RunCopy(c.dat, c.target, CardInfo(kPexa, 3, 128, 164)).code, kCardCopyOpenFailed);
    WriteBytes(c.dat, EcgbpFile(Repeat(Block(3, {{500, 520, 540}}), 300)));
    // The last argument places the read failure at 65536 bytes, well inside the 300 blocks of 512
    // bytes. By then a day file has been started, and it has to be gone afterwards.
    EXPECT_EQ(RunCopy(c.dat, c.target, CardInfo(kPexa, 3, 128, 164), 0, 0, 128 * 512).code, kCardCopyReadFailed);
    EXPECT_TRUE(FilesBelow(c.folder).empty());
}

TEST(PexaCopy, ArbitraryCardBytesEndInACodeAndLeaveNoPartialCase)
{
    // Pseudo-random files of many lengths, with and without late-potential area and pacing file:
    // every copy ends with one of its codes, and a failed one leaves the case folder empty.
    uint32_t seed = 2024;
    // Unsigned 32-bit arithmetic wraps without undefined behaviour, and the fixed seed lets a
    // round that fails be run again.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 40; ++round) {
        PexaCase c;
        std::string bytes(static_cast<size_t>(next() % 140000), '\0');
        // The top eight bits are used because the low bits of such a generator repeat after short
        // periods.
        for (char& b : bytes)
            b = static_cast<char>(next() >> 24);
        WriteBytes(c.dat, bytes);
        WriteBytes(c.card / "PACE.DAT", bytes.substr(0, bytes.size() / 3));
        const int channels = round % 3 == 0 ? 12 : 3;
        // The gain runs from -50 to 349 and so can be zero or negative, and the day count argument
        // runs from 0 to 3. The switches use different remainders of the round number, so their
        // combinations vary over the 40 rounds.
        SDiagnosisInfo info = CardInfo(kPexa, channels, 128 * (1 + round % 2), static_cast<int>(next() % 400) - 50,
                                       static_cast<int>(next() % 4));
        info.Record.PaceSwitch = static_cast<int16_t>(round % 2);
        info.Record.VlpSwitch = static_cast<int16_t>(round % 5 == 0);
        const CopyResult r = RunCopy(c.dat, c.target, info, static_cast<int>(round % 4), static_cast<int>(round % 3));
        // The card file exists in every round, so the code for a failed opening is not accepted
        // here.
        ASSERT_TRUE(r.code == kCardCopyDone || r.code == kCardCopyReadFailed) << round;
        if (r.code != kCardCopyDone)
            EXPECT_TRUE(FilesBelow(c.folder).empty()) << round;
        EXPECT_EQ(ReadBytes(c.dat), bytes) << round;
    }
}
