// Analysis settings shared by the long-term real-data tests: leads I and II over the whole
// recording. Header only; the including target links HolterBase.
#pragma once

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>

namespace holtertest {

inline void AnalyseWholeRecordingOnLeadsIAndII()
{
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    analysis.Channel1 = WAVE_I;
    analysis.Channel2 = WAVE_II;
    analysis.BeginSample = -1;
    analysis.EndSample = -1;
    CEnvSingleton::Instance()->SetCfgAna(analysis);
}

}  // namespace holtertest
