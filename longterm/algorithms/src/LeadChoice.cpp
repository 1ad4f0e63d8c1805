// Lead choice. Three minutes of every recorded hour are read; on every channel of such a block
// a QRS detector of its own (low-pass, high-pass, derivative, moving-window integration, peak
// detection with adaptive thresholds, search-back and re-learning) collects the heights of the
// QRS peaks; the channels are ranked by the median height and collect rank points, and the two
// channels with the most points win.
//
// The baseline-shift test looks at the raw derivative where the peak came from: the derivative
// line is delayed by the filter chain's delay plus the wait before a peak is reported, so that
// its oldest 220 ms cover the QRS of the reported peak.
#include <VelmoraZip/LeadChoice.h>

#include "LeadChoiceSteps.h"
#include "Refuse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace velmora::leadchoice {

Durations::Durations(int rate)
    : ms10(((5 * rate + 250) * 2) / 1000), ms24(Ms(24, rate)), ms80(Ms(80, rate)), ms95(Ms(95, rate)),
      ms100(((rate + 5) * 100) / 1000), ms126(Ms(126, rate)), ms150(Ms(150, rate)), ms175(Ms(175, rate)),
      ms220(Ms(220, rate)), ms360(Ms(360, rate)), ms1000(Ms(1000, rate)), ms1500(Ms(1500, rate)),
      window(std::max(1, static_cast<int>(0.7 * Ms(80, rate))))
{
}

}  // namespace velmora::leadchoice

namespace {

using velmora::leadchoice::Durations;

constexpr double kThresholdFactor = 0.3715;
constexpr int kBuffer = 8;
constexpr int kBlockSeconds = 180;
constexpr int kLearnSeconds = 8;
constexpr int32_t kLeadChoiceMaxRate = 100000;

// A ring of the last `length` values (at least one).
class Ring {
public:
    explicit Ring(int length) : v_(static_cast<size_t>(std::max(length, 1)), 0) {}
    int Length() const { return static_cast<int>(v_.size()); }
    int32_t Oldest() const { return v_[pos_]; }
    int32_t Back(int k) const  // k = 1: the newest stored value, k = Length(): the oldest
    {
        return v_[static_cast<size_t>((pos_ - k + 2 * Length()) % Length())];
    }
    void Push(int32_t x)
    {
        v_[pos_] = x;
        if (++pos_ == v_.size())
            pos_ = 0;
    }
    size_t Position() const { return pos_; }
    int32_t At(size_t i) const { return v_[i % v_.size()]; }

private:
    std::vector<int32_t> v_;
    size_t pos_ = 0;
};

// The signal chain from a sample to the peak that is reported for evaluation.
class Chain {
public:
    explicit Chain(const Durations& d)
        : d_(d), lp_(2 * d.ms24), hp_(d.ms126), deriv_(d.ms10), mwi_(d.window), raw_(d.ms10),
          delayed_(std::max(d.ms220, d.window + d.ms10 / 2 + d.ms24 - 1 + (d.ms126 - 1) / 2 + d.ms175 + d.ms100))
    {
    }

    // One sample in; the peak reported at this sample (0 when none).
    int32_t Step(int32_t x)
    {
        // Low-pass: y = 2y1 - y2 + x - 2x[n - N/2] + x[n - N], scaled by N^2 / 4.
        const int n = lp_.Length();
        const int64_t y = 2 * y1_ - y2_ + x - 2 * static_cast<int64_t>(lp_.Back(n / 2)) + lp_.Oldest();
        y2_ = y1_;
        y1_ = y;
        lp_.Push(x);
        const int32_t low = static_cast<int32_t>(y / std::max<int64_t>(1, static_cast<int64_t>(n) * n / 4));
        // High-pass: the low-passed sample half a window back minus the window's mean.
        hpSum_ += low - hp_.Oldest();
        hp_.Push(low);
        const int32_t high = hp_.Back(hp_.Length() / 2 + 1) - static_cast<int32_t>(hpSum_ / hp_.Length());
        // Derivative, magnitude, moving-window integration.
        const int32_t slope = std::abs(high - deriv_.Oldest());
        deriv_.Push(high);
        mwiSum_ += slope - mwi_.Oldest();
        mwi_.Push(slope);
        int32_t integrated = static_cast<int32_t>(mwiSum_ / mwi_.Length());
        if (integrated < 2)
            integrated = 0;
        // The raw derivative line for the baseline-shift test.
        delayed_.Push(x - raw_.Oldest());
        raw_.Push(x);
        return Wait(Peak(integrated));
    }

