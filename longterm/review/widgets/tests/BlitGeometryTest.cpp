// The bitmap utility and the loader's geometry: cuts, blits of null bitmaps, transparent blits.
#include <HolterWidgets/BmpManage.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/DeviceContext.h>

#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ui::DeviceContext;
using namespace testpictures;

namespace {

// EXPECT goes on after a mismatch, so one run reports all the sides that are wrong.
void ExpectRect(const RECT& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

}  // namespace

// Checks that the cut of the bitmap and the cut of the destination match for each type, the first
// counted from the bitmap's origin and the second from the destination's.
TEST(VelmoraBmpManage, CutsBitmapAndDestinationAlike) {
    const CVelmoraBmpManage loader;
    const QImage bitmap = Filled(40, 20, qRgb(1, 2, 3));
    const RECT dst{10, 5, 110, 35};
    // Column 5 is x 5 to 6 in the bitmap and, with the destination starting at 10, x 15 to 16
    // there. A right cap of 4 is measured back from the right edges: 40 gives 36 to 40, and 110
    // gives 106 to 110. The height is not cut.
    struct Case {
        unsigned type;
        int n;
        RECT source, destination;
    } cases[] = {
        {BMP_CUT_COLUMN, 5, {5, 0, 6, 20}, {15, 5, 16, 35}},
        {BMP_CUT_RIGHT_CAP, 4, {36, 0, 40, 20}, {106, 5, 110, 35}},
        {BMP_CUT_LEFT_CAP, 4, {0, 0, 4, 20}, {10, 5, 14, 35}},
        {0, 7, {0, 0, 40, 20}, {10, 5, 110, 35}},  // any other type: the whole
        {9, 7, {0, 0, 40, 20}, {10, 5, 110, 35}},
    };
    for (const Case& c : cases) {
        // ExpectRect reports its own lines, so the trace names the row of the table that failed.
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " n " << c.n);
        const RECT source = loader.GetBmpRect(c.type, bitmap, c.n);
        ExpectRect(source, c.source.left, c.source.top, c.source.right, c.source.bottom);
        const RECT destination = loader.GetRect(c.type, dst, c.n);
        ExpectRect(destination, c.destination.left, c.destination.top, c.destination.right, c.destination.bottom);
    }
    const SIZE none = loader.GetBmpSize(QImage());
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    // An empty bitmap has width 0 and the cut is not limited to it: the right cap of 4 runs from
    // -4 to 0.
    ExpectRect(loader.GetBmpRect(BMP_CUT_RIGHT_CAP, QImage(), 4), -4, 0, 0, 0);
}

TEST(BmpManage, NullBitmapsDrawNothingAndBadSizesRefuse) {
    // Target and source differ in colour, so a single pixel drawn by mistake breaks the comparison
    // below.
    QImage target = Filled(20, 10, qRgb(9, 9, 9));
    QImage source = Filled(20, 10, qRgb(200, 0, 0));
    {
        // The context ends with this block, so drawing is finished before the target is compared.
        DeviceContext dc(&target);
        CBmpManage::StretchBmp(dc, RECT{0, 0, 20, 10}, RECT{0, 0, 20, 10}, QImage());
        CBmpManage::TransparentBmp(dc, RECT{0, 0, 20, 10}, RECT{0, 0, 20, 10}, QImage(), 0);
        CBmpManage::PasteBitmap(dc, RECT{0, 0, 20, 10}, QImage());
        DeviceContext from(&source);
        // The first call has a destination width of 0, the second a source height of -1; either is
        // enough for a refusal.
        EXPECT_FALSE(CBmpManage::TransparentBltU(dc, 0, 0, 0, 10, from, 0, 0, 20, 10, 0));
        EXPECT_FALSE(CBmpManage::TransparentBltU(dc, 0, 0, 20, 10, from, 0, 0, 20, -1, 0));
    }
    EXPECT_EQ(target, Filled(20, 10, qRgb(9, 9, 9)));
    EXPECT_EQ(CBmpManage::DeleteBmp(), 0);
    // Left and right are both 10, so there is no width to copy and the result is a null image.
    EXPECT_TRUE(CBmpManage::CopyScreenToBitmap(RECT{10, 10, 10, 40}).isNull());
    EXPECT_TRUE(CBmpManage::GetBmp(QStringLiteral("/no/such/file.bmp")).isNull());
    // The unsigned literal picks the overload that takes a number; an unknown one gives a null
    // image, as a missing file does.
    EXPECT_TRUE(CBmpManage::GetBmp(4711u).isNull());
}

