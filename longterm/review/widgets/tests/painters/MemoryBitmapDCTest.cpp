// The off-screen context: drawing in target coordinates lands in the target's rectangle when
// the context goes, nothing outside it, and a rectangle without area draws nothing.
#include "PainterSupport.h"

#include <HolterWidgets/MemoryBitmapDC.h>

#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

using paintertest::PixelAt;
using paintertest::WhiteImage;

TEST(MemoryBitmapDC, CopiesItsRectangleOnlyWhenItGoes)
{
    QImage image = WhiteImage(100, 80);
    {
        platform::ui::DeviceContext target(&image);
        {
            CMemoryBitmapDC memory(&target, RECT{20, 10, 60, 50});
            ASSERT_NE(memory.GetDC(), nullptr);
            // Target coordinates: the whole memory surface red, plus a blue dot at (30, 20).
            memory->FillSolidRect(RECT{0, 0, 100, 80}, RGB(255, 0, 0));
            memory->FillSolidRect(RECT{30, 20, 31, 21}, RGB(0, 0, 255));
        }
    }
    EXPECT_EQ(PixelAt(image, 30, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(image, 20, 10), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 59, 49), RGB(255, 0, 0));
    // Outside the rectangle the target keeps its own pixels.
    for (const auto& [x, y] : {std::pair{19, 10}, {60, 49}, {20, 9}, {59, 50}, {0, 0}})
        EXPECT_EQ(PixelAt(image, x, y), RGB(255, 255, 255)) << x << "," << y;

    platform::ui::DeviceContext target(&image);
    CMemoryBitmapDC empty(&target, RECT{10, 10, 10, 40});
    EXPECT_EQ(empty.GetDC(), nullptr);
}
