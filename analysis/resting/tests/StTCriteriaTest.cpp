// ST and T measurement on constructed median beats and the ST-T statements: ST depression and
// its precedence, injury and ST elevation, T-wave abnormalities by region, nonspecific changes.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "RestState.h"
#include "Stages.h"
#include "StTCriteria.h"
#include "StatementTables.h"

using namespace ecginterp;

namespace {

constexpr int kOnset = 400;   // global QRS onset in the median-beat window
constexpr int kJ = 500;       // global QRS end
constexpr int kRr = 1000;     // mean RR: R = 1000 at 1000 Hz, R/16 = 62, R/8 = 125
constexpr int kJ16 = kJ + (kRr >> 4);
constexpr int kJ8 = kJ + (kRr >> 3);

struct StTLeadShape {
    int stJ = 0, stJ16 = 0, stJ8 = 0;
    int e1 = 300, e2 = 0, extrema = 1;
    int r = 1000, s = -200;
};

// A fresh analysis at 1000 Hz with 1 sample unit per µV, every lead upright and isoelectric.
void StTFresh(int ageYears = 30)
{
    ResetWorkingState();
    RestState& st = State();
    st.settings.amplitudeScale = 1.0;
    st.settings.rate = 1000;
    st.settings.leadCount = 12;
    st.settings.ageYears = ageYears;
    st.settings.male = 1;
    st.dc.D10 = 10;
    st.meanRr = kRr;
    st.fiducials[2] = kOnset;
    st.fiducials[3] = kJ;
    st.global.QrsDuration = 90;
    st.global.QtcInterval = 420;
    st.global.QrsAxis = 60;
}

void SetLead(int lead, const StTLeadShape& shape)
{
    RestState& st = State();
    int16_t* x = st.medianLowPass[lead];
    std::memset(x, 0, sizeof st.medianLowPass[lead]);
    x[kJ] = static_cast<int16_t>(shape.stJ);
    x[kJ16] = static_cast<int16_t>(shape.stJ16);
    x[kJ8] = static_cast<int16_t>(shape.stJ8);
    LEADTPAR& t = st.leadT[lead];
    t.tOnset = 650;
    t.tEnd = 900;
    t.phaseCount = shape.extrema;
    t.phase[0].amplitude = shape.e1;
    t.phase[0].amplitudePosition = 750;
    t.phase[1].amplitude = shape.e2;
    t.phase[1].amplitudePosition = 820;
    LEADQRSPAR& q = st.leadQrs[lead];
    q.waveCount = 2;
    q.waveType[0] = kWaveR;
    q.wave[0].peak = shape.r;
    q.waveType[1] = kWaveS;
    q.wave[1].peak = shape.s;
    q.qrsDurationMs = 90;
}

void SetAllLeads(const StTLeadShape& shape)
{
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        SetLead(lead, shape);
    }
}

void SetFinal(int32_t code) { State().finalFlags[FinalIndexOfCode(code)] = kFinalFlagFound; }

// The ST-T statements present after the group ran.
std::vector<int32_t> StStatements()
{
    std::vector<int32_t> out;
    for (int j = kFirstStStatement; j < kMorphologyStatementCount; ++j) {
        if (State().morphologyCodes[j] != 0) {
            out.push_back(State().morphologyCodes[j]);
        }
    }
    return out;
}

uint32_t Mask(std::initializer_list<int> leads)
{
    uint32_t m = 0;
    for (int l : leads) {
        m |= Bit(l);
    }
    return m;
}

}  // namespace

