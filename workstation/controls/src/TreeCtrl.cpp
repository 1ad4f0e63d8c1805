// The navigation tree: its mouse rules and its item drawing.
#include <WorkstationControls/TreeCtrl.h>

#include "KitPosition.h"

#include <platform/ui/Values.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace workstation {

namespace {

// Rows are as high as the tree's item height.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    // The height is read through the pointer at each call, so a changed itemHeight takes effect
    // without telling the delegate.
    RowHeightDelegate(const int* height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), *height_);
    }

private:
    const int* height_;
};

// Counts the ancestors: a top-level item is level 0, its child level 1.
int Level(const QTreeWidgetItem* item)
{
    int level = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
    return level;
}

// Gives -1 for a null item and for data that is missing or not a number. Drawing relies on -1
// meaning no image.
int RoleInt(const QTreeWidgetItem* item, int role)
{
    const QVariant v = item ? item->data(0, role) : QVariant();
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : -1;
}

// The fallback also covers a skin that exists but has an empty state size, so a row part keeps its
// room in the layout.
QSize SkinSize(const QString& name, const QSize& fallback)
{
    const platform::ui::Skin* skin = platform::ui::FindSkin(name);
    return skin && !skin->StateSize().isEmpty() ? skin->StateSize() : fallback;
}

}  // namespace

struct ECGTreeCtrl::Impl {
    int itemHeight = 24;
    int indent = 16;
    int itemMargin = 4;
    bool checkBox = false;
    // Skins are kept by name and looked up whenever they are measured or drawn. A name that finds
    // nothing is therefore accepted when set, and that part is simply not drawn.
    QString iconSkin;
    QString checkSkin;
    QString selSkin;
    QColor selBkgnd;  // invalid: not set
    // While this or selText is invalid, drawRow takes the palette's text colour for the rows
    // concerned.
    QColor text;
    QColor selText;
    QTreeWidgetItem* hover = nullptr;
    QTreeWidgetItem* checkPressed = nullptr;  // item whose check box holds the button
    bool swallowRelease = false;              // the release that ends a double click
};

// Where the parts of one row lie, in row co-ordinates (origin at level × indent).
struct ECGTreeCtrl::RowGeometry {
    QPoint origin;  // viewport co-ordinates of the row's drawing origin
    // This and icon stay null when the tree shows no check boxes or has no icon skin. Like the
    // other rectangles here, they are relative to origin.
    QRect checkBox;
    QRect icon;
    // The area of the selection background; it begins after the check box and icon, which stay
    // outside it.
    QRect item;
    QRect text;
    int textWidth = 0;  // room for the text inside the row
};

ECGTreeCtrl::ECGTreeCtrl(QWidget* parent) : QTreeWidget(parent), d(std::make_unique<Impl>())
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // Tells the view that one measured row stands for them all, which holds because the delegate
    // gives every row the same height.
    setUniformRowHeights(true);
    // Expanding is done in mouseReleaseEvent on a single click; Qt's own double-click expansion
    // would toggle the item a second time.
    setExpandsOnDoubleClick(false);
    setItemsExpandable(true);
    // Rows never scroll sideways, so text that does not fit is shortened with an ellipsis.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Needed for hover: without tracking, mouseMoveEvent runs only while a button is held.
    setMouseTracking(true);
    setItemDelegate(new RowHeightDelegate(&d->itemHeight, this));
}

ECGTreeCtrl::~ECGTreeCtrl() = default;

// A null parent makes a top-level item. The new item goes last among its siblings and belongs to
// the tree. A selectedImage of -1 keeps the normal image when the item is selected.
QTreeWidgetItem* ECGTreeCtrl::InsertItem(const QString& text, int image, int selectedImage, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    return item;
}

int ECGTreeCtrl::ItemImage(const QTreeWidgetItem* item) { return RoleInt(item, kImageRole); }
int ECGTreeCtrl::ItemSelectedImage(const QTreeWidgetItem* item) { return RoleInt(item, kSelectedImageRole); }
int ECGTreeCtrl::ItemHeight() const { return d->itemHeight; }
QTreeWidgetItem* ECGTreeCtrl::HoverItem() const { return d->hover; }

