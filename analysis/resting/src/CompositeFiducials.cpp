// Fiducial search on the composite leads (P, QRS, T) that sum the twelve standard leads. The
// results bound and back up the per-lead delineation; 9999 marks a wave that was not found.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Delineation.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {

namespace {

// Composites share the sample index of the median beats, so a position found on a composite
// applies to each lead without conversion.
constexpr int kCompositeSamples = kMedianSamples;

// Reads outside the buffer give 0, so the tests at fixed offsets such as r - 12 or r + w + 15 need
// no bounds checks. Near the buffer ends such a sample counts as quiet.
inline int CompositeAt(const int16_t* w, int i) { return (i >= 0 && i < kCompositeSamples) ? w[i] : 0; }
inline int CompositeAbs(int v) { return v < 0 ? -v : v; }
inline int CompositeClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Second largest of c over [from, to) (the largest when only one sample, 0 when empty).
int SecondLargest(const int16_t* c, int from, int to)
{
    int first = 0, second = 0, count = 0;
    for (int i = std::max(from, 0); i < std::min(to, kCompositeSamples); ++i) {
        const int v = c[i];
        // The first sample seeds both values, which gives the one-sample result. Taking the second
        // largest keeps a single spike from deciding a threshold test: for 5, 90, 7 the pair
        // (first, second) goes (5, 5), (90, 5), (90, 7) and the result is 7.
        if (count == 0 || v > first) {
            second = count == 0 ? v : first;
            first = v;
        } else if (count == 1 || v > second) {
            second = v;
        }
        ++count;
    }
    return count >= 2 ? second : first;
}

int MaxOver(const int16_t* c, int from, int to)
{
    int v, p;
    FindMaximum(c, from, to, &v, &p);
    return v;
}

// Activity of one lead at sample i: a weighted sum of absolute slopes and absolute second
// differences, both taken at a spacing of two samples, with the middle term counted twice. A
// steady ramp of 10 per sample has slopes of 20 and no curvature, so it gives 0.26 * 80 = 20.8,
// cut to 20. Near the start of the buffer the zeros read before it make a non-zero baseline look
// like a slope.
int LeadSlopeEnergy(const int16_t* x, int i)
{
    auto d1 = [&](int k) { return CompositeAt(x, k) - CompositeAt(x, k - 2); };
    auto d2 = [&](int k) { return CompositeAt(x, k - 4) - 2 * CompositeAt(x, k - 2) + CompositeAt(x, k); };
    const float a = 0.26f * static_cast<float>(2 * CompositeAbs(d1(i)) + CompositeAbs(d1(i - 1)) + CompositeAbs(d1(i + 1)));
    const float b = 0.22f * static_cast<float>(2 * CompositeAbs(d2(i)) + CompositeAbs(d2(i - 1)) + CompositeAbs(d2(i + 1)));
    return static_cast<int>(a + b);
}

void BuildQrsComposite()
{
    RestState& s = State();
    int16_t* c = s.wave.qrsComposite;
    // Samples outside the window filled below stay 0. CompositeNoiseFloor relies on this for the
    // samples just before the window.
    std::memset(c, 0, sizeof s.wave.qrsComposite);
    const int f = 4 * s.dc.d500;
    const int from = std::max(f - 30 * s.dc.D10, 0);
    const int to = std::min(f + 60 * s.dc.D10, kCompositeSamples);
    for (int i = from; i < to; ++i) {
        int sum = 0;
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            sum += LeadSlopeEnergy(s.medianSmoothed[lead], i);
        }
        c[i] = static_cast<int16_t>(sum);
    }
}

// Estimates the noise level of the QRS composite: a moving average finds its quietest place, and
// 1.5 standard deviations of that average around the place are added. FindCompositeQrs builds its
// thresholds on the result, and BuildQrsComposite must have run before.
int CompositeNoiseFloor(int start)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int16_t* c = s.wave.qrsComposite;
    const int rr = s.meanRr;
    const int w = CompositeClamp(rr / 25, dc.D20, dc.D40);
    // The buffer is static and cleared on each call, so two threads must not run this function at
    // the same time.
    static int32_t a[kCompositeSamples];
    std::memset(a, 0, sizeof a);
    long sum = 0;
    // The sum starts with 2 * w samples but the loop below drops samples from start onwards. The
    // caller passes the first sample of the composite's window as start, so the w samples before
    // it are 0 and the sum amounts to the latest w samples, which is why it is divided by w.
    // Another start value would leave a constant excess in each average.
    for (int i = start - w; i < start + w; ++i) sum += CompositeAt(c, i);
    for (int i = start + w; i < kCompositeSamples - w; ++i) {
        sum += CompositeAt(c, i) - CompositeAt(c, i - w);
        a[i] = static_cast<int32_t>(sum / w);
    }
    for (int i = 0; i < w && i + w < kCompositeSamples; ++i) a[i] = a[i + w];
    // An eighth of the mean RR, held at D100 for short and D200 for long intervals. It moves the
    // end of the minimum search earlier as the rhythm slows.
    const int t = rr < 80 * dc.D10 ? dc.D100 : rr > 16 * dc.D100 ? dc.D200 : rr / 8;
    int minV = 0, minP = -1;
    for (int i = std::max(start + w + 1, 0); i < std::min(50 * dc.D10 - t, kCompositeSamples); ++i) {
        // With equal averages the latest position wins, because the comparison includes equality.
        if (minP < 0 || a[i] <= minV) {
            minV = a[i];
            minP = i;
        }
    }
    // The search range can be empty; the first sample it would have covered is then used, clamped
    // into the buffer.
    if (minP < 0) {
        minV = a[CompositeClamp(start + w + 1, 0, kCompositeSamples - 1)];
        minP = CompositeClamp(start + w + 1, 0, kCompositeSamples - 1);
    }
    // A floor under the estimate, so that a nearly flat composite does not give thresholds close
    // to zero. The deviation is not added in this case.
    if (minV < A(5)) return static_cast<int>(A(5));
    const int from = minP - w;
    long total = 0;
    int count = 0;
    for (int i = from; i < from + 2 * w; ++i) {
        total += (i >= 0 && i < kCompositeSamples) ? a[i] : 0;
        ++count;
    }
    const long mean = count ? total / count : 0;
    long sq = 0;
    for (int i = from; i < from + 2 * w; ++i) {
        const long d = ((i >= 0 && i < kCompositeSamples) ? a[i] : 0) - mean;
        sq += d * d;
    }
    const int dev = count ? static_cast<int>(std::sqrt(static_cast<double>(sq / count))) : 0;
    // With a minimum of 20 and a deviation of 4 the result is 20 + 6 = 26.
    return static_cast<int>(minV + 1.5 * dev);
}

