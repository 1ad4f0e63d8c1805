// Speed of the signal-averaged ECG over 10 minutes of 1000 Hz X, Y and Z (PTB s0010_re
// repeated: beat selection, then averaging and measures) and of the six frequency-domain calls
// over 20 s of two leads at 256 Hz, as the engine's runners call them.
#include "XyzBeats.h"

#include "Wfdb.h"

#include <VelmoraZip/Saecg.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

void BM_SaecgTenMinutes(benchmark::State& state)
{
    saecgtest::XyzRecording rec;
    std::string error;
    if (!saecgtest::LoadXyz("s0010_re", 16, &rec, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One flag per R position. The input record refers to this array through a raw pointer, so it
    // must outlive both calls.
    std::vector<int32_t> flags(rec.r.size());
    auto out = std::make_unique<SAECG_OUT>();
    for (auto _ : state) {
        // The flags are cleared in each pass so that the selection does not start from the
        // previous pass's marks. This small cost is part of the measured time.
        std::fill(flags.begin(), flags.end(), 0);
        SAECG_IN in = saecgtest::Input(rec, flags.data());
        // The selection must run before the averaging, on the same input record, because the flags
        // carry its result over.
        GetBeatAccFlag(&in);
        benchmark::DoNotOptimize(SAECG_Detect(out.get(), &in));
    }
    state.counters["beats"] = static_cast<double>(rec.r.size());
    state.counters["accepted"] = out->acceptedBeats;
}
BENCHMARK(BM_SaecgTenMinutes)->Unit(benchmark::kMillisecond);

void BM_FrequencyDomain20s(benchmark::State& state)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
    // The limit of 7560 frames is 21 s at 360 Hz, one second more than the measurement needs. At
    // 256 Hz that is about 5376 samples, enough for the 5120 copied below.
    if (!wfdb::ReadSignals(hea, &header, &signals, &error, 0, 360 * 21)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int rate = 256, count = 20 * rate;
    const auto a = wfdb::Resample(signals[0], header.frequency, rate), b = wfdb::Resample(signals[1], header.frequency, rate);
    // The copy takes exactly count samples, so both resampled leads must be at least that long.
    std::vector<int16_t> x(a.begin(), a.begin() + count), y(b.begin(), b.begin() + count);
    std::vector<float> values(1024), axis(1024), response(1024);
    std::vector<int32_t> r(1024);
    int32_t n = 0, flag = 0, findings[6];
    // The output buffers are shared and overwritten from call to call, since only the time
    // matters. The power spectrum runs once per lead, which makes six calls in a pass.
    for (auto _ : state) {
        PIH(x.data(), y.data(), count, rate, response.data(), axis.data(), &n, findings);
        PhaseFrequency(x.data(), y.data(), count, rate, values.data(), axis.data(), &n, &flag);
        AutoPowerSpectrum(y.data(), count, rate, 200, 2, values.data(), axis.data(), &n, findings);
        AutoPowerSpectrum(x.data(), count, rate, 200, 1, values.data(), axis.data(), &n, findings);
        RF(x.data(), y.data(), count, rate, values.data(), axis.data(), &n, &flag);
        benchmark::DoNotOptimize(Xcorr(x.data(), y.data(), count, rate, r.data(), axis.data(), &n));
    }
}
BENCHMARK(BM_FrequencyDomain20s)->Unit(benchmark::kMillisecond);

}  // namespace
