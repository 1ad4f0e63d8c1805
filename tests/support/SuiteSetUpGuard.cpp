// Linked into every test program (cmake/Quenta.cmake). When a test suite's set-up fails,
// GoogleTest does not run the suite's tests and reports them skipped, and ctest, which takes
// "[  SKIPPED ]" in a test's output as a skip, would then count the failure as a skip. This
// listener ends such a test's program as failed before the skip is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SuiteSetUpGuard : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override
    {
        const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
        if (suite == nullptr || !suite->ad_hoc_test_result().Failed())
            return;
        std::printf("[  FAILED  ] %s.%s: the set-up of its test suite failed (see above)\n", test.test_suite_name(),
                    test.name());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

// Installed before main: every test program's main runs its tests through this one registry.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpGuard);
    return true;
}();

}  // namespace
