// The request kinds on both back ends: online through the consultation client library against the
// loopback consultation service (its case store), offline through the local store library on a
// real SQLite file. A case made from PTB s0010_re goes through CommitCase and back through
// DownloadCaseFiles.
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include "BackendTestSupport.h"

#include <LoopbackConsultService.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempFolder;
using teleconsult::testing::Answer;
using teleconsult::testing::LoopbackConsultService;

void WriteAll(const fs::path& file, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next line of a test reads or uploads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::u16string RequestU(const std::string& text)
{
    return platform::Utf8ToUtf16(text);
}

// Clears the whole field and then copies at most N - 1 units, so the text stays terminated and no
// rest of a longer earlier value remains. Longer text is cut. The array reference matters: sizeof
// on a pointer would clear a few bytes.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// Counterpart of Set, which turns a fixed field back into a string that can be compared. The array
// length is deduced, so it cannot be given wrongly.
template <std::size_t N>
std::u16string Text(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// Date in the upper 32 bits, time in the lower. 2024-03-05 14:07:09 becomes 0x07E80305 above and
// 0x000E0709 below. Shifting right by 32 therefore leaves the date, which later tests use to
// compare days alone.
constexpr PackedDateTime Packed(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // The date is widened before the shift by 32, since shifting a 32-bit value that far is
    // undefined.
    return (PackedDateTime(uint32_t(year << 16 | month << 8 | day)) << 32) | uint32_t(hour << 16 | minute << 8 | second);
}

// The case requests of the session, with the kind of every request noted.
class KindLog final : public ICaseRequests {
public:
    // Keeps a reference, so the session has to outlive the log.
    explicit KindLog(CItSession& session) : session_(session) {}
    // A kind is noted before the call is passed on, so a request that fails or is refused is
    // listed too.
    std::vector<int> kinds;

    std::u16string AddCheck(const tagECGCheckList& c, const tagECGPatient& p, const tagDeviceSet& d, uint32_t v) override
    {
        kinds.push_back(kRequestAddCheck);
        return session_.AddCheck(c, p, d, v);
    }
    int ModifyCheck(const std::u16string& id, const tagECGCheckList& c, const tagECGPatient& p,
                    const tagDeviceSet& d) override
    {
        kinds.push_back(kRequestModifyCheck);
        return session_.ModifyCheck(id, c, p, d);
    }
    int CollectComplete(const std::u16string& id, const std::u16string& doctor, int item) override
    {
        kinds.push_back(kRequestCollectComplete);
        return session_.CollectComplete(id, doctor, item);
    }
    int SaveResult(const std::u16string& id, int type, const std::u16string& value, const tagECGResult& r,
                   int mode) override
    {
        kinds.push_back(kRequestSaveResult);
        return session_.SaveResult(id, type, value, r, mode);
    }
    int GetResult(const std::u16string& id, tagECGResult& r) override
    {
        kinds.push_back(kRequestGetResult);
        return session_.GetResult(id, r);
    }
    int SaveFile(const std::u16string& id, int type, const std::u16string& path) override
    {
        kinds.push_back(kRequestSaveFile);
        return session_.SaveFile(id, type, path);
    }
    int GetFileList(const std::u16string& id, std::vector<tagFileList>& files) override
    {
        kinds.push_back(kRequestGetFileList);
        return session_.GetFileList(id, files);
    }
    int GetFile(int fileId, int item, int type, const std::u16string& id, std::u16string& path) override
    {
        kinds.push_back(kRequestGetFile);
        return session_.GetFile(fileId, item, type, id, path);
    }
    int UpdateFile(const std::u16string& id, int type, const std::u16string& path) override
    {
        kinds.push_back(kRequestUpdateFile);
        return session_.UpdateFile(id, type, path);
    }
    int SaveLocalConclusion(const std::u16string& id, const tagECGResult& r) override
    {
        // Passed on without an entry: kinds lists requests to the back end, and a conclusion kept
        // locally is expected to be absent from it.
        return session_.SaveLocalConclusion(id, r);
    }
    void LogInfo(const std::string&) override {}

private:
    CItSession& session_;
};

// One back end: the loopback service and the client (online) or a local database file (offline).
class Backend : public ::testing::TestWithParam<bool> {
protected:
    // Prepares one back end and points the shared settings, user and case requests at it. All of
    // these outlive the test, so TearDown has to undo what later tests could trip over.
    void SetUp() override
    {
        // The requests run on the pool's worker threads, so it has to be started before the first
        // one.
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            // Makes the service remember what is registered and uploaded, which the tests that
            // read a case back depend on.
            service.EnableStore();
            // The port is asked from the service, so no fixed port is needed and the address is
            // set once the service is up.
            CItServerCommunication::GetInstance().SetServerAddress(RequestU("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            // The database lies in the test's own temporary folder, so each test begins with an
            // empty store.
            ASSERT_EQ(GetLocalStore()->OpenDatabase(RequestU((folder.Path() / "local.db").string())), 0);
        }
        CSystemSet& settings = CSystemSet::GetInstance();
        // Filled by position, so this order has to match the members of Saved. A swapped pair of
        // numbers would compile and restore the wrong settings.
        saved = {settings.DefaultWorkPath, settings.BG_ON, settings.BP_ON, settings.EmergencyLevel_ON,
                 settings.AutoGenRecordNum, settings.DateFomat, settings.Get3rdSysInfo};
        fs::create_directories(folder.Path() / "work");
        // Record and attachment folders are derived from this path. Pointing it into the temporary
        // folder keeps the files of one test away from the next.
        settings.DefaultWorkPath = (folder.Path() / "work").string();
        CLoginUser::GetInstance().m_user.UserId = 7;
        CLoginUser::GetInstance().m_user.RealName = u"李明";
        // From here on the file manager's requests pass through the log, while direct calls on
        // session go past it and leave no entry.
        SetCaseRequests(&log);
    }
    void TearDown() override
    {
        // The log is a member of this fixture and is about to be destroyed, so the global pointer
        // to it has to go first.
        SetCaseRequests(nullptr);
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.DefaultWorkPath = saved.work;
        settings.BG_ON = saved.bg;
        settings.BP_ON = saved.bp;
        settings.EmergencyLevel_ON = saved.emergency;
        settings.AutoGenRecordNum = saved.autoNumber;
        settings.DateFomat = saved.dateFormat;
        settings.Get3rdSysInfo = saved.lookup;
    }

    std::size_t Calls(const std::string& operation) const
    {
        // Held in a local because both iterators below have to come from the same list.
        const auto requests = service.Requests();
        return static_cast<std::size_t>(
            std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.operation == operation; }));
    }
    std::string LastBody(const std::string& operation) const
    {
        const auto requests = service.Requests();
        // Walks backward, so the newest request of that name wins. No match gives an empty text,
        // in which a later search simply finds nothing.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->operation == operation)
                return it->body;
        return {};
    }

    // Registers an examination of a patient.
    std::u16string Register(int checkItem, uint32_t age, PackedDateTime birth, uint8_t sex, std::u16string_view name)
    {
        tagECGCheckList check{};
        check.CheckItem = static_cast<uint8_t>(checkItem);
        // A fixed time, so that the case list test can expect the text 2024-03-05.
        check.CollectTime = Packed(2024, 3, 5, 14, 7, 9);
        // The name serves as patient number and as first name, which lets a test find its row
        // again by number.
        Set(check.PatientNo, name);
        tagECGPatient patient{};
        Set(patient.FirstName, name);
        patient.Age = age;
        patient.Birthdate = birth;
        patient.Sex = sex;
        const tagDeviceSet none{};
        // All mask bits are set, so no field of the examination is left out for lack of its bit.
        // This goes straight to the session and does not appear in the log.
        return session.AddCheck(check, patient, none, 0xFFFFFFFFu);
    }

    // The settings as they were before the test. The order of the members is the order used in
    // SetUp.
    struct Saved {
        std::string work;
        int bg, bp, emergency, autoNumber, dateFormat, lookup;
    } saved{};
    bool online = true;
    TempFolder folder;
    LoopbackConsultService service;
    CItSession session;
    // Declared after the session it refers to, so it is built later and destroyed earlier.
    KindLog log{session};
};

// Runs each test of the fixture twice, first with false for offline and then with true for online.
// The name given here becomes the end of the test name.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, Backend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

// The first 10 s of the twelve standard leads of PTB s0010_re as the current case.
void MakeCurrentCase(CItCaseRecord& record)
{
    constexpr int kLeads = 12;
    // 10 seconds at 1000 samples per second.
    constexpr int kSamples = 10000;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    // A failed ASSERT leaves this helper and not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE, or they would go on with a half-filled case.
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0,
                                  kSamples))
        << error;
    // The recording may hold further signals after the standard leads; the first twelve are used.
    ASSERT_GE(signals.size(), std::size_t(kLeads));
    // The current case belongs to a shared object and can still hold the samples and texts of an
    // earlier test.
    record.FreeBuffers();
    record.Reset();
    record.Header.RecordType = EcgRecordType_Ecg;
    // The gain of the first signal stands for all twelve, as the record has one resolution for the
    // whole wave.
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = kSamples;
    record.Wave.Samples = AllocRecordSamples(kLeads * kSamples);
    // Samples are stored lead after lead, not frame by frame: sample 5 of the third lead is at 2 *
    // 10000 + 5 = 20005. Values are limited to the 16-bit range first, because a plain cast would
    // wrap them to the other sign.
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Check.CheckItem = 0;
    record.Check.CollectTime = Packed(2024, 3, 5, 14, 7, 9);
    Set(record.Patient.FirstName, u"Wei");
    Set(record.Patient.LastName, u"Zhang");
    record.Patient.Sex = 1;
}

