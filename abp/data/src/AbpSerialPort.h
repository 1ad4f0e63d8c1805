// The recorder link's serial port: one COM port opened through the serial library LinkSerial,
// whose read thread collects the received bytes into blocks of the length the manager expects
// and hands each complete block, and each line event of the mask (CTS, break, line error), to
// the owner window synchronously.
#pragma once

#include <VelmoraAbpDataMgr/AbpReceiveBlock.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class ISerialPort;

class CVelmoraAbpSerialPort {
public:
    CVelmoraAbpSerialPort();
    ~CVelmoraAbpSerialPort();
    CVelmoraAbpSerialPort(const CVelmoraAbpSerialPort&) = delete;
    CVelmoraAbpSerialPort& operator=(const CVelmoraAbpSerialPort&) = delete;

    // Opens COM<port> at `baud` 8N1 (RTS off, flow-control limits 2048) for `owner`, closing an
    // open port first: 1 when the device opened (later line-setting failures are ignored), 0 when
    // it did not or the serial library is missing.
    int InitPort(QWidget* owner, int port, int baud);
    // Starts the read thread; false when it cannot be started.
    bool StartMonitoring();
    // Ends the read thread (delivering, on the owner's thread, the block it may be sending) and
    // closes the port; the receive buffer starts empty again.
    void ClosePort();
    bool IsOpen() const { return m_open; }
    // Sets the line speed and the RTS and DTR lines: 1 when the line took it, else 0.
    int SetLines(int baud, bool rts, bool dtr);
    // Purges both directions, expects a reply of `replyBytes`, then writes the bytes (a failed
    // write is ignored: the reply just does not come).
    void WriteChars(const uint8_t* bytes, int length, int replyBytes);
    int PortNumber() const { return m_portNumber; }

private:
    static int OnBytesWaiting(ISerialPort* port, void* context, int portNumber, int bytesWaiting);
    static void OnLineEvents(ISerialPort* port, void* context, int portNumber, uint32_t events);
    void ReceiveChars();
    bool OnOwnerThread() const;

    ISerialPort* m_port = nullptr;
    std::mutex m_portLock;  // the port and the receive buffer
    bool m_open = false;
    QPointer<QWidget> m_owner;
    int m_portNumber = -1;
    CAbpReceiveBlock m_rx;
    // The block being handed to the owner: a copy, so the buffer can take the next bytes meanwhile.
    std::array<uint8_t, CAbpReceiveBlock::kCapacity> m_delivered{};
    std::atomic<bool> m_shutdown{false};
    std::atomic<bool> m_receiving{false};  // the read thread is inside ReceiveChars
};
