// Library entry (GetGdiPlus), the IGdiPlus object and the painter IGraphics with its image and
// primitive operations.
#include "Animate.h"
#include "DrawBase.h"
#include "Resources.h"

#include <IGdiPlus.h>
#include <IGraphics.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/ImageFiles.h>

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QSaveFile>

#include <cmath>
#include <new>

namespace ecgcanvas {
namespace {

using platform::ui::ColorFromColorref;


// Implements the factory that the library hands out and the painter that the factory creates. A
// caller gets the factory from GetGdiPlus, asks it for a painter on a device context or on a
// bitmap, draws, and ends both objects with Release. The painter's simple primitives open a Paint
// for the duration of one call and draw directly, while grid, traces, marks and layout are passed
// on to its two drawing bases. Resource images come from the loader shared with the factory.
// Return values differ from method to method, so 0 does not have one common meaning.
QRectF RectF(const RECT& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Colour key: returns a copy in which pixels inside the inclusive range become fully transparent.
// The alpha of both bounds is ignored, and source stays unchanged.
QImage KeyRange(const QImage& source, QRgb from, QRgb to) {
    // This format makes a scan line an array of 32-bit QRgb values, which the cast below relies
    // on.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // The three channels are tested separately. With the range 0xD3D3D3 to 0xFFFFFF the
            // grey 0xE0E0E0 is cleared, but yellow 0xFFFF00 stays because its blue is below 0xD3.
            if (qRed(c) >= qRed(from) && qRed(c) <= qRed(to) && qGreen(c) >= qGreen(from) &&
                qGreen(c) <= qGreen(to) && qBlue(c) >= qBlue(from) && qBlue(c) <= qBlue(to))
                line[x] = 0;
        }
    }
    return image;
}

}  // namespace

// Instances are created on the heap through OnDc or OnBitmap; the private constructor and
// destructor rule out stack objects and a plain delete from outside.
class CGraphics final : public IGraphics, public CDrawCoordinate, public CDrawWave {
public:
    static CGraphics* OnDc(platform::ui::DeviceContext* dc) {
        // A failed allocation gives null here instead of an exception, and the factory methods
        // pass that null on to their caller.
        auto* g = new (std::nothrow) CGraphics;
        if (g) g->InitOnDc(dc);
        return g;
    }
    static CGraphics* OnBitmap(const QImage& bitmap, int dpi) {
        auto* g = new (std::nothrow) CGraphics;
        if (g) g->InitOnBitmap(bitmap, dpi);
        return g;
    }

    // The pointer is dead after this call, so it has to be the caller's last use of the object.
    void Release() override { delete this; }

    // There is no early return when the Paint cannot be opened: TextInRect then gets a null
    // painter and decides the result itself.
    int DrawText(RECT rect, const char16_t* text, const SFontSpec* font, uint32_t format, COLORREF colour,
                 RECT* measured) override {
        Paint p(*this);
        return TextInRect(p ? &*p : nullptr, rect, text, font, format, colour, measured);
    }

    // Mode 1 runs from top to bottom, 2 from the top left to the bottom right corner, 3 from the
    // top right to the bottom left, and other values from left to right.
    int FillGradient(RECT rect, COLORREF from, COLORREF to, int mode) override {
        Paint p(*this);
        if (!p) return 0;
        const QRectF r = RectF(rect);
        QLinearGradient g;
        switch (mode) {
            case 1: g = QLinearGradient(r.topLeft(), r.bottomLeft()); break;
            case 2: g = QLinearGradient(r.topLeft(), r.bottomRight()); break;
            case 3: g = QLinearGradient(r.topRight(), r.bottomLeft()); break;
            default: g = QLinearGradient(r.topLeft(), r.topRight()); break;
        }
        g.setColorAt(0, ColorFromColorref(from));
        g.setColorAt(1, ColorFromColorref(to));
        g.setSpread(QGradient::RepeatSpread);
        p->fillRect(r, g);
        return kCanvasDone;
    }