TEST_P(Backend, CommittedCaseComesBackByteIdentical)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    ASSERT_NE(files.CurrentCase().Codec, nullptr) << "libEcgSignal.so beside the test";
    ASSERT_NO_FATAL_FAILURE(MakeCurrentCase(files.CurrentCase()));

    // A new examination: registered, reported collected and uploaded as a new file.
    const tagECGCheckList none{};
    // An empty caller examination makes this a new case, so the id in the current case is the one
    // given by the registration.
    ASSERT_EQ(files.CommitCase(none), kRequestOk);
    EXPECT_EQ(log.kinds, (std::vector<int>{kRequestAddCheck, kRequestCollectComplete, kRequestSaveFile}));
    // A copy, since the later commits overwrite the examination in the current case.
    const tagECGCheckList committed = files.CurrentCase().Check;
    EXPECT_EQ(committed.State, 1u);
    EXPECT_EQ(Text(committed.CollectDoctor), u"李明");
    const std::u16string id = Text(committed.ApplicationId);
    ASSERT_FALSE(id.empty());
    const fs::path stored = fs::path(CSystemSet::GetInstance().DefaultWorkPath) / "ECG File" / (platform::Utf16ToUtf8(id) + ".ECG");
    const std::string original = ReadAll(stored);
    // The samples alone take 12 * 10000 * 2 = 240000 bytes, so a record that really contains them
    // is larger than that.
    ASSERT_GT(original.size(), 240000u);

    // Back from the server (or the local store) as the same bytes.
    if (online) {
        // Compared with == inside EXPECT_TRUE, so that a mismatch prints the two sizes and not a
        // quarter of a megabyte of binary data.
        EXPECT_TRUE(service.StoredFile(1) == original) << service.StoredFile(1).size() << " " << original.size();
        // With the local copy gone, the comparison further down can succeed only if the download
        // wrote the file again.
        fs::remove(stored);
    }
    log.kinds.clear();
    std::u16string path;
    // Neither 0 nor 1, so that the check below proves the call filled it in.
    int custom = -1;
    // An ordinary record answers 1 with custom 0. A custom file, in the next test, answers 0 with
    // custom 1, so the two values have to be read together.
    EXPECT_EQ(files.DownloadCaseFiles(committed, path, custom), 1);
    EXPECT_EQ(custom, 0);
    EXPECT_EQ(log.kinds, (std::vector<int>{kRequestGetFileList, kRequestGetFile}));
    EXPECT_EQ(fs::path(platform::Utf16ToUtf8(path)), stored);
    EXPECT_TRUE(ReadAll(stored) == original) << "the downloaded record differs";

    // The caller's examination decides what is registered and how the file goes up.
    struct Case {
        const char* what;
        uint32_t state;
        int checkItem;
        std::vector<int> kinds;
    };
    // Two questions decide the requests. If the caller's type differs from the current one (5
    // against 0), a new examination is registered. Otherwise state 0 uploads a new file and state
    // 1 replaces the stored one.
    const Case cases[] = {
        {"registered, not yet collected: a new file", 0, 0, {kRequestCollectComplete, kRequestSaveFile}},
        {"collected, same type: the file is replaced", 1, 0, {kRequestCollectComplete, kRequestUpdateFile}},
        {"another type: a new examination",
         1,
         5,
         {kRequestAddCheck, kRequestCollectComplete, kRequestSaveFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagECGCheckList caller = committed;
        caller.State = c.state;
        caller.CheckItem = static_cast<uint8_t>(c.checkItem);
        // The previous row may have changed the type and the id. Both are put back to a known
        // start, and the empty id shows that the commit fills it in again.
        files.CurrentCase().Check.CheckItem = 0;
        Set(files.CurrentCase().Check.ApplicationId, u"");
        log.kinds.clear();
        EXPECT_EQ(files.CommitCase(caller), kRequestOk);
        EXPECT_EQ(log.kinds, c.kinds);
        const std::u16string now = Text(files.CurrentCase().Check.ApplicationId);
        // The id stays the same in the rows without a registration and must differ in the row with
        // one.
        EXPECT_EQ(now == id, c.kinds.front() != kRequestAddCheck);
    }
}

TEST_P(Backend, CustomFileIsTakenFirstAndReplacesItsNamesake)
{
    const std::u16string id = Register(0, 0, 0, 1, u"custom");
    ASSERT_FALSE(id.empty());
    const fs::path attachment = folder.Path() / "note.txt";
    WriteAll(attachment, "the newest note");
    // Lies in another folder under the same file name, so both uploads reach the back end as
    // note.txt.
    const fs::path older = folder.Path() / "old" / "note.txt";
    fs::create_directories(older.parent_path());
    WriteAll(older, "an older note");
    // The order matters: the older note goes up first, which makes the other one the newest that
    // the download has to pick.
    ASSERT_EQ(session.SaveFile(id, kCustomFileType, RequestU(older.string())), kRequestOk);
    ASSERT_EQ(session.SaveFile(id, kCustomFileType, RequestU(attachment.string())), kRequestOk);
    // A namesake already in the custom-file folder.
    const fs::path namesake = fs::path(CSystemSet::GetInstance().DefaultWorkPath) / "Custom File" / "note.txt";
    fs::create_directories(namesake.parent_path());
    // Different content under the same name, so an existing file that was kept instead of replaced
    // would be noticed.
    WriteAll(namesake, "stale");

    tagECGCheckList check{};
    Set(check.ApplicationId, id);
    std::u16string path;
    int custom = -1;
    EXPECT_EQ(CItMgrFiles::GetInstance().DownloadCaseFiles(check, path, custom), 0);
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(fs::path(platform::Utf16ToUtf8(path)).filename(), "note.txt");
    EXPECT_EQ(ReadAll(platform::Utf16ToUtf8(path)), "the newest note");
    // Where the file ends up is checked online alone. For the offline store the name and the
    // content are what count.
    if (online) {
        EXPECT_EQ(fs::path(platform::Utf16ToUtf8(path)), namesake);
        EXPECT_EQ(ReadAll(namesake), "the newest note");
    }
}

// ---- resting case import and export ----

// The current case written by the record exporter as a DICOM file.
fs::path ExportDicom(CItCaseRecord& record, const fs::path& file)
{
    // ASSERT cannot be used in a function that returns a value. The failure is recorded, an empty
    // path is returned, and the caller stops on that.
    EXPECT_NE(record.Exporter, nullptr) << "libEcgRecord.so beside the test";
    if (record.Exporter == nullptr)
        return {};
    EXPECT_EQ(record.Exporter->SaveDicomFile(file.u16string().c_str(), 12, 0, &record.Header, &record.Check,
                                             &record.Patient, &record.Wave, &record.Result),
              0);
    return file;
}

fs::path StoredRecordPath(const std::u16string& id)
{
    // Reads the work folder at the time of the call, so it follows the temporary folder set for
    // the running test.
    return fs::path(CSystemSet::GetInstance().DefaultWorkPath) / "ECG File" / (platform::Utf16ToUtf8(id) + ".ECG");
}

TEST_P(Backend, DicomListStopsAtItsFirstUnreadableFile)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    CItCaseRecord& current = files.CurrentCase();
    ASSERT_NO_FATAL_FAILURE(MakeCurrentCase(current));
    // The sample allocator hands out 16-bit units, the size of a char16_t, so the capacity in
    // characters can be passed as it is.
    current.Result.Diagnosis = reinterpret_cast<char16_t*>(AllocRecordSamples(kEcgDiagnosisCapacity));
    std::copy_n(u"窦性心律", 4, current.Result.Diagnosis);
    // The length marks the end of the four characters; no terminator is written here.
    current.Result.DiagnosisLength = 4;
    const fs::path first = ExportDicom(current, folder.Path() / "first.dcm");
    ASSERT_FALSE(first.empty());
    // A readable file behind the missing one. If the import skipped the gap and went on, the count
    // would be 2.
    fs::copy_file(first, folder.Path() / "third.dcm");

    const int imported = files.ImportCaseList({first, folder.Path() / "missing.dcm", folder.Path() / "third.dcm"});
    EXPECT_EQ(imported, 1);
    // The requests of exactly one case, so nothing was registered for the missing file or the one
    // behind it. Because the file carries a diagnosis, a result is sent as well, before the record
    // is uploaded.
    EXPECT_EQ(log.kinds,
              (std::vector<int>{kRequestAddCheck, kRequestCollectComplete, kRequestSaveResult, kRequestSaveFile}));
    const std::u16string id = Text(current.Check.ApplicationId);
    ASSERT_FALSE(id.empty());

    // The diagnosis reached the examination, and the record file is the imported case.
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
    // The caller owns the text buffers and has to set both pointers before asking for the result.
    tagECGResult result{};
    result.Diagnosis = diagnosis.data();
    result.Feature = feature.data();
    ASSERT_EQ(session.GetResult(id, result), kRequestOk);
    EXPECT_EQ(platform::BufferText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity), u"窦性心律");
    // A separate record loaded from disk, so the check covers the written file and not just the
    // case in memory.
    CItCaseRecord stored;
    ASSERT_EQ(stored.LoadFile(StoredRecordPath(id)), kCaseOk);
    EXPECT_EQ(stored.Wave.SampleRate, 1000);
    EXPECT_EQ(stored.Wave.SampleCount, 10000);
    // 120000 is twelve leads of 10000 samples.
    EXPECT_TRUE(std::equal(stored.Wave.Samples, stored.Wave.Samples + 120000, current.Wave.Samples));
    EXPECT_EQ(Text(stored.Patient.FirstName), Text(current.Patient.FirstName));
}

