// Serial transport against a pseudo-terminal that stands in for the device.
#include "SerialPty.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPortNumber = 90;  // mapped to the pseudo-terminal through QUENTA_COM90

using serialtest::SerialLibrary;

// The base constructor sets QUENTA_COM90 and its destructor unsets it, so a Device has to exist
// before the port is opened and should outlast the port's use.
struct Device : serialtest::PtyDevice {
    Device() : PtyDevice(kPortNumber) {}
};

// Gathers what the port's read thread delivers. The callback fills it on that thread while the
// test reads it from its own, so the bytes sit behind the lock and the counters are atomic. The
// port holds its address as context, so it must outlive the read thread.
struct Collector {
    std::mutex lock;
    std::vector<uint8_t> bytes;
    std::atomic<int> calls{0};
    std::atomic<int> zeroCalls{0};
    static int Callback(ISerialPort* port, void* context, int, int waiting) {
        auto* self = static_cast<Collector*>(context);
        ++self->calls;
        // A call with nothing waiting is counted apart, so that a test can demand that none was
        // made.
        if (waiting <= 0) {
            ++self->zeroCalls;
            return 0;
        }
        // The port is read into a local buffer before the lock is taken; the lock covers just the
        // append, and Size is not held up by the port.
        std::vector<uint8_t> buffer(static_cast<size_t>(waiting));
        int n = port->Read(buffer.data(), waiting);
        std::lock_guard<std::mutex> g(self->lock);
        self->bytes.insert(self->bytes.end(), buffer.begin(), buffer.begin() + n);
        return 0;
    }
    size_t Size() {
        std::lock_guard<std::mutex> g(lock);
        return bytes.size();
    }
};

class SerialTransport : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use lib.com
    // without a null check.
    void SetUp() override { ASSERT_NE(lib.com, nullptr) << lib.library.LastError(); }
    SerialLibrary lib;
};

TEST_F(SerialTransport, MissingPortDoesNotOpenAndCloseChangesNothing) {
    ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
    // No test here maps COM number 250, so the open has to fail with 0. The port object stays
    // usable, and the calls below show what each gives on a port that is not open.
    EXPECT_EQ(port->Open(250, kFileFlagOverlapped), 0);
    EXPECT_EQ(port->Close(), 1);
    EXPECT_EQ(port->Write(reinterpret_cast<const uint8_t*>("x"), 1), 0);  // not open
    uint32_t errors = 0;
    SerialComStat status;
    EXPECT_EQ(port->ClearCommError(&errors, &status), 0);
    port->Release();
}

TEST_F(SerialTransport, LineSettingsAtOneMegabaud) {
    Device device;
    ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
    ASSERT_EQ(port->Open(kPortNumber, kFileFlagOverlapped | kFileAttributeNormal), 1);
    ISerialPort* other = lib.com->CreateSerialPort(nullptr, nullptr);
    // The second object asks for the same number while the first still holds it. It is released at
    // once; the first one's hold on the line must survive that, as the settings calls below show.
    EXPECT_EQ(other->Open(kPortNumber, 0), 0);  // no sharing
    other->Release();

    SerialDcb dcb;
    dcb.DCBlength = 0;  // callers may leave it unset
    ASSERT_NE(port->GetCommState(&dcb), 0);
    EXPECT_EQ(dcb.DCBlength, 28u);
    // Building only fills the structure from the text; the line changes with SetCommState.
    ASSERT_TRUE(BuildSerialDcb("baud=1000000 parity=N data=8 stop=1", &dcb));
    ASSERT_NE(port->SetCommState(&dcb), 0);
    // A second structure is filled from the port, so the checks see what the port reports and not
    // the values just placed in dcb.
    SerialDcb read;
    ASSERT_NE(port->GetCommState(&read), 0);
    EXPECT_EQ(read.BaudRate, 1000000u);
    EXPECT_EQ(read.ByteSize, 8);
    EXPECT_EQ(read.Parity, kNoParity);
    EXPECT_EQ(read.StopBits, kOneStopBit);

    // A pseudo-terminal keeps 8 data bits without parity whatever it is told, so only the
    // rate of the serial monitor's line is checked here.
    ASSERT_TRUE(BuildSerialDcb("baud=512000", &dcb));
    ASSERT_NE(port->SetCommState(&dcb), 0);
    ASSERT_NE(port->GetCommState(&read), 0);
    EXPECT_EQ(read.BaudRate, 512000u);
    port->Close();
    port->Release();
}