    // Baseline-shift test over the oldest 220 ms of the delayed raw derivative: a maximum and a
    // minimum of comparable size less than 150 ms apart make a possible beat. *maxder receives
    // the maximum.
    bool BeatLike(int32_t* maxder) const
    {
        int32_t max = 0, min = 0;
        int maxAt = 0, minAt = 0;
        const size_t from = delayed_.Position();
        for (int t = 0; t < d_.ms220; ++t) {
            const int32_t v = delayed_.At(from + static_cast<size_t>(t));
            if (v > max) {
                max = v;
                maxAt = t;
            } else if (v < min) {
                min = v;
                minAt = t;
            }
        }
        *maxder = max;
        min = -min;
        return max > (min >> 3) && min > (max >> 3) && std::abs(maxAt - minAt) < d_.ms150;
    }

private:
    // Running maximum of the integrated signal; it ends below half of itself, or MS95 after it
    // once it exceeds 2.
    int32_t Peak(int32_t v)
    {
        int32_t peak = 0;
        if (sinceMax_ > 0)
            ++sinceMax_;
        if (v > last_ && v > max_) {
            max_ = v;
            if (max_ > 2)
                sinceMax_ = 1;
        } else if (v < (max_ >> 1) || sinceMax_ > d_.ms95) {
            peak = max_;
            max_ = 0;
            sinceMax_ = 0;
        }
        last_ = v;
        return peak;
    }

    // A candidate is passed on MS175 later unless a larger one arrives in between.
    int32_t Wait(int32_t candidate)
    {
        int32_t reported = 0;
        if (candidate != 0 && wait_ == 0) {
            held_ = candidate;
            wait_ = d_.ms175;
        } else if (candidate == 0 && wait_ != 0) {
            if (--wait_ == 0)
                reported = held_;
        } else if (candidate != 0) {
            if (candidate > held_) {
                held_ = candidate;
                wait_ = d_.ms175;
            } else if (--wait_ == 0) {
                reported = held_;
            }
        }
        return reported;
    }

    const Durations& d_;
    Ring lp_, hp_, deriv_, mwi_, raw_, delayed_;
    int64_t y1_ = 0, y2_ = 0, hpSum_ = 0, mwiSum_ = 0;
    int32_t max_ = 0, last_ = 0, held_ = 0;
    int sinceMax_ = 0, wait_ = 0;
};

int32_t LeadChoiceMean8(const int32_t* v)
{
    int64_t s = 0;
    for (int i = 0; i < kBuffer; ++i)
        s += v[i];
    return static_cast<int32_t>(s / kBuffer);
}

void ShiftIn(int32_t* buffer, int32_t v)
{
    std::memmove(buffer + 1, buffer, sizeof(int32_t) * (kBuffer - 1));
    buffer[0] = v;
}

// Detection state: the peak, noise and RR buffers with the thresholds derived from them.
class LeadChoiceDetector {
public:
    explicit LeadChoiceDetector(const Durations& d) : d_(d)
    {
        std::fill(std::begin(rr_), std::end(rr_), d.ms1000);
    }

    // Thresholds from eight learnt peaks (learning and re-learning).
    void Learn(const int32_t* peaks)
    {
        std::memcpy(qrs_, peaks, sizeof qrs_);
        std::memset(noise_, 0, sizeof noise_);
        qmean_ = LeadChoiceMean8(qrs_);
        nmean_ = 0;
        rrmean_ = d_.ms1000;
        searchBack_ = d_.ms1500 + d_.ms150;
        threshold_ = static_cast<int32_t>(kThresholdFactor * qmean_);
        ResetQuiet();
    }

