// The width a list column needs for its heading in the interface language.
#pragma once

#include <QHeaderView>
#include <QString>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace workstation {

// `width`, or the room the heading `title` takes in the list's header (its text in the header's
// font and the header's margins on both sides) when that is more: a column given a width for the
// Chinese heading still shows its whole heading in a longer language. A hidden column (width 0)
// stays hidden.
inline int ColumnWidthForHeading(const QTableWidget& list, const QString& title, int width)
{
    if (width <= 0) return width;
    const QHeaderView* header = list.horizontalHeader();
    if (header == nullptr) return width;
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return std::max(width, header->fontMetrics().horizontalAdvance(title) + margins + 2);
}

}  // namespace workstation
