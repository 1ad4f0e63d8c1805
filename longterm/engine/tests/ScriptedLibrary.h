// Shared by the runner tests: a fixture that loads the scripted algorithm library (the
// complete stand-in unless a test picks another), empties the beat map around each test, and
// records the progress reports the steps make.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterProgress.h>

#include <HolterBase/AlgorithmLibrary.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace enginetest {

struct ProgressReport {
    void* context;
    int state;
    int percent;
    bool operator==(const ProgressReport&) const = default;
};

inline std::vector<ProgressReport>& Reports()
{
    static std::vector<ProgressReport> reports;
    return reports;
}

// A progress callback that keeps every report.
inline long RecordProgress(void* record)
{
    const auto* progress = static_cast<const SHolterProgress*>(record);
    Reports().push_back({progress->Context, *progress->State, *progress->Percent});
    return 0;
}

inline CHolterMapData<tagDecResult>* Beats() { return CHolterDataManager::GetInstance()->GetQrsRst(); }

class ScriptedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR);
        fake = platform::Library("VelmoraZip", FAKE_ZIP_FULL_DIR);
        ASSERT_TRUE(fake.IsOpen());
        fake.Function<void (*)()>("FakeZipReset")();
        Reports().clear();
        Beats()->Clear();
        home = std::filesystem::path(std::getenv("XDG_DATA_HOME"));
        std::filesystem::create_directories(home);
    }
    void TearDown() override
    {
        Beats()->Clear();
        holter_base::SetAlgorithmLibraryFolder({});
    }
    void Script(const char* entry, int answer)
    {
        fake.Function<void (*)(const char*, int)>("FakeZipScript")(entry, answer);
    }
    int Calls(const char* entry) { return fake.Function<int (*)(const char*)>("FakeZipCalls")(entry); }

    platform::Library fake;
    std::filesystem::path home;  // the test's private data folder
};

}  // namespace enginetest
