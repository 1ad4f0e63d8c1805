// T-wave alternans by the modified moving average. Every beat is aligned to the QRS template of
// the first beat (shifts of up to 40 ms, largest correlation coefficient); the even and the odd
// beats of each pair of normal beats move their own average of the T window by an eighth of the
// difference, ignoring samples that differ by 256 units or more. The alternans of a pair is the
// largest difference of the two averages within the T window.
//
// Fixed here where the method leaves room:
// - a beat's QRS fiducial is the first sample between 220 ms before and 60 ms after R that
//   departs from the first sample of that stretch by more than half the stretch's peak-to-peak
//   amplitude; the QRS window runs from the median fiducial offset before R to that offset plus
//   40 ms after R; the T window starts 100 ms after the aligned R;
// - the T correlation is taken at the shift that the QRS alignment chose;
// - the snapshot of the averages is taken at every accepted pair that does not raise the
//   running maximum, and at the first accepted pair of an episode;
// - Status 4 reports beats flagged as used that are not exactly two per accepted pair;
// - EvenExtreme and OddMinimum are computed from this call's stored averages only; nothing left
//   in the record from an earlier call enters the result.
#include <VelmoraZip/Alternans.h>

#include "AlternansSteps.h"
#include "Refuse.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr double kQrsMatch = 0.96;
constexpr double kTMatch = 0.8;
constexpr int kReferenceBeats = 20;
constexpr int kMinKeptBeats = 21;

using velmora::twa::Timing;

struct Beat {
    int32_t r = 0;      // relative to beat 0 of the input
    int16_t type = 0;
    bool usable = false;
    int shift = 0;      // alignment, samples
    int32_t baseline = 0;
    int32_t tStart = 0;
    int tLength = 0;
    int role = -1;      // 0 even, 1 odd beat of an accepted pair
};

// Everything the call works on, taken from the heap once per call.
struct AlternansWork {
    Beat beats[kTwaMaxBeats];
    double qrsTemplate[kTwaRow];
    double tTemplate[kTwaRow];
    int32_t qrsPart[kTwaRow];        // the QRS part of both averages (the template, never updated)
    int32_t average[2][kTwaRow];     // T parts of the even and the odd average
    int32_t snapshot[2][kTwaRow];
    int snapshotLength = 0;          // T samples in the snapshot; 0: empty
    int16_t scratch[kTwaRow];
    int32_t pairValues[kTwaMaxPairs];
};

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// T-window length from the mean RR of the beats from `from` within 15 s; 320 ms without an RR.
int TWindowLength(const AlternansWork& w, int kept, int from, const Timing& t)
{
    int64_t sum = 0;
    int n = 0;
    for (int i = from + 1; i < kept && w.beats[i].r - w.beats[from].r < t.episode; ++i) {
        sum += w.beats[i].r - w.beats[i - 1].r;
        ++n;
    }
    if (n == 0 || sum <= 0)
        return t.ms320;
    const double rrSeconds = static_cast<double>(sum) / n / t.fs;
    const int length = static_cast<int>(0.4 * std::sqrt(rrSeconds) * t.fs);
    return std::clamp(length, 1, std::min(t.fs - 1, kTwaRow));
}

// Pearson correlation of template[0..n-1] with x[0..n-1], at most 1; 0 for a flat stretch.
double Correlation(const double* tmpl, const int16_t* x, int n)
{
    double st = 0, sx = 0, stt = 0, sxx = 0, stx = 0;
    for (int i = 0; i < n; ++i) {
        st += tmpl[i];
        sx += x[i];
        stt += tmpl[i] * tmpl[i];
        sxx += static_cast<double>(x[i]) * x[i];
        stx += tmpl[i] * x[i];
    }
    const double vt = stt - st * st / n;
    const double vx = sxx - sx * sx / n;
    if (vt <= 0 || vx <= 0)
        return 0.0;
    return std::min(1.0, (stx - st * sx / n) / std::sqrt(vt * vx));
}

