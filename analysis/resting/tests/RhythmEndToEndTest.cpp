// Whole analyses of synthetic 12-lead recordings with a known rhythm: the rhythm statements and
// the published rhythm statement must match, and a normal recording is never "cannot be analysed".
// When a stage of the analysis is not part of the library yet the analysis stops as "cannot be
// analysed" and these tests are skipped (they run as soon as every stage is built).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "SyntheticBeatShapes.h"

using namespace ecginterp;

namespace {

// Per-lead amplitudes in µV (1 count = 1 µV at resolution 1000): P, Q, R, S, T, for the leads
// I, II, III, aVR, aVL, aVF, V1..V6 of a normal adult.
struct LeadShape {
    double p, q, r, s, t;
};
constexpr LeadShape kNormal[12] = {
    {80, -50, 700, -100, 200},  {120, -60, 1100, -150, 300}, {40, -20, 400, -100, 100},
    {-100, 0, 150, -800, -250}, {20, -40, 300, -100, 80},    {80, -40, 750, -120, 200},
    {60, 0, 250, -1000, 100},   {80, 0, 500, -1300, 400},    {80, 0, 800, -900, 450},
    {90, -50, 1200, -500, 400}, {90, -60, 1300, -300, 350},  {90, -60, 1000, -200, 300},
};

double Gauss(double t, double centre, double sigma) { return std::exp(-0.5 * std::pow((t - centre) / sigma, 2)); }

struct BeatSpec {
    double at;        // QRS peak, seconds
    bool p = true;    // P wave 160 ms before the QRS
    bool wide = false;
    double qt = 0.30;  // T-wave peak after the QRS, seconds
    double pr = 0.13;  // P-wave peak before the QRS peak, seconds
    double qrsScale = 1.0;  // narrow QRS amplitude against the normal beat's
    // Conducted with a delay in one bundle branch: the normal QRS, then a broad terminal wave
    // (R' in V1, a slurred S elsewhere) that widens the complex to some 140 ms.
    bool aberrant = false;
    // A narrow complex of its own shape (one deflection of the opposite main polarity, some 70 ms)
    // whose T wave has the sign of its QRS (+1) or the opposite one (-1); 0: the normal complex.
    int ownNarrowT = 0;
    double tScale = 1.0;  // the normal complex's T wave against the normal lead's (-1: inverted)
};

void Synthesise(RestRecord& rec, const std::vector<BeatSpec>& beats, double fibrillationUv = 0)
{
    const int rate = rec.record()->SampleRate;
    const int n = rec.record()->SampleCount;
    for (int lead = 0; lead < 12; ++lead) {
        const LeadShape& m = kNormal[lead];
        int16_t* x = rec.lead(lead);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            for (const BeatSpec& b : beats) {
                const double d = t - b.at;
                if (d < -0.4 || d > 0.6) {
                    continue;
                }
                if (b.p) {
                    v += m.p * Gauss(d, -b.pr, 0.018);
                }
                if (b.wide) {
                    // Wide ectopic complex of opposite main polarity, with a discordant T wave.
                    const double main = (m.r + m.s) >= 0 ? -1.0 : 1.0;
                    v += main * 1200 * Gauss(d, 0.0, 0.018) - main * 500 * Gauss(d, 0.05, 0.02);
                    v += -main * 300 * Gauss(d, 0.30, 0.06);
                } else if (b.ownNarrowT != 0) {
                    const double main = (m.r + m.s) >= 0 ? -1.0 : 1.0;
                    v += main * 900 * Gauss(d, 0.0, 0.011) + b.ownNarrowT * main * 300 * Gauss(d, 0.28, 0.05);
                } else {
                    v += b.qrsScale * (m.q * Gauss(d, -0.025, 0.008) + m.r * Gauss(d, 0.0, 0.010) + m.s * Gauss(d, 0.025, 0.009));
                    if (b.aberrant) {
                        v += (lead == 6 ? 900.0 : -0.9 * std::fabs(m.r)) * Gauss(d, 0.05, 0.022);
                    }
                    v += b.tScale * m.t * Gauss(d, b.qt, 0.045);
                }
            }
            if (fibrillationUv > 0) {
                // Fibrillation waves: several unrelated frequencies, so no two TQ stretches look alike.
                v += fibrillationUv * (std::sin(2 * M_PI * 5.3 * t + lead) + 0.8 * std::sin(2 * M_PI * 7.9 * t + 2 * lead) +
                                       0.6 * std::sin(2 * M_PI * 9.7 * t + 0.5 * lead));
            }
            x[i] = static_cast<int16_t>(std::lround(v));
        }
    }
    rec.record()->AgeDays = static_cast<uint16_t>(40 * 365);
    rec.record()->Sex = 1;
}

std::vector<BeatSpec> EndToEndRegular(double rrSeconds)
{
    std::vector<BeatSpec> beats;
    // The T wave comes earlier at faster rates (Bazett-like shortening of the QT interval).
    for (double t = 0.45; t < 9.7; t += rrSeconds) beats.push_back({t, true, false, 0.30 * std::sqrt(rrSeconds)});
    return beats;
}

struct Outcome {
    bool skipped = false;
    std::string why;
    std::vector<int32_t> rhythm;
    std::vector<uint32_t> published;
};

Outcome Analyse(RestRecord& rec)
{
    Outcome out;
    const int result = RestEcgAnalysis(rec.record(), nullptr);
    const RestState& s = State();
    for (int i = 0; i < s.rhythmStatementCount; ++i) {
        if (s.rhythmStatements[i] != 0) out.rhythm.push_back(s.rhythmStatements[i]);
    }
    if (result != kRestEcgAnalysed && s.missingStage != nullptr) {
        out.skipped = true;
        out.why = std::string("stage not built yet: ") + s.missingStage + "; rhythm list so far:";
        for (int32_t c : out.rhythm) out.why += " " + std::to_string(c);
        return out;
    }
    EXPECT_EQ(result, kRestEcgAnalysed);
    for (const RESTECG_STATEMENT& st : rec.record()->Statements) {
        if (st.Code == 0) break;
        out.published.push_back(st.Code);
    }
    return out;
}

