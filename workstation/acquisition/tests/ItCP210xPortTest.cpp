// The box's port against the box simulator on a pseudo-terminal: the adapter search, the line
// settings and the start command, block reads, a real recording decoded sample for sample, a
// dropped byte, an unplugged box, and the serial port list.
#include <WorkstationAcquisition/ComPortList.h>
#include <WorkstationAcquisition/ItCP210xPort.h>

#include <AcqBoxSimulator.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace workstation {
namespace {

using acqbox::Box;
using acqbox::FrameValues;

constexpr int kBoxCom = 93;  // QUENTA_COM93 maps to the simulator's pseudo-terminal

std::vector<uint8_t> Bytes(const std::vector<FrameValues>& frames)
{
    return acqbox::FrameStream(frames);
}

// Frames whose samples tell their own number.
std::vector<FrameValues> NumberedFrames(int count)
{
    std::vector<FrameValues> frames(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        auto& f = frames[static_cast<size_t>(n)];
        f.leads[0] = static_cast<int16_t>(n);
        f.leads[1] = static_cast<int16_t>(-n);
        for (size_t k = 2; k < 8; ++k)
            f.leads[k] = static_cast<int16_t>(n * static_cast<int>(k));
    }
    return frames;
}

// Reads blocks until `blocks` have been read or nothing comes for a while; calls `onBlock` with
// each.
template <typename OnBlock>
int ReadBlocks(CItCP210xPort& port, int blocks, OnBlock onBlock)
{
    std::array<uint8_t, kAcqBlockBytes> block{};
    int read = 0, idle = 0;
    // Gives up after 500 empty polls in a row, about one second at 2 ms each. The count restarts
    // with each block, so a slow but steady stream is read to its end.
    while (read < blocks && idle < 500) {
        const int result = port.ReadPending(block);
        // A failed port ends the loop at once; the caller sees it as fewer blocks than it asked
        // for.
        if (result == kAcqPortFailed)
            break;
        if (result == kAcqBlockNotYet) {
            ++idle;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        idle = 0;
        ++read;
        onBlock(block);
    }
    return read;
}

// Follows one port through its whole life: no number before opening, the number and line settings
// once open, then a filter command, and a refused write after closing.
TEST(AcqPort, OpensTheAdapterAt1MbaudAndSendsOnlyTheStartCommand)
{
    Box box(kBoxCom);
    ASSERT_TRUE(box.Ready());
    CItCP210xPort port;
    EXPECT_EQ(port.ComNumber(), -1);
    ASSERT_NE(port.Open(), 0);
    EXPECT_EQ(port.ComNumber(), kBoxCom);
    EXPECT_NE(port.OpenResult(), 0);

    const auto line = box.Line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->baud, 1000000u);
    EXPECT_EQ(line->dataBits, 8);
    EXPECT_FALSE(line->parity);
    EXPECT_EQ(line->stopBits, 1);
    EXPECT_EQ(box.Receive(kAcqCommandBytes), std::vector<uint8_t>(kAcqStartCommand.begin(), kAcqStartCommand.end()));
    EXPECT_NE(port.Open(), 0) << "an open port stays open";
    // Checked after the second Open, so it also shows that opening an open port does not send the
    // start command again.
    EXPECT_TRUE(box.Receive(1, 200).empty()) << "nothing but the start command";

    // The indices are within their tables, so the builder returns a command and the dereference
    // holds.
    const AcqCommand filters = *BuildAcqCommand({3, 2, 4, 1});
    EXPECT_EQ(port.WriteCommand(filters), AcqCommandWrite::Written);
    EXPECT_EQ(box.Receive(kAcqCommandBytes), std::vector<uint8_t>(filters.begin(), filters.end()));

    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(port.OpenResult(), 0);
    EXPECT_EQ(port.WriteCommand(filters), AcqCommandWrite::NotOpen);
}

// A block is handed over whole or not at all. With 799 bytes waiting the port must leave them in
// place, or the next block would start in the middle of a frame.
TEST(AcqPort, ReadsOnlyWholeBlocksOf800Bytes)
{
    Box box(kBoxCom);
    CItCP210xPort port;
    ASSERT_NE(port.Open(), 0);
    const std::vector<uint8_t> stream = Bytes(NumberedFrames(40));

    box.Send(std::span<const uint8_t>(stream.data(), 799));
    ASSERT_TRUE(box.WaitUntilWaiting(799));
    std::array<uint8_t, kAcqBlockBytes> block{};
    EXPECT_EQ(port.ReadPending(block), kAcqBlockNotYet);
    EXPECT_EQ(box.WaitingAtWorkstation(), 799) << "nothing read";

    // 799 + 801 = 1600 bytes, exactly two blocks. Two reads must return them in order, with 800
    // bytes still waiting in between.
    box.Send(std::span<const uint8_t>(stream.data() + 799, 801));
    ASSERT_TRUE(box.WaitUntilWaiting(1600));
    ASSERT_EQ(port.ReadPending(block), kAcqBlockRead);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), stream.begin()));
    EXPECT_EQ(box.WaitingAtWorkstation(), 800);
    ASSERT_EQ(port.ReadPending(block), kAcqBlockRead);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), stream.begin() + 800));
}

