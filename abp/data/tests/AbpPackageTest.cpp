// Backup packages of ABP cases: a converted case exported and imported again, the header bytes,
// the names from the clock, and packages that are not what they claim.
#include "AbpCaseFixture.h"

#include <HolterBase/ThreadManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace abptest {
namespace {

using Progress = std::vector<std::pair<int, int>>;

// Copies the four bytes out because the offset need not be aligned for an int32_t. The caller
// makes sure that at + 4 lies within the string.
int32_t Int32At(const std::string& b, std::size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Reads 16-bit units up to the first zero or the given number of units, whichever comes first.
// With 132 and 50 it covers bytes 132 to 231, and a result of 50 units would mean that the field
// has no terminator.
std::u16string TextAt(const std::string& b, std::size_t at, std::size_t units)
{
    std::u16string t;
    for (std::size_t i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, b.data() + at + 2 * i, 2);
        if (c == 0)
            break;
        t.push_back(c);
    }
    return t;
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code e;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, e))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds a folder for exported packages, a folder for unpacking and a clock of its own to the open
// case, and records the progress reports of each run as pairs of done and failed.
class AbpPackage : public AbpCase {
protected:
    void SetUp() override
    {
        // Has to come first: it creates the folder that the paths below build on, and it sets a
        // clock that is replaced below.
        AbpCase::SetUp();
        outFolder = folder / "out";
        work = folder / "work";
        fs::create_directories(outFolder);
        fs::create_directories(work);
        // This moment gives the stem 20160818064901. An exported package adds a two-digit index,
        // as in 2016081806490100, while an imported case adds the plain index, as in
        // 201608180649010.
        Mgr().SetClock([] { return COleDateTime(2016, 8, 18, 6, 49, 1); });
    }
    // A converted case of the open-case route: recorder file, a data file of wave blocks, and
    // the result file the manager writes when it opens the case.
    SDiagnosisInfo ConvertedCase(const std::string& name = "Wang Fang")
    {
        std::vector<RepMeasure> measures(6);
        // One reading an hour, from hour 0 to hour 5; pressures and rate keep the defaults of
        // RepMeasure.
        for (int i = 0; i < 6; ++i) {
            measures[i].hour = static_cast<uint8_t>(i);
            measures[i].base = 60;
        }
        RepFile rep;
        // Byte 551, the sex character that a later test patches, stays zero here.
        rep.Text(528, "Patient").Text(548, "52").Start(2026, 3, 2, 8, 0, 0).DayNight(7, 0, 30, 22, 0, 60)
            .Measures(measures);
        rep.Write(repPath);
        std::string data(6 * 3072, '\0');
        // The pattern repeats every 251 bytes, which does not divide 3072, so neighbouring blocks
        // differ: the first starts with 3, the second with 172. Data unpacked from a wrong offset
        // would not compare equal.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>((i * 7 + 3) % 251);
        WriteBytes(dataPath, data);
        // Both input files must be on disk by now. The conversion also puts the result path into
        // the open case, which is why the record is fetched only afterwards.
        EXPECT_EQ(Mgr().ReadResult(), 0);
        SDiagnosisInfo c = Case();
        EXPECT_FALSE(c.Record.RstFilePath.empty());
        // These changes go to the copy and are not stored back, so an export can take them only
        // from the list it is given.
        c.Patient.Name = name;
        c.PatientNo = "ABP-0042";
        c.Patient.Age = 61;
        c.Patient.Sex = 1;
        c.ReportDoctor.DoctorName = "李医生";
        c.ClinicalInfo = "高血压";
        c.Diagnosis1 = "Conclusion text";
        return c;
    }
    // Runs an export on the calling thread and returns its reports in order. The receiver writes
    // to a local, so it must not be called after ExportAbpData returns. The return value is
    // expected to be 0 even when single packages fail; the failures show in the pairs.
    Progress Export(const std::vector<SDiagnosisInfo>& cases, const fs::path& to)
    {
        Progress p;
        EXPECT_EQ(Mgr().ExportAbpData([&](int d, int f) { p.emplace_back(d, f); }, cases, to.string()), 0);
        return p;
    }
    // Import counterpart of Export, unpacking below the work folder; packages that fail are again
    // counted in the pairs while the call returns 0.
    Progress Import(const std::vector<std::string>& packages, std::vector<SDiagnosisInfo>& imported)
    {
        Progress p;
        EXPECT_EQ(Mgr().ImportAbpData([&](int d, int f) { p.emplace_back(d, f); }, packages, work.string(), imported), 0);
        return p;
    }
    fs::path outFolder, work;
};

