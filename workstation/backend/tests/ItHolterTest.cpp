// The long-term module bridge: binding with and without the module, the rights it hands over,
// what it stores after a case was shown, blood-pressure files, and the recording rebuild.
#include <Workstation/ItHolter.h>

#include <Workstation/ItSession.h>
#include <Workstation/LoginUser.h>

#include "BackendTestSupport.h"

#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::StandIn;
using test::TempFolder;

// Records the bridge's requests by kind and answers as told.
class RecordingRequests final : public IHolterRequests {
public:
    std::vector<int> kinds;
    std::vector<int> permissions;
    std::vector<int> uploadAnswers;  // one per upload, in order; 0 when the list runs out
    std::u16string storedDiagnosis;
    std::u16string serverDiagnosis = u"Sinus rhythm";
    std::vector<int> shown;
    bool online = false;

    int GetResult(const std::u16string&, tagECGResult& result) override
    {
        kinds.push_back(kRequestGetResult);
        std::copy(serverDiagnosis.begin(), serverDiagnosis.end(), result.Diagnosis);
        result.Diagnosis[serverDiagnosis.size()] = u'\0';
        result.DiagnosisLength = static_cast<int32_t>(serverDiagnosis.size());
        return 0;
    }
    int ModifyDeviceSet(const std::u16string&, const tagDeviceSet&) override
    {
        kinds.push_back(kRequestModifyDeviceSet);
        return 0;
    }
    int SaveFile(const std::u16string&, int, const std::u16string&) override
    {
        const std::size_t index = uploads_++;
        kinds.push_back(kRequestSaveFile);
        return index < uploadAnswers.size() ? uploadAnswers[index] : 0;
    }
    // Online the session sends no long-term file.
    bool RefusesUpload(int fileType) override { return online && fileType >= 100 && fileType <= 107; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult& result, uint32_t) override
    {
        kinds.push_back(kRequestSaveResult);
        storedDiagnosis.assign(result.Diagnosis, static_cast<std::size_t>(result.DiagnosisLength));
        return 0;
    }
    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        kinds.push_back(kRequestAddCheck);
        return u"NEW";
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override
    {
        kinds.push_back(kRequestCollectComplete);
        return 0;
    }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult& result) override
    {
        kinds.push_back(kLocalConclusion);
        storedDiagnosis.assign(result.Diagnosis, static_cast<std::size_t>(result.DiagnosisLength));
        return 0;
    }
    int GetPermissionsList(int, std::vector<int>& list) override
    {
        list.insert(list.end(), permissions.begin(), permissions.end());
        return 0;
    }
    void ShowResult(int code) override { shown.push_back(code); }

    static constexpr int kLocalConclusion = -1;

private:
    std::size_t uploads_ = 0;
};

