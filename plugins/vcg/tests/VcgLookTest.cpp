// The loop window drawn into QImages at 10 pixels per mm: the fit, the loop order and mask, the
// animation cut and marker, the index setters, the texts (also read off a recording device as
// drawn), the empty window and the double-click message.
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include "VcgPtbRecord.h"
#include "VcgTestSignal.h"

#include <RecordingPaintDevice.h>

#include <EcgRecordFile/EcgRecordFile.h>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace platform::ui;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 1000 Hz beat of 1000 samples: P, QRS and T are circles of 0.5, 1 and 1 mV around the same
// point (2 mV right, 1.5 mV up in the frontal plane), the rest lies at 0.
struct LoopBeat {
  LoopBeat(int pOnset = 100, int tOffset = 700) {
    const int n = 1000;
    std::vector<int16_t> x(n, 0), y(n, 0), z(n, 0);
    auto circle = [&](int from, int to, double radius) {
      for (int i = from; i < to; ++i) {
        const double a = 2 * kPi * (i - from) / (to - from);
        x[i] = static_cast<int16_t>(2000 + radius * std::cos(a));
        y[i] = static_cast<int16_t>(-1500 + radius * std::sin(a));
        z[i] = static_cast<int16_t>(radius * std::sin(a));
      }
    };
    circle(pOnset, 180, 500);
    circle(300, 400, 1000);
    circle(500, tOffset, 1000);
    const int32_t f[6] = {pOnset, 180, 300, 400, 500, tOffset};
    EXPECT_TRUE(LoadVcgChannels(signal, x, y, z, f));
  }
  CVecEcgSignal signal;
};

// A 60 x 60 mm image at 10 pixels per mm with the window drawn over all of it.
QImage Drawn(CWndVcgLook& w, int widthPx = 600, int heightPx = 600, int dotsPerMetre = 10000) {
  return VcgDrawnImage(w, widthPx, heightPx, dotsPerMetre);
}

struct Pixels {
  int count = 0;
  QRect box;
};
Pixels Of(const QImage& img, QRgb colour) {
  Pixels p;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
        ++p.count;
        p.box |= QRect(x, y, 1, 1);
      }
  return p;
}

// Pixels of the minor-circle colour that are the middle of a 3 x 3 block of it, and those
// standing alone.
struct DotShapes {
  int blocks = 0, lone = 0;
};
DotShapes MinorCircleDots(const QImage& img) {
  const QRgb dot = qRgb(255, 170, 104);
  auto is = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == (dot & 0xFFFFFF); };
  DotShapes d;
  for (int y = 1; y + 1 < img.height(); ++y)
    for (int x = 1; x + 1 < img.width(); ++x) {
      if (!is(x, y)) continue;
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around += is(x + dx, y + dy);
      d.blocks += around == 9;
      d.lone += around == 1;
    }
  return d;
}

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);

}  // namespace

TEST(VcgLook, FitCentresTheLoopsOnTheDrawingRectangle) {
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  w.m_nLoopMask = 1;
  const Pixels red = Of(Drawn(w), kRed);
  ASSERT_GT(red.count, 100);
  // The QRS circle of 1 mV at 10 mm/mV is 20 mm wide; its dots' middle is the image's middle.
  EXPECT_NEAR(red.box.center().x(), 300, 10);
  EXPECT_NEAR(red.box.center().y(), 300, 10);
  EXPECT_NEAR(red.box.width(), 200, 12);
  EXPECT_FALSE(w.m_bAutoFit);
}

TEST(VcgLook, MaskDrawsPThenQrsThenTAndOnlyTheSelectedLoops) {
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  // The loops are concentric, so every mask fits the same origin and the images line up.
  w.m_nLoopMask = 1;
  const QImage qrs = Drawn(w);
  w.m_nLoopMask = 4;
  w.SetAutoFit(true);
  const QImage t = Drawn(w);
  w.m_nLoopMask = 15;
  w.SetAutoFit(true);
  const QImage all = Drawn(w);
  EXPECT_EQ(Of(qrs, kBlue).count, 0);
  EXPECT_EQ(Of(qrs, kGreen).count, 0);
  int overlap = 0, tWins = 0;
  for (int y = 0; y < all.height(); ++y)
    for (int x = 0; x < all.width(); ++x)
      if ((qrs.pixel(x, y) & 0xFFFFFF) == (kRed & 0xFFFFFF) && (t.pixel(x, y) & 0xFFFFFF) == (kGreen & 0xFFFFFF)) {
        ++overlap;
        tWins += (all.pixel(x, y) & 0xFFFFFF) == (kGreen & 0xFFFFFF);
      }
  ASSERT_GT(overlap, 20);
  EXPECT_EQ(tWins, overlap);
  EXPECT_GT(Of(all, kBlue).count, 50);
}

