// ArrhymiaDetect: gain shift, start rules, mains cancellers and baseline filters per sample,
// QRS detection on the two analysed leads (a Holter detector of its own), RR ring, on-line beat
// classification (the monitor's own classifier) and the rhythm stage; the fibrillation test
// every two seconds.
#include <ArrhythmiaWatch/ArrhythmiaWatch.h>

#include "AlarmStage.h"
#include "Fibrillation.h"
#include "StMeasure.h"

#include <VelmoraZip/BaselineFilters.h>
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/OnlineClassifier.h>
#include <VelmoraZip/QrsDetect.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kRing = 9000;
// The classifier averages sample pairs down to its 128 Hz working rate, so its one-second
// window is taken at 256 Hz whatever the monitor's rate.
constexpr int kClassRate = 256;

// Adaptive mains canceller (one instance per channel and mains frequency). Its first sample
// after a start only initialises it and passes unchanged.
struct Canceller {
    float s0 = 0, s1 = 0, prev = 0;
    bool fresh = true;
    int32_t Step(int32_t x, float twoC, float step)
    {
        if (fresh) {
            fresh = false;
            return x;
        }
        const float fx = static_cast<float>(x);
        const float pred = twoC * s1 - s0;
        const int32_t y = static_cast<int32_t>(fx - pred);
        const float e = (fx - pred) - (prev - s1);
        prev = fx;
        const float next = e > 0 ? pred + step : (e < 0 ? pred - step : pred);
        s0 = s1;
        s1 = next;
        return y;
    }
};

struct Monitor {
    bool started = false;
    uint32_t lastLeadOff = 0;
    int32_t lastChannels[2] = {-1, -1};
    int32_t lastMode = -1;
    int rate = 0;
    int gain = 0;
    Canceller c50[12], c60[12];
    velmora::HighPass hp[2];
    velmora::LowPass lp[2];
    std::vector<int32_t> analysis[2];
    int ringPos = 0;
    int ringFilled = 0;
    SQrsDetParam qrs{};
    // The monitor's detector reports its slow-wave level with the floor 400.
    velmora::qrs::QrsDetector detector{400};
    bool qrsFirst = true;
    int qrsStep = 1, qrsPhase = 0;
    int64_t qrsSum[2] = {};
    int sinceStart = 0, sinceStartAlarm = 0, sinceBeat = 0;
    int rr[30] = {};
    int rrPos = 0;
    int prevDelay = 0;
    int lastCode = 13;
    bool armed = false;
    int analysisDelay = 0;
    velmora::beat::OnlineClassifier classifier{velmora::beat::ClassifierForm::Monitor()};
    std::vector<int32_t> window;  // two one-second channels for the classifier, sized at start
    int rrBeforeHist[8] = {};     // RR before the classified beats, 10 ms units, newest first
    int rrBeforeCount = 0;
    int vfCounter = 0;
    bool vfPositive = false;
    // ST measurement: display rings of II, III and V1..V6, the 15 newest classified beats
    // (code, template number, age), the hold-off and period counters, the gathered window.
    std::vector<int32_t> display[8];
    int dispPos = 0;
    int histCode[15] = {}, histTempl[15] = {}, histAge[15] = {};
    int sinceStStart = 0, stCounter = 0;
    std::vector<int32_t> stWindow;
    watch::StMeasure st;
    watch::AlarmStage alarms;
    watch::Fibrillation fibrillation;

    void Start(const SArrhythmiaSample& s)
    {
        rate = s.SampleRate;
        for (int c = 0; c < 12; ++c) c50[c] = c60[c] = Canceller{};
        // Baseline high-pass with D = trunc(0.58 x rate) (at most 850, the reach of its ring) and
        // the low-pass at every rate; their delays add up to the analysis delay.
        for (int k = 0; k < 2; ++k) {
            hp[k].Setup(true, std::clamp(static_cast<int>(0.58 * rate), 1, 850));
            lp[k].Setup(rate, true);
            analysis[k].assign(kRing, 0);
        }
        analysisDelay = hp[0].Delay() + lp[0].Delay();
        for (auto& d : display) d.assign(kRing, 0);
        dispPos = 0;
        std::memset(histCode, 0, sizeof histCode);
        std::memset(histTempl, 0, sizeof histTempl);
        for (int& a : histAge) a = 7501;
        sinceStStart = stCounter = 0;
        stWindow.assign(static_cast<std::size_t>(8) * watch::StMeasure::kWindow, 0);
        window.assign(2 * kClassRate, 0);
        ringPos = ringFilled = 0;
        qrsFirst = true;
        qrsStep = rate > 521 ? (rate + 520) / 521 : 1;
        qrsPhase = 0;
        qrsSum[0] = qrsSum[1] = 0;
        sinceStart = sinceStartAlarm = sinceBeat = 0;
        std::memset(rr, 0, sizeof rr);
        rrPos = prevDelay = 0;
        vfCounter = 0;
        vfPositive = false;
        started = true;
    }
};

