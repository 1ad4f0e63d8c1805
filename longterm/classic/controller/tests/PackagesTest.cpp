// The older controller's case packages: the open case exported into a package and a package
// imported into the files of the open case, as the older module runs them (case record in the open
// case, export folder, export time and day index set on the controller), on the thread pool with
// the read progress. The header is checked with the independent struct parser.
#include <VelmoraDrawWave/ClassicRstLayout.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <CasePackageHeader.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterPackages/CasePackage.h>
#include <PythonReference.h>

#include "ClassicFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using classicfiletest::Reports;
using PackageTestFolder = classicfiletest::TestFolder;

namespace {

// The reference parser is run from the source tree, so the tree named by QUENTA_SOURCE_DIR has to
// be there when the tests run, not only when they are built.
const std::string kPackageScript =
    std::string(QUENTA_SOURCE_DIR) + "/longterm/classic/controller/tests/classic_rst_reference.py";

// Packs the values low byte first whatever the machine's byte order. Going through uint16_t keeps
// the shift free of sign bits: -3 becomes 0xFFFD and is stored as FD FF.
std::string Int16s(const std::vector<int16_t>& values)
{
    std::string bytes;
    for (const int16_t v : values) {
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    }
    return bytes;
}

// The 32-bit counterpart of Int16s, four bytes a value from the lowest up: 513 is stored as 01 02
// 00 00.
std::string Int32s(const std::vector<int32_t>& values)
{
    std::string bytes;
    for (const int32_t v : values)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF));
    return bytes;
}

// Undoes Int32s for one value: it starts at the highest byte and shifts each lower one in behind
// it. The uint8_t cast keeps a byte of 0x80 or more from spreading its sign over the result. The
// offset is not checked, so the caller must know that offset + 3 lies inside the string.
int32_t Int32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

// A case day made the open case: its folder holds the data file and the side files named after
// the case; the controller has the recording.
struct PackageCase {
    SDiagnosisInfo info;
    fs::path folder;
};

// Fills in the record and creates the folders but writes no file and opens nothing; the tests
// write what they need and call OpenPackageCase. Day 2 of a two-day case C2 gets C2/day2/C2_2.DAT,
// with C2_2.DATRst and C2_2.DATRstOrg beside it, while folder stays at C2 itself.
PackageCase MakeCase(const fs::path& root, const std::string& name, int rate, int leads, int days = 1, int day = 1)
{
    PackageCase c;
    c.folder = root / name;
    const fs::path dataFile =
        days > 1 ? c.folder / ("day" + std::to_string(day)) / (name + "_" + std::to_string(day) + ".DAT")
                 : c.folder / (name + ".DAT");
    c.info.DayCount = days;
    c.info.Patient.Name = "张三";
    c.info.Record.SampleRate = rate;
    c.info.Record.LeadType = leads;
    c.info.Record.ADGain = 200;
    c.info.Record.DataFilePath = dataFile.string();
    c.info.Record.RstFilePath = dataFile.string() + "Rst";
    c.info.Record.RstOrgFilePath = dataFile.string() + "RstOrg";
    fs::create_directories(dataFile.parent_path());
    return c;
}

// Case record and recording are set on two process-wide objects, so an opened case stays open
// until another is set, even across tests. Changing c.info afterwards calls for opening it again,
// as the 128 Hz import test does.
void OpenPackageCase(const PackageCase& c)
{
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(c.info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(c.info.Record.SampleRate);
    wave.LeadType = static_cast<int16_t>(c.info.Record.LeadType);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(c.info.Record.DataFilePath);
}

// A result file of this build with beats at the given positions.
std::string ResultFileWithBeats(const fs::path& scratch, const std::vector<int>& positions)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    {
        // The map is changed under its lock, and the inner block gives the lock back before
        // SaveResultToFile runs.
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult().clear();
        for (const int r : positions) {
            classic::tagDecResult beat;
            beat.R = r;
            beat.RR = 256;
            controller->GetMapDecResult()[r] = beat;
        }
    }
    SDiagnosisInfo info;
    // The record's result path and the wave path below agree on one name, scratch.dat plus "Rst",
    // which is where the bytes are read back from.
    info.Record.RstFilePath = (scratch / "scratch.datRst").string();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    controller->SetWavePath((scratch / "scratch.dat").string());
    controller->SetAnalDataFlag(true);
    controller->SaveResultToFile();
    return classicfiletest::Bytes(scratch / "scratch.datRst");
}

