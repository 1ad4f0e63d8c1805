// Decoding one block of 20 frames (20 ms of signal) from the acquisition box into 18 channels
// (check type 4), and into the vectorcardiogram's channels (check type 5, the only floating-point
// path). The live view decodes one such block every 20 ms.
#include <WorkstationAcquisition/AcqFrame.h>

#include <AcqBoxSimulator.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace workstation;

// Times the frame decoder and the search for a frame start on simulated data, without a port or a
// window. MakeBlock has the box simulator encode 20 frames into one block, built before the timed
// loop. DecodeBlock decodes that block again and again into ring buffers for the given check type,
// moving the write position on as a live recording would.
std::array<uint8_t, kAcqBlockBytes> MakeBlock()
{
    std::vector<acqbox::FrameValues> frames(kAcqFramesPerBlock);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        for (std::size_t k = 0; k < 8; ++k)
            frames[n].leads[k] = static_cast<int16_t>(std::lround(2000.0 * std::sin(0.3 * static_cast<double>(n + k))));
        for (std::size_t k = 0; k < 6; ++k)
            frames[n].extra[k] = static_cast<int16_t>(n * 13 + k);
    }
    const auto bytes = acqbox::FrameStream(frames);
    std::array<uint8_t, kAcqBlockBytes> block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

void DecodeBlock(benchmark::State& state, int checkType)
{
    const auto block = MakeBlock();
    constexpr int kRing = 10000;  // 10 s ring of samples per channel
    // The store owns the samples and the channels hold bare pointers into it, so its vectors must
    // not be resized while decoding runs.
    std::vector<std::vector<int16_t>> store(kAcqChannelCount, std::vector<int16_t>(kRing));
    AcqChannels channels;
    for (int k = 0; k < kAcqChannelCount; ++k)
        channels.channel[static_cast<std::size_t>(k)] = store[static_cast<std::size_t>(k)].data();
    channels.length = kRing;
    int index = 0;
    for (auto _ : state) {
        for (int n = 0; n < kAcqFramesPerBlock; ++n) {
            const auto frame = std::span<const uint8_t>(block).subspan(static_cast<std::size_t>(n * kAcqFrameBytes),
                                                                       kAcqFrameBytes);
            benchmark::DoNotOptimize(DecodeAcqFrame(frame, channels, index, checkType, nullptr));
            // Wraps from 9999 to 0, since the decoder refuses an index outside the buffers and
            // would then write nothing.
            index = index + 1 == kRing ? 0 : index + 1;
        }
        // Makes the compiler treat the decoded samples as read, so the stores are not optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAcqFramesPerBlock);
}

void BM_DecodeBlock18Lead(benchmark::State& state)
{
    DecodeBlock(state, kCheck18Lead);
}
BENCHMARK(BM_DecodeBlock18Lead);

void BM_DecodeBlockVcg(benchmark::State& state)
{
    DecodeBlock(state, kCheckVcg);
}
BENCHMARK(BM_DecodeBlockVcg);

void BM_NextFrameStartOfAShiftedBlock(benchmark::State& state)
{
    auto block = MakeBlock();
    // Rotating left by 13 puts frame starts at 27, 67 and so on up to 787. The frame at 747 is
    // complete and ends right before the sync at 787, so the search has a start within 760 to 800
    // to find.
    std::rotate(block.begin(), block.begin() + 13, block.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(NextAcqFrameStart(block));
}
BENCHMARK(BM_NextFrameStartOfAShiftedBlock);

}  // namespace
