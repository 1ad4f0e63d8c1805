// The ST statistics over a 24-hour, 12-lead beat map (120 000 beats at 128 Hz) whose every
// channel turns depressed or elevated for 90 beats in every 500: about 240 episodes per
// channel, each walked for the hourly table.
#include <HolterEngine/HolterSTStatistics.h>

#include <HolterCases/PatientManager.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSTStatisticsDayBeats = 120000;
constexpr int kSTStatisticsRR = 92;
constexpr int kSTStatisticsRate = 128;

void STStatisticsFillDay()
{
    SRecordInfo record;
    record.SampleRate = kSTStatisticsRate;
    record.LeadType = 12;
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->ClearQrsRst();
    store->ClearSTEventRst();
    for (int i = 0; i < kSTStatisticsDayBeats; ++i) {
        tagDecResult beat;
        beat.R = (i + 1) * kSTStatisticsRR;
        beat.RR = kSTStatisticsRR;
        for (int c = 0; c < kHolterMaxLeads; ++c) {
            const int phase = (i + c * 37) % 500;
            beat.STLevel[c] = static_cast<int16_t>(phase < 90 ? (c % 3 == 0 ? 25 : -15 - phase % 7) : phase % 5);
        }
        store->GetQrsRst()->AddKey(beat.R, beat);
    }
}

void BM_STStatisticsOfADay(benchmark::State& state)
{
    STStatisticsFillDay();
    for (auto _ : state) {
        CHolterSTStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }
    int episodes = 0;
    CHolterMapData<SSTEvent>* channel = nullptr;
    for (int c = 0; CHolterDataManager::GetInstance()->GetSTEventRst()->GetAt(c, nullptr, &channel); ++c)
        episodes += channel->GetSize();
    state.counters["episodes"] = episodes;
}
BENCHMARK(BM_STStatisticsOfADay)->Unit(benchmark::kMillisecond);

}  // namespace
