// The packer's entries on real files: round trips checked byte by byte and by the system's xz,
// refusal of damaged streams without touching the target, the completion checks.
#include <LzmaPack/LzmaPack.h>

#include <LongTermRecording.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The whole file in one read (a character at a time through a stream iterator was a
// noticeable share of the round-trip test).
std::vector<char> ReadAll(const fs::path& path)
{
    // Opening at the end makes tellg give the file size, so the buffer is sized once before the
    // seek back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing file gives the same empty vector as an empty one, so callers check the packer's
    // return code first.
    if (!in)
        return {};
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
        bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// The stream closes on return, so the bytes are in the file before a packer entry opens it; trunc
// lets the tests rewrite one path with shorter content.
void WriteAll(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed seed gives the same bytes on each run. Such bytes hardly compress, so the packed output
// also spans several blocks.
std::vector<char> RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<char> bytes(size);
    for (char& b : bytes)
        b = static_cast<char>(gen() & 0xFF);
    return bytes;
}

// A day-file-like recording: three interleaved int16 channels of a slowly varying wave with
// noise (what case data files hold), `frames` frames.
std::vector<char> WaveBytes(size_t frames)
{
    std::mt19937 gen(7);
    std::vector<char> bytes(frames * 6);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < 3; ++c) {
            // The subtraction wraps in size_t and the cast to int16_t brings the negative value
            // back: a remainder of 0 with noise 5 gives -195. Values stay within -200 to 207.
            const int16_t v = static_cast<int16_t>(((f * (c + 3)) % 400) - 200 + static_cast<int>(gen() % 9));
            // Low byte first, whatever the host's order: -200 is 0xFF38 and is stored as 38 FF.
            // Frame 2, channel 1 lands at bytes 14 and 15.
            bytes[f * 6 + c * 2] = static_cast<char>(v & 0xFF);
            bytes[f * 6 + c * 2 + 1] = static_cast<char>((v >> 8) & 0xFF);
        }
    return bytes;
}

// The files of a folder by name.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own folder, named by process and test so that parallel runs do not meet.
// TearDown also runs after a failed ASSERT, so a test may stop halfway without cleaning up.
class LzmaPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("lzmapack-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// True when the system's xz accepts the file as an .lzma stream; skipped without xz.
bool XzAccepts(const fs::path& packed)
{
    // Fixing the format makes xz refuse the newer .xz container, and -t decodes without writing a
    // file.
    const std::string command = "xz --format=lzma -t '" + packed.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The shell returns a non-zero status when it finds no xz, so the callers skip the outside check
// instead of failing.
bool HaveXz() { return std::system("xz --version >/dev/null 2>&1") == 0; }

TEST_F(LzmaPackTest, FilesPackAndUnpackByteIdentically)
{
    struct Case {
        const char* name;
        std::vector<char> bytes;
        int option;
    };
    // The sizes and options pick paths in Run and MakeEncoder. 5 MiB is exactly five blocks, so
    // only a sixth read, of 0 bytes, switches to LZMA_FINISH; 400000 frames are 2400000 bytes, two
    // full blocks and a part. Option 42 falls back to preset 6. The empty file never reaches the
    // sink when unpacked, yet an empty target must still be committed.
    const std::vector<Case> cases = {
        {"random 5 MB", RandomBytes(5 * 1024 * 1024, 1), 1},
        {"recording", WaveBytes(400000), 6},
        {"recording, fastest preset", WaveBytes(50000), 0},
        {"out-of-range option", WaveBytes(1000), 42},
        {"empty file", {}, 6},
        {"one byte", {'x'}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path with CJK characters in the folder and the file name.
        const fs::path sub = folder_ / fs::u8path(u8"病例");
        fs::create_directories(sub);
        const fs::path source = sub / "day.DAT";
        const fs::path packed = sub / fs::u8path(u8"张三.lzma");
        const fs::path unpacked = sub / "back.DAT";
        WriteAll(source, c.bytes);

        ASSERT_EQ(Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), c.option), 0);
        if (HaveXz()) {
            EXPECT_TRUE(XzAccepts(packed));
        }
        // The check unpacks the packed file and compares the result with the source; it does not
        // pack again.
        EXPECT_EQ(Pravk_IsEncodeDone(source.c_str(), packed.c_str()), 1);
        EXPECT_EQ(Pravk_IsDecodeDone(packed.c_str(), unpacked.c_str()), 0);  // not unpacked yet
        ASSERT_EQ(Pravk_LzmaPackDecode(packed.c_str(), unpacked.c_str(), 0), 0);
        EXPECT_TRUE(ReadAll(unpacked) == c.bytes);
        EXPECT_EQ(Pravk_IsDecodeDone(packed.c_str(), unpacked.c_str()), 1);
        // Only the three files: no temporary file stays behind.
        EXPECT_EQ(Names(sub).size(), 3u);
        // Each case starts in a fresh folder; a leftover back.DAT would upset the check that
        // expects no unpacked file.
        fs::remove_all(sub);
    }
}

TEST_F(LzmaPackTest, StoredCaseFileOfARealRecordPacksAndUnpacks)
{
    // The case data file a card copy of MIT-BIH 100 gives.
    const fs::path source = folder_ / "100.DAT";
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording("100", source, &recording, &piece));
    const fs::path packed = folder_ / "100.lzma";
    const fs::path unpacked = folder_ / "100.back";
    ASSERT_EQ(Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), 6), 0);
    // A round trip alone would also pass with output that barely shrinks, so this holds the packer
    // to less than half the size.
    EXPECT_LT(fs::file_size(packed), fs::file_size(source) / 2);
    if (HaveXz()) {
            EXPECT_TRUE(XzAccepts(packed));
        }
    ASSERT_EQ(Pravk_LzmaPackDecode(packed.c_str(), unpacked.c_str(), 0), 0);
    EXPECT_TRUE(ReadAll(unpacked) == ReadAll(source));
}