// A package job ends with its final 100 or -1.
Reports RunPackageJob(void (CFileCtrlEx::*begin)())
{
    return classicfiletest::RunJob(begin, [](int kind, int percent) { return kind == 6 && (percent == 100 || percent == -1); });
}

// A directory is listed in no fixed order, so the paths are sorted to be compared with a fixed
// list. Stamped names then stand as the tests list them, since '.' sorts before the digits:
// X.BBKP, X1.BBKP, X2.BBKP. The folder has to exist, otherwise the iterator throws.
std::vector<fs::path> Packages(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(ClassicPackages, AOneDayCaseIsNamedAfterNowAndNeverOverwritesAnEarlierPackage)
{
    PackageTestFolder root;
    PackageCase c = MakeCase(root.path, "C1", 128, 3);
    classicfiletest::Write(c.info.Record.DataFilePath, Int16s({1, 2, 3, 4, 5, 6}));
    const fs::path out = root.path / "out";
    fs::create_directories(out);
    OpenPackageCase(c);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetExpAndImpPath(out.string());
    // Three exports within one second: the stamp, then the stamp with 1 and 2.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Packages of an attempt that ran over a second boundary are removed, or they would turn
        // up among the three names expected from this one.
        for (const fs::path& p : Packages(out))
            fs::remove(p);
        // The second is read before and after the exports. If both readings agree, the three
        // exports took their stamp within that second and the expected names can be built from it.
        const std::string before = COleDateTime::GetCurrentTime().Format("%Y%m%d%H%M%S");
        // ExportCase is called directly rather than as a job, so each export is finished before
        // the next one looks for a free name.
        for (int i = 0; i < 3; ++i)
            controller->ExportCase();
        if (COleDateTime::GetCurrentTime().Format("%Y%m%d%H%M%S") != before)
            continue;  // the second turned: try again
        EXPECT_EQ(Packages(out), (std::vector<fs::path>{out / (before + ".BBKP"), out / (before + "1.BBKP"),
                                                         out / (before + "2.BBKP")}));
        return;
    }
    FAIL() << "no three exports within one second";
}

TEST(ClassicPackages, DaysOfAMultiDayCaseTakeTheExportTimeAndTheirDayFolder)
{
    PackageTestFolder root;
    const fs::path out = root.path / "out";
    fs::create_directories(out);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetExpAndImpPath(out.string());
    CVelmoraDateTime exportTime(0, 0);  // no tick: an assignment takes the tick off the time
    ASSERT_TRUE(exportTime.SetDateTime(COleDateTime(2024, 3, 5, 14, 3, 7)));
    // Both days are exported under this one time, so their names share the stamp 20240305140307
    // and differ only in the day suffix.
    controller->SetExpTime(exportTime);
    // The day index lives in the shared controller and selects the day suffix, so the loop below
    // is only right when it starts from 0.
    ASSERT_EQ(controller->GetDayCountIndex(), 0);
    for (const int day : {1, 2}) {
        PackageCase c = MakeCase(root.path, "C2", 128, 3, 2, day);
        classicfiletest::Write(c.info.Record.DataFilePath, Int16s({1, 2, 3}));
        OpenPackageCase(c);
        const Reports reports = RunPackageJob(&CFileCtrlEx::BeginExport);
        EXPECT_EQ(reports.back(), std::make_pair(6, 100)) << day;
        // The controller moves the index on by itself: 0 becomes 1 after the first day, and after
        // the last of the two days it is back at 0, ready for another case.
        EXPECT_EQ(controller->GetDayCountIndex(), day == 1 ? 1 : 0);
    }
    EXPECT_EQ(Packages(out), (std::vector<fs::path>{out / "20240305140307_day1.BBKP", out / "20240305140307_day2.BBKP"}));
}

