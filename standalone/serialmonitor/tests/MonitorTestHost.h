// The tests' host of the serial monitor: a kit host window that takes the port's notifications
// as an outside host must (copy the full block into new[] arrays and hand them to OnReceiveData),
// and records every notification with the receive buffer's fill at that moment.
#pragma once

#include <VelmoraSerialPort/HolterDataMgr.h>

#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace monitortest {

struct Notice {
  uintptr_t wParam = 0;
  int fill = 0;
  std::vector<uint8_t> firstBytes;  // the buffer's content as delivered (full blocks only)
};

class MonitorTestHost : public platform::ui::HostWindow {
 public:
  MonitorTestHost() : HostWindow(QStringLiteral("serialmon_test_host")) { Create(); }

  bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
  {
    if (message == serialmon::kMsgBreak || message == serialmon::kMsgCts || message == serialmon::kMsgLineError ||
        message == serialmon::kMsgRing || message == serialmon::kMsgEventChar) {
      lineMessages.push_back({message, wParam, lParam});
      result = 0;
      return true;
    }
    if (message != serialmon::kMsgReceive) return false;
    auto* mgr = serialmon::CHolterDataMgr::GetInstance();
    Notice notice{wParam, mgr->ReceiveFill(), {}};
    const auto* buffer = reinterpret_cast<const unsigned char*>(lParam);
    if (wParam == static_cast<uintptr_t>(serialmon::kReceiveBlockBytes) && buffer) {
      notice.firstBytes.assign(buffer, buffer + serialmon::kReceiveBlockBytes);
      auto* copy = new unsigned char[serialmon::kReceiveBlockBytes];
      std::memcpy(copy, buffer, serialmon::kReceiveBlockBytes);
      mgr->OnReceiveData(copy, new int(serialmon::kReceiveBlockBytes), 0);
    }
    notices.push_back(std::move(notice));
    if (onNotice) onNotice(notices.back());
    result = 0;
    return true;
  }

  std::vector<Notice> notices;
  struct LineMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  std::vector<LineMessage> lineMessages;  // 1642, 1643, 1645, 1646, 1649
  std::function<void(const Notice&)> onNotice;
};

// Runs the GUI thread's events until `done` holds or about `seconds` have passed.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qWait(2);
  }
  return true;
}

}  // namespace monitortest
