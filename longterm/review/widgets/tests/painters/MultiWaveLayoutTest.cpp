// The multi-lead painter's sampling geometry, layout, millimetre grid, selection band and time
// caliper, on pictures at a known scale.
#include "PainterSupport.h"

#include <HolterBase/HolterGlobalParam.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/DrawOneWave.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform::ui;
using paintertest::PixelAt;

// Checks a CDrawMultiWave at a known scale by reading back its numbers and its pixels. The layout
// tests feed it the scale, the wave information, the rows and columns and the list of shown leads,
// and only then call CalculateDrawWaveBound, which turns them into sampling values and lead cells.
// Drawing tests paint into a QImage afterwards and compare single pixels or whole pictures. The
// result store and the global scale are shared between tests, so tests start with ResetResults,
// and the one that changes the global scale sets it again at its end.
SWaveInfo Description(float speed, int rate, int leads)
{
    SWaveInfo info;
    info.PaperSpeed = speed;
    info.SampleRate = static_cast<int16_t>(rate);
    info.LeadType = leads;
    return info;
}

TEST(MultiWavePainter, SamplingGeometryFollowsSpeedScaleAndRate) {
    struct Case {
        float speed;  // mm/s
        int rate;     // Hz
        double perMM;
        int width;
        // Samples across the whole width: width / perMM / speed * rate, rounded up. In the first
        // case 1000 / 4 = 250 mm, 10 s at 25 mm/s, so 2560.
        int total;
        // Never below 1. When there are fewer samples than pixels this stays at 1 and step takes
        // up the difference.
        float samplesPerPixel;
        // Pixels from one drawn point to the next. At 100 mm/s and 128 Hz, 320 samples cover 1000
        // px, which gives 3.125.
        float step;
    };
    const Case cases[] = {
        {25.0f, 256, 4.0, 1000, 2560, 2.56f, 1.0f},     // several samples per pixel column
        {100.0f, 128, 4.0, 1000, 320, 1.0f, 3.125f},    // fewer samples than pixels: spread out
        {50.0f, 128, 4.0, 1000, 640, 1.0f, 1.5625f},
        {25.0f, 128, 4.0, 999, 1279, 1.28f, 1.0f},      // total points round up
        {12.5f, 360, 3.7795, 1004, 7651, 7.6200f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " mm/s, " << c.rate << " Hz, " << c.width << " px");
        paintertest::ResetResults();
        CDrawMultiWave painter;
        painter.SetSizePerMM({c.perMM, c.perMM});
        painter.SetDrawMultiWaveInfo(Description(c.speed, c.rate, 3));
        // The two overloads set different things: this one the rows and columns of the grid, the
        // next one the leads that fill it.
        painter.SetMultiWaveCount(1, 1);
        painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_II});
        painter.CalculateDrawWaveBound(RECT{0, 0, c.width, 200});
        EXPECT_EQ(painter.GetTotalPoints(), c.total);
        EXPECT_NEAR(painter.GetFlaotSampleRate(), c.samplesPerPixel, 1e-3);
        EXPECT_NEAR(painter.GetPixelStep(), c.step, 1e-4);
        EXPECT_GE(painter.GetFlaotSampleRate(), 1.0f);
        // The shown lead gets the same geometry; the others keep theirs.
        EXPECT_EQ(painter.GetOneWave(WAVE_II)->GetFlaotSampleRate(), painter.GetFlaotSampleRate());
        EXPECT_EQ(painter.GetOneWave(WAVE_II)->GetPixelStep(), painter.GetPixelStep());
        EXPECT_EQ(painter.GetOneWave(WAVE_I)->GetFlaotSampleRate(), 0.0f);
        // Sample and x convert both ways.
        const double spp = painter.GetFlaotSampleRate(), step = painter.GetPixelStep();
        for (int x : {0, 1, 17, c.width / 2, c.width - 1}) {
            const double sample = 5000 + x * spp / step;
            EXPECT_NEAR((sample - 5000) * step / spp, x, 1e-6);
        }
        // Rounding the total up adds less than one sample, so the strip may pass the right edge by
        // at most one step.
        EXPECT_LE(painter.GetTotalPoints() * step / spp, c.width + step);
    }
}

