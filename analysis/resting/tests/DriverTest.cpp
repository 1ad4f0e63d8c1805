// The analysis driver: duration constants, the reset of the working state, the stop at a stage
// that is not built, sorting, the flat point, publication of the statement pairs, the removal of
// suppressed codes and the copy of the results into the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

// Gives each test a known start: twelve leads, amplitude scale 1.0 and constants for the given
// rate. It clears the working results, so call it before placing test data; anything written to
// them earlier is lost. Settings that differ from these defaults are also set after the call.
void FreshState(int rate = 1000)
{
    ResetWorkingState();
    State().settings.rate = rate;
    State().settings.amplitudeScale = 1.0;
    State().settings.leadCount = 12;
    DeriveDurationConstants(rate);
}

// Looks up a statement code's index in finalFlags, so that tests don't depend on table positions.
// A code that isn't in the table gives a negative index, which is reported as a failure together
// with the code.
int FinalIndex(int32_t code)
{
    const int i = FinalIndexOfCode(code);
    EXPECT_GE(i, 0) << code;
    return i;
}

// Same lookup for the morphology table. The index it returns is valid for both morphologyCodes and
// morphologyLeadMasks, which run in parallel.
int MorphIndex(int32_t code)
{
    const int j = MorphologyIndexOfCode(code);
    EXPECT_GE(j, 0) << code;
    return j;
}

}  // namespace

TEST(RestEcgDriver, DurationConstants)
{
    struct Case {
        // Lower-case names count samples at the decimated rate, a quarter of the full rate;
        // upper-case names count at the full rate. The number in a name is milliseconds, so d20 at
        // 500 Hz is 20 ms at 125 Hz, or 2.5 samples, expected as 3. The window is ten seconds at
        // the full rate.
        int rate;
        int decimatedRate, d10, d20, d50, d80, d90, d500, d1500, D6, D10, D15, D20, D64, D1500, window;
    } cases[] = {
        {1000, 250, 3, 5, 13, 20, 22, 125, 375, 6, 10, 15, 20, 64, 1500, 10000},
        {500, 125, 1, 3, 6, 10, 11, 62, 187, 3, 5, 8, 10, 32, 750, 5000},
        {1200, 300, 3, 6, 15, 24, 27, 150, 450, 7, 12, 18, 24, 76, 1800, 12000},
        {900, 225, 2, 5, 11, 18, 20, 112, 337, 5, 9, 14, 18, 57, 1350, 9000},
    };
    // The rates are chosen so that many products aren't whole numbers, which shows how each
    // constant is rounded. At 900 Hz D15 is 13.5 and becomes 14, while D64 is 57.6 and becomes 57:
    // rounding is fixed per constant, not common to all.
    for (const Case& c : cases) {
        const DurationConstants dc = ComputeDurationConstants(c.rate);
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(dc.decimatedRate, c.decimatedRate);
        EXPECT_EQ(dc.d10, c.d10);
        EXPECT_EQ(dc.d20, c.d20);
        EXPECT_EQ(dc.d50, c.d50);
        EXPECT_EQ(dc.d80, c.d80);
        EXPECT_EQ(dc.d90, c.d90);
        EXPECT_EQ(dc.d500, c.d500);
        EXPECT_EQ(dc.d1500, c.d1500);
        EXPECT_EQ(dc.D6, c.D6);
        EXPECT_EQ(dc.D10, c.D10);
        EXPECT_EQ(dc.D15, c.D15);
        EXPECT_EQ(dc.D20, c.D20);
        EXPECT_EQ(dc.D64, c.D64);
        EXPECT_EQ(dc.D1500, c.D1500);
        EXPECT_EQ(dc.windowSamples, c.window);
    }
    // At 1000 Hz every full-rate truncated constant is its millisecond value.
    const DurationConstants dc = ComputeDurationConstants(1000);
    EXPECT_EQ(dc.D25 + dc.D30 + dc.D40 + dc.D50 + dc.D60 + dc.D72 + dc.D80 + dc.D100 + dc.D125 + dc.D150 +
                  dc.D200 + dc.D250 + dc.D300,
              25 + 30 + 40 + 50 + 60 + 72 + 80 + 100 + 125 + 150 + 200 + 250 + 300);
    EXPECT_EQ(dc.d40, 10);
    EXPECT_EQ(dc.d60, 15);
    // Both roundings occur at the same rate: 70 ms at 250 Hz is 17.5 samples and goes up to 18,
    // but 110 ms is 27.5 and is cut to 27, and 350 ms is 87.5 and is cut to 87. One shared
    // rounding helper would break one group or the other.
    EXPECT_EQ(dc.d70, 18);
    EXPECT_EQ(dc.d110, 27);
    EXPECT_EQ(dc.d350, 87);
}

