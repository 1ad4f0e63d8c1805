// What a picture of a cuff wave chart shows, read from its pixels alone: where the red wave lies,
// the chart's area above its time axis, and the SYS, MAP and DIA marks in their colours. The
// screen's wave view and the printed wave page draw in the same colours, so one reading serves
// both.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <vector>

namespace abpreviewtest {

enum class AbpWavePixel { Other, Wave, Sys, Map, Dia, Dark };

// The class of one pixel by its hue (lighter, smoothed pixels keep the hue of their line).
inline AbpWavePixel AbpWavePixelOf(QRgb rgb)
{
    const QColor c(rgb);
    if (c.hsvSaturation() < 60)
        return std::max({c.red(), c.green(), c.blue()}) < 160 ? AbpWavePixel::Dark : AbpWavePixel::Other;
    const int hue = c.hsvHue();
    if (hue <= 15 || hue >= 345)
        return AbpWavePixel::Wave;
    if (hue >= 245 && hue <= 280)
        return AbpWavePixel::Sys;
    if (hue >= 200 && hue <= 230)
        return AbpWavePixel::Map;
    if (hue >= 290 && hue <= 315)
        return AbpWavePixel::Dia;
    return AbpWavePixel::Other;
}

// The class of every pixel of a picture, read once.
struct AbpWavePicture {
    explicit AbpWavePicture(const QImage& picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        width = image.width();
        height = image.height();
        kinds.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                kinds[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    AbpWavePixelOf(row[x]);
        }
    }
    AbpWavePixel At(int x, int y) const
    {
        return kinds[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    QRect Rect() const { return QRect(0, 0, width, height); }
    int width = 0, height = 0;
    std::vector<AbpWavePixel> kinds;
};

struct AbpWaveMark {
    int x = -1;                 // the column holding most pixels of the mark's colour
    int top = -1, bottom = -1;  // the extent of those pixels in that column
    int waveTop = -1, waveBottom = -1;  // the wave's extent within 3 columns of the mark
};

struct AbpWaveChartPixels {
    QRect wave;        // bounding box of the wave's pixels
    int top = -1;      // the chart area's top (the frame's top line, or the picture's top)
    int axis = -1;     // the time axis below the wave
    std::array<AbpWaveMark, 3> marks;  // SYS, MAP, DIA
};

// Reads one chart in `region` of `image`. With `framed`, the area's top is the nearest dark line
// above the wave across its width (the printed chart's frame); without, it is the region's top.
inline AbpWaveChartPixels AbpReadWaveChart(const AbpWavePicture& image, QRect region, bool framed)
{
    AbpWaveChartPixels out;
    region &= image.Rect();
    int left = region.right() + 1, right = -1, top = region.bottom() + 1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.At(x, y) == AbpWavePixel::Wave) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return out;
    out.wave = QRect(QPoint(left, top), QPoint(right, bottom));
    const auto darkRow = [&](int y) {
        int dark = 0;
        for (int x = left; x <= right; ++x)
            dark += image.At(x, y) == AbpWavePixel::Dark ? 1 : 0;
        return dark * 10 >= (right - left + 1) * 9;
    };
    for (int y = bottom + 1; y <= region.bottom() && out.axis < 0; ++y)
        if (darkRow(y))
            out.axis = y;
    out.top = framed ? -1 : region.top();
    for (int y = top - 1; framed && y >= region.top() && out.top < 0; --y)
        if (darkRow(y))
            out.top = y;
    const AbpWavePixel kinds[3] = {AbpWavePixel::Sys, AbpWavePixel::Map, AbpWavePixel::Dia};
    for (int m = 0; m < 3; ++m) {
        AbpWaveMark& mark = out.marks[static_cast<std::size_t>(m)];
        int most = 0;
        for (int x = region.left(); x <= region.right(); ++x) {
            int n = 0, first = -1, last = -1;
            for (int y = region.top(); y <= region.bottom(); ++y)
                if (image.At(x, y) == kinds[m]) {
                    ++n;
                    first = first < 0 ? y : first;
                    last = y;
                }
            if (n > most) {
                most = n;
                mark.x = x;
                mark.top = first;
                mark.bottom = last;
            }
        }
        if (mark.x < 0)
            continue;
        for (int x = std::max(region.left(), mark.x - 3); x <= std::min(region.right(), mark.x + 3); ++x)
            for (int y = region.top(); y <= region.bottom(); ++y)
                if (image.At(x, y) == AbpWavePixel::Wave) {
                    mark.waveTop = mark.waveTop < 0 ? y : std::min(mark.waveTop, y);
                    mark.waveBottom = std::max(mark.waveBottom, y);
                }
    }
    return out;
}

// The horizontal bands of `image` that hold wave pixels, separated by at least `gap` rows
// without any: one band a chart on a page of several.
inline std::vector<QRect> AbpWaveBands(const AbpWavePicture& image, int gap)
{
    std::vector<QRect> bands;
    int start = -1, last = -1;
    for (int y = 0; y < image.height; ++y) {
        bool wave = false;
        for (int x = 0; x < image.width && !wave; ++x)
            wave = image.At(x, y) == AbpWavePixel::Wave;
        if (!wave)
            continue;
        if (start >= 0 && y - last > gap) {
            bands.emplace_back(0, start, image.width, last - start + 1);
            start = -1;
        }
        if (start < 0)
            start = y;
        last = y;
    }
    if (start >= 0)
        bands.emplace_back(0, start, image.width, last - start + 1);
    return bands;
}

// The wave fills the middle half of the area between its top and its time axis (a pixel and 2 %
// of the area's height either way for the drawing's rounding), and each mark runs across the wave
// where it stands, DIA left of MAP left of SYS.
inline void ExpectAWaveFillingTheMiddleHalf(const AbpWaveChartPixels& chart)
{
    ASSERT_FALSE(chart.wave.isNull()) << "no wave";
    ASSERT_GE(chart.top, 0) << "no top above the wave";
    ASSERT_GT(chart.axis, chart.top) << "no time axis below the wave";
    const double area = chart.axis - chart.top;
    const double slack = 1 + 0.02 * area;
    EXPECT_NEAR(chart.wave.top(), chart.top + area / 4, slack) << "top " << chart.top << " axis " << chart.axis;
    EXPECT_NEAR(chart.wave.bottom(), chart.top + area * 3 / 4, slack) << "top " << chart.top << " axis " << chart.axis;
    const char* names[3] = {"SYS", "MAP", "DIA"};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(names[m]);
        const AbpWaveMark& mark = chart.marks[static_cast<std::size_t>(m)];
        ASSERT_GE(mark.x, 0) << "no mark";
        EXPECT_GT(mark.x, chart.wave.left());
        EXPECT_LT(mark.x, chart.wave.right());
        ASSERT_GE(mark.waveTop, 0) << "no wave at the mark";
        EXPECT_LE(mark.top, mark.waveTop) << "the mark starts above the wave";
        EXPECT_GE(mark.bottom, mark.waveBottom) << "the mark ends below the wave";
        EXPECT_GE(mark.bottom - mark.top, area * 0.8) << "the mark spans the area";
    }
    EXPECT_LT(chart.marks[2].x, chart.marks[1].x);
    EXPECT_LT(chart.marks[1].x, chart.marks[0].x);
}

}  // namespace abpreviewtest
