// Speed of the upload and download transport forms of recording files: deflating a recording
// (compressible signal and incompressible noise, which falls back to stored blocks) and inflating
// a download into its growing buffer.
#include "FileTransport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// 16-bit samples of a slow sine with a little noise: compresses like a recording.
std::vector<unsigned char> Signal(std::size_t bytes)
{
    std::vector<unsigned char> data(bytes);
    std::mt19937 random(1);
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const auto sample = static_cast<int16_t>(800 * std::sin(i * 0.002) + (random() % 7));
        data[i] = static_cast<unsigned char>(sample & 0xFF);
        data[i + 1] = static_cast<unsigned char>((sample >> 8) & 0xFF);
    }
    return data;
}

std::vector<unsigned char> Noise(std::size_t bytes)
{
    std::vector<unsigned char> data(bytes);
    std::mt19937 random(2);
    for (auto& byte : data)
        byte = static_cast<unsigned char>(random());
    return data;
}

void BM_DeflateSignal(benchmark::State& state)
{
    const auto data = Signal(static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> stream;
    for (auto _ : state)
        benchmark::DoNotOptimize(teleconsult::DeflateUploadBuffer(data.data(), data.size(), stream));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeflateSignal)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

void BM_DeflateNoise(benchmark::State& state)
{
    const auto data = Noise(static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> stream;
    for (auto _ : state)
        benchmark::DoNotOptimize(teleconsult::DeflateUploadBuffer(data.data(), data.size(), stream));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeflateNoise)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

void BM_InflateDownload(benchmark::State& state)
{
    const auto data = Signal(static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> stream;
    teleconsult::DeflateUploadBuffer(data.data(), data.size(), stream);
    for (auto _ : state) {
        uint64_t length = 0;
        auto buffer = teleconsult::InflateDownloadBuffer(stream.data(), stream.size(), 1ull << 30,
                                                         length);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InflateDownload)->Arg(1 << 20)->Arg(20 << 20)->Arg(200 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
