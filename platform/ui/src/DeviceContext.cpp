// Device context over QPainter.
#include <platform/ui/DeviceContext.h>

#include <platform/ui/FontFaces.h>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {

// Emulates a GDI device context on top of QPainter. Attribute setters mostly just record values in
// one state struct; a drawing call turns them into Qt pen, brush and modes through Prepare,
// paints, then calls Done to put the shared painter modes back. Mapping and clip changes are
// different: they are pushed to the painter at once, and the clip is kept in device pixels. Shapes
// are drawn in logical units through the painter's world transform, while text, pixels, frames and
// image copies are mapped by hand and drawn with the transform reset. SaveDC and RestoreDC move
// the state struct and the painter's own stack in step.
QColor ColorFromColorref(COLORREF c, int alpha) {
  // Red sits in the lowest byte of a COLORREF, so 0x0000FF is pure red. Alpha is clamped because
  // QColor rejects values outside 0 to 255.
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c), std::clamp(alpha, 0, 255));
}

// Alpha is dropped and the top byte stays 0, so a result can't be confused with the 0xFFFFFFFF
// that GetPixel returns on failure.
COLORREF ColorrefFromColor(const QColor& c) { return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

// The sign is negative because MakeDeviceFont reads a negative height as the em size and a
// positive one as the cell height. 9 points at 96 dpi give 9 * 96 / 72 = 12, returned as -12.
int FontHeightForPoints(double points, int dpiY) { return -int(std::lround(points * dpiY / 72.0)); }

// An inch is 2540 units of 0.01 mm, so 2540 at 96 dpi gives 96 pixels. Working in double keeps the
// product from overflowing int.
int HimetricToPixels(int himetric, int dpi) { return int(std::llround(double(himetric) * dpi / 2540.0)); }

// Inverse of HimetricToPixels up to rounding; a zero dpi yields 0 instead of a division by zero.
int PixelsToHimetric(int pixels, int dpi) { return dpi ? int(std::llround(double(pixels) * 2540.0 / dpi)) : 0; }

namespace {

// Holds what SaveDC has to preserve, as one copyable value. The painter's pen, brush and modes are
// derived from it, so a new attribute belongs here if RestoreDC is to bring it back.
struct DeviceContextState {
  LogPen pen;
  LogBrush brush;
  LogFont font;
  COLORREF textColour = 0;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = OPAQUE;
  uint32_t textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = COLORONCOLOR;
  bool antialias = false;
  int mapMode = MM_TEXT;
  QPointF windowOrg{0, 0};
  QPointF viewportOrg{0, 0};
  // The extents start at 1:1, and their setters ignore zero values, which keeps the divisions in
  // Mapping and FixIsotropic defined.
  QSizeF windowExt{1, 1};
  QSizeF viewportExt{1, 1};
  QPointF current{0, 0};  // logical current position
  // Kept apart from the region because an empty region with this flag set means that nothing is
  // visible, while a cleared flag means no clipping at all.
  bool clipped = false;
  QRegion clip;  // device pixels
};

// Covers the operations that need a bitwise mode. R2_BLACK and R2_WHITE fall to the default here
// because Prepare handles them by replacing the colours; other codes draw as a plain copy.
QPainter::CompositionMode ModeForRop2(int rop) {
  switch (rop) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Tells whether the bitwise raster modes may be used on the device. A null device gives type 0,
// which matches none of the three.
bool IsRasterDevice(const QPaintDevice* device) {
  const int type = device ? device->devType() : 0;
  return type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap;
}

}  // namespace

// The painter pointer is what drawing uses: it refers either to ownPainter or to one lent by the
// caller, and stays null when painting could not begin. The device and dpi can be set even then,
// so measuring text still works.
struct DeviceContext::Impl {
  QPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> ownPainter;
  QPainter* painter = nullptr;
  // Set when the painter belongs to the caller; the destructor then restores its state instead of
  // ending it.
  bool external = false;
  std::unique_ptr<QImage> bitmap;  // memory context
  int dpiX = 96, dpiY = 96;
  // Reported by GetDeviceCaps only; it does not shift any drawing.
  QPoint physicalOffset{0, 0};
  DeviceContextState s;
  std::vector<DeviceContextState> saved;

  // Logical units per device pixel scale (signed) of the mapping.
  QTransform Mapping() const {
    double sx = 1, sy = 1;
    switch (s.mapMode) {
      // The metric, English and twips modes divide the dpi by their units per inch, here 254
      // tenths of a millimetre. The y scale is negative because y grows upwards in these modes.
      case MM_LOMETRIC: sx = dpiX / 254.0; sy = -dpiY / 254.0; break;
      case MM_HIMETRIC: sx = dpiX / 2540.0; sy = -dpiY / 2540.0; break;
      case MM_LOENGLISH: sx = dpiX / 100.0; sy = -dpiY / 100.0; break;
      case MM_HIENGLISH: sx = dpiX / 1000.0; sy = -dpiY / 1000.0; break;
      case MM_TWIPS: sx = dpiX / 1440.0; sy = -dpiY / 1440.0; break;
      case MM_ISOTROPIC:
      case MM_ANISOTROPIC:
        sx = s.windowExt.width() ? s.viewportExt.width() / s.windowExt.width() : 1;
        sy = s.windowExt.height() ? s.viewportExt.height() / s.windowExt.height() : 1;
        break;
      default: break;
    }
    // QTransform applies the last call first: subtract the window origin, scale, then add the
    // viewport origin. With window origin 10, scale 2 and viewport origin 5, logical 20 becomes
    // (20 - 10) * 2 + 5 = 25.
    QTransform t;
    t.translate(s.viewportOrg.x(), s.viewportOrg.y());
    t.scale(sx, sy);
    t.translate(-s.windowOrg.x(), -s.windowOrg.y());
    return t;
  }

  // The painter holds its own copy of the mapping, so this must follow each change to the map
  // mode, origins or extents, or shapes would land by the old mapping.
  void ApplyTransform() {
    if (painter) painter->setWorldTransform(Mapping());
  }

  // Isotropic mode keeps one unit equally long on both axes: shrink the larger viewport extent.
  void FixIsotropic() {
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.width() || !s.windowExt.height()) return;
    const double ax = std::abs(s.viewportExt.width() / s.windowExt.width());
    const double ay = std::abs(s.viewportExt.height() / s.windowExt.height());
    // A window of 100 x 100 with a viewport of 300 x 200 has ratios 3 and 2, so the viewport width
    // drops to 200. copysign keeps a negative extent negative, which preserves a flipped axis.
    if (ax > ay) {
      s.viewportExt.setWidth(std::copysign(ay * std::abs(s.windowExt.width()), s.viewportExt.width()));
    } else if (ay > ax) {
      s.viewportExt.setHeight(std::copysign(ax * std::abs(s.windowExt.height()), s.viewportExt.height()));
    }
  }

  // Absolute, so that font sizes and text measures stay positive when the mapping flips y.
  double DeviceScaleY() const { return std::abs(Mapping().m22()); }
  double DeviceScaleX() const { return std::abs(Mapping().m11()); }

  QPen MakePen() const {
    const LogPen& p = s.pen;
    // Without this, Prepare would outline figures that were meant to have no border.
    if (p.Style == PS_NULL) return QPen(Qt::NoPen);
    QPen pen(ColorFromColorref(p.Colour));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (p.Width <= 0) {
      pen.setWidth(0);  // one device pixel whatever the mapping
      pen.setCosmetic(true);
    } else {
      pen.setWidthF(p.Width);
    }
    // Styled pens exist only one pixel wide; wider ones draw solid, as on the original.
    const bool thin = p.Width <= 1;
    // Qt counts dash lengths in pen widths. A cosmetic pen of width 1 therefore makes {18, 6} mean
    // 18 pixels drawn and 6 skipped at any mapping scale, and the flat cap stops dashes from
    // growing into the gaps.
    if (thin && p.Style >= PS_DASH && p.Style <= PS_DASHDOTDOT) {
      pen.setCosmetic(true);
      pen.setWidth(1);
      pen.setCapStyle(Qt::FlatCap);
      switch (p.Style) {
        case PS_DASH: pen.setDashPattern({18, 6}); break;
        case PS_DOT: pen.setDashPattern({3, 3}); break;
        case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      }
    } else if (p.Width <= 1) {
      pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
  }

  // Styles other than null and hatched become a solid brush, and an unknown hatch value keeps the
  // initial backward diagonal pattern.
  QBrush MakeBrush() const {
    const LogBrush& b = s.brush;
    if (b.Style == BS_NULL) return QBrush(Qt::NoBrush);
    QColor c = ColorFromColorref(b.Colour);
    if (b.Style == BS_HATCHED) {
      Qt::BrushStyle st = Qt::BDiagPattern;
      switch (b.Hatch) {
        case HS_HORIZONTAL: st = Qt::HorPattern; break;
        case HS_VERTICAL: st = Qt::VerPattern; break;
        case HS_FDIAGONAL: st = Qt::FDiagPattern; break;
        case HS_BDIAGONAL: st = Qt::BDiagPattern; break;
        case HS_CROSS: st = Qt::CrossPattern; break;
        case HS_DIAGCROSS: st = Qt::DiagCrossPattern; break;
      }
      return QBrush(c, st);
    }
    return QBrush(c);
  }

  // Sets up the painter for a drawing call with the raster operation.
  void Prepare(bool withPen, bool withBrush) {
    // Smoothing is limited to plain copying. Bitwise operations combine whole pixel values, and
    // blended edge pixels would not return to their old colour when an XOR figure is drawn a
    // second time.
    painter->setRenderHint(QPainter::Antialiasing, s.antialias && s.rop2 == R2_COPYPEN);
    QPainter::CompositionMode mode = ModeForRop2(s.rop2);
    // Bitwise modes are reserved for images, widgets and pixmaps; on another device, such as a
    // printer, the figure is drawn normally instead.
    if (mode != QPainter::CompositionMode_SourceOver && !IsRasterDevice(device))
      mode = QPainter::CompositionMode_SourceOver;
    painter->setCompositionMode(mode);
    QPen pen = withPen ? MakePen() : QPen(Qt::NoPen);
    QBrush brush = withBrush ? MakeBrush() : QBrush(Qt::NoBrush);
    // Black and white ignore the selected colours but keep the shapes of pen and brush. A missing
    // pen or brush must stay missing, hence the style checks.
    if (s.rop2 == R2_BLACK || s.rop2 == R2_WHITE) {
      const QColor c = s.rop2 == R2_BLACK ? Qt::black : Qt::white;
      if (pen.style() != Qt::NoPen) pen.setColor(c);
      if (brush.style() != Qt::NoBrush) brush.setColor(c);
    }
    // Only patterned brushes have gaps to fill. In OPAQUE mode the gaps take the background
    // colour, otherwise what lies beneath shows through.
    if (brush.style() > Qt::SolidPattern && brush.style() != Qt::NoBrush) {
      painter->setBackgroundMode(s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
      painter->setBackground(ColorFromColorref(s.bkColour));
    }
    painter->setPen(pen);
    painter->setBrush(brush);
  }

  // Must follow each Prepare. FrameRect and DrawImage set no composition mode of their own, so a
  // leftover XOR mode would change how they paint.
  void Done() {
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setBackgroundMode(Qt::TransparentMode);
  }

  // GDI shapes exclude the right and bottom edge; the outline pen lies inside the box.
  QRectF ShapeRect(int l, int t, int r, int b) const {
    const double x0 = std::min(l, r), x1 = std::max(l, r);
    const double y0 = std::min(t, b), y1 = std::max(t, b);
    return QRectF(x0, y0, x1 - x0, y1 - y0);
  }

  QFont MakeDeviceFont() const {
    const LogFont& f = s.font;
    QFont font;
    // An unknown face may yield an empty list, so a generic sans serif steps in.
    QStringList families = FontFamiliesFor(f.Face);
    if (families.isEmpty()) families << GenericSansSerifFace();
    font.setFamilies(families);
    // The weight is cut down to a multiple of ten and held within Qt's range: 455 becomes 450 and
    // 50 becomes 100.
    font.setWeight(f.Weight == FW_DONTCARE ? QFont::Normal : QFont::Weight(std::clamp(f.Weight / 10 * 10, 100, 900)));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    // The font is sized in device pixels, so text must be drawn with the world transform reset or
    // it would be scaled twice.
    const double scale = DeviceScaleY();
    double px;
    if (f.Height == 0) {
      // Height 0 selects a default of 12 points, which is 16 pixels at 96 dpi. It is already in
      // device pixels and so is not multiplied by the scale.
      px = 12.0 * dpiY / 72.0;
    } else if (f.Height < 0) {
      px = -f.Height * scale;
    } else {
      // Cell height: solve for the em size whose ascent + descent is the given height.
      QFont probe = font;
      // Font height is taken as proportional to pixel size, so one probe at 100 is enough. If the
      // probe measures 125, a requested cell of 20 gives 20 * 100 / 125 = 16 pixels.
      probe.setPixelSize(100);
      const double cell = QFontMetricsF(probe).height();
      px = f.Height * scale * (cell > 0 ? 100.0 / cell : 1.0);
    }
    // QFont accepts only pixel sizes above zero, and a small font under a fine mapping can round
    // to 0.
    font.setPixelSize(std::max(1, int(std::lround(px))));
    return font;
  }

  // setClipRegion reads its region in the painter's current coordinates, while ours is in device
  // pixels; the transform is therefore reset around the call and put back. The painter must not be
  // null.
  void ApplyClip() {
    const QTransform t = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    if (s.clipped) {
      painter->setClipRegion(s.clip);
    } else {
      painter->setClipping(false);
    }
    painter->setWorldTransform(t);
  }

  // mapRect returns the right box even when the mapping flips y. The right and bottom edges stay
  // exclusive: 10 to 20 under MM_TEXT gives a QRect of width 10, covering pixels 10 to 19.
  QRect DeviceRect(const RECT& r) const {
    return Mapping().mapRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom))).toRect().normalized();
  }
};

