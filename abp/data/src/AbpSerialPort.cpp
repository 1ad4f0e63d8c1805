// The recorder link's serial port over the serial library LinkSerial. The library's read thread
// calls back whenever bytes wait; the callback reads them into the receive buffer under the port
// lock and hands each complete block to the owner window outside it. Line events reach the owner
// the same way, one message per event.
#include "AbpSerialPort.h"

#include <VelmoraAbpDataMgr/AbpPortMgr.h>

#include <LinkSerial.h>
#include <LinkSerialBinding.h>
#include <platform/Threads.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kAbpPortPurgeAll = kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear;
constexpr uint32_t kAbpPortEventMask = kEvRxChar | kEvCts | kEvBreak | kEvErr;  // 0xC9
constexpr uint32_t kAbpPortTimeoutMs = 10000;
constexpr int kAbpPortInputQueue = 8192;
constexpr int kAbpPortOutputQueue = 512;
constexpr uint16_t kAbpPortFlowLimit = 2048;

// The owner's message for each line event, in the order the events are looked at.
struct AbpPortEventMessage {
    uint32_t event;
    uint32_t message;
};
constexpr AbpPortEventMessage kAbpPortEventMessages[] = {
    {kEvCts, WM_ABP_COMM_CTS},
    {kEvBreak, WM_ABP_COMM_BREAK},
    {kEvErr, WM_ABP_COMM_ERR},
    {kEvRing, WM_ABP_COMM_RING},
};

// "baud=<baud> parity=N data=8 stop=1" applied to `dcb`.
bool AbpPortApplyMode(int baud, SerialDcb* dcb) {
    char mode[64];
    std::snprintf(mode, sizeof mode, "baud=%d parity=%c data=%d stop=%d", baud, 'N', 8, 1);
    return BuildSerialDcb(mode, dcb);
}

}  // namespace

CVelmoraAbpSerialPort::CVelmoraAbpSerialPort() {
    // The library binding is made first, so that it outlives a port kept to process exit.
    LinkSerialComPort();
}

CVelmoraAbpSerialPort::~CVelmoraAbpSerialPort() {
    // At process exit no window takes blocks any more: a waiting delivery is let go.
    m_owner = nullptr;
    ClosePort();
    if (m_port) m_port->Release();
}

int CVelmoraAbpSerialPort::InitPort(QWidget* owner, int port, int baud) {
    ClosePort();
    if (!m_port) {
        if (IComPort* com = LinkSerialComPort()) m_port = com->CreateSerialPort(&OnBytesWaiting, this);
        if (!m_port) return 0;
        m_port->SetEventCallback(&OnLineEvents, this);
    }
    m_owner = owner;
    m_portNumber = port;
    std::lock_guard guard(m_portLock);
    m_rx.Expect(0);
    if (!m_port->Open(port, kFileFlagOverlapped | kFileAttributeNormal)) return 0;
    m_open = true;
    // Failures from here on are not fatal: the recorder may still answer.
    m_port->SetReadTimeout(kAbpPortTimeoutMs);
    m_port->SetupComm(kAbpPortInputQueue, kAbpPortOutputQueue);
    m_port->SetCommMask(kAbpPortEventMask);
    SerialDcb line;
    if (m_port->GetCommState(&line)) {
        line.fRtsControl = kLineControlDisable;
        line.XonLim = kAbpPortFlowLimit;
        line.XoffLim = kAbpPortFlowLimit;
        if (AbpPortApplyMode(baud, &line)) m_port->SetCommState(&line);
    }
    m_port->PurgeComm(kAbpPortPurgeAll);
    return 1;
}

bool CVelmoraAbpSerialPort::StartMonitoring() {
    if (!m_port || !m_open) return false;
    m_shutdown = false;
    return m_port->StartReadThread() != 0;
}

bool CVelmoraAbpSerialPort::OnOwnerThread() const {
    const QWidget* window = m_owner.data();
    return window && QThread::currentThread() == window->thread();
}

