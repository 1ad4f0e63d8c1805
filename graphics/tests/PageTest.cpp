// Whole ECG pages drawn into an image and into a PDF, measured in pixels: the grid pitch, the
// calibration pulse and each lead in its cell, for every layout code. One picture per layout is
// kept in the build tree for people to look at.
#include "CanvasTestSupport.h"

#include <ArtefactPng.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace canvastest;

namespace {

constexpr int kDpi = 300;
constexpr float kSpeed = 25.0f;
constexpr float kGain = 10.0f;
constexpr COLORREF kMinor = RGB(255, 192, 192);
constexpr COLORREF kMajor = RGB(255, 128, 128);
constexpr COLORREF kTraceColour = RGB(0, 0, 255);

const int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  16, 17, 18, 19, 20, 21, 22, 23, 32,  33,  34,  35,
                      36, 37, 38, 39, 64, 65, 66, 67, 68, 69, 70, 71, 80, 128, 129, 130, 200};

float Mm() { return kDpi / 25.4f; }
int Px(float mm) { return int(std::lround(mm * Mm())); }

// A4 portrait at 300 dpi.
constexpr int kPageW = 2480;
constexpr int kPageH = 3508;

struct Page {
    int code = 0;
    uint32_t word = 0;
    int count = 0;               // cells drawn (lead cells, extras, rhythm strips)
    SLeadCell cells[kMaxLeadCells]{};
    int lead[kMaxLeadCells]{};   // the lead each cell shows
    RECT grid{}, area{};
};

SWaveStyle Style() {
    SWaveStyle style{};
    style.Speed = kSpeed;
    style.Gain = kGain;
    style.LineWidth = 2;
    style.TraceColour = kTraceColour;
    for (COLORREF& c : style.HighlightColours) c = RGB(255, 0, 0);
    style.LabelColour = RGB(0, 128, 0);
    style.LabelFont.Bold = 1;
    style.LabelFont.Size = 10.5f;
    const char16_t face[] = u"Arial";
    std::copy(std::begin(face), std::end(face), style.LabelFont.Face);
    return style;
}

