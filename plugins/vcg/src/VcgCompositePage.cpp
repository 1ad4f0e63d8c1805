// The composite vector page, A4 landscape: the loops of the three planes and the complexes in
// the left half, the loop parameter tables and the heart rate in the right half above the
// diagnosis box.
#include <VelmoraVcgEx/ReportViews.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include <numeric>

using namespace platform::ui;

namespace {

const char* const kCompositePlaneSuffix[3] = {" F (X-Y)", " H (X-Z)", " S (Z-Y)"};

// Adds the first count weights, and all of them when count exceeds the list. It gives both the
// total and the left edge of a column: for {6, 5, 4, 4, 4}, count 2 gives 11 and count 5 gives 23.
int CompositeWeightSum(const std::vector<int>& w, int count)
{
    return std::accumulate(w.begin(), w.begin() + std::min<std::size_t>(static_cast<std::size_t>(count), w.size()), 0);
}

void CompositeLine(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// DT_VCENTER takes effect only with DT_SINGLELINE, so a cell's text does not wrap.
void CompositeCentred(DeviceContext& dc, const QString& text, RECT cell)
{
    dc.DrawText(text, cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Table B: the loops' durations, rotation and maximum vectors per plane.
QStringList CompositeLoopTexts(const CViewCompositeVector& v, const int (&duration)[3])
{
    const QString cw = LoadResString(11100), ccw = LoadResString(11101);
    // The order is a contract with VcgGroupedTableTextIndex: three group names, four row names,
    // then four values for each loop and plane, 43 texts in all. A value added or moved here needs
    // the same change in the names and in the sub count given to DrawGroupedTable.
    QStringList texts{QStringLiteral("P"),  QStringLiteral("QRS"), QStringLiteral("T"), LoadResString(11103),
                      LoadResString(11106), VcgMvUnit(),           LoadResString(11072)};
    for (int g = 0; g < 3; ++g) {
        for (int c = 0; c < 3; ++c) {
            // A duration belongs to the whole loop, so the same number is repeated for its three
            // planes.
            texts << QString::number(duration[g]) << (v.m_nRotation[g][c] != 0 ? cw : ccw)
                  << QString::asprintf("%.2f", v.m_maxVectors[g][c].amplitude)
                  << QString::asprintf("%.0f", v.m_maxVectors[g][c].angle);
        }
    }
    return texts;
}

// Table C: the initial QRS vectors every 10 ms per plane.
QStringList CompositeInitialTexts(const CViewCompositeVector& v)
{
    // Four time labels, two row names and 4 x 3 x 2 values make 30 texts. Time is the outer loop
    // because each time is a group of the table.
    QStringList texts;
    for (int k = 1; k <= 4; ++k)
        texts << QStringLiteral("%1%2").arg(10 * k).arg(VcgMsUnit());
    texts << VcgMvUnit() << LoadResString(11072);
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 3; ++c) {
            texts << QString::asprintf("%.2f", v.m_initVectors[k][c].amplitude)
                  << QString::asprintf("%.0f", v.m_initVectors[k][c].angle);
        }
    }
    return texts;
}

// Table D: each quadrant's share of the plane's QRS loop area.
QStringList CompositeAreaTexts(const CViewCompositeVector& v)
{
    QStringList texts{LoadResString(11109), LoadResString(11110), LoadResString(11111), LoadResString(11112),
                      QStringLiteral("%")};
    // The plane totals must be complete before the first percentage is formed.
    double total[3] = {};
    for (int c = 0; c < 3; ++c) {
        for (int q = 0; q < 4; ++q)
            total[c] += v.m_dQuadrantArea[c][q];
    }
    // Quadrants are the table's groups, so they run in the outer loop although the array has the
    // plane first. Each share is rounded on its own, so a column need not add up to 100: areas 1,
    // 1, 1 and 0 print as 33, 33, 33 and 0.
    for (int q = 0; q < 4; ++q) {
        for (int c = 0; c < 3; ++c)
            texts << QString::asprintf("%g", VcgQuadrantPercent(v.m_dQuadrantArea[c][q], total[c]));
    }
    return texts;
}

}  // namespace

// Finds the text of value column c, row s of group g, behind the group and row names. c starts at
// 2 because columns 0 and 1 hold those names. With 3 groups, 4 rows and 5 columns, g = 1, c = 3, s
// = 3 gives 3 + 4 + 4 * (3 + 1) + 3 = 26, the angle of QRS in the second plane.
int VcgGroupedTableTextIndex(int groups, int sub, int cols, int g, int c, int s)
{
    return groups + sub + sub * ((cols - 2) * g + (c - 2)) + s;
}

// Rounds to a whole percent by adding a half and cutting off: 1 of 8 is 12.5 and gives 13. A total
// of 1e-6 or less gives 0, which avoids dividing by zero for an empty loop.
double VcgQuadrantPercent(double area, double total)
{
    return total > 1e-6 ? static_cast<double>(static_cast<int>(area / total * 100.0 + 0.5)) : 0.0;
}

// Each part drawn returns its height, and r shrinks by it before the next part is placed. The
// diagnosis comes before the tables because its height decides where they must end; it narrows
// only the right half, since the loop block has already taken its full height.
void CViewCompositeVector::DrawPage(DeviceContext& dc, VcgPrintInfo& info)
{
    RECT r = info.m_rectDraw;
    int h = DrawHeader(dc, r);
    r.top += static_cast<int>(2 * m_dScaleY + h);
    h = DrawFooter(dc, r);
    r.bottom -= static_cast<int>(h + m_dScaleY);
    const RECT left{r.left, r.top, r.left + (r.right - r.left) / 2, r.bottom};
    DrawLoopBlock(dc, left);
    r.left += static_cast<int>((left.right - left.left) + m_dScaleX);
    h = DrawDiagnosis(dc, r);
    r.bottom -= static_cast<int>(3 * m_dScaleY + h);
    DrawParameterTables(dc, r);
}

// Draws a grid of two by two boxes: planes 0 and 1 above, plane 2 and the complexes below.
// Settings common to the planes are made once on the shared drawer; DrawPlaneBox then sets what
// differs.
void CViewCompositeVector::DrawLoopBlock(DeviceContext& dc, const RECT& a)
{
    const LogFont previous = dc.SelectFont(PointFont(dc, 85, FW_DONTCARE));
    CWndVcgLook& look = m_look;
    look.SetLabelFont(LabelFont(30));
    look.m_dDotRadius = 0.4;
    look.m_dGain = 20.0;
    look.m_nLoopMask = 15;
    look.m_bPictogram = true;
    // Half of the height after 1 mm for the gap: 1610 units at 10 per mm give 800, and the lower
    // row starts at 810.
    const int hh = static_cast<int>((a.bottom - a.top - m_dScaleY) * 0.5);
    const int w2 = (a.right - a.left) / 2;
    // The null brush must stay selected until the last box is drawn, because DrawWavePanel calls
    // Rectangle too and relies on it to leave the inside unpainted.
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    RECT u{a.left, a.top, a.right, a.top + hh};
    dc.Rectangle(u.left, u.top, u.right, u.bottom);
    CompositeLine(dc, a.left + w2, u.top, a.left + w2, u.bottom);
    DrawPlaneBox(dc, RECT{a.left, u.top, a.left + w2, u.bottom}, 0, look);
    DrawPlaneBox(dc, RECT{a.left + w2, u.top, a.left + 2 * w2, u.bottom}, 1, look);
    const int down = static_cast<int>(hh + m_dScaleY);
    u.top += down;
    u.bottom += down;
    dc.Rectangle(u.left, u.top, u.right, u.bottom);
    CompositeLine(dc, a.left + w2, u.top, a.left + w2, u.bottom);
    DrawPlaneBox(dc, RECT{a.left, u.top, a.left + w2, u.bottom}, 2, look);
    DrawWavePanel(dc, RECT{a.left + w2, u.top, a.left + 2 * w2, u.bottom});
    dc.SelectBrush(oldBrush);
    dc.SelectFont(previous);
}

// Uses the font selected by DrawLoopBlock. The rule sits 1 mm below the title, and the plot keeps
// 1 mm from the rule and from the box edges.
void CViewCompositeVector::DrawPlaneBox(DeviceContext& dc, const RECT& b, int plane, CWndVcgLook& look)
{
    const int mm = static_cast<int>(m_dScaleY);
    const QString title = LoadResString(11073 + plane) + QLatin1String(kCompositePlaneSuffix[plane]);
    RECT t = b;
    t.top += mm;
    // A copy for DrawText, as t.top is used again to place the rule.
    RECT drawn = t;
    const int th = dc.DrawText(title, drawn, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    const int y = t.top + static_cast<int>(th + m_dScaleY);
    CompositeLine(dc, b.left, y, b.right, y);
    const RECT plot{b.left + mm, y + mm, b.right - mm, b.bottom - mm};
    look.m_nPlane = plane;
    look.SetDrawRect(ToMicrometres(plot));
    look.SetAutoFit(true);
    SetLoopLabels(look);
    look.Draw(dc);
}

void CViewCompositeVector::DrawWavePanel(DeviceContext& dc, const RECT& b)
{
    const int mm = static_cast<int>(m_dScaleY);
    dc.Rectangle(b.left, b.top, b.right, b.bottom);
    // An empty title row as high as the plane titles beside it.
    RECT t = b;
    t.top += mm;
    // DT_CALCRECT only measures, so this text does not appear on the page. It is measured in the
    // font of the plane titles; with equal text heights, y falls level with the rule in
    // DrawPlaneBox.
    const int lh = dc.DrawText(QStringLiteral("空出标题行"), t, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int y = b.top + mm + static_cast<int>(lh + m_dScaleY);
    CompositeLine(dc, b.left, y, b.right, y);
    const RECT wave{b.left + static_cast<int>(m_dScaleX), y + mm, b.right - static_cast<int>(m_dScaleX), b.bottom - mm};
    CWndComplexWave& w = m_wave;
    SetUpWaveDrawer(RECT{10, 12, 0, 10}, 40, ToMicrometres(wave));
    // The cardiac page limits the range to P onset and T offset; here it is reset and no limits
    // are set.
    w.ResetRange();
    w.SetAutoFit(true);
    w.m_bTimeVectors = false;
    w.m_bThreeRows = true;
    SetWaveLabels(w);
    w.Draw(dc);
}

// The height is cut into 35 rows. The column heads take 1, and the five titled tables take 13, 9,
// 5, 3 and 3 with their titles, 34 together, which leaves the last row for the heart rate. A
// further table row needs a larger divisor.
void CViewCompositeVector::DrawParameterTables(DeviceContext& dc, const RECT& a)
{
    const LogFont previous = dc.SelectFont(m_printFont);
    const int dy = (a.bottom - a.top) / 35;
    RECT row{a.left, a.top, a.right, a.top + dy};
    // row stays one line high and marks where the next part starts. The count passed must equal
    // the rows just drawn, for example 3 groups x 4 rows = 12.
    auto advance = [&row, dy](int rows) {
        row.top += rows * dy;
        row.bottom += rows * dy;
    };
    auto titleRow = [&](const QString& title) {
        RECT t = row;
        dc.DrawText(title, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The line on top of a title also closes the table above it, since DrawTableGrid draws no
        // bottom edge.
        CompositeLine(dc, row.left, row.top, row.right, row.top);
        advance(1);
    };
    const std::vector<int> wide{6, 5, 4, 4, 4};

    // Loop durations in whole milliseconds.
    int duration[3] = {};
    {
        const CAnalysisVcg analysis(m_pData);
        // The loops come in the order P, QRS, T, which the table names and the duration names
        // below depend on.
        for (int g = 0; g < 3; ++g) {
            const auto [b, e] = analysis.GetLoopRange(g);
            duration[g] = analysis.GetDurationMs(b, e);
        }
    }

    QStringList texts{QString(), QStringLiteral("F (X-Y)"), QStringLiteral("H (X-Z)"), QStringLiteral("S (Z-Y)")};
    DrawSimpleTable(dc, row, texts, 1, 4, {9, 4, 4, 4});
    advance(1);

    titleRow(QLatin1Char(' ') + LoadResString(11113));
    DrawGroupedTable(dc, row, CompositeLoopTexts(*this, duration), 3, 4, 5, wide);
    advance(12);

    titleRow(QLatin1Char(' ') + LoadResString(11114));
    DrawGroupedTable(dc, row, CompositeInitialTexts(*this), 4, 2, 5, wide);
    advance(8);

    titleRow(QLatin1Char(' ') + LoadResString(11115));
    DrawGroupedTable(dc, row, CompositeAreaTexts(*this), 4, 1, 5, wide);
    advance(4);

    titleRow(QStringLiteral(" [") + LoadResString(11116) + QLatin1Char(']'));
    // DrawSimpleTable reads column by column, so these are the two names of column 0 and then the
    // blank and the unit of column 1. The pairs added below fill one column per plane: the second
    // plane has texts 6 and 7, column 3.
    texts = {LoadResString(11107), QStringLiteral("R-T  ") + LoadResString(11108), QString(), LoadResString(11023)};
    for (int c = 0; c < 3; ++c) {
        // %g drops trailing zeros, so a ratio of 0.50 prints as 0.5.
        texts << QString::asprintf("%g", VcgRoundHalfAway(m_dTRatio[c], 2))
              << QString::asprintf("%g", VcgRoundHalfAway(m_dQrsTAngle[c], 0));
    }
    DrawSimpleTable(dc, row, texts, 2, 5, wide);
    advance(2);

    titleRow(QLatin1Char(' ') + LoadResString(11117));
    texts.clear();
    const char* const names[3] = {"Pd", "QRSd", "Td"};
    // Each name is followed by its value, which places the value under the name in a table of two
    // rows.
    for (int i = 0; i < 3; ++i)
        texts << QLatin1String(names[i]) << QString::number(duration[i]);
    DrawSimpleTable(dc, row, texts, 2, 3, {1, 1, 1});
    advance(2);

    // The grids draw only inner column lines, so the outer sides and the closing bottom line are
    // drawn here, once row.top has reached the end of the last table.
    CompositeLine(dc, a.left, row.top, a.left, a.top);
    CompositeLine(dc, a.right, a.top, a.right, row.top);
    CompositeLine(dc, row.left, row.top, row.right, row.top);
    RECT rate = row;
    rate.left += static_cast<int>(m_dScaleX);
    rate.right += static_cast<int>(m_dScaleX);
    rate.top += static_cast<int>(m_dScaleY);
    rate.bottom += static_cast<int>(m_dScaleY);
    dc.DrawText(
        QStringLiteral("%1: %2 %3 ").arg(LoadResString(11018)).arg(m_pData->m_nMeasurements[0]).arg(VcgBpmUnit()), rate,
        DT_LEFT | DT_TOP | DT_NOPREFIX);
    dc.SelectFont(previous);
}

// r is the first row, not the whole table; further rows go on below it at the same height. Texts
// are taken column by column, and a cell beyond the end of the list stays blank.
void CViewCompositeVector::DrawSimpleTable(DeviceContext& dc, const RECT& r, const QStringList& texts, int rows,
                                           int cols, const std::vector<int>& weights)
{
    const int total = CompositeWeightSum(weights, cols);
    if (total <= 0) return;
    // Integer division keeps the columns in exact proportion and leaves the remainder at the
    // right: 1000 units over a total of 23 give 43 each, so the columns end at 989.
    const int unit = (r.right - r.left) / total;
    const int rowH = r.bottom - r.top;
    for (int c = 0; c < cols; ++c) {
        const int x0 = r.left + unit * CompositeWeightSum(weights, c),
                  x1 = r.left + unit * CompositeWeightSum(weights, c + 1);
        for (int k = 0; k < rows; ++k) {
            const int index = c * rows + k;
            if (index < texts.size())
                CompositeCentred(dc, texts[index], RECT{x0, r.top + k * rowH, x1, r.top + (k + 1) * rowH});
        }
    }
    // With a sub count of 1 each row is its own group, so its line runs the full width.
    DrawTableGrid(dc, r, rows, 1, cols, weights);
}

// r is the first row here too. Column 0 holds a group name centred over its sub rows, column 1 the
// row names, repeated in each group, and the rest the values. The weights need at least two
// entries, as the first two are read directly.
void CViewCompositeVector::DrawGroupedTable(DeviceContext& dc, const RECT& r, const QStringList& texts, int groups,
                                            int sub, int cols, const std::vector<int>& weights)
{
    const int total = CompositeWeightSum(weights, cols);
    if (total <= 0) return;
    const int unit = (r.right - r.left) / total;
    const int rowH = r.bottom - r.top;
    // An index past the end gives an empty text, so a short list leaves blank cells.
    auto text = [&texts](int index) { return index < texts.size() ? texts[index] : QString(); };
    for (int g = 0; g < groups; ++g) {
        const int top = r.top + g * sub * rowH;
        CompositeCentred(dc, text(g), RECT{r.left, top, r.left + unit * weights[0], top + sub * rowH});
        for (int s = 0; s < sub; ++s) {
            const int y = top + s * rowH;
            CompositeCentred(dc, text(groups + s),
                             RECT{r.left + unit * weights[0], y, r.left + unit * (weights[0] + weights[1]), y + rowH});
            for (int c = 2; c < cols; ++c) {
                const int x0 = r.left + unit * CompositeWeightSum(weights, c),
                          x1 = r.left + unit * CompositeWeightSum(weights, c + 1);
                CompositeCentred(dc, text(VcgGroupedTableTextIndex(groups, sub, cols, g, c, s)),
                                 RECT{x0, y, x1, y + rowH});
            }
        }
    }
    DrawTableGrid(dc, r, groups, sub, cols, weights);
}

void CViewCompositeVector::DrawTableGrid(DeviceContext& dc, const RECT& r, int groups, int sub, int cols,
                                         const std::vector<int>& weights)
{
    const int total = CompositeWeightSum(weights, cols);
    // Besides a zero total this stops a sub count of 0, which would break the remainder below.
    if (total <= 0 || sub <= 0) return;
    const int width = r.right - r.left, rowH = r.bottom - r.top;
    for (int k = 0; k < groups * sub; ++k) {
        const int y = r.top + k * rowH;
        const int x0 = k % sub == 0 ? r.left : r.left + (width * weights[0]) / total;
        CompositeLine(dc, x0, y, r.right, y);
    }
    for (int c = 1; c < cols; ++c) {
        // Uses the same whole unit as the cells, so the lines meet the cell edges: 43 * 11 = 473
        // for the third column of the example widths.
        const int x = r.left + (width / total) * CompositeWeightSum(weights, c);
        CompositeLine(dc, x, r.top, x, r.top + rowH * groups * sub);
    }
}
