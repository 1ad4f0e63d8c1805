// The statistics steps over a 24-hour beat map (120 000 beats at 128 Hz): the minute, hour and
// overview tables, and the event statistics with 5 000 events of five types in the hours.
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterQRSStatistics.h>

#include <HolterCases/PatientManager.h>

#include <benchmark/benchmark.h>

namespace {

// Times the beat statistics and the event statistics on a synthetic day held in the shared data
// manager. The filler sets the patient's record info and replaces the stored beats and events, and
// the statistics objects are given no data directly. Each benchmark fills the store once before
// its loop, while every iteration builds a fresh statistics object and calls InitParam before
// ExecuteStatistics.
constexpr int kStatisticsDayBeats = 120000;
constexpr int kStatisticsRR = 92;  // 128 Hz: 83 bpm, about 24 hours
constexpr int kStatisticsRate = 128;

void StatisticsFillDay()
{
    SRecordInfo record;
    record.SampleRate = kStatisticsRate;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    // The store is a singleton that outlives each benchmark, so beats and events of an earlier
    // fill are dropped first.
    store->ClearQrsRst();
    store->ClearEventRst();
    for (int i = 0; i < kStatisticsDayBeats; ++i) {
        tagDecResult beat;
        beat.R = (i + 1) * kStatisticsRR;
        beat.RR = kStatisticsRR + (i % 5);
        beat.TemplateType = i % 9 == 0 ? TEMPLATE_V : TEMPLATE_N;
        beat.QT = 380 + i % 20;
        store->GetQrsRst()->AddKey(beat.R, beat);
    }
    for (int type : {EVENT_VPB, EVENT_V_COUPLET, EVENT_TACHYCARDIA, EVENT_BRADYCARDIA, EVENT_PAUSE}) {
        CHolterVectorData<SPVCEvent> list;
        for (int k = 0; k < 1000; ++k) {
            SPVCEvent event;
            event.Type = type;
            // Each event begins on a beat, 120 beats after the previous one: k = 1 gives 121 * 92
            // = 11 132, the R of beat i = 120. The last ends at 11 029 788, before the final beat
            // at 11 040 000.
            event.Begin = (k * 120 + 1) * kStatisticsRR;
            event.End = event.Begin + 8 * kStatisticsRR;
            list.Add(event);
        }
        store->GetEventRst()->AddKey(type, list);
    }
}

void BM_QRSStatisticsOfADay(benchmark::State& state)
{
    StatisticsFillDay();
    for (auto _ : state) {
        CHolterQRSStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }
}
BENCHMARK(BM_QRSStatisticsOfADay)->Unit(benchmark::kMillisecond);

void BM_EventStatisticsOfADay(benchmark::State& state)
{
    StatisticsFillDay();
    // The beat statistics run once ahead of the loop, so their cost stays out of the event timing.
    CHolterQRSStatistics tables;
    tables.InitParam();
    tables.ExecuteStatistics();
    for (auto _ : state) {
        CHolterEventStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }
}
BENCHMARK(BM_EventStatisticsOfADay)->Unit(benchmark::kMillisecond);

}  // namespace
