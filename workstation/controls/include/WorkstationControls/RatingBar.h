// A read-only star rating ("ratingbar"): a row of equal star images, drawn in the star skin's
// state 0 up to a fractional value and in state 1 beyond it. No input, no events.
#pragma once

#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QWidget>

#include <optional>

namespace workstation {

class SRatingBar : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    explicit SRatingBar(QWidget* parent = nullptr);
    ~SRatingBar() override;

    // Layout attributes (names without regard to case): starSkin (a skin name of the kit's
    // pool), starNum (decimal or 0x-hexadecimal), value (a decimal number, fractions allowed).
    bool SetAttribute(const QString& name, const QString& value) override;

    void SetStarSkin(const QString& skinName);  // an unknown name leaves the bar without skin
    void SetStarCount(int count);
    void SetValue(float value);
    int StarCount() const { return starCount_; }
    float Value() const { return value_; }

    // The star skin's frame with its width times the star count; 0 × 0 without a skin.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintStars(class QPainter& painter, const QRect& client, int state) const;

    std::optional<platform::ui::Skin> starSkin_;
    int starCount_ = 5;
    float value_ = 0.0f;
};

}  // namespace workstation
