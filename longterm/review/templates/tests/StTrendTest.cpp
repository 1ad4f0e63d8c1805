// The ST trend: scale, minute picks and what it draws.
#include "StFixture.h"

#include <HolterTemplates/TrendDlg.h>

#include <QPainter>

namespace {

using namespace sttest;

class StTrend : public StCase {
protected:
    CTrendDlg& MakeTrend(int width, int height = 150)
    {
        trend.reset();
        parent = std::make_unique<MessageLog>();
        parent->resize(width + 10, height + 10);
        trend = std::make_unique<CTrendDlg>(parent.get());
        trend->resize(width, height);
        trend->OnInitDialog();
        return *trend;
    }
    QImage Render() const
    {
        QImage image(trend->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        trend->Draw(painter);
        return image;
    }
    void TearDown() override
    {
        trend.reset();
        parent.reset();
        StCase::TearDown();
    }
    std::unique_ptr<MessageLog> parent;
    std::unique_ptr<CTrendDlg> trend;
};

TEST_F(StTrend, ClicksPickMinutesWithinTheData)
{
    OpenCase(3, 256, 60);
    AddMinutes(std::vector<int>(1000, 0));
    CTrendDlg& t = MakeTrend(1475);
    t.SetLead(2);
    EXPECT_FLOAT_EQ(t.PixelsPerMinute(), 1.0f);

    // Left of the plot: nothing changes.
    t.OnLButtonDown(QPoint(31, 50));
    DeliverPosted();
    EXPECT_EQ(t.CursorX(), -1);
    EXPECT_EQ(t.SelectedMinute(), -1);
    EXPECT_TRUE(parent->messages.empty());

    t.OnLButtonDown(QPoint(631, 50));
    DeliverPosted();
    ASSERT_EQ(parent->messages.size(), 1u);
    EXPECT_EQ(parent->messages[0].id, WM_HOLTER_ST_TREND_SELECT);
    EXPECT_EQ(parent->messages[0].wParam, 2);
    EXPECT_EQ(parent->messages[0].lParam, 600);
    EXPECT_TRUE(t.TipShown());

    // Past the last minute: the cursor stays where clicked, nothing is posted, no tip.
    t.OnLButtonDown(QPoint(1100, 50));
    DeliverPosted();
    EXPECT_EQ(t.CursorX(), 1100);
    EXPECT_EQ(parent->messages.size(), 1u);
    EXPECT_FALSE(t.TipShown());

    // The page moves the cursor without a message.
    t.SetSelectedMinute(300);
    DeliverPosted();
    EXPECT_EQ(t.CursorX(), 331);
    EXPECT_EQ(parent->messages.size(), 1u);
}

TEST_F(StTrend, SeriesAndLeadChooseTheValues)
{
    OpenCase(12, 256, 60);
    AddMinutes({0, 100, 200}, 4, {5, -7, 0}, {-3, 9, 1});
    CTrendDlg& t = MakeTrend(800);
    EXPECT_EQ(t.Values(), (std::vector<int16_t>{0, 0, 0}));
    t.SetLead(4);
    EXPECT_EQ(t.Values(), (std::vector<int16_t>{5, -7, 0}));
    t.SetSeries(1);
    EXPECT_EQ(t.Values(), (std::vector<int16_t>{-3, 9, 1}));
    // A reload after new data keeps lead and series.
    CHolterDataManager::GetInstance()->GetMinHRInfo()->Clear();
    AddMinutes({0}, 4, {}, {12});
    t.Init();
    EXPECT_EQ(t.Values(), (std::vector<int16_t>{12}));
}

// Rises are green, falls red and a zero minute a black line at the centre; several pixels a
// minute draw bars, less than one draws lines. Values beyond the axis leave the plot.
TEST_F(StTrend, ValuesAreDrawnAsBarsOrLinesByTheirSign)
{
    OpenCase(3, 256, 60);
    std::vector<int> firsts(1440, 0);
    std::vector<int16_t> levels(1440, 0);
    for (int m = 0; m < 720; ++m)
        levels[static_cast<size_t>(m)] = 20;
    for (int m = 720; m < 1380; ++m)
        levels[static_cast<size_t>(m)] = -60;
    AddMinutes(firsts, 0, levels);

    struct Case {
        int width;
        bool bars;
    };
    for (const Case c : {Case{2915, true}, Case{1200, false}}) {
        CTrendDlg& t = MakeTrend(c.width, 200);
        t.SetLead(0);
        EXPECT_EQ(t.PixelsPerMinute() > 1.0f, c.bars) << c.width;
        const QImage image = Render();
        const int centre = 20 + (200 - 40) / 2;
        const int rise = 31 + static_cast<int>(100 * t.PixelsPerMinute());
        const int fall = 31 + static_cast<int>(1000 * t.PixelsPerMinute());
        const int zero = 31 + static_cast<int>(1400 * t.PixelsPerMinute());
        EXPECT_EQ(image.pixelColor(rise, centre - 3), QColor(0, 128, 0)) << c.width;
        EXPECT_EQ(image.pixelColor(fall, centre + 10), QColor(255, 0, 0)) << c.width;
        EXPECT_EQ(image.pixelColor(zero, centre), QColor(Qt::black)) << c.width;
        EXPECT_EQ(image.pixelColor(zero, centre - 3), QColor(Qt::white)) << c.width;
        // -6 mm reaches past the plot's bottom edge.
        EXPECT_EQ(image.pixelColor(fall, 200 - 20 + 2), QColor(255, 0, 0)) << c.width;
        if (c.width == 1200) {
            t.SetSelectedMinute(600);
            reviewkit::GrabToPng(&t, "st-trend");
        }
    }
}

}  // namespace
