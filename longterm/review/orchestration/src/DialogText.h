// What the analysis dialogs of the module share: language texts as QString and the skinned
// look of their push buttons.
#pragma once

#include <QString>

class CVelmoraBTN;
class QWidget;

namespace holter_view {

// The language text of `id` ("" when the language has none).
QString Text(unsigned id);
// Style 2, caps 4 and 4, "微软雅黑" 10 points weight 600, the states of "button_%d.bmp"; the
// caption when one is given (a null text keeps the button's own).
void SkinButton(CVelmoraBTN* button, const QString& caption = QString());

// Gives a page whose template was loaded into it the template's own size (a page made by
// code starts without one).
void SizeToTemplate(QWidget* page, unsigned templateId);

}  // namespace holter_view
