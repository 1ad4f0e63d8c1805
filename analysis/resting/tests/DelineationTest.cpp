// Wavelet filter bank, delineation, fiducial vote and global measurements on synthetic median
// beats whose wave boundaries are known. The stages run in the driver's order on a prepared
// working state, so every position is checked in the median-beat window itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

constexpr int kRate = 1000;
constexpr double kPi = 3.14159265358979323846;

struct Shape {
    const char* name;
    int pOn, pEnd;          // P wave (0 width: none)
    int qrsOn, qrsEnd;
    int tOn, tEnd;
    double p, q, r, s, t;   // µV of the P, Q, R, S and T waves in lead II
};

// Raised-cosine bump over [from, to).
double Bump(int i, int from, int to)
{
    if (i < from || i >= to || to <= from) return 0;
    return 0.5 - 0.5 * std::cos(2 * kPi * (i - from) / (to - from));
}

// Lead II of a shape; the other leads scale it (limb and chest leads of a normal heart).
double LeadII(const Shape& sh, int i)
{
    const int w = sh.qrsEnd - sh.qrsOn;
    const int q1 = sh.qrsOn + w / 6, r1 = sh.qrsOn + 2 * w / 3;
    double v = sh.p * Bump(i, sh.pOn, sh.pEnd) + sh.t * Bump(i, sh.tOn, sh.tEnd);
    v += sh.q * Bump(i, sh.qrsOn, q1 + (q1 - sh.qrsOn)) * (i < q1 + (q1 - sh.qrsOn) ? 1 : 0);
    v += sh.r * Bump(i, q1, r1 + (r1 - q1) / 4);
    v += sh.s * Bump(i, r1, sh.qrsEnd);
    return v;
}

const double kLeadGain[12] = {0.6, 1.0, 0.4, -0.8, 0.2, 0.7, -0.5, 0.6, 1.0, 1.3, 1.2, 0.9};

void Prepare(const Shape& sh, int meanRr)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = kRate;
    s.settings.amplitudeScale = 1.0;
    s.settings.leadCount = 12;
    s.settings.windowSamples = 10 * kRate;
    s.settings.resolution = 1000;
    DeriveDurationConstants(kRate);
    s.meanRr = meanRr;
    s.medianRr = meanRr;
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < kMedianSamples; ++i) {
            const int16_t v = static_cast<int16_t>(std::lround(kLeadGain[lead] * LeadII(sh, i)));
            s.medianRaw[lead][i] = v;
            s.medianSmoothed[lead][i] = v;
            s.medianLowPass[lead][i] = v;
        }
    }
}

// The delineation part of the driver (composite QRS to the global measurements).
bool Delineate()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    FindCompositeFiducials(1);
    if (s.composite[2] == kNotMeasured || s.composite[3] == kNotMeasured) return false;
    for (int lead = 0; lead < 12; ++lead) {
        WaveletTransform(s.medianSmoothed[lead], 4, s.waveletDetail[lead]);
        DelineateLeadQrs(lead);
    }
    s.fiducials[2] = VoteGlobalFiducial(2);
    s.fiducials[3] = VoteGlobalFiducial(3);
    LabelQrsWaves();
    s.fiducials[2] = std::max(s.composite[2] + dc.D10 / 2, VoteGlobalFiducial(2));
    s.fiducials[3] = std::min(s.composite[3] - dc.D10 / 2, VoteGlobalFiducial(3));
    for (int lead = 0; lead < 12; ++lead) {
        int16_t* x = s.medianFlattened[lead];
        std::memcpy(x, s.medianSmoothed[lead], sizeof s.medianFlattened[lead]);
        const int from = FlatPointBeforeQrs(x, s.fiducials[2]);
        for (int i = from + 1; i <= s.fiducials[3] && i < kMedianSamples; ++i) x[i] = x[from];
        WaveletTransform(x, 6, s.waveletDetail[lead]);
    }
    FindCompositeFiducials(2);
    for (int lead = 0; lead < 12; ++lead) DelineateLeadT(lead);
    s.fiducials[4] = VoteGlobalFiducial(4);
    s.fiducials[5] = VoteGlobalFiducial(5);
    AnalyseAtrialActivity(0);
    FindCompositeFiducials(0);
    for (int lead = 0; lead < 12; ++lead) DelineateLeadP(lead);
    s.fiducials[0] = VoteGlobalFiducial(0) - dc.D10;
    s.fiducials[1] = VoteGlobalFiducial(1);
    MeasureLeadP();
    s.fiducials[1] = VoteGlobalFiducial(1);
    MeasureLeadT();
    s.fiducials[4] = VoteGlobalFiducial(4);
    s.fiducials[5] = VoteGlobalFiducial(5);
    ClampLeadFiducials();
    MeasureGlobalIntervals();
    return true;
}

}  // namespace

