// The serial monitor's port over the serial library LinkSerial. The port's own thread does every
// read and write: it purges the line when it starts, writes the queued commands (each after a
// purge), and hands full receive blocks, the first-bytes notice and the line events of the mask
// (CTS, break, line error) to the owner window synchronously.
#include <VelmoraSerialPort/SerialPort.h>

#include <LinkSerial.h>
#include <LinkSerialBinding.h>
#include <platform/SerialPorts.h>
#include <platform/Threads.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace serialmon {
namespace {

constexpr uint32_t kSerialPortPurgeAll = kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear;

// How often the port thread looks at the line when no event wakes it: the serial library has no
// wait for communication events, so received bytes are found by asking for the queued count.
constexpr uint32_t kSerialPortLookMs = 2;

// The owner's notification for each line event, in the order the events are looked at.
struct SerialPortEventMessage {
    uint32_t event;
    uint32_t message;
};
constexpr SerialPortEventMessage kSerialPortEventMessages[] = {
    {kEvCts, kMsgCts},
    {kEvBreak, kMsgBreak},
    {kEvErr, kMsgLineError},
    {kEvRing, kMsgRing},
};

}  // namespace

struct CSerialPort::Impl {
    ISerialPort* port = nullptr;
    std::mutex portLock;  // the port during open, each read and each write
    bool open = false;
    QPointer<QWidget> owner;
    int number = -1;
    std::array<uint8_t, kReceiveBlockBytes> rx{};
    std::atomic<int> rxFill{0};
    bool firstBytesArmed = true;
    // The port thread and its two events (end, send). `threadRunning` is 1 from its start to its end.
    std::thread thread;
    std::atomic<bool> threadRunning{false};
    platform::Event stopEvent{true};
    platform::Event sendEvent{true};
    // Commands waiting for the port thread, each written after a purge.
    std::mutex sendLock;
    std::deque<std::vector<uint8_t>> sends;

    void Notify(uintptr_t wParam)
    {
        QWidget* window = owner.data();
        if (window) platform::ui::SendWindowMessage(window, kMsgReceive, wParam, reinterpret_cast<intptr_t>(rx.data()));
    }

    void PortThread()
    {
        {
            std::lock_guard guard(portLock);
            uint32_t errors = 0;
            port->ClearCommError(&errors, nullptr);
            port->PurgeComm(kSerialPortPurgeAll);
        }
        std::vector<platform::Event*> events{&stopEvent, &sendEvent};
        for (;;) {
            const int which = platform::WaitForAny(events, kSerialPortLookMs);
            if (which == 0) break;
            if (which == 1) SendStep();
            ReceiveStep();
            LineEventStep();
        }
        threadRunning.store(false);
    }

    // Reads what is queued, block by block: a full block is handed over and cleared; the first
    // bytes of an empty block are announced once.
    void ReceiveStep()
    {
        while (!stopEvent.IsSet()) {
            {
                std::lock_guard guard(portLock);
                uint32_t errors = 0;
                SerialComStat status;
                if (!port->ClearCommError(&errors, &status) || status.cbInQue == 0) return;
                const int fill = rxFill.load();
                const int want = std::min<int>(static_cast<int>(status.cbInQue), kReceiveBlockBytes - fill);
                const int got = port->Read(rx.data() + fill, want);
                if (got <= 0) return;  // a failed read leaves the buffer as it was
                rxFill.store(fill + got);
            }
            if (rxFill.load() == kReceiveBlockBytes) {
                Notify(kReceiveBlockBytes);
                rx.fill(0);
                rxFill.store(0);
                firstBytesArmed = true;
            } else if (firstBytesArmed) {
                Notify(0);
                firstBytesArmed = false;
            }
        }
    }

    // Tells the owner of each line event of the mask that occurred since the last look.
    void LineEventStep()
    {
        uint32_t events = 0;
        {
            std::lock_guard guard(portLock);
            events = port->TakeLineEvents();
        }
        for (const auto& entry : kSerialPortEventMessages) {
            if (!(events & entry.event) || stopEvent.IsSet()) continue;
            if (QWidget* window = owner.data())
                platform::ui::SendWindowMessage(window, entry.message, 0, static_cast<intptr_t>(number));
        }
    }

