// A stand-in for the resting-ECG acquisition box on a pseudo-terminal, for the tests of the box's
// port and of the live acquisition view. The box's end is the pseudo-terminal's master; the
// workstation opens the other end as COM<n>, mapped with QUENTA_COM<n> and given the USB identity
// of the box's CP210x bridge with QUENTA_COM<n>_USB, so the adapter search finds it.
//
// The box speaks the 40-byte frames of the acquisition protocol (big-endian values between
// A5 C3 and 0D 0A); frames can be built from a WFDB record read in place.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace acqbox {

using Frame = std::array<uint8_t, 40>;

// The content of one frame.
struct FrameValues {
    std::array<int16_t, 8> leads{};   // I, II, V1..V6
    std::array<int16_t, 6> extra{};   // E0..E5
    uint8_t leadOffTag = 'Z';         // 'F': leadOff carries flags; 'Z': no electrode off
    std::array<uint8_t, 2> leadOff{};
    uint8_t overflowTag = 0;          // above 'V': overflow carries flags
    std::array<uint8_t, 2> overflow{};
};

// The frame's 40 bytes.
Frame EncodeFrame(const FrameValues& values);
// Frames one after another, as the box sends them.
std::vector<uint8_t> FrameStream(const std::vector<FrameValues>& frames);

// Frames of the first `seconds` of a 1000 Hz WFDB record: leads from the signals i, ii, v1..v6;
// E0..E2 from vx, vy, vz and E3..E5 from iii, avr, avl (0 where the record lacks a signal).
// False with a message when the record cannot be read or is not sampled at 1000 Hz.
bool FramesFromRecord(const std::filesystem::path& heaPath, double seconds, std::vector<FrameValues>* frames,
                      std::string* error);

// The line settings of the workstation's end.
struct LineSettings {
    uint32_t baud = 0;
    int dataBits = 0;
    bool parity = false;
    int stopBits = 0;
};

class Box {
public:
    // A box on COM<comNumber> with the bridge's serial number `serial`.
    explicit Box(int comNumber, std::string serial = "0001");
    // Stops streaming, closes the box's end and removes the two variables.
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    bool Ready() const { return master_ >= 0; }
    int ComNumber() const { return comNumber_; }
    const std::string& DevicePath() const { return devicePath_; }

    // The workstation's end as its serial port left it.
    std::optional<LineSettings> Line() const;
    // Bytes waiting at the workstation's end, not yet read by it.
    int WaitingAtWorkstation() const;
    // Waits until at least `count` bytes wait at the workstation's end, at most `timeoutMs`.
    bool WaitUntilWaiting(int count, int timeoutMs = 5000) const;

    // Reads what the workstation wrote: up to `count` bytes, waiting at most `timeoutMs` for each.
    std::vector<uint8_t> Receive(std::size_t count, int timeoutMs = 2000);

    // Writes bytes to the workstation (waits while the line is full).
    void Send(std::span<const uint8_t> bytes);
    // Writes `bytes` from a thread of the box, `bytesPerSecond` at most (0: as fast as the line
    // takes them); Streamed() tells when everything has been written.
    void Stream(std::vector<uint8_t> bytes, std::size_t bytesPerSecond = 0);
    bool Streamed() const { return streamed_.load(); }
    void StopStreaming();

    // Holds what the workstation writes (or lets it go again), as a box that takes no command:
    // the workstation's writes find no room and fail, while what the box sends still arrives.
    void HoldWorkstationOutput(bool hold);

    // Unplugs the box: its end closes, the workstation's line hangs up and the port leaves the
    // port list.
    void Unplug();

private:
    int comNumber_;
    int master_ = -1;
    int line_ = -1;  // the box's own descriptor of the workstation's end, for its settings
    std::string devicePath_;
    std::thread streamer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> streamed_{false};
};

}  // namespace acqbox
