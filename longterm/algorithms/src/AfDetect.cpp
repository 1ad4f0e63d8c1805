// Atrial fibrillation episodes from the irregularity of the RR intervals. Three passes over the
// beat list: an RR histogram over the first 190 beats, a symbolic-entropy test over the whole
// list with its decision 63 beats behind (smoothed reference), and the same entropy test with a
// direct reference over the last 210 beats. Episodes closer than a minute of RR are joined.
#include <VelmoraZip/RhythmEvents.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kMarkRing = 190;
constexpr int kHistBeats = 100;
constexpr int kMedianBeats = 17;
constexpr int kWordWindow = 127;
constexpr int kWordCodes = 2458;
constexpr int kAfDetectDelay = 63;

// T[c] = round(1e6 x (c / 127) x log127(127 / c)), the entropy contribution of a word seen c
// times in the 127-word window.
const std::array<int32_t, kWordWindow + 1>& EntropyTable()
{
    static const std::array<int32_t, kWordWindow + 1> table = [] {
        std::array<int32_t, kWordWindow + 1> t{};
        for (int c = 1; c <= kWordWindow; ++c) {
            const double p = c / 127.0;
            t[static_cast<std::size_t>(c)] =
                static_cast<int32_t>(std::lround(1000000.0 * p * (std::log(127.0 / c) / std::log(127.0))));
        }
        return t;
    }();
    return table;
}

// RR in milliseconds, trunc(RR x (1000 / rate)) in single precision; an interval beyond a day
// either way (no real one is) is held there, so the conversion stays in range.
int32_t RrMs(int32_t rr, float factor)
{
    const float ms = static_cast<float>(rr) * factor;
    return static_cast<int32_t>(std::clamp(ms, -86400000.0f, 86400000.0f));
}

