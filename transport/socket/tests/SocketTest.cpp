// TCP transport against real peers on the loopback network.
#include <LinkSocket.h>
#include <LoopbackPort.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Holds the loaded library and the interface object made by its factory. The object is released in
// the destructor body, before the library member is destroyed, so its code is still loaded when
// Release runs. If the factory is not found, ws stays null and SetUp fails the test.
struct SocketLibrary {
    platform::Library library{"LinkSocket"};
    IWs2_32* ws = nullptr;
    SocketLibrary() {
        auto factory = library.Function<GetWs2_32Fn>("GetWs2_32");
        if (factory) ws = factory();
    }
    ~SocketLibrary() {
        if (ws) ws->Release();
    }
};

// A plain blocking client, optionally bound to a given loopback source address.
int ConnectTo(int port, const char* from = nullptr) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        // The port stays zero, so the kernel picks a free one and only the source address is
        // fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // send may take fewer bytes than asked, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into a false result; without it SIGPIPE would end the whole test process.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// True when the peer of `fd` closes (EOF or reset) within `ms`.
bool PeerClosesWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char c;
    // poll also wakes for ordinary data: recv then returns 1, the answer is false and that byte is
    // consumed. An end gives 0 and a reset gives -1, both true. A timeout has already answered
    // false above.
    return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

// What the workstation does: the callback hands each read to a worker thread, which reads
// the socket with Recv into a per-connection receive buffer.
struct Receiver {
    // The callback receives a socket and an event but no user pointer, so it finds its receiver
    // through this static. Hence one Receiver at a time.
    static Receiver* current;
    IWs2_32* ws = nullptr;
    std::mutex lock;
    std::condition_variable cv;
    // The queue and the two maps below are shared by the event thread, the worker and the test
    // thread, and are touched under the lock. The counters and stop are atomic and need none.
    std::deque<int> tasks;
    std::map<int, std::vector<uint8_t>> received;
    std::map<int, bool> closed;
    std::atomic<int> readEvents{0}, writeEvents{0};
    std::atomic<bool> stop{false};
    std::thread worker;

    explicit Receiver(IWs2_32* w) : ws(w) {
        current = this;
        // Started in the constructor body, when all members are initialised, because Work uses
        // them at once.
        worker = std::thread([this] { Work(); });
    }
    ~Receiver() {
        stop = true;
        cv.notify_all();
        worker.join();
        current = nullptr;
    }
    static int Callback(int socket, int event) {
        Receiver* r = current;
        if (!r) return 1;
        if (event == kSocketEventWrite) {
            ++r->writeEvents;
            return 1;
        }
        // Whatever is not a write event is queued as a read. The end of a connection is learned
        // later from Recv's negative result, not from the event.
        ++r->readEvents;
        std::lock_guard<std::mutex> g(r->lock);
        r->tasks.push_back(socket);
        // The same condition variable serves the worker and a test thread in one of the WaitFor
        // methods, so notify_one could wake the wrong one.
        r->cv.notify_all();
        return 1;
    }
    void Work() {
        std::vector<uint8_t> buffer(256 * 1024);
        while (true) {
            int socket;
            {
                std::unique_lock<std::mutex> g(lock);
                cv.wait(g, [this] { return stop || !tasks.empty(); });
                // The wait ends on stop or on a task, so an empty queue here means stop. Reads
                // queued before the end are still carried out.
                if (tasks.empty()) return;
                socket = tasks.front();
                tasks.pop_front();
            }
            // Recv runs outside the lock, so Callback can queue further reads meanwhile. It also
            // re-enables the read event, which means the next task for this socket may arrive
            // before these bytes are stored; with a single worker they are still appended in
            // order.
            int n = ws->Recv(socket, buffer.data(), static_cast<int>(buffer.size()));
            std::lock_guard<std::mutex> g(lock);
            // A result of 0 changes neither map: it is no data, but no end of the connection
            // either.
            if (n > 0) received[socket].insert(received[socket].end(), buffer.begin(), buffer.begin() + n);
            if (n < 0) closed[socket] = true;
            cv.notify_all();
        }
    }
    size_t TotalReceived() {
        std::lock_guard<std::mutex> g(lock);
        size_t total = 0;
        for (auto& [s, bytes] : received) total += bytes.size();
        return total;
    }
    // Adds up the sizes itself instead of calling TotalReceived: the predicate runs with the lock
    // held, and std::mutex must not be locked twice by one thread.
    bool WaitForTotal(size_t bytes, int ms) {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, std::chrono::milliseconds(ms), [&] {
            size_t total = 0;
            for (auto& [s, b] : received) total += b.size();
            return total >= bytes;
        });
    }
    // Satisfied by the end of whichever connection comes first. Entries are not removed from
    // closed, so a second call in the same test would return at once.
    bool WaitForClosed(int ms) {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return !closed.empty(); });
    }
};
Receiver* Receiver::current = nullptr;

