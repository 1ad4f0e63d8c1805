// The page-scan wave's geometry.
#include <HolterEvents/PageScanGeometry.h>

#include <algorithm>
#include <cstdlib>

namespace pagescan {

// Each pair multiplies to the page's length in seconds: 25 minutes gives 20 x 75 = 1500. A value
// not listed falls to 20 x 90 = 1800, a 30-minute page.
PageLength PageLengthOf(int minutes)
{
    switch (minutes) {
    case 2:
        return {4, 30};
    case 4:
        return {8, 30};
    case 10:
        return {10, 60};
    case 15:
        return {15, 60};
    case 20:
        return {20, 60};
    case 25:
        return {20, 75};
    default:
        return {20, 90};
    }
}

// Rate 128 with 30 s rows gives a step of 3840, so firstRow 2 starts at 7680, then 11520. The sum
// runs in 64 bits, but each start is stored as int and has to fit one.
std::vector<int> RowStarts(int rate, int firstRow, int secondsPerRow, int rows)
{
    std::vector<int> starts;
    // A negative count would turn into a huge size_t here.
    starts.reserve(static_cast<size_t>(std::max(0, rows)));
    const int64_t step = int64_t{rate} * secondsPerRow;
    int64_t start = step * firstRow;
    for (int i = 0; i < rows; ++i, start += step)
        starts.push_back(static_cast<int>(start));
    return starts;
}

// Two bytes per sample and channel: 128 Hz with 3 channels is 768 bytes a second. A begun last
// second is dropped.
int64_t RecordingSeconds(int64_t bytes, int rate, int channels)
{
    if (rate < 1 || channels < 1 || bytes <= 0)
        return 0;
    return bytes / (int64_t{rate} * channels * 2);
}

int TotalRows(int64_t seconds, int secondsPerRow)
{
    if (secondsPerRow < 1 || seconds <= 0)
        return 0;
    // Rounds up so that a partly filled last row counts: 3601 s in 60 s rows make 61.
    return static_cast<int>((seconds + secondsPerRow - 1) / secondsPerRow);
}

int ScrollMaximum(int totalRows, int rowsPerPage)
{
    // The top row at which the last page is just full: 61 rows at 20 a page give 41, and 0 if
    // everything fits.
    return std::max(0, totalRows - rowsPerPage);
}

int RowHeight(int clientHeight, int rows)
{
    return rows > 0 ? clientHeight / rows : 0;
}

int RowOfY(int y, int rowHeight, int rows, bool clamp)
{
    if (rowHeight <= 0)
        return 0;
    // Floor division, so a point above the client area lies in a negative row.
    int row = y >= 0 ? y / rowHeight : -((-y + rowHeight - 1) / rowHeight);
    if (clamp)
        row = std::clamp(row, 0, std::max(0, rows - 1));
    return row;
}

bool IsClick(int ax, int ay, int ex, int ey, int rowA, int rowB)
{
    // Movement under 5 px that crosses a row border still counts as a drag.
    return std::abs(ax - ex) < 5 && std::abs(ay - ey) < 5 && rowA == rowB;
}

RowSpans DragBands(int ax, int ay, int ex, int ey, int rowHeight, int rows, int left, int right)
{
    if (ay > ey) {
        std::swap(ax, ex);
        std::swap(ay, ey);
    }
    // Left unclamped, a start above the client area gets a negative row, so row 0 below it is
    // covered from its left edge. BuildBars makes no bars for negative rows, so SelectedParts
    // passes over that band.
    const int rowA = RowOfY(ay, rowHeight, rows, false);
    const int rowB = RowOfY(ey, rowHeight, rows, true);
    RowSpans bands;
    if (rowA == rowB) {
        // The swap above ordered the points by y only, so ax may still lie right of ex.
        bands[rowA] = {std::min(ax, ex), std::max(ax, ex)};
        return bands;
    }
    bands[rowA] = {ax, right};
    for (int row = rowA + 1; row < rowB; ++row)
        bands[row] = {left, right};
    bands[rowB] = {left, ex};
    return bands;
}

Span BeatBand(int xb, int rate, float pixelsPerPoint, float samplesPerPixel, int left, int right)
{
    int half = 0;
    // Half the width is a fifth of the rate scaled to pixels and rounded: 128 x 1 / (4 x 5) + 0.5
    // gives 6. Without a positive scale the band has no width.
    if (samplesPerPixel > 0.0f)
        half = static_cast<int>(static_cast<float>(rate) * pixelsPerPoint / (samplesPerPixel * 5.0f) + 0.5f);
    return {std::max(xb - half, left), std::min(xb + half, right)};
}

std::vector<int> RowEnds(const std::vector<int>& starts, int64_t samplesPerRow, int64_t recordingSamples, int left,
                         int right)
{
    std::vector<int> ends;
    ends.reserve(starts.size());
    for (int start : starts) {
        // A row that starts after the recording's end clamps to 0 and so ends at `left`. With 960
        // of 3840 samples inside and a plot from 0 to 800, the end is 200.
        const int64_t inside = std::clamp<int64_t>(recordingSamples - start, 0, std::max<int64_t>(samplesPerRow, 0));
        if (samplesPerRow <= 0 || inside >= samplesPerRow)
            ends.push_back(right);
        else
            ends.push_back(left + static_cast<int>(inside * (right - left) / samplesPerRow));
    }
    return ends;
}

// Walks the beats in order and carries inEvent and current from row to row. An event over three
// rows therefore gives up to three bars but one entry in `events`, added where lookup first finds
// it.
void BuildBars(const std::vector<SWaveData>& rows, const std::vector<int>& rowEnds, float pixelsPerPoint, int left,
               int right, const EventLookup& lookup, RowBars& bars, std::vector<SEvent>& events)
{
    bars.clear();
    events.clear();
    bool inEvent = false;
    SEvent current;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        // Where the recording ends in this row: an event bar goes no further, and a bar still
        // open there ends with the recording instead of running on over the rows after it.
        const int end = r < rowEnds.size() ? std::clamp(rowEnds[r], left, right) : right;
        Bar open;
        // A continued bar starts at the left edge with 0 in place of the type; only the bar at the
        // event's first beat carries found.Type.
        if (inEvent)
            open = Bar{0, left, left};
        const SWaveData& points = rows[r];
        for (size_t j = 0; j < points.size(); ++j) {
            if (points[j].BeatFlag == 0)
                continue;
            const int p = points[j].BeatPos;
            const int x = left + static_cast<int>(static_cast<float>(j) * pixelsPerPoint);
            if (x >= end)
                break;
            if (inEvent) {
                if (p < current.End)
                    continue;
                // The first beat at or past End closes the bar, then goes through lookup itself,
                // so an event that follows directly opens at the same x.
                open.right = x;
                bars[row].push_back(open);
                inEvent = false;
            }
            SEvent found;
            if (lookup && lookup(p, found)) {
                inEvent = true;
                current = found;
                events.push_back(found);
                open = Bar{found.Type, x, x};
            }
        }
        if (inEvent) {
            open.right = end;
            if (open.right > open.left)
                bars[row].push_back(open);
            // With `end` equal to `right` the event stays open for the next row. If the recording
            // stopped exactly there, the next row's end is `left`: no bar is added and the event
            // closes.
            if (end < right)
                inEvent = false;
        }
    }
}