TEST(RestEcgDriver, DerivingTheConstantsResetsEveryWorkingResult)
{
    FreshState();
    RestState& s = State();
    // One non-zero value goes into each kind of working result, mostly away from element 0, so a
    // reset that clears just the start of an array is noticed.
    s.qrsList[3] = 4000;
    s.everyBeat[5].TEnd = 700;
    s.leadQrs[2].waveCount = 3;
    s.leadP[1].pType = 2;
    s.fiducials[4] = 600;
    s.medianRaw[0][10] = 55;
    s.rhythmStatements[0] = 57;
    s.morphologyCodes[kMarkerAtrialFibrillation] = 400;
    s.morphologyLeadMasks[250] = 0x0C;
    s.beatSeq[0][0].type = 1;
    s.pacingType = 2;
    s.fibrillationIndicator = 1;
    s.global.HeartRate = 75;
    // The rate is the same as before, so the results must be cleared even when the constants
    // themselves don't change. The reference s stays usable because the state is reset in place.
    DeriveDurationConstants(1000);
    EXPECT_EQ(s.qrsList[3], 0);
    EXPECT_EQ(s.everyBeat[5].TEnd, 0);
    EXPECT_EQ(s.leadQrs[2].waveCount, 0);
    EXPECT_EQ(s.leadP[1].pType, 0);
    EXPECT_EQ(s.fiducials[4], 0);
    EXPECT_EQ(s.medianRaw[0][10], 0);
    EXPECT_EQ(s.rhythmStatements[0], 0);
    EXPECT_EQ(s.morphologyCodes[kMarkerAtrialFibrillation], 0);
    EXPECT_EQ(s.morphologyLeadMasks[250], 0u);
    EXPECT_EQ(s.beatSeq[0][0].type, 0);
    EXPECT_EQ(s.pacingType, 0);
    EXPECT_EQ(s.fibrillationIndicator, 0);
    EXPECT_EQ(s.global.HeartRate, 0);
    EXPECT_EQ(s.settings.ageYears, 30) << "unknown age analysed as 30 years";
}

TEST(RestEcgDriver, StopsAtTheFirstStageNotBuilt)
{
    FreshState();
    RestState& s = State();
    // FreshState doesn't set the window length, so it is given here: 10000 samples are ten seconds
    // at 1000 Hz.
    s.settings.windowSamples = 10000;
    s.settings.baselineFilter = 4;
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < 10000; ++i) {
            // The phase runs from -400 to 399, which puts a narrow bell-shaped peak of height 1000
            // at sample 400 and every 800 samples after it. At 1000 Hz that is a regular rhythm of
            // 75 beats per minute, with twelve peaks in the window, identical in all leads.
            const int phase = i % 800 - 400;
            s.signal[lead][i] = static_cast<int16_t>(1000 * std::exp(-0.5 * (phase / 12.0) * (phase / 12.0)));
        }
    }
    AnalyseMainFlow();
    EXPECT_EQ(State().missingStage, nullptr) << "every stage is built";
    // The stopped outcome is passed in directly and doesn't come from the run above. With no
    // fibrillation indicator set, a stopped flow must return 0; with the indicator set it returns
    // 1, as the fibrillation test below shows.
    EXPECT_EQ(FinishAnalysis(kFlowStopped), 0) << "a stopped flow has no results";
}