TEST(RestStMeasurement, LevelsLimitsAndTallT)
{
    StTFresh();
    SetLead(kLeadV2, {.stJ = 150, .stJ16 = 90, .stJ8 = 40, .e1 = 900, .r = 300, .s = -1300});
    // A non-zero baseline before the QRS onset is taken off every level.
    for (int i = kOnset - 10; i < kOnset; ++i) {
        State().medianLowPass[kLeadV2][i] = 20;
    }
    State().medianLowPass[kLeadV2][kJ] += 20;
    State().medianLowPass[kLeadV2][kJ16] += 20;
    State().medianLowPass[kLeadV2][kJ8] += 20;
    MeasureStT(kLeadV2);
    const LEADTPAR& t = State().leadT[kLeadV2];
    const LEADQRSPAR& q = State().leadQrs[kLeadV2];
    EXPECT_EQ(q.rPlusS, -1000);
    EXPECT_EQ(q.rMinusS, 1600);
    EXPECT_EQ(t.stAtJ, 150);
    EXPECT_EQ(t.stAtJ16, 90);
    EXPECT_EQ(t.stAtJ8, 40);
    EXPECT_EQ(t.stMinimum, 90);
    EXPECT_EQ(t.stSlope, ((90 - 150) * 16) / 62);
    EXPECT_EQ(t.elevationLimit, 400);   // chest lead with a negative net QRS
    EXPECT_EQ(t.tLowLimit, 25);
    // The T level is -20 µV (the zero samples at T onset and end below the baseline of 20).
    EXPECT_EQ(t.tAmplitude, 900 + 20);
    // Height above the line through J and J + R/8: q = (250 * 110) / -125 = -220; 900 + 220 - 150
    // exceeds 225 + 50.
    EXPECT_EQ(t.tallTFlag, 1);

    struct Case {
        int extrema, e1, e2;
        int tAmplitude, tallT;
    } cases[] = {
        {1, -400, 0, -400, 0},     // one negative extremum: no tall-T test
        {1, 40, 0, 40, 0},         // upright but low
        {2, 600, -300, -300, 1},   // positive then negative: amplitude from the negative one
        {2, -300, 600, -300, 1},   // starts negative: the tall-T test on the second extremum
        {2, 100, 30, 100, 0},
    };
    for (const Case& c : cases) {
        StTFresh();
        SetLead(kLeadI, {.e1 = c.e1, .e2 = c.e2, .extrema = c.extrema, .r = 2000, .s = 0});
        MeasureStT(kLeadI);
        EXPECT_EQ(State().leadT[kLeadI].tAmplitude, c.tAmplitude) << c.e1 << " " << c.e2;
        EXPECT_EQ(State().leadT[kLeadI].tallTFlag, c.tallT) << c.e1 << " " << c.e2;
        EXPECT_EQ(State().leadT[kLeadI].tLowLimit, 25 + 2000 / 20);
        EXPECT_EQ(State().leadT[kLeadI].elevationLimit, 300);
    }
}

TEST(RestStMeasurement, StoppedAnalysisLeavesZeros)
{
    StTFresh();
    SetLead(kLeadII, {.stJ = 150, .stJ16 = 90, .stJ8 = 40});
    State().fiducials[3] = kNotMeasured;
    MeasureStT(kLeadII);
    EXPECT_EQ(State().leadT[kLeadII].stAtJ, 0);
    StTFresh();
    State().meanRr = 0;
    MeasureStT(kLeadII);
    EXPECT_EQ(State().leadT[kLeadII].stSlope, 0);
    MeasureStT(-1);
    MeasureStT(kMaxLeads);
}

TEST(RestStStatements, DepressionRulesAndPrecedence)
{
    // 1104 and 1106 both qualify: only 1106 stays, with its own leads only.
    StTFresh();
    SetAllLeads({});
    SetLead(kLeadV4, {.stJ = -150, .stJ16 = -150, .stJ8 = -150});
    SetLead(kLeadV5, {.stJ = -250, .stJ16 = -250, .stJ8 = -250});
    SetLead(kLeadV6, {.stJ = -250, .stJ16 = -250, .stJ8 = -250});
    RunStTGroup();
    EXPECT_EQ(StStatements(), std::vector<int32_t>{1106});
    EXPECT_EQ(StMask(1106), Mask({kLeadV5, kLeadV6}));
    EXPECT_EQ(StTResults().depression, 1);

    // -30 µV in exactly V1 and V2: 1102 for an adult, nothing for a 10-year-old (list B).
    for (int age : {30, 10}) {
        StTFresh(age);
        SetAllLeads({});
        SetLead(kLeadV1, {.stJ = -30, .stJ16 = -30, .stJ8 = -30});
        SetLead(kLeadV2, {.stJ = -30, .stJ16 = -30, .stJ8 = -30});
        RunStTGroup();
        if (age == 30) {
            EXPECT_EQ(StStatements(), std::vector<int32_t>{1102});
            EXPECT_EQ(StMask(1102), Mask({kLeadV1, kLeadV2}));
        } else {
            EXPECT_TRUE(StStatements().empty());
        }
    }

    // Marked depression in atrial fibrillation adds 1105, which then outranks 1104.
    StTFresh();
    SetAllLeads({});
    State().morphologyCodes[kMarkerAtrialFibrillation] = kMarkerAtrialFibrillation;
    SetLead(kLeadV5, {.stJ = -150, .stJ16 = -150, .stJ8 = -150});
    SetLead(kLeadV6, {.stJ = -150, .stJ16 = -150, .stJ8 = -150});
    RunStTGroup();
    EXPECT_EQ(StStatements(), std::vector<int32_t>{1105});
    EXPECT_EQ(StMask(1105), Mask({kLeadV5, kLeadV6}));
}

