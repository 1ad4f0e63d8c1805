// A report list whose cells are edited where they stand. Each column has an edit kind: none, an
// edit box or a drop-down list of given options. A click on a cell of an editable column opens
// its editor over the cell; the editor ends when it loses the focus (Return, Escape, a click
// elsewhere, a scroll of the list). An ended edit writes its text into the cell; Escape cancels
// it (cell unchanged). When the text changed, the list's parent gets the window message
// kListEditChanged with the row and the column.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <vector>

namespace plugin {

// Sent to the list's parent (SendWindowMessage) when an ended edit changed a cell: row, column.
inline constexpr uint32_t kListEditChanged = 1032;

// Column formats (alignment of the header and of the editor).
inline constexpr int kColumnLeft = 0;
inline constexpr int kColumnRight = 1;
inline constexpr int kColumnCentre = 2;

// Edit kinds of a column.
inline constexpr int kEditNone = 0;
inline constexpr int kEditBox = 1;
inline constexpr int kEditDropDown = 2;

}  // namespace plugin

class CListCtrlEx : public QTableWidget {
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Inserts a column before `index` (clamped to the column count) with its header, format,
    // width in pixels and edit kind; `options` (kind 2: the drop-down items) is not owned and must
    // outlive the column. The sub-item argument is accepted and not used. Returns the column's
    // index, or -1 for a negative index.
    int InsertColumn(int index, const QString& header, int format, int width, int editKind,
                     const QStringList* options = nullptr, int subItem = -1);
    int EditKind(int column) const;

    // Opens the editor of the column's kind over cell (row, column); nothing for kind 0, a missing
    // cell or a column of 4 pixels or less. Returns the editor (null when none opened).
    QWidget* EditCell(int row, int column);
    // The open editor; null when none.
    QWidget* Editor() const { return editor_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class ListCellEditor;
    struct Column {
        int editKind = plugin::kEditNone;
        int format = plugin::kColumnLeft;
        const QStringList* options = nullptr;
    };
    // Ends the open edit: the cell takes `text` unless the edit was cancelled; the parent hears of
    // a change.
    void EndEdit(int row, int column, const QString& startText, const QString& text, bool cancelled);
    std::vector<Column> columns_;
    QPointer<QWidget> editor_;
};
