// The late-potential lead view's work on a 600-s window at 1000 Hz with a beat every 800 ms: the
// screen columns of one scroll step (1366 columns of 10 samples) and the 10-s print samples.
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterBase/ThreadManager.h>
#include <CaseRecords.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 1000;
constexpr int kSeconds = 600;

// Loads the window once for every benchmark of the binary.
CSaecgWorkData* LoadedWindow()
{
    // The static initialiser runs once, on the first call; later calls, from either benchmark, get
    // the same loaded block.
    static CSaecgWorkData* data = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "saecg_columns_bench.dat";
        // Samples are interleaved by frame, three leads each: frame f of lead c sits at f * 3 + c.
        // 600 s at 1000 Hz make 600000 frames, or 3600000 bytes. Adding c to the sine's argument
        // shifts the leads against each other.
        std::vector<int16_t> samples(static_cast<size_t>(kRate) * kSeconds * 3);
        for (size_t f = 0; f < samples.size() / 3; ++f)
            for (size_t c = 0; c < 3; ++c)
                samples[f * 3 + c] = static_cast<int16_t>(300 * std::sin(static_cast<double>(f) * 0.02 + c));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the case that reads it is opened.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        // Beats lie at 400, 1200 and so on up to 599600, 750 in all; at 1000 Hz a distance of 800
        // samples is also 800 ms.
        for (int r = 400; r < kRate * kSeconds; r += 800) {
            tagDecResult beat;
            beat.R = r;
            beat.RR = 800;
            CHolterDataManager::GetInstance()->GetBrevanQRSVlp()->AddKey(r, beat);
        }
        SRecordInfo record;
        record.DeviceType = 2;
        record.SampleRate = kRate;
        record.ADGain = 328;
        record.LeadType = 3;
        record.VlpSwitch = 1;
        record.DataFilePath = path.string();
        SDiagnosisInfo info;
        info.Record = record;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
        CThreadManager::GetInstance()->RunThreadPool(1);
        CSaecgWorkData* block = CSaecgWorkData::Instance();
        block->ReadCase();
        block->SetSizePerMM(3.7795, 3.7795);
        block->SetStartMinute(0);
        // The wait comes before the file is removed, so that work still queued doesn't lose its
        // input.
        block->WaitIdle();
        std::filesystem::remove(path);
        return block;
    }();
    return data;
}

void BM_SaecgLeadColumns(benchmark::State& state)
{
    CSaecgWorkData* data = LoadedWindow();
    std::vector<SSAECGWave> x, y, z;
    int mx = 0, my = 0, mz = 0;
    unsigned start = 0;
    for (auto _ : state) {
        data->BuildLeadColumns(x, y, z, &mx, &my, &mz, 10, 1366, start);
        // Moving the start keeps the steps from repeating one position. It wraps after 2500 steps;
        // the largest start, 499800, plus 1366 columns of 10 samples ends at 513460, inside the
        // 600000 loaded.
        start = (start + 200) % 500000;
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SaecgLeadColumns);

void BM_SaecgPrintWaves(benchmark::State& state)
{
    CSaecgWorkData* data = LoadedWindow();
    // The call gets raw pointers, so the buffers must already hold the 10000 entries that count
    // announces.
    std::vector<SSAECGWave> x(10 * kRate), y(10 * kRate), z(10 * kRate);
    int maxima[3] = {}, minima[3] = {};
    for (auto _ : state) {
        // Passed by address, so it is set afresh for each call.
        int count = 10 * kRate;
        benchmark::DoNotOptimize(data->GetPrintWaves(x.data(), y.data(), z.data(), maxima, minima, &count, 250000));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SaecgPrintWaves);

}  // namespace