    // Without a type the whole bitmap is tiled over rect. With one, the image is cut into a left
    // cap, one middle column repeated across the free width, and a right cap. The result then is
    // the vertical offset y, zero or negative, and not a status code; a missing image gives 1.
    int DrawResourceImageSliced(RECT rect, int id, const char* module, const char* type, int cap) override {
        const QImage image = LoadResourceBitmap(id, type, module);
        if (image.isNull()) return 1;
        Paint p(*this);
        if (!p) return 0;
        if (!type) {
            p->fillRect(RectF(rect), QBrush(image));
            return kCanvasDone;
        }
        const int ih = image.height();
        const int width = rect.right - rect.left;
        int y = (rect.bottom - rect.top - ih) / 2;
        // An image taller than the rectangle is moved up by half the excess: 30 rows in a height
        // of 20 give y = -5. A smaller image would give a positive y, which is cut to 0.
        if (y > 0) y = 0;
        // Both caps and the middle column have to fit into the image: a width of 21 allows caps up
        // to 10, a width of 20 up to 9. A negative cap becomes 0.
        cap = std::clamp(cap, 0, std::max(0, (image.width() - 1) / 2));
        p->translate(rect.left, y);
        if (cap > 0) p->fillRect(QRect(0, 0, cap, ih), QBrush(image.copy(0, 0, cap, ih)));
        if (width - 2 * cap > 0) {
            // The saved state keeps the brush origin set for the middle from shifting the pattern
            // of the right cap.
            p->save();
            p->setBrushOrigin(cap, 0);
            p->fillRect(QRect(cap, 0, width - 2 * cap, ih), QBrush(image.copy(cap, 0, 1, ih)));
            p->restore();
        }
        p->translate(width - cap, 0);
        // The right cap starts just after the middle column. In an image 21 wide with cap 10 the
        // parts are columns 0 to 9, column 10 and columns 11 to 20.
        if (cap > 0) p->fillRect(QRect(0, 0, cap, ih), QBrush(image.copy(cap + 1, 0, cap, ih)));
        return y;
    }

