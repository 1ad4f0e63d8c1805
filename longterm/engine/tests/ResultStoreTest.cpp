// The result store: one instance, created again after a release, and clear functions that
// empty exactly their own member.
#include <HolterEngine/HolterDataManager.h>

#include "RacedFirstUse.h"

#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

struct StoreFixture : ::testing::Test {
    void SetUp() override { CHolterDataManager::ReleaseDM(); }
    void TearDown() override { CHolterDataManager::ReleaseDM(); }
};

// Puts one element into every member the clear functions reach.
void FillEveryMember(CHolterDataManager& store)
{
    store.GetQrsRst()->AddKey(1, tagDecResult());
    store.GetEventRst()->AddKey(10, CHolterVectorData<SPVCEvent>());
    store.GetMaxHRRst()->Add(SHREvent());
    store.GetMinHRRst()->Add(SHREvent());
    store.GetUserAddEventRst()->AddKey(1, CHolterVectorData<SEvent>());
    store.GetUserDelEventRst()->AddKey(1, CHolterVectorData<SEvent>());
    store.GetPatientEvent()->AddKey(1, SEvent());
    store.GetPacePos()->Add(5);
    store.GetPaceEventRst()->AddKey(1, SPVCEvent());
    store.GetSTEventRst()->AddKey(0, CHolterMapData<SSTEvent>());
    store.GetAFEventRst()->AddKey(1, SPVCEvent());
    store.GetHRTRst()->AddKey(1, SHRTResult());
    store.GetHRVValidRst()->Add(3);
    store.GetBrevanQRSVlp()->AddKey(1, tagDecResult());
    store.GetSementRst()->AddKey(1, CHolterVectorData<SSegment>());
    store.GetHRHourInfo()->Add(SHourHRInfo());
    store.GetMinHRInfo()->Add(SHRInfo());
    store.GetTIBHourInfo()->Add(STIBHourInfo());
    store.GetTemplateClassify()->AddKey(0, CHolterSetData<int>());
    store.GetSubTemplateClassify()->AddKey(0, CHolterMapData<CHolterSetData<int>>());
    store.GetTemplateClassifyChannel()->AddKey(0, CHolterMapData<CHolterSetData<int>>());
    for (int i = 0; i < kHolterOverlayMaps; ++i)
        store.GetTemplateOverlayData()[i][i] = std::vector<int16_t>(3, 1);
}

struct Member {
    const char* name;
    std::function<int(CHolterDataManager&)> size;
    void (CHolterDataManager::*clear)();
};

int OverlayEntries(CHolterDataManager& store)
{
    int entries = 0;
    for (int i = 0; i < kHolterOverlayMaps; ++i)
        entries += static_cast<int>(store.GetTemplateOverlayData()[i].size());
    return entries;
}

const std::vector<Member>& Members()
{
    using S = CHolterDataManager;
    static const std::vector<Member> members = {
        {"QrsRst", [](S& s) { return s.GetQrsRst()->GetSize(); }, &S::ClearQrsRst},
        {"EventRst", [](S& s) { return s.GetEventRst()->GetSize(); }, &S::ClearEventRst},
        {"MaxHRRst", [](S& s) { return s.GetMaxHRRst()->GetSize(); }, &S::ClearMaxHRRst},
        {"MinHRRst", [](S& s) { return s.GetMinHRRst()->GetSize(); }, &S::ClearMinHRRst},
        {"UserAddEventRst", [](S& s) { return s.GetUserAddEventRst()->GetSize(); }, &S::ClearUserAddEventRst},
        {"UserDelEventRst", [](S& s) { return s.GetUserDelEventRst()->GetSize(); }, &S::ClearUserDelEventRst},
        {"PatientEvent", [](S& s) { return s.GetPatientEvent()->GetSize(); }, &S::ClearPatientEvent},
        {"PacePos", [](S& s) { return s.GetPacePos()->GetSize(); }, &S::ClearPacePos},
        {"PaceEventRst", [](S& s) { return s.GetPaceEventRst()->GetSize(); }, &S::ClearPaceEventRst},
        {"STEventRst", [](S& s) { return s.GetSTEventRst()->GetSize(); }, &S::ClearSTEventRst},
        {"AFEventRst", [](S& s) { return s.GetAFEventRst()->GetSize(); }, &S::ClearAFEvent},
        {"HRTRst", [](S& s) { return s.GetHRTRst()->GetSize(); }, &S::ClearHRTRst},
        {"HRVValidRst", [](S& s) { return s.GetHRVValidRst()->GetSize(); }, &S::ClearHRVValidRst},
        {"BrevanQRSVlp", [](S& s) { return s.GetBrevanQRSVlp()->GetSize(); }, &S::ClearBrevanQRSVlp},
        {"SementRst", [](S& s) { return s.GetSementRst()->GetSize(); }, &S::ClearSegmentRst},
        {"HRHourInfo", [](S& s) { return s.GetHRHourInfo()->GetSize(); }, &S::ClearHRHourInfo},
        {"MinHRInfo", [](S& s) { return s.GetMinHRInfo()->GetSize(); }, &S::ClearMinHRInfo},
        {"TIBHourInfo", [](S& s) { return s.GetTIBHourInfo()->GetSize(); }, &S::ClearTIBHourInfo},
        {"TemplateClassify", [](S& s) { return s.GetTemplateClassify()->GetSize(); }, &S::ClearTemplateClassify},
        {"SubTemplateClassify", [](S& s) { return s.GetSubTemplateClassify()->GetSize(); },
         &S::ClearSubTemplateClassify},
        {"TemplateClassifyChannel", [](S& s) { return s.GetTemplateClassifyChannel()->GetSize(); },
         &S::ClearTemplateClassifyChannel},
        {"TemplateOverlayData", OverlayEntries, &S::ClearTemplateOverlayData},
    };
    return members;
}

}  // namespace

