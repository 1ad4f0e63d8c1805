// Shared by the HRV tests: a case opened at a chosen clock time and rate, beats laid out from
// letters or counts, and the day window of the HRV settings.
#pragma once

#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

#include "ScriptedLibrary.h"

#include <cstdint>
#include <string>

namespace enginetest {

inline constexpr int64_t kHour = 3600000;

// Opens a case recorded at `rate` that begins at `msOfDay` of some day.
inline void OpenHrvCase(int rate, int64_t msOfDay, int timeLength = 86400)
{
    SDiagnosisInfo info;
    info.Record.SampleRate = rate;
    info.Record.LeadType = 3;
    info.Record.ADGain = 200;
    info.Record.TimeLenth = timeLength;
    info.Record.BeginRecordTime = (int64_t{45000} << 32) + msOfDay;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CPatientManager::GetPatientInInstance()->SetRecordInfo(info.Record);
}

inline void CloseHrvCase()
{
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
    CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
}

inline void SetDayWindow(int32_t begin, int32_t end)
{
    SCfgHRV settings;
    settings.BeginTime = begin;
    settings.EndTime = end;
    CEnvSingleton::Instance()->SetCfgHRV(settings);
}

inline int TypeOf(char kind)
{
    return kind == 'V' ? TEMPLATE_V : kind == 'S' ? TEMPLATE_S : kind == 'X' ? TEMPLATE_X : TEMPLATE_N;
}

inline void AddBeat(int r, int rr, int type)
{
    tagDecResult beat;
    beat.R = r;
    beat.RR = rr;
    beat.TemplateType = type;
    Beats()->AddKey(r, beat);
}

// `count` normal beats `rr` samples apart, the first at `first`; returns the last R.
inline int AddNormalBeats(int first, int count, int rr)
{
    int r = first;
    for (int i = 0; i < count; ++i, r += rr)
        AddBeat(r, rr, TEMPLATE_N);
    return r - rr;
}

}  // namespace enginetest