    void SendStep()
    {
        std::deque<std::vector<uint8_t>> pending;
        {
            std::lock_guard guard(sendLock);
            sendEvent.Reset();
            pending.swap(sends);
        }
        for (const auto& bytes : pending) {
            std::lock_guard guard(portLock);
            port->PurgeComm(kSerialPortPurgeAll);
            port->Write(bytes.data(), static_cast<int>(bytes.size()));  // a failed write is dropped
        }
    }
};

CSerialPort::CSerialPort() : d(std::make_unique<Impl>())
{
    // The library binding is made first, so that it outlives a port object kept to process exit.
    LinkSerialComPort();
}

CSerialPort::~CSerialPort()
{
    // At process exit no window takes notifications any more: a waiting receive step is let go.
    d->owner = nullptr;
    ClosePortHandle();
    if (d->port) d->port->Release();
}

int CSerialPort::OpenPort(QWidget* owner, int number)
{
    if (d->open) ClosePortHandle();
    if (!d->port) {
        if (IComPort* com = LinkSerialComPort()) d->port = com->CreateSerialPort(nullptr, nullptr);
        if (!d->port) return 0;
    }
    d->owner = owner;
    d->number = number;
    std::lock_guard guard(d->portLock);
    if (!d->port->Open(number, kFileFlagOverlapped | kFileAttributeNormal)) return 0;
    d->open = true;
    // Line-setting failures are not fatal: only the opening of the device decides success.
    d->port->SetReadTimeout(kMonitorTimeoutMs);
    d->port->SetCommMask(kMonitorEventMask);
    SerialDcb line;
    d->port->GetCommState(&line);
    line.fRtsControl = kLineControlEnable;
    BuildSerialDcb(kMonitorLineSettings, &line);
    d->port->SetCommState(&line);
    d->port->PurgeComm(kSerialPortPurgeAll);
    return 1;
}

void CSerialPort::ClosePortHandle()
{
    d->stopEvent.Set();
    // The port thread may be waiting inside a notification sent to the owner window: on that
    // window's thread the notification is delivered here, elsewhere the window's thread does it.
    while (d->threadRunning.load()) {
        QWidget* window = d->owner.data();
        if (window && QThread::currentThread() == window->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        else
            platform::SleepMs(1);
    }
    if (d->thread.joinable()) d->thread.join();
    if (d->port && d->open) d->port->Close();
    d->open = false;
    {
        std::lock_guard guard(d->sendLock);
        d->sends.clear();
    }
    d->stopEvent.Reset();
    d->sendEvent.Reset();
    // The buffer starts empty again, so its first bytes are announced again.
    d->rx.fill(0);
    d->rxFill.store(0);
    d->firstBytesArmed = true;
}

bool CSerialPort::StartPortThread()
{
    if (!d->port || !d->open) return false;
    if (d->thread.joinable()) return true;
    d->stopEvent.Reset();
    d->threadRunning.store(true);
    try {
        d->thread = std::thread([impl = d.get()] { impl->PortThread(); });
    } catch (...) {
        d->threadRunning.store(false);
        return false;
    }
    return true;
}

bool CSerialPort::IsPortOpen() const
{
    return d->open;
}

int CSerialPort::SendCommand(const uint8_t* bytes, int length)
{
    if (!d->port || !d->open || !bytes || length <= 0 || length > kSendBufferBytes) return 0;
    std::lock_guard guard(d->sendLock);
    d->sends.emplace_back(bytes, bytes + length);
    d->sendEvent.Set();
    return 1;
}

int CSerialPort::FindBridgePort()
{
    return platform::FindCp210xPort();
}

int CSerialPort::ReceiveFill() const
{
    return d->rxFill.load();
}

int CSerialPort::ComNumber() const
{
    return d->number;
}

}  // namespace serialmon