DeviceContext::DeviceContext() : d(std::make_unique<Impl>()) {}

// A null device leaves the context invalid. If the painter can't begin, the device and dpi remain
// set, so IsValid is false but text can still be measured.
DeviceContext::DeviceContext(QPaintDevice* device) : DeviceContext() {
  d->device = device;
  if (!device) return;
  d->dpiX = device->logicalDpiX();
  d->dpiY = device->logicalDpiY();
  d->ownPainter = std::make_unique<QPainter>();
  if (d->ownPainter->begin(device)) {
    d->painter = d->ownPainter.get();
    d->painter->setRenderHint(QPainter::Antialiasing, false);
    d->painter->setRenderHint(QPainter::TextAntialiasing, true);
  }
}

// The painter must already be active and must outlive this object. Its state is saved here and
// restored by the destructor, so the caller gets back its own transform, pen and clip.
DeviceContext::DeviceContext(QPainter* painter) : DeviceContext() {
  if (!painter || !painter->isActive()) return;
  d->painter = painter;
  d->external = true;
  d->device = painter->device();
  d->dpiX = d->device->logicalDpiX();
  d->dpiY = d->device->logicalDpiY();
  painter->save();
  // Replaces the caller's world transform with this context's mapping, which is the identity at
  // the start.
  d->ApplyTransform();
}

