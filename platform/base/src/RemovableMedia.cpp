/*
 * Finds mounted volumes on removable disks, reports their space, ejects them and notices changes.
 * The mounts table gives pairs of device and mount point; sysfs then tells which whole disk a
 * device lies on and whether that disk is removable, and volumes on the disk that holds "/" are
 * left out. A non-empty QUENTA_REMOVABLE replaces this search with a list of folders that have no
 * device. Ejecting and polling both start from a fresh listing, and the watcher's last list is the
 * one state kept between calls. Unmounting is left to the udisksctl program, run as a child
 * process.
 */
#include <platform/RemovableMedia.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

// One field of a mounts line with the kernel's octal escapes (\040 blank, \011 tab, \012 line
// feed, \134 backslash) decoded. Escapes that are cut off or not octal are kept as written.
std::string Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // The bound keeps all three digits inside the field, and a first digit of at most 3 keeps
        // the value within one byte. For \040 the sum is 0*64 + 4*8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The first two blank-separated fields of a line; false when there are fewer.
bool DeviceAndMountPoint(std::string_view line, std::string& device, std::string& mountPoint)
{
    // Each call skips blanks, returns the next field and leaves the position behind it. At the end
    // of the line it returns an empty view, which is how a missing field shows.
    auto next = [&line](size_t& at) -> std::string_view {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const size_t begin = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        return line.substr(begin, at - begin);
    };
    size_t at = 0;
    const std::string_view first = next(at);
    const std::string_view second = next(at);
    if (first.empty() || second.empty())
        return false;
    // Decoding has to follow the split: an escaped blank in a mount point such as
    // /media/My\040Card would otherwise end the field early.
    device = Unescape(first);
    mountPoint = Unescape(second);
    return true;
}

// Reads at most 64 bytes, enough for a sysfs flag. A file that cannot be opened gives an empty
// string, since gcount() is then 0.
std::string RemovableMediaReadSmallFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char buffer[64];
    in.read(buffer, sizeof buffer);
    text.assign(buffer, static_cast<size_t>(in.gcount()));
    return text;
}

// The sysfs folder of the whole disk that holds a block device (the device's own folder for
// a disk, its parent for a partition); empty when sysfs does not know the device.
fs::path DiskFolder(const fs::path& sysClassBlock, const std::string& name)
{
    std::error_code error;
    const fs::path entry = sysClassBlock / name;
    if (!fs::exists(entry, error))
        return {};
    // The class entry is a symlink into the device tree. Only in the resolved path is a
    // partition's parent its disk: .../block/sdb/sdb1 leads to .../block/sdb.
    const fs::path real = fs::canonical(entry, error);
    if (error)
        return {};
    if (fs::exists(real / "partition", error))
        return real.parent_path();
    return real;
}

// The kernel name of a device path ("/dev/sdb1" → "sdb1"), following /dev symlinks.
std::string KernelName(const std::string& device)
{
    std::error_code error;
    fs::path path(device);
    if (fs::is_symlink(path, error)) {
        const fs::path real = fs::canonical(path, error);
        if (!error)
            path = real;
    }
    return path.filename().string();
}

// Takes a result of DiskFolder. An empty path, meaning sysfs does not know the device, counts as
// not removable, so such mounts drop out of the listing.
bool IsRemovableDisk(const fs::path& disk)
{
    if (disk.empty())
        return false;
    const std::string flag = RemovableMediaReadSmallFile(disk / "removable");
    if (!flag.empty() && flag[0] == '1')
        return true;
    // SD and MMC cards in built-in readers report 0 but are cards all the same.
    return disk.filename().string().rfind("mmcblk", 0) == 0;
}

std::string ReadMountsText()
{
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits a colon-separated list and keeps the items that are existing folders, in list order. The
// device stays empty, which later makes EjectRemovable refuse them.
std::vector<RemovableVolume> StandInFolders(std::string_view list)
{
    std::vector<RemovableVolume> volumes;
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(':', at);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view item = list.substr(at, end - at);
        std::error_code error;
        if (!item.empty() && fs::is_directory(fs::path(item), error))
            volumes.push_back({fs::path(item), {}});
        at = end + 1;
    }
    return volumes;
}

