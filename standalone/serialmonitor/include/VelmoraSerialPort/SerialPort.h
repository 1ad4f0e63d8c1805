// The serial monitor's own port: one COM port of the recorder's USB-serial bridge, opened through
// the serial library LinkSerial (loaded by name), a port thread that fills a 736-byte receive
// buffer and hands it to an owner window, and commands written after a purge of both directions.
#pragma once

#include <VelmoraSerialPort/MonitorFrame.h>
#include <VelmoraSerialPort/VelmoraSerialPortExport.h>

#include <cstdint>
#include <memory>

class QWidget;

namespace serialmon {

// Notifications sent (synchronously) to the owner window; lParam is the receive buffer's address
// for 1648, else the port number.
inline constexpr uint32_t kMsgReceive = 1648;  // wParam 736: buffer full; 0: first bytes arrived
inline constexpr uint32_t kMsgBreak = 1642;
inline constexpr uint32_t kMsgCts = 1643;
inline constexpr uint32_t kMsgLineError = 1645;
inline constexpr uint32_t kMsgRing = 1646;
inline constexpr uint32_t kMsgEventChar = 1649;

// Line settings of the recorder's link.
inline constexpr uint32_t kMonitorBaudRate = 512000;
inline constexpr char kMonitorLineSettings[] = "baud=512000 parity=N data=8 stop=1";
inline constexpr uint32_t kMonitorTimeoutMs = 1000;
inline constexpr uint32_t kMonitorEventMask = 0xC9;  // received character, CTS, break, line error
inline constexpr int kSendBufferBytes = 512;

class VELMORASERIALPORT_EXPORT CSerialPort {
public:
    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens COM<number> at 512000 baud 8N1 with RTS on, for `owner`'s notifications. 1 when the
    // device opened (later line-setting failures are not reported, as the recorder may still
    // talk), 0 when it did not or the serial library is missing. An open port is closed first.
    int OpenPort(QWidget* owner, int number);
    // Ends the port thread and closes the port. On the owner window's thread it keeps delivering
    // the notifications the port thread is waiting to send, so it never deadlocks with it.
    void ClosePortHandle();
    // Starts the port thread (it purges the line first); false when it cannot be started or the
    // port is not open.
    bool StartPortThread();
    bool IsPortOpen() const;
    // Queues `length` bytes (at most 512) for the port thread, which writes them after purging
    // both directions of the line. 0 when the port is not open or the length is out of range.
    int SendCommand(const uint8_t* bytes, int length);
    // COM number of the CP210x bridge (vendor 10C4, product EA60), -1 when none is attached.
    static int FindBridgePort();

    // Bytes in the receive buffer now (read by the owner while a notification is delivered).
    int ReceiveFill() const;
    int ComNumber() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace serialmon
