// The acquisition box on a pseudo-terminal. This file must not include <termios.h>: the line is
// read and set as termios2, whose records clash with the C library's.
#include "AcqBoxSimulator.h"

#include "Wfdb.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>

// Declared by hand with C linkage, so that the termios2 requests below reach the C library's
// function without a further header.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace acqbox {
namespace {

std::string PortVariable(int comNumber)
{
    return "QUENTA_COM" + std::to_string(comNumber);
}

void PutValue(Frame& frame, std::size_t offset, int16_t value)
{
    // Going through uint16_t keeps the two's complement bits, high byte first: -2 is 0xFFFE and is
    // stored as FF FE.
    const auto bits = static_cast<uint16_t>(value);
    frame[offset] = static_cast<uint8_t>(bits >> 8);
    frame[offset + 1] = static_cast<uint8_t>(bits & 0xFF);
}

// Raw mode: the box's bytes must reach the workstation unchanged (no CR translation, no echo).
void MakeRaw(int fd)
{
    termios2 tio{};
    // The current settings are read first and then changed, so speed and stop bits stay as they
    // were. If the read fails the line is left untouched.
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return;
    // Without ICRNL cleared, the 0D that ends a frame would arrive as 0A; without IXON cleared,
    // sample bytes 11 and 13 would be swallowed as flow control.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // With ICANON set, bytes would be held back until a line end; with ISIG set, a data byte of 03
    // could raise an interrupt instead of arriving.
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    tio.c_cflag |= CS8;
    ioctl(fd, TCSETS2, &tio);
}

}  // namespace

Frame EncodeFrame(const FrameValues& values)
{
    // Zero-filled first, so bytes 33 and 37, which nothing below sets, go out as 0. Leads fill
    // bytes 2 to 17 and the extra values bytes 18 to 29.
    Frame frame{};
    frame[0] = 0xA5;
    frame[1] = 0xC3;
    for (std::size_t k = 0; k < values.leads.size(); ++k)
        PutValue(frame, 2 + 2 * k, values.leads[k]);
    for (std::size_t k = 0; k < values.extra.size(); ++k)
        PutValue(frame, 18 + 2 * k, values.extra[k]);
    frame[30] = values.leadOffTag;
    frame[31] = values.leadOff[0];
    frame[32] = values.leadOff[1];
    frame[34] = values.overflowTag;
    frame[35] = values.overflow[0];
    frame[36] = values.overflow[1];
    frame[38] = 0x0D;
    frame[39] = 0x0A;
    return frame;
}

std::vector<uint8_t> FrameStream(const std::vector<FrameValues>& frames)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(frames.size() * 40);
    for (const auto& values : frames) {
        const Frame frame = EncodeFrame(values);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

bool FramesFromRecord(const std::filesystem::path& heaPath, double seconds, std::vector<FrameValues>* frames,
                      std::string* error)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    // One frame per sample at 1000 Hz, so 1.5 s asks for 1500 samples; rounding keeps a product
    // just under a whole number from losing a sample.
    const auto count = static_cast<int64_t>(std::llround(seconds * 1000.0));
    if (!wfdb::ReadSignals(heaPath, &header, &samples, error, 0, count))
        return false;
    // Nothing is resampled: at another rate the frames would play back at the wrong speed, so the
    // record is refused. `error` must not be null here.
    if (header.frequency != 1000.0) {
        *error = heaPath.string() + ": sampled at " + std::to_string(header.frequency) + " Hz, not 1000 Hz";
        return false;
    }
    // Finds a signal by its whole description, ignoring case; the first match wins. The pointer
    // refers into `samples`, which must stay unchanged while the frames are filled.
    auto signal = [&](const char* name) -> const std::vector<int32_t>* {
        for (std::size_t k = 0; k < header.signals.size() && k < samples.size(); ++k) {
            std::string description = header.signals[k].description;
            std::transform(description.begin(), description.end(), description.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (description == name)
                return &samples[k];
        }
        return nullptr;
    };
    const char* leadNames[8] = {"i", "ii", "v1", "v2", "v3", "v4", "v5", "v6"};
    const char* extraNames[6] = {"vx", "vy", "vz", "iii", "avr", "avl"};
    const std::vector<int32_t>* leads[8];
    const std::vector<int32_t>* extra[6];
    std::size_t length = samples.empty() ? 0 : samples[0].size();
    for (int k = 0; k < 8; ++k)
        leads[k] = signal(leadNames[k]);
    for (int k = 0; k < 6; ++k)
        extra[k] = signal(extraNames[k]);
    // The shortest signal sets the length, so value() can index each one without a bounds check. A
    // record without samples gives no frames and still returns true.
    for (const auto& s : samples)
        length = std::min(length, s.size());
    auto value = [&](const std::vector<int32_t>* s, std::size_t n) {
        // Values beyond 16 bits are held at the limit instead of wrapping: 40000 becomes 32767,
        // where a bare cast would give -25536.
        return s ? static_cast<int16_t>(std::clamp((*s)[n], -32768, 32767)) : int16_t{0};
    };
    frames->assign(length, FrameValues{});
    for (std::size_t n = 0; n < length; ++n) {
        FrameValues& f = (*frames)[n];
        for (int k = 0; k < 8; ++k)
            f.leads[static_cast<std::size_t>(k)] = value(leads[k], n);
        for (int k = 0; k < 6; ++k)
            f.extra[static_cast<std::size_t>(k)] = value(extra[k], n);
    }
    return true;
}

Box::Box(int comNumber, std::string serial) : comNumber_(comNumber)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return;
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        ::close(master_);
        // Makes Ready() false and keeps the destructor from closing the descriptor a second time.
        master_ = -1;
        return;
    }
    devicePath_ = ::ptsname(master_);
    // Held open for the life of the box: on Linux, reading the master fails once no descriptor of
    // the other end is open, so Receive would break whenever the workstation closed its port.
    line_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (line_ >= 0)
        MakeRaw(line_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::setenv(PortVariable(comNumber_).c_str(), devicePath_.c_str(), 1);
    ::setenv((PortVariable(comNumber_) + "_USB").c_str(), ("10C4:EA60:" + serial).c_str(), 1);
}

