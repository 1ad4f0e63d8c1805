// Template classification of the older data controller: the engine's classifier block step
// (HolterEngine/BeatClassifyBlock.h) driven batch by batch into the controller's beat map and work
// index, with the older batch edges; the two template indexes and their renumbering.
#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/BeatClassifyBlock.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace {

// Below this many beats nothing is classified.
constexpr int kTemplatesMinimumBeats = 200;
// The rate of the classifier's samples.
constexpr int kTemplatesWorkRate = 128;
// The sub-template indexes ReClassTemplateBySubCount looks at.
constexpr int kTemplatesLastSubCount = 24;

// An analysis lead the recording does not have is read as `fallback` (as detection reads it).
int TemplatesLead(int lead, int fallback, int channels)
{
    if (lead >= 0 && lead < channels)
        return lead;
    return fallback < channels ? fallback : 0;
}

// The older sink: a merge moves the beats of the sub-template (per lead) into the target one,
// which keeps them; a verdict is written into the beat at its R and files it in the work index.
class TemplatesSink : public holter_engine::BeatClassifySink {
public:
    TemplatesSink(classic::BeatMap& beats, std::map<int, std::map<int, std::vector<classic::tagDecResult*>>>& work)
        : m_beats(beats), m_work(work)
    {
    }
    void MergeSubTemplate(int channel, int away, int into) override
    {
        auto lead = m_work.find(channel);
        if (lead == m_work.end() || away == into)
            return;
        auto filed = lead->second.find(away);
        if (filed == lead->second.end())
            return;
        std::vector<classic::tagDecResult*> moved = std::move(filed->second);
        lead->second.erase(filed);
        std::vector<classic::tagDecResult*>& target = lead->second[into];
        for (classic::tagDecResult* beat : moved) {
            beat->SubTemplate = into;
            target.push_back(beat);
        }
    }
    void ClassifyBeat(int r, int type, int subTemplate, int prematurity, int channel) override
    {
        auto beat = m_beats.find(r);
        if (beat == m_beats.end())
            return;
        beat->second.TemplateType = type;
        beat->second.SubTemplate = subTemplate;
        beat->second.Prematurity = prematurity;
        beat->second.Channel = static_cast<uint8_t>(channel);
        m_work[channel][subTemplate].push_back(&beat->second);
    }

private:
    classic::BeatMap& m_beats;
    std::map<int, std::map<int, std::vector<classic::tagDecResult*>>>& m_work;
};

// The classifier's input record as the SAECG classification fills it (ten words).
struct TemplatesSaecgInput {
    int16_t* samples = nullptr;
    int32_t perLead = 0;
    int32_t leads = 1;
    int32_t rate = 250;
    int32_t* r = nullptr;
    int32_t beats = 0;
    int32_t adGain = 0;
    int32_t firstCall = 0;
    int32_t supAhead = 20;
    int32_t reserved = 0;
};
// The rate of the SAECG classifier's samples, and the seconds of the file it reads at most.
constexpr int kTemplatesSaecgRate = 250;
constexpr int64_t kTemplatesSaecgSeconds = 600;
constexpr int kTemplatesSaecgChannels = 3;

}  // namespace