    // A filled rectangle covers all of rect. The outline is one unit smaller each way, so that a
    // thin pen draws on the last column and row inside rect and not just beyond them. The alpha
    // applies to both forms.
    int DrawRect(RECT rect, COLORREF colour, float penWidth, int fill, int alpha) override {
        Paint p(*this);
        if (!p) return 0;
        const QColor c = ColorFromColorref(colour, alpha);
        if (fill) {
            p->fillRect(RectF(rect), c);
        } else {
            QPen pen(c, double(penWidth));
            // Qt joins lines with a bevel by default, which would cut the corners of a wide frame.
            pen.setJoinStyle(Qt::MiterJoin);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1));
        }
        return kCanvasDone;
    }

    int DrawLineI(int x1, int y1, int x2, int y2, COLORREF colour, float width) override {
        Paint p(*this);
        if (!p) return 0;
        QPen pen(ColorFromColorref(colour), double(width));
        // Qt's default square cap would lengthen the line by half its width at both ends; a flat
        // cap stops at the given points.
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
        return kCanvasDone;
    }

    int DrawValueCurve(RECT rect, int zeroY, const int16_t* values, int count, int n, int maximum, int minimum) override {
        return ValueCurve(rect, zeroY, values, count, n, maximum, minimum);
    }

    // Scales the source part of the image to target. The result is 0 whether or not something was
    // drawn, so it does not tell a missing resource from success.
    int DrawResourceImage(RECT target, RECT source, int id, const char* module, const char* type) override {
        const QImage image = LoadResourceBitmap(id, type, module);
        if (image.isNull()) return 0;
        Paint p(*this);
        if (p) p->drawImage(RectF(target), image, RectF(source));
        return 0;
    }

    int DrawImageFileKeyed(const char* fileName, RECT target) override {
        if (!fileName) return Refuse("DrawImageFileKeyed", kCanvasRefused, "no file name");
        QImage image(QString::fromUtf8(fileName));
        if (image.isNull() || image.width() == 0 || image.height() == 0)
            return Refuse("DrawImageFileKeyed", kCanvasRefused, "the image cannot be loaded");
        Paint p(*this);
        // Both ends of the range are the same, so just pure white turns transparent and a near
        // white such as 0xFEFEFE stays.
        if (p) p->drawImage(RectF(target), KeyRange(image, 0xFFFFFFFF, 0xFFFFFFFF));
        return 0;
    }

    // Copies the painter's own bitmap to another context, scaled to target. A painter without a
    // bitmap has nothing to copy and is refused.
    int StretchToDC(platform::ui::DeviceContext* dc, RECT target, int flatten) override {
        if (!bitmap_) return Refuse("StretchToDC", kCanvasRefused, "the painter owns no bitmap");
        if (!dc || !dc->IsValid()) return Refuse("StretchToDC", kCanvasRefused, "no usable device context");
        // QImage shares its pixels until one side is written. The flattened version goes into a
        // separate image, so the painter's bitmap keeps its transparency.
        QImage image = *bitmap_;
        if (flatten) {
            // Blending over opaque white makes transparent areas white; without this step the
            // target's earlier content shows through them.
            QImage white(image.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            QPainter wp(&white);
            wp.drawImage(0, 0, image);
            wp.end();
            image = white;
        }
        QPainter* p = dc->Painter();
        p->save();
        // The target rectangle is meant without the world transform that the context may carry.
        // The restore below brings back that transform together with the previous render hints.
        p->setWorldTransform(QTransform());
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(RectF(target), image);
        p->restore();
        return kCanvasDone;
    }

    // Draws the image unscaled if it fits, centred vertically. The low two bits of alignment place
    // it horizontally: 1 centres, 2 sets it right, 0 and 3 left.
    int DrawResourceImageAttr(RECT rect, int id, uint32_t alignment, const char* module, const char* type,
                              int keyed) override {
        const QImage image = LoadResourceBitmap(id, type, module);
        if (image.isNull()) return 0;
        Paint p(*this);
        if (!p) return 0;
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        const int w = std::min(width, image.width()), h = std::min(height, image.height());
        int x = rect.left;
        if ((alignment & 3) == 1) x = rect.left + (width - w) / 2;
        else if ((alignment & 3) == 2) x = rect.right - w;
        const int y = rect.top + (height - h) / 2;
        // The two branches treat an image larger than rect differently. With 40 columns in a width
        // of 30, the keyed branch shows the first 30 columns, while the other squeezes all 40 into
        // 30.
        if (keyed) {
            p->drawImage(QPoint(x, y), KeyRange(image.copy(0, 0, w, h), 0xFFD3D3D3, 0xFFFFFFFF));
        } else {
            p->drawImage(QRectF(x, y, w, h), image);
        }
        return 0;
    }

    int DrawImageAt(POINT at, IAnimate* animation) override {
        // The cast gives null both for a null pointer and for an IAnimate of another class, so one
        // test refuses both.
        auto* a = dynamic_cast<CGDIAnimate*>(animation);
        if (!a || !a->CurrentFrame()) return Refuse("DrawImageAt", kCanvasRefused, "no animation or no image in it");
        Paint p(*this);
        if (p) p->drawImage(QPoint(at.x, at.y), *a->CurrentFrame());
        return kCanvasDone;
    }

    int DrawChartAxes(RECT* plot, const std::vector<std::u16string>* titles, const std::vector<std::u16string>* xLabels,
                      const std::vector<std::u16string>* yLabels, const SFontSpec* titleFont,
                      const SFontSpec* labelFont) override {
        return ChartAxes(plot, titles, xLabels, yLabels, titleFont, labelFont);
    }

    int DrawPaperGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor, int minorStyle, int majorWidth,
                      COLORREF majorColour, int squareSize) override {
        return PaperGrid(rect, minorWidth, minorColour, dottedMajor, minorStyle, majorWidth, majorColour, squareSize);
    }

    // The unnamed last argument is ignored. Chest gain is not halved here; DrawLeadTracesEx leaves
    // that choice to its caller.
    int DrawLeadTraces(SLeadCell* cells, int count, const SWaveStyle* style, int rate, int unitsPerMv, int startOffset,
                       int) override {
        return Traces(cells, count, style, rate, unitsPerMv, startOffset, false);
    }

    int DrawLeadTracesEx(SLeadCell* cells, int count, const SWaveStyle* style, int rate, int unitsPerMv,
                         int startOffset, int, int halveChestGain) override {
        return Traces(cells, count, style, rate, unitsPerMv, startOffset, halveChestGain != 0);
    }

    int PixelToValue(float pixels, int rate, float speed, int withMargin) override {
        return PixelToValueImpl(pixels, rate, speed, withMargin);
    }
    // With s_ = 1 and factor 2, 100 units give 100 / 20 = 5. A zero scale or factor yields 0 and
    // not a division by zero.
    float PixelsToMillimetres(int pixels, float factor) override {
        const float d = 10.0f * s_ * factor;
        return d != 0 ? float(pixels) / d : 0.0f;
    }
    float ValueToPixels(int samples, int rate, float speed) override { return ValueToPixelsImpl(samples, rate, speed); }

    uint32_t DrawWave(SLeadCell* cells, int code, float speed, int rate, float gain, int unitsPerMv,
                      int cabreraOrTotal, int fixedHeight, uint32_t pageWord, int startOffset) override {
        return LayoutWave(cells, LookupLayout(code), code, speed, rate, gain, unitsPerMv, cabreraOrTotal, fixedHeight,
                          pageWord, startOffset);
    }

    uint32_t DrawWaveEx(SLeadCell* cells, int code, float speed, int rate, float gain, int unitsPerMv,
                        int cabreraOrTotal, int fixedHeight, uint32_t pageWord, int startOffset,
                        int leadCountOverride) override {
        LayoutEntry entry = LookupLayoutEx(code);
        // A non-zero override replaces the table row by one column with that many rows and cells.
        // The code still goes to LayoutWave, where it selects the first lead and the special case
        // 128.
        if (leadCountOverride != 0) entry = LayoutEntry{1, leadCountOverride, 0, leadCountOverride, false};
        return LayoutWave(cells, entry, code, speed, rate, gain, unitsPerMv, cabreraOrTotal, fixedHeight, pageWord,
                          startOffset);
    }

    int MapLayoutIndex(int index, int forward) override { return MapLayoutIndexStatic(index, forward != 0); }

    int LayoutLeadCells(SLeadCell* cells, int rows, int columns, int leadCells, int rhythm, RECT area,
                        uint8_t even) override {
        return SpreadCells(cells, rows, columns, leadCells, rhythm, area, even);
    }

    int PagesForLength(int total, float width, int code, float speed, int rate) override {
        return PagesFor(total, width, code, speed, rate);
    }

    // LayoutWave holds the same code lists for its first lead. Both have to change together, or
    // the lead reported here no longer matches the one in the first cell.
    int FirstLeadOfLayout(int code) override {
        if (code == 7 || code == 23 || code == 39 || code == 71) return 6;
        if (code == 20 || code == 34 || code == 66) return 12;
        return 0;
    }

    int DrawRuler(RECT area, int start, int count, float speed, int rate, const SFontSpec* font, COLORREF colour,
                  const char16_t* unit) override {
        return Ruler(area, start, count, speed, rate, font, colour, unit);
    }
    int DrawBarcode(POINT origin, const char* modules) override { return Barcode(origin, modules); }
    int DrawBeatMarks(SLeadCell* cell, int startOffset, float mmPerSample, float mmPerUnit, float half,
                      const int32_t* positions, int count) override {
        return BeatMarks(cell, startOffset, mmPerSample, mmPerUnit, half, positions, count);
    }
    int DrawQrsMark(float x0, float yc, float mmPerPos, float half, const SFontSpec* font, const COLORREF* colours,
                    const int32_t* positions, int count) override {
        return QrsMark(x0, yc, mmPerPos, half, font, colours, 1, positions, count, true);
    }
    int DrawBeatRateMarks(SLeadCell* cell, int startOffset, float mmPerPos, const int32_t* positions, int count,
                          int selected, const SFontSpec* font, COLORREF textColour) override {
        return BeatRateMarks(cell, startOffset, mmPerPos, positions, count, selected, font, textColour);
    }
    // Shares QrsMark with DrawQrsMark, but without a font and with one colour. That colour is the
    // address of a parameter, so it is valid only while this call runs.
    int DrawCaliperLine(float x0, float yc, float mmPerPos, float half, int, COLORREF colour, const int32_t* positions,
                        int count) override {
        return QrsMark(x0, yc, mmPerPos, half, nullptr, &colour, 0, positions, count, false);
    }

