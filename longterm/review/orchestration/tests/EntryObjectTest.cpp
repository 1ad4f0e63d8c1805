// The entry object in the test process: what start-up sets, the calls that land in the open
// case, the blood-pressure slots that must not touch their arguments, and the packing slots with
// no packing library, a library with one entry and the real library.
#include "AnalysisDialogsSupport.h"
#include "ExportHolterV2.h"

#include <FileBytes.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterHost/NetworkCase.h>
#include <HolterView/CaseOpening.h>
#include <HolterView/ResourceStrings.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <LongTermTestLanguage.h>
#include <platform/Folders.h>
#include <platform/Text.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fs = std::filesystem;

// C linkage makes the linker look for the plain, unmangled name, so this declaration has to agree
// with the module's export.
extern "C" IHolter* GetHolterDlg();

namespace {

// The entry object, released at the end of the scope.
struct Entry {
    // Start-up happens when an Entry is declared, so settings it reads, such as the language, have
    // to be in place before that line.
    IHolter* holter = GetHolterDlg();
    ~Entry()
    {
        // The null check matters when the object could not be made: the ASSERT_NE in the start-up
        // test then leaves the scope and still runs this destructor.
        if (holter != nullptr)
            holter->Release();
    }
};

// The host interface takes UTF-16 text, while the tests keep their paths and names in UTF-8.
std::u16string U16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

TEST(EntryObject, PoolSizeAndResourceLanguage)
{
    struct PoolCase {
        int processors, threads;
    };
    // The expected count is twice the processors plus two, held between 4 and 64: 8 gives 18, 31
    // gives exactly 64, and 40 would give 82 but is capped. An unknown count of 0 ends at the
    // lower bound.
    for (const PoolCase c : {PoolCase{1, 4}, PoolCase{4, 10}, PoolCase{8, 18}, PoolCase{31, 64}, PoolCase{40, 64},
                             PoolCase{0, 4}})
        EXPECT_EQ(holter_view::PoolThreadCount(c.processors), c.threads) << c.processors;
    struct LanguageCase {
        int configured, resource;
    };
    // Configured languages 0, 1, 6, 9 and 10 keep their own number here. The others tried, 2, 3,
    // 11 and -1, fall back to 0.
    for (const LanguageCase c : {LanguageCase{0, 0}, LanguageCase{1, 1}, LanguageCase{2, 0}, LanguageCase{3, 0},
                                 LanguageCase{6, 6}, LanguageCase{9, 9}, LanguageCase{10, 10}, LanguageCase{11, 0},
                                 LanguageCase{-1, 0}})
        EXPECT_EQ(holter_view::ResourceLanguage(c.configured), c.resource) << c.configured;
}

TEST(EntryObject, StartUpRunsThePoolAndChoosesTheLanguageFile)
{
    struct Case {
        int configured;
        const char* languageFile;
    };
    // A pretended count of 40 processors fixes the expected pool size at 64 on whatever machine
    // the test runs.
    holter_view::SetPoolProcessorCount(40);
    for (const Case c : {Case{3, "Lang_Chinese.ini"}, Case{1, "Lang_English.ini"}, Case{6, "Lang_German.ini"},
                         Case{2, "Lang_Chinese.ini"}}) {
        SCOPED_TRACE(c.configured);
        // Must come before the Entry below, because the language file is chosen during start-up.
        // Languages 3 and 2 end at the Chinese file, in line with their fallback to 0.
        CEnvSingleton::Instance()->SetLanguage(static_cast<ELanguage>(c.configured));
        {
            // The inner scope ends the entry object before the last check, so that the pool size
            // after Release can be read.
            Entry entry;
            ASSERT_NE(entry.holter, nullptr);
            EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 64);
            EXPECT_EQ(fs::path(CLanguageLocale::FileName()).filename().string(), c.languageFile);
            EXPECT_EQ(fs::path(CLanguageLocale::FileName()).parent_path(), platform::ProgramFolder() / "Language");
            // The module's string table is in every language file it chooses.
            for (const unsigned id : {131u, 250u, 301u, 323u, 332u})
                EXPECT_FALSE(LoadResString(id).empty()) << id;
        }
        // Release stops the pool.
        EXPECT_EQ(CThreadManager::GetInstance()->GetThreadPool(), 0);
    }
    // Processor count and language are process-wide, so both are put back for the tests that run
    // later.
    holter_view::SetPoolProcessorCount(0);
    CEnvSingleton::Instance()->SetLanguage(LANGUAGE_CHINESE);
}

