// Speed of the Holter QRS detector over 24 hours of ECG made by repeating MIT-BIH records 100
// and 208 (360 Hz, about 31 million samples a channel): the two-channel path as the beat
// detection runs it (averaged to 120 Hz) and one channel at the full 360 Hz. The counter
// "samples/s" counts recording samples of one channel per second.
#include <VelmoraZip/Filters.h>
#include <VelmoraZip/QrsDetect.h>

#include "Wfdb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kRate = 360;
// That is 31,104,000 frames, or 62,208,000 16-bit values for the two channels, roughly 124 MB held
// in memory.
constexpr int64_t kFrames = 24LL * 3600 * kRate;

// Interleaved two-channel samples of the 24-hour recording (baseline removed).
const std::vector<int16_t>& Day()
{
    // The recording is built on the first call and then shared by the benchmarks below, which call
    // this before their timed loops so that loading is not measured. An empty vector means
    // failure; it is kept too, so a failed load is not tried again.
    static const std::vector<int16_t> day = [] {
        std::vector<int16_t> out;
        std::vector<std::vector<int32_t>> records[2];
        int32_t baselines[2][2] = {};
        const char* names[2] = {"100", "208"};
        for (int r = 0; r < 2; ++r) {
            wfdb::Header h;
            std::string error;
            const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / (std::string(names[r]) + ".hea");
            // Both channels are indexed below, so a record with fewer than two signals counts as a
            // failure, even when it was read without an error.
            if (!wfdb::ReadSignals(hea, &h, &records[r], &error) || records[r].size() < 2) {
                std::fprintf(stderr, "cannot read %s: %s\n", names[r], error.c_str());
                return out;
            }
            baselines[r][0] = h.signals[0].baseline;
            baselines[r][1] = h.signals[1].baseline;
        }
        out.reserve(static_cast<size_t>(kFrames * 2));
        // The index flips between 0 and 1, so the records alternate in full length until the day
        // is full. The size test in the inner loop cuts the last copy at exactly kFrames frames,
        // and both channels are pushed together, so a frame is never split.
        for (int r = 0; static_cast<int64_t>(out.size()) < kFrames * 2; r ^= 1) {
            const auto& s = records[r];
            for (size_t i = 0; i < s[0].size() && static_cast<int64_t>(out.size()) < kFrames * 2; ++i) {
                // Each record has its own baseline per channel. Subtracting it puts both around
                // zero, so the joints do not add a step from differing baselines.
                out.push_back(static_cast<int16_t>(s[0][i] - baselines[r][0]));
                out.push_back(static_cast<int16_t>(s[1][i] - baselines[r][1]));
            }
        }
        return out;
    }();
    return day;
}

SQrsDetParam Params(int rate, int channels)
{
    SQrsDetParam p;
    p.adGain = 200;
    p.sampleRate = rate;
    p.channels = channels;
    return p;
}

void BM_QrsdetHolter24hTwoChannelsAt120Hz(benchmark::State& state)
{
    const std::vector<int16_t>& day = Day();
    if (day.empty()) {
        state.SkipWithError("no data");
        return;
    }
    // For the 120 Hz path this is 3, since 360 / 3 = 120. The same factor sets the averaging
    // width, the step through the day and the rate given to the detector, and these three must
    // agree.
    const int k = HolterDetectionDecimation(kRate);
    int64_t beats = 0;
    for (auto _ : state) {
        // The detector receives this record by pointer, so each pass starts from a new one.
        SQrsDetParam p = Params(kRate / k, 2);
        bool first = true;
        beats = 0;
        const int64_t frames = static_cast<int64_t>(day.size() / 2);
        // A group that would run past the end is dropped. With a factor of 3 the day gives
        // 10,368,000 detector calls.
        for (int64_t f = 0; f + k <= frames; f += k) {
            int sum0 = 0, sum1 = 0;
            for (int j = 0; j < k; ++j) {
                sum0 += day[(f + j) * 2];
                sum1 += day[(f + j) * 2 + 1];
            }
            // Integer division truncates toward zero: a sum of -5 over three samples gives -1, not
            // -2.
            int x[2] = {sum0 / k, sum1 / k};
            // The last argument is 1 on the first sample of a pass and 0 afterwards, because the
            // detector keeps its state between calls. A nonzero rPosition counts as one beat.
            beats += QrsdetHolter(x, &p, first ? 1 : 0).rPosition != 0;
            first = false;
        }
        benchmark::DoNotOptimize(beats);
    }
    // Frames are counted before averaging, so this figure compares directly with the one-channel
    // run at 360 Hz, although the detector is called less often here.
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(day.size() / 2) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["beats"] = static_cast<double>(beats);
}
// One iteration already covers the whole day, so the count is fixed instead of letting the library
// choose it.
BENCHMARK(BM_QrsdetHolter24hTwoChannelsAt120Hz)->Unit(benchmark::kSecond)->Iterations(1);

void BM_QrsdetHolter24hOneChannelAt360Hz(benchmark::State& state)
{
    const std::vector<int16_t>& day = Day();
    if (day.empty()) {
        state.SkipWithError("no data");
        return;
    }
    int64_t beats = 0;
    for (auto _ : state) {
        SQrsDetParam p = Params(kRate, 1);
        beats = 0;
        const size_t frames = day.size() / 2;
        for (size_t f = 0; f < frames; ++f) {
            // The second element is a filler: the parameters announce one channel, and only
            // channel 0 of the recording is used.
            int x[2] = {day[f * 2], 0};
            beats += QrsdetHolter(x, &p, f == 0 ? 1 : 0).rPosition != 0;
        }
        benchmark::DoNotOptimize(beats);
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(day.size() / 2) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["beats"] = static_cast<double>(beats);
}
BENCHMARK(BM_QrsdetHolter24hOneChannelAt360Hz)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LowPassFilter24hOneChannel(benchmark::State& state)
{
    const std::vector<int16_t>& day = Day();
    if (day.empty()) {
        state.SkipWithError("no data");
        return;
    }
    for (auto _ : state) {
        initAllFilter();
        int64_t acc = 0;
        // The step of 2 stays on channel 0 of the interleaved data. Summing the outputs gives
        // DoNotOptimize a value that depends on every filter call.
        for (size_t f = 0; f < day.size(); f += 2)
            acc += low_pass_filterHolter(0, day[f], 1, kRate);
        benchmark::DoNotOptimize(acc);
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(day.size() / 2) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LowPassFilter24hOneChannel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
