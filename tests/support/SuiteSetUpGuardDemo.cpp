// A test program for the suite set-up guard's own check (suite-setup-guard-check.sh): one suite
// whose set-up fails, one test that skips itself and one that passes.
#include <gtest/gtest.h>

namespace {

class BrokenSetUp : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(false) << "the suite's set-up fails"; }
};

TEST_F(BrokenSetUp, IsNotRun) {}

TEST(GuardDemo, SkipsItself)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(GuardDemo, Passes) {}

}  // namespace
