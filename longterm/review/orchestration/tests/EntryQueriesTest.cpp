// The recorder and folder queries over folders laid out as cards, and the package listing over
// package headers written as the export writes them.
#include <HolterServices/CasePackage.h>
#include "ExportHolterV2.h"

#include <CasePackageHeader.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <RecorderCards.h>
#include <platform/Text.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Drives the holter entry object against folders and files built in a temporary directory, then
// checks its return values and out-parameters. The factory supplies the object before each test,
// and TearDown releases it. The search tests use cards made of bare file names, while the
// patient-record tests use built cards with readable content and compare whole converted records.
// The import tests write an encoded header followed by filler bytes, so the listing can be checked
// against known part lengths. The list of removable cards reaches the search through a
// process-wide environment variable, which has to be set before the search runs.
extern "C" IHolter* GetHolterDlg();

namespace {

std::u16string QueriesU16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }
std::string U8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// Creates the parent folders first because opening an ofstream does not create them; a nested path
// such as ECG/0001/ECG.bin therefore needs just one call.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Each test gets its own directory tree, which QTemporaryDir removes when the fixture is
// destroyed. The object in holter_ is obtained in SetUp and released once in TearDown, so a test
// must not release it itself.
class Queries : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The cast is unchecked: it is valid only while the factory hands out a CExportHolterV2.
        holter_ = static_cast<CExportHolterV2*>(GetHolterDlg());
        ASSERT_NE(holter_, nullptr);
    }
    // The environment outlives the fixture, so the card list is removed here to keep it from
    // reaching the next test.
    void TearDown() override
    {
        ::unsetenv("QUENTA_REMOVABLE");
        holter_->Release();
    }
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    // Joins the card folders with colons in the order given, which is the search order: two cards
    // give "/tmp/a:/tmp/b". The colon is the separator, so a folder name must not contain one. An
    // empty vector sets an empty value instead of removing the variable.
    void UseCards(const std::vector<fs::path>& cards)
    {
        std::string list;
        for (const fs::path& card : cards)
            list += (list.empty() ? "" : ":") + card.string();
        ::setenv("QUENTA_REMOVABLE", list.c_str(), 1);
    }

    QTemporaryDir dir_;
    CExportHolterV2* holter_ = nullptr;
};

// Card layouts made of empty files: the searches look at names only.
enum Layout { kIni, kIniSamplesOnly, kIniSettingsOnly, kSetupFile, kZelo3, kZelo3WithoutList, kEmpty, kIniAndSetup };

// Creates the root before the switch so that even kEmpty leaves an existing folder behind. The
// partial layouts each lack one piece that recognition needs: one of the two ini files, or the
// list file inside ECG.
void MakeCard(const fs::path& root, Layout layout)
{
    fs::create_directories(root);
    switch (layout) {
    case kIni: Touch(root / "VELMORAECG.DAT"); Touch(root / "ConfigInfo.ini"); break;
    case kIniSamplesOnly: Touch(root / "VELMORAECG.DAT"); break;
    case kIniSettingsOnly: Touch(root / "ConfigInfo.ini"); break;
    case kSetupFile: Touch(root / "ECGBP.DAT"); break;
    case kZelo3: Touch(root / "ECG" / "EcgRecordList.txt"); break;
    case kZelo3WithoutList: fs::create_directories(root / "ECG"); Touch(root / "ECG" / "0001" / "ECG.bin"); break;
    case kEmpty: break;
    case kIniAndSetup:
        Touch(root / "VELMORAECG.DAT");
        Touch(root / "ConfigInfo.ini");
        Touch(root / "ECGBP.DAT");
        break;
    }
}

