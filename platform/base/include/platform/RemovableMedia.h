// Removable media: the memory cards of recorders and the like, as mounted file systems.
//
// A volume is the mount point of a removable block device, found in /proc/self/mounts and
// sysfs: a disk whose sysfs "removable" flag is 1 (card readers, USB sticks), or an SD/MMC
// card ("mmcblk…", whose built-in readers report 0), never the disk that holds "/".
//
// Order: where the card searches of the workstation tried drive letters in turn, they try
// the volumes in the order listed here; "the later drive" is the later volume of this list.
// Mounted devices are listed in the text order of their mount points. When the variable
// QUENTA_REMOVABLE is set and not empty, it replaces the devices: its folders (separated by
// ':') are the volumes, in the order given, those that are no existing folder left out. It
// lets tests and users without a card reader use folders laid out as cards.
//
// Changes (a card inserted or removed) are noticed by polling: RemovableMediaWatcher::Poll,
// called from a timer of the caller's.
#pragma once

#include <platform/Export.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RemovableVolume {
    std::filesystem::path root;  // mount point, or the folder of QUENTA_REMOVABLE
    std::string device;          // block device such as "/dev/sdb1"; empty for a folder

    bool operator==(const RemovableVolume&) const = default;
};

// The volumes now present, in the order above.
PLATFORM_BASE_EXPORT std::vector<RemovableVolume> RemovableVolumes();

// The removable volumes of a mounts table (the text of /proc/self/mounts) against a sysfs
// block-class folder (/sys/class/block), in mount-point order. Lines that do not parse,
// devices outside /dev and the disk that holds "/" are left out.
PLATFORM_BASE_EXPORT std::vector<RemovableVolume> RemovableVolumesFrom(std::string_view mountsText,
                                                                      const std::filesystem::path& sysClassBlock);

// Size of the file system holding `path`: total bytes and bytes free for an unprivileged
// user; false (and both 0) when it cannot be queried.
PLATFORM_BASE_EXPORT bool VolumeSpace(const std::filesystem::path& path, uint64_t& totalBytes,
                                      uint64_t& freeBytes);

// Result of EjectRemovable.
enum class EjectResult {
    Ejected,       // unmounted and powered off (or only unmounted where power-off is not offered)
    NotRemovable,  // not the mount point of a listed removable device (folders, the system disk)
    NoUdisks,      // udisksctl is not installed
    Failed,        // udisks refused (busy, not permitted)
};

// Ejects the volume mounted at `root` through udisks (udisksctl unmount, then power-off).
// Only a volume of RemovableVolumes() with a device is ejected; anything else is refused.
PLATFORM_BASE_EXPORT EjectResult EjectRemovable(const std::filesystem::path& root);

// Notices insertion and removal by comparing the volume list between polls.
class PLATFORM_BASE_EXPORT RemovableMediaWatcher {
public:
    RemovableMediaWatcher();  // takes the current list
    // Lists the volumes again; true when the list differs from the previous one.
    bool Poll();
    const std::vector<RemovableVolume>& Volumes() const { return m_volumes; }

private:
    std::vector<RemovableVolume> m_volumes;
};

}  // namespace platform
