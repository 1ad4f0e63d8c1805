// The template classification runner.
#include <HolterEngine/HolterTemplateAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>

#include "RecordingFrames.h"

#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace {

// The classifier's parameter record (nine words).
struct SBeatClassifyParam {
    int16_t* samples = nullptr;  // lead-major: all of the first lead, then all of the second
    int32_t perLead = 0;
    int32_t leads = 2;
    int32_t rate = 128;
    int32_t* r = nullptr;        // R positions in block samples at the classification rate
    int32_t beats = 0;
    int32_t adGain = 328;
    int32_t firstCall = 0;
    int32_t supAhead = 20;
};

// The classifier's result record: eight arrays indexed like the R positions.
struct SBeatClassifyResult {
    int32_t* type;
    int32_t* subClass;
    int32_t* prematurity;
    int32_t* leadSelector;
    int32_t* oldClass1;
    int32_t* oldClass2;
    int32_t* newClass1;
    int32_t* newClass2;
};

}  // namespace

class BlockState {
public:
    BlockState()
    {
        for (int k = 0; k < 8; ++k)
            arrays[k].fill(k < 4 ? 0 : -1);
        result = {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data(),
                  arrays[4].data(), arrays[5].data(), arrays[6].data(), arrays[7].data()};
    }
    std::array<std::array<int32_t, CHolterTemplateAnalyse::kBlockBeats + 1>, 8> arrays{};
    std::array<int32_t, CHolterTemplateAnalyse::kBlockBeats + 1> r{};
    SBeatClassifyResult result{};
    SBeatClassifyParam param;
    std::vector<int16_t> frames;
    std::vector<int16_t> leads;
    holter_engine::RecordingFrames* file = nullptr;
    int decimation = 1;
};

CHolterTemplateAnalyse::CHolterTemplateAnalyse()
{
    m_pfnClassify = BindAlgorithm<ClassifyFn>(holter_alg::kBeatClassify);
}

CHolterTemplateAnalyse::~CHolterTemplateAnalyse() = default;

void CHolterTemplateAnalyse::InitParam()
{
    GetParamter();
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgArrhythmia(arrhythmia);
    m_nSupAhead = arrhythmia.SupAhead;
    m_pDataManager = CHolterDataManager::GetInstance();
    m_pQRSRst = m_pDataManager->GetQrsRst();
    m_nWorkRate = m_nRecorderType == 4 ? 250 : 128;
}

// Classifies the beats at `positions` (recording samples, ascending); the first contextBeats
// of them were written by the previous block and only give the classifier their rhythm.
void CHolterTemplateAnalyse::ProcessBlock(std::vector<int>& positions, int contextBeats, BlockState& state)
{
    const int count = static_cast<int>(positions.size());
    const int D = state.decimation;
    const int64_t w = std::max<int64_t>(0, static_cast<int64_t>(positions.front()) - m_nSampleRate);
    const int64_t length = positions.back() - w + m_nSampleRate;
    state.file->Read(w, length, state.frames);
    const int channels = state.file->Channels();
    const int64_t perLead = length / D;
    state.leads.assign(static_cast<size_t>(perLead * 2), 0);
    const int leadChannels[2] = {m_nChannel1, m_nChannel2};
    for (int lead = 0; lead < 2; ++lead) {
        const int channel = leadChannels[lead];
        if (channel < 0 || channel >= channels)
            continue;
        for (int64_t k = 0; k < perLead; ++k) {
            int64_t sum = 0;
            for (int j = 0; j < D; ++j)
                sum += state.frames[static_cast<size_t>((k * D + j) * channels + channel)];
            state.leads[static_cast<size_t>(lead * perLead + k)] = static_cast<int16_t>(sum / D);
        }
    }
    for (int j = 0; j < count; ++j)
        state.r[j] = static_cast<int32_t>((positions[j] - w) / D);

    state.param.samples = state.leads.data();
    state.param.perLead = static_cast<int32_t>(perLead);
    state.param.leads = 2;
    state.param.rate = m_nWorkRate;
    state.param.r = state.r.data();
    state.param.beats = count;
    state.param.adGain = m_nADGain;
    state.param.firstCall = 0;
    state.param.supAhead = m_nSupAhead;
    m_pfnClassify(&state.result, &state.param);

    const SBeatClassifyResult& res = state.result;
    for (int f = contextBeats; f < count; ++f) {
        if (res.oldClass1[f] != -1 || res.oldClass2[f] != -1) {
            const int leadCount = m_nChannel1 == m_nChannel2 ? 1 : 2;
            for (int lead = 0; lead < leadCount; ++lead) {
                const int oldClass = lead == 0 ? res.oldClass1[f] : res.oldClass2[f];
                const int newClass = lead == 0 ? res.newClass1[f] : res.newClass2[f];
                auto byLead = m_classIndex.find(leadChannels[lead]);
                if (byLead == m_classIndex.end())
                    continue;
                auto filed = byLead->second.find(oldClass);
                if (filed == byLead->second.end())
                    continue;
                for (tagDecResult* beat : filed->second)
                    beat->SubTemplate = newClass;
            }
        }
        // Every beat is found by its own R position, whatever the decimation.
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->FindKey(positions[f], &beat) || beat == nullptr)
            continue;
        beat->TemplateType = res.type[f];
        beat->SubTemplate = res.subClass[f] == 25 ? 0 : res.subClass[f];
        beat->Prematurity = res.prematurity[f];
        beat->Channel = static_cast<uint8_t>(res.leadSelector[f] != 0 ? m_nChannel2 : m_nChannel1);
        m_classIndex[beat->Channel][beat->SubTemplate].push_back(beat);
    }
}

long CHolterTemplateAnalyse::Analyse()
{
    m_classIndex.clear();
    const int beats = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    if (beats == 0) {
        ReportFinished();
        return 0;
    }
    auto state = std::make_unique<BlockState>();
    state->decimation = m_nWorkRate > 0 ? std::max(m_nSampleRate / m_nWorkRate, 1) : 1;
    if (m_pfnClassify != nullptr) {
        SBeatClassifyParam first;
        first.rate = m_nWorkRate;
        first.r = state->r.data();
        first.adGain = m_nADGain;
        first.firstCall = 1;
        first.supAhead = m_nSupAhead;
        m_pfnClassify(&state->result, &first);
    }

    holter_engine::RecordingFrames file(m_strFilePath, m_nLeadType);
    state->file = &file;
    std::vector<int> positions;
    positions.reserve(kBlockBeats + 1);
    int context = 0;
    for (int m = 0; m < beats; ++m) {
        int key = 0;
        if (!m_pQRSRst->GetAt(m, &key, nullptr))
            break;
        positions.push_back(key);
        if (static_cast<int>(positions.size()) - context < kBlockBeats && m != beats - 1)
            continue;
        // Without the classifier the beats stay as the detection left them.
        if (m_pfnClassify != nullptr)
            ProcessBlock(positions, context, *state);
        ReportProgress((m + 1) * 100 / beats);
        // The last beat of a block opens the next one as its rhythm context.
        const int last = positions.back();
        positions.assign(1, last);
        context = 1;
    }
    ReportFinished();
    return 0;
}