// Tests whether one lead is still displaced around p. The level is the mean over D10 samples on
// either side of p, measured from the lead's value at the onset. The result is 1 when, at some
// equal distance before and after p, both samples lie beyond a quarter of that level on the same
// side.
int LeadNotch(const int16_t* y, int onset, int p, int* levelOut)
{
    const RestState& s = State();
    const int d10 = s.dc.D10;
    long sum = 0;
    int count = 0;
    const int y0 = CompositeAt(y, onset);
    for (int j = p - d10; j < p + d10; ++j) {
        sum += CompositeAt(y, j) - y0;
        ++count;
    }
    const int level = count ? static_cast<int>(sum / count) : 0;
    *levelOut = level;
    // The level has already been handed out here, so QrsEndNotchTest can add it up even when this
    // lead gives no vote. Negative levels also leave at this point.
    if (level <= A(200)) return 0;
    const int q = static_cast<int>(std::floor(CompositeAbs(level) / 4.0));
    for (int i = 0; i < s.meanRr / 8; ++i) {
        const int a = CompositeAt(y, p + i) - y0;
        const int b = CompositeAt(y, p - i) - y0;
        if (CompositeAbs(a) > q && CompositeAbs(b) > q && SameSign(a, b)) return 1;
    }
    return 0;
}

// Veto for a candidate QRS end at p: 1 means the leads are still away from their onset level
// there. Two voting leads are enough, or a mean absolute level above the limit over the twelve
// leads. FindCompositeQrs accepts most candidates just when this returns 0.
int QrsEndNotchTest(int onset, int p)
{
    const RestState& s = State();
    int notches = 0;
    long levels = 0;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        int level = 0;
        notches += LeadNotch(s.medianRaw[lead], onset, p, &level);
        if (notches >= 2) return 1;
        levels += CompositeAbs(level);
    }
    return levels / 12 > A(250) ? 1 : 0;
}

// Decides whether the low point r before the peak qc separates a slur from the main deflection.
// Either more than four leads change sign across r while the composite was higher in two stretches
// before it, or r lies far ahead of the peak, close to the noise floor n0, and the composite was
// higher shortly before.
int OnsetSlurTest(int r, int qc, int n0)
{
    const RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int16_t* c = s.wave.qrsComposite;
    int count = 0;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        if (!SameSign(CompositeAt(s.medianSmoothed[lead], r + dc.D10), CompositeAt(s.medianSmoothed[lead], r - dc.D10))) ++count;
    }
    if (count > 4 && CompositeAt(c, r) < MaxOver(c, r - dc.D15, r) && CompositeAt(c, r) < MaxOver(c, r - dc.D30, r - dc.D20)) return 1;
    if (qc - r > 13 * dc.D10 && CompositeAt(c, r) < n0 + A(30) && (CompositeAt(c, r) < CompositeAt(c, r - dc.D10 / 2) || CompositeAt(c, r) < CompositeAt(c, r - dc.D10))) {
        return 1;
    }
    return 0;
}

