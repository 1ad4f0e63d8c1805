// The readings of the screen calipers: a distance on screen turned into samples, milliseconds,
// heart rate or paper millimetres (time) and into millivolts or millimetres (amplitude), with
// the graphics library's conversions on a painter scaled like the window's device.
#pragma once

#include <IGraphics.h>
#include <WorkstationDrawing/GdiPlusLib.h>

#include <QImage>
#include <QString>

#include <cstdint>

class QWidget;

namespace workstation {

// Units of the readings.
inline constexpr int kUnitMm = 0;
inline constexpr int kUnitBpm = 1;   // horizontal only
inline constexpr int kUnitMs = 2;    // horizontal only
inline constexpr int kUnitMv = 1;    // vertical only

// A painter for conversions only, with the logical dots per inch of `widget`'s device.
class CReadingPainter {
public:
    explicit CReadingPainter(const QWidget* widget);
    IGraphics* Get() const { return graphics_.Get(); }

private:
    CGraphicsPtr graphics_;
};

// A time reading that cannot be taken (no painter); it stays one through SamplesToMs and shows
// as an empty value box.
inline constexpr int kNoReading = -1;
// Samples in a distance (pixels), at most `samplesPerLead` (never below 0); kNoReading without a
// painter.
int CaliperSamples(IGraphics* graphics, int distance, int samplingRate, float speed, int32_t samplesPerLead);
// samples x 1000 / rate (integer division); kNoReading for a negative count, 0 for a rate of 0.
int SamplesToMs(int samples, int samplingRate);
// The value box of the slider: "%d" ms, "%d" of 60000 / ms, or paper mm truncated; empty below 1 ms.
QString TimeReadingText(int ms, int unit, float speed);
// Millivolts of a vertical distance (pixels) at `gain` mm/mV; 0 without a painter.
float CaliperMillivolts(IGraphics* graphics, int distance, float gain);
// "%.2lf" of mV, or the millimetres (mV x gain) truncated.
QString AmplitudeReadingText(float millivolts, int unit, float gain);
// "mm", "bpm", "ms" (horizontal) and "mm", "mV" (vertical).
QString HorizontalUnitText(int unit);
QString VerticalUnitText(int unit);

}  // namespace workstation