// Checks the package at byte level first, then the unpacked files and the record fields, and
// finally opens the imported case through the manager.
TEST_F(AbpPackage, ExportThenImportGivesTheSameCase)
{
    const SDiagnosisInfo c = ConvertedCase();
    // One package done and none failed, then the closing pair of -1.
    EXPECT_EQ(Export({c}, outFolder), (Progress{{1, 0}, {-1, -1}}));
    ASSERT_EQ(FilesIn(outFolder), std::vector<std::string>{"2016081806490100.abpback"});
    const fs::path package = outFolder / "2016081806490100.abpback";
    const std::string bytes = ReadBytes(package);
    const std::string result = ReadBytes(c.Record.RstFilePath), data = ReadBytes(dataPath), rep = ReadBytes(repPath);
    // The header takes 34496 bytes, which is 29 + 34467, the two numbers at offsets 0 and 4. The
    // result, data and recorder files follow it in that order without gaps.
    EXPECT_EQ(bytes.size(), 34496 + result.size() + data.size() + rep.size());
    EXPECT_EQ(Int32At(bytes, 0), 29);
    EXPECT_EQ(Int32At(bytes, 4), 34467);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(Int32At(bytes, 8), static_cast<int32_t>(result.size()));
    EXPECT_EQ(bytes.substr(34496, result.size()), result);

    std::vector<SDiagnosisInfo> imported;
    EXPECT_EQ(Import({package.string()}, imported), (Progress{{1, 0}, {-1, -1}}));
    ASSERT_EQ(imported.size(), 1u);
    const SDiagnosisInfo& i = imported[0];
    // The second package of a list would carry the index 1; this is the first: stem time + "0".
    EXPECT_EQ(FilesIn(work / "Temp"), (std::vector<std::string>{"201608180649010.abp", "201608180649010.rep",
                                                               "201608180649010.result"}));
    // Compared as paths, so a doubled separator in the stored string makes no difference.
    EXPECT_EQ(fs::path(i.Record.DataFilePath), work / "Temp" / "201608180649010.abp");
    EXPECT_EQ(fs::path(i.Record.RstFilePath), work / "Temp" / "201608180649010.result");
    EXPECT_EQ(ReadBytes(i.Record.DataFilePath), data);
    EXPECT_EQ(ReadBytes(i.Record.RstFilePath), result);
    EXPECT_EQ(ReadBytes(work / "Temp" / "201608180649010.rep"), rep);
    EXPECT_EQ(i.PatientNo, c.PatientNo);
    EXPECT_EQ(i.Patient.Name, c.Patient.Name);
    EXPECT_EQ(i.Patient.Age, c.Patient.Age);
    EXPECT_EQ(i.Patient.Sex, c.Patient.Sex);
    EXPECT_EQ(i.Patient.Birthdate, c.Patient.Birthdate);
    EXPECT_EQ(i.ReportDoctor.DoctorName, c.ReportDoctor.DoctorName);
    EXPECT_EQ(i.Record.BeginRecordTime, c.Record.BeginRecordTime);
    EXPECT_EQ(i.Record.DeviceType, c.Record.DeviceType);
    EXPECT_EQ(i.Record.TimeLenth, c.Record.TimeLenth);
    EXPECT_EQ(i.Record.MeasureCount, c.Record.MeasureCount);
    EXPECT_EQ(i.Record.DayTimeInterval, c.Record.DayTimeInterval);
    EXPECT_EQ(i.ClinicalInfo, c.ClinicalInfo);
    EXPECT_EQ(i.Diagnosis1, c.Diagnosis1);

    // The imported case opens as a case of its own: its result file reads back.
    SetCase(i);
    // Drops the readings of the original case, so the six readings below have to come from the
    // imported result file.
    Mgr().ReleaseData();
    EXPECT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Mgr().GetAbpBpInfo().size(), 6u);
}

