// The ruled table of the image-drawing pages: the direct-drawing table's layout with float
// geometry, anti-aliased rules and centred text.
#include <HolterReport/ReportPainter.h>

#include <HolterReport/DataManager.h>

#include <platform/ui/FontFaces.h>

#include <QPainter>

#include <algorithm>

#include "TableGeometry.h"

namespace {

// Lays out and fills a ruled table whose cell texts come from the caller's headers or, by table
// kind, from the report data. DrawReportTable measures a header, lets LayTableGrid draw the rules
// and return the final sizes, and then places all texts by those sizes. Hourly kinds go on to
// DrawHourlyTableBody; the other kinds are filled in place. ReportFace supplies the fonts of
// TextStyle and raises a size of zero or less to 1 point, because Qt accepts only positive point
// sizes.
QFont ReportFace(float points, bool bold)
{
    QFont font;
    const QStringList families = platform::ui::FontFamiliesFor(QStringLiteral("微软雅黑"));
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(points > 0 ? points : 1);
    font.setBold(bold);
    return font;
}

}  // namespace

// First is the header font and Second the font of sub-headers and cells; `bold` affects the header
// font alone.
TextStyle::TextStyle(float firstPoints, float secondPoints, bool bold, const QColor& colour)
    : First(ReportFace(firstPoints, bold)),
      Second(ReportFace(secondPoints, false)),
      Colour(colour),
      Format(static_cast<int>(Qt::AlignCenter))
{
}