// The resolution is taken from the given context, or is 96 dpi without one, so that fonts and
// metric modes measure the same in memory as on the target.
std::unique_ptr<DeviceContext> DeviceContext::CreateMemory(const DeviceContext* like, int width, int height) {
  std::unique_ptr<DeviceContext> dc(new DeviceContext());
  const int dpiX = like ? like->d->dpiX : 96;
  const int dpiY = like ? like->d->dpiY : 96;
  // A zero or negative size is raised to 1, because an empty QImage is null and can't be painted
  // on.
  dc->d->bitmap = std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  dc->d->bitmap->fill(Qt::black);
  // QImage stores dots per metre: 96 / 0.0254 rounds to 3780.
  dc->d->bitmap->setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
  dc->d->bitmap->setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
  dc->d->device = dc->d->bitmap.get();
  dc->d->dpiX = dpiX;
  dc->d->dpiY = dpiY;
  dc->d->ownPainter = std::make_unique<QPainter>();
  if (dc->d->ownPainter->begin(dc->d->bitmap.get())) dc->d->painter = dc->d->ownPainter.get();
  return dc;
}

DeviceContext::~DeviceContext() {
  // Pops exactly one level, the one saved in the constructor, so SaveDC calls on a lent painter
  // have to be matched by RestoreDC before this point.
  if (d->external && d->painter) {
    d->painter->restore();
  } else if (d->ownPainter && d->ownPainter->isActive()) {
    // Painting must end before the members are destroyed: the bitmap is declared after the
    // painter, so it is freed first.
    d->ownPainter->end();
  }
}

bool DeviceContext::IsValid() const { return d->painter && d->painter->isActive(); }
QPainter* DeviceContext::Painter() const { return d->painter; }
QPaintDevice* DeviceContext::Device() const { return d->device; }
QImage* DeviceContext::Bitmap() { return d->bitmap.get(); }

// Only memory contexts own a bitmap; others return a null image and stay unchanged. The old
// contents are handed back so the caller can select them again.
QImage DeviceContext::SelectBitmap(const QImage& bitmap) {
  if (!d->bitmap) return {};
  QImage previous = *d->bitmap;
  const DeviceContextState state = d->s;
  // The painter has to let go of the image before its pixels are replaced.
  d->ownPainter->end();
  *d->bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
  // begin resets the painter to its defaults, so the transform and the clip are applied again
  // below.
  d->ownPainter->begin(d->bitmap.get());
  d->s = state;
  d->ApplyTransform();
  d->ApplyClip();
  return previous;
}

int DeviceContext::GetDeviceCaps(int index) const {
  const QPaintDevice* dev = d->device;
  switch (index) {
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case HORZRES: return dev ? dev->width() : 0;
    case VERTRES: return dev ? dev->height() : 0;
    // Size in millimetres: 960 pixels at 96 dpi are 10 inches, so 254.
    case HORZSIZE: return dev ? int(std::lround(dev->width() * 25.4 / d->dpiX)) : 0;
    case VERTSIZE: return dev ? int(std::lround(dev->height() * 25.4 / d->dpiY)) : 0;
    // Assumes the same unprintable margin on both sides, hence twice the offset.
    case PHYSICALWIDTH: return dev ? dev->width() + 2 * d->physicalOffset.x() : 0;
    case PHYSICALHEIGHT: return dev ? dev->height() + 2 * d->physicalOffset.y() : 0;
    case PHYSICALOFFSETX: return d->physicalOffset.x();
    case PHYSICALOFFSETY: return d->physicalOffset.y();
    case BITSPIXEL: return dev ? std::max(dev->depth(), 1) : 0;
    case PLANES: return 1;
    default: return 0;
  }
}

