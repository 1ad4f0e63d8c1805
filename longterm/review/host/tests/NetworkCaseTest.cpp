// The network case files: the length of an ini card's recording measured on its sample file,
// the ordered file list of one-day and two-day cases, the removal of a discarded case that
// stays inside its case folder, and the check-list ids that may name a case folder.
#include <HolterHost/NetworkCase.h>
#include <HolterHost/RecorderCard.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each instance owns one scratch folder: the constructor creates it and the destructor deletes it
// with all its contents. A path taken from path() is only useful while the object lives, so tests
// keep the object for as long as they use the files.
class TempFolder {
public:
    TempFolder()
    {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // several folders of one process apart, as when a test builds a new one on each turn of a
        // loop.
        m_path = fs::temp_directory_path() / ("netcase-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        fs::create_directories(m_path);
    }
    ~TempFolder()
    {
        // The overload with an error code is used because a throw from a destructor would end the
        // whole test program; a folder that can't be removed is simply left behind.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& path() const { return m_path; }

private:
    static inline int s_count = 0;
    fs::path m_path;
};

// Creates a file of exactly the given size together with its missing parent folders, so callers
// can name "day1/EX7_1.DAT" straight away. The default of 4 equals the length of "data", so the
// resize then changes nothing.
void Touch(const fs::path& file, uintmax_t size = 4)
{
    fs::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the resize below sets the final length.
    std::ofstream(file, std::ios::binary) << "data";
    fs::resize_file(file, size);  // sparse beyond the first bytes
}

// The caller's keys are written last and so fall into the [RecordInfo] section; text that opened
// another section would still leave the fixed keys above valid. The root folder must already
// exist.
void WriteIni(const fs::path& root, const std::string& recordKeys)
{
    std::ofstream(root / kCardIniFile) << "[PatientInfo]\nPatientName=Wang\nSex=1\nAge=61\n[RecordInfo]\n"
                                       << "StartTime=2026-12-16 09:00:00\nRecorderType=1\n"
                                       << recordKeys;
}

// Reduces the list to pairs of kind and path relative to the case folder, in unchanged order, so
// the expected tables need not contain the temporary folder's name.
std::vector<std::pair<int, std::string>> Listed(const std::vector<tagFileInfo>& files, const fs::path& base)
{
    std::vector<std::pair<int, std::string>> out;
    // lexically_relative works on the path text alone and never looks at the disk; a file outside
    // the base would show up with leading ".." and fail the comparison.
    for (const tagFileInfo& file : files)
        out.emplace_back(file.FileKind,
                         fs::path(platform::Utf16ToUtf8(file.LocalPath)).lexically_relative(base).string());
    return out;
}

// The duration is the file size divided by rate x stored channels x 2 bytes, rounded down to whole
// seconds. Cards with 12 leads store 8 channels, those with 3 leads store 3, which is why the rows
// use different factors.
TEST(NetworkCase, TheLengthComesFromTheSampleFile)
{
    struct Case {
        const char* keys;
        uintmax_t bytes;  // 0: no sample file
        int32_t seconds;
        int32_t days;
        int rate;
        int leads;
        int pace;
    };
    // One day at 256 Hz: 86400 s x 256 x 8 channels x 2 bytes = 353894400 bytes.
    constexpr uintmax_t kDay12 = 86400ull * 256 * 8 * 2;
    // The first three rows pin the day boundary. 4096 more bytes are one more second, giving 86401
    // s and a second day; 4095 more bytes are an unfinished second and are dropped, so it stays
    // one day. The 1024 Hz row needs 2831155201 bytes, beyond a signed 32-bit size. Without a
    // sample file the length is 0 but the day count is still 1.
    for (const Case c : {
             Case{"SampleRate=0\nLeadType=1\n", kDay12, 86400, 1, 256, 12, 0},
             Case{"SampleRate=0\nLeadType=1\n", kDay12 + 256 * 8 * 2, 86401, 2, 256, 12, 0},
             Case{"SampleRate=0\nLeadType=1\n", kDay12 + 256 * 8 * 2 - 1, 86400, 1, 256, 12, 0},
             Case{"SampleRate=2\nLeadType=0\nPaceSwitch=5\n", 3600ull * 128 * 3 * 2, 3600, 1, 128, 3, 1},
             Case{"SampleRate=1\nLeadType=1\n", 2ull * 86400 * 1024 * 8 * 2 + 1, 172800, 2, 1024, 12, 0},
             Case{"SampleRate=0\nLeadType=1\n", 0, 0, 1, 256, 12, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.keys << " " << c.bytes);
        TempFolder card;
        WriteIni(card.path(), c.keys);
        if (c.bytes != 0)
            Touch(card.path() / kCardIniSamples, c.bytes);
        SDiagnosisInfo info;
        // A value no row expects: the row without a sample file must come back as 0, which proves
        // that the reader overwrites the length and doesn't leave the caller's value standing.
        info.Record.TimeLenth = 99;
        ASSERT_TRUE(ReadNetworkIniCard(card.path(), info));
        EXPECT_EQ(info.Record.TimeLenth, c.seconds);
        EXPECT_EQ(info.DayCount, c.days);
        EXPECT_EQ(info.Record.SampleRate, c.rate);
        EXPECT_EQ(info.Record.LeadType, c.leads);
        EXPECT_EQ(info.Record.PaceSwitch, c.pace);
        EXPECT_EQ(info.Patient.Name, "Wang");
    }
    // In a folder without the ini file the read reports false and the length in the caller's
    // record stays as it was.
    TempFolder empty;
    SDiagnosisInfo untouched;
    untouched.Record.TimeLenth = 99;
    EXPECT_FALSE(ReadNetworkIniCard(empty.path(), untouched));
    EXPECT_EQ(untouched.Record.TimeLenth, 99);
    EXPECT_EQ(CardSampleSeconds(empty.path() / "none", 256, 12), 0);
}

// A case folder <data>/Holter File/<id> with the files of a case.
struct CaseFixture {
    // Must stay declared before caseFolder, whose initializer calls data.path(); members are
    // initialized in the order of declaration.
    TempFolder data;
    fs::path caseFolder = data.path() / "Holter File" / "EX7";
    SDiagnosisInfo info;

    // Prepares the record and the side files but no recording; each test adds the day files it
    // needs. The case always has the id EX7, so the file names in the expected lists are fixed.
    CaseFixture(int days, int recorder, int16_t vlp)
    {
        info.DayCount = days;
        info.Record.DeviceType = recorder;
        info.Record.VlpSwitch = vlp;
        // The three paths are set whether or not the files exist. For cases of several days no
        // EX7.DAT is made at all, and the path then only tells where the case folder lies.
        info.Record.DataFilePath = (caseFolder / "EX7.DAT").string();
        info.Record.RstFilePath = info.Record.DataFilePath + "Rst";
        info.Record.RstOrgFilePath = info.Record.DataFilePath + "RstOrg";
        // The late-potential file EX7.ZVlp is present in every fixture, so a list without it shows
        // a decision made from the record and not a file that happened to be absent.
        for (const char* side : {"EX7.Pac", "EX7.ZVlp", "EX7.Evt", "EX7.Act"})
            Touch(caseFolder / side);
        // A file beside the case folder that no case operation may touch.
        Touch(data.path() / "Holter File" / "EX7.Evt");
    }
};

// The lists are compared as vectors, so the position of each entry counts as well as its kind and
// name. The results come directly after the recording and before the side files.
TEST(NetworkCase, OneDayFileListInTheWorkstationsOrder)
{
    struct Case {
        int recorder;
        int16_t vlp;
        bool withResults;
        std::vector<std::pair<int, std::string>> expected;
    };
    // Only the first row lists EX7.ZVlp. It has recorder 2 and a set low bit; 0x50 has none of its
    // low four bits set, and the third row has the bit but recorder 1. Both conditions are needed.
    const std::vector<Case> cases = {
        {2, 0x01, true,
         {{100, "EX7.DAT"}, {102, "EX7.DATRst"}, {103, "EX7.DATRstOrg"}, {101, "EX7.Pac"}, {107, "EX7.ZVlp"},
          {105, "EX7.Evt"}, {106, "EX7.Act"}}},
        // Display-filter bits above the low four do not switch late potentials on.
        {2, 0x50, false, {{100, "EX7.DAT"}, {101, "EX7.Pac"}, {105, "EX7.Evt"}, {106, "EX7.Act"}}},
        {1, 0x01, false, {{100, "EX7.DAT"}, {101, "EX7.Pac"}, {105, "EX7.Evt"}, {106, "EX7.Act"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recorder << " " << c.vlp);
        CaseFixture fixture(1, c.recorder, c.vlp);
        Touch(fixture.caseFolder / "EX7.DAT");
        // The record names the result files in every row, but they exist only in the first, so the
        // other rows show that missing result files are left out of the list.
        if (c.withResults) {
            Touch(fixture.caseFolder / "EX7.DATRst");
            Touch(fixture.caseFolder / "EX7.DATRstOrg");
        }
        EXPECT_EQ(Listed(NetworkCaseFiles(fixture.info), fixture.caseFolder), c.expected);
    }
}

// Each day contributes its own recording and results before the next day starts, and the side
// files follow once for the whole case. Day 2 has no results file here, so only its recording is
// listed.
TEST(NetworkCase, TwoDayFileListHasEachDayThenTheSideFilesOfTheCaseFolder)
{
    CaseFixture fixture(2, 1, 0);
    Touch(fixture.caseFolder / "day1" / "EX7_1.DAT");
    Touch(fixture.caseFolder / "day1" / "EX7_1.DATRst");
    Touch(fixture.caseFolder / "day2" / "EX7_2.DAT");
    const std::vector<std::pair<int, std::string>> expected = {
        {100, "day1/EX7_1.DAT"}, {102, "day1/EX7_1.DATRst"}, {100, "day2/EX7_2.DAT"},
        {101, "EX7.Pac"},        {105, "EX7.Evt"},           {106, "EX7.Act"}};
    EXPECT_EQ(Listed(NetworkCaseFiles(fixture.info), fixture.caseFolder), expected);
}

// One day keeps its recording directly in the case folder, several days keep theirs in day1, day2
// and so on. In each layout the whole folder has to go, including the side files.
TEST(NetworkCase, ADiscardedCaseIsRemovedAndNothingBesideIt)
{
    for (const int days : {1, 2, 3}) {
        SCOPED_TRACE(days);
        CaseFixture fixture(days, 2, 1);
        if (days == 1) {
            Touch(fixture.caseFolder / "EX7.DAT");
        } else {
            for (int day = 1; day <= days; ++day)
                Touch(fixture.caseFolder / ("day" + std::to_string(day)) / ("EX7_" + std::to_string(day) + ".DAT"));
        }
        DeleteNetworkCase(fixture.info);
        EXPECT_FALSE(fs::exists(fixture.caseFolder));
        // This neighbour has the same file name as one inside the case. A removal that worked one
        // folder level too high would take it along.
        EXPECT_TRUE(fs::exists(fixture.data.path() / "Holter File" / "EX7.Evt"));
    }
    // An empty path or one that names no case folder removes nothing.
    CaseFixture fixture(1, 2, 1);
    fixture.info.Record.DataFilePath.clear();
    DeleteNetworkCase(fixture.info);
    // A bare file name has no parent part, so no case folder can be derived from it. The case on
    // disk must survive this call just as it does the cleared path above.
    fixture.info.Record.DataFilePath = "EX7.DAT";
    DeleteNetworkCase(fixture.info);
    EXPECT_TRUE(fs::exists(fixture.caseFolder / "EX7.Evt"));
}

// An accepted id becomes one folder name, so anything that is empty, means the current or parent
// folder, or contains a separator is refused. The backslash counts as a separator on all
// platforms, and letters outside ASCII are accepted.
TEST(NetworkCase, OnlyPlainNamesAreCaseIds)
{
    for (const char* good : {"EX20261217001", "检查-7"})
        EXPECT_TRUE(IsAcceptableCaseId(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/abs"})
        EXPECT_FALSE(IsAcceptableCaseId(bad)) << bad;
}

}  // namespace
