// CExportHolterV2: the long-term module's entry object behind IHolter, made by the C export
// GetHolterDlg. Creating it starts the module (software type, language catalogue beside the
// program, language, long-term thread pool, settings); Release stops the pool and ends it.
#pragma once

#include "EntryQueries.h"

#include <HolterBase/ThreadManager.h>
#include <HolterView/CaseOpening.h>
#include <HolterView/DlgNewPatientQuenta.h>
#include <HolterHostUi/EntryCaseSteps.h>
#include <IHolter.h>

#include <filesystem>
#include <functional>
#include <string>

namespace holter_view {

// The processor count the pool size is taken from (0: the machine's), for tests. The packing
// library's folder is set with holter_base::SetPackingLibraryFolder (HolterBase/PackingLibrary.h),
// which the case opening's unpacking and the older data controller share.
using holter_base::SetPoolProcessorCount;

// The size of the long-term pool for `processors` processors: twice that plus two, at most 64
// (shared with the older module's entry object).
using holter_base::PoolThreadCount;
// The resource language of a configured language: 1, 6, 9 and 10 keep their number, every other
// becomes 0.
int ResourceLanguage(int configured);


}  // namespace holter_view

class CExportHolterV2 final : public IHolter {
public:
    CExportHolterV2();

    // Makes the module's layouts, pictures and texts the current resources again (start-up
    // step 4); without a resource set it first takes the language of the settings.
    void SelectResourceLibrary();
    bool ResourcesLoaded() const { return m_resourcesLoaded; }
    // The Zelo 3 chooser of ReadRecordPatientInfo (the modal dialog unless replaced).
    void SetZelo3Chooser(holter_view::Zelo3Chooser chooser) { m_chooser = std::move(chooser); }
    // The network new-patient dialog of NewQuentaPatient (CDlgNewPatientQuenta unless replaced).
    // Set empty, the operation ends as a cancelled dialog that changed nothing.
    void SetNetworkPatientDialog(holter_view::NetworkPatientDialog dialog) { m_networkDialog = std::move(dialog); }

    void Release() override;
    int SetVerifyFlag(int flag, std::u16string text) override;
    void SetClientType(int clientType) override;
    void SetQuentaUserID(const std::u16string& userId) override;
    void SetQuentaUserCheckDate(const std::u16string& checkDate) override;
    int ShowLeadFigure() override;
    int ShowRecorderReg() override;
    int OpenHolterCase(HolterFileList& files, tagECGCheckList* checkList, tagECGPatient* patient,
                       tagDeviceSet* deviceSet, tagECGResult* result, uint32_t* flags, int16_t* changes) override;
    bool FindRecorderDrive(int* recorderKind, std::u16string* path) override;
    int ReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                              tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags) override;
    int NewQuentaPatient(std::u16string* checkListId, tagECGCheckList* checkList, tagECGPatient* patient,
                         tagDeviceSet* deviceSet, bool* confirmed, HolterFileList* files, uint32_t* flags,
                         tagECGResult* result, bool* changed) override;
    // The answers of the case export and import slots, the numbers the workstation knows.
    static constexpr int kTransferDone = 0;
    static constexpr int kTransferStopped = -1;
    int ExportCases(std::u16string* targetFolder, std::vector<HolterFileList>* files,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<tagECGResult>* results) override;
    int ReadImportCaseInfo(std::vector<std::u16string>* packagePaths, std::vector<tagECGCheckList>* checkLists,
                           std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                           std::vector<uint32_t>* flags, std::vector<uint64_t>* packageSizes,
                           std::vector<tagECGResult>* results) override;
    int ImportCases(std::vector<std::u16string>* caseNames, std::vector<std::u16string>* packagePaths,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>* patients,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>* packageSizes,
                    std::vector<tagECGResult>* results, std::vector<HolterFileList>* files) override;
    bool CheckRecordFolder(std::u16string folder, int* recorderKind, std::u16string* path) override;
    int NewAbpCase(tagECGCheckList*, tagECGPatient*, tagDeviceSet*, uint32_t*, std::u16string*) override { return 0; }
    int OpenAbpCase(HolterFileList&, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, tagECGResult*, uint32_t*,
                    int16_t*) override
    {
        return 0;
    }
    int ExportAbpCases(void*, void*, void*, void*, void*, void*) override { return 0; }
    int ImportAbpCases(void*, void*, void*, void*, void*, void*, void*, void*) override { return 0; }
    int ShowAbpSettings() override { return 0; }
    int PrintAbpNotice(void*, void*) override { return 0; }
    int Reserved21(void*) override { return 0; }
    int HolterCompression(std::u16string source, std::u16string target, int flag) override;
    int HolterDecompression(std::u16string source, std::u16string target, int flag) override;
    int HolterIsCompressComplete(std::u16string source, std::u16string target) override;
    int HolterIsDecompressComplete(std::u16string source, std::u16string target) override;

private:
    ~CExportHolterV2() = default;

    bool m_resourcesLoaded = false;
    holter_view::Zelo3Chooser m_chooser = holter_view::RunZelo3Chooser;
    holter_view::NetworkPatientDialog m_networkDialog = holter_view::RunNetworkPatientDialog;
};
