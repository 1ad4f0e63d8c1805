// The analysis driver: derives the duration constants and runs every stage of one resting
// analysis in its fixed order, with the decisions and early exits between the stages.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

int Decimated(int ms, int decimatedRate, bool rounded)
{
    const double v = static_cast<double>(ms) * decimatedRate / 1000.0;
    return static_cast<int>(rounded ? v + 0.5 : v);
}

int Full(int ms, int rate, bool rounded)
{
    const double v = static_cast<double>(ms) * rate / 1000.0;
    return static_cast<int>(rounded ? v + 0.5 : v);
}

// Stops the flow with marker 133 ("large disturbance"); the constants are derived again, which
// resets the working results, before the marker is set.
int StopWithMarker133()
{
    RestState& s = State();
    DeriveDurationConstants(s.settings.rate);
    s.morphologyCodes[kMarker133Element] = 133;
    return kFlowStopped;
}

int StopWithMarker3()
{
    State().morphologyCodes[kMarker3Element] = 3;
    return kFlowStopped;
}

int CountQrs()
{
    const RestState& s = State();
    int n = 0;
    while (n + 1 < kQrsSlots && s.qrsList[n + 1] != 0) {
        ++n;
    }
    return n;
}

}  // namespace

DurationConstants ComputeDurationConstants(int rate)
{
    DurationConstants c{};
    c.rate = rate;
    c.decimatedRate = rate / 4;
    c.windowSamples = kWindowSeconds * rate;
    const int dr = c.decimatedRate;
    c.d10 = Decimated(10, dr, true), c.d20 = Decimated(20, dr, true), c.d40 = Decimated(40, dr, true);
    c.d50 = Decimated(50, dr, true), c.d60 = Decimated(60, dr, true), c.d70 = Decimated(70, dr, true);
    c.d80 = Decimated(80, dr, true);
    c.d90 = Decimated(90, dr, false), c.d100 = Decimated(100, dr, false), c.d110 = Decimated(110, dr, false);
    c.d120 = Decimated(120, dr, false), c.d130 = Decimated(130, dr, false), c.d140 = Decimated(140, dr, false);
    c.d150 = Decimated(150, dr, false), c.d250 = Decimated(250, dr, false), c.d280 = Decimated(280, dr, false);
    c.d300 = Decimated(300, dr, false), c.d350 = Decimated(350, dr, false), c.d400 = Decimated(400, dr, false);
    c.d500 = Decimated(500, dr, false), c.d1500 = Decimated(1500, dr, false);
    c.D6 = Full(6, rate, true), c.D8 = Full(8, rate, true), c.D10 = Full(10, rate, true);
    c.D15 = Full(15, rate, true);
    c.D20 = Full(20, rate, false), c.D25 = Full(25, rate, false), c.D30 = Full(30, rate, false);
    c.D40 = Full(40, rate, false), c.D50 = Full(50, rate, false), c.D60 = Full(60, rate, false);
    c.D64 = Full(64, rate, false), c.D72 = Full(72, rate, false), c.D80 = Full(80, rate, false);
    c.D100 = Full(100, rate, false), c.D125 = Full(125, rate, false), c.D150 = Full(150, rate, false);
    c.D200 = Full(200, rate, false), c.D250 = Full(250, rate, false), c.D300 = Full(300, rate, false);
    c.D1500 = Full(1500, rate, false);
    return c;
}