TEST(ClassicPackages, ACaseWithoutSideFilesIsTheHeaderTheResultFileAndTheRecording)
{
    PackageTestFolder root;
    PackageCase c = MakeCase(root.path, "C1", 256, 3);
    // Made before OpenPackageCase because the helper leaves its scratch case open.
    const std::string rst = ResultFileWithBeats(root.path, {512, 768});
    const std::string recording = Int16s({3, -3, 0, 4, -4, 1, 10, 20, 30, 7, 7, 7});
    classicfiletest::Write(c.info.Record.DataFilePath, recording);
    classicfiletest::Write(c.info.Record.RstFilePath, rst);
    c.info.Record.PaceSwitch = 1;  // on, but there is no pacing file
    OpenPackageCase(c);
    const fs::path out = root.path / "out";
    fs::create_directories(out);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetExpAndImpPath(out.string());
    const Reports reports = RunPackageJob(&CFileCtrlEx::BeginExport);
    ASSERT_FALSE(reports.empty());
    // Progress may stand still but not fall back. A closing -1 would break this too, as it is
    // below whatever percentage came before it.
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].second, reports[i].second);
    EXPECT_EQ(reports.back(), std::make_pair(6, 100));
    const std::vector<fs::path> written = Packages(out);
    ASSERT_EQ(written.size(), 1u);
    const auto v = testsupport::RunReferenceScript(kPackageScript, {"parse-bbkp"}, classicfiletest::Bytes(written[0]));
    // The parts follow the header without gaps, so the file is exactly 21264 bytes, the result
    // file and the 24 bytes of the twelve samples.
    EXPECT_EQ(v.at("length"), 21264 + rst.size() + recording.size());
    EXPECT_EQ(v.at("HeaderSize"), 21264);
    EXPECT_EQ(v.at("RstLength"), rst.size());
    EXPECT_EQ(v.at("DataLength"), recording.size());
    // A side file that does not exist gives a part of length 0 instead of failing the export. This
    // holds for pacing although its switch is on.
    for (const char* part : {"PaceLength", "EventLength", "VlpLength", "ActLength"})
        EXPECT_EQ(v.at(part), 0) << part;
    EXPECT_EQ(v.at("Marker"), 1);
    EXPECT_EQ(v.at("after_act_nonzero"), 0);
    EXPECT_EQ(v.at("SampleRate"), 256);
    // The length counts bytes, not characters: two characters of two bytes each give 4.
    EXPECT_EQ(v.at("PatientNameLength"), 4) << "two wide characters";
    EXPECT_EQ(v.at("whole"), 1);
    // The data file is no longer held open by the controller.
    EXPECT_EQ(controller->GetFileLen(), recording.size());

    // Without a folder to write into the job says it failed and leaves nothing.
    controller->SetExpAndImpPath((root.path / "missing").string());
    EXPECT_EQ(RunPackageJob(&CFileCtrlEx::BeginExport).back(), std::make_pair(6, -1));
    EXPECT_FALSE(fs::exists(root.path / "missing"));
    controller->SetExpAndImpPath("");
    // An empty export path fails in the same way as a folder that does not exist.
    EXPECT_EQ(RunPackageJob(&CFileCtrlEx::BeginExport).back(), std::make_pair(6, -1));
}

