// The older module's case export and import (slots 11 and 13) as a host reaches them: the library
// opened by name and GetHolterDlg called, the free space given by a stand-in provider, the reading
// dialog and the message boxes real (the boxes answered by the test).
#include "ClassicEntryTestSupport.h"

#include <FileBytes.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterPackages/CaseTransferSpace.h>
#include <HolterReviewKit.h>
#include <HolterWidgets/UiText.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void TransferWrite(const fs::path& file, size_t bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(bytes, '\x01');
}

// The workstation's records of the cases of one call.
struct TransferRecords {
    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<tagECGResult> results;
    std::vector<uint64_t> sizes;
    std::vector<std::vector<char16_t>> diagnoses;

    void Add(const SDiagnosisInfo& info, uint64_t size = 0)
    {
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        tagECGResult result{};
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
        diagnoses.emplace_back(3072, 0);
        result.Diagnosis = diagnoses.back().data();
        CVelmoraDataBaseEx::SDiag2ECGRst(info, result);
        checkLists.push_back(checkList);
        patients.push_back(patient);
        deviceSets.push_back(deviceSet);
        results.push_back(result);
        sizes.push_back(size);
    }
};

class ClassicCaseTransfer : public classicentrytest::EntryObjectTest {
protected:
    void SetUp() override
    {
        EntryObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        UseStore(m_store.path().toStdString());
        m_base = fs::path(m_store.path().toStdString()) / "Holter File";
        holter_view::SetFreeSpaceProvider([this](const fs::path& folder) {
            m_asked.push_back(folder);
            return m_free;
        });
    }
    void TearDown() override
    {
        holter_view::SetFreeSpaceProvider({});
        EntryObjectTest::TearDown();
    }
    static SDiagnosisInfo Case(int64_t analysisTime)
    {
        SDiagnosisInfo info;
        info.Patient.Name = "Wang";
        info.Record.LeadType = 3;
        info.Record.SampleRate = 128;
        info.Record.PaceSwitch = 1;
        info.Record.BeginRecordTime = (int64_t(45000) << 32) | 3600000;
        info.Record.AnalysisTime = analysisTime;
        return info;
    }
    // The files of a small analysed case named `name` (data 3000 bytes, result 200, unedited
    // result 100, pacing 40, diary 7): its data file's path.
    fs::path WriteSmallCase(const std::string& name) const
    {
        const fs::path folder = fs::path(m_cases.path().toStdString()) / "c" / name;
        const fs::path data = folder / (name + ".DAT");
        TransferWrite(data, 3000);
        TransferWrite(data.string() + "Rst", 200);
        TransferWrite(data.string() + "RstOrg", 100);
        TransferWrite(folder / (name + ".Pac"), 40);
        TransferWrite(folder / (name + ".Evt"), 7);
        return data;
    }
    // Slot 11 for the analysed case of `data` (its data and result files) into `target`.
    int ExportOne(const fs::path& data, const fs::path& target)
    {
        std::u16string targetText = platform::Utf8ToUtf16(target.string());
        TransferRecords records;
        records.Add(Case((int64_t(45001) << 32) | 1));
        std::vector<HolterFileList> lists = {{classicentrytest::EntryItem(100, data), classicentrytest::EntryItem(102, data.string() + "Rst"),
                                              classicentrytest::EntryItem(103, data.string() + "RstOrg")}};
        return m_holter->ExportCases(&targetText, &lists, &records.checkLists, &records.patients, &records.deviceSets,
                                     &records.results);
    }
    // Slot 13 for one case named `name` from `package`.
    int ImportOne(const std::u16string& name, const fs::path& package, TransferRecords& records,
                  std::vector<HolterFileList>& files)
    {
        std::vector<std::u16string> names = {name};
        std::vector<std::u16string> packages = {platform::Utf8ToUtf16(package.string())};
        return m_holter->ImportCases(&names, &packages, &records.checkLists, &records.patients, &records.deviceSets,
                                     &records.sizes, &records.results, &files);
    }
    // A small analysed case packed through slot 11: the package's path.
    fs::path ExportedPackage()
    {
        const fs::path data = WriteSmallCase("P");
        const fs::path target = fs::path(m_cases.path().toStdString()) / "packed";
        fs::create_directories(target);
        reviewkit::MessageBoxAnswers boxes;
        const uint64_t free = m_free;
        m_free = uint64_t(1) << 40;
        EXPECT_EQ(ExportOne(data, target), 0);
        m_free = free;
        const std::vector<std::string> packed = Entries(target);
        EXPECT_EQ(packed.size(), 1u);
        return packed.empty() ? fs::path() : target / packed.front();
    }
    std::vector<std::string> Entries(const fs::path& folder) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir m_store;
    QTemporaryDir m_cases;
    fs::path m_base;
    uint64_t m_free = 0;
    std::vector<fs::path> m_asked;
};

