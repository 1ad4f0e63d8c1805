// The kit's tests need one application object for the whole run; it is built here before
// any test runs (the tests run offscreen).
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  testing::InitGoogleTest(&argc, argv);
  platform::ui::KitApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
