// The star rating painted offscreen with a two-colour skin (state 0 red, state 1 blue): where
// the states split, values beyond either end, and a bar that has nothing to paint.
#include <WorkstationControls/RatingBar.h>

#include <platform/ui/Values.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace workstation {
namespace {

namespace ui = platform::ui;

const QColor kState0(0xFF, 0x00, 0x00);
const QColor kState1(0x00, 0x00, 0xFF);

// A 20 × 20 star in two frames side by side: red, then blue.
void RegisterTwoColourStar()
{
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 20, kState0);
    painter.fillRect(20, 0, 20, 20, kState1);
    painter.end();
    ui::Skin skin;
    skin.image = QPixmap::fromImage(image);
    skin.states = 2;
    ui::RegisterSkin(QStringLiteral("test_two_colour_star"), skin);
}

QImage Paint(SRatingBar& bar)
{
    bar.resize(100, 20);
    return bar.grab().toImage();
}

TEST(RatingBar, PaintsStateZeroUpToTheValueAndStateOneBeyond)
{
    RegisterTwoColourStar();
    struct Case {
        float value;
        int split;  // first pixel in state 1 (100: none)
    };
    // 5 stars in 100 pixels: 20 pixels a star.
    const Case cases[] = {{2.5f, 50}, {0.0f, 0}, {5.0f, 100}, {7.0f, 100}, {-1.0f, 0}, {1e30f, 100}, {0.26f, 5}};
    for (const Case& c : cases) {
        SRatingBar bar;
        ASSERT_TRUE(bar.SetAttribute(QStringLiteral("starSkin"), QStringLiteral("test_two_colour_star")));
        bar.SetValue(c.value);
        const QImage image = Paint(bar);
        for (int x : {0, 49, 50, 99}) {
            const QColor expected = x < c.split ? kState0 : kState1;
            EXPECT_EQ(image.pixelColor(x, 10), expected) << "value " << c.value << " pixel " << x;
        }
        if (c.split > 0 && c.split < 100) {
            EXPECT_EQ(image.pixelColor(c.split - 1, 10), kState0) << c.value;
            EXPECT_EQ(image.pixelColor(c.split, 10), kState1) << c.value;
        }
    }
}

TEST(RatingBar, AttributesFromTheLayout)
{
    RegisterTwoColourStar();
    SRatingBar bar;
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("STARSKIN"), QStringLiteral("test_two_colour_star")));
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("starNum"), QStringLiteral("0x4")));
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("value"), QStringLiteral("1.5")));
    EXPECT_FALSE(bar.SetAttribute(QStringLiteral("value"), QStringLiteral("many")));
    EXPECT_FALSE(bar.SetAttribute(QStringLiteral("colorStar"), QStringLiteral("#FF0000")));
    EXPECT_EQ(bar.StarCount(), 4);
    EXPECT_FLOAT_EQ(bar.Value(), 1.5f);
    EXPECT_EQ(bar.sizeHint(), QSize(80, 20));
}

TEST(RatingBar, NothingToPaintWithoutSkinOrStars)
{
    RegisterTwoColourStar();
    SRatingBar noSkin;
    noSkin.SetValue(2.0f);
    EXPECT_EQ(noSkin.sizeHint(), QSize(0, 0));
    SRatingBar unknownSkin;
    EXPECT_FALSE(unknownSkin.SetAttribute(QStringLiteral("starSkin"), QStringLiteral("no_such_skin")) &&
                 unknownSkin.sizeHint() != QSize(0, 0));
    EXPECT_EQ(unknownSkin.sizeHint(), QSize(0, 0));
    SRatingBar noStars;
    noStars.SetStarSkin(QStringLiteral("test_two_colour_star"));
    noStars.SetStarCount(0);
    SRatingBar tooManyStars;  // more stars than pixels: none is wide enough to show
    tooManyStars.SetStarSkin(QStringLiteral("test_two_colour_star"));
    tooManyStars.SetStarCount(1000000000);

    QWidget plain;
    const QImage background = Paint(*new SRatingBar(&plain));  // a bar left as it was built
    for (SRatingBar* bar : {&noSkin, &unknownSkin, &noStars, &tooManyStars}) {
        const QImage image = Paint(*bar);
        for (int x : {0, 50, 99})
            EXPECT_EQ(image.pixelColor(x, 10), background.pixelColor(x, 10)) << x;
        EXPECT_NE(image.pixelColor(50, 10), kState0);
        EXPECT_NE(image.pixelColor(50, 10), kState1);
    }
}

}  // namespace
}  // namespace workstation
