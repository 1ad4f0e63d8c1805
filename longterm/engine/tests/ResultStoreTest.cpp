// The result store: one instance, created again after a release, and clear functions that
// empty exactly their own member; the capacity results own their anchors.
#include <HolterEngine/HolterDataManager.h>

#include "RacedFirstUse.h"

#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Checks the result store through one table: each row pairs a member's size with its clear
// function, so a single loop can fill the store, clear one member and look at all the others. The
// capacity maps and the alternans record are outside that table and have their own filler and
// checks. The fixture releases the store before and after each test, so a test starts with no
// instance and its first GetInstance call creates one. The last two tests read pace positions and
// also depend on the process-wide patient manager, which outlives the store.
struct StoreFixture : ::testing::Test {
    void SetUp() override { CHolterDataManager::ReleaseDM(); }
    void TearDown() override { CHolterDataManager::ReleaseDM(); }
};

// Puts one element into every member the clear functions reach.
void FillEveryMember(CHolterDataManager& store)
{
    // The clear test calls this again for each table row without releasing the store, so lists may
    // grow and keys repeat. That is why the checks ask for a size above zero and not for exactly
    // one.
    store.GetQrsRst()->AddKey(1, tagDecResult());
    store.GetEventRst()->AddKey(10, CHolterVectorData<SPVCEvent>());
    store.GetMaxHRRst()->Add(SHREvent());
    store.GetMinHRRst()->Add(SHREvent());
    store.GetUserAddEventRst()->AddKey(1, CHolterVectorData<SEvent>());
    store.GetUserDelEventRst()->AddKey(1, CHolterVectorData<SEvent>());
    store.GetPatientEvent()->AddKey(1, SEvent());
    store.GetPacePos()->Add(5);
    store.GetPaceEventRst()->AddKey(1, SPVCEvent());
    // The inner map is empty on purpose: GetSize counts the outer entries, so one key is enough to
    // make the member non-empty. The template classification maps below work the same way.
    store.GetSTEventRst()->AddKey(0, CHolterMapData<SSTEvent>());
    store.GetAFEventRst()->AddKey(1, SPVCEvent());
    store.GetHRTRst()->AddKey(1, SHRTResult());
    store.GetHRVRst()->Add(HHRV_Out_Parameter());
    store.GetHRVValidRst()->Add(3);
    store.GetHRVAllTimeRst()->Add(HCCHRV_Out_Parameter());
    store.GetHRVDayTimeRst()->Add(HCCHRV_Out_Parameter());
    store.GetHRVNeightTimeRst()->Add(HCCHRV_Out_Parameter());
    store.GetBrevanQRSVlp()->AddKey(1, tagDecResult());
    store.GetSementRst()->AddKey(1, CHolterVectorData<SSegment>());
    store.GetHRHourInfo()->Add(SHourHRInfo());
    store.GetMinHRInfo()->Add(SHRInfo());
    store.GetTIBHourInfo()->Add(STIBHourInfo());
    store.GetTemplateClassify()->AddKey(0, CHolterSetData<int>());
    store.GetSubTemplateClassify()->AddKey(0, CHolterMapData<CHolterSetData<int>>());
    store.GetTemplateClassifyChannel()->AddKey(0, CHolterMapData<CHolterSetData<int>>());
    // The overlay data is an array of maps. Map i gets one entry under key i, so a clear that
    // skipped any of the maps would leave a count behind.
    for (int i = 0; i < kHolterOverlayMaps; ++i)
        store.GetTemplateOverlayData()[i][i] = std::vector<int16_t>(3, 1);
}

// One row of the table. The name only labels failure messages; size and clear must refer to the
// same member, or the test blames the wrong function.
struct Member {
    const char* name;
    std::function<int(CHolterDataManager&)> size;
    // A plain member pointer, so a clear function fits only if it takes no arguments and returns
    // void.
    void (CHolterDataManager::*clear)();
};

// Adds up the entries of all overlay maps, as there is no single GetSize for them. After one fill
// of an empty store the sum is kHolterOverlayMaps; it is 0 only when every map is empty.
int OverlayEntries(CHolterDataManager& store)
{
    int entries = 0;
    for (int i = 0; i < kHolterOverlayMaps; ++i)
        entries += static_cast<int>(store.GetTemplateOverlayData()[i].size());
    return entries;
}

