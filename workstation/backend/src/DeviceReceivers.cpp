// The TCP listener and the COM input that feed the receive-buffer table.
#include <WorkstationBackend/DeviceReceivers.h>

#include <WorkstationBackend/DevicePackets.h>
#include <WorkstationBackend/DeviceRecordMessage.h>
#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationConfig/SystemSet.h>

#include <LinkSerial.h>
#include <LinkSerialBinding.h>
#include <LinkSocket.h>

#include <platform/Library.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace workstation {

namespace {

constexpr int kSocketServer = 1;
// How long closing the listener waits for read steps already handed to the pool.
constexpr uint32_t kDrainMs = 10000;

// The receiving window of the TCP input and the count of read steps on their way.
struct NetReceiverState {
    std::mutex lock;
    std::condition_variable idle;
    std::shared_ptr<const platform::WindowPoster> window;
    int pending = 0;
};

NetReceiverState& NetState()
{
    static NetReceiverState state;
    return state;
}

struct ReadStep {
    int socket = -1;
    std::shared_ptr<const platform::WindowPoster> window;
};

void StepDone()
{
    NetReceiverState& state = NetState();
    std::lock_guard guard(state.lock);
    if (--state.pending == 0)
        state.idle.notify_all();
}

// The pool task: one read step, then the task frees itself.
int RunReadStep(void* argument)
{
    std::unique_ptr<ReadStep> step(static_cast<ReadStep*>(argument));
    try {
        CRecvBufferTable::GetInstance().Process(*step->window, step->socket, 1);
    } catch (...) {
    }
    step.reset();
    StepDone();
    return 0;
}

// Hands one read step of `socket` to the worker pool, with the receiving window as it is now.
void PostReadStep(int socket)
{
    auto step = std::make_unique<ReadStep>();
    step->socket = socket;
    NetReceiverState& state = NetState();
    {
        std::lock_guard guard(state.lock);
        step->window = state.window ? state.window : std::make_shared<const platform::WindowPoster>();
        ++state.pending;
    }
    if (CThreadPool::GetInstance().Post(RunReadStep, step.get()) == kPoolTaskPosted)
        step.release();  // the task owns it now
    else
        StepDone();
}

}  // namespace

// --- socket library ------------------------------------------------------------------------

struct CLinkSocketLib::Impl {
    platform::Library library;
    IWs2_32* ws = nullptr;
};

CLinkSocketLib& CLinkSocketLib::GetInstance()
{
    static CLinkSocketLib binder;
    return binder;
}

CLinkSocketLib::CLinkSocketLib() : d(std::make_unique<Impl>())
{
    if (!d->library.Open("LinkSocket"))
        return;
    auto factory = d->library.Function<GetWs2_32Fn>("GetWs2_32");
    d->ws = factory ? factory() : nullptr;
    if (d->ws)
        d->ws->Startup(2, 2);
}

CLinkSocketLib::~CLinkSocketLib()
{
    if (d->ws) {
        d->ws->Cleanup();
        d->ws->Release();
    }
}

IWs2_32* CLinkSocketLib::Ws2() const
{
    return d->ws;
}

void SetNetReceiverWindow(platform::WindowPoster window)
{
    auto shared = std::make_shared<const platform::WindowPoster>(std::move(window));
    NetReceiverState& state = NetState();
    std::lock_guard guard(state.lock);
    state.window = std::move(shared);
}

namespace {

// Tells the receiving window that a sender was refused (the window may be gone: nothing owned).
void PostPeerRefused(uint32_t address)
{
    std::shared_ptr<const platform::WindowPoster> window;
    {
        NetReceiverState& state = NetState();
        std::lock_guard guard(state.lock);
        window = state.window;
    }
    if (window && *window)
        (*window)(kMsgDevicePeerRefused, address, 0, nullptr);
}

}  // namespace

int OnSocketEvent(int socket, int event)
{
    if (event != kSocketEventRead)
        return 1;
    try {
        PostReadStep(socket);
    } catch (...) {
        // Out of memory: this read event is lost; nothing may reach the socket library's thread.
    }
    return 1;
}


bool WaitForNetReadSteps(uint32_t timeoutMs)
{
    NetReceiverState& state = NetState();
    std::unique_lock guard(state.lock);
    return state.idle.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return state.pending == 0; });
}

// --- listening socket ------------------------------------------------------------------------

CSocketPtr::CSocketPtr()
{
    // The pool and the table must outlive every listener (static objects end in reverse order of
    // their making): read steps still queued at exit run against them.
    CThreadPool::GetInstance();
    CRecvBufferTable::GetInstance();
    if (IWs2_32* ws = CLinkSocketLib::GetInstance().Ws2())
        m_socket = ws->CreateSocket(kSocketServer, OnSocketEvent);
}

CSocketPtr::~CSocketPtr()
{
    Close();
    if (m_socket)
        m_socket->Release();
}

