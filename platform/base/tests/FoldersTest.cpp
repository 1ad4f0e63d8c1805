/*
 * Checks the folder, file-name and file functions of platform/Folders.h against the real file
 * system. Tests that create files work in a ScratchFolder of their own, and those that depend on
 * environment variables set them with ScopedEnv inside a block, so that one case's values end
 * before the next begins. The descriptor tests open files with plain POSIX calls and cover exact
 * lengths and failing descriptors. The WriteFileAtomically tests look at the content and also at
 * what is left in the folder, at links and at the file mode.
 */
#include "TestSupport.h"

#include <platform/Folders.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using test::ReadBytes;
using test::ScopedEnv;
using test::ScratchFolder;

TEST(Folders, DataAndConfigFoldersFollowXdgAndAreCreated)
{
    ScratchFolder scratch;
    {
        ScopedEnv data("XDG_DATA_HOME", (scratch / "data").string());
        ScopedEnv config("XDG_CONFIG_HOME", (scratch / "config").string());
        EXPECT_EQ(DataFolder(), scratch / "data" / "TavrinNET");
        EXPECT_TRUE(std::filesystem::is_directory(scratch / "data" / "TavrinNET"));
        EXPECT_EQ(ConfigFolder(), scratch / "config" / "TavrinNET");
        struct stat st {};
        ASSERT_EQ(::stat((scratch / "config" / "TavrinNET").c_str(), &st), 0);
        // The configuration folder must be open to its owner alone; the mask drops the file-type
        // bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    {
        // Unset or relative XDG variables fall back to the home folder.
        ScopedEnv home("HOME", (scratch / "home").string());
        ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        // A relative value must be ignored, not resolved against the current directory, so the
        // result is the same as for an unset variable.
        ScopedEnv config("XDG_CONFIG_HOME", std::string("relative/path"));
        EXPECT_EQ(DataFolder(), scratch / "home" / ".local" / "share" / "TavrinNET");
        EXPECT_EQ(ConfigFolder(), scratch / "home" / ".config" / "TavrinNET");
        EXPECT_TRUE(std::filesystem::is_directory(scratch / "home" / ".config" / "TavrinNET"));
    }
}

TEST(Folders, TempAndProgramFolders)
{
    {
        ScopedEnv tmp("TMPDIR", std::nullopt);
        EXPECT_EQ(TempFolder(), "/tmp");
    }
    {
        ScopedEnv tmp("TMPDIR", std::string("/var/tmp"));
        EXPECT_EQ(TempFolder(), "/var/tmp");
    }
    // The tests run from the program folder: the plug-in library is built beside them.
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "PlatformBase_tests"));
}

TEST(Folders, SafeFileNames)
{
    // Only the exact names "." and ".." are refused, so "..a" passes. A backslash is refused
    // although Linux allows it in names. The name with a NUL needs its length of 5, as a plain
    // literal would end at "nul".
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"report.pdf", true},  {"心电图 1.dat", true}, {"..a", true},         {"", false},
        {".", false},          {"..", false},          {"a/b", false},        {"a\\b", false},
        {"/etc", false},       {"tab\tname", false},   {std::string("nul\0x", 5), false},
        {"del\x7F", false},    {"line\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeFileName(c.name), c.safe) << c.name;
}

TEST(Folders, EnsureFolderAndFreeSpace)
{
    ScratchFolder scratch;
    // Three levels are missing at once, so the parents must be created too.
    EXPECT_TRUE(EnsureFolder(scratch / "a" / "b" / "c"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "a" / "b" / "c"));
    EXPECT_TRUE(EnsureFolder(scratch / "a"));  // existing
    test::WriteBytes(scratch / "file", "x");
    // Something exists at this path but it is not a folder, so existence alone must not count as
    // success.
    EXPECT_FALSE(EnsureFolder(scratch / "file"));
    EXPECT_FALSE(EnsureFolder({}));
    EXPECT_GT(FreeSpace(scratch.path()), 0);
    // -1 marks an error and so stays distinct from 0, a full disk.
    EXPECT_EQ(FreeSpace(scratch / "does-not-exist"), -1);
}

