// The long-term module bridge: binding with and without the module, the rights it hands over,
// what it stores after a case was shown, blood-pressure files, and the recording rebuild.
#include <WorkstationBackend/ItHolter.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCommon/LoginUser.h>

#include "BackendTestSupport.h"

#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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
    // Calls in the order they came. RefusesUpload, GetPermissionsList and ShowResult leave no
    // entry here, so an empty list still allows the bridge to have asked for its rights.
    std::vector<int> kinds;
    std::vector<int> permissions;
    std::vector<int> uploadAnswers;  // one per upload, in order; 0 when the list runs out
    // Written by SaveResult and by SaveLocalConclusion alike, so the text alone does not tell
    // where a diagnosis went; the entry in kinds does.
    std::u16string storedDiagnosis;
    // GetResult hands this out as the diagnosis on the server. A case counts as changed when the
    // module leaves a text other than this one.
    std::u16string serverDiagnosis = u"Sinus rhythm";
    std::vector<int> shown;
    // Switches RefusesUpload on for the file types 100 to 107, both ends included; type 99 or 108
    // would still be accepted.
    bool online = false;

    int GetResult(const std::u16string&, tagECGResult& result) override
    {
        kinds.push_back(kRequestGetResult);
        // Copies into the buffer the caller put in result.Diagnosis, which needs room for the text
        // and its terminator. "Sinus rhythm" fills units 0 to 11, the terminator goes to unit 12
        // and the length is 12, without the terminator.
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
        // Counts uploads over the whole life of the object. Clearing kinds does not restart it, so
        // a test that clears kinds halfway goes on reading uploadAnswers where it stopped.
        const std::size_t index = uploads_++;
        kinds.push_back(kRequestSaveFile);
        return index < uploadAnswers.size() ? uploadAnswers[index] : 0;
    }
    // Online the session sends no long-term file.
    bool RefusesUpload(int fileType) override { return online && fileType >= 100 && fileType <= 107; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult& result, uint32_t) override
    {
        kinds.push_back(kRequestSaveResult);
        // Takes exactly DiagnosisLength units and does not look for a terminator, so the bridge
        // must pass a length that matches the edited text.
        storedDiagnosis.assign(result.Diagnosis, static_cast<std::size_t>(result.DiagnosisLength));
        return 0;
    }
    std::u16string AddCheck(const tagECGCheckList& checkList, const tagECGPatient&, const tagDeviceSet& deviceSet,
                            uint32_t fieldFlags) override
    {
        kinds.push_back(kRequestAddCheck);
        registered.push_back(checkList);
        registeredSets.push_back(deviceSet);
        registeredFlags.push_back(fieldFlags);
        // The record was pushed just above, so the first registration reads newIds[0]. The
        // position comes from the size of registered: clearing that list makes the ids start again
        // from the front.
        const std::size_t index = registered.size() - 1;
        return index < newIds.size() ? newIds[index] : u"NEW";
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override
    {
        kinds.push_back(kRequestCollectComplete);
        return 0;
    }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult& result) override
    {
        // Noted under a marker of its own, so that a conclusion kept locally can be told from one
        // sent with kRequestSaveResult.
        kinds.push_back(kLocalConclusion);
        storedDiagnosis.assign(result.Diagnosis, static_cast<std::size_t>(result.DiagnosisLength));
        return 0;
    }
    int GetPermissionsList(int, std::vector<int>& list) override
    {
        // Appends to the caller's list and leaves no entry in kinds.
        list.insert(list.end(), permissions.begin(), permissions.end());
        return 0;
    }
    void ShowResult(int code) override { shown.push_back(code); }
    int GetFileList(const std::u16string&, std::vector<tagFileList>& files) override
    {
        kinds.push_back(kRequestGetFileList);
        files.insert(files.end(), listed.begin(), listed.end());
        return 0;
    }
    int GetFile(int fileId, int, int, const std::u16string&, std::u16string& outputPath) override
    {
        kinds.push_back(kRequestGetFile);
        // Builds the path from the file id alone and creates no file: id 42 becomes /downloads/42.
        // Tests can therefore recognise which download ended up in which entry, but cannot read
        // it.
        outputPath = u"/downloads/" + platform::Utf8ToUtf16(std::to_string(fileId));
        return 0;
    }

    // Registrations: the records and flags sent, and the ids answered in order ("NEW" after).
    std::vector<std::u16string> newIds;
    // Its size also picks the next id in AddCheck, so this list and newIds have to be reset
    // together.
    std::vector<tagECGCheckList> registered;
    std::vector<tagDeviceSet> registeredSets;
    std::vector<uint32_t> registeredFlags;
    std::vector<tagFileList> listed;  // every examination's files

    static constexpr int kLocalConclusion = -1;

