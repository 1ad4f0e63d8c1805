// ECG page layout: which lead goes into which cell, which samples each cell shows, how high
// each cell is (whole millimetres of paper) and where it sits. Nothing is drawn here.
#include "DrawBase.h"

#include <algorithm>
#include <cmath>

namespace ecgcanvas {
namespace {

// The largest lead set of a block (18 leads); lead and group numbers beyond it make no cells.
constexpr int kMaxLeads = 18;

// Pairs a layout code with its shape. LookupLayout takes the first row whose code matches, so the
// order of rows is free but a repeated code would have no effect.
struct TableRow {
    int code;
    LayoutEntry entry;
};

// The shape for codes without a row: four columns of three rows, twelve cells.
constexpr LayoutEntry kDefaultEntry{4, 3, 0, 12, false};

// The values of an entry are columns, rows, rhythm count, cells, and whether the columns show the
// same time span. Code 3 thus is four columns of three rows with one rhythm lead and twelve cells.
constexpr TableRow kTable[] = {
    {0, {2, 6, 0, 12, true}},   {1, {2, 6, 0, 12, false}},  {2, {2, 6, 1, 12, false}},
    {3, {4, 3, 1, 12, false}},  {4, {4, 3, 3, 12, false}},  {5, {1, 12, 0, 12, false}},
    {71, {1, 12, 0, 12, false}}, {6, {1, 6, 0, 6, false}},  {7, {1, 6, 0, 6, false}},
    {22, {1, 6, 0, 6, false}},  {38, {1, 6, 0, 6, false}},  {66, {1, 6, 0, 6, false}},
    {70, {1, 6, 0, 6, false}},  {16, {5, 3, 1, 15, false}}, {17, {5, 3, 3, 15, false}},
    {18, {2, 6, 0, 15, false}}, {19, {1, 15, 0, 15, false}}, {20, {1, 3, 0, 3, false}},
    {80, {1, 3, 0, 3, false}},  {129, {1, 3, 0, 3, false}}, {21, {2, 8, 0, 15, true}},
    {23, {1, 9, 0, 9, false}},  {32, {6, 3, 1, 16, false}}, {33, {6, 3, 3, 16, false}},
    {34, {1, 4, 0, 4, false}},  {35, {2, 8, 0, 16, true}},  {36, {3, 6, 1, 16, false}},
    {37, {1, 16, 0, 16, false}}, {39, {1, 10, 0, 10, false}}, {64, {6, 3, 1, 18, false}},
    {65, {6, 3, 3, 18, false}}, {67, {2, 9, 0, 18, true}},  {68, {3, 6, 1, 18, false}},
    {69, {1, 18, 0, 18, false}}, {130, {1, 1, 0, 1, false}},
};

// Codes the second table has no row for (they take its last row).
constexpr int kNotInSecondTable[] = {6, 7, 22, 23, 38, 39, 70, 71};

// Free paper between the left edge of a cell and its trace. PixelToValueImpl subtracts the same
// five millimetres when asked for the margin, so both values have to stay equal.
constexpr float kPulseMarginMm = 5.0f;

}  // namespace

LayoutEntry LookupLayout(int code) {
    for (const TableRow& row : kTable)
        if (row.code == code) return row.entry;
    return kDefaultEntry;
}

// Just the shape falls back for the listed codes. LayoutWave still receives the code itself and
// takes its first lead from it.
LayoutEntry LookupLayoutEx(int code) {
    for (int c : kNotInSecondTable)
        if (c == code) return kDefaultEntry;
    return LookupLayout(code);
}

// Packs the upper extent into the high 16 bits and the lower into the low ones, both signed.
// Averaging the extremes of ten equal parts dampens single spikes: nine parts that peak at 100 and
// one at 1100 give 200. The n % 10 samples left at the end are not examined.
uint32_t MeasureExtents(const int16_t* samples, int n, bool inverted) {
    if (n < 1 || !samples) return 0;
    const int part = n / 10;
    int upper, lower;
    if (part == 0) {
        // Fewer than ten samples: the parts would be empty; use the extremes of all of them.
        upper = *std::max_element(samples, samples + n);
        lower = *std::min_element(samples, samples + n);
    } else {
        int sumMax = 0, sumMin = 0;
        for (int k = 0; k < 10; ++k) {
            const int16_t* begin = samples + k * part;
            int16_t hi = begin[0], lo = begin[0];
            for (int i = 1; i < part; ++i) {
                hi = std::max(hi, begin[i]);
                lo = std::min(lo, begin[i]);
            }
            sumMax += hi;
            sumMin += lo;
        }
        upper = sumMax / 10;
        lower = sumMin / 10;
    }
    // Extents of 300 and -100 become 100 and -300. The cap at 32767 is for a lower extent of
    // -32768, whose negation does not fit into 16 bits.
    if (inverted) {
        // The painter draws an inverted lead negated, so its excursion above the baseline is the
        // negated lower one and the other way round; the cell then fits the drawn trace.
        const int up = std::min(-lower, 32767), lo = std::max(-upper, -32768);
        upper = up;
        lower = lo;
    }
    // The cast to uint16_t keeps the sign bits of a negative lower extent out of the upper half.
    return (uint32_t(uint16_t(upper)) << 16) | uint32_t(uint16_t(lower));
}

namespace {
// Reads Inverted, so that flag has to be set before this call.
void SetExtents(SLeadCell& cell, const int16_t* samples, int n) {
    const uint32_t packed = MeasureExtents(samples, n, cell.Inverted != 0);
    cell.Upper = int16_t(packed >> 16);
    cell.Lower = int16_t(packed & 0xFFFF);
}
}  // namespace

// Stacks the cells column by column, with cell j = column * rows + row, each starting where the
// one above ends. Upper and Lower have to be set beforehand, and cells[0] must still hold the
// area's Left, Top and Right.
void CDrawWave::PlaceCells(SLeadCell* cells, int rows, int columns, int count, int unitsPerMv, float gain,
                           int fixedHeight) const {
    if (count <= 0 || rows <= 0) return;
    const float mm = Mm();
    const float mV = mm * gain;
    const float k = unitsPerMv ? mV / float(unitsPerMv) : 0.0f;
    // Copied first, because place overwrites cells[0] as the first cell of the grid.
    const float top0 = cells[0].Top, L = cells[0].Left, Rr = cells[0].Right;
    auto place = [&](SLeadCell& cell, float top, bool fixed) {
        float up = float(cell.Upper) * k;
        // Goes to the next whole millimetre and then to at least one millivolt. With mm = 10 and
        // mV = 100, a height of 123 becomes 130, and 73 becomes 80 and then 100.
        up = (std::trunc(up / mm) + 1.0f) * mm;
        up = std::max(up, mV);
        if (fixed) up = mV;
        float lo = float(cell.Lower) * k;
        // Rounds away from the baseline: with mm = 10, -25 becomes -30. A lower extent at or above
        // the baseline adds no height.
        if (lo < 0) lo = (std::trunc(lo / mm) - 1.0f) * mm;
        // A fixed cell is 1.2 mV high with its baseline 1 mV below the top, whatever the samples
        // reach.
        const float height = fixed ? up + up / 5.0f : up + (lo <= 0 ? -lo : 0.0f);
        cell.Top = top;
        cell.Bottom = top + height;
        cell.Baseline = top + up;
        cell.Left = L;
        cell.Right = Rr;
        cell.TraceStart = L + kPulseMarginMm * mm;
        return cell.Bottom;
    };
    const int grid = std::min(count, rows * columns);
    for (int c = 0; c < columns; ++c) {
        float top = top0;
        for (int r = 0; r < rows; ++r) {
            const int j = c * rows + r;
            if (j >= grid) break;
            top = place(cells[j], top, fixedHeight != 0);
        }
    }
    float top = top0;
    for (int j = grid; j < count; ++j) top = place(cells[j], top, false);
}

// Runs after PlaceCells, which stacks the columns independently, and gives the cells of one row a
// common baseline. A row then begins below the lowest bottom of the row before it.
void CDrawWave::AlignRows(SLeadCell* cells, int rows, int columns, int count, float shift) const {
    if (count <= 0) return;
    float rowTop = cells[0].Top;
    for (int r = 0; r < rows; ++r) {
        float target = -1e30f;
        bool any = false;
        for (int c = 0; c < columns; ++c) {
            const int j = c * rows + r;
            // The last column can be short: 15 cells in two columns of eight leave its eighth row
            // empty.
            if (j >= count) continue;
            // The cell that reaches highest above its baseline decides. With rowTop 0 and heights
            // of 100 and 130, both baselines go to 130.
            target = std::max(target, cells[j].Baseline - cells[j].Top + rowTop);
            any = true;
        }
        if (!any) continue;
        float nextTop = -1e30f;
        for (int c = 0; c < columns; ++c) {
            const int j = c * rows + r;
            if (j >= count) continue;
            SLeadCell& cell = cells[j];
            const float down = target - cell.Baseline;
            cell.Top += down;
            cell.Bottom += down;
            cell.Baseline += down;
            const float right = float(c) * shift;
            cell.TraceStart += right;
            cell.Left += right;
            cell.Right += right;
            nextTop = std::max(nextTop, cell.Bottom);
        }
        rowTop = nextTop;
    }
}

// Fills the cells of one page and returns the packed layout word, or 0 for code 128. On entry
// cells[0] describes the input: Samples points to the leads stored one after another, SampleCount
// is the length of one lead, and Left, Top and Right give the area. Code 128 cuts one lead into
// rows, a non-zero low half of pageWord spreads the lead of that number over rows, and otherwise
// leads fill a grid.
uint32_t CDrawWave::LayoutWave(SLeadCell* cells, const LayoutEntry& entry, int code, float speed, int rate,
                               float gain, int unitsPerMv, int cabreraOrTotal, int fixedHeight,
                               uint32_t pageWord, int startOffset) {
    if (!cells) return 0;
    // Both values are read before the loops below, which overwrite cells[0].
    const int16_t* block = cells[0].Samples;
    const int perLead = std::max(cells[0].SampleCount, 0);

    if (code == 128) {
        // One lead cut into rows; at most as many rows as the callers' cell arrays hold.
        const int R = perLead;
        int T = cabreraOrTotal;
        int k = 0;
        // A total of 2500 with 1000 samples a row gives rows of 1000, 1000 and 500. An empty lead
        // gives no row, since R is 0.
        while (std::min(T, R) > 0 && k < kMaxLeadCells) {
            const int len = std::min(T, R);
            SLeadCell& cell = cells[k];
            cell.Samples = block ? block + size_t(k) * size_t(R) : nullptr;
            cell.SampleCount = len;
            cell.First = 0;
            cell.Last = len;
            SetExtents(cell, cell.Samples, len);
            T -= R;
            ++k;
        }
        PlaceCells(cells, k, 1, k, unitsPerMv, gain, fixedHeight);
        return 0;
    }

    // An area narrower than the pulse margin holds no sample.
    const int h = std::max(0, std::min(perLead, PixelToValueImpl(cells[0].Right - cells[0].Left, rate, speed, 1)));
    const int C = entry.Columns, W = entry.Rows;
    int N = std::min(entry.Cells, kMaxLeadCells);
    const bool S = entry.Simultaneous;
    const int F = (code == 7 || code == 23 || code == 39 || code == 71) ? 6
                  : (code == 20 || code == 34 || code == 66)            ? 12
                                                                        : 0;
    // The samples of one column: a width for 2000 samples in four columns gives 500.
    const int t = C ? h / C : 0;
    const bool cabrera = cabreraOrTotal != 0;

    const int page = int(pageWord & 0xFFFF);
    if (page != 0) {
        const int o = std::max(startOffset, 0);
        const int rest = perLead - o;
        // Rounds up, so 2500 remaining samples with 1000 a row give three rows, the last with 500.
        // The test of h also guards the division.
        int n = (h > 0 && rest > 0 && page <= kMaxLeads) ? (rest + h - 1) / h : 0;
        n = std::min(n, W < 12 ? 6 : 12);
        for (int i = 0; i < n; ++i) {
            SLeadCell& cell = cells[i];
            const int len = (i == n - 1 && rest % h) ? rest % h : h;
            cell.Samples = block ? block + size_t(page - 1) * size_t(perLead) + size_t(i) * size_t(h) + size_t(o) : nullptr;
            cell.First = 0;
            cell.Last = len;
            cell.SampleCount = len;
            cell.Continued = 0;
            SetExtents(cell, cell.Samples, len);
        }
        PlaceCells(cells, n, 1, n, unitsPerMv, gain, fixedHeight);
        return LayoutWord(uint32_t(C), uint32_t(W), uint32_t(entry.Rhythm), uint32_t(n));
    }

    // Groups 1 and 2 are six leads from 0 or 6, groups 3 to 5 are four leads from 0, 4 or 8, and
    // from 6 on they are three leads, so that group 7 starts at lead 3.
    const int group = int((pageWord >> 16) & 0xFF);
    int groupStart = 0;
    if (group != 0) {
        int count;
        if (group <= 2) {
            count = 6;
            groupStart = 6 * group - 6;
        } else if (group <= 5) {
            count = 4;
            groupStart = 4 * group - 12;
        } else {
            count = 3;
            groupStart = 3 * (group - 6);
        }
        if (groupStart + count > kMaxLeads) count = 0;  // no such group in any lead set
        N = count;
    }

    for (int i = 0; i < N; ++i) {
        SLeadCell& cell = cells[i];
        int lead = (group ? groupStart : F) + i;
        cell.Inverted = 0;
        // The reordering concerns the first six leads, so it is skipped for layouts that start at
        // a later lead. Stored lead 3 is the one drawn negated, and SetExtents below needs that
        // flag.
        if (F == 0 && cabrera) {
            lead = MapLayoutIndexStatic(group ? groupStart + i : i, true);
            cell.Inverted = lead == 3 ? 1 : 0;
        }
        cell.Samples = block ? block + size_t(lead) * size_t(perLead) : nullptr;
        cell.SampleCount = perLead;
        // The column of the cell. With t = 500, column 2 shows samples 1000 to 1500, or 0 to 500
        // when the columns are simultaneous; cells past the last column show the whole lead.
        const int v = W ? i / W : 0;
        if (v < C) {
            cell.First = S ? 0 : v * t;
            cell.Last = std::min(cell.First + t, perLead);
        } else {
            cell.First = 0;
            cell.Last = perLead;
        }
        cell.Continued = v != 0 ? 1 : 0;
        // Measured over the whole lead and not just the part shown, so the height does not depend
        // on the column's time span.
        SetExtents(cell, cell.Samples, perLead);
    }
    PlaceCells(cells, W, C, N, unitsPerMv, gain, fixedHeight);
    // Simultaneous columns all start at sample 0 and would lie on top of each other, so they are
    // moved apart by the width of t samples. In other layouts First already differs by column.
    if (C > 1) AlignRows(cells, W, C, N, S ? ValueToPixelsImpl(t, rate, speed) : 0.0f);
    return LayoutWord(uint32_t(C), uint32_t(W), uint32_t(entry.Rhythm), uint32_t(group ? N : entry.Cells));
}

// The two tables are inverses: forward turns 0 into 4 and reverse turns 4 back into 0. If leads
// are stored as I, II, III, aVR, aVL, aVF, forward yields the Cabrera order aVL, I, aVR, II, aVF,
// III. An index outside 0 to 5 is returned unchanged.
int CDrawWave::MapLayoutIndexStatic(int index, bool forward) {
    static constexpr int kForward[6] = {4, 0, 3, 1, 5, 2};
    static constexpr int kReverse[6] = {1, 3, 5, 2, 0, 4};
    if (index < 0 || index > 5) return index;
    return forward ? kForward[index] : kReverse[index];
}

// Distributes N grid cells and the R cells after them over the height of area. The even mode sets
// new equal heights; the other keeps the heights from the layout and changes just the gaps between
// rows.
int CDrawWave::SpreadCells(SLeadCell* cells, int W, int C, int N, int R, RECT area, uint8_t even) const {
    if (!cells || N + R <= 0) return 0;
    if (even) {
        if (R + W <= 0) return 0;
        // Whole units, so a remainder stays free at the bottom: a height of 1000 for seven rows
        // gives 142 each and leaves 6.
        const int height = (area.bottom - area.top) / (R + W);
        for (int c = 0; c < C; ++c) {
            for (int r = 0; r < W; ++r) {
                const int j = c * W + r;
                if (j >= N) break;
                SLeadCell& cell = cells[j];
                cell.Top = float(area.top + r * height);
                cell.Bottom = cell.Top + float(height);
                cell.Baseline = cell.Top + float(height / 2);
            }
        }
        for (int m = 0; m < R; ++m) {
            SLeadCell& cell = cells[N + m];
            cell.Top = N + m > 0 ? cells[N + m - 1].Bottom : float(area.top);
            cell.Bottom = cell.Top + float(height);
            cell.Baseline = cell.Top + float(height / 2);
        }
        return 0;
    }
    float lowest = cells[N + R - 1].Bottom;
    // Without extra cells below, the columns can end at different depths, so the deepest one
    // counts. The index is limited to N - 1 for a short last column.
    if (R == 0 && C > 1) {
        lowest = -1e30f;
        for (int c = 0; c < C; ++c) {
            const int j = std::min(c * W + W - 1, N - 1);
            lowest = std::max(lowest, cells[j].Bottom);
        }
    }
    const int rowsBelow = R - 1 + W;
    if (rowsBelow <= 0) return 0;  // a single row: nothing below it to move
    const float mm = Mm();
    float spare = (float(area.bottom) - lowest) / float(rowsBelow) / mm;
    // The conversion to int cuts toward zero. Subtracting one first makes a shortage of 0.3 mm per
    // gap become -1, so the rows move closer together instead of staying too long for the page.
    if (spare <= 0) spare -= 1.0f;
    const int n = int(spare);
    if (n == 0) return 0;
    // Gaps grow by at most 10 mm; a negative value passes unchanged.
    const float gap = std::min(float(n) * mm, 10.0f * mm);
    for (int c = 0; c < C; ++c) {
        for (int r = 1; r < W; ++r) {
            const int j = c * W + r;
            if (j >= N) break;
            SLeadCell& cell = cells[j];
            // Shifts add up from row to row, so the first row stays in place and row r moves by r
            // gaps; the extra cells continue the count at W.
            const float down = float(r) * gap;
            cell.Top += down;
            cell.Bottom += down;
            cell.Baseline += down;
        }
    }
    for (int m = 0; m < R; ++m) {
        SLeadCell& cell = cells[N + m];
        const float down = float(W + m) * gap;
        cell.Top += down;
        cell.Bottom += down;
        cell.Baseline += down;
    }
    return 0;
}

// Returns 1 if the rows fit on one page, otherwise the rows per page in the high half and the page
// count in the low half. With 20000 samples at 2000 a row and six rows a page, ten rows need two
// pages: (6 << 16) | 2.
int CDrawWave::PagesFor(int total, float width, int code, float speed, int rate) const {
    const int perRow = std::min(total, PixelToValueImpl(width, rate, speed, 1));
    if (perRow <= 0 || total <= 0) return 1;
    const int rows = (total + perRow - 1) / perRow;
    const int perPage = LookupLayout(code).Rows < 12 ? 6 : 12;
    if (rows <= perPage) return 1;
    return (perPage << 16) | ((rows + perPage - 1) / perPage);
}

}  // namespace ecgcanvas
