// The panel's Lorenz plot of a day-long recording (about 100 000 beats, one point per beat),
// coloured by the beats' templates: one full repaint (axes, grid and every cross) and one
// reload with projection.
#include <HolterRhythm/DlgLorenzRRPoint.h>

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>

#include "BenchApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using rhythmbench::App;

void FillDay()
{
    // The engine's stores are singletons shared by both benchmarks, and the library may call a
    // benchmark function several times. Without this flag each call would append another 100000
    // points to the plot.
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    // The fixed seed gives the same beats in each run, so timings stay comparable.
    std::mt19937 random(208);
    std::normal_distribution<double> rr(800, 90);
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    auto& plot = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    int r = 0;
    int previous = 800;
    for (int i = 0; i < 100000; ++i) {
        // The floor of 250 ms keeps each step at 62 samples or more, so the positions used as keys
        // rise strictly and no beat shares a key. An interval of 800 ms moves r by 200 samples.
        const int interval = std::max(250, static_cast<int>(rr(random)));
        r += interval / 4;  // 250 Hz
        tagDecResult beat;
        beat.R = r;
        beat.TemplateType = i % 9 == 0 ? TEMPLATE_V : TEMPLATE_N;
        beats->AddKey(r, beat);
        // Each point pairs the interval before with the current one, filed under the beat's
        // template; the first beat has none before it and takes 800.
        plot[static_cast<ETemplateType>(beat.TemplateType)].push_back(SRRPeriod{previous, interval, r, r + interval / 4});
        previous = interval;
    }
}

void BM_LorenzPanelRepaint(benchmark::State& state)
{
    App();
    FillDay();
    CDlgLorenzRRPoint view;
    view.m_bPanelMode = true;
    view.m_bColorMode = true;
    view.resize(640, 560);
    view.SetTemplate(-1, true);
    view.Create(nullptr);
    for (auto _ : state) {
        view.SetColorMode(false);  // drops the cached picture
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image);
    }
    state.counters["points"] = static_cast<double>(view.PointCount());
}
BENCHMARK(BM_LorenzPanelRepaint)->Unit(benchmark::kMillisecond);

void BM_LorenzPanelReload(benchmark::State& state)
{
    App();
    FillDay();
    CDlgLorenzRRPoint view;
    view.m_bPanelMode = true;
    view.resize(640, 560);
    view.SetTemplate(-1, true);
    view.Create(nullptr);
    // Nothing is grabbed here, so the loop times Refresh without a requested repaint.
    for (auto _ : state)
        view.Refresh();
}
BENCHMARK(BM_LorenzPanelReload)->Unit(benchmark::kMillisecond);

}  // namespace