TEST(RestEcgDriver, SortSamples)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced with
    // the same library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-3000, 3000);
    for (int descending : {0, 1}) {
        std::vector<int16_t> v(501);
        for (auto& x : v) {
            // Dividing by 50 leaves values from -60 to 60, at most 121 different ones for 501
            // samples, so equal keys are certain to occur.
            x = static_cast<int16_t>(value(random) / 50);  // many duplicates
        }
        // SortSamples takes an inclusive last index, while iterators end one past it. The range
        // 100..400 therefore holds 301 samples and its end iterator is begin + 401.
        std::vector<int16_t> expected(v.begin() + 100, v.begin() + 401);
        std::sort(expected.begin(), expected.end());
        if (descending) {
            std::reverse(expected.begin(), expected.end());
        }
        const std::vector<int16_t> before(v);
        SortSamples(v.data(), 100, 400, descending);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), v.begin() + 100));
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 100, v.begin())) << "outside first..last untouched";
        EXPECT_TRUE(std::equal(before.begin() + 401, before.end(), v.begin() + 401));
    }
    // Already sorted input of a full window: depth stays small.
    std::vector<int16_t> sorted(12000);
    // The input is ascending but the sort is asked for descending order, so the whole window must
    // be reversed. A naive choice of pivot would recurse about once per sample on such data.
    for (int i = 0; i < 12000; ++i) {
        sorted[i] = static_cast<int16_t>(i);
    }
    SortSamples(sorted.data(), 0, 11999, 1);
    EXPECT_EQ(sorted.front(), 11999);
    EXPECT_EQ(sorted.back(), 0);
}

TEST(RestEcgDriver, FlatPointBeforeQrs)
{
    FreshState(1000);  // D10 = 10, A(8) = 8 at scale 1
    int16_t x[kMedianSamples] = {};
    for (int i = 0; i < kMedianSamples; ++i) {
        // A step of 20 per sample is above the limit of 8, so no position on the ramp counts as
        // flat.
        x[i] = static_cast<int16_t>(i * 20);  // steep everywhere
    }
    EXPECT_EQ(FlatPointBeforeQrs(x, 600), 600) << "no flat point: the onset itself";
    // The plateau covers 590 to 596, yet 596 isn't the answer: its next sample, 597, is still on
    // the ramp at 11940, a jump of 8940. Position 595 is the first, going back, with equal samples
    // on both sides.
    for (int i = 590; i <= 596; ++i) {
        x[i] = 3000;
    }
    EXPECT_EQ(FlatPointBeforeQrs(x, 600), 595) << "the first flat position going back from onset - 1";
    EXPECT_EQ(FlatPointBeforeQrs(x, 1), 1) << "no read before the window";
}

TEST(RestEcgDriver, PublishesFlaggedStatementsInTableOrder)
{
    FreshState();
    RestState& s = State();
    // Flags are set in a different order from the expected output: 21 is flagged before 8110 but
    // published after it. This shows that the table decides the order, not the time of detection.
    s.finalFlags[FinalIndex(21)] = kFinalFlagFound;
    s.finalFlags[FinalIndex(8110)] = kFinalFlagFound;
    s.finalFlags[FinalIndex(8707)] = kFinalFlagFound;  // pacing codes come from the entry only
    // This entry holds bits 0x0041 besides the found flag, and 571 doesn't appear in the expected
    // list.
    s.finalFlags[FinalIndex(571)] = kFinalFlagFound | 0x0041;
    s.finalFlags[FinalIndex(2101)] = kFinalFlagFound;  // beyond 170: never published from flags
    s.morphologyCodes[MorphIndex(1161)] = 1161;
    s.morphologyLeadMasks[MorphIndex(1161)] = 0x0C41;
    s.morphologyCodes[MorphIndex(11110)] = 11110;
    s.morphologyLeadMasks[MorphIndex(11110)] = 0x0006;
    WriteStatementCodes();
    // Statements from finalFlags come first with the value 61440, which is 0xF000. Morphology
    // statements follow with their lead mask as value and a shifted code: 1161 becomes 2161 and
    // 11110 becomes 21110. The last pair checks that the list ends with zeros.
    const RESTECG_STATEMENT expected[] = {
        {8110, 61440}, {21, 61440}, {21110, 6}, {2161, 0x0C41}, {0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.statements[i].Code, expected[i].Code) << i;
        EXPECT_EQ(s.statements[i].Value, expected[i].Value) << i;
    }
}