TEST(EntryObject, TheStringTableIsATableOfItsOwn)
{
    QTemporaryDir language;
    // Id 131 stands in both [String] and [ResString] with different texts, which shows which table
    // each loader reads. Id 250 is in neither, and LoadResString must answer it with an empty
    // string.
    ASSERT_TRUE(holtertest::UseTestLanguage(
        language, QStringLiteral("[Setting]\nLanguage=0\n[String]\nIDS131=language text\n[ResString]\n"
                                 "IDS131=string table text\nIDS301=caption\n")));
    EXPECT_EQ(LoadResString(131), "string table text");
    EXPECT_EQ(CLoadStringFromRc::LoadRcString(131), "language text");
    EXPECT_EQ(LoadResString(301), "caption");
    EXPECT_EQ(LoadResString(250), "");
    // Back to the program's language files.
    Entry entry;
}

TEST(EntryObject, HostValuesLandInTheOpenCase)
{
    Entry entry;
    // This is the shared open case. The test writes through the entry object and reads back here,
    // so the setters must reach this same instance and not a copy.
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    EXPECT_EQ(entry.holter->SetVerifyFlag(3, U16("https://审核.example/x")), 0);
    entry.holter->SetClientType(0);
    entry.holter->SetQuentaUserID(U16("医生07"));
    entry.holter->SetQuentaUserCheckDate(U16("2026-12-17"));
    EXPECT_EQ(open->GetVeriyFlag(), 3);
    std::string address;
    open->GetHtmlAddr(address);
    EXPECT_EQ(address, "https://审核.example/x");
    EXPECT_EQ(open->GetClientType(), 0);
    EXPECT_EQ(open->GetQuentaUserID(), "医生07");
    EXPECT_EQ(open->GetQuentaCheckDate(), "2026-12-17");
    // Setting 0 and then 1 proves that the setter takes effect whatever value the case held
    // before.
    entry.holter->SetClientType(1);
    EXPECT_EQ(open->GetClientType(), 1);
}

TEST(EntryObject, BloodPressureSlotsTouchNothing)
{
    Entry entry;
    IHolter& h = *entry.holter;
    tagECGCheckList checkList;
    tagECGPatient patient;
    tagDeviceSet deviceSet;
    tagECGResult result;
    uint32_t flags;
    int16_t changes;
    unsigned char raw[8][64];
    // Every argument is filled with a recognisable byte pattern, so a slot that cleared or filled
    // in a result would change the snapshot.
    std::memset(&checkList, 0xAB, sizeof checkList);
    std::memset(&patient, 0xAB, sizeof patient);
    std::memset(&deviceSet, 0xAB, sizeof deviceSet);
    std::memset(static_cast<void*>(&result), 0xAB, sizeof result);
    std::memset(&flags, 0xAB, sizeof flags);
    std::memset(&changes, 0xAB, sizeof changes);
    std::memset(raw, 0xAB, sizeof raw);
    std::u16string path(5, u'\xABAB');
    HolterFileList files(2);
    for (tagFileInfo& file : files) {
        file.ItemId = static_cast<int32_t>(0xABABABAB);
        file.filename = file.md5 = file.url = file.LocalPath = std::u16string(7, u'\xABAB');
        file.FileKind = static_cast<int32_t>(0xABABABAB);
    }
    // Collects the current bytes of all arguments in a fixed order. The strings are added by their
    // characters, two bytes each, because the bytes of a string object itself may be just a
    // pointer and sizes and would miss a change to the text.
    const auto snapshot = [&] {
        std::vector<unsigned char> bytes;
        const auto add = [&](const void* p, size_t n) {
            bytes.insert(bytes.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
        };
        add(&checkList, sizeof checkList);
        add(&patient, sizeof patient);
        add(&deviceSet, sizeof deviceSet);
        add(&result, sizeof result);
        add(&flags, sizeof flags);
        add(&changes, sizeof changes);
        add(raw, sizeof raw);
        add(path.data(), path.size() * 2);
        for (const tagFileInfo& file : files) {
            add(&file.ItemId, sizeof file.ItemId);
            add(&file.FileKind, sizeof file.FileKind);
            for (const std::u16string* text : {&file.filename, &file.md5, &file.url, &file.LocalPath})
                add(text->data(), text->size() * 2);
        }
        return bytes;
    };
    // Has to be taken after the filling and before the first slot call, since it is the reference
    // for the comparison at the end.
    const auto before = snapshot();
    void* r[8];
    for (int i = 0; i < 8; ++i)
        r[i] = raw[i];
    EXPECT_EQ(h.NewAbpCase(&checkList, &patient, &deviceSet, &flags, &path), 0);
    EXPECT_EQ(h.OpenAbpCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes), 0);
    EXPECT_EQ(h.ExportAbpCases(r[0], r[1], r[2], r[3], r[4], r[5]), 0);
    EXPECT_EQ(h.ImportAbpCases(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]), 0);
    EXPECT_EQ(h.ShowAbpSettings(), 0);
    EXPECT_EQ(h.PrintAbpNotice(r[0], r[1]), 0);
    EXPECT_EQ(h.Reserved21(r[0]), 0);
    EXPECT_EQ(files.size(), 2u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long byte vectors.
    EXPECT_TRUE(snapshot() == before);
}

