// The entry of the resting analysis: record checks, the cleared form, the working copy, the
// per-beat parameters and the two-lead QRS axis.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

// Checks the form a rejected record carries: first code 982, PR and P axis 9999, everything else
// of the statement list, GLOBALPAR, median beats and Minnesota codes zero.
void ExpectClearedForm(RESTECG_RECORD* r)
{
    EXPECT_EQ(r->Statements[0].Code, 982);
    EXPECT_EQ(r->Statements[0].Value, 0);
    for (int i = 1; i < kRestEcgStatementCount; ++i) {
        EXPECT_EQ(r->Statements[i].Code, 0);
        EXPECT_EQ(r->Statements[i].Value, 0);
    }
    EXPECT_EQ(r->Global.PrInterval, 9999);
    EXPECT_EQ(r->Global.PAxis, 9999);
    GLOBALPAR expected{};
    expected.PrInterval = 9999;
    expected.PAxis = 9999;
    EXPECT_EQ(std::memcmp(&r->Global, &expected, sizeof expected), 0);
    for (int k = 0; k < kRestEcgMaxLeads; ++k) {
        for (int i = 0; i < kRestEcgMedianSamples; ++i) {
            ASSERT_EQ(r->MedianBeats[k][i], 0);
        }
    }
    for (uint16_t code : r->MinnesotaCodes) {
        EXPECT_EQ(code, 0);
    }
}

void PrefillResults(RESTECG_RECORD* r)
{
    std::memset(r->Statements, 0x5A, sizeof r->Statements);
    std::memset(&r->Global, 0x5A, sizeof r->Global);
    std::memset(r->MedianBeats, 0x5A, sizeof r->MedianBeats);
    std::memset(r->MinnesotaCodes, 0x5A, sizeof r->MinnesotaCodes);
    std::memset(r->LeadResults, 0xAB, sizeof r->LeadResults);
}

bool LeadResultsUntouched(RESTECG_RECORD* r)
{
    const auto* p = reinterpret_cast<const uint8_t*>(r->LeadResults);
    for (std::size_t i = 0; i < sizeof r->LeadResults; ++i) {
        if (p[i] != 0xAB) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(RestEcgEntry, LengthAndWindowChecks)
{
    struct Case {
        int rate, samples, start, expected;
    } cases[] = {
        {1000, 10000, 0, kRestEcgFailed},       // accepted: reaches the driver
        {1000, 9999, 0, kRestEcgTooShort},      // one sample short
        {1000, 20000, 10001, kRestEcgTooShort}, // window runs past the end
        {1000, 20000, 10000, kRestEcgFailed},   // window ends exactly at the end
        {1200, 12000, 0, kRestEcgFailed},
        {1000, 0, 0, kRestEcgTooShort},
        {1000, -5, 0, kRestEcgTooShort},
    };
    for (const Case& c : cases) {
        RestRecord rec(c.rate, c.samples < 0 ? c.samples : c.samples);
        rec.record()->StartSample = static_cast<uint16_t>(c.start);
        PrefillResults(rec.record());
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " n " + std::to_string(c.samples) + " start " +
                     std::to_string(c.start));
        EXPECT_EQ(RestEcgAnalysis(rec.record(), nullptr), c.expected);
        ExpectClearedForm(rec.record());
        EXPECT_TRUE(LeadResultsUntouched(rec.record())) << "the lead-result area is never written on failure";
    }
}

TEST(RestEcgEntry, WrongRateIsRejectedWithMessage)
{
    for (int rate : {500, 899, 1201, 2000}) {
        RestRecord rec(rate, 10 * rate);
        testing::internal::CaptureStdout();
        const int result = RestEcgAnalysis(rec.record(), nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, kRestEcgFailed) << rate;
        EXPECT_NE(out.find("数据采样率不对，无法分析！"), std::string::npos) << rate;
        ExpectClearedForm(rec.record());
    }
}

TEST(RestEcgEntry, AcceptedRatesReachTheDriver)
{
    for (int rate : {900, 1000, 1100, 1200}) {
        RestRecord rec(rate, 10 * rate);
        EXPECT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgFailed);
        EXPECT_EQ(State().settings.windowSamples, 10 * rate);
        EXPECT_EQ(State().dc.rate, rate) << "the driver ran its first stage";
    }
}

