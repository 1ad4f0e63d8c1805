// The VCG parameter report: the formatted loop parameters of the P loop, the QRS loop, its first
// 40 ms and the T loop in four titled tables whose cells wrap long labels.
#include <VelmoraVcgEx/ReportViews.h>

#include <VelmoraVcgEx/VcgLanguage.h>

#include <algorithm>
#include <numeric>

using namespace platform::ui;

namespace {

// The plane rows' labels; the sagittal plane is S as on every other page.
const char* const kParameterReportPlanes[3] = {"F (X-Y)", "H (X-Z)", "S (Z-Y)"};

// Headings and cells are both joined here, so amplitude stands before angle in each. The numbers
// from FormatParameterTexts bring their own leading blank, which gives " 1.25 /  45".
QString ParameterReportPair(const QString& a, const QString& b)
{
    return a + QStringLiteral(" / ") + b;
}

}  // namespace

// OnPrint needs this before it selects m_printFont. The size is 9.9 points against the base
// class's 8.5, and the row heights measured in DrawWrappedTable follow from it.
void CViewReport::CreatePrintFont(DeviceContext& dc)
{
    m_printFont = PointFont(dc, 99, FW_DONTCARE);
    m_bHasPrintFont = true;
}

void CViewReport::DrawPage(DeviceContext& dc, VcgPrintInfo& info)
{
    DrawReportTables(dc, DrawPageFrame(dc, info.m_rectDraw, 2, 2, 1));
}

