// Beat detection of the older data controller: the engine's streaming detection
// (HolterEngine/StreamingDetection.h) driven into the controller's beat map, with the older
// build's block length, progress and settings.
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/StreamingDetection.h>

namespace {

// The rate of the pairs handed to the streaming detector.
constexpr int kDetectionWorkRate = 128;
// The beats after which the pre-analysis stops (at the end of the chunk that reaches them).
constexpr int kPartWaveBeats = 100;

// An analysis lead the recording does not have is read as `fallback` (0 for the first lead, 1
// for the second; 0 again on a one-channel recording).
int DetectionLead(int lead, int fallback, int channels)
{
    if (lead >= 0 && lead < channels)
        return lead;
    return fallback < channels ? fallback : 0;
}

}  // namespace

void CFileCtrlEx::Impl::StreamBeats(CFileCtrlEx& controller, int droppedDetections,
                                    const std::function<bool(int64_t framesRead, uint64_t fileBytes)>& onChunk)
{
    SWaveInfo wave;
    controller.GetWaveInfo(wave);
    classic::SCfgAna analysis;
    classic::GetCfgAna(analysis);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();

    // Pacing blanking: pacing analysis on in the settings and for the case, and pulses read.
    SCfgPace pace;
    CEnvSingleton::Instance()->GetCfgPace(pace);
    std::vector<int> pulses;
    if (pace.OpenQbAlys != 0 && open != nullptr && open->GetPaceSwitch() != 0 && controller.ReadPacePos() == 1) {
        CAutoLock lock(m_csPaceEvent);
        pulses = m_vecPacePos;
    }

    // The recording lock first, then the beat lock, for the whole detection.
    CAutoLock recording(m_csWaveFile);
    CAutoLock beats(m_csDecResult);
    m_mapDecResult.clear();
    m_nPartRateDivisor = kDetectionWorkRate;
    const int rate = wave.SampleRate;
    const int channels = std::max(wave.LeadType, 1);
    SQrsDetParam detector =
        holter_engine::StreamingDetectorRecord(open != nullptr ? open->GetADGain() : 0, kDetectionWorkRate);
    if (m_alg.qrsdetHolter != nullptr) {
        int pair[2] = {0, 0};
        m_alg.qrsdetHolter(pair, &detector, 1);
    }
    const bool opened = OpenWaveFile();
    const uint64_t length = m_ullWaveFileLen;
    CloseWaveFile();
    // Below 128 Hz a block would hold no frame: nothing is detected.
    if (opened && rate >= kDetectionWorkRate) {
        holter_engine::StreamingDetection run;
        run.detect = m_alg.qrsdetHolter;
        run.detector = &detector;
        run.path = m_strWavePath;
        run.channels = channels;
        run.channel1 = DetectionLead(analysis.Channel1, 0, channels);
        run.channel2 = DetectionLead(analysis.Channel2, 1, channels);
        run.sampleRate = rate;
        run.decimation = rate / kDetectionWorkRate;
        run.pacePositions = std::move(pulses);
        run.droppedDetections = droppedDetections;
        classic::BeatMap& map = m_mapDecResult;
        holter_engine::StreamDetection(
            run,
            [&map](int r, int rr) {
                map.emplace(r, classic::tagDecResult{r, rr, classic::TEMPLATE_N, 0, 0, 0});
                return true;
            },
            [&onChunk, length](int64_t read, int64_t) { return onChunk(read, length); });
    }
    if (m_alg.freeQrsMemory != nullptr)
        m_alg.freeQrsMemory();
}

int CFileCtrlEx::AnalysisQRS()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    const int channels = std::max(wave.LeadType, 1);
    int reported = 0;
    d->StreamBeats(*this, 2, [this, &reported, channels](int64_t read, uint64_t length) {
        const double bytes = static_cast<double>(read) * channels * 2;
        const int percent = length > 0 ? static_cast<int>(bytes * 100.0 / static_cast<double>(length)) : 0;
        if (percent != reported)
            d->ReportPercent(0, percent / 2);
        reported = percent;
        return true;
    });
    CAutoLock beats(d->m_csDecResult);
    return d->m_mapDecResult.empty() ? 0 : 1;
}