// Feeds mode texts to the parser without opening a port. The accepted cases show that keys and
// letters may be in either case and that data, parity and stop come out as 8, none and one when
// the text leaves them out.
TEST(SerialModeText, BuildsLineSettingsOrRefusesUnchanged) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t baud;
        uint8_t data, parity, stop;
    };
    // In the refused rows the numeric columns are fillers that are not compared. The last row
    // begins with a valid rate, so it also shows that one bad item refuses the whole text.
    const Case cases[] = {
        {"baud=115200 parity=N data=8 stop=1", true, 115200, 8, kNoParity, kOneStopBit},
        {"BAUD=9600 PARITY=o DATA=7 STOP=1.5", true, 9600, 7, kOddParity, kOne5StopBits},
        {"baud=57600", true, 57600, 8, kNoParity, kOneStopBit},
        {"baud=abc", false, 0, 0, 0, 0},
        {"data=9", false, 0, 0, 0, 0},
        {"speed=9600", false, 0, 0, 0, 0},
        {"baud=", false, 0, 0, 0, 0},
        {"baud=9600 parity=X", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SerialDcb dcb;
        // The rate 1 is a marker that no row asks for: if it is still there after a refusal, the
        // parser did not store a partial result.
        dcb.BaudRate = 1;
        const bool ok = BuildSerialDcb(c.text, &dcb);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(dcb.BaudRate, 1u) << c.text;
            continue;
        }
        EXPECT_EQ(dcb.BaudRate, c.baud) << c.text;
        EXPECT_EQ(dcb.ByteSize, c.data) << c.text;
        EXPECT_EQ(dcb.Parity, c.parity) << c.text;
        EXPECT_EQ(dcb.StopBits, c.stop) << c.text;
    }
}

// Pins the order inside StartReadThread: the purge must be over by the time the call returns. A
// byte sent before the start has to vanish, while a command written right after it has to reach
// the device.
TEST_F(SerialTransport, StartingTheReadThreadPurgesOnlyWhatCameBefore) {
    Device device;
    Collector collector;
    ISerialPort* port = lib.com->CreateSerialPort(&Collector::Callback, &collector);
    // Repeated, because a purge that came late would lose the command only now and then.
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(port->Open(kPortNumber, kFileFlagOverlapped), 1);
        ASSERT_NE(port->SetCommMask(kEvRxChar), 0);
        // Sent before the thread starts, so the purge must drop it; if it got through, the
        // collector would hold 0xEE at the end.
        const uint8_t stale = 0xEE;
        device.Send(&stale, 1);
        ASSERT_NE(port->StartReadThread(), 0u);
        // The round number serves as the command, so a byte left over from an earlier round would
        // not pass for this one.
        const uint8_t command = static_cast<uint8_t>(round);
        ASSERT_EQ(port->Write(&command, 1), 0);
        // Waits up to two seconds for the command at the master end. Without the poll, a purged
        // command would leave the read below blocked instead of failing the test.
        pollfd p{device.master, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 2000), 1) << "round " << round << ": the command was purged";
        uint8_t got = 0;
        ASSERT_EQ(read(device.master, &got, 1), 1);
        EXPECT_EQ(got, command);
        port->Close();
    }
    std::lock_guard<std::mutex> g(collector.lock);
    EXPECT_TRUE(collector.bytes.empty()) << "bytes received before the start are purged";
    port->Release();
}

