// The box's frame decoder, its status flags, the re-alignment after a lost byte and the filter
// command, on frames built by the box simulator's encoder.
#include <WorkstationAcquisition/AcqCommand.h>
#include <WorkstationAcquisition/AcqFrame.h>

#include <AcqBoxSimulator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace workstation {
namespace {

using acqbox::EncodeFrame;
using acqbox::FrameValues;

// 18 channels of a few samples, filled with a marker so untouched samples show.
struct Buffers {
    static constexpr int kLength = 4;
    // 0x5555 is 21845, a value the tests in this file do not expect from a decode, so a sample
    // still holding it was not written.
    static constexpr int16_t kMarker = 0x5555;
    std::vector<std::vector<int16_t>> data = std::vector<std::vector<int16_t>>(kAcqChannelCount,
                                                                               std::vector<int16_t>(kLength, kMarker));
    // Hands out raw pointers into data, so the Buffers object must outlive the returned struct and
    // its vectors must not be resized in between.
    AcqChannels Channels()
    {
        AcqChannels c;
        for (int k = 0; k < kAcqChannelCount; ++k)
            c.channel[static_cast<size_t>(k)] = data[static_cast<size_t>(k)].data();
        c.length = kLength;
        return c;
    }
    // The default index 1 matches the first test, which decodes into sample 1 so that sample 0 can
    // show a stray write.
    int16_t At(int channel, int index = 1) const { return data[static_cast<size_t>(channel)][static_cast<size_t>(index)]; }
    bool Untouched() const
    {
        for (const auto& c : data)
            for (int16_t v : c)
                if (v != kMarker)
                    return false;
        return true;
    }
};

// Sets the frame's eight measured leads in their order: I, II, then V1 to V6. The extra inputs
// stay zero unless given.
FrameValues Leads(int16_t i, int16_t ii, std::array<int16_t, 6> chest = {}, std::array<int16_t, 6> extra = {})
{
    FrameValues f;
    f.leads = {i, ii, chest[0], chest[1], chest[2], chest[3], chest[4], chest[5]};
    f.extra = extra;
    return f;
}

TEST(AcqFrame, DerivesTheFrontalLeadsWithSignKeepingShifts)
{
    struct Case {
        int16_t i, ii;
        int16_t iii, avr, avl, avf;
    } cases[] = {
        {100, 300, 200, -200, -50, 250},
        {-3, 1, 4, 1, -3, 3},              // aVR = -((-2) >> 1) = 1; aVF = 1 - (-3 >> 1) = 3
        {-32768, 32767, -1, 1, 16385, -16385},        // 16-bit wrap of III, aVL and aVF
        {-32768, -32768, 0, -32768, -16384, -16384},  // aVR = 32768 wraps to -32768
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << ", " << c.ii);
        Buffers b;
        const auto frame = EncodeFrame(Leads(c.i, c.ii, {1, 2, 3, 4, 5, 6}));
        ASSERT_EQ(DecodeAcqFrame(frame, b.Channels(), 1, kCheck12Lead, nullptr), kAcqFrameDecoded);
        EXPECT_EQ(b.At(0), c.i);
        EXPECT_EQ(b.At(1), c.ii);
        EXPECT_EQ(b.At(2), c.iii);
        EXPECT_EQ(b.At(3), c.avr);
        EXPECT_EQ(b.At(4), c.avl);
        EXPECT_EQ(b.At(5), c.avf);
        // The chest leads were encoded as 1 to 6, so channel 6 + k must hold k + 1, which also
        // catches swapped channels.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(b.At(6 + k), k + 1);
        EXPECT_EQ(b.At(12), Buffers::kMarker) << "type 0 writes no extra channel";
        EXPECT_EQ(b.At(1, 0), Buffers::kMarker) << "only the given index";
    }
}