// A package of a 256 Hz 12-channel case day with pacing, diary and activity files, imported into a
// new case made from its header as the older module makes it.
class ClassicPackageImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = MakeCase(root.path, "C1", 256, 12);
        original.info.Record.PaceSwitch = 1;
        std::vector<int16_t> samples;
        // The channel's sign flips with each frame, so a pair of frames has the same mean in each
        // channel: frame 0 holds channel - 3 and frame 1 holds 97 - channel, which gives 47, and
        // frames 2 and 3 give 247. The fifth frame has no partner and shows what happens to an odd
        // count.
        for (int frame = 0; frame < 5; ++frame)
            for (int channel = 0; channel < 12; ++channel)
                samples.push_back(static_cast<int16_t>(frame * 100 + channel * (frame % 2 == 0 ? 1 : -1) - 3));
        recording = Int16s(samples);
        classicfiletest::Write(original.info.Record.DataFilePath, recording);
        // ResultFileWithBeats opens its scratch case on the way, which is why the original is
        // opened only after the files are written.
        classicfiletest::Write(original.info.Record.RstFilePath, ResultFileWithBeats(root.path, {40000, 40256}));
        // 513 is odd on purpose of the halving check: half of it, 256.5, has to come out as 256.
        classicfiletest::Write(original.folder / "C1.Pac", Int32s({40000, 513}));
        classicfiletest::Write(original.folder / "C1.Evt", Int32s({2000}));
        // Nine bytes are not a whole number of 32-bit values, and they have to arrive unchanged at
        // either rate.
        activity = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
        classicfiletest::Write(original.folder / "C1.Act", activity);
        OpenPackageCase(original);
        out = root.path / "out";
        fs::create_directories(out);
        CFileCtrlEx::GetInstance()->SetExpAndImpPath(out.string());
    }

    // The offset picks the exporter: the older one runs the controller on the open case, another
    // value runs the review module on the original record. The result is the last name in sorted
    // order, which is the new package only while its stamp sorts after those already in the
    // folder. The test that exports twice therefore makes the one stamped 2024-01-02 first. An
    // empty path means nothing was written.
    fs::path Export(int activityOffset)
    {
        if (activityOffset == kOlderCasePackageActivityOffset) {
            CFileCtrlEx::GetInstance()->ExportCase();
        } else {
            // The review module's export of the same case day (its header form).
            holter_view::ExportCasePackageDay(original.info, out, COleDateTime(2024, 1, 2, 3, 4, 5), "",
                                              kCasePackageActivityOffset, {});
        }
        const std::vector<fs::path> written = Packages(out);
        return written.empty() ? fs::path() : written.back();
    }

    // Opens the new case for the package (the record from its header, the package as its result
    // file) and runs the import job.
    Reports Import(const fs::path& package, PackageCase& imported)
    {
        SCasePackageHeader header;
        const std::string bytes = classicfiletest::Bytes(package);
        // The result is not looked at here, so a package whose header is refused still goes on to
        // the import job, which has to refuse it itself.
        holter_view::DecodeFittingPackageHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                static_cast<int64_t>(bytes.size()), kOlderCasePackageActivityOffset,
                                                header);
        imported = MakeCase(root.path, "N1", 256, 12);
        // The recording's path is kept aside and put back after the header has filled the record,
        // so that the import writes into the new case's folder.
        const std::string data = imported.info.Record.DataFilePath;
        holter_view::CaseRecordFromPackageHeader(header, imported.info);
        imported.info.Record.DataFilePath = data;
        // The job finds the package through the result file path. When it succeeds, the open
        // case's record names the real result file instead.
        imported.info.Record.RstFilePath = package.string();
        OpenPackageCase(imported);
        return RunPackageJob(&CFileCtrlEx::BeginImport);
    }

    // The paths in original and out lie below this folder. Each test gets a fixture of its own, so
    // packages of one test are not seen by another.
    PackageTestFolder root;
    PackageCase original;
    std::string recording;
    std::string activity;
    fs::path out;
};

TEST_F(ClassicPackageImport, A256HzRecordingIsHalvedByMeansWithItsPositions)
{
    const fs::path package = Export(kOlderCasePackageActivityOffset);
    ASSERT_FALSE(package.empty());
    PackageCase imported;
    const Reports reports = Import(package, imported);
    EXPECT_EQ(reports.back(), std::make_pair(6, 100));
    const std::string data = classicfiletest::Bytes(imported.info.Record.DataFilePath);
    ASSERT_EQ(data.size(), 3u * 12 * 2) << "five frames become three";
    for (int channel = 0; channel < 12; ++channel) {
        // Reads one sample of the current channel: frames hold twelve interleaved samples of two
        // bytes, so frame 1, channel 2 starts at byte 28. The final cast brings the sign back.
        const auto sample = [&](const std::string& bytes, int frame) {
            const size_t at = static_cast<size_t>(frame * 12 + channel) * 2;
            return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        };
        for (int frame = 0; frame < 3; ++frame) {
            // Output frame 2 would take frames 4 and 5, but 4 is the last one, so the sum covers
            // one frame and is divided by 1. The others cover two frames and are divided by 2.
            const int last = std::min(2 * frame + 1, 4);
            int32_t sum = 0;
            for (int f = 2 * frame; f <= last; ++f)
                sum += sample(recording, f);
            EXPECT_EQ(sample(data, frame), sum / (last - 2 * frame + 1)) << channel << " " << frame;
        }
    }
    const fs::path side = imported.folder / "N1";
    // Pacing and diary values are halved along with the recording, 513 rounding down to 256, while
    // the activity bytes are not touched.
    EXPECT_EQ(classicfiletest::Bytes(side.string() + ".Pac"), Int32s({20000, 256}));
    EXPECT_EQ(classicfiletest::Bytes(side.string() + ".Evt"), Int32s({1000}));
    EXPECT_EQ(classicfiletest::Bytes(side.string() + ".Act"), activity);
    // "Rst" and "RstOrg" are named after the recording, the same bytes, positions halved.
    const std::string rst = classicfiletest::Bytes(imported.info.Record.DataFilePath + "Rst");
    EXPECT_EQ(classicfiletest::Bytes(imported.info.Record.DataFilePath + "RstOrg"), rst);
    ASSERT_GT(rst.size(), 384u + 64);
    // The beat records start at byte 384 and are 64 bytes apart, each beginning with its position:
    // 40000 becomes 20000 and 40256 becomes 20128.
    EXPECT_EQ(Int32At(rst, 384), 20000);
    EXPECT_EQ(Int32At(rst, 384 + 64), 20128);
    SRecordInfo record;
    // The record is read back from the open case, not from the local copy, because the import
    // itself has to replace the package path and set the halved rate.
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    EXPECT_EQ(record.RstFilePath, imported.info.Record.DataFilePath + "Rst");
    EXPECT_EQ(record.RstOrgFilePath, imported.info.Record.DataFilePath + "RstOrg");
    EXPECT_EQ(record.SampleRate, 128);
    // The imported case reads.
    EXPECT_EQ(CFileCtrlEx::GetInstance()->ReadRstFromFile(), 0);
    // SetUp left beats at 40000 and 40256 in the map, so one at 20128 has to come from the
    // imported file.
    EXPECT_EQ(CFileCtrlEx::GetInstance()->GetMapDecResult().count(20128), 1u);
}