// A composite P window narrower than a P wave (as the second-difference composite places around
// the P peak) is widened for the per-lead search, so the leads still find both flanks of the wave.
TEST(RestEcgDelineation, NarrowCompositePWindowIsWidened)
{
    const Shape normal = {"normal", 330, 430, 480, 570, 650, 880, 150, -100, 1200, -300, 350};
    Prepare(normal, 800);
    ASSERT_TRUE(Delineate());
    RestState& s = State();
    struct Window {
        int on, end;
    };
    for (const Window w : {Window{360, 400}, Window{370, 390}, Window{340, 420}}) {
        s.composite[0] = w.on;
        s.composite[1] = w.end;
        for (int lead : {0, 1, 8, 9}) {
            s.leadP[lead].pOnset = s.leadP[lead].pEnd = 0;
            DelineateLeadP(lead);
            EXPECT_NE(s.leadP[lead].pOnset, kNotMeasured) << "lead " << lead << " window " << w.on << "-" << w.end;
            EXPECT_GE(s.leadP[lead].pOnset, 300) << lead;
            EXPECT_LE(s.leadP[lead].pEnd, 460) << lead;
            EXPECT_LT(s.leadP[lead].pOnset, s.leadP[lead].pEnd) << lead;
        }
    }
}

// A composite P onset inside the wave (as on a wide or notched P wave, where the summed detail
// reaches its threshold only in the first hump) does not cut the leads' P onsets short: they
// search up to 40 ms before it. Where the preceding beat's T wave ends less than 80 ms before
// that reach (a fast rhythm), the search stays after the composite onset.
TEST(RestEcgDelineation, LeadPOnsetFoundBeforeALateCompositeOnset)
{
    const Shape normal = {"normal", 330, 430, 480, 570, 650, 880, 150, -100, 1200, -300, 350};
    Prepare(normal, 800);
    ASSERT_TRUE(Delineate());
    RestState& s = State();
    const int compositeOnset = 350;
    const int tEnd = s.fiducials[5];
    ASSERT_NE(tEnd, kNotMeasured);
    struct Case {
        const char* name;
        int rr;               // mean RR: the preceding T end lies at tEnd - rr
        bool beforeComposite; // the lead onsets may lie before the composite onset
    };
    const Case cases[] = {
        {"slow rhythm, the T-P segment leaves room", 800, true},
        {"fast rhythm, the preceding T wave is close", tEnd + 80 - compositeOnset - 10, false},
    };
    for (const Case& c : cases) {
        s.meanRr = c.rr;
        s.composite[0] = compositeOnset;
        s.composite[1] = 430;
        for (int lead : {1, 8, 9}) {
            s.leadP[lead].pOnset = s.leadP[lead].pEnd = 0;
            DelineateLeadP(lead);
            const int onset = s.leadP[lead].pOnset;
            ASSERT_NE(onset, kNotMeasured) << c.name << ", lead " << lead;
            if (c.beforeComposite) {
                EXPECT_LT(onset, compositeOnset - 10) << c.name << ", lead " << lead;
                EXPECT_GE(onset, normal.pOn - 15) << c.name << ", lead " << lead;
            } else {
                EXPECT_GE(onset, compositeOnset) << c.name << ", lead " << lead;
            }
        }
    }
}

// One lead's T wave redrawn after the delineation of a normal beat, and delineated again as the
// driver does (the QRS flattened, the scale-6 detail, the lead's T scan). Two T waves that the scan
// ended before their peak, on the ascending limb:
// - after a depressed ST segment the flattened QRS steps down onto the ST level, so the detail is
//   largest at the T window's first sample and only falls from there; that decaying tail is no
//   slope of the T wave, and a scan around it ended the wave on the ST segment;
// - a T wave whose descent lies beyond the scan's reach (the composite T end, set by the other
//   leads' earlier T waves) shows its ascent only; the end walk from the ascent stopped on the
//   ascending limb.
// Both now end on the descending limb, after the peak and no later than the drawn end. The lead's
// end never passes the T window or, beyond it, 250 ms before the next QRS, where the next P wave
// may start.
TEST(RestEcgDelineation, LeadTEndLiesOnTheDescendingLimb)
{
    const Shape normal = {"normal", 330, 430, 480, 570, 650, 880, 150, -100, 1200, -300, 350};
    struct Case {
        const char* name;
        double st;              // µV at the QRS end, fading with a half cosine to 0 at the T peak
        double t;               // µV of the T wave over the faded ST level
        int tOn, tPeak, tEnd;   // the T wave rises with a half cosine, and falls with another
        int compositeEnd;       // the composite T end the scan reads (0: the one found)
        int rr;
        bool withinReach;       // the descent ends before the next P wave can start
    };
    const Case cases[] = {
        {"depressed ST rising into the T wave", -90, 30, 600, 800, 920, 0, 900, true},
        {"descent beyond the composite T end", 0, 60, 700, 790, 940, 850, 900, true},
        {"descent running on into the next P wave", 0, 60, 700, 790, 1150, 850, 700, false},
    };
    constexpr int kLead = 1;
    for (const Case& c : cases) {
        Prepare(normal, c.rr);
        ASSERT_TRUE(Delineate()) << c.name;
        RestState& s = State();
        const int qrsEnd = s.fiducials[3];
        int16_t* x = s.medianSmoothed[kLead];
        for (int i = qrsEnd + 1; i < kMedianSamples; ++i) {
            double v = 0;
            if (i < c.tPeak) v += c.st * (0.5 + 0.5 * std::cos(kPi * (i - qrsEnd) / (c.tPeak - qrsEnd)));
            if (i >= c.tOn && i < c.tPeak) v += c.t * (0.5 - 0.5 * std::cos(kPi * (i - c.tOn) / (c.tPeak - c.tOn)));
            if (i >= c.tPeak && i < c.tEnd) v += c.t * (0.5 + 0.5 * std::cos(kPi * (i - c.tPeak) / (c.tEnd - c.tPeak)));
            x[i] = static_cast<int16_t>(std::lround(v));
        }
        int16_t* flat = s.medianFlattened[kLead];
        std::memcpy(flat, x, sizeof s.medianFlattened[kLead]);
        const int from = FlatPointBeforeQrs(flat, s.fiducials[2]);
        for (int i = from + 1; i <= qrsEnd && i < kMedianSamples; ++i) flat[i] = flat[from];
        WaveletTransform(flat, 6, s.waveletDetail[kLead]);
        if (c.compositeEnd != 0) s.composite[5] = c.compositeEnd;
        DelineateLeadT(kLead);
        const LEADTPAR& t = s.leadT[kLead];
        ASSERT_NE(t.tEnd, kNotMeasured) << c.name;
        const int qrsOnset = s.fiducials[2];
        EXPECT_LE(t.tEnd, std::max(qrsOnset + TWindowMs(c.rr), qrsOnset + c.rr - 250)) << c.name;
        if (c.withinReach) {
            EXPECT_GT(t.tEnd, c.tPeak + 30) << c.name;
            EXPECT_LE(t.tEnd, c.tEnd) << c.name;
        }
    }
}

