// The ST and QT runners.
#include <HolterEngine/HolterSTAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterDataManager.h>

#include "RecordingFrames.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>

#include <algorithm>
#include <array>
#include <vector>

// ---- ST ------------------------------------------------------------------------------------

struct holter_engine::STWindowMeasure::State {
    // A copy of the caller's settings, so later changes to them do not reach a measurer that
    // already exists.
    STMeasureSetup setup;
    std::vector<int> leads;
    holter_engine::RecordingFrames file;
    // One second of frames with the channels interleaved, as read from the file. Both buffers live
    // here so that measuring beat after beat can reuse their memory.
    std::vector<int16_t> window;
    std::vector<int16_t> leadMajor;
    // Two slots per channel: the level of channel i at 2 * i and its slope at 2 * i + 1.
    std::array<int16_t, 2 * kHolterMaxLeads> out{};

    explicit State(const STMeasureSetup& s) : setup(s), leads(STChannels(s.channels)), file(s.path, s.channels) {}
};

std::vector<int> holter_engine::STChannels(int leadType)
{
    // The result maps a lead's index in the routine's input to its channel in the file. With three
    // channels the two agree; otherwise eight channels are measured, and 0, 3, 4 and 5 are not
    // handed over.
    if (leadType == 3)
        return {0, 1, 2};
    return {1, 2, 6, 7, 8, 9, 10, 11};
}

holter_engine::STWindowMeasure::STWindowMeasure(const STMeasureSetup& setup) : m_state(std::make_unique<State>(setup)) {}

holter_engine::STWindowMeasure::~STWindowMeasure() = default;

bool holter_engine::STWindowMeasure::IsOpen() const { return m_state->file.IsOpen(); }

const std::vector<int>& holter_engine::STWindowMeasure::Leads() const { return m_state->leads; }

const std::array<int16_t, 2 * kHolterMaxLeads>& holter_engine::STWindowMeasure::Output() const { return m_state->out; }

int16_t holter_engine::STWindowMeasure::Level(int lead) const
{
    // The routine writes each lead's values at its channel position.
    const int position = m_state->leads[static_cast<size_t>(lead)];
    // The argument is an index into Leads(), not a channel: outside the three-channel case, lead 2
    // is channel 6 and reads out[12]. With a gain of 200 a raw 30 becomes 15. Call it after a
    // successful Measure, which has ruled out a gain of zero.
    return static_cast<int16_t>(m_state->out[static_cast<size_t>(2 * position)] * 100 / m_state->setup.adGain);
}

// Measures the one-second window that starts at frame first. The caller chooses the start so that
// the R peak lies in the middle.
bool holter_engine::STWindowMeasure::Measure(int64_t first)
{
    State& s = *m_state;
    const int rate = s.setup.sampleRate;
    // Cleared before the checks, so an early return leaves zeros and not the values of the
    // previous beat. Slots that the routine does not write also read 0.
    s.out.fill(0);
    if (s.setup.calST == nullptr || rate <= 0 || s.setup.adGain <= 0)
        return false;
    // The window is read anew for every beat: frames past the end of the file are zeros, never
    // the previous beat's samples.
    s.file.Read(first, rate, s.window);
    const int n = static_cast<int>(s.leads.size());
    const int frameChannels = s.file.Channels();
    // The zeros matter for a lead whose channel the file lacks: the loop skips it, and the routine
    // gets a flat line for it.
    s.leadMajor.assign(static_cast<size_t>(n) * rate, 0);
    for (int lead = 0; lead < n; ++lead) {
        if (s.leads[lead] >= frameChannels)
            continue;
        // Turns interleaved frames into one block per lead. With a rate of 250 and 12 channels,
        // frame 10 of lead 2 (channel 6) moves from window[126] to leadMajor[510].
        for (int k = 0; k < rate; ++k)
            s.leadMajor[static_cast<size_t>(lead) * rate + k] =
                s.window[static_cast<size_t>(k) * frameChannels + s.leads[lead]];
    }
    // The routine takes 16-bit arguments, so the rate and the three measuring points must fit into
    // that range.
    const int16_t answer = s.setup.calST(s.leadMajor.data(), static_cast<int16_t>(rate), static_cast<int16_t>(n),
                                         static_cast<int16_t>(rate), static_cast<int16_t>(s.setup.basePoint),
                                         static_cast<int16_t>(s.setup.measurePoint),
                                         static_cast<int16_t>(s.setup.thirdPoint), s.out.data());
    return answer == kStMeasured;
}

