// The painter of the graphics library EcgCanvas and the records its callers pass: one IGraphics
// wraps one drawing surface and offers text, rectangles, images, lines, the ECG paper grid,
// chart axes, unit conversions, the ECG page layout engine (lead cells) and the wave, ruler and
// mark painters.
//
// Units: pixels of the surface; with s = the surface's dots per inch / 254, one millimetre of
// paper is 10·s pixels; pen widths in tenths of a millimetre are multiplied by s. Colours are
// COLORREF values (0x00BBGGRR) drawn opaque unless an alpha is given. Statuses: 0 is success; a
// failing drawing step is remembered as the painter's last status and never stops an operation.
// Texts are UTF-16. Painters are made by IGdiPlus and destroyed through Release.
#pragma once

#include <GdiTypes.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IAnimate;
namespace platform::ui {
class DeviceContext;
}

// Font description of the painters.
struct SFontSpec {
    int32_t Bold;        // non-zero = bold
    float Size;          // points; the workstation uses 7.5, 9, 10.5, 11.5, 14, 16 and 22
    char16_t Face[32];   // face name, zero-terminated
};
static_assert(sizeof(SFontSpec) == 72 && offsetof(SFontSpec, Face) == 8);

// One lead cell of an ECG page. Coordinates are surface pixels.
struct SLeadCell {
    float TraceStart;        // x of the lead's sample 0: Left + 5 mm (the margin holds the 1 mV pulse)
    float Baseline;          // y of the zero line
    float Top, Bottom;       // vertical extent
    float Left, Right;       // horizontal extent
    const int16_t* Samples;  // start of the lead's samples (sample units)
    int32_t SampleCount;     // samples behind Samples (cell 0 on input to DrawWave: samples per lead)
    int32_t First, Last;     // half-open range of sample indexes the cell shows
    int16_t Upper, Lower;    // typical positive and negative excursion, sample units
    int16_t Inverted;        // 1: drawn upside down, labelled "-" + name
    int16_t Continued;       // 1: not in the first column; a 1 mV tick instead of the pulse
    char16_t Name[32];       // lead label, written by the caller
    int32_t Highlights[5];   // emphasised ranges: first index in bits 0-15, last in 16-31; 0 = none
};

// Trace style of the wave painters.
struct SWaveStyle {
    float Speed;                // paper speed, mm/s
    float Gain;                 // mm/mV
    int32_t LineWidth;          // tenths of a millimetre
    COLORREF TraceColour;
    COLORREF HighlightColours[5];  // one per highlight range of a cell
    COLORREF LabelColour;
    SFontSpec LabelFont;
};
static_assert(sizeof(SWaveStyle) == 112);

// DrawText format bits.
inline constexpr uint32_t kTextLeft = 0x0, kTextCentre = 0x1, kTextRight = 0x2;
inline constexpr uint32_t kTextTop = 0x0, kTextVCentre = 0x4, kTextBottom = 0x8;
inline constexpr uint32_t kTextNoWrap = 0x20;

// Lead cell arrays of the callers hold this many cells; the layout engine never fills more.
inline constexpr int kMaxLeadCells = 21;

// Layout word: columns, rows, rhythm strips, lead cells.
constexpr uint32_t LayoutWord(uint32_t columns, uint32_t rows, uint32_t rhythm, uint32_t cells) {
    return (columns << 24) | ((rows & 0xFF) << 16) | ((rhythm & 0xFF) << 8) | (cells & 0xFF);
}
constexpr int LayoutColumns(uint32_t word) { return int(word >> 24); }
constexpr int LayoutRows(uint32_t word) { return int((word >> 16) & 0xFF); }
constexpr int LayoutRhythm(uint32_t word) { return int((word >> 8) & 0xFF); }
constexpr int LayoutCells(uint32_t word) { return int(word & 0xFF); }

class IGraphics {
public:
    // Deletes the painter and what it owns.
    virtual void Release() = 0;