private:
    CGraphics() = default;
    ~CGraphics() override = default;
};

// The factory passes no pointer to itself to the painters and animations it creates, and it keeps
// no list of them, so they have to be released separately.
class CGdiPlus final : public IGdiPlus {
public:
    void Release() override { delete this; }

    // The application object must exist first, and it must be a QGuiApplication or derived from
    // it: a plain QCoreApplication fails the cast just as a null instance does.
    int Startup() override {
        token_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (!token_) return Refuse("Startup", kCanvasNotInitialised, "no application object");
        return kCanvasDone;
    }

    int Shutdown() override {
        token_ = false;
        return kCanvasDone;
    }

    // The target is written on success alone; after a refusal it still holds its earlier image.
    int LoadResourceHBitmap(const char* type, int id, QImage* target, const char* module) override {
        const QImage image = LoadResourceBitmap(id, type, module);
        if (!target) return Refuse("LoadResourceHBitmap", kCanvasRefused, "no target");
        if (image.isNull()) return Refuse("LoadResourceHBitmap", kCanvasRefused, "the resource cannot be loaded");
        // The result has no alpha channel, so the image is blended over black and its transparent
        // parts come out black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
        p.end();
        *target = opaque;
        return kCanvasDone;
    }

    // Returns 1 when the file exists afterwards and 0 otherwise. An existing file is left as it
    // is, even if its content differs from the resource.
    int SaveResourceToFile(const char* type, int id, const char* filePath, const char* module) override {
        if (!filePath || !filePath[0]) return 0;
        const QString path = QString::fromUtf8(filePath);
        if (QFile::exists(path)) return 1;
        const QByteArray bytes = LoadResourceBytes(type, id, module);
        if (bytes.isEmpty()) return 0;
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or
        // short write leaves no partial file under path.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return 0;
        }
        return file.commit() ? 1 : 0;
    }

    // The context serves just for its horizontal resolution; without one, the image's own logical
    // resolution is used.
    IGraphics* CreateGraphicsOnHBitmap(const QImage& bitmap, platform::ui::DeviceContext* dc) override {
        if (bitmap.isNull()) return nullptr;
        const int dpi = dc ? dc->GetDeviceCaps(platform::ui::LOGPIXELSX) : bitmap.logicalDpiX();
        return CGraphics::OnBitmap(bitmap, dpi);
    }

    IGraphics* CreateGraphicsOnDC(platform::ui::DeviceContext* dc) override {
        if (!dc || !dc->IsValid()) return nullptr;
        return CGraphics::OnDc(dc);
    }

    IGraphics* CreateGraphicsOnNewBitmap(const RECT& rect, platform::ui::DeviceContext* dc) override {
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        if (w <= 0 || h <= 0) return nullptr;
        QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
        if (bitmap.isNull()) return nullptr;
        // A new QImage has uninitialised pixels, so it has to be cleared before the first drawing.
        bitmap.fill(Qt::transparent);
        return CGraphics::OnBitmap(bitmap, dc ? dc->GetDeviceCaps(platform::ui::LOGPIXELSX) : 96);
    }

    IAnimate* CreateAnimate() override { return new (std::nothrow) CGDIAnimate; }

    // Appends without clearing the vector and returns the number added, which is less than its
    // size if it already held entries.
    int GetEncoderMimeTypes(std::vector<std::string>* types) override {
        if (!types) return Refuse("GetEncoderMimeTypes", kCanvasRefused, "no array");
        const QStringList mimes = platform::ui::ImageEncoderMimeTypes();
        for (const QString& m : mimes) types->push_back(m.toStdString());
        return int(mimes.size());
    }

    int SaveHBitmapToFile(const QImage& bitmap, const char* mimeType, const char* fileName) override {
        if (!mimeType || !fileName) return Refuse("SaveHBitmapToFile", kCanvasRefused, "no MIME type or no file name");
        const QString mime = QString::fromUtf8(mimeType);
        // The comparison is case sensitive, so the type has to be spelt as GetEncoderMimeTypes
        // lists it.
        if (!platform::ui::ImageEncoderMimeTypes().contains(mime))
            return Refuse("SaveHBitmapToFile", kCanvasRefused, "no encoder of that MIME type");
        if (!platform::ui::SaveImageFile(bitmap, QString::fromUtf8(fileName), mime))
            return Refuse("SaveHBitmapToFile", kCanvasRefused, "the file cannot be written");
        return kCanvasDone;
    }

    // The result is 0 in every case. Failure shows as a width and height of 0, and either output
    // pointer may be null.
    int GetImageFileSize(const char* fileName, int* width, int* height) override {
        QSize size;
        if (fileName) {
            QImageReader reader(QString::fromUtf8(fileName));
            // The reader can often tell the size without decoding. If the format does not offer
            // that, the size is invalid and the whole image is read instead.
            size = reader.size();
            if (!size.isValid()) {
                const QImage image = reader.read();
                size = image.isNull() ? QSize(0, 0) : image.size();
            }
        }
        if (width) *width = size.isValid() ? size.width() : 0;
        if (height) *height = size.isValid() ? size.height() : 0;
        return 0;
    }

private:
    ~CGdiPlus() override = default;
    bool token_ = false;
};

}  // namespace ecgcanvas

// The caller owns the object and ends it with Release. The nothrow new covers a failed allocation
// and the catch a throwing constructor, so both reach the caller as null.
IGdiPlus* GetGdiPlus() {
    try {
        return new (std::nothrow) ecgcanvas::CGdiPlus;
    } catch (...) {
        return nullptr;
    }
}
