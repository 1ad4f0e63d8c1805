/*
 * Finds beats by comparing a slope signal summed over three leads with an adaptive threshold. Run
 * builds the slope signal, takes start values from it, computes the integrating threshold and then
 * walks through the samples; the order matters, as later steps read what earlier ones stored. The
 * walk first learns amplitudes over about four seconds, then restarts once from sample 0 and
 * numbers the beats anew. Beat k has its trigger point in d_[k] and its refined position in
 * positions_[k], with t_ as the latest k.
 */
#include "ThreeLeadDetector.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace hfecg {

// At 250 Hz s is 256 and k is 1024, so k / 1024 is 1. ms350Rounded is (256 * 350 + 512) >> 10 =
// 88, which is 87.5 rounded up.
DetectorConstants ConstantsFor(int rate)
{
    DetectorConstants c;
    c.s = rate * 1024 / 1000;
    c.k = rate > 0 ? static_cast<int16_t>(256000 / rate) : 0;
    c.width = 4 * c.Ms(10);
    c.peakOffset = c.Ms(8);
    c.ms5 = c.Ms(5);
    c.ms50 = c.Ms(50);
    c.ms100 = c.Ms(100);
    c.ms200 = c.Ms(200);
    c.ms300 = c.Ms(300);
    c.ms350 = c.Ms(350);
    c.ms1200 = c.Ms(1200);
    c.ms350Rounded = (c.s * 350 + 512) >> 10;
    return c;
}

namespace {

// One detection run. Positions, lengths and amplitudes are held in 32 bits: the lists grow with
// the input instead of stopping at a fixed count.
class Detector {
public:
    Detector(const int16_t* x1, const int16_t* x2, const int16_t* x3, int n, int rate)
        : leads_{x1, x2, x3}, n_(n), rate_(rate), c_(ConstantsFor(rate))
    {
        length_ = n - c_.ms5;
        if (length_ % 2 != 0) --length_;
        length_ = std::max(length_, 0);
        y_.assign(static_cast<std::size_t>(std::max(n, length_) + 2), 0);
        f_.assign(y_.size(), 0.0f);
    }

    std::vector<int32_t> Run()
    {
        SlopeSignal();
        StartValues();
        IntegratingThreshold();
        MainLoop();
        // The restart leaves old positions in place to be overwritten; the resize drops those
        // beyond the last beat of the final pass.
        positions_.resize(static_cast<std::size_t>(t_) + 1);
        positions_[0] = 0;
        return positions_;
    }

private:
    // Reads outside the arrays give 0, so loops over fixed times such as five seconds also work on
    // shorter records.
    int Y(int i) const { return i >= 0 && i < static_cast<int>(y_.size()) ? y_[static_cast<std::size_t>(i)] : 0; }
    float F(int i) const { return i >= 0 && i < static_cast<int>(f_.size()) ? f_[static_cast<std::size_t>(i)] : 0.0f; }
    int Sample(int lead, int i) const { return i >= 0 && i < n_ ? leads_[lead][i] : 0; }

    // Z[i] = sum over the leads of |x[i + 2] - x[i - 2]| (0 where a sample lies outside the
    // leads); Y[i] = the mean of Z[i - w/2 .. i + w/2 - 1], integer division.
    void SlopeSignal()
    {
        std::vector<int> z(y_.size(), 0);
        for (int i = std::max(n_ - length_, 0); i <= length_ - 1; ++i) {
            if (i - 2 < 0 || i + 2 >= n_) continue;
            int sum = 0;
            for (int lead = 0; lead < 3; ++lead) sum += std::abs(Sample(lead, i + 2) - Sample(lead, i - 2));
            z[static_cast<std::size_t>(i)] = sum;
        }
        const int half = c_.width / 2;
        if (c_.width <= 0) return;
        int64_t window = 0;
        // Preloads all but the last value of the first window. With width 8 the main loop starts
        // at i = 4, adds z[7] to z[0 .. 6], divides, then drops z[0].
        for (int j = 0; j < c_.width - 1 && j < static_cast<int>(z.size()); ++j) window += z[static_cast<std::size_t>(j)];
        for (int i = half; i <= length_ - half - 1; ++i) {
            window += z[static_cast<std::size_t>(i + half - 1)];
            y_[static_cast<std::size_t>(i)] = static_cast<int>(window / c_.width);
            window -= z[static_cast<std::size_t>(i - half)];
        }
    }

