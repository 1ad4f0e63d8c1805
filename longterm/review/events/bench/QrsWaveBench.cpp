// The browser's move: a jump to a place of the day-long case (MIT-BIH 100 and 208, beats from the
// annotations) loads a 10-second window of three leads 1920 pixels wide and paints it. The AF
// page's colour matrix of that day, as its worker builds it: a copy of the beat map, then the
// five-minute by 30-ms matrix (goal: 200 ms).
#include <HolterEvents/DlgAFCharts.h>
#include <HolterPageParts/DlgShowQrs.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReviewKit.h>

#include <HolterBase/EnvSingleton.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 400;

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterEventsBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        wave = std::make_unique<CDlgShowQrs>();
        wave->resize(kWidth, kHeight);
        wave->OnInitDialog();
        // 1920 pixels at 96 dpi are 508 mm: 10 seconds at 50.8 mm/s.
        wave->SetSpeed(50.8f);
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::unique_ptr<CDlgShowQrs> wave;
    bool ok = false;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_JumpLoadAndPaintTenSeconds(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    QImage image(s.wave->size(), QImage::Format_RGB32);
    const int samples = s.wave->SamplesPerLead();
    int position = samples / 7;
    for (auto _ : state) {
        s.wave->JumpToPos(position, false);
        QPainter painter(&image);
        s.wave->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        position = (position + samples / 13) % samples;
    }
}
BENCHMARK(BM_JumpLoadAndPaintTenSeconds)->Unit(benchmark::kMillisecond);

void BM_RRColorMatrixOfTheDay(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    open->GetBeginTime(begin);
    for (auto _ : state) {
        CHolterMapData<tagDecResult> beats(*CHolterDataManager::GetInstance()->GetQrsRst());
        RRColorMatrix matrix;
        CHolterDataGetSingleton::CalcRRColor(matrix, CDlgAFRRColorHis::kColumnMinutes, CDlgAFRRColorHis::kRowMs,
                                             beats, open->GetSampleRate(), begin);
        benchmark::DoNotOptimize(matrix.size());
    }
}
BENCHMARK(BM_RRColorMatrixOfTheDay)->Unit(benchmark::kMillisecond);

}  // namespace
