// Serial ports on termios: exclusive open, any baud rate, a read thread that tells the
// owner how many bytes wait, and reads that wait until the asked count has arrived.
#include <LinkSerial.h>
#include <QuentaExport.h>
#include <platform/SerialPorts.h>

#include "SerialLine.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

namespace linkserial {
namespace {

constexpr int kWriteStallMs = 5000;  // longest wait for room in the output queue

class CSerialPort final : public ISerialPort {
public:
    CSerialPort(SerialReadCallback callback, void* context) : callback_(callback), context_(context) {}
    ~CSerialPort() override { Close(); }

    void Release() override { delete this; }

    int Open(int portNumber, uint32_t flagsAndAttributes) override {
        if (fd_ >= 0) return 0;
        auto path = platform::SerialDevicePath(portNumber);
        if (!path) return 0;
        int fd = ::open(path->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return 0;
        // No sharing: another process (or object) holding the port makes the open fail.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return 0;
        }
        MakeExclusive(fd);
        // A tty starts in cooked mode with XON/XOFF; a serial port starts raw, without flow
        // control, keeping its current rate.
        SerialDcb initial;
        if (ReadLine(fd, initial)) {
            initial.fOutX = initial.fInX = initial.fOutxCtsFlow = 0;
            if (initial.fRtsControl == kLineControlHandshake) initial.fRtsControl = kLineControlEnable;
            if (initial.BaudRate == 0) initial.BaudRate = 9600;
            ApplyLine(fd, initial);
        }
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_ < 0) {
            ::close(fd);
            return 0;
        }
        closing_ = false;
        fd_ = fd;
        portNumber_ = portNumber;
        overlapped_ = (flagsAndAttributes & kFileFlagOverlapped) != 0;
        return 1;
    }

    uintptr_t StartReadThread() override {
        if (thread_.joinable()) return threadHandle_;
        // The line is purged before the thread runs, not by the thread: bytes written once this
        // returns are never lost to a purge that comes late.
        if (fd_ >= 0) Flush(fd_, true, true);
        running_.fetch_add(1);
        try {
            thread_ = std::thread([this] { ReadThread(); });
        } catch (...) {
            running_.fetch_sub(1);
            return 0;
        }
        threadHandle_ = reinterpret_cast<uintptr_t>(this);
        return threadHandle_;
    }

    int Close() override {
        if (running_.load() > 0) running_.fetch_sub(1);
        closing_ = true;
        Wake();
        if (thread_.joinable()) {
            // The thread is never cut off inside the callback: waking its wait ends it at once,
            // and a callback in progress runs to its end.
            if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
            else thread_.join();
            threadHandle_ = 0;
        }
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (wake_ >= 0) {
            ::close(wake_);
            wake_ = -1;
        }
        return 1;
    }

    int Write(const uint8_t* bytes, int length) override {
        if (fd_ < 0) return 0;
        if (!bytes || length < 0) return -1;
        int written = 0;
        while (written < length) {
            ssize_t n = ::write(fd_, bytes + written, static_cast<size_t>(length - written));
            if (n > 0) {
                written += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, kWriteStallMs) > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            }
            return -1;
        }
        return 0;
    }

    int Read(uint8_t* buffer, int length) override {
        if (fd_ < 0 || !buffer || length <= 0) return 0;
        int got = 0;
        while (got < length && !closing_) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const int timeout = readTimeoutMs_ > 0 ? static_cast<int>(readTimeoutMs_) : -1;
            int ready = ::poll(fds, 2, timeout);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) continue;  // read time-out: ask again
            if (fds[1].revents) break; // the port is being closed
            if (fds[0].revents & POLLNVAL) break;
            ssize_t n = ::read(fd_, buffer + got, static_cast<size_t>(length - got));
            if (n > 0) {
                got += static_cast<int>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                break;
            }
        }
        return got;
    }

    int SetupComm(int, int) override { return fd_ >= 0 ? 1 : 0; }

    int SetCommMask(uint32_t mask) override {
        if (fd_ < 0) return 0;
        mask_ = mask;
        return 1;
    }

    int GetCommState(SerialDcb* dcb) override {
        if (fd_ < 0 || !dcb) return 0;
        dcb->DCBlength = 28;
        return ReadLine(fd_, *dcb) ? 1 : 0;
    }

    int SetCommState(const SerialDcb* dcb) override {
        if (fd_ < 0 || !dcb) return 0;
        return ApplyLine(fd_, *dcb) ? 1 : 0;
    }

    int PurgeComm(uint32_t flags) override {
        if (fd_ < 0) return 0;
        return Flush(fd_, flags & (kPurgeRxAbort | kPurgeRxClear), flags & (kPurgeTxAbort | kPurgeTxClear)) ? 1 : 0;
    }

    int SetReadTimeout(uint32_t milliseconds) override {
        if (fd_ < 0) return 0;
        readTimeoutMs_ = milliseconds;
        return 1;
    }

    int ClearCommError(uint32_t* errors, SerialComStat* status) override {
        if (fd_ < 0) return 0;
        const int in = InputWaiting(fd_);
        if (in < 0) return 0;
        if (errors) *errors = 0;
        if (status) {
            status->cbInQue = static_cast<uint32_t>(in);
            const int out = OutputWaiting(fd_);
            status->cbOutQue = out > 0 ? static_cast<uint32_t>(out) : 0;
        }
        return 1;
    }

private:
    void Wake() {
        if (wake_ < 0) return;
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    }

    void ReadThread() {
        if (fd_ < 0) return;
        while (running_.load() != 0 && !closing_) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            int ready = ::poll(fds, 2, -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[1].revents || closing_) break;
            if (fds[0].revents & POLLNVAL) break;
            uint32_t errors = 0;
            SerialComStat status;
            bool called = false;
            if (ClearCommError(&errors, &status) && (mask_ & kEvRxChar) && callback_ && status.cbInQue > 0) {
                callback_(this, context_, portNumber_, static_cast<int>(status.cbInQue));
                called = true;
            }
            // Level-triggered readiness would repeat at once while bytes stay unread (or the
            // line reports a hang-up); a short pause keeps that from spinning.
            SerialComStat after;
            if (!called || (ClearCommError(&errors, &after) && after.cbInQue >= status.cbInQue))
                std::this_thread::sleep_for(std::chrono::milliseconds(fds[0].revents & (POLLHUP | POLLERR) ? 20 : 2));
        }
    }

    SerialReadCallback callback_;
    void* context_;
    std::atomic<int> running_{0};
    std::atomic<bool> closing_{false};
    int fd_ = -1;
    int wake_ = -1;
    int portNumber_ = -1;
    bool overlapped_ = false;
    std::atomic<uint32_t> mask_{0};
    uint32_t readTimeoutMs_ = 0;
    std::thread thread_;
    uintptr_t threadHandle_ = 0;
};

class CComPort final : public IComPort {
public:
    void Release() override { delete this; }
    ISerialPort* CreateSerialPort(SerialReadCallback callback, void* context) override {
        return new (std::nothrow) CSerialPort(callback, context);
    }
};

}  // namespace
}  // namespace linkserial

QUENTA_C_EXPORT IComPort* GetComPort() {
    try {
        return new (std::nothrow) linkserial::CComPort();
    } catch (...) {
        return nullptr;
    }
}
