// The bitmap buttons of the plug-in dialogs: their pictures are files in the folder "Images" of
// the product folder, red (255, 0, 0) standing for transparent, read from disk each time (the
// pictures may be replaced while the program runs).
#pragma once

#include <QString>

#include <filesystem>
#include <optional>

class QAbstractButton;
class QLabel;
class QPixmap;

namespace plugin {

// Gives `button` the picture `file` of `folder`'s "Images" as its icon at the picture's own
// size, and no caption. A missing or unreadable file (or no folder) leaves the button as it is,
// caption included; false then.
bool SetButtonImage(QAbstractButton* button, const std::optional<std::filesystem::path>& folder, const char* file);

// Shows the picture `file` of the product folder's "Images" on `button` beside its caption. A
// missing picture or folder leaves the button plain (no icon).
void SetButtonImage(QAbstractButton* button, const QString& product, const char* file);

// Shows the picture file at `path` on `button` beside its caption. A missing or unreadable file
// leaves the button plain (no icon).
void SetButtonImage(QAbstractButton* button, const QString& path);

// A picture of the plug-in (its logo, band or icon) from `folder`'s "Images"; null when missing.
QPixmap PluginPicture(const std::optional<std::filesystem::path>& folder, const char* file);

// Shows the picture `file` of `folder`'s "Images" in the bitmap static `label`: at its own size
// from the left, or stretched over the whole static (a band); a missing picture leaves it empty.
void ShowPicture(QLabel* label, const std::optional<std::filesystem::path>& folder, const char* file, bool stretch);

}  // namespace plugin
