// What the plug-in dialog tests share: running the PDF and barcode tools, writing a settings
// file, finding a shown dialog among the top-level windows, and clicking a control by its id
// with a real mouse event. Header only; the including test links Qt Widgets, Qt Test and the kit.
#pragma once

#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace plugintest {

// What a picture shows at `at` is `expected`, each channel within `tolerance`.
inline ::testing::AssertionResult ColourAt(const QImage& picture, QPoint at, QColor expected, int tolerance = 0) {
  if (!picture.rect().contains(at)) return ::testing::AssertionFailure() << "outside the picture";
  const QColor c = picture.pixelColor(at);
  if (std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
      std::abs(c.blue() - expected.blue()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << at.x() << ", " << at.y() << ") shows " << c.red() << "," << c.green()
                                       << "," << c.blue() << ", not " << expected.red() << "," << expected.green()
                                       << "," << expected.blue();
}

// Runs `program` to its end (at most two minutes) and returns what it wrote to its output.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The shown top-level dialog of that object name, or null.
inline QDialog* FindDialog(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

template <class T = QWidget>
T* Control(QWidget* root, int id) {
  return platform::ui::FindChildById<T>(root, id);
}

// A left click on the button `id` of `d` (a check box takes clicks on its box and caption only).
inline void Press(QWidget* d, int id) {
  auto* button = Control<QAbstractButton>(d, id);
  ASSERT_NE(button, nullptr) << id;
  const QPoint at = qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2)
                                                      : QPoint(button->width() / 2, button->height() / 2);
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// In the shown diagnosis dialog (VelmoraDiagnose): types `text` at the end of the conclusion as a
// user does (Return in the text makes a new line), saves it when `save`, and ends the dialog with
// its end button (an unsaved edit then asks whether to keep it; the box hook answers).
inline void AppendToConclusion(const QString& text, bool save) {
  QDialog* diagnose = FindDialog("VelmoraDiagnose");
  ASSERT_NE(diagnose, nullptr);
  auto* conclusion = Control<QPlainTextEdit>(diagnose, 1008);
  ASSERT_NE(conclusion, nullptr);
  QTest::mouseClick(conclusion->viewport(), Qt::LeftButton);
  conclusion->moveCursor(QTextCursor::End);
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype k = 0; k < lines.size(); ++k) {
    if (k > 0) QTest::keyClick(conclusion, Qt::Key_Return);
    QTest::keyClicks(conclusion, lines[k]);
  }
  if (save) Press(diagnose, 1038);
  Press(diagnose, 1039);
}

}  // namespace plugintest
