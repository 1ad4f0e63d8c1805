// The workstation's standard fonts in the configured font family (System/FontFamily), their
// font descriptions for the graphics painters, memory bitmaps re-created only when their size
// changes, the background fill of the classic windows, and the style applier of kit windows.
#pragma once

#include <IGraphics.h>

#include <QImage>
#include <QString>

#include <array>

class QComboBox;
class QFont;
class QWidget;
namespace platform::ui {
class DeviceContext;
}

namespace workstation {

// The seven standard sizes, in tenths of a point.
inline constexpr std::array<int, 7> kStandardFontSizes = {75, 90, 105, 115, 140, 160, 220};

// The seven standard fonts (7.5, 9, 10.5, 11.5, 14, 16 and 22 pt) in the configured family,
// made on first use and kept until exit. GUI thread only.
const std::array<QFont, 7>& GetStandardFonts();

// Fills a font description for size index 0..6: not bold, the size in points and the configured
// family (cut to 31 UTF-16 units). Another index leaves the description untouched.
void GetFontDescription(SFontSpec& description, int sizeIndex);

// Step of a font-family enumeration: appends the family to the combo box (at the end) and asks
// for the next family (returns 1).
int AddFontFaceToCombo(const QString& family, QComboBox* combo);

// Results of CMemBitmap::Ensure.
inline constexpr int kBitmapKept = 1;
inline constexpr int kBitmapMade = 0;
inline constexpr int kBitmapNotMade = -1;

// An off-screen bitmap kept between drawings.
class CMemBitmap {
public:
    // kBitmapKept when the bitmap already has this size; kBitmapMade when it was (re)created,
    // 32-bit RGB with the dots per inch of `dc` (may be null); kBitmapNotMade when it cannot be
    // made (the size is not positive or too large): the log gets "创建位图失败，尺寸：%dX%d" and
    // the system's error text, and the holder is left empty.
    int Ensure(const platform::ui::DeviceContext* dc, int width, int height);

    QImage& Bitmap() { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    QImage bitmap_;
    int width_ = 0;
    int height_ = 0;
};

// The background of the classic windows' memory drawings.
inline constexpr COLORREF kBackgroundColour = 0xF9F7F6;
// Fills (0, 0, width, height) of the memory device context with kBackgroundColour.
void FillBackground(platform::ui::DeviceContext& dc, int width, int height);

// Applies a style attribute text (`name="value" ...`) to a kit window: the text is parsed as
// the element <style .../> and each attribute is handed to the window's SetAttribute. Windows
// that take no attributes, and texts that do not parse, are left alone.
void ApplyWindowStyle(QWidget* window, const QString& attributes);

}  // namespace workstation