void CFileCtrlEx::ClassTemplate()
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    classic::SCfgAna analysis;
    classic::GetCfgAna(analysis);
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();

    // The recording lock, then the beat lock for the whole run: readers never see a beat half
    // written.
    CAutoLock recording(d->m_csWaveFile);
    CAutoLock held(d->m_csDecResult);
    classic::BeatMap& beats = d->m_mapDecResult;
    if (beats.empty())
        return;
    const int count = static_cast<int>(beats.size());
    const int total = static_cast<int>(count * 1.2);
    if (!d->RecordingOpens() || count < kTemplatesMinimumBeats)
        return;
    const int rate = wave.SampleRate;
    // Below 128 Hz a classifier sample would hold no frame (detection finds nothing there).
    if (rate < kTemplatesWorkRate)
        return;
    d->m_nPartRateDivisor = kTemplatesWorkRate;
    const int channels = std::max(wave.LeadType, 1);

    holter_engine::BeatClassifySettings settings;
    settings.sampleRate = rate;
    settings.workRate = kTemplatesWorkRate;
    settings.decimation = rate / kTemplatesWorkRate;
    settings.channels = channels;
    settings.channel1 = TemplatesLead(analysis.Channel1, 0, channels);
    settings.channel2 = TemplatesLead(analysis.Channel2, 1, channels);
    settings.adGain = open != nullptr ? open->GetADGain() : 0;
    settings.supAhead = arrhythmia.SupAhead;
    // The window starts one second before the first beat even there the recording has not begun
    // (those frames read as zeros), so every position is (R - start) / factor.
    settings.windowFromZero = false;
    holter_engine::BeatClassifyBlocks blocks(d->m_alg.beatClassify, d->m_strWavePath, settings);
    if (!blocks.IsOpen())
        return;
    blocks.Initialise();

    d->m_mapClassifyWork.clear();
    TemplatesSink sink(beats, d->m_mapClassifyWork);
    std::vector<int> batch;
    batch.reserve(holter_engine::BeatClassifyBlocks::kBlockBeats);
    int done = 0;
    int lastPercent = -1;
    int index = 0;
    for (auto beat = beats.begin(); beat != beats.end(); ++beat, ++index) {
        const bool last = index == count - 1;
        // The last beat of the recording ends the walk before it joins the batch.
        if (!last) {
            batch.push_back(beat->first);
            if (static_cast<int>(batch.size()) < holter_engine::BeatClassifyBlocks::kBlockBeats)
                continue;
        }
        // Every beat but the batch's last gets its verdict here; the last opens the next batch.
        blocks.Classify(batch, 0, static_cast<int>(batch.size()) - 1, sink);
        const int carried = batch.back();
        batch.assign(1, carried);
        done = std::min(done + holter_engine::BeatClassifyBlocks::kBlockBeats - 1, total);
        const int percent = static_cast<int>(static_cast<unsigned>(done) * 100U / static_cast<unsigned>(total));
        if (percent != lastPercent) {
            lastPercent = percent;
            d->ReportPercent(0, percent / 2 + 50);
        }
    }
}

void CFileCtrlEx::ClassTemplateRst()
{
    {
        CAutoLock held(d->m_csDecResult);
        d->m_mapTemplate.clear();
        d->m_mapClassifyTemplate.clear();
        for (const auto& [r, beat] : d->m_mapDecResult) {
            const auto type = static_cast<classic::ETemplateType>(beat.TemplateType);
            d->m_mapTemplate[type].insert(r);
            d->m_mapClassifyTemplate[type][beat.SubTemplate].insert(r);
        }
    }
    AdjustSubTemplateIndex(d->m_mapClassifyTemplate);
}

void CFileCtrlEx::AdjustSubTemplateIndex(classic::ClassifyTemplateIndex& index)
{
    CAutoLock held(d->m_csDecResult);
    for (auto& [type, subs] : index) {
        auto current = subs.begin();
        if (current != subs.end() && current->first == 0)
            ++current;
        const int places = static_cast<int>(std::distance(current, subs.end()));
        for (int i = 1; i <= places && current != subs.end(); ++i) {
            auto winner = current;
            for (auto other = std::next(current); other != subs.end(); ++other)
                if (other->second.size() > winner->second.size())
                    winner = other;
            if (winner->first != i) {
                // The winner's beats move to i; the former content of i, when there was one,
                // takes the winner's old place.
                std::set<int> moving = std::move(winner->second);
                auto atI = subs.find(i);
                if (atI != subs.end()) {
                    winner->second = std::move(atI->second);
                    atI->second = std::move(moving);
                } else {
                    subs.erase(winner);
                    subs.emplace(i, std::move(moving));
                }
            }
            current = std::next(subs.find(i));
        }
        for (const auto& [sub, members] : subs)
            for (int r : members) {
                auto beat = d->m_mapDecResult.find(r);
                if (beat != d->m_mapDecResult.end())
                    beat->second.SubTemplate = sub;
            }
    }
}

