// The gallery's ECG strip sheets: MIT-BIH 208 three leads high with beat colours on the
// millimetre grid, and one beat with the ST measure lines; kept in the build's artefacts.
#include "GalleryRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMap>

namespace {

// Pixels per colour of a picture.
QMap<QRgb, int> Colours(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
    return counts;
}

// Strongly coloured (neither grey nor the pink of the grid) pixels of a colour count.
int SaturatedColours(const QMap<QRgb, int>& counts, int minimum) {
    int found = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const QColor c = QColor::fromRgb(it.key());
        if (c.hsvSaturation() > 120 && c.value() > 100 && it.value() >= minimum) ++found;
    }
    return found;
}

TEST(HolterWidgetGallery, DrawsTheStripSheets) {
    const QString out = (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/strips"));
    QString errors;
    ASSERT_EQ(gallerytest::RunGalleryInto(out, &errors), 0) << errors.toStdString();

    const QImage strip(out + QStringLiteral("/CDrawMultiWave.png"));
    ASSERT_FALSE(strip.isNull());
    EXPECT_GT(strip.width(), 900);
    const QMap<QRgb, int> stripColours = Colours(strip);
    EXPECT_GT(stripColours.value(qRgb(255, 168, 168) & 0xFFFFFF), 1000) << "the darker grid lines";
    EXPECT_GT(stripColours.value(qRgb(255, 205, 205) & 0xFFFFFF), 1000) << "the lighter grid lines";
    EXPECT_GE(SaturatedColours(stripColours, 300), 2) << "normal and ventricular beats in their colours";

    const QImage st(out + QStringLiteral("/CDrawOneWaveEx.png"));
    ASSERT_FALSE(st.isNull());
    const QMap<QRgb, int> stColours = Colours(st);
    for (QRgb line : {qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(0, 255, 0)})
        EXPECT_GT(stColours.value(line & 0xFFFFFF), 100) << std::hex << line;
}

}  // namespace