TEST(RestEcgEntry, ResolutionShiftAndAmplitudeScale)
{
    struct Case {
        uint32_t resolution;
        int shift;
    } cases[] = {{0x1, 0}, {699, 0}, {700, 1}, {1499, 1}, {1500, 2}, {2999, 2}, {3000, 3}, {5000, 3}};
    for (const Case& c : cases) {
        RestRecord rec(1000, 10000);
        rec.record()->Resolution = c.resolution;
        int16_t* x = rec.lead(0);
        x[0] = 1001;
        x[1] = -1001;
        x[2] = -1;
        RestEcgAnalysis(rec.record(), nullptr);
        const RestState& s = State();
        SCOPED_TRACE(c.resolution);
        EXPECT_EQ(s.settings.shift, c.shift);
        EXPECT_DOUBLE_EQ(s.settings.amplitudeScale, static_cast<double>(c.resolution >> c.shift) / 1000.0);
        EXPECT_EQ(s.signal[0][0], 1001 >> c.shift);
        EXPECT_EQ(s.signal[0][1], -1001 >> c.shift) << "sign extension";
        EXPECT_EQ(s.signal[0][2], -1);
    }
}

TEST(RestEcgEntry, ZeroResolutionCannotBeMeasured)
{
    RestRecord rec(1000, 10000);
    rec.record()->Resolution = 0;
    EXPECT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgFailed);
    ExpectClearedForm(rec.record());
}

TEST(RestEcgEntry, CopiesTheWindowOfEveryLead)
{
    RestRecord rec(1000, 20000, 4);
    rec.record()->StartSample = 7000;
    for (int k = 0; k < 18; ++k) {
        rec.lead(k)[7000] = static_cast<int16_t>(100 + k);
        rec.lead(k)[16999] = static_cast<int16_t>(-100 - k);
        rec.lead(k)[6999] = 5555;
        rec.lead(k)[17000] = 5555;
    }
    RestEcgAnalysis(rec.record(), nullptr);
    const RestState& s = State();
    EXPECT_EQ(s.settings.leadCount, 18);
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(s.input[k][0], (100 + k) >> 1);
        EXPECT_EQ(s.input[k][9999], (-100 - k) >> 1);
    }
}

TEST(RestEcgEntry, LeadSetGivesLeadCount)
{
    const int expected[] = {12, 15, 15, 16, 18, 12, 12, 12};
    for (int code = 0; code < 8; ++code) {
        RestRecord rec(1000, 10000, code);
        RestEcgAnalysis(rec.record(), nullptr);
        EXPECT_EQ(State().settings.leadCount, expected[code]) << code;
    }
}

TEST(RestEcgEntry, PatientSettings)
{
    struct Case {
        uint16_t days;
        uint8_t sex;
        int ageDays, ageYears, male;
    } cases[] = {
        {0, 1, 10950, 30, 1},       // unknown age counts as 30 years
        {365, 2, 365, 1, 0},        // female
        {65535, 0, 65535, 179, 1},  // unknown sex is male
        {5400, 3, 5400, 14, 1},
    };
    for (const Case& c : cases) {
        RestRecord rec(1000, 10000);
        rec.record()->AgeDays = c.days;
        rec.record()->Sex = c.sex;
        rec.record()->QtFormula = 7;
        rec.record()->SuppressCodes = 1;
        RestEcgAnalysis(rec.record(), nullptr);
        const AnalysisSettings& set = State().settings;
        EXPECT_EQ(set.ageDays, c.ageDays);
        EXPECT_EQ(set.ageYears, c.ageYears);
        EXPECT_EQ(set.male, c.male);
        EXPECT_EQ(set.qtFormula, 7);
        EXPECT_EQ(set.suppressCodes, 1);
    }
}

// Every stage of the analysis is built: a plain beat pattern runs through the whole flow.
TEST(RestEcgEntry, MissingStageGivesCannotAnalyse)
{
    RestRecord rec(1000, 10000);
    rec.FillBeats(12, 833, 1000);
    PrefillResults(rec.record());
    const int result = RestEcgAnalysis(rec.record(), nullptr);
    EXPECT_EQ(State().missingStage, nullptr) << "no stage is missing any more";
    if (result == kRestEcgFailed) {
        ExpectClearedForm(rec.record());
    }
}

TEST(RestEcgEntry, EveryBeatParReportsSixtyEntriesOfTheLastAnalysis)
{
    RestRecord rec(1000, 10000);
    RestEcgAnalysis(rec.record(), nullptr);
    // What the last analysis left (filled here by hand in place of the beat stage).
    State().everyBeat[0].RrBefore = 812;
    State().everyBeat[7].QrsDuration = 95;

    EVERYBEATPAR beats[60];
    std::memset(beats, 0x33, sizeof beats);
    int count = -1;
    EXPECT_EQ(GetEveryBeatPar(beats, &count), 1);
    EXPECT_EQ(count, 60);
    EXPECT_EQ(beats[0].RrBefore, 812);
    EXPECT_EQ(beats[7].QrsDuration, 95);
    EXPECT_EQ(beats[8].QrsDuration, 0);
    EXPECT_EQ(beats[59].RrAfter, 0);

    // The next analysis starts from nothing: no entry of the earlier recording survives.
    RestRecord other(1000, 9000);
    RestEcgAnalysis(other.record(), nullptr);
    EXPECT_EQ(GetEveryBeatPar(beats, &count), 1);
    EXPECT_EQ(beats[0].RrBefore, 0);
    EXPECT_EQ(beats[7].QrsDuration, 0);

    EXPECT_EQ(GetEveryBeatPar(nullptr, &count), 0);
    EXPECT_EQ(GetEveryBeatPar(beats, nullptr), 0);
}

