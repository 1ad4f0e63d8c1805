// The wave panel: sample groups to pixel columns, appending, and a picture of a real lead.
#include "ControlsTestSupport.h"

#include <WorkstationControls/Wave.h>

#include <Wfdb.h>

#include <gtest/gtest.h>

#include <vector>

using workstation::SWave;

namespace {

constexpr double kPpm96 = 96.0 / 25.4;  // a 96-dpi screen: 10 samples per column

TEST(WavePanel, GroupsSamplesIntoColumnsAndDropsAnIncompleteRest)
{
    // 40 / 3.7795 is 10.58, which gives 10 whole samples per column.
    EXPECT_EQ(SWave::SamplesPerColumn(kPpm96), 10);
    EXPECT_EQ(SWave::SamplesPerColumn(50.0), 1);  // denser than 40 px/mm: still one sample per column
    const struct {
        int count;
        size_t points;
    } cases[] = {{1000, 100}, {1005, 100}, {9, 0}, {10, 1}, {0, 0}};
    // 1005 samples give 100 points and the last five are dropped; nine samples do not fill a
    // single column. With a count of zero the vector is empty, so its data pointer may be null.
    for (const auto& c : cases) {
        std::vector<int16_t> samples(static_cast<size_t>(c.count), 100);
        // A new vector for each case, because AppendPoints adds to what is already there.
        std::vector<int16_t> points;
        SWave::AppendPoints(samples.data(), c.count, kPpm96, points);
        EXPECT_EQ(points.size(), c.points) << c.count << " samples";
    }
}

TEST(WavePanel, ColumnTakesTheFirstSampleOfLargestMagnitude)
{
    // {3, -7, 7}: -7 comes first; at 10 mm/mV 700 units are 700/369*10*3.7795 = 71.7 px, cut to 71.
    const struct {
        std::vector<int16_t> group;
        int16_t point;
    } cases[] = {
        {{300, -700, 700, 0, 0, 0, 0, 0, 0, 0}, -71},
        {{3, 7, -7, 0, 0, 0, 0, 0, 0, 0}, 0},  // 0.717 px truncates to 0
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 369}, 37},  // one millivolt is 10 mm
        {{-32768, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -3356},
    };
    // In the first case -700 and 700 tie and the earlier one decides the sign. The last case has a
    // magnitude of 32768, which does not fit in int16_t, so the comparison needs a wider type;
    // 32768 / 369 * 37.795 is 3356.3, cut to 3356.
    for (const auto& c : cases) {
        std::vector<int16_t> points;
        SWave::AppendPoints(c.group.data(), static_cast<int>(c.group.size()), kPpm96, points);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0], c.point) << c.group[0] << "," << c.group[1] << "," << c.group[2];
    }
}

TEST(WavePanel, SecondSetDataAppendsItsPointsAndReplacesTheSamples)
{
    SWave wave;
    // The group size comes from the widget's own resolution, so the expected 3 + 2 points hold on
    // any screen.
    const int b = SWave::SamplesPerColumn(wave.PixelsPerMm());
    std::vector<int16_t> first(static_cast<size_t>(b * 3), 369);
    std::vector<int16_t> second(static_cast<size_t>(b * 2), -369);
    wave.SetData(first.data(), static_cast<int>(first.size()));
    wave.SetData(second.data(), static_cast<int>(second.size()));
    ASSERT_EQ(wave.Points().size(), 5u);
    // Point 2 is the last of the first call and point 3 the first of the second, so the change of
    // sign shows that the new points follow the old ones.
    EXPECT_GT(wave.Points()[2], 0);
    EXPECT_LT(wave.Points()[3], 0);
    EXPECT_EQ(wave.Samples(), second);
    // An empty call keeps all five points but still replaces the samples, leaving them empty.
    wave.SetData(nullptr, 0);  // nothing to add, nothing to draw
    EXPECT_EQ(wave.Points().size(), 5u);
    EXPECT_TRUE(wave.Samples().empty());
}

