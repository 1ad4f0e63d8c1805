// The serial monitor against a simulated recorder on a pseudo-terminal presented as the CP210x
// bridge (the acquisition box stand-in's pseudo-terminal end, COM mapping and USB identity).
#include <VelmoraSerialPort/HolterDataMgr.h>

#include "MonitorTestFrames.h"
#include "MonitorTestHost.h"

#include <AcqBoxSimulator.h>

#include <gtest/gtest.h>

#include <LinkSerial.h>
#include <platform/Library.h>
#include <platform/Threads.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace serialmon {
namespace {

using monitortest::MonitorTestHost;
using monitortest::PumpUntil;

constexpr int kBridgeCom = 33;  // COM33 is /dev/ttyUSB0, where a lone USB bridge appears

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class MonitorLink : public testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    capture = std::filesystem::path(dir.path().toStdString()) / "capture.dat";
    mgr = CHolterDataMgr::GetInstance();
    mgr->ClosePort();
    mgr->ReleaseBuffer();
    mgr->SetFilter(kFilterOff);
  }
  void TearDown() override
  {
    mgr->ClosePort();
    mgr->ReleaseBuffer();
    mgr->SetFilter(kFilter50Hz);
  }
  QTemporaryDir dir;
  std::filesystem::path capture;
  // Opens the bridge for `host`, starts the port and checks that the recorder was told to enter
  // its debug mode.
  void StartLink(MonitorTestHost& host, acqbox::Box& box)
  {
    ASSERT_TRUE(box.Ready());
    mgr->InitBuffer(1000, 500, kTwelveLeads);
    ASSERT_EQ(mgr->InitPort(capture.string(), &host), kInitPortDone);
    ASSERT_NE(mgr->StartPort(), 0);
    ASSERT_EQ(Text(box.Receive(13)), "$Debug ENTER%");
  }
  CHolterDataMgr* mgr = nullptr;
};

TEST_F(MonitorLink, InitPortRefusesWithoutWindowBridgeOrCaptureFile)
{
  MonitorTestHost host;
  // No window: nothing is created.
  EXPECT_EQ(mgr->InitPort(capture.string(), nullptr), kInitPortNoWindow);
  EXPECT_FALSE(std::filesystem::exists(capture));
  // No bridge attached.
  EXPECT_EQ(CSerialPort::FindBridgePort(), -1);
  EXPECT_EQ(mgr->InitPort(capture.string(), &host), kInitPortNoBridge);
  EXPECT_EQ(mgr->IsOpen(), 0);
  EXPECT_EQ(mgr->GetPortNum(), -1);
  // Commands while the port is closed send nothing.
  EXPECT_EQ(mgr->StopPort(), 0);
  EXPECT_EQ(mgr->PackData(kDebugExit), 0);
  EXPECT_EQ(mgr->StartPort(), 0);

  acqbox::Box box(kBridgeCom);
  ASSERT_TRUE(box.Ready());
  EXPECT_EQ(CSerialPort::FindBridgePort(), kBridgeCom);
  // A capture file in a folder that does not exist.
  EXPECT_EQ(mgr->InitPort((capture.parent_path() / "missing" / "capture.dat").string(), &host),
            kInitPortNoCaptureFile);
  EXPECT_EQ(mgr->IsOpen(), 0);
  // A bridge whose device cannot be opened.
  ::setenv("QUENTA_COM33", (capture.parent_path() / "no-such-tty").c_str(), 1);
  EXPECT_EQ(mgr->InitPort(capture.string(), &host), kInitPortNotOpened);
  EXPECT_EQ(mgr->IsOpen(), 0);
}