// An export needs the case's files and one MiB more free on the target's file system: exactly
// that packs the case (whose header slot 12 reads back), one byte less tells 8050 with the
// target's mount point and packs nothing.
TEST_F(ClassicCaseTransfer, AnExportNeedsTheCasesFilesAndOneMebibyteMore)
{
    const fs::path data = WriteSmallCase("X");
    const uint64_t files = 3000 + 200 + 100 + 40 + 7;
    const fs::path target = fs::path(m_cases.path().toStdString()) / "out";
    fs::create_directories(target);
    const struct {
        uint64_t free;
        int result;
        bool refused;
    } cases[] = {{files + 1048576, 0, false}, {files + 1048575, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        reviewkit::MessageBoxAnswers boxes;
        m_free = c.free;
        m_asked.clear();
        EXPECT_EQ(ExportOne(data, target), c.result);
        ASSERT_FALSE(m_asked.empty()) << "the free space of the target was asked for";
        EXPECT_EQ(m_asked.front(), target);
        const QString refusal = holter_ui::LibText(8050).replace(
            QStringLiteral("%1"), QString::fromStdString(holter_view::DriveRoot(target).string()));
        bool told = false;
        for (const VelmoraMessageBoxRequest& box : boxes.shown)
            told = told || box.text == refusal;
        EXPECT_EQ(told, c.refused);
        if (c.refused)
            EXPECT_TRUE(Entries(target).empty()) << "nothing is packed without room";
        else
            ASSERT_EQ(Entries(target).size(), 1u) << "the case's package";
        if (!c.refused) {
            // The package's header as slot 12 reads it gives the case back.
            const fs::path packed = target / Entries(target).front();
            std::vector<std::u16string> paths = {platform::Utf8ToUtf16(packed.string())};
            TransferRecords read;
            std::vector<uint32_t> flags;
            EXPECT_EQ(m_holter->ReadImportCaseInfo(&paths, &read.checkLists, &read.patients, &read.deviceSets, &flags,
                                                   &read.sizes, &read.results),
                      0);
            ASSERT_EQ(read.checkLists.size(), 1u);
            ASSERT_EQ(read.sizes.size(), 1u);
            EXPECT_EQ(read.sizes[0], 3000u + 200 + 40 + 7) << "the packed parts: data, result, pacing, diary";
            SDiagnosisInfo back;
            CVelmoraDataBaseEx::TransStructB(read.checkLists[0], read.patients[0], read.deviceSets[0], back);
            EXPECT_EQ(back.Patient.Name, "Wang");
            EXPECT_EQ(back.Record.SampleRate, 128);
        }
        for (const std::string& name : Entries(target))
            fs::remove(target / name);
    }
}

// A case without a data file, a missing target: told, and nothing is packed.
TEST_F(ClassicCaseTransfer, AnExportWithoutDataFileOrTargetIsRefusedBeforeAnything)
{
    m_free = uint64_t(1) << 40;
    const fs::path target = fs::path(m_cases.path().toStdString()) / "out";
    fs::create_directories(target);
    const struct {
        fs::path target;
        std::vector<HolterFileList> lists;
        unsigned text;
    } cases[] = {{target, {{}}, 131},
                 {target, {{classicentrytest::EntryItem(102, target / "x.DATRst")}}, 131},
                 {target / "missing", {{classicentrytest::EntryItem(100, target / "x.DAT")}}, 250}};
    for (const auto& c : cases) {
        reviewkit::MessageBoxAnswers boxes;
        TransferRecords records;
        records.Add(Case(0));
        std::u16string targetText = platform::Utf8ToUtf16(c.target.string());
        std::vector<HolterFileList> lists = c.lists;
        EXPECT_EQ(m_holter->ExportCases(&targetText, &lists, &records.checkLists, &records.patients,
                                        &records.deviceSets, &records.results),
                  -1);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
        EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(c.text));
        EXPECT_TRUE(Entries(target).empty());
    }
}

