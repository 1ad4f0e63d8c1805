// TCP transport over POSIX sockets: a client and a listening server, each with an event
// thread that reports read and write events to the owner's callback.
#include <LinkSocket.h>
#include <QuentaExport.h>

#include "SocketTable.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace linksocket {
namespace {

// Also the longest a loop sleeps when nothing wakes it, so a changed flag is looked at again after
// half a second at the latest, unless a callback is running.
constexpr int kWaitMs = 500;          // one event wait
constexpr int kGroupSize = 64;        // sockets one wait watches
// Applies to one stall, not to a whole Send: the wait starts anew after each piece that got
// through.
constexpr int kSendStallMs = 10000;   // longest wait for a full send buffer to drain
// Limits the addresses reported; interfaces that are skipped do not count towards it.
constexpr int kMaxInterfaces = 10;

// A refusal: the entry's result, with a line naming the check that refused (and the system's
// reason when there is one).
int Refuse(const char* entry, int result, const char* check, int error = 0) {
    // With error 0 the system's reason is left out. Callers that close a descriptor first have to
    // save errno before the close, which may overwrite it.
    if (error)
        std::fprintf(stderr, "LinkSocket: %s refused (%d): %s: %s\n", entry, result, check, std::strerror(error));
    else
        std::fprintf(stderr, "LinkSocket: %s refused (%d): %s\n", entry, result, check);
    return result;
}

// A failed query counts as nothing waiting. Together with a read or hang-up event, 0 is how the
// loops recognise the end of a connection.
int BytesWaiting(int fd) {
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// Runs a socket object's event loop on its own thread and lets the owner wait for its end
// with a time limit.
class EventThread {
public:
    // The previous thread must have been joined: assigning to a joinable std::thread terminates
    // the program. Both socket classes see to this by refusing a second Open until Close has
    // joined.
    template <typename Body>
    void Start(Body body) {
        // Set before the thread exists, so it needs no lock and cannot overwrite the true that a
        // very short body leaves behind.
        done_ = false;
        thread_ = std::thread([this, body]() mutable {
            body();
            std::lock_guard<std::mutex> g(lock_);
            done_ = true;
            cv_.notify_all();
        });
    }
    // Stays true after the body has returned, until Join; it tells whether there is a thread to
    // join, not whether the loop is still going.
    bool Running() const { return thread_.joinable(); }
    // True when the thread ended within `ms`.
    bool WaitFor(int ms) {
        std::unique_lock<std::mutex> g(lock_);
        return cv_.wait_for(g, std::chrono::milliseconds(ms), [this] { return done_; });
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    ~EventThread() { Join(); }

private:
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable cv_;
    // True before the first Start, so WaitFor on an object that was not started returns at once.
    bool done_ = true;
};

// Common part of client and server: the owner's callback and the event thread. The thread runs
// code that uses members of the derived class, which are destroyed before this base, so the
// derived destructors call Close to join it first.
class CSockBase : public ISocket {
public:
    explicit CSockBase(SocketEventCallback callback) : callback_(callback) {}
    // Ends in Close, which joins the event thread, so it must not be called from inside the
    // callback.
    void Release() override { delete this; }
    int RunLoop() override { return 0; }

protected:
    SocketEventCallback callback_;
    EventThread thread_;
};

// One outgoing connection. Open binds the socket and starts the loop, Connect begins the
// connection, and the loop then reports reads through the callback. Reading is one event at a
// time: the loop disarms the socket before the callback, and Recv arms it again.
class CSockClient final : public CSockBase {
public:
    using CSockBase::CSockBase;
    ~CSockClient() override { Close(); }

    // The address and port are the local end to bind; the peer is given to Connect. Port 0 lets
    // the system choose one.
    int Open(const char* ip, int port) override {
        if (socket_ >= 0) return Refuse("Open", kSocketNoSocket, "the client is open already");
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return Refuse("Open", kSocketNoSocket, "no socket", errno);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<uint16_t>(port));
        if (!ip || inet_pton(AF_INET, ip, &local.sin_addr) != 1) {
            ::close(fd);
            return Refuse("Open", kSocketBindFailed, "local address not an IPv4 address");
        }
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            const int error = errno;
            ::close(fd);
            return Refuse("Open", kSocketBindFailed, "bind to the local address", error);
        }
        // The wake descriptor, the shared state and the registration have to be in place before
        // the thread starts, since the loop uses the first two at once and Recv reaches the state
        // through the socket number.
        wake_ = MakeWakeFd();
        state_ = std::make_shared<SocketState>();
        state_->wakeFd = wake_;
        socket_ = fd;
        RegisterSocket(fd, state_);
        stop_ = false;
        thread_.Start([this] { RunLoop(); });
        return kSocketDone;
    }

    int Connect(const char* ip, int port) override {
        int current = connection_.load();
        // A connected client or one still connecting just gets its state back, so repeating the
        // call is a way to ask how far the connection is.
        if (current != kSocketNotConnected) return current;
        if (socket_ < 0) return Refuse("Connect", kSocketNotConnected, "the client is not open");
        if (!ip) return Refuse("Connect", kSocketNotConnected, "no peer address");
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, ip, &peer.sin_addr) != 1)
            return Refuse("Connect", kSocketNotConnected, "peer address not an IPv4 address");
        // The socket is non-blocking, so the usual outcome is EINPROGRESS; the loop then waits for
        // the socket to become writable and settles the state.
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
            connection_ = kSocketConnected;
        } else if (errno == EINPROGRESS || errno == EAGAIN) {
            connection_ = kSocketConnecting;
        } else {
            return Refuse("Connect", kSocketNotConnected, "connect", errno);
        }
        // The loop may be sleeping with just the wake descriptor in its set; waking it makes it
        // pick up the new state now and not after up to 500 ms.
        Wake(wake_);
        return connection_.load();
    }

    // The order matters: the write side is shut so that the peer sees the end, the loop is stopped
    // and joined, and the descriptors are closed last. Closing them earlier would let the loop
    // poll a number that may already belong to another file. It must not run on the event thread,
    // which cannot join itself.
    void Close() override {
        if (socket_ >= 0) ::shutdown(socket_, SHUT_WR);
        stop_ = true;
        Wake(wake_);
        thread_.Join();
        if (socket_ >= 0) {
            // Unregistered while the number is still ours; once closed, the system may hand it to
            // a new socket, whose entry would then be removed instead.
            UnregisterSocket(socket_);
            ::close(socket_);
            socket_ = -1;
        }
        if (wake_ >= 0) {
            ::close(wake_);
            wake_ = -1;
        }
        // Back to the initial state, so the object can be opened again.
        connection_ = -1;
        connectFailed_ = false;
    }

    int RunLoop() override {
        while (!stop_) {
            // poll ignores an entry with a negative descriptor, so slot 1 stays out until there is
            // something to watch. The set is rebuilt in each pass from the current state:
            // writability while connecting (0), reading while connected (1) and armed.
            pollfd fds[2] = {{wake_, POLLIN, 0}, {-1, 0, 0}};
            const int state = connection_.load();
            // A socket whose connection failed would be reported ready in each poll; the flag
            // takes it out of the set, or the loop would spin.
            if (state == 0 && !connectFailed_) {
                fds[1] = {socket_, POLLOUT, 0};
            } else if (state == 1 && state_->readArmed && !state_->peerClosed) {
                fds[1] = {socket_, POLLIN | POLLRDHUP, 0};
            }
            int ready = ::poll(fds, 2, kWaitMs);
            if (ready <= 0) continue;
            if (fds[0].revents) DrainWake(wake_);
            const short ev = fds[1].revents;
            if (fds[1].fd < 0 || ev == 0) continue;
            if (state == 0) {
                // Connection finished: success moves to connected; a failure is not reported
                // and the state stays "under way" until Close.
                int error = 0;
                socklen_t len = sizeof error;
                if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
                    connection_ = 1;
                else
                    connectFailed_ = true;
                continue;
            }
            // Data comes before the end: if the peer sends 200 bytes and closes, the first event
            // is an ordinary read, and only an event that finds 0 bytes waiting marks the
            // connection closed.
            if (BytesWaiting(socket_) == 0 && (ev & (POLLRDHUP | POLLHUP | POLLERR)))
                state_->peerClosed = true;  // reported once as a read; Recv then gives -1
            // Cleared before the callback, because a Recv made inside it arms the socket again;
            // clearing afterwards would undo that and no more reads would be reported.
            state_->readArmed = false;
            // A callback result of 0, or no callback, ends the loop for good; the socket stays
            // open for sending until Close.
            if (!callback_ || callback_(socket_, kSocketEventRead) == 0) break;
        }
        if (socket_ >= 0) ::shutdown(socket_, SHUT_RD);
        return 0;
    }