TEST_F(MonitorLink, OpensTheBridgeAtTheMonitorLineAndSendsItsCommands)
{
  MonitorTestHost host;
  acqbox::Box box(kBridgeCom);
  ASSERT_TRUE(box.Ready());
  {
    std::ofstream old(capture, std::ios::binary);
    old << "an earlier capture";
  }
  mgr->InitBuffer(1000, 500, kTwelveLeads);
  ASSERT_EQ(mgr->InitPort(capture.string(), &host), kInitPortDone);
  EXPECT_EQ(mgr->GetPortNum(), kBridgeCom);
  EXPECT_EQ(std::filesystem::file_size(capture), 0u) << "the capture file is created afresh";
  const auto line = box.Line();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->baud, kMonitorBaudRate);
  EXPECT_EQ(line->dataBits, 8);
  EXPECT_FALSE(line->parity);
  EXPECT_EQ(line->stopBits, 1);

  ASSERT_NE(mgr->StartPort(), 0);
  EXPECT_EQ(mgr->IsRunning(), 1);
  EXPECT_EQ(Text(box.Receive(13)), "$Debug ENTER%");
  EXPECT_EQ(mgr->StopPort(), 1);
  EXPECT_EQ(mgr->IsRunning(), 0);
  EXPECT_EQ(Text(box.Receive(12)), "$Debug STOP%");
  const struct {
    int command;
    const char* bytes;
  } commands[] = {{kDebugEnter, "$Debug ENTER%"}, {kDebugStop, "$Debug STOP%"}, {kDebugExit, "$Debug EXIT%"},
                  {7, "$Debug EXIT%"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(mgr->PackData(static_cast<ECommand>(c.command)), 1);
    EXPECT_EQ(Text(box.Receive(std::strlen(c.bytes))), c.bytes);
  }
  EXPECT_EQ(box.Receive(1, 100).size(), 0u) << "no terminator follows a command";
  mgr->ClosePort();
  EXPECT_EQ(mgr->IsOpen(), 0);
  EXPECT_EQ(mgr->GetPortNum(), -1);
}

TEST_F(MonitorLink, ThousandBytesGiveOneFullBlockAndOneFirstBytesNotice)
{
  MonitorTestHost host;
  acqbox::Box box(kBridgeCom);
  ASSERT_NO_FATAL_FAILURE(StartLink(host, box));

  std::vector<uint8_t> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  // The first byte is announced; while the port thread waits for that notice, the other 999 are
  // queued, so the next receive step finds all of them waiting at once.
  host.onNotice = [&](const monitortest::Notice& n) {
    if (host.notices.size() != 1) return;
    EXPECT_EQ(n.wParam, 0u);
    box.Send(std::span(bytes).subspan(1));
    EXPECT_TRUE(box.WaitUntilWaiting(999));
  };
  box.Send(std::span(bytes).first(1));
  ASSERT_TRUE(PumpUntil([&] { return host.notices.size() >= 3; }));
  QTest::qWait(100);
  ASSERT_EQ(host.notices.size(), 3u);
  EXPECT_EQ(host.notices[1].wParam, static_cast<uintptr_t>(kReceiveBlockBytes));
  EXPECT_EQ(host.notices[1].firstBytes, std::vector<uint8_t>(bytes.begin(), bytes.begin() + kReceiveBlockBytes));
  EXPECT_EQ(host.notices[2].wParam, 0u);
  EXPECT_EQ(host.notices[2].fill, 264);
  EXPECT_EQ(mgr->ReceiveFill(), 264);
  EXPECT_EQ(mgr->GetTotalFrames(), kFramesPerBlock);
}

