// What the summary pages share: the look of their page and command buttons, and the proportional
// placing of a control rectangle for a new page size.
#pragma once

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>

#include <QRect>
#include <QString>

namespace summarypage {

// The four state bitmaps "button_%d.bmp" (d = state), or the selected look in every state; a
// bitmap that does not load leaves that state as it was.
inline void SetButtonBitmaps(CVelmoraBTN& button, bool selected)
{
    for (int state = 0; state < 4; ++state) {
        const QImage bitmap = button.BmpManage().GetBmp(QStringLiteral("button_%1.bmp").arg(selected ? 2 : state));
        button.SetOneBmp(state, bitmap, VELMORA_BMP_BACKGROUND);
    }
}

// Caption-only button with 4-pixel caps, 10-point bold caption and the page button bitmaps.
inline void StyleButton(CVelmoraBTN& button, const QString& caption)
{
    button.SetBmpFormat(4, 4);
    button.SetStyle(2);
    button.SetFontSize(10, 600, holterwidgets::ReviewFace());
    SetButtonBitmaps(button, false);
    button.SetText(caption);
}

// Each edge scaled from the reference size w × h to cx × cy in integer arithmetic.
inline QRect ScaleRect(const QRect& r, int cx, int cy, int w, int h)
{
    const int left = r.left() * cx / w;
    const int top = r.top() * cy / h;
    const int right = (r.right() + 1) * cx / w;
    const int bottom = (r.bottom() + 1) * cy / h;
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace summarypage