Monitor& State()
{
    static Monitor m;
    return m;
}

// The classifier's record for the monitor's window: two channels of one second at 256 Hz, R at
// 0.4 s.
SPvcInput ClassifierRecord(Monitor& m, int gain)
{
    SPvcInput in;
    in.samples = m.window.data();
    in.length = kClassRate;
    in.channels = 2;
    in.rate = kClassRate;
    in.preR = static_cast<int>(0.4 * kClassRate);
    in.adGain = std::max(gain, 1);
    return in;
}

// Re-initialises the monitor's classifier (its first-beat record) at the monitor's gain.
void InitClassifier(Monitor& m, int gain)
{
    SPvcInput in = ClassifierRecord(m, gain);
    in.firstBeat = 1;
    int code = 0;
    m.classifier.Classify(&in, &code);
    m.lastCode = 13;
    m.rrBeforeCount = 0;
}

// The classifier's code for the beat whose R lies at analysis-ring index r, rrBefore samples after
// the beat before it and rrAfter samples before the next: 30 while learning, 1 normal,
// 5 ventricular, 8 supraventricular premature, 13 unknown; *templ the template (8: none).
int ClassifyBeat(Monitor& m, int r, int rrBefore, int rrAfter, int gain, int* templ)
{
    const int rate = m.rate;
    // One second from 0.4 s before R, by linear interpolation onto the 256 Hz grid.
    const int start = r - static_cast<int>(0.4 * rate);
    for (int k = 0; k < 2; ++k) {
        const std::vector<int32_t>& a = m.analysis[k];
        for (int i = 0; i < kClassRate; ++i) {
            const int64_t pos = static_cast<int64_t>(i) * rate;  // in 1/256 samples
            const int whole = static_cast<int>(pos / kClassRate), frac = static_cast<int>(pos % kClassRate);
            const int32_t x0 = a[((start + whole) % kRing + kRing) % kRing];
            const int32_t x1 = a[((start + whole + 1) % kRing + kRing) % kRing];
            m.window[static_cast<std::size_t>(k) * kClassRate + i] =
                x0 + static_cast<int32_t>((static_cast<int64_t>(x1 - x0) * frac) / kClassRate);
        }
    }
    SPvcInput in = ClassifierRecord(m, gain);
    // The RR after in 256 Hz samples. One outside 0..4 s goes over as 0, which the classifier
    // takes as one second (converted first, 4 s and a little could round down onto the limit).
    in.rrAfter = (rrAfter > 0 && rrAfter <= 4 * rate) ? static_cast<int>(static_cast<int64_t>(rrAfter) * kClassRate / rate) : 0;
    int code = 13;
    const int t = m.classifier.Classify(&in, &code);
    *templ = t < 0 ? 8 : t;
    if (t < 0)
        code = 13;
    // A normal beat after a normal or supraventricular one becomes supraventricular premature
    // when its prematurity against the mean of the 8 newest RR-before values (its own included)
    // exceeds 15 and it is clearly shorter than the RR after it. RR values in 10 ms units.
    const int rrAfterUsed = (rrAfter > 0 && rrAfter <= 4 * rate) ? rrAfter : rate;
    const int rrb = static_cast<int>(static_cast<int64_t>(rrBefore) * 100 / rate);
    const int rra = static_cast<int>(static_cast<int64_t>(rrAfterUsed) * 100 / rate);
    for (int k = 7; k > 0; --k) m.rrBeforeHist[k] = m.rrBeforeHist[k - 1];
    m.rrBeforeHist[0] = rrb;
    m.rrBeforeCount = std::min(m.rrBeforeCount + 1, 8);
    if (code == 1 && (m.lastCode == 1 || m.lastCode == 8)) {
        int sum = 0;
        for (int k = 0; k < m.rrBeforeCount; ++k) sum += m.rrBeforeHist[k];
        const int mean = sum / m.rrBeforeCount;
        const int prematurity = mean > 0 ? std::clamp(100 - 100 * rrb / mean, -500, 500) : 0;
        if (prematurity > 15 && rrb < rra - rra / 8) code = 8;
    }
    return code;
}