void DeviceContext::SetPhysicalOffset(int x, int y) { d->physicalOffset = QPoint(x, y); }

// The returned level counts from 1 and can be passed to RestoreDC. State and painter are pushed
// together so that their stacks stay equally deep.
int DeviceContext::SaveDC() {
  d->saved.push_back(d->s);
  if (d->painter) d->painter->save();
  return int(d->saved.size());
}

bool DeviceContext::RestoreDC(int level) {
  const int n = int(d->saved.size());
  // Negative levels count back from the newest. With three saved, -1 means level 3 and -3 means
  // level 1; 0 and levels beyond the stack are refused with nothing changed.
  const int target = level < 0 ? n + level + 1 : level;  // the saved level to return to
  if (target < 1 || target > n) return false;
  // The target level itself is popped too, so restoring level 1 of three removes all three.
  while (int(d->saved.size()) >= target) {
    d->s = d->saved.back();
    d->saved.pop_back();
    if (d->painter) d->painter->restore();
  }
  if (d->painter) {
    // Brings the painter back in line with the restored state, which is the authority for mapping
    // and clip.
    d->ApplyTransform();
    d->ApplyClip();
  }
  return true;
}

// This and the setters after it only record the value and return the previous one, so callers can
// put it back. The painter learns of it at the next drawing call.
LogPen DeviceContext::SelectPen(const LogPen& pen) { return std::exchange(d->s.pen, pen); }
LogBrush DeviceContext::SelectBrush(const LogBrush& brush) { return std::exchange(d->s.brush, brush); }
LogFont DeviceContext::SelectFont(const LogFont& font) { return std::exchange(d->s.font, font); }
const LogFont& DeviceContext::CurrentFont() const { return d->s.font; }
// The mask drops the top byte, leaving only the colour itself.
COLORREF DeviceContext::SetTextColor(COLORREF c) { return std::exchange(d->s.textColour, c & 0xFFFFFF); }
COLORREF DeviceContext::SetBkColor(COLORREF c) { return std::exchange(d->s.bkColour, c & 0xFFFFFF); }
int DeviceContext::SetBkMode(int mode) { return std::exchange(d->s.bkMode, mode); }
uint32_t DeviceContext::SetTextAlign(uint32_t align) { return std::exchange(d->s.textAlign, align); }
int DeviceContext::SetROP2(int rop) { return std::exchange(d->s.rop2, rop); }
int DeviceContext::SetStretchBltMode(int mode) { return std::exchange(d->s.stretchMode, mode); }
void DeviceContext::SetAntialias(bool on) { d->s.antialias = on; }

int DeviceContext::SetMapMode(int mode) {
  // An unknown mode returns 0 and leaves the mapping as it was.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = std::exchange(d->s.mapMode, mode);
  // Extents are kept when switching between the two scalable modes. Entering anisotropic mode from
  // a fixed one also keeps the stored extents.
  if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
    // Start from the metric scale, as the original does (0.1 mm units, y up).
    d->s.windowExt = QSizeF(254, 254);
    d->s.viewportExt = QSizeF(d->dpiX, -d->dpiY);
  }
  d->ApplyTransform();
  return previous;
}

int DeviceContext::GetMapMode() const { return d->s.mapMode; }

POINT DeviceContext::SetWindowOrg(int x, int y) {
  const QPointF old = std::exchange(d->s.windowOrg, QPointF(x, y));
  d->ApplyTransform();
  return POINT{int32_t(old.x()), int32_t(old.y())};
}

POINT DeviceContext::SetViewportOrg(int x, int y) {
  const QPointF old = std::exchange(d->s.viewportOrg, QPointF(x, y));
  d->ApplyTransform();
  return POINT{int32_t(old.x()), int32_t(old.y())};
}

// The offset is in device pixels, since it is added after scaling.
POINT DeviceContext::OffsetViewportOrg(int dx, int dy) {
  const QPointF old = d->s.viewportOrg;
  return SetViewportOrg(int(old.x()) + dx, int(old.y()) + dy);
}

SIZE DeviceContext::SetWindowExt(int cx, int cy) {
  const QSizeF old = d->s.windowExt;
  // The fixed modes ignore extents, as do calls with a zero. The current extent is returned in
  // either case, so the result does not tell whether the change was made.
  if ((d->s.mapMode == MM_ISOTROPIC || d->s.mapMode == MM_ANISOTROPIC) && cx && cy) {
    d->s.windowExt = QSizeF(cx, cy);
    d->FixIsotropic();
    d->ApplyTransform();
  }
  return SIZE{int32_t(old.width()), int32_t(old.height())};
}

SIZE DeviceContext::SetViewportExt(int cx, int cy) {
  const QSizeF old = d->s.viewportExt;
  if ((d->s.mapMode == MM_ISOTROPIC || d->s.mapMode == MM_ANISOTROPIC) && cx && cy) {
    d->s.viewportExt = QSizeF(cx, cy);
    // The correction overwrites the stored viewport extent, so in isotropic mode set the window
    // extent first. Window 200 x 100, then viewport 400 x 200 keeps 400 x 200; setting that
    // viewport while the window is still square cuts it to 200 x 200, and the later window call to
    // 200 x 100.
    d->FixIsotropic();
    d->ApplyTransform();
  }
  return SIZE{int32_t(old.width()), int32_t(old.height())};
}

POINT DeviceContext::LPtoDP(POINT p) const {
  const QPointF q = d->Mapping().map(QPointF(p.x, p.y));
  return POINT{int32_t(std::lround(q.x())), int32_t(std::lround(q.y()))};
}

// Both directions round, so a round trip may drift: in MM_HIMETRIC at 96 dpi, 1000 maps to pixel
// 38, and 38 maps back to 1005.
POINT DeviceContext::DPtoLP(POINT p) const {
  const QPointF q = d->Mapping().inverted().map(QPointF(p.x, p.y));
  return POINT{int32_t(std::lround(q.x())), int32_t(std::lround(q.y()))};
}