void CViewReport::DrawReportTables(DeviceContext& dc, const RECT& a)
{
    // The area is cut into 25 strips: one for the legend, then five for each of the four tables
    // with a blank one after each, 1 + 4 * 6 = 25.
    const int dy = (a.bottom - a.top) / 25;
    const QString ms = VcgMsUnit(), mv = VcgMvUnit();
    const QString amplitude = LoadResString(11095), angle = LoadResString(11072);
    RECT legend{a.left, a.top, a.right, a.top + dy};
    dc.DrawText(QStringLiteral("[%1: %2(%3) %4(%5) %6(°)] ")
                    .arg(LoadResString(11034), LoadResString(11122), ms, amplitude, mv, angle),
                legend, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT t{a.left, a.top + dy, a.right, a.top + 6 * dy};
    // Moves the rectangle down by its own height plus one strip, 6 * dy in all, and keeps its
    // height.
    auto next = [&t, dy] {
        const int h = (t.bottom - t.top) + dy;
        t.top += h;
        t.bottom += h;
    };
    const QString maxVector = LoadResString(11104) + QLatin1Char(' ') + ParameterReportPair(amplitude, angle);
    auto plane = [](int c) { return QLatin1String(kParameterReportPlanes[c]); };

    // DrawWrappedTable reads this flat list as the title, the column headings and then the rows
    // from left to right. Each row must add exactly as many texts as there are columns, or the
    // cells after it shift. Loop index 0 is P, 1 is QRS and 2 is T.
    QStringList texts{LoadResString(11119), LoadResString(11102), LoadResString(11103), maxVector,
                      LoadResString(11106)};
    for (int c = 0; c < 3; ++c) {
        texts << plane(c) << m_strLoopDuration[0] << ParameterReportPair(m_strLoopAmplitude[0][c], m_strLoopAngle[0][c])
              << m_strLoopDirection[0][c];
    }
    DrawWrappedTable(dc, t, texts, 5, 4, {2, 2, 3, 3});
    next();

    texts = {LoadResString(11120), LoadResString(11102), LoadResString(11103), maxVector,
             LoadResString(11106), LoadResString(11109), LoadResString(11110), LoadResString(11111),
             LoadResString(11112)};
    for (int c = 0; c < 3; ++c) {
        texts << plane(c) << m_strLoopDuration[1] << ParameterReportPair(m_strLoopAmplitude[1][c], m_strLoopAngle[1][c])
              << m_strLoopDirection[1][c];
        for (int q = 0; q < 4; ++q)
            texts << m_strQuadrantArea[c][q];
    }
    DrawWrappedTable(dc, t, texts, 5, 8, {3, 2, 4, 2, 3, 3, 3, 3});
    next();

    texts = {LoadResString(11121), LoadResString(11102)};
    for (int k = 1; k <= 4; ++k)
        texts << QStringLiteral("%1%2 %3").arg(10 * k).arg(ms, ParameterReportPair(amplitude, angle));
    for (int c = 0; c < 3; ++c) {
        texts << plane(c);
        // These arrays take the time step first and the plane second; k = 0 is the vector 10 ms
        // after the QRS onset.
        for (int k = 0; k < 4; ++k)
            texts << ParameterReportPair(m_strInitAmplitude[k][c], m_strInitAngle[k][c]);
    }
    DrawWrappedTable(dc, t, texts, 5, 5, {3, 4, 4, 4, 4});
    next();

    texts = {LoadResString(11116), LoadResString(11102),
             LoadResString(11103), maxVector,
             LoadResString(11106), LoadResString(11107),
             LoadResString(11108), QStringLiteral("STj ") + ParameterReportPair(amplitude, angle)};
    for (int c = 0; c < 3; ++c) {
        texts << plane(c) << m_strLoopDuration[2] << ParameterReportPair(m_strLoopAmplitude[2][c], m_strLoopAngle[2][c])
              << m_strLoopDirection[2][c] << m_strTRatio[c] << m_strQrsTAngle[c]
              << ParameterReportPair(m_strQrsEndAmplitude[c], m_strQrsEndAngle[c]);
    }
    DrawWrappedTable(dc, t, texts, 5, 7, {3, 2, 3, 2, 2, 2, 3});
}

// Measures each row before drawing it, because the tallest cell sets the row's height. The result
// is the height used including the title, which can exceed that of t when long texts make rows
// grow.
int CViewReport::DrawWrappedTable(DeviceContext& dc, const RECT& t, const QStringList& texts, int rows, int cols,
                                  const std::vector<int>& weights)
{
    // A heading row under the title and a weight for each column are the least it can draw;
    // surplus weights are ignored.
    if (rows < 2 || cols <= 0 || static_cast<int>(weights.size()) < cols) return 0;
    const int dy = (t.bottom - t.top) / rows;
    // A list that is too short leaves blank cells instead of being read past its end.
    auto text = [&texts](int index) { return index < texts.size() ? texts[index] : QString(); };
    RECT title{t.left, t.top, t.right, t.top + dy};
    dc.DrawText(text(0), title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.MoveTo(t.left, t.top);
    dc.LineTo(t.right, t.top);

    const int total = std::accumulate(weights.begin(), weights.begin() + cols, 0);
    if (total <= 0) return dy;
    // Whole pixels only: 1000 pixels at a weight sum of 23 give a unit of 43 and leave 11 over.
    // The right border still stands at t.right, so the last column looks wider by that remainder.
    const int unit = (t.right - t.left) / total;
    std::vector<int> x(static_cast<std::size_t>(cols) + 1, t.left);
    for (int c = 0; c < cols; ++c)
        x[c + 1] = x[c] + unit * weights[c];
    // d is the least height of the next row. In a table 500 high with 5 rows it starts at 100; if
    // the first row grows to 160, the three others get (500 - 100 - 160) / 3 = 80.
    int d = dy, used = 0;
    std::vector<int> hw(static_cast<std::size_t>(cols));
    std::vector<char> wrapped(static_cast<std::size_t>(cols));
    for (int n = 1; n < rows; ++n) {
        int rowMax = 0;
        for (int c = 0; c < cols; ++c) {
            const QString& cell = text(1 + (n - 1) * cols + c);
            const int width = x[c + 1] - x[c];
            RECT line = t;
            // DT_CALCRECT only measures. This call finds the width on one line, the next one the
            // height when broken at the column's width.
            dc.DrawText(cell, line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            RECT block{t.left, t.top, t.left + width, t.bottom};
            hw[c] = dc.DrawText(cell, block, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            wrapped[c] = (line.right - line.left) > width;
            rowMax = std::max(rowMax, hw[c]);
        }
        const int rowH = std::max(d, rowMax);
        const int y0 = t.top + dy + used;
        for (int c = 0; c < cols; ++c) {
            const QString& cell = text(1 + (n - 1) * cols + c);
            RECT r{x[c], y0, x[c + 1], y0 + rowH};
            if (wrapped[c]) {
                // DT_VCENTER works only with DT_SINGLELINE, so a wrapped block is centred by hand:
                // 60 high in a row of 100 starts 20 lower.
                r.top += (rowH - hw[c]) / 2;
                dc.DrawText(cell, r, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            } else {
                dc.DrawText(cell, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        dc.MoveTo(t.left, y0);
        dc.LineTo(t.right, y0);
        used += rowH;
        // The rows after a grown row share what is left below the title, so that the table keeps its
        // height while their texts fit.
        if (n < rows - 1) d = ((t.bottom - t.top) - dy - used) / (rows - 1 - n);
    }
    const int yb = t.top + dy + used;
    dc.MoveTo(t.left, yb);
    dc.LineTo(t.right, yb);
    for (int c = 0; c < cols; ++c) {
        // The inner lines start below the title, which spans all columns.
        dc.MoveTo(x[c], c == 0 ? t.top : t.top + dy);
        dc.LineTo(x[c], yb);
    }
    dc.MoveTo(t.right, t.top);
    dc.LineTo(t.right, yb);
    return dy + used;
}
