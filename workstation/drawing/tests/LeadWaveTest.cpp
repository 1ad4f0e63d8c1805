// Lead waves of a layout on the real graphics library with PTB s0010_re (12 standard leads and
// the Frank leads X, Y, Z as extra leads): labels, Cabrera order, rhythm strips, the layout with
// three strips, and a picture of a 3 x 4 page with a lead II rhythm strip.
#include "DrawingSupport.h"

#include <WorkstationDrawing/Fonts.h>
#include <platform/Text.h>

#include <Wfdb.h>
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace workstation;

namespace {

constexpr int kLeads = 15;
constexpr int kSamples = 10000;  // 10 s at 1000 Hz
const RECT kArea{20, 10, 1180, 810};

// The recording, read once: lead-major samples of the first 10 s.
struct Recording {
    std::vector<int16_t> samples;
    SEcgWaveSettings wave{};
    Recording()
    {
        wfdb::Header header;
        std::vector<std::vector<int32_t>> signals;
        std::string error;
        const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
        if (!wfdb::ReadSignals(hea, &header, &signals, &error, 0, kSamples) || signals.size() < size_t(kLeads)) {
            ADD_FAILURE() << error;
            return;
        }
        samples.resize(size_t(kLeads) * kSamples);
        for (size_t lead = 0; lead < size_t(kLeads); ++lead)
            for (size_t i = 0; i < size_t(kSamples); ++i)
                samples[lead * kSamples + i] = int16_t(std::clamp(signals[lead][i], -32768, 32767));
        wave.Resolution = uint32_t(header.signals[0].gain);
        wave.LeadSet = 1;  // 15 leads
        wave.SampleRate = uint16_t(header.frequency);
        wave.ExtraLeads[0] = 22;  // X
        wave.ExtraLeads[1] = 23;  // Y
        wave.ExtraLeads[2] = 24;  // Z
        wave.SampleCount = kSamples;
        wave.Samples = samples.data();
    }
    const int16_t* Lead(int lead) const { return samples.data() + size_t(lead) * kSamples; }
};

const Recording& S0010()
{
    static const Recording recording;
    return recording;
}

std::string Label(const SLeadCell& cell) { return platform::FieldToUtf8(cell.Name, std::size(cell.Name)); }

struct Laid {
    uint32_t word = 0;
    SLeadCell cells[kMaxLeadCells] = {};
};

Laid Lay(int layout, int cabrera, std::vector<int> rhythm = {}, int even = 0, bool ex = false)
{
    Laid laid;
    drawingtest::Render(1200, 830, [&](CGraphicsPtr& g) {
        laid.word = ex ? DrawLeadWaveEx(g, 25, laid.cells, S0010().wave, 10, layout, kArea, cabrera, rhythm, even, 0)
                       : DrawLeadWave(g, 25, laid.cells, S0010().wave, 10, layout, kArea, cabrera, rhythm, even);
    });
    return laid;
}

std::vector<std::string> Labels(const Laid& laid, int from, int count)
{
    std::vector<std::string> labels;
    for (int i = from; i < from + count; ++i) labels.push_back(Label(laid.cells[i]));
    return labels;
}

}  // namespace