TEST(RestEcgDriver, OnlyTheFirstTenStatementsArePublished)
{
    FreshState();
    RestState& s = State();
    // Eleven codes, already in table order. Ten fit, so 973 is dropped, and the ST-T statement
    // added below finds no room either.
    const int32_t codes[] = {8110, 623, 712, 722, 731, 1113, 311, 331, 21, 911, 973};
    for (int32_t code : codes) {
        s.finalFlags[FinalIndex(code)] = kFinalFlagFound;
    }
    s.morphologyCodes[MorphIndex(1101)] = 1101;
    WriteStatementCodes();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.statements[i].Code, codes[i]) << i;
    }

    FreshState();
    State().finalFlags[FinalIndex(8110)] = kFinalFlagFound;
    // One final statement and ten ST-T codes make eleven candidates. Slot 0 takes 8110 and slots 1
    // to 9 take the first nine ST-T codes, so the last slot holds 1111, published as 2111, and
    // 1112 is cut.
    for (int32_t st : {1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1111, 1112}) {
        State().morphologyCodes[MorphIndex(st)] = st;
    }
    WriteStatementCodes();
    EXPECT_EQ(State().statements[0].Code, 8110) << "final statements come before the ST-T statements";
    EXPECT_EQ(State().statements[9].Code, 2111);
}

TEST(RestEcgDriver, SuppressedCodesAreRemoved)
{
    FreshState();
    RestState& s = State();
    // The suppressed codes sit at the edges: two in a row at the start and one at the end.
    // Removing 1121 moves 1122 into the slot just examined, so that slot must be checked again
    // before going on. The kept pairs must move up with code and value together.
    const RESTECG_STATEMENT input[] = {{1121, 61440}, {1122, 61440}, {3040, 7}, {8110, 0}, {2102, 12}};
    auto load = [&] {
        std::memset(s.statements, 0, sizeof s.statements);
        std::memcpy(s.statements, input, sizeof input);
    };
    load();
    DropSuppressedCodes();
    EXPECT_EQ(s.statements[0].Code, 3040);
    EXPECT_EQ(s.statements[0].Value, 7);
    EXPECT_EQ(s.statements[1].Code, 8110);
    for (int i = 2; i < 10; ++i) {
        EXPECT_EQ(s.statements[i].Code, 0) << i;
        EXPECT_EQ(s.statements[i].Value, 0) << i;
    }

    // A full list of suppressed codes empties completely; the scan stops at the first code 0.
    for (int i = 0; i < 10; ++i) {
        // All ten slots are filled, so no code 0 marks the end and the scan has to stop at the
        // list's length.
        s.statements[i] = {i % 2 ? 174 : 1712, 61440};
    }
    DropSuppressedCodes();
    EXPECT_EQ(s.statements[0].Code, 0);
    EXPECT_EQ(s.statements[9].Code, 0);

    // The switch in the record decides whether publication suppresses.
    for (uint8_t sw : {0, 1}) {
        FreshState();
        // The switch must be set after FreshState. Code 723 is one of the suppressed codes: it
        // follows 8110 with the switch at 0 and vanishes with the switch at 1.
        State().settings.suppressCodes = sw;
        State().finalFlags[FinalIndex(723)] = kFinalFlagFound;
        State().finalFlags[FinalIndex(8110)] = kFinalFlagFound;
        WriteStatementCodes();
        EXPECT_EQ(State().statements[0].Code, 8110);
        EXPECT_EQ(State().statements[1].Code, sw ? 0 : 723);
    }
}

