// The open case as the engine sees it: the process's one open case of the case library.
#include "OpenCase.h"

#include <HolterCases/PatientManager.h>

namespace holter_engine {

bool GetOpenCaseFacts(SOpenCaseFacts& facts)
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    if (open == nullptr)
        return false;
    open->GetRecordInfo(facts.Record);
    open->GetWaveInfo(facts.Wave);
    facts.DayCount = open->GetRecordDayCounts();
    facts.AnalysisDay = open->GetCurrentAnalyDay();
    return true;
}

}  // namespace holter_engine