// Returns false for an unknown name and for a value that cannot be read or is too small; in both
// cases the old setting stays.
bool ECGTreeCtrl::SetAttribute(const QString& name, const QString& value)
{
    // The field is written only after the value passes, so itemHeight "0" is refused with its
    // minimum of 1 while indent "0" is accepted.
    const auto integer = [&value](int& field, int minimum) {
        bool ok = false;
        const int v = platform::ui::ParseAttributeInt(value, &ok);
        if (!ok || v < minimum) return false;
        field = v;
        return true;
    };
    const auto color = [&value](QColor& field) {
        const QColor c = platform::ui::ParseAttributeColor(value);
        if (!c.isValid()) return false;
        field = c;
        return true;
    };
    bool ok = true;
    if (controls::IsAttribute(name, "itemHeight")) {
        ok = integer(d->itemHeight, 1);
        // The view has already placed its rows by the old height; a repaint alone would not move
        // them.
        if (ok) doItemsLayout();
    } else if (controls::IsAttribute(name, "indent")) {
        ok = integer(d->indent, 0);
    } else if (controls::IsAttribute(name, "itemMargin")) {
        ok = integer(d->itemMargin, 0);
    } else if (controls::IsAttribute(name, "checkBox")) {
        int on = 0;
        // INT_MIN lets every readable number through, so any value but 0, even -1, turns the boxes
        // on. The local variable keeps a failed read from changing the setting.
        ok = integer(on, INT_MIN);
        if (ok) d->checkBox = on != 0;
    } else if (controls::IsAttribute(name, "iconSkin")) {
        d->iconSkin = value.trimmed();
    } else if (controls::IsAttribute(name, "checkSkin")) {
        d->checkSkin = value.trimmed();
    } else if (controls::IsAttribute(name, "selSkin")) {
        d->selSkin = value.trimmed();
    } else if (controls::IsAttribute(name, "colorItemSelBkgnd")) {
        ok = color(d->selBkgnd);
    } else if (controls::IsAttribute(name, "colorItemText")) {
        ok = color(d->text);
    } else if (controls::IsAttribute(name, "colorItemSelText")) {
        ok = color(d->selText);
    } else {
        return false;
    }
    viewport()->update();
    return ok;
}

// Drawing, the check box hit test, ShownText and ItemTextRect all take their layout from here, so
// what is clicked or reported matches what is painted. Parts are laid from left to right, with x
// as the end of the last one.
ECGTreeCtrl::RowGeometry ECGTreeCtrl::Geometry(const QTreeWidgetItem* item, const QRect& row) const
{
    RowGeometry g;
    const int level = Level(item);
    g.origin = QPoint(row.left() + level * d->indent, row.top());
    const int margin = d->itemMargin;
    const int h = d->itemHeight;
    int x = 0;
    if (d->checkBox) {
        const QSize s = SkinSize(d->checkSkin, QSize(16, 16));
        // With height 24, margin 4 and a 16 × 16 box, the box starts at (4, 4) and ends before x =
        // 20. An icon of the same size then starts at 24 and ends before 40.
        g.checkBox = QRect(x + margin, (h - s.height()) / 2, s.width(), s.height());
        // QRect::right() is the last pixel inside the rectangle, so the next free one is one
        // further.
        x = g.checkBox.right() + 1;
    }
    if (!d->iconSkin.isEmpty()) {
        const QSize s = SkinSize(d->iconSkin, QSize(16, 16));
        g.icon = QRect(x + margin, (h - s.height()) / 2, s.width(), s.height());
        x = g.icon.right() + 1;
    }
    const int contentOffset = x;
    const int textWidth = fontMetrics().horizontalAdvance(item->text(0));
    // Continuing that example, text 60 wide gives 40 + 8 + 60 + 4 = 112. The item area then runs
    // from 44 to 111 and the text starts at 48, if the row has the room.
    const int contentWidth = contentOffset + 2 * margin + textWidth + margin;
    const int available = row.width() - level * d->indent;
    // This QRect constructor takes both corners as inside the rectangle, hence the - 1 on each.
    g.item = QRect(QPoint(contentOffset + margin, 0), QPoint(std::min(contentWidth, available) - 1, h - 1));
    g.text = g.item.translated(margin, 0);
    // Cuts the text at the row's right edge: with 100 available and the text starting at 48, 52
    // remain. Deep levels in a narrow tree can leave less than nothing, which becomes 0.
    g.textWidth = std::max(0, std::min(g.text.right() + 1, available) - g.text.left());
    return g;
}

// Shortens the text by the same measure as drawRow, so it gives what the row displays. The row's
// vertical place has no effect on the width, so 0 will do.
QString ECGTreeCtrl::ShownText(const QTreeWidgetItem* item) const
{
    if (!item) return {};
    const QRect row(0, 0, viewport()->width(), d->itemHeight);
    return fontMetrics().elidedText(item->text(0), Qt::ElideRight, Geometry(item, row).textWidth);
}

QRect ECGTreeCtrl::ItemTextRect(const QTreeWidgetItem* item) const
{
    // The rectangle is empty for an item that is not laid out, such as one under a collapsed
    // parent; the result is then empty too.
    const QRect visual = item ? visualItemRect(item) : QRect();
    if (visual.isEmpty()) return {};
    // The row starts at the viewport's left edge, because visualItemRect already includes Qt's
    // indentation and Geometry would add the level a second time.
    const QRect row(0, visual.top(), viewport()->width(), visual.height());
    const RowGeometry g = Geometry(item, row);
    return QRect(g.text.topLeft() + g.origin, QSize(g.textWidth, g.text.height()));
}