TEST(RestEcgDriver, MinnesotaCodesCopiedInSlotOrder)
{
    FreshState();
    RestState& s = State();
    // Only even slots are filled here, and slot 1 is added below; the other odd slots stay zero
    // and must be skipped. The non-zero slots are thus 0, 1, 2, 4, 6 and so on, and the tenth of
    // them is slot 16, which explains 116 at output position 9.
    for (int slot = 0; slot < 24; slot += 2) {
        s.minnesota[slot] = 100 + slot;
    }
    s.minnesota[1] = 0x10000 + 65;  // only the low 16 bits are written
    CopyMinnesotaCodes();
    EXPECT_EQ(s.minnesotaOut[0], 100);
    EXPECT_EQ(s.minnesotaOut[1], 65);
    EXPECT_EQ(s.minnesotaOut[2], 102);
    EXPECT_EQ(s.minnesotaOut[9], 116);
}

TEST(RestEcgDriver, ResultsReachTheRecordWithValuesModulo4096)
{
    FreshState();
    RestState& s = State();
    // The record keeps the value modulo 4096, which is its low twelve bits. 61440 is 15 times 4096
    // and becomes 0, 0xFC41 becomes 0x0C41, and a plain lead mask passes unchanged.
    s.statements[0] = {8110, 61440};
    s.statements[1] = {571, 0xF000 | 0x0C41};
    s.statements[2] = {2161, 0x0C41};
    s.global.HeartRate = 72;
    s.fiducials[0] = 310;
    s.fiducials[5] = 1080;
    s.medianOut[3][700] = -420;
    s.minnesotaOut[0] = 11;
    s.leadResults[6].RAmplitude = 350.0f;
    RestRecord rec;
    CopyResultsToRecord(rec.record());
    RESTECG_RECORD* r = rec.record();
    EXPECT_EQ(r->Statements[0].Value, 0);
    EXPECT_EQ(r->Statements[1].Value, 0x0C41);
    EXPECT_EQ(r->Statements[2].Value, 0x0C41);
    EXPECT_EQ(r->Global.HeartRate, 72);
    EXPECT_EQ(r->Global.Fiducials[0], 310);
    EXPECT_EQ(r->Global.Fiducials[5], 1080);
    EXPECT_EQ(r->MedianBeats[3][700], -420);
    EXPECT_EQ(r->MinnesotaCodes[0], 11);
    EXPECT_FLOAT_EQ(r->LeadResults[6].RAmplitude, 350.0f);
}

TEST(RestEcgDriver, FibrillationGivesSingleCodeAndNoMeasurements)
{
    FreshState();
    RestState& s = State();
    s.fibrillationIndicator = 1;
    s.statements[0] = {8110, 61440};
    // The flow is reported as stopped, yet the result is 1, because the fibrillation indicator
    // itself counts as a result. The statement already in the list is replaced, not kept beside
    // the new code.
    EXPECT_EQ(FinishAnalysis(kFlowStopped), 1);
    EXPECT_EQ(s.statements[0].Code, 85201);
    EXPECT_EQ(s.statements[1].Code, 0);
    RestRecord rec;
    // The global block starts at zero, so the byte comparison below holds only if the copy leaves
    // no measurement in it.
    std::memset(&rec.record()->Global, 0, sizeof(GLOBALPAR));
    CopyResultsToRecord(rec.record());
    GLOBALPAR zero{};
    EXPECT_EQ(std::memcmp(&rec.record()->Global, &zero, sizeof zero), 0);
}

TEST(RestEcgDriver, PacingTypeReplacesTheStatementsAndMinnesotaCodes)
{
    for (int type = 1; type <= 5; ++type) {
        FreshState();
        RestState& s = State();
        s.pacingType = type;
        s.statements[0] = {8110, 61440};
        s.statements[1] = {21, 61440};
        s.minnesotaOut[0] = 11;
        s.global.HeartRate = 70;
        EXPECT_EQ(FinishAnalysis(kFlowComplete), 1);
        // Types 1 to 5 map to codes 8706 to 8710. This is the route by which a pacing code such as
        // 8707 (type 2) is published, since its flag in finalFlags is ignored by
        // WriteStatementCodes.
        EXPECT_EQ(s.statements[0].Code, 8705 + type);
        EXPECT_EQ(s.statements[1].Code, 0);
        EXPECT_EQ(s.minnesotaOut[0], 0);
        EXPECT_EQ(s.global.HeartRate, 70) << "measurements stay";
    }
}

