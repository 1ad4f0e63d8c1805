// The template classification runner.
#include <HolterEngine/HolterTemplateAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/BeatClassifyBlock.h>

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
    // Samples in one lead, so the second lead starts at samples + perLead.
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
    // The last four arrays report merges: at index f, oldClass holds the class to be renumbered on
    // that lead and newClass its replacement. An oldClass of -1 means no merge at that beat.
    int32_t* oldClass1;
    int32_t* oldClass2;
    int32_t* newClass1;
    int32_t* newClass2;
};

// The engine runner's sink: a merge renumbers the beats already written under the lead and
// class (they stay filed under the old class); each beat is found by its own R position.
class TemplateAnalyseSink : public holter_engine::BeatClassifySink {
public:
    TemplateAnalyseSink(CHolterMapData<tagDecResult>* beats,
                        std::map<int, std::map<int, std::vector<tagDecResult*>>>& index)
        : m_beats(beats), m_index(index)
    {
    }
    // Both lookups use find rather than operator[], so a merge of a class that has no beats yet
    // adds no empty entries to the index.
    void MergeSubTemplate(int channel, int away, int into) override
    {
        auto byLead = m_index.find(channel);
        if (byLead == m_index.end())
            return;
        auto filed = byLead->second.find(away);
        if (filed == byLead->second.end())
            return;
        for (tagDecResult* beat : filed->second)
            beat->SubTemplate = into;
    }
    // Writes the classifier's answer into the stored beat and files the beat for later merges. A
    // position with no beat in the map is ignored. The index keeps the raw pointer from FindKey,
    // so the beat map must not be rebuilt while the index is in use.
    void ClassifyBeat(int r, int type, int subTemplate, int prematurity, int channel) override
    {
        tagDecResult* beat = nullptr;
        if (m_beats == nullptr || !m_beats->FindKey(r, &beat) || beat == nullptr)
            return;
        beat->TemplateType = type;
        beat->SubTemplate = subTemplate;
        beat->Prematurity = prematurity;
        beat->Channel = static_cast<uint8_t>(channel);
        m_index[beat->Channel][beat->SubTemplate].push_back(beat);
    }

private:
    CHolterMapData<tagDecResult>* m_beats;
    std::map<int, std::map<int, std::vector<tagDecResult*>>>& m_index;
};

}  // namespace

