// The device inputs end to end: a sender on the loopback interface talking to the listener
// through the socket library and the worker pool, a pseudo-terminal standing in for an ECG
// machine on a COM port, and the two starters.
#include "DevicePacketSupport.h"
#include "TestFolder.h"

#include <WorkstationBackend/DevicePackets.h>
#include <WorkstationBackend/DeviceReceivers.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationConfig/SystemSet.h>

#include <IEcgSignal.h>
#include <LinkSerial.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

// The line settings are read as termios2 (any rate), as the serial library sets them.
extern "C" int ioctl(int fd, unsigned long request, ...);
extern "C" IEcgSignal* GetEcgSignal(EcgSampleAllocator allocator);

namespace workstation {
namespace {

using test::Bytes;
using test::CommandData;
using test::CommandFrame;
using test::Compress;
using test::MessageLog;
using test::Pattern;
using test::Posted;
using test::RecordFrame;

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A device on the loopback interface. The listener takes one connection per peer address, so a
// second device at the same time speaks from another loopback source address.
class Peer {
public:
    // Binding before connecting fixes the address the listener sees. The local port is left at 0,
    // so the system picks a free one.
    Peer(int port, const char* source = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        EXPECT_TRUE(connected_);
    }
    ~Peer() { ::close(fd_); }

    // Loops because send may take just part of the data. MSG_NOSIGNAL turns a connection closed by
    // the listener into an error the check reports, instead of a signal that ends the test
    // program.
    void Send(const Bytes& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }
    // Reads exactly `size` bytes, or fewer when nothing comes for `timeoutMs`.
    Bytes Receive(size_t size, int timeoutMs = 10000)
    {
        Bytes out;
        uint8_t buffer[256];
        // The timeout applies to each wait, not to the whole call. Asking for no more than is
        // missing leaves later replies in the socket for the next call.
        while (out.size() < size) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
            const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, size - out.size()), 0);
            if (n <= 0)
                break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }
    // Ends the connection with a reset instead of an orderly close.
    void Reset()
    {
        // Lingering switched on with a time of 0 makes close drop unsent data and send a reset.
        linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd_);
        // A new socket gives the destructor a descriptor of its own to close. The old number could
        // by then belong to a file opened by another thread.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Opens a listener on a free port of this machine; returns the port.
int OpenOnFreePort(CSocketPtr& listener)
{
    // The process id in the seed gives test programs running side by side different port
    // sequences.
    std::mt19937 random(static_cast<unsigned>(::getpid()) * 7919u);
    for (int tries = 0; tries < 200; ++tries) {
        const int port = std::uniform_int_distribution<int>(20000, 59999)(random);
        // The listener stays open on the port it found, so no other program can take the port
        // before the test uses it.
        if (listener.Open(port) == 0)
            return port;
    }
    ADD_FAILURE() << "no free port";
    return 0;
}

class NetReceiver : public testing::Test {
protected:
    // The pool runs before the listener opens, and the window is set before a test body connects
    // its first peer, so no message can miss the log.
    void SetUp() override
    {
        ASSERT_GT(CThreadPool::GetInstance().Start(4), 0);
        listener = std::make_unique<CSocketPtr>();
        ASSERT_TRUE(*listener) << "LinkSocket missing from the program folder";
        port = OpenOnFreePort(*listener);
        SetNetReceiverWindow(log.Poster());
    }
    void TearDown() override
    {
        listener.reset();  // closes the listener and lets posted read steps finish
        // The window set here outlives the fixture and its poster points into log, so it is
        // cleared before log is destroyed.
        SetNetReceiverWindow({});
    }

