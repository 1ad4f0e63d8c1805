// QRS wave labelling and the per-lead P and T measurement on the median beats. Baselines that an
// operation subtracts are added back before it moves to the next lead, so the median beats are
// unchanged afterwards.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

namespace {

constexpr int kWaveMeasureSamples = kMedianSamples;

// A position outside the beat reads as 0, so the scans below can look several samples ahead or
// back without checks of their own.
inline int WaveMeasureAt(const int16_t* w, int i) { return (i >= 0 && i < kWaveMeasureSamples) ? w[i] : 0; }
inline int WaveMeasureAbs(int v) { return v < 0 ? -v : v; }
inline int WaveMeasureClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The cast drops the fraction towards zero, so small deflections of either sign become 0.
inline int WaveMeasureToMicrovolts(double v) { return static_cast<int>(v / State().settings.amplitudeScale); }

// Works on [from, to), cut to the beat. A second call with the same bounds and the opposite value
// restores the samples, which is how callers take a baseline off and put it back.
void AddOver(int16_t* x, int from, int to, int value)
{
    for (int i = std::max(from, 0); i < std::min(to, kWaveMeasureSamples); ++i) {
        x[i] = static_cast<int16_t>(x[i] + value);
    }
}

long SumOver(const int16_t* x, int from, int to)
{
    long sum = 0;
    for (int i = std::max(from, 0); i < std::min(to, kWaveMeasureSamples); ++i) sum += x[i];
    return sum;
}

// Tells whether a segment holds a real hump or dip between its ends. A cheap scan first looks for
// a sample above both ends or below both, and then the extreme has to clear both ends by a noise
// margin.
int SegmentHumpTest(const int16_t* s, int from, int to, int noise)
{
    const int d6 = State().dc.D6;
    if (to - from < d6) return 0;
    bool found = false;
    // The outer D6 / 3 samples at each end are skipped, so wobble next to a boundary does not
    // count as a hump.
    for (int i = from + d6 / 3; i < to - d6 / 3; ++i) {
        if (static_cast<long>(WaveMeasureAt(s, i) - WaveMeasureAt(s, to)) * (WaveMeasureAt(s, i) - WaveMeasureAt(s, from)) > 0) {
            found = true;
            break;
        }
    }
    if (!found) return 0;
    int mx, mp, mn, np;
    FindMaximum(s, from, to, &mx, &mp);
    FindMinimum(s, from, to, &mn, &np);
    // Half the noise is added to 25 uV: with a noise of 20 the extreme must clear both end samples
    // by 10 + A(25).
    const double k = (noise >> 1) + A(25);
    if ((mx - WaveMeasureAt(s, from) > k && mx - WaveMeasureAt(s, to) > k) || (WaveMeasureAt(s, from) - mn > k && WaveMeasureAt(s, to) - mn > k)) return 1;
    return 0;
}

// Decides whether the first QRS segment is a wave. Any one of three signs is enough: height, a
// quick change near the start, or a positive area for a low but wide deflection.
int FirstWaveTest(const int16_t* s, int from, int to, int noise)
{
    const DurationConstants& dc = State().dc;
    for (int i = from; i < to; ++i) {
        if (WaveMeasureAbs(WaveMeasureAt(s, i)) > A(25) + noise / 2) return 1;
    }
    for (int i = from; i < std::min(from + dc.D20, to); ++i) {
        // Samples in the first D20 are compared with the starting sample and the three before it,
        // so a steep start is seen even when the boundary lies slightly late.
        for (int k = 0; k <= 3; ++k) {
            if (WaveMeasureAbs(WaveMeasureAt(s, i) - WaveMeasureAt(s, from - k)) > A(20) + noise / 3) return 1;
        }
    }
    if (SumOver(s, from, to) > 0) {
        int start = from;
        // Walks back at most five samples while the signal keeps falling or stays level, to find
        // the foot of the deflection.
        for (int step = 0; step < 5 && start > 0 && WaveMeasureAt(s, start - 1) <= WaveMeasureAt(s, start); ++step) --start;
        long sum = 0;
        // Sums the area above the foot and stops where the signal drops below it, or five samples
        // past the segment.
        for (int i = start; i < to + 5 && i < kWaveMeasureSamples && WaveMeasureAt(s, i) >= WaveMeasureAt(s, start); ++i) sum += WaveMeasureAt(s, i) - WaveMeasureAt(s, start);
        if (sum > A(180)) return 1;
    }
    return 0;
}

// Position in [g, w) where the signal lies farthest from the chord joining its samples at g and w,
// counted only above A(30); g when none.
int ChordDeviationPeak(const int16_t* x, int g, int w)
{
    const double a = WaveMeasureAt(x, g), b = WaveMeasureAt(x, w);
    const double floor30 = std::trunc(A(30));
    int best = g;
    double bestDev = floor30;
    for (int i = g; i < w; ++i) {
        // Height of the chord at i: from 100 at g to 0 at g + 10 it is 50 at g + 5, so a sample of
        // 20 there deviates by 30.
        const double chord = a + (b - a) * (i - g) / (w - g);
        const double dev = std::fabs(chord - WaveMeasureAt(x, i));
        if (dev > bestDev) {
            bestDev = dev;
            best = i;
        }
    }
    return best;
}

// First position in [g, w) of the largest change of the slope angle between the D10 before and
// the D10 after it.
int SlopeAngleChangePeak(const int16_t* x, int g, int w)
{
    const int d10 = State().dc.D10;
    int best = g;
    double bestChange = -1.0;
    for (int i = g; i < w; ++i) {
        // The factor 20 saturates the angle, so what counts is mainly a reversal of direction. A
        // change from +1 to -1 gives about 3.04 radians, while one from +1 to +100 gives only
        // about 0.05.
        const double change = std::fabs(std::atan(20.0 * (WaveMeasureAt(x, i + d10) - WaveMeasureAt(x, i))) -
                                        std::atan(20.0 * (WaveMeasureAt(x, i) - WaveMeasureAt(x, i - d10))));
        if (change > bestChange) {
            bestChange = change;
            best = i;
        }
    }
    return best;
}

}  // namespace

