// The test pictures' PNG writer: what Qt reads back from the file is the picture, pixel for pixel,
// in grey, RGB and RGBA, on pictures too wide for one deflate buffer; a folder that does not exist
// fails without leaving a file.
#include "ArtefactPng.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ArtefactPng, ReadsBackAsThePictureInEveryKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QImage::Format format;
        int width, height;
    } cases[] = {
        {"rgb", QImage::Format_RGB32, 3001, 37},  // a row of 9004 bytes, the whole over 64 KiB
        {"grey", QImage::Format_Grayscale8, 257, 131},
        {"rgba", QImage::Format_ARGB32, 101, 203},
        {"one", QImage::Format_RGB32, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.width, c.height, c.format);
        // Noise-like content (no long runs) with every channel varying on its own.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const unsigned v = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
                picture.setPixel(x, y,
                                 c.format == QImage::Format_Grayscale8 ? (v >> 24)
                                                                         : qRgba(int(v >> 24), int(v >> 16) & 255,
                                                                                 int(v >> 8) & 255, int(v & 255)));
            }
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(artefact::SavePng(picture, file));
        QImage back(file);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), picture.size());
        EXPECT_EQ(back.hasAlphaChannel(), c.format == QImage::Format_ARGB32);
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    }
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/x.png"));
    EXPECT_FALSE(artefact::SavePng(small, missing));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(artefact::SavePng(QImage(), dir.filePath(QStringLiteral("null.png"))));
}

}  // namespace
