// A scripted stand-in for the long-term algorithm library, for the tests of the engine and of the
// older data controller only (built outside the program folder). It exports the entries they
// bind, each answering what the test scripted and recording its calls; FAKE_ZIP_PARTIAL leaves
// some entries out, as a library that lacks them would. Like the real library it never exports GetAdvancePAC,
// BeatClassify or MixdmlstChooseLead.
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/Capacity.h>
#include <VelmoraZip/Filters.h>
#include <VelmoraZip/QrsDetect.h>
#include <VelmoraZip/RhythmEvents.h>
#include <VelmoraZip/Saecg.h>
#include <VelmoraZip/Turbulence.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>
#include <mutex>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Script {
    std::mutex lock;
    std::vector<SBeatDetItem> beats;     // what the beat detection answers
    SBeatDetParam lastParam{};           // the last detection's records
    SBeatDetFileInfo lastInfo{};
    int32_t lastLeads[2] = {-1, -1};
    std::string lastPath;
    int32_t chosenLeads[2] = {0, 0};     // what the lead choice answers
    std::map<std::string, int> answers;
    std::map<std::string, int> calls;
    std::map<std::string, int> lastArgument;
};

Script& TheScript()
{
    static Script script;
    return script;
}

int Called(const char* name, int argument = 0)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> lock(script.lock);
    ++script.calls[name];
    script.lastArgument[name] = argument;
    auto it = script.answers.find(name);
    return it == script.answers.end() ? 0 : it->second;
}

}  // namespace

// ---- Control of the stand-in ----

FAKE_EXPORT void FakeZipScript(const char* entry, int answer)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    TheScript().answers[entry] = answer;
}

FAKE_EXPORT int FakeZipCalls(const char* entry)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    auto it = TheScript().calls.find(entry);
    return it == TheScript().calls.end() ? 0 : it->second;
}

FAKE_EXPORT int FakeZipLastArgument(const char* entry)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    auto it = TheScript().lastArgument.find(entry);
    return it == TheScript().lastArgument.end() ? 0 : it->second;
}

FAKE_EXPORT void FakeZipScriptBeats(const SBeatDetItem* items, int count)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    TheScript().beats.assign(items, items + count);
}

FAKE_EXPORT void FakeZipScriptLeads(int first, int second)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    TheScript().chosenLeads[0] = first;
    TheScript().chosenLeads[1] = second;
}

// The records of the last beat detection (leads: the two analysis leads it was given) and the
// path of the last detection or lead choice (at most size - 1 bytes).
FAKE_EXPORT void FakeZipLastDetection(SBeatDetParam* param, SBeatDetFileInfo* info, int32_t* leads, char* path,
                                      int size)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    *param = TheScript().lastParam;
    *info = TheScript().lastInfo;
    leads[0] = TheScript().lastLeads[0];
    leads[1] = TheScript().lastLeads[1];
    std::strncpy(path, TheScript().lastPath.c_str(), static_cast<size_t>(size - 1));
    path[size - 1] = 0;
}

FAKE_EXPORT void FakeZipReset()
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    Script& script = TheScript();
    script.answers.clear();
    script.calls.clear();
    script.lastArgument.clear();
    script.beats.clear();
    script.lastPath.clear();
}

// ---- Entries with their real signatures ----

// Answers the scripted code when one is set (the refusals), else the scripted beats; reports
// 50 % once through the progress callback.
FAKE_EXPORT int BeatDetAnalyHolterDLL(SBeatDetItem** items, const char* path, SBeatDetParam* param,
                                      SBeatDetFileInfo* info, BeatDetProgressFn progress, void* user)
{
    const int answer = Called("BeatDetAnalyHolterDLL");
    Script& script = TheScript();
    {
        std::lock_guard<std::mutex> lock(script.lock);
        script.lastParam = *param;
        script.lastInfo = *info;
        script.lastLeads[0] = info->leads[0];
        script.lastLeads[1] = info->leads[1];
        script.lastInfo.leads = nullptr;
        script.lastPath = path;
        *items = script.beats.empty() ? nullptr : script.beats.data();
    }
    if (progress != nullptr) {
        int percent = 50;
        SBeatDetProgress record{&percent, user};
        progress(&record);
    }
    if (answer != 0)
        return answer;
    std::lock_guard<std::mutex> lock(script.lock);
    return static_cast<int>(script.beats.size());
}

