/*
 * Exercises the packed and whole-image forms of ECG record files on real files in a temporary
 * folder that each test gets for itself. Records are built in memory from a pseudo-random pattern
 * or a constant fill, written out, and compared byte for byte with the raw file or with a second
 * record read back. The comparisons work by absolute offsets of a fixed head, two per-frame areas
 * and a tail: a packed file holds just the frames in use, a whole image holds both areas in full.
 * Refusal tests also check that the target record, or the file already on disk, stays unchanged.
 */
#include <EcgRecordFile/EcgRecordFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The offsets are literals, so they do not move with the struct and a changed layout shows up as a
// failure. The gaps give the frame sizes: 7241636 - 41636 = 24 * 300000 and 10841636 - 7241636 =
// 12 * 300000.
constexpr std::size_t kSamplesAt = 41636;
constexpr std::size_t kExtraAt = 7241636;
constexpr std::size_t kTailAt = 10841636;
constexpr std::size_t kTailBytes = kEcgRecordSize - kTailAt;

// The record is over 10 MB, too large for a usual stack, hence the heap. memset fills padding too,
// so comparing the whole object with memcmp has defined bytes throughout.
std::unique_ptr<ECGRECORD> NewRecord(uint8_t fill)
{
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), fill, sizeof(ECGRECORD));
    return record;
}

// Every byte differs from its neighbours and from a constant fill, so a misplaced block shows.
std::unique_ptr<ECGRECORD> PatternedRecord(uint32_t frames)
{
    auto record = NewRecord(0);
    auto* bytes = reinterpret_cast<uint8_t*>(record.get());
    // The xorshift seed must not be zero, or every byte would be zero. It is fixed, so two
    // patterned records differ in nothing but their frame count.
    uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < kEcgRecordSize; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<uint8_t>(x);
    }
    // Set after the fill, which runs over the entire record and would overwrite both the count and
    // the text.
    record->frameCount = frames;
    std::strcpy(record->texts.adviceDoctor, "Dr. Tail");
    return record;
}

const uint8_t* Bytes(const ECGRECORD& record) { return reinterpret_cast<const uint8_t*>(&record); }

// Stream buffer iterators deliver raw characters without skipping whitespace. A file that cannot
// be opened gives an empty vector, which the callers' size checks catch.
std::vector<uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes have left its buffer before a reader
// opens the path.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool SameBytes(const uint8_t* a, const uint8_t* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

class EcgRecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ecgrecordfile-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and the finished name is taken from there.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // ReadOnlyFileOpens takes write permission away from the folder; without giving it back,
        // remove_all could not delete the entries. The error_code overloads keep cleanup from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Returns a temporary: the c_str() of it lives until the end of the full expression, long
    // enough for the call it is passed to but not for a stored pointer.
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(EcgRecordFileTest, NoFramesGiveTheFixedBlocksWithTheTailRightAfterTheMedianBeats)
{
    const auto record = PatternedRecord(0);
    ASSERT_EQ(WritePackedEcgRecord(Path("zero.ecg").c_str(), record.get()), 0);
    const std::vector<uint8_t> file = FileBytes(Path("zero.ecg"));
    // With no frames only head and tail remain: 41636 + 29104 = 70740 bytes.
    ASSERT_EQ(file.size(), 70740u);
    EXPECT_TRUE(SameBytes(file.data(), Bytes(*record), kSamplesAt));
    EXPECT_TRUE(SameBytes(file.data() + kSamplesAt, Bytes(*record) + kTailAt, kTailBytes));
}

TEST_F(EcgRecordFileTest, FullRecordPacksToTheWholeImage)
{
    const auto record = PatternedRecord(kEcgRecordMaxFrames);
    ASSERT_EQ(WritePackedEcgRecord(Path("full.ecg").c_str(), record.get()), 0);
    ASSERT_EQ(WriteWholeEcgRecord(Path("full.vcg").c_str(), record.get()), 0);
    const std::vector<uint8_t> packed = FileBytes(Path("full.ecg"));
    const std::vector<uint8_t> whole = FileBytes(Path("full.vcg"));
    ASSERT_EQ(packed.size(), kEcgRecordSize);
    // At full capacity there are no unused frames to leave out, so both forms must be identical.
    EXPECT_TRUE(packed == whole);
    EXPECT_TRUE(SameBytes(whole.data(), Bytes(*record), kEcgRecordSize));
}