    void StartValues()
    {
        int ymax = 0;
        for (int i = 0; i < 5 * rate_; ++i) ymax = std::max(ymax, Y(i));
        // A largest slope of 1000 sets the level to 600, and the first sample above 360 becomes
        // d_[1], the seed from which the walk starts.
        m_ = static_cast<float>(ymax) * 6.0f / 10.0f;
        amplitudes_.fill(static_cast<int>(m_));
        r_ = 0.0f;
        int64_t sum = 0;
        for (int i = 0; i < c_.ms350; ++i) sum += Y(i);
        f0_ = c_.ms350 > 0 ? static_cast<float>(sum) / static_cast<float>(c_.ms350) : 0.0f;
        t_ = 1;
        d_.assign(2, 0);
        positions_.assign(2, 0);
        for (int i = 0; i < 5 * rate_; ++i) {
            if (static_cast<float>(Y(i)) > 0.6f * m_) {
                d_[1] = i;
                break;
            }
        }
    }

    static int WindowMax(const std::vector<int>& y, int from, int to)
    {
        int best = 0;
        for (int j = std::max(from, 0); j <= to; ++j) best = std::max(best, y[static_cast<std::size_t>(j)]);
        return best;
    }

    void IntegratingThreshold()
    {
        float f = f0_, fmax = f0_, fmin = f0_;
        // Recent activity raises the threshold, and the same activity lowers it again once it
        // reaches the window 300 to 350 ms back. Samples before ms350 keep 0.
        for (int i = c_.ms350; i <= length_ - 1; ++i) {
            const int a = WindowMax(y_, i - c_.ms50, i);
            const int b = WindowMax(y_, i - c_.ms350, i - c_.ms300);
            // Divided in single precision: whole-number steps would truncate every small
            // difference toward zero and let the threshold drift over a long record.
            f += static_cast<float>(a - b) / 150.0f;
            f_[static_cast<std::size_t>(i)] = f;
            fmax = std::max(fmax, f);
            fmin = std::min(fmin, f);
        }
        // Centring on the midrange makes f_ a correction around zero that Combined adds to the
        // level m_.
        const float middle = (fmax + fmin) / 2.0f;
        for (int i = c_.ms350; i <= length_ - 1; ++i) f_[static_cast<std::size_t>(i)] -= middle;
    }

    float Combined(int i) const { return static_cast<float>(c_.k) * F(i) / 1024.0f + m_ + r_; }

    // Grows the list on demand, so a reference from an earlier call must not be kept across a call
    // with a larger k.
    int& D(int k)
    {
        if (static_cast<int>(d_.size()) <= k) d_.resize(static_cast<std::size_t>(k) + 1, 0);
        return d_[static_cast<std::size_t>(k)];
    }
    int& Position(int k)
    {
        if (static_cast<int>(positions_.size()) <= k) positions_.resize(static_cast<std::size_t>(k) + 1, 0);
        return positions_[static_cast<std::size_t>(k)];
    }
    int Interval(int k) const
    {
        return k >= 1 && k < static_cast<int>(intervals_.size()) ? intervals_[static_cast<std::size_t>(k)] : 0;
    }