// Answers 1 when the candidate equals the reference over the whole window, else 0; the
// initialising call keeps the reference.
FAKE_EXPORT int BeatReClassify(SBeatReClassify* rec)
{
    static std::vector<int16_t> reference;
    Called("BeatReClassify", rec->firstCall);
    if (rec->firstCall == 1) {
        reference.assign(rec->templ, rec->templ + rec->length);
        return 0;
    }
    return static_cast<int>(reference.size()) == rec->length &&
           std::equal(reference.begin(), reference.end(), rec->beat);
}

struct FakeChooseLead {
    const char* path;
    int32_t minutes, seconds, rate, channels;
};

FAKE_EXPORT int ChooseLeadPravk(FakeChooseLead* param, int32_t* out)
{
    const int answer = Called("ChooseLeadPravk", param->channels);
    std::lock_guard<std::mutex> lock(TheScript().lock);
    TheScript().lastPath = param->path;
    out[0] = TheScript().chosenLeads[0];
    out[1] = TheScript().chosenLeads[1];
    return answer;
}

#ifdef FAKE_ZIP_CLASSIFIER
// The second lead chooser, only in the classifier variant (the real library does not export it):
// answers the scripted leads 1-based (as the chooser does) and keeps the sample count.
FAKE_EXPORT int MixdmlstChooseLead(const int16_t* samples, int32_t count, int32_t rate, int32_t channels, int32_t* out)
{
    (void)samples;
    (void)rate;
    (void)channels;
    Called("MixdmlstChooseLead", count);
    std::lock_guard<std::mutex> lock(TheScript().lock);
    out[0] = TheScript().chosenLeads[0] + 1;
    out[1] = TheScript().chosenLeads[1] + 1;
    return 1;
}
#endif

FAKE_EXPORT int UpdateBeatPara(int32_t* marks, int32_t* percents, const int32_t* r, int32_t limit)
{
    return Called("UpdateBeatPara", limit);
}
// The per-sample detector: reports a beat every 128 samples (RR 128), counting samples from 1
// at the initialising call; keeps the last sample pair it was given.
FAKE_EXPORT SQrsDetResult QrsdetHolter(int* samples, SQrsDetParam* param, int first)
{
    static int counted = 0;
    Called("QrsdetHolter", samples[0] * 100000 + samples[1]);
    SQrsDetResult result;
    if (first == 1) {
        counted = 0;
        return result;
    }
    if (++counted % 128 == 0) {
        result.rPosition = counted;
        result.rr = 128;
    }
    (void)param;
    return result;
}
FAKE_EXPORT int FreeQrsMemory() { return Called("FreeQrsMemory"); }
FAKE_EXPORT int FreeBeatMemoryHolter() { return Called("FreeBeatMemoryHolter"); }

// ---- Turbulence and deceleration capacity ----

// holter_hrt: accepts every window (or as many as a positive scripted answer says): position
// of the window's premature beat, onset -0.0234, slope {9, 2.5, 700.25}, curve = the window's
// intervals. The item count is kept as the argument.
FAKE_EXPORT int holter_hrt(int count, const HrtRRItem* items, HrtOutBlock* out)
{
    const int answer = Called("holter_hrt", count);
    if (items == nullptr || out == nullptr)
        return 0;
    int windows = count / kHrtWindow;
    if (answer > 0)
        windows = std::min(windows, answer);
    for (int w = 0; w < windows; ++w) {
        const HrtRRItem* window = items + w * kHrtWindow;
        out->PosOut[w] = window[6].RPos;
        out->TOOut[w] = -0.0234f;
        out->SlopeOut[w] = HrtSlope{9, 2.5f, 700.25f};
        for (int k = 0; k < kHrtWindow; ++k)
            out->CurveOut[w][k] = window[k].RRms;
    }
    return windows;
}

// The one-window turbulence forms, bound by the older data controller but never called by it:
// they only count their calls.
FAKE_EXPORT int holter_single_hrt(int count, const HrtRRItem* items, float* out)
{
    (void)items;
    (void)out;
    return Called("holter_single_hrt", count);
}
FAKE_EXPORT int hrt_algorithm(HrtSingleResult* out, const HrtRRItem* window)
{
    (void)out;
    (void)window;
    return Called("hrt_algorithm");
}

// dc and ac: the record tells what the function was given (anchor count = count, capacity = the
// window, curve[0] = the first interval, curve[1] = the last; a negative capacity for ac), and
// every interval is its own anchor. The last count is kept as the entry's argument.
namespace {
DcAcResult* FakeCapacity(const char* name, float sign, DcAcResult* result, int32_t count, const int16_t* rr,
                         int32_t window, int32_t* anchors)
{
    Called(name, count);
    *result = DcAcResult{};
    result->anchorCount = count;
    result->capacity = sign * static_cast<float>(window);
    if (count > 0 && rr != nullptr) {
        result->curve[0] = rr[0];
        result->curve[1] = rr[count - 1];
    }
    for (int32_t i = 0; i < count && anchors != nullptr; ++i)
        anchors[i] = i;
    return result;
}
}  // namespace

