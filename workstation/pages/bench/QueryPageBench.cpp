// A page query as the user runs it: "查询" on the consultation page of a local database of
// 10000 examinations, through the request layer (its hand-off to a worker included) and the
// filling of the 50 rows of the page, offscreen.
#include <WorkstationPages/ConsultCasePage.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationShell/StartUp.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/Text.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>

#include <QTableWidget>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace workstation;

constexpr int kExaminations = 10000;

template <size_t N>
void SetField(char16_t (&field)[N], const std::u16string& text)
{
    std::fill(std::begin(field), std::end(field), char16_t(0));
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// One application for the whole run, offscreen, with the program's control classes.
void EnsureApplication()
{
    // Never ended: the process ends it. An application ended after main, among the statics,
    // finds Qt's thread data gone when it ends its shared OpenGL context.
    static platform::ui::KitApplication* application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "WorkstationPagesBench";
    static char* argv[] = {name, nullptr};
    application = new platform::ui::KitApplication(argc, argv);
    platform::ui::SetNamedIdResolver(
        [](const QString& text) { return static_cast<int>(NamedIdFromName(text.toStdU16String())); });
    RegisterWindowClasses();
}

// A local database of 10000 examinations in a folder of its own, filled quickly.
fs::path MakeDatabase()
{
    std::string pattern = (fs::temp_directory_path() / "pages-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const fs::path file = fs::path(pattern) / "local.db";
    ISqliteDb* store = GetLocalStore();
    if (store == nullptr || store->OpenDatabase(platform::Utf8ToUtf16(file.string())) != 0) {
        std::fprintf(stderr, "no local store or database\n");
        std::abort();
    }
    // Each examination is stored in a transaction of its own; the fixture skips the disk syncs.
    store->ExecuteSql(u"PRAGMA synchronous=OFF", {}, nullptr);
    const tagDeviceSet none{};
    for (int n = 1; n <= kExaminations; ++n) {
        tagECGCheckList check{};
        check.CheckItem = uint8_t(n % 12);
        check.State = uint32_t(n % 11);
        check.CollectTime = (PackedDateTime(uint32_t(2024 << 16 | 3 << 8 | 5)) << 32) | uint32_t(n % 24 << 16);
        check.AdviceTime = (PackedDateTime(uint32_t((2000 + n % 25) << 16 | (1 + n % 12) << 8 | (1 + n % 28))) << 32);
        SetField(check.PatientNo, u"P" + platform::Utf8ToUtf16(std::to_string(n)));
        SetField(check.AdviceDept, u"心内科");
        tagECGPatient patient{};
        SetField(patient.FirstName, u"病人" + platform::Utf8ToUtf16(std::to_string(n)));
        patient.Sex = uint8_t(1 + n % 2);
        std::u16string id;
        if (store->LocalAddCheck(id, check, platform::Utf8ToUtf16(NewGuidText()), platform::Utf8ToUtf16(NewGuidText()),
                                 patient, none, 0xFFFFFFFFu) != 0) {
            std::fprintf(stderr, "examination %d not stored\n", n);
            std::abort();
        }
    }
    store->ExecuteSql(u"PRAGMA synchronous=FULL", {}, nullptr);
    return file;
}

void QueryAndFill50Rows(benchmark::State& state)
{
    EnsureApplication();
    CThreadPool::GetInstance().Start(2);
    CItSession::GetInstance().m_online = 0;
    const fs::path database = MakeDatabase();

    QWidget tab;
    platform::ui::LoadLayoutInto(&tab, QStringLiteral("layout:page_consult_case"));
    pages::CConsultCaseHandler page;
    page.InitPage(&tab);
    for (auto _ : state) {
        if (page.QueryCases() != 0)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(page.List()->rowCount());
    }
    state.counters["rows"] = page.List()->rowCount();
    state.counters["total"] = page.Result().Total;
    std::error_code error;
    fs::remove_all(database.parent_path(), error);
}

}  // namespace

BENCHMARK(QueryAndFill50Rows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