TEST(WavePanel, PositiveVoltageIsDrawnAboveTheBaseLine)
{
    SWave wave;
    wave.resize(120, 200);
    wave.show();
    const int b = SWave::SamplesPerColumn(wave.PixelsPerMm());
    // Enough samples for 100 columns, so the trace covers column 50, where the picture is probed.
    std::vector<int16_t> samples(static_cast<size_t>(b * 100), 369);  // +1 mV throughout
    wave.SetData(samples.data(), static_cast<int>(samples.size()));
    const int offset = wave.Points()[0];
    // The two probes below must lie well apart from the middle row and from each other; at 96 dpi
    // the offset is 37.
    ASSERT_GT(offset, 20);
    const QImage picture = wave.grab().toImage();
    // Accepts strong red with little green and blue, which leaves some room for blended edges and
    // rules out white, whose green and blue are high.
    auto red = [&](int y) {
        const QColor c = picture.pixelColor(50, y);
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    // The panel is 200 px high, so row 100 is the middle. Image rows count downwards, hence a
    // positive voltage is found at 100 minus the offset.
    EXPECT_TRUE(red(100 - offset)) << "one millivolt above the middle";
    EXPECT_FALSE(red(100 + offset));
}

TEST(WavePanel, LayoutAttributesAreIntegersOrHex)
{
    SWave wave;
    EXPECT_TRUE(wave.SetAttribute(QStringLiteral("colorWave"), QStringLiteral("0xFF0000FF")));
    EXPECT_TRUE(wave.SetAttribute(QStringLiteral("wavePenWidth"), QStringLiteral("3")));
    EXPECT_FALSE(wave.SetAttribute(QStringLiteral("wavePenWidth"), QStringLiteral("thick")));
    // The value would be a valid number; it is the name that is refused.
    EXPECT_FALSE(wave.SetAttribute(QStringLiteral("margin"), QStringLiteral("3")));
    EXPECT_TRUE(wave.SetAttribute(QStringLiteral("colorBkgnd"), QStringLiteral("16777215")));
    EXPECT_EQ(wave.ColorWave(), 0xFF0000FFu);
    // Decimal 16777215 equals 0x00FFFFFF. The pen width below is still 3, so the refused text did
    // not disturb the earlier value.
    EXPECT_EQ(wave.ColorBkgnd(), 0x00FFFFFFu);
    EXPECT_EQ(wave.WavePenWidth(), 3);
}

TEST(WavePanel, DrawsLeadIIOfARealRecordOnTheGrid)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(std::string(QUENTA_SHARED_DATA) + "/wfdb/s0010_re.hea", &header, &signals, &error, 0, 5000))
        << error;
    // These checks protect the accesses to signal 1 and the loop over 5000 samples that follow.
    ASSERT_GE(signals.size(), 2u);
    ASSERT_EQ(signals[1].size(), 5000u);
    // The record stores 2000 units per millivolt; the panel expects 369.
    const double gain = header.signals[1].gain;
    std::vector<int16_t> lead(5000);
    // Shifts each sample by the baseline and rescales it: at a gain of 2000, a sample 2000 above
    // the baseline becomes 369. The cast drops the fraction.
    for (size_t i = 0; i < lead.size(); ++i)
        lead[i] = static_cast<int16_t>((signals[1][i] - header.signals[1].baseline) * SWave::kUnitsPerMv / gain);

    SWave wave;
    wave.resize(520, 300);
    wave.show();
    wave.SetData(lead.data(), static_cast<int>(lead.size()));
    // At 96 dpi this is 5000 / 10 = 500 columns, which leaves 20 of the panel's 520 px free on the
    // right for the background check at the end.
    EXPECT_EQ(wave.Points().size(), static_cast<size_t>(5000 / SWave::SamplesPerColumn(wave.PixelsPerMm())));
    const QImage picture = wave.grab().toImage();
    controlstest::SaveArtefact(picture, QStringLiteral("wave_s0010_re_lead_ii.png"));
    int red = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    // The threshold is below the 500 columns expected at 96 dpi, so the trace must be red across
    // much of the panel without an exact pixel count being required.
    EXPECT_GT(red, 400);  // a trace across the panel
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, 5).rgb(), QColor(0xFF, 0xFF, 0xFF).rgb())
        << "background right of the trace";
}

}  // namespace
