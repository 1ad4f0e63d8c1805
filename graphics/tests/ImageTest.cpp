// Images of the graphics library: encoders by MIME type (checked with an outside reader),
// animated images, module resources, painters on bitmaps and image drawing.
#include "CanvasTestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <functional>

using namespace canvastest;

namespace {

// A red block on white, columns 50 to 299 and rows 100 to 199. The checks probe (100, 150) inside
// it and (10, 10) outside.
QImage TestPicture() {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 300; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Asks the file(1) program, so the format is judged by something other than Qt. -b leaves the path
// out of the answer. If the program cannot be run, the text is empty and the caller's check fails.
QString FileType(const QString& path) {
    QProcess file;
    file.start(QStringLiteral("file"), {QStringLiteral("-b"), path});
    file.waitForFinished();
    return QString::fromUtf8(file.readAllStandardOutput());
}

// An animated GIF of three 640 x 480 frames with delays 10, 20 and 30 hundredths, written with
// giflib directly.
bool WriteAnimation(const QString& path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toUtf8().constData(), false, &error);
    if (!gif) return false;
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Graphic control extensions, which carry the delays, belong to GIF89a, and the version has to
    // be set before the screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, 640, 480, 2, 0, map) == GIF_OK;
    std::vector<GifByteType> line(640);
    for (int frame = 0; frame < 3 && ok; ++frame) {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = 10 * (frame + 1);
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr) == GIF_OK;
        // Frames 0, 1 and 2 are filled with colour indices 1, 2 and 3, which are red, green and
        // blue, so one pixel tells which frame was drawn.
        std::fill(line.begin(), line.end(), GifByteType(frame + 1));
        for (int y = 0; y < 480 && ok; ++y) ok = EGifPutLine(gif, line.data(), 640) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close comes before ok in the condition, so the file is closed even after a failed write.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

// Saves one picture through each encoder, then checks it by file(1), by the library's own size
// reader and by loading it back with Qt. The refusals follow, with a check that they leave no
// file.
TEST(Images, EncodersWriteFilesThatOutsideReadersKnow) {
    GdiPtr gdi = MakeGdi();
    ASSERT_TRUE(gdi);
    std::vector<std::string> mimes;
    ASSERT_EQ(gdi->GetEncoderMimeTypes(&mimes), 5);
    EXPECT_EQ(mimes, (std::vector<std::string>{"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"}));
    EXPECT_EQ(gdi->GetEncoderMimeTypes(nullptr), -1);

    QTemporaryDir tmp;
    const QImage picture = TestPicture();
    struct {
        const char* mime;
        const char* file;
        const char* outside;  // what file(1) says
    } const rows[] = {{"image/png", "a.png", "PNG image data, 640 x 480"},
                      {"image/jpeg", "a.jpg", "JPEG image data"},
                      {"image/bmp", "a.bmp", "PC bitmap"},
                      {"image/tiff", "a.tif", "TIFF image data"},
                      {"image/gif", "a.gif", "GIF image data, version 89a, 640 x 480"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mime);
        const QString path = tmp.filePath(QString::fromUtf8(r.file));
        ASSERT_EQ(gdi->SaveHBitmapToFile(picture, r.mime, path.toUtf8().constData()), 0);
        EXPECT_TRUE(FileType(path).contains(QString::fromUtf8(r.outside))) << FileType(path).toStdString();
        int w = 0, h = 0;
        EXPECT_EQ(gdi->GetImageFileSize(path.toUtf8().constData(), &w, &h), 0);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        const QImage back(path);
        ASSERT_FALSE(back.isNull());
        // JPEG is lossy, so this check, shared by all the formats, accepts a near red; the exact
        // comparison is left to the others.
        EXPECT_EQ(qRed(back.pixel(100, 150)) > 200 && qGreen(back.pixel(100, 150)) < 50, true);
        if (std::string(r.mime) != "image/jpeg") {
            // The alpha byte is forced to 255, so just the colour is compared, whatever format the
            // reader chose.
            EXPECT_EQ(back.pixel(100, 150) | 0xFF000000u, 0xFFFF0000u);
            EXPECT_EQ(back.pixel(10, 10) | 0xFF000000u, 0xFFFFFFFFu);
        }
    }
    // No encoder: -1 and nothing written; a case-changed type is not a match.
    const QString none = tmp.filePath(QStringLiteral("none.x"));
    EXPECT_EQ(gdi->SaveHBitmapToFile(picture, "image/x-none", none.toUtf8().constData()), -1);
    EXPECT_EQ(gdi->SaveHBitmapToFile(picture, "IMAGE/png", none.toUtf8().constData()), -1);
    EXPECT_FALSE(QFile::exists(none));
    // A folder that does not exist: -1, nothing left behind.
    EXPECT_EQ(gdi->SaveHBitmapToFile(picture, "image/png", tmp.filePath(QStringLiteral("no/such/a.png")).toUtf8().constData()), -1);
    // Starting from 7 shows that the call itself writes the zeros. It returns 0 for a missing file
    // too, so the size is what tells a caller that nothing was read.
    int w = 7, h = 7;
    EXPECT_EQ(gdi->GetImageFileSize(none.toUtf8().constData(), &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// The picture has far more than the 256 colours a GIF palette can hold, and its first 20 columns
// are transparent. Transparency must survive exactly, while the red at (200, 100), 200 in the
// source, may be off by up to 40.
TEST(Images, GifWithManyColoursAndTransparency) {
    QTemporaryDir tmp;
    QImage image(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) image.setPixel(x, y, qRgba(x % 256, y, (x * y) % 256, x < 20 ? 0 : 255));
    GdiPtr gdi = MakeGdi();
    const QString path = tmp.filePath(QStringLiteral("many.gif"));
    ASSERT_EQ(gdi->SaveHBitmapToFile(image, "image/gif", path.toUtf8().constData()), 0);
    const QImage back(path);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(back.pixel(200, 100)), 255);
    EXPECT_NEAR(qRed(back.pixel(200, 100)), 200, 40);
}

// Follows one animation object through its states: empty, loaded, drawn, and emptied again by a
// file that cannot be read. SelectFrame returns 0 in the empty states and 1 for the frames chosen
// after the load.
TEST(Images, AnimationFramesDelaysAndSize) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("anim.gif"));
    ASSERT_TRUE(WriteAnimation(path));
    GdiPtr gdi = MakeGdi();
    IAnimate* anim = gdi->CreateAnimate();
    ASSERT_TRUE(anim);
    int delay = -1;
    EXPECT_EQ(anim->SelectFrame(0, &delay), 0);
    EXPECT_EQ(anim->GetSize(), 0u);
    EXPECT_EQ(anim->LoadFile(path.toUtf8().constData()), 3);
    EXPECT_EQ(anim->SelectFrame(7, &delay), 1);  // 7 mod 3 = frame 1
    EXPECT_EQ(delay, 20);
    EXPECT_EQ(anim->SelectFrame(2, &delay), 1);
    EXPECT_EQ(delay, 30);
    // The size is packed with the height in the high word and the width in the low word.
    EXPECT_EQ(anim->GetSize(), (480u << 16) | 640u);

    // The current frame drawn unscaled: frame 1 is green.
    anim->SelectFrame(1, &delay);
    QImage target = WhiteImage(700, 500, 96);
    {
        platform::ui::DeviceContext dc(&target);
        GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
        EXPECT_EQ(g->DrawImageAt(POINT{10, 10}, anim), 0);
        EXPECT_EQ(g->DrawImageAt(POINT{10, 10}, nullptr), -1);
    }
    // At (10, 10) the 640 x 480 frame covers columns 10 to 649 and rows 10 to 489, so these four
    // probes lie just outside and just inside two opposite corners.
    EXPECT_EQ(target.pixel(9, 9) | 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(target.pixel(10, 10) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(target.pixel(649, 489) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(target.pixel(650, 490) | 0xFF000000u, 0xFFFFFFFFu);

    const QString text = tmp.filePath(QStringLiteral("not-an-image.gif"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a but not really");
    f.close();
    EXPECT_EQ(anim->LoadFile(text.toUtf8().constData()), -1);
    // The failed load has dropped the earlier frames too, so no frame can be selected.
    EXPECT_EQ(anim->SelectFrame(1, &delay), 0);
    anim->Release();
}

// Loads, saves and draws a 56 x 30 picture held as a module's resource. The return values differ
// by call: loading gives 0 on success and -1 on refusal, while saving gives 1 on success and 0 on
// failure.
TEST(Images, ModuleResources) {
    GdiPtr gdi = MakeGdi();
    QImage bitmap;
    // The module is accepted with its .dll ending here and without it below.
    EXPECT_EQ(gdi->LoadResourceHBitmap("PNG", 146, &bitmap, "EcgPrime.dll"), 0);
    EXPECT_EQ(bitmap.size(), QSize(56, 30));
    EXPECT_EQ(bitmap.pixel(3, 3) | 0xFF000000u, qRgb(200, 30, 40));
    EXPECT_EQ(gdi->LoadResourceHBitmap("PNG", 147, &bitmap, "EcgPrime.dll"), -1);
    EXPECT_EQ(gdi->LoadResourceHBitmap("PNG", 146, &bitmap, "Other"), -1);
    EXPECT_EQ(gdi->LoadResourceHBitmap("../PNG", 146, &bitmap, "EcgPrime"), -1);

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("res.png"));
    EXPECT_EQ(gdi->SaveResourceToFile("PNG", 146, path.toUtf8().constData(), "EcgPrime"), 1);
    EXPECT_EQ(QImage(path).size(), QSize(56, 30));
    // An existing file is left untouched.
    const QString existing = tmp.filePath(QStringLiteral("existing.png"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    // An existing target counts as success, so 1 does not prove that the resource was written.
    EXPECT_EQ(gdi->SaveResourceToFile("PNG", 146, existing.toUtf8().constData(), "EcgPrime"), 1);
    QFile r(existing);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("keep me"));
    EXPECT_EQ(gdi->SaveResourceToFile("PNG", 999, tmp.filePath(QStringLiteral("x.png")).toUtf8().constData(), "EcgPrime"), 0);
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("x.png"))));

    // Drawn from a painter: sliced, scaled and aligned.
    QImage target = WhiteImage(300, 100, 96);
    {
        platform::ui::DeviceContext dc(&target);
        GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
        EXPECT_EQ(g->DrawResourceImageSliced(RECT{0, 0, 300, 30}, 146, "EcgPrime", "PNG", 10), 0);
        EXPECT_EQ(g->DrawResourceImageSliced(RECT{0, 0, 300, 30}, 145, "EcgPrime", "PNG", 10), 1);
        EXPECT_EQ(g->DrawResourceImageAttr(RECT{0, 40, 300, 100}, 146, 2, "EcgPrime", "PNG", 0), 0);
    }
    // Both probes lie beyond the picture's own 56 columns, so it has been widened to the full 300.
    EXPECT_EQ(target.pixel(150, 15) | 0xFF000000u, qRgb(200, 30, 40));
    EXPECT_EQ(target.pixel(299, 15) | 0xFF000000u, qRgb(200, 30, 40));
    // At its own size the picture takes columns 244 to 299 and, centred between 40 and 100, rows
    // 55 to 84. (200, 70) lies left of it and stays white.
    EXPECT_EQ(target.pixel(260, 70) | 0xFF000000u, qRgb(200, 30, 40));  // right-aligned, centred
    EXPECT_EQ(target.pixel(200, 70) | 0xFF000000u, 0xFFFFFFFFu);
}

// Checks drawing with white keyed out, then a painter that owns its bitmap, whose contents are
// copied to another image at twice the size.
TEST(Images, BitmapPaintersKeyedImagesAndCopies) {
    GdiPtr gdi = MakeGdi();
    QTemporaryDir tmp;
    // White becomes transparent in a keyed image.
    QImage source(20, 20, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) source.setPixel(x, y, qRgb(255, 0, 0));
    const QString file = tmp.filePath(QStringLiteral("keyed.png"));
    ASSERT_TRUE(source.save(file));
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::green);
    {
        platform::ui::DeviceContext dc(&target);
        GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
        EXPECT_EQ(g->DrawImageFileKeyed(file.toUtf8().constData(), RECT{0, 0, 40, 40}), 0);
        EXPECT_EQ(g->DrawImageFileKeyed(tmp.filePath(QStringLiteral("missing.png")).toUtf8().constData(), RECT{0, 0, 40, 40}), -1);
        EXPECT_EQ(g->StretchToDC(&dc, RECT{0, 0, 10, 10}, 0), -1);  // owns no bitmap
    }
    // The 20 x 20 source is doubled, so its red upper half covers rows 0 to 19 and its white lower
    // half lets the green of the target show through.
    EXPECT_EQ(target.pixel(20, 5), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(20, 35), qRgb(0, 255, 0));

    // A painter on its own transparent bitmap, copied flattened onto white.
    GraphicsPtr g(gdi->CreateGraphicsOnNewBitmap(RECT{0, 0, 50, 50}, nullptr));
    ASSERT_TRUE(g);
    EXPECT_EQ(gdi->CreateGraphicsOnNewBitmap(RECT{0, 0, 0, 50}, nullptr), nullptr);
    g->DrawRect(RECT{0, 0, 25, 50}, RGB(0, 0, 255), 1, 1, 255);
    g->FillGradient(RECT{25, 0, 50, 50}, RGB(0, 0, 0), RGB(255, 255, 255), 0);
    QImage out(100, 100, QImage::Format_RGB32);
    // A red start makes a missing copy visible: the blue check and the one at the gradient's dark
    // end would both fail.
    out.fill(Qt::red);
    {
        platform::ui::DeviceContext dc(&out);
        EXPECT_EQ(g->StretchToDC(&dc, RECT{0, 0, 100, 100}, 1), 0);
    }
    // The 50 x 50 bitmap is doubled: (10, 50) comes from the blue left half, while columns 52 and
    // 97 lie near the two ends of the gradient, which starts at column 50.
    EXPECT_EQ(out.pixel(10, 50), qRgb(0, 0, 255));
    EXPECT_LT(qRed(out.pixel(52, 50)), 40);   // dark end of the gradient
    EXPECT_GT(qRed(out.pixel(97, 50)), 215);  // light end
}

// Each refusal says on stderr which check refused, beside the result the caller gets.
TEST(Images, RefusalsNameTheCheckThatRefused) {
    GdiPtr gdi = MakeGdi();
    ASSERT_TRUE(gdi);
    QTemporaryDir tmp;
    const std::string missing = tmp.filePath(QStringLiteral("missing.png")).toStdString();
    QImage target = WhiteImage(40, 40, 96);
    platform::ui::DeviceContext dc(&target);
    GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
    ASSERT_TRUE(g);
    QImage bitmap;
    const int16_t values[4] = {1, 2, 3, 4};
    SLeadCell cell{};
    // The calls are stored as lambdas so that each runs later, inside its own capture of stderr.
    // They refer to the locals above, which must outlive the loop. The curve case passes equal
    // limits, and the traces case can pass a null style because its count of 0 is tested first.
    const struct {
        const char* name;
        std::function<int()> call;
        const char* line;
    } cases[] = {
        {"mime", [&] { return gdi->SaveHBitmapToFile(TestPicture(), "image/x-none", missing.c_str()); },
         "EcgCanvas: SaveHBitmapToFile refused (-1): no encoder of that MIME type"},
        {"types", [&] { return gdi->GetEncoderMimeTypes(nullptr); },
         "EcgCanvas: GetEncoderMimeTypes refused (-1): no array"},
        {"resource", [&] { return gdi->LoadResourceHBitmap("PNG", 147, &bitmap, "EcgPrime"); },
         "EcgCanvas: LoadResourceHBitmap refused (-1): the resource cannot be loaded"},
        {"keyed", [&] { return g->DrawImageFileKeyed(missing.c_str(), RECT{0, 0, 40, 40}); },
         "EcgCanvas: DrawImageFileKeyed refused (-1): the image cannot be loaded"},
        {"stretch", [&] { return g->StretchToDC(&dc, RECT{0, 0, 10, 10}, 0); },
         "EcgCanvas: StretchToDC refused (-1): the painter owns no bitmap"},
        {"animation", [&] { return g->DrawImageAt(POINT{0, 0}, nullptr); },
         "EcgCanvas: DrawImageAt refused (-1): no animation"},
        {"curve", [&] { return g->DrawValueCurve(RECT{0, 0, 40, 40}, 30, values, 4, 4, 50, 50); },
         "EcgCanvas: DrawValueCurve refused (-1): minimum not below maximum"},
        {"traces", [&] { return g->DrawLeadTraces(&cell, 0, nullptr, 500, 200, 0, 0); },
         "EcgCanvas: DrawLeadTraces refused (-1): no cell"},
    };
    for (const auto& c : cases) {
        // Google Test allows one stderr capture at a time, so each one is fetched before the next
        // begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.call(), kCanvasRefused) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    }
    IAnimate* anim = gdi->CreateAnimate();
    testing::internal::CaptureStderr();
    EXPECT_EQ(anim->LoadFile(missing.c_str()), kCanvasRefused);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("EcgCanvas: LoadFile refused (-1): not readable as an image"),
              std::string::npos);
    anim->Release();
    testing::internal::CaptureStderr();
    // The limits 30 and 0 pass where 50 and 50 were refused, so the larger one comes first.
    EXPECT_EQ(g->DrawValueCurve(RECT{0, 0, 40, 40}, 30, values, 4, 4, 30, 0), kCanvasDone);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // a curve drawn says nothing
}
