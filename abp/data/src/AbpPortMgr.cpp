// The recorder search over the machine's serial ports, and the acceptance of the recorder's
// replies handed back by the owner window.
#include <VelmoraAbpDataMgr/AbpPortMgr.h>

#include "AbpSerialPort.h"

#include <platform/SerialPorts.h>
#include <platform/Threads.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <charconv>

namespace {

constexpr uint8_t kAbpQuery[] = {0x51};
constexpr uint8_t kAbpOpenCommand[] = {'Q', 'O', 'R', 'X', 0x2E, 0x01, 0x61, 0x01};

}  // namespace

CVelmoraAbpPortMgr::CVelmoraAbpPortMgr() : m_port(std::make_unique<CVelmoraAbpSerialPort>()) {}

CVelmoraAbpPortMgr::~CVelmoraAbpPortMgr() = default;

int CVelmoraAbpPortMgr::OpenPort(QWidget* owner, int portNumber, int baudRate) {
    if (!owner) return 1;
    if (!m_port->InitPort(owner, portNumber, baudRate)) return 2;
    if (!m_port->StartMonitoring()) {
        m_port->ClosePort();
        return 2;
    }
    return 0;
}

int CVelmoraAbpPortMgr::IsOpen() const { return m_port->IsOpen() ? 1 : 0; }

void CVelmoraAbpPortMgr::ClosePort() {
    if (m_port->IsOpen()) m_port->ClosePort();
}

int CVelmoraAbpPortMgr::ConnectRecorder(QWidget* owner) { return SearchRecorder(owner, false); }

int CVelmoraAbpPortMgr::ReceiveData(QWidget* owner) { return SearchRecorder(owner, true); }

void CVelmoraAbpPortMgr::OnReceiveData(const uint8_t* bytes, int length) {
    m_result = kResultPending;
    if (!bytes || length < 0) length = 0;
    switch (m_state.load()) {
    case 0: m_result = (length == 1 && bytes[0] == 0xFF) ? kResultAccepted : kResultRefused; break;
    case 1: if (length == 16) m_result = kResultAccepted; break;
    case 2: if (length == 2) m_result = kResultAccepted; break;
    case 3: if (length == 6) m_result = kResultAccepted; break;
    default: break;  // any other state leaves the exchange pending
    }
}

int CVelmoraAbpPortMgr::PortNumberOfName(std::string_view name) {
    const auto mark = name.rfind('M');
    const std::string_view digits = mark == std::string_view::npos ? name : name.substr(mark + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 0) return 0;
    return number;
}

long CVelmoraAbpPortMgr::EnumComPorts(std::vector<std::string>& names) const {
    for (const auto& port : platform::ListSerialPorts()) names.push_back("COM" + std::to_string(port.number));
    return static_cast<long>(names.size());
}

void CVelmoraAbpPortMgr::Exchange(QWidget* owner, const uint8_t* bytes, int length, int state, int replyBytes,
                                  int waitMs) {
    m_state = state;
    m_result = kResultPending;
    m_port->WriteChars(bytes, length, replyBytes);
    // Waits until the reply decided the exchange or the time is up. On the owner's thread the
    // owner's messages keep flowing (the block arrives as one), user input excepted.
    const bool ownerThread = owner && QThread::currentThread() == owner->thread();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (m_result.load() == kResultPending && std::chrono::steady_clock::now() < until) {
        if (ownerThread) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::SleepMs(2);
    }
}

int CVelmoraAbpPortMgr::SearchRecorder(QWidget* owner, bool dataRequest) {
    if (!owner) return 0;
    std::vector<std::string> names;
    if (EnumComPorts(names) <= 0) return 0;
    for (const auto& name : names) {
        const int number = PortNumberOfName(name);
        if (number <= 0 || OpenPort(owner, number, kQueryBaudRate) != 0) continue;
        if (!dataRequest) {
            m_port->SetLines(kQueryBaudRate, true, false);
            m_port->SetLines(kQueryBaudRate, true, true);
        }
        m_port->SetLines(kQueryBaudRate, false, true);
        // The query's reply is waited for at 9600 baud: switching at once would read it at the
        // wrong speed, or purge it with the open command.
        Exchange(owner, kAbpQuery, sizeof kAbpQuery, kStateQuery, kQueryReplyBytes, kQueryWaitMs);
        m_port->SetLines(kOpenBaudRate, true, true);
        Exchange(owner, kAbpOpenCommand, sizeof kAbpOpenCommand, kStateOpen, kOpenReplyBytes, kOpenWaitMs);
        if (m_result.load() == kResultAccepted) {
            m_portNumber = number;
            return 1;
        }
        // A port without a recorder is given back at once.
        m_port->ClosePort();
    }
    return 0;
}
