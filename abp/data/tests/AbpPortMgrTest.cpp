// The recorder link against a simulated recorder on a pseudo-terminal (the acquisition box
// stand-in's pseudo-terminal end with its COM mapping). The owner is a kit host window that hands
// every block back to the manager, as a host must; the tests run on the owner's thread, so the
// searches also show that a search started there still sees its replies.
#include <VelmoraAbpDataMgr/AbpPortMgr.h>

#include <AcqBoxSimulator.h>

#include <LinkSerial.h>
#include <platform/Library.h>
#include <platform/SerialPorts.h>
#include <platform/Threads.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kRecorderQuery = 0x51;
const std::vector<uint8_t> kRecorderOpenCommand = {'Q', 'O', 'R', 'X', 0x2E, 0x01, 0x61, 0x01};

// The recorder's reply to the open command.
std::vector<uint8_t> RecorderBlock() {
    std::vector<uint8_t> block(16);
    std::iota(block.begin(), block.end(), uint8_t{0xA0});
    return block;
}

// The owner: a kit host window that copies each block it is sent and passes it to the manager.
class RecorderOwner : public platform::ui::HostWindow {
public:
    explicit RecorderOwner(CVelmoraAbpPortMgr& mgr) : HostWindow(QStringLiteral("abp_port_test_owner")), mgr_(mgr) {
        Create();
    }
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override {
        if (message >= WM_ABP_COMM_BREAK && message <= WM_ABP_COMM_RXFLAG && message != WM_ABP_COMM_BLOCK) {
            lineMessages.push_back({message, wParam, lParam});
            result = 0;
            return true;
        }
        if (message != WM_ABP_COMM_BLOCK) return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
        blocks.emplace_back(bytes, bytes + wParam);
        mgr_.OnReceiveData(bytes, static_cast<int>(wParam));
        result = 0;
        return true;
    }
    std::vector<std::vector<uint8_t>> blocks;
    struct LineMessage {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<LineMessage> lineMessages;

private:
    CVelmoraAbpPortMgr& mgr_;
};

// A recorder speaking the link's protocol on COM<number>: a lone 0x51 at 9600 baud is answered
// with 0xFF, the eight-byte open command at 57600 baud with the 16-byte block. The line speed is
// read when a command's first byte arrives; a command at another speed gets no answer.
class SimulatedRecorder {
public:
    explicit SimulatedRecorder(int number) : box(number) {
        thread_ = std::thread([this] { Run(); });
    }
    ~SimulatedRecorder() {
        stop_ = true;
        thread_.join();
    }
    struct Command {
        std::vector<uint8_t> bytes;
        uint32_t baud = 0;
    };
    std::vector<Command> Commands() {
        std::lock_guard guard(lock_);
        return commands_;
    }
    acqbox::Box box;

private:
    void Run() {
        while (!stop_) {
            auto first = box.Receive(1, 20);
            if (first.empty()) continue;
            const auto line = box.Line();
            Command command{first, line ? line->baud : 0};
            // The open command starts with the query's byte: the rest follows at once.
            auto rest = box.Receive(7, 30);
            command.bytes.insert(command.bytes.end(), rest.begin(), rest.end());
            {
                std::lock_guard guard(lock_);
                commands_.push_back(command);
            }
            if (command.bytes == std::vector<uint8_t>{kRecorderQuery} && command.baud == 9600) {
                const uint8_t reply = 0xFF;
                box.Send({&reply, 1});
            } else if (command.bytes == kRecorderOpenCommand && command.baud == 57600) {
                const auto block = RecorderBlock();
                box.Send(block);
            }
        }
    }
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<Command> commands_;
};

// Runs the owner's events until `done` holds or about `seconds` have passed.
bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::SleepMs(2);
    }
    return true;
}

// The machine's own serial ports are left out of every search here (the searches write to every
// port they list): only the pseudo-terminals a test maps are listed.
class AbpPortHideMachinePorts : public testing::Environment {
public:
    void SetUp() override { ::setenv("QUENTA_SERIAL_SYSFS", "/nonexistent/abp-port-test", 1); }
    void TearDown() override { ::unsetenv("QUENTA_SERIAL_SYSFS"); }
};
[[maybe_unused]] testing::Environment* const kAbpPortHideMachinePorts =
    testing::AddGlobalTestEnvironment(new AbpPortHideMachinePorts);