FAKE_EXPORT DcAcResult* ac(DcAcResult* result, int32_t count, const int16_t* rr, int32_t window, int32_t* anchors)
{
    return FakeCapacity("ac", -1.0f, result, count, rr, window, anchors);
}
#ifndef FAKE_ZIP_PARTIAL
FAKE_EXPORT DcAcResult* dc(DcAcResult* result, int32_t count, const int16_t* rr, int32_t window, int32_t* anchors)
{
    return FakeCapacity("dc", 1.0f, result, count, rr, window, anchors);
}
#endif

#ifdef FAKE_ZIP_CLASSIFIER
// The block classifier, only in the variant that has one (the real library does not). Each
// block call answers type 1 for odd block positions, else 0; class 25 for the first beat of
// the block, else 3; prematurity the position; lead selector position % 2. The calls are kept.
namespace {
struct ClassifyParam {
    int16_t* samples;
    int32_t perLead, leads, rate;
    int32_t* r;
    int32_t beats, adGain, firstCall, supAhead;
};
struct ClassifyCall {
    int32_t perLead, rate, beats, firstCall, firstR, lastR;
};
std::vector<ClassifyCall> g_classifyCalls;
// Scripted merges: {block call (0 = first block call, -1 = every), block position, merge-away and
// merge-into of the first lead, of the second lead}.
std::vector<std::array<int32_t, 6>> g_classifyMerges;
int g_classifyBlockCalls = 0;
}  // namespace

// Replaces the scripted merges (six ints each, as above) and restarts the block call count.
FAKE_EXPORT void FakeZipScriptClassifyMerges(const int32_t* records, int count)
{
    g_classifyMerges.clear();
    for (int i = 0; i < count; ++i) {
        std::array<int32_t, 6> merge{};
        std::copy(records + i * 6, records + i * 6 + 6, merge.begin());
        g_classifyMerges.push_back(merge);
    }
    g_classifyBlockCalls = 0;
}

FAKE_EXPORT void BeatClassify(int32_t** result, ClassifyParam* param)
{
    Called("BeatClassify", param->firstCall);
    g_classifyCalls.push_back({param->perLead, param->rate, param->beats, param->firstCall,
                               param->beats > 0 ? param->r[0] : -1, param->beats > 0 ? param->r[param->beats - 1] : -1});
    for (int j = 0; j < param->beats; ++j) {
        result[0][j] = j % 2;
        result[1][j] = j == 0 ? 25 : 3;
        result[2][j] = j;
        result[3][j] = j % 2;
        for (int k = 4; k < 8; ++k)
            result[k][j] = -1;
    }
    if (param->firstCall != 0)
        return;
    for (const auto& merge : g_classifyMerges) {
        if ((merge[0] == -1 || merge[0] == g_classifyBlockCalls) && merge[1] >= 0 && merge[1] < param->beats) {
            result[4][merge[1]] = merge[2];
            result[6][merge[1]] = merge[3];
            result[5][merge[1]] = merge[4];
            result[7][merge[1]] = merge[5];
        }
    }
    ++g_classifyBlockCalls;
}

// Copies up to `max` recorded classifier calls as six ints each; returns the number of calls.
FAKE_EXPORT int FakeZipClassifyCalls(int32_t* out, int max)
{
    const int n = static_cast<int>(g_classifyCalls.size());
    for (int i = 0; i < n && i < max; ++i) {
        const ClassifyCall& c = g_classifyCalls[static_cast<size_t>(i)];
        const int32_t words[6] = {c.perLead, c.rate, c.beats, c.firstCall, c.firstR, c.lastR};
        std::copy(words, words + 6, out + i * 6);
    }
    g_classifyCalls.clear();
    return n;
}
#endif

// ---- ST and QT measurement ----

namespace {
struct StCall {
    int leads = 0;
    int count = 0;
    int points[3] = {};
    std::vector<int16_t> firstOfLead;  // the first sample of each lead block
};
StCall g_lastST;
std::vector<int> g_qtBatches;         // beats per QT call
std::vector<int> g_qtFirstRelative;   // first relative R of each call
std::vector<int> g_qtFormula;
std::vector<int> g_qtFrames;
}  // namespace