TEST(Folders, ReadFileAtReadsExactlyOrFails)
{
    ScratchFolder scratch;
    const auto path = scratch / "ten.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "0123456789"));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // One byte more than the file holds, so the failing read of 11 bytes below still has room in
    // the buffer.
    char buffer[11] = {};
    // The arguments are count, then offset: 4 bytes from offset 3 of "0123456789" are "3456".
    EXPECT_TRUE(ReadFileAt(fd, buffer, 4, 3));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_TRUE(ReadFileAt(fd, buffer, 0, 10));
    // Reading nothing exactly at the end succeeds, while one byte from there fails.
    EXPECT_TRUE(ReadFileAt(fd, buffer, 10, 0));
    // Past the end, even by one byte, is a failure.
    EXPECT_FALSE(ReadFileAt(fd, buffer, 1, 10));
    // Three bytes are left at offset 7, and a short read must count as a failure, not as a partial
    // success.
    EXPECT_FALSE(ReadFileAt(fd, buffer, 4, 7));
    EXPECT_FALSE(ReadFileAt(fd, buffer, 11, 0));
    ::close(fd);
    EXPECT_FALSE(ReadFileAt(-1, buffer, 1, 0));
}

TEST(Folders, WriteAllWritesEveryByteOrFails)
{
    ScratchFolder scratch;
    const auto path = scratch / "out.bin";
    const std::string big(3 << 20, '\x3C');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAll(fd, big.data(), big.size()));
    // Goes on from the descriptor's current position, so the file ends up as the 3 MiB block
    // followed by "tail".
    EXPECT_TRUE(WriteAll(fd, "tail", 4));
    // A null pointer is accepted when the size is 0.
    EXPECT_TRUE(WriteAll(fd, nullptr, 0));
    ::close(fd);
    EXPECT_EQ(ReadBytes(path), big + "tail");
    // A descriptor not open for writing, a closed one and a full device all fail.
    const int reading = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    EXPECT_FALSE(WriteAll(reading, "x", 1));
    ::close(reading);
    EXPECT_FALSE(WriteAll(-1, "x", 1));
    // On Linux this device opens normally and fails writes with "no space left"; where it cannot
    // be opened, the check is skipped.
    if (const int full = ::open("/dev/full", O_WRONLY); full >= 0) {
        EXPECT_FALSE(WriteAll(full, big.data(), big.size()));
        ::close(full);
    }
}

TEST(Folders, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries)
{
    ScratchFolder scratch;
    const auto target = scratch / "data.bin";
    const std::string big(1 << 20, '\x5A');
    ASSERT_TRUE(WriteFileAtomically(target, big));
    EXPECT_EQ(ReadBytes(target), big);
    // Shorter content after 1 MiB shows that the file is replaced whole: no tail of the old data
    // may remain.
    ASSERT_TRUE(WriteFileAtomically(target, "short"));
    EXPECT_EQ(ReadBytes(target), "short");
    ASSERT_TRUE(WriteFileAtomically(target, ""));
    EXPECT_EQ(ReadBytes(target), "");

    // Failures report false and leave nothing behind.
    EXPECT_FALSE(WriteFileAtomically(scratch / "missing" / "x", "data"));
    std::filesystem::create_directory(scratch / "folder");
    EXPECT_FALSE(WriteFileAtomically(scratch / "folder", "data"));
    int entries = 0;
    // Counts everything in the scratch folder, so a temporary file left by one of the successful
    // or failed writes would raise the number above 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(scratch.path())) ++entries;
    EXPECT_EQ(entries, 2);  // data.bin and folder
}

TEST(Folders, AtomicWriteThroughALinkReplacesTheLinkedFile)
{
    ScratchFolder scratch;
    test::WriteBytes(scratch / "real.ini", "old");
    std::filesystem::create_symlink(scratch / "real.ini", scratch / "link.ini");
    ASSERT_TRUE(WriteFileAtomically(scratch / "link.ini", "new"));
    // Replacing the path by a plain rename would turn the link into an ordinary file and leave
    // real.ini with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link.ini"));
    EXPECT_EQ(ReadBytes(scratch / "real.ini"), "new");
}

TEST(Folders, AtomicWriteOfANewFileHonoursTheUmask)
{
    ScratchFolder scratch;
    // The umask belongs to the whole process, so it is fixed for the write and then put back. With
    // 022, the usual 0666 for a new file becomes 0644.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(WriteFileAtomically(scratch / "new.txt", "x"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((scratch / "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace platform
