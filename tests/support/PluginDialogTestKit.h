// What the plug-in dialog tests share: the dialog shown among the top-level windows, a control
// by id, an outside tool's output, a scratch folder, finished print frames let go, and the print
// button pressed with its print dialog accepted as a user would.
#pragma once

#include <platform/ui/Layout.h>

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace plugintest {

// The visible top-level dialog named `name`, or null.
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

// The standard output of `program` run with `arguments`.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A folder of this test process under the temporary folder.
inline std::filesystem::path TestFolder(const std::string& prefix) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Lets a finished print job's frame go.
inline void SettleDeletes() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The print button `button` of `dialog`, its print dialog accepted as a user would.
inline void PrintAtOnce(QWidget* dialog, int button) {
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* print = qobject_cast<QPrintDialog*>(w); print && print->isVisible()) print->accept();
    }
  });
  accept.start(20);
  QTest::mouseClick(Control<QWidget>(dialog, button), Qt::LeftButton);
  accept.stop();
  SettleDeletes();
}

}  // namespace plugintest