// ---- ST ------------------------------------------------------------------------------------

struct CHolterSTAnalyse::State {
    // Bound once in the constructor. While it is null, Analyse measures nothing but still reports
    // that it has finished.
    holter_alg::CalSTFn calST = nullptr;
    // Created by the first Measure call and shared by the beats that follow, so the recording is
    // not set up anew for each one. It holds the settings of that moment and must be reset before
    // others can take effect.
    std::unique_ptr<holter_engine::STWindowMeasure> measure;
};

CHolterSTAnalyse::CHolterSTAnalyse() : m_state(std::make_unique<State>())
{
    m_state->calST = BindAlgorithm<holter_alg::CalSTFn>(holter_alg::kCalST);
}

CHolterSTAnalyse::~CHolterSTAnalyse() = default;

void CHolterSTAnalyse::InitParam()
{
    GetParamter();
    // Without the settings object m_cfgST keeps its present values, and Measure passes those on as
    // the measuring points.
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgST(m_cfgST);
    m_pQRSRst = CHolterDataManager::GetInstance()->GetQrsRst();
}

// Returns false and leaves the beat's ST values as they were when the window cannot be measured.
// withSlopes false updates the levels alone.
bool CHolterSTAnalyse::Measure(int r, tagDecResult& beat, bool withSlopes)
{
    // Half a second, which centres the window on R. At 250 samples per second this is 125, so a
    // beat at sample 100 is refused because its window would start before the recording.
    const int half = m_nSampleRate / 2;
    if (m_state->calST == nullptr || r - half < 0 || m_nSampleRate <= 0 || m_nADGain <= 0)
        return false;
    if (!m_state->measure) {
        holter_engine::STMeasureSetup setup;
        setup.calST = m_state->calST;
        setup.path = m_strFilePath;
        setup.channels = m_nLeadType;
        setup.sampleRate = m_nSampleRate;
        setup.adGain = m_nADGain;
        setup.basePoint = m_cfgST.BasePoint;
        setup.measurePoint = m_cfgST.MeasuerPoint;
        setup.thirdPoint = m_cfgST.ThirdPoint;
        m_state->measure = std::make_unique<holter_engine::STWindowMeasure>(setup);
    }
    if (!m_state->measure->Measure(static_cast<int64_t>(r) - half))
        return false;
    const std::array<int16_t, 2 * kHolterMaxLeads>& out = m_state->measure->Output();
    const int written = std::min(m_nLeadType, kHolterMaxLeads);
    // Goes by channel, not by index into Leads(), because the output is laid out that way. Level
    // and slope are scaled differently: with a gain of 200, a raw 30 gives a level of 15 and a
    // slope of 1, the fraction being cut off.
    for (int i = 0; i < written; ++i) {
        beat.STLevel[i] = static_cast<int16_t>(out[2 * i] * 100 / m_nADGain);
        if (withSlopes)
            beat.STSlope[i] = static_cast<int16_t>(out[2 * i + 1] * 10 / m_nADGain);
    }
    return true;
}

long CHolterSTAnalyse::Analyse()
{
    const int count = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    // Drops a measurer left from earlier, so this run starts with the present path, gain and
    // measuring points.
    m_state->measure.reset();
    if (m_state->calST != nullptr) {
        for (int i = 0; i < count; ++i) {
            // Artefacts are passed over and keep the ST values they had. Results for the others
            // are written straight into the table's record through this pointer.
            tagDecResult* beat = nullptr;
            if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr || beat->TemplateType == TEMPLATE_A)
                continue;
            if (Measure(beat->R, *beat, true))
                ReportProgress((i + 1) * 100 / count);
        }
    }
    // The measurer is not kept beyond the run, and its RecordingFrames goes with it.
    m_state->measure.reset();
    ReportFinished();
    return 0;
}