TEST_F(MonitorLink, StreamedFramesReachTheCaptureFileAsDecoded)
{
  MonitorTestHost host;
  acqbox::Box box(kBridgeCom);
  ASSERT_NO_FATAL_FAILURE(StartLink(host, box));

  // 10000 frames are 312.5 blocks: the last 16 frames wait in the receive buffer for the block
  // to fill, and arrive with the next 16.
  constexpr int kFrames = 10000, kRest = 16;
  box.Stream(monitortest::KnownSignalStream(0, kFrames));
  ASSERT_TRUE(PumpUntil([&] { return mgr->GetTotalFrames() == kFrames - kRest && box.Streamed(); }))
      << mgr->GetTotalFrames();
  ASSERT_TRUE(PumpUntil([&] { return mgr->ReceiveFill() == kRest * kMonitorFrameBytes; }));
  box.Stream(monitortest::KnownSignalStream(kFrames, kRest));
  ASSERT_TRUE(PumpUntil([&] { return mgr->GetTotalFrames() == kFrames + kRest; })) << mgr->GetTotalFrames();
  EXPECT_EQ(mgr->StopPort(), 1);
  EXPECT_EQ(Text(box.Receive(12)), "$Debug STOP%");

  std::vector<uint8_t> expected;
  for (int n = 0; n < kFrames + kRest; ++n) {
    std::array<int16_t, kMaxRecordValues> record{};
    ASSERT_EQ(DecodeMonitorFrame(monitortest::KnownSignalFrame(n), kTwelveLeads, record), 13);
    for (int16_t v : record) {
      expected.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
      expected.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
  }
  const std::vector<uint8_t> written = ReadFile(capture);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
  // Lead I's square wave and the pace marks, as the file holds them.
  EXPECT_EQ(written[250 * 26] | (written[250 * 26 + 1] << 8), kAdUnitsPerMillivolt);
  EXPECT_EQ(written[500 * 26 + 24], kPaceMark);
  EXPECT_EQ(written[501 * 26 + 24], 0);
}

TEST_F(MonitorLink, ClosingOnTheWindowThreadDeliversTheWaitingNotice)
{
  MonitorTestHost host;
  acqbox::Box box(kBridgeCom);
  ASSERT_NO_FATAL_FAILURE(StartLink(host, box));
  // The window's thread does not take events while the bytes arrive: the port thread ends up
  // waiting inside its notice to the window when the port is closed.
  box.Send(monitortest::KnownSignalStream(0, 10));
  ASSERT_TRUE(PumpUntil([&] { return !host.notices.empty(); }));
  box.Send(monitortest::KnownSignalStream(10, 64));
  platform::SleepMs(300);
  const size_t before = host.notices.size();
  mgr->ClosePort();
  EXPECT_GT(host.notices.size(), before) << "the waiting notice was delivered while closing";
  EXPECT_EQ(mgr->IsOpen(), 0);
  EXPECT_EQ(mgr->ReceiveFill(), 0);
}

// The bridge's modem lines, standing in for the port's TIOCMGET (a pseudo-terminal has none).
std::atomic<int> gMonitorTestLines{0};
std::atomic<int> gMonitorTestLooks{0};  // how often the read thread has read the lines
int MonitorTestModemLines(int, int* lines)
{
  *lines = gMonitorTestLines.load();
  ++gMonitorTestLooks;
  return 0;
}

// Sets the bridge's lines and waits until the read thread has read them: a look counted after
// the setting may have read the lines before it, the one after that cannot. On a loaded machine
// a state held for a fixed time could pass unseen, or be the first state the thread sees.
void MonitorTestSetLines(int lines)
{
  const int looks = gMonitorTestLooks.load();
  gMonitorTestLines = lines;
  EXPECT_TRUE(PumpUntil([&] { return gMonitorTestLooks.load() >= looks + 2; })) << "lines " << lines;
}
constexpr int kMonitorTestCts = 0x020;   // TIOCM_CTS
constexpr int kMonitorTestRing = 0x080;  // TIOCM_RI

TEST_F(MonitorLink, CtsChangesReachTheOwnerAndRingIsOutsideTheMask)
{
  platform::Library serial("LinkSerial");
  auto setSource = serial.Function<LinkSerialSetModemSourceFn>("LinkSerialSetModemSource");
  ASSERT_NE(setSource, nullptr);
  gMonitorTestLines = 0;
  setSource(&MonitorTestModemLines);
  MonitorTestHost host;
  acqbox::Box box(kBridgeCom);
  ASSERT_NO_FATAL_FAILURE(StartLink(host, box));
  // The thread's first look (all lines off) is the state the changes are counted from.
  for (const int lines : {0, kMonitorTestCts, kMonitorTestCts | kMonitorTestRing, kMonitorTestRing, 0})
    MonitorTestSetLines(lines);
  // The changes reach the owner through its message queue: wait for both, then a little longer
  // for any message that should not come.
  PumpUntil([&] { return host.lineMessages.size() >= 2; }, 5.0);
  PumpUntil([] { return false; }, 0.2);
  // Each CTS change is one 1643 with the port number; ring (1646) is not in the mask 0xC9.
  EXPECT_EQ(host.lineMessages.size(), 2u);
  for (const auto& m : host.lineMessages) {
    EXPECT_EQ(m.message, kMsgCts);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.lParam, kBridgeCom);
  }
  // Frames still arrive as before.
  box.Send(monitortest::KnownSignalStream(0, 64));
  EXPECT_TRUE(PumpUntil([&] { return mgr->GetTotalFrames() >= kFramesPerBlock; }));
  mgr->ClosePort();
  setSource(nullptr);
}

}  // namespace
}  // namespace serialmon
