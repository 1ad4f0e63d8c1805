// The exported entries of EcgInterp: the record checks and copies around one analysis, the
// per-beat parameters of the last analysis and the two-lead QRS axis.
#include "EcgInterp/EcgInterp.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int32_t kEntryCodeVentricularFibrillation = 85201;
constexpr int32_t kEntryFirstPacemakerCode = 8705;  // + pacing type 1..5 = 8706..8710

// Flushes after each message, so the text is out before the caller sees the return code.
void EntryMessage(const char* text)
{
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// An unknown lead set code counts as 12 leads, so the result lies between 12 and 18 and can bound
// the lead loops without a further check.
int LeadCountOfLeadSet(uint8_t code)
{
    switch (code) {
    case 1:
    case 2:
        return 15;
    case 3:
        return 16;
    case 4:
        return 18;
    default:
        return 12;
    }
}

// Statement list, GLOBALPAR, median beats and Minnesota codes zero; first code 982, PR and
// P axis 9999. The lead results are left as they are.
void WriteClearedForm(RESTECG_RECORD* record)
{
    std::memset(record->Statements, 0, sizeof record->Statements);
    std::memset(&record->Global, 0, sizeof record->Global);
    std::memset(record->MedianBeats, 0, sizeof record->MedianBeats);
    std::memset(record->MinnesotaCodes, 0, sizeof record->MinnesotaCodes);
    // These three writes have to follow the memsets above, which would otherwise zero them again.
    record->Statements[0].Code = kStatementCannotAnalyse;
    record->Global.PrInterval = kNotMeasured;
    record->Global.PAxis = kNotMeasured;
}

float F(int32_t v) { return static_cast<float>(v); }

// Converts one lead's P, QRS and T measurements into the published form. The entry is zeroed
// first, so a Q, R or S wave that was not found stays at amplitude and duration 0. FinishAnalysis
// calls this last, after it has decided whether the P values may stand.
void FillLeadResult(int lead)
{
    RestState& s = State();
    LEADRESULTPAR& out = s.leadResults[lead];
    std::memset(&out, 0, sizeof out);
    const LEADPPAR& p = s.leadP[lead];
    out.P1Amplitude = F(p.component[0].peak);
    out.P1PeakPosition = p.component[0].peakPosition;
    out.P1Start = p.component[0].start;
    out.P1End = p.component[0].end;
    out.P1Duration = p.component[0].durationMs;
    out.P2Amplitude = F(p.component[1].peak);
    out.P2PeakPosition = p.component[1].peakPosition;
    out.P2Start = p.component[1].start;
    out.P2End = p.component[1].end;
    out.P2Duration = p.component[1].durationMs;

    const LEADQRSPAR& qrs = s.leadQrs[lead];
    const double scale = s.settings.amplitudeScale;
    // Turns a peak in sample units into microvolts, cut toward zero: at scale 0.5 a peak of 100
    // becomes 200. A scale of 0 gives 0 instead of a division by zero.
    auto uv = [scale](const QrsWave& w) { return scale > 0 ? F(static_cast<int32_t>(w.peak / scale)) : 0.0f; };
    // Keeps the wave index within 0 to 9 whatever count the lead carries.
    const int count = qrs.waveCount < 0 ? 0 : (qrs.waveCount > 10 ? 10 : qrs.waveCount);
    int rSeen = 0, sSeen = 0;
    // A Q wave counts only as the first wave of the complex; the loop below ignores that type.
    if (count > 0 && qrs.waveType[0] == kWaveQ) {
        out.QAmplitude = uv(qrs.wave[0]);
        out.QDuration = qrs.wave[0].durationMs;
    }
    // R and S waves are counted separately in list order, so Q, R, S, R, S fills Q, R, S, R2 and
    // S2. A third R or S is dropped.
    for (int i = 0; i < count; ++i) {
        const QrsWave& w = qrs.wave[i];
        if (qrs.waveType[i] == kWaveR && rSeen < 2) {
            (rSeen == 0 ? out.RAmplitude : out.R2Amplitude) = uv(w);
            (rSeen == 0 ? out.RDuration : out.R2Duration) = w.durationMs;
            ++rSeen;
        } else if (qrs.waveType[i] == kWaveS && sSeen < 2) {
            (sSeen == 0 ? out.SAmplitude : out.S2Amplitude) = uv(w);
            (sSeen == 0 ? out.SDuration : out.S2Duration) = w.durationMs;
            ++sSeen;
        }
    }

    const LEADTPAR& t = s.leadT[lead];
    out.T1Amplitude = F(t.phase[0].amplitude);
    out.T1AmplitudePosition = t.phase[0].amplitudePosition;
    out.TOnset = t.tOnset;
    out.T1End = t.phase[0].end;
    out.T1Duration = t.phase[0].duration;
    out.T2Amplitude = F(t.phase[1].amplitude);
    out.T2AmplitudePosition = t.phase[1].amplitudePosition;
    out.T2Start = t.phase[1].start;
    out.TEnd = t.tEnd;
    out.T2Duration = t.phase[1].duration;
    out.TAmplitude = F(t.tAmplitude);
    out.QrsOnset = static_cast<uint16_t>(qrs.qrsOnset);
    out.QrsEnd = static_cast<uint16_t>(qrs.qrsEnd);
    out.RPeakTime = qrs.rPeakTimeMs;
    out.QrsArea = static_cast<int32_t>(qrs.qrsArea / 1000.0f);
    out.QrsBaseline = F(qrs.baseline);
    out.StAtJ = F(t.stAtJ);
    out.StAtJ16 = F(t.stAtJ16);
    out.StAtJ8 = F(t.stAtJ8);
}

}  // namespace

