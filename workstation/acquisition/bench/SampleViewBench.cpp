// The live view's two periodic jobs: taking in one block of 20 frames into 18 channels (the 20 ms
// tick after its read: decode, heart rate, display points), and redrawing a 1366 x 768 view's
// wave area (the 100 ms tick).
#include <WorkstationAcquisition/SampleChildDlg.h>

#include <AcqBoxSimulator.h>
#include <WorkstationConfig/SystemSet.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace workstation;

// Times the live view's own TakeBlock and DrawWaveArea on simulated frames, with the view's timers
// off so that the benchmark loops decide when each runs. Block encodes 20 frames from a given
// sample number, and View builds a shown dialog for a check type. The main function sets up Qt
// first, because both benchmarks create widgets.
std::array<uint8_t, kAcqBlockBytes> Block(int start)
{
    std::vector<acqbox::FrameValues> frames(kAcqFramesPerBlock);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        // Time counts on from `start`, so Block(20) begins where Block(0) ended and successive
        // blocks form one unbroken wave.
        const double t = static_cast<double>(start + static_cast<int>(n));
        for (std::size_t k = 0; k < 8; ++k)
            frames[n].leads[k] = static_cast<int16_t>(std::lround(3000.0 * std::sin(0.01 * t + static_cast<double>(k))));
        for (std::size_t k = 0; k < 6; ++k) frames[n].extra[k] = static_cast<int16_t>(std::lround(1000.0 * std::cos(0.02 * t)));
    }
    const auto bytes = acqbox::FrameStream(frames);
    std::array<uint8_t, kAcqBlockBytes> block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

std::unique_ptr<CSampleChildDlg> View(int checkType)
{
    CSystemSet& s = CSystemSet::GetInstance();
    // The settings object is shared by the whole process, so each call sets the values again and
    // does not depend on which benchmark ran before.
    s.DefCheckType = checkType;
    s.DefTime_ECG18 = 12;
    s.DefTime_ECG12 = 12;
    s.SampleColumn = 2;
    CSampleChildDlg::Services services;
    services.startTimers = false;
    auto view = std::make_unique<CSampleChildDlg>(nullptr, nullptr, services);
    view->resize(1366, 768);
    view->show();  // offscreen: the size reaches the view
    // Delivers the pending show and resize events now, so they do not fall into the timed loop.
    QCoreApplication::processEvents();
    return view;
}

void BM_TakeBlock18Channels(benchmark::State& state)
{
    auto view = View(kCheck18Lead);
    std::vector<std::array<uint8_t, kAcqBlockBytes>> blocks;
    // 50 blocks of 20 frames make 1000 samples, encoded ahead so that the simulator's work is not
    // timed.
    for (int b = 0; b < 50; ++b) blocks.push_back(Block(b * kAcqFramesPerBlock));
    size_t next = 0;
    for (auto _ : state) {
        view->TakeBlock(blocks[next]);
        next = (next + 1) % blocks.size();
    }
}
BENCHMARK(BM_TakeBlock18Channels)->Unit(benchmark::kMicrosecond);

void BM_RedrawWaveArea1366x768(benchmark::State& state)
{
    auto view = View(kCheck12Lead);
    // 500 blocks are 10000 samples, 10 s of signal at 1000 a second, so the redraw has a recorded
    // wave to draw.
    for (int b = 0; b < 500; ++b) view->TakeBlock(Block(b * kAcqFramesPerBlock));
    state.counters["width"] = view->WaveAreaImage().width();
    state.counters["height"] = view->WaveAreaImage().height();
    for (auto _ : state) view->DrawWaveArea();
}
BENCHMARK(BM_RedrawWaveArea1366x768)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin when constructed;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