TEST_F(ClassicPackageImport, A128HzRecordingIsCopiedAsItIs)
{
    // Only the rate in the record changes, the files stay those of SetUp. The case is opened again
    // so that the export writes 128 into the header.
    original.info.Record.SampleRate = 128;
    OpenPackageCase(original);
    const fs::path package = Export(kOlderCasePackageActivityOffset);
    PackageCase imported;
    EXPECT_EQ(Import(package, imported).back(), std::make_pair(6, 100));
    EXPECT_EQ(classicfiletest::Bytes(imported.info.Record.DataFilePath), recording);
    // The odd 513 arrives as it was, so no position has been halved and none rounded.
    EXPECT_EQ(classicfiletest::Bytes((imported.folder / "N1.Pac").string()), Int32s({40000, 513}));
    EXPECT_EQ(classicfiletest::Bytes(imported.info.Record.DataFilePath + "Rst"),
              classicfiletest::Bytes(original.info.Record.RstFilePath));
}

TEST_F(ClassicPackageImport, TheActivityFileComesFromEitherBuildsHeaderAndNotWithoutTheMarker)
{
    // The review module's package: the activity length at 8157.
    const fs::path newer = Export(kCasePackageActivityOffset);
    // Checks first that this package really has the newer header form: the length 9 stands at
    // 8157. Import decodes with the older offset all the same, and the job still has to find the
    // activity part.
    ASSERT_EQ(Int32At(classicfiletest::Bytes(newer), 8157), static_cast<int32_t>(activity.size()));
    PackageCase imported;
    EXPECT_EQ(Import(newer, imported).back(), std::make_pair(6, 100));
    EXPECT_EQ(classicfiletest::Bytes((imported.folder / "N1.Act").string()), activity);
    // Without this the activity file of the first import would still be there when the second one
    // is checked for having none.
    fs::remove_all(imported.folder);

    // Marker 0: a package without its activity part imports without an activity file.
    std::string older = classicfiletest::Bytes(Export(kOlderCasePackageActivityOffset));
    older[24] = 0;
    // The activity bytes are the last part, so cutting nine bytes off the end removes just them
    // and the length fits a package with no such part.
    older.resize(older.size() - activity.size());
    const fs::path plain = root.path / "plain.BBKP";
    classicfiletest::Write(plain, older);
    EXPECT_EQ(Import(plain, imported).back(), std::make_pair(6, 100));
    EXPECT_FALSE(fs::exists(imported.folder / "N1.Act"));
    // The diary file shows that the rest of the package was imported and only the activity part
    // was left out.
    EXPECT_TRUE(fs::exists(imported.folder / "N1.Evt"));
}

