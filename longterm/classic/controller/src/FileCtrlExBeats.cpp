// Beat lookup of the older data controller: the engine's lookups (HolterEngine/BeatLookups.h)
// over the controller's own beat map, each under the beat lock for its whole run, with the older
// build's differences: the class filter is always on, artefacts are class 8, the rate is the wave
// description's, and a position of 0 or less still finds the first beat.
#include "FileCtrlExState.h"

#include <HolterEngine/BeatLookups.h>

bool CFileCtrlEx::FindResult(classic::tagDecResult& out, int r)
{
    CAutoLock lock(d->m_csDecResult);
    return holter_engine::CopyBeatAt(d->m_mapDecResult, out, r);
}

bool CFileCtrlEx::FindResult(classic::tagDecResult& out, classic::BeatMap& beats, int r)
{
    CAutoLock lock(d->m_csDecResult);
    return holter_engine::CopyBeatAt(beats, out, r);
}

classic::tagDecResult CFileCtrlEx::GetDecResult(int r)
{
    classic::tagDecResult beat;
    FindResult(beat, r);
    return beat;
}

bool CFileCtrlEx::GetPreResult(classic::tagDecResult& out, int r)
{
    CAutoLock lock(d->m_csDecResult);
    return holter_engine::NeighbourBeat(d->m_mapDecResult, out, r, true, false);
}

bool CFileCtrlEx::GetNextResult(classic::tagDecResult& out, int r)
{
    CAutoLock lock(d->m_csDecResult);
    return holter_engine::NeighbourBeat(d->m_mapDecResult, out, r, true, true);
}

void CFileCtrlEx::GetRPos(std::vector<int>& out, int from, int to)
{
    CAutoLock lock(d->m_csDecResult);
    holter_engine::AppendRPositions(d->m_mapDecResult, out, from, to);
}

void CFileCtrlEx::GetRRPeriod(std::vector<int>& out, int from, int to)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    // Under the beat lock, unlike the older build's walk, so that an analysis rewriting the map
    // on a pool thread never hands a page a torn walk.
    CAutoLock lock(d->m_csDecResult);
    holter_engine::CollectRRPeriods(d->m_mapDecResult, out, from, to, wave.SampleRate, classic::TEMPLATE_A);
}

int CFileCtrlEx::GetNearestRPos(int position)
{
    CAutoLock lock(d->m_csDecResult);
    return holter_engine::NearestRPos(d->m_mapDecResult, position, false);
}

unsigned CFileCtrlEx::BinarySearch(const std::vector<classic::SEvent>& events, int begin)
{
    const int found = holter_engine::FindEventByBegin(
        static_cast<int>(events.size()), [&events](int i) { return events[static_cast<size_t>(i)].Begin; }, begin);
    return static_cast<unsigned>(found);
}