// Rounded quotient, halves away from zero.
int64_t RoundDiv(int64_t a, int64_t b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

struct Thresholds {
    double entropy = 0.43;
    int bins = 8;
    double irregularity = 0.08;  // beat-level: successive RR change over the median RR
};

enum class Mode { Histogram, Direct, Delayed };

struct Detector {
    // Beat marks, newest 190.
    std::array<int8_t, kMarkRing> marks{};
    int marksHeld = 0;
    int marksPos = 0;  // next write
    // Histogram ring.
    std::array<int16_t, kHistBeats> bins{};
    std::array<int8_t, kHistBeats> kinds{};
    int binsHeld = 0;
    int binsPos = 0;
    // Running median.
    std::array<int32_t, kMedianBeats> rr{};
    int rrHeld = 0;
    int rrPos = 0;
    // Delayed reference: medians (16-sum), A (96 back for the smoother), RR 63 back.
    std::array<int32_t, 128> medians{};
    std::array<int64_t, 128> a{};
    std::array<int32_t, 128> rrDelay{};
    int64_t medianSum16 = 0;
    int64_t s1 = 0, s2 = 0;  // S(j-1), S(j-2)
    int64_t j = 0;           // beats of the phase
    // Symbols and words.
    std::array<int, 3> symbols{};
    int symbolsHeld = 0;
    std::array<int16_t, kWordWindow> words{};
    int wordsHeld = 0;
    int wordsPos = 0;
    std::array<int16_t, kWordCodes> counts{};
    int distinct = 0;
    int64_t entropySum = 0;

    void Reset() { *this = Detector{}; }

    void AddMark(int type, int32_t rrMs)
    {
        int8_t m = 0;
        // Unclassified beats (8) are QRS complexes of unknown shape: their RR counts like a
        // normal beat's, or noise in the shape would break an episode.
        if ((type == 0 || type == 2 || type == 8) && rrMs >= 241 && rrMs <= 2399)
            m = 1;
        else if (type == 4 || rrMs < 240 || rrMs > 2400)
            m = -1;
        marks[static_cast<std::size_t>(marksPos)] = m;
        marksPos = (marksPos + 1) % kMarkRing;
        marksHeld = std::min(marksHeld + 1, kMarkRing);
    }

    // Mark k in chronological order among the held marks (0 oldest).
    int Mark(int k) const
    {
        const int oldest = (marksPos - marksHeld + kMarkRing) % kMarkRing;
        return marks[static_cast<std::size_t>((oldest + k) % kMarkRing)];
    }

    bool Gate(Mode mode) const
    {
        if (mode == Mode::Histogram)
            return true;
        const int newest = Mark(marksHeld - 1);
        if (mode == Mode::Direct) {
            if (newest != 1 || marksHeld < 127)
                return false;
        } else {
            if (marksHeld < kMarkRing || Mark(marksHeld - 1 - kAfDetectDelay) != 1)
                return false;
        }
        int positive = 0, positiveOldest = 0, run = 0, longestRun = 0;
        for (int k = 0; k < marksHeld; ++k) {
            const int m = Mark(k);
            if (m == 1) {
                ++positive;
                if (k < 127)
                    ++positiveOldest;
            }
            run = m == -1 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
        if (positiveOldest < 89)
            return false;
        if (mode == Mode::Direct)
            return longestRun <= 12;
        return positive >= 115 && longestRun <= 18;
    }

    bool Histogram(int type, int prevType, int32_t rrMs, const Thresholds& th)
    {
        int bin;
        if (type == 4 || prevType == 4)
            bin = -1;
        else if (rrMs < 240)
            bin = 0;
        else if (rrMs < 2400)
            bin = (rrMs - 240) / 30 + 1;
        else
            bin = 73;
        bins[static_cast<std::size_t>(binsPos)] = static_cast<int16_t>(bin);
        kinds[static_cast<std::size_t>(binsPos)] = static_cast<int8_t>(type == 1 ? 1 : type == 2 ? 2 : 0);
        binsPos = (binsPos + 1) % kHistBeats;
        binsHeld = std::min(binsHeld + 1, kHistBeats);
        if (binsHeld < kHistBeats)
            return false;
        std::array<int, 74> hist{};
        int valid = 0, ventricular = 0;
        for (int k = 0; k < kHistBeats; ++k) {
            const int b = bins[static_cast<std::size_t>(k)];
            if (b < 0 || b > 73)
                continue;
            ++hist[static_cast<std::size_t>(b)];
            ++valid;
            if (kinds[static_cast<std::size_t>(k)] == 1)
                ++ventricular;
        }
        if (valid <= 50)
            return false;
        std::array<int, 74> order{};
        for (int b = 0; b < 74; ++b)
            order[static_cast<std::size_t>(b)] = b;
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return hist[static_cast<std::size_t>(x)] > hist[static_cast<std::size_t>(y)];
        });
        int taken = 0, cumulative = 0;
        while (taken < 74 && cumulative * 100 <= 85 * valid)
            cumulative += hist[static_cast<std::size_t>(order[static_cast<std::size_t>(taken++)])];
        int threshold = th.bins;
        if ((hist[0] + hist[73]) * 100 > 40 * cumulative)
            threshold = 5;
        return taken > threshold && ventricular * 100 <= 10 * valid;
    }

    int32_t Median()
    {
        if (rrHeld < kMedianBeats) {
            int64_t sum = 0;
            for (int k = 0; k < rrHeld; ++k)
                sum += rr[static_cast<std::size_t>(k)];
            return rrHeld ? static_cast<int32_t>(sum / rrHeld) : 0;
        }
        std::array<int32_t, kMedianBeats> sorted = rr;
        std::nth_element(sorted.begin(), sorted.begin() + kMedianBeats / 2, sorted.end());
        return sorted[kMedianBeats / 2];
    }

    static int Symbol(int64_t d, int64_t s)
    {
        const int64_t s4 = s / 4, s8 = s / 8, s16 = s / 16;
        const int64_t edges[9] = {-s4, -(s8 + s16), -s8, -s16, s16, s8, s8 + s16, s4, s4 + s16};
        for (int k = 0; k < 9; ++k)
            if (d < edges[k])
                return k;
        return 9;
    }

    // Adds a symbol; returns true once the word window is full (a value can be taken).
    bool AddSymbol(int symbol)
    {
        symbols[0] = symbols[1];
        symbols[1] = symbols[2];
        symbols[2] = symbol;
        if (++symbolsHeld < 3)
            return false;
        const auto& t = EntropyTable();
        const int word = symbols[0] * 256 + symbols[1] * 16 + symbols[2];
        auto enter = [&](int w, int delta) {
            int16_t& c = counts[static_cast<std::size_t>(w)];
            entropySum -= t[static_cast<std::size_t>(c)];
            if (c == 0 && delta > 0)
                ++distinct;
            c = static_cast<int16_t>(c + delta);
            if (c == 0)
                --distinct;
            entropySum += t[static_cast<std::size_t>(c)];
        };
        if (wordsHeld == kWordWindow)
            enter(words[static_cast<std::size_t>(wordsPos)], -1);
        else
            ++wordsHeld;
        words[static_cast<std::size_t>(wordsPos)] = static_cast<int16_t>(word);
        wordsPos = (wordsPos + 1) % kWordWindow;
        enter(word, +1);
        return wordsHeld == kWordWindow;
    }

    double Value() const { return distinct * static_cast<double>(entropySum) * 7.8125e-9; }

    bool Entropy(Mode mode, int32_t rrMs, const Thresholds& th)
    {
        rr[static_cast<std::size_t>(rrPos)] = rrMs;
        rrPos = (rrPos + 1) % kMedianBeats;
        rrHeld = std::min(rrHeld + 1, kMedianBeats);
        const int32_t m = Median();
        bool full = false;
        if (mode == Mode::Direct) {
            if (rrHeld >= kMedianBeats)
                full = AddSymbol(Symbol(static_cast<int64_t>(rrMs) - m, m));
        } else {
            const auto at = [](int64_t x) { return static_cast<std::size_t>(x & 127); };
            medianSum16 += m - medians[at(j - 16)];
            medians[at(j)] = m;
            const int64_t aj = RoundDiv(medianSum16, 16);
            a[at(j)] = aj;
            const auto aBack = [&](int64_t back) { return j - back >= 0 ? a[at(j - back)] : 0; };
            const int64_t s = 2 * s1 - s2 + aj - aBack(32) - aBack(64) + aBack(96);
            s2 = s1;
            s1 = s;
            const int64_t smoothed = RoundDiv(s, 2048);
            rrDelay[at(j)] = rrMs;
            if (j >= kAfDetectDelay) {
                const int64_t d = static_cast<int64_t>(rrDelay[at(j - kAfDetectDelay)]) - a[at(j - 47)];
                full = AddSymbol(Symbol(d, smoothed));
            }
            ++j;
        }
        return full && Value() > th.entropy && Gate(mode);
    }
};

