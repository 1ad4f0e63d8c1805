#include "QtWindows.h"

#include <cstdint>
#include <cstdlib>

namespace qtd {

int FindMatch(const int* values, int first, int last, int target)
{
    if (values == nullptr || first > last) return first;
    for (int k = last; k >= first; --k) {
        if (values[k] == target) return k;
    }
    int best = first;
    int64_t bestDistance = std::llabs(static_cast<int64_t>(target) - values[first]);
    for (int k = first + 1; k <= last; ++k) {
        const int64_t distance = std::llabs(static_cast<int64_t>(target) - values[k]);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// The two lists being built, with the index below which earlier windows are settled.
struct Lists {
    int* onsets;
    int* ends;
    int capacity;
    int q = 0;      // onsets held
    int t = 0;      // ends held
    int settled = 0;
};

// First QRS onset of the window just analysed (relative to its start), or 0 when it has none.
int FirstOnset(const ECGRECORD& record)
{
    for (const ECGRECORD_BEAT& beat : record.beatTable) {
        if (beat.qrsOnset > 0) return beat.qrsOnset;
    }
    return 0;
}

// Cuts both lists back to the first beat the new window (at `start`) sees again. The onset list
// is cut at the earlier window's beat matching the new window's first onset; the end list at the
// first end that is not before that beat, since the two lists are filled independently and need
// not have the same length.
void CutOverlap(Lists& l, int start, int firstOnset)
{
    const int target = start + firstOnset;
    int k = FindMatch(l.onsets, l.settled, l.q - 1, target);
    // A nearest beat that lies before the new window was not seen by it again: keep it.
    if (k < l.q && l.onsets[k] < start) ++k;
    const int cut = k < l.q && l.onsets[k] < target ? l.onsets[k] : target;
    l.q = k;
    l.settled = k;
    while (l.t > 0 && l.ends[l.t - 1] >= cut) --l.t;
}

void Append(Lists& l, const ECGRECORD& record, int start)
{
    for (const ECGRECORD_BEAT& beat : record.beatTable) {
        if (beat.qrsOnset > 0 && l.q < l.capacity) l.onsets[l.q++] = beat.qrsOnset + start;
        if (beat.tEnd > 0 && l.t < l.capacity) l.ends[l.t++] = beat.tEnd + start;
    }
}

}  // namespace

void CollectQtPositions(ECGRECORD* record, WindowAnalysis analyse, int* onsets, int* onsetCount, int* ends,
                        int* endCount, int capacity)
{
    Lists l{onsets, ends, capacity};
    const int32_t frames = static_cast<int32_t>(record != nullptr ? record->frameCount : 0);
    const bool usable = record != nullptr && analyse != nullptr && onsets != nullptr && ends != nullptr
        && capacity > 0 && frames <= kEcgRecordMaxFrames && kWindowFrames <= frames;
    if (usable) {
        // One window: its beats replace those of the overlap with the earlier windows. A window
        // the analysis refuses leaves the beat table of an earlier window behind, which must not
        // be taken again.
        auto window = [&](int start, bool first) {
            if (analyse(record, start) != 1) return;
            const int firstOnset = FirstOnset(*record);
            if (firstOnset <= 0) return;
            if (!first) CutOverlap(l, start, firstOnset);
            Append(l, *record, start);
        };
        window(0, true);
        int lastEnd = kWindowFrames;
        for (int start = kWindowStep; start + kWindowFrames <= frames; start += kWindowStep) {
            window(start, false);
            lastEnd = start + kWindowFrames;
        }
        if (lastEnd != frames) window(frames - 1 - kWindowFrames, false);
    }
    if (onsetCount != nullptr) *onsetCount = l.q;
    if (endCount != nullptr) *endCount = l.t;
}

}  // namespace qtd
