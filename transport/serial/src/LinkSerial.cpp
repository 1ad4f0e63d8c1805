// Serial ports on termios: exclusive open, any baud rate, a read thread that tells the
// owner how many bytes wait, and reads that wait until the asked count has arrived. With line
// events asked for, the port marks breaks and error bytes in the received stream, decodes the
// stream into its own buffer (so counts and reads see the unmarked bytes) and watches CTS and
// ring by polling the modem lines.
#include <LinkSerial.h>
#include <QuentaExport.h>
#include <platform/SerialPorts.h>

#include "SerialLine.h"
#include <SerialMarks/SerialMarks.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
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
constexpr int kModemPollMs = 10;     // how often the read thread looks at the modem lines
constexpr size_t kDecodedBytes = 4096;  // decoded bytes kept ahead of the reader

constexpr uint32_t kStreamEvents = kEvBreak | kEvErr;
constexpr uint32_t kModemEvents = kEvCts | kEvRing;

// Where the modem lines come from: the tty's TIOCMGET, or a test's stand-in for that ioctl.
std::atomic<SerialModemSourceFn> gModemSource{nullptr};

int ReadModemLines(int fd, int* lines) {
    SerialModemSourceFn source = gModemSource.load();
    return source ? source(fd, lines) : ModemLinesIoctl(fd, lines);
}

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
            ApplyLine(fd, initial, false);
        }
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_ < 0) {
            ::close(fd);
            return 0;
        }
        closing_ = false;
        {
            std::lock_guard guard(rxLock_);
            ResetDecodedLocked();
            events_ = 0;
            modemKnown_ = false;
            modemAbsent_ = false;
            marking_ = false;
            parityCheck_ = initial.fParity && initial.Parity != kNoParity;
            decoder_.SetErrorAsNul(parityCheck_);
        }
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
        {
            std::lock_guard guard(rxLock_);
            ResetDecodedLocked();
            events_ = 0;
            marking_ = false;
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
        {
            std::lock_guard guard(rxLock_);
            got = TakeDecodedLocked(buffer, length);
            if (marking_) return ReadMarked(buffer, length, got);
        }
        while (got < length && !closing_) {
            short revents = 0;
            const ReadWait wait = WaitForInput(revents);
            if (wait == ReadWait::Stop) break;
            if (wait == ReadWait::Again) continue;
            ssize_t n = ::read(fd_, buffer + got, static_cast<size_t>(length - got));
            if (n > 0) {
                got += static_cast<int>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            } else if (revents & (POLLHUP | POLLERR)) {
                break;
            }
        }
        return got;
    }

    int SetupComm(int, int) override { return fd_ >= 0 ? 1 : 0; }

    int SetCommMask(uint32_t mask) override {
        if (fd_ < 0) return 0;
        std::lock_guard guard(rxLock_);
        const bool marking = (mask & kStreamEvents) != 0;
        if (marking != marking_) {
            if (!SetMarking(fd_, marking, parityCheck_)) return 0;
            marking_ = marking;
            decoder_.Reset();
        }
        mask_ = mask;
        if (!(mask & kModemEvents)) modemKnown_ = false;
        return 1;
    }

    int SetEventCallback(SerialEventCallback callback, void* context) override {
        std::lock_guard guard(rxLock_);
        eventCallback_ = callback;
        eventContext_ = context;
        return 1;
    }

    uint32_t TakeLineEvents() override {
        if (fd_ < 0) return 0;
        std::lock_guard guard(rxLock_);
        if (marking_) FillDecodedLocked();
        return TakeEventsLocked();
    }

    int GetCommState(SerialDcb* dcb) override {
        if (fd_ < 0 || !dcb) return 0;
        dcb->DCBlength = 28;
        std::lock_guard guard(rxLock_);
        if (!ReadLine(fd_, *dcb)) return 0;
        // Marking keeps the tty's checks on whatever the caller asked: report what it asked.
        if (marking_) dcb->fParity = parityCheck_ ? 1 : 0;
        return 1;
    }

    int SetCommState(const SerialDcb* dcb) override {
        if (fd_ < 0 || !dcb) return 0;
        std::lock_guard guard(rxLock_);
        if (!ApplyLine(fd_, *dcb, marking_)) return 0;
        parityCheck_ = dcb->fParity && dcb->Parity != kNoParity;
        decoder_.SetErrorAsNul(parityCheck_);
        return 1;
    }

    int PurgeComm(uint32_t flags) override {
        if (fd_ < 0) return 0;
        if (flags & (kPurgeRxAbort | kPurgeRxClear)) {
            std::lock_guard guard(rxLock_);
            ResetDecodedLocked();
        }
        return Flush(fd_, flags & (kPurgeRxAbort | kPurgeRxClear), flags & (kPurgeTxAbort | kPurgeTxClear)) ? 1 : 0;
    }

    int SetReadTimeout(uint32_t milliseconds) override {
        if (fd_ < 0) return 0;
        readTimeoutMs_ = milliseconds;
        return 1;
    }

    int ClearCommError(uint32_t* errors, SerialComStat* status) override {
        if (fd_ < 0) return 0;
        std::lock_guard guard(rxLock_);
        if (marking_) FillDecodedLocked();
        // Marked bytes waiting in the tty are counted once decoded, never raw.
        const int in = marking_ ? 0 : InputWaiting(fd_);
        if (in < 0) return 0;
        if (errors) *errors = 0;
        if (status) {
            status->cbInQue = static_cast<uint32_t>(in) + static_cast<uint32_t>(decodedEnd_ - decodedBegin_);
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

    // Reads in marking mode: the decoded buffer is filled from the tty until `length` bytes are
    // in hand (`got` of them already are). Called with rxLock_ held; the wait runs without it.
    int ReadMarked(uint8_t* buffer, int length, int got) {
        while (got < length && !closing_) {
            short revents = 0;
            rxLock_.unlock();
            const ReadWait wait = WaitForInput(revents);
            rxLock_.lock();
            if (wait == ReadWait::Stop) break;
            if (wait == ReadWait::Again) continue;
            const int raw = FillDecodedLocked();
            got += TakeDecodedLocked(buffer + got, length - got);
            if (raw < 0) break;
            if (raw == 0 && (revents & (POLLHUP | POLLERR))) break;
        }
        return got;
    }

    // One wait of a read for the tty, at most the read time-out: Ready with the tty's poll events
    // in `revents`, Again after a time-out or an interruption (the read asks again), Stop when
    // the port is being closed or the wait fails.
    enum class ReadWait { Ready, Again, Stop };
    ReadWait WaitForInput(short& revents) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int timeout = readTimeoutMs_ > 0 ? static_cast<int>(readTimeoutMs_) : -1;
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) return ReadWait::Stop;
        if (ready <= 0) return ReadWait::Again;
        if (fds[1].revents) return ReadWait::Stop;  // the port is being closed
        if (fds[0].revents & POLLNVAL) return ReadWait::Stop;
        revents = fds[0].revents;
        return ReadWait::Ready;
    }

    // Moves what the tty holds (as far as the buffer has room) through the decoder; returns the
    // raw bytes read, -1 when the read fails.
    int FillDecodedLocked() {
        if (decodedBegin_ == decodedEnd_) decodedBegin_ = decodedEnd_ = 0;
        if (decodedBegin_ > 0) {
            std::memmove(decoded_.data(), decoded_.data() + decodedBegin_, decodedEnd_ - decodedBegin_);
            decodedEnd_ -= decodedBegin_;
            decodedBegin_ = 0;
        }
        int total = 0;
        while (decoded_.size() - decodedEnd_ > 1) {
            // One byte is kept free: a sequence carried over may decode to one byte more.
            const size_t room = std::min(raw_.size(), decoded_.size() - decodedEnd_ - 1);
            ssize_t n = ::read(fd_, raw_.data(), room);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return (errno == EAGAIN || total > 0) ? total : -1;
            if (n == 0) break;
            uint32_t found = 0;
            decodedEnd_ += decoder_.Decode(raw_.data(), static_cast<size_t>(n), decoded_.data() + decodedEnd_, found);
            events_ |= found;
            total += static_cast<int>(n);
            if (static_cast<size_t>(n) < room) break;
        }
        return total;
    }

    int TakeDecodedLocked(uint8_t* buffer, int length) {
        const size_t n = std::min(static_cast<size_t>(length), decodedEnd_ - decodedBegin_);
        if (n == 0) return 0;
        std::memcpy(buffer, decoded_.data() + decodedBegin_, n);
        decodedBegin_ += n;
        return static_cast<int>(n);
    }

    void ResetDecodedLocked() {
        decodedBegin_ = decodedEnd_ = 0;
        decoder_.Reset();
    }

    // Compares CTS and ring with their last state; a device without modem lines is not asked
    // again until the port is opened anew.
    void LookAtModemLocked() {
        if (modemAbsent_ || !(mask_.load() & kModemEvents)) return;
        int lines = 0;
        if (ReadModemLines(fd_, &lines) != 0) {
            modemAbsent_ = true;
            return;
        }
        if (modemKnown_) {
            const int changed = lines ^ modemLines_;
            if (changed & kModemLineCts) events_ |= kEvCts;
            if ((changed & kModemLineRing) && (lines & kModemLineRing)) events_ |= kEvRing;
        }
        modemLines_ = lines;
        modemKnown_ = true;
    }

    // The events of the mask that occurred since the last taking (the modem lines looked at
    // first), cleared.
    uint32_t TakeEventsLocked() {
        LookAtModemLocked();
        const uint32_t events = events_ & mask_.load();
        events_ = 0;
        return events;
    }

    // Hands the events of the mask that occurred to the event callback, outside the lock.
    void DeliverEvents() {
        SerialEventCallback callback = nullptr;
        void* context = nullptr;
        uint32_t events = 0;
        {
            std::lock_guard guard(rxLock_);
            if (!eventCallback_) return;
            events = TakeEventsLocked();
            callback = eventCallback_;
            context = eventContext_;
        }
        if (events) callback(this, context, portNumber_, events);
    }

    // How long the read thread may wait for the tty: not at all while decoded bytes wait (the
    // tty may already be empty), a modem-line poll period while CTS or ring are watched.
    int ReadThreadWaitMs() {
        std::lock_guard guard(rxLock_);
        if (decodedEnd_ > decodedBegin_) return 0;
        return eventCallback_ && !modemAbsent_ && (mask_.load() & kModemEvents) ? kModemPollMs : -1;
    }

    void ReadThread() {
        if (fd_ < 0) return;
        while (running_.load() != 0 && !closing_) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const int waitMs = ReadThreadWaitMs();
            int ready = ::poll(fds, 2, waitMs);
            if (ready < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[1].revents || closing_) break;
            if (fds[0].revents & POLLNVAL) break;
            if (ready == 0 && waitMs != 0) {
                DeliverEvents();
                continue;
            }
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
            DeliverEvents();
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
    // Line events; rxLock_ guards these and the decoded buffer.
    std::mutex rxLock_;
    bool marking_ = false;
    bool parityCheck_ = false;
    SerialMarkDecoder decoder_;
    std::array<uint8_t, kDecodedBytes> raw_{};
    std::array<uint8_t, kDecodedBytes> decoded_{};
    size_t decodedBegin_ = 0;
    size_t decodedEnd_ = 0;
    uint32_t events_ = 0;
    bool modemKnown_ = false;
    bool modemAbsent_ = false;
    int modemLines_ = 0;
    SerialEventCallback eventCallback_ = nullptr;
    void* eventContext_ = nullptr;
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

QUENTA_C_EXPORT void LinkSerialSetModemSource(SerialModemSourceFn source) {
    linkserial::gModemSource.store(source);
}

QUENTA_C_EXPORT IComPort* GetComPort() {
    try {
        return new (std::nothrow) linkserial::CComPort();
    } catch (...) {
        return nullptr;
    }
}