void ECGTreeCtrl::drawBranches(QPainter*, const QRect&, const QModelIndex&) const
{
    // No expand or collapse buttons.
}

// Paints the whole row itself and never calls the base class, so the delegate only supplies the
// row height.
void ECGTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (!item) return;
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    const RowGeometry g = Geometry(item, row);
    const bool selected = item->isSelected();
    painter->save();
    // From here on, Geometry's rectangles can be used as they are. The matching restore keeps the
    // shift from reaching the next row.
    painter->translate(g.origin);
    if (selected) {
        // The selection skin comes before the colour; with neither, a selected row shows only its
        // text colour and image.
        if (const platform::ui::Skin* skin = platform::ui::FindSkin(d->selSkin)) {
            painter->drawPixmap(g.item, skin->State(0));
        } else if (d->selBkgnd.isValid()) {
            painter->fillRect(g.item, d->selBkgnd);
        }
    }
    if (d->checkBox) {
        if (const platform::ui::Skin* skin = platform::ui::FindSkin(d->checkSkin)) {
            const Qt::CheckState check = item->checkState(0);
            // The skin holds three button looks for each check state: unchecked 0 to 2, checked 3
            // to 5, partial 6 to 8. A checked box under the mouse is 3 × 1 + 1 = 4.
            const int c = check == Qt::Checked ? 1 : check == Qt::PartiallyChecked ? 2 : 0;
            const int b = item == d->checkPressed ? 2 : item == d->hover ? 1 : 0;
            painter->drawPixmap(g.checkBox, skin->State(3 * c + b));
        }
    }
    if (!d->iconSkin.isEmpty()) {
        const int selectedImage = ItemSelectedImage(item);
        // A selected item without a selected image falls back to its normal one. If that is -1
        // too, nothing is drawn but the icon's room stays empty.
        const int image = selected && selectedImage != -1 ? selectedImage : ItemImage(item);
        const platform::ui::Skin* skin = platform::ui::FindSkin(d->iconSkin);
        if (skin && image >= 0) painter->drawPixmap(g.icon, skin->State(image));
    }
    const QColor textColor = selected && d->selText.isValid() ? d->selText
                             : !selected && d->text.isValid() ? d->text
                                                              : palette().color(QPalette::Text);
    painter->setPen(textColor);
    painter->setFont(font());
    const QRect textRect(g.text.topLeft(), QSize(g.textWidth, g.text.height()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(item->text(0), Qt::ElideRight, g.textWidth));
    painter->restore();
}

void ECGTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // The item view's own handling (selection); the tree view's expand-button handling is left
    // out, as there are no expand buttons.
    QAbstractItemView::mousePressEvent(event);
    // Cleared on every press, so a box remembered from an earlier press cannot be toggled by this
    // one's release.
    d->checkPressed = nullptr;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && d->checkBox && event->button() == Qt::LeftButton) {
        const QRect visual = visualItemRect(item);
        const RowGeometry g = Geometry(item, QRect(0, visual.top(), viewport()->width(), visual.height()));
        // The box is relative to the row's origin and the mouse position to the viewport, so the
        // box is shifted before the test.
        if (g.checkBox.translated(g.origin).contains(event->position().toPoint())) d->checkPressed = item;
    }
    viewport()->update();
}

// The base handler is not called, so dragging with the button held does not move the selection.
// Repainting only when the item changes avoids a paint for every mouse step.
void ECGTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != d->hover) {
        d->hover = item;
        viewport()->update();
    }
}

void ECGTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
    // Copied and cleared before the early returns, so the pressed state ends with every release,
    // whatever the button.
    QTreeWidgetItem* pressedCheck = d->checkPressed;
    d->checkPressed = nullptr;
    if (d->swallowRelease) {
        d->swallowRelease = false;  // the release of a double click: the click already counted
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    d->hover = item;
    if (!item) return;
    // The release may land anywhere on the row whose box took the press. A partly checked box
    // becomes checked.
    if (item == pressedCheck) {
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    } else if (item->childCount() > 0 && item->isSelected()) {
        // The press has already selected the row, so one click on a parent both selects and opens
        // it; the next click closes it.
        item->setExpanded(!item->isExpanded());
    }
    viewport()->update();
}

// Qt sends press, release, double click, release. The first release has already toggled the row or
// its box, and the second would undo that, so it is marked to be ignored.
void ECGTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    d->swallowRelease = true;
}

void ECGTreeCtrl::leaveEvent(QEvent* event)
{
    // No move event comes once the mouse is outside, so the hover look is ended here.
    d->hover = nullptr;
    viewport()->update();
    QTreeWidget::leaveEvent(event);
}

}  // namespace workstation