TEST(RestEcgWavelet, RowsMatchThePlainFilterBank)
{
    // The filter bank written out with whole zero-filled buffers, as defined: per scale the detail
    // X[k] - X[k - (L-1)] and the smoothing with holes, each moved back by half its span.
    auto plain = [](int count, const int16_t* samples, int16_t* out, int scales) {
        std::vector<int16_t> work(kWaveletBuffer, 0), detail(kWaveletBuffer), smooth(kWaveletBuffer);
        std::copy(samples, samples + count, work.begin());
        for (int j = 1, L = 2, M = 4; j <= scales; ++j, L = 2 * L - 1, M = 2 * M - 1) {
            std::fill(detail.begin(), detail.end(), 0);
            for (int k = L - 1; k < count; ++k) detail[k] = static_cast<int16_t>(work[k] - work[k - (L - 1)]);
            for (int k = 0; k < kMedianSamples; ++k) out[(j - 1) * kMedianSamples + k] = k < count ? detail[k + (L - 1) / 2] : 0;
            const int a = M / 3;
            std::fill(smooth.begin(), smooth.end(), 0);
            for (int k = M - 1; k < count; ++k) {
                smooth[k] = static_cast<int16_t>((work[k] + 3 * work[k - a] + 3 * work[k - 2 * a] + work[k - 3 * a]) >> 2);
            }
            for (int k = 0; k < kWaveletBuffer; ++k) work[k] = k < count ? smooth[k + (M - 1) / 2] : 0;
        }
    };
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> any(-32768, 32767);
    static int16_t x[kMedianSamples];
    static int16_t got[6][kMedianSamples], want[6][kMedianSamples];
    // Full-scale noise (the details wrap at 16 bits), for lengths shorter than every span up to the
    // whole beat.
    for (int count : {0, 1, 2, 3, 7, 16, 33, 97, 150, 700, 1499, kMedianSamples}) {
        for (int i = 0; i < kMedianSamples; ++i) x[i] = static_cast<int16_t>(any(rng));
        for (int scales = 1; scales <= 6; ++scales) {
            std::memset(got, 0x55, sizeof got);
            std::memset(want, 0x55, sizeof want);
            WaveletRows(count, x, &got[0][0], scales);
            plain(count, x, &want[0][0], scales);
            ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << count << " samples, " << scales << " scales";
        }
    }
}

TEST(RestEcgWavelet, ConstantAndImpulse)
{
    static int16_t x[kMedianSamples];
    static int16_t rows[6][kMedianSamples];
    for (auto& v : x) v = 100;
    WaveletRows(kMedianSamples, x, &rows[0][0], 6);
    // A constant gives no detail inside the computed range of every scale.
    for (int j = 0; j < 6; ++j) {
        for (int k = 200; k < 1300; ++k) ASSERT_EQ(rows[j][k], 0) << "scale " << j + 1 << " at " << k;
    }
    std::memset(x, 0, sizeof x);
    x[700] = 1000;
    WaveletRows(kMedianSamples, x, &rows[0][0], 4);
    EXPECT_EQ(rows[0][700], 1000);   // X[k] - X[k-1]
    EXPECT_EQ(rows[0][701], -1000);
    // Beyond the end of the computed range the detail is 0, never a read past the window.
    WaveletRows(kMedianSamples, x, &rows[0][0], 6);
    EXPECT_EQ(rows[5][kMedianSamples - 1], 0);
}

