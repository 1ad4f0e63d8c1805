// The tables of the HRV pages: read-only, whole rows selected, grid lines, no row numbers, and
// left-aligned cells.
#pragma once

#include <QHeaderView>
#include <QTableWidget>

namespace rhythm {

inline void PrepareHrvTable(QTableWidget* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
}

inline QTableWidgetItem* HrvCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace rhythm