void CVelmoraAbpSerialPort::ClosePort() {
    if (!m_port) return;
    m_shutdown = true;
    // The read thread may be waiting in a block sent to the owner: on the owner's thread that
    // block is delivered here, elsewhere the owner's thread delivers it.
    while (m_receiving.load()) {
        if (OnOwnerThread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        else
            platform::SleepMs(1);
    }
    // Joins the read thread, which sees the shutdown at once.
    m_port->Close();
    std::lock_guard guard(m_portLock);
    m_open = false;
    m_rx.Expect(0);
    m_shutdown = false;
}

int CVelmoraAbpSerialPort::SetLines(int baud, bool rts, bool dtr) {
    std::lock_guard guard(m_portLock);
    if (!m_port || !m_open) return 0;
    SerialDcb line;
    if (!m_port->GetCommState(&line)) return 0;
    line.fRtsControl = rts ? kLineControlEnable : kLineControlDisable;
    line.fDtrControl = dtr ? kLineControlEnable : kLineControlDisable;
    if (!AbpPortApplyMode(baud, &line)) return 0;
    return m_port->SetCommState(&line) ? 1 : 0;
}

void CVelmoraAbpSerialPort::WriteChars(const uint8_t* bytes, int length, int replyBytes) {
    std::lock_guard guard(m_portLock);
    if (!m_port || !m_open || !bytes || length <= 0) return;
    // Whatever arrived before the command is no part of its reply.
    m_port->PurgeComm(kAbpPortPurgeAll);
    m_rx.Expect(replyBytes);
    m_port->Write(bytes, length);
}

int CVelmoraAbpSerialPort::OnBytesWaiting(ISerialPort*, void* context, int, int) {
    auto* self = static_cast<CVelmoraAbpSerialPort*>(context);
    // Marked before the shutdown is looked at, so that a close either sees this delivery running
    // or this delivery sees the close.
    self->m_receiving = true;
    if (!self->m_shutdown.load()) self->ReceiveChars();
    self->m_receiving = false;
    return 0;
}

void CVelmoraAbpSerialPort::OnLineEvents(ISerialPort*, void* context, int portNumber, uint32_t events) {
    auto* self = static_cast<CVelmoraAbpSerialPort*>(context);
    // The same hand-over as a block's, so that a close waits for (or delivers) these messages.
    self->m_receiving = true;
    for (const auto& entry : kAbpPortEventMessages) {
        if (!(events & entry.event) || self->m_shutdown.load()) continue;
        if (QWidget* window = self->m_owner.data())
            platform::ui::SendWindowMessage(window, entry.message, 0, static_cast<intptr_t>(portNumber));
    }
    self->m_receiving = false;
}

void CVelmoraAbpSerialPort::ReceiveChars() {
    while (!m_shutdown.load()) {
        int blockBytes = 0;
        {
            std::lock_guard guard(m_portLock);
            uint32_t errors = 0;
            SerialComStat status;
            if (!m_open || !m_port->ClearCommError(&errors, &status) || status.cbInQue == 0) return;
            const int want = m_rx.Room(static_cast<int>(std::min<uint32_t>(status.cbInQue, CAbpReceiveBlock::kCapacity)));
            const int got = want > 0 ? m_port->Read(m_rx.Tail(), want) : 0;
            if (got <= 0) return;
            if (m_rx.Added(got)) {
                blockBytes = m_rx.Count();
                std::memcpy(m_delivered.data(), m_rx.Data(), static_cast<size_t>(blockBytes));
                m_rx.Clear();
            }
        }
        if (blockBytes > 0 && !m_shutdown.load()) {
            if (QWidget* window = m_owner.data())
                platform::ui::SendWindowMessage(window, WM_ABP_COMM_BLOCK, static_cast<uintptr_t>(blockBytes),
                                                reinterpret_cast<intptr_t>(m_delivered.data()));
        }
    }
}