// The kind decides before the card position: the whole card list is searched for ini, then for the
// set-up file, then for Zelo 3. With {kZelo3, kSetupFile} the result is therefore kind 2 on card
// index 1, although the Zelo 3 card comes first in the list.
TEST_F(Queries, FindRecorderDriveTakesKindsInTurnOverAllCards)
{
    struct Case {
        const char* name;
        std::vector<Layout> cards;  // in search order
        bool found;
        int kind;
        // Counts within this case's own cards, not within the running card numbers on disk.
        int card;  // index of the reported card
    };
    const std::vector<Case> cases = {
        {"set-up-file card before an ini card", {kSetupFile, kIni}, true, 0, 1},
        {"both layouts on one card", {kIniAndSetup}, true, 0, 0},
        {"ini samples without settings, then nothing", {kIniSamplesOnly, kEmpty}, false, 0, 0},
        {"ini settings without samples", {kIniSettingsOnly}, false, 0, 0},
        {"Zelo 3 card after an empty one", {kEmpty, kZelo3}, true, 4, 1},
        {"set-up-file card before a Zelo 3 card", {kZelo3, kSetupFile}, true, 2, 1},
        {"ECG folder without its list", {kZelo3WithoutList}, false, 0, 0},
        {"no cards", {}, false, 0, 0},
    };
    // Runs on across the cases so that each card gets a fresh folder: the first case uses card0
    // and card1, the second card2. Files from an earlier case can then not turn a later one into a
    // match.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> roots;
        for (const Layout layout : c.cards) {
            roots.push_back(Root() / ("card" + std::to_string(n++)));
            MakeCard(roots.back(), layout);
        }
        UseCards(roots);
        // The patient manager is a shared instance, so the profile path is reset for each case;
        // otherwise a path left by an earlier success could hide a missing or unwanted update.
        CPatientManager::GetPatientInInstance()->SetDataProfilePath("before");
        // 77 is no kind used in the table, so finding it unchanged afterwards proves that a failed
        // search did not write the output.
        int kind = 77;
        std::u16string path = u"untouched";
        EXPECT_EQ(holter_->FindRecorderDrive(&kind, &path), c.found);
        if (c.found) {
            // A successful search reports the card root with a trailing slash and stores the same
            // string as the data profile path.
            const std::string expected = roots[static_cast<size_t>(c.card)].string() + "/";
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(U8(path), expected);
            EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetDataProfilePath(), expected);
        } else {
            EXPECT_EQ(kind, 77);
            EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetDataProfilePath(), "before");
        }
    }
}

