// The composite vector page with its tables, the parameter report, the single-loop and the
// time-vector pages: table layouts drawn into images and measured, the pages of a record whose
// QRS offset is its last sample, and PTB s0010_re's four pages printed through the print frame
// to PDF and read back.
#include "VcgPtbRecord.h"
#include "VcgReportSupport.h"
#include "VcgTestSignal.h"

#include <VelmoraVcgEx/ReportViews.h>

#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// The rows of horizontal lines crossing column x of the image.
std::vector<int> LineRows(const QImage& image, int x) {
  std::vector<int> rows;
  for (const auto& r : VcgReportDarkRuns(image, x)) rows.push_back(r.first);
  return rows;
}

}  // namespace

TEST(VcgReportPages, GroupedTablePlacesEachValueInItsCell) {
  // Table B's shape with labelled texts, drawn into a 600-dpi PDF whose words pdftotext places:
  // the value of group g, column c, sub-row s stands in table row g x sub + s, column c.
  const int groups = 3, sub = 4, cols = 5;
  const std::vector<int> weights{6, 5, 4, 4, 4};
  const QString pdf = VcgReportArtefact(QStringLiteral("grouped-table.pdf"));
  const RECT first{600, 600, 600 + 23 * 100, 600 + 150};
  {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    platform::ui::DeviceContext dc(&writer);
    CViewCompositeVector view;
    view.CreatePrintFont(dc);
    dc.SelectFont(view.m_printFont);
    QStringList texts;
    for (int g = 0; g < groups; ++g) texts << QStringLiteral("G%1").arg(g);
    for (int s = 0; s < sub; ++s) texts << QStringLiteral("S%1").arg(s);
    for (int g = 0; g < groups; ++g) {
      for (int c = 2; c < cols; ++c) {
        for (int s = 0; s < sub; ++s) texts << QStringLiteral("v%1%2%3").arg(g).arg(c).arg(s);
      }
    }
    view.DrawGroupedTable(dc, first, texts, groups, sub, cols, weights);
  }
  const QString bbox = VcgReportTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  const QRegularExpression word(QStringLiteral(
      "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">v(\\d)(\\d)(\\d)</word>"));
  int found = 0;
  for (auto it = word.globalMatch(bbox); it.hasNext();) {
    const auto m = it.next();
    const double x = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * 600 / 72;
    const double y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * 600 / 72;
    const int g = m.captured(5).toInt(), c = m.captured(6).toInt(), s = m.captured(7).toInt();
    const int before = std::accumulate(weights.begin(), weights.begin() + c, 0);
    EXPECT_GT(x, first.left + 100 * before) << m.captured(0).toStdString();
    EXPECT_LT(x, first.left + 100 * (before + weights[c])) << m.captured(0).toStdString();
    const int row = g * sub + s;
    EXPECT_GT(y, first.top + 150 * row) << m.captured(0).toStdString();
    EXPECT_LT(y, first.top + 150 * (row + 1)) << m.captured(0).toStdString();
    ++found;
  }
  EXPECT_EQ(found, groups * sub * (cols - 2));
}

TEST(VcgReportPages, QuadrantSharesAreRoundedOneByOne) {
  const double areas[4] = {25.4, 25.4, 25.4, 23.8};
  const double expected[4] = {25, 25, 25, 24};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(VcgQuadrantPercent(areas[q], 100.0), expected[q]);
  EXPECT_EQ(VcgQuadrantPercent(0.5e-6, 1e-6), 0.0);
  EXPECT_EQ(VcgQuadrantPercent(0.0, 0.0), 0.0);
  EXPECT_EQ(VcgTwentyMsSamples(1000, 1000), 20);
  EXPECT_EQ(VcgTwentyMsSamples(1000, 2000), 10);
  EXPECT_EQ(VcgTwentyMsSamples(1000, 0), 0);
}

TEST(VcgReportPages, ParameterReportFontAndWrappedRows) {
  QImage image = VcgReportPageImage(3000, 1500);
  platform::ui::DeviceContext dc(&image);
  CViewReport report;
  report.CreatePrintFont(dc);
  EXPECT_EQ(report.m_printFont.Height, -(600 * 99 / 720));
  CViewCardiacVector base;
  base.CreatePrintFont(dc);
  EXPECT_EQ(base.m_printFont.Height, -(600 * 85 / 720));
  dc.SelectFont(report.m_printFont);

  const RECT t{100, 100, 2900, 100 + 5 * 200};
  QStringList fits{QStringLiteral("Title"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
  for (int k = 0; k < 12; ++k) fits << QString::number(k);
  EXPECT_EQ(report.DrawWrappedTable(dc, t, fits, 5, 4, {2, 2, 3, 3}), 5 * 200);
  const std::vector<int> rows = LineRows(image, 102);
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_NEAR(rows[k] - rows[k - 1], 200, 1) << k;

  // A header too long for its column wraps; its row grows and the rows below share the rest, so
  // the table keeps its height.
  image.fill(Qt::white);
  QStringList wraps = fits;
  wraps[2] = QStringLiteral("the running time of the loop");
  EXPECT_EQ(report.DrawWrappedTable(dc, t, wraps, 5, 4, {2, 2, 3, 3}), 5 * 200);
  const std::vector<int> grown = LineRows(image, 102);
  ASSERT_EQ(grown.size(), 6u) << ::testing::PrintToString(grown);
  EXPECT_GT(grown[2] - grown[1], 200);
  EXPECT_LT(grown[3] - grown[2], 200);
  EXPECT_NEAR(grown[5] - grown[0], 1000, 2);

  // The four tables in an area so narrow that their headers wrap: each still begins six
  // nominal rows below the previous one.
  QImage narrow = VcgReportPageImage(1400, 2600);
  platform::ui::DeviceContext ndc(&narrow);
  report.CreatePrintFont(ndc);
  ndc.SelectFont(report.m_printFont);
  const RECT area{50, 50, 1350, 2550};
  report.DrawReportTables(ndc, area);
  const int dy = (area.bottom - area.top) / 25;
  const std::vector<int> lines = LineRows(narrow, area.left + 2);
  bool grew = false;
  for (int k = 0; k < 4; ++k) {
    const int top = area.top + dy + 6 * k * dy;
    EXPECT_NE(std::find(lines.begin(), lines.end(), top), lines.end()) << k;
    // The header row (title row, then header) ends lower than two nominal rows when it wrapped.
    const auto header = std::upper_bound(lines.begin(), lines.end(), top + dy);
    if (header != lines.end() && *header > top + 2 * dy + 2) grew = true;
  }
  EXPECT_TRUE(grew);
}

TEST(VcgReportPages, EveryPagePrintsARecordWhoseQrsEndsOnItsLastSample) {
  // The QRS offset, T onset and T offset on the last sample: every range of every page stays in
  // the channels.
  CVecEcgSignal s;
  const int32_t fid[6] = {0, 40, 420, 499, 499, 499};
  ASSERT_TRUE(LoadVcgReportBeat(s, 500, 500, fid));
  for (int item = 0; item < kVcgReportKinds; ++item) {
    auto view = CreateVcgReportView(item);
    view->SetData(&s);
    QImage page = VcgReportPageImage(2480, 3508);
    platform::ui::DeviceContext dc(&page);
    EXPECT_TRUE(view->PrintPage(dc, false, false)) << item;
  }
}

TEST(VcgReportPages, TimeVectorPageLayout) {
  CVecEcgSignal s;
  const int32_t fid[6] = {20, 120, 160, 260, 300, 460};
  ASSERT_TRUE(LoadVcgReportBeat(s, 500, 500, fid));
  CViewTimeVector view;
  view.SetData(&s);
  QImage page = VcgReportPageImage(4961, 7016);
  platform::ui::DeviceContext dc(&page);
  ASSERT_TRUE(view.PrintPage(dc, false, false));
  const double mm = view.m_dScaleY;
  // The loops run from 1 mm below the waves to the body's bottom; the waves take the body less a
  // third of it less 1 mm.
  const RECT w = view.m_rcLastWaves;
  const int bodyBottom = static_cast<int>(std::lround(view.m_rcLastCells[0].bottom / 1000.0 * mm));
  const int body = bodyBottom - w.top;
  EXPECT_NEAR(w.bottom, bodyBottom - body / 3 - mm, 2);
  const int w3 = view.m_rcLastCells[0].right - view.m_rcLastCells[0].left;
  const double rowUm = (page.width() - 2 * 10 * mm) / mm * 1000;
  EXPECT_NEAR(w3, rowUm / 3, 100);
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(view.m_rcLastCells[k].left, view.m_rcLastCells[k - 1].right);
    EXPECT_EQ(view.m_rcLastCells[k].right - view.m_rcLastCells[k].left, w3);
  }
}

class VcgReportPagesPtb : public VcgPtbReportFixture {};

TEST_F(VcgReportPagesPtb, FourPagesOfS0010) {
  struct Page {
    int item;
    const char* name;
    bool landscape;
  };
  const Page pages[] = {{1, "time-vector", false}, {2, "single-vector", false}, {3, "composite-vector", true},
                        {4, "parameter-report", false}};
  for (const Page& p : pages) {
    const QString pdf = VcgReportArtefact(QString::fromLatin1(p.name) + QStringLiteral(".pdf"));
    ASSERT_TRUE(PrintVcgReport(signal_, p.item, pdf)) << p.name;
    const QString info = VcgReportTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << p.name;
    const QString size = p.landscape ? QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")
                                     : QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts");
    EXPECT_TRUE(info.contains(QRegularExpression(size))) << p.name << "\n" << info.toStdString();
    const QString png = VcgReportArtefact(QString::fromLatin1(p.name) + QStringLiteral(".png"));
    const QImage page = VcgReportRaster(pdf, png);
    ASSERT_FALSE(page.isNull());
    const QString decoded = VcgReportHeaderCode(page, QString::fromLatin1(p.name));
    EXPECT_TRUE(decoded.contains(QStringLiteral("CODE-128:S0010"))) << p.name << decoded.toStdString();
    if (p.item == 2) {
      // Down the middle of the second small plot: the large plot's frame ends 3 mm above the
      // small plots' frame.
      const double px = 600 / 25.4;
      const int x = static_cast<int>(10 * px + (page.width() - 20 * px) * 3 / 8);
      const auto runs = VcgReportDarkRuns(page, x);
      bool gap = false;
      for (std::size_t k = 1; k < runs.size(); ++k) {
        const double mm = (runs[k].first - (runs[k - 1].first + runs[k - 1].second - 1)) / px;
        if (std::abs(mm - 3.0) < 0.15) gap = true;
      }
      EXPECT_TRUE(gap) << ::testing::PrintToString(runs);
    }
  }

  const QString composite = VcgReportTool(QStringLiteral("pdftotext"), {VcgReportArtefact(QStringLiteral("composite-vector.pdf")), QStringLiteral("-")});
  EXPECT_TRUE(composite.contains(QStringLiteral("%1: %2 bpm").arg(LoadResString(11018)).arg(signal_->m_nMeasurements[0])))
      << composite.toStdString();

  // The parameter report prints the texts the base formatted.
  CViewReport view;
  view.SetData(signal_);
  view.FormatParameterTexts();
  const QString text = VcgReportTool(QStringLiteral("pdftotext"), {VcgReportArtefact(QStringLiteral("parameter-report.pdf")), QStringLiteral("-")});
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(text.contains(view.m_strLoopAmplitude[1][c].trimmed())) << view.m_strLoopAmplitude[1][c].toStdString();
    EXPECT_TRUE(text.contains(view.m_strQuadrantArea[c][0])) << view.m_strQuadrantArea[c][0].toStdString();
    EXPECT_TRUE(text.contains(view.m_strTRatio[c])) << view.m_strTRatio[c].toStdString();
  }
  EXPECT_TRUE(text.contains(QStringLiteral("S (Z-Y)")));
  EXPECT_FALSE(text.contains(QStringLiteral("Z (Z-Y)")));
}

TEST_F(VcgReportPagesPtb, PagesTakeTheConfiguredPaperAndTheCompositePageA4Landscape) {
  // ECGPrintPaper 11 (A5): the portrait pages print on A5, the composite page stays A4
  // landscape, and the next job of the frame's printer source is A4 again.
  WriteVcgReportSettings("", "", 11);
  const QString a5 = VcgReportArtefact(QStringLiteral("single-vector-a5.pdf"));
  ASSERT_TRUE(PrintVcgReport(signal_, 2, a5));
  EXPECT_TRUE(VcgReportTool(QStringLiteral("pdfinfo"), {a5}).contains(QRegularExpression(QStringLiteral("Page size:\\s+(419|420)(\\.\\d+)? x 595"))));
  const QString a4 = VcgReportArtefact(QStringLiteral("composite-vector-a5-setting.pdf"));
  ASSERT_TRUE(PrintVcgReport(signal_, 3, a4));
  EXPECT_TRUE(VcgReportTool(QStringLiteral("pdfinfo"), {a4}).contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"))));
  EXPECT_EQ(platform::ui::PdfPrinter("/dev/null")->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(VcgReportPagesPtb, RussianCompositePageReadsRussianUnits) {
  CLanguage::GetInstance().SelectLanguage(2);
  const QString pdf = VcgReportArtefact(QStringLiteral("composite-vector-ru.pdf"));
  const bool printed = PrintVcgReport(signal_, 3, pdf);
  CLanguage::GetInstance().SelectLanguage(0);
  ASSERT_TRUE(printed);
  const QString text = VcgReportTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("уд/мин"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("мВ")));
  EXPECT_TRUE(text.contains(QStringLiteral("10мс")));
}