TEST(AcqFrame, ValuesAreBigEndian)
{
    auto frame = EncodeFrame(Leads(0, 0));
    frame[2] = 0xFF;
    frame[3] = 0x38;
    frame[4] = 0x01;
    frame[5] = 0x02;
    Buffers b;
    ASSERT_EQ(DecodeAcqFrame(frame, b.Channels(), 0, kCheckHrv, nullptr), kAcqFrameDecoded);
    EXPECT_EQ(b.At(0, 0), 0x0102) << "type 7 keeps II";
    ASSERT_EQ(DecodeAcqFrame(frame, b.Channels(), 0, kCheck12Lead, nullptr), kAcqFrameDecoded);
    EXPECT_EQ(b.At(0, 0), -200);
}

// This check type stores V1-V2, V3-V4 and V5-V6 in channels 0 to 2. The first two differences
// leave the 16-bit range on purpose: 32767 + 1 = 32768 wraps to -32768, and -32768 - 1 = -32769
// wraps to 32767. The third, 10 - 30, stays plain.
TEST(AcqFrame, LatePotentialsWrapTheirDifferences)
{
    Buffers b;
    const auto frame = EncodeFrame(Leads(7, 8, {32767, -1, -32768, 1, 10, 30}));
    ASSERT_EQ(DecodeAcqFrame(frame, b.Channels(), 2, kCheckLatePotentials, nullptr), kAcqFrameDecoded);
    EXPECT_EQ(b.At(0, 2), -32768);
    EXPECT_EQ(b.At(1, 2), 32767);
    EXPECT_EQ(b.At(2, 2), -20);
    EXPECT_EQ(b.At(3, 2), Buffers::kMarker);
}

// Each extra input carries 1000 plus its own number, so the expected value tells which input
// landed in which channel. Pick 16 stands for input 16 - 12 = 4 and therefore gives 1004; pick 12
// gives input 0.
TEST(AcqFrame, ExtraChannelsFollowTheCheckTypeAndThePicks)
{
    const std::array<int16_t, 6> e = {1000, 1001, 1002, 1003, 1004, 1005};
    const AcqExtraLeadPicks adult{16, 13, 14}, child{15, 16, 12};
    struct Case {
        int checkType;
        const AcqExtraLeadPicks* picks;
        std::vector<int16_t> extra;  // channels 12.. as expected
    } cases[] = {
        {kCheck12Lead, nullptr, {}},
        {kCheck15Lead, &adult, {1004, 1001, 1002}},
        {kCheck15Lead, &child, {1003, 1004, 1000}},
        {kCheck15Lead, nullptr, {1000, 1001, 1002}},
        {kCheck12LeadVcg, &adult, {1000, 1001, 1002}},  // picks serve type 1 only
        {kCheck16Lead, nullptr, {1000, 1001, 1002, 1003}},
        {kCheck18Lead, nullptr, {1000, 1001, 1002, 1003, 1004, 1005}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkType);
        Buffers b;
        ASSERT_EQ(DecodeAcqFrame(EncodeFrame(Leads(1, 2, {}, e)), b.Channels(), 3, c.checkType, c.picks),
                  kAcqFrameDecoded);
        for (int k = 12; k < kAcqChannelCount; ++k) {
            const size_t n = static_cast<size_t>(k - 12);
            // Channels beyond the expected list must still hold the marker, so a type that writes
            // too many fails here too.
            EXPECT_EQ(b.At(k, 3), n < c.extra.size() ? c.extra[n] : Buffers::kMarker) << "channel " << k;
        }
    }
    Buffers b;
    // Called directly, the extra-lead step refuses the vectorcardiogram type, but accepts the
    // 12-lead type as one with nothing to write. Both calls leave the buffers alone.
    EXPECT_EQ(DecodeExtraLeads(EncodeFrame(Leads(1, 2, {}, e)), b.Channels(), 0, kCheckVcg, nullptr), kAcqFrameRefused);
    EXPECT_EQ(DecodeExtraLeads(EncodeFrame(Leads(1, 2, {}, e)), b.Channels(), 0, kCheck12Lead, nullptr), kAcqFrameDecoded);
    EXPECT_TRUE(b.Untouched());
    EXPECT_EQ(MapExtraLeadSelector(12), 0);
    EXPECT_EQ(MapExtraLeadSelector(13), 1);
    EXPECT_EQ(MapExtraLeadSelector(17), 5);
    // 18 is past the last selector and falls back to input 0.
    EXPECT_EQ(MapExtraLeadSelector(18), 0);
}

