// The plug-in dialogs' bitmap buttons: an image file put on a button with pure red transparent.
#pragma once

#include <QString>

class QAbstractButton;

namespace plugin {

// Reads `file` from disk (each call, so a replaced file shows) and makes it the button's icon at
// its own size, red pixels left out. A missing or unreadable file leaves the button without an
// image. Nothing happens for a null button.
void SetButtonImage(QAbstractButton* button, const QString& file);

}  // namespace plugin