// ---- packing ----

class EntryPacking : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // The library folder is a process-wide setting. The tests with the real library set no folder
    // themselves and depend on this reset.
    void TearDown() override { holter_base::SetPackingLibraryFolder({}); }
    fs::path Folder() const { return fs::path(folder_.path().toStdString()); }
    // googletest builds a new fixture object for each test, so each gets its own empty folder,
    // which is removed with the object.
    QTemporaryDir folder_;
};

TEST_F(EntryPacking, WithoutAPackingLibraryEverySlotRefuses)
{
    // The folder is still empty, so no library can be found in it. All four slots must then answer
    // -1, which differs from the 0 and 1 that the working library gives.
    holter_base::SetPackingLibraryFolder(Folder());
    Entry entry;
    IHolter& h = *entry.holter;
    const std::u16string a = U16((Folder() / "a").string()), b = U16((Folder() / "b").string());
    EXPECT_EQ(h.HolterCompression(a, b, 0), -1);
    EXPECT_EQ(h.HolterDecompression(a, b, 0), -1);
    EXPECT_EQ(h.HolterIsCompressComplete(a, b), -1);
    EXPECT_EQ(h.HolterIsDecompressComplete(a, b), -1);
}

TEST_F(EntryPacking, ALibraryWithOnlyTheUnpackingCheckAnswersThatSlot)
{
    holter_base::SetPackingLibraryFolder(CHECK_ONLY_PACKER_FOLDER);
    // The check-only library learns from this environment variable where to log its calls. It has
    // to be set before the slot is called.
    const fs::path log = Folder() / "calls.txt";
    ::setenv("LZMAPACK_CHECK_ONLY_LOG", log.c_str(), 1);
    Entry entry;
    IHolter& h = *entry.holter;
    const std::string source = "/srv/病例/张三_day1.DAT.lzma";
    const std::string target = "/srv/病例/张三_day1.DAT";
    EXPECT_EQ(h.HolterIsDecompressComplete(U16(source), U16(target)), 1);
    // These three entries are absent from the library, so each slot must refuse by itself even
    // though a library was loaded.
    EXPECT_EQ(h.HolterCompression(U16(target), U16(source), 0), -1);
    EXPECT_EQ(h.HolterDecompression(U16(source), U16(target), 0), -1);
    EXPECT_EQ(h.HolterIsCompressComplete(U16(target), U16(source)), -1);
    ::unsetenv("LZMAPACK_CHECK_ONLY_LOG");
    // One call leaves two lines, the source and then the target. They must match the UTF-8 paths
    // exactly, which also checks the conversion of the Chinese characters from the interface's
    // UTF-16.
    std::ifstream in(log);
    std::string first, second, more;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, source);
    EXPECT_EQ(second, target);
    EXPECT_FALSE(std::getline(in, more));  // only the check reached the library
}