TEST(RestEcgDelineation, KnownBoundariesWithinTolerances)
{
    // CSE tolerances (ms = samples at 1000 Hz): QRS onset 6.5, QRS end 11.6, T end 30.6,
    // P onset 10.2, P end 12.7.
    const Shape shapes[] = {
        {"normal", 330, 430, 480, 570, 650, 880, 150, -100, 1200, -300, 350},
        {"wide QRS", 330, 430, 480, 610, 690, 920, 150, -80, 1000, -600, 300},
        {"short PR", 380, 460, 480, 570, 650, 870, 120, -60, 1300, -200, 400},
        {"negative T", 330, 430, 480, 575, 660, 890, 150, -100, 1100, -300, -300},
        {"tall P", 320, 440, 480, 570, 650, 880, 250, -50, 1500, -400, 450},
    };
    for (const Shape& sh : shapes) {
        Prepare(sh, 800);
        ASSERT_TRUE(Delineate()) << sh.name;
        const int32_t* f = State().fiducials;
        EXPECT_NEAR(f[2], sh.qrsOn, 6.5) << sh.name << " QRS onset";
        EXPECT_NEAR(f[3], sh.qrsEnd, 11.6) << sh.name << " QRS end";
        EXPECT_NEAR(f[5], sh.tEnd, 30.6) << sh.name << " T end";
        EXPECT_NEAR(f[0], sh.pOn, 10.2) << sh.name << " P onset";
        EXPECT_NEAR(f[1], sh.pEnd, 12.7) << sh.name << " P end";
        const GLOBALPAR& g = State().global;
        EXPECT_EQ(g.HeartRate, 75) << sh.name;
        // Lead II: the QRS spans R to S, the R peak lies in the middle of the complex and the ST
        // segment starts on the baseline (the T wave begins later).
        MeasureStAndP();
        const LEADQRSPAR& q = State().leadQrs[1];
        EXPECT_NEAR(q.qrsAmplitude, sh.r - std::min(sh.s, sh.q), 0.1 * sh.r) << sh.name;
        EXPECT_GT(q.rPeakTimeMs, 20) << sh.name;
        EXPECT_LT(q.rPeakTimeMs, sh.qrsEnd - sh.qrsOn) << sh.name;
        EXPECT_LT(std::abs(State().leadSt[1].stAtJ), 60) << sh.name;
        std::printf("%-10s P %d-%d QRS %d-%d T %d-%d | PR %d QRS %d QT %d QTc %d axis %d\n", sh.name, f[0], f[1], f[2],
                    f[3], f[4], f[5], g.PrInterval, g.QrsDuration, g.QtInterval, g.QtcInterval, g.QrsAxis);
    }
}

TEST(RestEcgMeasurements, TextbookAxesFromLimbLeads)
{
    // Net amplitudes as a heart vector at the given angle projects them on the limb leads
    // (I at 0°, II at 60°, III at 120°, aVF at 90°); amplitudes in µV.
    const int angles[] = {0, 90, -30, 120, 60, 30, -60, 150, -90};
    for (int angle : angles) {
        const double rad = angle * kPi / 180;
        const double leadI = 1000 * std::cos(rad);
        const double leadIII = 1000 * std::cos(rad - 120 * kPi / 180);
        int axis = FrontalAxis(leadI, leadIII, false);
        if (axis > 180) axis -= 360;
        EXPECT_NEAR(axis, angle == -90 ? 270 - 360 : angle, 1) << angle;
    }
    // Pure combinations: lead I only (aVF 0) gives 0°, aVF only (I 0, III = II) gives about 90°,
    // II equiphasic (III = -I) gives -30°, I negative with II equiphasic to aVL (III = -2 I) 120°.
    EXPECT_EQ(FrontalAxis(800, -400, false), 0);
    EXPECT_NEAR(FrontalAxis(0, 800, false), 90, 1);
    EXPECT_EQ(FrontalAxis(800, -800, false), -30);
    EXPECT_NEAR(FrontalAxis(-500, 1000, false), 120, 1);  // 57.3 per radian, truncated: 119
}

TEST(RestEcgMeasurements, QtcFormulas)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.qtFormula = 2;
    EXPECT_EQ(CorrectQt(400, 60), 400);      // Framingham at 60 bpm
    s.settings.qtFormula = 7;
    EXPECT_EQ(CorrectQt(400, 60), 400);      // unknown byte: Bazett
    EXPECT_EQ(CorrectQt(360, 90), static_cast<int>(360 * std::sqrt(1.5)));
    s.settings.qtFormula = 1;
    EXPECT_EQ(CorrectQt(360, 120), static_cast<int>(360 * std::pow(2.0, static_cast<double>(1.0f / 3.0f))));
    s.settings.qtFormula = 3;
    EXPECT_EQ(CorrectQt(400, 80), 435);      // Hodges
}

