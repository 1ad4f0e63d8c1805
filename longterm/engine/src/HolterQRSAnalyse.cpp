// The beat detection runners.
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/StreamingDetection.h>
#include <HolterEngine/TemplateMatch.h>

#include "OpenCase.h"
#include "RecordingFrames.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>

#include <algorithm>
#include <string>

namespace {

CEnvSingleton* Settings() { return CEnvSingleton::Instance(); }

// Falls back to the default-constructed settings when there is no settings singleton.
SCfgAna AnalysisSettings()
{
    SCfgAna analysis;
    if (CEnvSingleton* settings = Settings())
        settings->GetCfgAna(analysis);
    return analysis;
}

}  // namespace

SBeatDetParam holter_engine::DetectionSettings(const SCfgAna& analysis, const SCfgArrhythmia& arrhythmia,
                                               bool preAnalysis)
{
    SBeatDetParam param;
    param.mode = 1;
    param.maxHeartRate = analysis.MaxHrThreshold;
    param.minHeartRate = 15;
    // Only 0 and 2 select the outer ratios; 1 and any unexpected value take the middle one. The T
    // wave setting below works the same way.
    switch (analysis.QRSSensitive) {
    case 0: param.qrsRatio = 0.35f; break;
    case 2: param.qrsRatio = 0.6f; break;
    default: param.qrsRatio = 0.4f; break;
    }
    switch (analysis.TSensitive) {
    case 0: param.tWaveRatio = 0.35f; break;
    case 2: param.tWaveRatio = 0.8f; break;
    default: param.tWaveRatio = 0.6f; break;
    }
    param.flag5 = 1;
    param.SupAhead = arrhythmia.SupAhead;
    param.RRChange = arrhythmia.RRChange;
    param.init = 1;
    param.preAnalysis = preAnalysis ? 1 : 0;
    return param;
}

// Builds the detector's records on the stack and makes one blocking call. Returns the detector's
// count, or 0 with a null item pointer when no detector is bound. The items are not released here:
// the caller copies them and then calls the library's free entry, as Analyse does.
int holter_engine::RunCombinedDetection(const CombinedDetection& run, SBeatDetItem** items)
{
    *items = nullptr;
    if (run.detect == nullptr)
        return 0;
    int32_t leads[2] = {run.channel1, run.channel2};
    // A local copy, because run is const while the detector takes a pointer it may write through.
    SBeatDetParam param = run.param;
    SBeatDetFileInfo info;
    info.sampleRate = run.sampleRate;
    info.channels = run.channels;
    info.adGain = run.adGain;
    info.fullScale = 32768;
    info.unused4 = 0;
    info.leadCount = 2;
    info.leads = leads;
    info.sample = nullptr;
    info.flush = 0;
    info.recordingType = run.recordingType;
    info.rangeStart = run.rangeStart;
    // -1 asks for the whole recording, so the end is taken from the file's frame count. Other
    // values pass through unchanged.
    if (run.rangeEnd == -1) {
        holter_engine::RecordingFrames file(run.path, run.channels);
        info.rangeEnd = file.FrameCount();
    } else {
        info.rangeEnd = run.rangeEnd;
    }
    return run.detect(items, run.path.c_str(), &param, &info, run.progress, run.user);
}

namespace {

// Reads one lead of the 1-second window that starts `pre` samples before r.
void ReadBeatWindow(holter_engine::RecordingFrames& file, int r, int pre, int length, int channel,
                    std::vector<int16_t>& out)
{
    // The position is widened before the subtraction. At 250 Hz with pre 100 and length 250, the
    // window covers r - 100 to r + 149.
    file.ReadChannel(static_cast<int64_t>(r) - pre, length, channel, out);
}

// Stores the two analysis channels in the analysis settings (memory and lab ini).
void SaveLeads(int channel1, int channel2)
{
    CEnvSingleton* settings = Settings();
    if (settings == nullptr)
        return;
    // The current settings are read first so that saving the two channels leaves the other fields
    // as they were.
    SCfgAna analysis;
    settings->GetCfgAna(analysis);
    analysis.Channel1 = static_cast<EWaveType>(channel1);
    analysis.Channel2 = static_cast<EWaveType>(channel2);
    settings->SaveCfgAna(analysis);
}

void LibraryProgress(SBeatDetProgress* progress) { CHolterQRSAndTempAnalyse::AnalyseProgressCallBack(progress); }

// The path with every doubled backslash made single.
std::string SingleSeparators(const std::string& path)
{
    std::string single;
    single.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        single.push_back(path[i]);
        // Skips just the second separator of a pair, so a run of four becomes two.
        if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\')
            ++i;
    }
    return single;
}

}  // namespace