// The channels each check type should hold for one frame, worked out here from the box's
// definitions: -1 marks a channel the type does not write.
std::array<int32_t, kAcqChannelCount> Expected(const FrameValues& f, int checkType, const AcqExtraLeadPicks* picks)
{
    std::array<int32_t, kAcqChannelCount> out;
    // The fill value is -65537, which no 16-bit sample can equal; a plain -1 could be a genuine
    // reading. The caller recognises unwritten channels by a value below -32768.
    out.fill(-1 - 65536);
    // Wraps a 32-bit result to 16 bits, as the decoder does when a difference overflows.
    auto w = [](int32_t v) { return static_cast<int32_t>(static_cast<int16_t>(v)); };
    const int32_t I = f.leads[0], II = f.leads[1];
    auto v = [&](int k) { return static_cast<int32_t>(f.leads[static_cast<size_t>(k + 1)]); };  // V1..V6
    auto e = [&](int k) { return static_cast<int32_t>(f.extra[static_cast<size_t>(k)]); };
    if (checkType == 6) {
        out[0] = w(v(1) - v(2));
        out[1] = w(v(3) - v(4));
        out[2] = w(v(5) - v(6));
        return out;
    }
    if (checkType == 7) {
        out[0] = II;
        return out;
    }
    out[0] = I;
    out[1] = II;
    for (int k = 1; k <= 6; ++k)
        out[static_cast<size_t>(5 + k)] = v(k);
    // Returns before the frontal leads are derived, so channels 2 to 5 stay marked as unwritten
    // for this type.
    if (checkType == 5) {
        auto t = [&](double d) { return w(static_cast<int32_t>(std::trunc(d))); };
        out[12] = t(v(3) * 0.171 - v(1) * 0.781 + v(4) * 0.61);
        out[13] = t((2.0 * II - I) * 0.21833333333333335 + v(5) * 0.345 - v(6));
        out[14] = t(v(4) * 0.133 - (v(2) * 0.374 + v(1) * 0.264 + v(3) * 0.231) + v(5) * 0.736);
        return out;
    }
    out[2] = w(II - I);
    out[3] = w(-static_cast<int32_t>(std::floor((I + II) / 2.0)));
    // The floor matches an arithmetic right shift for negative sums: for -3 both give -2, while
    // integer division would give -1.
    out[4] = w(I - static_cast<int32_t>(std::floor(II / 2.0)));
    out[5] = w(II - static_cast<int32_t>(std::floor(I / 2.0)));
    // Number of extra channels for check types 0 to 4. Types 5 to 7 have returned by now, so the
    // index stays inside the array.
    const int extras[] = {0, 3, 3, 4, 6};
    for (int k = 0; k < extras[checkType]; ++k) {
        int input = k;
        if (checkType == 1 && picks) {
            const int lead = (*picks)[static_cast<size_t>(k)];
            // Lead 16 selects input 4; lead 12 and anything outside 13..17 select input 0.
            input = lead >= 13 && lead <= 17 ? lead - 12 : 0;
        }
        out[static_cast<size_t>(12 + k)] = e(input);
    }
    return out;
}

