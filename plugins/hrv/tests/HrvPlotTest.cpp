// The HRV charts drawn through the device context: scales and texts on the recording paint
// device, constant series without a division by zero, and a picture of each panel on screen.
#include <RecordingPaintDevice.h>

#include <VelmoraHRV/HrvPlot.h>

#include <QDir>
#include <QImage>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::ui::DeviceContext;

// Compares whole text runs, so "7" is not found inside "70.50" and a number matches only when its
// format is exact.
bool HasText(const RecordingPaintDevice& device, const QString& text) {
  for (const QString& t : device.Texts()) {
    if (t == text) return true;
  }
  return false;
}

// The values all differ, so a printed number points to one field. Fields not set here stay zero
// through the value initialisation.
HRV_parameter SomeParameters() {
  HRV_parameter p{};
  p.meanRR = 851.25f;
  p.SDNN = 23.5f;
  p.meanHR = 70.5f;
  p.STDHR = 2.25f;
  p.RMSSD = 18.75f;
  p.SDSD = 18.5f;
  p.NN50 = 7;
  p.NN20 = 41;
  p.pNN50 = 2.33f;
  p.pNN20 = 13.67f;
  p.triIndex = 9.5f;
  p.TINN = 120.0f;
  return p;
}

// Fifteen bins need sixteen edges, hence the inclusive bound in the first loop.
HIST_para SomeHistogram() {
  HIST_para hist{};
  hist.binCount = 15;
  for (int i = 0; i <= 15; ++i) {
    hist.rrEdges[i] = 812.0f + i * 5.0f;
    hist.hrEdges[i] = 68.2f + i * 0.4f;
  }
  // A symmetric peak shared by both histograms: 20 at bin 7, falling by 2 a bin to 6 at bins 0 and
  // 14.
  for (int i = 0; i < 15; ++i) hist.rrCounts[i] = hist.hrCounts[i] = static_cast<short>(20 - std::abs(i - 7) * 2);
  return hist;
}

// The low end goes down to a whole hundred and the high end up to one, so 640 to 1012 gives 600 to
// 1100. A constant series on a hundred, 800, must still span 800 to 900, or its range would be
// zero.
TEST(HrvPlotDrawing, RRPlotScalesToWholeHundredsAndDrawsConstantSeries) {
  struct Case {
    std::vector<short> series;
    const char* low;
    const char* high;
  } cases[] = {
      {{810, 850, 890, 830}, "800", "900"},
      {{800, 800, 800}, "800", "900"},
      {{777}, "700", "800"},
      {{640, 1012}, "600", "1100"},
  };
  for (const Case& c : cases) {
    RecordingPaintDevice device(1600, 400, 96);
    DeviceContext dc(&device);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    // Order 0 goes with a null trend and a count of 0, so the plot must manage without trend data.
    plot.RRPlot(dc, RECT{0, 0, 1600, 400}, c.series.data(), static_cast<int>(c.series.size()), "RR", 0, nullptr, 0,
                "00:05:00");
    EXPECT_TRUE(HasText(device, c.low)) << c.low;
    EXPECT_TRUE(HasText(device, c.high)) << c.high;
    EXPECT_TRUE(HasText(device, "00:05:00"));
    EXPECT_TRUE(HasText(device, "RR(ms)"));
  }
}

