// The ABP module entry: the host's records to and from the open case, and one review-module
// dialog run modally per operation.
#include "ExportAbp.h"

#include <VelmoraAbpInterface/VelmoraAbpInterfaceExport.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpPrintMgr.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <filesystem>
#include <new>
#include <system_error>

namespace {

// Bits of the review's change word.
constexpr int16_t kAbpEntryStartMoved = 0x1;
constexpr int16_t kAbpEntryResultWritten = 0x10;
constexpr int16_t kAbpEntryConclusionChanged = 0x100;

// Texts of the refused folder.
constexpr unsigned kAbpEntryBadFolderText = 51661;     // "文件保存路径无效，请重新设置！"
constexpr unsigned kAbpEntryBadFolderCaption = 51662;  // "错误"

// Every flag of an imported case's records.
constexpr uint32_t kAbpEntryAllFields = 0xFFFFFFFFu;

// The data file (201) and result file (202) a host's file list names; a later item of a code
// overrides an earlier one, other codes are passed over.
void AbpEntryTakeFiles(const AbpCaseFiles& files, SRecordInfo& record)
{
    for (const SCaseFileItem& item : files) {
        if (item.FileKind == kAbpFileRecording)
            record.DataFilePath = platform::Utf16ToUtf8(item.LocalPath);
        else if (item.FileKind == kAbpFileResult)
            record.RstFilePath = platform::Utf16ToUtf8(item.LocalPath);
    }
}

SCaseFileItem AbpEntryFileItem(int32_t code, const std::string& path)
{
    SCaseFileItem item;
    item.ItemId = -1;
    item.FileKind = code;
    item.LocalPath = platform::Utf8ToUtf16(path);
    return item;
}

// A missing folder is told in the module's message box and refused.
bool AbpEntryFolderUsable(const std::string& folder)
{
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(std::filesystem::path(folder), error))
        return true;
    CVelmoraMessageBox box(AbpText(kAbpEntryBadFolderText), AbpText(kAbpEntryBadFolderCaption), VELMORA_MB_OK, 1);
    box.DoModal();
    return false;
}

// The blood-pressure case codes the sex 0 female, 1 male, 2 not given, the workstation's records
// 2 female, 1 male, 0 not given. The long-term conversion of the case records reads the long-term
// module's coding (0 male, 1 female), so the entry puts the sex across in its own coding after it;
// any other value leaves the destination as the conversion left it.
void HostSexOfAbpCase(const SDiagnosisInfo& info, tagECGPatient& patient)
{
    switch (info.Patient.Sex) {
    case 0: patient.Sex = 2; break;
    case 1: patient.Sex = 1; break;
    case 2: patient.Sex = 0; break;
    default: break;
    }
}

void AbpCaseSexOfHost(const tagECGPatient& patient, SDiagnosisInfo& info)
{
    switch (patient.Sex) {
    case 2: info.Patient.Sex = 0; break;
    case 1: info.Patient.Sex = 1; break;
    case 0: info.Patient.Sex = 2; break;
    default: break;
    }
}

}  // namespace

CExportAbp::CExportAbp()
{
    CLanguageLocale* locale = CLanguageLocale::GetInstance();
    m_previousLanguageFile = CLanguageLocale::FileName();
    locale->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    const bool english = CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_ENGLISH;
    locale->SetLanguage(english ? LANGUAGE_ENGLISH : LANGUAGE_CHINESE);
}

CExportAbp::~CExportAbp()
{
    // The texts are installed data and stay valid; the choice goes back to what it was, so that
    // the host's own texts are not left in this module's language.
    CLanguageLocale* locale = CLanguageLocale::GetInstance();
    if (m_previousLanguageFile.empty()) {
        locale->SetLanguage(LANGUAGE_UNREAD);  // no file has it: no choice, as before
        return;
    }
    const std::filesystem::path previous(m_previousLanguageFile);
    locale->AddCatalogLookupPath(previous.parent_path().string());
    locale->SetLanguage(platform::IniGetInt(previous, "Setting", "Language", LANGUAGE_UNREAD));
}

int CExportAbp::ReadRecorderFile(tagECGCheckList& checkList, tagECGPatient& patient, tagDeviceSet& deviceSet,
                                 uint32_t& flags, const std::string& dataPath)
{
    SDiagnosisInfo info;
    info.Record.DataFilePath = dataPath;
    if (CAbpDataMgr::GetInstance()->OpenCase(info, CAbpDataMgr::kAbpCaseFromRecorder) == 0)
        return 0;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, flags);
    HostSexOfAbpCase(info, patient);
    return 1;
}

