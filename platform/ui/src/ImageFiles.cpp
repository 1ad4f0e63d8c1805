// Image writers by MIME type; GIF through giflib.
#include <platform/ui/ImageFiles.h>

#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace platform::ui {

// Each type here needs a row in kFormats in SaveImageFile, which returns false for a type it does
// not find there.
QStringList ImageEncoderMimeTypes() {
  return {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};
}

namespace {

// giflib calls this for its output, with UserData set to the pointer given to EGifOpen. That
// pointer must be a QIODevice*, as the cast from void* is unchecked. A failed write gives -1,
// which differs from length.
int WriteToDevice(GifFileType* gif, const GifByteType* data, int length) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  return int(device->write(reinterpret_cast<const char*>(data), length));
}

// Closes the encoder on the early returns of WriteGif. EGifCloseFile also frees the GifFileType,
// so a path that closes it itself must set gif to null first.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    if (gif) {
      int error = 0;
      EGifCloseFile(gif, &error);
    }
  }
};

}  // namespace

bool WriteGif(const QImage& source, QIODevice* device) {
  // GIF stores width and height in 16 bits, hence the limit of 65535.
  if (source.isNull() || !device || source.width() > 0xFFFF || source.height() > 0xFFFF) return false;
  const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
  const int w = argb.width(), h = argb.height();

  // Exact palette when the picture has few colours (ECG pages do); else Qt's dithered palette.
  std::vector<QRgb> palette;
  std::vector<uint8_t> indexes(size_t(w) * size_t(h));
  int transparent = -1;
  QHash<QRgb, int> lookup;
  bool exact = true;
  for (int y = 0; y < h && exact; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c = line[x];
      // Opaque colours get alpha 255, so black becomes 0xFF000000 and stays apart from the
      // transparent entry 0.
      if (qAlpha(c) < 128) c = 0;  // one transparent entry for every transparent pixel
      else c |= 0xFF000000u;
      auto it = lookup.constFind(c);
      int index;
      if (it == lookup.constEnd()) {
        // A 257th colour does not fit an 8-bit index. The break leaves only the row; the cleared
        // flag ends the outer loop.
        if (palette.size() == 256) {
          exact = false;
          break;
        }
        index = int(palette.size());
        palette.push_back(c);
        lookup.insert(c, index);
        if (c == 0) transparent = index;
      } else {
        index = *it;
      }
      indexes[size_t(y) * size_t(w) + size_t(x)] = uint8_t(index);
    }
  }
  // The fallback replaces the palette and every index, so nothing of the abandoned exact pass
  // remains. Rows are copied one by one because QImage pads its scan lines to 4 bytes.
  if (!exact) {
    const QImage indexed = argb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> table = indexed.colorTable();
    palette.assign(table.begin(), table.end());
    transparent = -1;
    for (size_t i = 0; i < palette.size(); ++i)
      if (qAlpha(palette[i]) < 128) {
        transparent = int(i);
        break;
      }
    for (int y = 0; y < h; ++y)
      std::memcpy(&indexes[size_t(y) * size_t(w)], indexed.constScanLine(y), size_t(w));
  }
  if (palette.empty()) palette.push_back(0xFF000000u);
  // giflib takes only colour maps whose size is a power of two. Five colours give bits = 3 and a
  // map of 8, with the three spare entries left black; a single colour still gets a map of 2.
  int bits = 1;
  while ((1 << bits) < int(palette.size())) ++bits;
  std::vector<GifColorType> colours(size_t(1) << bits);
  for (size_t i = 0; i < palette.size(); ++i) {
    colours[i].Red = GifByteType(qRed(palette[i]));
    colours[i].Green = GifByteType(qGreen(palette[i]));
    colours[i].Blue = GifByteType(qBlue(palette[i]));
  }

  int error = 0;
  GifCloser closer{EGifOpen(device, WriteToDevice, &error)};
  if (!closer.gif) return false;
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
  if (!map) return false;
  EGifSetGifVersion(closer.gif, true);  // 89a, as the usual encoders write
  // The result is kept so that the map is freed on success and failure alike; giflib holds its own
  // copy.
  const bool header = EGifPutScreenDesc(closer.gif, w, h, bits, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!header) return false;
  // The graphics control extension applies to the image that follows it, so it must precede the
  // image descriptor.
  if (transparent >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t len = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(closer.gif, GRAPHICS_EXT_FUNC_CODE, int(len), extension) != GIF_OK) return false;
  }
  if (EGifPutImageDesc(closer.gif, 0, 0, w, h, false, nullptr) != GIF_OK) return false;
  for (int y = 0; y < h; ++y)
    if (EGifPutLine(closer.gif, &indexes[size_t(y) * size_t(w)], w) != GIF_OK) return false;
  // Closing writes the GIF trailer and can fail, so its result decides success. The guard is
  // disarmed first to prevent a second close.
  GifFileType* gif = closer.gif;
  closer.gif = nullptr;
  return EGifCloseFile(gif, &error) == GIF_OK;
}

bool SaveImageFile(const QImage& image, const QString& fileName, const QString& mimeType) {
  static const struct {
    const char* mime;
    const char* format;
  } kFormats[] = {{"image/bmp", "bmp"}, {"image/jpeg", "jpeg"}, {"image/gif", "gif"},
                  {"image/tiff", "tiff"}, {"image/png", "png"}};
  const char* format = nullptr;
  for (const auto& f : kFormats)
    if (mimeType == QLatin1String(f.mime)) format = f.format;
  if (!format || image.isNull() || fileName.isEmpty()) return false;
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed encoding
  // leaves an existing file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  bool ok;
  if (std::strcmp(format, "gif") == 0) {
    ok = WriteGif(image, &file);
  } else {
    QImageWriter writer(&file, format);
    // JPEG and BMP have no alpha: flatten transparency onto white rather than black.
    QImage out = image;
    if ((std::strcmp(format, "jpeg") == 0 || std::strcmp(format, "bmp") == 0) && image.hasAlphaChannel()) {
      out = QImage(image.size(), QImage::Format_RGB32);
      // A new QImage has a default resolution; copying the source's keeps the stated physical
      // size.
      out.setDotsPerMeterX(image.dotsPerMeterX());
      out.setDotsPerMeterY(image.dotsPerMeterY());
      out.fill(Qt::white);
      // The painter's scope ends before the writer reads the image.
      QPainter p(&out);
      p.drawImage(0, 0, image);
    }
    ok = writer.write(out);
  }
  if (!ok) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace platform::ui
