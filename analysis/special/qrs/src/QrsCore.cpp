// The detector step: filter chain, peak finder and hold, learning, detection with the T-wave
// rule, search-back and background re-learning. Integer arithmetic except the threshold factor.
#include "QrsCore.h"

#include <cstdlib>

namespace qrs {

namespace {
// Turns a stream of raw samples into confirmed beats, reported as a delay back to the R wave.
// Detector::Step filters the sample into a smoothed slope signal, lets the peak finder and a hold
// window release candidates, and judges those against a level between the signal and noise means.
// Ring lengths come from Timing::Derive, so SetRate has to run before the first Step, and a new
// rate needs a Step with reset set. RWaveStream keeps that order for its callers and adds beat
// counting and rates.
int S(int r, int ms) { return (r * ms + 500) / 1000; }
}  // namespace

void Timing::Derive(int r, const Variant& v)
{
    rate = r;
    s10 = S(r, 10); s25 = S(r, 25); s80 = S(r, 80); s95 = S(r, 95); s100 = S(r, 100); s125 = S(r, 125);
    s150 = S(r, 150); s175 = S(r, 175); s195 = S(r, 195); s220 = S(r, 220); s360 = S(r, 360);
    s1500 = S(r, 1500); s1000 = r;
    D = s10;
    L = 2 * S(r, v.lowPassMs);
    H = S(r, v.highPassMs);
    W = static_cast<int>(v.integrationFactor * s80);
    P = s195;
    // The halves are summed in floating point and truncated once: at 500 Hz, 2.5 + 12 + 31 + 98 =
    // 143.5 gives 143.
    FD = static_cast<int>(D / 2.0 + (L / 2 - 1) + (H - 1) / 2.0 + P);
    // The s100 on top makes the oldest history entry lie about 100 ms before the R wave, which is
    // where BaselineShiftCheck starts scanning.
    DH = W + FD + s100;
}

void Detector::ResetFilters()
{
    // hist_ is not cleared: learning lasts at least four seconds and overwrites its under half a
    // second of entries before detection reads them.
    for (int& v : lp_) v = 0;
    for (int& v : hp_) v = 0;
    for (int& v : d1_) v = 0;
    for (int& v : d2_) v = 0;
    for (int& v : in_) v = 0;
    lpPtr_ = hpPtr_ = d1Ptr_ = d2Ptr_ = inPtr_ = 0;
    lpY1_ = lpY2_ = hpSum_ = inSum_ = 0;
    // The peak finder forgets its maximum; the previous input survives.
    peakMax_ = 0;
    peakCount_ = 0;
}

// Recursive form of a triangular smoother. The stored outputs stay undivided, because a rounding
// error fed back through 2 * y1 - y2 would grow; only the returned value is scaled by the gain,
// 625 for L = 50.
int Detector::LowPass(int x)
{
    const int L = t_.L;
    const int half = (lpPtr_ + L - L / 2) % L;
    const int y0 = 2 * lpY1_ - lpY2_ + x - 2 * lp_[half] + lp_[lpPtr_];
    lpY2_ = lpY1_;
    lpY1_ = y0;
    lp_[lpPtr_] = x;
    if (++lpPtr_ == L) lpPtr_ = 0;
    const int divisor = (L * L) >> 2;
    return y0 / divisor;
}

// Subtracts the mean of the last H inputs from the input H / 2 samples back, near the middle of
// that window, so slow baseline drift cancels out.
int Detector::HighPass(int x)
{
    const int H = t_.H;
    hpSum_ += x - hp_[hpPtr_];
    const int half = (hpPtr_ + H - H / 2) % H;
    const int mid = hp_[half];
    hp_[hpPtr_] = x;
    if (++hpPtr_ == H) hpPtr_ = 0;
    // When H / 2 is 0 the delayed sample is the input itself.
    return (H / 2 == 0 ? x : mid) - hpSum_ / H;
}

// Difference to the input D calls earlier. Ring and pointer are passed as a pair, so the raw and
// the filtered derivative share code but no state. The wrap needs D of at least 1, which the
// callers' 100 Hz floor gives.
int Detector::Derivative(int x, int* ring, int& ptr)
{
    const int y = x - ring[ptr];
    ring[ptr] = x;
    if (++ptr == t_.D) ptr = 0;
    return y;
}

int Detector::Integrate(int x)
{
    inSum_ += x - in_[inPtr_];
    in_[inPtr_] = x;
    if (++inPtr_ == t_.W) inPtr_ = 0;
    int y = inSum_ / t_.W;
    // Only the output is capped; inSum_ must stay exact or later subtractions would leave a
    // residue.
    if (y > 32000) y = 32000;
    return y;
}

// Releases a maximum once the signal falls below half of it, or when about 95 ms pass without a
// higher value. A maximum of 100 is released at 49. Requiring a rise over prevF_ keeps the falling
// flank from starting another peak. A release by timeout sets correction_ to 3, which Step adds to
// the beat's backdating.
int Detector::PeakFinder(int f)
{
    int peak = 0;
    if (peakCount_ > 0) ++peakCount_;
    if (f > prevF_ && f > peakMax_) {
        peakMax_ = f;
        if (peakMax_ > 2) peakCount_ = 1;
    } else if (f < (peakMax_ >> 1)) {
        peak = peakMax_;
        peakMax_ = 0;
        peakCount_ = 0;
        correction_ = 0;
    } else if (peakCount_ > t_.s95) {
        peak = peakMax_;
        peakMax_ = 0;
        peakCount_ = 0;
        correction_ = 3;
    }
    prevF_ = f;
    return peak;
}

// Accepts a candidate only if the raw slope swings both ways, each extreme above an eighth of the
// other, less than 150 ms apart. With a maximum of 800 and a minimum of -90 it fails, since 90 is
// not above 100. It also sets maxDer_ for the T-wave rule, even when it returns false.
bool Detector::BaselineShiftCheck()
{
    int max = 0, min = 0, maxT = 0, minT = 0;
    int idx = histIdx_;
    for (int t = 0; t < t_.s220; ++t) {
        const int x = hist_[idx];
        if (x > max) {
            maxT = t;
            max = x;
        } else if (x < min) {
            minT = t;
            min = x;
        }
        if (++idx >= t_.DH) idx = 0;
    }
    maxDer_ = max;
    min = -min;
    return max > (min >> 3) && min > (max >> 3) && std::abs(maxT - minT) < t_.s150;
}

int Detector::Mean8(const int* b) const
{
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += b[i];
    return v_.roundedMean ? (sum + 4) / 8 : sum / 8;
}

// Places the level 5/16 of the way from noise to signal: means of 100 and 900 give 350.
void Detector::Threshold()
{
    if (v_.floatThreshold)
        threshold_ = nmean_ + static_cast<int>(static_cast<float>(qmean_ - nmean_) * 0.3125f);
    else
        threshold_ = nmean_ + static_cast<int>(static_cast<double>(qmean_ - nmean_) * 0.3125);
}

void Detector::Push(int* b, int value)
{
    for (int i = 7; i > 0; --i) b[i] = b[i - 1];
    b[0] = value;
}

int Detector::Step(int x, bool reset)
{
    if (reset) {
        for (int i = 0; i < 8; ++i) noiseBuf_[i] = rr[i] = 0;
        sbPeak_ = count_ = maxDer_ = lastMaxDer_ = learned_ = 0;
        histIdx_ = holdCount_ = held_ = runMax_ = secCount_ = 0;
        sbLimit_ = t_.s1500;
        ResetFilters();
    }

    // D1: filter chain.
    int f = LowPass(x);
    f = HighPass(f);
    f = Derivative(f, d2_, d2Ptr_);
    f = std::abs(f);
    f = Integrate(f);
    if (v_.floorIntegration && f < 10) f = 0;

    // D2, D3: peak finder and the hold window (one QRS per window).
    const int peak = PeakFinder(f);
    int& candidate = candidate_;
    candidate = 0;
    // A higher peak restarts the wait, so the candidate is the tallest of its group and comes out
    // s175 calls after it.
    if (peak > 0 && holdCount_ == 0) {
        held_ = peak;
        holdCount_ = t_.s175;
    } else if (holdCount_ > 0) {
        if (peak > held_) {
            held_ = peak;
            holdCount_ = t_.s175;
        } else if (--holdCount_ == 0) {
            candidate = held_;
            held_ = 0;
        }
    }

    // D4: raw-derivative history.
    hist_[histIdx_] = Derivative(x, d1_, d1Ptr_);
    if (++histIdx_ >= t_.DH) histIdx_ = 0;

    int result = 0;
    const int learnSlot = v_.halfSecondLearning ? 5 * t_.s100 : t_.s1000;
    if (learned_ < 8) {
        // D5: learning phase.
        if (++secCount_ >= learnSlot) {
            qrsBuf_[learned_] = runMax_;
            runMax_ = 0;
            secCount_ = 0;
            ++learned_;
            if (learned_ == 8) {
                qmean_ = Mean8(qrsBuf_);
                nmean_ = 0;
                rrmean = t_.rate;
                sbLimit_ = t_.s1500 + t_.s150;
                Threshold();
            }
        }
        if (candidate > runMax_) runMax_ = candidate;
    } else {
        // D6: detection phase.
        ++count_;
        if (candidate > 0 && BaselineShiftCheck()) {
            // Backdates the beat. If the last beat left count_ at 80 and it now reads 880 with off
            // = 80, the interval is 800 and count_ restarts at 80. At 1000 Hz the delay is then 80
            // + 286 = 366.
            const int off = t_.W + correction_;
            // T-wave rule: a slope under half the last beat's within 360 ms is noise, and unlike
            // the noise branch below it is not kept for search-back. After a reset lastMaxDer_ is
            // 0, so the rule cannot fire before the first beat.
            if (maxDer_ < (lastMaxDer_ >> 1) && count_ - off < t_.s360) {
                Push(noiseBuf_, candidate);
                nmean_ = Mean8(noiseBuf_);
                Threshold();
            } else if (candidate > threshold_) {
                Push(qrsBuf_, candidate);
                qmean_ = Mean8(qrsBuf_);
                Threshold();
                Push(rr, count_ - off);
                rrmean = Mean8(rr);
                sbLimit_ = rrmean + (rrmean >> 1) + t_.W;
                count_ = off;
                sbPeak_ = 0;
                lastMaxDer_ = maxDer_;
                maxDer_ = 0;
                result = off + t_.FD;
                relearnFill_ = runMax_ = secCount_ = 0;
            } else {
                Push(noiseBuf_, candidate);
                nmean_ = Mean8(noiseBuf_);
                Threshold();
                if (candidate > sbPeak_) {
                    sbPeak_ = candidate;
                    sbLoc_ = count_ - off;
                }
            }
        }
        // D7: search-back.
        if (count_ > sbLimit_ && sbPeak_ > (threshold_ >> 1)) {
            Push(qrsBuf_, sbPeak_);
            qmean_ = Mean8(qrsBuf_);
            Threshold();
            Push(rr, sbLoc_);
            rrmean = Mean8(rr);
            sbLimit_ = rrmean + (rrmean >> 1) + t_.W;
            count_ = count_ - sbLoc_;
            result = count_ + t_.FD;
            sbPeak_ = 0;
            lastMaxDer_ = maxDer_;
            maxDer_ = 0;
            relearnFill_ = runMax_ = secCount_ = 0;
        }
    }

    // D8: background re-learning after eight seconds without a beat.
    if (learned_ == 8) {
        // A confirmed beat zeroes the slot counters, so eight full slots mean eight beatless
        // seconds. The levels are then replaced in place and detection carries on without a
        // learning pause. Slots last one second here even for the variants that learn in half
        // seconds.
        if (++secCount_ >= t_.s1000) {
            relearn_[relearnFill_] = runMax_;
            runMax_ = 0;
            secCount_ = 0;
            if (++relearnFill_ == 8) {
                for (int i = 0; i < 8; ++i) {
                    qrsBuf_[i] = relearn_[i];
                    noiseBuf_[i] = 0;
                }
                qmean_ = Mean8(qrsBuf_);
                nmean_ = 0;
                rrmean = t_.rate;
                sbLimit_ = t_.s1500 + t_.s150;
                Threshold();
                relearnFill_ = runMax_ = secCount_ = 0;
            }
        }
        if (candidate > runMax_) runMax_ = candidate;
    }
    return result;
}

bool RWaveStream::Step(int sample, int sampleRate, QRSINFO* info)
{
    if (sampleRate < 100 || sampleRate > maxRate_) {
        info->heartRate = info->instantRate = info->beatDetected = 0;
        reinit_ = true;
        return false;
    }
    Detector& d = detector_;
    if (reinit_ || sampleRate != lastRate_) {
        d.SetRate(sampleRate);
        beatCount_ = noBeatCount_ = 0;
        d.rrmean = 0;
        sixtyRate_ = 60 * sampleRate;
        info->detectionDelay = d.Step(sample, true);
        reinit_ = false;
        lastRate_ = sampleRate;
        return false;
    }
    info->detectionDelay = d.Step(sample, false);
    // rrmean is cleared until nine beats are counted; the search-back limit is unaffected, because
    // Step has already stored it separately.
    if (beatCount_ >= 9)
        beatCount_ = 9;
    else
        d.rrmean = 0;
    lastRate_ = sampleRate;
    info->heartRate = d.rrmean > 10 ? sixtyRate_ / d.rrmean : 0;
    info->instantRate = d.rr[0] > 0 ? sixtyRate_ / d.rr[0] : 0;
    if (info->detectionDelay != 0) {
        ++beatCount_;
        info->beatDetected = 1;
        noBeatCount_ = 0;
    } else {
        info->beatDetected = 0;
        ++noBeatCount_;
    }
    // With half-second slots learning takes about four of these eight seconds, leaving the rest
    // for a first beat.
    if (noBeatCount_ > 8 * sampleRate) {
        info->heartRate = 0;
        d.rrmean = 0;
        noBeatCount_ = 0;
        reinit_ = true;
    }
    return true;
}

}  // namespace qrs
