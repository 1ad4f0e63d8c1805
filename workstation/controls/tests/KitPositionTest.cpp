// The controls' position grammar: parsing and placement, failures included.
#include "KitPosition.h"

#include <gtest/gtest.h>

namespace {

using namespace workstation::controls;

TEST(KitPosition, PlacesInsideTheReference)
{
    struct Case {
        const char* pos;
        QRect expected;
    };
    const QRect reference(10, 20, 200, 100);  // right edge 210, bottom 120, centre (110, 70)
    // A plain number counts from the left or top edge, a minus from the far edge and a bar from
    // the centre, so "-20,|-8" gives x = 210 − 20 = 190 and y = 70 − 8 = 62. Two numbers place a
    // box of the size passed in; four set both corners, and the 16 × 16 then plays no part.
    const Case cases[] = {
        {"0,0", QRect(10, 20, 16, 16)},
        {"-20,|-8", QRect(190, 62, 16, 16)},
        {"-0,-0", QRect(210, 120, 16, 16)},          // "-0" is the far edge
        {"5,5,-5,-5", QRect(15, 25, 190, 90)},
        {" 0x10 , 2 ", QRect(26, 22, 16, 16)},
        {"|0,|0,-0,-0", QRect(110, 70, 100, 50)},
        {"50,0,10,0", QRect(60, 20, 0, 0)},          // corners crossed: empty, never negative
    };
    for (const Case& c : cases) {
        const auto pos = ParseKitPosition(QString::fromUtf8(c.pos));
        // Fatal, because the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(pos.has_value()) << c.pos;
        EXPECT_EQ(ResolveKitPosition(*pos, reference, QSize(16, 16)), c.expected) << c.pos;
    }
}

TEST(KitPosition, RefusesWhatItCannotParse)
{
    // A position needs exactly two or four whole numbers, and a bar or a minus must be followed by
    // digits.
    for (const char* text : {"", "1", "1,2,3", "1,2,3,4,5", "a,1", "--1,0", "1,", "|,0", "1.5,0"}) {
        EXPECT_FALSE(ParseKitPosition(QString::fromUtf8(text)).has_value()) << text;
    }
    // A size refuses the negative number that a position accepts.
    for (const char* text : {"", "1", "-1,2", "1,x"}) EXPECT_FALSE(ParseKitSize(QString::fromUtf8(text)).has_value()) << text;
    for (const char* text : {"", "0.5", "a,0", "0,nan", "inf,0"}) {
        EXPECT_FALSE(ParseKitOffset(QString::fromUtf8(text)).has_value()) << text;
    }
}

TEST(KitPosition, OffsetMovesByFractionsOfTheOwnSize)
{
    // 210 × −0.9524 is −200.004, so the panel moves left by 200 pixels.
    const auto offset = ParseKitOffset(QStringLiteral("-0.9524,0"));
    ASSERT_TRUE(offset.has_value());
    // 10 of the panel's 210 pixels stay in view.
    EXPECT_EQ(ApplyKitOffset(QRect(0, 0, 210, 400), *offset), QRect(-200, 0, 210, 400));
    EXPECT_EQ(ApplyKitOffset(QRect(0, 0, 100, 50), QPointF(0.5, -1)), QRect(50, -50, 100, 50));
    // Absurd fractions are held to a finite move.
    const QRect far = ApplyKitOffset(QRect(0, 0, 100, 100), QPointF(1e300, 0));
    EXPECT_GT(far.x(), 0);
}

TEST(KitPosition, SlideStepsEveryEdgeDroppingTheFraction)
{
    const QRect from(0, 0, 100, 30);
    const QRect to(-200, 10, 210, 30);
    EXPECT_EQ(SlideRect(from, to, 0), from);
    EXPECT_EQ(SlideRect(from, to, 100), to);
    // left 0→-200: -100; right 100→10: 55; top 0→10: 5; bottom 30→40: 35.
    EXPECT_EQ(SlideRect(from, to, 50), QRect(-100, 5, 155, 30));
    // Half of a 3-pixel move is 1.5, which becomes 1.
    EXPECT_EQ(SlideRect(QRect(0, 0, 10, 10), QRect(3, 0, 10, 10), 50).x(), 1);
}

}  // namespace
