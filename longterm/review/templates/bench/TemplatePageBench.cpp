// The template page over the day-long case (MIT-BIH 100 and 208, beats from the annotations):
// the refresh that follows moving one whole template to another type (the V template of the
// first lead to N and back, the move itself outside the timing).
#include <HolterTemplates/DlgTemplate.h>
#include <HolterTemplates/TemplateSubPanelDlg.h>
#include <HolterReviewKit.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct Setup {
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "HolterTemplatePageBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        reviewkit::UseScreenDpi96();
        ok = kase.Open() && kase.FillFromReference();
        page = std::make_unique<CDlgTemplate>();
        page->resize(1600, 900);
        page->CreateSubWnd();
        page->show();
        // The V template with the most beats on any lead.
        for (const auto& [lead, types] : CTemplateSubPanelDlg::AllTemplates()) {
            std::vector<int> beats;
            CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(beats, TEMPLATE_V, static_cast<EWaveType>(lead));
            if (beats.size() > moved.size())
                moved = beats;
        }
        ok = ok && !moved.empty();
    }
    std::unique_ptr<QApplication> app;
    reviewkit::ReviewCase kase;
    std::unique_ptr<CDlgTemplate> page;
    std::vector<int> moved;
    bool ok = false;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_RefreshAfterATemplateMove(benchmark::State& state)
{
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the day-long case could not be built");
        return;
    }
    bool toN = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::map<int, ETemplateType> changes;
        for (int r : s.moved)
            changes.emplace(r, toN ? TEMPLATE_N : TEMPLATE_V);
        CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(changes, false);
        toN = !toN;
        state.ResumeTiming();
        s.page->UpdateWnd();
    }
    state.counters["moved"] = static_cast<double>(s.moved.size());
}
BENCHMARK(BM_RefreshAfterATemplateMove)->Unit(benchmark::kMillisecond);

}  // namespace