    // --- primitives ---
    // Text in the rectangle with format bits (kText*): wrapped in whole lines and trimmed with an
    // ellipsis unless kTextNoWrap. Measures into *measured when given; draws when colour != -1.
    // 1 for a null or empty text, else the status of the last step.
    virtual int DrawText(RECT rect, const char16_t* text, const SFontSpec* font, uint32_t format,
                         COLORREF colour, RECT* measured) = 0;
    // Linear gradient over the rectangle; mode 0 horizontal, 1 vertical, 2 forward diagonal,
    // 3 backward diagonal.
    virtual int FillGradient(RECT rect, COLORREF from, COLORREF to, int mode) = 0;
    // Three-slice horizontal stretch of a typed resource image (cap width capWidth); the result
    // is the image's y offset. A bitmap resource (null type) tiles the rectangle. 1 when the image
    // cannot be loaded.
    virtual int DrawResourceImageSliced(RECT rect, int resourceId, const char* moduleName,
                                        const char* resourceType, int capWidth) = 0;
    // Filled (fill != 0) or outlined rectangle in colour with alpha; pen width in pixels.
    virtual int DrawRect(RECT rect, COLORREF colour, float penWidth, int fill, int alpha) = 0;
    virtual int DrawLineI(int x1, int y1, int x2, int y2, COLORREF colour, float width) = 0;
    // Value curve of the first n of `count` values between minimum and maximum above zeroY. -1 for
    // count <= 1, n <= 0, count < n or minimum >= maximum; else 0.
    virtual int DrawValueCurve(RECT rect, int zeroY, const int16_t* values, int count, int n,
                               int maximum, int minimum) = 0;
    virtual int DrawResourceImage(RECT target, RECT source, int resourceId, const char* moduleName,
                                  const char* resourceType) = 0;
    // Image file scaled into the target with white transparent. -1 when it cannot be loaded.
    virtual int DrawImageFileKeyed(const char* fileName, RECT target) = 0;
    // Copies the owned bitmap scaled into the target on dc; flatten puts it over white first.
    // -1 when the painter owns no bitmap.
    virtual int StretchToDC(platform::ui::DeviceContext* dc, RECT target, int flatten) = 0;
    virtual int DrawResourceImageAttr(RECT rect, int resourceId, uint32_t alignment,
                                      const char* moduleName, const char* resourceType, int keyed) = 0;
    // The animation's current frame, unscaled. -1 for a null animation or one without an image.
    virtual int DrawImageAt(POINT at, IAnimate* animation) = 0;
    // Chart axes around *plot, which becomes the plot area. Returns (gy << 16) | (gx & 0xFFFF).
    virtual int DrawChartAxes(RECT* plot, const std::vector<std::u16string>* titles,
                              const std::vector<std::u16string>* xLabels,
                              const std::vector<std::u16string>* yLabels, const SFontSpec* titleFont,
                              const SFontSpec* labelFont) = 0;
    // ECG paper grid. Widths in tenths of a millimetre, square size in millimetres; minor style
    // 0 solid, 1 dotted, other values no minor lines. Returns 0.
    virtual int DrawPaperGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor,
                              int minorStyle, int majorWidth, COLORREF majorColour, int squareSize) = 0;

    // --- wave painters ---
    // Traces, calibration pulses and labels of the cells. The stop index of the last cell's
    // trace; -1 when count < 1.
    virtual int DrawLeadTraces(SLeadCell* cells, int count, const SWaveStyle* style, int samplingRate,
                               int unitsPerMv, int startOffset, int ignored) = 0;
    // The same; halveChestGain != 0 draws cells 6 onward at half gain (pulse at full gain).
    virtual int DrawLeadTracesEx(SLeadCell* cells, int count, const SWaveStyle* style,
                                 int samplingRate, int unitsPerMv, int startOffset, int ignored,
                                 int halveChestGain) = 0;

    // --- conversions ---
    // Samples that fit in a distance: trunc((pixels - (withMargin ? 5 mm : 0)) / pixels per sample).
    virtual int PixelToValue(float pixels, int samplingRate, float speed, int withMargin) = 0;
    // pixels / (10·s · factor): millivolts with factor = gain, millimetres with factor = 1.
    virtual float PixelsToMillimetres(int pixels, float factor) = 0;
    // 10·s · samples · speed / rate.
    virtual float ValueToPixels(int samples, int samplingRate, float speed) = 0;

    // --- page layout ---
    // Fills the lead cells of a page for the layout code (cell 0 carries the area, the sample
    // block and the samples per lead on input). Returns the layout word.
    virtual uint32_t DrawWave(SLeadCell* cells, int layoutCode, float speed, int samplingRate,
                              float gain, int unitsPerMv, int cabreraOrTotal, int fixedHeight,
                              uint32_t pageWord, int startOffset) = 0;
    virtual uint32_t DrawWaveEx(SLeadCell* cells, int layoutCode, float speed, int samplingRate,
                                float gain, int unitsPerMv, int cabreraOrTotal, int fixedHeight,
                                uint32_t pageWord, int startOffset, int leadCountOverride) = 0;
    // Cabrera order of the limb leads: position -> lead (forward) or lead -> position.
    virtual int MapLayoutIndex(int index, int forward) = 0;
    // Spreads the named cells (lead cells, then rhythm strips) vertically over the area. 0.
    virtual int LayoutLeadCells(SLeadCell* cells, int rows, int columns, int leadCells, int rhythmStrips,
                                RECT area, uint8_t even) = 0;
    // 1 when all rows fit one page, else (rows per page << 16) | pages.
    virtual int PagesForLength(int totalSamples, float width, int layoutCode, float speed,
                               int samplingRate) = 0;
    // 6, 12 or 0.
    virtual int FirstLeadOfLayout(int layoutCode) = 0;

    // --- rulers and marks ---
    virtual int DrawRuler(RECT area, int startSample, int sampleCount, float speed, int samplingRate,
                          const SFontSpec* font, COLORREF colour, const char16_t* unit) = 0;
    // Bar code of '1' (bar) and '0' (space) modules. (height << 16) | width, with margins.
    virtual int DrawBarcode(POINT origin, const char* modules) = 0;
    virtual int DrawBeatMarks(SLeadCell* cell, int startOffset, float mmPerSample, float mmPerUnit,
                              float halfLengthMm, const int32_t* positions, int count) = 0;
    virtual int DrawQrsMark(float xOrigin, float yCentre, float mmPerPosition, float halfLengthMm,
                            const SFontSpec* font, const COLORREF* colours, const int32_t* positions,
                            int count) = 0;
    virtual int DrawBeatRateMarks(SLeadCell* cell, int startOffset, float mmPerPosition,
                                  const int32_t* positions, int count, int selectedIndex,
                                  const SFontSpec* font, COLORREF textColour) = 0;
    virtual int DrawCaliperLine(float xOrigin, float yCentre, float mmPerPosition, float halfLengthMm,
                                int ignored, COLORREF colour, const int32_t* positions, int count) = 0;

protected:
    virtual ~IGraphics() = default;
};