// ---- CHolterQRSRunner ----------------------------------------------------------------------

struct CHolterQRSRunner::EditEntries {
    holter_alg::UpdateBeatParaFn updateBeatPara = nullptr;
    holter_alg::GetAdvancePACFn advancePAC = nullptr;
};

// The entries are bound once here, and UpdateBeatPara and GetAdvancePAC return 0 when theirs is
// null.
CHolterQRSRunner::CHolterQRSRunner() : m_editEntries(std::make_unique<EditEntries>())
{
    m_editEntries->updateBeatPara = BindAlgorithm<holter_alg::UpdateBeatParaFn>(holter_alg::kUpdateBeatPara);
    m_editEntries->advancePAC = BindAlgorithm<holter_alg::GetAdvancePACFn>(holter_alg::kGetAdvancePAC);
}

CHolterQRSRunner::~CHolterQRSRunner() = default;

// Recorder type 4 works at 250 samples a second and the others at 128. The streaming runner uses
// this rate for its detector and its decimation, so this has to run before either is set up.
void CHolterQRSRunner::InitParam()
{
    GetParamter();
    m_pQRSRst = CHolterDataManager::GetInstance()->GetQrsRst();
    m_nWorkRate = m_nRecorderType == 4 ? 250 : 128;
}

// Common start of both runners' Analyse. In pre-analysis the lead choice stores its pair in the
// settings, and the channels are read back from there; if the choice saved nothing, the pair
// already in the settings is used. Clearing the beats last keeps a repeated run from mixing with
// old results.
void CHolterQRSRunner::BeginDetection()
{
    if (m_bPreAnalysis) {
        ReportProgress(10);
        AtuoChooseLeads();
        const SCfgAna chosen = AnalysisSettings();
        m_nChannel1 = chosen.Channel1;
        m_nChannel2 = chosen.Channel2;
    }
    if (m_pQRSRst != nullptr)
        m_pQRSRst->Clear();
}

int CHolterQRSRunner::UpdateBeatPara(int32_t* marks, int32_t* percents, int32_t* r, int limit)
{
    return m_editEntries->updateBeatPara != nullptr ? m_editEntries->updateBeatPara(marks, percents, r, limit) : 0;
}

int CHolterQRSRunner::GetAdvancePAC(int32_t* r, int count, int index)
{
    return m_editEntries->advancePAC != nullptr ? m_editEntries->advancePAC(r, count, index) : 0;
}

// ---- CHolterQRSAndTempAnalyse ------------------------------------------------------------

struct CHolterQRSAndTempAnalyse::Entries {
    holter_alg::BeatDetAnalyHolterFn detect = nullptr;
    holter_alg::FreeBeatMemoryHolterFn freeBeats = nullptr;
    holter_alg::BeatReClassifyFn reClassify = nullptr;
    holter_alg::ChooseLeadPravkFn chooseLeads = nullptr;
};