class SocketTransport : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests use lib.ws and
    // port without checking them again.
    void SetUp() override {
        ASSERT_NE(lib.ws, nullptr) << lib.library.LastError();
        ASSERT_EQ(lib.ws->Startup(2, 2), 0);
        port = quentatest::UnusedLoopbackPort();
        ASSERT_NE(port, 0);
    }
    SocketLibrary lib;
    int port = 0;
};

TEST_F(SocketTransport, StartupGrantsOnlyWhatItCanGiveExactly) {
    EXPECT_EQ(lib.ws->Startup(2, 2), 0);
    EXPECT_EQ(lib.ws->Startup(1, 1), 0);
    EXPECT_EQ(lib.ws->Startup(3, 2), -1);  // 2.3 is granted as 2.2
    // The minor number comes first, as the line above shows: (0, 3) asks for 3.0, and (0, 0) for
    // 0.0, whose major number is below 1.
    EXPECT_EQ(lib.ws->Startup(0, 3), -1);
    EXPECT_EQ(lib.ws->Startup(0, 0), -1);
}

TEST_F(SocketTransport, ServerDeliversRecordsInOrderWithNothingLost) {
    Receiver receiver(lib.ws);
    // The first argument picks the kind of socket: the tests open 1 as a listening server and 0 as
    // a connecting client.
    ISocket* server = lib.ws->CreateSocket(1, &Receiver::Callback);
    ASSERT_EQ(server->Open("0.0.0.0", port), 0);
    // Connect on a server must not make a connection of its own, or the count of one write event
    // further down would fail.
    EXPECT_EQ(server->Connect("127.0.0.1", port), 0);

    // 1000 records back to back, of 1 byte, 64 KiB and some in between, plus one of 32 MiB.
    std::mt19937 random(7);
    std::vector<uint8_t> expected;
    std::vector<size_t> sizes;
    // The test for 10 comes first: i = 0 and i = 30 give 65536, i = 3 gives 1, and i = 1 gives a
    // random size from 1 to 4000. That makes 100 large records, 300 of one byte and 600 in
    // between. The fixed seed repeats the same sizes and bytes in each run.
    for (int i = 0; i < 1000; ++i) sizes.push_back(i % 10 == 0 ? 65536 : (i % 3 == 0 ? 1 : random() % 4000 + 1));
    sizes.push_back(32u << 20);
    for (size_t size : sizes) {
        for (size_t k = 0; k < size; ++k) expected.push_back(static_cast<uint8_t>(random()));
    }
    int client = ConnectTo(port);
    ASSERT_GE(client, 0);
    size_t offset = 0;
    for (size_t size : sizes) {
        ASSERT_TRUE(SendAll(client, expected.data() + offset, size));
        offset += size;
    }
    ASSERT_TRUE(receiver.WaitForTotal(expected.size(), 60000)) << receiver.TotalReceived();
    {
        std::lock_guard<std::mutex> g(receiver.lock);
        // Fatal, because the next line dereferences begin(), which an empty map does not allow.
        // One entry also shows that all bytes came through one socket number.
        ASSERT_EQ(receiver.received.size(), 1u);
        EXPECT_TRUE(receiver.received.begin()->second == expected);
    }
    EXPECT_EQ(receiver.writeEvents.load(), 1);  // a new connection is writable once

    // The peer closing is reported to the reader as -1, not a hang.
    close(client);
    EXPECT_TRUE(receiver.WaitForClosed(3000));
    server->Close();
    server->Release();
}

