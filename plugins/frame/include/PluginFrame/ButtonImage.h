// The bitmap buttons of the plug-in dialogs: their pictures are files in the folder "Images" of
// the product folder, red (255, 0, 0) standing for transparent.
#pragma once

#include <filesystem>
#include <optional>

class QAbstractButton;

namespace plugin {

// Gives `button` the picture `file` of the product folder's "Images" as its icon at the
// picture's own size, and no caption. A missing or unreadable file (or no folder) leaves the
// button as it is, caption included; false then.
bool SetButtonImage(QAbstractButton* button, const std::optional<std::filesystem::path>& folder, const char* file);

}  // namespace plugin
