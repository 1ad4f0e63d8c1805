// Result packing: the interpretation input of the final statement stage, the publication of the
// ten {code, value} statement pairs, the removal of suppressed codes and the Minnesota copy.
#include <cstring>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

// Each pointer refers into the LEADQRSPAR given to ChooseWaves, so a WaveChoice is valid only as
// long as that record. Null means the lead has no such wave.
struct WaveChoice {
    const QrsWave* q = nullptr;
    const QrsWave* r = nullptr;
    const QrsWave* r2 = nullptr;
    const QrsWave* s = nullptr;
    const QrsWave* s2 = nullptr;
};

// Q is the first wave when it is of kind Q; R, R', S, S' the first and second waves of their kind.
// A lead whose only wave is a Q wave has no S.
WaveChoice ChooseWaves(const LEADQRSPAR& qrs)
{
    WaveChoice c;
    // The clamp to 0..10 bounds every index into waveType and wave below.
    const int count = qrs.waveCount < 0 ? 0 : (qrs.waveCount > 10 ? 10 : qrs.waveCount);
    if (count > 0 && qrs.waveType[0] == kWaveQ) {
        c.q = &qrs.wave[0];
    }
    // Only the first two waves of kind R and of kind S are kept. For the kinds R, S, R, S, R,
    // waves 0 to 3 become r, s, r2 and s2, and the fifth is ignored.
    for (int i = 0; i < count; ++i) {
        if (qrs.waveType[i] == kWaveR) {
            if (c.r == nullptr) {
                c.r = &qrs.wave[i];
            } else if (c.r2 == nullptr) {
                c.r2 = &qrs.wave[i];
            }
        } else if (qrs.waveType[i] == kWaveS) {
            if (c.s == nullptr) {
                c.s = &qrs.wave[i];
            } else if (c.s2 == nullptr) {
                c.s2 = &qrs.wave[i];
            }
        }
    }
    return c;
}

// Wave amplitude in µV: peak / amplitude scale, truncated.
int32_t WaveMicrovolts(const QrsWave* w)
{
    const double scale = State().settings.amplitudeScale;
    // An absent wave reads as 0 µV, and the scale test keeps the division below from dividing by
    // zero.
    if (w == nullptr || scale <= 0) {
        return 0;
    }
    return static_cast<int32_t>(w->peak / scale);
}

float Millivolts(int32_t microvolts) { return static_cast<float>(microvolts) / 1000.0f; }

// Amplitudes are stored in millivolts and durations as 16-bit values. BuildInterpretationInput
// calls MeasureStT for the same lead just before this.
void BuildLeadInterp(int lead)
{
    RestState& s = State();
    LeadInterp& li = s.leadInterp[lead];
    std::memset(&li, 0, sizeof li);
    const LEADPPAR& p = s.leadP[lead];
    // P and T amplitudes are divided by 1000 only, so they are taken as microvolts already; the
    // QRS peaks below first go through the amplitude scale in WaveMicrovolts.
    li.p1 = Millivolts(p.component[0].peak);
    li.p1d = static_cast<uint32_t>(p.component[0].durationMs) & 0xFFFF;
    li.p2 = Millivolts(p.component[1].peak);
    li.p2d = static_cast<uint32_t>(p.component[1].durationMs) & 0xFFFF;

    const LEADQRSPAR& qrs = s.leadQrs[lead];
    const WaveChoice w = ChooseWaves(qrs);
    auto dur = [](const QrsWave* wave) { return wave ? static_cast<uint32_t>(wave->durationMs) & 0xFFFF : 0u; };
    li.q = Millivolts(WaveMicrovolts(w.q)), li.qd = dur(w.q);
    li.r = Millivolts(WaveMicrovolts(w.r)), li.rd = dur(w.r);
    li.r2 = Millivolts(WaveMicrovolts(w.r2)), li.r2d = dur(w.r2);
    li.s = Millivolts(WaveMicrovolts(w.s)), li.sd = dur(w.s);
    li.s2 = Millivolts(WaveMicrovolts(w.s2)), li.s2d = dur(w.s2);

    const LEADTPAR& t = s.leadT[lead];
    li.t1 = Millivolts(t.phase[0].amplitude);
    li.t1d = static_cast<uint32_t>(t.phase[0].duration) & 0xFFFF;
    li.t2 = Millivolts(t.phase[1].amplitude);
    li.t2d = static_cast<uint32_t>(t.phase[1].duration) & 0xFFFF;
    li.tAmplitude = Millivolts(t.tAmplitude);
    li.qrsOnset = static_cast<uint16_t>(qrs.qrsOnset);
    li.qrsEnd = static_cast<uint16_t>(qrs.qrsEnd);
    li.rPeakTimeMs = qrs.rPeakTimeMs;
    // The cast truncates toward zero, so an area of 1999 gives 1 and one of -999 gives 0.
    li.qrsArea = static_cast<int32_t>(qrs.qrsArea / 1000.0f);
    li.stAtJ = Millivolts(t.stAtJ);
    li.stAtJ16 = Millivolts(t.stAtJ16);
    li.stAtJ8 = Millivolts(t.stAtJ8);
    li.delta = InitialSlurTest(lead) ? 1 : 0;
}

}  // namespace

