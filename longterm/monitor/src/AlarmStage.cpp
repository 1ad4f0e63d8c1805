// The monitor's rhythm stage: heart rate from the accepted RR intervals of the 12 newest beats,
// ventricular beats a minute, and the rhythm and event alarm words.
#include "AlarmStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace watch {

void AlarmStage::Start(int rate)
{
    for (BeatRecord& b : hist_) b = BeatRecord{};
    count_ = entered_ = run_ = prevR_ = irregularCount_ = countA_ = countB_ = 0;
    extremeSlowCount_ = 0;
    standingFirst_ = 0;
    pauseHold_ = 0;
    pauseStanding_ = false;
    irregularSum_ = 0;
    // The minute ring is sized from the rate, so no rate can overrun it.
    minute_.assign(static_cast<std::size_t>(60) * std::max(rate, 1), 0);
    minutePos_ = 0;
    ClearMinute();
    rrMinute_ = 0;
    std::memset(recentCounts_, 0, sizeof recentCounts_);
    vpm_ = 0;
}

// Marks and counts must be cleared together, or marks leaving the ring later would drive the
// counts below zero. The write position can stay, since an empty ring may be entered at any slot.
void AlarmStage::ClearMinute()
{
    std::fill(minute_.begin(), minute_.end(), 0);
    minuteCount_ = 0;
    std::memset(templateCount_, 0, sizeof templateCount_);
    minuteTemplates_ = 0;
}

// Forgets the beats but keeps the minute ring and entered_. With prevR_ at 0, the mean RR, and so
// the heart rate, stays 0 until five RR intervals are accepted again.
void AlarmStage::ClearRhythmHistory()
{
    for (BeatRecord& b : hist_) b = BeatRecord{};
    count_ = 0;
    prevR_ = 0;
    run_ = 0;
}

// Returns the mean RR in samples, or a negative value for an irregular stretch. An RR must lie
// strictly between lo and hi: at 500 Hz with limits of 300 and 30 a minute that is 75 to 1025
// samples, the rate limits widened by 0.05 s.
int AlarmStage::MeanRr(int rate, int maxHr, int minHr)
{
    const int M = 60 * rate;
    const int lo = M / std::max(maxHr, 1) - static_cast<int>(0.05 * rate);
    const int hi = M / std::max(minHr, 1) + static_cast<int>(0.05 * rate);
    // Beats not yet held read as 0, so the loops can run over 12 beats from the start.
    auto field = [&](int k, int word) { return k < count_ ? hist_[k].w[word] : 0; };
    int s = 0, r = 0;
    int hs[12];
    for (int k = 0; k < 12; ++k) {
        const int h = field(k, 3), w = field(k, 4), nh = field(k, 5), nw = field(k, 6);
        hs[k] = h;
        if ((nh < h && nh > 0 && w > 60) || (2 * nh < h && nh > 0))
            ++s;
        else if (nw > 0 && nw < w)
            ++r;
    }
    if (r + s >= 7) {
        irregularCount_ = std::min(irregularCount_ + 1, 9);
        // The extra 1 keeps the result negative even when prevR_ is 0; Process undoes it with -R -
        // 1.
        return -prevR_ - 1;  // marks "irregular"; the caller keeps prevR_
    }
    irregularCount_ = 0;
    std::sort(hs, hs + 12);
    // hs[7] is the eighth smallest of the 12 values, so a few large ones cannot raise the limit.
    const int L = std::max(static_cast<int>(1.3 * hs[7]), static_cast<int>(0.8 * field(0, 5)));
    int accepted[12];
    int n = 0;
    for (int k = 0; k < 12; ++k) {
        // An RR spans two beats, so the older neighbour k + 1 must pass the same tests as beat k.
        const int h0 = field(k, 3), h1 = field(k + 1, 3), nh = field(k, 5);
        const int w0 = field(k, 4), w1 = field(k + 1, 4), rr = field(k, 0);
        if (h0 >= L || h1 >= L || rr <= lo || rr >= hi) continue;
        const bool quiet = h0 < nh && h1 < nh;
        const bool smooth = h0 < 2 * nh && h1 < 2 * nh && w0 < 60 && w1 < 60;
        if (quiet || smooth) accepted[n++] = rr;
    }
    if (n == 12) {
        const double limit = 1.2 * rate;  // 1.2 s, not cut to whole samples
        if (accepted[0] < limit || accepted[1] < limit || accepted[2] < limit) {
            int64_t sum8 = 0, sum4 = 0;
            for (int i = 0; i < 8; ++i) sum8 += accepted[i];
            for (int i = 8; i < 12; ++i) sum4 += accepted[i];
            const double mean8 = sum8 / 8.0;
            // When the four older intervals are much longer, the rate has risen and they are
            // dropped. Eight of 400 and four of 600 give 400, as 600 exceeds 520; with four of 500
            // all twelve count and give 433.
            if (sum4 / 4.0 > 1.3 * mean8) return static_cast<int>(sum8 / 8);
            return static_cast<int>((sum8 + sum4) / 12);
        }
        // The three newest are all 1.2 s or longer: at such a slow rate four beats already cover
        // enough time.
        return (accepted[0] + accepted[1] + accepted[2] + accepted[3]) / 4;
    }
    if (n >= 5) {
        int64_t sum = 0;
        for (int i = 0; i < n; ++i) sum += accepted[i];
        return static_cast<int>(sum / n);
    }
    // Fewer than five usable intervals leave the previous mean standing.
    return prevR_;
}

