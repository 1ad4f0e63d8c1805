// The masked image ("imageMask"): a skin cut to the shape of a mask picture, such as the round
// user picture of the login window. One channel of the mask is the opacity of the result.
//
// Layout attributes: mask (an image resource name with an optional channel suffix ".r", ".g",
// ".b" or ".a"; none means red) and skin (a skin name, composed as soon as a mask exists).
#pragma once

#include <platform/ui/Layout.h>

#include <QImage>
#include <QWidget>

namespace workstation {

class SImageMaskWnd : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    enum Channel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

    explicit SImageMaskWnd(QWidget* parent = nullptr);
    ~SImageMaskWnd() override;

    bool SetAttribute(const QString& name, const QString& value) override;

    // Loads the mask; false (nothing changes) when the picture cannot be loaded.
    bool SetMask(const QString& maskName);
    void SetSkin(const QString& skinName);

    int MaskChannel() const { return channel_; }
    const QImage& Mask() const { return mask_; }
    const QImage& Composed() const { return composed_; }  // premultiplied ARGB, the mask's size

    // Cuts `drawn` (already the mask's size) by the mask's channel: a fully opaque pixel or one
    // whose mask byte m is 0 gets colour × m >> 8 and alpha m; other pixels stay as drawn.
    static void ApplyMask(QImage& drawn, const QImage& mask, int channel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Compose();

    QString skinName_;
    QImage mask_;
    QImage composed_;
    int channel_ = kRed;
};

}  // namespace workstation