#ifndef FAKE_ZIP_PARTIAL
// Answers the scripted code; level of channel i: 328 x (i + 1), slope -328 x (i + 1).
FAKE_EXPORT int16_t calST(int16_t* samples, int16_t count, int16_t leads, int16_t rate, int16_t iso, int16_t st,
                          int16_t j, int16_t* out)
{
    (void)rate;
    g_lastST.leads = leads;
    g_lastST.count = count;
    g_lastST.points[0] = iso;
    g_lastST.points[1] = st;
    g_lastST.points[2] = j;
    g_lastST.firstOfLead.clear();
    for (int lead = 0; lead < leads; ++lead)
        g_lastST.firstOfLead.push_back(samples[lead * count]);
    for (int i = 0; i < 12; ++i) {
        out[2 * i] = static_cast<int16_t>(328 * (i + 1));
        out[2 * i + 1] = static_cast<int16_t>(-328 * (i + 1));
    }
    return static_cast<int16_t>(Called("calST", leads));
}
#endif

// Copies the last ST call: leads, count, the three points, then the first sample of each lead.
FAKE_EXPORT int FakeZipLastST(int32_t* out, int max)
{
    const int32_t head[5] = {g_lastST.leads, g_lastST.count, g_lastST.points[0], g_lastST.points[1],
                             g_lastST.points[2]};
    int n = 0;
    for (int32_t word : head)
        if (n < max)
            out[n++] = word;
    for (int16_t first : g_lastST.firstOfLead)
        if (n < max)
            out[n++] = first;
    return n;
}

struct FakeQTInput {
    int16_t* samples;
    int32_t frames, channels, rate;
    int32_t* r;
    int32_t count;
    int32_t* types;
    int32_t gain, formula;
};
struct FakeQTOutput {
    int32_t *a, *b, *c;
};

// QT := the beat's R in the window, QTc := the batch size, dispersion := the beat's type.
FAKE_EXPORT int32_t QTSynDetect(FakeQTOutput* out, FakeQTInput* in)
{
    Called("QTSynDetect", in->count);
    g_qtBatches.push_back(in->count);
    g_qtFirstRelative.push_back(in->r[0]);
    g_qtFormula.push_back(in->formula);
    g_qtFrames.push_back(in->frames);
    for (int j = 0; j < in->count; ++j) {
        out->a[j] = in->r[j];
        out->b[j] = in->count;
        out->c[j] = in->types[j];
    }
    return 0;
}

// Copies the beats of each QT call, then its first relative R, then its formula (three words a
// call); returns the number of calls and forgets them.
FAKE_EXPORT int FakeZipQTCalls(int32_t* out, int max)
{
    const int n = static_cast<int>(g_qtBatches.size());
    for (int i = 0; i < n && 3 * i + 2 < max; ++i) {
        out[3 * i] = g_qtBatches[static_cast<size_t>(i)];
        out[3 * i + 1] = g_qtFirstRelative[static_cast<size_t>(i)];
        out[3 * i + 2] = g_qtFormula[static_cast<size_t>(i)];
    }
    g_qtBatches.clear();
    g_qtFirstRelative.clear();
    g_qtFormula.clear();
    return n;
}

// The frame count of each QT call since the last FakeZipQTFrames; returns the number of calls
// and forgets them.
FAKE_EXPORT int FakeZipQTFrames(int32_t* out, int max)
{
    const int n = static_cast<int>(g_qtFrames.size());
    for (int i = 0; i < n && i < max; ++i)
        out[i] = g_qtFrames[static_cast<size_t>(i)];
    g_qtFrames.clear();
    return n;
}

// ---- T-wave alternans ----

namespace {
struct FakeTwaInput {
    int16_t SampleRate;
    const int16_t* Samples;
    const int16_t* BeatType;
    const int16_t* BeatAux;
    int32_t SampleCount;
    int32_t BeatCount;
    const int32_t* RPos;
};
struct FakeTwaResult {
    int16_t Status;
    int16_t words[15];
    int32_t peaks[2];
    int16_t extremes[2];
    int16_t *EvenLen, *OddLen, *EvenWave, *OddWave, *TPeak, *BeatFlag;
    int32_t *QrsStart, *TEnd, *TPeakPos;
};
int32_t g_twa[7] = {};
}  // namespace

