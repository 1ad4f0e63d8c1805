// The records of an ambulatory blood-pressure (ABP) case: one reading, the statistics of one
// parameter over one period, the summary of the recording and one standard-deviation record.
// They are copied byte for byte into the ABP result file, so every field has a fixed width and
// offset, and the bytes the layouts leave unused are explicit fields that stay zero.
//
// -32768 (0x8000) stands for "no value" in every integer field, -32768.0 in every float and
// double field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the ABP records are stored as they lie in memory");

inline constexpr int16_t kAbpNoValue = -32768;
inline constexpr float kAbpNoValueF = -32768.0f;
inline constexpr double kAbpNoValueD = -32768.0;

// Recorder result codes of a reading (`status`).
inline constexpr int16_t kAbpStatusOk = 0;
inline constexpr int16_t kAbpStatusManual = 16;  // a manual measurement, successful

// Exclusion marks of a reading (`exclusion`).
inline constexpr int16_t kAbpExcludeNone = 0;
inline constexpr int16_t kAbpExcludeDeleted = 2;      // deleted for good: shown, never counted
inline constexpr int16_t kAbpExcludePressure = 112;
inline constexpr int16_t kAbpExcludeRate = 128;
inline constexpr int16_t kAbpExcludeBoth = 240;

// One reading (40 bytes).
struct SAbpBpInfo {
    int16_t hour = 0;       // whole hours since the recording start
    int16_t minute = 0;     // minutes added to hour
    int16_t sys = 0;        // mmHg
    int16_t dia = 0;
    int16_t map = 0;
    int16_t heartRate = 0;  // beats per minute
    int32_t rpp = 0;        // rate-pressure product sys x heartRate
    int16_t pulsePressure = 0;
    int16_t status = 0;     // recorder result code: 0 ok, 16 manual, others failed
    int16_t printMark = 0;  // non-zero: the wave is printed in the wave report
    int16_t reserved = 0;
    int16_t sysChange = 0;  // |sys - sys of the previous pressure-usable reading|
    int16_t diaChange = 0;
    int16_t minutesSincePrevious = 0;  // -1 on the first pressure-usable reading
    int16_t pressureBase = 0;          // base of the recorder's pressure bytes
    int16_t sysIndex = 0;              // positions in the reading's wave samples
    int16_t diaIndex = 0;
    int16_t mapIndex = 0;
    int16_t exclusion = 0;  // 0, 112 pressures, 128 heart rate, 240 both, 2 deleted
};
static_assert(sizeof(SAbpBpInfo) == 40, "SAbpBpInfo is a stored layout");
static_assert(offsetof(SAbpBpInfo, rpp) == 12);
static_assert(offsetof(SAbpBpInfo, pulsePressure) == 16);
static_assert(offsetof(SAbpBpInfo, exclusion) == 38);

// Whether a reading is successful (status 0, or 16 for a manual measurement).
inline bool AbpReadingSuccessful(const SAbpBpInfo& r)
{
    return r.status == kAbpStatusOk || r.status == kAbpStatusManual;
}
// The pressures of a reading count: a successful reading whose pressures are not excluded.
inline bool AbpPressureUsable(const SAbpBpInfo& r)
{
    return AbpReadingSuccessful(r) && (r.exclusion == kAbpExcludeNone || r.exclusion == kAbpExcludeRate);
}
// The heart rate of a reading counts: a successful reading whose rate is not excluded.
inline bool AbpRateUsable(const SAbpBpInfo& r)
{
    return AbpReadingSuccessful(r) && (r.exclusion == kAbpExcludeNone || r.exclusion == kAbpExcludePressure);
}
// The whole reading counts: a successful reading with nothing excluded.
inline bool AbpReadingWhollyUsable(const SAbpBpInfo& r)
{
    return AbpReadingSuccessful(r) && r.exclusion == kAbpExcludeNone;
}
// A reading is a row of the printed measurement table: never when deleted; with only valid
// records printed, when successful and its pressures are not excluded.
inline bool AbpReadingListed(const SAbpBpInfo& r, bool validOnly)
{
    if (r.exclusion == kAbpExcludeDeleted)
        return false;
    return !validOnly ||
           (AbpReadingSuccessful(r) && r.exclusion != kAbpExcludeBoth && r.exclusion != kAbpExcludePressure);
}

// Statistics of one parameter over one period (24 bytes). The manager keeps twelve: record
// (period - 1) x 4 + (param - 1), periods 1 all day, 2 day, 3 night, params 1 SYS, 2 DIA, 3 MAP, 4 HR.
struct SAbpStatistics {
    int16_t period = 0;
    int16_t param = 0;
    int16_t mean = 0;
    int16_t max = 0;
    int16_t maxIndex = 0;
    int16_t min = 0;
    int16_t minIndex = 0;
    int16_t range = 0;   // max - min; always -32768 for HR
    float load = 0.0f;   // share at or above the upper limit; -32768 for MAP and HR
    float cv = 0.0f;     // SD / mean; -32768 for MAP and HR
};
static_assert(sizeof(SAbpStatistics) == 24, "SAbpStatistics is a stored layout");
static_assert(offsetof(SAbpStatistics, load) == 16);
static_assert(offsetof(SAbpStatistics, cv) == 20);

