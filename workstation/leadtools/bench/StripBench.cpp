// The wave strip of the original-data window while it is dragged: 10 s of 12 leads at 500 Hz in
// a 1600 x 900 window, one drag step (scroll, layout, traces, caption, ruler, one copy) per
// iteration.
#include <WorkstationLeadTools/OriginalDataWnd.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace workstation;

void BM_StripDragRedraw(benchmark::State& state)
{
    constexpr int kLeads = 12;
    constexpr int kSamples = 5000;
    CItCaseRecord record;
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * kSamples));
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] =
                int16_t(std::lround(800.0 * std::sin(0.02 * i + lead) * std::exp(-0.01 * (i % 400))));
    record.Wave.Resolution = 1000;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Check.CheckItem = 0;
    COriginalDataWnd window;
    window.resize(1600, 900);
    window.SetRecord(&record);
    window.LayoutCode = 4;
    window.show();
    QCoreApplication::processEvents();
    const int y = window.WaveRect.center().y();
    int x = 100, step = 3;
    window.NaviButtonDown(QPoint(x, y));
    for (auto _ : state) {
        // Back and forth so the view stays inside the record.
        if ((window.ScrollPosition() > 1500 && step > 0) || (window.ScrollPosition() == 0 && step < 0)) step = -step;
        x += step;
        window.NaviMouseMove(QPoint(x, y));
        benchmark::DoNotOptimize(window.WorkSurface().constBits());
    }
    window.NaviButtonUp();
}
BENCHMARK(BM_StripDragRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
