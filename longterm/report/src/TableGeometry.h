// The arithmetic of the ruled report table that both page painters share: the header and row
// heights, the rules, the column and sub-column widths, and the columns of the hour-by-hour
// bodies with the row each text goes to. The direct-drawing painter works in whole pixels
// (every position and width truncated where it is taken), the image painter keeps floats.
#pragma once

#include <QLineF>
#include <QRectF>

#include <functional>
#include <string>
#include <vector>

namespace report_table {

// The sizes a table grid settles.
struct GridSizes {
    float HeaderHeight = 0;              // the header row (the measured text or more)
    float RowHeight = 0;                 // every other row
    std::vector<float> ColumnWidths;     // per header column
    std::vector<float> SubColumnWidths;  // every sub-column, left to right
};

// Lays out a table of `columnCount` columns of relative `widths`, each with `subCounts[k]`
// sub-columns, `bodyRows` body rows and `summaryRows` summary rows in `table`, with a header at
// least `headerHeight` high; every inner rule goes to `rule`. `whole` truncates as whole pixels.
GridSizes LayTableGrid(int columnCount, const std::vector<int>& subCounts, const std::vector<int>& widths,
                       int bodyRows, float headerHeight, const QRectF& table, int summaryRows, float scale,
                       bool whole, const std::function<void(const QLineF&)>& rule);

// Whether tables of `kind` have an hour-by-hour body (kinds 0 to 5).
bool IsHourlyTable(int kind);

// The value columns of an hour-by-hour table body of `kind` (the time column not included). The
// image set's bodies differ: its pacing body shows field 11 in place of the paced total and its
// heart-beat body has six columns (beats, mean rate, class counts of both event groups).
std::vector<std::vector<std::string>> HourlyColumns(int kind, bool imageSet);

// Every text of an hour-by-hour body with its cell: column 0 is the time of each hour record
// (cut to "HH:MM"), columns 1.. the value columns; hour rows past the table's 25 are left out and
// a column's summary (its last text when it has two or more) goes to the summary row.
void PlaceHourlyTexts(const std::vector<std::vector<std::string>>& columns, size_t subColumnCount,
                      const std::function<void(size_t column, int row, const std::string& text)>& place);

// The rows of sub-page `page` (0 first) of the ST event list: the events channel by channel and
// by begin, numbered from 1, 35 a page; each row its number, begin time, lead, duration, ST
// level (mm), second value and heart rate. False without an event store.
bool STEventRows(int page, std::vector<std::vector<std::string>>& rows);

// The rows of sub-page `page` of the five-minute HRV statistics list (42 a page): the segment's
// time span, then its 21 values, or "-" in the other cells of a segment that is not valid.
// False without HRV results.
bool HRVStatisticsRows(int page, int cells, std::vector<std::vector<std::string>>& rows);

}  // namespace report_table
