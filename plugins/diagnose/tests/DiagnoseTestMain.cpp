// The dialog covers the work area and lays itself out by the screen size: these tests run on an
// offscreen screen of 1920 x 1080 pixels.
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

int main(int argc, char** argv) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("diagnose-screen-" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,)"
                        << R"( "screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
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