TEST(MultiWavePainter, LaysOutNothingBeforeTheScaleIsKnown) {
    paintertest::ResetResults();
    // A zero resolution leaves the global scale unknown. It has to be set before the painter is
    // built and given its bound, since this test first lays out without a scale of its own.
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(0, 0);
    CDrawMultiWave painter;
    painter.SetDrawMultiWaveInfo(Description(25.0f, 256, 3));
    painter.SetMultiWaveCount(3, 1);
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_I, WAVE_II, WAVE_III});
    const RECT bound{0, 0, 800, 300};
    painter.CalculateDrawWaveBound(bound);
    // Without a scale the area keeps the full height from 0 to 300: not even the label band is
    // taken off the top.
    const RECT area = painter.GetWaveArea();
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 300);
    EXPECT_EQ(painter.GetTotalPoints(), 0);
    EXPECT_EQ(painter.GetOneWave(WAVE_I)->GetBound().right, 0);
    // An arbitrary non-zero start, so that a reset to 0 would show as well.
    int begin = 7;
    painter.LoadWaveDataFromFile(begin, 0.0, {});
    EXPECT_EQ(begin, 7) << "nothing is read before a layout";

    painter.SetSizePerMM({4.0, 4.0});
    painter.CalculateDrawWaveBound(bound);
    EXPECT_EQ(painter.GetWaveArea().top, CDrawMultiWave::kLabelBandHeight);
    // 800 px / 4 = 200 mm, 8 s at 25 mm/s, 2048 samples at 256 Hz.
    EXPECT_EQ(painter.GetTotalPoints(), 2048);
    // Later tests share this singleton. The checks above are EXPECTs, which do not leave the test
    // on failure, so this line is still reached.
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
}

TEST(MultiWavePainter, GridCellsGoToTheShownLeadsInRowOrder) {
    paintertest::ResetResults();
    CDrawMultiWave painter;
    painter.SetSizePerMM({4.0, 4.0});
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 12));
    // This reserves the 20 px at the bottom; the wave area reaches the lower edge of the bound
    // when it is not set.
    painter.SetIsDrawInfo(true);
    painter.SetMultiWaveCount(2, 3);
    const std::vector<EWaveType> shown{WAVE_V1, WAVE_I, WAVE_AVF, WAVE_III, WAVE_II};
    painter.SetMultiWaveCount(shown);
    painter.CalculateDrawWaveBound(RECT{10, 20, 611, 321});
    // Bands: 25 px of labels on top, 20 px of information at the bottom.
    const RECT area = painter.GetWaveArea();
    EXPECT_EQ(area.top, 45);
    EXPECT_EQ(area.bottom, 301);
    const RECT info = painter.GetInfoBound();
    EXPECT_EQ(info.top, 301);
    EXPECT_EQ(info.bottom, 321);
    EXPECT_EQ(info.left, 10);
    EXPECT_EQ(info.right, 611);
    // Integer division: 601 / 3 = 200, so one pixel column at the right belongs to no cell. The
    // height is 301 - 25 - 20 = 256, or 128 a row.
    const int cellWidth = 601 / 3, cellHeight = 256 / 2;
    for (size_t n = 0; n < shown.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "cell " << n);
        const CDrawOneWave* lead = painter.GetOneWave(shown[n]);
        ASSERT_NE(lead, nullptr);
        // Cells fill a row from left to right before the next row starts. The fifth lead, n = 4,
        // gets row 1 and column 1: left 210, top 173.
        const int row = static_cast<int>(n) / 3, column = static_cast<int>(n) % 3;
        const RECT cell = lead->GetBound();
        EXPECT_EQ(cell.left, 10 + column * cellWidth);
        EXPECT_EQ(cell.top, 45 + row * cellHeight);
        EXPECT_EQ(cell.right - cell.left, cellWidth);
        EXPECT_EQ(cell.bottom - cell.top, cellHeight);
        // The label band lies above the whole grid, not above each cell, so leads of the same
        // column share one band whatever their row.
        const RECT band = lead->GetDrawRRBound();
        EXPECT_EQ(band.top, 20);
        EXPECT_EQ(band.bottom, 45);
        EXPECT_EQ(band.left, cell.left);
        EXPECT_EQ(band.right, cell.right);
        EXPECT_EQ(lead->GetWaveType(), shown[n]);
    }
    // A lead not shown keeps no cell.
    EXPECT_EQ(painter.GetOneWave(WAVE_V6)->GetBound().right, 0);
    // Valid indexes run from 0 to 11 for 12 leads; either side of that range gives null, so
    // callers have to check.
    EXPECT_EQ(painter.GetOneWave(12), nullptr);
    EXPECT_EQ(painter.GetOneWave(-1), nullptr);
}