TEST(ItHolter, WithoutTheModuleEveryForwardAnswersItsAbsence)
{
    TempFolder empty;
    RecordingRequests requests;
    CItHolter bridge(empty.Path(), &requests);
    EXPECT_EQ(bridge.Module(), nullptr);
    int kind = 7;
    std::u16string path = u"kept";
    EXPECT_FALSE(bridge.FindRecorderDrive(&kind, &path));
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(path, u"kept");
    EXPECT_EQ(bridge.HolterCompression(u"a", u"b", 1), -1);
    EXPECT_EQ(bridge.HolterDecompression(u"a", u"b", 1), -1);
    EXPECT_EQ(bridge.HolterIsCompressComplete(u"a", u"b"), -1);
    EXPECT_EQ(bridge.HolterIsDecompressComplete(u"a", u"b"), -1);
    EXPECT_EQ(bridge.SetVerifyFlag(1, u""), 0);
    EXPECT_EQ(bridge.ExportAbpCases(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    HolterFileList files{{-1, u"", kHolterFileData, u"", u"", u"/x/a.DAT"}};
    EXPECT_EQ(bridge.OpenHolterCase(&checkList, &patient, &deviceSet, files), 0);
    EXPECT_TRUE(requests.kinds.empty()) << "nothing is sent without the module";
}

TEST(ItHolter, TheModuleBecomesAClientOfType1OnlyForRight1000001)
{
    struct Case {
        std::vector<int> permissions;
        int clientType;
    };
    const Case cases[] = {{{1000001}, 1}, {{1000002, 1000009}, 0}, {{}, 0}, {{5, 1000001, 7}, 1}};
    for (const Case& c : cases) {
        RecordingRequests requests;
        requests.permissions = c.permissions;
        StandIn().clientType = -1;
        CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
        ASSERT_NE(bridge.Module(), nullptr);
        EXPECT_EQ(StandIn().clientType, c.clientType);
    }
}

TEST(ItHolter, BloodPressureOperationsDoNothingButExportReachesTheModule)
{
    RecordingRequests requests;
    CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
    tagECGCheckList checkList{};
    checkList.State = 4;
    HolterFileList files;
    uint32_t flags = 9;
    std::u16string path = u"kept";
    EXPECT_EQ(bridge.NewAbpCase(&checkList, nullptr, nullptr, &flags, &path), 0);
    EXPECT_EQ(bridge.OpenAbpCase(files, &checkList, nullptr, nullptr, nullptr, &flags, nullptr), 0);
    EXPECT_EQ(bridge.ImportAbpCases(&flags, &path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(bridge.ShowAbpSettings(), 0);
    EXPECT_EQ(bridge.PrintAbpNotice(&flags, &path), 0);
    EXPECT_EQ(flags, 9u);
    EXPECT_EQ(path, u"kept");
    EXPECT_EQ(checkList.State, 4u);
    const int before = StandIn().exportAbpCalls;
    EXPECT_EQ(bridge.ExportAbpCases(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(StandIn().exportAbpCalls, before + 1);
}

TEST(ItHolter, ReleasesTheModuleObjectOnce)
{
    const int before = StandIn().releases;
    {
        RecordingRequests requests;
        CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
    }
    EXPECT_EQ(StandIn().releases, before + 1);
}

// What the bridge stores after the module showed the case.
TEST(ItHolter, OpeningACaseStoresWhatChanged)
{
    struct Case {
        const char* what;
        uint32_t flags;
        bool edit;
        std::u16string diagnosis;
        std::size_t files;
        std::vector<int> uploadAnswers;
        std::vector<int> kinds;  // after the result fetch
        bool online = false;
    };
    constexpr int L = RecordingRequests::kLocalConclusion;
    const Case cases[] = {
        {"unchanged diagnosis: no result", 0, false, u"", 2, {}, {9, 9}},
        {"same text written back: no result", 0, true, u"Sinus rhythm", 1, {}, {9}},
        {"flag 0x10 sends the set-up", 0x10, false, u"", 1, {}, {28, 9}},
        {"flag 0x01 sends the set-up", 0x01, false, u"", 1, {}, {28, 9}},
        {"other flags do not", 0x02, false, u"", 1, {}, {9}},
        {"changed diagnosis goes to the server", 0, true, u"Atrial fibrillation", 2, {0, 0}, {9, 9, 7}},
        {"an edit of the same length counts", 0, true, u"Sinus RHYTHM", 1, {0}, {9, 7}},
        {"a failing last upload keeps it locally", 0, true, u"AF", 2, {0, 1}, {9, 9, L}},
        {"an earlier failure does not", 0, true, u"AF", 2, {1, 0}, {9, 9, 7}},
        {"no files: kept locally", 0, true, u"AF", 0, {}, {L}},
        {"online the long-term files are not sent, and that is no failure", 0, true, u"AF", 2, {}, {7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRequests requests;
        requests.uploadAnswers = c.uploadAnswers;
        requests.online = c.online;
        CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
        StandIn().flags = c.flags;
        StandIn().editDiagnosis = c.edit;
        StandIn().diagnosis = c.diagnosis;
        StandIn().verifyFlag = -1;
        tagECGCheckList checkList{};
        std::copy_n(u"APP1", 4, checkList.ApplicationId);
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        HolterFileList files(c.files, tagFileInfo{-1, u"", kHolterFileData, u"", u"", u"/x/APP1.DAT"});
        requests.kinds.clear();
        EXPECT_EQ(bridge.OpenHolterCase(&checkList, &patient, &deviceSet, files), 0);
        ASSERT_FALSE(requests.kinds.empty());
        EXPECT_EQ(requests.kinds.front(), kRequestGetResult);
        EXPECT_EQ(std::vector<int>(requests.kinds.begin() + 1, requests.kinds.end()), c.kinds);
        EXPECT_EQ(StandIn().verifyFlag, 1);
        const bool stored = !c.kinds.empty() && (c.kinds.back() == 7 || c.kinds.back() == L);
        if (stored) {
            EXPECT_EQ(requests.storedDiagnosis, c.diagnosis);
        }
        EXPECT_EQ(requests.shown.size(), !c.kinds.empty() && c.kinds.back() == 7 ? 1u : 0u);
    }
    StandIn() = StandInHolterState{};
}

TEST(ItHolter, SavesBloodPressureFilesOnlyOfItsTypesAndIntoTheCaseFolder)
{
    TempFolder work;
    RecordingRequests requests;
    CItHolter bridge(work.Path() / "no-module", &requests);
    bridge.SetWorkFolder(work.Path());
    const uint8_t bytes[] = {1, 2, 0, 255};
    struct Case {
        const char16_t* id;
        int type;
        int result;
        const char* file;  // relative to the work folder, or null
    };
    const Case cases[] = {
        {u"A1", 200, 0, "Abp Files/A1/A1.rep"},
        {u"A1", 201, 0, "Abp Files/A1/A1.abp"},
        {u"A1", 202, 0, "Abp Files/A1/A1.result"},
        {u"A2", 203, 1, nullptr},
        {u"../A3", 200, 1, nullptr},
        {u"A\\4", 200, 1, nullptr},
        {u"..", 200, 1, nullptr},
        {u"", 200, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.id) + " " + std::to_string(c.type));
        std::u16string path;
        EXPECT_EQ(bridge.SaveAbpFile(c.id, c.type, bytes, sizeof bytes, &path), c.result);
        if (c.file != nullptr) {
            EXPECT_EQ(fs::path(platform::Utf16ToUtf8(path)), work.Path() / c.file);
            EXPECT_EQ(ReadAll(work.Path() / c.file), std::string("\x01\x02\x00\xff", 4));
        } else {
            EXPECT_TRUE(path.empty());
        }
    }
    EXPECT_FALSE(fs::exists(work.Path() / "Abp Files" / "A2"));
    EXPECT_FALSE(fs::exists(work.Path() / "A3"));
    EXPECT_FALSE(fs::exists(work.Path() / "Abp Files" / "A3"));
}

// ---- recording rebuild ----

class RebuildTest : public ::testing::Test {
protected:
    RecordingRequests requests;
    CItHolter bridge{HOLTER_STANDIN_FOLDER, &requests};
    TempFolder work;

    fs::path CaseFile(const char* id, const char* extension) const
    {
        return work.Path() / "Holter File" / id / (std::string(id) + extension);
    }
    void WriteCard(const char* id, const std::vector<int16_t>& samples) const
    {
        fs::create_directories(CaseFile(id, ".SD").parent_path());
        std::ofstream out(CaseFile(id, ".SD"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    }
    std::vector<int16_t> ReadRecording(const char* id) const
    {
        const std::string bytes = ReadAll(CaseFile(id, ".DAT"));
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
};

TEST_F(RebuildTest, TwelveLeadsAtTwiceTheCardRateDeriveLimbLeadsAndInterpolate)
{
    // Three card frames: I, II, V1..V6.
    const std::vector<int16_t> card = {100, 300, 1, 2, 3, 4, 5, 6,     //
                                       -3, 1, 11, 12, 13, 14, 15, 16,  //
                                       -100, 100, 0, 0, 0, 0, 0, -7};
    WriteCard("C12", card);
    ASSERT_EQ(bridge.RebuildHolterDataFile(1, 12, 128, work.Path(), u"C12"), 1);
    const std::vector<int16_t> out = ReadRecording("C12");
    const std::size_t block = 128 * 1200 * 2;  // output frames of one block
    ASSERT_EQ(out.size(), block * 12) << "one whole output block";
    auto frame = [&](std::size_t n) { return std::vector<int16_t>(out.begin() + n * 12, out.begin() + n * 12 + 12); };
    EXPECT_EQ(frame(0), (std::vector<int16_t>{100, 300, 200, -200, -50, 250, 1, 2, 3, 4, 5, 6}));
    // I=-3, II=1: III 4, aVR -((-2)/2) = 1, aVL -3 - 0 = -3, aVF 1 - (-1) = 2 (division toward zero).
    EXPECT_EQ(frame(2), (std::vector<int16_t>{-3, 1, 4, 1, -3, 2, 11, 12, 13, 14, 15, 16}));
    // Between: previous + (current - previous) / 2, per channel of the recording.
    EXPECT_EQ(frame(1), (std::vector<int16_t>{49, 151, 102, -100, -27, 126, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(frame(4), (std::vector<int16_t>{-100, 100, 200, 0, -150, 150, 0, 0, 0, 0, 0, -7}));
    EXPECT_EQ(frame(3)[0], -51);
    EXPECT_EQ(frame(3)[11], 5);  // 16 + (-23 / 2) = 16 - 11
    for (std::size_t n = 5; n < block; n += 4099)
        EXPECT_EQ(frame(n), std::vector<int16_t>(12, 0)) << n;
    EXPECT_EQ(frame(block - 1), std::vector<int16_t>(12, 0));
}

TEST_F(RebuildTest, BlocksStartAfreshAndEndWithUnfilledFrames)
{
    // Rate 256 (f = 4), 3 leads: one full block of 307200 card frames and one more frame.
    const std::size_t blockIn = 256 * 1200;
    std::vector<int16_t> card;
    card.reserve((blockIn + 1) * 3);
    for (std::size_t k = 0; k <= blockIn; ++k) {
        const auto v = static_cast<int16_t>(k % 1000);
        card.insert(card.end(), {v, static_cast<int16_t>(-v), 7});
    }
    WriteCard("C3", card);
    ASSERT_EQ(bridge.RebuildHolterDataFile(1, 3, 256, work.Path(), u"C3"), 1);
    const std::vector<int16_t> out = ReadRecording("C3");
    const std::size_t blockOut = blockIn * 4;
    ASSERT_EQ(out.size(), 2 * blockOut * 3) << "a short last block is still a whole block";
    auto at = [&](std::size_t frame, int channel) { return out[frame * 3 + static_cast<std::size_t>(channel)]; };
    EXPECT_EQ(at(4, 0), 1);
    EXPECT_EQ(at(5, 0), 1);  // 1 + 1 * ((2 - 1) / 4)
    EXPECT_EQ(at(4 * 999, 1), -999);
    EXPECT_EQ(at(4 * 1000 - 1, 0), 999 - 249 * 3 + 0);  // 999 + 3 * ((0 - 999) / 4)
    EXPECT_EQ(at(4 * 1000, 2), 7);
    // The last card frame of a block is followed by 3 frames of 0, and the next block does not
    // interpolate from it.
    const std::size_t last = (blockIn - 1) * 4;
    EXPECT_EQ(at(last, 2), 7);
    for (std::size_t n = last + 1; n < blockOut; ++n)
        EXPECT_EQ(at(n, 2), 0) << n;
    EXPECT_EQ(at(blockOut, 0), static_cast<int16_t>(blockIn % 1000));
    EXPECT_EQ(at(blockOut, 2), 7);
    EXPECT_EQ(at(blockOut + 1, 2), 0);
}

TEST_F(RebuildTest, RefusesWhatItCannotRebuild)
{
    WriteCard("OK", std::vector<int16_t>(16, 5));
    struct Case {
        const char* what;
        int rate;
        const char16_t* id;
    };
    const Case cases[] = {{"rate below 64", 32, u"OK"},
                          {"rate 0", 0, u"OK"},
                          {"negative rate", -128, u"OK"},
                          {"missing card image", 128, u"NONE"},
                          {"empty id", 128, u""},
                          {"id with a separator", 128, u"../OK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bridge.RebuildHolterDataFile(1, 12, c.rate, work.Path(), c.id), 0);
    }
    EXPECT_FALSE(fs::exists(CaseFile("OK", ".DAT")));
    TempFolder empty;
    CItHolter without(empty.Path(), &requests);
    EXPECT_EQ(without.RebuildHolterDataFile(1, 12, 128, work.Path(), u"OK"), 0);
    EXPECT_EQ(bridge.RebuildHolterDataFile(1, 12, 64, work.Path(), u"OK"), 1);
}

}  // namespace
}  // namespace workstation
