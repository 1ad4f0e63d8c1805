// The FCG plug-in's drawings: every repaint of the chart area recomputes the six charts through
// FcgCalc on two 60000-sample segments (120 s of MIT-BIH 100 at 500 Hz), and so does every
// rendered report page. The screen repaint is drawn into a memory bitmap at 96 dpi as the
// dialog draws it; it should stay well under 100 ms.
#include <Wfdb.h>

#include <RecordingPaintDevice.h>
#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgReport.h>
#include <VelmoraFCG/FcgState.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

namespace {

void FcgBenchSetUp() {
  // Fonts need the application object; offscreen, as the benchmark has no screen.
  if (!QGuiApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "VelmoraFCGBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
  fcg::FcgState& s = fcg::TheFcgState();
  if (s.plugin.record->frameCount != 0) return;
  wfdb::Header header;
  std::vector<std::vector<int32_t>> leads;
  std::string error;
  const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
  if (!wfdb::ReadSignals(hea, &header, &leads, &error, 0, fcg::kSegmentFrames * 360 / 500 + 10) || leads.size() < 2) return;
  const std::vector<int32_t> ii = wfdb::Resample(leads[0], 360, 500);
  const std::vector<int32_t> v5 = wfdb::Resample(leads[1], 360, 500);
  ECGRECORD& r = *s.plugin.record;
  r.sampleRate = 500;
  r.countsPerMillivolt = 200;
  r.frameCount = fcg::kSegmentFrames;
  std::strcpy(r.recordNumber, "12345");
  for (int f = 0; f < fcg::kSegmentFrames; ++f) {
    r.samples[f][fcg::kLeadII] = static_cast<int16_t>(ii[static_cast<std::size_t>(f)] - 1024);
    r.samples[f][fcg::kLeadV5] = static_cast<int16_t>(v5[static_cast<std::size_t>(f)] - 1024);
  }
  fcg::CopySegment(r, 0, s.segmentII.data(), s.segmentV5.data());
}

void BM_RepaintSixChartsAt96Dpi(benchmark::State& state) {
  FcgBenchSetUp();
  fcg::FcgState& s = fcg::TheFcgState();
  for (auto _ : state) {
    auto memory = platform::ui::DeviceContext::CreateMemory(nullptr, 1898, 978);
    memory->FillSolidRect(RECT{0, 0, 1898, 978}, RGB(255, 255, 255));
    benchmark::DoNotOptimize(
        CPlotFcgCalc().DrawCharts(*memory, RECT{0, 0, 1898, 978}, s.segmentII.data(), s.segmentV5.data()));
  }
}
BENCHMARK(BM_RepaintSixChartsAt96Dpi)->Unit(benchmark::kMillisecond);

void BM_ReportPageAt600Dpi(benchmark::State& state) {
  FcgBenchSetUp();
  fcg::FcgState& s = fcg::TheFcgState();
  for (auto _ : state) {
    RecordingPaintDevice device(6800, 4700, 600);
    platform::ui::DeviceContext dc(&device);
    benchmark::DoNotOptimize(fcg::PrintFcgPage(dc, RECT{0, 0, 6800, 4700}, s.segmentII.data(), s.segmentV5.data()));
  }
}
BENCHMARK(BM_ReportPageAt600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