TEST_F(SerialTransport, ReadThreadDeliversBurstsInOrderWithNothingLost) {
    Device device;
    Collector collector;
    ISerialPort* port = lib.com->CreateSerialPort(&Collector::Callback, &collector);
    ASSERT_EQ(port->Open(kPortNumber, kFileFlagOverlapped), 1);
    ASSERT_NE(port->SetCommMask(kEvRxChar), 0);
    SerialDcb dcb;
    port->GetCommState(&dcb);
    BuildSerialDcb("baud=1000000 parity=N data=8 stop=1", &dcb);
    ASSERT_NE(port->SetCommState(&dcb), 0);
    ASSERT_NE(port->StartReadThread(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread purges first

    // 1000 records of 40 bytes (frame-like, with a counter) in bursts with pauses.
    std::vector<uint8_t> expected;
    // The fixed seed gives the same payload, burst sizes and pauses in each run, so a failure can
    // be repeated.
    std::mt19937 random(3);
    for (int record = 0; record < 1000; ++record) {
        uint8_t frame[40];
        frame[0] = 0xA5;
        frame[1] = 0xC3;
        // The counter is stored low byte first: record 300 gives 0x2C, then 0x01. A lost or
        // swapped record therefore shows up in the comparison.
        frame[2] = static_cast<uint8_t>(record);
        frame[3] = static_cast<uint8_t>(record >> 8);
        for (int i = 4; i < 38; ++i) frame[i] = static_cast<uint8_t>(random());
        frame[38] = 0x0D;
        frame[39] = 0x0A;
        expected.insert(expected.end(), frame, frame + 40);
    }
    size_t offset = 0;
    while (offset < expected.size()) {
        // A burst is 1 to 50 whole records, 40 to 2000 bytes, cut to what is left of the 40000.
        const size_t burst = std::min<size_t>(expected.size() - offset, 40 * (1 + random() % 50));
        device.Send(expected.data() + offset, burst);
        offset += burst;
        // About one burst in four is followed by a pause of 0 to 29 ms, so the reader meets both
        // back-to-back data and an idle line.
        if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
    }
    // Allows up to five seconds (500 waits of 10 ms) and stops as soon as the full count is in.
    // Lost bytes thus end in a failed size check, not in a hang.
    for (int i = 0; i < 500 && collector.Size() < expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard<std::mutex> g(collector.lock);
        EXPECT_EQ(collector.bytes.size(), expected.size());
        EXPECT_TRUE(collector.bytes == expected);
        for (size_t i = 0; i < std::min(collector.bytes.size(), expected.size()); ++i) {
            if (collector.bytes[i] != expected[i]) {
                ADD_FAILURE() << "first difference at " << i << " expected " << int(expected[i]) << " got " << int(collector.bytes[i]) << " next " << int(expected[i+1]);
                break;
            }
        }
    }
    EXPECT_EQ(collector.zeroCalls.load(), 0);

    // Closing while the thread waits for the next byte returns promptly.
    auto start = Clock::now();
    EXPECT_EQ(port->Close(), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    port->Release();
}

// Uses the port without callback or read thread: Read is called directly and has to gather the
// full count itself.
TEST_F(SerialTransport, PolledReadWaitsForTheAskedCountAndWritesReachTheDevice) {
    Device device;
    ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
    ASSERT_EQ(port->Open(kPortNumber, 0), 1);  // plain mode
    SerialDcb dcb;
    port->GetCommState(&dcb);
    BuildSerialDcb("baud=115200 parity=N data=8 stop=1", &dcb);
    port->SetCommState(&dcb);
    ASSERT_NE(port->PurgeComm(kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear), 0);
    ASSERT_NE(port->SetReadTimeout(100), 0);

    const uint8_t command[5] = {0xA5, 0x01, 0x02, 0x03, 0x0D};
    EXPECT_EQ(port->Write(command, 5), 0);  // plain mode never reports "under way"
    uint8_t echoed[5] = {};
    // A read of the master may return part of the command, so the pieces are added up until five
    // bytes are there.
    size_t got = 0;
    for (int i = 0; i < 100 && got < 5; ++i) {
        ssize_t n = read(device.master, echoed + got, 5 - got);
        if (n > 0) got += static_cast<size_t>(n);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(std::memcmp(echoed, command, 5), 0);

    // The device sends 800 bytes in two halves with a pause longer than the read time-out.
    std::vector<uint8_t> block(800);
    // The pattern repeats every 256 bytes, and the second half starts with 400 * 7 mod 256 = 240
    // where the first starts with 0, so swapped halves would not compare equal.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    // Sent from a second thread because Read below blocks until both halves are in. The 250 ms gap
    // outlasts the 100 ms time-out set above, so a Read that gave up at the first time-out would
    // return 400.
    std::thread sender([&] {
        device.Send(block.data(), 400);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        device.Send(block.data() + 400, 400);
    });
    std::vector<uint8_t> buffer(800);
    EXPECT_EQ(port->Read(buffer.data(), 800), 800);
    sender.join();
    EXPECT_TRUE(buffer == block);

    // Starts at a nonzero value so that the check proves the call wrote 0.
    uint32_t errors = 7;
    SerialComStat status;
    EXPECT_NE(port->ClearCommError(&errors, &status), 0);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(status.cbInQue, 0u);
    port->Close();
    port->Release();
}

}  // namespace