TEST(RestEcgMeasurements, VoteRules)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = kRate;
    DeriveDurationConstants(kRate);
    s.meanRr = 1000;
    s.composite[0] = 300;
    s.composite[1] = 400;
    s.composite[2] = 480;
    s.composite[3] = 570;
    s.composite[5] = 900;
    int16_t one[12];
    for (auto& v : one) v = kNotMeasured;
    one[3] = 555;
    int16_t copy[12];
    // One valid value: QRS and T onset votes give nothing, the T end falls back to the composite.
    for (int mode : {2, 3, 4}) {
        std::memcpy(copy, one, sizeof copy);
        EXPECT_EQ(VoteFiducialValues(mode, copy), kNotMeasured) << mode;
    }
    std::memcpy(copy, one, sizeof copy);
    EXPECT_EQ(VoteFiducialValues(5, copy), 900 - 1000 / 25);
    std::memcpy(copy, one, sizeof copy);
    EXPECT_EQ(VoteFiducialValues(0, copy), kNotMeasured);
    s.wave.pFallback = 1;
    std::memcpy(copy, one, sizeof copy);
    EXPECT_EQ(VoteFiducialValues(0, copy), 300);
    // T ends (five or more): the second latest lead end. Two leads whose low T waves end late set
    // the end, where three agreeing leads gave the end of the earlier ones; one stray late end
    // does not.
    struct TEndCase {
        const char* name;
        int16_t values[12];
        int expected;
    } const tEnds[] = {
        {"five agreeing", {880, 882, 884, 886, 888, kNotMeasured, kNotMeasured, kNotMeasured, kNotMeasured,
                           kNotMeasured, kNotMeasured, kNotMeasured}, 886},
        {"two late leads", {886, 950, 884, 890, 882, 888, 958, 880, kNotMeasured, kNotMeasured, kNotMeasured,
                            kNotMeasured}, 950},
        {"one stray lead", {886, 884, 1050, 890, 882, 888, 880, kNotMeasured, kNotMeasured, kNotMeasured,
                            kNotMeasured, kNotMeasured}, 890},
    };
    for (const TEndCase& c : tEnds) {
        std::memcpy(copy, c.values, sizeof copy);
        EXPECT_EQ(VoteFiducialValues(5, copy), c.expected) << c.name;
    }
    // QRS onsets: the earliest value with two more within 6 ms, the value before the third.
    int16_t onsets[12] = {470, 490, 491, 492, 493, 495, 496, 497, 498, 499, 500, 501};
    EXPECT_EQ(VoteFiducialValues(2, onsets), 491);
    // P ends: the latest end three leads agree on, not four earlier ones; without three agreeing
    // within the widened tolerance, the median.
    struct PEndCase {
        int16_t values[12];
        int expected;
    } const pEnds[] = {
        {{400, 398, 396, 372, 370, 368, 366, 360, kNotMeasured, kNotMeasured, kNotMeasured, kNotMeasured}, 400},
        {{430, 398, 396, 394, 370, 368, 366, 360, kNotMeasured, kNotMeasured, kNotMeasured, kNotMeasured}, 398},
        {{500, 460, 420, 380, 340, kNotMeasured, kNotMeasured, kNotMeasured, kNotMeasured, kNotMeasured,
          kNotMeasured, kNotMeasured}, 420},
    };
    for (const PEndCase& c : pEnds) {
        std::memcpy(copy, c.values, sizeof copy);
        EXPECT_EQ(VoteFiducialValues(1, copy), c.expected) << c.values[0];
    }
}

// Degenerate inputs end with the stage's own outcome: no crash, no read outside the window.
TEST(RestEcgDelineation, FlatNoisyAndClippedLeads)
{
    const Shape normal = {"normal", 330, 430, 480, 570, 650, 880, 150, -100, 1200, -300, 350};
    // A flat line everywhere: the composite finds no QRS complex.
    Prepare(normal, 800);
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < kMedianSamples; ++i) State().medianSmoothed[lead][i] = State().medianRaw[lead][i] = 7;
    }
    EXPECT_FALSE(Delineate());
    EXPECT_EQ(State().composite[2], kNotMeasured);

    // A flat lead among normal ones: its QRS peak search lands at the end of its window and the
    // analysis still delineates the beat from the other leads.
    Prepare(normal, 800);
    for (int i = 0; i < kMedianSamples; ++i) State().medianSmoothed[4][i] = State().medianRaw[4][i] = 0;
    ASSERT_TRUE(Delineate());
    EXPECT_EQ(State().leadT[4].tOnset, State().fiducials[4]);  // clamped to the global values
    EXPECT_NEAR(State().fiducials[2], 480, 6.5);

    // One lead of pure noise and one clipped at the 16-bit limits.
    Prepare(normal, 800);
    uint32_t seed = 12345;
    for (int i = 0; i < kMedianSamples; ++i) {
        seed = seed * 1103515245u + 12345u;
        State().medianSmoothed[6][i] = State().medianRaw[6][i] = static_cast<int16_t>((seed >> 16) % 2001) - 1000;
        const int v = (i / 37) % 2 ? 32767 : -32768;
        State().medianSmoothed[9][i] = State().medianRaw[9][i] = static_cast<int16_t>(v);
    }
    Delineate();
    const int32_t* f = State().fiducials;
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(f[k] == kNotMeasured || (f[k] >= 0 && f[k] < kMedianSamples)) << k << ": " << f[k];
    }

    // Every sample at the 16-bit limit: nothing found, nothing read outside.
    Prepare(normal, 800);
    for (int lead = 0; lead < 12; ++lead) {
        for (int i = 0; i < kMedianSamples; ++i) State().medianSmoothed[lead][i] = State().medianRaw[lead][i] = 32767;
    }
    EXPECT_FALSE(Delineate());
}

