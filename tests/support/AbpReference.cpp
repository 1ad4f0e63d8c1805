/*
 * Has an external Python script compute the expected ABP statistics and copies its named answers
 * into the record types the data manager uses. AbpReferenceInputOfOpenCase gathers readings,
 * start, length and settings; AbpReferenceStatistics turns such an input into plain text, runs the
 * script once and looks up each value by name. The order of the numbers in that text and the
 * spelling of the names are a contract with the script, so a change on one side needs the same
 * change on the other. AbpRefNight works on the same input without the script.
 */
#include "AbpReference.h"

#include <PythonReference.h>

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace abpref {
namespace {

const std::string& AbpReferenceScript()
{
    static const std::string script = std::string(QUENTA_SOURCE_DIR) + "/tests/support/abp_reference.py";
    return script;
}

// The script's input: start, length, the 22 settings in their stored order, the two system
// settings, the readings.
std::string AbpReferenceText(const AbpRefInput& in)
{
    std::ostringstream t;
    // The numbers carry no labels, so their position alone tells the script which setting is
    // which; a swapped pair would give wrong statistics without an error.
    const SAbpAnalysisArgu& a = in.ana;
    t << in.startSecondOfDay << ' ' << in.lengthSeconds << '\n';
    for (int32_t v : {a.SysRatio, a.DiaRatio, a.SysUpLimit, a.DiaUpLimit, a.SysDiffUpLimit, a.DiaDiffUpLimit,
                      a.DayTimeStart, a.NightTimeStart, a.DayTimeSysUpLimit, a.DayTimeSysLowLimit, a.DayTimeDiaUpLimit,
                      a.DayTimeDiaLowLimit, a.NightTimeSysUpLimit, a.NightTimeSysLowLimit, a.NightTimeDiaUpLimit,
                      a.NightTimeDiaLowLimit, a.AllDaySysUpLimit, a.AllDaySysLowLimit, a.AllDayDiaUpLimit,
                      a.AllDayDiaLowLimit, a.RecordDayTimeStart, a.RecordNightTimeStart})
        t << v << ' ';
    t << '\n' << in.sys.AllDayThreshold << ' ' << in.sys.AnalysisByCount << '\n' << in.readings.size() << '\n';
    // Eight numbers per reading, with dia ahead of map. The changes, the minutes and rpp are left
    // out because they are what the script has to work out.
    for (const SAbpBpInfo& r : in.readings)
        t << r.hour << ' ' << r.minute << ' ' << r.sys << ' ' << r.dia << ' ' << r.map << ' ' << r.heartRate << ' '
          << r.status << ' ' << r.exclusion << '\n';
    return t.str();
}

// One value of the script's answer; a missing one fails the test and reads as "no value".
class AbpReferenceAnswer {
public:
    explicit AbpReferenceAnswer(testsupport::ReferenceValues values) : m_values(std::move(values)) {}
    double operator()(const std::string& name) const
    {
        const auto it = m_values.find(name);
        if (it == m_values.end()) {
            // ADD_FAILURE does not end the test, so the remaining values are still looked up and
            // each missing name is reported.
            ADD_FAILURE() << "the ABP reference gives no " << name;
            return -32768.0;
        }
        return it->second;
    }
    // The cast drops a fraction. The "no value" mark -32768 is the lowest int16_t and passes
    // through unchanged, as it does through Single, where it is exact.
    int16_t Short(const std::string& name) const { return static_cast<int16_t>((*this)(name)); }
    float Single(const std::string& name) const { return static_cast<float>((*this)(name)); }

private:
    testsupport::ReferenceValues m_values;
};

}  // namespace

bool AbpRefNight(const AbpRefInput& in, const SAbpBpInfo& r)
{
    // Seconds of the day, wrapped at midnight: from a 09:35 start (34500), a reading 15 h later
    // gives 88500 % 86400 = 2100, which is 00:35.
    const long long t = (static_cast<long long>(in.startSecondOfDay) + r.minute * 60LL + r.hour * 3600LL) % 86400;
    // A night that starts later in the day than the day period runs over midnight, so either bound
    // is enough: with night from 79200 (22:00) and day from 25200 (07:00), 2100 is night. With
    // equal starts every reading is night.
    if (in.ana.NightTimeStart >= in.ana.DayTimeStart)
        return t >= in.ana.NightTimeStart || t < in.ana.DayTimeStart;
    return t >= in.ana.NightTimeStart && t < in.ana.DayTimeStart;
}

AbpRefResult AbpReferenceStatistics(const AbpRefInput& in)
{
    const AbpReferenceAnswer v(
        testsupport::RunReferenceScript(AbpReferenceScript(), {"statistics"}, AbpReferenceText(in)));
    AbpRefResult out;
    // The measured fields come from the input; the loop overwrites just the four derived ones, by
    // names such as "r0.sysChange".
    out.readings = in.readings;
    for (std::size_t i = 0; i < out.readings.size(); ++i) {
        SAbpBpInfo& r = out.readings[i];
        const std::string at = "r" + std::to_string(i) + ".";
        r.sysChange = v.Short(at + "sysChange");
        r.diaChange = v.Short(at + "diaChange");
        r.minutesSincePrevious = v.Short(at + "minutes");
        // Read without Short because a product can pass 16 bits: 180 * 200 = 36000.
        r.rpp = static_cast<int32_t>(v(at + "rpp"));
    }
    for (int j = 0; j < 3; ++j) {
        const std::string at = "d" + std::to_string(j) + ".";
        SAbpStdDeviation d;
        d.type = v.Short(at + "type");
        d.start = static_cast<int32_t>(v(at + "start"));
        d.end = static_cast<int32_t>(v(at + "end"));
        d.sysSd = v(at + "sysSd");
        d.diaSd = v(at + "diaSd");
        out.deviations.push_back(d);
    }
    for (int k = 0; k < 12; ++k) {
        const std::string at = "s" + std::to_string(k) + ".";
        SAbpStatistics& s = out.stats[k];
        // The inverse of AbpRefResult::Stat: k = 6 gives period 2 and param 3, and Stat(2, 3)
        // reads index 6 again.
        s.period = static_cast<int16_t>(k / 4 + 1);
        s.param = static_cast<int16_t>(k % 4 + 1);
        s.mean = v.Short(at + "mean");
        s.max = v.Short(at + "max");
        s.maxIndex = v.Short(at + "maxIndex");
        s.min = v.Short(at + "min");
        s.minIndex = v.Short(at + "minIndex");
        s.range = v.Short(at + "range");
        s.load = v.Single(at + "load");
        s.cv = v.Single(at + "cv");
    }
    SAbpSummaryResult& m = out.summary;
    m.sysOverLimitCount = v.Short("sysOverLimitCount");
    m.sysOverLimitRatio = v.Single("sysOverLimitRatio");
    m.diaOverLimitCount = v.Short("diaOverLimitCount");
    m.diaOverLimitRatio = v.Single("diaOverLimitRatio");
    m.sysChangeOverLimitCount = v.Short("sysChangeOverLimitCount");
    m.sysChangeOverLimitRatio = v.Single("sysChangeOverLimitRatio");
    m.diaChangeOverLimitCount = v.Short("diaChangeOverLimitCount");
    m.diaChangeOverLimitRatio = v.Single("diaChangeOverLimitRatio");
    m.sysRangeRatio = v.Single("sysRangeRatio");
    m.diaRangeRatio = v.Single("diaRangeRatio");
    m.mapRangeRatio = v.Single("mapRangeRatio");
    m.sysNightFall = v.Single("sysNightFall");
    m.diaNightFall = v.Single("diaNightFall");
    m.mapNightFall = v.Single("mapNightFall");
    m.pulsePressureAllDay = v.Short("pulsePressureAllDay");
    m.pulsePressureDay = v.Short("pulsePressureDay");
    m.pulsePressureNight = v.Short("pulsePressureNight");
    m.sysCurveArea = static_cast<int32_t>(v("sysCurveArea"));
    m.diaCurveArea = static_cast<int32_t>(v("diaCurveArea"));
    m.mapCurveArea = static_cast<int32_t>(v("mapCurveArea"));
    m.slope = v.Single("slope");
    m.intercept = v.Single("intercept");
    m.correlation = v.Single("correlation");
    m.successRatio = v.Single("successRatio");
    for (int k = 0; k < 6; ++k) {
        const std::string at = "share" + std::to_string(k) + ".";
        m.rangeShares[k].within = v.Single(at + "within");
        m.rangeShares[k].above = v.Single(at + "above");
        m.rangeShares[k].below = v.Single(at + "below");
    }
    return out;
}

AbpRefInput AbpReferenceInputOfOpenCase()
{
    AbpRefInput in;
    in.readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    // The low 32 bits of the begin time are taken as milliseconds of the day: 34500000 becomes
    // 34500 s, which is 09:35.
    const auto ms = static_cast<uint32_t>(static_cast<uint64_t>(info.Record.BeginRecordTime) & 0xFFFFFFFFu);
    in.startSecondOfDay = static_cast<int32_t>(ms / 1000);
    in.lengthSeconds = info.Record.TimeLenth;
    // The settings are copied as they stand now; after a settings change the input has to be
    // gathered again.
    CEnvSingleton::Instance()->GetCfgABPAna(in.ana);
    CEnvSingleton::Instance()->GetCfgABPSys(in.sys);
    return in;
}

}  // namespace abpref