TEST_F(SocketTransport, PeerThatDisconnectsMidRecordIsReported) {
    Receiver receiver(lib.ws);
    ISocket* server = lib.ws->CreateSocket(1, &Receiver::Callback);
    ASSERT_EQ(server->Open(nullptr, port), 0);
    int client = ConnectTo(port);
    std::vector<uint8_t> half(1000, 0x5A);
    ASSERT_TRUE(SendAll(client, half.data(), half.size()));
    // An abortive close (reset) in the middle of a record.
    linger l{1, 0};
    // Linger switched on with a time of zero makes close send a reset and drop unsent data, where
    // a plain close would end the stream in order.
    setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(client);
    EXPECT_TRUE(receiver.WaitForClosed(3000));
    auto start = Clock::now();
    server->Close();
    // Close has to finish promptly although the connection ended in an error.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    server->Release();
}

TEST_F(SocketTransport, SecondConnectionFromSameAddressIsRefusedUntilFirstIsGone) {
    Receiver receiver(lib.ws);
    ISocket* server = lib.ws->CreateSocket(1, &Receiver::Callback);
    ASSERT_EQ(server->Open(nullptr, port), 0);
    int first = ConnectTo(port);
    ASSERT_GE(first, 0);
    const uint8_t hello = 1;
    ASSERT_TRUE(SendAll(first, &hello, 1));
    // The received byte proves that the server has accepted the first connection. Without this
    // wait, the second might be compared against a table that does not hold the first yet.
    ASSERT_TRUE(receiver.WaitForTotal(1, 3000));

    int second = ConnectTo(port);
    ASSERT_GE(second, 0);  // the handshake completes in the kernel; the server then drops it
    EXPECT_TRUE(PeerClosesWithin(second, 2000));
    close(second);

    close(first);
    ASSERT_TRUE(receiver.WaitForClosed(3000));
    // After the first connection has been drained the address may connect again.
    bool accepted = false;
    // The server frees the address in its own time, so the test retries. A refused attempt ends
    // early, while one still open after 700 ms counts as accepted. The loop takes at most 20 times
    // 800 ms, or 16 seconds.
    for (int attempt = 0; attempt < 20 && !accepted; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int again = ConnectTo(port);
        ASSERT_GE(again, 0);
        accepted = !PeerClosesWithin(again, 700);
        close(again);
    }
    EXPECT_TRUE(accepted);
    server->Close();
    server->Release();
}

