// The steps of the rhythm pass.
#include <HolterEngine/RhythmPass.h>

#include <algorithm>

namespace holter_engine {

// The rhythm function finds each limit by its slot, so the order is fixed. Slots 4 to 6 are floats
// and go through FloatBits, the others are set directly. Slots 6 to 8 and 10 to 12 are constants
// that no setting changes.
SEventLmt RhythmLimits(const SCfgArrhythmia& arrhythmia)
{
    SEventLmt limits;
    std::fill(std::begin(limits.T), std::end(limits.T), 0);
    limits.T[0] = arrhythmia.FastHR;
    limits.T[1] = arrhythmia.SlowHR;
    limits.T[2] = arrhythmia.VTHR;
    limits.T[3] = arrhythmia.RRChange;
    limits.T[4] = SEventLmt::FloatBits(arrhythmia.LongRRPeriod);
    limits.T[5] = SEventLmt::FloatBits(arrhythmia.Arrest);
    limits.T[6] = SEventLmt::FloatBits(2.0f);
    limits.T[7] = 10;
    limits.T[8] = 5;
    limits.T[9] = arrhythmia.VTHB;
    limits.T[10] = 40;
    limits.T[11] = 140;
    limits.T[12] = 30;
    limits.T[13] = arrhythmia.RRNum;
    limits.T[14] = arrhythmia.AFSensitive;
    return limits;
}

int RunRhythmPass(holter_alg::RhymthoutFn rhythm, const std::vector<SRhythmBeat>& beats, const SEventLmt& limits,
                  std::vector<SRhythmEvent>& out)
{
    const int n = static_cast<int>(beats.size());
    // Two slots per beat, with word3 = -1 marking an unfilled one, which IndexHeartRateWindows
    // skips.
    out.assign(static_cast<size_t>(2) * beats.size(), SRhythmEvent{0, 0, 0, -1});
    if (rhythm == nullptr || n == 0) return 0;
    // The function runs twice on the same buffer, with last argument 1 and then 0; only the second
    // call's count is returned, held within the buffer's size.
    rhythm(out.data(), beats.data(), n, limits, 1);
    return std::clamp(rhythm(out.data(), beats.data(), n, limits, 0), 0, 2 * n);
}

HeartRateWindowIndex IndexHeartRateWindows(const std::vector<SRhythmEvent>& out, int beats, int rrNum, int first)
{
    HeartRateWindowIndex index;
    const int size = static_cast<int>(out.size());
    // With 10 beats and rrNum 8 the last slot looked at is 12; the other two bounds hold when
    // rrNum is zero or negative, or out is shorter.
    for (int i = std::max(first, 0); i <= 2 * beats - rrNum && i < 2 * beats && i < size; ++i)
        if (out[static_cast<size_t>(i)].word3 != -1) index[out[static_cast<size_t>(i)].word3].push_back(i);
    return index;
}

}  // namespace holter_engine