// Sends a recording through the simulated box and the port, decodes each frame once per check
// type, and compares the outcome with Expected, which computes the channels separately from the
// decoder. An error in the transfer, the order or the arithmetic therefore shows as a mismatch.
TEST(AcqPort, TenSecondsOfARealRecordingDecodeSampleExactForEveryCheckType)
{
    std::vector<FrameValues> frames;
    std::string error;
    ASSERT_TRUE(acqbox::FramesFromRecord(std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", 10.0,
                                         &frames, &error))
        << error;
    // Ten seconds give 10000 frames, that is 1000 samples a second and 500 blocks of 20 frames.
    ASSERT_EQ(frames.size(), 10000u);

    constexpr int kTypes = 8;
    const AcqExtraLeadPicks picks{16, 13, 14};
    const int samples = static_cast<int>(frames.size());
    // One vector per pair of check type and channel, at position t * kAcqChannelCount + k. The
    // fill 0x7777 marks samples that were not written.
    std::vector<std::vector<int16_t>> store(kTypes * kAcqChannelCount, std::vector<int16_t>(frames.size(), 0x7777));
    AcqChannels channels[kTypes];
    for (int t = 0; t < kTypes; ++t) {
        for (int k = 0; k < kAcqChannelCount; ++k)
            channels[t].channel[static_cast<size_t>(k)] = store[static_cast<size_t>(t * kAcqChannelCount + k)].data();
        channels[t].length = samples;
    }

    Box box(kBoxCom);
    CItCP210xPort port;
    ASSERT_NE(port.Open(), 0);
    // Takes the start command out of the simulator's input before the samples are streamed.
    box.Receive(kAcqCommandBytes);
    box.Stream(Bytes(frames));
    int index = 0, refused = 0;
    const int blocks = ReadBlocks(port, samples / kAcqFramesPerBlock, [&](const auto& block) {
        // The sample index runs on across blocks, so frame n of the recording lands at position n
        // of each buffer.
        for (int n = 0; n < kAcqFramesPerBlock; ++n, ++index) {
            const auto frame = std::span<const uint8_t>(block).subspan(static_cast<size_t>(n * kAcqFrameBytes), kAcqFrameBytes);
            for (int t = 0; t < kTypes; ++t)
                if (DecodeAcqFrame(frame, channels[t], index, t, t == 1 ? &picks : nullptr) != kAcqFrameDecoded)
                    ++refused;
        }
    });
    ASSERT_EQ(blocks, samples / kAcqFramesPerBlock);
    EXPECT_EQ(refused, 0);

    for (int t = 0; t < kTypes; ++t) {
        int mismatches = 0;
        // Stops after about five mismatches per check type, so that a systematic error does not
        // flood the log.
        for (int n = 0; n < samples && mismatches < 5; ++n) {
            const auto expected = Expected(frames[static_cast<size_t>(n)], t, t == 1 ? &picks : nullptr);
            for (int k = 0; k < kAcqChannelCount; ++k) {
                const int16_t got = store[static_cast<size_t>(t * kAcqChannelCount + k)][static_cast<size_t>(n)];
                const int32_t want = expected[static_cast<size_t>(k)] < -32768 ? 0x7777 : expected[static_cast<size_t>(k)];
                if (got != want) {
                    ADD_FAILURE() << "check type " << t << ", sample " << n << ", channel " << k << ": " << got
                                  << " instead of " << want;
                    ++mismatches;
                }
            }
        }
    }
    // The record's extra inputs are really carried: vx on E0 differs from zero.
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const FrameValues& f) { return f.extra[0] != 0; }));
}

// Removes one byte from a stream of 1200 numbered frames and checks that the port finds its
// alignment again: the frames must arrive in order, without repeats, and with no more than 20
// missing up to the last one read.
TEST(AcqPort, AByteDroppedMidStreamCostsAtMostOneBlock)
{
    constexpr int kFrames = 60 * kAcqFramesPerBlock;
    const std::vector<FrameValues> frames = NumberedFrames(kFrames);
    std::vector<uint8_t> stream = Bytes(frames);
    // The positions hit different places: byte 5933 is in the middle of a block, 7990 in a block's
    // last frame, and 2401 is the second sync byte of a block's first frame.
    for (const size_t dropAt : {size_t{7 * 800 + 333}, size_t{9 * 800 + 790}, size_t{3 * 800 + 1}}) {
        SCOPED_TRACE(dropAt);
        std::vector<uint8_t> damaged = stream;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(dropAt));

        Box box(kBoxCom);
        CItCP210xPort port;
        ASSERT_NE(port.Open(), 0);
        box.Receive(kAcqCommandBytes);
        box.Stream(damaged);
        std::vector<int> decoded;
        // One sample per channel is enough, because each frame is decoded to index 0 and checked
        // before the next overwrites it.
        std::vector<int16_t> buffers(kAcqChannelCount, 0);
        AcqChannels channels;
        for (int k = 0; k < kAcqChannelCount; ++k)
            channels.channel[static_cast<size_t>(k)] = &buffers[static_cast<size_t>(k)];
        channels.length = 1;
        // The shortened stream holds 47999 bytes, so a sixtieth whole block cannot arrive and the
        // reading ends through the idle limit.
        ReadBlocks(port, kFrames / kAcqFramesPerBlock, [&](const auto& block) {
            for (int n = 0; n < kAcqFramesPerBlock; ++n) {
                const auto frame = std::span<const uint8_t>(block).subspan(static_cast<size_t>(n * kAcqFrameBytes), kAcqFrameBytes);
                // The damaged frame, and those cut at a wrong offset until the port has realigned,
                // are refused here and simply skipped.
                if (DecodeAcqFrame(frame, channels, 0, kCheck12Lead, nullptr) != kAcqFrameDecoded)
                    continue;
                const int number = buffers[0];
                // A failing ASSERT leaves only this lambda, so reading goes on; it still keeps a
                // wrong number from indexing frames.
                ASSERT_GE(number, 0);
                ASSERT_LT(number, kFrames);
                const auto& f = frames[static_cast<size_t>(number)];
                EXPECT_EQ(buffers[1], f.leads[1]);
                EXPECT_EQ(buffers[11], f.leads[7]);
                decoded.push_back(number);
            }
        });
        ASSERT_FALSE(decoded.empty());
        EXPECT_TRUE(std::is_sorted(decoded.begin(), decoded.end()));
        EXPECT_EQ(std::adjacent_find(decoded.begin(), decoded.end()), decoded.end()) << "no frame twice";
        // Every frame up to the last one read arrives, but for at most one block's worth.
        const int last = decoded.back();
        // Allows for the tail: the last block stays incomplete and up to one more may be lost, so
        // the last number must be at least 1160.
        EXPECT_GE(last, kFrames - 2 * kAcqFramesPerBlock);
        EXPECT_GE(static_cast<int>(decoded.size()), last + 1 - kAcqFramesPerBlock);
        // Dividing the byte position by the frame size gives the frame that lost the byte, for
        // example 5933 / 40 = 148.
        EXPECT_TRUE(std::find(decoded.begin(), decoded.end(), static_cast<int>(dropAt / kAcqFrameBytes)) == decoded.end())
            << "the damaged frame is refused";
    }
}

