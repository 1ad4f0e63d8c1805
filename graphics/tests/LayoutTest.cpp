// The page layout engine: lead cells for the layout codes, their sample ranges, heights on
// whole millimetres, row alignment, spreading, paging and the guards against bad input.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

using namespace canvastest;

namespace {

// A painter at 254 dots per inch: s = 1, one millimetre is exactly 10 pixels.
class Layout : public testing::Test {
protected:
    void SetUp() override {
        gdi_ = MakeGdi();
        ASSERT_TRUE(gdi_);
        g_.reset(gdi_->CreateGraphicsOnHBitmap(WhiteImage(3000, 3000, 254), nullptr));
        ASSERT_TRUE(g_);
        block_ = MakeBlock();
    }

    // Cell 0 describing a 250 mm x 200 mm area at (100, 100) over the block.
    void Area(int widthPx = 2500, int heightPx = 2000) {
        for (SLeadCell& c : cells_) c = SLeadCell{};
        cells_[0].Left = 100;
        cells_[0].Right = float(100 + widthPx);
        cells_[0].Top = 100;
        cells_[0].Bottom = float(100 + heightPx);
        cells_[0].Samples = block_.data();
        cells_[0].SampleCount = kPerLead;
    }

    uint32_t Wave(int code, int cabrera = 0, int fixed = 0, uint32_t pageWord = 0, int offset = 0) {
        return g_->DrawWave(cells_, code, 25.0f, kRate, 10.0f, kUnitsPerMv, cabrera, fixed, pageWord, offset);
    }

    int LeadOf(int cell) const {
        const ptrdiff_t d = cells_[cell].Samples - block_.data();
        return int(d / kPerLead);
    }

    GdiPtr gdi_;
    GraphicsPtr g_;
    std::vector<int16_t> block_;
    SLeadCell cells_[kMaxLeadCells + 1]{};
};

}  // namespace

TEST_F(Layout, SimultaneousAndSequentialColumnsOfTheTwelveLeadCodes) {
    Area();
    // 250 mm at 25 mm/s, 500 samples/s: 4900 samples after the 5 mm pulse margin, 2450 per column.
    EXPECT_EQ(g_->PixelToValue(2500, kRate, 25.0f, 1), 4900);
    EXPECT_EQ(Wave(0), 33947660u);  // (2 << 24) | (6 << 16) | 12
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LeadOf(i), i);
        EXPECT_EQ(cells_[i].First, 0);
        EXPECT_EQ(cells_[i].Last, 2450);
        EXPECT_EQ(cells_[i].Continued, i >= 6 ? 1 : 0);
        EXPECT_FLOAT_EQ(cells_[i].Left, i >= 6 ? 100 + 1225.0f : 100);  // 122.5 mm to the right
        EXPECT_FLOAT_EQ(cells_[i].TraceStart, cells_[i].Left + 50);
    }
    // Rows are aligned on a common baseline across the columns.
    for (int r = 0; r < 6; ++r) EXPECT_FLOAT_EQ(cells_[r].Baseline, cells_[r + 6].Baseline);

    Area();
    EXPECT_EQ(Wave(1), (2u << 24) | (6u << 16) | 12u);
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(cells_[i].First, 2450);
        EXPECT_EQ(cells_[i].Last, 4900);
        EXPECT_FLOAT_EQ(cells_[i].Left, 100);
    }
}

TEST_F(Layout, CabreraOrderInvertsAvr) {
    Area();
    Wave(0, 1);
    const int leads[6] = {4, 0, 3, 1, 5, 2};  // aVL, I, -aVR, II, aVF, III
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LeadOf(i), leads[i]);
        EXPECT_EQ(cells_[i].Inverted, i == 2 ? 1 : 0);
    }
    EXPECT_EQ(LeadOf(6), 6);
    struct {
        int index, forward, mapped;
    } const rows[] = {{0, 1, 4}, {1, 1, 0}, {2, 1, 3}, {3, 1, 1}, {4, 1, 5}, {5, 1, 2},
                      {0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {3, 0, 2}, {4, 0, 0}, {5, 0, 4},
                      {7, 1, 7}, {7, 0, 7}, {-1, 1, -1}};
    for (const auto& r : rows) EXPECT_EQ(g_->MapLayoutIndex(r.index, r.forward), r.mapped) << r.index;
}

