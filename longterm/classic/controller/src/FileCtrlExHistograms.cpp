// RR intervals, RR colours, AF and histograms of the older data controller: the engine's RR
// statistics (HolterEngine/RRStatistics.h) over the controller's beat map and AF episodes, with
// the older build's artefact class (8), the wave description's rate and the controller's begin
// time. The older build walked the beat map without a lock; here each walk holds the beat lock,
// so a page asking while an analysis rewrites the map on a pool thread waits instead of reading a
// map being changed.
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterEngine/RRStatistics.h>

namespace {

int HistogramsRate(const CFileCtrlEx& controller)
{
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    return wave.SampleRate;
}

}  // namespace

void CFileCtrlEx::CalcRR(std::map<int, std::vector<int>>& out, int offset, int width)
{
    const int rate = HistogramsRate(*this);
    CAutoLock lock(d->m_csDecResult);
    holter_engine::RRHistogram(d->m_mapDecResult, out, offset, width, rate, classic::TEMPLATE_A);
}

void CFileCtrlEx::CalcHistoInterval(int previousType, int type, std::map<int, std::vector<int>>& out, int offset,
                                    int width)
{
    const int rate = HistogramsRate(*this);
    CAutoLock lock(d->m_csDecResult);
    holter_engine::RRPairHistogram(d->m_mapDecResult, previousType, type, out, offset, width, rate,
                                   classic::TEMPLATE_A);
}

void CFileCtrlEx::CalcAdvenceVS(std::map<int, std::vector<int>>& out, int offset, int width,
                                classic::ETemplateType type)
{
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    CAutoLock lock(d->m_csDecResult);
    holter_engine::PrematurityHistogram(d->m_mapDecResult, out, offset, width, type, arrhythmia.SupAhead);
}

void CFileCtrlEx::CalcRRColor(std::map<int, std::map<int, int>>& out, int minutes, int width)
{
    const int rate = HistogramsRate(*this);
    CVelmoraDateTime begin;
    GetBeginTime(begin);
    CAutoLock lock(d->m_csDecResult);
    holter_engine::RRColourMap(d->m_mapDecResult, out, minutes, width, rate, begin, classic::TEMPLATE_A);
}

void CFileCtrlEx::CalcAFTime(std::map<int, int>& perMinute, int& totalSeconds, int& episodes)
{
    const int rate = HistogramsRate(*this);
    CAutoLock lock(d->m_csAFResult);
    holter_engine::AFTimePerMinute(d->m_mapAFResult, perMinute, totalSeconds, episodes, rate);
}

void CFileCtrlEx::GetAFResult(std::map<int, classic::SEvent>& out)
{
    CAutoLock lock(d->m_csAFResult);
    out = d->m_mapAFResult;
}

bool CFileCtrlEx::SetAFResult(const std::map<int, classic::SEvent>& episodes)
{
    {
        CAutoLock lock(d->m_csAFResult);
        d->m_mapAFResult = episodes;
    }
    for (const int window : {2, 3, 5, 11})
        d->m_nWndState[window].store(1);
    d->m_nAnalysisState[1].store(1);
    return true;
}
