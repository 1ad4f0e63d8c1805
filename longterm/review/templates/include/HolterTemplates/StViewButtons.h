// The standard push button of the ST views of both builds: style 2, caps (4, 4), a 10-point
// weight-600 caption in the module's face and the four state pictures "button_0.bmp" ...
// "button_3.bmp".
#pragma once

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>

namespace st_views {

inline void SkinStandardButton(CVelmoraBTN* button, unsigned textId)
{
    if (button == nullptr)
        return;
    button->SetStyle(2);
    button->SetBmpFormat(4, 4);
    button->SetFontSize(10, 600, holterwidgets::ReviewFace());
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
    button->SetText(holter_ui::Text(textId));
}

}  // namespace st_views