// The third sample shows why truncation matters: channel 12 is -0.513 + 0.781 - 2.44 = -2.172,
// which truncates to -2, where rounding down would give -3. The second sample uses extreme inputs
// to drive the sums towards and beyond the 16-bit limits.
TEST(AcqFrame, VectorcardiogramChannelsAreTheFormulasInDoubleTruncated)
{
    const FrameValues samples[] = {
        Leads(120, -340, {-1500, 2200, 903, -77, 4001, -2999}),
        Leads(-32768, 32767, {32767, -32768, 32767, 32767, -32768, 32767}),
        Leads(3, 7, {-1, -2, -3, -4, -5, -6}),
    };
    for (const FrameValues& f : samples) {
        Buffers b;
        ASSERT_EQ(DecodeAcqFrame(EncodeFrame(f), b.Channels(), 0, kCheckVcg, nullptr), kAcqFrameDecoded);
        const double i = f.leads[0], ii = f.leads[1], v1 = f.leads[2], v2 = f.leads[3], v3 = f.leads[4],
                     v4 = f.leads[5], v5 = f.leads[6], v6 = f.leads[7];
        // Goes through 32 bits first, because converting a double straight to int16_t is undefined
        // when the value does not fit; the second step then wraps.
        auto keep16 = [](double d) { return static_cast<int16_t>(static_cast<int32_t>(std::trunc(d))); };
        EXPECT_EQ(b.At(12, 0), keep16(v3 * 0.171 - v1 * 0.781 + v4 * 0.61));
        EXPECT_EQ(b.At(13, 0), keep16((2 * ii - i) * 0.21833333333333335 + v5 * 0.345 - v6));
        EXPECT_EQ(b.At(14, 0), keep16(v4 * 0.133 - (v2 * 0.374 + v1 * 0.264 + v3 * 0.231) + v5 * 0.736));
        EXPECT_EQ(b.At(6, 0), f.leads[2]);
        // Unlike the 12-lead type, this one leaves the derived frontal leads in channels 2 to 5
        // unwritten.
        for (int k : {2, 3, 4, 5, 15})
            EXPECT_EQ(b.At(k, 0), Buffers::kMarker) << "channel " << k << " is not written";
    }
}

// Each case spoils one thing in an otherwise good frame or call. Besides the result, the test
// demands untouched buffers, so the decoder has to finish its checks before it stores the first
// sample.
TEST(AcqFrame, RefusedFramesLeaveTheBuffersUntouched)
{
    const auto good = EncodeFrame(Leads(100, 300, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}));
    struct Case {
        const char* what;
        int byte;  // -1: keep the frame
        uint8_t value;
        int checkType, index;
        size_t length;
    } cases[] = {
        {"first sync byte", 0, 0xA4, kCheck12Lead, 0, 40},
        {"second sync byte", 1, 0x00, kCheck12Lead, 0, 40},
        {"trailer CR", 38, 0x0A, kCheck18Lead, 0, 40},
        {"trailer LF", 39, 0x0D, kCheckVcg, 0, 40},
        {"unknown check type", -1, 0, 8, 0, 40},
        {"negative check type", -1, 0, -1, 0, 40},
        {"index past the buffers", -1, 0, kCheck12Lead, Buffers::kLength, 40},
        {"negative index", -1, 0, kCheck12Lead, -1, 40},
        {"short frame", -1, 0, kCheck12Lead, 0, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = good;
        // Works on a copy, so damage from one case does not carry over into the next.
        if (c.byte >= 0)
            frame[static_cast<size_t>(c.byte)] = c.value;
        Buffers b;
        EXPECT_EQ(DecodeAcqFrame(std::span<const uint8_t>(frame.data(), c.length), b.Channels(), c.index, c.checkType,
                                 nullptr),
                  kAcqFrameRefused);
        EXPECT_TRUE(b.Untouched());
    }
    // A missing buffer of a channel the check type writes refuses the whole frame.
    Buffers b;
    AcqChannels channels = b.Channels();
    // Channel 17 is the last of the six extra channels of the 18-lead type. The 16-lead type ends
    // at channel 15, so the same set of buffers is enough for it.
    channels.channel[17] = nullptr;
    EXPECT_EQ(DecodeAcqFrame(good, channels, 0, kCheck18Lead, nullptr), kAcqFrameRefused);
    EXPECT_TRUE(b.Untouched());
    EXPECT_EQ(DecodeAcqFrame(good, channels, 0, kCheck16Lead, nullptr), kAcqFrameDecoded) << "17 is not needed";
}

