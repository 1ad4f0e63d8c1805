// The position grammar of the program's controls: where a child window sits inside a reference
// rectangle (its parent's client area), as layout attributes write it. (The attributes are named
// "position" and "extent": a layout's node widgets could not carry "pos" and "size", which are
// properties of every Qt widget.)
//
//   pos    "x,y"          top-left corner; the size comes from elsewhere (extent attribute, skin)
//          "x1,y1,x2,y2"  both corners (x2/y2 exclusive)
//   each coordinate:  N   N pixels from the left (top) edge
//                     -N  N pixels from the right (bottom) edge ("-0" is the edge itself)
//                     |N  N pixels from the centre (|-N before it)
//   extent "w,h"          pixels, not negative
//   offset "fx,fy"        fractions of the window's own width and height ("-0.9524,0")
// Numbers are decimal or 0x-hexadecimal (integers); blanks around them are ignored.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace workstation::controls {

struct KitCoordinate {
    enum class Anchor { Start, End, Centre };
    Anchor anchor = Anchor::Start;
    int value = 0;  // pixels from the anchor, towards the right (down) when positive
};

struct KitPosition {
    std::vector<KitCoordinate> coordinates;  // 2 or 4
};

std::optional<KitPosition> ParseKitPosition(const QString& text);
std::optional<QSize> ParseKitSize(const QString& text);
std::optional<QPointF> ParseKitOffset(const QString& text);

// The rectangle of `position` inside `reference`; a two-coordinate position takes `size`.
QRect ResolveKitPosition(const KitPosition& position, const QRect& reference, const QSize& size);
// A step of a slide: each edge at from + (to − from) × percent / 100, fraction dropped.
QRect SlideRect(const QRect& from, const QRect& to, int percent);

// Layout attribute names are compared without regard to case.
bool IsAttribute(const QString& name, const char* attribute);

// `rect` moved by the offset's fractions of its own size (fraction dropped towards zero).
QRect ApplyKitOffset(const QRect& rect, const QPointF& offset);

}  // namespace workstation::controls
