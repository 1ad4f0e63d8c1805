// What the analysis dialogs of the module share: language texts as QString and the skinned
// look of their push buttons.
#pragma once

#include <HolterWidgets/UiText.h>

#include <QString>

class CVelmoraBTN;
class QWidget;

namespace holter_view {

// Language texts, and the built-in texts for what the language files have no id for.
using holter_ui::Text;
using holter_ui::BuiltInText;
// The report page could not store the conclusion: the case's data file names no day 1 to 3.
QString ConclusionDayMissingText();
// A template or term file could not be written.
QString FileNotWrittenText();
// Style 2, caps 4 and 4, "微软雅黑" 10 points weight 600, the states of "button_%d.bmp"; the
// caption when one is given (a null text keeps the button's own).
void SkinButton(CVelmoraBTN* button, const QString& caption = QString());

// Gives a page whose template was loaded into it the template's own size (a page made by
// code starts without one).
void SizeToTemplate(QWidget* page, unsigned templateId);

}  // namespace holter_view
