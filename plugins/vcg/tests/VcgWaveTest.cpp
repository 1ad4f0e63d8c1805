// The complex-wave window: the row layout drawn into images at 10 pixels per mm, the channel
// labels of both layouts (as ink and as texts read off a recording device), the hit tolerance,
// fiducial drags with real mouse events through the window system, the gain command and the QRS
// amplitude text.
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/WndComplexWave.h>
#include <platform/ui/Menu.h>

#include "VcgPtbRecord.h"
#include "VcgTestSignal.h"

#include <RecordingPaintDevice.h>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <vector>

using namespace platform::ui;

namespace {

const int32_t kWaveFiducials[6] = {100, 180, 300, 400, 500, 700};

// 1000 samples at 1000 Hz, all 0.
struct FlatBeat {
  FlatBeat() {
    const std::vector<int16_t> zero(1000, 0);
    EXPECT_TRUE(LoadVcgChannels(signal, zero, zero, zero, kWaveFiducials));
  }
  CVecEcgSignal signal;
};

QImage WaveDrawn(CWndComplexWave& w, int widthPx = 800, int heightPx = 600) {
  return VcgDrawnImage(w, widthPx, heightPx);
}

bool Is(const QImage& img, int x, int y, QRgb c) { return (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF); }

// Wave-coloured pixels of an image.
int Of3(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Is(img, x, y, qRgb(0, 0, 255));
  return n;
}

struct Messages {
  VcgMessageHandler Handler() {
    return [this](uint32_t m, uintptr_t wp, intptr_t lp) {
      got.push_back({m, wp, lp});
      return intptr_t{0};
    };
  }
  struct Sent {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  std::vector<Sent> got;
};

}  // namespace

TEST(VcgWave, ScalarWaveAndTimeVectorsStartRightOfTheRowOrigin) {
  FlatBeat beat;
  CWndComplexWave w;
  w.SetData(&beat.signal);
  w.m_nTickHalf = 0;
  const QImage img = WaveDrawn(w);
  // Three rows in 60 mm: avail 55 mm, rows 18 mm high, row 0's baseline 9 + 5 mm below the top.
  ASSERT_EQ(w.m_rowOrigin[0].x, 5);
  ASSERT_EQ(w.m_rowOrigin[0].y, -14);
  ASSERT_EQ(w.m_rowOrigin[3].y, -14);
  const int baseline = 140;
  int firstBlue = -1;
  for (int x = 0; x < img.width() && firstBlue < 0; ++x)
    if (Is(img, x, baseline, qRgb(0, 0, 255))) firstBlue = x;
  EXPECT_EQ(firstBlue, 200);  // 5 mm origin + 15 mm
  // The first time-vector dot: 20 mm right of the origin, 2 mm below the baseline, radius 0.3 mm.
  int firstRed = -1, redRow = -1;
  for (int x = 0; x < img.width() && firstRed < 0; ++x)
    for (int y = 100; y < 200; ++y)
      if (Is(img, x, y, qRgb(255, 0, 0))) {
        firstRed = x, redRow = y;
        break;
      }
  EXPECT_NEAR(firstRed, 250 - 3, 1);
  EXPECT_NEAR(redRow, baseline + 20, 3);
}

// Black label pixels left of the pulses (six rows) or right of their second step (three rows),
// per row, and the label texts drawn there.
TEST(VcgWave, ChannelLabelsOfBothLayouts) {
  FlatBeat beat;
  struct Case {
    bool threeRows;
    int rows;
    bool left;
  } cases[] = {{true, 3, false}, {false, 6, true}};
  for (const Case& c : cases) {
    CWndComplexWave w;
    w.SetData(&beat.signal);
    w.m_bThreeRows = c.threeRows;
    w.m_bTimeVectors = false;
    const QImage img = WaveDrawn(w, 800, 1200);
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    artefact::SavePng(img, QString(QUENTA_ARTEFACTS_DIR) + QString("/wave-labels-%1rows.png").arg(c.rows));
    for (int k = 0; k < 6; ++k) {
      const int y0 = -w.m_rowOrigin[k].y * 10;
      int leftInk = 0, rightInk = 0;
      for (int y = y0 - 100; y < y0; ++y) {
        for (int x = 2; x < 45; ++x) leftInk += Is(img, x, y, 0);
        for (int x = 153; x < 300; ++x) rightInk += Is(img, x, y, 0);
      }
      if (k < c.rows) {
        EXPECT_EQ(leftInk > 0, c.left) << c.rows << " rows, row " << k;
        EXPECT_EQ(rightInk > 0, !c.left) << c.rows << " rows, row " << k;
      }
    }

    // The texts themselves, drawn at 10 pixels per mm: each row's own label, in row order, on
    // the row between its pulse's top and its baseline, left of the pulse (six rows, centred on
    // the left margin and the pulse's first step) or right of its second step (three rows).
    RecordingPaintDevice page(800, 1200, 254);
    {
      DeviceContext dc(&page);
      w.Draw(dc);
    }
    const QStringList all = {"X", "Y", "mZ", "F", "H", "RS"};
    std::vector<RecordedOp> labels;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
      if (all.contains(op.text)) labels.push_back(op);
    ASSERT_EQ(static_cast<int>(labels.size()), c.rows);
    for (int k = 0; k < c.rows; ++k) {
      SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << k);
      const RecordedOp& label = labels[k];
      EXPECT_EQ(label.text, all[k]);
      const int x0 = w.m_rowOrigin[k].x * 10, step = w.m_nCalStep * 10;
      const int baseline = -w.m_rowOrigin[k].y * 10, top = baseline - w.m_nCalHeight * 10;
      const double width = QFontMetricsF(label.font, &page).horizontalAdvance(label.text);
      EXPECT_GT(label.at.y(), top);
      EXPECT_LE(label.at.y(), baseline + 1);
      if (c.left) {
        EXPECT_LT(label.at.x() + width, x0 + 0.8 * step + 1);
        EXPECT_NEAR(label.at.x() + width / 2, (x0 + 0.8 * step) / 2, 2);
      } else {
        EXPECT_GE(label.at.x(), x0 + 2 * step);
        EXPECT_LT(label.at.x(), x0 + 2 * step + 10);
      }
    }
  }
}

