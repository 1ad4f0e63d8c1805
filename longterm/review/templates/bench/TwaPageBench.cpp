// The T-wave alternans page on the review kit's day-long case (beats from the reference
// annotations): one 180-second window computed by the runner and the library, and the page and
// its beat view drawn.
#include <HolterTemplates/DlgTwa.h>

#include <HolterReviewKit.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterTwaPageBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ready = kase.Open() && kase.FillFromReference();
        page = std::make_unique<CDlgTwa>();
        page->resize(1200, 700);
        page->OnInitDialog();
        page->OnLead(1);
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    bool ready = false;
    std::unique_ptr<CDlgTwa> page;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_ComputeAndDrawOneWindow(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ready) {
        state.SkipWithError("the review case could not be made");
        return;
    }
    int minute = 0;
    for (auto _ : state) {
        s.page->OnSelectMinute(minute);
        minute = (minute + 3) % 24;
        const QImage image = s.page->Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ComputeAndDrawOneWindow)->Unit(benchmark::kMillisecond);

}  // namespace
