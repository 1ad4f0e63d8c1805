// Writes the two plain skin sets of the long-term review beside the program: <folder>/Res3D
// (colour theme 0: shaded pictures) and <folder>/ResPlain (theme 1: flat pictures), one Windows
// bitmap for every skin file the review module loads. The files are written read-only: the
// program only reads its skins. Usage: HolterSkinWriter <program folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One Look goes into each Writer and is read back from it, so all pictures of a set take the same
// branch.
struct Look {
    bool shaded;  // Res3D: gradients; ResPlain: flat fills
};

// Fill colours of the four states (normal, mouse over, pressed, disabled): top and bottom.
struct StateColours {
    // `border` is drawn only on framed faces; `glyph` is the pen colour of the symbol, for faces
    // and icons alike.
    QColor top, bottom, border, glyph;
};

// Any number other than 1, 2 or 3 gives the normal colours. The pressed state has a dark fill, so
// its glyph is white.
StateColours ColoursOf(int state) {
    switch (state) {
    case 1: return {QColor(250, 252, 255), QColor(168, 204, 240), QColor(60, 110, 170), QColor(0, 90, 190)};
    case 2: return {QColor(118, 168, 224), QColor(62, 120, 192), QColor(40, 80, 140), QColor(255, 255, 255)};
    case 3: return {QColor(236, 236, 236), QColor(204, 204, 204), QColor(165, 165, 165), QColor(150, 150, 150)};
    default: return {QColor(238, 245, 252), QColor(196, 219, 243), QColor(96, 126, 166), QColor(30, 70, 130)};
    }
}

// The fill of a state: a vertical gradient (shaded) or the middle colour (flat).
QBrush StateFill(const Look& look, int state, int height) {
    const StateColours c = ColoursOf(state);
    if (!look.shaded) {
        // Each channel is the mean, rounded down: the normal state gives (238+196)/2 = 217,
        // (245+219)/2 = 232 and (252+243)/2 = 247. FillAt must come to the same colour, or icons
        // would show as squares on a flat face.
        return QColor((c.top.red() + c.bottom.red()) / 2, (c.top.green() + c.bottom.green()) / 2,
                      (c.top.blue() + c.bottom.blue()) / 2);
    }
    // The gradient runs in picture coordinates from row 0 to `height`, so it fits only a fill that
    // starts at the top of the picture and is as high as `height`.
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, c.top);
    gradient.setColorAt(1, c.bottom);
    return gradient;
}

// The colour under an icon placed at `y` of a button `height` high, so the icon blends in.
QColor FillAt(const Look& look, int state, int y, int height) {
    const StateColours c = ColoursOf(state);
    // `t` is the share of the way from top to bottom colour. Row 22 of 72 gives 0.306, so normal
    // red is 238 - 0.306 * 42, cut to 225. The flat set uses 0.5 at any row, which matches
    // StateFill; the max keeps a zero height from dividing by zero.
    const double t = look.shaded ? std::clamp(double(y) / std::max(1, height), 0.0, 1.0) : 0.5;
    return QColor(int(c.top.red() + t * (c.bottom.red() - c.top.red())),
                  int(c.top.green() + t * (c.bottom.green() - c.top.green())),
                  int(c.top.blue() + t * (c.bottom.blue() - c.top.blue())));
}

using Glyph = std::function<void(QPainter&, const QRectF&)>;

// Paints in layers: fill, then border and highlight if framed, then the glyph if one is given. An
// empty `glyph` is allowed and leaves a bare face.
QImage ButtonFace(const Look& look, int state, QSize size, bool framed, const Glyph& glyph = {}) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // A new QImage holds undefined pixels, so this fill has to cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), StateFill(look, state, size.height()));
    if (framed) {
        p.setPen(ColoursOf(state).border);
        // A one-pixel outline covers one column and row more than the rectangle's size, hence the
        // minus one: for 40 x 28 it paints columns 0 to 39 and rows 0 to 27.
        p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
        if (look.shaded) {
            // The half-transparent white blends with the fill already there, giving a light edge
            // just inside the top border; it therefore has to come after both.
            p.setPen(QColor(255, 255, 255, 140));
            p.drawLine(1, 1, size.width() - 2, 1);
        }
    }
    if (glyph) {
        // Smoothing is switched on only now, so the border and highlight above stay sharp
        // one-pixel lines.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ColoursOf(state).glyph, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        glyph(p, QRectF(0, 0, size.width(), size.height()));
    }
    return image;
}