// Chooses the first word for a new beat from the mean RR W. Ventricular runs return at once;
// pattern and rate bits may combine; irregular rhythm is tried when none is set, and the last step
// yields 0x80000000 or 1. The limits are turned into RR samples, so a faster rhythm means a
// smaller number: 100 a minute at 500 Hz is 300.
uint32_t AlarmStage::FirstWord(int rate, const SArrhythmiaThresholds& t, int W)
{
    const int M = 60 * rate;
    const int V = M / std::max(t.VtRate, 1);
    const int E = M / std::max(t.SlowVentricularRate, 1);
    const int F = M / std::max(t.TachyRate, 1);
    const int S = M / std::max(t.BradyRate, 1);
    const bool newestV = Ventricular(0);
    auto ventricularMean = [&](int n) {
        int64_t sum = 0;
        for (int k = 0; k < n; ++k)
            if (Ventricular(k)) sum += Rr(k);
        return n > 0 ? sum / n : 0;
    };
    if (Rr(0) != 0 && Rr(1) != 0) {
        // 1. Ventricular tachycardia and fast runs.
        countA_ = newestV ? countA_ + 1 : 0;
        const int n = std::min(countA_, 9);
        const int64_t mean = ventricularMean(n);
        if (countA_ >= t.VtBeats) {
            // Held at the threshold, so a continuing run keeps qualifying without the count
            // growing.
            countA_ = t.VtBeats;
            if (mean < V) return 0x80000;
        } else if (countA_ >= 3 && mean < V) {
            return 0x100000;
        }
        // 2. Slow ventricular runs and ventricular rhythm (two evaluations).
        const int64_t meanB = ventricularMean(std::min(t.VtBeats, 9));
        for (int evaluation = 0; evaluation < 2; ++evaluation) {
            // The count rises twice per ventricular beat. With RunBeats at 4, the second beat
            // reaches 4 in the second evaluation, where 0x800000 is possible; 0x40000 needs the
            // first evaluation, so it comes with the third beat at the earliest.
            countB_ = newestV ? countB_ + 1 : 0;
            if (countB_ < t.RunBeats) continue;
            countB_ = t.RunBeats;
            if (meanB > E) {
                if (evaluation == 0) return 0x40000;
            } else if (meanB >= V && evaluation == 1) {
                return 0x800000;
            }
        }
    }
    uint32_t word = 0;
    auto codes = [&](std::initializer_list<int> v, std::initializer_list<int> n) {
        for (int k : v)
            if (Code(k) != 5) return false;
        for (int k : n)
            if (Code(k) != 1) return false;
        return true;
    };
    // Both phases are tested, so the pattern holds whether the newest beat is the ventricular or
    // the normal one.
    const bool bigeminy = codes({0, 2, 4}, {1, 3, 5}) || codes({1, 3, 5}, {0, 2, 4});
    if (bigeminy) word |= 0x400000;
    const bool trigeminy = !bigeminy && (codes({2, 5, 8}, {0, 1, 3, 4, 6, 7}) || codes({1, 4, 7}, {0, 2, 3, 5, 6, 8}) ||
                                         codes({0, 3, 6}, {1, 2, 4, 5, 7, 8}));
    if (trigeminy) word |= 0x200000;
    int vIn5 = 0, vIn8 = 0;
    for (int k = 0; k < 8; ++k)
        if (Code(k) == 5) (k < 5 ? ++vIn5, ++vIn8 : ++vIn8);
    if (Rr(0) != 0 && vIn5 < 4) {
        if (W > S)
            word |= 0x20000000;
        else if (W < F)
            word |= 0x40000000;
    }
    if (word == 0) {
        // 6. Irregular rhythm.
        int64_t sq = 0;
        int terms = 0;
        for (int k = 0; k < 8; ++k)
            if (Code(k) == 1 && Code(k + 1) == 1) {
                const int64_t d = Rr(k + 1) - W;
                sq += d * d;
                ++terms;
            }
        const int rms = terms > 0 ? static_cast<int>(std::sqrt(static_cast<double>(sq) / terms)) : 0;
        // The spread is compared in samples, whatever the rate. It must persist until the RR
        // intervals add up to 16 s, which is 20 beats of 400 samples at 500 Hz; one steadier beat
        // reaching this test starts the sum again.
        if (rms >= 36) {
            irregularSum_ += Rr(0);
            if (irregularSum_ >= 16LL * rate) word |= 0x10000000;
        } else {
            irregularSum_ = 0;
        }
    }
    if (word == 0) {
        // standingFirst_ still holds the previous word here. A trigeminy leaves two or three
        // ventricular beats among the newest eight, so after one the stricter limit delays
        // 0x80000000 until they have moved out.
        const int vLimit = (standingFirst_ & 0x200000) ? 1 : 3;
        word = (Rr(0) != 0 && vIn8 <= vLimit && F <= W && W <= S) ? 0x80000000u : 1u;
    }
    return word;
}