TEST(RestStStatements, LeftBundleBlockSuppressesDepressionAndInjury)
{
    for (bool block : {false, true}) {
        StTFresh();
        SetAllLeads({});
        if (block) {
            SetFinal(711);
        }
        SetLead(kLeadV5, {.stJ = -150, .stJ16 = -150, .stJ8 = -150});
        SetLead(kLeadV6, {.stJ = -150, .stJ16 = -150, .stJ8 = -150});
        SetLead(kLeadV2, {.stJ = 500, .stJ16 = 450, .stJ8 = 400, .e1 = 600});
        RunStTGroup();
        const auto found = StStatements();
        bool any = false;
        for (int32_t c : found) {
            any = any || (c >= 1101 && c <= 1108) || c == 1111 || c == 1119 || c == 11111;
        }
        EXPECT_EQ(any, !block) << block;
    }
}

TEST(RestStStatements, InjuryAndElevation)
{
    // V2 elevated 500 µV above a low T: anterior injury; the elevation step does not run then.
    StTFresh();
    SetAllLeads({});
    SetLead(kLeadV2, {.stJ = 500, .stJ16 = 450, .stJ8 = 400, .e1 = 600});
    SetLead(kLeadV3, {.stJ = 450, .stJ16 = 400, .stJ8 = 400, .e1 = 600});
    RunStTGroup();
    EXPECT_EQ(StStatements(), std::vector<int32_t>{1111});
    EXPECT_EQ(StTResults().injury, 1);
    EXPECT_EQ(StTResults().elevation, 0);

    // An elevation below the injury limits with an inverted T in V4 makes 1133, which the step
    // turns into 1131.
    StTFresh();
    SetAllLeads({});
    SetLead(kLeadV2, {.stJ = 260, .stJ16 = 200, .stJ8 = 200, .e1 = 900});
    SetLead(kLeadII, {.stJ = 120, .stJ16 = 100, .stJ8 = 100, .e1 = 700});
    SetLead(kLeadV4, {.e1 = -50});
    RunStTGroup();
    const auto found = StStatements();
    EXPECT_NE(std::find(found.begin(), found.end(), 1131), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), 1133), found.end());
    EXPECT_EQ(StTResults().elevation, 2);

    // A woman's chest limit is 150 µV, a man's below 40 years 250 µV.
    for (int male : {1, 0}) {
        StTFresh();
        SetAllLeads({});
        State().settings.male = static_cast<uint8_t>(male);
        SetLead(kLeadV2, {.stJ = 200, .stJ16 = 200, .stJ8 = 200, .e1 = 900});
        SetLead(kLeadII, {.stJ = 120, .stJ16 = 100, .stJ8 = 100, .e1 = 700});
        SetLead(kLeadV4, {.e1 = -50});
        RunStTGroup();
        EXPECT_EQ(StPresent(1131), male == 0) << male;
    }
}

