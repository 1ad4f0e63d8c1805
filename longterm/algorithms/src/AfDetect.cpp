// Atrial fibrillation episodes from the irregularity of the RR intervals. Three passes over the
// beat list: an RR histogram over the first 190 beats, a symbolic-entropy test over the whole
// list with its decision 63 beats behind (smoothed reference), and the same entropy test with a
// direct reference over the last 210 beats. Episodes closer than a minute of RR are joined.
#include <VelmoraZip/RhythmEvents.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMarkRing = 190;
constexpr int kHistBeats = 100;
constexpr int kMedianBeats = 17;
constexpr int kWordWindow = 127;
constexpr int kWordCodes = 2458;
constexpr int kDelay = 63;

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

// Rounded quotient, halves away from zero.
int64_t RoundDiv(int64_t a, int64_t b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

struct Thresholds {
    double entropy = 0.43;
    int bins = 8;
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
        if ((type == 0 || type == 2) && rrMs >= 241 && rrMs <= 2399)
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
            if (marksHeld < kMarkRing || Mark(marksHeld - 1 - kDelay) != 1)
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
            if (j >= kDelay) {
                const int64_t d = static_cast<int64_t>(rrDelay[at(j - kDelay)]) - a[at(j - 47)];
                full = AddSymbol(Symbol(d, smoothed));
            }
            ++j;
        }
        return full && Value() > th.entropy && Gate(mode);
    }
};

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
        g_thresholds = {0.72, 11};
        break;
    case 2:
        g_thresholds = {0.3, 5};
        break;
    default:
        g_thresholds = {0.43, 8};
        break;
    }

    const int32_t rate = beats[0].rate;
    const float factor = 1000.0f / static_cast<float>(rate);
    int32_t rrMs = 0;
    int32_t type = 0;
    control->rrMs = &rrMs;
    control->type = &type;
    auto load = [&](int k) {
        rrMs = static_cast<int32_t>(static_cast<float>(beats[k].rr) * factor);
        type = beats[k].type;
    };

    Joiner join{events, beats, n, std::clamp(control->events, 0, n), 60LL * rate};
    Detector& d = g_detector;

    // Start phase: RR histogram over the first 190 beats.
    d.Reset();
    control->firstOfPhase = 1;
    for (int k = 1; k < std::min(n, kMarkRing); ++k) {
        load(k);
        d.AddMark(type, rrMs);
        if (d.Histogram(type, beats[k - 1].type, rrMs, g_thresholds))
            join.Episode(std::max(k - 99, 0), k);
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
                join.Episode(std::max(k - 189, 0), std::max(k - kDelay, 0));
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
            join.Episode(std::max(k - 126, 0), k);
        control->firstOfPhase = 0;
    }

    control->rrMs = nullptr;
    control->type = nullptr;
    control->events = join.count;
    return join.count;
}
