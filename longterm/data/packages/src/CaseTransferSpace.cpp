/*
 * Works out which files of a case day go into a package, how much room that takes and how much a
 * volume has free, and makes the folder for an imported case. ExportSpaceNeeded takes its figures
 * from ExportPackageSources, so the estimate follows the same switches as the file list.
 * FreeBytes, unless a provider is set, and DriveRoot start from the nearest existing folder, so
 * they also work for a folder not yet made.
 */
#include <HolterPackages/CaseTransferSpace.h>

#include <HolterPackages/CasePackage.h>

#include <HolterCases/CaseFiles.h>
#include <platform/RemovableMedia.h>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

std::mutex g_transferSpaceLock;
FreeSpaceProvider g_transferSpaceProvider;

// The nearest folder of the path that exists (the path itself when it does).
fs::path TransferSpaceExistingFolder(fs::path path)
{
    std::error_code error;
    path = fs::absolute(path, error).lexically_normal();
    while (!path.empty() && !fs::is_directory(path, error)) {
        // The root is its own parent, so without this stop an unreadable root would loop forever.
        if (path == path.root_path())
            break;
        path = path.parent_path();
    }
    return path;
}

}  // namespace

bool ExportPackageSources(const SDiagnosisInfo& info, fs::path (&sources)[6], int64_t (&lengths)[6])
{
    fs::path caseFolder;
    std::string caseName;
    const SRecordInfo& r = info.Record;
    if (!HolterCaseFolder(r.DataFilePath, info.DayCount, caseFolder, caseName))
        return false;
    const std::string side = (caseFolder / caseName).string();
    const fs::path list[6] = {r.RstFilePath, r.DataFilePath, side + ".Pac", side + ".Evt", side + ".ZVlp", side + ".Act"};
    for (int i = 0; i < 6; ++i) {
        sources[i] = list[i];
        lengths[i] = std::max<int64_t>(FileLength(list[i]), 0);
    }
    // Only the length is cleared; the path stays in its slot, so indexes keep the package order.
    if (r.PaceSwitch == 0)
        lengths[2] = 0;
    if (r.DeviceType != 2 || !LatePotentialsOn(r.VlpSwitch))
        lengths[4] = 0;
    return true;
}

void SetFreeSpaceProvider(FreeSpaceProvider provider)
{
    std::lock_guard lock(g_transferSpaceLock);
    g_transferSpaceProvider = std::move(provider);
}

uint64_t FreeBytes(const fs::path& folder)
{
    FreeSpaceProvider provider;
    {
        // The provider is copied under the lock and called after its release, so it may itself
        // call SetFreeSpaceProvider without deadlock.
        std::lock_guard lock(g_transferSpaceLock);
        provider = g_transferSpaceProvider;
    }
    if (provider)
        return provider(folder);
    uint64_t total = 0;
    uint64_t free = 0;
    return platform::VolumeSpace(TransferSpaceExistingFolder(folder), total, free) ? free : 0;
}

fs::path DriveRoot(const fs::path& path)
{
    fs::path folder = TransferSpaceExistingFolder(path);
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0)
        return folder;
    const dev_t device = info.st_dev;
    // Climbs while the parent is on the same device: if /media/usb and /media differ,
    // /media/usb/cases gives /media/usb.
    while (folder != folder.root_path()) {
        const fs::path parent = folder.parent_path();
        struct stat above {};
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

uint64_t ExportSpaceNeeded(const SDiagnosisInfo& info)
{
    uint64_t need = kExportSpareBytes;
    // RstOrg is not among the six package sources, so it is added separately.
    need += static_cast<uint64_t>(std::max<int64_t>(FileLength(info.Record.RstOrgFilePath), 0));
    fs::path sources[6];
    int64_t lengths[6];
    if (ExportPackageSources(info, sources, lengths)) {
        for (const int64_t length : lengths)
            need += static_cast<uint64_t>(length);
    } else {
        need += static_cast<uint64_t>(std::max<int64_t>(FileLength(info.Record.DataFilePath), 0));
        need += static_cast<uint64_t>(std::max<int64_t>(FileLength(info.Record.RstFilePath), 0));
    }
    return need;
}

fs::path MakeImportCaseFolder(const fs::path& base, const std::string& name)
{
    std::string folder = name;
    std::error_code error;
    // An existing folder gives false without an error, so the next digit is tried; an error ends
    // the search. After 9 the digits continue with 0.
    for (int digit = 1; !fs::create_directory(base / folder, error); ++digit) {
        if (error || digit > 1000)
            return {};
        folder += std::to_string(digit % 10);
    }
    return base / folder;
}

QString WithoutPercentPart(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('%'));
    // Without this return, both indexes of -1 would yield the text twice.
    if (first < 0)
        return text;
    return text.left(first) + text.mid(last + 1);
}

}  // namespace holter_view