TEST(AbpPortNames, NumberAfterTheLastM) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"COM3", 3}, {"3", 3}, {"", 0}, {"COM", 0}, {"COM12", 12}, {"COMx", 0}, {"COM3a", 0}, {"MCOM7", 7}};
    for (const auto& c : cases) EXPECT_EQ(CVelmoraAbpPortMgr::PortNumberOfName(c.name), c.number) << c.name;
}

TEST(AbpPortAcceptance, QueryReplyInStateZero) {
    CVelmoraAbpPortMgr mgr;
    ASSERT_EQ(mgr.State(), CVelmoraAbpPortMgr::kStateQuery);
    const struct {
        std::vector<uint8_t> block;
        int result;
    } cases[] = {
        {{0xFF}, CVelmoraAbpPortMgr::kResultAccepted},
        {{0x00}, CVelmoraAbpPortMgr::kResultRefused},
        {{0xFE}, CVelmoraAbpPortMgr::kResultRefused},
        {{0xFF, 0xFF}, CVelmoraAbpPortMgr::kResultRefused},
        {{}, CVelmoraAbpPortMgr::kResultRefused},
    };
    for (const auto& c : cases) {
        mgr.OnReceiveData(c.block.data(), static_cast<int>(c.block.size()));
        EXPECT_EQ(mgr.Result(), c.result) << c.block.size() << " bytes";
    }
}

TEST(AbpPortLink, NullOwnerOpensNothing) {
    SimulatedRecorder recorder(71);
    ASSERT_TRUE(recorder.box.Ready());
    CVelmoraAbpPortMgr mgr;
    EXPECT_EQ(mgr.OpenPort(nullptr, 71, 9600), 1);
    EXPECT_EQ(mgr.ConnectRecorder(nullptr), 0);
    EXPECT_EQ(mgr.ReceiveData(nullptr), 0);
    EXPECT_EQ(mgr.IsOpen(), 0);
    EXPECT_TRUE(recorder.Commands().empty());
}

TEST(AbpPortLink, NoPortsEndsTheSearchesAtOnce) {
    ASSERT_TRUE(platform::ListSerialPorts().empty());
    CVelmoraAbpPortMgr mgr;
    RecorderOwner owner(mgr);
    EXPECT_EQ(mgr.ConnectRecorder(&owner), 0);
    EXPECT_EQ(mgr.ReceiveData(&owner), 0);
    EXPECT_EQ(mgr.IsOpen(), 0);
    EXPECT_EQ(mgr.PortNumber(), -1);
    // A port that does not exist cannot be opened.
    EXPECT_EQ(mgr.OpenPort(&owner, 71, 9600), 2);
}

// Both searches find the recorder behind a port another program holds and a silent port, both
// listed first: the held port is skipped, the silent one gets the query and is given back.
class AbpPortSearch : public testing::TestWithParam<bool> {};

