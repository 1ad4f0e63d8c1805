/*
 * Turns R positions into sample windows, learns one template per lead from the first beats and
 * flags the beats that resemble it in all three leads. ConfirmTemplet passes each early beat to
 * LearnBeat, which sorts it into classes by Corr, and then moves the most frequent class to slot
 * 0. FlagMatchingBeats reads only that slot, so learning must come first. The functions hold no
 * state of their own: templates live in the caller's banks, and flags go into the caller's array.
 */
#include "BeatAcceptance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace saecgcalc {

namespace {

constexpr int kLeads = 3;
// Deviations from the mean are held within +-2^26: a product of two is below 2^52 and 1024 of
// them stay below 2^62, so no 64-bit sum can overflow whatever the 32-bit input holds. ECG
// samples never come near it (2^26 units are 33 V at 2000 units/mV).
constexpr int64_t kDeviationLimit = int64_t{1} << 26;

int64_t Deviation(int32_t value, int64_t mean)
{
    return std::clamp(static_cast<int64_t>(value) - mean, -kDeviationLimit, kDeviationLimit);
}

}  // namespace

// The fraction is dropped: 120 ms at 1280 Hz is 153.6 and gives 153. At that rate 800 ms gives
// exactly 1024, the capacity of a template slot.
int32_t SamplesOf(int32_t ms, int32_t rate)
{
    return static_cast<int32_t>(static_cast<int64_t>(ms) * rate / 1000);
}

BeatGeometry GeometryAt(int32_t rate)
{
    BeatGeometry g;
    g.preR = SamplesOf(120, rate);
    g.windowLength = SamplesOf(800, rate);
    g.corrLength = SamplesOf(280, rate);
    return g;
}

bool WindowInside(const SAECG_IN& in, int32_t beat, const BeatGeometry& g)
{
    if (beat < 0 || beat >= in.beatCount) return false;
    // Computed in 64 bits so that extreme R positions cannot wrap. With preR 120, a window of 800
    // and 1000 samples per lead, R may lie from 120 to 320.
    const int64_t start = static_cast<int64_t>(in.rPositions[beat]) - g.preR;
    return start >= 0 && start + g.windowLength <= in.leadStride;
}

const int32_t* BeatWindow(const SAECG_IN& in, int32_t lead, int32_t beat, const BeatGeometry& g)
{
    return in.samples + static_cast<int64_t>(lead) * in.leadStride + (in.rPositions[beat] - g.preR);
}

int32_t FirstUsableBeat(const SAECG_IN& in, bool flaggedOnly, const BeatGeometry& g)
{
    for (int32_t i = 0; i < in.beatCount; ++i) {
        // Stricter than WindowInside: an R exactly at preR has its window at sample 0, which lies
        // inside the leads, yet it cannot be the first beat.
        if (in.rPositions[i] <= g.preR) continue;
        if (flaggedOnly && in.acceptFlags[i] != 1) continue;
        if (WindowInside(in, i, g)) return i;
    }
    return -1;
}

int32_t Corr(const int32_t* a, const int32_t* b, int32_t n)
{
    if (n <= 0) return 0;
    n = std::min(n, kSaecgCapacity);
    int64_t sumA = 0, sumB = 0;
    for (int32_t s = 0; s < n; ++s) {
        sumA += a[s];
        sumB += b[s];
    }
    const int64_t ma = sumA / n, mb = sumB / n;  // integer means, truncated
    int64_t da[kSaecgCapacity], db[kSaecgCapacity];
    const int32_t count = n;
    int64_t energyA = 0, energyB = 0;
    for (int32_t s = 0; s < count; ++s) {
        da[s] = Deviation(a[s], ma);
        db[s] = Deviation(b[s], mb);
        energyA += da[s] * da[s];
        energyB += db[s] * db[s];
    }
    // A constant signal equals its own mean, so its energy is zero; returning here avoids dividing
    // by zero.
    if (energyA == 0 || energyB == 0) return kCorrIdentical;
    // sqrt(Sa * Sb) rather than sqrt(Sa) * sqrt(Sb): the same value, but two equal signals give
    // exactly their energy and so exactly 10000.
    const auto norm = static_cast<int64_t>(
        std::sqrt(static_cast<long double>(energyA) * static_cast<long double>(energyB)));
    if (norm == 0) return kCorrIdentical;
    // Starting from 0 hides negative correlations. Trying every lag forgives a shift: {0,0,3} and
    // {3,0,0} have deviations {-1,-1,2} and {2,-1,-1} and energies of 6. Lag 0 sums to -3, but lag
    // 1 gives 1 + 1 + 4 = 6, hence 10000.
    int64_t best = 0;
    for (int32_t lag = count - 1; lag >= 0; --lag) {
        int64_t c = 0;
        // b[(s + lag) mod n] in two runs, without a division per sample.
        const int32_t split = count - lag;
        for (int32_t s = 0; s < split; ++s) c += da[s] * db[s + lag];
        for (int32_t s = split; s < count; ++s) c += da[s] * db[s + lag - count];
        const int64_t r = c * 10000 / norm;
        best = std::max(best, r);
    }
    return static_cast<int32_t>(best);
}