TEST_F(Layout, TableCodesFirstLeadsAndFallback) {
    struct {
        int code;
        uint32_t word;
        int firstLead;
    } const rows[] = {
        {3, LayoutWord(4, 3, 1, 12), 0},   {4, LayoutWord(4, 3, 3, 12), 0},   {5, LayoutWord(1, 12, 0, 12), 0},
        {7, LayoutWord(1, 6, 0, 6), 6},    {16, LayoutWord(5, 3, 1, 15), 0},  {20, LayoutWord(1, 3, 0, 3), 12},
        {21, LayoutWord(2, 8, 0, 15), 0},  {34, LayoutWord(1, 4, 0, 4), 12},  {66, LayoutWord(1, 6, 0, 6), 12},
        {67, LayoutWord(2, 9, 0, 18), 0},  {71, LayoutWord(1, 12, 0, 12), 6}, {130, LayoutWord(1, 1, 0, 1), 0},
        {200, LayoutWord(4, 3, 0, 12), 0}, {-5, LayoutWord(4, 3, 0, 12), 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        Area();
        EXPECT_EQ(Wave(r.code), r.word);
        EXPECT_EQ(g_->FirstLeadOfLayout(r.code), r.firstLead);
        EXPECT_EQ(LeadOf(0), r.firstLead);
    }
    // The second table has no rows for 6/7/22/23/38/39/70/71; an override makes one column.
    Area();
    EXPECT_EQ(g_->DrawWaveEx(cells_, 22, 25.0f, kRate, 10.0f, kUnitsPerMv, 0, 0, 0, 0, 0), LayoutWord(4, 3, 0, 12));
    Area();
    EXPECT_EQ(g_->DrawWaveEx(cells_, 66, 25.0f, kRate, 10.0f, kUnitsPerMv, 0, 0, 0, 0, 0), LayoutWord(1, 6, 0, 6));
    Area();
    EXPECT_EQ(g_->DrawWaveEx(cells_, 7, 25.0f, kRate, 10.0f, kUnitsPerMv, 0, 0, 0, 0, 9), LayoutWord(1, 9, 0, 9));
    EXPECT_EQ(LeadOf(0), 6);
}

TEST_F(Layout, CellsBeyondTheGridAreStackedFromTheTop) {
    Area();
    EXPECT_EQ(Wave(18), LayoutWord(2, 6, 0, 15));
    EXPECT_FLOAT_EQ(cells_[12].Top, 100);
    EXPECT_FLOAT_EQ(cells_[13].Top, cells_[12].Bottom);
    for (int i = 12; i < 15; ++i) {
        EXPECT_EQ(LeadOf(i), i);
        EXPECT_EQ(cells_[i].First, 0);
        EXPECT_EQ(cells_[i].Last, kPerLead);
    }
}

TEST_F(Layout, CellHeightsOnWholeMillimetres) {
    // Spikes of 0.8 mV and dips of -0.1 mV: 1 mV above (at least), 2 mm below.
    Area();
    Wave(5);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(cells_[i].Baseline - cells_[i].Top, 100.0f) << i;
        EXPECT_FLOAT_EQ(cells_[i].Bottom - cells_[i].Baseline, 20.0f) << i;
        if (i) EXPECT_FLOAT_EQ(cells_[i].Top, cells_[i - 1].Bottom);
    }
    // A flat lead: 1 mV above, nothing below; fixed height: exactly 1.2 mV.
    std::fill(block_.begin(), block_.end(), int16_t(0));
    Area();
    Wave(5);
    EXPECT_FLOAT_EQ(cells_[0].Baseline - cells_[0].Top, 100.0f);
    EXPECT_FLOAT_EQ(cells_[0].Bottom, cells_[0].Baseline);
    Area();
    Wave(5, 0, 1);
    EXPECT_FLOAT_EQ(cells_[3].Bottom - cells_[3].Top, 120.0f);
    // A tall lead (2.3 mV) gets 24 mm above its baseline.
    std::fill(block_.begin(), block_.begin() + kPerLead, int16_t(460));
    Area();
    Wave(5);
    EXPECT_FLOAT_EQ(cells_[0].Baseline - cells_[0].Top, 240.0f);
}

TEST_F(Layout, InvertedLeadCellFitsTheNegatedTrace) {
    // aVR drawn upside down: its 0.8 mV spikes point down, its dips up.
    Area();
    Wave(0, 1);
    ASSERT_EQ(cells_[2].Inverted, 1);
    EXPECT_FLOAT_EQ(cells_[2].Baseline - cells_[2].Top, 100.0f);
    EXPECT_GE(cells_[2].Bottom - cells_[2].Baseline, 80.0f);
}

TEST_F(Layout, PagedAndGroupModes) {
    // Paged: lead 2 (page word 2) from offset 100 in rows of 1900 samples (100 mm wide area).
    Area(1000);
    uint32_t word = Wave(0, 0, 0, 2, 100);
    ASSERT_EQ(LayoutCells(word), 3);
    const int lengths[3] = {1900, 1900, 1100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells_[i].Samples, block_.data() + kPerLead + 100 + i * 1900);
        EXPECT_EQ(cells_[i].SampleCount, lengths[i]);
        EXPECT_EQ(cells_[i].Last, lengths[i]);
        EXPECT_EQ(cells_[i].Continued, 0);
    }
    // An offset at the end of the lead makes no cell.
    Area(1000);
    EXPECT_EQ(LayoutCells(Wave(0, 0, 0, 2, kPerLead)), 0);

    struct {
        int group, count, first;
    } const groups[] = {{1, 6, 0}, {2, 6, 6}, {3, 4, 0}, {5, 4, 8}, {6, 3, 0}, {11, 3, 15}, {12, 0, 0}, {255, 0, 0}};
    for (const auto& gr : groups) {
        SCOPED_TRACE(gr.group);
        Area();
        word = Wave(0, 0, 0, uint32_t(gr.group) << 16);
        EXPECT_EQ(LayoutCells(word), gr.count);
        if (gr.count) EXPECT_EQ(LeadOf(0), gr.first);
    }
}