// Finds the peak of the QRS composite, then searches backwards for the onset and forwards for the
// end with thresholds that rise until something fits, and finally adjusts both. Onset and end are
// stored together at the very end, so an early return leaves both at 9999; the peak may be set
// without them.
void FindCompositeQrs()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const int h = dc.D10 >> 1;
    const int16_t* c = s.wave.qrsComposite;
    s.composite[2] = s.composite[3] = kNotMeasured;
    s.wave.qrsPeak = kNotMeasured;

    BuildQrsComposite();
    const int f = 4 * dc.d500;
    int n0 = CompositeNoiseFloor(f - 30 * dc.D10);
    // For paced beats a fixed level replaces the measured noise floor.
    if (s.pacingIndicator) n0 = static_cast<int>(A(40));

    const int ws = std::max(f - dc.D100, 0);
    // With an RR of half a second or less the window ends at three quarters of the RR instead of a
    // fixed distance, to keep clear of the next beat.
    const int we = std::min(rr > rate / 2 ? f + 25 * dc.D10 : f + static_cast<int>(0.75 * rr), kCompositeSamples);
    int k = 0;
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        int mx, mp, mn, np;
        FindMaximum(s.medianSmoothed[lead], ws, we, &mx, &mp);
        FindMinimum(s.medianSmoothed[lead], ws, we, &mn, &np);
        // A lead counts when its peak-to-peak amplitude in the window reaches the limit. Fewer
        // than two such leads mean there is no QRS to delineate.
        if (mx - mn >= A(50)) ++k;
    }
    if (k < 2) return;
    // The composite sums over twelve leads, so thresholds are scaled by the share of leads that
    // carry signal: six active leads give 0.5.
    const double q = k / 12.0;
    int cmax, qc;
    FindMaximum(c, ws, we, &cmax, &qc);
    s.wave.qrsPeak = qc;
    int onset = qc, end = qc;

    int t1 = static_cast<int>((n0 + static_cast<int>(A(45))) * q);
    // A quarter of the peak, scaled by the same share: a peak of 800 with q = 0.5 gives 100.
    const int t2 = static_cast<int>(q * (cmax >> 2));
    const int quiet = n0 + static_cast<int>(A(20));
    int onsetPass = 20;
    // Each pass scans back from the peak. Since a found onset lies before qc, onset == qc means
    // "not found yet" throughout this function, and end == qc means the same for the end.
    for (int p = 0; p < 20 && onset == qc; ++p) {
        onsetPass = p;
        for (int r = qc - 1; r > qc - 16 * dc.D10 && r > 0; --r) {
            // The samples 8 to 12 back must be low as well, so that a short dip between two
            // deflections of the QRS is not taken for its beginning.
            const bool far = CompositeAt(c, r - 8) < t2 && CompositeAt(c, r - 10) < t2 && CompositeAt(c, r - 12) < t2;
            const bool a = CompositeAt(c, r - 1) < t1 && CompositeAt(c, r - 2) < t1 && CompositeAt(c, r - 3) < t1 && CompositeAt(c, r - 6) < t1 && far;
            const bool b = CompositeAt(c, r - 1) < quiet && CompositeAt(c, r - 2) < quiet && far;
            // A looser form that lets the sample 6 back reach t2. It is open in the first two
            // passes, or in all passes when the RR is under a third of a second.
            const bool cc = (rr < rate / 3 || p < 2) && CompositeAt(c, r - 1) < t1 && CompositeAt(c, r - 2) < t1 &&
                            CompositeAt(c, r - 3) < t1 && CompositeAt(c, r - 6) < t2 && CompositeAt(c, r - 8) < t2 && CompositeAt(c, r - 10) < t2;
            if (a || b || cc) {
                onset = r - h;
                break;
            }
        }
        // The threshold grows by a tenth plus one, for example 40 to 45; the added one makes even
        // a zero threshold grow. This also runs after the successful pass, so the later steps use
        // a value one step above the one that found the onset.
        t1 = static_cast<int>(1.1f * static_cast<float>(t1)) + 1;
    }

    if (onset == qc) onsetPass = 20;

    // Clean recording: fewer than three standard leads with noise of 30 µV or more.
    int noisy = 0;
    // With an RR of a third of a second or less the noise levels are not counted, and the
    // recording is treated as clean.
    if (3 * rr > rate) {
        for (int lead = 0; lead < kStandardLeads; ++lead) noisy += s.noiseLevel[lead] >= A(30) ? 1 : 0;
    }
    const bool clean = noisy < 3;

    // A slurred onset: the onset moves to the quiet point before the slur.
    bool slur = false;
    // A slur is looked for when the onset lies well before the peak and was found in the first two
    // passes, that is, at a low threshold.
    if (qc - onset > dc.D60 && onsetPass < 2) {
        const int t3 = t1 + static_cast<int>(A(20));
        for (int r = qc; r > onset; --r) {
            if (CompositeAt(c, r) < t3 && CompositeAt(c, r - 1) < t3 && CompositeAt(c, r - 3) < t3 && CompositeAt(c, r - 5) < t3 && CompositeAt(c, r - 1) > CompositeAt(c, r) &&
                OnsetSlurTest(r, qc, n0) == 1) {
                int v, pos;
                FindMinimum(c, r - dc.D10, r, &v, &pos);
                onset = pos;
                slur = true;
                break;
            }
        }
    }
    if (!slur && clean) {
        if (onsetPass < 2 && rr > rate / 2 && n0 < A(60)) {
            const int from = onset;
            // Looks for weak activity just before the onset that is itself preceded by a lower
            // stretch, and moves the onset ahead of it. The loop does not stop at a match, so the
            // earliest matching r decides. Setting onsetPass to 3 switches off the second
            // adjustment below.
            for (int r = from; r > from - dc.D15 && CompositeAt(c, r) > n0 + A(5); --r) {
                if (SecondLargest(c, r - dc.D10, r) > n0 + A(15) &&
                    SecondLargest(c, r - dc.D20, r - dc.D10) < CompositeAt(c, r) - A(15)) {
                    onset = r - dc.D10;
                    onsetPass = 3;
                }
            }
        }
        if (onsetPass < 3 && n0 < A(60) && qc - onset < 13 * dc.D10) {
            const int t4 = static_cast<int>(t1 - A(20));
            const int from = onset;
            // Moves the onset back step by step while the D10 samples before r stay below t4. The
            // first failure ends it, so the shift is at most D10 - 1 + h samples.
            for (int r = from; r > from - dc.D10; --r) {
                if (SecondLargest(c, r - dc.D10, r) < t4) onset = r - h;
                else break;
            }
        }
    }

    // The end starts from a higher threshold than the onset (90 against 45 above the noise floor)
    // and rises in the same way from pass to pass.
    int e1 = static_cast<int>((n0 + static_cast<int>(A(90))) * q);
    const int l = std::min(static_cast<int>(0.02f * static_cast<float>(rr)), dc.D30);
    const int w = std::min(rr / 20, dc.D60);
    int endPass = 20;
    for (int p = 0; p < 20 && end == qc; ++p) {
        endPass = p;
        for (int r = qc + 1; r < qc + 15 * dc.D10 && r < kCompositeSamples; ++r) {
            bool hit = false;
            // The stretch of w samples after r has to be low apart from one outlier, while three
            // samples beyond it may reach two or three times the threshold, which leaves room for
            // the start of the ST segment.
            if (SecondLargest(c, r, r + w) < e1 && CompositeAt(c, r + w + 5) < 3 * e1 && CompositeAt(c, r + w + 10) < 2 * e1 &&
                CompositeAt(c, r + w + 15) < 3 * e1) {
                int mean = CompositeAt(c, r + 1);
                // For w below 3 the averaging length would be 0 and the division would fail; the
                // single sample r + 1 stands for the mean then.
                if (w / 3 >= 1) {
                    long sum = 0;
                    for (int i = r + 1; i <= r + w / 3; ++i) sum += CompositeAt(c, i);
                    mean = static_cast<int>(sum / (w / 3));
                }
                // The composite must still be falling at r, and it must either stay low for a
                // further w samples or pass the notch test. The test goes through the leads, so it
                // is evaluated last.
                if (mean < CompositeAt(c, r) &&
                    (MaxOver(c, r + w, r + 2 * w) <= e1 + A(30) || QrsEndNotchTest(onset, r + h - 1) == 0)) {
                    hit = true;
                }
            }
            // In the first pass two samples near the noise floor are enough, provided the leads
            // are back near their onset level.
            if (!hit && CompositeAt(c, r + 1) < quiet && CompositeAt(c, r + 2) < quiet && p == 0 &&
                QrsEndNotchTest(onset, r + h - 1) == 0) {
                hit = true;
            }
            if (hit) {
                end = r + h;
                break;
            }
        }
        e1 = static_cast<int>(1.1f * static_cast<float>(e1)) + 1;
    }
    // An end this far from both peak and onset may include part of the ST segment. The scan
    // restarts at the peak with a raised threshold and takes the first position that is low and
    // passes the notch test; without one the old end stays.
    if (end - qc > 12 * dc.D10 && end - onset > 15 * dc.D10) {
        const int e2 = e1 + static_cast<int>(A(20));
        for (int r = qc; r < end; ++r) {
            if (CompositeAt(c, r) < e2 && CompositeAt(c, r + 1) < e2 && CompositeAt(c, r + 3) < e2 && CompositeAt(c, r + 5) < e2 && CompositeAt(c, r + 7) < e2 &&
                CompositeAt(c, r + 10) < e2 && MaxOver(c, r, r + std::max(l, 1)) < 0.85f * static_cast<float>(cmax) &&
                QrsEndNotchTest(onset, r + h) == 0) {
                end = r + h;
                break;
            }
        }
    }
    if (end == qc) endPass = 20;
    if (clean && endPass < 3 && n0 < A(60) && end != qc) {
        if (rr > 40 * dc.D10) {
            const int from = end;
            // Mirror image of the onset adjustment: weak activity after the end that is followed
            // by a lower stretch is taken into the QRS. The last matching r decides, and endPass =
            // 3 switches off the step below.
            for (int r = from; r < from + dc.D15 && CompositeAt(c, r) > n0 + A(5); ++r) {
                if (SecondLargest(c, r, r + dc.D20) > n0 + A(20) &&
                    SecondLargest(c, r + dc.D20, r + dc.D40) < CompositeAt(c, r) - A(15)) {
                    end = r + h;
                    endPass = 3;
                }
            }
        }
        if (endPass < 3) {
            const int t5 = static_cast<int>(e1 - A(20));
            const int from = end;
            for (int r = from; r < from + dc.D10; ++r) {
                if (SecondLargest(c, r + dc.D20, r + dc.D40) < t5) end = r + h;
                else break;
            }
        }
    }
    // A width below D40 or above 25 * D10, or a missing boundary, rejects the whole result. The
    // peak stored earlier remains.
    if (end - onset > 25 * dc.D10 || end - onset < dc.D40 || onset == qc || end == qc) {
        return;
    }
    s.composite[2] = onset;
    s.composite[3] = end;
}