TEST_P(AbpPortSearch, FindsTheRecorderBehindHeldAndSilentPorts) {
    const bool dataRequest = GetParam();
    acqbox::Box held(61);
    acqbox::Box silent(62);
    SimulatedRecorder recorder(63);
    ASSERT_TRUE(held.Ready() && silent.Ready() && recorder.box.Ready());
    const int holder = ::open(held.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    CVelmoraAbpPortMgr mgr;
    RecorderOwner owner(mgr);
    EXPECT_EQ(dataRequest ? mgr.ReceiveData(&owner) : mgr.ConnectRecorder(&owner), 1);
    EXPECT_EQ(mgr.PortNumber(), 63);
    EXPECT_EQ(mgr.IsOpen(), 1);
    EXPECT_EQ(mgr.Result(), CVelmoraAbpPortMgr::kResultAccepted);

    // The recorder saw the query at 9600 baud and then the open command at 57600 baud.
    const auto commands = recorder.Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].bytes, std::vector<uint8_t>{kRecorderQuery});
    EXPECT_EQ(commands[0].baud, 9600u);
    EXPECT_EQ(commands[1].bytes, kRecorderOpenCommand);
    EXPECT_EQ(commands[1].baud, 57600u);
    // The owner was handed the query's reply and the 16-byte block.
    ASSERT_EQ(owner.blocks.size(), 2u);
    EXPECT_EQ(owner.blocks[0], std::vector<uint8_t>{0xFF});
    EXPECT_EQ(owner.blocks[1], RecorderBlock());

    // The held port was never written; the silent one got both commands.
    EXPECT_TRUE(held.Receive(1, 10).empty());
    std::vector<uint8_t> both{kRecorderQuery};
    both.insert(both.end(), kRecorderOpenCommand.begin(), kRecorderOpenCommand.end());
    EXPECT_EQ(silent.Receive(both.size() + 1, 50), both);
    // The silent port was closed again: another program can take it.
    const int again = ::open(silent.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(again, 0);
    EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);

    // In state 1 only a 16-byte block is accepted; the link frames the recorder's next bytes so.
    const std::vector<uint8_t> shortBlock(15, 0x11);
    mgr.OnReceiveData(shortBlock.data(), 15);
    EXPECT_EQ(mgr.Result(), CVelmoraAbpPortMgr::kResultPending);
    const auto block = RecorderBlock();
    mgr.OnReceiveData(block.data(), 16);
    EXPECT_EQ(mgr.Result(), CVelmoraAbpPortMgr::kResultAccepted);

    mgr.ClosePort();
    EXPECT_EQ(mgr.IsOpen(), 0);
    ::close(holder);
}

INSTANTIATE_TEST_SUITE_P(ConnectAndDataRequest, AbpPortSearch, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("ReceiveData") : std::string("ConnectRecorder");
                         });

// Opens the recorder's port with a search, so that 16-byte blocks are expected.
class AbpPortOpenLink : public testing::Test {
protected:
    void SetUp() override {
            ASSERT_TRUE(recorder.box.Ready());
        ASSERT_EQ(mgr.ConnectRecorder(&owner), 1);
        owner.blocks.clear();
    }
    SimulatedRecorder recorder{64};
    CVelmoraAbpPortMgr mgr;
    RecorderOwner owner{mgr};
};

