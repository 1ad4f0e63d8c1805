// Painting a three-lead window of ten seconds, 1920 pixels wide (25 mm/s at 7.68 px/mm, 256 Hz):
// background and millimetre grid, three beat-coloured strips with their names, and the label band.
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <platform/ui/DeviceContext.h>

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kRate = 256;
constexpr int kWidth = 1920;
constexpr int kBeatEvery = 205;  // samples: 75 per minute
constexpr int kFirstSample = 100000;

// Creates the application on the first call and returns the same one afterwards, as the benchmark
// library may call the benchmark function several times. argc and argv are static because Qt keeps
// referring to them, and the platform has to be chosen before construction.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "WavePainterBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_PaintThreeLeadWindow(benchmark::State& state)
{
    App();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    // Stores beats from 4 intervals before the window to 12 s after its start, so the ten seconds
    // are covered with room on both sides. That is 99180 up to 103072, or 19 beats.
    for (int r = kFirstSample - 4 * kBeatEvery; r < kFirstSample + 12 * kRate; r += kBeatEvery) {
        tagDecResult beat;
        beat.R = r;
        beat.RR = kBeatEvery;
        // Every seventh beat gets type 1. The quotient starts at 483 = 69 * 7, so the first stored
        // beat is one of them.
        beat.TemplateType = (r / kBeatEvery) % 7 == 0 ? 1 : 0;
        store->GetQrsRst()->AddKey(r, beat);
    }
    CDrawMultiWave painter;
    painter.SetSizePerMM({7.68, 7.68});
    SWaveInfo info;
    info.SampleRate = kRate;
    info.LeadType = 3;
    painter.SetDrawMultiWaveInfo(info);
    painter.SetMultiWaveCount(3, 1);
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III});
    painter.CalculateDrawWaveBound(RECT{0, 0, kWidth, 625});
    // Read after the rate, scale and bounds are set. It is used below as the distance in samples
    // between two neighbouring points.
    const float spp = painter.GetFlaotSampleRate();
    SWaveData points(static_cast<size_t>(painter.GetTotalPoints() / spp));
    for (size_t i = 0; i < points.size(); ++i) {
        const double sample = kFirstSample + static_cast<double>(i) * spp;
        // Distance in samples from the last beat. The added 4 intervals keep the argument
        // positive, and phase 0 falls on the stored beats, for example at 100000.
        const double phase = std::fmod(sample - kFirstSample + 4 * kBeatEvery, kBeatEvery);
        // A spike on the first point of each beat, a short dip up to 4 points, then a slow sine of
        // height 8.
        points[i].Value = static_cast<int16_t>(phase < spp ? 60 : (phase < 4 * spp ? -15 : 8 * std::sin(sample / 40)));
        if (phase < spp) {
            points[i].BeatFlag = 1;
            // Subtracting the phase leads back to the beat's own sample, which is its key in the
            // store.
            points[i].BeatPos = kFirstSample + static_cast<int>(std::lround(sample - phase - kFirstSample));
        }
    }
    // All leads get the same points from memory, so no file access takes part.
    for (int lead = 0; lead < 3; ++lead) {
        painter.GetOneWave(lead)->SetWaveData(points, 0);
        painter.GetOneWave(lead)->SetFloatSampleRate(spp);
    }
    QImage image(kWidth, 625, QImage::Format_RGB32);
    int beats = 0;
    for (const tagWaveData& p : points)
        beats += p.BeatFlag;
    // Only this loop is timed: the device context, the strips and the label band, painted over the
    // same image each time.
    for (auto _ : state) {
        platform::ui::DeviceContext dc(&image);
        painter.DrawWave(&dc);
        painter.DrawTemplateInfo(&dc);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["beats"] = beats;
    state.counters["points"] = static_cast<double>(points.size());
    // Empties the shared store so that a repeated call starts without the earlier beats.
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
}
BENCHMARK(BM_PaintThreeLeadWindow)->Unit(benchmark::kMillisecond);

}  // namespace
