// The serial monitor's port over the serial library LinkSerial. The library's read thread is the
// port thread: it calls back here whenever bytes are queued, and the receive step hands full
// blocks and the first-bytes notice to the owner window synchronously.
#include <VelmoraSerialPort/SerialPort.h>

#include <LinkSerial.h>
#include <platform/Library.h>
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
#include <mutex>

namespace serialmon {
namespace {

constexpr uint32_t kSerialPortPurgeAll = kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear;

// The serial library, opened once from the program folder.
struct SerialPortLibrary {
  platform::Library library;
  IComPort* com = nullptr;
  SerialPortLibrary()
  {
    if (!library.Open("LinkSerial")) return;
    auto factory = library.Function<GetComPortFn>("GetComPort");
    com = factory ? factory() : nullptr;
  }
  ~SerialPortLibrary()
  {
    if (com) com->Release();
  }
};

IComPort* SerialPortComLibrary()
{
  static SerialPortLibrary binding;
  return binding.com;
}

}  // namespace

struct CSerialPort::Impl {
  ISerialPort* port = nullptr;
  std::mutex portLock;  // the port during open, each read and each write
  bool open = false;
  bool threadStarted = false;
  QPointer<QWidget> owner;
  int number = -1;
  std::array<uint8_t, kReceiveBlockBytes> rx{};
  std::atomic<int> rxFill{0};
  bool firstBytesArmed = true;
  // Closing: no new notification starts; `inReceive` counts receive steps under way.
  std::atomic<bool> stopping{false};
  std::atomic<int> inReceive{0};

  static int OnBytes(ISerialPort*, void* context, int, int) {
    static_cast<Impl*>(context)->ReceiveStep();
    return 0;
  }

  void Notify(uintptr_t wParam)
  {
    QWidget* window = owner.data();
    if (window) platform::ui::SendWindowMessage(window, kMsgReceive, wParam, reinterpret_cast<intptr_t>(rx.data()));
  }

  // Reads what is queued, block by block: a full block is handed over and cleared; the first
  // bytes of an empty block are announced once.
  void ReceiveStep()
  {
    inReceive.fetch_add(1);
    while (!stopping.load()) {
      int got = 0;
      {
        std::lock_guard guard(portLock);
        uint32_t errors = 0;
        SerialComStat status;
        if (!port || !port->ClearCommError(&errors, &status) || status.cbInQue == 0) break;
        const int fill = rxFill.load();
        const int want = std::min<int>(static_cast<int>(status.cbInQue), kReceiveBlockBytes - fill);
        got = port->Read(rx.data() + fill, want);
        if (got <= 0) break;  // a failed read leaves the buffer as it was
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
    inReceive.fetch_sub(1);
  }
};

CSerialPort::CSerialPort() : d(std::make_unique<Impl>())
{
  // The library binding is made first, so that it outlives a port object kept to process exit.
  SerialPortComLibrary();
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
    if (IComPort* com = SerialPortComLibrary()) d->port = com->CreateSerialPort(&Impl::OnBytes, d.get());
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
  d->stopping.store(true);
  // A receive step may be waiting inside a notification sent to the owner window: on that
  // window's thread the notification is delivered here, elsewhere the window's thread does it.
  while (d->inReceive.load() > 0) {
    QWidget* window = d->owner.data();
    if (window && QThread::currentThread() == window->thread())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    else
      platform::SleepMs(1);
  }
  if (d->port && d->open) d->port->Close();
  d->open = false;
  d->threadStarted = false;
  d->rx.fill(0);
  d->rxFill.store(0);
  d->stopping.store(false);
}

bool CSerialPort::StartPortThread()
{
  if (!d->port || !d->open) return false;
  if (!d->threadStarted) d->threadStarted = d->port->StartReadThread() != 0;
  return d->threadStarted;
}

bool CSerialPort::IsPortOpen() const { return d->open; }

int CSerialPort::SendCommand(const uint8_t* bytes, int length)
{
  if (!d->port || !d->open || !bytes || length <= 0 || length > kSendBufferBytes) return 0;
  std::lock_guard guard(d->portLock);
  d->port->PurgeComm(kSerialPortPurgeAll);
  return d->port->Write(bytes, length) < 0 ? 0 : 1;
}

int CSerialPort::FindBridgePort() { return platform::FindCp210xPort(); }

int CSerialPort::ReceiveFill() const { return d->rxFill.load(); }

int CSerialPort::ComNumber() const { return d->number; }

}  // namespace serialmon
