// The store of analysed days: a day is made once per key and every test gets a copy of its own;
// a change of the case set-up, the settings or a build input makes it anew (replacing the day it
// replaces), makers side by side make it once, and a failed or damaged day is not kept. The
// store's own folder and input list are temporary; the day is a small stand-in made by the test
// (the store is under test, not the analysis).
#include <AnalysedDayStore.h>

#include <HolterBase/EnvSingleton.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A day of a few frames: a data file and a result file, two pieces with every field filled.
bool MakeSmallDay(const fs::path& folder, holtertest::LongTermRecording* recording,
                  std::vector<holtertest::JoinedPiece>* pieces, const std::string& results)
{
    recording->path = folder / "d_1.DAT";
    recording->rate = 128;
    recording->channels = 3;
    recording->adGain = 328;
    recording->frames = 1000;
    recording->referenceBeats = {10, 200, 390};
    recording->unreadable = {{500, 620}};
    WriteAll(recording->path, std::string(6000, '\x11'));
    WriteAll(folder / "d_1.DATRst", results);
    holtertest::JoinedPiece first;
    first.name = "100";
    first.frames = 600;
    first.beats = {10, 200, 390};
    first.ventricular = {false, true, false};
    first.excluded = {false, false, true};
    first.rhythm = {{0, false}, {300, true}};
    holtertest::JoinedPiece second;
    second.name = "208";
    second.first = 600;
    second.frames = 400;
    second.unreadable = {{620, 700}, {800, 810}};
    *pieces = {first, second};
    return true;
}

bool SamePieces(const std::vector<holtertest::JoinedPiece>& a, const std::vector<holtertest::JoinedPiece>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].first != b[i].first || a[i].frames != b[i].frames ||
            a[i].beats != b[i].beats || a[i].ventricular != b[i].ventricular || a[i].excluded != b[i].excluded ||
            a[i].rhythm != b[i].rhythm || a[i].unreadable != b[i].unreadable)
            return false;
    return true;
}

class AnalysedDayStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = fs::temp_directory_path() /
               ("day-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "store");
        input = base / "library.so";
        WriteAll(input, "build one");
        WriteAll(base / "inputs.txt", input.string() + "\n");
        daystore::SetStoreForTest(base / "store", base / "inputs.txt");
        CEnvSingleton::Instance()->GetCfgST(st);
    }
    void TearDown() override
    {
        CEnvSingleton::Instance()->SetCfgST(st);
        daystore::SetStoreForTest({}, {});
        fs::remove_all(base);
    }

    // The stored day of `setUp` copied into base/<copy>; counts the days made.
    bool Copy(const std::string& copy, const std::string& setUp = "small day", const std::string& results = "R1")
    {
        const auto make = [this, results](const fs::path& folder, holtertest::LongTermRecording* recording,
                                          std::vector<holtertest::JoinedPiece>* pieces) {
            ++made;
            return MakeSmallDay(folder, recording, pieces, results);
        };
        return daystore::CopyAnalysedDay("small", setUp, make, base / copy, &recording, &pieces);
    }
    std::vector<fs::path> StoredDays() const
    {
        std::vector<fs::path> days;
        for (const auto& entry : fs::directory_iterator(base / "store"))
            if (entry.is_directory())
                days.push_back(entry.path());
        return days;
    }

    fs::path base;
    fs::path input;
    SCfgST st;
    int made = 0;
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
};

