// The text control's drawing, recorded: alignment codes, the required mark and the room it
// takes, the opaque text colour, word wrapping and the 1024-character cut; and the control
// itself offscreen.
#include <PluginFrame/MyStatic.h>

#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 96;
// The far edges are computed as left plus width and top plus height, here 210 and 70.
// QRect::right() and bottom() would give one less.
const QRect kArea(10, 10, 200, 60);

// Sized in pixels and bound to the device, so the metrics the tests compute agree with those used
// when drawing to it.
QFont TestFont(const QPaintDevice* device) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(20);
  return QFont(font, device);
}

// Draws into the recording device with the test font.
void DrawRecorded(RecordingPaintDevice& device, const QString& text, bool mark, int code,
                  const QColor& color = Qt::black) {
  QPainter painter(&device);
  painter.setFont(TestFont(&device));
  CMyStatic::Draw(painter, kArea, text, mark, code, color);
}

// Separates the required mark from the text by content: a run that is exactly "*" counts as a
// mark. The texts under test must therefore not produce such a run themselves.
std::vector<RecordedOp> TextRuns(const RecordingPaintDevice& device, bool marks) {
  std::vector<RecordedOp> runs;
  for (const RecordedOp& op : device.OfKind(RecordedOp::Text)) {
    // Comparing the two bools keeps the stars when marks is true and everything else when it is
    // false.
    if ((op.text == QStringLiteral("*")) == marks) runs.push_back(op);
  }
  return runs;
}

TEST(MyStatic, AlignmentCodesPlaceTheTextInItsRectangle) {
  RecordingPaintDevice device(400, 100, kDpi);
  const QFontMetricsF metrics(TestFont(&device), &device);
  const QString text = QStringLiteral("Name");
  const double width = metrics.horizontalAdvance(text);
  const double left = kArea.left(), right = kArea.left() + kArea.width();
  const double top = kArea.top(), bottom = kArea.top() + kArea.height();
  const double centreX = left + (kArea.width() - width) / 2;
  // Centres the line's height in the area, then goes down by the ascent, because recorded
  // positions are baselines and not tops.
  const double centreY = top + (kArea.height() - metrics.height()) / 2 + metrics.ascent();
  struct Case {
    int code;
    double x;         // start of the run
    double baseline;  // its baseline
  };
  // The low two bits choose left, centre or right, and the next two choose top, centre or bottom.
  // So 5 is 4 + 1, centred both ways, and 10 is 8 + 2, bottom right. The values 3 and 12 have no
  // meaning of their own and fall back to left and top.
  const Case cases[] = {
      {0, left, top + metrics.ascent()},
      {1, centreX, top + metrics.ascent()},
      {2, right - width, top + metrics.ascent()},
      {3, left, top + metrics.ascent()},  // no such horizontal code: near
      {4, left, centreY},                 // the patient lines' code: left, vertically centred
      {5, centreX, centreY},
      {8, left, bottom - metrics.descent()},
      {10, right - width, bottom - metrics.descent()},
      {12, left, top + metrics.ascent()},  // no such vertical code: near
  };
  for (const Case& c : cases) {
    device.Clear();
    DrawRecorded(device, text, false, c.code);
    const auto runs = TextRuns(device, false);
    ASSERT_EQ(runs.size(), 1u) << c.code;
    EXPECT_EQ(runs[0].text, text);
    EXPECT_NEAR(runs[0].at.x(), c.x, 1.0) << c.code;
    EXPECT_NEAR(runs[0].at.y(), c.baseline, 1.0) << c.code;
    EXPECT_TRUE(TextRuns(device, true).empty()) << c.code;
  }
}

