// Result files of the two older versions, built from their record tables by make_old_rst.py.
#include "RstTestSupport.h"

#include <HolterEngine/HolterDataGetSingleton.h>

using namespace rst_test;

namespace {

class RstOlderVersions : public CaseDay {
protected:
    void UseFixture(const char* name)
    {
        std::filesystem::copy_file(std::filesystem::path(HOLTERVIEW_FIXTURES) / name, Rst(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(RstOlderVersions, Version1BeatsTakeTheStoredLeadAndConvertedTemplates)
{
    UseFixture("v1.rst");
    STIBHourInfo kept;
    kept.Position = 42;
    store->GetTIBHourInfo()->Add(kept);
    CEnvSingleton::Instance()->SaveUserDefEvtTmp(7, "Kept(U7)");
    CEnvSingleton::NameMap before;
    CEnvSingleton::Instance()->GetUserDefCustomEvent(before);
    CHolterDataGetSingleton::GetInstance()->SetRstFileVersion(RST_FILE_VERSION_NONE);

    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    EXPECT_EQ(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion(), 1);
    tagDecResult* first = nullptr;
    tagDecResult* second = nullptr;
    ASSERT_TRUE(store->GetQrsRst()->FindKey(500, &first));
    ASSERT_TRUE(store->GetQrsRst()->FindKey(800, &second));
    EXPECT_EQ(first->Channel, 3);  // the low byte of the stored first lead
    EXPECT_EQ(second->Channel, 3);
    EXPECT_EQ(first->TemplateType, 6);   // algorithm class 3
    EXPECT_EQ(second->TemplateType, 3);  // algorithm class 8
    EXPECT_EQ(first->STLevel[11], 12);
    EXPECT_EQ(first->STSlope[0], 0);
    EXPECT_EQ(first->QTd, 30);
    // Origins are read: one analysed and one user-deleted event.
    EXPECT_EQ(store->GetEventRst()->GetSize(), 1);
    EXPECT_EQ(store->GetUserDelEventRst()->GetSize(), 1);
    // The minute: its ST levels unwidened, its second array at the defaults.
    SHRInfo* minute = nullptr;
    ASSERT_TRUE(store->GetMinHRInfo()->GetAt(0, nullptr, &minute));
    EXPECT_EQ(minute->MaxHR, 95);
    EXPECT_EQ(minute->STLevel[11], -11);
    EXPECT_EQ(minute->MeanQTd, 25);
    EXPECT_EQ(minute->STSlope[0], 0);
    // What version 1 does not store keeps its contents.
    ASSERT_EQ(store->GetTIBHourInfo()->GetSize(), 1);
    CEnvSingleton::NameMap names;
    CEnvSingleton::Instance()->GetUserDefCustomEvent(names);
    EXPECT_EQ(names, before);
    EXPECT_EQ(names[7], "Kept(U7)");
    // Settings beyond the first three fields of the analysis group take their defaults.
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    EXPECT_EQ(ana.BeginSample, -1);
    SCfgArrhythmia arr;
    CEnvSingleton::Instance()->GetCfgArrhythmia(arr);
    EXPECT_EQ(arr.BradBeatCnt, 8);
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    EXPECT_EQ(st.Down, -1.5f);
}

TEST_F(RstOlderVersions, Version0PutsEveryEventWithTheAnalysedOnesAndKeeps26TibHours)
{
    UseFixture("v0.rst");
    CHolterDataGetSingleton::GetInstance()->SetRstFileVersion(RST_FILE_VERSION_NONE);
    CHolterVectorData<SEvent> deleted;
    deleted.Add(SEvent{});
    store->GetUserDelEventRst()->AddKey(11, deleted);

    for (int read = 0; read < 2; ++read)
        ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    EXPECT_EQ(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion(), RST_FILE_VERSION_NONE);
    EXPECT_EQ(store->GetTIBHourInfo()->GetSize(), 26);
    STIBHourInfo* hour = nullptr;
    ASSERT_TRUE(store->GetTIBHourInfo()->GetAt(25, nullptr, &hour));
    EXPECT_EQ(hour->Position, 0);
    EXPECT_EQ(hour->Burden[11], 2511);
    tagDecResult* beat = nullptr;
    ASSERT_TRUE(store->GetQrsRst()->FindKey(500, &beat));
    EXPECT_EQ(beat->Channel, 0);
    EXPECT_EQ(beat->TemplateType, 2);
    // The template tables were rebuilt from the beats.
    EXPECT_TRUE(store->GetTemplateClassify()->HasKey(2));
    // The user-deleted origin is not read; the user lists stay as they were.
    CHolterVectorData<SPVCEvent>* events = nullptr;
    ASSERT_TRUE(store->GetEventRst()->FindKey(10, &events));
    SPVCEvent* event = nullptr;
    ASSERT_TRUE(events->GetAt(0, nullptr, &event));
    EXPECT_EQ(event->HeartRate, 0);  // channels are not read
    EXPECT_EQ(store->GetUserDelEventRst()->GetSize(), 1);
    EXPECT_TRUE(store->GetUserDelEventRst()->HasKey(11));
}

TEST_F(RstOlderVersions, CutFilesOfBothVersionsReadNothing)
{
    for (const char* name : {"v1.rst", "v0.rst"}) {
        const std::vector<uint8_t> whole = ReadBytes(std::filesystem::path(HOLTERVIEW_FIXTURES) / name);
        // Inside the header, after the first beat, inside the last block and one byte short.
        for (size_t cut : {size_t{200}, size_t{384 + 64}, whole.size() - 100, whole.size() - 1}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            FillEverything();
            WriteBytes(Rst(), std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
            EXPECT_EQ(service->ReadRstFromFile(), kRstReadNothing);
            EXPECT_EQ(StoredRecords(), 0);
        }
    }
}

}  // namespace
