// The stored records as bytes, and the manager's records after ReleaseData.
#include "AbpCaseFixture.h"

#include <cstring>

using namespace abptest;

namespace {

// Checks records byte by byte on the shared case fixture: where a computed product lies inside a
// stored reading, and that releasing the manager leaves its lists empty and its fixed-size records
// all zero.
class AbpRecords : public AbpCase {};

TEST_F(AbpRecords, RatePressureProductIsOne32BitValueAtByte12)
{
    // 180 x 200 is 36000, above the signed 16-bit limit of 32767, so a product kept in a short
    // would fail the checks below.
    SAbpBpInfo reading = Reading(0, 0, 180, 90, 120, 200);
    reading.pulsePressure = 90;
    UseReadings({reading});
    ASSERT_EQ(Mgr().ReCalcAll(), 0);
    const SAbpBpInfo r = Mgr().GetAbpBpInfo().at(0);
    EXPECT_EQ(r.rpp, 36000);
    unsigned char bytes[sizeof r];
    std::memcpy(bytes, &r, sizeof r);
    EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24, 36000);
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 90) << "pulsePressure follows";
}

TEST_F(AbpRecords, ReleasedManagerIsEmptyWithTwelveZeroRecords)
{
    UseReadings({Reading(0, 0, 120), Reading(0, 30, 130)});
    ASSERT_EQ(Mgr().ReCalcAll(), 0);
    Mgr().ReleaseData();
    EXPECT_TRUE(Mgr().GetAbpBpInfo().empty());
    EXPECT_TRUE(Mgr().GetAbpStdDeviation().empty());
    int count = 0;
    const SAbpStatistics* st = Mgr().GetAbpStatistics(count);
    EXPECT_EQ(count, 12);
    // Comparing the raw bytes covers padding as well as the fields.
    const std::string zeros(sizeof(SAbpStatistics) * 12, '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(st), zeros.size()), zeros);
    SAbpStatistics copy[12];
    // Reset, so that the 12 below has to come from this overload.
    count = 0;
    Mgr().GetAbpStatistics(copy, count);
    EXPECT_EQ(count, 12);
    const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s), sizeof s), std::string(sizeof s, '\0'));
}

}  // namespace
