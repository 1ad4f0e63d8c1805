// What the road tests of the older module window's own pages share beside the suite's fixture
// (ClassicEntryRoadFixture.h): the road's restart that also checks the result file is left as it
// was.
#pragma once

#include "ClassicCardRoad.h"
#include "ClassicEntryRoadFixture.h"
#include <FileBytes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Starts this program again with `variable` naming `state` and runs the suite `suite` there; the
// new process passes its one test and leaves the result file `rst` as it was.
inline void RunAfterRestart(const char* variable, const std::filesystem::path& state, const std::string& suite,
                            const std::string& rst)
{
    const std::string before = quentatest::FileBytes(rst);
    classicentrytest::ExpectRestartPasses(state, state.string() + ".log", variable, suite + ".*");
    EXPECT_TRUE(quentatest::FileBytes(rst) == before) << "a reading changes no result file";
}