TEST(LeadWave, GridCellsAreLabelledFromTheLayoutsFirstLead)
{
    ASSERT_NE(S0010().wave.Samples, nullptr);
    using L = std::vector<std::string>;
    struct Case {
        int layout;
        int cabrera;
        L labels;
    };
    const std::vector<Case> cases = {
        {7, 0, {"V1", "V2", "V3", "V4", "V5", "V6"}},
        {0, 1, {"aVL", "I", "aVR", "II", "aVF", "III", "V1", "V2", "V3", "V4", "V5", "V6"}},
        {0, 0, {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"}},
        {20, 0, {"X", "Y", "Z"}},   // from the first extra-lead byte on
        {20, 1, {"X", "Y", "Z"}},   // Cabrera order touches the limb leads only
        {7, 1, {"V1", "V2", "V3", "V4", "V5", "V6"}},
    };
    for (const Case& c : cases) {
        const Laid laid = Lay(c.layout, c.cabrera);
        ASSERT_EQ(LayoutCells(laid.word), int(c.labels.size())) << c.layout;
        EXPECT_EQ(Labels(laid, 0, int(c.labels.size())), c.labels) << c.layout << " cabrera " << c.cabrera;
    }
    // The cell's samples are the labelled lead's.
    const Laid cabrera = Lay(0, 1);
    EXPECT_EQ(cabrera.cells[0].Samples, S0010().Lead(4));
    EXPECT_EQ(cabrera.cells[3].Samples, S0010().Lead(1));
    // The Ex form leaves the labels alone.
    const Laid ex = Lay(0, 1, {}, 0, true);
    EXPECT_EQ(LayoutCells(ex.word), 12);
    EXPECT_EQ(Label(ex.cells[0]), "");
}

TEST(LeadWave, RhythmStripsCopyTheListedLeadBelowTheGrid)
{
    struct Case {
        int cabrera;
        int listed;
        int copiedCell;
        const char* label;
        int lead;
    };
    // Layout 3: four columns of three rows and one rhythm strip.
    const std::vector<Case> cases = {
        {1, 1, 3, "II", 1},   // Cabrera: lead II sits in the fourth cell
        {1, 4, 0, "aVL", 4},
        {0, 1, 1, "II", 1},
        {0, 7, 7, "V2", 7},
    };
    for (const Case& c : cases) {
        const Laid laid = Lay(3, c.cabrera, {c.listed});
        ASSERT_EQ(LayoutRhythm(laid.word), 1);
        const int grid = LayoutCells(laid.word);
        ASSERT_EQ(grid, 12);
        const SLeadCell& strip = laid.cells[grid];
        const SLeadCell& copied = laid.cells[c.copiedCell];
        EXPECT_EQ(Label(strip), c.label) << c.listed;
        EXPECT_EQ(Label(copied), c.label);
        EXPECT_EQ(strip.Samples, S0010().Lead(c.lead));
        EXPECT_EQ(strip.First, 0);
        EXPECT_EQ(strip.Last, strip.SampleCount);  // the lead's whole recording
        EXPECT_EQ(strip.Upper, copied.Upper);
        EXPECT_EQ(strip.Continued, 0);
        EXPECT_EQ(strip.Left, laid.cells[0].Left);
        EXPECT_EQ(strip.Right, float(kArea.right));
        for (int i = 0; i < grid; ++i) EXPECT_GE(strip.Top, laid.cells[i].Bottom - 0.01f) << i;
        EXPECT_LE(strip.Bottom, float(kArea.bottom));
    }
    // A place outside the grid gives an empty strip; no list at all as well.
    for (const std::vector<int>& list : {std::vector<int>{40}, std::vector<int>{-1}, std::vector<int>{}}) {
        const Laid laid = Lay(3, 0, list);
        EXPECT_EQ(laid.cells[12].Samples, nullptr);
        EXPECT_EQ(Label(laid.cells[12]), "");
    }
}

TEST(LeadWave, LayoutEighteenKeepsItsLastThreeCellsAsStrips)
{
    for (int even : {0, 1}) {
        const Laid laid = Lay(18, 0, {}, even);
        ASSERT_EQ(LayoutRows(laid.word), 6);
        ASSERT_EQ(LayoutColumns(laid.word), 2);
        EXPECT_EQ(LayoutCells(laid.word), 15);  // the word is returned as the library gave it
        EXPECT_EQ(Labels(laid, 12, 3), (std::vector<std::string>{"X", "Y", "Z"}));
        for (int j = 12; j < 15; ++j) {
            EXPECT_EQ(laid.cells[j].Left, laid.cells[0].Left);
            EXPECT_EQ(laid.cells[j].Right, float(kArea.right));
            EXPECT_EQ(laid.cells[j].Continued, 0);
            EXPECT_GE(laid.cells[j].Top, laid.cells[j - 1].Bottom - 0.01f);
        }
        if (even != 0) {
            // The placement was told of 12 grid cells in 6 rows and 3 strips: nine equal rows.
            const float row = float((kArea.bottom - kArea.top) / 9);
            for (int j : {0, 5, 6, 11, 12, 13, 14})
                EXPECT_FLOAT_EQ(laid.cells[j].Bottom - laid.cells[j].Top, row) << j;
            EXPECT_FLOAT_EQ(laid.cells[14].Bottom, float(kArea.top) + 9 * row);
        }
    }
}

TEST(LeadWave, PageWithRhythmStripPicture)
{
    QImage page;
    uint32_t word = 0;
    page = drawingtest::Render(1200, 830, [&](CGraphicsPtr& g) {
        ASSERT_TRUE(g);
        g.DrawGrid(kArea, 1, 0xC8C8F0, 0, 1, 3, 0x9696E6, 1);
        SLeadCell cells[kMaxLeadCells] = {};
        word = DrawLeadWave(g, 25, cells, S0010().wave, 10, 3, kArea, 0, std::vector<int>{1}, 0);
        SWaveStyle style{};
        style.Speed = 25;
        style.Gain = 10;
        style.LineWidth = 2;
        style.TraceColour = 0x000000;
        style.LabelColour = 0x000000;
        GetFontDescription(style.LabelFont, 3);
        g->DrawLeadTraces(cells, LayoutCells(word) + LayoutRhythm(word), &style, S0010().wave.SampleRate,
                          int(S0010().wave.Resolution), 0, 0);
    });
    EXPECT_EQ(LayoutColumns(word), 4);
    EXPECT_GT(drawingtest::InkedPixels(page), 20000);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(page.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DrawLeadWave.png"))));
}
