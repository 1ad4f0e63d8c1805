// The geometry of the page-scan wave, worked out without a window: a page of stacked rows of
// ECG, each row a fixed number of seconds of one lead, one point per pixel column. Which rows a
// page length gives, where each row starts in the recording, which row a point lies in, the
// grey bands of a click or a drag, the event bars of the rows (a bar that crosses a row end goes
// on from the next row's left edge without a name), the parts of the bars inside the bands and
// the beat nearest a point. Positions are sample indexes of one lead from the start of the
// recording file; x and y are client pixels.
#pragma once

#include <HolterEvents/HolterEventsExport.h>
#include <HolterRecording/WaveData.h>

#include <HolterResults.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace pagescan {

// Rows per page and seconds per row of a page length in minutes: 2 -> 4 x 30, 4 -> 8 x 30,
// 10 -> 10 x 60, 15 -> 15 x 60, 20 -> 20 x 60, 25 -> 20 x 75, any other value -> 20 x 90.
struct PageLength {
    int rows = 20;
    int secondsPerRow = 60;
};
HOLTERVIEW_EXPORT PageLength PageLengthOf(int minutes);

// The start sample of each of `rows` rows from `firstRow`: row 0 at rate x firstRow x seconds
// per row, each following one a row later.
HOLTERVIEW_EXPORT std::vector<int> RowStarts(int rate, int firstRow, int secondsPerRow, int rows);

// Whole seconds of a recording file of `bytes` bytes (16-bit samples, `channels` per frame);
// 0 for a rate or channel count below 1.
HOLTERVIEW_EXPORT int64_t RecordingSeconds(int64_t bytes, int rate, int channels);
// Rows of `secondsPerRow` the recording needs (rounded up).
HOLTERVIEW_EXPORT int TotalRows(int64_t seconds, int secondsPerRow);
// The largest first row: total rows - rows per page, never below 0 (a recording shorter than a
// page is one page).
HOLTERVIEW_EXPORT int ScrollMaximum(int totalRows, int rowsPerPage);

// Row height of a client height split into `rows` rows (integer division; 0 without rows).
HOLTERVIEW_EXPORT int RowHeight(int clientHeight, int rows);
// The row of client y; with `clamp` a result at or past the row count counts as the last row
// (and a negative one as row 0). A row height of 0 gives row 0.
HOLTERVIEW_EXPORT int RowOfY(int y, int rowHeight, int rows, bool clamp);

// A band or a bar part: [left, right] in client x.
using Span = std::pair<int, int>;
using RowSpans = std::map<int, Span>;

// A move of the pointer below 5 pixels in both directions within one row is a click.
HOLTERVIEW_EXPORT bool IsClick(int ax, int ay, int ex, int ey, int rowA, int rowB);

// The bands of a drag from (ax, ay) to (ex, ey) over rows of `rowHeight` in [left, right]: the
// points are ordered so the anchor is the upper one; one row gets [min x, max x]; over several
// rows the anchor's row runs from the anchor to the right edge, the rows between are whole and
// the end row runs from the left edge to the end point. The anchor's row is not clamped, the
// end row is.
HOLTERVIEW_EXPORT RowSpans DragBands(int ax, int ay, int ex, int ey, int rowHeight, int rows, int left, int right);

// The band of a clicked beat: 0.2 s either side of the beat's column xb, kept inside
// [left, right].
HOLTERVIEW_EXPORT Span BeatBand(int xb, int rate, float pixelsPerPoint, float samplesPerPixel, int left, int right);

// An event bar of a row: the event's type (0 for the continuation of a bar from the row above,
// which carries no name) and its x range.
struct Bar {
    int type = 0;
    int left = 0;
    int right = 0;
};
using RowBars = std::map<int, std::vector<Bar>>;

// The event covering a beat at R position p: fills the event and returns true when there is one.
using EventLookup = std::function<bool(int p, SEvent& event)>;

// Where the recording ends in each row of a page, as an x in [left, right]: `right` for a row
// wholly inside the recording, `left` for a row wholly after its last sample.
HOLTERVIEW_EXPORT std::vector<int> RowEnds(const std::vector<int>& starts, int64_t samplesPerRow,
                                           int64_t recordingSamples, int left, int right);

// The bars of the rows and the events they belong to (in the order found). A beat inside the
// current event needs no look-up; a beat at or past its end closes the bar at the beat's column
// and is looked up again. A bar still open at a row end closes at `right` and goes on from
// `left` on the next row. `rowEnds` (from RowEnds; `right` for a row it does not list) is where
// the recording ends in each row: no bar passes it, and a bar open there ends there.
HOLTERVIEW_EXPORT void BuildBars(const std::vector<SWaveData>& rows, const std::vector<int>& rowEnds,
                                 float pixelsPerPoint, int left, int right, const EventLookup& lookup, RowBars& bars,
                                 std::vector<SEvent>& events);

// For every row with bars and a band, each bar's non-empty intersection with the band.
HOLTERVIEW_EXPORT std::map<int, std::vector<Span>> SelectedParts(const RowBars& bars, const RowSpans& bands);

// The beat nearest column `column` of a row: its R position and the signed distance in points
// (right of the column positive). Ties and a beat at the column itself go right. A column past
// the row's end searches left from the last point. Without a beat: found false.
struct NearestBeat {
    bool found = false;
    int rpos = -1;
    int offset = 0;
};
HOLTERVIEW_EXPORT NearestBeat FindNearestBeat(const SWaveData& row, int column);

// The first row of the page that shows a time of day: only the times of day count (a time
// before the begin time of day lies on the next day). When that row is already the first row
// and the time lies inside it past its start, the row after it is taken.
HOLTERVIEW_EXPORT int RowOfTimeOfDay(int64_t beginMsOfDay, int64_t timeMsOfDay, int secondsPerRow, int currentFirstRow);
// The first row of a heart-rate trend minute: (seconds of the begin time + 60 x minute) / seconds
// per row.
HOLTERVIEW_EXPORT int RowOfMinute(int beginSecond, int minute, int secondsPerRow);

// Automatic paging: speed 1 (slow) to 10 (fast) gives a tick every 1100 - 100 x speed ms.
HOLTERVIEW_EXPORT int PlayPeriodMs(int speed);

}  // namespace pagescan