TEST(MyStatic, RequiredMarkIsRedAtTheTopRightAndTheTextEndsOnePixelLeftOfIt) {
  RecordingPaintDevice device(400, 100, kDpi);
  const QFontMetricsF metrics(TestFont(&device), &device);
  // The room kept for the mark is a whole number of pixels. A star 7.8 wide would count as 8, and
  // the text would end at 210 - 8 - 1 = 201.
  const double starWidth = std::ceil(metrics.horizontalAdvance(QStringLiteral("*")));
  const QString text = QStringLiteral("Name");
  const double right = kArea.left() + kArea.width();
  // The right-aligned codes at the top, centre and bottom. Only right alignment shows the text's
  // end moving, and the mark has to stay at the top in each of them.
  for (const int code : {2, 6, 10}) {
    device.Clear();
    // A half-transparent colour is drawn opaque.
    DrawRecorded(device, text, true, code, QColor(0, 0, 128, 100));
    const auto marks = TextRuns(device, true);
    ASSERT_EQ(marks.size(), 1u) << code;
    EXPECT_EQ(marks[0].pen.color(), QColor(255, 0, 0));
    EXPECT_NEAR(marks[0].at.x() + metrics.horizontalAdvance(QStringLiteral("*")), right, 1.0);
    EXPECT_NEAR(marks[0].at.y(), kArea.top() + metrics.ascent(), 1.0);
    const auto runs = TextRuns(device, false);
    ASSERT_EQ(runs.size(), 1u) << code;
    // QColor equality includes alpha, so this fails if the 100 from the call is carried into the
    // pen.
    EXPECT_EQ(runs[0].pen.color(), QColor(0, 0, 128));
    // The mark is drawn before the text.
    EXPECT_EQ(device.Ops().front().text, QStringLiteral("*"));
    EXPECT_NEAR(runs[0].at.x() + metrics.horizontalAdvance(text), right - starWidth - 1, 1.0) << code;
  }
}

TEST(MyStatic, LongTextsWrapAtWordsAndStopAt1024Characters) {
  // Tall enough for many wrapped lines; the area itself is only 60 high, and text running below it
  // is still expected in the record.
  RecordingPaintDevice device(400, 4000, kDpi);
  DrawRecorded(device, QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"), false, 0);
  const auto runs = TextRuns(device, false);
  ASSERT_GT(runs.size(), 1u);
  QStringList words;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Splitting at spaces makes the comparison independent of whether a run keeps the space at its
    // line break.
    words += runs[i].text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (i > 0) {
      EXPECT_GT(runs[i].at.y(), runs[i - 1].at.y());
    }
  }
  EXPECT_EQ(words.join(QLatin1Char(' ')), QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));

  device.Clear();
  // 1400 characters without a break, in two letters, so the count of each shows where the text was
  // cut.
  DrawRecorded(device, QString(700, QLatin1Char('a')) + QString(700, QLatin1Char('b')), false, 0);
  QString drawn;
  for (const RecordedOp& op : TextRuns(device, false)) drawn += op.text;
  EXPECT_EQ(drawn.count(QLatin1Char('a')), 700);
  // With the limit of 1024 the 700 a's all survive and 324 b's follow. The runs are joined first,
  // so the number of lines they are spread over does not matter.
  EXPECT_EQ(drawn.count(QLatin1Char('b')), CMyStatic::kMaxText - 700);
}

TEST(MyStatic, TheControlShowsItsTextOffscreen) {
  QWidget dialog;
  dialog.resize(420, 60);
  // Owned by the dialog. Code 4 is left-aligned and vertically centred, so the text starts far
  // from the mark.
  auto* line = new CMyStatic(true, 4, &dialog);
  line->setGeometry(10, 10, 400, 30);
  line->setText(QStringLiteral("病历号:0010     姓名:Patient A     性别:男     年龄:61Y"));
  dialog.show();
  EXPECT_TRUE(line->RequiredMark());
  EXPECT_EQ(line->Alignment(), 4);
  const QImage image = dialog.grab().toImage();
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  artefact::SavePng(image, (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/patient-line.png")));
  // The mark's red at the control's right end (its edges are smoothed), and nowhere else.
  auto redIn = [&image](int left, int right) {
    // The right bound is exclusive, so the two ranges checked below meet at 380 without
    // overlapping. Image pixels are used as widget coordinates, which holds at a device pixel
    // ratio of 1.
    for (int x = left; x < right; ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        // Asks for strong red with little green and blue, so white ground and grey text edges do
        // not count.
        if (c.red() > 200 && c.green() < 100 && c.blue() < 100) return true;
      }
    }
    return false;
  };
  // The control covers x 10 to 410, so its last 30 pixels must hold the mark.
  EXPECT_TRUE(redIn(380, 410));
  EXPECT_FALSE(redIn(0, 380));
}

}  // namespace