RECT DeviceContext::LPtoDP(const RECT& r) const {
  // The corners are mapped separately and not sorted, so with y pointing up the result can have
  // its top below its bottom.
  const POINT a = LPtoDP(POINT{r.left, r.top}), b = LPtoDP(POINT{r.right, r.bottom});
  return RECT{a.x, a.y, b.x, b.y};
}

RECT DeviceContext::DPtoLP(const RECT& r) const {
  const POINT a = DPtoLP(POINT{r.left, r.top}), b = DPtoLP(POINT{r.right, r.bottom});
  return RECT{a.x, a.y, b.x, b.y};
}

// Can only narrow the visible area. The rectangle is converted now, so a later change of mapping
// does not move the clip.
void DeviceContext::IntersectClipRect(const RECT& r) {
  const QRegion region(d->DeviceRect(r));
  if (d->s.clipped) {
    d->s.clip = d->s.clip.intersected(region);
  } else {
    d->s.clip = region;
    d->s.clipped = true;
  }
  if (d->painter) d->ApplyClip();
}

void DeviceContext::ExcludeClipRect(const RECT& r) {
  // Without a clip there is nothing to subtract from, so the whole device area becomes the
  // starting region.
  if (!d->s.clipped) {
    d->s.clip = QRegion(0, 0, d->device ? d->device->width() : 0, d->device ? d->device->height() : 0);
    d->s.clipped = true;
  }
  d->s.clip = d->s.clip.subtracted(QRegion(d->DeviceRect(r)));
  if (d->painter) d->ApplyClip();
}

// Replaces the clip instead of combining with it; null removes clipping altogether.
void DeviceContext::SelectClipRect(const RECT* r) {
  d->s.clipped = r != nullptr;
  d->s.clip = r ? QRegion(d->DeviceRect(*r)) : QRegion();
  if (d->painter) d->ApplyClip();
}

bool DeviceContext::PtVisible(int x, int y) const {
  const QPoint p = d->Mapping().map(QPointF(x, y)).toPoint();
  // With a clip set, only the region is tested, even where it reaches past the device's edges.
  if (d->s.clipped) return d->s.clip.contains(p);
  return d->device && QRect(0, 0, d->device->width(), d->device->height()).contains(p);
}

POINT DeviceContext::MoveTo(int x, int y) {
  const QPointF old = std::exchange(d->s.current, QPointF(x, y));
  return POINT{int32_t(old.x()), int32_t(old.y())};
}

void DeviceContext::LineTo(int x, int y) {
  if (IsValid()) {
    d->Prepare(true, false);
    d->painter->drawLine(d->s.current, QPointF(x, y));
    d->Done();
  }
  // The position moves even when nothing could be drawn, so later LineTo calls still start from
  // the right point.
  d->s.current = QPointF(x, y);
}

// Draws from its own points and neither reads nor moves the current position.
void DeviceContext::Polyline(const POINT* points, int count) {
  if (!IsValid() || !points || count < 2) return;
  std::vector<QPointF> pts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts[size_t(i)] = QPointF(points[i].x, points[i].y);
  d->Prepare(true, false);
  d->painter->drawPolyline(pts.data(), count);
  d->Done();
}

void DeviceContext::Polygon(const POINT* points, int count) {
  if (!IsValid() || !points || count < 2) return;
  std::vector<QPointF> pts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts[size_t(i)] = QPointF(points[i].x, points[i].y);
  d->Prepare(true, true);
  // Odd-even filling leaves areas enclosed twice empty, such as the centre of a five-pointed star
  // drawn in one stroke.
  d->painter->drawPolygon(pts.data(), count, Qt::OddEvenFill);
  d->Done();
}

void DeviceContext::Rectangle(int l, int t, int r, int b) {
  if (!IsValid()) return;
  d->Prepare(true, true);
  QRectF box = d->ShapeRect(l, t, r, b);
  // The pen's centre line runs half a pen inside the box so the figure covers [l, r) x [t, b).
  const double w = d->s.pen.Style == PS_NULL ? 0 : std::max(1, d->s.pen.Width);
  // With a pen 4 wide on a box from 0 to 10, the centre line runs from 2 to 8 and the ink covers 0
  // to 10. Width 0 counts as 1.
  box.adjust(w / 2, w / 2, -w / 2, -w / 2);
  d->painter->drawRect(box);
  d->Done();
}

void DeviceContext::RoundRect(int l, int t, int r, int b, int width, int height) {
  if (!IsValid()) return;
  d->Prepare(true, true);
  // One unit is taken off so that a thin outline ends on the last included column: 0 to 10 gives a
  // line from 0 to 9.
  QRectF box = d->ShapeRect(l, t, r, b).adjusted(0, 0, -1, -1);
  // The given width and height are those of the whole corner ellipse, while Qt wants radii.
  d->painter->drawRoundedRect(box, width / 2.0, height / 2.0);
  d->Done();
}

void DeviceContext::Ellipse(int l, int t, int r, int b) {
  if (!IsValid()) return;
  d->Prepare(true, true);
  d->painter->drawEllipse(d->ShapeRect(l, t, r, b).adjusted(0, 0, -1, -1));
  d->Done();
}

namespace {
// Angle (Qt sixteenths of a degree, counter-clockwise from 3 o'clock in device orientation) of a
// radial point of a box, measured with the y axis of the logical space.
double RadialAngle(const QRectF& box, int x, int y, bool yUp) {
  const QPointF c = box.center();
  // Makes dy positive towards the top of the screen in either y direction.
  const double dy = yUp ? (y - c.y()) : (c.y() - y);
  // Multiplying by the opposite side undoes the stretch of the ellipse, since Qt counts angles as
  // if it were a circle. In a 200 x 100 box, a point 100 right and 50 up gives 45 degrees. The
  // result is in degrees; callers multiply by 16.
  return std::atan2(dy * box.width(), (x - c.x()) * box.height()) * 180.0 / M_PI;
}
}  // namespace

