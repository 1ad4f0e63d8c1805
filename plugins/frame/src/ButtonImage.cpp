/*
 * Puts pictures from disk on the plug-ins' buttons and labels. Button pictures go through
 * ButtonImageFromFile, which makes pure red transparent; label pictures go through PluginPicture
 * and keep it. The three SetButtonImage forms differ when no picture loads: the one returning bool
 * leaves the button as it was, the other two take its icon away. A null button or label is
 * ignored.
 */
#include <PluginFrame/ButtonImage.h>

#include <PluginFrame/PluginTexts.h>

#include <QAbstractButton>
#include <QBitmap>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace plugin {

namespace {

// The picture with its red parts made transparent; a null picture when it cannot be read.
QPixmap ButtonImageFromFile(const QString& path)
{
    QPixmap image;
    if (!path.isEmpty()) image.load(path);
    // The mask hides exactly RGB 255, 0, 0; a red of 254, 0, 0 stays visible.
    if (!image.isNull()) image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
    return image;
}

QPixmap ButtonImagePicture(const std::optional<std::filesystem::path>& folder, const char* file)
{
    if (!folder || !file) return {};
    return ButtonImageFromFile(QString::fromStdString((*folder / "Images" / file).string()));
}

void ButtonImageShow(QAbstractButton* button, const QPixmap& image)
{
    button->setIcon(QIcon(image));
    // Without this a larger picture would be scaled down to the style's default icon size.
    button->setIconSize(image.size());
}

void ButtonImageShowOrClear(QAbstractButton* button, const QPixmap& image)
{
    if (image.isNull()) {
        button->setIcon(QIcon());
        return;
    }
    ButtonImageShow(button, image);
}

}  // namespace

bool SetButtonImage(QAbstractButton* button, const std::optional<std::filesystem::path>& folder, const char* file)
{
    if (!button) return false;
    const QPixmap image = ButtonImagePicture(folder, file);
    if (image.isNull()) return false;
    ButtonImageShow(button, image);
    // The text goes once the picture is loaded, so a button without one keeps its caption.
    button->setText({});
    return true;
}

void SetButtonImage(QAbstractButton* button, const QString& product, const char* file)
{
    if (!button) return;
    ButtonImageShowOrClear(button, ButtonImagePicture(ProductFolder(product), file));
}

void SetButtonImage(QAbstractButton* button, const QString& path)
{
    if (!button) return;
    ButtonImageShowOrClear(button, ButtonImageFromFile(path));
}

QPixmap PluginPicture(const std::optional<std::filesystem::path>& folder, const char* file)
{
    QPixmap picture;
    if (folder && file) picture.load(QString::fromStdString((*folder / "Images" / file).string()));
    return picture;
}

void ShowPicture(QLabel* label, const std::optional<std::filesystem::path>& folder, const char* file, bool stretch)
{
    if (!label) return;
    label->setScaledContents(stretch);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(PluginPicture(folder, file));
}

}  // namespace plugin