int32_t MaxinArray(int32_t* out, const int32_t* values, int32_t rows, int32_t cols)
{
    if (out == nullptr || values == nullptr || rows < 1 || cols < 1) return -1;
    const int64_t total = static_cast<int64_t>(rows) * cols;
    int64_t at = 0;
    int32_t best = values[0];
    // Scanning downwards with a strict comparison keeps the highest of equal positions, while
    // starting from element 0 lets that one win its ties: {2,5,5} gives position 2, {5,5,3}
    // position 0.
    for (int64_t i = total - 1; i >= 1; --i) {
        if (values[i] > best) {
            best = values[i];
            at = i;
        }
    }
    out[0] = best;
    out[1] = static_cast<int32_t>(at / cols);
    out[2] = static_cast<int32_t>(at % cols);
    return 0;
}

// Both terms are rounded down separately, so equal inputs need not reproduce themselves: t = b =
// 100 gives 12 + 87 = 99.
void UpdateBeat(int32_t* t, const int32_t* b, int32_t n)
{
    for (int32_t s = 0; s < n; ++s)
        t[s] = static_cast<int32_t>((static_cast<int64_t>(b[s]) >> 3) + ((7 * static_cast<int64_t>(t[s])) >> 3));
}

void LearnBeat(TemplateBank& bank, const int32_t* beat, int32_t length, int32_t corrLength)
{
    bool matched = false;
    // The loop does not stop at the first match, so one beat can update and count in several
    // classes. With all slots taken, an unmatched beat is dropped.
    for (int32_t c = 0; c < bank.classCount; ++c) {
        if (Corr(bank.slots[c], beat, corrLength) > kLearnMatch) {
            UpdateBeat(bank.slots[c], beat, length);
            ++bank.counts[c];
            matched = true;
        }
    }
    if (!matched && bank.classCount < kTemplateSlots) {
        std::memcpy(bank.slots[bank.classCount], beat, sizeof(int32_t) * static_cast<std::size_t>(length));
        bank.counts[bank.classCount] = 1;
        ++bank.classCount;
    }
}

void ConfirmTemplet(const SAECG_IN& in, int32_t first, const BeatGeometry& g, TemplateBank banks[3])
{
    const auto bytes = sizeof(int32_t) * static_cast<std::size_t>(g.windowLength);
    // Slot 0 may still hold the template of an earlier run, with classCount at 1. Overwriting it
    // makes beat `first` match itself and start the new count; in a fresh bank LearnBeat opens the
    // class instead.
    for (int lead = 0; lead < kLeads; ++lead) std::memcpy(banks[lead].slots[0], BeatWindow(in, lead, first, g), bytes);
    for (int32_t j = first; j < first + 10 && j < in.beatCount; ++j) {
        if (!WindowInside(in, j, g)) continue;
        for (int lead = 0; lead < kLeads; ++lead)
            LearnBeat(banks[lead], BeatWindow(in, lead, j, g), g.windowLength, g.corrLength);
    }
    for (int lead = 0; lead < kLeads; ++lead) {
        TemplateBank& bank = banks[lead];
        int32_t best[3] = {0, 0, 0};
        MaxinArray(best, bank.counts, 1, kTemplateSlots);
        if (best[2] != 0) std::memcpy(bank.slots[0], bank.slots[best[2]], bytes);
        // Counts must be zero before the next run, or old beats would weigh in its vote. Slots
        // above 0 keep old samples, but classCount 1 keeps them out of use until they are
        // overwritten.
        std::fill(std::begin(bank.counts), std::end(bank.counts), 0);
        bank.classCount = 1;
    }
}

void FlagMatchingBeats(const SAECG_IN& in, int32_t first, const BeatGeometry& g, const TemplateBank banks[3])
{
    for (int32_t j = first; j <= in.beatCount - 2; ++j) {
        if (!WindowInside(in, j, g)) continue;
        bool all = true;
        // The first lead that fails ends the loop and saves the remaining correlations, whose cost
        // grows with the square of the length.
        for (int lead = 0; lead < kLeads && all; ++lead)
            all = Corr(banks[lead].slots[0], BeatWindow(in, lead, j, g), g.corrLength) >= kAcceptMatch;
        if (all) in.acceptFlags[j] = 1;
    }
}

}  // namespace saecgcalc