void DeviceContext::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (!IsValid()) return;
  const QRectF box = d->ShapeRect(l, t, r, b).adjusted(0, 0, -1, -1);
  const bool yUp = d->Mapping().m22() < 0;
  double a1 = RadialAngle(box, x1, y1, yUp), a2 = RadialAngle(box, x2, y2, yUp);
  double span = a2 - a1;
  // From 90 to 0 degrees the difference is -90, so the arc sweeps 270. Equal radials give the full
  // ellipse.
  if (span <= 0) span += 360;  // counter-clockwise from the first radial to the second
  d->Prepare(true, false);
  // Qt turns counter-clockwise for a downward y axis. A mapping that flips y mirrors that, so both
  // start and span are negated to keep the direction seen on screen.
  if (yUp) {
    d->painter->drawArc(box, int(std::lround(-a1 * 16)), int(std::lround(-span * 16)));
  } else {
    d->painter->drawArc(box, int(std::lround(a1 * 16)), int(std::lround(span * 16)));
  }
  d->Done();
}

// Uses the same angles as Arc, but closes the figure through the centre and fills it with the
// current brush.
void DeviceContext::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (!IsValid()) return;
  const QRectF box = d->ShapeRect(l, t, r, b).adjusted(0, 0, -1, -1);
  const bool yUp = d->Mapping().m22() < 0;
  double a1 = RadialAngle(box, x1, y1, yUp), a2 = RadialAngle(box, x2, y2, yUp);
  double span = a2 - a1;
  if (span <= 0) span += 360;
  d->Prepare(true, true);
  if (yUp) {
    d->painter->drawPie(box, int(std::lround(-a1 * 16)), int(std::lround(-span * 16)));
  } else {
    d->painter->drawPie(box, int(std::lround(a1 * 16)), int(std::lround(span * 16)));
  }
  d->Done();
}

void DeviceContext::FillRect(const RECT& r, const LogBrush& brush) {
  if (!IsValid()) return;
  // Prepare reads the brush from the state, so the given one is swapped in for the call and the
  // selected one is put back afterwards. With no pen, the fill covers the full box.
  const LogBrush old = std::exchange(d->s.brush, brush);
  d->Prepare(false, true);
  d->painter->drawRect(d->ShapeRect(r.left, r.top, r.right, r.bottom));
  d->Done();
  d->s.brush = old;
}

void DeviceContext::FillSolidRect(const RECT& r, COLORREF colour) {
  if (!IsValid()) return;
  // Always a plain copy of the colour, whatever the raster operation.
  d->painter->setCompositionMode(QPainter::CompositionMode_Source);
  d->painter->fillRect(d->ShapeRect(r.left, r.top, r.right, r.bottom), ColorFromColorref(colour));
  d->Done();
  d->s.bkColour = colour & 0xFFFFFF;  // the original sets the background colour as it fills
}

// The border is one device pixel thick at any scale because it is drawn with the transform reset.
// QRect's right and bottom name the last pixel inside, so all four strips lie within the
// rectangle.
void DeviceContext::FrameRect(const RECT& r, COLORREF colour) {
  if (!IsValid()) return;
  const QRect dev = d->DeviceRect(r);
  if (dev.isEmpty()) return;
  const QTransform t = d->painter->worldTransform();
  d->painter->setWorldTransform(QTransform());
  const QColor c = ColorFromColorref(colour);
  d->painter->fillRect(QRect(dev.left(), dev.top(), dev.width(), 1), c);
  d->painter->fillRect(QRect(dev.left(), dev.bottom(), dev.width(), 1), c);
  d->painter->fillRect(QRect(dev.left(), dev.top(), 1, dev.height()), c);
  d->painter->fillRect(QRect(dev.right(), dev.top(), 1, dev.height()), c);
  d->painter->setWorldTransform(t);
}

void DeviceContext::InvertRect(const RECT& r) {
  if (!IsValid() || !IsRasterDevice(d->device)) return;
  // This mode ignores the source colour, so black is only a placeholder, and inverting the same
  // area twice brings back the original pixels.
  d->painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  d->painter->fillRect(d->ShapeRect(r.left, r.top, r.right, r.bottom), Qt::black);
  d->Done();
}

void DeviceContext::SetPixel(int x, int y, COLORREF colour) {
  if (!IsValid()) return;
  // Mapping the point by hand colours exactly one device pixel, even where a logical unit spans
  // several.
  const QPoint p = d->Mapping().map(QPointF(x, y)).toPoint();
  const QTransform t = d->painter->worldTransform();
  d->painter->setWorldTransform(QTransform());
  d->painter->setCompositionMode(QPainter::CompositionMode_Source);
  d->painter->fillRect(QRect(p, QSize(1, 1)), ColorFromColorref(colour));
  d->Done();
  d->painter->setWorldTransform(t);
}

COLORREF DeviceContext::GetPixel(int x, int y) const {
  const QImage* image = d->bitmap ? d->bitmap.get()
                                  : (d->device && d->device->devType() == QInternal::Image
                                         ? static_cast<QImage*>(d->device)
                                         : nullptr);
  // Pixels can be read only from a QImage, either the memory bitmap or an image device. Widgets,
  // pixmaps and points outside the image give 0xFFFFFFFF.
  if (!image) return 0xFFFFFFFF;
  const QPoint p = d->Mapping().map(QPointF(x, y)).toPoint();
  if (!image->rect().contains(p)) return 0xFFFFFFFF;
  return ColorrefFromColor(image->pixelColor(p));
}

QFont DeviceContext::DeviceFont() const { return d->MakeDeviceFont(); }

// Text is measured in device pixels with the font that is really drawn, then divided by the scale
// to give logical units.
SIZE DeviceContext::GetTextExtent(const QString& text) const {
  const QFontMetricsF fm(d->MakeDeviceFont(), d->device);
  const double sx = d->DeviceScaleX(), sy = d->DeviceScaleY();
  return SIZE{int32_t(std::lround(fm.horizontalAdvance(text) / (sx ? sx : 1))),
              int32_t(std::lround(fm.height() / (sy ? sy : 1)))};
}

TextMetrics DeviceContext::GetTextMetrics() const {
  const QFont font = d->MakeDeviceFont();
  const QFontMetricsF fm(font, d->device);
  const double sy = d->DeviceScaleY() ? d->DeviceScaleY() : 1;
  const double sx = d->DeviceScaleX() ? d->DeviceScaleX() : 1;
  TextMetrics m;
  m.Ascent = int(std::lround(fm.ascent() / sy));
  m.Descent = int(std::lround(fm.descent() / sy));
  // Added from the rounded parts so that they sum exactly; GetTextExtent rounds the full height at
  // once and may differ by one.
  m.Height = m.Ascent + m.Descent;
  // The part of the cell beyond the em size: a cell of 19 pixels with a 16 pixel font leaves 3.
  m.InternalLeading = std::max(0, int(std::lround((fm.height() - font.pixelSize()) / sy)));
  m.ExternalLeading = std::max(0, int(std::lround(fm.leading() / sy)));
  m.AveCharWidth = int(std::lround(fm.averageCharWidth() / sx));
  m.MaxCharWidth = int(std::lround(fm.maxWidth() / sx));
  return m;
}