CHolterQRSAndTempAnalyse::CHolterQRSAndTempAnalyse() : m_entries(std::make_unique<Entries>())
{
    m_entries->detect = BindAlgorithm<holter_alg::BeatDetAnalyHolterFn>(holter_alg::kBeatDetAnalyHolterDLL);
    m_entries->freeBeats = BindAlgorithm<holter_alg::FreeBeatMemoryHolterFn>(holter_alg::kFreeBeatMemoryHolter);
    m_entries->reClassify = BindAlgorithm<holter_alg::BeatReClassifyFn>(holter_alg::kBeatReClassify);
    m_entries->chooseLeads = BindAlgorithm<holter_alg::ChooseLeadPravkFn>(holter_alg::kChooseLeadPravk);
}

CHolterQRSAndTempAnalyse::~CHolterQRSAndTempAnalyse() = default;

// Runs the combined detector over the configured range and copies its items into the beat list.
// The library reports progress through the callback during the call, and the finish is reported
// even when no beat was found.
long CHolterQRSAndTempAnalyse::Analyse()
{
    BeginDetection();

    // Read after BeginDetection, which may just have saved a new lead pair.
    const SCfgAna analysis = AnalysisSettings();
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = Settings())
        settings->GetCfgArrhythmia(arrhythmia);
    holter_engine::SOpenCaseFacts facts;
    holter_engine::GetOpenCaseFacts(facts);
    holter_engine::CombinedDetection run;
    run.detect = m_entries->detect;
    run.path = m_strFilePath;
    run.param = holter_engine::DetectionSettings(analysis, arrhythmia, m_bPreAnalysis);
    run.channel1 = m_nChannel1;
    run.channel2 = m_nChannel2;
    run.sampleRate = m_nSampleRate;
    run.channels = m_nLeadType;
    run.adGain = m_nADGain;
    run.recordingType = facts.Record.Spare2;
    // A begin of -1 means the start of the recording. An end of -1 is passed on and resolved in
    // RunCombinedDetection.
    run.rangeStart = analysis.BeginSample == -1 ? 0 : analysis.BeginSample;
    run.rangeEnd = analysis.EndSample;
    run.progress = &LibraryProgress;
    // Comes back as the user field of the progress record, where AnalyseProgressCallBack casts it
    // to this class. The two types must stay the same.
    run.user = this;
    SBeatDetItem* items = nullptr;
    const int count = holter_engine::RunCombinedDetection(run, &items);

    if (count > 0 && items != nullptr && m_pQRSRst != nullptr) {
        CHolterGlobalParamSingleton* global = CHolterGlobalParamSingleton::GetInstance();
        // Stands in where there is no usable interval, as for the first beat, which has no
        // predecessor. At 250 Hz it is 75 samples, or 0.3 seconds.
        const int firstRR = static_cast<int>(m_nSampleRate * 0.3);
        for (int i = 0; i < count; ++i) {
            const SBeatDetItem& item = items[i];
            tagDecResult beat;
            beat.R = item.rPosition;
            beat.RR = i > 0 && item.rr > 0 ? item.rr : firstRR;
            beat.TemplateType = global->GetTemplateFromAlg(item.beatClass);
            beat.SubTemplate = item.templ;
            beat.Prematurity = item.prematurity;
            // word3 selects which of the two analysis channels is recorded for the beat. BeatLead
            // reads this field back when templates are matched per beat.
            beat.Channel = static_cast<uint8_t>(item.word3 != 0 ? m_nChannel2 : m_nChannel1);
            m_pQRSRst->AddKey(beat.R, beat);
        }
    }
    // The items must be copied before this call, as it gives their memory back to the library. It
    // also runs when the count was 0.
    if (m_entries->freeBeats != nullptr)
        m_entries->freeBeats();
    ReportFinished();
    return 0;
}

