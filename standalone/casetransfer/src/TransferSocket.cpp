// POSIX sockets with poll() for every wait; sends never raise SIGPIPE.
#include "TransferSocket.h"

#include <platform/Folders.h>
#include <platform/Text.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace casetransfer {

// Connecting, sending and receiving each wait in SocketWait until poll reports the socket ready or
// the wait ends. ConnectTo hands its socket over in a UniqueFd, whose Reset closes the old
// descriptor before taking the new one; SendAll and ReceiveSome borrow a plain descriptor and
// leave it open. TransferFolderName touches no socket: it turns the identifier of a received
// header into a folder name.
void UniqueFd::Reset(int fd)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

namespace {

constexpr int kSocketReceiveBuffer = 819200;

// Waits for `events` on fd; retries interrupted waits. >0 ready, 0 timed out, <0 error.
int SocketWait(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // A positive count can also mean POLLERR or POLLHUP, so callers learn of a failure from
        // their next socket call.
        return n;
    }
}

}  // namespace

UniqueFd ConnectTo(const std::string& ip, uint16_t port, int timeoutMs)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (ip.empty() || ::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) return {};
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return {};
    // Set before connecting, because TCP agrees its window scaling during the handshake.
    const int buffer = kSocketReceiveBuffer;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // Non-blocking only while connecting, so that poll can limit the wait; the old flags return
    // before the socket is handed over.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS || SocketWait(fd.Get(), POLLOUT, timeoutMs) <= 0) return {};
        // A refused connection also ends the wait for POLLOUT; SO_ERROR tells it from success.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
    }
    ::fcntl(fd.Get(), F_SETFL, flags);
    return fd;
}

std::size_t SendAll(int fd, const void* bytes, std::size_t size, int stallMs)
{
    const char* from = static_cast<const char*>(bytes);
    std::size_t sent = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (sent < size) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastProgress)
                .count();
        if (waited >= stallMs) break;
        // Waits only for what is left of the stall limit: with 30000 ms allowed and 12000 gone,
        // 18000.
        const int ready = SocketWait(fd, POLLOUT, static_cast<int>(stallMs - waited));
        if (ready < 0) break;
        if (ready == 0) continue;
        // Without MSG_DONTWAIT a blocking socket could hold the thread here past the stall limit;
        // a partial count is fine.
        const ssize_t n = ::send(fd, from + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            break;
        }
        sent += static_cast<std::size_t>(n);
        lastProgress = std::chrono::steady_clock::now();
    }
    return sent;
}

ReceiveResult ReceiveSome(int fd, void* to, std::size_t size, int timeoutMs, std::size_t& received)
{
    const int ready = SocketWait(fd, POLLIN, timeoutMs);
    if (ready == 0) return ReceiveResult::kTimeout;
    if (ready < 0) return ReceiveResult::kError;
    for (;;) {
        const ssize_t n = ::recv(fd, to, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReceiveResult::kError;
        // Zero bytes mean an orderly close by the peer, provided `size` is not 0.
        if (n == 0) return ReceiveResult::kClosed;
        received = static_cast<std::size_t>(n);
        return ReceiveResult::kData;
    }
}

bool TransferFolderName(const CaseTransferHeader& header, std::string& name)
{
    const void* end = std::memchr(header.CaseId, '\0', sizeof header.CaseId);
    if (!end) return false;
    const std::string_view legacy(header.CaseId, static_cast<const char*>(end) - header.CaseId);
    for (const char c : legacy) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    bool ok = false;
    std::string utf8 = platform::LegacyToUtf8(legacy, &ok);
    if (!ok || !platform::IsSafeFileName(utf8)) return false;
    // An empty name also gives npos here; "." and ".." would lead to the received folder itself or
    // its parent.
    if (utf8.find_first_not_of('.') == std::string::npos || utf8.find(':') != std::string::npos) return false;
    name = std::move(utf8);
    return true;
}

}  // namespace casetransfer
