#include "ExportHolterV2.h"

#include <HolterView/ProgramLanguage.h>

#include <HolterView/HolterViewExport.h>
#include <HolterRecorderUi/LeadFigure.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterView/CaseOpening.h>
#include <HolterView/DlgNewPatientQuenta.h>
#include <HolterView/ResourceStrings.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <algorithm>
#include <iterator>
#include <new>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

constexpr int32_t kSecondsPerDay = 86400;

}  // namespace

NetworkPatientEnd RunNetworkPatientDialog(const std::string& checkListId, const SDiagnosisInfo& info)
{
    CDlgNewPatientQuenta dialog;
    dialog.SetCheckListID(checkListId);
    dialog.SetSDiagnInfo(info);
    NetworkPatientEnd end;
    end.result = dialog.DoModal();
    end.checkListId = dialog.GetCheckListID();
    end.info = dialog.GetDiagnosisInfo();
    dialog.GetFileInfo(end.files);
    return end;
}

int EntryNewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                          tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                          tagECGResult* result, bool* changed, const NetworkPatientDialog& dialog,
                          const std::function<QString(unsigned id)>& text)
{
    if (checkList == nullptr || patient == nullptr || deviceSet == nullptr)
        return 0;
    // The network case is one day of recording at most.
    if (deviceSet->RecordLength > kSecondsPerDay || deviceSet->DayCount > 1) {
        CVelmoraMessageBox box(text(332), text(301), VELMORA_MB_OK, 1);
        box.DoModal();
        if (confirmed != nullptr)
            *confirmed = false;
        return 0;
    }
    // Late potentials are not recorded at 1024 Hz.
    if (deviceSet->SampleRate == 1024)
        deviceSet->VlpSwitch = 0;

    SDiagnosisInfo info;
    CVelmoraDataBaseEx::TransStructB(*checkList, *patient, *deviceSet, info);
    const std::string id = checkListId != nullptr ? Utf8(*checkListId) : std::string();
    NetworkPatientEnd end;
    if (dialog) {
        end = dialog(id, info);
    } else {
        end.result = platform::ui::IDCANCEL;
        end.checkListId = id;
        end.info = info;
    }
    if (confirmed != nullptr) {
        if (end.result == platform::ui::IDOK)
            *confirmed = true;
        else if (end.result == platform::ui::IDCANCEL)
            *confirmed = false;
    }

    // The dialog's record goes back through fresh records; the flag word is seeded with the
    // caller's and handed back with the fields the conversion marks.
    tagECGCheckList freshCheckList{};
    tagECGPatient freshPatient{};
    tagDeviceSet freshDeviceSet{};
    uint32_t mask = flags != nullptr ? *flags : 0;
    CVelmoraDataBaseEx::TransStructA(end.info, freshCheckList, freshPatient, freshDeviceSet, mask);
    if (flags != nullptr)
        *flags = mask;
    if (result != nullptr)
        CVelmoraDataBaseEx::SDiag2ECGRst(end.info, *result);
    if (files != nullptr)
        *files = end.files;

    const std::u16string dialogId = platform::Utf8ToUtf16(end.checkListId);
    constexpr size_t kIdUnits = std::size(freshCheckList.ApplicationId);
    const size_t idLength = std::min(dialogId.size(), kIdUnits - 1);
    std::fill(std::begin(freshCheckList.ApplicationId), std::end(freshCheckList.ApplicationId), char16_t(0));
    std::copy_n(dialogId.begin(), idLength, freshCheckList.ApplicationId);
    std::copy_n(freshCheckList.ApplicationId, kIdUnits, checkList->ApplicationId);

    const bool moved =
        freshDeviceSet.BeginTime != deviceSet->BeginTime || freshDeviceSet.SampleRate != deviceSet->SampleRate;
    if (moved) {
        deviceSet->BeginTime = freshDeviceSet.BeginTime;
        deviceSet->SampleRate = freshDeviceSet.SampleRate;
    }
    if (changed != nullptr)
        *changed = moved;
    return 0;
}

int ResourceLanguage(int configured)
{
    return (configured == 1 || configured == 6 || configured == 9 || configured == 10) ? configured : 0;
}

void UseProgramLanguage()
{
    CLanguageLocale* locale = CLanguageLocale::GetInstance();
    locale->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    // The module's resources (layouts, pictures) are compiled in: the language of the settings
    // chooses only the language file of the texts.
    locale->SetLanguage(ResourceLanguage(static_cast<int>(CEnvSingleton::Instance()->GetLanguage())));
}

}  // namespace holter_view

using namespace holter_view;

CExportHolterV2::CExportHolterV2()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->SetSoftwareType(SOFTWARE_REVIEW);
    SelectResourceLibrary();
    CThreadManager::GetInstance()->RunThreadPool(PoolThreadCount(holter_base::PoolProcessorCount()));
    env->InitParam();
}

void CExportHolterV2::SelectResourceLibrary()
{
    // The module's resources are compiled into this library, so there is no library to look
    // for: the first selection takes the language file of the settings' language.
    if (m_resourcesLoaded)
        return;
    UseProgramLanguage();
    m_resourcesLoaded = true;
}

void CExportHolterV2::Release()
{
    CThreadManager::GetInstance()->QuitThreadPool();
    m_resourcesLoaded = false;
    delete this;
}

