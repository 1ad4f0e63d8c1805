// The independent reference of the ABP statistics for the review tests: the per-reading changes,
// the twelve period records, the standard-deviation records, the summary and the rate-pressure
// products, computed by the numpy script abp_reference.py from their definitions (no code of the
// data manager), so that a test can compare what a page, a dialog or a printed page shows with
// what it should show.
//
// As the system decided: the regression runs in double precision, and a ratio of no value or
// whose divisor is 0 (a day range or a day mean of 0, a constant SYS) is "no value" (-32768).
#pragma once

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <HolterBase/EnvSettings.h>

#include <cstdint>
#include <vector>

namespace abpref {

struct AbpRefInput {
    std::vector<SAbpBpInfo> readings;
    int32_t startSecondOfDay = 0;  // the recording start's time of day
    int32_t lengthSeconds = 0;     // the recording length
    SAbpAnalysisArgu ana;
    SAbpSystemSetting sys;
};

struct AbpRefResult {
    std::vector<SAbpBpInfo> readings;  // with sysChange, diaChange, minutesSincePrevious and rpp
    SAbpStatistics stats[12] = {};     // (period - 1) * 4 + (param - 1)
    std::vector<SAbpStdDeviation> deviations;  // day, night, all day
    SAbpSummaryResult summary = {};    // scoopType 0
    const SAbpStatistics& Stat(int period, int param) const { return stats[(period - 1) * 4 + (param - 1)]; }
};

AbpRefResult AbpReferenceStatistics(const AbpRefInput& in);

// The input of the open case: the data manager's readings, the recording start and length of the
// case in CPatientManager and the current ABP settings of CEnvSingleton.
AbpRefInput AbpReferenceInputOfOpenCase();

// Night test of a reading by the settings' day and night starts.
bool AbpRefNight(const AbpRefInput& in, const SAbpBpInfo& r);

}  // namespace abpref
