// Global intervals, the frontal axes and the per-lead ST and P measurements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

namespace {

// Turns the fiducials and the median beats in the shared RestState into rate, intervals, axes,
// wave amplitudes and per-lead ST, P and QRS values. MeasureGlobalIntervals fills the global
// record, and MeasureStAndP fills the per-lead records and the V1 P terminal area. Both read
// medianSmoothed, which FormMedianBeats writes, so the median beats must exist first, along with
// the fiducials, baselines and wave labels. Positions are sample indices into the median beat, and
// durations become milliseconds through * 1000 / rate. MeasureStAndP also has to run before the
// Minnesota features are taken, because those copy its R peak times and ST slope angles.
constexpr int kGlobalSamples = kMedianSamples;

// A position outside the median beat reads as 0, so windows around a fiducial may run over either
// end.
inline int GlobalAt(const int16_t* w, int i) { return (i >= 0 && i < kGlobalSamples) ? w[i] : 0; }
// The cast drops the fraction towards zero, for negative amplitudes as well.
inline int GlobalToMicrovolts(double v) { return static_cast<int>(v / State().settings.amplitudeScale); }

// Amplitude in µV of a labelled wave of a lead: 0 first R, 1 R', 2 first S (0 when the only wave
// is a Q wave), 3 S', 4 Q (the first wave when it is labelled Q); 0 when there is no such wave.
int WaveAmplitude(int selector, int lead)
{
    // The amplitude is signed and measured from the lead's QRS baseline, so an S or Q normally
    // comes back negative. For waves Q, R, S, R, selector 1 returns the fourth wave and selector 3
    // returns 0.
    const LEADQRSPAR& q = State().leadQrs[lead];
    int rSeen = 0, sSeen = 0;
    for (int k = 0; k < q.waveCount && k < 10; ++k) {
        const int type = q.waveType[k];
        const int uv = GlobalToMicrovolts(q.wave[k].peak - q.baseline);
        if (type == kWaveQ) {
            if (k == 0 && selector == 4) return uv;
            continue;
        }
        if (type == kWaveR) {
            if ((selector == 0 && rSeen == 0) || (selector == 1 && rSeen == 1)) return uv;
            ++rSeen;
        } else if (type == kWaveS) {
            if ((selector == 2 && sSeen == 0) || (selector == 3 && sSeen == 1)) return uv;
            ++sSeen;
        }
    }
    return 0;
}

// The arctangent spans -90 to 90, so the half turn extends the result to about 270. Equal sums of
// 100 give atan(300 / 173.2), which is 60 degrees; a = -100 with b = 0 gives 30 + 180 = 210. The
// tiny substitute for a = 0 avoids a division by zero and leaves 90 or -90 by the sign of b, while
// two zero sums give 30.
int16_t AxisOf(double a, double b)
{
    // atan((2 b + a) / (a x 1.732)) in degrees, half-turned for a negative reference sum.
    if (a == 0) a = 0.00001;
    float deg = static_cast<float>(std::atan((2 * b + a) / (a * 1732 / 1000)) * 57.3);
    if (a < 0) deg += 180.0f;
    return static_cast<int16_t>(std::trunc(deg));
}

}  // namespace

int FrontalAxis(double leadI, double other, bool fromLeadII)
{
    // With lead II the relation is 2 II - I (P axis); with lead III it is 2 III + I.
    return fromLeadII ? AxisOf(leadI, other - leadI) : AxisOf(leadI, other);
}

// Corrects QT in ms by the configured formula: 1 Fridericia, 2 Framingham, 3 Hodges, otherwise
// Bazett. At a rate of 60 each of them returns qt unchanged. For qt = 400 at 75 per minute they
// give 430, 430, 426 and 447. The rate must be above 0, since formula 2 divides by it; the caller
// checks this.
int32_t CorrectQt(int qt, int heartRate)
{
    const double hr = heartRate;
    double v;
    switch (State().settings.qtFormula) {
    case 1: v = qt * std::pow(hr / 60.0, static_cast<double>(1.0f / 3.0f)); break;
    case 2: v = qt + 154.0 * (1.0 - 60.0 / hr); break;
    case 3: v = qt + 1.75 * (hr - 60.0); break;
    default: v = qt * std::sqrt(hr / 60.0); break;
    }
    return static_cast<int32_t>(std::trunc(v));
}