// Two-peak scan over [from, to) of a composite: returns the number of slots; l1/l2 the earlier
// and later of the main peak and the single slot.
int TwoPeakScan(const int16_t* v, int from, int to, bool pWave, int rounds, int* l1, int* l2, int* mainPeak)
{
    const RestState& s = State();
    const int d10 = s.dc.D10;
    int vmax, pk;
    FindMaximum(v, from, to, &vmax, &pk);
    *mainPeak = pk;
    const int lo = pWave ? 100 : 150;
    // The height a second peak must exceed starts at three quarters of the main peak, held between
    // the lower limit for the wave type and 2000, and drops by about a tenth per round until at
    // least one slot is found.
    int t = (3 * vmax) / 4;
    if (t < A(lo)) t = static_cast<int>(A(lo));
    if (t > A(2000)) t = static_cast<int>(A(2000));
    // A local maximum on a coarse grid of neighbours. Close neighbours may be equal, so a flat top
    // still qualifies; the more distant ones must be lower.
    auto candidate = [&](int i) {
        const int x = CompositeAt(v, i);
        return x > t && x >= CompositeAt(v, i - 1) && x >= CompositeAt(v, i - 2) && x >= CompositeAt(v, i - 5) && x >= CompositeAt(v, i + 1) &&
               x >= CompositeAt(v, i + 3) && x >= CompositeAt(v, i + 5) && x > CompositeAt(v, i - 7) && x > CompositeAt(v, i - 12) && x > CompositeAt(v, i + 12);
    };
    // Each side of the main peak gives at most two slots, so four places are enough.
    int slots[4];
    int slotCount = 0;
    for (int round = 0; round < rounds && slotCount == 0; ++round) {
        int left[2] = {0, 0}, leftCount = 0;
        // Starting 12 samples away from the main peak keeps its own top from being counted as a
        // second peak.
        for (int i = pk - 12; i > from + 5 && leftCount < 2; --i) {
            if (!candidate(i)) continue;
            if (leftCount == 0) {
                left[leftCount++] = i;
                continue;
            }
            const int sv = CompositeAt(v, left[leftCount - 1]);
            // Moving outwards, a lower candidate than the one held is ignored. One at least as
            // high replaces it when it is within D10, and otherwise takes a second slot, which
            // makes the result ambiguous for callers that need exactly one.
            if (CompositeAt(v, i) < sv) continue;
            if (pWave) {
                if (CompositeAt(v, i) < 0.75 * sv || CompositeAbs(i - left[leftCount - 1]) <= d10) left[leftCount - 1] = i;
                else left[leftCount++] = i;
            } else if (CompositeAbs(i - left[leftCount - 1]) > d10) {
                left[leftCount++] = i;
            } else {
                left[leftCount - 1] = i;
            }
        }
        int right[2] = {0, 0}, rightCount = 0;
        for (int i = pk + 12; i < to - 5 && rightCount < 2; ++i) {
            if (!candidate(i)) continue;
            if (rightCount == 0) {
                right[rightCount++] = i;
                continue;
            }
            if (CompositeAt(v, i) < CompositeAt(v, right[rightCount - 1])) continue;
            if (CompositeAbs(i - right[rightCount - 1]) > d10) right[rightCount++] = i;
            else right[rightCount - 1] = i;
        }
        slotCount = 0;
        for (int i = 0; i < leftCount; ++i) slots[slotCount++] = left[i];
        for (int i = 0; i < rightCount; ++i) slots[slotCount++] = right[i];
        // For example 100 becomes 91. The rule levels off at 10, so further rounds would bring
        // nothing once the value is below 11.
        t = static_cast<int>(0.9 * t + 1);
        if (t < 11) break;
    }
    // The two positions are written just for a single slot; in other cases the caller's variables
    // keep their values.
    if (slotCount == 1) {
        *l1 = std::min(pk, slots[0]);
        *l2 = std::max(pk, slots[0]);
    }
    return slotCount;
}