TEST(BmpManage, TransparentBlitKeepsTheDestinationUnderTheKeyColour) {
    QImage target = Filled(8, 8, qRgb(0, 0, 255));
    QImage bitmap = Filled(4, 4, qRgb(255, 0, 255));  // the key colour
    bitmap.setPixel(1, 1, qRgb(0, 200, 0));
    {
        DeviceContext dc(&target);
        // 4 x 4 stretched onto 8 x 8: the green pixel covers 2 x 2.
        CBmpManage::TransparentBmp(dc, RECT{0, 0, 8, 8}, RECT{0, 0, 4, 4}, bitmap, RGB(255, 0, 255));
    }
    // At a factor of 2 the green pixel at 1, 1 lands on 2 to 3 in both directions. The checks take
    // its first and last pixel and one neighbour on each side, which must still be blue.
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(2, 2), qRgb(0, 200, 0));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0, 200, 0));
    EXPECT_EQ(target.pixel(4, 4), qRgb(0, 0, 255));
}

TEST(BmpManage, PasteCopiesUnscaledFromTheTopLeft) {
    QImage target = Filled(30, 10, qRgb(0, 0, 0));
    // Every column has its own colour, so a target pixel tells which bitmap column it came from.
    const QImage bitmap = Striped(30, 10);
    {
        DeviceContext dc(&target);
        CBmpManage::PasteBitmap(dc, RECT{5, 0, 15, 10}, bitmap);  // 10 columns of the bitmap at x 5
    }
    EXPECT_EQ(target.pixel(4, 3), qRgb(0, 0, 0));
    // Columns 0 to 9 land on x 5 to 14. Scaling would have squeezed all 30 columns into that space
    // and put a later one at x 14. The pixels at 4 and 15 show that nothing is drawn outside the
    // rectangle.
    EXPECT_EQ(target.pixel(5, 3), StripeColour(0));
    EXPECT_EQ(target.pixel(14, 3), StripeColour(9));
    EXPECT_EQ(target.pixel(15, 3), qRgb(0, 0, 0));
}

TEST(BmpManage, DamagedBitmapFilesLoadAsNoPicture) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A valid BMP made in memory; the damaged files below are cut from it, and the whole of it
    // serves as the good one.
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Striped(30, 30).save(&buffer, "BMP"));
    }
    // A BMP starts with a file header of 14 bytes, followed here by an info header of 40, so 14
    // and 54 bytes cut the file after the first and the second header.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.bmp", QByteArray()},
        {"header_only.bmp", whole.left(14)},
        {"no_pixels.bmp", whole.left(54)},
        {"garbage.bmp", QByteArray(300, '\x7f')},
        {"png_named_bmp.bmp", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0')},
    };
    for (const auto& file : files) {
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        // Closing writes out the buffered bytes, so the loader finds the complete file.
        out.close();
        EXPECT_TRUE(CBmpManage::GetBmp(path).isNull()) << file.name;
    }
    // The counterpart: the uncut bytes, written the same way to the same folder, do load, so the
    // null images above come from the damage and not from the path or the writing.
    const QString good = folder.filePath(QStringLiteral("good.bmp"));
    QFile out(good);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole);
    out.close();
    const QImage loaded = CBmpManage::GetBmp(good);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.pixel(7, 3), StripeColour(7));
}
