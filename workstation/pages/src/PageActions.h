// Small pieces the routine-ECG, long-term ECG, follow-up and appointment pages share: the pages'
// information box, the checked rows, row texts and the deletion of checked examinations.
#pragma once

#include "DownloadedDocument.h"

#include <WorkstationPages/ToolbarDialogs.h>

#include <CaseQuery.h>

#include <QDate>
#include <QString>

#include <cstddef>
#include <vector>

class QTableWidget;

namespace workstation::pages {

class CCaseListPage;

// The pages' information box: no owner, one OK button.
void InformationBox(const QString& text, const QString& caption);

// The result rows (item data of the first cell) of the list's checked rows, top to bottom.
std::vector<int> CheckedResultRows(const QTableWidget* list);

// The result row of the list's selected row, -1 when none is selected.
int SelectedResultRow(const QTableWidget* list);

// The result row a list row shows (its first cell's item data, which a header sort carries
// along); -1 for a row outside the list or the result's `count` rows.
int ResultRowOf(const QTableWidget* list, int listRow, int count);

// The text of a zero-ended UTF-16 field.
template <std::size_t N>
QString FieldText(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return QString::fromUtf16(field, static_cast<qsizetype>(n));
}

// A date at a time of day, as a query condition takes it.
QuerySystemTime AtTime(const QDate& date, int hour, int minute, int second);

// Deletes the examinations of a page's checked rows: none checked -> "请先选择一个病例"; else a
// Yes/No question with the count; on Yes each checked row's examination goes to the request
// layer (kind 5) in list order, a failing one shows its error text under `errorCaption` and the
// others still go; then the page queries again. Returns the number deleted.
int DeleteCheckedCases(CCaseListPage& page, const QString& errorCaption);

}  // namespace workstation::pages
