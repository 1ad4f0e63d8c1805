// Opening a long-term case of the network list: the busy check, the synchronisation outcome, the
// background download against a loopback HTTP file server (checked by MD5, put in place only when
// complete) and the opening in the stand-in long-term module.
#include <WorkstationBackend/CaseTransfer.h>

#include <WorkstationBackend/FileServerSync.h>
#include <WorkstationBackend/ItHolter.h>

#include "BackendTestSupport.h"

#include <LoopbackFileServer.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>

namespace workstation {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::StandIn;
using test::TempFolder;

class QuietRequests final : public IHolterRequests {
public:
    // None of these overrides writes to its reference arguments, so a caller finds its output
    // objects as it passed them in.
    int GetResult(const std::u16string&, tagECGResult&) override { return 1; }
    int ModifyDeviceSet(const std::u16string&, const tagDeviceSet&) override { return 0; }
    int SaveFile(const std::u16string&, int, const std::u16string&) override { return 0; }
    bool RefusesUpload(int) override { return true; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult&, uint32_t) override { return 0; }
    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        return {};
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return 0; }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult&) override { return 0; }
    int GetPermissionsList(int, std::vector<int>&) override { return 0; }
    void ShowResult(int) override {}
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return 1; }
    int GetFile(int, int, int, const std::u16string&, std::u16string&) override { return 1; }
};

std::u16string U(const std::string& text)
{
    return platform::Utf8ToUtf16(text);
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read or hashed at once. A missing parent folder makes the write fail silently, so
    // tests create the case folder first. Binary mode keeps the bytes exactly as given, which the
    // digest and content comparisons need.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A digest as the file server lists it.
std::u16string DigestOf(const std::string& bytes, const fs::path& scratch)
{
    // The digest function works on a file, so the bytes go through a scratch file that is removed
    // again. Callers place it outside the case folder, where it cannot count as a case file.
    WriteFile(scratch, bytes);
    const std::string digest = GetFileDigest(scratch);
    fs::remove(scratch);
    return U(digest);
}

struct Fixture {
    // Member order matters: the bridge is given the address of requests, so requests must be built
    // first. Destruction runs in reverse, so the server, manager and bridge are gone before the
    // temporary folder is deleted.
    TempFolder folder;
    QuietRequests requests;
    CItHolter bridge{HOLTER_STANDIN_FOLDER, &requests};
    CCaseTransferMgr manager;
    quenta::testing::LoopbackFileServer server;
    std::vector<LongTermNotice> notices;
    // Returned for every notice, not just for the download question.
    bool answerYes = true;
    int syncCalls = 0;
    std::vector<tagFileInfo> serverList;  // what the synchronisation reports missing
    int syncResult = kSyncFetch;
    bool online = true;
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};

    Fixture()
    {
        // Clears counters and file lists left by an earlier test, so that openCalls starts from
        // zero.
        StandIn() = StandInHolterState{};
        // Four characters are copied without a terminator; row{} has already zeroed the field.
        std::copy_n(u"APP7", 4, row.ApplicationId);
        // With online true, a state other than 0 takes the path through the synchronisation; tests
        // of local cases set it to 0.
        row.State = 3;
        row.CheckItem = 9;
    }
    ~Fixture() { StandIn() = StandInHolterState{}; }
    fs::path CaseFolder() const { return folder.Path() / "Holter File" / "APP7"; }
    // The callbacks capture this Fixture by pointer and read its fields when they are called. A
    // test can therefore change syncResult or serverList between two opens, but the returned
    // object must not outlive the Fixture.
    LongTermCaseServices Services()
    {
        LongTermCaseServices s;
        s.bridge = &bridge;
        s.manager = &manager;
        s.workFolder = folder.Path();
        s.sync = [this](const ECGCheckListEx&, int, int, const std::vector<tagFileInfo>&, std::vector<tagFileInfo>& out) {
            ++syncCalls;
            // The list is handed out whatever the result code is, so a test can pair a filled list
            // with an outcome that should not use it.
            out = serverList;
            return syncResult;
        };
        s.details = [](const std::u16string&, ECGCheckListEx& r, tagECGPatient&, tagDeviceSet& d) {
            r.CheckItem = 9;
            d.LeadType = 12;
            // This rate comes back in the download job, where the first test expects 128.
            d.SampleRate = 128;
            return 0;
        };
        s.notify = [this](LongTermNotice notice) {
            notices.push_back(notice);
            return answerYes;
        };
        s.online = [this] { return online; };
        return s;
    }
    LongTermOpen Open() { return OpenNetworkLongTermCase(row, patient, deviceSet, Services()); }
};

