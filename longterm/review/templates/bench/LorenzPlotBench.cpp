// The compact Lorenz plot over a day of one template's beats (100000 RR pairs): the conversion of
// the series into pixels (each opening of the superposition panel and each Lorenz refresh) and
// the picture it paints.
#include <HolterPageParts/LorenzPlotDlg.h>

#include <HolterEngine/HolterHRVDataManager.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPairs = 100000;

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterLorenzPlotBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        auto& series = CHolterHRVDataManager::GetInstance()->GetPlotAllRR()[TEMPLATE_N];
        series.reserve(kPairs);
        for (int i = 0; i < kPairs; ++i)
            series.push_back(SRRPeriod{600 + (i * 37) % 900, 600 + (i * 53) % 900, i * 200, i * 200 + 200});
        plot = std::make_unique<CQorLorrenzPlotSimpleDlg>();
        plot->m_nTemplateType = TEMPLATE_N;
        plot->Create(IDD_LORENZ_PLOT_SIMPLE, nullptr);
        plot->resize(400, 260);
        plot->SetScale();
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CQorLorrenzPlotSimpleDlg> plot;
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
        s.plot->LoadPoints();
        benchmark::DoNotOptimize(s.plot->Points().data());
    }
}
BENCHMARK(BM_LoadPointsOfADay)->Unit(benchmark::kMillisecond);

void BM_PaintADay(benchmark::State& state)
{
    Setup& s = Shared();
    s.plot->LoadPoints();
    for (auto _ : state) {
        QImage image = s.plot->RenderPicture();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintADay)->Unit(benchmark::kMillisecond);

}  // namespace