TEST(HrvPlotDrawing, TrendOnlyForOrdersOneToThreeAndNoDetrendLineForTheReportsPlot) {
  // The trend has its own length, 1200 points against 300 intervals, so the plot takes the two
  // counts separately.
  const std::vector<short> series(300, 850);
  std::vector<int> trend(1200, 850);
  // Order 0 expects the detrend caption without a red curve, -1 expects neither, and 1 and 3
  // expect both.
  for (int order : {-1, 0, 1, 3}) {
    RecordingPaintDevice device(1600, 400, 96);
    DeviceContext dc(&device);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    plot.SetTexts({{"ID_STR_DetrendMethod", "Detrending: "}});
    plot.RRPlot(dc, RECT{0, 0, 1600, 400}, series.data(), 300, "RR", order, trend.data(), 1200, "00:04:15");
    bool red = false;
    // The trend may be recorded as single lines, a path or a polygon, so a red pen on any of these
    // kinds counts.
    for (const RecordedOp& op : device.Ops()) {
      if ((op.kind == RecordedOp::Line || op.kind == RecordedOp::Path || op.kind == RecordedOp::Polygon) &&
          op.pen.color() == QColor(255, 0, 0)) {
        red = true;
      }
    }
    EXPECT_EQ(red, order >= 1) << order;
    EXPECT_EQ(device.FindText("Detrending: ") != nullptr, order != -1) << order;
  }
}

TEST(HrvPlotDrawing, TimeDomainTableShowsTheFieldsInTheLanguagesWords) {
  struct Case {
    const char* language;
    const char* meanLabel;
    const char* msUnit;
    const char* stdhr;
  } cases[] = {
      {"English", "Mean NN", "(ms)", "STDHR"},
      {"Russian", "Средн NN", "(мс)", "Станд ЧСС"},
  };
  for (const Case& c : cases) {
    RecordingPaintDevice device(1800, 600, 96);
    DeviceContext dc(&device);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage(c.language));
    plot.TimeDomainPanel(dc, RECT{0, 0, 1800, 600}, SomeParameters(), SomeHistogram());
    // Counts print as whole numbers (7 and 41) and the other values with two decimals, so 23.5
    // must appear as "23.50".
    for (const char* text : {"851.25", "23.50", "70.50", "2.25", "18.75", "7", "2.33", "41", "13.67", "9.50", "120.00"}) {
      EXPECT_TRUE(HasText(device, text)) << c.language << " " << text;
    }
    // A run of another script may be drawn as a text run of its own: look for the parts.
    for (const QString& part : QString::fromUtf8(c.meanLabel).split(' ')) {
      EXPECT_NE(device.FindText(part), nullptr) << c.language << " " << part.toStdString();
    }
    EXPECT_TRUE(HasText(device, QString::fromUtf8(c.msUnit))) << c.language;
    EXPECT_TRUE(HasText(device, QString::fromUtf8(c.stdhr))) << c.language;
    // Histogram axes: RR edges 812..887 -> 800..900; heart rate 68.2..74.2 -> 65..75.
    for (const char* text : {"800", "900", "65", "75"}) EXPECT_TRUE(HasText(device, text)) << text;
    // This label is the same in both languages, which lets the Russian font be measured against
    // the English one below.
    const RecordedOp* plain = device.FindText("SDNN");
    ASSERT_NE(plain, nullptr);
    // Russian fonts are one unit taller.
    if (std::string(c.language) == "Russian") {
      // A second device keeps the English drawing apart, so a search in either one cannot pick up
      // the other's text.
      RecordingPaintDevice english(1800, 600, 96);
      DeviceContext edc(&english);
      CHrvPlot(20, 16, 13, "Arial", SelectHrvLanguage("English"))
          .TimeDomainPanel(edc, RECT{0, 0, 1800, 600}, SomeParameters(), SomeHistogram());
      // Qt returns -1 for whichever of pixel size and point size was not set, so the sum is the
      // set size less one in both fonts. Sizes 21 and 20 would give 20 and 19, and the comparison
      // holds for either unit.
      EXPECT_GT(plain->font.pixelSize() + plain->font.pointSizeF(),
                english.FindText("SDNN")->font.pixelSize() + english.FindText("SDNN")->font.pointSizeF());
    }
  }
}