// Beat-level irregularity, which bounds the episodes and finds short ones. Beat i counts as
// irregular when, over the RR intervals within 8 beats of it, the median successive RR change
// exceeds the threshold times the median RR, no more than a tenth of the beats are ventricular,
// and the intervals do not fall into two tight levels (a rhythm that alternates between a short
// and a long interval, as with block or pauses, is irregular but organised). Intervals shorter
// than 0.6 times the median (a missed or extra detection) are left out.
constexpr int kHalfWindow = 8;
constexpr int kMinRun = 10;        // irregular beats in a row that make an episode by themselves
constexpr int kMostVentricular = 15;  // percent of ventricular beats in the window, at most
constexpr double kWidening = 0.6;  // threshold factor of the beats that widen an episode
constexpr int kWideningBeats = 3;  // by at most this many beats at its end
constexpr double kEdgeChange = 1.5;  // an episode's edge beat changes its interval by 1.5 thresholds

// Sorted intervals fall into two levels: split at the widest gap, which is at least 15 % of the
// lower level, the levels (each group's median) at least 20 % apart, and four in five of the
// intervals within 10 % of their own level.
bool TwoLevels(const std::vector<int32_t>& v)
{
    const int m = static_cast<int>(v.size());
    int split = 1;
    for (int k = 2; k < m; ++k)
        if (v[static_cast<std::size_t>(k)] - v[static_cast<std::size_t>(k) - 1] >
            v[static_cast<std::size_t>(split)] - v[static_cast<std::size_t>(split) - 1])
            split = k;
    if (split < 2 || m - split < 2)
        return false;
    const int64_t low = v[static_cast<std::size_t>(split / 2)];
    const int64_t high = v[static_cast<std::size_t>(split + (m - split) / 2)];
    const int64_t gap = v[static_cast<std::size_t>(split)] - v[static_cast<std::size_t>(split) - 1];
    if (gap * 100 < 15 * low || high * 10 < low * 12)
        return false;
    int within = 0;
    for (int k = 0; k < m; ++k) {
        const int64_t level = k < split ? low : high;
        within += std::abs(v[static_cast<std::size_t>(k)] - level) * 100 <= 12 * level;
    }
    return within * 4 >= 3 * m;
}