// Draws border, rules, headers, the optional sub-header row and the body. A kind that no branch
// handles leaves the body ruled but without texts.
long CReportPainterPlus::DrawReportTable(const QRectF& table, const TableLayout& layout, const TextStyle& style,
                                         const std::vector<std::string>& headers,
                                         const std::vector<std::string>* subHeaders, int kind, int start)
{
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    const size_t columns = static_cast<size_t>(std::max(layout.ColumnCount, 0));
    // The header row is as high as the first header text, or more.
    float H = 0;
    for (size_t k = 0; k < headers.size() && k < columns; ++k) {
        // Empty headers have no useful height, so the first one with text is measured. If all are
        // empty, H stays 0 and LayTableGrid starts from that.
        if (headers[k].empty())
            continue;
        const int measure = static_cast<int>(Qt::AlignLeft | Qt::AlignTop);
        QRectF measured;
        DrawString(headers[k], table, style.First, &measure, nullptr, &measured);
        H = static_cast<float>(measured.height());
        break;
    }
    // The pen set here also serves the rules that LayTableGrid draws through its callback, so the
    // restore has to follow that call.
    g.save();
    g.setPen(QPen(QColor(0, 0, 0), m_scale));
    g.setBrush(Qt::NoBrush);
    g.drawRect(table);
    const report_table::GridSizes sizes = report_table::LayTableGrid(
        layout.ColumnCount, layout.SubColumns, layout.ColumnWidths, layout.BodyRows, H, table, layout.SummaryRows,
        m_scale, false, [&g](const QLineF& rule) { g.drawLine(rule); });
    g.restore();
    // From here H is the height the grid was ruled with, not the measured one; texts placed by the
    // measured height could miss their cells.
    H = sizes.HeaderHeight;
    const float h = sizes.RowHeight;

    double left = table.left();
    for (size_t k = 0; k < sizes.ColumnWidths.size(); ++k) {
        const double width = sizes.ColumnWidths[k];
        if (k < headers.size())
            DrawString(headers[k], QRectF(left, table.top(), width, H), style.First, &style.Format, &style.Colour);
        // Moves on also for a column without a header, which keeps the later headers over their
        // own columns.
        left += width;
    }
    double bodyTop = table.top() + H;
    if (subHeaders != nullptr) {
        left = table.left();
        const size_t subCount = static_cast<size_t>(std::max(layout.SubColumnCount, 0));
        for (size_t k = 0; k < subCount && k < subHeaders->size() && k < sizes.SubColumnWidths.size(); ++k) {
            const double width = sizes.SubColumnWidths[k];
            DrawString((*subHeaders)[k], QRectF(left, bodyTop, width, h), style.Second, &style.Format,
                       &style.Colour);
            left += width;
        }
        // The sub-headers take one body row, however many of them there are.
        bodyTop += h;
    }

    if (report_table::IsHourlyTable(kind)) {
        DrawHourlyTableBody(QPointF(table.left(), bodyTop), sizes.SubColumnWidths, h, kind, style);
    } else if (kind == kTableSTEvents || kind == kTableHRVStatistics) {
        // The list kinds: the event list's cells are the header columns, the HRV list's the
        // sub-columns.
        std::vector<std::vector<std::string>> rows;
        // SubColumnCount limits the cells of both list kinds, even where the widths are those of
        // the header columns.
        const int cells = std::max(layout.SubColumnCount, 0);
        if (kind == kTableSTEvents)
            report_table::STEventRows(start, rows);
        else
            report_table::HRVStatisticsRows(start, cells, rows);
        const std::vector<float>& widths = kind == kTableSTEvents ? sizes.ColumnWidths : sizes.SubColumnWidths;
        for (size_t r = 0; r < rows.size(); ++r) {
            double cellLeft = table.left();
            for (size_t j = 0; j < rows[r].size() && j < static_cast<size_t>(cells) && j < widths.size(); ++j) {
                // Row r starts r row heights below the body's top: with a top of 100 and a height
                // of 20, row 2 starts at 140.
                const QRectF cell(cellLeft, bodyTop + static_cast<double>(r) * h, widths[j], h);
                DrawString(rows[r][j], cell, style.Second, &style.Format, &style.Colour);
                cellLeft += widths[j];
            }
        }
    } else if (kind == kTableActivity) {
        // Time and activity pairs in rows of a twenty-first of the body.
        std::vector<std::string> texts;
        report_data::Accessor()->GetActivityStr(texts);
        // Measured from the header down, so a sub-header row is not allowed for. A table 2200 high
        // with a header of 100 gets rows of 100, and 21 rows hold 42 texts.
        const double rowHeight = (table.height() - H) / 21;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Even texts go left and odd ones right: text 5 lands in the right column of the third
            // row, as 5 / 2 is 2. With a single column the odd texts are skipped.
            const size_t column = i % 2;
            if (column >= sizes.ColumnWidths.size())
                continue;
            const double cellLeft = table.left() + (column == 1 ? sizes.ColumnWidths[0] : 0.0f);
            const QRectF cell(cellLeft, table.top() + H + static_cast<double>(i / 2) * rowHeight,
                              sizes.ColumnWidths[column], rowHeight);
            DrawString(texts[i], cell, style.Second, &style.Format, &style.Colour);
        }
    } else if (kind == kTableRowLines) {
        g.save();
        g.setPen(QPen(QColor(0, 0, 0), 2));
        // Only the lines between rows are drawn, four for five rows, since the border already
        // closes the table.
        for (int i = 1; i < layout.BodyRows; ++i) {
            const double y = bodyTop + i * static_cast<double>(h);
            g.drawLine(QLineF(table.left(), y, table.right(), y));
        }
        g.restore();
    }
    return 0;
}

// Places the hourly texts, with firstRow as the top left corner of the first body cell.
// PlaceHourlyTexts picks column and row, and the callback turns them into a rectangle.
long CReportPainterPlus::DrawHourlyTableBody(const QPointF& firstRow, const std::vector<float>& subWidths,
                                             float rowHeight, int kind, const TextStyle& style)
{
    std::vector<double> lefts(subWidths.size(), firstRow.x());
    // Each left edge is the sum of the widths before it: from 10 with widths 30, 50 and 40 they
    // are 10, 40 and 90.
    for (size_t k = 1; k < subWidths.size(); ++k)
        lefts[k] = lefts[k - 1] + subWidths[k - 1];
    // The number of widths goes along because the callback indexes lefts and subWidths directly; a
    // column must stay below it.
    report_table::PlaceHourlyTexts(report_table::HourlyColumns(kind, true), subWidths.size(),
                                   [&](size_t column, int row, const std::string& text) {
                                       const QRectF cell(lefts[column], firstRow.y() + row * rowHeight,
                                                         subWidths[column], rowHeight);
                                       DrawString(text, cell, style.Second, &style.Format, &style.Colour);
                                   });
    return 0;
}
