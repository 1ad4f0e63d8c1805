// The detail dialog's mark store over a whole day of one template's beats: the type menu's
// relabel of every beat, the all-beat deletion and its undo, and the commit's copies, with an
// engine that takes the calls and does nothing.
#include <HolterTemplates/TileMarks.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace holter_templates;

class CNoEngine final : public ITemplateEditEngine {
public:
    void DeleteRTemplate(std::vector<int>& p, bool) override { benchmark::DoNotOptimize(p.data()); }
    void ModifyRTemplate(std::map<int, ETemplateType>& c, bool) override { benchmark::DoNotOptimize(c.size()); }
    void SaveQRSToTempFile() override {}
    void ClearTemplateWaveData() override {}
    void ChangeClassifyRstForSelfTemplate(ETemplateType, int, int, std::vector<int>&) override {}
    void GetClassifyTemplate(std::map<int, std::vector<int>>&, ETemplateType) override {}
    void TemplateMatch(EWaveType, int, const std::vector<int>&, std::vector<int>&) override {}
};

std::vector<int> DayOfBeats(int count)
{
    std::vector<int> beats;
    beats.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        beats.push_back(128 + k * 100);
    return beats;
}

void BM_RelabelEveryBeatAndCommit(benchmark::State& state)
{
    const std::vector<int> beats = DayOfBeats(static_cast<int>(state.range(0)));
    CNoEngine engine;
    for (auto _ : state) {
        CTileMarks marks;
        marks.Relabel(beats, 0, 1);
        marks.Commit(engine);
        benchmark::DoNotOptimize(marks.Relabels().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RelabelEveryBeatAndCommit)->Arg(100000);

void BM_DeleteEveryBeatAndUndo(benchmark::State& state)
{
    const std::vector<int> beats = DayOfBeats(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CTileMarks marks;
        marks.Relabel(beats, 2, 1);
        marks.MarkDeleted(beats);
        marks.UnmarkDeleted(beats);
        benchmark::DoNotOptimize(marks.Empty());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteEveryBeatAndUndo)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