// A failed read must also close the port: OpenResult drops to 0, later reads fail as well, and a
// new Open starts a fresh search.
TEST(AcqPort, UnpluggingTheBoxFailsTheReadAndClosesThePort)
{
    Box box(kBoxCom);
    CItCP210xPort port;
    ASSERT_NE(port.Open(), 0);
    box.Unplug();
    std::array<uint8_t, kAcqBlockBytes> block{};
    EXPECT_EQ(port.ReadPending(block), kAcqPortFailed);
    EXPECT_EQ(port.OpenResult(), 0);
    EXPECT_EQ(port.ReadPending(block), kAcqPortFailed) << "no reading until the next open";

    // A box plugged in again is found and opened anew.
    Box again(kBoxCom + 1);
    // The new box has another COM number, so finding it shows that the port searched again instead
    // of reusing the old number.
    ASSERT_NE(port.Open(), 0);
    EXPECT_EQ(port.ComNumber(), kBoxCom + 1);
}

// Each block sets up its own simulated boxes, which are destroyed at its end so that the next
// search does not meet them.
TEST(AcqPort, TheSearchTakesOnlyTheBridgeWithAShortSerialAndTheLowestNumber)
{
    {
        // A serial of 63 characters is one too long, so the search must pass over this adapter
        // although nothing else about it differs.
        Box box(kBoxCom, std::string(63, 'S'));
        CItCP210xPort port;
        EXPECT_EQ(port.FindAdapterPort(), -1);
        EXPECT_EQ(port.Open(), 0);
        EXPECT_EQ(port.ComNumber(), -1);
        EXPECT_TRUE(box.Receive(1, 200).empty());
        // The line speed is compared as well, since opening the port and setting it up could leave
        // traces even if no byte was sent.
        EXPECT_NE(box.Line()->baud, 1000000u) << "the port was not touched";
    }
    {
        Box box(kBoxCom);
        ::setenv("QUENTA_COM93_USB", "0403:6001:A1", 1);  // another USB-serial bridge
        // The value set above replaces an earlier one and must be in place before the search runs.
        CItCP210xPort port;
        EXPECT_EQ(port.Open(), 0);
        EXPECT_TRUE(box.Receive(1, 200).empty());
        EXPECT_NE(box.Line()->baud, 1000000u);
    }
    {
        Box higher(kBoxCom + 2, std::string(62, 'S'));
        // Created second but with the lower number, so the result cannot come from the order of
        // creation.
        Box lower(kBoxCom + 1);
        CItCP210xPort port;
        EXPECT_EQ(port.FindAdapterPort(), kBoxCom + 1);
    }
}

// This listing appends to the caller's vector. A missing port directory returns kNoPortList and
// leaves the names alone, whereas an empty directory counts as a valid list.
TEST(ComPortList, ListsComNamesOrNothingWithoutAPortList)
{
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/acq-ports-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path empty(pattern);
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(EnumSerialPorts(names, empty / "missing"), kNoPortList);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    {
        Box box(kBoxCom);
        Box other(7);
        // The result 3 is the size of the whole vector, the name already there included, not the
        // two ports found. COM7 comes before COM93 although its box was created later.
        EXPECT_EQ(EnumSerialPorts(names, empty), 3);
        EXPECT_EQ(names, (std::vector<std::string>{"kept", "COM7", "COM93"}));
    }
    std::filesystem::remove_all(empty);
    names.clear();
    EXPECT_GE(EnumSerialPorts(names), 0) << "the machine's own list can be had";
}

}  // namespace
}  // namespace workstation