// Runs the analysis on the working copy; 1 when results exist, 0 otherwise.
int CheckAndAnalyse()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    const int n = s.settings.windowSamples;
    // Measures the analysis window, not the record's whole sample count: at 500 Hz it must hold at
    // least 4000 samples, which is 8 seconds.
    if (n < 8 * rate) {
        EntryMessage("数据量过短，无法分析！");
        return 0;
    }
    if (rate > kMaxRate || rate < kMinRate) {
        EntryMessage("数据采样率不对，无法分析！");
        return 0;
    }

    // The flow result is passed on unchecked because FinishAnalysis accepts a fibrillation finding
    // even when the main flow did not complete.
    return FinishAnalysis(AnalyseMainFlow());
}

// Decides whether there is something to publish and adjusts the state for it. The order of the
// tests matters: fibrillation counts as a result whatever the flow returned, and only then does an
// incomplete flow end in 0. On a return of 1 the caller copies the state into the record.
int FinishAnalysis(int flow)
{
    RestState& s = State();
    // Fibrillation replaces the whole statement list with its single code and returns before any
    // lead result is filled.
    if (s.fibrillationIndicator) {
        std::memset(s.statements, 0, sizeof s.statements);
        s.statements[0].Code = kEntryCodeVentricularFibrillation;
        return 1;
    }
    if (flow != kFlowComplete) {
        return 0;
    }

    // A paced record keeps one statement, for example type 3 gives 8705 + 3 = 8708, and loses its
    // Minnesota codes. There is no return here, so the intervals and lead results are still
    // published.
    if (s.pacingType >= 1 && s.pacingType <= 5) {
        std::memset(s.statements, 0, sizeof s.statements);
        s.statements[0].Code = kEntryFirstPacemakerCode + s.pacingType;
        std::memset(s.minnesotaOut, 0, sizeof s.minnesotaOut);
    }

    // A marker is set when the entry at its index holds that same index. Without organised P
    // waves, PR, P axis and the first two fiducials become not measured. Zeroing leadP has to come
    // before the loop below, which would otherwise publish the old P values.
    if (s.morphologyCodes[kMarkerAtrialFibrillation] == kMarkerAtrialFibrillation ||
        s.morphologyCodes[kMarkerAtrialFlutter] == kMarkerAtrialFlutter) {
        s.global.PAxis = kNotMeasured;
        s.global.PrInterval = kNotMeasured;
        s.fiducials[0] = kNotMeasured;
        s.fiducials[1] = kNotMeasured;
        std::memset(s.leadP, 0, sizeof s.leadP);
    }

    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        FillLeadResult(lead);
    }
    return 1;
}

