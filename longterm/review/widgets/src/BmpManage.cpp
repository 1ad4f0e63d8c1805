// The stateless bitmap utility: loading, measuring, copying and drawing skin bitmaps.
#include <HolterWidgets/BmpManage.h>

#include <platform/ui/DeviceContext.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

using platform::ui::DeviceContext;

namespace {

// Pictures are kept as 32-bit RGB, the form every blit of the device context takes.
QImage AsBitmap(QImage image) {
    if (image.isNull()) return {};
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

CBmpManage::~CBmpManage() = default;

QImage CBmpManage::GetBmp(const QString& path) {
    if (path.isEmpty()) return {};
    QImage image;
    if (!image.load(path, "BMP")) return {};
    return AsBitmap(std::move(image));
}

QImage CBmpManage::GetBmp(unsigned id) {
    QImage image;
    if (!image.load(QStringLiteral(":/bmp/%1.bmp").arg(id), "BMP")) return {};
    return AsBitmap(std::move(image));
}

QImage CBmpManage::CopyScreenToBitmap(const RECT& screen) {
    if (screen.left >= screen.right || screen.top >= screen.bottom) return {};
    QScreen* display = QGuiApplication::primaryScreen();
    if (!display) return {};
    const QSize resolution = display->size();
    const int left = std::max(screen.left, 0), top = std::max(screen.top, 0);
    const int right = std::min(screen.right, resolution.width());
    const int bottom = std::min(screen.bottom, resolution.height());
    if (left >= right || top >= bottom) return {};
    return AsBitmap(display->grabWindow(0, left, top, right - left, bottom - top).toImage());
}

void CBmpManage::PasteBitmap(DeviceContext& dc, const RECT& rect, const QImage& bitmap) {
    if (bitmap.isNull() || (Width(rect) == 0 && Height(rect) == 0)) return;
    StretchBmp(dc, rect, RECT{0, 0, Width(rect), Height(rect)}, bitmap);
}

SIZE CBmpManage::GetBmpSize(const QImage& bitmap) {
    if (bitmap.isNull()) return SIZE{0, 0};
    return SIZE{bitmap.width(), bitmap.height()};
}

int CBmpManage::DeleteBmp() { return 0; }

void CBmpManage::StretchBmp(DeviceContext& dc, const RECT& dst, const RECT& src, const QImage& bitmap) {
    if (bitmap.isNull()) return;
    // The source context paints on its own copy of the picture; the copy is shared until then.
    QImage picture = AsBitmap(bitmap);
    DeviceContext source(&picture);
    dc.StretchBlt(dst.left, dst.top, Width(dst), Height(dst), source, src.left, src.top, Width(src), Height(src));
}

void CBmpManage::TransparentBmp(DeviceContext& dc, const RECT& dst, const RECT& src, const QImage& bitmap,
                                COLORREF transparent) {
    if (bitmap.isNull()) return;
    QImage picture = AsBitmap(bitmap);
    DeviceContext source(&picture);
    TransparentBltU(dc, dst.left, dst.top, Width(dst), Height(dst), source, src.left, src.top, Width(src),
                    Height(src), transparent);
}

bool CBmpManage::TransparentBltU(DeviceContext& dst, int x, int y, int width, int height, DeviceContext& src,
                                 int sx, int sy, int sw, int sh, COLORREF transparent) {
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return false;
    // The device context keys the colour out and stretches colour on colour (no smoothing), which
    // is what the mask-and-combine of the original comes to.
    const int previous = dst.SetStretchBltMode(platform::ui::COLORONCOLOR);
    const bool done = dst.TransparentBlt(x, y, width, height, src, sx, sy, sw, sh, transparent);
    dst.SetStretchBltMode(previous);
    return done;
}