TEST_F(AbpPortOpenLink, OpenCommandLeavesRtsAndDtrOn) {
    // A pseudo-terminal has no modem lines; a real port (QUENTA_COM64 mapped to one) shows them.
    const int fd = ::open(recorder.box.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int lines = 0;
    const bool supported = ::ioctl(fd, TIOCMGET, &lines) == 0;
    ::close(fd);
    if (!supported) GTEST_SKIP() << "the device has no RTS and DTR lines";
    EXPECT_TRUE(lines & TIOCM_RTS);
    EXPECT_TRUE(lines & TIOCM_DTR);
}

TEST_F(AbpPortOpenLink, FloodIsFramedWithoutOverrun) {
    std::vector<uint8_t> flood(1500);
    for (size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<uint8_t>(i % 251);
    recorder.box.Send(flood);
    ASSERT_TRUE(PumpUntil([&] { return owner.blocks.size() >= 93 && recorder.box.WaitingAtWorkstation() == 0; }));
    PumpUntil([] { return false; }, 0.05);
    // 93 whole blocks in order; the last 12 bytes wait in the buffer for the rest of a block.
    ASSERT_EQ(owner.blocks.size(), 93u);
    std::vector<uint8_t> joined;
    for (const auto& block : owner.blocks) {
        EXPECT_EQ(block.size(), 16u);
        joined.insert(joined.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), flood.begin()));
    // Four more bytes complete the next block.
    const std::vector<uint8_t> tail{1, 2, 3, 4};
    recorder.box.Send(tail);
    ASSERT_TRUE(PumpUntil([&] { return owner.blocks.size() == 94; }));
    std::vector<uint8_t> expected(flood.begin() + 1488, flood.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(owner.blocks.back(), expected);
}

TEST_F(AbpPortOpenLink, StaleBytesDoNotJoinTheNextReply) {
    // Half a block was received when the next search starts: its reply is framed on its own.
    const std::vector<uint8_t> half(8, 0x77);
    recorder.box.Send(half);
    ASSERT_TRUE(PumpUntil([&] { return recorder.box.WaitingAtWorkstation() == 0; }));
    ASSERT_EQ(mgr.ReceiveData(&owner), 1);
    ASSERT_FALSE(owner.blocks.empty());
    EXPECT_EQ(owner.blocks.back(), RecorderBlock());
}

TEST_F(AbpPortOpenLink, CloseWhileTheReaderDeliversReturns) {
    // The reader takes a block and waits for the owner's thread, which is busy closing the port.
    recorder.box.Send(RecorderBlock());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (recorder.box.WaitingAtWorkstation() != 0 && std::chrono::steady_clock::now() < until)
        platform::SleepMs(1);
    platform::SleepMs(20);
    mgr.ClosePort();
    EXPECT_EQ(mgr.IsOpen(), 0);
    // The port can be opened again at once.
    EXPECT_EQ(mgr.OpenPort(&owner, 64, 9600), 0);
    mgr.ClosePort();
}

TEST(AbpPortFullBuffer, BytesWithoutACommandAreDropped) {
    acqbox::Box box(65);
    ASSERT_TRUE(box.Ready());
    CVelmoraAbpPortMgr mgr;
    RecorderOwner owner(mgr);
    ASSERT_EQ(mgr.OpenPort(&owner, 65, 9600), 0);
    // No block is expected: the reader drains the line and hands nothing over.
    std::vector<uint8_t> flood(1500, 0x5A);
    box.Send(flood);
    EXPECT_TRUE(PumpUntil([&] { return box.WaitingAtWorkstation() == 0; }));
    PumpUntil([] { return false; }, 0.05);
    EXPECT_TRUE(owner.blocks.empty());
    mgr.ClosePort();
}

}  // namespace

namespace {

// The recorder's modem lines, standing in for the port's TIOCMGET (a pseudo-terminal has none).
std::atomic<int> gAbpTestLines{0};
int AbpTestModemLines(int, int* lines) {
    *lines = gAbpTestLines.load();
    return 0;
}
constexpr int kAbpTestCts = 0x020;   // TIOCM_CTS
constexpr int kAbpTestRing = 0x080;  // TIOCM_RI

// The open link with the recorder's modem lines given by the test from the first open on.
class AbpPortLineEvents : public AbpPortOpenLink {
protected:
    void SetUp() override {
        ASSERT_TRUE(serial.IsOpen());
        setSource = serial.Function<LinkSerialSetModemSourceFn>("LinkSerialSetModemSource");
        ASSERT_NE(setSource, nullptr);
        gAbpTestLines = 0;
        setSource(&AbpTestModemLines);
        AbpPortOpenLink::SetUp();
    }
    void TearDown() override {
        mgr.ClosePort();
        if (setSource) setSource(nullptr);
    }
    platform::Library serial{"LinkSerial"};
    LinkSerialSetModemSourceFn setSource = nullptr;
};

TEST_F(AbpPortLineEvents, CtsChangesReachTheOwnerAndRingIsOutsideTheMask) {
    ASSERT_TRUE(owner.lineMessages.empty());
    // Each CTS change is one message 1643 with the port number; ring is not in the mask 0xC9.
    for (const int lines : {kAbpTestCts, kAbpTestCts | kAbpTestRing, kAbpTestRing, 0}) {
        gAbpTestLines = lines;
        PumpUntil([] { return false; }, 0.1);
    }
    ASSERT_EQ(owner.lineMessages.size(), 2u);
    for (const auto& m : owner.lineMessages) {
        EXPECT_EQ(m.message, WM_ABP_COMM_CTS);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, 64);
    }
    // The link still frames its blocks.
    recorder.box.Send(RecorderBlock());
    ASSERT_TRUE(PumpUntil([&] { return owner.blocks.size() == 1; }));
    EXPECT_EQ(owner.blocks.back(), RecorderBlock());
}

TEST_F(AbpPortLineEvents, CloseWhileACtsMessageWaitsReturns) {
    gAbpTestLines = kAbpTestCts;
    platform::SleepMs(60);  // the reader now waits for the owner's thread to take 1643
    mgr.ClosePort();
    EXPECT_EQ(mgr.IsOpen(), 0);
}

}  // namespace
