// The arithmetic of the T-wave alternans page and its beat view, kept apart from the widgets so
// that the window, scale, zoom, scroll and beat-index rules are one piece of code each.
//
// Beat index rule (used by the trend cursor, the beat view's first position, its selection and
// include / exclude): the runner hands over the beats at or after the window start, and the
// analysis keeps its per-beat entries from the second of them on, so per-beat entry j is the
// beat (j + 1) places after the first beat at or after the window start.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <QString>

#include <cstdint>

namespace holter_twa_view {

inline constexpr int kWindowSeconds = 180;
inline constexpr int kScrollUnitMm = 5;
inline constexpr int kViewLeadSamples = 100;  // the beat view starts this far before its first beat

// First sample of the window that starts `minute` minutes into the recording.
HOLTERVIEW_EXPORT int WindowStartOfMinute(int minute, int sampleRate);

struct SAxis {
    float Min = 0;
    float Max = 100;
    float Step = 10;
};
// The TWA trend's Y axis in µV: 0-100 step 10 without a valid result (or gain), else the trend
// bounds in counts turned into µV rounded outwards to tens, in five steps.
HOLTERVIEW_EXPORT SAxis TrendYAxis(int status, int trendMin, int trendMax, int adGain);

// counts x 1000 / AD gain (counts per mV), in integer arithmetic; 0 for a gain of 0 or less.
HOLTERVIEW_EXPORT int MicroVolts(int counts, int adGain);

// A language text used as a format with one integer: the integer replaces the text's single
// integer conversion; a text with none, several or other conversions shows as it is with the
// number appended.
HOLTERVIEW_EXPORT QString FormatWithInteger(const QString& text, int value);

// Zoom of the averaged beats: each step adds 20 mm/s and 30 mm/mV over the combo values.
struct HOLTERVIEW_EXPORT SZoom {
    float BaseSpeed = 25;
    float BaseGain = 10;
    float Speed = 25;
    float Gain = 10;
    bool InEnabled = true;
    bool OutEnabled = false;
    void Restore(float speed, float gain);
    void ZoomIn();
    // Returns true when the panel is to be redrawn.
    bool ZoomOut();
};

// The beat view's scroll bar: one unit is 5 mm, the range spans 180 s at 25 mm/s less a page.
HOLTERVIEW_EXPORT int ScrollPage(int clientWidth, double pxPerMm);
HOLTERVIEW_EXPORT int ScrollMax(int clientWidth, double pxPerMm);
// First shown sample at scroll position `pos` of `max`: the rightmost position ends on the
// window's last sample whatever the speed.
HOLTERVIEW_EXPORT int ViewStartAt(int windowStart, int sampleRate, int clientWidth, double pxPerSample, int pos,
                                  int max);

// Map index of the first beat at or after `windowStart`; the map's size when there is none.
HOLTERVIEW_EXPORT int FirstWindowBeat(CHolterMapData<tagDecResult>& beats, int windowStart);
// Map index of per-beat entry j, and the entry of a map index (negative: not an entry).
inline int MapIndexOfEntry(int firstWindowBeat, int j)
{
    return firstWindowBeat + 1 + j;
}
inline int EntryOfMapIndex(int firstWindowBeat, int mapIndex)
{
    return mapIndex - firstWindowBeat - 1;
}
// Index of the first non-zero flag among `count` flags (0 when none or no flags).
HOLTERVIEW_EXPORT int FirstUsedBeat(const int16_t* flags, int count);
// Index of the g-th (from 1) non-zero flag; -1 when there are fewer.
HOLTERVIEW_EXPORT int NthUsedBeat(const int16_t* flags, int count, int g);
HOLTERVIEW_EXPORT int UsedBeatCount(const int16_t* flags, int count);

// Nearest beat to window sample s among `count` samples marked by `marks(i)`: backward and
// forward search, a tie going to the later beat. Returns the sample index, or -1 when none lies
// within `reach` samples. s is clamped to the window.
template <typename Marked>
int NearestMarkedSample(int s, int count, int reach, Marked marks)
{
    if (count <= 0) return -1;
    s = s < 0 ? 0 : (s >= count ? count - 1 : s);
    int back = -1;
    for (int i = s; i >= 0 && s - i <= reach; --i)
        if (marks(i)) {
            back = i;
            break;
        }
    int fwd = -1;
    for (int i = s; i < count && i - s <= reach; ++i)
        if (marks(i)) {
            fwd = i;
            break;
        }
    if (back >= 0 && (fwd < 0 || s - back < fwd - s)) return back;
    return fwd;
}

}  // namespace holter_twa_view