// A new store member needs a row here and a line in FillEveryMember. A row without the fill fails
// the above-zero check, and a fill without the row is never checked.
const std::vector<Member>& Members()
{
    using S = CHolterDataManager;
    // Built once and shared by all callers, so each row keeps its address. The clear test relies
    // on this when it compares rows by address.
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
        {"HRVRst", [](S& s) { return s.GetHRVRst()->GetSize(); }, &S::ClearHRVRst},
        {"HRVValidRst", [](S& s) { return s.GetHRVValidRst()->GetSize(); }, &S::ClearHRVValidRst},
        {"HRVAllTimeRst", [](S& s) { return s.GetHRVAllTimeRst()->GetSize(); }, &S::ClearHRVAllTimeRst},
        {"HRVDayTimeRst", [](S& s) { return s.GetHRVDayTimeRst()->GetSize(); }, &S::ClearHRVDayTimeRst},
        {"HRVNeightTimeRst", [](S& s) { return s.GetHRVNeightTimeRst()->GetSize(); }, &S::ClearHRVNeightTimeRst},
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

// A capacity result as the capacity runner stores it: the library's record and one anchor
// entry per NN interval.
SDCACResult CapacityResult(int halfWindow, int nnCount)
{
    SDCACResult result;
    // The values follow from the window, so a mix-up between windows shows: 5 gives capacity 2.5
    // and anchors of 5, while -5 gives -2.5 and anchors of -5.
    result.Result.capacity = 0.5f * halfWindow;
    result.Result.anchorCount = nnCount / 2;
    result.Anchors.assign(nnCount, halfWindow);
    return result;
}

// Puts every window's result into the capacity maps and junk into the alternans record.
void FillSpecialResults(CHolterDataManager& store, int nnCount)
{
    // Windows 5, 10, up to 40 make eight entries per map. Assigning through the key replaces an
    // existing result, so a second call still leaves eight.
    for (int L = 5; L <= 40; L += 5) {
        (*store.GetDCRst())[L] = CapacityResult(L, nnCount);
        (*store.GetACRst())[L] = CapacityResult(-L, nnCount);
    }
    // The arrays as a TWA runner allocates them: the store frees them with itself.
    out_twa_res& twa = *store.GetTwaOutRst();
    // Gives the record non-null array pointers, so that pointers carried over into a new store
    // would be noticed by AlternansRecordIsZero.
    holter_twa::AllocateArrays(twa);
    twa.Status = twa.BeatTotal = twa.AltMax = twa.Noise = 0x5A5A;
    twa.EvenExtreme = twa.OddMinimum = 0x5A5A;
}

// Compares field by field, which keeps padding bytes out of the result. A field added to the
// record must be added to one of the two lists by hand. Arrays only have to be null; their
// contents are not read.
bool AlternansRecordIsZero(const out_twa_res& t)
{
    const int64_t scalars[] = {t.Status,      t.Reserved0, t.BeatTotal, t.Episodes,   t.FirstPair, t.LastBeat,
                               t.Pairs,       t.TWindow,   t.AltMaxCopy, t.AltMaxIndex, t.AltMax,   t.AltMin,
                               t.AltMean,     t.AltSD,     t.Noise,     t.Reserved1,  t.TPeakMax,  t.TPeakMin,
                               t.EvenExtreme, t.OddMinimum};
    const void* arrays[] = {t.EvenLen, t.OddLen, t.EvenWave, t.OddWave, t.TPeak, t.BeatFlag, t.QrsStart, t.TEnd,
                            t.TPeakPos};
    for (int64_t value : scalars)
        if (value != 0)
            return false;
    for (const void* array : arrays)
        if (array != nullptr)
            return false;
    return true;
}

}  // namespace

