// Case-list pages from a local database of many examinations: the query every list page runs.
#include <ISqliteDb.h>

#include <platform/Library.h>
#include <platform/Text.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures LocalGetApplicationList at three page depths over a database filled with generated
// examinations. Store loads the LocalStore library, obtains the database object through GetDbCtrl,
// opens a file in a temporary folder and adds the rows one by one. BM_ListPage then asks for pages
// of 25 and reports an error when a page comes back short. The destructor releases the database
// object before the library member goes, since the object's code lives in that library.
struct Store {
    platform::Library library{"LocalStore"};
    ISqliteDb* db = nullptr;
    std::filesystem::path folder;

    explicit Store(int examinations)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "localstore-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        auto factory = library.Function<GetDbCtrlFn>("GetDbCtrl");
        if (factory == nullptr || (db = factory()) == nullptr)
            std::abort();
        db->OpenDatabase(platform::Utf8ToUtf16((folder / "TavrinDB.db").string()));
        db->ExecuteSql(u"PRAGMA synchronous = OFF", {}, nullptr);  // filling only
        for (int i = 0; i < examinations; ++i) {
            tagECGCheckList check{};
            tagECGPatient patient{};
            tagDeviceSet device{};
            // The high half is the packed date 2024-01-01 (0x07E80101) and the low half is i, so
            // the times are distinct and rise with insertion.
            check.AdviceTime = (uint64_t{(2024u << 16) | (1u << 8) | 1u} << 32) + static_cast<uint64_t>(i);
            check.CheckItem = static_cast<uint8_t>(i % 3);
            check.State = static_cast<uint32_t>(i % 5);
            const std::u16string id = platform::Utf8ToUtf16("case-" + std::to_string(i));
            std::u16string newId;
            if (db->LocalAddCheck(newId, check, u"p-" + id, id, patient, device, 0) != 0)
                std::abort();
        }
    }
    ~Store()
    {
        db->Release();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

void BM_ListPage(benchmark::State& state)
{
    // Static, so the costly filling happens once and the runs for all three page arguments share
    // it.
    static Store store(20000);
    const int pageIndex = static_cast<int>(state.range(0));
    std::vector<ECGCheckListEx> rows(25);
    std::vector<tagECGPatient> patients(25);
    std::vector<tagDeviceSet> devices(25);
    for (auto _ : state) {
        tagQueryConditon condition{};
        condition.PageSize = 25;
        condition.PageIndex = pageIndex;
        // Bits 0 and 1 select two of the three check items, 13334 of 20000 rows; page 500 ends at
        // row 12525 and is still full.
        condition.CheckItem = 0b011;
        condition.State = 4095;
        tagQueryResult result{};
        result.CheckLists = rows.data();
        result.Patients = patients.data();
        result.DeviceSets = devices.data();
        benchmark::DoNotOptimize(store.db->LocalGetApplicationList(condition, result));
        benchmark::DoNotOptimize(result.Count);
        if (result.Count != 25)
            state.SkipWithError("short page");
    }
}
BENCHMARK(BM_ListPage)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