// Two independent estimates must agree before an end is accepted: the farthest point from the
// chord and the sharpest slope change. They have to lie less than D30 / 3 apart, and the slope
// point must not pass qend. On the smoothed beat the result is moved D10 / 3 earlier.
int QrsEndFromChordAndSlope(const int16_t* x, int g, int qend, bool raw)
{
    const DurationConstants& dc = State().dc;
    const int w = std::min(qend + dc.D40, kWaveMeasureSamples - 1);
    // A negative g means there is no last peak, and w <= g leaves no range to search. This also
    // keeps the chord's divisor above zero.
    if (g < 0 || w <= g) return kNotMeasured;
    const int e1 = ChordDeviationPeak(x, g, w);
    const int e2 = SlopeAngleChangePeak(x, g, w);
    if (WaveMeasureAbs(e1 - e2) < dc.D30 / 3 && e2 <= qend) return raw ? e2 : e2 - dc.D10 / 3;
    return kNotMeasured;
}

// Measures noise as the mean absolute second difference ahead of the QRS, which ignores any offset
// or steady slope of the baseline. With qon 200 and d10 5 it averages positions 180 to 193.
int WaveMeasureNoiseBand(const int16_t* y, int qon, int d10, double multiple, int ceiling)
{
    // Starts at 1 at the earliest because the second difference reads the sample before i.
    const int from = std::max(qon - 4 * d10, 1);
    const int to = qon - d10 - 1;  // the last second difference ends just before the baseline window
    // With too little signal before the QRS there is nothing to measure, so the caller's ceiling
    // is used.
    if (to <= from) return ceiling;
    long sum = 0;
    for (int i = from; i < to; ++i) {
        sum += WaveMeasureAbs(WaveMeasureAt(y, i + 1) - 2 * WaveMeasureAt(y, i) + WaveMeasureAt(y, i - 1));
    }
    const double leadNoise = static_cast<double>(sum) / (to - from);
    // The ceiling is applied last, so it wins even when it is below the 5 uV floor.
    return std::min(ceiling, std::max(static_cast<int>(multiple * leadNoise), static_cast<int>(A(5))));
}