TEST_F(StoreFixture, EachClearEmptiesOnlyItsOwnMember)
{
    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    for (const Member& cleared : Members()) {
        // Refilled in every round, because the round before emptied one member.
        FillEveryMember(store);
        (store.*cleared.clear)();
        for (const Member& member : Members()) {
            // Identity is decided by the row's address, which works because both loops walk the
            // same static vector.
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
    FillSpecialResults(*first, 100);
    // These two records are not in the table, so they get a non-zero value here and their own
    // check after the release.
    first->GetOverViewInfo()->Beats = 7;
    first->GetFCGRst()->PIH.Count = 3;

    CHolterDataManager::ReleaseDM();
    CHolterDataManager::ReleaseDM();  // twice is harmless
    // From here on the old pointer dangles. The new address is not compared with it, since the
    // allocator may hand out the same memory again; only the contents show that the store is new.
    CHolterDataManager& second = *CHolterDataManager::GetInstance();
    for (const Member& member : Members())
        EXPECT_EQ(member.size(second), 0) << member.name;
    EXPECT_EQ(second.GetOverViewInfo()->Beats, 0);
    EXPECT_EQ(second.GetFCGRst()->PIH.Count, 0);
    EXPECT_TRUE(second.GetDCRst()->empty());
    EXPECT_TRUE(second.GetACRst()->empty());
    EXPECT_TRUE(AlternansRecordIsZero(*second.GetTwaOutRst()));
    EXPECT_NE(CHolterDataManager::m_pCriticalSection, nullptr) << "the class lock outlives a release";
}

// The capacity results own their anchor arrays: a rerun that replaces them, a release of the
// store and a copy that outlives its source neither leak nor share them (the sanitizer build
// reports either fault).
TEST_F(StoreFixture, CapacityResultsOwnTheirAnchors)
{
    const int nnCount = 86400;  // about a day of NN intervals
    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    FillSpecialResults(store, nnCount);
    FillSpecialResults(store, nnCount);  // a rerun replaces every window's result

    // Copies the whole map and then clears the source. If the copy shared its anchors, the loop
    // below would read freed memory.
    HolterDCACMap kept = *store.GetDCRst();
    store.GetDCRst()->clear();
    ASSERT_EQ(kept.size(), 8u);
    for (const auto& [L, result] : kept) {
        // Exact comparison is fine here: halves of small integers have an exact float value, such
        // as 20 for window 40.
        EXPECT_EQ(result.Result.capacity, 0.5f * L);
        // Must stop the test on a wrong size, as front and back are undefined on an empty vector.
        ASSERT_EQ(result.Anchors.size(), static_cast<size_t>(nnCount));
        EXPECT_EQ(result.Anchors.front(), L);
        EXPECT_EQ(result.Anchors.back(), L);
    }
    EXPECT_EQ(store.GetACRst()->size(), 8u);
    // The copied map is still alive at this point and is destroyed after the store, so both orders
    // of destruction are covered.
    CHolterDataManager::ReleaseDM();  // frees the AC anchors still held
}

TEST_F(StoreFixture, FirstUseRacedFromEightThreadsCreatesOneStore)
{
    // The race needs a store that does not exist yet, which the release in SetUp provides.
    ExpectOneObjectFromRacedFirstUse(&CHolterDataManager::GetInstance, &CHolterDataManager::ReleaseDM);
}

TEST_F(StoreFixture, WithoutAnOpenCaseThePacePositionsStayEmpty)
{
    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    // A leftover position: the read must return 0 and also drop this value, not just add nothing.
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store reads it. It holds the three 32-bit values in the machine's byte order, 12 bytes with
    // no header.
    std::ofstream(folder / "P001.Pac", std::ios::binary).write(reinterpret_cast<const char*>(spikes), sizeof spikes);

    CPatientManager& open = *CPatientManager::GetPatientInInstance();
    // The patient manager is shared by the whole process, so its state is copied here and put back
    // at the end.
    const CPatientManager before = open;
    SRecordInfo record;
    open.GetRecordInfo(record);
    // Only the path matters: ECG.dat is never created, and the store has to find P001.Pac beside
    // it.
    record.DataFilePath = (folder / "ECG.dat").string();
    open.SetRecordInfo(record);

    CHolterDataManager& store = *CHolterDataManager::GetInstance();
    EXPECT_EQ(store.ReadPacePos(), 1);
    std::vector<int> read;
    int* value = nullptr;
    // GetAt ends the loop by returning false past the last element. Reading in index order also
    // checks that the file's order is kept.
    for (int i = 0; store.GetPacePos()->GetAt(i, nullptr, &value); ++i)
        read.push_back(*value);
    EXPECT_EQ(read, (std::vector<int>{100, 356, 612}));

    // The checks above use EXPECT, so a failed one still reaches this cleanup. An ASSERT would
    // return early and leave the case open for later tests.
    open = before;
    std::filesystem::remove_all(folder);
}
