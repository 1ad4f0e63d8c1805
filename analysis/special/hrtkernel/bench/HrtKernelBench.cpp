// Both kernel calls on the first ten minutes of MIT-BIH 208 at 500 Hz (300000 frames, about a
// thousand beats, a third of them ventricular). Goal: under 0.5 s for the pair.
#include <HrtKernel/HrtKernel.h>

#include <Wfdb.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

// Times DetectRPosition followed by HRTAnalysis on one two-lead record. Reading, resampling and
// filling the record happen once, before the timed loop, while the copy of both leads into int
// arrays is timed with the calls. HRTAnalysis takes no positions from the first call and finds
// them again itself, so each iteration pays for the R pass twice.
static void BM_HrtKernelTenMinutes(benchmark::State& state) {
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "208.hea";
    if (!wfdb::ReadHeader(hea, &header, &error) ||
        !wfdb::ReadSignals(hea, &header, &signals, &error, 0, static_cast<int64_t>(600 * header.frequency))) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<int32_t> ii = wfdb::Resample(signals[0], header.frequency, 500.0);
    const std::vector<int32_t> v1 = wfdb::Resample(signals[1], header.frequency, 500.0);
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    record->sampleRate = 500;
    // 600 s at 500 Hz gives 300000 frames; the cap keeps the fill below inside samples, and
    // HRTAnalysis would return 0 at once for a longer count.
    record->frameCount = static_cast<uint32_t>(std::min<std::size_t>(ii.size(), kEcgRecordMaxFrames));
    for (uint32_t f = 0; f < record->frameCount; ++f) {
        record->samples[f][1] = static_cast<int16_t>(ii[f]);
        record->samples[f][6] = static_cast<int16_t>(v1[f]);
    }
    // The kernel is passed no array sizes: it may write 2000 positions, 273 beats and one label
    // per R position, so none of these may shrink below that.
    std::vector<int> r(kHrtMaxRPositions), a(record->frameCount), b(record->frameCount);
    std::vector<HRTINFO> beats(kHrtMaxQualifyingBeats);
    std::vector<HRTWAVEINFO> labels(6000);
    for (auto _ : state) {
        CHrtKernel kernel;
        int count = 0, aux = 0;
        kernel.DetectRPosition(record.get(), r.data(), &count);
        for (uint32_t f = 0; f < record->frameCount; ++f) {
            a[f] = record->samples[f][1];
            b[f] = record->samples[f][6];
        }
        AVERHRTINFO average{};
        benchmark::DoNotOptimize(kernel.HRTAnalysis(a.data(), b.data(), 500, static_cast<int>(record->frameCount), 1,
                                                    beats.data(), &average, labels.data(), &aux));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_HrtKernelTenMinutes)->Unit(benchmark::kMillisecond);