std::map<int, std::vector<Span>> SelectedParts(const RowBars& bars, const RowSpans& bands)
{
    std::map<int, std::vector<Span>> parts;
    for (const auto& [row, rowBars] : bars) {
        const auto band = bands.find(row);
        if (band == bands.end())
            continue;
        for (const Bar& bar : rowBars) {
            const int l = std::max(bar.left, band->second.first);
            const int r = std::min(bar.right, band->second.second);
            // Drops bars that only touch the band, and the zero-width ones BuildBars can leave
            // when a continued event ends at a row's first column.
            if (l < r)
                parts[row].push_back({l, r});
        }
    }
    return parts;
}

// Searches outward from the column, which may lie outside the row, and returns the signed distance
// in columns, negative to the left.
NearestBeat FindNearestBeat(const SWaveData& row, int column)
{
    const int n = static_cast<int>(row.size());
    NearestBeat best;
    if (n == 0)
        return best;
    int right = -1;
    for (int j = std::max(column, 0); j < n; ++j)
        if (row[static_cast<size_t>(j)].BeatFlag != 0) {
            right = j;
            break;
        }
    int leftFound = -1;
    if (column >= 0)
        for (int k = std::min(column, n - 1); k >= 0; --k)
            if (row[static_cast<size_t>(k)].BeatFlag != 0) {
                leftFound = k;
                break;
            }
    const int dR = right - column;
    const int dL = column - leftFound;
    // A distance means something only if its side was found, hence the index checks. Ties go
    // right: with beats at 10 and 20, column 15 gives +5 and column 14 gives -4.
    if (right >= 0 && (leftFound < 0 || dL >= dR)) {
        best = {true, row[static_cast<size_t>(right)].BeatPos, dR};
    } else if (leftFound >= 0) {
        best = {true, row[static_cast<size_t>(leftFound)].BeatPos, -dL};
    }
    return best;
}

int RowOfTimeOfDay(int64_t beginMsOfDay, int64_t timeMsOfDay, int secondsPerRow, int currentFirstRow)
{
    if (secondsPerRow < 1)
        return currentFirstRow;
    // An earlier time of day counts as the next day: from 23:00 to 01:00 is 7200 s, not -79200.
    int64_t elapsed = timeMsOfDay - beginMsOfDay;
    if (elapsed < 0)
        elapsed += 86400000;
    const int64_t seconds = elapsed / 1000;
    int row = static_cast<int>(seconds / secondsPerRow);
    // If the time lies inside the row already on top, moves one row on: 7230 s in 60 s rows is row
    // 120, or 121 when 120 is the current first row.
    if (row == currentFirstRow && seconds % secondsPerRow > 0)
        ++row;
    return row;
}

int RowOfMinute(int beginSecond, int minute, int secondsPerRow)
{
    if (secondsPerRow < 1)
        return 0;
    return (beginSecond + 60 * minute) / secondsPerRow;
}

int PlayPeriodMs(int speed)
{
    // Speed 1 gives 1000 ms and 10 gives 100 ms; the period is positive only up to speed 10.
    return 1100 - 100 * speed;
}

}  // namespace pagescan