    // One sample of the detection pass with the peak the chain reported; heights of QRS peaks
    // found are appended to *heights.
    void Step(const Chain& chain, int32_t peak, std::vector<int32_t>* heights)
    {
        ++count_;
        if (peak > 0) {
            int32_t maxder = 0;
            if (chain.BeatLike(&maxder)) {
                maxder_ = maxder;
                if (maxder < (lastMax_ >> 1) && count_ < d_.ms360) {
                    Noise(peak);
                } else if (peak > threshold_) {
                    Qrs(peak, count_);
                    count_ = 0;
                    heights->push_back(peak);
                } else {
                    Noise(peak);
                    if (peak > sbPeak_) {
                        sbPeak_ = peak;
                        sbAt_ = count_;
                    }
                }
            }
        }
        if (count_ > searchBack_ && sbPeak_ > (threshold_ >> 1)) {
            const int32_t height = sbPeak_;
            Qrs(height, sbAt_);
            count_ -= sbAt_;
            heights->push_back(height);
        }
        Quiet(peak);
    }

private:
    void Threshold() { threshold_ = nmean_ + static_cast<int32_t>(kThresholdFactor * (qmean_ - nmean_)); }

    void Noise(int32_t peak)
    {
        ShiftIn(noise_, peak);
        nmean_ = LeadChoiceMean8(noise_);
        Threshold();
    }

    void Qrs(int32_t peak, int32_t rr)
    {
        ShiftIn(qrs_, peak);
        qmean_ = LeadChoiceMean8(qrs_);
        ShiftIn(rr_, rr);
        rrmean_ = LeadChoiceMean8(rr_);
        Threshold();
        searchBack_ = rrmean_ + rrmean_ / 2 + d_.window;
        sbPeak_ = 0;
        lastMax_ = maxder_;
        maxder_ = 0;
        ResetQuiet();
    }

    // Eight seconds without a QRS: the largest peak of each second becomes the QRS buffer.
    void Quiet(int32_t peak)
    {
        quietMax_ = std::max(quietMax_, peak);
        if (++quietSamples_ < d_.ms1000)
            return;
        quiet_[quietSeconds_++] = quietMax_;
        quietSamples_ = 0;
        quietMax_ = 0;
        if (quietSeconds_ == kBuffer)
            Learn(quiet_);
    }

    void ResetQuiet() { quietSamples_ = quietSeconds_ = quietMax_ = 0; }

    const Durations& d_;
    int32_t qrs_[kBuffer] = {}, noise_[kBuffer] = {}, rr_[kBuffer] = {}, quiet_[kBuffer] = {};
    int32_t qmean_ = 0, nmean_ = 0, rrmean_ = 0, threshold_ = 0, searchBack_ = 0;
    int32_t count_ = 0, sbPeak_ = 0, sbAt_ = 0, maxder_ = 0, lastMax_ = 0;
    int32_t quietSamples_ = 0, quietSeconds_ = 0, quietMax_ = 0;
};

int CompareInt(const void* a, const void* b)
{
    const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    return (x > y) - (x < y);
}

void QuickSort(int32_t* key, int32_t* channel, int lo, int hi)
{
    while (lo < hi) {
        const int32_t pivot = key[lo], pivotChannel = channel[lo];
        int i = lo, j = hi;
        while (i < j) {
            while (i < j && key[j] <= pivot)
                --j;
            key[i] = key[j];
            channel[i] = channel[j];
            while (i < j && key[i] >= pivot)
                ++i;
            key[j] = key[i];
            channel[j] = channel[i];
        }
        key[i] = pivot;
        channel[i] = pivotChannel;
        QuickSort(key, channel, lo, i - 1);
        lo = i + 1;
    }
}

}  // namespace