// An import of a case named A beside the folders A and A1 goes into A12, its items named after
// that folder; a case without analysis time needs its package size and 20 MiB, one byte less
// tells 326 with the store's mount point and makes no folder.
TEST_F(ClassicCaseTransfer, AnImportMakesTheNextFreeFolderAndNeedsRoomForTheResults)
{
    fs::create_directories(m_base / "A");
    fs::create_directories(m_base / "A1");
    const uint64_t package = 5000;
    const fs::path packed = ExportedPackage();
    ASSERT_FALSE(packed.empty());
    const struct {
        int64_t analysisTime;
        uint64_t free;
        int result;
    } cases[] = {{0, package + 20971520 - 1, -1}, {(int64_t(45001) << 32) | 1, package, 0}, {0, package + 20971520, 0}};
    std::vector<std::string> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        reviewkit::MessageBoxAnswers boxes;
        m_free = c.free;
        TransferRecords records;
        records.Add(Case(c.analysisTime), package);
        std::vector<HolterFileList> files;
        EXPECT_EQ(ImportOne(u"A", packed, records, files), c.result);
        if (c.result == -1) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text,
                      holter_ui::LibText(326).replace(QStringLiteral("%s"),
                                                      QString::fromStdString(holter_view::DriveRoot(m_base).string())));
            EXPECT_TRUE(files.empty());
            EXPECT_EQ(Entries(m_base), (std::vector<std::string>{"A", "A1"}));
            continue;
        }
        ASSERT_EQ(files.size(), 1u);
        made.push_back(fs::path(platform::Utf16ToUtf8(files[0][0].LocalPath)).parent_path().filename().string());
        std::vector<int> kinds;
        for (const tagFileInfo& item : files[0])
            kinds.push_back(item.FileKind);
        EXPECT_EQ(kinds, (std::vector<int>{100, 102, 103, 101, 105, 106}));
        const std::string folder = (m_base / made.back()).string();
        EXPECT_EQ(platform::Utf16ToUtf8(files[0][0].LocalPath), folder + "/" + made.back() + ".DAT");
        EXPECT_EQ(platform::Utf16ToUtf8(files[0][3].LocalPath), folder + "/" + made.back() + ".Pac");
    }
    EXPECT_EQ(made, (std::vector<std::string>{"A12", "A123"}));
}

// A case of two days imported from its package: each day gets a day folder with its own recording
// and result files, unpacked and listed in its own item list (the data file, Rst, RstOrg, then
// the case's side files beside the day folders); no item without a code, no path twice.
TEST_F(ClassicCaseTransfer, ACaseOfTwoDaysIsImportedIntoOneFolderPerDay)
{
    m_free = uint64_t(1) << 40;
    fs::create_directories(m_base);
    const fs::path packed = ExportedPackage();
    ASSERT_FALSE(packed.empty());
    reviewkit::MessageBoxAnswers boxes;
    SDiagnosisInfo info = Case((int64_t(45001) << 32) | 1);
    info.DayCount = 2;
    TransferRecords records;
    records.Add(info, 5000);
    std::vector<HolterFileList> files;
    EXPECT_EQ(ImportOne(u"M", packed, records, files), 0);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(files.size(), 2u);
    const fs::path folder = m_base / "M";
    std::vector<std::string> all;
    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        const std::string data = (folder / ("day" + std::to_string(day)) / ("M_" + std::to_string(day) + ".DAT")).string();
        std::vector<std::pair<int, std::string>> items;
        for (const tagFileInfo& item : files[static_cast<size_t>(day - 1)]) {
            items.emplace_back(item.FileKind, platform::Utf16ToUtf8(item.LocalPath));
            all.push_back(items.back().second);
        }
        EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{100, data},
                                                                  {102, data + "Rst"},
                                                                  {103, data + "RstOrg"},
                                                                  {101, (folder / "M.Pac").string()},
                                                                  {105, (folder / "M.Evt").string()},
                                                                  {106, (folder / "M.Act").string()}}));
        for (const char* ending : {"", "Rst", "RstOrg"})
            EXPECT_GT(fs::file_size(data + ending), 0u) << ending;
    }
    EXPECT_TRUE(fs::exists(folder / "M.Pac"));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()) - all.begin(), 9) << "each day's own three files, the three side files";
}

