// The event page on the day-long case (MIT-BIH 100 and 208, beats from the annotations, events
// from the real runner): the page's refresh after the engine deleted one single ventricular beat
// event (type list recounted, strip review state and strips reloaded, browser reloaded). Aim:
// about 100 ms per refresh.
#include <HolterEvents/DlgVelmoraEvent.h>
#include <HolterReviewKit.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterEventPageBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        host = std::make_unique<QWidget>();
        host->resize(1600, 1000);
        page = new CDlgVelmoraEvent();
        page->Create(IDD_VELMORA_EVENT, host.get());
        page->setGeometry(0, 0, 1600, 1000);
        host->show();
        page->CreateSubWnd();
        ok = ok && CHolterDataGetSingleton::GetInstance()->GetEventCount(EVENT_VPB) > 100;
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::unique_ptr<QWidget> host;
    CDlgVelmoraEvent* page = nullptr;  // owned by the host
    bool ok = false;
};

void BM_RefreshAfterOneDeletion(benchmark::State& state)
{
    static Setup s;
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SEvent*> events;
        engine->GetEvent(events, EVENT_VPB);
        if (events.size() < 2) {
            state.SkipWithError("no event left to delete");
            break;
        }
        std::vector<SEvent*> one{events.back()};
        engine->DeleteEvent(one, static_cast<EWaveType>(-1));
        state.ResumeTiming();
        s.page->UpdateWnd();
    }
}
BENCHMARK(BM_RefreshAfterOneDeletion)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
