#include <PluginFrame/ButtonImage.h>

#include <PluginFrame/PluginTexts.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QIcon>
#include <QPixmap>

namespace plugin {

void SetButtonImage(QAbstractButton* button, const QString& product, const char* file) {
  if (!button) return;
  const std::optional<std::filesystem::path> folder = ProductFolder(product);
  QPixmap image;
  if (folder) image.load(QString::fromStdString((*folder / "Images" / file).string()));
  if (image.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
  button->setIcon(QIcon(image));
  button->setIconSize(image.size());
}

}  // namespace plugin