void DeviceContext::TextOut(int x, int y, const QString& text) {
  if (!IsValid()) return;
  const uint32_t align = d->s.textAlign;
  // With TA_UPDATECP the passed coordinates are ignored and the text continues from the current
  // position.
  const QPointF logical = (align & TA_UPDATECP) ? d->s.current : QPointF(x, y);
  const QFont font = d->MakeDeviceFont();
  const QFontMetricsF fm(font, d->device);
  const double width = fm.horizontalAdvance(text);
  const QTransform mapping = d->Mapping();
  const QPointF anchor = mapping.map(logical);
  // Horizontal: the anchor is the left edge, the centre or the right edge of the text.
  double dx = 0;
  // TA_CENTER contains the bit of TA_RIGHT, so it must be compared as a whole and tested first.
  // TA_BASELINE and TA_BOTTOM are related in the same way below.
  if ((align & TA_CENTER) == TA_CENTER) dx = -width / 2;
  else if (align & TA_RIGHT) dx = -width;
  // drawText places the baseline, so text whose top is at the anchor moves down by the ascent.
  double dy = fm.ascent();  // top
  if ((align & TA_BASELINE) == TA_BASELINE) dy = 0;
  else if (align & TA_BOTTOM) dy = -fm.descent();

  d->painter->save();
  d->painter->setWorldTransform(QTransform());
  d->painter->translate(anchor);
  // Escapement is in tenths of a degree counter-clockwise, while a positive rotate turns
  // clockwise: 900 becomes -90. Rotation comes after the move to the anchor so that the text turns
  // about that point.
  if (d->s.font.Escapement) d->painter->rotate(-d->s.font.Escapement / 10.0);
  d->painter->setFont(font);
  if (d->s.bkMode == OPAQUE) {
    d->painter->fillRect(QRectF(dx, dy - fm.ascent(), width, fm.height()), ColorFromColorref(d->s.bkColour));
  }
  d->painter->setPen(ColorFromColorref(d->s.textColour));
  d->painter->drawText(QPointF(dx, dy), text);
  d->painter->restore();
  if (align & TA_UPDATECP) {
    const double sx = mapping.m11() ? mapping.m11() : 1;
    // Right-aligned text moves the position back to its left edge. Dividing by the signed x scale
    // below also keeps the direction right when x is mirrored.
    const double advance = (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? -width : width;
    d->s.current = QPointF(logical.x() + std::round(advance / sx), logical.y());
  }
}

namespace {
QString ExpandTabs(const QString& text, int tabChars) {
  QString out;
  int column = 0;
  for (QChar ch : text) {
    if (ch == u'\t') {
      // Fills up to the next stop: at column 5 with stops every 8, three spaces; at column 8, a
      // full eight. The tab width must be above zero.
      const int spaces = tabChars - column % tabChars;
      out.append(QString(spaces, u' '));
      column += spaces;
    } else {
      out.append(ch);
      column = (ch == u'\n') ? 0 : column + 1;
    }
  }
  return out;
}
}  // namespace

int DeviceContext::DrawText(const QString& input, RECT& rect, uint32_t flags) {
  if (!d->device) return 0;
  QString text = input;
  if (flags & DT_EXPANDTABS) {
    // DT_TABSTOP carries the width in bits 8 to 15; at least 1 is used because ExpandTabs divides
    // by it.
    const int tab = (flags & DT_TABSTOP) ? std::max(1, int((flags >> 8) & 0xFF)) : 8;
    text = ExpandTabs(text, tab);
  }
  const bool single = flags & DT_SINGLELINE;
  // The pair is replaced first so that one line break becomes one space, not two.
  if (single) text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
  int qflags = 0;
  if (flags & DT_RIGHT) qflags |= Qt::AlignRight;
  else if (flags & DT_CENTER) qflags |= Qt::AlignHCenter;
  else qflags |= Qt::AlignLeft;
  // Bottom and centre placement apply to single lines only; text with several lines starts at the
  // top.
  if (single && (flags & DT_BOTTOM)) qflags |= Qt::AlignBottom;
  else if (single && (flags & DT_VCENTER)) qflags |= Qt::AlignVCenter;
  else qflags |= Qt::AlignTop;
  if (!single && (flags & DT_WORDBREAK)) qflags |= Qt::TextWordWrap;
  if (single) qflags |= Qt::TextSingleLine;
  if (!(flags & DT_NOPREFIX)) qflags |= Qt::TextShowMnemonic;  // "&x" underlines x, "&&" is "&"
  if (flags & DT_NOCLIP) qflags |= Qt::TextDontClip;

  const QTransform mapping = d->Mapping();
  const QRectF dev = mapping.mapRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom))).normalized();
  const QFont font = d->MakeDeviceFont();
  const QFontMetricsF fm(font, d->device);
  const double sy = std::abs(mapping.m22()) ? std::abs(mapping.m22()) : 1;
  const double sx = std::abs(mapping.m11()) ? std::abs(mapping.m11()) : 1;

  if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    // Wrapped text is not shortened, since it continues on the next line. Otherwise the cut is
    // made in the middle for paths and at the end for the other ellipsis flags.
    if (single || !(flags & DT_WORDBREAK)) {
      const Qt::TextElideMode mode = (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
      text = fm.elidedText(text, mode, dev.width(), qflags);
    }
  }

  // Measuring unwrapped text uses a practically unlimited width to find its natural size, while
  // wrapped text keeps the rectangle's width. Vertical alignment is left out, as it would only
  // shift the result within the tall box.
  const QRectF bound = fm.boundingRect(QRectF(dev.left(), dev.top(), (flags & DT_CALCRECT) && !(flags & DT_WORDBREAK) ? 1e6 : dev.width(), 1e6),
                                       qflags & ~(Qt::AlignBottom | Qt::AlignVCenter), text);
  const double heightPx = text.isEmpty() ? 0 : bound.height();
  const int heightLogical = int(std::lround(heightPx / sy));
  if (flags & DT_CALCRECT) {
    const double widthLogical = bound.width() / sx;
    if (single || !(flags & DT_WORDBREAK)) {
      // Rounded up so that the rectangle is never narrower than the text: 30.2 gives 31. Wrapped
      // text keeps its right edge.
      rect.right = rect.left + int32_t(std::ceil(widthLogical));
    }
    // With y pointing up, the bottom lies at a smaller value than the top.
    rect.bottom = rect.top + (mapping.m22() < 0 ? -heightLogical : heightLogical);
    return heightLogical;
  }
  // Comes after the measuring branch, so DT_CALCRECT works without an active painter.
  if (!IsValid()) return heightLogical;
  d->painter->save();
  d->painter->setWorldTransform(QTransform());
  d->painter->setFont(font);
  if (d->s.bkMode == OPAQUE && !text.isEmpty()) {
    QRectF box = fm.boundingRect(dev, qflags, text);
    // The background covers only the text's own box, cut to the rectangle unless DT_NOCLIP lets
    // the text run past it.
    d->painter->fillRect(box.intersected((flags & DT_NOCLIP) ? box : dev), ColorFromColorref(d->s.bkColour));
  }
  d->painter->setPen(ColorFromColorref(d->s.textColour));
  d->painter->drawText(dev, qflags, text);
  d->painter->restore();
  return heightLogical;
}

