// Line events of the serial transport: the decoding of a marked received stream (as a table),
// the same stream through the real read path of a pseudo-terminal, and CTS and ring changes
// from the modem lines with the TIOCMGET ioctl replaced by the test's line state.
#include <SerialMarks/SerialMarks.h>
#include "SerialPty.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kEventsPortNumber = 91;  // mapped to the pseudo-terminal through QUENTA_COM91
constexpr uint32_t kEventsMask = kEvRxChar | kEvCts | kEvBreak | kEvErr;  // 0xC9
constexpr int kLineCts = 0x020;   // TIOCM_CTS
constexpr int kLineRing = 0x080;  // TIOCM_RI

using Bytes = std::vector<uint8_t>;

using EventsLibrary = serialtest::SerialLibrary;

struct EventsDevice : serialtest::PtyDevice {
    EventsDevice() : PtyDevice(kEventsPortNumber) {}
};

// The modem lines the test sets, standing in for the device's TIOCMGET.
std::atomic<int> gTestLines{0};
std::atomic<bool> gTestHasLines{true};
int TestModemSource(int, int* lines) {
    if (!gTestHasLines.load()) return -1;
    *lines = gTestLines.load();
    return 0;
}

struct Decoded {
    Bytes data;
    uint32_t events = 0;
};

Decoded DecodeInPieces(const Bytes& raw, size_t piece, bool errorAsNul) {
    linkserial::SerialMarkDecoder decoder;
    decoder.SetErrorAsNul(errorAsNul);
    Decoded result;
    Bytes out(piece + 1);
    for (size_t at = 0; at < raw.size(); at += piece) {
        const size_t n = std::min(piece, raw.size() - at);
        const size_t got = decoder.Decode(raw.data() + at, n, out.data(), result.events);
        EXPECT_LE(got, n + 1);
        result.data.insert(result.data.end(), out.begin(), out.begin() + static_cast<long>(got));
    }
    return result;
}

TEST(SerialMarkedStream, DecodesToTheUnmarkedBytesAndItsEventsInAnyPieces) {
    struct Case {
        const char* name;
        Bytes raw;
        bool errorAsNul;
        Bytes data;
        uint32_t events;
    };
    const Case cases[] = {
        {"plain bytes", {1, 2, 3, 0}, false, {1, 2, 3, 0}, 0},
        {"a literal 0377 in data", {0x10, 0377, 0377, 0x20}, false, {0x10, 0377, 0x20}, 0},
        {"two literal 0377", {0377, 0377, 0377, 0377}, false, {0377, 0377}, 0},
        {"a break reads as 0", {7, 0377, 0, 0, 8}, false, {7, 0, 8}, kEvBreak},
        {"an error byte as received", {7, 0377, 0, 0x41, 8}, false, {7, 0x41, 8}, kEvErr},
        {"an error byte as 0 with parity checking", {7, 0377, 0, 0x41, 8}, true, {7, 0, 8}, kEvErr},
        {"an error byte 0377", {0377, 0, 0377}, false, {0377}, kEvErr},
        {"break and error together", {0377, 0, 0, 0377, 0, 5, 0377, 0377}, false, {0, 5, 0377}, kEvBreak | kEvErr},
        {"a stray 0377 keeps both bytes", {0377, 0x33, 1}, false, {0377, 0x33, 1}, 0},
        {"a sequence cut off at the end", {1, 0377}, false, {1}, 0},
    };
    for (const Case& c : cases) {
        // Every piece size, so each escape is split across reads at every point.
        for (size_t piece = 1; piece <= c.raw.size(); ++piece) {
            const Decoded got = DecodeInPieces(c.raw, piece, c.errorAsNul);
            EXPECT_EQ(got.data, c.data) << c.name << ", pieces of " << piece;
            EXPECT_EQ(got.events, c.events) << c.name << ", pieces of " << piece;
        }
    }
}

class SerialLineEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lib.com, nullptr) << lib.library.LastError();
        ASSERT_NE(lib.setModemSource, nullptr);
    }
    void TearDown() override { lib.setModemSource(nullptr); }
    EventsLibrary lib;
};

