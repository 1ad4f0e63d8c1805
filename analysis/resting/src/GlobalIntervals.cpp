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

constexpr int N = kMedianSamples;

inline int At(const int16_t* w, int i) { return (i >= 0 && i < N) ? w[i] : 0; }
inline int ToMicrovolts(double v) { return static_cast<int>(v / State().settings.amplitudeScale); }

// Amplitude in µV of a labelled wave of a lead: 0 first R, 1 R', 2 first S (0 when the only wave
// is a Q wave), 3 S', 4 Q (the first wave when it is labelled Q); 0 when there is no such wave.
int WaveAmplitude(int selector, int lead)
{
    const LEADQRSPAR& q = State().leadQrs[lead];
    int rSeen = 0, sSeen = 0;
    for (int k = 0; k < q.waveCount && k < 10; ++k) {
        const int type = q.waveType[k];
        const int uv = ToMicrovolts(q.wave[k].peak - q.baseline);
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

    const int hr = rr > 0 ? static_cast<int>(rate * 60.0 / rr + 0.5) : 0;
    g.HeartRate = static_cast<uint16_t>(hr);
    const bool pValid = pon != kNotMeasured && poff != kNotMeasured;
    int pr = pValid ? (qon - pon) * 1000 / rate : kNotMeasured;
    if (!pValid || poff - pon < dc.D40 || poff - pon > 10 * dc.D40 || pr > 400 || pr < 0) pr = kNotMeasured;
    g.PrInterval = static_cast<uint16_t>(pr);
    g.QrsDuration = static_cast<uint16_t>((qend - qon) * 1000 / rate);
    const int qt = (tend - qon) * 1000 / rate;
    g.QtInterval = static_cast<uint16_t>(qt);
    g.QtcInterval = static_cast<uint16_t>(hr > 0 ? CorrectQt(qt, hr) : qt);
    int copied = 0;
    for (int k = 1; k < kQrsSlots && copied < 59 && s.qrsList[k] != 0; ++k) g.QrsPositions[copied++] = s.qrsList[k];
    g.QrsCount = static_cast<uint16_t>(copied);
    g.PDuration = pValid ? (poff - pon) * 1000 / rate : 0;

    // P axis: leads I and II with the chord between the P fiducials removed.
    double aI = 0, aII = 0;
    if (pValid && pon >= 0 && poff < N && poff > pon) {
        for (int leadIdx = 0; leadIdx < 2; ++leadIdx) {
            const int16_t* x = s.medianSmoothed[leadIdx];
            double sum = 0;
            for (int k = 0; k < poff - pon; ++k) {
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
        if (pValid && pon >= 0 && poff < N) {
            if (std::abs(x2[pon] - x2[poff]) > 30 / s.settings.amplitudeScale) {
                for (int i = pon; i < pon + dc.D50 && i < N; ++i) area += x2[i] - s.leadP[1].baseline;
            } else {
                for (int i = pon; i < poff; ++i) area += x2[i] - At(x2, pon - dc.D10);
            }
        }
        const int type = s.leadP[1].pType;
        if (type == 0 || type == 1 || type == 4) area = 1;
        s.wave.leadIIPArea = static_cast<int32_t>(area);
    }

    // QRS axis from the net wave amplitudes of I and III.
    auto net = [](int lead) {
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
        for (int i = std::max(ton, 0); i < std::min(tend, N); ++i) tI += s.medianSmoothed[0][i] - s.leadQrs[0].baseline;
    }
    const LEADTPAR& t3 = s.leadT[2];
    if (t3.tOnset != kNotMeasured && t3.tEnd != kNotMeasured) {
        for (int i = std::max(t3.tOnset, 0); i < std::min(t3.tEnd, N); ++i) tIII += s.medianSmoothed[2][i] - s.leadQrs[2].baseline;
    }
    g.TAxis = AxisOf(tI, tIII);

    const int r1 = WaveAmplitude(0, 10), r2 = WaveAmplitude(1, 10);
    g.RV5 = static_cast<float>(std::abs(std::abs(r2) >= std::abs(r1) ? r2 : r1)) / 1000.0f;
    const int s1 = WaveAmplitude(2, 6), s2 = WaveAmplitude(3, 6);
    g.SV1 = static_cast<float>(std::abs(std::abs(s2) >= std::abs(s1) ? s2 : s1)) / 1000.0f;
}

}  // namespace ecginterp
