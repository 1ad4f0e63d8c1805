// The navigation tree "ecgTreeCtrl": a kit tree (QTreeWidget, so its selection reaches the host
// as the kit's tree event 15001) with its own mouse handling and item drawing. It draws no
// expand buttons; a click on a group that is (or has just become) selected opens or closes it;
// double clicks are swallowed.
//
// Layout attributes (names without regard to case): itemHeight, indent, itemMargin (pixels),
// checkBox (non-zero shows check boxes), iconSkin (frames by image index), checkSkin (frames
// 3 × check + button: check 0 none, 1 checked, 2 partly; button 0 normal, 1 hover, 2 pressed),
// selSkin (selected-item background), colorItemSelBkgnd, colorItemText,
// colorItemSelText. Items come from the layout (<item> nodes) or from InsertItem; an item's
// image and selected-image indexes are kept in the roles below (-1 or absent: none).
#pragma once

#include <platform/ui/Layout.h>

#include <QTreeWidget>

#include <memory>

namespace workstation {

class ECGTreeCtrl : public QTreeWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    static constexpr int kImageRole = Qt::UserRole + 100;
    static constexpr int kSelectedImageRole = Qt::UserRole + 101;

    explicit ECGTreeCtrl(QWidget* parent = nullptr);
    ~ECGTreeCtrl() override;

    // Adds an item under `parent` (top level for null) with its image indexes.
    QTreeWidgetItem* InsertItem(const QString& text, int image = -1, int selectedImage = -1,
                                QTreeWidgetItem* parent = nullptr);
    static int ItemImage(const QTreeWidgetItem* item);
    static int ItemSelectedImage(const QTreeWidgetItem* item);

    int ItemHeight() const;
    QTreeWidgetItem* HoverItem() const;
    // The text as the row shows it at the present width: one line, ending in an ellipsis when
    // it does not fit.
    QString ShownText(const QTreeWidgetItem* item) const;
    // The rectangle of the item's text inside the viewport (empty for a hidden item).
    QRect ItemTextRect(const QTreeWidgetItem* item) const;

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct RowGeometry;
    RowGeometry Geometry(const QTreeWidgetItem* item, const QRect& row) const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workstation