// Draws the page the way the workstation does: grid, layout, names and rhythm strips, spreading,
// traces.
Page DrawPage(IGraphics* g, const std::vector<int16_t>& block, int code) {
    Page page;
    page.code = code;
    page.grid = RECT{Px(10), Px(10), kPageW - Px(10), kPageH - Px(5)};
    // The area leaves a clean grid strip on the right and at the bottom for measuring.
    page.area = RECT{page.grid.left, page.grid.top, page.grid.right - Px(15), page.grid.bottom - Px(20)};
    EXPECT_EQ(g->DrawPaperGrid(page.grid, 1, kMinor, 0, 0, 2, kMajor, 1), 0);

    SLeadCell* cells = page.cells;
    cells[0].Top = float(page.area.top);
    cells[0].Bottom = float(page.area.bottom);
    cells[0].Left = float(page.area.left);
    cells[0].Right = float(page.area.right);
    const int perRow = g->PixelToValue(float(page.area.right - page.area.left), kRate, kSpeed, 1);
    int leadCells = 0, rows = 0, columns = 0, rhythm = 0;
    if (code == 128) {
        cells[0].Samples = block.data() + kPerLead;  // lead II as one strip
        cells[0].SampleCount = perRow;
        page.word = g->DrawWave(cells, code, kSpeed, kRate, kGain, kUnitsPerMv, kPerLead, 0, 0, 0);
        leadCells = rows = (kPerLead + perRow - 1) / perRow;
        columns = 1;
        for (int i = 0; i < leadCells; ++i) page.lead[i] = 1;
    } else {
        cells[0].Samples = block.data();
        cells[0].SampleCount = kPerLead;
        page.word = g->DrawWave(cells, code, kSpeed, kRate, kGain, kUnitsPerMv, 0, 0, 0, 0);
        leadCells = LayoutCells(page.word);
        rows = LayoutRows(page.word);
        columns = LayoutColumns(page.word);
        rhythm = LayoutRhythm(page.word);
        const int first = g->FirstLeadOfLayout(code);
        for (int i = 0; i < leadCells; ++i) page.lead[i] = first + i;
    }
    for (int i = 0; i < leadCells; ++i) SetName(cells[i], LeadName(page.lead[i]));
    // Rhythm strips: II, V1, V5 over the whole width below the lead cells.
    float lowest = 0;
    for (int i = 0; i < std::min(leadCells, rows * columns); ++i) lowest = std::max(lowest, cells[i].Bottom);
    const int rhythmLeads[3] = {1, 6, 10};
    for (int m = 0; m < rhythm; ++m) {
        SLeadCell& c = cells[leadCells + m];
        c = SLeadCell{};
        c.Left = float(page.area.left);
        c.Right = float(page.area.right);
        c.TraceStart = c.Left + 5 * Mm();
        c.Top = lowest;
        c.Bottom = c.Top + 20 * Mm();
        c.Baseline = c.Top + 12 * Mm();
        lowest = c.Bottom;
        c.Samples = block.data() + size_t(rhythmLeads[m]) * kPerLead;
        c.SampleCount = kPerLead;
        c.First = 0;
        c.Last = perRow;
        page.lead[leadCells + m] = rhythmLeads[m];
        SetName(c, LeadName(rhythmLeads[m]));
    }
    EXPECT_EQ(g->LayoutLeadCells(cells, rows, columns, leadCells, rhythm, page.area, 0), 0);
    // Cells beyond the grid (code 18) are placed below it by the caller.
    for (int i = rows * columns; i < leadCells; ++i) {
        SLeadCell& c = cells[i];
        const float height = c.Bottom - c.Top, up = c.Baseline - c.Top;
        float below = 0;
        for (int j = 0; j < rows * columns; ++j) below = std::max(below, cells[j].Bottom);
        if (i > rows * columns) below = std::max(below, cells[i - 1].Bottom);
        c.Top = below;
        c.Bottom = below + height;
        c.Baseline = below + up;
    }
    page.count = leadCells + rhythm;
    const SWaveStyle style = Style();
    EXPECT_GE(g->DrawLeadTraces(cells, page.count, &style, kRate, kUnitsPerMv, 0, 0), 0);
    return page;
}

// Centres of the runs of grid pixels along a row or a column.
std::vector<double> GridRuns(const QImage& image, bool horizontal, int at, int from, int to, std::vector<QRgb>* colours) {
    std::vector<double> centres;
    int start = -1;
    for (int i = from; i <= to; ++i) {
        const bool grid = i < to && IsGrid(horizontal ? image.pixel(i, at) : image.pixel(at, i));
        if (grid && start < 0) start = i;
        if (!grid && start >= 0) {
            centres.push_back((start + i - 1) / 2.0);
            if (colours) colours->push_back(horizontal ? image.pixel((start + i - 1) / 2, at) : image.pixel(at, (start + i - 1) / 2));
            start = -1;
        }
    }
    return centres;
}

void CheckGridPitch(const QImage& image, const Page& page) {
    const float q = Mm();
    // A row in the middle of a box of the clean bottom strip: only vertical lines cross it.
    int k = int(std::ceil((page.area.bottom + 2 * q - page.grid.top) / q));
    const int y = int(page.grid.top + (k + 0.5f) * q);
    std::vector<QRgb> colours;
    const std::vector<double> xs = GridRuns(image, true, y, page.grid.left, page.grid.right - Px(1), &colours);
    ASSERT_GT(xs.size(), 150u);
    for (size_t i = 1; i < xs.size(); ++i) ASSERT_NEAR(xs[i] - xs[i - 1], q, 1.01) << "at x " << xs[i];
    EXPECT_NEAR((xs.back() - xs.front()) / double(xs.size() - 1), q, 0.02);
    // Every fifth line is a major line.
    for (size_t i = 0; i < colours.size(); ++i) {
        const bool major = qGreen(colours[i]) < 160;
        EXPECT_EQ(major, i % 5 == 0) << "line " << i;
    }
    // Vertically, in a column of the clean right strip.
    k = int(std::ceil((page.area.right + 2 * q - page.grid.left) / q));
    const int x = int(page.grid.left + (k + 0.5f) * q);
    const std::vector<double> ys = GridRuns(image, false, x, page.grid.top, page.grid.bottom - Px(1), nullptr);
    ASSERT_GT(ys.size(), 200u);
    for (size_t i = 1; i < ys.size(); ++i) ASSERT_NEAR(ys[i] - ys[i - 1], q, 1.01) << "at y " << ys[i];
    EXPECT_NEAR((ys.back() - ys.front()) / double(ys.size() - 1), q, 0.02);
}