TEST_P(Backend, StoredRecordIsImportedUnderANewId)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    CItCaseRecord& current = files.CurrentCase();
    ASSERT_NO_FATAL_FAILURE(MakeCurrentCase(current));
    // The id travels inside the file. An import that trusted it could overwrite an examination
    // that already has this id.
    Set(current.Check.ApplicationId, u"OLD-42");
    const fs::path file = folder.Path() / "outside.ECG";
    ASSERT_EQ(current.SaveFile(file), kCaseOk);

    EXPECT_EQ(files.ImportCaseFiles({file}), 1);
    ASSERT_FALSE(log.kinds.empty());
    // The first and last requests are enough here: a registration opens the import and an upload
    // as a new file, not a replacement, closes it.
    EXPECT_EQ(log.kinds.front(), kRequestAddCheck);
    EXPECT_EQ(log.kinds.back(), kRequestSaveFile);
    const std::u16string id = Text(current.Check.ApplicationId);
    EXPECT_FALSE(id.empty());
    EXPECT_NE(id, u"OLD-42");
    EXPECT_TRUE(fs::exists(StoredRecordPath(id)));
    // No record may appear under the old id either, which would mean that the file was stored
    // before the new id was set.
    EXPECT_FALSE(fs::exists(StoredRecordPath(u"OLD-42")));
}