// Averages the absolute scale-6 details over the leads. Each lead is divided before summing, so
// small values vanish: twelve leads at 11 give 0, not 11. FindCompositeP reads this composite
// without building it.
void BuildDetailComposite()
{
    RestState& s = State();
    for (int i = 0; i < kCompositeSamples; ++i) {
        int sum = 0;
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            sum += CompositeAbs(s.wave.detail6[lead][i]) / 12;
        }
        s.wave.d6[i] = static_cast<int16_t>(std::min(sum, 32767));
    }
    std::memcpy(s.wave.d6Copy, s.wave.d6, sizeof s.wave.d6);
}

// Finds the T peak and end on the detail composite, inside a window that depends on the RR and
// starts at the QRS end. It needs the QRS onset and end in fiducials[2] and fiducials[3], not the
// composite ones.
void FindCompositeT()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const int h = dc.D10 >> 1;
    const int qon = s.fiducials[2];
    s.wave.tPeak = kNotMeasured;
    s.composite[5] = kNotMeasured;
    // The detail composite is built from the kept scale-6 rows of the flattened median beats.
    for (int lead = 0; lead < kStandardLeads; ++lead) {
        for (int i = 0; i < kCompositeSamples; ++i) s.wave.detail6[lead][i] = static_cast<int16_t>(s.waveletDetail[lead][i]);
    }
    BuildDetailComposite();

    const int rrMs = rate > 0 ? rr * 1000 / rate : 0;
    // The window follows the bands of the per-lead T search, applied to RR in samples.
    int w;
    if (rrMs < 350) w = static_cast<int>(0.75 * rr);
    else if (rrMs < 400) w = static_cast<int>(0.65 * rr + 10);
    else if (rrMs < 600) w = 100 + static_cast<int>(0.43 * rr);
    else if (rrMs < 800) w = 230 + static_cast<int>(0.3 * rr);
    else w = 273 + static_cast<int>(0.23 * rr);
    // The window must close D80 before the point one RR after the onset, where the next QRS is
    // expected.
    if (w > rr - dc.D80) w = rr - dc.D80;
    int e = qon + w;
    // A non-zero coupling interval means premature beats occur; the window then closes D10 before
    // the point where such a beat would begin.
    const int c = MeanPrematureCoupling();
    if (c != 0 && qon - dc.D10 + c <= e) e = qon - dc.D10 + c;
    if (e > qon + 55 * dc.D10) e = qon + 55 * dc.D10;
    e = std::min(e, kCompositeSamples);
    int st = s.fiducials[3] + static_cast<int>(0.002 * rr);
    if (e <= st + dc.D30) return;

    int vmax, pk;
    FindMaximum(s.wave.d6, st, e - dc.D10, &vmax, &pk);
    // A maximum on the window's edge is likely the flank of a neighbouring wave. That edge moves
    // inwards by h and the search repeats, at most ten times.
    for (int k = 0; k < 10 && (pk == st || pk == e - dc.D10 - 1); ++k) {
        if (pk == st) st += h;
        else e -= h;
        FindMaximum(s.wave.d6, st, e - dc.D10, &vmax, &pk);
    }
    if (vmax < A(300)) return;
    // The peak is kept even if the steps below find no T end.
    s.wave.tPeak = pk;
    int l1 = 0, l2 = 0, mainPeak = 0;
    if (TwoPeakScan(s.wave.d6, st, e, false, 5, &l1, &l2, &mainPeak) != 1) return;
    // The end is sought behind the later of the two peaks, where the composite falls below a third
    // of that peak but not less than the limit: a peak of 900 gives 300, and the next pass would
    // use 361.
    int t = CompositeAt(s.wave.d6, l2) / 3;
    if (t < A(150)) t = static_cast<int>(A(150));
    int end = l2;
    for (int pass = 0; pass < 10 && end == l2; ++pass) {
        for (int i = l2 + 5; i < e; i += 2) {
            if (CompositeAt(s.wave.d6, i + 1) < t && CompositeAt(s.wave.d6, i + 2) < t) {
                end = i + rr / 25;
                break;
            }
        }
        t = static_cast<int>(1.2 * t) + 1;
    }
    const int qend = s.fiducials[3];
    // An end closer to the QRS end than a tenth of the RR, or more than 55 * D10 after it, is
    // dropped and stays at 9999.
    if (end - qend > 55 * dc.D10 || end - qend < rr / 10) return;
    s.composite[5] = end;
}

