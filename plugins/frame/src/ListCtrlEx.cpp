#include <PluginFrame/ListCtrlEx.h>

#include <platform/ui/HostWindow.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

Qt::Alignment AlignmentOf(int format)
{
    switch (format) {
    case plugin::kColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case plugin::kColumnCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// The editor's common part: where it edits and how it ends.
class ListCellEditor {
public:
    ListCellEditor(CListCtrlEx* list, int row, int column, QString startText)
        : list_(list), row_(row), column_(column), startText_(std::move(startText))
    {
    }
    virtual ~ListCellEditor() = default;

protected:
    // Called once, when the editor loses the focus.
    void End(const QString& text)
    {
        if (ended_) return;
        ended_ = true;
        if (list_) list_->EndEdit(row_, column_, startText_, text, cancelled_);
    }
    QPointer<CListCtrlEx> list_;
    int row_;
    int column_;
    QString startText_;
    bool cancelled_ = false;
    bool ended_ = false;
};

namespace {

class CellEdit : public QLineEdit, public ListCellEditor {
public:
    CellEdit(CListCtrlEx* list, int row, int column, const QString& startText, int rightEdge)
        : QLineEdit(list->viewport()), ListCellEditor(list, row, column, startText), rightEdge_(rightEdge)
    {
        setObjectName(QStringLiteral("list_cell_edit"));
        setFrame(false);
        setFont(list->font());
        setText(startText);
        connect(this, &QLineEdit::textEdited, this, [this] { Grow(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape: cancelled_ = true; [[fallthrough]];
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here so the dialog never acts on them; the focus goes back to the list.
            event->accept();
            if (list_) list_->setFocus(Qt::OtherFocusReason);
            return;
        default: QLineEdit::keyPressEvent(event); event->accept();
        }
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        End(text());
    }

private:
    // Wide enough for the text (list font) plus 5 pixels, but not past the list's right edge.
    void Grow()
    {
        if (!list_) return;
        const int wanted = QFontMetrics(list_->font()).horizontalAdvance(text()) + 5;
        if (width() >= wanted) return;
        resize(std::min(wanted, rightEdge_ - x()), height());
    }
    int rightEdge_;
};

class CellCombo : public QComboBox, public ListCellEditor {
public:
    CellCombo(CListCtrlEx* list, int row, int column, const QString& startText)
        : QComboBox(list->viewport()), ListCellEditor(list, row, column, startText)
    {
        setObjectName(QStringLiteral("list_cell_combo"));
        setFont(list->font());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return and Escape belong to the drop-down list alone; the dialog never sees them. The
        // edit ends when the list loses the focus.
        QComboBox::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
            event->accept();
        }
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QComboBox::focusOutEvent(event);
        // The combo's own drop-down list takes the focus while it is open.
        if (event->reason() == Qt::PopupFocusReason) return;
        End(currentText());
    }
};

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Columns as narrow as their owner makes them (a narrow one is not editable).
    horizontalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CListCtrlEx::~CListCtrlEx() = default;

int CListCtrlEx::InsertColumn(int index, const QString& header, int format, int width, int editKind,
                              const QStringList* options, int)
{
    if (index < 0) return -1;
    index = std::min(index, columnCount());
    insertColumn(index);
    auto* item = new QTableWidgetItem(header);
    item->setTextAlignment(AlignmentOf(format));
    setHorizontalHeaderItem(index, item);
    setColumnWidth(index, width);
    columns_.insert(columns_.begin() + index, Column{editKind, format, options});
    return index;
}

int CListCtrlEx::EditKind(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size())) return plugin::kEditNone;
    return columns_[static_cast<std::size_t>(column)].editKind;
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event)
{
    // Selection first, as for any list.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    EditCell(index.row(), index.column());
}

QWidget* CListCtrlEx::EditCell(int row, int column)
{
    const int kind = EditKind(column);
    if (kind == plugin::kEditNone || row < 0 || row >= rowCount() || columnWidth(column) <= 4) return nullptr;
    const Column& info = columns_[static_cast<std::size_t>(column)];
    if (editor_) setFocus(Qt::OtherFocusReason);  // ends an edit still open
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    scrollToItem(cell, QAbstractItemView::EnsureVisible);

    // The cell rectangle in the viewport: the columns before it give the offset from the row's
    // left edge; 4 pixels in, 3 short of the column's width, never past the client's right edge.
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += columnWidth(c);
    const QRect rowRect = visualRect(model()->index(row, 0));
    const int rowLeft = -horizontalOffset();
    const int clientRight = viewport()->width();
    const int left = rowLeft + offset + 4;
    const int right = std::min(clientRight, left + columnWidth(column) - 3);
    const QString startText = cell->text();

    if (kind == plugin::kEditBox) {
        auto* edit = new CellEdit(this, row, column, startText, clientRight);
        edit->setAlignment(AlignmentOf(info.format));
        edit->setGeometry(QRect(QPoint(left, rowRect.top()), QPoint(right - 1, rowRect.bottom())));
        edit->show();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        editor_ = edit;
    } else {
        auto* combo = new CellCombo(this, row, column, startText);
        if (info.options) combo->addItems(*info.options);
        int match = -1;
        for (int i = 0; i < combo->count() && match < 0; ++i) {
            if (combo->itemText(i).startsWith(startText)) match = i;
        }
        combo->setCurrentIndex(match);
        combo->setGeometry(QRect(QPoint(left - 2, rowRect.top() - 2), QPoint(right - 1, rowRect.bottom())));
        combo->show();
        combo->setFocus(Qt::OtherFocusReason);
        editor_ = combo;
    }
    return editor_;
}

void CListCtrlEx::EndEdit(int row, int column, const QString& startText, const QString& text, bool cancelled)
{
    QWidget* editor = editor_;
    editor_ = nullptr;
    if (editor) {
        editor->hide();
        editor->deleteLater();
    }
    if (cancelled) return;
    if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
    if (text != startText && parentWidget()) {
        platform::ui::SendWindowMessage(parentWidget(), plugin::kListEditChanged, static_cast<uintptr_t>(row), column);
    }
}

void CListCtrlEx::scrollContentsBy(int dx, int dy)
{
    // An open edit ends before the list moves under it.
    if (editor_) setFocus(Qt::OtherFocusReason);
    QTableWidget::scrollContentsBy(dx, dy);
}