// Applies the same layouts to one folder passed in directly, without the removable-card list. Ini
// again wins when both layouts are present, and an incomplete layout is refused with the kind left
// at 77.
TEST_F(Queries, CheckRecordFolderRecognisesACopiedRecording)
{
    struct Case {
        const char* name;
        Layout layout;
        bool found;
        int kind;
    };
    const std::vector<Case> cases = {
        {"ini", kIni, true, 0},           {"both layouts", kIniAndSetup, true, 0},
        {"set-up file", kSetupFile, true, 2}, {"Zelo 3", kZelo3, true, 4},
        {"samples only", kIniSamplesOnly, false, 0}, {"ECG without list", kZelo3WithoutList, false, 0},
        {"empty", kEmpty, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The non-ASCII folder name makes the path pass through the UTF-8 and UTF-16 conversions
        // in both directions, which a plain ASCII name would not exercise.
        const fs::path folder = Root() / ("记录" + std::to_string(n++));
        MakeCard(folder, c.layout);
        int kind = 77;
        std::u16string path;
        EXPECT_EQ(holter_->CheckRecordFolder(QueriesU16(folder.string()), &kind, &path), c.found);
        EXPECT_EQ(kind, c.found ? c.kind : 77);
        if (c.found)
            EXPECT_EQ(U8(path), folder.string() + "/");
    }
    int kind = 77;
    std::u16string path;
    // An empty path and a folder that does not exist are both answered with false.
    EXPECT_FALSE(holter_->CheckRecordFolder(u"", &kind, &path));
    EXPECT_FALSE(holter_->CheckRecordFolder(QueriesU16((Root() / "none").string()), &kind, &path));
}

// The records TransStructA makes of a case record.
struct Records {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    uint32_t flags = 0;
    // Compares raw bytes, including whatever lies behind a string's terminator. This works because
    // both sides start from the same `{}` initialisation, so members the conversion leaves alone
    // still match.
    bool operator==(const Records& o) const
    {
        return std::memcmp(&checkList, &o.checkList, sizeof checkList) == 0 &&
               std::memcmp(&patient, &o.patient, sizeof patient) == 0 &&
               std::memcmp(&deviceSet, &o.deviceSet, sizeof deviceSet) == 0 && flags == o.flags;
    }
};

// Builds the expected records with TransStructA, so the tests below check which source data was
// read and not the field conversion itself.
Records Converted(const SDiagnosisInfo& info)
{
    Records r;
    CVelmoraDataBaseEx::TransStructA(info, r.checkList, r.patient, r.deviceSet, r.flags);
    return r;
}

// The folder is passed by reference because the call may rewrite it, as a Zelo 3 choice does. A
// return value of 0 is expected even when nothing could be read; the default record is then the
// only sign of it.
Records Read(CExportHolterV2& holter, int kind, std::u16string& folder)
{
    Records r;
    EXPECT_EQ(holter.ReadRecordPatientInfo(kind, &folder, &r.checkList, &r.patient, &r.deviceSet, &r.flags), 0);
    return r;
}

TEST_F(Queries, ReadRecordPatientInfoReadsEachCardKind)
{
    const fs::path ini = Root() / "ini", setup = Root() / "setup", zelo = Root() / "zelo";
    ASSERT_TRUE(recorder_cards::BuildIniCard3(ini));
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard3(setup));
    ASSERT_TRUE(recorder_cards::BuildZelo3Card(zelo));

    SDiagnosisInfo fromIni, fromSetup;
    ASSERT_TRUE(ReadIniCard(ini, fromIni));
    // This reader takes the path of the file, while the ini reader above takes the card folder.
    ASSERT_TRUE(ReadSetupFileCard(setup / "ECGBP.DAT", fromSetup));
    // Makes sure the ini card carries a real name; with an empty patient, reading it could look
    // the same as falling back to the defaults.
    ASSERT_FALSE(fromIni.Patient.Name.empty());

    std::u16string folder = QueriesU16(ini.string() + "/");
    EXPECT_TRUE(Read(*holter_, 0, folder) == Converted(fromIni));
    folder = QueriesU16(setup.string() + "/");
    EXPECT_TRUE(Read(*holter_, 2, folder) == Converted(fromSetup));
    // An unknown kind reads the ini card when there is one, else gives the defaults.
    folder = QueriesU16(ini.string() + "/");
    EXPECT_TRUE(Read(*holter_, 7, folder) == Converted(fromIni));
    folder = QueriesU16(setup.string() + "/");
    // Kind 0 on a card holding only a set-up file does not switch to that file; it yields the
    // defaults.
    EXPECT_TRUE(Read(*holter_, 0, folder) == Converted(SDiagnosisInfo{}));

    // Zelo 3: the choice moves the folder into the chosen recording.
    SDiagnosisInfo chosen;
    chosen.Patient.Name = "赵六";
    chosen.DayCount = 1;
    // The chooser stands in for the dialog: it receives the card's ECG folder, fills in the
    // recording name and its data, and returns true to accept. It captures by reference, so it may
    // only run while this test's locals exist.
    holter_->SetZelo3Chooser([&](const fs::path& ecg, std::string& name, SDiagnosisInfo& info) {
        EXPECT_EQ(ecg, zelo / "ECG");
        name = "0001";
        info = chosen;
        return true;
    });
    folder = QueriesU16(zelo.string() + "/");
    EXPECT_TRUE(Read(*holter_, 4, folder) == Converted(chosen));
    // The chosen name is appended below ECG without a trailing slash, unlike the folder that was
    // passed in.
    EXPECT_EQ(U8(folder), zelo.string() + "/ECG/0001");

    // A name from the card that is not a plain folder name is not followed.
    holter_->SetZelo3Chooser([&](const fs::path&, std::string& name, SDiagnosisInfo& info) {
        name = "../../etc";
        info = chosen;
        return true;
    });
    folder = QueriesU16(zelo.string() + "/");
    // The refusal drops the chooser's data as well as its name: defaults come back although
    // `chosen` was supplied, and the folder keeps its original value.
    EXPECT_TRUE(Read(*holter_, 4, folder) == Converted(SDiagnosisInfo{}));
    EXPECT_EQ(U8(folder), zelo.string() + "/");
}