// 2 cos(2 pi f / rate); the usual rates 500, 600 and 1000 Hz take the cosine rounded to six
// decimals, as the tabulated values are.
float TwoCos(double hz, int rate)
{
    if (rate == 1000) return static_cast<float>(2.0 * (hz == 50 ? 0.951057 : 0.929776));
    const double c = std::cos(2.0 * 3.14159265358979 * hz / rate);
    if (rate == 500 || rate == 600) return static_cast<float>(2.0 * (std::round(c * 1e6) / 1e6));
    return static_cast<float>(2.0 * c);
}

}  // namespace

int ArrhymiaDetect(SArrhythmiaResult* result, SArrhythmiaConfig* config, SArrhythmiaSample* sample,
                   SArrhythmiaThresholds* t)
{
    if (result == nullptr || config == nullptr || sample == nullptr || t == nullptr || sample->Values == nullptr ||
        sample->Channels == nullptr)
        return kArrhythmiaDetectRefused;
    Monitor& m = State();

    // 1. Gain shift.
    const int shift = sample->Gain <= 3000 ? 0 : (sample->Gain <= 6000 ? 1 : 2);
    int32_t v[12];
    for (int c = 0; c < 12; ++c) v[c] = sample->Values[c] >> shift;
    sample->Gain >>= shift;

    // 2. Rate check, preset, thresholds.
    if (sample->SampleRate < 120) return kArrhythmiaDetectRefused;
    result->HeartRate = 9999;
    result->BeatFound = result->BeatDelay = result->IrregularRate = 0;
    result->AlarmFlag = 0;
    result->RhythmBits = result->EventBits = 0;
    for (int w = 2; w < 6; ++w) result->Reserved13[w] = 0;
    if (t->StPeriodSeconds < 3 || t->StPeriodSeconds > 15) t->StPeriodSeconds = 7;
    if (t->Word17 < 2 || t->Word17 > 8) t->Word17 = 2;
    const int rate = sample->SampleRate;
    const int ch0 = std::clamp(sample->Channels[0], 0, 11);
    const int ch1 = std::clamp(sample->LeadCount > 1 ? sample->Channels[1] : sample->Channels[0], 0, 11);
    const uint32_t analysedMask = (1u << ch0) | (1u << ch1);

    // 3. Start test.
    bool start = config->FirstSample == 1 || !m.started || rate != m.rate ||
                 ((sample->LeadOffMask ^ m.lastLeadOff) & analysedMask) != 0 || m.lastChannels[0] != ch0 ||
                 m.lastChannels[1] != ch1 || m.lastMode != config->Mode;
    m.lastLeadOff = sample->LeadOffMask;
    m.lastChannels[0] = ch0;
    m.lastChannels[1] = ch1;
    m.lastMode = config->Mode;
    if (start) {
        m.Start(*sample);
        config->FirstSample = 1;
    }
    m.gain = sample->Gain;

    // 4. Counters.
    m.sinceStart = std::min(m.sinceStart + 1, 26 * rate + 100);
    m.sinceStartAlarm = std::min(m.sinceStartAlarm + 1, 25 * rate + 100);
    m.sinceStStart = std::min(m.sinceStStart + 1, 15 * rate + 100);
    for (int& a : m.histAge) a = std::min(a + 1, 7501);

    // 5. Classifier re-initialisation.
    if (config->Relearn == 1 || start) {
        InitClassifier(m, sample->Gain);
        m.armed = false;
    }

    // 6. Filtering.
    const float step = static_cast<float>(sample->Gain) / 500.0f;
    const float two50 = TwoCos(50, rate), two60 = TwoCos(60, rate);
    int32_t disp[12];
    for (int c = 0; c < 12; ++c) disp[c] = m.c60[c].Step(m.c50[c].Step(v[c], two50, step), two60, step);
    disp[2] = disp[1] - disp[0];
    disp[3] = -((disp[0] + disp[1]) >> 1);
    disp[4] = disp[0] - (disp[1] >> 1);
    disp[5] = disp[1] - (disp[0] >> 1);
    static constexpr int kStLeads[8] = {1, 2, 6, 7, 8, 9, 10, 11};
    for (int k = 0; k < 8; ++k) m.display[k][m.dispPos] = disp[kStLeads[k]];
    m.dispPos = (m.dispPos + 1) % kRing;
    const int chans[2] = {ch0, ch1};
    for (int k = 0; k < 2; ++k) m.analysis[k][m.ringPos] = m.lp[k].Process(m.hp[k].Process(disp[chans[k]]));
    m.ringPos = (m.ringPos + 1) % kRing;
    m.ringFilled = std::min(m.ringFilled + 1, kRing);

    // 7. QRS detection on the analysed leads after the cancellers.
    // The detector takes rates up to 521 Hz: faster streams are decimated for it by averaging
    // blocks of qrsStep samples (1000 Hz goes in at 500 Hz), and its delay is scaled back.
    m.qrsSum[0] += disp[ch0];
    m.qrsSum[1] += disp[ch1];
    bool beat = false;
    int detDelay = 0;
    if (++m.qrsPhase == m.qrsStep) {
        int det[2] = {static_cast<int>(m.qrsSum[0] / m.qrsStep), static_cast<int>(m.qrsSum[1] / m.qrsStep)};
        m.qrsPhase = 0;
        m.qrsSum[0] = m.qrsSum[1] = 0;
        m.qrs.maxHeartRate = config->MaxHeartRate;
        m.qrs.minHeartRate = config->MinHeartRate;
        // Working mode 8 adds the ST measurement on top of normal monitoring; the detector keeps
        // its normal mode then (with mode word 8 it finds no beats, and ST needs beats).
        m.qrs.mode = config->Mode == 8 ? 1 : config->Mode;
        m.qrs.adGain = std::max(sample->Gain, 1);
        m.qrs.sampleRate = rate / m.qrsStep;
        m.qrs.channels = 2;
        m.qrs.leadsDiffer = 1;
        m.qrs.forceBeat = 0;
        m.detector.Run(det, &m.qrs, m.qrsFirst ? 1 : 0);
        m.qrsFirst = false;
        beat = m.qrs.beatFound != 0;
        detDelay = m.qrs.beatDelay * m.qrsStep + (m.qrsStep - 1) / 2;
    }

    watch::BeatRecord rec;
    // 8. Beat bookkeeping.
    int code = -1;
    if (beat) {
        const int delay = detDelay;
        result->BeatFound = 1;
        result->BeatDelay = delay;
        const int rrValue = std::clamp(m.sinceBeat + m.prevDelay - delay, 0, 8 * rate);
        const int rrBefore = m.rr[(m.rrPos + 29) % 30];
        // The ring position counts beats from the start modulo 30: the first two beats only
        // fill the ring, and a disarmed classifier is armed again at a position of 2 or more.
        if (!m.armed && m.rrPos >= 2) m.armed = true;
        m.rr[m.rrPos] = rrValue;
        m.rrPos = (m.rrPos + 1) % 30;
        m.sinceBeat = 0;
        rec.w[14] = m.prevDelay;
        m.prevDelay = delay;
        // 9. Classification of the beat before the newest one, whose RR after is now known; the
        // analysis rings lag the display rings by the analysis delay.
        if (m.armed) {
            const int newestR = m.ringPos - 1 - delay + m.analysisDelay;
            int templ = 8;
            code = ClassifyBeat(m, newestR - rrValue, rrBefore, rrValue, m.gain, &templ);
            m.lastCode = code;
            rec.w[0] = rrBefore > 0 ? rrBefore : 0;
            rec.w[1] = code == 8 ? 1 : code;
            for (int k = 14; k > 0; --k) {
                m.histCode[k] = m.histCode[k - 1];
                m.histTempl[k] = m.histTempl[k - 1];
                m.histAge[k] = m.histAge[k - 1];
            }
            // Template numbers count from 1 (9: none); the beat's R lies RR + delay back.
            m.histCode[0] = code;
            m.histTempl[0] = templ + 1;
            m.histAge[0] = std::min(rrValue + delay, 7501);
            // The classifier result for the rhythm stage: a ventricular beat's template, else 0.
            rec.w[9] = code == 5 ? templ : 0;
            rec.w[12] = rec.w[13] = 1;
        } else {
            rec.w[9] = -1;
        }
    } else {
        m.sinceBeat = std::min(m.sinceBeat + 1, 8 * rate);
        if (m.sinceBeat == 8 * rate && m.lastCode == 30) InitClassifier(m, sample->Gain);
        rec.w[9] = -1;
    }

    // 10. Fibrillation test every two seconds over the newest eight seconds.
    if (++m.vfCounter >= 2 * rate) {
        m.vfCounter = 0;
        m.vfPositive = m.ringFilled >= 8 * rate && 8 * rate <= kRing &&
                       m.fibrillation.Test(m.analysis[0].data(), m.analysis[1].data(), kRing, m.ringPos, rate, m.gain);
    }

    // 11. The beat record to the rhythm stage.
    rec.w[3] = m.qrs.highBandRatio;
    rec.w[4] = m.qrs.slowWaveRatio;
    rec.w[5] = std::max(m.qrs.noiseLevel, 150);
    rec.w[6] = m.qrs.slowWaveLevel;
    rec.w[7] = config->MaxHeartRate;
    rec.w[8] = config->MinHeartRate;
    rec.w[11] = sample->EventMark;
    rec.w[16] = rate;
    rec.w[17] = m.sinceBeat;
    rec.w[18] = m.qrs.word21;
    const watch::StageOutput o = m.alarms.Process(rec, *t, start, config->PauseOption);

    // 12. Output.
    result->HeartRate = o.heartRate;
    if (m.sinceStart < 26 * rate && o.heartRate == 0) result->HeartRate = 9999;
    result->IrregularRate = o.irregular;
    uint32_t first = o.first, second = o.second;
    const bool hold = (m.sinceStartAlarm < 25 * rate && first == kRhythmAsystole) || m.lastCode == 30 ||
                      m.sinceStartAlarm < 5 * rate;
    if (first == kRhythmAsystole) m.alarms.ClearRhythmHistory();
    if (hold) first = second = 0;
    result->RhythmBits = first;
    result->EventBits = second;
    result->AlarmFlag = (first != 0 || second != 0) ? 1 : 0;
    if ((sample->LeadOffMask & analysedMask) == analysedMask) {
        result->AlarmFlag = 0;
        result->RhythmBits = result->EventBits = 0;
        result->HeartRate = 9999;
        m.alarms.ClearRhythmHistory();
    }
    if (m.vfPositive) {
        result->RhythmBits = kRhythmVentricularFibrillation;
        result->EventBits = 0;
        result->AlarmFlag = 1;
    }
    result->VentricularPerMinute = o.ventricularPerMinute;
    result->LeadOnMask = ~sample->LeadOffMask;

    // 13. Periodic ST measurement (working mode 8) over the newest 7500 display samples.
    if (config->Mode == 8 && m.sinceStStart > 15 * rate) {
        const int period = t->StPeriodSeconds * rate;
        m.stCounter = std::min(m.stCounter + 1, 4 * period);
        if (m.stCounter >= period) {
            m.stCounter = 0;
            constexpr int W = watch::StMeasure::kWindow;
            const int32_t* leads[8];
            for (int k = 0; k < 8; ++k) {
                int32_t* w = m.stWindow.data() + static_cast<std::size_t>(k) * W;
                for (int i = 0; i < W; ++i) w[i] = m.display[k][((m.dispPos - W + i) % kRing + kRing) % kRing];
                leads[k] = w;
            }
            watch::StBeat beats[15];
            int n = 0;
            for (int k = 14; k >= 0; --k)
                if (m.histAge[k] < W && m.histCode[k] != 0) beats[n++] = {W - m.histAge[k], m.histCode[k], m.histTempl[k]};
            const bool ok = m.st.Run(leads, beats, n, m.gain, t->IsoelectricMs, t->StPointMs, shift);
            result->StMeasured = result->StMeasured2 = ok ? 1 : 0;
            result->MedianBeatsSlot = result->StValuesSlot = 0;
            result->MedianBeats = m.st.MedianBeats();
            result->StValues = m.st.StValues();
        }
    }
    return 1;
}
