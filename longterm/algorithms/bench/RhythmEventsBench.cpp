// Speed of the rhythm events over a 24-hour beat list (about 100000 beats at 128 Hz): sinus
// rhythm with ventricular and supraventricular ectopy, runs, bigeminy, pauses and stretches of
// atrial fibrillation, as the arrhythmia event runner passes it in one call.
#include <VelmoraZip/RhythmEvents.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kRate = 128;

std::vector<SRhythmBeat> Day()
{
    std::vector<SRhythmBeat> beats;
    // The fixed seed repeats the same beat list on each run with the same standard library. The
    // distributions are not specified bit for bit, so another library may give a different list.
    std::mt19937 gen(24);
    std::uniform_int_distribution<int> pick(0, 999);
    std::uniform_int_distribution<int32_t> afRR(50, 150);
    std::normal_distribution<double> sinus(110.0, 4.0);
    auto add = [&](int32_t type, int32_t rr) {
        SRhythmBeat b;
        b.rr = b.rr2 = rr;
        b.type = type;
        b.rate = kRate;
        beats.push_back(b);
    };
    int64_t samples = 0;
    const int64_t day = 24LL * 3600 * kRate;
    while (samples < day) {
        const int p = pick(gen);
        if (p < 980) {
            // A mean of 110 samples at 128 Hz is about 0.86 s, or 70 beats per minute; the
            // fraction is cut off.
            add(0, static_cast<int32_t>(sinus(gen)));
        } else if (p < 988) {
            // The early beat and the pause after it add up to 70 + 150 = 220 samples, the length
            // of two mean sinus intervals.
            add(1, 70);
            add(0, 150);
        } else if (p < 994) {
            add(2, 75);
        } else if (p < 996) {
            for (int k = 0; k < 10; ++k) {
                add(1, 75);
                add(0, 150);
            }
        } else if (p < 997) {
            for (int k = 0; k < 6; ++k)
                add(1, 60);
        } else if (p < 998) {
            // A single interval of 340 samples is about 2.7 s at 128 Hz.
            add(0, 340);
        } else if (p < 999) {
            for (int k = 0; k < 100; ++k)
                add(0, afRR(gen));
        } else {
            add(0, 260);
        }
        samples += beats.back().rr;
    }
    return beats;
}

void BM_RhythmEventsDay(benchmark::State& state)
{
    const std::vector<SRhythmBeat> beats = Day();
    const int n = static_cast<int>(beats.size());
    // The call is given no capacity for this array, so the space is set here, at two events per
    // beat.
    std::vector<SRhythmEvent> out(static_cast<std::size_t>(2 * n));
    const SEventLmt limits;
    int events = 0;
    for (auto _ : state) {
        // Each timed pass makes two calls over the whole list, the first with a last argument of 1
        // and the second with 0. The event count comes from the second call.
        rhymthout(out.data(), beats.data(), n, limits, 1);
        events = rhymthout(out.data(), beats.data(), n, limits, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["beats"] = n;
    state.counters["events"] = events;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RhythmEventsDay)->Unit(benchmark::kMillisecond);

} // namespace