void MeasureGlobalIntervals()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const int pon = s.fiducials[0], poff = s.fiducials[1], qon = s.fiducials[2], qend = s.fiducials[3];
    const int ton = s.fiducials[4], tend = s.fiducials[5];
    GLOBALPAR& g = s.global;

    // Rounded to the nearest whole beat from the mean RR: at 500 samples per second an RR of 400
    // gives 75. FormMedianBeats stores a rate from the median RR in the same field.
    const int hr = rr > 0 ? static_cast<int>(rate * 60.0 / rr + 0.5) : 0;
    g.HeartRate = static_cast<uint16_t>(hr);
    const bool pValid = pon != kNotMeasured && poff != kNotMeasured;
    int pr = pValid ? (qon - pon) * 1000 / rate : kNotMeasured;
    // PR is withdrawn when the P wave is shorter than D40 or longer than ten times D40, or when
    // the interval falls outside 0 to 400 ms. PDuration below does not depend on this test and
    // keeps its value.
    if (!pValid || poff - pon < dc.D40 || poff - pon > 10 * dc.D40 || pr > 400 || pr < 0) pr = kNotMeasured;
    g.PrInterval = static_cast<uint16_t>(pr);
    g.QrsDuration = static_cast<uint16_t>((qend - qon) * 1000 / rate);
    const int qt = (tend - qon) * 1000 / rate;
    g.QtInterval = static_cast<uint16_t>(qt);
    // Without a usable rate the uncorrected QT is stored.
    g.QtcInterval = static_cast<uint16_t>(hr > 0 ? CorrectQt(qt, hr) : qt);
    int copied = 0;
    // Beats start at slot 1 of qrsList, and a zero entry ends the list. At most 59 positions are
    // copied.
    for (int k = 1; k < kQrsSlots && copied < 59 && s.qrsList[k] != 0; ++k) g.QrsPositions[copied++] = s.qrsList[k];
    g.QrsCount = static_cast<uint16_t>(copied);
    g.PDuration = pValid ? (poff - pon) * 1000 / rate : 0;

    // P axis: leads I and II with the chord between the P fiducials removed.
    double aI = 0, aII = 0;
    if (pValid && pon >= 0 && poff < kGlobalSamples && poff > pon) {
        for (int leadIdx = 0; leadIdx < 2; ++leadIdx) {
            const int16_t* x = s.medianSmoothed[leadIdx];
            double sum = 0;
            for (int k = 0; k < poff - pon; ++k) {
                // The straight line between the two P ends is subtracted so that a sloping
                // baseline does not count as P area. With levels 10 and 30 over 20 samples, the
                // chord at k = 5 is 15.
                const int chord = x[pon] + k * (x[poff] - x[pon]) / (poff - pon);
                sum += x[pon + k] - chord;
            }
            (leadIdx == 0 ? aI : aII) = sum;
        }
    }
    g.PAxis = static_cast<int16_t>(AxisOf(aI, aII - aI));

    // Lead-II P area.
    {
        const int16_t* x2 = s.medianSmoothed[1];
        long area = 0;
        if (pValid && pon >= 0 && poff < kGlobalSamples) {
            // If the two ends of the P wave lie at clearly different levels, only the first D50
            // samples count, measured from the P baseline. Otherwise the whole wave counts,
            // measured from the level D10 samples before its onset.
            if (std::abs(x2[pon] - x2[poff]) > 30 / s.settings.amplitudeScale) {
                for (int i = pon; i < pon + dc.D50 && i < kGlobalSamples; ++i) area += x2[i] - s.leadP[1].baseline;
            } else {
                for (int i = pon; i < poff; ++i) area += x2[i] - GlobalAt(x2, pon - dc.D10);
            }
        }
        const int type = s.leadP[1].pType;
        // These P types override whatever was summed and store the fixed value 1.
        if (type == 0 || type == 1 || type == 4) area = 1;
        s.wave.leadIIPArea = static_cast<int32_t>(area);
    }

    // QRS axis from the net wave amplitudes of I and III.
    auto net = [](int lead) {
        // The net is the larger of R and R' plus the largest of S, S' and Q by size, with its sign
        // kept. R 900, S -300 and Q -100 give 600.
        const int r = std::max(WaveAmplitude(0, lead), WaveAmplitude(1, lead));
        int n = WaveAmplitude(2, lead);
        const int s2 = WaveAmplitude(3, lead), q = WaveAmplitude(4, lead);
        if (std::abs(s2) > std::abs(n)) n = s2;
        if (std::abs(q) > std::abs(n)) n = q;
        return static_cast<double>(r + n);
    };
    g.QrsAxis = AxisOf(net(0), net(2));

    // T axis: lead I over the global T window, lead III over its own.
    double tI = 0, tIII = 0;
    if (ton != kNotMeasured && tend != kNotMeasured) {
        // The window is cut to the median beat, and a T wave that was not measured leaves its sum
        // at 0.
        for (int i = std::max(ton, 0); i < std::min(tend, kGlobalSamples); ++i) tI += s.medianSmoothed[0][i] - s.leadQrs[0].baseline;
    }
    const LEADTPAR& t3 = s.leadT[2];
    if (t3.tOnset != kNotMeasured && t3.tEnd != kNotMeasured) {
        for (int i = std::max(t3.tOnset, 0); i < std::min(t3.tEnd, kGlobalSamples); ++i) tIII += s.medianSmoothed[2][i] - s.leadQrs[2].baseline;
    }
    g.TAxis = AxisOf(tI, tIII);

    const int r1 = WaveAmplitude(0, 10), r2 = WaveAmplitude(1, 10);
    // The larger of R and R' in V5 by size, converted from µV to mV; SV1 does the same with S and
    // S' of V1.
    g.RV5 = static_cast<float>(std::abs(std::abs(r2) >= std::abs(r1) ? r2 : r1)) / 1000.0f;
    const int s1 = WaveAmplitude(2, 6), s2 = WaveAmplitude(3, 6);
    g.SV1 = static_cast<float>(std::abs(std::abs(s2) >= std::abs(s1) ? s2 : s1)) / 1000.0f;
}

