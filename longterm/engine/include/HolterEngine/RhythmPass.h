// The steps of the rhythm pass shared by the engine's event runner and the older long-term
// build's event analysis: the 22 limits taken from the arrhythmia settings, the library's two
// calls over the beat list, and the heart-rate windows the pass writes after its events, indexed
// by mean RR and walked fastest or slowest first.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/HolterEngineExport.h>

#include <HolterBase/EnvSettings.h>
#include <VelmoraZip/RhythmEvents.h>

#include <map>
#include <vector>

namespace holter_engine {

// Mean RR of a heart-rate window (samples) -> indexes of the output records with it, ascending.
using HeartRateWindowIndex = std::map<int, std::vector<int>>;

// The pass's record of one beat: its RR (samples), class and sub-template, a new beat at `rate`.
inline SRhythmBeat RhythmBeatItem(int rr, int type, int subTemplate, int rate)
{
    SRhythmBeat item;
    item.rr = rr;
    item.type = type;
    item.word2 = subTemplate;
    item.word3 = 0;
    item.newBeat = 1;
    item.rate = rate;
    item.rr2 = rr;
    return item;
}

// The pass's limits: FastHR, SlowHR, VTHR, RRChange, LongRRPeriod and Arrest (float bits),
// 2.0 (float bits), 10, 5, VTHB, 40, 140, 30, RRNum, AFSensitive, then seven zeros.
HOLTERENGINE_EXPORT SEventLmt RhythmLimits(const SCfgArrhythmia& arrhythmia);

// Runs the pass over `beats` into `out` (made 2 x beats records of {0, 0, 0, -1}): first with
// mode 1, which clears the library's state, then with mode 0. The number of events of the second
// call, kept within [0, 2 x beats]; 0 (and `out` still made) without the entry or without beats.
HOLTERENGINE_EXPORT int RunRhythmPass(holter_alg::RhymthoutFn rhythm, const std::vector<SRhythmBeat>& beats,
                                      const SEventLmt& limits, std::vector<SRhythmEvent>& out);

// The windows of the output records from index `first` while the index is at most
// 2 x beats - rrNum (and inside `out`), those whose mean RR is not -1.
HOLTERENGINE_EXPORT HeartRateWindowIndex IndexHeartRateWindows(const std::vector<SRhythmEvent>& out, int beats,
                                                               int rrNum, int first);

// Walks the windows fastest first (ascending mean RR) or slowest first (descending), each mean
// RR's records in index order, handing `take` (mean RR, record) each window whose beat indexes
// lie in the beat list, until `limit` were handed.
template <typename Take>
void RankHeartRateWindows(const HeartRateWindowIndex& index, const std::vector<SRhythmEvent>& out, int beats,
                          bool fastest, int limit, Take take)
{
    int taken = 0;
    auto walk = [&](auto from, auto to) {
        for (auto it = from; it != to && taken < limit; ++it)
            for (int i : it->second) {
                if (taken >= limit) return;
                const SRhythmEvent& record = out[static_cast<size_t>(i)];
                if (record.begin < 0 || record.end < record.begin || record.end >= beats)
                    continue;  // a window outside the beat list is left out
                take(it->first, record);
                ++taken;
            }
    };
    if (fastest)
        walk(index.begin(), index.end());
    else
        walk(index.rbegin(), index.rend());
}

}  // namespace holter_engine
