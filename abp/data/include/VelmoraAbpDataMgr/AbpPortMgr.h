// The link to an ambulatory blood-pressure recorder on a serial (COM) port. The manager finds the
// recorder by trying every COM port of the machine: a query at 9600 baud, then the open command
// at 57600 baud, and takes the port whose recorder answers the open command.
//
// The port is opened through the serial library LinkSerial (loaded by name); its read thread
// collects the received bytes into blocks and hands each complete block to the owner window (a
// kit host window) with the window message WM_ABP_COMM_BLOCK, sent synchronously. The owner must
// pass every block back to OnReceiveData. Waiting for a reply keeps the owner's window messages
// flowing when the caller runs on the owner's thread, so a search started from the owner's own
// handlers still sees its replies.
#pragma once

#include <VelmoraAbpDataMgr/VelmoraAbpDataMgrExport.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// Window messages sent to the owner. WPARAM 0 and LPARAM the port number, except for the block:
// WPARAM its byte count, LPARAM the address of its bytes (valid while the message is handled).
inline constexpr uint32_t WM_ABP_COMM_BREAK = 1642;
inline constexpr uint32_t WM_ABP_COMM_CTS = 1643;
inline constexpr uint32_t WM_ABP_COMM_ERR = 1645;
inline constexpr uint32_t WM_ABP_COMM_RING = 1646;
inline constexpr uint32_t WM_ABP_COMM_BLOCK = 1648;
inline constexpr uint32_t WM_ABP_COMM_RXFLAG = 1649;

class CVelmoraAbpSerialPort;

class VELMORAABPDATAMGR_EXPORT CVelmoraAbpPortMgr {
public:
    // Outcome of the running exchange.
    static constexpr int kResultAccepted = 0;
    static constexpr int kResultRefused = 1;
    static constexpr int kResultPending = 2;
    // Handshake states: the query was sent, the open command was sent.
    static constexpr int kStateQuery = 0;
    static constexpr int kStateOpen = 1;
    // Lengths of the recorder's replies: the query's single 0xFF, the open command's block.
    static constexpr int kQueryReplyBytes = 1;
    static constexpr int kOpenReplyBytes = 16;
    // Line speeds of the query and of the open command.
    static constexpr int kQueryBaudRate = 9600;
    static constexpr int kOpenBaudRate = 57600;
    // Longest waits for the query's reply and for the open command's reply.
    static constexpr int kQueryWaitMs = 200;
    static constexpr int kOpenWaitMs = 2000;

    CVelmoraAbpPortMgr();
    virtual ~CVelmoraAbpPortMgr();
    // A manager owns its port and reader thread: it is not copied.
    CVelmoraAbpPortMgr(const CVelmoraAbpPortMgr&) = delete;
    CVelmoraAbpPortMgr& operator=(const CVelmoraAbpPortMgr&) = delete;

    // Opens COM<portNumber> at `baudRate` 8N1 for `owner` and starts the reader thread (an open
    // port is closed first): 0 when it runs, 1 when the owner is null, 2 when the port cannot be
    // opened (missing, or held by another program) or the reader cannot be started.
    int OpenPort(QWidget* owner, int portNumber, int baudRate);
    // 1 while a port is open.
    int IsOpen() const;
    // Closes the port when open. On the owner's thread it delivers the block the reader may be
    // sending meanwhile, so closing never deadlocks with it.
    void ClosePort();

    // Tries every COM port in order; 1 when a recorder answered the open command (its port number
    // is kept and the port stays open), 0 otherwise (the port tried last is closed again).
    int ConnectRecorder(QWidget* owner);
    // The same search with the data request's line sequence (DTR only at 9600 baud).
    int ReceiveData(QWidget* owner);
    // A block the owner received with WM_ABP_COMM_BLOCK: the running exchange is pending again,
    // then by the handshake state accepted for one byte 0xFF (state 0; any other block refuses),
    // 16 bytes (state 1), 2 bytes (state 2) or 6 bytes (state 3); otherwise it stays pending.
    void OnReceiveData(const uint8_t* bytes, int length);

    // Port number of the recorder found by the last successful search; -1 before.
    int PortNumber() const { return m_portNumber; }
    // The running exchange's result and the handshake state.
    int Result() const { return m_result.load(); }
    int State() const { return m_state.load(); }

    // The number after the last "M" of a port name, or of the whole name without one ("COM3" and
    // "3" give 3); 0 when that rest is empty or not a number.
    static int PortNumberOfName(std::string_view name);

private:
    // The names ("COM<n>") of the machine's serial ports in ascending number.
    long EnumComPorts(std::vector<std::string>& names) const;
    int SearchRecorder(QWidget* owner, bool dataRequest);
    // Sends a command for the reply of `replyBytes` in `state`, and waits at most `waitMs` for it.
    void Exchange(QWidget* owner, const uint8_t* bytes, int length, int state, int replyBytes, int waitMs);

    std::unique_ptr<CVelmoraAbpSerialPort> m_port;
    int m_portNumber = -1;
    std::atomic<int> m_result{kResultPending};
    std::atomic<int> m_state{kStateQuery};
};