void MeasureStAndP()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const double scale = s.settings.amplitudeScale;
    const int pon = s.fiducials[0], poff = s.fiducials[1];
    const int qon = s.fiducials[2], qend = s.fiducials[3];
    const int h = rr > 0 ? static_cast<int>(rate * 60.0 / rr + 0.5) : 0;
    // The second ST point moves closer to J as the rate rises: D80 below 100 per minute, D72 below
    // 110, D64 below 120, then D60. An unknown rate counts as 0 and so takes D80.
    const int k = h < 100 ? dc.D80 : h < 110 ? dc.D72 : h < 120 ? dc.D64 : dc.D60;
    const double kMs = static_cast<double>(k) * 1000 / rate;
    const int j = qend;
    const bool pPresent = pon != kNotMeasured && poff != kNotMeasured && s.wave.sinusP == 1 && pon >= 0 &&
                          poff < kGlobalSamples && poff > pon;
    const int n = rate == 960 ? 16 : 20;
    static int16_t w[kGlobalSamples];

    auto meanFrom = [&](const int16_t* x, int from) {
        long sum = 0;
        // Averages n - 1 samples to keep noise out of the slope. With n = 20 the window for J runs
        // from j - 11 to j + 7.
        for (int i = from; i < from + n - 1; ++i) sum += GlobalAt(x, i);
        return static_cast<int>(sum / (n - 1));
    };
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        const int16_t* x = s.medianSmoothed[lead];
        // The chord is removed from this copy because x must keep its values: every step of the
        // subtraction reads the two end points from it.
        std::memcpy(w, x, sizeof w);
        LEADSTPAR& st = s.leadSt[lead];
        const int base = s.leadQrs[lead].baseline;
        st.stAtJ = GlobalToMicrovolts(GlobalAt(x, j) - base);
        st.stAtJK = GlobalToMicrovolts(GlobalAt(x, j + k) - base);
        const int m1 = meanFrom(x, j - n / 2 - 1);
        const int m2 = meanFrom(x, j + k - n / 2 - 1);
        // An angle in degrees with µV as the rise and ms as the run, so a rise of 80 µV over 80 ms
        // gives 45. The Minnesota features read more than 2 as rising and less than -2 as falling.
        st.stSlopeAngle = static_cast<int>(std::atan2(std::trunc((m2 - m1) / scale), kMs) * 57.3);
        st.pPresent = pPresent ? 1 : 0;
        st.pMaximum = st.pMinimum = 0;
        // Without a sinus P wave the extremes stay 0 and v1PTerminalArea is not written.
        if (!pPresent) continue;
        int mx, mp, mn, np;
        FindMaximum(x, pon, poff, &mx, &mp);
        FindMinimum(x, pon, poff, &mn, &np);
        for (int i = 0; i < poff - pon; ++i) {
            w[pon + i] = static_cast<int16_t>(w[pon + i] - (x[pon] + i * (x[poff] - x[pon]) / (poff - pon)));
        }
        // The extremes are located on the original signal but read from the copy with the chord
        // removed.
        st.pMaximum = GlobalToMicrovolts(w[mp]);
        st.pMinimum = GlobalToMicrovolts(w[np]);
        if (lead == 6) {
            long baseSum = 0;
            for (int i = pon - dc.D10 + 1; i <= pon; ++i) baseSum += GlobalAt(w, i);
            const int pBase = dc.D10 > 0 ? static_cast<int>(baseSum / dc.D10) : 0;
            const LEADPPAR& p = s.leadP[6];
            // Selects the P component to integrate: the first for types 2 and 3, the second for
            // type 4. Other types, or a component that was not found, give an area of 0.
            const int comp = (p.pType == 2 || p.pType == 3) ? 0 : p.pType == 4 ? 1 : -1;
            long sum = 0;
            if (comp >= 0 && comp < p.componentCount) {
                for (int i = std::max(p.component[comp].start, 0); i < std::min(p.component[comp].end, kGlobalSamples); ++i) {
                    sum += w[i] - pBase;
                }
            }
            // Sample units times samples become µV times seconds, which equals mV times ms: 40 ms
            // at -100 µV gives -4.
            s.v1PTerminalArea = static_cast<int32_t>(static_cast<double>(sum) / rate * 1000 / (scale * 1000));
        }
    }

    // R peak time: the last wave labelled R; a lead without one keeps the previous lead's R.
    int lastR = 0;
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        LEADQRSPAR& q = s.leadQrs[lead];
        for (int w2 = 0; w2 < q.waveCount && w2 < 10; ++w2) {
            if (q.waveType[w2] == kWaveR) lastR = q.wave[w2].peakPosition;
        }
        q.rPeakTimeMs = (lastR - q.qrsOnset) * 1000 / rate;
    }

    // Upstroke slope levels from II, V2 and V6.
    static int32_t slope[kGlobalSamples];
    std::memset(slope, 0, sizeof slope);
    int32_t m = 0;
    int mpos = 4;
    for (int i = 4; i < kGlobalSamples - 4; ++i) {
        const int16_t* ii = s.medianSmoothed[1];
        const int16_t* v2 = s.medianSmoothed[7];
        const int16_t* v6 = s.medianSmoothed[11];
        // Sums the steepness of the three leads, with V2 at half weight. The few samples at both
        // ends stay 0 from the memset.
        slope[i] = std::abs(ii[i] - ii[i - 1]) + std::abs(v2[i] - v2[i - 1]) / 2 + std::abs(v6[i] - v6[i - 1]);
        if (slope[i] >= m) {
            m = slope[i];
            mpos = i;
        }
    }
    auto levelAt = [&](int32_t t) {
        int left = -1, right = -1;
        for (int i = mpos - 1; i > 2; --i) {
            // Two neighbouring samples must be below the threshold, so a single dip in the middle
            // of the complex does not end the search. The side nearer the steepest point wins, the
            // left one on a tie, and index 0, where the slope is 0, stands for no match.
            if (slope[i + 1] < t && slope[i] < t) {
                left = i;
                break;
            }
        }
        for (int i = mpos + 1; i < kGlobalSamples - 2; ++i) {
            if (slope[i + 1] < t && slope[i] < t) {
                right = i;
                break;
            }
        }
        int p = left;
        if (right >= 0 && (left < 0 || right - mpos < mpos - left)) p = right;
        return p < 0 ? 0 : p;
    };
    const int p1 = levelAt(4 * m / 8), p2 = levelAt(5 * m / 8);
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const int resolution = std::max(static_cast<int>(scale * 1000), 1);
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        s.leadSt[lead].slopeLevelHalf = slope[p1] * (rate / resolution);
        s.leadSt[lead].slopeLevelFiveEighths = slope[p2] * (rate / resolution);
    }

    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        int mx, mp, mn, np;
        // Peak to peak is taken from the raw median, because low-pass filtering would flatten
        // sharp QRS peaks.
        FindMaximum(s.medianRaw[lead], qon, qend, &mx, &mp);
        FindMinimum(s.medianRaw[lead], qon, qend, &mn, &np);
        s.leadQrs[lead].qrsAmplitude = GlobalToMicrovolts(mx - mn);
    }
}

}  // namespace ecginterp