// P delineation on a composite around the two peaks of the two-peak scan. thirds: the threshold
// is 2/3 of the reference (integer), else 0.666 of it. Returns the number of slots; onset and end
// are left in *onset / *end (9999 when the width check fails or no single slot was found).
int DelineatePOnComposite(const int16_t* v, int start, int end, int rounds, bool thirds, int* onset, int* offset)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rr = s.meanRr;
    *onset = *offset = kNotMeasured;
    int l1 = 0, l2 = 0, pk = 0;
    const int slots = TwoPeakScan(v, start, end, true, rounds, &l1, &l2, &pk);
    if (slots != 1) return slots;
    // The window is recorded for a single slot alone, and this happens before the width check.
    // FindCompositeP has to restore it after trying a shorter window.
    s.wave.pWindowStart = start;
    s.wave.pWindowEnd = end;
    // The reference is the second peak, which cannot exceed the main one, so the threshold lies
    // below both flanks.
    const int ref = l1 == pk ? l2 : l1;
    const int t0 = std::max(thirds ? 2 * CompositeAt(v, ref) / 3 : static_cast<int>(0.666 * CompositeAt(v, ref)),
                            static_cast<int>(A(100)));
    int t = t0;
    int pe = l2, pon = l1;
    int pass = 0;
    // The searches for end and onset share one count of ten passes, while the threshold starts
    // again from t0 for the onset.
    for (; pass < 10 && pe == l2; ++pass) {
        for (int i = l2 + 5; i < end; i += 2) {
            if (CompositeAt(v, i + 1) < t && CompositeAt(v, i + 2) < t) {
                pe = std::min(i + rr / 40, end);
                break;
            }
        }
        t = static_cast<int>(1.2 * t) + 1;
    }
    t = t0;
    for (; pass < 10 && pon == l1; ++pass) {
        for (int i = l1 - 5; i > start; i -= 2) {
            if (CompositeAt(v, i - 1) < t && CompositeAt(v, i - 2) < t) {
                pon = std::max(i - rr / 40, start);
                break;
            }
        }
        t = static_cast<int>(1.2 * t) + 1;
    }
    // Besides leaving 9999 in both results, a failed width check clears the shared P peak, so a
    // caller that tries several windows must set it again.
    if (CompositeAbs(pe - pon) > 40 * dc.D10 || CompositeAbs(pe - pon) < 5 * dc.D10) {
        s.wave.pPeak = kNotMeasured;
        return slots;
    }
    *onset = pon;
    *offset = pe;
    return slots;
}

// First fallback: the P wave on the sum of the absolute scale-4 details of the standard leads.
void FindPOnScale4Sum(int start, int end)
{
    RestState& s = State();
    s.wave.pFallback = 0;
    for (int i = 0; i < kCompositeSamples; ++i) {
        int sum = 0;
        for (int lead = 0; lead < kStandardLeads; ++lead) sum += CompositeAbs(s.wave.detail4[lead][i]);
        // The sum is not divided by the number of leads, unlike the scale-6 composite, so it is
        // capped to fit 16 bits.
        s.wave.d4[i] = static_cast<int16_t>(std::min(sum, 32767));
    }
    int vmax, pk;
    FindMaximum(s.wave.d4, start, end, &vmax, &pk);
    if (vmax < A(100)) {
        s.wave.pPeak = kNotMeasured;
        return;
    }
    s.wave.pPeak = pk;
    int on, off;
    DelineatePOnComposite(s.wave.d4, start, end, 5, true, &on, &off);
    if (on == kNotMeasured) {
        // A width outside the limits clears the peak; without a single slot nothing is stored.
        return;
    }
    s.composite[0] = on;
    s.composite[1] = off;
    s.wave.pFallback = 1;
}

}  // namespace

// Composite of second differences and slopes of the scale-6 details: it rises over the curved
// flanks of a P wave that the detail composite alone misses.
void BuildPSecondDifference()
{
    RestState& s = State();
    const int k = s.dc.D30 / 5;
    for (int i = 0; i < kCompositeSamples; ++i) {
        // The differences reach 2 * k samples to either side; where that would leave the buffer
        // the composite is 0.
        if (i < 2 * k + 1 || i >= kCompositeSamples - 2 * k - 1) {
            s.wave.p2[i] = 0;
            continue;
        }
        int curve = 0, slope = 0;
        for (int lead = 0; lead < kStandardLeads; ++lead) {
            const int16_t* x = s.wave.detail6[lead];
            // A quarter of the second difference and half of the slope count per lead. If all
            // leads rise by 10 per sample and k is 3, the curvature is 0, each slope term is 60 >>
            // 1 = 30, and the mean over twelve leads is 30.
            curve += CompositeAbs(x[i - 2 * k] - 2 * x[i] + x[i + 2 * k]) >> 2;
            slope += CompositeAbs(x[i + k] - x[i - k]) >> 1;
        }
        s.wave.p2[i] = static_cast<int16_t>(std::min((curve + slope) / 12, 32767));
    }
}

