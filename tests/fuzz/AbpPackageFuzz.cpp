// An ABP backup package imported into a work folder as the import dialog does, then each case it
// yields opened from its unpacked result file and its readings recomputed from their cuff waves.
#include "FuzzSupport.h"

#include <CaseRecords.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("abp-package");
    const std::filesystem::path package = folder.Path() / "case.abpback";
    if (!quenta::fuzz::WriteFile(package, data, size))
        quenta::fuzz::Unreachable("the package cannot be written to the scratch folder");
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    std::vector<SDiagnosisInfo> imported;
    int last = 0;
    mgr->ImportAbpData([&](int done, int) { last = done; }, {package.string()}, folder.Path().string(), imported);
    if (last != -1)
        __builtin_trap();  // every run ends with its final report
    for (const SDiagnosisInfo& info : imported) {
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        if (mgr->ReadResult() == 0)
            mgr->AbpOscilloItemsBp();
        mgr->ReleaseData();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder.Path() / "Temp", ignored);
    return 0;
}