// Builds the second word; Process calls it between beats too, whenever a mean RR exists. The early
// returns are in order of precedence, and each carries the long-RR bit 128 along.
uint32_t AlarmStage::SecondWord(int rate, const SArrhythmiaThresholds& t, int W, int eventMark, int sinceBeat)
{
    const int P4 = static_cast<int>(rate * t.PauseSeconds);
    const int P2 = static_cast<int>(rate * t.Pause2Seconds);
    const uint32_t longRr = (P2 < Rr(0) && Rr(0) < P4) ? 128u : 0u;
    // Whole-number division cuts the rate, while Process rounds it: W of 397 at 500 Hz gives 75
    // here and 76 there.
    const int hr = W > 0 ? 60 * rate / W : 0;
    if (hr > t.ExtremeTachyRate) return 0x10 | longRr;
    if (hr < t.AsystoleRate) {
        if (++extremeSlowCount_ >= 2) {
            extremeSlowCount_ = 0;
            return 0x8 | longRr;
        }
    }
    if (eventMark == 1 && sinceBeat < P4) return longRr;
    if (Ventricular(0) && Ventricular(1) && Ventricular(2)) return 0x80000000u | longRr;
    uint32_t word = longRr;
    // A pair is recognised once a normal beat follows it, so it sits at positions 2 and 3 with
    // normal beats on both sides.
    if (Code(1) == 1 && Ventricular(2) && Ventricular(3) && Code(4) == 1) word |= 0x40000000;
    if (Ventricular(3)) {
        int sorted[5];
        for (int k = 0; k < 5; ++k) sorted[k] = Rr(k);
        std::sort(sorted, sorted + 5);
        // An early beat followed by a long gap: with W at 400, Rr(3) may be at most 168 and Rr(2)
        // must be at least 500. sorted[3] is the second longest of the five intervals.
        if (sorted[3] >= static_cast<int>(0.6 * rate) && W > rate / 10 && W < 5 * rate && Rr(3) <= 0.42 * W &&
            Rr(2) >= 1.25 * W && Rr(2) < P4)
            word |= 0x20000000;
    }
    // Multiform ventricular beats: two ventricular beats of the last minute from different templates.
    if (Ventricular(0) && minuteTemplates_ >= 2) word |= 0x8000000;
    if ((word & ~longRr) == 0) {
        int v = 0;
        for (int k = 1; k <= 6; ++k)
            if (Ventricular(k)) ++v;
        // A lone ventricular beat is reported when it reaches position 3, with its neighbours at
        // 1, 2, 4, 5 and 6 not ventricular and no other bit but 128 set.
        if (v == 1 && Ventricular(3)) word |= 0x4000000;
    }
    // Frequent ventricular beats, judged at the end of each minute of RR.
    const int64_t M = 60LL * rate;
    if (rrMinute_ >= M) {
        // Subtracting keeps the remainder for the next minute: 30150 samples at 500 Hz leave 150.
        // The early returns above skip this test, so the sum waits for a later call.
        rrMinute_ -= M;
        if (vpm_ >= t.FrequentVentricular) word |= 0x10000000;
    }
    // Long RR against the mean, unless the previous beat was ventricular (a compensatory pause).
    if (!Ventricular(1)) {
        // With W at 400 and 500 Hz the limit is 700 samples; at W of 300 or less it is a fixed
        // second.
        const bool longer = W > static_cast<int>(0.6 * rate) ? Rr(0) > 2 * W - W / 4 : Rr(0) > rate;
        if (longer) word |= 0x20;
    }
    return word;
}