TEST_P(Backend, ExportedRecordParsesBackBlockEqualAndACustomFileIsRefused)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    ASSERT_NO_FATAL_FAILURE(MakeCurrentCase(files.CurrentCase()));
    const tagECGCheckList none{};
    ASSERT_EQ(files.CommitCase(none), kRequestOk);
    const tagECGCheckList committed = files.CurrentCase().Check;
    const tagECGPatient patient = files.CurrentCase().Patient;
    const std::u16string id = Text(committed.ApplicationId);
    // Read before the local copy is removed, since it is the reference for the comparison below.
    CItCaseRecord original;
    ASSERT_EQ(original.LoadFile(StoredRecordPath(id)), kCaseOk);
    if (online)
        fs::remove(StoredRecordPath(id));

    CSystemSet& settings = CSystemSet::GetInstance();
    // The export path is not among the settings the fixture restores, so this test puts it back
    // itself.
    const std::string savedExport = settings.CaseExportPath;
    settings.CaseExportPath = (folder.Path() / "exported").string();
    EXPECT_EQ(files.ExportCaseFile(patient, committed), kCaseOk);
    CItCaseRecord exported;
    ASSERT_EQ(exported.LoadFile(folder.Path() / "exported" / (platform::Utf16ToUtf8(id) + ".ECG")), kCaseOk);
    // The blocks are compared as raw bytes, so a difference in a reserved or unused part of a
    // field counts as well.
    EXPECT_EQ(std::memcmp(&exported.Check, &original.Check, sizeof original.Check), 0);
    EXPECT_EQ(std::memcmp(&exported.Patient, &original.Patient, sizeof original.Patient), 0);
    // Compares the settings part of the wave alone. The structure also holds the pointer to the
    // samples, which differs between two loaded records.
    EXPECT_EQ(std::memcmp(&exported.Wave, &original.Wave, kEcgWaveSettingsImageSize), 0);
    EXPECT_EQ(std::memcmp(&exported.Results, &original.Results, sizeof original.Results), 0);
    // Just the measurements for the same reason: the result also holds pointers to its texts.
    EXPECT_EQ(std::memcmp(&exported.Result.Measurements, &original.Result.Measurements,
                          sizeof original.Result.Measurements),
              0);
    EXPECT_TRUE(std::equal(original.Wave.Samples, original.Wave.Samples + 12 * 10000, exported.Wave.Samples));

    // With a custom file attached nothing is exported.
    const fs::path attachment = folder.Path() / "note.txt";
    WriteAll(attachment, "a note");
    ASSERT_EQ(session.SaveFile(id, kCustomFileType, RequestU(attachment.string())), kRequestOk);
    // Removes the file of the successful export, which would otherwise satisfy the existence check
    // below.
    fs::remove_all(folder.Path() / "exported");
    // The same examination that exported a moment ago is now refused. The attachment is the one
    // thing that changed.
    EXPECT_EQ(files.ExportCaseFile(patient, committed), kCaseFailed);
    EXPECT_FALSE(fs::exists(folder.Path() / "exported" / (platform::Utf16ToUtf8(id) + ".ECG")));
    settings.CaseExportPath = savedExport;
}