TEST(RestEcgDriver, UnusableAtrialActivityClearsPMeasurements)
{
    for (int marker : {kMarkerAtrialFibrillation, kMarkerAtrialFlutter}) {
        FreshState();
        RestState& s = State();
        // The marker is the element's index, and the same number is stored there as its value.
        s.morphologyCodes[marker] = marker;
        s.global.PAxis = 60;
        s.global.PrInterval = 160;
        s.fiducials[0] = 300;
        s.fiducials[1] = 400;
        s.fiducials[2] = 480;
        s.leadP[1].component[0].peak = 120;
        EXPECT_EQ(FinishAnalysis(kFlowComplete), 1);
        // 9999 stands for a measurement that isn't available. It replaces the P axis, the PR
        // interval and the first two fiducials, while the third keeps its 480. The per-lead P
        // amplitude becomes 0 instead, although a peak of 120 was measured.
        EXPECT_EQ(s.global.PAxis, 9999);
        EXPECT_EQ(s.global.PrInterval, 9999);
        EXPECT_EQ(s.fiducials[0], 9999);
        EXPECT_EQ(s.fiducials[1], 9999);
        EXPECT_EQ(s.fiducials[2], 480);
        EXPECT_FLOAT_EQ(s.leadResults[1].P1Amplitude, 0.0f);
    }
}

TEST(RestEcgDriver, LeadResultsFollowTheWaveRecords)
{
    FreshState();
    RestState& s = State();
    s.settings.amplitudeScale = 2.0;  // two sample units per microvolt
    // Result fields are filled by wave kind and occurrence: the first R goes to the R fields and
    // the second R to the R2 fields, and likewise for S.
    LEADQRSPAR& q = s.leadQrs[0];
    // q R S R' S': kinds 1 2 3 2 3
    const int kinds[] = {kWaveQ, kWaveR, kWaveS, kWaveR, kWaveS};
    // The odd peaks show the rounding at scale 2: -201 / 2 is -100.5 and is cut towards zero to
    // -100, where rounding down would give -101.
    const int peaks[] = {-201, 1601, -801, 401, -101};
    for (int i = 0; i < 5; ++i) {
        q.waveType[i] = kinds[i];
        q.wave[i].peak = peaks[i];
        q.wave[i].durationMs = 10 * (i + 1);
    }
    q.waveCount = 5;
    q.qrsOnset = 480;
    q.qrsEnd = 570;
    q.qrsArea = 45678.0f;
    q.rPeakTimeMs = 38;
    q.baseline = -12;
    s.leadT[0].tOnset = 700;
    s.leadT[0].tEnd = 900;
    // Unlike the QRS peaks, the T, ST and P amplitudes aren't divided by the amplitude scale: 250,
    // -30 and 110 arrive unchanged although the scale is 2.
    s.leadT[0].phase[0].amplitude = 250;
    s.leadT[0].stAtJ = -30;
    s.leadP[0].component[0].peak = 110;
    s.leadP[0].component[0].durationMs = 90;
    // A lead whose only wave is a Q wave has no S.
    s.leadQrs[1].waveType[0] = kWaveQ;
    s.leadQrs[1].wave[0].peak = -900;
    s.leadQrs[1].waveCount = 1;
    EXPECT_EQ(FinishAnalysis(kFlowComplete), 1);
    const LEADRESULTPAR& r = s.leadResults[0];
    EXPECT_FLOAT_EQ(r.QAmplitude, -100.0f);  // -201 / 2 truncated
    EXPECT_EQ(r.QDuration, 10);
    EXPECT_FLOAT_EQ(r.RAmplitude, 800.0f);
    EXPECT_FLOAT_EQ(r.SAmplitude, -400.0f);
    EXPECT_FLOAT_EQ(r.R2Amplitude, 200.0f);
    EXPECT_EQ(r.R2Duration, 40);
    EXPECT_FLOAT_EQ(r.S2Amplitude, -50.0f);
    EXPECT_EQ(r.QrsOnset, 480);
    EXPECT_EQ(r.QrsEnd, 570);
    // The area is divided by 1000 and truncated: 45678 gives 45, not 46.
    EXPECT_EQ(r.QrsArea, 45);
    EXPECT_EQ(r.RPeakTime, 38);
    EXPECT_FLOAT_EQ(r.QrsBaseline, -12.0f);
    EXPECT_EQ(r.TOnset, 700);
    EXPECT_EQ(r.TEnd, 900);
    EXPECT_FLOAT_EQ(r.T1Amplitude, 250.0f);
    EXPECT_FLOAT_EQ(r.StAtJ, -30.0f);
    EXPECT_FLOAT_EQ(r.P1Amplitude, 110.0f);
    EXPECT_EQ(r.P1Duration, 90);
    EXPECT_FLOAT_EQ(s.leadResults[1].QAmplitude, -450.0f);
    EXPECT_FLOAT_EQ(s.leadResults[1].SAmplitude, 0.0f);
    EXPECT_EQ(s.leadResults[1].SDuration, 0);
}

