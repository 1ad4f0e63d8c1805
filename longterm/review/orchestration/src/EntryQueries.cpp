#include "EntryQueries.h"

#include <HolterServices/CasePackage.h>
#include "CaseTransfer.h"

#include <CasePackageHeader.h>
#include <platform/Folders.h>
#include <platform/Text.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace holter_view {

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