int CExportHolterV2::SetVerifyFlag(int flag, std::u16string text)
{
    CPatientManager::GetPatientInInstance()->SetVerifyFlag(flag, Utf8(text));
    return 0;
}

void CExportHolterV2::SetClientType(int clientType) { CPatientManager::GetPatientInInstance()->SetClientType(clientType); }

void CExportHolterV2::SetQuentaUserID(const std::u16string& userId)
{
    CPatientManager::GetPatientInInstance()->SetQuentaUserID(Utf8(userId));
}

void CExportHolterV2::SetQuentaUserCheckDate(const std::u16string& checkDate)
{
    CPatientManager::GetPatientInInstance()->SetQuentaUserCheckDate(Utf8(checkDate));
}

int CExportHolterV2::ShowLeadFigure()
{
    CLeadFigure figure(nullptr);
    figure.DoModal();
    return 0;
}

int CExportHolterV2::ShowRecorderReg()
{
    CRecorderRegDlg dialog(nullptr);
    dialog.DoModal();
    return 0;
}

int CExportHolterV2::OpenHolterCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                                    tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes)
{
    return OpenWorkstationCase(files, checkList, patient, deviceSet, result, flags, changes);
}

int CExportHolterV2::NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList,
                                      tagECGPatient* patient, tagDeviceSet* deviceSet, bool* confirmed,
                                      HolterFileList* files, uint32_t* flags, tagECGResult* result, bool* changed)
{
    return EntryNewQuentaPatient(checkListId, checkList, patient, deviceSet, confirmed, files, flags, result, changed,
                                 m_networkDialog,
                                 [](unsigned id) { return QString::fromStdString(LoadResString(id)); });
}

bool CExportHolterV2::FindRecorderDrive(int* recorderKind, std::u16string* path)
{
    return EntryFindRecorderDrive(recorderKind, path);
}

bool CExportHolterV2::CheckRecordFolder(std::u16string folder, int* recorderKind, std::u16string* path)
{
    return EntryCheckRecordFolder(folder, recorderKind, path);
}

int CExportHolterV2::ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                                           tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags)
{
    return EntryReadRecordPatientInfo(recorderKind, folder, checkList, patient, deviceSet, flags, m_chooser);
}

int holter_view::EntryReadImportCaseInfo(std::vector<std::u16string>* packagePaths,
                                         std::vector<tagECGCheckList>* checkLists,
                                         std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                                         std::vector<uint32_t>* flags, std::vector<uint64_t>* packageSizes,
                                         std::vector<tagECGResult>* results)
{
    if (packagePaths == nullptr || checkLists == nullptr || patients == nullptr || deviceSets == nullptr ||
        flags == nullptr || packageSizes == nullptr || results == nullptr)
        return 0;
    std::vector<std::string> paths;
    paths.reserve(packagePaths->size());
    for (const std::u16string& path : *packagePaths)
        paths.push_back(Utf8(path));
    const std::vector<ListedPackage> listed = ListCasePackages(paths);
    for (size_t i = 0; i < listed.size(); ++i) {
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(listed[i].info, checkList, patient, deviceSet, mask);
        checkList.CheckItem = 9;
        checkLists->push_back(checkList);
        patients->push_back(patient);
        deviceSets->push_back(deviceSet);
        flags->push_back(mask);
        // The caller's result records are filled in list order; a vector too short for the list
        // is extended (the new records carry no text buffers of the caller).
        if (results->size() <= i)
            results->push_back(tagECGResult{});
        CVelmoraDataBaseEx::SDiag2ECGRst(listed[i].info, (*results)[i]);
        packageSizes->push_back(listed[i].size);
    }
    return 0;
}

int CExportHolterV2::ReadImportCaseInfo(std::vector<std::u16string>* packagePaths,
                                        std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                                        std::vector<tagDeviceSet>* deviceSets, std::vector<uint32_t>* flags,
                                        std::vector<uint64_t>* packageSizes, std::vector<tagECGResult>* results)
{
    return EntryReadImportCaseInfo(packagePaths, checkLists, patients, deviceSets, flags, packageSizes, results);
}

// ---- packing: the library is opened for each call and closed before returning ----

using holter_base::PackingEntries;

int CExportHolterV2::HolterCompression(std::u16string source, std::u16string target, int flag)
{
    return holter_base::CallPacker(PackingEntries(), &PackingEntries::encode, source, target, flag);
}

int CExportHolterV2::HolterDecompression(std::u16string source, std::u16string target, int flag)
{
    return holter_base::CallPacker(PackingEntries(), &PackingEntries::decode, source, target, flag);
}

int CExportHolterV2::HolterIsCompressComplete(std::u16string source, std::u16string target)
{
    return holter_base::CallPackDone(PackingEntries(), &PackingEntries::isEncodeDone, source, target);
}

int CExportHolterV2::HolterIsDecompressComplete(std::u16string source, std::u16string target)
{
    return holter_base::CallPackDone(PackingEntries(), &PackingEntries::isDecodeDone, source, target);
}

HOLTERVIEW_C_EXPORT IHolter* GetHolterDlg()
{
    auto* entry = new (std::nothrow) CExportHolterV2();
    if (entry != nullptr)
        entry->SelectResourceLibrary();
    return entry;
}