TEST_F(EcgRecordFileTest, ReadBackRestoresEveryBlockAndLeavesLaterFramesAlone)
{
    constexpr uint32_t kFrames = 1234;
    const auto source = PatternedRecord(kFrames);
    ASSERT_EQ(WritePackedEcgRecord(Path("short.ecg").c_str(), source.get()), 0);
    EXPECT_EQ(FileBytes(Path("short.ecg")).size(), PackedEcgRecordSize(kFrames));

    // The target's own frameCount (0x5A5A5A5A) is far above capacity: the file's count must win.
    auto target = NewRecord(0x5A);
    ASSERT_EQ(ReadPackedEcgRecord(Path("short.ecg").c_str(), target.get()), 0);
    const uint8_t* got = Bytes(*target);
    const uint8_t* want = Bytes(*source);
    EXPECT_TRUE(SameBytes(got, want, kSamplesAt));
    // For 1234 frames this compares 29616 bytes of samples; the extra area, at 12 bytes a frame,
    // has 14808.
    EXPECT_TRUE(SameBytes(got + kSamplesAt, want + kSamplesAt, 24 * kFrames));
    EXPECT_TRUE(SameBytes(got + kExtraAt, want + kExtraAt, 12 * kFrames));
    EXPECT_TRUE(SameBytes(got + kTailAt, want + kTailAt, kTailBytes));
    EXPECT_STREQ(target->texts.adviceDoctor, "Dr. Tail");
    // Frames from 1234 up to capacity are not in the packed file, so the target must still hold
    // its 0x5A fill there.
    const std::vector<uint8_t> untouchedSamples(24 * (kEcgRecordMaxFrames - kFrames), 0x5A);
    const std::vector<uint8_t> untouchedExtra(12 * (kEcgRecordMaxFrames - kFrames), 0x5A);
    EXPECT_TRUE(SameBytes(got + kSamplesAt + 24 * kFrames, untouchedSamples.data(), untouchedSamples.size()));
    EXPECT_TRUE(SameBytes(got + kExtraAt + 12 * kFrames, untouchedExtra.data(), untouchedExtra.size()));
}

TEST_F(EcgRecordFileTest, WholeImageHandedToThePackedReaderKeepsItsTexts)
{
    // A whole image of a short recording: read as packed, its tail would be taken from the
    // middle of the sample area.
    const auto source = PatternedRecord(5000);
    // Packed, 5000 frames would put the tail at 41636 + 36 * 5000 = 221636, well before the sample
    // area ends at 7241636. Comparing the entire record shows that the image was recognised.
    ASSERT_EQ(WriteWholeEcgRecord(Path("image.ecg").c_str(), source.get()), 0);
    auto target = NewRecord(0x5A);
    ASSERT_EQ(ReadPackedEcgRecord(Path("image.ecg").c_str(), target.get()), 0);
    EXPECT_TRUE(SameBytes(Bytes(*target), Bytes(*source), kEcgRecordSize));

    auto whole = NewRecord(0x5A);
    ASSERT_EQ(ReadWholeEcgRecord(Path("image.ecg").c_str(), whole.get()), 0);
    EXPECT_TRUE(SameBytes(Bytes(*whole), Bytes(*source), kEcgRecordSize));
}