private:
    std::atomic<int> connection_{-1};
    // Used by the event thread, and by Close after the join, so it needs no atomic.
    bool connectFailed_ = false;
    int socket_ = -1;
    int wake_ = -1;
    std::atomic<bool> stop_{false};
    std::shared_ptr<SocketState> state_;
};

// Up to 64 sockets watched by one wait.
struct SSocketGroup {
    int sockets[kGroupSize] = {};
    uint32_t peers[kGroupSize] = {};  // IPv4 address of the peer, network order; 0 for the listener
    std::shared_ptr<SocketState> states[kGroupSize];
    // Entries 0 to count - 1 are in use, without gaps; removal moves the last entry into the hole.
    int count = 0;
};

// The listening server. Its table holds the listener and the accepted sockets in groups, and each
// pass of the event thread first closes what was marked and then polls one group. Callbacks run on
// that thread without the table lock, so a slow one delays the other connections but does not
// block threads that need the table.
class CSockService final : public CSockBase {
public:
    using CSockBase::CSockBase;
    ~CSockService() override { Close(); }

    int Connect(const char*, int) override { return 0; }

    // Listens on all local IPv4 addresses; the address argument is not used.
    int Open(const char*, int port) override {
        if (thread_.Running()) return Refuse("Open", kSocketNoSocket, "the server is open already");
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return Refuse("Open", kSocketNoSocket, "no socket", errno);
        // A listener restarted on its port must not wait for the old connections' TIME_WAIT
        // (a second listener on the same port is still refused).
        int reuse = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            const int error = errno;
            ::close(fd);
            return Refuse("Open", kSocketBindFailed, "bind to the port", error);
        }
        if (::listen(fd, 5) != 0) {
            const int error = errno;
            ::close(fd);
            return Refuse("Open", kSocketListenFailed, "listen", error);
        }
        wake_ = MakeWakeFd();
        // Both flags are set before the thread starts; with either at 0 the loop would leave on
        // its first test, as the table holds no more than the listener.
        running_ = 1;
        accepting_ = 1;
        passCounter_ = -1;
        auto listenerState = std::make_shared<SocketState>();
        listenerState->wakeFd = wake_;
        // Peer 0 marks the entry as the listener. AddToTable does not register it, since Recv is
        // not meant for it.
        AddToTable(fd, 0, listenerState);
        thread_.Start([this] { RunLoop(); });
        return kSocketDone;
    }

    // Ends in two stages. Accepting stops first and the peers, told by the shut write side, get up
    // to a second to finish, during which reads are still reported. Then the running flag drops
    // and the loop ends whatever is left.
    void Close() override {
        if (!thread_.Running()) return;
        {
            // The lock is released before the waits below: the event thread takes it in each pass
            // and could not come to its end otherwise.
            std::lock_guard<std::recursive_mutex> g(tableLock_);
            for (auto& group : groups_)
                for (int i = 0; i < group->count; ++i)
                    if (group->peers[i] != 0) ::shutdown(group->sockets[i], SHUT_WR);
        }
        accepting_ = 0;
        Wake(wake_);
        const bool ended = thread_.WaitFor(1000);
        running_ = 0;
        Wake(wake_);
        if (!ended) thread_.WaitFor(1000);
        // The table is freed only once the event thread is gone (it may still be inside a
        // slow callback); with the running count at 0 it ends right after that callback.
        thread_.Join();
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        for (auto& group : groups_) {
            for (int i = 0; i < group->count; ++i) {
                UnregisterSocket(group->sockets[i]);
                ::close(group->sockets[i]);
            }
        }
        groups_.clear();
        pendingCloses_.clear();
        if (wake_ >= 0) {
            ::close(wake_);
            wake_ = -1;
        }
    }

    int RunLoop() override {
        while (running_.load() != 0) {
            DrainPendingCloses();
            // While closing, the loop goes on until no more than the listener's own entry is left.
            if (accepting_.load() == 0 && EntryCount() <= 1) break;
            ServeOneGroup();
        }
        return 0;
    }

    // Takes effect for connections accepted later; those in the table stay. Once it returns, the
    // old filter and its context are no longer in use, because PeerAllowed calls the filter under
    // the same lock. For that reason a filter must not call SetPeerFilter itself.
    void SetPeerFilter(SocketPeerFilter filter, void* context) override {
        std::lock_guard<std::mutex> g(filterLock_);
        filter_ = filter;
        filterContext_ = context;
    }

    // Test hook: number of groups in the table.
    int GroupCount() {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        return static_cast<int>(groups_.size());
    }

