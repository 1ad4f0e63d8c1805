// The signal stages of the resting analysis one by one, on a synthetic 12-lead 10-second window:
// conditioning, the lead pulse detector, QRS detection, beat typing and the median beats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

// Puts the process-wide state into a known condition for one sampling rate. The reset comes first,
// since it would otherwise undo the settings and signal written after it.
void Prepare(int rate)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = rate;
    s.settings.windowSamples = 10 * rate;
    s.settings.leadCount = 12;
    s.settings.resolution = 1000;
    s.settings.shift = 1;
    s.settings.amplitudeScale = 0.5;
    s.settings.paceMode = 0;
    DeriveDurationConstants(rate);
    const int n = 10 * rate;
    // 72 beats per minute: 833 samples per beat at 1000 Hz and 1000 at 1200 Hz.
    const int rr = rate * 60 / 72;
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < n; ++i) {
            const int phase = i % rr;
            // The QRS is a bell curve in the middle of each beat, and the T wave a wider one of a
            // quarter of its height 300 ms later. At 1000 Hz they peak at phases 416 and 716.
            const double qrs = std::exp(-0.5 * std::pow((phase - rr / 2) / (0.012 * rate), 2));
            const double t = 0.25 * std::exp(-0.5 * std::pow((phase - rr / 2 - 0.3 * rate) / (0.05 * rate), 2));
            const double wander = 0.2 * std::sin(i * 2 * M_PI / (4.0 * rate));
            // Every third lead is inverted at half size, so the leads are not all alike.
            s.signal[lead][i] = static_cast<int16_t>(500 * (qrs + t + wander) * (lead % 3 == 2 ? -0.5 : 1.0));
        }
    }
    // Keeps an untouched copy, from which RunUpTo and BM_Conditioning restore the signal.
    std::memcpy(s.input, s.signal, sizeof s.signal);
}

// Restores the input and runs the stages up to (not including) the measured group.
void RunUpTo(int stage)
{
    RestState& s = State();
    std::memcpy(s.signal, s.input, sizeof s.signal);
    DeriveDurationConstants(s.settings.rate);
    // The levels build on each other: 1 leaves the detection signal, 2 adds the QRS list and its
    // count, 3 the revised beat labels.
    if (stage <= 0) return;
    ConditionLeads();
    LowPassLeads();
    ChooseQuietLeads();
    BuildDetectionSignal();
    if (stage <= 1) return;
    DetectQrs();
    CompactQrsList();
    // Positions start at slot 1 and a zero ends the list, so slots 1 and 2 filled and slot 3 zero
    // give a count of 2. The bound is tested before the slot is read.
    s.qrsCount = 0;
    while (s.qrsCount + 1 < kQrsSlots && s.qrsList[s.qrsCount + 1] != 0) {
        ++s.qrsCount;
    }
    if (stage <= 2) return;
    LabelBeats();
    DominantTemplates();
    ReviseBeatLabels();
}

void BM_Conditioning(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    RestState& s = State();
    for (auto _ : state) {
        // Each pass must condition the raw signal, not the previous pass's output, so the copy is
        // part of the measured time.
        std::memcpy(s.signal, s.input, sizeof s.signal);
        ConditionLeads();
        LowPassLeads();
        ChooseQuietLeads();
        benchmark::DoNotOptimize(FibrillationFound());
        BuildDetectionSignal();
    }
}
BENCHMARK(BM_Conditioning)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_PulsesOnLeads(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    RunUpTo(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DetectPulsesOnLeads(0));
    }
}
BENCHMARK(BM_PulsesOnLeads)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_DetectQrs(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    RunUpTo(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DetectQrs());
    }
}
BENCHMARK(BM_DetectQrs)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_BeatTyping(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    // Level 2 stops just before the three calls timed below, which need the QRS list.
    RunUpTo(2);
    for (auto _ : state) {
        LabelBeats();
        DominantTemplates();
        ReviseBeatLabels();
    }
}
BENCHMARK(BM_BeatTyping)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_MedianBeats(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    // Level 3 supplies the beat labels, so only the forming of the median beats is timed.
    RunUpTo(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormMedianBeats());
    }
}
BENCHMARK(BM_MedianBeats)->Arg(1000)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