TEST(AcqFrame, StatusTagsSetClearOrKeepTheFlags)
{
    std::array<uint8_t, 16> flags{};
    // The lowest bit comes first: 0b10000101 sets flags 0, 2 and 7, and 0b01000001 from the second
    // byte sets flags 8 and 14.
    UnpackBitFlags(0b1000'0101, 0b0100'0001, flags);
    EXPECT_EQ(flags, (std::array<uint8_t, 16>{1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}));

    AcqStatusFlags status;
    FrameValues f = Leads(0, 0);
    f.leadOffTag = 'F';
    f.leadOff = {0x03, 0x80};
    // 0x57 is 'W', the first code above 'V', so it tests the edge of the range that lets the
    // overflow bits through.
    f.overflowTag = 0x57;
    f.overflow = {0x01, 0x20};
    ApplyAcqStatus(EncodeFrame(f), status);
    EXPECT_EQ(status.leadOff[0], 1);
    EXPECT_EQ(status.leadOff[1], 1);
    EXPECT_EQ(status.leadOff[15], 1);
    EXPECT_EQ(status.overflow[0], 1);
    EXPECT_EQ(status.overflow[13], 1);

    f.leadOffTag = 0;     // keeps the lead-off flags
    f.overflowTag = 'V';  // not above 'V': keeps the overflow flags
    f.leadOff = {0, 0};
    f.overflow = {0, 0};
    // The data bytes are now zero, so if either tag were taken as valid its flags would drop to 0
    // and differ from this copy.
    const AcqStatusFlags before = status;
    ApplyAcqStatus(EncodeFrame(f), status);
    EXPECT_EQ(status.leadOff, before.leadOff);
    EXPECT_EQ(status.overflow, before.overflow);

    f.leadOffTag = 'Z';
    // All data bits are set here, which proves that 'Z' clears the flags whatever the data bytes
    // say.
    f.leadOff = {0xFF, 0xFF};
    ApplyAcqStatus(EncodeFrame(f), status);
    EXPECT_EQ(status.leadOff, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(status.overflow, before.overflow) << "'Z' clears the lead-off flags only";
}

// A block cut from a stream of good frames, with bytes lost or garbled as each case says.
std::array<uint8_t, kAcqBlockBytes> Block(std::vector<uint8_t> stream, int skipFirst)
{
    // The stream must hold at least skipFirst + kAcqBlockBytes bytes, because copy_n does not
    // check its source.
    std::array<uint8_t, kAcqBlockBytes> block{};
    std::copy_n(stream.begin() + skipFirst, kAcqBlockBytes, block.begin());
    return block;
}

std::vector<uint8_t> Stream(int frames)
{
    std::vector<FrameValues> values;
    // Samples differ from frame to frame, so the stream is not one repeated pattern.
    for (int n = 0; n < frames; ++n)
        values.push_back(Leads(static_cast<int16_t>(n * 37), static_cast<int16_t>(-n), {static_cast<int16_t>(n)}));
    return acqbox::FrameStream(values);
}

TEST(AcqFrame, NextFrameStartAfterABlockThatLostItsAlignment)
{
    // 44 frames of 40 bytes make 1760 bytes, enough for an 800-byte block at each offset used
    // below, even after one byte is erased.
    const std::vector<uint8_t> stream = Stream(44);
    // Aligned: the next block starts on a frame.
    EXPECT_EQ(NextAcqFrameStart(Block(stream, 0)), 800);
    // Shifted by d bytes: the frame at 800 - d continues after the block.
    for (int d : {1, 2, 17, 38, 39}) {
        SCOPED_TRACE(d);
        // Skipping d bytes moves each frame start forward by d. For d = 17 the last start inside
        // the block is 783; skipping 40 - 17 = 23 bytes instead puts it at 777.
        EXPECT_EQ(NextAcqFrameStart(Block(stream, d)), 800 - d);
        EXPECT_EQ(NextAcqFrameStart(Block(stream, 40 - d)), 760 + d);
    }
    // A byte lost inside the block's last frame: the next frame starts at 799, right after its
    // (shifted) trailer.
    {
        std::vector<uint8_t> lost = stream;
        // Byte 770 lies in the frame at 760..799. Without it that frame is 39 bytes long, so the
        // following one begins at 799.
        lost.erase(lost.begin() + 770);
        EXPECT_EQ(NextAcqFrameStart(Block(lost, 0)), 799);
    }
    // A byte lost in the middle of the block.
    {
        std::vector<uint8_t> lost = stream;
        // Byte 333 belongs to the frame at 320..359. The frames after it all move down by one, so
        // the block's last whole frame ends at 798.
        lost.erase(lost.begin() + 333);
        EXPECT_EQ(NextAcqFrameStart(Block(lost, 0)), 799);
    }
    // A garbled last frame on an aligned stream keeps the alignment.
    {
        auto block = Block(stream, 0);
        // Only the last frame's trailer is spoiled; the frames before it still sit at multiples of
        // 40, which must outweigh the one bad frame.
        block[798] = 0;
        block[799] = 0;
        EXPECT_EQ(NextAcqFrameStart(block), 800);
    }
    // Noise.
    std::array<uint8_t, kAcqBlockBytes> noise{};
    for (size_t k = 0; k < noise.size(); ++k)
        noise[k] = static_cast<uint8_t>(k * 131 + 7);
    // With no frame to align on, the answer is the block's end, the same as for an aligned block.
    EXPECT_EQ(NextAcqFrameStart(noise), 800);
}

// The expected bytes pin down the packing. For {3, 2, 4, 1} the second byte is 3 << 5 | 4 << 2 | 1
// = 0x71, and the third is 0x10 | 2 = 0x12, so three indices share one byte and the time constant
// sits in the other.
TEST(AcqCommandBuilder, PacksTheFourFilterIndices)
{
    struct Case {
        const char* what;
        AcqFilterIndices filters;
        AcqCommand expected;
    } cases[] = {
        {"start (all 0)", {0, 0, 0, 0}, kAcqStartCommand},
        {"0.80 Hz, 150 Hz, 50 Hz", {3, 2, 4, 1}, {0xAA, 0x71, 0x12, 0x00, 0x55}},
        {"configured defaults", {2, 2, 5, 1}, {0xAA, 0x55, 0x12, 0x00, 0x55}},
        {"0.02 Hz, 25 Hz, 60 Hz", {0, 1, 0, 2}, {0xAA, 0x02, 0x11, 0x00, 0x55}},
    };
    for (const auto& c : cases) {
        const auto command = BuildAcqCommand(c.filters);
        // The builder returns an empty result for bad indices, so this must hold before the
        // command is dereferenced.
        ASSERT_TRUE(command) << c.what;
        EXPECT_EQ(*command, c.expected) << c.what;
    }
    EXPECT_EQ(kAcqStartCommand, (AcqCommand{0xAA, 0x00, 0x10, 0x00, 0x55}));
    // The menu's 0.80 Hz choice gives the indices of the second case.
    EXPECT_EQ(kAcqHighPassChoices[5].step, 3);
    EXPECT_EQ(kAcqHighPassChoices[5].timeConstant, 2);
    EXPECT_EQ(kAcqLowPassHz[4], 150);
    EXPECT_EQ(kAcqNotchHz[1], 50);
    // An index outside its table would spill into the neighbouring field.
    for (const AcqFilterIndices bad : {AcqFilterIndices{4, 0, 0, 0}, AcqFilterIndices{0, 3, 0, 0},
                                       AcqFilterIndices{0, 0, 6, 0}, AcqFilterIndices{0, 0, 0, 3},
                                       AcqFilterIndices{-1, 0, 0, 0}})
        EXPECT_FALSE(BuildAcqCommand(bad));
}

}  // namespace
}  // namespace workstation
