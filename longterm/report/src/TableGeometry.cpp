/*
 * Settles the geometry of a ruled table and gathers the cell texts of its hour-by-hour bodies,
 * without drawing anything itself. Grid lines leave through the rule callback and texts through
 * the place callback, so the caller decides how both reach the page. The texts take two steps:
 * HourlyColumns reads them through the data accessor into one vector per column, and
 * PlaceHourlyTexts turns each position in those vectors into a column and row. The order of the
 * calls in HourlyColumns therefore fixes the order of the columns in the table.
 */
#include "TableGeometry.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <cmath>

namespace report_table {

GridSizes LayTableGrid(int columnCount, const std::vector<int>& subCounts, const std::vector<int>& widths,
                       int bodyRows, float headerHeight, const QRectF& table, int summaryRows, float scale,
                       bool whole, const std::function<void(const QLineF&)>& rule)
{
    auto cut = [whole](double v) { return whole ? std::trunc(v) : v; };
    const size_t n = static_cast<size_t>(std::max(columnCount, 0));
    auto count = [&](size_t k) { return k < subCounts.size() ? subCounts[k] : 0; };
    auto relative = [&](size_t k) { return k < widths.size() ? widths[k] : 0; };

    // S totals the sub-columns and serves again below as a running index; W totals the relative
    // widths, so each column gets its share of the table width.
    int S = 0;
    long long W = 0;
    for (size_t k = 0; k < n; ++k) {
        S += std::max(count(k), 0);
        W += relative(k);
    }
    GridSizes sizes;
    sizes.ColumnWidths.assign(n, 0.0f);
    sizes.SubColumnWidths.assign(static_cast<size_t>(S), 0.0f);

    const int headerRows = S != 0 ? 2 : 1;
    const int D = headerRows + bodyRows + summaryRows;
    const double tableHeight = table.height();
    // With a height of 1000, scale 1 and 10 rows in all, least is 20 + 100 = 120. A smaller
    // measured header is raised to that, and the other 9 rows share the remaining 880, about 97.8
    // each.
    const float least = 20 * scale + (D > 0 ? static_cast<float>(tableHeight) / static_cast<float>(D) : 0.0f);
    float header = headerHeight;
    if (least > header)
        header = static_cast<float>(cut(least));
    sizes.HeaderHeight = header;
    const float h = D > 1 ? static_cast<float>(tableHeight - header) / static_cast<float>(D - 1) : 0.0f;
    sizes.RowHeight = h;

    double y = table.top() + header;
    // Sub-columns add a second header row of ordinary height, so the rule under the header moves
    // down by one row.
    if (headerRows == 2)
        y += cut(h);
    rule(QLineF(table.left(), y, table.right(), y));

    const float f = W > 0 ? static_cast<float>(table.width()) / static_cast<float>(W) : 0.0f;
    float x = static_cast<float>(table.right());
    // Columns are laid from the right edge leftwards. x accumulates the untruncated widths, so
    // truncating a position for whole pixels does not carry an error into the next column.
    for (size_t k = n; k-- > 0;) {
        const float w = static_cast<float>(relative(k)) * f;
        x -= w;
        const double columnWidth = cut(w);
        sizes.ColumnWidths[k] = static_cast<float>(columnWidth);
        if (k > 0)
            rule(QLineF(cut(x), table.top(), cut(x), table.bottom()));
        const int c = count(k);
        if (c <= 0)
            continue;
        // Walking backwards, S drops to the index of this column's first sub-column. With counts
        // 2, 0, 3 it goes from 5 to 2 for the last column and to 0 for the first.
        S -= c;
        for (int j = 0; j < c; ++j)
            sizes.SubColumnWidths[static_cast<size_t>(S + j)] = static_cast<float>(cut(columnWidth / c));
        for (int j = 1; j < c; ++j) {
            const double xs =
                cut(x + static_cast<float>(j) * static_cast<float>(columnWidth) / static_cast<float>(c));
            rule(QLineF(xs, y, xs, table.bottom()));
        }
    }
    if (summaryRows != 0) {
        const double ys = cut(static_cast<float>(table.bottom()) - h);
        rule(QLineF(table.left(), ys, table.right(), ys));
    }
    return sizes;
}

bool IsHourlyTable(int kind)
{
    return kind >= kTableHourlyUpper && kind <= kTable24HGraph;
}

std::vector<std::vector<std::string>> HourlyColumns(int kind, bool imageSet)
{
    IHolterReportData* data = report_data::Accessor();
    std::vector<std::vector<std::string>> columns;
    auto field = [&](int index, int mode, bool tenths = false) {
        columns.emplace_back();
        data->GetHourData(columns.back(), index, mode, tenths);
    };
    // The call yields two lists; the first goes into a local that is dropped and the second
    // becomes the column.
    auto shares = [&](int index) {
        std::vector<std::string> counts;
        columns.emplace_back();
        data->GetHourData(counts, index, columns.back(), 1);
    };
    constexpr int kSum = 1, kMean = 2, kMin = 3, kMax = 4;
    switch (kind) {
    case kTableHourlyUpper:
        field(1, kSum);
        field(14, kMean);
        for (int f : {2, 17, 18, 22, 20, 21})
            field(f, kSum);
        break;
    case kTableHourlyLower:
        field(1, kSum);
        field(14, kMean);
        for (int f : {3, 24, 25, 28, 26, 27})
            field(f, kSum);
        break;
    case kTablePacing:
        field(1, kSum);
        if (imageSet) {
            field(11, kSum);
        } else {
            columns.emplace_back();
            report_data::Accessor()->GetHourPaceTotalData(columns.back(), kSum, false);
        }
        for (int f : {11, 10, 12, 13})
            field(f, kSum);
        for (int f : {11, 11, 10, 12})
            shares(f);
        field(14, kMean);
        break;
    case kTableQT: {
        field(1, kSum);
        std::vector<std::string> rates, intervals;
        // One call delivers both lists, so they are read into locals and appended in display
        // order.
        data->GetHourData(rates, 14, intervals);
        columns.push_back(std::move(rates));
        columns.push_back(std::move(intervals));
        for (int base : {29, 35, 32}) {  // QT, QTd, QTc: minimum, mean, maximum
            field(base + 1, kMin);
            field(base + 2, kMean);
            field(base, kMax);
        }
        break;
    }
    case kTableHeartBeat:
        field(1, kSum);
        field(14, kMean);
        if (imageSet) {
            for (int f : {42, 43, 38, 39})
                field(f, kSum);
            break;
        }
        field(42, kSum);
        field(43, kSum);
        field(44, kMean);
        field(45, kSum);
        field(38, kSum);
        field(39, kSum);
        field(40, kMean);
        field(41, kSum);
        break;
    case kTable24HGraph: {
        field(1, kSum);
        field(14, kMean);
        for (int f : {2, 18, 22, 20, 21, 3, 25, 28, 26, 27, 46})
            field(f, kSum);
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        for (size_t k = 0; k < 3; ++k) {
            // A lead of "none" (or beyond the recorded ST levels) leaves its column empty rather
            // than reading another field of the hour record.
            const int lead = k < print.ThreeLeads.size() ? static_cast<int>(print.ThreeLeads[k]) : -1;
            if (lead >= 0 && lead < kHolterMaxLeads)
                field(47 + lead, kMean, true);
            else
                columns.emplace_back();
        }
        break;
    }
    default:
        break;
    }
    return columns;
}

void PlaceHourlyTexts(const std::vector<std::vector<std::string>>& columns, size_t subColumnCount,
                      const std::function<void(size_t column, int row, const std::string& text)>& place)
{
    IHolterReportData* data = report_data::Accessor();
    // Time column: the hour rows only (the summary row stays empty).
    const std::vector<SHourHRInfo*> records = ContainerRecords(data->GetHourRecords());
    for (size_t i = 0; i < records.size() && i < static_cast<size_t>(kTableHourRows); ++i)
        place(0, static_cast<int>(i), data->GetTimeStr(records[i]->Position).substr(0, 5));
    for (size_t c = 0; c < columns.size(); ++c) {
        const std::vector<std::string>& texts = columns[c];
        // Column 0 holds the times, so value column c lands in c + 1 and must stay below
        // subColumnCount; further columns are dropped.
        if (c + 1 >= subColumnCount)
            break;
        for (size_t i = 0; i < texts.size(); ++i) {
            // With 25 hour rows, 26 texts fill rows 0 to 24 and the last goes to row 25. With 30
            // texts, indexes 25 to 28 are skipped and index 29 still reaches row 25. A single text
            // counts as an hour, not as a summary.
            const bool summary = i + 1 == texts.size() && texts.size() >= 2;
            // More hours than hour rows: the ones past the last hour row are left out, the
            // summary keeps its row.
            if (!summary && i >= static_cast<size_t>(kTableHourRows))
                continue;
            place(c + 1, summary ? kTableHourRows : static_cast<int>(i), texts[i]);
        }
    }
}

}  // namespace report_table
