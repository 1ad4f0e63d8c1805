// Beat edits on a 24-hour beat map (about 120 000 beats) with its classification indexes:
// deleting the first tenth of the day in one stretch, and moving a tenth of the beats to
// another class, each from a fresh map.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kBeatEditDayBeats = 120000;
constexpr int kBeatEditRR = 180;

void BeatEditFillDay()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    store->ClearQrsRst();
    for (int i = 0; i < kBeatEditDayBeats; ++i) {
        tagDecResult beat;
        beat.R = (i + 1) * kBeatEditRR;
        beat.RR = kBeatEditRR;
        beat.TemplateType = i % 7 == 0 ? TEMPLATE_V : TEMPLATE_N;
        beat.Channel = static_cast<uint8_t>(i % 3);
        store->GetQrsRst()->AddKey(beat.R, beat);
    }
    CHolterTemplateStatistics statistics;
    statistics.InitParam();
    statistics.ExecuteStatistics();
}

void BM_DeleteFirstTenthOfTheDay(benchmark::State& state)
{
    CHolterDataGetSingleton* get = CHolterDataGetSingleton::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        BeatEditFillDay();
        state.ResumeTiming();
        get->DeleteRTemplate(kBeatEditDayBeats / 10 * kBeatEditRR, 0, 2, false);
    }
}
BENCHMARK(BM_DeleteFirstTenthOfTheDay)->Unit(benchmark::kMillisecond);

void BM_MoveATenthToAnotherClass(benchmark::State& state)
{
    CHolterDataGetSingleton* get = CHolterDataGetSingleton::GetInstance();
    std::map<int, ETemplateType> changes;
    for (int i = 0; i < kBeatEditDayBeats; i += 10)
        changes[(i + 1) * kBeatEditRR] = TEMPLATE_S;
    for (auto _ : state) {
        state.PauseTiming();
        BeatEditFillDay();
        state.ResumeTiming();
        get->ModifyRTemplate(changes, false);
    }
}
BENCHMARK(BM_MoveATenthToAnotherClass)->Unit(benchmark::kMillisecond);

}  // namespace
