// A full redraw of the case wave panel: 10 s of 12 leads at 500 Hz in a 1920 x 1000 window
// (grid, layout, traces, caption, ruler).
#include <WorkstationReview/EcgWavePanel.h>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace workstation;

void BM_WavePanelRedraw(benchmark::State& state)
{
    constexpr int kLeads = 12;
    constexpr int kSamples = 5000;
    QWidget host;
    host.resize(1920, 1000);
    CItCaseRecord record;
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * kSamples));
    // Leads lie one after another, so sample i of lead 2 is at 10000 + i. The decay restarts every
    // 400 samples (0.8 s at 500 Hz), falling from 1 to about 0.02; values stay within ±800, which
    // fits int16_t.
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] =
                int16_t(std::lround(800.0 * std::sin(0.02 * i + lead) * std::exp(-0.01 * (i % 400))));
    record.Wave.Resolution = 1000;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Check.CheckItem = 0;
    CEcgWavePanel panel(&host, std::filesystem::path());
    panel.BindRecord(&record);
    panel.LayoutCode = 3;
    // Only this loop is timed; the record and panel are set up before it.
    for (auto _ : state) benchmark::DoNotOptimize(panel.Redraw());
}
BENCHMARK(BM_WavePanelRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to outlive the benchmark run, which creates a QWidget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
