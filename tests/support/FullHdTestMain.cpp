// The main() of the window tests whose windows lay themselves out by the screen size: one kit
// application object for the whole run on an offscreen screen of 1920 x 1080 pixels at 96 dpi, or
// on the X server QT_QPA_PLATFORM=xcb names.
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

int main(int argc, char** argv) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("fullhd-screen-" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,)"
                        << R"( "screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  // A real X server (scripts/under-window-manager.sh, whose virtual screen is 1920 x 1080) stays.
  if (qgetenv("QT_QPA_PLATFORM") != "xcb")
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config.string()));
  testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    platform::ui::KitApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::filesystem::remove(config);
  return result;
}