// Topmost trace pixel in columns x-1 .. x+1 between rows y0 and y1; -1 when none.
int TopTrace(const QImage& image, int x, int y0, int y1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, image.height() - 1); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < image.width() && IsTrace(image.pixel(x + dx, y))) return y;
    return -1;
}

void CheckPulse(const QImage& image, const SLeadCell& cell) {
    const float mm = Mm();
    const float h = mm * 5 / 6;
    const float x = cell.TraceStart + cell.First * mm * kSpeed / kRate;
    const float y = cell.Baseline;
    const float H = kGain * mm;  // 1 mV = 10 mm
    // The rising edge at x - h runs from the baseline up to y - H.
    const int col = int(std::lround(x - h));
    int top = -1, bottom = -1;
    for (int r = int(y - H - 10); r <= int(y + 10); ++r) {
        if (IsBlack(image.pixel(col, r))) {
            if (top < 0) top = r;
            bottom = r;
        }
    }
    ASSERT_GE(top, 0) << "no pulse edge at x " << col;
    EXPECT_NEAR(bottom - top + 1, H + 2.5 * kDpi / 254.0, 4.0);
    EXPECT_NEAR(top, y - H - 1.5, 3.0);
    // The plateau is 10 mm above the baseline, nothing else in that column of the margin.
    const int mid = int(std::lround(x - 3 * h));
    int blacks = 0, first = -1;
    for (int r = int(y - H - 10); r <= int(y + 10); ++r)
        if (IsBlack(image.pixel(mid, r))) {
            ++blacks;
            if (first < 0) first = r;
        }
    EXPECT_NEAR(first, y - H - 1.5, 3.0);
    EXPECT_LE(blacks, 5);
}