// With zero bins and zero edges there is no axis range and no tallest bar to divide by, yet the
// table must still print its zeros.
TEST(HrvPlotDrawing, EmptyHistogramsDrawWithoutBars) {
  RecordingPaintDevice device(1800, 600, 96);
  DeviceContext dc(&device);
  CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
  plot.TimeDomainPanel(dc, RECT{0, 0, 1800, 600}, HRV_parameter{}, HIST_para{});
  EXPECT_TRUE(HasText(device, "0.00"));
}

TEST(HrvPlotDrawing, SpectrumBandPenChangesAfterPoints20_77_205AndZeroSpectraDraw) {
  std::vector<float> freq(257), psd(257), zero(257, 0.0f);
  for (int i = 0; i < 257; ++i) {
    // The step is 4/2048 = 1/512 Hz, so point 20 lies at 0.0391 Hz, point 77 at 0.1504 Hz, point
    // 205 at 0.4004 Hz and the last one, 256, at 0.5 Hz.
    freq[i] = static_cast<float>(i * 4) / 2048.0f;
    // Rises from 100 to 356, so the largest value is known when the top of the scale is checked at
    // the end.
    psd[i] = 100.0f + static_cast<float>(i);
  }
  HRV_parameter p{};
  p.fftTP = 1234.5f;
  p.arLFHF = 1.75f;
  RecordingPaintDevice device(1800, 800, 96);
  DeviceContext dc(&device);
  CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
  // The second spectrum is zero throughout and has no maximum to scale by, so it tests the drawing
  // of a flat curve.
  plot.FrequencyDomainPanel(dc, RECT{0, 0, 1800, 800}, p, freq.data(), psd.data(), zero.data());
  // The order matters: a colour's index here is the band number stored in colourOf.
  const std::vector<QColor> bands{QColor(220, 100, 90), QColor(200, 200, 50), QColor(30, 30, 250), QColor(20, 170, 30)};
  std::vector<int> colourOf;
  // Lines in other colours, such as axes, are skipped. What remains keeps its drawing order, so an
  // index in colourOf stands for a point of the first spectrum drawn.
  for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
    const auto it = std::find(bands.begin(), bands.end(), op.pen.color());
    if (it != bands.end()) colourOf.push_back(static_cast<int>(it - bands.begin()));
  }
  // Must stop the test on failure, because the loop below reads colourOf up to index 256.
  ASSERT_GE(colourOf.size(), 257u);
  std::vector<int> changes;
  for (int i = 1; i < 257; ++i) {
    // Stores the last point in the old colour: if entries 20 and 21 differ, 20 is recorded.
    // Entries past the first 257 are not compared.
    if (colourOf[i] != colourOf[i - 1]) changes.push_back(i - 1);
  }
  EXPECT_EQ(changes, (std::vector<int>{20, 77, 205}));
  for (const char* text : {"1234.50", "1.75", "Frequency(Hz)", "(ms*ms/Hz)", "0.5", "1"}) {
    EXPECT_TRUE(HasText(device, text)) << text;
  }
  // The Welch top: ceil(356 x 1.1) = 392.
  EXPECT_TRUE(HasText(device, "392"));
}

TEST(HrvPlotDrawing, NonlinearTablePrintsLMaxWithTwoDecimalsAndEntropiesInFull) {
  HRV_parameter p{};
  p.LMax = 12;
  p.Lmean = 3.456f;
  p.ApEn = 1.25f;
  p.SampEn = 0.5f;
  p.CorrD = 2.5f;
  RecordingPaintDevice device(600, 600, 96);
  DeviceContext dc(&device);
  CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
  plot.NonlinearTable(dc, RECT{0, 0, 600, 600}, p);
  // Each format shows in its digits: 3.456 rounds to "3.46", while 1.25 keeps six decimals as
  // "1.250000".
  for (const char* text : {"12.00", "3.46", "1.250000", "0.500000", "2.50", "(beats)"}) {
    EXPECT_TRUE(HasText(device, text)) << text;
  }
  // Values with a unit stand two thirds across; values without one at the right edge.
  const RecordedOp* lmax = device.FindText("12.00");
  const RecordedOp* corr = device.FindText("2.50");
  // Both pointers are dereferenced next, so a missing text has to end the test here.
  ASSERT_TRUE(lmax && corr);
  // In a table 600 wide, two thirds across is 400, so a gap of more than 100 separates the two
  // columns without depending on exact text widths.
  EXPECT_LT(lmax->at.x(), corr->at.x() - 100);
}

