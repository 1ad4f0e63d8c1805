// The pacing runner.
#include <HolterEngine/HolterPaceAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterEngine/DiaryFile.h>
#include "OpenCase.h"
#include <HolterEngine/PaceFile.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <VelmoraZip/Pacing.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// A kind is added to this base to form the stored event type, so the order of the pace kinds is
// part of the stored format.
constexpr int kPaceEventBase = 60;  // + the pacing kind: 60 unassigned, 61 AP, 62 VP, 63 AVP

// rate x 60 / RR rounded up; 0 for an RR that is no interval.
int HeartRateOf(int sampleRate, int rr)
{
    if (rr <= 0 || sampleRate <= 0)
        return 0;
    // The product is 64-bit so that a high rate cannot overflow, and adding rr - 1 rounds up: at
    // 250 Hz with an RR of 210, (15000 + 209) / 210 gives 72, where plain division gives 71.
    const int64_t beats = int64_t{sampleRate} * 60;
    return static_cast<int>((beats + rr - 1) / rr);
}

}  // namespace

CHolterPaceAnalyse::CHolterPaceAnalyse()
{
    m_pPaceClass = BindAlgorithm<PaceClassFn>(holter_alg::kHPaceClass);
}

CHolterPaceAnalyse::~CHolterPaceAnalyse() = default;

// Fetches the store's lists that Analyse needs. Analyse does not call this itself and returns 1
// when one of the pointers is still null.
void CHolterPaceAnalyse::InitParam()
{
    GetParamter();
    if (CHolterDataManager* store = CHolterDataManager::GetInstance()) {
        m_pQRSRst = store->GetQrsRst();
        m_pPacePos = store->GetPacePos();
        m_pPaceRst = store->GetPaceEventRst();
    }
    SCfgAna analysis;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(analysis);
    m_maxHrThreshold = analysis.MaxHrThreshold;
}

// Refills the store's spike list from the pace file. The list is cleared before reading, so a file
// that yields nothing leaves it empty, and Analyse then stops early.
void CHolterPaceAnalyse::ReadPacePos()
{
    if (m_pPacePos == nullptr)
        return;
    m_pPacePos->Clear();
    holter_engine::SOpenCaseFacts facts;
    holter_engine::GetOpenCaseFacts(facts);
    CHolterVectorData<int> read;
    holter_engine::ReadPaceFile(holter_engine::PaceFilePath(m_strFilePath, facts.DayCount), facts.DayCount,
                                facts.AnalysisDay, m_nSampleRate, read);
    if (read.IsEmpty())
        return;
    SFilterCfg filter;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetFilterCfg(filter);
    const int64_t shift = holter_engine::HighPassShift(filter.HighPassFilter, m_nSampleRate);
    int* position = nullptr;
    for (int i = 0; read.GetAt(i, nullptr, &position); ++i) {
        // The sum is 64-bit and capped at INT_MAX, so a very late spike saturates instead of
        // wrapping to a negative position.
        const int shifted = static_cast<int>(std::min<int64_t>(*position + shift, INT_MAX));
        m_pPacePos->Add(shifted);
    }
}

// Copies spikes and beats into plain vectors, has them classified, then retypes paced beats and
// files one event per classified beat. Returns 0 after a full pass, and 1 when a list is missing
// or there are no spikes.
long CHolterPaceAnalyse::Analyse()
{
    if (m_pQRSRst == nullptr || m_pPacePos == nullptr || m_pPaceRst == nullptr)
        return 1;
    ReadPacePos();
    const int count = m_pPacePos->GetSize();
    if (count == 0) {
        ReportFinished();
        return 1;
    }
    m_pPaceRst->Clear();

    std::vector<int32_t> spikes;
    spikes.reserve(static_cast<size_t>(count));
    int* position = nullptr;
    for (int i = 0; m_pPacePos->GetAt(i, nullptr, &position); ++i)
        spikes.push_back(*position);
    ReportProgress(10);
    std::vector<int32_t> beats;
    beats.reserve(static_cast<size_t>(m_pQRSRst->GetSize()));
    tagDecResult* beat = nullptr;
    for (int i = 0; m_pQRSRst->GetAt(i, nullptr, &beat); ++i)
        beats.push_back(beat->R);
    ReportProgress(20);

    // Both vectors are moved into the call, so they must not be used after it.
    const std::vector<PaceClassItem> items =
        holter_engine::ClassifyPaceSpikes(m_pPaceClass, std::move(spikes), std::move(beats), m_nSampleRate);

    int reported = 20;
    for (size_t i = 0; i < items.size(); ++i) {
        const PaceClassItem& item = items[i];
        // The range test comes first because Kind later indexes kPacedTypes. An item whose
        // position matches no beat is skipped but still counts towards progress.
        if (item.Kind >= kPaceSpikeWithoutBeat && item.Kind <= kPaceDual && m_pQRSRst->FindKey(item.BeatPos, &beat)) {
            SPVCEvent event;
            event.Type = kPaceEventBase + item.Kind;
            event.Begin = item.BeatPos;
            event.End = item.BeatPos;
            event.HeartRate = HeartRateOf(m_nSampleRate, beat->RR);
            event.Extra = 0;
            bool make = true;
            if (item.Kind == kPaceSpikeWithoutBeat) {
                // The beat keeps its type; the rate is held to the analysis ceiling.
                make = item.BeatPos != 0;
                event.HeartRate = std::min(event.HeartRate, m_maxHrThreshold);
            } else {
                // Indexed by Kind itself: kind 2 gives TEMPLATE_VP here and event type 62 above.
                static constexpr int kPacedTypes[] = {0, TEMPLATE_AP, TEMPLATE_VP, TEMPLATE_AVP};
                beat->TemplateType = kPacedTypes[item.Kind];
            }
            if (make)
                m_pPaceRst->AddKey(item.BeatPos, event);  // a second event of one beat is dropped
        }
        // Runs from 20 to 100: with 400 items, the 100th gives 20 + 100 * 80 / 400 = 40. Only a
        // changed value is reported, which spares the callback one call per item.
        const int percent = 20 + static_cast<int>((static_cast<int64_t>(i) + 1) * 80 / static_cast<int64_t>(items.size()));
        if (percent != reported)
            ReportProgress(reported = percent);
    }
    ReportFinished();
    return 0;
}