void DeriveDurationConstants(int rate)
{
    RestState& s = State();
    s.dc = ComputeDurationConstants(rate);

    std::memset(s.medianRaw, 0, sizeof s.medianRaw);
    std::memset(s.medianLowPass, 0, sizeof s.medianLowPass);
    std::memset(s.medianUnblanked, 0, sizeof s.medianUnblanked);
    std::memset(s.medianSmoothed, 0, sizeof s.medianSmoothed);
    std::memset(s.medianFlattened, 0, sizeof s.medianFlattened);
    std::memset(s.medianOut, 0, sizeof s.medianOut);
    std::memset(s.waveletDetail, 0, sizeof s.waveletDetail);
    std::memset(s.fiducials, 0, sizeof s.fiducials);
    std::memset(s.composite, 0, sizeof s.composite);
    std::memset(s.leadQrs, 0, sizeof s.leadQrs);
    std::memset(s.leadT, 0, sizeof s.leadT);
    std::memset(s.leadP, 0, sizeof s.leadP);
    std::memset(s.leadSt, 0, sizeof s.leadSt);
    std::memset(s.leadResults, 0, sizeof s.leadResults);
    std::memset(s.qrsList, 0, sizeof s.qrsList);
    std::memset(s.qrsWidths, 0, sizeof s.qrsWidths);
    s.qrsCount = 0;
    s.meanRr = 0;
    s.trailingQrs = 0;
    s.trailingLikeness = -1;
    s.medianRr = 0;
    std::memset(s.beatSeq, 0, sizeof s.beatSeq);
    std::memset(s.beatLabels, 0, sizeof s.beatLabels);
    std::fill(std::begin(s.revisedFrom), std::end(s.revisedFrom), -1);
    std::memset(s.dominantTemplate, 0, sizeof s.dominantTemplate);
    std::memset(s.everyBeat, 0, sizeof s.everyBeat);
    std::memset(s.rhythmStatements, 0, sizeof s.rhythmStatements);
    std::memset(&s.global, 0, sizeof s.global);
    s.pacingIndicator = 0;
    s.pacingType = 0;
    s.fibrillationIndicator = 0;
    s.pulseCount = 0;
    s.avState = 0;
    s.v1PTerminalArea = 0;
    ResetCriteria();

    // The analysis age: an unknown age (0 days) or one of 200 years or more counts as 30 years.
    int days = s.settings.ageDays;
    if (days <= 0 || days / 365 >= 200) {
        days = 10950;
    }
    s.settings.ageDays = days;
    s.settings.ageYears = days / 365;
}

void SortSamples(int16_t* values, int first, int last, int descending)
{
    // Partitioning around the first element, recursing into the smaller side and looping over the
    // larger one so the depth stays logarithmic.
    while (first < last) {
        const int16_t pivot = values[first];
        int i = first;
        for (int k = first + 1; k <= last; ++k) {
            const bool before = descending ? values[k] > pivot : values[k] < pivot;
            if (before) {
                ++i;
                std::swap(values[i], values[k]);
            }
        }
        std::swap(values[first], values[i]);
        if (i - first < last - i) {
            SortSamples(values, first, i - 1, descending);
            first = i + 1;
        } else {
            SortSamples(values, i + 1, last, descending);
            last = i - 1;
        }
    }
}

int FlatPointBeforeQrs(const int16_t* x, int qrsOnset)
{
    const RestState& s = State();
    const double limit = A(8);
    for (int i = qrsOnset - 1; i > qrsOnset - s.dc.D10 && i >= 2 && i + 1 < kMedianSamples; --i) {
        const int a = x[i + 1] - x[i];
        const int b = x[i] - x[i - 1];
        const int c = x[i - 1] - x[i - 2];
        if ((a < 0 ? -a : a) < limit && (b < 0 ? -b : b) < limit && (c < 0 ? -c : c) < limit) {
            return i;
        }
    }
    return qrsOnset;
}