void CFileCtrlEx::AtuoChooseLeads()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock recording(d->m_csWaveFile);
    if (!d->RecordingOpens())
        return;
    holter_engine::ChooseLeadsOverFirstMinutes(d->m_alg.mixdmlstChooseLead, d->m_strWavePath, wave.LeadType,
                                               wave.SampleRate);
}

namespace {

// The combined detector's progress: the percent as kind 0 (through the detector relay).
void DetectionCombinedProgress(SBeatDetProgress* progress)
{
    if (progress == nullptr || progress->percent == nullptr)
        return;
    CFileCtrlEx::SAnalyseProgress relay{progress->percent, static_cast<CFileCtrlEx*>(progress->user)};
    CFileCtrlEx::AnalyseProgressCallBack(&relay);
}

}  // namespace

int CFileCtrlEx::QrsAndTemplateAnalyseV2(bool chooseLeads)
{
    if (chooseLeads)
        AtuoChooseLeads();
    SWaveInfo wave;
    GetWaveInfo(wave);
    ::SCfgAna analysis;
    ::SCfgArrhythmia arrhythmia;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    CEnvSingleton::Instance()->GetCfgArrhythmia(arrhythmia);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();

    CAutoLock recording(d->m_csWaveFile);
    CAutoLock beats(d->m_csDecResult);
    d->m_mapDecResult.clear();
    const int channels = std::max(wave.LeadType, 1);
    holter_engine::CombinedDetection run;
    run.detect = d->m_alg.beatDetAnalyHolterDLL;
    run.path = d->m_strWavePath;
    run.param = holter_engine::DetectionSettings(analysis, arrhythmia, false);
    run.channel1 = DetectionLead(analysis.Channel1, 0, channels);
    run.channel2 = DetectionLead(analysis.Channel2, 1, channels);
    run.sampleRate = wave.SampleRate;
    run.channels = channels;
    run.adGain = open != nullptr ? open->GetADGain() : 200;
    // The whole recording: the detector reads the range, which the older record lacked.
    run.rangeStart = 0;
    run.rangeEnd = -1;
    run.progress = &DetectionCombinedProgress;
    run.user = this;
    SBeatDetItem* items = nullptr;
    const int count = holter_engine::RunCombinedDetection(run, &items);
    const bool found = count > 0 && items != nullptr;
    for (int i = 0; found && i < count; ++i) {
        const SBeatDetItem& item = items[i];
        const int lead = item.word3 != 0 ? run.channel2 : run.channel1;
        d->m_mapDecResult.emplace(item.rPosition,
                                  classic::tagDecResult{item.rPosition, item.rr, item.beatClass, item.templ,
                                                        item.prematurity, static_cast<uint8_t>(lead)});
    }
    if (!found)
        return 0;
    if (d->m_alg.freeQrsMemoryV2 != nullptr)
        d->m_alg.freeQrsMemoryV2();
    if (chooseLeads)
        d->ReportPercent(11, 100);
    return 1;
}

// ---- the quick pre-analysis of a new case ----

void CFileCtrlEx::BeginAnalysisPartData()
{
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::AnsPartThreadProc, this) != 0)
        d->ReportPercent(11, -1);  // the pool does not run: the job's end is reported all the same
}

long CFileCtrlEx::AnsPartThreadProc(void* controller)
{
    if (auto* self = static_cast<CFileCtrlEx*>(controller))
        self->AnalysisPartWaveData();
    return 0;
}

void CFileCtrlEx::AnalysisPartWaveData()
{
    AtuoChooseLeads();
    // The first detections count here; the beats so far are reported after each chunk, and the
    // chunk that reaches 100 is the last. (The older build filled the map without its lock.)
    d->StreamBeats(*this, 0, [this](int64_t, uint64_t) {
        const int found = static_cast<int>(d->m_mapDecResult.size());
        d->ReportPercent(0, found);
        return found < kPartWaveBeats;
    });
    d->ReportPercent(11, 100);
}
