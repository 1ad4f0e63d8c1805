// Heart-rate turbulence on synthetic windows with known onset and slope, the acceptance limits,
// the summed tachogram, and windows around every ventricular beat of MIT-BIH 100, 208 and SVDB
// 800 against a recomputation written here from the published definitions.
#include <VelmoraZip/Turbulence.h>

#include <Wfdb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

using Window = std::vector<HrtRRItem>;

// Sinus intervals of 800 ms, a premature beat at item 6 (coupling 500 ms, pause 1100 ms).
Window Plain(int32_t firstR = 100000)
{
    Window w(kHrtWindow);
    int32_t r = firstR;
    for (int i = 0; i < kHrtWindow; ++i) {
        w[i].RRms = 800;
        w[i].BeatType = 0;
    }
    // The coupling and the pause add up to 1600 ms, two plain intervals, so the beats after the
    // pause fall where an undisturbed rhythm would put them.
    w[6].RRms = 500;
    w[6].BeatType = 1;
    w[7].RRms = 1100;
    // Positions are summed only once the intervals are final; with the default start, item 6 lands
    // at 100000 + 6 * 800 + 500 = 105300. Tests that change RRms afterwards leave RPos as it is.
    for (auto& item : w) {
        r += item.RRms;
        item.RPos = r;
    }
    return w;
}

// Owns the arrays that the raw pointers in block refer to. Moving a run keeps them valid, because
// vectors hand over their buffers, but the block of a copy would still point into the original.
struct HolterRun {
    int accepted = 0;
    HrtOutBlock block{};
    std::vector<int32_t> pos, curves;
    std::vector<float> to;
    std::vector<HrtSlope> slopes;
    std::vector<int32_t*> curveRows;
};

HolterRun Holter(const Window& items)
{
    HolterRun run;
    // One row more than the whole windows, so that even an input shorter than a window has real
    // storage behind the block: 53 items get two rows.
    const std::size_t windows = items.size() / kHrtWindow + 1;
    run.pos.assign(windows, 0);
    run.to.assign(windows, 0.0f);
    run.slopes.assign(windows, HrtSlope{});
    run.curves.assign(windows * kHrtWindow, 0);
    // The rows point into curves, so it must have its full size before this loop and must not grow
    // afterwards.
    for (std::size_t k = 0; k < windows; ++k)
        run.curveRows.push_back(run.curves.data() + k * kHrtWindow);
    run.block.PosOut = run.pos.data();
    run.block.TOOut = run.to.data();
    run.block.SlopeOut = run.slopes.data();
    run.block.CurveOut = run.curveRows.data();
    run.accepted = holter_hrt(static_cast<int>(items.size()), items.data(), &run.block);
    return run;
}

double SteepestSlope(const double* rr);

int Accepts(const Window& w)
{
    HrtSingleResult r{};
    return hrt_algorithm(&r, w.data());
}

