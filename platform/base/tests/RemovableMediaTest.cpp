#include "TestSupport.h"

#include <platform/RemovableMedia.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScratchFolder;
using test::WriteBytes;

// A sysfs block class laid out as the kernel does: disks under devices/, partitions inside
// their disk, and class entries that are symbolic links to them.
class FakeSysfs {
public:
    explicit FakeSysfs(const fs::path& base) : m_base(base)
    {
        // The links made later need this parent folder to exist already.
        fs::create_directories(m_base / "class");
    }
    void AddDisk(const std::string& name, bool removable)
    {
        const fs::path disk = m_base / "devices" / name;
        fs::create_directories(disk);
        WriteBytes(disk / "removable", removable ? "1\n" : "0\n");
        fs::create_directory_symlink(disk, m_base / "class" / name);
    }
    // A partition gets no "removable" file of its own, so the flag has to be read from the disk
    // folder above it. AddDisk is therefore needed for the same disk as well.
    void AddPartition(const std::string& disk, const std::string& name)
    {
        const fs::path part = m_base / "devices" / disk / name;
        fs::create_directories(part);
        WriteBytes(part / "partition", "1\n");
        fs::create_directory_symlink(part, m_base / "class" / name);
    }
    fs::path ClassBlock() const { return m_base / "class"; }

private:
    fs::path m_base;
};

TEST(RemovableMedia, MountsOfRemovableDisksInMountPointOrder)
{
    ScratchFolder scratch;
    FakeSysfs sys(scratch.path());
    sys.AddDisk("sda", false);
    sys.AddPartition("sda", "sda1");
    sys.AddPartition("sda", "sda2");
    sys.AddDisk("sdb", true);
    sys.AddPartition("sdb", "sdb1");
    sys.AddDisk("sdc", true);  // a card formatted without partition table
    sys.AddDisk("mmcblk0", false);
    sys.AddPartition("mmcblk0", "mmcblk0p1");

    // The text has one mount per line, with device, mount point and type separated by spaces. A
    // space inside a mount point is written as \040, octal for 32, so CARD\040B stands for "CARD
    // B".
    const std::string mounts =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/user/CARD\\040B vfat rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sdc /media/user/A vfat rw 0 0\n"
        "/dev/sdb1 /mnt/again vfat rw 0 0\n"  // the same card mounted a second time
        "/dev/mmcblk0p1 /media/user/SD vfat rw 0 0\n"
        "/dev/sdx9 /media/user/unknown vfat rw 0 0\n"  // not in sysfs
        "tmpfs /run tmpfs rw 0 0\n"
        "garbage\n"
        "/dev/sdb1";  // cut off without mount point
    // Volumes come back sorted by mount point, not in table order: A, then CARD B, then SD. The
    // device sdb1 appears once, under its first mount, and mmcblk0p1 is listed although its disk
    // is not flagged removable.
    const std::vector<RemovableVolume> volumes = RemovableVolumesFrom(mounts, sys.ClassBlock());
    const std::vector<RemovableVolume> expected = {
        {"/media/user/A", "/dev/sdc"},
        {"/media/user/CARD B", "/dev/sdb1"},
        {"/media/user/SD", "/dev/mmcblk0p1"},
    };
    EXPECT_EQ(volumes, expected);
}

TEST(RemovableMedia, TheSystemDiskIsNeverListedEvenWhenFlaggedRemovable)
{
    // A live system booted from a USB stick: the stick holds "/" and a data partition.
    ScratchFolder scratch;
    FakeSysfs sys(scratch.path());
    sys.AddDisk("sdb", true);
    sys.AddPartition("sdb", "sdb1");
    sys.AddPartition("sdb", "sdb2");
    sys.AddDisk("sdc", true);
    sys.AddPartition("sdc", "sdc1");
    const std::string mounts =
        "/dev/sdb1 / ext4 rw 0 0\n"
        "/dev/sdb2 /data ext4 rw 0 0\n"
        "/dev/sdc1 /media/card vfat rw 0 0\n";
    // The partition sdb1 holds "/", which rules out the whole disk sdb. That is why sdb2 at /data
    // is missing too, although it is not the root itself.
    const std::vector<RemovableVolume> expected = {{"/media/card", "/dev/sdc1"}};
    EXPECT_EQ(RemovableVolumesFrom(mounts, sys.ClassBlock()), expected);
}