TEST_P(Backend, CaseListAppliesItsFiltersAndPreparesTheRows)
{
    CSystemSet::GetInstance().DateFomat = 2;
    // The three examinations differ in what they leave out: a birth date without age, an age of
    // 365 days without birth date, and one of type 9 that the first query has to filter out.
    ASSERT_FALSE(Register(0, 0, Packed(1990, 1, 1), 2, u"born1990").empty());
    ASSERT_FALSE(Register(0, 365, 0, 1, u"ageonly").empty());
    ASSERT_FALSE(Register(9, 0, 0, 1, u"holter").empty());

    tagQueryConditon condition{};
    condition.PageSize = 10;
    Set(condition.OrderField, u"PatientNo");
    Set(condition.Order, u"ASC");
    // The filter is a bit mask in which bit n stands for examination type n: 1 selects type 0 and
    // 1 << 9 = 512 selects type 9.
    condition.CheckItem = 1 << 0;  // resting ECG only
    // The caller provides the arrays for the answer. They have to hold at least PageSize entries,
    // here 10.
    std::vector<ECGCheckListEx> rows(10);
    std::vector<tagECGPatient> patients(10);
    std::vector<tagDeviceSet> sets(10);
    tagQueryResult result{};
    result.CheckLists = rows.data();
    result.Patients = patients.data();
    result.DeviceSets = sets.data();
    ASSERT_EQ(session.GetApplicationList(condition, result), kRequestOk);
    ASSERT_EQ(result.Count, 2);

    ITimeConvert* convert = CItMgrFiles::GetInstance().TimeConvert();
    ASSERT_NE(convert, nullptr);
    // Finds a row by its patient number within the Count valid rows and gives -1 if there is none,
    // so the indexes are checked before use.
    const auto row = [&](std::u16string_view number) -> int {
        for (int i = 0; i < result.Count; ++i)
            if (Text(rows[size_t(i)].PatientNo) == number)
                return i;
        return -1;
    };
    const int born = row(u"born1990");
    const int aged = row(u"ageonly");
    ASSERT_GE(born, 0);
    ASSERT_GE(aged, 0);
    // Age from the birth date, in days.
    platform::SystemTime birth{};
    birth.year = 1990;
    birth.month = 1;
    birth.day = 1;
    EXPECT_EQ(patients[size_t(born)].Age, uint32_t(convert->DaysBetween(birth, platform::LocalNow())));
    EXPECT_EQ(patients[size_t(born)].Birthdate >> 32, Packed(1990, 1, 1) >> 32);
    // Birth date from the age: 365 days back.
    platform::SystemTime back{};
    // The expected date is computed with the program's own converter, so the test holds on
    // whatever day it runs.
    ASSERT_EQ(convert->DateDaysAgo(365, back), 1);
    EXPECT_EQ(patients[size_t(aged)].Birthdate >> 32, convert->PackSystemTime(back) >> 32);
    // Filling in the birth date must leave the entered age alone.
    EXPECT_EQ(patients[size_t(aged)].Age, 365u);
    // Sex copied to byte 3136, texts in date format 2.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&rows[size_t(born)]);
    // Read by its byte offset and not through a member, so a change in the layout of the row would
    // be caught here.
    EXPECT_EQ(bytes[3136], 2);
    EXPECT_EQ(Text(rows[size_t(born)].CollectTimeText), u"2024-03-05");
    EXPECT_FALSE(Text(rows[size_t(born)].AgeText).empty());
    EXPECT_EQ(Text(rows[size_t(aged)].AgeText), RequestU(CItMgrFiles::GetInstance().AgeText(
                                                     uint32_t(patients[size_t(aged)].Birthdate),
                                                     uint32_t(patients[size_t(aged)].Birthdate >> 32), 365)));

    // The long-term examination alone, by its bit.
    condition.CheckItem = 1 << 9;
    ASSERT_EQ(session.GetApplicationList(condition, result), kRequestOk);
    // The arrays are reused and still hold rows of the first query, so nothing beyond row 0 may be
    // read now.
    ASSERT_EQ(result.Count, 1);
    EXPECT_EQ(Text(rows[0].PatientNo), u"holter");
}

