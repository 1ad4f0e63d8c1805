// The device context: the drawing vocabulary the program's painting code was written in (pens,
// brushes, fonts, text out and text in a rectangle, text alignment, background mode, raster
// operations for rubber bands, mapping modes, clipping, memory bitmaps and blits), carried out
// by a QPainter. One drawing routine serves a widget, a QImage, a printer and a PDF page.
//
// Coordinates are logical units mapped to device pixels by the mapping mode, the window and
// viewport origins and (for the isotropic and anisotropic modes) their extents:
//   device = (logical - window origin) * viewport extent / window extent + viewport origin.
// Rectangles are RECT with exclusive right and bottom edges, colours COLORREF (0x00BBGGRR).
// Text stays upright in every mapping mode (the y axis of the metric modes points up).
// Raster operations other than copy work on raster surfaces (widgets, images, memory bitmaps);
// a PDF or printer page draws them as a plain copy.
#pragma once

#include <GdiTypes.h>
#include <platform/ui/Export.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class QPaintDevice;
class QFont;

namespace platform::ui {

// GetDeviceCaps indexes.
inline constexpr int HORZSIZE = 4;    // mm
inline constexpr int VERTSIZE = 6;    // mm
inline constexpr int HORZRES = 8;     // pixels
inline constexpr int VERTRES = 10;    // pixels
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;   // 0.1 mm, y up
inline constexpr int MM_HIMETRIC = 3;   // 0.01 mm, y up
inline constexpr int MM_LOENGLISH = 4;  // 0.01 inch, y up
inline constexpr int MM_HIENGLISH = 5;  // 0.001 inch, y up
inline constexpr int MM_TWIPS = 6;      // 1/1440 inch, y up
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Line raster operations (SetROP2).
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;

// Blit raster operations.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

// Stretch modes.
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Text alignment of TextOut.
inline constexpr uint32_t TA_NOUPDATECP = 0;
inline constexpr uint32_t TA_UPDATECP = 1;
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

// DrawText flags. DT_VCENTER and DT_BOTTOM apply to single-line text only, as in the original.
// With DT_TABSTOP bits 8-15 give the tab width in average characters (default 8).
inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_TABSTOP = 0x80;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x200;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_EDITCONTROL = 0x2000;
inline constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// Font weights.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;

// COLORREF <-> QColor.
PLATFORM_UI_EXPORT QColor ColorFromColorref(COLORREF colour, int alpha = 255);
PLATFORM_UI_EXPORT COLORREF ColorrefFromColor(const QColor& colour);

struct LogPen {
  int Style = PS_SOLID;
  int Width = 0;  // logical units; 0 is one device pixel whatever the mapping
  COLORREF Colour = 0;
};

struct LogBrush {
  int Style = BS_SOLID;
  COLORREF Colour = 0xFFFFFF;
  int Hatch = HS_BDIAGONAL;
};

// A font as the original described it. Height in logical units: negative = character (em)
// height, positive = cell height (em plus internal leading), 0 = a default 12-point font.
struct LogFont {
  int Height = 0;
  int Escapement = 0;  // tenths of a degree, counter-clockwise
  int Weight = FW_NORMAL;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  QString Face;  // the original face name; mapped to an installed one (FontFaces.h)
};

// Height of a point size on a device of `dpiY`: -MulDiv(points, dpiY, 72).
PLATFORM_UI_EXPORT int FontHeightForPoints(double points, int dpiY);
// HIMETRIC (0.01 mm) <-> device pixels at `dpi`, rounded like MulDiv.
PLATFORM_UI_EXPORT int HimetricToPixels(int himetric, int dpi);
PLATFORM_UI_EXPORT int PixelsToHimetric(int pixels, int dpi);

struct TextMetrics {
  int Height = 0;  // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
};

class PLATFORM_UI_EXPORT DeviceContext {
 public:
  // Paints on `device` (a widget from its paintEvent, a QImage, a QPrinter, a QPdfWriter); begins
  // a QPainter on it. IsValid() is false when painting cannot begin.
  explicit DeviceContext(QPaintDevice* device);
  // Paints through a painter that is already active (not owned; its state is saved and restored).
  explicit DeviceContext(QPainter* painter);
  // A memory device context owning a bitmap of width x height device pixels, 32-bit RGB filled
  // black, with the dots per inch of `like` (96 when null). Like a compatible memory DC with its
  // compatible bitmap selected.
  static std::unique_ptr<DeviceContext> CreateMemory(const DeviceContext* like, int width, int height);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  bool IsValid() const;
  QPainter* Painter() const;
  QPaintDevice* Device() const;
  // The owned bitmap of a memory context (null otherwise); painting on it goes on.
  QImage* Bitmap();
  // Replaces a memory context's bitmap (SelectObject of a bitmap); returns the previous one.
  QImage SelectBitmap(const QImage& bitmap);