namespace holter_engine {

struct BeatClassifyBlocks::State {
    State(holter_alg::BeatClassifyFn fn, const std::string& path, const BeatClassifySettings& s)
        : classify(fn), settings(s), file(path, s.channels)
    {
        // The first four arrays start at 0 and the four merge arrays at -1, the value Classify
        // reads as no merge.
        for (int k = 0; k < 8; ++k)
            arrays[k].fill(k < 4 ? 0 : -1);
        // The result record points into this object's own arrays. A copied or moved State would
        // still refer to the old arrays, which is why it lives behind a unique_ptr and stays at
        // one address.
        result = {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data(),
                  arrays[4].data(), arrays[5].data(), arrays[6].data(), arrays[7].data()};
        // Decimation is used as a divisor in Classify, so it must be at least 1.
        settings.decimation = std::max(settings.decimation, 1);
    }
    holter_alg::BeatClassifyFn classify;
    BeatClassifySettings settings;
    RecordingFrames file;
    // One slot more than a block of new beats, for the context beat carried over from the block
    // before.
    std::array<std::array<int32_t, kBlockBeats + 1>, 8> arrays{};
    std::array<int32_t, kBlockBeats + 1> r{};
    SBeatClassifyResult result{};
    SBeatClassifyParam param;
    std::vector<int16_t> frames;
    std::vector<int16_t> leads;
    std::array<int16_t, 2> initSamples{};
};

BeatClassifyBlocks::BeatClassifyBlocks(holter_alg::BeatClassifyFn classify, const std::string& path,
                                       const BeatClassifySettings& settings)
    : m_state(std::make_unique<State>(classify, path, settings))
{
}

BeatClassifyBlocks::~BeatClassifyBlocks() = default;

bool BeatClassifyBlocks::IsOpen() const { return m_state->file.IsOpen(); }

// Makes the one call with firstCall set to 1; Classify passes 0 from then on. It belongs before
// the first block, and it hands over no beats and takes no results.
void BeatClassifyBlocks::Initialise()
{
    State& state = *m_state;
    if (state.classify == nullptr)
        return;
    SBeatClassifyParam first;
    first.samples = state.initSamples.data();  // a dummy buffer: no samples are read
    first.rate = state.settings.workRate;
    first.r = state.r.data();
    first.adGain = state.settings.adGain;
    first.firstCall = 1;
    first.supAhead = state.settings.supAhead;
    state.classify(&state.result, &first);
}

// Classifies one block. Positions are R positions in recording samples, in ascending order, and
// only the beats from..to-1 reach the sink; earlier ones merely give context. Example with a
// sample rate of 256 and decimation 2: R at 1000 and 1200 give a window from 744 of 712 samples,
// 356 per lead after averaging, and block positions 128 and 228.
void BeatClassifyBlocks::Classify(const std::vector<int>& positions, int from, int to, BeatClassifySink& sink)
{
    State& state = *m_state;
    const BeatClassifySettings& s = state.settings;
    // Positions beyond kBlockBeats + 1 are left out, because r and the result arrays have no room
    // for more.
    const int count = std::min(static_cast<int>(positions.size()), kBlockBeats + 1);
    if (state.classify == nullptr || count == 0)
        return;
    const int D = s.decimation;
    // The window opens one second before the first R. For a beat within the first second this is
    // negative unless windowFromZero clamps it; the R positions are taken relative to w, so they
    // fit either way.
    int64_t w = static_cast<int64_t>(positions.front()) - s.sampleRate;
    if (s.windowFromZero)
        w = std::max<int64_t>(0, w);
    const int64_t length = positions[static_cast<size_t>(count - 1)] - w + s.sampleRate;
    state.file.Read(w, length, state.frames);
    const int channels = state.file.Channels();
    const int64_t perLead = length / D;
    // Both leads start as zeros, so a lead whose channel is out of range reaches the classifier as
    // a flat line instead of shifting the layout.
    state.leads.assign(static_cast<size_t>(perLead * 2), 0);
    const int leadChannels[2] = {s.channel1, s.channel2};
    for (int lead = 0; lead < 2; ++lead) {
        const int channel = leadChannels[lead];
        if (channel < 0 || channel >= channels)
            continue;
        // Each output sample is the mean of D neighbouring frames of one channel, picked out of
        // the interleaved data. The division truncates toward zero: 10 and 13 give 11. A mean of
        // 16-bit values fits 16 bits again, so the cast loses nothing.
        for (int64_t k = 0; k < perLead; ++k) {
            int64_t sum = 0;
            for (int j = 0; j < D; ++j)
                sum += state.frames[static_cast<size_t>((k * D + j) * channels + channel)];
            state.leads[static_cast<size_t>(lead * perLead + k)] = static_cast<int16_t>(sum / D);
        }
    }
    for (int j = 0; j < count; ++j)
        state.r[static_cast<size_t>(j)] = static_cast<int32_t>((positions[static_cast<size_t>(j)] - w) / D);

    // The pointers are set anew for each block, since the assign above may have moved the lead
    // buffer.
    state.param.samples = state.leads.data();
    state.param.perLead = static_cast<int32_t>(perLead);
    state.param.leads = 2;
    state.param.rate = s.workRate;
    state.param.r = state.r.data();
    state.param.beats = count;
    state.param.adGain = s.adGain;
    state.param.firstCall = 0;
    state.param.supAhead = s.supAhead;
    state.classify(&state.result, &state.param);

    const SBeatClassifyResult& res = state.result;
    // When both leads are the same channel, only the first lead's merges are passed on; otherwise
    // that channel would be renumbered twice.
    const int leadCount = s.channel1 == s.channel2 ? 1 : 2;
    for (int f = std::max(from, 0); f < std::min(to, count); ++f) {
        // Merges go out before the beat itself, so they reach only beats filed earlier. In the
        // other order a beat just given the class being merged away would be renumbered too.
        for (int lead = 0; lead < leadCount; ++lead) {
            const int away = lead == 0 ? res.oldClass1[f] : res.oldClass2[f];
            if (away != -1)
                sink.MergeSubTemplate(leadChannels[lead], away, lead == 0 ? res.newClass1[f] : res.newClass2[f]);
        }
        // Class 25 is passed on as 0, the number that the template statistics keep apart from the
        // ranked classes. A nonzero lead selector picks the second channel.
        sink.ClassifyBeat(positions[static_cast<size_t>(f)], res.type[f], res.subClass[f] == 25 ? 0 : res.subClass[f],
                          res.prematurity[f], res.leadSelector[f] != 0 ? s.channel2 : s.channel1);
    }
}

}  // namespace holter_engine