namespace {

// A step's result when the flow goes on to the next step (the others: kFlowStopped, kFlowComplete).
constexpr int kFlowGoesOn = 0;

#define RUN_STAGE(call)              \
    do {                             \
        call;                        \
        if (s.missingStage) {        \
            return kFlowStopped;     \
        }                            \
    } while (0)

// 2. Baseline removal; III, aVR, aVL, aVF rebuilt. Broken leads are left out (silenced) by the
// conditioning; with too few intact leads left the recording cannot be analysed.
int ConditionAndCheckLeads()
{
    RestState& s = State();
    RUN_STAGE(ConditionLeads());
    if (TooFewIntactLeads(s.brokenLeads)) {
        return StopWithMarker133();
    }
    return kFlowGoesOn;
}

// 3. Pacemaker pulses, blanked where found.
int FindPacemakerPulses()
{
    RestState& s = State();
    int pulses = 0;
    RUN_STAGE(pulses = s.pacingChannel ? DetectPulsesOnChannel(s.pacingChannel, s.settings.paceMode)
                                       : DetectPulsesOnLeads(s.settings.paceMode));
    if (pulses > 0) {
        s.pacingIndicator = 1;
        RUN_STAGE(BlankPulses());
    }
    return kFlowGoesOn;
}

// 4.-6. Low-pass, quiet leads, fibrillation test: ventricular fibrillation stops the flow.
int FilterAndTestFibrillation()
{
    RestState& s = State();
    RUN_STAGE(LowPassLeads());
    RUN_STAGE(ChooseQuietLeads());
    int fibrillation = 0;
    RUN_STAGE(fibrillation = FibrillationFound());
    if (fibrillation) {
        s.fibrillationIndicator = 1;
        return kFlowStopped;
    }
    return kFlowGoesOn;
}

// 7.-9. QRS detection; fewer than three complexes stop the flow.
int DetectAndListQrs()
{
    RestState& s = State();
    RUN_STAGE(BuildDetectionSignal());
    RUN_STAGE(DetectQrs());
    RUN_STAGE(CompactQrsList());
    // A deflection of one electrode alone is no beat: it leaves the list before anything counts it.
    RUN_STAGE(DropSingleElectrodeDeflections());
    RUN_STAGE(DropPacedNonVentricularDetections());
    s.qrsCount = CountQrs();
    if (s.qrsCount < 3) {
        return kFlowStopped;
    }
    return kFlowGoesOn;
}

// 10. Pacing type.
int TypePacing()
{
    RestState& s = State();
    if (s.pacingIndicator) {
        RUN_STAGE(s.pacingType = ClassifyPacing());
    }
    return kFlowGoesOn;
}

// 11. Mean RR plausibility: a rate too fast stands for noise in every lead; outside 24 to 360
// beats per minute the flow stops.
int CheckMeanRr()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    const int n = s.qrsCount;
    s.meanRr = (s.qrsList[n - 1] - s.qrsList[1]) / (n - 2);
    if (s.meanRr < rate / 3) {
        const int32_t level = static_cast<int32_t>(A(10));
        for (int lead = 0; lead < kMaxLeads; ++lead) {
            s.noiseLevel[lead] = level;
        }
    }
    if (s.meanRr < rate / 6 || s.meanRr > 2.5 * rate) {
        return StopWithMarker3();
    }
    return kFlowGoesOn;
}

// 12. A complex too close to the end of the window is dropped. Its position is kept aside: the
// window cut its T wave, yet its coupling interval and its QRS still tell an early beat.
int DropTrailingComplex()
{
    RestState& s = State();
    const int n = s.qrsCount;
    if (s.dc.windowSamples - s.qrsList[n] < 50 * s.dc.D10) {
        s.trailingQrs = s.qrsList[n];
        s.qrsList[n] = 0;
        s.qrsWidths[n] = 0;
        s.qrsCount = n - 1;
    }
    return kFlowGoesOn;
}

// 13. Beat typing on II, V2, V6.
int TypeBeats()
{
    RestState& s = State();
    RUN_STAGE(LabelBeats());
    RUN_STAGE(DominantTemplates());
    RUN_STAGE(ReviseBeatLabels());
    return kFlowGoesOn;
}