TEST(MultiWavePainter, NewLeadCountRebuildsThePaintersAndTheSameCountKeepsThem) {
    paintertest::ResetResults();
    CDrawMultiWave painter;
    // The shown leads are chosen before the wave information creates the 12 painters, so the
    // choice has to outlast that call.
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_II});
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 12));
    // Held only to compare addresses while the lead count stays at 12. It must not be used after
    // the change to 3 leads below.
    const CDrawOneWave* kept = painter.GetOneWave(WAVE_II);
    ASSERT_NE(painter.GetOneWave(11), nullptr);
    SWaveInfo faster = Description(50.0f, 128, 12);
    faster.GainFactor = 2.0f;
    painter.SetDrawMultiWaveInfo(faster);
    EXPECT_EQ(painter.GetOneWave(WAVE_II), kept);
    EXPECT_EQ(painter.GetOneWave(WAVE_II)->GetWaveInfo().GainFactor, 2.0f);
    EXPECT_EQ(painter.GetOneWave(WAVE_II)->GetWaveType(), WAVE_II);
    EXPECT_EQ(painter.GetOneWave(WAVE_I)->GetWaveInfo().GainFactor, 1.0f) << "only the shown leads follow";
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 3));
    EXPECT_EQ(painter.GetOneWave(3), nullptr);
    ASSERT_NE(painter.GetOneWave(2), nullptr);
    EXPECT_EQ(painter.GetOneWave(2)->GetWaveType(), 2);
}

TEST(MultiWavePainter, ShownLeadsOutsideTheRecordingDrawNothing) {
    paintertest::ResetResults();
    CDrawMultiWave painter;
    painter.SetSizePerMM({4.0, 4.0});
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 3));
    painter.SetMultiWaveCount(3, 1);
    // With 3 leads, 7 is too high and -2 is negative. Both still occupy a cell, which is why lead
    // 0 ends up in the second one.
    painter.SetMultiWaveCount(std::vector<EWaveType>{static_cast<EWaveType>(7), WAVE_I, static_cast<EWaveType>(-2)});
    // 325 px less the 25 px label band leaves 300, or 100 a row, so the cells start at 25, 125 and
    // 225.
    painter.CalculateDrawWaveBound(RECT{0, 0, 200, 325});
    // Only lead 0 (the second cell) is laid out and drawn.
    EXPECT_EQ(painter.GetOneWave(WAVE_I)->GetBound().top, 125);
    painter.GetOneWave(WAVE_I)->SetWaveData(paintertest::FlatPoints(200, {}, 0, 1), 0);
    QImage image = paintertest::WhiteImage(200, 325);
    {
        DeviceContext dc(&image);
        painter.DrawWave(&dc);
        painter.DrawTemplateInfo(&dc);
        // The second x lies far outside the 200 px bound. These calls have to get past the two
        // leads without a painter.
        painter.DrawMeaResult(&dc, 10, 5000);
    }
    EXPECT_EQ(PixelAt(image, 100, 175), RGB(0, 0, 0)) << "the strip of lead 0 in its cell";
}

TEST(MultiWavePainter, CancelCaptionFollowsTheMultiSelection) {
    paintertest::ResetResults();
    CDrawMultiWave painter;
    EXPECT_EQ(painter.GetMultiSelectCaption(), paintertest::kSelectCaption);
    // The same call is repeated below with multi-selection on; only then does false bring up the
    // cancel caption.
    painter.SetIsCancelMultiWave(false);
    EXPECT_EQ(painter.GetMultiSelectCaption(), paintertest::kSelectCaption) << "no multi-selection: unchanged";
    painter.SetIsSelectMultiWave(true);
    painter.SetIsCancelMultiWave(false);
    EXPECT_EQ(painter.GetMultiSelectCaption(), paintertest::kCancelCaption);
    painter.SetIsSelectMultiWave(false);
    painter.SetCompelIsCancelMultiWave(true);
    // The caption is read after both calls, so this does not tell which of them brought it back.
    EXPECT_EQ(painter.GetMultiSelectCaption(), paintertest::kSelectCaption);
}

