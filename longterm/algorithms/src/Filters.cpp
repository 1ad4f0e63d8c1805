// Per-sample filters: IIR notch, adaptive mains canceller, triangular high-pass and low-pass.
// State is library-wide and starts zeroed; the remembered settings start at 15, which no
// caller's mode matches, so each filter initialises on its first call.
#include <VelmoraZip/Filters.h>

#include "Refuse.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Takes one sample of one channel per call and returns the filtered value, so each channel must be
// fed in time order. The notch holds its own coefficients and delays per channel and designs them
// only on request. The other three filters each keep one setting for 12 channels: a switch to
// another filtering mode clears the state of all of them and returns that one sample unfiltered.
// initAllFilter merely invalidates the remembered modes, so the clearing happens on the next
// filtering call.
constexpr float kPi = 3.1415925f;

struct NotchChannel {
    float a0, a1, a2, b0, b1, b2, w0, w1, w2;
};
NotchChannel g_notch[18];

struct PowerLineChannel {
    float s0, s1, previous;
};
PowerLineChannel g_powerLine[12];
uint8_t g_powerLineMode = 15;
float g_powerLineCoef2c = 0.0f;
float g_powerLineStep = 0.0f;

constexpr int kHighPassRing = 3400;
// The ring holds past input and sums the last four results of the recursion. index points at the
// newest input, sumIndex at the slot to be written next.
struct HighPassChannel {
    int32_t ring[kHighPassRing];
    int index;
    double sums[4];
    int sumIndex;
};
HighPassChannel g_highPass[12];
uint8_t g_highPassMode = 15;
int32_t g_highPassM = 0;
int32_t g_highPassM2 = 0;
double g_highPassInvM2 = 0.0;

constexpr int kLowPassRing = 40;
struct LowPassChannel {
    int32_t ring[kLowPassRing];
    int index;
    int32_t sums[4];
    int sumIndex;
};
LowPassChannel g_lowPass[12];
uint8_t g_lowPassMode = 15;

// One remembered rate serves the high-pass and the low-pass.
int32_t g_filterRate = 1000;