// Saves a lead pair for BeginDetection to read back. An empty path or a chooser that finds nothing
// saves the defaults, 0 and 1 for three leads and 1 and 10 otherwise. Without a chooser nothing is
// saved and the configured pair stands.
void CHolterQRSAndTempAnalyse::AtuoChooseLeads()
{
    const int defaultFirst = m_nLeadType == 3 ? 0 : 1;
    const int defaultSecond = m_nLeadType == 3 ? 1 : 10;
    if (m_strFilePath.empty()) {
        SaveLeads(defaultFirst, defaultSecond);
        return;
    }
    // A path written with doubled separators is stored with single ones.
    m_strFilePath = SingleSeparators(m_strFilePath);
    if (m_entries->chooseLeads == nullptr)
        return;
    CHOOSELEAD_PARAM param;
    param.rawFilePath = m_strFilePath.c_str();
    param.analyseMinutes = 5;
    param.blockMinutes = 120;
    param.sampleRate = m_nSampleRate;
    param.channels = m_nLeadType;
    int32_t chosen[2] = {0, 0};
    if (m_entries->chooseLeads(&param, chosen) == kLeadNotChosen)
        SaveLeads(defaultFirst, defaultSecond);
    else
        SaveLeads(chosen[0], chosen[1]);
}

// Compares a window around each position with the window around referenceR. It appends exactly one
// 0 or 1 per position, in the same order, so callers can pair the two lists; entries already in
// results stay.
void holter_engine::MatchBeatsToTemplate(holter_alg::BeatReClassifyFn reClassify, const std::string& path,
                                         int channels, int rate, int pre, int threshold, std::vector<int>& results,
                                         int referenceR, const std::vector<int>& positions,
                                         const std::function<int(int)>& leadOf)
{
    if (positions.empty())
        return;
    // Without the library entry each position counts as no match, which keeps the lists the same
    // length.
    if (reClassify == nullptr) {
        results.insert(results.end(), positions.size(), 0);
        return;
    }
    holter_engine::RecordingFrames file(path, channels);
    const int length = rate;
    const int referenceLead = leadOf(referenceR);
    std::vector<int16_t> reference;
    std::vector<int16_t> candidate;
    ReadBeatWindow(file, referenceR, pre, length, referenceLead, reference);
    // The first call carries the reference as both template and beat with firstCall set, and its
    // result is ignored. Only the calls after it decide a match.
    candidate = reference;
    SBeatReClassify record;
    record.templ = reference.data();
    record.beat = candidate.data();
    record.length = length;
    record.rate = rate;
    record.word4 = threshold;
    record.firstCall = 1;
    record.preR = pre;
    record.rate2 = rate;
    reClassify(&record);
    record.firstCall = 0;
    for (int r : positions) {
        const int lead = leadOf(r);
        // Beats on another lead are not compared with this template. They get 0 without a file
        // read, so the order of results is kept.
        if (lead != referenceLead) {
            results.push_back(0);
            continue;
        }
        ReadBeatWindow(file, r, pre, length, lead, candidate);
        // Set again after each read, because refilling the vector may move its storage.
        record.beat = candidate.data();
        results.push_back(reClassify(&record) == 1 ? 1 : 0);
    }
}

// Places 400 ms of the one-second window before R: at 250 Hz, 100 samples before it and 150 from
// it on. The lead function ignores the position, so all beats use the given lead and none is
// rejected for its lead.
void CHolterQRSAndTempAnalyse::TemplateMatch(std::vector<int>& results, int referenceR,
                                             const std::vector<int>& positions, EWaveType lead)
{
    holter_engine::MatchBeatsToTemplate(m_entries->reClassify, m_strFilePath, m_nLeadType, m_nSampleRate,
                                        m_nSampleRate * 400 / 1000, 85, results, referenceR, positions,
                                        [lead](int) { return static_cast<int>(lead); });
}

// Static because the library calls it without an object; the runner is recovered from the user
// pointer. Records without a percent or a runner are ignored.
long CHolterQRSAndTempAnalyse::AnalyseProgressCallBack(void* progress)
{
    const auto* record = static_cast<const SBeatDetProgress*>(progress);
    if (record == nullptr || record->percent == nullptr || record->user == nullptr)
        return 0;
    auto* runner = static_cast<CHolterQRSAndTempAnalyse*>(record->user);
    if (runner->m_pfnProgress != nullptr)
        runner->ReportProgress(*record->percent);
    return 0;
}

// ---- CHolterQRSAnalyse -------------------------------------------------------------------