    // Declared before the listener, so it would still be destroyed after it if TearDown had not
    // reset the listener.
    MessageLog log;
    std::unique_ptr<CSocketPtr> listener;
    int port = 0;
};

TEST_F(NetReceiver, SplitPrefixThenARecordInThreeReadsGivesTwoProgressMessages)
{
    Peer peer(port);
    const Bytes record = Pattern(1000, 77);
    const Bytes frame = RecordFrame(record);
    peer.Send(Bytes(frame.begin(), frame.begin() + 3));
    // Bytes of a prefix post no message, so the entry itself is polled, for up to 2 seconds, to
    // learn that the first 3 bytes were read.
    for (int i = 0; i < 100 && CRecvBufferTable::GetInstance().SocketEntryCount() == 0; ++i)
        Pause(20);
    EXPECT_EQ(CRecvBufferTable::GetInstance().SocketEntryCount(), 1u);
    // Keeps the two parts of the prefix apart, so they are not read together.
    Pause(150);
    peer.Send(Bytes(frame.begin() + 3, frame.begin() + 8));
    Pause(300);
    EXPECT_TRUE(log.Messages().empty()) << "nothing before the data";

    peer.Send(Bytes(frame.begin() + 8, frame.begin() + 308));
    // TCP does not keep the borders between sends. Waiting for each message before sending more
    // keeps the reads apart; 600 bytes read at once would give one progress message instead of
    // two.
    ASSERT_TRUE(log.WaitFor([](const auto& m) { return m.size() == 1; }));
    peer.Send(Bytes(frame.begin() + 308, frame.begin() + 608));
    ASSERT_TRUE(log.WaitFor([](const auto& m) { return m.size() == 2; }));
    // The last 400 of the 1008 frame bytes complete the record.
    peer.Send(Bytes(frame.begin() + 608, frame.end()));
    ASSERT_TRUE(log.WaitFor([](const auto& m) { return m.size() == 3; }));

    const auto messages = log.Messages();
    EXPECT_EQ(log.Progress(), (std::vector<intptr_t>{30, 60}));
    ASSERT_TRUE(messages[2].record);
    EXPECT_EQ(messages[2].message, kMsgNetDeviceRecord);
    EXPECT_EQ(messages[2].lParam, kDeviceRecordComplete);
    EXPECT_EQ(messages[2].record->length, 1000u);
    EXPECT_EQ(messages[2].Content(), record);
}

TEST_F(NetReceiver, ResetPacketIsAnsweredByteForByte)
{
    Peer peer(port);
    peer.Send(CommandFrame(0x01010000, CommandData(0, kCommandReset, 0, {})));
    EXPECT_EQ(peer.Receive(16), (Bytes{0x10, 0, 0, 0, 0, 0, 0x01, 0x01, 0x00, 0x41, 0xAB, 0xFF, 0x01, 0, 0, 0}));
    // Gives a message posted by mistake time to arrive before the log is checked.
    Pause(100);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(NetReceiver, EcgDataPacketsPostTheirRecordAndAreAnswered)
{
    const Bytes payload = Pattern(150000, 5);
    Bytes expected = test::DevicePrefix();
    expected.insert(expected.end(), payload.begin(), payload.end());
    Peer peer(port);
    // Flag 1 sends the payload compressed and flag 0 as it is, over one connection; both must give
    // the same record of 150,032 bytes.
    for (uint32_t flag : {1u, 0u}) {
        SCOPED_TRACE(flag);
        const size_t before = log.RecordCount();
        const Bytes data = CommandData(0x33, kCommandEcgData, flag, flag == 1 ? Compress(payload) : payload);
        peer.Send(CommandFrame(0x01020304, data));
        const Bytes reply = peer.Receive(16);
        ASSERT_EQ(reply.size(), 16u);
        const auto built = BuildReply(0x01020304, 0x33, kReplyEcgData);
        EXPECT_EQ(reply, Bytes(built.begin(), built.end()));
        // The literal pins the byte on the wire. The comparison above would still pass if the
        // constant changed, since both sides use it.
        EXPECT_EQ(reply[9], 0x47);
        // The reply and the record reach the test by separate ways, so having the reply does not
        // mean the record is logged. The predicate runs with the log's lock held, so it counts in
        // the list it is given; calling RecordCount() here would lock the same mutex twice.
        ASSERT_TRUE(log.WaitFor([&](const std::vector<Posted>& m) {
            size_t n = 0;
            for (const auto& p : m)
                n += p.record ? 1 : 0;
            return n == before + 1;
        }));
        const Posted record = log.Records().back();
        EXPECT_EQ(record.record->length, 32 + payload.size());
        EXPECT_EQ(record.Content(), expected);
    }
}

TEST_F(NetReceiver, PeerResettingMidRecordLeavesNoEntry)
{
    {
        Peer peer(port);
        const Bytes frame = RecordFrame(Pattern(5000, 1));
        peer.Send(Bytes(frame.begin(), frame.begin() + 2000));
        // A progress message proves that the receiver is inside the record. Without this wait the
        // reset could come before any data was read.
        ASSERT_TRUE(log.WaitFor([](const auto& m) { return !m.empty(); }));
        peer.Reset();
    }
    // The reset is noticed on a worker thread, so the entry gets up to 5 seconds to go.
    for (int i = 0; i < 100 && CRecvBufferTable::GetInstance().SocketEntryCount() != 0; ++i)
        Pause(50);
    EXPECT_EQ(CRecvBufferTable::GetInstance().SocketEntryCount(), 0u);
    EXPECT_EQ(log.RecordCount(), 0u);
}

// Two devices at once, each sending 50 records of mixed sizes back to back: every record arrives
// whole, and each connection's records arrive in the order sent.
TEST_F(NetReceiver, TwoConnectionsAtOnceDeliverEveryRecordInOrder)
{
    constexpr int kPerConnection = 50;
    std::vector<Bytes> sent[2];
    Bytes streams[2];
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kPerConnection; ++i) {
            // Sizes range from 4 to 24,003 bytes, for example 7923 for the second record of the
            // first device. The minimum of 4 leaves room for the tag.
            const size_t size = 4 + static_cast<size_t>((i * 7919 + c * 104729) % 24000);
            Bytes record = Pattern(size, static_cast<uint32_t>(c * 1000 + i));
            const uint32_t tag = static_cast<uint32_t>(c * 1000 + i);
            // The tag replaces the first four bytes, low byte first, so a received record tells
            // its connection and number: 1005 is record 5 of the second device.
            for (int k = 0; k < 4; ++k)
                record[static_cast<size_t>(k)] = static_cast<uint8_t>(tag >> (8 * k));
            const Bytes frame = RecordFrame(record, i % 2 ? kTypeEcg1 : kTypeEcg0);
            streams[c].insert(streams[c].end(), frame.begin(), frame.end());
            sent[c].push_back(std::move(record));
        }
    }
    Peer first(port, "127.0.0.1");
    Peer second(port, "127.0.0.2");
    // Two threads let both devices send at the same time; one after the other, the streams need
    // not overlap.
    std::thread a([&] { first.Send(streams[0]); });
    std::thread b([&] { second.Send(streams[1]); });
    a.join();
    b.join();
    ASSERT_TRUE(log.WaitFor(
        [](const std::vector<Posted>& m) {
            size_t n = 0;
            for (const auto& p : m)
                n += p.record ? 1 : 0;
            return n == 2 * kPerConnection;
        },
        120000))
        << "records so far: " << log.RecordCount();

