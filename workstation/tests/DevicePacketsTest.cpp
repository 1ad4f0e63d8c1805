// The device packet receiver without a network: the reply, the command-packet decoder, and the
// receive-buffer table fed by a scripted socket library and a scripted serial port, including
// hostile streams and a randomised run.
#include "DevicePacketSupport.h"

#include <WorkstationBackend/DevicePackets.h>

#include <LinkSerial.h>
#include <LinkSocket.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace workstation {
namespace {

using test::Bytes;
using test::CommandData;
using test::CommandFrame;
using test::Compress;
using test::Frame;
using test::MessageLog;
using test::Pattern;
using test::RecordFrame;

// A socket library whose sockets deliver scripted bytes: each Recv gives at most the next chunk
// size (when chunks are scripted), and -1 once the bytes are used up (the peer closed or reset).
class ScriptedWs final : public IWs2_32 {
public:
    // Call this once per socket, before its first Recv: the bytes and chunks are replaced, but the
    // read position is not rewound.
    void Script(int socket, Bytes bytes, std::vector<size_t> chunks = {})
    {
        std::lock_guard guard(lock_);
        Stream& s = streams_[socket];
        // The stream is filled in place because its atomic member makes it neither copyable nor
        // movable.
        s.bytes = std::move(bytes);
        s.chunks.assign(chunks.begin(), chunks.end());
    }
    // A copy of the bytes sent to the socket so far. A socket that was never answered gets an
    // empty entry, so its size compares as 0.
    Bytes Sent(int socket)
    {
        std::lock_guard guard(lock_);
        return sent_[socket];
    }
    bool Overlapped() const { return overlapped_.load(); }

    void Release() override {}
    int Startup(int, int) override { return 0; }
    int Cleanup() override { return 0; }
    ISocket* CreateSocket(int, SocketEventCallback) override { return nullptr; }
    int GetLocalAddresses(char*, int) override { return 0; }

    // Gives the smallest of what is left, what is asked and what remains of the front chunk. Asked
    // for 8 bytes, a front chunk of 3 gives 3 and is dropped; a front chunk of 1000 gives 8 and
    // keeps 992 for later calls. When the chunks run out, a read is limited by the length and the
    // bytes left.
    int Recv(int socket, uint8_t* buffer, int length) override
    {
        Stream* s;
        {
            std::lock_guard guard(lock_);
            // The pointer stays valid after the lock is released: a map does not move its nodes
            // when other sockets are added.
            s = &streams_[socket];
        }
        // The count is raised outside the lock. Inside it, the mutex would put overlapping calls
        // in a row and hide the very thing being looked for.
        if (s->inRecv.fetch_add(1) != 0)
            overlapped_ = true;  // two steps of one connection at the same time
        // Gives other threads a chance to enter while the count is raised, so that a missing guard
        // in the table is more likely to show.
        std::this_thread::yield();
        int n;
        {
            std::lock_guard guard(lock_);
            const size_t left = s->bytes.size() - s->pos;
            size_t take = std::min(left, static_cast<size_t>(length));
            if (!s->chunks.empty()) {
                take = std::min(take, s->chunks.front());
                s->chunks.front() -= take;
                if (s->chunks.front() == 0)
                    s->chunks.pop_front();
            }
            // The call that takes the last byte still returns a positive count; the call after it
            // returns -1.
            if (left == 0) {
                n = -1;
            } else {
                std::copy_n(s->bytes.begin() + static_cast<long>(s->pos), take, buffer);
                s->pos += take;
                n = static_cast<int>(take);
            }
        }
        s->inRecv.fetch_sub(1);
        return n;
    }

