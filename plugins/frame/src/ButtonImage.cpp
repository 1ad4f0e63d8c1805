// Bitmap button images with red transparent.
#include <PluginFrame/ButtonImage.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QIcon>
#include <QPixmap>

namespace plugin {

void SetButtonImage(QAbstractButton* button, const QString& file) {
  if (!button) return;
  QPixmap image(file);
  if (image.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
  button->setIcon(QIcon(image));
  button->setIconSize(image.size());
}

}  // namespace plugin