ISocket* CSocketPtr::Get() const
{
    return m_socket;
}

int CSocketPtr::Open(int port)
{
    if (!m_socket)
        return kNoListenSocket;
    return m_socket->Open(nullptr, port);
}

void CSocketPtr::SetPeerFilter(CDevicePeerFilter filter)
{
    {
        std::lock_guard guard(m_filterLock);
        m_filter = std::move(filter);
    }
    if (m_socket)
        m_socket->SetPeerFilter(AcceptPeer, this);
}

int CSocketPtr::AcceptPeer(void* context, uint32_t address)
{
    auto* self = static_cast<CSocketPtr*>(context);
    try {
        std::lock_guard guard(self->m_filterLock);
        if (!self->m_filter || self->m_filter->Allows(address))
            return 1;
        CMyLogFile::GetInstance().WriteLog(kLogWarn, "refused device connection from %s",
                                           CDevicePeerFilter::AddressText(address).c_str());
    } catch (...) {
        // Out of memory for the log line: the peer stays refused.
    }
    try {
        PostPeerRefused(address);
    } catch (...) {
    }
    return 0;
}

void CSocketPtr::Close()
{
    if (!m_socket)
        return;
    m_socket->Close();  // no event callback after this returns
    WaitForNetReadSteps(kDrainMs);
}

// --- serial library and COM input ------------------------------------------------------------

IComPort* GetComPortLib()
{
    return LinkSerialComPort();
}

int OnSerialDataReceived(ISerialPort* port, void* context, int portNumber, int bytesWaiting)
{
    auto* window = static_cast<const platform::WindowPoster*>(context);
    if (!port || !window || !*window || bytesWaiting <= 0)
        return kSerialDataRefused;
    try {
        CRecvBufferTable::GetInstance().Append(*window, port, portNumber, bytesWaiting);
    } catch (...) {
        return kSerialDataRefused;  // out of memory; nothing may reach the serial library's thread
    }
    return kSerialDataHandedOn;
}

CItComPort::CItComPort() = default;

CItComPort::~CItComPort()
{
    if (m_port) {
        m_port->Close();  // stops the read thread before its context goes
        m_port->Release();
        m_port = nullptr;
    }
}

int CItComPort::Open(platform::WindowPoster window, int portNumber, int baudRate)
{
    if (!m_port) {
        IComPort* com = GetComPortLib();
        if (!com)
            return m_open;
        // The table outlives the port (it is made first), so a read step never outlives it.
        CRecvBufferTable::GetInstance();
        m_window = std::make_unique<platform::WindowPoster>(std::move(window));
        m_port = com->CreateSerialPort(OnSerialDataReceived, m_window.get());
        if (!m_port)
            return m_open;
    }
    if (m_open)
        return m_open;
    m_open = m_port->Open(portNumber, kFileFlagOverlapped);
    if (!m_open)
        return 0;
    m_port->SetCommMask(kEvRxChar);
    SerialDcb dcb{};
    m_port->GetCommState(&dcb);
    char mode[64];
    std::snprintf(mode, sizeof mode, "baud=%d parity=N data=8 stop=1", baudRate);
    BuildSerialDcb(mode, &dcb);
    dcb.fRtsControl = kLineControlEnable;
    m_port->SetCommState(&dcb);
    m_port->StartReadThread();
    return m_open;
}

// --- starters ----------------------------------------------------------------------------------

CDeviceReceivers::CDeviceReceivers() = default;
CDeviceReceivers::~CDeviceReceivers() = default;

int CDeviceReceivers::StartNetReceiver(platform::WindowPoster window)
{
    const CSystemSet& settings = CSystemSet::GetInstance();
    if (settings.Machine_Type != 1 && settings.Machine_Type != 2)
        return kReceiverNotConfigured;
    SetNetReceiverWindow(std::move(window));
    if (!m_listener)
        m_listener = std::make_unique<CSocketPtr>();
    std::vector<std::string> malformed;
    m_listener->SetPeerFilter(CDevicePeerFilter::FromSetting(settings.NET_AllowedPeers, &malformed));
    for (const std::string& entry : malformed)
        CMyLogFile::GetInstance().WriteLog(kLogWarn, "NET_AllowedPeers: malformed entry \"%s\" ignored", entry.c_str());
    errno = 0;
    if (*m_listener && m_listener->Open(settings.NET_PORTID) == 0)
        return kReceiverStarted;
    CMyLogFile::GetInstance().WriteSystemError(errno);
    return kReceiverFailed;
}

int CDeviceReceivers::StartComReceiver(platform::WindowPoster window)
{
    const CSystemSet& settings = CSystemSet::GetInstance();
    if (!settings.COM_Used || settings.COM_PORTNO <= 0)
        return kReceiverFailed;
    return m_comPort.Open(std::move(window), settings.COM_PORTNO, settings.COM_BPM) ? kReceiverStarted
                                                                                      : kReceiverFailed;
}

}  // namespace workstation