// Exports three cases in one run, the middle one without a result file, to show that the index in
// the name follows the place in the list and that an empty result path is not a failure.
TEST_F(AbpPackage, NamesHeaderFieldsAndACaseWithoutResult)
{
    SDiagnosisInfo c = ConvertedCase(std::string(60, 'N'));
    SDiagnosisInfo noResult = c;
    noResult.Record.RstFilePath.clear();
    // The folder is named without a trailing separator: the packages go inside it.
    EXPECT_EQ(Export({c, noResult, c}, outFolder), (Progress{{1, 0}, {2, 0}, {3, 0}, {-1, -1}}));
    EXPECT_EQ(FilesIn(outFolder), (std::vector<std::string>{"2016081806490100.abpback", "2016081806490101.abpback",
                                                           "2016081806490102.abpback"}));
    const std::string bytes = ReadBytes(outFolder / "2016081806490101.abpback");
    // A result length of 0 moves the data file up to offset 34496, directly behind the header.
    EXPECT_EQ(Int32At(bytes, 8), 0);
    EXPECT_EQ(bytes.substr(34496, 3072), ReadBytes(dataPath).substr(0, 3072)) << "the data file right after the header";
    EXPECT_EQ(TextAt(bytes, 132, 50), std::u16string(49, u'N')) << "a 60-character name is cut to 49";
    // The stored length is that of the shortened name, not the original 60.
    EXPECT_EQ(static_cast<uint8_t>(bytes[130]), 49);
    EXPECT_EQ(TextAt(bytes, 1140, 260), u"");

    std::vector<SDiagnosisInfo> imported;
    // The package name ends in 01, but it is the first of this import list, so the unpacked files
    // get the index 0.
    Import({(outFolder / "2016081806490101.abpback").string()}, imported);
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_TRUE(imported[0].Record.RstFilePath.empty());
    EXPECT_EQ(FilesIn(work / "Temp"), (std::vector<std::string>{"201608180649010.abp", "201608180649010.rep"}));
}

// The package carries the recorder's own sex character while it says the case's sex; a case
// whose sex was changed since carries F or M; the import reads the character back as the code.
TEST_F(AbpPackage, SexTravelsAsTheRecordersCharacterTable)
{
    // Read back, M and 1 mean code 1, F means 0, and f, X and a zero byte mean 2. In the fourth
    // row the recorder says M but the case says 0, so F is carried; in the last row F contradicts
    // code 2, so a zero byte is carried.
    const struct {
        unsigned char recorder;  // byte 551 of the recorder file
        int16_t caseCode;        // the case's code when it is exported
        unsigned char carried;   // byte 233 of the package
    } rows[] = {{'M', 1, 'M'}, {'1', 1, '1'}, {'f', 2, 'f'}, {'M', 0, 'F'},
                {'X', 2, 'X'}, {0, 1, 'M'},   {'F', 2, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.recorder));
        // Writes a new recorder file for each row; the sex byte is patched after the conversion,
        // so the export is the first to meet it.
        SDiagnosisInfo c = ConvertedCase();
        std::string rep = ReadBytes(repPath);
        rep[551] = static_cast<char>(row.recorder);
        WriteBytes(repPath, rep);
        c.Patient.Sex = row.caseCode;
        // Every row exports to the same name under the fixed clock, so a package left from the row
        // before could be mistaken for this one.
        fs::remove_all(outFolder);
        fs::create_directories(outFolder);
        Export({c}, outFolder);
        const fs::path package = outFolder / "2016081806490100.abpback";
        const std::string bytes = ReadBytes(package);
        // A missing package reads as an empty string, and the index below would then be out of
        // range.
        ASSERT_GT(bytes.size(), 233u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[233]), row.carried);
        std::vector<SDiagnosisInfo> imported;
        Import({package.string()}, imported);
        ASSERT_EQ(imported.size(), 1u);
        EXPECT_EQ(imported[0].Patient.Sex, row.caseCode);
        fs::remove_all(work / "Temp");
    }
}

