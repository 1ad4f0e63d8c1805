// Copies of the older data controller's result containers for the hourly table and the overview,
// each taken under the container's own lock and released at once, so that the long passes over
// them run without locks while the windows edit the results.
#pragma once

#include "FileCtrlExState.h"

#include <algorithm>
#include <map>
#include <vector>

namespace classic_case_copy {

// The beats in R order.
inline std::vector<classic::tagDecResult> Beats(CFileCtrlEx::Impl& state)
{
    std::vector<classic::tagDecResult> beats;
    CAutoLock lock(state.m_csDecResult);
    beats.reserve(state.m_mapDecResult.size());
    for (const auto& [r, beat] : state.m_mapDecResult)
        beats.push_back(beat);
    return beats;
}

inline std::map<int, classic::EventList> Events(CFileCtrlEx::Impl& state)
{
    CAutoLock lock(state.m_csEventResult);
    return state.m_mapEventResult;
}

inline std::map<int, classic::SEvent> PaceEvents(CFileCtrlEx::Impl& state)
{
    CAutoLock lock(state.m_csPaceEvent);
    return state.m_mapPaceEvent;
}

// The beats from the one at exactly `begin` up to the last one at or before `end`; 0 when no
// beat sits at `begin`.
inline int EventBeats(const std::vector<classic::tagDecResult>& beats, int begin, int end)
{
    const auto byR = [](const classic::tagDecResult& beat, int r) { return beat.R < r; };
    const auto first = std::lower_bound(beats.begin(), beats.end(), begin, byR);
    if (first == beats.end() || first->R != begin)
        return 0;
    const auto last = std::upper_bound(first, beats.end(), end,
                                       [](int r, const classic::tagDecResult& beat) { return r < beat.R; });
    return static_cast<int>(last - first);
}

// The beat at exactly `r`, null when there is none.
inline const classic::tagDecResult* BeatAt(const std::vector<classic::tagDecResult>& beats, int r)
{
    const auto at = std::lower_bound(beats.begin(), beats.end(), r,
                                     [](const classic::tagDecResult& beat, int value) { return beat.R < value; });
    return at != beats.end() && at->R == r ? &*at : nullptr;
}

}  // namespace classic_case_copy