struct CHolterQRSAnalyse::Entries {
    holter_alg::QrsdetHolterFn detect = nullptr;
    holter_alg::BeatReClassifyFn reClassify = nullptr;
    holter_alg::FreeQrsMemoryFn freeQrs = nullptr;
    holter_alg::MixdmlstChooseLeadFn chooseLeads = nullptr;
    // Kept in the entries, not on the stack, since InitParam and the streaming run hand out its
    // address in separate steps.
    SQrsDetParam detector;
};

CHolterQRSAnalyse::CHolterQRSAnalyse() : m_entries(std::make_unique<Entries>())
{
    m_entries->detect = BindAlgorithm<holter_alg::QrsdetHolterFn>(holter_alg::kQrsdetHolter);
    m_entries->reClassify = BindAlgorithm<holter_alg::BeatReClassifyFn>(holter_alg::kBeatReClassify);
    m_entries->freeQrs = BindAlgorithm<holter_alg::FreeQrsMemoryFn>(holter_alg::kFreeQrsMemory);
    m_entries->chooseLeads = BindAlgorithm<holter_alg::MixdmlstChooseLeadFn>(holter_alg::kMixdmlstChooseLead);
}

CHolterQRSAnalyse::~CHolterQRSAnalyse() = default;

// The rate is that of the samples fed to the detector, which is the work rate and not necessarily
// the recording's. Two channels are fixed because StreamDetection passes one pair per step. The
// remaining fields start at zero.
SQrsDetParam holter_engine::StreamingDetectorRecord(int adGain, int rate)
{
    SQrsDetParam param;
    param.maxHeartRate = 300;
    param.minHeartRate = 15;
    param.mode = 1;
    param.adGain = adGain;
    param.fullScale = 65536;
    param.sampleRate = rate;
    param.channels = 2;
    param.qrsRatio = 0.4f;
    param.tWaveRatio = 0.6f;
    param.flag9 = 1;
    param.forceBeat = param.leadsDiffer = param.averageHr = param.instantHr = param.beatFound = 0;
    param.beatDelay = param.highBandRatio = param.slowWaveRatio = param.noiseLevel = 0;
    param.slowWaveLevel = param.channel = param.word21 = 0;
    return param;
}

void CHolterQRSAnalyse::InitParam()
{
    // The base call comes first, since it sets the work rate that the detector record needs.
    CHolterQRSRunner::InitParam();
    m_entries->detector = holter_engine::StreamingDetectorRecord(m_nADGain, m_nWorkRate);
    if (m_entries->detect != nullptr) {
        int pair[2] = {0, 0};
        // This setup call passes 1 as its last argument and a zero pair, and its result is unused.
        // The calls that carry samples pass 0.
        m_entries->detect(pair, &m_entries->detector, 1);
    }
}

