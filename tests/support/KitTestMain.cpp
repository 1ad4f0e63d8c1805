// The main() of the window tests: one kit application object for the whole run, built before
// any test runs; the windows are shown offscreen unless QT_QPA_PLATFORM says otherwise.
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  testing::InitGoogleTest(&argc, argv);
  platform::ui::KitApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