// Second fallback: the P wave on the second-difference composite.
void FindPOnSecondDifference(int start, int end)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rr = s.meanRr;
    const int h = dc.D10 >> 1;
    const int qon = s.fiducials[2];
    const int16_t* p2 = s.wave.p2;
    start = CompositeClamp(start, 0, kCompositeSamples - 1);
    end = CompositeClamp(end, 0, kCompositeSamples);
    int vmax = 0, pk = start;
    // Shrinks the window by h at whichever edge holds the maximum, until the peak lies inside or
    // the window can shrink no further.
    for (int pass = 0; pass < 30; ++pass) {
        FindMaximum(p2, start, end, &vmax, &pk);
        if (pk == start && start + h < end) start += h;
        else if (pk == end - 1 && end - h > start) end -= h;
        else break;
    }
    // m becomes the lowest point before the peak, the latest one on a tie. If nothing lies
    // between, it stays at the peak.
    int m = pk;
    {
        int low = 0;
        bool any = false;
        for (int i = std::max(start + h, 0); i < pk; ++i) {
            if (!any || p2[i] <= low) {
                low = p2[i];
                m = i;
                any = true;
            }
        }
    }
    int base;
    {
        const int from = std::max(m - dc.D10 / 2, 0), to = std::min(m + h, kCompositeSamples);
        long sum = 0;
        for (int i = from; i < to; ++i) sum += p2[i];
        base = to > from ? static_cast<int>(sum / (to - from)) : CompositeAt(p2, start);
    }
    // The threshold lies a fixed fraction of the peak's height above the baseline measured around
    // m: with base 20 and peak 200 it is 20 + 180 / 4.5 = 60, plus the margin.
    int t = static_cast<int>(base + (CompositeAt(p2, pk) - base) / 4.5 + A(10));
    if (t < A(40)) t = static_cast<int>(A(40));
    int t2 = t - static_cast<int>(A(20));
    const int t3 = static_cast<int>(0.7f * t);
    const int t4 = static_cast<int>(0.55f * t);

    s.wave.pPeak = pk;
    int onset = kNotMeasured;
    for (int i = pk; i > start; --i) {
        if (CompositeAt(p2, i) < t && CompositeAt(p2, i - h) < t && CompositeAt(p2, i - dc.D10) < t) {
            onset = i;
            break;
        }
    }
    if (onset != kNotMeasured) {
        // The onset creeps back by up to rr / 40 samples while the composite at i is still above
        // t3 but already below t4 further back, so that the foot of the wave is included.
        const int limit = onset - rr / 40;
        for (int i = onset; i > start && i > limit; --i) {
            if (CompositeAt(p2, i - dc.D10 - 3) < t4 && CompositeAt(p2, i - dc.D10 - 6) < t4 && CompositeAt(p2, i - dc.D10) < t4 && CompositeAt(p2, i) > t3) {
                onset = i - 1;
            } else {
                break;
            }
        }
    }
    int pe = pk;
    for (int pass = 0; pass < 20 && pe == pk; ++pass) {
        for (int i = pk; i < end; ++i) {
            if (CompositeAt(p2, i) < t2 && CompositeAt(p2, i + 1) < t2 && CompositeAt(p2, i + h) < t2) {
                pe = i;
                break;
            }
        }
        // As with the QRS thresholds, the raise also follows the successful pass, so the extension
        // below works with the higher t2.
        t2 = static_cast<int>(1.2f * t2);
    }
    if (pe == pk) {
        pe = end;
    } else {
        const int previous = pe;
        for (int i = pe; i < end && i < previous + dc.D40 + rr / 30; ++i) {
            const int next = CompositeAt(p2, i + h);
            // Extends the end while the composite h samples ahead lies between t and t2. This can
            // happen just when t2, which started below t, has been raised past it.
            if (!(CompositeAt(p2, i) < t2 && t < next && next < t2)) break;
            pe = i - previous > dc.D20 ? i - dc.D20 : i;
        }
    }
    s.composite[0] = onset;
    s.composite[1] = pe;
    // An onset more than 7 * D30 before both the wave's end and the QRS onset is too early for a P
    // wave, so the whole result is dropped.
    if (onset != kNotMeasured && pe - onset > 7 * dc.D30 && qon - onset > 7 * dc.D30) {
        s.composite[0] = s.composite[1] = kNotMeasured;
        s.wave.pPeak = kNotMeasured;
    }
}

