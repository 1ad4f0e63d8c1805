// The HRV plug-in at the largest inputs it accepts. The record holds at most 300000 samples of
// one lead (833 s of MIT-BIH 100 at 360 Hz here) and the analysis at most 1800 intervals within
// 390 s, so a day-long RR series never reaches it: these are its worst cases.
#include <Wfdb.h>

#include <RecordingPaintDevice.h>
#include <VelmoraHRV/HrvRecord.h>
#include <VelmoraHRV/HrvReport.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {

// A full record: 300000 samples of record 100's MLII.
std::vector<unsigned char> FullRecord() {
  std::vector<unsigned char> r(hrvrec::kRecordBytes, 0);
  wfdb::Header header;
  std::vector<std::vector<int32_t>> leads;
  std::string error;
  const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
  if (!wfdb::ReadSignals(hea, &header, &leads, &error, 0, hrvrec::kMaxSamples)) return r;
  const uint16_t rate = 360;
  const int32_t count = static_cast<int32_t>(leads[0].size());
  std::memcpy(&r[hrvrec::kSampleRate], &rate, 2);
  std::memcpy(&r[hrvrec::kSampleCount], &count, 4);
  for (int32_t i = 0; i < count; ++i) {
    const auto v = static_cast<int16_t>(leads[0][static_cast<std::size_t>(i)] - 1024);
    std::memcpy(&r[hrvrec::kSamples + 2 * static_cast<std::size_t>(i)], &v, 2);
  }
  return r;
}

// 1800 intervals around 216 ms: 389 s, the most the length check lets through.
std::unique_ptr<HrvAnalysisState> LargestSeries() {
  auto s = std::make_unique<HrvAnalysisState>();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> jitter(-10, 10);
  s->rrCount = hrvrec::kMaxIntervals;
  for (int i = 0; i < s->rrCount; ++i) s->rr[i] = static_cast<int16_t>(216 + jitter(rng));
  for (int i = 0; i < 257; ++i) s->freqAxis[i] = static_cast<float>(i) / 512.0f;
  s->poincareCount = s->rrCount / 2;
  for (int i = 0; i < s->poincareCount; ++i) {
    s->poincareX[i] = s->rr[2 * i];
    s->poincareY[i] = s->rr[2 * i + 1];
  }
  return s;
}

void BM_DetectBeatsFullRecord(benchmark::State& state) {
  std::vector<unsigned char> record = FullRecord();
  int n = 0;
  for (auto _ : state) {
    n = DetectBeats(record.data());
    benchmark::DoNotOptimize(n);
  }
  state.counters["intervals"] = n;
  state.counters["samples"] = hrvrec::kMaxSamples;
}
BENCHMARK(BM_DetectBeatsFullRecord)->Unit(benchmark::kMillisecond);

// The first run (everything) and a change of the detrending order (kept values reused).
void BM_RunAnalysisLargestSeries(benchmark::State& state) {
  auto s = LargestSeries();
  CHrvana calc;
  const bool first = state.range(0) == 0;
  const int order = static_cast<int>(state.range(1));
  RunAnalysis(&calc, s.get(), 0, true);
  for (auto _ : state) {
    RunAnalysis(&calc, s.get(), order, first);
    benchmark::DoNotOptimize(s->params);
  }
}
BENCHMARK(BM_RunAnalysisLargestSeries)
    ->ArgNames({"later", "order"})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond);

// The whole A4 page at 600 dpi on the recording device.
void BM_PaintReportPage(benchmark::State& state) {
  auto s = LargestSeries();
  CHrvana calc;
  RunAnalysis(&calc, s.get(), 0, true);
  RunAnalysis(&calc, s.get(), 2, false);
  std::vector<unsigned char> record(hrvrec::kRecordBytes, 0);
  std::memcpy(&record[hrvrec::kRecordNumber], "HRV2026", 8);
  HrvReportInputs in;
  in.record = record.data();
  in.state = s.get();
  in.conclusion = QStringLiteral("Sinus rhythm.\r\nNormal variability.");
  // Fonts need the application object; offscreen, as the benchmark has no screen.
  if (!QGuiApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "VelmoraHRVBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
  for (auto _ : state) {
    RecordingPaintDevice device(4760, 6800, 600);
    platform::ui::DeviceContext dc(&device);
    benchmark::DoNotOptimize(PaintHrvReport(dc, RECT{0, 0, 4760, 6800}, in));
  }
}
BENCHMARK(BM_PaintReportPage)->Unit(benchmark::kMillisecond);

}  // namespace
