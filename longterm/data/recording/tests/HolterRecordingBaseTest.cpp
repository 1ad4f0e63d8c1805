// The long-term file class: creation, offset rules of piecewise reads and writes, reopening,
// sharing, and the frame arithmetic of the recording format.
#include <HolterRecording/HolterRecordingBase.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class HolterRecordingBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("holterrec-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file whose byte i is i % 251.
    std::string MakeFile(const char* name, size_t size)
    {
        const auto path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
        return path;
    }

    fs::path dir_;
};

std::vector<uint8_t> Expected(size_t from, size_t count)
{
    std::vector<uint8_t> v(count);
    for (size_t i = 0; i < count; ++i)
        v[i] = static_cast<uint8_t>((from + i) % 251);
    return v;
}

TEST_F(HolterRecordingBaseTest, MissingPathIsCreatedEmptyAndOpen)
{
    const auto path = (dir_ / "new.dat").string();
    CHolterRecordingBase file(path, false);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(file.GetLength(), 0u);
    uint8_t b[4];
    EXPECT_EQ(file.Read(b, 4, 0), 0u);
}

TEST_F(HolterRecordingBaseTest, PiecewiseReadsFollowTheOffsetRules)
{
    const auto path = MakeFile("r.dat", 1000);
    CHolterRecordingBase file(path, false);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetLength(), 1000u);
    std::vector<uint8_t> b(10);
    ASSERT_EQ(file.Read(b.data(), 10, 100), 10u);
    EXPECT_EQ(b, Expected(100, 10));
    ASSERT_EQ(file.Read(b.data(), 10, -1), 10u);
    EXPECT_EQ(b, Expected(110, 10));
    // Offset 0 always restarts at byte 0.
    ASSERT_EQ(file.Read(b.data(), 10, 0), 10u);
    EXPECT_EQ(b, Expected(0, 10));
    ASSERT_EQ(file.Read(b.data(), 10, -1), 10u);
    EXPECT_EQ(b, Expected(10, 10));
    // A negative offset other than -1 transfers nothing and leaves the tracked position.
    EXPECT_EQ(file.Read(b.data(), 10, -2), 0u);
    EXPECT_EQ(file.Read(b.data(), 10, INT64_MIN), 0u);
    ASSERT_EQ(file.Read(b.data(), 10, -1), 10u);
    EXPECT_EQ(b, Expected(20, 10));
    // A read across the end returns what is there; the next continues at the end.
    std::vector<uint8_t> tail(50);
    EXPECT_EQ(file.Read(tail.data(), 50, 980), 20u);
    EXPECT_EQ(file.Read(tail.data(), 50, -1), 0u);
    // Offsets far beyond the end read nothing.
    EXPECT_EQ(file.Read(tail.data(), 50, int64_t{1} << 40), 0u);
}

TEST_F(HolterRecordingBaseTest, ReadAfterCloseReopensFromTheStart)
{
    const auto path = MakeFile("c.dat", 300);
    CHolterRecordingBase file(path, false);
    std::vector<uint8_t> b(10);
    ASSERT_EQ(file.Read(b.data(), 10, 200), 10u);
    file.CloseFile();
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Read(b.data(), 10, -1), 10u);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(b, Expected(0, 10));
    file.CloseFile();
    EXPECT_EQ(file.GetLength(), 300u);
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(HolterRecordingBaseTest, WritesInPiecesAndReadsBack)
{
    const auto path = (dir_ / "w.dat").string();
    {
        CHolterRecordingBase file(path, false);
        const std::vector<int16_t> a = {1, -2, 3}, b = {-32768, 32767};
        EXPECT_EQ(file.Write(a.data(), 6, 0), 6u);
        EXPECT_EQ(file.Write(b.data(), 4, -1), 4u);
        EXPECT_EQ(file.Write(a.data(), 2, -2), 0u);  // refused
        EXPECT_EQ(file.GetLength(), 10u);
        std::vector<int16_t> back(5);
        ASSERT_EQ(file.Read(back.data(), 10, 0), 10u);
        EXPECT_EQ(back, (std::vector<int16_t>{1, -2, 3, -32768, 32767}));
        EXPECT_EQ(file.Write(b.data(), 4, 2), 4u);
        EXPECT_EQ(file.Write(a.data(), 2, -1), 2u);
        ASSERT_EQ(file.Read(back.data(), 10, 0), 10u);
        EXPECT_EQ(back, (std::vector<int16_t>{1, -32768, 32767, 1, 32767}));
    }
    EXPECT_EQ(fs::file_size(path), 10u);
}

