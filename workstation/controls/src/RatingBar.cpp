// The star rating: two skin states split at the value's share of the width.
#include <WorkstationControls/RatingBar.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace workstation {

namespace ui = platform::ui;

SRatingBar::SRatingBar(QWidget* parent) : QWidget(parent) {}

SRatingBar::~SRatingBar() = default;

void SRatingBar::SetStarSkin(const QString& skinName)
{
    const ui::Skin* skin = ui::FindSkin(skinName);
    starSkin_ = skin ? std::optional<ui::Skin>(*skin) : std::nullopt;
    updateGeometry();
    update();
}

void SRatingBar::SetStarCount(int count)
{
    starCount_ = count;
    updateGeometry();
    update();
}

void SRatingBar::SetValue(float value)
{
    value_ = value;
    update();
}

bool SRatingBar::SetAttribute(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("starSkin"), Qt::CaseInsensitive) == 0) {
        SetStarSkin(value);
        return true;
    }
    if (name.compare(QLatin1String("starNum"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int count = ui::ParseAttributeInt(value, &ok);
        if (ok)
            SetStarCount(count);
        return ok;
    }
    if (name.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0) {
        // Read like "%f": the leading number counts, C locale.
        const QByteArray text = value.toUtf8();
        char* end = nullptr;
        const float v = std::strtof(text.constData(), &end);
        const bool ok = end != text.constData();
        if (ok)
            SetValue(v);
        return ok;
    }
    return false;
}

QSize SRatingBar::sizeHint() const
{
    if (!starSkin_)
        return QSize(0, 0);
    const QSize star = starSkin_->StateSize();
    const qint64 width = qint64(star.width()) * std::max(0, starCount_);
    return QSize(static_cast<int>(std::min<qint64>(width, QWIDGETSIZE_MAX)), star.height());
}

void SRatingBar::paintEvent(QPaintEvent*)
{
    if (!starSkin_ || starCount_ < 1)
        return;
    const QRect c = rect();
    // The split position, in floating point and cut to a pixel. A value outside 0 .. count (or
    // not a number) puts it at an edge rather than past an int.
    float share = static_cast<float>(c.width()) * value_ / static_cast<float>(starCount_);
    if (std::isnan(share))
        share = 0.0f;
    share = std::clamp(share, -1.0f, static_cast<float>(c.width()) + 1.0f);
    const int split = c.left() + static_cast<int>(share);

    QPainter painter(this);
    if (split > c.left()) {
        painter.save();
        painter.setClipRect(QRect(c.left(), c.top(), split - c.left(), c.height()));
        PaintStars(painter, c, 0);
        painter.restore();
    }
    if (split <= c.right()) {
        const int from = std::max(split, c.left());
        painter.setClipRect(QRect(from, c.top(), c.left() + c.width() - from, c.height()));
        PaintStars(painter, c, 1);
    }
}

void SRatingBar::PaintStars(QPainter& painter, const QRect& client, int state) const
{
    const QPixmap star = starSkin_->State(state);
    if (star.isNull())
        return;
    const int width = client.width() / starCount_;
    if (width <= 0)
        return;  // more stars than pixels: none is wide enough to show
    for (int i = 0; i < starCount_; ++i)
        painter.drawPixmap(QRect(client.left() + i * width, client.top(), width, client.height()), star);
}

}  // namespace workstation
