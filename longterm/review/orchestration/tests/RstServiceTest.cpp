// The comparison of the current results with the last save, and the restore of the last save.
#include "RstTestSupport.h"

using namespace rst_test;

namespace {

class RstService : public CaseDay {};

// Writing with true also produces the saved copy, so both comparisons start out equal.
TEST_F(RstService, ComparisonFollowsTheEditsSinceTheLastSave)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    EXPECT_TRUE(service->CheckRstFileSameFileNormal());
    EXPECT_TRUE(service->CheckRstFileSame());

    CHolterVectorData<SPVCEvent>* events = nullptr;
    ASSERT_TRUE(store->GetEventRst()->FindKey(10, &events));
    // Only the results in memory change; nothing is written before the comparisons, which must
    // notice the edit all the same.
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
    // The saved bytes still match for the whole length of the results, so only a check of the
    // length can tell the two apart.
    longer.push_back(0);
    WriteBytes(RstOrg(), longer);
    EXPECT_FALSE(service->CheckRstFileSameFileNormal());
}

TEST_F(RstService, AMissingSaveIsNeitherCreatedNorRestored)
{
    FillEverything();
    // With false only the results file is written, and the comparison must not create the save as
    // a side effect.
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    EXPECT_FALSE(service->CheckRstFileSameFileNormal());
    EXPECT_FALSE(std::filesystem::exists(RstOrg()));
    const std::vector<uint8_t> results = ReadBytes(Rst());
    EXPECT_FALSE(service->CopyOrg2Rst());
    // An empty save is refused like a missing one; copying it would wipe the results.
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
    // The folder "gone" is never created, so the write has nowhere to go.
    record.DataFilePath = (folder / "gone" / "x_1.DAT").string();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    // Empties the results, so a write that did reach either file would change its bytes.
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
    // Only non-null is checked: a new instance may get the address of the released one.
    EXPECT_NE(CHolterRstFileReadAndWrite::GetInstance(), nullptr);
}

}  // namespace