namespace {

// The onset scan's threshold for one lead: the QRS starts where the deflection leaves that
// lead's own noise band, so a quiet lead's threshold is five times its median-beat noise, at least
// 5 uV. A fixed 10 uV floor passes over the low first deflections (10-20 uV) that begin the QRS in
// quiet leads. It never rises above the lead's noise-level threshold: in a paced beat the stretch
// before the baseline window holds the pacing artefact, which is no measure of the lead's noise.
int WaveMeasureOnsetThreshold(const int16_t* y, int qon, int d10, int levelThreshold)
{
    return WaveMeasureNoiseBand(y, qon, d10, 5.0, levelThreshold);
}

// Flat stretch after the last QRS peak; the QRS end walks back from it to where the signal leaves
// the level of that stretch. Returns 1 when the end moved. On the unsmoothed beat of a quiet lead
// the departure threshold (the lead's noise level plus the stretch's range) is held to the lead's
// own noise band, three times its median-beat noise: the QRS ends where its deflection returns into
// that band. A slow terminal slope otherwise crosses the wider threshold only a few ms before the
// flat stretch, and the lead's end comes early.
int RefineQrsEnd(int lead, const int16_t* x, bool raw, int* end)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int g = s.wave.lastPeak[lead];
    // The composite QRS end is preferred, and the voted global one serves when it is missing.
    const int z = s.composite[3] != kNotMeasured ? s.composite[3] : s.fiducials[3];
    if (z < g || g < 0) return 0;
    const int noise = s.noiseLevel[lead];
    // A stretch must also lie close to zero, so a flat plateau high on the QRS is passed over. The
    // beat still contains its baseline at this point, because LabelQrsWaves subtracts it later.
    const double flatMax = (raw ? A(300) : A(200)) + noise;
    for (int i = g + dc.D10; i < z && i + dc.D10 <= kWaveMeasureSamples; ++i) {
        int mx, mp, mn, np;
        FindMaximum(x, i, i + dc.D10, &mx, &mp);
        FindMinimum(x, i, i + dc.D10, &mn, &np);
        if (mx - mn > A(20) + noise || std::max(WaveMeasureAbs(mx), WaveMeasureAbs(mn)) >= flatMax) continue;
        const int level = static_cast<int>(SumOver(x, i, i + dc.D10) / dc.D10);
        // With a noise of 8 and a range of 6, d is 14 and the smoothed beat uses 14 and 28 as
        // limits. On the raw beat d comes from the lead's own noise band: a band of 10 gives an
        // outer limit of 18 and an inner one of 5.
        int d = noise + mx - mn;
        d = raw ? WaveMeasureNoiseBand(x, s.composite[2], dc.D10, 3.0, std::max(d, static_cast<int>(A(5)))) : std::max(d, 4);
        const int d2 = raw ? static_cast<int>(1.8 * d) : 2 * d;
        const int first = raw ? d / 2 : d;
        for (int j = i; j > g - 4 && j >= 5; --j) {
            auto dev = [&](int k) { return WaveMeasureAbs(WaveMeasureAt(x, k) - level); };
            // Five samples in a row must leave the level, the earlier ones by more, and the sixth
            // must lie farther out than the second. This asks for a sustained departure, so one
            // stray sample cannot set the end.
            if (dev(j) >= first && dev(j - 1) > d && dev(j - 2) > d2 && dev(j - 3) > d2 && dev(j - 4) > d2 &&
                dev(j - 5) > dev(j - 1)) {
                *end = raw ? j + 1 : j;
                return 1;
            }
        }
        // Only the first flat stretch is tried. If no edge is found from it, the chord and slope
        // estimate decides.
        break;
    }
    // No edge found from a flat stretch: the end is where the signal bends most away from the
    // chord after the last peak, when the sharpest slope change agrees.
    const int fallback = QrsEndFromChordAndSlope(x, g, z, raw);
    if (fallback == kNotMeasured) return 0;
    *end = fallback;
    return 1;
}

}  // namespace