TEST_P(Backend, NewExaminationGetsAGeneratedNumberAndTheForcedMaskBits)
{
    CSystemSet& settings = CSystemSet::GetInstance();
    // The three switches disagree with the mask passed below, which makes their effect on it
    // visible.
    settings.BG_ON = 1;
    settings.BP_ON = 0;
    settings.EmergencyLevel_ON = 1;
    settings.AutoGenRecordNum = 1;
    tagECGCheckList check{};
    tagECGPatient patient{};
    const tagDeviceSet none{};
    // Asks for blood pressure although it is switched off, and does not ask for blood glucose or
    // emergency although both are on.
    const uint32_t mask = kValidItemBloodPressure | 1u;
    const std::u16string id = session.AddCheck(check, patient, none, mask);
    ASSERT_FALSE(id.empty());
    if (online) {
        // The blood-pressure bit is removed, the two switched-on bits are added, and bit 0 passes
        // through unchanged.
        const std::string expected = std::to_string(int(1u | kValidItemBloodGlucose | kValidItemEmergency));
        // The angle brackets tie the number to a whole element, so the same digits inside a longer
        // number do not match.
        EXPECT_NE(LastBody("AddCheck").find(">" + expected + "<"), std::string::npos) << LastBody("AddCheck");
    } else {
        // Offline the two new identifiers are GUID texts; the examination is one of them.
        EXPECT_TRUE(std::regex_match(platform::Utf16ToUtf8(id),
                                     std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    }
    tagQueryConditon condition{};
    condition.PageSize = 5;
    // Asks for exactly the new examination, as the number it was given is visible only in the
    // stored row.
    Set(condition.CheckList.ApplicationId, id);
    std::vector<ECGCheckListEx> rows(5);
    std::vector<tagECGPatient> patients(5);
    std::vector<tagDeviceSet> sets(5);
    tagQueryResult result{0, 0, rows.data(), patients.data(), sets.data(), nullptr};
    ASSERT_EQ(session.GetApplicationList(condition, result), kRequestOk);
    ASSERT_EQ(result.Count, 1);
    // The number was left empty on entry; with the automatic numbering on, 14 digits have to be
    // there.
    EXPECT_TRUE(std::regex_match(platform::Utf16ToUtf8(Text(rows[0].PatientNo)), std::regex("[0-9]{14}")))
        << platform::Utf16ToUtf8(Text(rows[0].PatientNo));
}

TEST_P(Backend, LongTermFilesAreStoredOnlyOffline)
{
    const std::u16string id = Register(9, 0, 0, 1, u"holter");
    ASSERT_FALSE(id.empty());
    const fs::path data = folder.Path() / "case.DAT";
    WriteAll(data, "recording");
    // Online the call has to fail before anything is sent, which the count of uploads below
    // confirms. Offline the same file is simply stored.
    EXPECT_EQ(session.SaveFile(id, 100, RequestU(data.string())), online ? kRequestFailed : kRequestOk);
    if (online) {
        EXPECT_EQ(Calls("UploadFile"), 0u);
    }
    std::vector<tagFileList> list;
    EXPECT_EQ(session.GetFileList(id, list), kRequestOk);
    EXPECT_EQ(list.size(), online ? 0u : 1u);
}

// ---- kinds whose answers do not depend on a store ----

class Progress final : public IRequestProgress {
public:
    // The values as they arrive: 1 for the start of a request and 0 for its end. They can come
    // from different threads, so their order is not fixed.
    std::vector<int> seen;
    void RequestProgress(int started) override { seen.push_back(started); }
};

TEST(RequestKinds, OfflineAnswersWithoutAsking)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CItSession session;
    session.m_online = 0;
    // A value other than 0, so the last check shows that the offline answer really wrote "not
    // locked".
    int locked = 5;
    std::vector<tagUserInfo> doctors;
    std::vector<tagDepartmentInfo> departments;
    struct Case {
        const char* kind;
        int result;
        int expected;
    };
    // The requests run while this table is being filled, from top to bottom. Offline the two lists
    // fail, while locking, pictures and the hospital system answer success, so that a caller can
    // carry on without a server.
    const Case cases[] = {
        {"18 auditing doctors", session.GetAuditDoctors(3, doctors), kRequestFailed},
        {"27 departments", session.GetDepartmentList(3, departments), kRequestFailed},
        {"41 lock state", session.GetLockState(u"A1", 7, locked), kRequestOk},
        {"30 picture", session.UploadPicFile(u"A1", 3, u"/nowhere.png"), kRequestOk},
        {"32 to the hospital system", session.SaveResultToHis(u"A1", u"text"), kRequestOk},
        {"42 lock", session.LockApplication(u"A1", 7), kRequestOk},
        {"43 unlock", session.UnLockApplication(u"A1", 7), kRequestOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.kind;
    EXPECT_EQ(locked, 0);
}

TEST(RequestKinds, SaveModesChooseTheServerOperation)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr);
    LoopbackConsultService service;
    CItServerCommunication::GetInstance().SetServerAddress(RequestU("127.0.0.1:" + std::to_string(service.Port())));
    Answer zero;
    zero.integer = 0;
    // The same success answer for the three operations, so the test can tell them apart by name
    // and not by result.
    for (const char* operation : {"SaveResult", "SaveAuditResult", "SaveConsultationResult"})
        service.SetAnswer(operation, zero);
    CItSession session;
    session.m_online = 1;
    CLoginUser::GetInstance().m_user.UserId = 4242;
    tagECGResult result{};
    struct Case {
        int mode;
        int expected;
        const char* operation;  // null: nothing is sent
    };
    // Modes 1, 4 and 7 are plain reports, 2 goes to the audit operation and 5 to the consultation
    // one. Mode 3 answers kRequestAudited and mode 6 fails, both without contacting the server.
    const Case cases[] = {
        {1, 0, "SaveResult"}, {4, 0, "SaveResult"}, {7, 0, "SaveResult"}, {2, 0, "SaveAuditResult"},
        {5, 0, "SaveConsultationResult"}, {3, kRequestAudited, nullptr}, {6, kRequestFailed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The service keeps the requests of earlier rows, so the row is judged by how many were
        // added.
        const std::size_t before = service.Requests().size();
        EXPECT_EQ(session.SaveResult(u"A1", 0, u"unused", result, c.mode), c.expected);
        const auto requests = service.Requests();
        // Has to stop the test on a wrong number, because back() below would otherwise look at the
        // request of an earlier row.
        ASSERT_EQ(requests.size(), before + (c.operation != nullptr ? 1 : 0));
        if (c.operation == nullptr)
            continue;
        EXPECT_EQ(requests.back().operation, c.operation);
        if (std::string(c.operation) == "SaveResult") {
            EXPECT_NE(requests.back().body.find(">4242<"), std::string::npos) << "the logged-in user reports";
        }
    }
}

TEST(RequestKinds, UnknownKindOnlySignals)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CItSession session;
    Progress progress;
    session.m_progress = &progress;
    // A value that no request answers here. It must survive, since an unknown kind does not write
    // a result.
    int result = 1234;
    // The kind is accepted and run although nothing handles it, so true says that it was started
    // and not that it succeeded.
    ASSERT_TRUE(session.Run(99, &result, {}));
    EXPECT_EQ(result, 1234);
    EXPECT_EQ(progress.seen, std::vector<int>{1});  // the start, never the end
    progress.seen.clear();
    int locked = 3;
    // Offline is enough for the comparison: a known kind signals its end even when no server is
    // asked.
    session.m_online = 0;
    EXPECT_EQ(session.GetLockState(u"A1", 7, locked), kRequestOk);
    // The worker may tell the end before the requester has told the start.
    std::sort(progress.seen.begin(), progress.seen.end());
    EXPECT_EQ(progress.seen, (std::vector<int>{0, 1}));
}

TEST(RequestKinds, LookupNumberNamesItsSource)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr);
    LoopbackConsultService service;
    CItServerCommunication::GetInstance().SetServerAddress(RequestU("127.0.0.1:" + std::to_string(service.Port())));
    // The service says that it does not know the device, and the look-up still has to go out
    // afterwards.
    Answer unknown;
    unknown.flag = false;
    service.SetAnswer("HasDeviceId", unknown);
    CItSession session;
    session.m_online = 1;
    struct Case {
        std::u16string number;
        const char* sentNumber;
        const char* sentType;
        uint8_t source;
    };
    // The first letter chooses the source. "p" and "T" are markers and are cut off, so p12345 is
    // sent as 12345. Any part of H55 belongs to the number and is sent whole as a hospital-system
    // number.
    const Case cases[] = {
        {u"p12345", "12345", "pacs", 2},
        {u"T777", "777", "examination", 3},
        {u"H55", "H55", "his", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentType);
        tagECGCheckList check{};
        Set(check.DeviceId, u"DEV-1");
        tagECGPatient patient{};
        session.LookupPatient(c.number, check, patient);
        EXPECT_EQ(check.DataSrc, c.source);
        std::string body;
        // Requests pile up over the rows, so the loop runs to the end and keeps the last match,
        // which is the one of this row.
        for (const auto& r : service.Requests())
            if (r.operation == "GetExternalPatientInfo")
                body = r.body;
        EXPECT_NE(body.find(std::string(">") + c.sentNumber + "<"), std::string::npos) << body;
        EXPECT_NE(body.find(std::string(">") + c.sentType + "<"), std::string::npos) << body;
    }
}