TEST(Turbulence, Acceptance)
{
    const struct {
        const char* what;
        int item;
        int rr;    // 0: unchanged
        // 0 is a real beat type that one case needs, so the mark for unchanged has to be negative.
        int type;  // -1: unchanged
        int accepted;
    } cases[] = {
        {"plain window", 0, 0, -1, 1},
        {"last interval 201 ms above its predecessor", 26, 1001, -1, 0},
        {"last interval 200 ms above its predecessor", 26, 1000, -1, 1},
        {"last interval 201 ms below", 26, 599, -1, 0},
        {"coupling 250 ms", 6, 250, -1, 1},
        {"pause 2500 ms (the step to item 8 is not compared)", 7, 2500, -1, 1},
        {"item 8 200 ms above item 9", 8, 1000, -1, 1},
        {"item 8 201 ms above item 9", 8, 1001, -1, 0},
        {"interval of 299 ms before", 2, 299, -1, 0},
        {"interval of 2001 ms after", 20, 2001, -1, 0},
        {"normal premature beat", 6, 0, 0, 0},
        {"supraventricular escape premature beat", 6, 0, 7, 1},
        {"type 8 premature beat", 6, 0, 8, 0},
        {"ventricular beat among the following", 15, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case alters one item of a fresh plain window, so no change carries over to the
        // next.
        Window w = Plain();
        if (c.rr != 0)
            w[c.item].RRms = static_cast<int16_t>(c.rr);
        if (c.type >= 0)
            w[c.item].BeatType = static_cast<uint8_t>(c.type);
        EXPECT_EQ(Accepts(w), c.accepted);
    }
}

TEST(Turbulence, OnsetAndSlope)
{
    Window w = Plain();
    // Items 8 and 9 are set against 4 and 5: 100 * (1520 - 1600) / 1600 = -5 %.
    w[8].RRms = w[9].RRms = 760;  // 4 and 5 stay 800
    HrtSingleResult r{};
    ASSERT_EQ(hrt_algorithm(&r, w.data()), kHrtAccepted);
    EXPECT_FLOAT_EQ(r.TO, -5.0f);
    EXPECT_EQ(r.RPos, w[6].RPos);
    EXPECT_EQ(r.RR[7], 1100);

    // From item 8 on, item i is 620 + 10 * i, so every run of five fits 10 ms per beat and its
    // line meets item 0 at 620.
    Window rising = Plain();
    for (int i = 8; i < kHrtWindow; ++i)
        rising[i].RRms = static_cast<int16_t>(700 + 10 * (i - 8));
    ASSERT_EQ(hrt_algorithm(&r, rising.data()), kHrtAccepted);
    EXPECT_FLOAT_EQ(r.TS, 10.0f);
    EXPECT_EQ(r.StartIndex, 8);  // equal slopes do not replace the first run
    EXPECT_FLOAT_EQ(r.Intercept, 620.0f);

    // r still holds the result of the rising window, so the checks below show that a rejection
    // overwrites it with fixed defaults.
    Window rejected = Plain();
    rejected[3].BeatType = 2;
    EXPECT_EQ(hrt_algorithm(&r, rejected.data()), kHrtRejected);
    EXPECT_EQ(r.RPos, 0);
    EXPECT_FLOAT_EQ(r.TO, 0.1f);
    EXPECT_EQ(r.StartIndex, 1);
    EXPECT_FLOAT_EQ(r.TS, 0.1f);
    EXPECT_FLOAT_EQ(r.Intercept, 1.0f);
    EXPECT_EQ(r.RR[0], 100);
    EXPECT_EQ(r.RR[26], 100);
}

TEST(Turbulence, SummedTachogramOfAcceptedWindows)
{
    Window items;
    // From item 8 the accepted windows start at 760, 800 and 730 ms and rise by 7, 14 and 21 ms
    // per item. Their curves cross, so the highest and lowest values come from different windows
    // along the tachogram.
    const int shifts[] = {0, 40, -30};
    for (int k = 0; k < 3; ++k) {
        Window w = Plain(100000 * (k + 1));
        for (int i = 8; i < kHrtWindow; ++i)
            w[i].RRms = static_cast<int16_t>(760 + shifts[k] + 7 * (i - 8) * (k + 1));
        items.insert(items.end(), w.begin(), w.end());
        if (k == 1) {  // a rejected window between the accepted ones
            Window bad = Plain();
            bad[12].BeatType = 1;
            items.insert(items.end(), bad.begin(), bad.end());
        }
    }
    const HolterRun run = Holter(items);
    ASSERT_EQ(run.accepted, 3);
    double mean[kHrtWindow];
    for (int i = 0; i < kHrtWindow; ++i) {
        int sum = 0, hi = 0, lo = 2000;
        // Four windows lie in items; number 2 is the rejected one, which must not enter the sum or
        // the extremes.
        for (int k = 0; k < 4; ++k) {
            if (k == 2)
                continue;
            const int v = items[k * kHrtWindow + i].RRms;
            sum += v;
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        EXPECT_EQ(run.block.SumRR[i], sum);
        EXPECT_EQ(run.block.MaxRR[i], hi);
        EXPECT_EQ(run.block.MinRR[i], lo);
        mean[i] = sum / 3.0;
    }
    // The mean curve's onset, and three times its slope.
    EXPECT_NEAR(run.block.AvgTO, (mean[8] + mean[9] - mean[4] - mean[5]) * 100.0 / (mean[4] + mean[5]), 1e-4);
    // The mean rises by (7 + 14 + 21) / 3 = 14 ms per item, so 42 is expected, which is the slope
    // of the summed curve.
    EXPECT_NEAR(run.block.AvgSlope.TS, 3.0 * SteepestSlope(mean), 1e-3);
    // The per-window arrays hold the accepted windows in order, skipping the rejected one.
    EXPECT_EQ(run.pos[2], items[3 * kHrtWindow + 6].RPos);
    EXPECT_EQ(run.curves[2 * kHrtWindow + 26], items[3 * kHrtWindow + 26].RRms);
}

TEST(Turbulence, WholeWindowsOnly)
{
    Window items = Plain();
    const Window second = Plain(500000);
    items.insert(items.end(), second.begin(), second.end() - 1);  // 53 items: one whole window
    std::vector<float> out(8, -1.0f);
    EXPECT_EQ(Holter(items).accepted, 1);
    EXPECT_EQ(holter_single_hrt(53, items.data(), out.data()), 1);
    int32_t start = 0;
    // The start index sits in the float array as raw integer bits, so it is copied out, not
    // converted. In a flat window all slopes are 0 and the first run, at item 8, stays.
    std::memcpy(&start, &out[1], sizeof start);
    EXPECT_EQ(start, 8);
    items.push_back(second.back());  // 54: two, the last one included
    EXPECT_EQ(Holter(items).accepted, 2);
    EXPECT_EQ(holter_single_hrt(54, items.data(), out.data()), 2);
    // The count passed in decides, not the data behind it: items still holds 54 entries, but 26 do
    // not fill a window.
    EXPECT_EQ(holter_single_hrt(26, items.data(), out.data()), 0);
}

TEST(Turbulence, NoAcceptedWindowLeavesZeroAverages)
{
    Window bad = Plain();
    bad[0].BeatType = 1;
    const HolterRun run = Holter(bad);
    EXPECT_EQ(run.accepted, 0);
    // With nothing accepted the averages must come out as 0, not as the result of a division by
    // zero. The extremes keep their starting values, 2000 and 0.
    EXPECT_EQ(run.block.AvgTO, 0.0f);
    EXPECT_EQ(run.block.AvgSlope.TS, 0.0f);
    EXPECT_EQ(run.block.MinRR[0], 2000);
    EXPECT_EQ(run.block.MaxRR[0], 0);
}

// ---- real data -------------------------------------------------------------------------------

uint8_t TypeOf(int code)
{
    // Clean only tells 0 from the rest, so any beat that is not coded normal spoils a window
    // unless it is the premature one.
    switch (code) {
    case wfdb::kNormal:
        return 0;
    case wfdb::kPvc:
        return 1;
    case 4: case 7: case 8: case 9:  // aberrated atrial, nodal premature, atrial premature, supraventricular premature
        return 2;
    default:
        return 3;
    }
}

// The published definitions, written again: every interval but the coupling and the pause in
// 300..2000 ms and within 200 ms of its predecessor, sinus beats around a ventricular one.
bool Clean(const Window& w)
{
    for (int i = 0; i < kHrtWindow; ++i) {
        // Item 6 must be other than normal and the rest normal. Any non-zero type passes here; the
        // caller puts only ventricular beats at item 6.
        if ((i == 6) != (w[i].BeatType != 0))
            return false;
        if (i != 6 && i != 7 && !(w[i].RRms >= 300 && w[i].RRms <= 2000))
            return false;
        // Item 8 is skipped as well because its predecessor is the pause; comparison resumes with
        // item 9 against item 8.
        if (i >= 1 && i != 6 && i != 7 && i != 8 && std::abs(w[i].RRms - w[i - 1].RRms) > 200)
            return false;
    }
    return true;
}

double Onset(const Window& w)
{
    // Sums stand in for means, as the halves cancel. Clean keeps items 4 and 5 at 300 ms or more,
    // so the divisor is never zero.
    return 100.0 * ((w[8].RRms + w[9].RRms) - (w[4].RRms + w[5].RRms)) / (w[4].RRms + w[5].RRms);
}

// Fits a least-squares line to each run of five intervals against the item number and returns the
// largest slope, in ms per beat. The runs start at items 8 to 20, so the last one ends at item 24.
double SteepestSlope(const double* rr)
{
    // Starts far below any real slope, so a curve that only falls still yields its own negative
    // maximum.
    double best = -1e9;
    for (int s = 8; s <= 20; ++s) {
        double mx = 0, my = 0;
        for (int k = 0; k < 5; ++k) {
            mx += s + k;
            my += rr[s + k];
        }
        mx /= 5;
        my /= 5;
        // den is 4 + 1 + 0 + 1 + 4 = 10 for every run. For 700, 710, 720, 730, 740 num is 100,
        // giving 10 ms per beat.
        double num = 0, den = 0;
        for (int k = 0; k < 5; ++k) {
            num += (s + k - mx) * (rr[s + k] - my);
            den += (s + k - mx) * (s + k - mx);
        }
        best = std::max(best, num / den);
    }
    return best;
}

double SteepestSlope(const Window& w)
{
    double rr[kHrtWindow];
    for (int i = 0; i < kHrtWindow; ++i)
        rr[i] = w[i].RRms;
    return SteepestSlope(rr);
}

TEST(TurbulenceRealData, WindowsAroundVentricularBeats)
{
    const struct {
        const char* record;
        int clean;  // windows the annotations leave clean
    } records[] = {{"100", 1}, {"208", 0}, {"800", 2}};
    for (const auto& rec : records) {
        SCOPED_TRACE(rec.record);
        const auto base = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
        wfdb::Header header;
        std::vector<wfdb::Annotation> all;
        std::string error;
        ASSERT_TRUE(wfdb::ReadHeader(base / (std::string(rec.record) + ".hea"), &header, &error)) << error;
        ASSERT_TRUE(wfdb::ReadAnnotations(base / (std::string(rec.record) + ".atr"), &all, &error)) << error;
        // Other annotations are dropped first, so that neighbouring entries are successive beats
        // and their distance is an RR interval.
        std::vector<wfdb::Annotation> beats;
        for (const auto& a : all)
            if (wfdb::IsBeatCode(a.code))
                beats.push_back(a);
        Window items;
        std::vector<Window> windows;
        // Item 0 is beat k - 6 and its interval needs beat k - 7; item 26 is beat k + 20. Adding
        // 20 on the left avoids an unsigned wrap for short records.
        for (std::size_t k = 7; k + 20 < beats.size(); ++k) {
            if (beats[k].code != wfdb::kPvc)
                continue;
            Window w(kHrtWindow);
            for (int i = 0; i < kHrtWindow; ++i) {
                const auto& b = beats[k - 6 + i];
                const auto& before = beats[k - 7 + i];
                w[i].RPos = static_cast<int32_t>(b.sample);
                // Samples become rounded milliseconds: at 360 Hz a distance of 300 samples gives
                // 833 ms. RPos stays in samples.
                w[i].RRms = static_cast<int16_t>(std::lround((b.sample - before.sample) * 1000.0 / header.frequency));
                w[i].BeatType = TypeOf(b.code);
            }
            windows.push_back(w);
            items.insert(items.end(), w.begin(), w.end());
        }
        const HolterRun run = Holter(items);
        int expected = 0;
        for (const Window& w : windows) {
            if (!Clean(w))
                continue;
            // Clean windows are paired with accepted ones in order, so expected is also the index
            // into the output arrays; stopping here keeps it within the accepted entries.
            ASSERT_LT(expected, run.accepted);
            EXPECT_EQ(run.pos[expected], w[6].RPos);
            EXPECT_NEAR(run.to[expected], Onset(w), 1e-4);
            EXPECT_NEAR(run.slopes[expected].TS, SteepestSlope(w), 1e-3);
            std::cout << "HRT " << rec.record << ": premature beat at sample " << w[6].RPos << ", TO "
                      << run.to[expected] << " %, TS " << run.slopes[expected].TS << " ms/beat from item "
                      << run.slopes[expected].StartIndex << '\n';
            ++expected;
        }
        // Catches windows accepted beyond the clean ones, which the loop cannot see. The fixed
        // count per record then guards the recomputation itself.
        EXPECT_EQ(run.accepted, expected);
        EXPECT_EQ(expected, rec.clean) << windows.size() << " windows";
    }
}

}  // namespace