long CFileCtrlEx::ReClassTemplateBySubCount(classic::ClassifyTemplateIndex& index)
{
    CAutoLock held(d->m_csDecResult);
    const auto sizeOf = [&index](classic::ETemplateType type, int sub) -> size_t {
        auto byType = index.find(type);
        if (byType == index.end())
            return 0;
        auto set = byType->second.find(sub);
        return set == byType->second.end() ? 0 : set->second.size();
    };
    for (int i = 1; i <= kTemplatesLastSubCount; ++i) {
        const size_t vCount = sizeOf(classic::TEMPLATE_V, i) + sizeOf(classic::TEMPLATE_E, i);
        const size_t nCount = sizeOf(classic::TEMPLATE_N, i) + sizeOf(classic::TEMPLATE_S, i);
        const classic::ETemplateType target = vCount >= nCount ? classic::TEMPLATE_V : classic::TEMPLATE_N;
        const classic::ETemplateType sources[2] = {
            target == classic::TEMPLATE_V ? classic::TEMPLATE_N : classic::TEMPLATE_V, classic::TEMPLATE_S};
        for (classic::ETemplateType source : sources) {
            auto byType = index.find(source);
            if (byType == index.end())
                continue;
            auto set = byType->second.find(i);
            if (set == byType->second.end())
                continue;
            std::set<int> moved = std::move(set->second);
            byType->second.erase(set);
            if (byType->second.empty())
                index.erase(byType);
            // The moved beats join the target's sub-template i (made when the target has none,
            // so that no beat drops out of the index).
            std::set<int>& into = index[target][i];
            for (int r : moved) {
                into.insert(r);
                auto beat = d->m_mapDecResult.find(r);
                if (beat != d->m_mapDecResult.end())
                    beat->second.TemplateType = target;
            }
        }
    }
    d->m_mapTemplate.clear();
    for (const auto& [r, beat] : d->m_mapDecResult)
        d->m_mapTemplate[static_cast<classic::ETemplateType>(beat.TemplateType)].insert(r);
    return 0;
}

classic::TemplateIndex& CFileCtrlEx::GetTemplateIndex() { return d->m_mapTemplate; }

classic::ClassifyTemplateIndex& CFileCtrlEx::GetClassifyTemplateIndex() { return d->m_mapClassifyTemplate; }

void CFileCtrlEx::GetClassifyTemplate(std::map<int, std::vector<int>>& out, classic::ETemplateType type)
{
    out.clear();
    auto byType = d->m_mapClassifyTemplate.find(type);
    if (byType == d->m_mapClassifyTemplate.end())
        return;
    for (const auto& [sub, members] : byType->second)
        out[sub].assign(members.begin(), members.end());
}

void CFileCtrlEx::GetAllTemplate(std::vector<classic::ETemplateType>& out)
{
    out.clear();
    for (const auto& [type, members] : d->m_mapTemplate)
        out.push_back(type);
}

bool CFileCtrlEx::GetTemplateRPos(std::vector<int>& out, classic::ETemplateType type)
{
    out.clear();
    auto byType = d->m_mapTemplate.find(type);
    if (byType == d->m_mapTemplate.end())
        return false;
    out.assign(byType->second.begin(), byType->second.end());
    return true;
}

void CFileCtrlEx::ClassTemplateForBrevanSAECG(classic::BeatMap& beats, const std::string& path, int rate)
{
    if (beats.empty() || rate < kTemplatesSaecgRate)
        return;  // below 250 Hz a classifier sample would hold no frame
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return;
    const int64_t bytes = static_cast<int64_t>(file.tellg());
    const int64_t frameBytes = kTemplatesSaecgChannels * 2;
    const int64_t seconds = bytes / (frameBytes * rate);
    // The last 600 s of a longer file, else the whole file (whole frames only).
    const int64_t first = seconds > kTemplatesSaecgSeconds ? bytes - kTemplatesSaecgSeconds * rate * frameBytes : 0;
    const int64_t frames = (bytes - first) / frameBytes;
    std::vector<int16_t> samples(static_cast<size_t>(frames * kTemplatesSaecgChannels));
    file.seekg(first);
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(frames * frameBytes));
    if (!file)
        return;

    classic::SCfgAna analysis;
    classic::GetCfgAna(analysis);
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    const int factor = rate / kTemplatesSaecgRate;
    const int channel = TemplatesLead(analysis.Channel1, 0, kTemplatesSaecgChannels);
    const size_t n = beats.size();

    // All eight output arrays, as the block classification hands them over: the first three are
    // read back, the merges are not.
    std::array<std::vector<int32_t>, 8> arrays;
    for (size_t k = 0; k < arrays.size(); ++k)
        arrays[k].assign(n, k < 4 ? 0 : -1);
    std::array<int32_t*, 8> result{};
    for (size_t k = 0; k < arrays.size(); ++k)
        result[k] = arrays[k].data();
    std::vector<int32_t> positions;
    positions.reserve(n);
    for (const auto& [r, beat] : beats)
        positions.push_back(r / factor);
    const int64_t perLead = frames / factor;
    std::vector<int16_t> lead(static_cast<size_t>(std::max<int64_t>(perLead, 1)), 0);
    for (int64_t k = 0; k < perLead; ++k) {
        int32_t sum = 0;
        for (int j = 0; j < factor; ++j)
            sum += samples[static_cast<size_t>((k * factor + j) * kTemplatesSaecgChannels + channel)];
        lead[static_cast<size_t>(k)] = static_cast<int16_t>(sum / factor);
    }
    if (d->m_alg.beatClassify == nullptr)
        return;
    std::array<int16_t, 2> dummy{};
    TemplatesSaecgInput input;
    input.samples = dummy.data();
    input.r = positions.data();
    input.adGain = open != nullptr ? open->GetADGain() : 0;
    input.firstCall = 1;
    input.supAhead = arrhythmia.SupAhead;
    d->m_alg.beatClassify(result.data(), &input);
    input.samples = lead.data();
    input.perLead = static_cast<int32_t>(perLead);
    input.beats = static_cast<int32_t>(n);
    input.firstCall = 0;
    d->m_alg.beatClassify(result.data(), &input);

    size_t p = 0;
    for (auto& [r, beat] : beats) {
        if (r == positions[p] * factor) {
            beat.TemplateType = arrays[0][p];
            beat.SubTemplate = arrays[1][p];
            beat.Prematurity = arrays[2][p];
        }
        ++p;
    }
}