TEST(VcgLook, AnimationModeOneCutsTheLoopsAtTheIndex) {
  LoopBeat beat;
  CWndVcgLook whole, cut;
  whole.SetData(&beat.signal);
  cut.SetData(&beat.signal);
  whole.m_nLoopMask = 1;
  const int redWhole = Of(Drawn(whole), kRed).count;
  whole.m_nLoopMask = 2;
  whole.SetAutoFit(true);
  const int blueWhole = Of(Drawn(whole), kBlue).count;
  cut.m_nAnimMode = 1;
  cut.SetCurrentIndex(350);
  const QImage img = Drawn(cut);
  EXPECT_EQ(Of(img, kBlue).count, blueWhole);
  const int red = Of(img, kRed).count;
  EXPECT_GT(red, 0);
  EXPECT_LT(red, redWhole * 3 / 4);
  EXPECT_EQ(Of(img, kGreen).count, 0);
}

// Mode 2 shows the whole loops with a marker on the current sample: a filled disc of twice the
// dot radius, on the loop; no marker in the other modes or on a sample outside P onset .. T offset.
TEST(VcgLook, AnimationModeTwoMarksTheCurrentSampleOnTheWholeLoops) {
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  const QRgb kMarker = qRgb(255, 0, 255);
  w.m_nLoopMask = 3;  // P and QRS: the T circle would cover the QRS one
  const int redWhole = Of(Drawn(w), kRed).count;  // fits the loops once, for every drawing below
  w.m_nAnimMode = 2;
  // QRS onset: the QRS circle's rightmost point; half-way: its leftmost.
  w.SetCurrentIndex(300);
  const QImage atOnset = Drawn(w);
  const Pixels onset = Of(atOnset, kMarker), qrs = Of(atOnset, kRed);
  w.SetCurrentIndex(350);
  const QImage atHalf = Drawn(w);
  QDir().mkpath(QUENTA_ARTEFACTS_DIR);
  artefact::SavePng(atHalf, QString(QUENTA_ARTEFACTS_DIR) + "/loop-mode2-marker.png");
  const Pixels half = Of(atHalf, kMarker);
  ASSERT_GT(onset.count, 0);
  ASSERT_GT(half.count, 0);
  // A disc 2 x 0.8 mm across at 10 px/mm.
  EXPECT_NEAR(onset.box.width(), 17, 2);
  EXPECT_NEAR(onset.box.height(), 17, 2);
  EXPECT_NEAR(onset.count, kPi * 8 * 8, 60);
  // On the loop: the two marks lie opposite each other across the QRS circle's centre.
  const QPointF centre = QRectF(qrs.box).center();
  EXPECT_NEAR(QRectF(onset.box).center().x() + QRectF(half.box).center().x(), 2 * centre.x(), 4);
  EXPECT_NEAR(QRectF(onset.box).center().y(), centre.y(), 3);
  EXPECT_NEAR(QRectF(half.box).center().y(), centre.y(), 3);
  EXPECT_GT(QRectF(onset.box).center().x() - QRectF(half.box).center().x(), qrs.box.width() * 3 / 4);
  // The loops stay whole under the marker (it covers a few of their pixels).
  EXPECT_GT(qrs.count, redWhole * 3 / 4);
  struct Case {
    const char* what;
    int mode;
    int current;
  } none[] = {{"mode 0", 0, 350}, {"mode 1", 1, 350}, {"before P onset", 2, 99}, {"at T offset", 2, 700}};
  for (const Case& c : none) {
    w.m_nAnimMode = c.mode;
    w.m_nCurrent = c.current;
    EXPECT_EQ(Of(Drawn(w), kMarker).count, 0) << c.what;
  }
}

