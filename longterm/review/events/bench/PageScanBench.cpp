// The page scan's page turn: one 20-minute page (20 rows of 60 s) of the day-long case (MIT-BIH
// 100 and 208, beats and events from the annotations) read through the recording reader with
// its event bars, and painted, 1920 x 1000 pixels.
#include <HolterEvents/DlgPageScanWave.h>
#include <HolterReviewKit.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1000;

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterPageScanBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        wave = std::make_unique<CDlgPageScanWave>();
        const auto* bar = wave->findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
        wave->resize(kWidth + (bar != nullptr ? bar->sizeHint().width() : 0), kHeight);
        wave->InitWave();
        wave->CalcScale();
        wave->LoadPage();
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::unique_ptr<CDlgPageScanWave> wave;
    bool ok = false;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_PageScanLoadAndPaintTwentyMinutes(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok || s.wave->ScrollMax() <= 0) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    QImage image(s.wave->size(), QImage::Format_RGB32);
    int step = s.wave->RowsPerPage();
    for (auto _ : state) {
        // A page turn: read the next page with its bars and paint it.
        if (s.wave->FirstRow() + step > s.wave->ScrollMax() || s.wave->FirstRow() + step < 0)
            step = -step;
        s.wave->ScrollRows(step, false);
        QPainter painter(&image);
        s.wave->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageScanLoadAndPaintTwentyMinutes)->Unit(benchmark::kMillisecond);

// The reading half alone: the rows through the recording reader and the event bars.
void BM_PageScanLoadTwentyMinutes(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok || s.wave->ScrollMax() <= 0) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    for (auto _ : state) {
        s.wave->LoadPage();
        benchmark::DoNotOptimize(s.wave->Rows().data());
    }
}
BENCHMARK(BM_PageScanLoadTwentyMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