// Reads the recording in 20-second chunks, flattens pacing spikes, averages groups of frames down
// to the work rate and feeds each pair to the detector. onBeat and onChunk can each end the run by
// returning false. The result is the number of beats handed to onBeat, and 0 when the leads, file
// or detector cannot be used.
int holter_engine::StreamDetection(const StreamingDetection& run, const std::function<bool(int r, int rr)>& onBeat,
                                   const std::function<bool(int64_t read, int64_t total)>& onChunk)
{
    const int decimation = std::max(run.decimation, 1);
    const int chunkFrames = run.sampleRate * 20;
    // 20 ms to each side of a spike: at 250 Hz that is 5 samples, so a window spans 11 frames.
    const int halfWidth = run.sampleRate * 20 / 1000;
    const int channels = std::max(run.channels, 1);
    const bool leadsValid =
        run.channel1 >= 0 && run.channel1 < channels && run.channel2 >= 0 && run.channel2 < channels;

    holter_engine::RecordingFrames file(run.path, channels);
    const int64_t total = file.FrameCount();
    if (!leadsValid || total <= 0 || run.detect == nullptr || run.detector == nullptr || chunkFrames <= 0)
        return 0;

    // Blanking windows around the pacing spikes.
    size_t paceIndex = 0;
    // -1 means no window is pending. Only the next window is held, so the pace positions have to
    // be in ascending order.
    int64_t blankFrom = -1, blankTo = -1;
    if (!run.pacePositions.empty()) {
        blankFrom = run.pacePositions[0] - halfWidth;
        blankTo = run.pacePositions[0] + halfWidth;
    }

    std::vector<int16_t> chunk;
    int64_t frame = 0;           // recording frame of the group being summed
    int groupCount = 0;
    int64_t sum1 = 0, sum2 = 0;
    int held1 = 0, held2 = 0;    // samples held through a blanking window
    int earlyResults = 0;
    int beats = 0;
    bool stopped = false;
    for (int64_t first = 0; first < total && !stopped; first += chunkFrames) {
        const int64_t got = file.Read(first, chunkFrames, chunk);
        for (int64_t i = 0; i < got && !stopped; ++i, ++frame) {
            int s1 = chunk[static_cast<size_t>(i * channels + run.channel1)];
            int s2 = chunk[static_cast<size_t>(i * channels + run.channel2)];
            if (blankFrom >= 0 && frame >= blankFrom && frame <= blankTo) {
                // The first sample of the window is kept and repeated until its end. For a spike
                // at frame 1000 at 250 Hz, frames 995 to 1005 all carry the value of frame 995, so
                // the detector does not see the spike.
                if (frame == blankFrom) {
                    held1 = s1;
                    held2 = s2;
                }
                s1 = held1;
                s2 = held2;
                if (frame == blankTo) {
                    ++paceIndex;
                    blankFrom = blankTo = -1;
                    if (paceIndex < run.pacePositions.size()) {
                        blankFrom = run.pacePositions[paceIndex] - halfWidth;
                        blankTo = run.pacePositions[paceIndex] + halfWidth;
                    }
                }
            }
            sum1 += s1;
            sum2 += s2;
            // The sums and this count live outside the chunk loop, so a group may start in one
            // chunk and end in the next.
            if (++groupCount < decimation)
                continue;
            // With a decimation of 2, samples 10 and 14 reach the detector as 12.
            int pair[2] = {static_cast<int>(sum1 / decimation), static_cast<int>(sum2 / decimation)};
            groupCount = 0;
            sum1 = sum2 = 0;
            const SQrsDetResult result = run.detect(pair, run.detector, 0);
            // Position 0 means that this step completed no beat.
            if (result.rPosition == 0)
                continue;
            // The detector counts in averaged samples, so its positions and intervals are scaled
            // back: position 400 with a decimation of 2 is frame 800.
            const int r = result.rPosition * decimation;
            // Drops the detector's first results. Those within the first second are dropped
            // without being counted, so with droppedDetections at 8 they go and so do the next 8.
            // At 0 nothing is dropped.
            if (earlyResults < run.droppedDetections) {
                if (r > run.sampleRate)
                    ++earlyResults;
                continue;
            }
            ++beats;
            // The beat is counted before the callback, so the one that stops the run is included
            // in the result.
            stopped = !onBeat(r, result.rr * decimation);
        }
        if (!stopped && onChunk && !onChunk(first + got, total))
            break;
        // A short read means the end of the data.
        if (got < chunkFrames)
            break;
    }
    return beats;
}

