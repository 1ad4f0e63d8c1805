// Long-term and blood-pressure case packages: the workstation's side of the module's package
// import and export (registering, installing and uploading imported cases; gathering the files
// and results of exported ones).
#include <WorkstationBackend/ItHolter.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/TextHelpers.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

namespace workstation {

namespace fs = std::filesystem;

namespace {

constexpr int kLongTermCheckItem = 9;
constexpr uint32_t kImportedFieldFlag = 0x1000;
// Long-term recordings are registered at the rate they are stored at.
constexpr int16_t kStoredSampleRate = 128;  // samples a second
// Result of ExportAbpCaseList when nothing reached the export folder.
constexpr int kAbpExportNotDone = 1;

fs::path HolterPackagesPathOf(std::u16string_view text)
{
    return fs::path(platform::Utf16ToUtf8(text));
}

template <std::size_t N>
void HolterPackagesSetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

template <std::size_t N>
std::u16string HolterPackagesFieldText(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

bool HolterPackagesEndsWithNoCase(const std::u16string& text, std::u16string_view ending)
{
    if (text.size() < ending.size())
        return false;
    return platform::EqualsNoCase(platform::Utf16ToUtf8(text.substr(text.size() - ending.size())),
                                  platform::Utf16ToUtf8(ending));
}

int HolterFileType(const std::u16string& path)
{
    struct Ending {
        std::u16string_view ending;
        int type;
    };
    static constexpr Ending kEndings[] = {
        {u".Act", kHolterFileActivity},    {u".DAT", kHolterFileData},        {u".DATRst", kHolterFileResult},
        {u".DATRstOrg", kHolterFileResultOrg}, {u".Pac", kHolterFilePacing}, {u".Evt", kHolterFileEvents},
        {u".ZVlp", kHolterFileLatePotentials},
    };
    for (const Ending& e : kEndings)
        if (HolterPackagesEndsWithNoCase(path, e.ending))
            return e.type;
    return 0;
}

// Result records handed to the module own their text buffers here.
class ResultBuffers {
public:
    tagECGResult Make()
    {
        diagnoses_.push_back(std::make_unique<char16_t[]>(kEcgDiagnosisCapacity));
        features_.push_back(std::make_unique<char16_t[]>(kEcgFeatureCapacity));
        tagECGResult result{};
        result.Diagnosis = diagnoses_.back().get();
        result.Feature = features_.back().get();
        result.DiagnosisLength = kEcgDiagnosisCapacity;
        return result;
    }

private:
    std::vector<std::unique_ptr<char16_t[]>> diagnoses_;
    std::vector<std::unique_ptr<char16_t[]>> features_;
};

// A set-up as it is registered: the rate of the stored recording, and the battery figure scaled
// with it. A rate below 128 (which the recorders do not use) is registered unchanged.
tagDeviceSet RegisteredDeviceSet(const tagDeviceSet& deviceSet)
{
    tagDeviceSet registered = deviceSet;
    if (deviceSet.SampleRate >= kStoredSampleRate) {
        registered.BatteyInfo = deviceSet.BatteyInfo / (deviceSet.SampleRate / kStoredSampleRate);
        registered.SampleRate = kStoredSampleRate;
    }
    return registered;
}

// Modification times of the regular files of a folder tree.
std::map<fs::path, fs::file_time_type> FolderState(const fs::path& folder)
{
    std::map<fs::path, fs::file_time_type> state;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            state[it->path()] = it->last_write_time(ignored);
    }
    return state;
}

}  // namespace

int ListHolterCaseFiles(const fs::path& workFolder, const std::u16string& appId, HolterFileList& files)
{
    if (!IsPlainFileName(appId))
        return 1;
    const fs::path folder = workFolder / "Holter File" / HolterPackagesPathOf(appId);
    std::vector<std::u16string> paths;
    ListFolderFiles(platform::Utf8ToUtf16(folder.string()), paths);
    for (const std::u16string& path : paths) {
        if (path.find(u"zip") != std::u16string::npos)
            continue;
        files.push_back({-1, path, HolterFileType(path), u"", u"", path});
    }
    return 1;
}

int CItHolter::ImportHolterBackups(const std::vector<std::u16string>& packagePaths)
{
    if (holter_ == nullptr)
        return 0;
    ResultBuffers buffers;
    std::vector<std::u16string> packages = packagePaths;
    std::vector<tagECGResult> results;
    for (std::size_t i = 0; i < packages.size(); ++i)
        results.push_back(buffers.Make());
    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<uint32_t> flags;
    std::vector<uint64_t> packageSizes;
    holter_->ReadImportCaseInfo(&packages, &checkLists, &patients, &deviceSets, &flags, &packageSizes, &results);

    // The module answers per case; a list it left short ends the cases there, and a case without
    // a result record of its own (a package holding several cases) gets an empty one.
    const std::size_t cases =
        std::min({checkLists.size(), patients.size(), deviceSets.size(), flags.size(), packageSizes.size()});
    while (results.size() < cases) {
        results.push_back(buffers.Make());
        results.back().DiagnosisLength = 0;
    }

    const tagUserInfo& user = CLoginUser::GetInstance().m_user;
    int failed = 0;
    for (std::size_t i = 0; i < cases; ++i) {
        tagECGCheckList& checkList = checkLists[i];
        HolterPackagesSetField(checkList.AdviceDept, user.DepartmentName);
        HolterPackagesSetField(checkList.AdviceDoctor, user.RealName);
        HolterPackagesSetField(checkList.CollectDoctor, user.RealName);
        HolterPackagesSetField(checkList.ReportDoctor, user.RealName);
        checkList.CheckItem = kLongTermCheckItem;
        flags[i] += kImportedFieldFlag;

        const std::u16string id = Requests().AddCheck(checkList, patients[i], RegisteredDeviceSet(deviceSets[i]), flags[i]);
        // Without an id the case would be installed and uploaded under no examination at all.
        if (id.empty() || !IsPlainFileName(id)) {
            ++failed;
            continue;
        }
        HolterPackagesSetField(checkList.ApplicationId, id);

        std::vector<std::u16string> names{id};
        // The module does not say which package a case came from: one case per package is the
        // rule, and the cases beyond the packages are taken from the last one.
        std::vector<std::u16string> paths{packages.empty() ? std::u16string() : packages[std::min(i, packages.size() - 1)]};
        std::vector<tagECGCheckList> oneCheck{checkList};
        std::vector<tagECGPatient> onePatient{patients[i]};
        std::vector<tagDeviceSet> oneSet{deviceSets[i]};
        std::vector<uint64_t> oneSize{packageSizes[i]};
        std::vector<tagECGResult> oneResult{results[i]};
        std::vector<HolterFileList> caseFiles;
        holter_->ImportCases(&names, &paths, &oneCheck, &onePatient, &oneSet, &oneSize, &oneResult, &caseFiles);

        // A file the session does not send (long-term files while online: they travel through the
        // file server) is no failed upload.
        int lastUpload = kRequestFailed;
        for (const tagFileInfo& file : caseFiles.empty() ? HolterFileList{} : caseFiles.front()) {
            lastUpload = Requests().RefusesUpload(file.FileKind) ? kRequestOk
                                                                : Requests().SaveFile(id, file.FileKind, file.LocalPath);
            if (lastUpload == kRequestFailed)
                break;
        }
        const tagECGResult& result = oneResult.empty() ? results[i] : oneResult.front();
        if (lastUpload != kRequestOk) {
            Requests().SaveLocalConclusion(id, result);
        } else {
            Requests().CollectComplete(id, HolterPackagesFieldText(checkList.CollectDoctor), checkList.CheckItem);
            Requests().SaveResult(id, checkList.CheckItem, HolterPackagesFieldText(checkList.ReportDoctor), result, 1);
        }
    }
    return failed;
}

int CItHolter::ExportHolterCase(const tagECGCheckList& checkList, const tagECGPatient& patient,
                                const tagDeviceSet& deviceSet, const std::u16string& targetFolder)
{
    if (holter_ == nullptr)
        return 0;
    std::u16string target = targetFolder;
    std::vector<tagECGCheckList> checkLists{checkList};
    std::vector<tagECGPatient> patients{patient};
    std::vector<tagDeviceSet> deviceSets{deviceSet};
    std::vector<HolterFileList> files(1);
    const std::u16string id = HolterPackagesFieldText(checkList.ApplicationId);
    ListHolterCaseFiles(WorkFolder(), id, files.front());
    ResultBuffers buffers;
    std::vector<tagECGResult> results{buffers.Make()};
    Requests().GetResult(id, results.front());
    holter_->ExportCases(&target, &files, &checkLists, &patients, &deviceSets, &results);
    return 0;
}

int CItHolter::ImportAbpBackups(const std::vector<std::u16string>& packagePaths)
{
    std::error_code error;
    fs::create_directories(WorkFolder() / "Abp Files", error);
    if (abpModule_ != nullptr) {
        std::vector<std::u16string> packages = packagePaths;
        abpModule_->ImportAbpCases(&packages, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return 0;
}

int CItHolter::ExportAbpCaseList(const std::vector<tagECGCheckList>& checkLists,
                                 const std::vector<tagECGPatient>& patients,
                                 const std::vector<tagDeviceSet>& deviceSets, const std::u16string& targetFolder)
{
    if (holter_ == nullptr)
        return kAbpExportNotDone;
    const std::size_t cases = std::min({checkLists.size(), patients.size(), deviceSets.size()});
    std::vector<tagECGCheckList> checks(checkLists.begin(), checkLists.begin() + static_cast<std::ptrdiff_t>(cases));
    std::vector<tagECGPatient> people(patients.begin(), patients.begin() + static_cast<std::ptrdiff_t>(cases));
    std::vector<tagDeviceSet> sets(deviceSets.begin(), deviceSets.begin() + static_cast<std::ptrdiff_t>(cases));
    std::vector<HolterFileList> files(cases);
    for (std::size_t i = 0; i < cases; ++i) {
        const std::u16string id = HolterPackagesFieldText(checks[i].ApplicationId);
        std::vector<tagFileList> listed;
        Requests().GetFileList(id, listed);
        for (const tagFileList& file : listed) {
            std::u16string path;
            Requests().GetFile(file.EcgRecordId, checks[i].CheckItem, file.FileType, id, path);
            files[i].push_back({file.EcgRecordId, file.FileName, file.FileType, u"", u"", path});
        }
    }
    ResultBuffers buffers;
    std::vector<tagECGResult> results;
    for (std::size_t i = 0; i < cases; ++i) {
        results.push_back(buffers.Make());
        Requests().GetResult(HolterPackagesFieldText(checks[i].ApplicationId), results.back());
    }
    const fs::path folder = HolterPackagesPathOf(targetFolder);
    const auto before = FolderState(folder);
    std::u16string target = targetFolder;
    holter_->ExportAbpCases(&target, &files, &checks, &people, &sets, &results);
    // The module answers 0 whether or not it wrote anything: only the folder tells.
    return FolderState(folder) != before ? 0 : kAbpExportNotDone;
}

}  // namespace workstation
