// The two small skinned children of a tab: an image window (the tab's icon) and an image button
// (the tab's close button). Both take the layout attributes "skin" (a skin name of the kit's
// values), "position" and "extent" (the position grammar of KitPosition.h) and place themselves inside
// their parent when it is resized.
#pragma once

#include "KitPosition.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace workstation::controls {

// What both children share: the skin, the position and applying attributes.
class SkinPlacement {
public:
    virtual ~SkinPlacement() = default;
    // Known attributes: skin, position, extent. Returns false for others and for values that fail.
    bool SetAttribute(const QString& name, const QString& value);
    void SetSkin(const QString& name);
    QString SkinName() const { return skin_; }
    // The desired size: the extent attribute, else the skin's frame size, else `fallback`.
    QSize DesiredSize(const QSize& fallback) const;
    // The rectangle inside `reference`; without a position, `defaultRect`.
    QRect PlaceIn(const QRect& reference, const QRect& defaultRect, const QSize& fallback) const;

private:
    QString skin_;
    std::optional<KitPosition> pos_;
    std::optional<QSize> size_;
};

// The tab's icon. A click runs the click action.
class SkinImage : public QWidget, public SkinPlacement {
public:
    explicit SkinImage(QWidget* parent);
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// The tab's close button: skin frames 0 normal, 1 hover, 2 pressed, 3 disabled; a plain cross
// when the skin is missing.
class SkinButton : public QAbstractButton, public SkinPlacement {
public:
    explicit SkinButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// Applies attributes to a SkinPlacement widget, warning about the ones it refused.
void ApplyAttributes(SkinPlacement& target, const QList<QPair<QString, QString>>& attributes);

}  // namespace workstation::controls