// Takes one record per sample. The minute ring moves on every call, the beat history and the first
// word change with beats, and asystole and learning return early without the later steps.
StageOutput AlarmStage::Process(const BeatRecord& r, const SArrhythmiaThresholds& t, bool start, int pauseOption)
{
    StageOutput out;
    const int rate = std::max(r.w[16], 1);
    // A changed rate no longer fits the ring's size and restarts the whole stage.
    if (start || minute_.size() != static_cast<std::size_t>(60) * rate) Start(rate);
    const bool beat = r.w[12] == 1;

    // The minute ring of ventricular-beat marks with their templates.
    if (const uint8_t leaving = minute_[minutePos_]; leaving != 0) {
        --minuteCount_;
        if (--templateCount_[leaving] == 0) --minuteTemplates_;
    }
    const uint8_t entering =
        (beat && r.w[1] == 5) ? static_cast<uint8_t>(std::clamp(r.w[9] + 2, 1, 255)) : static_cast<uint8_t>(0);
    minute_[minutePos_] = entering;
    if (entering != 0) {
        ++minuteCount_;
        if (templateCount_[entering]++ == 0) ++minuteTemplates_;
    }
    if (++minutePos_ == static_cast<int>(minute_.size())) minutePos_ = 0;

    if (beat) {
        for (int k = 14; k > 0; --k) hist_[k] = hist_[k - 1];
        hist_[0] = r;
        count_ = std::min(count_ + 1, 15);
        if (++entered_ == 2) {
            // The second beat after a start gets no usable RR: the zero keeps it out of the mean,
            // the minute sum and the tests that require Rr(0).
            hist_[0].w[0] = 0;
            hist_[0].w[1] = 13;
        }
        run_ = r.w[1] == 5 ? std::min(run_ + 1, 99) : 0;
        rrMinute_ += hist_[0].w[0];
        for (int i = 3; i > 0; --i) recentCounts_[i] = recentCounts_[i - 1];
        recentCounts_[0] = minuteCount_;
        // The mean of the four newest counts (those not yet filled since the start count 0).
        const int mean = (recentCounts_[0] + recentCounts_[1] + recentCounts_[2] + recentCounts_[3]) / 4;
        // A sudden rise is shown at once: counts 8, 2, 1, 1 average 3, below 6, so 8 is reported.
        // Counts 5, 4, 4, 3 give their mean, 4.
        vpm_ = mean < minuteCount_ - 2 ? minuteCount_ : mean;
    }
    out.ventricularPerMinute = vpm_;

    const int P4 = static_cast<int>(rate * t.PauseSeconds);
    if (r.w[17] > P4 + rate / 100 && r.w[18] == 0) {
        ClearRhythmHistory();
        standingFirst_ = kRhythmAsystole;
        out.first = kRhythmAsystole;
        return out;
    }
    const int maxHr = r.w[7], minHr = r.w[8];
    const bool learning = count_ > 0 && hist_[0].w[1] == 30;
    if (learning) {
        // Code 30 on the newest beat turns all held beats into normal ones, so what was recorded
        // during learning cannot raise ventricular alarms.
        for (int k = 0; k < count_; ++k) {
            hist_[k].w[1] = 1;
            hist_[k].w[11] = 0;
        }
        ClearMinute();
    }
    int R = MeanRr(rate, maxHr, minHr);
    if (R < 0) {
        out.irregular = 1;
        R = -R - 1;
    }
    prevR_ = R;
    int hr = R > 0 ? static_cast<int>(std::lround(60.0 * rate / R)) : 0;
    if (learning) {
        // While learning, a rate more than 2 outside the limits is reported as 0 instead of being
        // clamped.
        if (hr < minHr - 2 || hr > maxHr + 2) hr = 0;
        out.heartRate = hr;
        return out;
    }
    if (hr > maxHr) hr = maxHr;
    // Rates up to 5 below the minimum pass unchanged: with minHr at 30, 27 stays 27 but 24 becomes
    // 30.
    if (hr > 0 && hr < minHr - 5) hr = minHr;
    out.heartRate = hr;
    if (pauseHold_ > 0) --pauseHold_;
    if (R > 0) {
        // Pause mark: an event mark within P4 of the last beat makes the first word 128 at once;
        // it stands for a second whatever beats come, and then until the next beat.
        if (pauseOption == 1 && r.w[11] == 1 && r.w[17] < P4) {
            standingFirst_ = 128;
            pauseHold_ = rate;
            pauseStanding_ = true;
        } else if (beat && !(pauseStanding_ && pauseHold_ > 0)) {
            pauseStanding_ = false;
            standingFirst_ = FirstWord(rate, t, R);
        }
        out.first = standingFirst_;
        // Called even when the word is dropped below, because it advances the slow-rate count and
        // the minute sum.
        out.second = SecondWord(rate, t, R, r.w[11], r.w[17]);
        if (out.first == 128 && out.second != 0x4000 && out.second != 0x8000) out.second = 0;
    }
    // Nine irregular results in a row from MeanRr override both words and the rate; a single
    // regular one resets the count.
    if (irregularCount_ > 8) {
        out.first = kRhythmIrregularCount;
        out.second = 0;
        out.heartRate = 9999;
    }
    return out;
}

}  // namespace watch