// The four corner texts, read as texts at 10 px/mm: the first at the top left, the second at the
// top right, the third at the bottom left and the fourth, of two lines, at the bottom right, each
// 2 mm inside the frame.
TEST(VcgLook, CornerTextsAreDrawnInTheirCorners) {
  CLanguage::GetInstance().SelectLanguage(1);
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  w.m_nLoopMask = 4;
  LogFont font;
  font.Height = 50;
  font.Face = "Times New Roman";
  w.SetLabelFont(font);
  w.SetCornerText(0, "Frontal");
  w.SetCornerText(1, "Gain");
  w.SetCornerText(2, w.GetLoopName());
  w.SetCornerText(3, w.GetDotIntervalText() + "\n" + w.GetGainText());
  RecordingPaintDevice page(600, 600, 254);
  {
    DeviceContext dc(&page);
    w.SetDrawRect(RECT{0, 0, 60000, 60000});
    w.Draw(dc);
  }
  CLanguage::GetInstance().SelectLanguage(0);
  const QString texts[] = {"Frontal", "Gain", w.GetLoopName(), "2 ms/dot", "10 mm/mV"};
  EXPECT_EQ(texts[2], "T loop");
  struct Run {
    QRectF box;  // advance by ascent + descent
  } runs[5];
  for (int k = 0; k < 5; ++k) {
    const RecordedOp* op = page.FindText(texts[k]);
    ASSERT_NE(op, nullptr) << texts[k].toStdString();
    EXPECT_EQ(op->text, texts[k]);
    const QFontMetricsF m(op->font, &page);
    runs[k].box = QRectF(op->at.x(), op->at.y() - m.ascent(), m.horizontalAdvance(op->text), m.ascent() + m.descent());
    // Characters 50 tenths of a millimetre high.
    EXPECT_NEAR(m.height(), 50, 10) << k;
  }
  const double near = 20, far = 580;
  EXPECT_NEAR(runs[0].box.left(), near, 2);
  EXPECT_NEAR(runs[0].box.top(), near, 3);
  EXPECT_NEAR(runs[1].box.right(), far, 2);
  EXPECT_NEAR(runs[1].box.top(), near, 3);
  EXPECT_NEAR(runs[2].box.left(), near, 2);
  EXPECT_NEAR(runs[2].box.bottom(), far, 3);
  // The two lines of the fourth start together; the wider one reaches the right edge.
  EXPECT_NEAR(runs[3].box.left(), runs[4].box.left(), 1);
  EXPECT_NEAR(std::max(runs[3].box.right(), runs[4].box.right()), far, 2);
  EXPECT_GT(runs[4].box.top(), runs[3].box.top() + 30);
  EXPECT_NEAR(runs[4].box.bottom(), far, 3);
}

TEST(VcgLook, IndexAndRangeSettersClampToTheFiducials) {
  LoopBeat beat;
  CWndVcgLook w;
  struct Case {
    int value, current, rangeEnd, rangeBegin;
  } cases[] = {{5000, 699, 700, 700}, {-5, 100, 100, 100}, {350, 350, 350, 350}};
  w.SetData(&beat.signal);
  for (const Case& c : cases) {
    w.SetCurrentIndex(c.value);
    w.SetRangeEnd(c.value);
    w.SetRangeBegin(c.value);
    EXPECT_EQ(w.m_nCurrent, c.current) << c.value;
    EXPECT_EQ(w.m_nRangeEnd, c.rangeEnd) << c.value;
    EXPECT_EQ(w.m_nRangeBegin, c.rangeBegin) << c.value;
  }
}

TEST(VcgLook, StepAnimationStopsAtTheLastShownOffset) {
  LoopBeat beat;
  CWndVcgLook w;
  EXPECT_FALSE(w.StepAnimation());
  EXPECT_FALSE(w.RewindAnimation());
  w.SetData(&beat.signal);
  struct Case {
    uint8_t mask;
    int first, last;
  } cases[] = {{15, 100, 700}, {1, 300, 400}, {2, 100, 180}, {4, 500, 700}};
  for (const Case& c : cases) {
    w.m_nLoopMask = c.mask;
    ASSERT_TRUE(w.RewindAnimation());
    EXPECT_EQ(w.m_nCurrent, c.first) << int(c.mask);
    int steps = 0;
    while (w.StepAnimation()) ++steps;
    EXPECT_EQ(w.m_nCurrent, c.last) << int(c.mask);
    EXPECT_EQ(steps, c.last - c.first) << int(c.mask);
    ASSERT_TRUE(w.FinishAnimation());
    EXPECT_EQ(w.m_nCurrent, c.last - 1) << int(c.mask);
  }
  w.m_nLoopMask = 0;
  EXPECT_FALSE(w.StepAnimation());
}

TEST(VcgLook, WithoutDataOnlyBackgroundAndFrame) {
  CWndVcgLook w;
  w.SetCornerText(0, "corner");
  const QImage img = Drawn(w);
  const int white = Of(img, qRgb(255, 255, 255)).count, black = Of(img, qRgb(0, 0, 0)).count;
  EXPECT_EQ(white + black, img.width() * img.height());
  EXPECT_GT(black, 4 * 590);
  EXPECT_EQ(img.pixel(0, 300) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(599, 300) & 0xFFFFFF, 0u);
  EXPECT_TRUE(w.m_bAutoFit);
}

// P onset at 3 and T offset at the last sample: the baselines take what lies inside the samples.
TEST(VcgLook, BaselinesNearTheChannelEndsStayInside) {
  LoopBeat beat(3, 1000);
  CWndVcgLook w;
  w.SetData(&beat.signal);
  const QImage img = Drawn(w);
  EXPECT_GT(Of(img, kBlue).count, 0);
  EXPECT_GT(Of(img, kGreen).count, 0);
}

