#include "TestSupport.h"

#include <platform/Process.h>

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace platform
