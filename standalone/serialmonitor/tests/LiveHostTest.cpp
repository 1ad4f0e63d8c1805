// The whole live path as an outside host runs it: the simulated recorder on the bridge's
// pseudo-terminal streams a known signal, a real window takes the port's notifications, a
// period timer copies the draw ring on every tick, and the window paints twelve strips on the
// device context. The grab is read back for the paper, the calibration pulse, lead I's steps, the
// pace marks and the sweep gap.
#include <VelmoraSerialPort/HolterDataMgr.h>
#include <VelmoraSerialPort/HolterDrawWave.h>
#include <VelmoraSerialPort/MultimediaTimer.h>

#include "MonitorTestFrames.h"
#include "MonitorTestHost.h"

#include <AcqBoxSimulator.h>
#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace serialmon {
namespace {

constexpr double kLivePx = 4.0;        // pixels per millimetre
constexpr float kLiveGain = 10.0f;     // mm per mV
constexpr float kLiveSpeed = 25.0f;    // mm per second
constexpr int kLiveRate = 500;         // frames per second
constexpr int kLiveLeft = 10, kLiveTop = 5;
constexpr int kLiveStripWidth = 200;   // 50 mm
constexpr int kLiveStripHeight = 80;   // 20 mm

class LiveMonitorHost : public monitortest::MonitorTestHost {
 public:
  LiveMonitorHost()
      : points(CHolterDrawWave::CalcShowPointsInRect(kLiveStripWidth, kLiveRate, static_cast<float>(kLivePx),
                                                     kLiveSpeed))
  {
    for (auto& a : arrays) a.assign(static_cast<size_t>(points), 0);
    wave.SetSize({kLivePx, kLivePx});
    resize(kLiveLeft + kLiveStripWidth + 10, kLiveTop + 12 * kLiveStripHeight + 5);
  }

  // Timer tick: the newest samples out of the draw ring, then a repaint on the window's thread.
  static void OnTick(unsigned, unsigned, uintptr_t user, uintptr_t, uintptr_t)
  {
    auto* host = reinterpret_cast<LiveMonitorHost*>(user);
    CHolterDataMgr* mgr = CHolterDataMgr::GetInstance();
    {
      std::lock_guard guard(host->lock);
      std::array<int16_t*, kMaxRecordValues> out{};
      for (int a = 0; a < kMaxRecordValues; ++a) out[static_cast<size_t>(a)] = host->arrays[static_cast<size_t>(a)].data();
      int total = 0, index = 0;
      if (mgr->CopyData(host->points, kTwelveLeads, kCopyPlain, out, total, index)) {
        host->copiedTotal = total;
        host->sweep = mgr->GetDrawPos();
      }
    }
    host->ticks.fetch_add(1);
    QMetaObject::invokeMethod(host, [host] { host->update(); }, Qt::QueuedConnection);
  }

  std::mutex lock;
  int points;
  std::array<std::vector<int16_t>, kMaxRecordValues> arrays;
  int copiedTotal = 0;
  int sweep = -1;
  std::atomic<int> ticks{0};
  std::atomic<int> paintedTotal{-1};
  CHolterDrawWave wave;

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    platform::ui::DeviceContext dc(&painter);
    const RECT paper{kLiveLeft, kLiveTop, kLiveLeft + kLiveStripWidth, kLiveTop + 12 * kLiveStripHeight};
    std::lock_guard guard(lock);
    wave.DrawAllWave(&dc, paper, 1, 1, 0, 0, nullptr, nullptr, 0, 0, 0, 0);
    for (int k = 0; k < kTwelveLeads; ++k) {
      const RECT strip{kLiveLeft, kLiveTop + k * kLiveStripHeight, kLiveLeft + kLiveStripWidth,
                       kLiveTop + (k + 1) * kLiveStripHeight};
      wave.DrawOneWave(&dc, strip, k, kTwelveLeads, arrays[static_cast<size_t>(k)].data(), nullptr, points, 0, 0,
                       kLiveGain, sweep);
      if (k == 0) wave.DrawPaceFlag(&dc, strip, arrays[12].data(), points);
    }
    paintedTotal.store(copiedTotal);
  }
};

bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool IsBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }
// The black trace, also where smoothing greys a steep line spread over two columns.
bool IsTrace(QRgb p)
{
  const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
  return hi < 200 && hi - lo < 40;
}

// Vertical extent [top, bottom] of the pixels of a kind within columns [x0, x1] and rows [y0, y1].
std::pair<int, int> Extent(const QImage& image, int x0, int x1, int y0, int y1, bool (*kind)(QRgb))
{
  int top = -1, bottom = -1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (kind(image.pixel(x, y))) {
        if (top < 0) top = y;
        bottom = y;
      }
  return {top, bottom};
}