bool Has(const std::vector<int32_t>& v, int32_t code) { return std::find(v.begin(), v.end(), code) != v.end(); }
bool Has(const std::vector<uint32_t>& v, uint32_t code) { return std::find(v.begin(), v.end(), code) != v.end(); }

// Premature ventricular and premature atrial beats as published: single, frequent or bigeminal.
bool PublishesVentricularPremature(const Outcome& o)
{
    return Has(o.published, 8570u) || Has(o.published, 8574u) || Has(o.published, 8575u);
}
bool PublishesAtrialPremature(const Outcome& o)
{
    return Has(o.published, 8470u) || Has(o.published, 8474u) || Has(o.published, 8475u);
}

std::string Text(const Outcome& o)
{
    std::string t = "rhythm:";
    for (int32_t c : o.rhythm) t += " " + std::to_string(c);
    t += " published:";
    for (uint32_t c : o.published) t += " " + std::to_string(c);
    return t;
}

bool FlutterPublished(const Outcome& o)
{
    return Has(o.published, 8250u) || Has(o.published, 82503u) || Has(o.published, 82505u);
}

// Flutter published and fibrillation not, or the other way round.
void ExpectFlutterElseFibrillation(const Outcome& o, bool flutter)
{
    const bool fibrillation = Has(o.published, 8210u) || Has(o.published, 82101u) || Has(o.published, 82102u);
    EXPECT_EQ(FlutterPublished(o), flutter) << Text(o);
    EXPECT_EQ(fibrillation, !flutter) << Text(o);
}

}  // namespace

// Sinus rhythms at three rates, and two on either side of the bradycardia limit of 60/min whose
// heart rates both read 60 when rounded: the rhythm is named from the published rate, so both
// are sinus rhythm at the limit.
TEST(RestRhythmEndToEnd, SinusRhythmAtThreeRates)
{
    const struct {
        double rr;
        int32_t rhythm;
        uint32_t published, notPublished;
        int heartRate;  // 0: not checked
    } cases[] = {{1.0, 156, 8110, 8130, 0},   {60.0 / 110, 157, 8120, 8110, 0}, {60.0 / 45, 155, 8130, 8110, 0},
                 {1.005, 156, 8110, 8130, 60}, {0.995, 156, 8110, 8130, 60}};
    for (const auto& c : cases) {
        RestRecord rec(1000, 10000);
        Synthesise(rec, EndToEndRegular(c.rr));
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        EXPECT_TRUE(Has(o.rhythm, c.rhythm)) << c.rr << " " << Text(o);
        EXPECT_TRUE(Has(o.published, c.published)) << c.rr << " " << Text(o);
        EXPECT_FALSE(Has(o.published, c.notPublished)) << c.rr << " " << Text(o);
        EXPECT_FALSE(Has(o.published, 982u)) << "a normal recording is analysable: " << Text(o);
        if (c.heartRate != 0) {
            EXPECT_EQ(rec.record()->Global.HeartRate, c.heartRate) << c.rr;
        }
    }
}

TEST(RestRhythmEndToEnd, EveryFourthBeatPrematureAndWide)
{
    std::vector<BeatSpec> beats;
    const double rr = 0.857;
    double t = 0.45;
    for (int k = 0; t < 9.7; ++k) {
        if (k % 4 == 3) {
            beats.push_back({t - 0.35 * rr, false, true});  // premature, wide, no P wave
        } else {
            beats.push_back({t});
        }
        t += rr;
    }
    RestRecord rec(1000, 10000);
    Synthesise(rec, beats);
    const Outcome o = Analyse(rec);
    if (o.skipped) {
        GTEST_SKIP() << o.why;
    }
    const bool ventricularEctopy = Has(o.rhythm, 181) || Has(o.rhythm, 179) || Has(o.rhythm, 180);
    EXPECT_TRUE(ventricularEctopy) << Text(o);
    EXPECT_TRUE(Has(o.published, 8570u) || Has(o.published, 8574u) || Has(o.published, 8575u)) << Text(o);
    EXPECT_FALSE(Has(o.published, 982u)) << Text(o);
}

// Sinus rhythm at 60/min with one beat 220 ms early, after which the reset sinus node needs a full
// cycle: too little early to be premature by its interval alone (3/4 of the mean), yet more than
// 100 ms early. With a P wave conducted like the sinus ones it is no premature beat; with a P wave
// whose PR is 30 ms shorter or longer than the sinus beats' it arose elsewhere in the atria and is
// a premature atrial beat.
TEST(RestRhythmEndToEnd, EarlyBeatWithAnotherPrIsAtrialPremature)
{
    for (const double pr : {0.13, 0.10, 0.16}) {
        std::vector<BeatSpec> beats;
        double t = 0.45;
        for (int k = 0; t < 9.7; ++k) {
            const bool early = k == 6;
            if (early) t -= 0.22;
            beats.push_back({t, true, false, 0.30, early ? pr : 0.13});
            t += 1.0;
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const bool atrialPremature = Has(o.published, 8470u) || Has(o.published, 8474u);
        EXPECT_EQ(atrialPremature, pr != 0.13) << "PR of the early beat's P " << pr << " s: " << Text(o);
        EXPECT_FALSE(Has(o.published, 8570u) || Has(o.published, 8574u)) << Text(o);
    }
}

// An irregular rhythm without P waves: no beat matches a P wave and the f-wave scans call it
// fibrillation instead of sinus rhythm with pauses.
TEST(RestRhythmEndToEnd, IrregularRhythmWithoutPWaves)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> interval(0.45, 1.05);
    std::vector<BeatSpec> beats;
    for (double t = 0.4; t < 9.7; t += interval(random)) beats.push_back({t, false});
    RestRecord rec(1000, 10000);
    Synthesise(rec, beats, 40);
    const Outcome o = Analyse(rec);
    if (o.skipped) {
        GTEST_SKIP() << o.why;
    }
    EXPECT_TRUE(Has(o.rhythm, 50)) << Text(o);
    EXPECT_TRUE(Has(o.published, 8210u) || Has(o.published, 82101u) || Has(o.published, 82102u)) << Text(o);
}

