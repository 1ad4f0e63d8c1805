// The single-event strips on the day-long case (MIT-BIH 100 and 208, beats from the annotations,
// events from the real runner): loading the single ventricular beats (hundreds of pages) and
// paging through them, each page read from the recording and painted; and applying a page of
// refused events, which deletes them in the engine and reloads the list.
#include <HolterPageParts/DlgSingleWave.h>
#include <HolterReviewKit.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace holter_review;

namespace {

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterSingleWaveBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        view = std::make_unique<CDlgSingleWave>();
        view->SetEventType(EVENT_VPB, 0, false);
        view->OnInitDialog();
        view->resize(1400, 750);
        view->show();
        ok = ok && view->PageCount() > 10;
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::unique_ptr<CDlgSingleWave> view;
    bool ok = false;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_PageReadAndPaint(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    QImage image(s.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (s.view->m_nPage + 1 >= s.view->PageCount())
            s.view->OnVScrollTo(0);
        else
            s.view->PageDown();
        QPainter painter(&image);
        s.view->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageReadAndPaint)->Unit(benchmark::kMillisecond);

void BM_LoadType(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    for (auto _ : state) {
        s.view->SetEventType(EVENT_VPB, 1, true);
        benchmark::DoNotOptimize(s.view->EventCount());
    }
}
BENCHMARK(BM_LoadType)->Unit(benchmark::kMillisecond);

void BM_RefusePageAndApply(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    for (auto _ : state) {
        if (s.view->EventCount() < kStripsPerPage * 2) {
            state.SkipWithError("too few events left");
            break;
        }
        s.view->AcceptRefuse(kScopePage, false);
        s.view->ApplyRefused();
    }
}
BENCHMARK(BM_RefusePageAndApply)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