// 14.-15. Dominant beats, alignment, median beats; the median beats for the record, in the
// record's own sample scale.
int FormAndPublishMedianBeats()
{
    RestState& s = State();
    int marker = 0;
    RUN_STAGE(marker = FormMedianBeats());
    if (marker == 3) {
        return StopWithMarker3();
    }
    if (marker == 133) {
        return StopWithMarker133();
    }
    const auto& source = s.pacingIndicator ? s.medianUnblanked : s.medianRaw;
    for (int lead = 0; lead < kMaxLeads; ++lead) {
        for (int i = 0; i < kMedianSamples; ++i) {
            s.medianOut[lead][i] = static_cast<int16_t>(static_cast<uint16_t>(source[lead][i]) << s.settings.shift);
        }
    }
    return kFlowGoesOn;
}

// 16.-17. Composite QRS, then the per-lead QRS delineation on the 4th wavelet detail.
int DelineateQrsOnLeads()
{
    RestState& s = State();
    RUN_STAGE(FindCompositeFiducials(1));
    if (s.composite[2] == kNotMeasured || s.composite[3] == kNotMeasured) {
        return StopWithMarker133();
    }
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        RUN_STAGE(WaveletTransform(s.medianSmoothed[lead], 4, s.waveletDetail[lead]));
        RUN_STAGE(DelineateLeadQrs(lead));
    }
    return kFlowGoesOn;
}

// 18. Global QRS onset and end: voted, the waves labelled, voted again and kept inside the
// composite's onset and end.
int VoteGlobalQrs()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    RUN_STAGE(s.fiducials[2] = VoteGlobalFiducial(2));
    RUN_STAGE(s.fiducials[3] = VoteGlobalFiducial(3));
    RUN_STAGE(LabelQrsWaves());
    int onset = 0, end = 0;
    RUN_STAGE(onset = VoteGlobalFiducial(2));
    RUN_STAGE(end = VoteGlobalFiducial(3));
    s.fiducials[2] = std::max(s.composite[2] + dc.D10 / 2, onset);
    s.fiducials[3] = std::min(s.composite[3] - dc.D10 / 2, end);
    // A ventricular-paced complex begins with its stimulus: the slow first part of the
    // depolarisation spreading from the electrode stays under the onset thresholds, and a
    // recorder's pulse artefact ahead of the spike is no part of the QRS. An onset found more
    // than 20 ms before the pulse (the ventricles already activated: a fusion beat) is kept.
    int pulse = kNotMeasured;
    RUN_STAGE(pulse = VentricularPulseInMedian());
    if (pulse != kNotMeasured && s.fiducials[2] >= pulse - dc.D20 && pulse < s.fiducials[3]) {
        s.fiducials[2] = pulse;
    }
    for (int lead = 0; lead < kMaxLeads; ++lead) {
        s.leadQrs[lead].qrsDurationMs = s.leadQrs[lead].qrsEnd - s.leadQrs[lead].qrsOnset;
    }
    return kFlowGoesOn;
}

// 19. Beat sequence.
int SequenceBeats()
{
    RestState& s = State();
    RUN_STAGE(BuildBeatSequence());
    return kFlowGoesOn;
}

// 20. QRS plausibility: a QRS narrower than 30 ms or wider than 300 ms stops the flow.
int CheckQrsWidth()
{
    const RestState& s = State();
    const int width = s.fiducials[3] - s.fiducials[2];
    if (s.fiducials[2] == kNotMeasured || s.fiducials[3] == kNotMeasured || width < 3 * s.dc.D10 ||
        width > 30 * s.dc.D10) {
        return StopWithMarker133();
    }
    return kFlowGoesOn;
}

// 21. QRS flattened from the flat point before its onset, 6th wavelet detail.
int TransformFlattenedBeats()
{
    RestState& s = State();
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        int16_t* x = s.medianFlattened[lead];
        std::memcpy(x, s.medianSmoothed[lead], sizeof s.medianFlattened[lead]);
        const int from = FlatPointBeforeQrs(x, s.fiducials[2]);
        const int to = std::min(s.fiducials[3], kMedianSamples - 1);
        if (from >= 0 && from < kMedianSamples) {
            for (int i = from + 1; i <= to; ++i) {
                x[i] = x[from];
            }
        }
        RUN_STAGE(WaveletTransform(x, 6, s.waveletDetail[lead]));
    }
    return kFlowGoesOn;
}

