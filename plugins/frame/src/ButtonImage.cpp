#include <PluginFrame/ButtonImage.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QIcon>
#include <QPixmap>

namespace plugin {

bool SetButtonImage(QAbstractButton* button, const std::optional<std::filesystem::path>& folder, const char* file) {
  if (!button || !folder || !file) return false;
  // Read from disk each time, as the pictures may be replaced while the program runs.
  QPixmap image(QString::fromStdString((*folder / "Images" / file).string()));
  if (image.isNull()) return false;
  image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
  button->setIcon(QIcon(image));
  button->setIconSize(image.size());
  button->setText({});
  return true;
}

}  // namespace plugin