private:
    // Index of the next answer in uploadAnswers.
    std::size_t uploads_ = 0;
};

// Two kinds of answer stand for the absent module: -1 from the compression calls and 0 or false
// from the others. Callers that test for success have to know which one they get.
TEST(ItHolter, WithoutTheModuleEveryForwardAnswersItsAbsence)
{
    TempFolder empty;
    RecordingRequests requests;
    CItHolter bridge(empty.Path(), &requests);
    EXPECT_EQ(bridge.Module(), nullptr);
    // Start values that the bridge would not produce by itself. Finding them unchanged afterwards
    // shows that the call left its output arguments alone.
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
    // One file is passed so that an upload, if the bridge tried one without the module, would show
    // up in kinds.
    HolterFileList files{{-1, u"", kHolterFileData, u"", u"", u"/x/a.DAT"}};
    EXPECT_EQ(bridge.OpenHolterCase(&checkList, &patient, &deviceSet, files), 0);
    EXPECT_TRUE(requests.kinds.empty()) << "nothing is sent without the module";
}

// The client type depends on whether 1000001 is somewhere in the list. Its position does not
// matter, as {5, 1000001, 7} shows, and the neighbouring 1000002 does not count.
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

#ifdef HOLTER_MODULE_IN_PROGRAM_FOLDER
// The program's bridge opens the real long-term module from the program folder, as the started
// workstation does; the module starts up and is released again with the bridge.
TEST(ItHolter, TheProgramFolderHoldsTheLongTermModule)
{
    RecordingRequests requests;
    CItHolter bridge({}, &requests);
    EXPECT_NE(bridge.Module(), nullptr);
}
#endif