// The median keeps a single spike from shifting the baseline. Sorting is done on a copy so the
// beat stays as it was, and an even count takes the upper middle value, copy[2] of four. A range
// that is too short, too long or outside the beat falls back to the sample at from.
int MedianBaseline(const int16_t* s, int from, int to)
{
    const int n = to - from;
    if (n >= 2 && n <= 50 && from >= 0 && to <= kWaveMeasureSamples) {
        int16_t copy[50];
        std::memcpy(copy, s + from, sizeof(int16_t) * n);
        std::sort(copy, copy + n);
        return copy[n / 2];
    }
    return WaveMeasureAt(s, from);
}

int BaselineBeforeQrs(const int16_t* s, int qon, int rate)
{
    // About 10 ms of signal: 500 samples per second give 5 samples, and 360, not a multiple of 50,
    // gives 3.
    const int d = rate % 50 == 0 ? rate / 100 : rate / 120;
    return MedianBaseline(s, std::max(qon - d, 0), qon);
}

// For each lead this settles the QRS end and onset, cuts the complex at its zero crossings and
// turns the pieces into at most four waves of alternating sign. The end is refined first because
// it closes the last piece. Noise levels, last peaks and composite fiducials must already be in
// the state.
void LabelQrsWaves()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int qon = s.composite[2];
    const int qend = s.composite[3];
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        int16_t* x = s.medianSmoothed[lead];
        int16_t* y = s.medianRaw[lead];
        LEADQRSPAR& q = s.leadQrs[lead];
        const int baseline = BaselineBeforeQrs(y, qon, rate);
        q.baseline = baseline;
        // The baseline's share is removed arithmetically because the samples still contain it. The
        // result is in microvolts times milliseconds: 50 samples averaging 100 uV at 500 per
        // second give 10000.
        q.qrsArea = static_cast<float>(static_cast<double>(SumOver(y, qon, qend) - static_cast<long>(baseline) * (qend - qon)) *
                                       (1000.0 / s.settings.amplitudeScale) / rate);

        int end = q.qrsEnd;
        // A noisy lead is searched on the smoothed beat, a quiet one on the raw beat, where
        // smoothing has not widened the edge.
        if (s.noiseLevel[lead] >= A(6)) {
            RefineQrsEnd(lead, x, false, &end);
        } else {
            RefineQrsEnd(lead, y, true, &end);
        }
        if (end != kNotMeasured) q.qrsEnd = end;
        // Without an end from delineation or refinement the global end is used, and failing that
        // the composite one.
        if (q.qrsEnd == kNotMeasured) q.qrsEnd = s.fiducials[3] != kNotMeasured ? s.fiducials[3] : qend;

        // Zero crossings below mean crossings of this baseline. The range has to be the same as in
        // the restoring calls at the end of the loop.
        AddOver(x, qon - dc.D10, qend, -baseline);
        AddOver(y, qon - dc.D10, qend, -baseline);

        int noise = WaveMeasureClamp(s.noiseLevel[lead], static_cast<int>(A(10)), static_cast<int>(A(100)));
        // The subtraction above leaves a step at qon - D10. The noise window ends one sample
        // before it, so the step is not measured as noise.
        const int onsetThreshold = WaveMeasureOnsetThreshold(y, qon, dc.D10, noise);
        int onsetFound = 0;
        // The second pass halves the threshold and runs only when the first found nothing. If both
        // fail, the onset from delineation stays.
        for (int pass = 0; pass < 2 && !onsetFound; ++pass) {
            const int t = pass == 0 ? onsetThreshold : onsetThreshold >> 1;
            for (int i = qon; i < qon + dc.D80 && !onsetFound; ++i) {
                // Upward and downward deflections are tested at the same position, so the earlier
                // one sets the onset whatever its direction.
                for (int sign = 1; sign >= -1; sign -= 2) {
                    auto v = [&](int k) { return sign * WaveMeasureAt(y, k); };
                    const bool any = v(i + 4) > 3 * t || v(i + 5) > 3 * t || v(i + 6) > 3 * t || v(i + 7) > 3 * t;
                    // The limits rise with distance to ask for a growing deflection: for a
                    // threshold of 8 they are 2, 4 and 12, and one of the samples four to seven
                    // ahead must exceed 24.
                    if (v(i) > t / 4.0 && v(i + 1) > t / 2.0 && v(i + 3) > 1.5 * t && any) {
                        q.qrsOnset = i - 1;
                        onsetFound = 1;
                        break;
                    }
                }
            }
        }

        // Limits the onset and end to the beat, since both are used as array positions from here
        // on.
        const int onset = WaveMeasureClamp(q.qrsOnset, 0, kWaveMeasureSamples - 1);
        const int lend = WaveMeasureClamp(q.qrsEnd, 0, kWaveMeasureSamples);
        int bounds[21];
        int nb = 0;
        bounds[nb++] = onset;
        // Stops at 20 boundaries so that the closing one still fits into the array of 21.
        for (int i = onset + 1; i < lend - 1 && nb < 20; ++i) {
            const int gap = nb < 2 ? dc.D6 - 2 : dc.D6 >> 1;
            // The sign must differ both between i and i + 1 and between their outer neighbours, so
            // a one-sample flick across zero is not a boundary. A product of zero counts as a
            // crossing.
            if (static_cast<long>(WaveMeasureAt(y, i)) * WaveMeasureAt(y, i + 1) <= 0 && static_cast<long>(WaveMeasureAt(y, i - 1)) * WaveMeasureAt(y, i + 2) <= 0 &&
                i - bounds[nb - 1] >= gap) {
                bounds[nb++] = i;
            }
        }
        const long lastArea = SumOver(y, bounds[nb - 1], lend);
        // Decides whether the stretch after the last crossing is a wave of its own. It needs a
        // hump, enough area and more than D10 / 2 of length.
        if (SegmentHumpTest(y, bounds[nb - 1] + 1, s.fiducials[3] - 1, noise) == 1 && WaveMeasureAbs(static_cast<int>(2 * lastArea)) > A(160) &&
            lend - bounds[nb - 1] > dc.D10 / 2) {
            bounds[nb++] = lend;
        } else if (nb > 1) {
            // The tail is too weak to stand alone, so the last crossing is replaced by the QRS end
            // and the tail joins the piece before it.
            bounds[nb - 1] = lend;
        } else {
            // No crossing was found, so the whole QRS forms one piece.
            bounds[nb++] = lend;
        }

        q.waveCount = 0;
        int j = 0;
        int prevSign = 0;
        // j marks the start of the current piece and moves only when a piece is kept. A rejected
        // piece is therefore joined to the next one and tested again with it.
        for (int k = 1; k < nb;) {
            const long area = SumOver(y, bounds[j], bounds[k]);
            const bool firstWave = q.waveCount == 0;
            const int minDur = firstWave ? dc.D6 : dc.D6 / 2;
            const int test = firstWave ? FirstWaveTest(y, bounds[j], bounds[k], noise) : 1;
            // Positive pieces pass with half the area and no minimum duration, so a small narrow R
            // survives: an area of A(100) is kept when positive and dropped when negative.
            const bool kept = (WaveMeasureAbs(static_cast<int>(area)) > A(160) && bounds[k] - bounds[j] >= minDur && test) ||
                              (area > A(80) && test);
            if (!kept) {
                ++k;
                continue;
            }
            const int sign = area > 0 ? 1 : -1;
            // A kept piece with the sign of the wave before it extends that wave, and the peak is
            // searched again over the whole width. Neighbouring waves therefore always differ in
            // sign.
            if (q.waveCount > 0 && sign == prevSign) {
                QrsWave& wv = q.wave[q.waveCount - 1];
                wv.end = bounds[k];
                wv.durationMs = WaveMeasureAbs(wv.end - wv.start) * 1000 / rate;
                int v, p;
                if (wv.negative) FindMinimum(y, wv.start, wv.end, &v, &p);
                else FindMaximum(y, wv.start, wv.end, &v, &p);
                wv.peak = v;
                wv.peakPosition = p;
            } else {
                if (q.waveCount == 4) {
                    break;  // a fifth wave ends the segmentation with four
                }
                QrsWave& wv = q.wave[q.waveCount++];
                wv.start = bounds[j];
                wv.end = bounds[k];
                wv.durationMs = WaveMeasureAbs(wv.end - wv.start) * 1000 / rate;
                wv.negative = area <= 0 ? 1 : 0;
                int v, p;
                if (wv.negative) FindMinimum(y, wv.start, wv.end, &v, &p);
                else FindMaximum(y, wv.start, wv.end, &v, &p);
                wv.peak = v;
                wv.peakPosition = p;
                prevSign = sign;
            }
            j = k;
            ++k;
        }
        if (q.waveCount > 1) {
            QrsWave& last = q.wave[q.waveCount - 1];
            last.durationMs = last.end - last.start;
        }
        if (q.waveCount > 0) {
            q.waveType[0] = q.wave[0].negative ? kWaveQ : kWaveR;
            // Because the signs alternate, the types can alternate too: a first type of 1 is
            // followed by 2, 3, 2 and a first type of 2 by 3, 2, 3.
            for (int k = 1; k < q.waveCount; ++k) q.waveType[k] = ((q.waveType[0] + k) % 2) + 2;
        }

        AddOver(x, qon - dc.D10, qend, baseline);
        AddOver(y, qon - dc.D10, qend, baseline);
    }
}