TEST(RestEcgAtrial, CandidateChoiceNeverTakesALeadThatFoundNothing)
{
    EXPECT_EQ(ChoosePCandidate(30, 20, 25), 20);  // b earlier than a and not later than c
    EXPECT_EQ(ChoosePCandidate(30, 20, 10), 10);  // b earlier than a, c earlier still
    EXPECT_EQ(ChoosePCandidate(20, 30, 25), 20);  // a not later than c
    EXPECT_EQ(ChoosePCandidate(3, 5, 0), 3);      // c found nothing: the earliest real candidate
    EXPECT_EQ(ChoosePCandidate(0, 0, 12), 12);
    EXPECT_EQ(ChoosePCandidate(0, 0, 0), 0);
}

TEST(RestEcgAtrial, PMatchGate)
{
    EXPECT_FALSE(PMatchGate(0.85, 0.85, 0.2, 0.88));  // no single value above 0.88, sum 1.9
    EXPECT_TRUE(PMatchGate(0.9, 0.85, 0.1, 0.88));    // 0.9 and the pair 1.75
    EXPECT_FALSE(PMatchGate(0.9, 0.85, 0.1, 0.92));   // a beat after a long pause needs 0.92
    EXPECT_TRUE(PMatchGate(0.84, 0.84, 0.84, 0.92));  // the sum alone: 2.52
}

TEST(RestEcgAtrial, FibrillationWavesInATqInterval)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = kRate;
    s.settings.amplitudeScale = 1.0;
    DeriveDurationConstants(kRate);
    // 600 ms of TQ at the tenth rate (100 Hz): 60 values. f waves every 150 ms (6.7 Hz).
    int32_t waves[60], flat[60], single[60];
    for (int i = 0; i < 60; ++i) {
        waves[i] = static_cast<int32_t>(200 * std::sin(2 * kPi * i / 15.0));
        flat[i] = 0;
        single[i] = i >= 20 && i < 30 ? static_cast<int32_t>(200 * std::sin(2 * kPi * (i - 20) / 10.0)) : 0;
    }
    EXPECT_EQ(FibrillationWaveTest(waves, 60, 800), 1);
    EXPECT_EQ(FibrillationWaveTest(flat, 60, 800), 0);
    EXPECT_EQ(FibrillationWaveTest(single, 60, 800), 0);  // one atrial wave is no fibrillation
    EXPECT_EQ(FibrillationWaveTest(waves, 9, 800), 0);    // too short to test
}

namespace {
// Autocorrelation curve (lags 0..75) with a peak of height first at lag 20 and one of height
// second at lag 40, both with lower neighbours.
std::vector<float> FlutterCurve(float first, float second)
{
    std::vector<float> c(80, 0.0f);
    c[19] = c[21] = first - 0.1f;
    c[20] = first;
    c[39] = c[41] = second - 0.05f;
    c[40] = second;
    return c;
}
}  // namespace

TEST(RestEcgAtrial, FlutterNeedsAConfirmingSecondPeak)
{
    struct Case {
        float first, second;
        int lag;          // found on one lead's curve
        bool onMean;      // confirmed on the averaged curve
        int cycle = 0;    // mean RR in lag steps (0: not known)
    } cases[] = {
        {0.5f, 0.3f, 20, true},     // ratio 0.6: flutter at 200 ms (1000 Hz)
        {0.5f, 0.15f, 0, false},    // ratio 0.3: no flutter
        {0.5f, 0.8f, 0, false},     // ratio 1.6: the second peak is too large
        {0.5f, 0.8f, 0, false, 60},  // ... with a ventricular cycle of 600 ms (3:1) as well
        // Ventricular cycle 400 ms, twice the lag (2:1): the T waves repeat there and add to the
        // second peak, whose size then says nothing against the lag; too small it still does.
        {0.5f, 0.8f, 0, true, 40},
        {0.5f, 0.15f, 0, false, 40},
        {0.3f, 0.2f, 0, true},      // first peak not above 0.32 on a lead
        {0.19f, 0.1f, 0, false},    // the mean must exceed 0.2 at the lag
    };
    for (const Case& c : cases) {
        const std::vector<float> curve = FlutterCurve(c.first, c.second);
        if (c.cycle == 0) EXPECT_EQ(FlutterLagOfCurve(curve.data(), 75), c.lag) << c.first << " / " << c.second;
        EXPECT_EQ(FlutterConfirmedOnMean(curve.data(), 20, 75, c.cycle), c.onMean)
            << c.first << " / " << c.second << " cycle " << c.cycle;
    }
}