TEST(ItHolter, ReleasesTheModuleObjectOnce)
{
    const int before = StandIn().releases;
    {
        // Declared before the bridge and so destroyed after it: the bridge holds a pointer to this
        // object until its own destructor has run. The inner block ends the bridge before the
        // counter is read.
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
    // Short name that keeps the table below readable.
    constexpr int L = RecordingRequests::kLocalConclusion;
    // In the kinds column 28 is the device set-up, 9 a file upload and 7 the result. The set-up
    // goes first, then the files, then the diagnosis. Only the last upload decides where the
    // diagnosis goes: answers {0, 1} keep it locally, {1, 0} send it to the server.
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
        // A new object for each row, because the upload counter has to start at 0 for
        // uploadAnswers to line up with the files.
        RecordingRequests requests;
        requests.uploadAnswers = c.uploadAnswers;
        requests.online = c.online;
        CItHolter bridge(HOLTER_STANDIN_FOLDER, &requests);
        StandIn().flags = c.flags;
        StandIn().editDiagnosis = c.edit;
        StandIn().diagnosis = c.diagnosis;
        // A start value other than the 1 expected below, so that the check proves the bridge set
        // the flag during this call.
        StandIn().verifyFlag = -1;
        tagECGCheckList checkList{};
        // Copies four units without a terminator; the braces above have zeroed the record, so the
        // id still ends properly.
        std::copy_n(u"APP1", 4, checkList.ApplicationId);
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        // The same entry repeated, so the list length alone sets the number of uploads. The path
        // need not exist because the requests object never opens it.
        HolterFileList files(c.files, tagFileInfo{-1, u"", kHolterFileData, u"", u"", u"/x/APP1.DAT"});
        // Drops whatever was logged while the bridge was being built, so that the first entry
        // belongs to the opening.
        requests.kinds.clear();
        EXPECT_EQ(bridge.OpenHolterCase(&checkList, &patient, &deviceSet, files), 0);
        // Has to stop the test here: front() and begin() + 1 below are undefined on an empty list.
        ASSERT_FALSE(requests.kinds.empty());
        // The server's diagnosis is fetched before the module shows the case, as the later
        // comparison needs the text from before the edit.
        EXPECT_EQ(requests.kinds.front(), kRequestGetResult);
        EXPECT_EQ(std::vector<int>(requests.kinds.begin() + 1, requests.kinds.end()), c.kinds);
        EXPECT_EQ(StandIn().verifyFlag, 1);
        // Rows that end with 9 or 28 store no diagnosis, so there is no text to compare for them.
        const bool stored = !c.kinds.empty() && (c.kinds.back() == 7 || c.kinds.back() == L);
        if (stored) {
            EXPECT_EQ(requests.storedDiagnosis, c.diagnosis);
        }
        // The user is told a result code once when the diagnosis was sent to the server, and not
        // at all when it was kept locally or did not change.
        EXPECT_EQ(requests.shown.size(), !c.kinds.empty() && c.kinds.back() == 7 ? 1u : 0u);
    }
    StandIn() = StandInHolterState{};
}

TEST(ItHolter, SavesBloodPressureFilesOnlyOfItsTypesAndIntoTheCaseFolder)
{
    TempFolder work;
    RecordingRequests requests;
    // This folder does not exist, so the bridge runs without a module. Saving blood-pressure files
    // works all the same, as it needs just the work folder.
    CItHolter bridge(work.Path() / "no-module", &requests);
    bridge.SetWorkFolder(work.Path());
    // The zero in the middle would cut the file short if it were written as text, and 255 would
    // show a sign or encoding mistake.
    const uint8_t bytes[] = {1, 2, 0, 255};
    struct Case {
        const char16_t* id;
        int type;
        int result;
        const char* file;  // relative to the work folder, or null
    };
    // The type picks the extension: 200 gives .rep, 201 .abp and 202 .result, while 203 is
    // refused. An id becomes a folder name, so an empty one, "..", and ids with a slash or
    // backslash are refused as well.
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
            // The length is given explicitly because the expected bytes contain a zero, at which a
            // plain literal would end.
            EXPECT_EQ(ReadAll(work.Path() / c.file), std::string("\x01\x02\x00\xff", 4));
        } else {
            EXPECT_TRUE(path.empty());
        }
    }
    // A refusal must leave nothing behind, not even an empty folder. The id "../A3" would lead
    // from "Abp Files" to A3 directly in the work folder, so both places are looked at.
    EXPECT_FALSE(fs::exists(work.Path() / "Abp Files" / "A2"));
    EXPECT_FALSE(fs::exists(work.Path() / "A3"));
    EXPECT_FALSE(fs::exists(work.Path() / "Abp Files" / "A3"));
}

// ---- recording rebuild ----

class RebuildTest : public ::testing::Test {
protected:
    // Stands before the bridge in the class so that it is built first and destroyed last; the
    // bridge is given its address.
    RecordingRequests requests;
    CItHolter bridge{HOLTER_STANDIN_FOLDER, &requests};
    TempFolder work;