// Runs udisksctl with the arguments and waits for it; its exit status, or -1.
int RunUdisks(const fs::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words;
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in words, so words must be complete before this loop and
    // must outlive the spawn call. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
    // Giving up there would leave the child unreaped and its result unknown.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Works in two passes because the line for "/" may come after other mounts of the same disk; the
// system disk must be known before a volume is judged. Both inputs are parameters, so the result
// depends on the given text and sysfs folder, not on the machine's own mounts table.
std::vector<RemovableVolume> RemovableVolumesFrom(std::string_view mountsText, const fs::path& sysClassBlock)
{
    struct Mount {
        std::string device, mountPoint;
    };
    std::vector<Mount> mounts;
    fs::path systemDisk;
    size_t at = 0;
    while (at < mountsText.size()) {
        size_t end = mountsText.find('\n', at);
        if (end == std::string_view::npos)
            end = mountsText.size();
        Mount mount;
        // Keeps real block device paths with an absolute mount point. Lines such as "proc /proc"
        // or "tmpfs /run" fail the /dev/ test.
        if (DeviceAndMountPoint(mountsText.substr(at, end - at), mount.device, mount.mountPoint)
            && mount.device.rfind("/dev/", 0) == 0 && !mount.mountPoint.empty() && mount.mountPoint[0] == '/') {
            if (mount.mountPoint == "/")
                systemDisk = DiskFolder(sysClassBlock, KernelName(mount.device));
            mounts.push_back(std::move(mount));
        }
        at = end + 1;
    }
    std::vector<RemovableVolume> volumes;
    for (const Mount& mount : mounts) {
        const fs::path disk = DiskFolder(sysClassBlock, KernelName(mount.device));
        // An empty systemDisk means the root device was not found in sysfs. The comparison is then
        // skipped, and the removable test alone decides.
        if (mount.mountPoint == "/" || (!systemDisk.empty() && disk == systemDisk) || !IsRemovableDisk(disk))
            continue;
        volumes.push_back({fs::path(mount.mountPoint), mount.device});
    }
    // Sorting by path comes before the duplicate check, so the mount point that survives is the
    // first in path order, not in mount order. It also keeps the list stable for the watcher's
    // comparison.
    std::stable_sort(volumes.begin(), volumes.end(), [](const RemovableVolume& a, const RemovableVolume& b) {
        return a.root.native() < b.root.native();
    });
    // A device mounted twice counts once, at its first mount point.
    std::vector<RemovableVolume> unique;
    for (RemovableVolume& volume : volumes) {
        if (std::none_of(unique.begin(), unique.end(),
                         [&volume](const RemovableVolume& u) { return u.device == volume.device; }))
            unique.push_back(std::move(volume));
    }
    return unique;
}

std::vector<RemovableVolume> RemovableVolumes()
{
    const char* standIns = std::getenv("QUENTA_REMOVABLE");
    if (standIns && *standIns)
        return StandInFolders(standIns);
    return RemovableVolumesFrom(ReadMountsText(), "/sys/class/block");
}

// Both outputs are set to 0 before the query, so a failed call leaves zeros and not old values.
// The free figure counts blocks open to ordinary users (f_bavail), which can be less than all free
// blocks.
bool VolumeSpace(const fs::path& path, uint64_t& totalBytes, uint64_t& freeBytes)
{
    totalBytes = 0;
    freeBytes = 0;
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return false;
    // Widened to 64 bits before multiplying, so large volumes do not overflow where the block
    // count type is narrower. For example, 1000 blocks of 4096 bytes give 4096000.
    totalBytes = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    freeBytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}

EjectResult EjectRemovable(const fs::path& root)
{
    std::string device;
    for (const RemovableVolume& volume : RemovableVolumes()) {
        if (!volume.device.empty() && volume.root == root)
            device = volume.device;
    }
    if (device.empty())
        return EjectResult::NotRemovable;
    fs::path program;
    for (const char* candidate : {"/usr/bin/udisksctl", "/bin/udisksctl"}) {
        std::error_code error;
        if (fs::exists(candidate, error)) {
            program = candidate;
            break;
        }
    }
    if (program.empty())
        return EjectResult::NoUdisks;
    // Unmounting comes first and decides the result. If it fails, power is left on, because the
    // volume may still be in use.
    if (RunUdisks(program, {"unmount", "--block-device", device, "--no-user-interaction"}) != 0)
        return EjectResult::Failed;
    // Power-off is refused for devices that cannot do it (some built-in readers); the card is
    // unmounted and may be taken out all the same.
    RunUdisks(program, {"power-off", "--block-device", device, "--no-user-interaction"});
    return EjectResult::Ejected;
}

// Takes the first listing here, so the first Poll reports changes since construction and not the
// volumes already present.
RemovableMediaWatcher::RemovableMediaWatcher() : m_volumes(RemovableVolumes()) {}

// True when the listing differs from the stored one, which is then replaced; one change is thus
// reported once. A volume that comes and goes between two calls is not noticed.
bool RemovableMediaWatcher::Poll()
{
    std::vector<RemovableVolume> now = RemovableVolumes();
    if (now == m_volumes)
        return false;
    m_volumes = std::move(now);
    return true;
}

}  // namespace platform