TEST_F(EcgRecordFileTest, ReadOnlyFileOpens)
{
    const auto source = PatternedRecord(100);
    ASSERT_EQ(WritePackedEcgRecord(Path("archive.ecg").c_str(), source.get()), 0);
    fs::permissions(Path("archive.ecg"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Without write permission on the folder, a reader that creates a helper file beside the
    // recording fails, as does one that opens the file for writing. A superuser is not bound by
    // these permissions.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    auto target = NewRecord(0);
    EXPECT_EQ(ReadPackedEcgRecord(Path("archive.ecg").c_str(), target.get()), 0);
    EXPECT_TRUE(SameBytes(Bytes(*target), Bytes(*source), kSamplesAt));
}

// Files that must be refused before a byte reaches the record.
TEST_F(EcgRecordFileTest, BadFilesAreRefusedWithTheRecordUntouched)
{
    const auto source = PatternedRecord(1234);
    ASSERT_EQ(WritePackedEcgRecord(Path("good.ecg").c_str(), source.get()), 0);
    const std::vector<uint8_t> good = FileBytes(Path("good.ecg"));
    // Derives a bad file from the good one: cut or padded with 0x11 to the given size, with its
    // frame count replaced.
    auto withCount = [&](uint32_t frames, std::size_t size) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(size, 0x11);
        std::memcpy(bytes.data() + offsetof(ECGRECORD, frameCount), &frames, sizeof frames);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The two 400000 cases differ in length: in the second the file is as long as its count
    // demands, so only the capacity check can refuse it. The cut at 41636 + 24 * 600 ends after
    // 600 of 1234 sample frames.
    const Case cases[] = {
        {"count above capacity", withCount(400000, good.size())},
        {"count above capacity, file long enough for it", withCount(400000, PackedEcgRecordSize(400000))},
        {"negative count", withCount(0xFFFFFFFFu, good.size())},
        {"cut inside the samples", withCount(1234, 41636 + 24 * 600)},
        {"cut inside the tail", withCount(1234, good.size() - 1)},
        {"cut before the frame count", withCount(1234, 200)},
        {"empty file", {}},
        {"whole image with a count above capacity", withCount(300001, kEcgRecordSize)},
    };
    // One record serves all the cases without being refilled, so a stray write also fails the
    // cases after it.
    auto record = NewRecord(0x5A);
    const auto before = NewRecord(0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("bad.ecg"), c.bytes);
        EXPECT_EQ(ReadPackedEcgRecord(Path("bad.ecg").c_str(), record.get()), -1);
        EXPECT_TRUE(SameBytes(Bytes(*record), Bytes(*before), kEcgRecordSize));
    }
    // Not files at all.
    EXPECT_EQ(ReadPackedEcgRecord("", record.get()), -1);
    EXPECT_EQ(ReadPackedEcgRecord(nullptr, record.get()), -1);
    EXPECT_EQ(ReadPackedEcgRecord(Path("missing.ecg").c_str(), record.get()), -1);
    EXPECT_EQ(ReadPackedEcgRecord(dir_.c_str(), record.get()), -1);
    EXPECT_EQ(ReadPackedEcgRecord(Path("good.ecg").c_str(), nullptr), -1);
    // The whole-image reader wants exactly one image.
    EXPECT_EQ(ReadWholeEcgRecord(Path("good.ecg").c_str(), record.get()), -1);
    EXPECT_TRUE(SameBytes(Bytes(*record), Bytes(*before), kEcgRecordSize));
}

TEST_F(EcgRecordFileTest, WritesReplaceTheWholeFileOrNothing)
{
    const auto big = PatternedRecord(3000);
    ASSERT_EQ(WritePackedEcgRecord(Path("r.ecg").c_str(), big.get()), 0);
    // A shorter record leaves no stale bytes of the longer file behind.
    const auto small = PatternedRecord(10);
    ASSERT_EQ(WritePackedEcgRecord(Path("r.ecg").c_str(), small.get()), 0);
    EXPECT_EQ(FileBytes(Path("r.ecg")).size(), PackedEcgRecordSize(10));
    const std::vector<uint8_t> kept = FileBytes(Path("r.ecg"));

    // A record that cannot be written leaves the old file as it was.
    auto impossible = PatternedRecord(400000);
    // 400000 frames exceed the capacity of 300000, so both writers must refuse before they touch
    // the existing file.
    EXPECT_EQ(WritePackedEcgRecord(Path("r.ecg").c_str(), impossible.get()), -1);
    EXPECT_EQ(WriteWholeEcgRecord(Path("r.ecg").c_str(), impossible.get()), -1);
    EXPECT_TRUE(FileBytes(Path("r.ecg")) == kept);

    EXPECT_EQ(WritePackedEcgRecord(Path("no-such-folder/r.ecg").c_str(), small.get()), -1);
    EXPECT_EQ(WritePackedEcgRecord("", small.get()), -1);
    EXPECT_EQ(WritePackedEcgRecord(Path("x.ecg").c_str(), nullptr), -1);
    EXPECT_EQ(WriteWholeEcgRecord(nullptr, small.get()), -1);
    // Nothing but the one file is left in the folder (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    // The count also shows that the refused write to x.ecg created nothing.
    EXPECT_EQ(entries, 1);
}

}  // namespace