int MedianOf(std::vector<int>& v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

void CalExtremam(const int16_t* x, int n, int16_t mode, int16_t* value, int* index)
{
    if (x == nullptr || n < 20 || (mode != 0 && mode != 1))
        return;
    int best = 0;
    if (mode == 0) {
        for (int i = 1; i < n; ++i)
            if (x[i] <= x[best])
                best = i;
    } else {
        int32_t peakMax = 0, peakMin = 100000000;
        int atMax = -1, atMin = -1, atGlobal = 0;
        for (int i = 0; i < n; ++i)
            if (x[i] >= x[atGlobal])
                atGlobal = i;
        for (int i = 1; i <= n - 2; ++i) {
            if (x[i - 1] <= x[i] && x[i] >= x[i + 1] && x[i] > peakMax) {
                peakMax = x[i];
                atMax = i;
            }
            if (x[i - 1] >= x[i] && x[i] <= x[i + 1] && x[i] < peakMin) {
                peakMin = x[i];
                atMin = i;
            }
        }
        const int32_t first = x[0], last = x[n - 1];
        const bool maximumDominates = std::abs(first - peakMax) > std::abs(first - peakMin) ||
                                      std::abs(last - peakMax) > std::abs(last - peakMin);
        // Without a local minimum (a monotonic stretch) the global maximum stands in.
        if (maximumDominates)
            best = atMax >= 0 ? atMax : atGlobal;
        else
            best = (atMin >= 0 && peakMin != 0) ? atMin : atGlobal;
    }
    if (value != nullptr)
        *value = x[best];
    if (index != nullptr)
        *index = best;
}

namespace {

class Analysis {
public:
    Analysis(const TwaInput& in, out_twa_res& out, AlternansWork& w) : in_(in), out_(out), w_(w), t_(in.SampleRate) {}

    void Run();

private:
    bool Inside(int64_t from, int64_t length) const { return from >= 0 && from + length <= in_.SampleCount; }
    void Align(Beat& b) const;
    bool Reference();
    bool Average(Beat& b, int which);
    void EndEpisode();
    void Finish();

    const TwaInput& in_;
    out_twa_res& out_;
    AlternansWork& w_;
    Timing t_;
    int kept_ = 0;
    int before_ = 0, after_ = 0;  // QRS window around R
    int tWindow_ = 0;
};

// Shift of the largest QRS correlation within +-40 ms; usable at QRS 0.96 and T 0.8.
void Analysis::Align(Beat& b) const
{
    const int qrsLength = before_ + after_;
    double bestCorrelation = -2.0;
    int bestShift = 0;
    for (int s = -t_.ms40; s <= t_.ms40; ++s) {
        const int64_t from = static_cast<int64_t>(b.r) + s - before_;
        if (!Inside(from, qrsLength) || !Inside(static_cast<int64_t>(b.r) + s + t_.ms100, tWindow_))
            continue;
        const double c = Correlation(w_.qrsTemplate, in_.Samples + from, qrsLength);
        if (c > bestCorrelation) {
            bestCorrelation = c;
            bestShift = s;
        }
    }
    b.usable = false;
    if (bestCorrelation < kQrsMatch)
        return;
    b.shift = bestShift;
    const int64_t qrsFrom = static_cast<int64_t>(b.r) + b.shift - before_;
    int64_t sum = 0;
    for (int i = 0; i < qrsLength; ++i)
        sum += in_.Samples[qrsFrom + i];
    b.baseline = static_cast<int32_t>(sum / qrsLength);
    b.tStart = b.r + b.shift + t_.ms100;
    b.tLength = tWindow_;
    std::vector<double> t(w_.tTemplate, w_.tTemplate + tWindow_);
    b.usable = Correlation(t.data(), in_.Samples + b.tStart, tWindow_) >= kTMatch;
}

// QRS window from the first 20 beats, templates from the first beat.
bool Analysis::Reference()
{
    std::vector<int> offsets;
    for (int i = 0; i < kReferenceBeats; ++i) {
        const Beat& b = w_.beats[i];
        const int64_t from = static_cast<int64_t>(b.r) - t_.ms220;
        const int length = t_.ms220 + t_.ms60 + 1;
        if (!Inside(from, length))
            continue;
        const int16_t* x = in_.Samples + from;
        const auto [lo, hi] = std::minmax_element(x, x + length);
        const int half = (*hi - *lo) / 2;
        for (int k = 0; k < length; ++k)
            if (std::abs(x[k] - x[0]) > half) {
                offsets.push_back(t_.ms220 - k);
                break;
            }
    }
    if (offsets.empty())
        return false;
    before_ = std::max(MedianOf(offsets), 1);
    after_ = before_ + t_.ms40;
    if (before_ + after_ >= t_.fs || tWindow_ >= t_.fs || before_ + after_ > kTwaRow)
        return false;

    const Beat& first = w_.beats[0];
    const int64_t qrsFrom = static_cast<int64_t>(first.r) - before_;
    const int64_t tFrom = static_cast<int64_t>(first.r) + t_.ms100;
    if (!Inside(qrsFrom, before_ + after_) || !Inside(tFrom, 1))
        return false;
    int64_t sum = 0;
    for (int i = 0; i < before_ + after_; ++i)
        sum += in_.Samples[qrsFrom + i];
    const int32_t baseline = static_cast<int32_t>(sum / (before_ + after_));
    for (int i = 0; i < before_ + after_; ++i) {
        w_.qrsTemplate[i] = in_.Samples[qrsFrom + i];
        w_.qrsPart[i] = in_.Samples[qrsFrom + i] - baseline;
    }
    // The T template covers the longest window any later estimate can give (under one second).
    for (int i = 0; i < kTwaRow; ++i) {
        const int32_t v = tFrom + i < in_.SampleCount ? in_.Samples[tFrom + i] - baseline : 0;
        w_.tTemplate[i] = v;
        w_.average[0][i] = w_.average[1][i] = v;
    }
    return true;
}

// T peak of the beat, then the moving-average update of average `which`; true when accepted.
bool Analysis::Average(Beat& b, int which)
{
    const int n = b.tLength;
    const int16_t* x = in_.Samples + b.tStart;
    for (int i = 0; i < n; ++i)
        w_.scratch[i] = Clamp16(static_cast<int32_t>(x[i]) - b.baseline);
    int16_t peak = 0;
    int at = 0;
    CalExtremam(w_.scratch, n, 1, &peak, &at);
    const int index = static_cast<int>(&b - w_.beats);
    out_.TPeak[index] = peak;
    out_.TPeakPos[index] = b.tStart + at;
    out_.QrsStart[index] = b.r + b.shift - before_;
    out_.TEnd[index] = b.tStart + n;

    int outliers = 0;
    int32_t* average = w_.average[which];
    for (int i = 0; i < n; ++i)
        if (velmora::twa::MovingAverageStep(static_cast<int32_t>(x[i]) - b.baseline, &average[i]))
            ++outliers;
    return outliers <= 0.1 * n;
}

void Analysis::EndEpisode()
{
    const int qrs = before_ + after_;
    const int length = w_.snapshotLength;
    if (length > 0 && out_.Episodes < kTwaMaxEpisodes && qrs + length <= kTwaRow) {
        const int row = out_.Episodes++;
        for (int which = 0; which < 2; ++which) {
            int16_t* wave = (which == 0 ? out_.EvenWave : out_.OddWave) + row * kTwaRow;
            for (int i = 0; i < qrs; ++i)
                wave[i] = Clamp16(w_.qrsPart[i]);
            for (int i = 0; i < length; ++i)
                wave[qrs + i] = Clamp16(w_.snapshot[which][i]);
            (which == 0 ? out_.EvenLen : out_.OddLen)[row] = static_cast<int16_t>(qrs + length);
        }
    }
    w_.snapshotLength = 0;
}

void Analysis::Run()
{
    // Beats 1 .. BeatCount-2 whose R lies at least one second before the end of the samples.
    const int32_t r0 = in_.RPos[0];
    for (int i = 1; i <= in_.BeatCount - 2 && kept_ < kTwaMaxBeats; ++i) {
        const int64_t r = static_cast<int64_t>(in_.RPos[i]) - r0;
        if (r >= static_cast<int64_t>(in_.SampleCount) - t_.fs)
            break;
        Beat& b = w_.beats[kept_++];
        b.r = static_cast<int32_t>(r);
        b.type = in_.BeatType[i];
    }
    out_.BeatTotal = static_cast<int16_t>(kept_);
    tWindow_ = TWindowLength(w_, kept_, 0, t_);
    out_.TWindow = static_cast<int16_t>(tWindow_);
    if (kept_ < kMinKeptBeats) {
        out_.Status = kTwaTooFewBeats;
        return;
    }
    if (!Reference()) {
        out_.Status = kTwaInconsistent;
        return;
    }
    for (int i = 0; i < kept_; ++i)
        Align(w_.beats[i]);

    int episodeEnd = w_.beats[0].r + t_.episode;
    int i = 0;
    int pairs = 0;
    int32_t altMax = 0;
    for (; i + 1 < kept_ && pairs < kTwaMaxPairs;) {
        if (w_.beats[i].r >= episodeEnd) {
            EndEpisode();
            while (w_.beats[i].r >= episodeEnd)
                episodeEnd += t_.episode;
            tWindow_ = TWindowLength(w_, kept_, i, t_);
            // Later beats are measured over the new window; it must stay inside the samples.
            for (int k = i; k < kept_; ++k)
                if (w_.beats[k].usable) {
                    w_.beats[k].tLength = tWindow_;
                    w_.beats[k].usable = Inside(w_.beats[k].tStart, tWindow_);
                }
        }
        Beat& even = w_.beats[i];
        Beat& odd = w_.beats[i + 1];
        if (even.type != 0 || odd.type != 0) {
            i += (even.type != 0 && odd.type == 0) ? 1 : 2;
            continue;
        }
        const bool evenAccepted = even.usable && Average(even, 0);
        const bool oddAccepted = odd.usable && Average(odd, 1);
        i += 2;
        if (!evenAccepted || !oddAccepted)
            continue;
        const int n = tWindow_;
        int32_t largest = -1, smallest = 1 << 30;
        int at = 0;
        for (int k = 0; k < n; ++k) {
            const int32_t d = std::abs(w_.average[0][k] - w_.average[1][k]);
            if (d > largest) {
                largest = d;
                at = k;
            }
            smallest = std::min(smallest, d);
        }
        even.role = 0;
        odd.role = 1;
        out_.BeatFlag[i - 2] = out_.BeatFlag[i - 1] = 1;
        if (out_.FirstPair < 0)
            out_.FirstPair = static_cast<int16_t>(i - 2);
        w_.pairValues[pairs++] = largest;
        const bool raised = largest > altMax;
        if (raised) {
            altMax = largest;
            out_.AltMaxIndex = static_cast<int16_t>(at);
            out_.AltMin = Clamp16(smallest);
        }
        if (!raised || w_.snapshotLength == 0) {
            std::memcpy(w_.snapshot, w_.average, sizeof w_.snapshot);
            w_.snapshotLength = n;
        }
    }
    EndEpisode();
    out_.LastBeat = static_cast<int16_t>(std::min(i, kept_ - 1));
    out_.Pairs = static_cast<int16_t>(pairs);
    out_.AltMax = out_.AltMaxCopy = Clamp16(altMax);
    out_.TWindow = static_cast<int16_t>(tWindow_);
    Finish();
}

void Analysis::Finish()
{
    const int pairs = out_.Pairs;
    if (pairs > 0) {
        int64_t sum = 0;
        for (int k = 0; k < pairs; ++k)
            sum += w_.pairValues[k];
        const double mean = static_cast<double>(sum) / pairs;
        double squares = 0;
        for (int k = 0; k < pairs; ++k)
            squares += (w_.pairValues[k] - mean) * (w_.pairValues[k] - mean);
        out_.AltMean = Clamp16(static_cast<int64_t>(mean));
        out_.AltSD = Clamp16(static_cast<int64_t>(std::sqrt(squares / pairs)));
    }
    // Noise: per offset of the T window, the spread across the accepted even and odd beats.
    double noise[2] = {0, 0};
    for (int role = 0; role < 2; ++role) {
        int64_t total = 0;
        for (int k = 0; k < tWindow_; ++k) {
            double s = 0, ss = 0;
            int n = 0;
            for (int b = 0; b < kept_; ++b) {
                const Beat& beat = w_.beats[b];
                if (beat.role != role || k >= beat.tLength)
                    continue;
                const double v = in_.Samples[beat.tStart + k] - beat.baseline;
                s += v;
                ss += v * v;
                ++n;
            }
            if (n > 0)
                total += static_cast<int64_t>(std::sqrt(std::max(0.0, ss / n - (s / n) * (s / n))));
        }
        noise[role] = static_cast<double>(total) / tWindow_;
    }
    out_.Noise = Clamp16(static_cast<int64_t>((noise[0] + noise[1]) / 2));

    if (out_.Status != kTwaValid)
        return;
    if (out_.FirstPair < 0 || out_.FirstPair >= kTwaMaxBeats || out_.LastBeat < 0 ||
        out_.LastBeat >= kTwaMaxBeats || out_.FirstPair > out_.LastBeat) {
        out_.Status = kTwaInconsistent;
        return;
    }
    int flagged = 0, ventricular = 0, taken = 0;
    out_.TPeakMax = out_.TPeak[out_.FirstPair];
    out_.TPeakMin = 1000000;
    for (int b = out_.FirstPair; b < kept_; ++b) {
        ++taken;
        if (w_.beats[b].type == 1)
            ++ventricular;
        if (out_.BeatFlag[b] != 1)
            continue;
        ++flagged;
        out_.TPeakMax = std::max<int32_t>(out_.TPeakMax, out_.TPeak[b]);
        out_.TPeakMin = std::min<int32_t>(out_.TPeakMin, out_.TPeak[b]);
    }
    if (ventricular * 10 > taken) {
        out_.Status = kTwaVentricular;
        return;
    }
    if (flagged != 2 * pairs) {
        out_.Status = kTwaPairBookkeeping;
        return;
    }
    if (out_.AltMax < out_.AltMin || out_.AltMax < out_.AltMean || out_.AltMin > out_.AltMean ||
        out_.AltMax > 4095 || out_.AltMin < 0) {
        out_.Status = kTwaInconsistent;
        return;
    }
    if (out_.Episodes > 0) {
        CalExtremam(out_.EvenWave, out_.EvenLen[0], 1, &out_.EvenExtreme, nullptr);
        CalExtremam(out_.OddWave, out_.OddLen[0], 0, &out_.OddMinimum, nullptr);
    }
}

}  // namespace

void TWAProcInterface(const TwaInput* in, out_twa_res* out)
{
    constexpr const char* kEntry = "TWAProcInterface";
    if (out == nullptr) {
        velmora::Refuse(kEntry, kTwaBadInput, "null result record");
        return;
    }
    int16_t* const arrays16[] = {out->EvenLen, out->OddLen, out->EvenWave, out->OddWave, out->TPeak, out->BeatFlag};
    int32_t* const arrays32[] = {out->QrsStart, out->TEnd, out->TPeakPos};
    // Scalars start from zero; the record's arrays are left to the caller until the input passes.
    std::memset(out, 0, offsetof(out_twa_res, EvenLen));
    out->FirstPair = -1;
    out->TPeakMin = 1000000;
    const bool arraysPresent = std::none_of(std::begin(arrays16), std::end(arrays16), [](auto* p) { return !p; }) &&
                               std::none_of(std::begin(arrays32), std::end(arrays32), [](auto* p) { return !p; });
    if (in == nullptr || in->Samples == nullptr || in->BeatType == nullptr || in->BeatAux == nullptr ||
        in->RPos == nullptr || !arraysPresent) {
        out->Status = static_cast<int16_t>(velmora::Refuse(kEntry, kTwaBadInput, "a pointer or result array is null"));
        return;
    }
    if (in->SampleCount > kTwaMaxSamples || in->BeatCount < kTwaMinBeats || in->BeatCount > kTwaMaxBeats ||
        in->SampleRate < 1 || in->SampleRate > kTwaMaxRate) {
        out->Status = static_cast<int16_t>(
            velmora::Refuse(kEntry, kTwaBadInput, "samples above 230400, beats outside 120..600 or rate 1..1280"));
        return;
    }
    if (in->SampleCount <= 0) {
        out->Status = static_cast<int16_t>(velmora::Refuse(kEntry, kTwaTooFewBeats, "no samples"));
        return;
    }
    std::memset(out->EvenLen, 0, sizeof(int16_t) * kTwaMaxEpisodes);
    std::memset(out->OddLen, 0, sizeof(int16_t) * kTwaMaxEpisodes);
    std::memset(out->EvenWave, 0, sizeof(int16_t) * kTwaMaxEpisodes * kTwaRow);
    std::memset(out->OddWave, 0, sizeof(int16_t) * kTwaMaxEpisodes * kTwaRow);
    std::memset(out->TPeak, 0, sizeof(int16_t) * kTwaMaxBeats);
    std::memset(out->BeatFlag, 0, sizeof(int16_t) * kTwaMaxBeats);
    std::memset(out->QrsStart, 0, sizeof(int32_t) * kTwaMaxBeats);
    std::memset(out->TEnd, 0, sizeof(int32_t) * kTwaMaxBeats);
    std::memset(out->TPeakPos, 0, sizeof(int32_t) * kTwaMaxBeats);

    std::unique_ptr<AlternansWork> work(new (std::nothrow) AlternansWork);
    if (!work) {
        out->Status = static_cast<int16_t>(velmora::Refuse(kEntry, kTwaInconsistent, "no work memory"));
        return;
    }
    Analysis(*in, *out, *work).Run();
}
