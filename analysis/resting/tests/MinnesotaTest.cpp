// Minnesota code classification: measurement sets built from the rule table (Q/QS guards by lead
// group, axis bounds, conduction, rhythm exclusions), the copy of the first ten codes, and the
// features taken from the wave records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Minnesota.h"
#include "RestState.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

enum { I, II, III, AVR, AVL, AVF, V1, V2, V3, V4, V5, V6 };

// A normal ECG: no Q, R 1000 with S -200 in the limb and left chest leads, rS in V1..V3, upright
// T waves with two extrema, normal intervals, axis 60.
MinnesotaInput Normal()
{
    MinnesotaInput in;
    for (int lead = 0; lead < 12; ++lead) {
        MinnesotaLead& l = in.lead[lead];
        l.pr = 160;
        l.pAmplitude = 100;
        l.rAmplitude = 1000;
        l.rDuration = 40;
        l.sAmplitude = -200;
        l.sDuration = 30;
        l.initialR = 1;
        l.initialRAmplitude = 1000;
        l.rPeakTime = 35;
        // The sum and the difference are stored, not computed: a test that changes only rAmplitude
        // or sAmplitude leaves rPlusS and rMinusS at the values given here.
        l.rPlusS = 800;
        l.rMinusS = 1200;
        l.qrsDuration = 90;
        l.tPattern = 1;
        l.tPeak = 300;
    }
    // rMinusS needs no override in these leads: 200 - (-1000) is again 1200, while rPlusS turns to
    // 200 - 1000 = -800.
    for (int lead : {V1, V2, V3}) {
        MinnesotaLead& l = in.lead[lead];
        l.rAmplitude = 200;
        l.initialRAmplitude = 200;
        l.sAmplitude = -1000;
        l.rPlusS = -800;
    }
    in.axis = 60;
    in.heartRate = 70;
    return in;
}

// A QS complex: no initial R.
void Qs(MinnesotaInput& in, std::initializer_list<int> leads)
{
    // Only the flags and the initial R change. rAmplitude, sAmplitude and qAmplitude keep their
    // earlier values, so the QS rows rest on qs and initialR alone.
    for (int l : leads) {
        in.lead[l].qs = 1;
        in.lead[l].initialR = 0;
        in.lead[l].initialRAmplitude = 0;
    }
}

// Runs the classifier and drops the empty slots, a zero meaning no code. Slot order is kept, so
// comparing the whole vector checks the order of the codes as well as their presence.
std::vector<int32_t> MinnesotaCodes(const MinnesotaInput& in)
{
    // Not initialised here: the filter below relies on ClassifyMinnesota writing every slot, zeros
    // included.
    int32_t slots[kMinnesotaTableSlots];
    ClassifyMinnesota(in, slots);
    std::vector<int32_t> out;
    for (int32_t c : slots) {
        if (c != 0) {
            out.push_back(c);
        }
    }
    return out;
}