int CFileCtrlEx::QrsAndTemplateAnalyse(bool chooseLeads)
{
    if (chooseLeads)
        AtuoChooseLeads();
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock recording(d->m_csWaveFile);
    CAutoLock held(d->m_csDecResult);
    d->m_mapClassifyWork.clear();
    d->m_mapDecResult.clear();
    d->m_nPartRateDivisor = wave.SampleRate;
    const bool opened = d->OpenWaveFile();
    const uint64_t length = d->m_ullWaveFileLen;
    d->CloseWaveFile();
    // The older loop read the recording in 20 s chunks and handed the samples to no detector:
    // only its progress remains, one report per percent of the file passed.
    const uint64_t chunkBytes = static_cast<uint64_t>(std::max<int>(wave.SampleRate, 0)) * 20U *
                                static_cast<uint64_t>(std::max<int>(wave.LeadType, 1)) * 2U;
    if (opened && !chooseLeads && chunkBytes > 0 && length > 0) {
        int reported = 0;
        for (uint64_t read = chunkBytes;; read += chunkBytes) {
            const uint64_t passed = std::min(read, length);
            const int percent = static_cast<int>(passed * 100U / length);
            if (percent != reported)
                d->ReportPercent(0, percent / 2);
            reported = percent;
            if (passed >= length)
                break;
        }
    }
    return 0;
}

void CFileCtrlEx::AdjustClassifyTemplate(classic::ClassifyTemplateIndex& index)
{
    for (classic::ETemplateType type : {classic::TEMPLATE_N, classic::TEMPLATE_V, classic::TEMPLATE_S}) {
        auto byType = index.find(type);
        if (byType == index.end())
            continue;
        std::map<int, std::set<int>>& subs = byType->second;
        if (subs.find(0) == subs.end())
            return;
        const std::vector<int> unplaced(subs[0].begin(), subs[0].end());
        for (int r : unplaced) {
            for (auto& [sub, members] : subs) {
                if (sub == 0 || members.empty())
                    continue;
                std::vector<int> scores;
                TemplateMatch(*members.rbegin(), std::vector<int>{r}, scores);
                if (scores.empty() || scores.front() == 0)
                    continue;
                {
                    CAutoLock held(d->m_csDecResult);
                    auto beat = d->m_mapDecResult.find(r);
                    if (beat != d->m_mapDecResult.end())
                        beat->second.SubTemplate = sub;
                }
                members.insert(r);
                auto zero = subs.find(0);
                zero->second.erase(r);
                if (zero->second.empty())
                    subs.erase(zero);
                break;
            }
        }
    }
}

void CFileCtrlEx::ChangeClassifyRstForSelfTemplate(classic::ETemplateType type, int source, int target,
                                                   const std::vector<int>& positions)
{
    auto byType = d->m_mapClassifyTemplate.find(type);
    if (byType == d->m_mapClassifyTemplate.end())
        return;
    auto from = byType->second.find(source);
    if (from == byType->second.end())
        return;
    for (int r : positions)
        from->second.erase(r);
    if (from->second.empty())
        byType->second.erase(from);
    std::set<int>& into = byType->second[target];
    CAutoLock held(d->m_csDecResult);
    for (int r : positions) {
        into.insert(r);
        auto beat = d->m_mapDecResult.find(r);
        if (beat != d->m_mapDecResult.end())
            beat->second.SubTemplate = target;
    }
}

int CFileCtrlEx::ReClassPVCModifyRTemplate(int) { return 0; }