TEST(LongTermCaseDownload, MissingFileArrivesCheckedThenTheCaseOpensWithBothFiles)
{
    Fixture f;
    // The later checks read the module's state, so the test stops here if the module did not load.
    ASSERT_NE(f.bridge.Module(), nullptr);
    fs::create_directories(f.CaseFolder());
    WriteFile(f.CaseFolder() / "APP7.DAT", "present recording");
    WriteFile(f.CaseFolder() / "APP7.DATRst.zip", "old results archive");
    // The content repeats every 26 letters: index 25 holds 'z', 26 holds 'a' again and the last,
    // 49999, holds 'b'. A cut or slightly shifted download therefore differs from it.
    std::string events(50000, 'e');
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i] = static_cast<char>('a' + i % 26);
    f.server.Put("/files/APP7.Evt", events);
    // Holding the answer before the first open keeps the transfer unfinished until Release(), so
    // the busy checks do not depend on timing.
    f.server.Hold("/files/APP7.Evt");
    // Type 105 is the one LongTermFileType gives for the ending .Evt.
    f.serverList = {tagFileInfo{5, u"APP7.Evt", 105, DigestOf(events, f.folder.Path() / "scratch"),
                                U(f.server.Url("/files/APP7.Evt")), u""}};

    EXPECT_EQ(f.Open(), LongTermOpen::DownloadStarted);
    ASSERT_EQ(f.notices, std::vector<LongTermNotice>{LongTermNotice::AskDownload});
    // While the file is on its way: the case is busy, the old archive and the case files stay.
    EXPECT_EQ(f.Open(), LongTermOpen::Busy);
    EXPECT_EQ(f.notices.back(), LongTermNotice::Busy);
    EXPECT_TRUE(fs::exists(f.CaseFolder() / "APP7.DATRst.zip"));
    EXPECT_FALSE(fs::exists(f.CaseFolder() / "APP7.Evt"));
    EXPECT_EQ(StandIn().openCalls, 0);

    f.server.Release();
    // The files and job states below are settled only once the job has ended, so a timeout stops
    // the test here.
    ASSERT_TRUE(f.manager.WaitUntilIdle(u"APP7", 20000));
    EXPECT_EQ(ReadAll(f.CaseFolder() / "APP7.Evt"), events);
    EXPECT_EQ(GetFileDigest(f.CaseFolder() / "APP7.Evt"), platform::Utf16ToUtf8(f.serverList[0].md5));
    EXPECT_FALSE(fs::exists(f.CaseFolder() / "APP7.Evt.part"));
    EXPECT_FALSE(fs::exists(f.CaseFolder() / "APP7.DATRst.zip")) << "the old archive goes once the files are in place";
    struct stat info {};
    ASSERT_EQ(::stat((f.CaseFolder() / "APP7.Evt").c_str(), &info), 0);
    // The mask 0111 covers the execute bits of owner, group and others: 0644 passes, 0755 would
    // leave 0111.
    EXPECT_EQ(info.st_mode & 0111, 0u);
    const auto jobs = f.manager.DownloadJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].transferState, kTransferDone);
    // One file, since the recording already in the folder is not fetched again.
    EXPECT_EQ(jobs[0].fileCount, 1);
    EXPECT_EQ(jobs[0].sampleRate, 128);

    // Now everything is present: the case opens in the module with both files.
    f.serverList.clear();
    // The row still has state 3, so the synchronisation is asked again and this answer leads to
    // the opening.
    f.syncResult = kSyncNothingToFetch;
    EXPECT_EQ(f.Open(), LongTermOpen::Opened);
    EXPECT_EQ(StandIn().openCalls, 1);
    auto opened = StandIn().openedFiles;
    // Sorting makes the comparison independent of the order in which the files were handed over;
    // "APP7.DAT" sorts before "APP7.Evt".
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::u16string>{U((f.CaseFolder() / "APP7.DAT").string()),
                                                    U((f.CaseFolder() / "APP7.Evt").string())}));
}

