// Small pieces the list pages of the routine-ECG, long-term ECG, follow-up and appointment
// pages share: where an event comes from, the pages' boxes, the row menu, the checked rows,
// the new-case dialog and the acquisition window, and the deletion of checked examinations.
#pragma once

#include <WorkstationPages/PageDialogs.h>

#include <EcgCheckList.h>

#include <QPoint>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QTableWidget;
class QWidget;

namespace workstation::pages {

class CCaseListPage;

// Whether `widget` is `root` or one of its descendants (false for a null one).
bool IsInsidePage(const QWidget* root, const QWidget* widget);

// The pages' information box: no owner, one OK button.
void InformationBox(const QString& text, const QString& caption);

// The row menu "menu_list_rclick" at a screen point, owned by the page's top-level window,
// which gets the chosen command.
void ShowRowMenu(QWidget* page, const QPoint& screenPoint);

// The result rows (item data of the first cell) of the list's checked rows, top to bottom.
std::vector<int> CheckedResultRows(const QTableWidget* list);

// The text of a zero-ended UTF-16 field.
template <std::size_t N>
QString FieldText(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return QString::fromUtf16(field, static_cast<qsizetype>(n));
}

// Deletes the examinations of a page's checked rows: none checked -> "请先选择一个病例"; else a
// Yes/No question with the count; on Yes each checked row's examination goes to the request
// layer (kind 5) in list order, a failing one shows its error text under `errorCaption` and the
// others still go; then the page queries again. Returns the number deleted.
int DeleteCheckedCases(CCaseListPage& page, const QString& errorCaption);

}  // namespace workstation::pages

namespace workstation::pages {

// The column-settings handler of a page's header: the header widths into the column vector, the
// settings dialog (owned by the page's top-level window, at the event's point, under `caption`),
// then the widths back onto the header, whether saved or cancelled.
void OpenColumnSettings(CCaseListPage& page, const QString& caption, const QPoint& screenPoint);

// Subscribes a page's header: a click sorts by that column, a right click opens the column
// settings under `caption`.
void SubscribeHeader(CCaseListPage& page, const QString& caption);

}  // namespace workstation::pages

namespace platform::ui {
struct KitEvent;
}

namespace workstation::pages {

// The paging bar `barName` of a page: a move (first, last, previous, next, go) runs `query`,
// check-all sets every row's check box. True when the event was one of those from that bar.
bool HandlePageBarEvent(CCaseListPage& page, const platform::ui::KitEvent& event, const QString& barName,
                        const std::function<void()>& query);

}  // namespace workstation::pages