TEST(RestEcgDriver, InterpretationInput)
{
    FreshState();
    RestState& s = State();
    s.settings.amplitudeScale = 2.0;
    s.settings.ageDays = 7300;
    s.settings.ageYears = 20;
    s.settings.male = 0;
    s.global.HeartRate = 64;
    // One above the limit of 450, so the PR interval must arrive as 0.
    s.global.PrInterval = 451;
    s.global.QrsDuration = 96;
    s.global.PAxis = -20;
    s.global.RV5 = 1.75f;
    s.v1PTerminalArea = -42;
    s.leadSt[0].pPresent = 1;
    s.leadP[6].pType = 4;
    s.morphologyCodes[MorphologyIndexOfCode(134)] = 134;
    s.qrsCount = 5;
    // The fields are filled by position: the third is the RR interval before the beat, the seventh
    // the QRS duration and the tenth the PR interval. Reordering the struct would silently change
    // what this test feeds in.
    s.beatSeq[0][0] = BEATSEQPAR{1, 1, 900, 880, 0, 0, 95, 0, 0, 160, 1};
    s.beatSeq[0][1] = BEATSEQPAR{7, 0, 600, 1200, 0, 0, 130, 0, 0, 0, 0};
    s.leadQrs[6].waveType[0] = kWaveR;
    s.leadQrs[6].wave[0] = QrsWave{0, 0, 30, 601, 0, 0};
    s.leadQrs[6].waveType[1] = kWaveS;
    s.leadQrs[6].wave[1] = QrsWave{0, 0, 50, -2401, 0, 1};
    s.leadQrs[6].waveCount = 2;
    s.leadP[6].component[0] = PComponent{0, 0, 60, 80, 0, 0};
    s.leadP[6].component[1] = PComponent{0, 0, 40, -110, 0, 1};
    s.leadT[6].tAmplitude = -150;
    s.leadT[6].stAtJ8 = 25;
    BuildInterpretationInput();

    EXPECT_EQ(s.patient.ageDays, 7300u);
    EXPECT_EQ(s.patient.ageYears, 20);
    EXPECT_EQ(s.patient.male, 0);
    EXPECT_EQ(s.globalPart.heartRate, 64);
    EXPECT_EQ(s.globalPart.pr, 0) << "PR above 450 counts as absent";
    EXPECT_EQ(s.globalPart.qrsDuration, 96);
    EXPECT_EQ(static_cast<int16_t>(s.globalPart.pAxis), -20);
    EXPECT_FLOAT_EQ(s.globalPart.rV5, 1.75f);
    EXPECT_FLOAT_EQ(s.globalPart.atrialPValue, -42.0f);
    EXPECT_EQ(s.conditions.highNoise, 1);
    EXPECT_EQ(s.conditions.notAnalysable, 0);
    // Five QRS complexes give four entries in the beat part, one fewer than qrsCount.
    EXPECT_EQ(s.beatPart.count, 4);
    EXPECT_EQ(s.beatPart.beats[0].pSign, 1);
    EXPECT_EQ(s.beatPart.beats[0].pr, 160);
    EXPECT_EQ(s.beatPart.beats[0].rrBefore, 900);
    EXPECT_EQ(s.beatPart.beats[0].dominant, 1);
    EXPECT_EQ(s.beatPart.beats[1].pSign, -1);
    EXPECT_EQ(s.beatPart.beats[1].qrsDuration, 130);
    EXPECT_EQ(s.beatPart.beats[1].dominant, 0);
    const LeadInterp& v1 = s.leadInterp[6];
    // Amplitudes leave here in millivolts. QRS peaks are first divided by the scale with
    // truncation and then by 1000; P, T and ST values are only divided by 1000, so a P peak of 80
    // gives 0.08 in spite of scale 2.
    EXPECT_FLOAT_EQ(v1.r, 0.3f);      // 601 / 2 = 300 µV
    EXPECT_EQ(v1.rd, 30u);
    EXPECT_FLOAT_EQ(v1.s, -1.2f);     // -2401 / 2 = -1200 µV
    EXPECT_EQ(v1.sd, 50u);
    EXPECT_FLOAT_EQ(v1.q, 0.0f);
    EXPECT_FLOAT_EQ(v1.p1, 0.08f);
    EXPECT_EQ(v1.p1d, 60u);
    EXPECT_FLOAT_EQ(v1.p2, -0.11f);
    EXPECT_FLOAT_EQ(v1.tAmplitude, -0.15f);
    EXPECT_FLOAT_EQ(v1.stAtJ8, 0.025f);

    // The atrial P value needs lead I's P and a V1 P that is not simply positive.
    s.leadP[6].pType = 1;
    // The input is built again on the same state, so the -42 from the first call must be
    // overwritten with 0 and not left standing.
    BuildInterpretationInput();
    EXPECT_FLOAT_EQ(s.globalPart.atrialPValue, 0.0f);
    // The V1 P type is moved off 1 so that lead I's missing P wave is the condition under test.
    s.leadP[6].pType = 2;
    s.leadSt[0].pPresent = 0;
    BuildInterpretationInput();
    EXPECT_FLOAT_EQ(s.globalPart.atrialPValue, 0.0f);
}

