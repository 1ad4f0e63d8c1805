// The beat tile panel over the day-long case (MIT-BIH 100 and 208, beats from the annotations):
// the R-R histogram's widest list, every beat of the day, handed to the panel (its rate list is
// rebuilt), and a page step that refills and paints the eight tiles of a 4 x 2 panel.
#include <HolterReviewKit.h>

#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Built once for both benchmarks. When the case fails to open or fill, the panel is still built,
// but ok stays false and beats stays empty, so each benchmark skips with an error.
struct Setup {
    Setup()
    {
        // Has to precede the QApplication, which picks its platform plugin while it is
        // constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "HolterTemplatesBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        for (int i = 0; ok && i < store->GetSize(); ++i) {
            int r = 0;
            tagDecResult* beat = nullptr;
            if (store->GetAt(i, &r, &beat) && beat != nullptr)
                beats.push_back(beat->R);
        }
        panel = std::make_unique<CSegmentSubPanelDlg>();
        panel->m_nColumns = 4;
        panel->m_nRows = 2;
        // Held separately from the columns and rows: 4 x 2 = 8, so a change to either needs a
        // change here too.
        panel->m_nTilesPerPage = 8;
        panel->m_nDisplayMode = 1;
        panel->resize(1600, 330);
        panel->Create(IDD_SEGMENT_PANEL, nullptr);
        panel->BuildTiles();
    }
    // Declared first so that it is destroyed last: the panel is a widget and must go before the
    // application.
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::vector<int> beats;
    std::unique_ptr<CSegmentSubPanelDlg> panel;
    bool ok = false;
};

Setup& Shared()
{
    // Constructed on the first call, outside the timed loops, so loading the case is not measured.
    static Setup setup;
    return setup;
}

void BM_HandOverTheDaysBeats(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok || s.beats.empty()) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    for (auto _ : state) {
        s.panel->SetBeatList(s.beats, false);
        benchmark::DoNotOptimize(s.panel->RateList().data());
    }
    state.counters["beats"] = static_cast<double>(s.beats.size());
}
BENCHMARK(BM_HandOverTheDaysBeats)->Unit(benchmark::kMillisecond);

void BM_PageEightTiles(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok || s.beats.empty()) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    s.panel->SetBeatList(s.beats, true);
    // One image serves every iteration, which keeps its allocation out of the timing.
    QImage image(s.panel->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // With a PageCount() of 5, positions 0 to 3 page straight on; at 4 the list is handed over
        // again first, and that cost falls inside the timed iteration.
        if (s.panel->m_nScrollPos + 1 >= s.panel->PageCount())
            s.panel->SetBeatList(s.beats, true);
        s.panel->PageDown();
        QPainter painter(&image);
        s.panel->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageEightTiles)->Unit(benchmark::kMillisecond);

}  // namespace