// Puts each damaged package in front of a good one and a missing one, so every run shows two
// failures around one success.
TEST_F(AbpPackage, BadPackagesFailAndTheRunGoesOn)
{
    const SDiagnosisInfo c = ConvertedCase();
    Export({c}, outFolder);
    const std::string good = ReadBytes(outFolder / "2016081806490100.abpback");
    // Returns a copy of the good package with four bytes replaced, so each case differs from a
    // valid package in one place.
    const auto withInt32 = [&](std::size_t at, int32_t v) {
        std::string b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The lengths at 8, 12 and 16 must be non-negative and fit into the package together. Raising
    // the one at 16 by 1 asks for one byte too many, and cutting the last byte makes the same gap
    // from the other side. The value 0x7FFFFFFF would overflow a 32-bit sum as soon as the header
    // size is added.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no mark 29", withInt32(0, 28)},
        {"shorter than its header", good.substr(0, 1000)},
        {"a negative result length", withInt32(8, -5)},
        {"a data length beyond the package", withInt32(12, 0x7FFFFFFF)},
        {"lengths whose sum passes the package", withInt32(16, Int32At(good, 16) + 1)},
        {"cut before the recorder file's end", good.substr(0, good.size() - 1)},
    };
    for (const Case& k : cases) {
        const fs::path bad = folder / "bad.abpback";
        WriteBytes(bad, k.bytes);
        std::vector<std::string> list{bad.string(), (outFolder / "2016081806490100.abpback").string(),
                                      (folder / "missing.abpback").string()};
        std::vector<SDiagnosisInfo> imported;
        // The bad package fails, the good one succeeds, the missing one fails, and the closing
        // pair still arrives.
        EXPECT_EQ(Import(list, imported), (Progress{{0, 1}, {1, 1}, {1, 2}, {-1, -1}})) << k.what;
        ASSERT_EQ(imported.size(), 1u) << k.what;
        // The failed first package uses up index 0, so the good one is unpacked with index 1.
        EXPECT_EQ(fs::path(imported[0].Record.DataFilePath).filename(), "201608180649011.abp") << k.what;
        EXPECT_EQ(FilesIn(work / "Temp"), (std::vector<std::string>{"201608180649011.abp", "201608180649011.rep",
                                                                   "201608180649011.result"}))
            << k.what << ": a failed package leaves no files";
        // The next round unpacks under the same names and must find them free.
        fs::remove_all(work / "Temp");
    }
}