TEST(VcgLook, TextsOfDotIntervalGainAndLoopName) {
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  EXPECT_EQ(w.GetDotIntervalText(), "2 " + LoadResString(11097));
  w.m_nLoopMask = 4;
  EXPECT_EQ(w.GetLoopName(), LoadResString(11084));
  w.m_nLoopMask = 3;
  EXPECT_TRUE(w.GetLoopName().isEmpty());
  EXPECT_EQ(w.GetGainText(), "10 mm/mV");
  CLanguage::GetInstance().SelectLanguage(2);
  EXPECT_EQ(w.GetGainText(), QString::fromUtf8("10 мм/мВ"));
  CLanguage::GetInstance().SelectLanguage(0);
}

TEST(VcgLook, DoubleClickSendsTheMessageEvenWithoutData) {
  CWndVcgLook w(nullptr, 2001);
  w.resize(200, 200);
  std::vector<std::array<intptr_t, 3>> got;
  w.SetMessageHandler([&](uint32_t m, uintptr_t wp, intptr_t lp) {
    got.push_back({static_cast<intptr_t>(m), static_cast<intptr_t>(wp), lp});
    return intptr_t{0};
  });
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][0], static_cast<intptr_t>(WM_VCG_LOOP_DBLCLK));
  EXPECT_EQ(got[0][1], 1);
  EXPECT_EQ(got[0][2], 2001);
}

// PTB s0010_re loaded as the workstation's packed record: the three planes as the dialog shows
// them (its label font and corner texts), kept as pictures.
TEST(VcgLook, RealRecordThreePlanes) {
  CVecEcgSignal signal;
  ASSERT_TRUE(LoadPtbAsPackedEcg(signal)) << "PTB s0010_re with Frank leads";
  QDir().mkpath(QUENTA_ARTEFACTS_DIR);
  LogFont font;
  font.Height = 50;
  font.Face = "Times New Roman";
  for (int plane = 0; plane < 3; ++plane) {
    CWndVcgLook w;
    w.SetData(&signal);
    w.m_nPlane = plane;
    // Gain 4 of the dialog's gain choice: the loops of this record fill the picture.
    w.m_dGain = 40.0;
    w.SetLabelFont(font);
    w.SetCornerText(2, w.GetLoopName());
    w.SetCornerText(3, w.GetDotIntervalText() + "\n" + w.GetGainText());
    const QImage img = Drawn(w, 800, 800);
    artefact::SavePng(img, QString(QUENTA_ARTEFACTS_DIR) + QString("/loop-plane%1.png").arg(plane));
    // Every loop is there and the QRS lies inside the picture.
    const Pixels red = Of(img, kRed);
    EXPECT_GT(red.count, 200) << plane;
    EXPECT_GT(Of(img, kBlue).count, 10) << plane;
    EXPECT_GT(Of(img, kGreen).count, 10) << plane;
    EXPECT_TRUE(QRect(0, 0, 800, 800).contains(red.box)) << plane;
  }
}

// At 600 dots per inch the dotted circles are made of 3 x 3 blocks: on an image, and printed to
// a 600-dpi PDF read back by pdftoppm at 600 dpi.
TEST(VcgLook, DottedCircleDotsAreBlocksAt600Dpi) {
  LoopBeat beat;
  CWndVcgLook w;
  w.SetData(&beat.signal);
  w.m_bDottedCircles = true;
  w.m_crMajorCircle = w.m_crAxes = w.m_crPictogram = w.m_crBack;
  w.m_nLoopMask = 0;
  const DotShapes onImage = MinorCircleDots(Drawn(w, 1417, 1417, 23622));
  EXPECT_GT(onImage.blocks, 50);
  EXPECT_EQ(onImage.lone, 0);
  QDir().mkpath(QUENTA_ARTEFACTS_DIR);
  const QString pdf = QString(QUENTA_ARTEFACTS_DIR) + "/loop-dotted-600dpi.pdf";
  {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(80, 80), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    DeviceContext dc(&writer);
    ASSERT_TRUE(dc.IsValid());
    w.SetDrawRect(RECT{0, 0, 60000, 60000});
    w.Draw(dc);
  }
  const QString stem = QString(QUENTA_ARTEFACTS_DIR) + "/loop-dotted-600dpi";
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "600", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf, stem}), 0);
  const QImage img(stem + ".png");
  ASSERT_FALSE(img.isNull());
  const DotShapes dots = MinorCircleDots(img);
  EXPECT_GT(dots.blocks, 50);
  EXPECT_EQ(dots.lone, 0);
}
