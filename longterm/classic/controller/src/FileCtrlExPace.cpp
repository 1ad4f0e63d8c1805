// Pacing of the older data controller: the engine's pace-file reader (its path rule and day
// windows, without the high-pass shift the engine's runner adds) and its call of the pacing
// classifier, with the older build's rules for what the classifier's answer changes.
#include "FileCtrlExState.h"

#include <HolterCases/PatientManager.h>
#include <HolterEngine/EventHeartRate.h>
#include <HolterEngine/PaceFile.h>

#include <climits>

namespace {

// The older build's heart rate of an event: ceil(rate x 60 / RR) in single precision, 0 without
// an interval.
int PaceEventHeartRate(int sampleRate, int rr)
{
    return holter_engine::HeartRateOfRR(sampleRate, rr, INT_MAX);
}

// The older paced classes of the classifier's codes 1 (atrial), 2 (ventricular), 3 (dual).
constexpr int kPacedClassOfCode[] = {0, classic::TEMPLATE_AP, classic::TEMPLATE_VP, classic::TEMPLATE_AVP};

}  // namespace

int CFileCtrlEx::ReadPacePos()
{
    std::string path;
    GetDataFilePath(path);
    SWaveInfo wave;
    GetWaveInfo(wave);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    const int days = open != nullptr ? open->GetRecordDayCounts() : 1;
    const int day = open != nullptr ? open->GetCurrentAnalyDay() : 1;
    CHolterVectorData<int> read;
    const int result = path.empty() ? 0
                                    : holter_engine::ReadPaceFile(holter_engine::PaceFilePath(path, days), days, day,
                                                                  wave.SampleRate, read);
    CAutoLock lock(d->m_csPaceEvent);
    d->m_vecPacePos.clear();
    int* position = nullptr;
    for (int i = 0; read.GetAt(i, nullptr, &position); ++i)
        d->m_vecPacePos.push_back(*position);
    return result != 0 ? 1 : 0;
}

void CFileCtrlEx::AnalysisPace()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    std::vector<int32_t> spikes;
    {
        CAutoLock lock(d->m_csPaceEvent);
        d->m_mapPaceEvent.clear();
        spikes.assign(d->m_vecPacePos.begin(), d->m_vecPacePos.end());
    }
    if (spikes.empty())
        return;
    std::vector<int32_t> beats;
    {
        CAutoLock lock(d->m_csDecResult);
        beats.reserve(d->m_mapDecResult.size());
        for (const auto& [r, beat] : d->m_mapDecResult)
            beats.push_back(r);
    }
    const std::vector<PaceClassItem> items =
        holter_engine::ClassifyPaceSpikes(d->m_alg.hPaceClass, std::move(spikes), std::move(beats), wave.SampleRate);

    // The beats first, then the events: the two locks are never held together.
    std::map<int, classic::SEvent> failures;
    {
        CAutoLock lock(d->m_csDecResult);
        for (const PaceClassItem& item : items) {
            const auto beat = d->m_mapDecResult.find(item.BeatPos);
            if (item.Kind == kPaceSpikeWithoutBeat && item.BeatPos != 0) {
                classic::SEvent event;
                event.Type = EVENT_PACE_FAILURE;
                event.Begin = item.BeatPos;
                event.End = item.BeatPos;
                const int rr = beat != d->m_mapDecResult.end() ? beat->second.RR : 0;
                event.nHeartRate = PaceEventHeartRate(wave.SampleRate, rr);
                failures.emplace(item.BeatPos, event);  // an event already at R stays
            } else if (item.Kind >= kPaceAtrial && item.Kind <= kPaceDual && beat != d->m_mapDecResult.end()) {
                beat->second.TemplateType = kPacedClassOfCode[item.Kind];
            }
        }
    }
    CAutoLock lock(d->m_csPaceEvent);
    d->m_mapPaceEvent.insert(failures.begin(), failures.end());
}

void CFileCtrlEx::CalcPacePos(std::vector<int>& out, int from, int to)
{
    CAutoLock lock(d->m_csPaceEvent);
    out.clear();
    for (int p : d->m_vecPacePos) {
        if (p > to)
            break;
        if (p > from && p < to)
            out.push_back(p);
    }
}

void CFileCtrlEx::GetPaceRPos(std::vector<int>& out, classic::EEventType type)
{
    CAutoLock lock(d->m_csPaceEvent);
    out.clear();
    for (const auto& [r, event] : d->m_mapPaceEvent) {
        if (event.Type == type)
            out.push_back(r);
    }
}
