// One full paint (grabbed) of the three-dimensional spectrum graph over a day of 288 segments with 129
// spectral entries each (the hidden-line drawing from the back to the front).
#include <HolterRhythm/DlgHRVPSDWave3D.h>

#include <HolterEngine/HolterDataManager.h>

#include "BenchApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using rhythmbench::App;

void BM_HrvSpectrum3DRepaint(benchmark::State& state)
{
    App();
    CHolterVectorData<HHRV_Out_Parameter>* results = CHolterDataManager::GetInstance()->GetHRVRst();
    results->Clear();
    for (int s = 0; s < kHrvSegmentsPerDay; ++s) {
        HHRV_Out_Parameter r{};
        r.Fredomain.FreqCount = kHrvSpectrumPoints;
        HHRV_Spectrum_para& w = r.Fredomain.Welch;
        w.Count = 129;
        for (int j = 0; j < w.Count; ++j) {
            w.Freq[j] = 0.5f * static_cast<float>(j) / 128;
            w.PSD[j] = 2000.0f * (1.0f + std::sin(static_cast<float>(j + s) * 0.3f));
        }
        w.PSDMax = 4000.0f;
        results->Add(r);
    }
    CDlgHRVPSDWave3D graph;
    graph.resize(600, 600);
    graph.Create(nullptr);
    graph.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.grab());
}
BENCHMARK(BM_HrvSpectrum3DRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
