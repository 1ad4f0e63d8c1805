// The turbulence list filled with a day of results (one row per ventricular premature beat) and one
// paint of the capacity page's two charts for the widest half window, offscreen.
#include "BenchApp.h"

#include <HolterRhythm/DlgHRTList.h>
#include <HolterRhythm/VelmoraDCDlgNew.h>

#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <QComboBox>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using rhythmbench::App;

void BM_HrtListFill(benchmark::State& state)
{
    App();
    CHolterMapData<SHRTResult>* results = CHolterDataManager::GetInstance()->GetHRTRst();
    // The store belongs to the engine singleton: clearing it here and after the loop keeps rows
    // from other runs out of the count.
    results->Clear();
    for (int i = 0; i < state.range(0); ++i) {
        SHRTResult r;
        // Keys must differ for each result to get its own row; these run from 1000 to 7997000 for
        // 2000 results. Onsets span -1500 to 1500, so both signs are formatted.
        r.R = 1000 + i * 4000;
        r.TurbulenceOnset = (i % 7) * 500 - 1500;
        r.SlopeSecond = (i % 11) * 700;
        results->AddKey(r.R, r);
    }
    CDlgHRTList list;
    // Binds the list to the results and fills it once, outside the timed loop.
    list.OnInitDialog();
    for (auto _ : state)
        list.FillList();
    results->Clear();
}
BENCHMARK(BM_HrtListFill)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CapacityChartsPaint(benchmark::State& state)
{
    App();
    CVelmoraDCDlgNew page;
    page.resize(1200, 760);
    page.OnInitDialog();
    SDCACResult result;
    // The curve cycles from 800 to 840, well inside the range of 500 to 1200 set below.
    for (int i = 0; i < kCapacityMaxWindow; ++i)
        result.Result.curve[i] = 800.0f + static_cast<float>(i % 9) * 5.0f;
    result.Result.rangeLower = 500;
    result.Result.rangeUpper = 1200;
    for (int i = 0; i < kCapacityBins; ++i)
        result.Result.histogram[i] = (i * 37) % 300;
    (*CHolterDataManager::GetInstance()->GetDCRst())[40] = result;
    // The result is stored before the half window is chosen, so it is there when the page reacts
    // to the change.
    page.HalfBox()->setCurrentIndex(7);
    QImage image(1200, 760, QImage::Format_RGB32);
    for (auto _ : state) {
        // The context is made anew for each pass, so its set-up counts towards the time.
        platform::ui::DeviceContext dc(&image);
        page.DrawCharts(&dc, page.ChartArea());
    }
}
BENCHMARK(BM_CapacityChartsPaint)->Unit(benchmark::kMillisecond);

}  // namespace
