// The QRS end of whole analyses of synthetic twelve-lead recordings whose complex ends with a slow
// terminal slope back to the baseline: each lead's end follows its own noise band.
#include <gtest/gtest.h>

#include <cmath>

#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "SyntheticBeatShapes.h"

namespace {

constexpr int kEndRate = 1000;
constexpr int kEndRr = 840;         // samples
constexpr int kEndFirstBeat = 450;  // R peak of the first beat
constexpr int kEndRStart = 25;      // the R rises from this many ms before its peak
constexpr int kEndSEnd = 50;        // the S wave is back on the baseline this long after the R peak

// A terminal slope that takes the S's sign, holds `uv` from the S trough to `from` ms after the R
// peak and falls in a straight line back to the baseline at `to`. The recording carries white
// noise of `noiseUv` (peak), which the median beat averages out but the lead's noise level keeps.
struct EndTail {
    double uv = 0;
    int from = 35;
    int to = kEndSEnd;
    double noiseUv = 0;
};

double EndBeat(const synthetic_beats::LeadShape& m, int d, const EndTail& tail)
{
    double v = m.p * synthetic_beats::Bump(d, -210, -110);
    v += m.r * synthetic_beats::Bump(d, -kEndRStart, kEndRStart);
    v += m.s * synthetic_beats::Bump(d, 15, kEndSEnd);
    if (d > 15 && d < tail.to) {
        const double fall = d <= tail.from ? 1.0 : static_cast<double>(tail.to - d) / (tail.to - tail.from);
        v += (m.s >= 0 ? 1.0 : -1.0) * tail.uv * synthetic_beats::Rise(d, 15, 30) * fall;
    }
    v += 0.3 * std::fabs(m.r) * synthetic_beats::Bump(d, 200, 420) * (m.r >= 0 ? 1 : -1);
    return v;
}

void EndSynthesise(RestRecord& rec, const EndTail& tail)
{
    unsigned seed = 12345;
    synthetic_beats::SynthesiseBeats(rec, kEndFirstBeat, kEndRr, [&](int lead, int, int d) {
        double v = EndBeat(synthetic_beats::kAdultLeads[lead], d, tail);
        seed = seed * 1103515245u + 12345u;
        return v + tail.noiseUv * (static_cast<double>((seed >> 16) & 0x7fff) / 16384.0 - 1.0);
    });
}

}  // namespace

// Every lead's S wave runs into a terminal slope of 4-4.4 uV/ms that reaches the baseline 60 ms
// after the R peak, under 3-5 uV of noise. The lead's end walks back from the first flat 10 ms,
// which lies on the last few ms of the slope; its departure threshold is three times the lead's
// median-beat noise, not the lead's noise level plus that stretch's range (about 20 uV), which the
// slope crosses only some 7 ms before the baseline. The global end and the QRS duration land at the
// slope's return within a few ms; a complex without the slope ends where its S wave does.
TEST(RestEcgQrsEnd, SlowTerminalSlopeEndsWhereItReturnsToTheBaseline)
{
    const struct {
        const char* name;
        EndTail tail;
    } cases[] = {
        {"100 uV slope, 3 uV noise", {100, 35, 60, 3}},
        {"100 uV slope, 4 uV noise", {100, 35, 60, 4}},
        {"100 uV slope, 5 uV noise", {100, 35, 60, 5}},
        {"110 uV slope, 4 uV noise", {110, 35, 60, 4}},
        {"no slope", {0, 35, kEndSEnd, 3}},
    };
    for (const auto& c : cases) {
        RestRecord rec(kEndRate, 10000);
        EndSynthesise(rec, c.tail);
        const synthetic_beats::AnalysedBeats analysed = synthetic_beats::AnalyseBeats(rec);
        ASSERT_TRUE(analysed.analysed) << c.name;
        const EVERYBEATPAR* beats = analysed.beats;
        const int count = analysed.count;
        int k = 0;
        while (k < count && beats[k].QrsEnd <= 0) ++k;
        ASSERT_LT(k, count) << c.name << ": no beat with a QRS end";
        // ms from the slope's return to the baseline in the beat the end belongs to
        const int beat = (beats[k].QrsEnd - kEndFirstBeat + kEndRr / 2) / kEndRr;
        const int end = beats[k].QrsEnd - (kEndFirstBeat + beat * kEndRr + c.tail.to);
        EXPECT_GE(end, -4) << c.name << ": the QRS ends before the slope is back on the baseline";
        EXPECT_LE(end, 2) << c.name;
        const int duration = rec.record()->Global.QrsDuration;
        EXPECT_GE(duration, kEndRStart + c.tail.to - 5) << c.name;
        EXPECT_LE(duration, kEndRStart + c.tail.to + 2) << c.name;
    }
}
