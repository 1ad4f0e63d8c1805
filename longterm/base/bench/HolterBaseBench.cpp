// Per-beat time conversions of the long-term pages and reports.
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>

#include <benchmark/benchmark.h>

static void BM_Point2TimeAndBack(benchmark::State& state) {
    const CVelmoraDateTime begin(CVelmoraDateTime::StringToTime("2020-07-04 10:00:00"), 0);
    int index = 0;
    for (auto _ : state) {
        int64_t value;
        CGlobe::Point2Time(value, begin, index, 256);
        int back;
        CGlobe::Time2Point(back, value, begin, 256);
        benchmark::DoNotOptimize(back);
        index = (index + 97) % (256 * 86400);
    }
}
BENCHMARK(BM_Point2TimeAndBack);

static void BM_AddMilliSecond(benchmark::State& state) {
    int64_t t = CVelmoraDateTime::StringToTime("2020-07-04 10:00:00");
    for (auto _ : state) {
        t = CVelmoraDateTime::AddMilliSecond(t, 3906);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_AddMilliSecond);
