#include "TestSupport.h"

#include <platform/Process.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(Process, SpawnsWithArgumentsAndNoShell)
{
    test::ScratchFolder folder;
    const auto out = folder / "out.txt";
    // The arguments reach the program unchanged: no shell splits or expands them.
    const std::string tricky = "a b; echo $HOME > injected";
    const int pid = SpawnDetached("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out.string()});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 5000 && test::ReadBytes(out) != tricky; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(test::ReadBytes(out), tricky);
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
}

TEST(Process, MissingProgramFails)
{
    EXPECT_EQ(SpawnDetached("/no/such/program", {}), -1);
    EXPECT_EQ(SpawnDetached("no-such-program-on-path-x9", {}), -1);
    EXPECT_EQ(SpawnDetached("", {}), -1);
}

TEST(Process, DesktopOpenerHookReplacesTheHandlerUntilRemoved)
{
    std::vector<std::filesystem::path> opened;
    const DesktopOpener previous = SetDesktopOpener([&](const std::filesystem::path& target) {
        opened.push_back(target);
        return false;
    });
    EXPECT_FALSE(previous);
    // The hook's answer is the result, and it sees the target unchanged.
    EXPECT_FALSE(OpenWithDesktop("/tmp/report.odt"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::filesystem::path("/tmp/report.odt"));
    const DesktopOpener mine = SetDesktopOpener({});
    EXPECT_TRUE(mine);
    // Without the hook an empty target still starts nothing.
    EXPECT_FALSE(OpenWithDesktop(""));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace platform