TEST(VcgWave, HitToleranceFollowsScaleAndSpeed) {
  FlatBeat beat;
  CWndComplexWave w;
  w.SetData(&beat.signal);
  struct Case {
    double speed, pxPerMm;
    int tolerance;
  } cases[] = {{50, 3.78, 3}, {25, 3.78, 6}, {50, 10, 1}, {12.5, 3.78, 11}};
  for (const Case& c : cases) {
    w.m_dPaperSpeed = c.speed;
    EXPECT_EQ(w.HitTolerance(c.pxPerMm), c.tolerance) << c.speed << " " << c.pxPerMm;
  }
}

// Drags through the window system (press, moves, release as a user makes them).
class VcgWaveDrag : public ::testing::Test {
protected:
  void SetUp() override {
    w.SetData(&beat.signal);
    w.SetMessageHandler(messages.Handler());
    w.resize(400, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int mm = static_cast<int>(std::lround(w.width() * 25.4 / w.logicalDpiX()));
    px = double(w.width()) / mm;
  }
  // The pixel nearest to sample s of the laid-out strip (20 mm origin, 0.05 mm per sample).
  QPoint At(int s) const { return QPoint(static_cast<int>(std::lround((20 + s * 0.05) * px)), 100); }
  FlatBeat beat;
  CWndComplexWave w;
  Messages messages;
  double px = 1;
};

TEST_F(VcgWaveDrag, Q1StaysRightOfP2AndEachMoveSendsOneMessage) {
  QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, At(300));
  ASSERT_EQ(w.m_nDragFiducial, 2);
  EXPECT_EQ(w.cursor().shape(), Qt::BitmapCursor);  // the plug-in's drag cursor
  QTest::mouseMove(&w, At(250));
  QTest::mouseMove(&w, At(50));
  ASSERT_EQ(messages.got.size(), 2u);
  for (const auto& m : messages.got) {
    EXPECT_EQ(m.message, WM_VCG_FIDUCIAL_MOVED);
    EXPECT_EQ(m.wParam, reinterpret_cast<uintptr_t>(&beat.signal));
  }
  EXPECT_EQ(beat.signal.m_nFiducials[kVcgQrsOnset], 180);
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, At(50));
  EXPECT_EQ(w.m_nDragFiducial, -1);
}

