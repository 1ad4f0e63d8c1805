// Deceleration and acceleration capacity (phase-rectified signal averaging). CapacityWindow sums are
// integers; the averaged curve and the capacity are single precision.
#include <VelmoraZip/Capacity.h>

#include "Refuse.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr double kArtefactFactor = 3.5;  // an interval above 3.5 x the window mean is an artefact

// The window of the last L accepted intervals, oldest first, with the interval acceptance rule:
// the first L intervals fill it; a later interval above 3.5 times the mean of the window it
// would make is an artefact, skipped with the next L intervals.
class CapacityWindow {
public:
    enum class Step { Filling, Accepted, Artefact, Skipped };

    explicit CapacityWindow(int length) : length_(length) {}

    Step Offer(int16_t x)
    {
        if (skip_ > 0) {
            --skip_;
            return Step::Skipped;
        }
        if (filled_ < length_) {
            values_[filled_++] = x;
            sum_ += x;
            return Step::Filling;
        }
        const int32_t sum = sum_ + x - values_[0];
        const int32_t mean = sum / length_;
        if (x > kArtefactFactor * mean) {
            skip_ = length_;
            return Step::Artefact;
        }
        std::memmove(values_, values_ + 1, sizeof(int16_t) * static_cast<std::size_t>(length_ - 1));
        values_[length_ - 1] = x;
        sum_ = sum;
        return Step::Accepted;
    }

    // After an accepted interval: does the centre lengthen (deceleration) or shorten the RR?
    bool Anchor(bool deceleration) const
    {
        const int h = length_ / 2;
        return deceleration ? values_[h] > values_[h - 1] : values_[h] < values_[h - 1];
    }

    int16_t Centre() const { return values_[length_ / 2]; }
    const int16_t* Values() const { return values_; }

private:
    int length_;
    int filled_ = 0;
    int skip_ = 0;
    int32_t sum_ = 0;
    int16_t values_[kCapacityMaxWindow] = {};
};

bool ValidLength(int32_t L) { return L >= kCapacityMinWindow && L <= kCapacityMaxWindow; }

// Multiples of 100 around a value, rounded outward (also below 0).
int32_t HundredsBelow(int32_t v) { return (v >= 0 ? v / 100 : (v - 99) / 100) * 100; }

DcAcResult* CapacityEntry(const char* entry, bool deceleration, DcAcResult* result, int32_t count, const int16_t* rr,
                     int32_t L, int32_t* anchors)
{
    if (result == nullptr)
        return nullptr;
    std::memset(result, 0, sizeof *result);
    if (count <= 0 || rr == nullptr || anchors == nullptr)
        return result;
    if (!ValidLength(L)) {
        velmora::Refuse(entry, 0, "window length outside 4..81");
        return result;
    }
    const int h = L / 2;

    // Pass 1: anchors, summed windows, anchor extremes, runs of consecutive anchors.
    int32_t first = 0;
    const int firstCount = std::min<int32_t>(count, 6);
    for (int i = 0; i < firstCount; ++i)
        first += rr[i];
    int32_t largest = first / firstCount;
    int32_t smallest = largest;
    int64_t sums[kCapacityMaxWindow] = {};
    int32_t runs[kCapacityRuns] = {};
    int run = 0;
    int32_t found = 0;
    CapacityWindow window(L);
    for (int32_t i = 0; i < count; ++i) {
        if (window.Offer(rr[i]) != CapacityWindow::Step::Accepted)
            continue;
        if (!window.Anchor(deceleration)) {
            if (run > 0)
                ++runs[std::min(run, kCapacityRuns) - 1];
            run = 0;
            continue;
        }
        ++run;
        for (int j = 0; j < L; ++j)
            sums[j] += window.Values()[j];
        const int16_t centre = window.Centre();
        if (centre > largest)
            largest = centre;
        else if (centre < smallest)
            smallest = centre;
        anchors[found++] = i;
    }
    result->anchorCount = found;
    if (deceleration)
        for (int k = 0; k < kCapacityRuns; ++k)
            result->runTable[k] = static_cast<float>(runs[k]) * 100.0f / static_cast<float>(count);
    if (found > 0)
        for (int j = 0; j < L; ++j)
            result->curve[j] = static_cast<float>(sums[j]) / static_cast<float>(found);
    result->rangeUpper = HundredsBelow(largest) + 100;
    result->rangeLower = HundredsBelow(smallest);
    const float* X = result->curve;
    result->capacity = (X[h + 1] + X[h] - X[h - 1] - X[h - 2]) * 0.25f;

    // Pass 2: the anchor intervals into 50 bins of the range.
    const int32_t width = (result->rangeUpper - result->rangeLower) / kCapacityBins;
    CapacityWindow again(L);
    for (int32_t i = 0; i < count; ++i)
        if (again.Offer(rr[i]) == CapacityWindow::Step::Accepted && again.Anchor(deceleration))
            ++result->histogram[(again.Centre() - result->rangeLower) / width];
    return result;
}

// Streaming state of one of the two variants, kept from library load.
struct Stream {
    int length = 0;
    CapacityWindow window{kCapacityMaxWindow};
};

int Single(Stream& stream, bool deceleration, int16_t* out, int16_t rr, int32_t L)
{
    if (out == nullptr || !ValidLength(L))
        return 0;
    if (stream.length != L) {
        // The window length is part of the state: a new length starts a new window.
        stream.length = L;
        stream.window = CapacityWindow(L);
    }
    if (stream.window.Offer(rr) != CapacityWindow::Step::Accepted || !stream.window.Anchor(deceleration))
        return 0;
    std::memcpy(out, stream.window.Values(), sizeof(int16_t) * static_cast<std::size_t>(L));
    return 1;
}

Stream g_decelerationStream;
Stream g_accelerationStream;

}  // namespace

extern "C" DcAcResult* dc(DcAcResult* result, int32_t count, const int16_t* rr, int32_t L, int32_t* anchors)
{
    return CapacityEntry("dc", true, result, count, rr, L, anchors);
}

extern "C" DcAcResult* ac(DcAcResult* result, int32_t count, const int16_t* rr, int32_t L, int32_t* anchors)
{
    return CapacityEntry("ac", false, result, count, rr, L, anchors);
}

extern "C" int single_dc(int16_t* window, int16_t rr, int32_t L)
{
    return Single(g_decelerationStream, true, window, rr, L);
}

extern "C" int single_ac(int16_t* window, int16_t rr, int32_t L)
{
    return Single(g_accelerationStream, false, window, rr, L);
}
