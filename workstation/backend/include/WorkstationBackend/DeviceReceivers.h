// The workstation's device inputs: the TCP listener that ECG machines send records to, and the
// COM input. Both hand their bytes to the receive-buffer table (DevicePackets.h), which posts
// complete records to the window given when the input was started.
//
// TCP: the socket library's event thread only posts read steps to the worker pool; each step
// runs CRecvBufferTable::Process on a worker. COM: the serial library's read thread calls
// OnSerialDataReceived, which runs CRecvBufferTable::Append on that thread.
#pragma once

#include <WorkstationBackend/DevicePeers.h>
#include <WorkstationCases/DeviceIntake.h>

#include <platform/WindowPoster.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class IWs2_32;
class ISocket;
class IComPort;
class ISerialPort;

namespace workstation {

// The socket library "LinkSocket", bound on first use from the program folder: its IWs2_32,
// started with version 2.2. Without the library (or its export "GetWs2_32") Ws2() is null and
// the workstation runs without TCP input. Released at exit.
class CLinkSocketLib {
public:
    static CLinkSocketLib& GetInstance();
    ~CLinkSocketLib();
    CLinkSocketLib(const CLinkSocketLib&) = delete;
    CLinkSocketLib& operator=(const CLinkSocketLib&) = delete;

    IWs2_32* Ws2() const;

private:
    CLinkSocketLib();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Sets the window that receives TCP device records; read steps posted from then on post to it.
void SetNetReceiverWindow(platform::WindowPoster window);

// Event callback of the listening socket. A read event (1) posts one read step for the socket,
// with the receiving window, to the worker pool; every event returns 1. Runs on the socket
// library's event thread.
int OnSocketEvent(int socket, int event);

// Waits until every read step posted by OnSocketEvent has run, at most `timeoutMs`; true when
// none is left.
bool WaitForNetReadSteps(uint32_t timeoutMs);

// CSocketPtr::Open without a socket object (ISocket::Open's own codes are 0, -2, -3 and -4).
inline constexpr int kNoListenSocket = -1;

// The listening socket object (a server socket of the socket library with OnSocketEvent as
// callback); empty without the library.
class CSocketPtr {
public:
    CSocketPtr();
    // Closes the listener, then lets read steps already posted finish.
    ~CSocketPtr();
    CSocketPtr(const CSocketPtr&) = delete;
    CSocketPtr& operator=(const CSocketPtr&) = delete;

    ISocket* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

    // Listens on every local address at `port`: 0, a negative ISocket::Open code (errno tells
    // why), or kNoListenSocket without the socket object.
    [[nodiscard]] int Open(int port);
    void Close();

    // Takes connections only from the peers `filter` allows; a refused peer is closed before
    // anything is read, "refused device connection from <address>" goes to the workstation
    // log and kMsgDevicePeerRefused to the receiving window. Without a filter every peer is taken.
    void SetPeerFilter(CDevicePeerFilter filter);

private:
    static int AcceptPeer(void* context, uint32_t address);

    ISocket* m_socket = nullptr;
    std::mutex m_filterLock;
    std::optional<CDevicePeerFilter> m_filter;
};

// The serial library "LinkSerial", bound on first use from the program folder: its IComPort, or
// null without the library or its export "GetComPort". Released at exit.
IComPort* GetComPortLib();

// Results of OnSerialDataReceived.
inline constexpr int kSerialDataHandedOn = 0;
inline constexpr int kSerialDataRefused = -1;

// Receive callback given to the serial library; `context` is the receiving window (the
// platform::WindowPoster held by the CItComPort). Refuses a missing port, a window that is
// gone and a count of 0 or less; otherwise runs CRecvBufferTable::Append and hands on.
int OnSerialDataReceived(ISerialPort* port, void* context, int portNumber, int bytesWaiting);

// The COM input.
class CItComPort {
public:
    CItComPort();
    // Closes and releases the port.
    ~CItComPort();
    CItComPort(const CItComPort&) = delete;
    CItComPort& operator=(const CItComPort&) = delete;

    // Opens COM<portNumber> at `baudRate`, 8 data bits, no parity, one stop bit, RTS on, and
    // starts its read thread; received bytes go to `window` (the window given with the first
    // open). Returns the open result: non-zero while the port is open, 0 when it could not be
    // opened or the serial library is missing. An open input returns at once.
    int Open(platform::WindowPoster window, int portNumber, int baudRate);
    int OpenResult() const { return m_open; }

private:
    int m_open = 0;
    ISerialPort* m_port = nullptr;
    std::unique_ptr<platform::WindowPoster> m_window;  // the read callback's context
};

// The two device inputs, started from the MachineSample settings (CSystemSet) with the window
// that receives their records; they stay until the object goes. The program hands them to the
// case-file manager (CItMgrFiles::SetDeviceReceivers), which starts them with the main window.
// Results of the starters: kReceiverStarted, kReceiverFailed, kReceiverNotConfigured.
class CDeviceReceivers final : public IDeviceReceivers {
public:
    CDeviceReceivers();
    ~CDeviceReceivers() override;
    CDeviceReceivers(const CDeviceReceivers&) = delete;
    CDeviceReceivers& operator=(const CDeviceReceivers&) = delete;

    // Machine_Type 1 or 2: listens on NET_PORTID for the peers NET_AllowedPeers allows (each
    // malformed entry of it is named in the workstation log). 0 listening, -1 the socket could not be
    // opened (the system's text for the error goes to the workstation log at level Debug),
    // -2 not configured.
    int StartNetReceiver(platform::WindowPoster window) override;
    // COM_Used set and COM_PORTNO above 0: opens that port at COM_BPM baud. 0 when open,
    // -1 in every other case.
    int StartComReceiver(platform::WindowPoster window) override;

    CSocketPtr* Listener() const { return m_listener.get(); }
    CItComPort& ComPort() { return m_comPort; }

private:
    std::unique_ptr<CSocketPtr> m_listener;  // made on the first network start
    CItComPort m_comPort;
};

}  // namespace workstation
