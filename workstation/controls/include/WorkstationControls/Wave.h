// The wave panel ("wave"): one ECG trace on the ECG paper grid. The owner gives it samples; each
// pixel column shows the sample of largest magnitude of its group of samples.
//
// Layout attributes (integers, decimal or 0x-hexadecimal; colours are kit colour values
// 0xAARRGGBB): colorBigGrid, colorSmallGrid, colorWave, colorBkgnd, wavePenWidth,
// bigGridPenWidth, smallGridPenWidth.
#pragma once

#include <platform/ui/Layout.h>

#include <QWidget>

#include <cstdint>
#include <vector>

namespace workstation {

class SWave : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    static constexpr int kGainMmPerMv = 10;
    static constexpr int kUnitsPerMv = 369;
    static constexpr int kSpeedMmPerS = 25;
    static constexpr int kSampleRate = 1000;

    explicit SWave(QWidget* parent = nullptr);
    ~SWave() override;

    bool SetAttribute(const QString& name, const QString& value) override;

    // Keeps a copy of the samples (replacing the previous copy) and appends their points, at the
    // pixels per millimetre of the screen the panel is on.
    void SetData(const int16_t* samples, int count);

    const std::vector<int16_t>& Points() const { return points_; }
    const std::vector<int16_t>& Samples() const { return samples_; }

    // Horizontal pixels per millimetre of the panel's screen (96 dpi without a screen).
    double PixelsPerMm() const;

    // Samples per pixel column at `pixelsPerMm`: rate ÷ (speed × pixels per mm), truncated, at
    // least 1.
    static int SamplesPerColumn(double pixelsPerMm);
    // Appends one point per complete group of SamplesPerColumn samples: the group's sample of
    // largest magnitude (the first of equals), in pixels from the base line.
    static void AppendPoints(const int16_t* samples, int count, double pixelsPerMm, std::vector<int16_t>& points);

    uint32_t ColorBigGrid() const { return colorBigGrid_; }
    uint32_t ColorSmallGrid() const { return colorSmallGrid_; }
    uint32_t ColorWave() const { return colorWave_; }
    uint32_t ColorBkgnd() const { return colorBkgnd_; }
    int WavePenWidth() const { return wavePenWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t colorBigGrid_ = 0xFFEEC8A6;
    uint32_t colorSmallGrid_ = 0xFFF5D7C1;
    uint32_t colorWave_ = 0xFFFF0000;
    uint32_t colorBkgnd_ = 0xFFFFFFFF;
    int wavePenWidth_ = 2;
    int bigGridPenWidth_ = 2;
    int smallGridPenWidth_ = 1;
    std::vector<int16_t> samples_;
    std::vector<int16_t> points_;
};

}  // namespace workstation