namespace {

double DetailNoise(const int16_t* s, int from, int to)
{
    if (to <= from) return 0;
    double sq = 0;
    for (int i = from; i < to; ++i) sq += static_cast<double>(WaveMeasureAt(s, i)) * WaveMeasureAt(s, i);
    // The root of the summed squares is divided by the count, not by its root, so the result
    // shrinks as the window grows: four samples of 10 give 5.
    return std::sqrt(sq) / (to - from);
}

}  // namespace

// Refines each lead's P onset and end on the wavelet detail, then splits the P wave at its zero
// crossings into components whose signs give the P type. It depends on the global P fiducials and
// on detail4 being filled.
void MeasureLeadP()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int pon = s.fiducials[0], poff = s.fiducials[1];
    // Without a usable global P window every lead gets type 0, and the other P fields keep their
    // values.
    if (pon == kNotMeasured || poff == kNotMeasured || pon < 0 || poff > kWaveMeasureSamples || poff <= pon) {
        for (int lead = 0; lead < kMaxLeads; ++lead) s.leadP[lead].pType = 0;
        return;
    }
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        LEADPPAR& p = s.leadP[lead];
        if (p.pOnset == kNotMeasured) continue;
        int16_t* x = s.medianSmoothed[lead];
        int16_t* y = s.medianRaw[lead];
        // About 6 ms of samples and at least one: at 500 per second the baseline is the mean of
        // the three samples ending at the P onset.
        const int m = std::max(rate * 6 / 1000, 1);
        const int baseline = static_cast<int>(SumOver(x, pon - m + 1, pon + 1) / m);
        p.baseline = baseline;
        AddOver(x, pon, poff, -baseline);
        AddOver(y, pon, poff, -baseline);
        int mx, mp, mn, np;
        FindMaximum(x, pon, poff, &mx, &mp);
        FindMinimum(x, pon, poff, &mn, &np);
        p.pMaximum = WaveMeasureToMicrovolts(mx);
        p.pMinimum = WaveMeasureToMicrovolts(mn);

        const int16_t* s4 = s.wave.detail4[lead];
        int onset = p.pOnset, end = p.pEnd;
        double t = 2 * std::max(DetailNoise(s4, pon - dc.D10, pon), A(20));
        // Four samples over a span of six must exceed the threshold, the first two with the same
        // sign. The scan covers D40 from the global onset, and the lead's delineated onset stays
        // when nothing qualifies.
        for (int i = pon; i < pon + dc.D40; ++i) {
            if (WaveMeasureAbs(WaveMeasureAt(s4, i)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i + 1)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i + 2)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i + 5)) > t &&
                static_cast<long>(WaveMeasureAt(s4, i)) * WaveMeasureAt(s4, i + 1) > 0) {
                onset = i;
                break;
            }
        }
        t = 2.5 * std::max(DetailNoise(s4, poff, poff + dc.D10), A(20));
        // The same test run backwards from the global end, with a higher factor and only D20 of
        // reach.
        for (int i = poff; i > poff - dc.D20; --i) {
            if (WaveMeasureAbs(WaveMeasureAt(s4, i)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i - 1)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i - 2)) > t && WaveMeasureAbs(WaveMeasureAt(s4, i - 5)) > t &&
                static_cast<long>(WaveMeasureAt(s4, i - 1)) * WaveMeasureAt(s4, i) > 0) {
                end = i;
                break;
            }
        }
        p.pOnset = onset;
        p.pEnd = end;

        int bounds[22];
        int nb = 0;
        bounds[nb++] = onset;
        for (int i = onset + 1; i < end - 2 && nb < 20; ++i) {
            if (static_cast<long>(WaveMeasureAt(x, i)) * WaveMeasureAt(x, i + 1) <= 0 && i - bounds[nb - 1] > dc.D10) bounds[nb++] = i;
        }
        // The end is added as a boundary when the tail has its own hump or when there was no
        // crossing. Otherwise it replaces the last crossing, so at least one piece is always
        // tested.
        if (SegmentHumpTest(x, bounds[nb - 1] + 1, poff - 1, 0) == 1 || nb == 1) bounds[nb++] = end;
        else bounds[nb - 1] = end;

        p.componentCount = 0;
        int total = 0;
        int j = 0;
        int prevSign = 0;
        for (int k = 1; k < nb;) {
            const long area = SumOver(x, bounds[j], bounds[k]);
            if (!(WaveMeasureAbs(static_cast<int>(2 * area)) > A(160) && bounds[k] - bounds[j] > dc.D30)) {
                ++k;
                continue;
            }
            const int sign = area > 0 ? 1 : -1;
            if (total > 0 && sign == prevSign) {
                // Only five components are stored while total goes on counting, so a merge into a
                // later component must not write to the array.
                if (total <= 5) {
                    PComponent& c = p.component[total - 1];
                    c.end = bounds[k];
                    c.durationMs = WaveMeasureAbs(c.end - c.start) * 1000 / rate;
                    int v, pos;
                    if (c.negative) FindMinimum(x, c.start, c.end, &v, &pos);
                    else FindMaximum(x, c.start, c.end, &v, &pos);
                    c.peak = v;
                    c.peakPosition = pos;
                }
            } else {
                if (total < 5) {
                    PComponent& c = p.component[total];
                    c.start = bounds[j];
                    c.end = bounds[k];
                    c.durationMs = WaveMeasureAbs(c.end - c.start) * 1000 / rate;
                    c.negative = area <= 0 ? 1 : 0;
                    int v, pos;
                    if (c.negative) FindMinimum(x, c.start, c.end, &v, &pos);
                    else FindMaximum(x, c.start, c.end, &v, &pos);
                    c.peak = v;
                    c.peakPosition = pos;
                }
                ++total;
                prevSign = sign;
            }
            j = k;
            ++k;
        }
        p.componentCount = std::min(total, 5);
        if (total == 1) {
            p.pType = p.component[0].negative ? 2 : 1;
        } else if (total == 2) {
            // Types: 1 upright, 2 inverted, 3 up then down, 4 down then up. No component, or more
            // than two, gives 0.
            const int a = p.component[0].negative, b = p.component[1].negative;
            p.pType = (!a && !b) ? 1 : (a && b) ? 2 : (a && !b) ? 3 : 4;
        } else {
            p.pType = 0;
        }
        // Converted only after the last merge, because merging searches the peak again in sample
        // units. The QRS wave peaks above stay in sample units.
        for (int k = 0; k < p.componentCount; ++k) p.component[k].peak = WaveMeasureToMicrovolts(p.component[k].peak);

        AddOver(x, pon, poff, baseline);
        AddOver(y, pon, poff, baseline);
    }
}