private:
    bool PeerAllowed(uint32_t address) {
        std::lock_guard<std::mutex> g(filterLock_);
        // With no filter set, each address is admitted. The filter gets the address in host byte
        // order, while the table keeps network order.
        return !filter_ || filter_(filterContext_, address) != 0;
    }

    int EntryCount() {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        int total = 0;
        for (auto& group : groups_) total += group->count;
        return total;
    }

    // Fills the first group with room and opens a new one when they are full: the listener and 63
    // peers share the first group, and the 64th peer starts the second.
    void AddToTable(int fd, uint32_t peer, std::shared_ptr<SocketState> state) {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        if (peer != 0) RegisterSocket(fd, state);
        for (auto& group : groups_) {
            if (group->count < kGroupSize) {
                group->sockets[group->count] = fd;
                group->peers[group->count] = peer;
                group->states[group->count] = std::move(state);
                ++group->count;
                return;
            }
        }
        auto group = std::make_unique<SSocketGroup>();
        group->sockets[0] = fd;
        group->peers[0] = peer;
        group->states[0] = std::move(state);
        group->count = 1;
        groups_.push_back(std::move(group));
    }

    // Carries out the closes marked in the previous pass. They are put off to this point because
    // removal reorders a group, and ServeOneGroup relies on fixed positions while it works through
    // its poll results.
    void DrainPendingCloses() {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        for (auto& [fd, groupPtr] : pendingCloses_) {
            for (size_t gi = 0; gi < groups_.size(); ++gi) {
                SSocketGroup* group = groups_[gi].get();
                if (group != groupPtr) continue;
                for (int i = 0; i < group->count; ++i) {
                    if (group->sockets[i] != fd) continue;
                    // Unregister first: after the close the number may be reused by another socket
                    // in the process.
                    UnregisterSocket(fd);
                    ::close(fd);
                    // With three entries and the first removed, entry 2 moves to place 0 and the
                    // count drops to 2. The old slot's state is reset so that the group does not
                    // keep it alive.
                    const int last = group->count - 1;
                    group->sockets[i] = group->sockets[last];
                    group->peers[i] = group->peers[last];
                    group->states[i] = std::move(group->states[last]);
                    group->states[last].reset();
                    --group->count;
                    break;
                }
                // The listener's group does not become empty here, because the listener is not
                // marked for closing.
                if (group->count == 0) groups_.erase(groups_.begin() + static_cast<long>(gi));
                break;
            }
        }
        pendingCloses_.clear();
    }

    // An ended connection counts until its entry is removed, so a peer that comes back before that
    // is refused.
    bool PeerConnected(uint32_t peer) {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        for (auto& group : groups_)
            for (int i = 0; i < group->count; ++i)
                if (group->peers[i] == peer) return true;
        return false;
    }

    // Takes one connection per event. Further ones stay in the backlog, and the next poll of this
    // group reports the listener again. A connection that vanished in between gives a negative
    // result and is passed over.
    void Accept(int listener) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (peer.sin_family == AF_INET && !PeerAllowed(ntohl(peer.sin_addr.s_addr))) {
            ::close(fd);
            return;
        }
        // One connection per peer address: a second one from the same address is refused.
        if (peer.sin_family != AF_INET || PeerConnected(peer.sin_addr.s_addr)) {
            ::close(fd);
            return;
        }
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        int idle = 10, interval = 1;  // 10 s idle, probes every second (the finest step here)
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        auto state = std::make_shared<SocketState>();
        state->wakeFd = wake_;
        AddToTable(fd, peer.sin_addr.s_addr, state);
        // Reported to the owner at the end of the pass, after the read events.
        newSockets_.push_back(fd);
    }

    // One pass over one group: build the poll set under the lock, wait without it, then handle the
    // results. The group pointer stays valid throughout, since groups are erased on this same
    // thread before the pass, or in Close after the join.
    void ServeOneGroup() {
        std::vector<pollfd> fds;
        std::vector<int> index;
        SSocketGroup* group = nullptr;
        {
            std::lock_guard<std::recursive_mutex> g(tableLock_);
            ++passCounter_;
            if (!groups_.empty()) {
                // Groups take turns: the counter starts at -1, so with three groups the passes
                // serve 0, 1, 2, 0 and so on.
                group = groups_[static_cast<size_t>(passCounter_) % groups_.size()].get();
                for (int i = 0; i < group->count; ++i) {
                    const bool listener = group->peers[i] == 0;
                    if (listener) {
                        if (accepting_.load() != 0) fds.push_back({group->sockets[i], POLLIN, 0});
                        else continue;
                    } else if (group->states[i]->peerClosed) {
                        // The owner has read the end of the connection: close it.
                        if (group->states[i]->readArmed) MarkForClose(group->sockets[i], group);
                        // Sockets with nothing to watch are left out of the set altogether,
                        // because poll reports hang-ups and errors even for an entry that asks for
                        // no events, and the loop would spin on them.
                        continue;
                    } else if (group->states[i]->readArmed) {
                        fds.push_back({group->sockets[i], POLLIN | POLLRDHUP, 0});
                    } else {
                        continue;
                    }
                    // Keeps index in step with fds: index[k] is the table place of fds[k].
                    index.push_back(i);
                }
            }
        }
        // Last, and without a partner in index; the loop below therefore stops one entry short.
        fds.push_back({wake_, POLLIN, 0});
        int ready = ::poll(fds.data(), fds.size(), kWaitMs);
        if (ready <= 0) return;
        if (fds.back().revents) DrainWake(wake_);
        for (size_t k = 0; k + 1 < fds.size(); ++k) {
            const short ev = fds[k].revents;
            if (ev == 0) continue;
            const int fd = fds[k].fd;
            std::shared_ptr<SocketState> state;
            bool listener = false;
            {
                std::lock_guard<std::recursive_mutex> g(tableLock_);
                const int i = index[k];
                // The lock was let go during the wait, so the place is checked again before its
                // state is used.
                if (i >= group->count || group->sockets[i] != fd) continue;
                listener = group->peers[i] == 0;
                state = group->states[i];
            }
            if (listener) {
                if (accepting_.load() != 0) Accept(fd);
                continue;
            }
            if (BytesWaiting(fd) > 0) {
                // Disarmed before the callback, as Recv within it arms the socket again. The
                // server ignores the callback's result, unlike the client, where 0 ends the loop.
                state->readArmed = false;
                if (callback_) callback_(fd, kSocketEventRead);
            } else if (ev & (POLLRDHUP | POLLHUP | POLLERR | POLLIN)) {
                // Closed by the peer and every byte read. The owner is told once more through a
                // read event, so that its Recv sees -1 and it can drop a partial record; the
                // socket leaves the table once that Recv has been made.
                state->peerClosed = true;
                state->readArmed = false;
                ::shutdown(fd, SHUT_RDWR);
                if (callback_) callback_(fd, kSocketEventRead);
                else MarkForClose(fd, group);
            }
        }
        // A new connection can be written at once.
        std::vector<int> accepted;
        // Swapped out first, so the list is empty again before the owner's code runs.
        accepted.swap(newSockets_);
        for (int fd : accepted)
            if (callback_) callback_(fd, kSocketEventWrite);
    }

    // Marking a socket twice is harmless: the map keeps one entry per descriptor.
    void MarkForClose(int fd, SSocketGroup* group) {
        std::lock_guard<std::recursive_mutex> g(tableLock_);
        pendingCloses_.emplace(fd, group);
    }

    std::atomic<int> running_{0};
    std::atomic<int> accepting_{0};
    // Recursive because ServeOneGroup calls MarkForClose while it already holds the lock.
    std::recursive_mutex tableLock_;
    // Held by pointer so that a group's address stays the same when the vector grows or shrinks;
    // pendingCloses_ and a running pass refer to groups by address.
    std::vector<std::unique_ptr<SSocketGroup>> groups_;
    std::map<int, SSocketGroup*> pendingCloses_;
    // Touched by the event thread alone, so it needs no lock.
    std::vector<int> newSockets_;
    std::mutex filterLock_;
    SocketPeerFilter filter_ = nullptr;
    void* filterContext_ = nullptr;
    long passCounter_ = -1;
    int wake_ = -1;
};

