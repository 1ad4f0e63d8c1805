// Registry of socket event states (see SocketTable.h).
#include "SocketTable.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <sys/eventfd.h>
#include <unistd.h>

namespace linksocket {
namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<int, std::shared_ptr<SocketState>> states;
};

// The function-local static is built on the first call, and C++ makes that safe between threads.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterSocket(int socket, std::shared_ptr<SocketState> state) {
    auto& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.states[socket] = std::move(state);
}

void UnregisterSocket(int socket) {
    auto& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.states.erase(socket);
}

void RearmRead(int socket) {
    // Holds its own reference, so the state outlives an UnregisterSocket that runs once the lock
    // is dropped.
    std::shared_ptr<SocketState> state;
    {
        auto& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.states.find(socket);
        if (it == r.states.end()) return;
        state = it->second;
    }
    // A socket that is still armed costs no write: only the change from false to true wakes.
    if (!state->readArmed.exchange(true)) Wake(state->wakeFd);
}

// Non-blocking, so DrainWake on a zero counter returns at once.
int MakeWakeFd() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void Wake(int wakeFd) {
    if (wakeFd < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] auto n = write(wakeFd, &one, sizeof one);
}

void DrainWake(int wakeFd) {
    // One read resets the whole counter, so three wakes before a drain count as one.
    uint64_t value = 0;
    [[maybe_unused]] auto n = read(wakeFd, &value, sizeof value);
}

}  // namespace linksocket
