// Pacemaker pulse detection on the pacing channel or on the leads, and blanking of the pulses.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kPacemakerLeadI = 0, kPacemakerLeadII = 1, kPacemakerLeadV1 = 6, kPacemakerLeadV6 = 11;
constexpr int kChannelRing = 1000;

int PacemakerAbs(int v)
{
    return v < 0 ? -v : v;
}

// Largest |d| over [from, to).
int Background(const int16_t* d, int from, int to)
{
    int b = 0;
    for (int j = std::max(from, 0); j < to; ++j) {
        b = std::max(b, PacemakerAbs(d[j]));
    }
    return b;
}

// The biphasic test at position s: above the threshold, a rise, then a lobe of the other sign.
bool BiphasicAt(const int16_t* d, int s, double t, int n, const DurationConstants& dc)
{
    if (s < 1 || s >= n || !(PacemakerAbs(d[s]) > t)) {
        return false;
    }
    const int riseWindow = dc.D80 / 20;
    int p = s;
    for (int j = s + 1; j < s + riseWindow && j < n; ++j) {
        if (PacemakerAbs(d[j]) > PacemakerAbs(d[j - 1]) && d[j] * d[j - 1] >= 1) {
            ++p;
        }
    }
    for (int j = p + 1; j < p + dc.D80 / 13 && j < n; ++j) {
        if (PacemakerAbs(d[j]) > t && ((d[j] < 0) != (d[s] < 0)) && d[j] != 0) {
            return true;
        }
    }
    return false;
}

double Threshold(const int16_t* d, int s, double factor, double floor, const DurationConstants& dc)
{
    const int b = Background(d, s - dc.D80, s - dc.D80 / 20);
    return std::max(factor * b, floor);
}

}  // namespace

bool PulseModeFloor(int mode, int* floorMicrovolts)
{
    switch (mode) {
    case 0: *floorMicrovolts = 80; return true;
    case 1: *floorMicrovolts = 60; return true;
    case 2: *floorMicrovolts = 20; return true;
    default: return false;  // 3 switches detection off; other values are treated the same way
    }
}

int DetectPulsesOnChannel(const int32_t* channel, int mode)
{
    RestState& s = State();
    s.pulseCount = 0;
    std::memset(s.pulses, 0, sizeof s.pulses);
    int floorUv = 0;
    if (channel == nullptr || !PulseModeFloor(mode, &floorUv)) {
        return 0;
    }
    static const int kFirstLobe[3] = {20, 17, 14};
    static const int kSecondLobe[3] = {24, 20, 16};
    const int64_t n = s.settings.windowSamples;
    const int32_t minBackground = static_cast<int32_t>((s.settings.resolution >> s.settings.shift) >> 5);

    static int32_t ring[kChannelRing];
    std::memset(ring, 0, sizeof ring);
    // The channel comes from the acquisition as it is: the filter and the thresholds are formed
    // in 64 bits so that no value of it can overflow them; the ring keeps the low 32 bits.
    auto abs64 = [](int64_t v) { return v < 0 ? -v : v; };
    int newest = 0;
    ring[newest] = static_cast<int32_t>(3 * static_cast<int64_t>(channel[0]));  // primes the filter
    int64_t previous1 = channel[0];    // value at the previously visited index
    int64_t previous2 = 0;             // and at the one before
    int steps = 0;
    int blanking = 0;
    int delay = 1000;
    auto back = [&](int k) { return static_cast<int64_t>(ring[(newest - k + kChannelRing) % kChannelRing]); };

    for (int64_t k = 800; k < 8 * n - 800; k += 2) {
        ++steps;
        if (steps > 1000) {
            delay = 4000;
        }
        const int64_t x = channel[k];
        const int64_t y = 3 * x - 2 * previous1 - previous2;
        previous2 = previous1;
        previous1 = x;
        newest = (newest + 1) % kChannelRing;
        ring[newest] = static_cast<int32_t>(y);

        // Pulse test: a lobe seven steps back against the background 320 .. 20 steps back.
        int64_t background = 0;
        for (int j = 20; j <= 320; ++j) {
            background = std::max(background, abs64(back(j)));
        }
        background = std::max<int64_t>(background, minBackground);
        const int64_t t1 = (background / 8) * kFirstLobe[mode];
        const int64_t t2 = (background / 8) * kSecondLobe[mode];
        const int64_t v = back(7);
        bool pulse = false;
        if (abs64(v) > t1) {
            for (int j = 6; j >= 0 && !pulse; --j) {
                const int64_t u = back(j);
                if (u != 0 && (u < 0) != (v < 0)) {
                    pulse = (abs64(u) > t1 && abs64(v) > t2) || abs64(u) > t2;
                }
            }
        }
        if (pulse && blanking == 0 && steps > delay) {
            s.pulses[s.pulseCount++] = static_cast<int32_t>(k / 8);
            blanking = 160;
            if (s.pulseCount >= 100) {
                break;
            }
        } else if (blanking > 0) {
            --blanking;
        }
    }
    return s.pulseCount;
}

