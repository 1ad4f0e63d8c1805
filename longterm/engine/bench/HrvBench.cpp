// The HRV runners over a 24-hour beat map (120 000 beats at 128 Hz, every ninth ventricular)
// with the algorithm library of the program folder: the long-term segments and the three
// long-term analyses; the short-term run (histograms, Lorenz series, 288 pieces, means); the
// Lorenz plot series alone.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>

#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kHrvDayBeats = 120000;
constexpr int kHrvRR = 92;  // 128 Hz: 83 bpm, about 24 hours
constexpr int kHrvRate = 128;

void HrvFillDay()
{
    SRecordInfo record;
    record.SampleRate = kHrvRate;
    record.BeginRecordTime = (int64_t{45000} << 32) + 10 * 3600000LL;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->ClearQrsRst();
    int r = 0;
    for (int i = 0; i < kHrvDayBeats; ++i) {
        tagDecResult beat;
        beat.RR = kHrvRR + (i % 7) - 3 + (i / 50) % 5;
        beat.R = r += beat.RR;
        beat.TemplateType = i % 9 == 0 ? TEMPLATE_V : TEMPLATE_N;
        store->GetQrsRst()->AddKey(beat.R, beat);
    }
}

void BM_LongTermHrvOfADay(benchmark::State& state)
{
    HrvFillDay();
    for (auto _ : state) {
        CHolterHRVAnalyse runner;
        runner.InitParam();
        runner.Analyse();
        benchmark::DoNotOptimize(runner.GetWhole().Counts.size());
    }
}
BENCHMARK(BM_LongTermHrvOfADay)->Unit(benchmark::kMillisecond);

void BM_ShortTermHrvOfADay(benchmark::State& state)
{
    HrvFillDay();
    for (auto _ : state) {
        CHolterHRVShortAnalyse runner;
        runner.InitParam();
        runner.Analyse();
    }
}
BENCHMARK(BM_ShortTermHrvOfADay)->Unit(benchmark::kMillisecond);

void BM_LorenzPlotOfADay(benchmark::State& state)
{
    HrvFillDay();
    for (auto _ : state) {
        CHolterHRVShortAnalyse runner;
        runner.InitParam();
        runner.CalcLorenzRRForPlot();
    }
}
BENCHMARK(BM_LorenzPlotOfADay)->Unit(benchmark::kMillisecond);

}  // namespace