bool HasCode(const std::vector<int32_t>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// The baseline for the other tests: since Normal() yields code 10 and nothing else, any other code
// they see comes from the fields they change.
TEST(RestMinnesota, NoFindingGivesCode10)
{
    EXPECT_EQ(MinnesotaCodes(Normal()), std::vector<int32_t>{10});
}

TEST(RestMinnesota, QWaveGuardsActPerLeadGroup)
{
    MinnesotaInput in = Normal();
    // aVL meets 133; II meets 121 (3 Q >= R, Q 150, duration 25).
    in.lead[AVL].qAmplitude = 150;
    in.lead[AVL].qDuration = 35;
    // With Q 150 the ratio guard holds at this R: 3 * 150 = 450 >= 400. At the normal R of 1000 it
    // would fail.
    in.lead[AVL].rAmplitude = 400;
    in.lead[II].qAmplitude = 150;
    in.lead[II].qDuration = 25;
    in.lead[II].rAmplitude = 400;
    auto codes = MinnesotaCodes(in);
    EXPECT_TRUE(HasCode(codes, 133));
    EXPECT_TRUE(HasCode(codes, 121));

    // A Q meeting 111 in lead I blocks the group A codes only.
    in.lead[I].qAmplitude = 400;
    in.lead[I].qDuration = 35;
    codes = MinnesotaCodes(in);
    EXPECT_TRUE(HasCode(codes, 111));
    EXPECT_FALSE(HasCode(codes, 133));
    EXPECT_TRUE(HasCode(codes, 121));
    EXPECT_FALSE(HasCode(codes, 10));
}

TEST(RestMinnesota, TableRows)
{
    // One row is one change to the normal ECG with the codes it must and must not give. Codes in
    // neither list are not checked, so a row may produce others unnoticed; name a code in `absent`
    // when its exclusion matters.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(MinnesotaInput&);
        std::vector<int32_t> present;
        std::vector<int32_t> absent;
    };
    const Case cases[] = {
        {"112 wide Q in V2", [](MinnesotaInput& in) { in.lead[V2].qDuration = 40; }, {112}, {111}},
        {"114 III and aVF", [](MinnesotaInput& in) {
             // III has the wide Q and aVF only a Q amplitude, which together give 114. The next
             // row puts both values in aVF and leaves III normal, which gives 115 instead.
             in.lead[III].qDuration = 50;
             in.lead[AVF].qAmplitude = 100;
         }, {114}, {115}},
        {"115 aVF alone", [](MinnesotaInput& in) {
             in.lead[AVF].qDuration = 50;
             in.lead[AVF].qAmplitude = 100;
         }, {115}, {114}},
        {"116 QS V3 after an r in V2", [](MinnesotaInput& in) { Qs(in, {V3}); }, {116}, {}},
        {"117 QS V1..V4", [](MinnesotaInput& in) { Qs(in, {V1, V2, V3, V4}); }, {117}, {127, 132}},
        {"127 QS V1..V3", [](MinnesotaInput& in) { Qs(in, {V1, V2, V3}); }, {127}, {132, 116}},
        {"132 QS V1 V2", [](MinnesotaInput& in) { Qs(in, {V1, V2}); }, {132}, {127}},
        {"137 QS aVF", [](MinnesotaInput& in) { Qs(in, {AVF}); }, {137}, {136}},
        {"136 QS III aVF", [](MinnesotaInput& in) { Qs(in, {III, AVF}); }, {136}, {137}},
        {"138 R regression", [](MinnesotaInput& in) {
             // The initial R runs 200, 250, 150 over V2, V3 and V4, so it falls from V3 to V4,
             // where the normal ECG rises from 200 to 1000.
             in.lead[V3].initialRAmplitude = 250;
             in.lead[V4].initialRAmplitude = 150;
         }, {138}, {}},
        {"31 tall R aVL", [](MinnesotaInput& in) { in.lead[AVL].rAmplitude = 1201; }, {31}, {}},
        {"33 S V1 + R V5", [](MinnesotaInput& in) { in.lead[V5].rAmplitude = 2600; }, {33}, {31}},
        {"411", [](MinnesotaInput& in) { in.lead[V5].stJ = -200; }, {411}, {412, 42}},
        {"412 blocks 42 in group C", [](MinnesotaInput& in) {
             // V4's -60 would earn 42 by itself, but V5 in the same group already has 412. The
             // next row moves the -60 to lead II, in another group, and both codes appear.
             in.lead[V5].stJ = -150;
             in.lead[V4].stJ = -60;
         }, {412}, {42}},
        {"42 in another group", [](MinnesotaInput& in) {
             in.lead[V5].stJ = -150;
             in.lead[II].stJ = -60;
         }, {412, 42}, {}},
        {"412 upsloping is not", [](MinnesotaInput& in) {
             // The same depression of -150 that gives 412 above; slope class 1 alone turns it into
             // 44.
             in.lead[V5].stJ = -150;
             in.lead[V5].stSlope = 1;
         }, {44}, {412}},
        {"43", [](MinnesotaInput& in) {
             in.lead[V5].stJ = -20;
             in.lead[V5].stSlope = 2;
             in.lead[V5].stLate = -60;
         }, {43}, {42}},
        {"51 deep T", [](MinnesotaInput& in) { in.lead[V3].tAmplitude = -500; }, {51}, {52}},
        {"52 aVL only with R 500", [](MinnesotaInput& in) {
             in.lead[AVL].tAmplitude = -200;
             // One below the limit of 500, so the negative T in aVL must not count.
             in.lead[AVL].rAmplitude = 499;
         }, {}, {52}},
        {"54", [](MinnesotaInput& in) { in.lead[V5].tPeak = 40; }, {54}, {}},
        {"63 long PR", [](MinnesotaInput& in) { in.lead[AVL].pr = 220; }, {63}, {}},
        {"711", [](MinnesotaInput& in) {
             // The ST value of V5 gives 411 in the row above that sets nothing else. Here the
             // conduction code 711 has to suppress it, along with the plain wide-QRS code 74.
             in.lead[I].qrsDuration = 130;
             in.lead[V6].rPeakTime = 60;
             in.lead[V5].stJ = -200;
         }, {711}, {74, 411}},
        {"721", [](MinnesotaInput& in) {
             in.lead[II].qrsDuration = 130;
             in.lead[V1].r2Amplitude = 600;
             in.lead[V1].sAmplitude = -100;
         }, {721}, {74, 73}},
        {"74", [](MinnesotaInput& in) { in.lead[AVF].qrsDuration = 120; }, {74}, {711, 721}},
        {"75", [](MinnesotaInput& in) { in.lead[V2].r2Amplitude = 25; }, {75}, {}},
        {"76", [](MinnesotaInput& in) {
             for (int l : {I, AVL, V5, V6}) {
                 in.lead[l].qrsDuration = 110;
             }
         }, {76}, {}},
        {"91 low limb voltage clears the axis", [](MinnesotaInput& in) {
             // 499 lies just under the limit, and all three limb leads are low. The axis of -45
             // would otherwise give 21, so its absence shows that 91 clears the axis code.
             for (int l : {I, II, III}) {
                 in.lead[l].rMinusS = 499;
             }
             in.axis = -45;
         }, {91}, {21}},
        {"92 tall P", [](MinnesotaInput& in) { in.lead[III].pAmplitude = 250; }, {92}, {}},
        {"941", [](MinnesotaInput& in) { in.lead[V3].rPlusS = 1; }, {941}, {942}},
        {"942", [](MinnesotaInput& in) {
             // V1 to V3 turn positive and V6 negative, which gives both codes; the row above makes
             // only V3 positive and must stop at 941.
             for (int l : {V1, V2, V3}) {
                 in.lead[l].rPlusS = 1;
             }
             in.lead[V6].rPlusS = -1;
         }, {941, 942}, {}},
        {"95 tall T", [](MinnesotaInput& in) { in.lead[V2].tPeak = 1201; }, {95}, {}},
        {"95 not from aVR", [](MinnesotaInput& in) { in.lead[AVR].tPeak = 1500; }, {10}, {95}},
        {"61 with 821 leaves 821", [](MinnesotaInput& in) {
             // The rhythm field is a set of bits, so findings combine with |. The axis of -45 is
             // there to show that 21 is cleared too.
             in.rhythm = kMcAvb3 | kMcArrest;
             in.axis = -45;
         }, {821}, {61, 21}},
        {"61 keeps the arrhythmia slots", [](MinnesotaInput& in) {
             in.rhythm = kMcAvb3 | kMcSinusTachy;
             in.axis = -45;
         }, {61}, {87, 21}},
        {"641 alone", [](MinnesotaInput& in) {
             in.rhythm = kMcWpw | kMcSve;
             // This Q alone gives 112 in the first row; with the WPW bit set, neither it nor the
             // ectopic code may remain.
             in.lead[V2].qDuration = 40;
         }, {641}, {811, 112}},
        {"831 clears ectopics", [](MinnesotaInput& in) { in.rhythm = kMcAf | kMcSve | kMcVe; }, {831, 813},
         {811, 812}},
    };
    for (const Case& c : cases) {
        // A fresh normal ECG for each row, so no change carries over to the next one.
        MinnesotaInput in = Normal();
        c.change(in);
        const auto codes = MinnesotaCodes(in);
        for (int32_t code : c.present) {
            EXPECT_TRUE(HasCode(codes, code)) << c.name << ": " << code;
        }
        for (int32_t code : c.absent) {
            EXPECT_FALSE(HasCode(codes, code)) << c.name << ": " << code;
        }
    }
}

