// The text style of the FCG page: a bold title font and a regular text font of one face in
// points, a solid brush, and single-line text centred in its box that, when too wide, loses
// words from its end for an ellipsis.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace platform::ui {
class DeviceContext;
}

struct HOLTERVIEW_EXPORT SFcgTextStyle {
    // Title and text sizes in points; the brush colour as 0xAARRGGBB. The face is "微软雅黑",
    // or the generic sans-serif family where it is not installed.
    SFcgTextStyle(float titleSize, float textSize, uint32_t argb);

    QFont TitleFont;
    QFont TextFont;
    QColor Brush;
    // Centred both ways, never wrapped, trimmed to a word with an ellipsis.
    Qt::Alignment Alignment = Qt::AlignCenter;

    // Draws the text in the box with the title or the text font and the brush.
    void DrawString(platform::ui::DeviceContext& dc, const QString& text, const QRectF& box, bool title) const;
    // The text as it is drawn in `width` with `font`: whole when it fits, else the most words
    // from its start that fit with an ellipsis (one cut word when not even the first fits).
    static QString Trimmed(const QString& text, const QFont& font, qreal width);
};
