// The acquisition box's port: the CP210x USB-serial bridge found by its USB identity, opened at
// 1000000 baud 8N1, started with the start command and read in blocks of 800 bytes (20 frames,
// 20 ms of signal).
//
// Threads: Open runs on a pool worker or the user-interface thread, ReadPending on the live
// view's timer thread, Close on the user-interface thread; the caller keeps them from
// overlapping. The object holds no lock of its own.
#pragma once

#include <WorkstationAcquisition/AcqCommand.h>
#include <WorkstationAcquisition/AcqFrame.h>

#include <LinkSerial.h>

#include <array>
#include <cstdint>
#include <span>

namespace workstation {

// Base of the acquisition ports.
class CItSerialPort {
public:
    virtual ~CItSerialPort() = default;

protected:
    CItSerialPort() = default;
};

// Results of CItCP210xPort::ReadPending.
inline constexpr int kAcqBlockRead = 0;
inline constexpr int kAcqBlockNotYet = 1;     // fewer than 800 bytes waiting; nothing read
inline constexpr int kAcqPortFailed = -1;     // the port failed and has been closed

// Result of CItCP210xPort::WriteCommand.
enum class [[nodiscard]] AcqCommandWrite {
    Written,
    NotOpen,  // no port object, or the port is not open; nothing written
    Failed,   // the port refused the write
};

class CItCP210xPort final : public CItSerialPort {
public:
    CItCP210xPort();
    // Closes the port when open and releases the serial port object.
    ~CItCP210xPort() override;
    CItCP210xPort(const CItCP210xPort&) = delete;
    CItCP210xPort& operator=(const CItCP210xPort&) = delete;

    // Makes the serial port object on first use (without the serial library there is none),
    // searches the adapter, opens its port, empties both queues, keeps the port's settings for
    // Close, sets 1000000 baud, 8 data bits, no parity, one stop bit and a 100 ms read time-out,
    // and writes the start command. Returns the open result: non-zero when open, 0 when there is
    // no serial library, no adapter or its port would not open (no port is touched when there is
    // no adapter). An open port returns its open result at once.
    int Open();

    // Reads the next 800 bytes into `block` when that many are waiting: kAcqBlockRead,
    // kAcqBlockNotYet (nothing read) or kAcqPortFailed (the status query or the read failed; the
    // port is closed). A block whose frames do not all sit on frame boundaries makes the next
    // block start at the next frame found (NextAcqFrameStart): the bytes of that frame already
    // read are kept and begin the next block, so at most one block is lost to a dropped byte.
    [[nodiscard]] int ReadPending(std::span<uint8_t, kAcqBlockBytes> block);

    // Clears the open result, restores the settings found at the open and closes the port.
    // Always 0.
    int Close();

    // COM number of the adapter (vendor 10C4, product EA60; the lowest number of several), -1
    // when there is none.
    int FindAdapterPort();

    // Writes a command to the open box.
    AcqCommandWrite WriteCommand(const AcqCommand& command);

    int OpenResult() const { return m_open; }
    // The number found by the last search; -1 before the first and after a failed one.
    int ComNumber() const { return m_comNumber; }
    // The serial port object (null before the first open or without the serial library).
    ISerialPort* Port() const { return m_port; }
    // The previous display point of each channel, for the live view's display decimation.
    std::array<int16_t, kAcqChannelCount>& LastDisplayPoints() { return m_lastDisplayPoints; }

private:
    void CloseLine();

    int m_open = 0;
    ISerialPort* m_port = nullptr;
    int m_comNumber = -1;
    SerialDcb m_savedState{};
    std::array<int16_t, kAcqChannelCount> m_lastDisplayPoints{};
    // The start of a frame read with the last block, which begins the next block.
    std::array<uint8_t, kAcqFrameBytes> m_carry{};
    int m_carryLength = 0;
};

}  // namespace workstation