TEST(RestMinnesota, AxisBounds)
{
    // Probes both sides of each bound. Code 22 spans the wrap at 180, from 120 round to -150; -90
    // belongs to neither 24 nor 21, and -29 is the first value past the end of 21.
    const struct {
        int axis;
        int32_t code;   // 0: none
    } cases[] = {{90, 25}, {91, 23}, {119, 23}, {120, 22}, {-150, 22}, {-149, 24}, {-91, 24},
                 {-90, 0}, {-89, 21}, {-30, 21}, {-29, 0}, {180, 22}};
    for (const auto& c : cases) {
        MinnesotaInput in = Normal();
        in.axis = c.axis;
        const auto codes = MinnesotaCodes(in);
        // Each of the five codes is tested for presence and absence at once. A code of 0 equals
        // none of them, so all five must then be missing.
        for (int32_t axisCode : {21, 22, 23, 24, 25}) {
            EXPECT_EQ(HasCode(codes, axisCode), axisCode == c.code) << c.axis << " " << axisCode;
        }
    }
}

TEST(RestMinnesota, ShortPrAndTachycardia)
{
    MinnesotaInput in = Normal();
    // One short lead is not enough; the second one below brings the code, and a rate of 101 takes
    // it away again with both still short.
    in.lead[I].pr = 110;
    EXPECT_FALSE(HasCode(MinnesotaCodes(in), 65));
    in.lead[II].pr = 110;
    EXPECT_TRUE(HasCode(MinnesotaCodes(in), 65));
    in.heartRate = 101;
    EXPECT_FALSE(HasCode(MinnesotaCodes(in), 65));
    // Leads without a measured PR are not short.
    in = Normal();
    for (int l : {I, II, III, AVL, AVF}) {
        in.lead[l].pr = 0;
    }
    EXPECT_FALSE(HasCode(MinnesotaCodes(in), 65));

    // Supraventricular tachycardia at 140/min keeps only 621, 623, 74 and 841.
    in = Normal();
    in.heartRate = 140;
    in.rhythm = kMcSvt | kMcMobitz2;
    // The axis, ST, T and PR values set here would give 21, 411, 51 and 63 at a normal rate. They
    // are bait: the exact comparison below fails if any of them survives.
    in.axis = -45;
    in.lead[V5].stJ = -200;
    in.lead[AVF].qrsDuration = 120;
    in.lead[V3].tAmplitude = -600;
    in.lead[I].pr = 230;
    EXPECT_EQ(MinnesotaCodes(in), (std::vector<int32_t>{621, 74, 841}));
    in.heartRate = 139;
    EXPECT_TRUE(HasCode(MinnesotaCodes(in), 63));
}