TEST_F(ClassicPackageImport, DamagedPackagesAreRefusedAndLeaveNoFile)
{
    const std::string good = classicfiletest::Bytes(Export(kOlderCasePackageActivityOffset));
    // Takes the bytes by value and returns the changed copy, so good stays whole for the next
    // entry and calls can be nested.
    const auto setInt32 = [](std::string bytes, size_t offset, int32_t v) {
        for (int b = 0; b < 4; ++b)
            bytes[offset + static_cast<size_t>(b)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF);
        return bytes;
    };
    std::string noLeads = good;
    noLeads[1128] = 0;
    noLeads[1129] = 0;
    // Each entry spoils one thing. The first two miss the exact length by one byte either way,
    // 20000 bytes end inside the 21264-byte header, and 1 << 30 claims over a thousand million
    // bytes for one part.
    struct Damage {
        const char* what;
        std::string bytes;
    } const damages[] = {
        {"cut by a byte", good.substr(0, good.size() - 1)},
        {"a byte more", good + '\0'},
        {"cut in the header", good.substr(0, 20000)},
        {"rate 100", setInt32(good, 1132, 100)},
        {"no channel", noLeads},
        {"a negative part", setInt32(setInt32(good, 12, -8), 16, Int32At(good, 16) + 8)},
        {"parts beyond the package", setInt32(good, 8, 1 << 30)},
    };
    for (const Damage& damage : damages) {
        const fs::path package = root.path / "damaged.BBKP";
        classicfiletest::Write(package, damage.bytes);
        PackageCase imported;
        EXPECT_EQ(Import(package, imported).back(), std::make_pair(6, -1)) << damage.what;
        size_t files = 0;
        // MakeCase has already created the folder, so it can be walked even after a refusal. The
        // package lies outside it and is not counted; directories are skipped, so only a file the
        // import left behind raises the number.
        for (const auto& entry : fs::recursive_directory_iterator(imported.folder))
            files += entry.is_directory() ? 0 : 1;
        EXPECT_EQ(files, 0u) << damage.what;
        fs::remove_all(imported.folder);
    }
}

// The reading dialog takes a package job's 100 as its end and its caller goes on with the files at
// once: the 100 comes once, as the last report, when the package (export) or the case files and
// the open case's record (import) are in place; the blocks before it stop at 99.
TEST_F(ClassicPackageImport, TheJobsHundredComesOnceWhenItsFilesAreInPlace)
{
    const auto hundreds = [](const Reports& reports) {
        return std::count(reports.begin(), reports.end(), std::make_pair(6, 100));
    };
    std::vector<fs::path> atExportEnd;
    // The folder is listed inside the callback, at the moment the 100 is reported; a listing after
    // RunJob returns could not tell whether the package was there in time. If the job ends with -1
    // the list stays empty and the next assertion stops the test.
    const Reports exported = classicfiletest::RunJob(&CFileCtrlEx::BeginExport, [&](int kind, int percent) {
        if (kind == 6 && percent == 100)
            atExportEnd = Packages(out);
        return kind == 6 && (percent == 100 || percent == -1);
    });
    ASSERT_EQ(atExportEnd.size(), 1u) << "the package, and no staged file beside it";
    EXPECT_EQ(atExportEnd[0].extension(), ".BBKP");
    EXPECT_EQ(hundreds(exported), 1);
    EXPECT_EQ(exported.back(), std::make_pair(6, 100));
    EXPECT_GE(exported.size(), 3u) << "the header and the parts report on the way";

    const fs::path package = atExportEnd[0];
    PackageCase imported;
    // The steps of Import are repeated here because the job needs a callback that looks at the
    // case when the 100 comes, while Import only waits for the end.
    imported = MakeCase(root.path, "N1", 256, 12);
    const std::string data = imported.info.Record.DataFilePath;
    {
        const std::string bytes = classicfiletest::Bytes(package);
        SCasePackageHeader header;
        ASSERT_TRUE(holter_view::DecodeFittingPackageHeader(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                            bytes.size(), static_cast<int64_t>(bytes.size()),
                                                            kOlderCasePackageActivityOffset, header));
        holter_view::CaseRecordFromPackageHeader(header, imported.info);
    }
    imported.info.Record.DataFilePath = data;
    imported.info.Record.RstFilePath = package.string();
    OpenPackageCase(imported);
    SRecordInfo atImportEnd;
    bool orgThere = false;
    const Reports reports = classicfiletest::RunJob(&CFileCtrlEx::BeginImport, [&](int kind, int percent) {
        if (kind == 6 && percent == 100) {
            // Record and file are looked at within the report, as a caller that goes on at once
            // would find them.
            CPatientManager::GetPatientInInstance()->GetRecordInfo(atImportEnd);
            orgThere = fs::exists(data + "RstOrg");
        }
        return kind == 6 && (percent == 100 || percent == -1);
    });
    EXPECT_EQ(hundreds(reports), 1);
    EXPECT_EQ(reports.back(), std::make_pair(6, 100));
    EXPECT_TRUE(orgThere);
    EXPECT_EQ(atImportEnd.RstFilePath, data + "Rst") << "the open case names its new result file";
    EXPECT_EQ(atImportEnd.SampleRate, 128);
}