TEST_F(SocketTransport, SixtyFifthSocketOpensSecondGroupWhichIsFreedAgain) {
    auto groupCount = lib.library.Function<int (*)(ISocket*)>("LinkSocketGroupCount");
    ASSERT_NE(groupCount, nullptr);
    Receiver receiver(lib.ws);
    ISocket* server = lib.ws->CreateSocket(1, &Receiver::Callback);
    ASSERT_EQ(server->Open(nullptr, port), 0);
    std::vector<int> peers;
    for (int i = 0; i < 70; ++i) {
        const std::string from = "127.0.0." + std::to_string(i + 2);
        int fd = ConnectTo(port, from.c_str());
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
    }
    // The server waits on one group at a time, up to 500 ms when it is idle, and takes one
    // connection per wait on the listener's group: once the second group exists the last
    // connections are accepted about one every second, and a peer's end is noticed in the waits on
    // its group. The waits below allow for that on a loaded machine.
    auto waitFor = [](const std::function<bool()>& done) {
        // Polls up to 400 times at 50 ms, so a condition that never comes true fails after about
        // 20 seconds.
        for (int i = 0; i < 400; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    auto waitGroups = [&](int n) { return waitFor([&] { return groupCount(server) == n; }); };
    // Every connection is in the table (each accepted one is announced writable) before the
    // second group's are closed: one still waiting to be accepted would join that group later.
    ASSERT_TRUE(waitFor([&] { return receiver.writeEvents.load() == 70; })) << receiver.writeEvents.load();
    EXPECT_TRUE(waitGroups(2));
    // The listener takes one of the 64 places in the first group, leaving 63 for peers 0 to 62.
    // Index 63 is therefore the 65th socket, and the seven peers from there on make up the second
    // group.
    for (size_t i = 63; i < peers.size(); ++i) close(peers[i]);  // the sockets of the second group
    EXPECT_TRUE(waitGroups(1));
    for (size_t i = 0; i < 63; ++i) close(peers[i]);
    server->Close();
    server->Release();
}

TEST_F(SocketTransport, RecvAndSendResults) {
    Receiver receiver(lib.ws);
    ISocket* server = lib.ws->CreateSocket(1, [](int, int) { return 1; });
    ASSERT_EQ(server->Open(nullptr, port), 0);
    // The accepted socket comes through the write event of a plain callback; use a client
    // object of the library instead to get a socket number we own.
    ISocket* client = lib.ws->CreateSocket(0, nullptr);
    ASSERT_EQ(client->Open("127.0.0.1", 0), 0);
    int state = client->Connect("127.0.0.1", port);
    // Connect does not wait for the handshake: 0 means under way and 1 connected. Calling it again
    // asks for the state, so the loop below polls for up to 50 times 20 ms, about one second.
    EXPECT_TRUE(state == 0 || state == 1);
    for (int i = 0; i < 50 && client->Connect("127.0.0.1", port) != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client->Connect("127.0.0.1", port), 1);  // connected: returns the state unchanged

    EXPECT_EQ(lib.ws->Send(0, nullptr, 0), 0);
    uint8_t buffer[16];
    // An invalid socket number gives 0, not the negative result that Receiver takes for a closed
    // connection.
    EXPECT_EQ(lib.ws->Recv(-1, buffer, sizeof buffer), 0);
    auto start = Clock::now();
    client->Close();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    client->Release();
    server->Close();
    server->Release();
}

TEST_F(SocketTransport, SendToSlowReaderSendsEverything) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // With a backlog the kernel completes the handshake by itself, so the client can connect on
    // this same thread before accept is called.
    listen(listener, 1);

    ISocket* client = lib.ws->CreateSocket(0, [](int, int) { return 1; });
    ASSERT_EQ(client->Open("127.0.0.1", 0), 0);
    client->Connect("127.0.0.1", port);
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Repeats Connect until the client object itself has noticed the connection; accept returning
    // on the other side does not show that.
    for (int i = 0; i < 50 && client->Connect("127.0.0.1", port) != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Find the client's socket number: the only connected socket whose peer is `port`.
    int clientSocket = -1;
    // Descriptors 0 to 2 are the standard streams. getpeername fails for files, for unconnected
    // sockets and for the listener, so these drop out. The accepted end has the client's own port
    // as its peer and does not match either.
    for (int fd = 3; fd < 1024 && clientSocket < 0; ++fd) {
        sockaddr_in p{};
        socklen_t len = sizeof p;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&p), &len) == 0 && ntohs(p.sin_port) == port && fd != peer)
            clientSocket = fd;
    }
    ASSERT_GE(clientSocket, 0);

    std::vector<uint8_t> data(1 << 20, 0xA5);
    std::atomic<size_t> read{0};
    // Takes at most 8192 bytes after each pause of a millisecond, so the 1048576 bytes need at
    // least 128 receives. Send may find the socket buffer full on the way and has to carry on to
    // the last byte.
    std::thread slow([&] {
        std::vector<uint8_t> buf(8192);
        while (read < data.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ssize_t n = recv(peer, buf.data(), buf.size(), 0);
            // Leaving on an end or error lets join return even when fewer bytes arrive than
            // expected; the comparison after it then reports the shortfall.
            if (n <= 0) break;
            read += static_cast<size_t>(n);
        }
    });
    EXPECT_EQ(lib.ws->Send(clientSocket, data.data(), static_cast<int>(data.size())), 1 << 20);
    slow.join();
    EXPECT_EQ(read.load(), data.size());
    client->Close();
    client->Release();
    close(peer);
    close(listener);
}

TEST_F(SocketTransport, CloseOfServerNeverOpenedReturnsAtOnce) {
    ISocket* server = lib.ws->CreateSocket(1, nullptr);
    auto start = Clock::now();
    server->Close();
    // The limit is shorter than one idle wait of 500 ms, so a Close that sat through such a wait
    // would fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    server->Release();
}

TEST_F(SocketTransport, SecondServerOnSamePortFailsToBind) {
    ISocket* first = lib.ws->CreateSocket(1, nullptr);
    ISocket* second = lib.ws->CreateSocket(1, nullptr);
    ASSERT_EQ(first->Open(nullptr, port), 0);
    // The first server still holds the port. The second is closed and released below all the same,
    // so both calls must cope with a failed Open.
    EXPECT_EQ(second->Open(nullptr, port), -3);
    first->Close();
    second->Close();
    first->Release();
    second->Release();
}