    // The mean of the last five intervals (the first interval standing in for missing ones).
    void MeanInterval()
    {
        intervals_.assign(static_cast<std::size_t>(t_) + 1, 0);
        for (int k = 1; k <= t_ - 1; ++k) intervals_[static_cast<std::size_t>(k)] = D(k + 1) - D(k) + 1;
        int sum = 0;
        if (t_ >= 7) {
            for (int k = t_ - 5; k <= t_ - 1; ++k) sum += Interval(k);
        } else {
            // The weights add up to five: with t_ = 3 and intervals 200 and 210 the sum is 4 * 200
            // + 210 = 1010 and the rounded mean 202.
            sum = (7 - t_) * Interval(1);
            for (int k = 2; k <= t_ - 1; ++k) sum += Interval(k);
        }
        e_ = (sum + 2) / 5;
        eAt_ = t_;
    }

    // The last level crossing below the slope maximum q (value u) that is preceded by samples
    // below the level summing to exactly nine; 0 when none.
    int RefineWith(int q, int u, int divisor) const
    {
        const int level = u / divisor;
        // The search covers at most 36 samples before q. With u = 800 the level is 200 for divisor
        // 4 and 266 for divisor 3.
        const int bound = q < 48 ? 10 : q - 37;
        int below = 0;
        for (int j = q - 1; j > bound; --j) {
            if (!(Y(j) <= level && level < Y(j + 1))) continue;
            for (int b = j - 1; b >= j - 9; --b) below += Y(b) < level;
            if (below == 9) return j;
        }
        return 0;
    }
    int Refine(int q, int u, int fallback) const
    {
        int at = RefineWith(q, u, 4);
        if (at == 0) at = RefineWith(q, u, 3);
        return at >= 1 ? at : fallback;
    }

    // The largest Y in [from, to) and its first position (from, 0 when the range is empty).
    std::pair<int, int> LargestIn(int from, int to) const
    {
        int q = from, u = 0;
        for (int j = from; j < to; ++j) {
            if (Y(j) > u) {
                u = Y(j);
                q = j;
            }
        }
        return {q, u};
    }

    bool LeadPeaksAt(int lead, int p) const
    {
        const int64_t here = Sample(lead, p);
        // A positive product means the sample lies above both neighbours or below both, so peaks
        // of either polarity count. Differences of 2 and 2 give 4 and are too small.
        return (here - Sample(lead, p - c_.peakOffset)) * (here - Sample(lead, p + c_.peakOffset)) > 4;
    }

    // A beat missed inside a doubled interval: the first point between the last two beats where
    // two leads peak and the slope exceeds a fifteenth of the summed amplitudes.
    void SearchBack()
    {
        searchedAt_ = t_;
        const float e = static_cast<float>(e_);
        // Intervals 200, 200, 200, 200 and 400 give e_ = 240: the previous interval exceeds 0.66 *
        // e_ and the last differs from 480 by 80, below 120, so the gap is searched.
        if (!(e - static_cast<float>(Interval(t_ - 2)) < 0.34f * e && std::abs(Interval(t_ - 1) - 2 * e_) < e_ / 2))
            return;
        const int level = std::accumulate(amplitudes_.begin(), amplitudes_.end(), 0) / 15;
        const int last = D(t_) - c_.ms200;
        for (int p = D(t_ - 1) + c_.ms200; p <= last; ++p) {
            if (p < 0 || p >= n_) continue;
            const int peaks = LeadPeaksAt(0, p) + LeadPeaksAt(1, p) + LeadPeaksAt(2, p);
            if (peaks < 2 || Y(p) <= level) continue;
            const auto [q, u] = LargestIn(p, std::min(last, p + c_.ms200));
            ++t_;
            // The latest beat moves up one entry and the found one takes its place, which keeps d_
            // ascending. The new t_ makes the mean interval and this search run again.
            D(t_) = D(t_ - 1);
            Position(t_) = Position(t_ - 1);
            D(t_ - 1) = p;
            Position(t_ - 1) = Refine(q, u, p);
            return;
        }
    }