// Per beat: 2 irregular, 1 irregular at the lower threshold only (it may widen an episode
// found at the full one), 0 regular or organised.
std::vector<uint8_t> IrregularBeats(const SRhythmBeat* beats, int n, float factor, double threshold)
{
    std::vector<int32_t> rr(static_cast<std::size_t>(n), 0);
    std::vector<uint8_t> usable(static_cast<std::size_t>(n), 0), ectopic(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        const int32_t t = beats[k].type;
        ectopic[static_cast<std::size_t>(k)] = t == 1 || t == 4;
        if (k == 0)
            continue;
        rr[static_cast<std::size_t>(k)] = RrMs(beats[k].rr, factor);
        const int32_t r = rr[static_cast<std::size_t>(k)];
        usable[static_cast<std::size_t>(k)] =
            !ectopic[static_cast<std::size_t>(k)] && !ectopic[static_cast<std::size_t>(k) - 1] && r >= 240 && r <= 2400;
    }
    std::vector<uint8_t> mask(static_cast<std::size_t>(n), 0), kept(2 * kHalfWindow + 1, 0);
    std::vector<int32_t> values, changes, periodicChanges;
    values.reserve(2 * kHalfWindow + 1);
    changes.reserve(2 * kHalfWindow + 1);
    for (int i = 1; i < n; ++i) {
        const int lo = std::max(1, i - kHalfWindow), hi = std::min(n - 1, i + kHalfWindow);
        int ventricular = 0;
        values.clear();
        for (int j = lo; j <= hi; ++j) {
            ventricular += ectopic[static_cast<std::size_t>(j)];
            if (usable[static_cast<std::size_t>(j)])
                values.push_back(rr[static_cast<std::size_t>(j)]);
        }
        if (ventricular * 100 > kMostVentricular * (hi - lo + 1) || values.size() < 9)
            continue;
        std::sort(values.begin(), values.end());
        const int32_t floor = static_cast<int32_t>(0.6 * values[values.size() / 2]);
        changes.clear();
        for (int j = lo; j <= hi; ++j) {
            kept[static_cast<std::size_t>(j - lo)] = usable[static_cast<std::size_t>(j)] && rr[static_cast<std::size_t>(j)] >= floor;
            if (j > lo && kept[static_cast<std::size_t>(j - lo)] && kept[static_cast<std::size_t>(j - lo) - 1])
                changes.push_back(std::abs(rr[static_cast<std::size_t>(j)] - rr[static_cast<std::size_t>(j) - 1]));
        }
        values.erase(values.begin(), std::lower_bound(values.begin(), values.end(), floor));
        if (values.size() < 9 || changes.size() < 8)
            continue;
        const auto at = changes.begin() + static_cast<std::ptrdiff_t>(changes.size() / 2);
        std::nth_element(changes.begin(), at, changes.end());
        const double median = values[values.size() / 2];
        // A rhythm that repeats every second or third beat (bigeminy, trigeminy) is organised:
        // the intervals change little against the one two or three beats back.
        bool periodic = false;
        for (int period = 2; period <= 3 && !periodic; ++period) {
            periodicChanges.clear();
            for (int j = lo + period; j <= hi; ++j)
                if (kept[static_cast<std::size_t>(j - lo)] && kept[static_cast<std::size_t>(j - lo - period)])
                    periodicChanges.push_back(
                        std::abs(rr[static_cast<std::size_t>(j)] - rr[static_cast<std::size_t>(j - period)]));
            if (periodicChanges.size() < 6)
                continue;
            const auto mid = periodicChanges.begin() + static_cast<std::ptrdiff_t>(periodicChanges.size() / 2);
            std::nth_element(periodicChanges.begin(), mid, periodicChanges.end());
            periodic = *mid < 0.5 * kWidening * threshold * median;
        }
        if (*at < kWidening * threshold * median || periodic)
            continue;
        // Two levels are judged only for the full threshold: where the rhythm turns into or out
        // of fibrillation at another rate, the window holds the steady level beside the
        // fibrillation, and the beats there may still widen an episode.
        mask[static_cast<std::size_t>(i)] = *at >= threshold * median && !TwoLevels(values) ? 2 : 1;
    }
    return mask;
}