namespace velmora::leadchoice {

std::vector<int32_t> QrsHeights(const int32_t* x, int n, int rate)
{
    const Durations d(rate);
    std::vector<int32_t> heights;
    // Learning: the largest reported peak of each of eight spans of 5 x MS100.
    int32_t learnt[kBuffer] = {};
    {
        Chain chain(d);
        const int span = std::max(1, 5 * d.ms100);
        const int learn = std::min<int64_t>(n, static_cast<int64_t>(kLearnSeconds) * rate);
        int spans = 0, inSpan = 0;
        for (int i = 0; i < learn && spans < kBuffer; ++i) {
            learnt[spans] = std::max(learnt[spans], chain.Step(x[i]));
            if (++inSpan == span) {
                inSpan = 0;
                ++spans;
            }
        }
    }
    LeadChoiceDetector detector(d);
    detector.Learn(learnt);
    Chain chain(d);
    for (int i = 0; i < n; ++i) {
        const int32_t peak = chain.Step(x[i]);
        detector.Step(chain, peak, &heights);
    }
    return heights;
}

void SortDescending(int32_t* key, int32_t* channel, int count) { QuickSort(key, channel, 0, count - 1); }

}  // namespace velmora::leadchoice

int32_t ChooseLeadPravk(const CHOOSELEAD_PARAM* param, int32_t* outLeads)
{
    constexpr const char* kEntry = "ChooseLeadPravk";
    if (param == nullptr || outLeads == nullptr || param->rawFilePath == nullptr)
        return velmora::Refuse(kEntry, kLeadNotChosen, "null settings, path or output");
    const int channels = param->channels;
    const int rate = param->sampleRate;
    if (channels < 1 || channels > kLeadChoiceMaxChannels)
        return velmora::Refuse(kEntry, kLeadNotChosen, "channel count outside 1..12");
    if (rate < 1 || rate > kLeadChoiceMaxRate)
        return velmora::Refuse(kEntry, kLeadNotChosen, "sample rate outside 1..100000");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(param->rawFilePath, "rb"), &std::fclose);
    if (!file)
        return velmora::Refuse(kEntry, kLeadNotChosen, "recording not opened");
    if (::fseeko(file.get(), 0, SEEK_END) != 0)
        return velmora::Refuse(kEntry, kLeadNotChosen, "recording not readable");
    const int64_t fileSamples = static_cast<int64_t>(::ftello(file.get())) / 2;
    const int64_t hour = static_cast<int64_t>(rate) * channels * 3600;
    const int64_t blockFrames = static_cast<int64_t>(rate) * kBlockSeconds;
    const int64_t blocks = std::max<int64_t>(fileSamples / hour - 1, 1);

    std::vector<int16_t> block;
    std::vector<int32_t> lead;
    try {
        block.assign(static_cast<size_t>(blockFrames * channels), 0);
        lead.resize(static_cast<size_t>(blockFrames));
    } catch (const std::bad_alloc&) {
        return velmora::Refuse(kEntry, kLeadNotChosen, "no memory for a block");
    }
    int32_t points[kLeadChoiceMaxChannels] = {};
    for (int64_t b = 0; b < blocks; ++b) {
        // A short read leaves the rest of the block as it was.
        if (::fseeko(file.get(), static_cast<off_t>(b * hour * 2), SEEK_SET) == 0)
            (void)std::fread(block.data(), sizeof(int16_t), block.size(), file.get());
        int32_t medians[kLeadChoiceMaxChannels] = {};
        int32_t order[kLeadChoiceMaxChannels] = {};
        for (int c = 0; c < channels; ++c) {
            for (int64_t i = 0; i < blockFrames; ++i)
                lead[static_cast<size_t>(i)] = block[static_cast<size_t>(i * channels + c)];
            std::vector<int32_t> heights =
                velmora::leadchoice::QrsHeights(lead.data(), static_cast<int>(blockFrames), rate);
            if (!heights.empty())
                std::qsort(heights.data(), heights.size(), sizeof(int32_t), &CompareInt);
            medians[c] = heights.empty() ? 0 : heights[heights.size() / 2];
            order[c] = c;
        }
        velmora::leadchoice::SortDescending(medians, order, channels);
        for (int rank = 0; rank < channels; ++rank)
            points[order[rank]] += channels - rank;
    }
    int32_t order[kLeadChoiceMaxChannels] = {};
    for (int c = 0; c < channels; ++c)
        order[c] = c;
    velmora::leadchoice::SortDescending(points, order, channels);
    outLeads[0] = order[0];
    outLeads[1] = channels > 1 ? order[1] : order[0];
    return kLeadChosen;
}