TEST(RemovableMedia, EscapesThatAreCutOffOrNotOctalStayAsWritten)
{
    ScratchFolder scratch;
    FakeSysfs sys(scratch.path());
    sys.AddDisk("sdb", true);
    sys.AddPartition("sdb", "sdb1");
    sys.AddPartition("sdb", "sdb2");
    // Three octal digits make an escape: \134 is 1*64 + 3*8 + 4 = 92, a backslash. In \9x the 9 is
    // not an octal digit, and \04 ends after two digits, so both keep their backslash.
    const std::string mounts =
        "/dev/sdb1 /m/a\\134b\\9x vfat rw 0 0\n"
        "/dev/sdb2 /m/c\\04 vfat rw 0 0\n";
    const std::vector<RemovableVolume> expected = {{"/m/a\\b\\9x", "/dev/sdb1"}, {"/m/c\\04", "/dev/sdb2"}};
    EXPECT_EQ(RemovableVolumesFrom(mounts, sys.ClassBlock()), expected);
}

TEST(RemovableMedia, StandInFoldersReplaceTheDevicesInTheOrderGiven)
{
    ScratchFolder scratch;
    fs::create_directories(scratch / "second");
    fs::create_directories(scratch / "first");
    // The list reads second::missing:first. The empty item and the folder that does not exist are
    // skipped, and the rest keep the given order instead of being sorted.
    const std::string list = (scratch / "second").string() + "::" + (scratch / "missing").string() + ":"
                             + (scratch / "first").string();
    ScopedEnv env("QUENTA_REMOVABLE", list);
    const std::vector<RemovableVolume> expected = {{scratch / "second", ""}, {scratch / "first", ""}};
    EXPECT_EQ(RemovableVolumes(), expected);
    // A stand-in folder has no device: it is never ejected.
    EXPECT_EQ(EjectRemovable(scratch / "second"), EjectResult::NotRemovable);
    EXPECT_EQ(EjectRemovable("/"), EjectResult::NotRemovable);
}

TEST(RemovableMedia, WatcherReportsInsertionAndRemovalOnce)
{
    ScratchFolder scratch;
    fs::create_directories(scratch / "a");
    // Folder b is named in the list but not created yet, so the watcher starts with one volume.
    const std::string list = (scratch / "a").string() + ":" + (scratch / "b").string();
    ScopedEnv env("QUENTA_REMOVABLE", list);
    RemovableMediaWatcher watcher;
    EXPECT_EQ(watcher.Volumes().size(), 1u);
    // The watcher already took its first list when it was built, so a poll without a change
    // reports false.
    EXPECT_FALSE(watcher.Poll());
    fs::create_directories(scratch / "b");  // inserted
    EXPECT_TRUE(watcher.Poll());
    EXPECT_EQ(watcher.Volumes().size(), 2u);
    // The poll before this one took in the new list, so the same insertion is not reported twice.
    EXPECT_FALSE(watcher.Poll());
    fs::remove(scratch / "a");  // removed
    EXPECT_TRUE(watcher.Poll());
    ASSERT_EQ(watcher.Volumes().size(), 1u);
    EXPECT_EQ(watcher.Volumes()[0].root, scratch / "b");
}

TEST(RemovableMedia, SpaceOfAFolderAndOfAMissingPath)
{
    ScratchFolder scratch;
    // Both start at 1 so that the zeros expected after the failing call must have been written by
    // it.
    uint64_t total = 1, free = 1;
    ASSERT_TRUE(VolumeSpace(scratch.path(), total, free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_FALSE(VolumeSpace(scratch / "missing", total, free));
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(free, 0u);
}

}  // namespace
}  // namespace platform