void CHolterSTAnalyse::AnalysisShortST(int r, int)
{
    // Measures again the one beat whose key is r. Slopes stay as the last full run left them, and
    // an unknown key changes nothing.
    tagDecResult* beat = nullptr;
    if (m_pQRSRst == nullptr || !m_pQRSRst->FindKey(r, &beat) || beat == nullptr)
        return;
    m_state->measure.reset();
    Measure(r, *beat, false);
    m_state->measure.reset();
}

// ---- QT ------------------------------------------------------------------------------------

struct CHolterQTAnalyse::State {
    // May be null: both entry points of the class test it first, and MeasureBatch treats it as a
    // failed call.
    holter_alg::QTSynDetectFn detect = nullptr;
};

CHolterQTAnalyse::CHolterQTAnalyse() : m_state(std::make_unique<State>())
{
    m_state->detect = BindAlgorithm<holter_alg::QTSynDetectFn>(holter_alg::kQTSynDetect);
}

CHolterQTAnalyse::~CHolterQTAnalyse() = default;

void CHolterQTAnalyse::InitParam()
{
    GetParamter();
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(m_cfgAna);
    m_pQRSRst = CHolterDataManager::GetInstance()->GetQrsRst();
}

namespace {

// Measures the beats r[0..count) (ascending, recording frames) in one window from 0.3 s before
// the first to 1.3 s after the last; a, b, c receive the outputs.
bool MeasureBatch(holter_alg::QTSynDetectFn detect, holter_engine::RecordingFrames& file, std::vector<int16_t>& window,
                  int rate, int adGain, int formula, const int32_t* r, const int32_t* types, int count, int32_t* a,
                  int32_t* b, int32_t* c)
{
    // At 250 samples per second the margins are 75 and 325 frames. Beats at 1000 and 1200 give a
    // window from 925 to 1525, which is 600 frames, with relative positions 75 and 275.
    const int64_t start = static_cast<int64_t>(r[0]) - rate * 300 / 1000;
    const int64_t end = static_cast<int64_t>(r[count - 1]) + rate * 1300 / 1000;
    file.Read(start, end - start, window);
    // Fixed arrays, so count must lie between 1 and kBatchBeats; MeasureQTBatches cuts its batches
    // to fit.
    std::array<int32_t, CHolterQTAnalyse::kBatchBeats> relative{};
    std::array<int32_t, CHolterQTAnalyse::kBatchBeats> kinds{};
    for (int j = 0; j < count; ++j) {
        // The routine sees just the window, so R positions must count from its first frame.
        relative[j] = static_cast<int32_t>(r[j] - start);
        kinds[j] = types[j];
    }
    QtSynDetectInput input;
    input.samples = window.data();
    input.frames = static_cast<int32_t>(end - start);
    input.leads = file.Channels();
    input.sampleRate = rate;
    input.rPositions = relative.data();
    input.beatCount = count;
    input.beatFlags = kinds.data();  // template types: a normal beat (0) may be measured
    input.gain = adGain;
    input.correction = formula;
    // The order matters to the callers, which store a, b and c as QT, QTc and QTd.
    QtSynDetectOutput output{a, b, c};
    return detect != nullptr && detect(&output, &input) == kQtDone;
}

}  // namespace