// The picture format has no transparency, so the icon carries its own background; the caller
// passes the colour of the surface it will lie on.
QImage Icon(QColor background, QColor ink, QSize size, const Glyph& glyph) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Icons under 24 pixels wide get a thinner pen, so that their strokes do not run together.
    p.setPen(QPen(ink, size.width() >= 24 ? 2.2 : 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The glyph gets a box two pixels in from each edge, which leaves room for the pen's width: a
    // 32-pixel icon gives a 28-pixel box starting at (2, 2).
    glyph(p, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2));
    return image;
}

// --- glyphs, drawn into a box ---

void Cross(QPainter& p, const QRectF& r) {
    // Taking 30% off each side leaves the middle 40%: on a 40 x 33 face the strokes span x 12 to
    // 28 and y 9.9 to 23.1.
    const QRectF b = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    p.drawLine(b.topLeft(), b.bottomRight());
    p.drawLine(b.topRight(), b.bottomLeft());
}
void Minus(QPainter& p, const QRectF& r) {
    p.drawLine(QPointF(r.left() + r.width() * 0.3, r.center().y()), QPointF(r.right() - r.width() * 0.3, r.center().y()));
}
// Arrow heads in the left `span` pixels: direction -1 left, 1 right; `bar` adds an end bar.
Glyph Arrow(int direction, bool bar, double span) {
    // The closure copies direction, bar and span, so it can be kept in a table and called long
    // after Arrow has returned.
    return [=](QPainter& p, const QRectF& r) {
        // `cx` counts from the picture's left edge, not from `r.left()`, so `span` must be given
        // in whole-picture pixels. On a 34 x 24 paging face with span 30, cx is 15, cy 12 and s 24
        // * 0.22 = 5.28, which puts a right-hand tip at 20.28.
        const double cx = span / 2, cy = r.center().y(), s = std::min(span, r.height()) * 0.22;
        QPainterPath path;
        path.moveTo(cx - direction * s, cy - s * 1.4);
        path.lineTo(cx + direction * s, cy);
        path.lineTo(cx - direction * s, cy + s * 1.4);
        p.drawPath(path);
        // The bar stands beyond the tip, 1.6 s from the centre against 1 s for the tip; in the
        // paging example above that is x = 23.4, still inside the 30 columns.
        if (bar) p.drawLine(QPointF(cx + direction * s * 1.6, cy - s * 1.4), QPointF(cx + direction * s * 1.6, cy + s * 1.4));
    };
}
void Wave(QPainter& p, const QRectF& r) {
    // The x positions are shares of the width and the swings are shares of the height about the
    // middle line. The largest swing is 0.42 of the height, so the curve stays inside the box. The
    // path is open: with a brush set it would be filled.
    const double y = r.center().y(), w = r.width(), x = r.left();
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w * 0.30, y);
    path.lineTo(x + w * 0.38, y - r.height() * 0.08);
    path.lineTo(x + w * 0.45, y);
    path.lineTo(x + w * 0.50, y + r.height() * 0.10);
    path.lineTo(x + w * 0.56, y - r.height() * 0.42);
    path.lineTo(x + w * 0.62, y + r.height() * 0.22);
    path.lineTo(x + w * 0.68, y);
    path.lineTo(x + w * 0.80, y - r.height() * 0.12);
    path.lineTo(x + w * 0.90, y);
    path.lineTo(x + w, y);
    p.drawPath(path);
}
void Person(QPainter& p, const QRectF& r) {
    // Both parts are scaled by the width alone, so the glyph expects a box that is about square.
    const double s = r.width();
    p.drawEllipse(QPointF(r.center().x(), r.top() + s * 0.28), s * 0.18, s * 0.18);
    // Angles are in sixteenths of a degree, so this draws the upper half of the ellipse as
    // shoulders. The ellipse reaches below the box, but its drawn half ends at 0.55 + 0.35 = 0.90
    // of the size.
    p.drawArc(QRectF(r.left() + s * 0.18, r.top() + s * 0.55, s * 0.64, s * 0.7), 0, 180 * 16);
}
void Door(QPainter& p, const QRectF& r) {
    const double s = r.width();
    p.drawRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.1, s * 0.42, s * 0.8));
    // The arrow's shaft starts at 0.45, inside the frame that ends at 0.54, so it reads as leaving
    // through the door.
    p.drawLine(QPointF(r.left() + s * 0.45, r.center().y()), QPointF(r.right() - s * 0.05, r.center().y()));
    p.drawLine(QPointF(r.right() - s * 0.2, r.center().y() - s * 0.14), QPointF(r.right() - s * 0.05, r.center().y()));
    p.drawLine(QPointF(r.right() - s * 0.2, r.center().y() + s * 0.14), QPointF(r.right() - s * 0.05, r.center().y()));
}
void Gear(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const double outer = r.width() * 0.42, inner = r.width() * 0.3;
    QPainterPath path;
    // Sixteen points, 22.5 degrees apart, alternate between the outer and inner radius, which
    // makes eight teeth.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double radius = (i % 2) ? inner : outer;
        const QPointF point(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        // The first point has to open the path with moveTo; a lineTo there would add a stroke from
        // the origin.
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.drawEllipse(c, r.width() * 0.1, r.width() * 0.1);
}
// With `plus`, a cross centred at (0.80, 0.62) overlaps the page's right edge at 0.74; without it
// the page stands alone.
void Document(QPainter& p, const QRectF& r, bool plus) {
    const double s = r.width();
    p.drawRect(QRectF(r.left() + s * 0.18, r.top() + s * 0.06, s * 0.56, s * 0.8));
    if (plus) {
        p.drawLine(QPointF(r.left() + s * 0.62, r.top() + s * 0.62), QPointF(r.left() + s * 0.98, r.top() + s * 0.62));
        p.drawLine(QPointF(r.left() + s * 0.8, r.top() + s * 0.44), QPointF(r.left() + s * 0.8, r.top() + s * 0.8));
    }
}
void Tray(QPainter& p, const QRectF& r, bool in) {
    const double s = r.width();
    p.drawPolyline(QPolygonF({QPointF(r.left() + s * 0.08, r.top() + s * 0.6), QPointF(r.left() + s * 0.08, r.bottom() - s * 0.04),
                              QPointF(r.right() - s * 0.08, r.bottom() - s * 0.04), QPointF(r.right() - s * 0.08, r.top() + s * 0.6)}));
    const double x = r.center().x();
    // Only the ends of the shaft swap: `in` runs down into the tray, otherwise up out of it. `to`
    // is the tip in both cases.
    const double from = in ? r.top() + s * 0.06 : r.top() + s * 0.68, to = in ? r.top() + s * 0.68 : r.top() + s * 0.06;
    p.drawLine(QPointF(x, from), QPointF(x, to));
    // The y axis points down, so a downward arrow needs its head strokes to start above the tip,
    // hence the minus. In a 28-pixel box starting at 2, the tip is at 21.04 and the strokes start
    // at 16.56.
    const double head = in ? -s * 0.16 : s * 0.16;
    p.drawLine(QPointF(x - s * 0.16, to + head), QPointF(x, to));
    p.drawLine(QPointF(x + s * 0.16, to + head), QPointF(x, to));
}
void Eject(QPainter& p, const QRectF& r) {
    const double s = r.width();
    p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top() + s * 0.12), QPointF(r.right() - s * 0.1, r.top() + s * 0.58),
                             QPointF(r.left() + s * 0.1, r.top() + s * 0.58)}));
    p.drawLine(QPointF(r.left() + s * 0.1, r.bottom() - s * 0.15), QPointF(r.right() - s * 0.1, r.bottom() - s * 0.15));
}
void Bin(QPainter& p, const QRectF& r) {
    const double s = r.width();
    // The lid lies on the body's top edge but is wider, 0.1 to 0.9 against 0.22 to 0.78.
    p.drawLine(QPointF(r.left() + s * 0.1, r.top() + s * 0.2), QPointF(r.right() - s * 0.1, r.top() + s * 0.2));
    p.drawRect(QRectF(r.left() + s * 0.22, r.top() + s * 0.2, s * 0.56, s * 0.72));
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.35), QPointF(r.center().x(), r.bottom() - s * 0.18));
}
void Magnifier(QPainter& p, const QRectF& r) {
    const double s = r.width();
    p.drawEllipse(QRectF(r.left(), r.top(), s * 0.62, s * 0.62));
    // The lens has its centre and radius at 0.31, so its rim crosses the diagonal near 0.53;
    // starting the handle at 0.55 keeps it out of the lens.
    p.drawLine(QPointF(r.left() + s * 0.55, r.top() + s * 0.55), QPointF(r.right(), r.bottom()));
}
void Bars(QPainter& p, const QRectF& r) {
    const double s = r.width();
    for (int i = 0; i < 3; ++i) {
        // Heights grow from the box's bottom edge as 0.30, 0.55 and 0.80 of the width: 6, 11 and
        // 16 pixels in a 20-pixel box.
        const double h = s * (0.3 + 0.25 * i);
        p.drawRect(QRectF(r.left() + s * (0.08 + 0.32 * i), r.bottom() - h, s * 0.22, h));
    }
}
void Padlock(QPainter& p, const QRectF& r, bool locked) {
    const double s = r.width();
    p.drawRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.45, s * 0.76, s * 0.5));
    QRectF shackle(r.left() + s * 0.25, r.top() + s * 0.02, s * 0.5, s * 0.7);
    // The open form is the same arc moved right and slightly up, so one leg stands clear of the
    // body's middle.
    if (!locked) shackle.translate(s * 0.22, -s * 0.06);
    p.drawArc(shackle, 0, 180 * 16);
}