TEST_F(AnalysedDayStore, MadeOnceAndEveryCopyIsTheTestsOwn)
{
    ASSERT_TRUE(Copy("a"));
    ASSERT_TRUE(Copy("b"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(recording.path, base / "b" / "d_1.DAT");
    EXPECT_EQ(recording.rate, 128);
    EXPECT_EQ(recording.adGain, 328);
    EXPECT_EQ(recording.frames, 1000);
    EXPECT_EQ(recording.referenceBeats, (std::vector<int64_t>{10, 200, 390}));
    EXPECT_EQ(recording.unreadable, (std::vector<std::pair<int64_t, int64_t>>{{500, 620}}));
    holtertest::LongTermRecording expected;
    std::vector<holtertest::JoinedPiece> expectedPieces;
    ASSERT_TRUE(MakeSmallDay(base, &expected, &expectedPieces, "R1"));
    EXPECT_TRUE(SamePieces(pieces, expectedPieces));
    EXPECT_EQ(ReadAll(base / "b" / "d_1.DAT"), std::string(6000, '\x11'));
    EXPECT_FALSE(fs::exists(base / "b" / "day-description"));

    // A test that edits its case changes neither the stored day nor another test's copy.
    WriteAll(base / "a" / "d_1.DATRst", "edited");
    WriteAll(base / "a" / "d_1.DAT", "edited");
    ASSERT_TRUE(Copy("c"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ReadAll(base / "b" / "d_1.DATRst"), "R1");
    EXPECT_EQ(ReadAll(base / "c" / "d_1.DATRst"), "R1");
    EXPECT_EQ(ReadAll(base / "c" / "d_1.DAT"), std::string(6000, '\x11'));
}

TEST_F(AnalysedDayStore, ASetUpSettingOrBuildChangeMakesTheDayAnew)
{
    ASSERT_TRUE(Copy("a"));
    const std::string first = daystore::DayKey("small day");

    // Another case set-up and other analysis settings are days of their own, beside the first.
    ASSERT_TRUE(Copy("b", "small day at 10:00"));
    EXPECT_EQ(made, 2);
    SCfgST other = st;
    other.MinTime += 30;
    CEnvSingleton::Instance()->SetCfgST(other);
    EXPECT_NE(daystore::DayKey("small day"), first);
    ASSERT_TRUE(Copy("c"));
    EXPECT_EQ(made, 3);
    CEnvSingleton::Instance()->SetCfgST(st);
    EXPECT_EQ(daystore::DayKey("small day"), first);
    ASSERT_TRUE(Copy("d"));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(StoredDays().size(), 3u);

    // A rebuilt input makes the day anew and replaces the older day of the same set-up only.
    WriteAll(input, "build two");
    EXPECT_NE(daystore::DayKey("small day"), first);
    ASSERT_TRUE(Copy("e", "small day", "R2"));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(ReadAll(base / "e" / "d_1.DATRst"), "R2");
    EXPECT_EQ(StoredDays().size(), 3u);
    EXPECT_FALSE(fs::exists(base / "store" / ("small-" + first)));
    // A missing input is a key of its own too.
    fs::remove(input);
    ASSERT_TRUE(Copy("f"));
    EXPECT_EQ(made, 5);
}

TEST_F(AnalysedDayStore, MakersSideBySideMakeTheDayOnce)
{
    const fs::path log = base / "makers.txt";
    std::vector<pid_t> children;
    for (int k = 0; k < 4; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto make = [&log](const fs::path& folder, holtertest::LongTermRecording* r,
                                     std::vector<holtertest::JoinedPiece>* p) {
                std::ofstream(log, std::ios::app) << "made\n";
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return MakeSmallDay(folder, r, p, "R1");
            };
            holtertest::LongTermRecording r;
            std::vector<holtertest::JoinedPiece> p;
            const fs::path copy = base / ("child" + std::to_string(k));
            const bool ok = daystore::CopyAnalysedDay("small", "small day", make, copy, &r, &p) &&
                            ReadAll(copy / "d_1.DATRst") == "R1" && p.size() == 2;
            std::_Exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadAll(log), "made\n");
    EXPECT_EQ(StoredDays().size(), 1u);
}

TEST_F(AnalysedDayStore, AFailedOrDamagedDayIsNotKept)
{
    const auto failing = [](const fs::path& folder, holtertest::LongTermRecording*,
                            std::vector<holtertest::JoinedPiece>*) {
        WriteAll(folder / "d_1.DAT", "half");
        return false;
    };
    EXPECT_FALSE(daystore::CopyAnalysedDay("small", "small day", failing, base / "a", &recording, &pieces));
    EXPECT_TRUE(StoredDays().empty());

    // A stored day whose description no longer reads is made anew.
    ASSERT_TRUE(Copy("b"));
    ASSERT_EQ(StoredDays().size(), 1u);
    const fs::path description = StoredDays().front() / "day-description";
    const std::string bytes = ReadAll(description);
    WriteAll(description, bytes.substr(0, bytes.size() / 2));
    ASSERT_TRUE(Copy("c"));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(ReadAll(StoredDays().front() / "day-description"), bytes);
}

TEST_F(AnalysedDayStore, EveryCutOrChangedCountOfADescriptionIsRefused)
{
    holtertest::LongTermRecording day;
    std::vector<holtertest::JoinedPiece> dayPieces;
    ASSERT_TRUE(MakeSmallDay(base, &day, &dayPieces, "R1"));
    const std::string bytes = daystore::EncodeDescription(day, dayPieces);
    ASSERT_TRUE(daystore::DecodeDescription(bytes, &recording, &pieces));
    EXPECT_TRUE(SamePieces(pieces, dayPieces));
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(daystore::DecodeDescription(bytes.substr(0, cut), &recording, &pieces)) << cut;
    EXPECT_FALSE(daystore::DecodeDescription(bytes + '\0', &recording, &pieces));
    // Counts far beyond the bytes (the file name's length, then the reference beats').
    for (const size_t at : {size_t{4}, size_t{4 + 8 + 7 + 12 + 8}}) {
        std::string damaged = bytes;
        damaged[at + 7] = '\x7f';
        EXPECT_FALSE(daystore::DecodeDescription(damaged, &recording, &pieces)) << at;
    }
}

}  // namespace
