// What every case-list page of the main window shares: the column table (ids, titles, default
// widths), the program-wide column-width store, the query condition of a page query, the paging
// arithmetic, the header sort order and the rules of the column-settings dialog.
#pragma once

#include <CaseQuery.h>

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace workstation::pages {

// One column of a page: (column id, width in pixels); width 0 means hidden.
using ColumnEntry = std::pair<int, int>;
using ColumnVector = std::vector<ColumnEntry>;

// Title of a column id ("" for an unknown id).
QString GetColumnTitle(int columnId);
// Default width of a column id (100 for an unknown id).
int GetDefaultColumnWidth(int columnId);

// GetStoredColumnWidth when nothing is stored for the page key or the column.
inline constexpr int kNoStoredWidth = -1;
// The column-width store: one for the whole run, in memory only, keyed by the page key.
// Returns the width stored for the column under the page key, or kNoStoredWidth when either is
// missing.
int GetStoredColumnWidth(const std::string& pageKey, int columnId);
// Replaces what is stored under the page key by a copy of the vector.
void StoreColumnWidths(const std::string& pageKey, const ColumnVector& columns);
// Empties the store (a test starts from a new run).
void ClearColumnWidthStore();

// The width a page gives a new column: the stored one, else the id's default.
int InitialColumnWidth(const std::string& pageKey, int columnId);

// The values a page sets in its query condition; everything else stays zero.
struct PageQueryValues {
    int pageSize = 50;
    int pageIndex = 0;          // paging bar's current page, from 0
    int32_t checkItem = 0xFFF;  // examination-kind mask
    int32_t state = 0xFFF;      // state mask
};
// Fills a zeroed condition: from 1900-01-01 00:00:00 to `today` at 23:59:59 (its milliseconds
// kept as the clock gave them), ordered by "AdviceTime" "DESC", with the page's values.
void FillQueryCondition(tagQueryConditon& condition, const PageQueryValues& values,
                        const QuerySystemTime& today);
// The local clock's date and time as a QuerySystemTime.
QuerySystemTime LocalNow();

// Number of pages of `total` rows at `pageSize` rows a page (rounded up; 0 for no rows or a
// page size below 1).
int PageCountFor(int total, int pageSize);

// The running row number of the pages that count across pages: page size × current page +
// position + 1.
int RunningRowNumber(int pageSize, int currentPage, int position);

// Cuts a cell text to the 127 characters a 128-character cell buffer holds.
QString CutCellText(const QString& text);

// Compares two cell texts code unit by code unit (a prefix sorts first): <0, 0, >0.
int CompareCellTexts(const QString& a, const QString& b);

// The one sort direction of the program: starts ascending; each header click takes the current
// direction and then reverses it.
bool TakeSortDirectionAscending();
// Back to ascending (a test starts from a new run).
void ResetSortDirection();

// What the column-settings dialog's save does to one entry: checked with width 0 -> the
// column's default width; unchecked -> 0; checked with a width kept.
void ApplyColumnSetting(ColumnEntry& entry, bool checked);

}  // namespace workstation::pages