// Returns false only when the recording cannot be opened, and then result is not called. A batch
// that fails does not stop the rest: the callback learns of it through measured, and the return
// value stays true.
bool holter_engine::MeasureQTBatches(const QTMeasureSetup& setup, const std::vector<int32_t>& positions,
                                     const std::vector<int32_t>& templateTypes, const QTBatchResult& result)
{
    RecordingFrames file(setup.path, setup.channels);
    if (!file.IsOpen())
        return false;
    // Positions and types are read in pairs, so surplus entries in the longer list are ignored.
    const int total = static_cast<int>(std::min(positions.size(), templateTypes.size()));
    std::vector<int16_t> window;
    std::array<int32_t, CHolterQTAnalyse::kBatchBeats> a{}, b{}, c{};
    for (int first = 0; first < total; first += CHolterQTAnalyse::kBatchBeats) {
        // The last batch may be shorter: if kBatchBeats were 10, 25 beats would go out as 10, 10
        // and 5.
        const int n = std::min(CHolterQTAnalyse::kBatchBeats, total - first);
        // The arrays are reused, so a beat the routine leaves unwritten must read 0 and not a
        // value from the batch before.
        a.fill(0);
        b.fill(0);
        c.fill(0);
        const bool measured = MeasureBatch(setup.detect, file, window, setup.sampleRate, setup.adGain, setup.formula,
                                           positions.data() + first, templateTypes.data() + first, n, a.data(),
                                           b.data(), c.data());
        if (!measured) {
            // A failed call may have written part of the arrays: the batch reads as unmeasured.
            a.fill(0);
            b.fill(0);
            c.fill(0);
        }
        // The pointers are good only during the call, because the next batch overwrites the
        // arrays. Entry j belongs to positions[first + j].
        if (result)
            result(first, n, a.data(), b.data(), c.data(), measured);
    }
    return true;
}

long CHolterQTAnalyse::Analyse()
{
    const int count = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    if (m_state->detect != nullptr && count > 0 && m_nSampleRate > 0) {
        // Collected first because the batches need plain arrays. Entries that cannot be read are
        // dropped, so an index here may differ from the index in the table.
        std::vector<int32_t> positions;
        std::vector<int32_t> types;
        positions.reserve(static_cast<size_t>(count));
        types.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            tagDecResult* beat = nullptr;
            int key = 0;
            if (!m_pQRSRst->GetAt(i, &key, &beat) || beat == nullptr)
                continue;
            positions.push_back(key);
            types.push_back(beat->TemplateType);
        }
        const int total = static_cast<int>(positions.size());
        holter_engine::MeasureQTBatches(
            Setup(), positions, types,
            [this, &positions, total](int first, int n, const int32_t* a, const int32_t* b, const int32_t* c,
                                      bool measured) {
                // A failed batch leaves the QT values of its beats untouched. The beats are looked
                // up again by key, since a batch index is no table index.
                for (int j = 0; measured && j < n; ++j) {
                    tagDecResult* beat = nullptr;
                    if (!m_pQRSRst->FindKey(positions[static_cast<size_t>(first + j)], &beat) || beat == nullptr)
                        continue;
                    beat->QT = a[j];
                    beat->QTc = b[j];
                    beat->QTd = c[j];
                }
                // total cannot be 0 here, because without positions no batch is run and the
                // callback is not reached.
                ReportProgress((first + n) * 100 / total);
            });
    }
    ReportFinished();
    return 0;
}

holter_engine::QTMeasureSetup CHolterQTAnalyse::Setup() const
{
    // Taken from the members at the time of the call, so Analyse and AnalysisShortQT measure under
    // the same settings.
    holter_engine::QTMeasureSetup setup;
    setup.detect = m_state->detect;
    setup.path = m_strFilePath;
    setup.channels = m_nLeadType;
    setup.sampleRate = m_nSampleRate;
    setup.adGain = m_nADGain;
    setup.formula = m_cfgAna.QTFormula;
    return setup;
}

void CHolterQTAnalyse::AnalysisShortQT(int r, int templateType)
{
    tagDecResult* beat = nullptr;
    if (m_state->detect == nullptr || m_pQRSRst == nullptr || !m_pQRSRst->FindKey(r, &beat) || beat == nullptr)
        return;
    // A batch of one beat: at 250 samples per second the window is 75 + 325 = 400 frames. The type
    // comes from the caller and not from the stored beat, so a beat can be measured under a type
    // that its record does not hold.
    holter_engine::MeasureQTBatches(Setup(), {r}, {templateType},
                                    [beat](int, int, const int32_t* a, const int32_t* b, const int32_t* c,
                                           bool measured) {
                                        if (!measured)
                                            return;
                                        // With a single beat its results are the first entries. If
                                        // the call failed, the record keeps its old values.
                                        beat->QT = *a;
                                        beat->QTc = *b;
                                        beat->QTd = *c;
                                    });
}