  int GetDeviceCaps(int index) const;
  // The unprintable margin of a printer page, reported by PHYSICALOFFSETX/Y (default 0).
  void SetPhysicalOffset(int x, int y);

  // --- state ---
  int SaveDC();                 // returns the saved level (1, 2, ...)
  bool RestoreDC(int level);    // level > 0 absolute, < 0 relative (-1 = the last saved)
  LogPen SelectPen(const LogPen& pen);        // returns the previous pen
  LogBrush SelectBrush(const LogBrush& brush);
  LogFont SelectFont(const LogFont& font);
  const LogFont& CurrentFont() const;
  COLORREF SetTextColor(COLORREF colour);
  COLORREF SetBkColor(COLORREF colour);
  int SetBkMode(int mode);
  uint32_t SetTextAlign(uint32_t align);
  int SetROP2(int rop);
  int SetStretchBltMode(int mode);
  // Anti-aliasing is off by default, as on the original surface; rubber bands need it off.
  void SetAntialias(bool on);

  // --- mapping ---
  int SetMapMode(int mode);
  int GetMapMode() const;
  POINT SetWindowOrg(int x, int y);
  POINT SetViewportOrg(int x, int y);
  POINT OffsetViewportOrg(int dx, int dy);
  SIZE SetWindowExt(int cx, int cy);    // isotropic and anisotropic modes only
  SIZE SetViewportExt(int cx, int cy);  // isotropic and anisotropic modes only
  POINT LPtoDP(POINT p) const;
  POINT DPtoLP(POINT p) const;
  RECT LPtoDP(const RECT& r) const;
  RECT DPtoLP(const RECT& r) const;

  // --- clipping (logical units) ---
  void IntersectClipRect(const RECT& r);
  void ExcludeClipRect(const RECT& r);
  void SelectClipRect(const RECT* r);  // null removes the clip
  bool PtVisible(int x, int y) const;

  // --- lines and shapes (current pen; shapes filled with the current brush) ---
  POINT MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const POINT* points, int count);
  void Polygon(const POINT* points, int count);
  void Rectangle(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int width, int height);
  void Ellipse(int left, int top, int right, int bottom);
  void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void FillRect(const RECT& r, const LogBrush& brush);
  void FillSolidRect(const RECT& r, COLORREF colour);
  void FrameRect(const RECT& r, COLORREF colour);
  void InvertRect(const RECT& r);
  void SetPixel(int x, int y, COLORREF colour);
  // The pixel of a raster surface (CLR_INVALID 0xFFFFFFFF outside it or on other surfaces).
  COLORREF GetPixel(int x, int y) const;

  // --- text (current font, text colour, background mode and colour) ---
  // Text at (x, y) aligned by the text alignment; with TA_UPDATECP at the current position,
  // which then moves past the text.
  void TextOut(int x, int y, const QString& text);
  // Text in the rectangle with DT_ flags. With DT_CALCRECT nothing is drawn and the rectangle's
  // right (single line) and bottom are set to fit the text. Returns the text's height in
  // logical units.
  int DrawText(const QString& text, RECT& rect, uint32_t flags);
  SIZE GetTextExtent(const QString& text) const;
  TextMetrics GetTextMetrics() const;

  // --- blits (logical units on both sides) ---
  bool BitBlt(int x, int y, int width, int height, DeviceContext& source, int sx, int sy,
              uint32_t rop = SRCCOPY);
  bool StretchBlt(int x, int y, int width, int height, DeviceContext& source, int sx, int sy,
                  int sw, int sh, uint32_t rop = SRCCOPY);
  // Copies leaving the pixels of `key` colour out.
  bool TransparentBlt(int x, int y, int width, int height, DeviceContext& source, int sx, int sy,
                      int sw, int sh, COLORREF key);
  // Draws an image into the logical rectangle (scaled; smooth with HALFTONE).
  void DrawImage(const RECT& target, const QImage& image);

  // The QFont the current font gives on this device, in device pixels.
  QFont DeviceFont() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
  DeviceContext();
};

}  // namespace platform::ui