    // Returns the index the loop continues from.
    int Detect(int i)
    {
        ++t_;
        D(t_) = i;
        Position(t_) = i;
        int end = i + c_.ms200 <= length_ ? i + c_.ms200 : length_ - 1;
        // A detection on the last sample of a short signal still moves the loop on.
        if (end <= i) end = i + 1;
        const auto [q, u] = LargestIn(i, end);
        Position(t_) = Refine(q, u, i);
        int a = 3 * u / 5;
        // Limits a sudden large beat: with 600 as the latest amplitude, u = 2000 gives 1200, above
        // 900, so 660 is stored.
        if (a > amplitudes_[4] * 15 / 10) a = amplitudes_[4] * 11 / 10;
        std::rotate(amplitudes_.begin(), amplitudes_.begin() + 1, amplitudes_.end());
        amplitudes_[4] = a;
        m_ = static_cast<float>(std::accumulate(amplitudes_.begin(), amplitudes_.end(), 0)) / 5.0f;
        r_ = 0.0f;
        detected_ = true;
        return end;
    }

    void Restart()
    {
        const int used = t_ < 5 ? t_ : 5;
        if (used > 0)
            m_ = static_cast<float>(std::accumulate(amplitudes_.begin(), amplitudes_.begin() + used, 0)) /
                 static_cast<float>(used);
        r_ = 0.0f;
        t_ = 0;
        std::fill(d_.begin(), d_.end(), 0);
        intervals_.clear();
        // t_ runs through the same values again, so without resetting both markers a mean or
        // search of the first pass would be taken as current.
        eAt_ = -1;
        searchedAt_ = -1;
        restarted_ = true;
    }

    void MainLoop()
    {
        int i = D(1) + 5 * c_.width;
        while (i < length_) {
            // From 200 to 1200 ms after a detection the level decays; at 250 Hz one second leaves
            // about 0.67 of it.
            if (D(t_) + c_.ms200 - 1 <= i && i <= D(t_) + c_.ms1200) m_ -= 0.4f * (m_ / static_cast<float>(rate_));
            if (i >= c_.ms350Rounded && detected_) {  // the blanking after a detection
                detected_ = false;
                i = D(t_) + c_.ms200;
                continue;
            }
            if (t_ > 1) {
                if (t_ != eAt_) MeanInterval();
                const int since = i - D(t_);
                // As the next beat comes due, between two thirds and the whole of the mean
                // interval, the threshold sinks step by step; a detection sets r_ back to 0.
                if (2 * e_ / 3 < since && since <= e_) r_ -= 2.0f * (m_ / static_cast<float>(rate_)) / 7.0f;
                if (searchedAt_ != t_) SearchBack();
            }
            const float threshold = Combined(i);
            const bool spaced = t_ == 0 || i - Position(t_) > c_.ms100;
            if (static_cast<float>(Y(i)) >= threshold && static_cast<float>(Y(i + 1)) >= threshold && spaced) {
                i = Detect(i);
                continue;
            }
            detected_ = false;
            ++i;
            // Happens once; without restarted_ the walk would keep returning to sample 0.
            if (!restarted_ && i >= 4 * rate_) {
                Restart();
                i = 0;
            }
        }
    }

    std::array<const int16_t*, 3> leads_;
    int n_;
    int rate_;
    DetectorConstants c_;
    int length_ = 0;
    std::vector<int> y_;      // the slope signal
    std::vector<float> f_;    // the integrating threshold per sample
    std::vector<int> d_;      // detection points, d_[0] = 0
    std::vector<int32_t> positions_;
    std::vector<int> intervals_;
    std::array<int, 5> amplitudes_{};
    float m_ = 0.0f, r_ = 0.0f, f0_ = 0.0f;
    int t_ = 0;
    int e_ = 0;
    int eAt_ = -1;
    int searchedAt_ = -1;
    bool detected_ = false;
    bool restarted_ = false;
};

}  // namespace

std::vector<int32_t> DetectThreeLeadBeats(const int16_t* x1, const int16_t* x2, const int16_t* x3, int n, int rate)
{
    // The lone 0 is the placeholder entry, which BeatPositions reads as no beats.
    if (x1 == nullptr || x2 == nullptr || x3 == nullptr || n <= 0 || rate <= 0) return {0};
    return Detector(x1, x2, x3, n, rate).Run();
}

}  // namespace hfecg
