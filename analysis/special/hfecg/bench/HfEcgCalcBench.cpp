// Notch and slur counting over a full record: 300000 frames at 1000 Hz (five minutes, twelve
// leads carrying a 75-a-minute synthetic QRS).
#include <HfEcgCalc/HfEcgCalc.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// Times the notch and slur analysis of one synthetic record that is built once, outside the timed
// loop. The table is zeroed only at creation, and each iteration overwrites the same entries, so
// repeated runs do the same work. Throughput is reported in frames.
static void BM_NotchSlurFullRecord(benchmark::State& state)
{
    auto rec = std::make_unique<ECGRECORD>();
    std::memset(rec.get(), 0, sizeof(ECGRECORD));
    rec->sampleRate = 1000;
    rec->frameCount = kEcgRecordMaxFrames;
    for (int b = 500; b + 80 < kEcgRecordMaxFrames; b += 800) {
        for (int i = 0; i <= 70; ++i) {
            const int v = i <= 50 ? 20 * i : 1000 - 50 * (i - 50);
            // Every seventh frame is raised by 30, which reverses the slope on leads that climb
            // less than 30 per frame.
            for (int lead = 0; lead < kEcgRecordLeads; ++lead)
                rec->samples[b + i][lead] = static_cast<int16_t>(v * (lead + 4) / 8 + (i % 7 == 3 ? 30 : 0));
        }
    }
    std::vector<std::array<int, kHfEcgRowLength>> table(kHfEcgRows);
    CHfEcgCalc calc;
    for (auto _ : state) {
        calc.MyNotchSlurDetectFun(rec.get(), reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kEcgRecordMaxFrames));
}
BENCHMARK(BM_NotchSlurFullRecord)->Unit(benchmark::kMillisecond);