    // Card image and rebuilt recording lie side by side and differ in the extension alone: id C12
    // gives Holter File/C12/C12.SD and C12.DAT.
    fs::path CaseFile(const char* id, const char* extension) const
    {
        return work.Path() / "Holter File" / id / (std::string(id) + extension);
    }
    // Writes the samples as raw 16-bit values in the machine's byte order, without a header. The
    // caller lays them out frame by frame, one value per card channel.
    void WriteCard(const char* id, const std::vector<int16_t>& samples) const
    {
        fs::create_directories(CaseFile(id, ".SD").parent_path());
        std::ofstream out(CaseFile(id, ".SD"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    }
    std::vector<int16_t> ReadRecording(const char* id) const
    {
        // Two bytes make one sample. The bytes are copied and not read through a cast pointer,
        // which would break the aliasing rules. A missing recording shows up as a wrong size in
        // the test.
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
    // A block covers 1200 seconds of card data: 128 * 1200 = 153600 card frames, doubled to 307200
    // output frames, or 3686400 samples in twelve channels. Three card frames are enough to get a
    // block of that size.
    const std::size_t block = 128 * 1200 * 2;  // output frames of one block
    ASSERT_EQ(out.size(), block * 12) << "one whole output block";
    // Cuts out one output frame of twelve channels. Card frame k sits at output frame 2k, and the
    // odd frames between are interpolated.
    auto frame = [&](std::size_t n) { return std::vector<int16_t>(out.begin() + n * 12, out.begin() + n * 12 + 12); };
    // The four derived leads come from I = 100 and II = 300: III = 300 - 100 = 200, aVR = -(400 /
    // 2) = -200, aVL = 100 - 150 = -50, aVF = 300 - 50 = 250. V1 to V6 move behind them unchanged.
    EXPECT_EQ(frame(0), (std::vector<int16_t>{100, 300, 200, -200, -50, 250, 1, 2, 3, 4, 5, 6}));
    // I=-3, II=1: III 4, aVR -((-2)/2) = 1, aVL -3 - 0 = -3, aVF 1 - (-1) = 2 (division toward zero).
    EXPECT_EQ(frame(2), (std::vector<int16_t>{-3, 1, 4, 1, -3, 2, 11, 12, 13, 14, 15, 16}));
    // Between: previous + (current - previous) / 2, per channel of the recording.
    EXPECT_EQ(frame(1), (std::vector<int16_t>{49, 151, 102, -100, -27, 126, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(frame(4), (std::vector<int16_t>{-100, 100, 200, 0, -150, 150, 0, 0, 0, 0, 0, -7}));
    // -3 + (-100 + 3) / 2 = -3 - 48 = -51, because -97 / 2 is rounded toward zero. Rounding down
    // would give -52.
    EXPECT_EQ(frame(3)[0], -51);
    EXPECT_EQ(frame(3)[11], 5);  // 16 + (-23 / 2) = 16 - 11
    // The odd step of 4099 lands on even and odd frames in turn, so both positions are sampled
    // without comparing some 300000 frames. It skips the final frame, which gets its own check
    // below.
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
    // The bound is included on purpose: the frame at k = blockIn is the one that opens the second
    // block.
    for (std::size_t k = 0; k <= blockIn; ++k) {
        // A ramp from 0 to 999 that drops back to 0, which gives small steps as well as one large
        // fall. The third channel stays at 7, so a frame that was left unfilled stands out as 0.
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
    // The step is divided first and then multiplied: (0 - 999) / 4 = -249, three times that is
    // -747, and 999 - 747 = 252. Multiplying first would give 999 - 749 = 250.
    EXPECT_EQ(at(4 * 1000 - 1, 0), 999 - 249 * 3 + 0);  // 999 + 3 * ((0 - 999) / 4)
    EXPECT_EQ(at(4 * 1000, 2), 7);
    // The last card frame of a block is followed by 3 frames of 0, and the next block does not
    // interpolate from it.
    const std::size_t last = (blockIn - 1) * 4;
    EXPECT_EQ(at(last, 2), 7);
    for (std::size_t n = last + 1; n < blockOut; ++n)
        EXPECT_EQ(at(n, 2), 0) << n;
    // 307200 % 1000 = 200: the first frame of the new block is the card value itself, with no
    // trace of the block before.
    EXPECT_EQ(at(blockOut, 0), static_cast<int16_t>(blockIn % 1000));
    EXPECT_EQ(at(blockOut, 2), 7);
    // The second block holds a single card frame. With no successor to interpolate toward, the
    // frames after it stay 0.
    EXPECT_EQ(at(blockOut + 1, 2), 0);
}

TEST_F(RebuildTest, RefusesWhatItCannotRebuild)
{
    // Two frames of eight channels. This card is good, so the rate rows below can fail for no
    // other reason than the rate.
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
    // The refusal must come before the output file is created, or a half-made recording would
    // remain beside the card.
    EXPECT_FALSE(fs::exists(CaseFile("OK", ".DAT")));
    TempFolder empty;
    CItHolter without(empty.Path(), &requests);
    // Same card and a rate that worked above, but no module: the rebuild is refused too.
    EXPECT_EQ(without.RebuildHolterDataFile(1, 12, 128, work.Path(), u"OK"), 0);
    // The lowest accepted rate, on the very card used for the refusals. It fixes the limit at 64
    // and proves that the card was usable.
    EXPECT_EQ(bridge.RebuildHolterDataFile(1, 12, 64, work.Path(), u"OK"), 1);
}

// ---- case packages ----

template <std::size_t N>
std::u16string Field(const char16_t (&field)[N])
{
    // N is deduced from the array type, so the helper takes fixed fields and will not compile for
    // a bare pointer, whose length would be unknown.
    return std::u16string(field, platform::FieldLength(field, N));
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bridge.SetWorkFolder(work.Path());
        StandInHolterState& s = StandIn();
        s.packageCases.clear();
        s.importFiles.clear();
        s.importedNames.clear();
        s.importedPackages.clear();
        s.importedSets.clear();
        s.importedIds.clear();
        s.exportCalls = 0;
        s.abpExportWrites = false;
        s.abpExportedFiles.clear();
        // The logged-in user is shared as well. Registration is expected to copy this name and
        // department into the new examination.
        CLoginUser::GetInstance().m_user.RealName = u"李明";
        CLoginUser::GetInstance().m_user.DepartmentName = u"心电室";
    }
    // Builds a case as a package would carry it. Type 3 and the id OLD-ID are deliberately not
    // what an import should end with, so a value taken over unchanged is noticed.
    static StandInHolterState::PackageCase Case(int16_t rate, int32_t battery, uint32_t flags, std::u16string diagnosis)
    {
        StandInHolterState::PackageCase c;
        c.checkList.CheckItem = 3;
        c.checkList.State = 2;
        std::copy_n(u"OLD-ID", 6, c.checkList.ApplicationId);
        c.deviceSet.SampleRate = rate;
        c.deviceSet.BatteyInfo = battery;
        c.flags = flags;
        c.diagnosis = std::move(diagnosis);
        return c;
    }

    TempFolder work;
    RecordingRequests requests;
    CItHolter bridge{HOLTER_STANDIN_FOLDER, &requests};
};

TEST_F(PackageTest, EachCaseOfAPackageIsRegisteredInstalledAndUploaded)
{
    // Three rates cover the rule: 512 has to be reduced, 128 is already the stored rate, and 100
    // lies below it.
    StandIn().packageCases = {Case(512, 4096, 0x3, u"Sinus rhythm"), Case(128, 77, 0, u""), Case(100, 50, 0x10, u"")};
    StandIn().importFiles = {{-1, u"", kHolterFileData, u"", u"", u"/c/a.DAT"},
                             {-1, u"", kHolterFileResult, u"", u"", u"/c/a.DATRst"}};
    requests.newIds = {u"N1", u"N2", u"N3"};
    ASSERT_EQ(bridge.ImportHolterBackups({u"/in/one.BBKP"}), 0);

    ASSERT_EQ(requests.registered.size(), 3u);
    for (const tagECGCheckList& c : requests.registered) {
        EXPECT_EQ(c.CheckItem, 9);
        EXPECT_EQ(Field(c.AdviceDept), u"心电室");
        EXPECT_EQ(Field(c.AdviceDoctor), u"李明");
        EXPECT_EQ(Field(c.CollectDoctor), u"李明");
        EXPECT_EQ(Field(c.ReportDoctor), u"李明");
    }
    // The flags from the package are kept and 0x1000 is added: 0x3 becomes 0x1003, 0 becomes
    // 0x1000 and 0x10 becomes 0x1010.
    EXPECT_EQ(requests.registeredFlags, (std::vector<uint32_t>{0x1003, 0x1000, 0x1010}));
    // Registered at the stored rate with the battery figure scaled; a rate below 128 unchanged.
    const int16_t rates[] = {128, 128, 100};
    // The battery figure shrinks with the rate: 4096 * 128 / 512 = 1024. The other two keep theirs
    // because their rate did not change.
    const int32_t batteries[] = {1024, 77, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests.registeredSets[i].SampleRate, rates[i]) << i;
        EXPECT_EQ(requests.registeredSets[i].BatteyInfo, batteries[i]) << i;
    }
    // The module installs each under its new id with the recorder's own set-up.
    EXPECT_EQ(StandIn().importedNames, (std::vector<std::u16string>{u"N1", u"N2", u"N3"}));
    EXPECT_EQ(StandIn().importedIds, StandIn().importedNames);
    EXPECT_EQ(StandIn().importedPackages, std::vector<std::u16string>(3, u"/in/one.BBKP"));
    ASSERT_EQ(StandIn().importedSets.size(), 3u);
    // The reduced set-up is for the registration. The module still receives 512 and 4096, the
    // values the recording was made with.
    EXPECT_EQ(StandIn().importedSets[0].SampleRate, 512);
    EXPECT_EQ(StandIn().importedSets[0].BatteyInfo, 4096);

    // The order within one case: register, upload both files, report collected, send the result.
    // One case is finished before the next one is registered.
    const std::vector<int> perCase{kRequestAddCheck, kRequestSaveFile, kRequestSaveFile, kRequestCollectComplete,
                                   kRequestSaveResult};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), perCase.begin(), perCase.end());
    EXPECT_EQ(requests.kinds, expected);
    // Each with its own result: the last one sent had none.
    EXPECT_EQ(requests.storedDiagnosis, u"");
}

TEST_F(PackageTest, FailuresOfRegistrationAndUpload)
{
    StandIn().packageCases = {Case(128, 1, 0, u"kept locally"), Case(128, 1, 0, u""), Case(128, 1, 0, u"")};
    StandIn().importFiles = {{-1, u"", kHolterFileData, u"", u"", u"/c/a.DAT"},
                             {-1, u"", kHolterFileEvents, u"", u"", u"/c/a.Evt"}};
    // The first case's first upload fails, the second gets no id, the third an unsafe one.
    requests.newIds = {u"N1", u"", u"../N3"};
    // One entry is enough: the first upload fails and later ones would answer 0.
    requests.uploadAnswers = {1};
    // Two registrations brought no usable id, and the answer is 2. The failed upload of the first
    // case is not added to that number.
    EXPECT_EQ(bridge.ImportHolterBackups({u"/in/a.BBKP", u"/in/b.BBKP", u"/in/c.BBKP"}), 2);
    EXPECT_EQ(StandIn().importedNames, (std::vector<std::u16string>{u"N1"}));
    // There is a single upload although the case has two files: an import stops at the first
    // failed one, while opening a case goes on to the next. Neither collected nor result is sent,
    // and the conclusion is kept locally.
    EXPECT_EQ(requests.kinds, (std::vector<int>{kRequestAddCheck, kRequestSaveFile, RecordingRequests::kLocalConclusion,
                                                kRequestAddCheck, kRequestAddCheck}));
    EXPECT_EQ(requests.storedDiagnosis, u"kept locally");

    // A case without files has no successful last upload either.
    requests.kinds.clear();
    // The next id is picked by the size of this list. Without the clearing, N4 would be looked up
    // at position 3 and the answer would be "NEW".
    requests.registered.clear();
    requests.newIds = {u"N4"};
    StandIn().packageCases = {Case(128, 1, 0, u"")};
    StandIn().importFiles.clear();
    EXPECT_EQ(bridge.ImportHolterBackups({u"/in/d.BBKP"}), 0);
    EXPECT_EQ(requests.kinds, (std::vector<int>{kRequestAddCheck, RecordingRequests::kLocalConclusion}));
}

TEST_F(PackageTest, OnlineTheLongTermFilesAreNoFailedUpload)
{
    requests.online = true;
    StandIn().packageCases = {Case(256, 8, 0, u"AF")};
    StandIn().importFiles = {{-1, u"", kHolterFileData, u"", u"", u"/c/a.DAT"}};
    EXPECT_EQ(bridge.ImportHolterBackups({u"/in/a.BBKP"}), 0);
    // No upload is attempted, yet the case is reported collected and its result goes to the
    // server. A refused long-term file must not be taken for a failed one, which would keep the
    // conclusion locally.
    EXPECT_EQ(requests.kinds, (std::vector<int>{kRequestAddCheck, kRequestCollectComplete, kRequestSaveResult}));
    EXPECT_EQ(requests.storedDiagnosis, u"AF");
}

TEST_F(PackageTest, WithoutTheModuleNothingIsRegisteredOrExported)
{
    TempFolder empty;
    CItHolter without(empty.Path(), &requests);
    StandIn().packageCases = {Case(128, 1, 0, u"")};
    EXPECT_EQ(without.ImportHolterBackups({u"/in/a.BBKP"}), 0);
    tagECGCheckList checkList{};
    std::copy_n(u"A1", 2, checkList.ApplicationId);
    EXPECT_EQ(without.ExportHolterCase(checkList, {}, {}, u"/out"), 0);
    // The answers differ without the module: the long-term import and export give 0, the
    // blood-pressure export gives 1.
    EXPECT_EQ(without.ExportAbpCaseList({checkList}, {{}}, {{}}, platform::Utf8ToUtf16(empty.Path().string())), 1);
    EXPECT_TRUE(requests.kinds.empty());
}

TEST_F(PackageTest, CaseFolderListsItsFilesByType)
{
    const fs::path folder = work.Path() / "Holter File" / "H1";
    fs::create_directories(folder / "sub");
    // The names cover the edges of the rule: the zip is left out, the file in the subfolder is not
    // reached, x.datrst matches despite its lower case, and x.DATRstOrg must not be taken for a
    // plain result file.
    for (const char* name : {"x.DATRst.zip", "x.DAT", "x.datrst", "x.DATRstOrg", "x.pac", "x.Evt", "x.Act", "x.ZVlp",
                             "notes.txt", "sub/y.DAT"})
        std::ofstream(folder / name) << "x";
    HolterFileList files;
    EXPECT_EQ(ListHolterCaseFiles(work.Path(), u"H1", files), 1);
    std::map<std::string, int> types;
    for (const tagFileInfo& f : files) {
        EXPECT_EQ(f.ItemId, -1);
        // Both fields hold the full path, so code that wants the bare name has to cut it out, as
        // the next line does.
        EXPECT_EQ(f.filename, f.LocalPath);
        // Collected in a map because a directory lists its files in no fixed order.
        types[fs::path(platform::Utf16ToUtf8(f.LocalPath)).filename().string()] = f.FileKind;
    }
    const std::map<std::string, int> expected{{"x.DAT", 100},   {"x.datrst", 102}, {"x.DATRstOrg", 103},
                                              {"x.pac", 101},   {"x.Evt", 105},    {"x.Act", 106},
                                              {"x.ZVlp", 107},  {"notes.txt", 0}};
    EXPECT_EQ(types, expected);

    HolterFileList none;
    // An id that climbs out of the folder also answers 1. The empty list is the sign that nothing
    // was found, not the return value.
    EXPECT_EQ(ListHolterCaseFiles(work.Path(), u"../H1", none), 1);
    EXPECT_TRUE(none.empty());
}

TEST_F(PackageTest, ExportHandsTheCaseFilesAndResultToTheModule)
{
    const fs::path folder = work.Path() / "Holter File" / "H2";
    fs::create_directories(folder);
    std::ofstream(folder / "H2.DAT") << "x";
    std::ofstream(folder / "H2.DATRst.zip") << "x";
    tagECGCheckList checkList{};
    std::copy_n(u"H2", 2, checkList.ApplicationId);
    EXPECT_EQ(bridge.ExportHolterCase(checkList, {}, {}, u"/media/usb"), 0);
    EXPECT_EQ(requests.kinds, (std::vector<int>{kRequestGetResult}));
    EXPECT_EQ(StandIn().exportCalls, 1);
    EXPECT_EQ(StandIn().exportTarget, u"/media/usb");
    // These two stop the test on a wrong size, as the lines below index into the lists. One file
    // is expected: H2.DATRst.zip is left out, as in the listing above.
    ASSERT_EQ(StandIn().exportedFiles.size(), 1u);
    ASSERT_EQ(StandIn().exportedFiles[0].size(), 1u);
    EXPECT_EQ(StandIn().exportedFiles[0][0].FileKind, kHolterFileData);
    EXPECT_EQ(StandIn().exportedDiagnosis, u"Sinus rhythm");
}

TEST_F(PackageTest, BloodPressureExportIsDoneOnlyWhenTheModuleWroteSomething)
{
    requests.listed = {{41, u"a.abp", kAbpFileRecording}, {42, u"a.rep", kAbpFileReport}};
    tagECGCheckList checkList{};
    checkList.CheckItem = 10;
    std::copy_n(u"P1", 2, checkList.ApplicationId);
    TempFolder target;
    const std::u16string folder = platform::Utf8ToUtf16(target.Path().string());
    // The downloads and the call to the module succeed here. The answer is still 1, because
    // nothing had been written to the target.
    EXPECT_EQ(bridge.ExportAbpCaseList({checkList}, {{}}, {{}}, folder), 1) << "the module wrote nothing";
    EXPECT_EQ(requests.kinds, (std::vector<int>{kRequestGetFileList, kRequestGetFile, kRequestGetFile, kRequestGetResult}));
    ASSERT_EQ(StandIn().abpExportedFiles.size(), 1u);
    ASSERT_EQ(StandIn().abpExportedFiles[0].size(), 2u);
    // The second entry has to be the second listed file, with its id, type and download path kept
    // together.
    EXPECT_EQ(StandIn().abpExportedFiles[0][1].ItemId, 42);
    EXPECT_EQ(StandIn().abpExportedFiles[0][1].FileKind, kAbpFileReport);
    EXPECT_EQ(StandIn().abpExportedFiles[0][1].LocalPath, u"/downloads/42");
    StandIn().abpExportWrites = true;
    EXPECT_EQ(bridge.ExportAbpCaseList({checkList}, {{}}, {{}}, folder), 0);
}

TEST_F(PackageTest, BloodPressurePackagesImportNothing)
{
    EXPECT_EQ(bridge.ImportAbpBackups({u"/in/a.abpback"}), 0);
    // The blood-pressure folder is created even though nothing is imported into it.
    EXPECT_TRUE(fs::is_directory(work.Path() / "Abp Files"));
    EXPECT_TRUE(requests.kinds.empty());
}

}  // namespace
}  // namespace workstation