int DetectPulsesOnLeads(int mode)
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    s.pulseCount = 0;
    std::memset(s.pulses, 0, sizeof s.pulses);
    int floorUv = 0;
    if (!PulseModeFloor(mode, &floorUv)) {
        return 0;
    }
    const double floor = A(floorUv);
    const int n = s.settings.windowSamples;
    // A pulse is sought on II, V1 and V6 and confirmed on another of them or on lead I. Of the
    // frontal plane these leads see only the direction of lead II: a spike whose frontal vector
    // lies across lead II (from a unipolar lead's tip to the pacemaker can, I and III then show it
    // with opposite signs and II, their sum, nearly nothing) shows on V1 alone of the three. Lead I,
    // whose axis lies 60 degrees from lead II's, shows such a spike at 0.87 (cos 30 degrees) of its size.
    static const int kLeads[4] = {kPacemakerLeadII, kPacemakerLeadV1, kPacemakerLeadV6, kPacemakerLeadI};
    constexpr int kSearched = 3, kConfirming = 4;

    for (int k = 0; k < kConfirming; ++k) {
        const int16_t* x = s.input[kLeads[k]];
        int16_t* d = s.pulseDiff[k];
        std::memset(d, 0, sizeof(int16_t) * n);
        for (int i = std::max(dc.D100, 3); i <= n - dc.D100 - 1; ++i) {
            d[i] = static_cast<int16_t>(x[i - 3] - 2 * x[i - 2] + 2 * x[i - 1] - x[i]);
        }
    }

    for (int pos = dc.D200; pos <= n - dc.D200 - 1; ++pos) {
        bool found = false;
        for (int k = 0; k < kSearched && !found; ++k) {
            const int16_t* d = s.pulseDiff[k];
            const double t = Threshold(d, pos, 3.0, floor, dc);
            if (!BiphasicAt(d, pos, t, n, dc)) {
                continue;
            }
            int peak = 0;
            for (int j = pos; j < pos + dc.D10 && j < n; ++j) {
                peak = std::max(peak, PacemakerAbs(d[j]));
            }
            const int strength = static_cast<int>(peak / t);
            const double factor = strength > 1.2 ? 2.4 : 3.0;
            for (int other = 0; other < kConfirming && !found; ++other) {
                if (other == k) {
                    continue;
                }
                const int16_t* e = s.pulseDiff[other];
                for (int u = pos - dc.D20; u < pos + dc.D20 && !found; ++u) {
                    found = BiphasicAt(e, u, Threshold(e, u, factor, floor, dc), n, dc);
                }
            }
        }
        if (found) {
            s.pulses[s.pulseCount++] = pos;
            if (s.pulseCount > 90) {
                break;
            }
            pos += dc.D60;  // the loop adds one more: the scan resumes at pos + D60 + 1
        }
    }
    return s.pulseCount;
}

void BlankPulses()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int n = s.settings.windowSamples;
    // The median of the paced recording is also formed from the signal as it was before blanking.
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        std::memcpy(s.unblanked[lead], s.signal[lead], sizeof(int16_t) * n);
    }
    for (int k = 0; k < s.pulseCount; ++k) {
        const int p = s.pulses[k];
        const int a = p - dc.D30 / 5;
        const int endBase = p + dc.D30 / 2;
        // Pulses too close to either end of the window cannot be bridged; they stay as they are.
        if (a < 3 || endBase + dc.D30 > n) {
            continue;
        }
        for (int lead = 0; lead < s.settings.leadCount; ++lead) {
            int16_t* x = s.signal[lead];
            const int m = (x[a - 3] + x[a - 2] + x[a - 1] + x[a]) >> 2;
            int e = endBase;
            int best = -1;
            for (int j = 0; j < dc.D30; ++j) {
                const int diff = PacemakerAbs(x[endBase + j] - m);
                if (best < 0 || diff <= best) {
                    best = diff;
                    e = endBase + j;
                }
            }
            const float g = static_cast<float>(x[e] - x[a]) / static_cast<float>(e - a);
            const int16_t start = x[a];
            for (int j = 0; j < e - a; ++j) {
                x[a + j] = static_cast<int16_t>(static_cast<int>(static_cast<float>(j) * g + start));
            }
        }
    }
}

int PulseLeading(int onset)
{
    const RestState& s = State();
    const int pulses = std::min(s.pulseCount, kMaxPulses);
    int found = -1;
    for (int p = 0; p < pulses; ++p) {
        if (s.pulses[p] >= onset - s.dc.D80 && s.pulses[p] <= onset + s.dc.D20) found = s.pulses[p];
    }
    return found;
}

}  // namespace ecginterp