    int Send(int socket, const uint8_t* buffer, int length) override
    {
        std::lock_guard guard(lock_);
        // Replies are joined in the order sent, so a test can compare the whole answer stream at
        // once.
        sent_[socket].insert(sent_[socket].end(), buffer, buffer + length);
        return length;
    }

private:
    struct Stream {
        Bytes bytes;
        size_t pos = 0;
        std::deque<size_t> chunks;
        std::atomic<int> inRecv{0};
    };
    std::mutex lock_;
    std::map<int, Stream> streams_;
    std::map<int, Bytes> sent_;
    std::atomic<bool> overlapped_{false};
};

// Runs read steps until the connection's entry is removed; returns the number of steps.
int RunToEnd(CRecvBufferTable& table, const platform::WindowPoster& window, int socket)
{
    // The count starts at 1, so the step that reports the end is included. The limit turns a
    // connection that never ends into a failure instead of a hang.
    for (int steps = 1; steps < 1000000; ++steps) {
        if (table.Process(window, socket) < 0)
            return steps;
    }
    ADD_FAILURE() << "the connection never ended";
    return -1;
}

// Turns the built reply into a Bytes value, so that replies can be joined and compared with what a
// socket was sent.
Bytes Reply(uint32_t typeWord, uint8_t firstByte, uint8_t code)
{
    const auto reply = BuildReply(typeWord, firstByte, code);
    return Bytes(reply.begin(), reply.end());
}

// --- reply and decoder ---------------------------------------------------------------------

TEST(DeviceReply, ResetReplyIsByteExact)
{
    // Length 16 and the type word come first, low byte first. The bytes outside the checksum add
    // up to 0x10 + 1 + 1 + 0x41 + 1 = 0x54, and 0xFFFF - 0x54 = 0xFFAB, stored as AB FF.
    EXPECT_EQ(Reply(0x01010000, 0, kReplyReset),
              (Bytes{0x10, 0, 0, 0, 0x00, 0x00, 0x01, 0x01, 0x00, 0x41, 0xAB, 0xFF, 0x01, 0, 0, 0}));
}

TEST(DeviceReply, ChecksumCompletesTheFoldedByteSum)
{
    // Folding the byte sum (checksum field left out) and adding the checksum gives all ones.
    struct Case {
        uint32_t typeWord;
        uint8_t firstByte;
        uint8_t code;
    };
    // The cases include the largest type word and first byte, to drive the byte sum up.
    for (const Case& c : {Case{0x01010000, 0, kReplyReset}, Case{0x01010000, 0x5A, kReplyEcgData},
                          Case{0xFFFFFFFF, 0xFF, kReplyEcgData}, Case{0x7F3E2D1C, 0x80, kReplyReset}}) {
        const auto reply = BuildReply(c.typeWord, c.firstByte, c.code);
        EXPECT_EQ(reply[8], c.firstByte);
        EXPECT_EQ(reply[9], c.code);
        uint32_t sum = 0;
        for (size_t i = 0; i < reply.size(); ++i)
            if (i != 10 && i != 11)
                sum += reply[i];
        // Adds the carries above bit 15 back in, twice because the first addition can carry again:
        // 0x1FFFF becomes 0x10000, then 1.
        auto fold = [](uint32_t v) {
            v = (v >> 16) + (v & 0xFFFF);
            return (v + (v >> 16)) & 0xFFFF;
        };
        EXPECT_EQ(fold(fold(sum) + static_cast<uint32_t>(reply[10] | reply[11] << 8)), 0xFFFFu);
        // Computing the checksum again over the finished reply, with its checksum bytes now filled
        // in, must give the stored value.
        EXPECT_EQ(ReplyChecksum(reply), static_cast<uint16_t>(reply[10] | reply[11] << 8));
    }
}

TEST(DeviceDecoder, CommandPacketsByKind)
{
    const Bytes payload = Pattern(5000, 3);
    const Bytes prefix = test::DevicePrefix();
    Bytes plainRecord = prefix;
    plainRecord.insert(plainRecord.end(), payload.begin(), payload.end());

    // A changed byte in the middle leaves the size as it was, so the damage can be noticed only by
    // inflating the stream.
    Bytes corrupt = Compress(payload);
    corrupt[corrupt.size() / 2] ^= 0x5A;
    Bytes truncated = Compress(payload);
    // A zlib stream ends in a 4-byte check value, so cutting 6 bytes also removes the last 2 bytes
    // of the compressed data.
    truncated.resize(truncated.size() - 6);
    Bytes trailing = Compress(payload);
    trailing.push_back(0x99);  // after the end of the stream: ignored
    Bytes shortHeader = CommandData(1, kCommandEcgData, 0, {});
    // Leaves 395 bytes, one short of the header that command 7 needs. A reset gets by with four
    // bytes, as the cases below show.
    shortHeader.pop_back();

    struct Case {
        const char* name;
        Bytes data;
        int result;
        Bytes record;  // expected record (kPacketRecord only)
    };
    // A refused packet breaks the packet rules; a bad payload is a well-formed command 7 whose
    // stream does not inflate. The receiver tells them apart: HostileStreams expects the
    // connection to end after the first and to go on after the second. An empty payload is a valid
    // 32-byte record when copied, but bad when the flag is 1.
    const Case cases[] = {
        {"reset", CommandData(0x21, kCommandReset, 0, {}), kPacketReset, {}},
        {"reset needs only four bytes", Bytes{0x21, kCommandReset, 0, 0}, kPacketReset, {}},
        {"three bytes", Bytes{0x21, kCommandReset, 0}, kPacketRefused, {}},
        {"copied payload", CommandData(1, kCommandEcgData, 0, payload), kPacketRecord, plainRecord},
        {"flag other than 1 copies", CommandData(1, kCommandEcgData, 2, payload), kPacketRecord, plainRecord},
        {"inflated payload", CommandData(1, kCommandEcgData, 1, Compress(payload)), kPacketRecord, plainRecord},
        {"empty payload", CommandData(1, kCommandEcgData, 0, {}), kPacketRecord, prefix},
        {"stream with trailing bytes", CommandData(1, kCommandEcgData, 1, trailing), kPacketRecord, plainRecord},
        {"command 7 short of its header", shortHeader, kPacketRefused, {}},
        {"unknown command", CommandData(1, 9, 0, payload), kPacketRefused, {}},
        {"corrupt stream", CommandData(1, kCommandEcgData, 1, corrupt), kPacketBadPayload, {}},
        {"truncated stream", CommandData(1, kCommandEcgData, 1, truncated), kPacketBadPayload, {}},
        {"no stream at all", CommandData(1, kCommandEcgData, 1, {}), kPacketBadPayload, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPacket packet = DecodeNetworkPacket(c.data.data(), c.data.size());
        EXPECT_EQ(packet.result, c.result);
        if (c.result == kPacketRecord) {
            ASSERT_TRUE(packet.record);
            // The raw pointer moves from the packet to a shared pointer that frees it with
            // FreeDeviceRecordMessage, so Content() can be used and nothing leaks if a check
            // fails.
            test::Posted posted{0, 0, std::shared_ptr<DeviceRecordMessage>(packet.record.release(), FreeDeviceRecordMessage)};
            EXPECT_EQ(posted.Content(), c.record);
            EXPECT_EQ(posted.record->length, c.record.size());
        } else {
            EXPECT_FALSE(packet.record);
        }
    }
}

TEST(DeviceDecoder, InflationIsBoundedToTheLargestRecord)
{
    // Exactly the limit inflates; one byte more is refused whole.
    Bytes atLimit(kMaxInflatedPayload, 0);
    // The last byte differs from the zero fill, so the check below shows that the inflated data
    // reaches the very end of the record.
    atLimit.back() = 7;
    const Bytes exact = CommandData(1, kCommandEcgData, 1, Compress(atLimit));
    DecodedPacket packet = DecodeNetworkPacket(exact.data(), exact.size());
    ASSERT_EQ(packet.result, kPacketRecord);
    EXPECT_EQ(packet.record->length, kRecordPrefixBytes + kMaxInflatedPayload);
    EXPECT_EQ(packet.record->data[packet.record->length - 1], 7);
    // Frees the first record before the next decode, so two results of this size are not held
    // together.
    packet = {};

    atLimit.push_back(0);
    const Bytes overLong = CommandData(1, kCommandEcgData, 1, Compress(atLimit));
    packet = DecodeNetworkPacket(overLong.data(), overLong.size());
    EXPECT_EQ(packet.result, kPacketBadPayload);
    EXPECT_FALSE(packet.record);
}

// --- receive-buffer table over a scripted socket library -----------------------------------

TEST(RecvBufferTable, SplitPrefixThenARecordInThreeReads)
{
    // Declared before the table that is given its address, so it is destroyed after the table.
    ScriptedWs ws;
    CRecvBufferTable table(&ws);
    MessageLog log;
    const Bytes record = Pattern(1000, 1);
    ws.Script(5, RecordFrame(record), {3, 5, 300, 300, 400});

    // Prefix bytes only, and nothing posted until data arrives.
    EXPECT_EQ(table.Process(log.Poster(), 5), 3);
    // 3 + 5 bytes complete the prefix. A step returns the number of bytes it read, whether they
    // belong to the prefix or to the data.
    EXPECT_EQ(table.Process(log.Poster(), 5), 5);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(table.Process(log.Poster(), 5), 300);
    EXPECT_EQ(table.Process(log.Poster(), 5), 300);
    EXPECT_EQ(table.Process(log.Poster(), 5), 400);
    const auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 3u);
    // 300 and 600 of 1000 bytes give 30 and 60. The read that completes the record posts the
    // record itself, not a progress of 100.
    EXPECT_EQ(log.Progress(), (std::vector<intptr_t>{30, 60}));
    EXPECT_EQ(messages[2].message, kMsgNetDeviceRecord);
    EXPECT_EQ(messages[2].lParam, kDeviceRecordComplete);
    EXPECT_EQ(messages[2].record->length, 1000u);
    EXPECT_EQ(messages[2].Content(), record);
    for (const auto& m : messages)
        EXPECT_EQ(m.message, kMsgNetDeviceRecord);
    // The peer closes: the entry goes.
    EXPECT_EQ(table.SocketEntryCount(), 1u);
    // The script is used up, so Recv returns -1 and the step passes the end on to its caller.
    EXPECT_EQ(table.Process(log.Poster(), 5), -1);
    EXPECT_EQ(table.SocketEntryCount(), 0u);
}

TEST(RecvBufferTable, ReadsNothingOnANonBlockingEmptyPrefixWithoutLosingAlignment)
{
    // A receive that finds nothing inside a prefix keeps the bytes so far.
    ScriptedWs ws;
    CRecvBufferTable table(&ws);
    MessageLog log;
    const Bytes frame = RecordFrame(Pattern(10, 2), kTypeEcg1);
    ws.Script(9, Bytes(frame.begin(), frame.begin() + 3));
    EXPECT_EQ(table.Process(log.Poster(), 9), 3);
    // Three of the eight prefix bytes are in. An unfinished prefix is no reason to drop the entry,
    // which has to remember them for the next step.
    EXPECT_EQ(table.SocketEntryCount(), 1u);
}

TEST(RecvBufferTable, CommandPacketsAreAnsweredAndTheirRecordsPosted)
{
    ScriptedWs ws;
    CRecvBufferTable table(&ws);
    MessageLog log;
    const Bytes payload = Pattern(20000, 4);
    Bytes expected = test::DevicePrefix();
    expected.insert(expected.end(), payload.begin(), payload.end());

    // The three packets differ in type word or first byte, so a reply built from the wrong packet
    // would show in the comparison below.
    Bytes stream = CommandFrame(0x01010000, CommandData(0, kCommandReset, 0, {}));
    const Bytes compressed = CommandFrame(0x02020304, CommandData(0x11, kCommandEcgData, 1, Compress(payload)));
    const Bytes copied = CommandFrame(0x01010000, CommandData(0x12, kCommandEcgData, 0, payload));
    stream.insert(stream.end(), compressed.begin(), compressed.end());
    stream.insert(stream.end(), copied.begin(), copied.end());
    // No chunks are scripted, so each Recv gives all that is asked for while bytes last, and the
    // packets follow each other without a gap.
    ws.Script(3, stream);
    RunToEnd(table, log.Poster(), 3);

    const auto records = log.Records();
    // Three packets but two records: a reset is answered and posts nothing.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Content(), expected);
    EXPECT_EQ(records[0].record->length, 32 + payload.size());
    EXPECT_EQ(records[1].Content(), expected);
    Bytes replies = Reply(0x01010000, 0, kReplyReset);
    const Bytes second = Reply(0x02020304, 0x11, kReplyEcgData);
    const Bytes third = Reply(0x01010000, 0x12, kReplyEcgData);
    replies.insert(replies.end(), second.begin(), second.end());
    replies.insert(replies.end(), third.begin(), third.end());
    EXPECT_EQ(ws.Sent(3), replies);
    EXPECT_EQ(table.SocketEntryCount(), 0u);
}

// A prefix costs the peer 8 bytes: the memory held for a frame follows what arrived, not the length
// the prefix announces (else a few connections announcing 64 MiB each take the workstation's
// memory), and a record that arrives in many reads is still posted whole.
TEST(RecvBufferTable, RecordMemoryFollowsTheBytesThatArrived)
{
    ScriptedWs ws;
    CRecvBufferTable table(&ws);
    MessageLog log;
    // The prefix announces the largest allowed length, but 1000 bytes follow. The chunks make the
    // first step read the prefix alone and the second all of the data.
    ws.Script(4, Frame(kTypeEcg0, Pattern(1000, 3), kMaxFrameLength), {8, 1000});
    // The C library serves very large allocations with mmap and counts their bytes in hblkhd, so a
    // buffer of the announced length would show up here.
    const size_t mappedBefore = mallinfo2().hblkhd;
    EXPECT_EQ(table.Process(log.Poster(), 4), 8);
    EXPECT_EQ(table.Process(log.Poster(), 4), 1000);
    // 4 MiB of slack leaves room for a modest first buffer and unrelated allocations, yet is far
    // below the announced length.
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + (4u << 20)) << "the announced length was allocated up front";
    EXPECT_EQ(table.SocketEntryCount(), 1u);
    // The peer ends inside the record, so the 1000 bytes are dropped with the entry and no partial
    // record is posted.
    EXPECT_EQ(table.Process(log.Poster(), 4), -1);
    EXPECT_TRUE(log.Records().empty());

