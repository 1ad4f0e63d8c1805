// The ABP recorder file of a new blood-pressure recording, read into the open case and converted
// into readings as its first opening does (the statistics recomputed and the result file written),
// then the wave and pressure blocks of the first readings from the case data file, for which the
// same bytes serve.
#include "FuzzSupport.h"

#include <CaseRecords.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("abp-rep");
    const std::filesystem::path dataFile = folder.Path() / "case.abp";
    if (!quenta::fuzz::WriteFile(folder.Path() / "case.rep", data, size) ||
        !quenta::fuzz::WriteFile(dataFile, data, size))
        quenta::fuzz::Unreachable("the recorder files cannot be written to the scratch folder");
    SDiagnosisInfo info;
    info.Record.DataFilePath = dataFile.string();
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    patients->SetDiagnosisInfo(info);

    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    if (mgr->ReadPatientFromRepFile() != 1 || mgr->ReadResult() != 0)
        __builtin_trap();  // the file exists: it is read and converted
    const int readings = static_cast<int>(mgr->GetAbpBpInfo().size());
    std::vector<short> wave;
    std::vector<unsigned char> pressure;
    for (int i = 0; i < std::min(readings, 4); ++i) {
        mgr->GetWave(wave, i);
        mgr->GetPressureData(pressure, i);
        if (wave.size() > 2048 || pressure.size() > 1024)
            __builtin_trap();
    }
    return 0;
}
