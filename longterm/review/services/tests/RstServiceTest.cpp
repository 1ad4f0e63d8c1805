// The comparison of the current results with the last save, and the restore of the last save.
#include "RstTestSupport.h"

#include <HolterBase/ThreadManager.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace rst_test;

namespace {

class RstService : public CaseDay {};

TEST_F(RstService, ComparisonFollowsTheEditsSinceTheLastSave)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    EXPECT_TRUE(service->CheckRstFileSameFileNormal());
    EXPECT_TRUE(service->CheckRstFileSame());

    CHolterVectorData<SPVCEvent>* events = nullptr;
    ASSERT_TRUE(store->GetEventRst()->FindKey(10, &events));
    ASSERT_TRUE(events->Remove(SPVCEvent{}, 0));
    EXPECT_FALSE(service->CheckRstFileSameFileNormal());
    EXPECT_FALSE(service->CheckRstFileSameFileMap());

    // Restoring the save gives the saved bytes back.
    ASSERT_TRUE(service->CopyOrg2Rst());
    EXPECT_EQ(ReadBytes(Rst()), ReadBytes(RstOrg()));
}

TEST_F(RstService, ALongerSaveWithTheResultsAsPrefixIsNotTheSame)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    std::vector<uint8_t> longer = ReadBytes(RstOrg());
    longer.push_back(0);
    WriteBytes(RstOrg(), longer);
    EXPECT_FALSE(service->CheckRstFileSameFileNormal());
}

TEST_F(RstService, AMissingSaveIsNeitherCreatedNorRestored)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    EXPECT_FALSE(service->CheckRstFileSameFileNormal());
    EXPECT_FALSE(std::filesystem::exists(RstOrg()));
    const std::vector<uint8_t> results = ReadBytes(Rst());
    EXPECT_FALSE(service->CopyOrg2Rst());
    WriteBytes(RstOrg(), {});
    EXPECT_FALSE(service->CopyOrg2Rst());
    EXPECT_EQ(ReadBytes(Rst()), results);
}

TEST_F(RstService, AWriteThatCannotCompleteKeepsBothFiles)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    const std::vector<uint8_t> saved = ReadBytes(RstOrg());
    // The day's folder vanished: nothing can be written, and the caller is told so.
    SRecordInfo record;
    record.DataFilePath = (folder / "gone" / "x_1.DAT").string();
    OpenDay(record);
    store->ClearEventRst();
    EXPECT_FALSE(service->WriteRstToFileV2_1(true));
    EXPECT_EQ(ReadBytes(RstOrg()), saved);
    EXPECT_EQ(ReadBytes(Rst()), saved);
}

TEST(RstServiceInstance, OneInstanceUntilReleased)
{
    CHolterRstFileReadAndWrite* first = CHolterRstFileReadAndWrite::GetInstance();
    EXPECT_EQ(CHolterRstFileReadAndWrite::GetInstance(), first);
    CHolterRstFileReadAndWrite::ReleaseThis();
    EXPECT_NE(CHolterRstFileReadAndWrite::GetInstance(), nullptr);
}

}  // namespace

namespace {

// Jobs run on the long-term pool and end with one completion report addressed to the owner
// word of their record; a job the pool does not take is reported finished at once.
struct Completion {
    std::mutex lock;
    std::condition_variable done;
    std::vector<void*> owners;
};
Completion g_completion;

long NoteCompletion(void* record)
{
    auto* progress = static_cast<SHolterProgress*>(record);
    if (*progress->State != kHolterStepFinished)
        return 0;
    std::lock_guard<std::mutex> guard(g_completion.lock);
    g_completion.owners.push_back(progress->Context);
    g_completion.done.notify_all();
    return 0;
}

class RstJobs : public CaseDay {
protected:
    bool WaitForReports(size_t count)
    {
        std::unique_lock<std::mutex> guard(g_completion.lock);
        return g_completion.done.wait_for(guard, std::chrono::seconds(60),
                                          [&] { return g_completion.owners.size() >= count; });
    }
};

TEST_F(RstJobs, WriteAndReadJobsReportToTheirOwner)
{
    FillEverything();
    g_completion.owners.clear();
    service->SetProgressFnCallBack(&NoteCompletion);
    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(2), 0);
    int owner = 0;
    void* job[5] = {service, &owner, nullptr, nullptr, nullptr};
    EXPECT_EQ(CHolterRstFileReadAndWrite::ExecuteWriteCallBackProgress(job), 0);
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(ReadBytes(Rst()), ReadBytes(RstOrg()));
    ClearStore();
    EXPECT_EQ(CHolterRstFileReadAndWrite::ExecuteReadCallBackProgress(job), 0);
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(store->GetQrsRst()->GetSize(), 3);
    EXPECT_EQ(CThreadManager::GetInstance()->QuitThreadPool(), 0);
    EXPECT_EQ(g_completion.owners, (std::vector<void*>{&owner, &owner}));

    // Without a running pool the job cannot start: its completion comes at once.
    EXPECT_EQ(CHolterRstFileReadAndWrite::ExecuteExportCallBackProgress(job), 0);
    EXPECT_EQ(g_completion.owners.size(), 3u);
    service->SetProgressFnCallBack(nullptr);
}

}  // namespace
