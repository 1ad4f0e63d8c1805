// What one computation step of the ABP data manager reads of the open case and the settings,
// taken once per step.
#pragma once

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>

#include <cstdint>
#include <string>

struct CAbpDataMgr::Context {
    SAbpAnalysisArgu ana;
    SAbpSystemSetting sys;
    int32_t startSecondOfDay = 0;  // the recording start's time of day, seconds
    int32_t recordLength = 0;      // seconds

    // Night test of a time of day in seconds (taken modulo one day; a negative time stays negative).
    bool Night(int64_t seconds) const
    {
        const int64_t t = seconds % 86400;
        const int64_t d = ana.DayTimeStart;
        const int64_t n = ana.NightTimeStart;
        if (n >= d)
            return t >= n || t < d;
        return t >= n && t < d;
    }
    // Night test of a reading's time.
    bool Night(const SAbpBpInfo& r) const
    {
        return Night(int64_t{startSecondOfDay} + int64_t{r.minute} * 60 + int64_t{r.hour} * 3600);
    }
    // Whether a reading lies in period 1 (all day), 2 (day) or 3 (night).
    bool InPeriod(const SAbpBpInfo& r, int period) const
    {
        if (period == 1)
            return true;
        return Night(r) == (period == 3);
    }
};

namespace abpdata {

// The value of parameter 1 SYS, 2 DIA, 3 MAP, 4 HR of a reading.
inline int ParamValue(const SAbpBpInfo& r, int param)
{
    switch (param) {
    case 1: return r.sys;
    case 2: return r.dia;
    case 3: return r.map;
    default: return r.heartRate;
    }
}
// Whether a reading counts for a parameter: pressures need pressure-usable, HR rate-usable readings.
inline bool UsableFor(const SAbpBpInfo& r, int param)
{
    return param == 4 ? AbpRateUsable(r) : AbpPressureUsable(r);
}
// Minutes from reading a to reading b by their hour and minute fields.
inline int MinutesBetween(const SAbpBpInfo& a, const SAbpBpInfo& b)
{
    return (b.hour - a.hour) * 60 + b.minute - a.minute;
}
// A path with its file name's extension replaced (appended when it has none).
std::string WithExtension(const std::string& path, const std::string& extension);

// Where the recorder file keeps the patient's sex: one character.
constexpr std::size_t kRecorderSexAt = 551;

// The case's sex code (0 female, 1 male, 2 unspecified) of the recorder's sex character: the
// digits 0 and 1 and the capital letters F and M; any other character is unspecified.
inline int16_t RecorderSexCode(unsigned char character)
{
    switch (character) {
    case '0': case 'F': return 0;
    case '1': case 'M': return 1;
    default: return 2;
    }
}

// The sex character a backup package carries for a case: the recorder's own character
// (`recorderCharacter`, negative when the recorder file has none) while it still says the case's
// code, else F, M or a zero byte for the code.
inline unsigned char PackageSexCharacter(int16_t code, int recorderCharacter)
{
    const int16_t said = code == 0 || code == 1 ? code : 2;
    if (recorderCharacter >= 0 && RecorderSexCode(static_cast<unsigned char>(recorderCharacter)) == said)
        return static_cast<unsigned char>(recorderCharacter);
    return code == 0 ? 'F' : code == 1 ? 'M' : 0;
}

}  // namespace abpdata
