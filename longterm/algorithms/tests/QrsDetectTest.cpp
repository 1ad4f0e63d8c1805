// The Holter QRS detector on synthetic signals.
#include <VelmoraZip/QrsDetect.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(QrsDetect, Placeholder)
{
    SQrsDetParam p;
    int s[2] = {0, 0};
    const SQrsDetResult r = QrsdetHolter(s, &p, 1);
    EXPECT_EQ(r.rPosition, 0);
}

} // namespace