CHolterTemplateAnalyse::CHolterTemplateAnalyse()
{
    m_pfnClassify = BindAlgorithm<ClassifyFn>(holter_alg::kBeatClassify);
}

CHolterTemplateAnalyse::~CHolterTemplateAnalyse() = default;

void CHolterTemplateAnalyse::InitParam()
{
    GetParamter();
    // The default-constructed settings apply when there is no settings object.
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgArrhythmia(arrhythmia);
    m_nSupAhead = arrhythmia.SupAhead;
    m_pDataManager = CHolterDataManager::GetInstance();
    m_pQRSRst = m_pDataManager->GetQrsRst();
    // This rate also sets the decimation in Analyse: at 128, a recording of 256 samples per second
    // is averaged in pairs.
    m_nWorkRate = m_nRecorderType == 4 ? 250 : 128;
}

long CHolterTemplateAnalyse::Analyse()
{
    // The index holds pointers to beats of an earlier run, which may be gone by now.
    m_classIndex.clear();
    const int beats = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    if (beats == 0) {
        ReportFinished();
        return 0;
    }
    holter_engine::BeatClassifySettings settings;
    settings.sampleRate = m_nSampleRate;
    settings.workRate = m_nWorkRate;
    settings.decimation = m_nWorkRate > 0 ? std::max(m_nSampleRate / m_nWorkRate, 1) : 1;
    settings.channels = m_nLeadType;
    settings.channel1 = m_nChannel1;
    settings.channel2 = m_nChannel2;
    settings.adGain = m_nADGain;
    settings.supAhead = m_nSupAhead;
    holter_engine::BeatClassifyBlocks blocks(m_pfnClassify, m_strFilePath, settings);
    blocks.Initialise();
    TemplateAnalyseSink sink(m_pQRSRst, m_classIndex);

    std::vector<int> positions;
    positions.reserve(kBlockBeats + 1);
    // Number of leading positions that were already classified: 0 for the first block, 1
    // afterwards. It is passed as the start index, so the carried beat is not delivered to the
    // sink a second time.
    int context = 0;
    for (int m = 0; m < beats; ++m) {
        int key = 0;
        if (!m_pQRSRst->GetAt(m, &key, nullptr))
            break;
        positions.push_back(key);
        // Keep collecting until kBlockBeats new beats are there or the list ends. The context beat
        // is not counted, so later blocks hold one position more than the first.
        if (static_cast<int>(positions.size()) - context < kBlockBeats && m != beats - 1)
            continue;
        // Without the classifier the beats stay as the detection left them.
        blocks.Classify(positions, context, static_cast<int>(positions.size()), sink);
        ReportProgress((m + 1) * 100 / beats);
        // The last beat of a block opens the next one as its rhythm context.
        const int last = positions.back();
        positions.assign(1, last);
        context = 1;
    }
    ReportFinished();
    return 0;
}