// Thirteen codes are set up for ten places, so the last three in slot order, 813, 88 and 95, must
// be left out.
TEST(RestMinnesota, FirstTenCodesReachTheRecord)
{
    // State() is shared by the whole process, so whatever an earlier test left there has to go
    // first.
    ResetWorkingState();
    MinnesotaInput in = Normal();
    in.lead[V2].qDuration = 40;                      // 112
    in.axis = -45;                                   // 21
    in.lead[AVL].rAmplitude = 1300;                  // 31
    in.lead[V5].stJ = -200;                          // 411
    in.lead[V3].tAmplitude = -600;                   // 51
    in.lead[II].tAmplitude = -200;                   // 52
    in.lead[AVL].pr = 230;                           // 63
    in.lead[V2].r2Amplitude = 25;                    // 75
    in.rhythm = kMcSve | kMcVe | kMcSinusBrady;      // 811, 812, 813, 88
    in.lead[V2].tPeak = 1300;                        // 95
    // CopyMinnesotaCodes takes no arguments and works on the shared state, so the codes must be
    // classified into State().minnesota before it is called.
    ClassifyMinnesota(in, State().minnesota);
    CopyMinnesotaCodes();
    const uint16_t expected[10] = {112, 21, 31, 411, 51, 52, 63, 75, 811, 812};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(State().minnesotaOut[i], expected[i]) << i;
    }
}

