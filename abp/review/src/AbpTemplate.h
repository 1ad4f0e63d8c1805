// What the module's dialogs share about their templates (layouts ":/layout/<template id>.ui").
#pragma once

class QWidget;

namespace abpreview {

// Registers the control classes the module's layouts name (the long-term widgets and CXPGroupBox).
void RegisterAbpTemplateClasses();
// Gives every control of a loaded layout that carries a "textId" property its text from the
// module's string table (buttons, labels, check boxes, group boxes).
void ApplyTemplateTexts(QWidget* root);

}  // namespace abpreview