// Gathers the stored measurements into the records that PackResults hands to the final statement
// stage. Each record is cleared before it is filled, so nothing of an earlier recording survives
// in a field that is not set here.
void BuildInterpretationInput()
{
    RestState& s = State();
    const AnalysisSettings& set = s.settings;

    std::memset(&s.patient, 0, sizeof s.patient);
    s.patient.ageDays = static_cast<uint32_t>(set.ageDays);
    s.patient.male = set.male;
    s.patient.ageYears = static_cast<uint8_t>(set.ageYears);

    const GLOBALPAR& g = s.global;
    std::memset(&s.globalPart, 0, sizeof s.globalPart);
    s.globalPart.heartRate = g.HeartRate;
    // A PR of exactly 450 is kept; from 451 on it is passed as 0.
    s.globalPart.pr = g.PrInterval > 450 ? 0 : g.PrInterval;
    s.globalPart.rrMedian = static_cast<uint16_t>(g.RrMedian);
    s.globalPart.qrsDuration = g.QrsDuration;
    s.globalPart.qt = g.QtInterval;
    s.globalPart.qtc = g.QtcInterval;
    // A negative axis wraps modulo 65536: -30 is stored as 65506, so a reader has to convert it
    // back to a signed 16-bit value.
    s.globalPart.pAxis = static_cast<uint16_t>(g.PAxis);
    s.globalPart.qrsAxis = static_cast<uint16_t>(g.QrsAxis);
    s.globalPart.tAxis = static_cast<uint16_t>(g.TAxis);
    s.globalPart.rV5 = g.RV5;
    s.globalPart.sV1 = g.SV1;
    const bool leadIPresent = s.leadSt[0].pPresent != 0;
    const bool v1Positive = s.leadP[6].pType == 1;
    s.globalPart.atrialPValue = (!leadIPresent || v1Positive) ? 0.0f : static_cast<float>(s.v1PTerminalArea);

    std::memset(&s.conditions, 0, sizeof s.conditions);
    // The index can be negative, so it is tested before it is used on morphologyCodes.
    const int noiseEntry = MorphologyIndexOfCode(134);
    s.conditions.highNoise = (noiseEntry >= 0 && s.morphologyCodes[noiseEntry] == 134) ? 1 : 0;
    s.conditions.notAnalysable =
        (s.morphologyCodes[kMarker133Element] == 133 || s.morphologyCodes[kMarker3Element] == 3) ? 1 : 0;
    // For these two markers the constant is both the index and the value expected there.
    const bool af = s.morphologyCodes[kMarkerAtrialFibrillation] == kMarkerAtrialFibrillation;
    const bool flutter = s.morphologyCodes[kMarkerAtrialFlutter] == kMarkerAtrialFlutter;
    // Flutter takes precedence, so the two rhythm conditions are never set together; fibrillation
    // also needs avState 0.
    s.conditions.atrialFibrillation = (af && !flutter && s.avState == 0) ? 1 : 0;
    s.conditions.atrialFlutter = flutter ? 1 : 0;
    s.conditions.atrialCode3 = s.avState == 3 ? 1 : 0;
    s.conditions.avState = static_cast<uint8_t>(s.avState);
    // This has to follow both the PR assignment and the rhythm conditions: either rhythm overrides
    // the measured PR with 0.
    if (s.conditions.atrialFibrillation || s.conditions.atrialFlutter) {
        s.globalPart.pr = 0;
    }

    std::memset(&s.beatPart, 0, sizeof s.beatPart);
    // There is one beat record fewer than QRS complexes: 12 complexes give 11 records, and 0 or 1
    // give none. The upper clamp keeps the count within the beat slots.
    int filled = s.qrsCount - 1;
    filled = filled < 0 ? 0 : (filled > kBeatSlots - 1 ? kBeatSlots - 1 : filled);
    for (int k = 0; k < filled; ++k) {
        const BEATSEQPAR& b = s.beatSeq[0][k];
        BeatRecord& r = s.beatPart.beats[k];
        // Every pFound value other than 1 gives -1, including 0; pClass keeps the original value.
        r.pSign = b.pFound == 1 ? 1 : -1;
        r.pClass = b.pFound;
        r.ownQrs = b.ownQrsDuration;
        r.initialLikeness = b.initialLikeness;
        r.discordance = b.discordance;
        r.shapeLikeness = b.type == 1 ? 0 : b.shapeLikeness;
        r.qrsDuration = b.qrsDuration;
        r.pr = b.prMs;
        r.rrBefore = b.rrBefore;
        r.dominant = b.type == 1 ? 1 : 0;
    }
    s.beatPart.count = filled;
    std::memset(&s.trailingBeat, 0, sizeof s.trailingBeat);
    // The QRS list is filled from index 1, so its last entry is at qrsCount, which must stay below
    // kQrsSlots.
    if (s.trailingQrs > 0 && s.qrsCount >= 1 && s.qrsCount < kQrsSlots) {
        s.trailingBeat.rrBefore = s.trailingQrs - s.qrsList[s.qrsCount];
        s.trailingBeat.shapeLikeness = s.trailingLikeness;
    }

    for (int lead = 0; lead < kMaxLeads; ++lead) {
        MeasureStT(lead);
        BuildLeadInterp(lead);
    }
}

