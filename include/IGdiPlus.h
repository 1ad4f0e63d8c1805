// Entry of the graphics library EcgCanvas: GetGdiPlus makes the IGdiPlus object, which starts
// and stops the drawing back end, turns image resources of modules into bitmaps or files, saves
// bitmaps through the image encoders, reads image sizes and makes painters (IGraphics) and
// animated images (IAnimate).
//
// Platform forms: a "Windows bitmap" is a QImage, a device context is the window kit's
// platform::ui::DeviceContext (it paints on a widget, an image, a printer or a PDF page). File
// names, module names and resource types are UTF-8. An image resource (type, id) of module M is
// the Qt resource ":/M/type/id" (module name without directory or ".dll"/".so" ending, type
// "BITMAP" for a null type, M "program" for a null module name), or the file
// "<program folder>/res/M/type/id" beside the program; what a loaded library registered with
// Qt's resource system is what "a module already loaded in the process" offers.
//
// Objects are destroyed through their Release; no operation throws.
#pragma once

#include <QuentaExport.h>

#include <cstdint>
#include <string>
#include <vector>

class QImage;
class IGraphics;
namespace platform::ui {
class DeviceContext;
}

struct RECT;

// Results of the EcgCanvas entries that report success or refusal (the integers they return).
// Each refusal also writes a line naming the check that refused to stderr.
inline constexpr int kCanvasDone = 0;
inline constexpr int kCanvasRefused = -1;
inline constexpr int kCanvasNotInitialised = 18;  // Startup: the drawing back end needs the application object

// An image file of one or more frames (animated GIF, multi-page TIFF).
class IAnimate {
public:
    // Deletes the image, its delay table and the object.
    virtual void Release() = 0;
    // Loads the image file. Returns the number of frames, -1 when the file cannot be read as an
    // image.
    virtual int LoadFile(const char* fileName) = 0;
    // Makes frame n mod frame count the current frame and stores its delay in hundredths of a
    // second in *delay. Returns 1, or 0 without an image (or when the frame cannot be decoded).
    virtual int SelectFrame(uint32_t n, int* delay) = 0;
    // (height << 16) | (width & 0xFFFF) of the image; 0 without an image.
    virtual uint32_t GetSize() = 0;

protected:
    virtual ~IAnimate() = default;
};

class IGdiPlus {
public:
    // Deletes the object.
    virtual void Release() = 0;
    // Starts the drawing back end. 0 is success.
    virtual int Startup() = 0;
    // Stops it. 0 is success.
    virtual int Shutdown() = 0;
    // Loads the image resource (type, id) of the module into *target as an opaque image over
    // black. 0 on success, -1 when the resource cannot be loaded (target untouched).
    virtual int LoadResourceHBitmap(const char* resourceType, int resourceId, QImage* target,
                                    const char* moduleName) = 0;
    // Writes the bytes of the resource to filePath. 1 at once when a file already exists there
    // (it is left untouched); 1 when written; 0 when the resource is missing or the file cannot be
    // created or fully written (no partial file is left behind).
    virtual int SaveResourceToFile(const char* resourceType, int resourceId, const char* filePath,
                                   const char* moduleName) = 0;
    // A painter that draws into its own copy of `bitmap` (32-bit ARGB), with its scale taken from
    // the device context `dc` (the bitmap's own resolution when dc is null). Null on failure.
    virtual IGraphics* CreateGraphicsOnHBitmap(const QImage& bitmap, platform::ui::DeviceContext* dc) = 0;
    // A painter that draws straight onto the device context. Null for a null or inactive context.
    virtual IGraphics* CreateGraphicsOnDC(platform::ui::DeviceContext* dc) = 0;
    // A painter that owns a new transparent 32-bit ARGB bitmap of the rectangle's size, with its
    // scale from `dc` (96 dots per inch when dc is null). Null for an empty rectangle.
    virtual IGraphics* CreateGraphicsOnNewBitmap(const RECT& rect, platform::ui::DeviceContext* dc) = 0;
    // A new empty animation.
    virtual IAnimate* CreateAnimate() = 0;
    // Appends the MIME type of every image encoder to *types ("image/bmp", "image/jpeg",
    // "image/gif", "image/tiff", "image/png"). Returns the number of encoders, -1 for a null array.
    virtual int GetEncoderMimeTypes(std::vector<std::string>* types) = 0;
    // Saves the bitmap with the encoder whose MIME type equals `mimeType` exactly. 0 on success,
    // -1 when no encoder matches (nothing written) or saving fails.
    virtual int SaveHBitmapToFile(const QImage& bitmap, const char* mimeType, const char* fileName) = 0;
    // Stores the width and height of the image file (0 and 0 when it cannot be read). Returns 0.
    virtual int GetImageFileSize(const char* fileName, int* width, int* height) = 0;

protected:
    virtual ~IGdiPlus() = default;
};

// The library's only export: a new IGdiPlus object, null when memory runs out.
QUENTA_C_EXPORT IGdiPlus* GetGdiPlus();
using GetGdiPlusFunction = IGdiPlus* (*)();