// 22.-23. T wave: composite, per lead, voted; an implausible T width stops the flow.
int DelineateTWaves()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    RUN_STAGE(FindCompositeFiducials(2));
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        RUN_STAGE(DelineateLeadT(lead));
    }
    RUN_STAGE(s.fiducials[4] = VoteGlobalFiducial(4));
    RUN_STAGE(s.fiducials[5] = VoteGlobalFiducial(5));
    const int width = s.fiducials[5] - s.fiducials[4];
    if (width > 7 * rate || width <= 0.01 * rate) {
        return StopWithMarker133();
    }
    return kFlowGoesOn;
}

// 24.-25. P wave: atrial activity, composite, per lead, voted.
int DelineatePWaves()
{
    RestState& s = State();
    RUN_STAGE(AnalyseAtrialActivity(0));
    RUN_STAGE(FindCompositeFiducials(0));
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        RUN_STAGE(DelineateLeadP(lead));
    }
    RUN_STAGE(s.fiducials[0] = VoteGlobalFiducial(0) - s.dc.D10);
    RUN_STAGE(s.fiducials[1] = VoteGlobalFiducial(1));
    return kFlowGoesOn;
}

// 26. Measurements.
// The P measurement moves each lead's onset forward from the global onset to where its P wave
// has risen clear of the noise, so a second vote over those onsets could only land later, past
// the first atrial deflection; it found the P onset about 20 ms after the cardiologists' earliest
// mark and shortened the PR enough to call "short PR" on normal records. The global P onset
// stays the first vote's: the earliest onset on which several leads agree, 10 ms before it.
int MeasureWavesAndIntervals()
{
    RestState& s = State();
    RUN_STAGE(MeasureLeadP());
    RUN_STAGE(s.fiducials[1] = VoteGlobalFiducial(1));
    RUN_STAGE(MeasureLeadT());
    RUN_STAGE(s.fiducials[4] = VoteGlobalFiducial(4));
    RUN_STAGE(s.fiducials[5] = VoteGlobalFiducial(5));
    RUN_STAGE(ClampLeadFiducials());
    RUN_STAGE(MeasureGlobalIntervals());
    return kFlowGoesOn;
}

// 27.-28. Per-beat parameters, atrial analysis, rhythm and morphology statements.
int MakeStatements()
{
    RestState& s = State();
    RUN_STAGE(FillEveryBeatPar());
    RUN_STAGE(FinishAtrialAnalysis());
    RUN_STAGE(MakeRhythmStatements());
    RUN_STAGE(RunMorphologyCriteria(0));
    return kFlowGoesOn;
}

// 29.-31. Packing and Minnesota codes.
int PackAndCode()
{
    RestState& s = State();
    RUN_STAGE(PackResults());
    RUN_STAGE(EvaluateMinnesotaCodes());
    CopyMinnesotaCodes();
    return kFlowGoesOn;
}

#undef RUN_STAGE

}  // namespace

int AnalyseMainFlow()
{
    // 1. Constants and reset of the working results.
    DeriveDurationConstants(State().settings.rate);
    // The steps in their fixed order; each one either hands on to the next or ends the flow.
    static constexpr int (*kSteps[])() = {
        ConditionAndCheckLeads,    FindPacemakerPulses,     FilterAndTestFibrillation, DetectAndListQrs,
        TypePacing,                CheckMeanRr,             DropTrailingComplex,       TypeBeats,
        FormAndPublishMedianBeats, DelineateQrsOnLeads,     VoteGlobalQrs,             SequenceBeats,
        CheckQrsWidth,             TransformFlattenedBeats, DelineateTWaves,           DelineatePWaves,
        MeasureWavesAndIntervals,  MakeStatements,          PackAndCode};
    for (int (*step)() : kSteps) {
        const int flow = step();
        if (flow != kFlowGoesOn) {
            return flow;
        }
    }
    return kFlowComplete;
}

}  // namespace ecginterp
