// The result file of a case day: its fixed size when empty, a byte-identical round trip of a
// fixture with every container filled, the beat arrangement, the settings encodings, the
// custom-name tables, the beat file saved while editing, and files cut short or lying about
// their counts.
#include "RstTestSupport.h"

#include <HolterServices/RstLayout.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>

#include <numeric>

using namespace rst_test;
using namespace holter_view;

namespace {

constexpr size_t kEmptyFileBytes = 384 + 328 + 2 * 410604;

class RstFile : public CaseDay {};

TEST_F(RstFile, EmptyAnalysisWritesHeaderSummaryAndTwoEmptyNameTables)
{
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    const std::vector<uint8_t> bytes = ReadBytes(Rst());
    ASSERT_EQ(bytes.size(), kEmptyFileBytes);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_TRUE(std::all_of(bytes.begin() + 166, bytes.begin() + 384, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + 384, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(std::filesystem::exists(RstOrg()));
}

TEST_F(RstFile, FilledFixtureWritesReadsAndWritesTheSameBytes)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    const std::vector<uint8_t> first = ReadBytes(Rst());
    EXPECT_EQ(first, ReadBytes(RstOrg()));
    // Counts: 3 beats, 2 + 1 + 1 events with the user lists, the ST events of two channels ...
    const int32_t counts[13] = {3, 5, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(I32At(first, 256 + 4 * static_cast<size_t>(i)), counts[i]) << "count " << i;

    ClearStore();
    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    // The event that was analysed and deleted by the user came back into both lists.
    CHolterVectorData<SPVCEvent>* analysed = nullptr;
    CHolterVectorData<SEvent>* deleted = nullptr;
    ASSERT_TRUE(store->GetEventRst()->FindKey(10, &analysed));
    ASSERT_TRUE(store->GetUserDelEventRst()->FindKey(10, &deleted));
    EXPECT_EQ(analysed->GetSize(), 2);
    EXPECT_EQ(deleted->GetSize(), 1);
    // A strip comes back with an empty text and the layout defaults.
    CHolterVectorData<SSegment>* strips = nullptr;
    SSegment* strip = nullptr;
    ASSERT_TRUE(store->GetSementRst()->FindKey(10, &strips));
    ASSERT_TRUE(strips->GetAt(0, nullptr, &strip));
    EXPECT_EQ(strip->LayoutWord, 2);
    EXPECT_EQ(strip->LayoutValue1, 10);
    EXPECT_EQ(strip->LayoutValue2, 8);
    EXPECT_EQ(strip->ExactPosition, 1);

    // The template classes are not stored: the case opener rebuilds them from the beats.
    CHolterTemplateStatistics templates;
    templates.InitParam();
    templates.TemplateClasssify();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    const std::vector<uint8_t> second = ReadBytes(Rst());
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "byte " << i;
}

TEST(RstLayout, BeatRecordRearrangesTheBeatBytes)
{
    uint8_t source[84];
    std::iota(source, source + 84, 0);
    tagDecResult beat;
    std::memcpy(&beat, source, sizeof beat);
    std::vector<uint8_t> out;
    ByteWriter writer(out);
    Put(writer, ToRstBeat(beat));
    ASSERT_EQ(out.size(), 216u);
    // {offset in the record, first byte of the beat, length}
    const int table[][3] = {{0, 0, 4},   {4, 4, 4},   {8, 16, 4},  {12, 8, 4},  {16, 12, 4}, {20, 36, 16},
                            {36, 52, 8}, {44, 24, 4}, {48, 28, 4}, {52, 32, 4}, {56, 20, 1}, {64, 60, 16},
                            {80, 76, 8}};
    for (const auto& row : table)
        for (int k = 0; k < row[2]; ++k)
            EXPECT_EQ(out[static_cast<size_t>(row[0] + k)], row[1] + k) << "record byte " << row[0] + k;
    EXPECT_TRUE(std::all_of(out.begin() + 57, out.begin() + 64, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(out.begin() + 88, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(RstFile, SettingsAreStoredInTheirUnitsAndReadBack)
{
    SCfgST st;
    st.Down = -1.25f;
    st.Up = 0.29f;      // 29 hundredths in single precision (28 if taken in double)
    st.ThirdPoint = 150;
    CEnvSingleton::Instance()->SetCfgST(st);
    SCfgHRV hrv;
    hrv.VLF = 0.04f;
    CEnvSingleton::Instance()->SetCfgHRV(hrv);
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    std::vector<uint8_t> bytes = ReadBytes(Rst());
    EXPECT_EQ(I32At(bytes, 2 + 52), -125);
    EXPECT_EQ(I32At(bytes, 2 + 56), 29);
    EXPECT_EQ(I32At(bytes, 2 + 144), 150);
    float vlf = 0;
    std::memcpy(&vlf, bytes.data() + 2 + 92, 4);
    EXPECT_EQ(vlf, 0.04f);

    // A result is needed for the settings to be taken back: one minute record.
    PutI32At(bytes, 256 + 40, 1);
    bytes.insert(bytes.begin() + 384, 304, 0);
    WriteBytes(Rst(), bytes);
    CEnvSingleton::Instance()->SetCfgST(SCfgST{});
    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    SCfgST back;
    CEnvSingleton::Instance()->GetCfgST(back);
    EXPECT_EQ(back.Down, -1.25f);
    EXPECT_EQ(back.Up, 0.29f);
    EXPECT_EQ(back.ThirdPoint, 100);
    EXPECT_EQ(store->GetMinHRInfo()->GetSize(), 1);
}

TEST_F(RstFile, NameTablesHoldTheCustomNamesTheCaseUses)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    const std::vector<uint8_t> bytes = ReadBytes(Rst());
    const size_t templates = bytes.size() - 2 * 410604;
    const size_t events = bytes.size() - 410604;
    // Template class 19 (key 1) is used and named; class 17 is built in; key 99 is not used.
    EXPECT_EQ(I32At(bytes, templates), 1);
    EXPECT_EQ(bytes[templates + 4], 1);
    EXPECT_EQ(bytes[templates + 1004], 'F');
    // Event type 203 is stored under key 3; the named type 204 does not occur.
    EXPECT_EQ(I32At(bytes, events), 1);
    EXPECT_EQ(bytes[events + 4], 3);
    EXPECT_EQ(bytes[events + 1004], 'F');
    EXPECT_EQ(bytes[events + 1006], 'a');
}

TEST_F(RstFile, BeatsSavedWhileEditingWinOverTheStoredBeats)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    // The beat file beside the data file: a count, then whole 84-byte beats.
    tagDecResult edited;
    edited.R = 777;
    edited.TemplateType = 1;
    std::vector<uint8_t> temp(4 + sizeof edited);
    PutI32At(temp, 0, 1);
    std::memcpy(temp.data() + 4, &edited, sizeof edited);
    WriteBytes(folder / "x_1.QRS", temp);
    ClearStore();
    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    ASSERT_EQ(store->GetQrsRst()->GetSize(), 1);
    EXPECT_TRUE(store->GetQrsRst()->HasKey(777));
    EXPECT_EQ(store->GetEventRst()->GetSize(), 2);
}

// Files that give no results leave every container empty, whatever the previous case left.
TEST_F(RstFile, ShortLyingOrEmptyFilesLeaveEmptyContainers)
{
    FillEverything();
    ASSERT_TRUE(service->WriteRstToFileV2_1(false));
    const std::vector<uint8_t> whole = ReadBytes(Rst());
    std::vector<size_t> cuts = {0, 1, 2, 100, 255, 256, 300, 383, 384};
    size_t offset = 384;
    for (int i = 0; i < 13; ++i) {
        offset += static_cast<size_t>(I32At(whole, 256 + 4 * static_cast<size_t>(i))) * kRstRecordBytes[i];
        cuts.push_back(offset);      // a block boundary
        cuts.push_back(offset - 3);  // inside the block's last record
    }
    cuts.push_back(offset + 328);
    cuts.push_back(whole.size() - 410604);
    cuts.push_back(whole.size() - 1);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    for (size_t cut : cuts)
        cases.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    std::vector<uint8_t> lying = whole;
    PutI32At(lying, 256, 100000);  // beats beyond the file
    cases.emplace_back("beat count beyond the file", lying);
    lying = whole;
    PutI32At(lying, 256 + 4, -1);
    cases.emplace_back("negative event count", lying);
    lying = whole;
    PutI32At(lying, whole.size() - 410604, 201);
    cases.emplace_back("name table of 201 entries", lying);
    std::vector<uint8_t> onlyDiary(kEmptyFileBytes, 0);
    onlyDiary[0] = 2;
    PutI32At(onlyDiary, 256 + 32, 1);
    PutI32At(onlyDiary, 256 + 44, 1);
    onlyDiary.insert(onlyDiary.begin() + 384, 16 + 212, 0);
    cases.emplace_back("only diary events and TIB hours", onlyDiary);
    std::vector<uint8_t> version3 = whole;
    version3[0] = 3;
    cases.emplace_back("version word 3", version3);

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ClearStore();
        FillEverything();
        WriteBytes(Rst(), bytes);
        int finals = 0;
        service->SetProgressFnCallBack([](void* record) -> long {
            auto* progress = static_cast<SHolterProgress*>(record);
            if (*progress->State == kHolterStepFinished)
                ++*static_cast<int*>(progress->Context);
            return 0;
        });
        service->SetProgressOwner(&finals);
        CHolterDataGetSingleton::GetInstance()->SetRstFileVersion(static_cast<ERstFileVersion>(2));
        EXPECT_EQ(service->ReadRstFromFile(), kRstReadNothing);
        if (bytes.size() < 2 || bytes[0] != 2) {  // no version read: the previous case's is not kept
            EXPECT_EQ(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion(), RST_FILE_VERSION_NONE);
        }
        service->SetProgressFnCallBack(nullptr);
        EXPECT_EQ(StoredRecords(), 0);
        EXPECT_EQ(finals, 1);
    }
}

}  // namespace
