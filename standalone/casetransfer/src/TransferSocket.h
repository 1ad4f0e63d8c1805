// POSIX TCP helpers of the case transfer: an owned descriptor, connecting with a time limit,
// sending everything with a bound on stalls, receiving with a wait, and the header check of the
// receiving side.
#pragma once

#include <VelmoraSocket/CaseTransferHeader.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace casetransfer {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// A TCP connection to ip:port (dotted IPv4), given up after `timeoutMs`; invalid on failure.
UniqueFd ConnectTo(const std::string& ip, uint16_t port, int timeoutMs);

// Sends all `size` bytes; waits for the socket to take data and gives up once `stallMs` pass
// without a byte going out, or on an error. Returns the bytes sent (fewer than `size` on failure).
std::size_t SendAll(int fd, const void* bytes, std::size_t size, int stallMs = 30000);

// Result of one wait-and-receive.
enum class ReceiveResult { kData, kTimeout, kClosed, kError };
// Waits up to `timeoutMs` for data and receives at most `size` bytes into `to`; `received` is the
// count for kData.
ReceiveResult ReceiveSome(int fd, void* to, std::size_t size, int timeoutMs, std::size_t& received);

// The folder name a received header's identifier gives, in UTF-8: false when the field holds no
// NUL, a control character, text that does not convert from the legacy code page, or a name that
// is not one safe folder name (empty, dots only, a slash, backslash or colon).
bool TransferFolderName(const CaseTransferHeader& header, std::string& name);

}  // namespace casetransfer