TEST(HrvPlotDrawing, NonlinearPanelShowsSd1AndSd2ThemselvesAndDrawsConstantOrNoPairs) {
  HRV_parameter p{};
  // 16 and 36 are perfect squares, so a square root taken by mistake would print 4.00 and 6.00 and
  // fail the check.
  p.SD1 = 16.0f;
  p.SD2 = 36.0f;
  p.Parea = 75.4f;
  p.alpha1 = 1.125f;
  // Zero counts leave the DFA plot without points, so this test covers that empty case too.
  DFA_para dfa{};
  // The low limit is 10 below the smallest value, 800, in the first two cases. Equal pairs still
  // get a range of 20, 790 to 810, and no pairs at all get 0 to 20.
  struct Case {
    std::vector<short> x, y;
    const char* low;
    const char* high;
  } cases[] = {
      {{800, 820, 840}, {810, 830, 850}, "790", "850"},
      {{800, 800}, {800, 800}, "790", "810"},
      {{}, {}, "0", "20"},
  };
  for (const Case& c : cases) {
    RecordingPaintDevice device(1500, 600, 96);
    DeviceContext dc(&device);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    plot.NonlinearPanel(dc, RECT{0, 0, 1500, 600}, p, dfa, c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
    for (const char* text : {"16.00", "36.00", "75.40", "1.125000", c.low, c.high}) {
      EXPECT_TRUE(HasText(device, text)) << text;
    }
  }
}

TEST(HrvPlotPictures, Panels) {
  std::vector<short> series;
  // A wave of 40 ms either side of 850 on a slow rise; the integer division i / 5 reaches 69 at
  // the last beat.
  for (int i = 0; i < 350; ++i) series.push_back(static_cast<short>(850 + 40 * std::sin(i * 0.6) + i / 5));
  std::vector<int> trend;
  // Climbs from 850 to 919 over 1200 points, the same rise as the series has over its 350 beats,
  // so the curve should run through the middle of the wave.
  for (int i = 0; i < 1200; ++i) trend.push_back(850 + i * 70 / 1200);
  QImage rr(1200, 300, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it has to be filled before anything is painted on it.
  rr.fill(Qt::white);
  {
    // The inner block ends this context's life before the image is saved.
    DeviceContext dc(&rr);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    plot.RRPlot(dc, RECT{0, 0, 1200, 300}, series.data(), 350, "RR Tachogram", 1, trend.data(), 1200, "00:05:00");
  }
  QImage td(1500, 500, QImage::Format_RGB32);
  td.fill(Qt::white);
  {
    DeviceContext dc(&td);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    plot.TimeDomainPanel(dc, RECT{0, 0, 1500, 500}, SomeParameters(), SomeHistogram());
  }
  std::vector<float> freq(257), welch(257), ar(257);
  for (int i = 0; i < 257; ++i) {
    freq[i] = static_cast<float>(i * 4) / 2048.0f;
    // Two bell curves: a peak of 2000 at 0.1 Hz and a lower one of 800 at 0.25 Hz.
    welch[i] = 2000.0f * std::exp(-std::pow((freq[i] - 0.1f) / 0.03f, 2.0f)) + 800.0f * std::exp(-std::pow((freq[i] - 0.25f) / 0.04f, 2.0f));
    // Lower at the peaks and raised by 50 at the foot, so the two spectra can be told apart in the
    // picture.
    ar[i] = 0.8f * welch[i] + 50.0f;
  }
  HRV_parameter p = SomeParameters();
  p.fftTP = 1523.4f;
  p.LMax = 12;
  QImage fd(1500, 500, QImage::Format_RGB32);
  fd.fill(Qt::white);
  QImage nl(1500, 500, QImage::Format_RGB32);
  nl.fill(Qt::white);
  {
    DeviceContext dc(&fd);
    CHrvPlot plot(20, 16, 13, "Arial", SelectHrvLanguage("English"));
    plot.FrequencyDomainPanel(dc, RECT{0, 0, 1500, 500}, p, freq.data(), welch.data(), ar.data());
    std::vector<short> xs, ys;
    // Pairs do not overlap: pair j takes beats 2j and 2j + 1, so 170 pairs use 340 of the 350
    // values.
    for (int j = 0; j < 170; ++j) {
      xs.push_back(series[2 * j]);
      ys.push_back(series[2 * j + 1]);
    }
    DFA_para dfa{};
    // The counts must match the loops below, which fill box sizes 4 to 12 and 13 to 64.
    dfa.count1 = 9;
    dfa.count2 = 52;
    for (int i = 0; i < 9; ++i) {
      dfa.logN1[i] = std::log10(4.0f + i);
      // A line of slope 1.1 with a ripple of 0, 0.01 and 0.02, so the points scatter slightly
      // about the fitted line.
      dfa.logF1[i] = -2.0f + 1.1f * dfa.logN1[i] + 0.01f * (i % 3);
    }
    for (int i = 0; i < 52; ++i) {
      dfa.logN2[i] = std::log10(13.0f + i);
      dfa.logF2[i] = -1.6f + 0.8f * dfa.logN2[i] + 0.01f * (i % 4);
    }
    // The fit ends are the same lines without the ripple, taken at the first and last filled index
    // (8 and 51). Changing a count means changing these indices as well.
    dfa.fit1First = -2.0f + 1.1f * dfa.logN1[0];
    dfa.fit1Last = -2.0f + 1.1f * dfa.logN1[8];
    dfa.fit2First = -1.6f + 0.8f * dfa.logN2[0];
    dfa.fit2Last = -1.6f + 0.8f * dfa.logN2[51];
    // Set after the frequency panel has been drawn, since p is shared by both panels. The two
    // alphas equal the slopes used for the points.
    p.SD1 = 20.0f;
    p.SD2 = 45.0f;
    p.alpha1 = 1.1f;
    p.alpha2 = 0.8f;
    // The same plot object draws on a second context while the first is still open; each context
    // has its own image.
    DeviceContext ndc(&nl);
    plot.NonlinearPanel(ndc, RECT{0, 0, 1500, 500}, p, dfa, xs.data(), ys.data(), 170);
  }
  // Creates missing parent folders too, and has to come before the first save.
  QDir().mkpath(QUENTA_ARTEFACTS_DIR);
  EXPECT_TRUE(artefact::SavePng(fd, QString(QUENTA_ARTEFACTS_DIR) + "/hrv-frequency-domain.png"));
  EXPECT_TRUE(artefact::SavePng(nl, QString(QUENTA_ARTEFACTS_DIR) + "/hrv-nonlinear.png"));
  EXPECT_TRUE(artefact::SavePng(rr, QString(QUENTA_ARTEFACTS_DIR) + "/hrv-rr-plot.png"));
  EXPECT_TRUE(artefact::SavePng(td, QString(QUENTA_ARTEFACTS_DIR) + "/hrv-time-domain.png"));
  // The bars are drawn in the bar colour.
  bool bar = false;
  // Both loops test bar, so the scan ends at the first match. The colour must match exactly, which
  // takes a solid bar pixel and not a blended edge.
  for (int y = 0; y < td.height() && !bar; ++y) {
    for (int x = 0; x < td.width() && !bar; ++x) bar = td.pixelColor(x, y) == QColor(111, 173, 62);
  }
  EXPECT_TRUE(bar);
}

}  // namespace