#ifndef FAKE_ZIP_PARTIAL
// Keeps the input's rate, sample count, beat count, first sample, first R, first RR and the
// flag array's second entry as it came in; answers status 0 and flags the first beat.
FAKE_EXPORT void TWAProcInterface(const FakeTwaInput* in, FakeTwaResult* out)
{
    Called("TWAProcInterface", in->BeatCount);
    const int32_t seen[7] = {in->SampleRate, in->SampleCount, in->BeatCount, in->Samples[0], in->RPos[0],
                             in->BeatAux[0], out->BeatFlag[1]};
    std::copy(seen, seen + 7, g_twa);
    out->Status = 0;
    out->BeatFlag[0] = 1;
}
#endif

FAKE_EXPORT void FakeZipLastTwa(int32_t* out) { std::copy(g_twa, g_twa + 7, out); }

// ---- Late potentials ----

namespace {
int32_t g_saecg[8] = {};
int32_t g_spectrum[5] = {};
}  // namespace

// Answers the scripted code; with 0 it fills the result: averages 328, -328 and 656, vector
// magnitude 328, filtered X = 1000 + k, Y = 2000 + k, Z = 3000 + k (their absolute values -1),
// QRS 115 samples, filtered QRS 120, LAS40 30 ms, filtered onset 10 and offset 130. Keeps the input's rate, gain, beat
// count, filter, stride and the first packed sample of X, Y and Z.
FAKE_EXPORT int32_t SAECG_Detect(SAECG_OUT* out, SAECG_IN* in)
{
    const int answer = Called("SAECG_Detect", in->beatCount);
    const int32_t seen[8] = {in->sampleRate, in->gain, in->beatCount, in->filterCode, in->stride,
                             in->samples[0], in->samples[in->stride], in->samples[2 * in->stride]};
    std::copy(seen, seen + 8, g_saecg);
    if (answer != 0)
        return answer;
    out->lateVerdict = 1;
    out->qrsDuration = 115;
    out->fqrsDuration = 120;
    out->las40 = 30;
    out->fqrsOnset = 10;
    out->fqrsOffset = 130;
    out->rms40 = 12.5;
    out->noise = 0.25;
    for (int k = 0; k < kSaecgPoints; ++k) {
        out->avgX[k] = 328;
        out->avgY[k] = -328;
        out->avgZ[k] = 656;
        out->vectorMagnitude[k] = 328.0;
        out->filtX[k] = 1000 + k;
        out->filtY[k] = 2000 + k;
        out->filtZ[k] = 3000 + k;
        out->absX[k] = out->absY[k] = out->absZ[k] = -1;
    }
    return 0;
}

// Keeps start, stride, count and length; row 0 starts with the curve's first value.
FAKE_EXPORT int32_t PowerSpectrum(const SPowerSpectrumIn* in, double (*rows)[1024])
{
    Called("PowerSpectrum", in->count);
    const int32_t seen[5] = {in->start, in->stride, in->count, in->length, static_cast<int32_t>(in->signal[0])};
    std::copy(seen, seen + 5, g_spectrum);
    rows[0][0] = in->signal[0];
    return 0;
}

FAKE_EXPORT void FakeZipLastSaecg(int32_t* detection, int32_t* spectrum)
{
    std::copy(g_saecg, g_saecg + 8, detection);
    std::copy(g_spectrum, g_spectrum + 5, spectrum);
}

// The display low-pass: adds 1000 to the sample, so a test sees that it was applied.
FAKE_EXPORT int32_t low_pass_filterHolter(int32_t channel, int32_t sample, int32_t mode, int32_t rate)
{
    Called("low_pass_filterHolter", mode);
    (void)channel;
    (void)rate;
    return sample + 1000;
}

// The recording's high-pass filter (bound by the older data controller): subtracts 1000 from the
// sample, so a test sees that it was applied.
FAKE_EXPORT int32_t High_pass_filterHolter(int32_t channel, int32_t sample, uint8_t mode, int32_t rate)
{
    Called("High_pass_filterHolter", mode);
    (void)channel;
    (void)rate;
    return sample - 1000;
}

// ---- Rhythm events ----
// The rhythm pass writes the scripted records (slot, then the four words) into the output
// array and answers the scripted event count; it keeps the beat list of its last call.
namespace {
struct RhythmScript {
    std::vector<std::pair<int, SRhythmEvent>> records;
    int count = 0;
    std::vector<SRhythmBeat> lastBeats;
    std::vector<int> resets;
    SEventLmt lastLimits;
};
RhythmScript& Rhythm()
{
    static RhythmScript script;
    return script;
}
}  // namespace