// Call this only after CheckAndAnalyse has returned 1, since it copies the state without testing
// whether results exist.
void CopyResultsToRecord(RESTECG_RECORD* record)
{
    const RestState& s = State();
    for (int i = 0; i < kRestEcgStatementCount; ++i) {
        record->Statements[i].Code = s.statements[i].Code;
        // Reduces the value to less than 4096, so 4100 is published as 4.
        record->Statements[i].Value = s.statements[i].Value % 4096;
    }
    // With fibrillation, GLOBALPAR and the median beats keep the zeros that RunRestEcgAnalysis
    // wrote before the analysis.
    if (!s.fibrillationIndicator) {
        record->Global = s.global;
        std::memcpy(record->MedianBeats, s.medianOut, sizeof record->MedianBeats);
    }
    // Has to follow the assignment of Global, which overwrites the fiducials inside it. It also
    // runs for fibrillation, where Global itself is not copied.
    std::memcpy(record->Global.Fiducials, s.fiducials, sizeof record->Global.Fiducials);
    std::memcpy(record->MinnesotaCodes, s.minnesotaOut, sizeof record->MinnesotaCodes);
    std::memcpy(record->LeadResults, s.leadResults, sizeof record->LeadResults);
}

// Takes a record through checks, copy, analysis and publication, with the shared state as the
// workspace. Every refusal goes through WriteClearedForm first, so the caller finds code 982 in
// the record and not the statements of an earlier run.
int RunRestEcgAnalysis(RESTECG_RECORD* record, const int32_t* pacingChannel)
{
    ResetWorkingState();
    RestState& s = State();
    AnalysisSettings& set = s.settings;

    // 1. Scale: the sample shift from the resolution, and sample units per microvolt.
    const uint32_t r = record->Resolution;
    set.resolution = r;
    // Brings common resolutions to a similar size: 1000, 2000 and 4000 are shifted by 1, 2 and 3
    // and all end at 500. Below 700 nothing is shifted.
    set.shift = r >= 3000 ? 3 : (r >= 1500 ? 2 : (r >= 700 ? 1 : 0));
    // Uses the shifted resolution because the samples are shifted by the same amount: 2000 >> 2 =
    // 500 gives 0.5 units per microvolt. Only a resolution of 0 gives 0, which is refused below.
    set.amplitudeScale = static_cast<double>(r >> set.shift) / 1000.0;

    // 2. Window and leads.
    set.rate = record->SampleRate;
    set.windowSamples = kWindowSeconds * set.rate;
    set.leadCount = LeadCountOfLeadSet(record->LeadSet);
    const int32_t n = record->SampleCount;
    // Added to the window in 64 bits below, so a very large start cannot overflow and pass the
    // check. With 5000 samples and a window of 5000, a start of 1 is already too late.
    const int32_t start = record->StartSample;
    const int32_t window = set.windowSamples;

    // 3. Length check.
    if (n < window || static_cast<int64_t>(start) + window > n) {
        WriteClearedForm(record);
        return kRestEcgTooShort;
    }
    // A sample count the small record cannot hold would send the copy past the caller's block.
    if (n > kRestEcgMaxSampleCount) {
        WriteClearedForm(record);
        return kRestEcgFailed;
    }
    // The working arrays hold 10 s at 1200 Hz: a rate outside the accepted range is refused before
    // anything is copied. A record without a resolution cannot be measured.
    if (set.rate > kMaxRate || set.rate < kMinRate) {
        EntryMessage("数据采样率不对，无法分析！");
        WriteClearedForm(record);
        return kRestEcgFailed;
    }
    if (set.amplitudeScale <= 0) {
        WriteClearedForm(record);
        return kRestEcgFailed;
    }

    // 4. Copy, shifted right with sign extension.
    for (int lead = 0; lead < set.leadCount; ++lead) {
        const int16_t* src = RestEcgLeadSamples(record, lead, n) + start;
        int16_t* dst = s.signal[lead];
        for (int i = 0; i < window; ++i) {
            // The shift rounds down, not toward zero: -5 shifted by 1 becomes -3.
            dst[i] = static_cast<int16_t>(src[i] >> set.shift);
        }
    }
    // Borrowed from the caller for this run only. Both returns after the analysis reset it to
    // null, so the state does not keep a pointer into memory that the caller may free.
    s.pacingChannel = pacingChannel;

    // 5. Patient settings.
    set.ageDays = record->AgeDays;
    set.ageYears = set.ageDays / 365;
    // A missing age, or one of 200 years and more, is replaced by 30 years, 30 * 365 = 10950 days,
    // so that the age limits still have something to work from.
    if (set.ageDays == 0 || set.ageYears >= 200) {
        set.ageDays = 10950;
        set.ageYears = 30;
    }
    set.qtFormula = record->QtFormula;
    set.suppressCodes = record->SuppressCodes;
    // Only the value 2 selects the female limits; every other value, 0 included, counts as male.
    set.male = record->Sex == 2 ? 0 : 1;
    set.baselineFilter = record->BaselineFilter;
    set.paceMode = record->PaceMode;

    // 6. Result areas.
    std::memset(record->Statements, 0, sizeof record->Statements);
    std::memset(&record->Global, 0, sizeof record->Global);
    std::memset(record->MedianBeats, 0, sizeof record->MedianBeats);

    // 7. The analysis.
    if (CheckAndAnalyse() != 1) {
        s.pacingChannel = nullptr;
        WriteClearedForm(record);
        return kRestEcgFailed;
    }
    s.pacingChannel = nullptr;
    CopyResultsToRecord(record);
    return kRestEcgAnalysed;
}

}  // namespace ecginterp