    // 300,000 bytes in reads of 7,000: the buffer grows past its first room several times.
    const Bytes record = Pattern(300000, 5);
    Bytes stream = RecordFrame(record, kTypeEcg1);
    const Bytes next = RecordFrame(Pattern(70000, 6));
    stream.insert(stream.end(), next.begin(), next.end());
    // The stream has 300,008 + 70,008 = 370,016 bytes; 52 whole chunks fall short, so one more is
    // added to cover the rest.
    ws.Script(6, stream, std::vector<size_t>(stream.size() / 7000 + 1, 7000));
    RunToEnd(table, log.Poster(), 6);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Content(), record);
    EXPECT_EQ(records[1].Content(), Pattern(70000, 6));
}

// Hostile and odd streams: each ends cleanly with the entry removed; what is posted and answered
// is exactly what the case names.
TEST(RecvBufferTable, HostileStreams)
{
    const Bytes good = Pattern(700, 9);
    const Bytes goodFrame = RecordFrame(good);
    // Appends a good record to show what became of the connection: the record arrives if the odd
    // packet was skipped, and never does if the connection was ended.
    auto then = [&](Bytes first) {
        first.insert(first.end(), goodFrame.begin(), goodFrame.end());
        return first;
    };
    Bytes corrupt = Compress(Pattern(3000, 5));
    corrupt[10] ^= 0xFF;
    const Bytes overLong = Compress(Bytes(kMaxInflatedPayload + 1, 0));
    // The 8-byte prefix and 392 of the 700 data bytes.
    const Bytes resetHalfway = Bytes(goodFrame.begin(), goodFrame.begin() + 400);

    struct Case {
        const char* name;
        Bytes stream;
        size_t records;       // records posted
        bool lastIsGood;      // the last record posted is `good`
        // Each answered packet adds 16 bytes.
        size_t replyBytes;    // bytes answered
    };
    // A command's length counts its 8-byte prefix and at least 4 data bytes must follow, so 7 and
    // 11 both end the connection. A stream that does not inflate is passed over by its length,
    // without a reply. An empty ECG0 frame is a record of its own, hence the count of 2.
    const Case cases[] = {
        {"length 0xFFFFFFFF", then(Frame(kTypeEcg0, {}, 0xFFFFFFFFu)), 0, false, 0},
        {"length above the limit", then(Frame(kTypeEcg1, {}, kMaxFrameLength + 1)), 0, false, 0},
        {"command length 0xFFFFFFFF", then(Frame(0x01010000, {}, 0xFFFFFFFFu)), 0, false, 0},
        {"command length 7", then(Frame(0x01010000, {}, 7)), 0, false, 0},
        {"command length 11 (three data bytes)", then(Frame(0x01010000, {0, 1, 0}, 11)), 0, false, 0},
        {"command 7 of 100 bytes", then(CommandFrame(0x01010000, Bytes(100, 0x07))), 0, false, 0},
        {"command 9", then(CommandFrame(0x01010000, CommandData(0, 9, 0, {}))), 0, false, 0},
        {"type word 5", then(Frame(5, Bytes(16, 0), 16)), 0, false, 0},
        {"type word 0 length 0", then(Frame(0, {}, 0)), 0, false, 0},
        {"corrupt zlib stream", then(CommandFrame(0x01010000, CommandData(1, 7, 1, corrupt))), 1, true, 0},
        {"over-long zlib stream", then(CommandFrame(0x01010000, CommandData(1, 7, 1, overLong))), 1, true, 0},
        {"JPEG skipped by its length", then(Frame(kTypeJpeg, Pattern(5000, 1), 5000)), 1, true, 0},
        {"XML skipped by its length", then(Frame(kTypeXml, Pattern(3, 1), 3)), 1, true, 0},
        {"empty JPEG", then(Frame(kTypeJpeg, {}, 0)), 1, true, 0},
        {"empty ECG0 record", then(Frame(kTypeEcg0, {}, 0)), 2, true, 0},
        {"peer resets mid-record", resetHalfway, 0, false, 0},
        {"peer resets mid-prefix", Bytes(goodFrame.begin(), goodFrame.begin() + 5), 0, false, 0},
        {"reset then a record", then(CommandFrame(0x01010000, Bytes{0, 1, 0, 0})), 1, true, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh library, table and log for each case keep leftovers of one stream out of the
        // next.
        ScriptedWs ws;
        CRecvBufferTable table(&ws);
        MessageLog log;
        // The small chunks cut prefixes and data at awkward places; after them reads are no longer
        // cut.
        ws.Script(7, c.stream, {1000, 1, 2, 3, 5000, 7});
        RunToEnd(table, log.Poster(), 7);
        const auto records = log.Records();
        EXPECT_EQ(records.size(), c.records);
        if (c.lastIsGood && !records.empty()) {
            EXPECT_EQ(records.back().Content(), good);
        }
        EXPECT_EQ(ws.Sent(7).size(), c.replyBytes);
        EXPECT_EQ(table.SocketEntryCount(), 0u);
        // Whole percents of an unfinished record stay below 100, since completion is told by
        // posting the record.
        for (intptr_t percent : log.Progress()) {
            EXPECT_GE(percent, 0);
            EXPECT_LT(percent, 100);
        }
    }
}

// Random streams: valid frames with random cuts, with flipped bytes, or followed by noise. Frames
// of undamaged streams arrive intact and in order; nothing crashes or reads out of bounds, and
// every stream ends with its entry removed.
TEST(RecvBufferTable, RandomisedStreams)
{
    // The fixed seed repeats the same numbers on each run, so the run number in a failure's trace
    // leads back to its stream.
    std::mt19937 random(20240611);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        Bytes stream;
        std::vector<Bytes> expected;  // record contents of the undamaged frames
        const int frames = uniform(0, 6);
        for (int f = 0; f < frames; ++f) {
            const int kind = uniform(0, 3);
            // At most 6 frames are made per run, so the tags within a run differ and swapped
            // records would be noticed. A size of 0 is possible and still counts as a record.
            const Bytes data = Pattern(static_cast<size_t>(uniform(0, 3000)), static_cast<uint32_t>(run * 16 + f));
            Bytes frame;
            if (kind == 0) {
                frame = RecordFrame(data, uniform(0, 1) ? kTypeEcg0 : kTypeEcg1);
                // Expected contents are noted for the two kinds that post a record. Resets are
                // answered and XML is skipped, so those add nothing.
                expected.push_back(data);
            } else if (kind == 1) {
                frame = CommandFrame(0x01010000u + static_cast<uint32_t>(uniform(0, 1000)),
                                     CommandData(static_cast<uint8_t>(f), kCommandEcgData, 1, Compress(data)));
                Bytes record = test::DevicePrefix();
                record.insert(record.end(), data.begin(), data.end());
                expected.push_back(record);
            } else if (kind == 2) {
                frame = CommandFrame(0x01010000, CommandData(static_cast<uint8_t>(f), kCommandReset, 0, {}));
            } else {
                frame = Frame(kTypeXml, data, static_cast<uint32_t>(data.size()));
            }
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        // Damage: none, flipped bytes, or noise appended.
        const int damage = uniform(0, 2);
        // An empty stream has no position to pick. XOR with 1 to 255 changes the byte, although a
        // second hit on the same position can undo the first.
        if (damage == 1 && !stream.empty()) {
            for (int k = uniform(1, 4); k > 0; --k) {
                const size_t at = static_cast<size_t>(uniform(0, static_cast<int>(stream.size()) - 1));
                stream[at] ^= static_cast<uint8_t>(uniform(1, 255));
            }
        } else if (damage == 2) {
            for (int k = uniform(1, 2000); k > 0; --k)
                stream.push_back(static_cast<uint8_t>(uniform(0, 255)));
        }
        std::vector<size_t> chunks;
        // Draws cuts until they cover the stream; the last one may reach past its end.
        for (size_t total = 0; total < stream.size();) {
            const size_t n = static_cast<size_t>(uniform(1, 4096));
            chunks.push_back(n);
            total += n;
        }

        ScriptedWs ws;
        CRecvBufferTable table(&ws);
        MessageLog log;
        ws.Script(11, stream, chunks);
        RunToEnd(table, log.Poster(), 11);
        EXPECT_EQ(table.SocketEntryCount(), 0u);
        // A flipped byte can hit a length or a type word and cost all later frames, so damaged
        // streams are checked just for ending with their entry removed.
        if (damage != 1) {
            const auto records = log.Records();
            // Not an equality: appended noise may itself form a valid frame and post further
            // records after the expected ones.
            ASSERT_GE(records.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(records[i].Content(), expected[i]) << "record " << i;
        }
    }
}

// Read steps of one connection started on several threads at once never overlap, and several
// connections are served side by side.
TEST(RecvBufferTable, StepsOfOneConnectionNeverOverlap)
{
    ScriptedWs ws;
    CRecvBufferTable table(&ws);
    MessageLog log;
    constexpr int kSockets = 3;
    constexpr int kRecords = 40;
    std::map<int, std::vector<Bytes>> sent;
    for (int s = 0; s < kSockets; ++s) {
        Bytes stream;
        for (int r = 0; r < kRecords; ++r) {
            // Sizes run from 50 to 3833 bytes, and the tag names socket and record, so a mix-up
            // between connections shows.
            sent[s].push_back(Pattern(static_cast<size_t>(50 + 97 * r), static_cast<uint32_t>(s * 1000 + r)));
            const Bytes frame = RecordFrame(sent[s].back());
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        // Reads of at most 37 bytes turn each stream of 77,980 bytes into thousands of steps,
        // giving the threads many chances to collide.
        std::vector<size_t> chunks(stream.size() / 37 + 1, 37);
        ws.Script(100 + s, stream, chunks);
    }
    // Per socket a message log of its own, so the order per connection can be checked.
    std::vector<std::unique_ptr<MessageLog>> logs;
    // Each log is allocated on its own: its poster keeps its address, and its mutex means it could
    // not be moved when the vector grows.
    for (int s = 0; s < kSockets; ++s)
        logs.push_back(std::make_unique<MessageLog>());
    std::vector<std::thread> threads;
    std::atomic<int> ended{0};
    // Twelve threads, four per socket: threads 0, 3, 6 and 9 share socket 100.
    for (int t = 0; t < 4 * kSockets; ++t) {
        threads.emplace_back([&, t] {
            const int socket = 100 + t % kSockets;
            const auto poster = logs[static_cast<size_t>(t % kSockets)]->Poster();
            // A thread stops once its socket's 40 records are in. The limit ends the loop if they
            // never come, and the count check below then fails.
            for (int i = 0; i < 100000; ++i) {
                if (logs[static_cast<size_t>(t % kSockets)]->RecordCount() == kRecords)
                    break;
                table.Process(poster, socket);
            }
            ++ended;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(ws.Overlapped());
    for (int s = 0; s < kSockets; ++s) {
        const auto records = logs[static_cast<size_t>(s)]->Records();
        ASSERT_EQ(records.size(), static_cast<size_t>(kRecords)) << "socket " << s;
        for (int r = 0; r < kRecords; ++r)
            EXPECT_EQ(records[static_cast<size_t>(r)].Content(), sent[s][static_cast<size_t>(r)]) << s << "/" << r;
    }
}

TEST(RecvBufferTable, WithoutTheSocketLibraryNothingIsRead)
{
    // With no library the step must fail at once and leave no entry behind.
    CRecvBufferTable table(nullptr);
    MessageLog log;
    EXPECT_EQ(table.Process(log.Poster(), 1), -1);
    EXPECT_EQ(table.SocketEntryCount(), 0u);
}

// --- serial records ----------------------------------------------------------------------------

// A serial port that hands out scripted bytes; Read gives what is asked while bytes last.
class ScriptedPort final : public ISerialPort {
public:
    explicit ScriptedPort(Bytes bytes) : bytes_(std::move(bytes)) {}
    size_t Left() const { return bytes_.size() - pos_; }

    // The port lives on the test's stack, so Release frees nothing.
    void Release() override {}
    int Open(int, uint32_t) override { return 1; }
    uintptr_t StartReadThread() override { return 0; }
    int Close() override { return 1; }
    int Write(const uint8_t*, int) override { return 0; }
    // At the end of the script this returns 0 and not -1, which is how the test gets a read that
    // brings nothing.
    int Read(uint8_t* buffer, int length) override
    {
        const size_t n = std::min(Left(), static_cast<size_t>(length));
        std::copy_n(bytes_.begin() + static_cast<long>(pos_), n, buffer);
        pos_ += n;
        return static_cast<int>(n);
    }
    int SetupComm(int, int) override { return 1; }
    int SetCommMask(uint32_t) override { return 1; }
    int GetCommState(SerialDcb*) override { return 1; }
    int SetCommState(const SerialDcb*) override { return 1; }
    int PurgeComm(uint32_t) override { return 1; }
    int SetReadTimeout(uint32_t) override { return 1; }
    int ClearCommError(uint32_t*, SerialComStat*) override { return 1; }

private:
    Bytes bytes_;
    size_t pos_ = 0;
};

TEST(RecvBufferTable, SerialRecordIsExactly191352Bytes)
{
    const Bytes first = Pattern(kSerialRecordBytes, 21);
    Bytes bytes = first;
    bytes.push_back(0xA5);  // the next record's first byte
    ScriptedPort port(bytes);
    // Serial input goes through Append and the port it is given, so the table needs no socket
    // library here.
    CRecvBufferTable table(nullptr);
    MessageLog log;

    EXPECT_EQ(table.Append(log.Poster(), &port, 4, 0), -1) << "nothing waiting";
    const int chunks[] = {1, 4095, 60000, 7, 127249};  // 191,352 in all
    for (int n : chunks)
        EXPECT_EQ(table.Append(log.Poster(), &port, 4, n), 0);
    ASSERT_EQ(log.RecordCount(), 1u);
    EXPECT_EQ(log.Records()[0].Content(), first);
    EXPECT_EQ(log.Records()[0].message, kMsgComDeviceRecord);
    EXPECT_EQ(log.Records()[0].lParam, kDeviceRecordComplete);
    // The running totals are 1, 4096, 64,096 and 64,103 bytes; times 100 and divided by 191,352
    // they round down to 0, 2, 33 and 33. The fifth read completes the record and posts no
    // progress.
    EXPECT_EQ(log.Progress(), (std::vector<intptr_t>{0, 2, 33, 33}));

    // More waiting than the record needs: the read stops at the record's end.
    EXPECT_EQ(table.Append(log.Poster(), &port, 4, 1000), 0);
    EXPECT_EQ(log.RecordCount(), 1u);
    EXPECT_EQ(log.Messages().back().lParam, 0) << "1 byte of the next record";
    EXPECT_EQ(port.Left(), 0u);
    // A read that gets nothing changes nothing.
    EXPECT_EQ(table.Append(log.Poster(), &port, 4, 5), -1);
    // The entry stays with the one byte of the unfinished second record in it.
    EXPECT_EQ(table.SerialEntryCount(), 1u);
    EXPECT_EQ(table.Append(log.Poster(), nullptr, 4, 5), -1);
}

}  // namespace
}  // namespace workstation