TEST_F(Layout, BadInputStaysInsideTheCellsAndTheBlock) {
    // A continuous strip longer than the cell array: at most kMaxLeadCells rows.
    std::vector<int16_t> strip(40 * 1000, 5);
    for (SLeadCell& c : cells_) c = SLeadCell{};
    cells_[0].Left = 0;
    cells_[0].Right = 600;
    cells_[0].Bottom = 5000;
    cells_[0].Samples = strip.data();
    cells_[0].SampleCount = 1000;
    cells_[kMaxLeadCells].First = 12345;  // sentinel past the array
    EXPECT_EQ(g_->DrawWave(cells_, 128, 25.0f, kRate, 10.0f, kUnitsPerMv, 40 * 1000, 0, 0, 0), 0u);
    EXPECT_EQ(cells_[kMaxLeadCells - 1].SampleCount, 1000);
    EXPECT_EQ(cells_[kMaxLeadCells].First, 12345);
    // An area narrower than the 5 mm pulse margin holds no sample: no division by zero.
    Area(30);
    EXPECT_EQ(LayoutCells(Wave(0, 0, 0, 1, 0)), 0);
    Area(30);
    Wave(0);
    EXPECT_EQ(cells_[0].Last, 0);
    EXPECT_EQ(g_->PagesForLength(5000, 30, 0, 25.0f, kRate), 1);
    // No sample block: cells without samples, extents 0; the painter draws only the pulses.
    Area();
    cells_[0].Samples = nullptr;
    Wave(0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(cells_[i].Samples, nullptr);
        EXPECT_EQ(cells_[i].Upper, 0);
        EXPECT_EQ(cells_[i].Lower, 0);
    }
    SWaveStyle style{};
    style.Speed = 25.0f;
    style.Gain = 10.0f;
    EXPECT_EQ(g_->DrawLeadTraces(cells_, 12, &style, kRate, kUnitsPerMv, 0, 0), 0);
}

TEST_F(Layout, PagesForLength) {
    // 4900 samples per row in 250 mm; 20 rows.
    EXPECT_EQ(g_->PagesForLength(20 * 4900, 2500, 3, 25.0f, kRate), (6 << 16) | 4);
    EXPECT_EQ(g_->PagesForLength(20 * 4900, 2500, 5, 25.0f, kRate), (12 << 16) | 2);
    EXPECT_EQ(g_->PagesForLength(6 * 4900, 2500, 3, 25.0f, kRate), 1);
    EXPECT_EQ(g_->PagesForLength(6 * 4900 + 1, 2500, 3, 25.0f, kRate), (6 << 16) | 2);
}

TEST_F(Layout, SpreadingCellsOverTheArea) {
    // Even: (R + W) equal rows.
    Area();
    Wave(3);
    RECT area{100, 100, 2600, 1100};
    for (int m = 0; m < 1; ++m) cells_[12 + m] = cells_[0];
    EXPECT_EQ(g_->LayoutLeadCells(cells_, 3, 4, 12, 1, area, 1), 0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            const SLeadCell& cell = cells_[c * 3 + r];
            EXPECT_FLOAT_EQ(cell.Top, 100 + r * 250.0f);
            EXPECT_FLOAT_EQ(cell.Baseline, cell.Top + 125);
        }
    EXPECT_FLOAT_EQ(cells_[12].Top, cells_[11].Bottom);

    // Spare room: rows move apart by whole millimetres, at most 10 mm each.
    Area();
    Wave(5);
    const float top1 = cells_[1].Top, top11 = cells_[11].Top, bottom11 = cells_[11].Bottom;
    area = RECT{100, 100, 2600, int(bottom11) + 11 * 35 + 5};  // 3.5 mm spare per row -> 3 mm gaps
    g_->LayoutLeadCells(cells_, 12, 1, 12, 0, area, 0);
    EXPECT_FLOAT_EQ(cells_[1].Top, top1 + 30);
    EXPECT_FLOAT_EQ(cells_[11].Top, top11 + 11 * 30);
    Area();
    Wave(5);
    const float top2 = cells_[2].Top;
    g_->LayoutLeadCells(cells_, 12, 1, 12, 0, RECT{100, 100, 2600, 9000}, 0);
    EXPECT_FLOAT_EQ(cells_[2].Top, top2 + 2 * 100);
}
