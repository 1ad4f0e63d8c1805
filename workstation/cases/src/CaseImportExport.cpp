// Resting case import and export: lists of DICOM files or stored record files become new
// examinations (registered, reported collected, their diagnosis and record file uploaded), and
// one examination's record file is written to the export folder.
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationCases/ItCaseRecord.h>

#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace workstation {

namespace fs = std::filesystem;

namespace {

std::u16string IdOf(const tagECGCheckList& checkList)
{
    return std::u16string(checkList.ApplicationId,
                          platform::FieldLength(checkList.ApplicationId, std::size(checkList.ApplicationId)));
}

}  // namespace

fs::path CItMgrFiles::ExportFolder()
{
    const std::string& configured = CSystemSet::GetInstance().CaseExportPath;
    const fs::path folder = configured.empty() ? WorkFolder() / "Export" : fs::path(configured);
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

int CItMgrFiles::ImportCaseList(const std::vector<fs::path>& paths)
{
    return ImportCases(paths, [](CItCaseRecord& record, const fs::path& path) { return record.LoadDicomFile(path); });
}

int CItMgrFiles::ImportCaseFiles(const std::vector<fs::path>& paths)
{
    return ImportCases(paths, [](CItCaseRecord& record, const fs::path& path) { return record.LoadFile(path); });
}

int CItMgrFiles::ImportCases(const std::vector<fs::path>& paths,
                             const CaseLoader& load)
{
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (ImportOne(paths[i], load) != kCaseOk)
            return static_cast<int>(i);
    return static_cast<int>(paths.size());
}

int CItMgrFiles::ImportOne(const fs::path& path, const CaseLoader& load)
{
    CItCaseRecord& current = CurrentCase();
    if (load(current, path) != kCaseOk)
        return kCaseFailed;
    // A stored record's own id names an examination that is not this one: it is never reused,
    // even when the registration fails.
    std::memset(current.Check.ApplicationId, 0, sizeof current.Check.ApplicationId);
    // A failed collection report or result upload does not stop the import: the record file
    // saved and uploaded below carries the case and its diagnosis either way.
    if (DBFile_Insert(current.Patient, current.Check) == 0)
        static_cast<void>(CollectComplete(current.Check, GetUserRealName()));
    if (current.Result.Diagnosis != nullptr && current.Result.DiagnosisLength > 0)
        static_cast<void>(SaveCaseResult(current.Check, current.Result));
    return SaveCase(current.Check, true) == 0 ? kCaseOk : kCaseFailed;
}

int CItMgrFiles::ExportCaseFile(const tagECGPatient& patient, const tagECGCheckList& checkList)
{
    std::u16string downloaded;
    int customFile = 0;
    // Whether the record file arrived is told by the file itself, tested below.
    static_cast<void>(DownloadCaseFiles(checkList, downloaded, customFile));
    if (customFile != 0 || downloaded.empty())
        return kCaseFailed;
    const fs::path source(platform::Utf16ToUtf8(downloaded));
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return kCaseFailed;
    CItCaseRecord& current = CurrentCase();
    if (current.LoadFile(source) != kCaseOk)
        return kCaseFailed;
    current.SetRecordData(&checkList, &patient);
    return current.SaveFile(ExportFolder() / source.filename());
}

}  // namespace workstation