// Each refusal says on stderr which check refused, beside the result the caller gets.
TEST_F(SocketTransport, RefusalsNameTheCheckThatRefused) {
    ISocket* server = lib.ws->CreateSocket(1, nullptr);
    ISocket* second = lib.ws->CreateSocket(1, nullptr);
    ISocket* client = lib.ws->CreateSocket(0, nullptr);
    ASSERT_EQ(server->Open(nullptr, port), kSocketDone);
    // The order of the cases matters. "connect unopened" needs the client closed, and "local
    // address" must fail without opening it. "peer address" then opens it, and "client twice"
    // relies on that. The 99 there matches no expected result, so a failing Open is not mistaken
    // for the refusal under test.
    const struct {
        const char* name;
        std::function<int()> call;
        int result;
        const char* line;
    } cases[] = {
        {"port taken", [&] { return second->Open(nullptr, port); }, kSocketBindFailed,
         "LinkSocket: Open refused (-3): bind to the port: "},
        {"server twice", [&] { return server->Open(nullptr, port); }, kSocketNoSocket,
         "LinkSocket: Open refused (-2): the server is open already"},
        {"connect unopened", [&] { return client->Connect("127.0.0.1", port); }, kSocketNotConnected,
         "LinkSocket: Connect refused (-1): the client is not open"},
        {"local address", [&] { return client->Open("no address", 0); }, kSocketBindFailed,
         "LinkSocket: Open refused (-3): local address not an IPv4 address"},
        {"peer address",
         [&] { return client->Open("127.0.0.1", 0) == kSocketDone ? client->Connect("host", port) : 99; },
         kSocketNotConnected, "LinkSocket: Connect refused (-1): peer address not an IPv4 address"},
        {"client twice", [&] { return client->Open("127.0.0.1", 0); }, kSocketNoSocket,
         "LinkSocket: Open refused (-2): the client is open already"},
        {"startup", [&] { return lib.ws->Startup(0, 0); }, kSocketStartupRefused,
         "LinkSocket: Startup refused (-1): major version below 1"},
    };
    for (const auto& c : cases) {
        // The call is stored as a function so that it runs here, between the start and the end of
        // the capture, and its message is matched with its own case.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.call(), c.result) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    }
    testing::internal::CaptureStderr();
    // The client is still open from the "peer address" case, and the refused address must not have
    // spoiled it. A connection under way and one already made both pass.
    EXPECT_GE(client->Connect("127.0.0.1", port), kSocketConnecting);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // a connection under way says nothing
    for (ISocket* s : {client, second, server}) {
        s->Close();
        s->Release();
    }
}

TEST_F(SocketTransport, ServerCloseWaitsForSlowCallbackBeforeFreeingTheTable) {
    // Static, because a lambda without captures is needed to serve as the plain callback, and such
    // a lambda can still use static variables.
    static std::atomic<bool> inCallback{false};
    ISocket* server = lib.ws->CreateSocket(1, [](int, int event) {
        if (event == kSocketEventRead) {
            inCallback = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            inCallback = false;
        }
        return 1;
    });
    ASSERT_EQ(server->Open(nullptr, port), 0);
    int client = ConnectTo(port);
    const uint8_t byte = 9;
    SendAll(client, &byte, 1);
    // Waits up to 100 times 10 ms for the callback to begin. Its sleep of 2500 ms is longer than
    // that, so Close is called while it is still running.
    for (int i = 0; i < 100 && !inCallback; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(inCallback.load());
    server->Close();
    // False here means that Close returned only after the callback had left its sleep.
    EXPECT_FALSE(inCallback.load());
    server->Release();
    close(client);
}

TEST_F(SocketTransport, LocalAddressesNeverOverrunTheText) {
    char big[512] = "";
    int count = lib.ws->GetLocalAddresses(big, sizeof big);
    ASSERT_GE(count, 1);
    EXPECT_NE(std::string(big).find("127.0.0.1#"), std::string::npos);

    char small[16];
    std::memset(small, 'X', sizeof small);
    // Gives strlen an end even if the call writes nothing, while the other bytes keep their X to
    // show how far writing went.
    small[0] = '\0';
    // The count does not depend on the room given: it equals that of the large buffer even when
    // the text is cut. A size of 10 includes the terminator, hence at most 9 characters, and bytes
    // 10 to 15 must stay untouched.
    EXPECT_EQ(lib.ws->GetLocalAddresses(small, 10), count);
    EXPECT_LE(std::strlen(small), 9u);
    for (int i = 10; i < 16; ++i) EXPECT_EQ(small[i], 'X');
}

}  // namespace