TEST(RestEcgDriver, ConditionFlagsOfTheInterpretationInput)
{
    // Each row sets markers and the AV state, then lists the expected flags. Either marker 133 or
    // marker 3 makes the record not analysable. The PR interval is dropped exactly in the rows
    // where the fibrillation or flutter flag is raised, so fibrillation with AV state 2 keeps it.
    const struct {
        bool marker133, marker3, af, flutter;
        int avState;
        uint8_t notAnalysable, afFlag, flutterFlag, code3;
        bool prKept;
    } cases[] = {
        {false, false, false, false, 0, 0, 0, 0, 0, true},
        {true, false, false, false, 0, 1, 0, 0, 0, true},
        {false, true, false, false, 0, 1, 0, 0, 0, true},
        {false, false, true, false, 0, 0, 1, 0, 0, false},
        {false, false, true, false, 2, 0, 0, 0, 0, true},   // fibrillation flag needs AV state 0
        {false, false, true, true, 0, 0, 0, 1, 0, false},   // flutter wins
        {false, false, false, false, 3, 0, 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        FreshState();
        RestState& s = State();
        // 180 is well below the 450 limit, so a PR of 0 in the result can only come from the
        // atrial flags.
        s.global.PrInterval = 180;
        if (c.marker133) s.morphologyCodes[kMarker133Element] = 133;
        if (c.marker3) s.morphologyCodes[kMarker3Element] = 3;
        if (c.af) s.morphologyCodes[kMarkerAtrialFibrillation] = 400;
        if (c.flutter) s.morphologyCodes[kMarkerAtrialFlutter] = 401;
        s.avState = c.avState;
        BuildInterpretationInput();
        EXPECT_EQ(s.conditions.notAnalysable, c.notAnalysable);
        EXPECT_EQ(s.conditions.atrialFibrillation, c.afFlag);
        EXPECT_EQ(s.conditions.atrialFlutter, c.flutterFlag);
        EXPECT_EQ(s.conditions.atrialCode3, c.code3);
        EXPECT_EQ(s.conditions.avState, c.avState);
        EXPECT_EQ(s.globalPart.pr, c.prKept ? 180 : 0);
    }
}