// restcore compiles this file without EcgInterp's own record entries (it has its own
// RestEcgAnalysis over ECGRECORD and no per-beat export).
#ifndef RESTCORE_ENTRY
int RestEcgAnalysis(RESTECG_RECORD* record, const int32_t* pacingChannel)
{
    if (record == nullptr) {
        return kRestEcgFailed;
    }
    try {
        return ecginterp::RunRestEcgAnalysis(record, pacingChannel);
    } catch (...) {
        // Exceptions end here as a failure code, so none crosses the exported interface.
        return kRestEcgFailed;
    }
}

// Copies the whole fixed table, so the caller's array must have room for kRestEcgEveryBeatCount
// entries. The count returned is that table size, not the number of beats found.
int GetEveryBeatPar(EVERYBEATPAR* beats, int* count)
{
    if (beats == nullptr || count == nullptr) {
        return 0;
    }
    std::memcpy(beats, ecginterp::State().everyBeat, sizeof(EVERYBEATPAR) * kRestEcgEveryBeatCount);
    *count = kRestEcgEveryBeatCount;
    return 1;
}

#endif  // RESTCORE_ENTRY

int GetQrsAxisEXT(const int16_t* leadI, const int16_t* leadIII, int onset, int end, int* axis)
{
    if (leadI == nullptr || leadIII == nullptr) {
        return 0;
    }
    // Baselines: the mean of the 8 samples ending at onset. Near the start of the signal only the
    // samples that exist are averaged.
    if (onset < 0) {
        onset = 0;
    }
    // Onset 100 averages samples 93 to 100; onset 3 has only samples 0 to 3.
    const int first = onset >= 7 ? onset - 7 : 0;
    int32_t sumI = 0, sumIII = 0;
    for (int i = first; i <= onset; ++i) {
        sumI += leadI[i];
        sumIII += leadIII[i];
    }
    const int count = onset - first + 1;
    // The shift rounds down while the division cuts toward zero, so a negative sum can differ by
    // one unit: -9 >> 3 is -2, but -9 / 8 is -1.
    const int32_t baseI = count == 8 ? (sumI >> 3) : sumI / count;
    const int32_t baseIII = count == 8 ? (sumIII >> 3) : sumIII / count;

    float a1 = 0.0f, a3 = 0.0f;
    for (int i = onset; i < end; ++i) {
        a1 += static_cast<float>(leadI[i] - baseI);
        a3 += static_cast<float>(leadIII[i] - baseIII);
    }
    // Avoids dividing by zero. With no net area in lead I, the sign of lead III then gives about
    // 90 or -90 degrees.
    if (a1 == 0.0f) {
        a1 = 0.00001f;
    }
    const float e = std::atan((2.0f * a3 + a1) / (a1 * 1732.0f / 1000.0f)) * 57.3f;
    const float value = a1 >= 0.0f ? e : e + 180.0f;
    const int result = static_cast<int>(value);
    if (axis != nullptr) {
        *axis = result;
    }
    return result;
}