TEST_F(EntryPacking, TheRealLibraryPacksAndUnpacksThroughTheSlots)
{
    if (!fs::exists(platform::ProgramFolder() / "libLzmaPack.so"))
        GTEST_SKIP() << "LzmaPack is not built";
    // A folder name outside ASCII takes the path conversion through the real library as well.
    const fs::path sub = Folder() / "接收";
    fs::create_directories(sub);
    const fs::path source = sub / "day1.DAT";
    {
        // The fixed seed gives the same file on each run. The samples are a ramp from -150 to 149
        // with 0 to 4 added, 300000 values of two bytes, so the content is repetitive without
        // being constant.
        std::mt19937 gen(11);
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < 300000; ++i) {
            const int16_t v = static_cast<int16_t>((i % 300) - 150 + static_cast<int>(gen() % 5));
            out.write(reinterpret_cast<const char*>(&v), 2);
        }
    }
    const fs::path packed = sub / "day1.lzma";
    const fs::path unpacked = sub / "day1.back";
    Entry entry;
    IHolter& h = *entry.holter;
    ASSERT_EQ(h.HolterCompression(U16(source.string()), U16(packed.string()), 6), 0);
    EXPECT_EQ(h.HolterIsCompressComplete(U16(source.string()), U16(packed.string())), 1);
    // Nothing has been unpacked yet, so the check must answer 0 here and 1 after the unpacking
    // below. Together the two calls show that it looks at the target.
    EXPECT_EQ(h.HolterIsDecompressComplete(U16(packed.string()), U16(unpacked.string())), 0);
    ASSERT_EQ(h.HolterDecompression(U16(packed.string()), U16(unpacked.string()), 0), 0);
    EXPECT_EQ(h.HolterIsDecompressComplete(U16(packed.string()), U16(unpacked.string())), 1);
    EXPECT_TRUE(quentatest::FileBytes(source) == quentatest::FileBytes(unpacked));
}

}  // namespace

namespace {

// The beats of the open case, by R position.
std::vector<int> OpenBeats()
{
    // Walks the beat map of the shared data manager by index. GetAt hands back the position
    // through its second argument; the beat itself is not needed, hence the nullptr. Indexes for
    // which GetAt fails are skipped.
    std::vector<int> positions;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < beats->GetSize(); ++i) {
        int r = 0;
        if (beats->GetAt(i, &r, nullptr))
            positions.push_back(r);
    }
    return positions;
}

