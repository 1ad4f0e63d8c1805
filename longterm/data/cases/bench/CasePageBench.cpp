// A page of 25 long-term cases read from a case database of 100 000 cases (the case list of the
// review module), each case with its files and its packed diagnoses: the page read by itself,
// the case list's page load (no query, a name pattern and a number pattern) and a search by name.
#include <HolterCases/VelmoraDataBaseEx.h>

#include <HolterBase/VelmoraDateTime.h>
#include <ISqliteDb.h>

#include <platform/Folders.h>
#include <platform/Library.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kCases = 100000;

// A private data folder holding a database of kCases cases, made once per run.
class CaseDatabase {
public:
    static CaseDatabase& Instance()
    {
        static CaseDatabase database;
        return database;
    }
    ISqliteDb* Store() const { return store_; }

private:
    CaseDatabase()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "casebench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        if (!library_.Open("LocalStore"))
            std::abort();
        store_ = library_.Function<GetDbCtrlFn>("GetDbCtrl")();
        CVelmoraDataBaseEx db(store_);
        // Filling only: no disk flush per case.
        store_->ExecuteSql(u"PRAGMA synchronous = OFF", {}, nullptr);
        store_->ExecuteSql(u"PRAGMA journal_mode = MEMORY", {}, nullptr);
        for (int i = 0; i < kCases; ++i) {
            SDiagnosisInfo record;
            record.Patient.Name = "Patient " + std::to_string(i);
            record.PatientNo = "H" + std::to_string(i);
            record.DayCount = 2;
            record.Diagnosis1 = "Sinus rhythm with isolated ventricular premature beats";
            record.Diagnosis2 = "Paroxysmal atrial fibrillation";
            record.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2024-01-01 08:00:00");
            record.Record.AnalysisTime = record.Record.BeginRecordTime;
            record.Record.DataFilePath = "/cases/" + std::to_string(i) + "/ECG.dat";
            record.Record.RstFilePath = "/cases/" + std::to_string(i) + "/ECG.Rst";
            if (db.SaveDiagnosisInfo(record) != CASE_OK)
                std::abort();
        }
    }
    ~CaseDatabase()
    {
        if (store_ != nullptr)
            store_->Release();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::filesystem::path folder_;
    platform::Library library_;
    ISqliteDb* store_ = nullptr;
};

void PageOf25(benchmark::State& state)
{
    CVelmoraDataBaseEx db(CaseDatabase::Instance().Store());
    const int pageIndex = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<SDiagnosisInfo> page;
        int total = 0;
        if (db.GetAllDiagnosisInfo(page, total, 25, pageIndex, DIAGNOSIS_INFO_ID, 0) != CASE_OK || page.size() != 25 ||
            total != kCases)
            state.SkipWithError("page not read");
        benchmark::DoNotOptimize(page.data());
    }
}
// The first page, one in the middle and the last.
BENCHMARK(PageOf25)->Arg(0)->Arg(kCases / 50)->Arg(kCases / 25 - 1)->Unit(benchmark::kMillisecond);

void NameSearch(benchmark::State& state)
{
    CVelmoraDataBaseEx db(CaseDatabase::Instance().Store());
    for (auto _ : state) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        if (db.GetDiagnosisInfo(page, total, "Patient 7777", "H7777", 25, 0, DIAGNOSIS_INFO_ID, 0) != CASE_OK ||
            page.size() != 1)
            state.SkipWithError("case not found");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(NameSearch)->Unit(benchmark::kMillisecond);

// The case list's page load: without a query the store reads only the page; with a name
// pattern every case is matched.
void CaseListPage(benchmark::State& state)
{
    CVelmoraDataBaseEx db(CaseDatabase::Instance().Store());
    const int pageIndex = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        if (db.GetDiagnosisInfoLike(page, total, "", "", 25, pageIndex) != CASE_OK || page.size() != 25 ||
            total != kCases)
            state.SkipWithError("page not read");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(CaseListPage)->Arg(0)->Arg(kCases / 50)->Arg(kCases / 25 - 1)->Unit(benchmark::kMillisecond);

// With a query text the database matches it and reads only the page: the first page and the
// last of the 11 111 names "Patient 7...", and a number pattern.
void CaseListPatternPage(benchmark::State& state)
{
    CVelmoraDataBaseEx db(CaseDatabase::Instance().Store());
    const int pageIndex = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        if (db.GetDiagnosisInfoLike(page, total, "Patient 7%", "", 25, pageIndex) != CASE_OK || page.empty() ||
            total != 11111)
            state.SkipWithError("page not read");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(CaseListPatternPage)->Arg(0)->Arg(11111 / 25)->Unit(benchmark::kMillisecond);

void CaseListNumberPatternPage(benchmark::State& state)
{
    CVelmoraDataBaseEx db(CaseDatabase::Instance().Store());
    for (auto _ : state) {
        std::vector<SDiagnosisInfo> page;
        long total = 0;
        if (db.GetDiagnosisInfoLike(page, total, "", "%99%", 25, 0) != CASE_OK || page.size() != 25)
            state.SkipWithError("page not read");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(CaseListNumberPatternPage)->Unit(benchmark::kMillisecond);

} // namespace