TEST(RestEcgAtrial, FlutterAtTheVentricularCycleLooksForHalfTheLag)
{
    // Curves of II, aVF and V1 with a peak at lag 34 (340 ms at 1000 Hz) and, in each lead, a
    // smaller one near 17: with a ventricular cycle of 34 steps the lag is the ventricles' own
    // repetition and the half-lag peaks seen in every lead are 2:1 flutter at 170 ms.
    struct Case {
        const char* name;
        float half[3];  // peak height of each lead near lag 17
        int halfLag[3];
        int ventricularCycle;
        int expected;
    } cases[] = {
        {"every lead peaks near half the lag", {0.24f, 0.17f, 0.27f}, {17, 16, 17}, 34, 17},
        {"the ventricular cycle within one step", {0.24f, 0.17f, 0.27f}, {17, 16, 17}, 35, 17},
        {"one lead without a peak there", {0.24f, 0.0f, 0.27f}, {17, 16, 17}, 34, 34},
        {"one lead's peak too small", {0.24f, 0.12f, 0.27f}, {17, 16, 17}, 34, 34},
        {"the lag is not the ventricular cycle", {0.24f, 0.17f, 0.27f}, {17, 16, 17}, 60, 34},
    };
    for (const Case& c : cases) {
        std::vector<float> curve[3];
        for (int k = 0; k < 3; ++k) {
            curve[k].assign(80, 0.0f);
            curve[k][34] = 0.5f;
            if (c.half[k] > 0.0f) curve[k][c.halfLag[k]] = c.half[k];
        }
        const float* const curves[3] = {curve[0].data(), curve[1].data(), curve[2].data()};
        EXPECT_EQ(FlutterHalfOfVentricularCycle(curves, 34, c.ventricularCycle, 75), c.expected) << c.name;
    }
}

TEST(RestEcgAtrial, TwoLikeAtrialWavesInATqIntervalMeanBlock)
{
    struct Case {
        int gap;          // tenth-rate samples between the two waves (100 Hz)
        int heartRate;
        float variability;
        int avState;
    } cases[] = {
        {50, 45, 0.05f, 3},   // 0.5 s apart at a slow, regular rate: complete block
        {50, 55, 0.05f, 2},   // a faster rate: second-degree block
        {50, 45, 0.15f, 2},   // irregular rhythm: second-degree block
        {45, 45, 0.05f, 0},   // 0.45 s apart is not more than 4 x 120 ms
    };
    for (const Case& c : cases) {
        ResetWorkingState();
        RestState& s = State();
        s.settings.rate = kRate;
        s.settings.amplitudeScale = 1.0;
        DeriveDurationConstants(kRate);
        s.global.HeartRate = static_cast<uint16_t>(c.heartRate);
        s.wave.rrVariability = c.variability;
        s.avState = 0;
        int32_t y[100] = {0};
        for (int start : {20, 20 + c.gap}) {
            for (int i = 0; i < 10; ++i) y[start + i] = static_cast<int32_t>(200 * std::sin(2 * kPi * i / 10.0));
        }
        EXPECT_EQ(CountAtrialWaves(y, 100), 2) << c.gap << " " << c.heartRate;
        EXPECT_EQ(s.avState, c.avState) << c.gap << " " << c.heartRate;
        EXPECT_EQ(CountAtrialWaves(y, 9), 0);  // too short to count
    }
}

namespace {
void PrepareCompositeP(int rr)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = kRate;
    s.settings.amplitudeScale = 1.0;
    DeriveDurationConstants(kRate);
    s.meanRr = rr;
    s.medianRr = rr;
    s.wave.rrMean = rr;
    s.wave.rrVariability = 0.05f;
    s.fiducials[0] = s.fiducials[1] = kNotMeasured;
    s.fiducials[2] = 500;  // QRS onset
    s.fiducials[3] = 600;
    s.fiducials[5] = 950;  // T end of the beat before lies outside the window
}
}  // namespace

TEST(RestEcgCompositeP, SecondDifferenceFallbackBoundsAP2Hump)
{
    PrepareCompositeP(800);
    RestState& s = State();
    for (int i = 300; i < 400; ++i) s.wave.p2[i] = static_cast<int16_t>(400 * Bump(i, 300, 400));
    FindPOnSecondDifference(250, 495);
    EXPECT_EQ(s.wave.pPeak, 350);
    ASSERT_NE(s.composite[0], kNotMeasured);
    EXPECT_GT(s.composite[0], 300);
    EXPECT_LT(s.composite[0], 330);
    EXPECT_GT(s.composite[1], 370);
    EXPECT_LT(s.composite[1], 400);
}

TEST(RestEcgCompositeP, ScaleFourSumDelineatesWhenTheDetailCompositeShowsOnePeak)
{
    PrepareCompositeP(550);
    RestState& s = State();
    // Detail composite: one P hump and nothing else, so the two-peak scan opens no slot.
    // (The search window at this rate runs from 415 to the QRS onset.)
    for (int i = 420; i < 490; ++i) s.wave.d6[i] = static_cast<int16_t>(700 * Bump(i, 420, 490));
    // Scale-4 details: two lobes of a P wave in every standard lead.
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        for (int i = 420; i < 490; ++i) {
            s.wave.detail4[lead][i] = static_cast<int16_t>(30 * (Bump(i, 420, 448) - Bump(i, 460, 488)));
        }
    }
    FindCompositeFiducials(0);
    EXPECT_EQ(s.wave.pFallback, 1);
    EXPECT_EQ(s.wave.noP, 0);
    ASSERT_NE(s.composite[0], kNotMeasured);
    EXPECT_LE(s.composite[0], 425);
    EXPECT_GE(s.composite[1], 485);
    EXPECT_EQ(s.wave.pWindowEnd, 495);

    // An irregular rhythm does not take the scale-4 path.
    PrepareCompositeP(550);
    for (int i = 420; i < 490; ++i) State().wave.d6[i] = static_cast<int16_t>(700 * Bump(i, 420, 490));
    State().wave.rrVariability = 0.2f;
    FindCompositeFiducials(0);
    EXPECT_EQ(State().wave.pFallback, 0);
}

