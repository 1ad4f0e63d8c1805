// Four loop windows drawn once into a 1920 x 1080 image at a screen's 96 dots per inch, each in
// its quadrant, with the three loops of a 1000-sample beat at 1000 Hz.
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A beat whose P, QRS and T are loops of 0.2, 1.5 and 0.5 mV.
bool LoadBenchBeat(CVecEcgSignal& s) {
  const int n = 1000;
  std::vector<int16_t> ch(3 * n, 0);
  auto loop = [&](int from, int to, double mv) {
    for (int i = from; i < to; ++i) {
      const double a = 2 * 3.14159265358979 * (i - from) / (to - from);
      ch[i] = static_cast<int16_t>(mv * 1000 * std::cos(a));
      ch[n + i] = static_cast<int16_t>(mv * 700 * std::sin(a));
      ch[2 * n + i] = static_cast<int16_t>(mv * 400 * std::sin(2 * a));
    }
  };
  loop(100, 200, 0.2);
  loop(300, 400, 1.5);
  loop(500, 750, 0.5);
  std::vector<unsigned char> b(kVcgTxtHeadBytes, 0);
  const int16_t rate = 1000, channels = 3;
  const int32_t duration = 1000, f[5] = {100, 200, 300, 400, 750};
  std::memcpy(b.data(), &rate, 2);
  std::memcpy(b.data() + 2, &channels, 2);
  std::memcpy(b.data() + 4, &duration, 4);
  std::memcpy(b.data() + 8, f, sizeof f);
  const auto* bytes = reinterpret_cast<const unsigned char*>(ch.data());
  b.insert(b.end(), bytes, bytes + ch.size() * 2);
  return s.LoadTxt(b.data(), b.size());
}

void BM_FourLoopWindowsFullHd(benchmark::State& state) {
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "VelmoraVcgExBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
  }
  CVecEcgSignal signal;
  if (!LoadBenchBeat(signal)) {
    state.SkipWithError("beat not loaded");
    return;
  }
  std::vector<std::unique_ptr<CWndVcgLook>> windows;
  for (int k = 0; k < 4; ++k) {
    windows.push_back(std::make_unique<CWndVcgLook>());
    if (k < 3) windows.back()->SetData(&signal);
    windows.back()->m_nPlane = k % 3;
  }
  QImage screen(1920, 1080, QImage::Format_RGB32);
  screen.setDotsPerMeterX(3780);
  screen.setDotsPerMeterY(3780);
  // The quadrants in micrometres of a 508 x 286 mm screen.
  const int w = 1920 * 1000000 / 3780 / 2, h = 1080 * 1000000 / 3780 / 2;
  for (auto _ : state) {
    platform::ui::DeviceContext dc(&screen);
    for (int k = 0; k < 4; ++k) {
      const int left = (k % 2) * w, top = (k / 2) * h;
      windows[k]->SetDrawRect(RECT{left, top, left + w, top + h});
      windows[k]->SetAutoFit(true);
      windows[k]->Draw(dc);
    }
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_FourLoopWindowsFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
