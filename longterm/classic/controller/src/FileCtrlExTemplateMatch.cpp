// Template matching of the older data controller: the engine's matcher call
// (HolterEngine/TemplateMatch.h) over the controller's recording and beat leads, with the older
// windows and thresholds.
#include "FileCtrlExState.h"

#include <HolterEngine/TemplateMatch.h>


namespace {

// The lead of the beat at r in the beat map, 0 when there is none.
int TemplateMatchBeatLead(CCriticalSection& lock, const classic::BeatMap& beats, int r)
{
    CAutoLock held(lock);
    const auto beat = beats.find(r);
    return beat != beats.end() ? beat->second.Channel : 0;
}

}  // namespace

void CFileCtrlEx::TemplateMatch(EWaveType lead, int templateR, const std::vector<int>& positions,
                                std::vector<int>& scores)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    const int pre = static_cast<int>(wave.SampleRate * 0.6);
    holter_engine::MatchBeatsToTemplate(d->m_alg.beatReClassify, d->m_strWavePath, wave.LeadType, wave.SampleRate, pre,
                                        85, scores, templateR, positions, [lead](int) { return static_cast<int>(lead); });
}

void CFileCtrlEx::TemplateMatch(int templateR, const std::vector<int>& positions, std::vector<int>& scores)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    const int pre = wave.SampleRate * 600 / 1000;
    Impl& state = *d;
    holter_engine::MatchBeatsToTemplate(d->m_alg.beatReClassify, d->m_strWavePath, wave.LeadType, wave.SampleRate, pre,
                                        95, scores, templateR, positions, [&state](int r) {
                                            return TemplateMatchBeatLead(state.m_csDecResult, state.m_mapDecResult, r);
                                        });
}