    // The next record number expected from each connection. The log mixes both connections, so
    // order is checked for each one alone.
    size_t next[2] = {0, 0};
    for (const Posted& p : log.Records()) {
        ASSERT_GE(p.record->length, 4u);
        // The top byte is widened to unsigned before the shift, because shifting it as an int
        // could reach the sign bit.
        const uint32_t tag = p.record->data[0] | p.record->data[1] << 8 | p.record->data[2] << 16 |
                             static_cast<uint32_t>(p.record->data[3]) << 24;
        // The first device's tags are 0 to 49, the second's 1000 to 1049.
        const int c = tag >= 1000 ? 1 : 0;
        ASSERT_LT(next[c], sent[c].size());
        EXPECT_EQ(tag, static_cast<uint32_t>(c * 1000) + next[c]) << "in order per connection";
        EXPECT_EQ(p.Content(), sent[c][next[c]]);
        ++next[c];
    }
    EXPECT_EQ(next[0], static_cast<size_t>(kPerConnection));
    EXPECT_EQ(next[1], static_cast<size_t>(kPerConnection));
}

// --- COM input through a pseudo-terminal ---------------------------------------------------

constexpr int kComNumber = 91;  // mapped to the pseudo-terminal through QUENTA_COM91

// The ECG machine's end of the line.
class SerialDevice {
public:
    SerialDevice()
    {
        // O_NOCTTY keeps the terminal from becoming the test program's controlling terminal. The
        // other end can be opened after grantpt and unlockpt.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        // ptsname returns a buffer that its next call may overwrite, so the path is copied into a
        // string.
        slave_ = ptsname(master_);
        // Must be set before the port is opened, since it is what links the COM number to this
        // terminal.
        setenv(Variable().c_str(), slave_.c_str(), 1);
    }
    ~SerialDevice()
    {
        // Removes the mapping again: ComInputOnlyWhenUsedWithAPortThatOpens counts on COM91 having
        // no device at first.
        unsetenv(Variable().c_str());
        ::close(master_);
    }
    const std::string& SlavePath() const { return slave_; }