FAKE_EXPORT void FakeZipScriptRhythm(const int32_t* records, int records5, int count)
{
    Rhythm().records.clear();
    for (int i = 0; i < records5; ++i) {
        const int32_t* w = records + i * 5;
        Rhythm().records.push_back({w[0], SRhythmEvent{w[1], w[2], w[3], w[4]}});
    }
    Rhythm().count = count;
    Rhythm().lastBeats.clear();
    Rhythm().resets.clear();
}

// Copies up to max beats of the last call (nine words each); returns the beat count.
FAKE_EXPORT int FakeZipRhythmBeats(SRhythmBeat* out, int max)
{
    const int n = static_cast<int>(Rhythm().lastBeats.size());
    for (int i = 0; i < n && i < max; ++i)
        out[i] = Rhythm().lastBeats[static_cast<size_t>(i)];
    return n;
}

// The 22 limit words of the last call into `limits`, and the modes of the calls since the last
// script (up to `max`) into `modes`; returns the number of calls.
FAKE_EXPORT int FakeZipRhythmCalls(int32_t* limits, int* modes, int max)
{
    std::copy(std::begin(Rhythm().lastLimits.T), std::end(Rhythm().lastLimits.T), limits);
    const int n = static_cast<int>(Rhythm().resets.size());
    for (int i = 0; i < n && i < max; ++i)
        modes[i] = Rhythm().resets[static_cast<size_t>(i)];
    return n;
}

FAKE_EXPORT int rhymthout(SRhythmEvent* out, const SRhythmBeat* beats, int n, SEventLmt limits, int reset)
{
    Called("rhymthout", limits.T[kLmtRRNum]);
    Rhythm().resets.push_back(reset);
    Rhythm().lastLimits = limits;
    if (reset != 0)
        return 0;
    Rhythm().lastBeats.assign(beats, beats + n);
    for (const auto& [slot, record] : Rhythm().records)
        if (slot >= 0 && slot < 2 * n)
            out[slot] = record;
    return Rhythm().count;
}

// ---- Pacing classification ----
// HPaceClass writes the scripted entries (at most one per spike it was given) and keeps the
// spikes, the beats and the rate of its last call.
#include <VelmoraZip/Pacing.h>

namespace {
struct PaceScript {
    std::vector<PaceClassItem> items;
    std::vector<int32_t> spikes;
    std::vector<int32_t> beats;
    int32_t rate = 0;
};
PaceScript& ThePaceScript()
{
    static PaceScript script;
    return script;
}
}  // namespace

FAKE_EXPORT void FakeZipScriptPaceClass(const PaceClassItem* items, int count)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    ThePaceScript().items.assign(items, items + count);
}

FAKE_EXPORT int HPaceClass(PaceClassItem* out, const PaceClassInput* input)
{
    Called("HPaceClass", input != nullptr ? input->PaceCount : -1);
    if (out == nullptr || input == nullptr || input->PaceCount < 1)
        return kPaceDone;
    std::lock_guard<std::mutex> lock(TheScript().lock);
    PaceScript& script = ThePaceScript();
    script.spikes.assign(input->PacePos, input->PacePos + input->PaceCount);
    script.beats.assign(input->BeatPos, input->BeatPos + std::max(input->BeatCount, 0));
    script.rate = input->SampleRate;
    std::fill(out, out + input->PaceCount, PaceClassItem{});
    const size_t n = std::min(script.items.size(), static_cast<size_t>(input->PaceCount));
    std::copy(script.items.begin(), script.items.begin() + static_cast<std::ptrdiff_t>(n), out);
    return kPaceDone;
}

// The last call's spikes (at most `max`) into `spikes`, its beat count and rate into
// `beatsAndRate`; returns the number of spikes.
FAKE_EXPORT int FakeZipLastPaceInput(int32_t* spikes, int max, int32_t* beatsAndRate)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    const PaceScript& script = ThePaceScript();
    const int n = static_cast<int>(script.spikes.size());
    std::copy(script.spikes.begin(), script.spikes.begin() + std::min(n, max), spikes);
    beatsAndRate[0] = static_cast<int32_t>(script.beats.size());
    beatsAndRate[1] = script.rate;
    return n;
}

FAKE_EXPORT void FakeZipResetPace()
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    ThePaceScript() = PaceScript{};
}

// ---- Frequency-domain cardiogram and heart-rate variability (real signatures) ----
// Each frequency-domain entry writes three values per output from the leads it was given, so a
// test sees which lead went where; the HRV entries keep what they were given.
#include <VelmoraZip/Hrv.h>