TEST(RestEcgQrsEnd, ChordAndSlopeAngleAgreeOnTheBendAfterTheLastPeak)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = kRate;
    s.settings.amplitudeScale = 1.0;
    DeriveDurationConstants(kRate);
    // Plateau up to the last peak at 300, a steep fall to 340, then a slow rise: never flat.
    std::vector<int16_t> x(kMedianSamples, 1400);
    for (int i = 300; i < kMedianSamples; ++i) {
        x[i] = static_cast<int16_t>(i < 340 ? 1400 - 20 * (i - 300) : 600 + 5 * (i - 340));
    }
    const int raw = QrsEndFromChordAndSlope(x.data(), 300, 360, true);
    ASSERT_NE(raw, kNotMeasured);
    EXPECT_GE(raw, 331);
    EXPECT_LE(raw, 340);
    EXPECT_EQ(QrsEndFromChordAndSlope(x.data(), 300, 360, false), raw - 3);  // D10 / 3 earlier on the filtered beat
    // The bend lies after the QRS end given: nothing is taken.
    EXPECT_EQ(QrsEndFromChordAndSlope(x.data(), 300, 330, true), kNotMeasured);
    // A last peak after the QRS end leaves no stretch to search.
    EXPECT_EQ(QrsEndFromChordAndSlope(x.data(), 300, 250, true), kNotMeasured);
}

namespace {

// A fresh working state whose records are all dominant, with these RR intervals before them.
void SetDominantRecords(const std::vector<int>& rr)
{
    ResetWorkingState();
    RestState& s = State();
    s.qrsCount = static_cast<int>(rr.size()) + 1;
    for (std::size_t k = 0; k < rr.size(); ++k) {
        s.beatSeq[0][k].type = 1;
        s.beatSeq[0][k].rrBefore = rr[k];
    }
}

}  // namespace

// The organised-rhythm test that keeps the fibrillation phases and the rhythm statements from
// calling fibrillation: RR intervals (ms at 1000 Hz) of the records of one window.
TEST(RestEcgAtrial, RegularApartFromIsolatedPrematureBeats)
{
    struct Case {
        const char* name;
        std::vector<int> rr;
        bool organised;
    };
    const Case cases[] = {
        {"sinus tachycardia with one premature beat and its pause",
         {600, 508, 504, 512, 508, 508, 516, 520, 520, 516, 520, 524, 524, 356, 672, 548, 528}, true},
        {"frequent isolated premature beats",
         {568, 444, 664, 536, 528, 580, 552, 476, 632, 544, 464, 648, 440, 600, 616, 548, 408}, true},
        {"two premature beats in a row (a run)", {520, 516, 520, 360, 350, 700, 520, 516, 524, 520}, false},
        {"a premature beat and its pause", {800, 790, 810, 560, 1040, 805, 795, 800, 810, 790}, true},
        {"a short interval followed by no pause", {800, 790, 810, 560, 720, 805, 795, 800, 810, 790}, false},
        {"irregularly irregular", {420, 690, 510, 880, 460, 600, 750, 430, 820, 560, 470, 910, 640}, false},
        {"long and short cycles alternating in groups",
         {464, 512, 980, 908, 508, 568, 960, 972, 536, 456, 924, 1024, 536}, false},
        {"too few intervals", {500, 510, 505}, false},
    };
    for (const Case& c : cases) {
        SetDominantRecords(c.rr);
        int left = -1;
        EXPECT_EQ(RegularApartFromPrematureBeats(0.15, nullptr, &left), c.organised) << c.name;
        if (c.organised) EXPECT_GT(left, 0) << c.name;
    }
}

// The second organised pattern: a regular cycle with dropped beats (pauses of about two cycles).
TEST(RestEcgAtrial, RegularWithPauses)
{
    struct Case {
        const char* name;
        std::vector<int> rr;
        bool organised;
    };
    const Case cases[] = {
        {"long and short cycles alternating in groups",
         {464, 512, 980, 908, 508, 568, 960, 972, 536, 456, 924, 1024, 536}, true},
        {"one dropped beat", {800, 810, 795, 1600, 805, 800, 790}, true},
        {"no pause at all", {500, 510, 505, 500, 495, 505}, false},
        {"irregularly irregular", {420, 690, 510, 880, 460, 600, 750, 430, 820, 560, 470, 910, 640}, false},
        {"pauses of one and a half cycles", {600, 610, 600, 900, 605, 600, 910, 600}, false},
        {"too few base cycles", {500, 1000, 510, 990, 505, 1010}, false},
    };
    for (const Case& c : cases) {
        SetDominantRecords(c.rr);
        EXPECT_EQ(RegularWithPauses(0.15), c.organised) << c.name;
        EXPECT_EQ(OrganisedRhythm(), c.organised || RegularApartFromPrematureBeats(0.15, nullptr, nullptr)) << c.name;
    }
}