// The file server sends a case's results packed ("<recording>Rst.zip", "<recording>RstOrg.zip");
// the workstation lists only the recording. Opened through the entry object, the module unpacks
// the results beside their archives and shows the case with the beats they hold. An archive that
// does not unpack leaves no file behind, and a case whose only results archive is broken opens
// as one without results (its analysis is offered).
TEST_F(EntryPacking, ResultsThatArrivePackedOpenAsTheCaseResults)
{
    if (!fs::exists(platform::ProgramFolder() / "libLzmaPack.so"))
        GTEST_SKIP() << "LzmaPack is not built";
    const fs::path data = Folder() / "A1007.DAT";
    // The suffixes are appended to the whole file name, extension included, giving "A1007.DATRst"
    // and "A1007.DATRstOrg".
    const std::string rst = data.string() + "Rst", rstOrg = data.string() + "RstOrg";
    analysistest::WriteRecording(data, 3, 128, 128 * 60);
    // The case's result files as the result-file service writes them, with three beats.
    SDiagnosisInfo info = analysistest::OpenCase(data, 3, 128);
    // The beats have to be set before the result files are written, because the service takes them
    // from the open case.
    analysistest::SetBeats({100, 228, 356});
    ASSERT_TRUE(CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true));
    ASSERT_TRUE(fs::is_regular_file(rst) && fs::is_regular_file(rstOrg));
    // Kept in memory because the plain files are deleted below; the unpacked ones are compared
    // with these bytes.
    const std::string packedResults = analysistest::ReadFile(rst), packedOriginal = analysistest::ReadFile(rstOrg);
    Entry entry;
    IHolter& h = *entry.holter;
    ASSERT_EQ(h.HolterCompression(U16(rst), U16(rst + ".zip"), 6), 0);
    ASSERT_EQ(h.HolterCompression(U16(rstOrg), U16(rstOrg + ".zip"), 6), 0);
    // With the plain files gone, the results can reach the case only by way of the archives.
    fs::remove(rst);
    fs::remove(rstOrg);

    struct Opening {
        std::vector<std::vector<int>> shownBeats;
        std::vector<SRecordInfo> shown;
        int analysisDialogs = 0;
        // Starts at a value that neither success (0) nor a refusal (-1) uses, so a call that never
        // stored its result shows up.
        int result = -2;
    };
    // Opens the case through the entry object with recording windows in place of the real ones,
    // and returns what they saw. Both openings below use it, so they differ just in the files on
    // disk.
    const auto open = [&] {
        Opening o;
        // If the opening did not load the case's own results, 999 and 1999 would still be in the
        // map and appear in shownBeats.
        analysistest::SetBeats({999, 1999});  // another case's beats left behind
        holter_view::CaseWindows windows;
        // Record and beats are read at the moment the window would be shown, which is the state a
        // user would see.
        windows.moduleWindow = [&](const SDiagnosisInfo&, QWidget*) {
            SDiagnosisInfo opened;
            CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(opened);
            o.shown.push_back(opened.Record);
            o.shownBeats.push_back(OpenBeats());
        };
        windows.analysisDialog = [&](const SDiagnosisInfo&, QWidget*) { ++o.analysisDialogs; };
        // The callbacks hold a reference to the local o, so the previous windows must be restored
        // before the lambda returns.
        const holter_view::CaseWindows previous = holter_view::SetCaseWindows(windows);
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
        uint32_t flags = 0;
        int16_t changes = -1;
        tagFileInfo recording;
        recording.ItemId = -1;
        recording.FileKind = kNetFileData;
        recording.LocalPath = U16(data.string());
        // The list names the recording alone. The module has to find the archives by itself,
        // beside that file.
        HolterFileList files{recording};
        o.result = h.OpenHolterCase(files, &checkList, &patient, &deviceSet, nullptr, &flags, &changes);
        holter_view::SetCaseWindows(previous);
        return o;
    };

    const Opening packed = open();
    EXPECT_EQ(packed.result, 0);
    EXPECT_EQ(packed.analysisDialogs, 0) << "shown with its results, not analysed anew";
    // Must stop the test on failure, because the lines below index the first element.
    ASSERT_EQ(packed.shown.size(), 1u);
    EXPECT_EQ(packed.shown[0].RstFilePath, rst);
    EXPECT_EQ(packed.shown[0].RstOrgFilePath, rstOrg);
    EXPECT_EQ(packed.shownBeats[0], (std::vector<int>{100, 228, 356}));
    EXPECT_EQ(analysistest::ReadFile(rst), packedResults);
    EXPECT_EQ(analysistest::ReadFile(rstOrg), packedOriginal);

    // Broken archives (not a packed stream, a packed stream cut short): no file is made from
    // them, and the case opens as one without results.
    fs::remove(rst);
    // The first opening left both unpacked files here. If they stayed, the second would read them
    // and never need the broken archives.
    fs::remove(rstOrg);
    // The whole archive is read before it is overwritten with its own first half, a stream that
    // begins correctly and then ends too early.
    const std::string whole = analysistest::ReadFile(rst + ".zip");
    analysistest::WriteFile(rst + ".zip", whole.substr(0, whole.size() / 2));
    analysistest::WriteFile(rstOrg + ".zip", "PK not a packed stream");
    const Opening broken = open();
    EXPECT_FALSE(fs::exists(rst));
    EXPECT_FALSE(fs::exists(rstOrg));
    EXPECT_EQ(broken.analysisDialogs, 1) << "a case without results is offered its analysis";
    // Nor a temporary file of the unpacking beside them.
    for (const fs::directory_entry& left : fs::directory_iterator(Folder())) {
        const std::string name = left.path().filename().string();
        // rfind with position 0 tests for a prefix. "A1007.DATRst" also covers the RstOrg names,
        // so any left-over whose name starts this way and does not end in ".zip" fails the test.
        if (name.rfind("A1007.DATRst", 0) == 0)
            EXPECT_TRUE(name.ends_with(".zip")) << name;
    }
}

}  // namespace