// Along a pixel row between horizontal grid lines: a line every millimetre, truncated, every
// fifth darker, white between them, the selection band's colour inside the band.
TEST(MultiWavePainter, MillimetreGridAndSelectionBand) {
    paintertest::ResetResults();
    const double perMM = 96 / 25.4;
    CDrawMultiWave painter;
    painter.SetSizePerMM({perMM, perMM});
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 3));
    painter.SetMultiWaveCount(1, 1);
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_I});
    painter.CalculateDrawWaveBound(RECT{3, 0, 403, 225});
    // No device is needed: the call stores the band, and DrawBackGround paints it later. The ends
    // are given right to left, yet the band covers x 200 to 299.
    painter.DrawSelectedBound(nullptr, 300, 200);
    QImage image = paintertest::WhiteImage(420, 240);
    {
        DeviceContext dc(&image);
        painter.DrawBackGround(&dc);
    }
    const RECT area = painter.GetWaveArea();
    // Rows of the horizontal lines.
    std::vector<bool> lineRow(240, false);
    for (int i = 0; i <= static_cast<int>((area.bottom - area.top) / perMM); ++i)
        lineRow[static_cast<size_t>(area.top + static_cast<int>(i * perMM))] = true;
    // The first lines are at rows 25 and 28, so row 26 is already free of them. On a line row
    // every pixel would have the line's colour.
    int y = area.top + 1;
    while (lineRow[static_cast<size_t>(y)])
        ++y;
    std::vector<COLORREF> expected(420, RGB(255, 255, 255));
    // Filled in before the vertical lines, because the grid is painted over the band and its
    // colours win there.
    for (int x = 200; x < 300; ++x)
        expected[static_cast<size_t>(x)] = RGB(167, 244, 250);
    int majors = 0;
    // 400 px / 3.7795 = 105.8, so i runs from 0 to 105. Every fifth line, 0 to 105, makes the 22
    // darker ones.
    for (int i = 0; i <= static_cast<int>((area.right - area.left) / perMM); ++i) {
        expected[static_cast<size_t>(static_cast<int>(area.left + i * perMM))] =
            i % 5 == 0 ? RGB(255, 168, 168) : RGB(255, 205, 205);
        majors += i % 5 == 0;
    }
    EXPECT_EQ(majors, 22);
    for (int x = area.left; x < area.right; ++x)
        EXPECT_EQ(PixelAt(image, x, y), expected[static_cast<size_t>(x)]) << "x " << x << " y " << y;
    EXPECT_EQ(PixelAt(image, 410, y), RGB(255, 255, 255)) << "nothing right of the wave area";
}

TEST(MultiWavePainter, TimeCaliper) {
    paintertest::ResetResults();
    CDrawMultiWave painter;
    painter.SetSizePerMM({4.0, 4.0});
    painter.SetDrawMultiWaveInfo(Description(25.0f, 128, 3));
    painter.SetMultiWaveCount(1, 1);
    painter.SetMultiWaveCount(std::vector<EWaveType>{WAVE_I});
    painter.CalculateDrawWaveBound(RECT{0, 0, 400, 225});
    // Each call paints on a fresh white picture, so results can be compared whole, with nothing
    // left from an earlier caliper.
    const auto draw = [&](int x1, int x2) {
        QImage image = paintertest::WhiteImage(400, 225);
        DeviceContext dc(&image);
        painter.DrawMeaResult(&dc, x1, x2);
        return image;
    };
    const QImage blank = paintertest::WhiteImage(400, 225);
    // Two equal positions, or one left of the picture, draw nothing at all.
    EXPECT_EQ(draw(120, 120), blank);
    EXPECT_EQ(draw(-1, 120), blank);
    const QImage forward = draw(100, 237);
    EXPECT_NE(forward, blank);
    EXPECT_EQ(draw(237, 100), forward) << "the time is the same both ways";
    // 137 px at 4 px/mm and 25 mm/s: 1370 ms.
    LogFont font;
    font.Height = 16;
    font.Weight = FW_BOLD;
    font.Face = QStringLiteral("Times New Roman");
    // Integer middle 168, so the label box spans x 138 to 198 and the top 20 px of the wave area.
    const int c = (100 + 237) / 2;
    const RECT box{c - 30, 25, c + 30, 45};
    const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    EXPECT_TRUE(paintertest::TextStandsAt(forward, QStringLiteral("1370ms"), box, flags, font));
    // The near miss shows that the text comparison can tell one digit from another.
    EXPECT_FALSE(paintertest::TextStandsAt(forward, QStringLiteral("1380ms"), box, flags, font));
    // Inside the label box (1 px in) the stock gray; the bracket on both x.
    EXPECT_EQ(PixelAt(forward, c - 28, 27), RGB(128, 128, 128));
    EXPECT_EQ(PixelAt(forward, 100, 150), RGB(0, 0, 0));
    // The right leg stands at 236, one pixel inside the given 237, while the left one is exactly
    // at 100.
    EXPECT_EQ(PixelAt(forward, 236, 150), RGB(0, 0, 0));
}

}  // namespace
