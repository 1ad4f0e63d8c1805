// Test support: the alternans input over a caller's lead and beat arrays, and a result record
// with the caller's nine arrays at their full sizes, each element starting at `fill` (so that a
// test can tell what the analysis wrote).
#pragma once

#include <VelmoraZip/Alternans.h>

#include <cstdint>
#include <vector>

namespace twatest {

// The lead starts at the R position of beat 0; the arrays must outlive the record.
inline TwaInput InputOver(int rate, const std::vector<int16_t>& lead, const std::vector<int16_t>& type,
                          const std::vector<int16_t>& aux, const std::vector<int32_t>& r)
{
    TwaInput in;
    in.SampleRate = static_cast<int16_t>(rate);
    in.Samples = lead.data();
    in.BeatType = type.data();
    in.BeatAux = aux.data();
    in.SampleCount = static_cast<int32_t>(lead.size());
    in.BeatCount = static_cast<int32_t>(r.size());
    in.RPos = r.data();
    return in;
}

struct TwaResult {
    explicit TwaResult(int16_t fill = -1)
        : evenLen(kTwaMaxEpisodes, fill), oddLen(kTwaMaxEpisodes, fill), evenWave(kTwaMaxEpisodes * kTwaRow, fill),
          oddWave(kTwaMaxEpisodes * kTwaRow, fill), tPeak(kTwaMaxBeats, fill), beatFlag(kTwaMaxBeats, fill),
          qrsStart(kTwaMaxBeats, fill), tEnd(kTwaMaxBeats, fill), tPeakPos(kTwaMaxBeats, fill)
    {
        out.EvenLen = evenLen.data();
        out.OddLen = oddLen.data();
        out.EvenWave = evenWave.data();
        out.OddWave = oddWave.data();
        out.TPeak = tPeak.data();
        out.BeatFlag = beatFlag.data();
        out.QrsStart = qrsStart.data();
        out.TEnd = tEnd.data();
        out.TPeakPos = tPeakPos.data();
    }
    TwaResult(const TwaResult&) = delete;
    TwaResult& operator=(const TwaResult&) = delete;

    std::vector<int16_t> evenLen, oddLen, evenWave, oddWave, tPeak, beatFlag;
    std::vector<int32_t> qrsStart, tEnd, tPeakPos;
    out_twa_res out{};
};

}  // namespace twatest
