// CBmpManage: the stateless bitmap utility of the skinned controls. Bitmaps are pictures in
// memory (QImage, 32-bit RGB once loaded; a null image stands for "no bitmap"); blits go
// through platform/ui's device context, rectangles are RECT with exclusive right and bottom.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QImage>
#include <QString>

namespace platform::ui {
class DeviceContext;
}

class HOLTERWIDGETS_EXPORT CBmpManage {
public:
    virtual ~CBmpManage();

    // Loads a bitmap file (Windows BMP); a null image when it is missing or unreadable.
    static QImage GetBmp(const QString& path);
    // Loads the bitmap resource `id` of the program (":/bmp/<id>.bmp"); null when there is none.
    static QImage GetBmp(unsigned id);

    // The screen rectangle (screen coordinates) clipped to the primary screen, copied into a new
    // bitmap; null for an empty rectangle or when the screen cannot be read.
    static QImage CopyScreenToBitmap(const RECT& screen);

    // Copies the bitmap unscaled to the rectangle's top left, rectangle-sized. Nothing for a
    // null bitmap or a rectangle with neither width nor height.
    static void PasteBitmap(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& bitmap);

    // Width and height; 0 and 0 for a null bitmap.
    static SIZE GetBmpSize(const QImage& bitmap);

    // Returns 0 and does nothing else (pictures free themselves).
    static int DeleteBmp();

    // Stretches the source rectangle of the bitmap onto the destination; nothing for a null bitmap.
    static void StretchBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src, const QImage& bitmap);

    // Like StretchBmp, leaving the pixels of colour `transparent` (COLORREF) out.
    static void TransparentBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src,
                               const QImage& bitmap, COLORREF transparent);

    // Copies (stretching) the source area onto the destination area, leaving the source pixels
    // of colour `transparent` out. False when any size is not positive or nothing could be copied.
    static bool TransparentBltU(platform::ui::DeviceContext& dst, int x, int y, int width, int height,
                                platform::ui::DeviceContext& src, int sx, int sy, int sw, int sh,
                                COLORREF transparent);
};
