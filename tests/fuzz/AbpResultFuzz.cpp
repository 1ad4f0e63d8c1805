// The ABP result file of the open blood-pressure case, read as a stored case opens, then every
// figure the review pages derive from its records: the histograms, scatter sets, page counts and
// the statistics recomputed over the readings (without saving).
#include "FuzzSupport.h"

#include <CaseRecords.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <map>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("abp-result");
    const std::filesystem::path result = folder.Path() / "case.result";
    if (!quenta::fuzz::WriteFile(result, data, size))
        quenta::fuzz::Unreachable("the result file cannot be written to the scratch folder");
    SDiagnosisInfo info;
    info.Record.DataFilePath = (folder.Path() / "case.abp").string();
    info.Record.RstFilePath = result.string();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);

    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    if (mgr->ReadResult() != 0)
        return 0;
    std::map<int, int> sys, map, dia, hr;
    int tops[4];
    mgr->GetHistoData(sys, map, dia, hr, tops[0], tops[1], tops[2], tops[3]);
    std::vector<SPointData> points[4];
    SPointInfoValue values;
    mgr->GetPointData(points[0], points[1], points[2], points[3], values);
    int count = 0;
    mgr->GetWaveReportPageCnt(20, count);
    mgr->GetMeasureDataPageCnt(20, count);
    mgr->GetStdDevPageCnt(20, count);
    mgr->AbpOscilloDiff();
    mgr->CalcDev();
    mgr->CalcStatistics();
    mgr->CalcSummary();
    mgr->GetDiffReportPageCnt(20, count);
    return 0;
}