void CheckLeads(const QImage& image, const Page& page, const std::vector<int16_t>& block) {
    const float mm = Mm();
    const float px = mm * kSpeed / kRate;
    const float spike = kSpikeUnits * mm * kGain / kUnitsPerMv;
    for (int i = 0; i < page.count; ++i) {
        const SLeadCell& c = page.cells[i];
        const int lead = page.lead[i];
        SCOPED_TRACE(testing::Message() << "cell " << i << " lead " << lead);
        // The cell lies inside the area and below the previous row.
        EXPECT_GE(c.Left, page.area.left - 0.5f);
        EXPECT_LT(c.Top, c.Baseline);
        EXPECT_LE(c.Baseline, c.Bottom);
        const int16_t* leadStart = block.data() + size_t(lead) * kPerLead;
        const ptrdiff_t base = c.Samples - leadStart;
        ASSERT_TRUE(base >= 0 && base < kPerLead) << "cell shows another lead's samples";
        int checked = 0;
        for (int s = c.First; s < std::min(c.Last, c.SampleCount) && checked < 3; ++s) {
            if (!IsPeakOf(int(base) + s, lead)) continue;
            const float x = c.TraceStart + s * px;
            if (x > c.Right - 3 || x < c.TraceStart + 3) continue;
            const int top = TopTrace(image, int(std::lround(x)), int(c.Top) - 2, int(c.Baseline) + 3);
            ASSERT_GE(top, 0) << "no trace at x " << x;
            EXPECT_NEAR(top, c.Baseline - spike, 4.0) << "spike of lead " << lead << " at x " << x;
            // No spike where a neighbouring lead would have it.
            for (int other : {-10, 10}) {
                const int t = TopTrace(image, int(std::lround(x + other * px)), int(c.Top) - 2, int(c.Baseline) + 3);
                EXPECT_GT(t, c.Baseline - 3 * mm) << "a spike 10 samples off at x " << x + other * px;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0) << "no spike of the lead visible in its cell";
    }
}

void CheckPage(const QImage& image, const Page& page, const std::vector<int16_t>& block) {
    SCOPED_TRACE(testing::Message() << "layout code " << page.code);
    CheckGridPitch(image, page);
    for (int i = 0; i < page.count; ++i)
        if (!page.cells[i].Continued) {
            SCOPED_TRACE(testing::Message() << "pulse of cell " << i);
            CheckPulse(image, page.cells[i]);
        }
    CheckLeads(image, page, block);
}

QString ArtefactDir() {
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACT_DIR);
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

TEST(EcgPage, EveryLayoutCodeHasGridPulseAndLeadsInTheirCells) {
    GdiPtr gdi = MakeGdi();
    ASSERT_TRUE(gdi);
    const std::vector<int16_t> block = MakeBlock();
    for (int code : kCodes) {
        QImage image = WhiteImage(kPageW, kPageH, kDpi);
        Page page;
        {
            platform::ui::DeviceContext dc(&image);
            GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
            ASSERT_TRUE(g);
            page = DrawPage(g.get(), block, code);
        }
        CheckPage(image, page, block);
        // Kept without the alpha channel of the opaque (white-filled) page, by the quick PNG
        // writer: Qt's tries every row filter of every row, most of this test's time over forty
        // pages.
        EXPECT_TRUE(artefact::SavePng(image.convertToFormat(QImage::Format_RGB32),
                                      ArtefactDir() + QStringLiteral("/layout_%1.png").arg(code)));
    }
}

TEST(EcgPage, PdfPageRenderedBackMatchesTheImage) {
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdftoppm missing";
    GdiPtr gdi = MakeGdi();
    ASSERT_TRUE(gdi);
    const std::vector<int16_t> block = MakeBlock();
    QTemporaryDir tmp;
    for (int code : {0, 4, 67}) {
        SCOPED_TRACE(testing::Message() << "layout code " << code);
        const QString pdf = tmp.filePath(QStringLiteral("page%1.pdf").arg(code));
        Page page;
        {
            QPdfWriter writer(pdf);
            writer.setResolution(kDpi);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            platform::ui::DeviceContext dc(&writer);
            ASSERT_TRUE(dc.IsValid());
            ASSERT_EQ(dc.GetDeviceCaps(platform::ui::LOGPIXELSX), kDpi);
            GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
            ASSERT_TRUE(g);
            page = DrawPage(g.get(), block, code);
        }
        // Read back as pdftoppm's raw PPM: its PNGs are packed at zlib's slowest level.
        const QString stem = tmp.filePath(QStringLiteral("render%1").arg(code));
        ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-singlefile"), pdf, stem}),
                  0);
        const QImage rendered(stem + QStringLiteral(".ppm"));
        ASSERT_FALSE(rendered.isNull());
        ASSERT_NEAR(rendered.width(), kPageW, 1);
        ASSERT_NEAR(rendered.height(), kPageH, 1);
        CheckPage(rendered, page, block);

        // The same page drawn into an image: the traces lie where the PDF has them.
        QImage image = WhiteImage(kPageW, kPageH, kDpi);
        {
            platform::ui::DeviceContext dc(&image);
            GraphicsPtr g(gdi->CreateGraphicsOnDC(&dc));
            DrawPage(g.get(), block, code);
        }
        int traces = 0, matched = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                if (!IsTrace(image.pixel(x, y))) continue;
                ++traces;
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        near = xx >= 0 && yy >= 0 && xx < rendered.width() && yy < rendered.height() &&
                               qBlue(rendered.pixel(xx, yy)) > 150 && qRed(rendered.pixel(xx, yy)) < 160;
                    }
                matched += near;
            }
        }
        ASSERT_GT(traces, 1000);
        EXPECT_GT(double(matched) / traces, 0.97);
        EXPECT_TRUE(artefact::SavePng(rendered, ArtefactDir() + QStringLiteral("/pdf_layout_%1.png").arg(code)));
    }
}