TEST(RestMinnesota, FeaturesFromTheWaveRecords)
{
    ResetWorkingState();
    RestState& s = State();
    // Record amplitudes are divided by this scale: the -1200 of V1 is expected as 600 and the R of
    // 2000 in II as 1000.
    s.settings.amplitudeScale = 2.0;
    s.dc.D40 = 40;
    s.global.QrsAxis = 300;   // folds to -60
    s.global.HeartRate = 75;
    s.rhythmStatementCount = 2;
    s.rhythmStatements[0] = 50;    // atrial fibrillation
    s.rhythmStatements[1] = 242;   // complete block

    // V1: a QS complex (one deep negative wave).
    LEADQRSPAR& v1 = s.leadQrs[V1];
    v1.waveCount = 1;
    v1.waveType[0] = kWaveQ;
    // The fields run start, end, duration, amplitude and peak position: 460 - 400 = 60, with the
    // peak at 430. The last one is 1 on the negative waves here and 0 on the positive ones.
    v1.wave[0] = QrsWave{400, 460, 60, -1200, 430, 1};
    // V2: a small initial r (30 µV, peak 10 samples after its start), then a deep S.
    LEADQRSPAR& v2 = s.leadQrs[V2];
    v2.waveCount = 2;
    v2.waveType[0] = kWaveR;
    v2.waveType[1] = kWaveS;
    v2.wave[0] = QrsWave{400, 420, 20, 60, 410, 0};
    v2.wave[1] = QrsWave{420, 470, 50, -1600, 440, 1};
    // II: Q, R, S with P onset 150 samples before the QRS onset.
    LEADQRSPAR& ii = s.leadQrs[II];
    ii.qrsOnset = 400;
    ii.waveCount = 3;
    ii.waveType[0] = kWaveQ;
    ii.waveType[1] = kWaveR;
    ii.waveType[2] = kWaveS;
    ii.wave[0] = QrsWave{400, 420, 20, -300, 410, 1};
    ii.wave[1] = QrsWave{420, 450, 30, 2000, 435, 0};
    ii.wave[2] = QrsWave{450, 480, 30, -400, 465, 1};
    s.leadP[II].pOnset = 250;
    s.leadSt[II].stSlopeAngle = -3;

    MinnesotaInput in;
    PrepareMinnesotaFeatures(in);
    EXPECT_EQ(in.axis, -60);
    EXPECT_EQ(in.rhythm, kMcAf | kMcAvb3);
    EXPECT_EQ(in.lead[V1].qs, 1);
    // Q amplitudes come out positive, whereas S keeps its negative sign (-200 in II below). The QS
    // wave counts as Q only, so S stays 0.
    EXPECT_EQ(in.lead[V1].qAmplitude, 600);
    EXPECT_EQ(in.lead[V1].sAmplitude, 0);
    EXPECT_EQ(in.lead[V2].initialR, 1);
    EXPECT_EQ(in.lead[V2].initialRAmplitude, 30);
    EXPECT_EQ(in.lead[V2].qs, 0);
    EXPECT_EQ(in.lead[II].qAmplitude, 150);
    EXPECT_EQ(in.lead[II].qDuration, 20);
    EXPECT_EQ(in.lead[II].rAmplitude, 1000);
    EXPECT_EQ(in.lead[II].sAmplitude, -200);
    // QRS onset 400 minus P onset 250.
    EXPECT_EQ(in.lead[II].pr, 150);
    // The negative slope angle of -3 maps to class 2, the class the 43 row uses.
    EXPECT_EQ(in.lead[II].stSlope, 2);
    EXPECT_EQ(in.lead[I].pr, 0);
}