Box::~Box()
{
    // The streaming thread writes to master_, so it must have ended before the descriptor is
    // closed.
    StopStreaming();
    ::unsetenv(PortVariable(comNumber_).c_str());
    ::unsetenv((PortVariable(comNumber_) + "_USB").c_str());
    if (line_ >= 0)
        ::close(line_);
    if (master_ >= 0)
        ::close(master_);
}

std::optional<LineSettings> Box::Line() const
{
    termios2 tio{};
    if (line_ < 0 || ioctl(line_, TCGETS2, &tio) != 0)
        return std::nullopt;
    LineSettings line;
    // termios2 holds the speed as a plain number, so rates without a B constant are reported too.
    line.baud = tio.c_ospeed;
    // CSIZE is a field of several bits, so its masked value is compared as a whole; testing single
    // bits would confuse the sizes.
    switch (tio.c_cflag & CSIZE) {
    case CS5: line.dataBits = 5; break;
    case CS6: line.dataBits = 6; break;
    case CS7: line.dataBits = 7; break;
    default: line.dataBits = 8; break;
    }
    line.parity = (tio.c_cflag & PARENB) != 0;
    line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return line;
}

int Box::WaitingAtWorkstation() const
{
    int n = 0;
    // The input queue belongs to the terminal, not to a descriptor, so line_ sees what the
    // workstation has yet to read. -1 means the line cannot be asked, which WaitUntilWaiting
    // treats as too few bytes.
    return line_ >= 0 && ioctl(line_, TIOCINQ, &n) == 0 ? n : -1;
}

bool Box::WaitUntilWaiting(int count, int timeoutMs) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (WaitingAtWorkstation() < count) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<uint8_t> Box::Receive(std::size_t count, int timeoutMs)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[256];
    while (master_ >= 0 && bytes.size() < count) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
            break;
        // Reads no more than is still wanted, so later bytes stay queued for the next call. The
        // timeout starts anew with each round, and running out returns what has come so far.
        const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void Box::Send(std::span<const uint8_t> bytes)
{
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size() && !stop_.load()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A full line (EAGAIN) or a signal is retried; another error, such as a hang-up, ends the
        // sending with the rest unwritten.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        // The wait is cut to 20 ms so that a stop request is noticed even while the workstation
        // reads nothing.
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
}

void Box::Stream(std::vector<uint8_t> bytes, std::size_t bytesPerSecond)
{
    // The old thread has to be joined first, since assigning to a joinable std::thread ends the
    // program. Clearing streamed_ before the start keeps an earlier run's result from being seen.
    StopStreaming();
    stop_ = false;
    streamed_ = false;
    streamer_ = std::thread([this, bytes = std::move(bytes), bytesPerSecond] {
        // Paced streams go out in 20 ms steps, as the box's USB bridge delivers them.
        const std::size_t step = bytesPerSecond ? std::max<std::size_t>(1, bytesPerSecond / 50) : bytes.size();
        // Each step's deadline is counted from here, so a late step shortens the next wait instead
        // of delaying the whole stream. At 40000 bytes per second a step is 800 bytes, or 20
        // frames.
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t done = 0, k = 0; done < bytes.size() && !stop_.load(); ++k) {
            const std::size_t n = std::min(step, bytes.size() - done);
            Send(std::span<const uint8_t>(bytes.data() + done, n));
            done += n;
            if (bytesPerSecond)
                std::this_thread::sleep_until(start + std::chrono::milliseconds(20 * (k + 1)));
        }
        streamed_ = true;
    });
}

void Box::StopStreaming()
{
    stop_ = true;
    if (streamer_.joinable())
        streamer_.join();
    // Send gives up while stop_ is set, so it is cleared after the join; otherwise later direct
    // sends would write nothing.
    stop_ = false;
}

void Box::HoldWorkstationOutput(bool hold)
{
    // Stops output of the terminal as a whole, so it also holds writes made through the
    // workstation's own descriptor.
    if (line_ >= 0)
        ioctl(line_, TCXONC, hold ? TCOOFF : TCOON);
}

void Box::Unplug()
{
    StopStreaming();
    // The device leaves the machine's port list, as an unplugged adapter does.
    ::unsetenv(PortVariable(comNumber_).c_str());
    ::unsetenv((PortVariable(comNumber_) + "_USB").c_str());
    if (master_ >= 0) {
        ::close(master_);
        // Turns later Send and Receive calls into no-ops and Ready() to false. line_ stays open
        // until the destructor.
        master_ = -1;
    }
}

}  // namespace acqbox