namespace {

// The composite's last hump before the QRS when it runs on into the QRS: it has not fallen to half
// its height by the window's end, a trough below half its height parts it from the humps before,
// and one of those is larger. Returns that trough, or -1.
int CompositePQrsBoundHumpTrough(const int16_t* v, int start, int end)
{
    int i = end - 1, height = 0;
    // Walks left from the window's end, tracking the hump's height, until a sample falls below
    // half of it. With 90, 20, 10, 30, 60, 50 at the end of the window the height becomes 60 and
    // the walk stops at 10; the next loop meets 90, which is larger, and the position of 10 is
    // returned.
    for (; i > start && 2 * CompositeAt(v, i) >= height; --i) height = std::max(height, CompositeAt(v, i));
    if (i <= start || 2 * CompositeAt(v, end - 1) < height) return -1;
    int trough = i;
    for (; i > start && CompositeAt(v, i) <= height; --i) {
        if (CompositeAt(v, i) < CompositeAt(v, trough)) trough = i;
    }
    return i > start ? trough : -1;
}

// Searches the P wave between an estimated start and the QRS onset on the detail composite, then
// on up to two fallback composites. The detail composite comes from FindCompositeT, which must
// have run for the same beat, and fiducials[5] and fiducials[2] must hold the T end and QRS onset.
void FindCompositeP()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int rate = s.settings.rate;
    const int rr = s.meanRr;
    const int h = dc.D10 >> 1;
    const int qon = s.fiducials[2];
    s.wave.noP = 0;
    s.composite[0] = s.composite[1] = kNotMeasured;
    s.wave.pPeak = kNotMeasured;

    const int e = static_cast<int>(qon - 0.005 * rate);
    int st = EstimatePSearchStart(s.fiducials[5], qon, rr);
    // If the estimated start falls behind the window's end, a third of the RR before that end is
    // used. The length is then limited to 35 * D10.
    if (e < st) st = e - static_cast<int>(0.333 * rr);
    if (e - st > 35 * dc.D10) st = e - 35 * dc.D10;
    if (st < 0) st = 20;
    int vmax, pk;
    FindMaximum(s.wave.d6, st, e, &vmax, &pk);
    // A maximum on the first sample is taken as the tail of the T wave, so the start moves on. A
    // failed search sets the peak to the start, which keeps the loop moving.
    for (int k = 0; k < 10 && pk == st && st < e; ++k) {
        st += h;
        if (!FindMaximum(s.wave.d6, st, e, &vmax, &pk)) pk = st;
    }
    // A low composite or a window shorter than D10 is reported as "no P wave", and no fallback is
    // tried.
    if (vmax < A(200) || e - st < dc.D10) {
        s.wave.noP = 1;
        return;
    }
    s.wave.pPeak = pk;
    BuildPSecondDifference();
    int on, end;
    const int slots = DelineatePOnComposite(s.wave.d6, st, e, 7, false, &on, &end);
    // A last hump that runs on into the QRS (the atrial repolarisation returning into the QRS
    // upstroke, no flat PR segment before it) pairs with the P wave's last flank when the wave's
    // first flank is the lower: the onset then lands inside the P wave, up to 100 ms late. The wave
    // is placed on the humps before that one; its end is still searched up to the window's end.
    // Placed so, it may span more than one P wave can (the check at the end): the composite is then
    // dropped and each lead searches the window estimated from the RR and the T end.
    if (slots == 1 && on != kNotMeasured && end >= e - 1) {
        const int trough = CompositePQrsBoundHumpTrough(s.wave.d6, st, e);
        if (trough > 0) {
            int earlierOn = kNotMeasured, earlierEnd = kNotMeasured;
            if (DelineatePOnComposite(s.wave.d6, st, trough, 7, false, &earlierOn, &earlierEnd) == 1 &&
                earlierOn != kNotMeasured) {
                on = earlierOn;
            }
            // The delineation of the earlier humps set the window to them and may have cleared the
            // peak: the wave's window and peak stay those of the whole search.
            s.wave.pWindowStart = st;
            s.wave.pWindowEnd = e;
            s.wave.pPeak = pk;
        }
    }
    s.composite[0] = on;
    s.composite[1] = end;
    // When both values are 9999 the width is 0, so the minimum-width tests below also catch a wave
    // that was not found and send it to the fallback.
    auto width = [&]() { return CompositeAbs(s.composite[1] - s.composite[0]); };
    auto clear = [&]() { s.composite[0] = s.composite[1] = kNotMeasured; };
    // The scale-4 fallback is meant for fast, steady rhythms: no second peak, a strong main peak,
    // little RR variation and a mean RR below 0.6 seconds.
    if (slots == 0 && CompositeAt(s.wave.d6, pk) > A(600) && s.wave.rrVariability < 0.1f && s.wave.rrMean < 0.6 * rate) {
        FindPOnScale4Sum(st, e);
        if (width() > 40 * dc.D10 || width() < 4 * dc.D10) clear();
    }
    if ((width() > 40 * dc.D10 || width() < dc.D40) && s.wave.rrMean > 50 * dc.D10) {
        // This reads the composite that BuildPSecondDifference filled above, and it overwrites
        // composite[0] and composite[1] as well as the P peak.
        FindPOnSecondDifference(st, e);
        if (s.composite[0] == kNotMeasured || s.composite[1] == kNotMeasured || width() > 40 * dc.D10 ||
            width() < dc.D40) {
            clear();
        }
    }
    on = s.composite[0];
    end = s.composite[1];
    // The same plausibility check as in the second fallback, applied here to whichever search
    // supplied the result.
    if (on != kNotMeasured && end - on > 7 * dc.D30 && qon - on > 7 * dc.D30) {
        s.composite[0] = s.composite[1] = kNotMeasured;
        s.wave.pPeak = kNotMeasured;
    }
}

}  // namespace

// Runs one search per call: 1 for QRS, 2 for T, 0 for P. T reads the QRS fiducials, and P reads
// the T end and the composite built by the T search, so the modes have to run in the order 1, 2,
// 0. The result is 1 in every case, even for an unknown mode; success shows in the composite
// entries that are not 9999.
int FindCompositeFiducials(int mode)
{
    switch (mode) {
    case 1: FindCompositeQrs(); break;
    case 2: FindCompositeT(); break;
    case 0: FindCompositeP(); break;
    default: break;
    }
    return 1;
}

}  // namespace ecginterp