namespace {
constexpr int kFakeFcgValues = 3;
struct HrvScript {
    std::vector<std::vector<int32_t>> longCalls;  // per call: nn count, segment count, nn..., counts...
    std::vector<int32_t> shortSettings;           // last short-term call: settings and count
    std::vector<int32_t> shortIntervals;          // last short-term call: the intervals
};
HrvScript& Hrv()
{
    static HrvScript script;
    return script;
}
int CallsOf(const char* name)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    return TheScript().calls[name];
}
}  // namespace

// Response = lead x, lags = lead y; findings 11..14. The count is kept.
FAKE_EXPORT int32_t PIH(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* response,
                        float* lags, int32_t* n, int32_t findings[4])
{
    Called("PIH", count);
    (void)rate;
    *n = std::min(count, kFakeFcgValues);
    for (int k = 0; k < *n; ++k) {
        response[k] = x[k];
        lags[k] = y[k];
    }
    for (int k = 0; k < 4; ++k)
        findings[k] = 11 + k;
    return 1;
}

// Phase = lead x + 0.5, freq = lead y; flag 21. The rate is kept.
FAKE_EXPORT int32_t PhaseFrequency(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* phase,
                                   float* freq, int32_t* n, int32_t* flag)
{
    Called("PhaseFrequency", rate);
    *n = std::min(count, kFakeFcgValues);
    for (int k = 0; k < *n; ++k) {
        phase[k] = x[k] + 0.5f;
        freq[k] = y[k];
    }
    *flag = 21;
    return 1;
}

// Power = the lead, freq = the mode; findings 10 x mode + 0..5. The AD value is kept.
FAKE_EXPORT int32_t AutoPowerSpectrum(const int16_t* s, int32_t count, int32_t rate, int32_t adValue, int32_t mode,
                                      float* power, float* freq, int32_t* n, int32_t findings[6])
{
    Called("AutoPowerSpectrum", adValue);
    (void)rate;
    *n = std::min(count, kFakeFcgValues);
    for (int k = 0; k < *n; ++k) {
        power[k] = s[k];
        freq[k] = static_cast<float>(mode);
    }
    for (int k = 0; k < 6; ++k)
        findings[k] = 10 * mode + k;
    return 1;
}

// Coherence = lead y, freq = lead x; flag 51, unless a positive answer is scripted: then that
// many values are claimed (and only three written), as a library answering more than it holds.
FAKE_EXPORT int32_t RF(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, float* coherence, float* freq,
                       int32_t* n, int32_t* flag)
{
    const int answer = Called("RF", count);
    (void)rate;
    const int written = std::min(count, kFakeFcgValues);
    for (int k = 0; k < written; ++k) {
        coherence[k] = y[k];
        freq[k] = x[k];
    }
    *n = answer > 0 ? answer : written;
    *flag = 51;
    return 1;
}

// Correlation = 2 x lead x, lags = lead y. The count is kept.
FAKE_EXPORT int32_t Xcorr(const int16_t* x, const int16_t* y, int32_t count, int32_t rate, int32_t* correlation,
                          float* lags, int32_t* n)
{
    Called("Xcorr", count);
    (void)rate;
    *n = std::min(count, kFakeFcgValues);
    for (int k = 0; k < *n; ++k) {
        correlation[k] = 2 * x[k];
        lags[k] = y[k];
    }
    return 1;
}

// Long-term HRV: SDNN := interval count, SDANN := segment count, RMSSD := sum of the intervals,
// SDNN_Index := the call's number from 1, NN50 := the first segment count. Answers 1, or the
// scripted answer when one is set. Every call is kept.
FAKE_EXPORT int HCCHRVAnalyse(HCCHRV_Out_Parameter* out, int* nn_ms, int nn_count, const int* seg_counts,
                              int seg_count)
{
    const int answer = Called("HCCHRVAnalyse", nn_count);
    if (CallsOf("HCCHRVAnalyse") == 1)
        Hrv().longCalls.clear();
    std::vector<int32_t> call{nn_count, seg_count};
    call.insert(call.end(), nn_ms, nn_ms + nn_count);
    call.insert(call.end(), seg_counts, seg_counts + seg_count);
    Hrv().longCalls.push_back(call);
    double sum = 0;
    for (int i = 0; i < nn_count; ++i)
        sum += nn_ms[i];
    *out = HCCHRV_Out_Parameter{};
    out->SDNN = static_cast<float>(nn_count);
    out->SDANN = static_cast<float>(seg_count);
    out->RMSSD = static_cast<float>(sum);
    out->SDNN_Index = static_cast<float>(Hrv().longCalls.size());
    out->NN50 = seg_count > 0 ? seg_counts[0] : 0;
    return answer != 0 ? answer : 1;
}

