// Image files by MIME type: BMP, PNG, JPEG and TIFF through Qt's writers, GIF through giflib
// (Qt reads GIF but cannot write it). Files are written whole or not at all.
#pragma once

#include <platform/ui/Export.h>

#include <QImage>
#include <QString>
#include <QStringList>

class QIODevice;

namespace platform::ui {

// The MIME types the writers take, in the order the encoders are listed:
// "image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png".
PLATFORM_UI_EXPORT QStringList ImageEncoderMimeTypes();

// Saves the image in the format of `mimeType` (exact match with one of the types above). The
// file is replaced only when the whole image was written. False for an unknown type, a null
// image or a write failure.
PLATFORM_UI_EXPORT bool SaveImageFile(const QImage& image, const QString& fileName, const QString& mimeType);

// Writes the image as a GIF (one frame) to the device: exact colours when the image has at most
// 256, otherwise a dithered palette. Transparent pixels become the palette's transparent entry.
PLATFORM_UI_EXPORT bool WriteGif(const QImage& image, QIODevice* device);

}  // namespace platform::ui