TEST_F(VcgWaveDrag, T2PastTheEndStopsAtTheFramesAndReleaseOutsideEndsTheDrag) {
  QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, At(700));
  ASSERT_EQ(w.m_nDragFiducial, 5);
  QTest::mouseMove(&w, QPoint(w.width() + 200, 100));
  EXPECT_EQ(beat.signal.m_nFiducials[kVcgTOffset], 1000);
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(w.width() + 200, 100));
  EXPECT_EQ(w.m_nDragFiducial, -1);
  // Moves without the button move nothing any more.
  const std::size_t sent = messages.got.size();
  QTest::mouseMove(&w, At(650));
  EXPECT_EQ(messages.got.size(), sent);
  EXPECT_EQ(beat.signal.m_nFiducials[kVcgTOffset], 1000);
}

// The user picks "20 mm/mV" from the gain button's menu, then "12.5 mm/s" from the speed one.
TEST_F(VcgWaveDrag, TwentyMmPerMvFromTheMenuGivesATwentyMmPulseAndTellsTheParent) {
  w.repaint();
  auto* gain = w.findChild<QPushButton*>("gainButton");
  auto* speed = w.findChild<QPushButton*>("speedButton");
  ASSERT_TRUE(gain && speed);
  EXPECT_EQ(gain->geometry(), QRect(21, w.height() - 20, 20, 20));
  QString pick;
  std::vector<QString> shown;
  SetMenuHook([&](const KitMenu& menu, const QPoint&) {
    for (const MenuItem& item : menu.Items()) {
      shown.push_back(item.text);
      if (item.text == pick) return item.id;
    }
    return 0;
  });
  pick = "20 mm/mV";
  QTest::mouseClick(gain, Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<QString>{"5 mm/mV", "10 mm/mV", "20 mm/mV"}));
  ASSERT_EQ(messages.got.size(), 1u);
  EXPECT_EQ(messages.got[0].message, WM_VCG_GAIN_CHANGED);
  EXPECT_EQ(messages.got[0].wParam, reinterpret_cast<uintptr_t>(&w));
  EXPECT_EQ(w.m_dGain, 20.0);
  // The pulse's rising edge is the black run in the column 10 mm from the left.
  const QImage img = WaveDrawn(w, 800, 900);
  int run = 0, best = 0;
  for (int y = 1; y < img.height() - 1; ++y) {
    run = Is(img, 100, y, 0) ? run + 1 : 0;
    best = std::max(best, run);
  }
  EXPECT_NEAR(best, 200, 2);
  pick = "12.5 mm/s";
  QTest::mouseClick(speed, Qt::LeftButton);
  SetMenuHook({});
  EXPECT_EQ(w.m_dPaperSpeed, 12.5);
  ASSERT_EQ(messages.got.size(), 2u);
  EXPECT_EQ(messages.got[1].message, WM_VCG_SPEED_CHANGED);
}