    void Send(const uint8_t* data, size_t size)
    {
        while (size > 0) {
            // A write may take fewer bytes than given, so the loop moves on by what was taken.
            const ssize_t n = ::write(master_, data, size);
            if (n <= 0) {
                pollfd p{master_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }

private:
    static std::string Variable() { return "QUENTA_COM" + std::to_string(kComNumber); }
    int master_ = -1;
    std::string slave_;
};

TEST(ComInput, OpensAt115200AndPostsExactlyOneRecordPer191352Bytes)
{
    SerialDevice device;
    MessageLog log;
    // Declared after the device and the log, so the input is destroyed while both still exist.
    CItComPort com;
    ASSERT_NE(com.Open(log.Poster(), kComNumber, 115200), 0);
    EXPECT_NE(com.Open(log.Poster(), kComNumber, 115200), 0) << "an open input stays open";

    // The line as the port left it: 115200 baud, 8 data bits, no parity, one stop bit.
    const int line = ::open(device.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(line, 0);
    // The settings belong to the terminal, not to one descriptor, so a second opening of the same
    // path sees what the port has set. In termios2 the speeds are plain numbers.
    termios2 mode{};
    ASSERT_EQ(ioctl(line, TCGETS2, &mode), 0);
    ::close(line);
    EXPECT_EQ(mode.c_ispeed, 115200u);
    EXPECT_EQ(mode.c_ospeed, 115200u);
    EXPECT_EQ(mode.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(mode.c_cflag & (PARENB | CSTOPB), 0u);

    // The read thread empties the line's queues when it starts; the device speaks after that.
    Pause(200);
    const Bytes record = Pattern(kSerialRecordBytes, 42);
    // The fixed seed repeats the same pieces of 1 to 9000 bytes. Pausing after about one in four
    // varies how much is waiting at each read.
    std::mt19937 random(7);
    for (size_t sent = 0; sent < record.size();) {
        const size_t n = std::min(record.size() - sent, static_cast<size_t>(std::uniform_int_distribution<int>(1, 9000)(random)));
        device.Send(record.data() + sent, n);
        sent += n;
        if (random() % 4 == 0)
            Pause(2);
    }
    // Progress messages come first, so the wait ends when the newest message carries a record.
    ASSERT_TRUE(log.WaitFor([](const std::vector<Posted>& m) { return !m.empty() && m.back().record; }))
        << log.Messages().size() << " messages, last " << (log.Messages().empty() ? -1 : log.Messages().back().lParam);
    EXPECT_EQ(log.RecordCount(), 1u);
    const Posted posted = log.Records()[0];
    EXPECT_EQ(posted.message, kMsgComDeviceRecord);
    EXPECT_EQ(posted.lParam, kDeviceRecordComplete);
    EXPECT_EQ(posted.Content(), record);
    for (const Posted& m : log.Messages())
        EXPECT_EQ(m.message, kMsgComDeviceRecord);

    // Byte 191,353 begins the next record.
    const uint8_t next = 0x5A;
    device.Send(&next, 1);
    // Waits for a newer message without a record. One byte of 191,352 rounds down to a progress of
    // 0.
    ASSERT_TRUE(log.WaitFor([](const std::vector<Posted>& m) { return !m.back().record; }));
    EXPECT_EQ(log.Messages().back().lParam, 0);
    EXPECT_EQ(log.RecordCount(), 1u);
}

TEST(ComInput, TheReceiveCallbackRefusesAMissingPortAGoneWindowAndNoBytes)
{
    IComPort* com = GetComPortLib();
    ASSERT_NE(com, nullptr) << "LinkSerial missing from the program folder";
    ISerialPort* port = com->CreateSerialPort(nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    MessageLog log;
    platform::WindowPoster window = log.Poster();
    platform::WindowPoster gone;  // the window the input was started with no longer exists
    // Each case spoils one argument and keeps the others usable, so a -1 can be traced to that
    // argument. A null window pointer and a pointer to an empty poster are separate cases.
    struct Case {
        const char* what;
        ISerialPort* port;
        platform::WindowPoster* window;
        int count;
    } cases[] = {
        {"no port", nullptr, &window, 10},
        {"no window", port, nullptr, 10},
        {"window gone", port, &gone, 10},
        {"no bytes", port, &window, 0},
        {"negative count", port, &window, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnSerialDataReceived(c.port, c.window, kComNumber, c.count), -1) << c.what;
    EXPECT_TRUE(log.Messages().empty());
    port->Release();
}

// --- the starters ----------------------------------------------------------------------------

TEST(DeviceReceiverStart, NetworkInputFollowsMachineTypeAndReportsATakenPort)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CSystemSet& settings = CSystemSet::GetInstance();
    MessageLog log;
    CSocketPtr occupant;
    // Holds the port open, so the starter's own attempt to listen on it must fail.
    const int taken = OpenOnFreePort(occupant);
    {
        CDeviceReceivers receivers;
        // Types 1 and 2 start the network input further down; the values on either side of them,
        // and a negative one, must not.
        for (int type : {0, 3, -1}) {
            settings.Machine_Type = type;
            EXPECT_EQ(receivers.StartNetReceiver(log.Poster()), kReceiverNotConfigured) << type;
        }
        EXPECT_EQ(receivers.Listener(), nullptr) << "nothing made when not configured";
        settings.Machine_Type = 1;
        settings.NET_PORTID = taken;
        // The reason goes to the workstation log (when this process's log is ours to open).
        test::TestFolder folder;
        settings.Output_Log = 1;
        CMyLogFile& logFile = CMyLogFile::GetInstance();
        // The log object is shared by the whole process and may already write elsewhere. The lines
        // are checked only if it opened, logs at debug level and its path begins with this test's
        // folder; rfind with position 0 tests for that beginning.
        const bool logged = logFile.Init(folder.Path()) && (logFile.LevelMask() & kLogDebug) != 0 &&
                            logFile.FilePath().string().rfind(folder.Path().string(), 0) == 0;
        EXPECT_EQ(receivers.StartNetReceiver(log.Poster()), kReceiverFailed);
        if (logged) {
            const auto lines = test::ReadLogLines(logFile.FilePath());
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find("Debug] "), std::string::npos) << lines.back();
            EXPECT_NE(lines.back().find(std::strerror(EADDRINUSE)), std::string::npos) << lines.back();
        }
        settings.Output_Log = 0;
    }
    // Frees the port, so the second starter can listen on the same number that was refused before.
    occupant.Close();
    {
        CDeviceReceivers receivers;
        settings.Machine_Type = 2;
        EXPECT_EQ(receivers.StartNetReceiver(log.Poster()), kReceiverStarted);
        Peer peer(taken);
        const Bytes record = Pattern(64, 3);
        peer.Send(RecordFrame(record));
        // The failed start posted nothing, so the first record in the shared log is the one sent
        // here.
        ASSERT_TRUE(log.WaitFor([](const std::vector<Posted>& m) { return !m.empty() && m.back().record; }));
        EXPECT_EQ(log.Records()[0].Content(), record);
    }
    SetNetReceiverWindow({});
}

// Returns null when memory runs out instead of throwing an exception through the library that
// calls it.
int16_t* AllocateSamples(uint32_t count)
{
    return new (std::nothrow) int16_t[count];
}

// The analysis record of 10 s of the 12 standard leads of s0010_re, as an ECG machine sends it.
Bytes RecordOfRealRecording()
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    constexpr int kSamples = 10000;
    // All 12 leads are needed, since the loop below indexes the signals 0 to 11.
    if (!wfdb::ReadSignals(hea, &header, &signals, &error, 0, kSamples) || signals.size() < 12) {
        ADD_FAILURE() << error;
        return {};
    }
    // Leads follow one another in full rather than sample by sample: with 10,000 samples each, the
    // second lead starts at index 10,000.
    std::vector<int16_t> samples;
    for (int lead = 0; lead < 12; ++lead)  // i, ii, iii, avr, avl, avf, v1..v6
        for (int32_t v : signals[static_cast<size_t>(lead)])
            samples.push_back(static_cast<int16_t>(v));
    auto recordHeader = std::make_unique<SEcgRecordHeader>();
    auto exam = std::make_unique<tagECGCheckList>();
    auto patient = std::make_unique<tagECGPatient>();
    auto wave = std::make_unique<SEcgWaveSettings>();
    auto rhythm = std::make_unique<SEcgRhythmBlock>();
    auto results = std::make_unique<tagECGResult>();
    recordHeader->RecordType = 1;
    wave->LeadSet = 0;
    wave->SampleRate = 1000;
    wave->Resolution = 1000;
    wave->SampleCount = kSamples;
    // The settings borrow this pointer, so samples must stay alive and unchanged until the record
    // is built.
    wave->Samples = samples.data();
    IEcgSignal* signal = GetEcgSignal(AllocateSamples);
    if (!signal) {
        ADD_FAILURE() << "no record library";
        return {};
    }
    Bytes record(static_cast<size_t>(signal->AnalysisRecordSize(1)), 0);
    const int built = signal->BuildAnalysisRecord(record.data(), static_cast<int>(record.size()), *recordHeader, *exam,
                                                  *patient, *wave, *rhythm, *results);
    signal->Release();
    EXPECT_EQ(built, kAnalysisRecordBuilt);
    // What the record holds: its fixed part and the 12 x 10000 samples.
    record.resize(306980 + 2 * 12 * kSamples);
    return record;
}

TEST(DeviceReceiverStart, ARealRecordingSentToTheConfiguredPortArrivesWhole)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    const Bytes record = RecordOfRealRecording();
    // The helper returns an empty record when it fails, and sending that would prove nothing.
    ASSERT_FALSE(record.empty());
    CSystemSet& settings = CSystemSet::GetInstance();
    MessageLog log;
    int port = 0;
    {
        // The probe is used just to find a port. It closes at the end of this block, so the
        // starter can listen there itself.
        CSocketPtr probe;
        port = OpenOnFreePort(probe);
    }
    settings.Machine_Type = 1;
    settings.NET_PORTID = port;
    {
        CDeviceReceivers receivers;
        ASSERT_EQ(receivers.StartNetReceiver(log.Poster()), kReceiverStarted);
        Peer peer(port);
        peer.Send(RecordFrame(record, kTypeEcg0));
        ASSERT_TRUE(log.WaitFor([](const std::vector<Posted>& m) { return !m.empty() && m.back().record; }));
        ASSERT_EQ(log.RecordCount(), 1u);
        const Posted posted = log.Records()[0];
        EXPECT_EQ(posted.message, kMsgNetDeviceRecord);
        EXPECT_EQ(posted.lParam, kDeviceRecordComplete);
        EXPECT_EQ(posted.record->length, record.size());
        EXPECT_TRUE(posted.Content() == record) << "byte-identical";
    }
    // The poster refers to the local log, so the window is cleared before the log goes out of
    // scope.
    SetNetReceiverWindow({});
    settings.Machine_Type = 0;
}

TEST(DeviceReceiverStart, ComInputOnlyWhenUsedWithAPortThatOpens)
{
    CSystemSet& settings = CSystemSet::GetInstance();
    MessageLog log;
    {
        CDeviceReceivers receivers;
        // Each of the three attempts has one thing missing: a port number, the setting that turns
        // the input on, and a device behind the port.
        settings.COM_Used = 1;
        settings.COM_PORTNO = 0;
        EXPECT_EQ(receivers.StartComReceiver(log.Poster()), kReceiverFailed);
        settings.COM_Used = 0;
        settings.COM_PORTNO = kComNumber;
        EXPECT_EQ(receivers.StartComReceiver(log.Poster()), kReceiverFailed);
        settings.COM_Used = 1;  // COM91 maps to no device yet
        EXPECT_EQ(receivers.StartComReceiver(log.Poster()), kReceiverFailed);
    }
    // Creating the device sets the mapping for COM91, so the same settings that failed above can
    // now succeed.
    SerialDevice device;
    CDeviceReceivers receivers;
    settings.COM_BPM = 9600;
    EXPECT_EQ(receivers.StartComReceiver(log.Poster()), kReceiverStarted);
    // A second input on the same port cannot have it.
    CDeviceReceivers other;
    EXPECT_EQ(other.StartComReceiver(log.Poster()), kReceiverFailed);
    // The settings object is shared by the whole process, so the values are put back for tests
    // that run later.
    settings.COM_Used = 0;
    settings.COM_PORTNO = 0;
    settings.COM_BPM = 115200;
}

}  // namespace
}  // namespace workstation