// Streams the recording through the detector and files each beat as it is found. Only position and
// interval are set; the other fields of a beat keep their defaults.
long CHolterQRSAnalyse::Analyse()
{
    BeginDetection();
    // Rebuilt so that each run starts from a fresh record, whatever earlier calls left in it.
    m_entries->detector = holter_engine::StreamingDetectorRecord(m_nADGain, m_nWorkRate);

    holter_engine::StreamingDetection run;
    run.detect = m_entries->detect;
    run.detector = &m_entries->detector;
    run.path = m_strFilePath;
    run.channels = m_nLeadType;
    run.channel1 = m_nChannel1;
    run.channel2 = m_nChannel2;
    run.sampleRate = m_nSampleRate;
    // Whole-number division: 256 Hz at a work rate of 128 averages pairs. A recording slower than
    // the work rate gives 0, which StreamDetection raises to 1.
    run.decimation = m_nWorkRate > 0 ? m_nSampleRate / m_nWorkRate : 1;
    if (m_bPaceBlanking && m_pPacePos != nullptr) {
        int* value = nullptr;
        for (int i = 0; m_pPacePos->GetAt(i, nullptr, &value); ++i)
            run.pacePositions.push_back(value != nullptr ? *value : -1);
    }
    int beats = 0;
    holter_engine::StreamDetection(
        run,
        [this, &beats](int r, int rr) {
            tagDecResult beat;
            beat.R = r;
            beat.RR = rr;
            if (m_pQRSRst != nullptr)
                m_pQRSRst->AddKey(beat.R, beat);
            ++beats;
            if (!m_bPreAnalysis)
                return true;
            // Pre-analysis needs only the first 100 beats, and returning false ends the stream
            // there.
            if (beats >= 100)
                return false;
            // Continues from the 10 reported by BeginDetection: 50 beats give 55.
            ReportProgress(beats * 90 / 100 + 10);
            return true;
        },
        [this](int64_t read, int64_t total) {
            // A full run measures progress by frames read. Pre-analysis already reports by beats,
            // so it is left out here to keep the two scales apart.
            if (!m_bPreAnalysis)
                ReportProgress(static_cast<int>(read * 100 / total));
            return true;
        });
    if (m_entries->freeQrs != nullptr)
        m_entries->freeQrs();
    ReportFinished();
    return 0;
}

// Gives the chooser the first 300 seconds of all channels, interleaved, and saves its pair.
// Returns false with the settings untouched when no chooser is bound.
bool holter_engine::ChooseLeadsOverFirstMinutes(holter_alg::MixdmlstChooseLeadFn choose, const std::string& path,
                                                int channels, int sampleRate)
{
    if (choose == nullptr)
        return false;
    channels = std::max(channels, 1);
    holter_engine::RecordingFrames file(path, channels);
    std::vector<int16_t> samples;
    const int frames = sampleRate * 300;
    file.Read(0, frames, samples);
    int32_t chosen[2] = {0, 0};
    choose(samples.data(), frames, sampleRate, channels, chosen);
    // This chooser numbers channels from 1 while the settings count from 0, so a choice of 1 and 2
    // is saved as 0 and 1.
    SaveLeads(chosen[0] - 1, chosen[1] - 1);
    return true;
}

void CHolterQRSAnalyse::AtuoChooseLeads()
{
    holter_engine::ChooseLeadsOverFirstMinutes(m_entries->chooseLeads, m_strFilePath, m_nLeadType, m_nSampleRate);
}

// Falls back to channel 0 when no beat is filed at r.
int CHolterQRSAnalyse::BeatLead(int r)
{
    tagDecResult* beat = nullptr;
    return m_pQRSRst != nullptr && m_pQRSRst->FindKey(r, &beat) && beat != nullptr ? beat->Channel : 0;
}

// Here 600 ms lie before R: at 250 Hz, 150 samples before it and 100 from it on.
void CHolterQRSAnalyse::TemplateMatch(std::vector<int>& results, int referenceR, const std::vector<int>& positions,
                                      EWaveType lead)
{
    holter_engine::MatchBeatsToTemplate(m_entries->reClassify, m_strFilePath, m_nLeadType, m_nSampleRate,
                                        m_nSampleRate * 600 / 1000, 85, results, referenceR, positions,
                                        [this, lead](int r) {
                                            // WAVE_ERR asks for each beat's own channel. Beats
                                            // detected on a different channel from the reference
                                            // then get 0 in MatchBeatsToTemplate.
                                            return lead == WAVE_ERR ? BeatLead(r) : static_cast<int>(lead);
                                        });
}
