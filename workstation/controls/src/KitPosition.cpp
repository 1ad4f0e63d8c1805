// The controls' position grammar.
#include "KitPosition.h"

#include <platform/ui/Values.h>

#include <QStringList>

#include <algorithm>

namespace workstation::controls {

namespace {

// The prefix picks the anchor and the rest is read as an integer: "10" is Start with 10, "-10" is
// End with -10, "|-5" is Centre with -5.
std::optional<KitCoordinate> ParseCoordinate(QString text)
{
    text = text.trimmed();
    KitCoordinate c;
    if (text.startsWith(QLatin1Char('|'))) {
        c.anchor = KitCoordinate::Anchor::Centre;
        text = text.mid(1).trimmed();
    } else if (text.startsWith(QLatin1Char('-'))) {
        c.anchor = KitCoordinate::Anchor::End;  // "-0" is the far edge, so the sign is read here
        text = text.mid(1).trimmed();
        // A second sign is refused, as "--5" would otherwise be negated twice and land 5 pixels
        // beyond the far edge.
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) return std::nullopt;
    }
    bool ok = false;
    const int value = platform::ui::ParseAttributeInt(text, &ok);
    if (!ok) return std::nullopt;
    // The distance from the far edge is stored negative, so Resolve can add the value whatever the
    // anchor.
    c.value = c.anchor == KitCoordinate::Anchor::End ? -value : value;
    return c;
}

// Pixel values stay far inside int so that sums of them cannot overflow.
constexpr qint64 kPixelLimit = 1 << 24;

int Clamped(qint64 v)
{
    return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// Between 0 and 200, "10" gives 10, "-10" gives 190 and "|-5" gives 100 - 5 = 95. The sums are
// made in 64 bits and clamped only afterwards, so large attribute values cannot overflow on the
// way.
int Resolve(const KitCoordinate& c, int start, int end)
{
    switch (c.anchor) {
    case KitCoordinate::Anchor::Start: return Clamped(qint64{start} + c.value);
    case KitCoordinate::Anchor::End: return Clamped(qint64{end} + c.value);
    case KitCoordinate::Anchor::Centre: return Clamped((qint64{start} + end) / 2 + c.value);
    }
    return start;
}

}  // namespace

// One unreadable coordinate refuses the whole text, so a caller never gets a partly filled
// position; "1,2,3" is refused by its count.
std::optional<KitPosition> ParseKitPosition(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2 && parts.size() != 4) return std::nullopt;
    KitPosition position;
    for (const QString& part : parts) {
        const std::optional<KitCoordinate> c = ParseCoordinate(part);
        if (!c) return std::nullopt;
        position.coordinates.push_back(*c);
    }
    return position;
}

std::optional<QSize> ParseKitSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    bool okW = false;
    bool okH = false;
    const int w = platform::ui::ParseAttributeInt(parts[0], &okW);
    const int h = platform::ui::ParseAttributeInt(parts[1], &okH);
    // Zero is a valid width or height; only negative numbers are refused.
    if (!okW || !okH || w < 0 || h < 0) return std::nullopt;
    return QSize(w, h);
}

std::optional<QPointF> ParseKitOffset(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);  // QString::toDouble reads the C locale
    const double y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY || !qIsFinite(x) || !qIsFinite(y)) return std::nullopt;
    return QPointF(x, y);
}

QRect ResolveKitPosition(const KitPosition& position, const QRect& reference, const QSize& size)
{
    const auto& c = position.coordinates;
    // A default-constructed position has no coordinates and gives a null rectangle instead of an
    // access past the vector's end.
    if (c.size() < 2) return {};
    // QRect::right() is x + width - 1, so the exclusive edge is added up by hand; "-0" then means
    // the full width.
    const int right = reference.x() + reference.width();   // exclusive edges
    const int bottom = reference.y() + reference.height();
    const int x1 = Resolve(c[0], reference.x(), right);
    const int y1 = Resolve(c[1], reference.y(), bottom);
    if (c.size() < 4) return QRect(x1, y1, size.width(), size.height());
    const int x2 = Resolve(c[2], reference.x(), right);
    const int y2 = Resolve(c[3], reference.y(), bottom);
    // Corners that cross give an empty rectangle, not a negative size: "100,0,50,20" starts at x
    // 100 with width 0.
    return QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

QRect SlideRect(const QRect& from, const QRect& to, int percent)
{
    // Multiplying before dividing keeps the precision: 50 pixels at 33 percent is 1650 / 100 = 16.
    // An edge that is equal in both rectangles stays still, and 100 percent lands exactly on the
    // target.
    const auto edge = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    const int left = edge(from.x(), to.x());
    const int top = edge(from.y(), to.y());
    const int right = edge(from.x() + from.width(), to.x() + to.width());  // exclusive edges
    const int bottom = edge(from.y() + from.height(), to.y() + to.height());
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool IsAttribute(const QString& name, const char* attribute)
{
    return name.compare(QLatin1String(attribute), Qt::CaseInsensitive) == 0;
}

QRect ApplyKitOffset(const QRect& rect, const QPointF& offset)
{
    const auto shift = [](double fraction, int size) {
        // The clamp comes before the cast because converting a double outside int's range is
        // undefined.
        const double pixels = std::clamp(fraction * size, double(-kPixelLimit), double(kPixelLimit));
        return static_cast<int>(pixels);  // towards zero: -0.9524 of 210 is -200
    };
    return rect.translated(shift(offset.x(), rect.width()), shift(offset.y(), rect.height()));
}

}  // namespace workstation::controls