// --- the files ---

class Writer {
public:
    // A writer serves one set: it joins file names to its folder and remembers whether any file
    // failed.
    Writer(QString folder, Look look) : m_folder(std::move(folder)), m_look(look) {}

    bool Write(const QString& name, const QImage& image) {
        const QString path = m_folder + QLatin1Char('/') + name;
        // An earlier run leaves the file read-only, so it is deleted rather than written over. The
        // result is not checked, since on a first run there is nothing to delete; a file that
        // cannot be written shows up in the save below.
        QFile::remove(path);
        if (!image.save(path, "BMP")) {
            std::fprintf(stderr, "HolterSkinWriter: cannot write %s\n", qPrintable(path));
            // The flag is never set back to true, so one failure marks the whole set while the
            // remaining files are still written.
            m_ok = false;
            return false;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        return true;
    }
    // A picture per state, named by a "%d" pattern.
    void States(const QString& pattern, const std::function<QImage(int)>& make) {
        // The states 0 to 3 are the numbers ColoursOf takes, so "button_%d.bmp" gives button_0.bmp
        // to button_3.bmp. `make` runs before States returns, which is why callers may capture
        // loop variables by reference.
        for (int state = 0; state < 4; ++state) Write(QString(pattern).replace(QStringLiteral("%d"), QString::number(state)), make(state));
    }
    bool Ok() const { return m_ok; }
    const Look& look() const { return m_look; }

private:
    QString m_folder;
    Look m_look;
    bool m_ok = true;
};

void WriteButtons(Writer& w) {
    const Look& look = w.look();
    w.States(QStringLiteral("button_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 28), true); });
    w.States(QStringLiteral("JumpPage_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 28), true); });
    w.States(QStringLiteral("analModule_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 36), true); });
    w.States(QStringLiteral("buttonModule_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 36), true); });
    // The tab buttons of the ST page (unselected; the selected one shows button_2).
    w.States(QStringLiteral("fangpu_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 36), true); });
    w.States(QStringLiteral("BtnPageInfo_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(64, 24), true); });
    // The tool row: a band stretched from its column 1 (caps 1 and 0).
    w.States(QStringLiteral("MainBtn_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(8, 72), false); });
    // The modal dialogs' exit button fills its 40 x 33 corner of the title bar (cap 40).
    w.States(QStringLiteral("Modal_Title_Exit_%d.bmp"),
             [&](int s) { return ButtonFace(look, s, QSize(40, 33), false, Cross); });
    w.States(QStringLiteral("Main_Close_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(28, 24), false, Cross); });
    w.States(QStringLiteral("MinWnd_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(28, 24), false, Minus); });
    // Paging: the arrow stays in the left 30 columns (cap 30), column 30 is stretched.
    const struct {
        const char* pattern;
        int direction;
        bool bar;
    } paging[] = {{"FirstPage_%d.bmp", -1, true}, {"PrePage_%d.bmp", -1, false},
                  {"NextPage_%d.bmp", 1, false}, {"LastPage_%d.bmp", 1, true}};
    // All four faces share the span of 30 columns; the pattern, direction and bar are what differ.
    for (const auto& page : paging)
        w.States(QString::fromLatin1(page.pattern),
                 [&](int s) { return ButtonFace(look, s, QSize(34, 24), true, Arrow(page.direction, page.bar, 30)); });
}

void WriteIcons(Writer& w) {
    const Look& look = w.look();
    const struct {
        const char* pattern;
        Glyph glyph;
    } tools[] = {
        {"LeadPicture_%d.bmp", Wave},
        {"Register_%d.bmp", Person},
        {"Exit_%d.bmp", Door},
        {"Setting_%d.bmp", Gear},
        {"CreatCases_%d.bmp", [](QPainter& p, const QRectF& r) { Document(p, r, true); }},
        {"ImportCases_%d.bmp", [](QPainter& p, const QRectF& r) { Tray(p, r, true); }},
        {"ExportCases_%d.bmp", [](QPainter& p, const QRectF& r) { Tray(p, r, false); }},
        {"PopCases_%d.bmp", Eject},
        {"DeleteCases_%d.bmp", Bin},
    };
    // Tool-row icons sit 6 pixels below the top of a 72-pixel band.
    for (const auto& tool : tools)
        w.States(QString::fromLatin1(tool.pattern), [&](int s) {
            // 6 + 16 is the icon's middle row on the band. The icon has a single background
            // colour, so on the shaded band it matches best at that row and differs slightly
            // towards the top and bottom.
            return Icon(FillAt(look, s, 6 + 16, 72), ColoursOf(s).glyph, QSize(32, 32), tool.glyph);
        });
    // The beat browser's bar: a framed face behind every button and a 24-pixel icon per command.
    w.States(QStringLiteral("QRSButton_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 36), true); });
    const struct {
        const char* pattern;
        Glyph glyph;
    } bar[] = {
        {"QRSLeft_%d.bmp", Arrow(-1, false, 24)},
        {"QRSRight_%d.bmp", Arrow(1, false, 24)},
        {"qrsSelLead_%d.bmp", Wave},
        {"qrsprint_%d.bmp", [](QPainter& p, const QRectF& r) { Document(p, r, false); }},
        {"qrssavesegment_%d.bmp", [](QPainter& p, const QRectF& r) { Tray(p, r, true); }},
        {"measure_%d.bmp", Bars},
        {"fullscreen_%d.bmp", Magnifier},
        {"semiscreen_%d.bmp", Minus},
    };
    // Row 18 of 36 is the exact middle, where the shaded mix equals the flat colour, so these
    // icons come out the same in both sets. The arrows use span 24, the full icon width, because
    // Arrow measures from the picture's edge.
    for (const auto& tool : bar)
        w.States(QString::fromLatin1(tool.pattern), [&](int s) {
            return Icon(FillAt(look, s, 18, 36), ColoursOf(s).glyph, QSize(24, 24), tool.glyph);
        });
    // The segment edit toolbar: a framed face behind its buttons, and the paging and brush icons.
    w.States(QStringLiteral("TSbutton_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(50, 26), true); });
    const struct {
        const char* pattern;
        Glyph glyph;
    } toolbar[] = {{"PageUp_%d.bmp", Arrow(-1, false, 20)}, {"PageDown_%d.bmp", Arrow(1, false, 20)}, {"Brush_%d.bmp", Wave}};
    for (const auto& tool : toolbar)
        w.States(QString::fromLatin1(tool.pattern), [&](int s) {
            return Icon(FillAt(look, s, 13, 26), ColoursOf(s).glyph, QSize(20, 20), tool.glyph);
        });
    w.States(QStringLiteral("quary_%d.bmp"),
             [&](int s) { return Icon(FillAt(look, s, 14, 28), ColoursOf(s).glyph, QSize(16, 16), Magnifier); });
    // Title-bar icons have no states and no shading: fixed ink on white, the same in both sets.
    w.Write(QStringLiteral("moduleIcon_analyModule.bmp"),
            Icon(QColor(255, 255, 255), QColor(30, 70, 130), QSize(24, 24), Bars));
    // The module window's column: an icon per button (left of its caption, on the button's
    // face) and a title-bar icon per module.
    const struct {
        const char* button;
        // Null means that the button has no title-bar icon; the loop below then writes only the
        // four state pictures.
        const char* title;
        Glyph glyph;
    } modules[] = {
        {"patientInfo_%d.bmp", "moduleIcon_patienInfo.bmp", Person},
        {"template_%d.bmp", "moduleIcon_template.bmp", Wave},
        {"event_%d.bmp", "moduleIcon_event.bmp", Bars},
        {"pageScan_%d.bmp", "moduleIcon_scan.bmp", [](QPainter& p, const QRectF& r) { Document(p, r, false); }},
        {"fragment_%d.bmp", "moduleIcon_segment.bmp", [](QPainter& p, const QRectF& r) { Tray(p, r, true); }},
        {"trendChar_%d.bmp", "moduleIcon_trendlist.bmp", Bars},
        {"report_%d.bmp", "moduleIcon_report.bmp", [](QPainter& p, const QRectF& r) { Document(p, r, true); }},
        {"AbpHisto_%d.bmp", "Abp_His_Title.bmp", Bars},
        {"analPlot_%d.bmp", "moduleIcon_plot.bmp", Magnifier},
        {"analyModule_%d.bmp", nullptr, Gear},
        {"moduleSetting_%d.bmp", nullptr, Gear},
        {"return_%d.bmp", nullptr, Door},
    };
    for (const auto& module : modules) {
        w.States(QString::fromLatin1(module.button), [&](int s) {
            return Icon(FillAt(look, s, 18, 36), ColoursOf(s).glyph, QSize(24, 24), module.glyph);
        });
        if (module.title != nullptr)
            w.Write(QString::fromLatin1(module.title), Icon(QColor(255, 255, 255), QColor(30, 70, 130), QSize(24, 24), module.glyph));
    }
    QImage line(2, 48, QImage::Format_RGB32);
    for (int y = 0; y < line.height(); ++y) {
        // A dark column beside a white one looks like an engraved groove.
        line.setPixel(0, y, qRgb(150, 170, 195));
        line.setPixel(1, y, qRgb(255, 255, 255));
    }
    w.Write(QStringLiteral("SeperatLine.bmp"), line);
}

// The ABP review's button column: a taller face (the buttons are 52 pixels high) and an icon per
// page button, with the page's title-bar icon; the analysis settings' title icon.
void WriteAbpPictures(Writer& w) {
    const Look& look = w.look();
    w.States(QStringLiteral("buttonAbpModule_%d.bmp"), [&](int s) { return ButtonFace(look, s, QSize(40, 52), true); });
    // These wrappers fix Document's third argument, so that it fits the two-argument Glyph type.
    const auto document = [](QPainter& p, const QRectF& r) { Document(p, r, false); };
    const auto report = [](QPainter& p, const QRectF& r) { Document(p, r, true); };
    const struct {
        const char* button;
        const char* title;
        Glyph glyph;
    } pages[] = {
        {"AbpDiagnosis_%d.bmp", "Abp_PatientInfo_Title.bmp", Person},
        {"AbpSummary_%d.bmp", "Abp_Overview_Title.bmp", document},
        {"AbpWave_%d.bmp", "Abp_Wave_Title.bmp", Wave},
        {"AbpTrend_%d.bmp", "Abp_Trend_Title.bmp", Wave},
        {"AbpPie_%d.bmp", "Abp_Pie_Title.bmp", Magnifier},
        {"AbpDifirental_%d.bmp", "Abp_Diff_Title.bmp", Bars},
        {"AbpSD_%d.bmp", "Abp_SD_Title.bmp", Bars},
        {"AbpPoint_%d.bmp", "Abp_Point_Title.bmp", Magnifier},
        {"AbpReport_%d.bmp", "Abp_Report_Title.bmp", report},
        {"AbpSetting_%d.bmp", "Abp_Set_Title.bmp", Gear},
        {"AbpReturn_%d.bmp", nullptr, Door},
    };
    for (const auto& page : pages) {
        w.States(QString::fromLatin1(page.button), [&](int s) {
            // The buttons are 52 high, so the middle row is 26; keep this pair in step with the
            // face size above, or the icon's background will drift from the face.
            return Icon(FillAt(look, s, 26, 52), ColoursOf(s).glyph, QSize(24, 24), page.glyph);
        });
        if (page.title != nullptr)
            w.Write(QString::fromLatin1(page.title), Icon(QColor(255, 255, 255), QColor(30, 70, 130), QSize(24, 24), page.glyph));
    }
}

// The ABP measurement list's thirteen tool buttons: an icon per button on the common face.
void WriteAbpListPictures(Writer& w) {
    const Look& look = w.look();
    const auto document = [](QPainter& p, const QRectF& r) { Document(p, r, false); };
    const struct {
        const char* button;
        Glyph glyph;
    } tools[] = {
        {"AbpPrint_%d.bmp", document}, {"AbpDelB_%d.bmp", Bars},     {"AbpRecovB_%d.bmp", Bars},
        {"AbpDelHR_%d.bmp", Wave},     {"AbpRecovHR_%d.bmp", Wave},  {"AbpModHR_%d.bmp", Gear},
        {"AbpDelEver_%d.bmp", Door},   {"AbpExp_%d.bmp", document},  {"AbpLarge_%d.bmp", Magnifier},
        {"AbpSmall_%d.bmp", Magnifier}, {"AbpResp_%d.bmp", Wave},    {"AbpCalcR_%d.bmp", Gear},
        {"ApbCalcBP_%d.bmp", Bars},
    };
    for (const auto& tool : tools)
        w.States(QString::fromLatin1(tool.button), [&](int s) {
            // Only the ratio 10 / 20 counts here: it picks the middle colour of the fill, whatever
            // the height of the face.
            return Icon(FillAt(look, s, 10, 20), ColoursOf(s).glyph, QSize(18, 18), tool.glyph);
        });
}

// Lock icons of the case list: by row (shallow odd rows, white even rows) and focus.
void WriteLocks(Writer& w) {
    // The background is painted into each picture, so a change of a row or focus colour in the
    // list needs the same change here. No Look is used: both sets get the same six files.
    const struct {
        const char* suffix;
        QColor background;
        QColor ink;
    } looks[] = {{"shallow", QColor(238, 246, 249), QColor(80, 90, 110)},
                 {"white", QColor(255, 255, 255), QColor(80, 90, 110)},
                 {"focus", QColor(51, 153, 255), QColor(255, 255, 255)}};
    for (const auto& l : looks) {
        w.Write(QStringLiteral("lock_%1.bmp").arg(QLatin1String(l.suffix)),
                Icon(l.background, l.ink, QSize(16, 16), [](QPainter& p, const QRectF& r) { Padlock(p, r, true); }));
        w.Write(QStringLiteral("unlock_%1.bmp").arg(QLatin1String(l.suffix)),
                Icon(l.background, l.ink, QSize(16, 16), [](QPainter& p, const QRectF& r) { Padlock(p, r, false); }));
    }
}

// `marks` is the number of dots in the lower right corner, which tells the banners apart besides
// their accent colour; zero draws none.
QImage Banner(const Look& look, QSize size, QColor accent, int marks) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    if (look.shaded) {
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, QColor(250, 252, 255));
        gradient.setColorAt(1, QColor(205, 225, 246));
        p.fillRect(image.rect(), gradient);
    } else {
        p.fillRect(image.rect(), QColor(244, 248, 252));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // The pen grows with the height but never falls below 2: a height of 270 gives 4.5, while 40
    // would give 0.67 and is raised to 2.
    p.setPen(QPen(accent, std::max(2.0, size.height() / 60.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Wave(p, QRectF(size.width() * 0.08, size.height() * 0.2, size.width() * 0.84, size.height() * 0.6));
    // The brush is set only after the wave is drawn; set earlier, it would fill the area under the
    // open curve.
    p.setBrush(accent);
    const double dot = std::max(3.0, size.height() / 30.0);
    // Dots are placed from right to left, three radii apart. At 480 x 270 the radius is 9, so
    // three marks stand at x = 432, 405 and 378.
    for (int i = 0; i < marks; ++i) p.drawEllipse(QPointF(size.width() * 0.9 - i * dot * 3, size.height() * 0.85), dot, dot);
    return image;
}

void WritePictures(Writer& w) {
    const Look& look = w.look();
    QImage title(256, 32, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture is saved below.
        QPainter p(&title);
        if (look.shaded) {
            QLinearGradient gradient(0, 0, 0, 32);
            gradient.setColorAt(0, QColor(92, 148, 214));
            gradient.setColorAt(1, QColor(42, 96, 168));
            p.fillRect(title.rect(), gradient);
        } else {
            p.fillRect(title.rect(), QColor(60, 118, 190));
        }
        p.setPen(QColor(30, 70, 130));
        p.drawLine(0, 31, 255, 31);
    }
    w.Write(QStringLiteral("title.bmp"), title);
    w.Write(QStringLiteral("BigLogo1.bmp"), Banner(look, QSize(480, 270), QColor(200, 40, 50), 1));
    w.Write(QStringLiteral("BigLogo2.bmp"), Banner(look, QSize(480, 270), QColor(30, 90, 170), 2));
    w.Write(QStringLiteral("BigLogo3.bmp"), Banner(look, QSize(480, 270), QColor(20, 130, 90), 3));
    w.Write(QStringLiteral("logo.bmp"), Banner(look, QSize(160, 40), QColor(200, 40, 50), 1));
    w.Write(QStringLiteral("logo_EN.bmp"), Banner(look, QSize(160, 40), QColor(30, 90, 170), 2));
}

bool WriteSet(const QString& programFolder, const QString& name, Look look) {
    const QString folder = programFolder + QLatin1Char('/') + name;
    // mkpath also succeeds when the folder already exists, so the tool can be run again over an
    // earlier set.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "HolterSkinWriter: cannot create %s\n", qPrintable(folder));
        return false;
    }
    Writer writer(folder, look);
    WriteButtons(writer);
    WriteIcons(writer);
    WriteLocks(writer);
    WriteAbpPictures(writer);
    WriteAbpListPictures(writer);
    WritePictures(writer);
    // Failures of single files come back only here, through the writer's flag; the functions above
    // return nothing.
    return writer.Ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: HolterSkinWriter <program folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The second set is not started if the first one fails, although within a set the writing goes
    // on after a failed file. Exit codes are 0 for both sets written, 1 for a failure and 2 for
    // wrong usage.
    const bool ok = WriteSet(folder, QStringLiteral("Res3D"), Look{true}) &&
                    WriteSet(folder, QStringLiteral("ResPlain"), Look{false});
    return ok ? 0 : 1;
}