// A case that another program made (the stand-alone case list keeps its cases in its own case
// folders) opens with the files its record names when the work folder has none for it; the
// workstation's own case folder wins when it holds the recording; named files that are not there
// are not handed on.
TEST(LongTermCaseDownload, ACaseOfTheStandAloneListOpensWithTheFilesItsRecordNames)
{
    Fixture f;
    f.row.State = 0;  // a local case: no synchronisation
    const fs::path own = f.folder.Path() / "20240501090500";
    fs::create_directories(own);
    WriteFile(own / "20240501090500.DAT", "recording");
    WriteFile(own / "20240501090500.DATRst", "results");
    // The third entry names a file that was never written, so just two of the three may reach the
    // module.
    std::vector<tagFileInfo> recorded = {
        {1, u"20240501090500.DAT", 100, u"", u"", U((own / "20240501090500.DAT").string())},
        {2, u"20240501090500.DATRst", 102, u"", u"", U((own / "20240501090500.DATRst").string())},
        {3, u"20240501090500.DATRstOrg", 103, u"", u"", U((own / "20240501090500.DATRstOrg").string())},
    };
    int asked = 0;
    LongTermCaseServices services = f.Services();
    services.recordedFiles = [&](const std::u16string& appId, HolterFileList& files) {
        ++asked;
        EXPECT_EQ(appId, u"APP7");
        files = recorded;
    };
    EXPECT_EQ(OpenNetworkLongTermCase(f.row, f.patient, f.deviceSet, services), LongTermOpen::Opened);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(StandIn().openCalls, 1);
    auto opened = StandIn().openedFiles;
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::u16string>{U((own / "20240501090500.DAT").string()),
                                                    U((own / "20240501090500.DATRst").string())}));

    // The recording gone: nothing named is handed on (the module then says the case has no file).
    fs::remove(own / "20240501090500.DAT");
    // The results file is still on disk, yet it is not handed on either: without the recording the
    // named files do not count. The outcome is still Opened, with an empty list.
    EXPECT_EQ(OpenNetworkLongTermCase(f.row, f.patient, f.deviceSet, services), LongTermOpen::Opened);
    EXPECT_TRUE(StandIn().openedFiles.empty());

    // The workstation's case folder holds the recording: its files, the record is not asked.
    fs::create_directories(f.CaseFolder());
    WriteFile(f.CaseFolder() / "APP7.DAT", "downloaded recording");
    asked = 0;
    EXPECT_EQ(OpenNetworkLongTermCase(f.row, f.patient, f.deviceSet, services), LongTermOpen::Opened);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(StandIn().openedFiles, std::vector<std::u16string>{U((f.CaseFolder() / "APP7.DAT").string())});
}

// Offline every listed case is a case of the local store: one in any state (the stand-alone list
// stores an analysed case as reported) opens with its files and no file server is asked; online a
// case in state 0 alone skips the synchronisation.
TEST(LongTermCaseDownload, OfflineACaseInAnyStateOpensWithItsLocalFiles)
{
    // Each tuple holds online, the state and the expected number of synchronisation calls.
    for (const auto& [online, state, syncs] :
         {std::tuple{false, 4u, 0}, std::tuple{false, 1u, 0}, std::tuple{false, 0u, 0}, std::tuple{true, 0u, 0},
          std::tuple{true, 4u, 1}}) {
        SCOPED_TRACE(std::string(online ? "online" : "offline") + ", state " + std::to_string(state));
        Fixture f;
        f.online = online;
        f.row.State = state;
        // With this answer a synchronisation ends in VerifyFailed, so a row that asks for one by
        // mistake cannot pass as Opened. The last row, online in state 4, shows that path.
        f.syncResult = kSyncNoList;  // no file server answers
        fs::create_directories(f.CaseFolder());
        WriteFile(f.CaseFolder() / "APP7.DAT", "recording");
        EXPECT_EQ(f.Open(), syncs == 0 ? LongTermOpen::Opened : LongTermOpen::VerifyFailed);
        EXPECT_EQ(f.syncCalls, syncs);
        EXPECT_EQ(StandIn().openCalls, syncs == 0 ? 1 : 0);
        if (syncs == 0)
            EXPECT_EQ(StandIn().openedFiles, std::vector<std::u16string>{U((f.CaseFolder() / "APP7.DAT").string())});
    }
}

TEST(LongTermCaseDownload, AWrongDigestOrAFailedTransferLeavesTheCaseFolderAsItWas)
{
    Fixture f;
    fs::create_directories(f.CaseFolder());
    WriteFile(f.CaseFolder() / "APP7.DATRst.zip", "old results archive");
    WriteFile(f.CaseFolder() / "APP7.Pac", "old pacing");
    f.server.Put("/files/APP7.Pac", "new pacing");
    struct Case {
        const char* what;
        std::string path;
        std::u16string digest;
    };
    // The first row serves the file but lists a digest that does not match it; the second lists
    // the right digest for a path the server was never given.
    const Case cases[] = {
        {"digest differs", "/files/APP7.Pac", u"00000000000000000000000000000000"},
        {"file missing on the server", "/files/gone", DigestOf("new pacing", f.folder.Path() / "scratch")},
    };
    // Both rounds share one Fixture, so the second also relies on the first having left the folder
    // unchanged and the case free; a busy case would not return DownloadStarted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.serverList = {tagFileInfo{1, u"APP7.Pac", 101, c.digest, U(f.server.Url(c.path)), u""}};
        EXPECT_EQ(f.Open(), LongTermOpen::DownloadStarted);
        ASSERT_TRUE(f.manager.WaitUntilIdle(u"APP7", 20000));
        EXPECT_EQ(f.manager.DownloadJobs().back().transferState, kTransferFailed);
        EXPECT_EQ(ReadAll(f.CaseFolder() / "APP7.Pac"), "old pacing");
        EXPECT_TRUE(fs::exists(f.CaseFolder() / "APP7.DATRst.zip"));
        EXPECT_FALSE(fs::exists(f.CaseFolder() / "APP7.Pac.part"));
        EXPECT_FALSE(f.manager.IsBusy(u"APP7")) << "a failed job leaves the case free";
    }
}