// Downloads whose names come from the server: each lands in its own folder or nowhere.
TEST(RequestKinds, DownloadedFilesStayInTheirFolders)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr);
    LoopbackConsultService service;
    CItServerCommunication::GetInstance().SetServerAddress(RequestU("127.0.0.1:" + std::to_string(service.Port())));
    Answer file;
    file.text = "100";  // sent as it is
    file.content = "downloaded bytes";
    service.SetAnswer("GetFile", file);
    TempFolder folder;
    CSystemSet& settings = CSystemSet::GetInstance();
    // There is no fixture here to restore the setting, so the test saves it and puts it back at
    // its end.
    const std::string savedWork = settings.DefaultWorkPath;
    settings.DefaultWorkPath = folder.Path().string();
    CItSession session;
    session.m_online = 1;

    struct Case {
        const char* what;
        int checkItem;
        int fileType;
        std::u16string appId;
        int result;
        fs::path written;  // relative to the work folder; empty: nothing
    };
    // An id is used as a file or folder name, so one that climbs is refused for custom and
    // blood-pressure files alike. Type 203 has no extension and is refused too. The last row fails
    // even though the server did send bytes.
    const Case cases[] = {
        {"custom file under its id", 0, kCustomFileType, u"A1", kRequestOk, fs::path("Custom File") / "A1"},
        {"custom file with an id that climbs", 0, kCustomFileType, u"../A1", kRequestFailed, {}},
        {"blood-pressure report", 10, 200, u"B2", kRequestOk, fs::path("Abp Files") / "B2" / "B2.rep"},
        {"blood-pressure file of an unknown type", 10, 203, u"B3", kRequestFailed, {}},
        {"blood-pressure id that climbs", 10, 200, u"../B4", kRequestFailed, {}},
        {"no stored record", 0, 1, u"C5", kRequestFailed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string output;
        EXPECT_EQ(session.GetFile(1, c.checkItem, c.fileType, c.appId, output), c.result);
        if (!c.written.empty()) {
            // Checks the path reported to the caller as well as the content, as the two could
            // disagree.
            EXPECT_EQ(fs::path(platform::Utf16ToUtf8(output)), folder.Path() / c.written);
            EXPECT_EQ(ReadAll(folder.Path() / c.written), "downloaded bytes");
        }
    }
    // The places where "../A1" and "../B4" would have landed: one level above their folders,
    // directly in the work folder.
    EXPECT_FALSE(fs::exists(folder.Path() / "A1"));
    EXPECT_FALSE(fs::exists(folder.Path() / "B4"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Abp Files" / "B3"/ "B3.rep"));

    // A custom file whose listed name climbs keeps the name of its download.
    Answer list;
    // Two levels up from "Custom File" is the parent of the work folder. That is why the checks
    // below look there as well as in the work folder itself.
    list.text = R"([{"EcgRecordId":5,"FileName":"../../escaped.txt","FileType":99}])";
    service.SetAnswer("GetFileList", list);
    SetCaseRequests(&session);
    tagECGCheckList check{};
    Set(check.ApplicationId, u"A1");
    std::u16string path;
    int custom = 0;
    EXPECT_EQ(CItMgrFiles::GetInstance().DownloadCaseFiles(check, path, custom), 0);
    EXPECT_EQ(custom, 1);
    // The climbing name is dropped, not shortened: the file stays under the id it was downloaded
    // with.
    EXPECT_EQ(fs::path(platform::Utf16ToUtf8(path)), folder.Path() / "Custom File" / "A1");
    EXPECT_FALSE(fs::exists(folder.Path() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "escaped.txt"));
    // The session is local to this test, so the global pointer must not outlive it.
    SetCaseRequests(nullptr);

    // The details request answers what the server answered.
    Answer missing;  // no application in the reply
    service.SetAnswer("GetApplication", missing);
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    EXPECT_NE(session.GetDetailsAppInfo(u"A1", row, patient, deviceSet), kRequestOk);
    settings.DefaultWorkPath = savedWork;
}


// With the hospital-system look-up on, its data replace what was entered only when it worked.
TEST(RequestKinds, LookupChangesTheExaminationOnlyWhenItWorked)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr);
    LoopbackConsultService service;
    CItServerCommunication::GetInstance().SetServerAddress(RequestU("127.0.0.1:" + std::to_string(service.Port())));
    // The registration succeeds in both rows, so that just the look-up decides what differs in the
    // request.
    Answer id;
    id.text = "A9";
    service.SetAnswer("AddCheck", id);
    CSystemSet& settings = CSystemSet::GetInstance();
    const int saved = settings.Get3rdSysInfo;
    settings.Get3rdSysInfo = 1;
    CItSession session;
    session.m_online = 1;
    // The data source byte as sent: the look-up of a "his" number sets it to 1.
    const auto sentSource = [&]() -> std::string {
        // Takes the body of the last registration, then the first digit after the colon that
        // follows the field name. One digit is enough for the values 0 to 3 used here, and "?"
        // reports a field that was not sent.
        std::string body;
        for (const auto& r : service.Requests())
            if (r.operation == "AddCheck")
                body = r.body;
        const auto at = body.find("DataSrc");
        if (at == std::string::npos)
            return "?";
        const auto digit = body.find_first_of("0123456789", body.find(':', at));
        return digit == std::string::npos ? "?" : body.substr(digit, 1);
    };
    struct Case {
        const char* what;
        // Without a value the service replies without a text, which counts as a failed look-up. An
        // empty object counts as a successful one.
        std::optional<std::string> reply;
        const char* source;
    };
    const Case cases[] = {
        {"the look-up failed: as entered", std::nullopt, "0"},
        {"the look-up worked", std::string("{}"), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer reply;
        reply.text = c.reply;
        service.SetAnswer("GetExternalPatientInfo", reply);
        tagECGCheckList check{};
        // The number that starts the look-up. It begins with "H", so the source is the hospital
        // system, number 1.
        Set(check.MedicalRecordNo, u"H1");
        tagECGPatient patient{};
        const tagDeviceSet none{};
        // A failed look-up does not stop the registration: the id is returned in both rows.
        EXPECT_EQ(session.AddCheck(check, patient, none, 0xFFFFFFFFu), u"A9");
        // "0" in the failed row shows that the look-up had not already marked the examination that
        // was sent.
        EXPECT_EQ(sentSource(), c.source);
    }
    settings.Get3rdSysInfo = saved;
}

}  // namespace
}  // namespace workstation