// Measures T amplitudes on the raw beat against the level just before the QRS, so T and QRS share
// one reference. Leads without a T onset keep their earlier values.
void MeasureLeadT()
{
    RestState& s = State();
    const int rate = s.settings.rate;
    const int ton = s.fiducials[4], toff = s.fiducials[5];
    const int qon = s.fiducials[2];
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        LEADTPAR& t = s.leadT[lead];
        if (t.tOnset == kNotMeasured || ton == kNotMeasured || toff == kNotMeasured) continue;
        int16_t* x = s.medianSmoothed[lead];
        int16_t* y = s.medianRaw[lead];
        const int baseline = BaselineBeforeQrs(y, qon, rate);
        t.baseline = baseline;
        AddOver(x, ton, toff, -baseline);
        AddOver(y, ton, toff, -baseline);
        int mx, mp, mn, np;
        FindMaximum(y, ton, toff, &mx, &mp);
        FindMinimum(y, ton, toff, &mn, &np);
        t.tMaximum = WaveMeasureToMicrovolts(mx);
        t.tMinimum = WaveMeasureToMicrovolts(mn);
        // Searches only within the phase's own limits, while tMaximum and tMinimum cover the whole
        // global T window.
        auto extreme = [&](TPhase& ph, bool maximum) {
            int v, pos;
            if (maximum) FindMaximum(y, ph.start, ph.end, &v, &pos);
            else FindMinimum(y, ph.start, ph.end, &v, &pos);
            ph.amplitude = WaveMeasureToMicrovolts(v);
            ph.amplitudePosition = pos;
        };
        // Shapes 1 and 2 are a single upright or inverted phase, 3 is up then down and 4 is down
        // then up.
        switch (t.shapeCode) {
        case 1: extreme(t.phase[0], true); break;
        case 2: extreme(t.phase[0], false); break;
        case 3: extreme(t.phase[0], true); extreme(t.phase[1], false); break;
        case 4: extreme(t.phase[0], false); extreme(t.phase[1], true); break;
        // An unknown shape is reduced to one phase taken from the lowest point: -80 makes it
        // inverted, shape 2, while a lowest value of 40 makes it upright, shape 1, with amplitude
        // 40.
        default: {
            int v, pos;
            FindMinimum(y, ton, toff, &v, &pos);
            t.phase[0].amplitude = WaveMeasureToMicrovolts(v);
            t.phase[0].amplitudePosition = pos;
            t.phaseCount = 1;
            t.shapeCode = t.phase[0].amplitude <= 0 ? 2 : 1;
            break;
        }
        }
        AddOver(x, ton, toff, baseline);
        AddOver(y, ton, toff, baseline);
    }
}

