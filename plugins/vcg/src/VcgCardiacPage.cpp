// The vectorcardiogram page: below the header, a column with the X, Y, Z complexes from P onset
// to T offset and three plane panels, each with the large QRS loop, four magnified plots (first
// 20 ms of QRS, P loop, last 20 ms of QRS, T loop) and the table of maximum vectors, rotation and
// initial QRS vectors; the diagnosis box and the footer close the page.
#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include <algorithm>

using namespace platform::ui;

namespace {

const char* const kCardiacPagePlaneSuffix[3] = {" F (X-Y)", " H (X-Z)", " S (Z-Y)"};

// The rectangle comes in by value and a new one is returned, so the caller's stays as it was. Both
// edges of each axis move together, which keeps width and height.
RECT CardiacPageOffset(RECT r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The null brush makes Rectangle draw the border only, so what is already on the page inside it
// stays visible. The former brush is selected again, so later shapes are filled as before.
void CardiacPageOutline(DeviceContext& dc, const RECT& r)
{
    const LogBrush old = dc.SelectBrush(LogBrush{BS_NULL});
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectBrush(old);
}

// The cell is a copy, so DrawText cannot change the caller's rectangle. Text starts at the top
// edge and wraps between the sides. DT_NOPREFIX keeps an ampersand as a plain character.
void CardiacPageCell(DeviceContext& dc, const QString& text, RECT cell, uint32_t align)
{
    dc.DrawText(text, cell, align | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace

// Splits what DrawPageFrame leaves into a column one sixth wide and three stacked panels. The
// panel height takes off 4 mm for the two gaps of 2 mm: with 2000 units of height at 10 units per
// mm, ph is (2000 - 40) / 3 = 653, the step down is 673, and the third panel ends at 1346 + 653 =
// 1999, inside the page.
void CViewCardiacVector::DrawPage(DeviceContext& dc, VcgPrintInfo& info)
{
    const RECT r = DrawPageFrame(dc, info.m_rectDraw, 2, 1, 3);
    const RECT column{r.left, r.top, r.left + (r.right - r.left) / 6, r.bottom};
    DrawComplexWave(dc, column);
    const int ph = static_cast<int>(((r.bottom - r.top) - 4 * m_dScaleX) / 3);
    RECT p{r.left + static_cast<int>((column.right - column.left) + 2 * m_dScaleX), r.top, r.right, r.top + ph};
    const int down = static_cast<int>(2 * m_dScaleX + ph);
    for (int plane = 0; plane < 3; ++plane) {
        DrawPlane(dc, p, plane);
        p = CardiacPageOffset(p, 0, down);
    }
}

// The drawer works in micrometres, so the column is converted from device units first. Range, fit
// and labels are set on the shared member before Draw.
void CViewCardiacVector::DrawComplexWave(DeviceContext& dc, const RECT& column)
{
    CWndComplexWave& w = m_wave;
    SetUpWaveDrawer(RECT{1, 0, 0, 0}, 30, ToMicrometres(column));
    w.SetRangeBegin(m_pData->m_nFiducials[kVcgPOnset]);
    w.SetRangeEnd(m_pData->m_nFiducials[kVcgTOffset]);
    w.SetAutoFit(true);
    w.m_bTimeVectors = false;
    SetWaveLabels(w);
    w.Draw(dc);
}

// Works in two units: frame, title and table in device units, the five plots in micrometres.
// m_dScaleX and m_dScaleY are device units per millimetre and convert between the two.
void CViewCardiacVector::DrawPlane(DeviceContext& dc, const RECT& R, int plane)
{
    const double mmX = m_dScaleX, mmY = m_dScaleY;
    const LogFont previous = dc.SelectFont(PointFont(dc, 113, 100));
    CardiacPageOutline(dc, R);

    const QString name = LoadResString(11073 + plane);
    RECT title{R.left + static_cast<int>(mmY), R.top + static_cast<int>(mmY), R.right, R.bottom};
    // DrawText gets a copy because title.top is still needed below to place the rule under the
    // text.
    RECT titleDrawn = title;
    const int th = dc.DrawText(name + QLatin1String(kCardiacPagePlaneSuffix[plane]), titleDrawn,
                               DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    const int y1 = title.top + th;
    dc.MoveTo(R.left, y1);
    dc.LineTo(R.right, y1);

    // The plot area in micrometres of the page.
    const int left = R.left + static_cast<int>(mmY), top = y1 + static_cast<int>(mmY);
    const int right = R.right, bottom = R.bottom - static_cast<int>(mmY);
    // Dividing by units per millimetre and multiplying by 1000 gives micrometres: 300 units at 10
    // per mm become 30000.
    const double leftUm = left / mmX * 1000;
    const int topUm = static_cast<int>(top / mmY * 1000), bottomUm = static_cast<int>(bottom / mmY * 1000);
    // Gaps of 5 mm between the plots and 1 mm after the two cells of the large plot.
    const int g = 5000;
    // A plot area 200 mm wide gives (200000 - 20000) / 5 = 36000 per cell. The large plot takes
    // two cells and 1 mm, so it ends 73000 to the right of leftUm.
    const int cell = static_cast<int>((((right - left) / mmX) * 1000 - 4 * g) / 5.0);
    const int bigRight = static_cast<int>(2 * cell + leftUm + 1000);

    CWndVcgLook& look = m_look;
    look.m_nPlane = plane;
    look.SetLabelFont(LabelFont(30));

    // The loop mask is a set of bits; going by the plots drawn below, 1 selects QRS, 2 the P loop
    // and 4 the T loop.
    look.m_nLoopMask = 1;
    look.m_dDotRadius = 0.4;
    look.SetDrawRect(RECT{static_cast<int>(leftUm), topUm, bigRight, bottomUm});
    look.m_dGain = 20.0;
    look.SetAutoFit(true);
    look.m_bPictogram = false;
    SetLoopLabels(look);
    look.Draw(dc);

    // s20 is a number of samples and is added to fiducials, which are sample positions. With s20 =
    // 20, onset 200 and offset 290, the plots cover 200 to 220 and 270 to 290. A QRS shorter than
    // twice s20 makes the two windows overlap.
    const int s20 = VcgTwentyMsSamples(m_pData->m_nSamples, m_pData->m_nDurationMs);
    const int qrsOn = m_pData->m_nFiducials[kVcgQrsOnset], qrsOff = m_pData->m_nFiducials[kVcgQrsOffset];
    // The other three small plots are shifted copies of s1, so they share its size: s2 to its
    // right, s3 directly below it and s4 below s2.
    const RECT s1{bigRight + g, topUm, bigRight + cell, topUm + (bottomUm - topUm) / 2};
    const RECT s2 = CardiacPageOffset(s1, cell + g, 0);
    const RECT s3 = CardiacPageOffset(s1, 0, s1.bottom - s1.top);
    const RECT s4 = CardiacPageOffset(s2, 0, s2.bottom - s2.top);
    DrawLoopPlot(dc, s1, 1, qrsOn, qrsOn + s20, 40.0);
    DrawLoopPlot(dc, s2, 2, kWholeBeat, 0, 40.0);
    DrawLoopPlot(dc, s3, 1, qrsOff - s20, qrsOff, 40.0);
    DrawLoopPlot(dc, s4, 4, kWholeBeat, 0, 40.0);

    // The table beside the small plots.
    const RECT box{static_cast<int>((s2.right / 1000) * mmX + mmX), static_cast<int>(R.top + th + 2 * mmY),
                   static_cast<int>(R.right - mmX), static_cast<int>(R.bottom - mmY)};
    // The box is back in device units. Its left edge uses s2.right cut to whole millimetres by
    // integer division, plus 1 mm: 150700 at 10 units per mm gives 1500 + 10 = 1510.
    DrawPlaneTable(dc, box, plane);
    // Also undoes the font choice of DrawPlaneTable, which selects its own font and leaves it
    // selected.
    dc.SelectFont(previous);
}

// Lays out a title and ten equal rows: row 0 has the first headings, rows 1 to 3 the P, QRS and T
// vectors, row 4 stays empty, row 5 has the second headings and rows 6 to 9 the initial vectors.
void CViewCardiacVector::DrawPlaneTable(DeviceContext& dc, const RECT& box, int plane)
{
    const double mmX = m_dScaleX, mmY = m_dScaleY;
    const QString name = LoadResString(11073 + plane);
    CardiacPageOutline(dc, box);
    const RECT inner{box.left + static_cast<int>(mmX), box.top + static_cast<int>(mmX),
                     box.right - static_cast<int>(mmX), box.bottom};
    dc.SelectFont(m_printFont);
    RECT tableTitle = inner;
    int h0 = dc.DrawText(name, tableTitle, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    const double d = (box.bottom - box.top) - 2 * mmY;
    // The title gets at least one eleventh of the height, so it is never lower than a row. With d
    // = 1100 and a text 60 high, h0 becomes 100 and each row is 100; a taller title makes the rows
    // smaller.
    h0 = std::max(h0, static_cast<int>(d / 11.0));
    const int row = static_cast<int>((d - h0) / 10.0);
    const int y0 = inner.top + h0;

    const QString mv = VcgMvUnit();
    const int w4 = (inner.right - inner.left) / 4;
    // Cells reach down to the bottom of the box, not to the next row, so only y decides which row
    // a text is in.
    auto cell4 = [&](int c, int y) { return RECT{inner.left + c * w4, y, inner.left + (c + 1) * w4, box.bottom}; };
    const QString heads4[4] = {QStringLiteral("unit"), mv, QStringLiteral("deg"), QStringLiteral("dir")};
    for (int c = 0; c < 4; ++c)
        CardiacPageCell(dc, heads4[c], cell4(c, y0), DT_CENTER);
    const char* const labels[3] = {"P: ", "QRS: ", "T: "};
    const QString cw = LoadResString(11100), ccw = LoadResString(11101);
    // k counts from 1 because it is also the row number under the headings; the arrays are read at
    // k - 1.
    for (int k = 1; k <= 3; ++k) {
        const VcgVector& v = m_maxVectors[k - 1][plane];
        const int y = y0 + k * row;
        CardiacPageCell(dc, QLatin1String(labels[k - 1]), cell4(0, y), DT_RIGHT);
        CardiacPageCell(dc, QString::asprintf(" %.2f", v.amplitude), cell4(1, y), DT_CENTER);
        CardiacPageCell(dc, QString::asprintf("%.0f", v.angle), cell4(2, y), DT_CENTER);
        CardiacPageCell(dc, m_nRotation[k - 1][plane] != 0 ? cw : ccw, cell4(3, y), DT_CENTER);
    }
    const int w3 = (box.right - box.left) / 3;
    auto cell3 = [&](int c, int y) { return RECT{inner.left + c * w3, y, inner.left + (c + 1) * w3, box.bottom}; };
    const QString heads3[3] = {QStringLiteral("unit"), mv, QStringLiteral("deg")};
    for (int c = 0; c < 3; ++c)
        CardiacPageCell(dc, heads3[c], cell3(c, y0 + 5 * row), DT_CENTER);
    // The labels run from 0.01s to 0.04s, and 5 + k puts them in rows 6 to 9.
    for (int k = 1; k <= 4; ++k) {
        const VcgVector& v = m_initVectors[k - 1][plane];
        const int y = y0 + (5 + k) * row;
        CardiacPageCell(dc, QString::asprintf("%.2fs:", k * 0.01), cell3(0, y), DT_CENTER);
        CardiacPageCell(dc, QString::asprintf("%.2f", v.amplitude), cell3(1, y), DT_CENTER);
        CardiacPageCell(dc, QString::asprintf("%.0f", v.angle), cell3(2, y), DT_CENTER);
    }
    // The second and third rules enclose the empty row 4 and so part the two tables.
    for (int y : {y0, y0 + 4 * row, y0 + 5 * row}) {
        dc.MoveTo(box.left, y);
        dc.LineTo(box.right, y);
    }
}
