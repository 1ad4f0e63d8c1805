// Test steps shared by the older module's tests on the day-long recording: hand the case the
// review kit opened to the data controller as the entry object does before its full run.
#pragma once

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

// Gives the controller the open case's wave set-up, data file and begin time; returns the case's
// diagnosis record and leaves the wave set-up in `wave`.
inline SDiagnosisInfo GiveOpenCaseToController(SWaveInfo& wave)
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetWaveInfo(wave);
    controller->SetWavePath(info.Record.DataFilePath);
    controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
    return info;
}