// A stream full of 0377, longer than the port's decoded buffer (so raw reads end inside escapes),
// read through a line with line events on: the bytes come out unchanged, counts are of data bytes.
TEST_F(SerialLineEvents, MarkedLineReadsTheSentBytesUnchanged) {
    Bytes sent;
    std::mt19937 random(11);
    for (int i = 0; i < 9000; ++i) sent.push_back(random() % 3 == 0 ? 0377 : static_cast<uint8_t>(random()));
    for (const bool withThread : {false, true}) {
        SCOPED_TRACE(withThread ? "read thread" : "polled reads");
        EventsDevice device;
        struct Sink {
            std::mutex lock;
            Bytes bytes;
            std::atomic<int> overcounts{0};
            static int Callback(ISerialPort* port, void* context, int, int waiting) {
                auto* self = static_cast<Sink*>(context);
                Bytes buffer(static_cast<size_t>(waiting));
                const int n = port->Read(buffer.data(), waiting);
                if (n != waiting) ++self->overcounts;  // a count of bytes that never come
                std::lock_guard g(self->lock);
                self->bytes.insert(self->bytes.end(), buffer.begin(), buffer.begin() + n);
                return 0;
            }
        } sink;
        ISerialPort* port = lib.com->CreateSerialPort(&Sink::Callback, &sink);
        ASSERT_EQ(port->Open(kEventsPortNumber, kFileFlagOverlapped), 1);
        ASSERT_NE(port->SetCommMask(kEventsMask), 0);
        SerialDcb dcb;
        port->GetCommState(&dcb);
        BuildSerialDcb("baud=512000 parity=N data=8 stop=1", &dcb);
        ASSERT_NE(port->SetCommState(&dcb), 0);
        SerialDcb back;
        ASSERT_NE(port->GetCommState(&back), 0);
        EXPECT_EQ(back.fParity, 0);  // the marking's checks are not the caller's parity setting
        port->SetReadTimeout(100);
        Bytes got;
        if (withThread) {
            ASSERT_NE(port->StartReadThread(), 0u);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread purges first
            device.Send(sent);
            for (int i = 0; i < 500; ++i) {
                {
                    std::lock_guard g(sink.lock);
                    if (sink.bytes.size() >= sent.size()) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::lock_guard g(sink.lock);
            got = sink.bytes;
            EXPECT_EQ(sink.overcounts.load(), 0);
        } else {
            std::thread sender([&] { device.Send(sent); });
            // The queued count is of decoded bytes: reading exactly that much never waits. Bytes
            // that never come end the loop after a long idle spell rather than hanging it.
            for (int idle = 0; got.size() < sent.size() && idle < 5000;) {
                uint32_t errors = 0;
                SerialComStat status;
                if (!port->ClearCommError(&errors, &status)) break;
                if (status.cbInQue == 0) {
                    ++idle;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                idle = 0;
                EXPECT_LE(status.cbInQue, sent.size() - got.size());
                Bytes piece(status.cbInQue);
                const int n = port->Read(piece.data(), static_cast<int>(piece.size()));
                EXPECT_EQ(n, static_cast<int>(piece.size()));
                got.insert(got.end(), piece.begin(), piece.begin() + std::max(n, 0));
            }
            sender.join();
        }
        EXPECT_EQ(got.size(), sent.size());
        EXPECT_TRUE(got == sent);
        EXPECT_EQ(port->TakeLineEvents(), 0u);  // data bytes 0377 are no line events
        port->Close();
        port->Release();
    }
}

// A purge drops decoded bytes too: what the device sent before it is not read after it.
TEST_F(SerialLineEvents, PurgeDropsDecodedBytes) {
    EventsDevice device;
    ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
    ASSERT_EQ(port->Open(kEventsPortNumber, 0), 1);
    ASSERT_NE(port->SetCommMask(kEventsMask), 0);
    port->SetReadTimeout(50);
    device.Send({0377, 1, 2});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t errors = 0;
    SerialComStat status;
    ASSERT_NE(port->ClearCommError(&errors, &status), 0);
    EXPECT_EQ(status.cbInQue, 3u);
    ASSERT_NE(port->PurgeComm(kPurgeRxClear | kPurgeRxAbort), 0);
    ASSERT_NE(port->ClearCommError(&errors, &status), 0);
    EXPECT_EQ(status.cbInQue, 0u);
    device.Send({9});
    uint8_t byte = 0;
    EXPECT_EQ(port->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 9);
    port->Close();
    port->Release();
}

// CTS and ring changes: each change is reported once, only for the events of the mask, by the
// read thread's callback or by the query; a device without modem lines reports none.
TEST_F(SerialLineEvents, ModemLineChangesBecomeEventsOfTheMask) {
    struct Case {
        const char* name;
        uint32_t mask;
        int from, to;
        uint32_t expected;
    };
    const Case cases[] = {
        {"CTS rises", kEventsMask, 0, kLineCts, kEvCts},
        {"CTS falls", kEventsMask, kLineCts, 0, kEvCts},
        {"ring with the mask 0xC9 is not reported", kEventsMask, 0, kLineRing, 0},
        {"ring rises", kEventsMask | kEvRing, 0, kLineRing, kEvRing},
        {"ring falls is no ring", kEventsMask | kEvRing, kLineRing, 0, 0},
        {"both change", kEventsMask | kEvRing, 0, kLineCts | kLineRing, kEvCts | kEvRing},
        {"CTS without kEvCts in the mask", kEvRxChar | kEvBreak, 0, kLineCts, 0},
        {"other lines only", kEventsMask | kEvRing, 0, 0x100 /* DSR */, 0},
    };
    lib.setModemSource(&TestModemSource);
    gTestHasLines = true;
    for (const Case& c : cases) {
        for (const bool withThread : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withThread ? ", read thread" : ", query"));
            EventsDevice device;
            struct Seen {
                std::atomic<uint32_t> events{0};
                std::atomic<int> calls{0};
                std::atomic<int> port{-1};
                static void Callback(ISerialPort*, void* context, int portNumber, uint32_t events) {
                    auto* self = static_cast<Seen*>(context);
                    self->events |= events;
                    ++self->calls;
                    self->port = portNumber;
                }
            } seen;
            gTestLines = c.from;
            ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
            ASSERT_EQ(port->Open(kEventsPortNumber, kFileFlagOverlapped), 1);
            ASSERT_NE(port->SetCommMask(c.mask), 0);
            if (withThread) {
                ASSERT_NE(port->SetEventCallback(&Seen::Callback, &seen), 0);
                ASSERT_NE(port->StartReadThread(), 0u);
                std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the first look
            } else {
                EXPECT_EQ(port->TakeLineEvents(), 0u);  // the first look only learns the lines
            }
            gTestLines = c.to;
            uint32_t events = 0;
            if (withThread) {
                for (int i = 0; i < 100 && seen.calls.load() == 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (c.expected == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
                events = seen.events.load();
                EXPECT_LE(seen.calls.load(), 1);
                if (seen.calls.load() > 0) {
                    EXPECT_EQ(seen.port.load(), kEventsPortNumber);
                }
            } else {
                events = port->TakeLineEvents();
                EXPECT_EQ(port->TakeLineEvents(), 0u);  // reported once
            }
            EXPECT_EQ(events, c.expected);
            port->Close();
            port->Release();
        }
    }
    // The pseudo-terminal's own lines: it has none, so nothing is reported.
    lib.setModemSource(nullptr);
    EventsDevice device;
    ISerialPort* port = lib.com->CreateSerialPort(nullptr, nullptr);
    ASSERT_EQ(port->Open(kEventsPortNumber, 0), 1);
    ASSERT_NE(port->SetCommMask(kEventsMask | kEvRing), 0);
    EXPECT_EQ(port->TakeLineEvents(), 0u);
    EXPECT_EQ(port->TakeLineEvents(), 0u);
    port->Close();
    port->Release();
}

}  // namespace