// A lead's fiducial is kept only when it lies inside the global wave and near the matching global
// edge. Otherwise the global value replaces it outright instead of the nearest permitted one.
void ClampLeadFiducials()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int* g = s.fiducials;
    for (int lead = 0; lead < kMaxLeads; ++lead) {
        LEADQRSPAR& q = s.leadQrs[lead];
        // The lead may start up to D40 after the global onset but not before it, since the global
        // onset is the earliest edge allowed.
        if (q.qrsOnset < g[2] || q.qrsOnset > g[2] + dc.D40) q.qrsOnset = g[2];
        if (q.qrsEnd > g[3] || q.qrsEnd < g[3] - dc.D80) q.qrsEnd = g[3];
        q.qrsDurationMs = rate > 0 ? WaveMeasureClamp((q.qrsEnd - q.qrsOnset) * 1000 / rate, 30, 2 * dc.D100) : 0;
        LEADTPAR& t = s.leadT[lead];
        // The T end may lie up to D100 before the global end, a wider margin than the D40 given to
        // the onset.
        if (t.tOnset < g[4] || t.tOnset > g[4] + dc.D40) t.tOnset = g[4];
        if (t.tEnd > g[5] || t.tEnd < g[5] - dc.D100) t.tEnd = g[5];
        LEADPPAR& p = s.leadP[lead];
        if (p.pOnset < g[0] || p.pOnset > g[0] + dc.D80) p.pOnset = g[0];
        if (p.pEnd > g[1] || p.pEnd < g[1] - dc.D80) p.pEnd = g[1];
    }
}

}  // namespace ecginterp