// Covers a name clash on import first, then an import that cannot unpack, then exports whose
// inputs or target folder are missing.
TEST_F(AbpPackage, ImportNeverOverwritesAndFailedExportsCount)
{
    const SDiagnosisInfo c = ConvertedCase();
    Export({c}, outFolder);
    const std::string package = (outFolder / "2016081806490100.abpback").string();
    std::vector<SDiagnosisInfo> first, second;
    Import({package}, first);
    // Content that differs from the package makes an overwrite by the second import visible.
    WriteBytes(first[0].Record.DataFilePath, "edited by the user");
    Import({package}, second);  // the same second and index
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].Record.DataFilePath, first[0].Record.DataFilePath);
    EXPECT_EQ(ReadBytes(first[0].Record.DataFilePath), "edited by the user");
    EXPECT_EQ(ReadBytes(second[0].Record.DataFilePath), ReadBytes(dataPath));

    // A work folder whose Temp is a file: nothing can be unpacked, every package fails.
    fs::remove_all(work / "Temp");
    WriteBytes(work / "Temp", "not a folder");
    std::vector<SDiagnosisInfo> none;
    EXPECT_EQ(Import({package, package}, none), (Progress{{0, 1}, {0, 2}, {-1, -1}}));
    EXPECT_TRUE(none.empty());

    // Export: an unreadable result file, a missing recorder file or a folder that does not exist
    // each count as failed and leave no package.
    SDiagnosisInfo lostResult = c;
    // A result path that names a missing file is a failure, unlike the empty path, which exports a
    // case without a result.
    lostResult.Record.RstFilePath = (folder / "gone.result").string();
    SDiagnosisInfo lostRecorder = c;
    // The recorder file is looked for beside the data file under the same stem. Writing other.abp
    // without other.rep leaves the recorder file as the only one missing.
    lostRecorder.Record.DataFilePath = (folder / "other.abp").string();
    WriteBytes(folder / "other.abp", "data");
    // Removes the package of the first export, which would otherwise appear in the list below.
    fs::remove_all(outFolder);
    fs::create_directories(outFolder);
    EXPECT_EQ(Export({lostResult, lostRecorder, c}, outFolder), (Progress{{0, 1}, {0, 2}, {1, 2}, {-1, -1}}));
    // The two failures keep their indexes, so the only package is numbered 02.
    EXPECT_EQ(FilesIn(outFolder), std::vector<std::string>{"2016081806490102.abpback"});
    EXPECT_EQ(Export({c}, folder / "no-such-folder"), (Progress{{0, 1}, {-1, -1}}));
}

// The transfer dialog runs an export as one job of the long-term pool and waits for the final
// report; the receiver is called on the pool's thread.
struct PoolExport {
    // The manager, the cases and the folder are set before the job is posted and only read by it;
    // progress and finished are shared between the threads and guarded by lock.
    CAbpDataMgr* mgr = nullptr;
    std::vector<SDiagnosisInfo> cases;
    std::string folder;
    std::mutex lock;
    std::condition_variable ended;
    Progress progress;
    bool finished = false;
};

// Has the signature the pool calls, so the job arrives as an untyped pointer. The PoolExport
// belongs to the poster and must stay alive while the job runs.
long RunPoolExport(void* argument)
{
    auto* job = static_cast<PoolExport*>(argument);
    job->mgr->ExportAbpData(
        [job](int done, int failed) {
            std::lock_guard<std::mutex> hold(job->lock);
            job->progress.emplace_back(done, failed);
            // Only the closing report carries -1, as the done count of the others starts at 0.
            if (done == -1) {
                job->finished = true;
                // Notified under the lock and after the pair was added, so the woken test sees the
                // complete list.
                job->ended.notify_all();
            }
        },
        job->cases, job->folder);
    return 0;
}

TEST_F(AbpPackage, ExportRunsAsAPoolJob)
{
    PoolExport job;
    job.mgr = &Mgr();
    // Both conversions finish on this thread before the job is posted. The two records name the
    // same files and still give two packages, because the index differs.
    job.cases = {ConvertedCase(), ConvertedCase()};
    job.folder = outFolder.string();
    CThreadManager* pool = CThreadManager::GetInstance();
    pool->RunThreadPool(2);
    ASSERT_EQ(pool->PostThreadPool(&RunPoolExport, &job), 0);
    std::unique_lock<std::mutex> hold(job.lock);
    // The predicate is checked before waiting, so a job that ended before the lock was taken is
    // not missed. The limit turns a job that never reports into a failure instead of a hang.
    ASSERT_TRUE(job.ended.wait_for(hold, std::chrono::seconds(60), [&] { return job.finished; }));
    // The lock is held again once the wait returns, so the list can be read here.
    EXPECT_EQ(job.progress, (Progress{{1, 0}, {2, 0}, {-1, -1}}));
    hold.unlock();
    EXPECT_EQ(FilesIn(outFolder).size(), 2u);
}

}  // namespace
}  // namespace abptest
