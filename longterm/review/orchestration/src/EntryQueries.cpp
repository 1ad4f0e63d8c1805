#include "EntryQueries.h"

#include <HolterServices/CasePackage.h>
#include "CaseTransfer.h"

#include <CasePackageHeader.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <platform/Folders.h>
#include <platform/RemovableMedia.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

bool IsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether a card root or folder holds a recording of `kind` (0 ini card, 2 set-up-file card,
// 4 Zelo 3 card).
bool HoldsKind(const fs::path& root, int kind)
{
    switch (kind) {
    case RECORDER_BRASK3: return IsFile(root / kCardIniSamples) && IsFile(root / kCardIniFile);
    case RECORDER_SETUP_FILE: return IsFile(root / kCardSetupSamples);
    case RECORDER_ZELO3:
        return IsFolder(root / kCardZelo3Folder) && IsFile(root / kCardZelo3Folder / kCardZelo3List);
    default: return false;
    }
}

constexpr int kSearchOrder[] = {RECORDER_BRASK3, RECORDER_SETUP_FILE, RECORDER_ZELO3};

// The kind of recording a folder holds, in the order of the card search: -1 none.
int KindOfRoot(const fs::path& root)
{
    for (const int kind : kSearchOrder)
        if (HoldsKind(root, kind))
            return kind;
    return -1;
}

}  // namespace

std::string RecorderPathText(const fs::path& root)
{
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text != "/")
        text += '/';
    return text;
}

bool FindRecorderCard(int& kind, std::string& path)
{
    // One pass per kind over all cards: an ini card anywhere wins over a set-up-file card.
    const std::vector<platform::RemovableVolume> volumes = platform::RemovableVolumes();
    for (const int wanted : kSearchOrder)
        for (const platform::RemovableVolume& volume : volumes) {
            if (!HoldsKind(volume.root, wanted))
                continue;
            kind = wanted;
            path = RecorderPathText(volume.root);
            CPatientManager::GetPatientInInstance()->SetDataProfilePath(path);
            return true;
        }
    return false;
}

bool CheckRecordingFolder(const std::string& folder, int& kind, std::string& path)
{
    if (folder.empty())
        return false;
    const int found = KindOfRoot(fs::path(folder));
    if (found < 0)
        return false;
    kind = found;
    path = RecorderPathText(fs::path(folder));
    CPatientManager::GetPatientInInstance()->SetDataProfilePath(path);
    return true;
}

bool RunZelo3Chooser(const fs::path& ecgFolder, std::string& name, SDiagnosisInfo& info)
{
    CZelo3CaseListDlg chooser(nullptr);
    chooser.SetEcgFolder(ecgFolder);
    if (chooser.DoModal() != platform::ui::IDOK)
        return false;
    name = chooser.GetFolderName().toStdString();
    info = chooser.GetDiagnosisInfo();
    return true;
}

SDiagnosisInfo ReadRecordingCase(int kind, std::string& folder, const Zelo3Chooser& chooser)
{
    const fs::path root(folder);
    CIniReadWrite::SetPath(folder);
    SDiagnosisInfo info;
    if (kind == RECORDER_SETUP_FILE) {
        ReadSetupFileCard(root / kCardSetupSamples, info);
    } else if (kind == RECORDER_ZELO3) {
        std::string name;
        SDiagnosisInfo chosen;
        // The folder name comes from the card's list: only a plain name leads into "ECG".
        if (chooser && chooser(root / kCardZelo3Folder, name, chosen) && platform::IsSafeFileName(name)) {
            folder = RecorderPathText(root / kCardZelo3Folder);
            folder += name;
            info = chosen;
        }
    } else if (IsFile(root / kCardIniFile)) {
        ReadIniCard(root, info);
    }
    return info;
}

std::string PackageGroupName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const char stop = path.find("_day") != std::string::npos ? '_' : '.';
    return file.substr(0, file.find(stop));
}

namespace {

// The first 62 UTF-16 units of a case number, as the listing compares them.
std::u16string CaseNumberKey(const std::string& patientNo)
{
    std::u16string text = platform::Utf8ToUtf16(patientNo);
    if (text.size() > 62)
        text.resize(62);
    return text;
}

}  // namespace

std::vector<ListedPackage> ListCasePackages(const std::vector<std::string>& paths)
{
    std::vector<ListedPackage> listed;
    std::string currentGroup;
    for (const std::string& path : paths) {
        const std::string group = PackageGroupName(path);
        if (currentGroup.empty())
            currentGroup = group;
        // A package that does not open, or whose header does not fit the file, is not listed.
        SCasePackageHeader header;
        if (!ReadFittingPackageHeader(path, header))
            continue;
        ListedPackage package;
        package.path = path;
        holter_view::CaseRecordFromPackageHeader(header, package.info);
        const auto length = [](int32_t value) { return static_cast<uint64_t>(static_cast<uint32_t>(value)); };
        package.size = length(header.RstLength) + length(header.DataLength) + length(header.PaceLength) +
                       length(header.EventLength) + length(header.VlpLength);
        if (header.Version == 1)
            package.size += length(header.ActLength);

        const std::u16string key = CaseNumberKey(package.info.PatientNo);
        const bool laterDay =
            package.info.DayCount > 1 && currentGroup == group &&
            std::any_of(listed.begin(), listed.end(), [&](const ListedPackage& other) {
                return CaseNumberKey(other.info.PatientNo) == key && other.info.Patient.Name == package.info.Patient.Name;
            });
        if (listed.empty() || !laterDay)
            listed.push_back(std::move(package));
        currentGroup = group;
    }
    return listed;
}

}  // namespace holter_view
