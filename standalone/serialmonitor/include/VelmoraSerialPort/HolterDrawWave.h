// The live strip painter of the serial monitor: ECG paper, calibration pulse, strips with a sweep
// gap, pace marks and interval/amplitude measurements, drawn on a device context at a physical
// scale (pixels per millimetre). Every drawing selects its own pens, fonts and brushes and
// restores the previous ones.
#pragma once

#include <VelmoraSerialPort/VelmoraSerialPortExport.h>

#include <GdiTypes.h>

#include <cstdint>

namespace platform::ui {
class DeviceContext;
}

namespace velmora_def {
// A size in two doubles (here: pixels per millimetre, x and y).
struct CSizeF {
    double cx = 0;
    double cy = 0;
};
}  // namespace velmora_def

namespace serialmon {

// Where strip k of DrawMeasureRst goes: row k mod rows, column k div rows.
struct MeasureCell {
    int row = 0;
    int column = 0;
};

class VELMORASERIALPORT_EXPORT CHolterDrawWave {
public:
    using CDC = platform::ui::DeviceContext;

    void SetSize(const velmora_def::CSizeF& pixelsPerMm);
    double PixelsPerMmX() const { return m_pxPerMmX; }
    double PixelsPerMmY() const { return m_pxPerMmY; }

    // The device's horizontal pixels per inch / 254 (pixels per tenth of a millimetre).
    static float CalcMMPixs(CDC* dc);
    // ECG paper: a line every millimetre, bold every 5 mm; grey or pink.
    void DrawGrid(CDC* dc, const RECT& rect, int grey) const;
    // Draws the pink paper when `showGrid` and `pink` are both non-zero; nothing else.
    void DrawAllWave(CDC* dc, const RECT& rect, int showGrid, int pink, int, int, int16_t**, int16_t*, int, int, float,
                     float) const;
    // Calibration pulse, the lead's name and one strip of `count` samples; `sweep` is the sweep
    // position (-1 none) around which 20 samples are left out.
    void DrawOneWave(CDC* dc, const RECT& rect, int lead, int leadSet, const int16_t* samples, const int16_t*,
                     int count, int, float, float gain, int sweep) const;
    // A blue 15 mm mark for every non-zero pace value.
    void DrawPaceFlag(CDC* dc, const RECT& rect, const int16_t* pace, int count) const;
    // The interval box from sample `first` to `second` with its duration, and each strip's
    // amplitude difference in its cell of rows x columns.
    void DrawMeasureRst(CDC* dc, const RECT& rect, int rows, int columns, int sampleRate, float gain, int first,
                        int second, int16_t** strips, int count) const;
    // The 1 mV calibration pulse at the rectangle's bottom left, `gain` mm per mV high.
    void DrawStandardWave(CDC* dc, const RECT& rect, float gain) const;

    static void QuickSort(int16_t* values, int first, int last);
    // Samples that fit into `width` pixels: ceiling(width x rate / (px per mm x speed)); -1 when
    // either float is within ±0.00001 of 0.
    static int CalcShowPointsInRect(int width, int sampleRate, float pxPerMm, float speedMmPerS);
    // width / (count - 1); -1 when count is 1.
    static float CalcPixelsPerTwoPoints(int width, int count);
    // values[i] = b x (c x values[i] x 10) / a, truncated; nothing when a is within ±0.00001 of 0.
    static void AD2Pixels(int16_t* values, int count, float a, float b, float c);
    static MeasureCell MeasureCellOf(int strip, int rows);

private:
    double m_pxPerMmX = 0;
    double m_pxPerMmY = 0;
};

}  // namespace serialmon
