// What the plug-in dialog tests share: running the PDF and barcode tools, writing a settings
// file, finding a shown dialog among the top-level windows, and clicking a control by its id
// with a real mouse event. Header only; the including test links Qt Widgets, Qt Test and the kit.
#pragma once

#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace plugintest {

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

}  // namespace plugintest
