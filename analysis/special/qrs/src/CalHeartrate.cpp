// CalHeartrate: the per-call bookkeeping around the detector (restarts, beat count, rates and the
// regularity flag). One detector for the process, as the callers expect.
#include <QRS/CalHeartrate.h>

#include "QrsCore.h"

namespace {

// Wraps one process-wide detector with the counters that turn its delays into rates and a
// regularity flag. An accepted sample goes through Detector::Step, and a nonzero delay counts as a
// beat. A refused rate, a rate change or a long beatless run makes the next accepted call start
// afresh, which costs eight seconds of learning.
struct HeartRateState {
    qrs::Detector detector{qrs::kHeartRateVariant};
    bool reinit = true;  // set at load: the first call initialises
    int lastRate = 0;
    int beatCount = 0;
    int noBeatCount = 0;
};

HeartRateState& State()
{
    static HeartRateState s;
    return s;
}

int Irregular(const qrs::Detector& d, int rate)
{
    int sum = 0, min = d.rr[0], max = d.rr[0];
    for (int v : d.rr) {
        sum += v;
        if (v < min) min = v;
        if (v > max) max = v;
    }
    const int mean = sum / 8;
    // At 1000 Hz the accepted means are 501 to 1090 samples.
    if (mean <= (60 * rate) / 120 || mean > (60 * rate) / 55) return 1;
    return static_cast<double>(max - min) > 0.2 * mean ? 1 : 0;
}

}  // namespace

int CalHeartrate(int sample, int sampleRate, QRSINFO* info)
{
    if (info == nullptr) return 0;
    HeartRateState& s = State();
    if (sampleRate < 100 || sampleRate > qrs::kMaxRate) {
        info->heartRate = 0;
        info->instantRate = 0;
        info->beatDetected = 0;
        s.reinit = true;
        return 0;
    }
    qrs::Detector& d = s.detector;
    if (s.reinit || sampleRate != s.lastRate) {
        d.SetRate(sampleRate);
        s.beatCount = 0;
        s.noBeatCount = 0;
        d.rrmean = 0;
        info->detectionDelay = d.Step(sample, true);
        s.reinit = false;
    } else {
        info->detectionDelay = d.Step(sample, false);
    }
    // The first stored interval runs from the end of learning, not from a beat. Nine beats push it
    // out of the eight slots, so the mean rate first appears with the tenth.
    if (s.beatCount >= 9)
        s.beatCount = 9;
    else
        d.rrmean = 0;
    s.lastRate = sampleRate;

    info->heartRate = d.rrmean > 10 ? 60 * sampleRate / d.rrmean : 0;
    // The newest interval is rr[0], so from seven counted beats on this reads rr[7], the oldest.
    const int k = s.beatCount < 7 ? s.beatCount : 7;
    info->instantRate = d.rr[k] > 0 ? 60 * sampleRate / d.rr[k] : 0;

    if (info->detectionDelay != 0) {
        ++s.beatCount;
        info->beatDetected = 1;
        s.noBeatCount = 0;
    } else {
        info->beatDetected = 0;
        ++s.noBeatCount;
    }
    // Learning calls count as beatless too, which leaves about two seconds of detection after a
    // restart.
    if (s.noBeatCount > 10 * sampleRate) {
        info->heartRate = 0;
        d.rrmean = 0;
        s.noBeatCount = 0;
        s.reinit = true;
    }
    return s.beatCount >= 9 ? Irregular(d, sampleRate) : 0;
}