// A file that cannot take a whole piece (here a size limit, as a full disk would): the write
// reports the bytes that reached the file, and once there is room again the next piece
// continues right after them, so the caller sees the loss and the file has no hole.
TEST_F(HolterRecordingBaseTest, ShortWriteIsReportedAndThePositionFollowsWhatWasWritten)
{
    const auto path = (dir_ / "short.dat").string();
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = 1000;
    uint32_t first = 0, second = 0, third = 0, after = 0;
    {
        CHolterRecordingBase file(path, false);
        const std::vector<uint8_t> piece(600, 0x11), tail(4, 0x33);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        first = file.Write(piece.data(), 600, 0);
        second = file.Write(piece.data(), 600, -1);  // only 400 bytes fit
        third = file.Write(piece.data(), 600, -1);   // nothing fits any more
        ::setrlimit(RLIMIT_FSIZE, &old);
        after = file.Write(tail.data(), 4, -1);
    }
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(first, 600u);
    EXPECT_EQ(second, 400u);
    EXPECT_EQ(third, 0u);
    EXPECT_EQ(after, 4u);
    ASSERT_EQ(fs::file_size(path), 1004u);  // not 1804: the tail follows the 1000 bytes written
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(1004);
    in.read(bytes.data(), 1004);
    EXPECT_EQ(bytes[999], 0x11);
    EXPECT_EQ(bytes[1000], 0x33);
}

TEST_F(HolterRecordingBaseTest, UnsharedHolderExcludesOthersSharedOnesCoexist)
{
    const auto path = MakeFile("s.dat", 64);
    {
        CHolterRecordingBase first(path, false);
        ASSERT_TRUE(first.IsOpen());
        CHolterRecordingBase second(path, true);
        EXPECT_FALSE(second.IsOpen());
        uint8_t b[4];
        EXPECT_EQ(second.Read(b, 4, 0), 0u);
        EXPECT_EQ(second.GetLength(), 0u);
    }
    CHolterRecordingBase a(path, true), b(path, true);
    EXPECT_TRUE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    CHolterRecordingBase c(path, false);
    EXPECT_FALSE(c.IsOpen());
}

TEST_F(HolterRecordingBaseTest, UnusablePathsStayClosed)
{
    CHolterRecordingBase nullPath(static_cast<const char16_t*>(nullptr), false);
    EXPECT_FALSE(nullPath.IsOpen());
    EXPECT_EQ(nullPath.GetLength(), 0u);
    CHolterRecordingBase folder(dir_.string(), false);
    EXPECT_FALSE(folder.IsOpen());
    CHolterRecordingBase missingFolder((dir_ / "no" / "x.dat").string(), false);
    EXPECT_FALSE(missingFolder.IsOpen());
    uint8_t b[4];
    EXPECT_EQ(missingFolder.Read(b, 4, 0), 0u);
    // A UTF-16 path with non-ASCII letters names the same file as its UTF-8 form.
    const auto utf8 = (dir_ / "\xE5\xBF\x83\xE7\x94\xB5.dat").string();
    const std::u16string wide = std::u16string(dir_.u16string()) + u"/心电.dat";
    CHolterRecordingBase w(wide.c_str(), true);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_TRUE(fs::exists(utf8));
}

TEST(HolterRecordingFormat, FrameArithmetic)
{
    EXPECT_EQ(HolterFrameCount(24000, 12), 1000u);
    EXPECT_EQ(HolterSampleOffset(10, 3, 12), 246u);
    EXPECT_EQ(HolterFrameCount(24001, 12), 1000u);
    EXPECT_EQ(HolterFrameCount(17, 3), 2u);
    EXPECT_EQ(HolterFrameCount(100, 0), 0u);
    // A day of 12 channels at 1024 Hz lies beyond 32-bit offsets.
    EXPECT_EQ(HolterSampleOffset(86400ull * 1024, 11, 12), (86400ull * 1024 * 12 + 11) * 2);
}

} // namespace
