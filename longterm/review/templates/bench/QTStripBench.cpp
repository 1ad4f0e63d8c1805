// A QT strip 1475 pixels wide over a day and a half of per-minute records (2160 minutes): the
// reload of its pixel heights (each update of the page) and its paint (each cursor move).
#include <HolterTemplates/DlgQTWave.h>

#include <HolterEngine/HolterDataManager.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times reload and painting of one strip that both benchmarks share. The first call to Shared
// fills the engine's minute records and then builds the strip, so the setup stays outside the
// timed loops.
constexpr int kMinutes = 2160;

struct Setup {
    Setup()
    {
        // The platform must be chosen before QApplication is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to these, so they have to outlive it.
        static int argc = 1;
        static char name[] = "HolterTemplatesBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
        for (int i = 0; i < kMinutes; ++i) {
            SHRInfo m;
            m.Position = i * 7680;
            // The ranges 420 to 456, 390 to 400 and 350 to 372 never overlap, so maximum, mean and
            // minimum stay in order.
            m.MaxQT = 420 + i % 37, m.MeanQT = 390 + i % 11, m.MinQT = 350 + i % 23;
            minutes->Add(m);
        }
        strip = std::make_unique<CDlgQTWave>();
        strip->SetKind(CDlgQTWave::KIND_QT);
        strip->OnInitDialog();
        strip->resize(1475, 160);
        strip->SetSelectedMinute(600);
    }
    // Declared before the strip and so destroyed after it, as widgets need a living application.
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CDlgQTWave> strip;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_LoadPointsOfADay(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        s.strip->LoadPoints();
        benchmark::DoNotOptimize(s.strip->PointCount());
    }
}
BENCHMARK(BM_LoadPointsOfADay)->Unit(benchmark::kMicrosecond);

void BM_PaintADay(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        QImage image = s.strip->Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintADay)->Unit(benchmark::kMillisecond);

}  // namespace
