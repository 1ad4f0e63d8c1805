// The drawing steps the skinned buttons share: the three-part background, the icon and caption
// by drawing style, the caption itself, the colour swatch, and the off-screen paint of a widget.
#pragma once

#include <QFont>

#include <GdiTypes.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace holterwidgets {

// The caption font of the skinned controls: `points` in the face "微软雅黑" on a device of `dpiY`.
platform::ui::LogFont CaptionFont(int points, int weight, const QString& face, int dpiY);

// The widget library's face "微软雅黑" (an installed stand-in) at `points` and `weight`.
QFont WidgetFont(double points, int weight);

// Paints `widget` through an off-screen picture of its size that starts transparent (what is not
// drawn shows the parent), with the device context's background mode transparent.
void PaintOffscreen(QWidget* widget, const std::function<void(platform::ui::DeviceContext&, const RECT&)>& draw);

// The background in three parts: the left `leftCap` columns of the bitmap onto the left of `rc`,
// the right `rightCap` columns onto its right, and the middle stretched from the single column at
// x = leftCap (all columns up to width - rightCap when leftCap is 0). A left cap equal to the
// bitmap width or -1 sets the right cap to 0 and stretches the whole bitmap over `rc`.
// False, drawing nothing, for a null bitmap.
bool DrawSlicedBackground(const CVelmoraBmpManage& loader, platform::ui::DeviceContext& dc, const RECT& rc,
                          const QImage& background, int& leftCap, int& rightCap);

struct FaceParts {
    int style = 2;
    QImage icon;
    QImage separator;
    bool drawSeparator = false;  // style 0: draw the separator (when there is one)
    int gapFromLeft = 16;
    bool style5EmptiesCaption = false;
};

// The icon of the drawing style, and where the caption goes (`textRect`, starting as `rc`):
// 0 icon above (6 pixels below the top) and the separator at the right edge, 1 icon left
// (at the gap), 2 caption only, 3 caption at the right, 4 icon centred and no caption. False
// when the style needs an icon and has none: then nothing more is drawn, caption included.
bool DrawIconForStyle(const CVelmoraBmpManage& loader, platform::ui::DeviceContext& dc, const RECT& rc,
                      const FaceParts& parts, QString& caption, RECT& textRect);

// The caption on one line, vertically centred, horizontally centred when it fits `textRect` and
// left-aligned when not; `shift` moves it one pixel right and two down.
void DrawCaption(platform::ui::DeviceContext& dc, RECT textRect, const QString& caption, COLORREF colour,
                 bool shift);

// The colour swatch: `rc` filled with `fill` inside a one-pixel frame (black, white for a black
// fill), `text` centred in `textColour`; `hover` adds an etched edge, `pressed` an etched edge
// and a focus rectangle over the middle half.
void DrawSwatch(platform::ui::DeviceContext& dc, const RECT& rc, COLORREF fill, COLORREF textColour,
                const platform::ui::LogFont& font, const QString& text, bool hover, bool pressed);

}  // namespace holterwidgets
