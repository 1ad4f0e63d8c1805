// What the readers of a case's side files (pace file, diary file) need of the open case: the
// recording's path, its sample rate, the number of recording days and the analysed day.
#pragma once

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>

#include <string>

namespace classic_case {

struct CaseDay {
    std::string path;
    int rate = 0;
    int days = 1;
    int day = 1;
};

inline CaseDay CaseDayOf(const CFileCtrlEx& controller)
{
    CaseDay out;
    controller.GetDataFilePath(out.path);
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    out.rate = wave.SampleRate;
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        out.days = open->GetRecordDayCounts();
        out.day = open->GetCurrentAnalyDay();
    }
    return out;
}

}  // namespace classic_case