class CWs2_32 final : public IWs2_32 {
public:
    void Release() override { delete this; }

    int Startup(int high, int low) override {
        // The version word's low byte is the major version. The sockets here speak 2.2; a
        // lower request is granted as asked, a higher one is granted 2.2.
        const int major = low & 0xFF, minor = high & 0xFF;
        // Versions 1.0 and 2.2 are accepted, for example, while 2.3 and 3.0 are cut to 2.2 below,
        // and the difference between asked and granted is what refuses them.
        if (major < 1) return Refuse("Startup", kSocketStartupRefused, "major version below 1");
        int grantedMajor = major, grantedMinor = minor;
        if (major > 2 || (major == 2 && minor > 2)) grantedMajor = 2, grantedMinor = 2;
        if (grantedMajor != major || grantedMinor != minor)
            return Refuse("Startup", kSocketStartupRefused, "version above 2.2 (2.2 granted)");
        return kSocketDone;
    }

    int Cleanup() override { return 0; }

    ISocket* CreateSocket(int server, SocketEventCallback callback) override {
        // Gives null when memory runs out; the caller owns the object and ends it with Release.
        if (server) return new (std::nothrow) CSockService(callback);
        return new (std::nothrow) CSockClient(callback);
    }

    // Does not block: with no data it returns kSocketNothingRead. One call per read event is
    // enough even with a small buffer: of 3000 waiting bytes a Recv of 1000 leaves 2000, and the
    // armed socket is reported again.
    int Recv(int socket, uint8_t* buffer, int length) override {
        if (!buffer || length <= 0) return kSocketNothingRead;
        ssize_t n;
        do {
            n = ::recv(socket, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        // Saved at once, because RearmRead may change errno.
        const int error = errno;
        // Done whatever the result was. After the end of a connection this is also what lets the
        // server mark the socket for closing. The argument check above returns before it, so such
        // a call does not arm the socket.
        RearmRead(socket);
        if (n > 0) return static_cast<int>(n);
        if (n == 0) return kSocketPeerClosed;
        // These errors mean the connection or network is gone and count as a close by the peer;
        // others, such as EAGAIN, mean nothing was read this time.
        switch (error) {
            case ENETDOWN: case ENETUNREACH: case ENETRESET: case ECONNABORTED: case ECONNRESET:
                return kSocketPeerClosed;
            default:
                return kSocketNothingRead;
        }
    }

    // Blocks until the bytes are handed to the system or the socket fails or stalls, and returns
    // how many were taken. A result below length means the rest was not sent. Called from a
    // callback, it holds up the event thread as long as it waits.
    int Send(int socket, const uint8_t* buffer, int length) override {
        if (!buffer || length <= 0) return 0;
        int sent = 0;
        while (sent < length) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error result; without it
            // SIGPIPE would end the process by default.
            ssize_t n = ::send(socket, buffer + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The peer reads slowly: wait for room rather than drop the rest.
                pollfd p{socket, POLLOUT, 0};
                if (::poll(&p, 1, kSendStallMs) > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            }
            break;
        }
        return sent;
    }

    int GetLocalAddresses(char* text, int textSize) override {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return Refuse("GetLocalAddresses", kSocketNoAddresses, "the interfaces cannot be listed", errno);
        int count = 0;
        for (ifaddrs* it = list; it && count < kMaxInterfaces; it = it->ifa_next) {
            // ifa_addr may be null for an interface without an address, so it is tested before the
            // family is read.
            if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
            char address[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr, address, sizeof address);
            char piece[64];
            std::snprintf(piece, sizeof piece, "%s#", address);
            AppendBounded(text, textSize, piece);
            ++count;
        }
        freeifaddrs(list);
        return count;
    }

private:
    // Appends as much of `piece` as fits, keeping the text NUL-terminated inside `size`.
    static void AppendBounded(char* text, int size, const char* piece) {
        if (!text || size <= 0) return;
        const size_t capacity = static_cast<size_t>(size);
        const size_t used = strnlen(text, capacity);
        if (used >= capacity) return;  // not terminated within its size: leave it alone
        // One byte is kept for the terminator: with size 16 and 10 characters used, 5 more fit and
        // the NUL goes to the last place.
        const size_t room = capacity - used - 1;
        const size_t n = std::min(room, std::strlen(piece));
        std::memcpy(text + used, piece, n);
        text[used + n] = '\0';
    }
};

}  // namespace
}  // namespace linksocket

QUENTA_C_EXPORT IWs2_32* GetWs2_32() {
    try {
        // The caller owns the object and gives it back through Release; null means that it could
        // not be made. No exception may leave through the C interface.
        return new (std::nothrow) linksocket::CWs2_32();
    } catch (...) {
        return nullptr;
    }
}

// Test hook: group count of a server socket object (0 for other objects).
QUENTA_C_EXPORT int LinkSocketGroupCount(ISocket* server) {
    // The cast gives null for a client object and for a null pointer, so both yield 0.
    auto* service = dynamic_cast<linksocket::CSockService*>(server);
    return service ? service->GroupCount() : 0;
}
