/*
 * Stretches a picture, cut to the rectangle GetBmpRect returns, over the button; a null picture
 * draws nothing. DrawItem is empty, the caption measure is always blank, and the text flag is
 * merely stored.
 */
#include <HolterWidgets/BmpButton.h>

#include <platform/ui/DeviceContext.h>

CBmpButton::CBmpButton(QWidget* parent) : CVelmoraBTN(parent) {}

CBmpButton::~CBmpButton() = default;

void CBmpButton::DrawButton(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& bitmap) {
    if (bitmap.isNull()) return;
    BmpManage().StretchBmp(dc, rect, BmpManage().GetBmpRect(0, bitmap, 0), bitmap);
}

void CBmpButton::SetDrawText(bool drawText) { m_drawText = drawText; }

bool CBmpButton::GetDrawText() const { return m_drawText; }

CSkinButtonBase::CaptionFit CBmpButton::MeasureCaption() const { return {}; }

void CBmpButton::DrawItem(platform::ui::DeviceContext&, const RECT&) {}