TEST(MonitorLive, WindowPaintsTheStreamedSignalOnPaper)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CHolterDataMgr* mgr = CHolterDataMgr::GetInstance();
  mgr->ClosePort();
  mgr->ReleaseBuffer();
  mgr->SetFilter(kFilterOff);

  acqbox::Box box(33);
  ASSERT_TRUE(box.Ready());
  LiveMonitorHost host;
  ASSERT_EQ(host.points, 1000);
  host.show();
  mgr->InitBuffer(host.points, kLiveRate, kTwelveLeads);
  ASSERT_EQ(mgr->InitPort((dir.path() + "/capture.dat").toStdString(), &host), kInitPortDone);
  CMultimediaTimer timer;
  timer.SetProcParameter(&LiveMonitorHost::OnTick, reinterpret_cast<uintptr_t>(&host));
  timer.Start(40u, 0);
  ASSERT_NE(mgr->StartPort(), 0);
  ASSERT_EQ(box.Receive(13).size(), 13u);

  // 1248 frames are 39 whole blocks; the ring of 1000 then holds frames 1000..1247 at 0..247
  // and 248..999 at 248..999, and the sweep stands at 248.
  constexpr int kFrames = 1248;
  box.Stream(monitortest::KnownSignalStream(0, kFrames));
  ASSERT_TRUE(monitortest::PumpUntil([&] { return host.paintedTotal.load() == kFrames; })) << mgr->GetTotalFrames();
  timer.Stop();
  mgr->StopPort();
  mgr->ClosePort();
  ASSERT_EQ(host.sweep, 248);

  const QImage image = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString artefacts = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
  QDir().mkpath(artefacts);
  EXPECT_TRUE(image.save(artefacts + "/live_strips.png"));

  // Paper: along a row of strip 0 above everything else, 51 vertical lines over 50 mm, every
  // fifth bold.
  const int paperRow = kLiveTop + 2;
  int lines = 0, bold = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QRgb p = image.pixel(x, paperRow);
    const QRgb before = x > 0 ? image.pixel(x - 1, paperRow) : qRgb(255, 255, 255);
    if (p != qRgb(255, 255, 255) && before == qRgb(255, 255, 255)) {
      ++lines;
      if (p == qRgb(255, 168, 168)) ++bold;
    }
  }
  EXPECT_EQ(lines, 51);
  EXPECT_EQ(bold, 11);

  const int gainPx = static_cast<int>(kLiveGain * kLivePx);  // 40 px: 1 mV
  // Calibration pulse of strip 1 (lead II): red, gain x px high from the strip's bottom.
  {
    const int bottom = kLiveTop + 2 * kLiveStripHeight;
    const auto [top, low] = Extent(image, kLiveLeft, kLiveLeft + 40, bottom - 70, bottom, IsRed);
    EXPECT_NEAR(top, bottom - gainPx, 1);
    EXPECT_NEAR(low, bottom, 1);
  }
  // Lead I's steps (every 200 frames; at ring indexes 200, 400, 600 and 800 away from the pace
  // marks and the sweep gap): gain x px high.
  const int stripBottom0 = kLiveTop + kLiveStripHeight;
  for (int index : {200, 400, 600, 800}) {
    SCOPED_TRACE(index);
    const int x = kLiveLeft + static_cast<int>(index * 0.2);
    const auto [top, low] = Extent(image, x - 1, x + 1, kLiveTop + 20, stripBottom0, IsTrace);
    EXPECT_NEAR(top, stripBottom0 - gainPx, 1);
    EXPECT_NEAR(low, stripBottom0, 1);
  }
  // Pace marks at ring indexes 0 (frame 1000) and 500 (frame 500): 15 mm blue lines.
  {
    std::vector<int> marks;
    const int row = stripBottom0 - 30;
    for (int x = 0; x < image.width(); ++x)
      if (IsBlue(image.pixel(x, row)) && (x == 0 || !IsBlue(image.pixel(x - 1, row)))) marks.push_back(x);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], kLiveLeft, 1);
    EXPECT_NEAR(marks[1], kLiveLeft + 100, 1);
    const auto [top, low] = Extent(image, marks[1], marks[1] + 1, kLiveTop, stripBottom0, IsBlue);
    EXPECT_NEAR(top, stripBottom0 - static_cast<int>(15 * kLivePx), 1);
    EXPECT_NEAR(low, stripBottom0, 1);
  }
  // The sweep gap in lead II's strip: samples 238..257 (x 58..60) are not drawn, the trace runs
  // on both sides of it.
  {
    const int top = kLiveTop + kLiveStripHeight, bottom = top + kLiveStripHeight + 15;
    EXPECT_EQ(Extent(image, 58, 60, top + 20, bottom, IsTrace).first, -1);
    EXPECT_NE(Extent(image, 50, 55, top + 20, bottom, IsTrace).first, -1);
    EXPECT_NE(Extent(image, 62, 67, top + 20, bottom, IsTrace).first, -1);
  }
  mgr->ReleaseBuffer();
  mgr->SetFilter(kFilter50Hz);
}

}  // namespace
}  // namespace serialmon