// Shares (0-1) of a period between the limits, at or above the upper and at or below the lower one.
struct SAbpRangeShare {
    float within = 0.0f;
    float above = 0.0f;
    float below = 0.0f;
};
static_assert(sizeof(SAbpRangeShare) == 12);

// The summary of the whole recording (168 bytes).
struct SAbpSummaryResult {
    int16_t sysOverLimitCount = 0;
    int16_t unused2 = 0;
    float sysOverLimitRatio = 0.0f;
    int16_t diaOverLimitCount = 0;
    int16_t unused10 = 0;
    float diaOverLimitRatio = 0.0f;
    int16_t sysChangeOverLimitCount = 0;
    int16_t unused18 = 0;
    float sysChangeOverLimitRatio = 0.0f;
    int16_t diaChangeOverLimitCount = 0;
    int16_t unused26 = 0;
    float diaChangeOverLimitRatio = 0.0f;
    float sysRangeRatio = 0.0f;  // night range / day range
    float diaRangeRatio = 0.0f;
    float mapRangeRatio = 0.0f;
    float sysNightFall = 0.0f;   // (day mean - night mean) / day mean
    float diaNightFall = 0.0f;
    float mapNightFall = 0.0f;
    int16_t pulsePressureAllDay = 0;
    int16_t pulsePressureDay = 0;
    int16_t pulsePressureNight = 0;
    int16_t unused62 = 0;
    int32_t sysCurveArea = 0;    // area under the hourly-mean curve, mmHg x min
    int32_t diaCurveArea = 0;
    int32_t mapCurveArea = 0;
    int16_t scoopType = 0;       // dipper class 0-3, chosen on the hourly-average page
    int16_t unused78 = 0;
    float slope = 0.0f;          // DIA = slope x SYS + intercept
    float intercept = 0.0f;
    float correlation = 0.0f;
    float successRatio = 0.0f;   // successful readings / all readings
    SAbpRangeShare rangeShares[6];  // all-day SYS, DIA; day SYS, DIA; night SYS, DIA
};
static_assert(sizeof(SAbpSummaryResult) == 168, "SAbpSummaryResult is a stored layout");
static_assert(offsetof(SAbpSummaryResult, pulsePressureAllDay) == 56);
static_assert(offsetof(SAbpSummaryResult, sysCurveArea) == 64);
static_assert(offsetof(SAbpSummaryResult, scoopType) == 76);
static_assert(offsetof(SAbpSummaryResult, slope) == 80);
static_assert(offsetof(SAbpSummaryResult, successRatio) == 92);
static_assert(offsetof(SAbpSummaryResult, rangeShares) == 96);

// Standard-deviation record types.
inline constexpr int16_t kAbpSdAllDay = 1;
inline constexpr int16_t kAbpSdDay = 2;
inline constexpr int16_t kAbpSdNight = 3;
inline constexpr int16_t kAbpSdUserRange = 4;

// One standard-deviation record (232 bytes).
struct SAbpStdDeviation {
    int16_t type = 0;     // 1 all day, 2 day, 3 night, 4 user range (the only kind deleted)
    int16_t unused2 = 0;
    int32_t start = 0;    // seconds of the day (types 2, 3) or since the recording start (1, 4)
    int32_t end = 0;      // exclusive for type 4
    int32_t unused12 = 0;
    double sysSd = 0.0;
    double diaSd = 0.0;
    char16_t remark[100] = {};  // the user's text of a type 4 record, zero-terminated
};
static_assert(sizeof(SAbpStdDeviation) == 232, "SAbpStdDeviation is a stored layout");
static_assert(offsetof(SAbpStdDeviation, start) == 4);
static_assert(offsetof(SAbpStdDeviation, sysSd) == 16);
static_assert(offsetof(SAbpStdDeviation, remark) == 32);

// One point of a scatter diagram.
struct SPointData {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SPointData&) const = default;
};

// The figures printed beside the scatter diagrams.
struct SPointInfoValue {
    float sysSd = 0.0f;   // all-day standard deviations
    float diaSd = 0.0f;
    float slope = 0.0f;
    float intercept = 0.0f;
    float sysMean = 0.0f;  // all-day means
    float diaMean = 0.0f;
    float sysCv = 0.0f;    // all-day coefficients of variation
    float diaCv = 0.0f;
    float correlation = 0.0f;
    float aasi = 0.0f;     // 1 - slope
};
static_assert(sizeof(SPointInfoValue) == 40);