TEST_F(LzmaPackTest, DamagedStreamsAreRefusedAndTheTargetStays)
{
    const fs::path source = folder_ / "day.DAT";
    const fs::path packed = folder_ / "day.lzma";
    const std::vector<char> original = WaveBytes(200000);
    WriteAll(source, original);
    ASSERT_EQ(Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), 6), 0);
    const std::vector<char> good = ReadAll(packed);
    // Guards the slices below, which take 13 and 7 bytes from the front and 3 from the end.
    ASSERT_GT(good.size(), 100u);

    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the middle", std::vector<char>(good.begin(), good.begin() + good.size() / 2)});
    // The 1200000 plain bytes exceed one block, so the first 1048576 are already in the temporary
    // file when the missing end is noticed. The target stays whole only because the rename comes
    // last.
    cases.push_back({"end marker cut off", std::vector<char>(good.begin(), good.end() - 3)});
    // An .lzma header is 13 bytes: one of properties, four of dictionary size, eight of unpacked
    // size. This case has no data after it; the next stops inside the size field.
    cases.push_back({"header only", std::vector<char>(good.begin(), good.begin() + 13)});
    cases.push_back({"header cut", std::vector<char>(good.begin(), good.begin() + 7)});
    cases.push_back({"empty", {}});
    std::vector<char> flipped = good;
    // The XOR with a non-zero value guarantees a different byte. The format has no checksum, so
    // refusal depends on the decoding itself breaking down.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);
    cases.push_back({"byte changed", flipped});
    std::vector<char> trailing = good;
    // The decoder reaches its end marker with these four bytes still unread, which Run turns into
    // kBadStream.
    trailing.insert(trailing.end(), {'J', 'U', 'N', 'K'});
    cases.push_back({"bytes after the end", trailing});
    std::vector<char> hugeDictionary = good;
    hugeDictionary[1] = hugeDictionary[2] = hugeDictionary[3] = 0;
    // Bytes 1 to 4 are little-endian, so this asks for 0xF0000000 bytes, 3.75 GiB and 15 times the
    // decoder's memory limit.
    hugeDictionary[4] = static_cast<char>(0xF0);  // 4 GiB dictionary asked for
    cases.push_back({"huge dictionary", hugeDictionary});
    std::vector<char> badProperties = good;
    // The largest valid properties byte is 224 (4 * 45 + 4 * 9 + 8), so 255 fails on the header.
    badProperties[0] = static_cast<char>(0xFF);
    cases.push_back({"bad properties", badProperties});
    cases.push_back({"random bytes", RandomBytes(4096, 3)});

    const std::vector<char> existing = {'k', 'e', 'e', 'p'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path damaged = folder_ / "damaged.lzma";
        const fs::path target = folder_ / "target.DAT";
        WriteAll(damaged, c.bytes);
        WriteAll(target, existing);
        // Taken after both files are written, so an equal listing afterwards shows that the
        // temporary file was removed.
        const auto before = Names(folder_);
        EXPECT_NE(Pravk_LzmaPackDecode(damaged.c_str(), target.c_str(), 0), 0);
        EXPECT_TRUE(ReadAll(target) == existing);
        EXPECT_EQ(Names(folder_), before);
        // The damaged file opens as a source, so the answer is 0 for "not complete", not -1.
        EXPECT_EQ(Pravk_IsDecodeDone(damaged.c_str(), target.c_str()), 0);
        // Also without an existing target: nothing appears.
        fs::remove(target);
        EXPECT_NE(Pravk_LzmaPackDecode(damaged.c_str(), target.c_str(), 0), 0);
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(LzmaPackTest, CompletionChecksAnswerOnlyForACompleteTarget)
{
    const fs::path source = folder_ / "day.DAT";
    const fs::path packed = folder_ / "day.lzma";
    const fs::path unpacked = folder_ / "day.back";
    const std::vector<char> original = WaveBytes(30000);
    WriteAll(source, original);
    ASSERT_EQ(Pravk_LzmaPackEncode(source.c_str(), packed.c_str(), 6), 0);
    ASSERT_EQ(Pravk_LzmaPackDecode(packed.c_str(), unpacked.c_str(), 0), 0);

    struct Case {
        const char* name;
        std::vector<char> target;
        int expected;
    };
    // The 180000 bytes reach CompareSink in one Put. A shorter target fails there on a short read,
    // a changed one on memcmp; a longer one passes Put and is caught by AtEnd.
    std::vector<char> shorter(original.begin(), original.end() - 1);
    std::vector<char> longer = original;
    longer.push_back('x');
    std::vector<char> changed = original;
    changed[100] = static_cast<char>(changed[100] + 1);
    const std::vector<Case> cases = {
        {"complete", original, 1}, {"one byte short", shorter, 0}, {"one byte more", longer, 0},
        {"one byte changed", changed, 0}, {"empty", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(unpacked, c.target);
        EXPECT_EQ(Pravk_IsDecodeDone(packed.c_str(), unpacked.c_str()), c.expected);
    }
    // A missing target is not complete; a missing source or argument is -1.
    EXPECT_EQ(Pravk_IsDecodeDone(packed.c_str(), (folder_ / "none").c_str()), 0);
    EXPECT_EQ(Pravk_IsEncodeDone(source.c_str(), (folder_ / "none").c_str()), 0);
    // Whichever file is the source decides between -1 and 0: here the packed one, in the next
    // check the plain one.
    EXPECT_EQ(Pravk_IsDecodeDone((folder_ / "none").c_str(), unpacked.c_str()), -1);
    EXPECT_EQ(Pravk_IsEncodeDone((folder_ / "none").c_str(), packed.c_str()), -1);
    EXPECT_EQ(Pravk_IsDecodeDone(nullptr, unpacked.c_str()), -1);
    // The source is opened before any temporary file is made, so packed stays intact for the
    // checks at the end.
    EXPECT_EQ(Pravk_LzmaPackEncode((folder_ / "none").c_str(), packed.c_str(), 6), -1);
    EXPECT_EQ(Pravk_LzmaPackEncode(source.c_str(), nullptr, 6), -1);
    EXPECT_EQ(Pravk_LzmaPackDecode(packed.c_str(), "", 0), -1);
    // A folder is not a source; a target in a missing folder cannot be written.
    EXPECT_EQ(Pravk_LzmaPackEncode(folder_.c_str(), (folder_ / "x").c_str(), 6), -1);
    // mkstemp fails in the missing folder, which gives kWriteFailed.
    EXPECT_EQ(Pravk_LzmaPackEncode(source.c_str(), (folder_ / "no" / "x").c_str(), 6), -3);
    // The packed file of a source checked against another source.
    WriteAll(unpacked, original);
    EXPECT_EQ(Pravk_IsEncodeDone(unpacked.c_str(), packed.c_str()), 1);
    WriteAll(unpacked, shorter);
    // Unpacking yields one byte more than this source holds, so the comparison fails with 0.
    EXPECT_EQ(Pravk_IsEncodeDone(unpacked.c_str(), packed.c_str()), 0);
}

}  // namespace