TEST(RestTWaveStatements, RegionsSeverityAndFibrillation)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> tAmplitudes;   // lead, single T extremum
        bool fibrillation;
        int32_t code;
        uint32_t mask;
    };
    const Case cases[] = {
        {"anterior V3 V4", {{kLeadV2, -150}, {kLeadV3, -120}, {kLeadV4, -120}}, false, 1121, Mask({kLeadV3, kLeadV4})},
        // No anterior statement; the low T waves of V3 and V4 are only a nonspecific change.
        {"V3 not inverted", {{kLeadV2, -150}, {kLeadV3, -90}, {kLeadV4, -120}}, false, 1154, Mask({kLeadV3, kLeadV4})},
        {"anterior deep", {{kLeadV3, -600}, {kLeadV4, -700}}, false, 1123, Mask({kLeadV3, kLeadV4})},
        {"anterior in AF", {{kLeadV3, -120}, {kLeadV4, -120}}, true, 1122, Mask({kLeadV3, kLeadV4})},
        {"lateral marked", {{kLeadI, -150}, {kLeadV5, -600}}, false, 1129, Mask({kLeadI, kLeadV5})},
        {"lateral in AF", {{kLeadI, -150}, {kLeadV6, -150}}, true, 1128, Mask({kLeadI, kLeadV6})},
        {"inferior shallow", {{kLeadII, -50}, {kLeadAVF, -50}}, false, 11210, Mask({kLeadII, kLeadAVF})},
        {"inferior deep", {{kLeadII, -600}, {kLeadAVF, -50}}, false, 11212, Mask({kLeadII, kLeadAVF})},
        {"anterolateral", {{kLeadV3, -120}, {kLeadV4, -120}, {kLeadV6, -150}}, false, 1124,
         Mask({kLeadV3, kLeadV4, kLeadV6})},
        {"anterolateral in AF", {{kLeadV3, -120}, {kLeadV4, -120}, {kLeadV6, -150}}, true, 1125,
         Mask({kLeadV3, kLeadV4, kLeadV6})},
        {"anterolateral marked", {{kLeadV3, -600}, {kLeadV4, -600}, {kLeadI, -150}, {kLeadV6, -150}}, false, 1126,
         Mask({kLeadV3, kLeadV4, kLeadI, kLeadV6})},
    };
    for (const Case& c : cases) {
        StTFresh();
        SetAllLeads({});
        SetLead(kLeadAVL, {.r = 300});   // one inverted lateral lead alone makes no 1127
        if (c.fibrillation) {
            State().morphologyCodes[kMarkerAtrialFibrillation] = kMarkerAtrialFibrillation;
        }
        for (const auto& [lead, e1] : c.tAmplitudes) {
            SetLead(lead, {.e1 = e1});
        }
        RunStTGroup();
        const auto found = StStatements();
        if (c.code == 0) {
            EXPECT_TRUE(found.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(found, std::vector<int32_t>{c.code}) << c.name;
        EXPECT_EQ(StMask(c.code), c.mask) << c.name;
    }

    // Deep T in aVL with a tall R there turns 1127 into 1129 with the aVL bit added.
    StTFresh();
    SetAllLeads({});
    SetLead(kLeadI, {.e1 = -150});
    SetLead(kLeadV4, {.e1 = -150});
    SetLead(kLeadAVL, {.e1 = -600, .r = 800, .s = 0});
    RunStTGroup();
    EXPECT_TRUE(StPresent(1129));
    EXPECT_EQ(StMask(1129), Mask({kLeadI, kLeadV4, kLeadAVL}));

    // Hypertrophy with strain suppresses the group.
    StTFresh();
    SetAllLeads({});
    SetFinal(325);
    SetLead(kLeadV3, {.e1 = -600});
    SetLead(kLeadV4, {.e1 = -600});
    RunStTGroup();
    EXPECT_TRUE(StStatements().empty());
}

TEST(RestTWaveStatements, NonspecificFlatAndTallT)
{
    // Flat T (below 25 + net QRS / 20) in two leads with tall R.
    StTFresh();
    SetAllLeads({});
    SetLead(kLeadV5, {.e1 = 40, .r = 1500, .s = -100});   // limit 95
    SetLead(kLeadV6, {.e1 = 60, .r = 1500, .s = -100});
    RunStTGroup();
    EXPECT_EQ(StStatements(), std::vector<int32_t>{1154});
    EXPECT_EQ(StMask(1154), Mask({kLeadV5, kLeadV6}));

    // Tall T: three leads above 2 mV, only while QTc is at most 450 ms.
    for (int qtc : {450, 451}) {
        StTFresh();
        SetAllLeads({});
        State().global.QtcInterval = static_cast<uint16_t>(qtc);
        for (int lead : {kLeadV2, kLeadV3, kLeadV4}) {
            SetLead(lead, {.e1 = 2100});
        }
        RunStTGroup();
        EXPECT_EQ(StPresent(1153), qtc == 450) << qtc;
    }
}