namespace {

// The caller's counter advances only when a pair is stored; once the list is full, further pairs
// are dropped.
void AppendPair(int& written, int32_t code, int32_t value)
{
    RestState& s = State();
    if (written < kRestEcgStatementCount) {
        s.statements[written].Code = code;
        s.statements[written].Value = value;
        ++written;
    }
}

}  // namespace

// The order matters: BuildInterpretationInput reads markers from morphologyCodes before
// RunMorphologyCriteria is called here, so they must be set by then. The flags are cleared before
// assembly because WriteStatementCodes publishes every nonzero flag in its range.
int PackResults()
{
    RestState& s = State();
    BuildInterpretationInput();
    std::memset(s.finalFlags, 0, sizeof s.finalFlags);
    AssembleFinalStatements(s.beatPart, s.conditions, s.patient, s.globalPart);
    RunMorphologyCriteria(1);
    // Leads left out as broken are named by statement 981 ("Artifacts present") with their lead
    // mask; the flag word keeps a bit above the mask so that extra leads alone still publish it.
    if (s.brokenLeads != 0) {
        // Only the low 12 lead bits are kept: a mask of 0x0005 gives 0x1005, and 0x2000 gives
        // 0x1000, which is still nonzero.
        s.finalFlags[kFlagArtifacts] = static_cast<uint16_t>(0x1000u | (s.brokenLeads & 0xFFFu));
    }
    WriteStatementCodes();
    return 1;
}

// Final statements are written first, so when space runs out it is the later ST statements that
// are left out.
int WriteStatementCodes()
{
    RestState& s = State();
    // Unused pairs keep code 0, which DropSuppressedCodes takes as the end of the list.
    std::memset(s.statements, 0, sizeof s.statements);
    int written = 0;
    for (int i = 0; i <= kLastPublishedFinal && written < kRestEcgStatementCount; ++i) {
        if (i >= kFlagFirstPacemaker && i <= kFlagLastUnpublished) {
            continue;
        }
        if (s.finalFlags[i] != 0) {
            AppendPair(written, kFinalStatementTable[i].code, s.finalFlags[i]);
        }
    }
    for (int j = kFirstStStatement; j < kMorphologyStatementCount && written < kRestEcgStatementCount; ++j) {
        if (s.morphologyCodes[j] != 0) {
            const int32_t code = PublishedStCode(kMorphologyStatementTable[j].codeText);
            // A mask with bit 15 set is published as a negative value: 0x8001 becomes -32767.
            AppendPair(written, code, static_cast<int16_t>(s.morphologyLeadMasks[j] & 0xFFFF));
        }
    }
    // Suppression works on the finished list, so a slot it frees stays empty.
    if (s.settings.suppressCodes == 1) {
        DropSuppressedCodes();
    }
    return 1;
}

// Closes each gap by moving the later pairs forward, which keeps their order. The index stays put
// after a removal because the next pair has moved into that slot and must be tested too.
int DropSuppressedCodes()
{
    RESTECG_STATEMENT* pairs = State().statements;
    int i = 0;
    while (i < kRestEcgStatementCount && pairs[i].Code != 0) {
        if (IsSuppressedCode(pairs[i].Code)) {
            for (int k = i; k + 1 < kRestEcgStatementCount; ++k) {
                pairs[k] = pairs[k + 1];
            }
            // Without this, a full list would end with its last pair twice.
            pairs[kRestEcgStatementCount - 1] = RESTECG_STATEMENT{0, 0};
        } else {
            ++i;
        }
    }
    return 1;
}

// Moves the nonzero slots to the front in slot order; codes beyond the output size are dropped.
void CopyMinnesotaCodes()
{
    RestState& s = State();
    std::memset(s.minnesotaOut, 0, sizeof s.minnesotaOut);
    int written = 0;
    for (int slot = 0; slot < kMinnesotaSlots && written < kRestEcgMinnesotaCount; ++slot) {
        if (s.minnesota[slot] != 0) {
            s.minnesotaOut[written++] = static_cast<uint16_t>(s.minnesota[slot] & 0xFFFF);
        }
    }
}

}  // namespace ecginterp