TEST_F(Queries, ACancelledZelo3ChooserGivesTheDefaultRecord)
{
    const fs::path zelo = Root() / "zelo";
    ASSERT_TRUE(recorder_cards::BuildZelo3Card(zelo));
    // The real chooser dialog, cancelled by its exit.
    bool shown = false;
    // The read below blocks inside the modal dialog, so the cancel has to be queued beforehand;
    // the zero-delay timer fires once an event loop runs.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CZelo3CaseListDlg*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->EndDialog(2);
        }
    });
    // Keeps the test from hanging if the first timer fires before the dialog is active. After 20
    // seconds this one closes the dialog but leaves `shown` false, so the test still fails.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<CZelo3CaseListDlg*>(QApplication::activeModalWidget()))
            dialog->EndDialog(2);
    });
    guard.start(20000);
    std::u16string folder = QueriesU16(zelo.string() + "/");
    EXPECT_TRUE(Read(*holter_, 4, folder) == Converted(SDiagnosisInfo{}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(U8(folder), zelo.string() + "/");
}

// ---- package listing ----

struct Package {
    std::string file;
    std::string number;
    std::string name;
    int days;
    int32_t dataLength;
    uint8_t version = 1;
};

// The package file holds its header and parts (filled with 0x5A) in full unless `keepBytes`
// cuts it.
fs::path WritePackage(const fs::path& folder, const Package& p, size_t keepBytes = SIZE_MAX)
{
    SDiagnosisInfo info;
    info.PatientNo = p.number;
    info.Patient.Name = p.name;
    info.DayCount = p.days;
    SCasePackageHeader header;
    holter_view::FillCasePackageHeader(info, header);
    header.Version = p.version;
    header.RstLength = 1000;
    header.DataLength = p.dataLength;
    header.PaceLength = 20;
    header.EventLength = 30;
    header.VlpLength = 40;
    header.ActLength = 7;
    // The activity part is counted for version 1 only, although the header states ActLength 7 in
    // either case. With DataLength 100, version 1 gives 1197 bytes of parts and version 0 gives
    // 1190.
    const size_t parts = 1000 + static_cast<size_t>(p.dataLength) + 20 + 30 + 40 + (p.version == 1 ? 7 : 0);
    std::vector<unsigned char> bytes(kCasePackageHeaderBytes + parts, 0x5A);
    // Overwrites the filler at the front, leaving 0x5A in the parts alone.
    EncodeCasePackageHeader(header, bytes.data());
    // Cuts after encoding, so the header still states the full lengths while the file is shorter.
    // The default SIZE_MAX keeps everything.
    bytes.resize(std::min(bytes.size(), keepBytes));
    const fs::path path = folder / p.file;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The group name drops the folder, with either kind of slash, then the last extension and a _dayN
// ending. Other dots and endings stay: a.b_day2.BBKP gives a.b, and case_7.BBKP keeps its _7.
TEST_F(Queries, PackageGroupNames)
{
    EXPECT_EQ(holter_view::PackageGroupName("/x/20260101120000_day1.BBKP"), "20260101120000");
    EXPECT_EQ(holter_view::PackageGroupName("/x/a.b_day2.BBKP"), "a.b");
    EXPECT_EQ(holter_view::PackageGroupName("/x/20260101120000.BBKP"), "20260101120000");
    EXPECT_EQ(holter_view::PackageGroupName("C:\\in\\case_7.BBKP"), "case_7");
    EXPECT_EQ(holter_view::PackageGroupName("noext"), "noext");
}

// Packages sharing a group name count as one case, and the patient number plays no part in that.
// Ten paths go in and three entries come out, in path order: 20260101, 20260202 and 20260303, the
// first and last both with number H001.
TEST_F(Queries, ReadImportCaseInfoListsEachCaseOnce)
{
    const fs::path f = Root();
    std::vector<std::u16string> paths;
    const auto add = [&](const fs::path& p) { paths.push_back(QueriesU16(p.string())); };
    add(WritePackage(f, {"20260101_day1.BBKP", "H001", "张三", 3, 500000}));
    add(WritePackage(f, {"20260101_day2.BBKP", "H001", "张三", 3, 600000}));
    add(WritePackage(f, {"20260101_day3.BBKP", "H001", "张三", 3, 700000}));
    add(f / "missing.BBKP");                                                       // does not open
    add(WritePackage(f, {"bad.BBKP", "H009", "坏", 1, 1, 2}));                       // version 2
    add(WritePackage(f, {"20260202.BBKP", "H002", "李四", 1, 800000, 0}));           // version 0: no activity part
    add(WritePackage(f, {"20260303_day1.BBKP", "H001", "张三", 3, 900000}));         // same case, other group
    add(WritePackage(f, {"short.BBKP", "H003", "王五", 1, 100}, 600));                // header cut short
    add(WritePackage(f, {"cut.BBKP", "H004", "赵六", 1, 5000}, kCasePackageHeaderBytes + 3000));  // cut in the data
    add(WritePackage(f, {"nodays.BBKP", "H005", "钱七", 0, 100}));                   // day count 0

    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<uint32_t> flags;
    std::vector<uint64_t> sizes;
    // One result record only: the list is longer, and the vector is extended.
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity, u'\0');
    std::vector<tagECGResult> results(1);
    // The caller owns this text buffer; the check after the call makes sure the pointer survives
    // the growth of the vector.
    results[0].Diagnosis = diagnosis.data();
    EXPECT_EQ(holter_->ReadImportCaseInfo(&paths, &checkLists, &patients, &deviceSets, &flags, &sizes, &results), 0);

    // Packages whose header does not fit the file (cut short, cut inside the data part, no day)
    // come from nowhere the workstation trusts: they are not listed.
    ASSERT_EQ(checkLists.size(), 3u);
    ASSERT_EQ(patients.size(), 3u);
    ASSERT_EQ(deviceSets.size(), 3u);
    ASSERT_EQ(flags.size(), 3u);
    ASSERT_EQ(sizes.size(), 3u);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Diagnosis, diagnosis.data());
    const std::vector<std::string> numbers = {"H001", "H002", "H001"};
    // Sizes are the sum of the parts without the header, where 90 is 20 + 30 + 40. The three-day
    // case counts its first package only, 501097 bytes, and the version 0 package lacks the 7
    // activity bytes, giving 801090.
    const std::vector<uint64_t> expectedSizes = {1000 + 500000 + 90 + 7, 1000 + 800000 + 90, 1000 + 900000 + 90 + 7};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(checkLists[i].CheckItem, 9);
        EXPECT_EQ(platform::FieldToUtf8(checkLists[i].PatientNo, std::size(checkLists[i].PatientNo)), numbers[i]);
        EXPECT_EQ(sizes[i], expectedSizes[i]);
    }
    EXPECT_EQ(platform::FieldToUtf8(patients[1].FirstName, std::size(patients[1].FirstName)), "李四");
}