// An import reports success and hands back the case's items only when the controller unpacked
// the package: a package made by slot 11 gives 0, the items and their files; a damaged or
// missing one, which the controller refuses, gives -1, no items and no folder in the store.
TEST_F(ClassicCaseTransfer, AnImportWhosePackageIsRefusedFailsAndHandsBackNothing)
{
    m_free = uint64_t(1) << 40;
    fs::create_directories(m_base);
    const fs::path good = ExportedPackage();
    ASSERT_FALSE(good.empty());
    const std::string bytes = quentatest::FileBytes(good);
    ASSERT_GT(bytes.size(), 20000u);
    const struct {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {{"as packed", bytes, 0},
                 {"cut by a byte", bytes.substr(0, bytes.size() - 1), -1},
                 {"a byte more", bytes + '\0', -1},
                 {"cut in the header", bytes.substr(0, 20000), -1},
                 {"missing", std::string(), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = fs::path(m_cases.path().toStdString()) / "in.BBKP";
        fs::remove(package);
        if (!c.bytes.empty())
            std::ofstream(package, std::ios::binary) << c.bytes;
        reviewkit::MessageBoxAnswers boxes;
        TransferRecords records;
        records.Add(Case((int64_t(45001) << 32) | 1), c.bytes.size());
        std::vector<HolterFileList> files;
        EXPECT_EQ(ImportOne(u"N", package, records, files), c.result);
        if (c.result == -1) {
            EXPECT_TRUE(files.empty());
            EXPECT_TRUE(Entries(m_base).empty()) << "no folder of the refused case is left";
            continue;
        }
        ASSERT_EQ(files.size(), 1u);
        ASSERT_FALSE(files[0].empty());
        EXPECT_EQ(files[0][0].FileKind, 100);
        const fs::path data = platform::Utf16ToUtf8(files[0][0].LocalPath);
        EXPECT_EQ(fs::file_size(data), 3000u) << "the recording was unpacked";
        EXPECT_TRUE(fs::exists(data.string() + "Rst"));
        fs::remove_all(m_base / "N");
    }
}

// Names that are not plain file names, and lists shorter than the cases, are refused before
// anything is made in the store.
TEST_F(ClassicCaseTransfer, AnImportOfUnsafeNamesOrShortListsMakesNothing)
{
    m_free = uint64_t(1) << 40;
    fs::create_directories(m_base);
    const struct {
        std::vector<std::u16string> names;
        size_t packages;
    } cases[] = {{{u"../x"}, 1}, {{u"a/b"}, 1}, {{u""}, 1}, {{u"B", u"C"}, 1}, {{u"B"}, 2}};
    for (const auto& c : cases) {
        reviewkit::MessageBoxAnswers boxes;
        TransferRecords records;
        records.Add(Case(1), 10);
        records.Add(Case(1), 10);
        std::vector<std::u16string> names = c.names;
        if (c.names.size() == 1 && c.packages == 1) {
            // one case whose name is the one under test
            records = TransferRecords();
            records.Add(Case(1), 10);
        }
        std::vector<std::u16string> packages(c.packages, platform::Utf8ToUtf16((m_base / "p.BBKP").string()));
        std::vector<HolterFileList> files;
        EXPECT_EQ(m_holter->ImportCases(&names, &packages, &records.checkLists, &records.patients,
                                        &records.deviceSets, &records.sizes, &records.results, &files),
                  -1);
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(Entries(m_base).empty());
        EXPECT_FALSE(fs::exists(fs::path(m_store.path().toStdString()) / "x")) << "no folder beside the store";
    }
}

}  // namespace