TEST(LongTermCaseDownload, OutcomesBeforeAnyTransfer)
{
    struct Case {
        const char* what;
        uint32_t state;
        int syncResult;
        std::u16string name;
        bool yes;
        LongTermOpen expected;
        std::vector<LongTermNotice> notices;
        int syncCalls;
        int opens;
    };
    // The first row offers a file to fetch but expects no synchronisation call, so state 0 must be
    // decided before the list is asked for. In the last two rows the question is put and answered
    // yes before the name is refused.
    const Case cases[] = {
        {"a local case opens without the file server", 0, kSyncFetch, u"APP7.Evt", true, LongTermOpen::Opened, {}, 0, 1},
        {"nothing listed", 3, kSyncNoList, u"APP7.Evt", true, LongTermOpen::VerifyFailed,
         {LongTermNotice::VerifyFailed}, 1, 0},
        {"declined", 3, kSyncFetch, u"APP7.Evt", false, LongTermOpen::Declined, {LongTermNotice::AskDownload}, 1, 0},
        {"a name that climbs out", 3, kSyncFetch, u"../APP7.Evt", true, LongTermOpen::Refused,
         {LongTermNotice::AskDownload}, 1, 0},
        {"a name with a separator", 3, kSyncFetch, u"sub/APP7.Evt", true, LongTermOpen::Refused,
         {LongTermNotice::AskDownload}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.row.State = c.state;
        f.syncResult = c.syncResult;
        f.answerYes = c.yes;
        // The short digest and the address are placeholders: no row gets as far as a request,
        // which the empty request list below confirms.
        f.serverList = {tagFileInfo{1, c.name, 105, u"ab", U(f.server.Url("/x")), u""}};
        EXPECT_EQ(f.Open(), c.expected);
        EXPECT_EQ(f.notices, c.notices);
        EXPECT_EQ(f.syncCalls, c.syncCalls);
        EXPECT_EQ(StandIn().openCalls, c.opens);
        EXPECT_TRUE(f.server.Requests().empty());
        EXPECT_TRUE(f.manager.DownloadJobs().empty());
        EXPECT_FALSE(fs::exists(f.folder.Path() / "APP7.Evt"));
    }
}

TEST(LongTermCaseFiles, TypesByEndingAndArchivesByName)
{
    // The whole last ending is compared without regard to case: "a.datrstorg" gives 103, not the
    // 102 of .DATRst. "DAT" has no dot and "a.DAT.zip" ends in .zip, so both give 0.
    const std::pair<std::u16string, int> types[] = {
        {u"a.DAT", 100},  {u"a.dat", 100},      {u"a.Pac", 101}, {u"a.DATRst", 102}, {u"a.datrstorg", 103},
        {u"a.SD", 104},   {u"a.Evt", 105},      {u"a.Act", 106}, {u"a.ZVlp", 107},   {u"a.txt", 0},
        {u"DAT", 0},      {u"a.DAT.zip", 0},
    };
    for (const auto& [name, type] : types)
        EXPECT_EQ(LongTermFileType(name), type) << platform::Utf16ToUtf8(name);
    // Unlike the types, this test depends on case and needs no real ending: "zipped" counts as an
    // archive, "a.ZIP" does not.
    EXPECT_TRUE(IsCaseArchive(u"a.DATRst.zip"));
    EXPECT_TRUE(IsCaseArchive(u"zipped"));
    EXPECT_FALSE(IsCaseArchive(u"a.ZIP"));

    TempFolder folder;
    const fs::path caseFolder = folder.Path() / "Holter File" / "C1";
    fs::create_directories(caseFolder);
    WriteFile(caseFolder / "C1.DAT", "x");
    WriteFile(caseFolder / "C1.DAT.zip", "x");
    std::vector<tagFileInfo> archives;
    // The folder holds a recording and an archive, and just the archive is counted and listed.
    EXPECT_EQ(ListCaseArchives(folder.Path(), u"C1", archives), 1);
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0].LocalPath, U((caseFolder / "C1.DAT.zip").string()));
    // Emptied first, so that the check below speaks for the next call alone.
    archives.clear();
    ListCaseArchives(folder.Path(), u"../C1", archives);
    EXPECT_TRUE(archives.empty());
}

}  // namespace
}  // namespace workstation
