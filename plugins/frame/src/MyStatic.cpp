/*
 * Paints a label's text itself instead of leaving it to QLabel, with an optional red star at the
 * top right. paintEvent gathers the label's font, text, alignment code and colour and hands them
 * to Draw, which works from its arguments alone and restores the painter's state before it
 * returns. The alignment code packs two fields: bits 0-1 place the text across, bits 2-3 down.
 */
#include <PluginFrame/MyStatic.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

Qt::Alignment Horizontal(int code)
{
    switch (code & 3) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Code 5 (binary 0101) centres both ways: 5 & 3 is 1 and 5 >> 2 is 1. A field value of 3 falls
// back to top.
Qt::Alignment Vertical(int code)
{
    switch ((code >> 2) & 3) {
    case 1: return Qt::AlignVCenter;
    case 2: return Qt::AlignBottom;
    default: return Qt::AlignTop;
    }
}

}  // namespace

CMyStatic::CMyStatic(bool requiredMark, int alignment, QWidget* parent)
    : QLabel(parent), requiredMark_(requiredMark), alignment_(alignment)
{
}

void CMyStatic::Draw(QPainter& painter, const QRect& rect, const QString& text, bool requiredMark, int alignment,
                     const QColor& color)
{
    painter.save();
    painter.setClipRect(rect);
    QRect textRect = rect;
    if (requiredMark) {
        // The mark goes first, at the top right in the same font; the text ends one pixel left of it.
        const QString star = QStringLiteral("*");
        painter.setPen(QColor(255, 0, 0));
        painter.drawText(rect, Qt::AlignRight | Qt::AlignTop, star);
        const int starWidth =
            static_cast<int>(std::ceil(QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(star)));
        textRect.setRight(textRect.right() - starWidth - 1);
    }
    QColor opaque = color;
    opaque.setAlpha(255);
    painter.setPen(opaque);
    painter.drawText(textRect, Horizontal(alignment) | Vertical(alignment) | Qt::TextWordWrap, text.left(kMaxText));
    painter.restore();
}

void CMyStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    Draw(painter, contentsRect(), text(), requiredMark_, alignment_, palette().color(foregroundRole()));
}