// Copies call `index` of the long-term entry (intervals into nn, segment counts into segments,
// each up to its max); returns the interval count, -1 when there is no such call.
FAKE_EXPORT int FakeZipLongHrvCall(int index, int32_t* nn, int maxNN, int32_t* segments, int maxSegments,
                                   int* segmentCount)
{
    if (index < 0 || index >= static_cast<int>(Hrv().longCalls.size()) || CallsOf("HCCHRVAnalyse") == 0)
        return -1;
    const std::vector<int32_t>& call = Hrv().longCalls[static_cast<size_t>(index)];
    const int n = call[0];
    *segmentCount = call[1];
    std::copy_n(call.begin() + 2, std::min(n, maxNN), nn);
    std::copy_n(call.begin() + 2 + n, std::min(call[1], maxSegments), segments);
    return n;
}

// Short-term HRV: MeanNN := interval count, SDNN := first interval, MeanHR 60, RMSSD 10, SDSD 5,
// NN50 30, pNN50 1.5, TriIndex 7, TINN := count; FreqCount 4; Welch TP := count, VLF 1, LF 2,
// HF 3, LF/HF 0.5, LFnorm 40, HFnorm 60, PSD k + 1, Freq 0.1 k over the first four points; AR
// the Welch values doubled; SD1 1, SD2 2, Lmax 5, ApEn 0.75, SampEn 0.5. Answers 1.
FAKE_EXPORT int HHRVAnalyse(HHRV_Out_Parameter* out, int detrend, int rate, int arOrder, float vlf, float lf,
                            float hf, const int* nn_ms, int nn_count, int nonlinear)
{
    Called("HHRVAnalyse", nn_count);
    Hrv().shortSettings = {detrend,
                           rate,
                           arOrder,
                           static_cast<int32_t>(vlf * 1000 + 0.5f),
                           static_cast<int32_t>(lf * 1000 + 0.5f),
                           static_cast<int32_t>(hf * 1000 + 0.5f),
                           nn_count,
                           nonlinear};
    Hrv().shortIntervals.assign(nn_ms, nn_ms + nn_count);
    std::memset(out, 0, sizeof(*out));
    HHRV_Timedomain_para& t = out->Timedomain;
    t.MeanNN = static_cast<float>(nn_count);
    t.SDNN = nn_count > 0 ? static_cast<float>(nn_ms[0]) : 0.0f;
    t.MeanHR = 60;
    t.RMSSD = 10;
    t.SDSD = 5;
    t.NN50 = 30;
    t.pNN50 = 1.5f;
    t.TriIndex = 7;
    t.TINN = nn_count;
    HHRV_Fredomain_para& f = out->Fredomain;
    f.FreqCount = 4;
    for (int block = 0; block < 2; ++block) {
        HHRV_Spectrum_para& s = block == 0 ? f.Welch : f.AR;
        const float m = block == 0 ? 1.0f : 2.0f;
        s.TP = m * static_cast<float>(nn_count);
        s.VLF = m * 1;
        s.LF = m * 2;
        s.HF = m * 3;
        s.LF_HF = m * 0.5f;
        s.LFnorm = m * 40;
        s.HFnorm = m * 60;
        for (int k = 0; k < 4; ++k) {
            s.PSD[k] = m * static_cast<float>(k + 1);
            s.Freq[k] = m * 0.1f * static_cast<float>(k);
        }
        s.Count = 4;
        s.PSDMax = 99;
    }
    HHRV_Nonlinear_para& nl = out->Nonlinear;
    nl.SD1 = 1;
    nl.SD2 = 2;
    nl.RQA_Lmax = 5;
    nl.ApEn = 0.75f;
    nl.SampEn = 0.5f;
    return 1;
}

// The settings of the last short-term call (detrend, rate, AR order, VLF, LF and HF in mHz,
// count, non-linear flag) into settings[8] and its intervals into nn (up to max); returns the
// interval count, -1 before the first call.
FAKE_EXPORT int FakeZipLastShortHrv(int32_t* settings, int32_t* nn, int max)
{
    if (Hrv().shortSettings.empty() || CallsOf("HHRVAnalyse") == 0)
        return -1;
    std::copy_n(Hrv().shortSettings.begin(), 8, settings);
    const int n = static_cast<int>(Hrv().shortIntervals.size());
    std::copy_n(Hrv().shortIntervals.begin(), std::min(n, max), nn);
    return n;
}