TEST_F(StoreFixture, EachClearEmptiesOnlyItsOwnMember)
{
    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    for (const Member& cleared : Members()) {
        FillEveryMember(store);
        (store.*cleared.clear)();
        for (const Member& member : Members()) {
            if (&member == &cleared)
                EXPECT_EQ(member.size(store), 0) << cleared.name << " clears itself";
            else
                EXPECT_GT(member.size(store), 0) << cleared.name << " leaves " << member.name;
        }
    }
}

TEST_F(StoreFixture, ReleasedStoreComesBackNewAndEmpty)
{
    CHolterDataManager* first = CHolterDataManager::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CHolterDataManager::GetInstance(), first);
    FillEveryMember(*first);
    first->GetOverViewInfo()->Beats = 7;
    first->GetFCGRst()->PIH.Count = 3;

    CHolterDataManager::ReleaseDM();
    CHolterDataManager::ReleaseDM();  // twice is harmless
    CHolterDataManager& second = *CHolterDataManager::GetInstance();
    for (const Member& member : Members())
        EXPECT_EQ(member.size(second), 0) << member.name;
    EXPECT_EQ(second.GetOverViewInfo()->Beats, 0);
    EXPECT_EQ(second.GetFCGRst()->PIH.Count, 0);
    EXPECT_NE(CHolterDataManager::m_pCriticalSection, nullptr) << "the class lock outlives a release";
}

TEST_F(StoreFixture, FirstUseRacedFromEightThreadsCreatesOneStore)
{
    ExpectOneObjectFromRacedFirstUse(&CHolterDataManager::GetInstance, &CHolterDataManager::ReleaseDM);
}

TEST_F(StoreFixture, WithoutAnOpenCaseThePacePositionsStayEmpty)
{
    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    store.GetPacePos()->Add(42);
    EXPECT_EQ(store.ReadPacePos(), 0);
    EXPECT_TRUE(store.GetPacePos()->IsEmpty());
}

// The store reads the pace file of the process's open case: the case folder's <name>.Pac.
TEST_F(StoreFixture, PacePositionsComeFromTheOpenCasesFolder)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path folder =
        std::filesystem::path(home != nullptr ? home : std::filesystem::temp_directory_path().string()) / "P001";
    std::filesystem::create_directories(folder);
    const int32_t spikes[] = {100, 356, 612};
    std::ofstream(folder / "P001.Pac", std::ios::binary).write(reinterpret_cast<const char*>(spikes), sizeof spikes);

    CPatientManager& open = *CPatientManager::GetPatientInInstance();
    const CPatientManager before = open;
    SRecordInfo record;
    open.GetRecordInfo(record);
    record.DataFilePath = (folder / "ECG.dat").string();
    open.SetRecordInfo(record);

    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    EXPECT_EQ(store.ReadPacePos(), 1);
    std::vector<int> read;
    int* value = nullptr;
    for (int i = 0; store.GetPacePos()->GetAt(i, nullptr, &value); ++i)
        read.push_back(*value);
    EXPECT_EQ(read, (std::vector<int>{100, 356, 612}));

    open = before;
    std::filesystem::remove_all(folder);
}
