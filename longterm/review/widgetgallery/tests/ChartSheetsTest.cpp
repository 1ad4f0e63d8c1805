// The gallery's chart sheets: the axis painter's frame around a histogram and around a day-long
// trend on a time axis; kept in the build's artefacts.
#include "GalleryRun.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(HolterWidgetGallery, DrawsTheChartFrames) {
    const QString out = (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/charts"));
    QString errors;
    ASSERT_EQ(gallerytest::RunGalleryInto(out, &errors), 0) << errors.toStdString();

    const QRgb axis = qRgb(0, 40, 99), grid = qRgb(180, 180, 180);
    const QImage histogram(out + QStringLiteral("/CDrawHistogramBase_histogram.png"));
    ASSERT_FALSE(histogram.isNull());
    // Both axes (540 + 310 pixels) and their ticks.
    EXPECT_GT(Count(histogram, axis), 850);
    EXPECT_GT(Count(histogram, grid), 500) << "dotted grid lines";
    EXPECT_GT(Count(histogram, qRgb(70, 130, 180)), 5000) << "the bars";

    const QImage trend(out + QStringLiteral("/CDrawHistogramBase_trend.png"));
    ASSERT_FALSE(trend.isNull());
    EXPECT_GT(Count(trend, axis), 850);
    EXPECT_GT(Count(trend, grid), 500);
    EXPECT_GT(Count(trend, qRgb(220, 30, 30)), 500) << "the heart-rate trace";
}

}  // namespace
