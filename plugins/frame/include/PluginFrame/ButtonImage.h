// The plug-in dialogs' button pictures: bitmap files of the product folder's "Images" folder.
#pragma once

#include <QString>

class QAbstractButton;

namespace plugin {

// Shows the image file `file` of the product folder's "Images" folder on `button`, red
// (255, 0, 0) transparent, read from disk each time. A missing image or folder leaves the button
// plain (no icon).
void SetButtonImage(QAbstractButton* button, const QString& product, const char* file);

}  // namespace plugin