namespace {
// Codes other than these three copy the source over the target.
QPainter::CompositionMode ModeForRop(uint32_t rop) {
  switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    default: return QPainter::CompositionMode_Source;
  }
}
}  // namespace

bool DeviceContext::BitBlt(int x, int y, int width, int height, DeviceContext& source, int sx, int sy,
                           uint32_t rop) {
  // Equal logical sizes can still mean scaling if the two contexts have different mappings.
  return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, DeviceContext& source, int sx,
                               int sy, int sw, int sh, uint32_t rop) {
  if (!IsValid()) return false;
  const QRectF target = d->Mapping().mapRect(QRectF(x, y, width, height));
  // These three operations need no source pixels, so they are settled before the source is looked
  // at.
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
    const QTransform t = d->painter->worldTransform();
    d->painter->setWorldTransform(QTransform());
    if (rop == DSTINVERT) {
      if (IsRasterDevice(d->device)) {
        d->painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        d->painter->fillRect(target, Qt::black);
      }
    } else {
      d->painter->setCompositionMode(QPainter::CompositionMode_Source);
      d->painter->fillRect(target, rop == BLACKNESS ? Qt::black : Qt::white);
    }
    d->Done();
    d->painter->setWorldTransform(t);
    return true;
  }
  const QImage* image = source.d->bitmap.get();
  if (!image && source.d->device && source.d->device->devType() == QInternal::Image)
    image = static_cast<const QImage*>(source.d->device);
  // The source must be backed by a QImage; a widget or pixmap can't be copied from.
  if (!image) return false;
  const QRectF from = source.d->Mapping().mapRect(QRectF(sx, sy, sw, sh));
  QPainter::CompositionMode mode = ModeForRop(rop);
  // Devices without bitwise modes get a plain draw whatever operation was asked for.
  if (!IsRasterDevice(d->device)) mode = QPainter::CompositionMode_SourceOver;
  const QTransform t = d->painter->worldTransform();
  d->painter->setWorldTransform(QTransform());
  d->painter->setCompositionMode(mode);
  d->painter->setRenderHint(QPainter::SmoothPixmapTransform, d->s.stretchMode == HALFTONE);
  // Mirror when a width or height is negative, as the original does.
  QImage part = image->copy(from.toRect().normalized());
  // Only differing signs mirror: width -50 with source width 50 flips the picture, while two
  // negative widths cancel out.
  const bool mirrorX = (width < 0) != (sw < 0), mirrorY = (height < 0) != (sh < 0);
  if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
  d->painter->drawImage(target.normalized(), part);
  d->Done();
  d->painter->setWorldTransform(t);
  return true;
}

bool DeviceContext::TransparentBlt(int x, int y, int width, int height, DeviceContext& source, int sx,
                                   int sy, int sw, int sh, COLORREF key) {
  if (!IsValid()) return false;
  const QImage* image = source.d->bitmap.get();
  if (!image && source.d->device && source.d->device->devType() == QInternal::Image)
    image = static_cast<const QImage*>(source.d->device);
  if (!image) return false;
  const QRectF from = source.d->Mapping().mapRect(QRectF(sx, sy, sw, sh)).normalized();
  // The copy leaves the source bitmap untouched, and the ARGB format supplies the alpha channel
  // that marks transparent pixels.
  QImage part = image->copy(from.toRect()).convertToFormat(QImage::Format_ARGB32);
  const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  // The key must match exactly in all three colours; the top byte is masked off on both sides.
  // Writing 0 makes a pixel fully transparent, and this happens before the drawing scales the
  // image.
  for (int row = 0; row < part.height(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(row));
    for (int col = 0; col < part.width(); ++col)
      if ((line[col] & 0xFFFFFF) == (keyRgb & 0xFFFFFF)) line[col] = 0;
  }
  const QRectF target = d->Mapping().mapRect(QRectF(x, y, width, height)).normalized();
  const QTransform t = d->painter->worldTransform();
  d->painter->setWorldTransform(QTransform());
  // Source-over honours the alpha just written; a plain copy mode would paint the keyed pixels
  // too.
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  d->painter->drawImage(target, part);
  d->painter->setWorldTransform(t);
  return true;
}

// Stretches the whole image to the target. The composition mode is the source-over left by Done,
// so transparent parts of the image let the background show.
void DeviceContext::DrawImage(const RECT& target, const QImage& image) {
  if (!IsValid() || image.isNull()) return;
  const QRectF dev = d->Mapping().mapRect(QRectF(QPointF(target.left, target.top), QPointF(target.right, target.bottom))).normalized();
  const QTransform t = d->painter->worldTransform();
  d->painter->setWorldTransform(QTransform());
  d->painter->setRenderHint(QPainter::SmoothPixmapTransform, d->s.stretchMode == HALFTONE);
  d->painter->drawImage(dev, image);
  d->painter->setWorldTransform(t);
}

}  // namespace platform::ui