int CExportAbp::ShowAbpReview(AbpCaseFiles& files, tagECGCheckList& checkList, tagECGPatient& patient,
                              tagDeviceSet& deviceSet, tagECGResult& result, uint32_t& flags, int16_t& changes)
{
    SDiagnosisInfo before;
    CVelmoraDataBaseEx::TransStructB(checkList, patient, deviceSet, before);
    AbpCaseSexOfHost(patient, before);
    CVelmoraDataBaseEx::ECGRst2SDiag(result, before);
    AbpEntryTakeFiles(files, before.Record);
    if (before.Record.DataFilePath.empty())
        return -1;

    CAbpDataMgr::GetInstance()->OpenCase(before, CAbpDataMgr::kAbpCaseAsGiven);
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    patients->SetDiagnoseStatus(static_cast<int>(checkList.State));
    {
        CVelmoraAbpMainDlg review;
        review.DoModal();
    }
    SDiagnosisInfo after;
    patients->GetDiagnosisInfo(after);

    changes = 0;
    if (after.Diagnosis1 != before.Diagnosis1) {
        CVelmoraDataBaseEx::SDiag2ECGRst(after, result);
        changes |= kAbpEntryConclusionChanged;
    }
    if (after.Record.BeginRecordTime != before.Record.BeginRecordTime)
        changes |= kAbpEntryStartMoved;
    if (after.Record.BatteryInfo != 0) {  // the result-written flag
        changes |= kAbpEntryResultWritten;
        bool named = false;
        for (SCaseFileItem& item : files)
            if (item.FileKind == kAbpFileResult) {
                item.LocalPath = platform::Utf8ToUtf16(after.Record.RstFilePath);
                named = true;
                break;
            }
        if (!named)
            files.push_back(AbpEntryFileItem(kAbpFileResult, after.Record.RstFilePath));
    }
    CVelmoraDataBaseEx::TransStructA(after, checkList, patient, deviceSet, flags);
    HostSexOfAbpCase(after, patient);
    return 0;
}

int CExportAbp::ExportAbpCases(const std::string& folder, const std::vector<AbpCaseFiles>& files,
                               const std::vector<tagECGCheckList>& checkLists,
                               const std::vector<tagECGPatient>& patients,
                               const std::vector<tagDeviceSet>& deviceSets,
                               const std::vector<tagECGResult>& results)
{
    if (!AbpEntryFolderUsable(folder))
        return -1;
    const std::size_t count = checkLists.size();
    // Every case takes one element of each vector: shorter vectors are refused before anything runs.
    if (files.size() < count || patients.size() < count || deviceSets.size() < count || results.size() < count)
        return -1;
    std::vector<SDiagnosisInfo> cases;
    cases.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        SDiagnosisInfo info;
        CVelmoraDataBaseEx::TransStructB(checkLists[i], patients[i], deviceSets[i], info);
        AbpCaseSexOfHost(patients[i], info);
        AbpEntryTakeFiles(files[i], info.Record);
        if (results[i].DiagnosisLength != 0)
            CVelmoraDataBaseEx::ECGRst2SDiag(results[i], info);
        cases.push_back(std::move(info));
    }
    CAbpImExport transfer;
    transfer.SetExportInfo(folder, cases);
    transfer.DoModal();
    return 0;
}

int CExportAbp::ImportAbpCases(const std::string& workFolder, const std::vector<std::string>& packages,
                               std::vector<tagECGCheckList>& checkLists, std::vector<tagECGPatient>& patients,
                               std::vector<tagDeviceSet>& deviceSets, std::vector<tagECGResult>& results,
                               std::vector<uint32_t>& flags, std::vector<AbpCaseFiles>& files)
{
    if (!AbpEntryFolderUsable(workFolder))
        return -1;
    // Result record i receives case i: the host provides one per package.
    if (results.size() < packages.size())
        return -1;
    CAbpImExport transfer;
    transfer.SetImportInfo(workFolder, packages);
    if (transfer.DoModal() != platform::ui::IDOK)
        return 0;
    std::vector<SDiagnosisInfo> cases;
    transfer.GetDiaInfo(cases);

    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    for (std::size_t i = 0; i < cases.size() && i < results.size(); ++i) {
        const SDiagnosisInfo& info = cases[i];
        uint32_t converted = 0;
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, converted);
        HostSexOfAbpCase(info, patient);
        CVelmoraDataBaseEx::SDiag2ECGRst(info, results[i]);
        AbpCaseFiles items;
        items.push_back(AbpEntryFileItem(kAbpFileRecording, info.Record.DataFilePath));
        items.push_back(AbpEntryFileItem(kAbpFileReport, CAbpDataMgr::RecorderPathOf(info.Record.DataFilePath)));
        if (!info.Record.RstFilePath.empty())
            items.push_back(AbpEntryFileItem(kAbpFileResult, info.Record.RstFilePath));
        checkLists.push_back(checkList);
        patients.push_back(patient);
        deviceSets.push_back(deviceSet);
        flags.push_back(kAbpEntryAllFields);
        files.push_back(std::move(items));
    }
    return 0;
}

int CExportAbp::ShowSystemSet()
{
    CAbpSystemSetDlg settings;
    settings.DoModal();
    return 0;
}

int CExportAbp::PrintNotice(platform::ui::DeviceContext* dc, CPrintInfo* info)
{
    CAbpPrintMgr::GetInstance()->PrintNoticeReport(dc, info);
    return 0;
}

VELMORAABPINTERFACE_C_EXPORT ItAbp* GetAbpDlg()
{
    return new (std::nothrow) CExportAbp();
}
