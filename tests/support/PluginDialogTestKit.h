// What the plug-in dialog tests share beyond PluginDialogTools.h (the dialog shown among the
// top-level windows, a control by id, an outside tool's output): a scratch folder, finished print
// frames let go, and the print button pressed with its print dialog accepted as a user would.
#pragma once

#include <PluginDialogTools.h>

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace plugintest {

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