// An irregular ventricular response without P waves whose atrial waves show in V1 alone, the
// T waves twice the normal height (they, not the atrial waves, carry the steepest slopes outside
// the QRS). Discrete waves of 80 uV with an isoelectric baseline between them at one constant cycle
// of 165 or 300 ms are flutter with variable conduction, at 900, 1000 and 1200 Hz alike; the same
// waves at a cycle varying from 110 to 200 ms are fibrillation, and so are continuous waves of
// 60 uV whose dominant frequency drifts between 5 and 7.5 Hz, however regular they look.
TEST(RestRhythmEndToEnd, DiscreteV1WavesOfOneCycleAreFlutter)
{
    enum class Waves { DiscreteConstant, DiscreteVarying, ContinuousDrifting };
    struct Case {
        const char* name;
        int rate;
        Waves waves;
        double cycle;  // s, of the constant waves
        bool flutter;
    };
    // The atrial signal is taken at a quarter or a third of the rate (250 Hz at 1000 Hz, 300 Hz at
    // 1200 Hz, 300 Hz at 900 Hz): a slow cycle of 300 ms (200/min) lies inside the flutter range at
    // every rate, which it left at 1200 Hz when its lags were counted as at 250 Hz.
    const Case cases[] = {{"discrete, constant 165 ms cycle", 1000, Waves::DiscreteConstant, 0.165, true},
                          {"discrete, constant 300 ms cycle", 1000, Waves::DiscreteConstant, 0.300, true},
                          {"discrete, constant 300 ms cycle at 1200 Hz", 1200, Waves::DiscreteConstant, 0.300, true},
                          {"discrete, constant 300 ms cycle at 900 Hz", 900, Waves::DiscreteConstant, 0.300, true},
                          {"discrete, cycle varying 110-200 ms", 1000, Waves::DiscreteVarying, 0, false},
                          {"continuous, 5-7.5 Hz drifting", 1000, Waves::ContinuousDrifting, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> interval(0.45, 1.05);
        std::vector<BeatSpec> beats;
        for (double t = 0.4; t < 9.7; t += interval(random)) beats.push_back({t, false});
        for (BeatSpec& b : beats) b.tScale = 2.0;
        const int n = 10 * c.rate;
        RestRecord rec(c.rate, n);
        Synthesise(rec, beats);
        int16_t* v1 = rec.lead(6);
        if (c.waves == Waves::ContinuousDrifting) {
            std::normal_distribution<double> drift(0, 0.002);
            double phase = 0, hz = 6.0;
            for (int i = 0; i < n; ++i) {
                hz = std::clamp(hz + drift(random), 5.0, 7.5);
                phase += 2 * M_PI * hz / c.rate;
                v1[i] = static_cast<int16_t>(v1[i] + std::lround(60 * std::sin(phase)));
            }
        } else {
            std::uniform_real_distribution<double> cycle(0.11, 0.20);
            const int half = 60 * c.rate / 1000;
            for (double at = 0.05; at < 10.0; at += c.waves == Waves::DiscreteConstant ? c.cycle : cycle(random)) {
                const int centre = static_cast<int>(at * c.rate);
                for (int i = std::max(centre - half, 0); i < std::min(centre + half, n); ++i) {
                    v1[i] = static_cast<int16_t>(
                        v1[i] + std::lround(80 * Gauss(static_cast<double>(i - centre) / c.rate, 0, 0.015)));
                }
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        ExpectFlutterElseFibrillation(o, c.flutter);
    }
}

// An irregular ventricular response without P waves whose atrial activity is a continuous wave in
// every lead (no isoelectric baseline, so the V1 rule does not take it), of 40 to 110 uV, inverted
// in the inferior leads, with noise of 25 uV over it. A rounded sawtooth of one slow cycle of
// 230 ms (260/min) in all leads is flutter with variable conduction. Waves at a fibrillation's
// rate, their frequency wandering between 6.5 and 8.5 Hz (390-510/min), are fibrillation, and so
// are slow waves whose frequency differs between the inferior leads (4 Hz) and V1 (5.4 Hz), which
// no single circuit gives. At 1200 Hz waves wandering between 6 and 7 Hz stay fibrillation: the
// frequency is read at the rate the atrial signal is taken at (300 Hz there), not at 250 Hz.
TEST(RestRhythmEndToEnd, OneSlowAtrialFrequencyInEveryLeadIsFlutter)
{
    struct Case {
        const char* name;
        int rate;
        double inferiorHz, v1Hz;  // 0: wandering between lowHz and highHz
        double lowHz, highHz, drift;  // Hz per ms
        bool flutter;
    };
    const Case cases[] = {{"4.35 Hz in every lead", 1000, 1 / 0.23, 1 / 0.23, 0, 0, 0, true},
                          {"6.5-8.5 Hz wandering", 1000, 0, 0, 6.5, 8.5, 0.01, false},
                          {"4 Hz inferior, 5.4 Hz in V1", 1000, 4.0, 5.4, 0, 0, 0, false},
                          {"5.8-6.6 Hz wandering at 1200 Hz", 1200, 0, 0, 5.8, 6.6, 0.03, false}};
    constexpr double kWave[12] = {40, -110, -90, -60, 50, -100, 80, 60, 50, 40, 40, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> interval(0.45, 1.05);
        std::normal_distribution<double> noise(0, 25);
        std::normal_distribution<double> drift(0, c.drift * 1000 / c.rate);
        std::vector<BeatSpec> beats;
        for (double t = 0.4; t < 9.7; t += interval(random)) beats.push_back({t, false});
        const int n = 10 * c.rate;
        RestRecord rec(c.rate, n);
        Synthesise(rec, beats);
        std::vector<double> wandering(n);  // cycles run through at each sample
        double cycles = 0, hz = (c.lowHz + c.highHz) / 2;
        for (double& v : wandering) {
            hz = std::clamp(hz + drift(random), c.lowHz, c.highHz);
            cycles += hz / c.rate;
            v = cycles;
        }
        for (int lead = 0; lead < 12; ++lead) {
            const double hz = lead == 6 ? c.v1Hz : c.inferiorHz;
            int16_t* x = rec.lead(lead);
            for (int i = 0; i < n; ++i) {
                // A rounded sawtooth: the fundamental and a second harmonic of a quarter of it.
                const double at = 2 * M_PI * (hz > 0 ? hz * i / c.rate : wandering[i]);
                const double wave = std::sin(at) + 0.25 * std::sin(2 * at);
                x[i] = static_cast<int16_t>(x[i] + std::lround(kWave[lead] * wave + noise(random)));
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        ExpectFlutterElseFibrillation(o, c.flutter);
    }
}

// Flutter of 260/min conducted through a delayed bundle branch: every complex is wide (the normal
// QRS with a broad terminal wave, some 140 ms) and no sinus P wave precedes any. The flutter waves
// run on through the complexes, so the wide rhythm is the flutter's, conducted aberrantly: neither
// a ventricular rhythm nor a ventricular tachycardia. With variable conduction it is flutter; with
// a fixed 2:1 conduction (130/min) a flutter wave stands before each complex where a P wave would,
// and the rhythm is read as an atrial one, which still rules out a ventricular rhythm.
TEST(RestRhythmEndToEnd, WideComplexesDrivenByFlutterAreNoVentricularRhythm)
{
    constexpr double kWave[12] = {40, -110, -90, -60, 50, -100, 80, 60, 50, 40, 40, 40};
    for (const bool regular : {true, false}) {
        SCOPED_TRACE(regular ? "2:1 conduction" : "variable conduction");
        std::mt19937 random(11);
        std::uniform_real_distribution<double> interval(0.46, 0.92);
        std::normal_distribution<double> noise(0, 20);
        std::vector<BeatSpec> beats;
        for (double t = 0.4; t < 9.6; t += regular ? 0.46 : interval(random)) {
            BeatSpec b{t, false};
            b.aberrant = true;
            b.qt = 0.28;
            beats.push_back(b);
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        for (int lead = 0; lead < 12; ++lead) {
            int16_t* x = rec.lead(lead);
            for (int i = 0; i < 10000; ++i) {
                const double at = 2 * M_PI * i / 230.0;
                const double wave = std::sin(at) + 0.25 * std::sin(2 * at);
                x[i] = static_cast<int16_t>(x[i] + std::lround(kWave[lead] * wave + noise(random)));
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        if (!regular) {
            EXPECT_TRUE(FlutterPublished(o)) << Text(o);
        }
        for (const uint32_t ventricular : {8500u, 8520u}) {
            EXPECT_FALSE(Has(o.published, ventricular)) << Text(o);
            EXPECT_FALSE(Has(o.rhythm, static_cast<int32_t>(ventricular))) << Text(o);
        }
        EXPECT_GE(State().global.QrsDuration, 120) << Text(o);
    }
}

// Flutter with a fixed 4:1 conduction at 79/min: flutter waves every 190 ms, locked to the QRS
// complexes, so that one of them stands before every QRS complex as a P wave would and matches beat
// to beat. It is flutter, not sinus rhythm with a first-degree block. A sinus rhythm at the same
// rate with a PR of 330 ms (one P wave and a flat baseline in each TQ stretch) stays sinus rhythm
// with its block (V1 alone repeats at a fifth of its cycle), and a sinus tachycardia of 103/min
// whose P and T waves stand 195 ms from the QRS on either side, so that P, T and QRS alternate
// about a third of the cycle apart, stays sinus tachycardia.
TEST(RestRhythmEndToEnd, WavesOfAFixedFourToOneRatioAreFlutter)
{
    struct Case {
        const char* name;
        double rr;
        double cycle;  // atrial waves in seconds apart, 0: sinus P waves
        double pr;
        uint32_t rhythm;
    };
    const Case cases[] = {{"flutter waves every 190 ms", 0.76, 0.19, 0.16, 8250},
                          {"sinus P waves, PR 330 ms", 0.76, 0.0, 0.33, 8110},
                          {"sinus tachycardia, PR 195 ms", 0.58, 0.0, 0.195, 8120}};
    // Flutter waves per lead (uV): negative in the inferior leads, positive in V1.
    constexpr double kWave[12] = {30, -110, -110, 40, 60, -110, 90, 60, 40, 30, 30, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BeatSpec> beats;
        const double qt = c.rr < 0.6 ? 0.195 : 0.30;
        for (double t = 0.45; t < 9.7; t += c.rr) beats.push_back({t, c.cycle == 0, false, qt, c.pr});
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        if (c.cycle > 0) {
            for (int lead = 0; lead < 12; ++lead) {
                int16_t* x = rec.lead(lead);
                for (double at = 0.45 - c.pr; at < 10.0; at += c.cycle) {
                    const int centre = static_cast<int>(std::lround(at * 1000));
                    for (int i = std::max(centre - 80, 0); i < std::min(centre + 80, 10000); ++i) {
                        const double wave = kWave[lead] * Gauss((i - centre) / 1000.0, 0, 0.025);
                        x[i] = static_cast<int16_t>(x[i] + std::lround(wave));
                    }
                }
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        EXPECT_EQ(FlutterPublished(o), c.rhythm == 8250) << Text(o);
        EXPECT_TRUE(Has(o.published, c.rhythm)) << Text(o);
        // The first-degree block belongs to the sinus rhythm with the long PR alone: a flutter wave
        // is no P wave.
        EXPECT_EQ(Has(o.published, 623u), c.pr > 0.3) << Text(o);
    }
}

// The per-beat boundaries of a premature wide beat reach its own T wave: the T-wave search of a
// beat that is not dominant runs from the end of its QRS complex up to three quarters of the
// following RR interval, whatever the beat's place in the window, and its onset and end lie on
// either side of the T wave's apex.
TEST(RestRhythmEndToEnd, PrematureWideBeatKeepsItsTWave)
{
    for (const double rr : {0.7, 0.857}) {
        std::vector<BeatSpec> beats;
        double t = 0.45;
        for (int k = 0; t < 9.7; ++k) {
            beats.push_back(k % 4 == 3 ? BeatSpec{t - 0.2, false, true} : BeatSpec{t});
            t += rr;
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const RestState& s = State();
        int wide = 0;
        for (int k = 0; k < std::min(s.qrsCount - 1, kRestEcgEveryBeatCount); ++k) {
            if (s.beatSeq[0][k].type == 1) continue;
            const EVERYBEATPAR& e = s.everyBeat[k];
            const int at = s.qrsList[k + 2];
            ++wide;
            // The wide beat's T wave peaks 300 ms after its QRS peak and is over by about 450 ms;
            // its QRS complex lasts about 150 ms. The T wave's onset lies before its apex and its
            // end well after it (the slope is flat at the apex, which is neither).
            EXPECT_GT(e.QrsEnd - at, 90) << rr << " beat " << k;
            EXPECT_GT(e.TOnset, e.QrsEnd) << rr << " beat " << k;
            EXPECT_LT(e.TOnset - at, 300) << rr << " beat " << k;
            EXPECT_GT(e.TEnd - at, 380) << rr << " beat " << k;
            EXPECT_LT(e.TEnd - at, 520) << rr << " beat " << k;
        }
        EXPECT_GE(wide, 2) << rr << " " << Text(o);
    }
}

// Sinus rhythm at 75/min, every fourth beat 450 ms after the one before it without a P wave seen
// (it lies on the T wave). Early beats that begin like the sinus beats and widen only late (a
// delayed bundle branch) and after which the sinus node starts a new full cycle were conducted
// from the atria: premature atrial beats, not ventricular ones. Lacking either sign (a ventricular
// shape from the first millisecond, or a fully compensatory pause: the sinus rhythm went on
// undisturbed), the wide beats are ventricular. So they are where the chest leads are flat: the
// limb leads alone do not show the direction in which the activation begins.
TEST(RestRhythmEndToEnd, AberrantAtrialBeatIsNotCalledVentricular)
{
    const double rr = 0.8, coupling = 0.45;
    const struct {
        bool aberrant;    // else the ventricular shape
        double returnRr;  // from the early beat to the next sinus beat
        bool chestLeads;
        bool atrial;
    } cases[] = {{true, 0.84, true, true},
                 {true, 2 * rr - coupling, true, false},
                 {false, 0.84, true, false},
                 {true, 0.84, false, false}};
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        double t = 0.45;
        for (int k = 0; t < 9.6; ++k) {
            if (k % 4 == 2) {
                BeatSpec early{t - rr + coupling, false, !c.aberrant};
                early.aberrant = c.aberrant;
                beats.push_back(early);
                t += c.returnRr - rr + coupling;
                continue;
            }
            beats.push_back({t});
            t += rr;
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        for (int lead = 6; lead < 12 && !c.chestLeads; ++lead) {
            std::fill(rec.lead(lead), rec.lead(lead) + rec.record()->SampleCount, static_cast<int16_t>(0));
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const bool ventricular = PublishesVentricularPremature(o);
        const bool atrial = PublishesAtrialPremature(o);
        EXPECT_EQ(ventricular, !c.atrial) << c.aberrant << " " << c.returnRr << " " << c.chestLeads << " " << Text(o);
        EXPECT_EQ(atrial, c.atrial) << c.aberrant << " " << c.returnRr << " " << c.chestLeads << " " << Text(o);
    }
}

// Narrow premature beats 350 ms after a sinus beat, of half the sinus beats' QRS amplitude (as an
// atrial beat conducted with some aberration or partly cancelled by the T wave it lands on), each
// followed by a pause of one sinus cycle: every one of them is a beat, found on its own place, and
// the T waves of the sinus beats are not.
TEST(RestRhythmEndToEnd, SmallPrematureBeatOnTheTWaveIsFound)
{
    const double rr = 0.62, coupling = 0.35;
    std::vector<BeatSpec> beats;
    std::vector<double> premature;
    double t = 0.45;
    for (int k = 0; t < 9.7; ++k) {
        beats.push_back({t, true, false, 0.30 * std::sqrt(rr)});
        if (k % 3 == 1 && t + coupling < 9.5) {
            beats.push_back({t + coupling, false, false, 0.30 * std::sqrt(rr), 0.13, 0.5});
            premature.push_back(t + coupling);
            t += coupling;
        }
        t += rr;
    }
    RestRecord rec(1000, 10000);
    Synthesise(rec, beats);
    const Outcome o = Analyse(rec);
    if (o.skipped) {
        GTEST_SKIP() << o.why;
    }
    const RestState& s = State();
    // Complexes found: their onsets lie 20 to 60 ms before the R peaks of the fixture.
    auto foundAt = [&](double at) {
        const int peak = static_cast<int>(std::lround(at * 1000));
        for (int k = 1; k <= s.qrsCount; ++k) {
            if (s.qrsList[k] >= peak - 80 && s.qrsList[k] <= peak + 10) return true;
        }
        return false;
    };
    ASSERT_GE(premature.size(), 4u);
    for (const double at : premature) {
        EXPECT_TRUE(foundAt(at)) << "premature beat at " << at << " s; " << s.qrsCount << " complexes";
    }
    int missed = 0;
    for (const BeatSpec& b : beats) missed += foundAt(b.at) ? 0 : 1;
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(s.qrsCount, static_cast<int>(beats.size())) << "one complex per beat, none on a T wave";
}

// Sinus rhythm at 75/min, every fourth beat 500 ms after the one before it, without a P wave, of
// its own narrow shape (no wider than the sinus beats) and followed by a new full sinus cycle. Its
// T wave opposing its QRS in every lead, where the sinus beats' T waves follow theirs in most, is
// the secondary repolarisation of a beat activated from muscle cell to muscle cell: ventricular,
// however narrow. With its T wave following its QRS it is a premature atrial beat; and where the
// sinus beats' own T waves oppose their QRS (inverted T waves), the early beat's T wave says
// nothing of its origin either.
TEST(RestRhythmEndToEnd, NarrowBeatRepolarisingAgainstItsQrsIsVentricular)
{
    const double rr = 0.8, coupling = 0.5, returnRr = 0.84;
    const struct {
        int earlyT;          // the early beat's T against its QRS
        double sinusTScale;  // the sinus beats' T waves (-1: inverted)
        bool ventricular;
    } cases[] = {{-1, 1.0, true}, {+1, 1.0, false}, {-1, -1.0, false}};
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        double t = 0.45;
        for (int k = 0; t < 9.6; ++k) {
            if (k % 4 == 2) {
                BeatSpec early{t - rr + coupling, false};
                early.ownNarrowT = c.earlyT;
                beats.push_back(early);
                t += returnRr - rr + coupling;
                continue;
            }
            BeatSpec sinus{t};
            sinus.tScale = c.sinusTScale;
            beats.push_back(sinus);
            t += rr;
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const bool ventricular = PublishesVentricularPremature(o);
        const bool atrial = PublishesAtrialPremature(o);
        EXPECT_EQ(ventricular, c.ventricular) << c.earlyT << " " << c.sinusTScale << " " << Text(o);
        EXPECT_EQ(atrial, !c.ventricular) << c.earlyT << " " << c.sinusTScale << " " << Text(o);
    }
}

// Sinus rhythm at 120/min in which every fourth beat carries an electrode artefact on V5 and V6: a
// swing of several millivolts beginning 80 ms before the QRS, ringing through it. The beat is
// typed apart from the others and its QRS is found early (by some 50 ms) and wide, yet in the
// other leads it is the sinus beat, on time and with its P wave: no premature beat of any kind and
// no sinus arrhythmia is named. A wide premature beat of a ventricular shape carrying the same
// artefact is still ventricular: the artefact hides no beat that differs in every lead.
TEST(RestRhythmEndToEnd, DominantBeatUnderElectrodeArtefactNamesNoBeatClass)
{
    const double rr = 0.5, qt = 0.30 * std::sqrt(rr);
    const struct {
        bool ventricularShape;  // the disturbed beat is a wide premature beat without a P wave
        bool ventricular;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        std::vector<double> disturbed;
        double t = 0.45;
        for (int k = 0; t < 9.6; ++k, t += rr) {
            if (k % 4 != 2) {
                beats.push_back({t, true, false, qt});
                continue;
            }
            const double at = c.ventricularShape ? t - 0.15 : t;
            beats.push_back({at, !c.ventricularShape, c.ventricularShape, qt});
            disturbed.push_back(at);
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        for (int lead : {10, 11}) {
            int16_t* x = rec.lead(lead);
            for (double at : disturbed) {
                const int peak = static_cast<int>(std::lround(at * 1000));
                for (int i = peak - 80; i < peak + 60; ++i) {
                    const double d = (i - peak) / 1000.0;
                    const double swing = d < -0.02 ? -4000.0 * std::sin(M_PI * (d + 0.08) / 0.06) : 0.0;
                    const double ringing = 1500.0 * std::sin(2 * M_PI * 45.0 * d) * (d > -0.03 && d < 0.05 ? 1 : 0);
                    x[i] = static_cast<int16_t>(std::clamp(x[i] + swing + ringing, -32000.0, 32000.0));
                }
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        EXPECT_EQ(PublishesVentricularPremature(o), c.ventricular) << c.ventricularShape << " " << Text(o);
        if (!c.ventricular) {
            EXPECT_FALSE(PublishesAtrialPremature(o)) << Text(o);
            EXPECT_FALSE(Has(o.published, 8970u) || Has(o.published, 8974u)) << "no ectopic beat: " << Text(o);
            EXPECT_FALSE(Has(o.published, 8102u) || Has(o.published, 8108u)) << "no sinus arrhythmia: " << Text(o);
        }
    }
}

// Sinus rhythm at 50/min whose last complex lies 400 ms before the end of the ten seconds, too
// close for a beat record of its own. Coming 700 ms after the beat before it, with a P wave and the
// sinus beats' QRS, it is a premature atrial beat; on time (1200 ms after it) it is none, nor is an
// early complex of a wide ventricular shape an atrial one.
TEST(RestRhythmEndToEnd, EarlyBeatAtTheWindowEndIsAtrialPremature)
{
    const struct {
        double coupling;  // seconds from the beat before
        bool wide;
        bool atrial;
        double cycle = 1.2;  // the sinus cycle, seconds
    } cases[] = {{0.70, false, true}, {1.20, false, false}, {0.70, true, false},
                 // At 75/min the sinus rate is judged from the sinus cycles around the premature
                 // beats, which must leave the dropped complex out: it has no beat record.
                 {0.45, false, true, 0.8}};
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        const double last = 9.6;
        for (double t = last - c.coupling - 7 * c.cycle; t < last - 0.1; t += c.cycle) beats.push_back({t});
        beats.push_back({last, !c.wide, c.wide});
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        ASSERT_GT(State().trailingQrs, 0) << "the last complex was kept: the case does not test the window's end";
        EXPECT_EQ(PublishesAtrialPremature(o), c.atrial) << c.coupling << " s, wide " << c.wide << ": " << Text(o);
        EXPECT_FALSE(PublishesVentricularPremature(o)) << Text(o);
        if (c.cycle < 1.0) {
            EXPECT_TRUE(Has(o.published, 8110u)) << "sinus rhythm at 75/min: " << Text(o);
        }
    }
}

// A sinus bradycardia interrupted by premature beats is named by the rate of its sinus cycles, not
// by the mean rate of all beats, which the short coupling intervals raise; the published heart
// rate stays the rate of all beats. A sinus bradycardia of 54/min with two atrial premature beats
// (each resetting the node: a cycle and a little more follows it) averages 60/min or more over all
// beats. A sinus tachycardia of 110/min with two ventricular premature beats followed by fully
// compensatory pauses stays a tachycardia, and a sinus rhythm of 75/min with two atrial premature
// beats stays sinus rhythm. Where premature beats come on every third beat (atrial trigeminy, the
// node at 54/min) the sinus cycles left are too few to name the rhythm and the rate of all beats
// (64/min) does.
TEST(RestRhythmEndToEnd, SinusBradycardiaComesFromTheSinusCyclesAroundPrematureBeats)
{
    const struct {
        const char* name;
        double rr, coupling, after;  // sinus cycle; premature beat after the sinus beat; next sinus beat after it
        bool ventricular;            // wide premature beats without P wave, else narrow with a P wave
        std::vector<int> premature;  // beat positions
        int every;                   // or every this many beats the last one (0: the list)
        uint32_t sinusClass, notClass;
        int heartRate;  // the published rate of all beats is at least this, 0: not checked
    } cases[] = {
        {"bradycardia, two atrial", 1.11, 0.55, 1.15, false, {4, 6}, 0, 8130, 8110, 60},
        {"tachycardia, two ventricular", 0.545, 0.33, 2 * 0.545 - 0.33, true, {5, 11}, 0, 8120, 8110, 0},
        {"normal rate, two atrial", 0.8, 0.45, 0.85, false, {4, 8}, 0, 8110, 8130, 0},
        {"atrial trigeminy", 1.11, 0.55, 1.15, false, {}, 3, 8110, 8130, 0},
    };
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        const double qt = 0.30 * std::sqrt(c.rr);
        double t = 0.45;  // where the next sinus beat is due
        for (int k = 0; t < 9.7; ++k) {
            const bool early = c.every > 0 ? k % c.every == c.every - 1
                                           : std::find(c.premature.begin(), c.premature.end(), k) != c.premature.end();
            if (!early) {
                beats.push_back({t, true, false, qt});
                t += c.rr;
                continue;
            }
            const double at = t - c.rr + c.coupling;
            beats.push_back({at, !c.ventricular, c.ventricular, qt});
            t = at + c.after;
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        EXPECT_TRUE(Has(o.published, c.sinusClass)) << c.name << ": " << Text(o);
        EXPECT_FALSE(Has(o.published, c.notClass)) << c.name << ": " << Text(o);
        EXPECT_EQ(PublishesVentricularPremature(o), c.ventricular) << c.name << ": " << Text(o);
        EXPECT_EQ(PublishesAtrialPremature(o), !c.ventricular) << c.name << ": " << Text(o);
        if (c.heartRate != 0) {
            EXPECT_GE(rec.record()->Global.HeartRate, c.heartRate) << c.name;
        }
    }
}

// A ventricular response that runs near regular over the ten seconds (intervals within 9 % of
// their mean, one early beat followed by a pause): with a P wave before every beat it is a sinus
// rhythm with a premature beat. The same intervals without a P wave before any beat and with
// fibrillatory waves filling the TQ intervals are atrial fibrillation however regular the
// response: nothing organises the atria, and the rhythm is neither sinus nor an atrial rhythm
// read from the waves that happen to fall before the QRS.
TEST(RestRhythmEndToEnd, NearRegularResponseWithoutPWavesOverFibrillatoryWavesIsFibrillation)
{
    const double intervals[] = {0.70, 0.67, 0.48, 0.76, 0.73, 0.71, 0.70, 0.72, 0.72, 0.69, 0.77, 0.69, 0.70, 0.68};
    const struct {
        const char* name;
        bool pWaves;
        double fibrillationUv;
        bool fibrillation;
    } cases[] = {
        {"P waves", true, 0, false},
        {"no P waves, fibrillatory waves", false, 25, true},
    };
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        double t = 0.45;
        for (size_t k = 0; t < 9.7 && k < std::size(intervals); ++k) {
            beats.push_back({t, c.pWaves, false, 0.30 * std::sqrt(0.71)});
            t += intervals[k];
        }
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats, c.fibrillationUv);
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const bool af = Has(o.published, 8210u) || Has(o.published, 82101u) || Has(o.published, 82102u) || Has(o.published, 82103u);
        EXPECT_EQ(af, c.fibrillation) << c.name << ": " << Text(o);
        EXPECT_FALSE(Has(o.published, 8200u)) << c.name << ": " << Text(o);
        if (!c.fibrillation) {
            EXPECT_TRUE(Has(o.published, 8110u)) << c.name << ": " << Text(o);
        }
    }
}

// Sinus bradycardia at 58/min with one electrode artefact in mid-cycle: the baseline of V5 (or of
// V5 and V6, the two electrodes moved together) sags by 6 mV over 600 ms and swings back beyond
// its level within 100 ms, as fast as a QRS, while the other leads stay quiet. The swing is no
// beat: the rhythm keeps its rate and no premature or ectopic complex is named. A ventricular
// premature beat at the same moment, which every lead shows, stays one, also when the artefact
// swings back under it.
TEST(RestRhythmEndToEnd, SwingOfOneElectrodeIsNoBeat)
{
    const double rr = 1.03, qt = 0.30 * std::sqrt(rr);
    const struct {
        const char* name;
        std::vector<int> swinging;  // leads carrying the artefact
        bool ventricular;           // a wide premature beat at the artefact's moment
    } cases[] = {
        {"V5", {10}, false},
        {"V5 and V6", {10, 11}, false},
        {"premature ventricular beat, no artefact", {}, true},
        {"premature ventricular beat under the V5 and V6 artefact", {10, 11}, true},
    };
    for (const auto& c : cases) {
        std::vector<BeatSpec> beats;
        for (double t = 0.55; t < 9.7; t += rr) beats.push_back({t, true, false, qt});
        const double swingBack = beats[3].at + 0.65;  // the fast return begins here
        if (c.ventricular) beats.push_back({swingBack + 0.03, false, true, qt});
        std::sort(beats.begin(), beats.end(), [](const BeatSpec& a, const BeatSpec& b) { return a.at < b.at; });
        RestRecord rec(1000, 10000);
        Synthesise(rec, beats);
        const int back = static_cast<int>(std::lround(swingBack * 1000));
        for (int lead : c.swinging) {
            int16_t* x = rec.lead(lead);
            for (int i = back - 600; i < back + 500; ++i) {
                double v;
                if (i < back) {
                    v = -6000.0 * synthetic_beats::Rise(i, back - 600, back);
                } else if (i < back + 100) {
                    v = -6000.0 + 8000.0 * synthetic_beats::Rise(i, back, back + 100);
                } else {
                    v = 2000.0 * std::exp(-(i - back - 100) / 120.0);
                }
                x[i] = static_cast<int16_t>(x[i] + v);
            }
        }
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const int complexes = static_cast<int>(beats.size());
        EXPECT_EQ(State().qrsCount + (State().trailingQrs > 0 ? 1 : 0), complexes) << c.name << ": " << Text(o);
        EXPECT_EQ(PublishesVentricularPremature(o), c.ventricular) << c.name << ": " << Text(o);
        EXPECT_FALSE(PublishesAtrialPremature(o)) << c.name << ": " << Text(o);
        EXPECT_FALSE(Has(o.published, 8970u) || Has(o.published, 8974u)) << c.name << ": " << Text(o);
        if (!c.ventricular) {
            EXPECT_TRUE(Has(o.published, 8130u)) << c.name << ": " << Text(o);
            EXPECT_NEAR(rec.record()->Global.HeartRate, 58, 1) << c.name;
        }
    }
}

// Sinus rhythm at 75/min with every fourth beat 500 ms after the one before it, without a P wave.
// The early beats keep the sinus beats' QRS in II and V6 and take one narrow deflection of the
// opposite main polarity in I and V1 to V5, their T waves opposing their QRS. A wave of 150 uV
// whose frequency wanders, in V6 alone, splits its beats among more than four templates, so that
// every beat counts as matching there; II matches the early beats as well and V2 alone tells them
// apart, and they are compared on the summed slope of II, V2 and V6, which II and V6 carry (V2 is
// small) and which resembles the sinus beats'. A QRS that differs from the dominant beats' in six
// of the eight leads of their own information took another activation sequence, whatever the sum
// of three leads looks like: every early beat keeps its own type and, repolarising against its
// QRS, is ventricular (three: frequent). An early beat that differs from the sinus beats in V2
// alone, by an artefact there, stays a dominant beat and no ventricular one.
TEST(RestRhythmEndToEnd, EarlyBeatOfAnotherShapeInMostLeadsKeepsItsType)
{
    const double rr = 0.8, coupling = 0.5, returnRr = 0.84, qt = 0.30 * std::sqrt(rr);
    const struct {
        const char* name;
        bool ownShape;  // the early beat differs in I and V1-V5; else in V2 alone, by an artefact
    } cases[] = {{"own shape in six leads", true}, {"artefact on V2", false}};
    for (const auto& c : cases) {
        std::vector<double> at;
        std::vector<bool> early;
        double t = 0.45;
        for (int k = 0; t < 9.6; ++k) {
            const bool e = k % 4 == 2;
            at.push_back(e ? t - rr + coupling : t);
            early.push_back(e);
            t += e ? returnRr - rr + coupling : rr;
        }
        RestRecord rec(1000, 10000);
        for (int lead = 0; lead < 12; ++lead) {
            LeadShape m = kNormal[lead];
            if (lead == 1) m = {120, -60, 2000, -150, 400};
            if (lead == 7) m = {80, 0, 100, -260, 80};
            if (lead == 11) m = {90, -60, 600, -100, 300};
            const bool sameQrs = lead == 1 || lead == 11;
            const double main = (m.r + m.s) >= 0 ? 1.0 : -1.0;
            int16_t* x = rec.lead(lead);
            for (int i = 0; i < 10000; ++i) {
                const double ti = i / 1000.0;
                double v = 0;
                for (size_t b = 0; b < at.size(); ++b) {
                    const double d = ti - at[b];
                    if (d < -0.4 || d > 0.6) continue;
                    const double qrs = m.q * Gauss(d, -0.025, 0.008) + m.r * Gauss(d, 0.0, 0.010) + m.s * Gauss(d, 0.025, 0.009);
                    const double tWave = m.t * Gauss(d, qt, 0.045);
                    if (!early[b]) {
                        v += m.p * Gauss(d, -0.13, 0.018) + qrs + tWave;
                    } else if (!c.ownShape) {
                        v += qrs + tWave + (lead == 7 ? 400 * Gauss(d, 0.01, 0.012) : 0.0);
                    } else if (sameQrs) {
                        v += qrs - main * 300 * Gauss(d, 0.28, 0.05);
                    } else {
                        const double size = lead == 7 ? 0.2 : 1.0;
                        v += size * (-main * 900 * Gauss(d, 0.0, 0.011) + main * 300 * Gauss(d, 0.28, 0.05));
                    }
                }
                if (lead == 11) {
                    const double f = 5.5 + 1.5 * std::sin(2 * M_PI * 0.37 * ti + lead);
                    v += 150 * std::sin(2 * M_PI * f * ti + lead) + 80 * std::sin(2 * M_PI * 8.3 * ti + 0.4 * lead);
                }
                x[i] = static_cast<int16_t>(std::lround(v));
            }
        }
        rec.record()->AgeDays = static_cast<uint16_t>(40 * 365);
        rec.record()->Sex = 1;
        const Outcome o = Analyse(rec);
        if (o.skipped) {
            GTEST_SKIP() << o.why;
        }
        const RestState& s = State();
        int revised = 0;
        for (int b = 1; b < s.qrsCount && b < kBeatSlots; ++b) {
            if (s.revisedFrom[b] >= 0 && s.qrsList[b + 1] - s.qrsList[b] < 600) ++revised;
        }
        ASSERT_GT(revised, 0) << c.name << ": no early beat was put with the sinus beats on the summed slope; the case does not test the retyping";
        int earlyBeats = 0;
        for (int k = 0; k < s.beatPart.count; ++k) {
            const BEATSEQPAR& b = s.beatSeq[0][k];
            if (b.rrBefore >= 600) continue;
            ++earlyBeats;
            if (c.ownShape) {
                EXPECT_NE(b.type, 1) << c.name << ": early beat " << k << " typed dominant";
            } else if (s.revisedFrom[k + 1] >= 0) {
                EXPECT_EQ(b.type, 1) << c.name << ": early beat " << k << " typed apart";
            }
        }
        EXPECT_EQ(earlyBeats, 3) << c.name;
        if (c.ownShape) {
            EXPECT_TRUE(Has(o.published, 8574u)) << c.name << ": " << Text(o);
        } else {
            EXPECT_FALSE(PublishesVentricularPremature(o)) << c.name << ": " << Text(o);
        }
    }
}
