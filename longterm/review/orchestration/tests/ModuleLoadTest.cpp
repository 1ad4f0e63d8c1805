// The built module opened by name the way the workstation opens it: GetHolterDlg gives an
// object, start-up runs the long-term pool, and Release joins every pool thread again.
#include <IHolter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/ThreadManager.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int ProcessThreads()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST(HolterViewModule, LoadsByNameAndStartsAndStops)
{
    const fs::path home = fs::temp_directory_path() / ("holterview-load-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    CEnvSingleton::Instance()->SetLanguage(static_cast<ELanguage>(3));

    platform::Library module("HolterView", HOLTERVIEW_FOLDER);
    ASSERT_TRUE(module.IsOpen()) << module.LastError();
    const auto entry = module.Function<GetHolterDlgFn>("GetHolterDlg");
    ASSERT_NE(entry, nullptr);

    const int before = ProcessThreads();
    IHolter* holter = entry();
    ASSERT_NE(holter, nullptr);
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const long expected = std::min<long>(2 * processors + 2, 64);
    EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), expected);
    EXPECT_GE(ProcessThreads(), before + expected);
    // Language 3 has no resource language of its own: the language file of language 0.
    EXPECT_EQ(fs::path(CLanguageLocale::FileName()).filename(), "Lang_Chinese.ini");

    holter->Release();
    EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 0);
    EXPECT_EQ(ProcessThreads(), before);
    fs::remove_all(home);
}

}  // namespace