// The amplitudes are in mV of the record's own scale.
TEST(VcgWave, RxTextAtTheRecordsUnitsPerMv) {
  struct Case {
    int r, s;
    uint32_t unitsPerMv;
  } cases[] = {{1200, 300, 1000}, {2400, 600, 2000}, {1200, 300, 0}};
  for (const Case& c : cases) {
    std::vector<int16_t> x(1000, 0), y(1000, 0), z(1000, 0);
    for (int i = 310; i < 390; ++i) {
      x[i] = static_cast<int16_t>(c.r * std::sin((i - 310) * 3.14159265 / 80));
      z[i] = static_cast<int16_t>(-c.s * std::sin((i - 310) * 3.14159265 / 80));
    }
    x[350] = static_cast<int16_t>(c.r), z[350] = static_cast<int16_t>(-c.s);
    CVecEcgSignal s;
    ASSERT_TRUE(LoadVcgChannels(s, x, y, z, kWaveFiducials));
    s.GetRecord()->countsPerMillivolt = c.unitsPerMv;
    CWndComplexWave w;
    w.SetData(&s);
    EXPECT_EQ(w.GetRxText(), "Rx/Rx+Sz: 1.20/1.50mV") << c.unitsPerMv;
  }
  // Below 100 Hz the baseline is the sample at the QRS onset itself.
  std::vector<int16_t> x(1000, 0), zero(1000, 0);
  x[300] = 100;
  x[350] = 1300;
  CVecEcgSignal slow;
  ASSERT_TRUE(LoadVcgChannels(slow, x, zero, zero, kWaveFiducials));
  slow.m_nSampleRate = 50;
  EXPECT_NEAR(GetRx(&slow), 1.2f, 1e-6f);
  CWndComplexWave empty;
  EXPECT_EQ(empty.GetRxText(), "Rx/Rx+Sz: 0.00/0.00mV");
}

TEST(VcgWave, WithoutDataNothingIsDrawn) {
  CWndComplexWave w;
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::gray);
  {
    DeviceContext dc(&img);
    w.SetDrawRect(RECT{0, 0, 20000, 20000});
    w.Draw(dc);
  }
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(img.pixel(x, y), QColor(Qt::gray).rgb());
}

// PTB s0010_re as the dialog shows it: the strip of the three leads with the time vectors, the
// caption of speed and gain, kept as a picture.
TEST(VcgWave, RealRecordStrip) {
  CVecEcgSignal signal;
  ASSERT_TRUE(LoadPtbAsPackedEcg(signal)) << "PTB s0010_re with Frank leads";
  CWndComplexWave w;
  w.SetData(&signal);
  LogFont font;
  font.Height = 50;
  font.Face = "Times New Roman";
  w.SetLabelFont(font);
  w.SetCornerText(0, w.GetSpeedText() + "\n" + w.GetGainText() + "\n" + w.GetRxText());
  const QImage img = WaveDrawn(w, 1000, 900);
  QDir().mkpath(QUENTA_ARTEFACTS_DIR);
  artefact::SavePng(img, QString(QUENTA_ARTEFACTS_DIR) + "/wave-s0010.png");
  for (int k = 0; k < 3; ++k) {
    const int y0 = -w.m_rowOrigin[k].y * 10;
    int blue = 0, red = 0;
    for (int y = std::max(0, y0 - 140); y < std::min(img.height(), y0 + 140); ++y)
      for (int x = 200; x < img.width(); ++x) {
        blue += Is(img, x, y, qRgb(0, 0, 255));
        red += Is(img, x, y, qRgb(255, 0, 0));
      }
    EXPECT_GT(blue, 400) << "row " << k;
    EXPECT_GT(red, 100) << "row " << k;
  }
  EXPECT_GT(GetRx(&signal), 0.1f);
}

// P onset at 3 and T offset at the last sample: the baseline and the drawn fiducials stay inside.
TEST(VcgWave, FiducialsAtTheChannelEnds) {
  const std::vector<int16_t> ramp = [] {
    std::vector<int16_t> v(1000);
    for (int i = 0; i < 1000; ++i) v[i] = static_cast<int16_t>(i);
    return v;
  }();
  const int32_t f[6] = {3, 10, 0, 1000, 990, 1000};
  CVecEcgSignal s;
  ASSERT_TRUE(LoadVcgChannels(s, ramp, ramp, ramp, f));
  CWndComplexWave w;
  w.SetData(&s);
  EXPECT_GT(Of3(WaveDrawn(w)), 0);
  EXPECT_NEAR(GetRx(&s), 0.999f, 1e-4f);
}
