// The masked image: a skin drawn at the mask's size, then cut by one channel of the mask.
#include <WorkstationControls/ImageMask.h>

#include <platform/ui/Values.h>

#include <QPainter>

namespace workstation {

namespace ui = platform::ui;

SImageMaskWnd::SImageMaskWnd(QWidget* parent) : QWidget(parent) {}

SImageMaskWnd::~SImageMaskWnd() = default;

bool SImageMaskWnd::SetAttribute(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("mask"), Qt::CaseInsensitive) == 0)
        return SetMask(value);
    if (name.compare(QLatin1String("skin"), Qt::CaseInsensitive) == 0) {
        SetSkin(value);
        return true;
    }
    return false;
}

// The last two characters of the name choose the channel and are cut off before loading: "shape.a"
// loads "shape" and masks by alpha. Without a known suffix the whole name is loaded and red is
// used. Members change only after the picture has loaded, so a failed name keeps the old mask and
// drawing.
bool SImageMaskWnd::SetMask(const QString& maskName)
{
    static const struct {
        const char* suffix;
        int channel;
    } kSuffixes[] = {{".a", kAlpha}, {".r", kRed}, {".g", kGreen}, {".b", kBlue}};
    int channel = kRed;
    QString picture = maskName;
    for (const auto& s : kSuffixes)
        if (maskName.endsWith(QLatin1String(s.suffix))) {
            channel = s.channel;
            picture.chop(2);
            break;
        }
    const QPixmap loaded = ui::LoadImageResource(picture);
    if (loaded.isNull())
        return false;
    channel_ = channel;
    mask_ = loaded.toImage().convertToFormat(QImage::Format_ARGB32);
    composed_ = QImage(mask_.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared in case no skin is drawn into it.
    composed_.fill(Qt::transparent);
    if (!skinName_.isEmpty())
        Compose();
    update();
    return true;
}

void SImageMaskWnd::SetSkin(const QString& skinName)
{
    skinName_ = skinName;
    // Skin and mask may arrive in either order: with no mask yet, only the name is kept and
    // SetMask composes later.
    if (!mask_.isNull())
        Compose();
}

void SImageMaskWnd::Compose()
{
    const ui::Skin* skin = ui::FindSkin(skinName_);
    if (!skin || mask_.isNull())
        return;
    composed_.fill(Qt::transparent);
    {
        // The inner block ends the painter before ApplyMask writes to the same image's pixels.
        QPainter painter(&composed_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(composed_.rect(), skin->State(0));
    }
    ApplyMask(composed_, mask_, channel_);
    update();
}

void SImageMaskWnd::ApplyMask(QImage& drawn, const QImage& mask, int channel)
{
    if (drawn.size() != mask.size())
        return;
    // The shifts below fit only this word layout, so another format is converted first.
    const QImage m = mask.format() == QImage::Format_ARGB32 ? mask : mask.convertToFormat(QImage::Format_ARGB32);
    static const int kShift[] = {16, 8, 0, 24};  // red, green, blue, alpha in an ARGB32 word
    // The & 3 keeps the index inside the four-entry table for any channel number.
    const int shift = kShift[channel & 3];
    for (int y = 0; y < drawn.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(drawn.scanLine(y));
        const auto* maskRow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const uint32_t mv = (maskRow[x] >> shift) & 0xFF;
            const QRgb p = pixels[x];
            if (qAlpha(p) != 255 && mv != 0)
                continue;
            // Colours are scaled along with alpha because the composed image is premultiplied,
            // where no colour may exceed its alpha. For an opaque pixel with red 200 and mask 128,
            // red becomes 200 * 128 >> 8 = 100 and alpha 128.
            pixels[x] = qRgba((qRed(p) * mv) >> 8, (qGreen(p) * mv) >> 8, (qBlue(p) * mv) >> 8, static_cast<int>(mv));
        }
    }
}

void SImageMaskWnd::paintEvent(QPaintEvent*)
{
    if (mask_.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(1.0);
    painter.drawImage(rect(), composed_);
}

}  // namespace workstation