Detector g_detector;
Thresholds g_thresholds;

struct Joiner {
    SRhythmEvent* events;
    const SRhythmBeat* beats;
    int capacity;
    int count;
    int64_t minute;
    int32_t prevEnd = 0;
    int prevIndex = -1;  // event of the previous episode of this call

    void Episode(int32_t begin, int32_t end)
    {
        int64_t sum = 0;
        int32_t summed = 0;
        for (int32_t b = begin; b >= 0 && sum < minute && summed < begin; --b) {
            sum += beats[b].rr;
            ++summed;
        }
        if (begin - summed < prevEnd && prevEnd != 0 && prevIndex >= 0) {
            // Joined: the previous episode reaches to the later of the two ends.
            SRhythmEvent& e = events[prevIndex];
            e.end = std::max(e.end, end);
            prevEnd = e.end;
            return;
        }
        prevEnd = end;
        if (count >= capacity) {
            prevIndex = -1;
            return;
        }
        SRhythmEvent& e = events[count];
        e.begin = begin;
        e.end = end;
        e.code = kRhythmAtrialFibrillation;
        prevIndex = count++;
    }
};

} // namespace

extern "C" int Az_AFdetect(SRhythmEvent* events, const SRhythmBeat* beats, SAfControl* control)
{
    if (!control)
        return 0;
    const int n = control->beats;
    if (n < 1 || !events || !beats || beats[0].rate <= 0)
        return control->events;

    switch (control->sensitivity) {
    case -1:
        break;
    case 0:
        g_thresholds = {0.72, 11, 0.15};
        break;
    case 2:
        g_thresholds = {0.3, 5, 0.06};
        break;
    default:
        g_thresholds = {0.43, 8, 0.08};
        break;
    }

    const int32_t rate = beats[0].rate;
    const float factor = 1000.0f / static_cast<float>(rate);
    int32_t rrMs = 0;
    int32_t type = 0;
    control->rrMs = &rrMs;
    control->type = &type;
    auto load = [&](int k) {
        rrMs = RrMs(beats[k].rr, factor);
        type = beats[k].type;
    };

    Joiner join{events, beats, n, std::clamp(control->events, 0, n), 60LL * rate};
    Detector& d = g_detector;
    std::vector<std::pair<int32_t, int32_t>> candidates;  // episodes of the three detectors

    // Start phase: RR histogram over the first 190 beats.
    d.Reset();
    control->firstOfPhase = 1;
    for (int k = 1; k < std::min(n, kMarkRing); ++k) {
        load(k);
        d.AddMark(type, rrMs);
        if (d.Histogram(type, beats[k - 1].type, rrMs, g_thresholds))
            candidates.emplace_back(std::max(k - 99, 0), k);
        control->firstOfPhase = 0;
    }

    // Main phase: entropy against the smoothed reference, decided 63 beats behind.
    if (n >= 3) {
        d.Reset();
        control->firstOfPhase = 1;
        for (int k = 1; k <= std::max(n - 3, 1); ++k) {
            load(k);
            d.AddMark(type, rrMs);
            if (d.Entropy(Mode::Delayed, rrMs, g_thresholds))
                candidates.emplace_back(std::max(k - 189, 0), std::max(k - kAfDetectDelay, 0));
            control->firstOfPhase = 0;
        }
    }

    // End phase: entropy against the direct running median over the last 210 beats.
    d.Reset();
    control->firstOfPhase = 1;
    for (int k = std::max(n - 210, 0); k < n; ++k) {
        load(k);
        d.AddMark(type, rrMs);
        if (d.Entropy(Mode::Direct, rrMs, g_thresholds))
            candidates.emplace_back(std::max(k - 126, 0), k);
        control->firstOfPhase = 0;
    }

    // The detectors judge a window of up to 190 beats, so their episodes reach far past the
    // irregular beats that raised them, and an organised irregularity raises them too. Each
    // episode is bounded by the irregular runs it holds and dropped without one; a run of
    // irregular beats is an episode by itself (too short for the detectors' windows).
    const std::vector<uint8_t> mask = IrregularBeats(beats, n, factor, g_thresholds.irregularity);
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int k = 0; k < n;) {
        if (!mask[static_cast<std::size_t>(k)]) {
            ++k;
            continue;
        }
        int e = k, strong = 0, longest = 0, firstStrong = -1, lastStrong = -1;
        for (; e < n && mask[static_cast<std::size_t>(e)]; ++e) {
            strong = mask[static_cast<std::size_t>(e)] == 2 ? strong + 1 : 0;
            longest = std::max(longest, strong);
            if (strong > 0) {
                firstStrong = firstStrong < 0 ? e : firstStrong;
                lastStrong = e;
            }
        }
        if (longest >= kMinRun) {
            // The window reaches 8 beats past the fibrillation on either side. The episode
            // starts where the window of its first beat at the full threshold starts, and both
            // ends are cut back to the first and the last beat whose own interval changed by
            // the threshold; weaker irregularity joins the beats at the full threshold and
            // widens them by a few beats at most at the end.
            auto differs = [&](int b, int c, double times) {
                const double x = beats[b].rr, y = beats[c].rr;
                return std::abs(x - y) >= times * g_thresholds.irregularity * 0.5 * (x + y);
            };
            // A single interval out of line with its two neighbours, which agree with each
            // other, is a pause, a dropped or a premature beat inside a steady rhythm: neither
            // the change into it nor the change out of it is an edge of the fibrillation.
            auto isolated = [&](int b) {
                return b >= 2 && b + 1 < n && differs(b, b - 1, 1.0) && !differs(b + 1, b - 1, 1.0);
            };
            auto edge = [&](int b) {
                return b >= 1 && b < n && differs(b, b - 1, kEdgeChange) && !isolated(b) && !isolated(b - 1);
            };
            int first = std::max(1, firstStrong - kHalfWindow);
            int last = std::min(e - 1, lastStrong + kWideningBeats);
            while (first < last && !edge(first))
                ++first;
            while (last > first && !edge(last))
                --last;
            // The first irregular interval ends at `first`: the fibrillation began by the beat
            // before it.
            runs.emplace_back(std::max(first - 1, 0), last);
        }
        k = e;
    }
    std::vector<std::pair<int32_t, int32_t>> episodes = runs;
    for (const auto& [b, e] : candidates) {
        int32_t first = -1, last = -1;
        for (const auto& [rb, re] : runs)
            if (rb <= e && re >= b) {
                first = first < 0 ? rb : std::min(first, rb);
                last = std::max(last, re);
            }
        if (first >= 0)
            episodes.emplace_back(first, last);
    }
    std::sort(episodes.begin(), episodes.end());
    for (std::size_t k = 0; k < episodes.size();) {
        auto [b, e] = episodes[k];
        std::size_t next = k + 1;
        while (next < episodes.size() && episodes[next].first <= e + 1)
            e = std::max(e, episodes[next++].second);
        join.Episode(b, e);
        k = next;
    }

    control->rrMs = nullptr;
    control->type = nullptr;
    control->events = join.count;
    return join.count;
}