// Truncation toward zero, limited to the int32 range (an out-of-range conversion would be
// undefined).
int32_t ToInt32(double v)
{
    // Only NaN differs from itself; it would slip through both range tests below and reach the
    // cast.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

int32_t AzIIRNotchFilter(int16_t channel, int32_t sample, float notchHz, float bandwidthHz, float rateHz,
                         uint16_t redesign)
{
    // The filter runs once a sample: a caller that keeps passing the same wrong settings gets the
    // line once, not once a sample; a different refusing check writes its own line.
    static std::atomic<const char*> lastRefusal{nullptr};
    // The check is recognised by the address of its literal, not by its text, and the exchange
    // stores and compares in one step.
    auto refuse = [](const char* check) {
        if (lastRefusal.exchange(check, std::memory_order_relaxed) == check)
            return kNotchRefused;
        return velmora::Refuse("AzIIRNotchFilter", kNotchRefused, check);
    };
    if (channel < 0 || channel > 17)
        return refuse("channel outside 0..17");
    // The negated comparisons also refuse NaN, which a plain <= 0 test would let through.
    if (!(bandwidthHz > 0.0f) || !(rateHz > 0.0f) || !(notchHz > 0.0f))
        return refuse("notch, bandwidth or rate not positive");
    if (!(2.0f * notchHz < rateHz))
        return refuse("notch not below half the rate");
    if (!(notchHz - bandwidthHz / 2.0f > 0.0f))
        return refuse("bandwidth reaches below 0 Hz");
    NotchChannel& c = g_notch[channel];
    // The coefficients start at zero and give zero output, so the first call for a channel needs a
    // non-zero redesign.
    if (redesign != 0) {
        const float f0n = notchHz / (rateHz / 2.0f);
        const float bwn = bandwidthHz / (rateHz / 2.0f);
        const float w0 = f0n * kPi;
        // g is the amplitude at -3 dB, about 0.708, which makes bandwidthHz the distance between
        // the two -3 dB points.
        const double g = std::pow(10.0, -3.0 / 20.0);
        const double k = std::sqrt(1.0 - g * g) / g;
        const float bwPi = bwn * kPi;
        const double gain = 1.0 / (1.0 + std::tan(bwPi * 0.5) * k);
        c.b0 = static_cast<float>(gain);
        c.b2 = static_cast<float>(gain);
        // With b0 = b2 this puts the zeros on the unit circle at w0, so the notch frequency is
        // cancelled completely while a constant input passes with gain 1.
        c.b1 = static_cast<float>(-2.0 * gain * std::cos(static_cast<double>(w0)));
        c.a0 = 1.0f;
        c.a1 = c.b1;
        c.a2 = static_cast<float>(2.0 * gain - 1.0);
        // Delays built up under the old coefficients would cause a transient under the new ones.
        c.w0 = c.w1 = c.w2 = 0.0f;
    }
    const float x = static_cast<float>(sample);
    const float w = x - c.a1 * c.w1 - c.a2 * c.w2;
    const float y = c.b0 * w + c.b1 * c.w1 + c.b2 * c.w2;
    // w2 must take the old w1 before w1 is overwritten.
    c.w2 = c.w1;
    c.w1 = w;
    c.w0 = w;
    return ToInt32(y);
}

uint8_t initAllFilter()
{
    g_powerLineMode = 15;
    g_lowPassMode = 15;
    g_highPassMode = 15;
    return 15;
}

int32_t PowerLinefilterHolter(uint16_t channel, int32_t sample, uint8_t mode, int32_t rate, int32_t stepParameter)
{
    if (mode != 1 && mode != 2)
        return sample;
    if (channel >= 12)  // the canceller keeps 12 channels
        return sample;
    // rate and stepParameter are read only here. With an unchanged mode a new value takes effect
    // only after initAllFilter.
    if (mode != g_powerLineMode) {
        g_powerLineMode = mode;
        double c;
        // The constants are cos(2 pi f / rate) for 50 Hz in mode 1 and 60 Hz in mode 2.
        if (rate == 1000)
            c = mode == 1 ? 0.951057 : 0.929776;
        else if (rate != 0)
            c = std::cos((mode == 1 ? 314.15926 : 376.991112) / rate);
        else
            c = 1.0;  // no rate: a canceller that predicts a constant
        g_powerLineCoef2c = static_cast<float>(2.0 * c);
        g_powerLineStep = static_cast<float>(stepParameter / 4000.0);
        std::memset(g_powerLine, 0, sizeof g_powerLine);
        return sample;
    }
    PowerLineChannel& p = g_powerLine[channel];
    const float x = static_cast<float>(sample);
    // A sinusoid obeys s[n] = 2 cos(w) s[n-1] - s[n-2], so the two stored values foretell the next
    // mains sample.
    const float pred = g_powerLineCoef2c * p.s1 - p.s0;
    const int32_t result = ToInt32(static_cast<double>(x - pred));
    // Subtracting the previous residual removes a steady signal level: at a constant 500 with zero
    // state e is 500 - 500 = 0, and the estimate is not pulled toward it.
    const float e = (x - pred) - (p.previous - p.s1);
    p.previous = x;
    // Only the sign of e counts, so a steep wave moves the estimate by no more than one step per
    // sample.
    float next = pred;
    if (e > 0.0f)
        next = pred + g_powerLineStep;
    else if (e < 0.0f)
        next = pred - g_powerLineStep;
    p.s0 = p.s1;
    p.s1 = next;
    return result;
}

int32_t High_pass_filterHolter(int32_t channel, int32_t sample, uint8_t mode, int32_t rate)
{
    if (mode == 0)
        return sample;
    if (mode != g_highPassMode || rate != g_filterRate) {
        g_highPassMode = mode;
        g_filterRate = rate;
        std::memset(g_highPass, 0, sizeof g_highPass);
        // The figures are window lengths in milliseconds: mode 2 at 500 Hz gives 1150 * 500 / 1000
        // = 575 samples.
        const int32_t perMille = mode == 3 ? 960 : mode == 2 ? 1150 : 1640;
        g_highPassM = static_cast<int32_t>(static_cast<int64_t>(perMille) * rate / 1000);
        g_highPassM2 = g_highPassM * g_highPassM;
        g_highPassInvM2 = g_highPassM2 != 0 ? 1.0 / g_highPassM2 : 0.0;
        return sample;
    }
    // Windows beyond the ring (rates above about 1030 Hz) and channels beyond 11 pass unfiltered.
    const int32_t m = g_highPassM;
    if (channel < 0 || channel >= 12 || m < 1 || 2 * m > kHighPassRing)
        return sample;
    HighPassChannel& h = g_highPass[channel];
    h.index = h.index + 1 == kHighPassRing ? 0 : h.index + 1;
    h.ring[h.index] = sample;
    auto ringAt = [&](int i) { return h.ring[i < 0 ? i + kHighPassRing : i]; };
    auto sumAt = [&](int j) { return h.sums[j < 0 ? j + 4 : j]; };
    // This recursion equals two running sums of m samples in series. For m = 3 the weights are 1,
    // 2, 3, 2, 1 with sum 9 = m * m, hence the scaling by g_highPassInvM2.
    const double s = static_cast<double>(sample) - 2.0 * ringAt(h.index - m) + ringAt(h.index - 2 * m) +
                     2.0 * sumAt(h.sumIndex - 1) - sumAt(h.sumIndex - 2);
    // The baseline belongs to the middle of the triangle, so it is taken from the input m - 1
    // samples back, and the output lags by that much.
    const int32_t result =
        ToInt32(static_cast<double>(ringAt(h.index - m + 1)) - static_cast<double>(ToInt32(s * g_highPassInvM2)));
    h.sums[h.sumIndex] = s;
    h.sumIndex = h.sumIndex == 3 ? 0 : h.sumIndex + 1;
    return result;
}

int32_t low_pass_filterHolter(int32_t channel, int32_t sample, int32_t mode, int32_t rate)
{
    const uint8_t modeByte = static_cast<uint8_t>(mode & 0xFF);
    if (modeByte == 0)
        return sample;
    if (modeByte != g_lowPassMode || rate != g_filterRate) {
        g_lowPassMode = modeByte;
        g_filterRate = rate;
        std::memset(g_lowPass, 0, sizeof g_lowPass);
        return sample;
    }
    int64_t m64;
    // Modes 1 to 3 are lengths in milliseconds, 13 at 1000 Hz being 13 samples; other modes give
    // the length in samples directly, so mode 10 means 10.
    if (modeByte == 1)
        m64 = 13LL * rate / 1000;
    else if (modeByte == 2)
        m64 = 9LL * rate / 1000;
    else if (modeByte == 3)
        m64 = 8LL * rate / 1000;
    else
        m64 = mode;
    // Windows that do not fit the 40-sample ring and channels beyond 11 pass unfiltered.
    if (m64 < 2 || 2 * m64 > kLowPassRing || channel < 0 || channel >= 12)
        return sample;
    const int32_t m = static_cast<int32_t>(m64);
    LowPassChannel& l = g_lowPass[channel];
    l.index = l.index + 1 == kLowPassRing ? 0 : l.index + 1;
    l.ring[l.index] = sample;
    auto ringAt = [&](int i) { return l.ring[i < 0 ? i + kLowPassRing : i]; };
    auto sumAt = [&](int j) { return l.sums[j < 0 ? j + 4 : j]; };
    // Wrapping 32-bit sums, as the recursion needs only the differences to be exact.
    const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(sample) - 2u * static_cast<uint32_t>(ringAt(l.index - m)) +
                                           static_cast<uint32_t>(ringAt(l.index - 2 * m)) +
                                           2u * static_cast<uint32_t>(sumAt(l.sumIndex - 1)) -
                                           static_cast<uint32_t>(sumAt(l.sumIndex - 2)));
    l.sums[l.sumIndex] = s;
    l.sumIndex = l.sumIndex == 3 ? 0 : l.sumIndex + 1;
    // m * m is the sum of the triangular weights; the division truncates toward zero.
    return s / (m * m);
}