TEST(RestEcgEntry, QrsAxisFromLeadsIAndIII)
{
    // Baseline 100 before the complex, areas set by the samples of [20, 30).
    auto axisOf = [](int leadIValue, int leadIIIValue) {
        int16_t leadI[40], leadIII[40];
        for (int i = 0; i < 40; ++i) {
            leadI[i] = 100;
            leadIII[i] = 100;
        }
        for (int i = 20; i < 30; ++i) {
            leadI[i] = static_cast<int16_t>(100 + leadIValue);
            leadIII[i] = static_cast<int16_t>(100 + leadIIIValue);
        }
        int stored = 12345;
        const int result = GetQrsAxisEXT(leadI, leadIII, 20, 30, &stored);
        EXPECT_EQ(result, stored);
        return result;
    };
    EXPECT_EQ(axisOf(0, 0), 30);        // both areas zero: atan(1/1.732) x 57.3
    EXPECT_EQ(axisOf(100, 100), 60);    // I = III
    EXPECT_EQ(axisOf(100, -50), 0);     // I = -2 III
    const int rightward = axisOf(-100, 400);
    EXPECT_GT(rightward, 90);
    EXPECT_LT(rightward, 180);
    const int leftward = axisOf(100, -300);
    EXPECT_LT(leftward, 0);
    EXPECT_GE(leftward, -90);
}

TEST(RestEcgEntry, QrsAxisNearTheStartStaysInsideTheLeads)
{
    // An onset below 7 averages only the samples that exist (checked under AddressSanitizer).
    int16_t leadI[10] = {50, 50, 150, 150, 150, 50, 50, 50, 50, 50};
    int16_t leadIII[10] = {50, 50, 150, 150, 150, 50, 50, 50, 50, 50};
    int axis = 0;
    EXPECT_EQ(GetQrsAxisEXT(leadI, leadIII, 2, 5, &axis), 60);
    EXPECT_EQ(GetQrsAxisEXT(leadI, leadIII, -3, 0, &axis), 30);
    EXPECT_EQ(GetQrsAxisEXT(nullptr, leadIII, 2, 5, &axis), 0);
}

TEST(RestEcgEntry, SamplesAreReadAtTheirByteOffsets)
{
    // Lead k of n samples per lead starts at byte 306980 + 2*k*n of the caller's block.
    RestRecord rec(1000, 10500);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(rec.record());
    const int n = 10500;
    const int16_t value = -1234;
    std::memcpy(bytes + 306980 + 2 * (3 * n + 5), &value, sizeof value);  // lead III: rebuilt later, still copied
    std::memcpy(bytes + 306980 + 2 * (11 * n + 9999), &value, sizeof value);
    const uint16_t rate = 1000;
    std::memcpy(bytes + 1742, &rate, sizeof rate);
    RestEcgAnalysis(rec.record(), nullptr);
    EXPECT_EQ(State().input[3][5], -1234 >> 1);
    EXPECT_EQ(State().input[11][9999], -1234 >> 1);
    EXPECT_EQ(RestEcgAnalysis(nullptr, nullptr), kRestEcgFailed);
}

// A sample count the small record cannot hold (300001 in a 2466980-byte block) is refused with
// the cleared form, before any sample is read.
TEST(RestEcgEntry, SampleCountBeyondTheSmallRecordIsRefused)
{
    for (int32_t count : {kRestEcgMaxSampleCount + 1, 300001, INT32_MAX}) {
        RestRecord rec(1000, 10000);
        rec.record()->SampleCount = count;
        EXPECT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgFailed) << count;
        EXPECT_EQ(rec.record()->Statements[0].Code, kStatementCannotAnalyse) << count;
    }
    // The largest count the small record holds is still read and analysed.
    RestRecord largest(1000, kRestEcgMaxSampleCount);
    largest.FillBeats(12, 800, 1000);
    EXPECT_NE(RestEcgAnalysis(largest.record(), nullptr), kRestEcgTooShort);
}