// Entries already in the vectors stay in front, and the new one lands at index 2. The results
// vector is treated differently: it is only lengthened to match the list, so its three records
// already suffice and none is added.
TEST_F(Queries, ReadImportCaseInfoAppendsToTheCallersVectors)
{
    const fs::path f = Root();
    std::vector<std::u16string> paths = {QueriesU16(WritePackage(f, {"a.BBKP", "H5", "甲", 1, 10}).string())};
    std::vector<tagECGCheckList> checkLists(2);
    std::vector<tagECGPatient> patients(2);
    std::vector<tagDeviceSet> deviceSets(2);
    std::vector<uint32_t> flags(2, 5);
    std::vector<uint64_t> sizes(2, 9);
    std::vector<tagECGResult> results(3);
    EXPECT_EQ(holter_->ReadImportCaseInfo(&paths, &checkLists, &patients, &deviceSets, &flags, &sizes, &results), 0);
    EXPECT_EQ(checkLists.size(), 3u);
    EXPECT_EQ(checkLists[2].CheckItem, 9);
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], 9u);
    EXPECT_EQ(results.size(), 3u);
    // Null vectors and an empty list change nothing.
    std::vector<std::u16string> none;
    EXPECT_EQ(holter_->ReadImportCaseInfo(&none, &checkLists, &patients, &deviceSets, &flags, &sizes, &results), 0);
    EXPECT_EQ(checkLists.size(), 3u);
    EXPECT_EQ(holter_->ReadImportCaseInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
